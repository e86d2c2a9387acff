/*
 * Implements a pane of a page: a window that holds one view container, draws a 1 px frame around
 * it and shows a hint while the container is empty. Size, focus and activation arrive here and are
 * passed on to the container, while the page, found by walking up the parents, decides which pane
 * is active. The main frame is told which pane the next command is for. ToXml and FromXml carry
 * the pane's state and wrap the container's own element.
 */
#include "ioview/TavrinView.h"

#include "ioview/IoViewTrend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "common/Language.h"
#include "controls/BiSplitterWnd.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Pen.h"

// The factory uses the default constructor, so an object made by name has no window until CreateIn
// is called.
IMPLEMENT_DYNCREATE(CTavrinView, CWnd)

CTavrinView::CTavrinView() = default;

// DestroyWindow leads to PostNcDestroy, which deletes the object while m_bAutoDelete is set;
// clearing the flag first prevents a second delete. The window goes in the destructor's body,
// while the container member still exists.
CTavrinView::~CTavrinView()
{
  m_bAutoDelete = FALSE;  // already being deleted
  if (m_hWnd) DestroyWindow();
}

// The pane starts with an empty rectangle and gets its real size later, through OnSize.
BOOL CTavrinView::CreateIn(CWnd* pParent, UINT nID)
{
  return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
}

int CTavrinView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  // Returning -1 makes the creation of the pane's window fail, so a pane that was created has its
  // container window.
  if (!m_IoViewManager.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, client, KIoViewControlId)) return -1;
  LayoutContainer();
  return 0;
}

void CTavrinView::OnDestroy()
{
  // The page is told before the base class handles the destruction, while the parent chain that
  // FindPageOf needs is still there.
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->OnMainViewGone(this);
  CWnd::OnDestroy();
}

void CTavrinView::PostNcDestroy()
{
  // Any main view going closes the layout dialog.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (ILayoutDialog* dialog = frame->GetLayoutDialog()) dialog->SetCurrentView(nullptr);
  // Has to stay the last statement, since no member may be touched after it.
  if (m_bAutoDelete) delete this;
}

void CTavrinView::LayoutContainer()
{
  // A size message can come before OnCreate has made the container.
  if (!m_IoViewManager.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // The margin of 1 px leaves room for the frame that DrawEmptyHint draws; a container over the
  // whole client area would cover it.
  rc.DeflateRect(1, 1);
  // A pane of 0 x 0 deflates to left 1 and right -1; the clamp turns that into an empty rectangle
  // at 1 instead of a negative width.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  m_IoViewManager.MoveWindow(&rc, TRUE);
}

void CTavrinView::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  LayoutContainer();
}

CString CTavrinView::GetEmptyHint(BOOL bPageZoomed)
{
  CLanguage* language = CLanguage::Instance();
  return bPageZoomed ? language->GetText(L"TavrinView_655_0", L"请先[开始页面设置], 然后设置本窗口显示内容.")
                     : language->GetText(L"TavrinView_659_0", L"请设置本窗口显示内容.");
}

void CTavrinView::OnPaint(CDC* pDC)
{
  // While a split is being dragged the preview takes the place of both the hint and the frame.
  if (m_iDragMode != 0 && m_bDragPressed)
  {
    // The split preview: the view's area with the line where the new border would go.
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_clrBk);
    CPen pen(PS_SOLID, 2, CFaceScheme::GetReverseColor(m_clrBk));
    CPen* old = pDC->SelectObject(&pen);
    // Modes 1 and 2 give a vertical line at the pointer's x, the other modes a horizontal one at
    // its y.
    if (m_iDragMode == 1 || m_iDragMode == 2)
    {
      pDC->MoveTo(m_ptDrag.x, 0);
      pDC->LineTo(m_ptDrag.x, rc.Height());
    }
    else
    {
      pDC->MoveTo(0, m_ptDrag.y);
      pDC->LineTo(rc.Width(), m_ptDrag.y);
    }
    // The old pen goes back before the local one is destroyed, as a pen must not be deleted while
    // selected.
    pDC->SelectObject(old);
    return;
  }
  DrawEmptyHint(pDC);
}

void CTavrinView::DrawEmptyHint(CDC* pDC)
{
  if (!pDC || !m_hWnd || !IsWindowVisible()) return;
  CRect rc;
  GetClientRect(&rc);
  CFaceScheme* faces = CFaceScheme::Instance();
  // A suspended pane gets no hint, but its frame is still drawn below.
  if (!m_bSuspended && IsIoViewManagerEmpty())
  {
    pDC->FillSolidRect(&rc, m_clrBk);
    pDC->SetTextColor(CFaceScheme::GetReverseColor(m_clrBk));
    CFont font;
    CFont* oldFont = nullptr;
    if (faces && faces->GetSysFontObject(1, font)) oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect text = rc;
    text.left += 7;
    text.top += 5;
    pDC->DrawText(GetEmptyHint(IsPageZoomed()), &text, DT_WORDBREAK | DT_VCENTER);
    pDC->SetBkMode(oldMode);
    if (oldFont) pDC->SelectObject(oldFont);
  }
  // The frame tells the active page's active main view from the others; with no active page there is none.
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  CMDIFrameWnd* mainFrame = page ? page->GetMDIFrame() : nullptr;
  CWnd* activePage = mainFrame ? mainFrame->MDIGetActive() : nullptr;
  if (!activePage) return;
  // Both conditions count: the active pane of a page in the background gets the inactive colour,
  // so at most one pane stands out in the whole frame.
  if (activePage == page && page->GetActiveMainViewPtr() == this)
  {
    CBrush brush(faces ? faces->GetActiveFrameColor() : KTavrinViewActiveFrame);
    pDC->FrameRect(&rc, &brush);
  }
  else
  {
    const COLORREF clr = faces ? faces->GetSpliterColor() : KTavrinViewInactiveFrame;
    pDC->Draw3dRect(&rc, clr, clr);
  }
}

void CTavrinView::RedrawEmptyHint()
{
  if (!m_hWnd) return;
  Invalidate(FALSE);
  // The container covers everything but the margin, so invalidating the pane alone would leave the
  // empty area as it was.
  if (IsIoViewManagerEmpty() && m_IoViewManager.GetSafeHwnd()) m_IoViewManager.Invalidate(FALSE);
}

void CTavrinView::OnActivateView(BOOL bActive)
{
  // Only a change of state goes further. The flag is set before anything else is called, so a
  // nested call with the same state returns here.
  if (m_bActive == bActive) return;
  m_bActive = bActive;
  if (bActive)
  {
    m_IoViewManager.OnIoViewManagerActive();
    // The nearest tabbed splitter remembers this main view for its current tab, while it keeps one per tab.
    for (CWnd* wnd = GetParent(); wnd && !dynamic_cast<CMPIChildFrame*>(wnd); wnd = wnd->GetParent())
      if (auto* tabs = dynamic_cast<CTabSplitWnd*>(wnd))
      {
        if (tabs->GetSavedViewCount() == tabs->m_wndTab.GetTabCount()) tabs->SaveActiveView(tabs->GetCurTab(), this);
        break;
      }
    // A shown view puts its title on the page; a pane with an empty container offers itself as the
    // target for the next view instead.
    if (CIoViewBase* view = m_IoViewManager.GetActiveIoView())
      view->SetChildFrameTitle();
    else if (IsIoViewManagerEmpty())
      // Not while a page is read: its containers fill after their main views come up, and a target taken then
      // would send the next view made by command into a pane that holds views by then.
      if (IIoViewMainFrame* frame = GetIoViewMainFrame(); frame && !frame->IsLayoutLoading()) frame->SetTargetMainView(this);
  }
  else
  {
    m_IoViewManager.OnIoViewManagerDeactive();
  }
  RedrawEmptyHint();
  if (bActive)
    if (IIoViewMainFrame* frame = GetIoViewMainFrame())
      if (ILayoutDialog* dialog = frame->GetLayoutDialog()) dialog->SetCurrentView(this);
}

void CTavrinView::SetSuspended(BOOL b)
{
  // Setting the flag keeps the hint from being drawn, and the loop passes the state to the views
  // of every tab, not only the shown one.
  m_bSuspended = b;
  for (int i = 0; i < m_IoViewManager.GetIoViewCount(); ++i)
    if (CIoViewBase* view = m_IoViewManager.GetIoView(i)) view->SetHideInCollapsedPane(b);
}

int CTavrinView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
  // The base class answers first and its answer is returned unchanged; making this pane the active
  // one has no influence on it.
  const int answer = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetActiveMainView(this);
  return answer;
}

void CTavrinView::OnSetFocus(CWnd* pOldWnd)
{
  CWnd::OnSetFocus(pOldWnd);
  // OnActivateView does nothing when the pane is active already, so focus that comes back to it
  // has to tell the container directly.
  m_IoViewManager.OnIoViewManagerActive();
}

void CTavrinView::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetActiveMainView(this);
  CWnd::OnLButtonDown(nFlags, point);
}

void CTavrinView::ToggleMinMaxLock()
{
  m_bMinMax = !m_bMinMax;
  if (m_bMinMax)
  {
    // Locking takes the current window size as the minimum: a pane of 400 x 300 then reports 400 x
    // 300 in answer to WM_GETMINMAXINFO.
    CRect rc;
    GetWindowRect(&rc);
    m_ptMinTrackSize = CPoint(rc.Width(), rc.Height());
    // The splitters take the new minimum at the page's next layout pass.
    if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->StartRelayoutTimer();
  }
  else
  {
    m_ptMinTrackSize = CPoint(0, 0);
  }
}

BOOL CTavrinView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // Sent with a non-zero wParam when the pane is suspended and with zero when it comes back.
  if (message == UM_BiSplitter_PaneSuspended)
  {
    SetSuspended(wParam != 0);
    *pResult = 0;
    return TRUE;
  }
  // Without the lock the message goes to the base class and m_ptMinTrackSize is not consulted.
  if (message == WM_GETMINMAXINFO && m_bMinMax && lParam)
  {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // The shown view may answer with limits of its own (a panel of fixed height): they are kept as this main
    // view's; a view with nothing to say gets the locked minimum.
    const MINMAXINFO before = *info;
    // The view gets the same structure, so whatever it writes is already the answer to the sender.
    if (CIoViewBase* view = m_IoViewManager.GetActiveIoView(); view && view->GetSafeHwnd())
      view->SendMessage(WM_GETMINMAXINFO, 0, lParam);
    // Any changed byte counts as an answer. With a lock of 400 x 300, a view that sets the minimum
    // to 400 x 120 makes that the stored one; a view that changes nothing leaves 400 x 300 to be
    // filled in below.
    if (std::memcmp(&before, info, sizeof(MINMAXINFO)) != 0)
      m_ptMinTrackSize = CPoint(info->ptMinTrackSize.x, info->ptMinTrackSize.y);
    else
    {
      info->ptMinTrackSize.x = m_ptMinTrackSize.x;
      info->ptMinTrackSize.y = m_ptMinTrackSize.y;
    }
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CTavrinView::PreTranslateMessage(MSG* pMsg)
{
  // Enter belongs to the chart views: on a day K-line chart with the cross cursor it shows the history trend of
  // the bar under the cursor, a time-sharing chart switches to the chart pages of its merchandise; everywhere
  // else it is consumed here.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
  {
    // Only the active view is asked. A K-line chart handles the key itself; for anything else
    // OnEnterKey decides, and it acts on a CIoViewTrend alone.
    if (auto* kline = dynamic_cast<CIoViewKLine*>(m_IoViewManager.GetActiveIoView()))
      kline->OnEnterKey();
    else
      OnEnterKey();
    return TRUE;
  }
  if (PreTranslateMouse(pMsg)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CTavrinView::OnRButtonDown(UINT nFlags, CPoint point)
{
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  // The menu belongs to empty panes; with a view present, or a view maximized in the page, the
  // click gets the default handling.
  if (m_IoViewManager.GetIoViewCount() != 0 || (page && page->IsViewMaximized()))
  {
    CWnd::OnRButtonDown(nFlags, point);
    return;
  }
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // The target is set before the menu opens, because the chosen command goes to the main frame's
  // window, which could not tell otherwise which pane was clicked.
  if (frame) frame->SetTargetMainView(this);
  CLanguage* language = CLanguage::Instance();
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(language->GetText(L"TavrinView_425_0", L"贴上(&P)\tCtrl+V"), MF_STRING, 46988);
  if (CNewMenu* split = menu.AppendODPopupMenu(language->GetText(L"TavrinView_425_1", L"分割窗口")))
  {
    split->AppendODMenu(language->GetText(L"TavrinView_425_2", L"添加上视图"), MF_STRING, 34008);
    split->AppendODMenu(language->GetText(L"TavrinView_425_3", L"添加下视图"), MF_STRING, 34009);
    split->AppendODMenu(language->GetText(L"TavrinView_425_4", L"添加左视图"), MF_STRING, 34010);
    split->AppendODMenu(language->GetText(L"TavrinView_425_5", L"添加右视图"), MF_STRING, 34011);
  }
  menu.AppendODMenu(language->GetText(L"TavrinView_425_6", L"关闭窗口"), MF_STRING, 34012);
  menu.AppendODMenu(language->GetText(L"TavrinView_425_7", L"版面布局"), MF_STRING, 32779);
  menu.LoadToolBar(kMenuIconTable);
  CPoint screen = point;
  // The click is in client coordinates, while the menu is placed in screen coordinates.
  ClientToScreen(&screen);
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  // Without a main frame window the commands come to this pane instead.
  menu.TrackPopupMenu(TPM_VERTICAL, screen.x, screen.y, owner ? owner : this);
  menu.DestroyMenu();
}

// ---- the element ----

CString CTavrinView::ToXml(CWnd* pActiveView)
{
  // One value is written under two names, which FromXml uses for different things: bActive for the
  // tab of the enclosing splitter, bActiveOnly for the page.
  const int active = pActiveView == this ? 1 : 0;
  int zoomed = 0;
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this))
    zoomed = IsWindowVisible() && page->GetMaximizedView() == this ? 1 : 0;
  CString text;
  // An active pane locked at 400 x 300 gets bActive and bActiveOnly 1, bMinMax 1, MinX 400 and
  // MinY 300; without the lock the sizes are written all the same, but FromXml passes over them.
  text.Format(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%d\" %s=\"%d\"  %s=\"%d\"  %s=\"%d\" >\n", L"TavrinView", L"bActive", active,
              L"bActiveOnly", active, L"bF7Max", zoomed, L"bMinMax", (int)m_bMinMax, L"MinX", (int)m_ptMinTrackSize.x,
              L"MinY", (int)m_ptMinTrackSize.y);
  text += m_IoViewManager.ToXml();
  text += L"</TavrinView>\n";
  return text;
}

BOOL CTavrinView::FromXml(CWnd* pParent, TiXmlElement* pElement)
{
  if (!pElement || !pElement->Value() || std::string(pElement->Value()) != "TavrinView") return FALSE;
  // A missing attribute and one without a leading number both read as 0; present tells a missing
  // one from a written 0.
  auto number = [pElement](const char* name, bool* present = nullptr) {
    const char* text = pElement->Attribute(name);
    if (present) *present = text != nullptr;
    return text ? std::atoi(text) : 0;
  };
  if (number("bActive"))
    for (CWnd* wnd = pParent; wnd; wnd = wnd->GetParent())
      if (auto* split = dynamic_cast<CTabSplitWnd*>(wnd))
      {
        // The pane belongs to the tab added last, so with three group ids it is remembered for
        // index 2.
        split->SaveActiveView((int)split->GetGroupIds().size() - 1, this);
        break;
      }
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
  if (number("bActiveOnly") && page) page->SetLoadedActiveView(this);
  bool present = false;
  const int minMax = number("bMinMax", &present);
  // An element without the attribute, such as the one from GetDefaultXml, leaves the lock as it
  // was.
  if (present) m_bMinMax = minMax != 0;
  if (m_bMinMax)
  {
    m_ptMinTrackSize = CPoint(0, 0);
    if (pElement->Attribute("MinX")) m_ptMinTrackSize.x = number("MinX");
    if (pElement->Attribute("MinY")) m_ptMinTrackSize.y = number("MinY");
  }
  TiXmlElement* child = pElement->FirstChildElement();
  // Only the first child is looked at, and it must be the container's element. The attributes have
  // been applied by then, so FALSE does not mean that the pane is unchanged.
  if (!child || !child->Value() || std::string(child->Value()) != CIoViewManager::GetXmlElmValue()) return FALSE;
  return m_IoViewManager.FromXml(child);
}

CString CTavrinView::GetDefaultXml(int iGroupId, BOOL bNoView, CIoViewBase* pView)
{
  // The element carries no attributes, so a pane read from it claims neither its tab nor the
  // page's active place.
  return CString(L"<TavrinView> \n") + CIoViewManager::GetDefaultXml(iGroupId, bNoView, pView) +
         CString(L"</TavrinView> \n");
}

void CTavrinView::OnEnterKey()
{
  const int tab = m_IoViewManager.GetCurTab();
  // An empty container or one without a current tab leaves the key without effect.
  if (m_IoViewManager.GetIoViewCount() == 0 || tab < 0) return;
  CIoViewBase* view = m_IoViewManager.GetIoView(tab);
  // Other kinds of view are left alone; the caller consumes the key either way.
  if (!view || !dynamic_cast<CIoViewTrend*>(view)) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->OnTrendEnter(view);
}
