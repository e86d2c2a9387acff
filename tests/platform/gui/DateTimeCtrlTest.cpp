/*
 * Creates date pickers under a parent that records their notices, and checks that setting a time
 * from the program is silent while a date change in the Qt editor sends one notice. The pickers
 * show only a date, yet the time of day they were given must come back from GetTime. Notices
 * gather in the shared parent, so they are cleared just before each step whose notices are
 * checked.
 */
#include "platform/gui/DateTimeCtrl.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QImage>

#include "tests/common/TestImages.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

TEST(DateTimeCtrlTest, FormatsTimesAndChangeNotices)
{
  ControlParent parent;
  const struct
  {
    DWORD style;
    const wchar_t* shown;
    Qt::Alignment alignment;
    bool calendar;
  } cases[] = {
      {DTS_SHORTDATEFORMAT, L"2025-03-07", Qt::AlignLeft, true},
      {DTS_LONGDATEFORMAT, L"2025年3月7日", Qt::AlignLeft, true},
      {DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN, L"2025-03-07", Qt::AlignRight, true},
      {DTS_LONGDATEFORMAT | DTS_UPDOWN, L"2025年3月7日", Qt::AlignLeft, false},
  };
  UINT id = 1500;
  for (const auto& c : cases) {
    // The trace prints the id before Create raises it: a failure traced as 1500 concerns the
    // control with id 1501.
    SCOPED_TRACE(id);
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 200, 34), &parent, ++id));
    ASSERT_NE(picker.GetEditor(), nullptr);
    EXPECT_FALSE(picker.IsTimePicker());
    EXPECT_EQ(picker.GetEditor()->calendarPopup(), c.calendar);
    // Only the one flag is tested, so a vertical alignment flag set beside it does not matter.
    EXPECT_TRUE(picker.GetEditor()->alignment() & c.alignment);
    parent.notices.clear();
    EXPECT_TRUE(picker.SetTime(CTime(2025, 3, 7, 14, 30, 5)));
    EXPECT_TRUE(parent.notices.empty());
    EXPECT_EQ(picker.GetDateText(), CString(c.shown));
    CTime back;
    EXPECT_EQ(picker.GetTime(back), (DWORD)GDT_VALID);
    EXPECT_EQ(back, CTime(2025, 3, 7, 14, 30, 5));
  }

  // The user picks another day: the parent hears of it with the new date, the time of day stays.
  CDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 64), &parent, 1600));
  ASSERT_TRUE(picker.SetTime(CTime(2024, 12, 31, 9, 15, 0)));
  parent.notices.clear();
  picker.GetEditor()->setDate(QDate(2025, 1, 2));
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, (UINT)DTN_DATETIMECHANGE);
  EXPECT_EQ(parent.notices[0].id, 1600u);
  SYSTEMTIME st{};
  EXPECT_EQ(picker.GetTime(&st), (DWORD)GDT_VALID);
  EXPECT_EQ(st.wYear, 2025);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 2);
  // 2 January 2025 is a Thursday, and SYSTEMTIME counts the weekdays from Sunday as 0, which gives
  // 4.
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wMinute, 15);
  // Without DTS_SHOWNONE there is no empty value; a date that does not exist is refused and changes nothing.
  parent.notices.clear();
  EXPECT_FALSE(picker.SetTime(static_cast<const CTime*>(nullptr)));
  // The third field is the weekday and the fourth the day, so these are 30 February, month 13 and
  // hour 24.
  const SYSTEMTIME bad[] = {{2025, 2, 0, 30, 0, 0, 0, 0}, {2025, 13, 0, 1, 0, 0, 0, 0}, {2025, 1, 0, 5, 24, 0, 0, 0}};
  for (const SYSTEMTIME& b : bad) EXPECT_FALSE(picker.SetTime(&b));
  EXPECT_TRUE(parent.notices.empty());
  CTime kept;
  EXPECT_EQ(picker.GetTime(kept), (DWORD)GDT_VALID);
  EXPECT_EQ(kept, CTime(2025, 1, 2, 9, 15, 0));

  CDateTimeCtrl longForm;
  ASSERT_TRUE(longForm.Create(WS_CHILD | WS_VISIBLE | DTS_LONGDATEFORMAT, CRect(10, 70, 200, 94), &parent, 1601));
  longForm.SetTime(CTime(2025, 1, 2, 0, 0, 0));
  CDateTimeCtrl rightAligned;
  ASSERT_TRUE(rightAligned.Create(WS_CHILD | WS_VISIBLE | DTS_RIGHTALIGN, CRect(10, 100, 200, 124), &parent, 1602));
  rightAligned.SetTime(CTime(2025, 1, 2, 0, 0, 0));
  parent.GetWidget()->grab().toImage().save(TestImagePath("DateTimeCtrl.png"));
}
