/*
 * Builds the settings dialog in code and edits working copies of twelve ticker records, three to
 * each of four groups, so record k of group g is at index 3 * g + k. SetData must run before the
 * dialog opens, because OnInitDialog fills the controls from the copies. Changes and restores go
 * into the copies at once, while the hide flags and the interval are written in OnOK. GetData
 * hands back the copies whatever closed the dialog, so a caller takes them after IDOK.
 */
#include "controls/statusbar/DlgStatusSetting.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"

namespace {

// An interval outside 1 to 15 becomes 1 rather than the nearest limit: 20 gives 1, not 15.
int ValidInterval(int seconds) { return seconds >= 1 && seconds <= 15 ? seconds : 1; }

// Dialog units of the layout, 1.5 pixels each in both directions.
CRect Du(int x, int y, int cx, int cy) { return CRect(x * 3 / 2, y * 3 / 2, (x + cx) * 3 / 2, (y + cy) * 3 / 2); }

}  // namespace

CDlgStatusSetting::CDlgStatusSetting(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(355 * 3 / 2, 219 * 3 / 2); }

CDlgStatusSetting::~CDlgStatusSetting() = default;

void CDlgStatusSetting::SetData(const Records& records, const Records& defaults, int interval)
{
  m_aRecords = records;
  m_aDefaults = defaults;
  m_iInterval = ValidInterval(interval);
}

void CDlgStatusSetting::GetData(Records& records, int& interval) const
{
  records = m_aRecords;
  interval = m_iInterval;
}

BOOL CDlgStatusSetting::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"状态栏设置");
  static const wchar_t* const kGroupNames[4] = {L"第一组", L"第二组", L"第三组", L"第四组"};
  m_groupMerch.Create(L"商品设置", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, Du(12, 6, 334, 117), this, 1725);
  for (int g = 0; g < 4; ++g) {
    const int y = 21 + 24 * g;
    m_aChecks[g].Create(kGroupNames[g], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, Du(22, y + 2, 40, 10),
                        this, kGroupCheck[g]);
    m_aCombos[g].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, Du(63, y, 80, 53), this,
                        kGroupCombo[g]);
    m_aModify[g].Create(L"修改当前", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Du(147, y, 39, 14), this, kModifyButton[g]);
    m_aDefaultLabels[g].Create(L"默认商品:", WS_CHILD | WS_VISIBLE, Du(202, y + 1, 42, 13), this, kDefaultLabel[g]);
    m_aDefaultNames[g].Create(L"默认商品", WS_CHILD | WS_VISIBLE | WS_BORDER, Du(244, y + 1, 48, 13), this,
                              kDefaultName[g]);
    m_aRestore[g].Create(L"恢复默认", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Du(297, y, 39, 14), this, kRestoreButton[g]);
  }
  m_groupScroll.Create(L"滚动设置", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, Du(12, 133, 334, 36), this, 1724);
  m_labelInterval.Create(L"间隔时间:", WS_CHILD | WS_VISIBLE, Du(89, 150, 37, 8), this, 1722);
  m_comboInterval.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, Du(130, 148, 48, 130), this,
                         IDC_INTERVAL);
  m_labelRange.Create(L"(1-15秒)", WS_CHILD | WS_VISIBLE, Du(182, 150, 33, 8), this, 1723);
  m_labelCurrent.Create(L"当前商品:", WS_CHILD, Du(295, 172, 48, 13), this, 1683);
  m_staticCurrent.Create(L"当前商品", WS_CHILD | WS_BORDER, Du(299, 185, 48, 13), this, IDC_CURRENT_NAME);
  m_buttonOk.Create(L"应用", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, Du(100, 189, 50, 14), this, IDOK);
  m_buttonCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Du(204, 189, 50, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);

  for (int g = 0; g < 4; ++g) {
    // One hidden record switches the whole group off here, and OnOK then writes the group's switch
    // to its three records, so a group with mixed flags comes out fully hidden unless it is
    // switched on.
    m_abGroup[g] = !(m_aRecords[3 * g].m_iHide || m_aRecords[3 * g + 1].m_iHide || m_aRecords[3 * g + 2].m_iHide);
    m_aChecks[g].SetCheck(m_abGroup[g] ? BST_CHECKED : BST_UNCHECKED);
    FillGroup(g, 0);
    EnableGroup(g);
  }
  for (int s = 1; s <= 15; ++s) {
    CString text;
    text.Format(L"%d", s);
    m_comboInterval.AddString(text);
  }
  m_comboInterval.SetCurSel(m_iInterval - 1 >= 0 && m_iInterval - 1 < 15 ? m_iInterval - 1 : 0);
  return TRUE;
}

// Rebuilds the list from the working records, since the combo box holds its own copies of the
// names. SetCurSel sends no CBN_SELCHANGE, so OnGroupSelChange is called directly to refresh the
// default's name.
void CDlgStatusSetting::FillGroup(int group, int select)
{
  CComboBox& combo = m_aCombos[group];
  if (!combo.GetSafeHwnd()) return;
  combo.ResetContent();
  for (int k = 0; k < 3; ++k) combo.AddString(m_aRecords[3 * group + k].m_StrName);
  combo.SetCurSel(select);
  OnGroupSelChange(group);
}

void CDlgStatusSetting::EnableGroup(int group)
{
  const BOOL on = m_abGroup[group];
  for (CWnd* w : std::initializer_list<CWnd*>{&m_aCombos[group], &m_aModify[group], &m_aDefaultLabels[group],
                                              &m_aDefaultNames[group], &m_aRestore[group]})
    if (w->GetSafeHwnd()) w->EnableWindow(on);
}

// Shows the selected record's name and the name of the default at the same index. With no window
// or no selection the index is -1 and the texts stay as they are.
void CDlgStatusSetting::OnGroupSelChange(int group)
{
  const int k = m_aCombos[group].GetSafeHwnd() ? m_aCombos[group].GetCurSel() : -1;
  if (k < 0 || k > 2) return;
  m_StrCurrentName = m_aRecords[3 * group + k].m_StrName;
  m_aStrDefaultName[group] = m_aDefaults[3 * group + k].m_StrName;
  if (m_staticCurrent.GetSafeHwnd()) m_staticCurrent.SetWindowText(m_StrCurrentName);
  if (m_aDefaultNames[group].GetSafeHwnd()) m_aDefaultNames[group].SetWindowText(m_aStrDefaultName[group]);
}

// Serves calls from code, where no click has flipped the check box, so it sets the box itself;
// OnCommand handles a real click without it.
void CDlgStatusSetting::OnGroupSwitch(int group)
{
  m_abGroup[group] = !m_abGroup[group];
  if (m_aChecks[group].GetSafeHwnd()) m_aChecks[group].SetCheck(m_abGroup[group] ? BST_CHECKED : BST_UNCHECKED);
  EnableGroup(group);
}

void CDlgStatusSetting::OnModifyCurrent(int group)
{
  CMerch* merch = ChooseMerch ? ChooseMerch(this) : nullptr;
  if (!merch) return;
  const int k = m_aCombos[group].GetCurSel();
  if (k < 0 || k > 2) return;
  // The selected record takes the chosen merchandise's identity and pointer; its hide flag stays,
  // as that belongs to the group's switch.
  CStatusBarEx::T_StatusMerch& r = m_aRecords[3 * group + k];
  r.m_StrCode = merch->m_StrCode;
  r.m_StrName = CUtilTool::GetMerchName(merch);
  r.m_iMarketId = merch->m_iMarketId;
  r.m_pMerch = merch;
  FillGroup(group, k);
}

void CDlgStatusSetting::OnRestoreDefault(int group)
{
  const int k = m_aCombos[group].GetCurSel();
  if (k < 0 || k > 2) return;
  // Copies the whole default record, hide flag included, but OnOK overwrites that flag from the
  // group's switch.
  m_aRecords[3 * group + k] = m_aDefaults[3 * group + k];
  FillGroup(group, k);
}

void CDlgStatusSetting::OnOK()
{
  // At least one group must stay on; otherwise the dialog remains open and neither the flags nor
  // the interval are written.
  if (!m_abGroup[0] && !m_abGroup[1] && !m_abGroup[2] && !m_abGroup[3]) {
    ::MessageBox(GetSafeHwnd(), GetLanguageText(L"DlgStatusSetting_info", L"必须选择一组商品！"), L"", MB_OK);
    return;
  }
  // Entry 4 gives 5 seconds; with no selection GetCurSel returns -1, the sum is 0 and
  // ValidInterval makes it 1.
  m_iInterval = ValidInterval(m_comboInterval.GetSafeHwnd() ? m_comboInterval.GetCurSel() + 1 : m_iInterval);
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 3; ++k) m_aRecords[3 * g + k].m_iHide = m_abGroup[g] ? 0 : 1;
  CDialogEx::OnOK();
}

// Routes the notifications of the four groups to their actions by control id; the rest, OK and
// Cancel among them, go to the base class.
BOOL CDlgStatusSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  for (int g = 0; g < 4; ++g) {
    if (id == kGroupCheck[g] && code == BN_CLICKED) {
      // The check box flipped itself; the switch follows it.
      m_abGroup[g] = !m_abGroup[g];
      EnableGroup(g);
      return TRUE;
    }
    if (id == kModifyButton[g] && code == BN_CLICKED) {
      OnModifyCurrent(g);
      return TRUE;
    }
    if (id == kRestoreButton[g] && code == BN_CLICKED) {
      OnRestoreDefault(g);
      return TRUE;
    }
    if (id == kGroupCombo[g] && code == CBN_SELCHANGE) {
      OnGroupSelChange(g);
      return TRUE;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}
