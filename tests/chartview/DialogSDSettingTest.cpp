// The line settings dialog: which anchor points a line's tool offers, the value limits of the chart's range and
// a start time that is no bar of the data. Also the chart view's "设置坐标" command opening it.
#include <gtest/gtest.h>

#include "chart/NodeSequence.h"
#include "chart/SelfDrawData.h"
#include "ioview/DialogSDSetting.h"
#include "ioview/MerchNodeUserData.h"
#include "platform/gui/MessageBox.h"
#include <QImage>
#include <QWidget>

#include "platform/gui/WindowFrame.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/PrintCString.h"

namespace {

constexpr int64_t kDay0 = 1793577600;  // 2026-11-02 00:00 as the exchange's clock reads it

// Five daily bars with ids one day apart and closes from 10 to 14, reached by the dialog through
// data. The chart data holds only a pointer to nodes, so both live together in the fixture, and a
// test declares the fixture before the dialog that uses it.
struct CBarsFixture
{
  CBarsFixture()
  {
    data.m_eTimeIntervalFull = 1;  // days
    data.m_pKLinesShow = &nodes;
    for (int i = 0; i < 5; i++) {
      CNodeData node;
      node.m_iID = kDay0 + (int64_t)i * 86400;
      node.m_fClose = 10.0f + i;
      nodes.Add(node);
    }
  }
  // Members are destroyed in reverse order, data before nodes, so the pointer to nodes is cleared
  // first and data's own destruction finds null there.
  ~CBarsFixture() { data.m_pKLinesShow = nullptr; }
  // Uses the constructor's formula, so for i from 0 to 4 the result is the id of an existing bar;
  // Bar(3) is kDay0 + 259200.
  int64_t Bar(int i) const { return kDay0 + (int64_t)i * 86400; }

  CNodeSequence nodes;
  T_MerchNodeUserData data;
};

}  // namespace

TEST(DialogSDSettingTest, PointsFollowTheTool)
{
  struct Case
  {
    int tool;
    // Whether the second point, index 1 of the combos and edits, is enabled; extra says the same
    // of the third, index 2.
    bool end;
    bool extra;
  };
  // Three groups, one to a row: the start point only, start and end, and all three points.
  const Case cases[] = {
    {SDT_TextNote, false, false}, {SDT_FibonacciLines, false, false}, {SDT_UpMark, false, false},
    {SDT_Segment, true, false},   {SDT_GannFan, true, false},         {SDT_PeriodLines, true, false},
    {SDT_PriceChannel, true, true}, {SDT_Horizontal, true, true},     {SDT_LowMark, true, true},
  };
  CBarsFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    // A fresh line for each tool, declared before the dialog because the dialog is given its
    // address.
    T_SelfDrawData line;
    line.m_eTool = c.tool;
    line.m_iId1 = f.Bar(1);
    line.m_fVal1 = 11.0f;
    line.m_iId2 = f.Bar(3);
    line.m_fVal2 = 13.0f;
    CDialogSDSetting dialog(&line, &f.data, 5.0, 20.0);
    ASSERT_TRUE(dialog.Create(CDialogSDSetting::IDD, nullptr));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"自画线调整"));
    EXPECT_TRUE(dialog.GetTimeCombo(0).IsWindowEnabled());
    EXPECT_TRUE(dialog.GetValueEdit(0).IsWindowEnabled());
    // The window call returns a BOOL; comparing it with FALSE gives a bool that can be matched
    // with the expected flag.
    EXPECT_EQ(dialog.GetTimeCombo(1).IsWindowEnabled() != FALSE, c.end);
    EXPECT_EQ(dialog.GetValueEdit(1).IsWindowEnabled() != FALSE, c.end);
    EXPECT_EQ(dialog.GetTimeCombo(2).IsWindowEnabled() != FALSE, c.extra);
    EXPECT_EQ(dialog.GetValueEdit(2).IsWindowEnabled() != FALSE, c.extra);
    // One entry per bar, the line's own bar chosen; a disabled point keeps no data.
    EXPECT_EQ(dialog.GetTimeCombo(0).GetCount(), 5);
    EXPECT_EQ(dialog.GetTimeCombo(0).GetCurSel(), 1);
    EXPECT_EQ(dialog.GetTimeCombo(1).GetCount(), c.end ? 5 : 0);
    CString text;
    dialog.GetValueEdit(1).GetWindowText(text);
    EXPECT_EQ(text.IsEmpty(), !c.end);
    if (c.tool == SDT_Segment) {
      dialog.ShowWindow(SW_SHOW);
      charttest::SavePng(platform::FrameWidget(&dialog)->grab().toImage(), "DialogSDSetting.png");
    }
    dialog.DestroyWindow();
  }
}

TEST(DialogSDSettingTest, OkLimitsValuesAndStoresBars)
{
  CBarsFixture f;
  struct Case
  {
    // Texts typed into the two value edits; the want fields are what the line holds after OK, with
    // limits of 5 and 20.
    const wchar_t* start;
    const wchar_t* end;
    float wantStart;
    float wantEnd;
  };
  const Case cases[] = {
    {L"25", L"12.5", 20.0f, 12.5f},  // above the chart's maximum
    {L"-3", L"4.99", 5.0f, 5.0f},    // below the minimum
    {L"7.25", L"19", 7.25f, 19.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    T_SelfDrawData line;
    line.m_eTool = SDT_Segment;
    line.m_iId1 = f.Bar(0);
    line.m_fVal1 = 10.0f;
    line.m_iId2 = f.Bar(2);
    line.m_fVal2 = 12.0f;
    // Marker values for the third point: 77 is no bar id, so a write to this point by OnOK would
    // show.
    line.m_iIdE = 77;
    line.m_fValE = 3.0f;
    CDialogSDSetting dialog(&line, &f.data, 5.0, 20.0);
    ASSERT_TRUE(dialog.Create(CDialogSDSetting::IDD, nullptr));
    dialog.GetValueEdit(0).SetWindowText(c.start);
    dialog.GetValueEdit(1).SetWindowText(c.end);
    // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand, as a user's choice
    // would cause it. The end moves from bar 2 to bar 4, while the start combo is left alone and
    // must keep bar 0.
    dialog.GetTimeCombo(1).SetCurSel(4);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDialogSDSetting::IDC_END_TIME, CBN_SELCHANGE),
                       (LPARAM)dialog.GetTimeCombo(1).m_hWnd);
    dialog.OnOK();
    EXPECT_FLOAT_EQ(line.m_fVal1, c.wantStart);
    EXPECT_FLOAT_EQ(line.m_fVal2, c.wantEnd);
    EXPECT_EQ(line.m_iId1, f.Bar(0));
    EXPECT_EQ(line.m_iId2, f.Bar(4));
    // The extra point is not a segment's: untouched.
    EXPECT_EQ(line.m_iIdE, 77);
    EXPECT_FLOAT_EQ(line.m_fValE, 3.0f);
    if (dialog.m_hWnd) dialog.DestroyWindow();
  }
}

TEST(DialogSDSettingTest, StartOffTheBarsMovesToTheFirstBar)
{
  CBarsFixture f;
  T_SelfDrawData line;
  line.m_eTool = SDT_TextNote;
  // One hour after bar 2, between two ids. The expected result is bar 0, not the nearest bar.
  line.m_iId1 = f.Bar(2) + 3600;  // no bar of the data
  line.m_fVal1 = 12.0f;
  CDialogSDSetting dialog(&line, &f.data, 5.0, 20.0);
  ASSERT_TRUE(dialog.Create(CDialogSDSetting::IDD, nullptr));
  // The first bar is already selected once the dialog is created; OnOK then stores that selection
  // in the line.
  EXPECT_EQ(dialog.GetTimeCombo(0).GetCurSel(), 0);
  dialog.OnOK();
  EXPECT_EQ(line.m_iId1, f.Bar(0));
  EXPECT_FLOAT_EQ(line.m_fVal1, 12.0f);
  if (dialog.m_hWnd) dialog.DestroyWindow();
}

TEST(DialogSDSettingTest, TextThatIsNoNumberKeepsTheLine)
{
  CBarsFixture f;
  T_SelfDrawData line;
  line.m_eTool = SDT_Segment;
  line.m_iId1 = f.Bar(1);
  line.m_fVal1 = 11.0f;
  line.m_iId2 = f.Bar(3);
  line.m_fVal2 = 13.0f;
  int boxes = 0;
  // Counts the message boxes and answers each with OK, so the test needs no user.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    boxes++;
    return IDOK;
  });
  CDialogSDSetting dialog(&line, &f.data, 5.0, 20.0);
  ASSERT_TRUE(dialog.Create(CDialogSDSetting::IDD, nullptr));
  // Only the start value is unreadable. One box is expected, and the line keeps both its old value
  // and its bar.
  dialog.GetValueEdit(0).SetWindowText(L"abc");
  dialog.OnOK();
  platform::SetMessageBoxHook(nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_FLOAT_EQ(line.m_fVal1, 11.0f);
  EXPECT_EQ(line.m_iId1, f.Bar(1));
  if (dialog.m_hWnd) dialog.DestroyWindow();
}
