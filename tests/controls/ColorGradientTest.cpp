/*
 * Checks the colours that a linear gradient gives for a step number, and that a radial one gives
 * for a point. The linear cases ask for steps directly through a table, then walk the same kind of
 * sequence with a stored position. The remaining tests cover a zero step count, end colours
 * derived by a factor, and distance from a centre used as the step. Expected values are exact, so
 * truncation, wrapping and the length of a pass are all pinned down.
 */
#include "controls/ColorGradient.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "controls/RadialGradient.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

struct StepCase
{
  const char* name;
  CColorGradient gradient;
  int step;
  COLORREF expected;
};

TEST(ColorGradientTest, ColoursOfSteps)
{
  // A pass over n steps has n + 1 colours, both ends included. With n = 10, step 11 starts the
  // second pass: mirrored it repeats the end, otherwise it returns to the start. The mirrored
  // cycle is therefore 22 steps long. Changes are truncated towards zero before being added: at
  // step 5, red is 255 - trunc(127.5) = 128 and blue is 127.
  const std::vector<StepCase> cases = {
      {"default white at 0", CColorGradient(), 0, RGB(255, 255, 255)},
      {"default black at 256", CColorGradient(), 256, RGB(0, 0, 0)},
      {"default black at 257, white again at 513", CColorGradient(), 513, RGB(255, 255, 255)},
      {"red-blue start", CColorGradient(kRed, kBlue, 10, TRUE), 0, kRed},
      {"red-blue middle", CColorGradient(kRed, kBlue, 10, TRUE), 5, RGB(128, 0, 127)},
      {"red-blue end", CColorGradient(kRed, kBlue, 10, TRUE), 10, kBlue},
      {"mirrored back: end again at 11", CColorGradient(kRed, kBlue, 10, TRUE), 11, kBlue},
      {"mirrored back: start at 21", CColorGradient(kRed, kBlue, 10, TRUE), 21, kRed},
      {"third pass starts red at 22", CColorGradient(kRed, kBlue, 10, TRUE), 22, kRed},
      {"third pass ends blue at 32", CColorGradient(kRed, kBlue, 10, TRUE), 32, kBlue},
      {"not mirrored: 11 restarts at red", CColorGradient(kRed, kBlue, 10, FALSE), 11, kRed},
      {"not mirrored: 21 nearly blue", CColorGradient(kRed, kBlue, 10, FALSE), 21, kBlue},
      // A negative step keeps the negative remainder: start + trunc(-1 * 25.5) per channel, modulo 256.
      {"negative step wraps channels", CColorGradient(kRed, kBlue, 10, FALSE), -1, RGB(24, 0, 231)},
      // Increments, unbounded: 0x80 + 50 * i, without mirror wrapping modulo 256.
      {"increments step 0", CColorGradient(RGB(128, 128, 128), 50.0f, 50.0f, 50.0f, FALSE), 0, RGB(128, 128, 128)},
      {"increments step 2", CColorGradient(RGB(128, 128, 128), 50.0f, 50.0f, 50.0f, FALSE), 2, RGB(228, 228, 228)},
      {"increments wrap", CColorGradient(RGB(128, 128, 128), 50.0f, 50.0f, 50.0f, FALSE), 3, RGB(22, 22, 22)},
      // Mirrored increments fold back from 255: 278 -> 255 - 22 = 233.
      {"increments fold at 255", CColorGradient(RGB(128, 128, 128), 50.0f, 50.0f, 50.0f, TRUE), 3, RGB(233, 233, 233)},
      // Mirrored negative increments fold back up at 0: |128 - 150| = 22.
      {"increments fold at 0", CColorGradient(RGB(128, 128, 128), -50.0f, -50.0f, -50.0f, TRUE), 3, RGB(22, 22, 22)},
      {"per-channel increments", CColorGradient(RGB(0, 0, 0), 2.0f, 12.0f, 22.0f, TRUE), 10, RGB(20, 120, 220)},
  };
  for (const StepCase& c : cases) EXPECT_EQ(c.gradient.GetColor(c.step), c.expected) << c.name;
}

TEST(ColorGradientTest, NextCurrentAndReset)
{
  CColorGradient g(RGB(0, 0, 0), RGB(100, 100, 100), 4, TRUE);
  EXPECT_EQ(g.Current(), RGB(0, 0, 0));
  // Next returns the colour at the current position and then advances, so the first call repeats
  // what Current gave. After two calls the index is 2 and Current is 2 * 25 = 50.
  EXPECT_EQ(g.Next(), RGB(0, 0, 0));
  EXPECT_EQ(g.Next(), RGB(25, 25, 25));
  EXPECT_EQ(g.Current(), RGB(50, 50, 50));
  EXPECT_EQ(g.GetIndex(), 2);
  g.Reset();
  EXPECT_EQ(g.Next(), RGB(0, 0, 0));
  // A vertical background: top colour to the middle and back.
  const int height = 8;
  CColorGradient v(RGB(200, 200, 200), RGB(100, 100, 100), height / 2 + 1, TRUE);
  std::vector<COLORREF> rows;
  // Twelve rows cover one full mirrored cycle of 2 * (5 + 1) steps, more than the height of 8. The
  // turning colour appears twice, in rows 5 and 6.
  for (int y = 0; y < 12; ++y) rows.push_back(v.Next());
  EXPECT_EQ(rows[0], RGB(200, 200, 200));
  EXPECT_EQ(rows[1], RGB(180, 180, 180));
  EXPECT_EQ(rows[5], RGB(100, 100, 100));
  EXPECT_EQ(rows[6], RGB(100, 100, 100));
  EXPECT_EQ(rows[11], RGB(200, 200, 200));
}

TEST(ColorGradientTest, StepCountZeroIsUnboundedAtTheStart)
{
  CColorGradient g(kRed, kBlue, 0, TRUE);
  EXPECT_EQ(g.GetSteps(), INT_MAX);
  EXPECT_EQ(g.GetColor(0), kRed);
  // Spread over INT_MAX steps, the change after 1000 steps is far below one unit and truncates to
  // nothing.
  EXPECT_EQ(g.GetColor(1000), kRed);
}

TEST(ColorGradientTest, ScaleFromAndTo)
{
  CColorGradient g;
  g.ScaleFrom(RGB(100, 20, 200), -2.0f, 10, FALSE);
  EXPECT_EQ(g.GetStart(), RGB(100, 20, 200));
  EXPECT_EQ(g.GetEnd(), RGB(200, 40, 255));  // |factor|, capped at 255
  // The same object is set up again, which replaces both ends. Here the start is derived from the
  // end: 25 * 10 = 250, 10 * 10 = 100, and 30 * 10 is capped at 255.
  g.ScaleTo(10.0f, RGB(25, 10, 30), 5, FALSE);
  EXPECT_EQ(g.GetStart(), RGB(250, 100, 255));
  EXPECT_EQ(g.GetEnd(), RGB(25, 10, 30));
  EXPECT_EQ(g.GetColor(5), RGB(25, 10, 30));
}

TEST(RadialGradientTest, DistanceFromTheCentreIsTheStep)
{
  CRadialGradient r(RGB(0, 0, 0), RGB(100, 0, 0), 100, 10, 10, FALSE);
  EXPECT_EQ(r.GetColor(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(r.GetColor(13, 14), RGB(5, 0, 0));   // distance 5
  EXPECT_EQ(r.GetColor(11, 11), RGB(1, 0, 0));   // 1.41 truncated to 1
  CRadialGradient d;
  EXPECT_EQ(d.GetColor(0, 0), RGB(255, 255, 255));
  CRadialGradient inc(RGB(0, 0, 0), 10.0f, 0.0f, 0.0f, 0, 0, FALSE);
  // The increment applies per unit of distance: (3, 4) lies 5 from the centre, giving red 5 * 10 =
  // 50.
  EXPECT_EQ(inc.GetColor(3, 4), RGB(50, 0, 0));
}

}  // namespace
