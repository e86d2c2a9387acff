#pragma once
// CMainFrameCaption: the main frame's own caption strip, the part of the menu-bar row right of the last menu
// item (the frame has no system caption). It shows the application's name, centred, red while the frame is
// active and grey otherwise, and the minimise, maximise/restore and close buttons drawn by the program.
//
// Mouse: a button acts on release; close only when the press was on the close button too, minimise and
// maximise wherever the press was. Pressing elsewhere on the strip drags the window; a double click anywhere
// on it, the buttons included, toggles maximised and restored; the right button opens the tool-bar menu.
// Button states: 0 none, 1 maximise hot, 2 minimise hot, 3 close hot, 5 maximise pressed, 6 minimise pressed,
// 7 close pressed.
//
// UI thread.

#include "platform/gui/Wnd.h"

class CMainFrame;

class CMainFrameCaption : public CWnd
{
public:
  enum
  {
    KHitNone = 0,
    KHitCaption = 2,
    KHitMinimize = 8,
    KHitMaximize = 9,
    KHitClose = 20,
  };
  static constexpr int kButtonSize = 18;

  explicit CMainFrameCaption(CMainFrame* frame) : m_pFrame(frame) {}

  BOOL CreateCaption(CWnd* pParent);
  // Lays the buttons out for a strip of this size (client coordinates of the strip).
  void LayoutButtons(int cx, int cy);
  int CaptionHitTest(CPoint clientPoint) const;
  int GetButtonState() const { return m_iButtonState; }
  // The tool-tip text of a button under the point (empty elsewhere).
  CString GetToolTipText(CPoint clientPoint) const;
  const CRect& GetMinimizeRect() const { return m_rcMin; }
  const CRect& GetMaximizeRect() const { return m_rcMax; }
  const CRect& GetCloseRect() const { return m_rcClose; }
  // TRUE when the title fits and was drawn by the last paint.
  BOOL IsTitleDrawn() const { return m_bTitleDrawn; }
  // The frame has finished loading a layout: a paint held back meanwhile is done now.
  void PaintHeldBack();

  // Mouse steps (also driven by tests with client points).
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;

protected:
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnSize(UINT nType, int cx, int cy) override;

private:
  void SetButtonState(int state);
  void DrawButton(CDC* pDC, const CRect& rc, int kind, int look);

  CMainFrame* m_pFrame;
  CRect m_rcMin;
  CRect m_rcMax;
  CRect m_rcClose;
  int m_iButtonState = 0;
  int m_iPressHit = KHitNone;
  BOOL m_bPressed = FALSE;
  BOOL m_bTitleDrawn = FALSE;
  BOOL m_bPaintHeld = FALSE;  // a paint was skipped while the frame loaded a layout or was exiting
  // A press on the title moves the window only once the pointer is dragged from it: a window-manager move
  // started at the press would take the next click too, and a double click on the title would be lost.
  BOOL m_bMoveArmed = FALSE;
  CPoint m_ptMovePress;  // where the press that armed the move was
};
