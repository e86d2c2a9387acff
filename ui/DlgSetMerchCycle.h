#pragma once
// CDlgSetMerchCycle: "商品循环设置", the modal dialog in which the user switches the quote reports' automatic
// page turning on or off and sets its interval (5..600 seconds). The setting is the quote report's
// (CIoViewReport::Get/SetAutoPageSettings): the dialog shows it when it opens and stores it on OK; an
// interval out of range says so and keeps the dialog open; an empty interval keeps it open silently.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/Static.h"

class CDlgSetMerchCycle : public CDialogEx
{
public:
  enum
  {
    IDD = 690,
    IDC_CYCLE_LABEL = 1774,
    IDC_CYCLE_PERIOD = 1777,
    IDC_CYCLE_SPIN = 1776,
    IDC_CYCLE_RANGE = 1723,
    IDC_CYCLE_ENABLE = 1778,
  };
  static constexpr UINT KMinPeriod = 5;
  static constexpr UINT KMaxPeriod = 600;

  explicit CDlgSetMerchCycle(CWnd* pParent = nullptr);
  ~CDlgSetMerchCycle() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  UINT GetPeriod() const { return m_uPeriod; }
  int GetEnabled() const { return m_iEnabled; }
  CEdit& GetPeriodEdit() { return m_Period; }
  CButton& GetEnableCheck() { return m_Enable; }
  CSpinButtonCtrl& GetSpin() { return m_Spin; }

private:
  CSpinButtonCtrl m_Spin;
  UINT m_uPeriod = 5;
  int m_iEnabled = 0;
  CStatic m_Label;
  CEdit m_Period;
  CStatic m_Range;
  CButton m_Enable;
  CButton m_Ok;
  CButton m_Cancel;
};
