#pragma once
// Control bars and their docking: CControlBar (a bar docked on a side of a frame or floating),
// CDockBar (a frame's dock site on one side, holding its bars), CDockContext (a bar's docking moves:
// the remembered floating place and docking toggles; drags and resizes are left to derived contexts),
// and CMiniDockFrameWnd (the small frame a floating bar lives in).
//
// A bar is created as a child of its frame (Create), told where it may dock (EnableDocking) and handed to
// the frame (CFrameWnd::DockControlBar or FloatControlBar). Docked, it lies in its side's dock bar; its
// thickness comes from CalcDynamicLayout (LM_HORZDOCK for the top and bottom, LM_VERTDOCK for the
// sides), its length is the side's. Floating, the small frame takes the size of CalcDynamicLayout with
// LM_MRUWIDTH, and closing it hides the bar. At idle time a bar updates its buttons with CCmdUI through
// its frame (OnUpdateCmdUI with the frame as target).
//
// The frame and the bars are the caller's objects; the frame owns its dock bars and the floating frames.
//
// UI thread.

#include <memory>
#include <vector>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/WinApp.h"

class CDockContext;

class CControlBar : public CWnd
{
  DECLARE_DYNAMIC(CControlBar)

public:
  CControlBar();
  ~CControlBar() override;

  // A child of pParentWnd with the bar style dwStyle (CBRS_ bits; WS_VISIBLE shows it).
  virtual BOOL Create(LPCTSTR lpszTitle, DWORD dwStyle, CWnd* pParentWnd, UINT nID);

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle & CBRS_ALL; }
  // The sides the bar may dock on (CBRS_ALIGN_ bits; 0: it does not dock).
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
  BOOL IsHorzDocked() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
  BOOL IsVisible() const;

  // The size the bar wants: stretched to the whole length (bStretch) or not, lying horizontally or not.
  // The base keeps the window's current thickness.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The size for a length and LM_ mode; the base answers CalcFixedLayout.
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  // Updates the bar's buttons from the target frame's update handlers (idle time).
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}

  // The frame the bar docks in (nullptr before it is docked or floated).
  CFrameWnd* m_pDockSite = nullptr;
  // The dock bar it lies in (nullptr while floating).
  CDockBar* m_pDockBar = nullptr;
  // Its docking context, made when it is first docked or floated (a derived bar may make its own).
  CDockContext* m_pDockContext = nullptr;

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;

private:
  friend class CFrameWnd;
  std::unique_ptr<CDockContext> m_ownedContext;
};

// A frame's dock site on one side. Its bars lie one per row (top and bottom) or one per column (left and
// right), in the order they were docked.
class CDockBar : public CControlBar
{
  DECLARE_DYNAMIC(CDockBar)

public:
  CDockBar() = default;
  BOOL Create(CFrameWnd* pParentWnd, UINT nID);

  BOOL IsHorizontal() const { return GetDlgCtrlID() == AFX_IDW_DOCKBAR_TOP || GetDlgCtrlID() == AFX_IDW_DOCKBAR_BOTTOM; }
  // The side's CBRS_ALIGN_ bit.
  DWORD AlignStyle() const;
  void AddBar(CControlBar* pBar);
  void RemoveBar(CControlBar* pBar);
  const std::vector<CControlBar*>& Bars() const { return m_bars; }
  int VisibleBarCount() const;

  // Thickness: the sum of the visible bars' thicknesses; length: the frame's.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  // Places the visible bars in the dock bar's client area.
  virtual void LayoutBars();

protected:
  void OnSize(UINT nType, int cx, int cy) override;

private:
  std::vector<CControlBar*> m_bars;
};

// The docking moves of one bar.
class CDockContext
{
public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext() = default;

  // Floating bars are dragged and sized by their small frame's window manager; derived contexts take
  // over drags and resizes of docked bars.
  virtual void StartDrag(CPoint pt) {}
  virtual void StartResize(int nHitTest, CPoint pt) {}
  // Docked: floats the bar at its remembered floating place (or where it is); floating: docks it on its
  // last side (or the first side allowed).
  virtual void ToggleDocking();

  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite = nullptr;
  UINT m_uMRUDockID = 0;              // the side it was last docked on
  CPoint m_ptMRUFloatPos{-1, -1};     // its last floating place (screen), -1: none yet
};

// The small frame of a floating bar: a tool window owned by the bar's frame.
class CMiniDockFrameWnd : public CFrameWnd
{
  DECLARE_DYNCREATE(CMiniDockFrameWnd)

public:
  CMiniDockFrameWnd() = default;
  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  // Takes the bar into its client area and sizes itself to it.
  void AddBar(CControlBar* pBar);
  void RemoveBar();
  CControlBar* GetBar() const { return m_pBar; }

protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnClose() override;
  void PostNcDestroy() override;

private:
  CControlBar* m_pBar = nullptr;
};
