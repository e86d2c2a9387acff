// Writing 5000 price snapshots of 5000 merchandise: queued by the caller, saved by the store's price
// writer thread (each through a temporary file flushed to the disk; the 24-entry cache turns over all
// the time). Beside it: the caller's part alone, and the floors: 5000 files of 384 bytes written with
// fopen/fwrite/fclose, and the same with the flush to the disk. The first of the two rounds creates the
// 5000 folders and files, the second replaces them.

#include "bench/storehub/BenchSupport.h"
#include "platform/core/File.h"

using namespace storebench;

namespace {

constexpr int kSnapshots = 5000;

CRealtimePrice Quote(int k)
{
  CRealtimePrice p;
  p.m_iMarketId = 1;
  p.m_StrCode = CString::Formatted(L"%06d", k);
  p.m_TimeCurrent = CMsTime(CGmtTime(kFirstDay + k));
  p.m_fPriceNew = 10.0f + k % 100;
  return p;
}

const std::vector<CRealtimePrice>& Quotes()
{
  static const std::vector<CRealtimePrice> quotes = [] {
    std::vector<CRealtimePrice> v;
    for (int k = 0; k < kSnapshots; ++k) v.push_back(Quote(k));
    return v;
  }();
  return quotes;
}

void BM_WritePriceSnapshots(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  COfflineDataManager store;
  store.Construct();
  for (auto _ : state) {
    for (const CRealtimePrice& q : Quotes()) store.WriteOfflineRealtimePrice(q);
    store.FlushRealtimePrices();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kSnapshots);
}

// The caller's part: copying the snapshots into the queue. Market -1 names no file, so the round that
// follows (outside the timing) costs no disk work.
void BM_QueuePriceSnapshots(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  std::vector<CRealtimePrice> quotes = Quotes();
  for (CRealtimePrice& q : quotes) q.m_iMarketId = -1;
  COfflineDataManager store;
  store.SetPriceWriterPeriod(3600 * 1000);
  store.Construct();
  for (auto _ : state) {
    for (const CRealtimePrice& q : quotes) store.WriteOfflineRealtimePrice(q);
    state.PauseTiming();
    store.FlushRealtimePrices();
    state.ResumeTiming();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kSnapshots);
}

std::vector<std::string> PlainPaths()
{
  std::vector<std::string> paths;
  for (int k = 0; k < kSnapshots; ++k) {
    char folder[64];
    snprintf(folder, sizeof folder, "./plain/1/%06d", k);
    fs::create_directories(folder);
    paths.push_back(std::string(folder) + "/snapshot.rtp");
  }
  return paths;
}

void BM_PriceSnapshotsFloorPlainFwrite(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  const std::vector<std::string> paths = PlainPaths();
  const std::string record(384, '\1');
  for (auto _ : state)
    for (const std::string& p : paths) PlainWrite(p.c_str(), record);
  state.SetItemsProcessed((int64_t)state.iterations() * kSnapshots);
}

void BM_PriceSnapshotsFloorWriteAndFlush(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  const std::vector<std::string> paths = PlainPaths();
  std::vector<CString> widePaths;
  for (const std::string& p : paths) widePaths.push_back(CString(p.c_str()));
  const std::string record(384, '\1');
  for (auto _ : state)
    for (const CString& p : widePaths) {
      CFile file(p, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
      file.Write(record.data(), (UINT)record.size());
      file.Flush();
    }
  state.SetItemsProcessed((int64_t)state.iterations() * kSnapshots);
}

}  // namespace

BENCHMARK(BM_WritePriceSnapshots)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QueuePriceSnapshots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceSnapshotsFloorPlainFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceSnapshotsFloorWriteAndFlush)->Unit(benchmark::kMillisecond);
