#pragma once
// Inside the GUI layer: the data behind a menu handle, shared by the menu model (Menu.cpp) and the QMenus
// that show it (MenuView.cpp). UI thread.

#include <memory>
#include <vector>

#include "platform/gui/Menu.h"

namespace platform {

struct MenuItem
{
  UINT flags = 0;
  UINT_PTR id = 0;       // command id; (UINT_PTR)-1 for a sub-menu; 0 for a separator
  CString text;          // kept when the item becomes owner-drawn
  DWORD_PTR data = 0;    // item data of owner-drawn items
  HBITMAP checked = nullptr;
  HBITMAP unchecked = nullptr;
  std::shared_ptr<MenuData> sub;
};

struct MenuData : std::enable_shared_from_this<MenuData>
{
  HMENU handle = nullptr;
  std::vector<MenuItem> items;
  bool popup = true;
  int defaultPos = -1;
  HBRUSH background = nullptr;  // MENUINFO
  DWORD_PTR menuData = 0;
  DWORD style = 0;
  UINT maxHeight = 0;
  DWORD helpId = 0;
  CMenu* permanent = nullptr;       // the object that created or attached the menu
  std::unique_ptr<CMenu> wrapper;  // handed out by FromHandle when there is no permanent object
  ~MenuData();
};

// nullptr for a handle that is no (longer a) menu.
MenuData* MenuDataOf(HMENU h);
std::shared_ptr<MenuData> NewMenuData(bool popup);
// The item by position in menu, or by command id in menu and its sub-menus; owner gets its menu.
MenuItem* FindMenuItem(MenuData* menu, UINT position, UINT flags, MenuData** owner);

}  // namespace platform
