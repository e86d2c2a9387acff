// CIoViewTimeSale: the two tables, their geometry, the rows, paging and painting.
#include <algorithm>
#include <cstdlib>

#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

namespace {

// Text formats: single line, vertically centred, with and without the no-prefix flag.
constexpr UINT kSaleFmtLeft = 36, kSaleFmtCentre = 37, kSaleFmtRight = 38;
// Each value is its counterpart above plus 2048 (DT_NOPREFIX), so 36 becomes 2084. An ampersand in
// a cell's text is then drawn as it stands instead of underlining the next letter.
constexpr UINT kSaleFmtLeftNp = 2084, kSaleFmtCentreNp = 2085, kSaleFmtRightNp = 2086;
// The single-column table is trimmed once it passes this many rows.
constexpr int kSaleTrimAbove = 200;

}  // namespace

// ---- creation ----

int CIoViewTimeSale::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // A failure of the shared creation ends here with -1, before any grid or scroll bar exists.
  if (CreateTradeFlowView(lpCreateStruct) == -1) return -1;
  tradeflow::CreateScrollBars(this, m_XSBVert, m_XSBHorz);
  // The cells of these tables draw no picture: the grids get an empty image list of 16-pixel images.
  m_ImageList.Create(16, 16, ILC_COLOR | ILC_MASK, 0, 1);
  // Both tables get the same setup; they differ only in control id here and in columns, scroll
  // bars and visibility below.
  for (CGridCtrlNormalSys* grid : {&m_GridSingle, &m_GridMulti}) {
    const UINT id = grid == &m_GridSingle ? KIdTimeSaleSingleGrid : KIdTimeSaleMultiGrid;
    grid->Create(CRect(0, 0, 0, 0), this, id, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // The (FALSE, FALSE) default is the one for cells outside the fixed row and column, so these
    // colours and this format are not given to the header default.
    CGridCellBase* normal = grid->GetDefaultCell(FALSE, FALSE);
    normal->SetBackClr(GetIoViewColor(ESCBackground));
    normal->SetTextClr(GetIoViewColor(ESCText));
    normal->SetFormat(kSaleFmtRightNp);
    // Below the last row the grid shows the view's background.
    grid->SetGridBkColor(CLR_DEFAULT);
    grid->SetImageList(&m_ImageList);
    grid->EnableSelection(FALSE);
    grid->EnableGridLines(0);
    SetGridCellsFont(*grid);
  }
  m_GridSingle.SetColumnCount(5);
  m_XSBVert.SetOwner(&m_GridSingle);
  m_XSBHorz.SetOwner(&m_GridSingle);
  // Only the single-column table is tied to the scroll bars. The multi-column table moves by whole
  // pages through PageTimeSales.
  m_GridSingle.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_GridMulti.SetColumnCount(1);
  m_GridMulti.SetRowCount(1);
  // Hidden by hand because the SetMultiColumnMode call below returns at once when the mode is
  // already single, and would then leave this grid visible.
  m_GridMulti.ShowWindow(SW_HIDE);
  SetMultiColumnMode(false);
  // Merchandise of kind 0 gets layout 1 with five columns, the rest and an empty view layout 0
  // with three. This follows the mode call because SetColumnLayout picks the grid to set up by
  // m_bMultiColumn.
  SetColumnLayout(m_pMerchXml && GetMerchKind(m_pMerchXml) == 0 ? 1 : 0);
  SetRowHeights();
  return 0;
}

// The grid keeps a separate default cell for each mix of fixed and non-fixed row and column, so
// the font is set on all four.
void CIoViewTimeSale::SetGridCellsFont(CGridCtrl& grid)
{
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
}

CSize CIoViewTimeSale::MeasureText(const CString& StrText) { return tradeflow::MeasureText(this, 0, StrText); }

// ---- geometry ----

void CIoViewTimeSale::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  CRect client;
  GetClientRect(&client);
  // Sizes that arrive before the grids exist, or with an empty client area, leave the layout as it
  // was.
  if (client.Width() <= 0 || client.Height() <= 0 || !m_GridSingle.GetSafeHwnd()) return;
  CRect rc = client;
  rc.left += m_ptInsetLeftTop.x;
  rc.right -= m_ptInsetRightBottom.x;
  // Both grids are moved, the hidden one too, because CalcMultiColumnLayout measures the client
  // area of m_GridMulti whichever table is shown.
  m_GridSingle.MoveWindow(&rc);
  m_GridMulti.MoveWindow(&rc);
  // The old mode has to be read first: CalcMultiColumnLayout switches the mode itself, and the
  // comparison below would otherwise never see a change.
  const bool wasMulti = m_bMultiColumn != 0;
  CalcMultiColumnLayout();
  const bool multi = m_iGroupCount > 1;
  // CalcMultiColumnLayout can return early with a group count of 0, before it sets the mode. This
  // call then brings back the single table.
  SetMultiColumnMode(multi);
  if (wasMulti && !multi) {
    SetColumnLayout(m_iLayout);
    RefreshAll();
  } else if (!wasMulti && multi) {
    SetColumnLayout(m_iLayout);
    // On entry to multi-column mode the page starts at the newest ticks, whatever page was held
    // before.
    PageTimeSales(KPageLast);
  } else if (wasMulti && multi) {
    SetColumnLayout(m_iLayout);
    // Code 0 keeps the last tick of the page and works out the first anew for the new capacity.
    // With last tick 99 and a capacity now 40, the page becomes 60 to 99.
    PageTimeSales(0);
  }
  SizeShownColumns();
  CGridCtrlNormalSys& shown = multi ? m_GridMulti : m_GridSingle;
  shown.Refresh();
  Invalidate();
}

void CIoViewTimeSale::SizeShownColumns()
{
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  if (!shown.GetSafeHwnd()) return;
  // Five columns are simply stretched over the width; three are shared out by weight and then held
  // to a minimum width.
  if (m_iLayout == 1) {
    shown.ExpandColumnsToFit(TRUE);
  } else {
    AutoSizeColumns(m_bMultiColumn != 0);
    EnsureMinColumnWidths(shown, 3);
  }
}

void CIoViewTimeSale::CalcMultiColumnLayout()
{
  // Zeroed first so that each early return leaves a group count of 0, which OnSize reads as single
  // mode, and a capacity of 0, for which PageTimeSales uses an estimate.
  m_iGroupWidth = m_iMultiRows = m_iMultiColumns = m_iPageCapacity = m_iGroupCount = 0;
  if (!GetSafeHwnd() || !m_GridMulti.GetSafeHwnd()) return;
  CSize sample = MeasureText(tradeflow::Text(L"IoViewTimeSale_2015_0", L"一二三四"));
  // For HSI the column is at least as wide as 88888.888, since the four-character sample may be
  // narrower than a price of that length.
  if (m_pMerchXml && m_pMerchXml->m_StrCode == L"HSI") {
    const CSize wide = MeasureText(L"88888.888");
    if (wide.cx > sample.cx) sample = wide;
  }
  const int w = sample.cx, h = sample.cy;
  if (h <= 0) return;
  int layout = m_iLayout;
  // The kind of the merchandise decides here; the stored m_iLayout counts only while no
  // merchandise is set.
  if (m_pMerchXml) layout = GetMerchKind(m_pMerchXml) == 0 ? 1 : 0;
  const int perGroup = layout == 1 ? 5 : 3;
  m_iGroupWidth = perGroup * w;
  CRect client;
  m_GridMulti.GetClientRect(&client);
  // Only whole groups count. With w = 60 and three columns a group is 180 wide, so a client width
  // of 800 gives 4 groups and 12 columns.
  m_iGroupCount = m_iGroupWidth > 0 ? client.Width() / m_iGroupWidth : 0;
  m_iMultiColumns = perGroup * m_iGroupCount;
  // The header takes h + 6 and each row h + 10, the heights SetRowHeights applies. With h = 14 and
  // a height of 500 this is 480 / 24 + 1 = 21 rows, header included, and 4 groups then hold 20 * 4
  // = 80 ticks.
  m_iMultiRows = (client.Height() - (h + 6)) / (h + 10) + 1;
  m_iPageCapacity = (m_iMultiRows - 1) * m_iGroupCount;
  // A single group that fits is not enough: multi-column mode needs two or more.
  SetMultiColumnMode(m_iGroupCount > 1);
  if (m_iMultiRows > 0 && m_iMultiColumns > 0) {
    m_GridMulti.SetRowCount(m_iMultiRows);
    m_GridMulti.SetColumnCount(m_iMultiColumns);
    m_GridMulti.SetRowNumbering(FALSE);
    m_GridMulti.SetFixedRowCount(1);
  }
}

void CIoViewTimeSale::SetMultiColumnMode(bool bMulti)
{
  if ((m_bMultiColumn != 0) == bMulti) return;
  // The flag is kept even before the grid windows exist; only the showing and hiding below needs
  // them.
  m_bMultiColumn = bMulti ? 1 : 0;
  if (!m_GridSingle.GetSafeHwnd()) return;
  if (bMulti) {
    m_GridSingle.ShowWindow(SW_HIDE);
    // The vertical bar serves the single table and is hidden with it. The way back to single mode
    // does not show it again.
    m_XSBVert.ShowWindow(SW_HIDE);
    m_GridMulti.ShowWindow(SW_SHOW);
  } else {
    m_GridSingle.ShowWindow(SW_SHOW);
    m_GridMulti.ShowWindow(SW_HIDE);
  }
}

// ---- header, heights, widths ----

void CIoViewTimeSale::SetHeaderCell(CGridCtrl& grid, int iCol, const CString& StrText, UINT nFormat)
{
  // A column the grid does not have yields no cell, and its heading is skipped.
  CGridCellBase* cell = grid.GetCell(0, iCol);
  if (!cell) return;
  cell->SetText(StrText);
  cell->SetFormat(nFormat);
  if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetBorderFlags(GCB_BOTTOM, FALSE);
}

void CIoViewTimeSale::SetColumnLayout(int iLayout)
{
  if (!m_GridSingle.GetSafeHwnd()) return;
  // Stored before anything else, since SetRowData, FillMultiColumnTable and SizeShownColumns take
  // their number of columns per group from it.
  m_iLayout = iLayout;
  const bool futures = iLayout == 1;
  const CString name = m_pMerchXml ? CUtilTool::GetMerchName(m_pMerchXml, 0) : CString();
  const CString time = futures ? tradeflow::Text(L"IoViewTimeSale_647_0", L"时间") : tradeflow::Text(L"IoViewTimeSale_609_0", L"时间");
  const CString price = futures ? tradeflow::Text(L"IoViewTimeSale_659_0", L"价格") : tradeflow::Text(L"IoViewTimeSale_622_0", L"价格");
  const CString volume = futures ? tradeflow::Text(L"IoViewTimeSale_665_0", L"单量") : tradeflow::Text(L"IoViewTimeSale_629_0", L"单量");
  const CString hold = tradeflow::Text(L"IoViewTimeSale_670_0", L"仓差");
  const CString nature = tradeflow::Text(L"IoViewTimeSale_675_0", L"性质");
  const int perGroup = futures ? 5 : 3;
  if (!m_bMultiColumn) {
    m_GridSingle.SetRowNumbering(FALSE);
    m_GridSingle.SetColumnCount(perGroup);
    // The header needs a row to live in, so an empty grid gets one before that row is made fixed.
    if (m_GridSingle.GetRowCount() < 1) m_GridSingle.SetRowCount(1);
    m_GridSingle.SetFixedRowCount(1);
    // With merchandise set, its name takes the place of the time heading over the first column.
    SetHeaderCell(m_GridSingle, 0, m_pMerchXml ? name : time, kSaleFmtLeft);
    SetHeaderCell(m_GridSingle, 1, price, futures ? kSaleFmtRight : kSaleFmtCentre);
    SetHeaderCell(m_GridSingle, 2, volume, kSaleFmtRight);
    if (futures) {
      SetHeaderCell(m_GridSingle, 3, hold, kSaleFmtRight);
      SetHeaderCell(m_GridSingle, 4, nature, kSaleFmtRight);
      m_GridSingle.ExpandColumnsToFit(TRUE);
    } else {
      AutoSizeColumns(false);
    }
    return;
  }
  // CalcMultiColumnLayout gives the multi grid its columns. Until there are enough for all groups,
  // no heading is written: three groups of five need 15.
  if (m_iGroupCount < 2 || m_GridMulti.GetColumnCount() < perGroup * m_iGroupCount) return;
  const CString second = futures ? tradeflow::Text(L"IoViewTimeSale_655_0", L"(即时)")
                         : m_pMerchXml ? m_pMerchXml->m_StrCode
                                       : tradeflow::Text(L"IoViewTimeSale_618_0", L"(即时)");
  for (int g = 0; g < m_iGroupCount; ++g) {
    const int c = perGroup * g;
    // Group 0 identifies the merchandise: its name stands over the times and the second text over
    // the prices. The groups after it carry the plain headings.
    SetHeaderCell(m_GridMulti, c, g == 0 && m_pMerchXml ? name : time, kSaleFmtLeft);
    SetHeaderCell(m_GridMulti, c + 1, g == 0 ? second : price, futures ? kSaleFmtRight : kSaleFmtCentre);
    SetHeaderCell(m_GridMulti, c + 2, volume, kSaleFmtRight);
    if (futures) {
      SetHeaderCell(m_GridMulti, c + 3, hold, kSaleFmtRight);
      SetHeaderCell(m_GridMulti, c + 4, nature, kSaleFmtRight);
    }
  }
  if (futures) {
    m_GridMulti.ExpandColumnsToFit(TRUE);
  } else {
    AutoSizeColumns(true);
    SetRowHeights();
  }
}

void CIoViewTimeSale::SetRowHeights()
{
  const int h = MeasureText(tradeflow::Text(L"IoViewTimeSale_2112_0", L"一二")).cy;
  if (h <= 0) return;
  for (CGridCtrlNormalSys* grid : {&m_GridSingle, &m_GridMulti}) {
    if (!grid->GetSafeHwnd()) continue;
    // These heights must agree with the row count in CalcMultiColumnLayout. Taller rows here would
    // push the bottom of a full page out of view.
    for (int row = 0; row < grid->GetRowCount(); ++row) grid->SetRowHeight(row, row == 0 ? h + 6 : h + 10);
  }
}

void CIoViewTimeSale::AutoSizeColumns(bool bMulti)
{
  if (!bMulti) {
    // The three weights stand for time, price and volume, so this is for the three-column layout;
    // callers with layout 1 use ExpandColumnsToFit.
    if (m_GridSingle.GetSafeHwnd()) m_GridSingle.ExpandColumnsByWeights({4, 3, 3});
  } else if (m_GridMulti.GetSafeHwnd() && m_bMultiColumn) {
    m_GridMulti.ExpandColumnsByWeights({4, 3, 3});
  }
}

void CIoViewTimeSale::GetMinColumnsWidth(int& width, int iColumns)
{
  // The result is the total for all the columns, not for one, and is never below 1. A sample 56
  // wide and three columns give 3 * 60 = 180.
  width = std::max(1, iColumns * ((int)MeasureText(L"测试宽度").cx + 4));
}

void CIoViewTimeSale::EnsureMinColumnWidths(CGridCtrl& grid, int iColumns)
{
  if (!grid.GetSafeHwnd() || iColumns <= 0 || grid.GetColumnCount() < iColumns) return;
  int m = 0;
  GetMinColumnsWidth(m, iColumns);
  CRect client;
  grid.GetClientRect(&client);
  // Steps in only when space is short and column 0 is under its share. With m = 180, a client
  // narrower than 360 and a first column under 60 set the first columns to 60 each.
  if (client.Width() >= 2 * m || grid.GetColumnWidth(0) >= m / iColumns) return;
  for (int col = 0; col < iColumns; ++col) grid.SetColumnWidth(col, m / iColumns);
}

// ---- rows ----

void CIoViewTimeSale::SetRowData(const T_TimeSaleTick& row, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall,
                                 COLORREF clrKeep, COLORREF clrVolume)
{
  // No cell is written while redraw is suspended. RefreshAll builds its rows from m_Day and not
  // from the cells, so it does not depend on what was skipped here.
  if (IsRedrawSuspended()) {
    LockRedraw();
    return;
  }
  CGridCtrlNormalSys& grid = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  // Row 0 is the header, so ticks start at row 1. A row outside the grid is ignored, as is a group
  // the current mode does not have.
  if (!grid.GetSafeHwnd() || iRow < 1 || iRow >= grid.GetRowCount()) return;
  if (m_bMultiColumn ? (iGroup < 0 || iGroup >= m_iGroupCount) : iGroup != 0) return;
  const CTick& tick = row.m_Tick;
  if (tick.m_TimeCurrent.m_Time.GetTime() < 0 || row.m_TimePrev.m_Time.GetTime() < 0) return;
  // Kind 1 takes the fall colour and, below, the mark B; kind 2 takes the rise colour and the mark
  // A.
  const COLORREF side = tick.m_iTradeKind == 1 ? clrFall : tick.m_iTradeKind == 2 ? clrRise : clrKeep;
  const COLORREF back = GetIoViewColor(ESCBackground);
  const bool futures = m_iLayout == 1;
  // First grid column of the group: group 2 of the five-column layout starts at column 10 and uses
  // 10 to 14.
  const int c = (futures ? 5 : 3) * iGroup;
  if (grid.GetColumnCount() < c + (futures ? 5 : 3)) return;
  const CGmtTime t = tick.m_TimeCurrent.m_Time, prev = row.m_TimePrev.m_Time;
  // A previous time of 0 counts as no previous tick. Only hour and minute are compared, and only
  // the five-column layout uses the result.
  const bool sameMinute = row.m_TimePrev.m_Time.GetTime() != 0 && t.GetHour() == prev.GetHour() &&
                          t.GetMinute() == prev.GetMinute();
  const float ref = m_Day.m_Day.GetPrevReferPrice();
  // Until the reference price is known there is no rise or fall to show: the price keeps its colour.
  const CString price = ref == 0 ? L" " + FloatToString(tick.m_fPrice, m_iSaveDec, FALSE, TRUE, FALSE)
                                 : FloatToSignedString(tick.m_fPrice, ref, m_iSaveDec, FALSE, TRUE, FALSE, FALSE);
  const CString volume = FloatToShortString(tick.m_fVolume, 0, FALSE, TRUE);
  // Looks the cell up afresh on each call and gives it the view's background; null when the grid
  // has no such cell, which both writers below check.
  auto cell = [&](int col) -> CGridCellBase* {
    CGridCellBase* one = grid.GetCell(iRow, col);
    if (one) {
      one->SetBackClr(back);
      if (!futures) one->SetFont(GetIoViewFont(0));
    }
    return one;
  };
  auto setPrice = [&](UINT format) {
    // The type is changed before the cell is fetched, because a change of type can replace the
    // cell object and leave an earlier pointer dangling.
    grid.SetCellType(iRow, c + 1, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* symbol = dynamic_cast<CGridCellSymbol*>(cell(c + 1))) {
      symbol->SetSignFlags(0);
      symbol->SetFormat(format);
      symbol->SetText(price);
    }
  };
  auto setText = [&](int col, const CString& text, UINT format, COLORREF colour) {
    if (CGridCellBase* one = cell(col)) {
      one->SetFormat(format);
      one->SetTextClr(colour);
      one->SetText(text);
    }
  };
  CString mark;
  if (!futures) {
    // A special trade is marked T whatever its kind, so this test comes before B and A. An
    // ordinary trade of another kind gets no mark here, unlike in the five-column layout below.
    mark = IsSpecialTradeTick(tick.m_iFlag, m_pMerchXml ? m_pMerchXml->m_iMarketId : 0) ? L" T"
           : tick.m_iTradeKind == 1                                                    ? L" B"
           : tick.m_iTradeKind == 2                                                    ? L" A"
                                                                                       : L"";
    setText(c, CString::Formatted(L"%02d%02d", t.GetHour(), t.GetMinute()) + mark, kSaleFmtLeftNp, GetIoViewColor(ESCText));
    setPrice(kSaleFmtCentreNp);
    setText(c + 2, volume, kSaleFmtRightNp, side);
    return;
  }
  mark = tick.m_iTradeKind == 1 ? L" B" : tick.m_iTradeKind == 2 ? L" A" : L" T";
  if (CGridCellBase* time = cell(c)) {
    // The first tick of a minute stands at the left and the later ones of that minute at the
    // right, which makes each new minute easy to spot.
    time->SetFormat(sameMinute ? kSaleFmtRightNp : kSaleFmtLeftNp);
    if (sameMinute) time->SetFont(GetIoViewFont(0));
    time->SetText(CString::Formatted(L"%02d%02d", t.GetHour(), t.GetMinute()) + mark);
  }
  setPrice(kSaleFmtRightNp);
  setText(c + 2, volume, kSaleFmtRightNp, side);
  // The change in holdings since the previous tick: 1200 now after 1150 gives 50, and a fall gives
  // a negative figure.
  setText(c + 3, FloatToShortString(tick.m_fHold - row.m_fHoldPrev, 0, FALSE, FALSE), kSaleFmtRightNp, clrVolume);
  setText(c + 4, row.m_StrNature, kSaleFmtRightNp, side);
}

void CIoViewTimeSale::RefreshAll()
{
  if (IsRedrawSuspended()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_bMultiColumn) {
    FillMultiColumnTable();
    return;
  }
  if (!m_GridSingle.GetSafeHwnd()) return;
  if (m_XSBVert.IsWindowVisible()) m_XSBVert.ShowWindow(SW_HIDE);
  m_GridSingle.DeleteNonFixedRows();
  const int n = (int)m_Day.m_aTicks.GetSize();
  if (n > 0) {
    // The single table shows just the newest KSingleRows ticks, however many the day holds.
    const int shown = std::min(n, KSingleRows);
    m_GridSingle.SetRowCount(shown + 1);
    const COLORREF rise = GetIoViewColor(ESCRise), fall = GetIoViewColor(ESCFall), keep = GetIoViewColor(ESCKeep),
                   volume = GetIoViewColor(ESCVolume);
    // Oldest shown tick on top. With 10 ticks and 4 shown, i = 0 puts tick 6 in row 1 and i = 3
    // puts tick 9 in row 4.
    for (int i = 0; i < shown; ++i) SetRowData(MakeRow(n - shown + i), i + 1, 0, rise, fall, keep, volume);
  }
  if (m_iLayout == 1)
    m_GridSingle.ExpandColumnsToFit(TRUE);
  else
    AutoSizeColumns(false);
  SetRowHeights();
  // Scrolls to the last row, where the newest tick stands.
  m_GridSingle.ScrollCellToBottomRight(m_GridSingle.GetRowCount() - 1, m_GridSingle.GetColumnCount() - 1);
  m_GridSingle.Refresh();
  Invalidate();
}

bool CIoViewTimeSale::IsPageRangeValid() const
{
  const int n = (int)m_Day.m_aTicks.GetSize(), c = m_iPageCapacity;
  // Both ends must be held ticks, and once a full page of ticks exists the page must be exactly
  // full. With n = 200 and c = 80, 120 to 199 passes and 121 to 199 does not.
  return m_iPageFirst >= 0 && m_iPageFirst < n && m_iPageLast >= 0 && m_iPageLast < n && m_iPageFirst <= m_iPageLast &&
         (n < c || m_iPageLast - m_iPageFirst + 1 == c);
}

void CIoViewTimeSale::FillMultiColumnTable()
{
  if (!m_GridMulti.GetSafeHwnd()) return;
  m_GridMulti.DeleteNonFixedRows();
  if (m_iMultiRows < 1 || m_iMultiColumns < 1) return;
  m_GridMulti.SetRowCount(m_iMultiRows);
  m_GridMulti.SetColumnCount(m_iMultiColumns);
  const int n = (int)m_Day.m_aTicks.GetSize(), c = m_iPageCapacity;
  if (n < c) {
    // Fewer ticks than a page: all are shown and the page follows the latest. With no ticks the
    // last index becomes -1, and the range check below ends the fill.
    m_iPageFirst = 0;
    m_iPageLast = n - 1;
    m_bFollowLatest = 1;
  } else if (m_iPageFirst == -1 || m_iPageLast == -1 || m_bFollowLatest) {
    // A page marked -1 or one that follows the latest is placed at the end: 200 ticks and a
    // capacity of 80 give 120 to 199.
    m_iPageLast = n - 1;
    m_iPageFirst = m_iPageLast - c + 1;
    m_bFollowLatest = 1;
  }
  if (!IsPageRangeValid()) return;
  // Cannot be 0 here: a grid with only its header has a capacity of 0, and IsPageRangeValid
  // accepts no page for that. The divisions below rely on it.
  const int perColumn = m_iMultiRows - 1;
  const COLORREF rise = GetIoViewColor(ESCRise), fall = GetIoViewColor(ESCFall), keep = GetIoViewColor(ESCKeep),
                 volume = GetIoViewColor(ESCVolume);
  // Tick first at the top of group 0, running down each group; a full page ends with tick last at the
  // bottom of the last group.
  for (int k = m_iPageFirst; k <= m_iPageLast; ++k) {
    const int offset = k - m_iPageFirst;
    // With 20 ticks per group, offset 45 falls in group 2, and 1 + 45 % 20 puts it in row 6.
    const int group = offset / perColumn;
    if (group >= m_iGroupCount) break;
    SetRowData(MakeRow(k), 1 + offset % perColumn, group, rise, fall, keep, volume);
  }
  const int perGroup = m_iLayout == 1 ? 5 : 3;
  const int lastRow = m_GridMulti.GetRowCount() - 1, lastCol = m_GridMulti.GetColumnCount() - 1;
  for (int col = 0; col <= lastCol; ++col)
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridMulti.GetCell(lastRow, col))) cell->SetBorderFlags(GCB_BOTTOM, FALSE);
  // Visits the last column of each group except the final one: 2, 5 and 8 for four groups of
  // three.
  for (int col = perGroup - 1; col < lastCol; col += perGroup)
    for (int row = 1; row <= lastRow; ++row)
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridMulti.GetCell(row, col))) cell->SetBorderFlags(GCB_RIGHT, FALSE);
  if (m_iLayout == 1)
    m_GridMulti.ExpandColumnsToFit(TRUE);
  else
    AutoSizeColumns(true);
  SetRowHeights();
  m_GridMulti.EnsureCellVisible(lastRow, lastCol);
  m_GridMulti.Refresh();
  Invalidate();
}

void CIoViewTimeSale::AppendTicks(float fPrevHold, const CTick* pTicks, int iCount)
{
  if (!pTicks || iCount <= 0) return;
  if (IsRedrawSuspended()) {
    LockRedraw();
    return;
  }
  if (m_bMultiColumn) {
    // In a following page each new tick moves the others up by one place, so the whole table is
    // filled again instead of adding a row.
    RefreshAll();
    return;
  }
  if (!m_GridSingle.GetSafeHwnd()) return;
  if (m_XSBVert.IsWindowVisible()) m_XSBVert.ShowWindow(SW_HIDE);
  // Trimming waits until the limit is passed and then cuts down to KSingleRows rows at once,
  // header included. Row 1 is the oldest tick, since row 0 is the header.
  if (m_GridSingle.GetRowCount() > kSaleTrimAbove)
    while (m_GridSingle.GetRowCount() > KSingleRows) m_GridSingle.DeleteRow(1);
  const COLORREF rise = GetIoViewColor(ESCRise), fall = GetIoViewColor(ESCFall), keep = GetIoViewColor(ESCKeep),
                 volume = GetIoViewColor(ESCVolume);
  m_GridSingle.BeginUpdate();
  for (int i = 0; i < iCount; ++i) {
    T_TimeSaleTick row;
    row.SetTick(pTicks[i]);
    if (i > 0) {
      row.m_TimePrev = pTicks[i - 1].m_TimeCurrent;
      row.m_fHoldPrev = pTicks[i - 1].m_fHold;
    } else {
      // The first tick of the batch has no predecessor in pTicks, so the caller supplies the
      // holdings before it; without them the change in holdings would be wrong.
      row.m_fHoldPrev = fPrevHold;
    }
    // Called only after the tick and the holdings before it are in the row.
    row.CalcNature();
    const int index = m_GridSingle.InsertRowFast(L" ");
    // A failed insert ends the loop but not the method, so EndUpdate still matches BeginUpdate.
    if (index < 0) break;
    SetRowData(row, index, 0, rise, fall, keep, volume);
    // The new row takes the height of the row above, which spares a pass of SetRowHeights over the
    // whole table.
    if (index > 0) m_GridSingle.SetRowHeight(index, m_GridSingle.GetRowHeight(index - 1));
  }
  m_GridSingle.EndUpdate();
  m_GridSingle.ScrollCellToBottomRight(m_GridSingle.GetRowCount() - 1, m_GridSingle.GetColumnCount() - 1);
  m_GridSingle.Refresh();
}

void CIoViewTimeSale::ClearTable()
{
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  if (!shown.GetSafeHwnd()) return;
  // Clears only the rows of the table shown. The ticks in m_Day stay, so a later RefreshAll brings
  // them back.
  shown.DeleteNonFixedRows();
  SetRowHeights();
  Invalidate();
}

// ---- paging ----

void CIoViewTimeSale::PageTimeSales(int iCode)
{
  if (!m_pMerchXml || !m_bMultiColumn) return;
  const CGmtTime start = m_Day.WindowStart(), end = m_Day.WindowEnd();
  int pageSize = m_iPageCapacity;
  // Without a computed capacity the size is estimated. If that fails too, the page counts as one
  // tick and 500 are requested.
  if (pageSize < 1) pageSize = EstimatePageSize();
  int request = pageSize;
  if (request <= 0) {
    pageSize = 1;
    request = 500;
  }
  const int n = (int)m_Day.m_aTicks.GetSize();
  if (iCode == KPageFill) {
    // Only asks for data: neither the page nor the table changes. The count is at least the number
    // already held.
    SendTickRequest(ERTCountBefore, end, CGmtTime(), std::max(request, n));
    return;
  }
  if (iCode == KPageFirst) {
    SendTickRequest(ERTTimeRange, start, end, 0);
    m_iPageFirst = 0;
    m_iPageLast = pageSize - 1;
    // Following is switched off, or the fill would jump to the newest ticks. FillMultiColumnTable
    // turns it on again when less than a page is held.
    m_bFollowLatest = 0;
    RefreshAll();
    return;
  }
  if (iCode == KPageLast || n < request) {
    // Asks for ticks only when less than a page is held. Any paging code that gets this far with
    // so few ticks ends up at the last page.
    if (n < request) SendTickRequest(ERTCountBefore, end, CGmtTime(), request);
    m_bFollowLatest = 1;
    m_iPageFirst = m_iPageLast = -1;
    RefreshAll();
    return;
  }
  if (iCode == 0) {
    m_iPageFirst = m_iPageLast - pageSize + 1;
  } else {
    // Negative codes go back and positive ones forward, by whole pages: from first tick 120 with
    // 80 per page, code -1 gives 40 to 119.
    m_iPageFirst += iCode * pageSize;
    m_iPageLast = m_iPageFirst + pageSize - 1;
  }
  if (m_iPageLast > n - 1) {
    // Past the end the page is pulled back to the last full one. With 200 ticks and 80 per page
    // that is 120 to 199.
    m_iPageLast = n - 1;
    m_iPageFirst = n - pageSize;
  } else if (m_iPageFirst < 0) {
    // Before the first held tick: the page starts at tick 0 and earlier ticks are asked for.
    m_iPageLast -= m_iPageFirst;
    // Cleared only after the line above has used it: first -40 and last 39 become 0 and 79, still
    // 80 ticks.
    m_iPageFirst = 0;
    // The count runs back from the end of the window, so it must include the ticks already held:
    // 200 held and a page of 80 ask for 280.
    SendTickRequest(ERTCountBefore, end, CGmtTime(), n + request);
  }
  m_iPageLast = std::min(m_iPageLast, n - 1);
  // Following resumes once the page reaches the newest tick: 120 to 199 of 200 turns it on, 40 to
  // 119 turns it off.
  m_bFollowLatest = m_iPageFirst <= n && m_iPageLast >= n - 1 ? 1 : 0;
  RefreshAll();
}

int CIoViewTimeSale::EstimatePageSize()
{
  if (!m_GridSingle.GetSafeHwnd() || !m_GridMulti.GetSafeHwnd()) return 0;
  // With the single table visible the estimate is the rows of one column; otherwise it is rows
  // times the groups that fit.
  if (m_GridSingle.IsWindowVisible()) {
    int h = MeasureText(tradeflow::Text(L"IoViewTimeSale_2358_0", L"最高")).cy;
    if (h < 1) h = 0;
    CRect rc;
    m_GridSingle.GetClientRect(&rc);
    return (rc.Height() - (h + 6)) / (h + 2) + 1;
  }
  const CSize size = MeasureText(tradeflow::Text(L"IoViewTimeSale_2390_0", L"一二三四"));
  const int w = size.cx, h = size.cy < 1 ? 0 : size.cy;
  CRect rc;
  m_GridMulti.GetClientRect(&rc);
  const int group = (m_pMerchXml && GetMerchKind(m_pMerchXml) == 0 ? 5 : 3) * w;
  const int groups = group > 0 ? rc.Width() / group : 0;
  // With h = 14, a height of 500 and 4 groups this gives 480 / 16 = 30 rows, so 120 ticks.
  return ((rc.Height() - (h + 6)) / (h + 2)) * groups;
}

// ---- painting ----

void CIoViewTimeSale::OnPaint(CDC* pDC)
{
  if (!BeginTradeFlowPaint(pDC)) return;
  // The grid of the table shown is shown (it paints itself after the view, in the same pass), the other hidden.
  if (!m_bMultiColumn && m_GridSingle.GetSafeHwnd()) {
    // Visibility is checked first, so a paint that finds the right table in place makes no window
    // calls.
    if (!m_GridSingle.IsWindowVisible()) m_GridSingle.ShowWindow(SW_SHOW);
    if (m_GridMulti.IsWindowVisible()) m_GridMulti.ShowWindow(SW_HIDE);
  } else if (m_bMultiColumn && m_GridMulti.GetSafeHwnd()) {
    if (!m_GridMulti.IsWindowVisible()) m_GridMulti.ShowWindow(SW_SHOW);
    if (m_GridSingle.IsWindowVisible()) m_GridSingle.ShowWindow(SW_HIDE);
  }
}
