/*
 * Turns the application's Qt font into a LOGFONT and offers the rounding and comparison helpers
 * that go with it.
 */
#include "ioview/SysFace.h"

#include <QFont>
#include <QGuiApplication>

#include <cwchar>
#include <string>

#include "platform/gui/Font.h"

T_SysFont::T_SysFont() : LOGFONT(GetMessageLogFont()) {}

LOGFONT GetMessageLogFont()
{
  // Without a Qt application object there is no application font to ask for.
  if (!qGuiApp) return platform::DefaultGuiLogFont();
  const QFont font = QGuiApplication::font();
  LOGFONT lf;
  // Qt reports -1 for the size unit the font was not set in, so pixels are tried first, then
  // points, then 9 points.
  if (font.pixelSize() > 0)
    lf.lfHeight = -font.pixelSize();
  else
    lf.lfHeight = PointsToFontHeight(font.pointSize() > 0 ? font.pointSize() : 9, 96);
  lf.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic() ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::wstring family = font.family().toStdWString();
  wcsncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  return lf;
}

// Rounds halves away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
int MulDivRound(int number, int numerator, int denominator)
{
  if (denominator == 0) return -1;
  const long long product = (long long)number * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const long long a = product < 0 ? -product : product;
  const long long d = denominator < 0 ? -(long long)denominator : denominator;
  const long long q = (a + d / 2) / d;
  return (int)(negative ? -q : q);
}

bool IsSameDrawingFont(const LOGFONT& a, const LOGFONT& b)
{
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
