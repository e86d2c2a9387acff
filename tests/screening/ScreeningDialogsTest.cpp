// The target-block dialog, the custom condition dialog and the custom picking dialog over a user-block store
// and the real offline store of the run: the delete button's states, a new block, OK on an empty list, the
// condition texts, editing the conditions, and a field run whose hits replace the target block.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "features/screening/SelectStockStruct.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/screening/ScreeningTestSupport.h"
#include "ui/DlgBlockSet.h"
#include "ui/screening/DlgChooseStockBlock.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ui/screening/DlgCustomCondition.h"
#include "ui/screening/DlgCustomStock.h"

using namespace screeningtest;

namespace {

class ScreeningDialogsTest : public ScreeningFixture
{
protected:
  void SetUp() override
  {
    ScreeningFixture::SetUp();
    Model({{0, {L"600000", L"600001"}}});
  }
  std::vector<CString> Names(CListBox& list) { return ListBoxTexts(list); }
};

TEST_F(ScreeningDialogsTest, TargetBlockDeleteButtonStates)
{
  struct Case
  {
    const char* what;
    std::vector<CString> blocks;
    std::vector<CString> server;
    int select;
    bool enabled;
  } cases[] = {
      {"one block", {L"甲"}, {}, 0, false},
      {"two blocks", {L"甲", L"乙"}, {}, 1, true},
      {"a server block selected", {L"甲", L"乙"}, {L"乙"}, 1, false},
      {"another block selected", {L"甲", L"乙"}, {L"乙"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<CString, std::vector<CMerch*>>> blocks;
    for (const CString& b : c.blocks) blocks.push_back({b, {}});
    UserBlocks(blocks, c.server);
    CDlgChooseStockBlock d(nullptr, &users);
    ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, nullptr));
    EXPECT_TRUE(d.GetKeyRouting().IsHeld());
    d.GetList().SetCurSel(c.select);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChooseStockBlock::IDC_BLOCKS, LBN_SELCHANGE), 0);
    EXPECT_EQ(d.GetDeleteButton().IsWindowEnabled() != FALSE, c.enabled);
    d.DestroyWindow();
  }
}

TEST_F(ScreeningDialogsTest, TargetBlockNewDeleteAndOk)
{
  UserBlocks({{L"甲", {}}, {L"乙", {}}}, {L"乙"});
  CDlgChooseStockBlock d(nullptr, &users);
  ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, nullptr));
  // A new block: appended and selected; the key routing is given up around the settings dialog.
  bool heldInside = true;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    heldInside = d.GetKeyRouting().IsHeld();
    auto& set = static_cast<CDlgBlockSet&>(dialog);
    set.GetNameEdit().SetWindowText(L"丙");
    set.OnOK();
    return IDOK;
  });
  d.OnNewBlock();
  CDialog::SetModalTestHook(nullptr);
  EXPECT_FALSE(heldInside);
  EXPECT_TRUE(d.GetKeyRouting().IsHeld());
  EXPECT_EQ(Names(d.GetList()), (std::vector<CString>{L"甲", L"乙", L"丙"}));
  EXPECT_EQ(d.GetList().GetCurSel(), 2);
  ASSERT_TRUE(users.FindBlockByName(L"丙"));
  // The server block is refused even when asked directly; another is deleted after the question.
  d.GetList().SetCurSel(1);
  d.OnDeleteBlock();
  EXPECT_EQ(boxes.back(), CString(L"无法删除服务器同步板块！"));
  d.GetList().SetCurSel(0);
  boxAnswer = IDYES;
  d.OnDeleteBlock();
  EXPECT_EQ(boxes.back(), CString(L"确定删除板块?"));
  EXPECT_EQ(Names(d.GetList()), (std::vector<CString>{L"乙", L"丙"}));
  EXPECT_FALSE(users.FindBlockByName(L"甲"));
  d.OnOK();
  EXPECT_EQ(d.GetResult().m_eType, EBTUserBlock);
  EXPECT_EQ(d.GetResult().m_StrBlockName, CString(L"丙"));
  d.DestroyWindow();

  UserBlocks({});
  CDlgChooseStockBlock empty(nullptr, &users);
  ASSERT_TRUE(empty.Create(CDlgChooseStockBlock::IDD, nullptr));
  empty.OnOK();
  EXPECT_TRUE(empty.HasEnded());
  EXPECT_EQ(empty.GetResult().m_eType, EBTNone);
  EXPECT_TRUE(empty.GetResult().m_StrBlockName.IsEmpty());
  empty.DestroyWindow();
}

TEST_F(ScreeningDialogsTest, ConditionTexts)
{
  TranslateSelectStockUnits();
  struct Case
  {
    T_CustomCdtCell cell;
    CString name, unit, description;
  } cases[] = {
      {{6, -1, 10}, L"最新", L"元", L"最新< 10.00 元"},
      {{1000, 1, 80}, L"KDJ中的J值", L"", L"KDJ中的J值> 80.00 "},
      {{77, 0, 12.345f}, L"总股本(万)", L"万股", L"总股本(万)= 12.35 万股"},
      {{17, 7, 1}, L"量比", L"", L"量比 1.00 "},
      {{-2, 1, 0}, L"", L"", L"> 0.00 "},
      {{500, 1, 0}, L"", L"", L"> 0.00 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell.m_iId);
    EXPECT_EQ(c.cell.GetFieldName(), c.name);
    EXPECT_EQ(c.cell.GetUnit(), c.unit);
    EXPECT_EQ(c.cell.GetDescription(), c.description);
  }
}

TEST_F(ScreeningDialogsTest, TheConditionDialogAddsAndModifies)
{
  struct Case
  {
    int add;
    T_CustomCdtCell cell;
    const wchar_t* title;
    int shownIndex;
    const wchar_t* shownValue;
    int pick;
    const wchar_t* typed;
    int cmp;
    float value;
  } cases[] = {
      {0, {6, 1, 2.5f}, L"修改定制条件", 2, L"2.5", 1, L"10", 0, 10.0f},
      {1, {6, -1, 0}, L"增加定制条件", 0, L"0", 2, L"3.25", 1, 3.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CDlgCustomCondition d;
    d.SetCondition(c.add, c.cell, L"最新", L"元");
    ASSERT_TRUE(d.Create(CDlgCustomCondition::IDD, nullptr));
    CString title, value;
    d.GetWindowText(title);
    EXPECT_EQ(title, CString(c.title));
    EXPECT_EQ(d.GetCompareBox().GetCurSel(), c.shownIndex);
    d.GetValueEdit().GetWindowText(value);
    EXPECT_EQ(value, CString(c.shownValue));
    d.GetCompareBox().SetCurSel(c.pick);
    d.GetValueEdit().SetWindowText(c.typed);
    d.OnOK();
    T_CustomCdtCell out;
    d.GetCondition(out);
    EXPECT_EQ(out.m_iId, 6);
    EXPECT_EQ(out.m_iCmp, c.cmp);
    EXPECT_EQ(out.m_fValue, c.value);
    d.DestroyWindow();
  }
}

TEST_F(ScreeningDialogsTest, CustomPickingEditsItsConditions)
{
  UserBlocks({{L"自选", {}}});
  CDlgCustomStock d(nullptr, &users);
  ASSERT_TRUE(d.Create(CDlgCustomStock::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  EXPECT_EQ(d.GetFieldGroup(), 1);
  EXPECT_FALSE(d.GetGroupRadio(0).IsWindowVisible());
  EXPECT_EQ(d.GetFieldList().GetItemCount(), 10);
  EXPECT_EQ(d.GetFieldList().GetItemText(0, 0), CString(L"最新"));
  // Adding without a field selected warns; then three conditions through the condition dialog.
  d.OnAddCondition();
  EXPECT_EQ(boxes.back(), CString(L"请选择条件"));
  const auto add = [&](int row, int pick, const wchar_t* typed) {
    d.GetFieldList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      auto& cond = static_cast<CDlgCustomCondition&>(dialog);
      cond.GetCompareBox().SetCurSel(pick);
      cond.GetValueEdit().SetWindowText(typed);
      cond.OnOK();
      return IDOK;
    });
    d.OnAddCondition();
    CDialog::SetModalTestHook(nullptr);
    d.GetFieldList().SetItemState(row, 0, LVIS_SELECTED);
  };
  add(0, 0, L"10");  // 最新 < 10
  add(1, 2, L"5");   // 开盘 > 5
  d.SetFieldGroup(2);
  EXPECT_EQ(d.GetFieldList().GetItemText(0, 0), CString(L"KDJ中的J值"));
  add(0, 1, L"50");  // J = 50
  EXPECT_EQ(Names(d.GetConditionList()),
            (std::vector<CString>{L"最新< 10.00 元", L"开盘> 5.00 元", L"KDJ中的J值= 50.00 "}));
  // A cancelled modification leaves the condition, and the list is rebuilt.
  d.GetConditionList().SetCurSel(1);
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  d.OnModifyCondition();
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(d.GetConditions()[1].m_iCmp, 1);
  EXPECT_EQ(d.GetConditionList().GetCurSel(), 1);
  // Deleting the middle one keeps the first and the third, the second entry selected.
  boxAnswer = IDYES;
  d.OnDeleteCondition();
  EXPECT_EQ(boxes.back(), CString(L"确认删除?"));
  EXPECT_EQ(Names(d.GetConditionList()), (std::vector<CString>{L"最新< 10.00 元", L"KDJ中的J值= 50.00 "}));
  EXPECT_EQ(d.GetConditionList().GetCurSel(), 1);
  const QImage picture = platform::FrameWidget(&d)->grab().toImage();
  EXPECT_TRUE(picture.save(TestImagePath("DlgCustomStock.png")));
  d.DestroyWindow();
}

TEST_F(ScreeningDialogsTest, CustomPickingRunsTheFieldRunIntoTheTargetBlock)
{
  UserBlocks({{L"自选", {Merch(0, L"600001")}}});
  Price(0, L"600000", [](CRealtimePrice& p) { p.m_fPriceNew = 8; });
  Price(0, L"600001", [](CRealtimePrice& p) { p.m_fPriceNew = 12; });
  CDlgCustomStock d(nullptr, &users);
  ASSERT_TRUE(d.Create(CDlgCustomStock::IDD, nullptr));
  // The input check in order.
  d.StartSelect();
  d.GetFieldList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    static_cast<CDlgCustomCondition&>(dialog).GetValueEdit().SetWindowText(L"10");
    static_cast<CDlgCustomCondition&>(dialog).OnOK();
    return IDOK;
  });
  d.OnAddCondition();
  CDialog::SetModalTestHook(nullptr);
  d.StartSelect();
  CDlgChooseStockVar::SetChooseHook([this](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    out.Add(Merch(0, L"600001"));
    out.Add(Merch(0, L"600000"));
    return 1;
  });
  d.OnChooseMerchs();
  CDlgChooseStockVar::SetChooseHook(nullptr);
  d.StartSelect();
  EXPECT_EQ(boxes, (std::vector<CString>{L"请设置选股条件.", L"请设置选股商品.", L"请设置选股入板块!"}));
  T_Block target;
  target.m_StrName = L"自选";
  d.SetTargetBlock(target);
  d.StartSelect();
  ASSERT_TRUE(d.IsRunning());
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsRunning(); }));
  EXPECT_EQ(Members(L"自选"), std::vector<CString>{L"600000"});
  ASSERT_EQ(frame.shownBlocks.size(), 1u);
  ASSERT_EQ(frame.shownBlocks[0].m_aMerchs.GetSize(), 1);
  EXPECT_EQ(frame.shownBlocks[0].m_aMerchs[0]->m_StrCode, CString(L"600000"));
  d.DestroyWindow();
}

// 停止选股 during a run of four workers: the run is held while "是否停止选股?" is up, so 是 keeps what was screened
// before the question (each worker finishes the merchandise in hand).
TEST_F(ScreeningDialogsTest, CustomPickingStopHoldsTheRunWhileItAsks)
{
  constexpr int kWorkers = 4, kFirst = 20;
  std::vector<CString> codes;
  for (int i = 0; i < 300; ++i) codes.push_back(CString::Formatted(L"%06d", 300000 + i));
  Model({{1, codes}});
  for (const CString& code : codes) Price(1, code, [](CRealtimePrice& p) { p.m_fPriceNew = 8; });
  UserBlocks({{L"自选", {}}});
  CDlgCustomStock d(nullptr, &users);
  ASSERT_TRUE(d.Create(CDlgCustomStock::IDD, nullptr));
  d.GetCentre()->SetWorkerCount(kWorkers);
  d.GetFieldList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    static_cast<CDlgCustomCondition&>(dialog).GetValueEdit().SetWindowText(L"10");
    static_cast<CDlgCustomCondition&>(dialog).OnOK();
    return IDOK;
  });
  d.OnAddCondition();
  CDialog::SetModalTestHook(nullptr);
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    for (const CString& code : codes) out.Add(Merch(1, code));
    return 1;
  });
  d.OnChooseMerchs();
  CDlgChooseStockVar::SetChooseHook(nullptr);
  T_Block target;
  target.m_StrName = L"自选";
  d.SetTargetBlock(target);
  const int readsBefore = store->Reads();
  store->HoldAfter(readsBefore + kFirst);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgCustomStock::IDC_RUN, BN_CLICKED), 0);
  ASSERT_TRUE(d.IsRunning());
  const int inHand = readsBefore + kFirst + kWorkers;
  ASSERT_TRUE(ProcessUntil([&] { return store->Reads() >= inHand; }));
  int readsAtAnswer = -1;
  boxes.clear();
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    readsAtAnswer = ReadsWhileStopIsAsked(*store, *d.GetCentre(), kWorkers, inHand);
    return IDYES;
  });
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgCustomStock::IDC_RUN, BN_CLICKED), 0);  // 停止选股
  EXPECT_EQ(boxes, std::vector<CString>{L"是否停止选股?"});
  EXPECT_EQ(readsAtAnswer, inHand) << "the run went on while the question was up";
  ASSERT_TRUE(ProcessUntil([&] { return !d.IsRunning(); }));
  EXPECT_EQ(d.GetSelectedCount(), kFirst + kWorkers);
  EXPECT_EQ((int)Members(L"自选").size(), kFirst + kWorkers);
  RecordBoxes();
  d.DestroyWindow();
}

// Closed with its close box during a run, the dialog only stops the run: the target block keeps its members and
// no report comes up.
TEST_F(ScreeningDialogsTest, CustomPickingClosedDuringARunLeavesTheTargetBlock)
{
  UserBlocks({{L"自选", {Merch(0, L"600001")}}});
  Price(0, L"600000", [](CRealtimePrice& p) { p.m_fPriceNew = 8; });
  Price(0, L"600001", [](CRealtimePrice& p) { p.m_fPriceNew = 12; });
  CDlgCustomStock d(nullptr, &users);
  ASSERT_TRUE(d.Create(CDlgCustomStock::IDD, nullptr));
  d.GetFieldList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    static_cast<CDlgCustomCondition&>(dialog).GetValueEdit().SetWindowText(L"10");
    static_cast<CDlgCustomCondition&>(dialog).OnOK();
    return IDOK;
  });
  d.OnAddCondition();
  CDialog::SetModalTestHook(nullptr);
  CDlgChooseStockVar::SetChooseHook([this](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    out.Add(Merch(0, L"600001"));
    out.Add(Merch(0, L"600000"));
    return 1;
  });
  d.OnChooseMerchs();
  CDlgChooseStockVar::SetChooseHook(nullptr);
  T_Block target;
  target.m_StrName = L"自选";
  d.SetTargetBlock(target);
  d.StartSelect();
  ASSERT_TRUE(d.IsRunning()) << "the run's end has not reached the dialog yet";
  d.SendMessage(WM_CLOSE);
  EXPECT_FALSE(d.IsRunning());
  EXPECT_FALSE(d.IsWindowVisible());
  Drain();
  EXPECT_EQ(Members(L"自选"), std::vector<CString>{L"600001"});
  EXPECT_TRUE(frame.shownBlocks.empty());
  d.DestroyWindow();
}

}  // namespace
