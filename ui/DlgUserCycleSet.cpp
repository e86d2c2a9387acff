#include "ui/DlgUserCycleSet.h"

#include "common/Language.h"
#include "ioview/UserCycleOwner.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"

namespace {

CString UserCycleText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

CDlgUserCycleSet::CDlgUserCycleSet(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(260, 110); }

CDlgUserCycleSet::~CDlgUserCycleSet()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgUserCycleSet::SetCycle(int iKind, int iValue)
{
  m_iKind = iKind;
  m_iValue = iValue;
}

bool CDlgUserCycleSet::GetCycleRange(int iKind, int& iMin, int& iMax)
{
  iMin = 1;
  if (iKind == 8) {
    iMax = 364;
    return true;
  }
  if (iKind == 7) {
    iMax = 720;
    return true;
  }
  iMax = 0;
  return false;
}

BOOL CDlgUserCycleSet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"自定义周期设置");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_Label.Create(L"多日线:", child | SS_RIGHT | SS_CENTERIMAGE, CRect(10, 20, 70, 44), this, IDC_LABEL);
  m_Edit.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(76, 20, 146, 44), this, IDC_VALUE);
  m_Range.Create(L"天    ( 1 - 365)", child | SS_LEFT | SS_CENTERIMAGE, CRect(152, 20, 254, 44), this, IDC_RANGE);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(90, 66, 170, 92), this, IDC_OK_BUTTON);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (m_iKind == 8) {
    m_StrLabel = UserCycleText(L"dlgusercycleset_73_0", L"多日线:");
    m_StrRange = UserCycleText(L"dlgusercycleset_74_0", L"天    ( 1 - 364)");
  } else if (m_iKind == 7) {
    m_StrLabel = UserCycleText(L"dlgusercycleset_78_0", L"多分钟:");
    m_StrRange = UserCycleText(L"dlgusercycleset_79_0", L"分    ( 1 - 720)");
  } else {
    m_Label.GetWindowText(m_StrLabel);
    m_Range.GetWindowText(m_StrRange);
  }
  UpdateData(FALSE);
  m_Edit.SetFocus();
  m_Edit.SetSel(0, -1);
  return FALSE;
}

void CDlgUserCycleSet::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LABEL, m_StrLabel);
  DDX_Text(pDX, IDC_RANGE, m_StrRange);
  DDX_Text(pDX, IDC_VALUE, m_iValue);
}

void CDlgUserCycleSet::OnOK()
{
  m_bApplied = false;
  const int before = m_iValue;
  if (!UpdateData(TRUE)) return;
  int lo = 0;
  int hi = 0;
  if (GetCycleRange(m_iKind, lo, hi)) {
    // An N outside the range shown beside the edit, or the N already in force, closes without a change.
    if (m_iValue < lo || m_iValue > hi || m_iValue == before) {
      m_iValue = before;
      EndDialog(IDOK);
      return;
    }
  }
  if (m_pOwner) m_pOwner->SetUserCycle(m_iKind, m_iValue);
  m_bApplied = true;
  EndDialog(IDOK);
}

BOOL CDlgUserCycleSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_OK_BUTTON) {
    OnOK();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

int RunUserCycleDialog(IUserCycleOwner* pOwner, int iKind, int iValue)
{
  CDlgUserCycleSet dialog(AfxGetMainWnd());
  dialog.SetOwner(pOwner);
  dialog.SetCycle(iKind, iValue);
  return (int)dialog.DoModal();
}
