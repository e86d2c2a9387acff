// Kept programs: a formula compiled once and shared gives the results of a fresh compilation, and many
// threads compute formulas at once from a cold start.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "ioview/formula/FormulaProgramCache.h"

using namespace formula_test;

namespace {

const wchar_t* const kFormulas[] = {
    L"dif:ema(c,n1)-ema(c,n2);dea:ema(dif,n3);macd:(dif-dea)*2,colorstick;",
    L"a:=ma(c,5);b:=ema(c,12);x:a>b and c>o;y:sma(c,9,2)/wma(v,4);",
    L"c/v;1/0;-c*-2;expma(h-l,n1)",
    L"x:ma(c,n1)+n2,linethick2;{comment}y:x/-n3;z:isup or isdown",
};

CArray<CKLine> Market(int n, int seed)
{
  CArray<CKLine> bars;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2024, 1, 2, 9, 30, 0) + CGmtTimeSpan((int64_t)i * 300);
    const float base = 10.0f + 3.0f * (float)std::sin(0.05 * (i + seed)) + 0.01f * (float)((i * 7919 + seed) % 13);
    k.m_fPriceOpen = base;
    k.m_fPriceClose = base + 0.1f * (float)(((i + seed) % 5) - 2);
    k.m_fPriceHigh = std::max(k.m_fPriceOpen, k.m_fPriceClose) + 0.05f;
    k.m_fPriceLow = std::min(k.m_fPriceOpen, k.m_fPriceClose) - 0.05f;
    k.m_fVolume = (float)((i * 31 + seed) % 17);  // zeros now and then
    bars.Add(k);
  }
  return bars;
}

// The status and every line of a run as bits, with the lines' ranges and attributes.
std::vector<uint32_t> LineBits(const CFormularCompute& compute, int status)
{
  std::vector<uint32_t> bits{(uint32_t)status};
  if (status != 0) return bits;
  for (int q = 0; q < compute.GetLineCount(); ++q) {
    const ARRAY_BE& line = compute.GetLineArray(q);
    bits.insert(bits.end(), {(uint32_t)line.b, (uint32_t)line.e, (uint32_t)compute.GetLineColour(q),
                             (uint32_t)compute.GetLineWidth(q)});
    for (int i = std::max(line.b, 0); i <= line.e; ++i) bits.push_back(Bits(line.line[i]));
  }
  return bits;
}

const std::vector<std::pair<std::wstring, float>> kParams = {{L"n1", 12}, {L"n2", 26}, {L"n3", 9}};

// A run through CreateAndRun, which takes (and keeps) the program from the process-wide store.
std::vector<uint32_t> Fingerprint(const std::wstring& text, const CArray<CKLine>& bars)
{
  CFormularContent def = Definition(text, kParams);
  std::unique_ptr<CFormularCompute> compute;
  const int status = CFormularCompute::CreateAndRun(compute, bars, &def, nullptr);
  return LineBits(*compute, status);
}

// The same run compiled afresh.
std::vector<uint32_t> FreshFingerprint(const std::wstring& text, const CArray<CKLine>& bars)
{
  CFormularContent def = Definition(text, kParams);
  CFormularCompute compute(0, (int)bars.GetSize() - 1, bars.GetData(), &def);
  compute.SetKeepProgram(false);
  for (const auto& [name, value] : kParams) compute.AddParam(CString(name), value);
  const int status = compute.Run();
  return LineBits(compute, status);
}

}  // namespace

TEST(FormulaProgramCache, KeptProgramGivesTheResultsOfAFreshCompile)
{
  CFormulaProgramCache::Instance().Clear();
  for (const wchar_t* text : kFormulas) {
    SCOPED_TRACE(text);
    for (int seed : {0, 5, 11}) {
      const CArray<CKLine> bars = Market(300, seed);
      const auto fresh = FreshFingerprint(text, bars);
      EXPECT_EQ(fresh, Fingerprint(text, bars));  // compiles and keeps
      EXPECT_EQ(fresh, Fingerprint(text, bars));  // the kept program
    }
  }
  // One entry per text and parameter names; the parameter values are not part of the program.
  EXPECT_EQ(std::size(kFormulas), CFormulaProgramCache::Instance().GetCount());
}

TEST(FormulaProgramCache, TheStoreKeepsTheMostRecentPrograms)
{
  CFormulaProgramCache& cache = CFormulaProgramCache::Instance();
  cache.Clear();
  const auto first = cache.Get(L"c+0", {});
  for (size_t i = 1; i <= CFormulaProgramCache::kCapacity; ++i) cache.Get(L"c+" + std::to_wstring(i), {});
  EXPECT_EQ(CFormulaProgramCache::kCapacity, cache.GetCount());
  EXPECT_NE(first.get(), cache.Get(L"c+0", {}).get());  // dropped and compiled again
  const auto again = cache.Get(L"c+0", {});
  EXPECT_EQ(again.get(), cache.Get(L"c+0", {}).get());
  // The same text with other parameter names is another program.
  EXPECT_NE(again.get(), cache.Get(L"c+0", {CString(L"n")}).get());
}

TEST(FormulaProgramCacheDeathTest, EightThreadsFromAColdStart)
{
  // In a process of its own, so that the keyword table and the kept programs are built by the racing
  // threads themselves.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::vector<CArray<CKLine>> markets;
        for (int s = 0; s < 8; ++s) markets.push_back(Market(400, s));
        std::atomic<int> ready{0};
        std::atomic<int> mismatches{0};
        std::vector<std::vector<std::vector<uint32_t>>> results(8);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
          threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < 8) std::this_thread::yield();
            for (int round = 0; round < 3; ++round)
              for (const wchar_t* text : kFormulas) results[(size_t)t].push_back(Fingerprint(text, markets[(size_t)(t % 2)]));
          });
        }
        for (std::thread& th : threads) th.join();
        for (int t = 2; t < 8; ++t)
          if (results[(size_t)t] != results[(size_t)(t % 2)]) mismatches.fetch_add(1);
        for (size_t k = 0; k < results[0].size(); ++k)
          if (results[0][k] != FreshFingerprint(kFormulas[k % std::size(kFormulas)], markets[0])) mismatches.fetch_add(1);
        std::exit(mismatches.load() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
