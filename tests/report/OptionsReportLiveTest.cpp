// The options T-board bound to the live hub after a login against marketsim in this process: "HSI" and Enter
// show the chain of the HSI class in the server's month (after that month's options stopped trading, the next
// month's) with the index and the futures above it, and the visible lines get their prices and open interest.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/report/IoViewOptionsReport.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

TEST(OptionsReportLive, HsiOfTheServerMonthShowsItsChainWithLivePrices)
{
  CLiveLoginSession session("options_live", 17);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    CWnd host;
    CIoViewOptionsReport view;
    view.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 900, 420)));
    iotest::DrainPosted();
    // A user types once the hub knows the server's clock (its month completes the code): "hsi" and Enter in the
    // code box, whose wizard the frame opens on the first letter.
    ASSERT_TRUE(ProcessUntil([&] { return hub->GetServerTime().GetTime() > 0; }, 30000));
    view.GetCodeEdit().SetFocus();
    QTest::keyClicks(view.GetCodeEdit().GetWidget(), "hsi");
    QTest::keyClick(view.GetCodeEdit().GetWidget(), Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] { return view.GetChain().m_aLines.GetSize() > 0; }, 30000));

    // Completed with the month of the nearest options that still trade: the server's month up to its options'
    // last trading day, next month's after it, never a month whose board is empty. No HSI option of the model
    // that still trades today expires before the board's.
    const CGmtTime server = hub->GetServerTime();
    const int today = server.GetYear() * 10000 + server.GetMonth() * 100 + server.GetDay();
    ASSERT_GT(view.GetChain().m_aLines.GetSize(), 0);
    const CMerch* first = view.GetChain().m_aLines[0].m_pCall ? view.GetChain().m_aLines[0].m_pCall
                                                                 : view.GetChain().m_aLines[0].m_pPut;
    const int expiry = first->m_iInt5;
    EXPECT_GE(expiry, today);
    for (const auto& breed : hub->m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
        if (market->m_iMarketKind == 12)
          for (const auto& option : market->m_aMerchs)
            if (option->m_StrText8 == L"HSI" && option->m_iInt5 >= today) {
              EXPECT_GE(option->m_iInt5, expiry);
            }
    const int month = expiry / 100 % 100;
    EXPECT_EQ(view.GetInputText(), CString::Formatted(L"HSI%c", MonthToLetter(month)));
    const T_OptionChain& chain = view.GetChain();
    ASSERT_EQ(chain.m_aLines.GetSize(), 10);
    ASSERT_NE(chain.m_pSpot, nullptr);
    ASSERT_NE(chain.m_pFutures, nullptr);
    EXPECT_EQ(chain.m_pSpot->m_StrCode, CString(L"HSI"));
    EXPECT_EQ(chain.m_StrUnderlyingName, chain.m_pFutures->m_StrName);
    for (int i = 0; i < chain.m_aLines.GetSize(); ++i) {
      const T_OptionLine& line = chain.m_aLines[i];
      ASSERT_NE(line.m_pCall, nullptr);
      ASSERT_NE(line.m_pPut, nullptr);
      EXPECT_EQ(line.m_pCall->m_iInt5 / 100 % 100, month);
      if (i > 0) {
        EXPECT_GT(line.m_fStrike, chain.m_aLines[i - 1].m_fStrike);
      }
    }

    // The prices arrive: every line's latest-price cells, the spot and futures rows.
    CGridCtrlNormalSys& grid = view.GetGrid();
    ASSERT_TRUE(ProcessUntil([&] {
      for (int i = 0; i < chain.m_aLines.GetSize(); ++i)
        if (!chain.m_aLines[i].m_pCall->m_pRealtimePrice || !chain.m_aLines[i].m_pPut->m_pRealtimePrice) return false;
      return chain.m_pSpot->m_pRealtimePrice && chain.m_pFutures->m_pRealtimePrice;
    }, 30000));
    // The row shows "-" until the view has taken the spot's first price.
    ASSERT_TRUE(ProcessUntil([&] {
      const CString text = view.GetSpotGrid().GetItemText(1, 6);
      return !text.IsEmpty() && text != CString(L"-");
    }, 30000));
    // Some line has traded; every cell the board holds is what the line's prices give now (an untraded
    // option shows a blank latest price).
    auto traded = [&] {
      for (int i = 0; i < chain.m_aLines.GetSize(); ++i)
        if (!view.GetBoardCell(grid.GetFixedRowCount() + i, 4).m_StrText.Trim().IsEmpty()) return true;
      return false;
    };
    ASSERT_TRUE(ProcessUntil(traded, 30000));
    for (int i = 0; i < chain.m_aLines.GetSize(); ++i)
      for (int col = 0; col < KOptionsBoardColumns; ++col) {
        SCOPED_TRACE(i * 100 + col);
        EXPECT_EQ(view.GetBoardCell(grid.GetFixedRowCount() + i, col).m_StrText,
                  FormatLineCell(chain.m_aLines[i], col).m_StrText);
      }
    // 未平仓 of both sides is the contract's open interest, the same figure as its 持仓量.
    for (int i = 0; i < chain.m_aLines.GetSize(); ++i)
      for (const CMerch* option : {chain.m_aLines[i].m_pCall, chain.m_aLines[i].m_pPut}) {
        SCOPED_TRACE(platform::WideToUtf8(option->m_StrCode.GetString()));
        EXPECT_GT(option->m_pRealtimePrice->m_fGrossOI, 0.f);
        EXPECT_EQ(option->m_pRealtimePrice->m_fGrossOI, option->m_pRealtimePrice->m_fHold);
      }
    for (int col : {0, 16}) {
      const CString text = view.GetBoardCell(grid.GetFixedRowCount(), col).m_StrText.Trim();
      EXPECT_FALSE(text.IsEmpty() || text == CString(L"0")) << col;
    }
    // The visible lines with spot and futures are attended: their pushes reach the board.
    EXPECT_EQ(view.GetSmartAttendMerchs().GetSize(), 2 * 10 + 2);
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("options_board_live.png")));

    view.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

}  // namespace
