/*
 * Implements a scroll bar control on a Qt slider and a view that scrolls with two of them. The bar
 * keeps range, page and position in its own fields and answers SBM_ messages from them; the Qt
 * widget only mirrors them. A user action is sent to the parent as WM_HSCROLL or WM_VSCROLL, and
 * the bar stays put until the parent sets a position. In the view these messages go through
 * OnScroll to ScrollToPosition, which clamps the target and writes it back to the bars. UpdateBars
 * refits range, page, place and visibility of both bars after a change of view size, total or
 * range.
 */
#include "platform/gui/ScrollView.h"

#include <QAbstractSlider>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include "platform/gui/ControlHost.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/SystemInfo.h"

// ---- CScrollBar ----------------------------------------------------------------------------------------

CScrollBar::~CScrollBar()
{
  // Destroyed here, while the object is still a CScrollBar, because virtual calls from a base
  // destructor would no longer reach this class.
  if (m_hWnd) DestroyWindow();
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  if (!pParentWnd || !pParentWnd->GetWidget()) return FALSE;
  m_vertical = (dwStyle & SBS_VERT) != 0;
  auto* bar = new platform::ControlHost<QScrollBar>(this, m_vertical ? Qt::Vertical : Qt::Horizontal,
                                                    pParentWnd->GetWidget());
  // Clicking the bar must not take the keyboard focus from the window being scrolled.
  bar->setFocusPolicy(Qt::NoFocus);
  if (!CreateControl(bar, nullptr, dwStyle, 0, rect, pParentWnd, nID)) return FALSE;
  platform::ConnectControl(this, bar, &QAbstractSlider::actionTriggered, [this](int action) { OnAction(action); });
  platform::ConnectControl(this, bar, &QAbstractSlider::sliderReleased, [this]() {
    // A press and release without a drag has sent no SB_THUMBTRACK, so it ends without
    // notifications too.
    if (!m_tracking) return;
    m_tracking = false;
    // The handle is copied because the parent may destroy the bar while handling the first
    // message; the second is sent only if the window still exists.
    const HWND self = m_hWnd;
    Notify(SB_THUMBPOSITION, m_nTrackPos);
    if (::IsWindow(self)) Notify(SB_ENDSCROLL, 0);
  });
  ShowState();
  return TRUE;
}

// Highest reachable position, at which the last page ends exactly at m_nMax. Range 0 to 99 with
// page 20 gives 99 - 19 = 80. Pages 0 and 1 both give m_nMax. The result never drops below m_nMin,
// even if the range shrinks under an older, larger page, so the clamps that use it always have
// ordered bounds.
int CScrollBar::GetScrollLimit() const
{
  return std::max(m_nMin, m_nMax - std::max((int)m_nPage - 1, 0));
}

void CScrollBar::OnAction(int action)
{
  auto* bar = Widget<QScrollBar>();
  if (!bar) return;
  // Qt emits actionTriggered after moving the slider position but before taking it over as the
  // value. The wanted position must therefore be read before the reset, and the reset makes Qt
  // keep the old value.
  const int tracked = bar->sliderPosition();
  // The bar moves only when the parent says so: Qt's own move is taken back.
  bar->setSliderPosition(m_nPos);
  UINT code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    // A drag sends many of these; its SB_ENDSCROLL is held back until the sliderReleased handler.
    case QAbstractSlider::SliderMove:
      code = SB_THUMBTRACK;
      m_tracking = true;
      m_nTrackPos = tracked;
      break;
    default: return;
  }
  const HWND self = m_hWnd;
  Notify(code, tracked);
  if (code != SB_THUMBTRACK && ::IsWindow(self)) Notify(SB_ENDSCROLL, 0);
}

// The position travels in the high word of wParam and so has 16 bits. During a drag the full value
// is available through SBM_GETSCROLLINFO with SIF_TRACKPOS.
void CScrollBar::Notify(UINT code, int pos)
{
  CWnd* parent = GetParent();
  if (!parent) return;
  parent->SendMessage(m_vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM((WORD)code, (WORD)pos),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void CScrollBar::ShowState()
{
  auto* bar = Widget<QScrollBar>();
  if (!bar) return;
  // Signals are blocked so that updating the widget from the fields is not reported as a user's
  // move. The range goes in before the value because Qt bounds the value by the current range.
  const QSignalBlocker quiet(bar);
  bar->setRange(m_nMin, GetScrollLimit());
  bar->setPageStep(std::max((int)m_nPage, 1));
  bar->setSingleStep(1);
  bar->setValue(m_nPos);
  bar->setSliderPosition(m_nPos);
}

int CScrollBar::GetScrollPos() const { return (int)const_cast<CScrollBar*>(this)->SendMessage(SBM_GETPOS); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return (int)SendMessage(SBM_SETPOS, (WPARAM)nPos, bRedraw); }

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
  const_cast<CScrollBar*>(this)->SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos),
                                             reinterpret_cast<LPARAM>(lpMaxPos));
}

// Page and position are not passed, but the position is still clamped to the new range.
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(&info, bRedraw);
}

int CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
  return (int)SendMessage(SBM_SETSCROLLINFO, (WPARAM)bRedraw, reinterpret_cast<LPARAM>(lpScrollInfo));
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
  if (!lpScrollInfo) return FALSE;
  // Overwrites the caller's mask: only the fields named in nMask are filled, the others keep their
  // contents.
  lpScrollInfo->fMask = nMask;
  return (BOOL)const_cast<CScrollBar*>(this)->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpScrollInfo));
}

// The getters and setters above all arrive here as messages, so this is where the bar's state is
// read and changed. SBM_SETPOS returns the old position, SBM_SETSCROLLINFO the new one after
// clamping.
LRESULT CScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case SBM_GETPOS: return m_nPos;
    case SBM_SETPOS: {
      const int old = m_nPos;
      m_nPos = std::clamp((int)wParam, m_nMin, GetScrollLimit());
      ShowState();
      return old;
    }
    case SBM_GETRANGE:
      if (auto* lo = reinterpret_cast<LPINT>(wParam)) *lo = m_nMin;
      if (auto* hi = reinterpret_cast<LPINT>(lParam)) *hi = m_nMax;
      return 0;
    case SBM_SETRANGE: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, (int)wParam, (int)lParam, 0, 0, 0};
      return DefWindowProc(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    }
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<LPSCROLLINFO>(lParam);
      if (!info) return m_nPos;
      // The order matters: the page is cut to the new range, and the position is clamped last,
      // against both. Range 0 to 99 with page 500 stores page 100, which leaves 0 as the only
      // position. A reversed range collapses to nMin. The clamp also runs without SIF_POS, since a
      // smaller range or larger page can put the old position out of bounds.
      if (info->fMask & SIF_RANGE) {
        m_nMin = info->nMin;
        m_nMax = std::max(info->nMin, info->nMax);
      }
      if (info->fMask & SIF_PAGE) m_nPage = std::min<UINT>(info->nPage, (UINT)(m_nMax - m_nMin + 1));
      if (info->fMask & SIF_POS) m_nPos = info->nPos;
      m_nPos = std::clamp(m_nPos, m_nMin, GetScrollLimit());
      ShowState();
      return m_nPos;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<LPSCROLLINFO>(lParam);
      if (!info) return FALSE;
      if (info->fMask & SIF_RANGE) {
        info->nMin = m_nMin;
        info->nMax = m_nMax;
      }
      if (info->fMask & SIF_PAGE) info->nPage = m_nPage;
      if (info->fMask & SIF_POS) info->nPos = m_nPos;
      // Outside a drag there is no separate track position, so the current one is given.
      if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_tracking ? m_nTrackPos : m_nPos;
      return TRUE;
    }
    default:
      return CControlWnd::DefWindowProc(message, wParam, lParam);
  }
}

// ---- CScrollView ---------------------------------------------------------------------------------------

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView()
{
  AddMessageHandler(WM_VSCROLL, [this](WPARAM w, LPARAM) -> LRESULT {
    // The cast to short restores the sign: a high word of 0xFFFB arrives as -5, which
    // ScrollToPosition then clamps to 0.
    OnScroll(SB_VERT, LOWORD((DWORD)w), (short)HIWORD((DWORD)w));
    return 0;
  });
  AddMessageHandler(WM_HSCROLL, [this](WPARAM w, LPARAM) -> LRESULT {
    OnScroll(SB_HORZ, LOWORD((DWORD)w), (short)HIWORD((DWORD)w));
    return 0;
  });
}

CScrollView::~CScrollView()
{
  if (m_hWnd) DestroyWindow();
}

int CScrollView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  for (int nBar : {SB_HORZ, SB_VERT}) {
    auto bar = std::make_unique<CScrollBar>();
    // Bars start hidden and with no size; UpdateBars places and shows them. SB_HORZ (0) and
    // SB_VERT (1) double as the indexes into m_bars.
    if (!bar->Create(WS_CHILD | (nBar == SB_VERT ? SBS_VERT : SBS_HORZ), CRect(0, 0, 0, 0), this, 0)) return -1;
    m_bars[nBar] = std::move(bar);
  }
  return 0;
}

void CScrollView::OnDestroy()
{
  // Only the windows go here; the CScrollBar objects stay in m_bars. That is why other methods
  // test m_hWnd as well as the pointer.
  for (auto& bar : m_bars)
    if (bar && bar->m_hWnd) bar->DestroyWindow();
  CWnd::OnDestroy();
}

void CScrollView::OnInitialUpdate() { Invalidate(FALSE); }

// Page and line are the distances scrolled per step, not the thumb size, which UpdateBars takes
// from the visible area. A size counts as missing only if both its parts are 0; then the page is a
// tenth of the total and the line a tenth of the page: a height of 2000 gives 200 and 20.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
  m_nMapMode = nMapMode == MM_TEXT ? MM_TEXT : MM_TEXT;
  m_totalLog = CSize(std::max<LONG>(sizeTotal.cx, 0), std::max<LONG>(sizeTotal.cy, 0));
  m_defaultPage = sizePage.cx == 0 && sizePage.cy == 0;
  m_defaultLine = sizeLine.cx == 0 && sizeLine.cy == 0;
  m_pageDev = m_defaultPage ? CSize(m_totalLog.cx / 10, m_totalLog.cy / 10) : CSize(sizePage);
  m_lineDev = m_defaultLine ? CSize(m_pageDev.cx / 10, m_pageDev.cy / 10) : CSize(sizeLine);
  // -1 means no explicit range, so limits set earlier through SetScrollRange are dropped.
  m_rangeMax[0] = m_rangeMax[1] = -1;
  UpdateBars();
}

void CScrollView::GetScrollBarSizes(CSize& sizePage, CSize& sizeLine) const
{
  sizePage = m_pageDev;
  sizeLine = m_lineDev;
}

CScrollBar* CScrollView::GetScrollBarCtrl(int nBar) const
{
  return nBar == SB_HORZ || nBar == SB_VERT ? m_bars[nBar].get() : nullptr;
}

// Reads the bar's own style bit, which UpdateBars sets through ShowWindow.
bool CScrollView::IsScrollBarShown(int nBar) const
{
  const CScrollBar* bar = GetScrollBarCtrl(nBar);
  return bar && bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE) != 0;
}

// Replaces only the upper bound that UpdateBars would derive from the total; the lower bound stays
// 0. Whether the bar shows still depends on the total alone.
void CScrollView::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
  if (nBar != SB_HORZ && nBar != SB_VERT) return;
  m_rangeMax[nBar] = std::max(nMinPos, nMaxPos);
  UpdateBars();
  if (bRedraw) Invalidate(FALSE);
}

int CScrollView::GetScrollPos(int nBar) const
{
  return nBar == SB_VERT ? m_position.y : nBar == SB_HORZ ? m_position.x : 0;
}

int CScrollView::BarLimit(int nBar) const
{
  const CScrollBar* bar = GetScrollBarCtrl(nBar);
  return bar && bar->m_hWnd ? bar->GetScrollLimit() : 0;
}

void CScrollView::UpdateBars()
{
  // Sizing can happen before OnCreate has made both bars.
  if (!m_hWnd || !m_bars[0] || !m_bars[1]) return;
  CRect client;
  GetClientRect(&client);
  const int thick = GetSystemMetrics(SM_CXVSCROLL);
  // Which bars the total needs: a shown bar takes room from the other direction.
  bool needV = m_totalLog.cy > client.Height();
  // Example with a 200 by 100 client, bars 16 thick and a total of 210 by 95: the height fits at
  // first, the width does not, and the horizontal bar leaves 84 for the height, so the vertical
  // bar is needed after all. No further pass is required, because needV can only change when needH
  // is already true.
  bool needH = m_totalLog.cx > client.Width() - (needV ? thick : 0);
  needV = m_totalLog.cy > client.Height() - (needH ? thick : 0);
  const int viewW = std::max((int)client.Width() - (needV ? thick : 0), 0);
  const int viewH = std::max((int)client.Height() - (needH ? thick : 0), 0);
  const int views[2] = {viewW, viewH};
  const int totals[2] = {(int)m_totalLog.cx, (int)m_totalLog.cy};
  const bool needs[2] = {needH, needV};
  for (int nBar : {SB_HORZ, SB_VERT}) {
    CScrollBar& bar = *m_bars[nBar];
    // The upper bound is inclusive, hence total - 1. A total of 150 in a view of 84 gives 149 and
    // a limit of 149 - 83 = 66, which is 150 - 84.
    const int upper = m_rangeMax[nBar] >= 0 ? m_rangeMax[nBar] : std::max(totals[nBar] - 1, 0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, upper, (UINT)views[nBar],
                    nBar == SB_VERT ? (int)m_position.y : (int)m_position.x, 0};
    bar.SetScrollInfo(&info, TRUE);
    // The bar has clamped the position, so it is read back; a direction that fits entirely returns
    // to 0.
    const int pos = needs[nBar] ? bar.GetScrollPos() : 0;
    if (nBar == SB_VERT)
      m_position.y = pos;
    else
      m_position.x = pos;
    if (nBar == SB_VERT)
      bar.MoveWindow(client.right - thick, 0, thick, viewH, FALSE);
    else
      bar.MoveWindow(0, client.bottom - thick, viewW, thick, FALSE);
    bar.ShowWindow(needs[nBar] ? SW_SHOWNA : SW_HIDE);
  }
  Invalidate(FALSE);
}

// A direction whose bar is hidden is pinned to 0. Setting the bars sends no scroll message back,
// so this cannot re-enter OnScroll.
void CScrollView::ScrollToPosition(POINT pt)
{
  const CPoint old = m_position;
  m_position.x = std::clamp((int)pt.x, 0, IsScrollBarShown(SB_HORZ) ? BarLimit(SB_HORZ) : 0);
  m_position.y = std::clamp((int)pt.y, 0, IsScrollBarShown(SB_VERT) ? BarLimit(SB_VERT) : 0);
  if (m_bars[SB_HORZ] && m_bars[SB_HORZ]->m_hWnd) m_bars[SB_HORZ]->SetScrollPos(m_position.x);
  if (m_bars[SB_VERT] && m_bars[SB_VERT]->m_hWnd) m_bars[SB_VERT]->SetScrollPos(m_position.y);
  if (m_position != old) Invalidate(FALSE);
}

// Returns TRUE only if the position really changed, so a line down at the limit gives FALSE.
// SB_ENDSCROLL falls to the default and moves nothing.
BOOL CScrollView::OnScroll(int nBar, UINT nSBCode, int nPos)
{
  if (nBar != SB_HORZ && nBar != SB_VERT) return FALSE;
  const bool vertical = nBar == SB_VERT;
  const int current = vertical ? m_position.y : m_position.x;
  // Derived steps can round down to 0 for small totals; at least 1 keeps the arrows working.
  const int line = std::max((int)(vertical ? m_lineDev.cy : m_lineDev.cx), 1);
  const int page = std::max((int)(vertical ? m_pageDev.cy : m_pageDev.cx), 1);
  int target = current;
  switch (nSBCode) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = BarLimit(nBar); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = nPos; break;
    default: return FALSE;
  }
  CPoint pt = m_position;
  (vertical ? pt.y : pt.x) = target;
  ScrollToPosition(pt);
  return (vertical ? m_position.y : m_position.x) != current;
}

BOOL CScrollView::DoMouseWheel(UINT, short zDelta, CPoint)
{
  // The vertical bar when it shows, else the horizontal one.
  const int nBar = IsScrollBarShown(SB_VERT) ? SB_VERT : IsScrollBarShown(SB_HORZ) ? SB_HORZ : -1;
  if (nBar < 0 || zDelta == 0) return FALSE;
  UINT lines = 3;
  if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
  const bool vertical = nBar == SB_VERT;
  const int line = std::max((int)(vertical ? m_lineDev.cy : m_lineDev.cx), 1);
  const int page = std::max((int)(vertical ? m_pageDev.cy : m_pageDev.cx), 1);
  int displacement;
  if (lines == (UINT)-1)  // WHEEL_PAGESCROLL: a page per notch
    displacement = page * -zDelta / WHEEL_DELTA;
  else {
    // A positive delta moves towards the start. With delta 120, 3 lines and a line of 20 the
    // result is -60. The division comes before the multiplication, so only whole lines count:
    // delta 30 with 3 lines gives 0. One event moves at most a page.
    displacement = (int)((long long)-zDelta * (long long)lines / WHEEL_DELTA) * line;
    displacement = std::clamp(displacement, -page, page);
  }
  if (displacement == 0) return FALSE;
  CPoint pt = m_position;
  (vertical ? pt.y : pt.x) += displacement;
  const CPoint old = m_position;
  ScrollToPosition(pt);
  return m_position != old;
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // The view's own scrolling; the wheel does not go on to the parent.
  DoMouseWheel(nFlags, zDelta, pt);
  return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  UpdateBars();
}

// Reports the background as erased without painting it, so OnDraw has to cover the whole area
// itself.
BOOL CScrollView::OnEraseBkgnd(CDC*) { return TRUE; }

// The DC is not shifted by the scroll position here.
void CScrollView::OnPaint(CDC* pDC)
{
  if (pDC) OnDraw(pDC);
}
