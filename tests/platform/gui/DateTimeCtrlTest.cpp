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
  } cases[] = {
      {DTS_SHORTDATEFORMAT, L"2025-03-07", Qt::AlignLeft},
      {DTS_LONGDATEFORMAT, L"2025年3月7日", Qt::AlignLeft},
      {DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN, L"2025-03-07", Qt::AlignRight},
  };
  UINT id = 1500;
  for (const auto& c : cases) {
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 200, 34), &parent, ++id));
    auto* edit = qobject_cast<QDateEdit*>(picker.GetWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->calendarPopup());
    EXPECT_TRUE(edit->alignment() & c.alignment);
    EXPECT_TRUE(picker.SetTime(CTime(2025, 3, 7, 14, 30, 5)));
    EXPECT_EQ(picker.GetDateText(), CString(c.shown));
    CTime back;
    EXPECT_EQ(picker.GetTime(back), (DWORD)GDT_VALID);
    EXPECT_EQ(back, CTime(2025, 3, 7, 14, 30, 5));
  }

  // The user picks another day: the parent hears of it, the time of day stays.
  CDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 64), &parent, 1600));
  ASSERT_TRUE(picker.SetTime(CTime(2024, 12, 31, 9, 15, 0)));
  parent.notices.clear();
  qobject_cast<QDateEdit*>(picker.GetWidget())->setDate(QDate(2025, 1, 2));
  ASSERT_EQ(parent.notices.size(), 1u);
  EXPECT_EQ(parent.notices[0].code, (UINT)DTN_DATETIMECHANGE);
  EXPECT_EQ(parent.notices[0].id, 1600u);
  SYSTEMTIME st{};
  EXPECT_EQ(picker.GetTime(&st), (DWORD)GDT_VALID);
  EXPECT_EQ(st.wYear, 2025);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wMinute, 15);
  // The same day again says nothing; a refused time changes nothing.
  parent.notices.clear();
  EXPECT_TRUE(picker.SetTime(CTime(2025, 1, 2, 18, 0, 0)));
  EXPECT_TRUE(parent.notices.empty());
  EXPECT_FALSE(picker.SetTime(static_cast<const CTime*>(nullptr)));
  SYSTEMTIME bad{2025, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_FALSE(picker.SetTime(&bad));
  CTime kept;
  picker.GetTime(kept);
  EXPECT_EQ(kept, CTime(2025, 1, 2, 18, 0, 0));
  CDateTimeCtrl longForm;
  ASSERT_TRUE(longForm.Create(WS_CHILD | WS_VISIBLE | DTS_LONGDATEFORMAT, CRect(10, 70, 200, 94), &parent, 1601));
  longForm.SetTime(CTime(2025, 1, 2, 0, 0, 0));
  parent.GetWidget()->grab().toImage().save(TestImagePath("DateTimeCtrl.png"));
}
