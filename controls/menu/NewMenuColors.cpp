/*
 * Derives the menus' colours from the system colours and adapts them to the screen's colour count
 * and to high contrast. The arithmetic works on each channel in whole numbers, with MulDiv
 * rounding to the nearest, and is limited to 0 to 255 where rounding or large arguments could
 * leave that range. The environment settings sit in one record behind Env(), and the setters for
 * tests and overrides change what all later calls see. FillGradient paints with the results and
 * falls back to bands on screens with few colours.
 */
#include "controls/menu/NewMenuColors.h"

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Desktop.h"

namespace {

// The family's probes, one set for the process.
struct T_MenuEnvironment
{
  int colorCount = 0;        // 0: not asked yet
  int injectedColors = 0;    // tests
  int dropShadow = -1;       // -1: ask
  BOOL highContrast = FALSE;
};

T_MenuEnvironment& Env()
{
  static T_MenuEnvironment env;
  return env;
}

template <typename F>
COLORREF PerChannel(COLORREF c, F f)
{
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

// n runs from 0 (unchanged) to 255 (black): n = 10 turns 255 into 245.
COLORREF DarkenColor(long n, COLORREF c)
{
  return PerChannel(c, [n](int v) { return Clamp(MulDiv(v, 255 - (int)n, 255)); });
}

// Moves each channel towards 255 by n/255 of the distance: 100 with n = 51 gains 31 and becomes
// 131.
COLORREF LightenColor(long n, COLORREF c)
{
  return PerChannel(c, [n](int v) { return Clamp(v + MulDiv(255 - v, (int)n, 255)); });
}

COLORREF MixColor86(COLORREF a, COLORREF b)
{
  return RGB(Clamp(MulDiv(86, GetRValue(a), 100) + MulDiv(14, GetRValue(b), 100)),
             Clamp(MulDiv(86, GetGValue(a), 100) + MulDiv(14, GetGValue(b), 100)),
             Clamp(MulDiv(86, GetBValue(a), 100) + MulDiv(14, GetBValue(b), 100)));
}

// Both parts are rounded on their own, so the sum can overshoot: 255 mixed with 255 gives 179 + 77
// = 256, which Clamp brings back to 255.
COLORREF MixColor70(COLORREF a, COLORREF b)
{
  return RGB(Clamp(MulDiv(7, GetRValue(a), 10) + MulDiv(3, GetRValue(b), 10)),
             Clamp(MulDiv(7, GetGValue(a), 10) + MulDiv(3, GetGValue(b), 10)),
             Clamp(MulDiv(7, GetBValue(a), 10) + MulDiv(3, GetBValue(b), 10)));
}

// A plain average without weights for brightness: pure red (255, 0, 0) becomes 85.
COLORREF GrayColor(COLORREF c)
{
  const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  return RGB(g, g, g);
}

// Blue is raised by 55 before scaling, which tints the shadow: 200 becomes 140 in red and green
// but 179 in blue.
COLORREF ShadowColor(COLORREF c)
{
  return RGB(Clamp(MulDiv(GetRValue(c), 7, 10)), Clamp(MulDiv(GetGValue(c), 7, 10)),
             Clamp(MulDiv(GetBValue(c) + 55, 7, 10)));
}

// A background brush set on the menu wins over the system colours; a null handle goes straight to
// these.
COLORREF GetMenuBackColor(HMENU hMenu)
{
  if (hMenu) {
    MENUINFO info;
    info.fMask = MIM_BACKGROUND;
    LOGBRUSH lb;
    if (GetMenuInfoIndirect(hMenu, &info) && info.hbrBack && CBrush::FromHandle(info.hbrBack)->GetLogBrush(&lb))
      return lb.lbColor;
  }
  BOOL flat = FALSE;
  if (GetWinVersion() >= 7 && SystemParametersInfo(SPI_GETFLATMENU, 0, &flat, 0) && flat) return GetSysColor(COLOR_MENUBAR);
  return GetSysColor(COLOR_MENU);
}

COLORREF GetMenuBarColor(HMENU hMenu)
{
  // Visual styles are always active here, so the bar colour of the newest version class applies.
  if (hMenu) {
    MENUINFO info;
    info.fMask = MIM_BACKGROUND;
    if (GetMenuInfoIndirect(hMenu, &info) && info.hbrBack) return GetMenuBackColor(hMenu);
  }
  // Unlike GetMenuBackColor, this does not ask for the flat-menu setting.
  return GetWinVersion() >= 7 ? GetSysColor(COLOR_MENUBAR) : GetMenuBackColor(nullptr);
}

COLORREF GetClassicMenuColor()
{
  const int version = GetWinVersion();
  return GetSysColor(version == 2 || version == 5 ? COLOR_MENU : COLOR_BTNFACE);
}

COLORREF GetBandedMenuColor()
{
  const int version = GetWinVersion();
  if (version == 2 || version == 5) return GetSysColor(COLOR_MENU);
  const COLORREF c =
      GetNearestScreenColor(MixColor70(DarkenColor(10, GetSysColor(COLOR_WINDOW)), GetSysColor(COLOR_ACTIVECAPTION)));
  // Three exact results are replaced by fixed colours. The constants are in COLORREF order, with
  // blue in the highest byte and red in the lowest.
  if (c == 0xCCDCD6) return 0xAADADA;
  if (c == 0xE6E6E6) return 0xE5D7D7;
  if (c == 0xF0C5AC) return 0xF5C2A3;
  return c;
}

COLORREF GetSelectionColor()
{
  // High contrast comes first, so the user's highlight colour is then used unmixed whatever the
  // screen can show.
  if (IsHighContrast()) return GetSysColor(COLOR_HIGHLIGHT);
  if (GetScreenColorCount() <= 256) return GetSysColor(COLOR_WINDOW);
  return MixColor70(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT));
}

int GetWinVersion() { return 7; }

int GetScreenColorCount()
{
  T_MenuEnvironment& env = Env();
  // An injected count hides the real one without overwriting it; setting it back to 0 brings the
  // real one back.
  if (env.injectedColors) return env.injectedColors;
  if (!env.colorCount) {
    CDC screen;
    screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    const int n = screen.GetDeviceCaps(NUMCOLORS);
    // NUMCOLORS is -1 on devices with more than 8 bits per pixel. 64000 stands in for that, so the
    // comparisons with 256 see a large number.
    env.colorCount = n == -1 || n <= 0 ? 64000 : n;
  }
  return env.colorCount;
}

void SetScreenColorCount(int count) { Env().injectedColors = count; }

BOOL HasDropShadow()
{
  if (Env().dropShadow >= 0) return Env().dropShadow ? TRUE : FALSE;
  BOOL shadow = FALSE;
  if (!SystemParametersInfo(SPI_GETDROPSHADOW, 0, &shadow, 0)) shadow = FALSE;
  return shadow || !platform::CanShowTranslucentWindows() ? TRUE : FALSE;
}

// A negative value returns to asking the system, which then happens on each call.
void SetDropShadowOverride(int value) { Env().dropShadow = value < 0 ? -1 : (value ? 1 : 0); }

BOOL IsHighContrast() { return Env().highContrast; }

void SetHighContrast(BOOL on) { Env().highContrast = on ? TRUE : FALSE; }

COLORREF GetNearestScreenColor(COLORREF c)
{
  if (GetScreenColorCount() > 256) return c;
  // Rounds to the nearest multiple of 51, giving six levels per channel: 76 becomes 51 and 77
  // becomes 102.
  return PerChannel(c, [](int v) { return (v + 0x19) / 0x33 * 0x33; });
}

BOOL GetMenuInfoIndirect(HMENU hMenu, MENUINFO* info) { return GetMenuInfo(hMenu, info); }

BOOL SetMenuInfoIndirect(HMENU hMenu, const MENUINFO* info) { return SetMenuInfo(hMenu, info); }

void FillGradient(CDC* pDC, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal, BOOL paletteSafe)
{
  if (!pDC) return;
  // The caller's wish for bands counts only on screens with 256 colours or fewer.
  if (GetScreenColorCount() > 256) paletteSafe = FALSE;
  if (!paletteSafe) {
    TRIVERTEX v[2];
    v[0].x = rect.left;
    v[0].y = rect.top;
    // The vertices take 16-bit channels, so the 8-bit value goes into the high byte: 255 becomes
    // 0xFF00.
    v[0].Red = (COLOR16)(GetRValue(from) << 8);
    v[0].Green = (COLOR16)(GetGValue(from) << 8);
    v[0].Blue = (COLOR16)(GetBValue(from) << 8);
    v[1].x = rect.right;
    v[1].y = rect.bottom;
    v[1].Red = (COLOR16)(GetRValue(to) << 8);
    v[1].Green = (COLOR16)(GetGValue(to) << 8);
    v[1].Blue = (COLOR16)(GetBValue(to) << 8);
    GRADIENT_RECT mesh;
    mesh.UpperLeft = 0;
    mesh.LowerRight = 1;
    pDC->GradientFill(v, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
    return;
  }
  // Bands of 2 pixels in the screen's nearest colours, over a fill with the end colour.
  pDC->FillSolidRect(&rect, GetNearestScreenColor(to));
  // n is the start of the last band, so that band gets the end colour exactly: a length of 10
  // gives n = 8 and bands at 0, 2, 4, 6 and 8. With an odd length the last pixel keeps the fill
  // from above.
  const int n = (horizontal ? rect.right - rect.left : rect.bottom - rect.top) - 2;
  for (int i = 0; i <= n; i += 2) {
    const COLORREF c = RGB(GetRValue(from) + MulDiv(GetRValue(to) - GetRValue(from), i, n),
                           GetGValue(from) + MulDiv(GetGValue(to) - GetGValue(from), i, n),
                           GetBValue(from) + MulDiv(GetBValue(to) - GetBValue(from), i, n));
    const CRect band = horizontal ? CRect(rect.left + i, rect.top, rect.left + i + 2, rect.bottom)
                                  : CRect(rect.left, rect.top + i, rect.right, rect.top + i + 2);
    pDC->FillSolidRect(&band, GetNearestScreenColor(c));
  }
}
