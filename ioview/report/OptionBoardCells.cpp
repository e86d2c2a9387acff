/*
 * Turns one strike line of an option chain into the text and colour of a board cell, and sums the
 * chain's volumes into the totals and ratios of the status line. Both entry points read prices
 * through PriceOf, which gives null for a missing side or price, so a gap in the chain becomes an
 * empty cell or adds nothing to a total. No state is kept between calls.
 */
#include "ioview/report/OptionBoardCells.h"

#include <cmath>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"

namespace {

// Prices and volumes are floats, so anything within 0.00001 of zero counts as not set.
bool IsZero(float v) { return std::fabs(v) <= 0.00001f; }

const CRealtimePrice* PriceOf(const CMerch* merch) { return merch ? merch->m_pRealtimePrice.get() : nullptr; }

CString Fixed(int decimals, float value)
{
  CString text;
  text.Format(L"%0.*f", decimals, value);
  return text;
}

CString Bracketed(const CString& inner)
{
  CString text;
  text.Format(L"(%s)", inner.GetString());
  return text;
}

}  // namespace

T_OptionCell FormatLineCell(const T_OptionLine& line, int id)
{
  T_OptionCell cell;
  // A line without a call reads the put's decimals (with none, a 2.5 strike and the put's prices would lose their
  // fractions: a wrong figure).
  const CMerch* decimalsFrom = line.m_pCall ? line.m_pCall : line.m_pPut;
  const int decimals = decimalsFrom ? decimalsFrom->m_iSaveDec : 0;
  // Id 8 or an unknown id leaves merch null. The case pairs below mirror around the strike (0 with
  // 16, 7 with 9), except that bid 5 pairs with 10 and ask 6 with 11, so the bid comes before the
  // ask on both sides.
  const CMerch* merch = id >= 0 && id <= 7 ? line.m_pCall : (id >= 9 && id <= 16 ? line.m_pPut : nullptr);
  const CRealtimePrice* p = PriceOf(merch);
  CString& text = cell.m_StrText;
  switch (id) {
    case 0:
    case 16:
      if (p) text = FloatToShortString(p->m_fGrossOI, 0, FALSE, FALSE);
      break;
    case 1:
    case 15:
      // Blank only when both prices are zero; with one of them set, the other still prints as a
      // zero.
      if (p && !(IsZero(p->m_fPricePrevClose) && IsZero(p->m_fPriceOpen)))
        text.Format(L"%0.*f/%0.*f", decimals, p->m_fPricePrevClose, decimals, p->m_fPriceOpen);
      break;
    case 2:
    case 14:
      if (p && !IsZero(p->m_fVolumeTotal)) text = FloatToShortString(p->m_fVolumeTotal, 0, FALSE, FALSE);
      break;
    case 3:
    case 13:
      // Without both prices the difference would be a whole price, not a change. With 2 decimals,
      // 2.5 against 2.0 gives +0.50; a minus sign comes from the number itself.
      if (p && !IsZero(p->m_fPriceNew) && !IsZero(p->m_fPricePrevClose)) {
        const float d = p->m_fPriceNew - p->m_fPricePrevClose;
        text.Format(d > 0 ? L"+%0.*f" : L"%0.*f", decimals, d);
      }
      break;
    case 4:
    case 12:
      if (p && !(IsZero(p->m_fPriceNew) && IsZero(p->m_fVolumeCur)))
        text.Format(L"%0.*f% 4s", decimals, p->m_fPriceNew,
                    Bracketed(VolumeToString(p->m_fVolumeCur, 0, FALSE)).GetString());
      break;
    case 5:
    case 10:
      // The volume decides, not the price: with nothing queued at the best bid the cell stays
      // blank in the default colour.
      if (p && p->m_astBuyPrices[0].m_fVolume > 0.1f) {
        text.Format(L"(%s)% 4s", VolumeToString(p->m_astBuyPrices[0].m_fVolume, 0, FALSE).GetString(),
                    Fixed(decimals, p->m_astBuyPrices[0].m_fPrice).GetString());
        cell.m_eTextColor = ESCBuyBrokerage;
      }
      break;
    case 6:
    case 11:
      // The call's ask volume is a plain whole number, the put's is shortened like the other volumes.
      if (p && p->m_astSellPrices[0].m_fVolume > 0.1f) {
        const float volume = p->m_astSellPrices[0].m_fVolume;
        const CString volumeText =
            id == 6 ? FloatToString(volume, 0, FALSE, FALSE, FALSE) : VolumeToString(volume, 0, FALSE);
        text.Format(L"%0.*f% 4s", decimals, p->m_astSellPrices[0].m_fPrice, Bracketed(volumeText).GetString());
        cell.m_eTextColor = ESCSellBrokerage;
      }
      break;
    case 7:
    case 9:
      if (p && !(IsZero(p->m_fPriceHigh) && IsZero(p->m_fPriceLow)))
        text.Format(L"%0.*f /%0.*f", decimals, p->m_fPriceHigh, decimals, p->m_fPriceLow);
      break;
    case 8:
      // The strike belongs to the line, so this cell is filled even when neither side has a price.
      text = Fixed(decimals, line.m_fStrike);
      cell.m_iFormat = EOBFormatCenter;
      break;
    default: break;
  }
  if (!text.IsEmpty()) text = L" " + text;
  return cell;
}

T_OptionTotals ComputeOptionTotals(const T_OptionChain& chain)
{
  T_OptionTotals totals;
  // Summed in double, because a float stops counting single contracts above 16,777,216.
  double call = 0, put = 0;
  for (INT_PTR i = 0; i < chain.m_aLines.GetSize(); ++i) {
    if (const CRealtimePrice* p = PriceOf(chain.m_aLines[i].m_pCall)) call += p->m_fVolumeTotal;
    if (const CRealtimePrice* p = PriceOf(chain.m_aLines[i].m_pPut)) put += p->m_fVolumeTotal;
  }
  totals.m_fCallTotal = (float)std::trunc(call);
  totals.m_fPutTotal = (float)std::trunc(put);
  totals.m_StrCall.Format(L"%s: %s", GetLanguageText(L"IoViewOptionsReport_358_0", L"认购总数").GetString(),
                          FloatToShortString(totals.m_fCallTotal, 2, FALSE, FALSE).GetString());
  totals.m_StrPut.Format(L"%s: %s", GetLanguageText(L"IoViewOptionsReport_359_0", L"认沽总数").GetString(),
                         FloatToShortString(totals.m_fPutTotal, 2, FALSE, FALSE).GetString());
  // The test runs on the truncated totals, so a sum of 0.4 counts as zero and both ratios show a
  // dash. Totals of 1500 and 500 give 3.000 and 0.333.
  if (totals.m_fCallTotal != 0 && totals.m_fPutTotal != 0) {
    totals.m_StrCallPutRatio.Format(L"%0.3f", (double)totals.m_fCallTotal / totals.m_fPutTotal);
    totals.m_StrPutCallRatio.Format(L"%0.3f", (double)totals.m_fPutTotal / totals.m_fCallTotal);
  } else {
    totals.m_StrCallPutRatio = L"-";
    totals.m_StrPutCallRatio = L"-";
  }
  return totals;
}
