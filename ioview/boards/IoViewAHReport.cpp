/*
 * Shows pairs of Hong Kong and mainland shares side by side, with the discount of the H price to
 * the A price. After the window is created the pairs are read from a file into m_aLines, and a
 * multimap leads from a merchandise to its grid rows. The grid stores no texts: it asks
 * OnGetDisplayInfo, which takes them from a cell cache or computes them. A price change recomputes
 * the affected cells in view and redraws those whose value differs. The CNY and HKD quotes supply
 * the exchange rate, so a change in either touches the discounts of all visible rows.
 */
#include "ioview/boards/IoViewAHReport.h"

#include <tinyxml.h>

#include <algorithm>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "controls/ColorGradient.h"
#include "controls/grid/GridCellNormalSys.h"
#include "hub/ViewData.h"
#include "ioview/boards/AHPairFile.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"

IMPLEMENT_DYNCREATE(CIoViewAHReport, CIoViewBoardFrame)

namespace {

constexpr UINT kAHFormatLeft = 0x824;
constexpr UINT kAHFormatCenter = 0x825;
constexpr UINT kAHFormatRight = 0x826;

struct T_AHHeaderEntry
{
  int id;
  const wchar_t* text;
  const wchar_t* key;
  int width;
  UINT format;
};
// Position and id are not the same: position 13 holds id 18. Code that has a grid column must go
// through m_iId, as GetCellValue and the cell cache work with ids. The price ids are consecutive
// on each side, 2 to 4 and 7 to 9, because GetCellValue subtracts the first to get SideText's
// offset.
const T_AHHeaderEntry kAHReportHeaders[KAHReportColumns] = {
    {0, L"H股代码", L"IoViewAHReport_70_0", 90, kAHFormatLeft},
    {1, L"名称", L"IoViewAHReport_71_0", 107, kAHFormatLeft},
    {2, L"H股现价", L"IoViewAHReport_72_0", 107, kAHFormatCenter},
    {3, L"H涨跌", L"IoViewAHReport_73_0", 79, kAHFormatCenter},
    {4, L"H涨跌幅%", L"IoViewAHReport_74_0", 86, kAHFormatCenter},
    {5, L"H成交量(股)", L"IoViewAHReport_75_0", 126, kAHFormatCenter},
    {6, L"A股代码", L"IoViewAHReport_78_0", 90, kAHFormatCenter},
    {7, L"A股现价", L"IoViewAHReport_79_0", 106, kAHFormatCenter},
    {8, L"A涨跌", L"IoViewAHReport_80_0", 79, kAHFormatCenter},
    {9, L"A涨跌幅%", L"IoViewAHReport_81_0", 86, kAHFormatCenter},
    {10, L"A成交量(股)", L"IoViewAHReport_82_0", 126, kAHFormatCenter},
    {11, L"H折让价", L"IoViewAHReport_84_0", 116, kAHFormatCenter},
    {12, L"H折让%", L"IoViewAHReport_85_0", 116, kAHFormatCenter},
    {18, L"时间", L"IoViewAHReport_95_1", 100, kAHFormatCenter},
};

constexpr int kDiscountPrice = 11;
constexpr int kDiscountPercent = 12;

bool IsZero(float v) { return v <= 0.00001f && v >= -0.00001f; }

// The columns whose texts keep a leading minus: the changes and the discounts.
bool AHKeepsMinusSign(int id) { return id == 3 || id == 4 || id == 8 || id == 9 || id == 11 || id == 12; }

struct T_Quote
{
  float fNew = 0;
  float fPrev = 0;
  float fVolume = 0;
};

// A missing merchandise or price gives zeros, which the callers treat as nothing to show.
T_Quote QuoteOf(const CMerch* merch)
{
  T_Quote q;
  if (merch && merch->m_pRealtimePrice) {
    q.fNew = merch->m_pRealtimePrice->m_fPriceNew;
    q.fPrev = merch->m_pRealtimePrice->m_fPricePrevClose;
    q.fVolume = merch->m_pRealtimePrice->m_fVolumeTotal;
  }
  return q;
}

// Price, change and change % of one side (the column offset 0, 1 or 2 from the side's price column).
CString SideText(const CMerch* merch, int offset)
{
  if (!merch) return CString();
  const T_Quote q = QuoteOf(merch);
  const int decimals = merch->m_iSaveDec;
  if (offset == 0) return IsZero(q.fNew) ? CString() : FloatToSignedString(q.fNew, q.fPrev, decimals, FALSE, TRUE, FALSE, FALSE);
  // Without a latest price there is no change to show, and without a previous close the percentage
  // would divide by zero. Both cases leave the cell empty.
  if (IsZero(q.fNew) || IsZero(q.fPrev)) return CString();
  // A price of 10.5 after a close of 10 gives 0.5 at offset 1 and 5 at offset 2.
  const float v = offset == 1 ? q.fNew - q.fPrev : (q.fNew - q.fPrev) / q.fPrev * 100.0f;
  CString text = FloatToSignedString(v, 0, offset == 1 ? decimals : 2, FALSE, FALSE, FALSE, FALSE);
  // A rise keeps one "+" on screen: the cell hides the sign character in front of it.
  if (v > 0) text = L"+" + text;
  return text;
}

CString VolumeText(const CMerch* merch)
{
  const T_Quote q = QuoteOf(merch);
  return !merch || IsZero(q.fVolume) ? CString() : FloatToShortString(q.fVolume, 0, TRUE, FALSE);
}

}  // namespace

CIoViewAHReport::CIoViewAHReport()
    : CIoViewBoardFrame({.iFixedRows = 2, .iFixedCols = 2, .bGridLines = TRUE, .bManageBothBars = TRUE,
                         .uMenuId = KAHReportMenuId, .bMenuOnMessage = TRUE})
{
  m_bNoMerchOnCreate = TRUE;
  // The pairs are loaded from this message, not in the constructor, because the grid does not
  // exist yet here.
  AddMessageHandler(UM_Board_Created, &CIoViewAHReport::OnDeferredInit);
}

CIoViewAHReport::~CIoViewAHReport() = default;

// ---------------------------------------------------------------- columns and rows

void CIoViewAHReport::UpdateHeaderTexts()
{
  m_aColumns.RemoveAll();
  for (const T_AHHeaderEntry& e : kAHReportHeaders) {
    T_AHReportHeader h;
    h.m_StrName = GetLanguageText(e.key, e.text);
    h.m_iId = e.id;
    h.m_iWidth = e.width;
    h.m_iFormat = (int)e.format;
    m_aColumns.Add(h);
  }
}

// Texts are built just when there are none yet, so a language change must call UpdateHeaderTexts
// itself first. Setting the columns also empties the data rows, and ResetRows has to follow to
// size them again.
void CIoViewAHReport::InitColumns()
{
  if (m_aColumns.GetSize() == 0) UpdateHeaderTexts();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetColumnCount(m_aColumns.GetSize());
  m_GridCtrl.SetFixedColumnCount(2);
  m_GridCtrl.SetFixedRowCount(1);
  m_GridCtrl.ClearNonFixedRows();
  if (m_GridCtrl.GetColumnCount() == m_aColumns.GetSize())
    for (int i = 0; i < m_aColumns.GetSize(); ++i) m_GridCtrl.SetColumnWidth(i, m_aColumns[i].m_iWidth);
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

// Clears the cached cells and sizes the grid to the lines, padded to KAHReportMinDataRows so a
// short list still fills the board. The font sample taken at the end is the base that
// OnIoViewFontChanged compares with.
void CIoViewAHReport::ResetRows()
{
  m_CellCache.Clear();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + std::max((int)m_aLines.size(), KAHReportMinDataRows));
  m_GridCtrl.Refresh();
  m_SizeFontSample = m_GridCtrl.GetFontSampleExtent(GetIoViewFont(ESFBig), FALSE);
}

// Lines, row map and cache go together: the map holds row numbers and the cache line numbers, and
// both would point to the wrong pair once the lines change.
void CIoViewAHReport::ClearLines()
{
  m_aLines.clear();
  m_mapMerchRows.clear();
  m_CellCache.Clear();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + KAHReportMinDataRows);
  RedrawAll();
}

void CIoViewAHReport::RedrawAll()
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  for (CWnd* w : {(CWnd*)&m_XSBVert, (CWnd*)&m_XSBHorz})
    if (w->GetSafeHwnd()) w->Invalidate();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewAHReport::LoadAHConfig()
{
  ClearLines();
  const std::string path = m_strConfigPath.empty() ? std::string(GetAHConfigXmlPath()) : m_strConfigPath;
  if (m_pViewData) {
    // Before the grid exists one header row is assumed, the same count that InitColumns sets. The
    // rows in the map include this offset, and OnPriceChanged takes it off again.
    const int fixedRows = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetFixedRowCount() : 1;
    for (const T_AHPair& pair : ReadAHPairFile(path)) {
      CMerch* a = nullptr;
      CMerch* h = nullptr;
      m_pViewData->m_MerchManager.FindMerch(pair.StrACode, pair.iAMarketId, a);
      m_pViewData->m_MerchManager.FindMerch(pair.StrHCode, pair.iHMarketId, h);
      // A pair with one known side is kept and shows that side alone. Since the row is counted
      // from the lines kept, a skipped pair leaves no gap: with one fixed row, the third kept pair
      // is row 3.
      if (!a && !h) continue;
      // Every row of a merchandise is mapped, so a share named by two pairs refreshes both: its second row
      // would otherwise keep showing an old price (a plainly wrong figure).
      const int row = fixedRows + (int)m_aLines.size();
      if (a) m_mapMerchRows.emplace(a, row);
      if (h && h != a) m_mapMerchRows.emplace(h, row);
      m_aLines.push_back({h, a});
    }
    if (!m_pMerchCNY) m_pViewData->m_MerchManager.FindMerchByCode(L"CNY", m_pMerchCNY);
    if (!m_pMerchHKD) m_pViewData->m_MerchManager.FindMerchByCode(L"HKD", m_pMerchHKD);
  }
  // The rows must exist before one can be selected and before the visible range can be read.
  // Prices still missing are asked for across all lines, then the rows in view are requested and
  // attended.
  ResetRows();
  SelectFirstLineWhenNone();
  RequestMissingData(false);
  RequestVisibleData();
}

void CIoViewAHReport::SelectFirstLineWhenNone()
{
  // The board's merchandise is its selected row's: a board that has just got its pairs starts on its first row,
  // or what opens from it (the single-merchandise quote, the order form) would take a merchandise the board does
  // not show (a plainly wrong result).
  if (!m_GridCtrl.GetSafeHwnd() || m_aLines.empty() || m_GridCtrl.GetColumnCount() < 1) return;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  // A selection already on a data row is the user's and stays.
  if (range.IsValid() && range.GetMinRow() >= m_GridCtrl.GetFixedRowCount()) return;
  const int row = m_GridCtrl.GetFixedRowCount();
  // The focus goes to the first column that scrolls, index 2 with two fixed columns, held to the
  // last column if there are fewer. The selection below covers the whole row.
  m_GridCtrl.SetFocusCell(row, std::min(m_GridCtrl.GetFixedColumnCount(), m_GridCtrl.GetColumnCount() - 1));
  m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
}

// Sorted because the map does not order by row. An unknown merchandise gives an empty vector.
std::vector<int> CIoViewAHReport::GetRowsOfMerch(CMerch* pMerch) const
{
  std::vector<int> rows;
  auto range = m_mapMerchRows.equal_range(pMerch);
  for (auto it = range.first; it != range.second; ++it) rows.push_back(it->second);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Gives the H share, so a line that has just its A side returns null. Padding rows carry -1 as
// item data from OnGetDisplayInfo and also end in null.
CMerch* CIoViewAHReport::GetRowMerch(int iRow)
{
  if (!m_GridCtrl.GetSafeHwnd()) return nullptr;
  const int line = (int)m_GridCtrl.GetItemData(iRow, 0);
  return line >= 0 && line < (int)m_aLines.size() ? m_aLines[(size_t)line].m_pMerchH : nullptr;
}

// ---------------------------------------------------------------- requests

void CIoViewAHReport::CollectVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  // The currencies go in as a pair or not at all, since one without the other gives no rate.
  aMerchs.RemoveAll();
  if (m_pMerchCNY && m_pMerchHKD) {
    aMerchs.Add(m_pMerchCNY);
    aMerchs.Add(m_pMerchHKD);
  }
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  if (!range.IsValid()) return;
  // Looks five rows past the visible ones, so a short scroll finds prices already there: with row
  // 20 last in view it goes to 25, or to the grid's last row.
  const int last = std::min(range.GetMaxRow() + 5, m_GridCtrl.GetRowCount() - 1);
  for (int row = range.GetMinRow(); row <= last; ++row) {
    const int line = row - m_GridCtrl.GetFixedRowCount();
    if (line < 0 || line >= (int)m_aLines.size()) continue;
    if (m_aLines[(size_t)line].m_pMerchH) aMerchs.Add(m_aLines[(size_t)line].m_pMerchH);
    if (m_aLines[(size_t)line].m_pMerchA) aMerchs.Add(m_aLines[(size_t)line].m_pMerchA);
  }
}

void CIoViewAHReport::RequestVisibleData()
{
  CArray<CMerch*, CMerch*> merchs;
  CollectVisibleMerchs(merchs);
  RequestAndAttendPrices(merchs);
}

// Covers all lines, in view or not. Without bAll it asks just for those that have no price object
// yet, so a reload does not fetch known prices again.
void CIoViewAHReport::RequestMissingData(bool bAll)
{
  CArray<CMerch*, CMerch*> merchs;
  auto add = [&](CMerch* m) {
    if (m && (bAll || !m->m_pRealtimePrice)) merchs.Add(m);
  };
  if (m_pMerchCNY && m_pMerchHKD) {
    add(m_pMerchCNY);
    add(m_pMerchHKD);
  }
  for (const T_AHLine& line : m_aLines) {
    add(line.m_pMerchH);
    add(line.m_pMerchA);
  }
  CMmiReqRealtimePrice req;
  if (MakePriceRequest(merchs, req)) DoRequestViewData(req);
}

// Real-time prices are accepted for all mapped merchandise and both currencies, not just for rows
// in view. The kinds must equal 8 exactly; other combinations are left to the base class.
bool CIoViewAHReport::IsAttendData(CMerch* pMerch, int iKinds)
{
  if (iKinds == 8 && pMerch && (pMerch == m_pMerchCNY || pMerch == m_pMerchHKD || m_mapMerchRows.count(pMerch)))
    return true;
  return CIoViewBoardFrame::IsAttendData(pMerch, iKinds);
}

// The base part runs first, so the grid is ready when LoadAHConfig fills it. The pairs are read at
// once from the file, without waiting for the answer to the request.
LRESULT CIoViewAHReport::OnDeferredInit(WPARAM wParam, LPARAM lParam)
{
  OnBoardCreated(wParam, lParam);
  CMmiReqAHsym req;
  DoRequestViewData(req);
  LoadAHConfig();
  return 0;
}

// ---------------------------------------------------------------- cells

bool CIoViewAHReport::GetExchangeRate(float& fRate) const
{
  // Divides the two previous closes, so the rate changes with them and not with the latest prices.
  // Closes of 7.2 for CNY and 7.8 for HKD give about 0.923, the factor that turns an H price into
  // the A share's currency. If a quote is missing or zero the result is false and the rate 0.
  fRate = 0;
  if (!m_pMerchCNY || !m_pMerchHKD || !m_pMerchCNY->m_pRealtimePrice || !m_pMerchHKD->m_pRealtimePrice) return false;
  const float cny = m_pMerchCNY->m_pRealtimePrice->m_fPricePrevClose;
  const float hkd = m_pMerchHKD->m_pRealtimePrice->m_fPricePrevClose;
  if (cny == 0 || hkd == 0) return false;
  fRate = cny / hkd;
  return true;
}

void CIoViewAHReport::GetCellValue(int iLine, int iColumnId, T_CellValue& value)
{
  // Starts from an empty value, so a case that breaks off early leaves an empty cell and not the
  // text of an earlier one.
  value = T_CellValue();
  if (iLine < 0 || iLine >= (int)m_aLines.size()) return;
  const CMerch* h = m_aLines[(size_t)iLine].m_pMerchH;
  const CMerch* a = m_aLines[(size_t)iLine].m_pMerchA;
  // Signed texts take the rise, keep or fall colour from their first character, as the sign-colouring cell
  // draws them: they carry no colour of their own. The codes and the name are in the text colour.
  value.nFormat = kAHFormatRight;
  if (iColumnId == 0 || iColumnId == 1 || iColumnId == 6) value.crFgClr = GetIoViewColor(ESCText);
  switch (iColumnId) {
    case 0:
      value.nFormat = kAHFormatLeft;
      if (h) value.strText = h->m_StrCode;
      break;
    case 1:
      value.nFormat = kAHFormatLeft;
      // The H name comes first; the A name stands in when the H share is not known.
      value.strText = h ? CUtilTool::GetMerchName(h, 0) : a ? CUtilTool::GetMerchName(a, 0) : CString();
      break;
    case 2:
    case 3:
    case 4: value.strText = SideText(h, iColumnId - 2); break;
    case 5:
      value.crFgClr = GetIoViewColor(ESCTotal);
      value.strText = VolumeText(h);
      break;
    case 6:
      if (a) value.strText = L" " + a->m_StrCode;
      break;
    case 7:
    case 8:
    case 9: value.strText = SideText(a, iColumnId - 7); break;
    case 10:
      value.crFgClr = GetIoViewColor(ESCTotal);
      value.strText = VolumeText(a);
      break;
    case kDiscountPrice:
    case kDiscountPercent: {
      float rate = 0;
      const T_Quote qh = QuoteOf(h), qa = QuoteOf(a);
      if (!h || !a || IsZero(qa.fNew) || IsZero(qh.fNew) || !GetExchangeRate(rate)) break;
      // An H price of 10 at a rate of 0.92 is 9.2; against an A price of 11.5 the discount is
      // -2.3, or -20 percent of the A price. A positive figure means the H share is the dearer
      // one. The check above keeps the A price from being zero in the division.
      const float discount = qh.fNew * rate - qa.fNew;
      value.strText = iColumnId == kDiscountPrice
                          ? FloatToSignedString(discount, 0, h->m_iSaveDec, FALSE, TRUE, FALSE, FALSE)
                          : FloatToSignedString(discount / qa.fNew * 100.0f, 0, 2, FALSE, TRUE, FALSE, FALSE);
      break;
    }
    case 18: {
      value.crFgClr = GetIoViewColor(ESCTime);
      if (!h || !h->m_pRealtimePrice) break;
      value.strText = MarketMinuteText(h->m_pRealtimePrice->m_TimeCurrent.m_Time);
      break;
    }
    default: break;
  }
}

// The grid calls this for each cell it needs, so it must stay cheap; that is what the cache is
// for. Row 0 is answered from the header list, and rows below the last line stay empty.
void CIoViewAHReport::OnGetDisplayInfo(T_GridItem& item)
{
  if (m_aColumns.GetSize() == 0 || item.col < 0 || item.col >= m_aColumns.GetSize()) return;
  const T_AHReportHeader& column = m_aColumns[item.col];
  if (item.row == 0) {
    item.nFormat = (UINT)column.m_iFormat;
    item.crFgClr = GetIoViewColor(ESCText);
    item.crBkClr = GetIoViewColor(ESCGridFixedBk);
    item.lParam = column.m_iId;
    item.strText = GetLanguageText(column.m_StrName, column.m_StrName);
    return;
  }
  const int line = item.row - m_GridCtrl.GetFixedRowCount();
  if (line < 0 || line >= (int)m_aLines.size()) {
    item.lParam = -1;
    return;
  }
  item.lParam = line;
  T_CellValue value;
  if (const T_CellValue* cached = m_CellCache.Find(line, column.m_iId)) {
    value = *cached;
  } else {
    GetCellValue(line, column.m_iId, value);
    m_CellCache.Update(line, column.m_iId, value);
  }
  CopyCellToItem(value, item);
  ShadeEvenRow(item);
  if (AHKeepsMinusSign(column.m_iId))
    if (auto* shared = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetSharedCell())) shared->SetSignFlags(4);
}

// Recomputes one row's cells, or just the ids in pIds when that is given. The fixed columns count
// as visible whatever the horizontal scroll position, since they do not scroll away.
void CIoViewAHReport::RefreshRowCells(int iRow, int iLine, const CCellRange& visible, const std::vector<int>* pIds)
{
  const int fixedCols = m_GridCtrl.GetFixedColumnCount();
  for (int col = 0; col < m_aColumns.GetSize(); ++col) {
    const int id = m_aColumns[col].m_iId;
    if (pIds && std::find(pIds->begin(), pIds->end(), id) == pIds->end()) continue;
    if (col < fixedCols || (col >= visible.GetMinCol() && col <= visible.GetMaxCol())) {
      T_CellValue value;
      GetCellValue(iLine, id, value);
      // Update reports whether the value differs from the cached one, so an unchanged cell is not
      // redrawn.
      if (m_CellCache.Update(iLine, id, value)) m_GridCtrl.QueueRedrawCell(iRow, col);
    } else {
      // Columns scrolled out to the side are dropped, not computed; OnGetDisplayInfo builds them
      // again when they come into view.
      m_CellCache.Erase(iLine, id);
    }
  }
}

// A share can stand in several rows, so all rows from the map are gone through and those outside
// the visible range are passed over.
void CIoViewAHReport::OnPriceChanged(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  if (!visible.IsValid()) return;
  const int fixedRows = m_GridCtrl.GetFixedRowCount();
  for (int row : GetRowsOfMerch(pMerch)) {
    const int line = row - fixedRows;
    if (row < visible.GetMinRow() || row > visible.GetMaxRow() || line < 0 || line >= (int)m_aLines.size()) continue;
    RefreshRowCells(row, line, visible, nullptr);
  }
  // Both discount columns depend on the exchange rate, so a new currency quote concerns every
  // visible row, even though the currency itself has none mapped by the rate.
  if (pMerch != m_pMerchCNY && pMerch != m_pMerchHKD) return;
  const std::vector<int> discounts = {kDiscountPrice, kDiscountPercent};
  for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
    const int line = row - fixedRows;
    if (line >= 0 && line < (int)m_aLines.size()) RefreshRowCells(row, line, visible, &discounts);
  }
}

// ---------------------------------------------------------------- menu and view contract

void CIoViewAHReport::ShowBoardMenu(CPoint)
{
  // Where the cursor is now, not where the click was posted.
  CPoint at;
  GetCursorPos(&at);
  CIoViewBoardFrame::ShowBoardMenu(at);
}

void CIoViewAHReport::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  m_bActive = IsActiveIoView();
  // The focus goes to the grid so that keys work there at once.
  if (m_bActive && m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  SetBarColours();
  UpdateFrameColor(TRUE);
  Invalidate();
}

// Cached cells hold their colours along with the text, so ResetRows has to empty the cache before
// the redraw.
void CIoViewAHReport::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  ResetRows();
  SetBarColours();
  RedrawAll();
}

void CIoViewAHReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  ApplyCellFont();
  LayoutBoard();
  const CSize sample = m_GridCtrl.GetFontSampleExtent(GetIoViewFont(ESFBig), FALSE);
  // Column widths follow the ratio of the new sample to the old: 50 against 40 widens them by
  // 1.25. Without an earlier sample the factor is 1. The new sample is then stored, so the next
  // change is measured from it and not from the first font.
  const float scale = m_SizeFontSample.cx > 0 ? (float)sample.cx / (float)m_SizeFontSample.cx : 1.0f;
  if (sample.cx != m_SizeFontSample.cx) {
    m_GridCtrl.AutoSizeColumnsScaled(scale);
    m_SizeFontSample = sample;
  }
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
  Invalidate();
}

// The header texts come first because InitColumns keeps any it finds. ResetRows then drops the
// cached names, so they are read again in the new language.
bool CIoViewAHReport::OnLanguageChanged()
{
  UpdateHeaderTexts();
  InitColumns();
  ResetRows();
  RedrawAll();
  return true;
}

void CIoViewAHReport::ForceRequestViewData()
{
  // After a reconnect the visible rows are asked for again, whether or not the board holds a merchandise:
  // a board without one would show the prices of before the break as current (a plainly wrong figure).
  RequestVisibleData();
}

void CIoViewAHReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // No merchandise (a page key the model does not know) leaves the board's own as it is.
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  LinkSingleReportMerch(pMerch);
}

CString CIoViewAHReport::ToXml() { return BoardToXml(CString()); }

BOOL CIoViewAHReport::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  // The merchandise may still be null after a successful read; OnVDataMerchChanged then leaves the
  // board's own in place.
  if (!ReadBoardXml(pElement, marketId, code, merch)) return FALSE;
  OnVDataMerchChanged(marketId, code, merch);
  SetBarColours();
  return TRUE;
}
