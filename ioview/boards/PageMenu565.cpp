#include "ioview/boards/PageMenu565.h"

#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Menu.h"

void RegisterMenuResource565();

void TrackPageMenu565(const std::function<void(CMenu& popup)>& prepare)
{
  RegisterMenuResource565();
  CNewMenu menu;
  if (!menu.LoadMenu(L"565")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (popup) {
    if (prepare) prepare(*popup);
    CPoint at;
    GetCursorPos(&at);
    if (owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, at.x, at.y, owner);
  }
  menu.DestroyMenu();
}
