#pragma once
// CIndexDrawer: the node drawer of indicator output lines (one drawer per curve, made by the views from a formula
// result's drawing kind, attribute, width and colour). It paints lines, sticks, volume bars, dots, bars between two
// prices, candles, icons and texts into the chart buffer and the same shapes in the curve's id colour into the
// pick buffer, resolves the line's colour (explicit, the volume colour or one of the sixteen guide-line colours)
// and marks the curve when it is selected. Runs on the UI thread.

#include "chart/NodeDrawer.h"
#include "platform/core/String.h"

class CWnd;

class CIndexDrawer : public CNodeDrawer
{
public:
  // Drawing kinds.
  enum
  {
    KPlainLine = 0,
    KVolumeBars = 1,
    KSticks = 2,
    KCircles = 3,
    KLineStick = 4,
    KCrossDot = 5,
    KColorSticks = 6,
    KNoShape = 8,
    KPenCommands = 9,
    KPriceBars = 11,
    KIcons = 12,
    KTexts = 13,
    KKLines = 14,
  };
  // Attributes.
  enum
  {
    KAttrNoDraw = 15,
    KAttrNoTitle = 16,
  };
  // Colours that are not RGB values: the view's volume colour, and the automatic guide-line colour.
  static constexpr COLORREF KVolumeColor = (COLORREF)-2;
  static constexpr COLORREF KAutoColor = (COLORREF)-1;
  // The K-line extra word that means the program-wide draw type.
  static constexpr int KProgramDrawType = 0xFFFF;
  // A line width from 100 up marks a dotted line of the width less 100.
  static constexpr int KDottedWidth = 100;

  CIndexDrawer(CWnd* pView, int nKind, int nAttr, int nLineWidth, COLORREF clrLine, int nExtra);
  ~CIndexDrawer() override = default;

  void Draw(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, CNodeDrawerDataArray& records) override;
  BOOL IsShowTitle() override { return m_iAttr != KAttrNoTitle; }
  BOOL IsExcludeFromAxis() override { return m_iAttr == KAttrNoDraw; }

  int GetAttr() const { return m_iAttr; }
  int GetExtra() const { return m_iExtra; }
  int GetLineWidth() const { return m_iLineWidth; }
  COLORREF GetLineColor() const { return m_clrLine; }

  // The program-wide K-line draw type (0 and 1 candles, 2 OHLC bars, 3 close line, 4 tower bars), set by the
  // K-line view when the user changes it; 1 until then.
  static int GetKLineDrawType();
  static void SetKLineDrawType(int nType);

private:
  struct DrawContext;

  void DrawPlainLine(DrawContext& c);
  void DrawSticks(DrawContext& c);
  void DrawPenCommands(DrawContext& c);
  void DrawPriceBars(DrawContext& c);
  void DrawIcons(DrawContext& c);
  void DrawTexts(DrawContext& c);
  void DrawKLines(DrawContext& c);
  void DrawSelectMarks(DrawContext& c, bool stickFamily);
  int CollectStickBars(DrawContext& c, bool perColumn, CArray<CRect, CRect&>& rects,
                       CArray<CNodeDrawerData*, CNodeDrawerData*>& bars);
  CString GetLineText(CChartCurve* pCurve) const;
  // Draws the shapes on the chart DC and, in the curve's pick colour, on the pick DC.
  template <class Shapes>
  void DrawTwice(DrawContext& c, int pickWidth, Shapes shapes);

  int m_iAttr;
  int m_iExtra;
  int m_iLineWidth;
  COLORREF m_clrLine;
  CWnd* m_pView;
};
