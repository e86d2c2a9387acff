#pragma once
// The main frame's menu, resource 128: the logo item and the seven popups with their command ids and texts
// (shortcut labels after a tab). Registered as menu resource "128" so that the language table can put the
// program's own texts back. UI thread.

#include <vector>

#include "platform/core/WinTypes.h"

class CMenu;

// Fills an empty menu with menu 128.
void BuildMainFrameMenu(CMenu& menu);
// Fills an empty menu with menu 736 "工具栏弹出菜单", the tool bars' context menu (the band commands).
void BuildToolBarPopupMenu(CMenu& menu);
// Registers the builders of menus 128 and 736 with the menu resources (once).
void RegisterMainFrameMenu();
// Every command id of a menu and its sub-menus, in menu order.
std::vector<UINT> CollectMenuCommandIds(const CMenu& menu);
