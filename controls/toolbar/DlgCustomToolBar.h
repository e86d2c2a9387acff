#pragma once
// The tool-bar dialogs of command 47074.
//
// CDlgCustomToolBarSet ("工具列设定", 764): a list with a check box per tool bar: the five fixed bars of
// the main frame's re-bar (bands 0, 2, 3, 4 and 6) and every custom tool bar. "确定" shows or hides the
// bands, keeps the view bars' shown flags, sets the custom bars' show flags and saves the scheme once;
// "自定工具列" opens the editor below.
//
// CDlgCustomToolBar ("自定义工具列", 765): creates and deletes custom tool bars and picks their tools
// from the catalogue, on a working copy that goes to the scheme (SetToolBars: saved and told to the open
// bars) only on OK. Enter never presses its default button and Escape does not close it.
//
// UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "controls/ListBoxEx.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CReBar;

class CDlgCustomToolBarSet : public CDialogEx
{
public:
  enum
  {
    IDD = 764,
    IDC_LABEL = 1847,
    IDC_LIST = 1835,
    IDC_CHECK_ALL = 1836,
    IDC_SET_OK = 1837,
    IDC_SET_CANCEL = 1838,
    IDC_CUSTOMIZE = 1839,
  };
  // The rows of the fixed bars: the first five rows, for these bands.
  static constexpr int kFixedBands[5] = {0, 2, 3, 4, 6};
  static constexpr int kFixedRows = 5;

  explicit CDlgCustomToolBarSet(CWnd* pParent = nullptr);
  ~CDlgCustomToolBarSet() override;

  // The frame's re-bar whose bands the fixed rows read and set (none: the fixed rows start unchecked).
  void SetReBar(CReBar* pReBar) { m_pReBar = pReBar; }
  // Told for each fixed band "确定" shows or hides, after the re-bar changed.
  std::function<void(int band, BOOL shown)> OnBandShown;
  // The frame lays itself out again after the editor ended with OK.
  std::function<void()> OnLayout;

  void FillCustomRows();
  void OnCheckAll();
  void OnCustomize();
  void OnOK() override;
  CListCtrl& GetList() { return m_list; }
  BOOL GetAllChecked() const { return m_iAllChecked; }

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  void UpdateAllChecked();

  CReBar* m_pReBar = nullptr;
  CCustomToolBarMap m_mapBars;
  int m_iCheckClick = 0;
  BOOL m_iAllChecked = 0;
  CStatic m_label;
  CListCtrl m_list;
  CButton m_checkAll;
  CButton m_buttonOk;
  CButton m_buttonCancel;
  CButton m_buttonCustomize;
};

class CDlgCustomToolBar : public CDialogEx
{
public:
  enum
  {
    IDD = 765,
    IDC_CONTENT_LABEL = 1845,
    IDC_BARS = 1844,
    IDC_DELETE_BAR = 1846,
    IDC_NAME_LABEL = 1842,
    IDC_NAME = 1843,
    IDC_NEW_BAR = 1314,
    IDC_AVAILABLE_LABEL = 1506,
    IDC_AVAILABLE = 1051,
    IDC_CHOSEN_LABEL = 1505,
    IDC_CHOSEN = 1100,
    IDC_ADD = 1104,
    IDC_ADD_ALL = 1840,
    IDC_REMOVE = 1029,
    IDC_REMOVE_ALL = 1132,
    IDC_UP = 1107,
    IDC_DOWN = 1108,
  };

  explicit CDlgCustomToolBar(CWnd* pParent = nullptr);
  ~CDlgCustomToolBar() override;

  // The dialog's actions (also reached by its buttons).
  void FillCombo(const CString& preferred);
  void FillLists();
  void OnAdd();
  void OnRemove();
  void OnAddAll();
  void OnRemoveAll();
  void OnMoveUp();
  void OnMoveDown();
  void OnNewBar();
  void OnDeleteBar();
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  const CCustomToolBarMap& GetWorkingCopy() const { return m_mapBars; }
  CComboBox& GetBarCombo() { return m_combo; }
  CEdit& GetNameEdit() { return m_edit; }
  CListBoxEx& GetAvailableList() { return m_left; }
  CListBoxEx& GetChosenList() { return m_right; }
  // The texts of a list in order.
  static CStringArray ListTexts(const CListBox& list);

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  // The working copy's tool bar named by the combo box, or null.
  T_CustomToolBar* CurrentBar();
  void AddEntry(CListBoxEx& list, int index, const CString& text);
  // Moves the one selected chosen tool a place up (-1) or down (1).
  void MoveChosen(int step);
  static std::vector<int> SelectedItems(const CListBox& list);

  CCustomToolBarMap m_mapBars;
  CStatic m_labelContent, m_labelName, m_labelAvailable, m_labelChosen;
  CComboBox m_combo;
  CEdit m_edit;
  CListBoxEx m_left, m_right;
  CButton m_deleteBar, m_newBar, m_add, m_addAll, m_remove, m_removeAll, m_up, m_down, m_ok, m_cancel;
};
