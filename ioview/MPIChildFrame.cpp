/*
 * Runs a page of the main frame: a window with its own caption band above a tree of tabbed
 * splitters, two-pane splitters and main views. The child window with the id AFX_IDW_PANE_FIRST is
 * the root of that tree, and inserting, deleting and loading views all hand this id on so that
 * GetLayoutRoot keeps finding it. The page draws and hit-tests its band itself, and the buttons
 * act through messages handled in OnWndMsg. ToXml writes the page with its placement, colours and
 * tree, and FromXml rebuilds them from the same element. One view at a time is the active one, and
 * views that go away must be reported through OnMainViewGone.
 */
#include "ioview/MPIChildFrame.h"

#include "controls/menu/NewMenu.h"
#include "platform/gui/Menu.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include <tinyxml.h>

#include <QMdiSubWindow>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "common/CommonUtil.h"
#include "controls/BiSplitterWnd.h"
#include "controls/WebBrowser.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/TavrinView.h"
#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Resources.h"
#include "platform/gui/MDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CMPIChildFrame, CMDIChildWnd)

namespace {

// The group id of the most recently constructed page, as a number: never read through a page pointer.
int g_iLastConstructedGroupId = 1;

// A page behind a maximised page is not shown: its web browsers draw nothing until it comes forward (their
// engine would go on rendering a page nobody sees).
void ShowWebBrowsersOf(CWnd* page, bool bShown)
{
  QWidget* widget = page ? page->GetWidget() : nullptr;
  if (!widget) return;
  for (QWidget* child : widget->findChildren<QWidget*>())
    if (auto* browser = dynamic_cast<CWebBrowser*>(CWnd::FromWidget(child))) browser->SetShown(bShown);
}

// Every page of the frame, with the page that is active (or becoming so).
void FollowCoveredPages(CMDIFrameWnd* frame, CWnd* active)
{
  if (!frame) return;
  // A null or foreign window gives no active page, so nothing counts as covering and the browsers
  // of every page are shown.
  auto* activePage = dynamic_cast<CMPIChildFrame*>(active);
  const bool covering = activePage && activePage->IsMaximizedPage();
  for (CWnd* page : frame->GetPages()) ShowWebBrowsersOf(page, !covering || page == active);
}

constexpr UINT_PTR KTimerIdRelayout = 123458;
constexpr UINT UM_ChildFrame_MaxRestore = 0x0C37;
constexpr UINT UM_ChildFrame_MinRestore = 0x0C38;
constexpr DWORD KPaneStyle = 64;

// Hover and press states of the caption buttons 0 minimise, 1 maximise, 2 close.
int kHoverStateOf(int button) { return button == 0 ? 2 : button == 1 ? 1 : 3; }
// Hover states are 1 to 3 and press states 6 to 8, so a test against 6 tells whether a button is
// being held.
int kPressStateOf(int button) { return button == 0 ? 7 : button == 1 ? 6 : 8; }

// The frame's free view group for a new tab (0, no group, without a frame).
int NextFreeViewGroup()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? frame->GetNextFreeViewGroup() : 0;
}

// Accepts a null element, so callers can pass what they were given without a check of their own.
// The comparison is case-sensitive.
bool Named(const TiXmlElement* pElement, const char* name)
{
  return pElement && pElement->Value() && std::string(pElement->Value()) == name;
}

// The default applies only when the attribute is missing; text that is no number gives 0. A caller
// that must tell a stored 0 from a missing attribute asks for present.
int Number(const TiXmlElement* pElement, const char* name, int def = 0, bool* present = nullptr)
{
  const char* text = pElement->Attribute(name);
  if (present) *present = text != nullptr;
  return text ? std::atoi(text) : def;
}

// Falls back to a fixed name when there is no frame or its name is empty, so titles and tab
// captions made from it are not blank.
CString AppName()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CString name = frame ? frame->GetAppName() : CString();
  return name.IsEmpty() ? CString(L"qlnx") : name;
}

// Escapes the four characters an attribute value may not hold as they are.
CString EscapeAttribute(const CString& text)
{
  CString out;
  // One pass over the source characters, so the ampersand of an entity just written is not escaped
  // a second time.
  for (int i = 0; i < text.GetLength(); ++i)
  {
    const wchar_t c = text[i];
    switch (c)
    {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The direct children of a window, in z-order from the top.
std::vector<CWnd*> Children(CWnd* pParent)
{
  std::vector<CWnd*> out;
  if (!pParent || !pParent->GetSafeHwnd()) return out;
  platform::ForEachChildWindow(pParent->GetSafeHwnd(), [&](HWND h) {
    CWnd* w = CWnd::FromHandle(h);
    // The enumeration can also reach deeper descendants, hence the parent test: a view inside a
    // splitter must not count as a child of the page.
    if (w && w->GetParent() == pParent) out.push_back(w);
    return true;
  });
  return out;
}

}  // namespace

CMPIChildFrame::CMPIChildFrame()
{
  m_StrTitle = AppName();
  g_iLastConstructedGroupId = m_iGroupId;
  // The pictures must be registered before the three loads below can find them by number.
  ioview::RegisterPagePictures();
  // A failed load leaves its pointer null; painting then fills the band with a flat colour and the
  // buttons take their width from the band's height.
  const auto load = [](UINT id, std::unique_ptr<Gdiplus::Image>& image) {
    Gdiplus::Image* loaded = nullptr;
    if (LoadImageFromResource(id, RT_PNG, &loaded)) image.reset(loaded);
  };
  load(IDP_PAGE_BUTTONS, m_pImgButtons);
  load(IDP_PAGE_FRAME_ACTIVE, m_pImgFrameActive);
  load(IDP_PAGE_FRAME_INACTIVE, m_pImgFrameInactive);
}

CMPIChildFrame::~CMPIChildFrame()
{
  m_bAutoDelete = FALSE;  // already being deleted
  if (m_hWnd) DestroyWindow();
}

// While m_bAutoDelete is set, destroying the window also frees the page. The destructor clears the
// flag before it destroys the window, else this delete would run on an object already being
// deleted.
void CMPIChildFrame::PostNcDestroy()
{
  if (m_bAutoDelete) delete this;
}

// Climbs the parent chain starting with the window itself, so a page finds itself. Null when the
// chain holds no page or pWnd is null.
CMPIChildFrame* CMPIChildFrame::FindPageOf(CWnd* pWnd)
{
  for (CWnd* wnd = pWnd; wnd; wnd = wnd->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(wnd)) return page;
  return nullptr;
}

// FromXml sets this number too, so it is the group of the page last constructed or last loaded,
// whichever came later.
int CMPIChildFrame::GetLastConstructedGroupId() { return g_iLastConstructedGroupId; }

// ---- window ----

int CMPIChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The application is asked (it warns when every group is taken), but a new page starts in group 1: its
  // views follow the merchandise the first group shows until the page file says otherwise.
  NextFreeViewGroup();
  m_iGroupId = 1;
  return 0;
}

void CMPIChildFrame::OnDestroy()
{
  // A page closed before it settled came back all the same.
  if (IsSettling()) CCfmManager::Instance().OpenGuard().Settled(m_StrSettlingFile);
  m_StrSettlingFile.Empty();
  // The frame's report page is going: the next one it opens takes the report page's place again.
  if (m_bReportPage)
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->OnReportPageGone(this);
  // The stored face is looked up by the page's pointer, so it has to go before the page does.
  if (CFaceScheme* store = CFaceScheme::Instance()) store->RemoveChildFrameFace(this);
  // Both pointers are dropped before the base class goes on with the destruction, so that nothing
  // called from there reaches a view through them.
  m_pActiveView = nullptr;
  m_pLoadedActiveView = nullptr;
  CMDIChildWnd::OnDestroy();
}

void CMPIChildFrame::OnSize(UINT nType, int cx, int cy)
{
  // The size type is the page area's: a maximised page stays maximised however often the area resizes it.
  const BOOL wasMaximized = m_bMaximized;
  m_bMaximized = nType == SIZE_MAXIMIZED;
  // Only a change of the active page matters here, because it alone decides whether the other
  // pages are covered.
  if (m_bMaximized != wasMaximized && GetMDIFrame() && GetMDIFrame()->MDIGetActive() == this)
    FollowCoveredPages(GetMDIFrame(), this);
  // Only the two top corners are rounded (4 x 4 ellipses); a maximised page is a plain rectangle.
  // The page area's frame around the page takes the same region, so the area shows in the cut corners. The
  // frame drops its region whenever it is resized, after the page heard of the size: it gets it once that
  // resize is over.
  QWidget* widget = GetWidget();
  auto* pageFrame = widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
  if (widget && nType != SIZE_MINIMIZED)
  {
    QRegion region;
    // A page too small for the corners, and a maximised one, leave the region empty, which clears
    // the mask below.
    if (!m_bMaximized && cx >= 8 && cy >= 4)
    {
      // The full width from y 2 down, the top two rows without their outer 2 px, and a small
      // circle in each corner. At a width of 800 the top strip runs from x 2 to 797 and the
      // circles start at x 0 and 796.
      region = QRegion(QRect(0, 2, cx, cy - 2));
      region += QRegion(QRect(2, 0, cx - 4, 2));
      region += QRegion(QRect(0, 0, 4, 4), QRegion::Ellipse);
      region += QRegion(QRect(cx - 4, 0, 4, 4), QRegion::Ellipse);
    }
    // The region is captured by value because the deferred call below runs after this method has
    // returned.
    const auto apply = [region](QWidget* masked) {
      if (region.isEmpty())
        masked->clearMask();
      else
        masked->setMask(region);
    };
    apply(widget);
    // Naming the page frame as the timer's context object makes Qt drop the call if that frame is
    // destroyed first.
    if (pageFrame) QTimer::singleShot(0, pageFrame, [pageFrame, apply] { apply(pageFrame); });
  }
  CMDIChildWnd::OnSize(nType, cx, cy);
  Invalidate(FALSE);
}

// A one-shot delay of 20 ms: OnTimer kills the timer on its first tick and then lays out the
// splitters. Without a window nothing is started.
void CMPIChildFrame::StartRelayoutTimer()
{
  if (m_hWnd) SetTimer(KTimerIdRelayout, 20, nullptr);
}

// Remembers the page file until the page has stood for KSettleMs, when OnTimer reports it as
// settled. If the page is destroyed sooner, OnDestroy reports it instead; both empty the path
// afterwards, so it is not reported twice.
void CMPIChildFrame::WatchSettling(const CString& StrPagePath)
{
  m_StrSettlingFile = StrPagePath;
  if (m_hWnd && IsSettling()) SetTimer(KTimerIdSettled, KSettleMs, nullptr);
}

void CMPIChildFrame::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdRelayout)
  {
    KillTimer(KTimerIdRelayout);
    // Only splitters that are direct children of the page are laid out here, not those inside a
    // tab.
    for (CWnd* child : Children(this))
      if (auto* split = dynamic_cast<CBiSplitterWnd*>(child)) split->RecalcLayout();
  }
  if (nIDEvent == KTimerIdSettled)
  {
    KillTimer(KTimerIdSettled);
    if (IsSettling()) CCfmManager::Instance().OpenGuard().Settled(m_StrSettlingFile);
    m_StrSettlingFile.Empty();
  }
  CMDIChildWnd::OnTimer(nIDEvent);
}

// Empty for a maximised page or one without a window. The button rectangles, the hit test and the
// painting all start from this rectangle, so an empty one switches the whole caption off.
CRect CMPIChildFrame::GetCaptionRect() const
{
  if (m_bMaximized || !m_hWnd) return CRect(0, 0, 0, 0);
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = rc.top + std::min<int>(KChildFrameCaptionHeight, rc.Height());
  return rc;
}

CRect CMPIChildFrame::GetCaptionButtonRect(int iButton) const
{
  const CRect band = GetCaptionRect();
  if (band.IsRectEmpty() || iButton < 0 || iButton > 2) return CRect(0, 0, 0, 0);
  // A frame of the button strip wide, or the band's height without the strip.
  const int width = m_pImgButtons && m_pImgButtons->GetWidth() >= 12 ? (int)m_pImgButtons->GetWidth() / 12 : band.Height();
  // From the right: close 6 px in from the band's end, maximise and minimise one pixel apart.
  const int right = band.right - 6 - (2 - iButton) * (width + 1);
  return CRect(right - width, band.top, right, band.bottom);
}

// Returns 0 minimise, 1 maximise, 2 close, or -1 for none, which is also the answer when the
// caption is empty.
int CMPIChildFrame::CaptionButtonAt(CPoint point) const
{
  for (int i = 0; i < 3; ++i)
    if (GetCaptionButtonRect(i).PtInRect(point)) return i;
  return -1;
}

void CMPIChildFrame::SetNcButtonState(int iState)
{
  // Mouse moves arrive constantly; leaving early on an unchanged state keeps the band from being
  // redrawn for each one.
  if (iState == m_iNcButtonState) return;
  m_iNcButtonState = iState;
  if (m_hWnd) InvalidateRect(GetCaptionRect(), FALSE);
}

void CMPIChildFrame::OnMouseMove(UINT nFlags, CPoint point)
{
  // While a button is held the state is frozen. A hover state set here would overwrite the press
  // that OnLButtonUp looks for.
  if (m_iNcButtonState < 6)
  {
    const int button = CaptionButtonAt(point);
    SetNcButtonState(button < 0 ? 0 : kHoverStateOf(button));
  }
  CMDIChildWnd::OnMouseMove(nFlags, point);
}

void CMPIChildFrame::OnMouseLeave()
{
  if (m_iNcButtonState < 6) SetNcButtonState(0);
  CMDIChildWnd::OnMouseLeave();
}

void CMPIChildFrame::OnLButtonDown(UINT nFlags, CPoint point)
{
  const int button = CaptionButtonAt(point);
  if (button >= 0)
  {
    SetNcButtonState(kPressStateOf(button));
    // The capture brings the release to this window even when the mouse has left it by then, so
    // the press state is cleared.
    SetCapture();
    return;
  }
  SetNcButtonState(0);
  CMDIChildWnd::OnLButtonDown(nFlags, point);
}

void CMPIChildFrame::OnLButtonUp(UINT nFlags, CPoint point)
{
  // Read before the state is reset on the next line, since the press is known from that state
  // alone.
  const bool pressed = m_iNcButtonState >= 6;
  SetNcButtonState(0);
  if (!pressed)
  {
    CMDIChildWnd::OnLButtonUp(nFlags, point);
    return;
  }
  ReleaseCapture();
  // The action follows where the button is released, not where it was pressed.
  switch (CaptionButtonAt(point))
  {
    case 0: SendMessage(UM_ChildFrame_MinRestore); break;
    case 1: SendMessage(UM_ChildFrame_MaxRestore); break;
    // Closing is posted, not sent: it can destroy the page, and this handler has to return first.
    case 2: PostMessage(WM_CLOSE); break;
    default: break;
  }
}

void CMPIChildFrame::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  // Counts only on the free part of the band; a double click on a button or below the band goes to
  // the base class.
  if (GetCaptionRect().PtInRect(point) && CaptionButtonAt(point) < 0)
  {
    // A minimised page comes back to its size; a normal one is maximised, a maximised one restored.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (IsIconic() && frame)
      frame->MDIRestore(this);
    else
      SendMessage(UM_ChildFrame_MaxRestore);
    return;
  }
  CMDIChildWnd::OnLButtonDblClk(nFlags, point);
}

void CMPIChildFrame::RepositionClient(const CRect& rect)
{
  CRect rc = rect;
  // The band lies above the layout; it never takes more than 14 px.
  if (!m_bMaximized) rc.top = std::min<int>(rc.bottom, rc.top + KChildFrameCaptionHeight);
  CMDIChildWnd::RepositionClient(rc);
}

void CMPIChildFrame::OnPaint(CDC* pDC)
{
  const CRect band = GetCaptionRect();
  if (band.IsRectEmpty()) return;
  Gdiplus::Graphics graphics(pDC);
  // The band: the inner part of the active or inactive frame picture stretched over it.
  Gdiplus::Image* frame = m_bNcActive ? m_pImgFrameActive.get() : m_pImgFrameInactive.get();
  // The source leaves out the picture's border: it starts at 2, 2 and is 5 px narrower and 3 px
  // lower than the picture, so one of 20 x 10 gives 15 x 7. The size test keeps both source
  // measures above zero.
  if (frame && frame->GetWidth() > 5 && frame->GetHeight() > 3)
    graphics.DrawImage(frame, Gdiplus::Rect(band.left, band.top, band.Width(), band.Height()), 2, 2,
                       (INT)frame->GetWidth() - 5, (INT)frame->GetHeight() - 3, Gdiplus::UnitPixel);
  else
    pDC->FillSolidRect(&band, m_bNcActive ? KChildFrameBandActive : KChildFrameBandInactive);

  CFont font;
  LOGFONT lf = {};
  if (CFaceScheme* store = CFaceScheme::Instance())
    lf = *store->GetSysFont(ESFSmall);
  else
    lf.lfHeight = -12;
  font.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(KChildFrameTitleColor);
  CRect text = band;
  text.left += 5;
  text.right = GetCaptionButtonRect(0).left - 2;
  pDC->DrawText(m_StrTitle, &text, DT_SINGLELINE | (IsIconic() ? DT_BOTTOM : DT_VCENTER) | DT_LEFT | DT_NOPREFIX);
  // The font must be out of the device context before the local CFont object goes away at the end
  // of this method.
  pDC->SelectObject(old);

  // The buttons: strip frames 0 minimise, 1 maximise (2 while maximised), 3 close; 4 on for the hovered
  // one, 8 on for the pressed one.
  const int frames[3] = {IsIconic() ? 2 : 0, m_bMaximized ? 2 : 1, 3};
  for (int i = 0; i < 3; ++i)
  {
    // The 12 frames of the strip are three rows of four: a hovered close button takes 3 + 4 = 7, a
    // pressed minimise button of a normal page 0 + 8 = 8. One state value serves all three
    // buttons, so at most one of them is lit.
    int index = frames[i];
    if (m_iNcButtonState == kHoverStateOf(i)) index += 4;
    if (m_iNcButtonState == kPressStateOf(i)) index += 8;
    CRect box = GetCaptionButtonRect(i);
    // A button taller than the strip keeps the strip's height, centred.
    if (m_pImgButtons && box.Height() > (int)m_pImgButtons->GetHeight())
      box.DeflateRect(0, (box.Height() - (int)m_pImgButtons->GetHeight()) / 2);
    DrawImageFrame(&graphics, m_pImgButtons.get(), box, 12, index, TRUE);
  }
}

void CMPIChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
  CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
  // Chooses the active or inactive band when the page is next painted; the Invalidate at the end
  // brings that about.
  m_bNcActive = bActivate;
  // The frame's lock mode is the active page's: its views of one group follow one merchandise from the
  // moment it comes up, not only once the tool bar's idle pass has looked.
  if (bActivate)
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetLockMode(m_bMorvexLock);
  // When this page is going back, the page coming forward is passed instead, as it now decides
  // which browsers are covered.
  FollowCoveredPages(GetMDIFrame(), bActivate ? this : pActivateWnd);
  if (m_pActiveView) m_pActiveView->OnActivateView(bActivate);
  Invalidate(FALSE);
}

BOOL CMPIChildFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  switch (message)
  {
    // The page keeps a copy of its own and answers the two text queries from it once a text has
    // been set; until then they go to the base class.
    case WM_SETTEXT:
      m_StrWindowText = lParam ? CString(reinterpret_cast<const wchar_t*>(lParam)) : CString();
      m_bOwnText = TRUE;
      break;  // the default keeps the system's text as well
    case WM_GETTEXT:
      if (!m_bOwnText) break;
      {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        const int count = (int)wParam;
        if (!buffer || count < 1)
        {
          *pResult = 0;
          return TRUE;
        }
        // The count includes the closing null: a text of 10 characters and a count of 5 copy 4
        // characters and the null, and the result is 4.
        const int n = std::min(m_StrWindowText.GetLength(), count - 1);
        std::wmemcpy(buffer, m_StrWindowText.GetString(), (size_t)n);
        buffer[n] = 0;
        *pResult = n;
        return TRUE;
      }
    case WM_GETTEXTLENGTH:
      if (!m_bOwnText) break;
      *pResult = m_StrWindowText.GetLength();
      return TRUE;
    case UM_ChildFrame_MaxRestore:
      if (CMDIFrameWnd* frame = GetMDIFrame())
      {
        if (m_bMaximized)
          frame->MDIRestore(this);
        else
          frame->MDIMaximize(this);
      }
      *pResult = 0;
      return TRUE;
    case WM_GETMINMAXINFO:
      // A page is never made smaller than 100 x 200 pixels.
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam))
      {
        info->ptMinTrackSize.x = KChildFrameMinTrackWidth;
        info->ptMinTrackSize.y = KChildFrameMinTrackHeight;
      }
      *pResult = 0;
      return TRUE;
    case UM_ChildFrame_MinRestore:
      ShowWindow(IsIconic() ? SW_RESTORE : SW_MINIMIZE);
      *pResult = 0;
      return TRUE;
    default:
      break;
  }
  return CMDIChildWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- title, group ----

void CMPIChildFrame::SetChildFrameTitle(const CString& StrTitle, BOOL bForce)
{
  // A forced title sticks: from then on unforced calls change nothing, and only another forced
  // call can replace it.
  if (bForce)
    m_bFixedTitle = TRUE;
  else if (m_bFixedTitle)
    return;
  m_StrTitle = StrTitle;
  if (m_hWnd)
  {
    SetWindowText(StrTitle);
    Invalidate(FALSE);
  }
}

void CMPIChildFrame::SetGroupId(int iGroupId)
{
  // Valid groups are 0 (no group) to 16; any other number is ignored and the old group stays.
  if (iGroupId >= 0 && iGroupId <= 16) m_iGroupId = iGroupId;
}

// ---- zoom ----

void CMPIChildFrame::SetViewMaximized(BOOL bZoomed)
{
  // Only records the flag that GetMaximizedView tests first; no window is moved or resized here.
  if (bZoomed == m_bZoomed) return;
  m_bZoomed = bZoomed;
}

// Walks down from the layout root to the view that fills the page. At each splitter it follows the
// zoomed pane, or without one pane 0 at a scale of 0.5 or more and pane 1 below that. Null when
// nothing is zoomed, or when the walk ends at something other than a main view.
CTavrinView* CMPIChildFrame::GetMaximizedView()
{
  if (!m_bZoomed) return nullptr;
  CWnd* wnd = GetLayoutRoot();
  while (wnd)
  {
    if (auto* split = dynamic_cast<CBiSplitterWnd*>(wnd))
    {
      CWnd* zoomed = split->GetZoomedPane();
      wnd = zoomed ? zoomed : split->GetPane(split->GetScale() >= 0.5 ? 0 : 1);
      continue;
    }
    return dynamic_cast<CTavrinView*>(wnd);
  }
  return nullptr;
}

// ---- layout ----

CWnd* CMPIChildFrame::ChildWithId(CWnd* pParent, UINT nID) const
{
  for (CWnd* w : Children(pParent))
    if ((UINT)w->GetDlgCtrlID() == nID) return w;
  return nullptr;
}

// The layout root is recognised by its id alone, so whatever replaces the root has to take this id
// over, and the old root has to give it up.
CWnd* CMPIChildFrame::GetLayoutRoot() const
{
  return ChildWithId(const_cast<CMPIChildFrame*>(this), AFX_IDW_PANE_FIRST);
}

// The view frees itself with its window once this has succeeded, so callers must not delete the
// result. Null means nothing was left behind.
CTavrinView* CMPIChildFrame::MakeMainView(CWnd* pParent, UINT nID)
{
  auto* view = new CTavrinView;
  view->SetAutoDelete(FALSE);  // a failed creation is deleted here, once
  if (!view->CreateIn(pParent, nID))
  {
    delete view;
    return nullptr;
  }
  view->SetAutoDelete(TRUE);
  return view;
}

namespace {

// Deletes the items at the positions, the last first (the owner-drawn menu drops their records too).
void DeleteMenuPositions(CMenu* pMenu, const std::vector<UINT>& positions)
{
  auto* owner = dynamic_cast<CNewMenu*>(pMenu);
  // Each deletion moves the later items up by one. Taking the highest position first keeps the
  // ones still to come valid.
  for (auto it = positions.rbegin(); it != positions.rend(); ++it)
  {
    if (owner)
      owner->DeleteMenu(*it, MF_BYPOSITION);
    else
      pMenu->DeleteMenu(*it, MF_BYPOSITION);
  }
}

}  // namespace

// Removes nothing but separators: one at the very top and any that directly follows another. A
// menu of separator, item, separator, separator, item loses positions 0 and 3, and the result is
// 2.
int CMPIChildFrame::RemoveLayoutMenuItems(CMenu* pMenu)
{
  if (!pMenu || !pMenu->GetSafeHmenu()) return 0;
  // The owner-drawn menu removes an item's record by its position: one record per item in menu order first.
  if (auto* owner = dynamic_cast<CNewMenu*>(pMenu)) owner->SyncItemData();
  std::vector<UINT> positions;
  bool previousSeparator = false;
  const int count = pMenu->GetMenuItemCount();
  for (int i = 0; i < count; ++i)
  {
    MENUITEMINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    if (!pMenu->GetMenuItemInfo((UINT)i, &info, TRUE)) continue;
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    if (separator && (i == 0 || previousSeparator)) positions.push_back((UINT)i);
    // Also set for a separator that is about to go, so a run of three keeps just its first.
    previousSeparator = separator;
  }
  DeleteMenuPositions(pMenu, positions);
  return (int)positions.size();
}

// Searches depth first and takes the children in z-order, so the first view found is the topmost,
// not necessarily the leftmost. A null start means the whole page, and a start that is itself a
// main view is the answer.
CTavrinView* CMPIChildFrame::FindFirstMainView(CWnd* pFrom)
{
  CWnd* from = pFrom ? pFrom : this;
  if (auto* view = dynamic_cast<CTavrinView*>(from)) return view;
  for (CWnd* child : Children(from))
    if (CTavrinView* view = FindFirstMainView(child)) return view;
  return nullptr;
}

// Here null gives null; passed on as it is, it would search the whole page.
CWnd* CMPIChildFrame::FindMainView(CWnd* pWnd) { return pWnd ? FindFirstMainView(pWnd) : nullptr; }

void CMPIChildFrame::ActivateFirstView(CTavrinView* pView)
{
  CTavrinView* view = pView ? pView : FindFirstMainView();
  if (!view) return;
  if (m_pActiveView) m_pActiveView->OnActivateView(FALSE);
  // Cleared so that SetActiveMainView does not leave early when the view is already the active
  // one: it is told of its activation again, and the old view is not told twice that it lost it.
  m_pActiveView = nullptr;
  SetActiveMainView(view);
}

// The old view hears that it lost the activation before the new one hears that it has it. Nothing
// happens for a window that is no main view or is already active.
void CMPIChildFrame::SetActiveMainView(CWnd* pView)
{
  auto* view = dynamic_cast<CTavrinView*>(pView);
  if (!view || view == m_pActiveView) return;
  if (m_pActiveView) m_pActiveView->OnActivateView(FALSE);
  m_pActiveView = view;
  view->OnActivateView(TRUE);
}

CWnd* CMPIChildFrame::GetActiveMainView() { return m_pActiveView; }

// Must be called before a view's memory goes, else the page keeps a dangling pointer to it. No
// successor is chosen here; the active view is simply none until one is set.
void CMPIChildFrame::OnMainViewGone(CTavrinView* pView)
{
  if (m_pActiveView == pView) m_pActiveView = nullptr;
  if (m_pLoadedActiveView == pView) m_pLoadedActiveView = nullptr;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->OnMainViewGone(pView);
}

BOOL CMPIChildFrame::IsMainView(CWnd* pWnd) { return dynamic_cast<CTavrinView*>(pWnd) != nullptr; }

void CMPIChildFrame::AddSplitter(CBiSplitterWnd* pSplitter)
{
  if (pSplitter) m_aBiSplitters.push_back(pSplitter);
}

void CMPIChildFrame::RemoveSplitter(CBiSplitterWnd* pSplitter) { std::erase(m_aBiSplitters, pSplitter); }

void CMPIChildFrame::ViewToXml(CWnd* pView, CWnd* pActive, CString& out)
{
  auto* view = dynamic_cast<CTavrinView*>(pView);
  out = view ? view->ToXml(pActive) : CString();
}

// Splitters write their panes, views write themselves; any other window, or null, gives an empty
// text.
CString CMPIChildFrame::ContentToXml(CWnd* pContent, CWnd* pActiveView)
{
  if (auto* split = dynamic_cast<CBiSplitterWnd*>(pContent)) return split->SaveState(pActiveView);
  if (auto* view = dynamic_cast<CTavrinView*>(pContent)) return view->ToXml(pActiveView);
  return CString();
}

void CMPIChildFrame::AddTabSplit()
{
  // The ratio has no effect for a tab; it matters only when a view is split.
  if (m_pActiveView) InsertViewToLayout(m_pActiveView, ELITab, 0.5);
}

BOOL CMPIChildFrame::AskTabName(CString& name)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? frame->AskTabName(name) : FALSE;
}

CString CMPIChildFrame::DefaultTabName() { return AppName(); }

// Adds a new empty view beside the given one, as a tab or by splitting its place in two, and
// returns it. Null when the window is no main view, has no parent, the type is out of range or a
// window cannot be created. The code relies on the order of the types: tab first, then left and
// right, then the two stacked ones.
CTavrinView* CMPIChildFrame::InsertViewToLayout(CWnd* pView, int iType, double dRatio)
{
  auto* view = dynamic_cast<CTavrinView*>(pView);
  CWnd* parent = view ? view->GetParent() : nullptr;
  if (!parent || iType < ELITab || iType > ELIBottom) return nullptr;

  if (iType == ELITab)
  {
    // Up to the nearest tabbed splitter or the page, keeping the child on the path.
    CWnd* top = view;
    CWnd* ancestor = parent;
    // Afterwards top is the outermost window on the way up: the content of a tab when a tabbed
    // splitter was met, else the page's layout root.
    while (ancestor && !dynamic_cast<CTabSplitWnd*>(ancestor) && ancestor != this)
    {
      top = ancestor;
      ancestor = ancestor->GetParent();
    }
    if (!ancestor) return nullptr;
    const CString caption = AppName();
    if (auto* tabs = dynamic_cast<CTabSplitWnd*>(ancestor))
    {
      // Containers have the ids 1, 2 and so on, while tab positions count from 0. With two tabs
      // standing, the new view gets the id 3 and the position 2.
      const int n = tabs->m_wndTab.GetTabCount();
      const int group = NextFreeViewGroup();
      tabs->m_wndTab.AddTab(caption, caption, caption);
      tabs->AddGroupId(group);
      // The new tab's container is made in the tab's own group.
      tabs->SetCurrentGroupId(group);
      CTavrinView* added = MakeMainView(tabs, (UINT)n + 1);
      if (!added) return nullptr;
      added->m_clrBk = view->m_clrBk;
      const int m = tabs->m_wndTab.GetTabCount();
      tabs->SaveActiveView(m - 1, added);
      tabs->m_wndTab.SetCurtab(m - 1);
      tabs->RecalcLayout();
      SetActiveMainView(added);
      return added;
    }
    // The page's root becomes the first tab of a new tabbed splitter; the new tab gets a group of its own.
    const int group = NextFreeViewGroup();
    CTavrinView* active = m_pActiveView ? m_pActiveView : view;
    auto* tabs = new CTabSplitWnd;
    tabs->SetAutoDelete(TRUE);
    // The old root gives up the root id before the tabbed splitter is created with it, so the page
    // never has two children under that id. The failure branch gives it back.
    top->SetDlgCtrlID(1);
    if (!tabs->Create(this, AFX_IDW_PANE_FIRST) || !tabs->CreateTabWnd())
    {
      top->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
      // With a window, destroying it also frees the object, because auto-delete is on; without one
      // only a plain delete does.
      if (tabs->GetSafeHwnd())
        tabs->DestroyWindow();
      else
        delete tabs;
      return nullptr;
    }
    tabs->m_wndTab.AddTab(caption, caption, caption);
    tabs->SaveActiveView(0, active);
    // The first tab holds the old layout and keeps the page's group, so the views in it go on
    // following the same merchandise.
    tabs->AddGroupId(m_iGroupId);
    tabs->AddGroupId(group);
    tabs->SetCurrentGroupId(group);
    top->SetParent(tabs);
    CTavrinView* added = MakeMainView(tabs, 2);
    if (!added) return nullptr;
    added->m_clrBk = view->m_clrBk;
    tabs->m_wndTab.AddTab(caption, caption, caption);
    tabs->SaveActiveView(1, added);
    // The old layout stays in front and its view stays active. This differs from adding to an
    // existing tabbed splitter, where the new tab comes forward.
    tabs->SwitchToTab(0);
    tabs->m_wndTab.SetCurtab(0);
    tabs->SetCurrentGroupId(m_iGroupId);
    CMDIChildWnd::RecalcLayout(TRUE);
    tabs->RecalcLayout();
    return added;
  }

  // The pane for the new view: 0 for left and top, 1 for right and bottom. The old view gets the
  // other one.
  const int t = iType == ELILeft || iType == ELITop ? 0 : 1;
  const DWORD style = (iType <= ELIRight ? BSW_SIDE_BY_SIDE : BSW_STACKED) | BSW_PROPORTIONAL;
  // The splitter takes over the view's id and so its place in the parent, whether that is the
  // page's root or the content of a tab.
  const UINT id = (UINT)view->GetDlgCtrlID();
  CBiSplitterWnd* split = nullptr;
  auto* parentSplit = dynamic_cast<CBiSplitterWnd*>(parent);
  int paneIndex = -1;
  if (parentSplit)
  {
    // A negative index means the parent splitter does not hold the view as a pane, so there is no
    // place to split.
    paneIndex = parentSplit->GetPaneIndex(view);
    if (paneIndex < 0) return nullptr;
    split = parentSplit->CreateNestedSplitter(id, style);
  }
  else
  {
    split = new CBiSplitterWnd;
    split->SetAutoDelete(TRUE);
    if (!split->Create(parent, style, id))
    {
      delete split;
      split = nullptr;
    }
  }
  if (!split) return nullptr;
  split->SetPane(0, KPaneStyle, L"0");
  split->SetPane(1, KPaneStyle, L"1");
  CTavrinView* added = MakeMainView(split, 1);
  if (!added)
  {
    // The old view has not been moved yet at this point, so only the new splitter has to go.
    split->DestroyWindow();
    return nullptr;
  }
  added->m_clrBk = view->m_clrBk;
  view->SetParent(split);
  view->SetDlgCtrlID(0);
  // The outer pane must now point to the new splitter; it held the view, which has just become a
  // child of that splitter.
  if (parentSplit) parentSplit->SetPane(paneIndex, parentSplit->GetPaneStyle(paneIndex), parentSplit->GetPaneTitle(paneIndex), split);
  // For an insertion on the left t is 0: the old view goes to pane 1 and the new one to pane 0.
  split->SetPane(1 - t, KPaneStyle, 1 - t == 0 ? L"0" : L"1", view);
  split->SetPane(t, KPaneStyle, t == 0 ? L"0" : L"1", added);
  split->SetActivePane(t);
  split->SetPendingScale(dRatio);
  // The parent is laid out first, as it gives the new splitter its size; the splitter then divides
  // that size between its panes.
  if (parentSplit)
    parentSplit->RecalcLayout();
  else if (auto* tabs = dynamic_cast<CTabSplitWnd*>(parent))
    tabs->RecalcLayout();
  else
    CMDIChildWnd::RecalcLayout(TRUE);
  split->RecalcLayout();
  parent->Invalidate();
  SetActiveMainView(added);
  return added;
}

// Removes a view together with the splitter around it and lets the neighbour take the splitter's
// place. Gives 1 after a removal whose redraw succeeded and 0 when there is nothing to remove, as
// for a view that is not in a splitter.
int CMPIChildFrame::DelIoViewFromLayout(CWnd* pView)
{
  auto* view = dynamic_cast<CTavrinView*>(pView);
  CWnd* p1 = view ? view->GetParent() : nullptr;
  if (!p1) return 0;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // A view filling the page is first taken back to its pane, so the neighbour is not left hidden
  // behind a zoom.
  if (view->IsWindowVisible() && GetMaximizedView() == view && frame) frame->ToggleMaximizeView(view);
  CWnd* p2 = p1->GetParent();
  if (!p2) return 0;
  auto* split = dynamic_cast<CBiSplitterWnd*>(p1);
  if (!split) return 0;  // the page's root or a tab's content: nothing is removed
  const int i = split->GetPaneIndex(view);
  if (i != 0 && i != 1) return i;
  CWnd* other = split->GetPane(1 - i);
  if (!other) return 0;
  const int id = split->GetDlgCtrlID();
  // The neighbour has to leave before the splitter is destroyed, as a window takes its children
  // with it. It inherits the splitter's parent, id and, in an outer splitter, its pane.
  other->SetParent(p2);
  other->SetDlgCtrlID(id);
  if (auto* outer = dynamic_cast<CBiSplitterWnd*>(p2))
  {
    const int j = outer->GetPaneIndex(split);
    outer->SetPane(j, outer->GetPaneStyle(j), outer->GetPaneTitle(j), other);
  }
  split->DestroyWindow();  // the removed view goes with it
  // From here on neither view nor split may be used. The neighbour may itself be a splitter, so
  // the view to activate is looked for inside it.
  CTavrinView* survivor = FindFirstMainView(other);
  if (survivor) ActivateFirstView(survivor);
  // Inside a nested split an empty survivor takes the next view made, unless another main view waits for it.
  if (survivor && dynamic_cast<CBiSplitterWnd*>(p2) && survivor->IsIoViewManagerEmpty() && frame &&
      !frame->HasTargetMainView())
    frame->SetTargetMainView(survivor);
  if (auto* outer = dynamic_cast<CBiSplitterWnd*>(p2))
    outer->RecalcLayout();
  else if (auto* tabs = dynamic_cast<CTabSplitWnd*>(p2))
    tabs->RecalcLayout();
  else
    CMDIChildWnd::RecalcLayout(TRUE);
  return p2->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) ? 1 : 0;
}

// ---- the element ----

CString CMPIChildFrame::SaveFaceToXml()
{
  // A page without a face of its own writes no attributes, and LoadFaceFromXml then refuses the
  // element at the first missing colour, so the page goes on without one.
  CFaceScheme* store = CFaceScheme::Instance();
  CFaceScheme::T_ChildFrameFaceObject face;
  if (!store || !store->GetChildFrameFace(this, face)) return CString();
  CString text;
  for (int i = 0; i < ESCCount; ++i)
  {
    CString one;
    one.Format(L" %s=\"%i\" ", CFaceScheme::GetSysColorKey(i).KeyName.GetString(), (int)face.Colors[i]);
    text += one;
  }
  for (int i = 0; i < ESFCount; ++i)
  {
    CString name, height, weight, charset, precision;
    CFaceScheme::GetFontKeyNames(i, name, height, weight, charset, precision);
    CString one;
    one.Format(L" %s=\"%s\" %s=\"%i\" %s=\"%i\" %s=\"%i\" %s=\"%i\"", name.GetString(), face.Fonts[i].lfFaceName,
               height.GetString(), (int)face.Fonts[i].lfHeight, weight.GetString(), (int)face.Fonts[i].lfWeight,
               charset.GetString(), (int)face.Fonts[i].lfCharSet, precision.GetString(),
               (int)face.Fonts[i].lfOutPrecision);
    text += one;
  }
  return text;
}

// Fills face from the page's attributes; the caller stores it only on TRUE. Every colour must be
// there. A font without a name is replaced by the system font, but a font with a name must also
// have its four numbers, else the whole face is refused.
BOOL CMPIChildFrame::LoadFaceFromXml(TiXmlElement* pElement, CFaceScheme::T_ChildFrameFaceObject& face)
{
  face.ChildFrame = this;
  for (int i = 0; i < ESCCount; ++i)
  {
    const std::string key = platform::WideToUtf8(CFaceScheme::GetSysColorKey(i).KeyName.Str());
    const char* value = pElement->Attribute(key.c_str());
    if (!value) return FALSE;
    face.Colors[i] = (COLORREF)std::strtol(value, nullptr, 10);
  }
  CFaceScheme* store = CFaceScheme::Instance();
  for (int i = 0; i < ESFCount; ++i)
  {
    CString name, height, weight, charset, precision;
    CFaceScheme::GetFontKeyNames(i, name, height, weight, charset, precision);
    const char* faceName = pElement->Attribute(platform::WideToUtf8(name.Str()).c_str());
    if (!faceName)
    {
      if (store) face.Fonts[i] = *store->GetSysFont(i);
      continue;
    }
    const char* values[4] = {pElement->Attribute(platform::WideToUtf8(height.Str()).c_str()),
                             pElement->Attribute(platform::WideToUtf8(weight.Str()).c_str()),
                             pElement->Attribute(platform::WideToUtf8(charset.Str()).c_str()),
                             pElement->Attribute(platform::WideToUtf8(precision.Str()).c_str())};
    for (const char* v : values)
      if (!v) return FALSE;
    LOGFONT lf = {};
    const std::wstring wide = platform::Utf8ToWide(faceName);
    std::wcsncpy(lf.lfFaceName, wide.c_str(), 31);
    // Set by hand because wcsncpy writes no closing null when the name has 31 characters or more.
    lf.lfFaceName[31] = 0;
    lf.lfHeight = std::atoi(values[0]);
    lf.lfWeight = std::atoi(values[1]);
    lf.lfCharSet = (BYTE)std::atoi(values[2]);
    lf.lfOutPrecision = (BYTE)std::atoi(values[3]);
    face.Fonts[i] = lf;
  }
  return TRUE;
}

CString CMPIChildFrame::ToXml(int iZIndex)
{
  CString title;
  if (m_hWnd)
    GetWindowText(title);
  else
    title = m_StrTitle;
  auto num = [](int v) {
    CString s;
    s.Format(L"%d", v);
    return s;
  };
  auto num_i = [](int v) {
    CString s;
    s.Format(L"%i", v);
    return s;
  };
  const T_PagePlacement& p = m_Placement;
  const int showCmd = m_bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // While the page is maximised its own rectangle is that of the page area, so the normal one kept
  // from loading is written. Otherwise the rectangle it has now is taken, turned from screen to
  // page-area coordinates as MoveWindow needs it on loading.
  CRect normal = p.rcNormalPosition;
  if (m_hWnd && !m_bMaximized)
  {
    GetWindowRect(&normal);
    if (CWnd* area = GetParent()) area->ScreenToClient(&normal);
  }
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" "
              L"%s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" ",
              L"ChildFrame", L"name", EscapeAttribute(title).GetString(), L"GroupId", m_iGroupId, L"zindex",
              num(iZIndex).GetString(), L"flag", num(p.flags).GetString(), L"showCmd", num(showCmd).GetString(),
              L"ptMinPosition.x", num_i(p.ptMinPosition.x).GetString(), L"ptMinPosition.y",
              num_i(p.ptMinPosition.y).GetString(), L"ptMaxPosition.x", num_i(p.ptMaxPosition.x).GetString(),
              L"ptMaxPosition.y", num_i(p.ptMaxPosition.y).GetString(), L"NormalPosition.left",
              num_i(normal.left).GetString(), L"NormalPosition.right", num_i(normal.right).GetString(),
              L"NormalPosition.top", num_i(normal.top).GetString(), L"NormalPosition.bottom",
              num_i(normal.bottom).GetString(), L"lockSplit", L"0", L"MorvexLock", m_bMorvexLock ? L"1" : L"0");
  // The face goes in as further attributes, so it has to be added before the start tag is closed
  // on the next line.
  text += SaveFaceToXml();
  text += L">\n";
  if (CWnd* root = GetLayoutRoot())
  {
    if (auto* tabs = dynamic_cast<CTabSplitWnd*>(root))
      text += tabs->ToXml();
    else
      text += ContentToXml(root, m_pActiveView);
  }
  text += L"</ChildFrame> \n";
  return text;
}

BOOL CMPIChildFrame::FromXml(TiXmlElement* pElement)
{
  if (!Named(pElement, "ChildFrame")) return FALSE;
  CString title = AppName();
  if (const char* name = pElement->Attribute("name"); name && *name) title = Utf8ToCString(name);
  m_iGroupId = Number(pElement, "GroupId");
  // Set here as well, so that a page made from the default text after this one starts in the group
  // just loaded.
  g_iLastConstructedGroupId = m_iGroupId;
  T_PagePlacement p;
  p.flags = Number(pElement, "flag");
  p.showCmd = Number(pElement, "showCmd");
  // A missing or zero show command would hide the page, so it counts as normal.
  if (p.showCmd == 0) p.showCmd = SW_SHOWNORMAL;
  p.ptMinPosition = CPoint(Number(pElement, "ptMinPosition.x"), Number(pElement, "ptMinPosition.y"));
  p.ptMaxPosition = CPoint(Number(pElement, "ptMaxPosition.x"), Number(pElement, "ptMaxPosition.y"));
  p.rcNormalPosition = CRect(Number(pElement, "NormalPosition.left"), Number(pElement, "NormalPosition.top"),
                             Number(pElement, "NormalPosition.right"), Number(pElement, "NormalPosition.bottom"));
  m_Placement = p;
  m_StrTitle = title;
  if (m_hWnd) SetWindowText(title);
  // The normal rectangle is where the page stands when it is not maximised, also for a page stored maximised:
  // a new page's default text always says maximised, and it opens restored over a restored page. The move
  // comes first, as it reports a normal size; the stored show command is what the caller maximises by.
  if (m_hWnd && !p.rcNormalPosition.IsRectEmpty()) MoveWindow(&p.rcNormalPosition, FALSE);
  m_bMaximized = p.showCmd == SW_SHOWMAXIMIZED;

  CFaceScheme::T_ChildFrameFaceObject face;
  if (LoadFaceFromXml(pElement, face))
    if (CFaceScheme* store = CFaceScheme::Instance()) store->SetChildFrameFace(face);

  bool present = false;
  const int lock = Number(pElement, "MorvexLock", 0, &present);
  // An element without this attribute leaves both the page's lock and the frame's lock mode as
  // they are.
  if (present)
  {
    m_bMorvexLock = lock != 0;
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetLockMode(m_bMorvexLock);
  }

  BOOL result = FALSE;
  // The first child with a known name becomes the layout root, and the rest is not looked at.
  // Unknown elements before it are passed over; without a known one the result is FALSE.
  for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement())
  {
    if (Named(child, "TabSplitWnd"))
      result = CreateTabSplitFromXml(child);
    else if (Named(child, "DualSplitWnd"))
      result = CreateDualSplitFromXml(child, nullptr, 0);
    else if (Named(child, "TavrinView"))
      result = CreateMainViewFromXml(child, nullptr, 0);
    else
      continue;
    break;
  }
  if (m_hWnd) CMDIChildWnd::RecalcLayout(TRUE);
  return result;
}

BOOL CMPIChildFrame::CreateTabSplitFromXml(TiXmlElement* pElement)
{
  if (!Named(pElement, "TabSplitWnd")) return FALSE;
  auto* tabs = new CTabSplitWnd;
  tabs->SetAutoDelete(TRUE);
  if (!tabs->Create(this, AFX_IDW_PANE_FIRST))
  {
    // Without a window nothing else would free the object. Once the window exists, as in the next
    // failure branch, destroying it does.
    delete tabs;
    return FALSE;
  }
  if (!tabs->CreateTabWnd())
  {
    tabs->DestroyWindow();
    return FALSE;
  }
  return tabs->FromXml(pElement);
}

// The number a means two things: the pane index when the parent is a splitter, else the child id
// inside the parent. A null parent makes the splitter the page's layout root. Nested splitters are
// built by recursion.
BOOL CMPIChildFrame::CreateDualSplitFromXml(TiXmlElement* pElement, CWnd* pParent, int a)
{
  if (!Named(pElement, "DualSplitWnd")) return FALSE;
  const int isH = Number(pElement, "isH", 1);
  const char* scaleText = pElement->Attribute("Scale");
  const double scale = scaleText ? std::strtod(scaleText, nullptr) : 0.0;
  auto* parentSplit = dynamic_cast<CBiSplitterWnd*>(pParent);
  const UINT id = pParent && !parentSplit ? (UINT)a : AFX_IDW_PANE_FIRST;
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  if (!split->Create(pParent ? pParent : this, isH ? 0x12 : 0x11, id))
  {
    delete split;
    return FALSE;
  }
  split->SetPane(0, KPaneStyle, L"1");
  split->SetPane(1, KPaneStyle, L"2");
  // The parent learns of the new splitter before its content is read, so the tree is linked from
  // the top down.
  if (parentSplit) parentSplit->SetPane(a, KPaneStyle, a == 0 ? L"1" : L"2", split);

  int taken = 0;
  // At most two child elements are read, one for each pane, in the order of the file; a third is
  // ignored.
  for (TiXmlElement* child = pElement->FirstChildElement(); child && taken < 2; child = child->NextSiblingElement())
  {
    const int pane = taken++;
    if (Named(child, "DualSplitWnd"))
    {
      if (!CreateDualSplitFromXml(child, split, pane)) return FALSE;
    }
    else if (Named(child, "TavrinView"))
    {
      if (!CreateMainViewFromXml(child, split, pane)) return FALSE;
    }
  }
  // A splitter needs both panes, so one stored with fewer than two children is taken down again.
  if (taken != 2)
  {
    split->DestroyWindow();
    return FALSE;
  }
  split->RecalcLayout();
  split->Invalidate();
  // The file holds a percentage and the splitter takes a fraction: a stored 30 becomes 0.3.
  split->SetPendingScale(scale * 0.01);
  return TRUE;
}

// As for splitters, a is the pane index or the child id, and without a parent the view becomes the
// page's root.
BOOL CMPIChildFrame::CreateMainViewFromXml(TiXmlElement* pElement, CWnd* pParent, int a)
{
  auto* parentSplit = dynamic_cast<CBiSplitterWnd*>(pParent);
  CTavrinView* view = MakeMainView(pParent ? pParent : this, pParent ? (UINT)a : AFX_IDW_PANE_FIRST);
  if (!view) return FALSE;
  if (parentSplit) parentSplit->SetPane(a, KPaneStyle, a == 0 ? L"1" : L"2", view);
  // The page lays out its new root before the view reads its content, so the view already has its
  // size by then.
  if (!pParent) CMDIChildWnd::RecalcLayout(TRUE);
  return view->FromXml(pParent, pElement);
}

// For a container that loads its own content: the id given is the one the new view gets inside
// that parent.
BOOL CMPIChildFrame::LoadTavrinView(TiXmlElement* pElement, CWnd* pParent, UINT nID)
{
  return CreateMainViewFromXml(pElement, pParent, (int)nID);
}

BOOL CMPIChildFrame::LoadDualSplitWnd(TiXmlElement* pElement, CWnd* pParent, UINT nID)
{
  return CreateDualSplitFromXml(pElement, pParent, (int)nID);
}

// Builds the text of a new page, which FromXml can read like a stored one. It is stored maximised
// (show command 3), with a normal rectangle of 800 x 600 that is used once the page is restored.
CString CMPIChildFrame::GetDefaultXml(BOOL bNoView, int x, int y, CIoViewBase* pView)
{
  CRect rc(x + 24, y + 40, x + 824, y + 640);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // The frame opening its report page, while none stands, puts it at the page area's top left corner.
  if (frame && frame->IsReportPageFlagSet() && !frame->GetReportPage())
    rc = CRect(0, 0, 800, 600);
  else if (frame)
    if (CWnd* main = frame->GetMainFrameWnd(); main && main->GetSafeHwnd())
    {
      CRect client;
      main->GetClientRect(&client);
      // A rectangle that reaches the right or bottom edge of the main window goes back to the top
      // left corner: with a client width of 1024, an x of 200 gives a right edge of 1024 and is
      // reset. A client area of 10 px or less is not used for the test.
      if (client.Width() > 10 && client.Height() > 10 && (rc.right >= client.right || rc.bottom >= client.bottom))
        rc = CRect(0, 0, 800, 600);
    }
  const int group = g_iLastConstructedGroupId;
  auto num = [](int v) {
    CString s;
    s.Format(L"%d", v);
    return s;
  };
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" "
              L"%s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n",
              L"ChildFrame", L"name", EscapeAttribute(AppName()).GetString(), L"GroupId", num(group).GetString(),
              L"zindex", L"0", L"flag", L"0", L"showCmd", L"3", L"ptMinPosition.x", L"-1", L"ptMinPosition.y", L"-1",
              L"ptMaxPosition.x", L"-4", L"ptMaxPosition.y", L"-30", L"NormalPosition.left", num(rc.left).GetString(),
              L"NormalPosition.right", num(rc.right).GetString(), L"NormalPosition.top", num(rc.top).GetString(),
              L"NormalPosition.bottom", num(rc.bottom).GetString(), L"lockSplit", L"0", L"MorvexLock", L"0");
  // The view gets the same group as the page element around it, so both start out following the
  // same merchandise.
  text += CTavrinView::GetDefaultXml(group, bNoView, pView);
  text += L"</ChildFrame>\n";
  return text;
}
