#pragma once
// CListBoxEx: an owner-drawn list box whose items carry their own text and background colours and,
// optionally, a picture of the PNG resources in a white column at their left. The keyboard wizard's
// result list, the custom tool-bar dialog's button list and the workspace dialogs' lists use it: their
// owners add the strings and then attach an item record with one of the three setters. A selected item
// is drawn yellow on black.
//
// The list owns the records it makes: a record goes with its item (deleted string, emptied list, a new
// record for the item, the window destroyed). Item data that is not one of its records is left alone.
//
// Runs on the UI thread.

#include <map>
#include <memory>
#include <set>

#include "platform/gui/Brush.h"
#include "platform/gui/ListBox.h"

namespace Gdiplus {
class Image;
}

struct T_ListBoxExItem
{
  COLORREF clrText = 0xC80000;
  COLORREF clrBk = 0xC8C8C8;
  int iKind = 0;       // for the owner (the keyboard wizard's match kind); not drawn
  int iMark = 0;       // for the owner (the workspace dialogs' marks); not drawn
  int iPictureId = 0;  // PNG resource; 0 for none
};

class CListBoxEx : public CListBox
{
public:
  static const COLORREF DEFAULT_BK = 0xC8C8C8;
  static const COLORREF DEFAULT_TEXT = 0xC80000;
  // The width of the picture column.
  static const int PICTURE_COLUMN = 20;

  CListBoxEx();
  ~CListBoxEx() override;

  // Each makes a fresh record with the defaults and fills three fields; LB_ERR for a bad index.
  // The picture form also makes the background colour the list's own.
  int SetItemWithPicture(int iIndex, int iPictureId, COLORREF clrText, COLORREF clrBk);
  int SetItemWithKind(int iIndex, COLORREF clrText, COLORREF clrBk, int iKind);
  int SetItemWithMark(int iIndex, COLORREF clrText, COLORREF clrBk, int iMark);
  // The record of an item, or null.
  T_ListBoxExItem* GetItemRecord(int iIndex) const;
  int GetOwnedRecordCount() const { return (int)m_records.size(); }

  COLORREF GetBkColor() const { return m_clrBk; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  int Attach(int iIndex, std::unique_ptr<T_ListBoxExItem> record);
  // Frees the record attached to an item (nothing for other data).
  void Release(int iIndex);
  void ReleaseAll();
  // The picture of a resource id, decoded once (null when there is none).
  Gdiplus::Image* Picture(int iPictureId);

  COLORREF m_clrBk = DEFAULT_BK;
  CBrush m_brushBk;
  std::set<T_ListBoxExItem*> m_records;  // owned; deleted by Release
  std::map<int, std::unique_ptr<Gdiplus::Image>> m_pictures;
};
