#pragma once
// CBiSplitterWnd: the window that divides a rectangle of a page into two panes, side by side or one
// above the other, with a thin bar between them that the user drags. Page layouts are trees of these
// splitters, written into page files as "DualSplitWnd" elements (SaveState).
//
// Layout: the bar's position follows the resize mode (pane 0 keeps its size, pane 1 keeps its size, or
// the share stays) and the panes' size limits: a pane is never smaller than the minimum tracking size
// its window reports (WM_GETMINMAXINFO; a Qt widget's minimumSize and maximumSize count as its limits)
// nor larger than its maximum. Scale: pane 0's share of the extent; a pending scale waits for the first
// layout with a real size; SetScale(ZOOM_PANE0_SCALE or 1 - it, TRUE) zooms a pane (hides the other)
// and the same call restores.
//
// Dragging: a press on the bar (or within one pixel of it, on any window inside the splitter) starts a
// drag; the tracker and the hatching of a pane about to be removed are painted over the panes. Dropping
// the bar within 50 pixels of a pane's outer edge removes that pane's views from the page; elsewhere the
// bar moves there.
//
// The splitter reaches its page through ISplitterPage (controls/SplitterPage.h), found as the nearest
// window above it that implements it.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class ISplitterPage;
class QWidget;
struct MINMAXINFO;

// Splitter style bits.
#define BSW_SIDE_BY_SIDE 0x0001   // panes side by side, vertical bar
#define BSW_STACKED 0x0002        // panes one above the other, horizontal bar
#define BSW_RESIZE_MASK 0x001C
#define BSW_KEEP_PANE1 0x0008     // resize mode: pane 1 keeps its size
#define BSW_PROPORTIONAL 0x0010   // resize mode: the share stays
#define BSW_3D 0x0020             // three-dimensional borders and captions

// Pane style bits.
#define BSP_BORDER_MASK 0x0003    // border width in pixels (0-2)
#define BSP_EDGE_MASK 0x000C      // caption look: the caption's edge width, shifted right by 2
#define BSP_SMALL_CAPTION 0x0010  // a caption of the small caption height
#define BSP_CAPTION 0x0020        // a caption of the caption height
#define BSP_COLORS_MASK 0x01C0    // colour set of the buttons
#define BSP_CLOSE_BUTTON 0x0200   // close button at the right end of the caption
#define BSP_BAR_BUTTONS 0x0C00

// The scale that zooms pane 0 (GetPaneScale of pane 0's window); 1 minus it zooms pane 1.
#define ZOOM_PANE0_SCALE 0.99999999

// Control id of a splitter created from a page file at the top of a page.
#define AFX_IDW_PANE_FIRST 0xE900

// A button of a pane's caption: its rectangle and its state.
class CBtn : public CRect
{
public:
  enum State
  {
    Hot = 0,
    Pressed = 1,
    Normal = 2,
  };
  virtual ~CBtn() = default;
  int m_nState = Normal;
};

// One pane of the splitter.
// Sent to every window inside a pane the splitter collapses (wParam 1) or shows again (wParam 0): the page
// main views there stop and restart their views' painting and requests.
constexpr UINT UM_BiSplitter_PaneSuspended = 0x0C3A;

struct CPane
{
  DWORD m_dwStyle = 0;
  BOOL m_bVisible = TRUE;
  CWnd* m_pWnd = nullptr;  // not owned (a child window of the splitter)
  CString m_strTitle;
  CRect m_rcFull;
  CRect m_rcCaption;
  CBtn m_btnClose;
  CRect m_rcInner;
  BOOL m_bDropMark = FALSE;
};

class CBiSplitterWnd : public CWnd
{
public:
  CBiSplitterWnd();
  ~CBiSplitterWnd() override;

  // Creates the (hidden) child window with the control id and the splitter style; registers the
  // splitter with its page.
  using CWnd::Create;
  virtual BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
  // Sets a pane's style and title and, when pWnd is given, makes it the pane's window (moved to the
  // pane's inner rectangle; made the page's active view when it is a main view).
  virtual BOOL SetPane(int nIndex, DWORD dwPaneStyle, LPCTSTR lpszTitle, CWnd* pWnd = nullptr);
  // A new child window of this splitter, an object of the class (a window class made by class); nullptr
  // when the class makes no window or the window fails. A class that cannot be made throws std::bad_alloc.
  virtual CWnd* CreatePaneWnd(CRuntimeClass* pClass, UINT nID);
  // A nested splitter (deletes itself with its window), or nullptr.
  virtual CBiSplitterWnd* CreateNestedSplitter(UINT nID, DWORD dwStyle);

  DWORD GetSplitterStyle() const { return m_dwStyle; }
  void ModifySplitterStyle(DWORD dwRemove, DWORD dwAdd);
  DWORD GetPaneStyle(int nIndex) const;
  void ModifyPaneStyle(int nIndex, DWORD dwRemove, DWORD dwAdd);
  // Takes the child window with that control id as the pane's window (the former one is hidden).
  virtual void SetPaneWnd(UINT nControlID, int nIndex);

  virtual void RecalcLayout();
  virtual void HidePaneByWnd(CWnd* pWnd);
  virtual void HidePane(int nIndex);
  virtual void ShowPane(int nIndex);
  virtual void ShowPaneByWnd(CWnd* pWnd);
  virtual void SetActivePane(int nIndex);
  int GetActivePane() const { return m_nActivePane; }
  virtual BOOL IsPaneVisible(int nIndex) const;
  BOOL IsSplitterVisible() const;

  CWnd* GetPane(int nIndex) const;
  int GetPaneID(int nIndex) const;
  CString GetPaneTitle(int nIndex) const;
  void SetPaneTitle(int nIndex, const CString& title);
  const CPane& GetPaneInfo(int nIndex) const { return m_panes[nIndex & 1]; }

  int GetSplitPos() const { return m_nSplitPos; }
  void SetSplitPos(int nPos);
  int GetBarThickness() const { return m_nBarThickness; }
  void SetBarThickness(int nThickness);
  const CRect& GetBarRect() const { return m_rcBar; }
  BOOL IsBarShown() const { return m_bBarShown; }
  BOOL IsSplitStyle() const { return (m_dwStyle & 3) == BSW_SIDE_BY_SIDE; }
  BOOL IsDraggingBar() const { return m_nMouseMode == 1; }
  const CRect& GetTrackerRect() const { return m_rcTracker; }
  int GetPaneIndex(const CWnd* pWnd) const;

  void SetScale(double dScale, BOOL bToggle);
  void SetPendingScale(double dScale) { m_dPendingScale = dScale; }
  double GetScale() const { return m_dScale; }
  double GetPendingScale() const { return m_dPendingScale; }
  double GetPaneScale(const CWnd* pWnd) const;
  CWnd* GetZoomedPane() const;

  // The "DualSplitWnd" element of this splitter and its panes; empty unless both panes have a window.
  CString SaveState(CWnd* pActiveWnd);
  static CString GetSectionName() { return L"DualSplitWnd"; }
  static CString GetSectionName2() { return L"isH"; }
  static CString GetScaleKey() { return L"Scale"; }
  // The splitter style and pane 0's share of a "DualSplitWnd" element's attribute texts (either may be
  // null when missing: isH counts as 1, Scale as 50).
  static void ParseStateAttributes(const wchar_t* isH, const wchar_t* scale, DWORD* pStyle, double* pShare);

  // The object deletes itself after its window is destroyed.
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

  // The page this splitter belongs to (nullptr when none is found).
  ISplitterPage* GetPage() const;

  // The colour the bar is filled with: the face scheme's background.
  virtual COLORREF GetBarColor() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnCaptureChanged(CWnd* pWnd) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnGetMinMaxInfo(MINMAXINFO* pInfo);

private:
  class Overlay;

  int Extent(const CRect& rc) const { return IsSplitStyle() ? rc.Width() : rc.Height(); }
  void LayoutPane(int nIndex, const CRect& full);
  void LayoutSplit(const CRect& rc);
  void PlacePaneWindows();
  void LimitsOf(CWnd* pWnd, MINMAXINFO* pInfo) const;
  CRect HitZone() const;
  void ShowSplitter();
  void HideSplitter();
  void MarkPane(int nIndex, BOOL bMark);
  void MarkViews(CWnd* pWnd, BOOL bMark);
  void RemoveViews(CWnd* pWnd);
  void ShowCursorKind(int kind);
  void UpdateOverlay();
  void DrawPaneFrame(CDC* pDC, const CPane& pane);

  BOOL m_bAutoDelete = FALSE;
  DWORD m_dwStyle = 0;
  int m_nActivePane = -1;
  CPane m_panes[2];
  COLORREF m_crShadow;
  COLORREF m_crHighlight;
  COLORREF m_crWindowFrame;
  COLORREF m_crFace;
  COLORREF m_crText;
  COLORREF m_crFlatBorder = RGB(0, 0, 0);
  COLORREF m_crButton1 = 0xD2BDB6;
  COLORREF m_crButton2 = 0x6A240A;
  int m_nBarThickness = 3;
  CRect m_rcBar;
  BOOL m_bBarShown = FALSE;
  int m_nSplitPos = 0;
  int m_nLastSetPos = 0;
  int m_nLastExtent = 0;
  int m_nSmallCaptionHeight = 0;
  int m_nCaptionHeight = 0;
  CFont m_captionFont;
  int m_nMouseMode = 0;  // 0 none, 1 dragging the bar, 2 or 3 pressing the close button of pane 0 or 1
  CRect m_rcTracker;
  BOOL m_bTrackingLeave = FALSE;
  double m_dScale = 0;
  double m_dRememberedScale = 0;
  double m_dPendingScale = 0;
  CWnd* m_pSavedActiveView = nullptr;  // not owned
  HWND m_hSavedActiveView = nullptr;
  CPoint m_ptLastMouse{-1, -1};     // client coordinates of a move the filter took
  bool m_bPointFromFilter = false;  // the next WM_SETCURSOR comes from the filter with that point
  ISplitterPage* m_pRegisteredPage = nullptr;  // the page the splitter registered with
  QWidget* m_pOverlay = nullptr;               // owned by the splitter's widget
};
