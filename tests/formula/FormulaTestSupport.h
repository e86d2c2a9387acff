#pragma once
// K-line fixtures and small runners for the formula engine's tests.

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormularCompute.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/KLine.h"

namespace formula_test {

// Day bars from 2024-03-04, one per day; open, high and low equal the close unless given.
inline CArray<CKLine> DayBars(const std::vector<float>& closes, CGmtTime start = CGmtTime(2024, 3, 4, 0, 0, 0))
{
  CArray<CKLine> bars;
  for (size_t i = 0; i < closes.size(); ++i) {
    CKLine k;
    k.m_TimeCurrent = start + CGmtTimeSpan((int64_t)i * 86400);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = closes[i];
    k.m_fVolume = 100;
    k.m_fAmount = 1000;
    bars.Add(k);
  }
  return bars;
}

// Closes 1, 2, ..., n.
inline CArray<CKLine> Ramp(int n)
{
  std::vector<float> closes;
  for (int i = 1; i <= n; ++i) closes.push_back((float)i);
  return DayBars(closes);
}

inline CFormularContent Definition(const std::wstring& text, std::vector<std::pair<std::wstring, float>> params = {})
{
  CFormularContent def;
  def.m_strContent = CString(text);
  def.m_iParamCount = (int)params.size();
  for (size_t i = 0; i < params.size() && i < 16; ++i) {
    def.m_strParamName[i] = CString(params[i].first);
    def.m_fParamDefault[i] = params[i].second;
  }
  return def;
}

inline std::unique_ptr<T_IndexOutArray> Compute(const std::wstring& text, const CArray<CKLine>& bars,
                                                std::vector<std::pair<std::wstring, float>> params = {})
{
  CFormularContent def = Definition(text, std::move(params));
  return ComputeFormula(&def, &bars, nullptr);
}

inline std::vector<float> Values(const T_IndexOut& line)
{
  return std::vector<float>(line.values.get(), line.values.get() + line.count);
}

// The values of line q of a run that must succeed.
inline std::vector<float> LineOf(const std::wstring& text, const CArray<CKLine>& bars, int q = 0)
{
  const auto out = Compute(text, bars);
  if (!out) {
    ADD_FAILURE() << "no result for " << text;
    return {};
  }
  if (q >= out->lineCount) {
    ADD_FAILURE() << "line " << q << " missing";
    return {};
  }
  return Values(out->lines[(size_t)q]);
}

// A compute object run over the bars: its status and messages.
struct Outcome
{
  int status = 0;
  CString errorText;
  int errorPos = -1;
  std::unique_ptr<CFormularCompute> compute;
};

inline Outcome RunText(const std::wstring& text, const CArray<CKLine>& bars,
                       std::vector<std::pair<std::wstring, float>> params = {})
{
  CFormularContent def = Definition(text, std::move(params));
  Outcome o;
  o.status = CFormularCompute::CreateAndRun(o.compute, bars, &def, nullptr);
  o.errorText = o.compute->errorText;
  o.errorPos = o.compute->errorPos;
  o.compute->formula = nullptr;  // the definition is gone after this call
  return o;
}

// The editor's way: a bare compile of a lower-case text, no run.
inline std::pair<CString, int> CompileFault(const std::wstring& text,
                                           const std::vector<std::pair<std::wstring, float>>& params = {})
{
  T_FormulaBar bar;
  CFormularCompute compute(0, 0, &bar, CString(text));
  for (const auto& [name, value] : params) compute.AddParam(CString(name), value);
  compute.Compile();
  return {compute.errorText, compute.errorPos};
}

inline uint32_t Bits(float v)
{
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Compares two series bit for bit (so FLT_MAX, NaN and -0 are told apart).
inline void ExpectSameBits(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Bits(expected[i]), Bits(actual[i])) << what << " bar " << i << ": " << expected[i] << " vs " << actual[i];
}

constexpr float kNone = FLT_MAX;

}  // namespace formula_test
