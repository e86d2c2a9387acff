#pragma once
// CMutiTreeCtrl: a tree whose items carry a three-state check box. An item's state image is 0 (no box),
// 1 (unchecked), 2 (partly checked) or 3 (checked), kept in the TVIS_STATEIMAGEMASK bits of its state.
// Checking or clearing an item does the same to every item below it that has a box; each parent then
// shows whether all, none or only some of its boxed children are checked (items without a box are
// skipped when siblings are compared, and a mixed set marks the parent and every boxed ancestor above it
// partly checked). A click on an item's box or the space bar on the selected item toggles it: checked
// becomes unchecked, anything else checked.
//
// The tree is a control over QTreeWidget; the boxes are drawn by the style, never toggled by Qt itself.
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;

class CMutiTreeCtrl : public CControlWnd
{
public:
  static constexpr UINT STATE_IMAGE_MASK = 0xF000;  // TVIS_STATEIMAGEMASK
  static constexpr UINT HT_ON_STATE_ICON = 0x0040;  // TVHT_ONITEMSTATEICON
  static constexpr UINT HT_ON_ITEM_LABEL = 0x0004;  // TVHT_ONITEMLABEL
  static constexpr UINT HT_NOWHERE = 0x0001;        // TVHT_NOWHERE
  static UINT StateImageBits(int iImage) { return (UINT)iImage << 12; }

  CMutiTreeCtrl() = default;
  ~CMutiTreeCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Items (a null parent: the root).
  HTREEITEM InsertItem(LPCTSTR lpszText, int iStateImage, HTREEITEM hParent = nullptr);
  BOOL DeleteItem(HTREEITEM hItem);
  void DeleteAllItems();
  HTREEITEM GetRootItem() const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  CString GetItemText(HTREEITEM hItem) const;
  HTREEITEM GetSelectedItem() const;
  BOOL SelectItem(HTREEITEM hItem);
  void Expand(HTREEITEM hItem, BOOL bExpand = TRUE);
  CRect GetItemRect(HTREEITEM hItem) const;
  // The item at a client point (the client area is the list inside the frame) and where on it the point lies (HT_* flags).
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;

  // The state bits of the item within the mask; only the state image is kept here.
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  int GetItemStateImage(HTREEITEM hItem) const { return (int)(GetItemState(hItem, STATE_IMAGE_MASK) >> 12); }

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
