// Merging one day of one-minute bars (240) into a stored series of 100 days (24000 bars): the batch
// replaces the stored last day (class "indexdata"), and the store saves the whole series through a
// temporary file, flushed to the disk and renamed over the old one. Beside it the floors: the same bytes
// written with fwrite alone, and with the flush to the disk the store does for crash safety.

#include "bench/storehub/BenchSupport.h"
#include "platform/core/File.h"

using namespace storebench;

namespace {

using KT = CAbsOfflineDataManager;

void BM_MergeDayOfMinuteBars(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  COfflineDataManager store;
  store.RemoveOfflineKLines(1, L"600001", KT::EKTBMinute, KT::EOKTIndexData);
  store.WriteOfflineKLines(1, L"600001", KT::EKTBMinute, KT::EOKTIndexData, MinuteBars(0, 100));
  // Two versions of the last day, so every merge changes the series.
  const CArray<CKLine, CKLine> batches[2] = {MinuteBars(99, 1, 11.0f), MinuteBars(99, 1, 12.0f)};
  int k = 0;
  for (auto _ : state) store.WriteOfflineKLines(1, L"600001", KT::EKTBMinute, KT::EOKTIndexData, batches[k++ & 1]);
  state.SetBytesProcessed((int64_t)state.iterations() * 24000 * CKLine::kStoredSize);
}

void BM_MergeFloorPlainFwrite(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  const std::string bytes = ImageOf(MinuteBars(0, 100));
  for (auto _ : state) PlainWrite("./plain_merge.min", bytes);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// The same bytes written and flushed to the disk (what makes the store's save survive a crash).
void BM_MergeFloorWriteAndFlush(benchmark::State& state)
{
  UseTemporaryWorkingFolder();
  const std::string bytes = ImageOf(MinuteBars(0, 100));
  for (auto _ : state) {
    CFile file(L"./plain_flush.min", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.Write(bytes.data(), (UINT)bytes.size());
    file.Flush();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

}  // namespace

BENCHMARK(BM_MergeDayOfMinuteBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeFloorPlainFwrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeFloorWriteAndFlush)->Unit(benchmark::kMicrosecond);
