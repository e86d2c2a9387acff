#include "ui/DlgResponsibility.h"

#include "common/Language.h"

namespace {

CString ResponsibilityText(int line, int index, const CString& defaultText)
{
  return CLanguage::Instance()->GetText(CString::Formatted(L"dlgresponsibility_%d_%d", line, index), defaultText);
}

// Line breaks of the configured text as the edit shows them (CR LF).
CString WithEditBreaks(const CString& text)
{
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') continue;
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

// 335 x 158 dialog units at 1.5 pixels each.
const int kResponsibilityWidth = 502;
const int kResponsibilityHeight = 237;

}  // namespace

CDlgResponsibility::CDlgResponsibility(const CString& appName, const CString& clauses, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_StrAppName(appName), m_StrClauses(clauses)
{
  SetInitialSize(kResponsibilityWidth, kResponsibilityHeight);
}

CDlgResponsibility::~CDlgResponsibility()
{
  if (m_hWnd) DestroyWindow();
}

CString CDlgResponsibility::BuildText(const CString& appName, const CString& clauses)
{
  CString text = ResponsibilityText(60, 0, CString(L' ', 28) + L"免责声明条款");
  const CString body = WithEditBreaks(ResponsibilityText(62, 0, clauses));
  if (!body.IsEmpty()) text += L"\r\n" + body;
  text += L"\r\n" + ResponsibilityText(64, 0, L"此声明永久有效。");
  const CString product = ResponsibilityText(66, 0, L"澜川");
  if (!product.IsEmpty() && !appName.IsEmpty() && product != appName) text.Replace(product.GetString(), appName.GetString());
  return text;
}

BOOL CDlgResponsibility::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"免责声明");
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                CRect(8, 8, kResponsibilityWidth - 8, kResponsibilityHeight - 44), this, IDC_TEXT);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
              CRect(kResponsibilityWidth / 2 - 45, kResponsibilityHeight - 36, kResponsibilityWidth / 2 + 45,
                    kResponsibilityHeight - 10),
              this, IDOK);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_StrText = BuildText(m_StrAppName, m_StrClauses);
  m_Edit.SetWindowText(m_StrText);
  m_Ok.SetFocus();
  return FALSE;
}
