#pragma once
// CDlgSetDateTime "设置k线开始时间": the start date and start time from which a K-line chart is shown, each with its
// own check box ("开始日期", "开始时间") that enables its picker and label. OK returns the four fields unchecked.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/core/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Static.h"

class CDlgSetDateTime : public CDialogEx
{
public:
  enum
  {
    IDD = 741,
    IDC_USE_DATE = 1012,
    IDC_DATE_LABEL = 1785,
    IDC_TIME_LABEL = 1787,
    IDC_DATE = 1799,
    IDC_TIME = 1800,
    IDC_USE_TIME = 1801,
  };

  explicit CDlgSetDateTime(CWnd* pParent = nullptr);
  ~CDlgSetDateTime() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CTime m_Date;
  CTime m_Time;
  int m_bUseDate = 0;
  int m_bUseTime = 0;

  CDateTimeCtrl m_DatePicker;
  CDateTimeCtrl m_TimePicker;
  CButton m_CheckDate;
  CButton m_CheckTime;

private:
  void ReadControls();
  void EnableByUse();

  CStatic m_DateLabel;
  CStatic m_TimeLabel;
  CButton m_Ok;
  CButton m_Cancel;
};
