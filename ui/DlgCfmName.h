#pragma once
// CDlgCfmName (resource 175): the user types the name of a new page; the list shows the existing pages
// (own pages, then the system pages with the user's copies in their place, secret pages left out), and its
// button deletes a selected own page ("删除") or restores a selected user copy to the system page ("恢复").
// OK refuses an empty name and any name the page manager reserves (which includes every existing page
// name in any case, and names that would lead outside the user's workspace folder); the result is the
// trimmed name. Deletions take effect at once, whatever button closes the dialog.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "ui/PageDialogLayouts.h"

class CCfmManager;

class CDlgCfmName : public CDialogEx
{
public:
  enum
  {
    IDD = T_NameListControls::IDD
  };

  // pManager null: the program's page manager.
  explicit CDlgCfmName(CCfmManager* pManager = nullptr, CWnd* pParent = nullptr);
  ~CDlgCfmName() override;

  // The page name typed (after OK).
  const CString& GetName() const { return m_StrName; }
  T_NameListControls& GetControls() { return m_Controls; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

private:
  void BuildRows();
  void UpdateDeleteButton();
  void OnDeleteOrRestore();
  // The page of the selected row; false without one.
  bool SelectedPage(CString& StrRow) const;

  CCfmManager& m_Manager;
  T_NameListControls m_Controls;
  CString m_StrName;
};
