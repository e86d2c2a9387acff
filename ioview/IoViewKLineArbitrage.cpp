#include "ioview/IoViewKLineArbitrage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <tinyxml.h>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/TraceText.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IoViewShare.h"
#include "hub/ViewData.h"
#include "model/KLineSearch.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"
#include "ui/DlgKLineInteval.h"

IMPLEMENT_DYNCREATE(CIoViewKLineArbitrage, CIoViewBase)

namespace {

CString ArbText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

constexpr int KArbMinRequest = 300;
constexpr int KArbMaxRequest = 10000;
constexpr int KArbModelNodeCap = 450;
constexpr int KArbGap = CIoViewKLineArbitrage::KArbGapBars;
constexpr int KArbWidthPerNode = 15;
// The K-line attend kinds without the server files: K-lines and prices.
constexpr int KArbAttendKinds = 0x2 | 0x8;

// High and low of a spread bar: it has none of its own, they span its open, close and average.
void SpanSpreadBar(CKLine& bar)
{
  bar.m_fPriceHigh = std::max({bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceAvg});
  bar.m_fPriceLow = std::min({bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceAvg});
}

// The window of a zoom without the cross cursor: it keeps its first bar while more than N bars follow it (the
// window then stands off the newest bar, so there is no right gap); a window at the newest bar, or too near it,
// goes to the newest bar.
bool NoCrossZoomWindow(int iSize, int iNodeNumber, bool bAtEnd, int iFirstShown, int& iFirst, int& iCount)
{
  if (!bAtEnd && iFirstShown >= 0 && iFirstShown < iSize && iSize - iFirstShown > iNodeNumber) {
    iFirst = iFirstShown;
    iCount = iNodeNumber;
    return true;
  }
  return CIoViewKLineArbitrage::ArbAtEndWindow(iSize, iNodeNumber, KArbGap, iFirst, iCount);
}

}  // namespace

CIoViewKLineArbitrage::CIoViewKLineArbitrage()
{
  m_iChartType = KKLineArbitrage;
  m_StrViewName = L"IoViewKLineArbitrage";
  m_iAttendDataKinds = KArbAttendKinds;
  m_iArbShowType = EASTClose;
  // Its right gap is the four free slots at the newest bar, inside the plot: the K-line parameters keep none.
  m_KLineBParam.m_bRightSpaceOn = 0;
  // Message 1339 is the tool bar's request (the view has no title buttons).
  AddMessageHandler(KMsgChartTitleButton, [this](WPARAM wParam, LPARAM) { return OnArbViewCommand(wParam); });
}

CIoViewKLineArbitrage::~CIoViewKLineArbitrage()
{
  m_Registration.Remove();
  if (GetSafeHwnd()) DestroyWindow();
}

int CIoViewKLineArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewKLine::OnCreate(lpCreateStruct) == -1) return -1;
  m_Registration.Add(this);
  return 0;
}

void CIoViewKLineArbitrage::OnDestroy()
{
  KillTimer(KTimerIdArbitrage);
  m_pCurveLegB = nullptr;
  m_pNodesLegB = nullptr;
  m_Registration.Remove();
  CIoViewKLine::OnDestroy();
}

void CIoViewKLineArbitrage::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdArbitrage) {
    KillTimer(KTimerIdArbitrage);
    UpdateArbitrageKLine();
    if (m_pRegionMain) {
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
    return;
  }
  CIoViewKLine::OnTimer(nIDEvent);
}

// ---- names ----

CString CIoViewKLineArbitrage::GetArbShowTypeName(int iType)
{
  switch (iType) {
    case EASTClose: return ArbText(L"IoViewKLineArbitrage_7562_0", L"收盘价价差");
    case EASTAvg: return ArbText(L"IoViewKLineArbitrage_7565_0", L"均价价差");
    case EASTKLine: return ArbText(L"IoViewKLineArbitrage_7568_0", L"套利K线");
    case EASTLegs: return ArbText(L"IoViewKLineArbitrage_7571_0", L"两腿叠加");
    default: return ArbText(L"IoViewKLineArbitrage_7574_0", L"未知价差");
  }
}

CString CIoViewKLineArbitrage::GetArbTypeName(int iType)
{
  switch (iType) {
    case T_Arbitrage::EABTwoLeg: return ArbText(L"IoViewKLineArbitrage_7582_0", L"两腿套利");
    case T_Arbitrage::EABButterfly: return ArbText(L"IoViewKLineArbitrage_7585_0", L"蝶式套利");
    default: return ArbText(L"IoViewKLineArbitrage_7588_0", L"未知套利模型");
  }
}

BOOL CIoViewKLineArbitrage::GetArbMerchs(const T_Arbitrage& model, CArray<CMerch*, CMerch*>& out)
{
  out.RemoveAll();
  return GetArbitrageMerchs(model, out) ? TRUE : FALSE;
}

BOOL CIoViewKLineArbitrage::GetArbitrage(T_Arbitrage& out) const
{
  CArray<CMerch*, CMerch*> merchs;
  if (!GetArbMerchs(m_Arbitrage, merchs)) return FALSE;
  out = m_Arbitrage;
  return TRUE;
}

bool CIoViewKLineArbitrage::IsLegOfModel(const CMerch* pMerch) const
{
  if (!pMerch) return false;
  if (pMerch == m_Arbitrage.m_ArbA.m_pMerch || pMerch == m_Arbitrage.m_ArbB.m_pMerch) return true;
  return m_Arbitrage.IsButterfly() && pMerch == m_Arbitrage.m_ArbC.m_pMerch;
}

// ---- the model ----

BOOL CIoViewKLineArbitrage::SetArbitrage(const T_Arbitrage& model)
{
  if (model == m_Arbitrage) return TRUE;
  CArray<CMerch*, CMerch*> merchs;
  GetArbMerchs(model, merchs);
  m_aLegs.clear();
  ClearAttendMerchs();
  m_Arbitrage = model;
  if (m_iNodeNumber > KArbModelNodeCap) m_iNodeNumber = KArbModelNodeCap;
  // The main record stands on leg A; it is never asked for, its bars are the spread's. The view's merchandise
  // may be leg A already without a record on it (the page handed it over before the model came, or a page read
  // back named it): the record is made all the same, or the chart would stay empty.
  if (CMerch* pMain = model.m_ArbA.m_pMerch) {
    const T_MerchNodeUserData* pData = MainData();
    if (!pData || pData->m_pMerchNode != pMain) {
      if (pMain == m_pMerchXml) SetMerchXml(-1, CString(), nullptr);
      CIoViewKLine::OnVDataMerchChanged(pMain->m_iMarketId, pMain->m_StrCode, pMain);
    }
  }
  ApplyShowType();
  PlaceWaitingIndexes();
  ClearAttendMerchs();
  for (INT_PTR i = 0; i < merchs.GetSize(); i++) {
    if (!merchs[i]) continue;
    auto leg = std::make_unique<T_LegRecord>();
    leg->m_pMerch = merchs[i];
    m_aLegs.push_back(std::move(leg));
    AddAttendMerch(CSmartAttendMerch(merchs[i], KArbAttendKinds));
  }
  // What the legs already hold shows at once.
  for (auto& leg : m_aLegs) UpdateSubMerchKLine(*leg, TRUE);
  UpdateArbitrageKLine();
  if (T_MerchNodeUserData* pData = MainData()) SetMerchTitle(pData);
  ForceRequestViewData();
  return TRUE;
}

void CIoViewKLineArbitrage::OnArbitrageModify(const T_Arbitrage* pOld, const T_Arbitrage* pNew)
{
  if (pOld && pNew && m_Arbitrage.IsSameModel(*pOld)) SetArbitrage(*pNew);
}

void CIoViewKLineArbitrage::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // The view shows its model, not the page's merchandise: the merchandise is only kept; nothing is requested and
  // no record changes.
  PostTraceText(L"[Client==>] CIoViewKLineArbitrage::OnVDataMerchChanged");
  if (pMerch && pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

CMerch* CIoViewKLineArbitrage::GetMerch()
{
  return m_Arbitrage.m_ArbA.m_pMerch ? m_Arbitrage.m_ArbA.m_pMerch : CIoViewKLine::GetMerch();
}

CIoViewKLineArbitrage::T_LegRecord* CIoViewKLineArbitrage::GetLegMerchData(CMerch* pMerch)
{
  for (auto& leg : m_aLegs)
    if (leg->m_pMerch == pMerch) return leg.get();
  return nullptr;
}

T_MerchNodeUserData* CIoViewKLineArbitrage::SpreadRecord() { return MainData(); }

// ---- requests ----

int CIoViewKLineArbitrage::LegRequestCount(int iNodeNumber, int iGap, int iMultiple, bool bFormulaOnly)
{
  int count = std::max(KArbMinRequest * iMultiple, (2 * iNodeNumber - iGap) * iMultiple);
  if (bFormulaOnly) count += iNodeNumber;
  return std::clamp(count, KArbMinRequest, KArbMaxRequest);
}

void CIoViewKLineArbitrage::RequestLegsData(BOOL bFull)
{
  T_MerchNodeUserData* pSpread = SpreadRecord();
  if (!pSpread) return;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(pSpread->m_iTimeUserMultipleMinutes, pSpread->m_iTimeUserMultipleDays,
                           pSpread->m_eTimeIntervalFull, built, base, multiple))
    return;
  const int gap = RightGap();
  CGmtTime serverTime;
  GetViewDataServerTime(serverTime);
  for (auto& leg : m_aLegs) {
    CMerch* pMerch = leg->m_pMerch;
    if (!pMerch) continue;
    CGmtTime from = serverTime;
    int count = LegRequestCount(m_iNodeNumber, gap, multiple, !IsLegOfModel(pMerch));
    if (!bFull && !leg->m_aNative.IsEmpty()) {
      from = leg->m_aNative[0].m_TimeCurrent;
      count -= (int)leg->m_aNative.GetSize() - 1;
    }
    if (count > 0) {
      CMmiReqMerchKLine req;
      req.m_iMarketId = pMerch->m_iMarketId;
      req.m_StrCode = pMerch->m_StrCode;
      req.m_eKLineTypeBase = base;
      req.m_eReqType = ERTCountBefore;
      req.m_TimeStart = from;
      req.m_iCount = count;
      DoRequestViewData(req);
    }
    CMmiReqRealtimePrice price;
    price.m_iMarketId = pMerch->m_iMarketId;
    price.m_StrCode = pMerch->m_StrCode;
    DoRequestViewData(price);
  }
}

void CIoViewKLineArbitrage::ForceRequestViewData()
{
  if (!m_pRegionMain) return;
  RequestLegsData(TRUE);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// The K-line road that sets the period of every record (a period taken over from another view) empties the legs
// and then asks through here; without the legs' requests the chart would stay empty.
void CIoViewKLineArbitrage::RequestViewData() { RequestLegsData(FALSE); }

// ---- legs ----

void CIoViewKLineArbitrage::StartSpreadTimer()
{
  if (GetSafeHwnd()) SetTimer(KTimerIdArbitrage, KArbitrageTimerMs);
}

void CIoViewKLineArbitrage::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  for (auto& leg : m_aLegs)
    if (leg->m_pMerch == pMerch) UpdateSubMerchKLine(*leg, FALSE);
}

BOOL CIoViewKLineArbitrage::UpdateSubMerchKLine(T_LegRecord& leg, BOOL bForce)
{
  T_MerchNodeUserData* pSpread = SpreadRecord();
  if (!pSpread || !leg.m_pMerch) return FALSE;
  PostTraceText(L"[==>Client] CIoViewKLineArbitrage::UpdateSubMerchKLine 开始");
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(pSpread->m_iTimeUserMultipleMinutes, pSpread->m_iTimeUserMultipleDays,
                           pSpread->m_eTimeIntervalFull, built, base, multiple))
    return FALSE;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!leg.m_pMerch->FindMerchKLineNode(base, index, node) || !node || node->m_aKLines.IsEmpty()) {
    leg.m_aNative.RemoveAll();
    leg.m_aFinal.RemoveAll();
    StartSpreadTimer();
    return TRUE;
  }
  if (!bForce && CompareKLines(node->m_aKLines, leg.m_aNative) == 0) return TRUE;
  leg.m_aNative.Copy(node->m_aKLines);
  CArray<CKLine> converted;
  if (!BuildFinalBars(leg.m_aNative, pSpread->m_eTimeIntervalFull, pSpread->m_iTimeUserMultipleMinutes,
                      pSpread->m_iTimeUserMultipleDays, leg.m_pMerch, GetWeightType(), true, converted))
    converted.RemoveAll();
  // The average: amount / volume / 100 when the bar has none, within the bar's range, else the mean of its
  // four prices.
  for (INT_PTR i = converted.GetSize() - 1; i >= 0; i--) {
    CKLine& bar = converted[i];
    const float mean = (bar.m_fPriceOpen + bar.m_fPriceClose + bar.m_fPriceHigh + bar.m_fPriceLow) / 4.0f;
    if (bar.m_fPriceAvg == 0.0f && bar.m_fVolume >= 0.9f) {
      bar.m_fPriceAvg = bar.m_fAmount / bar.m_fVolume / 100.0f;
      if (bar.m_fPriceAvg > bar.m_fPriceHigh || !(bar.m_fPriceAvg >= bar.m_fPriceLow)) bar.m_fPriceAvg = mean;
    }
    if (bar.m_fPriceAvg > 1.2f * bar.m_fPriceHigh || bar.m_fPriceAvg < 0.8f * bar.m_fPriceLow) bar.m_fPriceAvg = mean;
  }
  if (CompareKLines(converted, leg.m_aFinal) != 0) {
    leg.m_aFinal.Copy(converted);
    StartSpreadTimer();
  }
  return TRUE;
}

// ---- the spread ----

void CIoViewKLineArbitrage::ClearSpread()
{
  if (T_MerchNodeUserData* pData = SpreadRecord()) ClearMerchData(pData);
  if (m_pNodesLegB) m_pNodesLegB->RemoveAll();
  CalcLayoutRegions(FALSE);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

int CIoViewKLineArbitrage::UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool)
{
  if (!pData || pData != MainData()) return 0;
  // A period change or a restore: the legs follow the main record's period, then the spread.
  for (auto& leg : m_aLegs) UpdateSubMerchKLine(*leg, TRUE);
  return UpdateArbitrageKLine() ? 1 : 0;
}

BOOL CIoViewKLineArbitrage::UpdateArbitrageKLine()
{
  if (GetSafeHwnd()) KillTimer(KTimerIdArbitrage);
  T_MerchNodeUserData* pSpread = SpreadRecord();
  if (!pSpread) return FALSE;
  CArray<CMerch*, CMerch*> merchs;
  if (!GetArbMerchs(m_Arbitrage, merchs)) {
    ClearSpread();
    return TRUE;
  }
  std::map<CMerch*, CArray<CKLine>*> bars;
  for (INT_PTR i = 0; i < merchs.GetSize(); i++) {
    T_LegRecord* leg = GetLegMerchData(merchs[i]);
    if (!leg) {
      ClearSpread();
      return TRUE;
    }
    bars[merchs[i]] = &leg->m_aFinal;
  }
  CGmtTime oldFirst;
  CGmtTime oldLast;
  const bool atEnd = GetShownTimeRange(oldFirst, oldLast) == 1 || pSpread->m_iShowCountInFullList <= 0;
  const int oldCount = pSpread->m_iShowCountInFullList;
  // Every leg needs bars; two legs on one instrument make no spread.
  const size_t needed = m_Arbitrage.IsButterfly() ? 3 : 2;
  bool built = m_aLegs.size() >= needed;
  CArray<CKLine> legA;
  CArray<CKLine> legB;
  CArray<CKLine> spread;
  if (built) {
    bool empty = false;
    for (size_t i = 0; i < needed; i++) empty = empty || m_aLegs[i]->m_aFinal.IsEmpty();
    if (!empty) built = CalcArbitrageKLines(m_Arbitrage, bars, legA, legB, spread) != FALSE;
  }
  if (!built) {
    ClearSpread();
    return FALSE;
  }
  if (m_iArbShowType == EASTLegs) spread.Copy(legA);
  for (INT_PTR i = 0; i < spread.GetSize(); i++) {
    SpanSpreadBar(spread[i]);
  }
  pSpread->m_aKLinesFull.Copy(spread);
  // The window off the newest bar is found again by the time of its first bar: older bars that arrive in front
  // (a zoom out asks for them) would otherwise move it to other bars.
  int first = 0;
  int count = 0;
  const int oldFirstIndex = atEnd ? -1 : FindKLineAtOrAfter(spread, oldFirst);
  if (!PlaceSpreadWindow((int)spread.GetSize(), m_iNodeNumber, atEnd, oldFirstIndex, oldCount, first, count)) {
    ClearSpread();
    return FALSE;
  }
  // Two legs overlaid: leg A is the main record, leg B's bars of the shown window its own curve; the axis mode
  // draws both in percent of their first shown open (CalcLayoutRegions).
  if (m_iArbShowType == EASTLegs) {
    const CGmtTime from = spread[first].m_TimeCurrent;
    const CGmtTime to = spread[first + count - 1].m_TimeCurrent;
    if (m_pNodesLegB) {
      m_pNodesLegB->RemoveAll();
      const int b0 = FindKLineAtOrAfter(legB, from);
      const int b1 = FindKLineAtOrBefore(legB, to);
      if (b0 >= 0 && b1 >= b0) {
        for (int i = b0; i <= b1; i++) {
          CKLine bar = legB[i];
          SpanSpreadBar(bar);
          CNodeData node;
          KLineToNode(bar, node);
          m_pNodesLegB->Add(node);
        }
      }
    }
  } else if (m_pNodesLegB) {
    m_pNodesLegB->RemoveAll();
  }
  if (!ShowSpreadWindow(pSpread, first, count)) {
    ClearSpread();
    return FALSE;
  }
  return TRUE;
}

bool CIoViewKLineArbitrage::PlaceSpreadWindow(int iSize, int iNodeNumber, bool bAtEnd, int iOldFirst, int iOldCount,
                                              int& iFirst, int& iCount)
{
  iFirst = 0;
  iCount = 0;
  if (iSize <= 0) return false;
  if (!bAtEnd && iOldCount >= 1 && iOldFirst >= 0 && iOldFirst + iOldCount <= iSize) {
    iFirst = iOldFirst;
    iCount = iOldCount;
    return true;
  }
  return ArbAtEndWindow(iSize, iNodeNumber, KArbGap, iFirst, iCount);
}

int CIoViewKLineArbitrage::RightGap() const { return IsSpreadAtEnd() ? KArbGap : 0; }

bool CIoViewKLineArbitrage::ShowSpreadWindow(T_MerchNodeUserData* pSpread, int iFirst, int iCount)
{
  const int size = pSpread ? (int)pSpread->m_aKLinesFull.GetSize() : 0;
  if (size <= 0) return false;
  iCount = std::clamp(iCount, 1, size);
  iFirst = std::clamp(iFirst, 0, size - iCount);
  // The K-line view's tail places a window of its node count from the bar of the old first time (or at the newest
  // bar): given this window's count and first bar it shows exactly this window. The view's N stays.
  const int keep = m_iNodeNumber;
  m_iNodeNumber = iCount;
  const int shown = ShowMainFinalBars(pSpread, iFirst + iCount >= size, pSpread->m_aKLinesFull[iFirst].m_TimeCurrent);
  m_iNodeNumber = keep;
  return shown != 0;
}

// ---- show types, periods, titles ----

void CIoViewKLineArbitrage::ApplyShowType()
{
  if (!m_pCurveLegB && m_pRegionMain) {
    m_pNodesLegB = CreateNodes();
    m_pNodesLegB->m_StrName = ArbText(L"IoViewKLineArbitrage_7186_0", L"两腿叠加B");
    m_pCurveLegB = m_pRegionMain->CreateCurve(CChartCurve::KValueClose);
    auto* drawer = new CChartDrawer(this, CChartDrawer::KCloseLine);
    drawer->SetCustomColor(GetIoViewColor(18));
    m_pCurveLegB->SetNodeDrawer(drawer);
    m_pCurveLegB->m_clrCurve = GetIoViewColor(18);
    m_pCurveLegB->AttachNodes(m_pNodesLegB);
  }
  // The leg-B curve (and its title) only in the two-legs show type.
  if (m_pCurveLegB) {
    if (m_iArbShowType == EASTLegs)
      m_pCurveLegB->m_iFlag &= ~CChartCurve::KHidden;
    else
      m_pCurveLegB->m_iFlag |= CChartCurve::KHidden;
  }
  // The averages' line reads the bars' averages, so the bars keep their own closes for the tip and the strip.
  if (m_pCurveKLine) {
    m_pCurveKLine->m_iFlag &= ~(uint32_t)(CChartCurve::KValueOHLC | CChartCurve::KValueClose |
                                          CChartCurve::KValueAmount | CChartCurve::KValueVolume |
                                          CChartCurve::KValueAvg);
    m_pCurveKLine->m_iFlag |= m_iArbShowType == EASTAvg ? CChartCurve::KValueAvg : CChartCurve::KValueOHLC;
  }
  // Lines of closes (or averages) for 0, 1 and 3, the spread bars for 2.
  SetDrawType(m_iArbShowType == EASTKLine ? 1 : 3);
}

void CIoViewKLineArbitrage::SetArbShowType(int iType)
{
  if (iType < 0 || iType >= EASTCount) return;
  m_iArbShowType = iType;
  ApplyShowType();
  UpdateArbitrageKLine();
  if (T_MerchNodeUserData* pData = MainData()) SetMerchTitle(pData);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLineArbitrage::OnIoViewColorChanged()
{
  CIoViewKLine::OnIoViewColorChanged();
  if (m_pCurveLegB) {
    auto* drawer = new CChartDrawer(this, CChartDrawer::KCloseLine);
    drawer->SetCustomColor(GetIoViewColor(18));
    m_pCurveLegB->SetNodeDrawer(drawer);
    m_pCurveLegB->m_clrCurve = GetIoViewColor(18);
  }
}

int CIoViewKLineArbitrage::NextArbIntervalInCycle(int iInterval)
{
  static const int cycle[] = {ENTIMinute, 2, 4, 5, 6, ENTIMinuteUser, ENTIDay, ENTIWeek, ENTIMonth, ENTIQuarter,
                              ENTIYear, ENTIDayUser};
  constexpr int n = (int)(sizeof(cycle) / sizeof(cycle[0]));
  for (int i = 0; i < n; i++)
    if (cycle[i] == iInterval) return cycle[(i + 1) % n];
  return iInterval;
}

void CIoViewKLineArbitrage::SwitchToNextInterval()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return;
  const int next = NextArbIntervalInCycle(pData->m_eTimeIntervalFull);
  if (next == pData->m_eTimeIntervalFull) return;
  SetArbInterval(next);
  SetMerchTitle(pData);
  RequestLegsData(FALSE);
  // The new period's title and emptied chart show at once, not with the next deferred paint.
  SetRedrawFlags(0x30000000);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

int CIoViewKLineArbitrage::NodeNumberForWidth(int iWidth)
{
  return std::clamp(iWidth / KArbWidthPerNode, KMinNodeNumber, KMaxArbNodeNumber);
}

bool CIoViewKLineArbitrage::SetArbInterval(int iInterval)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return false;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (iInterval == 3 || !GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays,
                                             iInterval, built, base, multiple))
    return false;
  for (auto& leg : m_aLegs) {
    leg->m_aNative.RemoveAll();
    leg->m_aFinal.RemoveAll();
  }
  // N from the width of the main view that holds this one.
  if (CWnd* main = GetParentTavrinView()) {
    CRect rect;
    main->GetClientRect(&rect);
    m_iNodeNumber = NodeNumberForWidth(rect.Width());
  }
  CIoViewKLine::SetInterval(pData, iInterval);
  m_iKLineInterval = pData->m_eTimeIntervalFull;
  StartSpreadTimer();
  return true;
}

void CIoViewKLineArbitrage::SetUserCycle(int iKind, int iValue)
{
  T_MerchNodeUserData* pData = MainData();
  const bool minutes = iKind == ENTIMinuteUser && iValue >= 1 && iValue <= 720;
  const bool days = iKind == ENTIDayUser && iValue >= 1 && iValue <= 364;
  if (minutes) m_iUserMinutes = iValue;
  if (days) m_iUserDays = iValue;
  if (pData && (minutes || days)) {
    if (minutes) pData->m_iTimeUserMultipleMinutes = iValue;
    if (days) pData->m_iTimeUserMultipleDays = iValue;
    // The legs follow the new count, then the spread.
    for (auto& leg : m_aLegs) UpdateSubMerchKLine(*leg, TRUE);
    UpdateArbitrageKLine();
    SetMerchTitle(pData);
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// ---- zoom ----

int CIoViewKLineArbitrage::ZoomInCount(int iShown)
{
  return std::max(KMinNodeNumber, (int)std::lround(iShown * 0.75));
}

int CIoViewKLineArbitrage::ZoomOutCount(int iNodeNumber)
{
  int n = (int)std::lround(iNodeNumber / 0.75);
  n = std::min(n, iNodeNumber + 500);
  return std::min(n, KMaxArbNodeNumber);
}

bool CIoViewKLineArbitrage::ArbAtEndWindow(int iSize, int iNodeNumber, int iGap, int& iFirst, int& iCount)
{
  if (iSize <= 0) return false;
  iCount = std::max(1, iNodeNumber - iGap);
  if (iCount < iSize) {
    iFirst = iSize - iCount;
  } else {
    iFirst = 0;
    iCount = iSize;
  }
  return true;
}

bool CIoViewKLineArbitrage::IsSpreadAtEnd() const
{
  const T_MerchNodeUserData* pData = MainData();
  if (!pData) return true;
  return pData->m_iShowCountInFullList <= 0 ||
         pData->m_iShowPosInFullList + pData->m_iShowCountInFullList >= (int)pData->m_aKLinesFull.GetSize();
}

bool CIoViewKLineArbitrage::ApplyArbWindow(int iFirst, int iCount, bool bWasAtEnd)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !ShowSpreadWindow(pData, iFirst, iCount)) return false;
  // A window that came to the newest bar or left it is built again: its count follows the right gap. So is every
  // window of the two-legs show type: leg B's curve holds the bars of the shown window only.
  if (IsSpreadAtEnd() == bWasAtEnd && m_iArbShowType != EASTLegs)
    UpdateAxisLayout(TRUE);
  else
    UpdateArbitrageKLine();
  return true;
}

bool CIoViewKLineArbitrage::SetShowRange(int iFirst, int iCount)
{
  T_MerchNodeUserData* pData = MainData();
  const int size = pData ? (int)pData->m_aKLinesFull.GetSize() : 0;
  if (size == 0) return false;
  iCount = std::clamp(iCount, 1, size);
  iFirst = std::clamp(iFirst, 0, size - iCount);
  if (iFirst == pData->m_iShowPosInFullList && iCount == pData->m_iShowCountInFullList) return false;
  return ApplyArbWindow(iFirst, iCount, IsSpreadAtEnd());
}

bool CIoViewKLineArbitrage::ArbZoomIn()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return false;
  const int shown = pData->m_iShowCountInFullList;
  const int n = ZoomInCount(shown);
  if (n == shown) return false;
  m_iNodeNumber = n;
  const int size = (int)pData->m_aKLinesFull.GetSize();
  const bool atEnd = IsSpreadAtEnd();
  int first = 0;
  int count = 0;
  CKLine cross;
  if (m_pRegionMain && m_pRegionMain->IsActiveCross() && GetCrossKLine(cross)) {
    if (m_iNodeNumber % 2 == 0) m_iNodeNumber++;
    const int c = std::max(0, FindKLineAtOrAfter(pData->m_aKLinesFull, cross.m_TimeCurrent));
    first = c - m_iNodeNumber / 2;
    int last = c + m_iNodeNumber / 2;
    if (first < 0) {
      first = 0;
      last = m_iNodeNumber - 1;
    }
    if (last >= size) first = std::max(0, size - m_iNodeNumber);
    count = std::min(m_iNodeNumber, size - first);
  } else if (!NoCrossZoomWindow(size, m_iNodeNumber, atEnd, pData->m_iShowPosInFullList, first, count)) {
    return false;
  }
  if (!ApplyArbWindow(first, count, atEnd)) return false;
  SetRedrawFlags(KRedrawAll);
  UpdateArbitrageKLine();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  return true;
}

bool CIoViewKLineArbitrage::ArbZoomOut()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || m_iNodeNumber >= KMaxArbNodeNumber) return false;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, pData->m_eTimeIntervalFull,
                      built, base, multiple);
  // A leg still without bars refuses; a leg with fewer bars than it asked for has no older ones.
  bool anyExhausted = false;
  CGmtTime earliest;
  const int wanted = (2 * m_iNodeNumber - RightGap()) * multiple - 100;
  for (const auto& leg : m_aLegs) {
    if (leg->m_aNative.IsEmpty()) return false;
    if ((int)leg->m_aNative.GetSize() < wanted) {
      const CGmtTime first = leg->m_aNative[0].m_TimeCurrent;
      if (!anyExhausted || first < earliest) earliest = first;
      anyExhausted = true;
    }
  }
  if (anyExhausted) {
    bool laterLeg = false;
    for (const auto& leg : m_aLegs)
      if ((int)leg->m_aNative.GetSize() >= wanted && earliest < leg->m_aNative[0].m_TimeCurrent) laterLeg = true;
    if (!laterLeg && pData->m_iShowPosInFullList <= 0) return false;
  }
  const int n = ZoomOutCount(m_iNodeNumber);
  if (n == m_iNodeNumber) return false;
  m_iNodeNumber = n;
  const int size = (int)pData->m_aKLinesFull.GetSize();
  const bool atEnd = IsSpreadAtEnd();
  // Without a spread bar there is no window to place, but the legs are still asked for their older bars: the
  // times they share may lie there.
  if (size > 0) {
    int first = 0;
    int count = 0;
    CKLine cross;
    bool placed = false;
    if (m_pRegionMain && m_pRegionMain->IsActiveCross() && GetCrossKLine(cross)) {
      if (m_iNodeNumber % 2 == 0) m_iNodeNumber++;
      // Off the newest bar there is no right gap: the window holds N bars.
      if (!atEnd) {
        const int c = std::max(0, FindKLineAtOrAfter(pData->m_aKLinesFull, cross.m_TimeCurrent));
        first = c - m_iNodeNumber / 2;
        if (first > 0 && c + m_iNodeNumber / 2 < size) {
          count = m_iNodeNumber;
          placed = true;
        } else if (first <= 0) {
          first = 0;
          count = std::min(m_iNodeNumber, size);
          placed = true;
        }
      }
    } else {
      placed = NoCrossZoomWindow(size, m_iNodeNumber, atEnd, pData->m_iShowPosInFullList, first, count);
    }
    if (!placed) ArbAtEndWindow(size, m_iNodeNumber, KArbGap, first, count);
    if (!ApplyArbWindow(first, count, atEnd)) return false;
  }
  SetRedrawFlags(KRedrawAll);
  RequestLegsData(FALSE);
  UpdateArbitrageKLine();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  return true;
}

bool CIoViewKLineArbitrage::ArbZoomToRange(int iStart, int iEnd)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return false;
  if (iStart > iEnd) std::swap(iStart, iEnd);
  const int size = (int)pData->m_aKLinesFull.GetSize();
  // The stretch stays inside the shown window.
  const int shownFirst = std::max(0, pData->m_iShowPosInFullList);
  iStart = std::max(iStart, shownFirst);
  iEnd = std::min(iEnd, shownFirst + pData->m_iShowCountInFullList - 1);
  if (iStart < 0 || iStart >= size) return false;
  if (iEnd >= size) iEnd = size - 1;
  const int count = iEnd - iStart + 1;
  if (count <= KMinNodeNumber) return false;
  const bool atEnd = IsSpreadAtEnd();
  m_iNodeNumber = count + RightGap();
  if (!ApplyArbWindow(iStart, count, atEnd)) return false;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return true;
}

void CIoViewKLineArbitrage::SetMerchTitle(T_MerchNodeUserData* pData)
{
  if (!pData || !pData->m_pKLinesShow) return;
  const CString interval = TimeInterval2String(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                                               pData->m_iTimeUserMultipleDays);
  CString title = GetArbTypeName(m_Arbitrage.m_eArbitrage) + L" ";
  if (m_Arbitrage.m_ArbA.m_pMerch) title += m_Arbitrage.GetName();
  title += L"(" + interval + L") ";
  title += GetArbShowTypeName(m_iArbShowType);
  if (m_iArbShowType == EASTLegs) title += L"A";
  pData->m_pKLinesShow->m_StrName = title;
  pData->m_pKLinesShow->m_StrPrefix.Empty();
  pData->m_pKLinesShow->m_StrSuffix.Empty();
  if (m_pCurveKLine && m_pCurveKLine->GetNodes() == pData->m_pKLinesShow) m_pCurveKLine->SetTitle(title);
  if (m_pCurveLegB && m_pNodesLegB && m_Arbitrage.m_ArbB.m_pMerch)
    m_pCurveLegB->SetTitle(L"[" + CUtilTool::GetMerchName(m_Arbitrage.m_ArbB.m_pMerch) + L"] ");
}

// ---- XML ----

BOOL CIoViewKLineArbitrage::FromXmlExtra(TiXmlElement* pElement)
{
  const int saved = m_iNodeNumber;
  // The view's own attributes are the chosen sub-chart and the show type.
  if (pElement)
    if (const char* value = pElement->Attribute("PickSubRegion")) m_iCurSubRegionIndex = atoi(value);
  m_bRestored = true;
  m_iNodeNumber = NodeNumberFromSaved(saved);
  m_iArbShowType = EASTClose;
  int type = 0;
  if (pElement && pElement->QueryIntAttribute("ArbShowType", &type) == TIXML_SUCCESS && type >= 0 && type < EASTCount)
    m_iArbShowType = type;
  return TRUE;
}

CString CIoViewKLineArbitrage::GetXmlExtraAttributes()
{
  CString out;
  CString pair;
  if (m_iCurSubRegionIndex >= 0 && m_iCurSubRegionIndex < (int)m_aSubRegions.GetSize()) {
    pair.Format(L" %s=\"%d\" ", L"PickSubRegion", m_iCurSubRegionIndex);
    out += pair;
  }
  if (m_iArbShowType != EASTClose) {
    pair.Format(L" %s=\"%d\" ", L"ArbShowType", m_iArbShowType);
    out += pair;
  }
  return out;
}

CString CIoViewKLineArbitrage::GetDefaultXML()
{
  return L"<IoView IoViewType=\"IoViewKLineArbitrage\" MerchCode=\"\" MakretId=\"-1\" UseFaceCheme=\"1\" />";
}

// ---- the main chart's value axis ----

int CIoViewKLineArbitrage::ArbCurveAxisMode(int iAxisType, bool bHasBase, int iShowType)
{
  if (iAxisType == 0 && bHasBase && iShowType == EASTLegs) return CPriceToAxisYObject::ETypePercent;
  return iAxisType;
}

bool CIoViewKLineArbitrage::ArbAxisBase(const CChartCurve* pCurve, int iAxisType, float& fBase)
{
  fBase = CPriceToAxisYObject::KNoValue;
  if (!pCurve) return false;
  CNodeData node;
  if (iAxisType != CPriceToAxisYObject::ETypeRatioLog) {
    if (!pCurve->GetNthValidNode(0, node)) return false;
    fBase = node.m_fOpen;
    return true;
  }
  CNodeData last;
  if (!pCurve->GetNthValidNodeFromEnd(0, last)) return false;
  fBase = pCurve->GetNthValidNodeFromEnd(1, node) ? node.m_fClose : last.m_fOpen;
  return true;
}

void CIoViewKLineArbitrage::CalcLayoutRegions(BOOL bMainOnly)
{
  if (!m_pRegionMain || !MainData()) return;
  if (CChartCurve* main = GetKLineCurve()) {
    const int type = GetAxisYType();
    float base = CPriceToAxisYObject::KNoValue;
    const bool hasBase = ArbAxisBase(main, type, base);
    const int mode = ArbCurveAxisMode(type, hasBase, m_iArbShowType);
    for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) {
      CChartCurve* curve = m_pRegionMain->GetCurve(i);
      if (!curve) continue;
      float own = base;
      // Leg B stands on its own first shown open.
      if (curve == m_pCurveLegB) ArbAxisBase(curve, CPriceToAxisYObject::ETypeLinear, own);
      curve->SetAxisMode(mode);
      curve->SetAxisBase(own, TRUE);
    }
  }
  CalcRegionYRange(m_pRegionMain, true);
  if (bMainOnly) return;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) CalcRegionYRange(m_aSubRegions[i].m_pSubRegionMain, false);
}

void CIoViewKLineArbitrage::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (!pRegion || pRegion != m_pRegionMain) {
    CIoViewKLine::OnCalcYAxis(pRegion, pDC, divides);
    return;
  }
  divides.RemoveAll();
  const int rowHeight = AxisTextRowHeight(pDC, ArbText(L"IoViewKLineArbitrage_4148_0", L"测试值"));
  BuildMainYDivides(GetAxisYType(), std::max(0, m_Arbitrage.m_iSaveDec), rowHeight, false, divides);
}

CString CIoViewKLineArbitrage::AxisFitText(float fValue, int iDecimals)
{
  CString text;
  FloatToStringFit(text, fValue, iDecimals, std::max(1, GetAxisTextMaxChars(0) - 1), TRUE, TRUE, FALSE, FALSE);
  return text;
}

// ---- chart-engine callbacks ----

void CIoViewKLineArbitrage::OnCurveDropped(CChartRegion*, CChartCurve* pCurve, CChartRegion* pTarget)
{
  if (!pCurve) return;
  // Only an indicator's curve leaves; the spread and leg-B curves stay. The chart is built again only when
  // one left: building it makes the curves anew, and after a drop that moved nothing the dropped curve is
  // still the chart engine's pressed curve.
  if (!pTarget && GetIndexOfCurve(pCurve)) {
    DeleteCurve(pCurve);
    UpdateArbitrageKLine();
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// ---- the time axis, the cross time and the curve value texts ----

int CIoViewKLineArbitrage::ArbTimeLabelKind(int iInterval)
{
  switch (iInterval) {
    case ENTIMinute:
    case ENTIMinute5:
    case ENTIMinute15:
    case ENTIMinute30:
    case ENTIMinute60:
    case ENTIMinuteUser: return 1;
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek: return 2;
    case ENTIMonth:
    case ENTIQuarter: return 3;
    case ENTIYear: return 0;
    default: return -1;
  }
}

void CIoViewKLineArbitrage::ArbTimeLabels(const CArray<CAxisNode, CAxisNode&>& nodes, int iKind, COLORREF clrText,
                                          CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  if (nodes.IsEmpty() || iKind < 0) return;
  AddTimeDivide(nodes[0], 1, TimeAxisDateLabel(CGmtTime(nodes[0].m_iTime)), clrText, divides);
  if (iKind == 0) return;
  // The free slots at the newest bar carry no time and no label.
  for (INT_PTR i = 1; i < nodes.GetSize() && nodes[i].m_iTime != 0; i++) {
    const CGmtTime t(nodes[i].m_iTime);
    const CGmtTime p(nodes[i - 1].m_iTime);
    CString text;
    if (t.GetYear() != p.GetYear()) {
      AddTimeDivide(nodes[i], 1, TimeAxisDateLabel(t), clrText, divides);
    } else if (iKind == 1 && (t.GetMonth() != p.GetMonth() || t.GetDay() != p.GetDay())) {
      text.Format(L"%02d", t.GetDay());
      AddTimeDivide(nodes[i], 3, text, clrText, divides);
    } else if (iKind == 2 && t.GetMonth() != p.GetMonth()) {
      text.Format(L"%02d", t.GetMonth());
      AddTimeDivide(nodes[i], 3, text, clrText, divides);
    }
  }
}

void CIoViewKLineArbitrage::OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& nodes,
                                        CArray<CAxisDivide, CAxisDivide&>& divides)
{
  CArray<int64_t> times;
  if (!MainXAxisTimes(pRegion, nodes, divides, times)) return;
  const int kind = ArbTimeLabelKind(MainData()->m_eTimeIntervalFull);
  if (kind < 0) return;
  LayoutXAxisNodes(m_pRegionMain->GetPlotRect(), (int)times.GetSize() + (IsSpreadAtEnd() ? KArbGap : 0), times, nodes,
                   true);
  ArbTimeLabels(nodes, kind, GetIoViewColor(ESCChartAxisLine), divides);
}

CString CIoViewKLineArbitrage::ArbCrossTimeText(CGmtTime t, int iInterval)
{
  CString text;
  if (ArbTimeLabelKind(iInterval) == 1)
    text.Format(L"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
  else
    text = TimeAxisDateLabel(t);
  return text;
}

CString CIoViewKLineArbitrage::GetNodeTimeText(const CNodeData& node)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !m_pRegionMain) return CString();
  return ArbCrossTimeText(CGmtTime(node.m_iID), pData->m_eTimeIntervalFull);
}

BOOL CIoViewKLineArbitrage::GetCurveValueText(CChartCurve* pCurve, int x, int, BOOL bAtLast, CString& text)
{
  if (!pCurve || !m_pRegionMain || pCurve->GetParentRegion() != m_pRegionMain) return FALSE;
  CNodeSequence* nodes = pCurve->GetNodes();
  if (!nodes || nodes->GetSize() == 0) return FALSE;
  int at = nodes->GetSize() - 1;
  if (!bAtLast) {
    int index = -1;
    if (pCurve->XToNodeIndex(x - m_pRegionMain->GetRect().left, index) && index >= 0 && index < nodes->GetSize()) {
      at = index;
    } else {
      // The bar of the x-axis node under the cursor, by time.
      const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
      for (INT_PTR i = 0; i < axis.GetSize(); i++) {
        if (x < axis[i].m_iStartPixel || x > axis[i].m_iEndPixel) continue;
        const int found = nodes->IndexOfId(axis[i].m_iTime);
        if (found >= 0) at = found;
        break;
      }
    }
  }
  const CNodeData& node = nodes->m_aNodes[at];
  const int decimals = std::max(0, m_Arbitrage.m_iSaveDec);
  const bool invalid = (node.m_iFlag & CNodeData::KEmpty) || node.m_fClose == 3.4028235e38f;
  text = L":" + FloatToString(invalid ? 0.0f : node.m_fClose, decimals, FALSE, FALSE, FALSE);
  return TRUE;
}
