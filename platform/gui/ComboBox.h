#pragma once
// CComboBox: a combo box over QComboBox (ControlWnd.h). CBS_DROPDOWNLIST is a list without an edit field;
// CBS_DROPDOWN and CBS_SIMPLE have one. CBS_SORT keeps the items sorted (AddString inserts in order),
// CBS_UPPERCASE / CBS_LOWERCASE convert what is typed.
//
// The window text is the edit field's text, or the selected item's for a drop-down list (WM_SETTEXT there
// selects the item with that text). Indexes count from 0; CB_ERR (-1) answers a bad index or no selection.
// FindString looks for the first item from nStartAfter + 1 on (wrapping round) whose text begins with the
// given one, ignoring case; FindStringExact for the whole text, ignoring case.
// Notifications: CBN_SELCHANGE when the user changes the selection (not for SetCurSel), CBN_SELENDOK when
// the user chooses an item, CBN_EDITUPDATE and CBN_EDITCHANGE when the user types, CBN_DROPDOWN and
// CBN_CLOSEUP around the list, CBN_SETFOCUS and CBN_KILLFOCUS.
//
// CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE items are drawn through WM_DRAWITEM (ODT_COMBOBOX, itemID the
// index, itemData the item's data, ODS_SELECTED for the highlighted item) and measured through
// WM_MEASUREITEM, both passed on to the control's DrawItem / MeasureItem unless the parent answers. A
// drop-down list draws its selection field the same way with ODS_COMBOBOXEDIT (itemID -1 when nothing is
// selected; ODS_SELECTED and ODS_FOCUS while the box has the focus). Fixed heights are measured once when
// the box is made, itemID -1 for the selection field and 0 for the items; variable ones per item.
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

class CComboBox : public CControlWnd
{
public:
  CComboBox() = default;
  ~CComboBox() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int AddString(LPCTSTR lpszString);
  int InsertString(int nIndex, LPCTSTR lpszString);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetLBText(int nIndex, LPTSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  int FindString(int nStartAfter, LPCTSTR lpszString) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszString);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  int SetDroppedWidth(UINT nWidth);
  int GetDroppedWidth() const;
  DWORD GetEditSel() const;
  BOOL SetEditSel(int nStartChar, int nEndChar);
  BOOL LimitText(int nMaxChars);
  // nIndex -1: the selection field; otherwise an item (every item in a fixed-height box).
  int GetItemHeight(int nIndex) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  bool AreItemsOwnerDrawn() const { return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetCtlColorType() const override { return CTLCOLOR_EDIT; }

  // Layer internals: the list opens or closes.
  void OnPopup(bool shown);

protected:
  BOOL OnWidgetEvent(QEvent* e) override;

private:
  void FitFieldHeight();
  bool m_bQuiet = false;  // a change made by a message, not by the user
  int m_nDroppedWidth = 0;
  int m_nItemHeight = 0;   // owner-drawn items of a fixed height (0: the Qt control's own)
  int m_nFieldHeight = 0;  // the selection field (0: the Qt control's own)
};
