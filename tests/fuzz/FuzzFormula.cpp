// libFuzzer target: formula texts. The input, read as UTF-8, is a formula with three parameters; it is
// compiled (with the editor's position trace) and run over a small fixed bar array with the awkward
// values (not a number, the largest float, zero volumes), both as a bare text and through ComputeFormula.
//
// With FORMULA_FUZZ_DICT set to a path, the target writes its dictionary there (every name of the keyword
// table and every operator) and exits; run.sh passes that dictionary to the fuzzer.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/FormularCompute.h"
#include "ioview/formula/KeywordTable.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/KLine.h"
#include "platform/core/CodePage.h"

namespace {

const CArray<CKLine>& Bars()
{
  static const CArray<CKLine> bars = [] {
    CArray<CKLine> k;
    const float closes[] = {10, 10.5f, 0, 11, std::numeric_limits<float>::quiet_NaN(), 12, FLT_MAX, 9, -3, 10,
                            10, 10.25f, 1e-12f, 14, 13, 12, 11, 10, 11, 12};
    for (int i = 0; i < 20; ++i) {
      CKLine b;
      b.m_TimeCurrent = CGmtTime(1999, 12, 28, 9, 30, 0) + CGmtTimeSpan((int64_t)i * 86400);
      b.m_fPriceOpen = closes[(i + 1) % 20];
      b.m_fPriceClose = closes[i];
      b.m_fPriceHigh = closes[i] + 1;
      b.m_fPriceLow = closes[i] - 1;
      b.m_fVolume = (float)(i % 4 == 0 ? 0 : i * 100);
      b.m_fAmount = (float)(i * 1000);
      b.m_fHold = (float)i;
      b.m_sExtra1 = (int16_t)i;
      b.m_sExtra2 = (int16_t)-i;
      k.Add(b);
    }
    return k;
  }();
  return bars;
}

void WriteDictionary(const char* path)
{
  FILE* f = std::fopen(path, "w");
  if (!f) std::exit(1);
  for (const auto& [name, id] : CFormulaKeywordTable::Instance().Names())
    std::fprintf(f, "\"%s\"\n", platform::WideToUtf8(name).c_str());
  for (const char* op : {":", ":=", ";", "(", ")", ",", "+", "-", "*", "/", "*-", "/-", ">", "<", ">=", "<=", "=", "!=",
                         "<>", "><", "{", "}", "'", "\\\"", "color00ff00", "n1", "n2", "m", "1.5", "0", "1000"})
    std::fprintf(f, "\"%s\"\n", op);
  std::fclose(f);
  std::exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  if (const char* path = std::getenv("FORMULA_FUZZ_DICT")) WriteDictionary(path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const CString text(platform::Utf8ToWide(std::string_view((const char*)data, size)));
  const CArray<CKLine>& bars = Bars();

  // The editor's way: the bare text with the trace, compiled only.
  {
    T_FormulaBar bar;
    CFormularCompute compute(0, 0, &bar, text);
    compute.AddParam(L"n1", 12);
    compute.traceOn = true;
    compute.Compile();
    if (compute.errorPos < -1 || compute.errorPos > text.GetLength()) __builtin_trap();
    if (compute.GetLineCount() > 64) __builtin_trap();
  }

  // A run through the definition, as the views run it.
  CFormularContent def;
  def.m_strContent = text;
  def.m_iParamCount = 3;
  def.m_strParamName[0] = L"n1";
  def.m_fParamDefault[0] = 12;
  def.m_strParamName[1] = L"n2";
  def.m_fParamDefault[1] = 26;
  def.m_strParamName[2] = L"M";
  def.m_fParamDefault[2] = -0.5f;
  std::unique_ptr<CFormularCompute> compute;
  const int status = CFormularCompute::CreateAndRun(compute, bars, &def, nullptr);
  if (status == 0 && compute->GetTempCount() != 0) __builtin_trap();
  const auto out = ComputeFormula(&def, &bars, nullptr);
  if (status != 0 && out) __builtin_trap();  // the same run fails the same way
  if (out)
    for (int q = 0; q < out->lineCount; ++q)
      if (out->lines[(size_t)q].count != (int)bars.GetSize()) __builtin_trap();
  return 0;
}
