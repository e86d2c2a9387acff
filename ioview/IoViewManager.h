#pragma once
// The view-type registry: the fixed table of the business-view types that are made by view command
// (menus, tool bars, keys) and re-made by type name from page and view-group files, and the four
// view-group names. Its look-ups are static operations of the view container CIoViewManager, whose source
// unit owns both tables.
//
// The container CIoViewManager: the tabbed window of business views inside every main view of a page. It
// owns its views (view i belongs to tab i of its tab bar, child 39321), shows the current one, keeps the
// back/forward ranks (0 the view shown last), carries the group id that makes views follow one
// merchandise (0 while the frame's lock mode is off, the saved group kept for writing and the next
// switch-on) and writes and reads itself as the "IoViewManager" element and the ".vmg" view-group
// document.
//
// Order matters: look-ups by object, type name and index follow the table order, so the 21 listed
// records come first and the records found by look-up only go after them. Records stay at fixed addresses
// for the life of the process; only display names change (UpdateIoViewObjectTexts).
//
// Runs on the UI thread; the texts are rewritten there without locking.

#include "platform/core/Object.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "common/UiNotifyCenter.h"
#include "controls/ControlBase.h"
#include "controls/tabs/GuiTabWnd.h"
#include "ioview/IoViewTitleBar.h"
#include "ioview/ObserverMorvexLock.h"

class CIoViewBase;
class CMerch;
class IIoViewPageFrame;
class TiXmlElement;

// The container's child ids and its message.
constexpr UINT KIoViewManagerTabWndId = 39321;
constexpr UINT KIoViewManagerTitleBarId = 39322;
constexpr UINT KIoViewControlId = 10204;
constexpr UINT UM_IoViewManager_TabBarCommand = 1339;

enum E_IoViewGroupType : int
{
  EIVGTChart = 1,
  EIVGTReport = 2,
  EIVGTBidAsk = 3,  // no type belongs to it
  EIVGTOther = 4,
};

// One record of the registry.
struct T_IoViewObject
{
  int m_iCmdId;               // view command id (the frame's range 33350..33468)
  int m_iReserved;            // 0
  int m_bActiveListView;      // 1: an active view of this type becomes the global active list view
  CString m_StrLongName;      // display name: menu entry, tab caption, page title
  CString m_StrShortName;     // one-character tab caption
  CString m_StrDescription;   // tab tip
  CString m_StrXmlName;       // the IoViewType of the view's element in page files
  E_IoViewGroupType m_eGroupType;
  CRuntimeClass* m_pIoViewClass;  // views are made with its CreateObject
  int m_iMenuMask;            // -1, or 1 for the block list and main-force monitoring types
};

// One row of the table of views without a registry record.
struct T_UnregisteredIoView
{
  const char* m_pszClassName;  // run-time class name; the type name is it without the leading "C"
  const wchar_t* m_pszLongName;
  const wchar_t* m_pszShortName;
  const wchar_t* m_pszDescription;
};

// One record of the view-group name table.
struct T_IoViewGroupObject
{
  CString m_StrLongName;
  CString m_StrShortName;
  E_IoViewGroupType m_eGroupType;
};

class CIoViewManager : public CControlBase, public CGuiTabWndCB, public CObserverMorvexLock, public IUiNotifyMsg
{
  DECLARE_DYNAMIC(CIoViewManager)

public:
  // Number of listed records: the 21 of the table. The records after them (the time-sharing chart, the 52-week
  // board, the multi-merchandise view, the capital flow, the period ranking and the three arbitrage views) are
  // reached by command, type name, class and object only.
  static int GetIoViewObjectCount();
  // The record at an index 0..count-1 (not checked).
  static T_IoViewObject* GetIoViewObjectByIndex(int index);
  // The record of an object: its own class first, then the first record whose class it derives from.
  static T_IoViewObject* GetIoViewObject(const CObject* pObject);
  // The record's type name; for a view without a record in the table of such views, its class name
  // without the leading "C"; empty otherwise.
  static CString GetIoViewString(const CObject* pObject);
  // Views without a registry record that pages still hold (the price panel): the class is found by name
  // from the type name, the tab texts are the row's own. Null when the name or object has no row.
  static const T_UnregisteredIoView* GetUnregisteredIoViewByXmlName(const CString& StrXmlName);
  static const T_UnregisteredIoView* GetUnregisteredIoView(const CObject* pObject);
  // Exact, case-sensitive match of the type name; null for none or an empty name.
  static T_IoViewObject* GetIoViewObjectByXmlName(const CString& StrXmlName);
  // The record whose class is this very class (no derivation).
  static T_IoViewObject* GetIoViewObjectByRuntimeClass(const CRuntimeClass* pClass);
  static T_IoViewObject* GetIoViewObjectByCmd(int iCmdId);
  static CString GetIoViewStringByCmd(int iCmdId);

  static int GetIoViewGroupObjectCount();
  static T_IoViewGroupObject* GetIoViewGroupObjectByIndex(int index);

  // Re-reads the display names of the groups and of the records from the language table (the records of
  // 33391 and 33392 keep theirs; short names and descriptions never change).
  static void UpdateIoViewObjectTexts();

  // ================= the container window =================
  CIoViewManager();
  ~CIoViewManager() override;

  // Tab positions (m_iViewTab) and their element texts: 0 "none", 1 "left", 2 "right", 3 "top", 4 "bottom".
  static CString GetViewTabText(int iViewTab);
  static int GetViewTabByText(const CString& StrText);
  // The tab bar's edge style for a tab position; -1 for none.
  static int GetTabStyleOfViewTab(int iViewTab);

  void RecalcLayout(CRect rect);
  void SetViewTab(int iViewTab);
  int GetViewTab() const { return m_iViewTab; }
  void SetAutoHide(BOOL bAutoHide) { m_bAutoHide = bAutoHide; }
  BOOL GetAutoHide() const { return m_bAutoHide; }
  CGuiTabWnd& GetTabWnd() { return m_GuiTabWnd; }
  // The tab bar in the faces of the view last activated or deactivated in the page main view: the strip in
  // the view's background, the captions in its splitter colour and the current caption in its active-frame
  // colour. The tabs keep their own dark fills, on which the frame and splitter colours of every palette read.
  void SetTabBarFaceColors(COLORREF clrAcWinFrame, COLORREF clrBackground, COLORREF clrSpliter);
  // The title bar over the current view (shown while that view has title buttons).
  CIoViewTitleBar& GetTitleBar() { return m_TitleBar; }

  // ---- views and tabs (views run in parallel with the tabs; the container owns the views) ----
  int GetIoViewCount() const { return m_IoViewsPtr.GetSize(); }
  // Null for an index outside the views.
  CIoViewBase* GetIoView(int index) const;
  CIoViewBase* GetIoViewByIndex(int index) const { return GetIoView(index); }
  // Index of a view, -1 when it is not in the container.
  int FindIoView(const CIoViewBase* pView) const;
  // Appends the view (its container already set): it gets rank 0, the others move one back. The new count.
  int AddIoView(CIoViewBase* pView);
  // Takes the entry out and closes the gap in the ranks; the view object is the caller's.
  void RemoveIoView(int index);
  // Takes the view at the index out with its tab and destroys it.
  void DeleteIoView(int index);
  // The view is going away on its own: its entry goes (nothing when it is not held).
  void DetachIoView(CIoViewBase* pView);
  void AddTab(const CString& StrCaption, const CString& StrShortCaption, const CString& StrTip);
  void DeleteTab(int index);
  void SetTabImage(int index, int iImage);
  int GetTabCount() const { return m_GuiTabWnd.GetTabCount(); }
  int GetCurTab() const { return m_GuiTabWnd.GetCurtab(); }
  // Makes the tab current (telling OnTabChanged) and ranks its view as the latest shown.
  void SelectIoView(int index);
  void ShowNextIoView();
  CIoViewBase* GetActiveIoView() const;
  CMerch* GetCurrentMerch() const;
  CIoViewBase* FindIoViewByCmd(int iCmdId, BOOL bCreate);
  // Keeps at most m_iMaxIoViews views, taking the first-added ones away; the current view is never removed.
  void LimitIoViewCount();
  int GetMaxIoViews() const { return m_iMaxIoViews; }
  BOOL CanBackIoView() const;
  BOOL CanForwardIoView() const;
  void StepIoView(BOOL bBack);

  // ---- activation, group, commands ----
  void OnIoViewManagerActive();
  void OnIoViewManagerDeactive();
  void NotifyMainFrameActiveView(BOOL bActive);
  int GetGroupId() const { return m_iGroupId; }
  // The bold view-font state the style dialog last set for this container's views.
  void SetBoldFont(BOOL bBold) { m_bBoldFont = bBold; }
  BOOL GetBoldFont() const { return m_bBoldFont; }
  int GetGroupIdSaved() const { return m_iGroupIdSaved; }
  void SetGroupId(int iGroupId);
  void OnMorvexLockChanged(BOOL bLocked) override;
  bool OnLanguageChanged() override;
  // Message 1339: -5 zoom, -4 delete the current view, -3 the view-type menu, -1/-2 previous/next view,
  // any other value a view id.
  LRESULT OnTabBarCommand(WPARAM wParam, LPARAM lParam);
  void OnTabChanged();

  // ---- the element ----
  CString ToXml();
  // The view-group document, also written as UTF-8 to the path.
  CString ToXmlFile(const char* pszPath);
  BOOL FromXml(TiXmlElement* pElement);
  static CString GetDefaultXml(int iGroupId, BOOL bNoView, CIoViewBase* pView);
  static const char* GetXmlElmValue() { return "IoViewManager"; }

  // ---- keys (offered by the message loop before the views see them again) ----
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnTestChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL OnTestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- the tab bar's callback ----
  void OnRightClickTab(int x, int y, int iTab) override {}

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // An empty container shows its main view's hint, which it covers.
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
  // Destroys every view and deletes every tab.
  void DeleteAllIoViews();
  // Destroys a view's window and deletes the object (it is no longer in the array).
  static void DestroyIoView(CIoViewBase* pView);
  // Makes a tab current with notice, and shows its view.
  void ShowTab(int index);
  void DeleteCurrentIoView();
  void ShowIoViewTypeMenu();
  // The page frame above the container, or null.
  IIoViewPageFrame* FindPageFrame() const;

  CArray<CIoViewBase*, CIoViewBase*> m_IoViewsPtr;  // owned
  int m_iViewTab = 0;
  BOOL m_bAutoHide = FALSE;
  CGuiTabWnd m_GuiTabWnd;
  CIoViewTitleBar m_TitleBar;
  int m_iMaxIoViews = 3;
  int m_iGroupId = 1;
  int m_iGroupIdSaved = 1;
  BOOL m_bBoldFont = FALSE;
  BOOL m_bRelayoutHidden = FALSE;
};
