// The main frame's pages: new pages, view creation by command, the view actions on the active page
// (next view, zoom, splits, closing panes and views) and the lookups of the active main view and view.
#include <tinyxml.h>

#include "app/MainFrame.h"
#include "common/CommandIds.h"
#include "common/ShortCutMgr.h"
#include "platform/gui/Keys.h"
#include "controls/BiSplitterWnd.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgTabName.h"

namespace {

// The view actions of the views' menus (34003..34013) and the page commands.
constexpr UINT KCmdNewPage = 57648;
constexpr UINT KCmdClosePage = 34501;
constexpr UINT KCmdNextView = 34003;
constexpr UINT KCmdZoomView = 34005;
constexpr UINT KCmdSplitFirst = 34008;  // 34008..34011: top, bottom, left, right
constexpr UINT KCmdSplitLast = 34011;
constexpr UINT KCmdClosePane = 34012;
constexpr UINT KCmdCloseView = 34013;
constexpr UINT KCmdFontBigger = 34006;
constexpr UINT KCmdFontSmaller = 34007;
constexpr UINT KCmdRemoveCurrentView = 33001;
constexpr UINT KCmdViewBack = 46985;
constexpr UINT KCmdViewForward = 46986;
constexpr UINT KCmdMinSizeLock = 46001;

// The shortcut table's view of the frame: F7 zooms; the page keys and F8 wait for the page manager and
// the K-line view.
class CFrameShortCuts : public IShortCutFrame
{
public:
  explicit CFrameShortCuts(CMainFrame* frame) : m_frame(frame) {}
  void OpenPage(const CString&, BOOL) override {}
  void ToggleMaximizeView() override { m_frame->ToggleMaximizeView(nullptr); }
  void SwitchKLinePeriod(int) override {}

private:
  CMainFrame* m_frame;
};

}  // namespace

void CMainFrame::RegisterShortCutFrame(BOOL bRegister)
{
  if (bRegister)
  {
    m_pShortCutFrame = std::make_unique<CFrameShortCuts>(this);
    SetShortCutFrame(m_pShortCutFrame.get());
  }
  else if (m_pShortCutFrame)
  {
    SetShortCutFrame(nullptr);
    m_pShortCutFrame.reset();
  }
}

BOOL CMainFrame::RunShortcutKey(UINT nChar)
{
  const T_ShortCutEntry* entry = FindShortCutByVirtualKey((int)nChar);
  if (!entry || !entry->m_pfnAction) return FALSE;
  entry->m_pfnAction();
  return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN)
  {
    const UINT vk = (UINT)pMsg->wParam;
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (vk == VK_F4 && ctrl)
    {
      if (GetActivePage()) CloseActivePageSaving();
      return TRUE;
    }
    if (vk >= VK_F2 && vk <= VK_F11 && !ctrl && RunShortcutKey(vk)) return TRUE;
  }
  return CNewMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::RegisterPageCommandHandlers()
{
  AddCommandHandler(KCmdNewPage, &CMainFrame::OnWindowNew);
  AddCommandHandler(KCmdClosePage, &CMainFrame::OnClosePage);
  AddCommandHandler(KCmdNextView, &CMainFrame::OnNextView);
  AddCommandHandler(KCmdZoomView, &CMainFrame::OnZoomView);
  AddCommandHandler(KCmdClosePane, &CMainFrame::OnClosePane);
  AddCommandHandler(KCmdCloseView, &CMainFrame::OnCloseView);
  AddCommandRangeHandler(KCmdSplitFirst, KCmdSplitLast, &CMainFrame::OnSplitCommand);
  AddCommandRangeHandler(KCmdFontBigger, KCmdFontSmaller, &CMainFrame::OnFontZoomCommand);
  AddCommandHandler(KCmdRemoveCurrentView, &CMainFrame::OnRemoveCurrentView);
  AddCommandHandler(KCmdMinSizeLock, &CMainFrame::OnMinSizeLock);
  AddCommandRangeHandler(KCmdViewBack, KCmdViewForward, &CMainFrame::OnStepViewCommand);
  AddCommandRangeHandler(ID_SPLIT_TOP, ID_SPLIT_RIGHT, &CMainFrame::OnSplitCommand);
}

CMPIChildFrame* CMainFrame::GetActivePage() const { return dynamic_cast<CMPIChildFrame*>(MDIGetActive()); }

CTavrinView* CMainFrame::GetActiveMainView() const
{
  CMPIChildFrame* page = GetActivePage();
  return page ? page->GetActiveMainViewPtr() : nullptr;
}

CIoViewBase* CMainFrame::GetActiveIoView()
{
  // The active page's active main view decides; outside pages, the view a container announced last.
  if (CTavrinView* view = GetActiveMainView())
    if (CIoViewBase* active = view->GetIoViewManager().GetActiveIoView()) return active;
  return GetAnnouncedIoView();
}

CMPIChildFrame* CMainFrame::OpenNewPage(BOOL bNoView)
{
  CMPIChildFrame* active = GetActivePage();
  const BOOL maximized = active ? active->IsMaximizedPage() : TRUE;
  int x = -24, y = -40;
  if (active)
  {
    CRect rc;
    active->GetWindowRect(&rc);
    if (CWnd* area = active->GetParent()) area->ScreenToClient(&rc);
    x = rc.left;
    y = rc.top;
  }
  const CString xml = CMPIChildFrame::GetDefaultXml(bNoView, x, y, nullptr);
  auto* page = new CMPIChildFrame;
  if (!page->Create(nullptr, GetAppName(), 0, CRect(0, 0, 800, 600), this))
  {
    delete page;
    return nullptr;
  }
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  page->FromXml(doc.RootElement());
  page->ShowWindow(SW_SHOW);
  page->MDIActivate();
  // A new page opens maximised when the page active before it was (or when it is the first).
  if (maximized) MDIMaximize(page);
  page->ActivateFirstView(nullptr);
  return page;
}

void CMainFrame::OnWindowNew() { OpenNewPage(FALSE); }

void CMainFrame::OnClosePage()
{
  CMPIChildFrame* page = GetActivePage();
  if (!page)
  {
    MessageBox(L"当前没有可关闭的窗口!", GetAppName(), MB_OK | MB_ICONWARNING);
    return;
  }
  page->DestroyWindow();
}

void CMainFrame::OnNextView()
{
  if (CTavrinView* view = GetActiveMainView()) view->GetIoViewManager().ShowNextIoView();
}

void CMainFrame::OnZoomView() { ToggleMaximizeView(nullptr); }

void CMainFrame::OnSplitCommand(UINT id)
{
  CTavrinView* view = GetActiveMainView();
  CMPIChildFrame* page = GetActivePage();
  if (!view || !page) return;
  const UINT offset = id >= KCmdSplitFirst && id <= KCmdSplitLast ? id - KCmdSplitFirst : id - ID_SPLIT_TOP;
  static const int kTypes[4] = {ELITop, ELIBottom, ELILeft, ELIRight};
  // The new pane is the active one and takes the new views.
  page->InsertViewToLayout(view, kTypes[offset & 3], 0.5);
}

void CMainFrame::OnClosePane()
{
  CTavrinView* view = GetActiveMainView();
  CMPIChildFrame* page = GetActivePage();
  if (view && page) page->DelIoViewFromLayout(view);
}

void CMainFrame::OnCloseView()
{
  if (CTavrinView* view = GetActiveMainView())
    view->GetIoViewManager().SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
}

void CMainFrame::OnFontZoomCommand(UINT id)
{
  // Every view of the active container that can still grow (or shrink) its fonts does, and says so.
  CTavrinView* main = GetActiveMainView();
  if (!main) return;
  CIoViewManager& container = main->GetIoViewManager();
  for (int i = 0; i < container.GetIoViewCount(); ++i)
    if (CIoViewBase* view = container.GetIoView(i)) view->ZoomFont(id == KCmdFontBigger);
}

void CMainFrame::OnMinSizeLock()
{
  if (CTavrinView* main = GetActiveMainView()) main->ToggleMinMaxLock();
}

void CMainFrame::OnRemoveCurrentView()
{
  CTavrinView* main = GetActiveMainView();
  if (main && main->GetIoViewManager().GetIoViewCount() > 1)
    main->GetIoViewManager().SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
}

void CMainFrame::OnStepViewCommand(UINT id)
{
  if (CTavrinView* main = GetActiveMainView()) main->GetIoViewManager().StepIoView(id == KCmdViewBack);
}

BOOL CMainFrame::ToggleMaximizeView(CWnd* pViewOrMainView)
{
  CWnd* from = pViewOrMainView ? pViewOrMainView : GetActiveMainView();
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(from);
  if (!from || !page) return FALSE;
  // Each splitter on the way up shows only the pane that leads to the view, or shows both again.
  const BOOL zoom = !page->IsViewMaximized();
  CWnd* child = from;
  for (CWnd* wnd = from->GetParent(); wnd && wnd != page; child = wnd, wnd = wnd->GetParent())
  {
    auto* split = dynamic_cast<CBiSplitterWnd*>(wnd);
    if (!split) continue;
    const int pane = split->GetPaneIndex(child);
    if (pane < 0) continue;
    const double scale = pane == 0 ? ZOOM_PANE0_SCALE : 1 - ZOOM_PANE0_SCALE;
    if (zoom != (split->GetZoomedPane() != nullptr)) split->SetScale(scale, TRUE);
  }
  page->SetViewMaximized(zoom);
  page->RecalcLayout();
  page->Invalidate();
  return TRUE;
}

CIoViewBase* CMainFrame::CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager* pTarget)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iCmdId);
  if (!record || !record->m_pIoViewClass) return nullptr;
  CIoViewManager* target = pTarget;
  if (!target && m_pTargetMainView)
  {
    target = &m_pTargetMainView->GetIoViewManager();
    m_pTargetMainView = nullptr;
  }
  if (!target)
  {
    CTavrinView* view = GetActiveMainView();
    if (!view)
      if (CMPIChildFrame* page = OpenNewPage(TRUE)) view = page->GetActiveMainViewPtr();
    if (!view) return nullptr;
    target = &view->GetIoViewManager();
  }
  // A view of the class already in the container is shown again.
  for (int i = 0; i < target->GetIoViewCount(); ++i)
  {
    CIoViewBase* view = target->GetIoView(i);
    if (view && view->GetRuntimeClass() == record->m_pIoViewClass)
    {
      if (bActivate) target->SelectIoView(i);
      return view;
    }
  }
  CIoViewBase* before = target->GetActiveIoView();
  CMerch* merch = target->GetCurrentMerch();
  auto* view = dynamic_cast<CIoViewBase*>(record->m_pIoViewClass->CreateObject());
  if (!view) return nullptr;
  view->SetViewData(Hub());
  view->SetIoViewManager(target);
  if (!view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, target, CRect(0, 0, 0, 0), KIoViewControlId))
  {
    view->SetIoViewManager(nullptr);
    delete view;
    return nullptr;
  }
  if (before)
    for (int c = 0; c < ESCCount; ++c) view->SetIoViewColor(c, before->GetIoViewColor(c));
  target->AddIoView(view);
  target->AddTab(record->m_StrLongName, record->m_StrShortName, record->m_StrDescription);
  target->SetTabImage(target->GetTabCount() - 1, 0);
  // The new view shows the container's merchandise, else "000001" of market 0.
  CViewData* hub = Hub();
  if (!merch && hub) hub->m_MerchManager.FindMerch(L"000001", 0, merch);
  if (merch) view->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
  if (bActivate)
  {
    target->SelectIoView(target->GetTabCount() - 1);
    target->OnTabChanged();
  }
  return view;
}

void CMainFrame::SetTargetMainView(CWnd* pMainView) { m_pTargetMainView = dynamic_cast<CTavrinView*>(pMainView); }

void CMainFrame::OnMainViewGone(CWnd* pMainView)
{
  if (m_pTargetMainView == pMainView) m_pTargetMainView = nullptr;
}

CString CMainFrame::GetAppName() { return static_cast<const CMainFrame*>(this)->GetAppName(); }

BOOL CMainFrame::AskTabName(CString& StrName)
{
  CDlgTabName dialog(this);
  dialog.SetName(StrName);
  if (dialog.DoModal() != IDOK) return FALSE;
  StrName = dialog.GetName();
  return TRUE;
}

void CMainFrame::AddRecentMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  std::erase(m_aRecentMerchs, pMerch);
  m_aRecentMerchs.insert(m_aRecentMerchs.begin(), pMerch);
  if ((int)m_aRecentMerchs.size() > KRecentMerchCount) m_aRecentMerchs.resize(KRecentMerchCount);
}
