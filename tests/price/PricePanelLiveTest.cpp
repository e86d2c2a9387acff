// The price panel bound to the live hub after a login against marketsim in this process: a stock's book and
// finance figures moving with the pushes, the Shanghai index with its groups, counts and battle line, a mainland
// contract counting its ticks, and a foreign-exchange quote.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "common/EtcConfig.h"
#include "hub/ViewData.h"
#include "ioview/price/IoViewPrice.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

CString LiveCellText(CGridCtrl& grid, int row, int col)
{
  CGridCellBase* cell = grid.GetCell(row, col);
  return cell ? CString(cell->GetText()) : CString(L"<none>");
}

std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

bool LiveCellFilled(CGridCtrl& grid, int row, int col)
{
  const CString text = LiveCellText(grid, row, col).Trim();
  return !text.IsEmpty() && text != L"-" && text != L"<none>";
}

// The panel on one merchandise of the live model, as the page's merchandise switch shows it.
void LiveShow(CViewData* hub, CIoViewPrice& view, CMerch* merch)
{
  hub->OnViewMerchChanged(&view, merch);
  view.ForceRequestViewData();
}

TEST(PricePanelLive, StockIndexFuturesAndForeignExchangeFromTheServers)
{
  EnsureGuiApplication();
  CLiveLoginSession session("price_panel_live", 63);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMerch* stock = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_MerchManager.FindMerch(L"600000", 1, stock) && stock; }, 30000));
  auto find = [hub](int market, const wchar_t* code) {
    CMerch* merch = nullptr;
    return hub->m_MerchManager.FindMerch(code, market, merch) ? merch : nullptr;
  };
  CMerch* index = find(0, L"000001");
  CMerch* contract = find(5000, L"RB2705");
  CMerch* yuan = find(4000, L"CNY");
  ASSERT_NE(index, nullptr);
  ASSERT_NE(contract, nullptr);
  ASSERT_NE(yuan, nullptr);

  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

  CWnd host;
  CIoViewPrice view;
  view.SetViewData(hub);
  ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 240, 620)));
  iotest::DrainPosted();
  CGridCtrl& quote = view.GetQuoteGrid();

  // A stock: its price and finance file are asked; the book fills, the capital rows come from the finance
  // record, and the cells follow the pushes.
  LiveShow(hub, view, stock);
  ASSERT_EQ(quote.GetRowCount(), 19);
  ASSERT_TRUE(ProcessUntil([&] { return LiveCellFilled(quote, 11, 1) && LiveCellFilled(quote, 5, 1); }, 30000));
  ASSERT_TRUE(ProcessUntil([&] { return stock->m_pFinanceData != nullptr && LiveCellFilled(quote, 16, 3); }, 30000))
      << Utf8(LiveCellText(quote, 16, 3));
  const CString volume = LiveCellText(quote, 14, 1);
  const CString book = LiveCellText(quote, 5, 2) + LiveCellText(quote, 6, 2);
  EXPECT_TRUE(ProcessUntil(
      [&] { return LiveCellText(quote, 14, 1) != volume || LiveCellText(quote, 5, 2) + LiveCellText(quote, 6, 2) != book; },
      30000))
      << Utf8(volume);
  view.GetWidget()->grab().toImage().save(TestImagePath("price-live-stock.png"));

  // The Shanghai index: the groups, the counts from the general-index series and the battle line; every pass of
  // the breadth timer registers the push, and pushed records follow the first answer.
  LiveShow(hub, view, index);
  ASSERT_TRUE(view.IsBreadthIndex());
  ASSERT_EQ(view.GetBreadthLists().size(), 7u);
  CGridCtrl& breadth = view.GetBreadthGrid();
  auto passes = [&] {
    platform::FireWindowTimer(view.GetSafeHwnd(), KTimerIdPriceBreadth);
    return LiveCellFilled(breadth, 0, 1) && LiveCellFilled(breadth, 0, 3);
  };
  ASSERT_TRUE(ProcessUntil(passes, 30000)) << Utf8(LiveCellText(breadth, 0, 1)) << " " << Utf8(LiveCellText(breadth, 0, 3));
  int buyTrend = 0, sellTrend = 0;
  ASSERT_TRUE(ProcessUntil(
      [&] {
        platform::FireWindowTimer(view.GetSafeHwnd(), KTimerIdPriceBreadth);
        return hub->GetGeneralNormalTrendSh(buyTrend, sellTrend) == 1;
      },
      30000));
  const auto* series = view.GetBattleSeries(buyTrend, sellTrend);
  ASSERT_NE(series, nullptr);
  ASSERT_GT(series->GetSize(), 0);
  const T_GeneralNormal& last = (*series)[series->GetSize() - 1];
  EXPECT_GT(last.m_fBuy1Amount, 0);
  EXPECT_LE(last.m_fBuy1Amount, last.m_fBuy5Amount);
  EXPECT_LE(last.m_fSell1Amount, last.m_fSell5Amount);
  EXPECT_TRUE(LiveCellFilled(quote, 0, 1)) << Utf8(LiveCellText(quote, 0, 1));  // the first group's amount
  EXPECT_TRUE(LiveCellFilled(quote, 7, 1)) << Utf8(LiveCellText(quote, 7, 1));  // 最新指数
  iotest::DrainPosted();
  const QImage indexImage = view.GetWidget()->grab().toImage();
  indexImage.save(TestImagePath("price-live-index.png"));
  // Both bars are drawn on the band: the sell bar in the fall colour, the buy bar in the rise colour.
  const CRect band = view.GetBattleLineRect();
  const int h = band.Height() / 5;
  const QColor fall = QColor::fromRgb(GetRValue(view.GetIoViewColor(ESCFall)), GetGValue(view.GetIoViewColor(ESCFall)),
                                      GetBValue(view.GetIoViewColor(ESCFall)));
  const QColor rise = QColor::fromRgb(GetRValue(view.GetIoViewColor(ESCRise)), GetGValue(view.GetIoViewColor(ESCRise)),
                                      GetBValue(view.GetIoViewColor(ESCRise)));
  EXPECT_EQ(indexImage.pixelColor(band.left + 3, band.top + h + h / 2), fall);
  EXPECT_EQ(indexImage.pixelColor(band.left + 3, band.top + 3 * h + h / 2), rise);

  // A mainland contract: day bars, the day's time-and-sales and ticks; the four tick rows count.
  LiveShow(hub, view, contract);
  ASSERT_EQ(quote.GetRowCount(), 14);
  ASSERT_TRUE(ProcessUntil(
      [&] { return contract->m_pTimeSales != nullptr && view.GetTicksClassified() + view.GetLongOpen() > 0; }, 30000));
  ASSERT_TRUE(ProcessUntil(
      [&] { return LiveCellFilled(quote, 12, 1) && LiveCellFilled(quote, 11, 1) && LiveCellFilled(quote, 10, 3); },
      30000))
      << Utf8(LiveCellText(quote, 12, 1)) << " " << Utf8(LiveCellText(quote, 11, 1)) << " " << Utf8(LiveCellText(quote, 10, 3));
  EXPECT_TRUE(LiveCellFilled(quote, 3, 1)) << Utf8(LiveCellText(quote, 3, 1));  // 最新
  EXPECT_TRUE(LiveCellFilled(quote, 8, 1)) << Utf8(LiveCellText(quote, 8, 1));  // 持仓
  EXPECT_GT(view.GetLongOpen() + view.GetShortOpen(), 0);
  EXPECT_GT(view.GetLongClose() + view.GetShortClose(), 0);
  const float counted = view.GetLongOpen() + view.GetShortOpen() + view.GetLongClose() + view.GetShortClose();
  EXPECT_TRUE(ProcessUntil(
      [&] {
        return view.GetLongOpen() + view.GetShortOpen() + view.GetLongClose() + view.GetShortClose() != counted;
      },
      30000));
  view.GetWidget()->grab().toImage().save(TestImagePath("price-live-futures.png"));

  // The yuan against the dollar in the foreign-exchange layout.
  LiveShow(hub, view, yuan);
  ASSERT_EQ(quote.GetRowCount(), 10);
  ASSERT_TRUE(ProcessUntil([&] { return LiveCellFilled(quote, 2, 1); }, 30000));
  // The price follows its comparison character against the previous close ("+", " " or "-").
  const CString latestText = LiveCellText(quote, 2, 1);
  ASSERT_FALSE(latestText.IsEmpty());
  const double latest = std::wcstod(latestText.GetString() + 1, nullptr);
  EXPECT_GT(latest, 6.5);
  EXPECT_LT(latest, 8.0);
  EXPECT_TRUE(LiveCellFilled(quote, 0, 1)) << Utf8(LiveCellText(quote, 0, 1));  // 卖出
  view.GetWidget()->grab().toImage().save(TestImagePath("price-live-forex.png"));

  view.DestroyWindow();
  host.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
