#pragma once
// The pictures of the self-draw tool bar: one 24 x 24 picture per drawing tool and action (a normal and a
// greyed one each), drawn by the program and registered as PNG resources under the numbers the bar loads.
//
// UI thread.

#include "platform/core/WinTypes.h"

namespace controls {

// The figure of a tool row (0 .. 26: the 25 tools, "设置颜色" and "删除全部"), greyed or not, registered as
// resource nId of type "PNG". Registering again replaces the picture.
void RegisterSelfDrawToolPicture(UINT nId, int nRow, bool bDisabled);

// The 16 x 16 pictures of the 27 rows side by side, registered as PNG resource nId together with the tool-bar
// resource of the same id (commands nFirstCommand, nFirstCommand + 1, ... in row order).
void RegisterSelfDrawToolStrip(UINT nId, UINT nFirstCommand);

}  // namespace controls
