// Indicators of the K-line chart placed and removed by name, by region, by the selected curve and with a sub-chart.
#include <gtest/gtest.h>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "ioview/IndexParam.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TestImages.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

namespace {

// The indicator names of every record drawn in the region, in their order.
std::vector<CString> NamesIn(CKLineFixture& f, CChartRegion* pRegion)
{
  std::vector<CString> out;
  for (INT_PTR d = 0; d < f.view.GetMerchDatas().GetSize(); d++) {
    T_MerchNodeUserData* pData = f.view.GetMerchDatas()[d];
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
      if (pData->aIndexs[i]->pRegion == pRegion) out.push_back(pData->aIndexs[i]->m_strIndexName);
  }
  return out;
}

CChartRegion* Sub(CKLineFixture& f, int i) { return f.view.GetSubRegions()[i].m_pSubRegionMain; }

using Names = std::vector<CString>;

}  // namespace

TEST(KLineIndexTest, PlacingByTheFormulasFlags)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  CChartRegion* mainRegion = f.view.GetMainRegion();

  // A sub-chart formula is refused in the main region; a main one replaces the removable indicators there.
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"RSI"), 0);
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"NOSUCHNAME"), 0);
  EXPECT_EQ(NamesIn(f, mainRegion), (Names{L"MA"}));
  f.view.SetDrawSaneIndex(true);
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"MA"), 1);
  EXPECT_EQ(NamesIn(f, mainRegion), (Names{L"MA"}));
  EXPECT_FALSE(f.view.IsDrawSaneIndex());

  // No second copy of a shown sub-chart indicator unless allowed; a new sub-chart for an index past the end.
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"MA", false, 0), 0);
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"RSI", false, 1), 0);
  EXPECT_EQ(NamesIn(f, Sub(f, 1)), (Names{L"VOL"}));
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"MACD", false, 0), 1);
  EXPECT_EQ(NamesIn(f, Sub(f, 0)), (Names{L"MACD"}));
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"KDJ", false, -1), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"KDJ"}));
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"KDJ", true, 1), 1);
  EXPECT_EQ(NamesIn(f, Sub(f, 1)), (Names{L"KDJ"}));
  // The curves went with the replaced indicators.
  T_IndexParam* kdj = nullptr;
  for (INT_PTR i = 0; i < f.Main()->aIndexs.GetSize(); i++)
    if (f.Main()->aIndexs[i]->pRegion == Sub(f, 1)) kdj = f.Main()->aIndexs[i];
  ASSERT_NE(kdj, nullptr);
  CArray<CChartCurve*, CChartCurve*> curves;
  f.view.GetIndexCurves(kdj, curves);
  EXPECT_EQ(Sub(f, 1)->GetCurveCount(), (int)curves.GetSize());
}

TEST(KLineIndexTest, NewSubChartTakesTheFirstFreeDefault)
{
  CKLineFixture f(300, 1000, 1200);
  f.Show(f.stock);
  EXPECT_EQ(f.view.AddSubRegionWithDefault(), 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"MACD"}));
  EXPECT_EQ(f.view.GetCurrentSubRegion(), 2);
  EXPECT_EQ(f.view.GetRegionPick(), Sub(f, 2));
  // MACD is shown already: KDJ next, then neither, so the first free name of the list.
  EXPECT_EQ(f.view.AddSubRegionWithDefault(), 0);
  EXPECT_EQ(NamesIn(f, Sub(f, 3)), (Names{L"KDJ"}));
  EXPECT_EQ(f.view.AddSubRegionWithDefault(), 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 5);
  const Names fifth = NamesIn(f, Sub(f, 4));
  ASSERT_EQ(fifth.size(), 1u);
  for (const CString& taken : {L"RSI", L"VOL", L"MACD", L"KDJ"}) EXPECT_NE(fifth[0], CString(taken));
}

TEST(KLineIndexTest, RemovingByNameRegionCurveAndSubChart)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  ASSERT_EQ(f.view.PutIndexInSubRegion(L"MACD", false, -1), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);

  // A kept indicator survives clearing the removable ones, not clearing all of them.
  T_IndexParam* kept = f.view.AddIndexToRegion(Sub(f, 2), L"KDJ");
  ASSERT_NE(kept, nullptr);
  kept->m_bRemovable = false;
  f.view.ClearRegionIndexes(Sub(f, 2), false, false);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"KDJ"}));
  f.view.SetPickedRegion(Sub(f, 2));
  f.view.ClearActiveRegionIndexes();
  EXPECT_TRUE(NamesIn(f, Sub(f, 2)).empty());
  EXPECT_EQ(Sub(f, 2)->GetCurveCount(), 0);

  // Clearing the main region with its tips ends the trend signals and the expert system.
  f.view.SetExpertTrade(2);
  f.view.SetDrawSaneIndex(true);
  f.view.ClearRegionIndexes(f.view.GetMainRegion(), true, false);
  EXPECT_TRUE(NamesIn(f, f.view.GetMainRegion()).empty());
  EXPECT_EQ(f.view.GetExpertTradeKind(), 0);
  EXPECT_FALSE(f.view.IsDrawSaneIndex());
  EXPECT_NE(f.view.GetMainRegion()->GetMainCurve(), nullptr);

  // By name: every region that shows it.
  ASSERT_EQ(f.view.PutIndexInSubRegion(L"RSI", true, 2), 1);
  f.view.RemoveIndexByName(L"RSI");
  EXPECT_EQ(f.view.FindIndexByName(L"RSI"), nullptr);
  EXPECT_EQ(Sub(f, 0)->GetCurveCount(), 0);

  // The selected curve's indicator; its sub-chart goes when no curve is left.
  f.view.SetPickedRegion(Sub(f, 1));
  f.view.SetHotCurve(Sub(f, 1)->GetCurve(0));
  EXPECT_EQ(f.view.DeleteCurrentIndex(), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  EXPECT_EQ(f.view.FindIndexByName(L"VOL"), nullptr);
  EXPECT_EQ(f.view.DeleteCurrentIndex(), 0);

  // The sub-chart by the current index when the active region is not one; the index is then clamped.
  f.view.SetPickedRegion(f.view.GetMainRegion());
  f.view.SetCurrentSubRegion(1);
  EXPECT_EQ(f.view.DeleteSubRegion(), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  EXPECT_EQ(f.view.GetCurrentSubRegion(), 0);
  EXPECT_EQ(f.view.GetRegionPick(), Sub(f, 0));
  EXPECT_EQ(f.view.DeleteSubRegion(), 1);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 0);
  EXPECT_EQ(f.view.GetRegionPick(), nullptr);
  f.view.SetCurrentSubRegion(3);
  EXPECT_EQ(f.view.DeleteSubRegion(), 0);
  f.Picture();
}

TEST(KLineIndexTest, MenuCommandsReachTheOperations)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  f.view.OnCommand(CIoViewKLine::KCmdAddSubRegion, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"MACD"}));
  f.view.OnCommand(CIoViewKLine::KCmdClearIndexes, 0);
  EXPECT_TRUE(NamesIn(f, Sub(f, 2)).empty());
  f.view.OnCommand(CIoViewKLine::KCmdDeleteSubRegion, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 2);
  // The title buttons' requests.
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-5, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"MACD"}));
  f.view.PutIndexInSubRegion(L"KDJ", false, 0);
  charttest::SavePng(f.Picture(), "kline_index_placed.png");
  f.view.SetPickedRegion(Sub(f, 0));
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-6, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  EXPECT_EQ(NamesIn(f, Sub(f, 0)), (Names{L"VOL"}));
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-7, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 2);
}
