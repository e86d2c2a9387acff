// The keyboard wizard's matching per keystroke over 30,000 hot keys (the synthetic market's merchandise with
// their name initials, then generated commands, blocks, indicators, blocks by id and seat numbers), for a
// two-letter, a six-digit and a ".n" input; beside it a plain scan that upper-cases every key per keystroke
// and looks for the input, over the same keys. The wizard's own work (initials, ordering, the cap) is on top
// of the scan; the keys it reads were upper-cased once, when the list was built.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hub/HotKeyList.h"
#include "platform/core/CodePage.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

constexpr int KHotKeyCount = 30000;

const CHotKeyList& List()
{
  static const CHotKeyList list = [] {
    CHotKeyList l;
    CMarketCatalog catalog;
    for (const auto& merch : catalog.Merchs())
      l.AddHotKey(CHotKeyList::MakeMerchHotKey(CString(merch.Code.c_str()), CString(merch.Name.c_str()), merch.MarketId));
    for (int i = 0; l.GetCount() < KHotKeyCount; ++i)
    {
      CHotKey key;
      key.m_eHotKeyType = 1 + i % 5;  // commands, blocks, indicators, blocks by id, seats
      if (key.m_eHotKeyType == 5)
        key.m_StrKey.Format(L".%d", i);
      else
        key.m_StrKey.Format(L"k%05dx", i);
      key.m_StrSummary.Format(L"entry %d", i);
      l.AddHotKey(key);
    }
    return l;
  }();
  return list;
}

const wchar_t* const KInputs[] = {L"zg", L"600519", L".3"};

void BM_WizardMatch(benchmark::State& state)
{
  const CHotKeyList& list = List();
  const CString input = KInputs[state.range(0)];
  std::vector<int> out;
  for (auto _ : state)
  {
    list.MatchWizard(input, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(platform::WideToUtf8(input.Str()) + ", " + std::to_string(out.size()) + " lines");
}

void BM_PlainUpperScan(benchmark::State& state)
{
  const CHotKeyList& list = List();
  CString input = KInputs[state.range(0)];
  input.MakeUpper();
  const CArray<CHotKey>& keys = list.GetHotKeys();
  int found = 0;
  for (auto _ : state)
  {
    found = 0;
    for (int i = 0; i < (int)keys.GetSize(); ++i)
    {
      CString key = keys[i].m_StrKey;
      key.MakeUpper();
      if (key.Find(input) >= 0) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(platform::WideToUtf8(input.Str()) + ", " + std::to_string(found) + " found");
}

}  // namespace

BENCHMARK(BM_WizardMatch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpperScan)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
