/*
 * Shows statistics per stock block in a grid, under a painted title and a strip of four index
 * quotes. OnCreate links the indices, builds the grid, starts a timer and sends the first request;
 * later timer ticks ask for the block records again. An answer goes from the view data into
 * m_mapOverView and from there into the rows, matched by the block id stored as item data in
 * column 0, so InitGridContent must run before an update can fill anything. Price notices for the
 * indices repaint only the strip. The title and strip are drawn while erasing the background, from
 * rectangles that RecalcLayout sets.
 */
#include "ioview/boards/IoViewBlockOverView.h"

#include <tinyxml.h>

#include <algorithm>

#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/boards/BlockOverViewRows.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNCREATE(CIoViewBlockOverView, CIoViewBase)

static_assert(sizeof(T_BlockOverViewData) == 32, "the overview record is eight packed 32-bit fields");

namespace {

constexpr UINT kGridId = 0x20205;
constexpr UINT kValueFormat = 0x826;  // right, vertically centred, single line, no prefix
constexpr int kBarThickness = 18;

// One entry per grid row, with the array position as the row number, so inserting a row shifts
// every later one. The row numbers 7 and 12 in this file and in kHeaderRows must then move too.
struct T_OverViewRow
{
  const wchar_t* label;
  const wchar_t* key;  // null: a fixed text
  int blockId;
};
// Rows 1 to 18; rows 7 and 12 are header rows (block id 0).
const T_OverViewRow kRows[KOverViewRows] = {
    {nullptr, nullptr, 0},
    {L"全市:", nullptr, 1},
    {L"主板:", L"IoViewBlockOverView_711_0", 2002},
    {L"创业板:", L"IoViewBlockOverView_717_0", 7777},
    {L"认股证:", L"IoViewBlockOverView_723_0", 2003},
    {L"牛熊证:", L"IoViewBlockOverView_729_0", 2004},
    {L"H 股:", nullptr, 7900},
    {nullptr, nullptr, 0},
    {L"恒指:", nullptr, 7700},
    {L"国指:", L"IoViewBlockOverView_747_0", 7702},
    {L"红指:", L"IoViewBlockOverView_753_0", 7618},
    {L"创指:", L"IoViewBlockOverView_759_0", 7619},
    {nullptr, nullptr, 0},
    {L"$ < 0.50:", nullptr, 2},
    {L"$ 0.50 - 0.99:", nullptr, 3},
    {L"$ 1.00 - 4.99:", nullptr, 4},
    {L"$ 5.00 - 9.99:", nullptr, 5},
    {L"$ 10.00 - 49.99:", nullptr, 6},
    {L"$ >= 50:", nullptr, 7},
};
// Row 0 heads the first group, and rows 7 and 12 repeat the column titles above the second and
// third.
constexpr int kHeaderRows[] = {0, 7, 12};

struct T_Text
{
  const wchar_t* text;
  const wchar_t* key;
};
const T_Text kColumnTitles[KOverViewColumns] = {
    {L"", nullptr},
    {L"总数", L"IoViewBlockOverView_806_0"},
    {L"升", nullptr},
    {L"跌", nullptr},
    {L"不变", L"IoViewBlockOverView_821_0"},
    {L"成交总量", L"IoViewBlockOverView_826_0"},
    {L"成交总额", L"IoViewBlockOverView_831_0"},
    {L"买入成交金额", L"IoViewBlockOverView_836_0"},
    {L"卖出成交金额", L"IoViewBlockOverView_841_0"},
    {L"资金净流入", L"IoViewBlockOverView_846_0"},
};

// The position here is also the position in m_aIndex, and OverViewIndexEntryOfBlock returns such a
// position. Reordering the entries without that function would give a row the price of another
// index.
const struct
{
  const wchar_t* code;
  const wchar_t* key;
  const wchar_t* name;
} kIndexEntries[KOverViewIndexCount] = {
    {L"HSI", L"IoViewBlockOverView_95_0", L"恒生指数"},
    {L"HSCACI", L"IoViewBlockOverView_94_0", L"红筹指数"},
    {L"HSCEI", L"IoViewBlockOverView_93_0", L"国企指数"},
    {L"GEM", L"IoViewBlockOverView_92_0", L"标普创业"},
};

// One background per row group: rows 1 to 6, 8 to 11 and 13 to 18. A further group needs a further
// colour, or InitGridContent reads past the end.
const COLORREF kGroupColours[3] = {RGB(255, 200, 225), RGB(255, 225, 200), RGB(200, 255, 255)};
// Nominal widths in pixels, 1130 in total. SetColumnWidthsByFont scales the same numbers by the
// font size.
const int kFixedWidths[KOverViewColumns] = {100, 70, 70, 70, 70, 150, 150, 150, 150, 150};

// A null key marks a text that is the same in every language, so it skips the language table.
CString TextOf(const wchar_t* key, const wchar_t* text) { return key ? GetLanguageText(key, text) : CString(text); }

bool IsHeaderRow(int row) { return std::find(std::begin(kHeaderRows), std::end(kHeaderRows), row) != std::end(kHeaderRows); }

}  // namespace

CIoViewBlockOverView::CIoViewBlockOverView()
{
  m_bNoMerchOnCreate = TRUE;
  ReadTexts();
}

// Runs before the members are destroyed, so the grid drops its pointers to the two bars while all
// three objects still exist.
CIoViewBlockOverView::~CIoViewBlockOverView() { m_GridCtrl.SetScrollBars(nullptr, nullptr); }

void CIoViewBlockOverView::ReadTexts()
{
  m_StrTitle = GetLanguageText(L"IoViewBlockOverView_84_0", L"相关股票成交统计数据");
  for (int i = 0; i < KOverViewIndexCount; ++i) m_aIndex[i].m_StrName = GetLanguageText(kIndexEntries[i].key, kIndexEntries[i].name);
}

// Header rows and rows out of range both give 0: row 3 gives 7777, rows 7 and 19 give 0.
int CIoViewBlockOverView::BlockIdOfRow(int iRow) { return iRow >= 0 && iRow < KOverViewRows ? kRows[iRow].blockId : 0; }

// ---------------------------------------------------------------- creation and layout

int CIoViewBlockOverView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // Without view data the four pointers stay null; the strip then shows names only, and no index
  // is attended or requested.
  if (m_pViewData)
    for (int i = 0; i < KOverViewIndexCount; ++i) m_pViewData->m_MerchManager.FindMerchByCode(kIndexEntries[i].code, m_aIndex[i].m_pMerch);

  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBVert.AddNotifyWnd(m_hWnd);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);

  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  CGridCellBase* normal = m_GridCtrl.GetDefaultCell(FALSE, FALSE);
  normal->SetBackClr(RGB(0, 0, 0));
  normal->SetTextClr(KOverViewValueTextColour);
  normal->SetFormat(kValueFormat);
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_XSBHorz.AddNotifyWnd(m_hWnd);

  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetOptionG(1);
  m_GridCtrl.SetSingleRowSelection(FALSE);
  m_GridCtrl.SetSelectionStyle(1);
  const LOGFONT* font = GetIoViewFont(ESFBig);
  // The grid has separate default cells for the four mixes of fixed and scrolling row and column,
  // and each needs the font.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(font);
  m_GridCtrl.AutoSize();

  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  SetTimer(KTimerIdOverViewRefresh, KTimerPeriodOverViewRefresh);
  InitGridContent(true);

  // All or nothing: a single unlinked index leaves all four unattended, matching the test in
  // RequestOverViewData.
  bool all = true;
  for (const T_OverViewIndex& entry : m_aIndex) all = all && entry.m_pMerch;
  if (all)
    for (const T_OverViewIndex& entry : m_aIndex) AddAttendMerch(CSmartAttendMerch(entry.m_pMerch, 8, 0));
  // The only call that passes 0, and so the only one that also asks for the index prices.
  RequestOverViewData(0);
  return 0;
}

void CIoViewBlockOverView::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout(false);
}

void CIoViewBlockOverView::RecalcLayout(bool bKeepWidths)
{
  // A size message can come before the grid exists, and there is nothing to lay out then.
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd()) return;
  GetClientRect(&m_RectClient);
  const CRect& c = m_RectClient;
  const int h = m_GridCtrl.GetFontSampleExtent(GetIoViewFont(ESFBig), FALSE).cy;
  m_RectTitle = CRect(c.left, c.top, c.right, c.top + h + 6);
  // Each quote gets a quarter of the width, but at least the width of a sample quote in the
  // current font. In a narrow window the last quotes run past the right edge instead of
  // overlapping.
  int w = c.Width() / 4;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(ESFBig));
    const int sample = dc.GetTextExtent(GetLanguageText(L"IoViewBlockOverView_620_0", L"恒生指数:    1111.11  11.111")).cx;
    dc.SelectObject(old);
    w = std::max(w, sample);
  }
  for (int i = 0; i < KOverViewIndexCount; ++i) {
    const int left = c.left + i * w;
    m_aIndex[i].m_Rect = CRect(left, m_RectTitle.bottom, left + w, m_RectTitle.bottom + h + 6);
  }
  // The grid starts where the strip ends. With a font height of 20 the title takes 0 to 26 and the
  // strip 26 to 52, and 2 * 20 + 12 is 52. Changing the padding of 6 in either band means changing
  // the 12.
  m_RectGrid = CRect(c.left, c.top + 2 * h + 12, c.right - 5, c.bottom - kBarThickness);
  m_XSBHorz.MoveBar(CRect(c.left, c.bottom - kBarThickness, c.right, c.bottom), TRUE);
  m_GridCtrl.MoveWindow(m_RectGrid, TRUE);
  if (!bKeepWidths) SetDefaultColumnWidths();
}

void CIoViewBlockOverView::SetDefaultColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // A client wider than 1000 pixels has its columns stretched to fit. At 800, say, the fixed
  // widths add up to more than the window.
  if (m_RectClient.Width() > 1000) {
    m_GridCtrl.ExpandColumnsToFit();
    return;
  }
  for (int i = 0; i < KOverViewColumns && i < m_GridCtrl.GetColumnCount(); ++i) m_GridCtrl.SetColumnWidth(i, kFixedWidths[i]);
}

// Scales the nominal widths by the sample character width over 16: at 16 the first column is 100
// wide, at 8 it is 50. The division comes last so that the integer arithmetic loses little.
void CIoViewBlockOverView::SetColumnWidthsByFont(bool bInvalidate)
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() < 1) return;
  const int cx = std::abs(m_GridCtrl.GetFontSampleExtent(GetIoViewFont(ESFBig), TRUE).cx);
  for (int i = 0; i < std::min(m_GridCtrl.GetColumnCount(), KOverViewColumns); ++i)
    m_GridCtrl.SetColumnWidth(i, cx * kFixedWidths[i] / 16);
  m_GridCtrl.AutoSizeRows();
  if (bInvalidate) m_GridCtrl.Invalidate();
}

void CIoViewBlockOverView::SetLabelCell(int iRow, int iCol, const CString& StrText)
{
  m_GridCtrl.SetItemFormat(iRow, iCol, kValueFormat);
  m_GridCtrl.SetItemBkColour(iRow, iCol, KOverViewLabelColour);
  m_GridCtrl.SetItemText(iRow, iCol, StrText);
}

// Writes labels, block ids and backgrounds but leaves the figures alone, so a language or colour
// change can call it with false and keep the data shown.
void CIoViewBlockOverView::InitGridContent(bool bSetCounts)
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (bSetCounts) {
    m_GridCtrl.SetRowCount(KOverViewRows);
    m_GridCtrl.SetColumnCount(KOverViewColumns);
  }
  for (int row = 1; row < KOverViewRows; ++row) {
    if (IsHeaderRow(row)) continue;
    SetLabelCell(row, 0, TextOf(kRows[row].key, kRows[row].label));
    // OnVDataBlockOverViewUpdate reads this id back to find the record of the row.
    m_GridCtrl.SetItemData(row, 0, kRows[row].blockId);
  }
  for (int row : kHeaderRows) {
    m_GridCtrl.SetItemBkColour(row, 0, KOverViewHeaderCornerColour);
    for (int col = 1; col < KOverViewColumns; ++col) SetLabelCell(row, col, TextOf(kColumnTitles[col].key, kColumnTitles[col].text));
  }
  int group = 0;
  for (int row = 1; row < KOverViewRows; ++row) {
    // A header row ends one colour group and starts the next, and keeps its label colour.
    if (row == 7 || row == 12) {
      ++group;
      continue;
    }
    // Starts at column 1 so that the row label keeps the colour SetLabelCell gave it.
    for (int col = 1; col < KOverViewColumns; ++col) m_GridCtrl.SetItemBkColour(row, col, kGroupColours[group]);
  }
}

// ---------------------------------------------------------------- requests and updates

void CIoViewBlockOverView::RequestOverViewData(int iWithoutIndex)
{
  if (!m_pViewData) return;
  CMmiReqBlockOverView overview;
  m_pViewData->RequestViewData(&overview, -1);
  if (iWithoutIndex != 0) return;
  for (const T_OverViewIndex& entry : m_aIndex)
    if (!entry.m_pMerch) return;
  CMmiReqRealtimePrice prices;
  prices.m_iMarketId = m_aIndex[0].m_pMerch->m_iMarketId;
  prices.m_StrCode = m_aIndex[0].m_pMerch->m_StrCode;
  for (int i = 1; i < KOverViewIndexCount; ++i)
    prices.m_aMerchMore.Add(CMerchKey(m_aIndex[i].m_pMerch->m_iMarketId, m_aIndex[i].m_pMerch->m_StrCode));
  m_pViewData->RequestViewData(&prices, -1);
}

void CIoViewBlockOverView::UpdateOverViewMap()
{
  // Rebuilt from nothing, so a block absent from the current records disappears. If a block id
  // occurs twice, the later record wins.
  m_mapOverView.clear();
  if (!m_pViewData) return;
  const auto& records = m_pViewData->GetBlockOverViews();
  for (int i = 0; i < records.GetSize(); ++i) m_mapOverView[records[i].m_iBlockId] = records[i];
}

// Returns 1 when the block has a record, else 0 with pOut untouched. A null pOut just tests for
// presence.
int CIoViewBlockOverView::GetOverViewData(int iBlockId, T_BlockOverViewData* pOut) const
{
  auto it = m_mapOverView.find(iBlockId);
  if (it == m_mapOverView.end()) return 0;
  if (pOut) *pOut = it->second;
  return 1;
}

void CIoViewBlockOverView::OnVDataBlockOverViewUpdate(int)
{
  if (!m_pViewData || !m_GridCtrl.GetSafeHwnd()) return;
  UpdateOverViewMap();
  for (int row = 1; row < m_GridCtrl.GetRowCount(); ++row) {
    if (row == 7 || row == 12 || !m_GridCtrl.GetCell(row, 0)) continue;
    T_BlockOverViewData record;
    // A row whose block has no record keeps the texts it already had.
    if (!GetOverViewData((int)m_GridCtrl.GetItemData(row, 0), &record)) continue;
    const int entry = OverViewIndexEntryOfBlock(record.m_iBlockId);
    // Only rows of a block tied to an index get a price; the others pass null to OverViewRowTexts.
    const CMerch* index = entry >= 0 ? m_aIndex[entry].m_pMerch : nullptr;
    const CRealtimePrice* price = index ? index->m_pRealtimePrice.get() : nullptr;
    const std::array<CString, 9> texts = OverViewRowTexts(record, price);
    for (int col = 1; col < KOverViewColumns; ++col) {
      // The nine texts belong to columns 1 to 9, as column 0 holds the label, hence the index col
      // - 1.
      m_GridCtrl.SetItemFormat(row, col, kValueFormat);
      m_GridCtrl.SetItemText(row, col, texts[(size_t)col - 1]);
    }
  }
  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  m_GridCtrl.Refresh();
}

void CIoViewBlockOverView::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || !GetSafeHwnd()) return;
  // Repaints the strip alone. The grid row of the same index takes the new price at the next block
  // update.
  for (const T_OverViewIndex& entry : m_aIndex)
    if (entry.m_pMerch == pMerch) {
      CRect strip(m_RectClient.left, m_RectTitle.bottom, m_RectClient.right, m_RectGrid.top);
      // TRUE is essential: the strip is painted by OnEraseBkgnd, so without an erase the old quote
      // would stay.
      InvalidateRect(&strip, TRUE);
      UpdateWindow();  // the quote shows now, not at the next idle paint
      return;
    }
}

void CIoViewBlockOverView::OnTimer(UINT_PTR nIDEvent)
{
  // Only the board's own timer: the base's deferred re-request has nothing to do here.
  if (nIDEvent == KTimerIdOverViewRefresh) RequestOverViewData(1);
}

void CIoViewBlockOverView::ForceRequestViewData()
{
  RequestOverViewData(1);
  if (!GetSafeHwnd()) return;
  Invalidate(TRUE);
  UpdateWindow();
}

void CIoViewBlockOverView::OnVDataMerchChanged(int, const CString&, CMerch* pMerch) { LinkSingleReportMerch(pMerch); }

// ---------------------------------------------------------------- painting

void CIoViewBlockOverView::OnPaint(CDC*) {}

BOOL CIoViewBlockOverView::OnEraseBkgnd(CDC* pDC)
{
  if (pDC) DrawHeader(pDC);
  // TRUE tells Windows the background is done, so no default erase wipes the header or makes it
  // flicker.
  return TRUE;
}

void CIoViewBlockOverView::DrawHeader(CDC* pDC)
{
  // Composes the header in memory and copies it in one step. The client area starts at 0,0, so
  // window coordinates serve for the bitmap as well.
  CRect area(m_RectClient.left, m_RectClient.top, m_RectClient.right, m_RectGrid.top);
  if (area.IsRectEmpty()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would lose the colours.
  bitmap.CreateCompatibleBitmap(pDC, area.Width(), area.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.FillSolidRect(&area, GetIoViewColor(ESCBackground));
  memory.FillSolidRect(&m_RectTitle, KOverViewTitleColour);
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(ESFBig));
  memory.SetBkMode(TRANSPARENT);
  memory.SetTextColor(GetIoViewColor(ESCText));
  CRect title = m_RectTitle;
  memory.DrawText(m_StrTitle, -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect strip(m_RectClient.left, m_RectTitle.bottom, m_RectClient.right, m_RectGrid.top);
  memory.FillSolidRect(&strip, KOverViewStripColour);
  for (const T_OverViewIndex& entry : m_aIndex) {
    CRect r = entry.m_Rect;
    memory.SetTextColor(GetIoViewColor(ESCText));
    memory.DrawText(entry.m_StrName, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const CRealtimePrice* p = entry.m_pMerch ? entry.m_pMerch->m_pRealtimePrice.get() : nullptr;
    // A latest price of 0 counts as no quote, so only the name is drawn.
    if (!p || p->m_fPriceNew == 0) continue;
    // Compared with the previous close: 101.5 after 100 takes the rise colour and shows 101.50 and
    // 1.50. Equal prices take the neutral colour.
    const int colour = p->m_fPriceNew > p->m_fPricePrevClose ? ESCRise : p->m_fPriceNew < p->m_fPricePrevClose ? ESCFall : ESCKeep;
    memory.SetTextColor(GetIoViewColor(colour));
    const CString latest = CString::Formatted(L"%.2f", (double)p->m_fPriceNew);
    const CString change = CString::Formatted(L"%.2f   ", (double)(p->m_fPriceNew - p->m_fPricePrevClose));
    r = entry.m_Rect;
    memory.DrawText(latest, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    r = entry.m_Rect;
    memory.DrawText(change, -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, area.left, area.top, SRCCOPY);
  // The old objects go back in first, since a GDI bitmap must not be deleted while it is selected
  // in a DC.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

// ---------------------------------------------------------------- faces, menu, XML

BOOL CIoViewBlockOverView::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_RBUTTONDOWN) {
    // Returning TRUE ends the handling of the click, so it is not dispatched to a window as a
    // normal button message.
    ShowDefaultMenu();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewBlockOverView::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  const LOGFONT* font = GetIoViewFont(ESFBig);
  if (m_GridCtrl.GetSafeHwnd())
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(font);
  // The font height moves the title, strip and grid. The default widths are skipped here because
  // the next call sets widths to suit the new font.
  RecalcLayout(true);
  SetColumnWidthsByFont(false);
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewBlockOverView::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  InitGridContent(false);
  if (GetSafeHwnd()) Invalidate();
}

bool CIoViewBlockOverView::OnLanguageChanged()
{
  // Must come before the repaint, because DrawHeader uses the stored title and index names.
  ReadTexts();
  InitGridContent(false);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  if (GetSafeHwnd()) Invalidate();
  return true;
}

CString CIoViewBlockOverView::ToXml()
{
  CString text;
  // The type name is escaped so that a quote or angle bracket in it cannot break the attribute.
  text.Format(L"<%s %s=\"%s\" ", L"IoView", L"IoViewType", EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString());
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n</IoView>\n";
  return text;
}

BOOL CIoViewBlockOverView::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  // Market, code and merchandise are read but not used, as the board has a fixed set of blocks and
  // indices.
  if (!ReadCommonXml(pElement, marketId, code, merch)) return FALSE;
  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));
  return TRUE;
}
