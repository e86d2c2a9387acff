// The period-ranking dialog and its saved defaults: the OK check of the range, the settings read once with
// their refusals, the radios of kind and range, a vanished block, a caller's record leaving the defaults alone,
// the defaults written back as "%d", the default range on the bars' scale, and 33369 through the frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QWidget>

#include "common/EtcConfig.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "platform/gui/WindowFrame.h"
#include <QImage>
#include "tests/hub/ViewDataTestSupport.h"
#include "ui/DlgPhaseSort.h"

namespace {

// Runs the period-ranking dialog against a small block file and stored settings, and compares the
// record it returns and the keys it writes. Run installs a modal hook that lets the test change
// the controls and then presses OK. The defaults, the settings and the block configuration are
// process-wide objects, so the fixture resets them on both sides of each test. A null input record
// edits the defaults, while a caller's record must leave them untouched. The last two tests check
// the record type itself, its default range and its two comparisons.
constexpr int64_t KPsDaySeconds = 86400;

// The literals here are UTF-8 while the block loader is fed GBK, so they go through wide
// characters first.
std::string PsGbkBytes(const std::string& utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8.c_str())); }

class DlgPhaseSortTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    CEtcConfig::Instance()->Load(L"etcConfig.xml", L"etcDefault.xml");
    // The defaults read the store once per run, so without a reset the values of an earlier test
    // would still be in force.
    CPhaseSortDefaults::Instance().Reset(KNow);
    hubtest::BuildModel(model, {{1, {L"600000", L"600001"}}});
    // The configuration keeps working on the fixture's model, so TearDown deletes the instance
    // while the model still exists.
    config = CBlockConfig::Instance();
    config->SetMerchModel(&model);
    // Categories: a collection with market-type blocks; sectors: one with ordinary blocks.
    const std::string xml =
        "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"沪深Ａ股\" id=\"2000\" t=\"1\"><m c=\"600000\" m=\"1\"/></b1>"
        "<b1 n=\"中小企业\" id=\"2005\" s=\"1\" t=\"1\"><m c=\"600000\" m=\"1\"/></b1></b0>"
        "<b0 name=\"概念板块\" id=\"3\" s=\"1\"><b1 n=\"概念一\" id=\"300\" t=\"0\"><m c=\"600001\" m=\"1\"/></b1>"
        "<b1 n=\"概念二\" id=\"301\" s=\"1\" t=\"0\"><m c=\"600001\" m=\"1\"/></b1></b0></XMLDATA>";
    ASSERT_EQ(config->LoadFromBytes(PsGbkBytes(xml)), 1);
    // 2005 and 301 stand second in their collections, so a test that selects them can tell a real
    // selection from a fall back to the first entry.
    ASSERT_NE(config->FindBlock(2005), nullptr);
    ASSERT_EQ(CBlockConfig::Peek(), config);
    // Records each text and answers OK, so a refusal does not wait for a user.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
  }
  void TearDown() override
  {
    // Both hooks go first, since they refer to this test object or to locals of a finished Run.
    CDialog::SetModalTestHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    CBlockConfig::DeleteInstance();
    CPhaseSortDefaults::Instance().Reset(KNow);
    // The settings object outlives the test, so it is loaded again without the file names used in
    // SetUp.
    CEtcConfig::Instance()->Load();
  }
  void Store(const wchar_t* key, const wchar_t* value)
  {
    ASSERT_TRUE(CEtcConfig::Instance()->SetValue(L"DlgPhaseSortSetting", key, value));
  }
  CString Stored(const wchar_t* key)
  {
    CString value;
    CEtcConfig::Instance()->GetValue(L"DlgPhaseSortSetting", key, L"", value);
    return value;
  }
  // Runs the dialog with the hook doing what the test says, then OK; the dialog's answer.
  int Run(T_PhaseSortParam& out, const T_PhaseSortParam* in, std::function<void(CDlgPhaseSort&)> act)
  {
    // OnOK runs after the test's steps and may refuse. Only a dialog that has ended answers IDOK,
    // which RunPhaseSortDialog turns into 1; a refused one gives 0.
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      auto& dialog = static_cast<CDlgPhaseSort&>(d);
      if (act) act(dialog);
      // When the steps already pressed OK this is a second press, so a refused range can show its
      // message twice.
      dialog.OnOK();
      return dialog.HasEnded() ? IDOK : IDCANCEL;
    });
    return RunPhaseSortDialog(&out, in);
  }

  // A fixed moment, so that the expected ranges do not depend on the day the test runs.
  const CGmtTime KNow = CGmtTime(2025, 6, 18, 15, 0, 0);
  TempWorkDir dir;
  CMerchManager model;
  CBlockConfig* config = nullptr;
  std::vector<CString> boxes;
};

TEST_F(DlgPhaseSortTest, TheEndMayBeTheStartDayButNotTheDayBefore)
{
  struct T_Case
  {
    CTime start, end;
    bool accepted;
  };
  const T_Case cases[] = {
      {CTime(2025, 5, 6, 12, 0, 0), CTime(2025, 5, 6, 12, 0, 0), true},
      {CTime(2025, 5, 6, 12, 0, 0), CTime(2025, 5, 5, 12, 0, 0), false},
  };
  for (const T_Case& c : cases) {
    boxes.clear();
    // The year 2000 lies far from the tested dates, so a result that was written to cannot look
    // untouched.
    T_PhaseSortParam out(CGmtTime(2000, 1, 1, 0, 0, 0));
    const T_PhaseSortParam before = out;
    bool focusOnStart = false;
    const int answer = Run(out, nullptr, [&](CDlgPhaseSort& dialog) {
      // The pickers hold noon, but the result spans whole days, from 00:00:00 of the first to
      // 23:59:59 of the last. The same day therefore passes, while an end on 5 May falls before a
      // start on 6 May.
      dialog.m_PickStart.SetTime(c.start);
      dialog.m_PickEnd.SetTime(c.end);
      dialog.ShowWindow(SW_SHOW);
      dialog.GetWidget()->activateWindow();
      // Puts the focus elsewhere first, so finding it on the start picker afterwards is the
      // refusal's doing.
      dialog.m_CheckWeight.SetFocus();
      dialog.OnOK();
      // The focus change arrives through the event queue, so the test processes events until it is
      // seen.
      if (!c.accepted) focusOnStart = hubtest::ProcessUntil([&] { return CWnd::GetFocus() == &dialog.m_PickStart; });
    });
    EXPECT_EQ(answer, c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(out.m_TimeStart, CGmtTime(2025, 5, 6, 0, 0, 0));
      EXPECT_EQ(out.m_TimeEnd, CGmtTime(2025, 5, 6, 23, 59, 59));
    } else {
      // Checked for content and not for an exact count, because Run presses OK again.
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes[0], CString(L"开始时间必须小于等于结束时间！！"));
      EXPECT_TRUE(focusOnStart);
      EXPECT_TRUE(out == before);  // a refused dialog leaves the result alone
    }
  }
}

TEST_F(DlgPhaseSortTest, StoredDefaultsAreReadOnceAndOnlyWhenTheyMakeSense)
{
  const int64_t end = KNow.GetTime();
  struct T_Case
  {
    CString start;
    const wchar_t* sortType;
    int64_t wantStart;
    int wantSortType;
  };
  // Holds the built-in start for the same moment, which is what a refused stored start must fall
  // back to.
  const T_PhaseSortParam fresh(KNow);
  const T_Case cases[] = {
      {L"1700000000", L"2", 1700000000, 2},  // taken
      {CString::Formatted(L"%d", (int)(end + 1)), L"4", fresh.m_TimeStart.GetTime(), 0},  // after the end; kind 4
      {L"-5", L"-1", fresh.m_TimeStart.GetTime(), 0},  // negative
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.wantStart);
    // Forgets what the round before has read. It must come before the Get call, or the values
    // stored next would be ignored.
    CPhaseSortDefaults::Instance().Reset(KNow);
    Store(L"TimeStart", c.start);
    Store(L"SortType", c.sortType);
    Store(L"TimeEnd", L"1000");
    Store(L"PreWeight", L"0");
    Store(L"BlockId", L"301");
    T_PhaseSortParam got;
    GetGlobalPhaseSortParam(&got);
    EXPECT_EQ(got.m_TimeStart.GetTime(), c.wantStart);
    EXPECT_EQ(got.m_iSortType, c.wantSortType);
    EXPECT_EQ(got.m_TimeEnd, KNow);  // "TimeEnd" is not applied
    // One refused value does not discard the others: the weight and the block are taken even where
    // the start and the kind are not.
    EXPECT_EQ(got.m_iPreWeight, 0);
    EXPECT_EQ(got.m_iBlockId, 301);
    // Read once: a later change of the store is not seen in this run.
    Store(L"BlockId", L"300");
    GetSavedPhaseSortParam(got);
    EXPECT_EQ(got.m_iBlockId, 301);
  }
}

TEST_F(DlgPhaseSortTest, AmplitudeIsKindThreeUnderEitherRange)
{
  for (UINT range : {(UINT)CDlgPhaseSort::IDC_RANGE_CATEGORIES, (UINT)CDlgPhaseSort::IDC_RANGE_SECTORS}) {
    T_PhaseSortParam in(KNow), out(KNow);
    // Starts from kind 0, so a 3 in the result can only come from the click.
    in.m_iSortType = 0;
    ASSERT_EQ(Run(out, &in, [&](CDlgPhaseSort& dialog) {
                CButton& radio = range == CDlgPhaseSort::IDC_RANGE_CATEGORIES ? dialog.m_RadioCategories : dialog.m_RadioSectors;
                // BM_CLICK also notifies the parent as a real click does, so the dialog's handler
                // for the range runs; SetCheck alone would not do that.
                radio.SendMessage(BM_CLICK, 0, 0);
                dialog.m_RadioKind[3].SendMessage(BM_CLICK, 0, 0);
              }),
              1);
    EXPECT_EQ(out.m_iSortType, 3) << range;
  }
}

TEST_F(DlgPhaseSortTest, TheRangeAndTheListFollowTheBlock)
{
  struct T_Case
  {
    int blockId;
    bool categories;
    std::vector<int> listed;
    int selected;
  };
  const T_Case cases[] = {
      {2005, true, {2000, 2005}, 2005},
      {301, false, {300, 301}, 301},
      {9999, true, {2000, 2005}, 2000},  // gone: the first category
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.blockId);
    T_PhaseSortParam in(KNow), out(KNow);
    in.m_iBlockId = c.blockId;
    ASSERT_EQ(Run(out, &in, [&](CDlgPhaseSort& dialog) {
                EXPECT_EQ(dialog.m_RadioCategories.GetCheck() == BST_CHECKED, c.categories);
                EXPECT_EQ(dialog.m_RadioSectors.GetCheck() == BST_CHECKED, !c.categories);
                std::vector<int> listed = dialog.GetListedBlockIds();
                // The user's collection follows the categories.
                if (c.categories) listed.resize(std::min<size_t>(listed.size(), 2));
                EXPECT_EQ(listed, c.listed);
                // Each combo entry carries its block id as item data, so the check does not depend
                // on the entry's text or place.
                EXPECT_EQ((int)dialog.m_ComboBlock.GetItemData(dialog.m_ComboBlock.GetCurSel()), c.selected);
              }),
              1);
    // For 9999 the answer is 2000: the vanished id is replaced and not handed back.
    EXPECT_EQ(out.m_iBlockId, c.selected);
  }
}

TEST_F(DlgPhaseSortTest, ACallersRecordLeavesTheDefaultsAndTheDefaultsAreSavedAsNumbers)
{
  T_PhaseSortParam in(KNow), out(KNow);
  in.m_iBlockId = 300;
  ASSERT_EQ(Run(out, &in,
                [](CDlgPhaseSort& dialog) {
                  // SetCheck does not clear the other radios of a group, so the old kind is
                  // unchecked by hand.
                  dialog.m_RadioKind[0].SetCheck(BST_UNCHECKED);
                  dialog.m_RadioKind[2].SetCheck(BST_CHECKED);
                  platform::FrameWidget(&dialog)->grab().toImage().save(TestImagePath("phase_sort.png"));
                }),
            1);
  EXPECT_EQ(out.m_iSortType, 2);
  T_PhaseSortParam defaults;
  GetGlobalPhaseSortParam(&defaults);
  // These are still the values after a reset; a leak from the caller's record would show kind 2
  // and block 300.
  EXPECT_EQ(defaults.m_iSortType, 0);
  EXPECT_EQ(defaults.m_iBlockId, -1);
  EXPECT_TRUE(Stored(L"SortType").IsEmpty());

  // Null: the defaults are edited and written back, every key as a whole number.
  ASSERT_EQ(Run(out, nullptr, [](CDlgPhaseSort& dialog) {
              EXPECT_TRUE(dialog.IsDefaultsMode());
              // The range goes first because it decides what the combo lists: index 1 is 301 among
              // the sectors but 2005 among the categories.
              dialog.m_RadioSectors.SendMessage(BM_CLICK, 0, 0);
              dialog.m_ComboBlock.SetCurSel(1);
              dialog.m_RadioKind[0].SetCheck(BST_UNCHECKED);
              dialog.m_RadioKind[1].SetCheck(BST_CHECKED);
              dialog.m_CheckWeight.SetCheck(BST_UNCHECKED);
              dialog.m_PickStart.SetTime(CTime(2025, 5, 6, 12, 0, 0));
            }),
            1);
  GetGlobalPhaseSortParam(&defaults);
  // With no input record, the defaults and the returned result must be the same record.
  EXPECT_TRUE(defaults == out);
  EXPECT_EQ(Stored(L"BlockId"), CString(L"301"));
  EXPECT_EQ(Stored(L"SortType"), CString(L"1"));
  EXPECT_EQ(Stored(L"PreWeight"), CString(L"0"));
  // Noon in the picker is stored as 00:00 of that day; the cast fits the "%d" as long as the
  // seconds stay within 32 bits.
  EXPECT_EQ(Stored(L"TimeStart"), CString::Formatted(L"%d", (int)CGmtTime(2025, 5, 6, 0, 0, 0).GetTime()));
  EXPECT_EQ(Stored(L"TimeEnd"), CString::Formatted(L"%d", (int)out.m_TimeEnd.GetTime()));
}

// The window is titled with the dialog's own caption, on the window and on the frame that shows it.
TEST_F(DlgPhaseSortTest, TheCaptionIsThePeriodRanking)
{
  T_PhaseSortParam in(KNow), out(KNow);
  in.m_iBlockId = 2005;
  CString text;
  QString shown;
  ASSERT_EQ(Run(out, &in,
                [&](CDlgPhaseSort& dialog) {
                  // Both captions are copied while the window exists, since the comparison comes
                  // after the dialog has closed.
                  dialog.GetWindowText(text);
                  shown = platform::FrameWidget(&dialog)->windowTitle();
                  platform::FrameWidget(&dialog)->grab().toImage().save(TestImagePath("phase_sort_caption.png"));
                }),
            1);
  EXPECT_EQ(text, CString(L"阶段排行"));
  EXPECT_EQ(shown.toStdWString(), std::wstring(L"阶段排行"));
}

TEST_F(DlgPhaseSortTest, TheDefaultRangeIsOnTheBarsScale)
{
  // Without a hub: the machine's clock read at UTC+8.
  ASSERT_EQ(CIoViewBase::GetDocumentViewData(), nullptr);
  // The clock is read before and after the record is made, so a second ticking over in between
  // cannot fail the test.
  const int64_t before = CGmtTime::GetCurrentTime().GetTime() + 8 * 3600;
  const T_PhaseSortParam local;
  const int64_t after = CGmtTime::GetCurrentTime().GetTime() + 8 * 3600;
  EXPECT_GE(local.m_TimeEnd.GetTime(), before);
  EXPECT_LE(local.m_TimeEnd.GetTime(), after);

  // With a hub: its server time; the start is 30 days earlier at 00:00 of that day.
  hubtest::FakeDataManager manager;
  // Declared before the hub, so the owner window and the manager are destroyed after it.
  hubtest::OwnerWnd owner;
  ASSERT_TRUE(owner.Make());
  CViewData hub(&manager, nullptr, nullptr, owner.m_hWnd);
  hub.SetServerTimeForTest(CGmtTime(2025, 3, 31, 1, 30, 0));  // 01:30 at the exchange, still the 30th in UTC
  CIoViewBase::SetDocumentViewData(&hub);
  const T_PhaseSortParam served;
  // Cleared as soon as the record is built, so the static pointer never outlives the local hub.
  CIoViewBase::SetDocumentViewData(nullptr);
  EXPECT_EQ(served.m_TimeEnd, CGmtTime(2025, 3, 31, 1, 30, 0));
  // 30 days before 31 March is 1 March, cut to 00:00. Counting from the UTC date, the 30th, would
  // land on 28 February.
  EXPECT_EQ(served.m_TimeStart, CGmtTime(2025, 3, 1, 0, 0, 0));
  // No remainder means that the start lies exactly on a day boundary of the bars' time scale.
  EXPECT_EQ(served.m_TimeStart.GetTime() % KPsDaySeconds, 0);
}

TEST(PhaseSortParamTest, SameRunIgnoresTheKindAndCompareAdjustmentAsAFlag)
{
  // The weight of this record is neither 0 nor 5: setting 5 breaks equality but keeps the run,
  // while setting 0 changes the run.
  const T_PhaseSortParam base(CGmtTime(2025, 3, 31, 0, 0, 0));
  struct T_Case
  {
    std::function<void(T_PhaseSortParam&)> change;
    bool sameRun, equal;
  };
  const T_Case cases[] = {
      {[](T_PhaseSortParam&) {}, true, true},
      {[](T_PhaseSortParam& p) { p.m_iSortType = 3; }, true, false},
      {[](T_PhaseSortParam& p) { p.m_iPreWeight = 5; }, true, false},
      {[](T_PhaseSortParam& p) { p.m_iPreWeight = 0; }, false, false},
      {[](T_PhaseSortParam& p) { p.m_iBlockId = 7; }, false, false},
      {[](T_PhaseSortParam& p) { p.m_TimeEnd = CGmtTime(p.m_TimeEnd.GetTime() + 1); }, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each case changes a fresh copy, so exactly one field at most differs from the base.
    T_PhaseSortParam other = base;
    cases[i].change(other);
    EXPECT_EQ(base.IsSameRun(other), cases[i].sameRun) << i;
    EXPECT_EQ(base == other, cases[i].equal) << i;
  }
}

}  // namespace
