#pragma once
// The colours of the owner-drawn menu family: channel arithmetic, the menu colour sources, the gradient
// filler and the probes of the running system (version class, colour depth, high contrast, shadows).
//
// The system this program runs on behaves as the newest version class (7); high contrast is off and the
// screen has more than 256 colours (64000) unless a test injects another colour count, so the
// palette-safe bands of FillGradient and the low-colour branches are reached only through that seam.
// The gradient function of the system is always there (GDI's GradientFill of the layer).
//
// Runs on the UI thread.

#include "platform/core/MulDiv.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Menu.h"

class CDC;


// Per channel of c: c * (255 - n) / 255.
COLORREF DarkenColor(long n, COLORREF c);
// Per channel: c + (255 - c) * n / 255.
COLORREF LightenColor(long n, COLORREF c);
// Per channel: 86 % of a plus 14 % of b.
COLORREF MixColor86(COLORREF a, COLORREF b);
// Per channel: 70 % of a plus 30 % of b.
COLORREF MixColor70(COLORREF a, COLORREF b);
// All channels (r + g + b) / 3.
COLORREF GrayColor(COLORREF c);
// Red and green 70 %, blue (b + 55) * 70 %.
COLORREF ShadowColor(COLORREF c);

// The menu's background brush colour, else the flat menu bar colour, else COLOR_MENU.
COLORREF GetMenuBackColor(HMENU hMenu = nullptr);
COLORREF GetMenuBarColor(HMENU hMenu = nullptr);
COLORREF GetClassicMenuColor();
COLORREF GetBandedMenuColor();
COLORREF GetSelectionColor();

// The version class of the system: always 7 (the newest).
int GetWinVersion();
// The number of screen colours: 64000 for more than 256; SetScreenColorCount injects another (0 goes
// back to the screen's).
int GetScreenColorCount();
void SetScreenColorCount(int count);
// Menu shadows drawn by the window system: the SPI_GETDROPSHADOW value, and also on when pop-ups cannot be
// translucent (no compositor, the offscreen platform), where the themes draw no shadow of their own.
// SetDropShadowOverride(-1) goes back to asking; 0 or 1 fixes the answer.
BOOL HasDropShadow();
void SetDropShadowOverride(int value);
// The high-contrast flag of the family (set when the menu hook starts; tests may set it).
BOOL IsHighContrast();
void SetHighContrast(BOOL on);
// The colour the screen shows for c: c itself with more than 256 colours, else the nearest colour of the
// 216-colour palette (each channel rounded to a multiple of 0x33).
COLORREF GetNearestScreenColor(COLORREF c);

BOOL GetMenuInfoIndirect(HMENU hMenu, MENUINFO* info);
BOOL SetMenuInfoIndirect(HMENU hMenu, const MENUINFO* info);

// Fills rect from `from` to `to` (left to right when horizontal, else top to bottom). Palette-safe on a
// screen of 256 colours or fewer: 2-pixel bands in nearest screen colours.
void FillGradient(CDC* pDC, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal, BOOL paletteSafe);
