#pragma once
// CDlgOpenWorksheet (resource 174, "打开页面文件"): the user picks the page to open from the page list (own
// pages, then system pages, secret pages left out); "恢复默认" restores a selected user copy to the system
// page, keeping its row. The result is the chosen page's name (empty when the page is no longer known).
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "ui/PageDialogLayouts.h"

class CCfmManager;

class CDlgOpenWorksheet : public CDialogEx
{
public:
  enum
  {
    IDD = T_OpenListControls::IDD
  };

  // pManager null: the program's page manager.
  explicit CDlgOpenWorksheet(CWnd* pParent = nullptr, CCfmManager* pManager = nullptr);
  ~CDlgOpenWorksheet() override;

  const CString& GetName() const { return m_StrName; }
  T_OpenListControls& GetControls() { return m_Controls; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

private:
  void UpdateRestoreButton();
  void OnRestore();
  bool SelectedRow(CString& StrRow) const;
  void Choose();

  CCfmManager& m_Manager;
  T_OpenListControls m_Controls;
  CString m_StrName;
};
