/*
 * Turns a merchandise's prices, ticks and broker queue entries into the text and tick indexes that
 * quote pages show, and sends the requests that fetch such data. The functions keep no state
 * between calls: the merchandise, the view data and the server time come in as arguments. Missing
 * data mostly ends in a blank, a dash, a zero or an empty list, so a caller can draw the result
 * without testing first. The tick functions return positions in the merchandise's own tick array,
 * which hold only while that array is unchanged.
 */
#include "ioview/quote/QuotePageShared.h"

#include <algorithm>
#include <cmath>

#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/RealtimeLevel2.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"

namespace quotepage {

// Texts of up to 19 characters are taken whole; from 20 on the first part is 19 long.
int FreeTextFirstPart(const CString& StrText)
{
  const int length = StrText.GetLength();
  return length < 20 ? length : 19;
}

bool IsPrevBalanceMarketKind(int iMarketKind)
{
  switch (iMarketKind) {
    case 0: case 2: case 5: case 8: case 10: case 11: return true;
    default: return false;
  }
}

// A zero result, passed on as the reference, makes ChangeText return a dash and ChangePercentText
// an empty string.
float ReferencePrice(CMerch* pMerch, const CRealtimePrice& Price)
{
  return IsPrevBalanceMarketKind(CIoViewBase::GetMerchKind(pMerch)) ? Price.m_fPricePrevBalance
                                                                    : Price.m_fPricePrevClose;
}

// Pads with two blanks per missing digit plus one: count 42 at width 3 gets three blanks. A count
// wider than iWidth is not cut, it just gets no blanks.
CString FormatOrderCount(int iCount, int iWidth)
{
  if (iCount < 0) iCount = 0;
  // The same rule with no digits at all: 2 * 3 + 1 = 7 blanks at width 3, and 5 at width 2.
  if (iCount == 0) return CString(L' ', iWidth >= 3 ? 7 : 5);
  const CString digits = CString::Formatted(L"%d", iCount);
  const int blanks = 2 * (iWidth - digits.GetLength()) + 1;
  return CString(L' ', blanks > 0 ? blanks : 0) + digits;
}

// The single blank for unlisted types, 5 among them, is what TradeKindText tests for, so change
// both together.
CString GetTradeTypeMark(int iTradeType)
{
  switch (iTradeType) {
    case 1: return L"X";
    case 2: return L"D";
    case 3: return L"*";
    case 4: return L"M";
    case 6: return L"Y";
    case 7: return L"P";
    case 8: return L"U";
    default: return L" ";
  }
}

CString ChangeText(float fLatest, float fReference, int iDecimals)
{
  if (fLatest == 0 || fReference == 0) return L"-";
  return FloatToSignedString(fLatest - fReference, 0, iDecimals, FALSE, TRUE, FALSE, FALSE);
}

CString ChangePercentText(float fLatest, float fReference, int iDecimals)
{
  // Also keeps the division below from running with a zero reference.
  if (fReference == 0 || fLatest == 0) return CString();
  return FloatToSignedString((fLatest - fReference) * 100.0f / fReference, 0, iDecimals, FALSE, TRUE, TRUE, FALSE);
}

void SpreadSteps(CViewData* pViewData, CMerch* pMerch, const CRealtimePrice& Price, float& fBuy, float& fSell)
{
  // Cleared first, so the early return leaves zeros, which SpreadText shows as a dash.
  fBuy = fSell = 0;
  if (!pViewData || !pMerch) return;
  const CSpreadTables& tables = pViewData->GetSpreadTables();
  fBuy = tables.GetSpreadStep(pMerch->m_iMarketId, pMerch->GetSpreadTableCode(), Price.GetBuyPrice1(), 1);
  fSell = tables.GetSpreadStep(pMerch->m_iMarketId, pMerch->GetSpreadTableCode(), Price.GetSellPrice1(), 0);
}

CString SpreadText(CViewData* pViewData, CMerch* pMerch, const CRealtimePrice& Price)
{
  float buy = 0, sell = 0;
  SpreadSteps(pViewData, pMerch, Price, buy, sell);
  // Written as negated tests so that a NaN step also ends in the dash.
  if (!(buy > 0) || !(sell > 0)) return L"-";
  return CString::Formatted(L"%g/%g", (double)buy, (double)sell);
}

namespace {

// The tick array of a merchandise and the day of the month of its market's recent trading day; false when one of
// them is missing.
bool TradeDayOfTicks(CMerch* pMerch, CGmtTime tServer, bool bDayOfClose, const CTickArray*& pTicks,
                     int& iDay)
{
  if (!pMerch || !pMerch->m_pTimeSales || !pMerch->m_pMarket) return false;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradeDay(tServer, day)) return false;
  // Points into the merchandise without copying, so the result must not outlive its time sales.
  pTicks = &pMerch->m_pTimeSales->m_aTicks;
  iDay = (bDayOfClose ? day.m_TimeClose : day.m_TimeInit).m_Time.GetDay();
  return pTicks->GetSize() > 0;
}

}  // namespace

// Walks back from the newest tick while the day matches and returns the indexes oldest first. With
// 50 ticks and iMax 10 it gives 40 to 49, or 45 to 49 if tick 44 belongs to another day.
std::vector<int> LatestTicksOfDay(CMerch* pMerch, CGmtTime tServer, int iMax, bool bDayOfClose, bool bTestFirst)
{
  std::vector<int> shown;
  const CTickArray* ticks = nullptr;
  int day = 0;
  if (iMax <= 0 || !TradeDayOfTicks(pMerch, tServer, bDayOfClose, ticks, day)) return shown;
  const int n = (int)ticks->GetSize();
  const int lowest = std::max(0, n - iMax);
  int i = n - 1;
  for (;;) {
    // Without bTestFirst, index 0 is accepted whatever its day.
    if (i == 0 && !bTestFirst) break;
    if ((*ticks)[i].m_TimeCurrent.m_Time.GetDay() != day) {
      // Steps back onto the last matching tick. If the newest tick already fails, i becomes n and
      // the list stays empty.
      ++i;
      break;
    }
    if (i == lowest) break;
    --i;
  }
  for (int k = i; k < n && k < i + iMax; ++k) shown.push_back(k);
  return shown;
}

// Unlike LatestTicksOfDay, this skips newer ticks of other days and tests the day only to find the
// last index; the ticks before it are taken untested.
std::vector<int> LatestTicksFromDay(CMerch* pMerch, CGmtTime tServer, int iMax)
{
  std::vector<int> shown;
  const CTickArray* ticks = nullptr;
  int day = 0;
  if (iMax <= 0 || !TradeDayOfTicks(pMerch, tServer, false, ticks, day)) return shown;
  int last = (int)ticks->GetSize() - 1;
  while (last >= 0 && (*ticks)[last].m_TimeCurrent.m_Time.GetDay() != day) --last;
  // With last at 30 and iMax 10 this gives 21 to 30. When no day matched, last is -1 and the loop
  // does not run.
  for (int k = std::max(0, last - iMax + 1); k <= last; ++k) shown.push_back(k);
  return shown;
}

// "00700" becomes "700", and a code made only of zeros becomes empty.
CString CodeWithoutLeadingZeros(const CString& StrCode)
{
  int i = 0;
  while (i < StrCode.GetLength() && StrCode[i] == L'0') ++i;
  return StrCode.Mid(i);
}

// Returns true for a broker and false for a level marker, which reads like "-1s" on the buy side
// or "+1s" on the sell side and has no tip.
bool BrokerQueueTexts(CViewData* pViewData, const T_BrokerNode& Node, bool bBuySide, bool bShowNumbers, CString& StrText,
                      CString& StrTip)
{
  StrTip.Empty();
  if (Node.IsLevelMarker()) {
    StrText = CString::Formatted(L"%s%01ds", bBuySide ? L"-" : L"+", Node.m_iValue);
    return false;
  }
  const CString number = CString::Formatted(L"%04d", Node.m_iValue);
  CString name;
  T_BrokerInfo broker;
  // Without a record the name stays empty, and the number, padded as in "0088", is still found in
  // either the text or the tip.
  if (pViewData && pViewData->GetBrokerRecord(Node.m_iValue, broker)) name = CUtilTool::GetBrokerName(broker);
  StrText = bShowNumbers ? number : name;
  StrTip = bShowNumbers ? name : number;
  return true;
}

// Sends five requests, or ten when bFull is set. Each is a local object handed over by reference,
// so the callback must not keep its address after this function returns.
void SendQuotePageRequests(CMerch* pMerch, CGmtTime tServer, bool bFull,
                           const std::function<void(CMmiCommBase&)>& send)
{
  if (!pMerch) return;
  // Sends at once, so a request's other fields have to be filled in before this is called.
  auto keyed = [&](auto& req) {
    req.m_iMarketId = pMerch->m_iMarketId;
    req.m_StrCode = pMerch->m_StrCode;
    send(req);
  };
  CMmiReqRealtimePrice price;
  keyed(price);
  CMmiReqMerchTimeSales trades;
  trades.m_eReqType = ERTCountBefore;
  trades.m_TimeStart = tServer;
  trades.m_iCount = 10;
  keyed(trades);
  // Goes out by market alone, without a code, and so bypasses keyed; the broker request below does
  // the same.
  CMmiReqSpreatTable spread;
  spread.m_iMarketId = pMerch->m_iMarketId;
  send(spread);
  if (bFull) {
    CMmiReqRealtimeLevel2 level2;
    keyed(level2);
  }
  CMmiReqPublicFile file;
  file.m_eFileType = EPFTFinance;
  file.m_uiCrc32 = 0;
  keyed(file);
  if (bFull) {
    CMmiReqLinkMerch link;
    keyed(link);
    CMmiReqOddLot oddLot;
    keyed(oddLot);
    CMmiReqFreeText freeText;
    keyed(freeText);
    CMmiReqMerchSummary summary;
    keyed(summary);
  }
  CMmiReqBroker broker;
  broker.m_iBreedId = pMerch->m_pMarket && pMerch->m_pMarket->m_pBreed ? pMerch->m_pMarket->m_pBreed->m_iBreedId : 0;
  broker.m_iMarketId = pMerch->m_iMarketId;
  broker.m_uiReserved = 0;
  send(broker);
}

}  // namespace quotepage

// The mark of the flag wins over the trade kind: flag 1 with kind 1 gives "X", while flag 5 with
// kind 1 has no mark and gives "B".
CString TradeKindText(const CTick* pTick)
{
  if (!pTick) return CString();
  const CString mark = quotepage::GetTradeTypeMark(pTick->m_iFlag);
  if (mark != L" ") return mark;
  switch (pTick->m_iTradeKind) {
    case 1: return L"B";
    case 2: return L"A";
    default: return L" ";
  }
}
