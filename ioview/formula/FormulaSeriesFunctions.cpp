// The extended functions that compute plain series: bars since events, references to fixed bars, trend
// and crossing tests, the linear regression, two recursions, trigonometry and rounding, the tower line,
// the volume-weighted price level, the visible-range extremes and the polyline values; and the built-ins
// hhav and llav. See FormulaExtFunctions.h for the frame's rules.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "ioview/formula/ExtFuncFrame.h"
#include "ioview/formula/FormulaExtFunctions.h"
#include "ioview/formula/FormulaNumber.h"

namespace formula {

namespace {

inline int LastBar(const T_ExtFuncFrame& f) { return f.count - 1; }

// The truncated value of `a` at bar i; 0 for a bar outside the run.
inline int IntAt(const T_ExtFuncFrame& f, const ARRAY_BE& a, int64_t i)
{
  return a.line && i >= 0 && i < f.count ? TruncToInt(a.line[i]) : 0;
}

// The largest first valid bar of the call's arguments.
int MaxB(const T_ExtFuncFrame& f)
{
  int m = 0;
  for (int k = 0; k < T_ExtFuncFrame::kMaxArgs && f.args[k].line; ++k) m = std::max(m, f.args[k].b);
  return m;
}

// A first result bar computed in 64 bits, as the closing step tells it apart: below 0 stays below 0,
// beyond the bars becomes count (both give 800).
inline int Start(const T_ExtFuncFrame& f, int64_t s) { return s < 0 ? -1 : (int)std::min<int64_t>(s, f.count); }

// hhvbars and llvbars: `better(v, best)` is true when v strictly replaces the candidate.
template <class Better>
int ExtremeBars(T_ExtFuncFrame& f, Better better)
{
  const ARRAY_BE& x = f.args[0];
  const int n = IntAt(f, f.args[1], f.args[1].b);
  if (n < 0) return 0;
  float* r = f.result.line;
  if (n == 0) {
    int at = x.b;
    for (int i = x.b; i <= LastBar(f); ++i) {
      if (better(x.line[i], x.line[at])) at = i;
      r[i] = (float)(i - at);
    }
    f.result.b = x.b;
    return 0;
  }
  const int s = Start(f, (int64_t)x.b + n - 1);
  for (int i = std::max(s, 0); i <= LastBar(f); ++i) {
    int at = i;
    for (int k = i - n + 1; k <= i; ++k)
      if (better(x.line[k], x.line[at])) at = k;
    r[i] = (float)(i - at);
  }
  f.result.b = s;
  return 0;
}

// upward and downward: `holds(now, before)` for every step of the last n.
template <class Holds>
int Trend(T_ExtFuncFrame& f, Holds holds)
{
  const ARRAY_BE& x = f.args[0];
  const int n = IntAt(f, f.args[1], f.args[1].b);
  const int s = Start(f, (int64_t)std::max(x.b, f.args[1].b) + n);
  f.result.b = s;
  if (s < 0) return 0;
  for (int i = s; i <= LastBar(f); ++i) {
    bool all = true;
    for (int k = 0; k < n && all; ++k) all = holds(x.line[i - k], x.line[i - k - 1]);
    f.result.line[i] = all ? 1.0f : 0.0f;
  }
  return 0;
}

// slowupcross and slowdowncross: `was(a, b)` on each of the n bars before, `now(a, b)` on the bar.
template <class Was, class Now>
int SlowCross(T_ExtFuncFrame& f, Was was, Now now)
{
  const int n = IntAt(f, f.args[0], f.args[0].b);
  const float* a = f.args[1].line;
  const float* b = f.args[2].line;
  const int s = Start(f, (int64_t)MaxB(f) + n);
  f.result.b = s;
  if (s < 0) return 0;
  for (int i = s; i <= LastBar(f); ++i) {
    bool all = now(a[i], b[i]);
    for (int k = 1; k <= n && all; ++k) all = was(a[i - k], b[i - k]);
    f.result.line[i] = all ? 1.0f : 0.0f;
  }
  return 0;
}

// forcast and slope: the least-squares line through (j, X[j]) over the window of n bars ending at i,
// sums in single precision in ascending order; `pick(i, slope, intercept)` gives the result.
template <class Pick>
int Regression(T_ExtFuncFrame& f, Pick pick)
{
  const ARRAY_BE& x = f.args[0];
  const int n = IntAt(f, f.args[1], f.args[1].b);
  if (n < 2) return 0;
  const int s = Start(f, (int64_t)x.b + n - 1);
  for (int i = s; i <= LastBar(f); ++i) {
    const int first = i - n + 1;
    float tSum = 0.0f, xSum = 0.0f;
    for (int j = first; j <= i; ++j) {
      tSum += (float)j;
      xSum += x.line[j];
    }
    const float tMean = (float)((double)tSum / n);
    const float xMean = (float)((double)xSum / n);
    float sxy = 0.0f, stt = 0.0f;
    for (int j = first; j <= i; ++j) {
      const double d = (double)j - (double)tMean;
      sxy = (float)((double)sxy + d * (double)x.line[j]);
      stt = (float)((double)stt + d * d);
    }
    const float slope = stt == 0.0f ? 1.0f : (float)((double)sxy / (double)stt);
    const float intercept = (float)((double)xMean - (double)slope * (double)tMean);
    f.result.line[i] = pick(i, slope, intercept);
  }
  f.result.b = s;
  return 0;
}

// A function of one argument applied in double from `from` on.
template <class F>
int PerBar(T_ExtFuncFrame& f, int from, F fn)
{
  const float* x = f.args[0].line;
  for (int i = from; i <= LastBar(f); ++i) f.result.line[i] = (float)fn((double)x[i]);
  f.result.b = from;
  return 0;
}

// showh and showl: the extreme of X over the visible range; false when that range is not usable.
template <class Better>
bool VisibleExtreme(const CFormularComputeParent& run, T_ExtFuncFrame& f, Better better)
{
  const int first = run.visibleFirst;
  const int last = run.visibleLast;
  const int maxB = MaxB(f);
  if (first < 0 || last < 0 || last < first || first < maxB || last >= f.count) return false;
  const float* x = f.args[0].line;
  float m = x[first];
  for (int i = first + 1; i <= last; ++i)
    if (better(x[i], m)) m = x[i];
  std::fill(f.result.line + maxB, f.result.line + f.count, m);
  f.result.b = maxB;
  f.result.text = CString(L"SCREEN_ACCORDING");
  return true;
}

}  // namespace

// ---- Bars since events, references ----------------------------------------------------------------

int ExtBackSet(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const ARRAY_BE& x = f.args[0];
  const int n = IntAt(f, f.args[1], f.args[1].b);
  if (n < 0) return 0;
  const int s = Start(f, (int64_t)x.b + n);
  for (int i = s; i <= LastBar(f); ++i)
    if (x.line[i] != 0.0f) std::fill(f.result.line + (i - n), f.result.line + i + 1, 1.0f);
  f.result.b = s;
  return 0;
}

// Each bar i from the start copies X[i] over the N[i] bars before it and itself; later bars overwrite.
int ExtBackSet2(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const ARRAY_BE& x = f.args[0];
  const ARRAY_BE& nArg = f.args[1];
  int m = std::max(IntAt(f, nArg, nArg.b), 0);
  for (int j = nArg.b + 1; j <= LastBar(f); ++j) {
    const int v = IntAt(f, nArg, j);
    if (v > j) m = v;
  }
  const int s = Start(f, (int64_t)std::max(x.b, nArg.b) + m + 1);
  for (int i = s; i <= LastBar(f); ++i) {
    const int k = std::max(IntAt(f, nArg, i), 0);
    std::fill(f.result.line + std::max(i - k, 0), f.result.line + i + 1, x.line[i]);
  }
  f.result.b = s;
  return 0;
}

int ExtBarsCount(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int b = f.args[0].b;
  for (int i = b; i <= LastBar(f); ++i) f.result.line[i] = (float)(i - b);
  f.result.b = b;
  return 0;
}

// Bars since the latest nonzero X; valid from the first nonzero X.
int ExtBarsLast(const CFormularComputeParent& run, T_ExtFuncFrame& f)
{
  const ARRAY_BE& x = f.args[0];
  int last = x.b;
  int first = -1;
  // Going on, the range may have begun (at the first nonzero X) before the run's first bar.
  f.result.b = x.b;
  f.result.e = LastBar(f);
  int i = run.StepStart(f.result, true, 1, true);
  if (i > x.b) {
    last = (int)run.StepState()[0];
    first = (int)run.StepState()[1];
  }
  for (; i <= LastBar(f); ++i) {
    if (i == LastBar(f)) run.KeepStepState(i - 1, last, first);
    f.result.line[i] = (float)(i - last);
    if (x.line[i] != 0.0f) {
      if (first < 0) first = i;
      last = i;
    }
  }
  f.result.b = first >= 0 ? first : x.b;
  return 0;
}

// Bars since the first nonzero X.
int ExtBarsSince(const CFormularComputeParent& run, T_ExtFuncFrame& f)
{
  const ARRAY_BE& x = f.args[0];
  int ref = x.b;
  int first = -1;
  f.result.b = x.b;
  f.result.e = LastBar(f);
  int i = run.StepStart(f.result, true, 1, true);
  if (i > x.b) {
    ref = (int)run.StepState()[0];
    first = (int)run.StepState()[1];
  }
  for (; i <= LastBar(f); ++i) {
    if (i == LastBar(f)) run.KeepStepState(i - 1, ref, first);
    f.result.line[i] = (float)(i - ref);
    if (x.line[i] != 0.0f && first < 0) first = ref = i;
  }
  f.result.b = first >= 0 ? first : x.b;
  return 0;
}

int ExtHhvBars(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return ExtremeBars(f, [](float v, float best) { return v > best; });
}

int ExtLlvBars(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return ExtremeBars(f, [](float v, float best) { return v < best; });
}

namespace {
int FixedBar(T_ExtFuncFrame& f, bool fromEnd)
{
  const ARRAY_BE& x = f.args[0];
  const int k = std::clamp(IntAt(f, f.args[1], f.args[1].b), 0, LastBar(f));
  const int j = std::max(fromEnd ? LastBar(f) - k : k, x.b);
  std::fill(f.result.line + x.b, f.result.line + f.count, x.line[j]);
  f.result.b = x.b;
  return 0;
}
}  // namespace

int ExtRefLast(const CFormularComputeParent&, T_ExtFuncFrame& f) { return FixedBar(f, true); }
int ExtRefBegin(const CFormularComputeParent&, T_ExtFuncFrame& f) { return FixedBar(f, false); }

// ---- Tests --------------------------------------------------------------------------------------------

int ExtUpward(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return Trend(f, [](float now, float before) { return now >= before; });
}

int ExtDownward(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return Trend(f, [](float now, float before) { return now <= before; });
}

int ExtSlowUpCross(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return SlowCross(f, [](float a, float b) { return a < b; }, [](float a, float b) { return a >= b; });
}

int ExtSlowDownCross(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return SlowCross(f, [](float a, float b) { return a > b; }, [](float a, float b) { return a <= b; });
}

// A below B on each of the n bars before and strictly above it now; n read at the largest first bar.
int ExtLongCross(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int maxB = MaxB(f);
  const int n = IntAt(f, f.args[2], maxB);
  if (n < 1) return 0;
  const float* a = f.args[0].line;
  const float* b = f.args[1].line;
  const int s = Start(f, (int64_t)maxB + n);
  for (int i = s; i <= LastBar(f); ++i) {
    bool all = a[i] > b[i];
    for (int j = i - n; j < i && all; ++j) all = a[j] < b[j];
    f.result.line[i] = all ? 1.0f : 0.0f;
  }
  f.result.b = s;
  return 0;
}

int ExtBetween(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const float* a = f.args[0].line;
  const float* b = f.args[1].line;
  const float* c = f.args[2].line;
  const int s = MaxB(f);
  for (int i = s; i <= LastBar(f); ++i)
    f.result.line[i] = ((b[i] <= a[i] && a[i] <= c[i]) || (c[i] <= a[i] && a[i] <= b[i])) ? 1.0f : 0.0f;
  f.result.b = s;
  return 0;
}

int ExtRange(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const float* a = f.args[0].line;
  const float* b = f.args[1].line;
  const float* c = f.args[2].line;
  const int s = MaxB(f);
  for (int i = s; i <= LastBar(f); ++i) f.result.line[i] = (b[i] < a[i] && a[i] < c[i]) ? 1.0f : 0.0f;
  f.result.b = s;
  return 0;
}

// A signal (X above 0.01) gives 1 and silences the next n bars.
int ExtFilter(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int s = MaxB(f);
  const int n = IntAt(f, f.args[1], s);
  if (n < 0) return 0;
  const float* x = f.args[0].line;
  for (int64_t i = s; i <= LastBar(f); ++i) {
    if (x[i] > 0.01) {
      f.result.line[i] = 1.0f;
      i += n;  // the zeroed result already holds 0 for the silenced bars
    } else {
      f.result.line[i] = 0.0f;
    }
  }
  f.result.b = s;
  return 0;
}

// ---- Regression, recursions, arithmetic ----------------------------------------------------------

int ExtForcast(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return Regression(f, [](int i, float slope, float intercept) {
    return (float)((double)i * (double)slope + (double)intercept);
  });
}

int ExtSlope(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return Regression(f, [](int, float slope, float) { return slope; });
}

// r = a X + (1 - a) r[i - 1], a = A lowered to 1. When A starts after X the recursion starts from X at
// A's first valid bar, the first bar with a weight, and the result starts there: the bars before it are
// never computed, and a range from X's first bar would show them as values (plainly wrong figures).
int ExtDma(const CFormularComputeParent& run, T_ExtFuncFrame& f)
{
  const float* x = f.args[0].line;
  const float* a = f.args[1].line;
  const int s = MaxB(f);
  float* r = f.result.line;
  f.result.b = s;
  f.result.e = LastBar(f);
  int i = run.StepStart(f.result);
  if (i == s) r[i++] = x[s];
  for (; i <= LastBar(f); ++i) {
    const double w = std::min(a[i], 1.0f);
    r[i] = (float)(w * (double)x[i] + (1.0 - w) * (double)r[i - 1]);
  }
  f.result.b = s;
  return 0;
}

// From 100: r = previous * B + A where C is above 0, the previous value where it is not; C of 2 on the
// first bar gives 100 there.
int ExtSelfAdd(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const float* a = f.args[0].line;
  const float* b = f.args[1].line;
  const float* c = f.args[2].line;
  const int s = MaxB(f);
  float* r = f.result.line;
  for (int i = s; i <= LastBar(f); ++i) {
    const float previous = i == s ? 100.0f : r[i - 1];
    if (i == s && c[i] == 2.0f)
      r[i] = 100.0f;
    else if (c[i] <= 0.0f)
      r[i] = previous;
    else
      r[i] = (float)((double)previous * (double)b[i] + (double)a[i]);
  }
  f.result.b = s;
  return 0;
}

int ExtIntPart(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, f.args[0].b, [](double v) { return std::trunc(v); });
}

int ExtCeiling(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, MaxB(f), [](double v) { return std::ceil(v); });
}

int ExtFloor(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, MaxB(f), [](double v) { return std::floor(v); });
}

int ExtSin(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, f.args[0].b, [](double v) { return std::sin(v); });
}

int ExtCos(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, f.args[0].b, [](double v) { return std::cos(v); });
}

// A bar whose tangent is not finite ends the function: it and the bars after it are 0.
int ExtTan(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const ARRAY_BE& x = f.args[0];
  for (int i = x.b; i <= LastBar(f); ++i) {
    const float v = (float)std::tan((double)x.line[i]);
    if (!std::isfinite(v)) {
      std::fill(f.result.line + i, f.result.line + f.count, 0.0f);
      break;
    }
    f.result.line[i] = v;
  }
  f.result.b = x.b;
  return 0;
}

int ExtAsin(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, f.args[0].b, [](double v) { return std::asin(std::clamp(v, -1.0, 1.0)); });
}

int ExtAcos(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, f.args[0].b, [](double v) { return std::acos(std::clamp(v, -1.0, 1.0)); });
}

int ExtAtan(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  return PerBar(f, f.args[0].b, [](double v) { return std::atan(v); });
}

// ---- Values over a range ---------------------------------------------------------------------------

// The tower line from the closes: N = 1 the block's top, 2 its bottom, 3 its middle value, 4 its state
// (1 rising, 2 falling, 3 turning).
int ExtTowerValue(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int s = std::max(f.args[0].b + 1, 0);
  const int n = IntAt(f, f.args[0], s);
  if (s >= f.count || n < 1 || n > 4 || !f.bars) {
    f.result.b = -1;
    return 0;
  }
  float a = f.bars[s - 1].close;
  float b = f.bars[s - 1].open;
  float o[4] = {a, a, a, 1.0f};
  const auto set = [&o](float o1, float o2, float o3, float o4) {
    o[0] = o1;
    o[1] = o2;
    o[2] = o3;
    o[3] = o4;
  };
  for (int i = s; i <= LastBar(f); ++i) {
    const float c = f.bars[i].close;
    if (b <= a) {  // the last block rose
      if (c >= a) {
        set(c, a, c, 1);
        b = a;
        a = c;
      } else if (c >= b) {
        set(c, a, c, 1);
        b = c;
      } else {
        set(a, c, b, 3);
        b = a;
        a = c;
      }
    } else {  // the last block fell
      if (c <= a) {
        set(a, c, c, 2);
        b = a;
        a = c;
      } else if (c <= b) {
        set(c, a, a, 2);
        b = c;
      } else {
        set(c, a, b, 3);
        b = a;
        a = c;
      }
    }
    f.result.line[i] = o[n - 1];
  }
  f.result.b = s;
  return 0;
}

// The price at which the share PCT of the volume from the first common bar on is reached, the bars taken
// by ascending price (equal prices in bar order).
int ExtValueAverage(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const float* p = f.args[0].line;
  const float* v = f.args[1].line;
  const int s = MaxB(f);
  float total = 0.0f;
  for (int i = s; i <= LastBar(f); ++i) total += v[i];
  const float target = (float)((double)total * (double)f.args[2].line[s]);
  std::vector<int> order((size_t)(f.count - s));
  std::iota(order.begin(), order.end(), s);
  // Prices that are not numbers go last, so the order is a strict weak one.
  std::stable_sort(order.begin(), order.end(), [p](int l, int r) {
    const bool ln = std::isnan(p[l]), rn = std::isnan(p[r]);
    return ln || rn ? (!ln && rn) : p[l] < p[r];
  });
  float sum = 0.0f;
  for (const int i : order) {
    sum += v[i];
    if (sum >= target) {
      std::fill(f.result.line + s, f.result.line + f.count, p[i]);
      f.result.b = s;
      return 0;
    }
  }
  return 0;
}

// Without a usable visible range showh fails (-1) and showl writes nothing.
int ExtShowH(const CFormularComputeParent& run, T_ExtFuncFrame& f)
{
  return VisibleExtreme(run, f, [](float v, float m) { return v > m; }) ? 0 : -1;
}

int ExtShowL(const CFormularComputeParent& run, T_ExtFuncFrame& f)
{
  VisibleExtreme(run, f, [](float v, float m) { return v < m; });
  return 0;
}

// X at the latest signal (C above 0) before each bar, once n signals have occurred.
int ExtPolylineValue(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int from = MaxB(f);
  const int n = IntAt(f, f.args[2], from);
  if (n <= 0) return 0;
  const float* c = f.args[0].line;
  const float* x = f.args[1].line;
  float* r = f.result.line;
  int signals = 0;
  float previous = 0.0f;
  int s = -1;
  for (int i = from; i <= LastBar(f); ++i) {
    r[i] = x[i];
    if (c[i] <= 0.0f) {
      r[i] = previous;
    } else if (c[i] > 0.0f) {
      if (signals < n) {
        if (++signals < n) continue;
        s = i + 1;
      }
      r[i] = previous;
      previous = x[i];
    }
  }
  if (s >= 0) f.result.b = s;
  return 0;
}

// The number of bars since the n-th latest signal before each bar.
int ExtPolylineTime(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const int from = MaxB(f);
  const int n = IntAt(f, f.args[2], from);
  if (n <= 0) return 0;
  const float* c = f.args[0].line;
  const float* x = f.args[1].line;
  float* r = f.result.line;
  int signals = 0;
  int64_t since = 0;
  std::vector<int> signalBars;
  int s = -1;
  for (int i = from; i <= LastBar(f); ++i) {
    r[i] = x[i];
    ++since;
    if (c[i] > 0.0f) {
      signalBars.push_back(i);
      if (signals < n) {
        if (++signals < n) continue;
        s = i + 1;
      }
      r[i] = (float)since;
      since = i - signalBars[signalBars.size() - (size_t)n];
    } else if (c[i] <= 0.0f) {
      r[i] = (float)since;
    }
  }
  if (s >= 0) f.result.b = s;
  return 0;
}

}  // namespace formula

// ---- hhav and llav ------------------------------------------------------------------------------------

namespace {
template <class Better>
int WholeRangeExtreme(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, Better better)
{
  const ARRAY_BE& x = args[0];
  if (!run.SetResultRange(result, x.b, x.e)) return 999;
  float m = x.line[x.b];
  for (int i = x.b + 1; i <= x.e; ++i)
    if (better(x.line[i], m)) m = x.line[i];
  std::fill(result.line + x.b, result.line + x.e + 1, m);
  return 0;
}
}  // namespace

int CFormularComputeParent::FuncHHAV(const ARRAY_BE* args, ARRAY_BE& result)
{
  return WholeRangeExtreme(*this, args, result, [](float v, float m) { return v > m; });
}

int CFormularComputeParent::FuncLLAV(const ARRAY_BE* args, ARRAY_BE& result)
{
  return WholeRangeExtreme(*this, args, result, [](float v, float m) { return v < m; });
}
