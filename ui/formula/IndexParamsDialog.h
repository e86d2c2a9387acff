#pragma once
// CIndexParamsDialog: "调整指标参数[%s]", the parameter values of one indicator shown in a chart, on four
// pages of four rows. It edits the chart's own copy of the formula: 修改 writes the values (each brought into
// its range, on every page) into that copy and nothing else; 恢复默认 puts the library definition's defaults
// (or, without one, the values the dialog opened with) into every page and stays open; 取消 writes nothing.
// Names, minimum and maximum are shown only and never read back.
//
// Runs on the UI thread.

#include <memory>

#include "controls/DialogEx.h"
#include "controls/FloatEdit.h"
#include "controls/StaticSetColor.h"
#include "ioview/formula/library/IndexParamData.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabCtrl.h"

class CFormularContent;
class CFormularLib;

class CIndexParamsDialog : public CDialogEx
{
public:
  enum { IDD = 283, IDC_TAB = 1000, IDC_RESTORE = 3 };
  static constexpr int kRows = 4;

  // The formula is the caller's copy (not owned); the library gives the defaults of 恢复默认 (null: the
  // process's library when it exists).
  CIndexParamsDialog(CFormularContent* pFormular, CWnd* pParent = nullptr, CFormularLib* pLib = nullptr);
  ~CIndexParamsDialog() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void ShowPage();
  // Selects page n as a click on its tab does.
  void SelectPage(int n);
  void OnRestoreDefaults();
  // v brought into [min, max], then above 0 (at least 1 in a formula whose name holds "MA").
  static float ClampValue(const CString& formulaName, float v, float minimum, float maximum);

  UINT ValueId(int row) const { return (UINT)m_nCtrlIds[row][3]; }
  UINT CtrlId(int row, int column) const { return (UINT)m_nCtrlIds[row][column]; }
  UINT ShowId(int row) const { return (UINT)m_nShowIds[row]; }
  const CIndexParamData* GetParams() const { return m_pParams.get(); }
  int GetCurPage() const { return m_nCurPage; }

private:
  void SavePage(int page);
  int SelectedPage() const;

  CEdit m_editName[kRows];
  CFloatEdit m_editMax[kRows], m_editMin[kRows], m_editValue[kRows];
  CButton m_btnShow[kRows];
  CStaticSetColor m_stColor[kRows];
  CStatic m_stColorFrame[kRows];  // the outline that shows where to click for a colour
  CTabCtrl m_tab;
  CButton m_btnRestore, m_btnOK, m_btnCancel;
  CStatic m_aLabels[6];
  CFormularContent* m_pFormular;
  CFormularLib* m_pFormularLib;
  int m_nCtrlIds[kRows][4];  // name, maximum, minimum, value
  int m_nShowIds[kRows];
  int m_nColorIds[kRows];
  std::unique_ptr<CIndexParamData> m_pParams;
  std::unique_ptr<CIndexParamData> m_pOpened;  // the values as the dialog opened
  int m_nCurPage = -1;
  bool m_bFirstShow = true;
};
