// 定制选股器: building the condition list (new rows on top, the engine given the bottom row first), the
// operators a field offers, a change of a row's link alone, the ".cus" scheme text and its lenient reading,
// a damaged scheme leaving the list, the progress text, the stop question, closing while running, and a run
// over a recording manager whose hits replace the target block.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "features/screening/CustomScheme.h"
#include "model/Market.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/screening/ScreeningTestSupport.h"
#include "ui/DlgSelectPlate.h"
#include "ui/screening/DlgCustomSockPt.h"

using namespace screeningtest;

namespace {

// Holds one open dialog over the fixture's user blocks and hub. The tests name fields by id; the
// row texts show 28 as 最新, 29 as 开盘, 30 as 最高 and 2 as MA5.
class DlgCustomSockPtTest : public ScreeningFixture
{
protected:
  void SetUp() override
  {
    ScreeningFixture::SetUp();
    Model({{0, {L"600000", L"600001", L"600002"}}});
    // 自选 comes first and already has a member. The dialog takes it as its target block, so the run
    // test can tell replacing from adding.
    UserBlocks({{L"自选", {Merch(0, L"600002")}}, {L"备选", {}}});
    dialog = std::make_unique<CDlgCustomSockPt>(nullptr, &users, hub.get());
    ASSERT_TRUE(dialog->Create(CDlgCustomSockPt::IDD, nullptr));
  }
  void TearDown() override
  {
    // Several tests end with a run still going. The engine is stopped while the dialog's window
    // still exists, and the dialog is freed before the base fixture takes down the hub and blocks
    // it points to.
    if (dialog->IsRunning()) dialog->GetEngine().Stop(0);
    dialog->DestroyWindow();
    dialog.reset();
    ScreeningFixture::TearDown();
  }
  // Chooses the left field, the operator (by comparison) and a value or a right field, then adds.
  void Add(int left, int compare, const wchar_t* value, int right = -1, int link = 0)
  {
    CDlgCustomSockPt& d = *dialog;
    ASSERT_TRUE(d.GetLeftTree().SelectItemData((DWORD_PTR)left));
    // The choice of a field refills the operator list and clears its selection. The pending
    // messages must be handled first, or the operator picked next could be lost.
    Drain();
    SelectCompare(compare);
    if (right == -1) {
      d.GetValueRadio().SendMessage(BM_CLICK);
      d.GetValueEdit().SetWindowText(value);
    } else {
      d.GetItemRadio().SendMessage(BM_CLICK);
      ASSERT_TRUE(d.GetRightTree().SelectItemData((DWORD_PTR)right));
    }
    d.GetLinkCombo().SetCurSel(link);
    d.OnAdd();
  }
  // Finds the operator by its item data, because a position depends on the field: some offer five
  // operators, others seven. If the field does not offer it, the selection stays as it was.
  void SelectCompare(int compare)
  {
    CComboBox& ops = dialog->GetCompareCombo();
    for (int i = 0; i < ops.GetCount(); ++i)
      if ((int)ops.GetItemData(i) == compare) ops.SetCurSel(i);
  }
  std::vector<CString> Rows(int column)
  {
    std::vector<CString> out;
    for (int i = 0; i < dialog->GetList().GetItemCount(); ++i) out.push_back(dialog->GetList().GetItemText(i, column));
    return out;
  }
  CString Text(CWnd& w)
  {
    CString t;
    w.GetWindowText(t);
    return t;
  }
  std::filesystem::path SchemePath(const char* name) { return work.Path() / name; }
  CString Wide(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

  std::unique_ptr<CDlgCustomSockPt> dialog;
};

// Adds A, B and C. The list reads C, B, A while the engine receives A, B, C, so conditions are
// evaluated in the order they were entered.
TEST_F(DlgCustomSockPtTest, NewRowsGoOnTopAndTheEngineGetsTheBottomRowFirst)
{
  Add(28, EBCGreater, L"10");            // A
  Add(29, EBCLess, L"5", -1, 1);         // B, OR
  Add(30, EBCEqual, L"7", -1, 0);        // C, AND
  EXPECT_EQ(Rows(0), (std::vector<CString>{L"最高==(等于)7", L"开盘<(小于)5", L"最新>(大于)10"}));
  // The bottom row shows no link, as there is no earlier condition to join it to.
  EXPECT_EQ(Rows(1), (std::vector<CString>{L"与(AND)", L"或(OR)", L""}));
  CArray<CMerch*, CMerch*> scope;
  scope.Add(Merch(0, L"600000"));
  dialog->SetScope(scope, L"上证A股");
  // Without a scope OnRun would only show a message, so one is set before. The run is left going
  // and TearDown stops it.
  dialog->OnRun();
  const T_BssParam& param = dialog->GetEngine().GetParam();
  ASSERT_EQ(param.m_aConditions.GetSize(), 3);
  EXPECT_EQ(param.m_aConditions[0].m_iLeftId, 28);
  EXPECT_EQ(param.m_aConditions[1].m_iLeftId, 29);
  EXPECT_EQ(param.m_aConditions[1].m_iLink, 1);
  EXPECT_EQ(param.m_aConditions[2].m_iLeftId, 30);
  EXPECT_EQ(param.m_aConditions[2].m_iLink, 0);
  EXPECT_EQ(Text(dialog->GetButton(CDlgCustomSockPt::IDC_RUN)), L"停止选股");
}

TEST_F(DlgCustomSockPtTest, TheScopeButtonTakesTheMarketChosenInThePlateDialog)
{
  // The plate dialog opens on the markets of the run's hub; the one chosen becomes the scope with its members.
  int offered = -1;
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    auto& plate = dynamic_cast<CDlgSelectPlate&>(d);
    EXPECT_EQ(plate.m_iMarketFlag, 1);  // the scope was a market: the market tab first
    offered = plate.GetList().GetItemCount();
    for (int row = 0; row < plate.GetList().GetItemCount(); ++row)
      if (reinterpret_cast<CMarket*>(plate.GetList().GetItemData(row))->m_iMarketId == 0)
        plate.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    plate.OnOK();
    return plate.HasEnded() ? IDOK : IDCANCEL;
  });
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgCustomSockPt::IDC_CHOOSE_SCOPE, BN_CLICKED), 0);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_GE(offered, 1);
  // Market 0 has three members in this model. The scope must hold the model's own pointers, not
  // copies, which the next comparison checks.
  ASSERT_EQ(dialog->GetScope().GetSize(), 3);
  EXPECT_EQ(dialog->GetScope()[0], Merch(0, L"600000"));
}

TEST_F(DlgCustomSockPtTest, OperatorsOfferCrossingsOnlyForFieldsWithAPreviousValue)
{
  // As the dialog opens, 最新 is chosen and offers no crossing.
  EXPECT_EQ(dialog->GetCompareCombo().GetCount(), 5);
  struct Case
  {
    int field;
    int operators;
  };
  // Fields with a previous value offer seven operators, the other five plus the two crossings. The
  // cases go from five to seven, so the list must be rebuilt on each choice.
  for (const Case& c : {Case{37, 5}, Case{28, 5}, Case{34, 5}, Case{2, 7}, Case{35, 7}, Case{45, 7}}) {
    SCOPED_TRACE(c.field);
    ASSERT_TRUE(dialog->GetLeftTree().SelectItemData((DWORD_PTR)c.field));
    Drain();
    EXPECT_EQ(dialog->GetCompareCombo().GetCount(), c.operators);
    // A new field leaves no operator chosen, so one picked for the former field is never carried
    // over.
    EXPECT_EQ(dialog->GetCompareCombo().GetCurSel(), -1);
  }
  EXPECT_EQ(dialog->GetLeftTree().GetGroupCount(), 3);
  EXPECT_EQ(dialog->GetLeftTree().GetItemCount(0) + dialog->GetLeftTree().GetItemCount(1) +
                dialog->GetLeftTree().GetItemCount(2),
            74);
  // The path is the group and the item with a line break between them. The field is 45, the last
  // one chosen in the loop.
  EXPECT_EQ(dialog->GetLeftTree().GetSelectedPath(), CString(L"指标数据\n月高"));
}

// 修改 compares the condition it builds (link 0) with every condition, the selected one's own included.
TEST_F(DlgCustomSockPtTest, ModifyComparesWithEveryConditionItsOwnIncluded)
{
  Add(28, EBCGreater, L"10");
  Add(29, EBCLess, L"5", -1, 0);
  // Loads the row into the input controls and makes it the one that 修改 works on.
  dialog->OnRowClick(0);
  EXPECT_EQ(Text(dialog->GetValueEdit()), L"5");
  // The row of link 0 changed in its link alone: the condition exists (the row itself).
  dialog->GetLinkCombo().SetCurSel(1);
  dialog->OnModify();
  EXPECT_EQ(boxes, std::vector<CString>{L"该条件已经存在，请添加其他条件！"});
  EXPECT_EQ(dialog->GetConditions()[0].m_iLink, 0);
  // A changed value is taken with the chosen link.
  dialog->GetValueEdit().SetWindowText(L"6");
  dialog->OnModify();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(dialog->GetConditions()[0].m_fValue, 6.0f);
  EXPECT_EQ(dialog->GetConditions()[0].m_iLink, 1);
  EXPECT_EQ(Rows(1)[0], L"或(OR)");
  // Row 0 made equal to row 1 is a duplicate.
  Add(28, EBCGreater, L"10");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes.back(), L"该条件已经存在，请添加其他条件！");
  dialog->OnRowClick(0);
  ASSERT_TRUE(dialog->GetLeftTree().SelectItemData(28));
  Drain();
  SelectCompare(EBCGreater);
  dialog->GetValueEdit().SetWindowText(L"10");
  dialog->GetLinkCombo().SetCurSel(0);
  dialog->OnModify();
  EXPECT_EQ(boxes.size(), 3u);
  // The refused change left row 0 alone: its field is still 29 although the controls show 28.
  EXPECT_EQ(dialog->GetConditions()[0].m_iLeftId, 29);
}

// Covers the whole round trip: exact bytes on saving, equal conditions on loading, then files that
// are incomplete, cut short or absent.
TEST_F(DlgCustomSockPtTest, SchemesAreWrittenExactlyAndReadBackLeniently)
{
  Add(28, EBCGreater, L"12.5");
  Add(2, EBCCrossAbove, L"1500", -1, 1);
  // Compares two fields, so there is no value; the file shows it as -1.000.
  Add(28, EBCLess, L"", 2, 0);
  EXPECT_EQ(Rows(0)[1], L"MA5上穿1500");
  const auto path = SchemePath("a.cus");
  ASSERT_TRUE(dialog->SaveScheme(Wide(path)));
  // Items are written in list order, the newest first, with values to three decimals. The two
  // heading lines end in \n and the later ones in \r\n, and the comparison is byte for byte, so a
  // changed line ending fails too.
  const std::string golden =
      "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
      "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"CustomCondition\">\n"
      "<CustomCondition>\r\n"
      "<CustomItem CustomID=\"28\" CustomCmp=\"3\" CustomIDToCmp=\"2\" CustomfValue=\"-1.000\" CustomAndOr=\"0\" />\r\n"
      "<CustomItem CustomID=\"2\" CustomCmp=\"5\" CustomIDToCmp=\"-1\" CustomfValue=\"1500.000\" CustomAndOr=\"1\" />\r\n"
      "<CustomItem CustomID=\"28\" CustomCmp=\"0\" CustomIDToCmp=\"-1\" CustomfValue=\"12.500\" CustomAndOr=\"0\" />\r\n"
      "</CustomCondition>\r\n"
      "</XMLDATA>";
  EXPECT_EQ(TempWorkDir::ReadFile(path), golden);

  const std::vector<T_BSSCell> before = dialog->GetConditions();
  ASSERT_TRUE(dialog->LoadScheme(Wide(path)));
  // LoadScheme changes only the conditions; the rows on screen follow when the list is rebuilt.
  dialog->RebuildList();
  EXPECT_EQ(dialog->GetConditions(), before);
  // The text of a loaded value is made from the number, so a row entered as 1500 now reads
  // 1500.000. The conditions themselves compare equal.
  EXPECT_EQ(Rows(0), (std::vector<CString>{L"最新<(小于)MA5", L"MA5上穿1500.000", L"最新>(大于)12.500"}));
  EXPECT_EQ(Rows(1), (std::vector<CString>{L"与(AND)", L"或(OR)", L""}));
  dialog->OnRowClick(1);
  EXPECT_DOUBLE_EQ(dialog->GetValueEdit().GetFloatValue(), 1500.0);

  // A second item without a value takes the first one's; a damaged or missing file leaves no condition.
  TempWorkDir::WriteFile(SchemePath("b.cus"),
                         "<?xml version=\"1.0\"?><X><CustomCondition><CustomItem CustomID=\"28\" CustomCmp=\"0\" "
                         "CustomIDToCmp=\"-1\" CustomfValue=\"3.250\" CustomAndOr=\"0\"/><CustomItem CustomID=\"29\" "
                         "CustomCmp=\"1\"/></CustomCondition></X>");
  ASSERT_TRUE(dialog->LoadScheme(Wide(SchemePath("b.cus"))));
  ASSERT_EQ(dialog->GetConditions().size(), 2u);
  EXPECT_FLOAT_EQ(dialog->GetConditions()[1].m_fValue, 3.25f);
  EXPECT_EQ(dialog->GetConditions()[1].m_iRightId, -1);
  // The text stops in the middle of a tag, so the parse fails and the conditions loaded from b.cus
  // must be gone.
  TempWorkDir::WriteFile(SchemePath("c.cus"), "<?xml version=\"1.0\"?><X><CustomCondition><CustomItem Cus");
  EXPECT_FALSE(dialog->LoadScheme(Wide(SchemePath("c.cus"))));
  dialog->RebuildList();
  EXPECT_TRUE(dialog->GetConditions().empty());
  EXPECT_EQ(dialog->GetList().GetItemCount(), 0);
  // Loads two conditions again, so that the missing file has something to clear.
  ASSERT_TRUE(dialog->LoadScheme(Wide(SchemePath("b.cus"))));
  EXPECT_FALSE(dialog->LoadScheme(Wide(SchemePath("missing.cus"))));
  EXPECT_TRUE(dialog->GetConditions().empty());
}

TEST_F(DlgCustomSockPtTest, TheSaveButtonAsksBeforeOverwriting)
{
  Add(28, EBCGreater, L"1");
  const auto path = SchemePath("kept.cus");
  TempWorkDir::WriteFile(path, "old");
  // Stands in for the file dialog: checks that a save was asked for with the default name, and
  // returns the path of a file that already exists.
  platform::SetFileDialogHook([&](const platform::FileDialogRequest& r, std::vector<CString>& paths) -> INT_PTR {
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.fileName, L"定制选股方案.cus");
    paths = {Wide(path)};
    return IDOK;
  });
  // The answer is fixed before OnSave because the message box is answered at once, inside the
  // call. The content "old" is no scheme, so any write at all would show.
  boxAnswer = IDNO;
  dialog->OnSave();
  EXPECT_EQ(TempWorkDir::ReadFile(path), "old");
  EXPECT_EQ(boxes.back(), L"该文件已经存在，是否覆盖保存？");
  boxAnswer = IDYES;
  dialog->OnSave();
  // The hook refers to the local path, so it must be removed before the test returns.
  platform::SetFileDialogHook(nullptr);
  EXPECT_NE(TempWorkDir::ReadFile(path).find("CustomID=\"28\""), std::string::npos);
}

TEST_F(DlgCustomSockPtTest, ProgressStopQuestionAndClosingWhileRunning)
{
  Add(28, EBCGreater, L"1");
  CArray<CMerch*, CMerch*> scope;
  scope.Add(Merch(0, L"600000"));
  dialog->SetScope(scope, L"上证A股");
  dialog->OnRun();
  ASSERT_TRUE(dialog->IsRunning());
  // 50 of 200 done is 25 percent, with 3 hits. The controls are read only after Drain, when the
  // pending messages have been handled.
  dialog->OnSelectStockProgress(50, 200, 3);
  Drain();
  EXPECT_EQ(Text(dialog->GetProgressText()), L"选股进度完成25%");
  EXPECT_EQ(dialog->GetProgress().GetPos(), 25);
  EXPECT_EQ(Text(dialog->GetTotalEdit()), L"200");
  EXPECT_EQ(Text(dialog->GetSelectedEdit()), L"3");

  boxAnswer = IDCANCEL;
  // While a run is going the same button asks whether to stop. Cancelling the question must leave
  // both the run and the button's caption alone.
  dialog->OnRun();
  EXPECT_EQ(boxes.back(), L"正在进行选股操作，您确认要取消？");
  EXPECT_TRUE(dialog->IsRunning());
  EXPECT_EQ(Text(dialog->GetButton(CDlgCustomSockPt::IDC_RUN)), L"停止选股");
  EXPECT_FALSE(dialog->GetButton(IDCANCEL).IsWindowEnabled());
  // Called directly, past the disabled button, so that the refusal in OnCancel itself is tested.
  // The window must survive it.
  dialog->OnCancel();
  EXPECT_EQ(boxes.back(), L"正在进行选股操作，请先停止选股才能执行这命令！");
  EXPECT_TRUE(dialog->IsWindowVisible() || dialog->GetSafeHwnd());

  boxAnswer = IDOK;
  dialog->OnRun();
  Drain();
  EXPECT_FALSE(dialog->IsRunning());
  EXPECT_EQ(Text(dialog->GetButton(CDlgCustomSockPt::IDC_RUN)), L"执行选股");
}

TEST_F(DlgCustomSockPtTest, ATimeOutLeavesTheDialogIdle)
{
  Add(28, EBCGreater, L"1");
  // A condition alone is not enough: without a scope the run is refused with a message.
  dialog->OnRun();
  EXPECT_EQ(boxes.back(), L"没有选择选股范围，请添加选股的范围！");
  CArray<CMerch*, CMerch*> scope;
  scope.Add(Merch(0, L"600000"));
  dialog->SetScope(scope, L"上证A股");
  dialog->OnRun();
  // Plays the engine's message about a time-out. The dialog must return to idle by itself, without
  // the question about stopping.
  dialog->OnSelectStockMessage(L"接收数据超时!");
  Drain();
  EXPECT_FALSE(dialog->IsRunning());
  EXPECT_EQ(Text(dialog->GetButton(CDlgCustomSockPt::IDC_RUN)), L"执行选股");
}

// A run over a recording manager: the prices come back for the request's serial, the timer steps the engine,
// and the hits replace the target block and come up in a report.
TEST_F(DlgCustomSockPtTest, TheHitsReplaceTheTargetBlock)
{
  hubtest::FakeDataManager manager;
  // Fixes the serial of the next request, so the answer below can be delivered under the same
  // number, 10.
  manager.nextSerial = 10;
  hubtest::OwnerWnd pumpOwner;
  ASSERT_TRUE(pumpOwner.Make());
  CViewData live(&manager, nullptr, nullptr, pumpOwner.m_hWnd);
  // Lets the owner window pass the answers it receives to this hub. It is reset at the end,
  // because live is declared after pumpOwner and so is destroyed first.
  pumpOwner.hub = &live;
  live.m_eLoginState = CViewData::ELSLoginSuccess;
  hubtest::BuildModel(live.m_MerchManager, {{0, {L"600000", L"600001", L"600002"}}});
  {
    CDlgCustomSockPt d(nullptr, &users, &live);
    ASSERT_TRUE(d.Create(CDlgCustomSockPt::IDD, nullptr));
    EXPECT_EQ(d.GetTargetBlock().m_StrName, L"自选");
    ASSERT_TRUE(d.GetLeftTree().SelectItemData(28));
    Drain();
    // SelectCompare works on the fixture's dialog, so the operator is looked up here for this one.
    for (int i = 0; i < d.GetCompareCombo().GetCount(); ++i)
      if ((int)d.GetCompareCombo().GetItemData(i) == EBCGreater) d.GetCompareCombo().SetCurSel(i);
    d.GetValueEdit().SetWindowText(L"10");
    d.OnAdd();
    CArray<CMerch*, CMerch*> scope;
    for (const wchar_t* code : {L"600000", L"600001", L"600002"}) {
      CMerch* m = nullptr;
      live.m_MerchManager.FindMerch(code, 0, m);
      scope.Add(m);
    }
    d.SetScope(scope, L"上证A股");
    d.OnRun();
    Drain();
    // One request covers all three merchandise.
    ASSERT_EQ(manager.OfType(ECTReqRealtimePrice).size(), 1u);
    auto* answer = new CMmiRespRealtimePrice();
    // Prices 8, 12 and 11 against "greater than 10": 600000 fails, 600001 and 600002 pass.
    answer->m_aRealtimePrices.Add(hubtest::MakePrice(0, L"600000", 8.0f, 1000));
    answer->m_aRealtimePrices.Add(hubtest::MakePrice(0, L"600001", 12.0f, 1000));
    answer->m_aRealtimePrices.Add(hubtest::MakePrice(0, L"600002", 11.0f, 1000));
    // Taken before the delivery, so the wait below ends exactly when this answer has been handled.
    const int pumped = live.GetAnswersPumped();
    manager.Deliver(answer, 1, 10);
    ASSERT_TRUE(ProcessUntil([&] { return live.GetAnswersPumped() == pumped + 1; }));
    // Fires the step timer by hand instead of waiting for it. The limit of three turns a run that
    // never ends into a failed check instead of a hang.
    for (int i = 0; i < 3 && d.IsRunning(); ++i) {
      platform::FireWindowTimer(d.GetEngine().GetStepWindow(), CBarSelectStock::kStepTimer);
      Drain();
    }
    EXPECT_FALSE(d.IsRunning());
    // The block held only 600002 before. Finding it once, after 600001, shows that the hits
    // replaced the old content and follow the order of the scope.
    EXPECT_EQ(Members(L"自选"), (std::vector<CString>{L"600001", L"600002"}));
    ASSERT_EQ(frame.shownBlocks.size(), 1u);
    EXPECT_EQ(frame.shownBlocks[0].m_StrBlockName, L"自选");
    EXPECT_EQ(Text(d.GetSelectedEdit()), L"2");
    EXPECT_EQ(Text(d.GetProgressText()), L"选股进度完成100%");
    d.DestroyWindow();
  }
  pumpOwner.hub = nullptr;
  Drain();
  pumpOwner.DestroyWindow();
}

TEST_F(DlgCustomSockPtTest, RenderedWithFourConditions)
{
  // A right field is given, so the row compares 最新 with MA5 and the "0" is not used.
  Add(28, EBCGreater, L"0", 2);
  Add(37, EBCGreaterEqual, L"150", -1, 0);
  Add(2, EBCCrossAbove, L"10", -1, 1);
  Add(65, EBCLess, L"20", -1, 0);
  CArray<CMerch*, CMerch*> scope;
  scope.Add(Merch(0, L"600000"));
  dialog->SetScope(scope, L"上证A股");
  dialog->ShowWindow(SW_SHOW);
  Drain();
  // The picture is only saved for a person to look at; no pixel is compared. The drain before it
  // lets pending work finish so the picture shows the final state.
  const QImage picture = platform::FrameWidget(dialog.get())->grab().toImage();
  EXPECT_TRUE(picture.save(TestImagePath("DlgCustomSockPt.png")));
  EXPECT_EQ(Rows(0).size(), 4u);
}

}  // namespace
