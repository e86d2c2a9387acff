#pragma once
// CTabSheet: a tab control inside a dialog that hosts modeless child dialogs as its pages, one page per
// tab (at most 20), created together by CreatePages, placed under the tab row and shown or hidden as the
// user switches tabs. The owning dialog keeps the page objects; the sheet neither deletes pages nor
// removes tabs.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/TabCtrl.h"

#define TABSHEET_MAX_PAGES 20

// Sees each page before it is created.
class CTabDialogPreCreateCallback
{
public:
  virtual ~CTabDialogPreCreateCallback() = default;
  virtual void OnPreCreatePage(CString title, int nIndex) = 0;
};

class CTabSheet : public CTabCtrl
{
public:
  CTabSheet() = default;

  // FALSE when 20 pages exist already.
  BOOL AddPage(const CString& title, CDialog* pPage, UINT nIDTemplate);
  void SetPreCreateCallback(CTabDialogPreCreateCallback* pCallback) { m_pCallback = pCallback; }
  // Creates every page as a child of the sheet with its tab; the first page shows.
  void CreatePages();
  // Places the pages under the tab row (the first shown, the others hidden).
  void PlacePages();
  // Shows the page; the page current before, or -1 for an index outside the pages.
  int SetCurSel(int nIndex);
  int GetCurSel() const { return CTabCtrl::GetCurSel(); }
  CDialog* GetPage(int nIndex) const { return nIndex >= 0 && nIndex < m_nPageCount ? m_pages[nIndex] : nullptr; }
  int GetPageCount() const { return m_nPageCount; }
  int GetCurrentPage() const { return m_nCurrent; }

private:
  // After a click on a tab: the focused tab's page shows.
  void FollowFocus();

  CString m_titles[TABSHEET_MAX_PAGES];
  UINT m_templates[TABSHEET_MAX_PAGES] = {};
  CDialog* m_pages[TABSHEET_MAX_PAGES] = {};  // not owned
  int m_nPageCount = 0;
  int m_nCurrent = 0;
  CTabDialogPreCreateCallback* m_pCallback = nullptr;  // not owned
};
