// The price panel's tick statistics of mainland futures: every tick of the day classified by its volume,
// the change of open interest it caused and its trade side, counted incrementally.

#include <algorithm>
#include <cstdint>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSys.h"
#include "hub/ViewData.h"
#include "ioview/price/IoViewPrice.h"
#include "model/MerchTimeSales.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"

namespace {

// Sorts the day's futures ticks into opened and closed long and short volume and shows the totals
// in the quote grid. A time and sales update leads to UpdateTickStats, which finds the ticks
// counted earlier, runs the new ones through AccumulateTick in time order and stores a copy for
// the next comparison; ShowTickStats then writes the cells. The four counters and m_aTicks
// describe the same run of ticks and must be reset together. Classification depends on
// m_TrendDayInfo, so a late previous open interest makes OnVDataMerchKLineUpdate start the count
// again.
constexpr UINT kTickCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// a and b equal to n decimals: each scaled, offset by a half and truncated to a 64-bit integer.
long long CompareTickDecimals(float a, float b, int n)
{
  double scale = 1;
  for (int i = 0; i < n; ++i) scale *= 10;
  // Returns a difference, of which callers use the sign or a zero test. With n = 1, 3500.04 and
  // 3500.0 both become 35000 and count as equal.
  return (long long)((double)a * scale + 0.5) - (long long)((double)b * scale + 0.5);
}

}  // namespace

BOOL CIoViewPrice::IsChinaFutures(CMerch* pMerch) { return pMerch && GetMerchKind(pMerch) == 0; }

// The day is found from the server time, not the local clock. On FALSE, start and end keep their
// old values. GetTradeDayTickRange returns the full stamps instead, which the tick search needs.
BOOL CIoViewPrice::GetTradeDayRange(CMerch* pMerch, CGmtTime& start, CGmtTime& end) const
{
  if (!pMerch || !pMerch->m_pMarket || !m_pViewData) return FALSE;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradeDay(m_pViewData->GetServerTime(), day)) return FALSE;
  start = day.m_TimeInit.m_Time;
  end = day.m_TimeEnd.m_Time;
  return TRUE;
}

BOOL CIoViewPrice::GetTradeDayTickRange(CMerch* pMerch, CMsTime& start, CMsTime& end) const
{
  if (!pMerch || !pMerch->m_pMarket || !m_pViewData) return FALSE;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradeDay(m_pViewData->GetServerTime(), day)) return FALSE;
  start = day.m_TimeInit;
  end = day.m_TimeEnd;
  return TRUE;
}

// RequestTickStatsData takes the closing date from m_TrendDayInfo and the classification takes its
// previous values, so this has to run before them. If no trading day is found, the old information
// stays.
void CIoViewPrice::UpdateTradingDayInfo()
{
  if (!m_pMerchXml || !m_pMerchXml->m_pMarket || !m_pViewData) return;
  CMarketIOCTimeInfo day;
  if (!m_pMerchXml->m_pMarket->GetRecentTradeDay(m_pViewData->GetServerTime(), day)) return;
  m_TrendDayInfo.Set(m_pMerchXml, day);
  m_TrendDayInfo.RecalcPrice(m_pMerchXml);
  m_TrendDayInfo.RecalcHold(m_pMerchXml);
}

void CIoViewPrice::RequestTickStatsData()
{
  CGmtTime start, end;
  if (!m_pMerchXml || !GetTradeDayRange(m_pMerchXml, start, end)) return;
  CMmiReqMerchKLine kline;
  kline.m_iMarketId = m_pMerchXml->m_iMarketId;
  kline.m_StrCode = m_pMerchXml->m_StrCode;
  kline.m_eKLineTypeBase = EKTBDay;
  kline.m_eReqType = ERTCountBefore;
  const CGmtTime close = m_TrendDayInfo.m_MarketIOCTime.m_TimeClose.m_Time;
  // Uses the date of the close at midnight, so a trading day that opened the evening before is
  // still asked for under its closing date.
  kline.m_TimeStart = CGmtTime(close.GetYear(), close.GetMonth(), close.GetDay(), 0, 0, 0);
  kline.m_iCount = 2;
  DoRequestViewData(kline);

  CMmiReqMerchTimeSales sales;
  sales.m_iMarketId = m_pMerchXml->m_iMarketId;
  sales.m_StrCode = m_pMerchXml->m_StrCode;
  sales.m_eReqType = ERTTimeRange;
  sales.m_TimeStart = start;
  sales.m_TimeEnd = end;
  DoRequestViewData(sales);

  CMmiReqRealtimeTick tick;
  tick.m_iMarketId = m_pMerchXml->m_iMarketId;
  tick.m_StrCode = m_pMerchXml->m_StrCode;
  DoRequestViewData(tick);

  CSmartAttendMerchArray attends;
  attends.Copy(GetSmartAttendMerchs());
  for (int i = 0; i < attends.GetSize(); ++i)
    if (attends[i].m_pMerch == m_pMerchXml)
    {
      // Adds the services by OR and so keeps those already set for the entry. A security that is
      // not in the list is not added to it.
      attends[i].m_iDataServiceTypes |= EDSTKLine | EDSTTimeSale | EDSTPrice | EDSTTick;
      SetAttendMerchs(attends);
      break;
    }
}

// Compares the change d in open interest with the volume v; 8 means undecided. With v = 10, d = 10
// gives 6 and d = -10 gives 7, while d = 4 gives 0 for side 2 and 3 for side 1. The test for d ==
// 0 comes first, because a tick with v = 0 and d = 0 would otherwise pass as v == d.
int CIoViewPrice::ClassifyTick(const CTick& tick, float fPrevHold)
{
  const float d = tick.m_fHold - fPrevHold;
  const float v = tick.m_fVolume;
  const int side = tick.m_iTradeKind;
  if (d == 0) return side == 2 ? 2 : (side == 1 ? 5 : 8);
  if (v == d) return 6;
  if (v == -d) return 7;
  if (d >= v) return 8;
  if (d > 0) return side == 2 ? 0 : (side == 1 ? 3 : 8);
  return side == 2 ? 4 : (side == 1 ? 1 : 8);
}

BOOL CIoViewPrice::AccumulateTick(const CTick& tick, float fPrevHold)
{
  int kind = ClassifyTick(tick, fPrevHold);
  const float d = tick.m_fHold - fPrevHold;
  const float v = tick.m_fVolume;
  if (kind == 8)
  {
    // An undecided tick is settled by its price: at or above the previous reference price it goes
    // to kinds 2, 0 or 4, below it to 5, 3 or 1. A change of up to 0.9 either way counts as none.
    const bool up = CompareTickDecimals(tick.m_fPrice, m_TrendDayInfo.GetPrevReferPrice(), 1) >= 0;
    if (CompareTickDecimals(v, d, 1) == 0)
      kind = 6;
    else if (CompareTickDecimals(v, -d, 1) == 0)
      kind = 7;
    else if (d >= -0.9f && d <= 0.9f)
      kind = up ? 2 : 5;
    else if (d > 0.9f)
      kind = up ? 0 : 3;
    else
      kind = up ? 4 : 1;
  }
  switch (kind)
  {
    case 0:
      // Opened and closed parts add up to v and differ by d: v = 10 and d = 4 give 7 opened and 3
      // closed. Each kind hands out exactly v in total over the four counters.
      m_fLongOpen += (v + d) / 2;
      m_fLongClose += (v - d) / 2;
      break;
    case 1:
      m_fLongOpen += (v + d) / 2;
      m_fLongClose += (v - d) / 2;
      break;
    case 2:
      m_fLongOpen += v / 2;
      m_fLongClose += v / 2;
      break;
    case 3:
    case 4:
      m_fShortOpen += (v + d) / 2;
      m_fShortClose += (v - d) / 2;
      break;
    case 5:
      m_fShortOpen += v / 2;
      m_fShortClose += v / 2;
      break;
    case 6:
      m_fLongOpen += v / 2;
      m_fShortOpen += v / 2;
      break;
    case 7:
      m_fLongClose += v / 2;
      m_fShortClose += v / 2;
      break;
    default: return FALSE;
  }
  return TRUE;
}

CString CIoViewPrice::GetFuturesTickKindText(int iKind)
{
  static const wchar_t* const keys[] = {L"IoViewPrice_5314_0", L"IoViewPrice_5317_0", L"IoViewPrice_5320_0",
                                        L"IoViewPrice_5323_0", L"IoViewPrice_5326_0", L"IoViewPrice_5329_0",
                                        L"IoViewPrice_5332_0", L"IoViewPrice_5335_0"};
  static const wchar_t* const texts[] = {L"多开", L"多平", L"多换", L"空开", L"空平", L"空换", L"双开", L"双平"};
  if (iKind < 0 || iKind > 7) return CString();
  return CLanguage::Instance()->GetText(keys[iKind], texts[iKind]);
}

void CIoViewPrice::ResetTickStats()
{
  m_strLastTickKind.Empty();
  m_iLastTickKindColor = ESCKeep;
  m_fLongOpen = m_fLongClose = m_fShortOpen = m_fShortClose = 0;
  m_aTicks.RemoveAll();
}

// TRUE means the result may be shown, which includes an empty day with everything reset.
// m_iTicksClassified tells how many ticks this call had to work through.
BOOL CIoViewPrice::UpdateTickStats()
{
  m_iTicksClassified = 0;
  if (!m_pMerchXml) return FALSE;
  if (!m_pMerchXml->m_pTimeSales || m_pMerchXml->m_pTimeSales->m_aTicks.GetSize() == 0)
  {
    ResetTickStats();
    return TRUE;
  }
  CMsTime dayStart, dayEnd;
  if (!GetTradeDayTickRange(m_pMerchXml, dayStart, dayEnd))
  {
    ResetTickStats();
    return FALSE;
  }
  const CTickArray& all = m_pMerchXml->m_pTimeSales->m_aTicks;
  const int first = FindFirstTickAtOrAfter(all, dayStart);
  const int last = FindLastTickAtOrBefore(all, dayEnd);
  if (first < 0 || last < 0 || first > last || last >= all.GetSize())
  {
    ResetTickStats();
    return TRUE;
  }
  const CTick* t = all.GetData() + first;
  const int n = last - first + 1;
  const int stored = m_aTicks.GetSize();

  // How many leading ticks of the day were counted already: the stored run must end in the day's ticks.
  int counted = 0;
  // Up to 20 stored ticks are simply counted afresh. A day shorter than the stored run is compared
  // only from 10000 ticks on.
  if (stored > 20 && (n >= 10000 || n >= stored))
  {
    const CMsTime lastStamp = m_aTicks[stored - 1].m_TimeCurrent;
    int e = FindLastTickAtOrBefore(t, n, lastStamp);
    if (e >= 15 && e < n)
    {
      while (e < n - 1 && !(lastStamp < t[e + 1].m_TimeCurrent)) ++e;
      // Ticks with the same stamp may have been added since the last call, so the last stored tick
      // can lie a few places before e; up to 20 positions are tried. If 12000 ticks are stored and
      // the day has lost its first 500 and gained 20 later ones, e is 11499, the stored ticks from
      // 500 on match, counted is 11500 and only 20 remain to be classified.
      const int candidates = std::min(20, e + 1);
      for (int j = 0; j < candidates; ++j)
      {
        const int c = e - j;
        // A run longer than the stored copy would make tail point before the start of its buffer.
        if (c >= stored) continue;
        const CTick* tail = m_aTicks.GetData() + (stored - (c + 1));
        // Cheap rejection first: the run's two ends, then the whole run.
        if (!tail[0].IsEqual(t[0]) || !tail[c].IsEqual(t[c])) continue;
        bool same = true;
        for (int k = 1; k < c && same; ++k) same = tail[k].IsEqual(t[k]);
        if (same)
        {
          counted = c + 1;
          break;
        }
      }
    }
  }

  float prevHold = 0;
  if (counted > 0)
  {
    prevHold = t[counted - 1].m_fHold;
  }
  else
  {
    ResetTickStats();
    prevHold = m_TrendDayInfo.GetPrevHold();
  }
  for (int i = counted; i < n; ++i)
  {
    AccumulateTick(t[i], prevHold);
    prevHold = t[i].m_fHold;
    ++m_iTicksClassified;
  }
  const float before = n >= 2 ? t[n - 2].m_fHold : m_TrendDayInfo.GetPrevHold();
  const CTick& latest = t[n - 1];
  // The label uses ClassifyTick alone, without the price fallback of AccumulateTick, so an
  // undecided latest tick is counted but shows an empty text.
  m_strLastTickKind = GetFuturesTickKindText(ClassifyTick(latest, before));
  m_iLastTickKindColor = latest.m_iTradeKind == 1 ? ESCFall : (latest.m_iTradeKind == 2 ? ESCRise : ESCKeep);
  // The stored copy becomes the day's ticks. A found overlap is already in it (its last `counted` ticks):
  // the ticks before it go and the new ones are appended. It grows by a quarter ahead (the cache holds at
  // most kMaxTicks), so that the next ticks of the day do not move a buffer of up to a megabyte each time.
  const int keepFrom = counted > 0 ? stored - counted : stored;
  if (keepFrom > 0) m_aTicks.RemoveAt(0, keepFrom);
  m_aTicks.SetSize(n, std::min<INT_PTR>(CMerchTimeSales::kMaxTicks, n + n / 4 + 16));
  for (int i = counted; i < n; ++i) m_aTicks[i] = t[i];
  return TRUE;
}

void CIoViewPrice::ShowTickStats(BOOL bRedraw)
{
  if (!m_pMerchXml || !m_GridQuote.GetSafeHwnd() || !IsChinaFutures(m_pMerchXml) || !IsShowFutureCnTick()) return;
  auto write = [this](int row, int col, const CString& text, int colour) {
    CGridCellSys* cell = SysCell(m_GridQuote, row, col);
    if (!cell) return;
    cell->SetFormat(kTickCellFormat);
    cell->SetTextClr(CGridCellSys::kNoColour);
    cell->SetTextClrIndex(colour);
    cell->SetText(text);
  };
  write(10, 3, m_strLastTickKind, m_iLastTickKindColor);
  write(12, 1, FloatToString(m_fLongOpen, 0, TRUE, FALSE, FALSE), ESCVolume);
  write(12, 3, FloatToString(m_fLongClose, 0, TRUE, FALSE, FALSE), ESCVolume);
  write(13, 1, FloatToString(m_fShortOpen, 0, TRUE, FALSE, FALSE), ESCVolume);
  write(13, 3, FloatToString(m_fShortClose, 0, TRUE, FALSE, FALSE), ESCVolume);
  for (int col = 0; col < m_GridQuote.GetColumnCount(); ++col)
    if (CGridCellSys* cell = SysCell(m_GridQuote, 13, col)) cell->SetBorderFlags(GCB_BOTTOM, TRUE);
  if (!bRedraw) return;
  // The cells are already written at this point, so a panel that is collapsed or being dragged has
  // current texts and merely puts off painting.
  if (IsHideInCollapsedPane())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (IsParentInSplitDrag())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  m_GridQuote.Invalidate();
}

void CIoViewPrice::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || !IsChinaFutures(pMerch) || !IsShowFutureCnTick()) return;
  if (UpdateTickStats()) ShowTickStats(TRUE);
}

void CIoViewPrice::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || !IsChinaFutures(pMerch)) return;
  // Needed only while the previous open interest is still 0. Against 0, a first tick with volume
  // 10 and open interest 50000 would add 25005 opened and -24995 closed; against 49996 it adds 7
  // and 3.
  if (m_TrendDayInfo.GetPrevHold() != 0) return;
  const float before = m_TrendDayInfo.GetPrevHold();
  m_TrendDayInfo.RecalcHold(pMerch);
  m_TrendDayInfo.RecalcPrice(pMerch);
  if (m_TrendDayInfo.GetPrevHold() == before) return;
  // Emptying the stored ticks forces a full recount; otherwise the overlap would be found and the
  // wrongly counted first tick would stay in the totals.
  ResetTickStats();
  OnVDataMerchTimeSalesUpdate(pMerch);
}
