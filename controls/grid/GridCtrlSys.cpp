/*
 * Sets the report defaults in the constructor and replaces the colour and fitting steps of
 * CGridCtrl. The colour getters choose at each call between the colour stored in the grid and one
 * from CGridCellSys::FaceColor. Both fitting methods measure the client area, have FitEqually
 * divide it, store the sizes, and then repaint and reset the scroll bars.
 */
#include "controls/grid/GridCtrlSys.h"

#include "controls/FaceInterface.h"
#include "controls/grid/GridCellSys.h"

IMPLEMENT_DYNCREATE(CGridCtrlSys, CGridCtrl)

CGridCtrlSys::CGridCtrlSys(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrl(nRows, nCols, nFixedRows, nFixedCols)
{
  m_nGridLines = GVL_NONE;
  m_bEditable = FALSE;
  m_bListMode = TRUE;
  m_bSingleRowSelection = TRUE;
  m_bSingleColSelection = TRUE;
  m_bTitleTips = FALSE;
  m_bAllowRowResize = FALSE;
  m_bAllowColumnHide = FALSE;
  m_bAllowRowHide = FALSE;
  m_pRtcDefault = RUNTIME_CLASS(CGridCellSys);
  m_bUseOwnColors = FALSE;
}

CGridCtrlSys::~CGridCtrlSys() = default;

COLORREF CGridCtrlSys::GetGridBkColor() const
{
  if (!GetStoreFace() || m_bUseOwnColors) return m_crGridBkColour;
  return CGridCellSys::FaceColor(const_cast<CGridCtrlSys*>(this), ESCBackground);
}

COLORREF CGridCtrlSys::GetGridLineColor() const
{
  // The own-colours flag is not asked here; it governs the background only.
  if (!GetStoreFace()) return m_crGridLineColour;
  return CGridCellSys::FaceColor(const_cast<CGridCtrlSys*>(this), ESCGridLine);
}

void CGridCtrlSys::FitEqually(std::vector<UINT>& sizes, int total)
{
  const int count = (int)sizes.size();
  if (count <= 0) return;
  const int each = total / count;
  for (UINT& size : sizes) size = (UINT)std::max(each, 0);
  // With 5 pixels for 8 items each part is 0; going on would divide by zero in the modulo below.
  if (each <= 0) return;
  // The total modulo one part goes one pixel each to the first items, round again while pixels are left;
  // with as many parts as fit evenly (1230 in 40 parts of 30) nothing is handed out and the rest stays empty.
  int left = total % each;
  for (int i = 0; left > 0; i = (i + 1) % count, --left) ++sizes[i];
}

void CGridCtrlSys::ExpandColumnsToFit(BOOL)
{
  if (m_nColCount <= 0) return;
  EnableScrollBars(SB_HORZ, FALSE);
  CRect client;
  GetClientRect(&client);
  std::vector<UINT> widths((size_t)m_nColCount);
  FitEqually(widths, client.Width());
  // Old widths do not count, so a column hidden at 0 gets its share and shows again.
  for (int col = 0; col < m_nColCount; ++col) SetColWidthRaw(col, (int)widths[col]);
  Refresh();
  ResetScrollBars();
}

void CGridCtrlSys::ExpandRowsToFit(BOOL)
{
  if (m_nRowCount <= 0) return;
  EnableScrollBars(SB_VERT, FALSE);
  CRect client;
  GetClientRect(&client);
  std::vector<UINT> heights((size_t)m_nRowCount);
  FitEqually(heights, client.Height());
  m_arRowHeights = heights;
  Refresh();
  ResetScrollBars();
}
