// Reading a whole K-line series of one merchandise: 10 years of day bars and 100 days of one-minute bars.
// Cold: a new store loads the file (the operating system's file cache is warm). Warm: the series is in
// the store's cache and is copied out. Beside each, the same bytes read with fread.

#include "bench/storehub/BenchSupport.h"

using namespace storebench;

namespace {

using KT = CAbsOfflineDataManager;

struct SeriesCase
{
  const wchar_t* code;
  KT::E_KLineTypeBase period;
  const char* path;
};

// 0: 10 years of day bars (3650), 1: 100 days of one-minute bars (24000).
const SeriesCase kSeries[] = {
    {L"600000", KT::EKTBDay, "./indexdata/1/600000/1_600000.day"},
    {L"600000", KT::EKTBMinute, "./indexdata/1/600000/1_600000.min"},
};

void PrepareSeries(int which)
{
  UseTemporaryWorkingFolder();
  static bool done[2] = {false, false};
  if (done[which]) return;
  COfflineDataManager store;
  const CArray<CKLine, CKLine> bars = which == 0 ? DayBars(3650) : MinuteBars(0, 100);
  store.WriteOfflineKLines(1, kSeries[which].code, kSeries[which].period, KT::EOKTIndexData, bars);
  done[which] = true;
}

void BM_ReadKLinesCold(benchmark::State& state)
{
  const int which = (int)state.range(0);
  PrepareSeries(which);
  CArray<CKLine, CKLine> out;
  for (auto _ : state) {
    COfflineDataManager store;
    store.ReadOfflineKLines(1, kSeries[which].code, kSeries[which].period, KT::EOKTIndexData, out);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.counters["bars"] = (double)out.GetSize();
  state.SetBytesProcessed((int64_t)state.iterations() * out.GetSize() * CKLine::kStoredSize);
}

void BM_ReadKLinesWarm(benchmark::State& state)
{
  const int which = (int)state.range(0);
  PrepareSeries(which);
  COfflineDataManager store;
  CArray<CKLine, CKLine> out;
  store.ReadOfflineKLines(1, kSeries[which].code, kSeries[which].period, KT::EOKTIndexData, out);
  for (auto _ : state) {
    store.ReadOfflineKLines(1, kSeries[which].code, kSeries[which].period, KT::EOKTIndexData, out);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.counters["bars"] = (double)out.GetSize();
  state.SetBytesProcessed((int64_t)state.iterations() * out.GetSize() * CKLine::kStoredSize);
}

// Floor of both: fread of the file's bytes.
void BM_ReadKLinesPlainFread(benchmark::State& state)
{
  const int which = (int)state.range(0);
  PrepareSeries(which);
  std::vector<char> buffer;
  size_t got = 0;
  for (auto _ : state) {
    got = PlainRead(kSeries[which].path, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["bars"] = (double)(got / CKLine::kStoredSize);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)got);
}

}  // namespace

BENCHMARK(BM_ReadKLinesCold)->Arg(0)->Arg(1)->ArgName("minute");
BENCHMARK(BM_ReadKLinesWarm)->Arg(0)->Arg(1)->ArgName("minute");
BENCHMARK(BM_ReadKLinesPlainFread)->Arg(0)->Arg(1)->ArgName("minute");
