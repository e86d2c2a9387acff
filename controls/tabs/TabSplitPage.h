#pragma once
// ITabSplitPage: what a tabbed split window (CTabSplitWnd) needs of the page window it lies in. The page
// window of the view framework implements it; the tabbed split window finds it as the nearest window
// above itself that implements it.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CWnd;
class TiXmlElement;

class ITabSplitPage
{
public:
  virtual ~ITabSplitPage() = default;

  // Builds a layout leaf (a main view with its view container) from a "TavrinView" element, or a two-pane
  // splitter from a "DualSplitWnd" element, as a child of pParent with the control id.
  virtual BOOL LoadTavrinView(TiXmlElement* pElement, CWnd* pParent, UINT nID) = 0;
  virtual BOOL LoadDualSplitWnd(TiXmlElement* pElement, CWnd* pParent, UINT nID) = 0;
  // The element of a tab's content window (a main view's "TavrinView", a splitter's "DualSplitWnd"),
  // marking pActiveView as the active one.
  virtual CString ContentToXml(CWnd* pContent, CWnd* pActiveView) = 0;
  // The first main view inside a window (the window itself when it is one), or nullptr.
  virtual CWnd* FindMainView(CWnd* pWnd) = 0;

  // The page's group number: 0 to 16, other values ignored.
  virtual void SetGroupId(int nGroupId) = 0;
  // The page frame's active view, and making a view active.
  virtual CWnd* GetActiveView() = 0;
  virtual void SetActiveView(CWnd* pView) = 0;
  // Lays the page's content out again (after its top window changed).
  virtual void RecalcLayout() = 0;

  // Asks the active main view to add a tab (split type 0, no view, ratio 0.5).
  virtual void AddTabSplit() = 0;
  // The tab name dialog: TRUE with the new name after OK, FALSE (name untouched) after Cancel.
  virtual BOOL AskTabName(CString& name) = 0;
  // The caption of a tab read from a page file without a name: the application's name.
  virtual CString DefaultTabName() = 0;
};
