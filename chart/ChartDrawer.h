#pragma once
// CChartDrawer: the node drawer of the chart views' main curves: the time-sharing price and average lines, the
// tick line, the K-line close line and the K-line bar styles (hollow and filled candles, OHLC bars, tower bars),
// with the high and low price labels of a K-line main curve and the marks of a selected curve. It draws into the
// chart buffer only, so its curves are not found by picking. Runs on the UI thread.

#include "chart/NodeDrawer.h"
#include "platform/core/String.h"

class CFont;
class CWnd;

class CChartDrawer : public CNodeDrawer
{
public:
  enum
  {
    KPriceLine = 0,
    KAvgLine = 1,
    KCandleHollow = 2,
    KCandleSolid = 3,
    KCloseLine = 4,
    KOHLCBars = 5,
    KTickLine = 6,
    KTowerBars = 7,
  };

  // pView: the chart view whose colours and fonts are used.
  CChartDrawer(CWnd* pView, int nKind);
  ~CChartDrawer() override;

  void Draw(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, CNodeDrawerDataArray& records) override;

  // One colour per node of the curve while in use; CNodeData::KNoColor leaves a bar its rise, fall or keep colour.
  void SetUseBarColors(int bUse) { m_bBarColors = bUse; }
  void SetBarColors(const CArray<COLORREF, COLORREF>& colors) { m_aBarColors = colors; }
  // Overrides the kind's colours; -1 or 0xFF000000: none.
  void SetCustomColor(COLORREF clr) { m_clrCustom = clr; }
  COLORREF GetCustomColor() const { return m_clrCustom; }

  // A label with an arrow pointing at (x, y): the text box lies away from the plot's nearer vertical half and
  // stays inside the plot.
  static void DrawPriceMark(CDC* pDC, const CRect& plot, int x, int y, const CString& text, COLORREF clr);
  // How far beside its (x, y) the mark of the text reaches at most, its arrow and text box, in the DC's font.
  static int PriceMarkReach(CDC* pDC, const CString& text);
  // The font the K-line drawers write the price marks in.
  static CFont* PriceMarkFont(CWnd* pView);

private:
  bool HasCustomColor() const { return m_clrCustom != (COLORREF)-1 && m_clrCustom != 0xFF000000; }
  void DrawLine(CDC* pDC, int nStep, CChartCurve* pCurve, CNodeDrawerDataArray& records, int nCount);
  void DrawBars(CDC* pDC, int nStep, CChartCurve* pCurve, CNodeDrawerDataArray& records, int nCount);
  void DrawSelectMarks(CDC* pDC, int nStep, CChartCurve* pCurve, CNodeDrawerDataArray& records, int nCount);

  CWnd* m_pView;
  int m_bBarColors = 0;
  CArray<COLORREF, COLORREF> m_aBarColors;
  COLORREF m_clrCustom = (COLORREF)-1;
};
