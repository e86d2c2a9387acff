#pragma once
// CMutiTreeCtrl: a tree whose items carry a three-state check box. An item's state image is 0 (no box),
// 1 (unchecked), 2 (partly checked) or 3 (checked), kept in the TVIS_STATEIMAGEMASK bits of its state; the
// owner gives the tree a state image list (TVSIL_STATE) whose images 1, 2 and 3 show those boxes.
// Checking or clearing an item does the same to every item below it that has a box; each parent then
// shows whether all, none or only some of its boxed children are checked (items without a box are
// skipped when siblings are compared, and a mixed set marks the parent and every boxed ancestor above it
// partly checked). A click on an item's box or the space bar on the selected item toggles it: checked
// becomes unchecked, anything else checked.
//
// Runs on the UI thread.

#include "platform/gui/CommCtrl.h"
#include "platform/gui/TreeCtrl.h"

class CMutiTreeCtrl : public CTreeCtrl
{
public:
  static UINT StateImageBits(int iImage) { return INDEXTOSTATEIMAGEMASK(iImage); }

  CMutiTreeCtrl() = default;
  ~CMutiTreeCtrl() override;

  int GetItemStateImage(HTREEITEM hItem) const { return (int)(GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12); }

  // Sets the state; when it carries a state image (above 0), the children follow when asked and the
  // parents are brought up to date.
  BOOL SetCheckState(HTREEITEM hItem, UINT nState, UINT nStateMask, BOOL bIncludeChildren);
  // Checked becomes unchecked, anything else checked; children included.
  void ToggleItem(HTREEITEM hItem);

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
  void SetChildren(HTREEITEM hItem, int iImage);
  void SetParents(HTREEITEM hItem, int iImage);

  UINT m_uLastHitFlags = 0;
};
