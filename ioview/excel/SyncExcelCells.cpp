/*
 * Computes the text and colour of one worksheet cell from a row's snapshot and a column id.
 * MakeSyncExcelCellText works in two stages: a switch formats the value and sets flags in a
 * T_SyncCellWork, then a common ending turns those flags and the text's leading sign into the
 * final colour and removes signs that served the colour alone. It keeps no state between calls, so
 * the caller must put whatever a column needs into the row first.
 */
#include "ioview/excel/SyncExcelCells.h"

#include <cstdint>

#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "model/Merch.h"
#include "platform/core/Time.h"

namespace {

CString SyncSigned(float value, float reference, int decimals)
{
  return FloatToSignedString(value, reference, decimals, FALSE, TRUE, FALSE, FALSE);
}
CString SyncPlain(float value, int decimals) { return FloatToString(value, decimals, FALSE, TRUE, FALSE); }
CString SyncShort(float value, int decimals) { return FloatToShortString(value, decimals, FALSE, FALSE); }

// Scratch state between the two stages. strip asks for leading blanks and signs to be removed,
// volumeColor replaces the default colour, and signal bypasses the sign rules altogether.
struct T_SyncCellWork
{
  CString text;
  bool colored = false;
  bool strip = false;
  bool volumeColor = false;
  bool signal = false;
  COLORREF signalColor = 0;
};

// Accepts signals 0 to 3 and leaves the cell empty for others or when no index data came. COLORREF
// holds blue, green, red from high to low byte, so signal 2 is a yellow circle and signal 3 a blue
// square.
void SyncSignalCell(T_SyncCellWork& cell, bool has, int signal)
{
  static const wchar_t* const texts[] = {L"▲", L"▲", L"●", L"■"};
  static const COLORREF colours[] = {0x0000FA, 0x00FF00, 0x00FFFF, 0xFF0000};
  if (!has || signal < 0 || signal > 3) return;
  cell.text = texts[signal];
  cell.signal = true;
  cell.signalColor = colours[signal];
}

}  // namespace

// Decides whether the holding and previous balance columns show a number or "-".
bool IsSyncFuturesKind(int iMerchKind)
{
  switch (iMerchKind) {
    case 0:
    case 2:
    case 5:
    case 8:
    case 10:
    case 11: return true;
    default: return false;
  }
}

T_SyncCellText MakeSyncExcelCellText(const T_SyncRowInput& row, int iColumnId)
{
  const CRealtimePrice& p = row.m_Price;
  const CMerch* merch = row.m_pMerch;
  const int dec = merch ? merch->m_iSaveDec : 0;
  // Kind 0 alone is measured against the previous balance. The other kinds of IsSyncFuturesKind
  // use the previous close here, although their balance column is filled.
  const float refer = row.m_iMerchKind == 0 ? p.m_fPricePrevBalance : p.m_fPricePrevClose;
  const bool futures = IsSyncFuturesKind(row.m_iMerchKind);
  const float* fin = row.m_afFinance;

  T_SyncCellWork c;
  auto priceCell = [&](float value) {
    c.text = SyncSigned(value, refer, dec);
    c.colored = c.strip = true;
  };
  auto volumeCell = [&](const CString& text) {
    c.text = text;
    c.colored = c.volumeColor = true;
  };

  switch (iColumnId) {
    case 0: c.text.Format(L"%d", row.m_iIndexInBlock + 1); break;
    case 1: c.text = merch ? merch->m_StrCode : CString(); break;
    case 2: c.text = merch ? CUtilTool::GetMerchName(merch, 0) : CString(); break;
    case 3:
      c.text = SyncSigned(p.m_fPricePrevClose, p.m_fPricePrevClose, dec);
      c.colored = c.strip = true;
      break;
    case 4: c.text = futures ? SyncSigned(p.m_fPricePrevBalance, p.m_fPricePrevBalance, dec) : CString(L"-"); break;
    case 5: priceCell(p.m_fPriceOpen); break;
    case 6: priceCell(p.m_fPriceNew); break;
    case 7: priceCell(p.m_fPriceAvg); break;
    case 8: priceCell(p.m_fPriceHigh); break;
    case 9: priceCell(p.m_fPriceLow); break;
    case 10: volumeCell(SyncShort(p.m_fVolumeCur, 0)); break;
    case 11: volumeCell(FloatToShortString(p.m_fVolumeTotal, 0, TRUE, FALSE)); break;
    case 12: volumeCell(SyncShort(p.m_fAmount, 0)); break;
    case 13:
      if (futures) volumeCell(SyncPlain(p.m_fHold, 0));
      else c.text = L"-";
      break;
    case 14:
      c.text = SyncSigned(p.m_fPriceNew - refer, 0.0f, dec);
      c.colored = true;
      break;
    case 15:
      // Either value at zero would give a meaningless ratio or a division by zero, so the cell
      // stays empty. A price of 10.5 against 10 gives 5 percent.
      if (p.m_fPriceNew != 0.0f && refer != 0.0f) {
        c.text = SyncSigned((p.m_fPriceNew - refer) / refer * 100.0f, 0.0f, 2);
        c.colored = true;
      }
      break;
    case 16:
      if (p.m_fPriceHigh != 0.0f && p.m_fPriceLow != 0.0f && refer != 0.0f) {
        const float v = (p.m_fPriceHigh - p.m_fPriceLow) * 100.0f / refer;
        c.text = SyncSigned(v, v, 2);
        c.colored = c.strip = true;
      }
      break;
    case 17: c.text = SyncSigned(p.m_fVolumeRate, 1.0f, 2); break;
    case 18:
      if (row.m_bHasStrength) c.text = FloatToString(row.m_fStrength * 100.0f, 2, FALSE, FALSE, FALSE);
      break;
    case 24: {
      // Each partial sum is kept whole, as the order book's volumes are counted.
      float bid = 0.0f, ask = 0.0f;
      for (int i = 0; i < 5; i++) {
        bid = (float)(int64_t)(bid + p.m_astBuyPrices[i].m_fVolume);
        ask = (float)(int64_t)(ask + p.m_astSellPrices[i].m_fVolume);
      }
      // With 300 bid and 100 ask this is 200 * 100 / 400 = 50. An empty book gives 0 instead of
      // dividing by zero.
      const float ratio = bid + ask != 0.0f ? (bid - ask) * 100.0f / (bid + ask) : 0.0f;
      c.text = SyncSigned(ratio, 0.0f, 2);
      c.colored = true;
      break;
    }
    case 25: c.text = SyncSigned(p.m_fSpeedRiseFall, 0.0f, 2); break;
    case 26: c.text = SyncPlain(p.m_fChangeRate, 2); break;
    case 27: c.text = SyncPlain(p.m_fMarketWinRate, 2); break;
    case 28: priceCell(p.GetBuyPrice1()); break;
    case 29: priceCell(p.GetSellPrice1()); break;
    case 30: c.text = SyncShort(p.m_astBuyPrices[0].m_fVolume, 0); break;
    case 31: c.text = SyncShort(p.m_astSellPrices[0].m_fVolume, 0); break;
    case 32:
      if (futures) volumeCell(SyncPlain(p.m_fHold - p.m_fHoldPrev, 0));
      else c.text = L"-";
      break;
    case 33: {
      // The stamp is on the market's clock already.
      const CGmtTime local = p.m_TimeCurrent.m_Time;
      c.text.Format(L"%02d:%02d:%02d", local.GetHour(), local.GetMinute(), local.GetSecond());
      break;
    }
    // Splits the volume by the change in holding: a volume of 100 with holding up by 20 gives (100
    // + 20) / 2 = 60 here and (100 - 20) / 2 = 40 in the next column. Ids 68 and 69 do the same
    // for the current volume.
    case 66: c.text = futures ? SyncPlain((p.m_fVolumeTotal + p.m_fHold - p.m_fHoldPrev) / 2.0f, 0) : CString(L"-"); break;
    case 67: c.text = futures ? SyncPlain((p.m_fVolumeTotal - (p.m_fHold - p.m_fHoldPrev)) / 2.0f, 0) : CString(L"-"); break;
    case 68: c.text = futures ? SyncPlain((p.m_fVolumeCur + p.m_fHoldCur) / 2.0f, 0) : CString(L"-"); break;
    case 69: c.text = futures ? SyncPlain((p.m_fVolumeCur - p.m_fHoldCur) / 2.0f, 0) : CString(L"-"); break;
    case 70: c.text = futures ? SyncPlain(p.m_fHoldCur, 0) : CString(L"-"); break;
    case 71: c.text = SyncShort(p.m_fBuyVolumn, 0); break;
    case 72: c.text = SyncShort(p.m_fSellVolumn, 0); break;
    case 74: SyncSignalCell(c, row.m_bHasIndex, row.m_iShortSignal); break;
    case 75: SyncSignalCell(c, row.m_bHasIndex, row.m_iMidSignal); break;
    case 76:
      c.text = SyncSigned(p.m_fCapitalFlow, 0.0f, 2);
      c.colored = true;
      break;
    case 77: c.text = SyncPlain(fin[0] / 10000.0f, 2); break;
    case 78: c.text = SyncShort(fin[1] / 10000.0f, 2); break;
    case 79: c.text = SyncPlain(fin[2] / 10000.0f, 2); break;
    case 80: c.text = SyncPlain(fin[3] / 10000.0f, 2); break;
    case 81: c.text = SyncPlain(fin[4], 2); break;
    case 82: c.text = SyncPlain(fin[5] / 10000.0f, 2); break;
    case 83: c.text = SyncPlain(fin[6], 2); break;
    case 84:
      c.text = SyncPlain(fin[7], 2);
      // Appends a parenthesised Chinese numeral: U+3220 is the one for 1, so state 0 shows 1 and
      // state 3 shows 4. Other states add nothing.
      if (p.m_iStateCode >= 0 && p.m_iStateCode <= 3) c.text += (wchar_t)(0x3220 + p.m_iStateCode);
      break;
    case 85: c.text = SyncPlain(fin[8], 2); break;
    case 86: c.text = FloatToString(fin[9], 2, FALSE, FALSE, FALSE); break;
    case 87: c.text = SyncPlain(fin[10], 2); break;
    case 88: c.text = SyncPlain(fin[1] * p.m_fPriceNew / 10000.0f, 2); break;
    case 89: c.text = SyncPlain(fin[0] * p.m_fPriceNew / 10000.0f, 2); break;
    case 90: c.text = SyncPlain(p.m_fSellVolumn != 0.0f ? p.m_fBuyVolumn / p.m_fSellVolumn : 0.0f, 2); break;
    default:
      // In each group of five the ids run against the array: 91 reads sell level index 4 and 95
      // reads index 0. An id outside the groups and the cases above ends as a formatted zero.
      if (iColumnId >= 91 && iColumnId <= 95) priceCell(p.m_astSellPrices[95 - iColumnId].m_fPrice);
      else if (iColumnId >= 96 && iColumnId <= 100) volumeCell(SyncPlain(p.m_astSellPrices[100 - iColumnId].m_fVolume, 0));
      else if (iColumnId >= 101 && iColumnId <= 105) priceCell(p.m_astBuyPrices[105 - iColumnId].m_fPrice);
      else if (iColumnId >= 106 && iColumnId <= 110) volumeCell(SyncPlain(p.m_astBuyPrices[110 - iColumnId].m_fVolume, 0));
      else c.text = SyncSigned(0.0f, 0.0f, 1);
      break;
  }

  T_SyncCellText out;
  out.m_StrText = c.text;
  // Returns early so that the signal's own colour is not replaced by the sign rules.
  if (c.signal) {
    out.m_bColor = true;
    out.m_clr = c.signalColor;
    return out;
  }
  out.m_bColor = c.colored;
  out.m_clr = c.volumeColor ? KSyncVolumeColor : 0;
  // A text of one character, such as "-" or "5", keeps the colour set above and is not stripped,
  // so a lone "-" cannot become empty.
  if (c.text.GetLength() > 1) {
    if (c.colored) {
      // The sign picks the colour. A plus is then dropped, while a minus goes only where strip was
      // set: a price cell loses it, but a change of "-0.50" or a falling holding keeps it as part
      // of the value.
      if (c.text[0] == L'+') {
        out.m_clr = KSyncRiseColor;
        c.strip = true;
      } else if (c.text[0] == L'-') {
        out.m_clr = KSyncFallColor;
      } else {
        // Without a leading blank or sign there is nothing to strip. Volume cells keep their own
        // colour here; the other coloured cells count as flat.
        if (c.text[0] != L' ') c.strip = false;
        if (!c.volumeColor) out.m_clr = KSyncFlatColor;
      }
    }
    if (c.strip) {
      int n = 0;
      while (n < c.text.GetLength() && (c.text[n] == L' ' || c.text[n] == L'+' || c.text[n] == L'-')) n++;
      out.m_StrText = c.text.Mid(n);
    }
  }
  return out;
}
