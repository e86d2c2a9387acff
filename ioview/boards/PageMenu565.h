#pragma once
// Menu 565 (split, delete, copy, paste, zoom, find, styles, print, broker names) opened at the cursor for a
// view of the boards, after the view took out what it does not offer; the chosen command goes to the main
// frame. UI thread.

#include <functional>

class CMenu;

void TrackPageMenu565(const std::function<void(CMenu& popup)>& prepare = {});
