#pragma once
// CDlgSetMerch "栏目设置": the user edits the report column schemes. It works on a copy of the schemes shown in
// the settings (a scheme marked not shown is left alone and kept as it is), and on OK the copy replaces the
// shown schemes of CReportScheme, which saves "grid_head.xml" and tells the reports. Cancel and Escape discard
// the copy; Enter never closes the dialog.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "ioview/report/ReportScheme.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/Static.h"

class CDlgSetMerch : public CDialogEx
{
public:
  enum
  {
    IDD = 158,
    IDC_AVAILABLE = 1051,
    IDC_SELECTED = 1100,
    IDC_SCHEME = 1262,
    IDC_WIDTH = 1694,
    IDC_WIDTH_SPIN = 1146,
    IDC_FIXCOL = 1148,
    IDC_FIXCOL_SPIN = 1149,
    IDC_ADD = 1104,
    IDC_REMOVE = 1029,
    IDC_UP = 1107,
    IDC_DOWN = 1108,
    IDC_NEW_SCHEME = 1726,
    IDC_DELETE_SCHEME = 1728,
  };

  // scheme null: the document's.
  explicit CDlgSetMerch(CWnd* pParent = nullptr, CReportScheme* scheme = nullptr);
  ~CDlgSetMerch() override;

  // The scheme to show first; when empty at opening, the column set of the main frame's active view when that
  // is a quote report, else the default.
  CString m_StrCurrentName;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The handlers, public for the tests' sake.
  void OnAdd();
  void OnRemove();
  void OnMove(bool bUp);
  void OnNewScheme();
  void OnDeleteScheme();
  void OnSchemeSelChange();
  void OnSelectedSelChange();
  void OnValueChange(int iControl);
  // Fills the combo with name first (empty: the default scheme) and refreshes the lists.
  void FillSchemeCombo(const CString& StrName);

  CListBox& GetAvailableList() { return m_ListAvailable; }
  CListBox& GetSelectedList() { return m_ListSelected; }
  CComboBox& GetSchemeCombo() { return m_Combo; }
  const T_ReportSchemeMap& GetWorkingSchemes() const { return m_mapWorking; }
  // The scheme the combo points at; null when none.
  T_HeadInfoGroup* CurrentScheme();

private:
  CString CurrentSchemeName() const;
  void RefreshLists();
  static CString Translate(const CString& StrKey);

  CReportScheme* m_pScheme;
  T_ReportSchemeMap m_mapWorking;
  CStringArray m_aComboNames;
  int m_iWidth = 0;
  int m_iFixCol = 0;
  bool m_bFilling = false;  // the dialog sets its own values: the change notices are not the user's

  CSpinButtonCtrl m_SpinFixCol;
  CSpinButtonCtrl m_SpinWidth;
  CListBox m_ListAvailable;
  CListBox m_ListSelected;
  CComboBox m_Combo;
  CEdit m_EditWidth;
  CEdit m_EditFixCol;
  CStatic m_Labels[5];
  CButton m_Buttons[6];
  CButton m_Ok;
  CButton m_Cancel;
};
