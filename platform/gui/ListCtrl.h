#pragma once
// CListCtrl: a list view in report form over a QTreeView (ControlWnd.h): a header of columns (LVS_REPORT;
// LVS_LIST and LVS_SMALLICON show the first column without a header) over rows that the control draws
// and drives itself.
//
// Items count from 0. Each has a text per column (sub-items), an lParam, an image of the small image list
// (LVSIL_SMALL, drawn in the first column) and state bits: LVIS_SELECTED, LVIS_FOCUSED, LVIS_DROPHILITED
// and a state image index in LVIS_STATEIMAGEMASK drawn from the state image list (LVSIL_STATE; with
// LVS_EX_CHECKBOXES the control's own unchecked and checked boxes, images 1 and 2, which every item gets).
// A text LPSTR_TEXTCALLBACK or an image I_IMAGECALLBACK is asked from the parent with LVN_GETDISPINFO when
// drawn. LVS_OWNERDATA lists keep no items: SetItemCount gives the number of rows, every text and image
// comes through LVN_GETDISPINFO, LVN_ODCACHEHINT names the rows about to be drawn, and the list keeps only
// the selection and focus states.
//
// Every change of an item's state (selection, focus, check box), image, lParam or text (of the item, not
// its sub-items), by the user or the program, goes to the parent as LVN_ITEMCHANGING (a non-zero answer
// refuses it) and LVN_ITEMCHANGED, with the old and new state and uChanged naming what changes; in an
// owner-data list a change of every item (iItem -1) is told once. Insertions send LVN_INSERTITEM, deletions
// LVN_DELETEITEM or, for DeleteAllItems, LVN_DELETEALLITEMS once (a non-zero answer spares the per-item
// notifications).
//
// The mouse and keys act in the default processing of their messages: a press on an item selects it
// (LVS_SINGLESEL: only it; else Ctrl adds or removes, Shift extends a range) and moves the focus; the
// press's release sends NM_CLICK and then turns a check box over when the press and release were on it; a
// double click sends NM_DBLCLK and LVN_ITEMACTIVATE; the right button selects and sends NM_RCLICK on its
// release, then WM_CONTEXTMENU to the parent unless answered. Each key goes to the parent as LVN_KEYDOWN;
// the arrows, Home, End, Page Up and Page Down move the focus and selection, the space bar turns the
// focus item's check box over. A header click sends LVN_COLUMNCLICK (not with LVS_NOSORTHEADER). Without
// LVS_EX_FULLROWSELECT a row shows its selection on the first column's label only.
//
// Painting: NM_CUSTOMDRAW with CDDS_PREPAINT for each paint, CDDS_ITEMPREPAINT for each row when the
// answer holds CDRF_NOTIFYITEMDRAW, and CDDS_ITEMPREPAINT | CDDS_SUBITEM for each cell when the row's
// answer holds CDRF_NOTIFYSUBITEMDRAW; clrText and clrTextBk set the colours, CDRF_SKIPDEFAULT leaves the
// row to the handler. LVS_EX_GRIDLINES draws lines between rows and columns.
//
// Runs on the UI thread.

#include <memory>

#include "platform/gui/ControlWnd.h"

class CImageList;
class CListCtrl;

// The header of a list control's columns. Not a window of its own: it answers for its list's columns.
class CHeaderCtrl
{
public:
  int GetItemCount() const;
  // HDI_TEXT, HDI_FORMAT (HDF_LEFT / HDF_RIGHT / HDF_CENTER, HDF_SORTUP, HDF_SORTDOWN), HDI_WIDTH,
  // HDI_LPARAM.
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  // In the list's client coordinates.
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  // The header's own height (0 when the list shows none).
  int GetHeight() const;

private:
  friend class CListCtrl;
  CListCtrl* m_pList = nullptr;
};

class CListCtrl : public CControlWnd
{
public:
  CListCtrl();
  ~CListCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Columns ----------------------------------------------------------------------------------------------
  // Each returns the new column's index, or -1.
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  // cx LVSCW_AUTOSIZE fits the texts, LVSCW_AUTOSIZE_USEHEADER the texts and the title (the last column:
  // the rest of the client width).
  BOOL SetColumnWidth(int nCol, int cx);
  CHeaderCtrl* GetHeaderCtrl();

  // Items -----------------------------------------------------------------------------------------------
  int GetItemCount() const;
  // Owner-data lists: the number of rows (nFlags LVSICF_NOSCROLL keeps the scroll position).
  BOOL SetItemCount(int nItems);
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = 0);
  // Each returns the new item's index, or -1.
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const;
  // nItem -1: every item.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  // Check boxes (LVS_EX_CHECKBOXES): state image 2 is checked.
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
  // Sorts the items by the program's comparison of their lParams (not for owner-data lists).
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  // LVFI_PARAM, LVFI_STRING (whole text, ignoring case), LVFI_PARTIAL (the beginning), LVFI_WRAP; from
  // nStart + 1 on.
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;

  // Selection and focus ---------------------------------------------------------------------------------
  // LVNI_ALL, LVNI_SELECTED, LVNI_FOCUSED after nItem (-1: from the first).
  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  // POSITION of the first selected item (nullptr for none); GetNextSelectedItem returns the index and
  // moves the position on.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;

  // Geometry and scrolling -----------------------------------------------------------------------------
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  // LVIR_BOUNDS (the row), LVIR_ICON, LVIR_LABEL (the first column without its images) or
  // LVIR_SELECTBOUNDS, in client coordinates.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL RedrawItems(int nFirst, int nLast);

  // Appearance ----------------------------------------------------------------------------------------
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  // LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE; the list is not owned. Returns the previous one.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;
  // CLR_NONE returns to the system colours.
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextBkColor(COLORREF cr);
  COLORREF GetTextBkColor() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetCtlColorType() const override { return CTLCOLOR_EDIT; }

  struct Impl;

protected:
  BOOL OnWidgetEvent(QEvent* e) override;
  BOOL OnViewportEvent(QEvent* e) override;
  BOOL PaintNative(CDC* pDC) override;

private:
  friend class CHeaderCtrl;
  std::unique_ptr<Impl> m_impl;
  CHeaderCtrl m_header;
};
