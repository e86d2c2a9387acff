/*
 * Places a curve's nodes on its chart region and passes the placed records to the node drawer. A
 * value range is gathered from the nodes, and the range given to SetAxisRange sets up the
 * price-to-y conversion that most drawing relies on, so it has to be set before Draw. Draw then
 * matches nodes to the region's X-axis nodes, either by id with fresh records on each paint, or by
 * index with records kept between paints. Node sequences and drawers can be shared between curves,
 * and the last holder to let go deletes them. The draw cache can also be moved from one curve to
 * another.
 */
#include "chart/ChartCurve.h"

#include <cstring>

#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/IndexDrawer.h"
#include "chart/NodeDrawer.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"

CChartCurve::CChartCurve(CChartRegion* pRegion, uint32_t dwFlags) : m_pParentRegion(pRegion) { m_iFlag = dwFlags; }

// DetachNodes can call back into the region's view parameters, so the parent region must still
// exist when a curve that holds nodes is destroyed.
CChartCurve::~CChartCurve()
{
  m_pCacheNodes.reset();
  DetachNodes();
  ReleaseNodeDrawer();
}

void CChartCurve::SetAsMainCurve()
{
  if (m_pParentRegion) m_pParentRegion->SetMainCurve(this);
}

// The forced limits can widen the range found in RangeOver but never narrow it: values from 3 to 8
// with a forced 0 to 5 give 0 to 8.
void CChartCurve::SetForceRange(float fMin, float fMax)
{
  m_fForceMin = fMin;
  m_fForceMax = fMax;
}

void CChartCurve::SetNodeDrawer(CNodeDrawer* pDrawer)
{
  // The new hold is taken before the old one is given up. Setting the same drawer again would
  // otherwise drop its count to zero and delete it while it is still wanted.
  if (pDrawer) pDrawer->AddRef();
  ReleaseNodeDrawer();
  m_pNodeDrawer = pDrawer;
}

void CChartCurve::ReleaseNodeDrawer()
{
  if (!m_pNodeDrawer) return;
  if (m_pNodeDrawer->Release() == 0) delete m_pNodeDrawer;
  // The curve no longer holds the drawer, whoever else does: a second release would take another curve's hold.
  m_pNodeDrawer = nullptr;
}

void CChartCurve::AttachNodes(CNodeSequence* pNodes)
{
  if (pNodes) pNodes->AddCurve(this);
  DetachNodes();
  m_pNodes = pNodes;
}

// Gives up this curve's hold on its sequence. While other curves hold it nothing more happens; the
// last one out tells the region's view parameters, empties the sequence and deletes it. Pointers
// to the sequence kept elsewhere are invalid after that.
void CChartCurve::DetachNodes()
{
  CNodeSequence* nodes = m_pNodes;
  // Cleared before the calls below, so OnNodesReleased meets a curve without nodes, and a repeated
  // detach returns at once.
  m_pNodes = nullptr;
  if (!nodes) return;
  if (nodes->RemoveCurve(this) > 0) return;
  CChartRegionViewParam* vp = m_pParentRegion ? m_pParentRegion->GetChartViewParam() : nullptr;
  if (vp) {
    // Both calls get the sequence while it is still filled; it is emptied and deleted after them.
    vp->OnNodesReleased(m_pParentRegion, this, nodes);
    vp->RemoveNodes(nodes);
  }
  nodes->RemoveAll();
  delete nodes;
}

// Picks one kind when several flags are set, in the order of the list: OHLC together with close
// counts as OHLC. Returns 0 when none is set. RangeOver, by contrast, reads the values of each
// flag that is set.
int CChartCurve::GetValueKind(uint32_t dwFlags)
{
  for (uint32_t kind : {KValueOHLC, KValueClose, KValueAmount, KValueVolume, KValueAvg})
    if (dwFlags & kind) return (int)kind;
  return 0;
}

BOOL CChartCurve::IsShowTitle() const { return m_pNodeDrawer ? m_pNodeDrawer->IsShowTitle() : FALSE; }

BOOL CChartCurve::IsExcludeFromAxis() const { return m_pNodeDrawer ? m_pNodeDrawer->IsExcludeFromAxis() : FALSE; }

// Counts from 0 and passes over empty nodes: in the sequence empty, A, empty, B, an n of 1 gives
// B. The output is also the loop's working copy, so after a FALSE from the search it holds the
// last node looked at, not its former value.
BOOL CChartCurve::GetNthValidNode(int n, CNodeData& node) const
{
  if (!m_pNodes || n < 0 || n >= m_pNodes->GetSize()) return FALSE;
  int found = -1;
  for (int i = 0; i < m_pNodes->GetSize(); i++) {
    node = m_pNodes->m_aNodes[i];
    if (!(node.m_iFlag & CNodeData::KEmpty) && ++found == n) return TRUE;
  }
  return FALSE;
}

BOOL CChartCurve::GetNthValidNodeFromEnd(int n, CNodeData& node) const
{
  if (!m_pNodes || n < 0 || n >= m_pNodes->GetSize()) return FALSE;
  int found = -1;
  for (int i = m_pNodes->GetSize() - 1; i >= 0; i--) {
    node = m_pNodes->m_aNodes[i];
    if (!(node.m_iFlag & CNodeData::KEmpty) && ++found == n) return TRUE;
  }
  return FALSE;
}

// Does not look at the empty flag, so the close of an empty node is returned as it is stored.
BOOL CChartCurve::GetNodeClose(int i, float& value) const
{
  if (!m_pNodes || i < 0 || i >= m_pNodes->GetSize()) return FALSE;
  value = m_pNodes->m_aNodes[i].m_fClose;
  return TRUE;
}

// The plot rectangle in region-relative y: its left at 0 and its top at the region's top margin.
CRect CChartCurve::AxisRect() const
{
  // For a region whose top is at 300 with a plot from 320 to 500, the result runs from 20 to 200.
  // The y values of the conversions below are therefore region-relative and need RegionToClientY
  // before they are drawn.
  if (!m_pParentRegion) return CRect(0, 0, 0, 0);
  const CRect plot = m_pParentRegion->GetPlotRect();
  const int top = plot.top - m_pParentRegion->GetRect().top;  // the region's top margin
  return CRect(0, top, plot.Width(), top + plot.Height());
}

BOOL CChartCurve::ValueToY(float value, int& y, BOOL clip) const { return m_AxisY.PriceToY(AxisRect(), value, y, clip); }

BOOL CChartCurve::ValueToYClip(float value, int& y) const
{
  y = 0;
  return ValueToY(value, y, TRUE);
}

BOOL CChartCurve::YToValue(int y, float& value, BOOL clip) const { return m_AxisY.YToPrice(AxisRect(), y, value, clip); }

BOOL CChartCurve::YToValueClip(int y, float& value) const
{
  value = 0.0f;
  return YToValue(y, value, TRUE);
}

BOOL CChartCurve::AxisValueToY(float axis, int& y) const { return m_AxisY.AxisValueToY(AxisRect(), axis, y, TRUE); }

BOOL CChartCurve::YToAxisValue(int y, float& axis) const { return m_AxisY.YToAxisValue(AxisRect(), y, axis, TRUE); }

// Linear scale over the curve's own range, bypassing m_AxisY. The result is in client coordinates,
// unlike that of ValueToY. With the plot's bottom at 200, a height of 100 and a range of 0 to 10,
// the value 2.5 gives 175. Values outside the range and a range of zero width are refused, the
// latter before it can divide by zero.
BOOL CChartCurve::RangeValueToY(float value, int& y) const
{
  if (!m_pParentRegion) return FALSE;
  if (value > m_fRangeMax || value < m_fRangeMin || m_fRangeMax == m_fRangeMin) return FALSE;
  const CRect plot = m_pParentRegion->GetPlotRect();
  y = plot.bottom - (int)((float)plot.Height() * (value - m_fRangeMin) / (m_fRangeMax - m_fRangeMin));
  y = m_pParentRegion->ClampYToPlot(y);
  return TRUE;
}

// The conversion is copied out even when the range is not valid; the return value tells whether it
// may be used.
BOOL CChartCurve::GetAxisY(CPriceToAxisYObject& out) const
{
  out = m_AxisY;
  return m_bRangeValid;
}

void CChartCurve::SetAxisMode(int mode)
{
  m_iAxisMode = mode;
  m_AxisY.SetParams(mode, m_AxisY.GetMin(), m_AxisY.GetMax(), m_AxisY.GetBase());
}

// Without bApply the base is just stored, and reaches m_AxisY with the next SetAxisRange or a
// later call that applies it.
void CChartCurve::SetAxisBase(float base, BOOL bApply)
{
  m_fAxisBase = base;
  if (bApply) m_AxisY.SetParams(m_AxisY.GetType(), m_AxisY.GetMin(), m_AxisY.GetMax(), base);
}

// Finds the lowest and highest value in the nodes first to last, both included. The callers have
// checked that the sequence exists and the indexes lie inside it. In the percent and ratio-log
// modes the results are axis values, not prices. On FALSE the outputs are not a usable range.
BOOL CChartCurve::RangeOver(int first, int last, float& fMin, float& fMax)
{
  fMin = KNoForceMin;
  fMax = KNoForceMax;
  auto take = [&](float v) {
    if (v > fMax) fMax = v;
    if (v < fMin) fMin = v;
  };
  // The values the curve's kinds read, found once for the walk over the nodes.
  const bool ohlc = (m_iFlag & KValueOHLC) != 0;
  const bool close = (m_iFlag & KValueClose) != 0;
  const bool avg = (m_iFlag & KValueAvg) != 0;
  const bool amount = (m_iFlag & KValueAmount) != 0;
  const bool volume = (m_iFlag & KValueVolume) != 0;
  const CNodeData* nodes = m_pNodes->GetNodeArray().GetData();
  for (int i = first; i <= last; i++) {
    const CNodeData& node = nodes[i];
    // Empty nodes and those marked as outside the range must not stretch the axis.
    if (node.m_iFlag & (CNodeData::KEmpty | CNodeData::KNoRange)) continue;
    if (ohlc) {
      take(node.GetMaxPrice());
      take(node.GetMinPrice());
    }
    if (close) take(node.m_fClose);
    if (avg) take(node.m_fAvg);
    if (amount) take(node.m_fAmount);
    if (volume) take(node.m_fVolume);
  }
  // Markers still in place mean that no node gave a value. The test comes before the forced limits
  // are applied, so these alone never make a range.
  if (fMax == KNoForceMax || fMin == KNoForceMin) return FALSE;
  if (m_fForceMax > fMax) fMax = m_fForceMax;
  if (m_fForceMin < fMin) fMin = m_fForceMin;
  if (m_iFlag & KDroppable) {
    const auto* index = dynamic_cast<const CIndexDrawer*>(m_pNodeDrawer);
    if (index && (index->GetKind() == 1 || index->GetKind() == 2)) {
      // Volume bars and sticks stand on zero.
      if (fMin > 0.0f) fMin = 0.0f;
      m_AxisY.SetFlatAtTop(0);
    }
  }
  // These modes measure from the base, so there is no range without one. The conversion comes last
  // because the forced limits and the zero line above are in the curve's own values.
  if (m_iAxisMode == CPriceToAxisYObject::ETypePercent || m_iAxisMode == CPriceToAxisYObject::ETypeRatioLog) {
    if (m_fAxisBase == CPriceToAxisYObject::KNoValue) return FALSE;
    float axisMin = 0.0f;
    float axisMax = 0.0f;
    if (!CPriceToAxisYObject::PriceToAxisValue(m_iAxisMode, m_fAxisBase, fMin, axisMin) ||
        !CPriceToAxisYObject::PriceToAxisValue(m_iAxisMode, m_fAxisBase, fMax, axisMax))
      return FALSE;
    fMin = axisMin;
    fMax = axisMax;
  }
  return TRUE;
}

BOOL CChartCurve::GetValueRange(float& fMin, float& fMax)
{
  if (!m_pNodes || m_pNodes->GetSize() == 0) {
    fMin = fMax = 0.0f;
    return FALSE;
  }
  return RangeOver(0, m_pNodes->GetSize() - 1, fMin, fMax);
}

// Limits the range to the nodes between two ids. Ids of zero or below and a reversed pair are
// refused with both outputs set to zero; a failed lookup returns FALSE and leaves the outputs
// untouched.
BOOL CChartCurve::GetValueRangeByIds(int64_t id1, int64_t id2, float& fMin, float& fMax)
{
  if (!m_pNodes || m_pNodes->GetSize() == 0 || id1 <= 0 || id2 <= 0 || id1 > id2) {
    fMin = fMax = 0.0f;
    return FALSE;
  }
  int first = -1;
  int last = -1;
  if (!m_pNodes->LookupNearestId(id1, first) || !m_pNodes->LookupNearestId(id2, last)) return FALSE;
  const int count = m_pNodes->GetSize();
  if (first < 0 || first >= count || last < 0 || last >= count || last < first) return FALSE;
  return RangeOver(first, last, fMin, fMax);
}

BOOL CChartCurve::GetAxisRange(float& fMin, float& fMax)
{
  fMin = m_fRangeMin;
  fMax = m_fRangeMax;
  return m_bRangeValid;
}

// Stores the limits even when they are not valid, so GetAxisRange can return them together with
// FALSE. An invalid marker as the maximum overrides bValid. An invalid range gives m_AxisY a
// minimum of 0 above a maximum of -1.
void CChartCurve::SetAxisRange(float fMin, float fMax, BOOL bValid)
{
  m_fRangeMin = fMin;
  m_fRangeMax = fMax;
  m_bRangeValid = bValid;
  if (m_bRangeValid && IsInvalidMarker(fMax)) m_bRangeValid = FALSE;
  if (m_bRangeValid)
    m_AxisY.SetParams(m_iAxisMode, fMin, fMax, m_fAxisBase);
  else
    m_AxisY.SetParams(m_iAxisMode, 0.0f, -1.0f, m_fAxisBase);
}

// Takes a region-relative x and finds the X-axis node under it. Inside the plot, a place before
// the first node gives the first and one after the last gives the last; a place outside the plot
// gives FALSE.
BOOL CChartCurve::XToNodeIndex(int x, int& index)
{
  if (!m_pParentRegion) return FALSE;
  const auto& axis = m_pParentRegion->GetXAxisNodes();
  const int count = (int)axis.GetSize();
  if (count == 0) return FALSE;
  m_pParentRegion->RegionToClientX(x);
  const CRect plot = m_pParentRegion->GetPlotRect();
  if (x < plot.left || x > plot.right) return FALSE;
  if (x < axis[0].m_iStartPixel) {
    index = 0;
    return TRUE;
  }
  if (x > axis[count - 1].m_iEndPixel) {
    index = count - 1;
    return TRUE;
  }
  // Binary search over the nodes' pixel spans, both edges included, which needs the axis nodes in
  // rising x order. With spans 10-19, 20-29 and 30-39, x 25 is found at once at index 1. An x in a
  // gap between two spans ends the loop and returns FALSE.
  int lo = 0;
  int hi = count - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (x < axis[mid].m_iStartPixel)
      hi = mid - 1;
    else if (x > axis[mid].m_iEndPixel)
      lo = mid + 1;
    else {
      index = mid;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CChartCurve::NodeIndexToX(int index, int& x)
{
  if (!m_pParentRegion) return FALSE;
  const auto& axis = m_pParentRegion->GetXAxisNodes();
  if (index < 0 || index >= (int)axis.GetSize()) return FALSE;
  x = axis[index].m_iCenterPixel;
  m_pParentRegion->ClientToRegionX(x);
  return TRUE;
}

// Uses the axis index directly as an index into the curve's nodes, so the id is right for a curve
// whose nodes run one to one with the axis nodes.
BOOL CChartCurve::XToNodeId(int x, int64_t& id)
{
  if (!m_pNodes) return FALSE;
  int index = -1;
  if (!XToNodeIndex(x, index)) return FALSE;
  if (index < 0 || index >= m_pNodes->GetSize()) return FALSE;
  id = m_pNodes->m_aNodes[index].m_iID;
  return TRUE;
}

// Drawing -------------------------------------------------------------------------------------------------------

bool CChartCurve::PlaceRecord(CNodeDrawerData& r, bool clip, bool ownScale, bool convertClient)
{
  // One conversion: the value's client y limited to the plot, or false.
  auto convert = [&](float value, int32_t& word) -> bool {
    int y = -1;
    // RangeValueToY already returns a clamped client y, so neither the conversion nor the clamp
    // below applies.
    if (ownScale) {
      if (!RangeValueToY(value, y)) return false;
      word = y;
      return true;
    }
    const bool ok = ValueToY(value, y, clip);
    if (!ok && !clip) return false;
    if (convertClient) {
      m_pParentRegion->RegionToClientY(y);
      y = m_pParentRegion->ClampYToPlot(y);
    }
    word = y;
    return ok;
  };
  auto fillAll = [&](int32_t y) {
    r.m_iYOpen = r.m_iYClose = r.m_iYHigh = r.m_iYLow = r.m_iYAvg = r.m_iYAmount = r.m_iYVolume = r.m_iYHold = y;
  };
  // With no kind set, nothing is placed and the record still counts as placed.
  const int kind = GetValueKind(m_iFlag);
  switch (kind) {
    case KValueOHLC: {
      bool placed = convert(r.m_fHigh, r.m_iYHigh);
      // The conversion stands before the && so that it runs even after an earlier failure; turned
      // round, the remaining y values would be left unset. Average, amount, volume and hold are
      // converted too but do not affect the result.
      placed = convert(r.m_fLow, r.m_iYLow) && placed;
      placed = convert(r.m_fOpen, r.m_iYOpen) && placed;
      placed = convert(r.m_fClose, r.m_iYClose) && placed;
      convert(r.m_fAvg, r.m_iYAvg);
      convert(r.m_fAmount, r.m_iYAmount);
      convert(r.m_fVolume, r.m_iYVolume);
      convert(r.m_fHold, r.m_iYHold);
      return placed;
    }
    case KValueClose: {
      int32_t y = 0;
      const bool closeOk = convert(r.m_fClose, y);
      if (closeOk) {
        fillAll(y);
        // Pen-command lines carry their command in the hold value (prepared through the reference sequence).
        if (clip && m_pNodeDrawer && m_pNodeDrawer->GetKind() == CIndexDrawer::KPenCommands)
          r.m_iYHold = (int32_t)r.m_fHold;
      }
      // The open gets its own y after fillAll has given it the close's, so this must come second.
      // The record counts as placed when both succeed.
      const bool openOk = convert(r.m_fOpen, r.m_iYOpen);
      return closeOk && openOk;
    }
    case KValueAmount:
    case KValueVolume:
    case KValueAvg: {
      const float value = kind == KValueAmount ? r.m_fAmount : kind == KValueVolume ? r.m_fVolume : r.m_fAvg;
      int32_t y = 0;
      if (!convert(value, y)) return false;
      fillAll(y);
      return true;
    }
    default:
      return true;
  }
}

// Walks nodes and axis nodes together, both in rising id order, and keeps the nodes whose id is on
// the axis. With axis ids 10, 20, 30 and nodes 10, 15, 30, node 15 is left out. The index j never
// goes back, and nodes with equal ids share one axis node.
void CChartCurve::PrepareById(CDC* pChartDC, CDC* pPickDC, int nColorIndex, bool ownScale)
{
  const auto& axis = m_pParentRegion->GetXAxisNodes();
  const int axisCount = (int)axis.GetSize();
  const int count = m_pNodes->GetSize();
  CArray<CNodeDrawerData, CNodeDrawerData&> records;
  records.SetSize(0, count > 0 ? count : 0);
  int j = 0;
  bool inXOrder = true;
  for (int i = 0; i < count; i++) {
    const CNodeData& node = m_pNodes->m_aNodes[i];
    // Fillers are dropped until the first real record; later ones are kept.
    if (records.GetSize() == 0 && (node.m_iFlag & CNodeData::KFiller)) continue;
    while (j < axisCount && axis[j].m_iTime < node.m_iID) j++;
    if (j >= axisCount) break;
    if (axis[j].m_iTime > node.m_iID) continue;
    CNodeDrawerData record(node);
    record.m_iX = axis[j].m_iCenterPixel;
    record.m_iXLeft = axis[j].m_iStartPixel;
    record.m_iXRight = axis[j].m_iEndPixel;
    PlaceRecord(record, false, ownScale, !ownScale);
    record.m_iColorIndex = nColorIndex;
    record.m_iCurveParam = m_iDrawParam;
    // The index in the sequence, which can differ from the record's place in the list because
    // nodes were skipped.
    record.m_iNodeIndex = i;
    record.m_bRise = 1;
    inXOrder = inXOrder && (records.GetSize() == 0 || records[records.GetSize() - 1].m_iX <= record.m_iX);
    records.Add(record);
  }
  DrawRecords(pChartDC, pPickDC, records, inXOrder);
}

void CChartCurve::DrawRecords(CDC* pChartDC, CDC* pPickDC, CArray<CNodeDrawerData, CNodeDrawerData&>& records,
                              bool inXOrder)
{
  if (!m_pNodeDrawer || records.GetSize() == 0) return;
  // Set during the drawer's call only. The list may be a local of PrepareById, so the pointer must
  // not outlive the call.
  m_pInXOrder = inXOrder ? &records : nullptr;
  m_pNodeDrawer->Draw(pChartDC, pPickDC, this, records);
  m_pInXOrder = nullptr;
}

bool CChartCurve::InXOrder(const CArray<CNodeDrawerData, CNodeDrawerData&>& records)
{
  for (INT_PTR i = 1; i < records.GetSize(); i++)
    if (records[i].m_iX < records[i - 1].m_iX) return false;
  return true;
}

// Tells whether all records but the last can be drawn again as they stand. Not a pure test: it
// also clears the region's no-cache flag.
bool CChartCurve::IsCacheUsable(const CNodeSequence& nodes)
{
  const DWORD drawFlags = m_pParentRegion->GetDrawFlag();
  if (drawFlags & CRegion::KDrawNoCache) {
    m_pParentRegion->SetDrawFlag(drawFlags & ~(DWORD)CRegion::KDrawNoCache);
    return false;
  }
  if (!m_pCacheNodes || m_aDrawData.GetSize() == 0 || m_fCacheBase == -1.0f || m_iCacheKind == -1) return false;
  const int count = nodes.GetSize();
  const CNodeSequence& cached = *m_pCacheNodes;
  // The record count matters too: 100 nodes drawn on 80 axis nodes leave 80 records, and the next
  // draw starts afresh.
  if (count == 0 || cached.GetSize() != count || m_aDrawData.GetSize() != count) return false;
  const CNodeData* now = nodes.GetNodeArray().GetData();
  const CNodeData* was = cached.GetNodeArray().GetData();
  if (was[0].m_iID != now[0].m_iID || was[count - 1].m_iID != now[count - 1].m_iID) return false;
  // A change of base, axis or value kind moves every y, and a moved region shifts the client
  // coordinates held in the records.
  if (m_fCacheBase != m_fAxisBase || m_CacheAxisY != m_AxisY || m_iCacheKind != GetValueKind(m_iFlag)) return false;
  if (m_rcCache != m_pParentRegion->GetRect()) return false;
  // Only the last node may have changed: a node corrected further back (same first and last ids) would keep its
  // old place on the chart (a plainly wrong figure), so it is drawn again.
  return std::memcmp(was, now, sizeof(CNodeData) * (size_t)(count - 1)) == 0;
}

// Sets whether record i is drawn as rising. Trend and tick charts compare a close with the one
// before, K-lines the close with the open of the same node; a tie keeps the previous record's
// state. Trend closes of 10.0, 10.1, 10.1, 10.0 give 1, 1, 1, 0. Records must therefore be filled
// in rising order.
void CChartCurve::SetRise(int i, const CNodeSequence& reference, int kind)
{
  const CNodeData* r = reference.GetNodeArray().GetData();
  CNodeDrawerData& record = m_aDrawData[i];
  const int previous = i > 0 ? m_aDrawData[i - 1].m_bRise : 1;
  if (kind == IChartViewHost::KChartTrend || kind == IChartViewHost::KChartTick) {
    if (i == 0)
      record.m_bRise = 1;
    else
      record.m_bRise = r[i].m_fClose > r[i - 1].m_fClose ? 1 : r[i].m_fClose < r[i - 1].m_fClose ? 0 : previous;
  } else if (kind == IChartViewHost::KChartKLine) {
    record.m_bRise = r[i].m_fClose > r[i].m_fOpen ? 1 : r[i].m_fClose < r[i].m_fOpen ? 0 : previous;
  }
}

// Places nodes by index and keeps the records for the next paint. With a usable cache of 500 nodes
// just record 499 is placed again. The first data set of the view supplies the rise state, so
// nothing is drawn without it or when it has fewer nodes than are to be placed.
void CChartCurve::PrepareCached(CDC* pChartDC, CDC* pPickDC, int nColorIndex)
{
  IChartViewHost* host = ChartViewHostOf(m_pParentRegion->GetView());
  const CNodeSequence* reference = host && host->GetDataSetCount() > 0 ? host->GetDataSetNodes(0) : nullptr;
  const auto& axis = m_pParentRegion->GetXAxisNodes();
  const int count = m_pNodes->GetSize();
  const int n = count < (int)axis.GetSize() ? count : (int)axis.GetSize();
  if (!reference || reference->GetSize() < n) return;
  // The view's kind once per paint, not once per node (a tick chart holds tens of thousands).
  const int kind = host ? host->GetChartKind() : IChartViewHost::KChartTrend;

  int start = 0;
  const bool usable = IsCacheUsable(*m_pNodes);
  if (usable) {
    start = count - 1;
  } else {
    m_aDrawData.SetSize(n);
  }
  for (int i = start; i < n; i++) {
    CNodeDrawerData record(m_pNodes->m_aNodes[i]);
    record.m_iX = axis[i].m_iCenterPixel;
    record.m_iXLeft = axis[i].m_iStartPixel;
    record.m_iXRight = axis[i].m_iEndPixel;
    if (!PlaceRecord(record, true, false, true)) {
      record.m_iYOpen = record.m_iYClose = record.m_iYHigh = record.m_iYLow = -1;
      record.m_iYAvg = record.m_iYAmount = record.m_iYVolume = record.m_iYHold = -1;
      // Marks the record, which is a copy; the node in the sequence keeps its flags.
      record.m_iFlag |= CNodeData::KNoRange;
    }
    record.m_iColorIndex = nColorIndex;
    record.m_iCurveParam = m_iDrawParam;
    record.m_iNodeIndex = i;
    // Carries the old state over for chart kinds in which SetRise writes nothing.
    record.m_bRise = m_aDrawData[i].m_bRise;
    // The x order of the records before this one is known: kept from the last draw, or found on the way here.
    if (i == 0)
      m_bDrawDataInXOrder = true;
    else if (!usable || i == start)
      m_bDrawDataInXOrder = m_bDrawDataInXOrder && m_aDrawData[i - 1].m_iX <= record.m_iX;
    m_aDrawData[i] = record;
    // Must follow the store above, because SetRise writes into m_aDrawData[i] itself.
    SetRise(i, *reference, kind);
  }
  if (usable) {
    // The cache held every node as it is but the last, and the axes and place it was drawn in.
    m_pCacheNodes->m_aNodes[count - 1] = m_pNodes->m_aNodes[count - 1];
  } else if (n > 0) {
    if (!m_pCacheNodes) m_pCacheNodes = std::make_unique<CNodeSequence>();
    // The whole sequence is copied, since the next paint compares it with the current nodes byte
    // by byte. The base, axis, kind and rectangle below complete what IsCacheUsable checks.
    m_pCacheNodes->Copy(*m_pNodes);
    m_fCacheBase = m_fAxisBase;
    m_CacheAxisY = m_AxisY;
    m_iCacheKind = GetValueKind(m_iFlag);
    m_rcCache = m_pParentRegion->GetRect();
  }
  DrawRecords(pChartDC, pPickDC, m_aDrawData, m_bDrawDataInXOrder);
}

void CChartCurve::Draw(CDC* pChartDC, CDC* pPickDC, int nColorIndex)
{
  if (!m_pNodes || !m_pParentRegion) return;
  if (m_iFlag & (KPlaceById | KPlaceById2))
    PrepareById(pChartDC, pPickDC, nColorIndex, false);
  else if (m_iFlag & KOwnScale)
    PrepareById(pChartDC, pPickDC, nColorIndex, true);
  else
    PrepareCached(pChartDC, pPickDC, nColorIndex);
}

// Moves the cache out for another curve to take over. This curve is left without cached nodes or
// records and with the base at -1, so its next cached draw places every node again.
std::unique_ptr<CChartCurve::T_DrawCache> CChartCurve::TakeDrawCache()
{
  if (!HasDrawCache()) return nullptr;
  auto cache = std::make_unique<T_DrawCache>();
  cache->m_iID = m_iID;
  cache->m_pNodes = std::move(m_pCacheNodes);
  cache->m_aDrawData.Copy(m_aDrawData);
  cache->m_rcCache = m_rcCache;
  cache->m_iKind = m_iCacheKind;
  cache->m_fBase = m_fCacheBase;
  cache->m_AxisY = m_CacheAxisY;
  m_aDrawData.RemoveAll();
  m_fCacheBase = -1.0f;
  return cache;
}

void CChartCurve::SetDrawCache(std::unique_ptr<T_DrawCache> pCache)
{
  if (!pCache) return;
  // Known to the pick buffer by the id of the curve it replaces, which is gone by now.
  if (pCache->m_iID >= 0) TakeOverID(pCache->m_iID);
  m_pCacheNodes = std::move(pCache->m_pNodes);
  m_aDrawData.Copy(pCache->m_aDrawData);
  // T_DrawCache is not given the order flag, so it is worked out again from the records.
  m_bDrawDataInXOrder = InXOrder(m_aDrawData);
  m_rcCache = pCache->m_rcCache;
  m_iCacheKind = pCache->m_iKind;
  m_fCacheBase = pCache->m_fBase;
  m_CacheAxisY = pCache->m_AxisY;
}
