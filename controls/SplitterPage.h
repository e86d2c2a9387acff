#pragma once
// ISplitterPage: what a two-pane splitter (CBiSplitterWnd) needs of the page window that owns its page
// layout. The page window of the view framework implements it; a splitter finds it as the nearest
// window above itself that implements it.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CWnd;
class CBiSplitterWnd;

class ISplitterPage
{
public:
  virtual ~ISplitterPage() = default;

  // The page's list of two-pane splitters: a splitter adds itself when its window is created and
  // removes itself when its window is destroyed.
  virtual void AddSplitter(CBiSplitterWnd* pSplitter) = 0;
  virtual void RemoveSplitter(CBiSplitterWnd* pSplitter) = 0;

  // TRUE for a main view of the page (a view that sits in a pane of the layout).
  virtual BOOL IsMainView(CWnd* pWnd) = 0;
  // Removes a main view's pane from the layout: its parent splitter is replaced by the surviving pane,
  // the view and that splitter are destroyed and the surviving view becomes active. FALSE when pWnd is
  // not a main view.
  virtual BOOL DelIoViewFromLayout(CWnd* pView) = 0;
  // Records whether a view of the page is zoomed (a splitter hid one of its panes for it).
  virtual void SetViewMaximized(BOOL bMaximized) = 0;
  // Marks a main view (and its view managers) as about to be removed, or clears the mark.
  virtual void SetDropMark(CWnd* pView, BOOL bMark) = 0;
  // The XML element of a main view within the page layout, marking the view that is pActive.
  virtual void ViewToXml(CWnd* pView, CWnd* pActive, CString& out) = 0;
  // The page's active main view, and making a view the active one again.
  virtual CWnd* GetActiveMainView() = 0;
  virtual void SetActiveMainView(CWnd* pView) = 0;
};
