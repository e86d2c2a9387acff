// The warrants board bound to the live hub after a login against marketsim in this process (the test plays
// the login dialog's part, as the application tests do): on a Hong Kong stock it lists the stock's warrants
// and their prices change with the pushes.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <map>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/report/IoViewWarrantsReport.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// The Hong Kong stock with the most warrants in the model (by the underlying code the list carries).
CMerch* StockWithMostWarrants(CViewData& hub)
{
  std::map<CString, int> counts;
  CMarket* stocks = nullptr;
  for (const auto& breed : hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets) {
      if (market->m_iMarketId == 2002) stocks = market.get();
      if (market->m_iMarketId == 2003)
        for (const auto& m : market->m_aMerchs) ++counts[m->m_StrText12];
    }
  CMerch* best = nullptr;
  int most = 0;
  if (!stocks) return nullptr;
  for (const auto& m : stocks->m_aMerchs)
    if (counts[m->m_StrCode] > most) {
      most = counts[m->m_StrCode];
      best = m.get();
    }
  return best;
}

TEST(WarrantsReportLive, BoardOnAHongKongStockListsItsWarrantsWithLivePrices)
{
  CLiveLoginSession session("report_live", 13);
  ASSERT_EQ(session.Start(), "");
  CTavrinDoc& doc = session.Doc();
  CViewData* hub = session.Hub();
  ASSERT_EQ(CReportScheme::Instance(), &doc.m_ReportScheme);
  // The shipped warrant set has no price column: the user adds the latest price and the change.
  T_ReportSchemeMap schemes;
  doc.m_ReportScheme.CopyTo(schemes, true);
  ASSERT_EQ(schemes[L"认股证"].m_aHeadInfos.GetSize(), 27);
  T_HeadInfoGroup& warrants = schemes[L"认股证"];
  warrants.m_aHeadInfos.RemoveAll();
  for (int id : {1, 2, 6, 14, 15, 46, 47, 50, 62, 63, 65, 0}) {
    T_HeadInfo column;
    column.InitFromHeader(id);
    warrants.m_aHeadInfos.Add(column);
  }
  doc.m_ReportScheme.SetSchemes(schemes);

  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    CMerch* stock = StockWithMostWarrants(*hub);
    ASSERT_NE(stock, nullptr);

    CWnd host;
    CIoViewWarrantsReport view;
    view.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 620, 320)));
    view.OnVDataMerchChanged(stock->m_iMarketId, stock->m_StrCode, stock);

    // The related answer fills the rows; the visible rows are then requested and priced.
    ASSERT_TRUE(ProcessUntil([&] { return view.GetRows().m_aShownRows.GetSize() > 0; }, 30000));
    EXPECT_EQ(view.GetUnderlyingMerch(), stock);
    for (int i = 0; i < view.GetRows().m_aShownRows.GetSize(); ++i) {
      CMerch* w = view.GetRows().m_aShownRows[i];
      EXPECT_TRUE(w->m_iMarketId == 2003 || w->m_iMarketId == 2004);
      EXPECT_EQ(w->m_StrText12, stock->m_StrCode);
    }
    CMerch* first = view.GetRows().m_aShownRows[0];
    ASSERT_TRUE(ProcessUntil([&] { return first->m_pRealtimePrice && view.GetCellCache().Find(first, 6); }, 30000));
    const CString firstText = view.GetCellCache().Find(first, 6)->strText;
    // Finance files bring the warrant figures.
    ASSERT_TRUE(ProcessUntil([&] { return first->m_TimeFinanceData.GetTime() != 0; }, 30000));

    // Pushes move some visible warrant's price; the cached cell follows.
    const int shown = std::min(8, (int)view.GetRows().m_aShownRows.GetSize());
    std::map<CMerch*, CString> before;
    for (int i = 0; i < shown; ++i) {
      CMerch* w = view.GetRows().m_aShownRows[i];
      if (const T_CellValue* c = view.GetCellCache().Find(w, 6)) before[w] = c->strText;
    }
    EXPECT_FALSE(firstText.IsEmpty());
    // The strike comes with the merchandise list, the conversion ratio with the finance file.
    T_CellValue strike, ratio;
    view.GetCellValue(first, CReportScheme::ERHXQPrice, strike);
    view.GetCellValue(first, CReportScheme::ERHStockChangeRate, ratio);
    EXPECT_FALSE(strike.strText.IsEmpty());
    EXPECT_EQ(ratio.strText, CString(L"10.00"));
    ASSERT_TRUE(ProcessUntil([&] {
      for (const auto& [w, text] : before)
        if (const T_CellValue* c = view.GetCellCache().Find(w, 6); c && c->strText != text) return true;
      return false;
    }, 60000));
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("warrants_board_live.png")));

    view.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

}  // namespace
