// The per-bar functions: each bar of the result comes from the same bar of the operands. max, min, mod,
// pow and if cover the elementwise range, the others their operand's range; an empty range is pushed with
// 999. "finance" spreads one figure of the financial record over its operand's range.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ioview/formula/FormulaParams.h"
#include "ioview/formula/FormularComputeParent.h"
#include "ioview/formula/library/FormulaFinanceData.h"

using namespace formula;

namespace {

template <class F>
int Binary(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, F f)
{
  if (!run.SetResultRange(result, std::max(args[0].b, args[1].b), std::min(args[0].e, args[1].e))) return 999;
  const float* a = args[0].line;
  const float* b = args[1].line;
  for (int i = run.StepStart(result); i <= result.e; ++i) result.line[i] = f(a[i], b[i]);
  return 0;
}

template <class F>
int Unary(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, F f)
{
  if (!run.SetResultRange(result, args[0].b, args[0].e)) return 999;
  const float* x = args[0].line;
  for (int i = run.StepStart(result); i <= result.e; ++i) result.line[i] = f(x[i]);
  return 0;
}

// ln and log: a value not above 0 (or not a number) ends the function with `fault`, the bars before it
// computed.
template <class F>
int Logarithm(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, F f, int fault)
{
  if (!run.SetResultRange(result, args[0].b, args[0].e)) return 999;
  const float* x = args[0].line;
  for (int i = run.StepStart(result); i <= result.e; ++i) {
    if (!(x[i] > 0.0f)) return fault;
    result.line[i] = (float)f((double)x[i]);
  }
  return 0;
}

// Entry n (1..50) of the finance table over the record's words; 0 for entries without a figure.
float FinanceEntry(const CFormulaFinanceData& d, int n)
{
  static constexpr int kPlain[] = {4, 5, 6, 7, 12, 11, 10, 8, 13};                       // entries 1..9
  static constexpr int kTimesTen[] = {14, 15, 17, 18, 16, 19, 20, 22, 26, 21, 27, 28, 29, 28};  // 10..23
  static constexpr int kTimesTenLater[] = {30, 31, 31, 32};                               // 28..31
  if (n >= 1 && n <= 9) return d.Word(kPlain[n - 1]);
  if (n >= 10 && n <= 23) return (float)((double)d.Word(kTimesTen[n - 10]) * 10.0);
  if (n >= 28 && n <= 31) return (float)((double)d.Word(kTimesTenLater[n - 28]) * 10.0);
  switch (n) {
  case 32: return d.Word(35);
  case 33: return d.Word(33);
  case 34: return d.Word(36);
  case 36: return d.Word(25);
  case 37: return d.Word(34);
  default: return 0.0f;  // 24..27, 35, 38..50, and 51..100, beyond the table
  }
}

}  // namespace

int CFormularComputeParent::FuncMAX(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Binary(*this, args, result, [](float a, float b) { return b >= a ? b : a; });
}

int CFormularComputeParent::FuncMIN(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Binary(*this, args, result, [](float a, float b) { return b > a ? a : b; });
}

// The integer quotient of the truncated operands (mod(7,2) is 3), taken in 64 bits so that the smallest
// 32-bit value divided by -1 gives 2147483648. A divisor that truncates to 0 follows the rule of "/": at
// the first valid bar it gives 0 and leaves the range, later it repeats the previous quotient.
int CFormularComputeParent::FuncMOD(const ARRAY_BE* args, ARRAY_BE& result)
{
  if (!SetResultRange(result, std::max(args[0].b, args[1].b), std::min(args[0].e, args[1].e))) return 999;
  const float* a = args[0].line;
  const float* d = args[1].line;
  const int last = result.e;
  int i = StepStart(result, true, 0, true);
  if (i > result.b) result.b = StepKeptFirstBar();  // its leading zero divisors lie before i
  for (; i <= last; ++i) {
    const int64_t divisor = TruncToInt(d[i]);
    if (divisor != 0) {
      result.line[i] = (float)((int64_t)TruncToInt(a[i]) / divisor);
    } else if (i == result.b) {
      result.line[i] = 0.0f;
      ++result.b;
    } else {
      result.line[i] = result.line[i - 1];
    }
  }
  return 0;
}

int CFormularComputeParent::FuncREVERSE(const ARRAY_BE* args, ARRAY_BE& result)
{
  if (!SetResultRange(result, args[0].b, args[0].e)) return 999;
  result.ScalarSub(0.0f, args[0], StepStart(result));  // takes X's kind and text along
  return 0;
}

int CFormularComputeParent::FuncIF(const ARRAY_BE* args, ARRAY_BE& result)
{
  const int b = std::max({args[0].b, args[1].b, args[2].b});
  const int e = std::min({args[0].e, args[1].e, args[2].e});
  if (!SetResultRange(result, b, e)) return 999;
  const float* x = args[0].line;
  const float* a = args[1].line;
  const float* other = args[2].line;
  for (int i = StepStart(result); i <= e; ++i) result.line[i] = TruncToInt(x[i]) != 0 ? a[i] : other[i];
  return 0;
}

int CFormularComputeParent::FuncABS(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Unary(*this, args, result, [](float x) { return std::fabs(x); });
}

int CFormularComputeParent::FuncNOT(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Unary(*this, args, result, [](float x) { return TruncToInt(x) == 0 ? 1.0f : 0.0f; });
}

int CFormularComputeParent::FuncSGN(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Unary(*this, args, result, [](float x) {
    const int t = TruncToInt(x);
    return t == 0 ? 0.0f : (t < 0 ? -1.0f : 1.0f);
  });
}

int CFormularComputeParent::FuncEXP(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Unary(*this, args, result, [](float x) { return (float)std::exp((double)x); });
}

int CFormularComputeParent::FuncLN(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Logarithm(*this, args, result, [](double x) { return std::log(x); }, 8);
}

int CFormularComputeParent::FuncLOG(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Logarithm(*this, args, result, [](double x) { return std::log10(x); }, 11);
}

// A negative value (or not a number) at the first valid bar ends the function with 12; on a later bar it
// repeats the previous root.
int CFormularComputeParent::FuncSQRT(const ARRAY_BE* args, ARRAY_BE& result)
{
  if (!SetResultRange(result, args[0].b, args[0].e)) return 999;
  const float* x = args[0].line;
  for (int i = StepStart(result); i <= result.e; ++i) {
    if (x[i] >= 0.0f)
      result.line[i] = (float)std::sqrt((double)x[i]);
    else if (i == result.b)
      return 12;
    else
      result.line[i] = result.line[i - 1];
  }
  return 0;
}

int CFormularComputeParent::FuncPOW(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Binary(*this, args, result, [](float a, float b) { return (float)std::pow((double)a, (double)b); });
}

// One figure of the financial record on every bar of N's range; N below 1 or above 100 reads entry 1,
// entries beyond the table's 50 read 0. No range check: an empty range fills nothing and gives 0.
int CFormularComputeParent::FuncFINANCE(const ARRAY_BE* args, ARRAY_BE& result)
{
  int n = FirstValue(args[0], barCount);
  if (n < 1 || n > 100) n = 1;
  const float value = FinanceEntry(financeData ? *financeData : CFormulaFinanceData::Shared(), n);
  if (!SetResultRange(result, args[0].b, args[0].e)) return 0;
  std::fill(result.line + result.b, result.line + result.e + 1, value);
  return 0;
}
