#include "controls/toolbar/DlgCustomToolBar.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/toolbar/TBWnd2.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ReBar.h"

namespace {

// Dialog units of the layout, 1.5 pixels each in both directions.
CRect Du(int x, int y, int cx, int cy) { return CRect(x * 3 / 2, y * 3 / 2, (x + cx) * 3 / 2, (y + cy) * 3 / 2); }

// The fixed rows of the set dialog: number, name and language key (message boxes without a caption
// take the application's name).
struct T_FixedRow
{
  const wchar_t* number;
  const wchar_t* name;
  const wchar_t* key;
};
const T_FixedRow kFixedRowTexts[5] = {
    {L"1", L"常规", L"CDlgCustomToolBarSet_2"},   {L"2", L"视图", L"CDlgCustomToolBarSet_3"},
    {L"3", L"K线周期", L"CDlgCustomToolBarSet_4"}, {L"4", L"K线工具", L"CDlgCustomToolBarSet_5"},
    {L"5", L"自画线", L"CDlgCustomToolBarSet_6"},
};

CTBarStauts* ViewBarStatus(int band)
{
  switch (band) {
    case 2: return &g_TBarStautsIoView;
    case 3: return &g_TBarStautsKLineCycle;
    case 4: return &g_TBarStautsKLineTool;
    default: return nullptr;
  }
}

}  // namespace

// ---- 764: the tool bars shown ----

CDlgCustomToolBarSet::CDlgCustomToolBarSet(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(210 * 3 / 2, 169 * 3 / 2);
}

CDlgCustomToolBarSet::~CDlgCustomToolBarSet() = default;

BOOL CDlgCustomToolBarSet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"工具列设定");
  m_label.Create(L"工具列", WS_CHILD | WS_VISIBLE, Du(10, 11, 25, 8), this, IDC_LABEL);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, Du(7, 23, 134, 127),
                this, IDC_LIST);
  m_checkAll.Create(L"全选", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, Du(8, 153, 32, 10), this,
                    IDC_CHECK_ALL);
  m_buttonOk.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Du(149, 22, 50, 14), this, IDC_SET_OK);
  m_buttonCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Du(149, 47, 50, 14), this, IDC_SET_CANCEL);
  m_buttonCustomize.Create(L"自定工具列", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Du(149, 72, 50, 14), this,
                           IDC_CUSTOMIZE);
  CLanguage::Instance()->TranslateWindow(GetSafeHwnd(), (UINT)IDD);

  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  m_list.InsertColumn(0, GetLanguageText(L"CDlgCustomToolBarSet_0", L"序号"), LVCFMT_LEFT, 40);
  m_list.InsertColumn(1, GetLanguageText(L"CDlgCustomToolBarSet_1", L"名称"), LVCFMT_LEFT, 150);

  // A band counts as shown unless it is hidden; a band whose style cannot be read repeats the one before.
  BOOL shown = FALSE;
  int row = 0;
  for (int band = 0; band <= kFixedBands[kFixedRows - 1]; ++band) {
    UINT style = 0;
    if (m_pReBar && m_pReBar->GetBandStyle(band, style)) shown = (style & RBBS_HIDDEN) ? FALSE : TRUE;
    if (row >= kFixedRows || kFixedBands[row] != band) continue;
    m_list.InsertItem(row, kFixedRowTexts[row].number);
    m_list.SetItemText(row, 1, GetLanguageText(kFixedRowTexts[row].key, kFixedRowTexts[row].name));
    m_list.SetCheck(row, shown);
    ++row;
  }
  FillCustomRows();
  return TRUE;
}

void CDlgCustomToolBarSet::FillCustomRows()
{
  m_mapBars.clear();
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) scheme->GetToolBars(m_mapBars, 1);
  if (!m_list.GetSafeHwnd()) return;
  for (int row = m_list.GetItemCount() - 1; row >= kFixedRows; --row) m_list.DeleteItem(row);
  int row = kFixedRows;
  for (const auto& [name, bar] : m_mapBars) {
    m_list.InsertItem(row, CString::Formatted(L"%d", row + 1));
    m_list.SetItemText(row, 1, name);
    m_list.SetCheck(row, bar.m_iShow != 0);
    ++row;
  }
  UpdateAllChecked();
}

void CDlgCustomToolBarSet::UpdateAllChecked()
{
  BOOL all = TRUE;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (!m_list.GetCheck(row)) all = FALSE;
  m_iAllChecked = all;
  if (m_checkAll.GetSafeHwnd()) m_checkAll.SetCheck(all ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgCustomToolBarSet::OnCheckAll()
{
  m_iAllChecked = m_iAllChecked ? FALSE : TRUE;
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetCheck(row, m_iAllChecked);
  if (m_checkAll.GetSafeHwnd()) m_checkAll.SetCheck(m_iAllChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgCustomToolBarSet::OnCustomize()
{
  CDlgCustomToolBar dlg(this);
  if (dlg.DoModal() != IDOK) return;
  FillCustomRows();
  if (OnLayout) OnLayout();
}

void CDlgCustomToolBarSet::OnOK()
{
  int row = 0;
  for (int band = 0; band <= kFixedBands[kFixedRows - 1] && row < kFixedRows; ++band) {
    if (kFixedBands[row] != band) continue;
    const BOOL check = m_list.GetCheck(row++);
    if (m_pReBar) m_pReBar->ShowBand(band, check);
    if (CTBarStauts* status = ViewBarStatus(band)) {
      status->m_bShow = check != FALSE;
      // The drag head in front of the view bars shows while any of them does.
      UINT style = 0;
      if (m_pReBar && m_pReBar->GetBandStyle(1, style)) {
        const BOOL headShown = (style & RBBS_HIDDEN) ? FALSE : TRUE;
        if (check && !headShown) m_pReBar->ShowBand(1, TRUE);
        if (!check && headShown && !g_TBarStautsIoView.m_bShow && !g_TBarStautsKLineCycle.m_bShow &&
            !g_TBarStautsKLineTool.m_bShow)
          m_pReBar->ShowBand(1, FALSE);
      }
    }
    if (OnBandShown) OnBandShown(band, check);
  }
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) {
    for (int r = kFixedRows; r < m_list.GetItemCount(); ++r)
      scheme->SetToolBarShow(m_list.GetItemText(r, 1), m_list.GetCheck(r) ? 1 : 0);
    scheme->SaveXml();
  }
  EndDialog(IDOK);
}

BOOL CDlgCustomToolBarSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_SET_OK: OnOK(); return TRUE;
      case IDC_SET_CANCEL: EndDialog(IDCANCEL); return TRUE;
      case IDC_CUSTOMIZE: OnCustomize(); return TRUE;
      case IDC_CHECK_ALL: OnCheckAll(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgCustomToolBarSet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_LIST) {
    if (header->code == (UINT)NM_CLICK) {
      // A click on a check box: the change it makes recomputes "全选".
      auto* click = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      UINT flags = 0;
      if (m_list.HitTest(click->ptAction, &flags) >= 0 && (flags & LVHT_ONITEMSTATEICON)) m_iCheckClick = 1;
    } else if (header->code == (UINT)LVN_ITEMCHANGED && m_iCheckClick) {
      m_iCheckClick = 0;
      UpdateAllChecked();
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// ---- 765: the tool bars' contents ----

CDlgCustomToolBar::CDlgCustomToolBar(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(303 * 3 / 2, 231 * 3 / 2);
}

CDlgCustomToolBar::~CDlgCustomToolBar() = default;

BOOL CDlgCustomToolBar::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) scheme->GetToolBars(m_mapBars, 1);
  SetWindowText(L"自定义工具列");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD button = child | WS_TABSTOP;
  const DWORD list = child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                     LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL;
  m_labelContent.Create(L"工具列内容:", child, Du(9, 9, 47, 8), this, IDC_CONTENT_LABEL);
  m_combo.Create(button | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, Du(57, 7, 54, 30), this, IDC_BARS);
  m_deleteBar.Create(L"删除", button, Du(114, 7, 29, 14), this, IDC_DELETE_BAR);
  m_labelName.Create(L"工具栏名称:", child, Du(162, 9, 45, 8), this, IDC_NAME_LABEL);
  m_edit.Create(button | WS_BORDER | ES_AUTOHSCROLL, Du(208, 7, 54, 14), this, IDC_NAME);
  m_newBar.Create(L"增加", button, Du(265, 7, 29, 14), this, IDC_NEW_BAR);
  m_labelAvailable.Create(L"可选按钮:", child, Du(9, 29, 42, 8), this, IDC_AVAILABLE_LABEL);
  m_left.Create(list, Du(9, 42, 106, 158), this, IDC_AVAILABLE);
  m_labelChosen.Create(L"已选按钮:", child, Du(188, 29, 42, 8), this, IDC_CHOSEN_LABEL);
  m_right.Create(list, Du(188, 42, 106, 158), this, IDC_CHOSEN);
  m_add.Create(L"加入", button, Du(127, 45, 50, 14), this, IDC_ADD);
  m_addAll.Create(L"全部加入", button, Du(127, 72, 50, 14), this, IDC_ADD_ALL);
  m_remove.Create(L"删除", button, Du(127, 99, 50, 14), this, IDC_REMOVE);
  m_removeAll.Create(L"全部删除", button, Du(127, 126, 50, 14), this, IDC_REMOVE_ALL);
  m_up.Create(L"上移", button, Du(127, 153, 50, 14), this, IDC_UP);
  m_down.Create(L"下移", button, Du(127, 180, 50, 14), this, IDC_DOWN);
  m_ok.Create(L"确定", button | BS_DEFPUSHBUTTON, Du(75, 210, 50, 14), this, IDOK);
  m_cancel.Create(L"取消", button, Du(174, 210, 50, 14), this, IDCANCEL);
  for (CListBoxEx* l : {&m_left, &m_right}) l->SetItemHeight(0, 20);
  CLanguage::Instance()->TranslateWindow(GetSafeHwnd(), (UINT)IDD);
  FillCombo(CString());
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDlgCustomToolBar::PreTranslateMessage(MSG* pMsg)
{
  // Enter never presses the default button, and Escape does not close the dialog.
  if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}

CStringArray CDlgCustomToolBar::ListTexts(const CListBox& list)
{
  CStringArray out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    out.Add(text);
  }
  return out;
}

std::vector<int> CDlgCustomToolBar::SelectedItems(const CListBox& list)
{
  const int n = list.GetSelCount();
  std::vector<int> out(n > 0 ? n : 0);
  if (n > 0) list.GetSelItems(n, out.data());
  std::sort(out.begin(), out.end());
  return out;
}

void CDlgCustomToolBar::AddEntry(CListBoxEx& list, int index, const CString& text)
{
  const int at = list.InsertString(index, text);
  if (at < 0) return;
  int image = 0, disabled = 0;
  CCustomToolScheme::GetToolImages(text, image, disabled);
  list.SetItemWithPicture(at, image, 0xC80000, 0xFFFFFF);
}

T_CustomToolBar* CDlgCustomToolBar::CurrentBar()
{
  if (!m_combo.GetSafeHwnd()) return nullptr;
  const int sel = m_combo.GetCurSel();
  if (sel < 0) return nullptr;
  CString name;
  m_combo.GetLBText(sel, name);
  if (name.IsEmpty()) return nullptr;
  const auto it = m_mapBars.find(name);
  return it == m_mapBars.end() ? nullptr : &it->second;
}

void CDlgCustomToolBar::FillCombo(const CString& preferred)
{
  m_combo.ResetContent();
  CStringArray names;
  CCustomToolScheme::GetToolBarNames(names, m_mapBars);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (!preferred.IsEmpty() && names[i] == preferred)
      m_combo.InsertString(0, names[i]);
    else
      m_combo.AddString(names[i]);
  }
  m_combo.SetCurSel(0);
  FillLists();
}

void CDlgCustomToolBar::FillLists()
{
  m_left.ResetContent();
  m_right.ResetContent();
  T_CustomToolBar* bar = CurrentBar();
  if (!bar) return;
  CStringArray used;
  for (const T_ToolBtnInfo& button : bar->m_aButtons) {
    used.Add(button.m_StrName);
    AddEntry(m_right, -1, GetLanguageText(button.m_StrName, button.m_StrName));
  }
  CStringArray available;
  CCustomToolScheme::GetAvailableToolNames(used, available);
  for (INT_PTR i = 0; i < available.GetSize(); ++i) AddEntry(m_left, -1, GetLanguageText(available[i], available[i]));
}

void CDlgCustomToolBar::OnAdd()
{
  T_CustomToolBar* bar = CurrentBar();
  const std::vector<int> selected = SelectedItems(m_left);
  if (!bar || selected.empty()) return;
  const int caret = m_left.GetCaretIndex();
  for (int index : selected) {
    CString text;
    m_left.GetText(index, text);
    AddEntry(m_right, -1, text);
    const int tool = CCustomToolScheme::GetToolIndex(text);
    bar->m_aButtons.push_back({CCustomToolScheme::GetToolName(tool), tool});
  }
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_left.DeleteString((UINT)*it);
  const int next = caret - (int)selected.size() + 1;
  if (m_left.SetSel(next, TRUE) != LB_ERR) m_left.SetCaretIndex(next);
}

void CDlgCustomToolBar::OnRemove()
{
  T_CustomToolBar* bar = CurrentBar();
  const std::vector<int> selected = SelectedItems(m_right);
  if (!bar || selected.empty()) return;
  const int caret = m_right.GetCaretIndex();
  for (int index : selected) {
    CString text;
    m_right.GetText(index, text);
    AddEntry(m_left, -1, text);
  }
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    m_right.DeleteString((UINT)*it);
    if (*it < (int)bar->m_aButtons.size()) bar->m_aButtons.erase(bar->m_aButtons.begin() + *it);
  }
  const int next = caret - (int)selected.size() + 1;
  if (m_right.SetSel(next, TRUE) != LB_ERR) m_right.SetCaretIndex(next);
}

void CDlgCustomToolBar::OnAddAll()
{
  T_CustomToolBar* bar = CurrentBar();
  if (!bar || m_left.GetCount() == 0) return;
  for (const CString& text : ListTexts(m_left)) {
    AddEntry(m_right, -1, text);
    const int tool = CCustomToolScheme::GetToolIndex(text);
    bar->m_aButtons.push_back({CCustomToolScheme::GetToolName(tool), tool});
  }
  m_left.ResetContent();
}

void CDlgCustomToolBar::OnRemoveAll()
{
  T_CustomToolBar* bar = CurrentBar();
  if (!bar || m_right.GetCount() == 0) return;
  for (const CString& text : ListTexts(m_right)) AddEntry(m_left, -1, text);
  m_right.ResetContent();
  bar->m_aButtons.clear();
}

void CDlgCustomToolBar::OnMoveUp() { MoveChosen(-1); }

void CDlgCustomToolBar::OnMoveDown() { MoveChosen(1); }

void CDlgCustomToolBar::MoveChosen(int step)
{
  // Exactly one entry selected, and not already at the end it moves towards.
  T_CustomToolBar* bar = CurrentBar();
  if (!bar || SelectedItems(m_right).size() != 1) return;
  const int p = m_right.GetCaretIndex();
  const int to = p + step;
  const int count = std::min<int>(m_right.GetCount(), (int)bar->m_aButtons.size());
  if (p < 0 || p >= count || to < 0 || to >= count) return;
  CString text;
  m_right.GetText(p, text);
  m_right.DeleteString((UINT)p);
  AddEntry(m_right, to, text);
  m_right.SetSel(-1, FALSE);
  m_right.SetSel(to, TRUE);
  m_right.SetCaretIndex(to);
  std::swap(bar->m_aButtons[p], bar->m_aButtons[to]);
}

void CDlgCustomToolBar::OnNewBar()
{
  CString name;
  m_edit.GetWindowText(name);
  CString trimmed = name;
  trimmed.TrimLeft();
  if (trimmed.IsEmpty()) {
    ::MessageBox(GetSafeHwnd(), GetLanguageText(L"CDlgCustomToolBar_0", L"名称不能为空."), nullptr,
                 MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_mapBars.count(name)) {
    ::MessageBox(GetSafeHwnd(), GetLanguageText(L"CDlgCustomToolBar_1", L"名称已存在, 请输入其他名称."), nullptr,
                 MB_OK | MB_ICONWARNING);
    return;
  }
  T_CustomToolBar bar;
  bar.m_StrName = name;
  bar.m_iShow = 0;
  m_mapBars[name] = bar;
  FillCombo(name);
}

void CDlgCustomToolBar::OnDeleteBar()
{
  if (m_combo.GetCount() <= 0) return;
  if (::MessageBox(GetSafeHwnd(), GetLanguageText(L"CDlgCustomToolBar_2", L"确认删除"), nullptr,
                   MB_YESNO) != IDYES)
    return;
  const int sel = m_combo.GetCurSel();
  if (sel >= 0) {
    CString name;
    m_combo.GetLBText(sel, name);
    m_mapBars.erase(name);
  }
  FillCombo(CString());
}

void CDlgCustomToolBar::OnOK()
{
  if (CCustomToolScheme* scheme = CCustomToolScheme::Instance()) scheme->SetToolBars(m_mapBars);
  EndDialog(IDOK);
}

BOOL CDlgCustomToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT code = HIWORD(wParam);
  if (LOWORD(wParam) == IDC_BARS && code == CBN_SELCHANGE) {
    if (m_combo.GetCurSel() >= 0) FillLists();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ADD: OnAdd(); return TRUE;
      case IDC_ADD_ALL: OnAddAll(); return TRUE;
      case IDC_REMOVE: OnRemove(); return TRUE;
      case IDC_REMOVE_ALL: OnRemoveAll(); return TRUE;
      case IDC_UP: OnMoveUp(); return TRUE;
      case IDC_DOWN: OnMoveDown(); return TRUE;
      case IDC_NEW_BAR: OnNewBar(); return TRUE;
      case IDC_DELETE_BAR: OnDeleteBar(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}
