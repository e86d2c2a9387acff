// CMainFrame: the hub's private messages and the frame's own (keyboard wizard, broker view, trace lines),
// and the relays to the hub's view dispatchers.

#include "app/MainFrame.h"
#include "ui/DlgNetFlow.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/statusbar/StatusBarEx.h"
#include "common/CommandIds.h"
#include "controls/tabs/TabSplitWnd.h"

#include <memory>

#include "common/DebugLog.h"
#include "common/HotKey.h"
#include "features/blocks/BlockDescs.h"
#include "ioview/CfmManager.h"
#include "common/ShortCutMgr.h"
#include "common/TraceText.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/RealtimePrice.h"

void CMainFrame::RegisterHandlers()
{
  // First: the page-file commands and messages, so that they win over the catch-all ranges registered later.
  RegisterCfmHandlers();
  RegisterMessageHandlers();
  RegisterCommandHandlers();
  RegisterUpdateHandlers();
}

void CMainFrame::RegisterMessageHandlers()
{
  const auto forward = [this](UINT msg) {
    AddMessageHandler(msg, [this, msg](WPARAM w, LPARAM l) { return ForwardToHub(msg, w, l); });
  };
  const auto forwardNonZero = [this](UINT msg) {
    AddMessageHandler(msg, [this, msg](WPARAM w, LPARAM l) { return OnHubMessageNonZero(msg, w, l); });
  };

  AddMessageHandler(UM_MainFrame_KeyboardWizard, &CMainFrame::OnKeyboardWizardResult);
  AddMessageHandler(UM_ViewData_StatusBarPrice, &CMainFrame::OnStatusBarPrice);
  AddMessageHandler(UM_MainFrame_ToggleMaximize, &CMainFrame::OnToggleMaximize);
  AddMessageHandler(UM_MainFrame_QuitAfterKick, &CMainFrame::OnQuitAfterKick);
  AddMessageHandler(UM_MainFrame_ShowHotBlock, [this](WPARAM, LPARAM) {
    std::unique_ptr<T_BlockDesc> block = std::move(m_pPendingHotBlock);
    if (block) {
      ShowBlockInHotBlockReport(CCfmManager::Instance().FindCfmFrame(GetHotBlockPageName()), *block);
      ShowHotBlockLeadMerch(*block);
    }
    return (LRESULT)0;
  });
  forward(UM_ViewData_GridHeaderChanged);
  AddMessageHandler(UM_MainFrame_FontChanged, [this](WPARAM w, LPARAM l) { return OnFaceChanged(UM_MainFrame_FontChanged, w, l); });
  AddMessageHandler(UM_MainFrame_ColorChanged, [this](WPARAM w, LPARAM l) { return OnFaceChanged(UM_MainFrame_ColorChanged, w, l); });
  AddMessageHandler(UM_MainFrame_BoldFont, [this](WPARAM w, LPARAM) {
    SetActiveContainerBold(w == 1);  // 1 bold, any other value normal
    return (LRESULT)0;
  });
  for (UINT msg = UM_ViewData_TrimMemory; msg <= UM_ViewData_Response; ++msg) forward(msg);
  AddMessageHandler(UM_ViewData_ServerConnected, &CMainFrame::OnServerConnected);
  forward(UM_ViewData_ServerDisconnected);
  forward(UM_ViewData_CommTimeout);
  AddMessageHandler(UM_ViewData_KLineUpdate, [this](WPARAM w, LPARAM) { RelayKLine(reinterpret_cast<CMerch*>(w)); return (LRESULT)0; });
  AddMessageHandler(UM_ViewData_KLineBarUpdate, [this](WPARAM w, LPARAM) { RelayKLine(reinterpret_cast<CMerch*>(w)); return (LRESULT)0; });
  AddMessageHandler(UM_ViewData_TimeSalesUpdate, [this](WPARAM w, LPARAM) { RelayTimeSales(reinterpret_cast<CMerch*>(w)); return (LRESULT)0; });
  forwardNonZero(UM_ViewData_PublicFileUpdate);
  AddMessageHandler(UM_ViewData_PriceUpdate, [this](WPARAM w, LPARAM) { RelayRealtimePrice(reinterpret_cast<CMerch*>(w)); return (LRESULT)0; });
  AddMessageHandler(UM_ViewData_PriceDetailUpdate, &CMainFrame::OnPriceDetail);
  forwardNonZero(UM_ViewData_Level2Update);
  AddMessageHandler(UM_ViewData_TickUpdate, [this](WPARAM w, LPARAM) { RelayRealtimeTick(reinterpret_cast<CMerch*>(w)); return (LRESULT)0; });
  forward(UM_ViewData_F10List);
  forwardNonZero(UM_ViewData_F10Content);
  forwardNonZero(UM_ViewData_LandMine);
  AddMessageHandler(UM_ViewData_CodeIndex, &CMainFrame::OnCodeIndex);
  for (UINT msg = UM_ViewData_NewsList; msg <= UM_ViewData_MinuteBS; ++msg) forward(msg);
  AddMessageHandler(UM_MainFrame_StartUp, &CMainFrame::OnStartUp);
  for (UINT msg = UM_ViewData_OddLot; msg <= UM_ViewData_MerchSummary; ++msg) forwardNonZero(msg);
  forward(UM_ViewData_AHConfig);
  forward(UM_ViewData_SpreadTable);
  forwardNonZero(UM_ViewData_BrokerInOut);
  for (UINT msg = UM_ViewData_BrokerBuySell; msg <= UM_ViewData_BlockHLMerchs; ++msg) forward(msg);
  forward(UM_ViewData_NewsResponse);
  AddMessageHandler(UM_ViewData_NewsConnected, &CMainFrame::OnNewsConnected);
  forward(UM_ViewData_NewsDisconnected);
  forward(UM_ViewData_NewsStalled);
  forward(UM_ViewData_Reauthenticated);
  AddMessageHandler(UM_MainFrame_Accept540, [](WPARAM, LPARAM) { return (LRESULT)0; });
  AddMessageHandler(UM_MainFrame_Accept541, [](WPARAM, LPARAM) { return (LRESULT)0; });
  AddMessageHandler(UM_MainFrame_BrokerView, &CMainFrame::OnBrokerView);
  forward(UM_MainFrame_WebServiceReply);
  AddMessageHandler(UM_MainFrame_ShowPage, &CMainFrame::OnShowPage);
  AddMessageHandler(WM_TRACE_TEXT, &CMainFrame::OnTraceText);
  // A login failure matters only to the login dialog; one that still reaches the frame frees its text.
  AddMessageHandler(UM_ViewData_LoginFailure, [](WPARAM w, LPARAM) {
    delete reinterpret_cast<CString*>(w);
    return (LRESULT)0;
  });
}

LRESULT CMainFrame::ForwardToHub(UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (CViewData* hub = Hub()) hub->OnHubMessage(msg, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnHubMessageNonZero(UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (wParam == 0) return 0;
  return ForwardToHub(msg, wParam, lParam);
}

LRESULT CMainFrame::OnStatusBarPrice(WPARAM wParam, LPARAM)
{
  // The hub posts one such notice per merchandise at a time; the next price posts again.
  if (CViewData* hub = Hub()) hub->NoteStatusBarPriceHandled(reinterpret_cast<CMerch*>(wParam));
  if (m_pStatusBar) m_pStatusBar->RefreshTickers();
  return 1;
}

LRESULT CMainFrame::OnServerConnected(WPARAM wParam, LPARAM lParam)
{
  CDebugLog::Instance()->Write(L"MainFrame收到ViewData 发送的服务器 %d 连接成功消息, 转回ViewData处理:", (int)wParam);
  ForwardToHub(UM_ViewData_ServerConnected, wParam, lParam);
  if (m_pNetFlowDlg) m_pNetFlowDlg->OnQuoteServerConnected((int)wParam);
  return 0;
}

LRESULT CMainFrame::OnNewsConnected(WPARAM wParam, LPARAM lParam)
{
  ForwardToHub(UM_ViewData_NewsConnected, wParam, lParam);
  if (m_pNetFlowDlg) m_pNetFlowDlg->OnNewsServerConnected((int)wParam);
  return 0;
}

LRESULT CMainFrame::OnCodeIndex(WPARAM wParam, LPARAM)
{
  // The posted text is the frame's: copied and freed; the hub takes a heap copy over (an empty text for 0).
  CString text;
  if (CString* posted = reinterpret_cast<CString*>(wParam)) {
    text = *posted;
    delete posted;
  }
  if (CViewData* hub = Hub()) hub->OnHubMessage(UM_ViewData_CodeIndex, reinterpret_cast<WPARAM>(new CString(text)), 0);
  return 0;
}

LRESULT CMainFrame::OnPriceDetail(WPARAM wParam, LPARAM lParam)
{
  CMerch* merch = reinterpret_cast<CMerch*>(wParam);
  if (merch && lParam) {
    RelayPriceDetail(merch, lParam);
    return 0;
  }
  // Not forwarded, but the detail copy is still the frame's to free.
  delete reinterpret_cast<CRealtimePrice*>(lParam);
  return 0;
}

LRESULT CMainFrame::OnKeyboardWizardResult(WPARAM wParam, LPARAM)
{
  std::unique_ptr<CHotKey> posted(reinterpret_cast<CHotKey*>(wParam));
  if (!posted) return 0;
  const CHotKey hotKey = *posted;
  posted.reset();
  CViewData* hub = Hub();
  switch (hotKey.m_eHotKeyType) {
    case CHotKey::EHKTMerch: {
      if (!hub) return 0;
      CMerch* merch = nullptr;
      if (!hub->m_MerchManager.FindMerch(hotKey.m_StrParam1, hotKey.m_iParam1, merch) || !merch) return 0;
      ShowWizardMerch(merch);
      return 0;
    }
    case CHotKey::EHKTShortCut:
      if (const T_ShortCutEntry* entry = FindShortCutByCode(hotKey.m_StrParam1))
        if (entry->m_pfnAction) entry->m_pfnAction();
      return 0;
    case CHotKey::EHKTBlock:
    case CHotKey::EHKTLogicBlock: {
      T_BlockDesc desc;
      if (MakeWizardBlockDesc(hotKey, desc)) ShowBlockInReport(desc);
      return 0;
    }
    case CHotKey::EHKTIndex:
      ShowWizardIndex(hotKey.m_StrParam1.IsEmpty() ? hotKey.m_StrSummary : hotKey.m_StrParam1);
      return 0;
    default:
      return 0;
  }
}

namespace {

// The tab of a view's nearest enclosing tabbed area: the shown tab's content holds the pane id, every
// hidden tab i the id i + 1. -1 outside any tabbed area.
int TabIndexOfView(CWnd* view)
{
  CWnd* child = view;
  for (CWnd* parent = view ? view->GetParent() : nullptr; parent; child = parent, parent = parent->GetParent())
    if (auto* split = dynamic_cast<CTabSplitWnd*>(parent))
    {
      const int id = child->GetDlgCtrlID();
      return id == TABSPLIT_PANE_ID ? split->GetCurTab() : id - 1;
    }
  return -1;
}

}  // namespace

LRESULT CMainFrame::OnFaceChanged(UINT msg, WPARAM wParam, LPARAM)
{
  SpreadFaceChange(msg, reinterpret_cast<CWnd*>(wParam));
  return 0;
}

void CMainFrame::SpreadFaceChange(UINT msg, CWnd* pWnd)
{
  CIoViewBase* view = dynamic_cast<CIoViewBase*>(pWnd);
  CViewData* hub = Hub();
  CFaceScheme* store = CFaceScheme::Instance();
  if (!view || !hub || !store) return;
  const bool colours = msg == UM_MainFrame_ColorChanged;
  const int range = store->FaceEffectRange;
  std::vector<CIoViewBase*> targets;
  auto registered = [&](const std::function<bool(CIoViewBase*)>& take) {
    const CArray<IHubView*, IHubView*>& views = hub->GetIoViews();
    for (int i = 0; i < views.GetSize(); ++i)
      if (CIoViewBase* v = dynamic_cast<CIoViewBase*>(views[i]); v && take(v)) targets.push_back(v);
  };
  switch (range)
  {
    case EFERSingleIoView: targets.push_back(view); break;
    case EFERSameTypeIoView:
    {
      T_IoViewTypeFaceObject face;
      if (store->GetIoViewTypeFace(view, face))
      {
        if (colours)
          store->GetCurColors(face.Colors);
        else
          store->GetCurFonts(face.Fonts);
        store->SetIoViewTypeFace(face);
      }
      CRuntimeClass* cls = view->GetRuntimeClass();
      registered([cls](CIoViewBase* v) { return v->GetRuntimeClass() == cls; });
      break;
    }
    case EFERSameGroupIoView:
    {
      const int group = view->GetGroupId();
      registered([group](CIoViewBase* v) { return v->GetGroupId() == group; });
      break;
    }
    case EFERSameTabIoView:
    {
      // Nothing when the view is in no tabbed area.
      const int tab = TabIndexOfView(view);
      if (tab >= 0) registered([tab](CIoViewBase* v) { return TabIndexOfView(v) == tab; });
      break;
    }
    case EFERSameChildFrame:
    {
      // The page's stored face takes the current colours and fonts, then every view of the page follows.
      CMPIChildFrame* page = CMPIChildFrame::FindPageOf(view);
      if (!page) break;
      CFaceScheme::T_ChildFrameFaceObject face;
      face.ChildFrame = page;
      // Only what changed becomes the page's face: a font change keeps the page's colours and the reverse; a
      // page without a face of its own yet takes both.
      const BOOL had = store->GetChildFrameFace(page, face);
      if (colours || !had) store->GetCurColors(face.Colors);
      if (!colours || !had) store->GetCurFonts(face.Fonts);
      face.ChildFrame = page;
      store->SetChildFrameFace(face);
      registered([page](CIoViewBase* v) { return CMPIChildFrame::FindPageOf(v) == page; });
      break;
    }
    default:
      break;
  }
  for (CIoViewBase* v : targets)
  {
    if (!colours)
    {
      v->OnIoViewFontChanged();
      continue;
    }
    // The views a group, a tab index or a page reaches take the store's colour-scheme number with the colours.
    if (range >= EFERSameGroupIoView) v->SetUseFaceCheme(store->PaletteIndex);
    v->OnIoViewColorChanged();
  }
  if (colours)
    for (CWnd* page : GetPages()) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CIoViewBase* CMainFrame::GetAnnouncedIoView()
{
  // The announced view counts only while the hub still has it: a view leaves the hub's list when it goes.
  CViewData* hub = Hub();
  if (!m_pActiveIoView || !hub) return nullptr;
  const CArray<IHubView*, IHubView*>& views = hub->GetIoViews();
  for (int i = 0; i < views.GetSize(); ++i)
    if (dynamic_cast<CIoViewBase*>(views[i]) == m_pActiveIoView) return m_pActiveIoView;
  m_pActiveIoView = nullptr;
  return nullptr;
}

void CMainFrame::OnActiveIoViewNotice(CIoViewBase* pView, BOOL bIsWindow)
{
  m_pActiveIoView = bIsWindow ? pView : nullptr;
}

void CMainFrame::SetActiveContainerBold(BOOL bBold)
{
  CIoViewBase* active = GetActiveIoView();
  CIoViewManager* container = active ? active->GetIoViewManager() : nullptr;
  if (!container) return;
  container->SetBoldFont(bBold);
  if (m_pMainToolBar) m_pMainToolBar->SetBold(bBold);
  for (const auto& [name, bar] : m_mapCustomBars)
    if (bar) bar->SetBold(bBold ? 1 : 0);
  // Each view hands its fonts to the store and posts 1284 for itself.
  for (int i = 0; i < container->GetIoViewCount(); ++i)
    if (CIoViewBase* view = container->GetIoViewByIndex(i)) view->SetIoViewFontBold(bBold);
}

LRESULT CMainFrame::OnTraceText(WPARAM wParam, LPARAM lParam) { return OnTraceTextMessage(wParam, lParam); }

LRESULT CMainFrame::OnToggleMaximize(WPARAM, LPARAM)
{
  ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
  return 0;
}

// ---- relays ----

void CMainFrame::RelayRealtimePrice(CMerch* merch)
{
  if (merch) ForwardToHub(UM_ViewData_PriceUpdate, reinterpret_cast<WPARAM>(merch), 0);
}

void CMainFrame::RelayPriceDetail(CMerch* merch, LPARAM detail)
{
  // The hub's routine takes the detail copy over; without a hub it is freed here.
  if (!merch || !detail) return;
  if (Hub())
    ForwardToHub(UM_ViewData_PriceDetailUpdate, reinterpret_cast<WPARAM>(merch), detail);
  else
    delete reinterpret_cast<CRealtimePrice*>(detail);
}

void CMainFrame::RelayRealtimeTick(CMerch* merch)
{
  if (merch) ForwardToHub(UM_ViewData_TickUpdate, reinterpret_cast<WPARAM>(merch), 0);
}

void CMainFrame::RelayKLine(CMerch* merch)
{
  if (merch) ForwardToHub(UM_ViewData_KLineUpdate, reinterpret_cast<WPARAM>(merch), 0);
}

void CMainFrame::RelayTimeSales(CMerch* merch)
{
  if (merch) ForwardToHub(UM_ViewData_TimeSalesUpdate, reinterpret_cast<WPARAM>(merch), 0);
}
