#pragma once
// CMPIChildFrame: a page, one window of the main frame's page area. It draws its own 14 px caption band
// with the title (the band is left out while the page is maximised) and holds a layout tree in the rest:
// the root (control id 0xE900) is a main view (CTavrinView), a two-pane splitter (CBiSplitterWnd) or a
// tabbed splitter (CTabSplitWnd), and the leaves are main views, each with one view container.
//
// The page keeps its title (a forced title wins over later unforced ones), its group id 0..16, its copy
// of the frame's lock mode, its zoom state and its active main view. It edits its layout
// (InsertViewToLayout, DelIoViewFromLayout) and writes and reads itself as the "ChildFrame" element.
//
// The splitters reach the page through ITabSplitPage and ISplitterPage; view containers through
// IIoViewPageFrame.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "controls/SplitterPage.h"
#include "controls/tabs/TabSplitPage.h"
#include "ioview/IoViewPageFrame.h"
#include "ioview/FaceScheme.h"
#include "ioview/PagePictures.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/MDIChildWnd.h"

class CBiSplitterWnd;
class CMenu;
class CIoViewBase;
class CTabSplitWnd;
class CTavrinView;
class TiXmlElement;
namespace Gdiplus {
class Image;
}

// Height of the caption band, and the title's colour.
constexpr int KChildFrameCaptionHeight = 14;
constexpr COLORREF KChildFrameTitleColor = 0x0BD9FC;
// The least size a page is given (WM_GETMINMAXINFO).
constexpr int KChildFrameMinTrackWidth = 100;
constexpr int KChildFrameMinTrackHeight = 200;
constexpr COLORREF KChildFrameBandActive = KPageBandActive;
constexpr COLORREF KChildFrameBandInactive = KPageBandInactive;

// Where InsertViewToLayout puts the new main view.
enum E_LayoutInsert
{
  ELITab = 0,
  ELILeft = 1,
  ELIRight = 2,
  ELITop = 3,
  ELIBottom = 4,
};

// The page's window placement as the page file stores it.
struct T_PagePlacement
{
  int flags = 0;
  int showCmd = SW_SHOWNORMAL;
  CPoint ptMinPosition{0, 0};
  CPoint ptMaxPosition{0, 0};
  CRect rcNormalPosition{0, 0, 0, 0};
};

class CMPIChildFrame : public CMDIChildWnd, public ITabSplitPage, public ISplitterPage, public IIoViewPageFrame
{
  DECLARE_DYNCREATE(CMPIChildFrame)

public:
  CMPIChildFrame();
  ~CMPIChildFrame() override;

  // The page that holds a window (the window itself when it is a page), or null.
  static CMPIChildFrame* FindPageOf(CWnd* pWnd);
  // The group id of the most recently constructed page (1 before any), kept as a number.
  static int GetLastConstructedGroupId();

  // Pages are made with new and delete themselves after their window is gone (tests may turn it off).
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

  // ---- title, group, lock, placement ----
  void SetChildFrameTitle(const CString& StrTitle, BOOL bForce);
  const CString& GetChildFrameTitle() const { return m_StrTitle; }
  void ClearFixedTitle() { m_bFixedTitle = FALSE; }
  int GetGroupId() const override { return m_iGroupId; }
  void SetGroupId(int iGroupId) override;
  // The page has no split lock: the views, the frame's commands and the page's element ask and pass it through
  // these, and the layout is never locked (the frame's 35166 "锁定页面设置" passes its toggle to a setter that
  // keeps nothing).
  BOOL IsLockSplit() const { return FALSE; }
  void SetLockSplit(BOOL) {}
  void SetMorvexLock(BOOL bLock) { m_bMorvexLock = bLock; }
  BOOL GetMorvexLock() const { return m_bMorvexLock; }
  // The frame keeps this page as its report page (the quote list it opened); set by the frame only.
  void SetReportPage(BOOL bReport) { m_bReportPage = bReport ? TRUE : FALSE; }
  BOOL IsReportPage() const { return m_bReportPage; }
  const CString& GetCfmName() const { return m_StrCfmName; }
  void SetCfmName(const CString& StrName) { m_StrCfmName = StrName; }
  BOOL IsMaximizedPage() const { return m_bMaximized; }
  const T_PagePlacement& GetPlacement() const { return m_Placement; }
  int GetShowCmd() const { return m_iShowCmd; }
  // The caption band in client coordinates (empty while maximised).
  CRect GetCaptionRect() const;
  // The caption buttons: 0 minimise, 1 maximise, 2 close (empty while maximised).
  CRect GetCaptionButtonRect(int iButton) const;
  // Caption button feedback: 0 none, 1 maximise hovered, 2 minimise hovered, 3 close hovered, 6 maximise
  // pressed, 7 minimise pressed, 8 close pressed.
  int GetNcButtonState() const { return m_iNcButtonState; }

  // ---- zoom ----
  void SetViewMaximized(BOOL bZoomed) override;
  BOOL IsViewMaximized() const override { return m_bZoomed; }
  // The main view that fills the page while zoomed, else null.
  CTavrinView* GetMaximizedView();

  // ---- layout ----
  // The root of the layout (control id 0xE900), or null.
  CWnd* GetLayoutRoot() const;
  // Adds a new main view beside pView (types 1..4, share ratio for pane 0) or as a new tab (type 0);
  // the new main view, or null when nothing was added.
  CTavrinView* InsertViewToLayout(CWnd* pView, int iType, double dRatio);
  // Removes a main view's pane; 0 when nothing was removed.
  int DelIoViewFromLayout(CWnd* pView) override;
  // Tidies a view's context menu before it is shown: with the split never locked no layout entry goes, only the
  // separators that open the menu or follow another separator. The number of items removed.
  static int RemoveLayoutMenuItems(CMenu* pMenu);
  // The first main view in the page's window tree (depth first), or null.
  CTavrinView* FindFirstMainView(CWnd* pFrom = nullptr);
  // Makes the given main view (null: the first one) the active one, running its activation again.
  void ActivateFirstView(CTavrinView* pView);
  CTavrinView* GetActiveMainViewPtr() const { return m_pActiveView; }
  void SetActiveMainView(CWnd* pView) override;
  CWnd* GetActiveMainView() override;
  // A main view is going: it is no longer the active or the remembered one.
  void OnMainViewGone(CTavrinView* pView);
  // The main view marked bActiveOnly while reading.
  void SetLoadedActiveView(CTavrinView* pView) { m_pLoadedActiveView = pView; }
  CTavrinView* GetLoadedActiveView() const { return m_pLoadedActiveView; }

  // Lays the page's two-pane splitters out again 20 ms from now (timer 123458), once the page has settled.
  void StartRelayoutTimer();
  // The page was opened from this file under the watch of the page manager's CPageOpenGuard: once it has
  // been shown for a while (timer 123459), or when it closes sooner, the watch ends.
  void WatchSettling(const CString& StrPagePath);
  bool IsSettling() const { return !m_StrSettlingFile.IsEmpty(); }
  static constexpr UINT_PTR KTimerIdSettled = 123459;
  static constexpr UINT KSettleMs = 5000;

  // ---- the element ----
  CString ToXml(int iZIndex);
  BOOL FromXml(TiXmlElement* pElement);
  static CString GetDefaultXml(BOOL bNoView, int x, int y, CIoViewBase* pView);
  CString SaveFaceToXml();
  BOOL LoadFaceFromXml(TiXmlElement* pElement, CFaceScheme::T_ChildFrameFaceObject& face);
  BOOL CreateTabSplitFromXml(TiXmlElement* pElement);
  BOOL CreateDualSplitFromXml(TiXmlElement* pElement, CWnd* pParent, int a);
  BOOL CreateMainViewFromXml(TiXmlElement* pElement, CWnd* pParent, int a);

  // ---- ITabSplitPage ----
  BOOL LoadTavrinView(TiXmlElement* pElement, CWnd* pParent, UINT nID) override;
  BOOL LoadDualSplitWnd(TiXmlElement* pElement, CWnd* pParent, UINT nID) override;
  CString ContentToXml(CWnd* pContent, CWnd* pActiveView) override;
  CWnd* FindMainView(CWnd* pWnd) override;
  CWnd* GetActiveView() override { return GetActiveMainView(); }
  void SetActiveView(CWnd* pView) override { SetActiveMainView(pView); }
  void RecalcLayout() override { CMDIChildWnd::RecalcLayout(TRUE); }
  void AddTabSplit() override;
  BOOL AskTabName(CString& name) override;
  CString DefaultTabName() override;

  // ---- ISplitterPage ----
  void AddSplitter(CBiSplitterWnd* pSplitter) override;
  void RemoveSplitter(CBiSplitterWnd* pSplitter) override;
  BOOL IsMainView(CWnd* pWnd) override;
  void SetDropMark(CWnd* pView, BOOL bMark) override {}
  void ViewToXml(CWnd* pView, CWnd* pActive, CString& out) override;
  const std::vector<CBiSplitterWnd*>& GetSplitters() const { return m_aBiSplitters; }

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void RepositionClient(const CRect& rect) override;
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
  void PostNcDestroy() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  // A new main view as a child of pParent with the control id (hidden until placed).
  CTavrinView* MakeMainView(CWnd* pParent, UINT nID);
  // The caption button under a client point: 0 minimise, 1 maximise, 2 close, -1 none.
  int CaptionButtonAt(CPoint point) const;
  void SetNcButtonState(int iState);
  // A child of the page with the control id, or null.
  CWnd* ChildWithId(CWnd* pParent, UINT nID) const;

  CString m_StrTitle;
  BOOL m_bFixedTitle = FALSE;
  BOOL m_bMaximized = FALSE;
  BOOL m_bZoomed = FALSE;
  BOOL m_bNcActive = FALSE;
  BOOL m_bMorvexLock = FALSE;
  BOOL m_bReportPage = FALSE;
  BOOL m_bOwnText = FALSE;
  CString m_StrWindowText;
  CString m_StrCfmName;
  int m_iGroupId = 1;
  int m_iShowCmd = SW_SHOW;
  BOOL m_bAutoDelete = TRUE;
  int m_iNcButtonState = 0;
  T_PagePlacement m_Placement;
  std::vector<CBiSplitterWnd*> m_aBiSplitters;  // not owned
  CTavrinView* m_pActiveView = nullptr;         // not owned
  CTavrinView* m_pLoadedActiveView = nullptr;   // not owned
  CString m_StrSettlingFile;  // the page file whose opening is still watched (WatchSettling)
  // The program's page pictures (null when one could not be had: that part is drawn without it).
  std::unique_ptr<Gdiplus::Image> m_pImgButtons;
  std::unique_ptr<Gdiplus::Image> m_pImgFrameActive;
  std::unique_ptr<Gdiplus::Image> m_pImgFrameInactive;
};
