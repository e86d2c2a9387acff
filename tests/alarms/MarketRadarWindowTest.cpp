// The market radar window: hits arriving in bursts give one refresh, repeats change nothing, another condition
// replaces a row, dropped hits go only after a minute, the cells' texts and colours, the text export and what
// its Yes opens, the save menu, the run button and the opening without activation.
#include "ui/alarms/DlgMarketRadarList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/EtcConfig.h"
#include "common/UtilTool.h"
#include "ioview/SysFace.h"
#include "model/Market.h"
#include "platform/core/Clock.h"
#include "platform/gui/AppAttention.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/LanguageFileScope.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"

namespace {

using boardstest::CBoardsHub;

// These tests drive the radar's list window without waiting for real time: hits are handed
// straight to it, its timers are fired by hand, and the wall clock is a variable the test moves.
// Deliver passes hits in, Settle runs the posted message and then the refresh timer, and the tests
// read rows, texts and colours back from the window. File opening, message boxes, menus and the
// application's active state go through process-wide hooks, which have to be cleared before the
// objects they capture are gone. The last test uses the window's single shared instance in place
// of the fixture.
const int64_t kRadarWindowDay = CGmtTime(2026, 3, 2, 0, 0, 0).GetTime();

struct CRadarWindowFixture : CBoardsHub
{
  CRadarWindowFixture()
  {
    // 10:00 of the test day in milliseconds, the same moment Hit uses for minute 0.
    wallMs = (kRadarWindowDay + 10 * 3600) * 1000;
    platform::SetWallClockSource([this] { return wallMs.load(); });
    radar.BindHub(&hub);
    // The window keeps working with the radar it is given here, so the radar has to outlive it.
    window = std::make_unique<CDlgMarketRadarList>(nullptr, T_RadarWindowHost{}, &radar);
    window->Create(CDlgMarketRadarList::IDD, nullptr);
    window->ShowWindow(SW_SHOW);
  }
  ~CRadarWindowFixture()
  {
    // The order matters: the window goes while its radar still exists, then the threads stop, and
    // after that the clock source is cleared, since it reads a member of this fixture.
    window.reset();
    radar.StopThreads();
    platform::SetWallClockSource(nullptr);
    // Hooks set by a test capture its local variables. Left in place, they would be called in
    // later tests with dangling references.
    platform::SetFileDialogHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetPopupMenuHook(nullptr);
    platform::SetLocalFileOpener(nullptr);
    platform::SetApplicationActiveHook(nullptr);
    platform::SetAlertWindowHook(nullptr);
  }
  CMerch* Stock(int n) { return Merch(boardstest::kAMarket, CString::Formatted(L"%06d", 600000 + n)); }
  // A hit of the stock at the minute after 10:00 on the market's clock (read as UTC, as the wire stamps it).
  T_MarketRadarResult Hit(int n, int condition, int direction, float price, int minute = 0)
  {
    T_MarketRadarResult r;
    r.m_pMerch = Stock(n);
    r.m_iCondition = condition;
    r.m_iDirection = direction;
    r.m_Tick.m_fPrice = price;
    r.m_Tick.m_fVolume = 5000;
    // Minute 4 gives 10:04, the text the time column is expected to show.
    r.m_TimeHit = CGmtTime(kRadarWindowDay + 10 * 3600 + 60 * minute);
    return r;
  }
  void Deliver(std::initializer_list<T_MarketRadarResult> hits)
  {
    std::map<CMerch*, T_MarketRadarResult> batch;
    // Keyed by instrument, so of two hits for the same one in a call the later replaces the
    // earlier. Separate bursts need separate calls.
    for (const auto& h : hits) batch[h.m_pMerch] = h;
    window->OnRadarResults(batch, 0);
  }
  // Handles the posted 1367 and fires the refresh timer it arms.
  void Settle()
  {
    // The posted message has to run first because it arms the timer. Fired before that, there
    // would be no timer to fire.
    QApplication::processEvents();
    platform::FireWindowTimer(window->GetSafeHwnd(), CDlgMarketRadarList::KTimerRefresh);
  }
  std::vector<CString> Column(int column)
  {
    std::vector<CString> out;
    for (int r = 0; r < window->GetRowCount(); ++r) out.push_back(window->GetCellText(r, column));
    return out;
  }
  TempWorkDir work;
  // Atomic, so a read through the clock source from another thread stays well defined while a test
  // moves the time.
  std::atomic<int64_t> wallMs{0};
  CMarketRadarCalc radar;
  // Declared last, so even without the explicit reset it would be destroyed before the radar.
  std::unique_ptr<CDlgMarketRadarList> window;
};

TEST(MarketRadarWindow, ABurstOfHitsGivesOneRefreshRepeatsChangeNothingAndAnotherConditionReplacesTheRow)
{
  CRadarWindowFixture f;
  // The count is taken here and not assumed to be 0, so the checks measure just the burst.
  const int before = f.window->GetRefreshCountForTest();
  // Five separate deliveries, of stocks 0 to 4 at minutes 0 to 4, so five notices compete for one
  // refresh.
  for (int i = 0; i < 5; ++i) f.Deliver({f.Hit(i, ERCBigVolume, 1, 10.5f, i)});
  QApplication::processEvents();
  EXPECT_EQ(f.window->GetRefreshCountForTest(), before);  // the 200 ms timer decides
  EXPECT_TRUE(platform::FireWindowTimer(f.window->GetSafeHwnd(), CDlgMarketRadarList::KTimerRefresh));
  EXPECT_EQ(f.window->GetRefreshCountForTest(), before + 1);
  EXPECT_FALSE(platform::FireWindowTimer(f.window->GetSafeHwnd(), CDlgMarketRadarList::KTimerRefresh));  // once
  // Newest on top.
  EXPECT_EQ(f.Column(0).front(), CUtilTool::GetMerchName(f.Stock(4), 0));
  EXPECT_EQ(f.Column(1).front(), L"10:04");
  ASSERT_EQ(f.window->GetRowCount(), 5);

  // The same instrument, condition and direction: nothing is posted.
  const int afterBurst = f.window->GetRefreshCountForTest();
  // Price and minute differ from the listed 10.5 and 10:02, yet neither takes part in deciding
  // whether a hit is new.
  f.Deliver({f.Hit(2, ERCBigVolume, 1, 10.6f, 9)});
  QApplication::processEvents();
  EXPECT_FALSE(platform::FireWindowTimer(f.window->GetSafeHwnd(), CDlgMarketRadarList::KTimerRefresh));
  EXPECT_EQ(f.window->GetRefreshCountForTest(), afterBurst);

  // Another condition of a listed instrument replaces its row and comes on top.
  f.Deliver({f.Hit(2, ERCHugeAmount, 1, 10.6f, 9)});
  f.Settle();
  ASSERT_EQ(f.window->GetRowCount(), 5);
  EXPECT_EQ(f.window->GetRowResult(0)->m_pMerch, f.Stock(2));
  EXPECT_EQ(f.window->GetCellText(0, 4), L"巨额成交");
  int rowsOfTwo = 0;
  // Each comparison adds 0 or 1, so the sum is the number of rows for that stock. Two would mean
  // the old row had stayed.
  for (int r = 0; r < 5; ++r) rowsOfTwo += f.window->GetRowResult(r)->m_pMerch == f.Stock(2);
  EXPECT_EQ(rowsOfTwo, 1);
}

TEST(MarketRadarWindow, ADroppedHitGoesOnlyAfterMoreThanSixtySeconds)
{
  CRadarWindowFixture f;
  f.Deliver({f.Hit(1, ERCBigVolume, 1, 10.5f), f.Hit(2, ERCNewHigh, 1, 10.8f, 1)});
  f.Settle();
  ASSERT_EQ(f.window->GetRowCount(), 2);
  f.window->OnRadarDropped(f.Stock(1), 1);
  struct T_Step
  {
    int64_t advanceMs;
    int rows;
  };
  // The steps add up to 30, 60 and 61 seconds after the drop. At exactly 60 the row is still
  // there, and one second more removes it.
  for (const T_Step& step : {T_Step{30000, 2}, T_Step{30000, 2}, T_Step{1000, 1}}) {
    f.wallMs += step.advanceMs;
    // Unlike the refresh timer, this one stays armed after firing, so it can be fired at each
    // step.
    EXPECT_TRUE(platform::FireWindowTimer(f.window->GetSafeHwnd(), CDlgMarketRadarList::KTimerDropped));
    EXPECT_EQ(f.window->GetRowCount(), step.rows) << "after " << step.advanceMs;
  }
  EXPECT_EQ(f.window->GetRowResult(0)->m_pMerch, f.Stock(2));

  // A new hit of a dropped instrument keeps it.
  f.window->OnRadarDropped(f.Stock(2), 1);
  // The condition and direction equal the listed row's, so there is nothing new to show, but the
  // hit still has to cancel the pending removal.
  f.Deliver({f.Hit(2, ERCNewHigh, 1, 10.9f, 2)});
  // Twice the waiting time, so a removal that had not been cancelled would take effect now.
  f.wallMs += 120000;
  platform::FireWindowTimer(f.window->GetSafeHwnd(), CDlgMarketRadarList::KTimerDropped);
  EXPECT_EQ(f.window->GetRowCount(), 1);
}

TEST(MarketRadarWindow, CellTextsAndColoursFollowThePriceAndTheDirection)
{
  CRadarWindowFixture f;
  for (int n : {1, 2, 3}) {
    // The reference price is 10 for all three stocks, so 10.5, 10 and 9.5 give a rise, no change
    // and a fall.
    CBoardsHub::Price(f.Stock(n), 10, 10);
    f.Stock(n)->m_iSaveDec = 2;
  }
  // Rows from the top: the fall at 9.5 (minute 2), equal 10 (minute 1), the rise at 10.5 (minute 0).
  f.Deliver({f.Hit(1, ERCBigVolume, 1, 10.5f, 0), f.Hit(2, ERCLimitWarning, 0, 10.0f, 1),
             f.Hit(3, ERCSingleTradeStep, -1, 9.5f, 2)});
  f.Settle();
  ASSERT_EQ(f.window->GetRowCount(), 3);
  // The colours are read from the price column and not written as constants. The table below then
  // checks that the other columns use the same three.
  const COLORREF rise = f.window->GetCellColor(2, 2);
  const COLORREF fall = f.window->GetCellColor(0, 2);
  const COLORREF text = f.window->GetCellColor(1, 2);
  EXPECT_NE(rise, fall);
  EXPECT_NE(rise, text);
  struct T_Cell
  {
    int row, column;
    const wchar_t* text;
    COLORREF color;
  };
  // The condition column takes its colour from the direction and the price column from the price.
  // Row 1 has direction 0, so its condition stays in the plain text colour. Time and volume stay
  // plain even in the rising row.
  for (const T_Cell& c : {T_Cell{0, 2, L"9.50", fall}, T_Cell{0, 4, L"单笔异跌", fall}, T_Cell{1, 2, L"10.00", text},
                          T_Cell{1, 4, L"涨停预警", text}, T_Cell{2, 2, L"10.50", rise}, T_Cell{2, 4, L"大量成交", rise},
                          T_Cell{2, 3, L"5000", text}, T_Cell{2, 1, L"10:00", text}}) {
    EXPECT_EQ(f.window->GetCellText(c.row, c.column), c.text) << c.row << "," << c.column;
    EXPECT_EQ(f.window->GetCellColor(c.row, c.column), c.color) << c.row << "," << c.column;
  }
  // The colours as drawn, with no row selected: a pixel of the rise price and of the fall condition
  // carries its colour (the text's edges are blended).
  f.window->GetList().SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
  const QImage image = f.window->GetList().GetWidget()->grab().toImage();
  // Kept for viewing; no check reads the file back.
  image.save(TestImagePath("market_radar_window.png"));
  auto holdsColor = [&](int row, int column, COLORREF color) {
    CRect cell;
    if (!f.window->GetList().GetSubItemRect(row, column, LVIR_BOUNDS, cell)) return false;
    const QColor want(GetRValue(color), GetGValue(color), GetBValue(color));
    // The cell's rectangle goes from list coordinates to screen coordinates and from there into
    // the widget's, because the image was grabbed from the widget.
    f.window->GetList().ClientToScreen(&cell);
    QWidget* widget = f.window->GetList().GetWidget();
    // Cells lie in the rows' area, below the header.
    const QPoint topLeft = widget->mapFromGlobal(QPoint(cell.left, cell.top)) +
                           QPoint(0, f.window->GetList().GetHeaderCtrl()->GetHeight());
    for (int y = 0; y < cell.Height(); ++y)
      for (int x = 0; x < cell.Width(); ++x) {
        const QPoint p = topLeft + QPoint(x, y);
        if (!image.rect().contains(p)) continue;
        const QColor got = image.pixelColor(p);
        // The three channel differences together must stay under 24, which lets slight drawing
        // differences pass but not another colour.
        if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()) < 24)
          return true;
      }
    return false;
  };
  EXPECT_TRUE(holdsColor(2, 2, rise));
  EXPECT_TRUE(holdsColor(0, 4, fall));
}

TEST(MarketRadarWindow, TheTextExportWritesGbkWithTabsAndCrLfAndYesOpensOnlyTextFiles)
{
  CRadarWindowFixture f;
  // Chinese characters in the name make the encoding visible: in GBK the bytes differ from UTF-8.
  f.Stock(1)->m_StrName = L"浦发银行";
  f.Stock(1)->m_iSaveDec = 2;
  f.Deliver({f.Hit(1, ERCBigVolume, 1, 10.5f, 5)});
  f.Settle();
  std::vector<CString> opened;
  // Records the path and starts nothing, so no outside program runs during the test.
  platform::SetLocalFileOpener([&](const CString& path) {
    opened.push_back(path);
    return true;
  });
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDYES; });
  namespace fs = std::filesystem;
  const fs::path folder = fs::current_path();

  struct T_Case
  {
    const char* typed;
    const char* written;
    bool opensFile;
  };
  // A name without an extension gets ".txt", and ".TXT" is accepted as it is. The other two are
  // written under the typed name, but for them Yes opens the folder and not the file.
  for (const T_Case& c : {T_Case{"hits", "hits.txt", true}, T_Case{"hits2.TXT", "hits2.TXT", true},
                          T_Case{"run.sh", "run.sh", false}, T_Case{"a.desktop", "a.desktop", false}}) {
    // Emptied for each case, so the size check of 1 counts the openings of that case alone.
    opened.clear();
    f.window->SaveListAsText(CString(platform::Utf8ToWide((folder / c.typed).string())));
    const fs::path written = folder / c.written;
    ASSERT_TRUE(fs::exists(written)) << c.typed;
    // Binary mode keeps CR LF as two bytes on every platform, so the line ending can be compared
    // exactly.
    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A tab follows every cell, the last one included, and there is no heading line. Minute 5
    // becomes 10:05 and the price has the two decimals set above.
    const std::string expected = platform::WideToGbk(L"浦发银行\t10:05\t10.50\t5000\t大量成交\t") + "\r\n";
    EXPECT_EQ(bytes, expected) << c.typed;
    ASSERT_EQ(opened.size(), 1u) << c.typed;
    // Both sides are compared as resolved paths, so a link in the temporary folder's path does not
    // make equal places look different.
    const fs::path target(platform::WideToUtf8(opened[0].GetString()));
    if (c.opensFile)
      EXPECT_EQ(target, fs::canonical(written)) << c.typed;
    else
      EXPECT_EQ(target, fs::canonical(folder)) << c.typed;
  }
}

TEST(MarketRadarWindow, TheSaveMenuNeedsRowsAndTheRunButtonSavesTheStartFlag)
{
  CRadarWindowFixture f;
  int menus = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    ++menus;
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    // 0 means that nothing was chosen, so the test ends at the menu and no file dialog follows.
    return 0u;
  });
  f.window->OnSave();
  EXPECT_EQ(menus, 0);
  f.Deliver({f.Hit(1, ERCBigVolume, 1, 10.5f)});
  f.Settle();
  f.window->OnSave();
  EXPECT_EQ(menus, 1);

  CString caption, button, stored;
  f.window->GetWindowText(caption);
  EXPECT_EQ(caption, L"市场雷达 - [已关闭]");
  // SendMessage returns after the command has been handled, so the state can be checked at once
  // without running the event loop.
  f.window->SendMessage(WM_COMMAND, CDlgMarketRadarList::IDC_TOGGLE, 0);
  EXPECT_TRUE(f.radar.IsRunning());
  f.window->GetWindowText(caption);
  f.window->GetToggleButton().GetWindowText(button);
  EXPECT_EQ(caption, L"市场雷达 - [正在运行]");
  EXPECT_EQ(button, L"关闭雷达");
  ASSERT_TRUE(CEtcConfig::Instance());
  CEtcConfig::Instance()->GetValue(L"MarketRadar", L"Start", L"", stored);
  EXPECT_EQ(stored, L"1");
  // The same command switches both ways, and each press stores the new state as the text 1 or 0.
  f.window->SendMessage(WM_COMMAND, CDlgMarketRadarList::IDC_TOGGLE, 0);
  EXPECT_FALSE(f.radar.IsRunning());
  CEtcConfig::Instance()->GetValue(L"MarketRadar", L"Start", L"", stored);
  EXPECT_EQ(stored, L"0");
}

// A language switch renames the five headings from the language table and leaves their alignment; the rename
// touches only a column the list has and cuts a title to 259 characters.
TEST(MarketRadarWindow, ALanguageSwitchRenamesTheHeadingsOnly)
{
  CRadarWindowFixture f;
  CListCtrl& list = f.window->GetList();
  auto heading = [&](int column, int* format = nullptr) {
    // Larger than the 259 characters a title may have, so a cut seen in the result comes from the
    // rename and not from this buffer.
    wchar_t text[300] = {};
    LVCOLUMN info;
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.pszText = text;
    info.cchTextMax = 300;
    // The marker tells a column that does not exist from one with an empty title.
    if (!list.GetColumn(column, &info)) return CString(L"(none)");
    if (format) *format = info.fmt;
    return CString(text);
  };
  {
    CLanguageFileScope language(
        "<XMLDATA><Language LanguageID=\"1033\"><Resource><StringGroup>"
        "<String ResID=\"DlgMarketRadarList_90_0\" Content=\"Name\"/>"
        "<String ResID=\"DlgMarketRadarList_94_0\" Content=\"Condition\"/>"
        "</StringGroup></Resource></Language></XMLDATA>",
        "<XMLDATA><Language Default=\"2052\">"
        "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
        "</Language></XMLDATA>");
    ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
    f.window->OnLanguageChanged();
    // The table names the first and the last heading, so the three between them keep their Chinese
    // text.
    const CString expected[] = {L"Name", L"时间", L"价格", L"最后成交量", L"Condition"};
    for (int col = 0; col < 5; ++col) {
      int format = -1;
      EXPECT_EQ(heading(col, &format), expected[col]) << col;
      EXPECT_EQ(format & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT) << col;
    }
  }
  // What the first heading reads after each rename.
  struct Case { int column; const wchar_t* text; CString heading0; };
  const CString longTitle(std::wstring(300, L'量').c_str());
  // The cases run in order on one list, so each expected heading builds on the one before. "Name"
  // is still there at the start because leaving the language block does not rename anything by
  // itself.
  const Case cases[] = {
      {-1, L"负数", L"Name"},    // no such column: nothing changes
      {5, L"第六栏", L"Name"},   // beyond the header's five
      {0, L"商品", L"商品"},
      {0, longTitle.GetString(), longTitle.Left(259)},
  };
  for (const Case& c : cases) {
    CUtilTool::Instance()->SetListColumnText(&list, c.column, c.text);
    EXPECT_EQ(heading(0), c.heading0) << c.column;
    // Also after the rename of column 5 there is still no sixth column, so a rename never adds
    // one.
    EXPECT_EQ(heading(5), CString(L"(none)"));
  }
  CUtilTool::Instance()->SetListColumnText(nullptr, 0, L"x");  // no list: nothing
}

TEST(MarketRadarWindow, OpeningWhileAnotherApplicationIsActiveDoesNotActivateAndAsksForAttention)
{
  TempWorkDir work;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  main.ShowWindow(SW_SHOW);
  std::vector<CWnd*> alerted;
  // The answer stands in for the real desktop state, so the test gives the same result whether or
  // not its own window has the focus.
  platform::SetApplicationActiveHook([] { return false; });
  platform::SetAlertWindowHook([&](CWnd* wnd) { alerted.push_back(wnd); });
  CMerch* opened = nullptr;
  T_RadarWindowHost host;
  host.ShowMerchInActiveView = [&](CMerch* merch) { opened = merch; };
  CDlgMarketRadarList::ShowMarketRadarList(&main, host);
  CDlgMarketRadarList* window = CDlgMarketRadarList::GetInstance();
  ASSERT_TRUE(window && window->GetSafeHwnd());
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_TRUE(window->GetWidget()->testAttribute(Qt::WA_ShowWithoutActivating));
  ASSERT_EQ(alerted.size(), 1u);
  // Attention is asked for the main window that was passed in, not for the radar window.
  EXPECT_EQ(alerted[0], &main);
  // Closing destroys the window; the object opens again.
  window->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(window->GetSafeHwnd());
  platform::SetApplicationActiveHook([] { return true; });
  CDlgMarketRadarList::ShowMarketRadarList(&main, host);
  // The same pointer as before shows that closing removed the window but kept the object, which
  // then created a new window.
  EXPECT_EQ(CDlgMarketRadarList::GetInstance(), window);
  EXPECT_TRUE(window->GetSafeHwnd() && window->IsWindowVisible());
  // The application counts as active this time, so the second opening adds no further alert.
  EXPECT_EQ(alerted.size(), 1u);
  // Deleted while the main window and the hooks still exist.
  CDlgMarketRadarList::DeleteInstance();
  // There is no fixture here, so the hooks are cleared by hand. The alert hook refers to a local
  // list that ends with this test.
  platform::SetApplicationActiveHook(nullptr);
  platform::SetAlertWindowHook(nullptr);
  main.DestroyWindow();
}

}  // namespace
