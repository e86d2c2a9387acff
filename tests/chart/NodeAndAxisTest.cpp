// Nodes, node sequences, bar ranges and the price-to-axis transform.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chart/NodeSequence.h"
#include "chart/PriceToAxisYObject.h"

namespace {

// Open, high, low and close all get the same price, so a single number is enough to recognise a
// record after it has been stored or replaced.
CNodeData Node(int64_t id, float close)
{
  CNodeData node;
  node.m_iID = id;
  node.m_fOpen = node.m_fHigh = node.m_fLow = node.m_fClose = close;
  return node;
}

// The id doubles as the price. Every list passed in ascends, and the probing order traced in the
// tie case below depends on that.
void Fill(CNodeSequence& seq, const std::vector<int64_t>& ids)
{
  for (int64_t id : ids) seq.Add(Node(id, (float)id));
}

TEST(NodeTest, RecordsAndPrices)
{
  CNodeData node;
  EXPECT_EQ(node.m_clrNode, CNodeData::KNoColor);
  // The high (2) lies below the close (3), so GetMaxPrice has to compare the prices; returning the
  // high field alone would give 2.
  node.m_fOpen = 1;
  node.m_fClose = 3;
  node.m_fHigh = 2;
  node.m_fLow = 0;
  EXPECT_EQ(node.GetMaxPrice(), 3.0f);
  EXPECT_EQ(node.GetMinPrice(), 0.0f);
  // 3400000000 does not fit a signed 32-bit integer, whose largest value is 2147483647, so this
  // fails if the id is ever narrowed.
  node.m_iID = 1700000000LL * 2;  // past 2038
  node.m_iFlag = CNodeData::KFiller;
  // With both arguments false the prices are reset while id and flag survive; with both true, as
  // further down, id and flag go back to 0 as well.
  node.Init(false, false);
  EXPECT_EQ(node.m_iID, 3400000000LL);
  EXPECT_EQ(node.m_iFlag, CNodeData::KFiller);
  EXPECT_EQ(node.m_fClose, 0.0f);
  node.Init(true, true);
  EXPECT_EQ(node.m_iID, 0);
  EXPECT_EQ(node.m_iFlag, 0);
}

TEST(NodeTest, SequenceSearches)
{
  struct Case
  {
    const char* name;
    std::vector<int64_t> ids;
    int64_t id;
    int exact;
    int nearest;
  };
  // An exact search gives -1 when the id is missing, but the nearest search gives -1 only for the
  // empty sequence. For 38 the distances are 2 to 40 and 8 to 30, so index 3 wins; for 22 they are
  // 2 to 20 and 8 to 30, so index 1 wins.
  const std::vector<Case> cases = {
      {"empty", {}, 5, -1, -1},
      {"one node, far id", {100}, 5000000000LL, -1, 0},
      {"equal", {10, 20, 30, 40, 50}, 40, 3, 3},
      {"between, nearer the upper", {10, 20, 30, 40, 50}, 38, -1, 3},
      {"between, nearer the lower", {10, 20, 30, 40, 50}, 22, -1, 1},
      // Probes 30 (index 2) first, then 10 (index 0) and 20 (index 1): 25 is 5 from both 20 and 30; 30 was first.
      {"tie: the first probed", {10, 20, 30, 40, 50}, 25, -1, 2},
      {"below all", {10, 20, 30}, -7, -1, 0},
      {"above all, 64-bit", {10, 20, 4000000000LL}, 5000000000LL, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNodeSequence seq;
    Fill(seq, c.ids);
    EXPECT_EQ(seq.IndexOfId(c.id), c.exact);
    EXPECT_EQ(seq.NearestIndexOfId(c.id), c.nearest);
    int index = 99;
    // The Lookup forms report success exactly when the matching index form gives something other
    // than -1.
    EXPECT_EQ(seq.LookupId(c.id, index), c.exact != -1);
    EXPECT_EQ(seq.LookupNearestId(c.id, index), c.nearest != -1);
  }
}

TEST(NodeTest, SequenceEditing)
{
  CNodeSequence seq;
  seq.m_StrName = L"MA5";
  Fill(seq, {10, 20, 30});
  // Id 99 is in no node. SetAt takes over the prices of the record but keeps the node's own id,
  // 20, so replacing a node cannot disturb the order of ids.
  CNodeData record = Node(99, 7.0f);
  EXPECT_TRUE(seq.SetAt(1, record));
  EXPECT_EQ(record.m_iID, 20) << "the caller's record gets the node's id";
  EXPECT_EQ(seq.m_aNodes[1].m_iID, 20);
  EXPECT_EQ(seq.m_aNodes[1].m_fClose, 7.0f);
  // Index 3 equals the size, the first index past the end; SetAt replaces and does not append.
  EXPECT_FALSE(seq.SetAt(3, record));
  // The output starts with a recognisable id, so the check after the failed GetAt shows that it
  // was left untouched.
  CNodeData out = Node(1, 1.0f);
  EXPECT_FALSE(seq.GetAt(-1, out));
  EXPECT_EQ(out.m_iID, 1);
  for (int bad : {3, -1}) {
    seq.RemoveAt(bad);
    EXPECT_EQ(seq.GetSize(), 3);
  }
  seq.RemoveAt(0);
  EXPECT_EQ(seq.m_aNodes[0].m_iID, 20);

  CNodeSequence empty;
  // Copying an empty sequence still removes the nodes that were there, while the name stays: Copy
  // transfers nodes only.
  seq.Copy(empty);
  EXPECT_EQ(seq.GetSize(), 0);
  EXPECT_EQ(seq.GetName(), CString(L"MA5"));
  CNodeSequence other;
  Fill(other, {1, 2, 3, 4});
  seq.Copy(other);
  ASSERT_EQ(seq.GetSize(), 4);
  // The comparison covers the whole records byte by byte, so colour and flag must be copied along
  // with id and prices.
  EXPECT_EQ(std::memcmp(seq.GetNodeArray().GetData(), other.GetNodeArray().GetData(), 4 * sizeof(CNodeData)), 0);

  // The curve list: a curve that is not listed leaves it as it was.
  auto* a = reinterpret_cast<CDrawingCurve*>(0x10);
  auto* b = reinterpret_cast<CDrawingCurve*>(0x20);
  // Both pointers are made-up addresses with no object behind them, so AddCurve and RemoveCurve
  // may store and compare them but never dereference them.
  EXPECT_EQ(seq.AddCurve(a), 1);
  // The result is the new number of entries, and a duplicate is counted: adding the same curve
  // again gives 2, and one removal later takes away just one of the two.
  EXPECT_EQ(seq.AddCurve(a), 2);
  EXPECT_EQ(seq.RemoveCurve(b), 2);
  EXPECT_EQ(seq.RemoveCurve(a), 1);
}

TEST(NodeTest, BarRange)
{
  struct Case
  {
    int left, right, centre;
    int outLeft, outCentre, outRight;
  };
  // Left and right lie half a body either side of the centre: 14 - 3 = 11 and 14 + 3 = 17. An
  // empty body is reported with right one below left (20 and 19), whereas widths 1 and 0 collapse
  // to the centre column.
  const std::vector<Case> cases = {
      {10, 17, 14, 11, 14, 17},  // w 8: body 6, half 3
      {10, 13, 12, 11, 12, 13},  // w 4: body 3, half 1
      {18, 20, 20, 20, 20, 19},  // w 3: an empty body
      {19, 20, 20, 20, 20, 19},  // w 2
      {20, 20, 20, 20, 20, 20},  // w 1
      {21, 20, 20, 20, 20, 20},  // w 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right - c.left + 1);
    CNodeDrawerData record;
    record.m_iXLeft = c.left;
    record.m_iXRight = c.right;
    record.m_iX = c.centre;
    int left = 0, centre = 0, right = 0;
    record.GetBarRange(left, centre, right);
    EXPECT_EQ(left, c.outLeft);
    EXPECT_EQ(centre, c.outCentre);
    EXPECT_EQ(right, c.outRight);
  }
}

TEST(PriceToAxisTest, Transforms)
{
  struct Case
  {
    const char* name;
    int type;
    float base;
    float value;
    bool ok;
    float axis;
  };
  const float none = CPriceToAxisYObject::KNoValue;
  // Percent divides by the size of the base without its sign: (-95 + 100) / 100 = 0.05. Ratio-log
  // counts steps of ten percent: 121 / 100 is 1.1 squared, hence 2. Below the base the scale
  // differs: the logarithm of 0.9 to base 1.1 would be about -1.105, yet 90 must give -1.
  const std::vector<Case> cases = {
      {"linear", 0, none, 12.5f, true, 12.5f},
      {"percent above", 1, 100.0f, 105.0f, true, 0.05f},
      {"percent of a negative base", 1, -100.0f, -95.0f, true, 0.05f},
      {"percent base 0", 1, 0.0f, 1.0f, false, 0},
      {"percent unset base", 1, none, 1.0f, false, 0},
      {"ratio-log +1", 2, 100.0f, 110.0f, true, 1.0f},
      {"ratio-log -1", 2, 100.0f, 90.0f, true, -1.0f},
      {"ratio-log +2", 2, 100.0f, 121.0f, true, 2.0f},
      {"ratio-log of 0", 2, 100.0f, 0.0f, false, 0},
      {"ratio-log negative", 2, 100.0f, -5.0f, false, 0},
      {"unknown type", 3, 100.0f, 1.0f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float axis = -99.0f;
    EXPECT_EQ(CPriceToAxisYObject::PriceToAxisValue(c.type, c.base, c.value, axis), c.ok);
    if (!c.ok) {
      EXPECT_EQ(axis, -99.0f) << "no output on failure";
      continue;
    }
    EXPECT_NEAR(axis, c.axis, 1e-5);
    // The way back uses the same type and base, so each successful case also checks that the two
    // functions are inverses.
    float back = 0.0f;
    ASSERT_TRUE(CPriceToAxisYObject::AxisValueToPrice(c.type, c.base, axis, back));
    EXPECT_NEAR(back, c.value, 1e-3);
  }
}

TEST(PriceToAxisTest, ParamsAndPixels)
{
  CPriceToAxisYObject axis;
  // Type 3 is unknown: the call is refused and the object keeps type 0 and stays invalid.
  EXPECT_FALSE(axis.SetParams(3, 0, 10, 5));
  EXPECT_EQ(axis.GetType(), 0);
  EXPECT_FALSE(axis.IsValid());

  // A linear axis needs no base; when none is given, the minimum (2) takes its place.
  EXPECT_TRUE(axis.SetParams(0, 2, 10, CPriceToAxisYObject::KNoValue));
  EXPECT_TRUE(axis.IsValid());
  EXPECT_EQ(axis.GetBase(), 2.0f);
  // Types 1 and 2 work relative to the base, so a base of 0 makes the object invalid and is stored
  // as KNoValue.
  for (int type : {1, 2}) {
    axis.SetParams(type, 0, 10, 0.0f);
    EXPECT_FALSE(axis.IsValid());
    EXPECT_EQ(axis.GetBase(), CPriceToAxisYObject::KNoValue);
  }

  const CRect rect(0, 0, 50, 100);
  axis.SetParams(0, 0, 10, 0);
  struct Pixel
  {
    float axis;
    BOOL clip;
    BOOL ok;
    int y;
  };
  // The axis runs upwards while y runs downwards: 2.5 of 10 is a quarter of 100 pixels, so y is
  // 100 - 25 = 75. With clip FALSE a value off the range is pinned to the nearer edge; with clip
  // TRUE it is refused and y becomes -1, so unlike PriceToAxisValue a failure does overwrite the
  // output.
  for (const Pixel& p : {Pixel{2.5f, TRUE, TRUE, 75}, Pixel{12.0f, FALSE, TRUE, 0}, Pixel{12.0f, TRUE, FALSE, -1},
                         Pixel{-3.0f, FALSE, TRUE, 100}, Pixel{0.0f, TRUE, TRUE, 100}}) {
    SCOPED_TRACE(p.axis);
    int y = 7;
    EXPECT_EQ(axis.AxisValueToY(rect, p.axis, y, p.clip), p.ok);
    EXPECT_EQ(y, p.y);
  }
  float value = 0;
  EXPECT_TRUE(axis.YToAxisValue(rect, 75, value, TRUE));
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_FALSE(axis.YToAxisValue(rect, 101, value, TRUE));
  EXPECT_TRUE(axis.YToAxisValue(CRect(0, 10, 50, 10), 3, value, FALSE));
  EXPECT_EQ(value, 0.0f) << "a rectangle of height 0 gives min";

  // A flat range puts every value at the top, or at the bottom.
  axis.SetParams(0, 5, 5, 0);
  // With min equal to max there is no span to divide by, so the flag decides the edge: the top
  // unless SetFlatAtTop(0) was called.
  int y = 0;
  axis.AxisValueToY(rect, 5, y, FALSE);
  EXPECT_EQ(y, 0);
  axis.SetFlatAtTop(0);
  axis.AxisValueToY(rect, 5, y, FALSE);
  EXPECT_EQ(y, 100);

  // The equality ignores the flat flag.
  CPriceToAxisYObject a;
  CPriceToAxisYObject b;
  a.SetParams(2, 1, 3, 100);
  b.SetParams(2, 1, 3, 100);
  b.SetFlatAtTop(0);
  EXPECT_TRUE(a == b);
  b.SetParams(2, 1, 3, 101);
  EXPECT_TRUE(a != b);
}

}  // namespace
