#pragma once
// CDlgChooseMerchCode: a modal choice of one merchandise by its code, in place of the merchandise chooser
// until that exists. The typed code (upper case, blanks trimmed) is looked up in the given model, first
// code of the model's order wins; OK with an unknown code says so and keeps the dialog open.
//
// UI thread.

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CMerch;
class CMerchManager;

class CDlgChooseMerchCode : public CDialogEx
{
public:
  enum
  {
    IDD = 647,
    IDC_CODE = 1690,
  };
  CDlgChooseMerchCode(const CMerchManager* model, CWnd* pParent = nullptr);
  ~CDlgChooseMerchCode() override;

  // The merchandise of a code, null when the model has none.
  static CMerch* FindByCode(const CMerchManager* model, CString code);
  // Modal; the chosen merchandise or null.
  static CMerch* Choose(const CMerchManager* model, CWnd* pParent);

  CEdit& GetCodeEdit() { return m_editCode; }
  CMerch* GetChosen() const { return m_pChosen; }
  void OnOK() override;

protected:
  BOOL OnInitDialog() override;

private:
  const CMerchManager* m_pModel = nullptr;
  CMerch* m_pChosen = nullptr;
  CStatic m_label;
  CEdit m_editCode;
  CButton m_buttonOk;
  CButton m_buttonCancel;
};
