// Axes and vertical ranges of the time-sharing chart: one X position per trading minute with divisions by level,
// the price axis symmetric around the base price with unsigned percentages on the right, the value axes of the
// sub-charts, the limit prices and the layout tweak.

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewTrend.h"

#include <climits>
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

namespace {

// GetCurveBaseValue writes this before its checks, so a base that could not be found is not
// mistaken for a price.
constexpr float KTrendNoValue = -3.4028235e38f;

// A value as the axes write it: the decimals (0..5), at most maxChars characters, 万/亿 units when allowed,
// the decimals cut to fit.
CString TrendAxisNumber(float value, int decimals, int maxChars, bool units, bool percent)
{
  // Infinity and NaN give an empty label instead of text such as "inf" on the axis.
  if (!std::isfinite(value)) return CString();
  // Decimals out of range become 0 and are not brought to the nearest limit: 7 gives none, not 5.
  if (decimals < 0 || decimals > 5) decimals = 0;
  CString unit;
  double v = value;
  // The larger unit is tested first, as its values pass the smaller test too. 250,000,000 becomes
  // 2.50亿 and 123,456 becomes 12.35万, while 99,999 stays plain. A unit fixes the decimals at two.
  if (units && std::fabs(v) >= 1e8) {
    v /= 1e8;
    unit = L"亿";
    decimals = 2;
  } else if (units && std::fabs(v) >= 1e5) {
    v /= 1e4;
    unit = L"万";
    decimals = 2;
  }
  CString text;
  // Drops one decimal at a time until the text, its unit and the percent sign fit. With 3 decimals
  // and 6 characters, 1234.567 goes through "1234.567" and "1234.57" to "1234.6". Digits before
  // the point are never cut, so a long whole number may exceed maxChars.
  for (int d = decimals; d >= 0; d--) {
    text.Format(L"%.*f", d, v);
    const int len = text.GetLength() + unit.GetLength() + (percent ? 1 : 0);
    if (len <= maxChars) break;
    if (d - 1 < 0) break;
  }
  text += unit;
  if (percent) text += L"%";
  return text;
}

// The first value sets both ends, so the caller's starting zeros do not count as data. has tells
// an empty range from one that really is 0 to 0.
void WidenRange(bool& has, float& lo, float& hi, float v)
{
  if (!has) {
    lo = hi = v;
    has = true;
    return;
  }
  if (v < lo) lo = v;
  if (v > hi) hi = v;
}

}  // namespace

int CIoViewTrend::GetAxisLineHeight()
{
  if (m_iAxisLineHeight > 0) return m_iAxisLineHeight;
  // Without a window there is no font to measure. This stand-by height is not stored, so the true
  // one is measured once the window exists.
  if (!GetSafeHwnd()) return 24;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const CSize size = dc.GetTextExtent(GetLanguageText(L"IoViewTrend_5226_0", L"测试值"));
  dc.SelectObject(old);
  // The height of the text plus 12 pixels is kept for later calls; a positive value ends the
  // method at its first line.
  m_iAxisLineHeight = size.cy + 12;
  return m_iAxisLineHeight;
}

// Yields an even number of rows, so that row R / 2 falls on the base price with equally many rows
// on both sides. A height of 320 with lines of 24 gives 13 + 1 = 14; a height of 300 gives 13,
// which is odd, so 12 is used. A height below one line gives 0.
int CIoViewTrend::MainAxisRows(int iHeight, int iLineHeight)
{
  if (iLineHeight <= 0) return 0;
  const int r = iHeight / iLineHeight + 1;
  return r % 2 == 0 ? r : iHeight / iLineHeight;
}

// The smallest distance the axis must show on either side of the base, one unit of the last
// decimal per row. 12 rows and 2 decimals give 6 / 100 = 0.06; without decimals, or from a base of
// 1,000 on, the same rows give 6.
float CIoViewTrend::MinHalfRange(int iRows, int iDecimals, float fBase)
{
  const int h = iRows / 2;
  if (iDecimals < 1 || fBase >= 1000.0f) return (float)h;
  return (float)(h / std::pow(10.0, iDecimals));
}

bool CIoViewTrend::LimitPricesFor(const CString& StrName, float fPrevClose, float& fUp, float& fDown)
{
  fUp = fDown = 0.0f;
  // A name starting with N gets no limits, and both outputs stay 0. The empty test must stand
  // first, since the first character is read after it.
  if (StrName.IsEmpty() || StrName[0] == L'N') return false;
  const float r = StrName.Find(L"ST") >= 0 ? 0.05f : 0.1f;
  // The step rounded to the price tick of the market (two decimals).
  const float s = (float)(std::floor((double)fPrevClose * r * 100.0 + 0.5) / 100.0);
  // One rounded step serves both sides. A previous close of 10.07 gives a step of 1.01 and limits
  // of 11.08 and 9.06; with ST in the name the step is 0.50 and the limits are 10.57 and 9.57.
  fUp = fPrevClose + s;
  fDown = fPrevClose - s;
  return true;
}

bool CIoViewTrend::GetLimitPrices(float& fUp, float& fDown) const
{
  fUp = fDown = 0.0f;
  CMerch* merch = m_pMerchXml;
  if (!merch || !merch->m_pRealtimePrice || merch->m_StrName.IsEmpty()) return false;
  // Only mainland shares have daily limits: an index (report type 3) has none, and a made-up 10 % limit would
  // stand on its axis and title as a wrong figure.
  if (GetMerchKind(merch) != 1) return false;
  return LimitPricesFor(merch->m_StrName, merch->m_pRealtimePrice->m_fPricePrevClose, fUp, fDown);
}

// With the option off, GetLimitPrices is not called and the two outputs keep whatever they held.
BOOL CIoViewTrend::GetTitleLimitPrices(float& fUpper, float& fLower) const
{
  return m_bShowRiseFallMax && GetLimitPrices(fUpper, fLower);
}

int CIoViewTrend::GetValueDecimals() const { return m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2; }

bool CIoViewTrend::GetCurveBaseValue(CChartCurve* pCurve, float& fBase) const
{
  fBase = KTrendNoValue;
  // Percent axes have type 1, which CalcLayoutRegions sets before it asks for a base; with another
  // type there is no base.
  if (!pCurve || m_iAxisYType != 1) return false;
  CChartCurve* curve = pCurve;
  // A droppable curve is measured against the main curve's merchandise and not its own, provided
  // the main region has a main curve.
  if ((curve->m_iFlag & CChartCurve::KDroppable) && m_pRegionMain && m_pRegionMain->GetMainCurve())
    curve = m_pRegionMain->GetMainCurve();
  // The cast is unchecked: a sequence that reaches this point must carry T_MerchNodeUserData as
  // its user data, as EnsureAuctionNodes sets it.
  const auto* pData = curve->GetNodes() ? static_cast<T_MerchNodeUserData*>(curve->GetNodes()->GetUserData()) : nullptr;
  if (!pData) return false;
  // The main merchandise uses the chart's base price, another one its own reference price, so that
  // each starts from its own zero. A base of 0 counts as failure, since no change can be measured
  // from it.
  fBase = pData->bMainMerch ? GetTrendBasePrice() : pData->m_TrendTradingDayInfo.GetPrevReferPrice();
  return fBase != 0.0f;
}

// Sets modes and bases on the main region's curves, gathers one common range in axis values,
// mirrors it around the base and hands it to all the region's curves. The sub-charts follow unless
// bMainOnly is set.
void CIoViewTrend::CalcLayoutRegions(BOOL bMainOnly)
{
  if (m_aMerchDatas.IsEmpty()) return;
  m_iAxisYType = 1;
  float m = 0.0f;
  if (m_pMerchXml && m_pRegionMain) {
    const int rows = MainAxisRows(m_pRegionMain->GetPlotRect().Height(), GetAxisLineHeight());
    // A distance in price, not in axis values; it is added to the base and converted further down.
    m = MinHalfRange(rows, m_pMerchXml->m_iSaveDec, GetTrendBasePrice());
  }
  if (!m_pRegionMain) return;
  CChartCurve* main = m_pRegionMain->GetMainCurve();
  if (!main) return;
  main->SetAxisMode(1);
  float b0 = 0.0f;
  const bool hasBase = GetCurveBaseValue(main, b0);
  bool has = false;
  float lo = 0.0f;
  float hi = 0.0f;
  if (hasBase) {
    for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) {
      CChartCurve* c = m_pRegionMain->GetCurve(i);
      c->SetAxisMode(1);
      // Curves with this flag keep a base of their own. If none is found, the curve's earlier base
      // stays. The rest share the main curve's base.
      if (c->m_iFlag & CChartCurve::KPlaceById) {
        float own = 0.0f;
        if (GetCurveBaseValue(c, own)) c->SetAxisBase(own, TRUE);
      } else {
        c->SetAxisBase(b0, TRUE);
      }
    }
    WidenByCurveRanges(m_pRegionMain, has, lo, hi);
    // Prices are converted before they are merged, because lo and hi hold axis values. A price
    // that cannot be converted leaves the range alone.
    auto widenPrice = [&](float price) {
      float axis = 0.0f;
      if (CPriceToAxisYObject::PriceToAxisValue(1, b0, price, axis)) WidenRange(has, lo, hi, axis);
    };
    float up = 0.0f;
    float down = 0.0f;
    if (m_bLimitPriceAxis && GetLimitPrices(up, down)) {
      widenPrice(up);
      widenPrice(down);
    }
    const CRealtimePrice* quote = m_pMerchXml && m_pMerchXml->m_pRealtimePrice ? m_pMerchXml->m_pRealtimePrice.get() : nullptr;
    // The quote's high and low count for the live chart when a curve has already given a range; a
    // 0 means that the price is not there yet.
    if (quote && quote->m_fPriceHigh != 0.0f && quote->m_fPriceLow != 0.0f && !m_bHistoryTrend && has) {
      widenPrice(quote->m_fPriceHigh);
      widenPrice(quote->m_fPriceLow);
    }
    // Keeps a flat day from collapsing to a range of no height: a base of 10.00 with 0.06 shows at
    // least 9.94 to 10.06.
    if (m > 0.0f) {
      widenPrice(b0 + m);
      widenPrice(b0 - m);
    }
    float auctionLo = 0.0f;
    float auctionHi = 0.0f;
    if (GetCurTrendBtnType() == ETBAuction && GetAuctionPriceRange(main, auctionLo, auctionHi)) {
      WidenRange(has, lo, hi, auctionLo);
      WidenRange(has, lo, hi, auctionHi);
    }
    if (has) {
      const float c = 0.0f;  // the axis value of the base itself
      // The farther side decides and the other is mirrored: -0.02 to 0.05 becomes -0.05 to 0.05.
      // This puts the base on the middle row, which CalcMainYAxis counts on when it colours the
      // rows.
      if (hi - c > c - lo)
        lo = c - (hi - c);
      else
        hi = c + (c - lo);
    }
  }
  // Runs without a base too; has is then false and tells the curves that there is no range.
  for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) m_pRegionMain->GetCurve(i)->SetAxisRange(lo, hi, has);

  if (bMainOnly) return;
  CalcSubRegionRanges();
}

void CIoViewTrend::WidenByCurveRanges(const CChartRegion* pRegion, bool& has, float& lo, float& hi)
{
  if (!pRegion) return;
  for (int i = 0; i < pRegion->GetCurveCount(); i++) {
    CChartCurve* c = pRegion->GetCurve(i);
    // A hidden curve must not stretch the axis of those on show.
    if (c->m_iFlag & CChartCurve::KHidden) continue;
    float a = 0.0f;
    float z = 0.0f;
    if (!c->GetValueRange(a, z)) continue;
    WidenRange(has, lo, hi, a);
    WidenRange(has, lo, hi, z);
  }
}

// Each sub-chart gets a range of its own, not mirrored around anything.
void CIoViewTrend::CalcSubRegionRanges()
{
  for (INT_PTR s = 0; s < m_aSubRegions.GetSize(); s++) {
    CChartRegion* sub = m_aSubRegions[s].m_pSubRegionMain;
    bool subHas = false;
    float subLo = 0.0f;
    float subHi = 0.0f;
    for (int i = 0; i < sub->GetCurveCount(); i++) {
      float a = 0.0f;
      float z = 0.0f;
      if (!sub->GetCurve(i)->GetValueRange(a, z)) continue;
      WidenRange(subHas, subLo, subHi, a);
      WidenRange(subHas, subLo, subHi, z);
    }
    float auctionLo = 0.0f;
    float auctionHi = 0.0f;
    // The auction strip belongs to the first sub-chart. With a main curve the call goes through
    // GetAuctionPriceRange, which falls back to volumes outside the main region, so both branches
    // deliver volumes in the sub-chart's unit.
    if (s == 0 && GetCurTrendBtnType() == ETBAuction &&
        (sub->GetMainCurve() ? GetAuctionPriceRange(sub->GetMainCurve(), auctionLo, auctionHi)
                             : GetAuctionVolumeRange(true, auctionLo, auctionHi))) {
      WidenRange(subHas, subLo, subHi, auctionLo);
      WidenRange(subHas, subLo, subHi, auctionHi);
    }
    for (int i = 0; i < sub->GetCurveCount(); i++) sub->GetCurve(i)->SetAxisRange(subLo, subHi, subHas);
  }
}

void CIoViewTrend::UpdateAxisLayout(BOOL bRedraw)
{
  // The base class lays out first; the margins below are set after it so that they are the ones
  // that stand.
  CIoViewChart::UpdateAxisLayout(bRedraw);
  if (!m_aSubRegions.IsEmpty()) {
    const T_SubRegionParam& first = m_aSubRegions[0];
    for (CChartRegion* r : {first.m_pSubRegionMain, first.m_pSubRegionYLeft, first.m_pSubRegionYRight})
      if (r) r->SetTopMargin(3);
  }
  // Room for the auction strip.
  const int strip = GetCurTrendBtnType() == ETBAuction && m_pMerchXml ? 100 : 0;
  // The main region and the sub-charts need the same left margin, or their minutes would no longer
  // stand above one another. DrawAuction takes this margin as the strip's width.
  if (m_pRegionMain) m_pRegionMain->SetLeftMargin(strip);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetLeftMargin(strip);
}

bool CIoViewTrend::IsAuctionAreaShown() const
{
  // Applies to a live chart of one whole day; history, several days and a half session have no
  // such area.
  if (m_bHistoryTrend || m_iTrendDayCount != 1 || m_bHalfSession) return false;
  CMerch* merch = m_pMerchXml;
  if (!merch) return false;
  if (GetMerchKind(merch) == 1) return true;
  return (merch->m_iMarketId == 0 && merch->m_StrCode == L"000001") ||
         (merch->m_iMarketId == 1000 && merch->m_StrCode == L"399001");
}

// Collects the sessions to show, from left to right, and leaves the pixel work to
// LayoutTrendXAxis. Returns 0 with both lists empty when the trading day is not known.
int CIoViewTrend::CalcTrendXAxis(CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  nodes.RemoveAll();
  divides.RemoveAll();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_TrendTradingDayInfo.m_bInit || !m_pRegionMain)
    return 0;
  const CMarketIOCTimeInfo& ownDay = m_aMerchDatas[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
  CRect plot = m_pRegionMain->GetPlotRect();
  plot.DeflateRect(1, 1);

  std::vector<T_TrendAxisSession> sessions;
  int days = 1;
  CGmtTime open;
  CGmtTime close;
  // GetCurSessionRange must succeed as well; otherwise the axis falls back to the full day.
  const bool half = m_bHalfSession && GetCurSessionRange(open, close);
  if (half) {
    sessions.push_back(T_TrendAxisSession{open, close, 0});
  } else if (m_aTrendDayTimes.GetSize() < 2) {
    // One stored day or none means a single-day axis, and the merchandise's own day stands in when
    // the list is empty.
    const CMarketIOCTimeInfo& day = m_aTrendDayTimes.IsEmpty() ? ownDay : m_aTrendDayTimes[0];
    for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2)
      sessions.push_back(T_TrendAxisSession{day.m_aOCTimes[k], day.m_aOCTimes[k + 1], 0});
  } else {
    days = (int)m_aTrendDayTimes.GetSize();
    // The list is walked from its end, so the last entry lands on the far left. The day numbers
    // count from the left: of three days, entry 2 becomes day 0 and entry 0 becomes day 2.
    for (int d = days - 1; d >= 0; d--) {
      const CMarketIOCTimeInfo& day = m_aTrendDayTimes[d];
      for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2)
        sessions.push_back(T_TrendAxisSession{day.m_aOCTimes[k], day.m_aOCTimes[k + 1], days - 1 - d});
    }
  }
  const bool freeColumn = days <= 1 && IsAuctionAreaShown();
  return LayoutTrendXAxis(sessions, days, half, plot.left, plot.right, freeColumn, GetXAxisLabelColor(),
                          nodes, divides);
}

// Works from its arguments alone, without reading the view's state. Sessions are set side by side,
// so a break between them takes no width.
int CIoViewTrend::LayoutTrendXAxis(const std::vector<T_TrendAxisSession>& sessions, int days, bool bHalfSession,
                                   int iLeft, int iRight, bool bFreeColumn, COLORREF clrText,
                                   CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  nodes.RemoveAll();
  divides.RemoveAll();
  int N = 0;
  // Both ends of a session are minutes of their own: 09:30 to 11:29 is 119 steps and 120
  // positions.
  for (const T_TrendAxisSession& s : sessions) N += (int)((s.close.GetTime() - s.open.GetTime()) / 60) + 1;
  const int walked = N;
  // Raised to 2 so that the step below never divides by zero, while walked keeps the true count
  // for sizing the node array.
  if (N < 2) N = 2;
  const int W = iRight - iLeft;
  // N positions need N - 1 steps, with the first centre on the left edge and the last on the
  // right.
  float S = (float)W / (float)(N - 1);
  int left = iLeft;
  const int right = iRight;
  if (bFreeColumn) {
    // One step at the left stays free for the call-auction column.
    S = (float)W / (float)N;
    // With 960 pixels and 240 minutes the step is 4. The first minute moves to 4, and the 239
    // steps after it end at 960, so the right edge does not shift.
    left += (int)S;
  }
  nodes.SetSize(walked);
  divides.SetSize(0, walked / 20 > 20 ? walked / 20 : 20);

  const int P = (int)sessions.size();
  auto addDivide = [&](int x, int level, int line, const CString& text, int format) {
    CAxisDivide d;
    d.m_iPosPixel = x;
    d.m_iLevel = level;
    d.m_StrText = text;
    d.m_iTextFormat = format;
    d.m_clrText = clrText;
    d.m_StrText2 = text;
    d.m_iTextFormat2 = 0x24;
    d.m_clrText2 = clrText;
    d.m_iLineLevel = 1;
    d.m_iLineKind = line;
    divides.Add(d);
  };
  auto hhmm = [](CGmtTime t) { return CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute()); };

  int k = 0;
  for (size_t si = 0; si < sessions.size(); si++) {
    const T_TrendAxisSession& s = sessions[si];
    const bool firstOfDay = si == 0 || sessions[si - 1].day != s.day;
    const bool lastSession = si + 1 == sessions.size();
    // k runs on across the sessions, and its limit keeps the index inside the node array.
    for (int64_t t = s.open.GetTime(); t <= s.close.GetTime() && k < walked; t += 60, k++) {
      CAxisNode& node = nodes[k];
      // A minute starts one pixel after the last one ends, which leaves neither gap nor overlap.
      // With left 0 and a step of 4, minute 0 covers 0 to 2 and minute 1 covers 3 to 6, with its
      // centre at 4.
      node.m_iStartPixel = k == 0 ? left : nodes[k - 1].m_iEndPixel + 1;
      node.m_iEndPixel = k == N - 1 ? right : (int)(left + (k + 0.5f) * S + 0.5f);
      // With steps below one pixel the start can pass the end; it is pulled back, and neighbouring
      // minutes then share a pixel.
      if (node.m_iStartPixel > node.m_iEndPixel) node.m_iStartPixel = node.m_iEndPixel;
      node.m_iCenterPixel = k == 0 ? node.m_iStartPixel : k == N - 1 ? node.m_iEndPixel
                                                                    : (node.m_iStartPixel + node.m_iEndPixel) / 2;
      node.m_fPixelWidth = S;
      node.m_iTime = t;
      const CGmtTime time(t);
      node.m_StrText = hhmm(time);
      const int x = node.m_iCenterPixel;
      const bool isOpen = t == s.open.GetTime();
      const bool isClose = t == s.close.GetTime();
      if (days <= 1) {
        // In a full day, an opening off the half hour, such as 09:15, gets no division. In a half
        // session the opening is labelled whatever its time.
        if (isOpen) {
          if (bHalfSession)
            addDivide(x, 1, 1, node.m_StrText, 0x24);
          else if (t % 1800 == 0)
            addDivide(x, si == 0 ? 1 : 3, 1, node.m_StrText, si == 0 ? 0x24 : 0x25);
        } else if (isClose && (lastSession || bHalfSession)) {
          // The last minute is labelled with the session's close as received: one minute after it.
          addDivide(x, 1, 1, hhmm(CGmtTime(t + 60)), 0x26);
        } else if (t % 3600 == 0) {
          // Whole hours have to be tested before half hours, since they would pass the 1800-second
          // test too and get the weaker line.
          addDivide(x, 7, 1, node.m_StrText, 0x25);
        } else if (t % 1800 == 0) {
          addDivide(x, 15, 4, node.m_StrText, 0x25);
        }
      } else {
        // Hours count from the session's opening here, not by the clock: an opening at 09:30 gives
        // 10:30. P counts the sessions of all days, so three days of two sessions have hourly
        // lines and four such days do not.
        const bool hourly = P < 8 && !isOpen && (t - s.open.GetTime()) % 3600 == 0;
        if (isOpen && firstOfDay) {
          // The first opening of a day is labelled with its date, as the time would be the same
          // for each day.
          addDivide(x, s.day == 0 ? 1 : 3, 1, CString::Formatted(L"%02d/%02d", time.GetMonth(), time.GetDay()),
                    s.day == 0 ? 0x24 : 0x25);
        } else if (isOpen) {
          // Later sessions of a day get a weaker line from 8 sessions on and lose their label from
          // 8 days on, when there is little room for text.
          addDivide(x, 15, P < 8 ? 1 : 4, days < 8 ? node.m_StrText : CString(), 0x25);
        } else if (hourly) {
          addDivide(x, 15, 4, CString(), 0x25);
        } else if (isClose && lastSession) {
          addDivide(x, 1, 1, hhmm(CGmtTime(t + 60)), 0x26);
        }
      }
    }
  }
  // Cuts the list to the minutes actually laid out.
  nodes.SetSize(k);
  return 1;
}

void CIoViewTrend::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  // The saved rows are cleared before the early returns, so DrawAuction cannot pick up the grid of
  // an earlier state.
  m_aMainYDivides.RemoveAll();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pRegionMain) return;
  CChartCurve* main = m_pRegionMain->GetMainCurve();
  if (!main) return;
  const CRect plot = m_pRegionMain->GetPlotRect();
  const int H = plot.Height();
  const int L = GetAxisLineHeight();
  const int R = MainAxisRows(H, L);
  // R is even, so M is the exact middle row, the one on the base price.
  const int M = R / 2;
  const int decimals = GetValueDecimals();
  const int maxChars = GetAxisTextMaxChars(0) - 1;
  float lo = 0.0f;
  float hi = 0.0f;
  if (R > 0 && main->GetAxisRange(lo, hi)) {
    const float mid = (lo + hi) / 2.0f;
    float b = 0.0f;
    if (!main->GetBaseAxisValue(b)) b = 0.0f;
    for (int k = 0; k <= R; k++) {
      // The middle and the top are taken directly, not computed, so rounding cannot shift them.
      // For -0.05 to 0.05 in 10 rows, row 5 is exactly 0 and row 7 is 0.02, written as 2.00%.
      const float v = k == M ? mid : k == R ? hi : lo + k * (hi - lo) / R;
      int y = 0;
      if (!main->AxisValueToY(v, y)) break;
      float price = 0.0f;
      main->AxisValueToValue(v, price);
      CAxisDivide d;
      d.m_iPosPixel = y;
      d.m_iLevel = 1;
      d.m_StrText = TrendAxisNumber(price, decimals, maxChars, true, false);
      // The time-sharing chart writes the change from the reference as its size, the row's colour (and its place
      // below the middle) telling the side; the expanded view keeps the sign.
      d.m_StrText2 = TrendAxisNumber((v - b) * 100.0f, 2, maxChars, false, true);
      if (HasTrendExtras() && d.m_StrText2.Left(1) == L"-") d.m_StrText2 = d.m_StrText2.Mid(1);
      d.m_iTextFormat = 0x26;
      d.m_iTextFormat2 = 0x24;
      const int key = k < M ? ESCFall : k > M ? ESCRise : ESCKeep;
      d.m_clrText = d.m_clrText2 = GetIoViewColor(key);
      d.m_iLineLevel = 1;
      d.m_iLineKind = k == M ? CAxisDivide::ELineDouble : CAxisDivide::ELineSolid;
      divides.Add(d);
    }
    // The copy is what DrawAuction falls back on when the region has no divisions of its own.
    m_aMainYDivides.Copy(divides);
    FitYAxisWidths(divides);
    return;
  }
  // No range: the empty grid, only before the market opens.
  const T_TrendTradingDayInfo& info = m_aMerchDatas[0]->m_TrendTradingDayInfo;
  const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime();
  if (!info.m_bInit || !(now >= info.m_MarketIOCTime.m_TimeInit.m_Time && now < info.m_MarketIOCTime.m_TimeOpen.m_Time))
    return;
  // Rounds the row count up and then to an even number: a height of 300 with lines of 24 gives 13,
  // then 14.
  int rows = L > 0 ? (H + L - 1) / L : 0;
  if (rows % 2) rows++;
  if (rows <= 0) return;
  const int step = H / rows;
  for (int k = 0; k <= rows; k++) {
    CAxisDivide d;
    d.m_iPosPixel = plot.bottom - k * step;
    d.m_iLevel = 1;
    d.m_iTextFormat = 0x26;
    d.m_iTextFormat2 = 0x24;
    d.m_iLineLevel = 1;
    d.m_iLineKind = k == M ? CAxisDivide::ELineDouble : CAxisDivide::ELineSolid;
    divides.Add(d);
  }
  // The top ones are pulled up so that the last lies on the top edge.
  const int count = (int)divides.GetSize();
  // Whole-pixel steps leave a rest at the top: 300 pixels in 14 rows make steps of 21, reach 294
  // and leave a gap of 6.
  int gap = std::abs(plot.top - divides[count - 1].m_iPosPixel);
  if (gap > count) gap = count;
  for (int i = 0; i <= gap - i && i < count; i++) divides[count - 1 - i].m_iPosPixel -= gap - i;
}

void CIoViewTrend::FitYAxisWidths(const CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (!GetSafeHwnd() || !m_pRegionLeftY) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  // Room for the widest label of either side, and never less than a price of four digits.
  int w = dc.GetTextExtent(L"8888.88").cx;
  for (INT_PTR i = 0; i < divides.GetSize(); i++) {
    w = std::max(w, (int)dc.GetTextExtent(divides[i].m_StrText).cx);
    w = std::max(w, (int)dc.GetTextExtent(divides[i].m_StrText2).cx);
  }
  // The old font goes back before the DC is destroyed at the end of the method.
  dc.SelectObject(old);
  w += 6;
  // An unchanged width ends the method here. CalcMainYAxis calls it on each calculation, so
  // without this test a redraw would schedule the next one without end.
  if (m_pRegionLeftY->GetYAxisTextWidth() == w) return;
  for (CChartRegion* r : {m_pRegionLeftY, m_pRegionRightY})
    if (r) r->SetYAxisTextWidth(w);
  // The sub-charts' axes take the same width as the main ones, which keeps the plots aligned below
  // each other.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    for (CChartRegion* r : {m_aSubRegions[i].m_pSubRegionYLeft, m_aSubRegions[i].m_pSubRegionYRight})
      if (r) r->SetYAxisTextWidth(w);
  // The axes take their width at the next layout.
  ScheduleRedraw();
}

// Two or three rows whatever the height: 40 pixels with lines of 24 give 2, while 100 pixels would
// give 5 and are held to 3. A line height of 0 gives 2 and avoids the division.
int CIoViewTrend::SubAxisRows(int iHeight, int iLineHeight)
{
  int rows = iLineHeight > 0 ? iHeight / iLineHeight + 1 : 2;
  return std::clamp(rows, 2, 3);
}

void CIoViewTrend::SubAxisValues(float fMin, float fMax, int iRows, int iDecimals,
                                 std::vector<std::pair<float, CString>>& out)
{
  out.clear();
  if (iRows <= 0) return;
  for (int k = 0; k <= iRows; k++) {
    // The last value is fMax itself, free of rounding. From 0 to 3000 in 3 rows with 2 decimals
    // the labels read 0.00, 1000, 2000 and 3000.
    const float v = k == iRows ? fMax : fMin + k * (fMax - fMin) / iRows;
    // From the first value of 1,000 on, the labels carry no decimals.
    if (std::fabs(v) >= 1000.0f) iDecimals = 0;
    out.emplace_back(v, TrendAxisNumber(v, iDecimals, 6, true, false));
  }
}

void CIoViewTrend::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  if (!pRegion) return;
  const CRect plot = pRegion->GetPlotRect();
  const int H = plot.Height();
  const int L = GetAxisLineHeight();
  const int R = SubAxisRows(H, L);
  CChartCurve* main = pRegion->GetMainCurve();
  CPriceToAxisYObject axis;
  // Without a usable axis the saved rows are cleared too, so the auction strip does not keep
  // drawing an old volume grid.
  if (!main || !main->GetAxisY(axis) || !axis.IsValid()) {
    m_aSubYDivides.RemoveAll();
    return;
  }
  std::vector<std::pair<float, CString>> values;
  SubAxisValues(axis.GetMin(), axis.GetMax(), R, GetValueDecimals(), values);
  for (size_t k = 0; k < values.size(); k++) {
    int y = 0;
    // A value without a position loses its row, and the others are still drawn.
    if (!axis.PriceToY(plot, values[k].first, y)) continue;
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_iLevel = 1;
    d.m_StrText = d.m_StrText2 = values[k].second;
    d.m_clrText = d.m_clrText2 = GetIoViewColor(ESCVolume);
    // When the top margin is under half a line, the label of the top row gets different format
    // flags. With lines of 24 and the margin of 3 set by UpdateAxisLayout, this is the case.
    const bool below = (int)k == R && pRegion->GetTopMargin() < L / 2;
    d.m_iTextFormat = below ? 0x22 : 0x26;
    d.m_iTextFormat2 = below ? 0x20 : 0x24;
    d.m_iLineLevel = 1;
    d.m_iLineKind = CAxisDivide::ELineDotted;
    divides.Add(d);
  }
  // Each successful call replaces the saved rows, which DrawAuction uses for a sub-chart without
  // divisions of its own.
  m_aSubYDivides.Copy(divides);
}

// The region does not matter: any of them gets the axis computed from the main region's plot, so a
// minute has the same X throughout the chart.
void CIoViewTrend::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                               CArray<CAxisDivide, CAxisDivide&>& divides)
{
  nodes.RemoveAll();
  divides.RemoveAll();
  CalcTrendXAxis(nodes, divides);
}

void CIoViewTrend::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  if (pRegion == m_pRegionMain) {
    CalcMainYAxis(pDC, divides);
    return;
  }
  // A region that is neither the main one nor a sub-chart's main region matches nothing here and
  // ends with an empty list.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) CalcSubYAxis(pRegion, pDC, divides);
}
