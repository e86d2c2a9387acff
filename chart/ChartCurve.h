#pragma once
// CChartCurve: a curve of a chart region that draws a node sequence through a node drawer. It maps node values to
// pixels with its CPriceToAxisYObject in one of three Y-axis modes and, before each draw, prepares one drawing
// record per visible node, reusing the records of its last draw while the data and the geometry are unchanged
// (a live update of the last node then costs one record).
//
// The region owns the curve; the curve shares its node sequence (counted by the sequence's curve list; the curve
// that detaches last reports the sequence to the view parameter and deletes it) and its drawer (reference count;
// the curve whose release brings it to 0 deletes it). Runs on the UI thread.

#include <memory>

#include "chart/DrawingCurve.h"
#include "chart/NodeData.h"
#include "chart/PriceToAxisYObject.h"
#include "platform/core/Array.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CChartRegion;
class CDC;
class CNodeDrawer;
class CNodeSequence;

class CChartCurve : public CDrawingCurve
{
public:
  // Curve flags.
  enum : uint32_t
  {
    KMainCurve = 0x1,
    KCrossSnap = 0x2,
    KHidden = 0x10,
    KRebuildTitle = 0x80,
    KDroppable = 0x200,
    KPlaceById = 0x1000,
    KShowLabel = 0x2000,
    KOwnScale = 0x4000,
    KNeverPicked = 0x200000,
    KPlaceById2 = 0x400000,
    // Value kinds; a curve carries one.
    KValueOHLC = 0x10000,
    KValueClose = 0x20000,
    KValueAmount = 0x40000,
    KValueVolume = 0x80000,
    KValueAvg = 0x100000,
  };
  // None of a forced range.
  static constexpr float KNoForceMin = 3.4028235e38f;
  static constexpr float KNoForceMax = -3.4028235e38f;

  CChartCurve(CChartRegion* pRegion, uint32_t dwFlags);
  ~CChartCurve() override;

  CChartRegion* GetParentRegion() const { return m_pParentRegion; }
  CNodeSequence* GetNodes() const { return m_pNodes; }
  CNodeDrawer* GetNodeDrawer() const { return m_pNodeDrawer; }
  void SetAsMainCurve();

  void SetTitle(const CString& text) { m_StrTitle = text; }
  CString GetTitle() const { return m_StrTitle; }
  void SetLabel(const CString& text) { m_StrLabel = text; }
  CString GetLabel() const { return m_StrLabel; }
  int IsAutoColor() const { return m_bAutoColor; }
  void SetAutoColor(int bAuto) { m_bAutoColor = bAuto; }
  void SetSelectValue(int value) { m_iSelectValue = value; }
  BOOL IsSelected() const { return (m_iFlag & (uint32_t)KSelected) != 0; }
  // Values the value range always reaches down and up to (KNoForceMin / KNoForceMax: none).
  void SetForceRange(float fMin, float fMax);

  // Holds the new drawer first, then releases the old one, so giving the same drawer again is safe.
  void SetNodeDrawer(CNodeDrawer* pDrawer);
  void ReleaseNodeDrawer();
  // Attaches the new sequence first, then detaches the old one.
  void AttachNodes(CNodeSequence* pNodes);
  void DetachNodes();

  static int GetValueKind(uint32_t dwFlags);
  BOOL IsShowTitle() const;
  BOOL IsExcludeFromAxis() const;
  // The n-th node (0-based) without KEmpty, from the first or from the last node.
  BOOL GetNthValidNode(int n, CNodeData& node) const;
  BOOL GetNthValidNodeFromEnd(int n, CNodeData& node) const;
  BOOL GetNodeClose(int i, float& value) const;

  // Y conversions: y values relative to the region's top, through the region's plot rectangle.
  BOOL ValueToY(float value, int& y, BOOL clip) const;
  BOOL ValueToYClip(float value, int& y) const;
  BOOL ValueToYNoClip(float value, int& y) const { return ValueToY(value, y, FALSE); }
  BOOL YToValue(int y, float& value, BOOL clip = TRUE) const;
  BOOL YToValueClip(int y, float& value) const;
  BOOL YToValueNoClip(int y, float& value) const { return YToValue(y, value, FALSE); }
  BOOL AxisValueToY(float axis, int& y) const;
  BOOL YToAxisValue(int y, float& axis) const;
  BOOL ValueToAxisValue(float value, float& axis) const { return m_AxisY.PriceToAxisValue(value, axis); }
  BOOL AxisValueToValue(float axis, float& value) const { return m_AxisY.AxisValueToPrice(axis, value); }
  BOOL GetBaseAxisValue(float& axis) const { return m_AxisY.GetBaseAxisValue(axis); }
  // Curves with their own scale: the range of SetAxisRange over the plot, client y, limited to the plot.
  BOOL RangeValueToY(float value, int& y) const;

  int GetAxisMode() const { return m_iAxisMode; }
  BOOL GetAxisY(CPriceToAxisYObject& out) const;
  // The curve's Y-axis conversion copied out; the curve's axis-ready flag (0 before its range is set).
  int GetAxisYObject(CPriceToAxisYObject& out) const { return GetAxisY(out) ? 1 : 0; }
  void SetAxisMode(int mode);
  void SetAxisBase(float base, BOOL bApply);
  float GetAxisBase() const { return m_fAxisBase; }

  BOOL GetValueRangeByIds(int64_t id1, int64_t id2, float& fMin, float& fMax) override;
  BOOL GetValueRange(float& fMin, float& fMax) override;
  BOOL GetAxisRange(float& fMin, float& fMax) override;
  void SetAxisRange(float fMin, float fMax, BOOL bValid) override;
  BOOL XToNodeIndex(int x, int& index) override;
  BOOL NodeIndexToX(int index, int& x) override;
  BOOL XToNodeId(int x, int64_t& id) override;

  // Prepares the drawing records and hands them to the drawer. nColorIndex: the number of curves the region drew
  // before this one that took an automatic colour.
  void Draw(CDC* pChartDC, CDC* pPickDC, int nColorIndex);

  // The records of the last cached draw (preparation through the reference sequence).
  const CArray<CNodeDrawerData, CNodeDrawerData&>& GetDrawData() const { return m_aDrawData; }
  // Whether these are the records the curve is handing to its drawer, known to have x never falling from one to
  // the next (the drawers then find the records near a part by halving, without reading them all).
  bool AreInXOrder(const CArray<CNodeDrawerData, CNodeDrawerData&>& records) const { return m_pInXOrder == &records; }

  // The drawing cache of the last paint (the nodes drawn, their records and the geometry and scale they were
  // drawn with, and the curve's id: its pick colour in the picture that paint left), handed from a curve to the
  // one that replaces it when an indicator is recomputed, so the next paint can reuse what was drawn, or redraw
  // only what changed.
  struct T_DrawCache
  {
    int m_iID = -1;
    std::unique_ptr<CNodeSequence> m_pNodes;
    CArray<CNodeDrawerData, CNodeDrawerData&> m_aDrawData;
    CRect m_rcCache{0, 0, 0, 0};
    int m_iKind = 0;
    float m_fBase = -1.0f;
    CPriceToAxisYObject m_AxisY;
  };
  // Null when the curve has no cache (no nodes drawn yet); the curve keeps none afterwards.
  std::unique_ptr<T_DrawCache> TakeDrawCache();
  void SetDrawCache(std::unique_ptr<T_DrawCache> pCache);
  BOOL HasDrawCache() const { return m_pCacheNodes && m_aDrawData.GetSize() > 0; }

  COLORREF m_clrCurve = 0xFF0000;
  int m_iReserved = 1;
  int m_iDrawParam = 0;
  CString m_StrTitle;
  CString m_StrLabel;
  int m_iSelectValue = -1;
  int m_bAutoColor = 0;
  int m_iAxisMode = 0;
  float m_fAxisBase = 0.0f;
  CPriceToAxisYObject m_AxisY;

private:
  CRect AxisRect() const;
  BOOL RangeOver(int first, int last, float& fMin, float& fMax);
  void PrepareById(CDC* pChartDC, CDC* pPickDC, int nColorIndex, bool ownScale);
  void PrepareCached(CDC* pChartDC, CDC* pPickDC, int nColorIndex);
  bool IsCacheUsable(const CNodeSequence& nodes);
  // Fills the y words of a record from its node; false when the node could not be placed.
  bool PlaceRecord(CNodeDrawerData& record, bool clip, bool ownScale, bool convertClient);
  void SetRise(int i, const CNodeSequence& reference, int kind);

  CChartRegion* m_pParentRegion;
  CNodeDrawer* m_pNodeDrawer = nullptr;
  CNodeSequence* m_pNodes = nullptr;
  BOOL m_bRangeValid = FALSE;
  float m_fRangeMin = 0.0f;
  float m_fRangeMax = 0.0f;
  float m_fForceMin = KNoForceMin;
  float m_fForceMax = KNoForceMax;
  CRect m_rcCache{0, 0, 0, 0};
  int m_iCacheKind = 0;
  float m_fCacheBase = -1.0f;
  CPriceToAxisYObject m_CacheAxisY;
  std::unique_ptr<CNodeSequence> m_pCacheNodes;
  CArray<CNodeDrawerData, CNodeDrawerData&> m_aDrawData;
  // m_aDrawData's x never falls; the records in the drawer's hands of which that is known (null outside Draw).
  bool m_bDrawDataInXOrder = false;
  const CArray<CNodeDrawerData, CNodeDrawerData&>* m_pInXOrder = nullptr;
  void DrawRecords(CDC* pChartDC, CDC* pPickDC, CArray<CNodeDrawerData, CNodeDrawerData&>& records, bool inXOrder);
  static bool InXOrder(const CArray<CNodeDrawerData, CNodeDrawerData&>& records);
};
