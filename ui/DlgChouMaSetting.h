#pragma once
// CDlgChouMaSetting "筹码分布设置": edits a copy of the chip distribution's settings: the cost algorithm, the
// decay factor of past turnover (0.1 .. 10), the default turnover for a merchandise without circulating shares
// (typed as 0 .. 99.9 %, kept as a fraction) and the far and near period lists (1 .. 600 days each, ascending,
// each once; the leading 0 of each list is neither shown nor removable). Nothing of the shared settings changes
// before OK; ShowChouMaSettingDialog (ioview/analysis/ChouMaSetting.h) hands the copy on.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabCtrl.h"

class CDlgChouMaSetting : public CDialogEx
{
public:
  enum
  {
    IDD = 516,
    IDC_TAB = 1000,
    IDC_DELETE = 1029,
    IDC_LIST = 1048,
    IDC_ADD = 1104,
    IDC_AVERAGE = 1349,
    IDC_TRIANGLE = 1350,
    IDC_DECAY = 1351,
    IDC_DEFAULT_RATE = 1352,
    IDC_PERIOD = 1353,
  };
  static constexpr int KMinCycle = 1;
  static constexpr int KMaxCycle = 600;

  explicit CDlgChouMaSetting(CWnd* pParent = nullptr);
  ~CDlgChouMaSetting() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The edited copy (loaded from the shared settings when the dialog opens).
  T_ChouMaSetting m_Setting;

  void OnAddCycle();
  void OnDeleteCycle();
  void FillCycleList();
  int GetCurTab() const;

  CTabCtrl m_Tab;
  CListBox m_List;
  CEdit m_EditDecay;
  CEdit m_EditDefaultRate;
  CEdit m_EditCycle;
  CButton m_RadioAverage;
  CButton m_RadioTriangle;

private:
  std::vector<int32_t>& CurCycles();
  // Shows a refusal: warning box, then the edit focused with its whole text selected.
  void Refuse(CEdit& edit, const CString& StrMessage);

  CButton m_Group;
  CStatic m_LabelDecay;
  CStatic m_LabelRate;
  CStatic m_LabelPercent;
  CButton m_BtnAdd;
  CButton m_BtnDelete;
  CButton m_Ok;
  CButton m_Cancel;
};
