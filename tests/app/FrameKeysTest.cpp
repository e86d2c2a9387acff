// The frame's key router with keys typed into the frame's window the way the desktop delivers them (Qt's own
// entry for window-system key events): modifiers matched exactly, keys reaching the active view when the focus
// is in the code box, the charts' Alt+digits before the accelerators, the page-switch keys, the menu bar in
// keyboard mode, and the keyboard wizard's Esc, shortcut lines and named commands; capitals typed with Caps Lock,
// the paging keys of 多股同列 and the page-name box of the main tool bar. Over the shipped system pages in a
// folder of the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/KeyBoardDlg.h"
#include "ioview/report/IoViewReportSelect.h"
#include "common/PathTable.h"
#include "platform/core/FileSystem.h"
#include "ui/alarms/DlgAlarm.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgCfmName.h"
#include "ui/DlgMarkText.h"
#include "ui/DlgSetupSysFaceCheme.h"
#include "ui/formula/DlgFormularManager.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "common/CommandIds.h"
#include "common/ShortCutMgr.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndButton.h"
#include "controls/menu/NewMenu.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceChemeMgr.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewTick.h"
#include "ioview/IoViewTrend.h"
#include "ioview/IoViewDuoGuTongLie.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/ReportScheme.h"
#include "model/BlockDesc.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "model/MerchKLineNode.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/report/ReportMouse.h"

namespace {

// The process's palettes as they were, put back when the test ends: the style settings dialog writes the active
// view's colours into them when it opens, and a dialog the test ends without its own Cancel leaves them there.
class CPalettesKept
{
public:
  CPalettesKept()
  {
    CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
    for (int i = 0; i < mgr->GetGroupCount(); ++i) m_aSaved.push_back(*mgr->GetGroupAt(i));
    m_iCurrent = mgr->GetCurPalette();
  }
  ~CPalettesKept()
  {
    CFaceChemeMgr* mgr = CFaceChemeMgr::Instance();
    for (int i = 0; i < mgr->GetGroupCount() && i < (int)m_aSaved.size(); ++i) *mgr->GetGroupAt(i) = m_aSaved[(size_t)i];
    mgr->SetCurPalette(m_iCurrent);
  }
  CPalettesKept(const CPalettesKept&) = delete;
  CPalettesKept& operator=(const CPalettesKept&) = delete;

private:
  std::vector<CFaceChemeGroup> m_aSaved;
  int m_iCurrent = 0;
};

class FrameKeysTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    frametest::CopyShippedPages({"报价列表", "K线分析", "分时走势", "多股同列"});
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    hub.hub.Init();
    hub.Merch(0, L"600001")->m_StrName = L"华夏银行";
    hub.hub.m_HotKeyList.BuildMerchHotKeys(hub.hub.m_MerchManager);
    frame = frametest::StartFrame(&hub.hub);
    ASSERT_NE(frame, nullptr);
    CDialog::SetModalTestHook([this](CDialog&) {
      modalCommands.push_back(frame ? frame->GetLastCommand() : 0);
      return (INT_PTR)IDCANCEL;
    });
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
    start = Pages().OpenCfm(Pages().GetUserLastCfm().m_strName, false, 0);
    ASSERT_NE(start, nullptr);
    frame->GetWidget()->activateWindow();
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
  }
  void TearDown() override
  {
    for (int f = VK_F2; f <= VK_F11; ++f) CShortCutMgr::Instance()->SetByKey(CMultiString(L"", L"0", CString::Formatted(L"%d", f)));
    frametest::StopFrame(frame);
    CDialog::SetModalTestHook(nullptr);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
  {
    QWindow* window = frame->GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
    iotest::DrainPosted();
  }
  void Type(const wchar_t* text)
  {
    for (const wchar_t* c = text; *c; ++c)
    {
      const int key = *c >= L'a' && *c <= L'z' ? Qt::Key_A + (*c - L'a') : (int)*c;
      Press(key, Qt::NoModifier, QString(QChar((char16_t)*c)));
    }
  }
  // The chart page of the system page index (1 K-line, 2 time-sharing) with its first view of the command
  // active and focused.
  template <class View>
  View* ChartPage(int cmd)
  {
    CMPIChildFrame* page = frame->ShowViewInPage(cmd, hub.Merch(0, L"600000"), TRUE);
    View* view = page ? dynamic_cast<View*>(frame->FindIoViewInPage(cmd, page, FALSE, TRUE, -1)) : nullptr;
    if (view) view->SetFocus();
    iotest::DrainPosted();
    return view;
  }
  static int MainViewCount(CMPIChildFrame* page)
  {
    int count = 0;
    platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND h) {
      if (dynamic_cast<CTavrinView*>(CWnd::FromHandle(h))) ++count;
      return true;
    });
    return count;
  }
  // The start page's quote report over three rows in an order of their own, the first row selected and the
  // report focused.
  CIoViewReport* ReportWithRows()
  {
    CIoViewReport* report = nullptr;
    platform::ForEachChildWindow(start->GetSafeHwnd(), [&](HWND h) {
      report = dynamic_cast<CIoViewReport*>(CWnd::FromHandle(h));
      return report == nullptr;
    });
    if (!report) return nullptr;
    T_BlockDesc market;
    market.m_eType = EBTMarket;
    market.m_iId = 0;
    for (const wchar_t* code : {L"600001", L"600000", L"600002"}) market.m_aMerchs.Add(hub.Merch(0, code));
    if (!report->SetBlock(market) ||
        !guitest::ProcessUntil([&] { return report->GetRowMerchs().GetSize() >= 3; }))
      return nullptr;
    report->SelectMerchRow(report->GetRowMerchs()[0]);
    report->SetFocus();
    iotest::DrainPosted();
    return report;
  }
  void FocusCodeBox()
  {
    CWnd* box = frame->GetCodeBox();
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    iotest::DrainPosted();
  }

  CPalettesKept palettes;
  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  CMPIChildFrame* start = nullptr;
  std::vector<UINT> modalCommands;  // the command that was running when a modal dialog opened
};

// Shift+F8 and Ctrl+F8 split the K-line page as the 编辑 menu shows, the bare F8 switches the period; Shift+F3
// opens the profit and loss calculator although F3 is bound to a page.
TEST_F(FrameKeysTest, ModifiedFunctionKeysRunTheirAcceleratorsNotTheBareKeysShortcut)
{
  auto* kline = ChartPage<CIoViewKLine>(33351);
  ASSERT_NE(kline, nullptr);
  CMPIChildFrame* page = frame->GetActivePage();
  const int interval = kline->GetMainInterval();
  const int panes = MainViewCount(page);
  struct Case
  {
    const char* name;
    Qt::KeyboardModifiers mods;
    int addedPanes;
    bool periodSwitched;
  };
  const Case cases[] = {
      {"Shift+F8 垂至切割(右)", Qt::ShiftModifier, 1, false},
      {"Ctrl+F8 水平切割(下)", Qt::ControlModifier, 1, false},
      {"F8 切换周期", Qt::NoModifier, 0, true},
  };
  int expectedPanes = panes;
  for (const Case& c : cases)
  {
    kline->SetFocus();
    const int before = kline->GetMainInterval();
    Press(Qt::Key_F8, c.mods);
    expectedPanes += c.addedPanes;
    EXPECT_EQ(MainViewCount(page), expectedPanes) << c.name;
    EXPECT_EQ(kline->GetMainInterval() != before, c.periodSwitched) << c.name;
  }
  EXPECT_NE(kline->GetMainInterval(), interval);

  CShortCutMgr::Instance()->SetByKey(CMultiString(L"分时走势", L"1", L"114"));  // F3
  modalCommands.clear();
  Press(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(modalCommands, std::vector<UINT>{ID_PROFIT_LOSS});
  EXPECT_EQ(frame->GetActivePage(), page);
  Press(Qt::Key_F3);
  ASSERT_NE(frame->GetActivePage(), nullptr);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"分时走势"));
}

// F5 (内容切换) takes the active chart's merchandise to the other chart page and back; the chart menu's 46053
// does the same, and F5 bound to a page opens that page instead.
TEST_F(FrameKeysTest, F5SwitchesBetweenTheKLineAndTheTimeSharingPage)
{
  auto* kline = ChartPage<CIoViewKLine>(33351);
  ASSERT_NE(kline, nullptr);
  CMerch* merch = hub.Merch(0, L"600001");
  frame->ChangeViewMerch(merch, kline);
  iotest::DrainPosted();
  ASSERT_EQ(kline->GetMerch(), merch);

  Press(Qt::Key_F5);
  ASSERT_NE(frame->GetActivePage(), nullptr);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"分时走势"));
  CIoViewBase* trend = frame->GetActiveIoView();
  ASSERT_NE(dynamic_cast<CIoViewTrend*>(trend), nullptr);
  EXPECT_EQ(trend->GetMerch(), merch);

  // 内容切换 chosen in the time-sharing chart's own menu, which sends its choice to the chart.
  trend->SendMessage(WM_COMMAND, MAKEWPARAM(46053, 0), 0);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"K线分析"));
  EXPECT_EQ(frame->GetActiveIoView(), kline);
  EXPECT_NE(frame->GetLastUnavailableCommand(), 46053u);

  CShortCutMgr::Instance()->SetByKey(CMultiString(L"报价列表", L"1", L"116"));  // F5
  kline->SetFocus();
  Press(Qt::Key_F5);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"报价列表"));
}

// Esc on a chart page first puts a pane that fills the page (F7) back in its place, then hides the chart's cross
// cursor, and only then the user goes back to the page before; the chart pages stay open.
TEST_F(FrameKeysTest, EscRestoresAZoomedPaneAndHidesTheCrossCursorBeforeGoingBack)
{
  // Day bars for the K-line chart's cross cursor; the time-sharing chart has no minutes here and shows none.
  CMerch* merch = hub.Merch(0, L"600000");
  merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
  CMerchKLineNode* days = merch->m_aKLineNodes.back().get();
  days->m_eKLineTypeBase = EKTBDay;
  days->m_iMarketId = merch->m_iMarketId;
  days->m_StrCode = merch->m_StrCode;
  for (int i = 0; i < 60; ++i)
  {
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(CGmtTime(2026, 1, 5, 0, 0, 0).GetTime() + i * 86400);
    bar.m_fPriceOpen = bar.m_fPriceLow = 10.0f + 0.1f * (float)(i % 7);
    bar.m_fPriceClose = bar.m_fPriceHigh = bar.m_fPriceOpen + 0.2f;
    bar.m_fVolume = 1000.0f;
    days->m_aKLines.Add(bar);
  }
  struct Case
  {
    const char* name;
    int cmd;
    bool cross;
  };
  for (const Case c : {Case{"K线", 33351, true}, Case{"分时", 33350, false}})
  {
    SCOPED_TRACE(c.name);
    frame->MDIActivate(start);
    iotest::DrainPosted();
    CMPIChildFrame* page = frame->ShowViewInPage(c.cmd, hub.Merch(0, L"600000"), TRUE);
    ASSERT_NE(page, nullptr);
    auto* chart = dynamic_cast<CIoViewChart*>(frame->FindIoViewInPage(c.cmd, page, FALSE, TRUE, -1));
    ASSERT_NE(chart, nullptr);
    iotest::DrainPosted();
    ASSERT_TRUE(chart->IsWindowVisible());

    chart->SetFocus();
    Press(Qt::Key_F7);
    ASSERT_TRUE(page->IsViewMaximized());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(page->IsViewMaximized());
    EXPECT_EQ(frame->GetActivePage(), page);
    chart->SetFocus();
    if (c.cross)
    {
      ASSERT_TRUE(guitest::ProcessUntil([&] {
        Press(Qt::Key_Left);
        return chart->IsActiveCross() != FALSE;
      }));
      Press(Qt::Key_Escape);
      EXPECT_FALSE(chart->IsActiveCross());
      EXPECT_EQ(frame->GetActivePage(), page);
    }
    Press(Qt::Key_Escape);
    EXPECT_EQ(frame->GetActivePage(), start);
    iotest::DrainPosted();
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
  }
}

// Esc on each page the trader opens from the start page (a shipped page, a named page of the 检视 menu, the page
// of a view) goes back to the start page.
TEST_F(FrameKeysTest, EscOnEachOpenedPageGoesBackToThePageBefore)
{
  const char* shipped[] = {"汇澜资讯", "板块排名", "条件选股", "套利报价表", "热门板块", "大单统计", "F10资料"};
  for (const char* name : shipped) frametest::CopyShippedPages({name});
  Pages().Initialize(L"trader");
  enum E_Open
  {
    EOPage,   // the shipped page by its name
    EONamed,  // the frame's named page of the command
    EOView,   // the page of the view
  };
  struct Case
  {
    const wchar_t* name;
    E_Open open;
    int cmd;
  };
  const Case cases[] = {
      {L"汇澜资讯", EOPage, 0},  {L"板块排名", EOPage, 0}, {L"条件选股", EOPage, 0},
      {L"套利报价表", EOPage, 0}, {L"热门板块", EOPage, 0},    {L"大单统计", EOPage, 0}, {L"F10资料", EOPage, 0},
      {L"闪电图", EONamed, 33352}, {L"资讯", EOView, 33355},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(::testing::PrintToString(CString(c.name)));
    frame->MDIActivate(start);
    iotest::DrainPosted();
    switch (c.open)
    {
      case EOPage: frame->OpenPageWithMerch(c.name); break;
      case EONamed: frame->OpenNamedPage(c.cmd); break;
      case EOView: frame->ShowViewInPage(c.cmd, hub.Merch(0, L"600000"), TRUE); break;
    }
    iotest::DrainPosted();
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page, start);
    CIoViewBase* view = frame->GetActiveIoView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    iotest::DrainPosted();
    Press(Qt::Key_Escape);
    EXPECT_EQ(frame->GetActivePage(), start);
  }
}

// A view of a class derived from the one a command asks for counts as one: Alt+4 (商品报价) on the 条件选股 page
// shows its screening report again, a quote report itself, rather than a second report in a new tab.
TEST_F(FrameKeysTest, AltFourOnTheScreeningPageShowsItsScreeningReportAgain)
{
  frametest::CopyShippedPages({"条件选股"});
  Pages().Initialize(L"trader");
  CMPIChildFrame* page = frame->OpenPageWithMerch(L"条件选股");
  ASSERT_NE(page, nullptr);
  iotest::DrainPosted();
  auto* screening = dynamic_cast<CIoViewReportSelect*>(frame->GetActiveIoView());
  ASSERT_NE(screening, nullptr);
  CIoViewManager* container = screening->GetIoViewManager();
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->GetIoViewCount(), 1);
  screening->SetFocus();
  iotest::DrainPosted();
  Press(Qt::Key_4, Qt::AltModifier);
  EXPECT_EQ(container->GetIoViewCount(), 1);
  EXPECT_EQ(frame->GetActiveIoView(), screening);
}

// The start page may not be closed: Ctrl+F4 over its view and the 关闭当前窗口 command (34501) leave it open and
// write nothing of it, neither its own file nor a user's copy (the user's workspace folder stays as it was). An
// ordinary page closes on the same key.
TEST_F(FrameKeysTest, CtrlF4AndTheCloseCommandLeaveTheStartPageOpenAndUnsaved)
{
  const std::filesystem::path folder = std::filesystem::u8path(platform::NativePath(GetUserWorkspacePath(L"trader").GetString()));
  const auto listing = [&] {
    std::vector<std::pair<std::string, std::filesystem::file_time_type>> files;
    std::error_code ec;
    if (std::filesystem::exists(folder, ec))
      for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files.emplace_back(entry.path().filename().string(), entry.last_write_time(ec));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = listing();
  frame->MDIActivate(start);
  iotest::DrainPosted();
  const auto closeEnabled = [&] {
    CCmdUI ui(34501, TRUE, FALSE, L"");
    ui.DoUpdate(frame.get(), TRUE);
    return ui.m_bEnabled;
  };
  EXPECT_FALSE(closeEnabled()) << "关闭当前窗口 on the start page";
  if (CIoViewBase* view = frame->GetActiveIoView()) view->SetFocus();
  Press(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_TRUE(::IsWindow(start->GetSafeHwnd()));
  EXPECT_EQ(frame->GetActivePage(), start);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(34501, 0), 0);
  iotest::DrainPosted();
  EXPECT_TRUE(::IsWindow(start->GetSafeHwnd()));
  EXPECT_EQ(listing(), before);

  CMPIChildFrame* other = frame->ShowViewInPage(33351, hub.Merch(0, L"600000"), TRUE);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, start);
  const HWND otherWnd = other->GetSafeHwnd();
  EXPECT_TRUE(closeEnabled()) << "关闭当前窗口 on an ordinary page";
  Press(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_FALSE(::IsWindow(otherWnd));
}

// A tool window of the frame closed with Esc hands the activation back to the frame, so that the next keys
// (F5, Esc, a typed code) reach the frame again.
TEST_F(FrameKeysTest, EscOnTheAlarmWindowHandsTheKeysBackToTheFrame)
{
  Press(Qt::Key_W, Qt::ControlModifier);
  CDlgAlarm* alarm = frame->GetAlarmWindow();
  ASSERT_NE(alarm, nullptr);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return alarm->IsWindowVisible() && QApplication::activeWindow() != frame->GetWidget(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  iotest::DrainPosted();
  EXPECT_FALSE(alarm->IsWindowVisible());
  EXPECT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }, 2000));
}

// Ctrl+F over a view runs the formula manager, not 寻找 (whose menu item reaches the chooser), and leaves the
// chooser alone; with the frame's key routing switched off the frame leaves the key to the view.
TEST_F(FrameKeysTest, CtrlFRunsTheFormulaManager)
{
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  std::vector<std::string> shown;
  CDialog::SetModalTestHook([&](CDialog& dialog) {
    shown.push_back(dynamic_cast<CDlgFormularManager*>(&dialog) ? "formula manager" : "other");
    return (INT_PTR)IDCANCEL;
  });
  int chooser = 0;
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>&, int, CMerch*, CWnd*) {
    ++chooser;
    return 0;
  });
  report->SetFocus();
  Press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(shown, std::vector<std::string>{"formula manager"});
  EXPECT_EQ(chooser, 0);
  shown.clear();
  AfxGetTavrinApp()->m_bKeyRouting = FALSE;
  Press(Qt::Key_F, Qt::ControlModifier);
  AfxGetTavrinApp()->m_bKeyRouting = TRUE;
  EXPECT_TRUE(shown.empty());
  CDialog::SetModalTestHook(nullptr);
  CDlgChooseStockVar::SetChooseHook(nullptr);
}

// 寻找 (its menu item) opens the merchandise chooser with the keyboard in its code box: the digits of a code typed as it
// comes up go into the box, and the keyboard wizard opens on them. The chooser runs as the trader sees it, in
// its own modal loop; a timer of the loop types and reads.
TEST_F(FrameKeysTest, FindOpensTheChooserWithTheKeysInItsCodeBox)
{
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  CDialog::SetModalTestHook(nullptr);
  CDlgChooseStockVar* chooser = nullptr;
  int typedKeys = 0;
  CString typed;
  CString wizardText;
  QElapsedTimer waited;
  waited.start();
  QTimer loop;
  QObject::connect(&loop, &QTimer::timeout, [&] {
    if (!chooser)
    {
      // The modal window of the loop, known by its controls' parent.
      if (QWidget* modal = QApplication::activeModalWidget())
        for (QWidget* child : modal->findChildren<QWidget*>())
          if (CWnd* control = CWnd::FromWidget(child))
            if (auto* found = dynamic_cast<CDlgChooseStockVar*>(control->GetParent())) chooser = found;
      return;
    }
    if (QApplication::activeWindow() != chooser->GetWidget()->window() && typedKeys == 0 && waited.elapsed() < 5000)
    {
      chooser->GetWidget()->window()->activateWindow();
      return;
    }
    if (typedKeys < 3)
    {
      // Each key to the window that is active now, as the desktop delivers it (the wizard may be up by then).
      const QChar c = QStringLiteral("600")[typedKeys++];
      QWidget* active = QApplication::activeWindow() ? QApplication::activeWindow() : chooser->GetWidget()->window();
      if (QWindow* window = active->windowHandle())
      {
        qt_handleKeyEvent(window, QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        qt_handleKeyEvent(window, QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
      }
      return;
    }
    chooser->GetCodeEdit().GetWindowText(typed);
    wizardText = frame->GetKeyBoardDlg() ? frame->GetKeyBoardDlg()->GetInputText() : CString();
    if ((typed == CString(L"600") && wizardText == typed) || waited.elapsed() > 10000) chooser->EndDialog(IDCANCEL);
  });
  loop.start(20);
  report->SetFocus();
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND, 0), 0);
  loop.stop();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(typed, CString(L"600"));
  EXPECT_EQ(wizardText, CString(L"600"));
}

// From a row of the quote report, F5 shows its merchandise on the time-sharing page; there and on the K-line page
// PageDown and PageUp walk the report's rows, as the trader sees them.
TEST_F(FrameKeysTest, PageKeysOnTheChartPagesWalkTheReportsRows)
{
  // Rows in an order of their own, not the model's, so that only the report's order gives these steps.
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  CMerch* first = hub.Merch(0, L"600001");
  CMerch* second = hub.Merch(0, L"600000");
  CMerch* third = hub.Merch(0, L"600002");
  ASSERT_EQ(report->GetRowMerchs()[0], first);

  Press(Qt::Key_F5);
  CIoViewBase* trend = frame->GetActiveIoView();
  ASSERT_NE(dynamic_cast<CIoViewTrend*>(trend), nullptr);
  EXPECT_EQ(trend->GetMerch(), first);
  trend->SetFocus();
  Press(Qt::Key_PageDown);
  EXPECT_EQ(trend->GetMerch(), second);

  Press(Qt::Key_F5);
  CIoViewBase* kline = frame->GetActiveIoView();
  ASSERT_NE(dynamic_cast<CIoViewKLine*>(kline), nullptr);
  EXPECT_EQ(kline->GetMerch(), second);
  kline->SetFocus();
  Press(Qt::Key_PageDown);
  EXPECT_EQ(kline->GetMerch(), third);
  Press(Qt::Key_PageUp);
  EXPECT_EQ(kline->GetMerch(), second);
}

// 多股同列: PageDown shows the nine merchandise after the last chart of the report's order and PageUp the nine
// before the first, with the focus on the grid and on one of its charts (clicked), never stepping one chart.
TEST_F(FrameKeysTest, PageKeysOnTheMultiChartPagePageItsNineCharts)
{
  CMarket* market = nullptr;
  ASSERT_TRUE(hub.hub.m_MerchManager.FindMarket(0, market) && market);
  std::vector<CMerch*> order;
  for (int i = 0; i < 30; ++i) {
    const CString code = CString::Formatted(L"6000%02d", i);
    CMerch* merch = hub.Merch(0, code);
    if (!merch) {
      CMerchInfo info;
      info.m_iMarketId = 0;
      info.m_StrCode = code;
      merch = market->AddMerch(info);
    }
    order.push_back(merch);
  }
  // The report on the start page lists them in that order: its order is the one the grid pages through.
  CIoViewReport* report = nullptr;
  platform::ForEachChildWindow(start->GetSafeHwnd(), [&](HWND h) {
    report = dynamic_cast<CIoViewReport*>(CWnd::FromHandle(h));
    return report == nullptr;
  });
  ASSERT_NE(report, nullptr);
  T_BlockDesc block;
  block.m_eType = EBTMarket;
  block.m_iId = 0;
  for (CMerch* merch : order) block.m_aMerchs.Add(merch);
  ASSERT_TRUE(report->SetBlock(block));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return report->GetRowMerchs().GetSize() >= 30; }));
  CIoViewBase::SetIoViewActive(report);

  CMPIChildFrame* page = Pages().OpenCfm(L"多股同列", false, 0);
  ASSERT_NE(page, nullptr);
  CIoViewDuoGuTongLie* grid = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND h) {
    grid = dynamic_cast<CIoViewDuoGuTongLie*>(CWnd::FromHandle(h));
    return grid == nullptr;
  });
  ASSERT_NE(grid, nullptr);
  CIoViewBase::SetIoViewActive(report);
  grid->ShowMerchList(order[9]);
  const auto shown = [&] {
    CArray<CIoViewBase*, CIoViewBase*> cells;
    grid->GetCurrentChildren(cells);
    std::vector<int> out;
    for (int i = 0; i < cells.GetSize(); ++i)
      out.push_back((int)(std::find(order.begin(), order.end(), cells[i]->GetMerch()) - order.begin()));
    return out;
  };
  const auto run = [](int first) {
    std::vector<int> out;
    for (int i = 0; i < 9; ++i) out.push_back(first + i);
    return out;
  };
  ASSERT_EQ(shown(), run(9));

  grid->SetFocus();
  iotest::DrainPosted();
  Press(Qt::Key_PageDown);
  EXPECT_EQ(shown(), run(18));
  Press(Qt::Key_PageUp);
  EXPECT_EQ(shown(), run(9));

  // A click on the fifth chart gives it the focus and makes it the active cell; the keys still page the grid.
  CArray<CIoViewBase*, CIoViewBase*> cells;
  grid->GetCurrentChildren(cells);
  ASSERT_EQ(cells.GetSize(), 9);
  QWidget* cell = cells[4]->GetWidget();
  QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(40, 40));
  QTest::mouseMove(cell, QPoint(42, 41));
  QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(42, 41));
  iotest::DrainPosted();
  ASSERT_EQ(grid->GetActiveChild(), 4);
  cells[4]->SetFocus();
  iotest::DrainPosted();
  Press(Qt::Key_PageUp);
  EXPECT_EQ(shown(), run(0));
  Press(Qt::Key_PageDown);
  EXPECT_EQ(shown(), run(9));
  EXPECT_EQ(grid->GetActiveChild(), 4);
  CIoViewBase::SetIoViewActive(nullptr);
}

// 多股同列 over a group sorted by 涨跌幅% in the report (a header click): 开启屏幕 → 多股同列 shows nine merchandise
// in the report's shown order from the report's merchandise, PageDown twice and PageUp step nine at a time
// through that order (round it, as the report's own PageDown does once sorted) and never into the group's
// unsorted list.
TEST_F(FrameKeysTest, TheMultiChartPagePagesThroughASortedReportInItsShownOrder)
{
  CMarket* market = nullptr;
  ASSERT_TRUE(hub.hub.m_MerchManager.FindMarket(0, market) && market);
  constexpr int kCount = 25;
  std::vector<CMerch*> group;
  for (int i = 0; i < kCount; ++i) {
    const CString code = CString::Formatted(L"6001%02d", i);
    CMerchInfo info;
    info.m_iMarketId = 0;
    info.m_StrCode = code;
    CMerch* merch = market->AddMerch(info);
    merch->m_StrName = CString::Formatted(L"股票%02d", i);
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    merch->m_pRealtimePrice->m_fPricePrevBalance = 10.0f;  // the reference of a futures-like report type
    // Changes apart from the list's order: the sorted rows are another order than the group's.
    merch->m_pRealtimePrice->m_fPriceNew = 10.0f + 0.01f * (float)((i * 7) % kCount);
    group.push_back(merch);
  }
  CIoViewReport* report = nullptr;
  platform::ForEachChildWindow(start->GetSafeHwnd(), [&](HWND h) {
    report = dynamic_cast<CIoViewReport*>(CWnd::FromHandle(h));
    return report == nullptr;
  });
  ASSERT_NE(report, nullptr);
  T_BlockDesc block;
  block.m_eType = EBTUserBlock;
  block.m_StrBlockName = L"自选股";
  for (CMerch* merch : group) block.m_aMerchs.Add(merch);
  ASSERT_TRUE(report->SetBlock(block));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return report->GetRowMerchs().GetSize() == kCount; }));
  int range = -1;
  for (int c = 0; c < report->GetGrid().GetColumnCount(); ++c)
    if (report->GetColumnId(c) == CReportScheme::ERHRange) range = c;
  ASSERT_GE(range, 0) << "the report shows 涨跌幅%";
  ASSERT_TRUE(reporttest::ClickHeader(report->GetGrid(), range));
  iotest::DrainPosted();
  // The report's shown order, largest change first.
  std::vector<CMerch*> shownOrder;
  for (int row = 1; row <= kCount; ++row) shownOrder.push_back(report->GetRowMerch(row));
  ASSERT_EQ(shownOrder.front(), group[7]);  // 7 * 7 % 25 = 24, the largest change
  ASSERT_GT(shownOrder[0]->m_pRealtimePrice->m_fPriceNew, shownOrder[1]->m_pRealtimePrice->m_fPriceNew);
  // The trader picks the sixth row from the end, so that the pages pass the report's last row.
  CMerch* picked = shownOrder[kCount - 6];
  report->SelectMerchRow(picked);
  report->SetFocus();
  iotest::DrainPosted();

  CMPIChildFrame* page = Pages().OpenCfm(L"多股同列", false, 0);
  ASSERT_NE(page, nullptr);
  CIoViewDuoGuTongLie* grid = nullptr;
  platform::ForEachChildWindow(page->GetSafeHwnd(), [&](HWND h) {
    grid = dynamic_cast<CIoViewDuoGuTongLie*>(CWnd::FromHandle(h));
    return grid == nullptr;
  });
  ASSERT_NE(grid, nullptr);
  const auto shown = [&] {
    CArray<CIoViewBase*, CIoViewBase*> cells;
    grid->GetCurrentChildren(cells);
    std::vector<int> out;
    for (int i = 0; i < cells.GetSize(); ++i)
      out.push_back((int)(std::find(shownOrder.begin(), shownOrder.end(), cells[i]->GetMerch()) - shownOrder.begin()));
    return out;
  };
  // Nine positions of the report's order from a position, round its end.
  const auto run = [&](int first) {
    std::vector<int> out;
    for (int i = 0; i < 9; ++i) out.push_back(((first + i) % kCount + kCount) % kCount);
    return out;
  };
  ASSERT_TRUE(guitest::ProcessUntil([&] { return shown()[0] == kCount - 6; }));
  EXPECT_EQ(shown(), run(kCount - 6));
  grid->SetFocus();
  iotest::DrainPosted();
  Press(Qt::Key_PageDown);
  EXPECT_EQ(shown(), run(kCount + 3));
  Press(Qt::Key_PageDown);
  EXPECT_EQ(shown(), run(kCount + 12));
  Press(Qt::Key_PageUp);
  EXPECT_EQ(shown(), run(kCount + 3));
  Press(Qt::Key_PageUp);
  EXPECT_EQ(shown(), run(kCount - 6));
}

// With the focus in the code box the active view still hears its function and Alt keys: Alt+2 gives the
// time-sharing chart two days, F8 takes it to the tick chart, Alt+3 gives the tick chart three days, and none of
// them opens a view; without a chart that reads Alt+digits, Alt+1 opens 个股报价 as the 检视 menu shows.
TEST_F(FrameKeysTest, TheActiveViewHearsItsKeysWhileTheFocusIsInTheCodeBox)
{
  auto* trend = ChartPage<CIoViewTrend>(33350);
  ASSERT_NE(trend, nullptr);
  // Alt+2 is 券商进出's accelerator, and the time-sharing chart's two days (its menu's 2日分时   ALT+2): the
  // chart reads it first, as the character Alt and the key give.
  FocusCodeBox();
  Press(Qt::Key_2, Qt::AltModifier);
  EXPECT_EQ(trend->GetTrendDayCount(), 2);
  EXPECT_EQ(frame->GetActiveIoView(), trend);
  FocusCodeBox();
  Press(Qt::Key_F8);
  auto* tick = dynamic_cast<CIoViewTick*>(frame->GetActiveIoView());
  ASSERT_NE(tick, nullptr);

  for (int days : {3, 1, 9})
  {
    FocusCodeBox();
    Press(Qt::Key_0 + days, Qt::AltModifier);
    EXPECT_EQ(tick->GetTickDayCount(), days);
    EXPECT_EQ(frame->GetActiveIoView(), tick);
  }
  // Alt held over a digit the chart takes: letting Alt go opens no menu.
  tick->SetFocus();
  QWindow* window = frame->GetWidget()->windowHandle();
  qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  Press(Qt::Key_5, Qt::AltModifier);
  qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  iotest::DrainPosted();
  EXPECT_EQ(tick->GetTickDayCount(), 5);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  frame->MDIActivate(start);
  iotest::DrainPosted();
  FocusCodeBox();
  Press(Qt::Key_1, Qt::AltModifier);
  CIoViewBase* active = frame->GetActiveIoView();
  ASSERT_NE(active, nullptr);
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(active);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_iCmdId, 33374);
}

// Ctrl+PgUp and Ctrl+PgDn step through the container's views (前一页, 下一页); the bare keys step the
// merchandise.
TEST_F(FrameKeysTest, CtrlPageKeysStepTheContainersViewsAndTheBareKeysTheMerchandise)
{
  auto* kline = ChartPage<CIoViewKLine>(33351);
  ASSERT_NE(kline, nullptr);
  CIoViewManager* container = kline->GetIoViewManager();
  ASSERT_NE(container, nullptr);
  CIoViewBase* report = frame->CreateIoView(33357, TRUE, container);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(container->GetActiveIoView(), report);
  report->SetFocus();
  CMerch* merch = report->GetMerch();

  // The main bar's ← and → are enabled exactly when their step can move: back to the K-line, forward none.
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  auto arrows = [&] {
    bar->OnUpdateCmdUI(frame.get(), FALSE);
    return std::pair<bool, bool>(bar->FindFeatureButton(280)->IsEnabled(), bar->FindFeatureButton(281)->IsEnabled());
  };
  EXPECT_EQ(arrows(), std::make_pair(true, false));
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(container->GetActiveIoView(), kline);
  EXPECT_EQ(arrows(), std::make_pair(false, true));
  kline->SetFocus();
  const CMerch* shown = kline->GetMerch();
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(container->GetActiveIoView(), report);
  EXPECT_EQ(kline->GetMerch(), shown);
  EXPECT_EQ(report->GetMerch(), merch);
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  ASSERT_EQ(container->GetActiveIoView(), kline);
  kline->SetFocus();
  Press(Qt::Key_PageDown);
  EXPECT_NE(kline->GetMerch(), shown);
  EXPECT_EQ(container->GetActiveIoView(), kline);
}

// The main tool bar's page buttons: a click on a built-in page's button (K线分析) shows the page of its view
// type; a second click on the checked button leaves it for the page window below it in window order, the one
// that was active before it, whatever order the pages were opened in.
TEST_F(FrameKeysTest, TheCheckedButtonOfABuiltInPageGivesWayToThePageBelowIt)
{
  CMPIChildFrame* multi = Pages().OpenCfm(L"多股同列", false, 0);
  ASSERT_NE(multi, nullptr);
  iotest::DrainPosted();
  ASSERT_EQ(frame->GetActivePage(), multi);
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  bar->RebuildPageButtons(TRUE);
  CTBButtonArray buttons;
  bar->GetPageButtons(buttons);
  CTBWndButton* kline = nullptr;
  for (INT_PTR i = 0; i < buttons.GetSize(); ++i)
    if (buttons[i]->GetCaption() == CString(L"K线分析")) kline = buttons[i];
  ASSERT_NE(kline, nullptr);
  ASSERT_FALSE(kline->GetRect().IsRectEmpty());
  const auto click = [&] {
    const CPoint centre = kline->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(centre.x, centre.y));
    iotest::DrainPosted();
    bar->OnUpdateCmdUI(frame.get(), FALSE);
  };
  click();
  CMPIChildFrame* shown = frame->GetActivePage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetCfmName(), CString(L"K线分析"));
  EXPECT_TRUE(kline->GetCheck());
  // Opened last, the K-line page has no page after it in the order of opening; below it lies 多股同列.
  click();
  EXPECT_EQ(frame->GetActivePage(), multi);
  EXPECT_FALSE(kline->GetCheck());
  EXPECT_NE(Pages().FindCfmFrame(L"K线分析"), nullptr) << "a built-in page is left open";
}

// Alt+O and Alt+C are the accelerators of 风格设置 and 商品循环设置; Alt alone opens the first menu, from which
// the arrows reach 设置 and every other menu; Alt+B, no accelerator's, opens 编辑.
TEST_F(FrameKeysTest, AltAloneReachesTheMenusWhoseLettersAreAccelerators)
{
  QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  modalCommands.clear();
  for (int key : {Qt::Key_O, Qt::Key_C})
  {
    Press(key, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  EXPECT_EQ(modalCommands, (std::vector<UINT>{ID_STYLE_SETUP, ID_MERCH_CYCLE}));

  // Alt pressed and let go: the first menu opens, the arrows go on to 设置.
  QWindow* window = frame->GetWidget()->windowHandle();
  qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QAction* file = nullptr;
  QAction* settings = nullptr;
  for (QAction* action : bar->actions())
  {
    if (action->text() == QStringLiteral("档案(&F)")) file = action;
    if (action->text() == QStringLiteral("设置(&O)")) settings = action;
  }
  ASSERT_TRUE(file && settings);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activePopupWidget() == file->menu(); }));
  for (int i = 0; i < 10 && QApplication::activePopupWidget() != settings->menu(); ++i)
  {
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    iotest::DrainPosted();
  }
  EXPECT_EQ(QApplication::activePopupWidget(), settings->menu());
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  iotest::DrainPosted();

  // Alt alone, then a letter: the bar's item it underlines opens (O is 设置's, although 档案 has an item of its
  // own under O), a letter no menu underlines leaves 档案 open, and none of them reaches the keyboard wizard.
  QAction* help = nullptr;
  for (QAction* action : bar->actions())
    if (action->text() == QStringLiteral("帮助(&H)")) help = action;
  ASSERT_NE(help, nullptr);
  struct LetterCase
  {
    int key;
    const char* text;
    QAction* opens;
  };
  const LetterCase letters[] = {{Qt::Key_O, "o", settings}, {Qt::Key_H, "h", help}, {Qt::Key_F, "f", file},
                                {Qt::Key_Z, "z", file}};
  for (const LetterCase& c : letters)
  {
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activePopupWidget() == file->menu(); }));
    Press(c.key, Qt::NoModifier, QString::fromLatin1(c.text));
    EXPECT_EQ(QApplication::activePopupWidget(), c.opens->menu()) << c.text;
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr) << c.text;
    EXPECT_TRUE(modalCommands.size() == 2) << c.text;  // no item of 档案 ran
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    iotest::DrainPosted();
  }

  // Alt with another key between opens nothing.
  qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  Press(Qt::Key_7, Qt::AltModifier);
  qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  iotest::DrainPosted();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  QAction* edit = nullptr;
  for (QAction* action : bar->actions())
    if (action->text() == QStringLiteral("编辑(&B)")) edit = action;
  ASSERT_NE(edit, nullptr);
  Press(Qt::Key_B, Qt::AltModifier);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activePopupWidget() == edit->menu(); }));
  edit->menu()->hide();
  iotest::DrainPosted();
}

// Esc closes the keyboard wizard and gives its text up, so the next code starts afresh; the board codes list
// their boards, the shortcut table's named commands reach the wizard and Enter runs them.
TEST_F(FrameKeysTest, TheWizardStartsAfreshAfterEscAndListsItsCommands)
{
  auto* kline = ChartPage<CIoViewKLine>(33351);
  ASSERT_NE(kline, nullptr);
  Type(L"60");
  CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->GetInputText(), CString(L"60"));
  Press(Qt::Key_Escape);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));
  CString boxText;
  frame->GetCodeBox()->GetWindowText(boxText);
  EXPECT_TRUE(boxText.IsEmpty()) << ::testing::PrintToString(boxText);
  Type(L"8");
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  EXPECT_EQ(frame->GetKeyBoardDlg()->GetInputText(), CString(L"8"));
  Press(Qt::Key_Escape);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));

  struct Case
  {
    const wchar_t* typed;
    const wchar_t* firstLine;
    bool shortcut;  // the wizard's own command shortcut
  };
  const Case cases[] = {
      {L"99122", L"99122   香港廿大升幅股票报表", true},
      {L"99127", L"99127   香港廿大最高杠杆比率认股证报表", true},
      {L"99130", L"99130   香港五十大成交额股票报表", true},
      {L"ah", L"AH      AH 股对照", true},
      {L"08", L"08      切换周期", false},
      {L"600001", L"600001  华夏银行", false},
  };
  for (const Case& c : cases)
  {
    kline->SetFocus();
    Type(c.typed);
    wizard = frame->GetKeyBoardDlg();
    ASSERT_NE(wizard, nullptr) << ::testing::PrintToString(CString(c.typed));
    ASSERT_GE(wizard->GetList().GetCount(), 1) << ::testing::PrintToString(CString(c.typed));
    CString line;
    wizard->GetList().GetText(0, line);
    EXPECT_EQ(line, CString(c.firstLine));
    EXPECT_EQ(wizard->IsShortcutMatch(0), c.shortcut) << ::testing::PrintToString(CString(c.typed));
    Press(Qt::Key_Escape);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));
  }

  // Enter on the named command 08 switches the K-line's period, as F8 does.
  kline->SetFocus();
  const int interval = kline->GetMainInterval();
  Type(L"08");
  Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return kline->GetMainInterval() != interval; }));
}

// A code typed faster than the wizard opens: every key of it is queued for the window before the first one is
// handled (as the window system queues them), and, as a window manager whose focus follows the pointer sends
// them, the keys after the first go to the wizard's own window under the pointer. Each way the whole code ends
// in the code box, in order, and Enter moves the report to the merchandise's row.
TEST_F(FrameKeysTest, ACodeTypedWhileTheWizardOpensReachesTheCodeBoxWhole)
{
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  CWnd* box = frame->GetCodeBox();
  ASSERT_NE(box, nullptr);
  const auto post = [](QWindow* window, wchar_t c) {
    const QString text(QChar((char16_t)c));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, (int)c, Qt::NoModifier, text));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, (int)c, Qt::NoModifier, text));
  };
  const auto boxText = [&] {
    CString s;
    box->GetWindowText(s);
    return s;
  };
  const CString code(L"600000");
  for (const bool underPointer : {false, true})
  {
    SCOPED_TRACE(underPointer ? "the wizard under the pointer" : "all keys queued at once");
    report->SelectMerchRow(hub.Merch(0, L"600001"));
    report->SetFocus();
    iotest::DrainPosted();
    ASSERT_EQ(frame->GetKeyBoardDlg(), nullptr);
    QWindow* window = frame->GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < code.GetLength(); ++i)
    {
      if (underPointer && i == 1)
      {
        ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() != nullptr; }));
        QWidget* wizard = frame->GetKeyBoardDlg()->GetWidget();
        ASSERT_TRUE(wizard && guitest::ProcessUntil([&] { return wizard->isVisible() && wizard->windowHandle(); }));
        window = wizard->windowHandle();
      }
      post(window, code[i]);
    }
    ASSERT_TRUE(guitest::ProcessUntil([&] {
      return boxText() == code && frame->GetKeyBoardDlg() && frame->GetKeyBoardDlg()->GetInputText() == code;
    })) << ::testing::PrintToString(boxText());
    ASSERT_GE(frame->GetKeyBoardDlg()->GetList().GetCount(), 1);
    CString line;
    frame->GetKeyBoardDlg()->GetList().GetText(0, line);
    EXPECT_EQ(line.Left(6), code);
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    ASSERT_TRUE(guitest::ProcessUntil([&] { return report->GetSelectedMerch() == hub.Merch(0, L"600000"); }));
    ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));
  }

  // The pointer over the wizard has taken the activation from the frame (another window is active): the keys
  // the wizard is given are still the code box's, Down moves its selection, and Esc closes it, empties the box
  // and gives the focus back to the report.
  report->SetFocus();
  iotest::DrainPosted();
  post(frame->GetWidget()->windowHandle(), L'6');
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() != nullptr; }));
  QWidget* wizard = frame->GetKeyBoardDlg()->GetWidget();
  ASSERT_TRUE(wizard && guitest::ProcessUntil([&] { return wizard->isVisible() && wizard->windowHandle(); }));
  // The close that losing the focus asks for is ignored while the pointer is over the wizard.
  frame->GetKeyBoardDlg()->m_fnCursorPos = [wizard] {
    const QPoint centre = wizard->geometry().center();
    return CPoint(centre.x(), centre.y());
  };
  QWidget other;
  other.setGeometry(0, 0, 100, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == &other; }));
  post(wizard->windowHandle(), L'0');
  ASSERT_TRUE(guitest::ProcessUntil([&] { return boxText() == CString(L"60"); })) << ::testing::PrintToString(boxText());
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  ASSERT_GE(frame->GetKeyBoardDlg()->GetList().GetCount(), 2);
  ASSERT_EQ(frame->GetKeyBoardDlg()->GetList().GetCurSel(), 0);
  QCoreApplication::postEvent(wizard->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  QCoreApplication::postEvent(wizard->windowHandle(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg()->GetList().GetCurSel() == 1; }));
  QCoreApplication::postEvent(wizard->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));
  EXPECT_EQ(boxText(), CString(L""));
  EXPECT_EQ(frame->GetWidget()->focusWidget(), report->GetWidget()->focusWidget() ? report->GetWidget()->focusWidget() : report->GetWidget());
  other.hide();
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
}

// The key shown after a tab in a menu item's text, as Qt's key and modifiers; key 0 for a label this walk
// does not press.
struct T_MenuKey
{
  UINT id = 0;
  CString text;
  int key = 0;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};

T_MenuKey ParseMenuKey(UINT id, const CString& text)
{
  T_MenuKey out;
  out.id = id;
  out.text = text;
  const int tab = text.Find(L'\t');
  if (tab < 0) return out;
  QString label = QString::fromWCharArray((const wchar_t*)text.Mid(tab + 1), text.GetLength() - tab - 1).toUpper();
  const QStringList parts = label.split(QLatin1Char('+'));
  for (int i = 0; i + 1 < parts.size(); ++i)
  {
    if (parts[i] == QLatin1String("CTRL")) out.mods |= Qt::ControlModifier;
    else if (parts[i] == QLatin1String("ALT")) out.mods |= Qt::AltModifier;
    else if (parts[i] == QLatin1String("SHIFT")) out.mods |= Qt::ShiftModifier;
    else return out;
  }
  const QString last = parts.last().trimmed();
  if (last.size() == 1 && (last[0].isLetter() || last[0].isDigit())) out.key = last[0].unicode();
  else if (last.startsWith(QLatin1Char('F')) && last.mid(1).toInt() >= 1) out.key = Qt::Key_F1 + last.mid(1).toInt() - 1;
  return out;
}

void CollectMenuKeys(const CMenu& menu, std::vector<T_MenuKey>& out)
{
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
  {
    if (const CMenu* sub = menu.GetSubMenu(i))
    {
      CollectMenuKeys(*sub, out);
      continue;
    }
    const UINT id = menu.GetMenuItemID(i);
    CString text;
    if (id == 0 || id == (UINT)-1 || !menu.GetMenuString(i, text, MF_BYPOSITION)) continue;
    if (T_MenuKey key = ParseMenuKey(id, text); key.key) out.push_back(key);
  }
}

// Every key that an item of the frame's menu shows after its text runs that item's command (Ctrl+F excepted, the
// frame's key for the formula manager) when pressed on the main pages (报价列表, K线, 分时, F10, 条件选股), each as it comes from its file, Shift+A (自动连线) too, and never
// ends in "暂未提供"; only where the active view's own menu gives the key to the view does the view take it.
TEST_F(FrameKeysTest, EveryKeyTheMenuShowsRunsItsItemsCommand)
{
  ASSERT_NE(frame->GetMenu(), nullptr);
  // Printing goes to a file of the run, without a dialog; file dialogs are cancelled.
  const std::wstring printFile = (folder.Path() / "print.pdf").wstring();
  platform::SetPrintOutputFile(printFile.c_str());
  platform::SetFileDialogHook([](const platform::FileDialogRequest&, std::vector<CString>&) { return (INT_PTR)IDCANCEL; });

  // In the code box a Shift+letter is a capital letter typed, not 自动连线.
  CWnd* box = frame->GetCodeBox();
  ASSERT_NE(box, nullptr);
  box->SetWindowText(L"");
  FocusCodeBox();
  const UINT before = frame->GetLastCommand();
  Press(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  CString typed;
  box->GetWindowText(typed);
  EXPECT_EQ(typed, CString(L"A"));
  EXPECT_EQ(frame->GetLastCommand(), before);
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();

  std::vector<T_MenuKey> keys;
  CollectMenuKeys(*frame->GetMenu(), keys);
  ASSERT_FALSE(keys.empty());
  // Each page as it comes from its file, for every key: the keys that make views or panes leave them behind.
  for (const char* name : {"F10资料", "条件选股"}) frametest::CopyShippedPages({name});
  Pages().Initialize(L"trader");
  const CString startName = start->GetCfmName();
  for (const CString& name : {startName, CString(L"K线分析"), CString(L"分时走势"), CString(L"F10资料"), CString(L"条件选股")})
    for (const T_MenuKey& k : keys)
    {
      SCOPED_TRACE(::testing::PrintToString(name));
      CMPIChildFrame* page = Pages().OpenCfm(name, true, 0);
      ASSERT_NE(page, nullptr) << ::testing::PrintToString(k.text);
      if (name == startName) start = page;
      frame->MDIActivate(page);
      frame->GetWidget()->activateWindow();
      ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
      iotest::DrainPosted();
      CIoViewBase* view = frame->GetActiveIoView();
      ASSERT_NE(view, nullptr) << ::testing::PrintToString(k.text);
      view->SetFocus();
      iotest::DrainPosted();
      modalCommands.clear();
      Press(k.key, k.mods);
      // A key may have replaced the view (粘贴 puts the copied view in place of one of its type): ask again.
      view = frame->GetActiveIoView();
      // The time-sharing chart's own menu gives Alt and a digit to its days (今日分时  ALT+1 … 9日分时   ALT+9).
      if (auto* trend = dynamic_cast<CIoViewTrend*>(view);
          trend && k.mods == Qt::AltModifier && k.key >= Qt::Key_1 && k.key <= Qt::Key_9)
      {
        EXPECT_EQ(trend->GetTrendDayCount(), k.key - Qt::Key_0) << ::testing::PrintToString(k.text);
        continue;
      }
      const UINT ran = !modalCommands.empty() ? modalCommands.front() : frame->GetLastCommand();
      // Ctrl+F is the frame's own key for the formula manager (公式管理), ahead of 寻找's menu text.
      if (k.key == Qt::Key_F && k.mods == Qt::ControlModifier)
      {
        EXPECT_EQ(ran, 32921u) << ::testing::PrintToString(k.text);
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        iotest::DrainPosted();
        continue;
      }
      EXPECT_EQ(ran, k.id) << ::testing::PrintToString(k.text) << " in " << (view ? typeid(*view).name() : "no view");
      EXPECT_NE(frame->GetLastUnavailableCommand(), k.id) << ::testing::PrintToString(k.text);
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      iotest::DrainPosted();
    }
  platform::SetPrintOutputFile(nullptr);
  platform::SetFileDialogHook(nullptr);
}

// 风格设置 (Alt+O) on the F10 page, whose web page draws nothing of its own: the dialog opens on the colours every
// new view takes, and ending it by OK without a change, or by Cancel, leaves a chart made afterwards with the
// colours one made before it had (not a black chart whose volume sticks vanish into its background).
TEST_F(FrameKeysTest, StyleSettingsOnTheF10PageLeaveTheChartsColours)
{
  frametest::CopyShippedPages({"F10资料"});
  Pages().Initialize(L"trader");
  auto newChartColours = [&] {
    std::vector<COLORREF> colours;
    if (!frame->OpenNewPage(TRUE)) return colours;
    CIoViewBase* tick = frame->CreateIoView(33352, TRUE, nullptr);
    for (int i = 0; tick && i < ESCCount; ++i) colours.push_back(tick->GetIoViewColor(i));
    return colours;
  };
  const std::vector<COLORREF> before = newChartColours();
  ASSERT_EQ(before.size(), (size_t)ESCCount);
  for (const UINT ending : {IDCANCEL, IDOK})
  {
    SCOPED_TRACE(ending == IDOK ? "OK" : "Cancel");
    CMPIChildFrame* page = Pages().OpenCfm(L"F10资料", true, 0);
    ASSERT_NE(page, nullptr);
    frame->MDIActivate(page);
    iotest::DrainPosted();
    CIoViewBase* f10 = frame->GetActiveIoView();
    ASSERT_NE(f10, nullptr);
    f10->SetFocus();
    iotest::DrainPosted();
    std::vector<COLORREF> shown;
    int opened = 0;
    CDlgSetupSysFaceCheme::SetModalHook([&](CDlgSetupSysFaceCheme& dlg) {
      ++opened;
      for (int i = 0; i < ESCCount; ++i) shown.push_back(dlg.GetWorkingColors()[i]);
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ending, BN_CLICKED), 0);
      return (INT_PTR)ending;
    });
    Press(Qt::Key_O, Qt::AltModifier);
    CDlgSetupSysFaceCheme::SetModalHook(nullptr);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shown[ESCBackground], before[ESCBackground]);
    EXPECT_EQ(shown[ESCText], before[ESCText]);
    EXPECT_EQ(newChartColours(), before);
  }
}

// The key a menu item's text shows as a table entry: after a tab ("放大(&Z)\tF7"), or at the end of a text
// without one, after its spaces, as the views' own menus write them ("加入自选板块 CTRL+Z", "全屏/恢复    F7").
T_MenuKey ShownMenuKey(UINT id, const CString& text)
{
  if (text.Find(L'\t') >= 0) return ParseMenuKey(id, text);
  const int space = text.ReverseFind(L' ');
  if (space < 0) return T_MenuKey{id, text};
  T_MenuKey key = ParseMenuKey(id, L"x\t" + text.Mid(space + 1));
  key.text = text;
  return key;
}

void CollectShownKeys(const CMenu& menu, std::vector<T_MenuKey>& out)
{
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
  {
    if (const CMenu* sub = menu.GetSubMenu(i))
    {
      CollectShownKeys(*sub, out);
      continue;
    }
    const UINT id = menu.GetMenuItemID(i);
    CString text;
    if (id == 0 || id == (UINT)-1 || !menu.GetMenuString(i, text, MF_BYPOSITION)) continue;
    if (T_MenuKey key = ShownMenuKey(id, text); key.key) out.push_back(key);
  }
}

// One key, one command: across the frame's menu and the menus of a quote report with a selected row (its own
// menu, the standard entries the views append, the default view menu) no key is shown beside two commands.
// Ctrl+N is 新设屏幕's (投资日记 shows none), Ctrl+Z 加入自选板块's and F7 放大's.
TEST_F(FrameKeysTest, NoMenuShowsOneKeyForTwoCommands)
{
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->GetMerch(), nullptr);
  struct T_Shown
  {
    const char* menu;
    T_MenuKey key;
  };
  std::vector<T_Shown> shown;
  const auto take = [&](const char* name, const CMenu& menu) {
    std::vector<T_MenuKey> keys;
    CollectShownKeys(menu, keys);
    for (const T_MenuKey& k : keys) shown.push_back({name, k});
  };
  ASSERT_NE(frame->GetMenu(), nullptr);
  take("frame", *frame->GetMenu());
  CNewMenu own;
  report->BuildReportMenu(own);
  ASSERT_GT(own.GetMenuItemCount(), 0);
  take("report", own);
  CNewMenu appended;
  appended.CreatePopupMenu();
  report->AppendIoViewMenu(&appended);
  take("view entries", appended);
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    take("default view menu", menu);
    return 0u;
  });
  report->ShowDefaultMenu();
  platform::SetPopupMenuHook(nullptr);

  // The views' 寻找 is the frame's.
  const auto command = [](UINT id) { return id == ID_VIEW_FIND ? (UINT)ID_FIND : id; };
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
    {
      const T_MenuKey& a = shown[i].key;
      const T_MenuKey& b = shown[j].key;
      if (a.key == b.key && a.mods == b.mods)
      {
        EXPECT_EQ(command(a.id), command(b.id))
            << shown[i].menu << " " << ::testing::PrintToString(a.text) << " / " << shown[j].menu << " "
            << ::testing::PrintToString(b.text);
      }
    }
  struct Case
  {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    UINT id;
  };
  const Case cases[] = {
      {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, ID_PAGE_NEW},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 35148},
      {"F7", Qt::Key_F7, Qt::NoModifier, ID_ZOOM_VIEW},
  };
  for (const Case& c : cases)
  {
    int found = 0;
    for (const T_Shown& s : shown)
      if (s.key.key == c.key && s.key.mods == c.mods)
      {
        ++found;
        EXPECT_EQ(s.key.id, c.id) << c.name << " " << s.menu;
      }
    EXPECT_GT(found, 0) << c.name;
  }
}

// On a quote report with a selected row each key does what the menus show beside it: Ctrl+Z asks for the group
// to add the row's merchandise to (加入自选板块), F7 zooms the report's pane and puts it back (放大), Ctrl+N asks
// for the new page's name (新设屏幕), Ctrl+Q for the mark's text (标记文字).
TEST_F(FrameKeysTest, KeysOnAReportWithASelectedRowDoWhatTheMenusShow)
{
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->GetMerch(), nullptr);
  std::vector<std::string> dialogs;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    dialogs.push_back(dynamic_cast<CDlgAddToBlock*>(&dialog) ? "加入组合"
                      : dynamic_cast<CDlgCfmName*>(&dialog)  ? "屏幕名称"
                      : dynamic_cast<CDlgMarkText*>(&dialog) ? "标记文字"
                                                             : "other");
    return (INT_PTR)IDCANCEL;
  });
  struct Case
  {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char* dialog;  // the dialog that opens, null for none
    bool zoomed;         // the report's pane fills the page afterwards
  };
  const Case cases[] = {
      {"Ctrl+Z 加入自选板块", Qt::Key_Z, Qt::ControlModifier, "加入组合", false},
      {"F7 放大", Qt::Key_F7, Qt::NoModifier, nullptr, true},
      {"F7 again", Qt::Key_F7, Qt::NoModifier, nullptr, false},
      {"Ctrl+N 新设屏幕", Qt::Key_N, Qt::ControlModifier, "屏幕名称", false},
      {"Ctrl+Q 标记文字", Qt::Key_Q, Qt::ControlModifier, "标记文字", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    frame->MDIActivate(start);
    iotest::DrainPosted();
    report->SetFocus();
    iotest::DrainPosted();
    dialogs.clear();
    Press(c.key, c.mods);
    EXPECT_EQ(dialogs, c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
    EXPECT_EQ(start->IsViewMaximized() != FALSE, c.zoomed);
    EXPECT_EQ(frame->GetActivePage(), start);
  }
}

// Alt+Enter on a quote report opens the column setup, as the report's menu shows beside 选项; the bare Enter
// stays the report's.
TEST_F(FrameKeysTest, AltEnterOnTheReportOpensTheColumnSetup)
{
  CIoViewBase* report = frame->CreateIoView(33357, TRUE, nullptr);
  ASSERT_NE(report, nullptr);
  report->SetFocus();
  iotest::DrainPosted();
  modalCommands.clear();
  Press(Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(modalCommands, std::vector<UINT>{32881});
  modalCommands.clear();
  report->SetFocus();
  Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_TRUE(modalCommands.empty());
}

// A typed character stays with the edit that has the focus (a custom bar's input box, a field inside a view)
// and goes to the main bar's code box from anywhere else; with the main bar hidden it goes to the custom
// bar's input box. The input box feeds the keyboard wizard, and its Enter chooses the merchandise.
TEST_F(FrameKeysTest, TypedCharactersStayInTheFocusedEditAndOtherwiseReachACodeBox)
{
  frametest::StopFrame(frame);
  CCustomToolScheme scheme;
  T_CustomToolBar custom;
  custom.m_StrName = L"输入";
  custom.m_iShow = 1;
  for (const wchar_t* tool : {L"日线", L"输入框"}) custom.m_aButtons.push_back({tool, CCustomToolScheme::GetToolIndex(tool)});
  CCustomToolBarMap bars;
  bars[custom.m_StrName] = custom;
  scheme.SetToolBars(bars);
  frame = frametest::StartFrame(&hub.hub, 1200, 800);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(Pages().OpenCfm(Pages().GetUserLastCfm().m_strName, false, 0), nullptr);
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
  // The program's application object with the frame as its main window: the bars reach the frame there.
  struct T_App : CTavrinApp
  {
    explicit T_App(CWnd* main) { m_pMainWnd = main; }
    ~T_App() override { m_pMainWnd = nullptr; }
  } app(frame.get());

  auto* kline = ChartPage<CIoViewKLine>(33351);
  ASSERT_NE(kline, nullptr);
  CTBCustomToolsBar* bar = frame->GetCustomBar(L"输入");
  ASSERT_NE(bar, nullptr);
  CComboBox* input = bar->GetInputBox();
  ASSERT_NE(input, nullptr);
  CWnd* codeBox = frame->GetCodeBox();
  ASSERT_NE(codeBox, nullptr);
  CEdit field;  // a text field inside a view, as a search box is
  ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(4, 4, 120, 24), kline, 4711));

  const auto text = [](CWnd* wnd) {
    CString s;
    wnd->GetWindowText(s);
    return s;
  };
  const auto closeWizard = [&] {
    if (!frame->GetKeyBoardDlg()) return;
    Press(Qt::Key_Escape);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));
  };
  struct Case
  {
    const char* name;
    CWnd* focus;
    CWnd* takes;  // the window the typed text ends in
    bool wizard;  // the keyboard wizard opens with the text
  };
  // The K-line right after the input box: the input box that lost the focus leaves the typing to the code box.
  const Case cases[] = {
      {"custom bar's input box", input, input, true},
      {"K-line after the input box", kline, codeBox, true},
      {"field inside the K-line", &field, &field, false},
      {"K-line", kline, codeBox, true},
  };
  CWnd* const holders[] = {input, codeBox, &field};
  // The focus moves (and the input box hears that it lost it, which ends its typing) only inside the active
  // window: each case starts once the frame is active and the focus is where the case puts it, however long
  // the events before took to arrive on a busy machine.
  const auto focusOn = [&](CWnd* wnd) {
    if (QApplication::activeWindow() != frame->GetWidget()) frame->GetWidget()->activateWindow();
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
    wnd->SetFocus();
    ASSERT_TRUE(guitest::ProcessUntil([&] {
      CWnd* focus = CWnd::GetFocus();
      return focus && (focus == wnd || wnd->IsChild(focus));
    }));
    iotest::DrainPosted();
  };
  for (const Case& c : cases)
  {
    for (CWnd* holder : holders) holder->SetWindowText(L"");
    focusOn(c.focus);
    if (HasFatalFailure()) return;
    Type(L"60");
    for (CWnd* holder : holders)
      EXPECT_EQ(text(holder), CString(holder == c.takes ? L"60" : L"")) << c.name;
    CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
    EXPECT_EQ(wizard != nullptr, c.wizard) << c.name;
    if (wizard)
    {
      EXPECT_EQ(wizard->GetInputText(), CString(L"60")) << c.name;
    }
    closeWizard();
  }

  // Enter in the input box chooses the wizard's merchandise for the K-line and keeps the code in the history.
  focusOn(input);
  if (HasFatalFailure()) return;
  Type(L"600001");
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return kline->GetMerch() == hub.Merch(0, L"600001"); }));
  EXPECT_EQ(input->FindStringExact(-1, L"600001"), 0);
  closeWizard();

  // The main bar hidden: what is typed on the K-line goes to the custom bar's input box, its old text given up
  // and no entry of its history completed into it.
  ASSERT_TRUE(frame->ToggleBand(CMainFrame::KBandMain));
  ASSERT_FALSE(codeBox->IsWindowVisible());
  codeBox->SetWindowText(L"");
  input->SetWindowText(L"12");
  focusOn(kline);
  if (HasFatalFailure()) return;
  Type(L"6");
  EXPECT_EQ(text(input), CString(L"6"));
  EXPECT_EQ(text(codeBox), CString(L""));
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  EXPECT_EQ(frame->GetKeyBoardDlg()->GetInputText(), CString(L"6"));
  closeWizard();
  EXPECT_TRUE(frame->ToggleBand(CMainFrame::KBandMain));
  field.DestroyWindow();
}

// A code in capitals typed with Caps Lock (the letters come without Shift) reaches the wizard whole on a report
// and on the charts; Shift and the letter stays 档案 → 自动连线, as the menu shows it.
TEST_F(FrameKeysTest, CapitalsTypedWithCapsLockReachTheWizardAndShiftAStaysAnAccelerator)
{
  CIoViewReport* report = ReportWithRows();
  ASSERT_NE(report, nullptr);
  struct Case
  {
    const char* name;
    std::function<CIoViewBase*()> focus;
  };
  const Case cases[] = {
      {"report", [&]() -> CIoViewBase* {
         frame->MDIActivate(start);
         report->SetFocus();
         iotest::DrainPosted();
         return report;
       }},
      {"K-line", [&]() -> CIoViewBase* { return ChartPage<CIoViewKLine>(33351); }},
      {"time-sharing chart", [&]() -> CIoViewBase* { return ChartPage<CIoViewTrend>(33350); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.focus(), nullptr);
    const UINT before = frame->GetLastCommand();
    Press(Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    Press(Qt::Key_H, Qt::NoModifier, QStringLiteral("H"));
    ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_EQ(frame->GetKeyBoardDlg()->GetInputText(), CString(L"AH"));
    EXPECT_EQ(frame->GetLastCommand(), before);
    EXPECT_NE(frame->GetLastCommand(), (UINT)ID_AUTO_LOGIN);
    Press(Qt::Key_Escape);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return frame->GetKeyBoardDlg() == nullptr; }));
  }
  Press(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  EXPECT_EQ(frame->GetLastCommand(), (UINT)ID_AUTO_LOGIN);
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
}

// The page-name box at the right of the main tool bar names the page the frame opens with, before any key
// or click: a page opened (and activated) by the program itself is shown at the next idle pass of the event
// loop, as one the user chose is.
TEST_F(FrameKeysTest, ThePageNameBoxNamesTheStartPageWithoutInput)
{
  struct T_App : CTavrinApp
  {
    explicit T_App(CWnd* main) { m_pMainWnd = main; }
    ~T_App() override { m_pMainWnd = nullptr; }
  } app(frame.get());
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetPageMenuButton(), nullptr);
  const auto shown = [&] { return bar->GetPageMenuButton()->GetCaption(); };
  // The event loop as the program runs it: idle passes run when it is about to wait.
  const auto runLoopUntil = [](const std::function<bool()>& condition) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (condition()) loop.quit();
    });
    check.start(20);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
  };
  // Each step comes from the program itself (the start-up opens the workspace's pages from a message of its
  // own), no key, click or window message following: the last page closed names the program, a page opened
  // names the page.
  QTimer::singleShot(0, [&] {
    Pages().CloseCfmFrames(start->GetCfmName(), false);
    start = nullptr;
  });
  EXPECT_TRUE(runLoopUntil([&] { return shown() == CString(L"qlnx"); })) << ::testing::PrintToString(shown());
  QTimer::singleShot(0, [&] { start = Pages().OpenCfm(L"报价列表", false, 0); });
  EXPECT_TRUE(runLoopUntil([&] { return shown() == CString(L"报价列表"); })) << ::testing::PrintToString(shown());
  ASSERT_NE(start, nullptr);
}

}  // namespace
