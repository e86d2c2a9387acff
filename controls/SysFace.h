#pragma once
// The names of a view's face: the 73 colours (E_SysColor, the order of every colour array of views, pages
// and the face-scheme store), the four fonts (E_SysFont), the font record T_SysFont and the effect range of
// a face change. Light on purpose: controls and grids include it to ask a window for its colours.
//
// Value types; the message font is read on the UI thread.

#include "platform/core/WinTypes.h"

enum E_SysColor : int
{
  ESCBackground = 0,
  ESCText,
  ESCChartAxisLine,
  ESCXCoordinate,
  ESCYCoordinate,
  ESCKLineRise,
  ESCKLineKeep,
  ESCKLineFall,
  ESCRise,
  ESCKeep,
  ESCFall,
  ESCVolume,
  ESCAmount,
  ESCGridTitle,
  ESCGridLine,
  ESCGridSelected,
  ESCGridFixedBk,
  ESCSpliter,
  ESCVolumn2,
  ESCGuideLine1,
  ESCGuideLine2,
  ESCGuideLine3,
  ESCGuideLine4,
  ESCGuideLine5,
  ESCGuideLine6,
  ESCGuideLine7,
  ESCGuideLine8,
  ESCGuideLine9,
  ESCGuideLine10,
  ESCGuideLine11,
  ESCGuideLine12,
  ESCGuideLine13,
  ESCGuideLine14,
  ESCGuideLine15,
  ESCGuideLine16,
  ESCRealtimeUpdates,
  ESCStock_Name,
  ESCPriceField,
  ESCBuyBrokerage,
  ESCSellBrokerage,
  ESCSpreadsTrading,
  ESCNews,
  ESCRelatedStocks,
  ESCStockMvPE,
  ESCOtherFilds,
  ESCSeparator,
  ESCKMouseCursor,
  ESCHighCostAlert,
  ESCLowCostAlert,
  ESCTime,
  ESCProductName,
  ESCProductCode,
  ESCLatestPrice,
  ESCStockOpening,
  ESCHighest,
  ESCLowest,
  ESCYesterdayClose,
  ESCSingleVolume,
  ESCTotal,
  ESCEmptyVolume,
  ESCBuyVolume,
  ESCSellVolume,
  ESCChange,
  ESCChangeVolume,
  ESCOutsieVolume,
  ESCInsideVolume,
  ESCAmplitude,
  ESCYesterdayTotal,
  ESCAveragePrice,
  ESCBank,
  ESCSpotPrice,
  ESCMiddleVolume,
  ESCAcWinFrame,
  ESCCount  // 73
};

enum E_SysFont : int
{
  ESFNormal = 0,
  ESFSmall = 1,
  ESFBig = 2,
  ESFText = 3,
  ESFCount = 4
};

// How far a colour or font change spreads, and which face a new view takes.
enum E_FaceEffectRange : int
{
  EFERSingleIoView = 0,     // the view being styled
  EFERSameTypeIoView = 1,   // every view of its class; faces kept per view type
  EFERSameGroupIoView = 2,  // every view of its group id
  EFERSameTabIoView = 3,    // every view of its tab
  EFERSameChildFrame = 4,   // every view of its page; faces kept per page
};

// One font: a complete LOGFONT. A new record is the system's message font (the application font).
struct T_SysFont : public LOGFONT
{
  T_SysFont();
  T_SysFont(const LOGFONT& lf) : LOGFONT(lf) {}
  T_SysFont& operator=(const LOGFONT& lf)
  {
    LOGFONT::operator=(lf);
    return *this;
  }
};

// The system's message font as a LOGFONT (height in pixels at the screen's logical resolution).
LOGFONT GetMessageLogFont();

// Point sizes and LOGFONT heights at a logical resolution: height = -MulDiv(points, dpi, 72),
// points = -MulDiv(height, 72, dpi). MulDiv rounds half away from zero.
int MulDivRound(int number, int numerator, int denominator);
inline int PointsToFontHeight(int points, int dpi) { return -MulDivRound(points, dpi, 72); }
inline int FontHeightToPoints(int height, int dpi) { return -MulDivRound(height, 72, dpi); }

// Two LOGFONTs that draw alike: face name, height, weight, character set and output precision equal.
bool IsSameDrawingFont(const LOGFONT& a, const LOGFONT& b);
