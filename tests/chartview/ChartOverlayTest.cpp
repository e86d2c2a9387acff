// Overlays of the chart-view base: the automatic overlay of the market index, removing and clearing overlays
// with their records, and the deferred refresh.
#include <gtest/gtest.h>

#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// The destructor detaches the view from the hub while both are still alive. After that, members go
// in reverse order of declaration: the view first, then the host, the hub and last the manager.
// The manager must be declared before the hub, because the hub is built with its address.
struct COverlayFixture
{
  explicit COverlayFixture(int breedId = 1) : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"000001", L"600000"}},
                                             {1000, {L"399001", L"399101", L"399102", L"000100"}},
                                             {1004, {L"300001"}},
                                             {1008, {L"688001"}}});
    // The breed is reached through the market of 600000, so this sets it for market 0 and must run
    // after BuildModel. With breed 1 the test below expects index 399001 for 600000, with breed 2
    // it expects 000001.
    Merch(0, L"600000")->m_pMarket->m_pBreed->m_iBreedId = breedId;
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 400, 300));
  }
  ~COverlayFixture() { view.SetViewData(nullptr); }
  CMerch* Merch(int market, const wchar_t* code)
  {
    // Starts as null, so a lookup that writes nothing gives the caller null and not a stray
    // pointer.
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestChartView view;
};

}  // namespace

TEST(ChartOverlayTest, AutomaticIndexOverlay)
{
  struct Case
  {
    int breed;
    int market;
    const wchar_t* code;
    int indexMarket;  // -1: no overlay
    const wchar_t* indexCode;
  };
  // The first four rows expect an index that depends on the market and, for market 0, on the
  // breed. In the last two the merchandise shown is itself the index, so nothing may be laid over
  // it.
  const Case cases[] = {
      {1, 1004, L"300001", 1000, L"399101"}, {1, 1008, L"688001", 1000, L"399102"},
      {1, 0, L"600000", 1000, L"399001"},    {2, 0, L"600000", 0, L"000001"},
      {2, 0, L"000001", -1, nullptr},        {1, 1000, L"399001", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.market << " " << CString(c.code).GetString());
    COverlayFixture f(c.breed);
    // The merchandise comes first, since the index is chosen from the one currently shown.
    f.view.OnVDataMerchChanged(c.market, c.code, f.Merch(c.market, c.code));
    EXPECT_TRUE(f.view.SetAutoCmpExp(TRUE, FALSE));
    EXPECT_TRUE(f.view.IsAutoCmpExp());
    if (c.indexMarket < 0) {
      EXPECT_TRUE(f.view.m_AddedOverlays.empty());
    } else {
      // Stops the test here if the list is empty, because the next line reads element 0.
      ASSERT_EQ(f.view.m_AddedOverlays.size(), 1u);
      EXPECT_EQ(f.view.m_AddedOverlays[0], f.Merch(c.indexMarket, c.indexCode));
    }
  }
}

TEST(ChartOverlayTest, MerchandiseChangeReplacesTheIndexLater)
{
  COverlayFixture f;
  f.view.OnVDataMerchChanged(0, L"600000", f.Merch(0, L"600000"));
  ASSERT_TRUE(f.view.SetAutoCmpExp(TRUE, FALSE));
  // Drops the index recorded when the overlay was switched on, so the checks below see only what
  // the change of merchandise adds.
  f.view.m_AddedOverlays.clear();
  f.view.OnVDataMerchChanged(1004, L"300001", f.Merch(1004, L"300001"));
  EXPECT_TRUE(f.view.m_AddedOverlays.empty());  // 10 ms later
  // Runs the pending timer at once instead of waiting. The true result also proves that the change
  // of merchandise had set it.
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdChartAutoCmp));
  ASSERT_EQ(f.view.m_AddedOverlays.size(), 1u);
  EXPECT_EQ(f.view.m_AddedOverlays[0], f.Merch(1000, L"399101"));
  // The same merchandise again changes nothing.
  f.view.m_AddedOverlays.clear();
  f.view.OnVDataMerchChanged(1004, L"300001", f.Merch(1004, L"300001"));
  // False means that no timer is pending: the earlier one ended after it fired, and the repeated
  // merchandise did not set another.
  EXPECT_FALSE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdChartAutoCmp));
}

TEST(ChartOverlayTest, SwitchingOffAsksFirst)
{
  COverlayFixture f;
  f.view.OnVDataMerchChanged(0, L"600000", f.Merch(0, L"600000"));
  ASSERT_TRUE(f.view.SetAutoCmpExp(TRUE, FALSE));
  CString asked;
  CString caption;
  // The hook captures this by reference, so changing it to IDYES later alters the reply without
  // installing the hook again.
  int answer = IDNO;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    asked = r.text;
    caption = r.caption;
    return answer;
  });
  // TRUE as the second argument brings up the question, which the calls with FALSE in the other
  // tests skip. Answering no makes the call return false and leaves the overlay on.
  EXPECT_FALSE(f.view.SetAutoCmpExp(FALSE, TRUE));
  EXPECT_EQ(asked, CString(L"是否取消自动叠加大盘？"));
  EXPECT_EQ(caption, CString(L"提示"));
  EXPECT_TRUE(f.view.IsAutoCmpExp());
  answer = IDYES;
  EXPECT_TRUE(f.view.SetAutoCmpExp(FALSE, TRUE));
  EXPECT_FALSE(f.view.IsAutoCmpExp());
  // The hook refers to locals of this test, so it must be gone before they go out of scope.
  platform::SetMessageBoxHook(nullptr);
}

TEST(ChartOverlayTest, ClearingRemovesEveryOverlayRecord)
{
  COverlayFixture f;
  CMerch* main = f.Merch(0, L"600000");
  f.view.OnVDataMerchChanged(0, L"600000", main);
  int reused = 0;
  ASSERT_NE(f.view.CreateMerchData(main, true, reused), nullptr);
  for (const wchar_t* code : {L"399001", L"399101", L"399102"}) {
    CMerch* overlay = f.Merch(1000, code);
    EXPECT_TRUE(f.view.OnVDataAddCompareMerch(overlay));
    // Adding the same overlay twice is refused, and the false result tells the caller so.
    EXPECT_FALSE(f.view.OnVDataAddCompareMerch(overlay));
    ASSERT_NE(f.view.CreateMerchData(overlay, false, reused), nullptr);
  }
  EXPECT_EQ(f.view.CreateMerchData(f.Merch(1000, L"399001"), false, reused), nullptr);  // once per merchandise
  f.view.OnVDataRemoveCompareMerch(f.Merch(1000, L"399101"));
  // One main record and three overlays make four; removing 399101 leaves three.
  EXPECT_EQ(f.view.GetMerchDatas().GetSize(), 3);
  f.view.OnVDataClearCompareMerchs();
  ASSERT_EQ(f.view.GetMerchDatas().GetSize(), 1);
  EXPECT_TRUE(f.view.GetMerchDatas()[0]->bMainMerch);
  // The list of attended merchandise must shrink together with the records, down to the main one.
  ASSERT_EQ(f.view.GetSmartAttendMerchs().GetSize(), 1);
  EXPECT_EQ(f.view.GetSmartAttendMerchs()[0].m_pMerch, main);
}
