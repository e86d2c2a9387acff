#pragma once
// CListBox: a list box over QListWidget (ControlWnd.h). LBS_SORT keeps the items sorted, LBS_MULTIPLESEL
// toggles items on click and LBS_EXTENDEDSEL selects ranges with Shift and Ctrl; otherwise one item is
// selected. LBS_OWNERDRAWFIXED / LBS_OWNERDRAWVARIABLE items are drawn through WM_DRAWITEM (ODT_LISTBOX,
// itemID the index, itemData the item's data, ODS_SELECTED and ODS_FOCUS) and measured through
// WM_MEASUREITEM, both passed on to the control's DrawItem / MeasureItem unless the parent answers.
// Indexes count from 0; LB_ERR (-1) answers a bad index or no selection.
// Notifications (with LBS_NOTIFY): LBN_SELCHANGE when the user changes the selection (not for SetCurSel),
// LBN_DBLCLK on a double click of an item, LBN_SETFOCUS and LBN_KILLFOCUS.
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

class CListBox : public CControlWnd
{
public:
  CListBox() = default;
  ~CListBox() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  // The item with the focus rectangle (the caret of a multiple-selection list).
  int GetCaretIndex() const;
  int SetCaretIndex(int nIndex);
  int GetSel(int nIndex) const;
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  int GetSelCount() const;
  int GetSelItems(int nMaxItems, int* rgIndex) const;
  int AddString(LPCTSTR lpszItem);
  int InsertString(int nIndex, LPCTSTR lpszItem);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetText(int nIndex, LPTSTR lpszBuffer) const;
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const;
  int FindString(int nStartAfter, LPCTSTR lpszItem) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszItem);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  int GetItemHeight(int nIndex) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemRect(int nIndex, LPRECT lpRect) const;
  // LOWORD the nearest item, HIWORD 1 when the point is outside the items.
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetCtlColorType() const override { return CTLCOLOR_LISTBOX; }
  bool IsOwnerDrawn() const override { return false; }  // items are owner-drawn, not the whole control

  // Layer internals: the owner-draw record of an item.
  bool AreItemsOwnerDrawn() const { return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

protected:
  BOOL OnWidgetEvent(QEvent* e) override;
  BOOL OnViewportEvent(QEvent* e) override;

private:
  bool m_bQuiet = false;
  int m_nItemHeight = 0;  // 0: the font's
};
