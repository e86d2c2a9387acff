// The region tree: layout, splitters, events, hover, painting order, removal and the description.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "chart/Region.h"
#include "platform/gui/SystemInfo.h"
#include "tests/chart/FakeChartView.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// A view 200 wide with a tree of named recording regions.
struct Tree
{
  CFakeChartView view;
  // The map does not own its regions. Whoever deletes a region must erase its entry too, or Rect
  // and Sync would follow a dead pointer.
  std::map<std::string, CRecordingRegion*> regions;

  // Height comes before width here, but Open takes the width first: Tree t(50, 100) is a view 100
  // wide and 50 high.
  explicit Tree(int height = 300, int width = 200) { view.Open(width, height); }

  // Creates and registers a region without attaching it; it joins the tree through Root or
  // AddRegion. The name is widened character by character, so it must be plain ASCII, and reusing
  // a name replaces the earlier map entry.
  CRecordingRegion* Make(const std::string& name, DWORD flags = 0)
  {
    auto* r = new CRecordingRegion(&view, CString(std::wstring(name.begin(), name.end()).c_str()), flags);
    regions[name] = r;
    return r;
  }
  // The first region becomes the root laid out over the view.
  CRecordingRegion* Root(const std::string& name, DWORD flags = 0)
  {
    // Call this before any AddRegion: the root has to cover the view first, because adding a
    // region divides the rectangle of the one it is added to.
    CRecordingRegion* r = Make(name, flags);
    view.m_pRoot = r;
    r->OnViewSize();
    return r;
  }
  // AddRegion can put a split node above the first region, as `[main-vol]` above main, so the root
  // is looked up again. The lookup starts from the entry that sorts first by name, which must
  // exist and still belong to the tree.
  void Sync() { view.m_pRoot = regions.begin()->second->GetRoot(); }
  CRect Rect(const std::string& name) { return regions.at(name)->GetRect(); }
};

// Each case runs build, then compares the expected rectangles, then runs extra if there is one; a
// null extra is skipped.
struct LayoutCase
{
  const char* name;
  std::function<void(Tree&)> build;
  std::vector<std::pair<std::string, CRect>> expected;
  std::function<void(Tree&)> extra;
};

TEST(RegionTest, LayoutAndSplitters)
{
  const std::vector<LayoutCase> cases = {
      {"bottom 40 of 300 gives 260/40",
       [](Tree& t) { t.Root("main")->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 40); },
       {{"main", CRect(0, 0, 200, 260)}, {"vol", CRect(0, 260, 200, 300)}},
       [](Tree& t) {
         CRegion* root = t.regions["main"]->GetRoot();
         EXPECT_EQ(root->GetName(), CString(L"[main-vol]"));
         EXPECT_TRUE(root->IsSplitNode());
         // The ratio is the first child's share of the height, here main's 260 of 300.
         EXPECT_FLOAT_EQ(root->GetRatio(), 260.0f / 300.0f);
       }},
      {"a request above half is lowered to half",
       [](Tree& t) { t.Root("main")->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 200); },
       {{"main", CRect(0, 0, 200, 150)}, {"vol", CRect(0, 150, 200, 300)}},
       [](Tree& t) {
         EXPECT_FLOAT_EQ(t.regions["main"]->GetRoot()->GetRatio(), 0.5f);
         // The fixed size follows the lowered height of 150, not the 200 that was asked for.
         EXPECT_EQ(t.regions["vol"]->GetFixedSize().cy, 150);
       }},
      {"fixed height 12 keeps 12 through a resize",
       [](Tree& t) {
         // Scaling by ratio would turn 12 of 300 into 20 of 500; the fixed height keeps 12 and
         // main takes the remaining 488.
         t.Root("main")->AddRegion(t.Make("axis", CRegion::KFixedHeight), CRegion::KSideBottom, 0, 12);
         t.view.Resize(200, 500);
       },
       {{"main", CRect(0, 0, 200, 488)}, {"axis", CRect(0, 488, 200, 500)}},
       nullptr},
      {"fixed height 500 in 300 leaves the sibling nothing",
       [](Tree& t) {
         t.Root("main")->AddRegion(t.Make("big", CRegion::KFixedHeight), CRegion::KSideBottom, 0, 40);
         // The size is set after AddRegion, which would have cut a request of 500 down to half.
         // RecalcLayout then applies it: big is capped at the 300 available and main is left with
         // height 0.
         t.regions["big"]->SetFixedSize(CSize(0, 500));
         t.regions["main"]->RecalcLayout();
       },
       {{"main", CRect(0, 0, 200, 0)}, {"big", CRect(0, 0, 200, 300)}},
       [](Tree& t) {
         EXPECT_TRUE(t.regions["main"]->IsTooSmall());
         EXPECT_FALSE(t.regions["big"]->IsTooSmall());
       }},
      {"a resize keeps the ratios: 520/80",
       [](Tree& t) {
         // The ratio 260/300 applied to the new height of 600 gives 520, so vol grows from 40 to
         // 80.
         t.Root("main")->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 40);
         t.view.Resize(200, 600);
       },
       {{"main", CRect(0, 0, 200, 520)}, {"vol", CRect(0, 520, 200, 600)}},
       nullptr},
      {"side by side: left 50",
       [](Tree& t) { t.Root("main")->AddRegion(t.Make("yaxis"), CRegion::KSideLeft, 50, 0); },
       {{"yaxis", CRect(0, 0, 50, 300)}, {"main", CRect(50, 0, 200, 300)}},
       nullptr},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    c.build(t);
    guitest::Drain();
    for (const auto& [name, rect] : c.expected) EXPECT_EQ(t.Rect(name), rect) << name;
    if (c.extra) c.extra(t);
    t.Sync();
  }
}

// Three regions stacked on the left, each with a draggable right edge, beside one region on the right.
struct SplitterTree : Tree
{
  SplitterTree()
  {
    // The order matters. Adding `right` first splits the whole view at x 140; b and c then divide
    // only the left part, into heights 200, 50 and 50, so that a, b and c share one right edge.
    Root("a", CRegion::KRightEdgeDrag)->AddRegion(Make("right"), CRegion::KSideRight, 60, 0);
    regions["a"]->AddRegion(Make("b", CRegion::KRightEdgeDrag), CRegion::KSideBottom, 0, 100);
    regions["b"]->AddRegion(Make("c", CRegion::KRightEdgeDrag), CRegion::KSideBottom, 0, 50);
    Sync();
  }
};

TEST(RegionTest, SplitterStripAndLimits)
{
  {
    SplitterTree t;
    const int edge = t.Rect("a").right;
    ASSERT_EQ(edge, 140);
    struct Press
    {
      int x;
      bool picks;
    };
    // The strip that takes a press is four pixels wide, from two left of the edge to one right of
    // it: with the edge at 140, x 138 to 141 pick it and 137 and 142 do not.
    for (const Press& p : {Press{edge - 3, false}, Press{edge - 2, true}, Press{edge + 1, true}, Press{edge + 2, false}}) {
      SCOPED_TRACE(p.x);
      // All presses share one view, so the picked edges and the state are reset; otherwise an
      // earlier pick could pass for one of this press.
      t.view.m_aPickEdges.RemoveAll();
      t.view.m_dwTreeState = 0;
      t.view.m_pRoot->LButtonDown(0, p.x, 10);
      EXPECT_EQ(t.view.m_aPickEdges.GetSize() > 0, p.picks);
      t.view.m_pRoot->LButtonUp(0, p.x, 10);
    }
    // One press on the shared edge takes all three stacked edges.
    t.view.m_pRoot->LButtonDown(0, edge, 10);
    // The loop's last press picked nothing after its reset, so the three edges counted here all
    // come from this press.
    EXPECT_EQ(t.view.m_aPickEdges.GetSize(), 3);
    t.view.m_pRoot->LButtonUp(0, edge, 10);
  }
  {
    // A drag stopped at its limit moves nothing.
    SplitterTree t;
    // Painting uses up the draw flags, so the KDrawAll found at the end must have been set by the
    // drag itself.
    t.view.m_pRoot->SetDrawFlag(CRegion::KDrawAll);
    t.view.m_pRoot->Paint();
    const CRect before[] = {t.Rect("a"), t.Rect("b"), t.Rect("c"), t.Rect("right")};
    t.view.m_pRoot->LButtonDown(0, 140, 10);
    // x 230 lies beyond the view's width of 200, so the pointer is past any position the edge
    // could take.
    t.view.m_pRoot->MouseMove(MK_LBUTTON, 230, 10);
    EXPECT_FALSE(t.view.m_bMoveValid);
    t.view.m_pRoot->LButtonUp(0, 230, 10);
    const CRect after[] = {t.Rect("a"), t.Rect("b"), t.Rect("c"), t.Rect("right")};
    for (int i = 0; i < 4; i++) EXPECT_EQ(after[i], before[i]);
    // Even a refused drag asks for a full repaint on release.
    EXPECT_EQ(t.view.m_pRoot->GetDrawFlag(), (DWORD)CRegion::KDrawAll);
  }
  {
    // A drag within the limits moves the edge of all three and the neighbour's left.
    SplitterTree t;
    t.view.m_pRoot->LButtonDown(0, 140, 10);
    t.view.m_pRoot->MouseMove(MK_LBUTTON, 120, 10);
    t.view.m_pRoot->LButtonUp(0, 120, 10);
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(t.Rect(name).right, 120) << name;
    EXPECT_EQ(t.Rect("right").left, 120);
    // The new proportions hold through a resize.
    t.view.Resize(400, 300);
    guitest::Drain();
    EXPECT_EQ(t.Rect("a").right, 240);
  }
}

TEST(RegionTest, MouseEventsAndHover)
{
  Tree t;
  t.Root("main")->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 40);
  t.Sync();
  CRegion* root = t.view.m_pRoot;
  auto* main = t.regions["main"];
  auto* vol = t.regions["vol"];

  // The point lies in main only, yet both regions receive the move: events sent to the root reach
  // the whole tree.
  EXPECT_TRUE(root->MouseMove(0, 50, 50));
  EXPECT_FALSE(main->MouseMove(0, 50, 50)) << "a move to the same point reaches no region";
  EXPECT_EQ(main->Count("move"), 1);
  EXPECT_EQ(vol->Count("move"), 1);

  // The mouse rests: one hover report per rest, however often the timer fires.
  CPoint screen(50, 50);
  t.view.ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  // The hover part needs the real cursor at the point of the last move. Skipping leaves the whole
  // test, so the button checks further down do not run either.
  if (cursor != screen) GTEST_SKIP() << "the platform does not move the cursor";
  EXPECT_TRUE(root->Timer(CRegionViewParam::KHoverTimerId));
  // A repeated tick is still reported as handled, though no second hover is sent; only an unknown
  // timer id gives FALSE.
  EXPECT_TRUE(root->Timer(CRegionViewParam::KHoverTimerId));
  EXPECT_FALSE(root->Timer(12345));
  EXPECT_EQ(main->Count("hover"), 1);
  EXPECT_EQ(vol->Count("hover"), 1);
  // Two pixels away the hover ends, once for each region, before its move.
  main->m_events.clear();
  root->MouseMove(0, 52, 50);
  EXPECT_EQ(main->m_events, (std::vector<std::string>{"leave", "move"}));
  EXPECT_EQ(vol->Count("leave"), 1);
  // The hover ended with the previous move, so this one brings no second leave.
  root->MouseMove(0, 53, 50);
  EXPECT_EQ(main->Count("leave"), 1);

  // While the left button is held, right presses reach no region and moves are drags.
  root->LButtonDown(0, 60, 60);
  EXPECT_EQ(main->Count("down0"), 1);
  EXPECT_EQ(main->Count("down1"), 1);
  root->RButtonDown(0, 60, 60);
  EXPECT_EQ(main->Count("rdown"), 0);
  root->MouseMove(MK_LBUTTON, 70, 60);
  EXPECT_EQ(main->Count("drag"), 1);
  // The release ends the hold, which is why the same right press that was swallowed above now
  // reaches main.
  root->LButtonUp(0, 70, 60);
  root->RButtonDown(0, 60, 60);
  EXPECT_EQ(main->Count("rdown"), 1);
}

TEST(RegionTest, PaintPhasesAndFlags)
{
  Tree t;
  t.Root("main")->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 40);
  t.Sync();
  CRegion* root = t.view.m_pRoot;
  auto* main = t.regions["main"];
  // These flags lead to drawing without preparing, while KDrawAll below gives prepare and then
  // draw. In both cases Paint leaves the flags at 0.
  root->SetDrawFlag(0x60000000);
  root->Paint();
  EXPECT_EQ(main->Count("prepare"), 0);
  EXPECT_EQ(main->Count("draw"), 1);
  EXPECT_EQ(root->GetDrawFlag(), 0u);

  main->m_events.clear();
  // The first paint also left events in vol, so both logs are emptied before the exact sequences
  // are compared.
  t.regions["vol"]->m_events.clear();
  root->SetDrawFlag(CRegion::KDrawAll);
  root->Paint();
  EXPECT_EQ(main->m_events, (std::vector<std::string>{"prepare", "draw"}));
  EXPECT_EQ(t.regions["vol"]->m_events, (std::vector<std::string>{"prepare", "draw"}));
  EXPECT_EQ(root->GetDrawFlag(), 0u);

  // The draw flags live on the root only and any region reaches them.
  main->SetDrawFlag(0x20000000 | 0x4000 | 0x1);
  EXPECT_EQ(root->GetDrawFlag(), 0x20004000u);
  main->AddDrawFlag(0x40000000);
  EXPECT_EQ(t.regions["vol"]->GetDrawFlag(), 0x60004000u);
  main->ClearDrawFlag();
  EXPECT_EQ(root->GetDrawFlag(), 0u);

  // The border between main and vol is drawn once, by vol, in the border colour.
  root->SetDrawFlag(CRegion::KDrawAll);
  root->Paint();
  guitest::Drain();
  const QImage image = t.view.Snapshot();
  ASSERT_FALSE(image.isNull());
  // The mask drops the alpha byte. QImage pixels are ordered red, green, blue, so 0xFF0000 is red
  // here, whereas in a COLORREF it would be blue.
  EXPECT_EQ(image.pixel(100, 260) & 0xFFFFFF, 0xFF0000u) << "the red border line at the top of vol";
  EXPECT_EQ(image.pixel(100, 259) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(image.pixel(0, 100) & 0xFFFFFF, 0x000000u) << "no line at the view's own border";
}

TEST(RegionTest, RemovalAndChangeOfRoot)
{
  Tree t;
  CRegion* main = t.Root("main");
  main->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 40);
  t.regions["vol"]->AddRegion(t.Make("macd"), CRegion::KSideBottom, 0, 20);
  t.Sync();
  CRegion* oldRoot = main->GetRoot();
  ASSERT_EQ(oldRoot->GetFirstChild(), main);

  // Removing main, whose parent is the root: its sibling (the split of vol and macd) becomes the root with the
  // parent's rectangle.
  CRegion* sibling = oldRoot->GetSecondChild();
  EXPECT_TRUE(main->RemoveRegion());
  EXPECT_EQ(sibling->GetRoot(), sibling);
  EXPECT_EQ(t.regions["vol"]->GetRoot(), sibling);
  EXPECT_EQ(sibling->GetParent(), nullptr);
  EXPECT_EQ(sibling->GetRect(), CRect(0, 0, 200, 300));
  EXPECT_EQ(main->GetRoot(), main) << "a removed region is a tree of its own";
  // The removal sets the sibling's own rectangle; vol and macd are checked only after this call
  // has spread the new height of 300 over them.
  sibling->RecalcLayout();
  EXPECT_EQ(t.Rect("vol").bottom + t.Rect("macd").Height(), 300);
  EXPECT_EQ(t.Rect("vol").top, 0);
  // A removed region is no longer in the tree, so the test deletes it, after erasing the entry
  // that would otherwise dangle. The view is then pointed at the new root.
  t.regions.erase("main");
  delete main;
  t.view.m_pRoot = sibling;
}

TEST(RegionTest, DescribeAndDumpTree)
{
  Tree t(50, 100);
  CRegion* main = t.Root("main");
  EXPECT_EQ(main->Describe(), CString(L"main Flag:0 Layer:0 Level:0 Rect:[0 0 100 50] Dir:Left Parent:Root\r\n"));
  main->AddRegion(t.Make("vol"), CRegion::KSideBottom, 0, 10);
  t.Sync();
  // Called on a child, DumpTree still starts at the root and lists each parent before its
  // children, the first child before the second. Layer is the depth, and main's Dir changes from
  // Left to Top now that it is the upper half of a split.
  const CString dump = main->DumpTree();
  EXPECT_EQ(dump, CString(L"[main-vol] Flag:67108864 Layer:0 Level:0 Rect:[0 0 100 50] Dir:Left Parent:Root\r\n"
                          L"main Flag:0 Layer:1 Level:0 Rect:[0 0 100 40] Dir:Top Parent:[main-vol]\r\n"
                          L"vol Flag:0 Layer:1 Level:0 Rect:[0 40 100 50] Dir:Bottom Parent:[main-vol]\r\n"));
}

}  // namespace
