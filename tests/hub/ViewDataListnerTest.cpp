// The hub's listener dispatch: which operation for which answer, the attend-type tests, unknown
// merchandise, the walk over a list that changes, and the screening link's match by request serial.

#include "hub/ViewDataListner.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "model/MmiCommPlugIn.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// Records each operation as "name code serial" (serial where the operation carries one).
class RecordingListner : public CViewDataListner
{
public:
  explicit RecordingListner(int attendType) { m_iAttendType = attendType; }

  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int) override
  {
    Log(L"price", price->m_StrCode, serial);
    if (onPrice) onPrice();
  }
  void OnRealtimePriceAnswer(int serial, int, const CArray<CMerch*, CMerch*>& merchs) override
  {
    CString codes;
    for (int i = 0; i < merchs.GetSize(); ++i) codes += (i ? L"," : L"") + merchs[i]->m_StrCode;
    Log(L"price-answer", codes, serial);
  }
  void OnMerchKLineAnswer(int serial, int, const CMmiRespMerchKLine* a) override
  {
    Log(L"kline", a->m_MerchKLineNode.m_StrCode, serial);
  }
  void OnMerchTimeSalesAnswer(int, const CMmiRespMerchTimeSales* a) override
  {
    Log(L"timesales", a->m_MerchTimeSales.m_StrCode, -1);
  }
  void OnRealtimeTickPush(const CMmiPushTick* a, int) override { Log(L"tick", a->m_StrCode, -1); }
  void OnPublicFileAnswer(int serial, int, CMerch* merch, int kind) override
  {
    Log(kind ? L"finance" : L"weight", merch->m_StrCode, serial);
  }
  void OnPluginMerchUpdate(int serial, int, CMerch* merch) override { Log(L"indicator", merch->m_StrCode, serial); }

  void Log(const wchar_t* what, const CString& code, int serial)
  {
    log.push_back(CString::Formatted(L"%s %s %d", what, code.GetString(), serial));
  }

  std::vector<CString> log;
  std::function<void()> onPrice;
};

class ViewDataListnerTest : public HubFixture
{
protected:
  // One answer of every kind that reaches listeners, for the merchandise of the code in market 0; the
  // serials run from 100 in this order.
  void DeliverOneOfEach(const CString& code)
  {
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    auto* price = new CMmiRespRealtimePrice();
    price->m_aRealtimePrices.Add(MakePrice(0, code, 10.5f, 1000));
    manager.Queue(price, 3, 100);

    auto* kline = new CMmiRespMerchKLine();
    kline->m_MerchKLineNode.m_iMarketId = 0;
    kline->m_MerchKLineNode.m_StrCode = code;
    kline->m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
    manager.Queue(kline, 3, 101);

    auto* sales = new CMmiRespMerchTimeSales();
    sales->m_MerchTimeSales.m_iMarketId = 0;
    sales->m_MerchTimeSales.m_StrCode = code;
    manager.Queue(sales, 3, 102);

    auto* tick = new CMmiPushTick();
    tick->m_iMarketId = 0;
    tick->m_StrCode = code;
    CTick t;
    t.m_TimeCurrent = CMsTime(CGmtTime(5000));
    t.m_fPrice = 10.5f;
    tick->m_aTicks.Add(t);
    manager.Queue(tick, 3, 103);

    auto* file = new CMmiRespPublicFile();
    file->m_iMarketId = 0;
    file->m_StrCode = code;
    file->m_eFileType = EPFTWeight;
    manager.Queue(file, 3, 104);

    auto* bss = new CMmiRespMerchBss();
    bss->m_iBssKind = 1;
    bss->m_uiBssFlags = 1;
    T_RespBssDataNode node;
    node.m_iMarketId = 0;
    node.m_StrCode = code;
    node.m_aValues.Add(9.75f);
    bss->m_aBssData.Add(node);
    manager.Queue(bss, 3, 105);
    Pump();
  }
  void Pump()
  {
    const int before = hub->GetAnswersPumped();
    const int queued = manager.GetRespCount();
    if (manager.notify) manager.notify->OnDataResponse();
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() == before + queued; }));
  }
};

TEST_F(ViewDataListnerTest, EachAttendTypeGetsItsOperationsAndTheRestGoToEveryone)
{
  struct Case
  {
    int attendType;
    std::vector<CString> expected;
  };
  const std::vector<CString> always = {L"weight 600000 104", L"indicator 600000 105"};
  auto with = [&](std::vector<CString> own) {
    own.insert(own.end(), always.begin(), always.end());
    return own;
  };
  const std::vector<Case> cases = {
      {CViewDataListner::kAttendAll,
       with({L"price 600000 100", L"price-answer 600000 100", L"kline 600000 101", L"timesales 600000 -1",
             L"tick 600000 -1"})},
      {ECTReqRealtimePrice, with({L"price 600000 100", L"price-answer 600000 100"})},
      {ECTReqMerchKLine, with({L"kline 600000 101"})},
      {ECTReqMerchTimeSales, with({L"timesales 600000 -1"})},
      {ECTReqRealtimeTick, with({L"tick 600000 -1"})},
      {ECTReqMarketInfo, always},
  };
  std::vector<std::unique_ptr<RecordingListner>> listeners;
  for (const Case& c : cases) {
    listeners.push_back(std::make_unique<RecordingListner>(c.attendType));
    hub->AddViewDataListner(listeners.back().get());
  }
  DeliverOneOfEach(L"600000");
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].attendType);
    EXPECT_EQ(cases[i].expected, listeners[i]->log);
  }
  for (auto& l : listeners) hub->RemoveViewDataListner(l.get());
}

TEST_F(ViewDataListnerTest, AnswersForUnknownMerchandiseReachNoOneButTheEmptyPriceAnswer)
{
  RecordingListner all(CViewDataListner::kAttendAll);
  hub->AddViewDataListner(&all);
  DeliverOneOfEach(L"999999");
  // The answer call comes once per price answer, with the known merchandise only: none here.
  EXPECT_EQ(std::vector<CString>{L"price-answer  100"}, all.log);
  hub->RemoveViewDataListner(&all);
}

TEST_F(ViewDataListnerTest, ThreeKnownPricesGiveThreeCallsThenOneAnswerCall)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  RecordingListner prices(ECTReqRealtimePrice);
  hub->AddViewDataListner(&prices);
  auto* answer = new CMmiRespRealtimePrice();
  for (const wchar_t* code : {L"600001", L"999999", L"600000", L"000001"})
    answer->m_aRealtimePrices.Add(MakePrice(0, code, 10, 1000));
  manager.Queue(answer, 3, 7);
  Pump();
  EXPECT_EQ((std::vector<CString>{L"price 600001 7", L"price 600000 7", L"price 000001 7",
                                  L"price-answer 600001,600000,000001 7"}),
            prices.log);
  hub->RemoveViewDataListner(&prices);
}

TEST_F(ViewDataListnerTest, TheWalkReadsTheListsLengthAtEveryStep)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  RecordingListner first(ECTReqRealtimePrice), added(ECTReqRealtimePrice);
  // The first listener registers another during its call: the same walk reaches it.
  first.onPrice = [&] { hub->AddViewDataListner(&added); };
  hub->AddViewDataListner(&first);
  auto* answer = new CMmiRespRealtimePrice();
  answer->m_aRealtimePrices.Add(MakePrice(0, L"600000", 10, 1000));
  manager.Queue(answer, 3, 9);
  Pump();
  EXPECT_EQ((std::vector<CString>{L"price 600000 9", L"price-answer 600000 9"}), added.log);
  hub->RemoveViewDataListner(&first);
  hub->RemoveViewDataListner(&added);
}

// The index-screening core as the hub sees it: its requests by serial.
class SerialCore : public CIndexScreeningCore
{
public:
  std::set<long> serials;
  std::vector<std::pair<CString, bool>> received;
  bool IsMyRequest(long serial) override { return serials.count(serial) != 0; }
  void OnAnswerReceived(int, const CString& code, bool last) override { received.emplace_back(code, last); }
};

TEST_F(ViewDataListnerTest, TheScreeningLinkTakesTheAnswersOfItsCoresSerials)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  SerialCore core;
  core.serials = {41, 42};
  hub->SetScreeningCore(&core);
  hub->SetExpectedScreeningAnswers(2);
  struct Answer
  {
    const wchar_t* code;
    long commId;
    long serial;
  };
  // The connection id says nothing: the second answer comes on the connection numbered like a serial.
  for (const Answer& a : {Answer{L"600000", 3, 41}, Answer{L"600001", 41, 7}, Answer{L"000001", 3, 42}}) {
    auto* kline = new CMmiRespMerchKLine();
    kline->m_MerchKLineNode.m_iMarketId = 0;
    kline->m_MerchKLineNode.m_StrCode = a.code;
    kline->m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(86400 * 100);
    bar.m_fPriceClose = 10;
    kline->m_MerchKLineNode.m_aKLines.Add(bar);
    manager.Queue(kline, a.commId, a.serial);
  }
  Pump();
  EXPECT_EQ((std::vector<std::pair<CString, bool>>{{L"600000", false}, {L"000001", true}}), core.received);
  CArray<T_IndexChsStkRespData, const T_IndexChsStkRespData&> taken;
  ASSERT_EQ(1, hub->TakeScreeningAnswers(taken));
  ASSERT_EQ(2, taken.GetSize());
  EXPECT_EQ(41, taken[0].m_lSerial);
  EXPECT_EQ(L"600000", taken[0].m_StrCode);
  EXPECT_EQ(1, taken[0].m_aKLines.GetSize());
  EXPECT_EQ(42, taken[1].m_lSerial);
  hub->SetScreeningCore(nullptr);
  EXPECT_EQ(0, hub->TakeScreeningAnswers(taken));
}

}  // namespace
