// The painted quote page: creation, requests, the data notices, the layout with its font fitting, the quote
// grid's cells and the page element. The painted panel, the link cells, the queues, the broker view and the
// input are in IoViewSingleReportPanel.cpp.
#include "ioview/quote/IoViewSingleReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

// Shows one merchandise on a painted page with a quote grid, two queue grids and two broker grids
// that take the page over in broker mode. OnVDataMerchChanged switches the merchandise, rebuilds
// the attend list and sends the requests; the data notices then rewrite just the cells or
// invalidate the rectangles their data stands in. RecalcLayout cuts the client area into
// rectangles, places the grids and, in mode 0, shrinks the fonts until the grid fits. Cells are
// found by fixed row and column numbers, so BuildLabels, the update methods and the merged rows
// must agree on them. The line heights must be measured again after a font change, before anything
// is laid out.
IMPLEMENT_DYNCREATE(CIoViewSingleReport, CIoViewBase)

namespace {

constexpr UINT kSsrLeft = 0x824, kSsrCentre = 0x825, kSsrRight = 0x826, kSsrText = 0x820;
// Attended data kinds of the page's merchandise: public file, time-and-sales, real-time price, level 2, tick.
constexpr int kSsrMerchKinds = 1 | 4 | 8 | 16 | 32;
// A warrant page follows its underlying's price too.
constexpr int kSsrUnderlyingKinds = 1 | 8;
// The font fitting starts from 16 pixels.
constexpr int kSsrFitHeight = -16;

CString SsrText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

// No window exists yet: OnCreate makes the grid windows and gives the quote and broker grids their
// rows and columns, which is why the methods that write cells test the row count first.
CIoViewSingleReport::CIoViewSingleReport()
    : m_GridQuote(0, 0, 0, 0),
      m_GridBuyQueue(0, 0, 0, 0),
      m_GridSellQueue(0, 0, 0, 0),
      m_GridBrokerBuy(0, 0, 0, 0),
      m_GridBrokerSell(0, 0, 0, 0)
{
}

CIoViewSingleReport::~CIoViewSingleReport() = default;

// With no argument the page's own merchandise decides, and a page without any merchandise counts
// as a stock page. RebuildLinkMerchs therefore never looks for an underlying on a page whose
// market is 2002.
BOOL CIoViewSingleReport::IsStockPage(const CMerch* pMerch) const
{
  if (!pMerch) pMerch = m_pMerchXml;
  return !pMerch || pMerch->m_iMarketId == 2002;
}

// ---- creation ----

void CIoViewSingleReport::CreateGrid(CGridCtrlSys& grid, UINT nId)
{
  // A grid that already has a window is left alone, so a second call neither creates it twice nor
  // resets its settings.
  if (grid.GetSafeHwnd()) return;
  grid.Create(CRect(0, 0, 0, 0), this, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  grid.SetTextColor(CLR_DEFAULT);
  grid.SetFixedTextColor(CLR_DEFAULT);
  grid.SetTextBkColor(CLR_DEFAULT);
  grid.SetGridBkColor(CLR_DEFAULT);
  grid.SetFixedBkColor(CLR_DEFAULT);
  grid.SetChangedCellTimer(1);
  // A grid keeps one default cell for each combination of fixed row and fixed column, four in all.
  // Each needs the format and font, or cells of the kind left out would look different. StepFonts
  // and OnIoViewFontChanged go through the same four.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      grid.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kSsrRight);
      grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
    }
  grid.SetRowNumbering(FALSE);
  grid.EnableSelection(FALSE);
  grid.EnableGridLines(0);
  grid.AutoSize();
  grid.ExpandToFit();
}

int CIoViewSingleReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The view data is set before the base class creates the window; a view that was already given
  // its own keeps it.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  // A return of -1 makes the framework destroy the window, so no grid is created after a failure
  // of the base class.
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // Needs both the window and the face's font: without a window TextExtent gives 0 and the line
  // heights would be just their paddings, 10 and 5.
  MeasureLineHeights();
  CreateGrid(m_GridQuote, KIdQuote);
  CreateGrid(m_GridBuyQueue, KIdBuyQueue);
  CreateGrid(m_GridSellQueue, KIdSellQueue);
  CreateGrid(m_GridBrokerBuy, KIdBrokerBuy);
  CreateGrid(m_GridBrokerSell, KIdBrokerSell);
  m_GridQuote.SetRowCount(KQuoteRows);
  m_GridQuote.SetColumnCount(KQuoteCols);
  for (CGridCtrlSys* g : {&m_GridBrokerBuy, &m_GridBrokerSell}) {
    g->SetRowCount(KBrokerRows);
    g->SetColumnCount(KBrokerCols);
    // The broker grids start hidden, since the page opens with the quote grid and the queues.
    // RecalcLayout places one set or the other, never both in the same pass.
    g->ShowWindow(SW_HIDE);
  }
  // Comes after the row and column counts are set, because BuildLabels returns at once on a grid
  // that is too small.
  BuildLabels();
  for (CGridCtrlSys* g : {&m_GridBuyQueue, &m_GridSellQueue, &m_GridBrokerBuy, &m_GridBrokerSell}) g->EnableTitleTips(TRUE);
  // Rows 12 and 13 become one wide cell each over columns 0 to 2 for the free text. Their text
  // therefore goes into column 0, while columns 3 and 4 of the same rows still show order-book
  // levels.
  for (int r : {12, 13}) m_GridQuote.MergeCells(r, 0, r, 2);
  m_GridQuote.SetOptionG(1);
  return 0;
}

// ---- requests and data ----

void CIoViewSingleReport::RebuildAttendList()
{
  // The list is built anew from the two members, so it has to run after each change of m_pMerchXml
  // or m_pUnderlying. An underlying equal to the page's merchandise is not added a second time
  // with its smaller set of kinds.
  ClearAttendMerchs();
  if (m_pMerchXml) AddAttendMerch(CSmartAttendMerch(m_pMerchXml, kSsrMerchKinds));
  if (m_pUnderlying && m_pUnderlying != m_pMerchXml) AddAttendMerch(CSmartAttendMerch(m_pUnderlying, kSsrUnderlyingKinds));
}

void CIoViewSingleReport::RequestQuoteData(int iForce)
{
  (void)iForce;
  // Without a merchandise or view data nothing is sent. This is the normal course for an empty
  // page and for one restored from its element before it has view data.
  if (!m_pMerchXml || !m_pViewData) return;
  quotepage::SendQuotePageRequests(m_pMerchXml, m_pViewData->GetServerTime(), true,
                                   [this](CMmiCommBase& req) { DoRequestViewData(req); });
}

void CIoViewSingleReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A merchandise without the quote-page flag is refused and the page keeps what it shows. A null
  // pointer passes, so a market and code can be taken over before their merchandise is known.
  if (pMerch && !(pMerch->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage)) return;
  // Stands before the test for the same merchandise, so choosing the one already shown still
  // reaches LeaveBrokerMode.
  LeaveBrokerMode(iMarketId, StrMerchCode, FALSE);
  if (pMerch && pMerch == m_pMerchXml) return;
  // Cleared before RebuildAttendList, which would otherwise go on attending the former
  // merchandise's underlying. RebuildLinkMerchs sets it again once the new link list arrives.
  m_pUnderlying = nullptr;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  RebuildAttendList();
  m_aLinkMerchs.RemoveAll();
  m_aLinkRects.RemoveAll();
  m_iFirstLink = m_iLastLink = -1;
  // The queue rows belong to the former merchandise and are dropped now, not when the new level 2
  // data comes, which may be late or never.
  for (CGridCtrlSys* g : {&m_GridBuyQueue, &m_GridSellQueue}) {
    g->DeleteAllItems();
    if (g->GetSafeHwnd()) g->Refresh();
  }
  // DeleteAllItems has emptied the queue grids, so they are set up again before the answers to the
  // requests can fill them.
  AdjustQueueGrids();
  RequestQuoteData(0);
  m_aLinkRects.RemoveAll();
  RepaintNow(nullptr);
}

void CIoViewSingleReport::RebuildLinkMerchs()
{
  if (!m_pMerchXml) return;
  // Works on a copy: the filter below removes entries, and the merchandise's own list must stay
  // whole.
  m_aLinkMerchs.Copy(m_pMerchXml->m_aLinkMerchs);
  if (IsStockPage()) {
    // Runs from the end because RemoveAt moves the later entries down: going forward, removing
    // entry 2 would put the old entry 3 in its place and skip it. Null entries are kept, so
    // readers of the list must expect them.
    for (int i = (int)m_aLinkMerchs.GetSize() - 1; i >= 0; --i) {
      CMerch* m = m_aLinkMerchs[i];
      if (m && m->m_iMarketId != 2003 && m->m_iMarketId != 2004) m_aLinkMerchs.RemoveAt(i);
    }
  } else if (m_aLinkMerchs.GetSize() > 0) {
    // On a page that is not a stock page the first link is taken as the underlying. An empty list
    // leaves m_pUnderlying as it was.
    m_pUnderlying = m_aLinkMerchs[0];
    if (m_pUnderlying) {
      // Done before the two requests, so that the underlying is already attended when their
      // answers arrive.
      RebuildAttendList();
      RepaintNow(&m_RectBottom);
      CMmiReqPublicFile file;
      file.m_iMarketId = m_pUnderlying->m_iMarketId;
      file.m_StrCode = m_pUnderlying->m_StrCode;
      file.m_eFileType = EPFTFinance;
      file.m_uiCrc32 = 0;
      DoRequestViewData(file);
      // The underlying's price is painted too: without asking for it a page opened on its own never shows it, its
      // 正股价 line left blank for good (a plainly wrong result).
      CMmiReqRealtimePrice price;
      price.m_iMarketId = m_pUnderlying->m_iMarketId;
      price.m_StrCode = m_pUnderlying->m_StrCode;
      DoRequestViewData(price);
    }
  }
  // The line-4 label, and so the area after it, is the page kind's.
  PlaceLinkArea();
  PlaceLinkMerchRects(0);
}

// Notices for the underlying are let through as well as those for the page's own merchandise,
// since RebuildLinkMerchs asks for the public file of both. The kind of file is not looked at: the
// three rectangles are repainted for each.
void CIoViewSingleReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  (void)iFileKind;
  if (!pMerch || (pMerch != m_pMerchXml && pMerch != m_pUnderlying)) return;
  RepaintNow(&m_RectInfo);
  RepaintNow(&m_RectBottom);
  RepaintNow(&m_RectHeader);
}

void CIoViewSingleReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  // The two tests are independent. The page's own price rewrites the grid cells, while the
  // underlying's price has no cell and just invalidates the bottom rectangle. That rectangle is
  // empty when the window is too low for it.
  if (pMerch == m_pMerchXml) UpdateQuoteCells();
  // The underlying's price and change stand in the bottom rectangle of a warrant page.
  if (m_pUnderlying && pMerch == m_pUnderlying && !IsStockPage() && GetSafeHwnd() && !m_RectBottom.IsRectEmpty())
    InvalidateRect(&m_RectBottom, TRUE);
}

void CIoViewSingleReport::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  UpdateBrokerQueue(1);
  UpdateBrokerQueue(0);
}

void CIoViewSingleReport::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) UpdateLatestTicks();
}

void CIoViewSingleReport::OnVDataLinkMerchsUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  RebuildLinkMerchs();
  RepaintNow(&m_RectBottom);
}

void CIoViewSingleReport::OnVDataMerchNewsTitleUpdate(CMerch* pMerch)
{
  (void)pMerch;
  // Takes the text from the page's merchandise whatever merchandise the notice names, so a notice
  // for another one rewrites the same text.
  UpdateFreeTextCells();
}

void CIoViewSingleReport::OnVDataMerchTextUpdate(CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) RepaintNow(&m_RectBottom);
}

void CIoViewSingleReport::OnVDataSpreadTableUpdate(int iMarketId)
{
  (void)iMarketId;
  // The spread in row 7 is worked out from the view data, so it can change without a new price.
  // The market is not compared; an update for another market costs one more rewrite of the cells.
  UpdateQuoteCells();
}

void CIoViewSingleReport::OnVDataMarketSnapshotUpdate(int iBrokerNumber)
{
  // A negative number is refused even if m_iBrokerNumber is negative too, so two unset numbers
  // never count as a match.
  if (iBrokerNumber < 0 || iBrokerNumber != m_iBrokerNumber) return;
  UpdateBrokerList(1);
  UpdateBrokerList(0);
}

// ---- layout ----

CSize CIoViewSingleReport::TextExtent(int iFont, const CString& StrText)
{
  if (!GetSafeHwnd()) return CSize(0, 0);
  CClientDC dc(this);
  // The extent depends on the selected font, so the page's font goes in first. The old one is put
  // back before the device context is released at the end of the method.
  CFont* old = dc.SelectObject(GetIoViewFontObject(iFont));
  const CSize size = dc.GetTextExtent(StrText);
  if (old) dc.SelectObject(old);
  return size;
}

void CIoViewSingleReport::MeasureLineHeights()
{
  // The sample text gives the height of a line in font 0. A text 16 pixels high makes header lines
  // of 26 and bottom lines of 21, the units in which the rectangles are cut.
  const int cy = TextExtent(0, L"测试").cy;
  m_iHeaderLineHeight = cy + 10;
  m_iBottomLineHeight = cy + 5;
}

// The least size at which a grid may be stretched: four Chinese characters per column and a text
// line plus 5 pixels per row. With a sample of 64 by 16 pixels, 5 columns and 14 rows need 320 by
// 294. Below that the callers keep the sizes AutoSize gave.
CSize CIoViewSingleReport::GetGridFitSize(CGridCtrlSys& grid)
{
  if (!grid.GetSafeHwnd()) return CSize(0, 0);
  const CSize sample = TextExtent(0, L"今日最高");
  return CSize(grid.GetColumnCount() * sample.cx, grid.GetRowCount() * (sample.cy + 5));
}

BOOL CIoViewSingleReport::IsQuoteGridFit()
{
  // Before the grids exist the answer is TRUE, so that FitFonts does not start shrinking fonts for
  // a page that cannot be measured.
  if (!m_GridQuote.GetSafeHwnd() || !m_GridBuyQueue.GetSafeHwnd() || !m_GridSellQueue.GetSafeHwnd()) return TRUE;
  if (!m_GridQuote.IsCellVisible(0, 4)) return FALSE;
  // Column 4 must have at least 80 % of the width of column 3: beside a column of 100 pixels, 79
  // is no fit and 80 is one.
  if (0.8 * m_GridQuote.GetColumnWidth(3) > m_GridQuote.GetColumnWidth(4)) return FALSE;
  return m_GridBuyQueue.GetColumnCount() >= 4 && m_GridSellQueue.GetColumnCount() >= 4;
}

// The bottom rectangle is emptied when the window is too low, so this is also the test for a
// layout that still has its bottom lines. StepFonts and FitFonts leave the fonts alone without it.
BOOL CIoViewSingleReport::CanZoomInFont() { return m_RectBottom.Height() > 10; }

// Font heights are negative pixel sizes, so less than -9 means larger than 9 pixels. At -9 the
// shrinking ends.
BOOL CIoViewSingleReport::CanZoomOutFont() { return GetIoViewFont(0)->lfHeight < -9; }

int CIoViewSingleReport::StepFonts(int iDirection)
{
  CFaceScheme* store = CFaceScheme::Instance();
  // Both limits are tested whichever way the step goes. A return of 0 means that no step was made,
  // and it ends the loops in FitFonts.
  if (!store || !CanZoomOutFont() || !CanZoomInFont()) return 0;
  const LONG before = GetIoViewFont(0)->lfHeight;
  for (int i = 0; i < ESFCount; ++i) {
    LOGFONT font = *GetIoViewFont(i);
    font.lfHeight = store->GetZoomedFontHeight(iDirection != 0, font.lfHeight);
    SetIoViewFont(i, font);
  }
  // At an end of the scale nothing changes: stop there, or the fitting would never end.
  if (GetIoViewFont(0)->lfHeight == before) return 0;
  for (CGridCtrlSys* g : {&m_GridQuote, &m_GridBuyQueue, &m_GridSellQueue, &m_GridBrokerBuy, &m_GridBrokerSell})
    if (g->GetSafeHwnd())
      for (BOOL fixedRow : {FALSE, TRUE})
        for (BOOL fixedCol : {FALSE, TRUE}) g->GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  MeasureLineHeights();
  // Mode 1 places everything again without calling FitFonts. Mode 0 here would start the fitting
  // anew from inside its own loop.
  RecalcLayout(1);
  return 1;
}

// Fills the space between header and bottom, so both rectangles must be set first. The quote grid
// takes the left iHalf pixels; on the right three header lines of information stand above the two
// queues. For an area from 5 to 805 with iHalf 400, the quote ends at 405, the buy queue spans 407
// to 605 and the sell queue 607 to 805.
void CIoViewSingleReport::SplitQuoteArea(const CRect& R, int iHalf)
{
  const int m = R.left + iHalf;
  m_RectQuote = CRect(R.left, m_RectHeader.bottom, m, m_RectBottom.top);
  m_RectInfo = CRect(m, m_RectHeader.bottom, R.right, m_RectHeader.bottom + 3 * m_iHeaderLineHeight);
  m_RectBuyQueue = CRect(m + 2, m_RectInfo.bottom, m + (R.Width() - iHalf) / 2, m_RectBottom.top);
  m_RectSellQueue = CRect(m_RectBuyQueue.right + 2, m_RectInfo.bottom, R.right, m_RectBottom.top);
  if (m_RectInfo.bottom >= m_RectBottom.top) {
    m_RectBottom.SetRectEmpty();
    m_RectQuote.bottom = R.bottom;
    m_RectBuyQueue.bottom = R.bottom;
    m_RectSellQueue.bottom = R.bottom;
  }
}

void CIoViewSingleReport::PlaceBrokerGrids(const CRect& R)
{
  m_RectBrokerTitle = R;
  m_RectBrokerTitle.bottom = R.top + 2 * m_iHeaderLineHeight;
  // The halves leave a gap of 2 pixels: an area from 5 to 805 gives 5 to 404 for the buy side and
  // 406 to 805 for the sell side.
  m_RectBrokerBuy = CRect(R.left, m_RectBrokerTitle.bottom + 1, R.left + R.Width() / 2 - 1, R.bottom);
  m_RectBrokerSell = CRect(m_RectBrokerBuy.right + 2, m_RectBrokerTitle.bottom + 1, R.right, R.bottom);
  m_GridBrokerBuy.MoveWindow(&m_RectBrokerBuy);
  m_GridBrokerSell.MoveWindow(&m_RectBrokerSell);
  m_GridBrokerBuy.AutoSize();
  m_GridBrokerSell.AutoSize();
  // Measured on the buy grid for both, as OnCreate gives the two the same rows and columns. Width
  // and height are judged apart, so a wide but low page still stretches its columns.
  const CSize fit = GetGridFitSize(m_GridBrokerBuy);
  if (m_RectBrokerBuy.Width() >= fit.cx) {
    m_GridBrokerBuy.ExpandColumnsToFit();
    m_GridBrokerSell.ExpandColumnsToFit();
  }
  if (m_RectBrokerBuy.Height() >= fit.cy) {
    m_GridBrokerBuy.ExpandRowsToFit();
    m_GridBrokerSell.ExpandRowsToFit();
  }
}

void CIoViewSingleReport::PlaceNormalGrids(const CRect& R)
{
  m_RectHeader = R;
  m_RectHeader.bottom = R.top + 2 * m_iHeaderLineHeight;
  m_RectBottom = R;
  m_RectBottom.top = R.bottom - 6 * m_iBottomLineHeight;
  // Reads m_RectHeader, m_RectBottom and both line heights, hence its place after them. It may
  // also empty the bottom rectangle and lengthen the grids, so the windows are moved afterwards.
  SplitQuoteArea(R, R.Width() / 2);
  m_GridQuote.MoveWindow(&m_RectQuote);
  m_GridBuyQueue.MoveWindow(&m_RectBuyQueue);
  m_GridSellQueue.MoveWindow(&m_RectSellQueue);
  // The queues are filled again just when AdjustQueueGrids reports a change.
  if (AdjustQueueGrids()) {
    UpdateBrokerQueue(1);
    UpdateBrokerQueue(0);
  }
  // AutoSize sets the sizes by content first; the stretching then spreads the room left over,
  // provided the rectangle has the least size.
  m_GridQuote.AutoSize();
  const CSize fit = GetGridFitSize(m_GridQuote);
  if (m_RectQuote.Width() >= fit.cx) m_GridQuote.ExpandColumnsToFit();
  if (m_RectQuote.Height() >= fit.cy) m_GridQuote.ExpandRowsToFit();
}

// Mode 0 fits the fonts, modes 1 and 2 keep them, and mode 3 stops once the grids are placed. In
// broker mode the mode does not matter, since just the broker grids are placed.
void CIoViewSingleReport::RecalcLayout(int iMode)
{
  if (!GetSafeHwnd() || !m_GridQuote.GetSafeHwnd()) return;
  CRect R;
  GetClientRect(&R);
  R.left += 5;
  R.right -= 5;
  // A minimised window has an empty client area, which the margins of 5 pixels turn inside out.
  // Going on would size the grids and fonts for nothing.
  if (R.IsRectEmpty()) return;
  if (m_iBrokerMode) {
    PlaceBrokerGrids(R);
    return;
  }
  PlaceNormalGrids(R);
  if (iMode == 3) return;
  if (iMode == 0) FitFonts(iMode);
  AdjustQuoteColumns();
  PlaceLinkArea();
}

void CIoViewSingleReport::FitFonts(int iMode)
{
  (void)iMode;
  // From 16 pixels one size down at a time, until the grid fits or the fonts stop (StepFonts lays out again
  // after each step).
  auto fitFrom16 = [this] {
    // Sets font 0 alone to 16 pixels and lays the page out directly through PlaceNormalGrids.
    // RecalcLayout(0) would come back into FitFonts.
    LOGFONT font = *GetIoViewFont(0);
    font.lfHeight = kSsrFitHeight;
    SetIoViewFont(0, font);
    MeasureLineHeights();
    CRect R;
    GetClientRect(&R);
    R.left += 5;
    R.right -= 5;
    PlaceNormalGrids(R);
  };
  if (!IsQuoteGridFit()) {
    if (CanZoomInFont()) fitFrom16();
    // The fit is tested before each step, so the largest font that fits is kept. The loop ends
    // when StepFonts returns 0: at 9 pixels, at the end of the scale, or when the bottom rectangle
    // is gone.
    while (!IsQuoteGridFit() && StepFonts(0)) {
    }
    return;
  }
  // The grid fits at a font below 16 pixels (the window grew): from 16 pixels again.
  if (GetIoViewFont(0)->lfHeight > kSsrFitHeight && CanZoomInFont()) {
    fitFrom16();
    while (!IsQuoteGridFit() && StepFonts(0)) {
    }
    RepaintNow(nullptr);
  }
}

// Narrows the volume column to the width of a five-digit number and shares the gain between
// columns 3 and 4. With column 1 at 100 pixels and the sample at 40, d is 60: column 1 becomes 40
// and the other two gain 30 each. A column already narrower than the sample is left alone.
void CIoViewSingleReport::AdjustQuoteColumns()
{
  if (m_GridQuote.GetColumnCount() < KQuoteCols) return;
  const int w1 = m_GridQuote.GetColumnWidth(1);
  const int t = TextExtent(0, L"10000").cx;
  const int d = w1 - t;
  if (d > 0 && t > 1) m_GridQuote.SetColumnWidth(1, t);
  if (d / 2 > 1) {
    m_GridQuote.SetColumnWidth(3, m_GridQuote.GetColumnWidth(3) + d / 2);
    m_GridQuote.SetColumnWidth(4, m_GridQuote.GetColumnWidth(4) + d / 2);
  }
}

void CIoViewSingleReport::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  // RecalcLayout reads the client area itself, so the size passed in is not needed. It also
  // returns at once when the message comes during creation, before the quote grid has a window.
  RecalcLayout(0);
}

// ---- quote grid ----

void CIoViewSingleReport::SetLabel(int iRow, int iCol, const CString& StrText, UINT nFormat, COLORREF clr)
{
  CGridCellBase* cell = m_GridQuote.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetFormat(nFormat);
  cell->SetTextClr(clr);
  cell->SetBackClr(GetIoViewColor(ESCBackground));
  cell->SetText(StrText);
}

// Differs from SetLabel in bFlash, which sends the text through the change-marking setter. The
// page uses it for volume, amount and the ticks' volumes; prices are set plainly.
void CIoViewSingleReport::SetValue(int iRow, int iCol, const CString& StrText, UINT nFormat, COLORREF clr, BOOL bFlash)
{
  CGridCellBase* cell = m_GridQuote.GetCell(iRow, iCol);
  if (!cell) return;
  cell->SetFormat(nFormat);
  cell->SetTextClr(clr);
  cell->SetBackClr(GetIoViewColor(ESCBackground));
  if (bFlash)
    cell->SetTextChanged(StrText, TRUE);
  else
    cell->SetText(StrText);
}

void CIoViewSingleReport::BuildLabels()
{
  if (m_GridQuote.GetRowCount() < KQuoteRows || m_GridQuote.GetColumnCount() < KQuoteCols) return;
  m_GridQuote.SetGridBkColor(GetIoViewColor(ESCBackground));
  const COLORREF price = GetIoViewColor(ESCPriceField), spread = GetIoViewColor(ESCSpreadsTrading);
  struct T_Label
  {
    int row, col;
    const wchar_t* key;
    const wchar_t* text;
    UINT format;
    bool spread;
  };
  // The static table holds keys and texts, not looked-up strings. The lookup runs at each call, so
  // OnLanguageChanged has just to call BuildLabels again.
  static const T_Label labels[] = {
      {0, 0, L"IoViewSingleReport_2574_1", L"今日最高", kSsrLeft, false},
      {1, 0, L"IoViewSingleReport_2581_1", L"今日最低", kSsrLeft, false},
      {2, 0, L"IoViewSingleReport_2588_1", L"上日收市", kSsrLeft, false},
      {3, 0, L"IoViewSingleReport_2595_1", L"成交价", kSsrLeft, false},
      {4, 0, L"IoViewSingleReport_2602_1", L"成交股数", kSsrLeft, false},
      {5, 0, L"IoViewSingleReport_2609_1", L"成交金额", kSsrLeft, false},
      {6, 0, L"IoViewSingleReport_2617_1", L"均价", kSsrLeft, true},
      {7, 0, L"IoViewSingleReport_2624_1", L"差价", kSsrLeft, true},
      {0, 3, L"IoViewSingleReport_2633_1", L"涨跌", kSsrRight, false},
      {1, 3, L"IoViewSingleReport_2640_1", L"涨跌幅", kSsrRight, false},
      {2, 3, L"IoViewSingleReport_2649_1", L"买入", kSsrRight, false},
  };
  for (const T_Label& l : labels) SetLabel(l.row, l.col, SsrText(l.key, l.text), l.format, l.spread ? spread : price);
  // The two blanks keep right-aligned text off the grid's edge, in line with the values of rows 0
  // and 1 in this column.
  SetLabel(2, 4, SsrText(L"IoViewSingleReport_2657_1", L"卖出") + L"  ", kSsrRight, price);
}

// From 10.50 against a reference of 10.00 the difference is 0.50, and ChangePercentText makes it 5
// percent. Without one of the prices this gives a dash, the percentage an empty text.
CString CIoViewSingleReport::ChangeText(float fLatest, float fReference, int iDecimals)
{
  // Without a reference the difference would be the latest price itself, without a latest price a fall to 0:
  // both plainly wrong figures.
  if (fLatest == 0 || fReference == 0) return L"-";
  return FloatToString(fLatest - fReference, iDecimals, FALSE, TRUE, FALSE);
}

CString CIoViewSingleReport::ChangePercentText(float fLatest, float fReference, int iDecimals)
{
  // Before the first trade the latest price is 0: a fall of 100 % would be a plainly wrong figure.
  if (fReference == 0 || fLatest == 0) return CString();
  return FloatToString((fLatest - fReference) * 100.0f / fReference, iDecimals, TRUE, TRUE, TRUE);
}

CString CIoViewSingleReport::LatestTradeMark(const CTick& tick, int iMarketId)
{
  // Tested before the trade kind, so a special trade gets its T even when the tick also carries a
  // side.
  if (IsSpecialTradeTick(tick.m_iFlag, iMarketId)) return L"T";
  // "B" for a sale at the bid, "A" for a purchase at the ask, as the grid page and the time-and-sales list mark
  // the same tick: the reverse letters would label a sale at the bid as one at the ask (a plainly wrong result).
  switch (tick.m_iTradeKind) {
    case 1: return L"B";
    case 2: return L"A";
    default: return CString();
  }
}

void CIoViewSingleReport::UpdateQuoteCells()
{
  // Leaves the cells as they are in broker mode; RefreshDisplay may therefore call it in either
  // mode.
  if (m_iBrokerMode || m_GridQuote.GetRowCount() < KQuoteRows || m_GridQuote.GetColumnCount() < KQuoteCols) return;
  CMerch* merch = m_pMerchXml;
  if (!merch || !merch->m_pRealtimePrice) return;
  const CRealtimePrice price = *merch->m_pRealtimePrice;
  const int d = merch->m_iSaveDec;
  const COLORREF pf = GetIoViewColor(ESCPriceField), spread = GetIoViewColor(ESCSpreadsTrading);
  const COLORREF buyClr = GetIoViewColor(ESCBuyBrokerage), sellClr = GetIoViewColor(ESCSellBrokerage);
  // One reference price serves the cell in row 2 and both change figures, so the three always
  // agree.
  const float ref = quotepage::ReferencePrice(merch, price);
  auto unit = [&](float v) { return FloatToChineseUnitString(v, d, FALSE, TRUE, FALSE); };
  SetValue(0, 2, unit(price.m_fPriceHigh), kSsrRight, pf, FALSE);
  SetValue(1, 2, unit(price.m_fPriceLow), kSsrRight, pf, FALSE);
  SetValue(2, 2, unit(ref), kSsrRight, pf, FALSE);
  SetValue(3, 2, unit(price.m_fPriceNew), kSsrRight, pf, FALSE);
  SetValue(4, 2, FloatToShortString(price.m_fVolumeTotal, d, TRUE, FALSE), kSsrRight, pf, TRUE);
  SetValue(5, 2, FloatToShortString(price.m_fAmount, d, TRUE, FALSE), kSsrRight, pf, TRUE);
  SetValue(6, 2, FloatToString(price.m_fPriceAvg, d, FALSE, TRUE, FALSE), kSsrRight, spread, FALSE);
  SetValue(7, 2, quotepage::SpreadText(m_pViewData, merch, price), kSsrRight, spread, FALSE);
  UpdateLatestTicks();
  UpdateFreeTextCells();
  SetValue(0, 4, ChangeText(price.m_fPriceNew, ref, d) + L"  ", kSsrRight, pf, FALSE);
  SetValue(1, 4, ChangePercentText(price.m_fPriceNew, ref, d) + L"  ", kSsrRight, pf, FALSE);
  // A side's counts share one width: a single level with 100 orders gives 3 to all ten rows of
  // that side, while 99 as the highest count leaves 2. Bid and ask are judged apart.
  auto countWidth = [](const T_PriceLevel* levels) {
    for (int k = 0; k < 10; ++k)
      if (levels[k].m_iCount > 99) return 3;
    return 2;
  };
  const int bidWidth = countWidth(price.m_astBuyPrices), askWidth = countWidth(price.m_astSellPrices);
  // The record's own bid and ask, quoted apart from the level tables.
  SetValue(3, 3, FloatToString(price.m_fBuyPrice, d, TRUE, TRUE, FALSE), kSsrRight, buyClr, FALSE);
  SetValue(3, 4, FloatToString(price.m_fSellPrice, d, TRUE, TRUE, FALSE), kSsrRight, sellClr, FALSE);
  // Row 4 shows level 0 and row 13 level 9, bid volumes in column 3 and ask volumes in column 4.
  for (int row = 4; row <= 13; ++row) {
    const T_PriceLevel& bid = price.m_astBuyPrices[row - 4];
    const T_PriceLevel& ask = price.m_astSellPrices[row - 4];
    SetValue(row, 3,
             CString::Formatted(L"%s(%s)", VolumeToString(bid.m_fVolume, d, TRUE).GetString(),
                                FormatOrderCount(bid.m_iCount, bidWidth).GetString()),
             kSsrRight, buyClr, FALSE);
    SetValue(row, 4,
             CString::Formatted(L"%s(%s)", VolumeToString(ask.m_fVolume, d, TRUE).GetString(),
                                FormatOrderCount(ask.m_iCount, askWidth).GetString()),
             kSsrRight, sellClr, FALSE);
  }
  if (!m_GridQuote.GetSafeHwnd()) return;
  // The new texts may need other row heights, so the rows are sized by content and then stretched
  // again, on the same condition as in PlaceNormalGrids.
  m_GridQuote.AutoSizeRows();
  if (m_RectQuote.Height() >= GetGridFitSize(m_GridQuote).cy) m_GridQuote.ExpandRowsToFit();
  m_GridQuote.Invalidate();
}

void CIoViewSingleReport::UpdateLatestTicks()
{
  if (m_iBrokerMode || m_GridQuote.GetRowCount() < KQuoteRows || !m_pMerchXml) return;
  const COLORREF clr = GetIoViewColor(ESCRelatedStocks), bk = GetIoViewColor(ESCBackground);
  for (int row = 8; row <= 11; ++row)
    for (int col = 0; col <= 2; ++col)
      if (CGridCellBase* cell = m_GridQuote.GetCell(row, col)) cell->SetBackClr(bk);
  // The newest tick of the trading day and the three before it, oldest first.
  CGmtTime now;
  GetViewDataServerTime(now);
  const std::vector<int> shown = quotepage::LatestTicksFromDay(m_pMerchXml, now, 4);
  const int d = m_pMerchXml->m_iSaveDec;
  const int n = (int)shown.size();
  // The indices run from oldest to newest and are read from the end. With two ticks, row 11 takes
  // shown[1] and row 10 takes shown[0], while rows 9 and 8 are emptied, so that ticks of a former
  // merchandise or day do not stay.
  for (int i = 0; i < 4; ++i) {
    // Row 11 holds the newest, row 8 the fourth newest.
    const int row = 11 - i;
    if (i < n) {
      // m_pTimeSales is followed for returned indices alone, so this relies on LatestTicksFromDay
      // giving an empty list when there are no time-and-sales data.
      const CTick& tick = m_pMerchXml->m_pTimeSales->m_aTicks[shown[n - 1 - i]];
      const CGmtTime t = tick.m_TimeCurrent.m_Time;
      SetValue(row, 0,
               CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute()) +
                   LatestTradeMark(tick, m_pMerchXml->m_iMarketId),
               kSsrLeft, clr, FALSE);
      SetValue(row, 1, VolumeToString(tick.m_fVolume, d, FALSE), kSsrCentre, clr, TRUE);
      SetValue(row, 2, FloatToString(tick.m_fPrice, d, FALSE, TRUE, FALSE), kSsrRight, clr, FALSE);
    } else {
      SetValue(row, 0, CString(), kSsrLeft, clr, FALSE);
      SetValue(row, 1, CString(), kSsrCentre, clr, FALSE);
      SetValue(row, 2, CString(), kSsrRight, clr, FALSE);
    }
  }
  if (!m_GridQuote.GetSafeHwnd()) return;
  // A column under 10 pixels shows that the grid has not been laid out usefully, so the full
  // layout with font fitting runs. Once is enough for all columns, hence the break.
  for (int c = 0; c < m_GridQuote.GetColumnCount(); ++c)
    if (m_GridQuote.GetColumnWidth(c) < 10) {
      RecalcLayout(0);
      break;
    }
  m_GridQuote.RedrawCellRange(CCellID(8, 0), CCellID(11, 2));
}

void CIoViewSingleReport::UpdateFreeTextCells()
{
  if (m_iBrokerMode || m_GridQuote.GetRowCount() < KQuoteRows || !m_pMerchXml) return;
  const CString& text = m_pMerchXml->m_StrFreeText;
  // The first row takes a text shorter than 20 characters whole, else its first 19, however wide its cell.
  const int split = quotepage::FreeTextFirstPart(text);
  // The second row takes everything after the split: 25 characters give 19 and 6. A text that fits
  // the first row leaves the second empty, which also wipes the rest of a longer text shown
  // before.
  const CString first = text.Left(split), second = text.Mid(split);
  const COLORREF bk = GetIoViewColor(ESCBackground), news = GetIoViewColor(ESCNews);
  for (int r : {12, 13})
    if (CGridCellBase* cell = m_GridQuote.GetCell(r, 2)) cell->SetBackClr(bk);
  SetValue(12, 0, first, kSsrText, news, FALSE);
  SetValue(13, 0, second, kSsrText, news, FALSE);
  if (m_GridQuote.GetSafeHwnd()) m_GridQuote.RedrawCellRange(CCellID(12, 0), CCellID(13, 2));
}

// ---- face and language ----

void CIoViewSingleReport::RefreshDisplay()
{
  UpdateQuoteCells();
  if (AdjustQueueGrids()) {
    UpdateBrokerQueue(1);
    UpdateBrokerQueue(0);
  }
  UpdateBrokerList(1);
  UpdateBrokerList(0);
  if (GetSafeHwnd()) Invalidate(TRUE);
  for (CGridCtrlSys* g : {&m_GridQuote, &m_GridBuyQueue, &m_GridSellQueue})
    if (g->GetSafeHwnd()) g->Refresh();
}

void CIoViewSingleReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  for (CGridCtrlSys* g : {&m_GridQuote, &m_GridBuyQueue, &m_GridSellQueue, &m_GridBrokerBuy, &m_GridBrokerSell})
    if (g->GetSafeHwnd())
      for (BOOL fixedRow : {FALSE, TRUE})
        for (BOOL fixedCol : {FALSE, TRUE}) g->GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  MeasureLineHeights();
  // Mode 2 keeps the font just chosen; mode 0 could replace it at once by a fitted one.
  RecalcLayout(2);
  RepaintNow(nullptr);
}

void CIoViewSingleReport::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Cells store their colours, so labels and values must be written again: BuildLabels does the
  // first, RefreshDisplay the second.
  BuildLabels();
  RefreshDisplay();
}

bool CIoViewSingleReport::OnLanguageChanged()
{
  BuildLabels();
  RefreshDisplay();
  return true;
}

// ---- element ----

BOOL CIoViewSingleReport::FromXml(TiXmlElement* pElement)
{
  // A foreign element changes nothing.
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  // Market and code start out unset and are filled by ReadCommonXml; if it fails, the page is left
  // unchanged.
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  // An element without this attribute keeps the present setting. Any number but 0 switches it on,
  // and text that is no number reads as 0.
  if (const char* v = pElement->Attribute("showname")) m_bShowBrokerNumbers = std::atoi(v) != 0;
  // Without view data just the market and code are handed on.
  if (!m_pViewData) merch = nullptr;
  MeasureLineHeights();
  BuildLabels();
  // Last, because it lays out queues and repaints with the line heights and labels prepared above.
  OnVDataMerchChanged(marketId, code, merch);
  return TRUE;
}

CString CIoViewSingleReport::ToXml()
{
  // The start tag stays open until the colours and fonts are added, so new attributes must go
  // before the closing bracket. FromXml reads showname back as 1 or 0.
  return BeginXmlElement() + CString::Formatted(L" showname=\"%d\" ", m_bShowBrokerNumbers ? 1 : 0) +
         SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewSingleReport::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }
