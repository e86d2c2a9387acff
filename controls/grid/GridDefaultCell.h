#pragma once
// CGridDefaultCell: one of the four default cells of a grid (normal, fixed row, fixed column, fixed
// corner). It supplies the format, colours, font and margin that cells leave unset, and its size is the
// width of new columns and the height of new rows. It is always read-only and ignores data, state and
// coordinates. Setting its font measures " XXXXXXXXXX高度 " in it: that extent (4 pixels taller) becomes
// the size and the width of a space the margin.
//
// Runs on the UI thread, with its grid.

#include "controls/grid/GridCell.h"
#include "platform/gui/Font.h"

class CGridDefaultCell : public CGridCell
{
  DECLARE_DYNCREATE(CGridDefaultCell)

public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  void SetData(LPARAM) override {}
  void SetState(DWORD) override {}
  DWORD GetState() override { return CGridCell::GetState() | GVIS_READONLY; }
  void SetCoords(int, int) override {}
  void SetFont(const LOGFONT* plf) override;
  LOGFONT* GetFont() override { return m_plfFont.get(); }
  CFont* GetFontObject() override;

  int GetWidth() const { return m_Size.cx; }
  int GetHeight() const { return m_Size.cy; }
  void SetWidth(int nWidth) { m_Size.cx = nWidth; }
  void SetHeight(int nHeight) { m_Size.cy = nHeight; }

protected:
  CSize m_Size{30, 10};
  CFont m_Font;
};
