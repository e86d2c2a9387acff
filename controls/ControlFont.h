#pragma once
// The caption fonts of the skinned buttons and labels: a font description changed by height and face, and
// the font made again from it.
//
// UI thread.

#include "platform/core/WinTypes.h"

class CFont;

namespace controls {

// Height in pixels (the description gets minus it, a character height) and face.
void SetHeightAndFace(LOGFONT& lf, int iHeight, LPCTSTR lpszFaceName);
// Makes the font of the description again; a second try when the first fails.
void RemakeFont(CFont& font, const LOGFONT& lf);

}  // namespace controls
