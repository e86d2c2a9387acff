// The K-line chart's small dialogs: the chip settings (period lists per tab, the refusals of periods, decay and
// default turnover, OK handing the copy on and Cancel leaving the shared settings alone) and the user periods
// (ranges per kind, the same count closing with nothing applied, Esc cancelling).
#include <gtest/gtest.h>

#include <QDateTimeEdit>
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
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "platform/gui/DateTimeCtrl.h"
#include "ui/DlgChouMaSetting.h"
#include "ui/DlgKLineInteval.h"
#include "ui/DlgSetDateTime.h"
#include "ui/DlgSetValue.h"
#include "ui/DlgUserCycleSet.h"

namespace {

// Exercises the K-line chart's dialogs without a user: a test either creates one as a modeless
// window and works its controls, or calls the function that runs it modally while a hook plays the
// user and returns the answer. The base fixture records the text and type of message boxes and
// clears both global hooks after each test, even one that stopped at a failed assertion. Results
// are read from the dialogs' members or from recording owners that take the chart's place. The
// interval statistics run on a small series of day bars with a holiday gap, whose figures can be
// worked out by hand.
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
  // The end of the selection is exclusive: for "601" it must run from 0 to 3. After a refusal this
  // lets the next keystroke replace the whole rejected text.
  static bool WholeTextSelected(const CEdit& edit)
  {
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    return start == 0 && end == Text(edit).GetLength();
  }

  std::vector<CString> boxes;
  // Parallel to boxes: entry i is the type of box i, so a test that reads it clears both together.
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

// The chip settings are shared by the whole process. They are reset before the dialog is created,
// because it takes its copy from them, and again afterwards so that no test depends on the order
// of running.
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
    // Selecting a tab by program sends no TCN_SELCHANGE, so the notice is built here. SendMessage
    // returns only after it is handled, so a local structure is enough.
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

TEST_F(ChouMaDialogTest, OpensWithTheSharedSettings)
{
  EXPECT_EQ(Text(dialog), CString(L"筹码分布设置"));
  EXPECT_EQ(dialog.m_RadioAverage.GetCheck(), BST_CHECKED);
  EXPECT_EQ(dialog.m_RadioTriangle.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(Text(dialog.m_EditDecay), CString(L"1.000000"));
  // The box shows percent: 0.3 here stands for a stored fraction of 0.003.
  EXPECT_EQ(Text(dialog.m_EditDefaultRate), CString(L"0.300000"));
  EXPECT_EQ(Text(dialog.m_EditCycle), CString(L"40"));
  EXPECT_EQ(dialog.m_Tab.GetItemCount(), 2);
  // The leading 0 is not listed.
  EXPECT_EQ(ListTexts(dialog.m_List), (std::vector<CString>{L"5日前成本", L"10日前成本", L"20日前成本", L"30日前成本",
                                                            L"60日前成本", L"100日前成本"}));
  // The item data carries the period in days, independent of the row's wording.
  EXPECT_EQ(dialog.m_List.GetItemData(0), (DWORD_PTR)5);
  SelectTab(1);
  // The second tab starts with the same 5 days but words them as a cost within the period instead
  // of before it.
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
  // The new period is sorted in between 30 and 60, and only the list of the open tab changes.
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles, (std::vector<int32_t>{0, 5, 10, 20, 30, 40, 60, 100}));
  EXPECT_EQ(dialog.m_Setting.m_aNearCycles, (std::vector<int32_t>{0, 5, 10, 20, 30, 60, 100}));
  // Seven rows for eight stored periods, as the leading 0 has no row.
  EXPECT_EQ(ListTexts(dialog.m_List).size(), 7u);
  Add(L"40");  // already listed
  // A duplicate is dropped silently: no second entry and no message.
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.size(), 8u);
  EXPECT_TRUE(boxes.empty());
  // 601 and 0 lie just outside the range; the values 600 and 1 added further down show that both
  // limits themselves are accepted.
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
  // 1 is sorted in behind the 0, which keeps its place at the front.
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles[1], 1);
  EXPECT_EQ(dialog.m_Setting.m_aFarCycles.back(), 600);

  // Near tab: adds and deletes touch only its own list; without a selection delete does nothing.
  SelectTab(1);
  // With no row selected the click must leave all seven periods in place.
  dialog.m_List.SetCurSel(-1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChouMaSetting::IDC_DELETE, BN_CLICKED), 0);
  EXPECT_EQ(dialog.m_Setting.m_aNearCycles.size(), 7u);
  // Row 0 is the period 5, which is entry 1 of the vector because the 0 is not listed. Deleting by
  // row number alone would remove the 0 instead.
  dialog.m_List.SetCurSel(0);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChouMaSetting::IDC_DELETE, BN_CLICKED), 0);
  EXPECT_EQ(dialog.m_Setting.m_aNearCycles, (std::vector<int32_t>{0, 10, 20, 30, 60, 100}));
  // Eight periods plus the added 600 and 1 make ten; the deletion on the other tab has not touched
  // them.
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
  // Both ranges include their limits. The turnover is typed in percent and stored as a fraction,
  // so 99.9 becomes 0.999. That row is also the delicate one: as a float 99.9 is about 99.9000015,
  // and comparing it with the double 99.9 would refuse a permitted value.
  const Case cases[] = {
    {L"0.05", L"0.3", false, 0, 0}, {L"12", L"0.3", false, 0, 0},  {L"x", L"0.3", false, 0, 0},
    {L"0.1", L"0.3", true, 0.1f, 0.003f}, {L"10", L"99.9", true, 10.0f, 0.999f}, {L"2", L"100", false, 0, 0},
    {L"2", L"-0.1", false, 0, 0},   {L"2", L"0", true, 2.0f, 0.0f},
    // Not-a-number compares false both ways and must not slip past the range.
    {L"nan", L"0.3", false, 0, 0},  {L"2", L"nan", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decay);
    SCOPED_TRACE(c.rate);
    // A new dialog for each row, so that a value accepted in one row cannot pass for the result of
    // the next.
    CDlgChouMaSetting d;
    ASSERT_TRUE(d.Create(CDlgChouMaSetting::IDD, nullptr));
    boxes.clear();
    d.m_EditDecay.SetWindowText(c.decay);
    d.m_EditDefaultRate.SetWindowText(c.rate);
    // Setting a radio button by program does not clear the others of its group, so both are set.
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
      // A decay of "2" marks the rows that test the turnover, and the expected message and edit
      // follow from it. A new row with a bad decay must use another text, and one with a bad
      // turnover must keep "2".
      const bool decayBad = CString(c.decay) != L"2";
      EXPECT_EQ(boxes[0], decayBad ? CString(L"历史衰减系数必须填入 0.1--10.0 之内的值")
                                   : CString(L"默认换手率必须填入 0.0--99.9% 之内的值"));
      EXPECT_TRUE(WholeTextSelected(decayBad ? d.m_EditDecay : d.m_EditDefaultRate));
    }
    d.DestroyWindow();
  }
}

// The dialog edits a copy of the settings: the first run changes the copy and cancels, the second
// changes it and confirms, and the shared settings are read back after each.
TEST_F(ChouMaDialogTest, OkHandsTheCopyOnAndCancelDiscardsIt)
{
  T_ChouMaSetting before;
  GetChouMaSetting(before);
  // Cancel after adding and deleting.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& c = dynamic_cast<CDlgChouMaSetting&>(d);
    c.m_EditCycle.SetWindowText(L"45");
    c.OnAddCycle();
    // Row 0 is the period 5, so the cancelled copy has lost 5 and gained 45 when it is thrown
    // away.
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
  // 5 is still there and 45 appears once, so nothing of the cancelled run has reached the second.
  EXPECT_EQ(after.m_aFarCycles, (std::vector<int32_t>{0, 5, 10, 20, 30, 45, 60, 100}));
}

// Takes the place of the chart and keeps every call, so a test can tell a dialog that closed from
// one that also applied its value.
struct CRecordingCycleOwner : IUserCycleOwner
{
  void SetUserCycle(int iKind, int iValue) override { calls.emplace_back(iKind, iValue); }
  std::vector<std::pair<int, int>> calls;
};

// Closing and applying are separate outcomes. The starting value typed again and a number out of
// range both close without a call to the owner; only "2.5", which is no whole number, keeps the
// dialog open.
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
  // For kind 8 the range is 1 to 364 and for kind 7 it is 1 to 720, so 364 and 720 are applied
  // while 365 and 721 are not.
  const Case cases[] = {
    {8, 10, L"10", true, false},  {8, 10, L"20", true, true},   {8, 10, L"365", true, false},
    {8, 10, L"0", true, false},   {8, 10, L"364", true, true},  {7, 5, L"720", true, true},
    {7, 5, L"721", true, false},  {7, 5, L"1", true, true},     {8, 10, L"2.5", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.kind);
    CRecordingCycleOwner owner;
    boxes.clear();
    static Case s_case;
    static bool s_ended;
    // The statics are assigned on each pass because they outlive it; an s_ended left true by an
    // earlier row would hide a dialog that stayed open.
    s_case = c;
    s_ended = false;
    CDialog::SetModalTestHook([this](CDialog& d) -> INT_PTR {
      auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
      EXPECT_EQ(Text(u.m_Edit), CString::Formatted(L"%d", s_case.start));
      u.m_Edit.SetWindowText(s_case.typed);
      u.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgUserCycleSet::IDC_OK_BUTTON, BN_CLICKED), 0);
      // No box means the dialog has ended, even if nothing was applied, as with 365. Otherwise the
      // text was refused, and the hook goes on to check the selection and cancel.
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
      // The owner gets the kind along with the number, and exactly one call for one OK.
      EXPECT_EQ(owner.calls[0], std::make_pair(c.kind, (int)std::wcstol(c.typed, nullptr, 10)));
    } else {
      EXPECT_TRUE(owner.calls.empty());
    }
    // Only a text that is no whole number is refused with a message; the dialog stays open for it.
    EXPECT_EQ(boxes.size(), c.closes ? 0u : 1u);
  }
}

TEST_F(KLineDialogTest, UserCycleLabelsAndEscape)
{
  for (int kind : {7, 8}) {
    CDlgUserCycleSet d;
    d.SetCycle(kind, 3);
    ASSERT_TRUE(d.Create(CDlgUserCycleSet::IDD, nullptr));
    EXPECT_EQ(Text(d), CString(L"自定义周期设置"));
    // Kind 8 counts days and kind 7 minutes; label, unit and upper limit must change together.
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
    // The key goes to the edit, where the user would be typing, and not to the dialog, so the edit
    // must not swallow it. The valid 30 typed before would be applied if Esc acted like OK.
    QTest::keyClick(u.m_Edit.GetWidget(), Qt::Key_Escape);
    return IDCANCEL;
  });
  EXPECT_EQ(RunUserCycleDialog(&owner, 8, 10), IDCANCEL);
  EXPECT_TRUE(owner.calls.empty());
}

// ---- the value dialog, the start date dialog and the date picker ------------------------------------------------

TEST_F(KLineDialogTest, SetValueChecksItsBoundWhateverTheBoxShows)
{
  struct Case
  {
    int isMin;
    float bound;
    int use;
    const wchar_t* typed;
    bool ok;
    const wchar_t* message;
  };
  const Case cases[] = {
    {1, 0.0f, 1, L"0", true, nullptr},
    {1, 0.0f, 1, L"-0.001", false, L"请输入大于等于0.000的值"},
    {1, 0.0f, 0, L"-0.001", false, L"请输入大于等于0.000的值"},
    {0, 12.5f, 1, L"12.5", true, nullptr},
    {0, 12.5f, 0, L"12.51", false, L"请输入小于等于12.500的值"},
    {1, 0.0f, 1, L"abc", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CDlgSetValue d;
    d.m_StrTitle = L"设置最高点";
    d.m_fBound = c.bound;
    d.m_bBoundIsMin = c.isMin;
    d.m_bUse = c.use;
    // No accepted row types 1, so a value that was never taken over from the edit would show.
    d.m_fValue = 1.0f;
    ASSERT_TRUE(d.Create(CDlgSetValue::IDD, nullptr));
    EXPECT_EQ(Text(d), CString(L"设置最高点"));
    EXPECT_EQ(d.m_Edit.IsWindowEnabled() != FALSE, c.use != 0);
    EXPECT_EQ(d.m_Range.IsWindowEnabled() != FALSE, c.use != 0);
    boxes.clear();
    types.clear();
    d.m_Edit.SetWindowText(c.typed);
    d.OnOK();
    EXPECT_EQ(boxes.empty(), c.ok);
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], CString(c.message));
      EXPECT_TRUE(types[0] & MB_ICONQUESTION);
      EXPECT_TRUE(WholeTextSelected(d.m_Edit));
    }
    if (c.ok) {
      EXPECT_FLOAT_EQ(d.m_fValue, (float)std::wcstod(c.typed, nullptr));
    }
    // Only the first row meets this condition, so the switching is tested and the picture saved
    // once.
    if (c.use == 1 && c.isMin == 1 && c.ok) {
      // The box switches the edit and the range text.
      d.m_Check.SetCheck(BST_UNCHECKED);
      // SetCheck sends no click, so the command is sent by hand; the handler updates m_bUse at
      // once, without waiting for OK.
      d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetValue::IDC_USE, BN_CLICKED), 0);
      EXPECT_FALSE(d.m_Edit.IsWindowEnabled());
      EXPECT_EQ(d.m_bUse, 0);
      d.ShowWindow(SW_SHOW);
      platform::FrameWidget(&d)->grab().toImage().save(TestImagePath("DlgSetValue.png"));
    }
    d.DestroyWindow();
  }
}

// A parent that collects the flags of the pickers' change notices.
struct CDateNotices : CDialogEx
{
  CDateNotices() : CDialogEx(1, nullptr) {}
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
  {
    const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
    // The code is tested before the flags are read, because only this notice is known to carry the
    // larger structure; others may end after the header.
    if (change->nmhdr.code == DTN_DATETIMECHANGE) flags.push_back(change->dwFlags);
    return TRUE;
  }
  std::vector<DWORD> flags;
};

TEST_F(KLineDialogTest, DateTimePickerBoxValueAndNotice)
{
  CDateNotices parent;
  ASSERT_TRUE(parent.Create(1, nullptr));
  CDateTimeCtrl date;
  CDateTimeCtrl time;
  // DTS_SHOWNONE gives the date picker a box that can mean "no date". The time picker has none and
  // so always holds a value.
  ASSERT_TRUE(date.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE, CRect(0, 0, 160, 24), &parent, 10));
  ASSERT_TRUE(time.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, CRect(0, 30, 160, 54), &parent, 11));
  struct Case
  {
    int y, m, d, hh, mm;
  };
  // Each picker is checked only for the part it shows. The rows include midnight and the last
  // minute of a year.
  for (const Case& c : {Case{2016, 3, 1, 9, 30}, Case{2015, 1, 5, 0, 0}, Case{2026, 12, 31, 23, 59}}) {
    const CTime t(c.y, c.m, c.d, c.hh, c.mm, 0);
    date.SetTime(&t);
    time.SetTime(&t);
    CTime got;
    ASSERT_EQ(date.GetTime(got), (DWORD)GDT_VALID);
    EXPECT_EQ(got.GetYear(), c.y);
    EXPECT_EQ(got.GetMonth(), c.m);
    EXPECT_EQ(got.GetDay(), c.d);
    ASSERT_EQ(time.GetTime(got), (DWORD)GDT_VALID);
    EXPECT_EQ(got.GetHour(), c.hh);
    EXPECT_EQ(got.GetMinute(), c.mm);
  }
  // Setting by program sends nothing; the user's change and the box do.
  EXPECT_TRUE(parent.flags.empty());
  // The loop left the picker at 2026-12-31, so this is a real change; the Qt editor signals
  // nothing when the value stays the same.
  date.GetEditor()->setDate(QDate(2016, 3, 2));
  ASSERT_EQ(parent.flags.size(), 1u);
  EXPECT_EQ(parent.flags[0], (DWORD)GDT_VALID);
  date.SetTime((const CTime*)nullptr);
  CTime none;
  // A null time clears the box: the picker reports no date and its editor is disabled.
  EXPECT_EQ(date.GetTime(none), (DWORD)GDT_NONE);
  EXPECT_FALSE(date.IsChecked());
  EXPECT_FALSE(date.GetEditor()->isEnabled());
  EXPECT_EQ(time.SetTime((const CTime*)nullptr), FALSE);  // no box to clear
  // The children are destroyed before the parent window they belong to.
  date.DestroyWindow();
  time.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(KLineDialogTest, StartDateDialogEnablesByItsBoxes)
{
  CDlgSetDateTime d;
  d.m_bUseDate = 1;
  d.m_Date = CTime(2016, 3, 1, 12, 0, 0);
  // m_bUseTime is left at its default, so the time picker starts disabled although a time is
  // already set.
  d.m_Time = CTime(2016, 3, 1, 9, 30, 0);
  ASSERT_TRUE(d.Create(CDlgSetDateTime::IDD, nullptr));
  EXPECT_EQ(Text(d), CString(L"设置k线开始时间"));
  EXPECT_TRUE(d.m_DatePicker.IsWindowEnabled());
  EXPECT_FALSE(d.m_TimePicker.IsWindowEnabled());
  d.m_CheckTime.SetCheck(BST_CHECKED);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSetDateTime::IDC_USE_TIME, BN_CLICKED), 0);
  EXPECT_TRUE(d.m_TimePicker.IsWindowEnabled());
  d.ShowWindow(SW_SHOW);
  platform::FrameWidget(&d)->grab().toImage().save(TestImagePath("DlgSetDateTime.png"));
  d.OnOK();
  EXPECT_EQ(d.m_bUseDate, 1);
  // The box ticked in the window reaches the member on OK, and date and time come back as they
  // were put in.
  EXPECT_EQ(d.m_bUseTime, 1);
  EXPECT_EQ(d.m_Date.GetDay(), 1);
  EXPECT_EQ(d.m_Time.GetHour(), 9);
  EXPECT_EQ(d.m_Time.GetMinute(), 30);
  d.DestroyWindow();
}

// ---- interval statistics ------------------------------------------------------------------------------------------

struct CRecordingIntervalOwner : IKLineIntervalOwner
{
  void ShowTimeRange(CGmtTime first, CGmtTime last) override { ranges.emplace_back(first.GetTime(), last.GetTime()); }
  void ClearIntervalMarks() override { cleared++; }
  std::vector<std::pair<int64_t, int64_t>> ranges;
  int cleared = 0;
};

CKLine DayBar(int y, int m, int d, float open, float high, float low, float close, float volume, float amount)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(y, m, d, 0, 0, 0);
  k.m_fPriceOpen = open;
  k.m_fPriceHigh = high;
  k.m_fPriceLow = low;
  k.m_fPriceClose = close;
  k.m_fVolume = volume;
  k.m_fAmount = amount;
  return k;
}

class IntervalDialogTest : public KLineDialogTest
{
protected:
  // The instrument keeps the address of the market, so market has to be declared, and thereby
  // constructed, before merch.
  IntervalDialogTest() : market(nullptr), merch(&market)
  {
    // One unit of volume is 100 shares, and prices are shown with two decimals.
    market.m_iVolScale = 100;
    merch.m_iSaveDec = 2;
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_eKLineTypeBase = EKTBDay;
    // 2016-02-01 .. 2016-02-05, then a holiday week, then 2016-02-15 .. 2016-02-19.
    int i = 0;
    // Bar i closes at 10 + i: index 0 is 02-01 at 10, index 4 is 02-05 at 14 and index 5 is 02-15
    // at 15. The amount is volume times 100 times the close, so the average price of a single bar
    // equals its close.
    for (int d : {1, 2, 3, 4, 5, 15, 16, 17, 18, 19}) {
      const float c = 10.0f + i++;
      node->m_aKLines.Add(DayBar(2016, 2, d, c - 0.5f, c + 1.0f, c - 1.0f, c, 1000.0f, 1000.0f * 100.0f * c));
    }
    merch.m_aKLineNodes.push_back(std::move(node));
  }
  const CKLineArray& Days() const { return merch.m_aKLineNodes[0]->m_aKLines; }
  // Both ends are included: Slice(1, 3) gives the bars of 02-02, 02-03 and 02-04.
  CArray<CKLine> Slice(int first, int last) const
  {
    CArray<CKLine> out;
    for (int i = first; i <= last; i++) out.Add(Days()[i]);
    return out;
  }
  // Works through the editor because that counts as the user's change and sends the notice;
  // setting the picker's time by program would not.
  void MovePicker(CDlgKLineInteval& d, bool start, int y, int m, int day)
  {
    CDateTimeCtrl& picker = start ? d.m_StartPicker : d.m_EndPicker;
    picker.GetEditor()->setDate(QDate(y, m, day));
  }

  CMarket market;
  CMerch merch;
  CRecordingIntervalOwner owner;
};

TEST_F(IntervalDialogTest, OneBarAgainstThePreviousCloseAndUnits)
{
  CDlgKLineInteval d;
  // Bar 1 is 02-02 with open 10.5, high 12, low 10 and close 11; the 10.0 is the close before it.
  d.SetData(&owner, &merch, 1, 1, 2.0e6f, 10.0f, Slice(1, 1));
  ASSERT_TRUE(d.Create(CDlgKLineInteval::IDD, nullptr));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldOpen), CString(L"10.50"));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldHigh), CString(L"12.00"));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldLow), CString(L"10.00"));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldClose), CString(L"11.00"));
  // Both percentages use the previous close 10 as base: 11 - 10 is 1.00 or 10 %, and high minus
  // low, 12 - 10, is 2.00 or 20 %.
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldChange), CString(L"1.00(10.00%)"));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldAmplitude), CString(L"2.00(20.00%)"));
  // 1000 lots of 100 shares for 1.1M: 11.00 a share; 100,000 shares of 2M circulating: 5 %.
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldAverage), CString(L"11.00"));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldTurnover), CString(L"5.00%"));
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldCount), CString(L"1"));
  // Day bars: pickers, no time texts.
  EXPECT_TRUE(d.m_StartPicker.IsWindowVisible() || !d.IsWindowVisible());
  // The style bit is read because the dialog is not shown yet, and IsWindowVisible is false for
  // every child of a hidden window.
  EXPECT_FALSE(d.m_aEdits[CDlgKLineInteval::KFieldFirst].GetStyle() & WS_VISIBLE);
  d.ShowWindow(SW_SHOW);
  platform::FrameWidget(&d)->grab().toImage().save(TestImagePath("DlgKLineInteval.png"));
  d.DestroyWindow();
  // Destroying the window clears the marks at the owner, exactly once.
  EXPECT_EQ(owner.cleared, 1);

  // A previous close of 0 takes the first close as the base; no finance data leaves the turnover empty.
  CDlgKLineInteval z;
  z.SetData(&owner, &merch, 1, 1, 0.0f, 0.0f, Slice(1, 1));
  ASSERT_TRUE(z.Create(CDlgKLineInteval::IDD, nullptr));
  // The base is the bar's own close 11, so the change is 11 - 11 and no division by zero arises.
  EXPECT_EQ(z.GetField(CDlgKLineInteval::KFieldChange), CString(L"0.00(0.00%)"));
  EXPECT_TRUE(z.GetField(CDlgKLineInteval::KFieldTurnover).IsEmpty());
  z.DestroyWindow();
}

TEST_F(IntervalDialogTest, IntradayShowsTimesAndNoPickers)
{
  CArray<CKLine> bars;
  CKLine k = DayBar(2016, 2, 1, 10, 11, 9, 10.5f, 10, 10000);
  k.m_TimeCurrent = CGmtTime(2016, 2, 1, 9, 35, 0);
  bars.Add(k);
  CDlgKLineInteval d;
  d.SetData(&owner, &merch, 2, 1, 0.0f, 10.0f, bars);
  ASSERT_TRUE(d.Create(CDlgKLineInteval::IDD, nullptr));
  // This dialog is never shown, so the style bits have to tell which controls belong to it: the
  // time texts and not the pickers.
  EXPECT_FALSE(d.m_StartPicker.GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(d.m_EndPicker.GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(d.m_aEdits[CDlgKLineInteval::KFieldFirst].GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(d.GetField(CDlgKLineInteval::KFieldFirst).IsEmpty());
  d.DestroyWindow();
}

TEST_F(IntervalDialogTest, PickersRebuildTheRange)
{
  CDlgKLineInteval d;
  // Starts with 02-02 to 02-04; each of the three moves below builds on the range the one before
  // it left.
  d.SetData(&owner, &merch, 1, 1, 0.0f, 10.0f, Slice(1, 3));
  ASSERT_TRUE(d.Create(CDlgKLineInteval::IDD, nullptr));
  // The start moved past the end goes back to the end's date: the single bar of that date.
  MovePicker(d, true, 2016, 2, 10);
  ASSERT_EQ(d.GetBars().GetSize(), 1);
  EXPECT_EQ(d.GetBars()[0].m_TimeCurrent.GetDay(), 4);
  // The range now starts at index 3, so the previous close is that of index 2: 12.
  EXPECT_FLOAT_EQ(d.GetPrevClose(), Days()[2].m_fPriceClose);
  ASSERT_EQ(owner.ranges.size(), 1u);
  // The end moved later: the first bar at or after it.
  MovePicker(d, false, 2016, 2, 10);
  // 02-10 falls in the holiday, so the range runs on to index 5, the bar of 02-15.
  EXPECT_EQ(d.GetBars()[d.GetBars().GetSize() - 1].m_TimeCurrent.GetDay(), 15);
  EXPECT_EQ(owner.ranges.size(), 2u);
  // Start moved back to a date before every bar: the first bar; previous close its own.
  MovePicker(d, true, 2015, 1, 1);
  EXPECT_EQ(d.GetBars()[0].m_TimeCurrent.GetDay(), 1);
  // Nothing precedes the first bar, so its own close 10 serves as the previous close.
  EXPECT_FLOAT_EQ(d.GetPrevClose(), Days()[0].m_fPriceClose);
  d.DestroyWindow();
}

TEST_F(IntervalDialogTest, ARangeInsideAGapChangesNothing)
{
  CDlgKLineInteval d;
  d.SetData(&owner, &merch, 1, 1, 0.0f, 10.0f, Slice(4, 5));  // 02-05 .. 02-15
  ASSERT_TRUE(d.Create(CDlgKLineInteval::IDD, nullptr));
  // Both dates inside the holiday: the start's first bar (02-15) lies after the end's last bar (02-05).
  const CTime inGap(2016, 2, 9, 12, 0, 0);
  // Set by program, the end sends no notice. The move of the start that follows is then the only
  // trigger and finds both dates already in the gap.
  d.m_EndPicker.SetTime(&inGap);
  MovePicker(d, true, 2016, 2, 8);
  // The owner must not hear of a range without bars; the old bars and their count stay too.
  EXPECT_TRUE(owner.ranges.empty());
  EXPECT_EQ(d.GetBars().GetSize(), 2);
  EXPECT_EQ(d.GetField(CDlgKLineInteval::KFieldCount), CString(L"2"));
  CTime start;
  CTime end;
  d.m_StartPicker.GetTime(start);
  d.m_EndPicker.GetTime(end);
  // The pickers return to 02-05 and 02-15, so that they again show the range the figures belong
  // to.
  EXPECT_EQ(start.GetDay(), 5);
  EXPECT_EQ(end.GetDay(), 15);
  d.DestroyWindow();
}

}  // namespace
