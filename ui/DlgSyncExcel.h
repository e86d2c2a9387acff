#pragma once
// CDlgSyncExcel "Excel同步管理": the blocks kept in step with Excel, each with its members, in a tree; the
// right button removes a member or a whole block from the dialog's copy. EditBlocks hands the edited set
// back only when the user confirmed a real change. The dialog touches neither Excel nor any block file.
//
// Runs on the UI thread.

#include "features/userdata/SyncExcelBlock.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/TreeCtrl.h"

class CDlgSyncExcel : public CDialog
{
public:
  enum
  {
    IDD = 469,
    IDC_SYNC_TREE = 1315,
    ID_SYNC_REMOVE = 1,
  };

  explicit CDlgSyncExcel(CWnd* pParent = nullptr);
  ~CDlgSyncExcel() override;

  // Runs the dialog over a copy of current; 1 and the edited set in result only when OK was pressed and the
  // set differs from current, else 0 with result untouched.
  int EditBlocks(const CArray<T_SyncExcelBlock>& current, CArray<T_SyncExcelBlock>& result);
  // Whether two sets differ: block count, names, or members as sets (same pointer, or same market and code).
  static bool IsChanged(const CArray<T_SyncExcelBlock>& edited, const CArray<T_SyncExcelBlock>& current);

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The right button at a screen point: the menu, then the removal of the item there.
  void OnTreeRightClick(CPoint screenPoint);
  // Removes a member item (from its block) or a block item from the edited set and the tree.
  void RemoveItem(HTREEITEM hItem);

  CTreeCtrl& GetTree() { return m_Tree; }
  const CArray<T_SyncExcelBlock>& GetEditedBlocks() const { return m_aBlocks; }
  void SetEditedBlocks(const CArray<T_SyncExcelBlock>& blocks) { m_aBlocks.Copy(blocks); }

private:
  void UpdateCaption();
  void PlaceAtFrameCorner();

  CString m_StrTitle;
  CArray<T_SyncExcelBlock> m_aBlocks;
  CTreeCtrl m_Tree;
  CButton m_Ok;
  CButton m_Cancel;
};
