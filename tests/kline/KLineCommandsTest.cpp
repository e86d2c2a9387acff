// The K-line view's commands that open its dialogs: the user periods asked before the period changes (Cancel
// keeps every record), the statistics of the window (46051) and again (9999), the range the statistics dialog
// marks and clears, and the ex-rights modes (the mode in force sends nothing).
#include <gtest/gtest.h>

#include "ioview/IoViewShare.h"
#include "platform/gui/Dialog.h"
#include "tests/kline/KLineTestSupport.h"
#include "ui/DlgKLineInteval.h"
#include "ui/DlgUserCycleSet.h"

using namespace klinetest;

namespace {

struct CModalHookReset
{
  ~CModalHookReset() { CDialog::SetModalTestHook(nullptr); }
};

}  // namespace

TEST(KLineCommandsTest, UserPeriodsAskFirstAndCancelKeepsEveryRecord)
{
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  ASSERT_NE(f.Main(), nullptr);
  const int daysBefore = f.Main()->m_iTimeUserMultipleDays;
  static int s_asked = -1;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
    s_asked = u.m_iValue;
    u.OnCancel();
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalFirst + ENTIDayUser, 0);
  EXPECT_EQ(s_asked, daysBefore);
  EXPECT_EQ(f.Main()->m_eTimeIntervalFull, ENTIDay);

  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& u = dynamic_cast<CDlgUserCycleSet&>(d);
    u.m_Edit.SetWindowText(L"3");
    u.OnOK();
    return IDOK;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalFirst + ENTIDayUser, 0);
  EXPECT_EQ(f.Main()->m_eTimeIntervalFull, ENTIDayUser);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleDays, 3);
}

TEST(KLineCommandsTest, StatisticsOfTheWindowAndAgain)
{
  CKLineFixture f(300);
  CModalHookReset reset;
  f.Show(f.stock);
  T_MerchNodeUserData* main = f.Main();
  ASSERT_NE(main, nullptr);
  static int s_bars = 0;
  static CString s_count;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& s = dynamic_cast<CDlgKLineInteval&>(d);
    s_bars = (int)s.GetBars().GetSize();
    s_count = s.GetField(CDlgKLineInteval::KFieldCount);
    s.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdIntervalStatistics, 0);
  EXPECT_EQ(s_bars, main->m_iShowCountInFullList);
  EXPECT_EQ(s_count, CString::Formatted(L"%d", main->m_iShowCountInFullList));
  ASSERT_EQ(f.view.GetStatisticsKLines().GetSize(), main->m_iShowCountInFullList);
  EXPECT_FLOAT_EQ(f.view.GetStatisticsPrevClose(), main->m_aKLinesFull[main->m_iShowPosInFullList - 1].m_fPriceClose);

  // Again: the same bars, marked on the chart while the dialog is open; closing it clears the marks.
  s_bars = 0;
  static CIoViewKLine* s_view = &f.view;
  static int64_t s_mark = 0;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    s_bars = (int)dynamic_cast<CDlgKLineInteval&>(d).GetBars().GetSize();
    s_mark = s_view->GetTimeMarkBegin().GetTime();
    d.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdStatisticsAgain, 0);
  EXPECT_EQ(s_bars, main->m_iShowCountInFullList);
  EXPECT_EQ(s_mark, main->m_aKLinesFull[main->m_iShowPosInFullList].m_TimeCurrent.GetTime());
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);

  // The dialog's range: the window widens to show it; the marks clear when asked.
  const CGmtTime older = main->m_aKLinesFull[10].m_TimeCurrent;
  const CGmtTime newer = main->m_aKLinesFull[20].m_TimeCurrent;
  f.view.ShowTimeRange(older, newer);
  EXPECT_LE(main->m_iShowPosInFullList, 10);
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), older.GetTime());
  f.view.ClearIntervalMarks();
  EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
}

TEST(KLineCommandsTest, ExRightsModeCommands)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CIoViewBase::SetWeightType(2);
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdWeightNone, 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 2);
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdWeightForward, 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 0);
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdWeightBackward, 0);
  EXPECT_EQ(CIoViewBase::GetWeightType(), 1);
}
