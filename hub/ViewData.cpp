/*
 * Connects the market data library with the views on screen. Library callbacks and most timers
 * post messages to the owner window; OnHubMessage handles them and passes them to the registered
 * views, filtered by what they attend or to all of them. In the other direction, the views' attend
 * entries are gathered into push registrations, and a change of merchandise is shown first, then
 * its data is requested and the registrations are rebuilt. The server clock, the screening answers
 * and the current user have their own locks, while the list of views has none and relies on the UI
 * thread.
 */
#include "hub/ViewData.h"

#include <algorithm>

#include "common/RealtimePriceNotifyCenter.h"
#include "common/ShortCutMgr.h"
#include "hub/HttpClientSocket.h"
#include "libs/feedhub/NewsManager.h"
#include "common/TraceText.h"
#include "libs/passgate/ServiceDispose.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/Clock.h"

namespace {

// Frees the heap payloads of hub messages that were queued but never delivered.
void DeleteDroppedPayload(UINT msg, WPARAM wParam, LPARAM lParam)
{
  // The detail record travels in lParam, the texts in wParam. A new message with a heap payload
  // needs a branch here and a registration in the constructor, or its payload leaks when it is not
  // delivered.
  if (msg == UM_ViewData_PriceDetailUpdate)
    delete reinterpret_cast<CRealtimePrice*>(lParam);
  else if (msg == UM_ViewData_LoginFailure || msg == UM_ViewData_CodeIndex || msg == UM_ViewData_StatusText ||
           msg == UM_ViewData_PasswordResult)
    delete reinterpret_cast<CString*>(wParam);
}

template <class T>
bool ContainsPtr(const CArray<T*, T*>& arr, const T* p)
{
  for (int i = 0; i < arr.GetSize(); ++i)
    if (arr[i] == p)
      return true;
  return false;
}

}  // namespace

// Derives the markets from the attend entries, one pair for each entry that has a merchandise. Two
// entries of one market give two pairs; nothing is merged.
void IHubView::GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& out)
{
  out.RemoveAll();
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  for (int i = 0; i < attends.GetSize(); ++i)
    if (attends[i].m_pMerch)
    {
      T_AttendMarketData pair;
      pair.m_iMarketId = attends[i].m_pMerch->m_iMarketId;
      pair.m_iDataTypes = attends[i].m_iDataServiceTypes;
      out.Add(pair);
    }
}

// A hub built this way has no communication manager and no news manager, so code that uses either
// must test the pointer, as the destructor does.
CViewData::CViewData(CAbsDataManager* dataManager, CAbsOfflineDataManager* offline,
                     auth::iServiceDispose* services, HWND owner)
    : CViewData(nullptr, nullptr, dataManager, offline, services, owner)
{
}

CViewData::CViewData(CCommManager* commManager, CNewsManager* newsManager, CAbsDataManager* dataManager,
                     CAbsOfflineDataManager* offline, auth::iServiceDispose* services, HWND owner)
    : m_pCommManager(commManager), m_pNewsManager(newsManager), m_pDataManager(dataManager), m_pOffline(offline), m_pServiceDispose(services), m_hOwner(owner),
      m_fnTicks([] { return timeGetTime(); })
{
  // The deleters are registered before the hub is attached to the data manager, because from then
  // on callbacks may post messages with payloads.
  platform::SetPostedPayloadDeleter(UM_ViewData_PriceDetailUpdate, &DeleteDroppedPayload);
  platform::SetPostedPayloadDeleter(UM_ViewData_LoginFailure, &DeleteDroppedPayload);
  platform::SetPostedPayloadDeleter(UM_ViewData_CodeIndex, &DeleteDroppedPayload);
  platform::SetPostedPayloadDeleter(UM_ViewData_StatusText, &DeleteDroppedPayload);
  platform::SetPostedPayloadDeleter(UM_ViewData_PasswordResult, &DeleteDroppedPayload);
  if (m_pDataManager)
    m_pDataManager->SetDataManagerNotify(this);
}

CViewData::~CViewData()
{
  // Every timer, the login watch too: an expiry must not reach the hub while its members go.
  KillAllTimers();
  // The hub's own authentication clients end before the hub they notify.
  EndPasswordChange();
  if (m_pReauthClient && m_pReauthClient->GetObject())
    m_pReauthClient->GetObject()->StopLogin();
  m_pReauthClient.reset();
  m_mapWebSockets.clear();
  // The news manager cannot forget its notify object; its links stop so no socket thread calls this hub
  // while it goes.
  if (m_pNewsManager)
    m_pNewsManager->StopAllNewsCommunication();
  // Undoes the constructor's SetDataManagerNotify, so that the data manager does not keep a
  // pointer to a destroyed hub.
  if (m_pDataManager)
    m_pDataManager->RemoveDataManagerNotify(this);
  m_aIoViews.RemoveAll();
}

int CViewData::Init()
{
  // The named commands of the shortcut table, for the keyboard wizard: its code ("02".."11") and its name.
  std::vector<CHotKeyList::T_Command> commands;
  for (int i = 0; i < GetShortCutEntryCount(); i++)
    if (const T_ShortCutEntry* entry = GetShortCutEntry(i)) commands.push_back({entry->m_StrCode, entry->m_StrName});
  m_HotKeyList.BuildCommandHotKeys(commands);
  // These four timers run for the life of the hub and end in the destructor. OnXTimer turns three
  // of them into posted messages and advances the clock itself.
  SetTimer(KTimerIdTrimMemory, KTimerPeriodTrimMemory);
  SetTimer(KTimerIdRebuildPush, KTimerPeriodRebuildPush);
  SetTimer(KTimerIdCheckNewDay, KTimerPeriodCheckNewDay);
  SetTimer(KTimerIdServerClock, KTimerPeriodServerClock);
  return 1;
}

// ---- Posting and the message table ----

bool CViewData::PostToOwner(UINT msg, WPARAM wParam, LPARAM lParam)
{
  // The owner window is read atomically, since the library's threads post through here as well.
  // Once this is called the payload no longer belongs to the caller, whatever the result.
  if (::PostMessage(m_hOwner.load(), msg, wParam, lParam)) return true;
  // A message that carries a heap payload and cannot be posted (no owner window yet, or one that is gone)
  // frees it, as a posted one that is never delivered does.
  DeleteDroppedPayload(msg, wParam, lParam);
  return false;
}

void CViewData::Trace(const CString& text)
{
  PostTraceText(L"%s", text);
}

bool CViewData::OnHubMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
  // Just a reinterpretation of the parameter, valid for messages that carry a merchandise. Other
  // cases read wParam as an id, a number or a text pointer and must not touch merch.
  CMerch* merch = reinterpret_cast<CMerch*>(wParam);
  switch (msg)
  {
    case UM_ViewData_GridHeaderChanged:
      ForAllViews([&](IHubView* v) { v->OnVDataGridHeaderChanged((int)wParam); });
      return true;
    case UM_ViewData_TrimMemory:
      TrimMemory(false);
      return true;
    case UM_ViewData_RebuildPush:
      RebuildPushRegistrations();
      return true;
    case UM_ViewData_CheckNewDay:
      CheckMarketsNewDay();
      CheckStuckMarkets();
      return true;
    case UM_ViewData_ServiceConnected:
      OnServiceReconnected((long)wParam);
      return true;
    // Both notices are consumed without any action, so the caller does not see them as unknown
    // messages.
    case UM_ViewData_ServiceDisconnected:
    case UM_ViewData_ServiceNotice:
      return true;
    case UM_ViewData_ServerConnected:
      OnQuoteServerConnected((long)wParam);
      return true;
    case UM_ViewData_ServerDisconnected:
      OnQuoteServerDisconnected((long)wParam);
      return true;
    case UM_ViewData_CommTimeout:
      HandleCommTimeout((long)wParam, (int)lParam);
      return true;
    case UM_ViewData_Authenticated:
      ProcessAuthResult();
      return true;
    case UM_ViewData_ConnectWatchdog:
      OnConnectWatchdog();
      return true;
    case UM_ViewData_LoginWatch:
      OnLoginWatch();
      return true;
    case UM_ViewData_Reauthenticated:
      OnReauthenticated();
      return true;
    case UM_ViewData_NewsResponse:
      PumpNewsResponses();
      return true;
    case UM_ViewData_NewsConnected:
      OnNewsConnectedNotice((long)wParam);
      return true;
    case UM_ViewData_NewsDisconnected:
      OnNewsDisconnectedNotice((long)wParam);
      return true;
    case UM_ViewData_NewsStalled:
      // The hooks may be unset, so each is tested before it is called. The notice is also held
      // back while nobody is logged in.
      if (m_Hooks.ShowStatusBarNotice && IsLoggedIn())
        m_Hooks.ShowStatusBarNotice(3);
      return true;
    case UM_ViewData_F10List:
      ForAllViews([](IHubView* v) { v->OnVDataF10ListUpdate(); });
      return true;
    case UM_ViewData_F10Content:
      if (wParam)
        ForAllViews([](IHubView* v) { v->OnVDataF10ContentUpdate(); });
      return true;
    case UM_ViewData_LandMine:
      // News interest is a separate flag of the attend entry, not one of the data-kind bits, so
      // ForViewsAttending cannot select the views here.
      for (int i = 0; i < m_aIoViews.GetSize(); ++i)
        if (m_aIoViews[i]->IsAttendNews(merch))
          m_aIoViews[i]->OnVDataLandMineUpdate(merch);
      return true;
    case UM_ViewData_CodeIndex:
    {
      // Delivery ends the queue's ownership of the text. The unique_ptr frees it after the views
      // have been told, so a view that wants to keep the text must copy it.
      std::unique_ptr<CString> key(reinterpret_cast<CString*>(wParam));
      if (key)
        ForAllViews([&](IHubView* v) { v->OnVDataCodeIndexUpdate(*key); });
      return true;
    }
    case UM_ViewData_NewsList:
      ForAllViews([&](IHubView* v) { v->OnVDataNewsListUpdate(m_aNewsList); });
      return true;
    case UM_ViewData_NewsContent:
      ForAllViews([&](IHubView* v) { v->OnVDataNewsContentUpdate(m_NewsContent); });
      return true;
    case UM_ViewData_NewsPush:
      // The pushed item is read from the front of the list, not from the message. The list may
      // have been emptied since the message was posted, hence the test.
      if (m_aNewsList.GetSize() > 0)
        ForAllViews([&](IHubView* v) { v->OnVDataNewsPushUpdate(m_aNewsList[0]); });
      return true;
    case UM_ViewData_Response:
      PumpDataResponses();
      return true;
    case UM_ViewData_KLineUpdate:
    case UM_ViewData_KLineBarUpdate:
      // The main frame relays a bar notice as a K-line notice: either one tells the views the bar.
      m_PendingPriceNotices.NoteHandled(UM_ViewData_KLineBarUpdate, merch);
      BroadcastKLineUpdate(merch);
      return true;
    case UM_ViewData_TimeSalesUpdate:
      BroadcastTimeSalesUpdate(merch);
      return true;
    case UM_ViewData_PublicFileUpdate:
      ForViewsAttending(merch, EDSTGeneral, [&](IHubView* v) { v->OnVDataPublicFileUpdate(merch, (int)lParam); });
      return true;
    case UM_ViewData_PriceUpdate:
      m_PendingPriceNotices.NoteHandled(msg, merch);
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) { v->OnVDataRealtimePriceUpdate(merch); });
      return true;
    case UM_ViewData_PriceDetailUpdate:
    {
      // The detail copy is this handler's, told views or not; the newest record pushed since it was posted
      // takes its place.
      std::unique_ptr<CRealtimePrice> detail(reinterpret_cast<CRealtimePrice*>(lParam));
      m_PendingPriceNotices.TakeNewestDetail(merch, detail);
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) {
        // Each attending view gets exactly one of the two calls. The record passed to it is freed
        // when this case ends, so the pointer must not be kept.
        if (v->IsNeedPriceDetail())
          v->OnVDataRealtimePriceDetailUpdate(merch, detail.get());
        else
          v->OnVDataRealtimePriceUpdate(merch);
      });
      return true;
    }
    case UM_ViewData_Level2Update:
      ForViewsAttending(merch, EDSTLevel2, [&](IHubView* v) { v->OnVDataRealtimeLevel2Update(merch); });
      return true;
    case UM_ViewData_TickUpdate:
      ForViewsAttending(merch, EDSTTick, [&](IHubView* v) { v->OnVDataRealtimeTickUpdate(merch); });
      return true;
    case UM_ViewData_GeneralNormal:
      // This notice and the next four have no data-kind bit of their own, so they go to the views
      // that attend the merchandise's price.
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) { v->OnVDataGeneralNormalUpdate(merch); });
      return true;
    case UM_ViewData_GeneralFinance:
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) { v->OnVDataGeneralFinanceUpdate(merch); });
      return true;
    case UM_ViewData_TrendIndex:
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) { v->OnVDataMerchTrendIndexUpdate(merch); });
      return true;
    case UM_ViewData_Auction:
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) { v->OnVDataMerchAuctionUpdate(merch); });
      return true;
    case UM_ViewData_MinuteBS:
      ForViewsAttending(merch, EDSTPrice, [&](IHubView* v) { v->OnVDataMinuteBSUpdate(merch); });
      return true;
    case UM_ViewData_OddLot:
      if (merch)
        ForAllViews([&](IHubView* v) { v->OnVDataOddLotUpdate(merch); });
      return true;
    case UM_ViewData_LinkMerchs:
      ForAllViews([&](IHubView* v) { v->OnVDataLinkMerchsUpdate(merch); });
      return true;
    case UM_ViewData_FreeText:
      ForAllViews([&](IHubView* v) { v->OnVDataMerchNewsTitleUpdate(merch); });
      return true;
    case UM_ViewData_MerchSummary:
      ForAllViews([&](IHubView* v) { v->OnVDataMerchTextUpdate(merch); });
      return true;
    case UM_ViewData_AHConfig:
      ForAllViews([&](IHubView* v) { v->OnVDataAHConfigUpdate(); });
      return true;
    case UM_ViewData_SpreadTable:
      ForAllViews([&](IHubView* v) { v->OnVDataSpreadTableUpdate((int)wParam); });
      return true;
    case UM_ViewData_BrokerInOut:
      ForAllViews([&](IHubView* v) { v->OnVDataBrokerUpdate(merch); });
      return true;
    case UM_ViewData_BrokerBuySell:
      ForAllViews([&](IHubView* v) { v->OnVDataMarketSnapshotUpdate((int)wParam); });
      return true;
    case UM_ViewData_PluginMerch:
      ForAllViews([&](IHubView* v) { v->OnVDataPluginMerchUpdate(merch); });
      return true;
    case UM_ViewData_BlockOverView:
      ForAllViews([&](IHubView* v) { v->OnVDataBlockOverViewUpdate((int)wParam); });
      return true;
    case UM_ViewData_BlockHLMerchs:
    {
      // The message carries just the key, and the block is looked up at delivery. A key without a
      // block tells no view, yet the message still counts as handled.
      const T_BlockHLMerchs* block = GetBlockHLMerchs((int)wParam);
      if (block)
        ForAllViews([&](IHubView* v) {
          v->OnVDataBlockHLMerchsUpdate((int)wParam, block->m_iValue, block->m_aMerchs);
        });
      return true;
    }
    case UM_ViewData_BlockListTimeout:
      OnBlockListTimeout();
      return true;
    default:
      // Tells the caller that the message is not one of the hub's.
      return false;
  }
}

// ---- Timers, clock, trim, new day ----

void CViewData::OnXTimer(long id)
{
  // Work that touches the views or the model is posted to the owner window instead of being done
  // in the timer callback. The server clock is the exception: it is advanced here, under
  // m_lockClock.
  switch (id)
  {
    case KTimerIdTrimMemory:
      PostToOwner(UM_ViewData_TrimMemory);
      break;
    case KTimerIdRebuildPush:
      PostToOwner(UM_ViewData_RebuildPush);
      break;
    case KTimerIdCheckNewDay:
      PostToOwner(UM_ViewData_CheckNewDay);
      break;
    case KTimerIdServerClock:
      AdvanceServerTime();
      break;
    case KTimerIdBlockList:
      PostToOwner(UM_ViewData_BlockListTimeout);
      break;
    case KTimerIdLoginWatch:
      PostToOwner(UM_ViewData_LoginWatch);
      break;
    case KTimerIdConnectWatch:
      // The ticks are counted on the UI thread, which also runs the expiry.
      PostToOwner(UM_ViewData_ConnectWatchdog);
      break;
    default:
      break;
  }
}

void CViewData::AdvanceServerTime()
{
  std::lock_guard<std::mutex> lock(m_lockClock);
  // A clock the server has not set yet stays unset: counted on from 0 it would name a moment of 1970, which
  // every view would take for the server's time (and the machine's clock stands in for it meanwhile).
  if (m_TimeServer.GetTime() <= 0)
    return;
  const DWORD now = Ticks();
  // The unsigned difference stays right when the 32-bit millisecond counter wraps: from 4294967000
  // to 704 it is 1000, one second.
  const DWORD seconds = (now - m_dwClockBase) / 1000;
  if (seconds == 0)
    return;
  m_TimeServer = CGmtTime(m_TimeServer.GetTime() + seconds);
  // The base moves by whole seconds and the rest is kept for the next call. After 2700 ms the
  // clock gains 2 seconds and 700 ms remain; setting the base to now would lose them and the clock
  // would fall behind.
  m_dwClockBase += seconds * 1000;
}

// The time and the tick base must change together under the lock, or AdvanceServerTime would add
// the ticks counted before this answer to the new time.
void CViewData::OnServerTime(const CGmtTime& TimeServer)
{
  std::lock_guard<std::mutex> lock(m_lockClock);
  m_TimeServer = TimeServer;
  m_dwClockBase = Ticks();
}

void CViewData::SetServerTimeForTest(CGmtTime t)
{
  OnServerTime(t);
}

void CViewData::GetServerTime(CGmtTime& out) const
{
  std::lock_guard<std::mutex> lock(m_lockClock);
  out = m_TimeServer;
}

CGmtTime CViewData::GetServerTime() const
{
  CGmtTime t;
  GetServerTime(t);
  return t;
}

// Asks in turn the status bar, the two feature lists, the views and the watch list of the notify
// centre. The kinds matter for the status bar and the views; an entry of a feature list or a watch
// counts whatever kinds are asked for. TrimMemory relies on the answer to spare caches in use.
bool CViewData::IsMerchAttended(CMerch* merch, int kinds)
{
  for (int i = 0; i < m_aStatusBarAttends.GetSize(); ++i)
    if (m_aStatusBarAttends[i].m_pMerch == merch && (m_aStatusBarAttends[i].m_iDataServiceTypes & kinds))
      return true;
  for (const CSmartAttendMerchArray* list : {&m_aFeatureAttends2, &m_aFeatureAttends1})
    for (int i = 0; i < list->GetSize(); ++i)
      if ((*list)[i].m_pMerch == merch)
        return true;
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    if (m_aIoViews[i]->IsAttendData(merch, kinds))
      return true;
  return CRealtimePriceNotifyCenter::Instance()->IsMerchWatched(merch);
}

void CViewData::TrimMemory(bool force)
{
  // The day bars of the download cache ("vipdata", emptied at every start anyway) go with the memory: the
  // next request of the merchandise fetches them again.
  int freed = 0;
  for (auto& breed : m_MerchManager.m_aBreeds)
    for (auto& market : breed->m_aMarkets)
      for (auto& merch : market->m_aMerchs)
      {
        if (!merch->HasCaches())
          continue;
        // Without force, a merchandise whose K-lines or time sales are still attended keeps its
        // caches. With force, attended ones are freed too, so their views have to request the data
        // again.
        if (!force && IsMerchAttended(merch.get(), EDSTKLine | EDSTTimeSale))
          continue;
        merch->FreeCaches();
        // The downloaded day bars are removed together with the memory caches, so that later
        // requests do not find one without the other. Bars stored as offline data are not touched.
        if (m_pOffline)
          m_pOffline->RemoveOfflineKLines(merch->m_iMarketId, merch->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                                          CAbsOfflineDataManager::EOKTVipData);
        ++freed;
      }
  ReturnFreedMemory();
  PostTraceText(L"[CViewData] TrimMemory: %d", freed);
}

void CViewData::CheckMarketsNewDay()
{
  // Before the market list is complete there is nothing to compare with the clock, and a later
  // timer message repeats the check.
  if (!m_MerchManager.m_bMarketsReady)
    return;
  const CGmtTime now = GetServerTime();
  // A market synchronised before the servers' clock was known (the first quotes set it) carries a stamp
  // of no day at all; it was filled from the servers' current data, so it takes the clock's time now
  // instead of being synchronised again, which would empty every price of the market.
  constexpr int64_t kKnownClockFloor = 946684800;  // 2000-01-01
  // This pass must come before the NeedInitialize pass below, which would otherwise still see the
  // old stamps. It touches markets that are filled but carry a stamp from before 2000; while the
  // server clock itself is unset, nothing is stamped.
  if (now.GetTime() >= kKnownClockFloor)
    for (auto& breed : m_MerchManager.m_aBreeds)
      for (auto& market : breed->m_aMarkets)
        if (market->m_bInfoReady && market->m_TimeLastInit.GetTime() < kKnownClockFloor)
          market->m_TimeLastInit = now;
  for (auto& breed : m_MerchManager.m_aBreeds)
    for (auto& market : breed->m_aMarkets)
      if (market->NeedInitialize(now))
      {
        // Requests are queued here and sent together after the loop. The report views are told
        // once for each market that starts anew.
        QueueMarketRequest(market.get());
        for (int i = 0; i < m_aIoViews.GetSize(); ++i)
          if (m_aIoViews[i]->IsReportView())
            m_aIoViews[i]->OnVDataReportUpdate();
      }
  SendQueuedMarketRequests();
  // The block list is requested when it is out of date, and just when the frame has set both
  // hooks.
  if (m_Hooks.IsBlockListOutOfDate && m_Hooks.IsBlockListOutOfDate() && m_Hooks.SendBlockListRequest)
    m_Hooks.SendBlockListRequest();
}

// ---- CDataManagerNotify: library threads, post only ----

void CViewData::OnDataServerReconnected(long lServiceId) { PostToOwner(UM_ViewData_ServiceConnected, (WPARAM)lServiceId); }
// The ids travel in wParam and OnHubMessage casts them back to long. Nothing else happens on the
// library's thread, so no view or model data is touched from it.
void CViewData::OnDataServiceDisconnected(long lServiceId) { PostToOwner(UM_ViewData_ServiceDisconnected, (WPARAM)lServiceId); }
void CViewData::OnDataServiceNotice(long lId) { PostToOwner(UM_ViewData_ServiceNotice, (WPARAM)lId); }
void CViewData::OnDataResponse() { PostToOwner(UM_ViewData_Response); }
void CViewData::OnDataServerConnected(long lCommId) { PostToOwner(UM_ViewData_ServerConnected, (WPARAM)lCommId); }
void CViewData::OnDataServerDisconnected(long lCommId) { PostToOwner(UM_ViewData_ServerDisconnected, (WPARAM)lCommId); }
void CViewData::OnCommTimeout(long lCommId, int iKind)
{
  PostToOwner(UM_ViewData_CommTimeout, (WPARAM)lCommId, (LPARAM)iKind);
}

// ---- Views and listeners ----

void CViewData::ForViewsAttending(CMerch* merch, int kinds, const std::function<void(IHubView*)>& f)
{
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    if (m_aIoViews[i]->IsAttendData(merch, kinds))
      f(m_aIoViews[i]);
}

bool CViewData::ViewAttendsAny(IHubView* view, const std::function<bool(int marketId, int kinds)>& pred)
{
  // The view's own attend entries first: a view that names its markets itself (a ranking, a board) may
  // leave its merchandise out of that list.
  const CSmartAttendMerchArray& entries = view->GetSmartAttendMerchs();
  for (int j = 0; j < entries.GetSize(); ++j)
    if (entries[j].m_pMerch && pred(entries[j].m_pMerch->m_iMarketId, entries[j].m_iDataServiceTypes))
      return true;
  // This second list covers markets a view names by overriding GetAttendMarketDataArray. For a
  // view with the default version it repeats the entries already tested, which costs time but does
  // not change the result.
  CArray<T_AttendMarketData, const T_AttendMarketData&> attends;
  view->GetAttendMarketDataArray(attends);
  for (int j = 0; j < attends.GetSize(); ++j)
    if (pred(attends[j].m_iMarketId, attends[j].m_iDataTypes))
      return true;
  return false;
}

void CViewData::ForAllViews(const std::function<void(IHubView*)>& f)
{
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    f(m_aIoViews[i]);
}

void CViewData::AddIoView(IHubView* view)
{
  // Null and repeated registrations are ignored; a view listed twice would get every notice twice.
  if (view && !ContainsPtr(m_aIoViews, view))
    m_aIoViews.Add(view);
}

void CViewData::RemoveIoView(IHubView* view)
{
  // Runs from the end, so that a removal does not shift entries still to be tested.
  for (int i = (int)m_aIoViews.GetSize() - 1; i >= 0; --i)
    if (m_aIoViews[i] == view)
      m_aIoViews.RemoveAt(i);
}

void CViewData::AddViewDataListner(CViewDataListner* listener)
{
  if (listener && !ContainsPtr(m_aListeners, listener))
    m_aListeners.Add(listener);
}

void CViewData::RemoveViewDataListner(CViewDataListner* listener)
{
  // Backwards for the same reason as in RemoveIoView. The listener itself is not deleted.
  for (int i = (int)m_aListeners.GetSize() - 1; i >= 0; --i)
    if (m_aListeners[i] == listener)
      m_aListeners.RemoveAt(i);
}

bool CViewData::HasViewDataListner(const CViewDataListner* listener) const
{
  for (int i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == listener)
      return true;
  return false;
}

// A group id below 1 means no group, and then just the view itself is called. In a group, the
// registered views with that id are called, so the starting view is reached through the list and
// has to be registered.
void CViewData::ForGroupOrView(IHubView* view, const std::function<void(IHubView*)>& f)
{
  const int group = view->GetGroupId();
  if (group < 1)
  {
    f(view);
    return;
  }
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    if (m_aIoViews[i]->GetGroupId() == group)
      f(m_aIoViews[i]);
}

// The two halves can also be called one by one. The first shows the merchandise and informs the
// frame, the second requests the data, so the views must have switched before the second runs.
void CViewData::OnViewMerchChanged(IHubView* view, CMerch* merch)
{
  if (!view || !merch)
    return;
  OnViewMerchChangeBeing(view, merch);
  OnViewMerchChangeEnd(view, merch);
}

void CViewData::OnViewMerchChangeBeing(IHubView* view, CMerch* merch)
{
  if (!view || !merch)
    return;
  PostTraceText(L"[Client==>] CViewData::OnViewMerchChangeBeing");
  const int group = view->GetGroupId();
  CArray<IHubView*, IHubView*> siblings;
  view->GetIoViewManagerViews(siblings);
  auto change = [&](IHubView* v) { v->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch); };
  if (group > 0)
  {
    // Records whether another registered view of the group took the change. With A and B in group
    // 3, a change in A reaches B and A's other siblings are left alone; with A alone in the group,
    // its siblings follow as they would without a group.
    bool otherChanged = false;
    for (int i = 0; i < m_aIoViews.GetSize(); ++i)
      if (m_aIoViews[i]->GetGroupId() == group)
      {
        change(m_aIoViews[i]);
        otherChanged = otherChanged || m_aIoViews[i] != view;
      }
    for (int i = 0; i < siblings.GetSize(); ++i)
      if (siblings[i] == view || !otherChanged)
        change(siblings[i]);
  }
  else
  {
    change(view);
    for (int i = 0; i < siblings.GetSize(); ++i)
      change(siblings[i]);
  }
  // The frame is informed after the views have switched and before their data is requested.
  if (m_Hooks.OnMerchChangeBeing)
    m_Hooks.OnMerchChangeBeing(view, merch);
}

// Unlike the first half, this accepts a null merchandise: the data is still requested and the
// pushes rebuilt, and FollowInF10Window returns at once.
void CViewData::OnViewMerchChangeEnd(IHubView* view, CMerch* merch)
{
  if (!view)
    return;
  PostTraceText(L"[Client==>] CViewData::OnViewMerchChangeEnd");
  ForGroupOrView(view, [](IHubView* v) { v->ForceRequestViewData(); });
  FollowInF10Window(view, view->GetGroupId(), merch);
  // What the views attend changed: the pushes follow now, not at the next 20-second rebuild.
  RebuildPushRegistrations();
}

void CViewData::FollowInF10Window(IHubView* view, int group, CMerch* merch)
{
  // The F10 window follows its view, or any view of its view's group.
  if (!m_pF10Window || !merch)
    return;
  IHubView* own = m_pF10Window->GetF10HubView();
  // The view is null when a whole group was changed from outside; then just the group comparison
  // can match. Ungrouped views never match by group, because the id must be above 0.
  if ((view && own == view) || (group > 0 && own && own->GetGroupId() == group))
    m_pF10Window->SelectMerch(merch, 0);
}

// Used when the change comes from outside the views. The order matches a change started by a view:
// show, inform the frame, request, follow, rebuild the pushes.
void CViewData::OnGroupMerchChanged(int groupId, CMerch* merch)
{
  if (groupId <= 0 || !merch)
    return;
  CArray<IHubView*, IHubView*> group;
  // The group is collected into its own list first, because telling a view may change m_aIoViews
  // during the later steps.
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    if (m_aIoViews[i]->GetGroupId() == groupId)
      group.Add(m_aIoViews[i]);
  ShowMerchInViews(group, merch);
  // No view started the change: the frame records the merchandise and the active view's title follows.
  if (m_Hooks.OnMerchChangeBeing)
    m_Hooks.OnMerchChangeBeing(nullptr, merch);
  RequestViewsData(group);
  FollowInF10Window(nullptr, groupId, merch);
  RebuildPushRegistrations();
}

void CViewData::OnViewsMerchChanged(const CArray<IHubView*, IHubView*>& views, CMerch* merch)
{
  if (!merch || views.GetSize() == 0)
    return;
  ShowMerchInViews(views, merch);
  // The views switched to it: the frame records it like any other change (Backspace comes back to it).
  if (m_Hooks.OnMerchChangeBeing)
    m_Hooks.OnMerchChangeBeing(nullptr, merch);
  // The data is requested after every view has switched, so the requests are for the new
  // merchandise. The caller's list may hold views that have dropped out; they are skipped.
  RequestViewsData(views);
  RebuildPushRegistrations();
}

bool CViewData::IsRegisteredView(IHubView* view) const
{
  // Compares addresses without dereferencing them, so a pointer from a copied list can be tested
  // even after its view is gone.
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
    if (m_aIoViews[i] == view)
      return true;
  return false;
}

// A view may drop out of the hub while another one is told (a container closing a view, say): each is told
// only while it is still registered.
void CViewData::ShowMerchInViews(const CArray<IHubView*, IHubView*>& views, CMerch* merch)
{
  for (int i = 0; i < views.GetSize(); ++i)
    if (IsRegisteredView(views[i]))
      views[i]->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
}

// Registration is tested again here, since views can drop out while ShowMerchInViews or the
// frame's hook runs.
void CViewData::RequestViewsData(const CArray<IHubView*, IHubView*>& views)
{
  for (int i = 0; i < views.GetSize(); ++i)
    if (IsRegisteredView(views[i]))
      views[i]->ForceRequestViewData();
}

int CViewData::AddCompareMerch(IHubView* view, CMerch* merch)
{
  if (!view || !merch)
    return 0;
  bool accepted = false;
  // The call stands left of the || on purpose: the other way round, the first view that accepts
  // would keep the rest of the group from being asked.
  ForGroupOrView(view, [&](IHubView* v) { accepted = v->OnVDataAddCompareMerch(merch) || accepted; });
  // The overlay is recorded by group id when at least one view accepted it. One record is added
  // for each accepted call.
  if (accepted)
    m_aGroupCompareMerchs.Add(T_GroupCompareMerch{view->GetGroupId(), merch});
  return accepted ? 1 : 0;
}

void CViewData::RemoveCompareMerch(IHubView* view, CMerch* merch)
{
  if (!view)
    return;
  ForGroupOrView(view, [&](IHubView* v) { v->OnVDataRemoveCompareMerch(merch); });
  const int group = view->GetGroupId();
  // Takes out every matching record, since repeated calls of AddCompareMerch may have left several
  // for the same merchandise.
  for (int i = (int)m_aGroupCompareMerchs.GetSize() - 1; i >= 0; --i)
    if (m_aGroupCompareMerchs[i].m_iGroupId == group && m_aGroupCompareMerchs[i].m_pMerch == merch)
      m_aGroupCompareMerchs.RemoveAt(i);
}

void CViewData::ClearCompareMerchs(IHubView* view)
{
  if (!view)
    return;
  ForGroupOrView(view, [](IHubView* v) { v->OnVDataClearCompareMerchs(); });
  // The group's overlay records go with the overlays, or a restoring view would bring them back.
  const int group = view->GetGroupId();
  for (int i = (int)m_aGroupCompareMerchs.GetSize() - 1; i >= 0; --i)
    if (m_aGroupCompareMerchs[i].m_iGroupId == group)
      m_aGroupCompareMerchs.RemoveAt(i);
}

void CViewData::BroadcastFormulaChange(int kind, const CString& name)
{
  ForAllViews([&](IHubView* v) { v->OnVDataFormulaChanged(kind, name); });
}

void CViewData::ForceViewRequest(IHubView* view)
{
  if (view)
    view->ForceRequestViewData();
}

namespace {

// Fills a request of the push/price family from a merchandise list: the first in its own key, the others
// in its list.
template <class Req>
void FillKeys(Req& req, const CArray<CMerch*, CMerch*>& merchs)
{
  // The list must not be empty, because its first element is read without a test; the callers
  // check that. With three merchandises, the first fills the request's own key and the other two
  // go into m_aMerchMore.
  req.m_iMarketId = merchs[0]->m_iMarketId;
  req.m_StrCode = merchs[0]->m_StrCode;
  for (int i = 1; i < merchs.GetSize(); ++i)
    req.m_aMerchMore.Add(CMerchKey(merchs[i]->m_iMarketId, merchs[i]->m_StrCode));
}

}  // namespace

// Collects the wanted merchandise from the hub's own lists, the views and the alarms, sorts it by
// push kind and sends at most three registrations. It runs on a timer and after changes of
// merchandise, so a missed registration is made up for at the next run.
void CViewData::RebuildPushRegistrations()
{
  CArray<CMerch*, CMerch*> prices, ticks, level2s;
  // One entry can land in several lists: the bits 40 (8 + 32) add it to prices and ticks. Kinds
  // without a push, such as K-lines, add it to none.
  auto take = [&](CMerch* merch, int bits) {
    if (!merch)
      return;
    if (bits & EDSTPrice)
      prices.Add(merch);
    if (bits & EDSTTick)
      ticks.Add(merch);
    if (bits & EDSTLevel2)
      level2s.Add(merch);
  };
  for (const CSmartAttendMerchArray* list : {&m_aStatusBarAttends, &m_aExtraAttends})
    for (int i = 0; i < list->GetSize(); ++i)
      take((*list)[i].m_pMerch, (*list)[i].m_iDataServiceTypes);
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
  {
    // A view's entries are cut down to the kinds it supports: bits 24 (8 + 16) in a view that
    // supports just 8 register the price alone. A view without push kinds is skipped before its
    // entries are asked for.
    const int supported = m_aIoViews[i]->GetSupportedDataKinds();
    if ((supported & (EDSTPrice | EDSTTick | EDSTLevel2)) == 0)
      continue;
    const CSmartAttendMerchArray& attends = m_aIoViews[i]->GetSmartAttendMerchs();
    for (int j = 0; j < attends.GetSize(); ++j)
      take(attends[j].m_pMerch, attends[j].m_iDataServiceTypes & supported);
  }
  // Alarm merchandise needs its price pushed even when no view shows it.
  if (m_Hooks.GetAlarmMerchs)
  {
    CArray<CMerch*, CMerch*> alarms;
    m_Hooks.GetAlarmMerchs(alarms);
    for (int i = 0; i < alarms.GetSize(); ++i)
      take(alarms[i], EDSTPrice);
  }
  // A kind without merchandise sends nothing, because FillKeys needs a first element.
  if (prices.GetSize() > 0)
  {
    CMmiRegisterPushPrice req;
    FillKeys(req, prices);
    RequestViewData(&req, -1);
  }
  if (ticks.GetSize() > 0)
  {
    CMmiRegisterPushTick req;
    FillKeys(req, ticks);
    RequestViewData(&req, -1);
  }
  if (level2s.GetSize() > 0)
  {
    CMmiRegisterPushLevel2 req;
    FillKeys(req, level2s);
    RequestViewData(&req, -1);
  }
}

// ---- Services for views and features ----

void CViewData::SetStatusBarMerchs(const CArray<CMerch*, CMerch*>& merchs)
{
  // Replaces the whole list and skips null entries. The pushes do not change here; the next
  // RebuildPushRegistrations picks the new list up.
  m_aStatusBarAttends.RemoveAll();
  for (int i = 0; i < merchs.GetSize(); ++i)
    if (merchs[i])
      m_aStatusBarAttends.Add(CSmartAttendMerch(merchs[i], EDSTPrice));
}

void CViewData::RequestPricesFor(const CArray<CMerch*, CMerch*>& merchs)
{
  // An empty list would break FillKeys, which reads the first element.
  if (merchs.GetSize() == 0)
    return;
  CMmiReqRealtimePrice req;
  FillKeys(req, merchs);
  RequestViewData(&req, -1);
}

void CViewData::RequestGeneralNormals()
{
  // One request for each of the two markets whose records GetGeneralNormalArray hands out.
  for (int market : {0, 1000})
  {
    CMmiReqGeneralNormal req;
    req.m_iMarketId = market;
    RequestViewData(&req, -1);
  }
}

void CViewData::RequestStatusBarPrices()
{
  CArray<CMerch*, CMerch*> merchs;
  for (int i = 0; i < m_aStatusBarAttends.GetSize(); ++i)
    merchs.Add(m_aStatusBarAttends[i].m_pMerch);
  // With an empty status bar this sends nothing, but the general records are still requested.
  RequestPricesFor(merchs);
  RequestGeneralNormals();
}

void CViewData::AddExtraAttend(const CSmartAttendMerch& entry)
{
  // Entries are compared as a whole: merchandise, kinds and news flag. The same merchandise with
  // other kinds is a second entry, and the exact same one is not added twice.
  for (int i = 0; i < m_aExtraAttends.GetSize(); ++i)
    if (m_aExtraAttends[i] == entry)
      return;
  m_aExtraAttends.Add(entry);
}

void CViewData::RemoveExtraAttend(const CSmartAttendMerch& entry)
{
  // The entry passed in must equal the added one in all three values, else nothing is removed.
  // AddExtraAttend keeps entries unique, so the search can stop at the first match.
  for (int i = 0; i < m_aExtraAttends.GetSize(); ++i)
    if (m_aExtraAttends[i] == entry)
    {
      m_aExtraAttends.RemoveAt(i);
      return;
    }
}

// Each setter replaces its own list with a copy, so two features can keep their entries apart.
// IsMerchAttended reads both lists, which keeps the caches of these merchandises through an
// unforced trim.
void CViewData::SetFeatureAttends(const CSmartAttendMerchArray& entries) { m_aFeatureAttends1.Copy(entries); }
void CViewData::SetFeatureAttends2(const CSmartAttendMerchArray& entries) { m_aFeatureAttends2.Copy(entries); }

void CViewData::BroadcastKLineUpdate(CMerch* merch)
{
  ForViewsAttending(merch, EDSTKLine, [&](IHubView* v) { v->OnVDataMerchKLineUpdate(merch); });
}

void CViewData::BroadcastTimeSalesUpdate(CMerch* merch)
{
  ForViewsAttending(merch, EDSTTimeSale, [&](IHubView* v) { v->OnVDataMerchTimeSalesUpdate(merch); });
}

void CViewData::BroadcastPublicFileDataUpdate()
{
  ForAllViews([](IHubView* v) { v->OnVDataPublicFileDataUpdate(); });
}

void CViewData::SetScreeningCore(CIndexScreeningCore* core)
{
  // The pointer is published first. When it is null, TakeScreeningAnswers already refuses while
  // the leftovers of the last run are cleared below.
  m_pScreeningCore.store(core);
  if (core)
    return;
  // Both locks are held so that the counters and the answers are reset as one step. Code that
  // needs both must take them in this order, the count first, or two threads could block each
  // other.
  std::lock_guard<std::mutex> lockCount(m_lockScreeningCount);
  std::lock_guard<std::mutex> lockAnswers(m_lockScreeningAnswers);
  m_aScreeningAnswers.RemoveAll();
  m_iScreeningExpected = -1;
  m_iScreeningReceived = 0;
}

void CViewData::SetExpectedScreeningAnswers(int count)
{
  // The expected count is guarded by the count lock, the answers by another.
  std::lock_guard<std::mutex> lock(m_lockScreeningCount);
  m_iScreeningExpected = count;
}

int CViewData::TakeScreeningAnswers(CArray<T_IndexChsStkRespData, const T_IndexChsStkRespData&>& out)
{
  // Without a screening core the result is 0 and out stays as it was. Otherwise the answers are
  // moved out under the lock, so each is delivered once; the result is 1 even when there were
  // none.
  if (!m_pScreeningCore.load())
    return 0;
  std::lock_guard<std::mutex> lock(m_lockScreeningAnswers);
  out.Copy(m_aScreeningAnswers);
  m_aScreeningAnswers.RemoveAll();
  return 1;
}

// Maps the two indexes with general records to the hub's own arrays and returns null for any other
// merchandise. The pointer is to the live array, not to a copy, so its content can change with
// later answers.
CArray<T_GeneralNormal>* CViewData::GetGeneralNormalArray(CMerch* merch)
{
  if (!merch)
    return nullptr;
  if (merch->m_iMarketId == 0 && merch->m_StrCode == L"000001")
    return &m_aGeneralNormalSh;
  if (merch->m_iMarketId == 1000 && merch->m_StrCode == L"399001")
    return &m_aGeneralNormalSz;
  return nullptr;
}

const T_BlockHLMerchs* CViewData::GetBlockHLMerchs(int key) const
{
  // Uses find, since operator[] would insert an empty block for an unknown key. The pointer is to
  // the map's element and must not be kept after that entry is erased.
  auto it = m_mapBlockHLMerchs.find(key);
  return it == m_mapBlockHLMerchs.end() ? nullptr : &it->second;
}

CMerch* CViewData::FindMerch(int marketId, const CString& code) const
{
  CMerch* merch = nullptr;
  return m_MerchManager.FindMerch(code, marketId, merch) ? merch : nullptr;
}

void CViewData::RequestListenerPrices(IRealtimePriceNotifyMsg* listener)
{
  CArray<CMerch*, CMerch*> merchs;
  CRealtimePriceNotifyCenter::Instance()->GetWatchMerchs(listener, merchs);
  // A listener that watches nothing requests nothing at all, not even the general records, unlike
  // RequestStatusBarPrices.
  if (merchs.GetSize() == 0)
    return;
  RequestPricesFor(merchs);
  RequestGeneralNormals();
}

int CViewData::GeneralNormalTrend(const CArray<T_GeneralNormal>& list, const T_GeneralNormal& prev, int& first,
                                  int& second)
{
  // Without records, or with a prev that has no time yet, there is nothing to compare: the result
  // is 0 and first and second keep their values.
  if (list.GetSize() == 0 || prev.m_iTime <= 0)
    return 0;
  const T_GeneralNormal& last = list[list.GetSize() - 1];
  auto sign = [](float a, float b) { return a > b ? 1 : (a == b ? 0 : -1); };
  // The twelfth and fourteenth 4-byte fields of the record.
  first = sign(last.m_fBuy5Amount, prev.m_fBuy5Amount);
  second = sign(last.m_fSell5Amount, prev.m_fSell5Amount);
  return 1;
}

// The change of the merchandise since the previous close minus that of its market's index, as a
// fraction. From 10 to 10.5 is 0.05, an index from 3000 to 3030 is 0.01, so out is 0.04. Result 0
// and out 0 mean that a price, the market or the index is missing.
int CViewData::GetRelativeStrength(CMerch* merch, float& out)
{
  out = 0;
  if (!merch || !merch->m_pRealtimePrice || !merch->m_pMarket)
    return 0;
  CMerch* index = nullptr;
  // The market kind picks the index to compare with. Any other kind leaves index null and ends
  // with 0 below.
  if (merch->m_pMarket->m_iMarketKind == 0)
    index = FindMerch(0, L"000001");
  else if (merch->m_pMarket->m_iMarketKind == 1)
    index = FindMerch(1000, L"399106");
  if (!index || !index->m_pRealtimePrice)
    return 0;
  auto change = [](const CRealtimePrice& p) {
    // A previous close of 0 counts as no change, which avoids a division by zero.
    return p.m_fPricePrevClose != 0 ? (p.m_fPriceNew - p.m_fPricePrevClose) / p.m_fPricePrevClose : 0.0f;
  };
  out = change(*merch->m_pRealtimePrice) - change(*index->m_pRealtimePrice);
  return 1;
}

CMerch* CViewData::GetGroupMerch(int groupId)
{
  if (groupId < 0)
    return nullptr;
  IHubView* firstOfGroup = nullptr;
  for (int i = 0; i < m_aIoViews.GetSize(); ++i)
  {
    IHubView* v = m_aIoViews[i];
    if (v->GetGroupId() != groupId)
      continue;
    if (!firstOfGroup)
      firstOfGroup = v;
    // The first view that has a merchandise and does not keep the page keys to itself decides for
    // the group. If there is none, the first view found speaks for it, and the result may be null.
    if (!v->IsOwnPageKeys() && v->GetMerch())
      return v->GetMerch();
  }
  return firstOfGroup ? firstOfGroup->GetMerch() : nullptr;
}

int CViewData::IsOfflineKLineCurrent(int klineType)
{
  // Tests one instrument in place of a whole set. If the model does not know it, the set holds a
  // null and the result is 0.
  return IsOfflineKLineCurrent(klineType, {FindMerch(2002, L"00001")});
}

int CViewData::IsOfflineKLineCurrent(int klineType, const std::vector<CMerch*>& merchs)
{
  // An unknown state counts as not current: without offline data or without instruments the answer
  // is 0.
  if (!m_pOffline || merchs.empty())
    return 0;
  const CGmtTime now = GetServerTime();
  // By market: instruments of the set, and those whose bars stop before the day they must reach.
  std::map<int, std::pair<int, int>> markets;
  for (CMerch* merch : merchs)
  {
    // An entry without an instrument or market fails the whole set, while an instrument without
    // bars just counts as behind.
    if (!merch || !merch->m_pMarket)
      return 0;
    // The first access creates the market's pair with zeros. Counting by market keeps a large,
    // complete market from hiding a small one that was left out.
    auto& [count, behind] = markets[merch->m_iMarketId];
    ++count;
    CGmtTime first, last;
    long bars = 0;
    CMarketIOCTimeInfo day;
    if (!m_pOffline->GetOfflineKLinesSnapshot(merch->m_iMarketId, merch->m_StrCode,
                                              (CAbsOfflineDataManager::E_KLineTypeBase)klineType,
                                              CAbsOfflineDataManager::EOKTOfflineData, first, last, bars) ||
        bars == 0 || !merch->m_pMarket->GetRecentTradeDay(now, day))
    {
      ++behind;
      continue;
    }
    // The day the bars must reach: today's, or the last trading day's before today's trading has ended.
    CGmtTime close = day.m_TimeClose.m_Time;
    CGmtTime today = now;
    TruncateToDay(close);
    TruncateToDay(today);
    TruncateToDay(last);
    // The earlier of the two days is the target: with Friday's close and a clock on Sunday, the
    // bars must reach Friday. The times of day were cut off before, so whole days are compared.
    if (close < today)
      today = close;
    if (last != today)
      ++behind;
  }
  // A stock that did not trade on the day has no bar of it, however fresh the download: one in twenty of a
  // market may lag, no more (a download stopped half way, or a market left out, is incomplete).
  for (const auto& [market, counts] : markets)
    if (counts.second * 20 > counts.first)
      return 0;
  // Reached when no market exceeds its share. Of 100 instruments 5 may lag (5 * 20 is not above
  // 100), but 6 may not; in a market with fewer than 20, a single one behind already gives 0.
  return 1;
}

int CViewData::GetUserInfo(auth::_UserInfo* out)
{
  if (!m_pServiceDispose || !out)
    return 0;
  *out = auth::_UserInfo{};
  {
    // The stored user comes first and is copied under the lock, so TakeCurrentUser cannot replace
    // it during the copy. The lock is released before the service is asked below.
    std::lock_guard<std::mutex> lock(m_lockCurrentUser);
    if (m_pCurrentUser)
    {
      *out = *m_pCurrentUser;
      return 1;
    }
  }
  // Fallback while no user has been stored yet.
  m_pServiceDispose->GetUserInfo(out);
  return 1;
}

void CViewData::TakeCurrentUser(auth::iServiceDispose* directory)
{
  if (!directory)
    return;
  // The new record is filled before the lock is taken, and just the pointer is swapped under it.
  // Readers therefore see the old user or the new one complete, and do not wait for the directory
  // call.
  auto user = std::make_shared<auth::_UserInfo>();
  directory->GetUserInfo(user.get());
  std::lock_guard<std::mutex> lock(m_lockCurrentUser);
  m_pCurrentUser = std::move(user);
}
