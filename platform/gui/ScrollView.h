#pragma once
// CScrollBar: a scroll bar control over QScrollBar (ControlWnd.h), SBS_HORZ or SBS_VERT. It has a range
// (nMin..nMax), a page and a position from nMin to nMax - max(page - 1, 0). As the native bar, it does not
// move on its own: the user's actions reach the parent as WM_HSCROLL or WM_VSCROLL (the SB_ code in the low
// word of wParam, the tracked position in the high word for SB_THUMBTRACK and SB_THUMBPOSITION, the bar's
// handle in lParam) and the parent sets the position it chooses.
//
// CScrollView: a window that shows a drawing larger than itself, in the MM_TEXT mapping (one unit one
// pixel). SetScrollSizes gives the drawing's total size and the page and line amounts (sizeDefault: a tenth
// of the total for a page, a tenth of the page for a line). A vertical bar along the right edge and a
// horizontal one along the bottom edge show while the total is larger than the window in that direction;
// they lie over the client area (the drawing should leave them room). The view scrolls on the bars'
// actions and on the wheel: one notch scrolls the desktop's wheel lines (SPI_GETWHEELSCROLLLINES) times
// the line amount, at most a page, once; the wheel is not passed on to the parent.
//
// OnDraw receives the client DC in client coordinates (its origin is not moved): a view adds the scroll
// position (GetScrollPosition) to what it draws. OnInitialUpdate is the view's first set-up after its
// window exists; the base sets nothing and repaints.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/ControlWnd.h"
#include "platform/gui/DC.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// Scroll bar messages (handled by CScrollBar's DefWindowProc).
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

typedef struct tagSCROLLINFO
{
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;

class CScrollBar : public CControlWnd
{
public:
  CScrollBar() = default;
  ~CScrollBar() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetScrollPos() const;
  // Returns the previous position; the position is clamped to the range less the page.
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  // The fields of fMask; returns the position after the change.
  int SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
  // The largest position: nMax - max(page - 1, 0), not below nMin.
  int GetScrollLimit() const;
  bool IsVertical() const { return m_vertical; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void ShowState();
  void OnAction(int action);
  void Notify(UINT code, int pos);

  bool m_vertical = false;
  int m_nMin = 0;
  int m_nMax = 100;
  UINT m_nPage = 0;
  int m_nPos = 0;
  int m_nTrackPos = 0;
  bool m_tracking = false;
};

class CScrollView : public CWnd
{
public:
  static const SIZE sizeDefault;  // {0, 0}: the default page or line amount

  CScrollView();
  ~CScrollView() override;

  // nMapMode: MM_TEXT (any other mode is taken as MM_TEXT). Keeps the position within the new range.
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault, const SIZE& sizeLine = sizeDefault);
  CSize GetTotalSize() const { return m_totalLog; }
  void GetScrollBarSizes(CSize& sizePage, CSize& sizeLine) const;
  CPoint GetScrollPosition() const { return m_position; }
  // Scrolls so that the point is the top left corner of the client area (clamped to the range) and repaints.
  void ScrollToPosition(POINT pt);
  // A bar's own range (SB_HORZ or SB_VERT): from then on that bar's positions run to nMaxPos less its page.
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  int GetScrollPos(int nBar) const;
  // The bar of SB_HORZ or SB_VERT (null before the window exists).
  CScrollBar* GetScrollBarCtrl(int nBar) const;
  // Whether the bar shows.
  bool IsScrollBarShown(int nBar) const;

  virtual void OnInitialUpdate();
  virtual void OnDraw(CDC* pDC) {}

  // The scroll view's wheel scrolling (TRUE when it scrolled), without passing the wheel on.
  BOOL DoMouseWheel(UINT nFlags, short zDelta, CPoint point);
  BOOL OnScroll(int nBar, UINT nSBCode, int nPos);

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnDestroy() override;

private:
  void UpdateBars();
  int BarLimit(int nBar) const;

  int m_nMapMode = MM_TEXT;
  CSize m_totalLog;
  CSize m_pageDev;
  CSize m_lineDev;
  bool m_defaultPage = true;
  bool m_defaultLine = true;
  CPoint m_position;
  // A bar's range set by SetScrollRange (upper bound; -1: the total size).
  int m_rangeMax[2] = {-1, -1};
  std::unique_ptr<CScrollBar> m_bars[2];
};
