// The calculator window on a configuration folder of the run: opening and closing with and without the state
// file, commands through the trade dialog (scripted), live prices through the centre and the 200 ms timer, the
// enabling of menu items and buttons, the tips, tidy, help, and the files it writes (the ".bak" copy of a
// damaged file, a file that cannot be written).

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <string>

#include "common/RealtimePriceNotifyCenter.h"
#include "common/UtilTool.h"
#include "features/profitloss/ProfitLossStateFile.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/Keys.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "features/profitloss/PlfCodec.h"
#include "tests/profitloss/PlfTestBytes.h"
#include "tests/profitloss/ProfitLossTestWindow.h"

namespace {

struct T_SavedCounts
{
  int trades = -1, holdings = -1, losses = -1;
};

class DlgProfitLossTest : public CProfitLossWindowFixture
{
protected:
  // The record counts of the state file as a fresh window would read them.
  T_SavedCounts SavedCounts()
  {
    CGridCtrlTransaction trades;
    CGridCtrlHoldings holdings;
    CGridCtrlProfitLoss losses;
    CProfitLossStateFile file(GetTradeLocatePlfPath());
    if (file.Load(trades, holdings, losses) != CProfitLossStateFile::ELRLoaded) return {};
    return {trades.GetTable()->GetCount(), holdings.GetTable()->GetCount(), losses.GetTable()->GetCount()};
  }
  static void Command(CDlgProfitLoss& w, UINT id) { w.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  static void SelectRow(CGridCtrl& grid, int row)
  {
    for (int col = 0; col < grid.GetColumnCount(); ++col) grid.SetItemState(row, col, GVIS_SELECTED);
  }
  // The enabled state of the menu items after their pop-up's update, by id.
  static bool MenuItemEnabled(CDlgProfitLoss& w, int popup, UINT id)
  {
    CMenu* sub = w.GetMenuBar().GetSubMenu(popup);
    w.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub->m_hMenu), MAKELPARAM(popup, FALSE));
    return !(sub->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
  }
  static bool ButtonEnabled(CDlgProfitLoss& w, UINT id)
  {
    CToolBar& bar = w.GetToolBar();
    return (bar.GetButtonState(bar.CommandToIndex(id)) & TBSTATE_ENABLED) != 0;
  }
  // Three buys of the hk stock, at 10, 11 and 12.
  void InsertThree(CDlgProfitLoss& w)
  {
    for (double price : {10.0, 11.0, 12.0}) {
      insertPrice = price;
      Command(w, CDlgProfitLoss::ID_INSERT);
    }
  }
  double insertPrice = 10;
};

TEST_F(DlgProfitLossTest, AnAbsentFileOpensEmptyAndClosingWritesNothing)
{
  RunWindow([](CDlgProfitLoss& w) {
    EXPECT_EQ(w.GetTransactionGrid().GetRowCount(), 1);
    EXPECT_EQ(w.GetHoldingsGrid().GetRowCount(), 1);
    EXPECT_FALSE(w.IsModified());
    EXPECT_FALSE(w.GetProfitLossGrid().IsWindowVisible());
    // Exit ends the window as OK does; Enter alone does not.
    MSG enter{w.GetTransactionGrid().m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    w.PreTranslateMessage(&enter);
    EXPECT_FALSE(w.HasEnded());
    Command(w, CDlgProfitLoss::ID_EXIT);
    EXPECT_TRUE(w.HasEnded());
  });
  EXPECT_FALSE(StateExists());
  EXPECT_TRUE(messages.empty());
}

TEST_F(DlgProfitLossTest, ABuyAddsOneRowOfEachIsAttendedAndTheFileHoldsOneOneAndZero)
{
  RunWindow(
      [&](CDlgProfitLoss& w) {
        Command(w, CDlgProfitLoss::ID_INSERT);
        EXPECT_EQ(w.GetTransactionGrid().GetRowCount(), 2);
        EXPECT_EQ(w.GetHoldingsGrid().GetRowCount(), 2);
        EXPECT_EQ(Cell(w.GetTransactionGrid(), 1, 0), CString(L"00005(汇丰控股)"));
        EXPECT_TRUE(w.IsModified());
        // Watched by the centre, in the hub's extra attend list with the price bit, and its price asked for.
        EXPECT_EQ(w.GetAttendedMerchs().count(model->hk), 1u);
        EXPECT_TRUE(w.IsWatchMerch(model->hk));
        const CSmartAttendMerchArray& extra = hub->GetExtraAttends();
        ASSERT_EQ(extra.GetSize(), 1);
        EXPECT_EQ(extra[0].m_pMerch, model->hk);
        EXPECT_EQ(extra[0].m_iDataServiceTypes, (int)EDSTPrice);
        // (The pushes it registers follow the hub's rules of live markets: the live test sees them.)
        bool asked = false;
        for (const hubtest::SentRequest& sent : manager.requests)
          for (const CMerchKey& key : sent.keys)
            asked = asked || (sent.type == ECTReqRealtimePrice && key.m_StrCode == L"00005");
        EXPECT_TRUE(asked);
      },
      Enter(L"00005(汇丰控股)", 100, 50, false));
  // The window let go of the hub's list when it closed.
  EXPECT_EQ(hub->GetExtraAttends().GetSize(), 0);
  const T_SavedCounts counts = SavedCounts();
  EXPECT_EQ(counts.trades, 1);
  EXPECT_EQ(counts.holdings, 1);
  EXPECT_EQ(counts.losses, 0);
  EXPECT_FALSE(std::filesystem::exists(StatePath().string() + ".tmp"));
}

// Every price notification, of a held merchandise or not, revalues the holdings and then sums them into the
// status bar at once: the texts show the values of the rows as they are now.
TEST_F(DlgProfitLossTest, ReopenedTheRowsComeBackAndEveryPriceRevaluesAndSumsAtOnce)
{
  CProfitLossTestModel::SetPrice(model->hk, 50);
  RunWindow([&](CDlgProfitLoss& w) { Command(w, CDlgProfitLoss::ID_INSERT); }, Enter(L"00005(汇丰控股)", 100, 50, false));
  RunWindow([&](CDlgProfitLoss& w) {
    ASSERT_EQ(w.GetTransactionGrid().GetRowCount(), 2);
    ASSERT_EQ(w.GetHoldingsGrid().GetRowCount(), 2);
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(platform::GetWindowTimers(w.m_hWnd).empty());
    struct T_Case
    {
      const char* what;
      CMerch* priced;
      CMerch* notified;
      double price;
      double value;
    };
    const T_Case cases[] = {
        {"a price of the held merchandise", model->hk, model->hk, 60, 6000},
        {"the held one's new price, told with another's", model->hk, model->stock, 62, 6200},
    };
    for (const T_Case& c : cases) {
      SCOPED_TRACE(c.what);
      CProfitLossTestModel::SetPrice(c.priced, c.price);
      CRealtimePriceNotifyCenter::Instance()->NotifyRealtimePrice(c.notified);
      double value = 0, realised = 0, unrealised = 0;
      w.GetHoldingsGrid().GetTotals(value, realised, unrealised);
      EXPECT_DOUBLE_EQ(value, c.value);
      EXPECT_EQ(Cell(w.GetHoldingsGrid(), 1, 4),
                CString::Formatted(w.GetHoldingsGrid().BuildValueFormat(L"00005").GetString(), c.price));
      EXPECT_EQ(w.GetStatusBar().GetPaneText(0), CString::Formatted(L"未平仓总市值：%.2f", c.value));
      EXPECT_EQ(w.GetStatusBar().GetPaneText(1), CString(L"已实现盈亏总和：0.00"));
      EXPECT_EQ(w.GetStatusBar().GetPaneText(2), CString::Formatted(L"未实现盈亏总和：%.2f", unrealised));
      EXPECT_GT(unrealised, 900);
    }
  });
}

// The price typed into the trade dialog over the live one, as the trader types it: Shift+Home selects the live
// price and the digits replace it; without it they go behind it. Whether the focus leaves the box before OK or not,
// the box, the total and the booked trade all take the one price the box shows.
TEST_F(DlgProfitLossTest, ThePriceTypedIsTheOneTheTotalAndTheBookTake)
{
  struct T_Case
  {
    bool selectAll;
    const char* typed;
    bool leaveBoxFirst;
    const wchar_t* shown;
    double price;
  };
  const T_Case cases[] = {
      {true, "9.16", false, L"9.16", 9.16},
      {true, "9.16", true, L"9.16", 9.16},
      {false, "9", false, L"9.16", 9.16},  // 9.159, shown with the stock's two decimals
      {false, "9", true, L"9.16", 9.16},
      {true, "9.154", false, L"9.15", 9.15},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.selectAll ? " over the price" : " behind it") +
                 (c.leaveBoxFirst ? ", box left" : ""));
    CString shown;
    std::filesystem::remove(StatePath());  // each case on an empty book
    RunWindow([&](CDlgProfitLoss& w) {
      Command(w, CDlgProfitLoss::ID_INSERT);
      ASSERT_EQ(w.GetTransactionGrid().GetRowCount(), 2);
      const CModleTransaction* t = w.GetTransactionGrid().GetTransaction(0);
      ASSERT_NE(t, nullptr);
      EXPECT_DOUBLE_EQ(t->GetBuyValue(), c.price);
      EXPECT_DOUBLE_EQ(t->GetPayValue(), t->GetStickNums() * t->GetBuyValue() + t->GetHandValue());
      EXPECT_EQ(Cell(w.GetTransactionGrid(), 1, 4), CString(c.shown));
    },
              [&](CDlgProfitLossAdd& d) -> INT_PTR {
                d.ShowWindow(SW_SHOW);
                d.GetDlgItem(CDlgProfitLossAdd::IDC_MERCH)->SetWindowText(L"000001(平安银行)");
                d.GetDlgItem(CDlgProfitLossAdd::IDC_QUANTITY)->SetWindowText(L"1000");
                CNUM_EDIT& box = d.GetPriceEdit();
                box.SetWindowText(L"9.15");
                box.SetFocus();
                box.SetSel(4, 4);
                if (c.selectAll) QTest::keyClick(box.GetWidget(), Qt::Key_Home, Qt::ShiftModifier);
                QTest::keyClicks(box.GetWidget(), QString::fromLatin1(c.typed));
                if (c.leaveBoxFirst) d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLossAdd::IDC_PRICE, EN_KILLFOCUS), 0);
                d.OnOK();
                box.GetWindowText(shown);
                return d.HasEnded() ? IDOK : IDCANCEL;
              });
    EXPECT_EQ(shown, CString(c.shown));
  }
}

TEST_F(DlgProfitLossTest, TwoNonAdjacentSelectedRowsAreDeletedExactly)
{
  RunWindow(
      [&](CDlgProfitLoss& w) {
        InsertThree(w);
        ASSERT_EQ(w.GetTransactionGrid().GetRowCount(), 4);
        CGridCtrl& grid = w.GetTransactionGrid();
        SelectRow(grid, 1);
        SelectRow(grid, 3);
        messages.clear();
        Command(w, CDlgProfitLoss::ID_DELETE);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CString(L"确定要删除这2笔交易记录吗？"));
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(w.GetTransactionGrid().GetTransaction(0)->GetBuyValue(), 11.0);
        ASSERT_EQ(w.GetHoldingsGrid().GetTable()->GetCount(), 1);
        EXPECT_EQ(w.GetHoldingsGrid().GetTable()->GetAt(0)->GetStickNums(), 100);
      },
      [&](CDlgProfitLossAdd& d) { return Enter(L"00005(汇丰控股)", 100, insertPrice, false)(d); });
  EXPECT_EQ(SavedCounts().trades, 1);
}

TEST_F(DlgProfitLossTest, InsDelAndEnterRunTheEditMenuItems)
{
  int dialogs = 0;
  RunWindow(
      [&](CDlgProfitLoss& w) {
        CGridCtrl& grid = w.GetTransactionGrid();
        auto press = [&](UINT key) {
          MSG msg{grid.m_hWnd, WM_KEYDOWN, key, 0};
          return w.PreTranslateMessage(&msg);
        };
        EXPECT_TRUE(press(VK_INSERT));
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(dialogs, 1);
        // Enter without a focused trade opens nothing; with one it opens the trade for a change.
        EXPECT_TRUE(press(VK_RETURN));
        EXPECT_EQ(dialogs, 1);
        grid.SetFocusCell(1, 1);
        EXPECT_TRUE(press(VK_RETURN));
        EXPECT_EQ(dialogs, 2);
        SelectRow(grid, 1);
        messages.clear();
        EXPECT_TRUE(press(VK_DELETE));
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(grid.GetRowCount(), 1);
        EXPECT_FALSE(w.HasEnded());
      },
      [&](CDlgProfitLossAdd& d) {
        ++dialogs;
        return Enter(L"00005(汇丰控股)", 100, 10, false)(d);
      });
}

TEST_F(DlgProfitLossTest, ANoToTheQuestionDeletesNothing)
{
  RunWindow(
      [&](CDlgProfitLoss& w) {
        Command(w, CDlgProfitLoss::ID_INSERT);
        SelectRow(w.GetTransactionGrid(), 1);
        answer = IDNO;
        Command(w, CDlgProfitLoss::ID_DELETE);
        EXPECT_EQ(w.GetTransactionGrid().GetRowCount(), 2);
      },
      Enter(L"00005(汇丰控股)", 100, 10, false));
}

TEST_F(DlgProfitLossTest, MenuItemsAndButtonsFollowTheSelectionAndTheRecords)
{
  RunWindow(
      [&](CDlgProfitLoss& w) {
        struct T_Case
        {
          UINT id;
          bool menuEmpty, buttonEmpty, menuUnselected, buttonUnselected, menuSelected, buttonSelected;
        };
        const T_Case cases[] = {
            {CDlgProfitLoss::ID_EXIT, true, true, true, true, true, true},
            {CDlgProfitLoss::ID_INSERT, true, true, true, true, true, true},
            {CDlgProfitLoss::ID_DELETE, false, false, false, false, true, true},
            {CDlgProfitLoss::ID_MODIFY, false, false, false, false, true, true},
            {CDlgProfitLoss::ID_TIDY, false, false, true, false, true, true},
        };
        // The buttons follow the price notifications; the menu items are updated as their pop-up opens.
        auto check = [&](int stage) {
          CRealtimePriceNotifyCenter::Instance()->NotifyRealtimePrice(model->stock);
          for (const T_Case& c : cases) {
            const bool menu[] = {c.menuEmpty, c.menuUnselected, c.menuSelected};
            const bool button[] = {c.buttonEmpty, c.buttonUnselected, c.buttonSelected};
            const int popup = c.id == CDlgProfitLoss::ID_EXIT ? 0 : 1;
            EXPECT_EQ(MenuItemEnabled(w, popup, c.id), menu[stage]) << c.id << " stage " << stage;
            EXPECT_EQ(ButtonEnabled(w, c.id), button[stage]) << c.id << " stage " << stage;
          }
        };
        check(0);
        Command(w, CDlgProfitLoss::ID_INSERT);
        w.GetTransactionGrid().ResetSelectedRange();
        check(1);
        SelectRow(w.GetTransactionGrid(), 1);
        EXPECT_FALSE(ButtonEnabled(w, CDlgProfitLoss::ID_DELETE)) << "no price came since the selection";
        check(2);
        // Help has a command handler: its item stays enabled without an update handler.
        EXPECT_TRUE(MenuItemEnabled(w, 2, CDlgProfitLoss::ID_HELP));
      },
      Enter(L"00005(汇丰控股)", 100, 10, false));
}

// A window whose tip of the insert button is longer than the notification's buffer.
class CLongTipWindow : public CDlgProfitLoss
{
protected:
  CString GetToolTipText(UINT nID) const override
  {
    return nID == ID_INSERT ? CString(std::wstring(90, L'长').c_str()) : CDlgProfitLoss::GetToolTipText(nID);
  }
};

TEST_F(DlgProfitLossTest, TipsNameTheButtonsAndALongOneIsCutTo79)
{
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& w = static_cast<CDlgProfitLoss&>(dialog);
    CToolTipCtrl* tips = w.GetToolBar().GetToolTips();
    EXPECT_NE(tips, nullptr);
    struct T_Tip
    {
      UINT id;
      UINT flags;
      CString text;
    };
    const T_Tip cases[] = {
        {CDlgProfitLoss::ID_EXIT, 0, L"退出"},         {CDlgProfitLoss::ID_DELETE, 0, L"删除记录"},
        {CDlgProfitLoss::ID_MODIFY, 0, L"修改记录"},   {CDlgProfitLoss::ID_TIDY, 0, L"整理记录"},
        {CDlgProfitLoss::ID_INSERT, 0, CString(std::wstring(79, L'长').c_str())},
    };
    for (const T_Tip& c : cases) {
      NMTTDISPINFO info;
      info.hdr.hwndFrom = tips ? tips->m_hWnd : nullptr;
      info.hdr.idFrom = c.id;
      info.hdr.code = TTN_NEEDTEXTW;
      info.uFlags = c.flags;
      // Asked as the tip asks: through the bar, which passes the question on to the window.
      w.GetToolBar().SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&info));
      EXPECT_EQ(CString(info.szText), c.text) << c.id;
    }
    // A tool known by its window: the window's control id names the button.
    NMTTDISPINFO byWindow;
    byWindow.hdr.hwndFrom = tips ? tips->m_hWnd : nullptr;
    byWindow.hdr.idFrom = reinterpret_cast<UINT_PTR>(w.GetDlgItem(CDlgProfitLoss::IDC_TRANSACTION_GRID)->m_hWnd);
    byWindow.hdr.code = TTN_NEEDTEXTW;
    byWindow.uFlags = TTF_IDISHWND;
    LRESULT result = -1;
    EXPECT_TRUE(w.OnNotify(0, reinterpret_cast<LPARAM>(&byWindow), &result));
    EXPECT_EQ(CString(byWindow.szText), CString(L"1654"));
    EXPECT_EQ(result, 0);
    return IDOK;
  });
  CLongTipWindow window;
  window.SetViewData(hub.get());
  window.DoModal();
}

TEST_F(DlgProfitLossTest, TidyRemovesTheTradesOfAClosedPositionAndKeepsTheRealisedRecords)
{
  struct T_Trade
  {
    const wchar_t* merch;
    bool sell;
  };
  const T_Trade trades[] = {{L"00005(汇丰控股)", false}, {L"00005(汇丰控股)", true}, {L"000001(平安银行)", false}};
  size_t next = 0;
  RunWindow(
      [&](CDlgProfitLoss& w) {
        for (size_t i = 0; i < 3; ++i) Command(w, CDlgProfitLoss::ID_INSERT);
        ASSERT_EQ(w.GetHoldingsGrid().GetTable()->GetCount(), 2);
        ASSERT_EQ(w.GetProfitLossGrid().GetTable()->GetCount(), 1);
        messages.clear();
        Command(w, CDlgProfitLoss::ID_TIDY);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(w.GetTransactionGrid().GetRowCount(), 2);
        EXPECT_EQ(Cell(w.GetTransactionGrid(), 1, 0), CString(L"000001(平安银行)"));
        EXPECT_EQ(w.GetHoldingsGrid().GetTable()->GetCount(), 1);
        EXPECT_EQ(w.GetProfitLossGrid().GetTable()->GetCount(), 1);
      },
      [&](CDlgProfitLossAdd& d) {
        const T_Trade t = trades[next++ % 3];
        return Enter(t.merch, 100, 10, t.sell)(d);
      });
  EXPECT_EQ(SavedCounts().trades, 1);
  EXPECT_EQ(SavedCounts().losses, 1);
}

TEST_F(DlgProfitLossTest, HelpOpensOnlyAWebAddress)
{
  std::vector<CString> opened;
  platform::SetWebAddressOpener([&](const CString& address) {
    opened.push_back(address);
    return true;
  });
  const wchar_t* addresses[] = {L"https://help.example.invalid/pl", L"file:///etc/passwd", L"/usr/bin/xterm", L""};
  for (const wchar_t* address : addresses) {
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      Command(static_cast<CDlgProfitLoss&>(dialog), CDlgProfitLoss::ID_HELP);
      return IDOK;
    });
    CDlgProfitLoss window;
    window.SetHelpAddress(address);
    window.DoModal();
  }
  platform::SetWebAddressOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], CString(L"https://help.example.invalid/pl"));
}

TEST_F(DlgProfitLossTest, ADamagedFileKeepsItsWholeRecordsABakCopyAndSaysSoOnce)
{
  RunWindow(
      [&](CDlgProfitLoss& w) {
        for (int i = 0; i < 2; ++i) Command(w, CDlgProfitLoss::ID_INSERT);
      },
      Enter(L"00005(汇丰控股)", 100, 10, false));
  // Cut inside the second trade record, which starts with the same scrambled product text as the first.
  std::string bytes = TempWorkDir::ReadFile(StatePath());
  const std::string product =
      CUtilTool::Instance()->ScrambleText(platform::WideToGbk(L"00005(汇丰控股)"), CUtilTool::kScrambleKey);
  const size_t firstRecord = bytes.find(product);
  const size_t secondRecord = bytes.find(product, firstRecord + product.size());
  ASSERT_NE(secondRecord, std::string::npos);
  bytes.resize(secondRecord + 40);
  TempWorkDir::WriteFile(StatePath(), bytes);
  messages.clear();
  RunWindow([&](CDlgProfitLoss& w) {
    EXPECT_EQ(w.GetTransactionGrid().GetRowCount(), 2);
    EXPECT_FALSE(w.IsModified());
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].Find(L"TradeLoacate.plf.bak"), -1);
  EXPECT_EQ(TempWorkDir::ReadFile(StatePath().string() + ".bak"), bytes);
  // Nothing changed: the damaged file itself stays as it was.
  EXPECT_EQ(TempWorkDir::ReadFile(StatePath()), bytes);
}

TEST_F(DlgProfitLossTest, AnOldFileIsAppliedAgainAtOpeningAndWrittenInTheCurrentLayoutAtClose)
{
  CPlfBytes b;
  b.Int32(2);
  OldTrade(b, L"00005", false, 100, 10.0f, 0.5f, 0.25f);  // fee 0.5 x 10 = 5
  OldTrade(b, L"00005", true, 40, 12.0f, 0.3f, 0.25f);
  b.Int32(1);
  OldHolding(b, L"00005", 999);  // stale: the trades decide
  b.Int32(0);
  TempWorkDir::WriteFile(StatePath(), b.bytes);
  RunWindow([&](CDlgProfitLoss& w) {
    EXPECT_TRUE(w.IsModified());
    EXPECT_FALSE(g_PlfFileState.m_bOldFormat);
    ASSERT_EQ(w.GetHoldingsGrid().GetTable()->GetCount(), 1);
    EXPECT_EQ(w.GetHoldingsGrid().GetTable()->GetAt(0)->GetStickNums(), 60);
    EXPECT_EQ(Cell(w.GetTransactionGrid(), 2, 0), CString(L"00005(汇丰控股)"));
  });
  // Written again with no change by the user, now in the current layout.
  EXPECT_NE(TempWorkDir::ReadFile(StatePath()), b.bytes);
  const T_SavedCounts counts = SavedCounts();
  EXPECT_FALSE(g_PlfFileState.m_bOldFormat);
  EXPECT_EQ(counts.trades, 2);
  EXPECT_EQ(counts.holdings, 1);
  // Opened once more: nothing to apply again, nothing to write.
  const std::string current = TempWorkDir::ReadFile(StatePath());
  RunWindow([&](CDlgProfitLoss& w) { EXPECT_FALSE(w.IsModified()); });
  EXPECT_EQ(TempWorkDir::ReadFile(StatePath()), current);
}

TEST_F(DlgProfitLossTest, AFileThatCannotBeWrittenSaysSoAndKeepsTheOldOne)
{
  RunWindow([&](CDlgProfitLoss& w) { Command(w, CDlgProfitLoss::ID_INSERT); }, Enter(L"00005(汇丰控股)", 100, 10, false));
  const std::string before = TempWorkDir::ReadFile(StatePath());
  // The temporary file's place is taken by a folder: the write fails before the rename.
  std::filesystem::create_directories(StatePath().string() + ".tmp");
  messages.clear();
  RunWindow([&](CDlgProfitLoss& w) { Command(w, CDlgProfitLoss::ID_INSERT); }, Enter(L"00005(汇丰控股)", 50, 11, false));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].Find(L"TradeLoacate.plf"), -1);
  EXPECT_EQ(TempWorkDir::ReadFile(StatePath()), before);
}

}  // namespace

namespace {

bool SameColour(const QColor& c, COLORREF ref)
{
  return c.red() == GetRValue(ref) && c.green() == GetGValue(ref) && c.blue() == GetBValue(ref);
}

// A child's client rectangle in the window's client coordinates.
CRect InWindow(CWnd& child, CRect rc, CWnd& window)
{
  child.ClientToScreen(&rc);
  window.ScreenToClient(&rc);
  return rc;
}

// The pixels of a rectangle of a window's picture (client coordinates of the widget grabbed).
int CountPixels(const QImage& image, const CRect& rc, const std::function<bool(const QColor&)>& test)
{
  const double ratio = image.devicePixelRatio();
  int count = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) count += test(image.pixelColor(int(x * ratio), int(y * ratio))) ? 1 : 0;
  return count;
}

TEST_F(DlgProfitLossTest, RendersWhiteCellsWithBlackTextTheHeaderInTheFaceColourAndTheGreyStatusBar)
{
  CProfitLossTestModel::SetPrice(model->hk, 55);
  RunWindow(
      [&](CDlgProfitLoss& w) {
        for (int i = 0; i < 2; ++i) Command(w, CDlgProfitLoss::ID_INSERT);
        CRealtimePriceNotifyCenter::Instance()->NotifyRealtimePrice(model->hk);
        w.GetWidget()->resize(w.GetInitialSize().cx, w.GetInitialSize().cy);
        w.RedrawWindow();
        QWidget* frame = platform::FrameWidget(&w);
        ASSERT_NE(frame, nullptr);
        frame->grab().save(TestImagePath("profitloss-window.png"));
        const QImage image = w.GetWidget()->grab().toImage();
        // A data cell of the trade grid: white, with black text.
        CGridCtrl& grid = w.GetTransactionGrid();
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(1, 0, &cell));
        cell = InWindow(grid, cell, w);
        cell.DeflateRect(2, 2);
        EXPECT_GT(CountPixels(image, cell, [](const QColor& c) { return SameColour(c, RGB(255, 255, 255)); }), cell.Width() * cell.Height() / 2);
        EXPECT_GT(CountPixels(image, cell, [](const QColor& c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }), 5);
        // The header row in the button face colour.
        CRect header;
        ASSERT_TRUE(grid.GetCellRect(0, 2, &header));
        header = InWindow(grid, header, w);
        header.DeflateRect(3, 3);
        EXPECT_GT(CountPixels(image, header, [](const QColor& c) { return SameColour(c, GetSysColor(COLOR_BTNFACE)); }),
                  header.Width() * header.Height() / 3);
        // The status bar's grey, its three panes with the totals.
        CRect pane;
        w.GetStatusBar().GetItemRect(1, &pane);
        pane = InWindow(w.GetStatusBar(), pane, w);
        EXPECT_GT(pane.Width(), 150);
        CRect bar;
        w.GetStatusBar().GetWindowRect(&bar);
        w.ScreenToClient(&bar);
        EXPECT_EQ(bar.bottom, w.GetInitialSize().cy);
        EXPECT_GT(CountPixels(image, bar, [](const QColor& c) { return SameColour(c, CDlgProfitLoss::KStatusColor); }),
                  bar.Width() * bar.Height() / 3);
        // The tool bar at the top, the grid below it; the vertical bar on the grid's right strip.
        CRect tools;
        w.GetToolBar().GetWindowRect(&tools);
        w.ScreenToClient(&tools);
        EXPECT_EQ(tools.top, 0);
        EXPECT_EQ(w.GetToolBar().GetButtonSize(), CSize(31, 30));
        CRect strip, gridRect;
        w.GetScrollBar(0).GetWindowRect(&strip);
        grid.GetWindowRect(&gridRect);
        EXPECT_EQ(strip.right, gridRect.right);
        EXPECT_EQ(strip.Width(), CDlgProfitLoss::KScrollBarWidth);
        EXPECT_EQ(strip.top, gridRect.top);
        // The menu bar above the client area.
        ASSERT_NE(w.GetMenuBarWidget(), nullptr);
        auto* bar2 = static_cast<QMenuBar*>(w.GetMenuBarWidget());
        EXPECT_EQ(bar2->actions().size(), 3);
      },
      Enter(L"00005(汇丰控股)", 100, 50, false));
}

TEST_F(DlgProfitLossTest, TheTradeDialogRenders)
{
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& d = static_cast<CDlgProfitLossAdd&>(dialog);
    d.GetDlgItem(CDlgProfitLossAdd::IDC_MERCH)->SetWindowText(L"00005(汇丰控股)");
    d.GetDlgItem(CDlgProfitLossAdd::IDC_QUANTITY)->SetWindowText(L"1000");
    d.GetPriceEdit().SetWindowText(L"10.00");
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLossAdd::IDC_PRICE, EN_KILLFOCUS), 0);
    d.RedrawWindow();
    QWidget* frame = platform::FrameWidget(&d);
    EXPECT_NE(frame, nullptr);
    if (frame) frame->grab().save(TestImagePath("profitloss-trade.png"));
    return IDCANCEL;
  });
  CDlgProfitLossAdd dialog;
  dialog.SetViewData(hub.get());
  dialog.DoModal();
}

// The window is named in its caption bar. Every grid's columns keep the widths of its record's column set: a
// product text wider than the code column's 100 pixels is cut at its end in the trade book and the holdings alike.
TEST_F(DlgProfitLossTest, TheCaptionNamesTheWindowAndTheGridsKeepTheirRecordsWidths)
{
  const int bookWidths[] = {100, 75, 40, 60, 60, 96, 60, 70, 70, 50};
  const int holdingsWidths[] = {100, 82, 78, 80, 80, 80, 80, 100};
  RunWindow(
      [&](CDlgProfitLoss& w) {
        CString caption;
        w.GetWindowText(caption);
        EXPECT_EQ(caption, CString(L"盈亏计算表"));
        CGridCtrl& book = w.GetTransactionGrid();
        CGridCtrl& holdings = w.GetHoldingsGrid();
        EXPECT_EQ(holdings.GetColumnWidth(0), 100);
        Command(w, CDlgProfitLoss::ID_INSERT);
        for (CGridCtrl* grid : {&book, &holdings}) {
          ASSERT_EQ(grid->GetRowCount(), 2);
          EXPECT_EQ(Cell(*grid, 1, 0), CString(L"603188(永盛水务)"));
          EXPECT_LT(grid->GetColumnWidth(0), grid->GetTextExtent(1, 0, grid->GetItemText(1, 0)).cx) << "the name is cut";
        }
        ASSERT_EQ(book.GetColumnCount(), (int)std::size(bookWidths));
        for (int col = 0; col < book.GetColumnCount(); ++col) EXPECT_EQ(book.GetColumnWidth(col), bookWidths[col]) << col;
        ASSERT_EQ(holdings.GetColumnCount(), (int)std::size(holdingsWidths));
        for (int col = 0; col < holdings.GetColumnCount(); ++col)
          EXPECT_EQ(holdings.GetColumnWidth(col), holdingsWidths[col]) << col;
        CGridCtrl& losses = w.GetProfitLossGrid();
        ASSERT_EQ(losses.GetColumnCount(), 9);
        EXPECT_EQ(losses.GetColumnWidth(0), 100);
        w.GetWidget()->resize(w.GetInitialSize().cx, w.GetInitialSize().cy);
        w.RedrawWindow();
        QWidget* frame = platform::FrameWidget(&w);
        ASSERT_NE(frame, nullptr);
        const QImage image = frame->grab().toImage();
        image.save(TestImagePath("profitloss-caption.png"));
        // The caption's text in one of its two colours (active, inactive) right of the icon.
        const CRect text(22, 3, 200, CDialogClr::CaptionHeight());
        EXPECT_GT(CountPixels(image, text, [](const QColor& c) {
                    return SameColour(c, RGB(90, 63, 153)) || SameColour(c, RGB(127, 127, 127));
                  }),
                  20);
      },
      Enter(L"603188(永盛水务)", 100, 9.5, false));
}

}  // namespace
