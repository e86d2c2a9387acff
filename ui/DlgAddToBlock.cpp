/*
 * Lets the user pick one group from a block store, and create or delete groups on the way. The
 * list rows hold only display names, so GetSelectedBlock turns the selected text back into the
 * stored name and looks the group up again each time. After a change the handlers bring the list
 * in line with the store and call UpdateButtons. OnOK copies the choice into m_Chosen, where it
 * stays readable after the window has closed.
 */
#include "ui/DlgAddToBlock.h"

#include "common/Language.h"
#include "controls/ProgramPictures.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgAddGroupName.h"

namespace {

CString AddToBlockText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgAddToBlock::CDlgAddToBlock(CWnd* pParent, CBlockManager* store) : CDialogEx(IDD, pParent), m_pStore(store)
{
  // The font comes first because MapDialogRect converts dialog units by the dialog font; the 159 x
  // 150 units would otherwise give a different pixel size.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 159, 150);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgAddToBlock::~CDlgAddToBlock()
{
  if (m_hWnd) DestroyWindow();
}

// Returns 1 and fills out only after OK; on cancel it returns 0 and leaves out untouched.
int CDlgAddToBlock::ChooseBlock(T_Block& out)
{
  CDlgAddToBlock dialog;
  if (dialog.DoModal() != IDOK) return 0;
  out = dialog.GetChosenBlock();
  return 1;
}

CBlockManager* CDlgAddToBlock::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

CRect CDlgAddToBlock::DialogRect(int x, int y, int cx, int cy) const
{
  // Takes a position and a size but converts corners: (111, 110, 41, 14) becomes (111, 110, 152,
  // 124) before the mapping.
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CDlgAddToBlock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(AddToBlockText(L"DlgAddToBlock_1_0", L"加入组合"));
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                  LVS_NOCOLUMNHEADER,
                DialogRect(7, 7, 98, 136), this, IDC_BLOCK_LIST);
  m_BtnNew.Create(AddToBlockText(L"DlgAddToBlock_2_0", L"新建组合"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                  DialogRect(111, 7, 41, 14), this, IDC_NEW_GROUP);
  m_BtnDelete.Create(AddToBlockText(L"DlgAddToBlock_3_0", L"删除组合"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     DialogRect(111, 26, 41, 14), this, IDC_DELETE_GROUP);
  m_Ok.Create(AddToBlockText(L"DlgAddToBlock_4_0", L"确定"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
              DialogRect(111, 110, 41, 14), this, IDOK);
  m_Cancel.Create(AddToBlockText(L"DlgAddToBlock_5_0", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                  DialogRect(111, 129, 41, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  FillBlockList();
  UpdateButtons();
  m_List.SetFocus();
  return FALSE;
}

// Returns the selected row, or -1 without a selection or before the list exists. When the store no
// longer holds the group the row is still returned and out stays as it was passed in, so callers
// start with an empty T_Block and test its name as well.
int CDlgAddToBlock::GetSelectedBlock(T_Block& out)
{
  const int row = m_List.GetSafeHwnd() ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) return -1;
  CBlockManager* store = Store();
  const CString stored = CBlockManager::GetStoredName(m_List.GetItemText(row, 0));
  if (T_Block* block = store ? store->FindBlockByName(stored) : nullptr) out = *block;
  return row;
}

// Rebuilds the list from the store and keeps the selection where it can, so the old choice has to
// be read before the rows are deleted.
void CDlgAddToBlock::FillBlockList()
{
  T_Block remembered;
  const int rememberedRow = GetSelectedBlock(remembered);
  m_List.DeleteAllItems();
  CArray<T_Block> blocks;
  if (CBlockManager* store = Store()) store->GetAllBlocks(blocks);
  int selected = -1;
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    const int row = m_List.InsertItem((int)i, CBlockManager::GetDisplayName(blocks[i].m_StrName), 2);
    if (selected < 0 && rememberedRow >= 0 && blocks[i].m_StrName == remembered.m_StrName) selected = row;
  }
  // When the remembered name is gone, the same row number is used if it still exists, else the
  // first row. With row 1 remembered and three rows left, row 1 is selected; with row 4
  // remembered, row 0.
  if (selected < 0) selected = rememberedRow >= 0 && rememberedRow < m_List.GetItemCount() ? rememberedRow : 0;
  if (m_List.GetItemCount() > 0) {
    m_List.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(selected, FALSE);
  }
}

// Delete needs a selected group that is not marked m_iServer and at least one other row, so the
// last group cannot be removed here. The handle tests allow a call before the buttons are created.
void CDlgAddToBlock::UpdateButtons()
{
  T_Block block;
  const int row = GetSelectedBlock(block);
  if (m_Ok.GetSafeHwnd()) m_Ok.EnableWindow(row >= 0);
  if (m_BtnDelete.GetSafeHwnd())
    m_BtnDelete.EnableWindow(row >= 0 && !block.m_iServer && m_List.GetItemCount() > 1);
}

// Expects the display name, since it searches the row text; without a match the selection stays as
// it is.
void CDlgAddToBlock::SelectBlockRow(const CString& StrText)
{
  LVFINDINFO find = {};
  find.flags = LVFI_STRING;
  find.psz = StrText.GetString();
  const int row = m_List.FindItem(&find, -1);
  if (row < 0) return;
  m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.EnsureVisible(row, FALSE);
}

void CDlgAddToBlock::OnNewGroup()
{
  CDlgAddGroupName dialog(this);
  // The name dialog checks the same store that receives the group below, so its duplicate test
  // fits the later AddBlock.
  dialog.SetBlockManager(Store());
  if (dialog.DoModal() != IDOK) return;
  T_Block block;
  block.m_StrName = dialog.GetName();
  block.m_StrHotKey.Empty();
  CBlockManager* store = Store();
  if (!store) return;
  // Two separate results: whether AddBlock reported success, and whether the store now holds the
  // group. A group that is held but not saved is listed and then reported.
  const bool saved = store->AddBlock(block) != 0;
  const bool added = store->FindBlockByName(block.m_StrName) != nullptr;
  FillBlockList();
  // Must follow FillBlockList, which restores the earlier selection and would undo this one.
  if (added) SelectBlockRow(CBlockManager::GetDisplayName(block.m_StrName));
  UpdateButtons();
  // A group stored in memory but not in the file would be lost at the next start without a word.
  if (added && !saved)
    ::MessageBox(m_hWnd, AddToBlockText(L"DlgAddToBlock_6_0", L"组合文件无法保存。"), nullptr, MB_OK | MB_ICONWARNING);
}

void CDlgAddToBlock::OnDeleteGroup()
{
  T_Block block;
  const int row = GetSelectedBlock(block);
  // Stops without a selection, and also for a row whose group the store no longer has, which
  // leaves the name empty.
  if (row < 0 || block.m_StrName.IsEmpty()) return;
  CString question;
  question.Format(AddToBlockText(L"DlgAddToBlock_7_0", L"您确认删除板块[%s]？").GetString(), block.m_StrName.GetString());
  if (::MessageBox(m_hWnd, question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CBlockManager* store = Store();
  if (!store) return;
  // True when the store held the group before the call. If it did not, no row is removed and no
  // save failure is reported.
  const bool gone = store->FindBlockByName(block.m_StrName) != nullptr;
  const int saved = store->DeleteBlock(block.m_StrName);
  // The row goes only with the group (a row taken away for a group the store kept would report a failed
  // deletion as done); the list then has no selection.
  if (gone && !store->FindBlockByName(block.m_StrName)) m_List.DeleteItem(row);
  // With the row deleted nothing is selected, so this disables both OK and Delete until the user
  // picks another group.
  UpdateButtons();
  // The store saved nothing: said here, else the deletion would come back at the next start unannounced.
  if (!saved && gone)
    ::MessageBox(m_hWnd, AddToBlockText(L"DlgAddToBlock_6_0", L"组合文件无法保存。"), nullptr, MB_OK | MB_ICONWARNING);
}

void CDlgAddToBlock::OnOK()
{
  // A row whose group the store no longer holds chooses nothing: closing with an empty record would let the
  // caller's add go nowhere while the dialog reported a choice (a failure reported as success).
  T_Block block;
  if (GetSelectedBlock(block) < 0 || block.m_StrName.IsEmpty()) return;
  // Copied before the base class closes the dialog, because GetSelectedBlock needs the living list
  // control.
  m_Chosen = block;
  CDialogEx::OnOK();
}

BOOL CDlgAddToBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD((DWORD)wParam)) {
    case IDC_NEW_GROUP: OnNewGroup(); return TRUE;
    case IDC_DELETE_GROUP: OnDeleteGroup(); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

BOOL CDlgAddToBlock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_BLOCK_LIST) {
    // Selection changes made by code arrive here too, so the buttons also follow FillBlockList and
    // SelectBlockRow.
    if (header->code == LVN_ITEMCHANGED) UpdateButtons();
    // A double-click counts as OK; with no row selected OnOK returns and the dialog stays open.
    if (header->code == NM_DBLCLK) OnOK();
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}
