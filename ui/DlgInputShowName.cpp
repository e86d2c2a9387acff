/*
 * Builds the input window in code and runs it modally through InputShowName, which passes the
 * caller's texts to SetInput before DoModal and reads GetText afterwards. UpdateData, through
 * DoDataExchange, moves the prompt and the text between the members and the controls.
 */
#include "ui/DlgInputShowName.h"

#include "common/Language.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"

CDlgInputShowName::CDlgInputShowName(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  m_StrPrompt = CLanguage::Instance()->GetText(L"DlgInputShowName_19_0", L"请输入显示字串");
  SetInitialSize(300, 120);
}

CDlgInputShowName::~CDlgInputShowName()
{
  // The window goes while the control members still exist; they are destroyed after this body.
  if (m_hWnd) DestroyWindow();
}

void CDlgInputShowName::SetInput(const CString& StrText, const CString& StrPrompt, const CString& StrCaption)
{
  m_StrInitText = StrText;
  m_StrInitPrompt = StrPrompt;
  m_StrCaption = StrCaption;
}

BOOL CDlgInputShowName::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"显示字串");
  m_Prompt.Create(m_StrPrompt, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(16, 12, 284, 32), this,
                  IDC_SHOW_NAME_PROMPT);
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(16, 38, 284, 62), this,
                IDC_SHOW_NAME);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(60, 78, 140, 104), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(160, 78, 240, 104), this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Reads the label back after the translation, so that the write below keeps the text it now
  // shows when the caller gave no prompt. Without this read the constructor's prompt would replace
  // it.
  UpdateData(TRUE);
  // Set after the translation, so the caller's caption wins over a translated one.
  if (!m_StrCaption.IsEmpty()) SetWindowText(m_StrCaption);
  if (!m_StrInitPrompt.IsEmpty()) m_StrPrompt = m_StrInitPrompt;
  if (!m_StrInitText.IsEmpty()) m_StrText = m_StrInitText;
  UpdateData(FALSE);
  m_Edit.SetFocus();
  // FALSE keeps the focus set on the edit; TRUE would let the dialog choose the control itself.
  return FALSE;
}

void CDlgInputShowName::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SHOW_NAME, m_StrText);
  DDX_Text(pDX, IDC_SHOW_NAME_PROMPT, m_StrPrompt);
}

void CDlgInputShowName::OnOK()
{
  if (!UpdateData(TRUE)) return;
  if (m_StrText.IsEmpty())
  {
    CLanguage* language = CLanguage::Instance();
    MessageBox(language->GetText(L"DlgInputShowName_100_0", L"您不能输入空的字串！"),
               language->GetText(L"DlgInputShowName_100_1", L"输入字串"), MB_OK | MB_ICONERROR);
    return;
  }
  EndDialog(IDOK);
}

INT_PTR InputShowName(CString& StrText, const CString& StrPrompt, const CString& StrCaption)
{
  CDlgInputShowName dialog;
  dialog.SetInput(StrText, StrPrompt, StrCaption);
  const INT_PTR result = dialog.DoModal();
  // After Cancel the caller's text stays as it was.
  if (result == IDOK) StrText = dialog.GetText();
  return result;
}
