#pragma once
// CXScrollBar: the program's own scroll bar, painted from the kit's bitmaps (controls/ProgramPictures.h)
// and used by the grids and the windows that host them instead of window scroll bars.
//
// There is no page size: the thumb has the fixed length of its bitmap, a click on the track moves the
// thumb straight under the pointer, and the only scroll codes sent are SB_LINEUP, SB_LINEDOWN and
// SB_THUMBTRACK. Each scroll message goes by SendMessage first to the owner (CWnd::GetOwner: the owner
// set with SetOwner, else the parent) and then to every window of the notify list. Whenever the program
// sets the range or the position, message 1704 (WM_XSCROLLBAR_CHANGED) is posted to the notify list
// with the bar's handle in wParam and 1 (range) or 0 (position) in lParam; the owner never gets it.
// Entries of the notify list that are no longer windows, or that are the owner, are dropped at the
// next notification.
//
// A horizontal bar draws the pictures as they are; a vertical bar (creation style bit 0) draws the same
// horizontal picture transposed (x and y swapped), so its up arrow is the left arrow's picture. With a
// background colour other than white the pictures are recoloured: light parts take the background
// colour, dark parts the contrast colour (black on light backgrounds, else white). Recoloured pictures
// are kept per colour for the whole run, so painting a recoloured bar costs what a plain one does.
//
// Timers: 2 (150 ms) after a press on an arrow, then 1 (100 ms) repeating the step while the button is
// held; 3 (50 ms) watches the pointer leave the thumb.
//
// Runs on the UI thread.

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Wnd.h"

class QImage;

// Posted to the notify windows after the range (lParam 1) or the position (lParam 0) was set.
#define WM_XSCROLLBAR_CHANGED (WM_USER + 680)

// Creation style bit of a vertical bar.
#define XSB_VERT 0x0001

class CXScrollBar : public CWnd
{
public:
  CXScrollBar();
  ~CXScrollBar() override;

  using CWnd::Create;
  // Creates the bar at rect, given in SCREEN coordinates. Callers pass WS_CHILD | WS_VISIBLE | SS_NOTIFY
  // (plus XSB_VERT for a vertical bar) and an empty rectangle, then move it with MoveBar.
  BOOL Create(DWORD dwStyle, CWnd* pParent, const RECT& rect, UINT nID);

  // Stores the range; with a window, repaints (when asked) and posts 1704 with lParam 1.
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
  // Stores the position as given (not clamped), places the thumb, posts 1704 with lParam 0; returns the
  // previous position.
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos() const { return m_nPos; }
  // Moves the bar (parent's client coordinates), paints it and places the thumb for the new length.
  void MoveBar(const RECT& rect, BOOL bRepaint = TRUE);

  // The notify list: windows told of every scroll message and of range and position changes.
  void AddNotifyWnd(HWND hWnd);
  // Removes the first entry equal to hWnd and returns its index; the list's size when there was none.
  int RemoveNotifyWnd(HWND hWnd);
  const std::vector<HWND>& GetNotifyWnds() const { return m_notify; }

  // The background the pictures are recoloured to (white: drawn as they are). Does not repaint.
  void SetBkColor(const COLORREF& color);
  COLORREF GetBkColor() const { return m_crBk; }
  // The size the bar wants across its axis: the height of a horizontal bar, the width of a vertical one.
  int GetThumbSize() const;
  BOOL IsHorizontal() const { return m_bHorizontal; }
  // Draws the thumb from the alternate picture (the bar itself never sets it).
  void SetAlternateThumb(BOOL bAlternate) { m_bAlternateThumb = bAlternate; }

  // The parts as last painted, in client coordinates; (-1, -1, -1, -1) before the first paint (the
  // thumb also while the range is empty).
  const CRect& GetThumbRect() const { return m_rcThumb; }
  const CRect& GetLeadingArrowRect() const { return m_rcLeading; }
  const CRect& GetTrailingArrowRect() const { return m_rcTrailing; }
  BOOL IsHover() const { return m_bHover; }

  // Paints the whole bar into a DC over its client area (the paint handler's work; also used by
  // MoveBar and SetScrollPos to repaint at once).
  void DrawBar(CDC* pDC);

  // The recolouring of one picture for a background colour: grey mask m = (30 r + 59 g + 11 b) / 100,
  // contrast A = black when a channel of the background exceeds 190 else white (the picture's own pixels
  // when keepOwnOnBlack and the background is black), result = (bk * m + A * (255 - m)) / 255 per
  // channel.
  static void Recolour(const QImage& picture, COLORREF bk, bool keepOwnOnBlack, QImage* out);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

private:
  // Geometry along the bar's axis (x of a horizontal bar, y of a vertical one).
  int Along(CPoint pt) const { return m_bHorizontal ? pt.x : pt.y; }
  int ClientLength() const { return m_bHorizontal ? m_rcClient.Width() : m_rcClient.Height(); }
  int LeadingStart(const CRect& r) const { return m_bHorizontal ? r.left : r.top; }
  int LeadingEnd(const CRect& r) const { return m_bHorizontal ? r.right : r.bottom; }
  int& ThumbOffset() { return m_bHorizontal ? m_nThumbLeft : m_nThumbTop; }
  int ThumbLength() const;
  int TrackLength() const;
  CRect PartRect(int from, int to) const;

  void PlaceThumbFromPos();
  void PosFromThumb();
  void ClampThumb();
  void StepBack();
  void StepForward();
  void RepaintNow();
  bool OverThumb(CPoint pt) const;

  void SendScroll(UINT code, int pos);
  void NotifyChanged(LPARAM what);
  // Walks the notify list, dropping dead windows and the owner, and hands each other entry to send.
  template <class Send>
  void ForEachNotify(Send send);

  int m_nThumbLeft = -1;
  int m_nThumbTop = 25;
  int m_nThickness = 12;
  int m_nPos = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nSpan = 0;
  CRect m_rcThumb{-1, -1, -1, -1};
  CRect m_rcLeading{-1, -1, -1, -1};
  CRect m_rcTrailing{-1, -1, -1, -1};
  CRect m_rcClient;
  BOOL m_bAlternateThumb = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bRightHeld = FALSE;
  BOOL m_bLeftHeld = FALSE;
  BOOL m_bUpHeld = FALSE;
  BOOL m_bDownHeld = FALSE;
  BOOL m_bDrag = FALSE;
  BOOL m_bDragMoved = FALSE;
  BOOL m_bHorizontal = TRUE;
  std::vector<HWND> m_notify;
  COLORREF m_crBk = RGB(255, 255, 255);
  HCURSOR m_hHandCursor = nullptr;  // the system's hand (standard cursors are not freed)
  CBitmap m_canvas;  // the horizontal picture of the bar, reused while the size stays
};
