#pragma once
// CTabSplitWnd: one area of a page shown as a set of tabs: the tab strip (CGuiTabWnd, control id 59648)
// along the bottom and, above it, the current tab's content. Each tab's content is a whole layout of its
// own (a main view with its view container, or a two-pane splitter) and a direct child of this window.
//
// Control ids of the contents: the current tab's content has the pane id 59664; every other tab i
// (0-based) has id i + 1 and is hidden. Every operation keeps this, the page code and FindViewOfTab rely
// on it. The window has no split bars and nothing the user can drag.
//
// Each tab carries a view group (0 to 16): view containers created inside a tab join its group.
//
// The window reaches its page through ITabSplitPage (controls/tabs/TabSplitPage.h). Deleting the last
// tab dissolves the window: its content takes the window's id and place in the parent, and the window is
// destroyed (and deletes itself when SetAutoDelete was set).
//
// Page file element: see ToXml.
//
// Runs on the UI thread.

#include <vector>

#include "controls/tabs/GuiTabWnd.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

class ITabSplitPage;
class TiXmlNode;
class TiXmlElement;

#define TABSPLIT_TABWND_ID 59648  // 0xE900: the tab strip
#define TABSPLIT_PANE_ID 59664    // 0xE910: the current tab's content
#define TABSPLIT_MAX_GROUP 16

// The tab menu's commands.
#define ID_TABSPLIT_RENAME 33478
#define ID_TABSPLIT_ADD 33479
#define ID_TABSPLIT_DELETE 33480
#define ID_TABSPLIT_STYLE1 33481
#define ID_TABSPLIT_STYLE2 33482
#define ID_TABSPLIT_STYLE3 33483
#define ID_TABSPLIT_LAST 33490


class CTabSplitWnd : public CWnd, public CGuiTabWndCB
{
  DECLARE_DYNAMIC(CTabSplitWnd)

public:
  CTabSplitWnd();
  ~CTabSplitWnd() override;

  using CWnd::Create;
  // Creates the (visible) child window with the control id; CreateTabWnd follows.
  BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  // Creates the tab strip: colour scheme 32769, bitmap background, icons of bitmap 139, style 1.
  BOOL CreateTabWnd();
  // The window deletes itself after its window is destroyed.
  void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

  // Shows tab nTab's content in the pane (the others hidden, ids as above) and activates its view.
  void SwitchToTab(int nTab);
  void SaveActiveView(int nTab, CWnd* pView);
  CWnd* GetSavedView(int nTab) const;
  int GetSavedViewCount() const { return (int)m_savedViews.size(); }
  // The first main view inside the tab's content, or nullptr.
  CWnd* FindViewOfTab(int nTab);
  // Appends a tab's group (0 to 16; other values are ignored).
  void AddGroupId(long nGroup);
  void RemoveGroupId(int nTab);
  long GetCurrentGroupId() const { return m_nCurGroup; }
  // The group the next content made in the window takes (a tab switch sets it to the tab's group).
  void SetCurrentGroupId(long nGroup) { m_nCurGroup = nGroup; }
  const std::vector<long>& GetGroupIds() const { return m_groupIds; }
  int GetCurTab() const { return m_nCurTab; }
  BOOL IsStripHidden() const { return m_bStripHidden; }

  // Deletes a tab with its content; the last tab dissolves the window (see the class comment).
  void DeleteTab(int nTab);

  // The page file element:
  //   <TabSplitWnd  Align="" Style="32769"  Current="0" > \n <TabItem  Name="..."  GroupId ="0" > \n
  //   (content element)</TabItem> \n ... </TabSplitWnd> \n
  CString ToXml();
  BOOL FromXml(TiXmlNode* pNode);
  BOOL LoadTabItem(TiXmlElement* pItem);
  static const char* GetXmlName() { return "TabSplitWnd"; }

  // Brings the tab that holds the window to the front.
  void ActivateTabOfWindow(CWnd* pWnd);
  // The content id (current tab + 1 for the pane) of the tab that holds the window, or -1.
  int GetTabPositionOfWindow(CWnd* pWnd);

  // The tab menu.
  void OnRightClickTab(int x, int y, int nTab) override;
  void OnTabMenuCommand(UINT nID);

  void RecalcLayout();
  // The direct child with the control id (descendants are not searched), or nullptr.
  CWnd* GetContent(UINT nID) const;
  ITabSplitPage* GetPage() const;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CGuiTabWnd m_wndTab;

protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void PostNcDestroy() override;
  void OnTabSelChange();
  BOOL IsAncestorOf(CWnd* pAncestor, CWnd* pWnd) const;

  int m_nCurTab = -1;
  BOOL m_bStripHidden = FALSE;
  BOOL m_bLoading = FALSE;
  std::vector<CWnd*> m_savedViews;  // not owned; per tab, may be shorter than the tab list
  std::vector<long> m_groupIds;
  long m_nCurGroup = -1;
  BOOL m_bAutoDelete = FALSE;
};
