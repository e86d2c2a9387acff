#pragma once
// CTavrinView: the main view, a leaf of a page's layout tree. It holds exactly one view container
// (CIoViewManager, control id 10204) inset by a 1 px frame, drawn in the active colour while it is the
// page's active main view (the face store's active-frame colour; the others in its splitter colour). An empty
// main view shows, on its background colour, the hint to set what it shows.
//
// Element ("TavrinView"): bActive, bActiveOnly, bF7Max, bMinMax, MinX, MinY, then the container's element.
//
// Runs on the UI thread.

#include "ioview/IoViewManager.h"
#include "platform/core/Object.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Wnd.h"

class CBitmap;
class CDC;
class CIoViewBase;
class TiXmlElement;
struct CPrintInfo;

// A printer's metrics as GetDeviceCaps answers them (device pixels and pixels per inch).
struct T_PrintDeviceCaps
{
  int iLogPixelsX = 96;
  int iLogPixelsY = 96;
  int iPhysicalWidth = 0;
  int iPhysicalHeight = 0;
  int iPhysicalOffsetX = 0;
  int iPhysicalOffsetY = 0;
  int iHorzRes = 0;
  int iVertRes = 0;
  static T_PrintDeviceCaps FromDC(CDC* pDC);
};

// The frame colours of the active and of any other main view while there is no face store.
constexpr COLORREF KTavrinViewActiveFrame = RGB(0xFF, 0x80, 0x00);
constexpr COLORREF KTavrinViewInactiveFrame = RGB(0x40, 0x40, 0x40);

class CTavrinView : public CWnd
{
  DECLARE_DYNCREATE(CTavrinView)

public:
  CTavrinView();
  ~CTavrinView() override;

  // Creates the child window (and its container) with the control id.
  BOOL CreateIn(CWnd* pParent, UINT nID);

  CIoViewManager& GetIoViewManager() { return m_IoViewManager; }

  // The page's active main view changed to (or from) this one.
  void OnActivateView(BOOL bActive);
  BOOL IsActiveView() const { return m_bActive; }

  // The element, with bActive and bActiveOnly set when this is pActiveView.
  CString ToXml(CWnd* pActiveView);
  BOOL FromXml(CWnd* pParent, TiXmlElement* pElement);
  static CString GetDefaultXml(int iGroupId, BOOL bNoView, CIoViewBase* pView);

  // The minimum-size lock (width and height kept while it is on).
  BOOL m_bMinMax = FALSE;
  CPoint m_ptMinTrackSize{0, 0};

  // Command 46001: on, the present size becomes the least the splitters give the view; off, no limit.
  void ToggleMinMaxLock();
  // 46001 is offered while the lock is on, or while another main view of the page fills it.
  BOOL CanToggleMinMaxLock();

  // Splits this main view: type 1 a new main view to the left, 2 to the right, 3 above, 4 below, 0 as a new
  // tab; dRatio is pane 0's share. Refused with a warning while the page is zoomed and, for types 1..4, when
  // the view is 100 px or less wide (high). The new main view, or null.
  CTavrinView* SplitView(int iType, double dRatio);
  // The page's zoom state (TRUE outside a page) and whether this is the page's zoomed view.
  BOOL IsPageZoomed();
  BOOL IsZoomedMaxView();
  BOOL IsIoViewManagerEmpty() const { return m_IoViewManager.GetIoViewCount() == 0; }

  // ---- edge-drag splitting ----
  // Drag modes: 0 none, 1 from the right edge, 2 from the left, 3 from the bottom, 4 from the top.
  BOOL IsInSplitDrag() const { return m_iDragMode != 0; }
  int GetDragMode() const { return m_iDragMode; }
  BOOL IsEdgeHover() const { return m_bEdgeHover; }
  BOOL IsDragValid() const { return m_bDragValid; }
  CPoint GetDragPoint() const { return m_ptDrag; }
  void EndSplitDrag();
  // The page's rectangle in which the edges lie (page client coordinates): the bottom is raised above a
  // shown tab bar of the tabbed splitter the view lies in.
  CRect GetPageEdgeRect();
  // The edge zone width in pixels, and the least room each pane keeps while dragging.
  static constexpr int KEdgeZone = 3;
  static constexpr int KDragMargin = 50;
  // The split cursors: 290 top/bottom, 291 right, 292 left, 293..295 refused modes 1, 2, 3/4.
  static HCURSOR LoadSplitCursor(UINT nID);
  UINT GetLastSplitCursor() const { return m_nLastCursor; }

  // Command 32779: opens the frame's layout dialog on this main view (not while the page is zoomed).
  void OpenLayoutDialog();

  // ---- printing: a header, the screen image and a footer on one sheet ----
  // The drawing rectangle in device pixels for margins in tenths of a millimetre.
  static CRect CalcPrintDeviceRect(const T_PrintDeviceCaps& caps, int iTop, int iBottom, int iLeft, int iRight);
  // Where an image of the size goes in the area: scaled down keeping its proportions when it does not
  // fit (at the top, or centred across when the height limits it), else centred at its own size.
  static CRect CalcPrintImageRect(const CRect& rcArea, CSize szImage);
  // The drawing rectangle (logical units) into pInfo->m_rectDraw.
  void CalcPrintRect(CDC* pDC, CPrintInfo* pInfo, int iTop, int iBottom, int iLeft, int iRight);
  // The image below the header down to iBottomOffset (tenths of a millimetre) above the paper's bottom.
  void DrawPrintImage(CDC* pDC, CPrintInfo* pInfo, int iTopOffset, int iBottomOffset, CBitmap* pImage);
  // A line of text above (header) or below (footer) the drawing rectangle; alignment -1 left, 0 centre,
  // 1 right; offset in tenths of a millimetre from the paper's edge.
  void DrawPrintHeaderLine(CDC* pDC, CPrintInfo* pInfo, const CString& StrText, int iAlign, int iOffset = 100);
  void DrawPrintFooterLine(CDC* pDC, CPrintInfo* pInfo, const CString& StrText, int iAlign, int iOffset = 100);
  // The footer's "打印日期：y-m-d": the machine's local date.
  static CString GetPrintDateText();
  // What the sheet carries beside the image: the header's centre and right, the footer's left and right.
  struct T_PrintTexts
  {
    CString m_StrTitle;
    CString m_StrUser;
    CString m_StrFooter;
    CString m_StrPage;
  };
  // The texts of page iPage. The application's about text 3 and copyright take their language texts first
  // (and keep them).
  static T_PrintTexts GetPrintTexts(int iPage);
  // One logical unit is 1/96 inch on the printer.
  void OnPrepareDC(CDC* pDC);
  void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  // Prints the image (the captured main window) with header and footer on one page: the print dialog, or
  // the process's print file. FALSE when nothing was printed.
  BOOL PrintImage(CBitmap* pImage);
  // The same sheet in the print preview (or the process's print file); FALSE when nothing was drawn.
  BOOL PrintPreviewImage(CBitmap* pImage);
  // The sheet as one document on a printer DC.
  BOOL PrintImageDocument(CDC* pDC, CBitmap* pImage);

  // The text an empty main view shows: while its page is zoomed the user is first sent to the page settings.
  static CString GetEmptyHint(BOOL bPageZoomed);
  // The empty-view hint (nothing while suspended) and the frame, on any DC of the view.
  void DrawEmptyHint(CDC* pDC);
  // Repaints the frame and, on an empty container, the hint.
  void RedrawEmptyHint();
  // The main view lies in a collapsed pane of a two-pane splitter: its views stop painting.
  void SetSuspended(BOOL b);
  BOOL IsSuspended() const { return m_bSuspended; }
  // Background of the empty-view hint and of the drag preview; a main view split off another takes its colour.
  COLORREF m_clrBk = 0xFFFFFF;
  // A main view deletes itself after its window is gone (pages and splitters make them with new).
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  // The main view taking the focus activates its container (view limit, current view, the frame's notice).
  void OnSetFocus(CWnd* pOldWnd) override;
  // An empty main view's menu (paste, splits, close, layout), chosen commands going to the frame.
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  // WM_GETMINMAXINFO: the locked minimum size; Enter is taken here so it goes no further.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Enter: a time-sharing chart as the current view hands it to the frame's chart-page switch.
  void OnEnterKey();
  // The view's own commands 32773..32779 (splits, close pane, layout dialog) and 46001.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void LayoutContainer();
  // The edge-drag handling of mouse messages inside the view; TRUE consumes the message.
  BOOL PreTranslateMouse(MSG* pMsg);
  void ShowSplitCursor(UINT nID);
  void DrawSplitLine(int x, int y, int iMode);

  BOOL m_bEdgeHover = FALSE;
  BOOL m_bDragPressed = FALSE;
  int m_iDragMode = 0;
  BOOL m_bDragValid = FALSE;
  CPoint m_ptDrag{0, 0};
  UINT m_nLastCursor = 0;
  CBitmap* m_pPrintImage = nullptr;  // not owned; set while a print job runs

  CIoViewManager m_IoViewManager;
  BOOL m_bActive = FALSE;
  BOOL m_bSuspended = FALSE;
  BOOL m_bAutoDelete = TRUE;
};
