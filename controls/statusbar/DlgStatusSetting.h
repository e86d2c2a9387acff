#pragma once
// CDlgStatusSetting: edits the status bar's ticker records: which of the four groups of three merchandise
// are shown, which merchandise each record holds (or its default back), and the rotation interval. It works
// on copies; the bar applies them after "应用" (IDOK).
//
// The merchandise choice goes through ChooseMerch (set by the caller: a modal choice of one merchandise);
// without it "修改当前" does nothing. The record then shows the merchandise's display name.
//
// UI thread.

#include <array>
#include <functional>

#include "controls/DialogEx.h"
#include "controls/statusbar/StatusBarEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Static.h"

class CDlgStatusSetting : public CDialogEx
{
public:
  using Records = std::array<CStatusBarEx::T_StatusMerch, CStatusBarEx::kTickerCount>;
  enum
  {
    IDD = 646,
    IDC_INTERVAL = 1682,
    IDC_CURRENT_NAME = 1680,
  };
  static constexpr UINT kGroupCombo[4] = {1681, 1684, 1685, 1686};
  static constexpr UINT kGroupCheck[4] = {1706, 1713, 1717, 1721};
  static constexpr UINT kModifyButton[4] = {1707, 1711, 1715, 1719};
  static constexpr UINT kDefaultLabel[4] = {1644, 1645, 1646, 1647};
  static constexpr UINT kDefaultName[4] = {1708, 1710, 1714, 1718};
  static constexpr UINT kRestoreButton[4] = {1709, 1712, 1716, 1720};

  explicit CDlgStatusSetting(CWnd* pParent = nullptr);
  ~CDlgStatusSetting() override;

  void SetData(const Records& records, const Records& defaults, int interval);
  void GetData(Records& records, int& interval) const;

  // A modal choice of one merchandise (null: none chosen).
  std::function<CMerch*(CWnd* parent)> ChooseMerch;

  // The dialog's actions (also reached by its buttons).
  void OnGroupSwitch(int group);
  void OnModifyCurrent(int group);
  void OnRestoreDefault(int group);
  void OnGroupSelChange(int group);
  void OnOK() override;

  BOOL GetGroupSwitch(int group) const { return m_abGroup[group]; }
  int GetInterval() const { return m_iInterval; }
  const Records& GetWorkingRecords() const { return m_aRecords; }
  CComboBox& GetGroupCombo(int group) { return m_aCombos[group]; }
  CComboBox& GetIntervalCombo() { return m_comboInterval; }
  CButton& GetModifyButton(int group) { return m_aModify[group]; }
  const CString& GetDefaultName(int group) const { return m_aStrDefaultName[group]; }

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void FillGroup(int group, int select);
  void EnableGroup(int group);

  Records m_aRecords;
  Records m_aDefaults;
  int m_iInterval = 1;
  CString m_StrCurrentName;
  std::array<CString, 4> m_aStrDefaultName;
  std::array<BOOL, 4> m_abGroup{TRUE, TRUE, TRUE, TRUE};

  std::array<CComboBox, 4> m_aCombos;
  std::array<CButton, 4> m_aChecks;
  std::array<CButton, 4> m_aModify;
  std::array<CStatic, 4> m_aDefaultLabels;
  std::array<CStatic, 4> m_aDefaultNames;
  std::array<CButton, 4> m_aRestore;
  CComboBox m_comboInterval;
  CStatic m_labelCurrent;  // hidden, like the name beside it
  CStatic m_staticCurrent;
  CButton m_buttonOk;
  CButton m_buttonCancel;
  CButton m_groupMerch;
  CButton m_groupScroll;
  CStatic m_labelInterval;
  CStatic m_labelRange;
};
