#pragma once
// CTreeCtrl: a tree view over a QTreeWidget (ControlWnd.h) that the control draws and drives itself, so
// that items, their parts and their notifications behave as the Parts expect of a tree control.
//
// Items are HTREEITEM handles (valid until the item is deleted; a deleted or foreign handle fails the
// calls). Each item has a text, an lParam, an image and a selected image from the normal image list
// (TVSIL_NORMAL), and state bits: TVIS_SELECTED, TVIS_DROPHILITED, TVIS_BOLD, TVIS_EXPANDED and a state
// image index in TVIS_STATEIMAGEMASK (INDEXTOSTATEIMAGEMASK(i)), drawn from the state image list
// (TVSIL_STATE; with TVS_CHECKBOXES the control's own unchecked and checked boxes, images 1 and 2).
//
// A row shows, left to right: the indent with lines (TVS_HASLINES) and buttons (TVS_HASBUTTONS; at the
// top level only with TVS_LINESATROOT), the state image (items whose index is above 0), the image (when
// there is a normal image list), then the label, the text padded by 2 pixels each side. HitTest names
// these parts (TVHT_ONITEMSTATEICON, TVHT_ONITEMICON, TVHT_ONITEMLABEL, TVHT_ONITEMINDENT,
// TVHT_ONITEMBUTTON, TVHT_ONITEMRIGHT). GetItemRect gives the label, or with bTextOnly FALSE the whole row.
//
// The mouse and keys act in the default processing of their messages (a handler of WM_LBUTTONDOWN that
// does not call Default() keeps the tree from selecting): a press on an item's icon or label selects it
// (on the whole row with TVS_FULLROWSELECT), a press on a button or a double click on an item with
// children expands or collapses it; the arrows, Home, End, Page Up and Page Down move the selection,
// Left and Right collapse and expand, + and - on the keypad too. Each key first goes to the parent as
// TVN_KEYDOWN. The selection changes with TVN_SELCHANGING (a non-zero answer keeps the old one) and
// TVN_SELCHANGED, whether the user or SelectItem changes it (action TVC_BYMOUSE, TVC_BYKEYBOARD or
// TVC_UNKNOWN); expanding with TVN_ITEMEXPANDING (non-zero refuses) and TVN_ITEMEXPANDED. NM_CLICK,
// NM_RCLICK (then WM_CONTEXTMENU to the parent unless answered) follow the button's release, NM_DBLCLK a
// double click (a non-zero answer keeps the item as it is), NM_RETURN the Enter key outside dialogs,
// NM_SETFOCUS and NM_KILLFOCUS the focus. With TVS_CHECKBOXES a click on the box or the space bar turns
// it over after NM_CLICK (unless NM_CLICK answers non-zero). TVN_DELETEITEM tells of every deleted item.
//
// Painting: each row goes through NM_CUSTOMDRAW (CDDS_PREPAINT, then with CDRF_NOTIFYITEMDRAW
// CDDS_ITEMPREPAINT with the text colours, CDRF_SKIPDEFAULT leaves the row to the handler). A WM_PAINT
// handler may draw the tree itself; DefWindowProc(WM_PAINT, pDC) with a DC of its own (a memory DC)
// draws the tree's rows into that DC first.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/ControlWnd.h"

class CImageList;

class CTreeCtrl : public CControlWnd
{
public:
  CTreeCtrl();
  ~CTreeCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Items ----------------------------------------------------------------------------------------------
  // hInsertAfter: TVI_FIRST, TVI_LAST, TVI_SORT (by text, ignoring case) or a child of hParent (TVI_ROOT
  // or nullptr for the top level). Each returns the new item, or nullptr.
  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  // The item and everything below it; TVI_ROOT deletes all.
  BOOL DeleteItem(HTREEITEM hItem);
  BOOL DeleteAllItems();
  UINT GetCount() const;

  BOOL GetItem(TVITEM* pItem) const;
  BOOL SetItem(TVITEM* pItem);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  // Check boxes (TVS_CHECKBOXES): state image 2 is checked.
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
  BOOL ItemHasChildren(HTREEITEM hItem) const;

  // Navigation -----------------------------------------------------------------------------------------
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  // Visible items: those whose parents are all expanded, from the top of the view down.
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
  HTREEITEM GetLastVisibleItem() const;
  // How many whole rows the view shows.
  UINT GetVisibleCount() const;

  // Selection, expansion, scrolling --------------------------------------------------------------------
  // nCode TVGN_CARET (the selection, with notifications), TVGN_DROPHILITE or TVGN_FIRSTVISIBLE.
  BOOL Select(HTREEITEM hItem, UINT nCode);
  BOOL SelectItem(HTREEITEM hItem);
  BOOL SelectDropTarget(HTREEITEM hItem);
  BOOL SelectSetFirstVisible(HTREEITEM hItem);
  // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; FALSE for an item without children or a refusal.
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  // Expands the item's parents and scrolls the item into view.
  BOOL EnsureVisible(HTREEITEM hItem);
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
  // Sorts the children by text (ignoring case; bRecurse: all levels), or with the program's comparison.
  BOOL SortChildren(HTREEITEM hItem, BOOL bRecurse = FALSE);
  BOOL SortChildrenCB(LPTVSORTCB pSort);

  // Appearance -----------------------------------------------------------------------------------------
  // TVSIL_NORMAL or TVSIL_STATE; the list is not owned. Returns the previous one.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageList) const;
  // Row height in pixels (-1: the default); odd heights round down unless TVS_NONEVENHEIGHT. Returns the
  // previous height.
  SHORT SetItemHeight(SHORT cyHeight);
  SHORT GetItemHeight() const;
  UINT GetIndent() const;
  void SetIndent(UINT nIndent);
  // CLR_NONE (-1 in the messages) returns to the system colours. Each returns the previous colour.
  COLORREF SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const;
  COLORREF SetTextColor(COLORREF clr);
  COLORREF GetTextColor() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetCtlColorType() const override { return CTLCOLOR_EDIT; }

  struct Impl;

protected:
  BOOL OnWidgetEvent(QEvent* e) override;
  BOOL OnViewportEvent(QEvent* e) override;
  BOOL PaintNative(CDC* pDC) override;

private:
  std::unique_ptr<Impl> m_impl;
};
