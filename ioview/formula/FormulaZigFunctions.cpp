// The zig-zag family: zig and zig2 draw the zig-zag line of a price or a series; peak, trough and their
// variants give the value of the M-th latest peak or trough of that zig-zag, or the bars since it. A turn
// is recorded when the series moves away from its extreme since the last turn by more than N percent of
// the current value.

#include <algorithm>
#include <vector>

#include "ioview/formula/ExtFuncFrame.h"
#include "ioview/formula/FormulaExtFunctions.h"
#include "ioview/formula/FormulaNumber.h"

namespace formula {

void SelectZigPrice(T_ExtFuncFrame& f, int index)
{
  ARRAY_BE& x = f.args[0];
  if (index <= 20 || !f.bars || !x.line || x.b < 0 || x.b >= f.count) return;
  const int k = std::clamp(TruncToInt(x.line[x.b]), 0, 3);
  for (int i = x.b; i < f.count; ++i) {
    const T_FormulaBar& bar = f.bars[i];
    x.line[i] = k == 0 ? bar.open : k == 1 ? bar.high : k == 2 ? bar.low : bar.close;
  }
}

int CalcZigTurningPoints(T_ExtFuncFrame& f, CArray<ValueFoot>& points)
{
  const ARRAY_BE& xa = f.args[0];
  const float* x = xa.line;
  const int s = xa.b;
  const int last = f.count - 1;
  const ARRAY_BE& n = f.args[1];
  const float r = (float)((double)n.line[n.b] / 100.0);
  points.RemoveAll();
  f.result.b = s;
  const auto append = [&points](int bar, float value) {
    ValueFoot p;
    p.bar = bar;
    p.value = value;
    points.Add(p);
  };
  float high = x[s], low = x[s];
  int highBar = s, lowBar = s;
  enum { ENone, EFalling, ERising } direction = ENone;
  append(s, x[s]);
  if (x[s] != 0.0f) {
    for (int i = s + 1; i <= last; ++i) {
      const double v = x[i];
      if (((double)high - v) / v > (double)r && x[i] < high && direction != EFalling) {
        append(highBar, high);
        high = low = x[i];
        highBar = lowBar = i;
        direction = EFalling;
      }
      if ((v - (double)low) / v > (double)r && x[i] > low && direction != ERising) {
        append(lowBar, low);
        high = low = x[i];
        highBar = lowBar = i;
        direction = ERising;
      }
      if (x[i] > high) {
        high = x[i];
        highBar = i;
      }
      if (x[i] < low) {
        low = x[i];
        lowBar = i;
      }
    }
  }
  if (points[points.GetSize() - 1].bar < last) append(last, x[last]);
  return 0;
}

namespace {

// zig and zig2: straight lines between consecutive turning points.
int ZigLine(T_ExtFuncFrame& f, int index)
{
  SelectZigPrice(f, index);
  CArray<ValueFoot> points;
  CalcZigTurningPoints(f, points);
  float* r = f.result.line;
  for (int k = 0; k + 1 < (int)points.GetSize(); ++k) {
    const ValueFoot& p = points[k];
    const ValueFoot& q = points[k + 1];
    if (p.bar == q.bar) {
      r[q.bar] = q.value;
      continue;
    }
    for (int i = p.bar; i <= q.bar; ++i)
      r[i] = (float)(((double)q.value - (double)p.value) * (double)(i - p.bar) / (double)(q.bar - p.bar)) + p.value;
  }
  return 0;
}

// The peak and trough functions: `peaks` chooses peaks or troughs, `bars` the bars since the extreme
// rather than its value.
int Extremes(T_ExtFuncFrame& f, int index, bool peaks, bool bars)
{
  SelectZigPrice(f, index);
  CArray<ValueFoot> p;
  CalcZigTurningPoints(f, p);
  const ARRAY_BE& ma = f.args[2];
  const int m = TruncToInt(ma.line[ma.b]);
  if (m < 1 || f.result.b < 0 || f.result.b >= f.count) return 0;
  std::vector<ValueFoot> e;
  for (int k = 1; k < (int)p.GetSize(); ++k)
    if (peaks ? p[k].value < p[k - 1].value : p[k].value > p[k - 1].value) e.push_back(p[k - 1]);
  if (e.empty()) return 0;
  const ValueFoot& closing = p[p.GetSize() - 1];
  if (closing.bar > e.back().bar) e.push_back(closing);
  if ((int)e.size() < m) return 0;
  float* r = f.result.line;
  for (int j = m - 1; j <= (int)e.size() - 2; ++j) {
    const ValueFoot& from = e[(size_t)(j - m + 1)];
    for (int i = e[(size_t)j].bar; i <= e[(size_t)j + 1].bar; ++i) r[i] = bars ? (float)(i - from.bar) : from.value;
  }
  f.result.b = e[(size_t)m - 1].bar + 1;
  return 0;
}

}  // namespace

int ExtZig(const CFormularComputeParent&, T_ExtFuncFrame& f) { return ZigLine(f, 39); }
int ExtZig2(const CFormularComputeParent&, T_ExtFuncFrame& f) { return ZigLine(f, 10); }
int ExtPeak(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 40, true, false); }
int ExtPeakBars(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 41, true, true); }
int ExtTrough(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 42, false, false); }
int ExtTroughBars(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 43, false, true); }
int ExtPeak2(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 11, true, false); }
int ExtPeakBars2(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 12, true, true); }
int ExtTrough2(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 13, false, false); }
int ExtTroughBars2(const CFormularComputeParent&, T_ExtFuncFrame& f) { return Extremes(f, 14, false, true); }

}  // namespace formula
