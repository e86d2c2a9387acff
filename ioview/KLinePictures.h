#pragma once
// The marks of the K-line chart (trend-signal tips, the expert-trade mark and the trading-system marks), drawn by
// the program and kept as its picture resources by number (controls/ProgramPictures.h).

#include <memory>

#include "platform/gui/GdiPlus.h"

namespace ioview {

// Registers the K-line marks once (calling it again is harmless).
void RegisterKLinePictures();
// A new image of the mark of that number; null when the program has no such picture.
std::unique_ptr<Gdiplus::Image> LoadKLinePicture(UINT id);

}  // namespace ioview

// The trading-system mark shared by every K-line view: 550 for 1 (above the bar), 548 otherwise (below it).
// Loaded once per process; null when missing.
Gdiplus::Image* LoadMarkImage(int iAbove);
