/*
 * Gives each function key a drop-down list of pages and carries the selections from and to the
 * shortcut store. OnInitDialog creates the controls and loads the store, then calls FillLists
 * before SelectStoredPages, which needs both the entries and m_iNoneIndex. The row number in the
 * key table links label, list and key code, and the code written as decimal text is the key under
 * which the store is asked and set.
 */
#include "ui/DlgShortCutSetup.h"

#include "common/Language.h"
#include "common/ShortCutMgr.h"
#include "platform/gui/CommCtrl.h"

namespace {

// The codes are Windows virtual keys, with F2 at 113. They jump from 117 to 120 because F7 and F8
// are not offered, so a code cannot be computed from the row number.
const CDlgShortCutSetup::T_KeyRow kKeyRows[CDlgShortCutSetup::KKeyCount] = {
    {L"F2：", 1727, 113}, {L"F3：", 1729, 114}, {L"F4：", 1730, 115},  {L"F5：", 1731, 116},
    {L"F6：", 1732, 117}, {L"F9：", 1734, 120}, {L"F10：", 1735, 121}, {L"F11：", 1736, 122},
};

// Layout: two columns of four keys.
constexpr int kRowHeight = 34;
constexpr int kColumnWidth = 230;

}  // namespace

// The index is not checked; it must lie between 0 and KKeyCount - 1.
const CDlgShortCutSetup::T_KeyRow& CDlgShortCutSetup::GetKeyRow(int index) { return kKeyRows[index]; }

CString CDlgShortCutSetup::GetNoneText()
{
  return CLanguage::Instance()->GetText(L"CDlgShortCutSetup_01", L"不选择屏幕");
}

CDlgShortCutSetup::CDlgShortCutSetup(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(480, 200); }

CDlgShortCutSetup::~CDlgShortCutSetup()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgShortCutSetup::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"快捷键与屏幕对应关系设置");
  for (int i = 0; i < KKeyCount; ++i)
  {
    // Fills the first column before the second: i = 5 gives x = 16 + 230 = 246 and y = 16 + 34 =
    // 50, the second row of the second column.
    const int x = 16 + (i / 4) * kColumnWidth;
    const int y = 16 + (i % 4) * kRowHeight;
    m_aLabels[i].Create(kKeyRows[i].m_pszLabel, WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE,
                        CRect(x, y, x + 44, y + 24), this);
    m_aLists[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                       CRect(x + 48, y, x + kColumnWidth - 16, y + 200), this, kKeyRows[i].m_nListId);
  }
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(260, 156, 350, 184), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(366, 156, 456, 184), this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CShortCutMgr::Instance()->Load();
  FillLists();
  SelectStoredPages();
  return TRUE;
}

void CDlgShortCutSetup::FillLists()
{
  // The user's own pages first, then the system pages (the user's copies in their place), each in list
  // order, as far as they may be bound to a key; the lists show them last one first.
  CCfmManager& pages = CCfmManager::Instance();
  m_aCfms.clear();
  CCfmInfoMap own, system;
  pages.GetUserOwnCfms(own);
  pages.GetSystemCfms(system);
  for (const CCfmInfoMap* map : {&own, &system})
    for (const auto& [name, info] : *map)
      if (info.m_bShortcutKey) m_aCfms.push_back(info);
  const CString none = GetNoneText();
  for (CComboBox& list : m_aLists)
  {
    list.ResetContent();
    for (auto it = m_aCfms.rbegin(); it != m_aCfms.rend(); ++it) list.AddString(it->m_strName);
    // AddString returns the new position. All lists are unsorted and get the same entries, so one
    // index serves them all; with three pages it is 3.
    m_iNoneIndex = list.AddString(none);
  }
}

void CDlgShortCutSetup::SelectStoredPages()
{
  CShortCutMgr* store = CShortCutMgr::Instance();
  for (int i = 0; i < KKeyCount; ++i)
  {
    CString key;
    key.Format(L"%d", kKeyRows[i].m_iKeyCode);
    const CMultiString item = store->GetByKey(key);
    CComboBox& list = m_aLists[i];
    // An item lacking its name or its third string counts as unbound.
    if (item.m_Str3.IsEmpty() || item.m_aStr[0].IsEmpty())
    {
      list.SetCurSel(m_iNoneIndex);
      continue;
    }
    // The stored name selects the entry of the same name without regard to case; none when it is gone.
    int found = -1;
    // The search stops before the last entry, so a stored name is compared with pages only.
    for (int n = 0; n < m_iNoneIndex && found < 0; ++n)
    {
      CString text;
      list.GetLBText(n, text);
      if (text.CompareNoCase(item.m_aStr[0]) == 0) found = n;
    }
    list.SetCurSel(found);
  }
}

// Unbound keys are written too, so that an earlier binding is replaced, and the store is saved
// once after the last key.
void CDlgShortCutSetup::OnOK()
{
  CShortCutMgr* store = CShortCutMgr::Instance();
  for (int i = 0; i < KKeyCount; ++i)
  {
    CString key;
    key.Format(L"%d", kKeyRows[i].m_iKeyCode);
    const int selected = m_aLists[i].GetCurSel();
    CString name;
    if (selected == m_iNoneIndex)
    {
      store->SetByKey(CMultiString(CString(), L"0", key));
      continue;
    }
    if (selected >= 0) m_aLists[i].GetLBText(selected, name);
    store->SetByKey(CMultiString(name, L"1", key));
  }
  store->Save();
  EndDialog(IDOK);
}
