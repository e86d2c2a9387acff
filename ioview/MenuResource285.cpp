// Menu 285, the popup of a user-drawn line: one popup holding the four placeholders 自定义1-4, which the chart
// views remove and replace by their own items. Registered once per process, and not at all when another part of
// the program registered it already.

#include "common/MenuResources.h"
#include "platform/gui/Menu.h"

void RegisterMenuResource285()
{
  CMenu probe;
  if (LoadMenuResource(L"285", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"285", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    for (int i = 1; i <= 4; i++) popup.AppendMenu(MF_STRING, 34300 + i, CString::Formatted(L"自定义%d", i));
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"");
  });
}
