/*
 * Runs the waiting dialog in its own modal loop and checks how it ends, by countdown or through
 * Close. RunWhileOpen queues a body that runs once Start has entered the loop, and hands back
 * Start's result. The bodies copy what they read into locals, because the checks come after the
 * dialog has ended.
 */
#include "controls/DlgTimeWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "tests/controls/ControlsTestSupport.h"

namespace {

// Runs body inside the dialog's modal loop (once it is open); a safety net ends the dialog if the body
// did not.
INT_PTR RunWhileOpen(CDlgTimeWait& dlg, BOOL countdown, int seconds, const std::function<void()>& body)
{
  QTimer::singleShot(0, qApp, body);
  QTimer safety;
  safety.setSingleShot(true);
  // Ends a stuck dialog after 20 seconds with IDABORT, a result none of the tests accepts, so it
  // shows up as a failure and not as a hang.
  QObject::connect(&safety, &QTimer::timeout, [&] { dlg.Close(IDABORT); });
  safety.start(20000);
  return dlg.Start(countdown, seconds, TRUE, L"散点图", L"正在请求数据，请稍候");
}

CString CancelText(CDlgTimeWait& dlg)
{
  CString text;
  if (CWnd* cancel = dlg.GetDlgItem(IDCANCEL)) cancel->GetWindowText(text);
  return text;
}

TEST(DlgTimeWait, CountdownEndsWithCancelAtTheThirtyFirstTick)
{
  CDlgTimeWait dlg;
  std::vector<std::wstring> seen;
  bool openAfterThirty = false;
  const INT_PTR result = RunWhileOpen(dlg, TRUE, 30, [&] {
    dlg.KillTimer(1);  // the test fires the countdown itself
    seen.push_back(CancelText(dlg).GetString());
    for (int tick = 1; tick <= 30; ++tick) {
      dlg.SendMessage(WM_TIMER, 1, 0);
      seen.push_back(CancelText(dlg).GetString());
    }
    openAfterThirty = dlg.IsWindowVisible() != FALSE;
    dlg.SendMessage(WM_TIMER, 1, 0);  // the 31st writes (0) and ends the dialog
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(openAfterThirty);
  ASSERT_EQ(seen.size(), 31u);
  EXPECT_EQ(seen[0], L"取消(30)");
  EXPECT_EQ(seen[1], L"取消(30)");  // the first tick shows 30 once more
  EXPECT_EQ(seen[2], L"取消(29)");
  EXPECT_EQ(seen[30], L"取消(1)");
  // Each tick writes the count and then lowers it: tick 1 shows 30 and leaves 29, tick 30 shows 1
  // and leaves 0, the 31st shows 0 and leaves -1.
  EXPECT_EQ(dlg.GetSecondsLeft(), -1);
}

TEST(DlgTimeWait, NoCountdownWaitsForClose)
{
  // Zero and a negative number both mean no time limit, although the countdown argument is TRUE.
  for (int seconds : {0, -1}) {
    CDlgTimeWait dlg;
    dlg.SetProgress(3, 10);  // before the window: nothing
    CString title, prompt;
    // This and the -1 values below are wrong answers on purpose, so the checks fail if the body
    // did not run.
    bool timerRunning = true;
    int lower = -1, upper = -1, pos = -1;
    const INT_PTR result = RunWhileOpen(dlg, TRUE, seconds, [&] {
      // KillTimer returns FALSE when timer 1 was not started.
      timerRunning = dlg.KillTimer(1) != FALSE;
      dlg.SetProgress(4, 20);
      dlg.GetProgress().GetRange(lower, upper);
      pos = dlg.GetProgress().GetPos();
      dlg.SetPrompt(L"已完成 4/20");
      dlg.SetCaptionText(L"4/20");
      dlg.GetWindowText(title);
      dlg.GetMessage().GetWindowText(prompt);
      dlg.Close(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(timerRunning);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 20);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(std::wstring(title.GetString()), L"散点图 - [4/20]");
    EXPECT_EQ(std::wstring(prompt.GetString()), L"已完成 4/20");
  }
}

}  // namespace
