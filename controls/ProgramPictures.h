#pragma once
// The pictures of the window kit, by resource number, drawn by the program (nothing is copied from
// anywhere) and registered as the program's resources (platform/gui/Resources.h) when the library
// loads, so CBitmap::LoadBitmap finds them.
//
// Sizes are part of the design (the scroll bar's geometry follows them); the pixels are ours.

#include "platform/core/WinTypes.h"

// Scroll bar (24-bit bitmaps, drawn for a horizontal bar; a vertical bar shows them transposed).
#define IDB_XSCROLL_LEFT 201        // 19 x 15: leading arrow (a left chevron on a button face)
#define IDB_XSCROLL_RIGHT 202       // 19 x 15: trailing arrow
#define IDB_XSCROLL_TRACK 203       // 1 x 15: the track, stretched along the bar
#define IDB_XSCROLL_THUMB_ALT 204   // 45 x 15: alternate thumb; its height is a horizontal bar's thickness
#define IDB_XSCROLL_THUMB 205       // 45 x 15: thumb
#define IDB_XSCROLL_VTHICKNESS 209  // 7 x 19: only its height is read (a vertical bar's first thickness)

// Skinned buttons (PNG pictures with alpha).
#define IDP_DIBRADIO_STATES 656  // 126 x 18: seven 18 x 18 radio pictures (checked, unchecked, their hover
                                 // looks, pressed, disabled, and the disabled dot drawn over it)
#define IDP_CHECKBTN_BOX 651     // 19 x 19: an empty check box
#define IDP_CHECKBTN_CHECK 652   // 19 x 19: the checked box with its green mark

// Login dialog (PNG pictures with alpha, stretched over their controls).
#define IDP_LOGIN_BUTTON_ACTIVE 654  // 120 x 32: a deep blue rounded button face (focus and hover look)
#define IDP_LOGIN_BUTTON 655         // 120 x 32: a light rounded button face with a blue-grey edge
#define IDP_LOGIN_PROGRESS_BACK 658  // 64 x 6: the track of the progress bar
#define IDP_LOGIN_PROGRESS_BAR 659   // 64 x 6: the filled part of the progress bar

// Font choice glyphs (24-bit bitmaps, pure green 0x00FF00 shows the background).
#define IDB_FONT_TRUETYPE 559  // 15 x 12: the TrueType mark
#define IDB_FONT_OPENTYPE 560  // 15 x 12: the OpenType mark

// Arrow icons of indicator lines (PNG pictures, 16 x 16 on a transparent ground).
#define IDB_PNG_ARROW_UP 553    // a red arrow pointing up
#define IDB_PNG_ARROW_DOWN 554  // a green arrow pointing down

// The up and down marks of user-drawn lines: a 96 x 16 strip of six 16 x 16 images on white, the mask colour
// (blank, red arrow up, blank, green arrow down, red "B", green "S").
#define IDB_SELFDRAW_MARK_STRIP 147

// The pictures of the block trees and lists: an 80 x 16 strip of five 16 x 16 images on white, the mask
// colour (a closed folder, an open folder, a block, a leaf, a merchandise).
#define IDB_BLOCK_TREE_STRIP 287
// The check boxes of the screener's block tree: a 52 x 13 strip of four 13 x 13 images on white, the mask
// colour (none, unchecked, partly checked, checked), as the three-state tree's state images.
#define IDB_TREE_CHECK_STATES 446
// The rows of the owning-blocks window: a 16 x 16 icon (a blue block of four tiles with an orange corner).
#define IDI_BELONG_BLOCK 502

// The chip distribution's four buttons: a 64 x 16 strip of four 16 x 16 images on white, the mask colour
// (the whole distribution, the older chips, the recent chips, the settings).
#define IDB_CHOUMA_BUTTONS 515
// The formula pictures of the colour-K-line choice: a 352 x 16 strip of twenty-two 16 x 16 images on white, the
// mask colour; formula sheets in the kind's colour (7 colour K-line, 8 user's, 9 often used, 10 user's often used;
// 18 trading system, 19 user's, 20 often used), the user's with a green corner, the often used with a gold star.
#define IDB_FORMULA_KIND_STRIP 472
// The K-line menu's pop-up icons, 16 x 16 on white, the mask colour: the periods (three candles, red, green,
// red) and the self-drawn lines (a pencil over a rising line).
#define IDB_KLINE_MENU_PERIODS 441
#define IDB_KLINE_MENU_SELFDRAW 442
// K-line chart marks (PNG pictures, 16 x 16 on a transparent ground; ioview/KLinePictures.cpp draws them).
#define IDP_KLINE_TIP_LONG_OPEN 380            // trend signal: long opening (a red arrow up)
#define IDP_KLINE_TIP_LONG_CLOSE 381           // trend signal: long closing (a blue arrow down)
#define IDP_KLINE_TIP_SHORT_OPEN 376           // trend signal: short opening (a green arrow down)
#define IDP_KLINE_TIP_SHORT_CLOSE 377          // trend signal: short closing (a blue arrow up)
#define IDP_KLINE_TIP_SHORT_CLOSE_LONG_OPEN 423  // trend signal: short closed, long opened (red arrow up on a bar)
#define IDP_KLINE_TIP_LONG_CLOSE_SHORT_OPEN 422  // trend signal: long closed, short opened (green arrow down under a bar)
#define IDP_KLINE_EXPERT_MARK 518              // expert-trade mark (an orange diamond)
#define IDP_KLINE_MARK_BELOW 548               // trading-system mark under a bar (a red triangle up)
#define IDP_KLINE_MARK_ABOVE 550               // trading-system mark over a bar (a green triangle down)
// Icons of the older skinned dialog (PNG pictures with alpha).
#define IDI_DIALOGCLR_APP 128      // 32 x 32: the dialog's own icon (minimised, dragged)
#define IDI_DIALOGCLR_CAPTION 636  // 16 x 16: the caption icon, a small calculator

// The profit and loss calculator: its tool bar's picture strip (PNG with alpha, 120 x 24: five 24 x 24 pictures
// for exit, insert, delete, modify and tidy, registered as tool-bar resource 642 with its commands 47003, -,
// 47004, 47005, 47006, -, 47007) and the trade dialog's price button (a 16 x 16 bitmap on the button face: two
// blue arrows chasing each other round a gold coin, "fetch the price").
#define IDR_PROFITLOSS_TOOLBAR 642
#define IDB_PROFITLOSS_PRICE 645

class QImage;

namespace controls {

// Registers the kit's pictures (done once when the library loads; calling it again is harmless).
void RegisterProgramPictures();
// Keeps a picture the program drew as resource id of the type (RT_BITMAP, RT_PNG), encoded as PNG.
void RegisterProgramPicture(UINT id, const wchar_t* type, const QImage& picture);
// A picture of the program's resources by number (a null picture when there is none).
QImage LoadProgramBitmap(UINT id);

}  // namespace controls
