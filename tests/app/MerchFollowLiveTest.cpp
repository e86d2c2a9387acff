// The views follow the merchandise the trader chooses, over a live login against marketsim through a shown main
// frame: a code typed on the chip page moves all of its views (the order form follows whichever of them is
// active), a single-merchandise quote opened on the A/H board shows the board's row (the row the order form
// takes), and Backspace goes back through every merchandise a view switched to, the one a row's chart page took
// over among them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "ioview/analysis/IoViewDetail.h"
#include "ioview/boards/IoViewAHReport.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "model/Merch.h"
#include "platform/gui/EnumChildWindows.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/app/ShippedPages.h"
#include "tests/common/PrintCString.h"

namespace {

class MerchFollowLiveTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    for (const char* page : {"报价列表.cfm", "分时走势.cfm", "筹码分布.cfm"}) ASSERT_EQ(CopyShippedPage(page), "");
    ASSERT_EQ(session.Start(), "");
    ASSERT_EQ(ShowLiveMainFrame(frame, session.Hub()), "");
    pages = std::make_unique<CDemoPages>();
    frame.GetWidget()->activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == frame.GetWidget(); }, 10000));
  }
  void TearDown() override
  {
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    pages.reset();
  }

  // A key as the desktop delivers it to the frame's window (to the widget that has the focus).
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
  {
    QWindow* window = frame.GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
  }
  // Types the text into the frame (the keyboard wizard opens with it) and chooses the wizard's first line with
  // Enter, once the wizard lists what was typed.
  void TypeAndEnter(const QString& text)
  {
    for (QChar c : text)
    {
      const int key = c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : c.unicode();
      Press(key, Qt::NoModifier, QString(c));
    }
    CKeyBoardDlg* wizard = nullptr;
    ASSERT_TRUE(ProcessUntil([&] {
      wizard = frame.GetKeyBoardDlg();
      return wizard && wizard->GetInputText().CompareNoCase(CString(text.toStdWString().c_str())) == 0 &&
             wizard->GetList().GetCount() > 0;
    }, 10000)) << text.toStdString();
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_TRUE(ProcessUntil([&] { return frame.GetKeyBoardDlg() == nullptr; }, 10000));
  }
  // A left click in the middle of a widget (or of its child at the point).
  static void ClickIn(QWidget* widget, QPoint at)
  {
    QWidget* target = widget->childAt(at);
    const QPoint local = target ? target->mapFrom(widget, at) : at;
    QTest::mouseClick(target ? target : widget, Qt::LeftButton, {}, local);
  }
  // A left click on a row of a report's or a board's grid.
  static void ClickRow(CIoViewBoardFrame& board, int row)
  {
    CRect cell;
    ASSERT_TRUE(board.GetGrid().GetCellRect(row, 1, &cell));
    ClickIn(board.GetGrid().GetWidget(), QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
  }
  template <class View>
  View* FindOnPage(CMPIChildFrame* page)
  {
    View* found = nullptr;
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND h) {
      found = dynamic_cast<View*>(CWnd::FromHandle(h));
      return found == nullptr;
    });
    return found;
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    session.Hub()->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  // The start page with its report showing the Hong Kong main board (the session's user has no groups), the
  // report focused.
  CIoViewReport* StartReport()
  {
    CMPIChildFrame* start = pages->Pages().OpenCfm(L"报价列表", false, 0);
    if (!start) return nullptr;
    auto* report = FindOnPage<CIoViewReport>(start);
    T_BlockDesc board;
    board.m_eType = EBTMarket;
    board.m_iId = 2002;
    if (!report || !report->SetBlock(board) ||
        !ProcessUntil([&] { return report->GetRowMerchs().GetSize() > 10; }, 30000))
      return nullptr;
    report->SetFocus();
    return report;
  }

  CLiveLoginSession session{"merch_follow_live", 151};
  CMainFrame frame{MakeAppMainFrameEnv()};
  std::unique_ptr<CDemoPages> pages;
};

// A code typed into the keyboard wizard, the report's row of another merchandise clicked, that row's
// time-sharing page (F5), which its group takes the row's merchandise into, another code typed there: Backspace
// shows the row's merchandise again, not the code typed first, and a second Backspace the code typed first.
TEST_F(MerchFollowLiveTest, BackspaceComesBackToTheMerchandiseARowsChartPageTookOver)
{
  CIoViewReport* report = StartReport();
  ASSERT_NE(report, nullptr);
  const int typedRow = 8;
  const int clickedRow = 10;
  CMerch* typed = report->GetRowMerch(typedRow);
  CMerch* clicked = report->GetRowMerch(clickedRow);
  ASSERT_TRUE(typed && clicked && typed != clicked);
  TypeAndEnter(QString::fromWCharArray(typed->m_StrCode.GetString()));
  ASSERT_TRUE(ProcessUntil([&] { return report->GetMerch() == typed; }, 10000));
  ClickRow(*report, clickedRow);
  ASSERT_TRUE(ProcessUntil([&] { return report->GetMerch() == clicked; }, 10000));

  // F5 on the row: its 分时走势.
  report->SetFocus();
  Press(Qt::Key_F5);
  CIoViewTrend* trend = nullptr;
  ASSERT_TRUE(ProcessUntil([&] {
    trend = dynamic_cast<CIoViewTrend*>(frame.GetActiveIoView());
    return trend && trend->GetMerch() == clicked;
  }, 10000));
  trend->SetFocus();
  CMerch* third = Merch(2002, L"00700");
  ASSERT_NE(third, nullptr);
  TypeAndEnter(QStringLiteral("00700"));
  ASSERT_TRUE(ProcessUntil([&] { return trend->GetMerch() == third; }, 10000));

  Press(Qt::Key_Backspace);
  EXPECT_TRUE(ProcessUntil([&] { return trend->GetMerch() == clicked; }, 10000))
      << ::testing::PrintToString(trend->GetMerch() ? trend->GetMerch()->m_StrCode : CString(L"(none)"));
  Press(Qt::Key_Backspace);
  EXPECT_TRUE(ProcessUntil([&] { return trend->GetMerch() == typed; }, 10000))
      << ::testing::PrintToString(trend->GetMerch() ? trend->GetMerch()->m_StrCode : CString(L"(none)"));
}

// On the chip page a code typed on its chart moves the chart, the chips and the trading-system panel together;
// a click on the panel then leaves the active view, whose merchandise the order form takes, on the typed code.
TEST_F(MerchFollowLiveTest, ACodeTypedOnTheChipPageMovesEveryViewOfThePage)
{
  CMPIChildFrame* page = pages->Pages().OpenCfm(L"筹码分布", false, 0);
  ASSERT_NE(page, nullptr);
  auto* kline = FindOnPage<CIoViewKLine>(page);
  auto* chips = FindOnPage<CIoViewChouMa>(page);
  auto* detail = FindOnPage<CIoViewDetail>(page);
  ASSERT_TRUE(kline && chips && detail);
  ASSERT_TRUE(ProcessUntil([&] { return kline->GetMerch() != nullptr; }, 10000));
  kline->SetFocus();
  CMerch* typed = Merch(2002, L"00700");
  ASSERT_NE(typed, nullptr);
  ASSERT_NE(kline->GetMerch(), typed);
  TypeAndEnter(QStringLiteral("00700"));
  ASSERT_TRUE(ProcessUntil([&] { return kline->GetMerch() == typed; }, 10000));
  EXPECT_TRUE(ProcessUntil([&] { return chips->GetMerch() == typed && detail->GetMerch() == typed; }, 10000))
      << ::testing::PrintToString(detail->GetMerch() ? detail->GetMerch()->m_StrCode : CString(L"(none)"));

  CRect rc;
  detail->GetClientRect(&rc);
  ClickIn(detail->GetWidget(), QPoint(rc.Width() / 2, rc.Height() - 20));
  ASSERT_TRUE(ProcessUntil([&] { return frame.GetActiveIoView() == detail; }, 10000));
  EXPECT_EQ(frame.GetActiveIoView()->GetMerch(), typed);
}

// The A/H board typed on the start page starts on its first row, which is the board's merchandise; 个股报价
// (Alt+1) opened there shows that row's H share, and after a click on another row of the board that one.
TEST_F(MerchFollowLiveTest, TheSingleQuoteOpenedOnTheAHBoardShowsTheBoardsRow)
{
  ASSERT_NE(StartReport(), nullptr);
  TypeAndEnter(QStringLiteral("ah"));
  CIoViewAHReport* board = nullptr;
  ASSERT_TRUE(ProcessUntil([&] {
    board = dynamic_cast<CIoViewAHReport*>(frame.GetActiveIoView());
    return board && board->GetLines().size() > 5;
  }, 30000));
  CMerch* first = board->GetLines().front().m_pMerchH;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(board->GetMerch(), first);

  board->SetFocus();
  Press(Qt::Key_1, Qt::AltModifier, QStringLiteral("1"));
  CIoViewSingleReportEx* single = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return (single = dynamic_cast<CIoViewSingleReportEx*>(frame.GetActiveIoView())); },
                           10000));
  EXPECT_EQ(single->GetMerch(), first)
      << ::testing::PrintToString(single->GetMerch() ? single->GetMerch()->m_StrCode : CString(L"(none)"));

  single->SetFocus();
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  ASSERT_TRUE(ProcessUntil([&] { return frame.GetActiveIoView() == board; }, 10000));
  const int fixed = board->GetGrid().GetFixedRowCount();
  ClickRow(*board, fixed + 2);
  CMerch* third = board->GetLines()[2].m_pMerchH;
  ASSERT_TRUE(ProcessUntil([&] { return board->GetMerch() == third; }, 10000));
  board->SetFocus();
  Press(Qt::Key_1, Qt::AltModifier, QStringLiteral("1"));
  ASSERT_TRUE(ProcessUntil([&] { return frame.GetActiveIoView() == single; }, 10000));
  EXPECT_EQ(single->GetMerch(), third);
}

}  // namespace
