#pragma once
// CStaticSetColor: a colour cell: a rectangle filled with a colour the user picks with the colour dialog
// (a click), optionally marked with a check sign drawn in the colour's inverse. 0xFF000000 means no colour:
// the cell then shows the button face. Owners read m_clrColor directly.
//
// Runs on the UI thread.

#include "platform/gui/Static.h"

class CStaticSetColor : public CStatic
{
public:
  static const COLORREF NO_COLOR = 0xFF000000;

  CStaticSetColor() = default;
  ~CStaticSetColor() override;

  // Stores and paints the colour at once when it differs from the stored one.
  void SetColor(COLORREF clr);
  // SetColor, then the mark "√" with a colour, no text without one.
  void SetColorAndText(COLORREF clr);
  void ClearText();

  // The colour of the text on a colour: each of red, green and blue complemented.
  static COLORREF InvertColor(COLORREF clr) { return (~clr) & 0x00FFFFFF; }

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;

  COLORREF m_clrColor = NO_COLOR;

protected:
  // Asks the user for a colour (the colour dialog, starting at black); FALSE when cancelled.
  virtual BOOL PickColor(COLORREF& clr);

private:
  void PaintCell(CDC* pDC);
  void PaintNow();
};
