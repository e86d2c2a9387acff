#pragma once
// CDialogSDSetting "自画线调整": moves the anchor points of one user-drawn line by hand. For the start, end and
// extra point it offers the bar time (one entry per bar of the chart's main merchandise) and the value. Which
// points a line uses follows its tool; the controls of an unused point are disabled. OK limits every value to the
// chart's current value range and writes the points into the line; Cancel leaves the line as it was.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

struct T_SelfDrawData;
struct T_MerchNodeUserData;

class CDialogSDSetting : public CDialogEx
{
public:
  enum
  {
    IDD = 313,
    IDC_START_TIME = 1047,
    IDC_END_TIME = 1048,
    IDC_EXTRA_TIME = 1049,
    IDC_START_VALUE = 1209,
    IDC_END_VALUE = 1210,
    IDC_EXTRA_VALUE = 1211,
  };

  // pLine is edited in place; pMain gives the bars (its main node sequence) and the period. fMin and fMax are
  // the chart's value range.
  CDialogSDSetting(T_SelfDrawData* pLine, T_MerchNodeUserData* pMain, double fMin, double fMax,
                   CWnd* pParent = nullptr);
  ~CDialogSDSetting() override;

  // Which anchor points a tool uses: 1 (start only), 2 (start and end) or 3 (all three).
  static int PointsUsedBy(int nTool);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CComboBox& GetTimeCombo(int nPoint) { return m_aTime[nPoint]; }
  CEdit& GetValueEdit(int nPoint) { return m_aValue[nPoint]; }

private:
  void FillTimes(int nPoint, int64_t iId);

  T_SelfDrawData* m_pLine;
  T_MerchNodeUserData* m_pMain;
  double m_fMin;
  double m_fMax;
  double m_aValues[3] = {0, 0, 0};
  int m_aSel[3] = {0, 0, 0};
  BOOL m_bEndUsed = TRUE;
  BOOL m_bExtraUsed = TRUE;

  CStatic m_aTimeLabel[3];
  CStatic m_aValueLabel[3];
  CComboBox m_aTime[3];
  CEdit m_aValue[3];
  CButton m_Ok;
  CButton m_Cancel;
};
