#pragma once
// CGridCellNormalSys: the value cell of the virtual report grids (CGridCtrlNormalSys). It colours a value
// by its leading sign like the sign cell (Rise, Fall, Keep, Text for no sign) and draws it in one of five
// modes, chosen by the view on the grid's shared cell while it answers the display request:
//   0 text; 1 a bar of the value's share (0..1) of the width over the middle half of the height, from
//   the left, or from the right edge in a right-aligned cell; 2 a two-colour bar (first colour over the
//   value's share, second the track); 3 the bar of 1 with the percentage "12.3%" over it; 4 the bar of 2 with
//   the ratio "60:40" over it in the two bar colours. Text over a bar is drawn in the background colour.
// CGridCellNormal: the cell of the plain virtual grid (CGridCtrlNormal): the ordinary cell whose update
// colour falls back to the default cell's and whose width never falls below the grid's default width.
//
// Runs on the UI thread, with its grid.

#include <functional>

#include "controls/grid/GridCell.h"
#include "controls/grid/GridCellSymbol.h"

class CGridCellNormalSys : public CGridCellSymbol
{
  DECLARE_DYNCREATE(CGridCellNormalSys)

public:
  enum
  {
    DRAW_TEXT = 0,
    DRAW_BAR = 1,
    DRAW_TWO_COLOUR_BAR = 2,
    DRAW_PERCENT = 3,
    DRAW_RATIO = 4
  };

  CGridCellNormalSys();
  ~CGridCellNormalSys() override;

  void SetDrawMode(int nMode) { m_nDrawMode = nMode; }
  int GetDrawMode() const { return m_nDrawMode; }
  void SetBarColors(COLORREF crFirst, COLORREF crSecond)
  {
    m_crBarFirst = crFirst;
    m_crBarSecond = crSecond;
  }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL DrawBody(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd);
  BOOL DrawValueText(CDC* pDC, CRect rcCell, CRect rcText, CString strText, COLORREF clr);
  BOOL DrawRatioText(CDC* pDC, CRect rcCell, CRect rcText, CString strFirst, CString strSecond, COLORREF crFirst,
                     COLORREF crSecond, COLORREF crColon);

  // The texts of the percentage and ratio modes for a value: 0.1234 gives "12.3%"; 0.6 gives "60" and
  // "40", 0 gives " 0" and "100".
  static CString PercentText(double dValue);
  static void RatioTexts(double dValue, CString* pFirst, CString* pSecond);

protected:
  void DrawValueContent(CDC* pDC, const CRect& rcCell, CRect rcText, COLORREF crText, bool bPartial) override;
  // Moves a multi-line vertically centred text down to the middle of a cell of height nCellHeight.
  void CentreVertically(CDC* pDC, const CString& strText, int nCellHeight, CRect* pText);
  // The bar of mode 1 over the strip (the middle half of the text rectangle); its rectangle.
  CRect FillShareBar(CDC* pDC, const CRect& rcStrip, double dShare, COLORREF crBar);
  // The bar of mode 2: the first colour over the share, the second over the rest.
  void FillTwoColourBar(CDC* pDC, const CRect& rcStrip, double dShare);

  int m_nDrawMode = DRAW_TEXT;
  COLORREF m_crBarFirst = (COLORREF)-1;
  COLORREF m_crBarSecond = (COLORREF)-1;
};

class CGridCellNormal : public CGridCell
{
  DECLARE_DYNCREATE(CGridCellNormal)

public:
  // The own update colour, else the default cell's.
  COLORREF GetUpdateClr() override;
  CSize GetTextExtent(LPCTSTR szText, CDC* pDC = nullptr) override;

protected:
  // The sort triangle on the side away from the text: at the left of right-aligned and centred texts,
  // at the right of left-aligned ones; a text beside it ends in an ellipsis when it does not fit.
  int PlaceSortArrow(CRect* pRect, int nWidth, bool bVertical, UINT* pExtraFormat) override;
  // The plain virtual grid draws whatever cell it is handed: no merged-cell test.
  BOOL SkipsMergeCovered() const override { return FALSE; }
};
