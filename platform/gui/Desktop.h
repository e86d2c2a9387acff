#pragma once
// The desktop around the program's windows: the work area of the screen (the part not taken by panels
// and task bars, QScreen::availableGeometry) and the window under a screen point.
//
// Runs on the UI thread.

#include "platform/core/WinTypes.h"

#define SPI_GETWORKAREA 0x0030

class CWnd;

// SPI_GETWORKAREA fills the RECT at pvParam with the primary screen's work area (screen coordinates) and
// returns TRUE; other actions return FALSE and leave pvParam alone.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// The innermost visible window of the program at the screen point, or nullptr (no window there, or a
// widget that hosts none). pExcept, when given, is looked through as if it were not there.
CWnd* WindowFromPoint(POINT ptScreen, const CWnd* pExcept = nullptr);
