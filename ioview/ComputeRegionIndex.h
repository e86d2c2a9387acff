#pragma once
// ComputeRegionIndex: recomputes one indicator of a chart view and rebuilds its curves in its region. begin and
// end bound the shown window (bars begin .. end-1); bDropCache 1 when the formula itself changed, so the old
// curves' drawing caches are not carried over. 1 when the curves were rebuilt, 0 otherwise (a failure before
// the old curves go leaves the indicator as it was). Bars the caller marked unchanged (T_IndexParam::m_iBarsKept)
// keep the nodes of the lines' full lists whose values the formula run did not write again.
//
// UI thread.

class CChartRegion;
class CKLine;
class CNodeData;
class CChartRegionViewParam;
class CIoViewChart;
struct T_IndexParam;
struct T_MerchNodeUserData;

int ComputeRegionIndex(CIoViewChart* pView, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                       T_MerchNodeUserData* pData, T_IndexParam* pIndex, int iBegin, int iEnd, int bDropCache);

// A bar as a chart node: its time as the node id, its prices, volume, amount and open interest.
void KLineToNode(const CKLine& k, CNodeData& node);
