// Runs that go on from the previous run (ComputeFormulaKept): after every appended bar and every change of
// the last bar, each line of each function and shipped formula holds the bits of a full run over the same
// bars; the door falls back to a full run when the formula, its parameters or earlier bars change.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaLibTestSupport.h"
#include "FormulaTestSupport.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/core/CodePage.h"
#include "tests/common/TestPaths.h"

using namespace formula_test;
using formula_lib_test::LibFolder;
using formula_lib_test::WriteFile;

namespace {

// A small deterministic generator, so every run of the test sees the same walk.
struct RunStateRandom
{
  uint32_t state = 12345u;
  float Next()  // 0 .. 1
  {
    state = state * 1664525u + 1013904223u;
    return (float)(state >> 8) / (float)(1u << 24);
  }
};

CKLine RunStateBar(RunStateRandom& r, int i, float previousClose)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(2024, 1, 2, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
  const float step = (float)std::round((r.Next() - 0.5f) * 40.0f) / 100.0f;  // whole cents, zero moves too
  k.m_fPriceOpen = previousClose;
  k.m_fPriceClose = std::max(0.01f, previousClose + step);
  k.m_fPriceHigh = std::max(k.m_fPriceOpen, k.m_fPriceClose) + (r.Next() < 0.3f ? 0.0f : 0.05f);
  k.m_fPriceLow = std::min(k.m_fPriceOpen, k.m_fPriceClose) - (r.Next() < 0.3f ? 0.0f : 0.04f);
  k.m_fVolume = r.Next() < 0.1f ? 0.0f : (float)(int)(r.Next() * 5000.0f);
  k.m_fAmount = k.m_fVolume * k.m_fPriceClose;
  k.m_fHold = (float)(int)(r.Next() * 300.0f);
  return k;
}

// Every line of two results, bit for bit.
void ExpectSameResult(const T_IndexOutArray* expected, const T_IndexOutArray* actual, const std::string& what)
{
  ASSERT_EQ(expected == nullptr, actual == nullptr) << what;
  if (!expected) return;
  ASSERT_EQ(expected->lineCount, actual->lineCount) << what;
  // The name map (a kept run keeps the previous run's).
  ASSERT_EQ(expected->m_aMapNameToIndex.GetCount(), actual->m_aMapNameToIndex.GetCount()) << what;
  for (int q = 0; q < expected->lineCount; ++q) {
    int a = -1, b = -1;
    const CString& name = expected->lines[(size_t)q].name;
    EXPECT_TRUE(expected->m_aMapNameToIndex.Lookup(name, a) && actual->m_aMapNameToIndex.Lookup(name, b) && a == b)
        << what << " name " << name.Str().size();
  }
  for (int q = 0; q < expected->lineCount; ++q) {
    const T_IndexOut& a = expected->lines[(size_t)q];
    const T_IndexOut& b = actual->lines[(size_t)q];
    const std::string line = what + " line " + std::to_string(q);
    ASSERT_EQ(a.count, b.count) << line;
    EXPECT_EQ(a.name, b.name) << line;
    EXPECT_EQ(a.style, b.style) << line;
    EXPECT_EQ(a.colour, b.colour) << line;
    EXPECT_EQ(a.hide, b.hide) << line;
    EXPECT_EQ(a.text, b.text) << line;
    const T_IndexOut::Values T_IndexOut::*buffers[] = {&T_IndexOut::values, &T_IndexOut::values2, &T_IndexOut::values3,
                                                       &T_IndexOut::values4};
    for (const auto member : buffers) {
      const float* x = (a.*member).get();
      const float* y = (b.*member).get();
      ASSERT_EQ(x == nullptr, y == nullptr) << line;
      if (!x) continue;
      for (int i = 0; i < a.count; ++i)
        if (Bits(x[i]) != Bits(y[i])) {
          ADD_FAILURE() << line << " bar " << i << ": " << x[i] << " vs " << y[i];
          return;
        }
    }
  }
}

// Grows the bars one at a time from `start` to `end`, changing the last bar after each append, and checks
// the kept run against a full run at every step. Returns the bars the going-on runs computed in all.
int64_t CheckGrowth(CFormularContent& def, int start, int end, const std::string& what, bool expectGoOn,
                    bool withNaN = false)
{
  RunStateRandom r;
  CArray<CKLine> bars;
  float close = 10.0f;
  for (int i = 0; i < start; ++i) {
    bars.Add(RunStateBar(r, i, close));
    close = bars[i].m_fPriceClose;
  }
  if (withNaN) bars[start / 2].m_fVolume = std::nanf("");
  CFormulaRunState state;
  ExpectSameResult(ComputeFormula(&def, &bars, nullptr).get(), ComputeFormulaKept(&def, &bars, nullptr, state),
                   what + " first");
  int64_t computed = 0;
  for (int n = start; n < end; ++n) {
    bars.Add(RunStateBar(r, n, close));
    for (int change = 0; change < 3; ++change) {
      if (change > 0) {  // the last bar moves as trades come
        CKLine& last = bars[n];
        last.m_fPriceClose = std::max(0.01f, last.m_fPriceClose + (change == 1 ? 0.07f : -0.13f));
        last.m_fPriceHigh = std::max(last.m_fPriceHigh, last.m_fPriceClose);
        last.m_fPriceLow = std::min(last.m_fPriceLow, last.m_fPriceClose);
        last.m_fVolume += 100.0f * (float)change;
      }
      const std::string step = what + " bars " + std::to_string(n + 1) + " change " + std::to_string(change);
      const auto full = ComputeFormula(&def, &bars, nullptr);
      const T_IndexOutArray* kept = ComputeFormulaKept(&def, &bars, nullptr, state);
      ExpectSameResult(full.get(), kept, step);
      if (::testing::Test::HasFailure()) return computed;
      if (expectGoOn && kept) {
        EXPECT_TRUE(state.LastRunWentOn()) << step;
      }
      computed += state.LastBarsComputed();
    }
    close = bars[n].m_fPriceClose;
  }
  return computed;
}

std::string ShippedFormulaFile()
{
  std::ifstream in(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Each function, operator and data name alone and in the chains the shipped formulas use. `causal` marks the
// texts whose every step goes on from the last bar (a handful of bars per step), the rest may be computed
// over all bars but must still agree.
TEST(FormulaRunState, EveryFunctionAgreesWithAFullRunBarByBar)
{
  struct Case
  {
    const wchar_t* text;
    bool causal;
  };
  const Case cases[] = {
      {L"a:ma(c,5);b:ma(v,1);", true},
      {L"wma(c,4);", true},
      {L"ema(c,12);ema(c,0);", true},
      {L"expma(c,6);", true},
      {L"sma(c,5,2);", true},
      {L"ref(c,3);ref(c,0);", true},
      {L"hhv(h,5);llv(l,0);hhv(c,0);llv(c,3);", true},
      {L"hhv(h,60);llv(l,50);hhv(c-o,64);", true},
      {L"sum(v,5);sum(c,0);sum(c,20);", true},
      {L"count(c>o,5);count(c>ref(c,1),0);", true},
      {L"cross(ma(c,3),ma(c,8));", true},
      {L"sumbars(v,5000);", true},
      {L"std(c,5);stdp(c,5);var(c,4);varp(c,4);avedev(c,5);devsq(c,4);", true},
      {L"max(c,o);min(h,l);abs(c-o);if(c>o,h,l);not(c>o);sgn(c-o);", true},
      {L"mod(v,7);pow(c,2);sqrt(c);ln(c);log(c);exp(c/100);reverse(c);", true},
      {L"c/(c-o);(h-l)/v;c*-(c-o);c/-(c-o);c+o-h*l;", true},
      {L"c>o;c<o;c>=o;c<=o;c=o;c<>o;c>o and v>100;c>o or v>100;", true},
      {L"x:=c-ref(c,1);y:sma(max(x,0),6,1)/sma(abs(x),6,1)*100;", true},
      {L"w:weekday;d:day;m:month;y:year;dt:date;isup;isdown;isequal;", true},
      // Whole-range and later-bar functions, series periods and the bars-to-the-end count: computed over
      // every bar, and so is what reads them.
      {L"ma(c,v%5+1);ref(c,v%3);hhv(c,v%4);expma(c,v%3+1);", false},
      {L"barslast(c>o);barssince(c>o);dma(c,0.3);dma(c,v/5000);barslast(v=0);", true},
      {L"barslast(c>1000);barssince(ref(c,1)>c+0.3);dma(ma(c,5),0.2);", true},
      {L"zig(3,5);peak(3,5,1);backset(c>o,3);", false},
      {L"currbarscount;ma(c,5)+currbarscount;hhav(c);llav(c);", false},
      {L"sar(4,2,20);sarturn(4,2,20);sar(10,1,10);", true},
      {L"x:ema(c,5);drawtext(cross(c,x),l,'B');stickline(c>o,c,o,0.8,0);", false},
  };
  for (const Case& c : cases) {
    const std::string what = platform::WideToUtf8(c.text);
    CFormularContent def = Definition(c.text);
    const int64_t computed = CheckGrowth(def, 40, 90, what, true);
    if (::testing::Test::HasFailure()) return;
    // 150 runs: a full run per step would compute tens of thousands of bars.
    if (c.causal) {
      EXPECT_LT(computed, 150 * 60) << what;
    }
  }
}

TEST(FormulaRunState, ShippedFormulasAgreeWithAFullRunBarByBar)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strSys), ShippedFormulaFile());
  CFormularLib& lib = f.Load();
  auto lock = lib.LockShared();
  int checked = 0;
  for (const auto& [name, entry] : lib.GetSysFile().GetNameMap().Entries()) {
    CFormularContent* def = entry->m_pContent.get();
    CheckGrowth(*def, 30, 60, platform::WideToUtf8(name.Str()), false);
    if (::testing::Test::HasFailure()) return;
    ++checked;
  }
  EXPECT_GT(checked, 10);
  // The lines a live chart shows most: every step goes on from the last bar.
  for (const wchar_t* name : {L"MACD", L"KDJ", L"RSI", L"MA", L"VOL", L"BOLL"}) {
    auto def = lib.FindFormular(name);
    ASSERT_NE(def, nullptr);
    EXPECT_LT(CheckGrowth(*def, 200, 210, platform::WideToUtf8(name), true), 30 * 60) << platform::WideToUtf8(name);
  }
}

// Over 600 bars the first run of each formula is a fused pass (FormulaFusion.cpp); the runs that go on
// from it keep the bits too.
TEST(FormulaRunState, ShippedFormulasGoOnFromAFusedFirstRun)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strSys), ShippedFormulaFile());
  CFormularLib& lib = f.Load();
  auto lock = lib.LockShared();
  for (const auto& [name, entry] : lib.GetSysFile().GetNameMap().Entries()) {
    CheckGrowth(*entry->m_pContent, 600, 604, platform::WideToUtf8(name.Str()), false);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(FormulaRunState, ANotANumberInTheBarsStillAgrees)
{
  CFormularContent def = Definition(L"a:ma(v,5);b:sum(v,0);c:ema(v,3);d:hhv(v,60);e:llv(v,50);");
  CheckGrowth(def, 40, 50, "nan volume", false, true);
}

TEST(FormulaRunState, FallsBackToAFullRunWhenTheInputsDiffer)
{
  RunStateRandom r;
  CArray<CKLine> bars;
  float close = 10.0f;
  for (int i = 0; i < 100; ++i) {
    bars.Add(RunStateBar(r, i, close));
    close = bars[i].m_fPriceClose;
  }
  CFormularContent def = Definition(L"dif:ema(c,s)-ema(c,l);dea:ema(dif,m);", {{L"s", 12}, {L"l", 26}, {L"m", 9}});
  CFormulaRunState state;
  ASSERT_NE(ComputeFormulaKept(&def, &bars, nullptr, state), nullptr);
  EXPECT_FALSE(state.LastRunWentOn());

  struct Step
  {
    const char* what;
    std::function<void()> change;
    bool goesOn;
  };
  const Step steps[] = {
      {"the same bars again", [] {}, true},
      {"a new bar", [&] { bars.Add(RunStateBar(r, (int)bars.GetSize(), close)); }, true},
      {"another parameter", [&] { def.m_fParamDefault[2] = 10; }, false},
      {"the first bar changed", [&] { bars[0].m_fPriceClose += 1.0f; }, false},
      {"the bar before the last changed", [&] { bars[bars.GetSize() - 2].m_fPriceClose += 1.0f; }, false},
      {"the last bar changed", [&] { bars[bars.GetSize() - 1].m_fPriceClose += 1.0f; }, true},
      {"one bar fewer", [&] { bars.RemoveAt(bars.GetSize() - 1); }, false},
      {"another text", [&] { def.m_strContent = L"dif:ema(c,s)-ema(c,l);"; }, false},
      {"reset by the caller", [&] { state.Reset(); }, false},
  };
  for (const Step& s : steps) {
    s.change();
    const T_IndexOutArray* kept = ComputeFormulaKept(&def, &bars, nullptr, state);
    ExpectSameResult(ComputeFormula(&def, &bars, nullptr).get(), kept, s.what);
    EXPECT_EQ(state.LastRunWentOn(), s.goesOn) << s.what;
  }
  // A run that fails leaves nothing kept.
  def.m_strContent = L"c+";
  EXPECT_EQ(ComputeFormulaKept(&def, &bars, nullptr, state), nullptr);
  EXPECT_EQ(state.GetResult(), nullptr);
}

// Long windows keep their extremes in a queue: ties (0 and -0 among them) give the bar a scan from the
// window's first bar gives, and a value that is not a number behaves as in the scan.
TEST(FormulaRunState, LongWindowExtremesMatchAScan)
{
  const float choices[] = {-1.0f, 0.0f, -0.0f, 1.0f, 2.0f, 2.0f};
  RunStateRandom r;
  for (bool withNaN : {false, true}) {
    std::vector<float> closes;
    for (int i = 0; i < 400; ++i) closes.push_back(choices[(int)(r.Next() * 5.999f)]);
    if (withNaN) closes[150] = std::nanf("");
    const CArray<CKLine> bars = DayBars(closes);
    for (int period : {50, 64, 100}) {
      for (bool highest : {true, false}) {
        std::vector<float> expected(closes.size());
        for (int i = 0; i < (int)closes.size(); ++i) {
          const int s = std::max(i - period + 1, 0);
          float best = closes[(size_t)s];
          for (int k = s + 1; k <= i; ++k)
            if (highest ? closes[(size_t)k] > best : closes[(size_t)k] < best) best = closes[(size_t)k];
          expected[(size_t)i] = best;
        }
        const std::wstring text = std::wstring(highest ? L"hhv(c," : L"llv(c,") + std::to_wstring(period) + L")";
        ExpectSameBits(expected, LineOf(text, bars), platform::WideToUtf8(text).c_str());
      }
    }
  }
}

// Buffers let go keep room for a few more bars: a run over one bar more takes them from the thread's cache
// instead of asking the system for new ones. (One bar field: several are gathered together first, which
// hands the previous lines' buffers to the columns, out of sight of this test.)
TEST(FormulaRunState, ARunOverOneBarMoreReusesTheBuffersLetGo)
{
  CFormularContent def = Definition(L"a:ema(c,5);b:ma(c,3);x:c-1;y:c*2;");
  CArray<CKLine> bars = Ramp(1000);
  std::vector<const float*> before;
  {
    const auto out = ComputeFormula(&def, &bars, nullptr);
    ASSERT_NE(out, nullptr);
    for (const T_IndexOut& line : out->lines) before.push_back(line.values.get());
  }
  CKLine next = bars[bars.GetSize() - 1];
  next.m_TimeCurrent = CGmtTime(next.m_TimeCurrent.GetTime() + 86400);
  bars.Add(next);
  const auto out = ComputeFormula(&def, &bars, nullptr);
  ASSERT_NE(out, nullptr);
  int reused = 0;
  for (const T_IndexOut& line : out->lines)
    reused += (int)std::count(before.begin(), before.end(), line.values.get());
  EXPECT_GT(reused, 0);
  EXPECT_EQ(out->lines[0].count, 1001);
}
