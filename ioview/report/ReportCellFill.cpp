#include "ioview/report/ReportCellFill.h"

#include <ctime>

#include "features/userdata/MerchMarkManager.h"
#include "features/userdata/UserBlockManager.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "controls/FaceInterface.h"
#include "ioview/SysFace.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"

namespace {

// Everything one row's cells read.
struct T_Row
{
  const CMerch& merch;
  const CRealtimePrice& price;
  const CFinanceData& finance;
  bool hasFinance;
  int type;
  bool futures;
  // Previous settlement for report type 0, previous close for the others. 0 means not known, and
  // divisions by it have to be guarded.
  float ref;
  // Decimals of the merchandise's prices. Percent columns use their own fixed 2 instead.
  int d;
};

// Formats a price so that its first character tells how it stands against ref; CCellWriter::Sign
// reads the colour from that character.
CString Signed(float v, float ref, int d) { return FloatToSignedString(v, ref, d, FALSE, TRUE, FALSE, FALSE); }

// The first level of the order book wins. The separate single quote is used only when that level's
// price is 0, and the result is 0 when both are missing.
float BidPrice(const CRealtimePrice& p) { return p.m_astBuyPrices[0].m_fPrice != 0 ? p.m_astBuyPrices[0].m_fPrice : p.m_fBuyPrice; }
float AskPrice(const CRealtimePrice& p) { return p.m_astSellPrices[0].m_fPrice != 0 ? p.m_astSellPrices[0].m_fPrice : p.m_fSellPrice; }

// Bid and ask volumes of levels 1..5 summed as whole numbers, each partial sum cut toward zero.
float OrderRatio(const CRealtimePrice& p)
{
  // The cut after each level matters for fractional volumes: two levels of 1.6 give 1, then 2,
  // where cutting only the final sum would give 3.
  int bids = 0, asks = 0;
  for (int i = 0; i < 5; ++i) {
    bids = (int)((float)bids + p.m_astBuyPrices[i].m_fVolume);
    asks = (int)((float)asks + p.m_astSellPrices[i].m_fVolume);
  }
  // Runs from -100 (asks only) to 100 (bids only). Bids of 300 against asks of 100 give 200 * 100
  // / 400 = 50. An empty book gives 0 instead of a division by zero.
  return bids + asks != 0 ? (float)(bids - asks) * 100.0f / (float)(bids + asks) : 0.0f;
}

// Writes into a cell owned by the caller and keeps only references, so it must stay within the
// call that made it. Text and sort value are set separately: a column that never calls Value
// leaves the value fields as they were in the record it was given.
class CCellWriter
{
public:
  CCellWriter(const T_ReportFillContext& context, T_CellValue& cell) : m_context(context), m_cell(cell)
  {
    // Making a writer resets the alignment at once, so a column that wants another format has to
    // set it after the writer exists, as the name column does.
    m_cell.nFormat = kReportCellFormat;
  }
  void Plain(const CString& text, int key)
  {
    m_cell.strText = text;
    m_cell.bSign = FALSE;
    m_cell.nSignFlags = 7;
    SetColour(key);
  }
  // A sign cell drawn by its first character (flags: the signs kept visible).
  void Sign(const CString& text, UINT flags)
  {
    m_cell.strText = text;
    m_cell.bSign = TRUE;
    m_cell.nSignFlags = flags;
    // Empty text counts as a blank and keeps the neutral colour. A text starting with a digit does
    // the same, since only "+" and "-" select rise and fall.
    const wchar_t first = text.IsEmpty() ? L' ' : text[0];
    SetColour(first == L'+' ? ESCRise : first == L'-' ? ESCFall : ESCKeep);
  }
  // A sign cell drawn in the column's own colour, its sign hidden.
  void Fixed(const CString& text, int key)
  {
    // Sign has to run first: it picks a colour from the text's first character, which the
    // SetColour below then replaces with the column's own.
    Sign(text, 0);
    m_cell.bFixedClr = TRUE;
    SetColour(key);
  }
  void Value(float v)
  {
    m_cell.fValue = v;
    m_cell.bValue = TRUE;
  }
  // The side mark has its own text and colour fields, so setting it leaves the cell's main text
  // and colour alone.
  void SideMark(const CString& text, int key)
  {
    m_cell.strSideMark = text;
    m_cell.iSideClrKey = key;
    m_cell.crSideMark = key >= 0 && m_context.pFace ? m_context.pFace->GetFaceColor(key) : 0xFF000000;
  }

private:
  void SetColour(int key)
  {
    // The key is stored even when there is no face to resolve it. A negative key gets the same
    // fallback colour as a missing face.
    m_cell.iClrKey = key;
    m_cell.crFgClr = key >= 0 && m_context.pFace ? m_context.pFace->GetFaceColor(key) : 0xFF000000;
  }
  const T_ReportFillContext& m_context;
  T_CellValue& m_cell;
};

// Change (id 14) and change percent (id 15): from the latest price, else before the first deal of a mainland
// merchandise from the bid; " -" when neither can be told.
void FillChange(const T_Row& r, bool percent, CCellWriter& w)
{
  const float latest = r.price.m_fPriceNew;
  const float bid = r.price.m_astBuyPrices[0].m_fPrice;
  const int decimals = percent ? 2 : r.d;
  CString text = L" -";
  float x = 0;
  // Computes the figure from a base price. With a latest price of 10.50 and a reference of 10.00
  // the change is 0.50 and the percent 5.00. In percent mode an unknown reference returns early
  // and leaves " -" and 0 in place.
  auto from = [&](float base, bool extraPlus) {
    if (percent && r.ref == 0) return;
    x = percent ? (base - r.ref) / r.ref * 100.0f : base - r.ref;
    text = FloatToSignedString(x, 0, decimals, FALSE, FALSE, FALSE, FALSE);
    if (extraPlus && x > 0) text = L"+" + text;
  };
  // A deal takes precedence over the bid. The bid branch also insists on a known reference,
  // because the plain change would otherwise show the whole bid as a rise.
  if (latest != 0)
    from(latest, true);
  else if (bid != 0 && r.ref != 0 && IsMainlandExchangeMarket(r.merch.m_iMarketId))
    from(bid, false);
  w.Sign(text, 4);
  // The change sorts by the trade alone: before the first deal a row sorts at minus its reference, whatever
  // its bid shows.
  w.Value(percent ? x : latest - r.ref);
}

}  // namespace

bool IsMainlandExchangeMarket(int id) { return (id >= 0 && id <= 9) || (id >= 1000 && id <= 1008); }

bool IsFuturesLikeReportType(int t) { return t == 0 || t == 2 || t == 5 || t == 8 || t == 10 || t == 11; }

int GetReportTypeOfMerch(const CMerch* pMerch)
{
  // A merchandise without a market falls into type 4, which also brings the three-digit ask tail
  // for prices below 10.
  return pMerch && pMerch->m_pMarket ? pMerch->m_pMarket->m_iMarketKind : 4;
}

float GetReportReferencePrice(const CMerch* pMerch)
{
  if (!pMerch || !pMerch->m_pRealtimePrice) return 0;
  const CRealtimePrice& p = *pMerch->m_pRealtimePrice;
  return GetReportTypeOfMerch(pMerch) == 0 ? p.m_fPricePrevBalance : p.m_fPricePrevClose;
}

CString AskTail(const CString& at, int d, int type, float a)
{
  // Three digits are taken only for type 4 with a whole part below 10; 10.00 already falls back to
  // two.
  const int n = type == 4 && (int)a < 10 ? 3 : 2;
  const int k = at.Find(L'.');
  // Without a decimal point the tail is the last two digits, so "1234" gives "34".
  if (k < 0) return at.GetLength() <= 2 ? at : at.Right(2);
  // With fewer decimals than the tail wants, only the decimals are returned: "12.3" with one
  // decimal gives "3", never a digit from before the point.
  if (d < n) return at.Mid(k + 1, d);
  // Skips the point and the leading decimals. For "9.880" with three decimals and n = 3, k is 1
  // and start is 2, giving "880"; for "1.2345" with four decimals and n = 2, start is 4, giving
  // "45".
  const int start = k + 1 + d - n;
  return start >= 0 ? at.Mid(start, n) : at;
}

void FillLatestPriceSideMark(const CMerch* pMerch, const T_ReportFillContext& context, T_CellValue& cell)
{
  // When called after the latest-price cell is filled, this second writer sets only the format and
  // the side mark, so the price text and its sort value survive.
  CCellWriter w(context, cell);
  cell.nFormat = cell.nFormat ? cell.nFormat : kReportCellFormat;
  // Tested before the price, so the closing mark appears even for a merchandise that has no price
  // data.
  if (context.bTradeDayOver) {
    w.SideMark(L"S", ESCLatestPrice);
    return;
  }
  const CRealtimePrice* p = pMerch ? pMerch->m_pRealtimePrice.get() : nullptr;
  // Without a latest price or an earlier deal there is no direction to show. The mark is cleared
  // explicitly, so one left from an earlier update does not stay.
  if (!p || p->m_fPriceNew == 0 || p->m_afPreDone[1] == 0) {
    w.SideMark(L"", -1);
    return;
  }
  const float latest = p->m_fPriceNew, before = p->m_afPreDone[1], ref = GetReportReferencePrice(pMerch);
  // Colour and direction answer different questions and may disagree: with a reference of 10.00,
  // an earlier deal at 10.20 and a latest price of 10.10, the mark is "-1" in the rise colour.
  const int key = latest > ref ? ESCRise : latest < ref ? ESCFall : ESCKeep;
  w.SideMark(latest > before ? L"1" : latest < before ? L"-1" : L"", key);
}

void FillQuoteReportCell(CMerch* pMerch, int id, const T_ReportFillContext& context, T_CellValue& cell)
{
  if (!pMerch) return;
  static const CRealtimePrice kNoPrice;
  static const CFinanceData kNoFinance;
  const CRealtimePrice& price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : kNoPrice;
  const bool hasFinance = pMerch->m_pFinanceData != nullptr;
  const CFinanceData& finance = hasFinance ? *pMerch->m_pFinanceData : kNoFinance;
  const int type = GetReportTypeOfMerch(pMerch);
  const bool futures = IsFuturesLikeReportType(type);
  const T_Row r{*pMerch, price, finance, hasFinance, type, futures,
                type == 0 ? price.m_fPricePrevBalance : price.m_fPricePrevClose, pMerch->m_iSaveDec};
  // Unit switch handed to the volume formatters; off for the futures-like types, whose order-book
  // volumes are shown as whole numbers.
  const BOOL U = futures ? FALSE : TRUE;
  const float* fig = finance.m_afFigures;
  // The share-capital figures the quote panels show too, through their one reader.
  const T_ShareCapital capital = ReadShareCapital(hasFinance ? &finance : nullptr);
  const int d = r.d;
  const float ref = r.ref;
  CCellWriter w(context, cell);

  auto fixedPrice = [&](float v, int key) {
    w.Fixed(Signed(v, ref, d), key);
    w.Value(v);
  };
  auto signPrice = [&](float v) {
    w.Sign(Signed(v, ref, d), 0);
    w.Value(v);
  };
  // Volumes and amounts, shortened with their unit.
  auto volume = [&](float v, int key) {
    w.Plain(FloatToShortString(v, 0, TRUE, FALSE), key);
    w.Value(v);
  };
  // Other report types get a dash and no sort value.
  auto futuresOnly = [&](float v) {
    if (futures) {
      w.Plain(FloatToString(v, 0, FALSE, TRUE, FALSE), ESCVolumn2);
      w.Value(v);
    } else {
      w.Plain(L"-", ESCVolumn2);
    }
  };
  // Finance values in units of 10000.
  auto tenThousands = [&](float v) {
    w.Plain(FloatToString(v, 2, FALSE, TRUE, FALSE), ESCText);
    w.Value(v);
  };
  auto perShare = [&](float v) {
    w.Plain(FloatToString(v, 2, TRUE, TRUE, FALSE), ESCText);
    w.Value(v);
  };
  auto bookVolume = [&](float v) {
    w.Plain(FloatToString(v, 0, U, TRUE, FALSE), ESCVolumn2);
    w.Value(v);
  };
  const float holdChange = price.m_fHold - price.m_fHoldPrev;
  // Before the first deal the reference price stands in, so the market values of columns 88 and 89
  // do not drop to zero.
  const float shownPrice = price.m_fPriceNew != 0 ? price.m_fPriceNew : ref;

  switch (id) {
    case 0:
      w.Plain(CString::Formatted(L"%d", context.iRow), ESCText);
      w.Value((float)context.iRow);
      return;
    case 1: w.Plain(pMerch->m_StrCode, ESCProductCode); return;
    case 2: {
      // The flag is cleared first and set again only for a text mark; otherwise a cell whose mark
      // was removed or changed type would keep it.
      cell.nState &= ~kReportStateMarkText;
      if (context.pMark) {
        cell.mark = context.pMark->cellMark;
        if (context.pMark->iType == 0) {
          cell.nState |= kReportStateMarkText;
          // Must follow the copy of the whole mark above, which would overwrite the text.
          cell.mark.strText = context.pMark->StrTip;
          CString tip;
          tip.Format(GetLanguageText(L"IoViewReport_4756_0", L"%s(%s) CTRL+Q修改标记文字").GetString(),
                     pMerch->m_StrName.GetString(), pMerch->m_StrCode.GetString());
          cell.strTip = tip;
        }
      } else {
        cell.mark = T_CellMark();
      }
      w.Plain(L"  " + pMerch->m_StrName, ESCProductName);
      // A name held by a user group takes the group's colour.
      if (COLORREF groupColour = 0; CUserBlockManager::GetMerchBlockColor(pMerch, groupColour))
        cell.crFgClr = groupColour;
      cell.nFormat = kReportCellFormatLeft;  // names read from the left, the two blanks as the gap
      return;
    }
    case 3:
      w.Fixed(Signed(price.m_fPricePrevClose, price.m_fPricePrevClose, d), ESCYesterdayClose);
      w.Value(price.m_fPricePrevClose);
      return;
    case 4:
      if (futures) {
        const float ps = price.m_fPricePrevBalance;
        w.Sign(Signed(ps, ps, d), 0);
        w.Value(ps);
      } else {
        w.Sign(L"--", 0);  // drawn as one dash in the fall colour: no settlement outside the futures markets
      }
      return;
    case 5: fixedPrice(price.m_fPriceOpen, ESCStockOpening); return;
    case 6:
      fixedPrice(price.m_fPriceNew, ESCLatestPrice);
      FillLatestPriceSideMark(pMerch, context, cell);
      return;
    case 7: fixedPrice(price.m_fPriceAvg, ESCAveragePrice); return;
    case 8: fixedPrice(price.m_fPriceHigh, ESCHighest); return;
    case 9: fixedPrice(price.m_fPriceLow, ESCLowest); return;
    case 10:
      w.Plain(FloatToShortString(price.m_fVolumeCur, 0, U, FALSE), ESCSingleVolume);
      w.Value(price.m_fVolumeCur);
      return;
    case 11: volume(price.m_fVolumeTotal, ESCTotal); return;
    case 12: volume(price.m_fAmount, ESCBank); return;
    case 13: futuresOnly(price.m_fHold); return;
    case 14: FillChange(r, false, w); return;
    case 15: FillChange(r, true, w); return;
    case 16: {
      float a = 0;
      CString text = L" -";
      if (price.m_fPriceHigh != 0 && price.m_fPriceLow != 0 && ref != 0) {
        // The day's range as a percentage of the reference: a high of 10.50, a low of 9.80 and a
        // reference of 10.00 give 7.00.
        a = (price.m_fPriceHigh - price.m_fPriceLow) * 100.0f / ref;
        // The figure is compared with itself, so the range shows no rise or fall.
        text = FloatToSignedString(a, a, 2, FALSE, FALSE, FALSE, FALSE);
      }
      w.Sign(text, 4);
      w.Value(a);
      return;
    }
    case 17:
      // The volume ratio is measured against 1.0, not 0, so a ratio below 1 counts as a fall.
      w.Sign(FloatToSignedString(price.m_fVolumeRate, 1.0f, 2, U, TRUE, FALSE, FALSE), 0);
      w.Value(price.m_fVolumeRate);
      return;
    case 18:
      if (context.bStrength) {
        w.Plain(FloatToString(context.fStrength * 100.0f, 2, FALSE, FALSE, FALSE), ESCText);
        // The sort value stays a fraction while the text is a percentage: 0.0123 reads 1.23.
        w.Value(context.fStrength);
      } else {
        w.Plain(L" -", ESCText);
        w.Value(0);
      }
      return;
    case 24: {
      const float q = OrderRatio(price);
      w.Sign(FloatToSignedString(q, 0, 2, FALSE, TRUE, FALSE, FALSE), 0);
      w.Value(q);
      return;
    }
    case 25:
      w.Sign(FloatToSignedString(price.m_fSpeedRiseFall, 0, 2, TRUE, TRUE, FALSE, FALSE), 0);
      w.Value(price.m_fSpeedRiseFall);
      return;
    case 26:
      w.Plain(FloatToString(price.m_fChangeRate, 2, TRUE, TRUE, FALSE), ESCText);
      w.Value(price.m_fChangeRate);
      return;
    case 27: perShare(fig[EFFPriceEarnings]); return;
    case 28: signPrice(BidPrice(price)); return;
    case 29: signPrice(AskPrice(price)); return;
    case 30:
      w.Plain(FloatToString(price.m_astBuyPrices[0].m_fVolume, 0, U, TRUE, FALSE), ESCBuyVolume);
      w.Value(price.m_astBuyPrices[0].m_fVolume);
      return;
    case 31:
      w.Plain(FloatToString(price.m_astSellPrices[0].m_fVolume, 0, U, TRUE, FALSE), ESCSellVolume);
      w.Value(price.m_astSellPrices[0].m_fVolume);
      return;
    case 32: futuresOnly(holdChange); return;
    case 33: w.Plain(MarketMinuteText(price.m_TimeCurrent.m_Time), ESCTime); return;
    case 34:
    case 124: {
      float b = BidPrice(price), a = AskPrice(price);
      // Type 3 may carry no quotes at all; the latest price then stands in for both sides.
      if (b == 0 && a == 0 && type == 3) b = a = price.m_fPriceNew;
      CString bt = FloatToString(b, d, FALSE, TRUE, FALSE);
      CString tail = AskTail(FloatToString(a, d, FALSE, TRUE, FALSE), d, type, a);
      if (b == 0) bt = L"-";
      if (a == 0) tail = L"-";
      // The sign compares the bid with the reference and is put in front by hand. A bid of 9.87,
      // an ask of 9.88 and a reference of 9.80 give "+9.87 / 88". A bid equal to the reference
      // gets no sign, and a missing bid counts as a fall.
      const wchar_t* sign = b > ref ? L"+" : (b == ref && b != 0) ? L"" : L"-";
      w.Sign(CString::Formatted(L"%s%s / %s", sign, bt.GetString(), tail.GetString()), 0);
      return;
    }
    case 35:
      w.Sign(CString::Formatted(L"%s / %s",
                                FloatToShortString(price.m_astBuyPrices[0].m_fVolume, 0, TRUE, FALSE).GetString(),
                                FloatToShortString(price.m_astSellPrices[0].m_fVolume, 0, TRUE, FALSE).GetString()),
             0);
      return;
    case 36: volume(context.fPrevDayVolume, ESCTotal); return;
    case 37:
    case 38:
    case 39:
    case 40:
    case 41: fixedPrice(price.m_afPreDone[id - 37], ESCLatestPrice); return;
    // Columns 66 and 67 split the day's volume by the change in hold: a volume of 1000 with hold
    // up 200 gives 600 and 400. The two always add up to the volume and differ by the hold change;
    // 68 and 69 do the same for the latest deal.
    case 66: futuresOnly((holdChange + price.m_fVolumeTotal) / 2); return;
    case 67: futuresOnly((price.m_fVolumeTotal - holdChange) / 2); return;
    case 68: futuresOnly((price.m_fVolumeCur + price.m_fHoldCur) / 2); return;
    case 69: futuresOnly((price.m_fVolumeCur - price.m_fHoldCur) / 2); return;
    case 70: futuresOnly(price.m_fHoldCur); return;
    case 71: volume(price.m_fBuyVolumn, ESCInsideVolume); return;
    case 72: volume(price.m_fSellVolumn, ESCOutsieVolume); return;
    case 74:
    case 75: w.Plain(L"", ESCKeep); return;
    case 76:
      w.Sign(FloatToSignedString(price.m_fCapitalFlow, 0, 2, TRUE, TRUE, FALSE, FALSE), 4);
      w.Value(price.m_fCapitalFlow);
      return;
    case 77: tenThousands(capital.m_fTotalShares / 10000.0f); return;
    case 78: {
      const float v = capital.m_fCircShares;
      w.Plain(FloatToShortString(v, 2, FALSE, FALSE), ESCText);
      w.Value(v);
      return;
    }
    case 79: tenThousands(fig[EFFAllAsset] / 10000.0f); return;
    case 80: tenThousands(fig[EFFFlowDebt] / 10000.0f); return;
    case 81: perShare(fig[EFFPerFund]); return;
    case 82: tenThousands(fig[EFFBusinessProfit] / 10000.0f); return;
    case 83: perShare(fig[EFFPerNoDistribute]); return;
    case 84: perShare(capital.m_fEarningsPerShare); return;
    case 85: perShare(capital.m_fNetAssetsPerShare); return;
    case 86:
      w.Plain(FloatToString(fig[EFFChPerPureAsset], 2, FALSE, FALSE, FALSE), ESCText);
      w.Value(fig[EFFChPerPureAsset]);
      return;
    case 87:
      w.Plain(FloatToString(fig[EFFDorRightRate], 2, FALSE, TRUE, FALSE), ESCText);
      w.Value(fig[EFFDorRightRate]);
      return;
    case 88: tenThousands(capital.m_fCircShares * shownPrice / 10000.0f); return;
    case 89: tenThousands(capital.m_fTotalShares * shownPrice / 10000.0f); return;
    case 90: {
      // With no volume on the divisor side the ratio is shown and sorted as 0.
      const float v = price.m_fSellVolumn != 0 ? price.m_fBuyVolumn / price.m_fSellVolumn : 0.0f;
      w.Plain(FloatToString(v, 2, U, TRUE, FALSE), ESCText);
      w.Value(v);
      return;
    }
    case 118: {
      const float x = fig[EFFConversionRatio];
      if (hasFinance && x != 0) {
        w.Plain(CString::Formatted(L"1 / %.2f", (double)x), ESCText);
        // Sorts by the reciprocal the text shows, so a ratio of 25 reads "1 / 25.00" and sorts as
        // 0.04, below a ratio of 10 at 0.1.
        w.Value(1.0f / x);
      } else {
        w.Plain(L"-", ESCText);
        w.Value(0);
      }
      return;
    }
    case 119:
      w.Plain(price.m_fGrossOI != 0 ? FloatToShortString(price.m_fGrossOI, 0, TRUE, FALSE) : CString(L" -"), ESCText);
      w.Value(price.m_fGrossOI);
      return;
    case 122: {
      float t = 0;
      CString text = L" -";
      // The code delivered with the price takes precedence; the merchandise's own code is used
      // only when that is empty.
      const CString code = price.m_StrCode.IsEmpty() ? pMerch->m_StrCode : price.m_StrCode;
      const CMerch* other = context.pRelated;
      // The difference to the related merchandise is taken only for this one code and only when
      // both have a latest price. Equal prices give 0 and therefore show " -" like missing ones.
      if (code.CompareNoCase(L"HSIC0") == 0 && other && other->m_pRealtimePrice && price.m_fPriceNew != 0 &&
          other->m_pRealtimePrice->m_fPriceNew != 0)
        t = price.m_fPriceNew - other->m_pRealtimePrice->m_fPriceNew;
      if (t != 0) {
        text = FloatToSignedString(t, 0, d, FALSE, TRUE, FALSE, TRUE);
        if (t > 0) text = L"+" + text;
      }
      w.Sign(text, 4);
      w.Value(t);
      return;
    }
    case 123: return;
    default: break;
  }
  // Within each block of five the ids run from the fifth level to the first: 91 reads index 4 and
  // 95 reads index 0. The bid blocks from 101 and 106 count the same way.
  if (id >= 91 && id <= 95) return signPrice(price.m_astSellPrices[95 - id].m_fPrice);
  if (id >= 96 && id <= 100) return bookVolume(price.m_astSellPrices[100 - id].m_fVolume);
  if (id >= 101 && id <= 105) return signPrice(price.m_astBuyPrices[105 - id].m_fPrice);
  if (id >= 106 && id <= 110) return bookVolume(price.m_astBuyPrices[110 - id].m_fVolume);
  // Every column without a value of its own.
  w.Sign(FloatToSignedString(0, 0, 1, FALSE, TRUE, FALSE, FALSE), 0);
}

namespace {
// Not owned: whoever installs a source must keep it alive until another one, or null, replaces it.
// Null until the first SetReportMarkSource call.
IReportMarkSource* g_pMarkSource = nullptr;
}

class CMarkStoreReportSource : public IReportMarkSource
{
public:
  bool GetMark(CMerch* pMerch, T_ReportNameMark& mark) override
  {
    // Looked up on each call, so this source may be installed before the store exists; until then
    // it reports no mark. On failure the caller's mark is left untouched.
    CMerchMarkManager* store = CMerchMarkManager::Instance();
    T_MarkData data;
    if (!store || !store->GetMark(pMerch, data)) return false;
    mark.iType = data.m_iMarkType;
    mark.StrTip = data.m_StrTip;
    // Resets the cell mark so that colours left from an earlier merchandise do not carry over when
    // the caller reuses the record.
    mark.cellMark = T_CellMark();
    return true;
  }
};

void SetReportMarkSource(IReportMarkSource* pSource) { g_pMarkSource = pSource; }

IReportMarkSource* GetMarkStoreReportSource()
{
  // Built on the first call and kept until the program ends, so the returned pointer can be
  // installed without anyone having to free it.
  static CMarkStoreReportSource source;
  return &source;
}
IReportMarkSource* GetReportMarkSource() { return g_pMarkSource; }
