// The scatter chart's layout and painting: the panel grids, the rectangles of the chart and its label strips,
// the chart buffer (grid, axes, labels, stars, own stocks) and the overlay of the cursor decorations.
#include "ioview/starry/IoViewStarry.h"

#include <algorithm>

#include "common/Language.h"
#include "controls/grid/GridCellSys.h"
#include "ioview/report/ReportScheme.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"

namespace {

// What is left of a rectangle with another cut out of it: up to four rectangles, appended.
void StarrySubtractRect(const CRect& rc, const CRect& cut, std::vector<CRect>& out)
{
  // The bands above and below the cut take the full width of rc, the side pieces only the height
  // of the overlap, so no two pieces share a pixel. Cutting (40,40,60,60) out of (0,0,100,100)
  // gives (0,0,100,40), (0,60,100,100), (0,40,40,60) and (60,40,100,60). A rectangle that is
  // wholly covered adds nothing.
  CRect inside;
  if (!inside.IntersectRect(&rc, &cut)) {
    out.push_back(rc);
    return;
  }
  if (rc.top < inside.top) out.push_back(CRect(rc.left, rc.top, rc.right, inside.top));
  if (inside.bottom < rc.bottom) out.push_back(CRect(rc.left, inside.bottom, rc.right, rc.bottom));
  if (rc.left < inside.left) out.push_back(CRect(rc.left, inside.top, inside.left, inside.bottom));
  if (inside.right < rc.right) out.push_back(CRect(inside.right, inside.top, rc.right, inside.bottom));
}

constexpr COLORREF kStarryPanelText = RGB(160, 160, 160);
constexpr COLORREF kStarryOwnStock = RGB(255, 255, 0);
constexpr COLORREF kStarryEdgeLine = RGB(0, 255, 255);
constexpr COLORREF kStarryValueBox = RGB(10, 100, 166);
// A right-aligned text too wide for its cell is cut at its end with an ellipsis: cut at its beginning, a value
// that lost its leading digits would read as another value (a plainly wrong figure).
constexpr UINT kStarryCellRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kStarryCellLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
// Used in two ways: as the smallest size of a grid cell where the chart has room for one, and as
// the least distance between the last inner grid line and the chart's far border.
constexpr int kStarryGridStep = 80;
constexpr int kStarryInfoRows = 10;
constexpr int kStarryZoomRows = 3;

CString StarryDrawText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The panel grids' look: cells of one alignment and font in grey on black, no lines.
void SetUpPanelGrid(CGridCtrlSys& grid, UINT format, const LOGFONT* font, BOOL selectable)
{
  grid.SetUseOwnColors(TRUE);
  grid.SetGridBkColor(0);
  grid.SetTextColor(kStarryPanelText);
  grid.SetTextBkColor(0);
  grid.SetFixedBkColor(0);
  // The grid keeps one default cell for each pairing of fixed or plain row with fixed or plain
  // column. All four get the same look, so a cell without settings of its own looks alike wherever
  // it stands.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      CGridCellBase* cell = grid.GetDefaultCell(fixedRow, fixedCol);
      cell->SetFormat(format);
      cell->SetTextClr(kStarryPanelText);
      cell->SetBackClr(0);
      cell->SetFont(font);
    }
  grid.EnableGridLines(0);
  grid.EnableSelection(selectable);
}

}  // namespace

// ---- the panel ----

void CIoViewStarry::CreatePanel()
{
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // The grids start with empty rectangles; RecalcLayout gives them their places, taking the
  // heights of the upper and lower one from their rows.
  m_GridInfo.Create(CRect(0, 0, 0, 0), this, KStarryInfoGridId, style);
  m_GridZoom.Create(CRect(0, 0, 0, 0), this, KStarryZoomGridId, style);
  m_GridList.Create(CRect(0, 0, 0, 0), this, KStarryListGridId, style);
  SetUpPanelGrid(m_GridInfo, kStarryCellRight, GetIoViewFont(ESFBig), FALSE);
  SetUpPanelGrid(m_GridZoom, kStarryCellLeft, GetIoViewFont(ESFNormal), FALSE);
  SetUpPanelGrid(m_GridList, kStarryCellRight, GetIoViewFont(ESFBig), TRUE);
  m_GridList.SetSingleRowSelection(TRUE);
  m_GridList.SetListMode(TRUE);
  m_GridInfo.SetRowCount(kStarryInfoRows);
  m_GridInfo.SetColumnCount(2);
  m_GridZoom.SetRowCount(kStarryZoomRows);
  m_GridZoom.SetColumnCount(1);
  m_GridList.SetColumnCount(2);
  for (CGridCtrlSys* grid : {&m_GridInfo, &m_GridList}) {
    grid->SetColumnWidth(0, KStarryPanelWidth / 2);
    grid->SetColumnWidth(1, KStarryPanelWidth / 2);
  }
  m_GridZoom.SetColumnWidth(0, KStarryPanelWidth);

  CRect screen(0, 0, 0, 0);
  m_XSBList.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, screen, KStarryListBarId);
  m_XSBList.SetOwner(&m_GridList);
  m_XSBList.SetBkColor(0);
  m_GridList.SetScrollBarCtrls(nullptr, &m_XSBList);
  // Comes last because it writes into rows and columns that must exist by then.
  CreatePanelTexts();
}

// Fills the fixed captions: column 0 of the info grid and the single column of the zoom grid. The
// key and text arrays run in parallel with the row as index, so a row added or moved must change
// in both. The values in column 1 come later, from RefreshInfoPanel and ShowStarCount.
void CIoViewStarry::CreatePanelTexts()
{
  static const wchar_t* const kKeys[kStarryInfoRows] = {
      L"IoViewStarry_2588_0", L"IoViewStarry_2593_0", L"IoViewStarry_2597_0", L"IoViewStarry_2601_0",
      L"IoViewStarry_2606_0", L"IoViewStarry_2610_0", L"IoViewStarry_2615_0", L"IoViewStarry_2619_0",
      L"IoViewStarry_2623_0", L"IoViewStarry_2627_0"};
  static const wchar_t* const kTexts[kStarryInfoRows] = {L"星空类型", L"当前集合", L"品种数量", L"画面星星", L"当前品种",
                                                         L"品种代码", L"现价",     L"涨幅",     L"X轴坐标",  L"Y轴坐标"};
  for (int row = 0; row < kStarryInfoRows; ++row) {
    m_GridInfo.SetItemText(row, 0, StarryDrawText(kKeys[row], kTexts[row]));
    m_GridInfo.SetItemFormat(row, 0, kStarryCellLeft);
    // The border goes on both columns of a row so that it runs across the panel; a cell of another
    // class than CGridCellSys is left as it is.
    if (row == 0 || row == 3 || row == 9)
      for (int col = 0; col < 2; ++col)
        if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridInfo.GetCell(row, col))) cell->SetBorderFlags(0x80);
  }
  static const wchar_t* const kZoomKeys[kStarryZoomRows] = {L"IoViewStarry_2640_0", L"IoViewStarry_2646_0",
                                                             L"IoViewStarry_2651_0"};
  static const wchar_t* const kZoomTexts[kStarryZoomRows] = {L"X轴: ", L"Y轴: ", L"共筛选: "};
  for (int row = 0; row < kStarryZoomRows; ++row) m_GridZoom.SetItemText(row, 0, StarryDrawText(kZoomKeys[row], kZoomTexts[row]));
  if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridZoom.GetCell(0, 0))) cell->SetBorderFlags(0x20);
  for (CGridCtrlSys* grid : {&m_GridInfo, &m_GridZoom, &m_GridList}) {
    // Row heights are settled here, once fonts and texts are in. RecalcLayout multiplies the
    // height of row 0 by the row count, so it counts on the rows of a grid being equally high.
    grid->AutoSizeRows();
    grid->Refresh();
  }
}

// Changes the text without repainting; the caller follows with Refresh for the grid or RedrawCell
// for the one cell.
void CIoViewStarry::SetPanelCell(CGridCtrlSys& grid, int iRow, int iCol, const CString& StrText)
{
  grid.SetItemText(iRow, iCol, StrText);
}

void CIoViewStarry::RefreshInfoPanel()
{
  if (!m_GridInfo.GetSafeHwnd()) return;
  SetPanelCell(m_GridInfo, 0, 1, m_AxisType.m_StrName);
  if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridInfo.GetCell(0, 1))) cell->SetTextClrIndex(ESCVolume);
  SetPanelCell(m_GridInfo, 1, 1, m_Block.m_StrBlockName);
  // Rows 2 and 3 both start with the number of members in the block. Row 3 is provisional:
  // ShowStarCount replaces it at the end of the next paint with the number of stars that have a
  // place.
  const CString count = CString::Formatted(L"%d", (int)m_Block.m_aMerchs.GetSize());
  SetPanelCell(m_GridInfo, 2, 1, count);
  SetPanelCell(m_GridInfo, 3, 1, count);
  for (int row = 0; row < 4; ++row) m_GridInfo.SetItemFormat(row, 1, kStarryCellRight);
  m_GridInfo.Refresh();
}

// Compares with the text already shown, so the cell is redrawn just when the count has changed.
// With 300 members of which 280 have a star, row 3 goes from 300 to 280 once and then stays quiet.
void CIoViewStarry::ShowStarCount()
{
  if (!m_GridInfo.GetSafeHwnd()) return;
  const CString count = CString::Formatted(L"%d", (int)m_mapStars.size());
  if (m_GridInfo.GetItemText(3, 1) == count) return;
  SetPanelCell(m_GridInfo, 3, 1, count);
  m_GridInfo.RedrawCell(3, 1);
}

// Repaints everything the view shows, child windows included. The stale flag makes the next
// DrawCursorOverlay take over the whole chart buffer instead of the areas it remembers.
void CIoViewStarry::RefreshAll()
{
  RefreshInfoPanel();
  for (CGuiTabWnd* bar : {&m_TabBlocks, &m_TabAxes})
    if (bar->GetSafeHwnd()) bar->Invalidate();
  if (m_GridZoom.GetSafeHwnd()) m_GridZoom.Refresh();
  if (m_GridList.GetSafeHwnd()) m_GridList.Refresh();
  m_bOverlayStale = true;
  if (GetSafeHwnd()) Invalidate();
}

// ---- layout ----

void CIoViewStarry::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewStarry::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int W = client.Width(), H = client.Height();
  const CRect oldPanel = m_rcPanel;
  // Emptied first because a window too small for the chart skips the assignments below. The
  // drawing methods test these rectangles for emptiness and then draw nothing.
  m_rcYAxis.SetRectEmpty();
  m_rcXAxis.SetRectEmpty();
  m_rcChart.SetRectEmpty();
  m_rcPanel.SetRectEmpty();

  const int panel = KStarryPanelWidth;
  CRect P = client;
  P.left = client.right - panel;
  m_rcPanel = P;
  const int h1 = m_GridInfo.GetRowCount() > 0 ? m_GridInfo.GetRowCount() * m_GridInfo.GetRowHeight(0) : 200;
  const int h2 = m_GridZoom.GetRowCount() > 0 ? m_GridZoom.GetRowCount() * m_GridZoom.GetRowHeight(0) : 65;
  m_GridInfo.MoveWindow(P.left, P.top, panel, h1);
  m_GridInfo.ExpandColumnsToFit();
  P.top += h1;
  // The zoom grid sits at the bottom if it fits below the info grid, otherwise directly under it.
  // In a client 600 high with h1 = 250 and h2 = 75 it starts at 525 and the list gets 250 to 525.
  // At a height of 300 only 50 are left, so it starts at 250 and the list's height becomes 0.
  const int zoomTop = h2 < P.Height() ? P.bottom - h2 : P.top;
  m_GridZoom.MoveWindow(P.left, zoomTop, panel, h2);
  m_GridZoom.ExpandColumnsToFit();
  P.bottom = zoomTop;
  // The list takes what is left; its scroll bar keeps the empty rectangle it was made with.
  m_GridList.MoveWindow(P.left, P.top, std::max<int>(0, P.Width()), std::max<int>(0, P.Height()));
  m_GridList.ExpandColumnsToFit();

  CRect R = client;
  R.right = client.right - panel;
  const int chartWidth = W - panel;
  if (chartWidth < 0) {
    m_TabBlocks.MoveWindow(CRect(0, 0, 0, 0));
    m_TabAxes.MoveWindow(CRect(0, 0, 0, 0));
  } else if (chartWidth > 10) {
    const int t = m_TabBlocks.GetStripThickness();
    // Each bar starts with half of the width; m and o are the widths their tabs ask for. For a
    // width of 801 the halves are 0-400 and 400-800. With m = 300, o = 450 both fit: 0-300 and
    // 350-800. With m = 500, o = 350 the axis bar takes 450-800 and the block bar ends at 448.
    // With m = 350, o = 500 the block bar takes 0-350 and the axis bar starts at 352. If both
    // exceed their half, the halves stay.
    const int half = chartWidth / 2;
    CRect block(R.left, R.bottom - t, R.left + half, R.bottom);
    CRect axis(R.left + half, R.bottom - t, R.right - 1, R.bottom);
    const int m = m_TabBlocks.CalcTabsExtent().cx, o = m_TabAxes.CalcTabsExtent().cx;
    if (block.Width() + axis.Width() >= m + o) {
      block.right = block.left + m;
      axis.left = axis.right - o;
    } else if (o < axis.Width()) {
      axis.left = axis.right - o;
      block.right = axis.left - 2;
    } else if (m < half) {
      block.right = block.left + m;
      axis.left = block.right + 2;
    }
    m_TabBlocks.MoveWindow(block);
    m_TabAxes.MoveWindow(axis);
    R.bottom -= t;
    if (H - t > 10) {
      // Carves the label strips off the left and the bottom. For a width of 800 and 575 left in
      // height, the Y strip becomes (0,10,62,550), the X strip (62,550,790,575) and the chart
      // (62,10,790,550), the margins of 10 at the top and right included. In a tiny window the
      // chart may end up with no or negative extent, which counts as empty.
      const int w = std::min(chartWidth, 62), u = std::min(H - t, 25);
      m_rcYAxis = CRect(R.left, R.top, R.left + w, R.bottom - u);
      R.left += w;
      m_rcXAxis = CRect(R.left, R.bottom - u, R.right, R.bottom);
      R.bottom -= u;
      m_rcChart = R;
      m_rcYAxis.top += 10;
      m_rcChart.top += 10;
      m_rcChart.right -= 10;
      m_rcXAxis.right -= 10;
    }
  }
  // The panel rectangle hangs on the client's right edge and spans its height, so it differs
  // whenever the window's size has changed. The stars are placed anew just in that case, and after
  // m_rcChart has its new value.
  if (m_rcPanel != oldPanel) PlaceStars(m_Block.m_aMerchs);
  m_bOverlayStale = true;
}

// Divides the chart into cells of at least 80 pixels and spreads the remainder over them. A height
// of 540 gives 6 rows of 80 + 60 / 6 = 90. The integer division may leave a few pixels over: a
// width of 728 gives 9 columns of 80, which cover 720. A side shorter than 80 becomes a single
// cell. An empty chart returns false with all four results 0.
bool CIoViewStarry::GetGridCellSize(int& iRows, int& iRowHeight, int& iCols, int& iColWidth) const
{
  const int h = m_rcChart.Height(), w = m_rcChart.Width();
  iRows = iCols = 0;
  iRowHeight = iColWidth = 0;
  if (h <= 0 || w <= 0) return false;
  iRows = h / kStarryGridStep;
  if (iRows == 0) {
    iRows = 1;
    iRowHeight = h;
  } else {
    iRowHeight = kStarryGridStep + (h % kStarryGridStep) / iRows;
  }
  iCols = w / kStarryGridStep;
  if (iCols == 0) {
    iCols = 1;
    iColWidth = w;
  } else {
    iColWidth = kStarryGridStep + (w % kStarryGridStep) / iCols;
  }
  return true;
}

// Five labels share the strip unless that makes them narrower than a grid column; then each takes
// a column's width. A strip of 728 gives 5 steps of 145. One of 300 would give 60, less than the
// column width of 100, so it gets 3 steps of 100.
void CIoViewStarry::GetXLabelCells(int& iCount, int& iStep) const
{
  int rows = 0, rowHeight = 0, cols = 0, colWidth = 0;
  GetGridCellSize(rows, rowHeight, cols, colWidth);
  const int width = m_rcXAxis.Width();
  iCount = 5;
  iStep = width / 5;
  if (iStep < colWidth && colWidth > 0) {
    iCount = std::max(1, width / colWidth);
    iStep = colWidth;
  }
}

// ---- buffers ----

bool CIoViewStarry::EnsureBuffer(CDC& dc, CBitmap& bitmap, CDC* pTarget)
{
  // Returns true with a memory DC whose bitmap covers the client area, reusing the existing one if
  // it is large enough. A null pTarget is therefore fine as long as no new buffer has to be made.
  CRect client;
  GetClientRect(&client);
  if (dc.GetSafeHdc()) {
    // Made at the screen's size; a window larger than its screen (spread over two) gets a larger one.
    BITMAP have{};
    if (bitmap.GetBitmap(&have) && have.bmWidth >= client.Width() && have.bmHeight >= client.Height()) return true;
    // The DC goes first: a bitmap must not be deleted while it is still selected into a DC.
    dc.DeleteDC();
    bitmap.DeleteObject();
  }
  if (!pTarget) return false;
  // Taking at least the screen's size lets ordinary resizing keep the same bitmap. A new bitmap
  // holds no picture yet; filling it is up to the caller.
  const int cx = std::max<int>(pTarget->GetDeviceCaps(HORZRES), client.Width());
  const int cy = std::max<int>(pTarget->GetDeviceCaps(VERTRES), client.Height());
  if (cx <= 0 || cy <= 0 || !dc.CreateCompatibleDC(pTarget) || !bitmap.CreateCompatibleBitmap(pTarget, cx, cy)) {
    // If the bitmap could not be made, the DC is removed too. Otherwise the next call would find a
    // DC and take the path for an existing buffer.
    if (dc.GetSafeHdc()) dc.DeleteDC();
    return false;
  }
  dc.SelectObject(&bitmap);
  return true;
}

// Frees both buffers; EnsureBuffer makes them again when they are next needed. The remembered
// decoration areas describe a picture that is gone, so they are dropped and the next overlay is
// built in full.
void CIoViewStarry::DropBuffers()
{
  for (CDC* dc : {&m_dcChart, &m_dcOverlay})
    if (dc->GetSafeHdc()) dc->DeleteDC();
  m_bmpChart.DeleteObject();
  m_bmpOverlay.DeleteObject();
  m_bOverlayStale = true;
  m_aOverlayDecorations.clear();
}

// Copies between buffers and window at equal coordinates, so source and target must both use
// client coordinates. The tab bars and the panel are windows that paint themselves and must not be
// painted over. A null pAreas means the whole client area, while an empty list copies nothing.
void CIoViewStarry::BlitExcluding(CDC* pTarget, CDC* pSource, const std::vector<CRect>* pAreas)
{
  if (!pTarget || !pSource || !pSource->GetSafeHdc()) return;
  std::vector<CRect> excluded;
  for (CWnd* bar : {(CWnd*)&m_TabBlocks, (CWnd*)&m_TabAxes}) {
    if (!bar->GetSafeHwnd() || !bar->IsWindowVisible()) continue;
    CRect rc;
    bar->GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates; everything else here is in client coordinates.
    ScreenToClient(&rc);
    excluded.push_back(rc);
  }
  excluded.push_back(m_rcPanel);
  if (!pAreas) {
    // The whole picture: one blit through a clip that leaves out the tab bars and the panel.
    const int saved = pTarget->SaveDC();
    for (const CRect& rc : excluded) pTarget->ExcludeClipRect(&rc);
    CRect client;
    GetClientRect(&client);
    pTarget->BitBlt(0, 0, client.Width(), client.Height(), pSource, 0, 0, SRCCOPY);
    // Undoes the clip, so that later drawing on the same DC is not cut by it.
    pTarget->RestoreDC(saved);
    return;
  }
  // The cursor decorations: thin strips and small boxes, each blitted without a clip region (a region clip
  // makes the painter walk a strip one row at a time), the tab bars and the panel cut out of them first.
  std::vector<CRect> pieces;
  for (const CRect& area : *pAreas)
    if (!area.IsRectEmpty()) pieces.push_back(area);
  // Each pass cuts one rectangle out of all pieces left by the passes before. A strip
  // (50,300,900,301) with a panel from 800 to 1000 shrinks to (50,300,800,301).
  for (const CRect& cut : excluded) {
    if (cut.IsRectEmpty()) continue;
    std::vector<CRect> kept;
    for (const CRect& rc : pieces) StarrySubtractRect(rc, cut, kept);
    pieces.swap(kept);
  }
  for (const CRect& rc : pieces) pTarget->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), pSource, rc.left, rc.top, SRCCOPY);
}

// ---- painting ----

void CIoViewStarry::OnPaint(CDC* pDC)
{
  // While the parent's splitter is dragged or the pane is collapsed, nothing is drawn and
  // redrawing stays locked; the first paint after that unlocks it.
  if (IsParentInSplitDrag() || m_bHideInCollapsedPane) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (!EnsureBuffer(m_dcChart, m_bmpChart, pDC)) return;
  ++m_iFullPaints;
  CRect client;
  GetClientRect(&client);
  m_dcChart.FillSolidRect(&client, GetIoViewColor(ESCBackground));
  // Waiting stars get their places before labels and chart are drawn, so this paint already shows
  // them.
  if (m_aPending.GetSize() > 0) {
    PlaceStars(m_aPending);
    m_aPending.RemoveAll();
  }
  // A small mark in the corner shows that the view is active; otherwise it is painted in the
  // background colour.
  m_dcChart.FillSolidRect(3, 2, 2, 2, GetIoViewColor(m_bActive ? ESCVolume : ESCBackground));
  DrawXAxisLabels(&m_dcChart);
  DrawYAxisLabels(&m_dcChart);
  DrawChart(&m_dcChart);
  BlitExcluding(pDC, &m_dcChart, nullptr);
  // The chart buffer is new as a whole, so the flag must be set before DrawCursorOverlay. That
  // call then copies all of it and puts the decorations back at the last cursor position.
  m_bOverlayStale = true;
  DrawCursorOverlay(m_ptCursor.x, m_ptCursor.y);
  ShowStarCount();
}

CString CIoViewStarry::AxisCaption(int iColumn, double dUnit) const
{
  const CString name = CReportScheme::GetHeaderName(iColumn);
  if (dUnit != 1.0) return name + GetUnitCaption(dUnit);
  return name;
}

// All cells but the last show the axis value at their left edge; the last one holds the axis name
// with its unit. Five cells thus give four values and a caption, and a single cell gives just the
// caption.
void CIoViewStarry::DrawXAxisLabels(CDC* pDC)
{
  const CRect& S = m_rcXAxis;
  if (S.IsRectEmpty()) return;
  int count = 0, step = 0;
  GetXLabelCells(count, step);
  CFont* old = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetBkMode(TRANSPARENT);
  for (int i = 0; i < count; ++i) {
    CRect cell(S.left + i * step, S.top + 5, S.left + (i + 1) * step, S.bottom);
    if (i + 1 < count) {
      double x = 0;
      PointToAxisValue(cell.left, m_rcYAxis.bottom, &x, nullptr);
      pDC->SetTextColor(GetIoViewColor(ESCText));
      pDC->DrawText(CString::Formatted(L"%0.2f", x), &cell, DT_SINGLELINE | DT_LEFT | DT_TOP);
    } else {
      // The last cell reaches the strip's right end; a longer caption is cut to it.
      cell.right = S.right;
      pDC->SetTextColor(GetIoViewColor(ESCVolume));
      pDC->DrawText(AxisCaption(m_AxisType.m_iXAxis, m_dXUnit), &cell, DT_SINGLELINE | DT_RIGHT);
    }
  }
  pDC->SelectObject(old);
}

void CIoViewStarry::DrawYAxisLabels(CDC* pDC)
{
  const CRect& V = m_rcYAxis;
  if (V.IsRectEmpty()) return;
  // Ten rows if each is at least 20 high, otherwise as many as fit. A height of 540 gives 10 rows
  // of 54; 150 would give 15, so it becomes 7 rows of 21.
  int count = 10, height = V.Height() / 10;
  if (height < 20) {
    count = std::max<int>(1, V.Height() / 20);
    height = V.Height() / count;
  }
  CFont* old = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetBkMode(TRANSPARENT);
  for (int i = 0; i < count; ++i) {
    // Rows count upwards from the strip's bottom, and each value belongs to the lower edge of its
    // row, where the text is aligned.
    CRect row(V.left, V.bottom - (i + 1) * height, V.right - 10, V.bottom - i * height);
    if (i + 1 < count) {
      double y = 0;
      PointToAxisValue(m_rcXAxis.left, row.bottom, nullptr, &y);
      pDC->SetTextColor(GetIoViewColor(ESCText));
      pDC->DrawText(CString::Formatted(L"%0.2f", y), &row, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    } else {
      // The top row takes the caption and reaches up to the strip's top, so it also gets the
      // pixels left over by the division. The text may wrap.
      row = CRect(V.left, V.top, V.right - 5, row.bottom);
      pDC->SetTextColor(GetIoViewColor(ESCVolume));
      pDC->DrawText(AxisCaption(m_AxisType.m_iYAxis, m_dYUnit), &row, DT_RIGHT | DT_WORDBREAK);
    }
  }
  pDC->SelectObject(old);
}

// Compares the latest price with the previous close. A missing merch or missing price data gives
// the neutral colour, and so does a latest price of 0: 0 against a close of 10.50 is not shown as
// a fall.
COLORREF CIoViewStarry::StarColor(CMerch* pMerch) const
{
  const CRealtimePrice* p = pMerch ? pMerch->m_pRealtimePrice.get() : nullptr;
  if (p && p->m_fPriceNew > p->m_fPricePrevClose) return GetIoViewColor(ESCRise);
  if (p && p->m_fPriceNew < p->m_fPricePrevClose && p->m_fPriceNew != 0) return GetIoViewColor(ESCFall);
  return GetIoViewColor(ESCKeep);
}

void CIoViewStarry::DrawStar(CDC* pDC, CMerch* pMerch, const CRect& rc, BOOL bUseColor, COLORREF clr)
{
  // The outline in the background colour keeps overlapping stars apart.
  CPen outline(PS_SOLID, 1, GetIoViewColor(ESCBackground));
  CBrush fill(bUseColor ? clr : StarColor(pMerch));
  CPen* oldPen = pDC->SelectObject(&outline);
  CBrush* oldBrush = pDC->SelectObject(&fill);
  pDC->Ellipse(&rc);
  // Pen and brush are selected out again before they are destroyed at the end of the method; GDI
  // objects must not be deleted while a DC uses them.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

void CIoViewStarry::DrawChart(CDC* pDC)
{
  const CRect& A = m_rcChart;
  // Also protects the grid loops below: an empty chart has cell sizes of 0, with which the line
  // position would never advance.
  if (A.IsRectEmpty()) return;
  CRect client;
  GetClientRect(&client);
  CPen solid(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
  CPen dotted(PS_DOT, 1, GetIoViewColor(ESCChartAxisLine));
  CPen* old = pDC->SelectObject(&solid);
  // By RecalcLayout's margin of 10, A.right + 9 is the last pixel column before the panel, and
  // A.top - 10 further down is the client's top.
  pDC->MoveTo(A.right + 9, client.top);
  pDC->LineTo(A.right + 9, client.bottom);
  pDC->MoveTo(A.left, A.bottom);
  pDC->LineTo(A.right + 10, A.bottom);
  pDC->MoveTo(A.left, A.bottom);
  pDC->LineTo(A.left, A.top - 10);

  int rows = 0, rowHeight = 0, cols = 0, colWidth = 0;
  GetGridCellSize(rows, rowHeight, cols, colWidth);
  pDC->SelectObject(&dotted);
  pDC->SetBkMode(TRANSPARENT);
  // Lines stop at least one grid step short of the top border, which gets its own line afterwards.
  // With a height of 540 and rows of 90, k runs from 1 to 5.
  for (int k = 1; A.bottom - k * rowHeight >= A.top + kStarryGridStep; ++k) {
    pDC->MoveTo(A.left, A.bottom - k * rowHeight);
    pDC->LineTo(A.right, A.bottom - k * rowHeight);
  }
  pDC->MoveTo(A.left, A.top);
  pDC->LineTo(A.right, A.top);
  // The same rule sideways: with a width of 728 and columns of 80, k ends at 8. A ninth line would
  // stand at 720, just 8 pixels from the border.
  for (int k = 1; A.left + k * colWidth <= A.right - kStarryGridStep; ++k) {
    pDC->MoveTo(A.left + k * colWidth, A.bottom);
    pDC->LineTo(A.left + k * colWidth, A.top);
  }
  pDC->MoveTo(A.right, A.bottom);
  pDC->LineTo(A.right, A.top);
  pDC->SelectObject(old);

  if (m_bReady) {
    // Walks the block's list rather than the map, so where stars overlap, the later member lies on
    // top. Members without a place in m_mapStars are skipped.
    const CArray<CMerch*> list = m_Block.m_aMerchs;
    for (int i = 0; i < list.GetSize(); ++i) {
      auto it = m_mapStars.find(list[i]);
      if (it != m_mapStars.end()) DrawStar(pDC, list[i], it->second, FALSE, 0);
    }
  }
  if (!m_bBlinking) m_iBlinkPhase = 0;
  // Own stocks come last to lie above the other stars. The blink phase serves as bUseColor:
  // nonzero paints them in kStarryOwnStock, 0 in the colour of their price.
  for (int i = 0; i < m_aOwnStocks.GetSize(); ++i)
    DrawStarHighlighted(m_aOwnStocks[i], pDC, m_iStarRadius, m_iBlinkPhase, kStarryOwnStock);
}

// Keeps the star's centre and replaces its size: radius 4 around (100,50) gives (96,46,104,54). A
// stock without a placed star is skipped.
void CIoViewStarry::DrawStarHighlighted(CMerch* pMerch, CDC* pDC, int iRadius, BOOL bUseColor, COLORREF clr)
{
  auto it = m_mapStars.find(pMerch);
  if (it == m_mapStars.end() || !pDC) return;
  const CPoint c = it->second.CenterPoint();
  DrawStar(pDC, pMerch, CRect(c.x - iRadius, c.y - iRadius, c.x + iRadius, c.y + iRadius), bUseColor, clr);
}

// Repaints the own stocks in the chart buffer without a full paint. Their rectangles go into
// m_aOverlayExtra, from which DrawCursorOverlay carries them to the overlay and the window;
// without that the new colour would stay in the buffer.
void CIoViewStarry::RedrawOwnStocks()
{
  if (!m_dcChart.GetSafeHdc()) return;
  for (int i = 0; i < m_aOwnStocks.GetSize(); ++i) {
    DrawStarHighlighted(m_aOwnStocks[i], &m_dcChart, m_iStarRadius, m_iBlinkPhase, kStarryOwnStock);
    CRect rc;
    if (FindStarRect(m_aOwnStocks[i], rc)) m_aOverlayExtra.push_back(rc);
  }
  if (m_aOwnStocks.GetSize() > 0) DrawCursorOverlay(m_ptCursor.x, m_ptCursor.y);
}

void CIoViewStarry::ToggleBlink()
{
  if (m_bBlinking) {
    if (GetSafeHwnd()) KillTimer(KTimerIdStarryBlink);
    // The phase must be 0 before the redraw, so that the stars are left in their price colours
    // when blinking ends.
    m_iBlinkPhase = 0;
    RedrawOwnStocks();
    m_bBlinking = FALSE;
  } else {
    m_bBlinking = TRUE;
    m_iBlinkPhase = 1;
    if (GetSafeHwnd()) SetTimer(KTimerIdStarryBlink, KTimerPeriodStarryBlink);
  }
}

// ---- the overlay ----

void CIoViewStarry::DrawDecorations(CDC* pDC, int x, int y, std::vector<CRect>* pAreas)
{
  // The zoom frame around the selection, or from the anchor to the clamped point.
  CRect frame;
  // Serves two purposes in one pass: pDC receives the drawing, pAreas the rectangles it touches,
  // and either may be null. Both must describe the same pixels, since the next move restores just
  // the recorded areas. A finished selection takes precedence over the frame being dragged.
  const bool framed = ((x >= 0 && y >= 0) || IsInChart(m_ptZoomStart)) &&
                      (GetSelectionRect(frame) || GetDragRect(CPoint(x, y), frame));
  if (framed) {
    // FrameRect leaves out the right and bottom edge, so one more pixel puts the frame on the end
    // point itself: for a right edge of 200 the side is drawn in column 200.
    frame.right += 1;
    frame.bottom += 1;
    if (pDC) {
      CBrush brush(GetIoViewColor(ESCKeep));
      pDC->FrameRect(&frame, &brush);
    }
    if (pAreas) {
      // The four sides only: the inside shows the chart as it is.
      pAreas->push_back(CRect(frame.left, frame.top, frame.right, frame.top + 1));
      pAreas->push_back(CRect(frame.left, frame.bottom - 1, frame.right, frame.bottom));
      pAreas->push_back(CRect(frame.left, frame.top, frame.left + 1, frame.bottom));
      pAreas->push_back(CRect(frame.right - 1, frame.top, frame.right, frame.bottom));
    }
  }
  // The selected star at twice the radius in its own colour.
  if (m_pSelectedMerch) {
    CRect rc;
    if (FindStarRect(m_pSelectedMerch, rc)) {
      if (pDC) DrawStarHighlighted(m_pSelectedMerch, pDC, m_iStarRadius * 2, FALSE, 0);
      const CPoint c = rc.CenterPoint();
      // One pixel wider than the doubled star on every side: radius 4 gives a circle of 16 and an
      // area of 18.
      if (pAreas) pAreas->push_back(CRect(c.x - 2 * m_iStarRadius - 1, c.y - 2 * m_iStarRadius - 1, c.x + 2 * m_iStarRadius + 1,
                                          c.y + 2 * m_iStarRadius + 1));
    }
  }
  // A negative coordinate means there is no cursor: frame and selected star stay, crosshair and
  // value boxes are left out.
  if (x < 0 || y < 0 || m_rcChart.IsRectEmpty()) return;
  const CPoint p = ClampToChart(CPoint(x, y));
  const CRect& A = m_rcChart;
  // The point is clamped, so a cursor beyond the chart also lands on an edge; the line lying there
  // changes colour.
  const bool xEdge = p.x == A.left || p.x == A.right, yEdge = p.y == A.top || p.y == A.bottom;
  if (pDC) {
    CPen vertical(PS_SOLID, 1, xEdge ? kStarryEdgeLine : GetIoViewColor(ESCText));
    CPen horizontal(PS_SOLID, 1, yEdge ? kStarryEdgeLine : GetIoViewColor(ESCText));
    CPen* old = pDC->SelectObject(&vertical);
    pDC->MoveTo(p.x, A.top);
    // LineTo leaves out its end point; the extra pixel makes the line reach the border, and the
    // recorded strips below include it.
    pDC->LineTo(p.x, A.bottom + 1);
    pDC->SelectObject(&horizontal);
    pDC->MoveTo(A.left, p.y);
    pDC->LineTo(A.right + 1, p.y);
    pDC->SelectObject(old);
  }
  if (pAreas) {
    pAreas->push_back(CRect(p.x, A.top, p.x + 1, A.bottom + 1));
    pAreas->push_back(CRect(A.left, p.y, A.right + 1, p.y + 1));
  }
  double vx = 0, vy = 0;
  if (!PointToAxisValue(p.x, p.y, &vx, &vy)) return;
  // Without a target the text is measured on the overlay's DC with the same font, so the recorded
  // boxes match the drawn ones.
  CDC* measure = pDC ? pDC : &m_dcOverlay;
  CFont* old = measure->SelectObject(GetIoViewFontObject(ESFNormal));
  const CString xs = CString::Formatted(L"%0.2f", vx), ys = CString::Formatted(L"%0.2f", vy);
  const CSize xe = measure->GetTextExtent(xs), ye = measure->GetTextExtent(ys);
  CRect xBox(p.x, m_rcXAxis.top + 1, p.x + xe.cx + 10, m_rcXAxis.top + xe.cy + 6);
  // The box starts at the cursor and is pushed back if it leaves the strip: 760-810 in a strip
  // ending at 790 becomes 740-790.
  if (xBox.right > m_rcXAxis.right) xBox.OffsetRect(m_rcXAxis.right - xBox.right, 0);
  CRect yBox(m_rcYAxis.right - ye.cx - 10, p.y, m_rcYAxis.right, p.y + ye.cy + 5);
  if (pDC) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetIoViewColor(ESCText));
    for (const auto& [box, text] : {std::pair<CRect, CString>(xBox, xs), std::pair<CRect, CString>(yBox, ys)}) {
      CRect rc = box;
      pDC->FillSolidRect(&rc, kStarryValueBox);
      pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  measure->SelectObject(old);
  if (pAreas) {
    pAreas->push_back(xBox);
    pAreas->push_back(yBox);
  }
}

// Rebuilds the overlay as chart plus decorations and sends the changes to the window. The old
// decorations are first covered with chart pixels, then the new ones are drawn, all in the buffer,
// so the window receives only the finished picture.
void CIoViewStarry::DrawCursorOverlay(int x, int y)
{
  if (!GetSafeHwnd()) return;
  CClientDC client(this);
  if (!EnsureBuffer(m_dcOverlay, m_bmpOverlay, &client)) return;
  // With no cursor and no anchor inside the chart there is no zoom drag left, so both of its
  // points are reset.
  if (!(x >= 0 && y >= 0) && !IsInChart(m_ptZoomStart)) {
    m_ptZoomStart = CPoint(-1, -1);
    m_ptZoomEnd = CPoint(-1, -1);
  }
  // What changes on the window: the chart where the old decorations were, the own stocks redrawn into the
  // chart buffer, and the new decorations; everything after a full paint.
  std::vector<CRect> dirty;
  // Read before the flag is cleared below; the final flush still needs it.
  const bool full = m_bOverlayStale;
  if (m_dcChart.GetSafeHdc()) {
    if (full) {
      BlitExcluding(&m_dcOverlay, &m_dcChart, nullptr);
    } else {
      dirty = m_aOverlayDecorations;
      dirty.insert(dirty.end(), m_aOverlayExtra.begin(), m_aOverlayExtra.end());
      BlitExcluding(&m_dcOverlay, &m_dcChart, &dirty);
    }
  }
  m_aOverlayExtra.clear();
  m_bOverlayStale = false;
  std::vector<CRect> now;
  // Remembered so that OnPaint and RedrawOwnStocks can draw the decorations again at the same
  // place.
  m_ptCursor = CPoint(x, y);
  DrawDecorations(&m_dcOverlay, x, y, &now);
  m_aOverlayDecorations = now;
  // Old and new areas go out together: the old ones erase the previous decorations on the window,
  // the new ones show the current.
  dirty.insert(dirty.end(), now.begin(), now.end());
  FlushOverlay(full ? nullptr : &dirty);
}

void CIoViewStarry::FlushOverlay(const std::vector<CRect>* pAreas)
{
  CClientDC client(this);
  BlitExcluding(&client, &m_dcOverlay, pAreas);
  // Records what was asked for, before the tab bars and the panel were cut out; a full flush is
  // recorded as the client rectangle.
  m_aLastFlush.clear();
  if (pAreas) {
    m_aLastFlush = *pAreas;
  } else {
    CRect rc;
    GetClientRect(&rc);
    m_aLastFlush.push_back(rc);
  }
}
