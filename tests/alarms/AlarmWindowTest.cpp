// The condition alarm window and its three dialogs over a fake hub and a real alarm centre: rows of the
// three kinds and their removals, what a double click opens, the hit times on the market's scale, the
// pop-up rule, the switches; the condition dialog's check, the formula dialog's groups and clamping, the
// settings dialog's pages, prompt radios, sound file and edits; renders of the window and the dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/PathTable.h"
#include "controls/grid/GridCellSymbol.h"
#include "features/alarms/AlarmCenter.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/FaceScheme.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Beep.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/alarms/AlarmImages.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "ui/alarms/DlgAlarm.h"
#include "ui/alarms/DlgAlarmFormular.h"
#include "ui/alarms/DlgAlarmModify.h"
#include "ui/alarms/DlgAlarmSetting.h"
#include "ui/alarms/DlgArbitrage.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

using boardstest::CBoardsHub;

CString WindowText(const CWnd& wnd)
{
  CString text;
  wnd.GetWindowText(text);
  return text;
}

// A hub with a stock market, a centre writing into a folder of the test, message boxes and beeps recorded.
struct CAlarmWindowFixture : CBoardsHub
{
  CAlarmWindowFixture()
  {
    platform::SetBeepHook([](UINT) {});
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return boxAnswer;
    });
    manage = std::make_unique<CArbitrageManage>(&hub);
    manage->SetFilePath(CString(platform::Utf8ToWide((folder.Path() / "Arbitrage.xml").string()).c_str()));
    manage->SetTellDamagedFile(false);
    CArbitrageManage::SetInstanceForTests(manage.get());
    center = std::make_unique<CAlarmCenter>(&hub);
    center->SetFilePath(CString(platform::Utf8ToWide(File().string()).c_str()));
    center->SetTellDamaged(false);
    hub.SetAlarmCenter(center.get());
  }
  ~CAlarmWindowFixture()
  {
    window.reset();
    hub.SetAlarmCenter(nullptr);
    center.reset();
    CArbitrageManage::SetInstanceForTests(nullptr);
    manage.reset();
    CDialog::SetModalTestHook(nullptr);
    CDlgChooseStockVar::SetChooseHook(nullptr);
    platform::SetFileDialogHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetBeepHook(nullptr);
  }
  std::filesystem::path File() const { return folder.Path() / "alarms.xml"; }
  CMerch* Stock(int n, float latest = 10.5f, float prevClose = 10)
  {
    CMerch* m = Merch(boardstest::kAMarket, CString::Formatted(L"%06d", 600000 + n));
    m->m_iSaveDec = 2;
    CBoardsHub::Price(m, latest, prevClose).m_fVolumeCur = 300;
    return m;
  }
  // A two-leg model over two stocks.
  T_Arbitrage Model(int a, int b)
  {
    T_Arbitrage model;
    model.m_eArbitrage = T_Arbitrage::EABTwoLeg;
    model.m_ePrice = T_Arbitrage::EAPDiff;
    model.m_ArbA.m_pMerch = Stock(a);
    model.m_ArbB.m_pMerch = Stock(b);
    return model;
  }
  CDlgAlarm& OpenWindow()
  {
    T_AlarmWindowHost host;
    host.ShowMerchInActiveView = [this](CMerch* merch) { opened.push_back(merch); };
    host.SwitchArbitrageView = [this](const T_Arbitrage& model) { openedModels.push_back(model); };
    host.GetMainWnd = [this]() -> CWnd* { return mainWnd; };
    window = std::make_unique<CDlgAlarm>(nullptr, std::move(host), &hub, center.get());
    EXPECT_TRUE(window->Create(CDlgAlarm::IDD, nullptr));
    return *window;
  }
  std::vector<CString> RowTexts(int column) const
  {
    std::vector<CString> out;
    for (int row = 1; row < window->GetGrid().GetRowCount(); ++row) out.push_back(window->GetGrid().GetItemText(row, column));
    return out;
  }

  CTempFolder folder{"qlnx_alarmwindow"};
  std::unique_ptr<CArbitrageManage> manage;
  std::unique_ptr<CAlarmCenter> center;
  std::unique_ptr<CDlgAlarm> window;
  CWnd* mainWnd = nullptr;
  std::vector<CMerch*> opened;
  std::vector<T_Arbitrage> openedModels;
  std::vector<CString> boxes;
  int boxAnswer = IDOK;
};

// ---------------------------------------------------------------- the window

TEST(AlarmWindow, RowsOfTheThreeKindsAndTheirRemovals)
{
  CAlarmWindowFixture f;
  CDlgAlarm& w = f.OpenWindow();
  EXPECT_EQ(WindowText(w), CString(L"条件预警"));
  ASSERT_EQ(w.GetGrid().GetColumnCount(), CDlgAlarm::KColumns);
  EXPECT_EQ(w.GetGrid().GetItemText(0, 4), CString(L"预警条件"));
  CMerch* a = f.Stock(1, 10.5f, 10);
  CMerch* b = f.Stock(2, 9.5f, 10);
  const T_Arbitrage model = f.Model(3, 4);
  f.hub.SetServerTimeForTest(CGmtTime(1767200000));
  w.OnMerchAlarm(a, L"价位上破");
  w.OnMerchAlarm(b, L"价位下破");
  w.OnArbitrageAlarm(&model, L"价差上破");
  const float price = 10.4f, volume = 5000;
  const CGmtTime at(1767200000);
  w.AddMonitorRow(a, &at, &price, &volume, L"主力监控");
  // An instrument without a price record lists nothing.
  CMerch* unpriced = f.Merch(boardstest::kAMarket, L"600009");
  unpriced->m_pRealtimePrice.reset();
  w.OnMerchAlarm(unpriced, L"价位上破");
  w.OnMerchAlarm(nullptr, L"价位上破");
  w.OnArbitrageAlarm(nullptr, L"价差上破");

  ASSERT_EQ(w.GetRows().size(), 4u);
  EXPECT_EQ(f.RowTexts(4), (std::vector<CString>{L"价位上破", L"价位下破", L"价差上破", L"主力监控"}));
  EXPECT_EQ(f.RowTexts(1)[2], model.GetName());
  EXPECT_EQ(f.RowTexts(3)[0], CString(L"300.00"));  // the instrument's decimals, as the prices
  EXPECT_EQ(f.RowTexts(3)[3], CString(L"5000.00"));
  EXPECT_EQ(f.RowTexts(3)[2], CString(L""));
  // The price cells carry the sign against the previous close (their colour).
  EXPECT_NE(dynamic_cast<CGridCellSymbol*>(w.GetGrid().GetCell(1, 2)), nullptr);
  EXPECT_EQ(w.GetGrid().GetItemText(1, 2).Left(1), CString(L"+"));
  EXPECT_EQ(w.GetGrid().GetItemText(2, 2).Left(1), CString(L"-"));

  // Removing an instrument's alarm removes its monitor rows too; an unequal model leaves the model's row.
  w.OnAlarmChanged(a, EACMerchDel);
  EXPECT_EQ(f.RowTexts(4), (std::vector<CString>{L"价位下破", L"价差上破"}));
  const T_Arbitrage other = f.Model(5, 6);
  w.OnAlarmChanged(const_cast<T_Arbitrage*>(&other), EACArbitrageDel);
  EXPECT_EQ(w.GetRows().size(), 2u);
  // The same model with the bounds modified since its hit takes the hit's row with it.
  T_Arbitrage equal = model;
  equal.m_iAlarm = 1;
  equal.m_fUp = 7;
  w.OnAlarmChanged(&equal, EACArbitrageDel);
  EXPECT_EQ(f.RowTexts(4), (std::vector<CString>{L"价位下破"}));
  // Types that remove nothing, then the clearing of every instrument alarm empties the list.
  for (int type : {(int)EACMerchAdd, (int)EACMerchModify, (int)EACFormularClear, 15}) w.OnAlarmChanged(b, type);
  EXPECT_EQ(w.GetRows().size(), 1u);
  w.OnMerchAlarm(a, L"涨幅");
  w.OnAlarmChanged(nullptr, EACMerchClear);
  EXPECT_EQ(w.GetGrid().GetRowCount(), 1);
  EXPECT_TRUE(w.GetRows().empty());
  // 清空 deletes every row but the header.
  w.OnMerchAlarm(a, L"涨幅");
  QTest::mouseClick(w.GetClearButton().GetWidget(), Qt::LeftButton);
  EXPECT_EQ(w.GetGrid().GetRowCount(), 1);
}

TEST(AlarmWindow, AnAlarmThatKeepsFiringKeepsTheNewestHitsOnly)
{
  // An alarm fires at every price while its condition holds: a live market must not grow the list forever.
  CAlarmWindowFixture f;
  CDlgAlarm& w = f.OpenWindow();
  CMerch* a = f.Stock(1, 10.5f, 10);
  CMerch* b = f.Stock(2, 9.5f, 10);
  const float price = 10.4f, volume = 5000;
  const CGmtTime at(1767200000);
  w.AddMonitorRow(b, &at, &price, &volume, L"主力监控");
  for (int i = 0; i < CDlgAlarm::KMaxRows + 10; ++i) w.OnMerchAlarm(a, CString::Formatted(L"hit %d", i));
  ASSERT_EQ(w.GetRows().size(), (size_t)CDlgAlarm::KMaxRows);
  EXPECT_EQ(w.GetGrid().GetRowCount(), CDlgAlarm::KMaxRows + 1);
  const std::vector<CString> texts = f.RowTexts(4);
  EXPECT_EQ(texts.front(), CString::Formatted(L"hit %d", 10));
  EXPECT_EQ(texts.back(), CString::Formatted(L"hit %d", CDlgAlarm::KMaxRows + 9));
  // The records follow the grid: the oldest (the monitor's row) went first, the rows still name their stock.
  EXPECT_EQ(w.GetRows().front().m_pMerch, a);
  EXPECT_EQ((CMerch*)w.GetGrid().GetItemData(1, 0), a);
}

TEST(AlarmWindow, ADoubleClickOpensWhatTheRowIsWhateverItsName)
{
  CAlarmWindowFixture f;
  CDlgAlarm& w = f.OpenWindow();
  const T_Arbitrage model = f.Model(3, 4);
  CMerch* namesake = f.Stock(1);
  namesake->m_StrName = model.GetName();
  w.OnMerchAlarm(namesake, L"价位上破");
  w.OnArbitrageAlarm(&model, L"价差上破");
  w.OnRowDblClick(0);
  w.OnRowDblClick(3);
  EXPECT_TRUE(f.opened.empty());
  w.OnRowDblClick(1);
  EXPECT_EQ(f.opened, std::vector<CMerch*>{namesake});
  EXPECT_TRUE(f.openedModels.empty());
  w.OnRowDblClick(2);
  ASSERT_EQ(f.openedModels.size(), 1u);
  EXPECT_TRUE(f.openedModels[0] == model);
}

TEST(AlarmWindow, ColumnsKeepTheirWidthsAndFiguresWidenTheirs)
{
  // At open every column has the grid's default width. A resize of the empty list fits the columns to their
  // headers; the hits that come later widen the time, price and volume columns to their figures (cut at both
  // ends a figure reads as another number) and leave the name and condition columns as they are, until the next
  // resize fits every column to every row. Removing rows changes no width.
  CAlarmWindowFixture f;
  CDlgAlarm& w = f.OpenWindow();
  CGridCtrlSys& grid = w.GetGrid();
  for (int col = 1; col < CDlgAlarm::KColumns; ++col) EXPECT_EQ(grid.GetColumnWidth(col), grid.GetColumnWidth(0));
  w.MoveWindow(CRect(0, 0, 520, 300));
  std::vector<int> headers;
  for (int col = 0; col < CDlgAlarm::KColumns; ++col) headers.push_back(grid.GetColumnWidth(col));
  f.hub.SetServerTimeForTest(CGmtTime(1767200000));
  CMerch* a = f.Stock(1, 12345.67f, 12000);
  a->m_StrName = L"浦发银行";
  a->m_pRealtimePrice->m_fVolumeCur = 123456;
  w.OnMerchAlarm(a, L"价位上破并且涨幅超过");
  const T_Arbitrage model = f.Model(3, 4);
  model.m_ArbA.m_pMerch->m_StrName = L"中信证券";
  model.m_ArbB.m_pMerch->m_StrName = L"华泰证券";
  w.OnArbitrageAlarm(&model, L"价差上破");
  CClientDC dc(&grid);
  const auto extent = [&](int row, int col) { return (int)grid.GetCell(row, col)->GetCellExtent(&dc).cx; };
  const struct
  {
    int column;
    bool widens;
  } columns[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c.column);
    if (c.widens) {
      EXPECT_GT(extent(1, c.column), headers[(size_t)c.column]);
      EXPECT_EQ(grid.GetColumnWidth(c.column), extent(1, c.column));
    } else {
      EXPECT_GT(extent(1, c.column), headers[(size_t)c.column]);
      EXPECT_EQ(grid.GetColumnWidth(c.column), headers[(size_t)c.column]);
    }
  }
  w.ShowWindow(SW_SHOW);
  w.GetWidget()->grab().toImage().save(TestImagePath("AlarmWindow-columns.png"));
  std::vector<int> before;
  for (int col = 0; col < CDlgAlarm::KColumns; ++col) before.push_back(grid.GetColumnWidth(col));
  T_Arbitrage equal = model;
  w.OnAlarmChanged(&equal, EACArbitrageDel);
  ASSERT_EQ(grid.GetRowCount(), 2);
  for (int col = 0; col < CDlgAlarm::KColumns; ++col) EXPECT_EQ(grid.GetColumnWidth(col), before[(size_t)col]);
  w.MoveWindow(CRect(0, 0, 600, 300));
  for (int col = 0; col < CDlgAlarm::KColumns; ++col)
    for (int row = 0; row < grid.GetRowCount(); ++row)
      EXPECT_GE(grid.GetColumnWidth(col), extent(row, col)) << "row " << row << " column " << col;
}

TEST(AlarmWindow, TimesAreOnTheMarketsScaleInEveryZone)
{
  const struct
  {
    int64_t utc;
    const wchar_t* shown;
  } cases[] = {{1767200000 - 1767200000 % 86400 + 17 * 3600 + 5 * 60, L"01:05"},
               {1767200000 - 1767200000 % 86400 + 3 * 3600 + 30 * 60, L"11:30"}};
  const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
  for (const char* tz : {"Asia/Shanghai", "UTC"}) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(tz) + " " + platform::WideToUtf8(c.shown));
      CAlarmWindowFixture f;
      CDlgAlarm& w = f.OpenWindow();
      CString text;
      w.GetAlarmTimeText(text);
      EXPECT_EQ(text, CString(L""));  // no server time yet
      // The server's time and a trade's time read the exchanges' clock, as the wire stamps them.
      f.hub.SetServerTimeForTest(CGmtTime(c.utc + 8 * 3600));
      w.GetAlarmTimeText(text);
      EXPECT_EQ(text, CString(c.shown));
      const CGmtTime at(c.utc + 8 * 3600);
      const float price = 10;
      w.AddMonitorRow(f.Stock(1), &at, &price, &price, L"主力监控");
      EXPECT_EQ(w.GetGrid().GetItemText(1, 0), CString(c.shown));
    }
  }
  ::setenv("TZ", zone.c_str(), 1);
  ::tzset();
}

TEST(AlarmWindow, PopsUpOnlyForThePopUpPromptWithAlarmsOnAndPromptsAllowed)
{
  const struct
  {
    int on, noPrompt, type;
    bool shown;
  } cases[] = {{1, 0, CAlarmCenter::KPromptPopUp, true},     {0, 0, CAlarmCenter::KPromptPopUp, false},
               {1, 1, CAlarmCenter::KPromptPopUp, false},    {1, 0, CAlarmCenter::KPromptStatusBar, false},
               {1, 0, CAlarmCenter::KPromptBeep, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.on << c.noPrompt << c.type);
    CAlarmWindowFixture f;
    f.center->SetAlarmOn(c.on);
    f.center->SetNoPrompt(c.noPrompt);
    f.center->SetPromptType(c.type);
    CDlgAlarm& w = f.OpenWindow();
    EXPECT_FALSE(w.IsWindowVisible());
    w.OnMerchAlarm(f.Stock(1), L"价位上破");
    EXPECT_EQ(w.IsWindowVisible() != FALSE, c.shown);
    EXPECT_EQ(w.GetRows().size(), 1u);
  }
}

// A price past its alarm hits at every push: while the trader works in a window of the terminal (an open
// dialog here), the hits neither bring the main window up over it nor take the keys from it, and the alarm
// window shown already stays where it is; a hidden alarm window is shown.
TEST(AlarmWindow, HitsWhileTheTerminalIsActiveLeaveTheActiveWindowAlone)
{
  CAlarmWindowFixture f;
  f.center->SetAlarmOn(1);
  f.center->SetPromptType(CAlarmCenter::KPromptPopUp);
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
  f.mainWnd = &main;
  CWnd working;
  ASSERT_TRUE(working.CreateEx(0, nullptr, L"dialog", WS_POPUP | WS_CAPTION, CRect(50, 50, 250, 200), &main, 0));
  main.ShowWindow(SW_SHOW);
  working.ShowWindow(SW_SHOW);
  working.GetWidget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == working.GetWidget(); }, 5000));
  CDlgAlarm& w = f.OpenWindow();
  w.OnMerchAlarm(f.Stock(1), L"涨幅");
  EXPECT_TRUE(w.IsWindowVisible()) << "the first hit shows the hidden window";
  working.GetWidget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == working.GetWidget(); }, 5000));
  for (int hit = 0; hit < 3; ++hit) {
    w.OnMerchAlarm(f.Stock(1), L"涨幅");
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), working.GetWidget()) << hit;
  }
  EXPECT_EQ(w.GetRows().size(), 4u);
  w.DestroyWindow();
  working.DestroyWindow();
  main.DestroyWindow();
}

TEST(AlarmWindow, CheckBoxesFollowAndSetTheSwitches)
{
  CAlarmWindowFixture f;
  f.center->SetAlarmOn(1);
  CDlgAlarm& w = f.OpenWindow();
  w.ShowWindow(SW_SHOW);
  EXPECT_EQ(w.GetAlarmOnCheck().GetCheck(), 1);
  EXPECT_EQ(w.GetNoPromptCheck().GetCheck(), 0);
  QTest::mouseClick(w.GetAlarmOnCheck().GetWidget(), Qt::LeftButton);
  EXPECT_EQ(f.center->IsAlarmOn(), 0);
  QTest::mouseClick(w.GetNoPromptCheck().GetWidget(), Qt::LeftButton);
  EXPECT_EQ(f.center->IsNoPrompt(), 1);
  // A switch changed elsewhere shows in the boxes.
  f.center->SetAlarmOn(1);
  EXPECT_EQ(w.GetAlarmOnCheck().GetCheck(), 1);
  // 设置 runs the settings dialog on the centre; closing hides the window.
  int settings = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    EXPECT_NE(dynamic_cast<CDlgAlarmSetting*>(&dialog), nullptr);
    ++settings;
    return IDCANCEL;
  });
  QTest::mouseClick(w.GetSettingButton().GetWidget(), Qt::LeftButton);
  EXPECT_EQ(settings, 1);
  w.SendMessage(WM_CLOSE, 0, 0);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_NE(w.GetSafeHwnd(), nullptr);
}

// ---------------------------------------------------------------- the condition dialog

TEST(AlarmModifyDialog, TheCheckOfTheEnteredPrices)
{
  const struct
  {
    const char* what;
    bool preset;
    T_AlarmCondition preset_;
    const wchar_t* up;
    const wchar_t* down;
    bool passes;
  } cases[] = {
      {"new, upper below lower", false, {}, L"5", L"6", true},
      {"new, only a lower price", false, {}, L"0", L"6", true},
      {"modify, only a lower price of 5", true, [] { T_AlarmCondition a; a.m_fDown = 5; return a; }(), L"0", L"5", false},
      {"modify, an upper above 5", true, [] { T_AlarmCondition a; a.m_fDown = 5; return a; }(), L"6", L"5", true},
      {"modify, an upper at 5", true, [] { T_AlarmCondition a; a.m_fDown = 5; return a; }(), L"5", L"5", false},
      {"modify, upper below lower", true, [] { T_AlarmCondition a; a.m_fEtf = 2; return a; }(), L"4", L"5", false},
      {"modify, both 0", true, [] { T_AlarmCondition a; a.m_fUp = 3; a.m_fChange = 2; return a; }(), L"0", L"0", true},
      {"modify a record without conditions", true, {}, L"4", L"5", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CAlarmWindowFixture f;
    CDlgAlarmModify d;
    if (c.preset) d.SetCondition(c.preset_);
    d.SetMerch(f.Stock(1));
    ASSERT_TRUE(d.Create(CDlgAlarmModify::IDD, nullptr));
    EXPECT_EQ(d.GetCloudCheck().IsWindowEnabled() != FALSE, !c.preset);
    d.GetEdit(0).SetWindowText(c.up);
    d.GetEdit(1).SetWindowText(c.down);
    d.GetEdit(2).SetWindowText(L"3");
    d.OnOK();
    EXPECT_EQ(f.boxes.empty(), c.passes);
    if (!c.passes) {
      EXPECT_EQ(f.boxes.back(), CString(L"上破价必须大于下破价"));
    }
    T_AlarmCondition out;
    d.GetCondition(out);
    if (c.passes) {
      EXPECT_EQ(out.m_fChange, 3.0f);
    }
  }
}

TEST(AlarmModifyDialog, TitleNamesTheInstrumentAndTheOtherFieldsStay)
{
  CAlarmWindowFixture f;
  CMerch* m = f.Stock(1);
  m->m_StrName = L"浦发银行";
  T_AlarmCondition preset;
  preset.m_fTrend = 1;
  preset.m_iOnline = 1;
  preset.m_fUp = 12;
  CDlgAlarmModify d;
  d.SetCondition(preset);
  d.SetMerch(m);
  ASSERT_TRUE(d.Create(CDlgAlarmModify::IDD, nullptr));
  EXPECT_EQ(WindowText(d), CString(L"预警条件 - 浦发银行"));
  EXPECT_EQ(WindowText(d.GetEdit(0)), CString(L"12"));
  d.GetEdit(3).SetWindowText(L"4.5");
  d.OnOK();
  T_AlarmCondition out;
  d.GetCondition(out);
  EXPECT_EQ(out.m_fTrend, 1.0f);
  EXPECT_EQ(out.m_iOnline, 1);
  EXPECT_EQ(out.m_fEtf, 4.5f);
}

// ---------------------------------------------------------------- the formula dialog

// A library in a folder of the test with condition formulas; installed for the test's length.
struct CAlarmFormulaLibrary
{
  CAlarmFormulaLibrary()
  {
    T_FormularPaths paths;
    const std::string root = work.Path().string() + "/";
    paths.m_strSys = root + "sys_index.xml";
    paths.m_strModify = root + "modify_index.xml";
    paths.m_strUser = root + "user_index.xml";
    paths.m_strUserCloud = root + "user_cloud.xml";
    paths.m_strOrgCloud = root + "org_cloud.xml";
    lib = std::make_unique<CFormularLib>(paths);
    CFormularLib::SetInstance(lib.get());
    lib->LoadAll();
    Add(L"SIXP", 6);
    Add(L"NOPARAM", 0);
  }
  ~CAlarmFormulaLibrary() { CFormularLib::SetInstance(nullptr); }
  void Add(const wchar_t* name, int params)
  {
    CFormularContent def;
    def.m_strName = name;
    def.m_strDesc = L"条件";
    def.m_iKind = CFormularContent::KindCondition;
    def.m_strContent = L"C>O;";
    def.m_iParamCount = params;
    for (int i = 0; i < params; ++i) {
      def.m_strParamName[i] = CString::Formatted(L"N%d", i + 1);
      def.m_fParamMin[i] = 1;
      def.m_fParamMax[i] = 50;
      def.m_fParamDefault[i] = (float)(i + 2);
    }
    ASSERT_TRUE(lib->AddUserFormular(L"", &def));
  }
  TempWorkDir work;
  std::unique_ptr<CFormularLib> lib;
};

TEST(AlarmFormularDialog, GroupsOfASixParameterFormulaAndTheClampKeptOnCancel)
{
  CAlarmWindowFixture f;
  CAlarmFormulaLibrary library;
  const auto sixp = library.lib->FindFormular(L"SIXP");
  ASSERT_TRUE(sixp);
  CDlgAlarmFormular d;
  d.SetFormular(sixp);
  ASSERT_TRUE(d.Create(CDlgAlarmFormular::IDD, nullptr));
  EXPECT_FALSE(d.GetCombo().IsWindowEnabled());
  CString entry;
  d.GetCombo().GetLBText(d.GetCombo().GetCurSel(), entry);
  EXPECT_EQ(entry, CString(L"SIXP - 条件"));
  const struct
  {
    int group;
    int enabled;
  } groups[] = {{0, 4}, {1, 2}, {2, 0}, {3, 0}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.group);
    d.ShowParamGroup(g.group);
    int enabled = 0;
    for (int slot = 0; slot < CDlgAlarmFormular::KSlots; ++slot) enabled += d.GetValueEdit(slot).IsWindowEnabled() ? 1 : 0;
    EXPECT_EQ(enabled, g.enabled);
  }
  d.ShowParamGroup(1);
  EXPECT_EQ(WindowText(d.GetNameStatic(1)), CString(L"N6"));
  EXPECT_EQ(WindowText(d.GetRangeStatic(1)), CString(L"1.00-50.00"));
  // 100 for a parameter of range 1 to 50 shows and stores 50; 0 gives the minimum.
  d.GetValueEdit(0).SetWindowText(L"100");
  d.OnParamChange(0);
  EXPECT_EQ(WindowText(d.GetValueEdit(0)), CString(L"50"));
  d.GetValueEdit(1).SetWindowText(L"0");
  d.OnParamChange(1);
  EXPECT_EQ(WindowText(d.GetValueEdit(1)), CString(L"1"));
  d.OnCancel();
  // Kept although cancelled: the library holds the new values.
  const auto now = library.lib->FindFormular(L"SIXP");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->m_fParamDefault[4], 50.0f);
  EXPECT_EQ(now->m_fParamDefault[5], 1.0f);
  EXPECT_EQ(d.GetFormular().get(), now.get());
}

// A value typed and ended with Enter counts: the dialog ends with the clamped value in the formula.
TEST(AlarmFormularDialog, AValueTypedAndEnteredWithEnterIsKept)
{
  CAlarmWindowFixture f;
  CAlarmFormulaLibrary library;
  CDlgAlarmFormular d;
  d.SetFormular(library.lib->FindFormular(L"SIXP"));
  ASSERT_TRUE(d.Create(CDlgAlarmFormular::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  QWidget* edit = d.GetValueEdit(1).GetWidget();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, "70");
  QTest::keyClick(edit, Qt::Key_Return);
  const auto now = library.lib->FindFormular(L"SIXP");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->m_fParamDefault[1], 50.0f);
  EXPECT_EQ(d.GetFormular().get(), now.get());
}

// ---------------------------------------------------------------- the settings dialog

struct CSettingFixture : CAlarmWindowFixture
{
  CDlgAlarmSetting& Open()
  {
    dialog = std::make_unique<CDlgAlarmSetting>(nullptr, &hub);
    dialog->SetAlarmCenter(center.get());
    EXPECT_TRUE(dialog->Create(CDlgAlarmSetting::IDD, nullptr));
    dialog->ShowWindow(SW_SHOW);
    return *dialog;
  }
  ~CSettingFixture() { dialog.reset(); }
  std::unique_ptr<CDlgAlarmSetting> dialog;
};

TEST(AlarmSettingDialog, PromptRadiosMapToTheTypesAndTheCustomSoundIsReplaced)
{
  EXPECT_EQ(CDlgAlarmSetting::IndexOfPromptType(7), 0);
  CSettingFixture f;
  TempWorkDir work;
  const std::filesystem::path sound = platform::WideToUtf8(GetCustomAlarmSoundPath().GetString());
  TempWorkDir::WriteFile(sound, "old");
  TempWorkDir::WriteFile(work.Path() / "chosen.wav", "RIFF-new");
  CDlgAlarmSetting& d = f.Open();
  const int types[CDlgAlarmSetting::KPromptRadios] = {0, 1, 3, 4, 2};
  int fileDialogs = 0;
  bool choose = false;
  platform::SetFileDialogHook([&](const platform::FileDialogRequest& r, std::vector<CString>& paths) -> INT_PTR {
    ++fileDialogs;
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.filter, CString(L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"));
    if (!choose) return IDCANCEL;
    paths.push_back(CString(platform::Utf8ToWide((work.Path() / "chosen.wav").string()).c_str()));
    return IDOK;
  });
  QTest::mouseClick(d.GetPageRadio(2).GetWidget(), Qt::LeftButton);
  EXPECT_TRUE(d.GetPromptRadio(0).IsWindowVisible());
  EXPECT_FALSE(d.GetMerchList().IsWindowVisible());
  for (int index = 0; index < CDlgAlarmSetting::KPromptRadios; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(CDlgAlarmSetting::PromptTypeOfIndex(index), types[index]);
    EXPECT_EQ(CDlgAlarmSetting::IndexOfPromptType(types[index]), index);
    // On the button's mark: a radio button takes a click on its mark and text only.
    QTest::mouseClick(d.GetPromptRadio(index).GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_EQ(f.center->GetPromptType(), types[index]);
  }
  // The custom sound, cancelled: type 2 all the same and the old file; chosen: the file replaced.
  EXPECT_EQ(fileDialogs, 1);
  EXPECT_EQ(TempWorkDir::ReadFile(sound), "old");
  f.center->SetPromptType(0);
  choose = true;
  d.OnPromptRadio(4);
  EXPECT_EQ(f.center->GetPromptType(), 2);
  EXPECT_EQ(TempWorkDir::ReadFile(sound), "RIFF-new");
  // The file was saved with the type.
  EXPECT_NE(TempWorkDir::ReadFile(f.File()).find("2"), std::string::npos);
}

TEST(AlarmSettingDialog, AddModifyDeleteAndClearOnTheInstrumentPage)
{
  CSettingFixture f;
  CMerch* a = f.Stock(1);
  CMerch* b = f.Stock(2);
  CMerch* unpriced = f.Merch(boardstest::kAMarket, L"600003");
  unpriced->m_pRealtimePrice.reset();
  unpriced->m_iSaveDec = 2;
  T_AlarmCondition cloud;
  cloud.m_fUp = 11;
  cloud.m_iOnline = 1;
  f.center->AddMerchAlarm(a, cloud);
  CDlgAlarmSetting& d = f.Open();
  ASSERT_EQ(d.GetMerchList().GetItemCount(), 1);
  EXPECT_EQ(d.GetMerchList().GetItemText(0, 2), CString(L"10.00"));
  EXPECT_EQ(d.GetMerchList().GetItemText(0, 3), CString(L"11.00"));
  EXPECT_EQ(d.GetMerchList().GetItemText(0, 7), CString(L"云"));

  // Add: the chooser gives an instrument, the condition dialog a record.
  std::vector<CMerch*> chooses{b, unpriced};
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int multi, CMerch*, CWnd*) {
    EXPECT_EQ(multi, 0);
    out.Add(chooses.front());
    chooses.erase(chooses.begin());
    return 1;
  });
  float enteredUp = 12;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& modify = dynamic_cast<CDlgAlarmModify&>(dialog);
    modify.GetEdit(0).SetWindowText(CString::Formatted(L"%g", enteredUp));
    modify.OnOK();
    return IDOK;
  });
  QTest::mouseClick(d.GetButton(CDlgAlarmSetting::IDC_ADD).GetWidget(), Qt::LeftButton);
  enteredUp = 13;
  d.OnAdd();
  ASSERT_EQ(d.GetMerchList().GetItemCount(), 3);
  T_AlarmCondition stored;
  ASSERT_TRUE(f.center->GetMerchAlarm(b, stored));
  EXPECT_EQ(stored.m_fUp, 12.0f);
  EXPECT_EQ(stored.m_iOnline, 0);
  // The unpriced row shows "-" until its first price, then its previous close.
  int unpricedRow = -1;
  for (int i = 0; i < d.GetMerchList().GetItemCount(); ++i)
    if (d.GetMerchList().GetItemData(i) == (DWORD_PTR)unpriced) unpricedRow = i;
  ASSERT_GE(unpricedRow, 0);
  EXPECT_EQ(d.GetMerchList().GetItemText(unpricedRow, 2), CString(L"-"));
  CRealtimePrice& p = CBoardsHub::Price(unpriced, 8, 7.5f);
  p.m_iMarketId = unpriced->m_iMarketId;
  p.m_StrCode = unpriced->m_StrCode;
  d.OnRealtimePriceUpdate(&p, -1, 0);
  EXPECT_EQ(d.GetMerchList().GetItemText(unpricedRow, 2), CString(L"7.50"));
  EXPECT_NE(TempWorkDir::ReadFile(f.File()).find("600003"), std::string::npos);

  // Modify without a selection warns; with one, the dialog's record is stored.
  d.OnModify();
  EXPECT_EQ(f.boxes.back(), CString(L"请选择商品"));
  d.GetMerchList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  enteredUp = 14;
  d.OnModify();
  CMerch* first = (CMerch*)d.GetMerchList().GetItemData(0);
  ASSERT_TRUE(f.center->GetMerchAlarm(first, stored));
  EXPECT_EQ(stored.m_fUp, 14.0f);

  // Deleting the last item selects the new last.
  const int last = d.GetMerchList().GetItemCount() - 1;
  d.GetMerchList().SetItemState(0, 0, LVIS_SELECTED);
  d.GetMerchList().SetItemState(last, LVIS_SELECTED, LVIS_SELECTED);
  d.OnDelete();
  ASSERT_EQ(d.GetMerchList().GetItemCount(), 2);
  EXPECT_EQ(d.GetMerchList().GetNextItem(-1, LVNI_SELECTED), 1);

  // 清空列表 asks; No keeps everything, Yes empties the instrument alarms.
  f.boxAnswer = IDNO;
  d.OnClear();
  EXPECT_EQ(d.GetMerchList().GetItemCount(), 2);
  f.boxAnswer = IDYES;
  d.OnClear();
  EXPECT_EQ(d.GetMerchList().GetItemCount(), 0);
  std::map<CMerch*, T_AlarmCondition> left;
  f.center->GetMerchAlarms(left);
  EXPECT_TRUE(left.empty());
}

TEST(AlarmSettingDialog, ArbitrageAlarmsAreAddedModifiedAndDeletedOnTheInstrumentPage)
{
  CSettingFixture f;
  const T_Arbitrage model = f.Model(3, 4);
  f.manage->AddArbitrage(model);
  CDlgAlarmSetting& d = f.Open();
  // 添加项目 asks what to add once there are models: nothing chosen and a cancelled choice add nothing.
  UINT menuAnswer = 0;
  std::vector<CString> menuItems;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    menuItems.clear();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString((UINT)i, text, MF_BYPOSITION);
      menuItems.push_back(text);
    }
    return menuAnswer;
  });
  bool chooseModel = false;
  float enteredUp = 0;
  std::vector<CString> titles;
  std::vector<bool> cloudEnabled;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    titles.push_back(WindowText(dialog));
    if (auto* sel = dynamic_cast<CDlgArbitrageSel*>(&dialog)) {
      if (!chooseModel) return IDCANCEL;
      sel->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      sel->OnOK();
      return IDOK;
    }
    auto& modify = dynamic_cast<CDlgAlarmModify&>(dialog);
    cloudEnabled.push_back(modify.GetCloudCheck().IsWindowEnabled());
    modify.GetEdit(0).SetWindowText(CString::Formatted(L"%g", enteredUp));
    modify.OnOK();
    return IDOK;
  });
  const struct
  {
    UINT menu;
    bool choose;
    size_t dialogs;
  } nothing[] = {{0, false, 0}, {CDlgAlarmSetting::KAddArbitrage, false, 1}};
  for (const auto& c : nothing) {
    menuAnswer = c.menu;
    chooseModel = c.choose;
    titles.clear();
    d.OnAdd();
    EXPECT_EQ(titles.size(), c.dialogs) << c.menu;
    EXPECT_EQ(d.GetMerchList().GetItemCount(), 0) << c.menu;
  }
  EXPECT_EQ(menuItems, (std::vector<CString>{L"商品", L"套利商品"}));

  // The model chosen, its bounds entered: the centre keeps the alarm, the list shows it.
  menuAnswer = CDlgAlarmSetting::KAddArbitrage;
  chooseModel = true;
  enteredUp = 5;
  titles.clear();
  d.OnAdd();
  EXPECT_EQ(titles, (std::vector<CString>{L"套利商品选择", L"预警条件 - " + model.GetName()}));
  T_AlarmCondition stored;
  ASSERT_TRUE(f.center->GetArbitrageAlarm(&model, stored));
  EXPECT_EQ(stored.m_fUp, 5.0f);
  ASSERT_EQ(d.GetMerchList().GetItemCount(), 1);
  EXPECT_EQ(d.GetMerchList().GetItemText(0, 1), model.GetName());
  EXPECT_EQ(d.GetMerchList().GetItemText(0, 3), CString(L"5.00"));

  // 修改项目 on the model's row changes its bounds.
  d.GetMerchList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  enteredUp = 6;
  titles.clear();
  d.OnModify();
  EXPECT_EQ(titles, (std::vector<CString>{L"预警条件 - " + model.GetName()}));
  ASSERT_TRUE(f.center->GetArbitrageAlarm(&model, stored));
  EXPECT_EQ(stored.m_fUp, 6.0f);
  EXPECT_EQ(d.GetMerchList().GetItemText(0, 3), CString(L"6.00"));
  // The server keeps no model: the cloud option is off both times.
  EXPECT_EQ(cloudEnabled, (std::vector<bool>{false, false}));

  d.GetMerchList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  d.OnDelete();
  EXPECT_FALSE(f.center->GetArbitrageAlarm(&model, stored));
  EXPECT_EQ(d.GetMerchList().GetItemCount(), 0);
  platform::SetPopupMenuHook(nullptr);
}

TEST(AlarmSettingDialog, TheFormulaPage)
{
  CSettingFixture f;
  CAlarmFormulaLibrary library;
  CDlgAlarmSetting& d = f.Open();
  QTest::mouseClick(d.GetPageRadio(1).GetWidget(), Qt::LeftButton);
  EXPECT_TRUE(d.GetFormulaList().IsWindowVisible());
  EXPECT_FALSE(d.GetMerchList().IsWindowVisible());
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    auto& formula = dynamic_cast<CDlgAlarmFormular&>(dialog);
    // The first entry: choose SIXP.
    for (int i = 0; i < formula.GetCombo().GetCount(); ++i) {
      CString text;
      formula.GetCombo().GetLBText(i, text);
      if (text.Left(4) == L"SIXP") formula.GetCombo().SetCurSel(i);
    }
    formula.OnSelChange();
    return IDOK;
  });
  d.OnAdd();
  ASSERT_EQ(d.GetFormulaList().GetItemCount(), 1);
  EXPECT_EQ(d.GetFormulaList().GetItemText(0, 0), CString(L"SIXP"));
  EXPECT_EQ(d.GetFormulaList().GetItemText(0, 1), CString(L"2.00, 3.00, 4.00, 5.00, 6.00, 7.00"));
  // A parameter changed in a cancelled modification shows in the list: the centre follows the library.
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    auto& formula = dynamic_cast<CDlgAlarmFormular&>(dialog);
    formula.GetValueEdit(0).SetWindowText(L"30");
    formula.OnParamChange(0);
    return IDCANCEL;
  });
  d.GetFormulaList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  d.OnModify();
  EXPECT_EQ(d.GetFormulaList().GetItemText(0, 1), CString(L"30.00, 3.00, 4.00, 5.00, 6.00, 7.00"));
  std::vector<std::shared_ptr<CFormularContent>> formulas;
  f.center->GetAlarmFormulars(formulas);
  ASSERT_EQ(formulas.size(), 1u);
  EXPECT_EQ(formulas[0]->m_fParamDefault[0], 30.0f);
  d.OnDelete();
  EXPECT_EQ(d.GetFormulaList().GetItemCount(), 0);
  d.OnDelete();
  EXPECT_EQ(f.boxes.back(), CString(L"请选择公式"));
}

// ---------------------------------------------------------------- renders

using alarmstest::HasColour;
bool HasRedText(const QImage& image, const QRect& area) { return HasColour(image, area, RGB(255, 0, 0)); }

// The most distant colour from the background inside the area, as the largest channel difference.
int Contrast(const QImage& image, const QRect& area, const QColor& background)
{
  int most = 0;
  for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
      const QColor c = image.pixelColor(x, y);
      most = std::max({most, std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                       std::abs(c.blue() - background.blue())});
    }
  return most;
}

TEST(AlarmWindow, Rendered)
{
  // Without a face store and with one loaded as the program has it before its frame opens: the rows are
  // readable over the grid's background and the check boxes draw their boxes.
  for (const bool loaded : {false, true}) {
    const char* name = loaded ? "loaded" : "none";
    SCOPED_TRACE(name);
    std::unique_ptr<CFaceScheme> face;
    if (loaded) {
      face = std::make_unique<CFaceScheme>();
      face->Init(nullptr);
    }
    CAlarmWindowFixture f;
    CDlgAlarm& w = f.OpenWindow();
    f.hub.SetServerTimeForTest(CGmtTime(1767200000));
    CMerch* a = f.Stock(1, 10.5f, 10);
    a->m_StrName = L"浦发银行";
    CMerch* b = f.Stock(2, 9.5f, 10);
    b->m_StrName = L"白云机场";
    const T_Arbitrage model = f.Model(3, 4);
    model.m_ArbA.m_pMerch->m_StrName = L"中信证券";
    model.m_ArbB.m_pMerch->m_StrName = L"华泰证券";
    w.OnMerchAlarm(a, L"价位上破");
    w.OnMerchAlarm(b, L"跌幅");
    w.OnArbitrageAlarm(&model, L"价差上破");
    const float price = 10.4f, volume = 5000;
    const CGmtTime at(1767200000);
    w.AddMonitorRow(a, &at, &price, &volume, L"主力监控");
    w.ShowWindow(SW_SHOW);
    const QImage image = w.GetWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(TestImagePath((std::string("AlarmWindow-") + name + ".png").c_str()));
    // The name cell of the first row: its text stands out of the grid's background.
    CRect cell;
    ASSERT_TRUE(w.GetGrid().GetCellRect(1, 1, &cell));
    w.GetGrid().ClientToScreen(&cell);
    w.ScreenToClient(&cell);
    const QColor background = image.pixelColor(cell.left + 1, cell.top + 1);
    EXPECT_GT(Contrast(image, QRect(cell.left, cell.top, cell.Width(), cell.Height()), background), 100);
    // The check boxes: red texts, and a box left of the text that stands out of the dialog's face.
    for (CButton* check : {&w.GetAlarmOnCheck(), &w.GetNoPromptCheck()}) {
      CRect rc;
      check->GetWindowRect(&rc);
      w.ScreenToClient(&rc);
      EXPECT_TRUE(HasRedText(image, QRect(rc.left, rc.top, rc.Width(), rc.Height())));
      const QColor face = image.pixelColor(rc.right - 1, rc.top + 1);
      EXPECT_GT(Contrast(image, QRect(rc.left, rc.top, 16, rc.Height()), face), 30) << "no box drawn";
    }
  }

  CSettingFixture s;
  T_AlarmCondition alarm;
  alarm.m_fUp = 11;
  alarm.m_fChange = 3;
  s.center->AddMerchAlarm(s.Stock(1), alarm);
  CDlgAlarmSetting& d = s.Open();
  for (int page = 0; page < 3; ++page) {
    d.ShowPage(page);
    const std::string name = "AlarmSetting" + std::to_string(page) + ".png";
    d.GetWidget()->grab().toImage().save(TestImagePath(name.c_str()));
  }
  CDlgAlarmModify m;
  m.SetMerch(s.Stock(1));
  ASSERT_TRUE(m.Create(CDlgAlarmModify::IDD, nullptr));
  m.ShowWindow(SW_SHOW);
  m.GetWidget()->grab().toImage().save(TestImagePath("AlarmModify.png"));
  CAlarmFormulaLibrary library;
  CDlgAlarmFormular fd;
  ASSERT_TRUE(fd.Create(CDlgAlarmFormular::IDD, nullptr));
  fd.ShowWindow(SW_SHOW);
  fd.GetWidget()->grab().toImage().save(TestImagePath("AlarmFormular.png"));
}

}  // namespace
