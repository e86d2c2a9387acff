// The parabolic stop-and-reverse functions sar and sarturn: a trailing stop per bar from the high, low and
// close of the run's bars. N (the look-back), S (the step, in percent) and M (the limit, in percent) are
// read at their first valid bars; S and M are divided by 100 and rounded to single precision before they
// are checked, and those rounded values are the step and the limit in use. The result starts N - 1 bars
// after N's first valid bar. Stops are computed in double and stored in single precision, bar by bar in
// ascending order: each stop follows from the one before.

#include <algorithm>
#include <cstdint>

#include "ioview/formula/FormulaParams.h"
#include "ioview/formula/FormularComputeParent.h"

using namespace formula;

namespace {

struct CSarInput
{
  int n = 0;
  float step = 0.0f;
  float limit = 0.0f;
};

float Percent(const ARRAY_BE& a, int barCount)
{
  if (a.IsEmpty(barCount) || !a.line) return 0.0f;
  return (float)((double)a.line[a.b] / 100.0);
}

// The range and the bars: 0, or 999 with an empty range.
int SarRange(CFormularComputeParent& run, const ARRAY_BE& n, int length, ARRAY_BE& result, const T_FormulaBar*& bars)
{
  const int64_t first = (int64_t)n.b + length - 1;
  bars = run.GetBars();
  if (!bars || first > n.e || !run.SetResultRange(result, (int)first, n.e)) {
    run.SetResultRange(result, n.e + 1, n.e);
    return 999;
  }
  return 0;
}

float LowestLow(const T_FormulaBar* bars, int g, int n)
{
  float v = bars[g - n + 1].low;
  for (int k = g - n + 2; k <= g; ++k) v = std::min(v, bars[k].low);
  return v;
}

float HighestHigh(const T_FormulaBar* bars, int g, int n)
{
  float v = bars[g - n + 1].high;
  for (int k = g - n + 2; k <= g; ++k) v = std::max(v, bars[k].high);
  return v;
}

// The stop moved from the previous one towards `extreme` by the acceleration.
inline float Advance(float previous, float extreme, float af)
{
  return (float)((double)previous + ((double)extreme - (double)previous) * (double)af);
}

enum ESarState
{
  EStartRising,
  EStartFalling,
  ERising,
  EFalling
};

}  // namespace

// A bar that pierces the stop turns the regime on that same bar: its stop becomes the window's extreme.
int CFormularComputeParent::FuncSAR(const ARRAY_BE* args, ARRAY_BE& result)
{
  const int n = FirstValue(args[0], barCount);
  const float step = Percent(args[1], barCount);
  const float limit = Percent(args[2], barCount);
  if (n < 1 || step < 0.001 || limit < 0.01) return 37;
  const T_FormulaBar* bars = nullptr;
  if (SarRange(*this, args[0], n, result, bars) != 0) return 999;
  float* sar = result.line;
  const int g0 = result.b;
  ESarState state = bars[g0].close >= bars[g0 - n + 1].close ? EStartRising : EStartFalling;
  float af = step;
  int g = StepStart(result, true, 1);
  if (g > g0) {  // going on: the regime and acceleration after the bar before
    state = (ESarState)(int)StepState()[0];
    af = (float)StepState()[1];
  }
  for (; g <= result.e; ++g) {
    if (g == result.e) KeepStepState(g - 1, (double)state, af);
    for (bool again = true; again;) {
      again = false;
      switch (state) {
      case EStartRising:
        sar[g] = LowestLow(bars, g, n);
        af = step;
        state = ERising;
        break;
      case EStartFalling:
        sar[g] = HighestHigh(bars, g, n);
        af = step;
        state = EFalling;
        break;
      case ERising:
        if (bars[g].high > bars[g - 1].high) af += step;
        if (af > limit) af = limit;
        sar[g] = Advance(sar[g - 1], bars[g - 1].high, af);
        if (bars[g].low < sar[g]) {
          state = EStartFalling;
          again = true;
        }
        break;
      case EFalling:
        if (bars[g].low < bars[g - 1].low) af += step;
        if (af > limit) af = limit;
        sar[g] = Advance(sar[g - 1], bars[g - 1].low, af);
        if (bars[g].high > sar[g]) {
          state = EStartRising;
          again = true;
        }
        break;
      }
    }
  }
  return 0;
}

// The acceleration grows with each new extreme of the regime, from 0; a close through the previous stop
// turns the regime on the next bar, which restarts from the window's extreme.
int CFormularComputeParent::FuncSARTURN(const ARRAY_BE* args, ARRAY_BE& result)
{
  const int n = FirstValue(args[0], barCount);
  const float step = Percent(args[1], barCount);
  const float limit = Percent(args[2], barCount);
  if (n < 1 || step < 0.01 || step > 0.05 || limit < 0.1 || limit > 0.8) return 38;
  const T_FormulaBar* bars = nullptr;
  if (SarRange(*this, args[0], n, result, bars) != 0) return 999;
  float* sar = result.line;
  const int g0 = result.b;
  ESarState state = bars[g0].close > bars[g0 - n + 1].close ? EStartRising : EStartFalling;
  float af = 0.0f;
  float ep = 0.0f;
  int g = StepStart(result, true, 1);
  if (g > g0) {
    state = (ESarState)(int)StepState()[0];
    af = (float)StepState()[1];
    ep = (float)StepState()[2];
  }
  for (; g <= result.e; ++g) {
    if (g == result.e) KeepStepState(g - 1, (double)state, af, ep);
    switch (state) {
    case EStartRising:
      sar[g] = LowestLow(bars, g, n);
      ep = HighestHigh(bars, g, n);
      af = 0.0f;
      state = ERising;
      break;
    case EStartFalling:
      sar[g] = HighestHigh(bars, g, n);
      ep = LowestLow(bars, g, n);
      af = 0.0f;
      state = EFalling;
      break;
    case ERising:
      if (bars[g].high > ep) {
        ep = bars[g].high;
        af += step;
      }
      if (af > limit) af = limit;
      sar[g] = bars[g].high > bars[g - 1].high ? Advance(sar[g - 1], bars[g - 1].high, af) : sar[g - 1];
      if (bars[g].close <= sar[g - 1]) state = EStartFalling;
      break;
    case EFalling:
      if (bars[g].low < ep) {
        ep = bars[g].low;
        af += step;
      }
      if (af > limit) af = limit;
      sar[g] = bars[g].low < bars[g - 1].low ? Advance(sar[g - 1], bars[g - 1].low, af) : sar[g - 1];
      if (bars[g].close >= sar[g - 1]) state = EStartRising;
      break;
    }
  }
  return 0;
}
