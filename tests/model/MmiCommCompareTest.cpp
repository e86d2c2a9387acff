// Comparison of requests: the key rules of the types and the range relations of the report, K-line and
// time-and-sales requests.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"

namespace {

// Compares a with b and returns the relation, or -1 when they are not the same (then the relation must
// have stayed 1).
int Relation(const CMmiCommBase& a, const CMmiCommBase& b)
{
  // -7 is neither a relation nor the -1 returned below, so a Compare that forgets to write its
  // result cannot pass for a valid outcome.
  int relation = -7;
  const bool same = a.Compare(&b, relation);
  if (!same) {
    // EXPECT is needed here instead of ASSERT, since a fatal assertion can be used just in
    // functions that return void.
    EXPECT_EQ(relation, ECRSame) << "the relation stays 1 when the two are not the same";
    return -1;
  }
  return relation;
}

// ---- Report pages ----

CMmiReqReport Report(int start, int count, int market = 1000, E_ReportSort sort = ERSAmount, int desc = 1)
{
  // The defaults give all pages the same market, sort column and order, so a test that passes
  // start and count alone compares nothing but rows. The rows run from start to start + count - 1:
  // start 0 and count 50 mean 0 to 49.
  CMmiReqReport r;
  r.m_iMarketId = market;
  r.m_eSortType = sort;
  r.m_bDescSort = desc;
  r.m_iStart = start;
  r.m_iCount = count;
  return r;
}

TEST(MmiCommCompare, ReportPagesRelateByRows)
{
  struct Row
  {
    const char* what;
    CMmiReqReport self;
    CMmiReqReport other;
    int relation;
  };
  // The relation is told from the side of self: swapping the pages turns cover into inside, while
  // overlap stays. Pages 0..9 and 9..18 share row 9 and overlap, but 10..19 begins one row later
  // and shares nothing with 0..9. In the last three rows the pages are equal and a differing key
  // alone gives -1.
  const std::vector<Row> rows = {
    {"same page", Report(0, 50), Report(0, 50), ECRSame},
    {"0..49 covers 10..19", Report(0, 50), Report(10, 10), ECRCover},
    {"10..19 inside 0..49", Report(10, 10), Report(0, 50), ECRInside},
    {"0..49 overlaps 40..89", Report(0, 50), Report(40, 50), ECROverlap},
    {"40..89 overlaps 0..49", Report(40, 50), Report(0, 50), ECROverlap},
    {"0..9 and 20..29 do not meet", Report(0, 10), Report(20, 10), -1},
    {"touching at one row", Report(0, 10), Report(9, 10), ECROverlap},
    {"adjacent rows do not meet", Report(0, 10), Report(10, 10), -1},
    {"other sort column", Report(0, 50), Report(0, 50, 1000, ERSRise), -1},
    {"other order", Report(0, 50), Report(0, 50, 1000, ERSAmount, 0), -1},
    {"other market", Report(0, 50), Report(0, 50, 1001), -1},
  };
  for (const Row& row : rows) EXPECT_EQ(Relation(row.self, row.other), row.relation) << row.what;
}

TEST(MmiCommCompare, ReportPagesAreTheSameAtTypeLevelWhateverTheRows)
{
  const CMmiReqReport a = Report(0, 10);
  const CMmiReqReport b = Report(500, 10);
  // The two levels answer different questions. IsSameCommBase looks at market and sorting and
  // leaves out the rows, whereas Compare also wants the pages to meet, and 0..9 and 500..509 do
  // not.
  EXPECT_TRUE(IsSameCommBase(&a, &b));
  EXPECT_EQ(Relation(a, b), -1);
}

TEST(MmiCommCompare, ReportRowsNearTheIntLimitDoNotOverflow)
{
  // Start plus count is 4294967279 here, beyond the int limit of 2147483647. In 32 bits the sum
  // would wrap to -17 and the page would end before it starts, so the end has to be computed in a
  // wider type.
  EXPECT_EQ(Relation(Report(0x7FFFFFF0, 0x7FFFFFFF), Report(0x7FFFFFF0, 0x7FFFFFFF)), ECRSame);
  EXPECT_EQ(Relation(Report(0x7FFFFFF0, 0x7FFFFFFF), Report(0, 10)), -1);
}

TEST(MmiCommCompare, BlockReportsHaveNoRangeRule)
{
  CMmiReqBlockReport a;
  a.m_iBlockId = 5;
  a.m_eSortType = ERSRise;
  a.m_bDescSort = 1;
  a.m_iStart = 0;
  a.m_iCount = 10;
  CMmiReqBlockReport b = a;
  b.m_iStart = 300;
  // Rows 0..9 and 300..309 share nothing, yet the answer is ECRSame. For this type the relation
  // says nothing about rows, so a caller must not take it as proof that the pages match.
  EXPECT_EQ(Relation(a, b), ECRSame);
  b.m_bDescSort = 0;
  EXPECT_EQ(Relation(a, b), -1);
}

// ---- K-lines and time and sales ----

CMmiReqMerchKLine KLine(E_ReqType kind, int64_t start, int64_t endOrCount, const wchar_t* code = L"600000",
                        E_KLineTypeBase period = EKTBDay)
{
  CMmiReqMerchKLine k;
  k.m_iMarketId = 1000;
  k.m_StrCode = code;
  k.m_eKLineTypeBase = period;
  k.m_eReqType = kind;
  k.m_TimeStart = CGmtTime(start);
  // The third argument has two meanings: an end time in seconds for a time range, a number of bars
  // for the other kinds. The member that is not used keeps its default.
  if (kind == ERTTimeRange)
    k.m_TimeEnd = CGmtTime(endOrCount);
  else
    k.m_iCount = (int)endOrCount;
  return k;
}

TEST(MmiCommCompare, KLineRequestsRelateByRangeOrCount)
{
  struct Row
  {
    const char* what;
    CMmiReqMerchKLine self;
    CMmiReqMerchKLine other;
    int relation;
  };
  const int64_t t = 1434585600;  // 2015-06-18 00:00:00
  // Both ends of a range belong to it: t..t+100 and t+100..t+200 share one second and overlap,
  // while a start at t+101 leaves them apart. Counts are related when kind and start time agree,
  // and then the larger count covers the smaller. Kind 5 is not the same even as an identical
  // request.
  const std::vector<Row> rows = {
    {"same range", KLine(ERTTimeRange, t, t + 100), KLine(ERTTimeRange, t, t + 100), ECRSame},
    {"inside", KLine(ERTTimeRange, t + 10, t + 20), KLine(ERTTimeRange, t, t + 100), ECRInside},
    {"covering", KLine(ERTTimeRange, t, t + 100), KLine(ERTTimeRange, t + 10, t + 20), ECRCover},
    {"touching at one second", KLine(ERTTimeRange, t, t + 100), KLine(ERTTimeRange, t + 100, t + 200), ECROverlap},
    {"apart", KLine(ERTTimeRange, t, t + 100), KLine(ERTTimeRange, t + 101, t + 200), -1},
    {"100 bars against 200", KLine(ERTCountBefore, t, 100), KLine(ERTCountBefore, t, 200), ECRInside},
    {"200 bars against 100", KLine(ERTCountBefore, t, 200), KLine(ERTCountBefore, t, 100), ECRCover},
    {"equal counts forward", KLine(ERTCountAfter, t, 50), KLine(ERTCountAfter, t, 50), ECRSame},
    {"other anchor", KLine(ERTCountBefore, t, 100), KLine(ERTCountBefore, t + 60, 200), -1},
    {"kind 1 against kind 2", KLine(ERTCountBefore, t, 100), KLine(ERTCountAfter, t, 100), -1},
    {"kind 0 against kind 1", KLine(ERTTimeRange, t, t + 100), KLine(ERTCountBefore, t, 100), -1},
    {"unknown kind", KLine((E_ReqType)5, t, t), KLine((E_ReqType)5, t, t), -1},
    {"code in other case", KLine(ERTTimeRange, t, t + 100, L"ab01"), KLine(ERTTimeRange, t, t + 100, L"AB01"),
     ECRSame},
    {"other period", KLine(ERTTimeRange, t, t + 100), KLine(ERTTimeRange, t, t + 100, L"600000", EKTBMinute), -1},
  };
  for (const Row& row : rows) EXPECT_EQ(Relation(row.self, row.other), row.relation) << row.what;
}

TEST(MmiCommCompare, TimeSalesRequestsRelateLikeKLines)
{
  auto sales = [](E_ReqType kind, int64_t start, int64_t endOrCount, const wchar_t* code) {
    CMmiReqMerchTimeSales s;
    s.m_iMarketId = 2002;
    s.m_StrCode = code;
    s.m_eReqType = kind;
    s.m_TimeStart = CGmtTime(start);
    if (kind == ERTTimeRange)
      s.m_TimeEnd = CGmtTime(endOrCount);
    else
      s.m_iCount = (int)endOrCount;
    return s;
  };
  // The ranges 100..200 and 150..300 share 150..200 and neither contains the other. The codes
  // differ in case alone, which does not matter for this type.
  EXPECT_EQ(Relation(sales(ERTTimeRange, 100, 200, L"HSI"), sales(ERTTimeRange, 150, 300, L"hsi")), ECROverlap);
  EXPECT_EQ(Relation(sales(ERTCountAfter, 100, 10, L"HSI"), sales(ERTCountAfter, 100, 20, L"HSI")), ECRInside);
  EXPECT_EQ(Relation(sales(ERTCountAfter, 100, 10, L"HSI"), sales(ERTCountAfter, 100, 10, L"HSJ")), -1);
}

// ---- Key rules of single types ----

struct SameCase
{
  const char* what;
  // The row holds factories instead of messages, so the table can be copied freely and each
  // comparison gets newly built objects.
  std::function<std::unique_ptr<CMmiCommBase>()> a;
  std::function<std::unique_ptr<CMmiCommBase>()> b;
  // The expected answer of IsSameCommBase, which knows no relation; ranges play no part in this
  // table.
  bool same;
};

template <class T>
std::function<std::unique_ptr<CMmiCommBase>()> Make(std::function<void(T&)> fill)
{
  return [fill] {
    auto m = std::make_unique<T>();
    fill(*m);
    return std::unique_ptr<CMmiCommBase>(std::move(m));
  };
}

CMmiBytes Buffer(const char* text)
{
  CMmiBytes b;
  // The closing zero is not counted, so "abc" gives three bytes. The message's length member is
  // set separately by the callers.
  b.Assign(reinterpret_cast<const BYTE*>(text), std::char_traits<char>::length(text));
  return b;
}

TEST(MmiCommCompare, KeyRulesOfTheTypes)
{
  // The helpers capture text as a bare pointer and read it when the factory runs. Pass string
  // literals, which live as long as the program.
  auto auth = [](const wchar_t* pwd, uint32_t userId) {
    return Make<CMmiReqAuth>([=](CMmiReqAuth& m) {
      m.m_StrUserName = L"user";
      m.m_StrUserPwd = pwd;
      m.m_uiUserId = userId;
      m.m_uiSession = 5;
      m.m_uiAuthSvrId = 1;
      m.m_uiSubProductId = 2;
    });
  };
  auto price = [](const wchar_t* code, const wchar_t* moreCode) {
    return Make<CMmiReqRealtimePrice>([=](CMmiReqRealtimePrice& m) {
      m.m_iMarketId = 1000;
      m.m_StrCode = code;
      m.m_aMerchMore.Add(CMerchKey(1001, moreCode));
    });
  };
  auto publicFile = [](const wchar_t* code, int kind, uint32_t crc) {
    return Make<CMmiReqPublicFile>([=](CMmiReqPublicFile& m) {
      m.m_iMarketId = 1000;
      m.m_StrCode = code;
      m.m_eFileType = (E_PublicFileType)kind;
      m.m_uiCrc32 = crc;
    });
  };
  auto upload = [](uint32_t len, const char* bytes) {
    return Make<CMmiReqUploadData>([=](CMmiReqUploadData& m) {
      m.m_uiDataType = 5;
      // Length and buffer are set independently, so a row can declare 3 bytes and supply no
      // buffer.
      m.m_uiDataLen = len;
      if (bytes) m.m_pData = Buffer(bytes);
    });
  };
  auto orgUpload = [](uint32_t org, const char* bytes) {
    return Make<CMmiReqUploadOrgExData>([=](CMmiReqUploadOrgExData& m) {
      m.m_uiOrgId = org;
      m.m_uiDataType = 5;
      // The length is fixed at 3, so the text passed in has to have three characters, or a
      // comparison could read past the buffer.
      m.m_uiDataLen = 3;
      if (bytes) m.m_pData = Buffer(bytes);
    });
  };
  auto monitor = [](uint32_t len, const char* bytes) {
    return Make<CMmiReqMonitor>([=](CMmiReqMonitor& m) {
      m.m_uiDataType = 2;
      m.m_uiDataLen = len;
      if (bytes) m.m_pData = Buffer(bytes);
    });
  };
  auto cancel = [](uint32_t ownKinds, uint32_t listedKinds) {
    return Make<CMmiCancelAttendMerch>([=](CMmiCancelAttendMerch& m) {
      m.m_iMarketId = 1000;
      m.m_StrCode = L"600000";
      // Own and listed kinds come from separate arguments, so a row can change one and leave the
      // other, which is how the two rules are told apart.
      m.m_uiDataKinds = ownKinds;
      m.m_aPushMerchKeys.Add(CPushMerchKey{1001, L"000001", listedKinds});
    });
  };
  auto oddLot = [](const wchar_t* code) {
    return Make<CMmiReqOddLot>([=](CMmiReqOddLot& m) {
      m.m_iMarketId = 2002;
      m.m_StrCode = code;
    });
  };
  auto merchSummary = Make<CMmiReqMerchSummary>([](CMmiReqMerchSummary& m) {
    m.m_iMarketId = 2002;
    m.m_StrCode = L"00700";
  });
  auto heart = [](const wchar_t* name) {
    return Make<CMmiHeartPing>([=](CMmiHeartPing& m) {
      m.m_StrUserName = name;
      m.m_StrUserPwd = name;
    });
  };
  auto brokerBuySell = [](std::vector<int> brokers) {
    return Make<CMmiReqBrokerBuySell>([=](CMmiReqBrokerBuySell& m) {
      for (int b : brokers) m.m_aBrokerIds.Add(b);
      m.m_aMarketIds.Add(2002);
    });
  };
  auto netTest = Make<CMmiReqNetTest>([](CMmiReqNetTest& m) { m.m_iDataLen = 0; });

  // The rules differ by type. Code case is ignored for prices and public files but counts for odd
  // lots, and passwords are case-sensitive. An upload of equal type and length is the same when
  // one side has no buffer; the bytes decide once both have one.
  const std::vector<SameCase> cases = {
    {"auth: user id is not compared", auth(L"pw", 1), auth(L"pw", 2), true},
    {"auth: password differing in case", auth(L"pw", 1), auth(L"PW", 1), false},
    {"price: codes differing in case", price(L"ab", L"cd"), price(L"AB", L"CD"), true},
    {"price: listed code differs", price(L"ab", L"cd"), price(L"ab", L"ce"), false},
    {"file: other kind and crc, code in other case", publicFile(L"ab", 0, 1), publicFile(L"AB", 1, 2), true},
    {"upload: no buffer on one side", upload(3, "abc"), upload(3, nullptr), true},
    {"upload: same bytes", upload(3, "abc"), upload(3, "abc"), true},
    {"upload: other bytes", upload(3, "abc"), upload(3, "abd"), false},
    {"upload: other length", upload(3, nullptr), upload(4, nullptr), false},
    {"org upload: other organisation", orgUpload(1, "abc"), orgUpload(2, "abc"), false},
    {"org upload: other bytes", orgUpload(1, "abc"), orgUpload(1, "abd"), false},
    {"monitor: length 0 ignores buffers", monitor(0, "x"), monitor(0, "y"), true},
    {"monitor: other bytes", monitor(1, "x"), monitor(1, "y"), false},
    {"cancel: own kinds are not compared", cancel(1, 4), cancel(2, 4), true},
    {"cancel: listed kinds are", cancel(1, 4), cancel(1, 2), false},
    {"odd lot: same code", oddLot(L"00700"), oddLot(L"00700"), true},
    {"odd lot: code case counts", oddLot(L"ab"), oddLot(L"AB"), false},
    {"merchandise summary: never", merchSummary, merchSummary, false},
    {"heartbeats: always", heart(L"a"), heart(L"b"), true},
    {"broker buy/sell: same ids", brokerBuySell({1, 2}), brokerBuySell({1, 2}), true},
    {"broker buy/sell: order counts", brokerBuySell({1, 2}), brokerBuySell({2, 1}), false},
    {"net test: never", netTest, netTest, false},
  };
  for (const SameCase& c : cases) {
    const auto a = c.a();
    const auto b = c.b();
    EXPECT_EQ(IsSameCommBase(a.get(), b.get()), c.same) << c.what;
  }
}

TEST(MmiCommCompare, SpeedTestIsNotEvenTheSameAsItself)
{
  CMmiReqNetTest test;
  int relation = -1;
  // The same object stands on both sides, so neither its address nor its equal content may lead to
  // a match. The relation still has to be written.
  EXPECT_FALSE(test.Compare(&test, relation));
  EXPECT_EQ(relation, ECRSame);
}

}  // namespace
