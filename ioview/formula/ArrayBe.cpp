/*
 * Does the evaluator's per-bar arithmetic on float arrays whose buffers are lent from outside. An
 * operation first settles range, kind and text through Elementwise or CopyScalarHeader, then fills
 * the target's line over that range. When a buffer is missing, the header is still set and the
 * call still returns true.
 */
#include "ioview/formula/ArrayBe.h"

#include <algorithm>
#include <cstring>

void ARRAY_BE::Reset()
{
  line = nullptr;
  b = 0;
  e = 0;
  extra.clear();
  extra.shrink_to_fit();
  kind = 0;
  reserved1 = 1;
  reserved2 = 0;
  text.Empty();
  drawAttr = 0;
}

void ARRAY_BE::Assign(const ARRAY_BE& src)
{
  if (&src == this) return;
  b = src.b;
  e = src.e;
  kind = src.kind;
  reserved1 = src.reserved1;
  reserved2 = src.reserved2;
  drawAttr = src.drawAttr;
  text = src.text;
  // Two arrays may share one buffer; the values are then already in place, and memcpy must not be
  // given overlapping memory.
  if (line && src.line && b >= 0 && b <= e && line != src.line)
    std::memcpy(line + b, src.line + b, sizeof(float) * (size_t)(e - b + 1));
  if (kind > 0) points = src.points;
  if (kind == 3) {
    extra.assign((size_t)std::max(src.e + 1, 0), 0.0f);
    const size_t n = std::min(extra.size(), src.extra.size());
    std::copy(src.extra.begin(), src.extra.begin() + (ptrdiff_t)n, extra.begin());
  }
}

bool ARRAY_BE::Elementwise(const ARRAY_BE& A, const ARRAY_BE& B)
{
  // Both ends are worked out before b and e are written, since the target may be A or B itself.
  // Ranges 3..99 and 5..98 give 5..98.
  const int nb = std::max(A.b, B.b);
  const int ne = std::min(A.e, B.e);
  if (!B.text.IsEmpty())
    text = B.text;
  else if (!A.text.IsEmpty())
    text = A.text;
  kind = std::max(A.kind, B.kind);
  b = nb;
  e = ne;
  return line && A.line && B.line && b >= 0;
}

bool ARRAY_BE::Add(const ARRAY_BE& A, const ARRAY_BE& B, int from)
{
  if (Elementwise(A, B))
    for (int i = std::max(b, from); i <= e; ++i) line[i] = (float)((double)A.line[i] + (double)B.line[i]);
  return true;
}

bool ARRAY_BE::Sub(const ARRAY_BE& A, const ARRAY_BE& B, int from)
{
  if (Elementwise(A, B))
    for (int i = std::max(b, from); i <= e; ++i) line[i] = (float)((double)A.line[i] - (double)B.line[i]);
  return true;
}

bool ARRAY_BE::Mul(const ARRAY_BE& A, const ARRAY_BE& B, int from)
{
  if (Elementwise(A, B))
    for (int i = std::max(b, from); i <= e; ++i) line[i] = (float)((double)A.line[i] * (double)B.line[i]);
  return true;
}

bool ARRAY_BE::Div(const ARRAY_BE& A, const ARRAY_BE& B, int from, int keptB)
{
  if (!Elementwise(A, B)) return true;
  const int last = e;
  int start = b;
  if (from > b) {  // the leading zero divisors, if any, all lie before `from`
    // Elementwise has just set b to the operands' common start, which takes no account of bars the
    // earlier run dropped.
    b = keptB;
    start = from;
  }
  // With A = 6, 8, 9, 4 and B = 0, 2, 0, 4 from bar 0: bar 0 gets 0 and b becomes 1, bar 1 gives
  // 4, bar 2 repeats 4, bar 3 gives 1.
  for (int i = start; i <= last; ++i) {
    const float d = B.line[i];
    if (d != 0.0f && d == d) {
      line[i] = (float)((double)A.line[i] / (double)d);
    } else if (i == b) {
      line[i] = 0.0f;
      ++b;  // a leading zero divisor: the bar leaves the valid range
    } else {
      line[i] = line[i - 1];
    }
  }
  return true;
}

void ARRAY_BE::CopyScalarHeader(const ARRAY_BE& A)
{
  b = A.b;
  e = A.e;
  kind = A.kind;
  if (!A.text.IsEmpty()) text = A.text;
}

bool ARRAY_BE::MulScalar(const ARRAY_BE& A, float x, int from)
{
  CopyScalarHeader(A);
  if (line && A.line && b >= 0)
    for (int i = std::max(b, from); i <= e; ++i) line[i] = (float)((double)x * (double)A.line[i]);
  return true;
}

bool ARRAY_BE::DivScalar(const ARRAY_BE& A, float x, int from)
{
  // Tested before the header is copied, so a refused division leaves the target's range, kind and
  // text alone.
  if (x == 0.0f) return false;
  CopyScalarHeader(A);
  if (line && A.line && b >= 0)
    for (int i = std::max(b, from); i <= e; ++i) line[i] = (float)((double)A.line[i] / (double)x);
  return true;
}

bool ARRAY_BE::ScalarSub(float x, const ARRAY_BE& A, int from)
{
  CopyScalarHeader(A);
  if (line && A.line && b >= 0)
    for (int i = std::max(b, from); i <= e; ++i) line[i] = (float)((double)x - (double)A.line[i]);
  return true;
}
