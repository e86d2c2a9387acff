/*
 * Picks which drawing records become bars and computes a rectangle for each. It first finds the
 * lowest low and highest high of the records, then walks them from last to first, filling two
 * parallel arrays in which one index means the same bar. When the axis gives a node at least one
 * pixel, every non-empty record is taken; below that, records sharing an x compete for their
 * column.
 */
#include "chart/NodeDrawer.h"

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"

namespace {
constexpr float kLargestFloat = 3.4028235e38f;
constexpr float kSmallestNormal = 1.17549435e-38f;
}  // namespace

int CNodeDrawer::CollectBars(CNodeDrawerDataArray& records, int nCount, CChartCurve* pCurve,
                             CArray<CRect, CRect&>& rects, CArray<CNodeDrawerData*, CNodeDrawerData*>& bars)
{
  if (records.GetSize() == 0 || nCount < 1) return 0;
  if (nCount > (int)records.GetSize()) nCount = (int)records.GetSize();
  rects.SetSize(nCount);
  bars.SetSize(nCount);
  CChartRegion* region = pCurve ? pCurve->GetParentRegion() : nullptr;
  if (!region || region->GetXAxisNodes().GetSize() == 0) {
    rects.SetSize(0);
    bars.SetSize(0);
    return 0;
  }
  float lowest = kLargestFloat;
  float highest = kSmallestNormal;
  for (int i = 0; i < nCount; i++) {
    if (records[i].m_fLow < lowest) lowest = records[i].m_fLow;
    if (records[i].m_fHigh > highest) highest = records[i].m_fHigh;
  }
  const bool wide = region->GetXAxisNodes()[0].m_fPixelWidth >= 1.0f;
  int taken = 0;
  int columnTop = 0;
  int columnBottom = 0;
  for (int i = nCount - 1; i >= 0; i--) {
    CNodeDrawerData& r = records[i];
    if (r.m_iFlag & CNodeData::KEmpty) continue;
    bool take = wide;
    if (!wide) {
      // Only the last bar taken is compared, so records of one column must be adjacent. After a
      // bar spanning y 100 to 120, one spanning 105 to 118 adds nothing, while one spanning 95 to
      // 110 is taken and moves columnTop to 95.
      if (taken == 0 || bars[taken - 1]->m_iX != r.m_iX) {
        take = true;
        columnTop = r.m_iYHigh;
        columnBottom = r.m_iYLow;
      } else if (r.m_iYHigh < columnTop) {
        take = true;
        columnTop = r.m_iYHigh;
      } else if (r.m_iYLow > columnBottom) {
        take = true;
        columnBottom = r.m_iYLow;
      } else if (!(lowest < r.m_fLow)) {
        take = true;
        // Once this branch has taken the overall low, the mark drops so that later bars with the
        // same positive low don't match again.
        lowest = kSmallestNormal;
      } else if (!(highest > r.m_fHigh)) {
        take = true;
        highest = kLargestFloat;
      }
    }
    if (!take) continue;
    int left = 0;
    int centre = 0;
    int right = 0;
    r.GetBarRange(left, centre, right);
    // The pointer refers into records, so the caller must not resize that array while using bars.
    bars[taken] = &r;
    rects[taken] = CRect(left, r.m_iYHigh, right, r.m_iYLow);
    taken++;
  }
  rects.SetSize(taken);
  bars.SetSize(taken);
  return taken;
}
