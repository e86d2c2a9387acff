#pragma once
// CTavrinView: the main view, a leaf of a page's layout tree. It holds exactly one view container
// (CIoViewManager, control id 10204) inset by a 1 px frame, drawn in the active colour while it is the
// page's active main view. An empty main view shows a hint to create a view.
//
// Element ("TavrinView"): bActive, bActiveOnly, bF7Max, bMinMax, MinX, MinY, then the container's element.
//
// Runs on the UI thread.

#include "ioview/IoViewManager.h"
#include "platform/core/Object.h"
#include "platform/gui/Wnd.h"

class CIoViewBase;
class TiXmlElement;

// The frame colours of the active and of any other main view.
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

  // The text an empty main view shows.
  static CString GetEmptyHint();
  // A main view deletes itself after its window is gone (pages and splitters make them with new).
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  // An empty main view's menu (paste, splits, close, layout), chosen commands going to the frame.
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  // WM_GETMINMAXINFO: the locked minimum size; Enter is taken here so it goes no further.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

private:
  void LayoutContainer();

  CIoViewManager m_IoViewManager;
  BOOL m_bActive = FALSE;
  BOOL m_bAutoDelete = TRUE;
};
