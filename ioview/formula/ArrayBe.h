#pragma once
// ARRAY_BE: one value array of the formula evaluator, a float per bar of the run together with the first
// (b) and last (e) bar on which the values are valid. Validity is the range alone: entries outside b..e
// are never read.
//
// The array does not own `line`: whoever lent the buffer (the run's buffer pool, a caller of GetLine or
// GetDataArray) keeps it. `extra`, `points` and `text` are owned.
//
// Value type of one run; used by one thread at a time.

#include <cstdint>
#include <vector>

#include "ioview/formula/FormulaTokens.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class ARRAY_BE
{
public:
  // Every member has its initializer; a user-provided constructor spares value-initialization (ARRAY_BE())
  // zeroing the whole object first.
  ARRAY_BE() {}
  ARRAY_BE(ARRAY_BE&&) noexcept = default;
  ARRAY_BE& operator=(ARRAY_BE&&) noexcept = default;
  ARRAY_BE(const ARRAY_BE&) = delete;             // copies go through Assign, which never
  ARRAY_BE& operator=(const ARRAY_BE&) = delete;  // allocates `line`
  virtual ~ARRAY_BE() = default;

  // Lets go of `line` (its owner keeps the buffer) and frees `extra`; every field but `points` goes back
  // to its constructed value.
  void Reset();

  // Copies range, kind, reserved words, drawAttr and text; the values of bars b..e into this array's own
  // `line` when both buffers exist and b is not negative; the points when the kind is above 0; `extra`
  // (src.e + 1 entries) when the kind is 3.
  void Assign(const ARRAY_BE& src);

  // True when there is no valid bar in a run of barCount bars.
  bool IsEmpty(int barCount) const { return b > e || e > barCount - 1 || b < 0; }

  // Elementwise arithmetic into this array (the target): range b = larger b, e = smaller e; text from B,
  // else from A, else unchanged; kind the larger of both. Sums, differences and products are taken in
  // double and rounded to float once per bar.
  // `from`: bars before it keep the values this array holds (a run that goes on computes only from there).
  bool Add(const ARRAY_BE& A, const ARRAY_BE& B, int from = 0);
  bool Sub(const ARRAY_BE& A, const ARRAY_BE& B, int from = 0);
  bool Mul(const ARRAY_BE& A, const ARRAY_BE& B, int from = 0);
  // As Add with A / B and the zero-divisor rule: a bar whose divisor is 0 (or not a number) gets 0 and
  // leaves the valid range when it is the current first valid bar, and otherwise repeats the previous
  // bar's quotient. So leading zero divisors drop out and later ones carry the last quotient on.
  // Going on from `from` above the range's first bar, the first valid bar is keptB (the earlier run's).
  bool Div(const ARRAY_BE& A, const ARRAY_BE& B, int from = 0, int keptB = 0);
  // x * A, A / x (false and nothing changed when x is 0), x - A; range, kind and text from A.
  bool MulScalar(const ARRAY_BE& A, float x, int from = 0);
  bool DivScalar(const ARRAY_BE& A, float x, int from = 0);
  bool ScalarSub(float x, const ARRAY_BE& A, int from = 0);

  float* line = nullptr;
  int b = 0;
  int e = 0;
  std::vector<float> extra;  // kind 3 (stick lines): the second value per bar, e + 1 entries
  int kind = 0;              // 0 plain series, 1..6 drawings, 5 also a quoted text operand
  int16_t reserved1 = 1;
  int16_t reserved2 = 0;
  CString text;
  CArray<LooseValue> points;
  int drawAttr = 0;

private:
  bool Elementwise(const ARRAY_BE& A, const ARRAY_BE& B);  // range, text and kind; true when values follow
  void CopyScalarHeader(const ARRAY_BE& A);
};
