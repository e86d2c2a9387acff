/*
 * Builds the group dialog's controls and runs it on a working copy of the store's groups.
 * OnInitDialog loads m_aGroups and a parallel snapshot of the members, m_aStoredMembers. Add,
 * remove, move and the keyboard wizard's answer change m_aGroups[i].m_aMerchs first and then
 * redraw the group list from it, so the list is a view and not the data. OnOK compares the copy
 * with the snapshot and writes back the groups that differ. Group combo, m_aGroups and
 * m_aStoredMembers share one index, as do source combo and m_aSources, so each pair or triple has
 * to grow and shrink together.
 */
#include "ui/DlgGroupManager.h"

#include <algorithm>

#include "common/HotKey.h"
#include "common/Language.h"
#include "common/PinyinInitials.h"
#include "common/UtilTool.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/IoViewReport.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgAddGroupName.h"

namespace {

CString GroupManagerText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// Copies the pointers in order, which lets OnOK compare two member lists with ==. Order counts: A
// B against B A is a difference, so a mere move gets stored. An empty array gives an empty range.
std::vector<CMerch*> MembersOf(const CArray<CMerch*>& merchs)
{
  return std::vector<CMerch*>(merchs.GetData(), merchs.GetData() + merchs.GetSize());
}

// Without a main frame the message boxes get an empty caption.
CString GroupManagerAppName()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? frame->GetAppName() : CString();
}

}  // namespace

CDlgGroupManager::CDlgGroupManager(CWnd* pParent, CBlockManager* store, const CMerchManager* model, CBlockConfig* config)
    : CDialogEx(IDD, pParent), m_pStore(store), m_pModel(model), m_pConfig(config)
{
  // The font comes before the mapping because dialog units are measured in the dialog's font; 361
  // x 256 units become the pixel size passed to SetInitialSize.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 361, 256);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgGroupManager::~CDlgGroupManager()
{
  // The frame may still hold this dialog as the wizard's owner, so that pointer is given back
  // before the object goes. After OnOK or OnCancel this does nothing, since the held flag is
  // already clear.
  ReleaseWizard();
  if (m_hWnd) DestroyWindow();
}

// Looked up afresh at each call and possibly null, so callers test the result.
CBlockManager* CDlgGroupManager::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

// Falls back to the model inside the document's hub; null when there is no hub, which leaves the
// source combo without markets and makes a wizard choice have no effect.
const CMerchManager* CDlgGroupManager::Model() const
{
  if (m_pModel) return m_pModel;
  CViewData* hub = CIoViewBase::GetDocumentViewData();
  return hub ? &hub->m_MerchManager : nullptr;
}

CBlockConfig* CDlgGroupManager::Config() const { return m_pConfig ? m_pConfig : CBlockConfig::Peek(); }

// Takes position and size, not two corners, in dialog units and returns pixels. For example (7,
// 25, 140, 198) maps the rectangle from (7, 25) to (147, 223).
CRect CDlgGroupManager::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

// The pointer leads into m_aGroups, so adding or deleting a group can invalidate it; fetch it
// again after either.
const CArray<CMerch*>* CDlgGroupManager::GetLocalMembers(int iGroup) const
{
  if (iGroup < 0 || iGroup >= m_aGroups.GetSize()) return nullptr;
  return &m_aGroups[iGroup].m_aMerchs;
}

BOOL CDlgGroupManager::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GroupManagerText(L"dlggroupmanager_1_0", L"组合管理"));
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  m_SourceLabel.Create(GroupManagerText(L"dlggroupmanager_2_0", L"市场:"), WS_CHILD | WS_VISIBLE, DialogRect(7, 9, 24, 10), this);
  m_SourceCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, DialogRect(32, 7, 115, 160),
                       this, IDC_SOURCE_COMBO);
  m_SourceList.Create(list, DialogRect(7, 25, 140, 198), this, IDC_SOURCE_LIST);
  m_BtnNew.Create(GroupManagerText(L"dlggroupmanager_3_0", L"新增组合"), button, DialogRect(155, 25, 50, 15), this, IDC_NEW_GROUP);
  m_BtnDelete.Create(GroupManagerText(L"dlggroupmanager_4_0", L"删除组合"), button, DialogRect(155, 45, 50, 15), this,
                     IDC_DELETE_GROUP);
  m_BtnAdd.Create(GroupManagerText(L"dlggroupmanager_5_0", L"加入→"), button, DialogRect(155, 85, 50, 15), this, IDC_ADD_MERCHS);
  m_BtnRemove.Create(GroupManagerText(L"dlggroupmanager_6_0", L"移除←"), button, DialogRect(155, 105, 50, 15), this,
                     IDC_REMOVE_MERCHS);
  m_BtnUp.Create(GroupManagerText(L"dlggroupmanager_7_0", L"上移↑"), button, DialogRect(155, 145, 50, 15), this, IDC_MOVE_UP);
  m_BtnDown.Create(GroupManagerText(L"dlggroupmanager_8_0", L"下移↓"), button, DialogRect(155, 165, 50, 15), this,
                   IDC_MOVE_DOWN);
  m_GroupLabel.Create(GroupManagerText(L"dlggroupmanager_9_0", L"组合:"), WS_CHILD | WS_VISIBLE, DialogRect(213, 9, 24, 10), this);
  m_GroupCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, DialogRect(238, 7, 116, 160),
                      this, IDC_GROUP_COMBO);
  m_GroupList.Create(list, DialogRect(213, 25, 141, 198), this, IDC_GROUP_LIST);
  m_CodeLabel.Create(GroupManagerText(L"dlggroupmanager_10_0", L"请输入代码"), WS_CHILD | WS_VISIBLE,
                     DialogRect(7, 235, 44, 10), this);
  m_CodeEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL,
                    DialogRect(52, 233, 95, 14), this, IDC_CODE_EDIT);
  m_Ok.Create(GroupManagerText(L"dlggroupmanager_11_0", L"确定"), button | BS_DEFPUSHBUTTON, DialogRect(250, 233, 50, 15),
              this, IDOK);
  m_Cancel.Create(GroupManagerText(L"dlggroupmanager_12_0", L"取消"), button, DialogRect(304, 233, 50, 15), this, IDCANCEL);
  // Runs once the controls exist, because it works on the window and what is in it.
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  if (CBlockManager* store = Store()) store->GetAllBlocks(m_aGroups);
  // The snapshot is taken before any edit is possible, one entry per group and in the same order;
  // OnOK relies on both.
  for (INT_PTR i = 0; i < m_aGroups.GetSize(); ++i) m_aStoredMembers.push_back(MembersOf(m_aGroups[i].m_aMerchs));

  for (CListCtrl* l : {&m_SourceList, &m_GroupList}) {
    l->SetExtendedStyle(l->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    l->InsertColumn(0, GroupManagerText(L"dlggroupmanager_13_0", L"代码"), LVCFMT_LEFT, 100);
    l->InsertColumn(1, GroupManagerText(L"dlggroupmanager_14_0", L"名称"), LVCFMT_LEFT, l == &m_SourceList ? 160 : 165);
  }
  // The columns are in place before the first rows are filled in, since column 1 receives the
  // names.
  FillSourceCombo();
  FillGroupCombo();
  m_SourceCombo.SetCurSel(0);
  m_GroupCombo.SetCurSel(0);
  // SetCurSel sends no CBN_SELCHANGE, so both handlers are called by hand to fill the lists and
  // set the delete button.
  OnSourceSelChange();
  OnGroupSelChange();
  return TRUE;
}

// Each AddString is paired with one push_back, and the combo is created without CBS_SORT, so combo
// entry i is m_aSources[i]. A new kind of source must keep that pairing. Markets come first, then
// the configured blocks.
void CDlgGroupManager::FillSourceCombo()
{
  m_SourceCombo.ResetContent();
  m_aSources.clear();
  if (const CMerchManager* model = Model())
    for (const auto& breed : model->m_aBreeds)
      for (const auto& market : breed->m_aMarkets) {
        // The short name is preferred; a market without one shows its full name.
        m_SourceCombo.AddString(market->m_StrShortName.IsEmpty() ? market->m_StrName : market->m_StrShortName);
        m_aSources.push_back({1, market.get(), -2});
      }
  if (CBlockConfig* config = Config()) {
    CArray<long> ids;
    config->GetCollectionIds(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
      CBlockCollection* collection = config->FindCollection((int)ids[i]);
      // User collections, and user blocks inside other collections, are left out: the user's own
      // groups are what this dialog edits, on its right side.
      if (!collection || collection->IsUserCollection()) continue;
      CArray<CBlockLikeMarket*> blocks;
      collection->GetBlocks(blocks);
      for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
        if (!blocks[b] || blocks[b]->IsUserBlock()) continue;
        CString text;
        text.Format(L"%s-%s", collection->m_StrName.GetString(), blocks[b]->m_blockInfo.m_StrBlockName.GetString());
        m_SourceCombo.AddString(text);
        // The id is kept rather than the block's pointer, and OnSourceSelChange looks the block up
        // again when it is chosen.
        m_aSources.push_back({0, nullptr, blocks[b]->m_blockInfo.m_iBlockId});
      }
    }
  }
}

// ResetContent also drops the selection, so the callers set it again afterwards. The entries show
// display names, while the store is addressed by m_StrName; take a group's name from m_aGroups,
// not from the combo.
void CDlgGroupManager::FillGroupCombo()
{
  m_GroupCombo.ResetContent();
  for (INT_PTR i = 0; i < m_aGroups.GetSize(); ++i) m_GroupCombo.AddString(CBlockManager::GetDisplayName(m_aGroups[i].m_StrName));
}

void CDlgGroupManager::FillMerchList(CListCtrl& list, const CArray<CMerch*>& merchs)
{
  list.DeleteAllItems();
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    CMerch* merch = merchs[i];
    if (!merch) continue;
    const int row = list.InsertItem(list.GetItemCount(), merch->m_StrCode);
    list.SetItemText(row, 1, CUtilTool::GetMerchName(merch, 0));
    // The row carries the merchandise pointer itself; adding and removing read it back from here
    // instead of searching by code, which need not be unique across markets.
    list.SetItemData(row, (DWORD_PTR)merch);
  }
}

// Gives -1 when the combo has no window, nothing is selected or the index lies outside the copy.
// Other methods use the result as an index into m_aGroups after testing it.
int CDlgGroupManager::SelectedGroup() const
{
  const int i = m_GroupCombo.GetSafeHwnd() ? m_GroupCombo.GetCurSel() : -1;
  return i >= 0 && i < m_aGroups.GetSize() ? i : -1;
}

void CDlgGroupManager::UpdateDeleteButton()
{
  const int i = SelectedGroup();
  // The first group cannot go from here; the one kept on the server can (the next download makes it again).
  m_BtnDelete.EnableWindow(i > 0);
}

// Refilling drops the rows' selection and focus; MoveRow therefore selects its row again
// afterwards.
void CDlgGroupManager::RefreshGroupList()
{
  const int i = SelectedGroup();
  if (i < 0) {
    m_GroupList.DeleteAllItems();
    return;
  }
  FillMerchList(m_GroupList, m_aGroups[i].m_aMerchs);
}

// With no selection, or a block id that is no longer found, the array stays empty and the list is
// simply cleared. The pointers remain the market's or block's; nothing is owned here.
void CDlgGroupManager::OnSourceSelChange()
{
  const int i = m_SourceCombo.GetCurSel();
  CArray<CMerch*> merchs;
  if (i >= 0 && i < (int)m_aSources.size()) {
    const T_Source& source = m_aSources[(size_t)i];
    if (source.m_iKind == 1 && source.m_pMarket) {
      for (const auto& merch : source.m_pMarket->m_aMerchs) merchs.Add(merch.get());
    } else if (CBlockConfig* config = Config()) {
      if (CBlockLikeMarket* block = config->FindBlock(source.m_iBlockId)) merchs.Copy(block->m_blockInfo.m_aSubMerchs);
    }
  }
  FillMerchList(m_SourceList, merchs);
}

void CDlgGroupManager::OnGroupSelChange()
{
  if (SelectedGroup() < 0) return;
  UpdateDeleteButton();
  RefreshGroupList();
}

// The group enters the store straight away, so cancelling this dialog later does not take it back.
// Its members, in contrast, wait for OnOK.
void CDlgGroupManager::OnNewGroup()
{
  CDlgAddGroupName dialog(this);
  dialog.SetBlockManager(Store());
  if (dialog.DoModal() != IDOK) return;
  CBlockManager* store = Store();
  if (!store) return;
  T_Block block;
  block.m_StrName = dialog.GetName();
  block.m_StrHotKey = GetPinyinInitials(block.m_StrName);
  block.m_iHeadType = 14;
  store->AddBlock(block);
  // Only a group the store now holds joins the copy: one it refused would take members at OK that are never
  // stored, while the combo showed them kept (a failure reported as success).
  const T_Block* stored = store->FindBlockByName(block.m_StrName);
  if (!stored) return;
  // The store's own record is copied, not the local block, so that the copy and its snapshot start
  // from what the store holds. Both arrays grow here together to keep their indices equal.
  m_aGroups.Add(*stored);
  m_aStoredMembers.push_back(MembersOf(stored->m_aMerchs));
  FillGroupCombo();
  m_GroupCombo.SetCurSel((int)m_aGroups.GetSize() - 1);
  OnGroupSelChange();
}

void CDlgGroupManager::OnDeleteGroup()
{
  int i = SelectedGroup();
  // Same rule as the button's enabling, tested again because this method is public and can be
  // called without the button.
  if (i <= 0) return;
  if (::MessageBox(m_hWnd, GroupManagerText(L"dlggroupmanager_15_0", L"确认删除?"), GroupManagerAppName(),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  CBlockManager* store = Store();
  // Copied out because the name is still needed after the store's deletion, and a reference into
  // m_aGroups would not outlive RemoveAt.
  const CString name = m_aGroups[i].m_StrName;
  if (store) store->DeleteBlock(name);
  // A group the store kept stays listed (else the combo would report a failed deletion as done).
  if (store && store->FindBlockByName(name)) return;
  m_aGroups.RemoveAt(i);
  m_aStoredMembers.erase(m_aStoredMembers.begin() + i);
  // The selection stays at the same index, now the following group, or moves to the new last one.
  // Of four groups, deleting index 1 selects the old index 2; deleting index 3 leaves three, so 3
  // becomes 2. Index 0 cannot be deleted, so a group remains to select.
  if (i >= m_aGroups.GetSize()) i = (int)m_aGroups.GetSize() - 1;
  FillGroupCombo();
  m_GroupCombo.SetCurSel(i);
  OnGroupSelChange();
}

void CDlgGroupManager::TooMany()
{
  ::MessageBox(m_hWnd, GroupManagerText(L"dlggroupmanager_16_0", L"超过最大商品限制, 操作不成功!"), GroupManagerAppName(),
               MB_OK | MB_ICONWARNING);
}

// Adds the selected source rows to the current group, all or none: if the result passes the limit,
// the former members are put back and the user is told.
void CDlgGroupManager::OnAddMerchs()
{
  const int i = SelectedGroup();
  if (i < 0 || m_SourceList.GetSelectedCount() == 0) return;
  CArray<CMerch*>& members = m_aGroups[i].m_aMerchs;
  // Ends as the row after the last selected one, or -1 when none is selected, which means append.
  int insertAt = -1;
  for (int row = m_GroupList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_GroupList.GetNextItem(row, LVNI_SELECTED))
    insertAt = row + 1;
  CArray<CMerch*> kept;
  kept.Copy(members);
  std::vector<CMerch*> added;
  for (int row = m_SourceList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_SourceList.GetNextItem(row, LVNI_SELECTED)) {
    CMerch* merch = reinterpret_cast<CMerch*>(m_SourceList.GetItemData(row));
    // Skips a merchandise chosen twice in the source; the loop below skips those the group already
    // has.
    if (!merch || std::find(added.begin(), added.end(), merch) != added.end()) continue;
    bool held = false;
    for (INT_PTR k = 0; k < members.GetSize() && !held; ++k) held = members[k] == merch;
    if (!held) added.push_back(merch);
  }
  if (insertAt >= 0 && insertAt < members.GetSize()) {
    // Adding k keeps the source order. With rows 1 and 3 selected among six, insertAt is 4: the
    // first new one goes to index 4, the second to 5, and the former index 4 ends at 6.
    for (size_t k = 0; k < added.size(); ++k) members.InsertAt(insertAt + (INT_PTR)k, added[k]);
  } else {
    for (CMerch* merch : added) members.Add(merch);
  }
  // Exactly KReportMaxUserMerchs members are still accepted. The list was not redrawn yet, so
  // restoring the array is enough.
  if (members.GetSize() > KReportMaxUserMerchs) {
    members.Copy(kept);
    TooMany();
    return;
  }
  RefreshGroupList();
}

void CDlgGroupManager::OnRemoveMerchs()
{
  const int i = SelectedGroup();
  if (i < 0) return;
  CArray<CMerch*>& members = m_aGroups[i].m_aMerchs;
  // The choice is collected as pointers first, because indices would shift with each RemoveAt.
  std::vector<CMerch*> chosen;
  for (int row = m_GroupList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_GroupList.GetNextItem(row, LVNI_SELECTED))
    chosen.push_back(reinterpret_cast<CMerch*>(m_GroupList.GetItemData(row)));
  // One occurrence goes per selected row, so a merchandise listed twice with both rows selected
  // loses both entries.
  for (CMerch* merch : chosen)
    for (INT_PTR k = members.GetSize() - 1; k >= 0; --k)
      if (members[k] == merch) {
        members.RemoveAt(k);  // the last occurrence
        break;
      }
  RefreshGroupList();
}

// The old selection is cleared first since the list allows several selected rows, and a leftover
// one would be the row the next MoveRow picks if it stood higher.
void CDlgGroupManager::SelectGroupRow(int iRow, bool bPartlyVisible)
{
  for (int row = m_GroupList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_GroupList.GetNextItem(row, LVNI_SELECTED))
    m_GroupList.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_GroupList.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_GroupList.SetFocus();
  m_GroupList.EnsureVisible(iRow, bPartlyVisible ? TRUE : FALSE);
}

// Moves the first selected row by one place; further selected rows stay where they are. The first
// row cannot go up nor the last one down.
void CDlgGroupManager::MoveRow(bool bUp)
{
  const int g = SelectedGroup();
  const int row = m_GroupList.GetNextItem(-1, LVNI_SELECTED);
  if (g < 0 || row < 0) return;
  CArray<CMerch*>& members = m_aGroups[g].m_aMerchs;
  if (row >= members.GetSize()) return;
  CMerch* merch = members[row];
  if (bUp) {
    if (row <= 0) return;
    members.RemoveAt(row);
    // From A B C, moving row 2 up removes C and inserts it at 1, giving A C B.
    members.InsertAt(row - 1, merch);
  } else {
    if (row >= members.GetSize() - 1) return;
    members.RemoveAt(row);
    // The target index is meant for the array after the removal. From A B C, moving row 0 down
    // leaves B C, and inserting at 1 gives B A C.
    members.InsertAt(row + 1, merch);
  }
  RefreshGroupList();
  // Pressing the button repeatedly keeps moving the same merchandise, because its new row is
  // selected here. Upwards the row must be wholly visible, downwards a partly visible one will do.
  SelectGroupRow(bUp ? row - 1 : row + 1, !bUp);
}

void CDlgGroupManager::OnMoveUp() { MoveRow(true); }
void CDlgGroupManager::OnMoveDown() { MoveRow(false); }

// The wizard object can exist without a window, so the window handle decides. A true result also
// means that frame and wizard are not null, which PreTranslateMessage relies on.
bool CDlgGroupManager::IsWizardOpen() const
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  CWnd* wnd = wizard ? wizard->GetWizardWnd() : nullptr;
  return wnd && wnd->GetSafeHwnd();
}

void CDlgGroupManager::ReleaseWizard()
{
  if (!m_bWizardHeld) return;
  // Cleared before the frame is called, so a second call does nothing. The owner is reset just
  // when it is still this dialog; another window may have taken the wizard over meanwhile.
  m_bWizardHeld = false;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
}

void CDlgGroupManager::OnCodeEditChange()
{
  // Every change of the text goes to the wizard, the dialog's own clearing after a choice too.
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return;
  CString text;
  m_CodeEdit.GetWindowText(text);
  if (!IsWizardOpen()) {
    // Above the edit: from 200 pixels above its bottom up to its top.
    CRect edit;
    m_CodeEdit.GetWindowRect(&edit);
    // Screen coordinates, as GetWindowRect gives them. For an edit from top 300 to bottom 320 the
    // place runs from 120 to 300, so it ends where the edit begins.
    const CRect place(edit.left, edit.bottom - 200, edit.right, edit.top);
    frame->ShowKeyboardWizard(place, nullptr, this, 0);
    // Marks that ownership has to be given back later through ReleaseWizard.
    m_bWizardHeld = true;
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetClosing(FALSE);
      wizard->SetEditBound(TRUE);
    }
  }
  // The wizard is fetched again, as it may have come into being only with ShowKeyboardWizard
  // above.
  if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->SetInputText(text);
  // Keeps the caret in the edit so that typing goes on there while the wizard shows its matches.
  m_CodeEdit.SetFocus();
}

void CDlgGroupManager::OnCodeEditKillFocus()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  CWnd* wnd = wizard ? wizard->GetWizardWnd() : nullptr;
  // Posted, not sent, so that the wizard closes after the focus change in progress has finished.
  if (wnd && wnd->GetSafeHwnd()) wnd->PostMessage(WM_CLOSE, 0, 0);
}

LRESULT CDlgGroupManager::OnKeyboardWizardResult(CHotKey* pHotKey)
{
  std::unique_ptr<CHotKey> record(pHotKey);  // ours on every path
  ReleaseWizard();
  // Choices other than a merchandise are dropped, though the wizard has been released by then.
  if (!record || record->m_eHotKeyType != CHotKey::EHKTMerch) return 0;
  const CMerchManager* model = Model();
  CMerch* merch = nullptr;
  // Code and market together identify the merchandise; both are copied out because the record is
  // freed before the search.
  const CString code = record->m_StrParam1;
  const int market = record->m_iParam1;
  record.reset();
  if (!model || !model->FindMerch(code, market, merch) || !merch) return 0;
  const int i = SelectedGroup();
  if (i < 0) return 0;
  CArray<CMerch*>& members = m_aGroups[i].m_aMerchs;
  CArray<CMerch*> kept;
  kept.Copy(members);
  bool held = false;
  for (INT_PTR k = 0; k < members.GetSize() && !held; ++k) held = members[k] == merch;
  // One already in the group is not added twice, yet the path goes on and the code edit is still
  // reset.
  if (!held) members.Add(merch);
  if (members.GetSize() > KReportMaxUserMerchs) {
    TooMany();
    members.Copy(kept);
    return 0;
  }
  RefreshGroupList();
  // Setting the text raises EN_CHANGE, so OnCodeEditChange runs again inside this call; the member
  // is already in place by then. The early returns above leave the typed code standing.
  m_CodeEdit.SetWindowText(L"");
  return 0;
}

void CDlgGroupManager::OnOK()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && IsWizardOpen()) {
    // Enter belongs to the open wizard: it picks its line and the dialog stays.
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->OnEnterKey();
    return;
  }
  // Read while the combo still exists, since callers ask for the name after the dialog has closed.
  const int i = m_GroupCombo.GetCurSel();
  if (i >= 0) m_GroupCombo.GetLBText(i, m_StrSelectedGroup);
  // Only groups whose members changed are replaced: replacing a group drops the members of markets the model
  // does not hold from the file, so rewriting the unchanged ones too would lose them (lost data). One save and
  // one notice for them all; a save that fails says so (else the edits would be reported as kept).
  CBlockManager* store = Store();
  int changed = 0;
  for (INT_PTR g = 0; store && g < m_aGroups.GetSize(); ++g) {
    // Compares content, not whether an edit took place: a merchandise added and then removed again
    // leaves the group equal to its snapshot, and it is not replaced.
    if (MembersOf(m_aGroups[g].m_aMerchs) == m_aStoredMembers[(size_t)g]) continue;
    if (store->ReplaceBlockMerchs(m_aGroups[g].m_aMerchs, m_aGroups[g].m_StrName, 0, 0)) ++changed;
  }
  // A count above 0 implies a store, since the loop does not run without one; the calls below
  // depend on that.
  if (changed > 0) {
    if (!store->SaveFile())
      ::MessageBox(m_hWnd, GroupManagerText(L"dlggroupmanager_17_0", L"组合文件无法保存。"), GroupManagerAppName(),
                   MB_OK | MB_ICONWARNING);
    // Sent after a failed save too, because the replaced groups already stand in the store.
    store->NotifyObservers(1);
  }
  ReleaseWizard();
  CDialogEx::OnOK();
}

// The member edits vanish with the copy. Groups created or deleted meanwhile stay so, as those
// went to the store directly.
void CDlgGroupManager::OnCancel()
{
  ReleaseWizard();
  CDialogEx::OnCancel();
}

// Catches the wizard's keys before the dialog's own handling. Otherwise Return would reach the
// default button and Escape would cancel the whole dialog. Keys not listed go on to the edit as
// usual.
BOOL CDlgGroupManager::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && IsWizardOpen()) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
    switch (pMsg->wParam) {
      case VK_UP: wizard->MoveSelection(TRUE); return TRUE;
      case VK_DOWN: wizard->MoveSelection(FALSE); return TRUE;
      case VK_RETURN: wizard->OnEnterKey(); return TRUE;
      case VK_ESCAPE: wizard->GetWizardWnd()->PostMessage(WM_CLOSE, 0, 0); return TRUE;
      default: break;
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// The low word is the control, the high word its notification. Combo and edit notifications other
// than those tested are swallowed; IDOK and IDCANCEL reach the base class through the default
// case.
BOOL CDlgGroupManager::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  const UINT code = HIWORD((DWORD)wParam);
  switch (id) {
    case IDC_NEW_GROUP: OnNewGroup(); return TRUE;
    case IDC_DELETE_GROUP: OnDeleteGroup(); return TRUE;
    case IDC_ADD_MERCHS: OnAddMerchs(); return TRUE;
    case IDC_REMOVE_MERCHS: OnRemoveMerchs(); return TRUE;
    case IDC_MOVE_UP: OnMoveUp(); return TRUE;
    case IDC_MOVE_DOWN: OnMoveDown(); return TRUE;
    case IDC_GROUP_COMBO:
      if (code == CBN_SELCHANGE) OnGroupSelChange();
      return TRUE;
    case IDC_SOURCE_COMBO:
      if (code == CBN_SELCHANGE) OnSourceSelChange();
      return TRUE;
    case IDC_CODE_EDIT:
      if (code == EN_CHANGE) OnCodeEditChange();
      if (code == EN_KILLFOCUS) OnCodeEditKillFocus();
      return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

LRESULT CDlgGroupManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // wParam carries a heap CHotKey whose ownership passes to the handler, so the message must not
  // be handed on to the base class as well.
  if (message == UM_KeyboardResult) return OnKeyboardWizardResult(reinterpret_cast<CHotKey*>(wParam));
  return CDialogEx::WindowProc(message, wParam, lParam);
}
