// The dispersion statistics over the last N bars: avedev, devsq, std, stdp, var and varp. N is read once
// (its value at its first valid bar); every result needs a full window, so it starts N - 1 bars after X's
// first valid bar. Sums run over the window in ascending order in single precision, each addition taken
// in double and rounded; the numerator N * Sxx - Sx * Sx is formed in double.

#include <cmath>
#include <cstdint>

#include "ioview/formula/FormulaParams.h"
#include "ioview/formula/FormularComputeParent.h"

using namespace formula;

namespace {

// Checks N against `least` (fault otherwise) and sets the full-window range: 0, 999 or the fault.
int Prepare(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, int least, int fault,
            int& n)
{
  n = FirstValue(args[1], run.GetBarCount());
  if (n < least) return fault;
  const ARRAY_BE& x = args[0];
  const int64_t first = (int64_t)x.b + n - 1;
  if (x.IsEmpty(run.GetBarCount()) || first > x.e || !run.SetResultRange(result, (int)first, x.e)) {
    run.SetResultRange(result, x.e + 1, x.e);
    return 999;
  }
  return 0;
}

inline float WindowMean(const float* w, int n)
{
  float sum = 0.0f;
  for (int k = 0; k < n; ++k) sum += w[k];
  return (float)((double)sum / (double)n);
}

// std, stdp, var and varp: `finish(numerator, n)` gives the result from the double numerator.
template <class Finish>
int Moments(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, int least, int fault,
            Finish finish)
{
  int n = 0;
  const int status = Prepare(run, args, result, least, fault, n);
  if (status != 0) return status;
  for (int i = run.StepStart(result); i <= result.e; ++i) {
    const float* w = args[0].line + i - n + 1;
    float sx = 0.0f, sxx = 0.0f;
    for (int k = 0; k < n; ++k) {
      sxx = (float)((double)sxx + (double)w[k] * (double)w[k]);
      sx += w[k];
    }
    const double numerator = (double)n * (double)sxx - (double)sx * (double)sx;
    result.line[i] = (float)finish(numerator, (double)n);
  }
  return 0;
}

}  // namespace

// The mean of the absolute deviations from the window's mean.
int CFormularComputeParent::FuncAVEDEV(const ARRAY_BE* args, ARRAY_BE& result)
{
  int n = 0;
  const int status = Prepare(*this, args, result, 1, 30, n);
  if (status != 0) return status;
  for (int i = StepStart(result); i <= result.e; ++i) {
    const float* w = args[0].line + i - n + 1;
    const float mean = WindowMean(w, n);
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) sum += std::fabs(w[k] - mean);
    result.line[i] = (float)((double)sum / (double)n);
  }
  return 0;
}

// The sum of the squared deviations from the window's mean (not divided).
int CFormularComputeParent::FuncDEVSQ(const ARRAY_BE* args, ARRAY_BE& result)
{
  int n = 0;
  const int status = Prepare(*this, args, result, 1, 33, n);
  if (status != 0) return status;
  for (int i = StepStart(result); i <= result.e; ++i) {
    const float* w = args[0].line + i - n + 1;
    const float mean = WindowMean(w, n);
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) {
      const double d = (double)w[k] - (double)mean;
      sum = (float)((double)sum + d * d);
    }
    result.line[i] = sum;
  }
  return 0;
}

// Sample deviation: the numerator rounded to single precision and taken by its magnitude, so rounding
// that makes it slightly negative still gives a root.
int CFormularComputeParent::FuncSTD(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Moments(*this, args, result, 2, 41,
                 [](double num, double n) { return std::sqrt(std::fabs((double)(float)num) / n / (n - 1.0)); });
}

int CFormularComputeParent::FuncSTDP(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Moments(*this, args, result, 1, 42, [](double num, double n) { return std::sqrt(num / n / n); });
}

int CFormularComputeParent::FuncVAR(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Moments(*this, args, result, 2, 45, [](double num, double n) { return num / n / (n - 1.0); });
}

int CFormularComputeParent::FuncVARP(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Moments(*this, args, result, 2, 44, [](double num, double n) { return num / n / n; });
}
