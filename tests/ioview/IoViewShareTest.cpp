// The shared view helpers: interval kinds, time texts in any time zone, the key-repeat limiter on an
// injected clock, record conversions and searches, the trading-day record, the show-data guard, axis
// steps, request descriptions and the arrows.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ioview/IoViewShare.h"
#include "ioview/KeyRepeatLimiter.h"
#include "ioview/TrendTradingDayInfo.h"
#include "ioview/UpdateShowDataChangeGuard.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/Clock.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// Checks how an interval kind is broken down into the kind to start from, a base bar and a
// multiple, then the texts and flags made from the same kind numbers.
TEST(IoViewShareTest, IntervalKinds)
{
  struct Case
  {
    // minutes is the length for kind 7 and days the length for kind 8; the other kinds have a
    // fixed length and are given 0 for both.
    int minutes, days, kind;
    bool ok;
    int from, base, multiple;
  };
  // Kind 7 takes the largest base that divides the minutes: 120 is 2 hours, 25 is 5 bars of 5
  // minutes, and 7 fits only single minutes. Zero or negative lengths fail, as do kinds -1 and 13.
  // Fixed kinds build on smaller bars, so kind 4 is 3 bars of 5 minutes and kind 12 is 12 months.
  const Case cases[] = {
      {120, 0, 7, true, 6, EKTBHour, 2},    {25, 0, 7, true, 2, EKTBMinute5, 5}, {7, 0, 7, true, 0, EKTBMinute, 7},
      {0, 0, 7, false, 0, 0, 0},            {-60, 0, 7, false, 0, 0, 0},         {0, 10, 8, true, 1, EKTBDay, 10},
      {0, 0, 8, false, 0, 0, 0},            {0, 0, 9, true, 1, EKTBDay, 6},      {0, 0, 4, true, 2, EKTBMinute5, 3},
      {0, 0, 12, true, 10, EKTBMonth, 12},  {0, 0, 13, false, 0, 0, 0},          {0, 0, -1, false, 0, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " minutes " << c.minutes);
    // The outputs start at values no case expects, so a call that reports success without filling
    // them is noticed.
    int from = -1, multiple = -1;
    E_KLineTypeBase base = EKTBCount;
    ASSERT_EQ(GetTimeIntervalInfo(c.minutes, c.days, c.kind, from, base, multiple), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(from, c.from);
    EXPECT_EQ((int)base, c.base);
    EXPECT_EQ(multiple, c.multiple);
  }
  EXPECT_EQ(TimeInterval2String(7, 45, 10), CString(L"45分钟"));
  EXPECT_EQ(TimeInterval2String(8, 45, 10), CString(L"10日"));
  EXPECT_EQ(TimeInterval2String(9, 0, 0), CString(L"周线"));
  EXPECT_EQ(TimeInterval2String(13, 45, 10), CString());
  // The flag is a bit at the kind's number: 12 gives 1 << 12, which is 0x1000. Kinds 3 and 4 share
  // bit 3, and the out-of-range 13 falls back to bit 0.
  EXPECT_EQ(GetTimeIntervalFlag(3), 0x8);
  EXPECT_EQ(GetTimeIntervalFlag(4), 0x8);
  EXPECT_EQ(GetTimeIntervalFlag(12), 0x1000);
  EXPECT_EQ(GetTimeIntervalFlag(13), 0x1);
  EXPECT_EQ(GetKLineTypeBaseName(2), CString(L"EKTB5Min"));
  EXPECT_EQ(GetKLineTypeBaseName(5), CString());
}

// Every time text of a table of times and kinds, as one block of text.
std::wstring AllTimeTexts()
{
  // The first and third times also change date in UTC+8: 23:30 on 17 March becomes 07:30 on the
  // 18th, and 16:00 on 31 December 1999 becomes midnight of the new year. Any use of local time
  // would therefore show in the text. 0 and -5 are the edge values.
  const CGmtTime times[] = {CGmtTime(2024, 3, 17, 23, 30, 5),  // a Sunday, late: another date in UTC+8
                            CGmtTime(2024, 3, 15, 1, 2, 3), CGmtTime(1999, 12, 31, 16, 0, 0), CGmtTime(0),
                            CGmtTime(-5)};
  std::wstring out;
  for (const CGmtTime& t : times)
  {
    out += GetWeekDayString(t).Str() + L"|";
    // Runs one past each end of the kinds 0 to 12, so the out-of-range texts are part of the
    // comparison too.
    for (int kind = -1; kind <= 13; ++kind)
    {
      CString date, clock;
      Time2String(t, kind, date, clock, kind % 2 == 0);
      out += date.Str() + L" " + clock.Str() + L"|";
      for (bool detailed : {false, true})
        for (bool sunday : {false, true}) out += Time2AxisString(t, kind, detailed, sunday).Str() + L"|";
      out += Time2AxisLabel(t, CGmtTime(2024, 3, 14, 9, 0, 0), kind).Str() + L"|";
      out += Time2AxisLabel(t, CGmtTime(), kind).Str() + L"\n";
    }
  }
  return out;
}

// Switches the process's time zone for one scope and puts the earlier value back at its end. The
// zone is global to the process, so two guards must not overlap unless they are nested.
class CZoneGuard
{
public:
  explicit CZoneGuard(const char* zone)
  {
    const char* old = std::getenv("TZ");
    // Copied into a string at once, because the pointer from getenv may no longer hold the old
    // value after setenv.
    m_old = old ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~CZoneGuard()
  {
    ::setenv("TZ", m_old.c_str(), 1);
    ::tzset();
  }

private:
  std::string m_old;
};

TEST(IoViewShareTest, TimeTextsReadTheModelsClockWhateverTheZone)
{
  int boxes = 0;
  // The hook refers to the local counter, so it has to be removed before this function returns. It
  // is cleared below, ahead of the checks.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    ++boxes;
    return IDOK;
  });
  std::wstring utc, shanghai;
  {
    // The inner scope ends this guard before the next begins, so the second one saves the original
    // zone and not UTC.
    CZoneGuard zone("UTC");
    utc = AllTimeTexts();
  }
  {
    CZoneGuard zone("Asia/Shanghai");
    shanghai = AllTimeTexts();
  }
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EQ(utc, shanghai);
  EXPECT_EQ(boxes, 0);  // a time of 0 gives an empty text, never a message box

  const CGmtTime sunday(2024, 3, 17, 23, 30, 5);
  EXPECT_EQ(GetWeekDayString(sunday), CString(L"日"));
  // The last number is the weekday and the final argument chooses its count: 17 March is a Sunday,
  // 7 when false and 1 when true. With false, the Monday after it is 1.
  EXPECT_EQ(Time2AxisString(sunday, 1, true, false), CString(L"2024/3/17/7"));
  EXPECT_EQ(Time2AxisString(sunday, 1, true, true), CString(L"2024/3/17/1"));
  EXPECT_EQ(Time2AxisString(CGmtTime(2024, 3, 18, 0, 0, 0), 1, true, false), CString(L"2024/3/18/1"));
  EXPECT_EQ(Time2AxisString(sunday, 0, true, true), CString(L"3/17 23:30"));
  EXPECT_EQ(Time2AxisString(sunday, 11, false, true), CString(L"2024/3"));
  EXPECT_EQ(Time2AxisString(CGmtTime(0), 0, true, true), CString());
  CString date, clock;
  Time2String(sunday, 0, date, clock, true);
  EXPECT_EQ(date, CString(L"03/17/日"));
  EXPECT_EQ(clock, CString(L"23:30:05"));
  Time2String(sunday, 10, date, clock, false);
  // From this kind the two texts shift up a level: the year takes the date's place and the month,
  // day and weekday take the clock's.
  EXPECT_EQ(date, CString(L"2024"));
  EXPECT_EQ(clock, CString(L"03/17/日"));
  Time2String(sunday, 13, date, clock, false);
  EXPECT_EQ(date, CString(L"-"));
  // Another day of the month gives month and day, the month in four digits.
  EXPECT_EQ(Time2AxisLabel(CGmtTime(2024, 3, 15, 9, 30, 0), CGmtTime(2024, 3, 14, 15, 0, 0), 0), CString(L"0003/15"));
  EXPECT_EQ(Time2AxisLabel(CGmtTime(2024, 3, 15, 9, 30, 0), CGmtTime(2024, 3, 15, 9, 0, 0), 0), CString(L"09:30"));
  // The label depends on what changed since the previous time. For kind 1 a new year gives the
  // full date, while 1 to 4 March stays in one month and gives nothing. For kind 9 a new month
  // gives just the month.
  EXPECT_EQ(Time2AxisLabel(CGmtTime(2024, 1, 2, 0, 0, 0), CGmtTime(2023, 12, 29, 0, 0, 0), 1), CString(L"2024/1/2"));
  EXPECT_EQ(Time2AxisLabel(CGmtTime(2024, 3, 4, 0, 0, 0), CGmtTime(2024, 3, 1, 0, 0, 0), 1), CString());
  EXPECT_EQ(Time2AxisLabel(CGmtTime(2024, 3, 4, 0, 0, 0), CGmtTime(2024, 2, 29, 0, 0, 0), 9), CString(L"03"));
  CGmtTime end = sunday;
  SetToDayEnd(end);
  EXPECT_EQ(end, CGmtTime(2024, 3, 17, 23, 59, 59));
}

// Replaces the platform's tick source with a manual clock for one scope. The destructor restores
// the real ticks before the clock member is destroyed, so the source never points to a dead clock.
class CTickGuard
{
public:
  explicit CTickGuard(uint64_t start) : m_clock(start) { m_clock.InstallAsTickSource(); }
  ~CTickGuard() { platform::ManualClock::RestoreRealTicks(); }
  void Set(uint64_t ms) { m_clock.Set(ms); }

private:
  platform::ManualClock m_clock;
};

// Each case plays presses at set times into a new limiter and compares every answer, so one wrong
// answer shows at its own time.
TEST(IoViewShareTest, KeyRepeatLimiterOnAnInjectedClock)
{
  struct Press
  {
    uint64_t at;  // ms after the first press
    bool tooSoon;
  };
  struct Case
  {
    long key;
    uint64_t start;
    std::vector<Press> presses;
  };
  // The press 80 ms later reads as tick 30 in 32 bits. The gap must come out as 80 all the same,
  // so it has to be taken as an unsigned 32-bit difference.
  const uint64_t wrapping = 0x100000000ull - 50;  // the 32-bit tick wraps between the presses
  // The gap is measured from the last accepted press, not from a refused one: for key 34, 150
  // passes although 80 was refused just before, 240 is refused as 90 after 150, and 251 passes as
  // 101 after it. The negative keys wait longer: for -1, 200 is still too soon and 201 is not.
  const Case cases[] = {
      {34, 1000, {{0, false}, {80, true}, {150, false}, {240, true}, {251, false}}},
      {-1, 1000, {{0, false}, {80, true}, {150, true}, {200, true}, {201, false}}},
      {-2, 1000, {{0, false}, {199, true}, {260, false}}},
      {33, wrapping, {{0, false}, {80, true}, {150, false}}},
      {35, 1000, {{0, false}, {1, false}, {2, false}}},  // not registered: never limited
      {33, 0xFFFFFFFFull, {{0, false}, {50, true}, {101, false}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " start " << c.start);
    CTickGuard clock(c.start);
    CKeyRepeatLimiter limiter;
    const long keys[] = {33, 34, -1, -2};
    limiter.RegisterKeys(keys, 4);
    // A null array with a count of 3 must be ignored and leave the four keys registered above in
    // force.
    limiter.RegisterKeys(nullptr, 3);
    for (const Press& p : c.presses)
    {
      clock.Set(c.start + p.at);
      EXPECT_EQ(limiter.IsTooSoon(c.key), p.tooSoon) << "at " << p.at;
    }
  }
}

CKLine Bar(int64_t t)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(t);
  return k;
}

CTick TickAt(int64_t t, uint32_t ms = 0)
{
  CTick tick;
  tick.m_TimeCurrent = CMsTime(CGmtTime(t), ms);
  return tick;
}

// Exact search gives the index or -1; nearest search gives -1 only for an empty array. The arrays
// are filled in rising time order, as the searches expect.
TEST(IoViewShareTest, SearchesOverTimeOrderedArrays)
{
  CArray<CKLine, const CKLine&> none, one, three;
  one.Add(Bar(50));
  for (int64_t t : {10, 20, 30}) three.Add(Bar(t));
  struct Case
  {
    const CArray<CKLine, const CKLine&>* bars;
    int64_t t;
    int exact, nearest;
  };
  // In the array 10, 20, 30 the time 24 is 4 from 20 and 6 from 30, so index 1 is nearest, while
  // 26 goes to index 2. Times outside the range go to the first or last entry.
  const Case cases[] = {{&none, 5, -1, -1}, {&one, 5, -1, 0},   {&one, 50, 0, 0},    {&three, 20, 1, 1},
                        {&three, 24, -1, 1}, {&three, 26, -1, 2}, {&three, 1, -1, 0}, {&three, 99, -1, 2}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(FindKLineByTime(*c.bars, c.t), c.exact);
    EXPECT_EQ(FindNearestKLine(*c.bars, c.t), c.nearest);
  }
  CArray<CTick, const CTick&> ticks, single;
  // Every tick carries 900 ms, so the exact match on 105 below succeeds only if the milliseconds
  // are left out.
  for (int64_t t : {100, 101, 105}) ticks.Add(TickAt(t, 900));
  single.Add(TickAt(7));
  EXPECT_EQ(FindTickByTime(ticks, 105), 2);  // seconds only
  EXPECT_EQ(FindTickByTime(ticks, 103), -1);
  EXPECT_EQ(FindNearestTick(ticks, 104), 2);
  EXPECT_EQ(FindNearestTick(single, 1000), 0);
  EXPECT_EQ(FindNearestTick(CArray<CTick, const CTick&>(), 1), -1);
}

// Converts bars and ticks to the node form and to each other. The source fields hold different
// values, so a field copied to the wrong place fails the comparison.
TEST(IoViewShareTest, RecordConversions)
{
  CKLine k = Bar(1700000000);
  k.m_fPriceOpen = 1;
  k.m_fPriceClose = 2;
  k.m_fPriceHigh = 3;
  k.m_fPriceLow = 0.5f;
  k.m_fPriceAvg = 1.5f;
  k.m_fVolume = 10;
  k.m_fAmount = 20;
  k.m_fHold = 30;
  CNodeData node;
  KLine2NodeData(k, node);
  EXPECT_EQ(node.m_iID, 1700000000);
  CKLine back;
  NodeData2KLine(node, back);
  EXPECT_TRUE(back.IsEqual(k));

  CTick tick = TickAt(1700000001, 5);
  tick.m_iFlag = 0x12345;
  tick.m_iTradeKind = 2;
  tick.m_fPrice = 4;
  tick.m_fVolume = 3;
  tick.m_fHold = 9;
  CKLine fromTick;
  Tick2KLine(tick, fromTick);
  EXPECT_EQ(fromTick.m_fPriceHigh, 4);
  // A tick has no amount of its own in this conversion: it is price times volume, 4 x 3 = 12. Its
  // one price also serves as the high.
  EXPECT_EQ(fromTick.m_fAmount, 12);
  // The bar's extra field takes the low 16 bits of the flag, so 0x12345 becomes 0x2345.
  EXPECT_EQ(fromTick.m_sExtra1, 0x2345);
  EXPECT_EQ(fromTick.m_sExtra2, 2);
  CNodeData tickNode;
  Tick2NodeData(tick, tickNode);
  EXPECT_EQ(tickNode.m_iID, 1700000001);
  EXPECT_EQ(tickNode.m_fAvg, 4);
  CTick fromNode;
  // Set beforehand to show that the conversion resets the flag and does not leave an old value in
  // a reused tick.
  fromNode.m_iFlag = 7;
  NodeData2Tick(node, fromNode);
  EXPECT_EQ(fromNode.m_iFlag, 0);
  EXPECT_EQ(fromNode.m_fPrice, 2);
  CTick fromBar;
  KLine2Tick(k, fromBar);
  EXPECT_EQ(fromBar.m_TimeCurrent.m_Time, k.m_TimeCurrent);
  EXPECT_EQ(fromBar.m_fHold, 30);
}

// The reference price is the previous average for market kind 0 (11 here) and the previous close
// for kind 15 (10 here). Without a merchandise it is the close.
TEST(IoViewShareTest, PreviousReferencePriceByReportType)
{
  auto breed = std::make_unique<CBreed>();
  CMarket futures(breed.get()), stocks(breed.get());
  futures.m_iMarketKind = 0;
  stocks.m_iMarketKind = 15;
  CMerch future(&futures), stock(&stocks);
  T_TrendTradingDayInfo day;
  day.Set(&future, CMarketIOCTimeInfo());
  EXPECT_EQ(day.m_bInit, 1);
  day.m_fPricePrevClose = 10;
  day.m_fPricePrevAvg = 11;
  EXPECT_EQ(day.GetPrevReferPrice(), 11);
  day.m_pMerch = &stock;
  EXPECT_EQ(day.GetPrevReferPrice(), 10);
  day.m_pMerch = nullptr;
  EXPECT_EQ(day.GetPrevReferPrice(), 10);
  // Another merchandise's recalculation gives 0.
  day.m_pMerch = &stock;
  // The record holds the stock while the call names the future, so both stored prices are cleared
  // from 10 and 11 to 0.
  day.RecalcPrice(&future);
  EXPECT_EQ(day.m_fPricePrevClose, 0);
  EXPECT_EQ(day.m_fPricePrevAvg, 0);
}

// Counts the calls and leaves its argument alone, which matters here because the record passed is
// not a real T_MerchNodeUserData.
class CCountingListener : public CUpdateShowDataChangeListener
{
public:
  void OnShowDataTimeRangeChanged(T_MerchNodeUserData*) override { ++told; }
  int told = 0;
};

TEST(IoViewShareTest, ShowDataGuardTellsOnlyWhenTheEndsMove)
{
  CNodeDataArray nodes;
  auto add = [&nodes](int64_t id, int flags = 0) {
    CNodeData n;
    n.m_iID = id;
    n.m_iFlag = flags;
    nodes.Add(n);
  };
  for (int64_t id : {10, 20, 30}) add(id);
  // The address of the node array stands in for a record. It may only be turned back by the access
  // function below and must never be read as a T_MerchNodeUserData.
  T_MerchNodeUserData* record = reinterpret_cast<T_MerchNodeUserData*>(&nodes);
  auto access = [](const T_MerchNodeUserData* r) {
    return reinterpret_cast<const CNodeDataArray*>(r);
  };
  CCountingListener listener;
  struct Step
  {
    std::function<void()> update;
    int told;
  };
  // told is the running total, and each step works on the nodes the earlier ones left, so the
  // steps cannot be reordered. The filler 40 does not count as an end: 30 is still the last bar
  // until 50 arrives.
  const Step steps[] = {
      {[&] { nodes[1].m_fClose = 5; }, 0},           // values change, the ends stay
      {[&] { add(40, CNodeData::KFiller); }, 0},  // a filler at the end
      {[&] { add(50); }, 1},             // a new last bar
      {[&] { nodes.RemoveAt(0); }, 2},               // the first bar goes
  };
  for (const Step& s : steps)
  {
    {
      // The guard compares the ends when it is destroyed, so the update has to happen inside this
      // scope and the count be read after it.
      CUpdateShowDataChangeGuard guard(&listener, record, access);
      s.update();
    }
    EXPECT_EQ(listener.told, s.told);
  }
  {
    // Without a listener the guard has no one to tell, even though the array is emptied, so the
    // total stays at 2.
    CUpdateShowDataChangeGuard guard(nullptr, record, access);
    nodes.RemoveAll();
  }
  EXPECT_EQ(listener.told, 2);
}

TEST(IoViewShareTest, AxisSteps)
{
  struct Case
  {
    float min, max;
    int count;
    bool fromMin;
    std::vector<float> values;
  };
  // Steps are round values strictly inside the range: 0 to 10 by 5 gives a step of 2 without 0 and
  // 10 themselves, and 3.2 to 9.5 starts at 4. In the range -10 to 4 only 2 lies above 0, so -2 is
  // its mirror and -4, -6 and -8 are left out. An empty range or a count of 0 gives no values.
  const Case cases[] = {
      {0, 10, 5, true, {2, 4, 6, 8}},
      {0, 10, 5, false, {8, 6, 4, 2}},
      {3.2f, 9.5f, 6, true, {4, 6, 8}},
      {-5, 5, 5, true, {-4, -2, 0, 2, 4}},
      {0.12f, 0.5f, 4, true, {0.2f, 0.3f, 0.4f}},
      {-10, 4, 7, true, {-2, 0, 2}},  // below 0 the values above 0 are mirrored
      {5, 5, 3, true, {}},
      {0, 10, 0, true, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " by " << c.count);
    const std::vector<float> got = CalcAxisSteps(c.min, c.max, c.count, c.fromMin);
    ASSERT_EQ(got.size(), c.values.size());
    // A tolerance is needed because steps such as 0.1 have no exact float form.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-3) << i;
    EXPECT_LE((int)got.size(), 2 * c.count + 1);
  }
}

TEST(IoViewShareTest, RequestDescriptions)
{
  CMmiReqMerchKLine kline;
  kline.m_StrCode = L"600000";
  kline.m_iMarketId = 1;
  kline.m_eKLineTypeBase = EKTBDay;
  kline.m_TimeStart = CGmtTime(2024, 3, 15, 9, 30, 0);
  kline.m_TimeEnd = CGmtTime(2024, 3, 15, 15, 0, 0);
  EXPECT_EQ(DescribeKLineRequest(kline),
            CString(L" RequestKLine MerchCode=600000 MarketId=1 TypeBase=1 TimeStart=3/15 9:30 TimeEnd=3/15 15:00"));
  // For a count request the start time becomes the specified time and the end time is left out,
  // although it is still set on the request.
  kline.m_eReqType = ERTCountBefore;
  kline.m_iCount = 200;
  EXPECT_EQ(DescribeKLineRequest(kline),
            CString(L" RequestKLine MerchCode=600000 MarketId=1 TypeBase=1 TimeSpecify=3/15 9:30 FrontCount=200"));
  CMmiReqMerchTimeSales sales;
  sales.m_StrCode = L"00700";
  sales.m_eReqType = ERTCountAfter;
  sales.m_iCount = 5;
  sales.m_TimeStart = CGmtTime(2024, 3, 15, 9, 30, 0);
  EXPECT_EQ(DescribeTimeSalesRequest(sales), CString(L"RequestTimeSales MerchCode=00700 MarketId=0 TimeSpecify=3/15 9:30 Count=5"));
  // A request type outside the known ones gives an empty text and not a partial description.
  sales.m_eReqType = (E_ReqType)7;
  EXPECT_EQ(DescribeTimeSalesRequest(sales), CString());

  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // The counter may already have run under this name, so the test relies only on the second call
  // being one higher, and on the window title showing that number.
  const int first = ShowDebugCounter(L"paint", &window);
  EXPECT_EQ(ShowDebugCounter(L"paint", &window), first + 1);
  CString title;
  window.GetWindowText(title);
  EXPECT_EQ(title, CString::Formatted(L"paint=%d", first + 1));
}

// Draws kind 0 and kind 1 side by side and probes single pixels: one on each shaft, and others on
// the ground that must remain untouched.
TEST(IoViewShareTest, ArrowsAreRedUpAndGreenDownOverTheBackground)
{
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&picture));
    DrawUpDownArrow(&dc, 0, CRect(2, 2, 14, 26), false);
    DrawUpDownArrow(&dc, 1, CRect(20, 3, 38, 27), true);  // scaled to 18 x 24
    // The device context lets go of the picture before it is saved and its pixels are read.
    dc.DeleteDC();
  }
  picture.save(QString::fromStdString(iotest::PngPath("ioview_arrows.png")));
  // x = 8 is the middle of the first rectangle (2 to 14) and x = 29 the middle of the second (20
  // to 38). The up arrow is probed near its foot and the down arrow near its top, clear of the
  // heads.
  const QColor upShaft = picture.pixelColor(8, 20);
  const QColor downShaft = picture.pixelColor(29, 8);
  EXPECT_GT(upShaft.red(), 200);
  EXPECT_LT(upShaft.green(), 60);
  EXPECT_GT(downShaft.green(), 120);
  EXPECT_LT(downShaft.red(), 60);
  EXPECT_EQ(picture.pixelColor(3, 24), QColor(Qt::white));   // beside the up arrow's shaft
  EXPECT_EQ(picture.pixelColor(21, 4), QColor(Qt::white));   // beside the down arrow's shaft
  EXPECT_EQ(picture.pixelColor(16, 10), QColor(Qt::white));  // between them
}

}  // namespace

namespace {

// Also covers the cases with nothing to lock: a null pointer, a CWnd that was never created, and a
// window destroyed while its lock is alive.
TEST(IoViewShareTest, RedrawLockSwitchesTheWindowsUpdatesOffForItsLife)
{
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  {
    CRedrawLock lock(&window);
    EXPECT_FALSE(window.GetWidget()->updatesEnabled());
  }
  EXPECT_TRUE(window.GetWidget()->updatesEnabled());
  {
    CRedrawLock none(nullptr);
    CWnd unmade;
    CRedrawLock notAWindow(&unmade);
    // Locals are destroyed in reverse order, so this lock ends first, just after the window has
    // gone. It must notice that before it switches updates back on; the test passes if that does
    // no harm.
    CRedrawLock outlived(&window);
    window.DestroyWindow();  // the guard ends on a window that is gone
  }
}

}  // namespace
