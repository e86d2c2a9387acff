#pragma once
// CPropertySheet and CPropertyPage: a dialog of tab pages over Qt widgets. The sheet is a dialog with a
// row of tabs, the active page below it and the OK, Cancel and Apply buttons at the bottom; each page is
// a child dialog of the sheet, made when it is first shown (OnInitDialog runs then) and kept until the
// sheet closes.
//
// OK asks the active page to let go (OnKillActive), then gives every page made so far OnOK and ends the
// sheet with IDOK; Cancel gives them OnCancel and ends with IDCANCEL; Apply asks the active page to let
// go and gives every page OnApply (PSH_NOAPPLYNOW removes the button). Switching tabs asks the active
// page first (OnKillActive) and the new one after (OnSetActive); a FALSE answer of either keeps the tab
// where it was.
//
// The sheet's size follows its largest page (the pages' SetInitialSize).
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/gui/Dialog.h"

class QTabBar;

// Ids of the sheet's own controls.
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021

// Sheet flags (m_psh.dwFlags).
#define PSH_NOAPPLYNOW 0x00000080

class CPropertyPage : public CDialog
{
public:
  CPropertyPage();
  // The tab shows the page's title (SetTitle); a caption id is accepted for callers that name one.
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  ~CPropertyPage() override;

  void SetTitle(const CString& title) { m_strTitle = title; }
  const CString& GetTitle() const { return m_strTitle; }

  // TRUE lets the page be shown (OnSetActive) or left (OnKillActive, where a page checks its data).
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  // The sheet closes with OK or Cancel; pages keep or drop what the user changed. They never end the
  // sheet themselves.
  void OnOK() override;
  void OnCancel() override;
  // The Apply button: OnOK by default.
  virtual BOOL OnApply();
  void SetModified(BOOL bChanged = TRUE) { m_bModified = bChanged; }
  BOOL IsModified() const { return m_bModified; }

  // Makes the page's window as a child of the sheet at rect (the sheet does this).
  BOOL CreatePage(CWnd* pSheet, const RECT& rect);

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;

private:
  CString m_strTitle;
  BOOL m_bModified = FALSE;
};

class CPropertySheet : public CDialog
{
public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  struct Header
  {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
  };
  Header m_psh;

  // Pages are not owned: they belong to the caller (usually members of a derived sheet).
  void AddPage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return (int)m_pages.size(); }
  CPropertyPage* GetPage(int nPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_nActive; }
  int GetPageIndex(const CPropertyPage* pPage) const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  // The caption.
  void SetTitle(LPCTSTR lpszText);
  // The tab row (nullptr before the sheet exists).
  QTabBar* GetTabControl() const { return m_pTabBar; }
  // The rectangle the pages are shown in (client coordinates).
  CRect GetPageRect() const { return m_rcPage; }

  INT_PTR DoModal() override;
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
  // OK, Cancel and Apply of the sheet.
  virtual void OnSheetOK();
  virtual void OnSheetCancel();
  virtual void OnApplyNow();
  // A page's window was just made (after its OnInitDialog).
  virtual void OnPageCreated(CPropertyPage* pPage) {}
  // The frame around the pages, joined to the row of tabs.
  void OnPaint(CDC* pDC) override;

private:
  void Measure();
  BOOL ShowPage(int nPage);

  CString m_strCaption;
  std::vector<CPropertyPage*> m_pages;
  int m_nActive = -1;
  QTabBar* m_pTabBar = nullptr;  // owned by the sheet's widget
  std::vector<std::unique_ptr<CWnd>> m_controls;
  CRect m_rcPage;
};
