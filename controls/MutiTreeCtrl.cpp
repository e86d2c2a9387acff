/*
 * Spreads a check state through a tree. Mouse presses and the space bar lead to ToggleItem, which
 * picks the new image and calls SetCheckState; that sets the item, then SetChildren goes down and
 * SetParents goes up. Both helpers write with SetItemState directly, so a change they make does
 * not start another round. m_uLastHitFlags carries the place of the last press to the click
 * notification that follows.
 */
#include "controls/MutiTreeCtrl.h"

#include "platform/gui/CommCtrl.h"
#include "platform/gui/Keys.h"

CMutiTreeCtrl::~CMutiTreeCtrl()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CMutiTreeCtrl::SetCheckState(HTREEITEM hItem, UINT nState, UINT nStateMask, BOOL bIncludeChildren)
{
  const BOOL ok = SetItemState(hItem, nState, nStateMask);
  // The image number sits in bits 12 to 15, so 0x3000 means image 3.
  const int image = (int)((nState & TVIS_STATEIMAGEMASK) >> 12);
  if (ok && (nStateMask & TVIS_STATEIMAGEMASK) && image > 0) {
    if (bIncludeChildren) SetChildren(hItem, image);
    SetParents(hItem, image);
  }
  return ok;
}

void CMutiTreeCtrl::ToggleItem(HTREEITEM hItem)
{
  if (!hItem) return;
  const int image = GetItemStateImage(hItem) == 3 ? 1 : 3;
  SetCheckState(hItem, StateImageBits(image), TVIS_STATEIMAGEMASK, TRUE);
}

void CMutiTreeCtrl::SetChildren(HTREEITEM hItem, int iImage)
{
  for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child)) {
    if (GetItemStateImage(child) > 0) SetItemState(child, StateImageBits(iImage), TVIS_STATEIMAGEMASK);
    SetChildren(child, iImage);  // boxless children pass the state on to theirs
  }
}

void CMutiTreeCtrl::SetParents(HTREEITEM hItem, int iImage)
{
  for (;;) {
    HTREEITEM parent = GetParentItem(hItem);
    if (!parent) return;
    bool same = true;
    // Siblings on both sides are compared with the new image. If three siblings become 3, 3, 3,
    // the parent gets 3 and the climb goes on from it; with 3, 3, 1 it ends in the mixed case.
    for (HTREEITEM s = GetNextSiblingItem(hItem); s && same; s = GetNextSiblingItem(s)) {
      const int image = GetItemStateImage(s);
      if (image > 0 && image != iImage) same = false;
    }
    for (HTREEITEM s = GetPrevSiblingItem(hItem); s && same; s = GetPrevSiblingItem(s)) {
      const int image = GetItemStateImage(s);
      if (image > 0 && image != iImage) same = false;
    }
    if (!same) {
      // One partly checked item makes everything above it partly checked, whatever the other
      // branches hold, so no more siblings need comparing.
      for (HTREEITEM a = parent; a; a = GetParentItem(a))
        if (GetItemStateImage(a) > 0) SetItemState(a, StateImageBits(2), TVIS_STATEIMAGEMASK);
      return;
    }
    if (GetItemStateImage(parent) > 0) SetItemState(parent, StateImageBits(iImage), TVIS_STATEIMAGEMASK);
    hItem = parent;
  }
}

void CMutiTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
  UINT flags = 0;
  HTREEITEM hItem = HitTest(point, &flags);
  // Stored before the base call, because OnChildNotify reads it when the click is reported.
  m_uLastHitFlags = flags;
  if (hItem && (flags & TVHT_ONITEMSTATEICON)) {
    SelectItem(hItem);
    ToggleItem(hItem);
  }
  CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CMutiTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (nChar == VK_SPACE) {
    HTREEITEM hItem = GetSelectedItem();
    // ToggleItem turns image 0 into 3, which would give a box to an item without one, hence this
    // test.
    if (hItem && GetItemStateImage(hItem) > 0) ToggleItem(hItem);
    return;
  }
  CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CMutiTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CLICK) {
      // A click on a box was handled at the press.
      if (pResult) *pResult = (m_uLastHitFlags & TVHT_ONITEMSTATEICON) ? 1 : 0;
      return TRUE;
    }
    if (header->code == TVN_KEYDOWN) {
      if (pResult) *pResult = 0;
      return TRUE;
    }
  }
  return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
