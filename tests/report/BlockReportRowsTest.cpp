/*
 * Exercises the blockreport functions behind a block board directly, with no window, hub or
 * server. Small builders turn literal lists into the CArray, T_BlockInfo and T_BlockStatItem
 * values those functions take, and each test compares the result with literal expectations. The
 * tests follow a board's data: tab ids become rows, a server answer reorders them, statistics are
 * copied into blocks and compared, and a header click becomes a sort decision. Each test builds
 * its own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "ioview/boards/BlockReportRows.h"

namespace {

CArray<long> BrLongs(std::initializer_list<long> values)
{
  CArray<long> a;
  for (long v : values) a.Add(v);
  return a;
}

// Copies into a std::vector so that EXPECT_EQ can compare a whole sequence, order included, and
// print it on failure.
std::vector<long> BrVector(const CArray<long>& a)
{
  std::vector<long> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

T_BlockInfo BrInfo(int iId, const wchar_t* pName)
{
  T_BlockInfo info;
  info.m_iBlockId = iId;
  info.m_StrBlockName = pName;
  return info;
}

// Half the average goes into the weighted rise, so 0.02 must arrive in the block as 0.01 and a
// mix-up of the two fields shows.
T_BlockStatItem BrStats(float fAvg, int iRise, int iFall)
{
  T_BlockStatItem item;
  item.m_fAvgRise = fAvg;
  item.m_fWeightedRise = fAvg / 2;
  item.m_fTotalVolume = 1000;
  item.m_fTurnoverRate = 3.5f;
  item.m_fPE = 12;
  item.m_StrLeadMerch = L"600000";
  item.m_iRiseCount = iRise;
  item.m_iFallCount = iFall;
  item.m_fMarketRatio = 0.25f;
  item.m_fCapitalFlow = -7;
  return item;
}

}  // namespace

TEST(BlockReportRows, AllBlocksTabDropsOnlyTheFirstExcludedBlock)
{
  // The row already present shows that the call appends: 1 stays in front, the first 7614 goes and
  // the second one is kept.
  CArray<long> rows = BrLongs({1});
  blockreport::AppendAllTabIds(BrLongs({2, 7614, 3, 7614}), rows);
  EXPECT_EQ(BrVector(rows), (std::vector<long>{1, 2, 3, 7614}));
}

TEST(BlockReportRows, ServerOrderThenRemainingTabBlocks)
{
  struct Case
  {
    const char* name;
    CArray<long> tab;
    std::vector<int> answer;
    std::vector<long> expected;
  };
  const Case cases[] = {
      {"full answer reorders", BrLongs({1, 2, 3}), {3, 1, 2}, {3, 1, 2}},
      {"unnamed blocks follow in tab order", BrLongs({1, 2, 3, 4}), {4, 2}, {4, 2, 1, 3}},
      {"foreign ids and repeats skipped", BrLongs({1, 2}), {9, 2, 2, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    CArray<int> answer;
    for (int id : c.answer) answer.Add(id);
    // The stale 99 must be gone afterwards, because ordering replaces the rows instead of adding
    // to them.
    CArray<long> rows = BrLongs({99});
    blockreport::OrderRowsByAnswer(c.tab, answer, rows);
    EXPECT_EQ(BrVector(rows), c.expected) << c.name;
  }
}

TEST(BlockReportRows, StatisticsCopiedAndMissingOnesCompareLowest)
{
  CBlockLikeMarket a(BrInfo(1, L"银行"), nullptr), b(BrInfo(2, L"地产"), nullptr), none(BrInfo(3, L"煤炭"), nullptr);
  blockreport::ApplyBlockStats(BrStats(0.02f, 6, 3), a);
  blockreport::ApplyBlockStats(BrStats(-0.01f, 0, 4), b);
  EXPECT_TRUE(a.m_bHasStats);
  EXPECT_FALSE(none.m_bHasStats);
  EXPECT_FLOAT_EQ(a.m_fWeightRise, 0.01f);
  EXPECT_FLOAT_EQ(a.m_fChangeRate, 3.5f);
  EXPECT_FLOAT_EQ(a.m_fMarketRate, 0.25f);
  EXPECT_FLOAT_EQ(a.m_fCapitalFlow, -7);

  EXPECT_FLOAT_EQ(blockreport::RiseFallRatio(&a), 2.0f);
  EXPECT_FLOAT_EQ(blockreport::RiseFallRatio(&b), 0.0f);
  // FLT_MIN is the smallest positive normalized float, so a block without statistics falls between
  // b's -0.01 and a's 0.02.
  EXPECT_EQ(blockreport::RiseFallRatio(&none), FLT_MIN);

  // Average rise: b < none (no statistics, smallest positive) < a.
  EXPECT_EQ(blockreport::CompareBlocks(&b, &none, T_BlockDataPseudo::EHAvgRise), 1);
  // A result of 1 means the first block comes before the second in ascending order, and 0 means it
  // does not.
  EXPECT_EQ(blockreport::CompareBlocks(&none, &a, T_BlockDataPseudo::EHAvgRise), 1);
  EXPECT_EQ(blockreport::CompareBlocks(&a, &b, T_BlockDataPseudo::EHAvgRise), 0);
  // Missing blocks.
  EXPECT_EQ(blockreport::CompareBlocks(nullptr, &a, T_BlockDataPseudo::EHAvgRise), 0);
  // A null block goes after an existing one, whichever side it is passed on.
  EXPECT_EQ(blockreport::CompareBlocks(&a, nullptr, T_BlockDataPseudo::EHAvgRise), 1);
  // Rise/fall ratio 0 on both sides: the block with fewer members first.
  CBlockLikeMarket c(BrInfo(4, L"钢铁"), nullptr);
  blockreport::ApplyBlockStats(BrStats(0, 0, 2), c);
  // Only the member count matters here, so a null entry is enough: b with 0 members comes before c
  // with 1.
  c.m_blockInfo.m_aSubMerchs.Add(nullptr);
  EXPECT_EQ(blockreport::CompareBlocks(&b, &c, T_BlockDataPseudo::EHRiseFallRate), 1);
  EXPECT_EQ(blockreport::CompareBlocks(&c, &b, T_BlockDataPseudo::EHRiseFallRate), 0);
  EXPECT_EQ(blockreport::CompareBlocks(&b, &a, T_BlockDataPseudo::EHRiseFallRate), 1);
  // A rising block without falls ranks far above.
  CBlockLikeMarket d(BrInfo(5, L"电力"), nullptr);
  blockreport::ApplyBlockStats(BrStats(0, 3, 0), d);
  // With no falls the ratio is the rise count times 10000, here 3 × 10000, far above a's 6 / 3 =
  // 2.
  EXPECT_FLOAT_EQ(blockreport::RiseFallRatio(&d), 30000.0f);
  EXPECT_EQ(blockreport::CompareBlocks(&a, &d, T_BlockDataPseudo::EHRiseFallRate), 1);
}

TEST(BlockReportRows, HeaderClickDecisions)
{
  struct Case
  {
    const char* name;
    // A direction of 0 leaves the choice to the click: the same column after a descending sort
    // turns ascending, otherwise descending. A direction of -1 or 1 overrides that, so column 8
    // stays descending although it was descending before.
    int column, classId, prevHeader, prevDesc, direction;
    int server, kind, desc, cancel;
  };
  const Case cases[] = {
      {"serial number cancels", 0, -2, 2, 1, 0, 0, 0, 1, 1},
      {"name sorts locally", 1, -2, 2, 1, 0, 0, 0, 1, 0},
      {"capital flow sorts locally", 4, -2, -1, 0, 0, 0, 0, 1, 0},
      {"average rise new column descending", 2, -2, -1, 0, 0, 1, 201, 1, 0},
      {"weighted rise second click ascending", 3, -2, 3, 1, 0, 1, 202, 0, 0},
      {"weighted rise third click descending", 3, -2, 3, 0, 0, 1, 202, 1, 0},
      {"turnover with saved ascending", 7, -2, -1, 0, -1, 1, 203, 0, 0},
      {"dynamic PE with saved descending", 8, 5, 8, 1, 1, 1, 204, 1, 0},
      {"user groups never ask the servers", 2, -200, -1, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const blockreport::T_SortDecision d =
        blockreport::DecideSort(c.column, c.classId, c.prevHeader, c.prevDesc, c.direction);
    EXPECT_EQ(d.m_bServerSort, c.server) << c.name;
    EXPECT_EQ(d.m_iSortKind, c.kind) << c.name;
    // The direction is compared for server sorts only; the desc value in the other rows of the
    // table is not checked.
    if (c.server) {
      EXPECT_EQ(d.m_bDesc, c.desc) << c.name;
    }
    EXPECT_EQ(d.m_bCancel, c.cancel) << c.name;
  }
}
