#include "ioview/formula/ComputeFormula.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "ioview/formula/FormulaNumber.h"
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
