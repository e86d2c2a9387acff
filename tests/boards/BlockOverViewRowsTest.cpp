// The overview board's row arithmetic: counts, the index's volume and amount for blocks 1 and 7900, the scaled
// buy and sell amounts and the net inflow, and the short texts.
#include <gtest/gtest.h>

#include <vector>

#include "ioview/boards/BlockOverViewRows.h"
#include "model/RealtimePrice.h"
#include "tests/common/PrintCString.h"

namespace {

// The unchanged count is no argument: the texts derive it as count minus rise minus fall, so 100,
// 40 and 30 give 30.
T_BlockOverViewData Record(int id, int count, int rise, int fall, float vol, float amount, float buy, float sell)
{
  T_BlockOverViewData r;
  r.m_iBlockId = id;
  r.m_iMerchCount = count;
  r.m_iRiseCount = rise;
  r.m_iFallCount = fall;
  r.m_fVolume = vol;
  r.m_fAmount = amount;
  r.m_fBuyAmount = buy;
  r.m_fSellAmount = sell;
  return r;
}

TEST(BlockOverViewRowsTest, IndexEntriesOfTheBlocks)
{
  // The second number is the position of the block's index among the board's entries, and -1
  // stands for a block without one, whether the id is a listed block such as 2002 or 0.
  const std::vector<std::pair<int, int>> cases = {{1, 0}, {7900, 2}, {2002, -1}, {7700, -1}, {2, -1}, {0, -1}};
  for (auto [block, entry] : cases) EXPECT_EQ(OverViewIndexEntryOfBlock(block), entry) << block;
}

TEST(BlockOverViewRowsTest, RowTextsFromTheRecordAndTheIndex)
{
  CRealtimePrice index;
  index.m_fVolumeTotal = 5000;
  index.m_fAmount = 20000000;  // 20.00M
  // Its total volume stays as constructed; the third case needs that to count as no volume.
  CRealtimePrice noVolume;
  noVolume.m_fAmount = 20000000;
  // With an index, its amount is split in the ratio of the record's buy and sell: 20000000 * 3000
  // / (3000 + 1000) gives 15.00M bought, the remaining 5000000 is sold, and the inflow is 10.00M.
  // When one side is 0 the inflow falls back to the record's own difference, hence 500 beside a
  // buy of 20.00M.
  const struct
  {
    const char* name;
    T_BlockOverViewData record;
    const CRealtimePrice* index;
    // In grid order: count, rising, falling, unchanged, volume, amount, buy, sell, net inflow.
    std::array<const wchar_t*, 9> texts;
  } cases[] = {
      {"a plain row: the record's figures", Record(2002, 100, 40, 30, 12345678, 0.5f, 3000, 1000), nullptr,
       {L"100", L"40", L"30", L"30", L"12.35M", L"0.50", L"3000", L"1000", L"2000"}},
      {"block 1 with the index: its volume, amount and the split of its amount",
       Record(1, 10, 4, 5, 1, 2, 3000, 1000), &index,
       {L"10", L"4", L"5", L"1", L"5000", L"20.00M", L"15.00M", L"5000000", L"10.00M"}},
      {"the index without volume: the record's volume, the index's amount",
       Record(7900, 10, 1, 1, 700, 2, 1000, 3000), &noVolume,
       {L"10", L"1", L"1", L"8", L"700", L"20.00M", L"5000000", L"15.00M", L"-10.00M"}},
      {"no merchandise: the record alone even with the index", Record(1, 0, 0, 0, 0, 0, 0, 0), &index,
       {L"0", L"0", L"0", L"0", L"-", L"-", L"-", L"-", L"-"}},
      {"buy plus sell 0 with the index: the record's own buy and sell", Record(1, 5, 1, 1, 9, 8, 0, 0), &index,
       {L"5", L"1", L"1", L"3", L"5000", L"20.00M", L"-", L"-", L"-"}},
      {"only a buy amount: no scaled sell, the record's difference as inflow", Record(1, 5, 1, 1, 9, 8, 500, 0),
       &index, {L"5", L"1", L"1", L"3", L"5000", L"20.00M", L"20.00M", L"-", L"500"}},
      {"rising and falling above the count: a negative unchanged count", Record(3, 5, 4, 3, 0, 0, 0, 0), nullptr,
       {L"5", L"4", L"3", L"-2", L"-", L"-", L"-", L"-", L"-"}},
      {"a negative inflow", Record(4, 2, 0, 0, 1, 1, 1000, 1500.5f), nullptr,
       {L"2", L"0", L"0", L"2", L"1", L"1", L"1000", L"1500", L"-500"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<CString, 9> got = OverViewRowTexts(c.record, c.index);
    // Column 0 of the grid holds the block's label, so text i belongs to column i + 1.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], CString(c.texts[i])) << "column " << i + 1;
  }
}

TEST(BlockOverViewRowsTest, ShortTexts)
{
  // Zero becomes a dash, 0.5 keeps two decimals, and 1500.5 loses its fraction. It is exact in a
  // float, so no representation error decides the result.
  const std::vector<std::pair<float, const wchar_t*>> cases = {
      {0, L"-"}, {12345678, L"12.35M"}, {0.5f, L"0.50"}, {5000, L"5000"}, {1500.5f, L"1500"}, {-2500, L"-2500"},
      {2.5e9f, L"2.50B"}};
  for (auto [value, text] : cases) EXPECT_EQ(OverViewShortText(value), CString(text)) << value;
}

}  // namespace
