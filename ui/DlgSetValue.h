#pragma once
// CDlgSetValue "设置值": one number with a bound, for the price axis's high and low points, its fixed increment and
// the right-hand gap. The bound is checked as a minimum or a maximum on OK whatever the "设置" box shows; the edit
// and the range text are enabled while the box is checked. The caller fills the public fields and reads them
// after IDOK.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CDlgSetValue : public CDialogEx
{
public:
  enum
  {
    IDD = 742,
    IDC_VALUE = 1228,
    IDC_DESCRIPTION = 1785,
    IDC_RANGE = 1787,
    IDC_USE = 1802,
  };

  explicit CDlgSetValue(CWnd* pParent = nullptr);
  ~CDlgSetValue() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CString m_StrTitle;
  CString m_StrDescription;
  CString m_StrRange;
  float m_fBound = 0.0f;
  int m_bBoundIsMin = 0;
  float m_fValue = 0.0f;
  int m_bUse = 0;

  CEdit m_Edit;
  CButton m_Check;
  CStatic m_Range;

private:
  void EnableByUse();

  CStatic m_Description;
  CButton m_Ok;
  CButton m_Cancel;
};
