// The fused pass of long full runs (FormulaFusion.cpp): every shipped formula and a table of texts that
// mix the steps the pass takes with those it leaves (variables stored again, temporaries of other steps,
// constants on either side, parameters, periods the handlers refuse, ranges that start late or end empty)
// give, over 1,500 bars with zero moves, zero volumes and a not-a-number, the bits of the step-by-step
// run. A kept run that starts with a fused run goes on from its last bar with the same bits too.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaLibTestSupport.h"
#include "FormulaTestSupport.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/FormularComputeParent.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/core/CodePage.h"
#include "tests/common/TestPaths.h"

using namespace formula_test;
using formula_lib_test::LibFolder;
using formula_lib_test::WriteFile;

namespace {

CArray<CKLine> FusionBars(int n, bool notANumber)
{
  CArray<CKLine> bars;
  uint32_t r = 977u;
  const auto next = [&] {
    r = r * 1664525u + 1013904223u;
    return (float)(r >> 8) / (float)(1u << 24);
  };
  float close = 20.0f;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2020, 1, 2, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    const float step = (float)std::round((next() - 0.5f) * 40.0f) / 100.0f;  // whole cents: zero moves too
    k.m_fPriceOpen = close;
    k.m_fPriceClose = close = std::max(0.01f, close + step);
    k.m_fPriceHigh = std::max(k.m_fPriceOpen, k.m_fPriceClose) + (next() < 0.3f ? 0.0f : 0.05f);
    k.m_fPriceLow = std::min(k.m_fPriceOpen, k.m_fPriceClose) - (next() < 0.3f ? 0.0f : 0.04f);
    k.m_fVolume = i >= 300 && i < 420 ? 0.0f : (float)(int)(next() * 5000.0f);  // a suspension: no volume
    k.m_fAmount = k.m_fVolume * k.m_fPriceClose;
    bars.Add(k);
  }
  bars[700].m_fPriceOpen = -0.0f;
  if (notANumber) bars[900].m_fVolume = std::nanf("");
  return bars;
}

class FusedPassOff
{
public:
  FusedPassOff() { CFormularComputeParent::SetFusedPass(false); }
  ~FusedPassOff() { CFormularComputeParent::SetFusedPass(true); }
};

void ExpectSameAsStepByStep(CFormularContent& def, const CArray<CKLine>& bars, const std::string& what)
{
  const auto fused = ComputeFormula(&def, &bars, nullptr);
  std::unique_ptr<T_IndexOutArray> plain;
  {
    FusedPassOff off;
    plain = ComputeFormula(&def, &bars, nullptr);
  }
  ASSERT_EQ(plain == nullptr, fused == nullptr) << what;
  if (!plain) return;
  ASSERT_EQ(plain->lineCount, fused->lineCount) << what;
  for (int q = 0; q < plain->lineCount; ++q) {
    const T_IndexOut& a = plain->lines[(size_t)q];
    const T_IndexOut& b = fused->lines[(size_t)q];
    ASSERT_EQ(a.count, b.count) << what;
    EXPECT_EQ(a.text, b.text) << what;
    for (const auto member : {&T_IndexOut::values, &T_IndexOut::values2}) {
      const float* x = (a.*member).get();
      const float* y = (b.*member).get();
      ASSERT_EQ(x == nullptr, y == nullptr) << what;
      if (x && std::memcmp(x, y, sizeof(float) * (size_t)a.count) != 0) {
        int i = 0;
        while (Bits(x[i]) == Bits(y[i])) ++i;
        ADD_FAILURE() << what << " line " << q << " bar " << i << ": " << x[i] << " vs " << y[i];
        return;
      }
    }
  }
}

std::string FusionShippedFile()
{
  std::ifstream in(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(FormulaFusion, TextsGiveTheStepByStepBits)
{
  const std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, float>>>> texts = {
      {L"dif:ema(close,12)-ema(close,26);dea:ema(dif,9);macd:(dif-dea)*2,colorstick;", {}},
      {L"dif:ema(close,short)-ema(close,long);dea:ema(dif,mid);macd:(dif-dea)*2;", {{L"short", 5}, {L"long", 34}, {L"mid", 7}}},
      {L"lc:=ref(close,1);a:sma(max(close-lc,0),6,1)/sma(abs(close-lc),6,1)*100;"
       L"b:sma(max(close-lc,0),12,1)/sma(abs(close-lc),12,1)*100;c:sma(max(close-lc,0),24,1)/sma(abs(close-lc),24,1)*100;", {}},
      {L"rsv:=(close-llv(low,9))/(hhv(high,9)-llv(low,9))*100;k:sma(rsv,3,1);d:sma(k,3,1);j:3*k-2*d;", {}},
      // Volume with a long run of zeros (and a not-a-number in the second set of bars) through every step.
      {L"a:=ema(vol,5);b:=sma(a,4,1);x:ema(b,3)+max(a,b)-min(vol,open);y:ref(x,3)*abs(b-a);z:sma(vol,7,2);", {}},
      // A variable stored again between the steps, a temporary of a step the pass leaves, constants first.
      {L"a:=ema(c,5);b:=ema(a,3);a:=hhv(h,5);x:ema(a,4)+b;y:2*ema(c,5)-ema(o,7)*3;", {}},
      {L"x:hhv(h,5)+ema(c,5)+ema(c,9);y:ema(c,3)-ema(x,4);", {}},
      // Shifts of 0 (one bar), a long one, periods of 1 and fractional ones.
      {L"a:ema(ref(c,0),3)+ema(ref(c,40),2);b:ema(c,1)+ema(c,2.5)-sma(c,2,1);", {}},
      // Five recurrences at one level, then more on top of them.
      {L"a:ema(c,2)+ema(c,3)+ema(c,4)+ema(c,5)+ema(c,6);b:sma(a,3,1)+sma(a,5,2)+sma(a,7,3)+ema(a,4)+sma(a,9,1);", {}},
      // Chains of per-bar steps alone.
      {L"x:(c-o)*(h-l)+abs(c-ref(c,1))*2;y:max(x,c)-min(o,l);z:ref(y,2)-ref(x,0)*vol;", {}},
      // Periods the handlers refuse or that leave nothing: the run gives what the handlers give.
      {L"a:ema(c,0)+ema(c,3);", {}},
      {L"a:sma(c,3,3)+ema(c,3);", {}},
      {L"a:ema(ref(c,5000),3)+ema(c,4);", {}},
      {L"a:ema(c,-2)+ema(c,5);b:ema(c,5)*ema(c,6)*0;", {}},
      {L"a:ema(3,4)+ema(c,5);b:max(1,2)+ema(c,4);", {}},
      // The close column read by other steps before the pass, after it, and after a pass given up.
      {L"x:hhv(c,5)+ema(c,5)+ema(c,7);y:c;", {}},
      {L"x:ema(c,4)+ema(c,6);y:hhv(c,3);z:l;", {}},
      {L"x:ema(c,0)+ema(c,3);y:c;", {}},
  };
  for (const bool notANumber : {false, true}) {
    const CArray<CKLine> bars = FusionBars(1500, notANumber);
    for (const auto& [text, params] : texts) {
      CFormularContent def = Definition(text, params);
      ExpectSameAsStepByStep(def, bars, platform::WideToUtf8(text) + (notANumber ? " (nan)" : ""));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(FormulaFusion, ShippedFormulasGiveTheStepByStepBits)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strSys), FusionShippedFile());
  CFormularLib& lib = f.Load();
  auto lock = lib.LockShared();
  const CArray<CKLine> bars = FusionBars(1200, true);
  int checked = 0;
  for (const auto& [name, entry] : lib.GetSysFile().GetNameMap().Entries()) {
    ExpectSameAsStepByStep(*entry->m_pContent, bars, platform::WideToUtf8(name.Str()));
    if (::testing::Test::HasFailure()) return;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// The first run of a chart is a fused full run; the runs after a push go on from the values it kept.
TEST(FormulaFusion, AKeptRunGoesOnFromAFusedRun)
{
  CArray<CKLine> bars = FusionBars(1100, false);
  const CArray<CKLine> more = FusionBars(1110, false);
  for (const wchar_t* text : {L"dif:ema(close,12)-ema(close,26);dea:ema(dif,9);macd:(dif-dea)*2;",
                              L"lc:=ref(close,1);r:sma(max(close-lc,0),6,1)/sma(abs(close-lc),6,1)*100;",
                              L"rsv:=(close-llv(low,9))/(hhv(high,9)-llv(low,9))*100;k:sma(rsv,3,1);d:sma(k,3,1);"}) {
    CFormularContent def = Definition(text);
    CArray<CKLine> grown = bars;
    CFormulaRunState state;
    ASSERT_NE(ComputeFormulaKept(&def, &grown, nullptr, state), nullptr);
    for (int n = 1100; n < 1110; ++n) {
      grown.Add(more[n]);
      const T_IndexOutArray* kept = ComputeFormulaKept(&def, &grown, nullptr, state);
      ASSERT_NE(kept, nullptr);
      EXPECT_TRUE(state.LastRunWentOn());
      EXPECT_LT(state.LastBarsComputed(), 200) << platform::WideToUtf8(text);  // no step started over
      std::unique_ptr<T_IndexOutArray> plain;
      {
        FusedPassOff off;
        plain = ComputeFormula(&def, &grown, nullptr);
      }
      ASSERT_EQ(plain->lineCount, kept->lineCount);
      for (int q = 0; q < plain->lineCount; ++q)
        ASSERT_EQ(0, std::memcmp(plain->lines[(size_t)q].values.get(), kept->lines[(size_t)q].values.get(),
                                 sizeof(float) * (size_t)(n + 1)))
            << platform::WideToUtf8(text) << " bars " << n + 1 << " line " << q;
    }
  }
}
