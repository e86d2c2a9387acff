#pragma once
// CGridCellSymbol: the report cell of values that carry a sign. A leading "+" draws the value in the
// Rise colour, "-" in Fall, anything else (a leading space too) in Keep; the sign itself is hidden unless
// its show flag is set (0x1 "+", 0x2 space, 0x4 "-"). The stored text keeps its sign at all times except
// while the cell draws. The sign's colour becomes the cell's own text colour, unless the owner fixed
// its own colour (SetFixedTextClr).
// CGridCellSymbolColor: the same with three colours of the cell's own instead of the face colours.
//
// Runs on the UI thread, with its grid.

#include "controls/grid/GridCellSys.h"

// Sign show flags.
#define GCS_SHOW_PLUS 0x1
#define GCS_SHOW_SPACE 0x2
#define GCS_SHOW_MINUS 0x4

class CGridCellSymbol : public CGridCellSys
{
  DECLARE_DYNCREATE(CGridCellSymbol)

public:
  CGridCellSymbol();
  ~CGridCellSymbol() override;

  void SetSignFlags(UINT nFlags) { m_nSignFlags = nFlags; }
  UINT GetSignFlags() const { return m_nSignFlags; }
  void SetFixedTextClr(const BOOL& bFixed) { m_bFixedTextClr = bFixed; }
  BOOL GetFixedTextClr() const { return m_bFixedTextClr; }
  // The names other views use for the same setters.
  void SetSignShowFlags(UINT nFlags) { SetSignFlags(nFlags); }
  void SetKeepOwnColor(const BOOL& bKeep) { SetFixedTextClr(bKeep); }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

protected:
  // What the leading character of the text decides: its colour (one of the three given) and whether the
  // character is hidden.
  struct T_Sign
  {
    COLORREF clr;
    bool bStrip;
  };
  T_Sign ReadSign(COLORREF crKeep, COLORREF crRise, COLORREF crFall, COLORREF crOther) const;
  // Draws through draw() with the sign hidden as decided, the full text back afterwards.
  template <class DrawFn>
  BOOL DrawWithoutSign(const T_Sign& sign, DrawFn draw)
  {
    const CString full = m_strText;
    if (sign.bStrip) m_strText = full.Mid(1);
    const BOOL result = draw();
    if (sign.bStrip) m_strText = full;
    return result;
  }

  UINT m_nSignFlags = 0;
  BOOL m_bFixedTextClr = FALSE;
};

class CGridCellSymbolColor : public CGridCellSymbol
{
  DECLARE_DYNCREATE(CGridCellSymbolColor)

public:
  void SetKeepClr(const COLORREF& clr) { m_crKeep = clr; }
  void SetRiseClr(const COLORREF& clr) { m_crRise = clr; }
  void SetFallClr(const COLORREF& clr) { m_crFall = clr; }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

protected:
  COLORREF m_crKeep = RGB(255, 255, 255);
  COLORREF m_crRise = RGB(255, 255, 255);
  COLORREF m_crFall = RGB(255, 255, 255);
};
