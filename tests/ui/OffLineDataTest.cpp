// The after-hours download driver against a recording market-data manager and the real offline store: the
// hub is made as the program makes it, answers travel through its answer pump, the driver's start timer is
// fired by hand and the writer thread is waited on through the events it posts.

#include "ui/OffLineData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// Records the driver's notices as lines: "sent 16", "merch 600000 22", "done 22", "error <text>".
class COffLineRecorder : public COffLineDataNotify
{
public:
  // The number is the phase's type: the tests below see 16 for prices and 22 for K-lines.
  void OnRequestsSent(int iType) override { lines.push_back("sent " + std::to_string(iType)); }
  void OnMerchDone(CMerch* pMerch, int iType) override
  {
    lines.push_back("merch " + platform::WideToUtf8(pMerch->m_StrCode.GetString()) + " " + std::to_string(iType));
  }
  void OnDownLoadDone(int iType) override { lines.push_back("done " + std::to_string(iType)); }
  void OnDownLoadError(CString& StrError) override { lines.push_back("error " + platform::WideToUtf8(StrError.GetString())); }
  // Counts the lines that begin with the prefix, as rfind from position 0 can only match at the
  // start. "merch " thus counts all merchandise of any type.
  int Count(const std::string& prefix) const
  {
    int n = 0;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // Matches the whole line, unlike Count.
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // Kept in the order of the calls, so back() is the latest notice; tests with several cases clear
  // it between them.
  std::vector<std::string> lines;
};

// Zero-padded to six digits: 0 gives 600000 and 50 gives 600050.
CString OffLineCode(int i) { return CString::Formatted(L"6%05d", i); }

// Every test gets its own hub, store and driver, wired to a manager that records the requests.
// Tests play the server: they take the new requests, answer them by serial and read the recorder.
class OffLineDataTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    ASSERT_EQ(1u, store.Construct());
    ASSERT_TRUE(owner.Make());
    manager.nextSerial = 1;
    // The hub is given the owner's window handle, so the window has to be made first.
    hub = std::make_unique<CViewData>(&manager, &store, nullptr, owner.m_hWnd);
    // The link back from the window to the hub, which TearDown cuts before the hub goes.
    owner.hub = hub.get();
    // Set by hand, since no login takes place in these tests.
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    std::vector<CString> stocks;
    // Sixty stocks, more than the largest list a test asks for (51), so Merch finds every one of
    // them.
    for (int i = 0; i < 60; ++i) stocks.push_back(OffLineCode(i));
    // Three markets of different kinds; the kinds set below decide who gets a finance file.
    BuildModel(hub->m_MerchManager, {{0, stocks}, {2002, {L"00001"}}, {3, {L"IF01", L"IF02"}}});
    CMarket* market = nullptr;
    hub->m_MerchManager.FindMarket(0, market);
    market->m_iMarketKind = 1;  // stocks
    hub->m_MerchManager.FindMarket(2002, market);
    market->m_iMarketKind = 3;  // Hong Kong stocks
    hub->m_MerchManager.FindMarket(3, market);
    market->m_iMarketKind = 0;  // futures
    // Made after the model is filled, with a plain pointer to the hub, which must therefore
    // outlive it.
    driver = std::make_unique<COffLineData>(hub.get());
    driver->SetNotify(&recorder);
  }
  void TearDown() override
  {
    // The order matters: the driver goes while its hub still exists, what is already posted is
    // then drained with the hub in place, the window loses its pointer, and only then are the hub
    // and the window destroyed.
    driver.reset();
    Drain();
    owner.hub = nullptr;
    hub.reset();
    owner.DestroyWindow();
  }

  // Returns null when the model has no such merchandise. The hub's lookup takes the code first and
  // the market second.
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  std::vector<CMerch*> Stocks(int count)
  {
    std::vector<CMerch*> out;
    for (int i = 0; i < count; ++i) out.push_back(Merch(0, OffLineCode(i)));
    return out;
  }
  // Starts a phase and makes its first requests leave at once: StartDownLoad leaves the sending to
  // a start timer, which is fired here by hand. A failed assertion returns only from this helper,
  // not from the calling test.
  void Start(int type, const std::vector<CMerch*>& merchs, int period = 1)
  {
    T_OffLineReqParam param;
    param.m_iDataType = type;
    param.m_aMerchs = merchs;
    param.m_TimeBegin = CGmtTime(2026, 11, 1, 0, 0, 0);
    param.m_TimeEnd = CGmtTime(2026, 12, 18, 0, 0, 0);
    param.m_iPeriod = period;
    driver->StartDownLoad(param);
    ASSERT_TRUE(platform::FireWindowTimer(driver->GetTimerWnd(), COffLineData::KStartTimer));
  }
  // The requests of one type sent since the last call of this function for that type.
  std::vector<SentRequest> NewOfType(int type)
  {
    // After a first call that saw 3 requests, the next call returns those from the fourth on. A
    // type asked for the first time starts at 0, the value the map gives a new entry.
    std::vector<SentRequest> all = manager.OfType(type);
    // A reference into the map, so the assignment below stores the new mark.
    size_t& seen = m_Seen[type];
    std::vector<SentRequest> fresh(all.begin() + (std::ptrdiff_t)seen, all.end());
    seen = all.size();
    return fresh;
  }
  // Finds the request by the identity of its object, not its content, since two requests may ask
  // for the same thing. It gives -1 for a request the manager does not hold.
  long SerialOf(const SentRequest& request) const
  {
    for (size_t i = 0; i < manager.requests.size(); ++i)
      if (manager.requests[i].req == request.req) return manager.nodes[NodeIndex(i)]->m_lSerial;
    return -1;
  }
  // The node of the i-th request (every request of these tests is taken, so nodes follow requests).
  size_t NodeIndex(size_t requestIndex) const { return requestIndex; }

  // Delivers a price answer for the given keys under the given serial and returns once the hub has
  // pumped it. The keys and the serial are independent, so a test can send an answer that does not
  // belong to the batch.
  void AnswerPrices(long serial, const std::vector<CMerchKey>& keys)
  {
    auto* answer = new CMmiRespRealtimePrice();
    for (const CMerchKey& k : keys) answer->m_aRealtimePrices.Add(MakePrice(k.m_iMarketId, k.m_StrCode, 10.f, 1000));
    // Read before the delivery, so the wait cannot miss an answer that is pumped at once.
    const long before = hub->GetAnswersPumped();
    manager.Deliver(answer, 1, serial);
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > before; }));
  }
  // Answers one K-line request, repeating its market, code and type. The bars are dated from 1
  // December 2026 on, within the range Start asks for, with prices 10, 11, 12; the store check
  // later looks for that 12.
  void AnswerKLines(long serial, const SentRequest& request, int bars = 3)
  {
    const auto* req = static_cast<const CMmiReqMerchKLine*>(request.req.get());
    auto* answer = new CMmiRespMerchKLine();
    answer->m_MerchKLineNode.m_iMarketId = req->m_iMarketId;
    answer->m_MerchKLineNode.m_StrCode = req->m_StrCode;
    answer->m_MerchKLineNode.m_eKLineTypeBase = req->m_eKLineTypeBase;
    for (int i = 0; i < bars; ++i) {
      CKLine bar;
      bar.m_TimeCurrent = CGmtTime(2026, 12, 1 + i, 0, 0, 0);
      bar.m_fPriceOpen = bar.m_fPriceHigh = bar.m_fPriceLow = bar.m_fPriceClose = 10.f + (float)i;
      answer->m_MerchKLineNode.m_aKLines.Add(bar);
    }
    const long before = hub->GetAnswersPumped();
    manager.Deliver(answer, 1, serial);
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > before; }));
  }
  // Lets the writer's posts arrive until the condition holds.
  bool WaitFor(const std::function<bool()>& condition) { return ProcessUntil(condition); }

  // Declared first, so that it is set up before the store and removed after it.
  TempWorkDir dir;
  COfflineDataManager store;
  OwnerWnd owner;
  FakeDataManager manager;
  std::unique_ptr<CViewData> hub;
  COffLineRecorder recorder;
  std::unique_ptr<COffLineData> driver;
  // For each request type, how many requests NewOfType has already handed out.
  std::map<int, size_t> m_Seen;
};

TEST_F(OffLineDataTest, PricesGoOutFiftyToARequestOneBatchAtATime)
{
  struct Case
  {
    int merchs;
    std::vector<size_t> batches;
  };
  // 51 is the first size that needs a second request: 50 keys, then 1.
  const Case cases[] = {{1, {1}}, {50, {50}}, {51, {50, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.merchs);
    recorder.lines.clear();
    Start(COffLineData::KTypePrice, Stocks(c.merchs));
    // Also the index of the next batch's first stock: after 50 answers the second batch must begin
    // with 600050.
    size_t answered = 0;
    for (size_t b = 0; b < c.batches.size(); ++b) {
      const std::vector<SentRequest> sent = NewOfType(ECTReqRealtimePrice);
      ASSERT_EQ(sent.size(), 1u) << "one price request per batch, the next only after the answer";
      EXPECT_EQ(sent[0].keys.size(), c.batches[b]);
      EXPECT_EQ(sent[0].mode, 0);  // routed by data service
      EXPECT_EQ(sent[0].commId, -1);
      EXPECT_EQ(sent[0].keys.front().m_StrCode, OffLineCode((int)answered));
      const bool last = b + 1 == c.batches.size();
      // "sent" is told when the last batch leaves, which is before its answer; "done" must wait
      // for that answer.
      EXPECT_EQ(recorder.Has("sent 16"), last);
      EXPECT_FALSE(recorder.Has("done 16"));
      AnswerPrices(SerialOf(sent[0]), sent[0].keys);
      answered += sent[0].keys.size();
      // Prices are reported during the answer itself, so no further waiting is needed here.
      EXPECT_EQ(recorder.Count("merch "), (int)answered);
    }
    EXPECT_TRUE(recorder.Has("done 16"));
    EXPECT_EQ(recorder.lines.back(), "done 16");
    // Nothing may be left over, since the next case runs on the same driver and manager.
    EXPECT_TRUE(NewOfType(ECTReqRealtimePrice).empty());
    EXPECT_FALSE(driver->IsRunning());
  }
}

TEST_F(OffLineDataTest, FinanceFilesOnlyForMerchandiseOutsideFuturesLikeMarkets)
{
  Start(COffLineData::KTypePrice, {Merch(0, OffLineCode(0)), Merch(3, L"IF01"), Merch(2002, L"00001")});
  const std::vector<SentRequest> files = NewOfType(ECTReqPublicFile);
  // Three were asked for, but IF01 lies in the market of kind 0 and gets no file; its price is
  // still requested, as the last check shows.
  ASSERT_EQ(files.size(), 2u);
  const auto* first = static_cast<const CMmiReqPublicFile*>(files[0].req.get());
  const auto* second = static_cast<const CMmiReqPublicFile*>(files[1].req.get());
  EXPECT_EQ(first->m_StrCode, CString(OffLineCode(0)));
  EXPECT_EQ(second->m_StrCode, CString(L"00001"));
  EXPECT_EQ(first->m_eFileType, EPFTFinance);
  EXPECT_EQ(NewOfType(ECTReqRealtimePrice).front().keys.size(), 3u);
}

TEST_F(OffLineDataTest, APriceBatchIsCompleteOnlyAtItsOwnAnswer)
{
  Start(COffLineData::KTypePrice, Stocks(51));
  const std::vector<SentRequest> first = NewOfType(ECTReqRealtimePrice);
  ASSERT_EQ(first.size(), 1u);
  // Another requester's answer for the same merchandise, and one of the batch's prices pushed: neither
  // completes the batch.
  AnswerPrices(SerialOf(first[0]) + 100, {first[0].keys[0]});
  // A push comes without a request, hence the serial -1, although its stock is part of the running
  // batch.
  auto* push = new CMmiPushPrice();
  push->m_aRealtimePrices.Add(MakePrice(0, OffLineCode(1), 11.f, 1001));
  const long before = hub->GetAnswersPumped();
  manager.Deliver(push, 1, -1);
  ASSERT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > before; }));
  // Had either of the two ended the batch, the request for the 51st stock would be here already.
  EXPECT_TRUE(NewOfType(ECTReqRealtimePrice).empty());
  EXPECT_EQ(recorder.Count("merch "), 0);
  // The same keys under the batch's own serial now let the second batch go.
  AnswerPrices(SerialOf(first[0]), first[0].keys);
  EXPECT_EQ(NewOfType(ECTReqRealtimePrice).size(), 1u);
}

// K-lines go out three requests to a batch: in whatever order the answers come, the next batch leaves only with
// the last answer of the running one, and the last batch's going is told once.
TEST_F(OffLineDataTest, KLinesGoOutInBatchesOfThreeAndTheEndFollowsTheLastWrite)
{
  struct Case
  {
    int merchs;
    bool newestFirst;  // the server answers the newest request first
  };
  // 3 fills one batch exactly, 4 and 7 leave a last batch of one, and 2 never fills a batch. With
  // 7 the batches are 3, 3 and 1.
  const Case cases[] = {{3, false}, {4, false}, {7, false}, {7, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.merchs << (c.newestFirst ? " newest first" : " oldest first"));
    recorder.lines.clear();
    Start(COffLineData::KTypeKLine, Stocks(c.merchs));
    std::vector<SentRequest> inFlight = NewOfType(ECTReqMerchKLine);
    ASSERT_EQ(inFlight.size(), (size_t)std::min(c.merchs, 3));
    int sent = (int)inFlight.size();
    int answered = 0;
    std::vector<CString> codes;
    // Each turn answers one request and then looks at what left because of it. It ends when an
    // answer brings no further batch.
    while (!inFlight.empty()) {
      const auto* req = static_cast<const CMmiReqMerchKLine*>(inFlight[0].req.get());
      EXPECT_EQ(req->m_eReqType, ERTTimeRange);
      EXPECT_EQ(req->m_eKLineTypeBase, EKTBDay);
      EXPECT_EQ(req->m_TimeStart.GetTime(), CGmtTime(2026, 11, 1, 0, 0, 0).GetTime());
      EXPECT_EQ(req->m_TimeEnd.GetTime(), CGmtTime(2026, 12, 18, 0, 0, 0).GetTime());
      // Told once and only when the whole list is out: with 4 stocks the count is 0 during the
      // first batch and 1 during the second.
      EXPECT_EQ(recorder.Count("sent 22"), sent == c.merchs ? 1 : 0);
      EXPECT_EQ(driver->GetOutstandingCount(), (int)inFlight.size());
      const size_t pick = c.newestFirst ? inFlight.size() - 1 : 0;
      // A copy, because the erase below would leave a reference pointing at another element or
      // none.
      const SentRequest answer = inFlight[pick];
      inFlight.erase(inFlight.begin() + (std::ptrdiff_t)pick);
      AnswerKLines(SerialOf(answer), answer);
      ++answered;
      const std::vector<SentRequest> more = NewOfType(ECTReqMerchKLine);
      if (!inFlight.empty()) {
        EXPECT_TRUE(more.empty()) << "nothing leaves while the batch still waits for an answer";
      } else {
        // With 7 stocks and 6 sent, min(7 - 6, 3) = 1 request follows; with all sent, none.
        EXPECT_EQ(more.size(), (size_t)std::min(c.merchs - sent, 3)) << "the next batch with the batch's last answer";
      }
      // Collects only what came after the first batch, so entry k is stock 3 + k of the list.
      for (const SentRequest& m : more) codes.push_back(static_cast<const CMmiReqMerchKLine*>(m.req.get())->m_StrCode);
      sent += (int)more.size();
      inFlight.insert(inFlight.end(), more.begin(), more.end());
    }
    EXPECT_EQ(sent, c.merchs);
    for (size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(codes[k], OffLineCode(3 + (int)k)) << "in list order";
    // The answers are all in, but the writer thread may still be working; the end is posted after
    // its last write.
    ASSERT_TRUE(WaitFor([&] { return recorder.Has("done 22"); }));
    EXPECT_EQ(recorder.Count("merch "), answered);
    EXPECT_EQ(recorder.lines.back(), "done 22") << "the end comes after every written merchandise";
    // The store holds what was written.
    for (int i = 0; i < c.merchs; ++i) {
      CArray<CKLine, CKLine> bars;
      store.ReadOfflineKLines(0, OffLineCode(i), CAbsOfflineDataManager::EKTBDay,
                              CAbsOfflineDataManager::EOKTOfflineData, bars);
      // Later cases write the same stocks again, and there must still be 3 bars, not 6.
      ASSERT_EQ(bars.GetSize(), 3) << i;
      EXPECT_FLOAT_EQ(bars[2].m_fPriceClose, 12.f);
    }
  }
}

TEST_F(OffLineDataTest, AnAnswerOfAnEarlierBatchIsIgnored)
{
  Start(COffLineData::KTypeKLine, Stocks(4));
  const std::vector<SentRequest> first = NewOfType(ECTReqMerchKLine);
  ASSERT_EQ(first.size(), 3u);
  // The third answer ends the first batch and sends the fourth stock's request.
  for (const SentRequest& s : first) AnswerKLines(SerialOf(s), s);
  const std::vector<SentRequest> second = NewOfType(ECTReqMerchKLine);
  ASSERT_EQ(second.size(), 1u);
  // Waits for the first three writes to be reported, so that the late answer meets a driver with
  // only the second batch open.
  ASSERT_TRUE(WaitFor([&] { return recorder.Count("merch ") == 3; }));
  AnswerKLines(SerialOf(first[0]), first[0]);  // late repeat of the first batch
  AnswerKLines(SerialOf(second[0]), second[0]);
  ASSERT_TRUE(WaitFor([&] { return recorder.Has("done 22"); }));
  // Five answers were delivered; a fifth line would mean that the repeated one was written as
  // well.
  EXPECT_EQ(recorder.Count("merch "), 4);
}

TEST_F(OffLineDataTest, ARefusedRequestEndsThePhaseWithTheError)
{
  struct Case
  {
    int type;
    int refuseAt;  // the n-th request of that type is refused
  };
  // The price phase fails at its first request. The K-line phase fails at the second of a batch,
  // when one request is already out, and must forget that one too.
  const Case cases[] = {{COffLineData::KTypePrice, 1}, {COffLineData::KTypeKLine, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    recorder.lines.clear();
    int seen = 0;
    // Counts only requests of the case's type, as the counter is not touched for others. It refers
    // to variables of this loop turn, so it must not be called after the turn ends.
    manager.route = [&](const SentRequest& s) -> long {
      if (s.type == c.type && ++seen == c.refuseAt) return -1;
      return 1;
    };
    Start(c.type, Stocks(5));
    // The whole list is compared: the error comes once, with no "sent" or "done" beside it.
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"error 下载请求发送失败"});
    EXPECT_FALSE(driver->IsRunning());
    EXPECT_EQ(driver->GetOutstandingCount(), 0);
  }
  // Replaces the last lambda, whose captured variables are gone by now.
  manager.route = [](const SentRequest&) { return 1L; };
}

TEST_F(OffLineDataTest, LastStoredTimeOfTheReferenceMerchandise)
{
  EXPECT_EQ(driver->GetLastOffLineKLineTime(1).GetTime(), 0) << "no file";
  CArray<CKLine, CKLine> bars;
  CKLine bar;
  bar.m_TimeCurrent = CGmtTime(2026, 12, 17, 0, 0, 0);
  bars.Add(bar);
  // The reference is stock 00001 of market 2002; its last bar's time is the expected result.
  store.WriteOfflineKLines(2002, L"00001", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTOfflineData,
                           bars);
  EXPECT_EQ(driver->GetLastOffLineKLineTime(1).GetTime(), bar.m_TimeCurrent.GetTime());
  EXPECT_EQ(driver->GetLastOffLineKLineTime(4).GetTime(), 0) << "another period";
  // Without a hub there is no store to ask, and the answer is 0 as for a missing file.
  COffLineData withoutHub(nullptr);
  EXPECT_EQ(withoutHub.GetLastOffLineKLineTime(1).GetTime(), 0);
}

TEST_F(OffLineDataTest, NullListenerKeepsTheOldOneAndResetLeavesTheHub)
{
  // Null is ignored here, so the recorder set in SetUp still hears the phase start.
  driver->SetNotify(nullptr);
  Start(COffLineData::KTypeKLine, Stocks(1));
  EXPECT_TRUE(recorder.Has("sent 22"));
  EXPECT_TRUE(hub->HasViewDataListner(driver.get()));
  // Taken before the reset, because its serial is needed for the late answer.
  const std::vector<SentRequest> sent = NewOfType(ECTReqMerchKLine);
  driver->Reset();
  EXPECT_FALSE(hub->HasViewDataListner(driver.get()));
  EXPECT_FALSE(driver->IsRunning());
  EXPECT_EQ(driver->GetMerchsLeft(), 0);
  // An answer after the reset changes nothing, and the driver has no listener any more.
  AnswerKLines(SerialOf(sent[0]), sent[0]);
  Drain();
  EXPECT_EQ(recorder.Count("merch "), 0);
  CArray<CKLine, CKLine> bars;
  store.ReadOfflineKLines(0, OffLineCode(0), CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTOfflineData,
                          bars);
  // The late answer must not reach the store either, not only the listener.
  EXPECT_EQ(bars.GetSize(), 0);
}

TEST_F(OffLineDataTest, StoppingDropsTheWritesNotYetReported)
{
  Start(COffLineData::KTypeKLine, Stocks(2));
  const std::vector<SentRequest> sent = NewOfType(ECTReqMerchKLine);
  ASSERT_EQ(sent.size(), 2u);
  AnswerKLines(SerialOf(sent[0]), sent[0]);
  AnswerKLines(SerialOf(sent[1]), sent[1]);
  // Called while the reports of the writer may still be waiting in the message queue; draining
  // afterwards must not bring the phase's end.
  driver->StopThreads();  // the writer's posts of the stopped phase are dropped
  Drain();
  EXPECT_FALSE(recorder.Has("done 22"));
  // F10 does nothing and ends at once.
  recorder.lines.clear();
  // Start still expects the timer to exist for this type; the phase then ends without a request or
  // a notice.
  Start(COffLineData::KTypeF10, Stocks(2));
  EXPECT_TRUE(recorder.lines.empty());
  EXPECT_FALSE(driver->IsRunning());
}

}  // namespace
