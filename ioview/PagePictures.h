#pragma once
// The pictures of the pages and the page area, by resource number, drawn by the program (nothing is copied
// from anywhere) and registered as the program's resources (platform/gui/Resources.h) the first time a page or
// the page area needs them.
//
// The caption band of a page is 14 px high: the frame pictures are stretched into it from their inner part
// (2 px in from the left and the top, 3 px in from the right and the bottom), and each caption button is one
// 14 x 14 frame of the button strip.

#include "platform/core/WinTypes.h"

#define IDP_PAGE_BUTTONS 345         // PNG, 168 x 14: twelve button frames (minimise, maximise, restore, close;
                                     // the same four hovered, then pressed)
#define IDP_PAGE_FRAME_ACTIVE 348    // PNG, 32 x 20: the caption band of the active page
#define IDP_PAGE_FRAME_INACTIVE 349  // PNG, 32 x 20: the caption band of the other pages
#define IDJ_PAGE_AREA 409            // JPG (held as PNG bytes), 8 x 256: the page area's background, stretched

// The colours the band pictures are filled with below their top line (tests compare drawn pixels with them).
constexpr COLORREF KPageBandActive = RGB(0x1E, 0x32, 0x5A);
constexpr COLORREF KPageBandInactive = RGB(0x30, 0x30, 0x30);
// The page area's background at its top and at its bottom.
constexpr COLORREF KPageAreaTop = RGB(0x1C, 0x2A, 0x44);
constexpr COLORREF KPageAreaBottom = RGB(0x04, 0x06, 0x0C);

namespace ioview {

// Draws and registers the four pictures unless they are registered already.
void RegisterPagePictures();

}  // namespace ioview
