/*
 * Lets the user edit a private copy of the chip distribution's settings and stores it on OK.
 * OnInitDialog loads m_Setting and fills the controls from it. Adding or deleting a period changes
 * the vector behind the current tab at once and rebuilds the list from it, while the two numbers
 * and the algorithm stay in their controls until OnOK has checked them. ShowChouMaSettingDialog
 * passes the copy on after IDOK, so Cancel drops the period edits as well.
 */
#include "ui/DlgChouMaSetting.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "common/Language.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"

namespace {

CString ChouMaDlgText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// A whole number text (blanks around it allowed), read in the C locale.
template <typename T>
bool ParseChouMaNumber(const CString& StrText, T& out)
{
  std::string s;
  // Characters above 0x7F are refused before the cast to char, which would cut them to one byte
  // and could make a digit of a letter: U+0131 would become 0x31, the digit 1.
  for (int i = 0; i < StrText.GetLength(); i++) {
    const wchar_t c = StrText[i];
    if (c > 0x7F) return false;
    s += (char)c;
  }
  const size_t b = s.find_first_not_of(" \t");
  // Empty or all-blank text ends here, so the search for the last non-blank below is sure to find
  // one.
  if (b == std::string::npos) return false;
  const size_t e = s.find_last_not_of(" \t");
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over. A lone "+"
  // leaves an empty range, which from_chars reports as an error.
  if (*first == '+') first++;
  T v{};
  const auto res = std::from_chars(first, last, v);
  // The whole text must be used up: "40x" stops at the x and "4.5" read as an int stops at the
  // point, so both are refused. A number too large for T fails through ec. On failure out keeps
  // its old value.
  if (res.ec != std::errc() || res.ptr != last) return false;
  out = v;
  return true;
}

CString ChouMaEditText(const CEdit& edit)
{
  CString text;
  edit.GetWindowText(text);
  return text;
}

}  // namespace

CDlgChouMaSetting::CDlgChouMaSetting(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(372, 352); }

CDlgChouMaSetting::~CDlgChouMaSetting()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgChouMaSetting::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"筹码分布设置");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_Group.Create(L"成本算法", child | BS_GROUPBOX, CRect(12, 6, 360, 58), this, (UINT)-1);
  m_RadioAverage.Create(L"平均分布", child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, CRect(30, 26, 160, 48), this,
                        IDC_AVERAGE);
  m_RadioTriangle.Create(L"三角形分布", child | BS_AUTORADIOBUTTON, CRect(190, 26, 330, 48), this, IDC_TRIANGLE);
  m_LabelDecay.Create(L"历史换手衰减系数", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 68, 190, 92), this);
  m_EditDecay.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(196, 68, 330, 92), this, IDC_DECAY);
  m_LabelRate.Create(L"无流通盘数据时缺省换手率", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 100, 190, 124), this);
  m_EditDefaultRate.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(196, 100, 330, 124), this,
                           IDC_DEFAULT_RATE);
  m_LabelPercent.Create(L"%", child | SS_LEFT | SS_CENTERIMAGE, CRect(336, 100, 356, 124), this);
  m_Tab.Create(child | WS_TABSTOP, CRect(12, 136, 360, 300), this, IDC_TAB);
  m_List.Create(child | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(20, 166, 240, 292), this, IDC_LIST);
  m_EditCycle.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(252, 170, 350, 194), this, IDC_PERIOD);
  m_BtnAdd.Create(L"加入", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(252, 204, 350, 230), this, IDC_ADD);
  m_BtnDelete.Create(L"删除", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(252, 240, 350, 266), this, IDC_DELETE);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(90, 314, 170, 340), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(202, 314, 282, 340), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  // The copy must be loaded before the controls are filled, since the lines below and
  // FillCycleList read m_Setting.
  GetChouMaSetting(m_Setting);
  m_RadioAverage.SetCheck(m_Setting.m_iAlgorithm == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_RadioTriangle.SetCheck(m_Setting.m_iAlgorithm == 0 ? BST_UNCHECKED : BST_CHECKED);
  m_EditDecay.SetWindowText(CString::Formatted(L"%f", (double)m_Setting.m_fTradeRateRatio));
  // Kept as a fraction but shown in percent: 0.05 appears as "5.000000", and OnOK divides by 100
  // again.
  m_EditDefaultRate.SetWindowText(CString::Formatted(L"%f", (double)m_Setting.m_fDefaultTradeRate * 100.0));
  m_EditCycle.SetWindowText(L"40");
  // Tab 0 stands for the far list and tab 1 for the near list; GetCurTab and CurCycles rely on
  // this order.
  m_Tab.InsertItem(0, ChouMaDlgText(L"DlgChouMaSetting_68_0", L"远期成本分布"));
  m_Tab.InsertItem(1, ChouMaDlgText(L"DlgChouMaSetting_69_0", L"近期成本分布"));
  m_Tab.SetCurSel(0);
  FillCycleList();
  return TRUE;
}

int CDlgChouMaSetting::GetCurTab() const { return m_Tab.GetSafeHwnd() && m_Tab.GetCurSel() == 1 ? 1 : 0; }

// Returns a reference into m_Setting, so the callers change the edited copy itself. Without a tab
// window GetCurTab gives 0 and the far list is used.
std::vector<int32_t>& CDlgChouMaSetting::CurCycles()
{
  return GetCurTab() == 1 ? m_Setting.m_aNearCycles : m_Setting.m_aFarCycles;
}

void CDlgChouMaSetting::FillCycleList()
{
  if (!m_List.GetSafeHwnd()) return;
  m_List.ResetContent();
  const bool near = GetCurTab() == 1;
  const CString format = near ? GetCheckedFormatText(L"DlgChouMaSetting_146_0", L"%d日内成本")
                              : GetCheckedFormatText(L"DlgChouMaSetting_153_0", L"%d日前成本");
  for (int32_t cycle : CurCycles()) {
    if (cycle == 0) continue;
    CString text;
    text.Format(format.GetString(), cycle);
    const int index = m_List.AddString(text);
    // The row carries its period as item data, so OnDeleteCycle gets the number back without
    // parsing the translated text.
    m_List.SetItemData(index, (DWORD_PTR)cycle);
  }
}

void CDlgChouMaSetting::Refuse(CEdit& edit, const CString& StrMessage)
{
  AfxMessageBox(StrMessage, MB_ICONWARNING);
  edit.SetFocus();
  edit.SetSel(0, -1);
}

void CDlgChouMaSetting::OnAddCycle()
{
  int cycle = 0;
  // Both ends are allowed: 1 and 600 pass, 0 and 601 are refused, and so is text that is no whole
  // number.
  if (!ParseChouMaNumber(ChouMaEditText(m_EditCycle), cycle) || cycle < KMinCycle || cycle > KMaxCycle) {
    CString message;
    message.Format(GetCheckedFormatText(L"DlgChouMaSetting_229_0", L"周期必须填入 %d--%d 之内的值").GetString(),
                   (int)KMinCycle, (int)KMaxCycle);
    Refuse(m_EditCycle, message);
    return;
  }
  InsertChouMaCycle(CurCycles(), cycle);
  FillCycleList();
}

void CDlgChouMaSetting::OnDeleteCycle()
{
  const int sel = m_List.GetCurSel();
  if (sel < 0) return;
  const int32_t cycle = (int32_t)m_List.GetItemData(sel);
  std::vector<int32_t>& cycles = CurCycles();
  // The leading 0 is never listed, so never removed.
  if (cycle != 0) cycles.erase(std::remove(cycles.begin(), cycles.end(), cycle), cycles.end());
  FillCycleList();
}

void CDlgChouMaSetting::OnOK()
{
  // Written as "inside the range" so that a "nan" text, which compares false both ways, is refused too.
  double decay = 0;
  // Both numbers are checked before either is written to m_Setting, and a refusal returns before
  // the base OnOK, so the dialog stays open. The margin of 1e-9 lets the limits themselves pass
  // despite binary rounding.
  if (!ParseChouMaNumber(ChouMaEditText(m_EditDecay), decay) || !(decay >= 0.1 - 1e-9 && decay <= 10.0 + 1e-9)) {
    CString message;
    message.Format(
        GetCheckedFormatText(L"DlgChouMaSetting_249_0", L"历史衰减系数必须填入 %0.1f--%0.1f 之内的值").GetString(), 0.1,
        10.0);
    Refuse(m_EditDecay, message);
    return;
  }
  double rate = 0;
  if (!ParseChouMaNumber(ChouMaEditText(m_EditDefaultRate), rate) || !(rate >= 0.0 && rate <= 99.9 + 1e-9)) {
    CString message;
    message.Format(
        GetCheckedFormatText(L"DlgChouMaSetting_271_0", L"默认换手率必须填入 %0.1f--%0.1f%% 之内的值").GetString(), 0.0,
        99.9);
    Refuse(m_EditDefaultRate, message);
    return;
  }
  m_Setting.m_fTradeRateRatio = (float)decay;
  m_Setting.m_fDefaultTradeRate = (float)(rate / 100.0);
  m_Setting.m_iAlgorithm = m_RadioAverage.GetCheck() == BST_CHECKED ? 0 : 1;
  CDialogEx::OnOK();
}

BOOL CDlgChouMaSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam)) {
    case IDC_ADD:
      OnAddCycle();
      return TRUE;
    case IDC_DELETE:
      OnDeleteCycle();
      return TRUE;
    default:
      break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgChouMaSetting::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_TAB && header->code == TCN_SELCHANGE) {
    // The tab has already changed when this notice arrives, so FillCycleList reads the newly shown
    // list.
    FillCycleList();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

int ShowChouMaSettingDialog()
{
  CDlgChouMaSetting dialog(AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return 0;
  // The dialog object outlives its window, so m_Setting can still be read after DoModal.
  SetChouMaSetting(dialog.m_Setting);
  return 1;
}
