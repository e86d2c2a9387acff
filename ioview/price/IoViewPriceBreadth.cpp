// The price panel's breadth lists, rising and falling counts with their 3-second timer, and the market's
// long/short battle line.

#include <algorithm>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "ioview/price/IoViewPrice.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

namespace {

// Builds the breadth lists from a fixed table of codes, shows the rising and falling counts and
// paints the battle band. On its timer a visible panel runs RunBreadthPass, which requests view
// data, collects in m_aMarketIds the markets to be summed, and passes the results of
// GetRiseFallCount to ShowRiseFallCount. The number of lists shifts the rows of the quote grid, so
// m_aBreadthLists has to match the table BuildFieldTable laid out. DrawBattleLine works apart from
// that pass and reads the newest series entry each time it paints.
struct T_BreadthMember
{
  const wchar_t* code;
  int market;
};

struct T_BreadthGroup
{
  const wchar_t* key;
  const wchar_t* name;
  int exchange;  // -1 both, else the exchange it is built for
  std::vector<T_BreadthMember> members;
};

// Table order is the order of the lists and so of their rows in the quote grid. Either exchange
// takes the five shared groups and two of its own, which gives 7 lists.
const std::vector<T_BreadthGroup>& PriceBreadthGroups()
{
  static const std::vector<T_BreadthGroup> groups = {
      {L"IoViewPrice_4455_0", L"沪深Ａ股", -1, {{L"399101", 1000}, {L"399102", 1000}, {L"399107", 1000}, {L"000002", 0}}},
      {L"IoViewPrice_4475_0", L"沪深Ｂ股", -1, {{L"399108", 1000}, {L"000003", 0}}},
      {L"IoViewPrice_4487_0", L"沪深基金", -1, {{L"399105", 1000}, {L"000011", 0}}},
      {L"IoViewPrice_4499_0", L"中 小 板", -1, {{L"399101", 1000}}},
      {L"IoViewPrice_4507_0", L"创 业 板", -1, {{L"399102", 1000}}},
      {L"IoViewPrice_4518_0", L"上证Ａ股", 0, {{L"000002", 0}}},
      {L"IoViewPrice_4526_0", L"上证Ｂ股", 0, {{L"000003", 0}}},
      {L"IoViewPrice_4536_0", L"深证Ａ股", 1, {{L"399101", 1000}, {L"399102", 1000}, {L"399107", 1000}}},
      {L"IoViewPrice_4552_0", L"深证Ｂ股", 1, {{L"399108", 1000}}},
  };
  return groups;
}

constexpr UINT kBreadthCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

}  // namespace

// Yields the argument for BuildBreadthLists: 0 or 1 for a kind 3 security of market 0 or 1000.
// Null, another kind or another market gives 2, which BuildBreadthLists refuses.
int CIoViewPrice::GetBreadthExchange(CMerch* pMerch)
{
  if (!pMerch || GetMerchKind(pMerch) != 3) return 2;
  if (pMerch->m_iMarketId == 0) return 0;
  if (pMerch->m_iMarketId == 1000) return 1;
  return 2;
}

BOOL CIoViewPrice::BuildBreadthLists(int iExchange, std::vector<T_BreadthList>& aLists) const
{
  aLists.clear();
  if (iExchange != 0 && iExchange != 1) return FALSE;
  for (const T_BreadthGroup& group : PriceBreadthGroups())
  {
    if (group.exchange >= 0 && group.exchange != iExchange) continue;
    T_BreadthList list;
    list.m_StrName = CLanguage::Instance()->GetText(group.key, group.name);
    for (const T_BreadthMember& member : group.members)
      if (CMerch* merch = FindMerch(member.market, member.code)) list.m_aMerchs.push_back(merch);
    // A group is added even if FindMerch found none of its members. Its row then stays with a sum
    // of 0, and the rows below keep their places.
    aLists.push_back(std::move(list));
  }
  return TRUE;
}

float CIoViewPrice::SumListAmount(const T_BreadthList& list)
{
  float sum = 0;
  for (CMerch* merch : list.m_aMerchs)
    if (merch && merch->m_pRealtimePrice) sum += merch->m_pRealtimePrice->m_fAmount;
  return sum;
}

int CIoViewPrice::GetRiseFallCount(BOOL bRise) const
{
  if (!m_pMerchXml) return 0;
  const int market = m_pMerchXml->m_iMarketId;
  // These two markets have a series of their own, whose last entry holds the counts. Elsewhere the
  // sum runs over m_aMarketIds, so it is 0 until RunBreadthPass has filled that array.
  if (market == 0 || market == 1000)
  {
    if (!m_pViewData) return 0;
    const CArray<T_GeneralNormal>& series = m_pViewData->GetGeneralNormals(market);
    if (series.GetSize() == 0) return 0;
    const T_GeneralNormal& last = series[series.GetSize() - 1];
    return (int)(bRise ? last.m_uiRiseCount : last.m_uiFallCount);
  }
  if (!m_pViewData) return 0;
  int sum = 0;
  for (int i = 0; i < m_aMarketIds.GetSize(); ++i)
  {
    CMarket* found = nullptr;
    if (!m_pViewData->m_MerchManager.FindMarket((int)m_aMarketIds[i], found) || !found) continue;
    // A market id of -1 in the snapshot is treated as no data, and so is a count of -1 below,
    // since adding it would lower the sum: 1200, -1 and 300 give 1500.
    if (found->m_SnapshotInfo.m_iMarketId == -1) continue;
    const int value = bRise ? found->m_SnapshotInfo.m_iRiseCount : found->m_SnapshotInfo.m_iFallCount;
    if (value != -1) sum += value;
  }
  return sum;
}

void CIoViewPrice::ShowRiseFallCount(int iRise, int iFall)
{
  if (iRise < 0 || iFall < 0) return;
  CGridCtrl* grid = nullptr;
  int riseRow = 0, riseCol = 0, fallRow = 0, fallCol = 0;
  const BOOL breadth = IsBreadthIndex();
  const int n = (int)m_aBreadthLists.size();
  const int kind = GetMerchKind(m_pMerchXml);
  if (breadth)
  {
    grid = &m_GridBreadth;
    riseCol = 1;
    fallCol = 3;
  }
  else if ((kind == 3 || kind == 10) && m_GridQuote.GetRowCount() > n + 10)
  {
    // BuildFieldTable puts the two count rows last; with 7 lists they are rows 16 and 17 of 18.
    // The row test above prevents writing into a grid laid out with fewer rows.
    grid = &m_GridQuote;
    riseRow = n + 9;
    fallRow = n + 10;
    riseCol = fallCol = 1;
  }
  if (!grid) return;
  auto write = [grid](int row, int col, const CString& text) {
    if (!SysCell(*grid, row, col)) return;
    // Setting the type can replace the cell object, so the cell is fetched again afterwards
    // instead of being kept from the SysCell test.
    grid->SetCellType(row, col, RUNTIME_CLASS(CGridCellSymbol));
    auto* cell = dynamic_cast<CGridCellSymbol*>(grid->GetCell(row, col));
    if (!cell) return;
    cell->SetSignShowFlags(0);
    cell->SetFormat(kBreadthCellFormat);
    cell->SetBorderFlags(GCB_BOTTOM, TRUE);
    cell->SetTextClr(CGridCellSys::kNoColour);
    cell->SetText(text);
  };
  CString rise = FloatToSignedString((float)iRise, -1000.0f, 0, FALSE, TRUE, FALSE, FALSE);
  if (breadth) rise += L" ";
  write(riseRow, riseCol, rise);
  write(fallRow, fallCol, FloatToSignedString((float)iFall, 10000.0f, 0, FALSE, TRUE, FALSE, FALSE));
  if (!m_bLockRedraw && m_GridQuote.GetSafeHwnd())
    m_GridQuote.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  if (breadth && !m_bLockRedraw && m_GridBreadth.GetSafeHwnd()) m_GridBreadth.Invalidate();
}

void CIoViewPrice::RunBreadthPass()
{
  if (!m_pMerchXml) return;
  // Emptied before the table kind is tested, so that markets of a previously shown security cannot
  // enter the next sum.
  m_aMarketIds.RemoveAll();
  if (m_iTableKind != 3) return;
  const int market = m_pMerchXml->m_iMarketId;
  if (market == 0 || market == 1000)
  {
    CMmiReqAddPushGeneralNormal push;
    push.m_iMarketId = market;
    DoRequestViewData(push);
  }
  else if (m_pMerchXml->m_pMarket && m_pMerchXml->m_pMarket->m_pBreed)
  {
    for (const auto& other : m_pMerchXml->m_pMarket->m_pBreed->m_aMarkets)
    {
      if (!other || other->m_iMarketKind == 3) continue;
      CMmiReqMarketSnapshot snapshot;
      snapshot.m_iMarketId = other->m_iMarketId;
      DoRequestViewData(snapshot);
      m_aMarketIds.Add(other->m_iMarketId);
    }
  }
  // Shows what the view data holds at this moment; values that arrive later are picked up by the
  // next pass.
  ShowRiseFallCount(GetRiseFallCount(TRUE), GetRiseFallCount(FALSE));
}

void CIoViewPrice::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdPriceBreadth)
  {
    if (!IsWindowVisible()) return;
    if (!m_pMerchXml) return;
    RunBreadthPass();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- battle line ----

const CArray<T_GeneralNormal>* CIoViewPrice::GetBattleSeries(int& iBuyTrend, int& iSellTrend) const
{
  // A trend of 0 means no arrow and stays unless the comparison reports a result. The returned
  // pointer refers to an array owned by the view data, so use it at once and do not keep it.
  iBuyTrend = iSellTrend = 0;
  int shanghai = 0;
  if (!m_pViewData || !IsBreadthIndex(shanghai)) return nullptr;
  int buy = 0, sell = 0;
  const int compared = shanghai ? m_pViewData->GetGeneralNormalTrendSh(buy, sell)
                                : m_pViewData->GetGeneralNormalTrendSz(buy, sell);
  if (compared)
  {
    iBuyTrend = buy;
    iSellTrend = sell;
  }
  return &m_pViewData->GetGeneralNormals(shanghai ? 0 : 1000);
}

void CIoViewPrice::DrawBattleLine(CDC* pDC)
{
  if (!pDC || !IsBreadthIndex() || m_rectBattleLine.IsRectEmpty()) return;
  const CRect band = m_rectBattleLine;
  // The band is cleared and its base line drawn before the data is examined, so old bars disappear
  // even when there is nothing to plot.
  pDC->FillSolidRect(&band, GetIoViewColor(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  {
    CPen pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(band.left, band.bottom - 1);
    pDC->LineTo(band.right, band.bottom - 1);
    // The old pen goes back before the block ends, because a GDI pen must not be destroyed while
    // it is still selected.
    pDC->SelectObject(oldPen);
  }
  int buyTrend = 0, sellTrend = 0;
  const CArray<T_GeneralNormal>* series = GetBattleSeries(buyTrend, sellTrend);
  if (!series || series->GetSize() == 0) return;
  const T_GeneralNormal& last = (*series)[series->GetSize() - 1];
  const float buyOne = last.m_fBuy1Amount, buyFive = last.m_fBuy5Amount;
  const float sellOne = last.m_fSell1Amount, sellFive = last.m_fSell5Amount;
  // All four amounts must be above zero, which also keeps the divisor a positive. Nothing has to
  // be restored here, as the font is selected further down.
  if (!(buyOne > 0 && buyFive > 0 && sellOne > 0 && sellFive > 0)) return;
  const float a = std::max(sellOne + sellFive, buyOne + buyFive);

  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
  const COLORREF oldText = pDC->GetTextColor();
  const int s = (int)MeasureText(ESFSmall, L"88.8亿").cx + 50;
  const int m = 20;
  const int h = band.Height() / 5;
  const int x = band.left + 2;
  // The 5 is the 2 pixel inset of x plus the 3 pixel gap between two bars, so the longest row ends
  // where the text column begins. In a 300 pixel band with s = 90, wb is 185. Sell amounts 30 and
  // 70 against buy amounts 20 and 30 make a = 100, hence sell bars of 55 and 129 pixels and buy
  // bars of 37 and 55.
  const int wb = band.Width() - (s + m + 5);

  auto bars = [&](int top, float one, float five, COLORREF colour) {
    const int l1 = (int)((float)wb * one / a);
    const int l2 = (int)((float)wb * five / a);
    pDC->FillSolidRect(CRect(x, top, x + l1, top + h), colour);
    pDC->FillSolidRect(CRect(x + l1 + 3, top, x + l1 + 3 + l2, top + h), colour);
  };
  // Indexed by trend + 1, so a trend has to be -1, 0 or 1. The middle entry just fills the gap,
  // since both rows skip 0.
  const wchar_t* arrows[] = {L"▼", L"", L"▲"};
  // Sell row.
  bars(band.top + h, sellOne, sellFive, GetIoViewColor(ESCFall));
  pDC->SetTextColor(GetIoViewColor(ESCVolume));
  CRect text(band.right - m - s, band.top, band.right - m, band.top + 2 * h + 3);
  pDC->DrawText(FloatToString(sellOne + sellFive, 1, TRUE, TRUE, FALSE), &text, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  if (sellTrend != 0)
  {
    // The colour tells the side, green for sell and red for buy, whichever way the arrow points;
    // the glyph alone gives the direction.
    pDC->SetTextColor(RGB(0, 128, 0));
    CRect arrow(band.right - m, band.top, band.right, band.top + 2 * h + 1);
    pDC->DrawText(arrows[sellTrend + 1], &arrow, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  }
  // Buy row.
  bars(band.top + 3 * h, buyOne, buyFive, GetIoViewColor(ESCRise));
  pDC->SetTextColor(GetIoViewColor(ESCVolume));
  text = CRect(band.right - m - s, band.top + 2 * h, band.right - m, band.top + 4 * h + 3);
  pDC->DrawText(FloatToString(buyOne + buyFive, 1, TRUE, TRUE, FALSE), &text, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  if (buyTrend != 0)
  {
    pDC->SetTextColor(RGB(255, 0, 0));
    CRect arrow(band.right - m, band.top + 3 * h, band.right, band.top + 4 * h + 3);
    pDC->DrawText(arrows[buyTrend + 1], &arrow, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  }
  pDC->SetTextColor(oldText);
  pDC->SelectObject(oldFont);
}
