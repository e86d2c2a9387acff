#pragma once
// CDlgArbitrage "套利分析模型": creates a new arbitrage model or edits one: model type, spread model, the
// instrument of each leg with its price conversion and the decimals shown. A confirmed model goes to the
// arbitrage manager (added, or replacing the model the dialog was given).
//
// CDlgArbitrageSel "套利商品选择": the manager's models by their display names; the chosen one is a pointer
// into the manager's list, valid until the list changes.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "features/alarms/Arbitrage.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CDlgArbitrage : public CDialogEx
{
public:
  enum
  {
    IDD = 542,
    IDC_CHOOSE_A = 1462,
    IDC_CHOOSE_B = 1463,
    IDC_CHOOSE_C = 1464,
    IDC_FORMULA_A = 1465,
    IDC_FORMULA_B = 1466,
    IDC_FORMULA_C = 1467,
    IDC_CONVERT_A = 1468,
    IDC_CONVERT_B = 1469,
    IDC_CONVERT_C = 1470,
    IDC_TYPE = 1471,
    IDC_PRICE_TYPE = 1472,
    IDC_LABEL_A = 1473,
    IDC_LABEL_B = 1474,
    IDC_LABEL_C = 1475,
    IDC_DECIMALS = 1479,
  };

  explicit CDlgArbitrage(CWnd* pParent = nullptr);
  ~CDlgArbitrage() override;

  // adding: a new model; otherwise the dialog edits a copy of the given model.
  void SetArbitrage(BOOL adding, const T_Arbitrage* arbitrage);
  const T_Arbitrage& GetArbitrage() const { return m_Arbitrage; }
  BOOL IsAdding() const { return m_bAdding; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Leg 0 A, 1 B, 2 C.
  void OnChooseMerch(int leg);
  void OnConvertPrice(int leg);
  void OnTypeChanged();
  void OnDecimalsChanged();

  CComboBox& GetTypeList() { return m_ComboType; }
  CComboBox& GetPriceTypeList() { return m_ComboPriceType; }
  CEdit& GetDecimalsEdit() { return m_EditDecimals; }
  CStatic& GetLegLabel(int leg) { return m_Label[leg]; }
  CEdit& GetLegFormulaEdit(int leg) { return m_EditFormula[leg]; }
  CButton& GetChooseButton(int leg) { return m_BtnChoose[leg]; }
  CButton& GetConvertButton(int leg) { return m_BtnConvert[leg]; }
  CButton& GetOkButton() { return m_Ok; }

private:
  T_ArbitrageLeg& Leg(int leg);
  void ShowLegC(bool show);
  void ShowLeg(int leg);
  bool Refuse(const wchar_t* key, const wchar_t* text);

  T_Arbitrage m_Arbitrage;
  T_Arbitrage m_Previous;
  CString m_StrFormula[3];
  CString m_StrLabel[3];
  int m_iDecimals = 2;
  BOOL m_bAdding = TRUE;

  CComboBox m_ComboType;
  CComboBox m_ComboPriceType;
  CStatic m_Label[3];
  CButton m_BtnChoose[3];
  CEdit m_EditFormula[3];
  CButton m_BtnConvert[3];
  CStatic m_TypeLabel;
  CStatic m_PriceTypeLabel;
  CStatic m_DecimalsLabel;
  CEdit m_EditDecimals;
  CButton m_Ok;
  CButton m_Cancel;
  bool m_bSettingDecimals = false;
};

class CDlgArbitrageSel : public CDialogEx
{
public:
  enum
  {
    IDD = 551,
    IDC_LIST = 1481,
  };

  explicit CDlgArbitrageSel(CWnd* pParent = nullptr);
  ~CDlgArbitrageSel() override;

  T_Arbitrage* GetSelArbitrage() const { return m_pSelArbitrage; }
  CListCtrl& GetList() { return m_List; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  CListCtrl m_List;
  CButton m_Ok;
  CButton m_Cancel;
  T_Arbitrage* m_pSelArbitrage = nullptr;
};
