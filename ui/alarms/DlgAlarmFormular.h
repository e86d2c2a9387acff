#pragma once
// CDlgAlarmFormular "预警公式": picks a condition-screening formula of the formula library as an alarm
// formula and sets its parameters, four at a time. A value entered here goes into the library's formula at
// once (through the library's change path), clamped to the parameter's range, and stays when the dialog is
// cancelled: it holds for every user of that formula. A preset formula (modifying) cannot be changed.
//
// Runs on the UI thread.

#include <memory>

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CFormularContent;

class CDlgAlarmFormular : public CDialogEx
{
public:
  enum
  {
    IDD = 537,
    IDC_FORMULA = 1047,
    IDC_GROUP_1 = 1362,  // to 1365
    IDC_NAME_1 = 1358,   // to 1361
    IDC_RANGE_1 = 1367,  // to 1370
    IDC_NOTE = 1510,
  };
  static constexpr int KSlots = 4;
  static const int KValueEdits[KSlots];

  explicit CDlgAlarmFormular(CWnd* pParent = nullptr);
  ~CDlgAlarmFormular() override;

  void SetFormular(const std::shared_ptr<CFormularContent>& formula);
  // The chosen formula as the library holds it now (null when none).
  std::shared_ptr<CFormularContent> GetFormular() const { return m_pFormular; }

  void ShowParamGroup(int group);
  void OnParamChange(int slot);
  // A value still being typed (Enter ends the dialog without leaving the edit) is taken first.
  void OnOK() override;
  void OnSelChange();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CComboBox& GetCombo() { return m_Combo; }
  CEdit& GetValueEdit(int slot) { return m_EditValue[slot]; }
  CStatic& GetNameStatic(int slot) { return m_StaticName[slot]; }
  CStatic& GetRangeStatic(int slot) { return m_StaticRange[slot]; }
  int GetGroup() const { return m_iGroup; }

private:
  CString m_StrName[KSlots];
  float m_fValue[KSlots] = {};
  CString m_StrRange[KSlots];
  std::shared_ptr<CFormularContent> m_pFormular;
  std::vector<std::shared_ptr<CFormularContent>> m_aListed;  // the combo's entries, by item index
  int m_iGroup = 0;
  bool m_bPreset = false;
  bool m_bFilling = false;

  CStatic m_Label;
  CComboBox m_Combo;
  CButton m_GroupBox;
  CButton m_Radio[KSlots];
  CStatic m_StaticName[KSlots];
  CEdit m_EditValue[KSlots];
  CStatic m_StaticRange[KSlots];
  CStatic m_Note;
  CButton m_Ok;
  CButton m_Cancel;
};
