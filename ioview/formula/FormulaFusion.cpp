// The fused pass of a long full run: the ema and sma steps of a program with constant periods, and the
// per-bar steps that feed them or combine them (+, -, *, max, min, abs, ref with a constant shift),
// computed together over blocks of bars. Each of these recurrences waits at every bar for its own previous
// value; run one after the other over 100,000 bars they cost the sum of their waits, run side by side in
// one pass the processor overlaps them. The shipped MACD (two emas of the close, their difference, the
// ema of that, the histogram) and RSI (the smoothed rises and moves of each period) become one pass each.
//
// Every value is computed by the same expression, in the same order per series, as the step's handler
// computes it (FormulaAverages.cpp, FormulaOperators.cpp, FormulaPerBar.cpp, FormulaWindows.cpp), so the
// results are bit for bit those of the step-by-step run; the ranges follow the handlers' rules. Anything
// the pass does not know (an operand that is a drawing or carries a text, a parameter the handler would
// refuse, an empty range) leaves the whole program to the step-by-step run.

#include <algorithm>
#include <climits>
#include <cmath>
#include <atomic>
#include <unordered_map>

#include "ioview/formula/FormulaNumber.h"
#include "ioview/formula/FormulaRecurrence.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/FormularComputeParent.h"

using namespace formula;

namespace {

enum EFusedOp
{
  EFONone,
  EFOAdd,
  EFOSub,
  EFOMul,
  EFOMax,
  EFOMin,
  EFOAbs,
  EFORef,
  EFOEma,
  EFOSma,
};

// A run over fewer bars gains nothing from the pass (and a run that goes on never takes it).
constexpr int kFuseMinBars = 512;
// Bars per block: the recurrences of a block go side by side in one loop (RecurrenceLanesBlock); the
// per-bar steps between them work block by block, which keeps the values in the first-level cache.
constexpr int kFuseBlock = kRecurrenceBlock;

std::atomic<bool> g_fusedPassOn{true};

// Bars s..t-1 of one step; a whole block with its fixed count, which the compiler unrolls.
template <class Body>
inline void ForBars(int s, int t, Body body)
{
  if (t - s == kFuseBlock) {
#pragma GCC unroll 8
    for (int k = 0; k < kFuseBlock; ++k) body(s + k);
  } else {
    for (int i = s; i < t; ++i) body(i);
  }
}

// The same for a step whose output line is none of its operand lines (every fused step has a line of its
// own) and whose bars do not depend on each other: the compiler may take several bars at a time. The promise
// is gcc's, which builds the program; clang, which builds the engine only into the fuzz targets, has no
// pragma that makes it without also demanding the vectoriser.
#if defined(__clang__)
#define FUSE_BARS_APART
#else
#define FUSE_BARS_APART _Pragma("GCC ivdep")
#endif
template <class Body>
inline void ForBarsApart(int s, int t, Body body)
{
  if (t - s == kFuseBlock) {
    FUSE_BARS_APART
    for (int k = 0; k < kFuseBlock; ++k) body(s + k);
  } else {
    FUSE_BARS_APART
    for (int i = s; i < t; ++i) body(i);
  }
}
#undef FUSE_BARS_APART

// What the planner knows of a stack entry: the step that produced it (through variable or line `via`,
// -1 for a temporary), or a constant or data id.
struct T_FuseSymbol
{
  int id = 0;
  int step = -1;
  int leaf = 0;
  int via = -1;
  bool unknown = false;
};

// One elementwise step over bars s..t-1, an operand without a line being a constant.
template <class Op>
inline void FusedBinary(const float* a, float av, const float* c, float cv, float* out, int s, int t, Op op)
{
  if (a && c)
    ForBarsApart(s, t, [&](int i) { out[i] = op(a[i], c[i]); });
  else if (a)
    ForBarsApart(s, t, [&](int i) { out[i] = op(a[i], cv); });
  else
    ForBarsApart(s, t, [&](int i) { out[i] = op(av, c[i]); });
}

bool IsFusedConstantId(int id) { return id >= kTokFloatFirst && id < kTokLiteralFirst; }
bool IsFusedDataId(int id) { return id >= kTokOpen && id <= kTokFromOpen; }

}  // namespace

bool CFormularComputeParent::FusedConstant(int id, float& value) const
{
  if (id >= kTokIntFirst && id < kTokLiteralFirst) {
    const size_t k = (size_t)(id - kTokIntFirst);
    if (k >= m_program->intConsts.size()) return false;
    value = (float)m_program->intConsts[k];
    return true;
  }
  if (id >= kTokFloatFirst && id < kTokIntFirst) {
    const size_t k = (size_t)(id - kTokFloatFirst);
    if (k >= m_program->floatConsts.size()) return false;
    value = (int)k < m_program->paramCount && k < m_paramValues.size() ? m_paramValues[k] : m_program->floatConsts[k];
    return true;
  }
  return false;
}

void CFormularComputeParent::SetFusedPass(bool on) { g_fusedPassOn.store(on); }

void CFormularComputeParent::PlanFusion()
{
  m_fused.clear();
  m_fusedAt.clear();
  m_fusedInputs.clear();
  m_fuseTrigger = -1;
  if (!m_program || m_from > 0 || barCount - firstBar < kFuseMinBars || !g_fusedPassOn.load(std::memory_order_relaxed))
    return;
  const std::vector<T_FormulaStep>& steps = m_program->steps;
  std::vector<T_FuseSymbol> stack;
  std::unordered_map<int, T_FuseSymbol> assigned;  // variable and line ids to what they hold
  std::vector<int> at(steps.size(), -1);
  std::vector<T_FusedStep> fused;
  std::vector<int> inputs;
  int trigger = -1;
  const auto pop = [&] {
    T_FuseSymbol s;
    s.unknown = true;
    if (stack.empty()) return s;
    s = stack.back();
    stack.pop_back();
    return s;
  };
  // An operand of step k: a fused step (>= 0), an outside operand (-2 - n), or -1 when the pass cannot
  // read it when it runs.
  const auto operand = [&](const T_FuseSymbol& s, int k) {
    if (s.unknown) return -1;
    int id = s.leaf;
    if (s.step >= 0) {
      if (at[(size_t)s.step] >= 0) return at[(size_t)s.step];
      // A variable or line stored before the pass runs; a temporary of a step outside it is not read.
      if (s.via < 0 || s.step >= (trigger >= 0 ? trigger : k)) return -1;
      id = s.via;
    } else if (!IsFusedConstantId(id) && !IsFusedDataId(id)) {
      return -1;
    }
    const auto it = std::find(inputs.begin(), inputs.end(), id);
    if (it != inputs.end()) return -2 - (int)(it - inputs.begin());
    inputs.push_back(id);
    return -2 - ((int)inputs.size() - 1);
  };
  const auto constant = [](const T_FuseSymbol& s) {
    return !s.unknown && s.step < 0 && s.via < 0 && IsFusedConstantId(s.leaf) ? s.leaf : -1;
  };

  for (size_t k = 0; k < steps.size(); ++k) {
    const T_FormulaStep& st = steps[k];
    if (st.kind == EFSNothing) continue;
    if (st.kind == EFSOperand) {
      T_FuseSymbol s;
      s.id = st.id;
      s.leaf = st.id;
      if (st.id >= kTokVariableFirst && st.id < kTokFloatFirst) {
        const auto it = assigned.find(st.id);
        if (it == assigned.end()) {
          s.unknown = true;  // read before it is stored
        } else {
          s = it->second;
          s.id = st.id;
          if (s.step >= 0) s.via = st.id;
        }
      }
      stack.push_back(s);
      continue;
    }
    if (st.kind == EFSStatement) {
      const T_FuseSymbol target = pop();
      const T_FuseSymbol value = pop();
      assigned[target.id] = value;
      continue;
    }
    int n = st.argCount;
    if (st.kind == EFSOperator) n = 2;
    if (st.kind == EFSBuiltin) n = std::clamp(n, 0, 3);
    if (st.kind == EFSExtFunction && !GetArgCount(st.id, n)) n = 0;
    T_FuseSymbol args[8];
    n = std::clamp(n, 0, 8);
    for (int j = 0; j < n; ++j) args[j] = pop();

    EFusedOp op = EFONone;
    if (st.kind == EFSOperator) {
      const BuiltinHandler h = OperatorHandler(st.id);
      op = h == &CFormularComputeParent::OpAdd ? EFOAdd
           : h == &CFormularComputeParent::OpSub ? EFOSub
           : h == &CFormularComputeParent::OpMul ? EFOMul
                                                  : EFONone;
    } else if (st.kind == EFSBuiltin) {
      const BuiltinHandler h = BuiltinHandlerOf(st.id);
      if (h == &CFormularComputeParent::FuncEMA && n == 2) op = EFOEma;
      if (h == &CFormularComputeParent::FuncSMA && n == 3) op = EFOSma;
      if (h == &CFormularComputeParent::FuncMAX && n == 2) op = EFOMax;
      if (h == &CFormularComputeParent::FuncMIN && n == 2) op = EFOMin;
      if (h == &CFormularComputeParent::FuncABS && n == 1) op = EFOAbs;
      if (h == &CFormularComputeParent::FuncREF && n == 2) op = EFORef;
    }
    T_FusedStep f;
    f.op = op;
    f.step = (int)k;
    bool ok = op != EFONone;
    if (ok) {
      f.in[0] = operand(args[0], (int)k);
      ok = f.in[0] != -1;
    }
    if (ok && (op == EFOAdd || op == EFOSub || op == EFOMul || op == EFOMax || op == EFOMin)) {
      f.in[1] = operand(args[1], (int)k);
      ok = f.in[1] != -1;
    }
    if (ok && (op == EFOEma || op == EFOSma || op == EFORef)) {
      f.param[0] = constant(args[1]);
      ok = f.param[0] >= 0;
    }
    if (ok && op == EFOSma) {
      f.param[1] = constant(args[2]);
      ok = f.param[1] >= 0;
    }
    if (ok) {
      at[k] = (int)fused.size();
      fused.push_back(std::move(f));
      if (trigger < 0) trigger = (int)k;
    }
    T_FuseSymbol result;
    result.step = (int)k;
    stack.push_back(result);
  }
  // One per-bar step alone gains nothing; chains of per-bar steps keep their values in the first-level
  // cache block by block instead of streaming whole columns, and a recurrence reads its constant
  // parameters without a column of them.
  if (fused.empty() || (fused.size() == 1 && fused[0].op != EFOEma && fused[0].op != EFOSma)) return;
  m_fused = std::move(fused);
  m_fusedAt = std::move(at);
  m_fusedInputs = std::move(inputs);
  m_fuseTrigger = trigger;
}

void CFormularComputeParent::RunFusion()
{
  // An operand's values; a constant has no line, only its value.
  struct T_Source
  {
    const float* line;
    int b;
    int e;
    float value;
  };
  // A K-line price read by the pass alone is copied into its column block by block, beside the
  // recurrences (the K-lines are read once, while the lanes wait on their chains); bars [copied, barCount)
  // are still to copy.
  float* copyTo = nullptr;
  float CKLine::*copyMember = nullptr;
  int copied = 0;
  const auto copyBars = [&](int s, int t) {
    const CKLine* k = m_klines;
    for (int i = s; i < t; ++i) copyTo[i] = k[i].*copyMember;
  };
  const auto abandon = [&] {
    if (copyTo) copyBars(copied, barCount);
    for (T_FusedStep& f : m_fused) m_pool.Release(std::move(f.buffer));
    m_fused.clear();
    std::fill(m_fusedAt.begin(), m_fusedAt.end(), -1);
  };
  std::vector<T_Source> outside;
  outside.reserve(m_fusedInputs.size());
  for (const int id : m_fusedInputs) {
    float value = 0.0f;
    if (FusedConstant(id, value)) {
      // The same value on every bar of the run, as its column would hold (no column is made).
      if (firstBar >= barCount) return abandon();
      outside.push_back(T_Source{nullptr, firstBar, barCount - 1, value});
      continue;
    }
    if (!copyTo) {
      float CKLine::*member = nullptr;
      if (float* line = KLineColumnToFill(id, member)) {
        copyTo = line;
        copyMember = member;
        copied = firstBar;
        outside.push_back(T_Source{line, firstBar, barCount - 1, 0.0f});
        continue;
      }
    }
    ARRAY_BE a;
    CFormulaBufferPool::Buffer hold;
    FetchOperand(id, a, hold);
    const bool plain = !hold && a.line && a.kind == 0 && a.text.IsEmpty() && !a.IsEmpty(barCount);
    m_pool.Release(std::move(hold));
    if (!plain) return abandon();
    outside.push_back(T_Source{a.line, a.b, a.e, 0.0f});
  }
  const auto source = [&](int ref) {
    if (ref >= 0) return T_Source{m_fused[(size_t)ref].line, m_fused[(size_t)ref].b, m_fused[(size_t)ref].e, 0.0f};
    return outside[(size_t)(-2 - ref)];
  };

  const auto constant = [&](int ref) { return ref < -1 && !outside[(size_t)(-2 - ref)].line; };

  // The ranges and parameters by the handlers' rules.
  const size_t count = m_fused.size();
  std::vector<T_ExactDivisor> divisors(count, T_ExactDivisor(1.0));
  std::vector<double> weights(count, 0.0);
  std::vector<int> shifts(count, 0);
  for (size_t q = 0; q < count; ++q) {
    T_FusedStep& f = m_fused[q];
    const T_Source x = source(f.in[0]);
    int b = x.b;
    int e = x.e;
    // Only the elementwise steps take a constant operand here (and not two).
    const bool binary = f.op == EFOAdd || f.op == EFOSub || f.op == EFOMul || f.op == EFOMax || f.op == EFOMin;
    if (constant(f.in[0]) && (!binary || constant(f.in[1]))) return abandon();
    float p = 0.0f;
    if (f.op == EFOEma || f.op == EFOSma || f.op == EFORef)
      if (!FusedConstant(f.param[0], p)) return abandon();
    switch (f.op) {
    case EFOAdd:
    case EFOSub:
    case EFOMul:
    case EFOMax:
    case EFOMin: {
      const T_Source y = source(f.in[1]);
      b = std::max(x.b, y.b);
      e = std::min(x.e, y.e);
      break;
    }
    case EFOEma: {
      const int m = TruncToInt((double)p + 1.0);
      if (m <= 1) return abandon();
      divisors[q] = T_ExactDivisor((double)m / 2.0);
      break;
    }
    case EFOSma: {
      float pm = 0.0f;
      if (!FusedConstant(f.param[1], pm)) return abandon();
      const int n = TruncToInt(p);
      const int m = TruncToInt(pm);
      if (n < 1 || m < 1 || m >= n) return abandon();
      divisors[q] = T_ExactDivisor((double)n);
      weights[q] = (double)m;
      shifts[q] = n - m;
      break;
    }
    case EFORef: {
      const int n0 = TruncToInt(p);
      if (n0 < 0) return abandon();
      shifts[q] = std::max(n0, 1);
      b = (int)std::min<int64_t>((int64_t)x.b + shifts[q], INT_MAX);
      break;
    }
    default:
      break;
    }
    if (b > e || b < 0 || e > barCount - 1) return abandon();
    f.b = b;
    f.e = e;
  }

  // The values go where the step's handler would write them: the kept column of a run with kept values.
  for (T_FusedStep& f : m_fused) {
    if (m_state && f.step < (int)m_state->steps.size()) {
      f.line = m_state->steps[(size_t)f.step].column.Reserve(barCount);
    } else {
      f.buffer = m_pool.AcquireToOverwrite();
      f.line = f.buffer.get();
    }
  }
  std::vector<const float*> first(count), second(count);
  std::vector<float> firstValue(count), secondValue(count);
  int from = INT_MAX;
  int to = 0;
  for (size_t q = 0; q < count; ++q) {
    const T_Source x = source(m_fused[q].in[0]);
    first[q] = x.line;
    firstValue[q] = x.value;
    if (m_fused[q].in[1] != -1) {
      const T_Source y = source(m_fused[q].in[1]);
      second[q] = y.line;
      secondValue[q] = y.value;
    }
    from = std::min(from, m_fused[q].b);
    to = std::max(to, m_fused[q].e + 1);
  }
  std::vector<double> state(count, 0.0);

  // Each step lags its operands by one block for every recurrence on its way from the bars: in one round
  // the recurrences then work on blocks that do not wait on each other, and a step's operands are always
  // computed in an earlier round or earlier in the same one.
  std::vector<int> lag(count, 0);
  int lagMost = 0;
  for (size_t q = 0; q < count; ++q) {
    const T_FusedStep& f = m_fused[q];
    const bool recurrence = f.op == EFOEma || f.op == EFOSma;
    for (const int ref : f.in)
      if (ref >= 0) lag[q] = std::max(lag[q], lag[(size_t)ref]);
    if (recurrence) ++lag[q];
    lagMost = std::max(lagMost, lag[q]);
  }
  std::vector<size_t> recurrences;  // the emas first, then the smas
  for (const int op : {(int)EFOEma, (int)EFOSma})
    for (size_t q = 0; q < count; ++q)
      if (m_fused[q].op == op && divisors[q].viaReciprocal) recurrences.push_back(q);
  std::vector<char> inLanes(count, 0);
  T_RecurrenceLane lanes[kMaxRecurrenceLanes];
  size_t laneStep[kMaxRecurrenceLanes];

  const int blocks = (to - from + kFuseBlock - 1) / kFuseBlock;
  for (int round = 0; round < blocks + lagMost; ++round) {
    // First the recurrences whose block of this round is a whole one inside their range (neither their
    // first bar nor their last): all their operands come from earlier rounds, so they go side by side in
    // one loop, a few at a time.
    int emas = 0;
    int smas = 0;
    // The K-line price's block of this round: copied by the first lanes of the round when it is a whole
    // one, else before the per-bar steps below.
    const int copyFrom = from + round * kFuseBlock;
    const int copyEnd = round < blocks ? std::min(copyFrom + kFuseBlock, to) : copied;
    const auto flush = [&] {
      if (emas + smas == 0) return;
      T_LaneCopy copy;
      const bool copying = copyTo && copied == copyFrom && copyEnd == copyFrom + kFuseBlock;
      if (copying) {
        copy.from = reinterpret_cast<const char*>(&(m_klines[copyFrom].*copyMember));
        copy.stride = (std::ptrdiff_t)sizeof(CKLine);
        copy.to = copyTo + copyFrom;
        copied = copyEnd;
      }
      if (!RecurrenceLanesBlock(lanes, emas, smas, 0, copying ? &copy : nullptr) && copying) copied = copyFrom;
      for (int l = 0; l < emas; ++l) state[laneStep[l]] = lanes[l].y;
      emas = smas = 0;
    };
    for (const size_t q : recurrences) {
      inLanes[q] = 0;
      const int block = round - lag[q];
      if (block < 0 || block >= blocks) continue;
      const int i0 = from + block * kFuseBlock;
      const T_FusedStep& f = m_fused[q];
      if (i0 <= f.b || i0 + kFuseBlock > f.e) continue;
      const bool ema = f.op == EFOEma;
      if (!ema && emas + smas > 0 && emas + smas == kMaxRecurrenceLanes) flush();
      if (ema && emas == kMaxRecurrenceLanes) flush();
      const int l = emas + smas;
      T_RecurrenceLane& lane = lanes[l];
      lane.in = first[q] + i0;
      lane.out = f.line + i0;
      lane.y = state[q];
      lane.m = weights[q];
      lane.nm = (double)shifts[q];
      lane.divisor = divisors[q];
      laneStep[l] = q;
      ema ? ++emas : ++smas;
      inLanes[q] = 1;
    }
    flush();
    if (copyTo && copied < copyEnd) {
      copyBars(copied, copyEnd);
      copied = copyEnd;
    }
    for (size_t q = 0; q < count; ++q) {
      const int block = round - lag[q];
      if (block < 0 || block >= blocks || inLanes[q]) continue;
      const int i0 = from + block * kFuseBlock;
      const int i1 = std::min(i0 + kFuseBlock, to);
      T_FusedStep& f = m_fused[q];
      int s = std::max(i0, f.b);
      const int t = std::min(i1, f.e + 1);
      if (s >= t) continue;
      const float* a = first[q];
      const float* c = second[q];
      float* out = f.line;
      switch (f.op) {
      case EFOAdd:
        FusedBinary(a, firstValue[q], c, secondValue[q], out, s, t,
                    [](float x, float y) { return (float)((double)x + (double)y); });
        break;
      case EFOSub:
        FusedBinary(a, firstValue[q], c, secondValue[q], out, s, t,
                    [](float x, float y) { return (float)((double)x - (double)y); });
        break;
      case EFOMul:
        FusedBinary(a, firstValue[q], c, secondValue[q], out, s, t,
                    [](float x, float y) { return (float)((double)x * (double)y); });
        break;
      case EFOMax:
        FusedBinary(a, firstValue[q], c, secondValue[q], out, s, t, [](float x, float y) { return y >= x ? y : x; });
        break;
      case EFOMin:
        FusedBinary(a, firstValue[q], c, secondValue[q], out, s, t, [](float x, float y) { return y > x ? x : y; });
        break;
      case EFOAbs:
        ForBarsApart(s, t, [&](int i) { out[i] = std::fabs(a[i]); });
        break;
      case EFORef: {
        const int shift = shifts[q];
        ForBars(s, t, [&](int i) { out[i] = a[i - shift]; });
        break;
      }
      case EFOEma: {
        double y = state[q];
        if (s == f.b) {
          y = a[s];
          out[s] = a[s];
          ++s;
        }
        if (t == f.e + 1 && s < t) {
          // The value after the bar before the last is kept for a run that goes on.
          y = EmaSpan(a, out, s, t - 1, y, divisors[q]);
          f.keep = true;
          f.y = y;
          y = EmaSpan(a, out, t - 1, t, y, divisors[q]);
        } else if (t - s == kFuseBlock) {
          y = EmaBlock(a, out, s, y, divisors[q]);
        } else {
          y = EmaSpan(a, out, s, t, y, divisors[q]);
        }
        state[q] = y;
        break;
      }
      case EFOSma:
        if (s == f.b) {
          out[s] = a[s];
          ++s;
        }
        if (t - s == kFuseBlock)
          SmaBlock(a, out, s, weights[q], (double)shifts[q], divisors[q]);
        else
          SmaSpan(a, out, s, t, weights[q], (double)shifts[q], divisors[q]);
        break;
      default:
        break;
      }
    }
  }
  // The bars after the pass's last block (the pass's steps may end before the last bar).
  if (copyTo) copyBars(copied, barCount);
}
