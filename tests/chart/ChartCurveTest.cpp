// Curves: ids and picking by id, shared drawers and node sequences, value ranges and the drawing records.
#include <gtest/gtest.h>

#include <vector>

#include "chart/ChartCurve.h"
#include "chart/IndexDrawer.h"
#include "tests/chart/FakeChartView.h"

namespace {

// A drawer that counts its draws and keeps the records it was given.
class CProbeDrawer : public CNodeDrawer
{
public:
  // The counter behind deleted is written by the destructor, so it has to outlive the drawer.
  // Tests that do not watch the deletion pass nothing.
  explicit CProbeDrawer(int* deleted = nullptr) : CNodeDrawer(0), m_deleted(deleted) {}
  ~CProbeDrawer() override
  {
    if (m_deleted) (*m_deleted)++;
  }
  void Draw(CDC*, CDC*, CChartCurve*, CNodeDrawerDataArray& records) override
  {
    m_draws++;
    // Copied out of the caller's array, so a test can inspect the records after the draw, or alter
    // them, without touching what the curve keeps.
    m_records.assign(records.GetData(), records.GetData() + records.GetSize());
  }
  int m_draws = 0;
  std::vector<CNodeDrawerData> m_records;

private:
  int* m_deleted;
};

TEST(ChartCurveTest, IdsAndTheCurveMap)
{
  CFakeChart chart;
  CChartCurve* a = chart.region->CreateCurve(0);
  CChartCurve* b = chart.region->CreateCurve(0);
  // Only a lower bound: the test assumes no exact first id, just that the next curve gets the
  // number after it.
  EXPECT_GE(a->GetID(), 0x999999);
  EXPECT_EQ(b->GetID(), a->GetID() + 1);
  EXPECT_EQ(CDrawingCurve::FindCurve(a->GetID()), a);
  // Read before the removal, since a is not to be used once the region has dropped it.
  const int id = a->GetID();
  EXPECT_TRUE(chart.region->RemoveCurve(a));
  EXPECT_EQ(CDrawingCurve::FindCurve(id), nullptr);
  CChartCurve* c = chart.region->CreateCurve(0);
  EXPECT_EQ(c->GetID(), b->GetID() + 1) << "ids are never reused";
}

TEST(ChartCurveTest, SharedDrawersAndSequences)
{
  CFakeChart chart;
  int deleted = 0;
  auto* drawer = new CProbeDrawer(&deleted);
  CChartCurve* a = chart.region->CreateCurve(0);
  CChartCurve* b = chart.region->CreateCurve(0);
  a->SetNodeDrawer(drawer);
  a->SetNodeDrawer(drawer);
  // Giving up the old reference before taking the new one would bring the count to 0 and delete
  // the drawer in mid-call.
  EXPECT_EQ(drawer->GetRef(), 1) << "the same drawer again keeps it alive, once";
  b->SetNodeDrawer(drawer);
  EXPECT_EQ(drawer->GetRef(), 2);
  // Removing the curve gives back its reference: 2 falls to 1, and the drawer lives on for b.
  chart.region->RemoveCurve(a);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(drawer->GetRef(), 1);
  b->ReleaseNodeDrawer();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(b->GetNodeDrawer(), nullptr);

  CNodeSequence* seq = chart.view.CreateNodes();
  // Taken after CreateNodes, so seq is included; the checks below compare with this number and
  // need not know how many sequences the chart started with.
  const int listed = chart.view.GetNodesCount();
  CChartCurve* c = chart.region->CreateCurve(0);
  CChartCurve* d = chart.region->CreateCurve(0);
  c->AttachNodes(seq);
  c->AttachNodes(seq);
  EXPECT_EQ(seq->GetCurveCount(), 1) << "attaching the same sequence again leaves it attached once";
  d->AttachNodes(seq);
  c->DetachNodes();
  EXPECT_EQ(chart.view.CountCalls("released"), 0);
  EXPECT_EQ(chart.view.GetNodesCount(), listed);
  d->DetachNodes();
  // From the last detach on, seq points to a deleted object, so only the view is asked.
  EXPECT_EQ(chart.view.CountCalls("released"), 1);
  EXPECT_EQ(chart.view.GetNodesCount(), listed - 1) << "the last user reports the sequence and deletes it";

  // The view hears of every curve count and loses its hot curve on every removal, even of a stranger's curve.
  chart.view.m_pHot = c;
  CChartRegion* other = nullptr;
  // The constructor hands the new region back through its second argument, which is why the result
  // of new is not kept. The region is never added to the chart's tree, so the test deletes it
  // itself.
  new CChartRegion(&chart.view, other, L"other", 0);
  CChartCurve* stranger = other->CreateCurve(0);
  EXPECT_FALSE(chart.region->RemoveCurve(stranger));
  EXPECT_EQ(chart.view.m_pHot, nullptr);
  EXPECT_EQ(chart.view.m_calls.back().name, "count");
  delete other;
  EXPECT_EQ(chart.view.CountCalls("removed"), 1);
}

TEST(ChartCurveTest, MainCurveIsUnique)
{
  CFakeChart chart;
  CChartCurve* first = chart.region->CreateCurve(CChartCurve::KMainCurve);
  CChartCurve* second = chart.region->CreateCurve(CChartCurve::KMainCurve);
  EXPECT_EQ(chart.region->GetMainCurve(), second);
  // The flag moves: creating the second main curve takes the bit off the first, which otherwise
  // stays in the region.
  EXPECT_FALSE(first->m_iFlag & CChartCurve::KMainCurve);
}

TEST(ChartCurveTest, ValueRanges)
{
  // Stands for "no forced minimum" on the way in. It also comes back as the minimum, with
  // KNoForceMax as the maximum, when no node can be measured.
  const float lowest = CChartCurve::KNoForceMin;
  struct Case
  {
    const char* name;
    uint32_t flags;
    std::vector<float> values;
    // Runs parallel to values: the loop below reads both with one index, so they need the same
    // length.
    std::vector<int> nodeFlags;
    float forceMin;
    // -1 leaves the curve without a drawer; otherwise it is the kind given to a CIndexDrawer.
    // Volumes 100 to 500 give a range of 0 to 500 under KVolumeBars but 100 to 500 under
    // KPlainLine.
    int indexKind;
    bool ok;
    float min, max;
  };
  const std::vector<Case> cases = {
      {"closes", CChartCurve::KValueClose, {12, 15, 13}, {0, 0, 0}, lowest, -1, true, 12, 15},
      {"forced minimum 10", CChartCurve::KValueClose, {12, 15}, {0, 0}, 10, -1, true, 10, 15},
      {"empty and unplaced nodes are left out", CChartCurve::KValueClose, {12, 99, 1}, {0, CNodeData::KEmpty, CNodeData::KNoRange}, lowest, -1, true, 12, 12},
      {"nothing usable", CChartCurve::KValueClose, {5, 6}, {CNodeData::KEmpty, CNodeData::KNoRange}, lowest, -1, false, lowest, CChartCurve::KNoForceMax},
      {"volume bars stand on zero", CChartCurve::KValueVolume | CChartCurve::KDroppable, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, lowest, CIndexDrawer::KVolumeBars, true, 0, 500},
      {"other indicator kinds do not", CChartCurve::KValueVolume | CChartCurve::KDroppable, {1, 5}, {0, 0}, lowest, CIndexDrawer::KPlainLine, true, 100, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeChart chart;
    CNodeSequence* seq = chart.view.CreateNodes();
    for (size_t i = 0; i < c.values.size(); i++) {
      CNodeData node;
      node.m_iID = (int64_t)i + 1;
      node.m_fClose = c.values[i];
      // A hundred times the close, so the resulting range shows which of the two fields was read.
      node.m_fVolume = c.values[i] * 100;
      node.m_iFlag = c.nodeFlags[i];
      seq->Add(node);
    }
    CChartCurve* curve = chart.region->CreateCurve(c.flags);
    curve->AttachNodes(seq);
    if (c.indexKind >= 0) curve->SetNodeDrawer(new CIndexDrawer(&chart.view, c.indexKind, 0, 1, 0xFF, 0));
    curve->SetForceRange(c.forceMin, CChartCurve::KNoForceMax);
    float min = 0, max = 0;
    EXPECT_EQ(curve->GetValueRange(min, max), c.ok);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(max, c.max);
  }

  CFakeChart chart({10, 11, 12, 13});
  CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose);
  curve->AttachNodes(chart.nodes);
  // Starts away from 0, so the zeros expected after the failed call must have been written by it.
  float min = 1, max = 1;
  EXPECT_FALSE(curve->GetValueRangeByIds(5, 3, min, max));
  EXPECT_EQ(min, 0.0f);
  EXPECT_EQ(max, 0.0f);
  // Both end ids count: they belong to the second and third nodes, with closes 11 and 12.
  EXPECT_TRUE(curve->GetValueRangeByIds(1060, 1120, min, max));
  EXPECT_EQ(min, 11.0f);
  EXPECT_EQ(max, 12.0f);
  // Percentage mode needs a base.
  curve->SetAxisMode(1);
  curve->SetAxisBase(CPriceToAxisYObject::KNoValue, FALSE);
  EXPECT_FALSE(curve->GetValueRange(min, max));
  curve->SetAxisBase(10.0f, TRUE);
  EXPECT_TRUE(curve->GetValueRange(min, max));
  // The range is a fraction of the base, not a number of percent: (13 - 10) / 10 = 0.3.
  EXPECT_FLOAT_EQ(max, 0.3f);
  float value = 0;
  // Four nodes have the indices 0 to 3, so 4 is the first one past the end.
  EXPECT_FALSE(curve->GetNodeClose(4, value));
  EXPECT_TRUE(curve->GetNodeClose(3, value));
  EXPECT_EQ(value, 13.0f);
}

TEST(ChartCurveTest, NodePositions)
{
  CFakeChart chart({10, 11, 12, 13});  // four X-axis nodes of 50 pixels over the 200-pixel plot
  CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KMainCurve);
  curve->AttachNodes(chart.nodes);
  chart.Prepare(curve, 10, 13);
  // Held by reference, so the edits below change the region's own layout, the one the curve looks
  // pixels up in.
  auto& axis = chart.region->GetXAxisNodes();
  ASSERT_EQ(axis.GetSize(), 4);
  // Open a gap between the second and third bars.
  axis[1].m_iEndPixel = 90;
  axis[2].m_iStartPixel = 110;
  struct Case
  {
    int x;
    bool ok;
    int index;
  };
  // 95 lies in the gap from 90 to 110 and belongs to no node, though it was the second node's
  // before the edit. 199 is the last pixel of the plot and 250 is beyond it.
  for (const Case& c : {Case{0, true, 0}, Case{60, true, 1}, Case{95, false, 0}, Case{120, true, 2}, Case{199, true, 3}, Case{250, false, 0}}) {
    SCOPED_TRACE(c.x);
    int index = -1;
    EXPECT_EQ(curve->XToNodeIndex(c.x, index), c.ok);
    // After a failed lookup the index is left unchecked; callers should go by the return value.
    if (c.ok) {
      EXPECT_EQ(index, c.index);
    }
  }
  int x = 0;
  EXPECT_TRUE(curve->NodeIndexToX(3, x));
  EXPECT_EQ(x, axis[3].m_iCenterPixel);
  EXPECT_FALSE(curve->NodeIndexToX(4, x));
  int64_t id = 0;
  EXPECT_TRUE(curve->XToNodeId(60, id));
  EXPECT_EQ(id, 1060);
}

TEST(ChartCurveTest, CachedRecordsFollowTheData)
{
  CFakeChart chart({10, 12, 11, 13, 14});
  CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KMainCurve);
  curve->AttachNodes(chart.nodes);
  auto* drawer = new CProbeDrawer();
  curve->SetNodeDrawer(drawer);
  chart.Prepare(curve, 10, 20);
  chart.Draw(curve);
  ASSERT_EQ(drawer->m_records.size(), 5u);
  const std::vector<CNodeDrawerData> first = drawer->m_records;
  // The plot spans y 0..100 for 10..20: 13 lies at 70; the K-line rule compares close and open (all equal here,
  // so the first bar rises and the others follow it).
  EXPECT_EQ(first[3].m_iYClose, 70);
  EXPECT_EQ(first[0].m_bRise, 1);

  // Only the last close changed: the records before it are reused as they were.
  chart.nodes->m_aNodes[4].m_fClose = 20;
  drawer->m_records[0].m_iYClose = -555;  // a marker in the drawer's copy only
  chart.Draw(curve);
  // The new close of 20 is the top of the range, so it lands on y 0.
  EXPECT_EQ(curve->GetDrawData()[4].m_iYClose, 0);
  EXPECT_EQ(curve->GetDrawData()[3].m_iYClose, 70);

  // A corrected node in the middle is drawn again.
  chart.nodes->m_aNodes[1].m_fClose = 15;
  chart.Draw(curve);
  // 15 is halfway between 10 and 20, hence 50. Reuse must therefore stop at the first changed
  // node, not merely redo the last one.
  EXPECT_EQ(curve->GetDrawData()[1].m_iYClose, 50);

  // A node outside the clipped range is not placed.
  chart.nodes->m_aNodes[2].m_fClose = 25;
  chart.view.m_pRoot->SetDrawFlag(CRegion::KDrawNoCache);
  chart.Draw(curve);
  EXPECT_EQ(curve->GetDrawData()[2].m_iYClose, -1);
  EXPECT_TRUE(curve->GetDrawData()[2].m_iFlag & CNodeData::KNoRange);
  EXPECT_EQ(chart.view.m_pRoot->GetDrawFlag() & CRegion::KDrawNoCache, 0u) << "the curve took the no-cache bit";

  // A close-valued curve whose open lies outside the range is not placed either.
  chart.nodes->m_aNodes[2].m_fClose = 15;
  // The close of 15 alone would be placed at 50, so the -1 below comes from the open.
  chart.nodes->m_aNodes[2].m_fOpen = 30;
  // Needed again, because the previous draw cleared the bit.
  chart.view.m_pRoot->SetDrawFlag(CRegion::KDrawNoCache);
  chart.Draw(curve);
  EXPECT_EQ(curve->GetDrawData()[2].m_iYClose, -1);

  // A new region height rebuilds every record.
  chart.view.Resize(200, 200);
  chart.Prepare(curve, 10, 20);
  chart.Draw(curve);
  // With 200 pixels of height, 13 lies at 200 - 0.3 * 200 = 140, where it was 70 before.
  EXPECT_EQ(curve->GetDrawData()[3].m_iYClose, 140);
}

TEST(ChartCurveTest, RiseRulesByChartKind)
{
  struct Case
  {
    int kind;
    std::vector<float> opens;
    std::vector<float> closes;
    std::vector<int> rise;
  };
  // K-line: close against open, and an equal pair takes over the direction of the bar before. The
  // last bar, 12/12, falls because 12/11 before it fell, although its close is above the previous
  // one. Trend: close against the previous close, so 12 after 12 keeps rising and 11 after 12
  // falls.
  const std::vector<Case> cases = {
      {IChartViewHost::KChartKLine, {10, 12, 12, 12}, {10, 13, 11, 12}, {1, 1, 0, 0}},
      {IChartViewHost::KChartTrend, {0, 0, 0, 0}, {10, 12, 12, 11}, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CFakeChart chart(c.closes);
    chart.view.m_kind = c.kind;
    // An open of 0 in the table means "same as the close". In the trend case this leaves nothing
    // to learn from open against close, so only the previous close can decide.
    for (size_t i = 0; i < c.opens.size(); i++) chart.nodes->m_aNodes[(int)i].m_fOpen = c.opens[i] ? c.opens[i] : c.closes[i];
    CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KMainCurve);
    curve->AttachNodes(chart.nodes);
    curve->SetNodeDrawer(new CProbeDrawer());
    // Wide enough to hold each open and close in the table, so no bar is left out for its range.
    chart.Prepare(curve, 0, 100);
    chart.Draw(curve);
    for (size_t i = 0; i < c.rise.size(); i++) EXPECT_EQ(curve->GetDrawData()[(int)i].m_bRise, c.rise[i]) << i;
  }
}

TEST(ChartCurveTest, PlacementById)
{
  // Nodes placed on the X axis by id: leading fillers and nodes without an X position are left out.
  CFakeChart chart({10, 11, 12, 13, 14});
  CNodeSequence* seq = chart.view.CreateNodes();
  // The axis nodes start at id 1000 in steps of 60. 940 is a filler, 1090 falls between two axis
  // nodes and 1300 is past the last, which leaves 1000 and 1120.
  for (int64_t id : {940, 1000, 1090, 1120, 1300}) {
    CNodeData node;
    node.m_iID = id;
    node.m_fClose = node.m_fOpen = 15;
    if (id == 940) node.m_iFlag = CNodeData::KFiller;
    seq->Add(node);
  }
  CChartCurve* curve = chart.region->CreateCurve(CChartCurve::KValueClose | CChartCurve::KPlaceById);
  curve->AttachNodes(seq);
  auto* drawer = new CProbeDrawer();
  curve->SetNodeDrawer(drawer);
  chart.Prepare(curve, 10, 20);
  chart.Draw(curve);
  ASSERT_EQ(drawer->m_records.size(), 2u);
  EXPECT_EQ(drawer->m_records[0].m_iNodeIndex, 1);
  // The index counts in the curve's own sequence, where 1120 is at 3; its x comes from the axis
  // node with the same id, at 2.
  EXPECT_EQ(drawer->m_records[1].m_iNodeIndex, 3);
  EXPECT_EQ(drawer->m_records[1].m_iX, chart.region->GetXAxisNodes()[2].m_iCenterPixel);
  EXPECT_EQ(drawer->m_records[1].m_iYClose, 50);
}

}  // namespace
