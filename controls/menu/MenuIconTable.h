#pragma once
// The program's icon table and the pictures of the menus, drawn by the program and registered as its
// resources when the library loads:
//   bitmap 438  the icon strip, 992 x 16: 62 images of 16 x 16 on a magenta ground (the top-left pixel,
//               which the icon sets take as their mask colour); images 0 to 45 belong to the 46
//               commands of the table, 46 to 61 to none;
//   bitmap 431  the menu bar item's background, 10 x 19, stretched over every bar item;
//   PNG 657     the menu picture, the program's mark, drawn in the first place of the main menu bar.
//
// Every menu-loading caller passes kMenuIconTable to CNewMenu::LoadToolBar (mask -1).

#include "platform/core/WinTypes.h"

#define IDB_MENU_ICONS 438
#define IDB_MENU_BAR_ITEM 431
#define IDP_MENU_PICTURE 657

// Bitmap number, image width, image height, 46 command ids in strip order, 0.
extern const WORD kMenuIconTable[];

// Registers the pictures (done once when the library loads; calling it again is harmless).
void RegisterMenuPictures();
