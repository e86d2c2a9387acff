/*
 * Builds a small modal picker for one user block, fills it with the names in the block store and
 * lets the user create or delete blocks before choosing. Both changes go to the store at once, so
 * Cancel does not take them back. The list holds only names, so the handlers read the selected
 * name and look the block up again in the store. The result descriptor is written in OnOK alone.
 */
#include "ui/screening/DlgChooseStockBlock.h"

#include "common/Language.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "ui/DlgBlockSet.h"

namespace {

}  // namespace

CDlgChooseStockBlock::CDlgChooseStockBlock(CWnd* pParent, CBlockManager* store)
    : CDialogEx(IDD, pParent), m_pStore(store)
{
  // In dialog units: the buttons start at 145 and are 52 wide, so 197 plus a margin of 7 gives
  // 204; the list ends at 133, and the same margin gives 140.
  CRect size(0, 0, 204, 140);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

CDlgChooseStockBlock::~CDlgChooseStockBlock() = default;

CBlockManager* CDlgChooseStockBlock::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

BOOL CDlgChooseStockBlock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"dlgchoosestockblock_caption", L"选择加入板块"));
  const auto rect = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Without LBS_SORT a new name is appended, which OnNewBlock relies on when it selects the last
  // row. LBS_NOTIFY brings the LBN_SELCHANGE that OnCommand waits for.
  m_List.Create(tab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, rect(7, 7, 130, 126), this, IDC_BLOCKS);
  m_BtnNew.Create(GetLanguageText(L"dlgchoosestockblock_new", L"新建板块"), tab, rect(145, 7, 52, 14), this, IDC_NEW);
  m_BtnDelete.Create(GetLanguageText(L"dlgchoosestockblock_delete", L"删除板块"), tab, rect(145, 26, 52, 14), this, IDC_DELETE);
  m_BtnOk.Create(GetLanguageText(L"dlgchoosestockblock_ok", L"确定"), tab | BS_DEFPUSHBUTTON, rect(145, 100, 52, 14), this, IDOK);
  m_BtnCancel.Create(GetLanguageText(L"dlgchoosestockblock_cancel", L"取消"), tab, rect(145, 119, 52, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CArray<T_Block> blocks;
  Store()->GetAllBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) m_List.AddString(blocks[i].m_StrName);
  if (m_List.GetCount() > 0) m_List.SetCurSel(0);
  UpdateDeleteButton();
  CenterWindow();
  return TRUE;
}

// Deletion is enabled from two rows up unless the selected block has m_iServer 1. Selecting a row
// from code sends no LBN_SELCHANGE, so code that changes the rows or the selection has to call
// this itself.
void CDlgChooseStockBlock::UpdateDeleteButton()
{
  BOOL enable = m_List.GetCount() > 1;
  const int row = m_List.GetCurSel();
  if (enable && row >= 0) {
    CString name;
    m_List.GetText(row, name);
    if (const T_Block* block = Store()->FindBlockByName(name))
      if (block->m_iServer == 1) enable = FALSE;
  }
  m_BtnDelete.EnableWindow(enable);
}

void CDlgChooseStockBlock::OnNewBlock()
{
  m_KeyRouting.Release();
  CDlgBlockSet dialog(this);
  dialog.SetBlockManager(Store());
  const INT_PTR answer = dialog.DoModal();
  // Taken back before the answer is looked at, so a cancelled dialog restores the routing too.
  m_KeyRouting.Acquire();
  if (answer == IDOK && !dialog.m_StrName.IsEmpty()) {
    T_Block block;
    block.m_StrName = dialog.m_StrName;
    block.m_StrHotKey = dialog.m_StrHotKey;
    block.m_iColor = dialog.GetColor();
    block.m_iHeadType = dialog.GetHead();
    // A row is added only when the store accepts the block, which keeps the list and the store in
    // step.
    if (Store()->AddBlock(block)) m_List.AddString(block.m_StrName);
    UpdateDeleteButton();
  }
  if (m_List.GetCount() > 0) m_List.SetCurSel(m_List.GetCount() - 1);
  UpdateDeleteButton();
}

void CDlgChooseStockBlock::OnDeleteBlock()
{
  const int row = m_List.GetCurSel();
  // The button's conditions are checked again here because this method is public and can be called
  // without the button.
  if (row < 0 || m_List.GetCount() <= 1) return;
  CString name;
  m_List.GetText(row, name);
  const T_Block* block = Store()->FindBlockByName(name);
  const CString caption = GetLanguageText(L"dlgchoosestockblock_179_1", L"删除板块");
  if (block && block->m_iServer == 1) {
    ::MessageBox(m_hWnd, GetLanguageText(L"dlgchoosestockblock_179_0", L"无法删除服务器同步板块！"), caption, MB_OK);
    return;
  }
  if (::MessageBox(m_hWnd, GetLanguageText(L"dlgchoosestockblock_183_0", L"确定删除板块?"),
                   GetLanguageText(L"dlgchoosestockblock_183_1", L"删除板块"), MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  Store()->DeleteBlock(name);
  m_List.DeleteString((UINT)row);
  if (m_List.GetCount() > 0) m_List.SetCurSel(m_List.GetCount() - 1);
  UpdateDeleteButton();
}

void CDlgChooseStockBlock::OnOK()
{
  // With no selected row the dialog still ends with IDOK, so a caller has to test the chosen name
  // for empty as well as the answer.
  const int row = m_List.GetCurSel();
  if (m_List.GetCount() > 0 && row >= 0) {
    m_Result.m_eType = EBTUserBlock;
    m_List.GetText(row, m_Result.m_StrBlockName);
  }
  EndDialog(IDOK);
}

BOOL CDlgChooseStockBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_BLOCKS && code == LBN_SELCHANGE) {
    UpdateDeleteButton();
    return TRUE;
  }
  if (id == IDC_NEW && code == BN_CLICKED) {
    OnNewBlock();
    return TRUE;
  }
  if (id == IDC_DELETE && code == BN_CLICKED) {
    OnDeleteBlock();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}
