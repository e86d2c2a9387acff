#pragma once
// How handlers read their numeric parameters from operand arrays: values become integers by truncation
// toward zero (saturating, "not a number" as 0).
//
// Stateless helpers over one run's arrays; the run's thread.

#include "ioview/formula/ArrayBe.h"
#include "ioview/formula/FormulaNumber.h"

namespace formula {

// The first-value rule: the truncated value at the operand's own first valid bar; 0 for an operand
// without a valid bar.
inline int FirstValue(const ARRAY_BE& a, int barCount)
{
  if (a.IsEmpty(barCount) || !a.line) return 0;
  return TruncToInt(a.line[a.b]);
}

// The per-bar rule: the truncated value at bar i. A bar outside the operand's valid range (a period
// operand that starts later than the series it applies to) reads the value at the operand's first valid
// bar; an operand without a valid bar reads 0. An operand known to hold one value on every bar
// (CFormularComputeParent::IsConstantOperand) is read once.
class CPerBarParam
{
public:
  CPerBarParam(const ARRAY_BE& a, int barCount, bool constant = false)
  {
    if (a.IsEmpty(barCount) || !a.line) return;
    m_first = a.line[a.b];
    m_outside = TruncToInt(m_first);
    if (constant) return;
    m_line = a.line;
    m_b = a.b;
    m_e = a.e;
  }
  int At(int i) const { return (i >= m_b && i <= m_e) ? TruncToInt(m_line[i]) : m_outside; }
  // The value at bar i under the same rule, before truncation.
  double ValueAt(int i) const { return (i >= m_b && i <= m_e) ? (double)m_line[i] : m_first; }

private:
  const float* m_line = nullptr;
  int m_b = 1;  // an empty range until an operand with bars to read is given
  int m_e = 0;
  int m_outside = 0;
  double m_first = 0.0;
};

}  // namespace formula
