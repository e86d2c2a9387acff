// The information views on the live hub after a login against marketsim in this process (the test plays the
// login dialog's part, as the application tests do): the bull/bear holder made by the state the server sends
// after the login; the index constituents with moving prices and their index ticker; the new listings with
// their two tabs; the fundamentals of a Hong Kong company and of a bank with every figure and the unit caption.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/info/CowBearState.h"
#include "ioview/info/IoViewFinanceData.h"
#include "ioview/info/IoViewMerchList.h"
#include "model/Market.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/infoviews/InfoViewsTestSupport.h"

namespace {

// The first Hong Kong main-board stock of a fundamentals layout (1 company, 2 bank).
CMerch* FirstOfFinanceKind(CViewData& hub, int kind)
{
  CMarket* market = nullptr;
  if (!hub.m_MerchManager.FindMarket(infotest::kHK, market) || !market) return nullptr;
  for (const auto& merch : market->m_aMerchs)
    if (merch->GetFinanceKind() == kind) return merch.get();
  return nullptr;
}

TEST(InfoViewsLive, ListsFundamentalsAndMarketStateAgainstMarketsim)
{
  CCowBearState::DeleteInstance();
  CLiveLoginSession session("infoviews_live", 73);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  CWnd host;

  // The server sends its state after the login unasked: the holder exists and holds it.
  ASSERT_TRUE(ProcessUntil([] { return CCowBearState::Peek() != nullptr; }, 30000));
  const int state = CCowBearState::Peek()->GetState();
  EXPECT_TRUE(state == 0 || state == 1) << state;

  {
    CIoViewMerchList list;
    list.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, list, CRect(0, 0, 1100, 420)));
    infotest::SetTestFace(list);
    list.OnIoViewColorChanged();
    list.SetBlockId(7700);
    ASSERT_TRUE(ProcessUntil([&] { return !list.GetRows().empty(); }, 30000));
    std::vector<CString> ticker;
    for (CMerch* m : list.GetTicker()) ticker.push_back(m->m_StrCode);
    EXPECT_EQ(ticker, (std::vector<CString>{L"HSI", L"HSCEI", L"HSIC0"}));
    CMerch* first = list.GetRows().front();
    ASSERT_TRUE(ProcessUntil([&] { return first->m_pRealtimePrice && first->m_pRealtimePrice->m_fPriceNew > 0; }, 30000));
    // The prices then follow the pushes: some row's (a quiet stock may keep its price for minutes).
    const auto priceOf = [](const CMerch* m) { return m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew : 0.0f; };
    std::vector<std::pair<CMerch*, float>> prices;
    for (CMerch* m : list.GetRows()) prices.emplace_back(m, priceOf(m));
    ASSERT_TRUE(ProcessUntil([&] {
      for (CMerch* m : list.GetTicker())
        if (priceOf(m) <= 0) return false;
      for (const auto& [m, price] : prices)
        if (price > 0 && priceOf(m) != price) return true;
      return false;
    }, 60000));
    list.OnRefreshTimer();
    infotest::SavePng(infotest::Render(list), "merchlist_7700_live.png");
    EXPECT_GT(list.GetDrawnTickerCells(), 0);

    // The new listings: main-board stocks on the first tab, warrants on the second.
    list.SetBlockId(7800);
    ASSERT_TRUE(ProcessUntil([&] { return !list.GetRows().empty(); }, 30000));
    for (CMerch* m : list.GetRows()) EXPECT_EQ(m->m_iMarketId, infotest::kHK) << platform::WideToUtf8(m->m_StrCode.GetString());
    ASSERT_FALSE(list.GetTabRect(1).IsRectEmpty());
    EXPECT_TRUE(list.OnTitleClick(list.GetTabRect(1).CenterPoint()));
    ASSERT_FALSE(list.GetRows().empty());
    for (CMerch* m : list.GetRows()) EXPECT_EQ(m->m_iMarketId, infotest::kWarrants) << platform::WideToUtf8(m->m_StrCode.GetString());
    CMerch* warrant = list.GetRows().front();
    ASSERT_TRUE(ProcessUntil([&] { return warrant->m_pRealtimePrice && warrant->m_pRealtimePrice->m_fPriceNew > 0; }, 30000));
    list.OnRefreshTimer();
    infotest::SavePng(infotest::Render(list), "merchlist_7800_live.png");
    list.DestroyWindow();
  }
  {
    CIoViewFinanceData panel;
    panel.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, panel, CRect(0, 0, 1000, 560)));
    for (int kind : {1, 2}) {
      CMerch* merch = FirstOfFinanceKind(*hub, kind);
      ASSERT_NE(merch, nullptr) << kind;
      panel.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
      CGridCtrlSys& grid = panel.GetGrid();
      auto empty = [&] {
        int n = 0;
        for (int r = 1; r < grid.GetRowCount(); ++r)
          for (int c : {1, 3, 5})
            if (grid.GetItemText(r, c).IsEmpty()) ++n;
        return n;
      };
      ASSERT_TRUE(ProcessUntil([&] { return merch->m_pFinanceData && merch->m_pRealtimePrice && empty() == 0; }, 30000))
          << kind << ": " << empty() << " empty value cells";
      EXPECT_EQ(grid.GetItemText(2, 5), CString(L"(百万港币)")) << kind;
      infotest::SavePng(infotest::Render(panel), kind == 2 ? "finance_bank_live.png" : "finance_company_live.png");
    }
    panel.DestroyWindow();
  }
  host.DestroyWindow();
  frame.DestroyWindow();
  CCowBearState::DeleteInstance();
}

}  // namespace
