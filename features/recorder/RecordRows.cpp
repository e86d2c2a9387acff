/*
 * Turns quotes, ticks and K-line bars into typed database rows. A quote or tick becomes a row in
 * one step, while bars take a longer path: GetRecordPeriodInfo classifies the period,
 * MakePeriodBars copies or combines the base bars accordingly, MakeMovingAverages runs over the
 * result, and MakeKLineRow joins each bar with its averages. T_RecordMerch carries the names,
 * decimals and sessions these steps need, so they do not go back to the CMerch. The column arrays
 * and the row builders must keep the same order, since values are matched to columns by position
 * alone.
 */
#include "features/recorder/RecordRows.h"

#include <cmath>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "model/KLineCombine.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"

using platform::db::ParamType;

// The writer joins these names into its SQL unchanged, so the quotes around time belong to the
// string. MakeQuoteJob names its identity by position, {0, 1} for name and code; a reordering must
// change that and MakeQuoteRow too.
const wchar_t* const kReportColumns[18] = {
    L"name",      L"code",          L"priceopen", L"pricehigh",   L"pricelow",  L"priceclose",
    L"volume",    L"hold",          L"pricepreclose", L"priceavg", L"pricepreavg", L"volumecur",
    L"holddif",   L"buyprice1",     L"sellprice1", L"buyvolume1", L"sellvolume1", L"\"time\""};
const wchar_t* const kTickColumns[8] = {L"name",      L"code",    L"priceclose", L"priceavg",
                                        L"volumecur", L"holddif", L"property",   L"\"time\""};
// Code comes before name here, unlike in the other two tables. AddBarWrite uses positions {0, 1,
// 2}, that is code, name and time, as the identity of a bar's row.
const wchar_t* const kKLineColumns[13] = {L"code",     L"name",     L"\"time\"", L"priceopen", L"pricehigh",
                                          L"pricelow", L"priceclose", L"priceavg", L"volume",   L"hold",
                                          L"ma1",      L"ma2",      L"ma3"};

// The three outputs are left untouched when the result is false.
bool GetRecordPeriodInfo(int value, int& intervalKind, E_KLineTypeBase& baseType, int& multiple)
{
  if (value == 1) {
    intervalKind = 0;
    baseType = EKTBMinute;
    multiple = 1;
  } else if (value >= 2 && value <= 500) {
    intervalKind = 7;
    // The hour test must come first, because multiples of 60 are multiples of 5 as well. For
    // example, 120 gives 2 hour bars, 45 gives 9 five-minute bars and 7 gives 7 minute bars.
    if (value % 60 == 0) {
      baseType = EKTBHour;
      multiple = value / 60;
    } else if (value % 5 == 0) {
      baseType = EKTBMinute5;
      multiple = value / 5;
    } else {
      baseType = EKTBMinute;
      multiple = value;
    }
  } else if (value == 1000) {
    intervalKind = 1;
    baseType = EKTBDay;
    multiple = 1;
  } else if (value == 2000) {
    intervalKind = 9;
    baseType = EKTBDay;
    // MakePeriodBars does not use this 6 when it combines weeks. It still matters to
    // CRecordWriter::Prepare, which skips periods with a multiple other than 1 for real-time bars.
    multiple = 6;
  } else if (value == 3000) {
    intervalKind = 10;
    baseType = EKTBMonth;
    multiple = 1;
  } else if (value == 4000) {
    intervalKind = 12;
    baseType = EKTBMonth;
    multiple = 12;
  } else {
    return false;
  }
  return true;
}

T_RecordMerch T_RecordMerch::Of(const CMerch& merch)
{
  T_RecordMerch out;
  out.m_iMarketId = merch.m_iMarketId;
  out.m_StrCode = merch.m_StrCode;
  // The simplified name group first, then the plain name (the interface language does not matter).
  out.m_StrName = merch.m_StrText5.IsEmpty() ? merch.m_StrName : merch.m_StrText5;
  out.m_iDecimals = merch.m_iSaveDec;
  // Without a market the day start stays 0 and the session list empty.
  if (merch.m_pMarket) {
    out.m_iTimeInit = merch.m_pMarket->m_iTimeInit;
    out.m_aSessions.Copy(merch.m_pMarket->m_aOpenCloseTimes);
  }
  return out;
}

CString FormatMarketTime(CGmtTime time)
{
  CString text;
  text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
              time.GetMinute(), time.GetSecond());
  return text;
}

T_DbValue NumericValue(float value, int decimals)
{
  // The NULL keeps the Numeric type, so the row still matches its neighbours; BatchEnd would cut
  // the batch where a column's type changes.
  if (!std::isfinite(value)) return T_DbValue::Null(ParamType::Numeric);
  const CString text = FloatToString(value, decimals, FALSE, FALSE, FALSE);
  if (text.IsEmpty()) return T_DbValue::Null(ParamType::Numeric);
  return T_DbValue::Numeric(text.GetString());
}

namespace {

T_DbValue RecordTextValue(const CString& text) { return T_DbValue::Text(text.GetString()); }
T_DbValue RecordTimeValue(CGmtTime time) { return T_DbValue::Timestamp(FormatMarketTime(time).GetString()); }

}  // namespace

// The latest price fills priceclose, and the previous balance price fills pricepreavg. The hold
// change is computed here: a hold of 1200 after 1150 gives 50. Volumes and holds are formatted
// with the price decimals as well.
T_DbRow MakeQuoteRow(const T_RecordMerch& merch, const CRealtimePrice& price)
{
  const int d = merch.m_iDecimals;
  return T_DbRow{RecordTextValue(merch.m_StrName),
                 RecordTextValue(merch.m_StrCode),
                 NumericValue(price.m_fPriceOpen, d),
                 NumericValue(price.m_fPriceHigh, d),
                 NumericValue(price.m_fPriceLow, d),
                 NumericValue(price.m_fPriceNew, d),
                 NumericValue(price.m_fVolumeTotal, d),
                 NumericValue(price.m_fHold, d),
                 NumericValue(price.m_fPricePrevClose, d),
                 NumericValue(price.m_fPriceAvg, d),
                 NumericValue(price.m_fPricePrevBalance, d),
                 NumericValue(price.m_fVolumeCur, d),
                 NumericValue(price.m_fHold - price.m_fHoldPrev, d),
                 NumericValue(price.m_astBuyPrices[0].m_fPrice, d),
                 NumericValue(price.m_astSellPrices[0].m_fPrice, d),
                 NumericValue(price.m_astBuyPrices[0].m_fVolume, d),
                 NumericValue(price.m_astSellPrices[0].m_fVolume, d),
                 RecordTimeValue(price.m_TimeCurrent.m_Time)};
}

CString RecordTickProperty(const T_TimeSaleTick& tick)
{
  // Opening and closing are what a change of open interest tells; a trade without any (a stock, an index, a
  // warrant) has only its side, named as the quotes name the sides' volumes.
  if (tick.m_Tick.m_fHold != 0 || tick.m_fHoldPrev != 0) return tick.m_StrNature;
  switch (tick.m_Tick.m_iTradeKind) {
    case 2: return CLanguage::Instance()->GetText(L"IoViewPrice_3258_0", L"外盘");
    case 1: return CLanguage::Instance()->GetText(L"IoViewPrice_3302_0", L"内盘");
    default: return L"-";
  }
}

T_DbRow MakeTickRow(const T_RecordMerch& merch, const T_TimeSaleTick& tick, const CRealtimePrice* price)
{
  const int d = merch.m_iDecimals;
  const float holdDif = tick.m_Tick.m_fHold - tick.m_fHoldPrev;
  // Unlike in the quote row, holddif is text here, with "-" for no change. LeaveOutHeldRows
  // compares this text and the property with those already in the table, so with another format
  // recorded ticks would no longer be recognised and would be inserted again.
  CString holdText = L"-";
  if (holdDif != 0) holdText = FloatToString(holdDif, 0, FALSE, TRUE, FALSE);
  return T_DbRow{RecordTextValue(merch.m_StrName),
                 RecordTextValue(merch.m_StrCode),
                 NumericValue(tick.m_Tick.m_fPrice, d),
                 price ? NumericValue(price->m_fPriceAvg, d) : T_DbValue::Null(ParamType::Numeric),
                 NumericValue(tick.m_Tick.m_fVolume, d),
                 RecordTextValue(holdText),
                 RecordTextValue(RecordTickProperty(tick)),
                 RecordTimeValue(tick.m_Tick.m_TimeCurrent.m_Time)};
}

T_DbRow MakeKLineRow(const T_RecordMerch& merch, const CKLine& bar, float ma1, float ma2, float ma3)
{
  const int d = merch.m_iDecimals;
  return T_DbRow{RecordTextValue(merch.m_StrCode),         RecordTextValue(merch.m_StrName),
                 RecordTimeValue(bar.m_TimeCurrent),        NumericValue(bar.m_fPriceOpen, d),
                 NumericValue(bar.m_fPriceHigh, d),   NumericValue(bar.m_fPriceLow, d),
                 NumericValue(bar.m_fPriceClose, d),  NumericValue(bar.m_fPriceAvg, d),
                 NumericValue(bar.m_fVolume, d),      NumericValue(bar.m_fHold, d),
                 NumericValue(ma1, d),                NumericValue(ma2, d),
                 NumericValue(ma3, d)};
}

// Each window is summed afresh, so no rounding error carries over from bar to bar, at a cost of
// about count times n additions. With n = 2, closes of 10, 20 and 30 give 10, 15 and 25; the first
// bar has only itself to average.
bool ComputeMovingAverage(const CKLine* bars, int count, int n, float* out)
{
  if (!bars || !out || count <= 0 || n <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const int window = std::min(i + 1, n);
    float sum = 0;
    for (int j = i - window + 1; j <= i; ++j) sum += bars[j].m_fPriceClose;
    out[i] = sum / (float)window;
  }
  return true;
}

void MakeMovingAverages(const CKLineArray& bars, const int params[3], std::vector<float> out[3])
{
  const int count = (int)bars.GetSize();
  for (int k = 0; k < 3; ++k) {
    // Sized to the bars even for an unused average, because AddBarWrite indexes all three arrays
    // by bar. The zeros reach the table as numbers, not as NULL.
    out[k].assign((size_t)count, 0.0f);
    // The count test keeps &bars[0] from being evaluated on an empty array. A negative parameter
    // also leaves the zeros, since ComputeMovingAverage refuses it.
    if (params[k] != 0 && count > 0) ComputeMovingAverage(&bars[0], count, params[k], out[k].data());
  }
}

bool MakePeriodBars(const T_RecordPeriod& period, const T_RecordMerch& merch, const CKLineArray& base,
                    CKLineArray& out)
{
  switch (period.m_iIntervalKind) {
    case 0:
    case 1:
    case 10: out.Copy(base); return true;
    case 7:
      // A multiple of 1 means that the base bars already have the wanted length, as for 5 or 60
      // minutes.
      if (period.m_iMultiple == 1) {
        out.Copy(base);
        return true;
      }
      // The combiner gets the period's length in minutes, not the multiple: for 15 it is passed
      // 15, although the base is three five-minute bars.
      return CombineMinuteKLines(merch.m_iTimeInit, merch.m_aSessions, period.m_iValue, base, out);
    case 9: return CombineWeekKLines(base, out);
    case 12: return CombineMonthKLines(base, 12, out);
    // This includes 13, the kind of a period not yet classified. On false AddBarWrite logs the
    // case and adds no rows.
    default: return false;
  }
}
