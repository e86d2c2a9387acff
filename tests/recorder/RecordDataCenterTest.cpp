#include "features/recorder/RecordDataCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>

#include "hub/ViewData.h"
#include "model/MerchKLineNode.h"
#include "model/RealtimePrice.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/recorder/PgCutProxy.h"
#include "tests/recorder/RecorderDb.h"

using namespace recordertest;

namespace {

const CGmtTime kNow(2026, 3, 2, 10, 0, 0);

T_RecordPeriod CenterPeriod(int value, int64_t request)
{
  T_RecordPeriod p;
  p.m_iValue = value;
  p.m_TimeRequest = CGmtTime(request);
  p.m_StrTableName.Format(L"KLine%d", value);
  return p;
}

}  // namespace

TEST(RecordRequestsTest, TheWidestRequestOfEachBaseTypeForEveryInstrument)
{
  const int64_t t0915 = CGmtTime(2026, 3, 2, 9, 15, 0).GetTime();
  const int64_t t0900 = CGmtTime(2026, 3, 2, 9, 0, 0).GetTime();
  struct Want
  {
    E_KLineTypeBase base;
    E_ReqType kind;
    int64_t start;  // the range's start (kind 0) or the anchor (kind 1)
    int count;      // kind 1
  };
  const struct
  {
    const char* name;
    std::vector<std::pair<int, int64_t>> periods;
    std::vector<int> ma;
    std::vector<Want> queue;                   // each instrument's requests
    std::vector<std::pair<int, int>> needed;   // base type -> bars
  } cases[] = {
      {"5 at 0 and 15 from a time: one 5-minute range, 3 x M needed",
       {{5, 0}, {15, t0915}}, {5, 10, 20},
       {{EKTBMinute5, ERTTimeRange, t0915, 0}}, {{EKTBMinute5, 60}}},
      {"1 and 1000 rewritten: 10000 bars of each base kind",
       {{1, -1}, {1000, -1}}, {5, 0, 0},
       {{EKTBMinute, ERTCountBefore, kNow.GetTime(), 10000}, {EKTBDay, ERTCountBefore, kNow.GetTime(), 10000}},
       {{EKTBMinute, 5}, {EKTBDay, 5}}},
      {"no MA above 0: one bar", {{5, 0}, {1000, 0}}, {0, 0, -3},
       {{EKTBDay, ERTCountBefore, kNow.GetTime(), 1}, {EKTBMinute5, ERTCountBefore, kNow.GetTime(), 1}},
       {{EKTBMinute5, 1}, {EKTBDay, 1}}},
      {"week on day bars, year on month bars", {{2000, 0}, {4000, 0}}, {5, 0, 0},
       {{EKTBDay, ERTCountBefore, kNow.GetTime(), 30}, {EKTBMonth, ERTCountBefore, kNow.GetTime(), 60}},
       {{EKTBDay, 30}, {EKTBMonth, 60}}},
      {"an earlier time wins, -1 wins over anything, 0 never replaces",
       {{1, t0915}, {2, t0900}, {3, 0}, {10, t0915}, {15, -1}, {20, 0}}, {2, 0, 0},
       {{EKTBMinute, ERTTimeRange, t0900, 0}, {EKTBMinute5, ERTCountBefore, kNow.GetTime(), 10000}},
       {{EKTBMinute, 6}, {EKTBMinute5, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<T_RecordPeriod> periods;
    for (const auto& [value, request] : c.periods) periods.push_back(CenterPeriod(value, request));
    const int ma[3] = {c.ma[0], c.ma[1], c.ma[2]};
    T_RecordRequests out;
    ASSERT_TRUE(BuildRecordRequests(periods, ma, {CMerchKey(2001, L"RB01"), CMerchKey(2002, L"CU01")}, kNow, out));
    ASSERT_EQ(out.m_aQueues.size(), 2u);
    for (const auto& [key, queue] : out.m_aQueues) {
      ASSERT_EQ(queue.size(), c.queue.size());
      for (size_t i = 0; i < queue.size(); ++i) {
        const CMmiReqMerchKLine& r = queue[i];
        EXPECT_EQ(r.m_iMarketId, key.m_iMarketId);
        EXPECT_EQ(r.m_StrCode, key.m_StrCode);
        EXPECT_EQ(r.m_eKLineTypeBase, c.queue[i].base);
        EXPECT_EQ(r.m_eReqType, c.queue[i].kind);
        EXPECT_EQ(r.m_TimeStart.GetTime(), c.queue[i].start);
        if (r.m_eReqType == ERTTimeRange)
          EXPECT_EQ(r.m_TimeEnd.GetTime(), kNow.GetTime());
        else
          EXPECT_EQ(r.m_iCount, c.queue[i].count);
      }
    }
    EXPECT_EQ(out.m_mapNeeded, (std::map<int, int>(c.needed.begin(), c.needed.end())));
  }
  std::vector<T_RecordPeriod> none;
  const int ma[3] = {5, 0, 0};
  T_RecordRequests out;
  EXPECT_FALSE(BuildRecordRequests(none, ma, {CMerchKey(2001, L"RB01")}, kNow, out));
}

// A manager that refuses the requests of one code and answers another's with two nodes.
class CRecorderManager : public hubtest::FakeDataManager
{
public:
  CString m_StrRefused, m_StrTwoNodes;

  int RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int iMode, long lCommId) override
  {
    if (pReq->m_eCommType == ECTReqMerchKLine) {
      const auto* r = static_cast<const CMmiReqMerchKLine*>(pReq);
      if (r->m_StrCode == m_StrRefused) {
        requests.push_back({(int)pReq->m_eCommType, iMode, lCommId, {}, r->m_iMarketId, nullptr});
        return 0;
      }
      const int result = FakeDataManager::RequestData(pReq, aReqNodes, iMode, lCommId);
      if (r->m_StrCode == m_StrTwoNodes) FakeDataManager::RequestData(pReq, aReqNodes, iMode, lCommId);
      return result;
    }
    return FakeDataManager::RequestData(pReq, aReqNodes, iMode, lCommId);
  }

  std::vector<const CMmiReqMerchKLine*> KLineRequests() const
  {
    std::vector<const CMmiReqMerchKLine*> out;
    for (const auto& s : requests)
      if (s.type == ECTReqMerchKLine && s.req) out.push_back(static_cast<const CMmiReqMerchKLine*>(s.req.get()));
    return out;
  }
};

namespace {

CKLineArray CenterBars(CGmtTime last, int count, int step)
{
  CKLineArray bars;
  for (int i = 0; i < count; ++i) {
    CKLine b;
    b.m_TimeCurrent = CGmtTime(last.GetTime() - (int64_t)(count - 1 - i) * step);
    b.m_fPriceOpen = b.m_fPriceHigh = b.m_fPriceLow = b.m_fPriceClose = 10.0f + (float)i;
    b.m_fVolume = 100;
    bars.Add(b);
  }
  return bars;
}

std::atomic<uint64_t> g_TickNow{1000000};

}  // namespace

class RecordDataCenterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetTickSource([] { return g_TickNow.load(); });
    m_Db = MakeDatabase();
    m_Manager.nextSerial = 100;
    m_pHub = std::make_unique<CViewData>(&m_Manager, nullptr, nullptr, nullptr);
    hubtest::BuildModel(m_pHub->m_MerchManager, {{2001, {L"RB01", L"CU01", L"AL01"}}});
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      m_aBoxes.push_back(r.text);
      return IDOK;
    });
  }
  void TearDown() override
  {
    m_pCenter.reset();
    m_pHub.reset();
    platform::SetMessageBoxHook(nullptr);
    platform::SetTickSource(nullptr);
    guitest::Drain();
  }

  void WriteConfig(const std::string& merchs, const std::string& circles, const std::string& password)
  {
    std::ofstream out("sqlconfig.xml", std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><DataBase address=\"127.0.0.1\" dbname=\""
        << m_Db.m_Name << "\" dbport=\"" << (m_usDbPort ? m_usDbPort : Cluster().Port()) << "\" username=\"" << m_Db.m_Role << "\" password=\""
        << password << "\"/><Merchs>" << merchs << "</Merchs><Circles>" << circles
        << "</Circles><MA><M value=\"3\"/><M value=\"0\"/><M value=\"0\"/></MA></Config>\n";
  }
  std::string XmlPassword() const
  {
    std::string out;
    for (char c : m_Db.m_Password) out += c == '"' ? std::string("&quot;") : c == '&' ? "&amp;" : std::string(1, c);
    return out;
  }
  void MakeCenter()
  {
    m_pCenter = std::make_unique<CRecordDataCenter>(m_pHub.get(), nullptr);
    m_pCenter->SetConnectionNoticeHandler([this](const CString& text, bool resumed) {
      m_aNotices.push_back(CString(resumed ? L"+" : L"-") + text);
    });
    m_pCenter->SetLoginTimeout(3);
  }
  bool Until(const std::function<bool()>& condition) { return hubtest::ProcessUntil(condition, 20000); }
  size_t KLineCount() const { return m_Manager.KLineRequests().size(); }
  void Answer(long serial, const CString& code, E_KLineTypeBase base, const CKLineArray& bars)
  {
    auto* kline = new CMmiRespMerchKLine();
    kline->m_MerchKLineNode.m_iMarketId = 2001;
    kline->m_MerchKLineNode.m_StrCode = code;
    kline->m_MerchKLineNode.m_eKLineTypeBase = base;
    kline->m_MerchKLineNode.m_aKLines.Copy(bars);
    m_Manager.Queue(kline, 1, serial);
    m_pHub->PumpDataResponses();
  }
  int Rows(const std::string& table, const std::string& code)
  {
    return std::stoi(AdminQuery(m_Db, "SELECT count(*) FROM \"" + table + "\" WHERE code = '" + code + "'"));
  }
  // Rows that occur more than once by the identity columns.
  std::string Doubles(const std::string& table, const std::string& identity)
  {
    return AdminQuery(m_Db, "SELECT count(*) FROM (SELECT " + identity + " FROM \"" + table + "\" GROUP BY " +
                                identity + " HAVING count(*) > 1) d");
  }
  // A price push of the instrument stamped second seconds after kNow.
  void PushPrice(const CString& code, float latest, int second)
  {
    auto* push = new CMmiPushPrice();
    CRealtimePrice* p = hubtest::MakePrice(2001, code, latest, (int)kNow.GetTime() + second);
    p->m_fHoldPrev = 1000;
    p->m_fHold = 1000;
    push->m_aRealtimePrices.Add(p);
    m_Manager.Queue(push);
    m_pHub->PumpDataResponses();
  }
  static CTick OneTick(CGmtTime time, float price, float volume, float hold, int side)
  {
    CTick tick;
    tick.m_TimeCurrent = CMsTime(time, 0, 1);
    tick.m_fPrice = price;
    tick.m_fVolume = volume;
    tick.m_fHold = hold;
    tick.m_iTradeKind = side;
    return tick;
  }
  void PushTick(const CString& code, const CTick& tick)
  {
    auto* push = new CMmiPushTick();
    push->m_iMarketId = 2001;
    push->m_StrCode = code;
    push->m_aTicks.Add(tick);
    m_Manager.Queue(push);
    m_pHub->PumpDataResponses();
  }
  // count trades of the instrument, one a second from second seconds after kNow.
  void PushTicks(const CString& code, int second, int count)
  {
    auto* push = new CMmiPushTick();
    push->m_iMarketId = 2001;
    push->m_StrCode = code;
    for (int i = 0; i < count; ++i) {
      CTick tick;
      tick.m_TimeCurrent = CMsTime(CGmtTime(kNow.GetTime() + second + i), 0, 1);
      tick.m_fPrice = 3555.0f + (float)i;
      tick.m_fVolume = 2;
      tick.m_fHold = 1000.0f + (float)(second + i);
      tick.m_iTradeKind = 1;
      push->m_aTicks.Add(tick);
    }
    m_Manager.Queue(push);
    m_pHub->PumpDataResponses();
  }
  // Until the condition holds, the injected tick clock moving half a second each turn (the writer's
  // reconnect and retry waits read it).
  bool UntilAdvancing(const std::function<bool()>& condition)
  {
    return hubtest::ProcessUntil(
        [&] {
          g_TickNow += 500;
          return condition();
        },
        60000);
  }
  // Answers the outstanding K-line request with bars ending at kNow.
  void AnswerOutstanding(int bars)
  {
    const auto* r = m_Manager.KLineRequests().back();
    const int step = r->m_eKLineTypeBase == EKTBDay ? 86400 : 60;
    Answer(m_pCenter->GetOutstandingSerial(), r->m_StrCode, r->m_eKLineTypeBase, CenterBars(kNow, bars, step));
  }
  std::string LogText() const
  {
    std::ifstream log(m_pCenter->GetLog().GetPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  }

  T_TestDb m_Db;
  std::vector<CString> m_aNotices;  // what the user was told of the connection ("-" paused, "+" goes on)
  unsigned short m_usDbPort = 0;  // 0: the cluster's
  TempWorkDir m_Dir;
  CRecorderManager m_Manager;
  std::unique_ptr<CViewData> m_pHub;
  std::unique_ptr<CRecordDataCenter> m_pCenter;
  std::vector<CString> m_aBoxes;
};

TEST_F(RecordDataCenterTest, OneRequestInFlightTheSerialFilterTheTimeOutAndSkippedRequests)
{
  // RB01 twice (kept once), an unknown code skipped; AL01 refused, CU01 answered with two nodes.
  WriteConfig("<M code=\"RB01\" id=\"2001\"/><M code=\"XX99\" id=\"2001\"/><M code=\"CU01\" id=\"2001\"/>"
              "<M code=\"RB01\" id=\"2001\"/><M code=\"AL01\" id=\"2001\"/>",
              "<C value=\"1\" reqtime=\"-1\"/><C value=\"1000\" reqtime=\"0\"/>", XmlPassword());
  m_Manager.m_StrRefused = L"AL01";
  m_Manager.m_StrTwoNodes = L"CU01";
  MakeCenter();
  ASSERT_TRUE(m_pCenter->Start());
  ASSERT_EQ(m_pCenter->GetMerchs().size(), 3u);
  EXPECT_EQ(m_pCenter->GetMerchs()[0]->m_StrCode, L"RB01");
  EXPECT_EQ(m_pCenter->GetMerchs()[1]->m_StrCode, L"CU01");
  // The instruments are attended for their pushes.
  EXPECT_TRUE(m_pHub->IsMerchAttended(m_pCenter->GetMerchs()[0], EDSTPrice));

  // After the open the price and tick requests go through the hub; the K-lines wait for the first price
  // (it brings the server's time), here for none, so for 5 s.
  ASSERT_TRUE(Until([&] { return m_pCenter->IsWaitingForPrice(); }));
  g_TickNow += CRecordDataCenter::kPriceWaitMs - 1;
  m_pCenter->CheckRequestTimeout();
  guitest::Drain();
  EXPECT_EQ(KLineCount(), 0u);
  g_TickNow += 1;
  m_pCenter->CheckRequestTimeout();
  ASSERT_TRUE(Until([&] { return KLineCount() == 1; }));
  const long first = m_pCenter->GetOutstandingSerial();
  EXPECT_EQ(m_Manager.KLineRequests()[0]->m_eKLineTypeBase, EKTBMinute);
  EXPECT_EQ(m_Manager.KLineRequests()[0]->m_iCount, 10000);

  // Another serial changes nothing.
  Answer(first + 50, L"RB01", EKTBMinute, CenterBars(kNow, 5, 60));
  guitest::Drain();
  EXPECT_EQ(KLineCount(), 1u);
  EXPECT_EQ(m_pCenter->GetWriter().GetPendingCount(), 0u);

  // The answer: the next request leaves only once its rows are in the table.
  Answer(first, L"RB01", EKTBMinute, CenterBars(kNow, 120, 60));
  ASSERT_TRUE(Until([&] { return KLineCount() == 2; }));
  EXPECT_EQ(Rows("KLine1", "RB01"), 120);
  EXPECT_EQ(m_Manager.KLineRequests()[1]->m_eKLineTypeBase, EKTBDay);
  EXPECT_EQ(m_Manager.KLineRequests()[1]->m_iCount, 3);

  // No answer: 119.999 s later still waiting, at 120 s the next goes out; the late answer is ignored.
  const long second = m_pCenter->GetOutstandingSerial();
  g_TickNow += CRecordDataCenter::kRequestTimeoutMs - 1;
  m_pCenter->CheckRequestTimeout();
  EXPECT_EQ(KLineCount(), 2u);
  g_TickNow += 1;
  m_pCenter->CheckRequestTimeout();
  // CU01's minute request came back with two nodes and its day request too: both skipped; AL01's refused.
  ASSERT_TRUE(Until([&] { return m_pCenter->IsLoadingEnded(); }));
  EXPECT_EQ(KLineCount(), 6u);
  Answer(second, L"RB01", EKTBDay, CenterBars(kNow, 3, 86400));
  guitest::Drain();
  EXPECT_EQ(m_pCenter->GetWriter().GetPendingCount(), 0u);
  EXPECT_EQ(Rows("KLine1000", "RB01"), 0);

  // Loading ended with nothing in the writer: the initial load is done.
  ASSERT_TRUE(Until([&] { return m_pCenter->IsInitialLoaded(); }));
  EXPECT_TRUE(m_aBoxes.empty());

  // Quotes and ticks after the load, through the hub.
  auto* price = new CMmiRespRealtimePrice();
  CRealtimePrice* p = hubtest::MakePrice(2001, L"RB01", 3555.0f, (int)kNow.GetTime());
  p->m_fHoldPrev = 1000;
  price->m_aRealtimePrices.Add(p);
  m_Manager.Queue(price, 1, 7);
  m_pHub->PumpDataResponses();
  PushTick(L"RB01", OneTick(kNow, 3555, 2, 1002, 1));
  ASSERT_TRUE(Until([&] { return m_pCenter->GetWriter().GetPendingCount() == 0 && Rows("Ticks", "RB01") == 1; }));
  EXPECT_EQ(Rows("Report", "RB01"), 1);
  // The first tick of the list, against the quote's previous hold.
  EXPECT_EQ(AdminQuery(m_Db, "SELECT holddif FROM \"Ticks\" WHERE code = 'RB01'"), "2");

  // The timed record writes the latest cached bars.
  EXPECT_TRUE(platform::FireWindowTimer(m_pCenter->GetWindow(), CRecordDataCenter::kTimedRecordTimerId));
  ASSERT_TRUE(Until([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));

  // Stop undoes the attends and the listening; nothing more is written.
  CMerch* rb = m_pCenter->GetMerchs()[0];
  m_pCenter->Stop();
  EXPECT_FALSE(m_pHub->IsMerchAttended(rb, EDSTPrice));
  EXPECT_FALSE(m_pCenter->IsRunning());
}

TEST_F(RecordDataCenterTest, AWrongPasswordShowsOneBoxWithoutThePasswordAndLeavesTheRecorderIdle)
{
  const std::string wrong = "Wr0ng;{pw}";
  WriteConfig("<M code=\"RB01\" id=\"2001\"/>", "<C value=\"1000\" reqtime=\"0\"/>", wrong);
  MakeCenter();
  ASSERT_TRUE(m_pCenter->Start());
  ASSERT_TRUE(Until([&] { return !m_aBoxes.empty(); }));
  ASSERT_EQ(m_aBoxes.size(), 1u);
  const std::string box = platform::WideToUtf8(m_aBoxes[0].GetString());
  EXPECT_NE(box.find("ADO"), std::string::npos) << box;
  EXPECT_EQ(box.find(wrong), std::string::npos) << box;
  EXPECT_FALSE(m_pCenter->IsRunning());
  EXPECT_EQ(KLineCount(), 0u);
  std::ifstream log(m_pCenter->GetLog().GetPath(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(wrong), std::string::npos);
  EXPECT_NE(text.find("数据库初始化失败"), std::string::npos);
}

// The server sends volumes in shares and the hub keeps them in the market's trading units (lots of 100 here):
// the loaded history, the bars built live, the quote row and the tick rows all land in lots, and the bars
// built live carry the day's average price where the quote has no settlement.
TEST_F(RecordDataCenterTest, EveryVolumeIsInTradingUnitsAndLiveBarsKeepTheAveragePrice)
{
  CMarket* market = nullptr;
  ASSERT_TRUE(m_pHub->m_MerchManager.FindMarket(2001, market));
  market->m_iVolScale = 100;
  market->m_iTimeInit = 540;
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 690});
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 900});
  WriteConfig("<M code=\"RB01\" id=\"2001\"/>", "<C value=\"1\" reqtime=\"-1\"/><C value=\"1000\" reqtime=\"0\"/>",
              XmlPassword());
  MakeCenter();
  ASSERT_TRUE(m_pCenter->Start());
  ASSERT_TRUE(Until([&] { return m_pCenter->IsWaitingForPrice(); }));
  // A quote in shares: 6,816,600 traded today, the last trade 300; no settlement, the day's average 3552.
  const auto pushQuote = [&](int second, float total, float current) {
    auto* push = new CMmiPushPrice();
    CRealtimePrice* p = hubtest::MakePrice(2001, L"RB01", 3555.0f, (int)kNow.GetTime() + second);
    p->m_iStatus = 1;
    p->m_fPriceOpen = 3550;
    p->m_fPriceHigh = 3560;
    p->m_fPriceLow = 3540;
    p->m_fPriceAvg = 3552;
    p->m_fVolumeTotal = total;
    p->m_fVolumeCur = current;
    push->m_aRealtimePrices.Add(p);
    m_Manager.Queue(push);
    m_pHub->PumpDataResponses();
  };
  pushQuote(5, 6816600, 300);
  ASSERT_TRUE(Until([&] { return KLineCount() == 1; }));
  // The history in shares: minute bars of 100 shares, day bars of 68,166,300.
  Answer(m_pCenter->GetOutstandingSerial(), L"RB01", EKTBMinute, CenterBars(kNow, 120, 60));
  ASSERT_TRUE(Until([&] { return KLineCount() == 2; }));
  CKLineArray days = CenterBars(CGmtTime(2026, 3, 2, 0, 0, 0), 3, 86400);
  for (CKLine& day : days) day.m_fVolume = 68166300;
  Answer(m_pCenter->GetOutstandingSerial(), L"RB01", EKTBDay, days);
  ASSERT_TRUE(Until([&] { return m_pCenter->IsInitialLoaded() && m_pCenter->GetWriter().GetPendingCount() == 0; }));

  // Live: a quote adds 600 shares to the 10:00 bar, then one trade of 300 shares.
  pushQuote(30, 6817200, 600);
  PushTick(L"RB01", OneTick(kNow + CGmtTimeSpan(0, 0, 0, 31), 3555, 300, 0, 2));
  EXPECT_TRUE(platform::FireWindowTimer(m_pCenter->GetWindow(), CRecordDataCenter::kTimedRecordTimerId));
  ASSERT_TRUE(Until([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));

  EXPECT_EQ(AdminQuery(m_Db, "SELECT string_agg(DISTINCT volume::text, ',') FROM \"KLine1\" WHERE \"time\" < '2026-03-02 10:00'"),
            "1");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT volume || '|' || priceavg FROM \"KLine1\" WHERE \"time\" = '2026-03-02 10:00'"),
            "7|3552");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT string_agg(volume::text, ',' ORDER BY \"time\") FROM \"KLine1000\""),
            "681663,681663,68172");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT priceavg FROM \"KLine1000\" WHERE \"time\" = '2026-03-02 00:00'"), "3552");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT volume || '|' || volumecur FROM \"Report\""), "68172|6");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT volumecur || '|' || property FROM \"Ticks\""), "3|外盘");
}

// ---- the database going, coming back, or refusing ----

namespace {

// Two instruments, their 1-minute bars rewritten and their day bars kept.
const char* const kFaultMerchs = "<M code=\"RB01\" id=\"2001\"/><M code=\"CU01\" id=\"2001\"/>";
const char* const kFaultCircles = "<C value=\"1\" reqtime=\"-1\"/><C value=\"1000\" reqtime=\"0\"/>";
const CString kFaultCodes[] = {L"RB01", L"CU01"};

}  // namespace

// Where the connection goes: the recorder's session ended by the server, or the server stopped and started
// again on its folder and port; and which job meets it first.
struct T_CenterFault
{
  enum E_Kind
  {
    EKEndedSession,  // pg_terminate_backend of the recorder's session
    EKRestart,       // the server stopped, then started again
    EKLostAnswer,    // the server commits the next written statement, but its answer is lost with the link
  };
  const char* name;
  E_Kind kind;
  int beforeAnswer;  // the K-line answer (1-4: RB01 minute, RB01 day, CU01 minute, CU01 day) after the fault
  bool ticksFirst;   // a round of ticks and quotes is queued before that answer
};

const T_CenterFault kCenterFaults[] = {
    {"EndedSessionBeforeAnUpsertAnswer", T_CenterFault::EKEndedSession, 2, false},
    {"EndedSessionBeforeABulkAnswer", T_CenterFault::EKEndedSession, 3, false},
    {"EndedSessionBeforeTicks", T_CenterFault::EKEndedSession, 2, true},
    {"RestartBeforeABulkAnswer", T_CenterFault::EKRestart, 3, false},
    {"RestartBeforeTicks", T_CenterFault::EKRestart, 2, true},
    {"LostAnswerOfABulkChunk", T_CenterFault::EKLostAnswer, 3, false},
    {"LostAnswerOfAnUpsert", T_CenterFault::EKLostAnswer, 2, false},
};

void PrintTo(const T_CenterFault& c, std::ostream* out) { *out << c.name; }

// The loading of the fault cases, fed through the hub.
class RecordCenterLoadTest : public RecordDataCenterTest
{
protected:
  // A round of quotes and three trades of each instrument, second seconds after kNow.
  void Round(int second)
  {
    for (const CString& code : kFaultCodes) {
      PushTicks(code, second, 3);
      PushPrice(code, 3500.0f + (float)second, second);
    }
  }
  // Starts the recorder and sends the first quotes, which let the K-line requests go.
  void StartLoading()
  {
    WriteConfig(kFaultMerchs, kFaultCircles, XmlPassword());
    MakeCenter();
    ASSERT_TRUE(m_pCenter->Start());
    ASSERT_TRUE(Until([&] { return m_pCenter->IsWaitingForPrice(); }));
    Round(0);
    ASSERT_TRUE(Until([&] { return KLineCount() == 1; }));
  }
  // Answers the requests from the count sent on (minute and day bars of each instrument in turn) until the
  // initial load is written.
  void AnswerTheRest()
  {
    for (size_t n = KLineCount(); n <= 4; ++n) {
      ASSERT_TRUE(UntilAdvancing([&] { return KLineCount() == n; })) << n;
      AnswerOutstanding(m_Manager.KLineRequests().back()->m_eKLineTypeBase == EKTBDay ? 3 : 120);
    }
    ASSERT_TRUE(UntilAdvancing(
        [&] { return m_pCenter->IsInitialLoaded() && m_pCenter->GetWriter().GetPendingCount() == 0; }));
  }
  // Every bar, tick and latest quote of the rounds is in the tables, none twice.
  void ExpectEveryRowOnce(int lastSecond, int tickRounds)
  {
    for (const CString& code : kFaultCodes) {
      const std::string c = platform::WideToUtf8(code.GetString());
      SCOPED_TRACE(c);
      EXPECT_EQ(AdminQuery(m_Db, "SELECT count(*) FROM \"KLine1\" WHERE code = '" + c +
                                     "' AND \"time\" <= '2026-03-02 10:00:00'"),
                "120");
      EXPECT_EQ(Rows("KLine1000", c), 3);
      EXPECT_EQ(Rows("Ticks", c), 3 * tickRounds);
      EXPECT_EQ(Rows("Report", c), 1);
      EXPECT_EQ(std::stod(AdminQuery(m_Db, "SELECT priceclose FROM \"Report\" WHERE code = '" + c + "'")),
                3500.0 + lastSecond);
    }
    EXPECT_EQ(Doubles("KLine1", "code, name, \"time\""), "0");
    EXPECT_EQ(Doubles("KLine1000", "code, name, \"time\""), "0");
    EXPECT_EQ(Doubles("Ticks", "code, \"time\""), "0");
  }
};

// The day's ticks come again when a link is made anew: from the other quote server in the same run, and from
// every server after the terminal restarts. The recording started again over the same day writes each trade
// once, and the trades it did not see before are written.
TEST_F(RecordCenterLoadTest, TheDaysTicksSentAgainAreWrittenOnceAlsoAfterARestart)
{
  ASSERT_NO_FATAL_FAILURE(StartLoading());
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest());
  Round(10);
  ASSERT_TRUE(UntilAdvancing([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));
  const auto replay = [&](int upTo) {
    for (const CString& code : kFaultCodes)
      for (int second = 0; second <= upTo; second += 10) PushTicks(code, second, 3);
  };
  // Another server of the same run sends the day from the open.
  replay(10);
  ASSERT_TRUE(UntilAdvancing([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));
  for (const CString& code : kFaultCodes) EXPECT_EQ(Rows("Ticks", platform::WideToUtf8(code.GetString())), 6);

  // The terminal restarts: a new recorder over the same tables, sent the day again, with the trades since.
  m_pCenter->Stop();
  m_pCenter.reset();
  m_Manager.requests.clear();
  ASSERT_NO_FATAL_FAILURE(StartLoading());
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest());
  replay(20);
  ASSERT_TRUE(UntilAdvancing([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));
  for (const CString& code : kFaultCodes) EXPECT_EQ(Rows("Ticks", platform::WideToUtf8(code.GetString())), 9);
  EXPECT_EQ(Doubles("Ticks", "code, \"time\""), "0");
  EXPECT_NE(LogText().find("分笔数据已在表中"), std::string::npos);
}

class RecordCenterFaultTest : public RecordCenterLoadTest, public ::testing::WithParamInterface<T_CenterFault>
{
};

// While K-line answers, quotes and ticks keep coming, the connection goes and comes back.
TEST_P(RecordCenterFaultTest, NoRowIsLostOrWrittenTwice)
{
  const T_CenterFault& c = GetParam();
  const bool restart = c.kind == T_CenterFault::EKRestart;
  std::unique_ptr<CPgCutProxy> proxy;
  if (c.kind == T_CenterFault::EKLostAnswer) {
    proxy = std::make_unique<CPgCutProxy>(Cluster().Port());
    ASSERT_NE(proxy->Port(), 0);
    m_usDbPort = proxy->Port();
  }
  ASSERT_NO_FATAL_FAILURE(StartLoading());
  for (size_t n = 1; n <= 4; ++n) {
    ASSERT_TRUE(UntilAdvancing([&] { return KLineCount() == n; })) << n;
    const bool fault = (int)n == c.beforeAnswer;
    if (fault) {
      ASSERT_TRUE(Until([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));
      if (proxy)
        proxy->Arm();
      else if (restart)
        ASSERT_TRUE(Cluster().StopServer());
      else
        EXPECT_EQ(AdminQuery(m_Db, "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = '" +
                                       m_Db.m_Role + "'"),
                  "1");
      if (c.ticksFirst) Round(10);
    }
    AnswerOutstanding(m_Manager.KLineRequests().back()->m_eKLineTypeBase == EKTBDay ? 3 : 120);
    if (!fault) continue;
    if (!c.ticksFirst) Round(10);
    if (restart) {
      // The writer finds the server gone and keeps trying while it is down; the loading waits.
      ASSERT_TRUE(UntilAdvancing(
          [&] { return m_pCenter->GetWriter().GetReconnectCount() >= 1 && !m_pCenter->GetWriter().IsConnected(); }));
      Round(20);
      EXPECT_EQ(KLineCount(), n);
      std::string output;
      ASSERT_TRUE(Cluster().StartServer(output)) << output;
    } else {
      Round(20);
    }
  }
  ASSERT_TRUE(UntilAdvancing(
      [&] { return m_pCenter->IsInitialLoaded() && m_pCenter->GetWriter().GetPendingCount() == 0; }));
  Round(30);
  ASSERT_TRUE(UntilAdvancing([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));

  EXPECT_GE(m_pCenter->GetWriter().GetReconnectCount(), 1);
  if (proxy) {
    EXPECT_EQ(proxy->CutCount(), 1);
  }
  ExpectEveryRowOnce(30, 4);
  EXPECT_TRUE(m_aBoxes.empty());
  // The user is told once that recording stopped and once that it goes on, without a box.
  EXPECT_EQ(m_aNotices, (std::vector<CString>{CString(L"-") + CRecordDataCenter::kPausedText,
                                              CString(L"+") + CRecordDataCenter::kResumedText}));
  const std::string log = LogText();
  EXPECT_NE(log.find("数据库连接断开, 重新连接"), std::string::npos) << log;
  EXPECT_NE(log.find("数据库重新连接成功"), std::string::npos) << log;
  EXPECT_NE(log.find("数据记录暂停"), std::string::npos) << log;
  EXPECT_NE(log.find("数据记录恢复"), std::string::npos) << log;
  EXPECT_NE(log.find("初始K 线数据已全部写入数据库"), std::string::npos) << log;
  EXPECT_EQ(log.find(m_Db.m_Password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, RecordCenterFaultTest, ::testing::ValuesIn(kCenterFaults),
                         [](const ::testing::TestParamInfo<T_CenterFault>& info) {
                           return std::string(info.param.name);
                         });

// A full disk, shown by a trigger that raises disk_full on the 1-minute table until the test drops it.
TEST_F(RecordCenterLoadTest, AServerWithoutRoomHoldsTheLoadingWithOneBoxUntilItTakesRowsAgain)
{
  Admin(m_Db, "CREATE FUNCTION no_room() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
              "RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; END $$; "
              "CREATE TRIGGER kline1_full BEFORE INSERT ON \"KLine1\" FOR EACH ROW EXECUTE FUNCTION no_room()");
  ASSERT_NO_FATAL_FAILURE(StartLoading());
  ASSERT_TRUE(Until([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));
  AnswerOutstanding(120);
  ASSERT_TRUE(Until([&] { return !m_aBoxes.empty(); }));
  for (int second = 10; second <= 30; second += 10) {
    Round(second);
    g_TickNow += CRecordWriter::kNoRoomRetryMs;
    hubtest::ProcessUntil([] { return false; }, 50);
  }
  // Nothing after the held answer is written, and nothing is taken for written: the loading waits.
  EXPECT_EQ(Rows("KLine1", "RB01"), 0);
  EXPECT_EQ(Rows("Ticks", "RB01"), 3);
  EXPECT_EQ(KLineCount(), 1u);
  EXPECT_FALSE(m_pCenter->IsInitialLoaded());
  EXPECT_EQ(LogText().find("初始K 线数据"), std::string::npos);
  ASSERT_EQ(m_aBoxes.size(), 1u);
  EXPECT_EQ(m_aBoxes[0].Find(L"数据库空间不足，记录暂停："), 0) << platform::WideToUtf8(m_aBoxes[0].GetString());
  EXPECT_NE(m_aBoxes[0].Find(L"No space left on device"), -1);

  Admin(m_Db, "DROP TRIGGER kline1_full ON \"KLine1\"");
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest());
  ExpectEveryRowOnce(30, 4);
  EXPECT_EQ(m_aBoxes.size(), 1u);
}

struct T_RefusalCase
{
  const char* name;
  const char* fault;       // run as the administrator, the recorder's role appended
  const char* table;       // the table that gets nothing
  const char* other;       // and one whose rows are all there
  const char* serverText;  // what the server says
};

const T_RefusalCase kRefusalCases[] = {
    {"RevokedInsert", "REVOKE INSERT ON \"KLine1\" FROM ", "KLine1", "KLine1000", "permission denied"},
    {"DroppedTable", "DROP TABLE \"KLine1000\" -- ", nullptr, "KLine1", "does not exist"},
};

void PrintTo(const T_RefusalCase& c, std::ostream* out) { *out << c.name; }

class RecordCenterRefusalTest : public RecordCenterLoadTest, public ::testing::WithParamInterface<T_RefusalCase>
{
};

// Statements the server refuses for good (a right taken away, a table dropped behind the recorder's back):
// the rest goes on, the refusal is told in the log with the server's text and in the box, and the end of the
// loading does not claim everything was written.
TEST_P(RecordCenterRefusalTest, RefusedStatementsAreToldAndTheLoadingIsNotTakenForComplete)
{
  const T_RefusalCase& c = GetParam();
  Admin(m_Db, c.fault + m_Db.m_Role);
  ASSERT_NO_FATAL_FAILURE(StartLoading());
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest());
  Round(10);
  ASSERT_TRUE(UntilAdvancing([&] { return m_pCenter->GetWriter().GetPendingCount() == 0; }));
  for (const CString& code : kFaultCodes) {
    const std::string code8 = platform::WideToUtf8(code.GetString());
    if (c.table) {
      EXPECT_EQ(Rows(c.table, code8), 0);
    }
    EXPECT_GE(Rows(c.other, code8), 3);
    EXPECT_EQ(Rows("Ticks", code8), 6);
    EXPECT_EQ(Rows("Report", code8), 1);
  }
  ASSERT_FALSE(m_aBoxes.empty());
  for (const CString& box : m_aBoxes) {
    const std::string text = platform::WideToUtf8(box.GetString());
    EXPECT_NE(text.find(c.serverText), std::string::npos) << text;
    EXPECT_EQ(text.find(m_Db.m_Password), std::string::npos);
  }
  const std::string log = LogText();
  EXPECT_NE(log.find(c.serverText), std::string::npos) << log;
  EXPECT_EQ(log.find("初始K 线数据已全部写入数据库"), std::string::npos) << log;
  EXPECT_NE(log.find("初始K 线数据写入结束, 2 个应答未能全部写入数据库"), std::string::npos) << log;
  EXPECT_TRUE(m_pCenter->IsInitialLoaded());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RecordCenterRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<T_RefusalCase>& info) {
                           return std::string(info.param.name);
                         });
