/*
 * Edits one indicator's parameters through four rows of controls that are reused for four pages.
 * All edits collect in the working copy m_pParams: ShowPage stores the page being left and loads
 * the new one, and OnOK stores the last page, brings the values into range and applies them to the
 * caller's formula. m_nCurPage names the page the controls hold, which during a tab change differs
 * from the tab selected. Parameter i is on page i / 4, row i % 4.
 */
#include "ui/formula/IndexParamsDialog.h"

#include "common/Language.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "ui/formula/FormulaDlgLayout.h"
#include "ui/formula/TaiKlineDlgEditScreenStock.h"

using formuladlg::DlgRect;
using formuladlg::Text;

namespace {

// Columns are name, maximum, minimum, value. On screen the minimum stands left of the maximum, so
// OnInitDialog uses index 2 before index 1.
const int kCtrlIds[4][4] = {{1068, 1034, 1038, 1043}, {1024, 1037, 1039, 1044}, {1026, 1033, 1040, 1045}, {1032, 1036, 1042, 1046}};
const int kShowIds[4] = {1114, 1115, 1116, 1438};
const int kColorIds[4] = {1777, 1778, 1779, 1780};
const COLORREF kNoColour = 0xFF000000;

CString Format(float v) { return CTaiKlineDlgEditScreenStock::FormatParamValue(v); }

}  // namespace

CIndexParamsDialog::CIndexParamsDialog(CFormularContent* pFormular, CWnd* pParent, CFormularLib* pLib)
    : CDialogEx(IDD, pParent), m_pFormular(pFormular), m_pFormularLib(pLib ? pLib : CFormularLib::Existing())
{
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 4; ++c) m_nCtrlIds[r][c] = kCtrlIds[r][c];
    m_nShowIds[r] = kShowIds[r];
    m_nColorIds[r] = kColorIds[r];
  }
  const CSize size = formuladlg::DlgSize(*this, 257, 124);
  SetInitialSize(size.cx, size.cy);
}

CIndexParamsDialog::~CIndexParamsDialog()
{
  if (m_hWnd) DestroyWindow();
}

// With bounds 0 and 100, -3 becomes 0 and then 1. A value of 0.5 stays 0.5 in a formula named RSI,
// but becomes 1 in MACD, whose name contains MA.
float CIndexParamsDialog::ClampValue(const CString& formulaName, float v, float minimum, float maximum)
{
  if (v < minimum) v = minimum;
  // Applied second, so the maximum wins if the bounds cross: 5 with minimum 10 and maximum 3 goes
  // to 10, then 3.
  if (v > maximum) v = maximum;
  if (formulaName.Find(L"MA") >= 0) {
    if (v < 1) v = minimum > 1 ? minimum : 1;
  } else if (v <= 0) {
    v = minimum > 0 ? minimum : 1;
  }
  return v;
}

BOOL CIndexParamsDialog::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CString caption = Text(L"indexparamsdialog_113_0", L"调整指标参数[%s]");
  // Replacing the marker as plain text means a translated caption without %s still works; it just
  // shows no name.
  caption.Replace(L"%s", m_pFormular ? m_pFormular->m_strName : CString());
  SetTitle(caption);
  m_pParams = std::make_unique<CIndexParamData>();
  if (m_pFormular) {
    // The loops over the parameter arrays stop at m_iCount, so it is held between 0 and
    // kMaxParams; a negative count becomes 0.
    m_pParams->m_iCount = std::min(std::max(m_pFormular->m_iParamCount, 0), (int)CFormularContent::kMaxParams);
    m_pParams->TakeFrom(*m_pFormular);
  }
  // Copied before any edit, as the fallback for OnRestoreDefaults.
  m_pOpened = std::make_unique<CIndexParamData>(*m_pParams);

  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD edit = child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  m_tab.Create(child | WS_TABSTOP, DlgRect(*this, 5, 4, 247, 94), this, IDC_TAB);
  const struct
  {
    const wchar_t* text;
    int x, cx;
  } heads[6] = {{L"参数名称", 12, 50}, {L"最小", 66, 34}, {L"最大", 104, 34}, {L"当前", 142, 34}, {L"显示", 182, 20}, {L"自定义颜色", 204, 44}};
  for (int i = 0; i < 6; ++i) m_aLabels[i].Create(heads[i].text, child | SS_LEFT, DlgRect(*this, heads[i].x, 22, heads[i].cx, 9), this);
  for (int r = 0; r < kRows; ++r) {
    // Rows start at 34, 49, 64 and 79 dialog units.
    const int y = 34 + 15 * r;
    m_editName[r].Create(edit | ES_READONLY, DlgRect(*this, 12, y, 50, 12), this, m_nCtrlIds[r][0]);
    m_editMin[r].Create(edit | WS_DISABLED, DlgRect(*this, 66, y, 34, 12), this, m_nCtrlIds[r][2]);
    m_editMax[r].Create(edit | WS_DISABLED, DlgRect(*this, 104, y, 34, 12), this, m_nCtrlIds[r][1]);
    m_editValue[r].Create(edit, DlgRect(*this, 142, y, 34, 12), this, m_nCtrlIds[r][3]);
    m_btnShow[r].Create(L"", child | WS_TABSTOP | BS_AUTOCHECKBOX, DlgRect(*this, 186, y, 12, 12), this, m_nShowIds[r]);
    formuladlg::CreateColourCell(m_stColorFrame[r], m_stColor[r], this, DlgRect(*this, 212, y, 24, 12), m_nColorIds[r]);
  }
  m_btnRestore.Create(L"恢复默认", child | WS_TABSTOP, DlgRect(*this, 95, 104, 50, 14), this, IDC_RESTORE);
  m_btnOK.Create(L"修改", child | WS_TABSTOP | BS_DEFPUSHBUTTON, DlgRect(*this, 150, 104, 50, 14), this, IDOK);
  m_btnCancel.Create(L"取消", child | WS_TABSTOP, DlgRect(*this, 203, 104, 50, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_tab.InsertItem(0, Text(L"indexparamsdialog_124_0", L"参数1-4"));
  m_tab.InsertItem(1, Text(L"indexparamsdialog_125_0", L"参数5-8"));
  m_tab.InsertItem(2, Text(L"indexparamsdialog_126_0", L"参数9-12"));
  m_tab.InsertItem(3, Text(L"indexparamsdialog_127_0", L"参数13-16"));
  m_tab.SetCurSel(0);
  // Page -1 differs from any selected page, so ShowPage does not return early and loads page 0.
  m_nCurPage = -1;
  ShowPage();
  return TRUE;
}

int CIndexParamsDialog::SelectedPage() const
{
  const int p = m_tab.GetCurSel();
  // No selection (-1) counts as the first page.
  return p >= 0 && p < 4 ? p : 0;
}

// What the user can change on a page: the value, the show flag and the colour. Names and bounds are not
// read back: an empty bound ("no bound", -1000) would come back as 0 and clamp every value to 1.
void CIndexParamsDialog::SavePage(int page)
{
  // With 6 parameters, page 1 stores rows 0 and 1 (indexes 4 and 5) and stops.
  for (int r = 0; r < kRows && 4 * page + r < m_pParams->m_iCount; ++r) {
    const int i = 4 * page + r;
    CString text;
    m_editValue[r].GetWindowText(text);
    // Stored as typed; the range is applied only in OnOK.
    m_pParams->m_fValue[i] = CTaiKlineDlgEditScreenStock::ParseParamValue(text);
    m_pParams->m_bShow[i] = (uint8_t)(m_btnShow[r].GetCheck() ? 1 : 0);
    m_pParams->m_iColor[i] = (int32_t)m_stColor[r].m_clrColor;
  }
}

// The tab has already moved when this runs, but the controls still hold the old page. They must be
// saved under m_nCurPage before the loop overwrites them.
void CIndexParamsDialog::ShowPage()
{
  const int p = SelectedPage();
  if (p == m_nCurPage) return;
  // On the first call the controls are still empty, and saving them would wipe the values just
  // loaded.
  if (m_bFirstShow)
    m_bFirstShow = false;
  else
    SavePage(m_nCurPage);
  for (int r = 0; r < kRows; ++r) {
    const int i = 4 * p + r;
    // Rows past the last parameter are blanked and disabled, so nothing from the previous page
    // remains in them.
    const bool used = i < m_pParams->m_iCount;
    m_editValue[r].EnableWindow(used);
    m_btnShow[r].EnableWindow(used);
    m_stColor[r].EnableWindow(used);
    m_editName[r].SetWindowText(used ? m_pParams->m_strName[i] : CString());
    m_editMin[r].SetWindowText(used ? Format(m_pParams->m_fMin[i]) : CString());
    m_editMax[r].SetWindowText(used ? Format(m_pParams->m_fMax[i]) : CString());
    m_editValue[r].SetWindowText(used ? Format(m_pParams->m_fValue[i]) : CString());
    m_btnShow[r].SetCheck(used && m_pParams->m_bShow[i] ? 1 : 0);
    m_stColor[r].SetColor(used ? (COLORREF)m_pParams->m_iColor[i] : kNoColour);
  }
  m_nCurPage = p;
  RedrawWindow();
}

void CIndexParamsDialog::SelectPage(int n)
{
  m_tab.SetCurSel(n);
  // Setting the selection from code sends no TCN_SELCHANGE, so the page is switched here.
  ShowPage();
}

// 恢复默认 restores and stays open: ending with OK and nothing written would report the restore done.
void CIndexParamsDialog::OnRestoreDefaults()
{
  std::shared_ptr<CFormularContent> def =
      m_pFormularLib && m_pFormular ? m_pFormularLib->FindFormular(m_pFormular->m_strName) : nullptr;
  // Only values are restored; show flags and colours stay. If the library definition has 3
  // parameters and this copy 5, indexes 3 and 4 return to their opening values.
  for (int i = 0; i < m_pParams->m_iCount; ++i)
    m_pParams->m_fValue[i] = def && i < def->m_iParamCount ? def->m_fParamDefault[i] : m_pOpened->m_fValue[i];
  const int page = m_nCurPage;
  // The visible edits need the new values at once, or the next SavePage would read the old text
  // back over them. Other pages load from m_pParams when shown.
  for (int r = 0; r < kRows && 4 * page + r < m_pParams->m_iCount; ++r) m_editValue[r].SetWindowText(Format(m_pParams->m_fValue[4 * page + r]));
}

void CIndexParamsDialog::OnOK()
{
  if (!m_pParams) return;
  // ShowPage saves a page only when it is left, so the one on screen is still unsaved.
  SavePage(m_nCurPage < 0 ? SelectedPage() : m_nCurPage);
  const CString name = m_pFormular ? m_pFormular->m_strName : CString();
  // Every entry keeps to its range, whichever page it was typed on: a period of 0 typed on a page left
  // would reach the formula, which then fails and leaves the chart without the indicator.
  for (int i = 0; i < m_pParams->m_iCount; ++i)
    m_pParams->m_fValue[i] = ClampValue(name, m_pParams->m_fValue[i], m_pParams->m_fMin[i], m_pParams->m_fMax[i]);
  if (m_pFormular) m_pParams->ApplyTo(*m_pFormular);
  EndDialog(IDOK);
}

BOOL CIndexParamsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_RESTORE) {
    OnRestoreDefaults();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CIndexParamsDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_TAB && header->code == TCN_SELCHANGE) {
    // The notification comes after the selection has changed, so ShowPage finds the new page
    // selected.
    ShowPage();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}
