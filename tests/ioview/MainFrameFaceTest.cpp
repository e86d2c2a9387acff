// The main frame's side of the view contract: view ids while its window exists, and a face change spread
// from a view by the store's effect range.

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "ioview/ObserverMorvexLock.h"
#include "controls/tabs/TabSplitWnd.h"
#include "hub/ViewDataMessages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/StandInRecordScope.h"

namespace {

TEST(MainFrameFaceTest, FrameHandsOutViewIdsWhileItsWindowExists)
{
  T_MainFrameEnv env;
  CMainFrame frame(env);
  EXPECT_EQ(GetIoViewMainFrame(), nullptr);
  ASSERT_TRUE(frame.LoadFrame());
  EXPECT_EQ(GetIoViewMainFrame(), &frame);
  const int first = frame.NextViewId();
  EXPECT_EQ(frame.NextViewId(), first + 1);
  EXPECT_EQ(frame.GetActiveIoView(), nullptr);
  EXPECT_EQ(frame.CreateIoView(33357, TRUE, nullptr), nullptr);  // no page to put it in yet
  frame.DestroyWindow();
  EXPECT_EQ(GetIoViewMainFrame(), nullptr);
}

TEST(MainFrameFaceTest, FaceChangeSpreadsByTheEffectRange)
{
  CStandInRecordScope standIns{3, 14};
  iotest::CTestHub hub;
  T_MainFrameEnv env;
  env.GetViewData = [&hub] { return &hub.hub; };
  CMainFrame frame(env);
  CFaceScheme store;
  store.Init(nullptr);

  // Two finance-data views in group 1, a news view in group 1, a finance-data view in group 2.
  CIoViewManager group1, group2;
  group1.SetGroupId(1);
  group2.SetGroupId(2);
  CIoViewStandIn kline(14), news(3), klineOther(14);
  CIoViewStandIn klineSecond(14);
  struct Placed
  {
    CIoViewStandIn* view;
    CIoViewManager* container;
  };
  for (const Placed& p : {Placed{&kline, &group1}, Placed{&klineSecond, &group1}, Placed{&news, &group1},
                          Placed{&klineOther, &group2}})
  {
    p.view->SetViewData(&hub.hub);
    p.view->SetIoViewManager(p.container);
    p.container->AddIoView(p.view);
  }
  std::vector<COLORREF> current(ESCCount, 0x335577);
  store.SetCurColors(current.data());
  store.PaletteIndex = 3;
  T_SysFont fonts[ESFCount];
  for (T_SysFont& f : fonts) f.lfHeight = -33;
  store.SetCurFonts(fonts);

  struct Case
  {
    int range;
    UINT msg;
    std::vector<CIoViewStandIn*> reached;
  };
  const Case cases[] = {
      {EFERSingleIoView, UM_MainFrame_ColorChanged, {&kline}},
      {EFERSameTypeIoView, UM_MainFrame_ColorChanged, {&kline, &klineSecond, &klineOther}},
      {EFERSameGroupIoView, UM_MainFrame_ColorChanged, {&kline, &klineSecond, &news}},
      {EFERSameGroupIoView, UM_MainFrame_FontChanged, {&kline, &klineSecond, &news}},
      {EFERSameTabIoView, UM_MainFrame_ColorChanged, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "range " << c.range << " message " << c.msg);
    for (CIoViewStandIn* v : {&kline, &klineSecond, &news, &klineOther})
    {
      v->SetIoViewColor(ESCTime, 0);
      v->SetUseFaceCheme(1);
      v->SetIoViewFont(ESFText, LOGFONT());
    }
    store.FaceEffectRange = c.range;
    frame.SpreadFaceChange(c.msg, &kline);
    for (CIoViewStandIn* v : {&kline, &klineSecond, &news, &klineOther})
    {
      const bool reached = std::find(c.reached.begin(), c.reached.end(), v) != c.reached.end();
      const bool colours = c.msg == UM_MainFrame_ColorChanged;
      EXPECT_EQ(v->GetIoViewColor(ESCTime), reached && colours ? 0x335577u : 0u);
      EXPECT_EQ(v->GetIoViewFont(ESFText)->lfHeight, reached && !colours ? -33 : 0);
      // The views of a group, a tab index or a page take the store's palette with the colours; those of one
      // view or of one type keep their own.
      EXPECT_EQ(v->GetUseFaceCheme(), reached && colours && c.range >= EFERSameGroupIoView ? 3 : 1);
    }
  }
  // The face of the time-and-sales type took the current colours.
  T_IoViewTypeFaceObject face;
  ASSERT_TRUE(store.GetIoViewTypeFace(&kline, face));
  EXPECT_EQ(face.Colors[ESCTime], 0x335577u);
  // Nothing for a window that is no view.
  CWnd plain;
  frame.SpreadFaceChange(UM_MainFrame_ColorChanged, &plain);
  frame.SpreadFaceChange(UM_MainFrame_ColorChanged, nullptr);
}

}  // namespace

namespace {

struct CLockObserver : public CObserverMorvexLock
{
  void OnMorvexLockChanged(BOOL bLocked) override { seen.push_back(bLocked); }
  std::vector<BOOL> seen;
};

TEST(MainFrameFaceTest, LockModeReachesEveryObserverUntilRemoved)
{
  T_MainFrameEnv env;
  CMainFrame frame(env);
  EXPECT_FALSE(frame.IsLockMode());  // off at start
  CLockObserver a, b;
  frame.AddMorvexLockObserver(&a);
  frame.AddMorvexLockObserver(nullptr);
  frame.AddMorvexLockObserver(&b);
  frame.SetLockMode(TRUE);
  EXPECT_TRUE(frame.IsLockMode());
  frame.RemoveMorvexLockObserver(&a);
  frame.SetLockMode(FALSE);
  EXPECT_EQ(a.seen, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(b.seen, (std::vector<BOOL>{TRUE, FALSE}));
}

}  // namespace

namespace {

TEST(MainFrameFaceTest, TabRangeReachesTheViewsOfTheSameTabIndex)
{
  iotest::CTestHub hub;
  T_MainFrameEnv env;
  env.GetViewData = [&hub] { return &hub.hub; };
  CMainFrame frame(env);
  CFaceScheme store;
  store.Init(nullptr);
  std::vector<COLORREF> current(ESCCount, 0x335577);
  store.SetCurColors(current.data());
  store.FaceEffectRange = EFERSameTabIoView;

  // Two tabbed areas (no tab shown yet); in each, tab 0 (id 1) and tab 1 (id 2) hold one view.
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, L"page", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  CTabSplitWnd first, second;
  CWnd contents[4];
  CIoViewStandIn views[4] = {CIoViewStandIn(14), CIoViewStandIn(3), CIoViewStandIn(14), CIoViewStandIn(3)};
  ASSERT_TRUE(first.Create(&page, 0xE900));
  ASSERT_TRUE(second.Create(&page, 0xE901));
  for (int i = 0; i < 4; ++i)
  {
    CTabSplitWnd& split = i < 2 ? first : second;
    const UINT id = i % 2 == 0 ? 1 : 2;
    ASSERT_TRUE(contents[i].Create(nullptr, L"", WS_CHILD, CRect(0, 0, 50, 50), &split, id));
    views[i].SetViewData(&hub.hub);
    ASSERT_TRUE(views[i].Create(WS_CHILD, &contents[i], CRect(0, 0, 40, 40), 10204));
    views[i].SetIoViewColor(ESCTime, 0);
  }
  frame.SpreadFaceChange(UM_MainFrame_ColorChanged, &views[0]);
  const COLORREF expected[4] = {0x335577, 0, 0x335577, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(views[i].GetIoViewColor(ESCTime), expected[i]) << i;
  for (CIoViewStandIn& v : views) v.DestroyWindow();
}

}  // namespace
