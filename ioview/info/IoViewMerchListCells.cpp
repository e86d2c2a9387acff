// The merchandise list's row cells and its title bar (name, tabs of the new listings, date, index ticker).
#include "ioview/info/IoViewMerchList.h"

#include <algorithm>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "ioview/report/ReportCellFill.h"
#include "ioview/report/ReportScheme.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

namespace {

using RHMC = CReportScheme;

constexpr UINT kMcRight = 0x826;
constexpr UINT kMcTitleText = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kMcCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kMcRightText = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr COLORREF kMcTabSelected = 0xFF0000;  // blue as a COLORREF
constexpr COLORREF kMcTabOther = 0x7A7A7A;

// Where no comparison is wanted, as for the previous close, the premium and the leverage, FillRow
// passes the value as its own reference, so the two are equal.
CString McPrice(float value, float reference, int d) { return FloatToSignedString(value, reference, d, FALSE, TRUE, FALSE, FALSE); }

// The change or its ratio: from the latest price when there is one (a rise gets one more "+" so that its sign
// stays shown), else from the bid; " -" when neither can be computed.
CString McChange(const CRealtimePrice& p, float reference, int d, bool bRatio, float& value)
{
  // Needs different inputs for the two forms: the ratio divides by the reference and so refuses a
  // zero one, while the plain change from a latest price accepts it. With latest 10.5 and
  // reference 10 the change is 0.5 and the ratio 5 percent. With no latest price, the bid is used
  // only if the reference is also nonzero.
  const float latest = p.m_fPriceNew, bid = p.GetBuyPrice1();
  // Cleared before the early return because FillRow stores this number even when the text is " -";
  // such a cell then counts as 0.
  value = 0;
  const bool fromLatest = bRatio ? latest != 0 && reference != 0 : latest != 0;
  const bool fromBid = !fromLatest && bid != 0 && reference != 0;
  if (!fromLatest && !fromBid) return L" -";
  const float base = fromLatest ? latest : bid;
  value = bRatio ? (base - reference) / reference * 100.0f : base - reference;
  CString text = FloatToSignedString(value, 0, bRatio ? 2 : d, FALSE, FALSE, FALSE, FALSE);
  if (fromLatest && value > 0) text = L"+" + text;
  return text;
}

}  // namespace

CString CIoViewMerchList::ShortAsk(const CString& StrAsk, int iDecimals, int iMarketKind, float fAsk)
{
  return AskTail(StrAsk, iDecimals, iMarketKind, fAsk);
}

int CIoViewMerchList::TickerCellCount(int iAvailable, int iCellWidth, int iMerchCount, int& iCellWidthOut)
{
  // The width is handed out before the early returns, so the caller has it even when no cell fits.
  // Each merchandise takes up to three cells. With 1000 pixels, a cell width of 100 and 2
  // merchandise, 10 cells would fit but only 6 are needed, so each is widened to 166 pixels. With
  // 4 merchandise the 10 cells stay 100 wide, and the last merchandise gets just its first cell.
  iCellWidthOut = iCellWidth;
  if (iMerchCount <= 0 || iCellWidth <= 0) return 0;
  int n = iAvailable / iCellWidth;
  if (n <= 0) return 0;
  if (3 * iMerchCount < n) {
    n = 3 * iMerchCount;
    iCellWidthOut = iAvailable / n;
  }
  return n;
}

void CIoViewMerchList::FillRow(int iRow, CMerch* pMerch)
{
  // Row 0 is refused, so data rows start at 1. A null merchandise, a grid without a window or an
  // empty column set ends the call before the grid is touched or marked dirty.
  if (!pMerch || !m_GridCtrl.GetSafeHwnd() || iRow >= m_GridCtrl.GetRowCount() || iRow < 1 || m_aColumns.empty())
    return;
  // Rows are numbered from 1, so a list of 5 owns rows 1 to 5 and row 6 is beyond it. For such a
  // row the price and finance pointers below stay null, and the handled columns are written with
  // empty text, which clears what they showed.
  const bool beyond = (int)m_aRows.size() < iRow;
  m_GridCtrl.SetItemData(iRow, 0, (LPARAM)pMerch);
  const CRealtimePrice* p = beyond ? nullptr : pMerch->m_pRealtimePrice.get();
  const CFinanceData* f = beyond ? nullptr : pMerch->m_pFinanceData.get();
  const int d = pMerch->m_iSaveDec;
  const int kind = GetMerchKind(pMerch);
  const float prevClose = p ? p->m_fPricePrevClose : 0;
  // Kind 0 is measured against the previous balance price, the other kinds against the previous
  // close. The average price, the sign of the bid/ask pair and the index contribution use
  // prevClose for every kind.
  const float reference = p ? (kind == 0 ? p->m_fPricePrevBalance : prevClose) : 0;
  for (int c = 0; c < (int)m_aColumns.size() && c < m_GridCtrl.GetColumnCount(); ++c) {
    const int id = m_aColumns[c];
    // Cells whose text starts with a sign character: mask of the signs kept, colour fixed by the column or not.
    int signMask = -1;
    BOOL fixed = FALSE;
    // Left at -1, the cell's text colour is not set here; this holds for bid, ask, the pair, the
    // changes, premium and leverage.
    int colour = -1;
    switch (id) {
      case RHMC::ERHPriceNew: signMask = 0; fixed = TRUE; colour = ESCLatestPrice; break;
      case RHMC::ERHPriceOpen: signMask = 0; fixed = TRUE; colour = ESCStockOpening; break;
      case RHMC::ERHPriceHigh: signMask = 0; fixed = TRUE; colour = ESCHighest; break;
      case RHMC::ERHPriceLow: signMask = 0; fixed = TRUE; colour = ESCLowest; break;
      case RHMC::ERHPrevClose: signMask = 0; fixed = TRUE; colour = ESCYesterdayClose; break;
      case RHMC::ERHPriceBalance: signMask = 0; fixed = TRUE; colour = ESCAveragePrice; break;
      case RHMC::ERHBuyPrice: case RHMC::ERHSellPrice: case RHMC::ERHBuySellPrice: case RHMC::ERHSpotPrice:
        signMask = 0;
        break;
      case RHMC::ERHRiseFall: case RHMC::ERHRange: case RHMC::ERHPremium: case RHMC::ERHLeverRate: signMask = 4; break;
      case RHMC::ERHRowNo: case RHMC::ERHCode: colour = id == RHMC::ERHRowNo ? ESCText : ESCProductCode; break;
      case RHMC::ERHTime: colour = ESCTime; break;
      case RHMC::ERHName: colour = ESCProductName; break;
      case RHMC::ERHVolumeTotal: case RHMC::ERHVolumeCur: case RHMC::ERHIndexContribute: colour = ESCTotal; break;
      default: continue;  // a column this list does not fill keeps what it has
    }
    // The cell class is changed only when needed, since this runs on every fill of the row. The
    // cell pointer is fetched after this step because changing the type can replace the cell
    // object.
    if (signMask >= 0 && !dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(iRow, c)))
      m_GridCtrl.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
    CGridCellBase* cell = m_GridCtrl.GetCell(iRow, c);
    if (!cell) continue;
    cell->SetFormat(kMcRight);
    // The cell's real class decides here, not signMask: a symbol cell standing in a column without
    // a mask gets 0 rather than -1, and its own colour is not kept.
    if (auto* symbol = dynamic_cast<CGridCellSymbol*>(cell)) {
      symbol->SetSignShowFlags((UINT)std::max(0, signMask));
      symbol->SetKeepOwnColor(fixed);
    }
    if (colour >= 0) cell->SetTextClr(GetIoViewColor(colour));
    CString text;
    float value = 0;
    bool hasValue = false;
    switch (id) {
      case RHMC::ERHRowNo:
        if (!beyond) {
          text = CString::Formatted(L"%d", iRow);
          value = (float)iRow;
          hasValue = true;
        }
        break;
      case RHMC::ERHTime:
        if (p) {
          text = MarketMinuteText(p->m_TimeCurrent.m_Time);
        }
        break;
      case RHMC::ERHCode:
        if (!beyond) text = pMerch->m_StrCode;
        break;
      case RHMC::ERHName:
        if (!beyond) text = CUtilTool::GetMerchName(pMerch, 0);
        break;
      case RHMC::ERHVolumeTotal:
      case RHMC::ERHVolumeCur:
        if (p) {
          value = id == RHMC::ERHVolumeTotal ? p->m_fVolumeTotal : p->m_fVolumeCur;
          text = FloatToShortString(value, 0, TRUE, FALSE);
          hasValue = true;
        }
        break;
      case RHMC::ERHPriceNew: case RHMC::ERHPriceOpen: case RHMC::ERHPriceHigh: case RHMC::ERHPriceLow:
        if (p) {
          value = id == RHMC::ERHPriceNew ? p->m_fPriceNew
                  : id == RHMC::ERHPriceOpen ? p->m_fPriceOpen
                  : id == RHMC::ERHPriceHigh ? p->m_fPriceHigh
                                             : p->m_fPriceLow;
          text = McPrice(value, reference, d);
          hasValue = true;
        }
        break;
      case RHMC::ERHPrevClose:
        if (p) {
          value = prevClose;
          text = McPrice(value, value, d);
          hasValue = true;
        }
        break;
      case RHMC::ERHPriceBalance:
        if (p) {
          value = p->m_fPriceAvg;
          text = McPrice(value, prevClose, d);
          hasValue = true;
        }
        break;
      case RHMC::ERHBuyPrice:
      case RHMC::ERHSellPrice:
        if (p) {
          // In block 8200 the assignment inside the McPrice call also updates value, so the number
          // stored in the cell matches the latest price shown in place of a zero bid or ask.
          value = id == RHMC::ERHBuyPrice ? p->GetBuyPrice1() : p->GetSellPrice1();
          // World indices have no book: the latest price stands in, in the keep colour.
          if (value == 0 && m_iBlockId == 8200)
            text = McPrice(value = p->m_fPriceNew, p->m_fPriceNew, d);
          else
            text = McPrice(value, reference, d);
          hasValue = true;
        }
        break;
      case RHMC::ERHRiseFall:
      case RHMC::ERHRange:
        if (p) {
          text = McChange(*p, reference, d, id == RHMC::ERHRange, value);
          hasValue = true;
        }
        break;
      case RHMC::ERHPremium:
      case RHMC::ERHLeverRate:
        if (f) {
          value = f->m_afFigures[id == RHMC::ERHPremium ? EFFPremium : EFFLeverage];
          text = McPrice(value, value, d);
          hasValue = true;
        }
        break;
      case RHMC::ERHIndexContribute: {
        const CRealtimePrice* ip = m_pIndexMerch ? m_pIndexMerch->m_pRealtimePrice.get() : nullptr;
        // A merchandise that has not traded yet contributes nothing; the formula alone would count its zero
        // latest price as a fall to nothing.
        if (!beyond && ip && m_fTotalWeight != 0 && f && p && prevClose != 0 && p->m_fPriceNew != 0) {
          // The merchandise's relative move, times its share of the total weight, times the
          // index's previous close gives index points. A move from 10 to 10.5 with market value
          // 200 of a total 1000 and an index close of 20000 gives 0.05 * 0.2 * 20000 = 200. The
          // tests above keep both divisors from being zero.
          value = (p->m_fPriceNew - prevClose) / prevClose * (f->m_afFigures[EFFMarketValue] / m_fTotalWeight) *
                  ip->m_fPricePrevClose;
          text = FloatToString(value, d, FALSE, TRUE, FALSE);
          hasValue = true;
        }
        break;
      }
      case RHMC::ERHBuySellPrice:
      case RHMC::ERHSpotPrice:
        if (p) {
          float bid = p->GetBuyPrice1(), ask = p->GetSellPrice1();
          // The latest price stands in only when both sides are zero; with one side present, the
          // other is shown as a dash.
          if (bid == 0 && ask == 0 && kind == 3) bid = ask = p->m_fPriceNew;
          const CString bidText = bid == 0 ? CString(L"-") : FloatToString(bid, d, FALSE, TRUE, FALSE);
          const CString askText = ask == 0 ? CString(L"-") : ShortAsk(FloatToString(ask, d, FALSE, TRUE, FALSE), d, kind, ask);
          // The first character is the sign the symbol cell reads, not part of the price. A zero
          // bid takes "-" even if the previous close is zero too, so with both sides missing the
          // text is "-- / -": one sign, then the two placeholders.
          const wchar_t* sign = bid > prevClose ? L"+" : (bid == prevClose && bid != 0) ? L"" : L"-";
          text = CString(sign) + bidText + L" / " + askText;
        }
        break;
      default: break;
    }
    // Name, code, time and the bid/ask pair never set hasValue, so they write text and no number.
    if (hasValue) cell->SetNumValue(value);
    cell->SetText(text);
  }
  // The grid is not redrawn here; the flag lets OnRefreshTimer cover many filled rows with one
  // refresh.
  m_bDirty = TRUE;
}

// ---- title bar ----

CString CIoViewMerchList::GetTitleText() const
{
  // A configured block wins over a market with the same id; an id that names neither gives an
  // empty title.
  if (CBlockLikeMarket* block = FindConfigBlock(m_iBlockId)) return block->m_blockInfo.m_StrBlockName;
  CMarket* market = nullptr;
  if (m_pViewData && m_pViewData->m_MerchManager.FindMarket(m_iBlockId, market) && market) return market->m_StrShortName;
  return CString();
}

void CIoViewMerchList::CalcTabRects()
{
  // Emptied first, so that an early return leaves rectangles that DrawTitleBar skips. The
  // positions depend on the title rectangle, title text, tab captions and font, so this has to run
  // again when one of them changes. With left 0, a title 80 wide and a first caption 40 wide, the
  // tabs start at 90 and 133.
  m_rcTabs[0] = m_rcTabs[1] = CRect();
  if (!IsTabbedBlock(m_iBlockId) || !GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  const int w1 = dc.GetTextExtent(L" " + GetTitleText()).cx;
  const int left = m_rcTitle.left + w1 + 10;
  m_rcTabs[0] = CRect(left, m_rcTitle.top, left + dc.GetTextExtent(m_StrTabs[0]).cx, m_rcTitle.bottom);
  const int second = m_rcTabs[0].right + 3;
  m_rcTabs[1] = CRect(second, m_rcTitle.top, second + dc.GetTextExtent(m_StrTabs[1]).cx, m_rcTitle.bottom);
  dc.SelectObject(old);
}

BOOL CIoViewMerchList::OnEraseBkgnd(CDC* pDC)
{
  if (m_rcTitle.IsRectEmpty()) return TRUE;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return TRUE;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, m_rcTitle.Width(), m_rcTitle.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // DrawTitleBar works in view coordinates while the bitmap is only as large as the bar. For a bar
  // at top 30, this shift puts y 30 on the bitmap's row 0. The origin is reset before the copy,
  // whose source point 0,0 must be the bitmap's corner.
  memory.SetViewportOrg(-m_rcTitle.left, -m_rcTitle.top);
  DrawTitleBar(&memory);
  memory.SetViewportOrg(0, 0);
  pDC->BitBlt(m_rcTitle.left, m_rcTitle.top, m_rcTitle.Width(), m_rcTitle.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap must be deselected before it is destroyed, and as the later local it goes before
  // the memory DC.
  memory.SelectObject(oldBitmap);
  return TRUE;
}

void CIoViewMerchList::DrawTitleBar(CDC* pDC)
{
  const CRect t = m_rcTitle;
  pDC->FillSolidRect(&t, GetIoViewColor(ESCBackground));
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(0));
  pDC->SetTextColor(GetIoViewColor(ESCVolumn2));
  pDC->SetBkMode(TRANSPARENT);
  pDC->FillSolidRect(CRect(t.left, t.bottom - 1, t.right, t.bottom), GetIoViewColor(ESCGridLine));

  // The leading space has to match the one measured in CalcTabRects, or the tabs would not keep
  // their distance from the title.
  const CString title = L" " + GetTitleText();
  const int w = pDC->GetTextExtent(title).cx;
  CRect rcTitle(t.left, t.top, t.left + w + 2, t.bottom);
  pDC->DrawText(title, &rcTitle, kMcTitleText);

  if (IsTabbedBlock(m_iBlockId) && !m_rcTabs[0].IsRectEmpty() && !m_rcTabs[1].IsRectEmpty()) {
    // The tab index runs opposite to the flag: m_iMainBlock 1 selects tab 0, main board, and 0
    // selects tab 1, warrants.
    const int selected = m_iMainBlock ? 0 : 1;
    CRect face = m_rcTabs[selected];
    // One pixel wider on each side but two lower at top and bottom, so the face does not cover the
    // grid line on the bar's last row.
    face.InflateRect(1, -2);
    pDC->FillSolidRect(&face, GetSysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(&face, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    CFont* tabFont = pDC->SelectObject(GetIoViewFontObject(1));
    const COLORREF textColour = pDC->GetTextColor();
    for (int i = 0; i < 2; ++i) {
      pDC->SetTextColor(i == selected ? kMcTabSelected : kMcTabOther);
      CRect rc = m_rcTabs[i];
      pDC->DrawText(m_StrTabs[i], &rc, kMcCentred);
    }
    pDC->SelectObject(tabFont);
    pDC->SetTextColor(textColour);
  }

  // Right limit of the ticker. It moves left to the date's edge once a server time is set; a zero
  // time means no date is drawn.
  int dateLeft = t.right - 2;
  if (m_ServerTime.GetTime() != 0) {
    const CGmtTime day = m_ServerTime;
    // The translated text is itself the format string, so each translation must take three
    // integers in the order year, month, day.
    const CString date = CString::Formatted(
                             CLanguage::Instance()->GetText(L"IoViewMerchList_468_0", L"日期: %04d-%02d-%02d").GetString(),
                             day.GetYear(), day.GetMonth(), day.GetDay()) +
                         L"  ";
    const int dw = pDC->GetTextExtent(date).cx;
    dateLeft = t.right - dw - 2;
    CRect rcDate(dateLeft, t.top, t.right, t.bottom);
    pDC->DrawText(date, &rcDate, kMcRightText);
  }

  m_iDrawnTickerCells = 0;
  if (IsIndexBlock(m_iBlockId)) {
    pDC->SetTextColor(0xFFFFFF - (GetIoViewColor(ESCBackground) & 0xFFFFFF));  // the inverse of the background
    const int start = t.left + w + 2;
    int cell = 0;
    // The sample text sets the cell width in every UI language. If title and date leave no room,
    // the available width is zero or negative and no cell is drawn.
    const int n = TickerCellCount(dateLeft - start, pDC->GetTextExtent(L"中资指数成份股: ").cx, (int)m_aTicker.size(), cell);
    // Three neighbouring cells belong to one merchandise: name, latest price, change. Cell 4, for
    // example, is entry 1 (4 / 3) and its price (4 % 3 = 1). A null entry leaves its cells blank
    // and uncounted.
    for (int i = 0; i < n && i / 3 < (int)m_aTicker.size(); ++i) {
      CMerch* merch = m_aTicker[i / 3];
      if (!merch) continue;
      const CRealtimePrice* p = merch->m_pRealtimePrice.get();
      CString text;
      switch (i % 3) {
        case 0: text = CUtilTool::GetMerchName(merch, 0); break;
        case 1: text = p ? FloatToString(p->m_fPriceNew, merch->m_iSaveDec, FALSE, TRUE, FALSE) : CString(L"-"); break;
        default:
          text = p ? FloatToString(p->m_fPriceNew - p->m_fPricePrevClose, merch->m_iSaveDec, FALSE, TRUE, FALSE)
                   : CString(L"-");
          break;
      }
      CRect rc(start + i * cell, t.top, start + (i + 1) * cell, t.bottom);
      pDC->DrawText(text, &rc, kMcCentred);
      ++m_iDrawnTickerCells;
    }
  }
  pDC->SelectObject(oldFont);
}
