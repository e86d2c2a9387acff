#pragma once
// Icons: pictures with transparency, from the program's resources (Resources.h, type RT_ICON, any
// picture format), from image lists, or made from a colour and a mask bitmap. An HICON is owned by whoever
// made it and freed with DestroyIcon.
//
// Runs on the UI thread (icons themselves are plain data and may be made on any thread).

#include "platform/core/WinTypes.h"
#include "platform/gui/Bitmap.h"

typedef void* HICON;
struct HDC__;

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

struct ICONINFO
{
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;   // white where transparent (may be null: the colour bitmap's alpha decides)
  HBITMAP hbmColor = nullptr;
};

namespace platform {

// The icon resource nID; nullptr when there is none.
HICON LoadIconResource(UINT nID);

}  // namespace platform

HICON CreateIconIndirect(const ICONINFO* piconinfo);
HICON CopyIcon(HICON hIcon);
BOOL DestroyIcon(HICON hIcon);
// The icon's size in GDI pixels; FALSE for no icon.
BOOL GetIconSize(HICON hIcon, SIZE* pSize);
BOOL DrawIcon(HDC__* hDC, int x, int y, HICON hIcon);
// At cx x cy (0 for the icon's own size); DI_MASK alone draws the shape in black.
BOOL DrawIconEx(HDC__* hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HGDIOBJ hbrFlickerFreeDraw, UINT diFlags);
