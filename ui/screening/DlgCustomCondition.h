#pragma once
// CDlgCustomCondition "定制条件": one field condition of the custom picking, added ("增加定制条件") or modified
// ("修改定制条件"): the caller's field name and unit beside a comparison (小于, 等于, 大于) and a value. The field
// id never changes here.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "controls/FloatEdit.h"
#include "features/screening/SelectStockCenter.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Static.h"

class CDlgCustomCondition : public CDialogEx
{
public:
  enum
  {
    IDD = 524,
    IDC_NAME = 1322,
    IDC_COMPARE = 1376,
    IDC_VALUE = 1209,
    IDC_UNIT = 1377,
  };

  explicit CDlgCustomCondition(CWnd* pParent = nullptr);
  ~CDlgCustomCondition() override;

  void SetCondition(int bAdd, const T_CustomCdtCell& cell, const CString& StrName, const CString& StrUnit);
  void GetCondition(T_CustomCdtCell& cell) const;

  CComboBox& GetCompareBox() { return m_ComboCompare; }
  CFloatEdit& GetValueEdit() { return m_EditValue; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

private:
  int m_bAdd = 1;
  T_CustomCdtCell m_Cell;
  CString m_StrName, m_StrUnit;
  int m_iCompare = -1;
  float m_fValue = 0.0f;
  CStatic m_LabelName, m_LabelUnit;
  CComboBox m_ComboCompare;
  CFloatEdit m_EditValue;
  CButton m_BtnOk, m_BtnCancel;
};
