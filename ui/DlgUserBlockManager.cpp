/*
 * Edits the user's blocks and the merchandise in them, with a tree of blocks on the left and the
 * selected block's merchandise on the right. The tree is tied to the store by the name text of its
 * items, the list by the CMerch pointer in its item data. Adding and editing change the store
 * first, look up what it then holds and only after that touch the controls; deleting a block and
 * moving a row change the control first. Merchandise to add comes back as a message from the
 * keyboard wizard, which the dialog holds from OnInitDialog until ReleaseWizard.
 */
#include "ui/DlgUserBlockManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/HotKey.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/ProgramPictures.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgBlockSet.h"

namespace {

CString UserBlockText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// The merchandise's name in the interface language.
CString UserBlockMerchText(const CMerch* pMerch) { return CUtilTool::GetMerchName(pMerch, 0); }

}  // namespace

// Store and model may be null; Store() and Model() then fall back to the program's own. The font
// is set before MapDialogRect because dialog units are measured by the dialog's font.
CDlgUserBlockManager::CDlgUserBlockManager(CWnd* pParent, CBlockManager* store, const CMerchManager* model)
    : CDialogEx(IDD, pParent), m_pStore(store), m_pModel(model)
{
  SetDialogFont(L"宋体", 9);
  CRect rc(0, 0, 355, 238);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgUserBlockManager::~CDlgUserBlockManager()
{
  // Covers a dialog that ends without OnCancel; after OnCancel this call finds the flag cleared
  // and does nothing.
  ReleaseWizard();
  if (m_hWnd) DestroyWindow();
}

CBlockManager* CDlgUserBlockManager::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

// Null when no model was given and there is no hub, so callers check the result before using it.
const CMerchManager* CDlgUserBlockManager::Model() const
{
  if (m_pModel) return m_pModel;
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  return hub ? &hub->m_MerchManager : nullptr;
}

// Takes a position and a size in dialog units, not two corners: (14, 208, 40, 15) spans 14..54 by
// 208..223 before it is mapped to pixels.
CRect CDlgUserBlockManager::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CDlgUserBlockManager::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(UserBlockText(L"UserBlockManager_1_0", L"用户板块设置"));
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  m_GroupBlocks.Create(UserBlockText(L"UserBlockManager_2_0", L"板块"), WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                       DialogRect(7, 4, 140, 227), this, 0xFFFF);
  m_Tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_SHOWSELALWAYS, DialogRect(14, 16, 126, 186),
                this, IDC_BLOCK_TREE);
  m_BtnAddBlock.Create(UserBlockText(L"UserBlockManager_3_0", L"添加板块"), button, DialogRect(14, 208, 40, 15), this,
                       IDC_ADD_BLOCK);
  m_BtnEditBlock.Create(UserBlockText(L"UserBlockManager_4_0", L"编辑板块"), button, DialogRect(57, 208, 40, 15),
                        this, IDC_EDIT_BLOCK);
  m_BtnDeleteBlock.Create(UserBlockText(L"UserBlockManager_5_0", L"删除板块"), button, DialogRect(100, 208, 40, 15),
                          this, IDC_DELETE_BLOCK);
  m_GroupMerchs.Create(UserBlockText(L"UserBlockManager_6_0", L"商品"), WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                       DialogRect(153, 4, 150, 227), this, 0xFFFF);
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                  LVS_NOCOLUMNHEADER,
                DialogRect(160, 16, 136, 186), this, IDC_MERCH_LIST);
  m_BtnAddMerch.Create(UserBlockText(L"UserBlockManager_7_0", L"添加股票"), button, DialogRect(170, 208, 50, 15), this,
                       IDC_ADD_MERCH);
  m_BtnDeleteMerch.Create(UserBlockText(L"UserBlockManager_8_0", L"删除股票"), button, DialogRect(236, 208, 50, 15),
                          this, IDC_DELETE_MERCH);
  m_BtnUp.Create(UserBlockText(L"UserBlockManager_9_0", L"上移"), button, DialogRect(309, 90, 40, 15), this,
                 IDC_MOVE_UP);
  m_BtnDown.Create(UserBlockText(L"UserBlockManager_10_0", L"下移"), button, DialogRect(309, 112, 40, 15), this,
                   IDC_MOVE_DOWN);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  // The wizard's choices come here while the dialog is open.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) {
    // The owner is set first and then locked; ReleaseWizard undoes both in reverse order, and the
    // flag records that this is due.
    frame->SetKeyboardWizardOwner(this, 6);
    frame->LockKeyboardWizardOwner(TRUE);
    m_bWizardHeld = true;
  }

  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.InsertColumn(0, UserBlockText(L"UserBlockManager_11_0", L"商品"), LVCFMT_LEFT, 40);

  CArray<T_Block> blocks;
  // Without a store the array stays empty and the dialog opens with an empty tree.
  if (CBlockManager* store = Store()) store->GetAllBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) m_Tree.InsertItem(blocks[i].m_StrName, 2, 2, TVI_ROOT, TVI_LAST);
  UpdateDeleteBlock();
  if (HTREEITEM first = m_Tree.GetFirstVisibleItem()) m_Tree.SelectItem(first);
  // Called directly so that the list is filled whether or not SelectItem raised a notification. A
  // second run does no harm, since the list is emptied before it is filled.
  OnBlockSelChanged();
  m_Tree.SetFocus();
  // FALSE tells the dialog manager that the focus was set here; with TRUE it would move it to the
  // first control.
  return FALSE;
}

void CDlgUserBlockManager::ReleaseWizard()
{
  if (!m_bWizardHeld) return;
  // Cleared before the frame is called, so a later call returns at once, and done even when the
  // frame no longer exists.
  m_bWizardHeld = false;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) {
    frame->LockKeyboardWizardOwner(FALSE);
    frame->SetKeyboardWizardOwner(nullptr, 6);
  }
}

void CDlgUserBlockManager::OnCancel()
{
  // Esc and the caption's close button alike.
  ReleaseWizard();
  CDialogEx::OnCancel();
}

// Empty when the tree has no window yet or nothing is selected.
CString CDlgUserBlockManager::SelectedBlockName() const
{
  HTREEITEM item = m_Tree.GetSafeHwnd() ? m_Tree.GetSelectedItem() : nullptr;
  return item ? m_Tree.GetItemText(item) : CString();
}

// The button needs at least two rows in the tree. This counts rows only; OnBlockSelChanged
// switches the button off as well when the selected block has m_iServer set.
void CDlgUserBlockManager::UpdateDeleteBlock()
{
  m_BtnDeleteBlock.EnableWindow(m_Tree.GetCount() > 1);
}

// The store could not write the file: said at once, else the change would show as kept and be gone at the next
// start (a failure reported as success).
void CDlgUserBlockManager::SaveFailed()
{
  ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_20_0", L"板块文件无法保存。"), nullptr,
               MB_OK | MB_ICONWARNING);
}

// Shared by adding and editing, so that the settings dialog works on the same store and model as
// this one. The routing is taken back before the result is returned, whatever the user chose.
int CDlgUserBlockManager::RunBlockSet(CDlgBlockSet& dialog)
{
  // Typing in the settings dialog goes to its own fields.
  m_Routing.Release();
  dialog.SetBlockManager(Store());
  if (const CMerchManager* model = Model()) dialog.SetMerchModel(model);
  const int result = (int)dialog.DoModal();
  m_Routing.Acquire();
  return result;
}

// Rebuilds the list from the store. Besides answering the tree, it serves OnMoveMerch to throw
// away an order the store refused. UpdateDeleteBlock has to come first, as it would switch the
// button on again for a server block.
void CDlgUserBlockManager::OnBlockSelChanged()
{
  UpdateDeleteBlock();
  HTREEITEM item = m_Tree.GetSelectedItem();
  // Without a selection the list is left as it is, which is why OnDeleteBlock empties it itself
  // when the last row is gone.
  if (!item) return;
  m_List.DeleteAllItems();
  CBlockManager* store = Store();
  T_Block* block = store ? store->FindBlockByName(m_Tree.GetItemText(item)) : nullptr;
  if (!block) return;
  if (block->m_iServer) m_BtnDeleteBlock.EnableWindow(FALSE);
  CArray<CMerch*> merchs;
  if (!store->GetBlockMerchs(block->m_StrName, merchs)) return;
  // The value 0xFF000000 is shown as black. It has its high byte set and so is no plain RGB colour
  // to hand to the list.
  m_List.SetTextColor((unsigned)block->m_iColor == 0xFF000000u ? RGB(0, 0, 0) : (COLORREF)block->m_iColor);
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i)
    if (merchs[i]) AppendMerchRow(merchs[i], UserBlockMerchText(merchs[i]));
  m_List.Invalidate();
}

// Appends by inserting at the current count. The item data is the only way from a row back to its
// merchandise, which deleting and moving rely on, so it is set at the index InsertItem returned.
void CDlgUserBlockManager::AppendMerchRow(CMerch* pMerch, const CString& StrText)
{
  const int row = m_List.InsertItem(m_List.GetItemCount(), StrText, 4);
  m_List.SetItemData(row, (DWORD_PTR)pMerch);
}

void CDlgUserBlockManager::OnAddBlock()
{
  CDlgBlockSet dialog(this);
  dialog.SetEditMode(0);
  if (RunBlockSet(dialog) != IDOK) return;
  CBlockManager* store = Store();
  if (!store) return;
  T_Block block;
  block.m_StrName = dialog.m_StrName;
  block.m_StrHotKey = dialog.m_StrHotKey;
  block.m_iColor = dialog.GetColor();
  block.m_iHeadType = dialog.GetHead();
  // A result of 0 does not end the command: a block the store holds but could not write is still
  // shown, and the warning follows.
  const int saved = store->AddBlock(block);
  // The tree follows only a group the store holds (a block shown but not created would report a failure as
  // success).
  if (!store->FindBlockByName(block.m_StrName)) return;
  m_Tree.InsertItem(block.m_StrName, 2, 2, TVI_ROOT, TVI_LAST);
  UpdateDeleteBlock();
  if (!saved) SaveFailed();
}

void CDlgUserBlockManager::OnEditBlock()
{
  HTREEITEM item = m_Tree.GetSelectedItem();
  if (!item) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_12_0", L"请您先选中板块"), nullptr, MB_OK);
    return;
  }
  CBlockManager* store = Store();
  T_Block* block = store ? store->FindBlockByName(m_Tree.GetItemText(item)) : nullptr;
  if (!block) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_13_0", L"板块信息错误"), nullptr, MB_OK);
    return;
  }
  // Copied before the dialog runs, because the store finds the block to rename by its old name.
  // The pointer itself is not used again once the dialog has closed.
  const CString oldName = block->m_StrName;
  CDlgBlockSet dialog(this);
  dialog.m_StrName = block->m_StrName;
  dialog.m_StrHotKey = block->m_StrHotKey;
  dialog.SetColor(block->m_iColor);
  dialog.SetHead(block->m_iHeadType);
  dialog.SetEditMode(1);
  // An emptied name counts as a cancel.
  if (RunBlockSet(dialog) != IDOK || dialog.m_StrName.IsEmpty()) return;
  T_Block values;
  values.m_StrName = dialog.m_StrName;
  values.m_StrHotKey = dialog.m_StrHotKey;
  values.m_iColor = dialog.GetColor();
  values.m_iHeadType = dialog.GetHead();
  const int saved = store->RenameBlock(oldName, values);
  // The tree and the list follow only a change the store made (else a refused change would show as made).
  T_Block* after = store->FindBlockByName(values.m_StrName);
  // The name alone would not reveal a refusal: when a block keeps its name and goes from red to
  // blue, the lookup succeeds either way, and only the colour tells whether the change was made.
  if (!after || after->m_iColor != values.m_iColor) return;
  m_Tree.SetItemText(item, after->m_StrName);
  m_List.SetTextColor((unsigned)after->m_iColor == 0xFF000000u ? RGB(0, 0, 0) : (COLORREF)after->m_iColor);
  m_List.Invalidate();
  if (!saved) SaveFailed();
}

void CDlgUserBlockManager::OnDeleteBlock()
{
  HTREEITEM item = m_Tree.GetSelectedItem();
  CBlockManager* store = Store();
  T_Block* block = item && store ? store->FindBlockByName(m_Tree.GetItemText(item)) : nullptr;
  // Comes before the question, so the user is not asked to confirm a deletion that cannot be done.
  if (block && block->m_iServer) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_14_0", L"无法删除服务器同步板块！"),
                 UserBlockText(L"UserBlockManager_15_0", L"删除板块"), MB_OK);
    return;
  }
  if (!item) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_12_0", L"请您先选中板块"), nullptr, MB_OK);
    return;
  }
  if (::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_16_0", L"确定要删除吗?"),
                   UserBlockText(L"UserBlockManager_15_0", L"删除板块"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Read before the row goes, since the store is asked by name afterwards.
  const CString name = m_Tree.GetItemText(item);
  m_Tree.DeleteItem(item);
  if (HTREEITEM first = m_Tree.GetFirstVisibleItem())
    m_Tree.SelectItem(first);
  else
    m_List.DeleteAllItems();
  OnBlockSelChanged();
  // A result of 0 with the name no longer found means that the store dropped the block but did not
  // write the file; that brings the warning.
  if (store && !store->DeleteBlock(name) && !store->FindBlockByName(name)) SaveFailed();
}

// Only opens the wizard. The choice arrives later as UM_KeyboardResult and is added to the block
// in OnKeyboardWizardResult.
void CDlgUserBlockManager::OnAddMerch()
{
  if (!m_Tree.GetSelectedItem()) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_12_0", L"请您先选中板块"), nullptr, MB_OK);
    return;
  }
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return;
  // The frame closes an open wizard and opens one over the hub's list, owned by this dialog.
  frame->LockKeyboardWizardOwner(FALSE);
  frame->ShowKeyboardWizard(CRect(), nullptr, this, 6);
  // Locked again before the null checks below, so that an early return leaves the lock on.
  frame->LockKeyboardWizardOwner(TRUE);
  IKeyboardWizard* wizard = frame->GetKeyboardWizard();
  CWnd* wnd = wizard ? wizard->GetWizardWnd() : nullptr;
  if (!wnd) return;
  wizard->SetEditBound(FALSE);
  // At the dialog's lower-left corner.
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  CRect rc;
  wnd->GetWindowRect(&rc);
  // The rectangle is in screen coordinates here. With a client bottom of 700 and a wizard 250
  // high, the top becomes 700 - 250 + 3 = 453, so the wizard ends 3 pixels below the client area.
  // The two zeros are ignored because of SWP_NOSIZE.
  wnd->SetWindowPos(&CWnd::wndTopMost, client.left - 3, client.bottom - rc.Height() + 3, 0, 0,
                    SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  // Shown without activation, so this dialog stays the active window.
  wnd->ShowWindow(SW_SHOWNOACTIVATE);
}

LRESULT CDlgUserBlockManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The message carries a pointer to the record in wParam, and the handler takes ownership of it.
  if (message == UM_KeyboardResult) return OnKeyboardWizardResult(reinterpret_cast<CHotKey*>(wParam));
  return CDialogEx::WindowProc(message, wParam, lParam);
}

LRESULT CDlgUserBlockManager::OnKeyboardWizardResult(CHotKey* pHotKey)
{
  // The record is ours on every path.
  std::unique_ptr<CHotKey> record(pHotKey);
  if (!m_Tree.GetSelectedItem()) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_12_0", L"请您先选中板块"), nullptr, MB_OK);
    return 0;
  }
  // Only a choice of merchandise is taken; a null record or one of another kind is dropped without
  // a message.
  if (!record || record->m_eHotKeyType != CHotKey::EHKTMerch) return 0;
  const CMerchManager* model = Model();
  CMerch* merch = nullptr;
  if (!model || !model->FindMerch(record->m_StrParam1, record->m_iParam1, merch) || !merch) return 0;
  CBlockManager* store = Store();
  const CString name = SelectedBlockName();
  // Merchandise already in the block is left alone, so choosing it again adds no second row.
  if (!store || store->IsMerchInBlock(merch, name)) return 0;
  const int saved = store->AddMerchToBlock(merch, name, 1);
  // The row depends on the membership found after the call, not on the result, which only decides
  // about the warning.
  if (!store->IsMerchInBlock(merch, name)) return 0;
  // The row shows the record's summary until the list is next rebuilt, when it gets the text of
  // UserBlockMerchText.
  AppendMerchRow(merch, record->m_StrSummary);
  if (!saved) SaveFailed();
  return 0;
}

void CDlgUserBlockManager::OnDeleteMerch(bool bAsk)
{
  (void)bAsk;  // removal never asks; the double click is the same command
  if (!m_Tree.GetSelectedItem()) {
    ::MessageBox(m_hWnd, UserBlockText(L"UserBlockManager_17_0", L"请选中板块"), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  CBlockManager* store = Store();
  const CString name = SelectedBlockName();
  int remembered = -1;
  std::vector<int> rows;
  for (int row = m_List.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_List.GetNextItem(row, LVNI_SELECTED)) {
    rows.push_back(row);
    remembered = row;
    // The store is changed during the walk, while row numbers and item data still match.
    if (store) store->RemoveMerchFromBlock(reinterpret_cast<CMerch*>(m_List.GetItemData(row)), name, 1);
  }
  // From the highest row down: deleting row 2 first would turn row 5 into row 4 and make the
  // collected numbers wrong.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) m_List.DeleteItem(*it);
  const int count = m_List.GetItemCount();
  if (remembered < 0 || count == 0) return;
  // Selects the row that moved up into the gap, or the new last one: after row 4 of five is
  // deleted, four remain and min(4, 3) gives 3.
  const int select = std::min(remembered, count - 1);
  m_List.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.EnsureVisible(select, FALSE);
}

void CDlgUserBlockManager::OnMoveMerch(bool bUp)
{
  if (!m_Tree.GetSelectedItem()) return;
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  // The first row cannot go up nor the last one down; the range check below ends the command for
  // both.
  const int target = bUp ? row - 1 : row + 1;
  if (target < 0 || target >= m_List.GetItemCount()) return;
  const CString text = m_List.GetItemText(row, 0);
  CMerch* merch = reinterpret_cast<CMerch*>(m_List.GetItemData(row));
  // The row is moved by deleting and inserting it, so text and pointer are read beforehand. The
  // target index holds in both directions: in A B C, taking out B leaves A C; inserting at 2 gives
  // A C B, at 0 it gives B A C.
  m_List.DeleteItem(row);
  const int inserted = m_List.InsertItem(target, text, 4);
  m_List.SetItemData(inserted, (DWORD_PTR)merch);
  if (CBlockManager* store = Store())
    if (!store->MoveMerchInBlock(bUp ? 1 : 0, SelectedBlockName(), merch)) {
      // The store did not move it: the list shows the store's order again (not an order the block lacks).
      OnBlockSelChanged();
      return;
    }
  m_List.SetItemState(inserted, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Reached only if the store did not refuse the move; the selection follows the row, so pressing
  // the button again moves the same merchandise further.
  m_List.EnsureVisible(inserted, FALSE);
}

BOOL CDlgUserBlockManager::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD((DWORD)wParam)) {
    case IDC_ADD_BLOCK: OnAddBlock(); return TRUE;
    case IDC_DELETE_BLOCK: OnDeleteBlock(); return TRUE;
    case IDC_EDIT_BLOCK: OnEditBlock(); return TRUE;
    case IDC_ADD_MERCH: OnAddMerch(); return TRUE;
    case IDC_MOVE_UP: OnMoveMerch(true); return TRUE;
    case IDC_MOVE_DOWN: OnMoveMerch(false); return TRUE;
    case IDC_DELETE_MERCH: OnDeleteMerch(); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

// Reacts to a new tree selection and to a double click in the list, then still passes the
// notification to the base class, whose result is returned.
BOOL CDlgUserBlockManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_BLOCK_TREE && header->code == TVN_SELCHANGED) OnBlockSelChanged();
  if (header && header->idFrom == IDC_MERCH_LIST && header->code == NM_DBLCLK) OnDeleteMerch(false);
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}
