// The binary operators of the formula language. Every result covers the elementwise range (b the larger
// operand b, e the smaller operand e); an empty range is pushed with 999. Comparisons and logic give 1.0
// or 0.0 by exact comparison of the stored single-precision values.

#include <algorithm>
#include <cmath>

#include "ioview/formula/FormularComputeParent.h"

namespace {

// Sets the elementwise range; false when it holds no valid bar.
bool ElementwiseRange(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result)
{
  return run.SetResultRange(result, std::max(args[0].b, args[1].b), std::min(args[0].e, args[1].e));
}

template <class Test>
int Compare(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result, Test test)
{
  if (!ElementwiseRange(run, args, result)) return 999;
  const float* a = args[0].line;
  const float* b = args[1].line;
  for (int i = run.StepStart(result); i <= result.e; ++i) result.line[i] = (float)(int)test(a[i], b[i]);
  return 0;
}

// Nonzero, with "not a number" counting as zero (its magnitude compares false). The tests combine with
// "|" and "&" rather than "||" and "&&": no branch per bar, so the loops do not stall on conditions that
// change from bar to bar.
inline bool IsTrue(float v) { return std::fabs(v) > 0.0f; }

// The arithmetic operators fill the result with one of ARRAY_BE's helpers, then negate it for "*-" and
// "/-". The status comes from the elementwise range before the values: a division whose zero divisors
// empty the range still returns 0, and whoever reads the result meets the empty range.
int Arithmetic(const CFormularComputeParent& run, const ARRAY_BE* args, ARRAY_BE& result,
               bool (ARRAY_BE::*op)(const ARRAY_BE&, const ARRAY_BE&, int), bool negate = false)
{
  const bool valid = ElementwiseRange(run, args, result);
  const bool divide = op == nullptr;  // a division: its range may lose leading bars
  const int from = valid ? run.StepStart(result, true, 0, divide) : 0;
  // "/-" going on: a zero divisor repeats the previous quotient before its negation, so the kept bar
  // before `from` is turned back first and negated again with the new bars (exactly: x / -1 twice is x).
  const bool turnBack = negate && divide && from > result.b;
  if (turnBack) result.line[from - 1] = (float)((double)result.line[from - 1] / -1.0);
  if (divide)
    result.Div(args[0], args[1], from, run.StepKeptFirstBar());
  else
    (result.*op)(args[0], args[1], from);
  if (negate && divide)
    result.DivScalar(result, -1.0f, turnBack ? from - 1 : from);
  else if (negate)
    result.MulScalar(result, -1.0f, from);
  return valid ? 0 : 999;
}

}  // namespace

// With an operand that is not a number (unordered), "<", "<=" and "=" give 1 and ">", ">=" and "!=" give 0.
int CFormularComputeParent::OpGreater(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return a > b; });
}
int CFormularComputeParent::OpLess(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return !(a >= b); });
}
int CFormularComputeParent::OpGreaterEqual(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return a >= b; });
}
int CFormularComputeParent::OpLessEqual(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return !(a > b); });
}
int CFormularComputeParent::OpEqual(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return !((a < b) | (a > b)); });
}
int CFormularComputeParent::OpNotEqual(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return (a < b) | (a > b); });
}
int CFormularComputeParent::OpOr(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return (int)IsTrue(a) | (int)IsTrue(b); });
}
int CFormularComputeParent::OpAnd(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Compare(*this, args, result, [](float a, float b) { return (int)IsTrue(a) & (int)IsTrue(b); });
}


int CFormularComputeParent::OpAdd(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Arithmetic(*this, args, result, &ARRAY_BE::Add);
}
int CFormularComputeParent::OpSub(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Arithmetic(*this, args, result, &ARRAY_BE::Sub);
}
int CFormularComputeParent::OpMul(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Arithmetic(*this, args, result, &ARRAY_BE::Mul);
}
int CFormularComputeParent::OpDiv(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Arithmetic(*this, args, result, nullptr);
}
int CFormularComputeParent::OpMulNeg(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Arithmetic(*this, args, result, &ARRAY_BE::Mul, true);
}
int CFormularComputeParent::OpDivNeg(const ARRAY_BE* args, ARRAY_BE& result)
{
  return Arithmetic(*this, args, result, nullptr, true);
}
