#pragma once
// IChartViewHost: what the chart engine reads of the chart view that owns it. The chart-view base implements it
// next to CChartRegionViewParam; the engine finds it by casting the view window (CChartRegionViewParam::GetView),
// and a view window that does not implement it counts as a plain window: no active cross cursor, view kind 0 for
// the rules that depend on it, the default face colours below. The view's own records (the merchandise data
// sets, their indicator instances and output lines) are read only through these operations.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CChartCurve;
class CChartRegion;
class CFont;
class CNodeSequence;
class CWnd;
struct LOGFONT;

class IChartViewHost
{
public:
  // Chart kinds of the views.
  enum
  {
    KChartTrend = 0,
    KChartKLine = 1,
    KChartTick = 2,
    KChartExpTrend = 3,
    KChartKLineArbitrage = 4,
    KChartTrendArbitrage = 5,
  };

  virtual ~IChartViewHost() = default;

  virtual int GetChartKind() const = 0;
  virtual CChartRegion* GetMainRegion() const = 0;
  virtual CChartRegion* GetPriceMarkerRegion() const = 0;
  // The curve the view keeps as picked; the engine clears it when a curve is removed.
  virtual CChartCurve* GetHotCurve() const = 0;
  virtual void SetHotCurve(CChartCurve* pCurve) = 0;
  // The sub-charts, by the region each is shown in.
  virtual int GetSubChartCount() const = 0;
  virtual CChartRegion* GetSubChartRegion(int nIndex) const = 0;
  // The merchandise data sets (main merchandise first): the node sequence of each set's main curve, null when
  // the set has none. The first one is the reference for rise and fall.
  virtual int GetDataSetCount() const = 0;
  virtual CNodeSequence* GetDataSetNodes(int nIndex) const = 0;
  // The text of the indicator output line drawn by pCurve: pOwnerRecord is the data set a node sequence points
  // to (CNodeSequence::GetUserData); only indicator instances shown in pRegion count. False when none is found.
  virtual BOOL GetIndexLineText(void* pOwnerRecord, const CChartRegion* pRegion, const CChartCurve* pCurve,
                                CString& text) const = 0;
  virtual int IsPriceRising() const = 0;
  virtual int IsCrossReportSuppressed() const = 0;
  // A chart region of the view goes: the view drops what it keeps for it.
  virtual void OnChartRegionRemoved(CChartRegion* pRegion) = 0;

  // Face: colours by face key (0..72) and fonts 0..3 (Big, Normal, Small, Text).
  virtual COLORREF GetIoViewColor(int nKey) const = 0;
  virtual CFont* GetIoViewFontObject(int nIndex) = 0;
  virtual const LOGFONT* GetIoViewFont(int nIndex) const = 0;

  // The setting that colours volume sticks of non-K-line views by buy and sell.
  virtual BOOL IsShowVolBuySellColor() const { return FALSE; }
  // The view is the main frame's active view (the latest-price marker shows only there).
  virtual BOOL IsActiveIoView() const { return FALSE; }
  // The page the view belongs to is being built: screen flushes wait.
  virtual BOOL IsPageLoading() const { return FALSE; }
};

// Face colour keys the engine uses.
enum E_ChartColor
{
  ECC_Background = 0,
  ECC_Text = 1,
  ECC_ChartAxisLine = 2,
  ECC_KLineRise = 5,
  ECC_KLineKeep = 6,
  ECC_KLineFall = 7,
  ECC_Rise = 8,
  ECC_Keep = 9,
  ECC_Fall = 10,
  ECC_Volume = 11,
  ECC_Amount = 12,
  ECC_Volume2 = 18,
  ECC_GuideLine1 = 19,
  ECC_SubChartText = 19,
  ECC_TitleBackground = 34,
  ECC_MouseCursor = 46,
};

IChartViewHost* ChartViewHostOf(CWnd* pView);
// The view's colour for a face key, or the default face's when the view is not a chart view.
COLORREF ChartViewColor(CWnd* pView, int nKey);
// The view's font object 0..3, or null (the DC's current font stays).
CFont* ChartViewFont(CWnd* pView, int nIndex);
// The default face: black background, red for rising, green for falling.
COLORREF DefaultChartColor(int nKey);
// 0xFFFFFF minus the colour: what XOR marks and finished user-drawn lines are drawn in.
inline COLORREF InverseColor(COLORREF clr) { return 0xFFFFFFu - (clr & 0xFFFFFFu); }
