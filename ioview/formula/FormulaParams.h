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
// bar; an operand without a valid bar reads 0.
class CPerBarParam
{
public:
  CPerBarParam(const ARRAY_BE& a, int barCount)
      : m_line(a.line), m_b(a.b), m_e(a.e), m_outside(FirstValue(a, barCount))
  {
    if (a.IsEmpty(barCount) || !a.line) m_b = 1, m_e = 0;
  }
  int At(int i) const { return (i >= m_b && i <= m_e) ? TruncToInt(m_line[i]) : m_outside; }
  // The raw value at bar i under the same rule (for parameters used before truncation).
  double ValueAt(int i) const
  {
    if (i >= m_b && i <= m_e) return m_line[i];
    return m_b <= m_e ? m_line[m_b] : 0.0;
  }

private:
  const float* m_line;
  int m_b;
  int m_e;
  int m_outside;
};

}  // namespace formula
