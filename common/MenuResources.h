#pragma once
// The program's own menus (what menu resources held on the original platform): for each menu number or name
// the application registers a builder that fills a CMenu with the items and texts in the program's own
// language. The language table uses them to put a menu's texts back when no language file is loaded. UI thread.

#include <functional>

#include "platform/core/String.h"

class CMenu;

using MenuBuilder = std::function<void(CMenu& menu)>;

// key: the menu's number printed with "%u", or its name.
void RegisterMenuResource(const CString& key, MenuBuilder builder);
// Fills menu (a new, empty menu object) from the registered builder; false when none is registered.
bool LoadMenuResource(const CString& key, CMenu& menu);
