// The helpers the views share: ex-rights files, trading days and sessions, index merchandise, kinds.
#include <gtest/gtest.h>

#include "features/userdata/MerchMarkManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/WeightData.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"
#include "tests/app/AppTestFolder.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

constexpr int64_t kDay = 24 * 3600;
const CGmtTime kDate(2026, 3, 10, 0, 0, 0, 0);  // a trading date, 00:00 GMT

// Gives null when the hub has no such market, so callers assert on the result before using it.
CMarket* MarketOf(iotest::CTestHub& hub, int marketId)
{
  CMarket* market = nullptr;
  hub.hub.m_MerchManager.FindMarket(marketId, market);
  return market;
}

TEST(IoViewHelpersTest, WeightFilesBySize)
{
  CAppTestFolder folder("qlnx_weight_files");
  COfflineDataManager offline;
  hubtest::FakeDataManager manager;
  CViewData hub(&manager, &offline, nullptr, nullptr);
  hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000"}}});
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub.m_MerchManager.FindMerch(L"600000", 0, merch));
  // LoadMerchWeightData is static and has no view to ask, so the hub is set for the whole class.
  // It is a local here and is taken out again at the end of the test.
  CIoViewBase::SetDocumentViewData(&hub);
  CString path;
  ASSERT_TRUE(offline.GetPublishFilePath(CAbsOfflineDataManager::EPFTWeight, 0, L"600000", path));
  struct Case
  {
    size_t bytes;
    BOOL result;
    int records;
  };
  // 102400 bytes is the largest size accepted, and 102401 is one over. Only whole records count:
  // 72 bytes give two, so a record has at most 36 bytes, and 40 bytes give one with a rest that is
  // dropped. 20 bytes hold no record, and the load fails.
  const Case cases[] = {{102401, FALSE, 0}, {72, TRUE, 2}, {40, TRUE, 1}, {20, FALSE, 0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.bytes);
    std::string bytes(c.bytes, '\0');
    // A running pattern makes the checksum depend on the content and its order.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (char)(i * 7);
    CAppTestFolder::Write(platform::WideToUtf8(path.GetString()), bytes);
    CArray<CWeightData, const CWeightData&> weights;
    // Starts at 1 so that the 0 expected for the oversized file must have been written by the
    // call.
    UINT crc = 1;
    EXPECT_EQ(CIoViewBase::LoadMerchWeightData(merch, weights, crc), c.result);
    EXPECT_EQ(weights.GetSize(), c.records);
    // The checksum covers the whole file, the dropped rest included, and is set even for the 20
    // bytes that fail to load.
    EXPECT_EQ(crc, c.bytes <= 102400 ? platform::Crc32(bytes) : 0u);
  }
  CArray<CWeightData, const CWeightData&> weights;
  UINT crc = 0;
  EXPECT_FALSE(CIoViewBase::LoadMerchWeightData(nullptr, weights, crc));
  CIoViewBase::SetDocumentViewData(nullptr);
}

TEST(IoViewHelpersTest, SessionsAndClosedTradingDays)
{
  // Sessions lie in one flat list of open and close times in turn, so entries 0 and 1 form the
  // first.
  CArray<CGmtTime, CGmtTime> sessions;
  sessions.Add(kDate + CGmtTimeSpan(0, 9, 30, 0));
  sessions.Add(kDate + CGmtTimeSpan(0, 11, 30, 0));
  // A session has some leeway after its close: with a close at 11:30, 11:34 still counts and 11:35
  // no longer does.
  EXPECT_TRUE(CIoViewBase::IsTimeInTradeSessions(sessions, kDate + CGmtTimeSpan(0, 11, 34, 0)));
  EXPECT_FALSE(CIoViewBase::IsTimeInTradeSessions(sessions, kDate + CGmtTimeSpan(0, 11, 35, 0)));
  sessions.Add(kDate + CGmtTimeSpan(0, 13, 0, 0));  // a trailing single entry is ignored
  EXPECT_FALSE(CIoViewBase::IsTimeInTradeSessions(sessions, kDate + CGmtTimeSpan(0, 14, 0, 0)));

  // A market whose trading day begins the evening before: a night session 21:00-23:00 of the day before
  // and a day session 09:00-15:00 (minutes from the trading date's 00:00).
  iotest::CTestHub hub;
  CMarket* market = MarketOf(hub, 0);
  ASSERT_NE(market, nullptr);
  // Minutes before the trading date's midnight are negative: -240 is 20:00 of the evening before,
  // and the night session from -180 to -60 runs from 21:00 to 23:00.
  market->m_iTimeInit = -4 * 60;
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{-3 * 60, -60});
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{9 * 60, 15 * 60});
  market->m_aRecentTradingDays.Add(kDate - CGmtTimeSpan(kDay));
  market->m_aRecentTradingDays.Add(kDate);
  CMerch* merch = hub.Merch(0, L"600000");
  const CGmtTime close = kDate + CGmtTimeSpan(0, 15, 0, 0);
  struct Case
  {
    const char* name;
    CGmtTime t;
    BOOL closed;
  };
  // What counts is the close of the day's last session, 15:00, plus a full minute. The first case
  // is 22:00 on 9 March, which already belongs to the trading date of 10 March and so is not
  // closed, although it is past 15:00 on the calendar.
  const Case cases[] = {
      {"night session, the date before the close", kDate - CGmtTimeSpan(0, 2, 0, 0), FALSE},
      {"during the day session", kDate + CGmtTimeSpan(0, 10, 0, 0), FALSE},
      {"59 s after the close", close + CGmtTimeSpan(59), FALSE},
      {"60 s after the close", close + CGmtTimeSpan(60), TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(CIoViewBase::IsTradeDayClosedAt(merch, c.t), c.closed) << c.name;
  EXPECT_FALSE(CIoViewBase::IsTradeDayClosedAt(nullptr, close + CGmtTimeSpan(600)));

  // The sessions of the day, and the view's trading-time check on the hub's clock.
  CArray<CMerch*, CMerch*> merchs;
  merchs.Add(merch);
  merchs.Add(hub.Merch(0, L"600001"));  // the same market: its sessions once
  CArray<CGmtTime, CGmtTime> collected;
  CIoViewBase::CollectTradeSessions(kDate + CGmtTimeSpan(0, 10, 0, 0), merchs, collected);
  // Two sessions with an open and a close each make four entries. Entry 2 is the open of the day
  // session, after the night session's pair.
  ASSERT_EQ(collected.GetSize(), 4);
  EXPECT_EQ(collected[2], kDate + CGmtTimeSpan(0, 9, 0, 0));
  iotest::CTestView view;
  view.SetViewData(&hub.hub);
  // The view takes the time from the hub, so moving the hub's clock from 10:00 to 16:00 turns the
  // answer without any change to the view.
  hub.hub.SetServerTimeForTest(kDate + CGmtTimeSpan(0, 10, 0, 0));
  EXPECT_TRUE(view.IsInTradeTime(merch, TRUE));
  hub.hub.SetServerTimeForTest(kDate + CGmtTimeSpan(0, 16, 0, 0));
  EXPECT_FALSE(view.IsInTradeTime(merch, TRUE));
  view.SetViewData(nullptr);
}

TEST(IoViewHelpersTest, IndexKindNewsAndWeightType)
{
  iotest::CTestHub hub;
  hubtest::BuildModel(hub.hub.m_MerchManager, {{1008, {L"300001"}}, {1000, {L"399001", L"399102", L"399101"}}});
  // BuildModel adds a breed with id 1 each time: the second holds the Shenzhen markets.
  iotest::CTestView view;
  view.SetViewData(&hub.hub);
  CMerch* growth = nullptr;
  ASSERT_TRUE(hub.hub.m_MerchManager.FindMerch(L"300001", 1008, growth));
  CMerch* index = view.GetIndexMerch(growth);
  ASSERT_NE(index, nullptr);
  // Market 1008 has an index of its own, found in market 1000 among several candidates.
  EXPECT_EQ(index->m_StrCode, CString(L"399102"));
  // Every market of breed 1 other than 1004 and 1008 gives "399001".
  CMerch* other = view.GetIndexMerch(hub.Merch(0, L"600000"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->m_StrCode, CString(L"399001"));
  EXPECT_EQ(view.GetIndexMerch(nullptr), nullptr);
  EXPECT_EQ(CIoViewBase::GetMerchKind(nullptr), 4);
  EXPECT_EQ(CIoViewBase::GetMerchKind(growth), 0);
  view.SetViewData(nullptr);

  CIoViewBase::SetNewsUrl(L"http://news.example/");
  // An empty address is ignored, so the one set before stays.
  CIoViewBase::SetNewsUrl(CString());
  EXPECT_EQ(CIoViewBase::GetNewsUrl(), CString(L"http://news.example/"));
  // Both values are out of range and give 2. For -1 this shows a fixed fallback, not the nearest
  // valid number.
  for (int type : {3, -1}) {
    CIoViewBase::SetWeightType(type);
    EXPECT_EQ(CIoViewBase::GetWeightType(), 2);
  }
  CIoViewBase::SetWeightType(0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 0);
  // The setting is shared by all views, so the test doesn't leave its 0 behind for later ones.
  CIoViewBase::SetWeightType(2);
}

TEST(IoViewHelpersTest, MarkDrawParamsByKind)
{
  iotest::CTestView view;
  // Each key gets its own grey, key 5 for example 0x050505, so a matching colour identifies the
  // key it was taken from.
  for (int key = 0; key < ESCCount; ++key) view.SetIoViewColor(key, (COLORREF)(0x010101 * key));
  struct Case
  {
    int kind;
    BOOL valid;
    int colourKey;
    const wchar_t* text;
  };
  // Kinds 0 to 6 are valid, with -1 and 7 just outside. The colour keys run downwards from
  // ESCGuideLine16 as the kind goes up.
  const Case cases[] = {
      {-1, FALSE, 0, L""}, {0, TRUE, ESCGuideLine16, L"T"}, {1, TRUE, ESCGuideLine16 - 1, L"①"},
      {6, TRUE, ESCGuideLine10, L"⑥"}, {7, FALSE, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    T_MerchMarkDrawParam param;
    // Starts as TRUE, so for a refused kind the call itself has to clear it.
    param.m_bValid = TRUE;
    // Kind 0 carries the text "note" but is drawn as "T", so a user's note doesn't end up as the
    // mark's sign.
    EXPECT_EQ(view.GetMarkDrawParam(T_MarkData(c.kind, c.kind == 0 ? L"note" : c.text), param), c.valid);
    EXPECT_EQ(param.m_bValid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(param.m_clr, view.GetIoViewColor(c.colourKey));
    EXPECT_EQ(param.m_StrText, CString(c.text));
  }
}

TEST(IoViewHelpersTest, IndexOfAShanghaiStock)
{
  iotest::CTestHub hub;
  // Puts the same code into market 5 as well, so a search by code alone could return the wrong
  // merchandise.
  hubtest::BuildModel(hub.hub.m_MerchManager, {{5, {L"000001"}}});
  // Market 0 gets "000001" as the Shanghai index.
  CMarket* market = MarketOf(hub, 0);
  ASSERT_NE(market, nullptr);
  CMerchInfo info;
  info.m_iMarketId = 0;
  info.m_StrCode = L"000001";
  market->AddMerch(info);
  CMerch* index = CIoViewBase::GetIndexMerchOf(&hub.hub, hub.Merch(0, L"600000"));
  ASSERT_NE(index, nullptr);
  // The code is the same in both markets; only the market id shows that the index was found.
  EXPECT_EQ(index->m_iMarketId, 0);
  EXPECT_EQ(index->m_StrCode, CString(L"000001"));
}

}  // namespace
