/*
 * Puts a CViewData between two controllable ends, so a test can play the data source and read back
 * what the hub did. Requests leaving the hub reach FakeDataManager::RequestData, which records
 * them and lets the route choose a connection. Answers go the other way: Deliver queues one and
 * calls the hub's notify, and messages in the hub's range that arrive at OwnerWnd are handed back
 * through OnHubMessage. FakeView and FakeListener keep logs and counters that tests compare
 * afterwards. Window messages need a running event loop, so a test calls ProcessUntil or Drain
 * before it checks results. HubFixture wires these together and takes them apart in a fixed order.
 */
#pragma once
// Fakes for the data hub's tests: a market-data manager that records requests and queues answers, views
// and listeners that record their notices, an owner window that forwards the hub's messages, and a small
// merchandise model.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "tests/hub/HubTestView.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Wnd.h"

namespace hubtest {

// Handles events until the condition holds (a safety limit, not a timing assumption).
inline bool ProcessUntil(const std::function<bool()>& condition, int limitMs = 10000)
{
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the clock, so one that already holds returns true without
  // handling an event. The limit is checked only between passes, so a slow event handler can
  // overrun it.
  while (!condition())
  {
    if (timer.elapsed() > limitMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Runs a fixed three rounds and waits for nothing. Whatever another thread posts after the last
// round stays unhandled, so a test that depends on a worker thread needs ProcessUntil instead.
inline void Drain()
{
  for (int i = 0; i < 3; ++i)
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// One request handed to the manager.
struct SentRequest
{
  int type = -1;
  int mode = -1;
  // The connection the caller asked for, not the one the route chose; -1 when the caller named
  // none.
  long commId = -1;
  std::vector<CMerchKey> keys;  // own key first, for the list-carrying requests
  // Filled only for the request types that carry a single market. List requests leave it at -1,
  // since each of their keys has its own market.
  int marketId = -1;
  std::shared_ptr<CMmiCommBase> req;  // a copy of the request as it was sent
};

// Works on any request type with these three field names. A request for 600000 with two more
// entries in m_aMerchMore gives three keys, 600000 first; with an empty list the own key is still
// returned.
template <class Req>
std::vector<CMerchKey> KeysOfRequest(const Req* r)
{
  std::vector<CMerchKey> keys{CMerchKey(r->m_iMarketId, r->m_StrCode)};
  for (int i = 0; i < r->m_aMerchMore.GetSize(); ++i)
    keys.push_back(r->m_aMerchMore[i]);
  return keys;
}

class FakeDataManager : public CAbsDataManager
{
public:
  // The connection that takes a request: by default the market's service id * 10 + 1 for the list
  // requests, 1 for the others; -1 takes none.
  std::function<long(const SentRequest&)> route = [](const SentRequest& s) { return s.commId >= 0 ? s.commId : 1L; };

  // Returns 1 and adds one node when the route takes the request, or returns 0 and adds none when
  // it refuses.
  int RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int iMode, long lCommId) override
  {
    SentRequest s;
    s.type = (int)pReq->m_eCommType;
    s.mode = iMode;
    s.commId = lCommId;
    // The type tag alone decides the static_cast, so a request must carry the tag of its real
    // class. Types not listed are still recorded, with empty keys and market -1.
    switch (s.type)
    {
      case ECTReqRealtimePrice: s.keys = KeysOfRequest(static_cast<CMmiReqRealtimePrice*>(pReq)); break;
      case ECTReqRealtimeTick: s.keys = KeysOfRequest(static_cast<CMmiReqRealtimeTick*>(pReq)); break;
      case ECTRegisterPushPrice: s.keys = KeysOfRequest(static_cast<CMmiRegisterPushPrice*>(pReq)); break;
      case ECTRegisterPushTick: s.keys = KeysOfRequest(static_cast<CMmiRegisterPushTick*>(pReq)); break;
      case ECTRegisterPushLevel2: s.keys = KeysOfRequest(static_cast<CMmiRegisterPushLevel2*>(pReq)); break;
      case ECTReqMarketInfo: s.marketId = static_cast<CMmiReqMarketInfo*>(pReq)->m_iMarketId; break;
      case ECTReqMerchInfo: s.marketId = static_cast<CMmiReqMerchInfo*>(pReq)->m_iMarketId; break;
      case ECTReqMarketSnapshot: s.marketId = static_cast<CMmiReqMarketSnapshot*>(pReq)->m_iMarketId; break;
      case ECTReqGeneralNormal: s.marketId = static_cast<CMmiReqGeneralNormal*>(pReq)->m_iMarketId; break;
      case ECTReqAddPushGeneralNormal:
        s.marketId = static_cast<CMmiReqAddPushGeneralNormal*>(pReq)->m_iMarketId;
        break;
      default: break;
    }
    // Copied because the caller keeps the original, which may be a local variable, as in
    // AuthOwnerWnd. The shared pointer lets copies of the record share one request.
    s.req.reset(CopyCommBase(pReq));
    // The route sees the complete record, including keys and copy. With the default route, a
    // request for connection 11 is taken by 11 and one with -1 is taken by 1.
    const long taken = route(s);
    // Recorded before the refusal check, so tests can also see requests that no connection took.
    requests.push_back(s);
    if (taken < 0)
      return 0;
    auto node = std::make_unique<CMmiReqNode>();
    node->m_lCommId = taken;
    // Starting from 5, the first accepted request gets 5 and the next 6; a refused one uses up no
    // number.
    if (nextSerial >= 0)
      node->m_lSerial = nextSerial++;
    node->m_eReqType = pReq->m_eCommType;
    aReqNodes.Add(node.get());
    nodes.push_back(std::move(node));
    return 1;
  }
  // The requests of one type as they were sent, and the count of plug-in requests of one sub-type.
  std::vector<SentRequest> SentOfType(int type) const
  {
    std::vector<SentRequest> out;
    for (const auto& r : requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
  int SentPlugInsOf(int subType) const
  {
    int n = 0;
    for (const auto& r : requests)
      if (r.type == ECTReqPlugIn)
        if (const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(r.req.get()); p && p->m_ePlugInType == subType) ++n;
    return n;
  }
  int GetRespCount() override
  {
    std::lock_guard<std::mutex> lock(mutex);
    return (int)queue.size();
  }
  // Hands out the oldest answer and gives up ownership of it; RemoveAllResp deletes only what is
  // still queued.
  CMmiRespNode* PeekAndRemoveResp() override
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (queue.empty())
      return nullptr;
    CMmiRespNode* node = queue.front();
    queue.pop_front();
    return node;
  }
  void SetDataManagerNotify(CDataManagerNotify* pNotify) override { notify = pNotify; }
  void RemoveDataManagerNotify(CDataManagerNotify* pNotify) override
  {
    // Clears only the current registration, so an earlier object removing itself late does not
    // disconnect its successor.
    if (notify == pNotify)
      notify = nullptr;
  }
  void OnCommunicationTimeout(long commId) override { timedOut.push_back(commId); }
  std::vector<long> timedOut;
  void RemoveAllResp() override
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (CMmiRespNode* n : queue)
      delete n;
    queue.clear();
  }
  ~FakeDataManager() { RemoveAllResp(); }

  // Queues an answer (any thread) without telling the hub.
  void Queue(CMmiCommBase* answer, long commId = 1, long serial = -1)
  {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(new CMmiRespNode(answer, commId, serial));
  }
  // Queues an answer and tells the hub, as the manager does from its threads.
  void Deliver(CMmiCommBase* answer, long commId = 1, long serial = -1)
  {
    // Queue has released the mutex by the time the hub is told. The hub may therefore fetch the
    // answer from inside OnDataResponse; holding the non-recursive mutex there would deadlock.
    Queue(answer, commId, serial);
    if (notify)
      notify->OnDataResponse();
  }

  std::vector<SentRequest> OfType(int type) const
  {
    std::vector<SentRequest> out;
    for (const SentRequest& s : requests)
      if (s.type == type)
        out.push_back(s);
    return out;
  }

  std::vector<SentRequest> requests;
  // From 0 up, the serial each request node gets in turn (its default -1 leaves them at -1).
  long nextSerial = -1;
  // Owns the nodes whose raw pointers callers received. They stay valid for the manager's
  // lifetime, because growth of the vector moves the owning pointers and not the nodes.
  std::vector<std::unique_ptr<CMmiReqNode>> nodes;
  CDataManagerNotify* notify = nullptr;
  // Guards the answer queue only; the recorded requests and the notify pointer are used without
  // it.
  std::mutex mutex;
  std::deque<CMmiRespNode*> queue;
};

// A view recording its notices as text lines ("price 600000", "kline 600000" ...).
class FakeView : public CHubTestView
{
public:
  explicit FakeView(int group = -1, int supported = -1) : group(group), supported(supported) {}

  void Attend(CMerch* merch, int kinds) { m_aSmartAttendMerchs.Add(CSmartAttendMerch(merch, kinds)); }

  CMerch* GetMerch() override { return merch; }
  int GetGroupId() override { return group; }
  int GetSupportedDataKinds() override { return supported; }
  bool IsNeedPriceDetail() override { return needDetail; }
  void GetIoViewManagerViews(CArray<IHubView*, IHubView*>& out) override
  {
    // Replaces whatever the caller's array held. The view itself is not included unless a test
    // puts it in siblings.
    out.RemoveAll();
    for (IHubView* v : siblings)
      out.Add(v);
  }
  bool OnVDataAddCompareMerch(CMerch*) override { return acceptsOverlay; }
  void OnVDataClearCompareMerchs() override { Log(L"clear-compare"); }
  void OnVDataMerchChanged(int, const CString&, CMerch* m) override { Log(L"merch-changed", m); }
  void ForceRequestViewData() override { Log(L"force-request"); }
  void OnVDataMerchKLineUpdate(CMerch* m) override { Log(L"kline", m); }
  void OnVDataMerchTimeSalesUpdate(CMerch* m) override { Log(L"timesales", m); }
  void OnVDataPublicFileUpdate(CMerch* m, int kind) override { Log(kind ? L"finance" : L"weight", m); }
  void OnVDataRealtimePriceUpdate(CMerch* m) override { Log(L"price", m); }
  void OnVDataRealtimePriceDetailUpdate(CMerch* m, const CRealtimePrice* d) override
  {
    Log(d ? L"price-detail" : L"price-detail-null", m);
  }
  void OnVDataRealtimeLevel2Update(CMerch* m) override { Log(L"level2", m); }
  void OnVDataRealtimeTickUpdate(CMerch* m) override { Log(L"tick", m); }
  void OnVDataMarketInfoUpdate(int id) override { Log(CString::Formatted(L"market-info %d", id)); }
  void OnVDataSpreadTableUpdate(int id) override { Log(CString::Formatted(L"spread %d", id)); }
  void OnVDataOddLotUpdate(CMerch* m) override { Log(L"oddlot", m); }
  void OnVDataBlockOverViewUpdate(int id) override { Log(CString::Formatted(L"overview %d", id)); }
  void OnVDataPluginMerchUpdate(CMerch* m) override { Log(L"plugin", m); }

  // The line holds the code but not the market, so equal codes in two markets log the same text. A
  // null merch leaves just the notice name.
  void Log(const CString& what, CMerch* m = nullptr)
  {
    CString line = what;
    if (m)
      line += L" " + m->m_StrCode;
    log.push_back(line);
  }
  // Compares whole lines: "price" does not count "price 600000".
  int Count(const CString& line) const { return (int)std::count(log.begin(), log.end(), line); }

  std::vector<CString> log;
  std::vector<IHubView*> siblings;
  CMerch* merch = nullptr;
  int group;
  int supported;
  bool needDetail = false;
  bool acceptsOverlay = false;
};

class FakeListener : public CViewDataListner
{
public:
  explicit FakeListener(int attendType = kAttendAll) { m_iAttendType = attendType; }
  void OnRealtimePriceUpdate(const CRealtimePrice*, int, int) override { ++priceUpdates; }
  void OnRealtimePriceAnswer(int, int, const CArray<CMerch*, CMerch*>& merchs) override
  {
    // Keeps the size of the latest answer, not a sum; the initial -1 tells no answer from an empty
    // one.
    priceAnswerMerchs = (int)merchs.GetSize();
  }
  void OnPublicFileAnswer(int, int, CMerch*, int) override { ++publicFiles; }
  void OnMerchKLineAnswer(int serial, int, const CMmiRespMerchKLine*) override
  {
    ++klines;
    lastKLineSerial = serial;
  }
  int priceUpdates = 0;
  int priceAnswerMerchs = -1;
  int publicFiles = 0;
  int klines = 0;
  // Starts at -2 because -1 is the serial of an answer queued without one.
  int lastKLineSerial = -2;
};

// The owner window: hands the hub's messages to it, as the login dialog and the main frame do.
class OwnerWnd : public CWnd
{
public:
  CViewData* hub = nullptr;
  std::vector<UINT> received;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message >= UM_ViewData_First && message <= UM_ViewData_Last)
    {
      // Recorded before forwarding, so messages are counted even with no hub attached.
      received.push_back(message);
      // The price detail message carries a heap-allocated CRealtimePrice in lParam. With no hub to
      // receive it, the window has to delete it or it would leak.
      if (hub)
        hub->OnHubMessage(message, wParam, lParam);
      else if (message == UM_ViewData_PriceDetailUpdate)
        delete reinterpret_cast<CRealtimePrice*>(lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  bool Make() { return CreateEx(0, nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  int Count(UINT msg) const { return (int)std::count(received.begin(), received.end(), msg); }
};

// An owner window that authenticates each connected quote server through the hub, as the login flow does.
class AuthOwnerWnd : public OwnerWnd
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    // The request goes out before the base class forwards the message, so authentication is sent
    // before the hub handles the connect notice. wParam holds the connection id.
    if (message == UM_ViewData_ServerConnected && hub)
    {
      CMmiReqAuth auth;
      auth.m_uiUserId = 7;
      auth.m_uiSession = 1234;
      auth.m_StrUserName = L"demo";
      auth.m_StrUserPwd = L"demo123";
      hub->RequestViewData(&auth, (long)wParam);
    }
    return OwnerWnd::WindowProc(message, wParam, lParam);
  }
};

// Adds a breed with markets of the given ids, each with the given codes.
inline void BuildModel(CMerchManager& model, const std::map<int, std::vector<CString>>& markets)
{
  auto breed = std::make_unique<CBreed>();
  breed->m_iBreedId = 1;
  breed->m_iShowId = 1;
  // Taken before the move, which empties the unique_ptr; the markets below still need the breed as
  // parent.
  CBreed* breedPtr = breed.get();
  model.AddBreed(std::move(breed));
  int show = 0;
  for (const auto& [marketId, codes] : markets)
  {
    auto market = std::make_unique<CMarket>(breedPtr);
    market->m_iMarketId = marketId;
    // Follows the map's ascending ids: markets 0 and 1000 get show ids 0 and 1.
    market->m_iShowId = show++;
    market->m_StrName = CString::Formatted(L"M%d", marketId);
    market->m_iMarketKind = 0;
    for (const CString& code : codes)
    {
      CMerchInfo info;
      info.m_iMarketId = marketId;
      info.m_StrCode = code;
      market->AddMerch(info);
    }
    breedPtr->AddMarket(std::move(market));
  }
}

// The caller owns the result. Previous close equals the latest price, so the change comes out as
// zero.
inline CRealtimePrice* MakePrice(int marketId, const CString& code, float latest, int stampSeconds)
{
  auto* p = new CRealtimePrice();
  p->m_iMarketId = marketId;
  p->m_StrCode = code;
  p->m_fPriceNew = latest;
  p->m_fPricePrevClose = latest;
  p->m_TimeCurrent = CMsTime(CGmtTime(stampSeconds));
  return p;
}

// A hub over the fake manager with a small model (markets 0 and 1000) and an owner window that hands
// it its messages.
class HubFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The window comes first because the hub's constructor takes its handle. If this fails, the
    // hub stays null and TearDown still runs, which its steps allow for.
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    // Read through the fixture at each call, so a test moves the hub's clock by assigning ticks.
    hub->SetTickSource([this] { return ticks; });
    owner.hub = hub.get();
    BuildModel(hub->m_MerchManager, {{0, {L"600000", L"600001", L"000001"}}, {1000, {L"000002", L"399001"}}});
  }
  void TearDown() override
  {
    // Pending messages are handled while the hub is still attached. It is then detached before its
    // destruction, so a late message takes the window's own branch instead of reaching a dying
    // object, and the window goes last because the hub holds its handle.
    Drain();
    owner.hub = nullptr;
    hub.reset();
    owner.DestroyWindow();
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  OwnerWnd owner;
  FakeDataManager manager;
  // Declared after the manager it points to, so it would be destroyed first even without TearDown.
  std::unique_ptr<CViewData> hub;
  DWORD ticks = 1000;
};

}  // namespace hubtest
