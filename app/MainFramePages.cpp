// The main frame's pages: new pages, view creation by command, the view actions on the active page
// (next view, zoom, splits, closing panes and views) and the lookups of the active main view and view.
#include <tinyxml.h>

#include <algorithm>
#include <iterator>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/MainFrameCaption.h"
#include "ui/DlgRecentMerch.h"
#include "app/TavrinApp.h"
#include "common/CommandIds.h"
#include "common/ShortCutMgr.h"
#include "platform/gui/Bitmap.h"
#include "controls/statusbar/StatusBarEx.h"
#include "controls/toolbar/TBWnd.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Keys.h"
#include "controls/BiSplitterWnd.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/MDIClientEx.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/MPIDocTemplate.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "ui/AdjustViewLayoutDlg.h"
#include "ui/DlgTabName.h"

namespace {

// The view actions of the views' menus (34003..34013) and the page commands.
constexpr UINT KCmdNewPage = 57648;
constexpr UINT KCmdClosePage = 34501;
constexpr UINT KCmdNextView = 34003;
constexpr UINT KCmdZoomView = 34005;
constexpr UINT KCmdSplitFirst = 34008;  // 34008..34011: top, bottom, left, right
constexpr UINT KCmdSplitLast = 34011;
constexpr UINT KCmdCloseView = 34013;
constexpr UINT KCmdFontBigger = 34006;
constexpr UINT KCmdFontSmaller = 34007;
constexpr UINT KCmdRemoveCurrentView = 33001;
constexpr UINT KCmdViewBack = 46985;
constexpr UINT KCmdViewForward = 46986;
constexpr UINT KCmdMinSizeLock = 46001;
constexpr UINT KCmdPrint = 46962;
constexpr UINT KCmdMainViewFirst = 32773;  // splits right, left, top, bottom, tab; close pane; layout dialog
constexpr UINT KCmdMainViewLast = 32779;

// The shortcut table's view of the frame: the page keys open their pages by name, F7 zooms (the command of
// 放大(&Z)\tF7, as the 编辑 menu shows it), F8 switches the K-line period.
class CFrameShortCuts : public IShortCutFrame
{
public:
  explicit CFrameShortCuts(CMainFrame* frame) : m_frame(frame) {}
  void OpenPage(const CString& StrName, BOOL bReload) override { m_frame->OpenPageByName(StrName, bReload); }
  void ToggleMaximizeView() override { m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(KCmdZoomView, 0), 0); }
  void SwitchKLinePeriod(int iPeriod) override { m_frame->SwitchKLinePeriod(iPeriod); }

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

void CMainFrame::SetKeyboardWizardOwner(CWnd* pOwner, int iMode)
{
  if (m_bWizardOwnerLocked) return;
  m_pKeyboardWizardOwner = pOwner;
  m_iKeyboardWizardMode = pOwner ? iMode : 6;
}

BOOL CMainFrame::ToggleMaximizeActivePage(CMPIChildFrame* pPage)
{
  CMPIChildFrame* page = pPage ? pPage : GetActivePage();
  CTavrinView* view = page ? page->GetActiveMainViewPtr() : nullptr;
  return view ? ToggleMaximizeView(view) : FALSE;
}

CTavrinView* CMainFrame::FindMainView(CWnd* pWnd, CTavrinView* pView)
{
  if (!pWnd) return nullptr;
  if (auto* main = dynamic_cast<CTavrinView*>(pWnd)) return !pView || main == pView ? main : nullptr;
  std::vector<CWnd*> children;
  if (pWnd->GetSafeHwnd())
    platform::ForEachChildWindow(pWnd->GetSafeHwnd(), [&](HWND h) {
      CWnd* child = CWnd::FromHandle(h);
      if (child && child->GetParent() == pWnd) children.push_back(child);
      return true;
    });
  for (CWnd* child : children)
    if (CTavrinView* found = FindMainView(child, pView)) return found;
  return nullptr;
}

void CMainFrame::RegisterPageCommandHandlers()
{
  AddCommandHandler(KCmdNewPage, &CMainFrame::OnWindowNew);
  AddCommandHandler(KCmdClosePage, &CMainFrame::OnClosePage);
  // Enabled while a page is active that is not the start page (which may not be closed).
  AddUpdateHandler(KCmdClosePage, KCmdClosePage, [this](CCmdUI* ui) {
    CMPIChildFrame* page = GetActivePage();
    ui->Enable(page && page != CCfmManager::Instance().FindLastCfmFrame() ? TRUE : FALSE);
  });
  AddCommandHandler(KCmdNextView, &CMainFrame::OnNextView);
  AddCommandHandler(KCmdZoomView, &CMainFrame::OnZoomView);
  AddCommandHandler(ID_VIEW_CLOSE_PANE, &CMainFrame::OnClosePane);
  AddCommandHandler(KCmdCloseView, &CMainFrame::OnCloseView);
  AddCommandRangeHandler(KCmdSplitFirst, KCmdSplitLast, &CMainFrame::OnSplitCommand);
  AddCommandRangeHandler(KCmdFontBigger, KCmdFontSmaller, &CMainFrame::OnFontZoomCommand);
  AddCommandHandler(KCmdRemoveCurrentView, &CMainFrame::OnRemoveCurrentView);
  AddCommandHandler(KCmdMinSizeLock, &CMainFrame::OnMinSizeLock);
  AddUpdateHandler(KCmdMinSizeLock, KCmdMinSizeLock, [this](CCmdUI* ui) {  // checked while the lock is on
    CTavrinView* main = GetActiveMainView();
    ui->SetCheck(main && main->m_bMinMax ? 1 : 0);
    ui->Enable(main && main->CanToggleMinMaxLock());
  });
  AddCommandRangeHandler(KCmdViewBack, KCmdViewForward, &CMainFrame::OnStepViewCommand);
  AddCommandRangeHandler(ID_SPLIT_TOP, ID_SPLIT_RIGHT, &CMainFrame::OnSplitCommand);
  AddCommandRangeHandler(KCmdMainViewFirst, KCmdMainViewLast, &CMainFrame::OnMainViewCommand);
  AddCommandHandler(KCmdPrint, KCmdPrint, [this](UINT) { OnPrintActivePage(FALSE); });
  AddCommandHandler(ID_PRINT_PREVIEW, ID_PRINT_PREVIEW, [this](UINT) { OnPrintActivePage(TRUE); });
}

CRect CMainFrame::GetPrintCaptureRect()
{
  // The client area in screen coordinates, below a shown re-bar and above a shown status line.
  CRect rect;
  GetClientRect(&rect);
  ClientToScreen(&rect);
  if (m_wndReBar.GetSafeHwnd() && m_wndReBar.IsWindowVisible())
  {
    CRect bar;
    m_wndReBar.GetWindowRect(&bar);
    rect.top += bar.Height();
  }
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd() && m_pStatusBar->IsWindowVisible())
  {
    CRect bar;
    m_pStatusBar->GetWindowRect(&bar);
    rect.bottom -= bar.Height();
  }
  return rect;
}

BOOL CMainFrame::CapturePrintImage(CBitmap& image)
{
  UpdateWindow();
  const CRect rect = GetPrintCaptureRect();
  QWidget* widget = GetWidget();
  if (rect.Width() <= 0 || rect.Height() <= 0 || !widget) return FALSE;
  // The frame's own picture of that rectangle: what the user sees of the program there, also where another
  // window lies over it or no screen can be read.
  const QPoint topLeft = widget->mapFromGlobal(QPoint(rect.left, rect.top));
  const QPixmap picture = widget->grab(QRect(topLeft, QSize(rect.Width(), rect.Height())));
  return !picture.isNull() && image.CreateFromImage(picture.toImage()) ? TRUE : FALSE;
}

void CMainFrame::OnPrintActivePage(BOOL bPreview)
{
  // The screen as the user sees it goes on paper through the active page's main view.
  CTavrinView* view = GetActiveMainView();
  if (!view) return;
  CBitmap image;
  if (!CapturePrintImage(image)) return;
  if (bPreview)
    view->PrintPreviewImage(&image);
  else
    view->PrintImage(&image);
}

namespace {

// The application's about text of its number (1 to 3 the lines, 4 the copyright), null for another number.
CString* AboutTextOf(CTavrinApp* app, int iText)
{
  if (!app) return nullptr;
  CSysConfig& config = app->m_SysConfig;
  switch (iText)
  {
    case 1: return &config.m_StrAboutStr1;
    case 2: return &config.m_StrAboutStr2;
    case 3: return &config.m_StrAboutStr3;
    case 4: return &config.m_StrCopyRight;
    default: return nullptr;
  }
}

}  // namespace

CString CMainFrame::GetAboutText(int iText)
{
  const CString* text = AboutTextOf(AfxGetTavrinApp(), iText);
  return text ? *text : CString();
}

void CMainFrame::SetAboutText(int iText, const CString& StrText)
{
  if (CString* text = AboutTextOf(AfxGetTavrinApp(), iText)) *text = StrText;
}

void CMainFrame::OnMainViewCommand(UINT id)
{
  if (CTavrinView* view = GetActiveMainView()) view->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
}

void CMainFrame::OpenLayoutDialog(CWnd* pMainView)
{
  if (m_pAdjustViewLayoutDlg || !pMainView) return;
  auto* dialog = new CAdjustViewLayoutDlg(nullptr);
  m_pAdjustViewLayoutDlg = dialog;
  if (!dialog->CreateOver(this))
  {
    m_pAdjustViewLayoutDlg = nullptr;
    dialog->SetAutoDelete(FALSE);
    delete dialog;
    return;
  }
  dialog->SetCurrentView(pMainView);
  if (m_pAdjustViewLayoutDlg == dialog) dialog->ShowWindow(SW_SHOW);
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
  const std::map<int, CMerch*> groups = bNoView ? std::map<int, CMerch*>() : CollectGroupMerchs();
  CMPIChildFrame* page = CreatePageFrame();
  if (!page) return nullptr;
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  page->FromXml(doc.RootElement());
  page->ShowWindow(SW_SHOW);
  page->MDIActivate();
  // The time-sharing page made afresh (the one opened before is gone) comes up in the middle of the page
  // area; any other new page opens maximised when the page active before it was (or when it is the first).
  // A page that came up maximised with the others (the pages are maximised together) keeps filling the area.
  if (m_bOpeningTrendPage && !::IsWindow(m_hTrendPage))
  {
    if (!page->IsZoomed()) page->CenterWindow(m_wndMDIClient.get());
  }
  else if (maximized)
    MDIMaximize(page);
  page->ActivateFirstView(nullptr);
  // Its default view shows the current merchandise, not none.
  for (const auto& [group, merch] : groups) ShowGroupMerchInPage(page, group, merch);
  return page;
}

CMPIChildFrame* CMainFrame::CreatePageFrame()
{
  CTavrinApp* app = AfxGetTavrinApp();
  if (app && app->m_pDocTemplate) return app->m_pDocTemplate->CreateNewFrame(this, CMPIDocTemplate::KPageResourceId);
  // Before the application made its template (tests and tools): one of the same kind.
  return CMPIDocTemplate().CreateNewFrame(this, CMPIDocTemplate::KPageResourceId);
}

void CMainFrame::OnWindowNew() { OpenNewPage(FALSE); }

void CMainFrame::OnClosePage()
{
  CMPIChildFrame* page = GetActivePage();
  if (!page)
  {
    MessageBox(GetLanguageText(L"MainFrm_4684_0", L"当前无可关闭窗口"), GetAppName(), MB_OK | MB_ICONWARNING);
    return;
  }
  // A named page is saved first; the start page stays open.
  CloseActivePageSaving();
}

void CMainFrame::OnNextView()
{
  if (CTavrinView* view = GetActiveMainView()) view->GetIoViewManager().ShowNextIoView();
}

void CMainFrame::OnZoomView() { ToggleMaximizeView(nullptr); }

void CMainFrame::ActivatePage(CWnd* pPage)
{
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(pPage);
  if (page && GetActivePage() != page) MDIActivate(page);
}

void CMainFrame::OnSplitCommand(UINT id)
{
  CTavrinView* view = GetActiveMainView();
  CMPIChildFrame* page = GetActivePage();
  if (!view || !page) return;
  const UINT offset = id >= KCmdSplitFirst && id <= KCmdSplitLast ? id - KCmdSplitFirst : id - ID_SPLIT_TOP;
  static const int kTypes[4] = {ELITop, ELIBottom, ELILeft, ELIRight};
  // The new pane is the active one and takes the new views.
  view->SplitView(kTypes[offset & 3], 0.5);
}

void CMainFrame::OnClosePane()
{
  CTavrinView* view = GetActiveMainView();
  CMPIChildFrame* page = GetActivePage();
  if (view && page) page->DelIoViewFromLayout(view);
}

void CMainFrame::OnCloseView()
{
  CTavrinView* view = GetActiveMainView();
  if (!view) return;
  view->GetIoViewManager().SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
  // An emptied pane takes the next view made on a command.
  if (::IsWindow(view->GetSafeHwnd()) && view->GetIoViewManager().GetIoViewCount() == 0) SetTargetMainView(view);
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
  // The container of the active business view, else that of the active page's main view.
  CIoViewBase* active = GetActiveIoView();
  CIoViewManager* container = active ? active->GetIoViewManager() : nullptr;
  if (!container)
    if (CTavrinView* main = GetActiveMainView()) container = &main->GetIoViewManager();
  if (!container) return;
  container->StepIoView(id == KCmdViewBack);
  if (id != KCmdViewForward) return;
  // After a forward step the caption and the whole window are drawn again.
  if (m_pCaption) m_pCaption->Invalidate();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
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

CIoViewManager* CMainFrame::ResolveViewTarget(CIoViewManager* pTarget)
{
  if (pTarget) return pTarget;
  CIoViewManager* target = nullptr;
  if (m_pTargetMainView)
  {
    // The main view remembered for the next view only while it is on the page the user works in: one left
    // behind on another page would take the view there and bring that page up.
    CMPIChildFrame* active = GetActivePage();
    if (!active || CMPIChildFrame::FindPageOf(m_pTargetMainView) == active) target = &m_pTargetMainView->GetIoViewManager();
    m_pTargetMainView = nullptr;
  }
  if (target) return target;
  CTavrinView* view = GetActiveMainView();
  if (!view)
    if (CMPIChildFrame* page = OpenNewPage(TRUE)) view = page->GetActiveMainViewPtr();
  return view ? &view->GetIoViewManager() : nullptr;
}

CIoViewBase* CMainFrame::MakeIoViewIn(const T_IoViewObject* pRecord, CIoViewManager* pTarget, TiXmlElement* pElement)
{
  auto* view = dynamic_cast<CIoViewBase*>(pRecord->m_pIoViewClass->CreateObject());
  if (!view) return nullptr;
  view->SetViewData(Hub());
  view->SetIoViewManager(pTarget);
  // A K-line chart made on the user's command shows as many bars as its host is wide / 15; one read from an
  // element keeps the count it was saved with.
  if (auto* kline = dynamic_cast<CIoViewKLine*>(view); kline && !pElement) kline->SetSizeFromWidth(true);
  if (!view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, pTarget, CRect(0, 0, 0, 0), KIoViewControlId) ||
      (pElement && !view->FromXml(pElement)))
  {
    view->SetIoViewManager(nullptr);
    if (view->GetSafeHwnd()) view->DestroyWindow();
    delete view;
    return nullptr;
  }
  pTarget->AddIoView(view);
  pTarget->AddTab(pRecord->m_StrLongName, pRecord->m_StrShortName, pRecord->m_StrDescription);
  pTarget->SetTabImage(pTarget->GetTabCount() - 1, 0);
  view->SetChildFrameTitle();
  return view;
}

CIoViewBase* CMainFrame::CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager* pTarget)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iCmdId);
  if (!record || !record->m_pIoViewClass) return nullptr;
  // The view the user worked in: the one shown takes its look.
  CIoViewBase* activeBefore = GetActiveIoView();
  CIoViewManager* target = ResolveViewTarget(pTarget);
  if (!target) return nullptr;
  CMerch* merch = target->GetCurrentMerch();
  // A view of the class (or of a class derived from it) already in the container is shown again, with the
  // container's merchandise.
  for (int i = 0; i < target->GetIoViewCount(); ++i)
  {
    CIoViewBase* view = target->GetIoView(i);
    if (view && view->IsKindOf(record->m_pIoViewClass))
    {
      if (!merch) merch = FindMerchForNewView(view);
      TakeOverLook(view, activeBefore);
      HandMerchToNewView(view, merch);
      if (bActivate) target->SelectIoView(i);
      ApplyBoldSwitch(view);
      return view;
    }
  }
  CIoViewBase* view = MakeIoViewIn(record, target, nullptr);
  if (!view) return nullptr;
  // The new view shows the container's merchandise, else its group's, else "000001" of market 0.
  if (!merch) merch = FindMerchForNewView(view);
  TakeOverLook(view, activeBefore);
  HandMerchToNewView(view, merch);
  if (bActivate)
  {
    target->SelectIoView(target->GetTabCount() - 1);
    target->OnTabChanged();
  }
  ApplyBoldSwitch(view);
  return view;
}

void CMainFrame::TakeOverLook(CIoViewBase* pView, CIoViewBase* pBefore)
{
  if (!pView || !pBefore || pView == pBefore || !::IsWindow(pBefore->GetSafeHwnd())) return;
  for (int c = 0; c < ESCCount; ++c) pView->SetIoViewColor(c, pBefore->GetIoViewColor(c));
  pView->SetUseFaceCheme(pBefore->GetUseFaceCheme());
  // The face store keeps the look of six kinds of view: the view's kind takes these colours.
  static const int kKeptKinds[] = {33374, 33351, 33357, 33352, 33354, 33367};
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(pView);
  CFaceScheme* store = CFaceScheme::Instance();
  if (store && record && std::find(std::begin(kKeptKinds), std::end(kKeptKinds), record->m_iCmdId) != std::end(kKeptKinds))
  {
    CFaceScheme::T_IoViewTypeFaceObject face;
    if (!store->GetIoViewTypeFace(pView, face)) face.RuntimeClass = pView->GetRuntimeClass();
    for (int c = 0; c < ESCCount; ++c) face.Colors[c] = pBefore->GetIoViewColor(c);
    store->SetIoViewTypeFace(face);
  }
  if (pView->GetSafeHwnd()) pView->Invalidate();
}

CIoViewBase* CMainFrame::CreateIoViewFromXml(int iCmdId, BOOL bActivate, CIoViewManager* pTarget,
                                             TiXmlElement* pElement, BOOL bKeepAsSaved)
{
  if (!pElement) return nullptr;
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iCmdId);
  if (!record || !record->m_pIoViewClass) return nullptr;
  CIoViewBase* activeBefore = GetActiveIoView();
  CIoViewManager* target = ResolveViewTarget(pTarget);
  if (!target) return nullptr;
  CMerch* containerMerch = target->GetCurrentMerch();
  // A view of the same class in the container gives way to the one read from the element.
  for (int i = 0; i < target->GetIoViewCount(); ++i)
    if (CIoViewBase* old = target->GetIoView(i); old && old->GetRuntimeClass() == record->m_pIoViewClass)
    {
      if (old == activeBefore) activeBefore = nullptr;  // destroyed below: nothing to take a look from
      target->DeleteIoView(i);
      break;
    }
  CIoViewBase* view = MakeIoViewIn(record, target, pElement);
  if (!view) return nullptr;
  // The group's merchandise when the group has one; a view outside any group takes the container's, unless it
  // is to stay as it was saved.
  CMerch* merch = nullptr;
  if (!FindGroupMerch(view->GetGroupId(), merch)) merch = nullptr;
  if (!merch && view->GetGroupId() <= 0 && !bKeepAsSaved) merch = containerMerch;
  // A view to stay as it was saved keeps its own look; otherwise it takes that of the view worked in.
  if (!bKeepAsSaved) TakeOverLook(view, activeBefore);
  HandMerchToNewView(view, merch);
  if (bActivate)
  {
    target->SelectIoView(target->GetTabCount() - 1);
    target->OnTabChanged();
  }
  return view;
}

void CMainFrame::ApplyBoldSwitch(CIoViewBase* pView)
{
  // While the main bar's bold switch is on, every view shown on a command writes in bold too (its four fonts
  // at weight 700; the view tells the frame of the font change itself).
  if (pView && ::IsWindow(pView->GetSafeHwnd()) && m_pMainToolBar && m_pMainToolBar->GetBold())
    pView->SetIoViewFontBold(TRUE);
}

void CMainFrame::HandMerchToNewView(CIoViewBase* pView, CMerch* pMerch)
{
  if (!pView) return;
  const HWND wnd = pView->GetSafeHwnd();
  if (pMerch && pMerch != pView->GetMerch() && !pView->IsNoMerchOnCreate()) pView->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
  // What it shows comes from the servers now: a view made on a command asks for its data at once.
  if (::IsWindow(wnd)) pView->ForceRequestViewData();
  if (CViewData* hub = Hub()) hub->RebuildPushRegistrations();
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

int CMainFrame::ChangeViewMerch(CMerch* pMerch, CIoViewBase* pView)
{
  CIoViewBase* view = pView ? pView : GetActiveIoView();
  CViewData* hub = Hub();
  if (pMerch && view && hub) hub->OnViewMerchChanged(view, pMerch);
  return 0;
}

void CMainFrame::ChangeViewMerchByCode(int iMarketId, const CString& StrCode)
{
  CViewData* hub = Hub();
  CMerch* merch = nullptr;
  if (hub) hub->m_MerchManager.FindMerch(StrCode, iMarketId, merch);
  if (merch && GetActiveIoView()) ChangeViewMerch(merch, nullptr);
}

void CMainFrame::AddRecentMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  std::erase(m_aRecentMerchs, pMerch);
  m_aRecentMerchs.insert(m_aRecentMerchs.begin(), pMerch);
  if ((int)m_aRecentMerchs.size() > KRecentMerchCount) m_aRecentMerchs.resize(KRecentMerchCount);
  if (m_pDlgRecentMerch) m_pDlgRecentMerch->Refresh();
}
