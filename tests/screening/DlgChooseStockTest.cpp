// 条件选股 over a formula library of fixture formulas, the real offline store, a user-block store and a block
// configuration of the run: opening with and without "sel_stock.xml", the file's bytes, the parameter pages and
// their clamping, the input check, the download question, a run whose hits replace the target block, a stop by
// Escape, and the picture half way through a run.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "ioview/formula/library/FormularLib.h"
#include "model/BlockDesc.h"
#include "platform/gui/Keys.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/screening/ScreeningTestSupport.h"
#include "ui/DlgDownLoad.h"
#include "ui/screening/DlgChooseStock.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ui/screening/SelStockFile.h"

using namespace screeningtest;
using formula_lib_test::LibFolder;
using formula_lib_test::PlainFile;
using formula_lib_test::WriteFile;

namespace {

std::string FixtureParamXml(int i, int min, int max, int value)
{
  return "<param name=\"P" + std::to_string(i) + "\" min=\"" + std::to_string(min) + "\" max=\"" +
         std::to_string(max) + "\" default=\"" + std::to_string(value) + "\" step=\"1\" />";
}

std::string FixtureConditionXml(const std::string& name, const std::string& desc, const std::string& text, int params,
                      const std::string& help = "")
{
  std::string e = "<index id=\"" + name + "\" desc=\"" + desc + "\" content=\"" + text + "\" help=\"" + help +
                  "\" flag=\"2\">";
  for (int i = 1; i <= params; ++i) e += FixtureParamXml(i, i, 10 * i, 2 * i);
  return e + "</index>";
}

class DlgChooseStockTest : public ScreeningFixture
{
protected:
  void SetUp() override
  {
    ScreeningFixture::SetUp();
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({ConditionGroup(
                                  FixtureConditionXml("ABOVE", "收盘价高于P1", "c>p1;", 1, "收盘价高于参数") +
                                      FixtureConditionXml("SIXTEEN", "十六个参数", "c>0;", 16) +
                                      FixtureConditionXml("SIX", "六个参数", "c>0;", 6))}));
    library = &lib.Load();
    Model({{0, {L"600000", L"600001", L"600002"}}, {1000, {L"000001"}}});
    UserBlocks({{L"自选", {}}, {L"选股 \"甲\" & <乙>", {}}});
    BlockConfigXml("<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"沪深A股\" id=\"7\" t=\"1\"><m c=\"600000\" m=\"0\"/>"
                   "<m c=\"600001\" m=\"0\"/></b1></b0></XMLDATA>");
    // Closes 1..N: 600000 ends at 5, 600001 at 1, 600002 at 9.
    Bars(0, L"600000", EKTBDay, DayBars({3, 4, 5}));
    Bars(0, L"600001", EKTBDay, DayBars({3, 2, 1}));
    Bars(0, L"600002", EKTBDay, DayBars({7, 8, 9}));
    stateFile = CString(platform::Utf8ToWide((work.Path() / "sel_stock.xml").string()));
  }
  void TearDown() override
  {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    ScreeningFixture::TearDown();
  }
  CDlgChooseStock& Open()
  {
    dlg = std::make_unique<CDlgChooseStock>(nullptr, library, &users);
    dlg->SetBlockConfig(config.get());
    dlg->SetStateFile(stateFile);
    EXPECT_TRUE(dlg->Create(CDlgChooseStock::IDD, nullptr));
    dlg->ShowWindow(SW_SHOW);
    return *dlg;
  }
  void Click(UINT id) { dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void PickFormula(int item)
  {
    dlg->GetFormulaBox().SetCurSel(item);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChooseStock::IDC_FORMULA, CBN_SELCHANGE), 0);
  }
  std::vector<CString> ListTexts(CListBox& list) { return ListBoxTexts(list); }
  CString TextOf(CWnd& wnd)
  {
    CString t;
    wnd.GetWindowText(t);
    return t;
  }
  T_Block Target(const CString& name)
  {
    T_Block b;
    b.m_StrName = name;
    return b;
  }

  LibFolder lib;
  CFormularLib* library = nullptr;
  CString stateFile;
  std::unique_ptr<CDlgChooseStock> dlg;
};

TEST_F(DlgChooseStockTest, OpensWithoutAFileOnTheDefaultBlockAndAndAndDay)
{
  CDlgChooseStock& d = Open();
  EXPECT_EQ(d.GetFormulaBox().GetCount(), 3);
  EXPECT_EQ(d.GetFormulaBox().GetCurSel(), 0);
  CString first;
  d.GetFormulaBox().GetLBText(0, first);
  EXPECT_EQ(first, CString(L"ABOVE - 收盘价高于P1"));
  EXPECT_EQ(d.GetIntervalBox().GetCurSel(), 1);
  EXPECT_EQ(d.GetAnd(), 1);
  EXPECT_EQ(ListTexts(d.GetMerchList()), (std::vector<CString>{L"600000", L"600001"}));
  EXPECT_EQ(ListTexts(d.GetConditionList()), std::vector<CString>{});
  EXPECT_EQ(d.GetProgress().GetTextColor(), CDlgChooseStock::KProgressTextColor);
  EXPECT_EQ(d.GetProgress().GetTextOnBarColor(), GetSysColor(COLOR_WINDOW)) << "green is unreadable on the fill";
  // The usage note, and a formula without one.
  Click(CDlgChooseStock::IDC_USAGE);
  PickFormula(2);
  Click(CDlgChooseStock::IDC_USAGE);
  EXPECT_EQ(boxes, (std::vector<CString>{L"收盘价高于参数", L"此指标无用法注释"}));
}

TEST_F(DlgChooseStockTest, TheFileAsWrittenAndReadAgain)
{
  CDlgChooseStock& d = Open();
  d.SetTargetBlock(Target(L"选股 \"甲\" & <乙>"));
  PickFormula(0);
  Click(CDlgChooseStock::IDC_ADD);
  Click(CDlgChooseStock::IDC_ADD);  // once only
  PickFormula(2);
  Click(CDlgChooseStock::IDC_ADD);
  d.GetIntervalBox().SetCurSel(6);
  SYSTEMTIME begin{2024, 3, 0, 4}, end{2024, 3, 0, 8};
  d.GetBeginPicker().SetTime(&begin);
  d.GetEndPicker().SetTime(&end);
  d.DestroyWindow();
  EXPECT_EQ(TempWorkDir::ReadFile(work.Path() / "sel_stock.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
            "<XMLDATA version=\"1.0.1.0\" data=\"selstock\">\n"
            "<flags fomularnow=\"2\" selCyc=\"6\" selCondition=\"1\" check=\"0\" blockname=\"选股 &quot;甲&quot; &amp; "
            "&lt;乙&gt;\" begintime=\"2024-03-04\" endtime=\"2024-03-08\" />\n"
            "<selstockcondition>\n<formulars name=\"ABOVE\" />\n<formulars name=\"SIX\" />\n</selstockcondition>\n"
            "<merchinfo>\n<merch code=\"600000\" id=\"0\" />\n<merch code=\"600001\" id=\"0\" />\n</merchinfo>\n"
            "</XMLDATA>\n");
  CDlgChooseStock& again = Open();
  EXPECT_EQ(again.GetTargetBlock().m_StrName, CString(L"选股 \"甲\" & <乙>"));
  EXPECT_EQ(again.GetFormulaBox().GetCurSel(), 2);
  EXPECT_EQ(again.GetIntervalBox().GetCurSel(), 6);
  EXPECT_EQ(ListTexts(again.GetConditionList()), (std::vector<CString>{L"ABOVE", L"SIX"}));
  SYSTEMTIME st{};
  again.GetBeginPicker().GetTime(&st);
  EXPECT_EQ(st.wYear * 10000 + st.wMonth * 100 + st.wDay, 20240304);
}

TEST_F(DlgChooseStockTest, WhatTheReaderKeepsAndDrops)
{
  struct Case
  {
    const char* what;
    std::string file;
    int interval;
    std::vector<CString> conditions;
    std::vector<CString> merchs;
    bool keptAside;
  } cases[] = {
      {"a saved interval 0 reopens as day",
       "<XMLDATA><flags fomularnow=\"1\" selCyc=\"0\" selCondition=\"0\" /></XMLDATA>", 1, {}, {L"600000", L"600001"},
       false},
      {"unknown formulas and merchandise dropped",
       "<XMLDATA><selstockcondition><formulars name=\"GONE\" /><formulars name=\"SIX\" /></selstockcondition>"
       "<merchinfo><merch code=\"600002\" id=\"0\" /><merch code=\"999999\" id=\"0\" /><merch code=\"000001\" "
       "id=\"1000\" /></merchinfo></XMLDATA>",
       1, {L"SIX"}, {L"600002", L"000001"}, false},
      {"a damaged file kept aside", "<XMLDATA><flags", 1, {}, {L"600000", L"600001"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir::WriteFile(work.Path() / "sel_stock.xml", c.file);
    CDlgChooseStock& d = Open();
    EXPECT_EQ(d.GetIntervalBox().GetCurSel(), c.interval);
    EXPECT_EQ(ListTexts(d.GetConditionList()), c.conditions);
    EXPECT_EQ(ListTexts(d.GetMerchList()), c.merchs);
    EXPECT_EQ(std::filesystem::exists(work.Path() / "sel_stock.xml.broken-1"), c.keptAside);
    d.DestroyWindow();
  }
}

TEST_F(DlgChooseStockTest, ParameterPagesAndClamping)
{
  CDlgChooseStock& d = Open();
  struct Page
  {
    int formula;
    int page;
    std::vector<CString> names;  // four slots
    std::vector<bool> enabled;
  } pages[] = {
      {1, 0, {L"P1", L"P2", L"P3", L"P4"}, {true, true, true, true}},
      {1, 3, {L"P13", L"P14", L"P15", L"P16"}, {true, true, true, true}},
      {2, 1, {L"P5", L"P6", L"", L""}, {true, true, false, false}},
      {2, 2, {L"", L"", L"", L""}, {false, false, false, false}},
      {2, 3, {L"", L"", L"", L""}, {false, false, false, false}},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.page);
    PickFormula(p.formula);
    Click(CDlgChooseStock::IDC_PAGE_1 + p.page);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(TextOf(d.GetParamName(i)), p.names[(size_t)i]);
      EXPECT_EQ(d.GetParamEdit(i).IsWindowEnabled() != FALSE, p.enabled[(size_t)i]);
    }
  }
  PickFormula(2);
  Click(CDlgChooseStock::IDC_PAGE_1 + 1);
  EXPECT_EQ(TextOf(d.GetParamRange(0)), CString(L"5.00-50.00"));
  EXPECT_EQ(TextOf(d.GetParamEdit(1)), CString(L"12"));
  // P5 of SIX lies in 5..50: above and below are stored and shown as the bounds; the library has it.
  struct Edit
  {
    const wchar_t* typed;
    float stored;
    const wchar_t* shown;
  } edits[] = {{L"70", 50, L"50"}, {L"2", 5, L"5"}, {L"17", 17, L"17"}};
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.stored);
    d.GetParamEdit(0).SetWindowText(e.typed);
    EXPECT_EQ(library->FindFormular(L"SIX")->m_fParamDefault[4], e.stored);
    EXPECT_EQ(TextOf(d.GetParamEdit(0)), CString(e.shown));
  }
}

TEST_F(DlgChooseStockTest, TheInputCheckInOrder)
{
  CDlgChooseStock& d = Open();
  Click(CDlgChooseStock::IDC_RUN);
  Click(CDlgChooseStock::IDC_ADD);
  boxAnswer = IDYES;
  Click(CDlgChooseStock::IDC_CLEAR_MERCHS);  // 确认清空所有商品? yes
  Click(CDlgChooseStock::IDC_RUN);
  d.GetMerchList();
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  CDlgChooseStockVar::SetChooseHook([this](CArray<CMerch*, CMerch*>& out, int multi, CMerch*, CWnd*) {
    EXPECT_EQ(multi, 1);
    out.Add(Merch(0, L"600002"));
    return 1;
  });
  Click(CDlgChooseStock::IDC_CHOOSE_MERCHS);
  CDlgChooseStockVar::SetChooseHook(nullptr);
  EXPECT_EQ(ListTexts(d.GetMerchList()), std::vector<CString>{L"600002"});
  d.GetHistoryCheck().SetCheck(BST_CHECKED);
  Click(CDlgChooseStock::IDC_HISTORY);
  SYSTEMTIME begin{2024, 3, 0, 9}, end{2024, 3, 0, 8};
  d.GetBeginPicker().SetTime(&begin);
  d.GetEndPicker().SetTime(&end);
  Click(CDlgChooseStock::IDC_RUN);
  SYSTEMTIME ordered{2024, 3, 0, 1};
  d.GetBeginPicker().SetTime(&ordered);
  Click(CDlgChooseStock::IDC_RUN);  // no target block
  d.SetTargetBlock(Target(L"已删除"));
  Click(CDlgChooseStock::IDC_RUN);  // deleted since
  CDialog::SetModalTestHook(nullptr);
  ASSERT_GE(boxes.size(), 7u);
  EXPECT_EQ(boxes[0], CString(L"请设置选股条件."));
  EXPECT_EQ(boxes[1], CString(L"确认清空所有商品?"));
  EXPECT_EQ(boxes[2], CString(L"请设置选股商品."));
  EXPECT_EQ(boxes[3].Left(8), CString(L"历史阶段选股的含"));
  EXPECT_EQ(boxes[4], CString(L"请设置正确的时间."));
  EXPECT_EQ(boxes[5], CString(L"请设置选股入板块!"));
  EXPECT_EQ(boxes[6], CString(L"请设置选股入板块!"));
  EXPECT_FALSE(d.IsRunning());
}

TEST_F(DlgChooseStockTest, ARunReplacesTheTargetBlockAndShowsIt)
{
  CDlgChooseStock& d = Open();
  d.SetTargetBlock(Target(L"自选"));
  PickFormula(0);  // ABOVE: close above P1 (2 by default)
  d.GetParamEdit(0).SetWindowText(L"4");
  Click(CDlgChooseStock::IDC_ADD);
  // The reference merchandise is not in the model: the data count as old, the download is offered.
  int downloads = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    if (auto* download = dynamic_cast<CDlgDownLoad*>(&dialog)) {
      ++downloads;
      (void)download;
    }
    dialog.EndDialog(IDOK);
    return IDOK;
  });
  boxAnswer = IDYES;
  // A normal run with the dates the wrong way round still runs.
  SYSTEMTIME begin{2024, 3, 0, 9}, end{2024, 3, 0, 8};
  d.GetBeginPicker().SetTime(&begin);
  d.GetEndPicker().SetTime(&end);
  Click(CDlgChooseStock::IDC_RUN);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(downloads, 1);
  EXPECT_EQ(boxes, std::vector<CString>{L"本地脱机数据不完整, 是否下载?"});
  ASSERT_TRUE(d.IsRunning());
  EXPECT_EQ(TextOf(d.GetRunButton()), CString(L"停止选股"));
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsRunning(); }));
  EXPECT_EQ(Members(L"自选"), std::vector<CString>{L"600000"});
  EXPECT_EQ(d.GetSelectedCount(), 1);
  ASSERT_EQ(frame.shownBlocks.size(), 1u);
  EXPECT_EQ(frame.shownBlocks[0].m_StrBlockName, CString(L"自选"));
  EXPECT_EQ(frame.shownBlocks[0].m_eType, EBTUserBlock);
  EXPECT_EQ(TextOf(d.GetRunButton()), CString(L"执行选股"));
  EXPECT_EQ(TextOf(d.GetProgress()), CString(L"选股完成"));
}

// The offline data count as complete for a run when the instruments about to be screened have day bars up to
// their market's latest trading day; a stock that did not trade on that day has none of it, so one in twenty
// of a market may lag. Complete data go to the run without the download question.
TEST_F(DlgChooseStockTest, TheDataAreCompleteWhenTheScreenedInstrumentsReachTheirMarketsDay)
{
  std::vector<CString> others;
  for (int i = 0; i < 20; ++i) others.push_back(CString::Formatted(L"%06d", 1 + i));
  Model({{1001, others}});
  auto trades = [](CMarket* market) {
    market->m_iTimeInit = 0;
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 690});  // 09:30-11:30 and 13:00-15:00
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 900});
    for (int day : {2, 3}) market->m_aRecentTradingDays.Add(CGmtTime(2024, 1, day, 0, 0, 0));
  };
  trades(Merch(0, L"600000")->m_pMarket);
  trades(Merch(1001, others[0])->m_pMarket);
  std::vector<CMerch*> large;
  for (const CString& code : others) {
    Bars(1001, code, EKTBDay, DayBars({1, 2, 3}));
    large.push_back(Merch(1001, code));
  }
  hub->SetServerTimeForTest(CGmtTime(2024, 1, 3, 16, 0, 0));  // the 3rd's trading is over
  // The fixture's bars of market 0 run from the 1st to the 3rd.
  const std::vector<CMerch*> small = {Merch(0, L"600000"), Merch(0, L"600001"), Merch(0, L"600002")};
  auto behind = [&](int market, const CString& code) {
    store->RemoveOfflineKLines(market, code, CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTOfflineData);
    Bars(market, code, EKTBDay, DayBars({7, 8}));
  };
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, small), 1);
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, {}), 0);
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, large), 1);
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBMinute5, small), 0);  // no 5-minute bars
  behind(1001, others[4]);  // one in twenty of the larger market
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, large), 1);
  behind(1001, others[9]);  // two
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, large), 0);
  // During the next trading day the bars must reach it.
  Merch(0, L"600000")->m_pMarket->m_aRecentTradingDays.Add(CGmtTime(2024, 1, 4, 0, 0, 0));
  hub->SetServerTimeForTest(CGmtTime(2024, 1, 4, 10, 0, 0));
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, small), 0);
  hub->SetServerTimeForTest(CGmtTime(2024, 1, 3, 16, 0, 0));
  // In a market of three, one lagging is too many.
  behind(0, L"600002");
  EXPECT_EQ(hub->IsOfflineKLineCurrent(EKTBDay, small), 0);

  // A run on the default block (600000 and 600001, both up to the day) goes without the question.
  CDlgChooseStock& d = Open();
  d.SetTargetBlock(Target(L"自选"));
  PickFormula(0);
  Click(CDlgChooseStock::IDC_ADD);
  Click(CDlgChooseStock::IDC_RUN);
  EXPECT_EQ(boxes, std::vector<CString>{});
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsRunning(); }));
}

// 停止选股 during a run of four workers: the run is held while "是否停止选股?" is up, so 是 stops it on what was
// screened before the question (each worker finishes the merchandise in hand), and 否 lets it run to its end.
TEST_F(DlgChooseStockTest, StopDuringARunHoldsTheRunWhileItAsks)
{
  constexpr int kWorkers = 4, kFirst = 30;
  std::vector<CString> codes;
  for (int i = 0; i < 600; ++i) codes.push_back(CString::Formatted(L"%06d", 300000 + i));
  Model({{1, codes}});
  for (const CString& code : codes) Bars(1, code, EKTBDay, DayBars({3, 4, 5}));
  TempWorkDir::WriteFile(work.Path() / "sel_stock.xml",
                         "<XMLDATA><flags blockname=\"自选\" /><selstockcondition><formulars name=\"ABOVE\" />"
                         "</selstockcondition></XMLDATA>");
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "是" : "否");
    CDlgChooseStock& d = Open();
    d.GetCentre()->SetWorkerCount(kWorkers);
    boxAnswer = IDYES;
    Click(CDlgChooseStock::IDC_CLEAR_MERCHS);
    CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
      for (const CString& code : codes) out.Add(Merch(1, code));
      return 1;
    });
    Click(CDlgChooseStock::IDC_CHOOSE_MERCHS);
    CDlgChooseStockVar::SetChooseHook(nullptr);
    const int readsBefore = store->Reads();
    store->HoldAfter(readsBefore + kFirst);
    boxAnswer = IDNO;  // no download
    Click(CDlgChooseStock::IDC_RUN);
    ASSERT_TRUE(d.IsRunning());
    // Every worker waits in the store with a merchandise in hand.
    const int inHand = readsBefore + kFirst + kWorkers;
    ASSERT_TRUE(ProcessUntil([&] { return store->Reads() >= inHand; }));
    int readsAtAnswer = -1;
    std::vector<CString> asked;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
      asked.push_back(r.text);
      // While the question is up the store lets the run go: only the merchandise in hand may finish.
      readsAtAnswer = ReadsWhileStopIsAsked(*store, *d.GetCentre(), kWorkers, inHand);
      return answer;
    });
    Click(CDlgChooseStock::IDC_RUN);  // 停止选股
    EXPECT_EQ(asked, std::vector<CString>{L"是否停止选股?"});
    EXPECT_EQ(readsAtAnswer, inHand) << "the run went on while the question was up";
    ASSERT_TRUE(ProcessUntil([&] { return !d.IsRunning(); }));
    RecordBoxes();
    const int screened = answer == IDYES ? kFirst + kWorkers : (int)codes.size();
    EXPECT_EQ(d.GetSelectedCount(), screened);
    EXPECT_EQ((int)Members(L"自选").size(), screened);
    EXPECT_EQ(TextOf(d.GetRunButton()), CString(L"执行选股"));
    EXPECT_EQ(TextOf(d.GetProgress()), CString(L"选股完成"));
    d.DestroyWindow();
    dlg.reset();
  }
}

// Closed with its close box during a run, the dialog only stops the run: the target block keeps its members and
// no report comes up.
TEST_F(DlgChooseStockTest, ClosedDuringARunLeavesTheTargetBlock)
{
  UserBlocks({{L"自选", {Merch(0, L"600001")}}});
  TempWorkDir::WriteFile(work.Path() / "sel_stock.xml",
                         "<XMLDATA><flags blockname=\"自选\" /><selstockcondition><formulars name=\"ABOVE\" />"
                         "</selstockcondition><merchinfo><merch code=\"600000\" id=\"0\" /><merch code=\"600002\" "
                         "id=\"0\" /></merchinfo></XMLDATA>");
  CDlgChooseStock& d = Open();
  boxAnswer = IDNO;  // no download
  store->HoldAfter(store->Reads() + 1);
  Click(CDlgChooseStock::IDC_RUN);
  ASSERT_TRUE(d.IsRunning());
  boxes.clear();
  // Let go without handling a message, so the run's end (if it came already) waits in the queue.
  store->Release();
  d.SendMessage(WM_CLOSE);
  EXPECT_FALSE(d.IsRunning());
  EXPECT_EQ(boxes, std::vector<CString>{}) << "the close box does not ask";
  Drain();
  EXPECT_EQ(Members(L"自选"), std::vector<CString>{L"600001"});
  EXPECT_TRUE(frame.shownBlocks.empty());
}

TEST_F(DlgChooseStockTest, EscapeDuringARunStopsWritesThePartialHitsAndCloses)
{
  std::vector<CString> codes;
  for (int i = 0; i < 600; ++i) codes.push_back(CString::Formatted(L"%06d", 300000 + i));
  Model({{1, codes}});
  std::vector<float> closes(2000, 10.0f);
  for (const CString& code : codes) Bars(1, code, EKTBDay, DayBars(closes, CGmtTime(2015, 1, 1, 0, 0, 0)));
  TempWorkDir::WriteFile(work.Path() / "sel_stock.xml",
                         "<XMLDATA><flags blockname=\"自选\" /><selstockcondition><formulars name=\"ABOVE\" />"
                         "</selstockcondition></XMLDATA>");
  CDlgChooseStock& d = Open();
  d.GetCentre()->SetWorkerCount(1);
  Click(CDlgChooseStock::IDC_CLEAR_MERCHS);
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    for (const CString& code : codes) out.Add(Merch(1, code));
    return 1;
  });
  Click(CDlgChooseStock::IDC_CHOOSE_MERCHS);
  CDlgChooseStockVar::SetChooseHook(nullptr);
  boxAnswer = IDNO;  // no download
  store->HoldAfter(30);
  d.StartSelect();
  ASSERT_TRUE(d.IsRunning());
  // Half way, the run held there: the picture, then Escape answered yes.
  ASSERT_TRUE(ProcessUntil([&] { return d.GetProgress().GetPos() >= 20 || !d.IsRunning(); }));
  EXPECT_TRUE(d.IsRunning());
  const QImage picture = platform::FrameWidget(&d)->grab().toImage();
  EXPECT_TRUE(picture.save(TestImagePath("DlgChooseStock.png")));
  const QImage bar = d.GetProgress().GetWidget()->grab().toImage();
  int green = 0;
  for (int x = 0; x < bar.width(); ++x)
    for (int y = 0; y < bar.height(); ++y)
      if ((bar.pixel(x, y) & 0xFFFFFF) == 0x00FF00) ++green;
  EXPECT_GT(green, 10) << "the bar's green text";
  boxAnswer = IDYES;
  boxes.clear();
  store->Release();
  MSG esc{d.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(d.PreTranslateMessage(&esc));
  ASSERT_TRUE(ProcessUntil([&] { return !d.GetSafeHwnd() || !d.IsWindowVisible() || d.HasEnded(); }));
  EXPECT_FALSE(d.IsRunning());
  // Every merchandise handled so far holds: the block has those, fewer than all unless the run was quick.
  EXPECT_EQ((int)Members(L"自选").size(), d.GetSelectedCount());
  EXPECT_GT(d.GetSelectedCount(), 0);
  EXPECT_EQ(frame.shownBlocks.size(), 1u);
}

}  // namespace
