/*
 * Turns one merchandise's price record, finance record and own fields into what a report cell
 * shows and sorts by, and compares two such cells for a sort. GetReportCellValue gathers the
 * sources and lets one branch per column write text, number and colour key; a common tail then
 * corrects a bare dash, looks the key up in the board's face and lets a user group's colour
 * override it. A branch that sets no number leaves bValue as the caller cleared it, and
 * CompareReportCells then falls back to the texts. The record must therefore arrive cleared, since
 * nothing here resets it first.
 */
#include "ioview/report/ReportColumnValues.h"

#include <ctime>

#include "features/userdata/UserBlockManager.h"
#include "common/NumberFormat.h"
#include "controls/FaceInterface.h"
#include "ioview/SysFace.h"
#include "ioview/report/ReportScheme.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"

namespace {

// Everything a column reads, with all-zero stand-ins for a missing price or finance record.
struct T_Sources
{
  const CMerch& merch;
  const CRealtimePrice& price;
  const CFinanceData& finance;
  // The previous close, 0 when there is no price record or no close yet; each division by it in
  // this code is guarded for that reason.
  float pc;
  int dec;
};

// The reference is what the value is measured against to choose its leading sign, and so its
// colour in the cell; the price columns pass the previous close.
CString SignedText(float value, float reference, int decimals)
{
  return FloatToSignedString(value, reference, decimals, FALSE, TRUE, FALSE, FALSE);
}

CString Short(float value, BOOL dash) { return FloatToShortString(value, 0, dash, FALSE); }

// The change columns: the text from the latest price, else from the bid, else " -"; the value follows.
void ChangeCell(const T_Sources& s, bool percent, T_CellValue& item)
{
  const float latest = s.price.m_fPriceNew;
  const float bid = s.price.m_astBuyPrices[0].m_fPrice;
  const int decimals = percent ? 2 : s.dec;
  item.strText = L" -";
  item.bValue = TRUE;
  item.fValue = 0;
  // Shared by both price sources. The percent form divides by the previous close, so a caller must
  // have ruled out 0. With a close of 10 and a base of 10.5 it gives 5 as percent and 0.5 as plain
  // change.
  auto from = [&](float base, bool extraPlus) {
    const float v = percent ? (base - s.pc) / s.pc * 100.0f : base - s.pc;
    item.strText = FloatToSignedString(v, 0, decimals, FALSE, FALSE, FALSE, FALSE);
    // The cell uses up the first sign to pick its colour, so only a second one is drawn. The bid
    // passes false and its rise shows no plus, which sets it apart from a real trade.
    if (extraPlus && v > 0) item.strText = L"+" + item.strText;
    item.fValue = v;
  };
  // The plain change accepts a close of 0 because it only subtracts. The percent form does not,
  // and as the bid branch needs a close too, a percent cell without one keeps " -" and 0.
  if (latest != 0 && (!percent || s.pc != 0))
    from(latest, true);
  else if (bid != 0 && s.pc != 0)
    from(bid, false);
  // The change sorts by the trade alone: an untraded row's bid only fills the text.
  if (!percent) item.fValue = latest - s.pc;
}

// The volumes of levels 1..5 are summed as whole numbers, each partial sum cut toward zero.
float BidAskRatio(const CRealtimePrice& p)
{
  // Two levels of 100.6 give 100 and then 200, not 201, because the fraction is dropped after each
  // addition; summing as float and cutting once would change the ratio.
  int bids = 0, asks = 0;
  for (int i = 0; i < 5; ++i) {
    bids = (int)((float)bids + p.m_astBuyPrices[i].m_fVolume);
    asks = (int)((float)asks + p.m_astSellPrices[i].m_fVolume);
  }
  // Runs from -100 (only asks) to 100 (only bids): bids of 300 against asks of 100 give 200 * 100
  // / 400 = 50. An empty book gives 0 instead of dividing by zero.
  return bids + asks != 0 ? (float)(bids - asks) * 100.0f / (float)(bids + asks) : 0.0f;
}

// Sets the number together with the flag that makes it count. Writing fValue alone would leave the
// cell sorting by its text.
void SetValue(T_CellValue& item, float v)
{
  item.fValue = v;
  item.bValue = TRUE;
}

}  // namespace

// A null merchandise leaves the record untouched. An id that no branch knows still gets the
// right-aligned format but no text, number or colour key.
void GetReportCellValue(CMerch* pMerch, int iColumnId, const T_ReportValueContext& context, T_CellValue& item)
{
  if (!pMerch) return;
  // Static because references to them are held through the whole call; one shared empty record of
  // each kind also saves the branches a null check.
  static const CRealtimePrice kNoPrice;
  static const CFinanceData kNoFinance;
  const CRealtimePrice& price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : kNoPrice;
  const CFinanceData& finance = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : kNoFinance;
  // Holds references only, so it must not outlive this call.
  const T_Sources s{*pMerch, price, finance, price.m_fPricePrevClose, pMerch->m_iSaveDec};
  const float* fig = finance.m_afFigures;
  // Columns that leave this at -1, such as the change, ratio and speed columns, set no text colour
  // here, so the sign at the front of their text can decide it.
  int colour = -1;  // a face colour key, -1 for none
  item.nFormat = iColumnId == CReportScheme::ERHName || iColumnId == CReportScheme::ERHTargetStockName
                     ? kReportFormatLeft
                     : kReportFormatRight;

  // For prices coloured against the previous close. It captures by reference and writes the colour
  // key declared above, so it has to run before the tail reads that key.
  auto signedPrice = [&](float v, int key) {
    item.strText = SignedText(v, s.pc, s.dec);
    SetValue(item, v);
    colour = key;
  };

  switch (iColumnId) {
    case CReportScheme::ERHRowNo:
      colour = ESCText;
      // Position 0 is valid; only a negative one means absent and leaves the cell empty. The text
      // shows the position while the sort uses the grid row number.
      if (context.iRowPosition >= 0) {
        item.strText.Format(L"%d", context.iRowPosition);
        SetValue(item, (float)context.iRowNumber);
      }
      break;
    case CReportScheme::ERHCode: item.strText = pMerch->m_StrCode; colour = ESCProductCode; break;
    case CReportScheme::ERHName: item.strText = L"  " + pMerch->m_StrName; colour = ESCProductName; break;
    case CReportScheme::ERHPrevClose:
      // The close is its own reference, so it counts as neither risen nor fallen. The previous
      // balance below does the same.
      item.strText = SignedText(s.pc, s.pc, s.dec);
      SetValue(item, s.pc);
      colour = ESCYesterdayClose;
      break;
    case CReportScheme::ERHPrevBalance:
      item.strText = SignedText(price.m_fPricePrevBalance, price.m_fPricePrevBalance, s.dec);
      SetValue(item, price.m_fPricePrevBalance);
      colour = ESCYesterdayTotal;
      break;
    case CReportScheme::ERHPriceOpen: signedPrice(price.m_fPriceOpen, ESCStockOpening); break;
    case CReportScheme::ERHPriceNew: signedPrice(price.m_fPriceNew, ESCLatestPrice); break;
    case CReportScheme::ERHPriceBalance: signedPrice(price.m_fPriceAvg, ESCAveragePrice); break;
    case CReportScheme::ERHPriceHigh: signedPrice(price.m_fPriceHigh, ESCHighest); break;
    case CReportScheme::ERHPriceLow: signedPrice(price.m_fPriceLow, ESCLowest); break;
    case CReportScheme::ERHVolumeCur:
      item.strText = Short(price.m_fVolumeCur, FALSE);
      SetValue(item, price.m_fVolumeCur);
      colour = ESCSingleVolume;
      break;
    case CReportScheme::ERHVolumeTotal:
      item.strText = Short(price.m_fVolumeTotal, TRUE);
      SetValue(item, price.m_fVolumeTotal);
      colour = ESCTotal;
      break;
    case CReportScheme::ERHAmount:
      item.strText = Short(price.m_fAmount, TRUE);
      SetValue(item, price.m_fAmount);
      colour = ESCBank;
      break;
    case CReportScheme::ERHRiseFall: ChangeCell(s, false, item); break;
    case CReportScheme::ERHRange: ChangeCell(s, true, item); break;
    case CReportScheme::ERHSwing: {
      float v = 0;
      item.strText = L" -";
      // A high or low of 0 means no trade yet, and a close of 0 cannot be divided by; all three
      // leave " -" with a sort value of 0. A high of 10.5, a low of 10 and a close of 10 give 5.
      if (price.m_fPriceHigh != 0 && price.m_fPriceLow != 0 && s.pc != 0) {
        v = (price.m_fPriceHigh - price.m_fPriceLow) * 100.0f / s.pc;
        item.strText = FloatToSignedString(v, v, 2, FALSE, FALSE, FALSE, FALSE);
      }
      SetValue(item, v);
      colour = ESCAmplitude;
      break;
    }
    case CReportScheme::ERHVolumeRate:
      item.strText = FloatToSignedString(price.m_fVolumeRate, 1.0f, 2, TRUE, TRUE, FALSE, FALSE);
      SetValue(item, price.m_fVolumeRate);
      break;
    case CReportScheme::ERHRate: {
      const float r = BidAskRatio(price);
      item.strText = FloatToSignedString(r, 0, 2, FALSE, TRUE, FALSE, FALSE);
      SetValue(item, r);
      break;
    }
    case CReportScheme::ERHSpeedRiseFall:
      item.strText = FloatToSignedString(price.m_fSpeedRiseFall, 0, 2, TRUE, TRUE, FALSE, FALSE);
      SetValue(item, price.m_fSpeedRiseFall);
      break;
    case CReportScheme::ERHChangeRate:
      item.strText = FloatToString(price.m_fChangeRate, 2, TRUE, TRUE, FALSE);
      SetValue(item, price.m_fChangeRate);
      break;
    case CReportScheme::ERHMarketWinRate:
      item.strText = FloatToString(price.m_fMarketWinRate, 2, TRUE, TRUE, FALSE);
      SetValue(item, price.m_fMarketWinRate);
      break;
    case CReportScheme::ERHBuyPrice: signedPrice(price.GetBuyPrice1(), ESCText); break;
    case CReportScheme::ERHSellPrice: signedPrice(price.GetSellPrice1(), ESCText); break;
    case CReportScheme::ERHBuyAmount:
      item.strText = VolumeToString(price.m_astBuyPrices[0].m_fVolume, 0, FALSE);
      SetValue(item, price.m_astBuyPrices[0].m_fVolume);
      colour = ESCBuyVolume;
      break;
    case CReportScheme::ERHSellAmount:
      item.strText = VolumeToString(price.m_astSellPrices[0].m_fVolume, 0, FALSE);
      SetValue(item, price.m_astSellPrices[0].m_fVolume);
      colour = ESCSellVolume;
      break;
    case CReportScheme::ERHTime:
      colour = ESCTime;
      item.strText = MarketMinuteText(price.m_TimeCurrent.m_Time);
      break;
    case CReportScheme::ERHPreDone1:
    case CReportScheme::ERHPreDone2:
    case CReportScheme::ERHPreDone3:
    case CReportScheme::ERHPreDone4:
    case CReportScheme::ERHPreDone5:
      // Relies on the five ids being consecutive: the third one minus the first gives index 2.
      signedPrice(price.m_afPreDone[iColumnId - CReportScheme::ERHPreDone1], ESCLatestPrice);
      break;
    case CReportScheme::ERHTargetStockCode:
      // Without an underlying the text stays empty and no number is set, so such rows compare by
      // text.
      if (context.pUnderlying) item.strText = context.pUnderlying->m_StrCode;
      colour = ESCProductCode;
      break;
    case CReportScheme::ERHTargetStockName:
      if (context.pUnderlying) item.strText = L"  " + context.pUnderlying->m_StrName;
      colour = ESCProductName;
      break;
    case CReportScheme::ERHXQPrice:
    case CReportScheme::ERHPriceBuyStock: {
      const float strike = pMerch->m_fFloat1;
      // A strike this close to zero counts as not given and stays blank, yet its number is still
      // set so the row sorts among the numeric ones.
      if (strike > 0.00001f || strike < -0.00001f) item.strText = FloatToString(strike, s.dec, FALSE, FALSE, FALSE);
      SetValue(item, strike);
      colour = ESCText;
      break;
    }
    case CReportScheme::ERHMaturity: {
      const int date = pMerch->m_iInt5;
      if (date != 0) {
        // The date is one decimal number, year first: 20251231 splits into 2025, 12 and 31. A date
        // of 0 leaves the cell empty and without a number.
        item.strText.Format(L"%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
        SetValue(item, (float)date);
      }
      colour = ESCText;
      break;
    }
    case CReportScheme::ERHPremium:
      item.strText = FloatToString(fig[EFFPremium], s.dec, TRUE, TRUE, FALSE);
      SetValue(item, fig[EFFPremium]);
      break;
    case CReportScheme::ERHLeverTrue:
      item.strText = FloatToString(fig[EFFLeverage], s.dec, TRUE, TRUE, FALSE);
      SetValue(item, fig[EFFLeverage]);
      break;
    case CReportScheme::ERHStockChangeRate:
      item.strText = FloatToString(fig[EFFConversionRatio], 2, TRUE, TRUE, FALSE);
      SetValue(item, fig[EFFConversionRatio]);
      break;
    case CReportScheme::ERHRateWildGoods:
      item.strText = FloatToString(fig[EFFStreetRatio], 2, TRUE, TRUE, FALSE);
      SetValue(item, fig[EFFStreetRatio]);
      break;
    case CReportScheme::ERHBuyVolumn:
      item.strText = Short(price.m_fBuyVolumn, TRUE);
      SetValue(item, price.m_fBuyVolumn);
      colour = ESCInsideVolume;
      break;
    case CReportScheme::ERHSellVolumn:
      item.strText = Short(price.m_fSellVolumn, TRUE);
      SetValue(item, price.m_fSellVolumn);
      colour = ESCOutsieVolume;
      break;
    case CReportScheme::ERHCapitalFlow:
      item.strText = FloatToSignedString(price.m_fCapitalFlow, 0, 2, TRUE, TRUE, FALSE, FALSE);
      SetValue(item, price.m_fCapitalFlow);
      break;
    case CReportScheme::ERHBuySellRate: {
      // No outer volume gives a ratio of 0 instead of a division by zero.
      const float r = price.m_fSellVolumn != 0 ? price.m_fBuyVolumn / price.m_fSellVolumn : 0.0f;
      item.strText = FloatToString(r, 2, TRUE, TRUE, FALSE);
      SetValue(item, r);
      break;
    }
    case CReportScheme::ERHVolWildGoodsM: {
      // Shown and sorted in millions: 2500000 becomes 2.5.
      const float v = fig[EFFStreetVolume] / 1000000.0f;
      item.strText = FloatToString(v, 2, FALSE, TRUE, FALSE);
      SetValue(item, v);
      break;
    }
    case CReportScheme::ERHExchangeRate: {
      const float ratio = fig[EFFConversionRatio];
      // A ratio of 10 shows "1 / 10.00" and sorts as 0.1. Without a ratio no number is set, so the
      // cell compares by its text.
      if (ratio != 0) {
        item.strText.Format(L"1 / %.2f", (double)ratio);
        SetValue(item, 1.0f / ratio);
      } else {
        item.strText = L"-";
      }
      break;
    }
    default:
      // The order book ids run from level 5 up to level 1, while the arrays start with level 1 at
      // index 0. Subtracting the id from the level 1 id turns them round: level 5 gives 4 and
      // level 1 gives 0.
      if (iColumnId >= CReportScheme::ERHPriceSell5 && iColumnId <= CReportScheme::ERHPriceSell1)
        signedPrice(price.m_astSellPrices[CReportScheme::ERHPriceSell1 - iColumnId].m_fPrice, ESCLowest);
      else if (iColumnId >= CReportScheme::ERHPriceBuy5 && iColumnId <= CReportScheme::ERHPriceBuy1)
        signedPrice(price.m_astBuyPrices[CReportScheme::ERHPriceBuy1 - iColumnId].m_fPrice, ESCLowest);
      else if (iColumnId >= CReportScheme::ERHVolSell5 && iColumnId <= CReportScheme::ERHVolSell1) {
        const float v = price.m_astSellPrices[CReportScheme::ERHVolSell1 - iColumnId].m_fVolume;
        item.strText = VolumeToString(v, 0, FALSE);
        SetValue(item, v);
        colour = ESCVolumn2;
      } else if (iColumnId >= CReportScheme::ERHVolBuy5 && iColumnId <= CReportScheme::ERHVolBuy1) {
        const float v = price.m_astBuyPrices[CReportScheme::ERHVolBuy1 - iColumnId].m_fVolume;
        item.strText = VolumeToString(v, 0, FALSE);
        SetValue(item, v);
        colour = ESCVolumn2;
      }
      break;
  }
  // A bare dash would be taken as the sign of a fall and not drawn; the leading blank takes the
  // sign's place and keeps the dash visible.
  if (item.strText == L"-") item.strText = L" -";
  if (colour >= 0 && context.pFace) item.crFgClr = context.pFace->GetFaceColor(colour);
  // A name held by a user group takes the group's colour.
  const CMerch* named = iColumnId == CReportScheme::ERHName ? pMerch
                        : iColumnId == CReportScheme::ERHTargetStockName ? context.pUnderlying
                                                                         : nullptr;
  // Must come after the face colour above, which it overrides. The first test needs no face,
  // because the group supplies the colour itself. For columns other than the two name columns the
  // pointer is null and neither branch applies.
  COLORREF groupColour = 0;
  if (named && CUserBlockManager::GetMerchBlockColor(named, groupColour))
    item.crFgClr = groupColour;
  else if (named == pMerch && context.pFace && CUserBlockManager::Instance() &&
           CUserBlockManager::Instance()->FindBlockOfMerch(named))
    item.crFgClr = context.pFace->GetFaceColor(ESCText);  // a group without a colour of its own
}

BOOL CompareReportCells(const T_CellValue& a, const T_CellValue& b, BOOL bAscending)
{
  // Numbers decide only when both cells have one. A single cell without a number sends the pair to
  // the text comparison, where "100" comes before "99".
  if (a.bValue && b.bValue) {
    if (a.fValue < b.fValue) return TRUE;
    if (a.fValue > b.fValue) return FALSE;
    // Equal cells answer bAscending, so with TRUE each of two equal cells is said to precede the
    // other. That is not the strict ordering std::sort demands.
    return bAscending;
  }
  // Code units of UTF-16: characters beyond the basic plane compare by their surrogates.
  const std::string ua = platform::WideToUtf16Le(a.strText.Str());
  const std::string ub = platform::WideToUtf16Le(b.strText.Str());
  // Each unit is two bytes, low byte first: 0x2D and 0x4E make 0x4E2D. Comparing raw bytes instead
  // would let the low byte decide first.
  for (size_t i = 0; i + 1 < ua.size() && i + 1 < ub.size(); i += 2) {
    const unsigned ca = (unsigned char)ua[i] | (unsigned char)ua[i + 1] << 8;
    const unsigned cb = (unsigned char)ub[i] | (unsigned char)ub[i + 1] << 8;
    if (ca != cb) return ca < cb ? TRUE : FALSE;
  }
  // One text is the beginning of the other here, and the shorter goes first: "12" before "123".
  if (ua.size() != ub.size()) return ua.size() < ub.size() ? TRUE : FALSE;
  return bAscending;
}
