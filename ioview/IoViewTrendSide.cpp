// The time-sharing chart's side data: the requests and pushes of the chosen button and the breadth codes, the
// side curves of the second sub-chart (量比, 买卖力道, 多空指标, 涨跌率), the second index line and the long/short
// sticks of the main region, and the value texts of the side curves.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/IndexDrawer.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "ioview/IndexParam.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MerchNodeUserData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"

namespace {

// None of the three creation flag sets holds the KTrendAvgCurveMark bit, so FindAvgCurve cannot
// mistake a curve made here for the average line. Keep that bit out when changing them.
constexpr DWORD KTrendSideCurveFlags = 0x620480;
constexpr DWORD KTrendLongShortFlags = 0x620400;
// This set already includes the KTrendCurveHidden bit (0x10), so the second index line starts out
// hidden and shows only once UpdateGeneralNormalCurve or ShowGeneralNormalCurve clears the bit.
constexpr DWORD KTrendGeneralNormalFlags = 0x620410;
constexpr DWORD KTrendCurveHidden = 0x10;
constexpr DWORD KTrendAvgCurveMark = 0x100000;

// Rounds down to the start of the minute. Adding 60 before the second modulo keeps the remainder
// in 0..59 for negative times too: 125 gives 120, and -30 gives -60 rather than 0.
int64_t TrendMinuteOf(int64_t seconds) { return seconds - ((seconds % 60) + 60) % 60; }

// The minute becomes the node's ID, which is what TrimToCurSegment and the ID lookup in
// GetCurveValueText compare, so side nodes have to be built through here to line up with
// whole-minute times.
CNodeData TrendSideNode(int64_t time, float value)
{
  CNodeData node;
  node.m_iID = TrendMinuteOf(time);
  node.m_fClose = value;
  return node;
}

// Balance of the two sides relative to their sum: A = 30 and B = 10 give 20 / 40 = 0.5. For
// non-negative inputs the result stays within -1..1, and a zero sum yields 0 instead of a division
// by zero.
float TrendLongShortRatio(const T_GeneralNormal& g)
{
  const float sum = g.m_fLongShortA + g.m_fLongShortB;
  return sum == 0.0f ? 0.0f : (g.m_fLongShortA - g.m_fLongShortB) / sum;
}

}  // namespace

// Market and code have to match as a pair, since a code alone does not identify the index. Null
// gives false, which lets callers pass an unchecked merch pointer.
bool CIoViewTrend::IsBreadthIndexMerch(const CMerch* pMerch)
{
  if (!pMerch) return false;
  return (pMerch->m_iMarketId == 0 && pMerch->m_StrCode == L"000001") ||
         (pMerch->m_iMarketId == 1000 && pMerch->m_StrCode == L"399001");
}

// ---- requests -------------------------------------------------------------------------------------------------

bool CIoViewTrend::RequestTrendBtnData()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return false;
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  const int kind = GetMerchKind(merch);
  const E_TrendBtnType type = GetCurTrendBtnType();
  if (IsBreadthIndexMerch(merch)) {
    CMmiReqGeneralNormal req;
    req.m_iMarketId = merch->m_iMarketId;
    DoRequestViewData(req);
  }
  if (kind == 1 && type == ETBAuction) {
    CMmiReqMerchAution req;
    req.m_iMarketId = merch->m_iMarketId;
    req.m_StrCode = merch->m_StrCode;
    DoRequestViewData(req);
  } else if (kind == 1 && (type == ETBVolRatio || type == ETBBuySellForce)) {
    CMmiReqMerchTrendIndex req;
    req.m_iMarketId = merch->m_iMarketId;
    req.m_StrCode = merch->m_StrCode;
    DoRequestViewData(req);
  }
  RequestTrendBtnPush();
  return true;
}

// Subscribes to the same data that RequestTrendBtnData queries, except for the auction, which gets
// no push here. Unlike there, the result tells whether at least one subscription was sent.
bool CIoViewTrend::RequestTrendBtnPush()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return false;
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  const E_TrendBtnType type = GetCurTrendBtnType();
  bool sent = false;
  if (IsBreadthIndexMerch(merch)) {
    CMmiReqAddPushGeneralNormal push;
    push.m_iMarketId = merch->m_iMarketId;
    DoRequestViewData(push);
    sent = true;
  }
  if (GetMerchKind(merch) == 1 && (type == ETBVolRatio || type == ETBBuySellForce)) {
    CMmiReqAddPushMerchTrendIndex push;
    push.m_iMarketId = merch->m_iMarketId;
    push.m_StrCode = merch->m_StrCode;
    DoRequestViewData(push);
    sent = true;
  }
  return sent;
}

// Works out the subscriptions again from the present instrument and button, so nothing has to be
// remembered about what was subscribed earlier.
bool CIoViewTrend::RenewSidePushes() { return RequestTrendBtnPush(); }

// ---- notices --------------------------------------------------------------------------------------------------

void CIoViewTrend::OnVDataGeneralNormalUpdate(CMerch* pMerch)
{
  // Notices can concern other instruments, so anything but the view's current one is dropped
  // before curves are touched.
  if (!pMerch || pMerch != m_pMerchXml || !IsBreadthIndexMerch(pMerch)) return;
  // Needed under every button, because the sticks and the second index line belong to the main
  // region. It refreshes both, as UpdateLongShortCurve calls UpdateGeneralNormalCurve itself.
  UpdateLongShortCurve();
  if (GetCurTrendBtnType() == ETBLongShort)
    UpdateLongShortData();
  else if (GetCurTrendBtnType() == ETBRiseFall)
    UpdateRiseFallData();
  ScheduleRedraw();
}

// One record series feeds both the volume ratio and the buy/sell force, so only the curves of the
// chosen button are rebuilt. Under other buttons the function returns without asking for a redraw.
void CIoViewTrend::OnVDataMerchTrendIndexUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || GetMerchKind(pMerch) != 1) return;
  if (GetCurTrendBtnType() == ETBVolRatio)
    UpdateVolRatioData();
  else if (GetCurTrendBtnType() == ETBBuySellForce)
    UpdateBuySellForceData();
  else
    return;
  ScheduleRedraw();
}

// ---- side curves ----------------------------------------------------------------------------------------------

std::vector<int> CIoViewTrend::TrendSideCurveIds(E_TrendBtnType eType)
{
  switch (eType) {
    case ETBVolRatio: return {5};
    case ETBBuySellForce: return {6, 7, 8};
    case ETBLongShort: return {1};
    case ETBRiseFall: return {2, 3, 4};
    default: return {};
  }
}

// The array is indexed directly by curve ID, so slot 0 is only filler. IDs 4 and 8 have empty
// names on purpose of use: GetCurveValueText gives no text for a curve whose nodes are unnamed.
// The texts are looked up once, on the first call, and kept from then on.
CString CIoViewTrend::TrendSideCurveName(int iId)
{
  static const CString names[9] = {
      CString(),
      GetLanguageText(L"IoViewTrend_9390_0", L"多空"),
      GetLanguageText(L"IoViewTrend_9391_0", L"涨家"),
      GetLanguageText(L"IoViewTrend_9392_0", L"跌家"),
      CString(),
      GetLanguageText(L"IoViewTrend_9394_0", L"量比"),
      GetLanguageText(L"IoViewTrend_9395_0", L"委买"),
      GetLanguageText(L"IoViewTrend_9396_0", L"委卖"),
      CString(),
  };
  return iId >= 1 && iId <= 8 ? names[iId] : CString();
}

// Rebuilds the second sub-chart for the chosen button: clears the region, creates the curves in ID
// order, then fills them. When the button has no side curves it returns before anything is
// removed, so the previous contents stay.
void CIoViewTrend::CreateTrendSideCurves()
{
  const std::vector<int> ids = TrendSideCurveIds(GetCurTrendBtnType());
  if (ids.empty() || !m_pRegionMain || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  // With only one sub-chart present a second is added; the count is then checked again, because
  // everything below indexes entry 1.
  if (m_aSubRegions.GetSize() == 1) AddSubRegion(FALSE, TRUE);
  if (m_aSubRegions.GetSize() != 2) return;
  CChartRegion* target = m_aSubRegions[1].m_pSubRegionMain;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  SetRedrawFlags(KRedrawAll);
  while (target->GetCurveCount() > 0) target->RemoveCurve(target->GetCurve(target->GetCurveCount() - 1));
  // Indicators drawn there before go with their curves.
  for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--)
    if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == target) DeleteIndexParam(pData->aIndexs[i]);
  // The picked curve may be one of those just removed, so the pointer is dropped, and the map is
  // emptied because its chart IDs belong to the old curves.
  m_pCurvePick = nullptr;
  m_mapTrendCurveNo.clear();
  for (size_t i = 0; i < ids.size(); i++) {
    const int id = ids[i];
    DWORD flags = KTrendSideCurveFlags;
    // Only the first curve in the emptied region gets this extra bit, so the order of the ID list
    // decides which one carries it.
    if (target->GetCurveCount() == 0) flags |= 0x1;
    CChartCurve* curve = target->CreateCurve(flags);
    // Links the fixed side ID to the ID the chart assigned; FindTrendSideCurve depends on this
    // entry.
    m_mapTrendCurveNo[id] = curve->GetID();
    curve->m_StrTitle = TrendSideCurveName(id);
    const bool sticks = id == 4 || id == 8;
    curve->SetNodeDrawer(new CIndexDrawer(this, sticks ? CIndexDrawer::KColorSticks : CIndexDrawer::KPlainLine, 0, 1,
                                          CNodeData::KNoColor, 0));
    CNodeSequence* nodes = CreateNodes();
    // The bare name stays on the node sequence, while the curve title is rebuilt from name plus
    // value suffix at each update. Without it the titles would lose their label.
    nodes->m_StrName = TrendSideCurveName(id);
    nodes->SetUserData(pData);
    curve->AttachNodes(nodes);
    curve->m_clrCurve = GetIoViewColor((E_SysColor)(ESCGuideLine1 + (int)(i % 16)));
  }
  // Filling waits until all curves exist, since the paired updates return early if either of their
  // two lines is missing.
  UpdateTrendSideData();
  Invalidate(FALSE);
}

// Looks the curve up again on each call instead of holding pointers, so a curve that has been
// removed is reported as null rather than left dangling. Callers have to expect null, for instance
// when another button's curves are shown.
CChartCurve* CIoViewTrend::FindTrendSideCurve(int iId) const
{
  if (iId < 1 || iId > 8 || m_aSubRegions.GetSize() != 2) return nullptr;
  auto it = m_mapTrendCurveNo.find(iId);
  if (it == m_mapTrendCurveNo.end()) return nullptr;
  CChartRegion* region = m_aSubRegions[1].m_pSubRegionMain;
  for (int i = 0; region && i < region->GetCurveCount(); i++)
    if (region->GetCurve(i)->GetID() == it->second) return region->GetCurve(i);
  return nullptr;
}

// Keeps the nodes whose time lies within the current segment, both ends included. Without a
// segment range the nodes stay untouched; if none fall inside, the sequence is emptied. Nodes need
// to be in ascending time order.
void CIoViewTrend::TrimToCurSegment(CNodeSequence* pNodes) const
{
  if (!pNodes) return;
  CGmtTime begin;
  CGmtTime end;
  if (!GetCurSegmentRange(begin, end)) return;
  CArray<CNodeData, CNodeData&>& nodes = pNodes->m_aNodes;
  if (nodes.IsEmpty()) return;
  int first = pNodes->NearestIndexOfId(begin.GetTime());
  int last = pNodes->NearestIndexOfId(end.GetTime());
  if (first < 0 || last < 0) {
    pNodes->RemoveAll();
    return;
  }
  // The nearest node can lie just outside the segment, so each end moves inward by one if needed.
  // For a segment 600..1200 with nodes 540, 720, 1080 and 1260, the lookups land on 540 and 1260,
  // and the kept range becomes 720..1080.
  if (nodes[first].m_iID < begin.GetTime()) first++;
  if (nodes[last].m_iID > end.GetTime()) last--;
  // After the inward step the ends can cross or leave the array, as when all nodes lie on one side
  // of the segment or in a gap around it.
  if (first > last || first >= nodes.GetSize() || last < 0) {
    pNodes->RemoveAll();
    return;
  }
  CArray<CNodeData, CNodeData&> kept;
  for (int i = first; i <= last; i++) kept.Add(nodes[i]);
  nodes.Copy(kept);
}

void CIoViewTrend::UpdateTrendSideData()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return;
  // The main region is handled first and regardless of the button; for an instrument without
  // breadth data this call hides the second index line and brings the average line back.
  if (IsBreadthIndexMerch(m_aMerchDatas[0]->m_pMerchNode))
    UpdateLongShortCurve();
  else
    UpdateGeneralNormalCurve();
  switch (GetCurTrendBtnType()) {
    case ETBVolRatio: UpdateVolRatioData(); break;
    case ETBBuySellForce: UpdateBuySellForceData(); break;
    case ETBAuction: RebuildAuctionNodes(); break;
    case ETBLongShort: UpdateLongShortData(); break;
    case ETBRiseFall: UpdateRiseFallData(); break;
    default: break;
  }
}

// Returns the view data's own array, not a copy, so callers only read it. Null covers a missing
// view, a missing instrument and one that is not a breadth index.
CArray<T_GeneralNormal>* CIoViewTrend::BreadthRecords() const
{
  if (!m_pViewData || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return nullptr;
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  if (!IsBreadthIndexMerch(merch)) return nullptr;
  return m_pViewData->GetGeneralNormalArray(merch);
}

void CIoViewTrend::UpdateLongShortData()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || m_aSubRegions.GetSize() != 2) return;
  CChartCurve* curve = FindTrendSideCurve(1);
  if (!curve || !curve->GetNodes()) return;
  CNodeSequence* nodes = curve->GetNodes();
  // The zero suffix is set before any early outcome, so a curve without records still has a
  // complete title.
  nodes->m_StrSuffix = L":0.00";
  nodes->RemoveAll();
  // Under another button the record pointer stays null, which leaves the curve empty with its zero
  // suffix.
  CArray<T_GeneralNormal>* records = GetCurTrendBtnType() == ETBLongShort ? BreadthRecords() : nullptr;
  if (records) {
    for (INT_PTR i = 0; i < records->GetSize(); i++)
      nodes->Add(TrendSideNode((*records)[i].m_iTime, TrendLongShortRatio((*records)[i])));
    TrimToCurSegment(nodes);
    // Taken after trimming, so the title shows the last value inside the current segment rather
    // than the last one received.
    if (nodes->GetSize() > 0)
      nodes->m_StrSuffix = L":" + FloatToString(nodes->m_aNodes[nodes->GetSize() - 1].m_fClose, 2, TRUE, FALSE, FALSE);
  }
  curve->m_StrTitle = nodes->m_StrName + nodes->m_StrSuffix;
}

// Fills two value lines and, if given, the sticks that show their difference around a middle
// level. The target sequences must be empty beforehand, since nodes are only appended. Extremes
// are taken over all values before trimming, so records outside the segment also influence the
// middle.
void CIoViewTrend::FillPairWithMiddle(CNodeSequence* pFirst, CNodeSequence* pSecond, CChartCurve* pSticks,
                                      const std::vector<std::pair<int64_t, std::pair<float, float>>>& values) const
{
  CNodeSequence* sticks = pSticks ? pSticks->GetNodes() : nullptr;
  float high = 0.0f;
  // Starting at 0 means low never rises above zero, so for counts and volumes the scale begins at
  // 0 however large the smallest value is.
  float low = 0.0f;
  bool any = false;
  for (const auto& v : values) {
    high = any ? std::max({high, v.second.first, v.second.second}) : std::max(v.second.first, v.second.second);
    low = std::min({low, v.second.first, v.second.second});
    any = true;
  }
  // Half the span is the level where both sides are equal. With 3000 as high and 0 as low it is
  // 1500.
  const float middle = (high - low) / 2.0f;
  for (const auto& v : values) {
    pFirst->Add(TrendSideNode(v.first, v.second.first));
    pSecond->Add(TrendSideNode(v.first, v.second.second));
    // Half the difference keeps a stick within the span. With middle 1500, a pair of 3000 and 1000
    // gives 1000 + 1500 = 2500, the reverse pair gives 500, and equal values land exactly on the
    // middle.
    if (sticks) sticks->Add(TrendSideNode(v.first, (v.second.first - v.second.second) / 2.0f + middle));
  }
  if (pSticks) {
    // The axis base has to be the same middle that was added to the stick values; otherwise equal
    // pairs would no longer sit on the base line.
    pSticks->SetForceRange(low, CChartCurve::KNoForceMax);
    pSticks->SetAxisBase(middle, TRUE);
  }
  TrimToCurSegment(pFirst);
  TrimToCurSegment(pSecond);
  if (sticks) TrimToCurSegment(sticks);
  for (CNodeSequence* n : {pFirst, pSecond})
    if (n->GetSize() > 0) n->m_StrSuffix = L":" + FloatToString(n->m_aNodes[n->GetSize() - 1].m_fClose, 0, TRUE, FALSE, FALSE);
}

void CIoViewTrend::UpdateRiseFallData()
{
  CChartCurve* rise = FindTrendSideCurve(2);
  CChartCurve* fall = FindTrendSideCurve(3);
  CChartCurve* sticks = FindTrendSideCurve(4);
  // Both lines are required, while the stick curve may be absent; FillPairWithMiddle accepts null
  // for it.
  if (!rise || !fall || !rise->GetNodes() || !fall->GetNodes()) return;
  for (CChartCurve* c : {rise, fall, sticks})
    if (c && c->GetNodes()) c->GetNodes()->RemoveAll();
  // FillPairWithMiddle replaces the suffix only when nodes remain after trimming, so this zero is
  // what an empty segment shows.
  rise->GetNodes()->m_StrSuffix = L":0";
  fall->GetNodes()->m_StrSuffix = L":0";
  CArray<T_GeneralNormal>* records = GetCurTrendBtnType() == ETBRiseFall ? BreadthRecords() : nullptr;
  if (records) {
    std::vector<std::pair<int64_t, std::pair<float, float>>> values;
    for (INT_PTR i = 0; i < records->GetSize(); i++)
      values.push_back({(*records)[i].m_iTime, {(float)(*records)[i].m_uiRiseCount, (float)(*records)[i].m_uiFallCount}});
    FillPairWithMiddle(rise->GetNodes(), fall->GetNodes(), sticks, values);
  }
  for (CChartCurve* c : {rise, fall}) c->m_StrTitle = c->GetNodes()->m_StrName + c->GetNodes()->m_StrSuffix;
}

// Reads the series stored on the merch itself, not the breadth records, and rebuilds it completely
// each time; there is no incremental append.
void CIoViewTrend::UpdateVolRatioData()
{
  CChartCurve* curve = FindTrendSideCurve(5);
  if (!curve || !curve->GetNodes() || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  CNodeSequence* nodes = curve->GetNodes();
  nodes->RemoveAll();
  nodes->m_StrSuffix = L":0.00";
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  if (merch && GetCurTrendBtnType() == ETBVolRatio) {
    for (INT_PTR i = 0; i < merch->m_aTrendIndexs.GetSize(); i++)
      nodes->Add(TrendSideNode(merch->m_aTrendIndexs[i].m_Time, merch->m_aTrendIndexs[i].m_fVolumeRate));
    TrimToCurSegment(nodes);
    if (nodes->GetSize() > 0)
      nodes->m_StrSuffix = L":" + FloatToString(nodes->m_aNodes[nodes->GetSize() - 1].m_fClose, 2, TRUE, FALSE, FALSE);
  }
  curve->m_StrTitle = nodes->m_StrName + nodes->m_StrSuffix;
}

void CIoViewTrend::UpdateBuySellForceData()
{
  CChartCurve* bid = FindTrendSideCurve(6);
  CChartCurve* ask = FindTrendSideCurve(7);
  CChartCurve* sticks = FindTrendSideCurve(8);
  if (!bid || !ask || !bid->GetNodes() || !ask->GetNodes() || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  for (CChartCurve* c : {bid, ask, sticks})
    if (c && c->GetNodes()) c->GetNodes()->RemoveAll();
  bid->GetNodes()->m_StrSuffix = L":0";
  ask->GetNodes()->m_StrSuffix = L":0";
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  if (merch && GetCurTrendBtnType() == ETBBuySellForce) {
    // Volumes are divided by the market's scale when that exceeds 1: a sum of 12300 with scale 100
    // is drawn as 123. A missing market or a scale of 0 or 1 leaves the numbers unchanged and
    // avoids dividing by zero.
    const float unit = merch->m_pMarket && merch->m_pMarket->m_iVolScale > 1 ? (float)merch->m_pMarket->m_iVolScale : 1.0f;
    std::vector<std::pair<int64_t, std::pair<float, float>>> values;
    for (INT_PTR i = 0; i < merch->m_aTrendIndexs.GetSize(); i++) {
      const T_MerchTrendIndex& t = merch->m_aTrendIndexs[i];
      values.push_back({t.m_Time, {t.m_fBuyVolumeSum / unit, t.m_fSellVolumeSum / unit}});
    }
    FillPairWithMiddle(bid->GetNodes(), ask->GetNodes(), sticks, values);
  }
  for (CChartCurve* c : {bid, ask}) c->m_StrTitle = c->GetNodes()->m_StrName + c->GetNodes()->m_StrSuffix;
}

// ---- main region: second index line and long/short sticks -----------------------------------------------------

bool CIoViewTrend::EnsureLongShortCurve()
{
  if (!m_pLongShortCurve && m_pRegionMain && !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0]) {
    m_pLongShortCurve = m_pRegionMain->CreateCurve(KTrendLongShortFlags);
    m_pLongShortCurve->m_StrTitle = CString();
    m_pLongShortCurve->SetNodeDrawer(new CIndexDrawer(this, CIndexDrawer::KColorSticks, 0, 1, CNodeData::KNoColor, 0));
    CNodeSequence* nodes = CreateNodes();
    nodes->SetUserData(m_aMerchDatas[0]);
    m_pLongShortCurve->AttachNodes(nodes);
    m_pLongShortCurve->SetAxisMode(m_iAxisYType);
  }
  return m_pLongShortCurve != nullptr;
}

// Draws the long/short ratio as sticks in the price chart. Ratios have no price scale of their
// own, so they are normalised to part of the price axis around its base and then converted to
// prices. In history mode only the index line is refreshed and the sticks keep their nodes.
void CIoViewTrend::UpdateLongShortCurve()
{
  if (!EnsureLongShortCurve()) return;
  // Comes before the layout call so that the axis read further down is computed with the index
  // line's current nodes in place.
  UpdateGeneralNormalCurve();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode || m_bHistoryTrend) return;
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  CNodeSequence* nodes = m_pLongShortCurve->GetNodes();
  if (!nodes) return;
  // The stick heights are derived from the axis limits, so the layout has to be recalculated
  // before GetAxisY is asked for them.
  CalcLayoutRegions(TRUE);
  nodes->RemoveAll();
  CArray<T_GeneralNormal>* records = GetMerchKind(merch) == 3 ? BreadthRecords() : nullptr;
  CPriceToAxisYObject axis;
  float base = 0.0f;
  // Without records or a usable axis the function leaves with the sticks already cleared, so no
  // values scaled to an older axis remain.
  if (!records || !m_pLongShortCurve->GetAxisY(axis) || !axis.GetBaseAxisValue(base) || !(axis.GetMax() > axis.GetMin()))
    return;
  for (INT_PTR i = 0; i < records->GetSize(); i++)
    nodes->Add(TrendSideNode((*records)[i].m_iTime, TrendLongShortRatio((*records)[i])));
  TrimToCurSegment(nodes);
  if (nodes->GetSize() == 0) return;
  // The extremes are taken from the trimmed nodes, so the tallest stick of the visible segment
  // sets the scale.
  float rmax = -FLT_MAX;
  float rmin = FLT_MAX;
  for (int i = 0; i < nodes->GetSize(); i++) {
    rmax = std::max(rmax, nodes->m_aNodes[i].m_fClose);
    rmin = std::min(rmin, nodes->m_aNodes[i].m_fClose);
  }
  const float e = std::max(std::fabs(rmax), std::fabs(rmin));
  // The strongest ratio may reach a third of the distance from base to axis top, which leaves the
  // price line room.
  const float d = (axis.GetMax() - base) / 3.0f;
  for (int i = 0; i < nodes->GetSize(); i++) {
    // Example with base 0 and axis maximum 3: d is 1, and with a largest absolute ratio of 0.5 a
    // ratio of -0.25 becomes -0.5, below the base. If all ratios are 0 or there is no room above
    // the base, every stick collapses onto the base.
    const float axisValue = e > 0.0f && d > 0.0f ? base + nodes->m_aNodes[i].m_fClose / e * d : base;
    float price = 0.0f;
    // Curve nodes carry prices, while the computation above is in axis units, so the value is
    // converted back before it is stored.
    axis.AxisValueToPrice(axisValue, price);
    nodes->m_aNodes[i].m_fClose = price;
  }
  TrimToCurSegment(nodes);
}

// Recognises the average line by its flag bit alone and returns the first match. Null is a normal
// result that callers check.
CChartCurve* CIoViewTrend::FindAvgCurve() const
{
  for (int i = 0; m_pRegionMain && i < m_pRegionMain->GetCurveCount(); i++)
    if (m_pRegionMain->GetCurve(i)->m_iFlag & KTrendAvgCurveMark) return m_pRegionMain->GetCurve(i);
  return nullptr;
}

// Maintains the second index line, which takes the place of the average line for breadth indexes:
// one is hidden whenever the other is shown. The curve is created once and later hidden and
// emptied rather than deleted, so switching instruments can reuse it.
void CIoViewTrend::UpdateGeneralNormalCurve()
{
  if (!m_pRegionMain || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return;
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  CChartCurve* avg = FindAvgCurve();
  if (!IsBreadthIndexMerch(merch)) {
    if (m_pGeneralNormalCurve) {
      if (m_pGeneralNormalCurve->GetNodes()) m_pGeneralNormalCurve->GetNodes()->RemoveAll();
      m_pGeneralNormalCurve->m_iFlag |= KTrendCurveHidden;
    }
    if (avg) avg->m_iFlag &= ~KTrendCurveHidden;
    return;
  }
  if (!m_pGeneralNormalCurve) {
    m_pGeneralNormalCurve = m_pRegionMain->CreateCurve(KTrendGeneralNormalFlags);
    m_pGeneralNormalCurve->m_StrTitle = CString();
    m_pGeneralNormalCurve->m_clrCurve = GetIoViewColor(ESCAmount);
    auto* drawer = new CChartDrawer(this, CChartDrawer::KAvgLine);
    drawer->SetCustomColor(GetIoViewColor(ESCAmount));
    m_pGeneralNormalCurve->SetNodeDrawer(drawer);
    CNodeSequence* nodes = CreateNodes();
    nodes->SetUserData(m_aMerchDatas[0]);
    m_pGeneralNormalCurve->AttachNodes(nodes);
    m_pGeneralNormalCurve->SetAxisMode(m_iAxisYType);
  }
  CNodeSequence* nodes = m_pGeneralNormalCurve->GetNodes();
  nodes->RemoveAll();
  const float base = GetTrendBasePrice();
  CArray<T_GeneralNormal>* records = BreadthRecords();
  // The line is expressed relative to the base price, so without a positive base no nodes are
  // produced.
  if (records && base > 0.0f)
    for (INT_PTR i = 0; i < records->GetSize(); i++) {
      // m_fIndexLine acts as a fraction of the base: base 3000 and 0.01 give 3030.
      CNodeData node = TrendSideNode((*records)[i].m_iTime, base + (*records)[i].m_fIndexLine * std::fabs(base));
      // Close and average carry the same value, so the line is the same whichever of the two
      // fields is read.
      node.m_fAvg = node.m_fClose;
      nodes->Add(node);
    }
  TrimToCurSegment(nodes);
  m_pGeneralNormalCurve->m_iFlag &= ~KTrendCurveHidden;
  if (avg) avg->m_iFlag |= KTrendCurveHidden;
}

// Applies the same exchange of the two lines as UpdateGeneralNormalCurve, but neither creates the
// curve nor fills it; for breadth indexes the existing nodes are kept.
void CIoViewTrend::ShowGeneralNormalCurve()
{
  const bool breadth = !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && IsBreadthIndexMerch(m_aMerchDatas[0]->m_pMerchNode);
  CChartCurve* avg = FindAvgCurve();
  if (breadth) {
    if (m_pGeneralNormalCurve) m_pGeneralNormalCurve->m_iFlag &= ~KTrendCurveHidden;
    if (avg) avg->m_iFlag |= KTrendCurveHidden;
  } else {
    if (m_pGeneralNormalCurve) {
      if (m_pGeneralNormalCurve->GetNodes()) m_pGeneralNormalCurve->GetNodes()->RemoveAll();
      m_pGeneralNormalCurve->m_iFlag |= KTrendCurveHidden;
    }
    if (avg) avg->m_iFlag &= ~KTrendCurveHidden;
  }
}

// Adjusts visibility only. Sticks hidden for another instrument keep their nodes until
// UpdateLongShortCurve clears them.
void CIoViewTrend::UpdateMainBreadthCurves()
{
  ShowGeneralNormalCurve();
  if (!m_pLongShortCurve) return;
  const bool breadth = !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && IsBreadthIndexMerch(m_aMerchDatas[0]->m_pMerchNode);
  if (breadth)
    m_pLongShortCurve->m_iFlag &= ~KTrendCurveHidden;
  else
    m_pLongShortCurve->m_iFlag |= KTrendCurveHidden;
}

// ---- value texts of the side curves ---------------------------------------------------------------------------

BOOL CIoViewTrend::GetCurveValueText(CChartCurve* pCurve, int x, int y, BOOL bAtLast, CString& text)
{
  const E_TrendBtnType type = GetCurTrendBtnType();
  if (type != ETBVolRatio && type != ETBBuySellForce && type != ETBLongShort && type != ETBRiseFall) return FALSE;
  if (!pCurve || m_aSubRegions.GetSize() != 2 || pCurve->GetParentRegion() != m_aSubRegions[1].m_pSubRegionMain) return FALSE;
  CNodeSequence* nodes = pCurve->GetNodes();
  if (!nodes || nodes->m_StrName.IsEmpty()) return FALSE;
  // Ratios need two decimals; counts and volumes are shown whole, matching the suffixes set by the
  // Update functions.
  const int decimals = type == ETBLongShort || type == ETBVolRatio ? 2 : 0;
  bool has = false;
  float value = 0.0f;
  if (bAtLast) {
    if (nodes->GetSize() > 0) {
      value = nodes->m_aNodes[nodes->GetSize() - 1].m_fClose;
      has = true;
    }
  } else if (nodes->GetSize() > 0) {
    CChartRegion* region = pCurve->GetParentRegion();
    int index = -1;
    // XToNodeIndex is given x relative to the region's left edge. Its index is checked against the
    // node count before use.
    if (pCurve->XToNodeIndex(x - region->GetRect().left, index) && index >= 0 && index < nodes->GetSize()) {
      value = nodes->m_aNodes[index].m_fClose;
      has = true;
    } else {
      // Fallback by time: the axis slot under x gives a position in the main curve, whose node ID
      // is then looked up among the side nodes. Going through the ID matters because the side
      // curve may have fewer nodes than the main one, so positions need not agree.
      const CArray<CAxisNode, CAxisNode&>& axis = region->GetXAxisNodes();
      int at = -1;
      for (INT_PTR i = 0; i < axis.GetSize() && at < 0; i++)
        if (x >= axis[i].m_iStartPixel && x <= axis[i].m_iEndPixel) at = (int)i;
      int found = -1;
      if (at >= 0 && m_pRegionMain && m_pRegionMain->GetMainCurve() && m_pRegionMain->GetMainCurve()->GetNodes()) {
        CNodeSequence* mainNodes = m_pRegionMain->GetMainCurve()->GetNodes();
        if (at < mainNodes->GetSize()) found = nodes->IndexOfId(mainNodes->m_aNodes[at].m_iID);
      }
      // If no node has that time the last one is used; it exists because this branch requires a
      // non-empty sequence.
      if (found < 0) found = nodes->GetSize() - 1;
      value = nodes->m_aNodes[found].m_fClose;
      has = true;
    }
  }
  if (!has || value == FLT_MAX || value == FLT_MIN)
    text = L":" + FloatToString(0.0f, decimals, FALSE, FALSE, FALSE);
  else
    text = L":" + FloatToString(value, decimals, TRUE, FALSE, FALSE);
  return TRUE;
}
