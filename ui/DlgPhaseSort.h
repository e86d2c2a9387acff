#pragma once
// CDlgPhaseSort (dialog 521, "阶段排行"): the parameters of a period ranking: the block, the first and the last day
// of the range, the ranking kind and whether the day bars are adjusted forward for ex-rights. The ranking reads
// the day bars of the offline store, so the hint under the fields asks for the day data to be downloaded first.
// OK refuses a start after the end with "开始时间必须小于等于结束时间！！".
//
// Runs on the UI thread.

#include <vector>

#include "controls/DialogEx.h"
#include "ioview/PhaseSortParam.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Static.h"

class CDlgPhaseSort : public CDialogEx
{
public:
  enum
  {
    IDD = 521,
    IDC_BLOCK = 1001,
    IDC_START = 1002,
    IDC_END = 1003,
    IDC_KIND = 1004,
    IDC_WEIGHT = 1005,
    IDC_HINT = 1006,
  };

  explicit CDlgPhaseSort(CWnd* pParent = nullptr);
  ~CDlgPhaseSort() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // In: the parameters shown when the dialog opens; out after IDOK: the chosen ones.
  T_PhaseSortParam m_Param;

  CComboBox m_ComboBlock;
  CComboBox m_ComboKind;
  CDateTimeCtrl m_PickStart;
  CDateTimeCtrl m_PickEnd;
  CButton m_CheckWeight;

private:
  std::vector<int> m_aBlockIds;  // the block of each entry of the block box
  CStatic m_LabelBlock;
  CStatic m_LabelStart;
  CStatic m_LabelEnd;
  CStatic m_LabelKind;
  CStatic m_Hint;
  CButton m_Ok;
  CButton m_Cancel;
};

// Runs the dialog prefilled with in; 1 and out on OK, 0 on cancel.
int RunPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam& in);
