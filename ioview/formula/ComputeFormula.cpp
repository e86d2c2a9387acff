#include "ioview/formula/ComputeFormula.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/FormulaNumber.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/FormularCompute.h"
#include "model/KLine.h"

namespace {

using Buffer = T_IndexOut::Values;

Buffer NewValues(int n, float fill)
{
  Buffer b = CFormulaBufferPool::NewBuffer(n);
  if (fill != 0.0f) std::fill(b.get(), b.get() + n, fill);
  return b;
}

// Drawing kinds 1, 2, 4 and 5: each bar takes the value of the first point on it, FLT_MAX elsewhere.
Buffer PointValues(const ARRAY_BE& line, int n)
{
  Buffer values = NewValues(n, FLT_MAX);
  std::vector<bool> taken((size_t)n, false);
  for (const LooseValue& p : line.points) {
    if (p.bar < 0 || p.bar >= n || taken[(size_t)p.bar]) continue;
    taken[(size_t)p.bar] = true;
    values[(size_t)p.bar] = p.value;
  }
  return values;
}

// Fills record `out` from line q of a finished run; false when the whole computation fails.
bool ConvertLine(CFormularCompute& compute, int q, int n, T_IndexOut& out)
{
  const ARRAY_BE& line = compute.GetLineArray(q);
  out.count = n;
  out.width = compute.GetLineWidth(q);
  out.name = compute.GetLineName(q);
  out.style = compute.GetLineStyle(q);
  out.colour = compute.GetLineColour(q);
  if (line.IsEmpty(n)) {  // no valid bar: zeros, and the line's attributes but its hide code
    out.values = NewValues(n, 0.0f);
    return true;
  }
  out.hide = compute.GetLineHide(q);
  switch (line.kind) {
  case 1:
  case 2:
  case 4:
  case 5:
    out.style = line.kind == 1 ? 9 : line.kind == 2 ? 10 : line.kind == 4 ? 12 : 13;
    if (line.kind >= 4) out.text = line.text;
    out.values = PointValues(line, n);
    return true;
  case 3: {
    // Stick lines: the points in bar order give `values`, the line's own value `values2`; points out of
    // bar order are skipped from the first one out of order.
    out.style = 11;
    out.text = line.text;
    out.values = NewValues(n, FLT_MAX);
    out.values2 = NewValues(n, FLT_MAX);
    int k = 0;
    for (int i = 0; i < n; ++i) {
      if (k < (int)line.points.GetSize() && line.points[k].bar == i) {
        out.values[(size_t)i] = line.points[k].value;
        out.values2[(size_t)i] = line.line ? line.line[i] : 0.0f;
        ++k;
      }
    }
    return true;
  }
  case 6: {
    // Candles: one point per bar whose text holds the four prices.
    if (line.points.GetSize() != n) return false;
    out.style = 14;
    out.drawAttr = line.drawAttr;
    out.values = NewValues(n, 0.0f);
    out.values2 = NewValues(n, 0.0f);
    out.values3 = NewValues(n, 0.0f);
    out.values4 = NewValues(n, 0.0f);
    for (int i = 0; i < n; ++i) {
      const CString& text = line.points[i].text;
      if (!text.IsEmpty())
        ParseFourValues(text, out.values[(size_t)i], out.values2[(size_t)i], out.values3[(size_t)i],
                        out.values4[(size_t)i]);
    }
    return true;
  }
  default: {
    // A plain line: its values over the valid range, FLT_MAX elsewhere. The run's buffer is taken over.
    const int b = line.b;
    const int e = line.e;
    if (!line.text.IsEmpty()) out.text = line.text;
    Buffer values = compute.TakeLineBuffer(q);
    if (!values) values = NewValues(n, 0.0f);
    std::fill(values.get(), values.get() + b, FLT_MAX);
    std::fill(values.get() + e + 1, values.get() + n, FLT_MAX);
    out.values = std::move(values);
    return true;
  }
  }
}

}  // namespace

std::unique_ptr<T_IndexOutArray> ComputeFormula(CFormularContent* formula, const CArray<CKLine>* bars,
                                                T_MerchNodeUserData* view)
{
  const int n = bars ? (int)bars->GetSize() : 0;
  if (n < 1) return nullptr;
  std::unique_ptr<CFormularCompute> compute;
  if (CFormularCompute::CreateAndRun(compute, *bars, formula, view) != 0) return nullptr;

  auto result = std::make_unique<T_IndexOutArray>();
  result->lineCount = compute->GetLineCount();
  result->lines.resize((size_t)result->lineCount);
  for (int q = 0; q < result->lineCount; ++q) {
    T_IndexOut& out = result->lines[(size_t)q];
    if (!ConvertLine(*compute, q, n, out)) return nullptr;
    result->m_aMapNameToIndex[out.name] = q;
  }
  return result;
}

namespace {

// How many earlier bars the door compares before it goes on from a previous run.
constexpr int kSampleBars = 32;

// `verified`: the samples held (SamplesHold) on these bars, so a sample taken at the same bar again is
// kept as it is instead of copied anew.
void TakeSamples(const CArray<CKLine>& bars, CFormulaRunState& state, bool verified)
{
  const int n = (int)bars.GetSize();
  // The previous samples move to a scratch of the thread, whose room the new ones take (no allocation).
  thread_local std::vector<std::pair<int, CKLine>> old;
  old.clear();
  old.swap(state.samples);
  if (n < 2) return;
  state.samples.reserve(kSampleBars);
  const int last = n - 2;  // the last bar may change: every bar before it is compared
  size_t o = 0;
  for (int k = 0; k < kSampleBars; ++k) {
    const int i = (int)((int64_t)last * k / (kSampleBars - 1));
    if (!state.samples.empty() && state.samples.back().first == i) continue;
    while (verified && o < old.size() && old[o].first < i) ++o;
    if (verified && o < old.size() && old[o].first == i)
      state.samples.push_back(std::move(old[o]));
    else
      state.samples.emplace_back(i, bars[i]);
  }
}

bool SamplesHold(const CArray<CKLine>& bars, const CFormulaRunState& state)
{
  for (const auto& [i, kline] : state.samples)
    if (i >= (int)bars.GetSize() || !bars[i].IsEqual(kline)) return false;
  return !state.samples.empty();
}

// A plain line into its kept record: values from `from` on (every bar when from is 0), FLT_MAX outside the
// valid range.
void KeepPlainLine(const ARRAY_BE& line, int n, int from, T_IndexOut& out, CFormulaRunState::T_Line& kept)
{
  if (!out.values || kept.capacity < n) {
    const int capacity = n + std::max(n / 16, 256);
    out.values = CFormulaBufferPool::NewBuffer(capacity);
    kept.capacity = capacity;
    from = 0;
  }
  float* values = out.values.get();
  const int b = line.b;
  const int e = line.e;
  if (from <= 0) std::fill(values, values + b, FLT_MAX);
  const int start = std::max(from, b);
  if (e >= start) std::memcpy(values + start, line.line + start, sizeof(float) * (size_t)(e - start + 1));
  std::fill(values + std::max(e + 1, from), values + n, FLT_MAX);
  kept.b = b;
  kept.e = e;
  kept.plain = true;
  kept.written = std::max(from, 0);
}

}  // namespace

const T_IndexOutArray* ComputeFormulaKept(CFormularContent* formula, const CArray<CKLine>* bars,
                                          T_MerchNodeUserData* view, CFormulaRunState& state)
{
  const int n = bars ? (int)bars->GetSize() : 0;
  if (n < 1) {
    state.Reset();
    return nullptr;
  }
  // What the kept values were computed for, compared in place (a push copies nothing of it).
  static const std::wstring kNoText;
  const std::wstring& text = formula ? formula->m_strContent.Str() : kNoText;
  const int paramCount = formula ? std::clamp(formula->m_iParamCount, 0, (int)CFormularContent::kMaxParams) : 0;
  const void* merch = view ? (const void*)view->m_pMerchNode : nullptr;
  bool sameKey = state.ready && state.merch == merch && (int)state.paramNames.size() == paramCount &&
                 state.paramValues.size() == (size_t)paramCount && state.text == text;
  // Parameters compare by their bits: a value that is not a number still matches itself.
  for (int i = 0; sameKey && i < paramCount; ++i)
    sameKey = state.paramNames[(size_t)i] == formula->m_strParamName[i] &&
              std::memcmp(&state.paramValues[(size_t)i], &formula->m_fParamDefault[i], sizeof(float)) == 0;
  const bool goOn = sameKey && state.barCount >= 2 && n >= state.barCount && SamplesHold(*bars, state);
  const int from = goOn ? state.barCount - 1 : 0;
  if (!goOn) {
    state.Reset();
    state.text = text;
    for (int i = 0; i < paramCount; ++i) {
      state.paramNames.push_back(formula->m_strParamName[i]);
      state.paramValues.push_back(formula->m_fParamDefault[i]);
    }
    state.merch = merch;
  }

  int status;
  if (goOn && state.m_compute) {
    status = CFormularCompute::RunAgain(*state.m_compute, *bars, formula, view, from);
  } else {
    std::unique_ptr<CFormularCompute> fresh;
    status = CFormularCompute::CreateAndRun(fresh, *bars, formula, view, &state, from);
    state.m_compute = std::move(fresh);
  }
  if (status != 0) {
    state.Reset();
    return nullptr;
  }
  CFormularCompute* compute = state.m_compute.get();
  const int lineCount = compute->GetLineCount();
  if (!state.m_result || state.m_result->lineCount != lineCount || (int)state.lines.size() != lineCount) {
    state.m_result = std::make_unique<T_IndexOutArray>();
    state.m_result->lineCount = lineCount;
    state.m_result->lines.resize((size_t)lineCount);
    state.lines.assign((size_t)lineCount, CFormulaRunState::T_Line());
  }
  T_IndexOutArray& result = *state.m_result;
  // Going on, the compute object and so the line names are the previous run's: the name map stands.
  const bool namesKept = goOn && result.m_aMapNameToIndex.GetCount() > 0;
  if (!namesKept) result.m_aMapNameToIndex.RemoveAll();
  for (int q = 0; q < lineCount; ++q) {
    T_IndexOut& out = result.lines[(size_t)q];
    CFormulaRunState::T_Line& kept = state.lines[(size_t)q];
    const ARRAY_BE& line = compute->GetLineArray(q);
    if (line.kind == 0 && !line.IsEmpty(n) && line.line) {
      const bool partial = goOn && kept.plain && !compute->IsLineRewritten(q) && kept.b == line.b &&
                           line.b < from && kept.e >= from - 1;
      out.count = n;
      out.width = compute->GetLineWidth(q);
      if (!namesKept) out.name = compute->GetLineName(q);
      out.style = compute->GetLineStyle(q);
      out.colour = compute->GetLineColour(q);
      out.hide = compute->GetLineHide(q);
      out.text = line.text;
      out.drawAttr = 65535;
      out.values2.reset();
      out.values3.reset();
      out.values4.reset();
      KeepPlainLine(line, n, partial ? from : 0, out, kept);
    } else {
      out = T_IndexOut();
      kept = CFormulaRunState::T_Line();
      if (!ConvertLine(*compute, q, n, out)) {
        state.Reset();
        return nullptr;
      }
    }
    if (!namesKept) result.m_aMapNameToIndex[out.name] = q;
  }

  state.ready = true;
  state.barCount = n;
  TakeSamples(*bars, state, goOn);
  state.m_lastWentOn = goOn;
  state.m_lastFirstBar = from;
  state.m_lastBarsComputed = compute->GetBarsComputed();
  state.m_lastRunSerial = CFormulaRunState::NextRunSerial();
  return state.m_result.get();
}

void ParseFourValues(const CString& text, float& a, float& b, float& c, float& d)
{
  a = b = c = d = 0.0f;
  if (text.IsEmpty()) return;
  float* outputs[] = {&a, &b, &c, &d};
  const std::wstring& s = text.Str();
  size_t from = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t comma = s.find(L',', from);
    if (comma == std::wstring::npos) return;
    *outputs[k] = (float)formula::ReadLeadingNumber(std::wstring_view(s).substr(from, comma - from));
    from = comma + 1;
  }
  d = (float)formula::ReadLeadingNumber(std::wstring_view(s).substr(from));
}
