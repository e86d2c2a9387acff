#pragma once
// CTabWndCtrl: a tab control whose items carry their page windows (item data: the page's CWnd*, or 0). It
// shows the selected item's page, hides the others and keeps the pages in the area below the tabs. The owner
// creates the pages, as children of the control or of another window (the dialog), and destroys them; items
// whose data is no window are passed over.
//
// Runs on the UI thread.

#include "platform/gui/TabCtrl.h"

class CTabWndCtrl : public CTabCtrl
{
public:
  CTabWndCtrl() = default;

  // Inserts a tab whose page is pPage (may be null).
  LONG InsertPage(int nItem, LPCTSTR lpszText, CWnd* pPage);
  // The page of an item, or null when its data is no window.
  CWnd* GetPage(int nItem) const;

  // The area below tab 0, inflated by the margins (negative margins shrink it): each page is moved there,
  // pages of another parent after mapping the area into their parent's client coordinates.
  void MovePages(const CRect& margins);
  void RepositionPages(const CRect& margins) { MovePages(margins); }
  // Hides every page but the selected item's and shows that one.
  void ShowSelectedPage();

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnSize(UINT nType, int cx, int cy) override;
};
