/*
 * Edits a font description in place and rebuilds a font from it.
 */
#include "controls/ControlFont.h"

#include <cwchar>

#include "platform/gui/Font.h"

namespace controls {

void SetHeightAndFace(LOGFONT& lf, int iHeight, LPCTSTR lpszFaceName)
{
  lf.lfHeight = -iHeight;
  // wcsncpy adds no terminator when the name fills all 31 characters.
  std::wcsncpy(lf.lfFaceName, lpszFaceName ? lpszFaceName : L"", LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

void RemakeFont(CFont& font, const LOGFONT& lf)
{
  font.DeleteObject();
  if (!font.CreateFontIndirect(&lf)) font.CreateFontIndirect(&lf);
}

}  // namespace controls
