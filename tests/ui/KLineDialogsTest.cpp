// The K-line chart's small dialogs: the chip settings (period lists per tab, the refusals of periods, decay and
// default turnover, OK handing the copy on and Cancel leaving the shared settings alone) and the user periods
// (ranges per kind, the same count closing with nothing applied, Esc cancelling).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <cwchar>
#include <vector>

#include "ioview/UserCycleOwner.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "ui/DlgChouMaSetting.h"
#include "ui/DlgUserCycleSet.h"

namespace {

class KLineDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      types.push_back(r.type);
      return IDOK;
    });
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
  }
  static CString Text(const CWnd& wnd)
  {
    CString text;
    wnd.GetWindowText(text);
    return text;
  }
  static bool WholeTextSelected(const CEdit& edit)
  {
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    return start == 0 && end == Text(edit).GetLength();
  }

  std::vector<CString> boxes;
  std::vector<UINT> types;
};

std::vector<CString> ListTexts(const CListBox& list)
{
  std::vector<CString> out;
  for (int i = 0; i < list.GetCount(); i++) {
    CString text;
    list.GetText(i, text);
    out.push_back(text);
  }
  return out;
}

class ChouMaDialogTest : public KLineDialogTest
{
protected:
  void SetUp() override
  {
    KLineDialogTest::SetUp();
    ResetChouMaSettingForTest();
    ASSERT_TRUE(dialog.Create(CDlgChouMaSetting::IDD, nullptr));
  }
  void TearDown() override
  {
    dialog.DestroyWindow();
    ResetChouMaSettingForTest();
    KLineDialogTest::TearDown();
  }
  void SelectTab(int tab)
  {
    dialog.m_Tab.SetCurSel(tab);
    NMHDR nm{dialog.m_Tab.GetSafeHwnd(), (UINT_PTR)CDlgChouMaSetting::IDC_TAB, (UINT)TCN_SELCHANGE};
    dialog.SendMessage(WM_NOTIFY, CDlgChouMaSetting::IDC_TAB, (LPARAM)&nm);
  }
  void Add(const wchar_t* text)
  {
    dialog.m_EditCycle.SetWindowText(text);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChouMaSetting::IDC_ADD, BN_CLICKED), 0);
  }

  TempWorkDir work;
  CDlgChouMaSetting dialog;
};

}  // namespace

TEST_F(ChouMaDialogTest, OpensWithTheSharedSettings)
{
  EXPECT_EQ(Text(dialog), CString(L"筹码分布设置"));
  EXPECT_EQ(dialog.m_RadioAverage.GetCheck(), BST_CHECKED);
  EXPECT_EQ(dialog.m_RadioTriangle.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(Text(dialog.m_EditDecay), CString(L"1.000000"));
  EXPECT_EQ(Text(dialog.m_EditDefaultRate), CString(L"0.300000"));
  EXPECT_EQ(Text(dialog.m_EditCycle), CString(L"40"));
  EXPECT_EQ(dialog.m_Tab.GetItemCount(), 2);
  // The leading 0 is not listed.
  EXPECT_EQ(ListTexts(dialog.m_List), (std::vector<CString>{L"5日前成本", L"10日前成本", L"20日前成本", L"30日前成本",
                                                            L"60日前成本", L"100日前成本"}));
  EXPECT_EQ(dialog.m_List.GetItemData(0), (DWORD_PTR)5);
  SelectTab(1);
  EXPECT_EQ(ListTexts(dialog.m_List).front(), CString(L"5日内成本"));

  dialog.ShowWindow(SW_SHOW);
  SelectTab(0);
  Add(L"40");
  const QImage image = platform::FrameWidget(&dialog)->grab().toImage();
  image.save(TestImagePath("DlgChouMaSetting.png"));
}

TEST_F(ChouMaDialogTest, PeriodsAddedPerTabAndRefused)
{
  Add(L"40");
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles, (std::vector<int32_t>{0, 5, 10, 20, 30, 40, 60, 100}));
  EXPECT_EQ(dialog.m_Setting.m_aNearCycles, (std::vector<int32_t>{0, 5, 10, 20, 30, 60, 100}));
  EXPECT_EQ(ListTexts(dialog.m_List).size(), 7u);
  Add(L"40");  // already listed
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.size(), 8u);
  EXPECT_TRUE(boxes.empty());
  for (const wchar_t* bad : {L"601", L"0", L"-1", L"abc"}) {
    SCOPED_TRACE(bad);
    boxes.clear();
    types.clear();
    Add(bad);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CString(L"周期必须填入 1--600 之内的值"));
    EXPECT_TRUE(types[0] & MB_ICONWARNING);
    EXPECT_TRUE(WholeTextSelected(dialog.m_EditCycle));
  }
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.size(), 8u);
  Add(L"600");
  Add(L"1");
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.front(), 0);
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles[1], 1);
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.back(), 600);

  // Near tab: adds and deletes touch only its own list; without a selection delete does nothing.
  SelectTab(1);
  dialog.m_List.SetCurSel(-1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChouMaSetting::IDC_DELETE, BN_CLICKED), 0);
  EXPECT_EQ(dialog.m_Setting.m_aNearCycles.size(), 7u);
  dialog.m_List.SetCurSel(0);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChouMaSetting::IDC_DELETE, BN_CLICKED), 0);
  EXPECT_EQ(dialog.m_Setting.m_aNearCycles, (std::vector<int32_t>{0, 10, 20, 30, 60, 100}));
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.size(), 10u);
}

TEST_F(ChouMaDialogTest, DecayAndDefaultTurnoverRanges)
{
  struct Case
  {
    const wchar_t* decay;
    const wchar_t* rate;
    bool ok;
    float wantDecay;
    float wantRate;
  };
  const Case cases[] = {
    {L"0.05", L"0.3", false, 0, 0}, {L"12", L"0.3", false, 0, 0},  {L"x", L"0.3", false, 0, 0},
    {L"0.1", L"0.3", true, 0.1f, 0.003f}, {L"10", L"99.9", true, 10.0f, 0.999f}, {L"2", L"100", false, 0, 0},
    {L"2", L"-0.1", false, 0, 0},   {L"2", L"0", true, 2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decay);
    SCOPED_TRACE(c.rate);
    CDlgChouMaSetting d;
    ASSERT_TRUE(d.Create(CDlgChouMaSetting::IDD, nullptr));
    boxes.clear();
    d.m_EditDecay.SetWindowText(c.decay);
    d.m_EditDefaultRate.SetWindowText(c.rate);
    d.m_RadioAverage.SetCheck(BST_UNCHECKED);
    d.m_RadioTriangle.SetCheck(BST_CHECKED);
    d.OnOK();
    if (c.ok) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_FLOAT_EQ(d.m_Setting.m_fTradeRateRatio, c.wantDecay);
      EXPECT_FLOAT_EQ(d.m_Setting.m_fDefaultTradeRate, c.wantRate);
      EXPECT_EQ(d.m_Setting.m_iAlgorithm, 1);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      const bool decayBad = CString(c.decay) != L"2";
      EXPECT_EQ(boxes[0], decayBad ? CString(L"历史衰减系数必须填入 0.1--10.0 之内的值")
                                   : CString(L"默认换手率必须填入 0.0--99.9% 之内的值"));
      EXPECT_TRUE(WholeTextSelected(decayBad ? d.m_EditDecay : d.m_EditDefaultRate));
    }
    d.DestroyWindow();
  }
}

TEST_F(ChouMaDialogTest, OkHandsTheCopyOnAndCancelDiscardsIt)
{
  T_ChouMaSetting before;
  GetChouMaSetting(before);
  // Cancel after adding and deleting.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& c = dynamic_cast<CDlgChouMaSetting&>(d);
    c.m_EditCycle.SetWindowText(L"45");
    c.OnAddCycle();
    c.m_List.SetCurSel(0);
    c.OnDeleteCycle();
    c.m_EditDecay.SetWindowText(L"3");
    c.OnCancel();
    return IDCANCEL;
  });
  EXPECT_EQ(ShowChouMaSettingDialog(), 0);
  T_ChouMaSetting after;
  GetChouMaSetting(after);
  EXPECT_EQ(after, before);

  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& c = dynamic_cast<CDlgChouMaSetting&>(d);
    c.m_EditCycle.SetWindowText(L"45");
    c.OnAddCycle();
    c.m_EditDecay.SetWindowText(L"3");
    c.OnOK();
    return IDOK;
  });
  EXPECT_EQ(ShowChouMaSettingDialog(), 1);
  GetChouMaSetting(after);
  EXPECT_FLOAT_EQ(after.m_fTradeRateRatio, 3.0f);
  EXPECT_EQ(after.m_aFarCycles, (std::vector<int32_t>{0, 5, 10, 20, 30, 45, 60, 100}));
}

namespace {

struct CRecordingCycleOwner : IUserCycleOwner
{
  void SetUserCycle(int iKind, int iValue) override { calls.emplace_back(iKind, iValue); }
  std::vector<std::pair<int, int>> calls;
};

}  // namespace

TEST_F(KLineDialogTest, UserCycleRangesPerKind)
{
  struct Case
  {
    int kind;
    int start;
    const wchar_t* typed;
    bool closes;
    bool applied;
  };
  const Case cases[] = {
    {8, 10, L"10", true, false},  {8, 10, L"20", true, true},   {8, 10, L"365", false, false},
    {8, 10, L"0", false, false},  {8, 10, L"364", true, true},  {7, 5, L"720", true, true},
    {7, 5, L"721", false, false}, {7, 5, L"1", true, true},     {8, 10, L"2.5", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.kind);
    CRecordingCycleOwner owner;
    boxes.clear();
    static Case s_case;
    static bool s_ended;
    s_case = c;
    s_ended = false;
    CDialog::SetModalTestHook([this](CDialog& d) -> INT_PTR {
      auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
      EXPECT_EQ(Text(u.m_Edit), CString::Formatted(L"%d", s_case.start));
      u.m_Edit.SetWindowText(s_case.typed);
      u.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgUserCycleSet::IDC_OK_BUTTON, BN_CLICKED), 0);
      if (u.m_bApplied || boxes.empty()) {
        s_ended = true;
        return IDOK;
      }
      EXPECT_TRUE(WholeTextSelected(u.m_Edit));
      u.OnCancel();
      return IDCANCEL;
    });
    const int answer = RunUserCycleDialog(&owner, c.kind, c.start);
    EXPECT_EQ(s_ended, c.closes);
    EXPECT_EQ(answer, c.closes ? IDOK : IDCANCEL);
    if (c.applied) {
      ASSERT_EQ(owner.calls.size(), 1u);
      EXPECT_EQ(owner.calls[0], std::make_pair(c.kind, (int)std::wcstol(c.typed, nullptr, 10)));
    } else {
      EXPECT_TRUE(owner.calls.empty());
    }
    if (!c.closes) {
      ASSERT_EQ(boxes.size(), 1u);
      if (CString(c.typed) != L"2.5")
        EXPECT_EQ(boxes[0], c.kind == 8 ? CString(L"请输入 1 - 364 天") : CString(L"请输入 1 - 720 分钟"));
    }
  }
}

TEST_F(KLineDialogTest, UserCycleLabelsAndEscape)
{
  for (int kind : {7, 8}) {
    CDlgUserCycleSet d;
    d.SetCycle(kind, 3);
    ASSERT_TRUE(d.Create(CDlgUserCycleSet::IDD, nullptr));
    EXPECT_EQ(Text(d), CString(L"自定义周期设置"));
    EXPECT_EQ(Text(*d.GetDlgItem(CDlgUserCycleSet::IDC_LABEL)), kind == 8 ? CString(L"多日线:") : CString(L"多分钟:"));
    EXPECT_EQ(Text(*d.GetDlgItem(CDlgUserCycleSet::IDC_RANGE)),
              kind == 8 ? CString(L"天    ( 1 - 364)") : CString(L"分    ( 1 - 720)"));
    if (kind == 8) {
      d.ShowWindow(SW_SHOW);
      platform::FrameWidget(&d)->grab().toImage().save(TestImagePath("DlgUserCycleSet.png"));
    }
    d.DestroyWindow();
  }
  // Esc cancels and applies nothing.
  CRecordingCycleOwner owner;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
    u.m_Edit.SetWindowText(L"30");
    QTest::keyClick(u.m_Edit.GetWidget(), Qt::Key_Escape);
    return IDCANCEL;
  });
  EXPECT_EQ(RunUserCycleDialog(&owner, 8, 10), IDCANCEL);
  EXPECT_TRUE(owner.calls.empty());
}
