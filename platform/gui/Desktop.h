#pragma once
// The desktop around the program's windows: the work area of the screen (the part not taken by panels
// and task bars, QScreen::availableGeometry) and the window under a screen point.
//
// Runs on the UI thread.

#include <functional>

#include "platform/core/WinTypes.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Font.h"

#define SPI_GETWORKAREA 0x0030
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETWHEELSCROLLLINES 0x0068
#define SPI_GETHIGHCONTRAST 0x0042
#define SPI_GETFLATMENU 0x1022
#define SPI_GETDROPSHADOW 0x1024

struct NONCLIENTMETRICS
{
  UINT cbSize = sizeof(NONCLIENTMETRICS);
  int iBorderWidth = 1;
  int iScrollWidth = 17;
  int iScrollHeight = 17;
  int iCaptionWidth = 22;
  int iCaptionHeight = 22;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 16;
  int iSmCaptionHeight = 16;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 19;
  int iMenuHeight = 19;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
};

#define HCF_HIGHCONTRASTON 0x00000001
struct HIGHCONTRAST
{
  UINT cbSize = sizeof(HIGHCONTRAST);
  DWORD dwFlags = 0;
  LPTSTR lpszDefaultScheme = nullptr;
};

class CWnd;

// SPI_GETWORKAREA fills the RECT at pvParam with the primary screen's work area (screen coordinates);
// SPI_GETNONCLIENTMETRICS a NONCLIENTMETRICS whose fonts are the default GUI font (platform::DefaultGuiLogFont) and
// whose menu height is SM_CYMENU; SPI_GETHIGHCONTRAST a HIGHCONTRAST that is off; SPI_GETFLATMENU (TRUE)
// and SPI_GETDROPSHADOW (FALSE: the window system draws no shadows under menus) a BOOL;
// SPI_GETWHEELSCROLLLINES the UINT lines one wheel notch scrolls (the desktop's setting, 3 without an
// application). Each returns TRUE; other actions return FALSE and leave pvParam alone.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// The innermost visible window of the program at the screen point, or nullptr (no window there, or a
// widget that hosts none). pExcept, when given, is looked through as if it were not there.
CWnd* WindowFromPoint(POINT ptScreen, const CWnd* pExcept = nullptr);
// Tests: answers WindowFromPoint in place of the desktop (offscreen no window lies under a point); an empty
// function restores the desktop's answer.
void SetWindowFromPointTestHook(std::function<CWnd*(POINT ptScreen)> hook);

// Opens a web address in the desktop's browser; FALSE when the desktop could not start it.
BOOL OpenWebAddressInBrowser(const CString& url);

namespace platform {

// The work area of the screen that holds the point, else of the screen nearest to it (screen coordinates).
CRect WorkAreaAt(POINT ptScreen);
// The rectangle moved, its size kept, into the area: past the right or bottom edge it moves left or up, past
// the left or top edge right or down; one wider or taller than the area starts at the area's left or top.
CRect KeepRectInArea(const CRect& rect, const CRect& area);
// Windows stay on the screen they open on: KeepRectInArea within the work area of the screen that holds the
// rectangle's centre. Dialogs (CDialog, CWnd::CenterWindow) and balloons are placed through it.
CRect KeepRectOnScreen(const CRect& rect);

}  // namespace platform
