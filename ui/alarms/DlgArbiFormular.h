#pragma once
// CDlgArbiFormular "套利计算公式": the price conversion of one leg of an arbitrage model, an expression over the
// leg's instrument and other instruments written with their display names. The model dialog gives it the
// leg, runs it and takes the expression, the checked formula and the other instruments the expression names.
//
// Display names are resolved through one process-wide cache; it is emptied whenever the hub's instrument
// model is rebuilt, since its instruments are then new objects.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "features/alarms/ArbitrageFormula.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CMerch;

class CDlgArbiFormular : public CDialogEx
{
public:
  enum
  {
    IDD = 543,
    IDC_HINT = 1520,
    IDC_INSERT_HINT = 1526,
    IDC_EXPRESSION = 1476,
    IDC_CHECK = 1477,
    IDC_INSERT = 1478,
  };

  explicit CDlgArbiFormular(CWnd* pParent = nullptr);
  ~CDlgArbiFormular() override;

  // The leg's instrument, its formula (null: none) and the other instruments it names.
  void SetLegFormula(CMerch* merch, const CArbitrageFormula* formula, const CArray<CMerch*, CMerch*>& others);
  CString GetExpression() const { return m_StrExpression; }
  void GetOtherMerchs(CArray<CMerch*, CMerch*>& out) const { out.Copy(m_aOtherMerchs); }
  void CopyFormulaTo(CArbitrageFormula& out) const { out = m_Formula; }
  const CArbitrageFormula& GetFormula() const { return m_Formula; }

  // True when the expression compiles and every name it holds is an instrument; the other instruments are
  // collected on the way.
  bool CheckFormula();

  // The instrument whose display name equals the text ignoring case, first of the hub's model; cached.
  static CMerch* FindMerchByDisplayName(const CString& name);
  static void ClearNameCache();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnCheck();
  void OnInsertMerch();

  CEdit& GetExpressionEdit() { return m_EditExpression; }

private:
  CMerch* m_pMerch = nullptr;
  CArbitrageFormula m_Formula;
  CArray<CMerch*, CMerch*> m_aOtherMerchs;
  CString m_StrExpression;

  CStatic m_Hint;
  CStatic m_InsertHint;
  CEdit m_EditExpression;
  CButton m_BtnInsert;
  CButton m_BtnCheck;
  CButton m_Ok;
  CButton m_Cancel;
};
