#pragma once
// CTreeComboBox: a drop-down list whose open list is a tree. Group nodes hold the items; a group is shown and
// opened but never chosen as the value. Each item carries one data word. Choosing an item (the user or
// SelectItemData) tells the parent CBN_SELCHANGE as a plain combo box does; the flat CB_ messages of
// CComboBox do not reach the items under the groups, so the owner uses the operations below.
//
// Runs on the UI thread.

#include "platform/gui/ComboBox.h"

class CTreeComboBox : public CComboBox
{
public:
  // Creates the box as a drop-down list (the style's list bits are replaced) with an empty tree.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

  // Adds a group node at the end; its index.
  int AddGroup(const CString& StrText);
  // Adds an item with its data at the end of the group; false for an unknown group.
  bool AddItem(int iGroup, const CString& StrText, DWORD_PTR data);
  void RemoveAll();

  // Chooses the first item with the data; false (nothing changes) when none has it.
  bool SelectItemData(DWORD_PTR data);
  // Whether an item (not a group) is chosen, and its data.
  bool GetSelectedItemData(DWORD_PTR& data) const;
  // The chosen item's text, or empty.
  CString GetSelectedText() const;
  // The full path of the chosen item: the group text, a line feed and the item text.
  CString GetSelectedPath() const;
  int GetGroupCount() const;
  int GetItemCount(int iGroup) const;
  // Shows the open tree (tests and the keyboard) and closes it.
  void ShowTree(bool show);
};
