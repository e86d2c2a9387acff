// The arbitrage K-line page against marketsim, reached as the trader reaches it: a model on the report's page
// "套利报价表", its row clicked, F5 on the report. The page "套利K线" shows the model's spread from the legs' day
// bars: its title, the spread's line with the four free slots at the newest bar and MACD under it, for two months
// of one index future and for the two continuous index futures whose day bars go back for years.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "chart/ChartCurve.h"
#include "chart/NodeSequence.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLineArbitrage.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/arbitrage/IoViewReportArbitrage.h"
#include "common/UtilTool.h"
#include "controls/SysFace.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/app/ShippedPages.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

constexpr int KHkIndexFutures = 2007;

void PressOn(CWnd& window, int key)
{
  QWindow* handle = window.GetWidget()->window()->windowHandle();
  ASSERT_NE(handle, nullptr);
  qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, QString());
  qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, QString());
  iotest::DrainPosted();
}

TEST(ArbitrageKLineLive, FiveOnTheReportsRowShowsTheSpreadOfTheLegsDayBars)
{
  EnsureGuiApplication();
  charttest::CShippedFormulas formulas;  // MACD, as the program ships it
  CLiveLoginSession session("arbitrage_kline_live", 137);
  for (const char* page : {"套利报价表.cfm", "套利K线.cfm"}) ASSERT_EQ(CopyShippedPage(page), "");
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  auto frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
  ASSERT_EQ(ShowLiveMainFrame(*frame, hub), "");
  CDemoPages pages;

  CTempFolder files("arbitrage_kline_live");
  CArbitrageManage manage(hub);
  manage.SetFilePath(CString((files.Path() / "Arbitrage.xml").wstring()));
  manage.SetTellDamagedFile(false);
  CArbitrageManage::SetInstanceForTests(&manage);

  struct T_Case
  {
    const wchar_t* a;
    const wchar_t* b;
    const char* picture;
  };
  // 恒指1月 - 恒指2月, and 恒指连续 - 国指连续.
  const T_Case cases[] = {{L"HSIF", L"HSIG", "arbitrage-kline-months-live.png"},
                          {L"HSIC0", L"HHIC0", "arbitrage-kline-continuous-live.png"}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.a));
    CMerch* a = nullptr;
    CMerch* b = nullptr;
    ASSERT_TRUE(ProcessUntil([&] {
      return hub->m_MerchManager.FindMerch(c.a, KHkIndexFutures, a) && a &&
             hub->m_MerchManager.FindMerch(c.b, KHkIndexFutures, b) && b;
    }, 30000));
    T_Arbitrage model;
    model.m_eArbitrage = T_Arbitrage::EABTwoLeg;
    model.m_ePrice = T_Arbitrage::EAPDiff;
    model.m_iSaveDec = 2;
    model.m_ArbA.m_pMerch = a;
    model.m_ArbB.m_pMerch = b;
    manage.AddArbitrage(model);

    // The report's page, its row clicked, F5.
    frame->OpenNamedPage(KArbitrageReportCmd);
    iotest::DrainPosted();
    CMPIChildFrame* reportPage = pages.Pages().FindCfmFrame(L"套利报价表");
    ASSERT_NE(reportPage, nullptr);
    auto* report = dynamic_cast<CIoViewReportArbitrage*>(
        frame->FindIoViewInPage(KArbitrageReportCmd, reportPage, FALSE, TRUE, -1));
    ASSERT_NE(report, nullptr);
    CGridCtrl& grid = report->GetGrid();
    int row = -1;
    for (int r = 1; r < grid.GetRowCount(); r++)
      if (grid.GetItemText(r, 0).Find(CUtilTool::GetMerchName(a)) >= 0 &&
          grid.GetItemText(r, 0).Find(CUtilTool::GetMerchName(b)) >= 0)
        row = r;
    ASSERT_GT(row, 0);
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, 0, &cell));
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
    iotest::DrainPosted();
    ASSERT_NE(report->GetSelectedArbitrage(), nullptr);
    ASSERT_TRUE(report->GetSelectedArbitrage()->IsSameModel(model));
    report->SetFocus();
    PressOn(*report, Qt::Key_F5);

    auto* view = dynamic_cast<CIoViewKLineArbitrage*>(frame->GetActiveIoView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CMPIChildFrame::FindPageOf(view)->GetCfmName(), CString(L"套利K线"));
    T_Arbitrage shown;
    ASSERT_TRUE(view->GetArbitrage(shown));
    EXPECT_TRUE(shown.IsSameModel(model));
    // The legs' day bars come from marketsim; the spread is built from the times they share.
    auto spread = [&]() -> T_MerchNodeUserData* {
      return view->GetMerchDatas().IsEmpty() ? nullptr : view->GetMerchDatas()[0];
    };
    ASSERT_TRUE(ProcessUntil([&] {
      T_MerchNodeUserData* data = spread();
      return data && data->m_aKLinesFull.GetSize() > 30 && data->m_pKLinesShow && data->m_pKLinesShow->GetSize() > 30;
    }, 30000)) << view->GetMerchDatas().GetSize() << " records";
    iotest::DrainPosted();
    T_MerchNodeUserData* data = spread();
    // At the newest bar the window holds N - 4 bars.
    const int size = (int)data->m_aKLinesFull.GetSize();
    EXPECT_EQ(data->m_iShowPosInFullList + data->m_iShowCountInFullList, size);
    EXPECT_EQ(data->m_iShowCountInFullList, std::min(size, view->GetNodeNumber() - CIoViewKLineArbitrage::KArbGapBars));
    // The spread closes are leg A less leg B at the same day.
    const CArray<CKLine>& legA = view->GetLegMerchData(a)->m_aFinal;
    const CArray<CKLine>& legB = view->GetLegMerchData(b)->m_aFinal;
    const CKLine& last = data->m_aKLinesFull[size - 1];
    float closeA = 0, closeB = 0;
    for (INT_PTR i = 0; i < legA.GetSize(); i++)
      if (legA[i].m_TimeCurrent == last.m_TimeCurrent) closeA = legA[i].m_fPriceClose;
    for (INT_PTR i = 0; i < legB.GetSize(); i++)
      if (legB[i].m_TimeCurrent == last.m_TimeCurrent) closeB = legB[i].m_fPriceClose;
    EXPECT_NEAR(last.m_fPriceClose, closeA - closeB, 0.01f);
    EXPECT_EQ(data->m_pKLinesShow->m_StrName.Find(L"两腿套利"), 0) << platform::WideToUtf8(data->m_pKLinesShow->m_StrName.Str());
    ASSERT_FALSE(data->aIndexs.IsEmpty());
    EXPECT_EQ(data->aIndexs[0]->m_strIndexName, CString(L"MACD"));

    // Drawn: the pixel at each shown spread point is not the background.
    view->SetRedrawFlags(CIoViewChart::KRedrawAll);
    view->DrawChart();
    iotest::DrainPosted();
    const QImage picture = view->GetWidget()->grab().toImage();
    picture.save(TestImagePath(c.picture));
    const auto& drawn = view->GetKLineCurve()->GetDrawData();
    ASSERT_EQ(drawn.GetSize(), data->m_iShowCountInFullList);
    const COLORREF back = view->GetIoViewColor(ESCBackground);
    const QRgb background = qRgb(GetRValue(back), GetGValue(back), GetBValue(back));
    int painted = 0;
    for (INT_PTR i = 0; i < drawn.GetSize(); i++)
      painted += (picture.pixel(drawn[i].m_iX, drawn[i].m_iYClose) & 0xFFFFFF) != (background & 0xFFFFFF);
    EXPECT_GT(painted, drawn.GetSize() * 9 / 10);
  }
  CArbitrageManage::SetInstanceForTests(nullptr);
  frame->DestroyWindow();
}

}  // namespace
