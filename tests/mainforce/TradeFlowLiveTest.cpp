// The four panels against marketsim after a test login: the capital flow of a mainland stock for the day and
// summed over five days, the floating main-force window filled by the market's trades and their pushes, the
// valuation of the Shanghai index and of a stock, and the level-2 queues of a Hong Kong stock with named brokers.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "controls/grid/GridCellLevel2.h"
#include "features/blocks/BlockConfig.h"
#include "features/mainforce/DlgMainTimeSale.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/IoViewValue.h"
#include "ioview/tradeflow/IoViewCapitalFlow.h"
#include "ioview/tradeflow/IoViewLevel2.h"
#include "ioview/tradeflow/IoViewMainTimeSale.h"
#include "model/Merch.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// A view in a window of its own on the hub, showing a merchandise of the model and asking for its data.
CMerch* ShowIn(CIoViewBase& view, CWnd& host, CViewData* hub, const CRect& rect, int market, const wchar_t* code)
{
  view.SetViewData(hub);
  if (!view.GetSafeHwnd() && !iotest::CreateIn(host, view, rect)) return nullptr;
  CMerch* merch = nullptr;
  if (!hub->m_MerchManager.FindMerch(code, market, merch) || !merch) return nullptr;
  view.OnVDataMerchChanged(market, code, merch);
  view.ForceRequestViewData();
  return merch;
}

TEST(TradeFlowLiveTest, PanelsShowTheServersFigures)
{
  CLiveLoginSession session("tradeflow_live", 93);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, 1200, 800);
  frame.ShowWindow(SW_SHOW);
  CWnd host;

  // Capital flow: today's record, then five days' sums after the switch.
  CIoViewCapitalFlow flow;
  ASSERT_NE(ShowIn(flow, host, hub, CRect(0, 0, 320, 640), 1, L"600000"), nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return flow.HasCurrentDay() && flow.GetShownData().m_fBuyVolume[3] > 0; }, 30000));
  const float day = flow.GetShownData().m_fBuyVolume[3];
  flow.SetDayMode(CIoViewCapitalFlow::EDayModeFive);
  ASSERT_TRUE(ProcessUntil([&] { return flow.GetHistory().GetSize() == 5; }, 30000));
  float sum = 0;
  for (INT_PTR i = 0; i < flow.GetHistory().GetSize(); ++i) sum += flow.GetHistory()[i].m_fBuyVolume[3];
  EXPECT_FLOAT_EQ(flow.GetShownData().m_fBuyVolume[3], sum);
  EXPECT_GT(sum, day);

  // The floating main-force window: the market's trades, then pushed ones.
  frame.SendMessage(WM_COMMAND, 46025, 0);
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance();
  ASSERT_NE(dialog, nullptr);
  CIoViewMainTimeSale& monitor = dialog->GetView();
  ASSERT_TRUE(ProcessUntil([&] { return monitor.GetGrid().GetRowCount() > 0; }, 30000));
  EXPECT_FALSE(monitor.GetTrades().empty());
  ASSERT_TRUE(ProcessUntil([&] { return monitor.GetPushedTradeCount() > 0; }, 60000));
  // The "300" tab lists members of the server's block only.
  CBlockConfig* config = CBlockConfig::Peek();
  ASSERT_NE(config, nullptr);
  CArray<CBlockLikeMarket*> csi;
  config->FindBlocksByName(L"沪深300", csi);
  ASSERT_FALSE(csi.IsEmpty());
  EXPECT_EQ(csi[0]->m_blockInfo.GetMerchCount(), 300);

  // Valuation: the exchange's figures for 000001, limits and pivot levels for a stock.
  CIoViewValue value;
  CWnd valueHost;
  ASSERT_NE(ShowIn(value, valueHost, hub, CRect(0, 0, 360, 320), 0, L"000001"), nullptr);
  ASSERT_TRUE(ProcessUntil([&] {
    const CString total = value.GetGrid().GetItemText(0, 1);
    return !total.IsEmpty() && total != L"-";
  }, 30000));
  EXPECT_EQ(value.GetLayoutKind(), 3);
  ASSERT_NE(ShowIn(value, valueHost, hub, CRect(0, 0, 360, 320), 1, L"600000"), nullptr);
  ASSERT_TRUE(ProcessUntil([&] {
    const CString up = value.GetGrid().GetItemText(0, 1);
    CString cdp = value.GetGrid().GetItemText(3, 3);
    cdp.Trim();
    return up.Find(L"+") == 0 && !cdp.IsEmpty() && cdp != L"-";
  }, 30000));

  // Level 2: a Hong Kong stock's queues with the brokers' names.
  CIoViewLevel2 level2;
  CWnd level2Host;
  ASSERT_NE(ShowIn(level2, level2Host, hub, CRect(0, 0, 520, 300), 2002, L"00005"), nullptr);
  ASSERT_TRUE(ProcessUntil([&] {
    auto* cell = dynamic_cast<CGridCellLevel2*>(level2.GetBuyGrid().GetCell(0, 0));
    return cell && !cell->GetName().IsEmpty();
  }, 30000));
  EXPECT_EQ(level2.GetTableKind(), 4);

  level2.DestroyWindow();
  value.DestroyWindow();
  flow.DestroyWindow();
  dialog->DestroyWindow();
  iotest::DrainPosted();
}

}  // namespace
