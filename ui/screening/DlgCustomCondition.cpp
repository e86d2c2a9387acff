/*
 * Edits one comparison condition through a modal round trip. The caller hands in a cell with
 * SetCondition, OnInitDialog builds the controls and loads them from it, and OnOK writes the
 * edited comparison and value back for GetCondition to return. The cell changes only in OnOK, so a
 * cancelled dialog still returns what it was given.
 */
#include "ui/screening/DlgCustomCondition.h"

#include "common/Language.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DataExchange.h"

namespace {

}  // namespace

CDlgCustomCondition::CDlgCustomCondition(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  CRect size(0, 0, 200, 62);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

CDlgCustomCondition::~CDlgCustomCondition() = default;

// Has to run before the window is created, since OnInitDialog reads the texts, the cell and the
// add flag once.
void CDlgCustomCondition::SetCondition(int bAdd, const T_CustomCdtCell& cell, const CString& StrName,
                                       const CString& StrUnit)
{
  m_bAdd = bAdd;
  m_Cell = cell;
  m_StrName = StrName;
  m_StrUnit = StrUnit;
}

// Writes three fields of the caller's cell and leaves the rest of it as it was.
void CDlgCustomCondition::GetCondition(T_CustomCdtCell& cell) const
{
  cell.m_iId = m_Cell.m_iId;
  cell.m_iCmp = m_Cell.m_iCmp;
  cell.m_fValue = m_Cell.m_fValue;
}

BOOL CDlgCustomCondition::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  const auto rect = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_LabelName.Create(m_StrName, child, rect(7, 9, 60, 10), this, IDC_NAME);
  m_ComboCompare.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, rect(70, 7, 40, 60), this, IDC_COMPARE);
  m_EditValue.Create(child | WS_TABSTOP | WS_BORDER, rect(115, 7, 50, 12), this, IDC_VALUE);
  m_LabelUnit.Create(m_StrUnit, child, rect(170, 9, 25, 10), this, IDC_UNIT);
  m_BtnOk.Create(GetLanguageText(L"dlgcustomcondition_ok", L"确定"), child | WS_TABSTOP | BS_DEFPUSHBUTTON, rect(60, 38, 50, 14),
                 this, IDOK);
  m_BtnCancel.Create(GetLanguageText(L"dlgcustomcondition_cancel", L"取消"), child | WS_TABSTOP, rect(118, 38, 50, 14), this,
                     IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_ComboCompare.ResetContent();
  m_ComboCompare.AddString(GetLanguageText(L"dlgcustomcondition_56_0", L"小于"));
  m_ComboCompare.AddString(GetLanguageText(L"dlgcustomcondition_57_0", L"等于"));
  m_ComboCompare.AddString(GetLanguageText(L"dlgcustomcondition_58_0", L"大于"));
  SetTitle(m_bAdd ? GetLanguageText(L"dlgcustomcondition_55_0", L"增加定制条件") : GetLanguageText(L"dlgcustomcondition_59_0", L"修改定制条件"));
  m_fValue = m_Cell.m_fValue;
  // The cell counts comparisons from -1, the combo box from 0: -1 selects 小于 (row 0), 0 等于 (row
  // 1), 1 大于 (row 2).
  m_iCompare = m_Cell.m_iCmp + 1;
  // Comes after the AddString calls, because the combo box can only select a row that exists.
  UpdateData(FALSE);
  CenterWindow();
  return TRUE;
}

void CDlgCustomCondition::DoDataExchange(CDataExchange* pDX)
{
  DDX_CBIndex(pDX, IDC_COMPARE, m_iCompare);
  DDX_Text(pDX, IDC_VALUE, m_fValue);
}

void CDlgCustomCondition::OnOK()
{
  // A failed exchange leaves the dialog open and the cell untouched.
  if (!UpdateData(TRUE)) return;
  m_Cell.m_iCmp = m_iCompare - 1;
  m_Cell.m_fValue = m_fValue;
  EndDialog(IDOK);
}
