/*
 * Judges one instrument's price and recent trades against the enabled conditions and supplies the
 * texts for the hits. EvaluateRadarConditions checks in a fixed order of precedence and stops at
 * the first condition that holds, so a hit carries exactly one condition bit, and the trade-based
 * checks share the index of the last trade with a volume. RadarDailyLimitRatio gives the ratio the
 * limit check relies on, where 0 switches that check off. The text functions turn bit and
 * direction back into a label.
 */
#include "features/alarms/MarketRadarConditions.h"

#include <cmath>
#include <mutex>

#include "common/Language.h"
#include "features/alarms/MarketRadarParameter.h"
#include "model/Market.h"
#include "model/Merch.h"

namespace {

struct T_RadarConditionRow
{
  const wchar_t* key;
  const wchar_t* text;
};

// In bit order.
const T_RadarConditionRow kRadarConditions[KRadarConditionCount] = {
    {L"MarketRadar_1455_0", L"今日新高"}, {L"MarketRadar_1456_0", L"今日新低"},
    {L"MarketRadar_1457_0", L"大买挂单"}, {L"MarketRadar_1458_0", L"大卖挂单"},
    {L"MarketRadar_1459_0", L"低开长阳"}, {L"MarketRadar_1460_0", L"高开长阴"},
    {L"MarketRadar_1461_0", L"价幅突破"}, {L"MarketRadar_1462_0", L"价幅跌破"},
    {L"MarketRadar_1463_0", L"单笔异涨"}, {L"MarketRadar_1464_0", L"巨额成交"},
    {L"MarketRadar_1465_0", L"大量成交"}, {L"MarketRadar_1466_0", L"涨停预警"},
    {L"MarketRadar_1467_0", L"连续大量"},
};

// Ratios are compared as the single-precision thresholds are stored.
float Single(double value) { return (float)value; }

// Kind 1 gives a downward hit and kind 2 an upward one; any other kind has no direction.
int DirectionOfTradeKind(int kind) { return kind == 1 ? -1 : (kind == 2 ? 1 : 0); }

int64_t TickSeconds(const CTick& tick) { return tick.m_TimeCurrent.m_Time.GetTime(); }

}  // namespace

E_RadarEvaluation EvaluateRadarConditions(T_CalcMerchData& r, const T_MarketRadarParameter& s, CGmtTime startTime,
                                          int64_t elapsedMs, T_MarketRadarResult& h, bool& deliverNow)
{
  deliverNow = false;
  const CRealtimePrice& price = r.m_RealtimePrice;
  // Skipped is not the same as no hit: the caller leaves the instrument's present hit alone.
  if (price.m_fVolumeTotal == 0 || r.m_aTicks.GetSize() == 0) return EREvalSkipped;

  h = T_MarketRadarResult();
  h.m_pMerch = r.m_pMerch;
  h.m_TradeDay = r.m_TradeDay;
  h.m_TimeHit = CGmtTime(startTime.GetTime() + elapsedMs / 1000);

  // The last trade with a volume; later ones are dropped.
  int k = (int)r.m_aTicks.GetSize() - 1;
  while (k >= 0 && !(r.m_aTicks[k].m_fVolume > 0)) --k;
  // This shortens the caller's record. If no trade has a volume, k is -1 and the list ends up
  // empty; the checks on trades then drop out, while those on price and order levels can still
  // fire.
  if (k + 1 < r.m_aTicks.GetSize()) r.m_aTicks.SetSize(k + 1);
  int64_t last = 0;
  if (k >= 0)
  {
    h.m_Tick = r.m_aTicks[k];
    last = TickSeconds(r.m_aTicks[k]);
  }

  // The float estimate and what counts as large.
  const double floatShares = price.m_fChangeRate > 0 ? (double)price.m_fVolumeTotal / price.m_fChangeRate * 100 : 0;
  const auto isLarge = [&](float volume) { return floatShares > 0 && volume / floatShares >= s.m_fWhatIsBigVol; };

  const float p = price.m_fPricePrevClose;
  const float c = price.m_fPriceNew;
  const float o = price.m_fPriceOpen;
  const auto enabled = [&](int bit) { return (s.m_iConditions & bit) != 0; };
  const auto fire = [&](int bit, int direction, bool now) {
    h.m_iCondition = bit;
    h.m_iDirection = direction;
    deliverNow = now;
    return EREvalHit;
  };

  if (enabled(ERCBigVolumeRun) && k >= 0 && floatShares > 0)
  {
    int count = 0;
    // Goes back from the newest trade and relies on ascending times, as it stops at the first one
    // outside the range. With a count of 3 and a range of 5 minutes, the fourth large trade within
    // 300 seconds fires.
    for (int i = k; i >= 0 && count <= s.m_iBigVolOverCount; --i)
    {
      const CTick& tick = r.m_aTicks[i];
      if (last - TickSeconds(tick) > (int64_t)s.m_iBigVolTimeRange * 60) break;
      if (tick.m_fVolume < 0) continue;
      if (isLarge(tick.m_fVolume)) ++count;
    }
    if (count > s.m_iBigVolOverCount) return fire(ERCBigVolumeRun, 0, true);
  }
  if (enabled(ERCLimitWarning) && r.m_fLimitRatio > 0 && p > 0)
  {
    const float x = Single((double)c / p - 1);
    // The 0.0005 margin allows for limit prices rounded to the cent. From a close of 10.04 the 10%
    // limit is 11.04, a rise of only 0.0996, which still passes 0.0995.
    if (Single(std::fabs(x)) >= Single((double)r.m_fLimitRatio - 0.0005)) return fire(ERCLimitWarning, x > 0 ? 1 : -1, true);
  }
  if (enabled(ERCRiseOver) && p > 0 && Single((double)c / p - 1) >= s.m_fRiseOverValue) return fire(ERCRiseOver, 1, true);
  // The threshold is a positive number, so the change is negated: a fall from 10.00 to 9.40 is
  // compared as 0.06.
  if (enabled(ERCFallBelow) && p > 0 && -Single((double)c / p - 1) >= s.m_fFallBelowValue)
    return fire(ERCFallBelow, -1, true);

  // 巨额成交 and 大量成交 look back one minute from the last trade.
  const auto walkMinute = [&](auto&& fires) {
    // Returns the index of the newest match, or -1. The hit then shows that trade, which need not
    // be the last one.
    for (int i = k; i >= 0 && last - TickSeconds(r.m_aTicks[i]) <= 60; --i)
      if (fires(r.m_aTicks[i])) return i;
    return -1;
  };
  if (enabled(ERCHugeAmount) && k >= 0)
  {
    const int i = walkMinute([&](const CTick& t) { return t.m_fAmount >= s.m_fHugeAmountValue; });
    if (i >= 0)
    {
      h.m_Tick = r.m_aTicks[i];
      return fire(ERCHugeAmount, DirectionOfTradeKind(r.m_aTicks[i].m_iTradeKind), false);
    }
  }
  if (enabled(ERCBigVolume) && k >= 0 && floatShares > 0)
  {
    const int i = walkMinute([&](const CTick& t) { return isLarge(t.m_fVolume); });
    if (i >= 0)
    {
      h.m_Tick = r.m_aTicks[i];
      return fire(ERCBigVolume, DirectionOfTradeKind(r.m_aTicks[i].m_iTradeKind), false);
    }
  }
  if (enabled(ERCSingleTradeStep) && k > 0)
  {
    // Looks for the nearest earlier trade with both volume and price, so empty entries in between
    // do not hide a jump. From 10.00 to 10.25 the step is 0.025; a step down fires the same bit
    // with direction -1.
    int j = k - 1;
    while (j >= 0 && !(r.m_aTicks[j].m_fVolume > 0 && r.m_aTicks[j].m_fPrice > 0)) --j;
    if (j >= 0)
    {
      const float y = Single((double)r.m_aTicks[k].m_fPrice / r.m_aTicks[j].m_fPrice - 1);
      if (Single(std::fabs(y)) >= s.m_fSingleTradeRiseFallValue) return fire(ERCSingleTradeStep, y > 0 ? 1 : -1, true);
    }
  }
  const bool longCandle = k >= 0 && p > 0 && o > 0 && c > 0;
  // The candle's body is measured against the previous close: close 10, open 9 and price 12 give
  // 0.3. Rounding to single precision lets this equal 0.3f, where the double 0.3 would fall just
  // short.
  if (enabled(ERCLowOpenLongRise) && longCandle && Single(((double)c - o) / p) >= 0.3f) return fire(ERCLowOpenLongRise, 1, true);
  if (enabled(ERCHighOpenLongFall) && longCandle && Single(((double)c - o) / p) <= -0.3f)
    return fire(ERCHighOpenLongFall, -1, true);
  const auto anyLarge = [&](const T_PriceLevel* levels) {
    // Bounded by both numbers, so the loop stays inside the level array if that has fewer than 12
    // entries. One large level is enough.
    for (int i = 0; i < 12 && i < CRealtimePrice::kLevels; ++i)
      if (isLarge(levels[i].m_fVolume)) return true;
    return false;
  };
  if (enabled(ERCBigBuyOrder) && p > 0 && anyLarge(price.m_astBuyPrices)) return fire(ERCBigBuyOrder, 0, false);
  if (enabled(ERCBigSellOrder) && p > 0 && anyLarge(price.m_astSellPrices)) return fire(ERCBigSellOrder, 0, false);
  // Asks for at least three trades, because at the first trade of a day the price is high and low
  // at once. The price must also lie beyond the previous close: a day's high of 10.50 after a
  // close of 10.60 is no hit.
  const bool dayExtreme = k >= 2 && p > 0 && o > 0 && c > 0;
  if (enabled(ERCNewHigh) && dayExtreme && c >= price.m_fPriceHigh && c > p) return fire(ERCNewHigh, 1, true);
  if (enabled(ERCNewLow) && dayExtreme && c <= price.m_fPriceLow && c < p) return fire(ERCNewLow, -1, true);
  return EREvalNoHit;
}

float RadarDailyLimitRatio(const CMerch& merch)
{
  const CMarket* market = merch.m_pMarket;
  if (!market || (market->m_iMarketKind != 1 && market->m_iMarketKind != 3)) return 0;
  // The name decides from here on. A leading N gives 0, so no limit warning; ST anywhere in the
  // name gives 5%, the rest 10%.
  if (merch.m_StrName.Left(1) == L"N") return 0;
  return merch.m_StrName.Find(L"ST") >= 0 ? 0.05f : 0.1f;
}

CString GetRadarConditionTextOfBit(int bitIndex)
{
  if (bitIndex < 0 || bitIndex >= KRadarConditionCount) return CString();
  // Built once per process.
  static std::once_flag once;
  // The texts keep the language of the first call; call_once makes that first call safe from
  // several threads.
  static CString texts[KRadarConditionCount];
  std::call_once(once, [] {
    for (int i = 0; i < KRadarConditionCount; ++i) texts[i] = GetLanguageText(kRadarConditions[i].key, kRadarConditions[i].text);
  });
  return texts[bitIndex];
}

CString GetRadarConditionText(const T_MarketRadarResult& result)
{
  // Rise and fall share one bit for these two conditions, so the falling texts must be chosen
  // before the loop finds the bit's rising text.
  if (result.m_iDirection < 0 && result.m_iCondition == ERCSingleTradeStep)
    return GetLanguageText(L"MarketRadar_1490_0", L"单笔异跌");
  if (result.m_iDirection < 0 && result.m_iCondition == ERCLimitWarning)
    return GetLanguageText(L"MarketRadar_1484_0", L"跌停预警");
  // Takes the lowest bit set; a result without a condition gives an empty text.
  for (int i = 0; i < KRadarConditionCount; ++i)
    if (result.m_iCondition & (1 << i)) return GetRadarConditionTextOfBit(i);
  return CString();
}
