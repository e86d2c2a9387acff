#pragma once
// CCheckBtnGroup: check buttons that behave as radio buttons: an ordered list of button windows, without
// duplicates, of which the owner unchecks the others when one is checked.
//
// UI thread.

#include <vector>

class CWnd;

class CCheckBtnGroup
{
public:
  // Appended unless already in the list.
  void Add(CWnd* pButton);
  void Remove(CWnd* pButton);
  // Every other checked button of the list is unchecked; returns the number of buttons in the list.
  int UncheckOthers(CWnd* pButton);
  // Every checked button of the list is unchecked; returns the number of buttons in the list.
  int UncheckAll() { return UncheckOthers(nullptr); }

private:
  std::vector<CWnd*> m_buttons;  // not owned
};
