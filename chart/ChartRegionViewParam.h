#pragma once
// CChartRegionViewParam: the contract between the chart engine and a chart view. It adds to the region tree's
// view parameter the node sequences the view's curves draw, the press state the chart regions share, and the
// operations through which a region asks the view for data, texts and decisions and tells it about clicks, drags,
// the cross cursor and curve changes. Every chart view derives from it and implements the pure operations.
//
// The list of node sequences does not own them: a sequence is deleted by the curve that releases its last use,
// which first takes it off the list. UI thread.

#include <cstdint>

#include "chart/AxisRecords.h"
#include "chart/RegionViewParam.h"
#include "platform/core/String.h"

class CChartCurve;
class CChartRegion;
class CDC;
class CNodeData;
class CNodeSequence;
class CSelfDrawCurve;

class CChartRegionViewParam : public CRegionViewParam
{
public:
  explicit CChartRegionViewParam(CWnd* pView);
  ~CChartRegionViewParam() override;

  // A new node sequence (nodes grow by 100), kept in the list.
  CNodeSequence* CreateNodes();
  void RemoveNodes(CNodeSequence* pNodes);
  int GetNodesCount() const { return (int)m_aNodes.GetSize(); }
  CNodeSequence* GetNodesAt(int index) const;

  // A curve gave up the last use of a sequence, which is then taken off the list and deleted.
  virtual void OnNodesReleased(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes) = 0;
  // A left press inside a region with flag 0x1 or 0x4.
  virtual void OnRegionLButtonDown(CChartRegion* pRegion, int x, int y, int nReserved) {}
  // The resting mouse is over a curve (a copy of the node under it); all null when the hover ends.
  virtual void OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                            int x, int y, int nReserved) = 0;
  // A right press that hit no user-drawn line (curve, sequence and node of what is under it, or null).
  virtual void OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                   CNodeData* pNode, int x, int y) = 0;
  virtual void OnSelfDrawRButtonDown(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y) = 0;
  // A pressed curve released over another region, or (pTarget null) the Delete key on a selected curve.
  virtual void OnCurveDropped(CChartRegion* pSource, CChartCurve* pCurve, CChartRegion* pTarget) = 0;
  virtual void OnCurveCountChanged(CChartRegion* pRegion, int nCount) = 0;
  // The cross moved to a node (bShow 1), or was switched off (index 0, an empty node, 0, 0, bShow 0).
  virtual void OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue,
                           float fCursorValue, int bShow) = 0;
  virtual void OnCrossText(CString strText, int nFlag) = 0;
  virtual void OnRegionDblClk(int x, int y, int nNodeIndex) {}
  // True: the view handled the press and the region stops.
  virtual BOOL OnMainLButtonDown(int x, int y, int nNodeIndex) { return FALSE; }
  virtual BOOL OnMainRButtonDown(int x, int y, int nNodeIndex) { return FALSE; }
  // The chart view window.
  virtual CWnd* GetView() = 0;
  // Whether the node at the time (a node id) has room before / after it in the view's own records. The engine
  // itself does not ask; the views answer for their own callers.
  virtual BOOL CanExtendBackward(CChartRegion* pRegion, CNodeSequence* pNodes, int64_t id, int nReserved)
  {
    return TRUE;
  }
  virtual BOOL CanExtendForward(CChartRegion* pRegion, CNodeSequence* pNodes, int64_t id, int nReserved)
  {
    return TRUE;
  }
  // The slot after OnCrossNode: the views' own; the engine does not call it.
  virtual void OnCrossNoData(CString strTimeText, int bShow) {}
  virtual CString GetNodeTimeText(const CNodeData& node) = 0;
  virtual CString FormatValue(float fValue, int nAdjust, BOOL bUseViewDecimals) = 0;
  // The view fills the region's X-axis nodes (one per shown node of the main curve) and divisions.
  virtual void OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                           CArray<CAxisDivide, CAxisDivide&>& divides) = 0;
  virtual void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides) = 0;
  virtual CString GetRegionKey(CChartRegion* pRegion) = 0;
  // Moves a node id by delta nodes (a user-drawn line being dragged).
  virtual void OffsetNodeId(int64_t& id, int nDelta) {}
  virtual BOOL GetCurveValueText(CChartCurve* pCurve, int x, int y, BOOL bAtLast, CString& text) { return FALSE; }
  virtual BOOL GetTipText(int x, int y, CString& title, CString& text) { return FALSE; }

  // Press state shared by the chart regions of the view.
  CChartCurve* m_pPressedCurve = nullptr;
  CSelfDrawCurve* m_pPressedLine = nullptr;
  CChartRegion* m_pPressRegion = nullptr;
  CPoint m_ptPress{-1, -1};
  CPoint m_ptLastDrag{-1, -1};
  int m_bResizeDrag = 0;

private:
  CArray<CNodeSequence*, CNodeSequence*> m_aNodes;
};
