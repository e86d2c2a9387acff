/*
 * Divides a window into two panes with a movable bar; a pane may hold another splitter, which
 * makes a tree of them. Each change of style, position, size or visibility ends in RecalcLayout,
 * which computes the pane and bar rectangles, places the pane windows and goes on into nested
 * splitters. Hiding and showing climb the tree when a whole splitter is affected. A bar drag runs
 * from button down to button up with the mouse captured and only moves a tracker; the release
 * either sets the new position or has the page remove the views of a marked pane.
 */
#include "controls/BiSplitterWnd.h"

#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <new>

#include "controls/FaceInterface.h"
#include "controls/GlyphPainter.h"
#include "platform/core/MulDiv.h"
#include "controls/SplitterPage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Distance from a pane's outer edge within which a dropped bar removes the pane.
const int kDropZone = 50;

// The pointer shapes that ShowCursorKind turns into system cursors: the arrow, and one double
// arrow for each direction the bar can move in.
enum CursorKind
{
  kArrow = 0,
  kSizeWE = 1,
  kSizeNS = 2,
};

// The limits a pane starts from before its own window narrows or widens them in LimitsOf. A pane
// without a window keeps these values.
MINMAXINFO SystemLimits()
{
  MINMAXINFO info;
  info.ptMaxSize.x = GetSystemMetrics(SM_CXMAXIMIZED);
  info.ptMaxSize.y = GetSystemMetrics(SM_CYMAXIMIZED);
  info.ptMaxPosition.x = 0;
  info.ptMaxPosition.y = 0;
  info.ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
  info.ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
  info.ptMaxTrackSize.x = GetSystemMetrics(SM_CXMAXTRACK);
  info.ptMaxTrackSize.y = GetSystemMetrics(SM_CYMAXTRACK);
  return info;
}

}  // namespace

// The tracker and the hatching of marked panes, painted over the panes' windows (a transparent child
// widget kept on top of them).
class CBiSplitterWnd::Overlay : public QWidget
{
public:
  // The overlay is a child of the splitter's widget, so Qt deletes it with that widget and
  // OnDestroy only clears the pointer. It lets mouse events through, because the drag is handled
  // by the splitter beneath it.
  explicit Overlay(CBiSplitterWnd* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
  {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    for (int i = 0; i < 2; ++i) {
      // Reads the owner's panes and tracker directly at paint time; UpdateOverlay must therefore
      // be called after they change.
      const CPane& pane = m_owner->m_panes[i];
      if (!pane.m_bDropMark || pane.m_rcFull.IsRectEmpty()) continue;
      // Grey lines on every second row, one pixel inside the pane.
      p.setPen(QColor(0x80, 0x80, 0x80));
      const CRect& r = pane.m_rcFull;
      for (int y = r.top + 1; y < r.bottom - 1; y += 2) p.drawLine(r.left + 1, y, r.right - 2, y);
    }
    if (m_owner->m_nMouseMode == 1 && !m_owner->m_rcTracker.IsRectEmpty()) {
      // The tracker: a half-tone of dark pixels over whatever lies under the bar.
      p.fillRect(platform::ToQRect(m_owner->m_rcTracker), QBrush(QColor(0x40, 0x40, 0x40), Qt::Dense4Pattern));
    }
  }

private:
  CBiSplitterWnd* m_owner;
};

CBiSplitterWnd::CBiSplitterWnd()
    : m_crShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_crHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crWindowFrame(GetSysColor(COLOR_WINDOWFRAME)),
      m_crFace(GetSysColor(COLOR_BTNFACE)),
      m_crText(GetSysColor(COLOR_BTNTEXT))
{
}

CBiSplitterWnd::~CBiSplitterWnd()
{
  // DestroyWindow leads to PostNcDestroy, which would delete the object a second time if the flag
  // were still set.
  m_bAutoDelete = FALSE;  // the object is going already
  if (m_hWnd) DestroyWindow();
}

// Walks up the parent chain, through the splitters above, to the nearest window that implements
// the page interface. Null when there is none, which callers must allow for.
ISplitterPage* CBiSplitterWnd::GetPage() const
{
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* page = dynamic_cast<ISplitterPage*>(w)) return page;
  return nullptr;
}

COLORREF CBiSplitterWnd::GetBarColor() const
{
  if (const IControlFace* store = GetStoreFace()) return store->GetFaceBkColor();
  return GetSysColor(COLOR_BTNFACE);
}

// Creation and life ------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
  m_dwStyle = dwStyle;
  // The window starts empty and without WS_VISIBLE; SetPane shows it when it is given a pane whose
  // visible flag is set.
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pParent, nID)) return FALSE;
  m_nSmallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
  m_nCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  LOGFONT lf;
  lf.lfHeight = m_nSmallCaptionHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  wcscpy(lf.lfFaceName, L"Tahoma");
  m_captionFont.CreateFontIndirect(&lf);
  SetBarThickness(1);
  if (ISplitterPage* page = GetPage()) {
    page->AddSplitter(this);
    // The page is remembered so that OnDestroy signs off at the very page it signed on to, without
    // walking the parent chain again during destruction.
    m_pRegisteredPage = page;
  }
  return TRUE;
}

int CBiSplitterWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The splitter draws its own edges: the parent loses its sunken client edge.
  if (CWnd* parent = GetParent()) parent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  m_pOverlay = new Overlay(this, GetWidget());
  m_pOverlay->hide();
  return 0;
}

void CBiSplitterWnd::OnDestroy()
{
  if (m_pRegisteredPage) m_pRegisteredPage->RemoveSplitter(this);
  m_pRegisteredPage = nullptr;
  m_pOverlay = nullptr;  // goes with the widget
  CWnd::OnDestroy();
}

void CBiSplitterWnd::PostNcDestroy()
{
  if (m_bAutoDelete) delete this;
}

// Returns null for a missing class, for an object that isn't a window and for a window that can't
// be created; the object is deleted in the last two cases. The result is only a child of the
// splitter so far and becomes a pane through SetPane.
CWnd* CBiSplitterWnd::CreatePaneWnd(CRuntimeClass* pClass, UINT nID)
{
  if (!pClass) return nullptr;
  CObject* object = pClass->CreateObject();
  if (!object) throw std::bad_alloc();
  CWnd* wnd = dynamic_cast<CWnd*>(object);
  if (!wnd) {
    delete object;
    return nullptr;
  }
  if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID)) {
    delete wnd;
    return nullptr;
  }
  return wnd;
}

// The nested splitter deletes itself when its window is destroyed, so the caller must not delete
// it after success. It still has to be given to SetPane to take part in the layout.
CBiSplitterWnd* CBiSplitterWnd::CreateNestedSplitter(UINT nID, DWORD dwStyle)
{
  auto* nested = new CBiSplitterWnd;
  nested->SetAutoDelete(TRUE);
  if (!nested->Create(this, dwStyle, nID)) {
    delete nested;
    return nullptr;
  }
  return nested;
}

// Panes ----------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::SetPane(int nIndex, DWORD dwPaneStyle, LPCTSTR lpszTitle, CWnd* pWnd)
{
  // Only the lowest bit of an index counts here and in the other pane methods, so an index can't
  // reach outside the two panes.
  CPane& pane = m_panes[nIndex & 1];
  pane.m_dwStyle = dwPaneStyle;
  pane.m_strTitle = lpszTitle ? lpszTitle : L"";
  // Without a window the pane keeps the one it has and only its style and title change. A new
  // window is placed at the inner rectangle of the last layout; the new style's borders and
  // caption count from the next layout on.
  if (pWnd) {
    if (pWnd->GetSafeHwnd()) {
      const CRect& r = pane.m_rcInner;
      pWnd->SetWindowPos(&wndTop, r.left, r.top, r.Width(), r.Height(), 0);
    }
    if (ISplitterPage* page = GetPage())
      if (page->IsMainView(pWnd)) page->SetActiveMainView(pWnd);
    pane.m_pWnd = pWnd;
  }
  if (pane.m_bVisible && m_hWnd && !IsSplitterVisible()) ShowSplitter();
  SetActivePane(nIndex & 1);
  return TRUE;
}

void CBiSplitterWnd::ModifySplitterStyle(DWORD dwRemove, DWORD dwAdd)
{
  // Removal comes first, so a bit named in both arguments ends up set. ModifyPaneStyle works the
  // same way.
  m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
  RecalcLayout();
}

DWORD CBiSplitterWnd::GetPaneStyle(int nIndex) const { return m_panes[nIndex & 1].m_dwStyle; }

void CBiSplitterWnd::ModifyPaneStyle(int nIndex, DWORD dwRemove, DWORD dwAdd)
{
  CPane& pane = m_panes[nIndex & 1];
  pane.m_dwStyle = (pane.m_dwStyle & ~dwRemove) | dwAdd;
  RecalcLayout();
}

void CBiSplitterWnd::SetPaneWnd(UINT nControlID, int nIndex)
{
  CPane& pane = m_panes[nIndex & 1];
  if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) pane.m_pWnd->ShowWindow(SW_HIDE);
  // The new window is looked up among the splitter's children by its control id. An id that isn't
  // found leaves the pane without a window, after the former one has been hidden.
  pane.m_pWnd = GetDlgItem((int)nControlID);
  if (pane.m_pWnd) {
    const CRect& r = pane.m_rcInner;
    pane.m_pWnd->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
  }
}

CWnd* CBiSplitterWnd::GetPane(int nIndex) const { return m_panes[nIndex & 1].m_pWnd; }

int CBiSplitterWnd::GetPaneID(int nIndex) const
{
  const CWnd* wnd = m_panes[nIndex & 1].m_pWnd;
  return wnd ? wnd->GetDlgCtrlID() : 0;
}

CString CBiSplitterWnd::GetPaneTitle(int nIndex) const { return m_panes[nIndex & 1].m_strTitle; }

void CBiSplitterWnd::SetPaneTitle(int nIndex, const CString& title)
{
  m_panes[nIndex & 1].m_strTitle = title;
  RecalcLayout();
}

int CBiSplitterWnd::GetPaneIndex(const CWnd* pWnd) const
{
  if (!pWnd) return -1;
  if (m_panes[0].m_pWnd == pWnd) return 0;
  if (m_panes[1].m_pWnd == pWnd) return 1;
  return -1;
}

void CBiSplitterWnd::SetActivePane(int nIndex)
{
  // Activating a child window changes nothing here; the index is what the splitter keeps.
  m_nActivePane = nIndex;
}

BOOL CBiSplitterWnd::IsPaneVisible(int nIndex) const
{
  // The flag alone isn't enough: it can stay set while the whole splitter, or a window above it,
  // is hidden.
  return m_panes[nIndex & 1].m_bVisible && IsSplitterVisible();
}

BOOL CBiSplitterWnd::IsSplitterVisible() const { return m_hWnd && IsWindowVisible(); }

void CBiSplitterWnd::SetSplitPos(int nPos)
{
  CRect client;
  GetClientRect(&client);
  // Position and extent are stored as a pair, because LayoutSplit derives later positions from
  // both: 150 set at an extent of 400 means 150 of 400.
  m_nSplitPos = m_nLastSetPos = nPos;
  m_nLastExtent = Extent(client);
  RecalcLayout();
}

void CBiSplitterWnd::SetBarThickness(int nThickness)
{
  m_nBarThickness = nThickness;
  RecalcLayout();
}

// Layout ---------------------------------------------------------------------------------------------

void CBiSplitterWnd::RecalcLayout()
{
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // A scale that arrived before the window had a size is applied at the first layout with a real
  // area, for example 0.3 of 500 gives 150. It is cleared before SetSplitPos, which calls back
  // into this method and would otherwise never end.
  if (m_dPendingScale != 0 && !client.IsRectEmpty()) {
    m_dScale = m_dPendingScale;
    m_dPendingScale = 0;
    SetSplitPos((int)std::trunc(m_dScale * Extent(client)));
    return;
  }
  const BOOL v0 = m_panes[0].m_bVisible;
  const BOOL v1 = m_panes[1].m_bVisible;
  if (!v0 && !v1) {
    m_bBarShown = FALSE;
    Invalidate(TRUE);
  } else if (!v0 || !v1) {
    LayoutPane(v0 ? 0 : 1, client);
    m_bBarShown = FALSE;
    Invalidate(FALSE);
  } else {
    LayoutSplit(client);
  }
  PlacePaneWindows();
  // A nested splitter whose size didn't change may get no WM_SIZE, so it is laid out explicitly.
  for (CPane& pane : m_panes)
    if (auto* nested = dynamic_cast<CBiSplitterWnd*>(pane.m_pWnd)) nested->RecalcLayout();
}

// Works from the outside inwards: border, caption, inner rectangle. With border 1, edge value 1
// and a 20 pixel caption in 3D style, the edge counts 2, the caption takes rows 1 to 22 and the
// window starts at row 23.
void CBiSplitterWnd::LayoutPane(int nIndex, const CRect& full)
{
  CPane& pane = m_panes[nIndex & 1];
  pane.m_rcFull = full;
  const int border = (int)(pane.m_dwStyle & BSP_BORDER_MASK);
  const int edge = (int)((pane.m_dwStyle & BSP_EDGE_MASK) >> 2) * ((m_dwStyle & BSW_3D) ? 2 : 1);
  const DWORD caption = pane.m_dwStyle & (BSP_SMALL_CAPTION | BSP_CAPTION);
  int captionHeight = 0;
  pane.m_rcCaption.SetRectEmpty();
  pane.m_btnClose.SetRectEmpty();
  if (caption) {
    const int h = caption == BSP_SMALL_CAPTION ? m_nSmallCaptionHeight : m_nCaptionHeight;
    captionHeight = h + edge;
    pane.m_rcCaption = CRect(full.left + border, full.top + border, full.right - border, full.top + border + captionHeight);
    // The button is a square of the caption's height and is left out when the caption is too
    // narrow for it and the edges. The empty rectangle set above then keeps it from being painted
    // or hit.
    if ((pane.m_dwStyle & BSP_CLOSE_BUTTON) && pane.m_rcCaption.Width() >= h + 2 * edge) {
      const int top = pane.m_rcCaption.top + ((m_dwStyle & BSW_3D) ? edge : 0);
      const int right = pane.m_rcCaption.right - edge;
      static_cast<CRect&>(pane.m_btnClose) = CRect(right - h, top, right, top + h);
    }
  }
  pane.m_rcInner = CRect(full.left + border, full.top + border + captionHeight, full.right - border, full.bottom - border);
}

// Later sources override earlier ones: system values, then the widget's own minimum and maximum
// where set, then the window's answer to WM_GETMINMAXINFO. A nested splitter answers from its own
// panes, so the limits of a whole subtree come up this way.
void CBiSplitterWnd::LimitsOf(CWnd* pWnd, MINMAXINFO* pInfo) const
{
  *pInfo = SystemLimits();
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  if (QWidget* widget = pWnd->GetWidget()) {
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    if (minimum.width() > 0) pInfo->ptMinTrackSize.x = minimum.width();
    if (minimum.height() > 0) pInfo->ptMinTrackSize.y = minimum.height();
    if (maximum.width() < QWIDGETSIZE_MAX) pInfo->ptMaxTrackSize.x = maximum.width();
    if (maximum.height() < QWIDGETSIZE_MAX) pInfo->ptMaxTrackSize.y = maximum.height();
  }
  pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(pInfo));
}

void CBiSplitterWnd::LayoutSplit(const CRect& rc)
{
  if (rc.IsRectEmpty()) return;
  const bool side = IsSplitStyle() != FALSE;
  const int extent = Extent(rc);
  const int lo = side ? rc.left : rc.top;
  const int hi = side ? rc.right : rc.bottom;
  // The first layout makes the current position and extent the reference, which also keeps the
  // division below from meeting a zero extent.
  if (m_nLastExtent == 0) {
    m_nLastSetPos = m_nSplitPos;
    m_nLastExtent = extent;
  }
  int pos = m_nSplitPos;
  switch (m_dwStyle & BSW_RESIZE_MASK) {
    case BSW_KEEP_PANE1:
      // The second pane keeps its size: with 150 of 400, growth to 500 gives 500 + 150 - 400 =
      // 250, and 250 pixels remain behind the bar as before. The reference moves along with each
      // layout.
      pos = extent + m_nLastSetPos - m_nLastExtent;
      m_nLastExtent = extent;
      m_nLastSetPos = pos;
      break;
    case BSW_PROPORTIONAL:
      // The reference stays untouched here, so rounding doesn't add up: 150 of 400 becomes 225 at
      // 600 and exactly 150 again back at 400.
      pos = MulDiv(m_nLastSetPos, extent, m_nLastExtent);
      break;
    default:
      break;
  }

  MINMAXINFO limits0, limits1;
  LimitsOf(m_panes[0].m_pWnd, &limits0);
  LimitsOf(m_panes[1].m_pWnd, &limits1);
  const int b0 = (int)(m_panes[0].m_dwStyle & BSP_BORDER_MASK);
  const int b1 = (int)(m_panes[1].m_dwStyle & BSP_BORDER_MASK);
  const int bar = m_nBarThickness;
  const int min0 = side ? limits0.ptMinTrackSize.x : limits0.ptMinTrackSize.y;
  const int max0 = side ? limits0.ptMaxTrackSize.x : limits0.ptMaxTrackSize.y;
  const int min1 = side ? limits1.ptMinTrackSize.x : limits1.ptMinTrackSize.y;
  const int max1 = side ? limits1.ptMaxTrackSize.x : limits1.ptMaxTrackSize.y;
  // A later test overrides an earlier one, so the second pane's minimum beats the first's. With an
  // extent of 300, a bar of 1, no borders and minima of 200 and 150, the position is first raised
  // to 200 and then set back to 300 - 1 - 150 = 149.
  if (pos - lo - b0 > max0) pos = lo + b0 + max0;
  if (pos - lo - b0 < min0) pos = lo + b0 + min0;
  if (hi - pos - b1 - bar > max1) pos = hi - b1 - bar - max1;
  if (hi - pos - b1 - bar < min1) pos = hi - b1 - bar - min1;
  pos = std::max(pos, 2 * b0);
  pos = std::min(pos, extent - 2 * b1 - bar);  // the upper bound wins
  // Only m_nSplitPos takes the limited value. The proportional and keep styles go on from the
  // reference, so a window that was too small for a while returns to the wanted position; the
  // fixed style continues from the limited one.
  m_nSplitPos = pos;

  if (side) {
    LayoutPane(0, CRect(rc.left, rc.top, pos, rc.bottom));
    LayoutPane(1, CRect(pos + bar, rc.top, rc.right, rc.bottom));
    m_rcBar = CRect(pos, 0, pos + bar, rc.Height());
  } else {
    LayoutPane(0, CRect(rc.left, rc.top, rc.right, pos));
    LayoutPane(1, CRect(rc.left, pos + bar, rc.right, rc.bottom));
    m_rcBar = CRect(0, pos, rc.Width(), pos + bar);
  }
  m_bBarShown = TRUE;
  Invalidate(FALSE);
}

void CBiSplitterWnd::PlacePaneWindows()
{
  for (CPane& pane : m_panes) {
    CWnd* wnd = pane.m_pWnd;
    if (!wnd || !wnd->GetSafeHwnd()) continue;
    if (!pane.m_bVisible) {
      wnd->ShowWindow(SW_HIDE);
      continue;
    }
    // A pane about to be removed stays where it is while the bar is dragged.
    if (pane.m_bDropMark) continue;
    const CRect& r = pane.m_rcInner;
    // The inner rectangle can turn negative when borders and caption need more room than there is,
    // hence the lower bound of 0.
    wnd->SetWindowPos(nullptr, r.left, r.top, std::max(0, (int)r.Width()), std::max(0, (int)r.Height()),
                      SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }
  // The pane windows are siblings of the overlay, so it has to be brought back on top of them.
  if (m_pOverlay) m_pOverlay->raise();
}

// Scale ----------------------------------------------------------------------------------------------

void CBiSplitterWnd::SetScale(double dScale, BOOL bToggle)
{
  if (!bToggle) {
    // Written as a negated test so that NaN also falls back to one half, like anything outside 0
    // to 1.
    if (!(dScale > 0 && dScale < 1)) dScale = 0.5;
    m_dScale = dScale;
    CRect client;
    GetClientRect(&client);
    if (!client.IsRectEmpty()) SetSplitPos((int)std::trunc(dScale * Extent(client)));
    return;
  }
  // In toggle mode the scale names the zoomed pane rather than a position. The second call must
  // pass the same value as the first, because the pane to bring back is worked out from it and not
  // from the stored state.
  const int pane = dScale == ZOOM_PANE0_SCALE ? 0 : 1;
  const int other = 1 - pane;
  ISplitterPage* page = GetPage();
  // A remembered scale other than 0 is the mark of a zoomed state; SaveState and GetZoomedPane
  // rely on it too.
  if (m_dRememberedScale != 0) {
    m_dScale = m_dRememberedScale;
    m_dRememberedScale = 0;
    ShowPane(other);
    if (page) page->SetViewMaximized(FALSE);
  } else {
    m_dRememberedScale = m_dScale;
    m_dScale = dScale;
    HidePane(other);
    if (page) page->SetViewMaximized(TRUE);
  }
}

double CBiSplitterWnd::GetPaneScale(const CWnd* pWnd) const
{
  if (!pWnd) return 0;
  if (pWnd == m_panes[0].m_pWnd) return ZOOM_PANE0_SCALE;
  if (pWnd == m_panes[1].m_pWnd) return 1 - ZOOM_PANE0_SCALE;
  return 0;
}

CWnd* CBiSplitterWnd::GetZoomedPane() const
{
  if (m_dRememberedScale == 0) return nullptr;
  // The exact comparison of doubles holds because m_dScale was given the constant that
  // GetPaneScale returns, not a computed share.
  for (const CPane& pane : m_panes)
    if (pane.m_pWnd && GetPaneScale(pane.m_pWnd) == m_dScale) return pane.m_pWnd;
  return nullptr;
}

// Hiding and showing -----------------------------------------------------------------------------------

void CBiSplitterWnd::ShowSplitter()
{
  // Inside another splitter this one is a pane, so the parent shows it and repeats the same step
  // upwards if it is hidden itself.
  if (auto* parent = dynamic_cast<CBiSplitterWnd*>(GetParent()))
    parent->ShowPaneByWnd(this);
  else
    ShowWindow(SW_SHOW);
}

namespace {

// Tells the pane's window and the windows inside it whether they are out of sight, so that views
// deep in a nested splitter hear it as well. TRUE means hidden.
void TellPaneSuspended(CWnd* pPane, BOOL bSuspended)
{
  if (!pPane || !pPane->GetSafeHwnd()) return;
  pPane->SendMessage(UM_BiSplitter_PaneSuspended, bSuspended, 0);
  platform::ForEachChildWindow(pPane->GetSafeHwnd(), [bSuspended](HWND h) {
    ::SendMessage(h, UM_BiSplitter_PaneSuspended, bSuspended, 0);
    return true;
  });
}

}  // namespace

void CBiSplitterWnd::HidePane(int nIndex)
{
  CPane& pane = m_panes[nIndex & 1];
  const CPane& other = m_panes[(nIndex & 1) ^ 1];
  if (other.m_bVisible) {
    if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) pane.m_pWnd->ShowWindow(SW_HIDE);
    pane.m_bVisible = FALSE;
    TellPaneSuspended(pane.m_pWnd, TRUE);
    m_bBarShown = FALSE;
    RecalcLayout();
    return;
  }
  // The last visible pane: the whole splitter goes.
  if (auto* parent = dynamic_cast<CBiSplitterWnd*>(GetParent())) {
    // This pane's visible flag stays set here, as only the parent's flag for this splitter is
    // cleared. The splitter thus comes back with the pane it had; ShowPane clears the flag if the
    // other pane is asked for instead.
    parent->HidePaneByWnd(this);
    return;
  }
  if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) pane.m_pWnd->ShowWindow(SW_HIDE);
  pane.m_bVisible = FALSE;
  CRect area;
  // The rectangle is taken in screen coordinates before hiding, then converted for the parent,
  // which has to repaint the area left free.
  GetWindowRect(&area);
  ShowWindow(SW_HIDE);
  if (CWnd* parent = GetParent()) {
    parent->ScreenToClient(&area);
    parent->InvalidateRect(&area, TRUE);
  }
}

void CBiSplitterWnd::ShowPane(int nIndex)
{
  CPane& pane = m_panes[nIndex & 1];
  CPane& other = m_panes[(nIndex & 1) ^ 1];
  // Read before anything changes, because showing the pane or the splitter below would alter the
  // answer that picks the branch.
  const BOOL shown = IsSplitterVisible();
  if (pane.m_bVisible) {
    if (!shown) ShowSplitter();
    return;
  }
  if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) pane.m_pWnd->ShowWindow(SW_SHOW);
  pane.m_bVisible = TRUE;
  TellPaneSuspended(pane.m_pWnd, FALSE);
  if (other.m_bVisible && shown) {
    m_bBarShown = TRUE;
  } else if (other.m_bVisible) {
    // The splitter was hidden with the other pane still flagged: only this pane comes back.
    if (other.m_pWnd && other.m_pWnd->GetSafeHwnd()) other.m_pWnd->ShowWindow(SW_HIDE);
    other.m_bVisible = FALSE;
    ShowSplitter();
  } else if (!shown) {
    ShowSplitter();
  }
  RecalcLayout();
}

void CBiSplitterWnd::HidePaneByWnd(CWnd* pWnd)
{
  const int index = GetPaneIndex(pWnd);
  if (index >= 0) HidePane(index);
}

void CBiSplitterWnd::ShowPaneByWnd(CWnd* pWnd)
{
  const int index = GetPaneIndex(pWnd);
  if (index >= 0) ShowPane(index);
}

// State text -----------------------------------------------------------------------------------------

CString CBiSplitterWnd::SaveState(CWnd* pActiveWnd)
{
  // A splitter lacking a window in either pane writes nothing, and its nested content isn't
  // written either.
  if (!m_panes[0].m_pWnd || !m_panes[1].m_pWnd) return CString();
  // While a pane is zoomed the current scale is the zoom's and stays so: recomputed here, the zoomed pane could
  // no longer be found and un-zooming would leave the other pane hidden (a wrong result). The share written is
  // the remembered one.
  if (m_dRememberedScale == 0 && m_nLastExtent > 0) m_dScale = (double)m_nLastSetPos / m_nLastExtent;
  double share = m_dScale != 0 ? m_dScale : m_dPendingScale != 0 ? m_dPendingScale : 0.5;
  if (m_dRememberedScale != 0) share = m_dRememberedScale;

  CString percent;
  // The share is written as a percentage with 15 decimals: 0.375 becomes 37.500000000000000, which
  // ParseStateAttributes multiplies by 0.01 again.
  percent.Format(L"%0.15lf", share * 100);
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\">  \n", GetSectionName().GetString(), GetSectionName2().GetString(),
              IsSplitStyle() ? L"0" : L"1", GetScaleKey().GetString(), percent.GetString());
  ISplitterPage* page = GetPage();
  // The first pane is written before the second, and nested splitters write their elements inside
  // this one, so the text mirrors the tree. A window that is neither a splitter nor a main view
  // adds nothing.
  for (const CPane& pane : m_panes) {
    if (auto* nested = dynamic_cast<CBiSplitterWnd*>(pane.m_pWnd)) {
      text += nested->SaveState(pActiveWnd);
    } else if (page && page->IsMainView(pane.m_pWnd)) {
      CString element;
      page->ViewToXml(pane.m_pWnd, pActiveWnd, element);
      text += element;
    }
  }
  text += L"</";
  text += GetSectionName();
  text += L">\n";
  return text;
}

void CBiSplitterWnd::ParseStateAttributes(const wchar_t* isH, const wchar_t* scale, DWORD* pStyle, double* pShare)
{
  // The counterpart of SaveState: "0" means side by side, another number stacked. A missing
  // attribute gives stacked and one half. Text that isn't a number reads as 0, which gives side by
  // side and a share of 0. Either output pointer may be null.
  const long horizontal = isH ? std::wcstol(isH, nullptr, 10) : 1;
  const double percent = scale ? std::wcstod(scale, nullptr) : 50.0;
  if (pStyle) *pStyle = horizontal != 0 ? (BSW_STACKED | BSW_PROPORTIONAL) : (BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL);
  if (pShare) *pShare = percent * 0.01;
}

// Painting -------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CBiSplitterWnd::OnPaint(CDC* pDC)
{
  if (m_bBarShown) pDC->FillSolidRect(&m_rcBar, GetBarColor());
  for (const CPane& pane : m_panes)
    if (pane.m_bVisible) DrawPaneFrame(pDC, pane);
}

void CBiSplitterWnd::DrawPaneFrame(CDC* pDC, const CPane& pane)
{
  const int border = (int)(pane.m_dwStyle & BSP_BORDER_MASK);
  const bool threeD = (m_dwStyle & BSW_3D) != 0;
  CRect r = pane.m_rcFull;
  // Each border pixel is a ring of its own; the rectangle shrinks between them, so the second ring
  // lies inside the first. No more than two rings are drawn.
  if (border >= 1) {
    if (threeD)
      pDC->Draw3dRect(&r, m_crShadow, m_crHighlight);
    else
      pDC->Draw3dRect(&r, m_crFlatBorder, m_crFlatBorder);
    r.DeflateRect(1, 1);
  }
  if (border >= 2) {
    if (threeD)
      pDC->Draw3dRect(&r, m_crWindowFrame, m_crFace);
    else
      pDC->Draw3dRect(&r, m_crFlatBorder, m_crFlatBorder);
  }
  if (pane.m_rcCaption.IsRectEmpty()) return;
  pDC->FillSolidRect(&pane.m_rcCaption, m_crFace);
  if (threeD) pDC->Draw3dRect(&pane.m_rcCaption, m_crHighlight, m_crShadow);
  CFont* old = pDC->SelectObject(&m_captionFont);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crText);
  CRect text = pane.m_rcCaption;
  text.left += 4;
  // Ending the text 2 pixels before the button makes a long title end in an ellipsis instead of
  // running under it.
  if (!pane.m_btnClose.IsRectEmpty()) text.right = pane.m_btnClose.left - 2;
  pDC->DrawText(pane.m_strTitle, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(old);
  if (!pane.m_btnClose.IsRectEmpty()) {
    const CRect& b = pane.m_btnClose;
    const int state = pane.m_btnClose.m_nState;
    pDC->FillSolidRect(&b, state == CBtn::Normal ? m_crFace : m_crButton1);
    if (state != CBtn::Normal) pDC->Draw3dRect(&b, m_crButton2, m_crButton2);
    DrawGlyph(pDC, b, EGlyph::Close, RGB(0, 0, 0), state == CBtn::Pressed ? 1 : 0);
  }
}

void CBiSplitterWnd::UpdateOverlay()
{
  if (!m_pOverlay || !GetWidget()) return;
  // The overlay is needed during a drag or as long as either pane is marked, so it can be visible
  // without a drag of this splitter's own bar, for instance when an outer splitter has marked its
  // panes.
  const bool wanted = m_nMouseMode == 1 || m_panes[0].m_bDropMark || m_panes[1].m_bDropMark;
  if (wanted) {
    m_pOverlay->setGeometry(GetWidget()->rect());
    m_pOverlay->raise();
    m_pOverlay->show();
    m_pOverlay->update();
  } else {
    m_pOverlay->hide();
  }
}

// Mouse ----------------------------------------------------------------------------------------------

CRect CBiSplitterWnd::HitZone() const
{
  if (!m_bBarShown) return CRect();
  // One pixel is added on each side across the bar, so the usual bar of 1 pixel can be caught over
  // 3. Those extra pixels lie over the panes, which is why PreTranslateMessage has to look at the
  // children's messages.
  CRect zone = m_rcBar;
  if (IsSplitStyle())
    zone.InflateRect(1, 0);
  else
    zone.InflateRect(0, 1);
  return zone;
}

BOOL CBiSplitterWnd::PreTranslateMessage(MSG* pMsg)
{
  if (!m_hWnd || !pMsg) return FALSE;
  // Looks at messages for the splitter and its children before they are delivered. With a button
  // already down the capture brings the mouse to the splitter, so nothing needs redirecting then.
  if ((pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN) && m_nMouseMode == 0) {
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    if (target && (target == this || IsChild(target))) {
      CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      // The message's point is relative to the window it was meant for and goes through screen
      // coordinates to become this window's.
      target->ClientToScreen(&pt);
      ScreenToClient(&pt);
      if (HitZone().PtInRect(pt)) {
        m_ptLastMouse = pt;
        if (pMsg->message == WM_MOUSEMOVE) {
          // OnSetCursor uses the stored point for this one call and resets the flag, rather than
          // asking for the pointer's position, which may have moved on since.
          m_bPointFromFilter = true;
          SendMessage(WM_SETCURSOR, (WPARAM)m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        }
        else
          SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((WORD)(short)pt.x, (WORD)(short)pt.y));
        // Reporting the message as handled keeps it from the child, so a click on the widened zone
        // doesn't also act on the view there.
        return TRUE;
      }
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CBiSplitterWnd::OnSetCursor(CWnd*, UINT, UINT)
{
  // A move that the filter turned into this message brings its point; otherwise the pointer is asked.
  CPoint pt = m_ptLastMouse;
  if (!m_bPointFromFilter) {
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
  }
  m_bPointFromFilter = false;
  if (HitZone().PtInRect(pt) || m_nMouseMode == 1)
    ShowCursorKind(IsSplitStyle() ? kSizeWE : kSizeNS);
  else
    ShowCursorKind(kArrow);
  return TRUE;
}

void CBiSplitterWnd::ShowCursorKind(int kind)
{
  ::SetCursor(::LoadCursor(nullptr, kind == kSizeWE ? IDC_SIZEWE : kind == kSizeNS ? IDC_SIZENS : IDC_ARROW));
}

// Sets the mouse mode that the other handlers go by: 1 is a bar drag, 2 and 3 a press on the close
// button of pane 0 or 1. The bar is tested first and so wins where its zone overlaps a button.
void CBiSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
  if (m_nMouseMode != 0) return;
  if (HitZone().PtInRect(point)) {
    SetCapture();
    SetFocus();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_nMouseMode = 1;
    m_rcTracker = m_rcBar;
    ISplitterPage* page = GetPage();
    m_pSavedActiveView = page ? page->GetActiveMainView() : nullptr;
    // The handle is kept beside the pointer, so that the button release can test whether the
    // view's window still exists before it uses the pointer.
    m_hSavedActiveView = m_pSavedActiveView ? m_pSavedActiveView->GetSafeHwnd() : nullptr;
    ShowCursorKind(IsSplitStyle() ? kSizeWE : kSizeNS);
    UpdateOverlay();
    return;
  }
  for (int i = 0; i < 2; ++i) {
    CPane& pane = m_panes[i];
    if (!pane.m_bVisible || pane.m_btnClose.IsRectEmpty() || !pane.m_btnClose.PtInRect(point)) continue;
    SetCapture();
    m_nMouseMode = 2 + i;
    pane.m_btnClose.m_nState = CBtn::Pressed;
    InvalidateRect(&pane.m_btnClose, FALSE);
    return;
  }
}

void CBiSplitterWnd::OnMouseMove(UINT, CPoint point)
{
  if (!m_bTrackingLeave) m_bTrackingLeave = TRUE;  // the layer reports WM_MOUSELEAVE by itself
  if (m_nMouseMode == 1) {
    CRect client;
    GetClientRect(&client);
    const CRect& in0 = m_panes[0].m_rcInner;
    const CRect& in1 = m_panes[1].m_rcInner;
    const int thickness = IsSplitStyle() ? m_rcTracker.Width() : m_rcTracker.Height();
    if (IsSplitStyle()) {
      CRect range(in0.left, client.top, in1.right, client.bottom);
      // Within the range the tracker's left edge follows the pointer; past either end it stops at
      // that end. A pointer above or below the client area leaves it where it was.
      if (range.PtInRect(point))
        m_rcTracker.OffsetRect(point.x - m_rcTracker.left, 0);
      else if (point.y >= range.top && point.y < range.bottom && point.x < range.left)
        m_rcTracker.OffsetRect(range.left - m_rcTracker.left, 0);
      else if (point.y >= range.top && point.y < range.bottom && point.x >= range.right)
        m_rcTracker.OffsetRect(range.right - m_rcTracker.right, 0);
    } else {
      CRect range(client.left, client.top, client.right, in1.bottom - m_nBarThickness);
      if (range.PtInRect(point))
        m_rcTracker.OffsetRect(0, point.y - m_rcTracker.top);
      else if (point.x >= range.left && point.x < range.right && point.y < 0)
        m_rcTracker.OffsetRect(0, -m_rcTracker.top);
      else if (point.x >= range.left && point.x < range.right && point.y >= range.bottom)
        m_rcTracker.OffsetRect(0, range.bottom - m_rcTracker.top);
    }
    // Drop marks: the tracker near an outer edge marks the pane there for removal.
    const int lead = IsSplitStyle() ? m_rcTracker.left - in0.left : m_rcTracker.top - in0.top;
    const int trail = IsSplitStyle() ? in1.right - m_rcTracker.left : in1.bottom - m_rcTracker.top;
    if (lead <= kDropZone) {
      MarkPane(0, TRUE);
    } else if (trail <= kDropZone + thickness) {
      MarkPane(1, TRUE);
    } else {
      MarkPane(0, FALSE);
      MarkPane(1, FALSE);
    }
    UpdateOverlay();
    return;
  }
  if (m_nMouseMode == 2 || m_nMouseMode == 3) {
    // Only the button that was pressed reacts while it is held; it springs back when the pointer
    // leaves it and goes down again on return, and the release decides.
    CBtn& btn = m_panes[m_nMouseMode - 2].m_btnClose;
    const int state = btn.PtInRect(point) ? CBtn::Pressed : CBtn::Normal;
    if (state != btn.m_nState) {
      btn.m_nState = state;
      InvalidateRect(&btn, FALSE);
    }
    return;
  }
  for (CPane& pane : m_panes) {
    if (pane.m_btnClose.IsRectEmpty()) continue;
    const int state = pane.m_btnClose.PtInRect(point) ? CBtn::Hot : CBtn::Normal;
    if (state != pane.m_btnClose.m_nState) {
      pane.m_btnClose.m_nState = state;
      InvalidateRect(&pane.m_btnClose, FALSE);
    }
  }
}

void CBiSplitterWnd::OnMouseLeave()
{
  m_bTrackingLeave = FALSE;
  for (CPane& pane : m_panes) {
    if (pane.m_btnClose.m_nState == CBtn::Normal) continue;
    pane.m_btnClose.m_nState = CBtn::Normal;
    if (!pane.m_btnClose.IsRectEmpty()) InvalidateRect(&pane.m_btnClose, FALSE);
  }
}

void CBiSplitterWnd::OnLButtonUp(UINT, CPoint point)
{
  // Copied first, since releasing the capture can bring OnCaptureChanged, which sets the mode to
  // 0.
  const int mode = m_nMouseMode;
  const CRect tracker = m_rcTracker;
  if (mode == 0) return;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  m_nMouseMode = 0;
  UpdateOverlay();
  if (mode == 2 || mode == 3) {
    CPane& pane = m_panes[mode - 2];
    pane.m_btnClose.m_nState = CBtn::Normal;
    // The pane is hidden only if the button is released over it, so moving away before letting go
    // cancels the click.
    if (pane.m_btnClose.PtInRect(point)) HidePane(mode - 2);
    return;
  }

  const BOOL mark0 = m_panes[0].m_bDropMark;
  const BOOL mark1 = m_panes[1].m_bDropMark;
  if (mark0 != mark1) {
    // One pane marked: its views leave the page; the page replaces this splitter by the other pane,
    // which may destroy this object.
    RemoveViews(m_panes[mark0 ? 0 : 1].m_pWnd);
    // No member may be touched after RemoveViews, hence the immediate return.
    return;
  }
  if (!mark0) {
    ISplitterPage* page = GetPage();
    if (page && m_pSavedActiveView && ::IsWindow(m_hSavedActiveView)) page->SetActiveMainView(m_pSavedActiveView);
  } else {
    // Both panes are marked when the pointer jumps from one edge zone to the other between two
    // moves. Neither is removed then; the marks go and the bar is set like after a normal drag.
    MarkPane(0, FALSE);
    MarkPane(1, FALSE);
    UpdateOverlay();
  }
  SetSplitPos(IsSplitStyle() ? tracker.left : tracker.top);
  if (m_nActivePane >= 0) SetActivePane(m_nActivePane);
}

// Losing the capture ends a drag without SetSplitPos, so the bar stays at its old place.
void CBiSplitterWnd::OnCaptureChanged(CWnd*)
{
  m_nMouseMode = 0;
  m_bTrackingLeave = FALSE;
  UpdateOverlay();
}

void CBiSplitterWnd::MarkPane(int nIndex, BOOL bMark)
{
  CPane& pane = m_panes[nIndex & 1];
  // Mouse moves arrive in quick succession, and without this test each one inside the zone would
  // notify the page and repaint the views again.
  if ((pane.m_bDropMark != FALSE) == (bMark != FALSE)) return;
  pane.m_bDropMark = bMark;
  MarkViews(pane.m_pWnd, bMark);
  if (pane.m_pWnd && pane.m_pWnd->GetSafeHwnd()) pane.m_pWnd->Invalidate(TRUE);
}

// Goes down through nested splitters to the views, marking the nested panes on the way, since the
// removal of a pane concerns each view below it.
void CBiSplitterWnd::MarkViews(CWnd* pWnd, BOOL bMark)
{
  if (!pWnd) return;
  if (auto* nested = dynamic_cast<CBiSplitterWnd*>(pWnd)) {
    for (int i = 0; i < 2; ++i) {
      nested->m_panes[i].m_bDropMark = bMark;
      nested->MarkViews(nested->m_panes[i].m_pWnd, bMark);
    }
    return;
  }
  if (ISplitterPage* page = GetPage())
    if (page->IsMainView(pWnd)) page->SetDropMark(pWnd, bMark);
}

void CBiSplitterWnd::RemoveViews(CWnd* pWnd)
{
  // The page is fetched before the first removal, because the parent chain that leads to it may be
  // gone afterwards.
  ISplitterPage* page = GetPage();
  if (!pWnd || !page) return;
  if (page->IsMainView(pWnd)) {
    page->DelIoViewFromLayout(pWnd);
    return;
  }
  auto* nested = dynamic_cast<CBiSplitterWnd*>(pWnd);
  if (!nested) return;
  // Each removal may destroy the splitter that held the view: collect the views first, by handle.
  std::vector<HWND> views;
  std::vector<CBiSplitterWnd*> pending{nested};
  while (!pending.empty()) {
    CBiSplitterWnd* s = pending.back();
    pending.pop_back();
    for (const CPane& pane : s->m_panes) {
      if (auto* inner = dynamic_cast<CBiSplitterWnd*>(pane.m_pWnd))
        pending.push_back(inner);
      else if (pane.m_pWnd && page->IsMainView(pane.m_pWnd))
        views.push_back(pane.m_pWnd->GetSafeHwnd());
    }
  }
  // Handles are looked up again one by one, so a view whose window vanished during an earlier
  // removal is passed over when no object is found for it.
  for (HWND h : views)
    if (CWnd* view = CWnd::FromHandle(h)) page->DelIoViewFromLayout(view);
}

// Size limits and other messages -----------------------------------------------------------------------

void CBiSplitterWnd::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
  if (!pInfo) return;
  // Kept as the ceiling for the maximum, which is rebuilt from the panes below.
  const MINMAXINFO given = *pInfo;
  const bool side = IsSplitStyle() != FALSE;
  pInfo->ptMinTrackSize.x = 0;
  pInfo->ptMinTrackSize.y = 0;
  bool first = true;
  for (const CPane& pane : m_panes) {
    if (!pane.m_pWnd || !pane.m_pWnd->GetSafeHwnd()) continue;
    MINMAXINFO info;
    LimitsOf(pane.m_pWnd, &info);
    LONG& minAlong = side ? pInfo->ptMinTrackSize.x : pInfo->ptMinTrackSize.y;
    LONG& minAcross = side ? pInfo->ptMinTrackSize.y : pInfo->ptMinTrackSize.x;
    LONG& maxAlong = side ? pInfo->ptMaxTrackSize.x : pInfo->ptMaxTrackSize.y;
    LONG& maxAcross = side ? pInfo->ptMaxTrackSize.y : pInfo->ptMaxTrackSize.x;
    const LONG pMinAlong = side ? info.ptMinTrackSize.x : info.ptMinTrackSize.y;
    const LONG pMinAcross = side ? info.ptMinTrackSize.y : info.ptMinTrackSize.x;
    const LONG pMaxAlong = side ? info.ptMaxTrackSize.x : info.ptMaxTrackSize.y;
    const LONG pMaxAcross = side ? info.ptMaxTrackSize.y : info.ptMaxTrackSize.x;
    // Along the split the sizes add up, across it the stricter one counts. Side by side, minima of
    // 100 x 50 and 80 x 70 give 180 x 70; maxima of 500 x 400 and 300 x 600 give 800 x 400.
    minAlong += pMinAlong;
    minAcross = std::max(minAcross, pMinAcross);
    // The first pane replaces the incoming maximum instead of being added to it. If no pane has a
    // window, the incoming maximum stays and the minimum is 0.
    maxAlong = first ? pMaxAlong : maxAlong + pMaxAlong;
    maxAcross = first ? pMaxAcross : std::min(maxAcross, pMaxAcross);
    first = false;
  }
  pInfo->ptMaxTrackSize.x = std::min(pInfo->ptMaxTrackSize.x, given.ptMaxTrackSize.x);
  pInfo->ptMaxTrackSize.y = std::min(pInfo->ptMaxTrackSize.y, given.ptMaxTrackSize.y);
}

void CBiSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  // Minimized and empty sizes are skipped, as laying out an area of nothing would push the stored
  // bar position against its limits.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
  if (m_pOverlay && m_pOverlay->isVisible()) m_pOverlay->setGeometry(0, 0, cx, cy);
}

// The cursor message and the size limits are answered here without the base class; LimitsOf of an
// enclosing splitter depends on the second.
LRESULT CBiSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_SETCURSOR:
      return OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD((DWORD)lParam),
                         HIWORD((DWORD)lParam));
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
