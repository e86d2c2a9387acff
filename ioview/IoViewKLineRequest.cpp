// What the K-line view asks of the hub: the K-lines of every record sized by the shown bar count (counted back from
// the oldest bar held, so zooming out pages history backwards), the real-time price, the finance and ex-rights
// files and the information mines; the period cycle of F8 and the continuous-contract switch; and the comparison
// of a held and a fresh bar array that decides between an incremental and a full rebuild.

#include <algorithm>

#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiNews.h"

namespace {

// Floor for one request, also multiplied by the period's multiple to give the least history a
// record should hold.
constexpr int KKLineMinRequest = 300;
constexpr int KKLineMaxRequest = 10000;
// In seconds, the same unit as the server time it is added to.
constexpr int64_t KMineInterval = 5 * 60;

// Both ranges must lie inside their arrays, as nothing is checked here. A count of zero or less
// compares nothing and gives true.
bool SameBars(const CArray<CKLine>& a, int iFromA, const CArray<CKLine>& b, int iFromB, int iCount)
{
  for (int i = 0; i < iCount; i++)
    if (!a[iFromA + i].IsEqual(b[iFromB + i])) return false;
  return true;
}

}  // namespace

bool CIoViewKLine::IsFuturesReportType(int iReportType)
{
  switch (iReportType) {
    case 0: case 2: case 5: case 8: case 10: case 11: return true;
    default: return false;
  }
}

// A record without a market counts as not futures-like, so it does get the finance, mine and
// ex-rights requests. The trend signals use the same test to decide whether short positions are
// allowed.
bool CIoViewKLine::IsFuturesLike(const CMerch* pMerch)
{
  return pMerch && pMerch->m_pMarket && IsFuturesReportType(pMerch->m_pMarket->m_iMarketKind);
}

// Works in native bars, of which iMultiple make one shown bar. With a multiple of 5, 200 nodes,
// 1200 bars held and 240 shown, wanted is max(1500, 1000) = 1500 and 300 are missing; that is
// under 2 * 200 * 5, so it doubles to 600, counted back from the oldest held bar.
T_KLineRequestPlan CIoViewKLine::PlanKLineRequest(int iInterval, int iUserMinutes, int iUserDays, int iNodeNumber,
                                                  int iNativeHeld, int iShownNodes, bool bForce)
{
  T_KLineRequestPlan plan;
  if (!GetTimeIntervalInfo(iUserMinutes, iUserDays, iInterval, plan.iBuiltFrom, plan.eBase, plan.iMultiple))
    return plan;
  plan.bMapped = true;
  const int M = plan.iMultiple;
  const int wanted = std::max(KKLineMinRequest * M, iNodeNumber * M);
  int missing = wanted - iNativeHeld;
  // A forced request asks for the whole wanted count whatever is held, and skips both the wait and
  // the doubling below.
  if (bForce) {
    missing = wanted;
    plan.bRequest = true;
  } else if (missing > 0) {
    // A record that holds fewer bars than it shows has nothing older to page from: the pass waits for the
    // answers already asked for.
    if (iNativeHeld < iShownNodes) {
      plan.bEndsPass = true;
      return plan;
    }
    if (missing < 2 * iNodeNumber * M) missing *= 2;
    // With nothing on screen yet, the count runs back from the server time instead of from a held
    // bar.
    plan.bFromOldest = iShownNodes > 0;
    plan.bRequest = true;
  }
  if (!plan.bRequest) return plan;
  if (missing < KKLineMinRequest) missing = KKLineMinRequest;
  if (missing > KKLineMaxRequest) missing = KKLineMaxRequest - 1;
  plan.iCount = missing;
  return plan;
}

void CIoViewKLine::RequestViewData()
{
  if (m_aMerchDatas.IsEmpty()) return;
  m_iRequestPasses++;
  CGmtTime serverTime;
  GetViewDataServerTime(serverTime);
  // The user multiples of the first record serve for every record, while the period is each
  // record's own.
  const int userMinutes = m_aMerchDatas[0]->m_iTimeUserMultipleMinutes;
  const int userDays = m_aMerchDatas[0]->m_iTimeUserMultipleDays;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    CMerch* pMerch = pData->m_pMerchNode;
    if (!pMerch) continue;
    const int shown = pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
    const T_KLineRequestPlan plan = PlanKLineRequest(pData->m_eTimeIntervalFull, userMinutes, userDays, m_iNodeNumber,
                                                     (int)pData->m_aKLinesCompare.GetSize(), shown, m_bForceRequest != 0);
    // A period that does not map, or history missing under the shown bars, ends the pass: nothing more is asked
    // for this record or a later one, nor the ex-rights files.
    if (!plan.bMapped || plan.bEndsPass) return;
    // Held bars of another base period can be neither paged from nor compared with the new ones.
    // Emptying the array before the request is filled in also makes its start time fall back to
    // the server time.
    if (pData->m_eTimeIntervalCompare != plan.iBuiltFrom) {
      pData->m_eTimeIntervalCompare = plan.iBuiltFrom;
      pData->m_aKLinesCompare.RemoveAll();
    }
    if (plan.bRequest) {
      CMmiReqMerchKLine req;
      req.m_iMarketId = pMerch->m_iMarketId;
      req.m_StrCode = pMerch->m_StrCode;
      req.m_eKLineTypeBase = plan.eBase;
      req.m_eReqType = ERTCountBefore;
      req.m_TimeStart = plan.bFromOldest && !pData->m_aKLinesCompare.IsEmpty() ? pData->m_aKLinesCompare[0].m_TimeCurrent
                                                                               : serverTime;
      req.m_iCount = plan.iCount;
      m_pLastKLineRequest = std::make_unique<CMmiReqMerchKLine>(req);
      m_iKLineRequests++;
      DoRequestViewData(req);
    }
    CMmiReqRealtimePrice price;
    price.m_iMarketId = pMerch->m_iMarketId;
    price.m_StrCode = pMerch->m_StrCode;
    DoRequestViewData(price);
    if (IsFuturesLike(pMerch)) continue;
    CMmiReqPublicFile finance;
    finance.m_iMarketId = pMerch->m_iMarketId;
    finance.m_StrCode = pMerch->m_StrCode;
    finance.m_eFileType = EPFTFinance;
    DoRequestViewData(finance);
    RequestMainMines(pData, serverTime);
  }
  RequestWeightFiles();
}

void CIoViewKLine::RequestMainMines(T_MerchNodeUserData* pData, CGmtTime serverTime)
{
  CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
  if (!pMerch || !pData->bMainMerch || !m_pViewData || IsFuturesLike(pMerch)) return;
  const auto it = m_mapMineTime.find(pData);
  // Mines are asked for at most once per record in the interval: after a request at second 1000,
  // one at 1300 is still held back and one at 1301 goes out.
  if (it != m_mapMineTime.end() && it->second.GetTime() + KMineInterval >= serverTime.GetTime()) return;
  CMmiNewsReqLandMine mine;
  mine.m_iMarketId = pMerch->m_iMarketId;
  mine.m_StrCode = pMerch->m_StrCode;
  mine.m_iInfoIndex = 5;
  mine.m_iCount = 200;
  mine.m_iTimeType = 2;
  // Adding a day's seconds before formatting lets the time class carry month and year ends: 31
  // January gives 1 February, 00:00:00.
  const CGmtTime next(serverTime.GetTime() + 86400);
  mine.m_StrTime1.Format(L"%04d-%02d-%02d 00:00:00", next.GetYear(), next.GetMonth(), next.GetDay());
  m_pViewData->RequestNews(&mine, -1);
  m_iMineRequests++;
  // Stamps the asking, not an answer, so a request that brings nothing back holds off the next one
  // too.
  m_mapMineTime[pData] = serverTime;
}

void CIoViewKLine::RequestWeightFiles()
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    CMerch* pMerch = pData->m_pMerchNode;
    if (!pMerch || IsFuturesLike(pMerch)) continue;
    SetMerchTitle(pData);
    // The local file is tried only while the record has neither ex-rights data nor a time for it;
    // a failed load leaves both as they were, so the next pass tries again.
    if (pMerch->m_aWeightDatas.IsEmpty() && pMerch->m_TimeWeightData.GetTime() == 0) {
      CArray<CWeightData, const CWeightData&> weights;
      UINT crc = 0;
      if (LoadMerchWeightData(pMerch, weights, crc)) {
        pMerch->m_bWeightFromFile = 1;
        pMerch->m_uiWeightCrc = crc;
        pMerch->m_aWeightDatas.Copy(weights);
      }
    }
    CMmiReqPublicFile req;
    req.m_iMarketId = pMerch->m_iMarketId;
    req.m_StrCode = pMerch->m_StrCode;
    req.m_eFileType = EPFTWeight;
    // Read after the load above, so the request carries the checksum of the data just taken from
    // the file.
    req.m_uiCrc32 = pMerch->m_uiWeightCrc;
    DoRequestViewData(req);
  }
}

int CIoViewKLine::NextIntervalInCycle(int iInterval)
{
  // Runs 0, 2 to 7, 1, 9 to 12, 8 and back to 0. Each period must appear once: one left out would
  // return itself and the key would stick on it.
  static const int cycle[ENTICount] = {0, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11, 12, 8};
  for (int i = 0; i < ENTICount; i++)
    if (cycle[i] == iInterval) return cycle[(i + 1) % ENTICount];
  return iInterval;
}

void CIoViewKLine::SwitchToNextInterval()
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    const int kind = pData->m_eTimeIntervalFull;
    if (kind >= 0 && kind < ENTICount) SetInterval(pData, NextIntervalInCycle(kind));
    SetMerchTitle(pData);
  }
  if (T_MerchNodeUserData* pMain = MainData()) m_iKLineInterval = pMain->m_eTimeIntervalFull;
  // Must follow the loop, since the request plan reads each record's new period.
  RequestViewData();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::SwitchC0Interval(int iInterval)
{
  if (!m_pMerchXml || !m_pViewData) return;
  const CString code = m_pMerchXml->m_StrCode.Left(3) + L"C0";
  CMerch* pC0 = nullptr;
  // Without such a contract in the same market, the view stays as it is.
  if (!m_pViewData->m_MerchManager.FindMerch(code, m_pMerchXml->m_iMarketId, pC0) || !pC0) return;
  m_pViewData->OnViewMerchChanged(this, pC0);
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) SetInterval(m_aMerchDatas[i], iInterval);
  if (T_MerchNodeUserData* pMain = MainData()) m_iKLineInterval = pMain->m_eTimeIntervalFull;
  ScheduleRedraw();
}

// Returns 0 for identical bars, 1 when only the newest differs or a full array moved on by one, 2
// for one bar appended, and 3 for a rebuild. UpdateSaneSignals branches on the same codes.
int CIoViewKLine::CompareKLines(const CArray<CKLine>& held, const CArray<CKLine>& fresh)
{
  const int h = (int)held.GetSize();
  const int f = (int)fresh.GetSize();
  if (h == 0 || f == 0) return 3;
  if (h == f) {
    if (SameBars(held, 0, fresh, 0, h)) return 0;
    // At the size limit a new bar pushes out the oldest, so held bars 1.. must equal fresh bars
    // 0.. for the sizes to match.
    if (h == CMerchKLineNode::kMaxKLines) return SameBars(held, 1, fresh, 0, h - 1) ? 1 : 3;
    // With a single bar on each side no bars are compared, so a changed one gives 1.
    return SameBars(held, 0, fresh, 0, h - 1) ? 1 : 3;
  }
  // The last held bar must be unchanged as well; if it moved while another was appended, the
  // result is 3.
  if (f == h + 1) return SameBars(held, 0, fresh, 0, h) ? 2 : 3;
  return 3;
}
