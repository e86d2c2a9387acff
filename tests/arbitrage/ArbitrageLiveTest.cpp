// The arbitrage report against marketsim after a test login: a model of two contract months of one index
// future shows its spreads, and they move with the price pushes; the time-sharing chart of that model fills the
// spread's minutes of the day from the legs' minute K-lines.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cwchar>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/arbitrage/IoViewReportArbitrage.h"
#include "ioview/arbitrage/IoViewTrendArbitrage.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "platform/core/CodePage.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// A spread cell that shows a number: " -" stands in while a leg has no price yet.
bool IsSpreadNumber(const CString& text)
{
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty() || trimmed == L"-") return false;
  // A negative spread's text begins with the cell's comparison sign, which the cell never draws ("--5.00" shows
  // as -5.00).
  if (trimmed.GetLength() > 1 && (trimmed[0] == L'-' || trimmed[0] == L'+') && (trimmed[1] == L'-' || trimmed[1] == L'+'))
    trimmed = trimmed.Mid(1);
  wchar_t* end = nullptr;
  std::wcstod(trimmed.GetString(), &end);
  return end && *end == 0;
}

TEST(ArbitrageLive, TwoMonthsOfOneIndexShowMovingSpreadsInTheReport)
{
  EnsureGuiApplication();
  CLiveLoginSession session("arbitrage_live", 109);
  ASSERT_EQ(session.Start(), "");
  auto frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame->LoadFrame());
  CViewData* hub = session.Hub();
  hub->SetOwnerWindow(frame->GetSafeHwnd());
  frame->SendMessage(UM_MainFrame_StartUp, 0, 0);

  // Two months of the Hang Seng future (not the continuous contract).
  std::vector<CMerch*> months;
  ASSERT_TRUE(ProcessUntil([&] {
    months.clear();
    CMarket* market = nullptr;
    if (!hub->m_MerchManager.FindMarket(2007, market) || !market) return false;
    for (const auto& m : market->m_aMerchs)
      if (m && m->m_StrCode.Left(3) == L"HSI" && m->m_StrCode != L"HSIC0") months.push_back(m.get());
    return months.size() >= 2;
  }, 30000));

  CTempFolder files("arbitrage_live");
  CArbitrageManage manage(hub);
  manage.SetFilePath(CString((files.Path() / "Arbitrage.xml").wstring()));
  manage.SetTellDamagedFile(false);
  CArbitrageManage::SetInstanceForTests(&manage);
  T_Arbitrage model;
  model.m_eArbitrage = T_Arbitrage::EABTwoLeg;
  model.m_ePrice = T_Arbitrage::EAPDiff;
  model.m_ArbA.m_pMerch = months[1];
  model.m_ArbB.m_pMerch = months[0];
  manage.AddArbitrage(model);

  {
    CWnd host;
    CIoViewReportArbitrage report;
    report.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, report, CRect(0, 0, 1300, 120)));
    // The report asks the legs' prices; the latest spread shows once both legs have one, then moves with the
    // pushes. Two months may stand at the same price for a while: a spread of 0 shows as " -".
    const int latest = 3;
    const auto spread = [&] { return report.GetGrid().GetItemText(1, latest); };
    const auto priced = [](const CMerch* m) { return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew > 0; };
    const auto shown = [&] {
      const CString text = spread();
      return IsSpreadNumber(text) || (text == L" -" && priced(months[0]) && priced(months[1]));
    };
    ASSERT_TRUE(ProcessUntil(shown, 30000)) << platform::WideToUtf8(spread().Str());
    const CString first = spread();
    ASSERT_TRUE(ProcessUntil([&] { return shown() && spread() != first; }, 90000)) << platform::WideToUtf8(first.Str());
    // The previous-close and previous-settlement spreads of the two months are there too.
    EXPECT_FALSE(report.GetGrid().GetItemText(1, 9).IsEmpty());
    EXPECT_FALSE(report.GetGrid().GetItemText(1, 10).IsEmpty());
    iotest::DrainPosted();
    report.GetWidget()->grab().toImage().save(TestImagePath("arbitrage-report-live.png"));
    report.DestroyWindow();
    host.DestroyWindow();
  }
  {
    charttest::CShippedFormulas formulas;
    charttest::CChartHost host;
    CIoViewTrendArbitrage trend;
    trend.SetViewData(hub);
    ASSERT_TRUE(host.Create(trend, 1000, 600));
    trend.SetArbitrage(model);
    // The legs' minutes by range come in; the spread has a minute per trading minute up to now.
    ASSERT_TRUE(ProcessUntil([&] {
      const T_MerchNodeUserData* spread = trend.SpreadRecord();
      bool bars = trend.GetLegs().size() == 2;
      // Each leg's bars are in its minutes: the one-shot timer after their arrival has run.
      for (const auto& leg : trend.GetLegs())
        bars = bars && !leg->m_aRaw.IsEmpty() && !leg->m_aFull.IsEmpty() &&
               leg->m_aFull[0].m_TimeCurrent == leg->m_aRaw[0].m_TimeCurrent &&
               leg->m_aFull[0].m_fPriceClose == leg->m_aRaw[0].m_fPriceClose;
      return bars && spread && spread->m_aKLinesFull.GetSize() > 1;
    }, 30000));
    ASSERT_TRUE(trend.IsSpreadDayValid());
    EXPECT_NE(trend.GetBasePrice(), 0.0f);
    // Both legs moved in their minutes, the spread of two months did not stay at its base.
    const CArray<CKLine>& minutes = trend.SpreadRecord()->m_aKLinesFull;
    bool moved = false;
    for (INT_PTR k = 0; k < minutes.GetSize(); k++) moved = moved || minutes[k].m_fPriceClose != trend.GetBasePrice();
    EXPECT_TRUE(moved);
    trend.SetRedrawFlags(CIoViewChart::KRedrawAll);
    trend.DrawChart();
    charttest::Drain();
    trend.UpdateAxisLayout(FALSE);
    trend.SetRedrawFlags(CIoViewChart::KRedrawAll);
    trend.DrawChart();
    charttest::Snapshot(&trend).save(TestImagePath("arbitrage-trend-live.png"));
    trend.SetViewData(nullptr);
    trend.DestroyWindow();
  }
  CArbitrageManage::SetInstanceForTests(nullptr);
  frame->DestroyWindow();
}

}  // namespace
