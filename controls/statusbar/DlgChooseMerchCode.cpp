/*
 * Asks for one merchandise code in a small modal dialog and turns it into a merchandise of the
 * given model. Choose runs the dialog, OnOK looks the typed code up through FindByCode, and a
 * successful lookup closes it. The result is a plain pointer from the model's lookup; the dialog
 * neither owns nor frees it.
 */
#include "controls/statusbar/DlgChooseMerchCode.h"

#include "common/Language.h"
#include "model/MerchManager.h"
#include "platform/gui/MessageBox.h"

CDlgChooseMerchCode::CDlgChooseMerchCode(const CMerchManager* model, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pModel(model)
{
  SetInitialSize(260, 110);
}

CDlgChooseMerchCode::~CDlgChooseMerchCode() = default;

// Takes the code by value because it edits it: " ag12 " is looked up as "AG12". A null model, a
// blank code and a failed lookup give null alike.
CMerch* CDlgChooseMerchCode::FindByCode(const CMerchManager* model, CString code)
{
  code.Trim();
  code.MakeUpper();
  CMerch* merch = nullptr;
  if (!model || code.IsEmpty() || !model->FindMerchByCode(code, merch)) return nullptr;
  return merch;
}

CMerch* CDlgChooseMerchCode::Choose(const CMerchManager* model, CWnd* pParent)
{
  CDlgChooseMerchCode dlg(model, pParent);
  return dlg.DoModal() == IDOK ? dlg.GetChosen() : nullptr;
}

BOOL CDlgChooseMerchCode::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgChooseMerchCode_caption", L"选择商品"));
  m_label.Create(GetLanguageText(L"DlgChooseMerchCode_code", L"商品代码:"), WS_CHILD | WS_VISIBLE, CRect(16, 22, 90, 42),
                 this);
  m_editCode.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(92, 18, 240, 42), this, IDC_CODE);
  m_buttonOk.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(50, 66, 120, 92), this, IDOK);
  m_buttonCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(140, 66, 210, 92), this, IDCANCEL);
  // The focus is set here, so the method returns FALSE to keep the dialog from moving it to the
  // first control.
  m_editCode.SetFocus();
  return FALSE;
}

void CDlgChooseMerchCode::OnOK()
{
  CString code;
  m_editCode.GetWindowText(code);
  m_pChosen = FindByCode(m_pModel, code);
  if (!m_pChosen) {
    ::MessageBox(GetSafeHwnd(), GetLanguageText(L"DlgChooseMerchCode_unknown", L"没有这个商品代码!"), L"", MB_OK);
    return;
  }
  CDialogEx::OnOK();
}
