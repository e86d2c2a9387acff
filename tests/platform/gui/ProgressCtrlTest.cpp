/*
 * Drives a progress bar control through its member functions and compares it with the Qt bar
 * inside it. The first test runs a table of calls on one bar, where each row starts from the
 * position the row before it left, and then changes the step and the range. The second puts a
 * handler in front of PBM_SETPOS and shows that SetPos passes through it.
 */
#include "platform/gui/ProgressCtrl.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

TEST(ProgressCtrlTest, PositionsClampStepsWrapAndEmptyRangesStayEmpty)
{
  ControlParent parent;
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, 1401));
  auto* qt = qobject_cast<QProgressBar*>(bar.GetWidget());
  int lo = -1, hi = -1;
  bar.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);

  struct Step
  {
    const char* what;
    std::function<int()> call;
    int returned;  // the previous position
    int pos;
  };
  // The order of the rows matters, as each returned value is the position of the row before. With
  // the step of 10, stepping from 95 would reach 105, which lies past 100 and comes out as 5.
  const std::vector<Step> steps = {
      {"set", [&] { return bar.SetPos(40); }, 0, 40},
      {"above the range clamps", [&] { return bar.SetPos(250); }, 40, 100},
      {"below clamps", [&] { return bar.SetPos(-5); }, 100, 0},
      {"offset", [&] { return bar.OffsetPos(95); }, 0, 95},
      {"step past the end wraps", [&] { return bar.StepIt(); }, 95, 5},
      {"step", [&] { return bar.StepIt(); }, 5, 15},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.call(), s.returned);
    EXPECT_EQ(bar.GetPos(), s.pos);
    EXPECT_EQ(qt->value(), s.pos);
  }

  EXPECT_EQ(bar.SetStep(3), 10);
  // The control reports 5, the one value of its range, while the Qt bar stands at 0 of 1.
  bar.SetRange32(5, 5);
  EXPECT_EQ(bar.GetPos(), 5);
  EXPECT_EQ(qt->maximum(), 1) << "equal bounds: an empty bar, not a busy indicator";
  EXPECT_EQ(qt->value(), 0);
  bar.SetRange(-10, 10);
  bar.GetRange(lo, hi);
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 10);
}

namespace {

// A bar that takes its position messages over, as a bar with a text of its own does.
class CountingBar : public CProgressCtrl
{
public:
  int seen = 0;
  CountingBar()
  {
    AddMessageHandler(PBM_SETPOS, [this](WPARAM w, LPARAM l) {
      ++seen;
      // The handler takes the message's place, so the base class must still get it for position 7
      // to arrive.
      return CProgressCtrl::DefWindowProc(PBM_SETPOS, w, l);
    });
  }
};

}  // namespace

TEST(ProgressCtrlTest, MemberFunctionsGoThroughTheMessages)
{
  ControlParent parent;
  CountingBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, 1402));
  bar.SetPos(7);
  EXPECT_EQ(bar.seen, 1);
  EXPECT_EQ(bar.GetPos(), 7);
  bar.SetBarColor(RGB(255, 0, 0));
  bar.SetPos(100);
  const QImage shot = bar.GetWidget()->grab().toImage();
  guitest::SaveSnapshot(shot, "ProgressCtrl");
  EXPECT_EQ(bar.GetWidget()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
}
