/*
 * Shows named blocks and their members in a tree, lets the user remove them, and returns the
 * edited list only if it differs from the one passed in. EditBlocks works on a copy in m_aBlocks,
 * OnInitDialog mirrors it in the tree, and RemoveItem changes both together. Tree and array are
 * linked by block name and by the member's address in the item data, so block names should be
 * unique and the members must outlive the dialog.
 */
#include "ui/DlgSyncExcel.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WinApp.h"

namespace {

CString SyncExcelText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// Separate objects with the same market id and code count as one member; null equals only null.
bool SyncSameMember(const CMerch* a, const CMerch* b)
{
  if (a == b) return true;
  return a && b && a->m_iMarketId == b->m_iMarketId && a->m_StrCode == b->m_StrCode;
}

bool SyncHasMember(const CArray<CMerch*>& members, const CMerch* merch)
{
  for (INT_PTR i = 0; i < members.GetSize(); ++i)
    if (SyncSameMember(members[i], merch)) return true;
  return false;
}

// Compares in both directions and ignores order and repeats: A, B equals B, A. The second loop is
// needed for members found only in b, as with A against A, B.
bool SyncMembersDiffer(const CArray<CMerch*>& a, const CArray<CMerch*>& b)
{
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (!SyncHasMember(b, a[i])) return true;
  for (INT_PTR i = 0; i < b.GetSize(); ++i)
    if (!SyncHasMember(a, b[i])) return true;
  return false;
}

INT_PTR SyncFindBlock(const CArray<T_SyncExcelBlock>& blocks, const CString& name)
{
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
    if (blocks[i].m_Block.m_StrName == name) return i;
  return -1;
}

}  // namespace

CDlgSyncExcel::CDlgSyncExcel(CWnd* pParent) : CDialog(IDD, pParent)
{
  // The font comes first because MapDialogRect converts dialog units by the dialog's font; 186 x
  // 226 units would otherwise give another pixel size.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 186, 226);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgSyncExcel::~CDlgSyncExcel()
{
  if (m_hWnd) DestroyWindow();
}

// result is written only when 1 is returned. Cancel, and OK without a real change, both return 0
// and leave it alone.
int CDlgSyncExcel::EditBlocks(const CArray<T_SyncExcelBlock>& current, CArray<T_SyncExcelBlock>& result)
{
  m_aBlocks.Copy(current);
  if (DoModal() != IDOK || !IsChanged(m_aBlocks, current)) return 0;
  result.Copy(m_aBlocks);
  return 1;
}

// Blocks are matched by name, so their order does not matter. With equal counts and unique names,
// checking from the edited side is enough.
bool CDlgSyncExcel::IsChanged(const CArray<T_SyncExcelBlock>& edited, const CArray<T_SyncExcelBlock>& current)
{
  if (edited.GetSize() != current.GetSize()) return true;
  for (INT_PTR i = 0; i < edited.GetSize(); ++i) {
    const INT_PTR other = SyncFindBlock(current, edited[i].m_Block.m_StrName);
    if (other < 0 || SyncMembersDiffer(edited[i].m_Block.m_aMerchs, current[other].m_Block.m_aMerchs)) return true;
  }
  return false;
}

BOOL CDlgSyncExcel::OnInitDialog()
{
  CDialog::OnInitDialog();
  SetWindowText(SyncExcelText(L"DlgSyncExcel_1_0", L"Excel同步管理"));
  CRect tree(7, 7, 179, 196);
  MapDialogRect(&tree);
  m_Tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                  TVS_SHOWSELALWAYS,
                tree, this, IDC_SYNC_TREE);
  CRect ok(74, 204, 124, 219), cancel(129, 204, 179, 219);
  MapDialogRect(&ok);
  MapDialogRect(&cancel);
  m_Ok.Create(SyncExcelText(L"DlgSyncExcel_2_0", L"确定"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ok,
              this, IDOK);
  m_Cancel.Create(SyncExcelText(L"DlgSyncExcel_3_0", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP, cancel, this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  // Taken after the translation and before UpdateCaption, which overwrites the window text with
  // the title plus the counts.
  if (m_StrTitle.IsEmpty()) GetWindowText(m_StrTitle);
  if (m_StrTitle.IsEmpty()) m_StrTitle = SyncExcelText(L"DlgSyncExcel_4_0", L"Excel同步商品");
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) {
    const T_Block& block = m_aBlocks[i].m_Block;
    HTREEITEM root = m_Tree.InsertItem(block.m_StrName);
    // Zero marks a block and a member item holds its address; RemoveItem tells them apart by this,
    // so a null member gets no item.
    m_Tree.SetItemData(root, 0);
    for (INT_PTR m = 0; m < block.m_aMerchs.GetSize(); ++m) {
      CMerch* merch = block.m_aMerchs[m];
      if (!merch) continue;
      HTREEITEM item = m_Tree.InsertItem(CUtilTool::GetMerchName(merch, 0), root);
      m_Tree.SetItemData(item, (DWORD_PTR)merch);
    }
  }
  UpdateCaption();
  PlaceAtFrameCorner();
  return TRUE;
}

void CDlgSyncExcel::UpdateCaption()
{
  int members = 0;
  // Two blocks with three and one members give "(2-4)" after the title.
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) members += (int)m_aBlocks[i].m_Block.m_aMerchs.GetSize();
  SetWindowText(CString::Formatted(L"%s(%d-%d)", m_StrTitle.GetString(), (int)m_aBlocks.GetSize(), members));
}

void CDlgSyncExcel::PlaceAtFrameCorner()
{
  CWnd* frame = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  // A minimised frame has no useful position on screen, so the dialog stays where it is.
  if (!frame || !frame->GetSafeHwnd() || frame->IsIconic()) return;
  CRect frameRect, own;
  frame->GetWindowRect(&frameRect);
  if (frameRect.IsRectEmpty()) return;
  GetWindowRect(&own);
  MoveWindow(frameRect.right - own.Width(), frameRect.bottom - own.Height(), own.Width(), own.Height());
}

void CDlgSyncExcel::RemoveItem(HTREEITEM hItem)
{
  if (!hItem) return;
  CMerch* merch = reinterpret_cast<CMerch*>(m_Tree.GetItemData(hItem));
  if (merch) {
    HTREEITEM parent = m_Tree.GetParentItem(hItem);
    const INT_PTR b = parent ? SyncFindBlock(m_aBlocks, m_Tree.GetItemText(parent)) : -1;
    if (b >= 0) {
      CArray<CMerch*>& members = m_aBlocks[b].m_Block.m_aMerchs;
      for (INT_PTR i = 0; i < members.GetSize(); ++i)
        if (members[i] == merch) {
          members.RemoveAt(i);
          break;
        }
      // A block that loses its last member goes as well, from the array and from the tree.
      if (members.GetSize() == 0) {
        m_aBlocks.RemoveAt(b);
        m_Tree.DeleteItem(parent);  // takes the member item with it
        // The handle died with its parent; null keeps the deletion below from using it.
        hItem = nullptr;
      }
    }
    if (hItem) m_Tree.DeleteItem(hItem);
  } else {
    const INT_PTR b = SyncFindBlock(m_aBlocks, m_Tree.GetItemText(hItem));
    if (b >= 0) m_aBlocks.RemoveAt(b);
    m_Tree.DeleteItem(hItem);
  }
  UpdateCaption();
}

void CDlgSyncExcel::OnTreeRightClick(CPoint screenPoint)
{
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, ID_SYNC_REMOVE, SyncExcelText(L"DlgSyncExcel_5_0", L"删除选中商品或板块"));
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command; dismissing the
  // menu gives 0.
  const UINT chosen =
    (UINT)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, screenPoint.x, screenPoint.y, this);
  if (chosen != ID_SYNC_REMOVE) return;
  CPoint client = screenPoint;
  m_Tree.ScreenToClient(&client);
  // The item is the one under the click, not the selected one, since a right click need not move
  // the selection. Empty space gives null, which RemoveItem ignores.
  RemoveItem(m_Tree.HitTest(client));
}

BOOL CDlgSyncExcel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_SYNC_TREE && header->code == NM_RCLICK) {
    // NM_RCLICK carries no coordinates, so the position is read from the cursor, in screen units
    // as the menu expects.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    OnTreeRightClick(cursor);
    if (pResult) *pResult = 1;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}
