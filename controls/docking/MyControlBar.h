#pragma once
// The docking bar of the main frame's bottom edge and its machinery:
//
// CMyControlBar: a control bar whose docked height the user changes by dragging its sizing edge (the 4
// pixels of the window's edge towards the pages: the top edge when docked at the bottom), that can be
// maximised over the whole page area and restored, floated and docked again by a double click in its empty
// space, and hidden. Sizes: floating, tracked and docked sizes start unset (-1) and fall back to the
// default size (700 x 80); the restore size (kept while maximised) marks the bar as maximised.
//
// CMyDockContext: its drag and resize context. Docked bars are not dragged. A docked resize is a mouse grab
// of the bar with a dotted line painted over the frame where the edge would go; releasing the button
// commits the new height (at least 6 pixels), Esc, the right button or losing the grab cancel.
//
// CMyMiniDockFrameWnd: the main frame's class of floating frames (its identity only).
//
// Runs on the UI thread.

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/gui/ControlBar.h"
#include "platform/gui/Cursor.h"

class CMDIFrameWnd;
class QWidget;

// The smallest docked height a resize leaves, and the smallest floating size.
#define MYBAR_MIN_DOCKED_HEIGHT 6
#define MYBAR_MIN_FLOAT_WIDTH 60
#define MYBAR_MIN_FLOAT_HEIGHT 40
// The thickness of the sizing edge.
#define MYBAR_SIZING_EDGE 4
// A height no page area can hold: the maximised bar asks for it.
#define MYBAR_MAXIMIZED_HEIGHT 32767

#ifndef HTLEFT
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTBOTTOM 15
#endif

class CMyControlBar;

class CMyDockContext : public CDockContext
{
public:
  explicit CMyDockContext(CControlBar* pBar);
  ~CMyDockContext() override;

  void StartDrag(CPoint pt) override;
  // Starts the docked resize of the edge nHitTest (HTTOP, HTBOTTOM, HTLEFT, HTRIGHT) at the screen point.
  void StartResize(int nHitTest, CPoint pt) override;

  // The grab's input, routed by the bar while IsTracking(): screen points.
  void MoveResize(CPoint pt);
  void EndResize();
  void CancelResize();
  BOOL IsTracking() const { return m_bTracking; }
  // The frame rectangle the feedback line marks (screen coordinates) while tracking.
  const CRect& GetTrackRect() const { return m_rectFrameDragHorz; }
  // The feedback line, while it shows (a child of the bar's top-level window), or nullptr.
  QWidget* GetFeedbackLine() const { return m_pLine; }

  BOOL m_bDragWhenDocked = FALSE;

private:
  void DrawFeedback();
  void EraseFeedback();
  void EndLoop();

  BOOL m_bTracking = FALSE;
  int m_nHitTest = 0;
  CPoint m_ptLast;
  CRect m_rectDragHorz;
  CRect m_rectDragVert;
  CRect m_rectFrameDragHorz;
  QWidget* m_pLine = nullptr;  // owned by its Qt parent; deleted by EraseFeedback
};

class CMyControlBar : public CControlBar
{
  DECLARE_DYNAMIC(CMyControlBar)

public:
  CMyControlBar();
  ~CMyControlBar() override;

  using CControlBar::Create;
  BOOL Create(LPCTSTR lpszTitle, DWORD dwStyle, CWnd* pParentWnd, UINT nID) override;

  void SetDefaultSize(int cx, int cy);
  CSize GetDefaultSize() const { return m_szDefault; }
  // The client size when the window exists, else the default size.
  CSize GetBarSize() const;
  void SetBarSize(int cx, int cy);
  BOOL MaximizeBar();
  BOOL RestoreBar();
  BOOL HideBar();
  BOOL IsBarMaximized() const;
  BOOL IsBarHidden() const;
  // Floats a docked bar (centred over the frame the first time) or docks a floating one; a maximised
  // docked bar stays.
  BOOL ToggleBarDocking();

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // At idle time: the windows the bar holds are updated, by their control ids, from the target frame's
  // update handlers (CWnd::UpdateDialogControls).
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  // The sizing edge in screen coordinates (empty when the bar has none: floating, fixed size, or docked
  // on a side).
  CRect GetSizingEdge() const;
  // The MDI frame the bar lies in, or nullptr.
  CMDIFrameWnd* GetMDIFrame() const;
  CMyDockContext* GetMyDockContext() const { return m_pMyContext.get(); }

  CSize m_szFloat{-1, -1};
  CSize m_szTrack{-1, -1};
  CSize m_szDocked{-1, -1};
  CSize m_szRestore{-1, -1};

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint(CDC* pDC) override {}
  BOOL OnEraseBkgnd(CDC* pDC) override { return FALSE; }
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

  HCURSOR m_hSavedCursor = nullptr;
  CSize m_szDefault{700, 80};
  std::unique_ptr<CMyDockContext> m_pMyContext;
};

class CMyMiniDockFrameWnd : public CMiniDockFrameWnd
{
  DECLARE_DYNCREATE(CMyMiniDockFrameWnd)

protected:
  // The user cannot make a floating bar smaller than 60 x 40.
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};
