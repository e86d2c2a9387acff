// The store object: its caches and their eviction, the price writer, removal, published paths, hostile
// codes and its lifetime.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cstdlib>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "tests/storehub/StoreTestSupport.h"

using namespace storetest;

namespace {

using KT = CAbsOfflineDataManager;

fs::path DayFile(const std::string& code, const char* folder = "indexdata")
{
  return fs::path(folder) / "1" / code / ("1_" + code + ".day");
}

CString Code(int k) { return CString::Formatted(L"%06d", k); }
std::string CodeA(int k)
{
  char s[16];
  snprintf(s, sizeof s, "%06d", k);
  return s;
}

CRealtimePrice Quote(long market, const CString& code, int64_t seconds, float latest)
{
  CRealtimePrice p;
  p.m_iMarketId = (int)market;
  p.m_StrCode = code;
  p.m_TimeCurrent = CMsTime(CGmtTime(seconds));
  p.m_fPriceNew = latest;
  p.m_fVolumeTotal = (float)seconds;  // a stored field that follows the stamp (the file does not keep it)
  return p;
}

class OfflineDataManagerTest : public StoreFolderTest
{
protected:
  void SetUp() override
  {
    StoreFolderTest::SetUp();
    m_clock.InstallAsTickSource();
  }
  void TearDown() override
  {
    platform::ManualClock::RestoreRealTicks();
    StoreFolderTest::TearDown();
  }

  // The first close of the cached or reloaded series of a code.
  float FirstClose(COfflineDataManager& store, int k)
  {
    CArray<CKLine, CKLine> all;
    store.ReadOfflineKLines(1, Code(k), KT::EKTBDay, KT::EOKTIndexData, all);
    return all.IsEmpty() ? -1.0f : all[0].m_fPriceClose;
  }

  platform::ManualClock m_clock{1000};
};

// Files of 25 codes on disk with close 1; the test then changes a file behind the store's back: a
// cached series still shows 1, a reloaded one 2.
TEST_F(OfflineDataManagerTest, TheTwentyFifthFileEvictsTheOneUsedLongestAgo)
{
  for (int k = 0; k < 25; ++k) WriteBytes(DayFile(CodeA(k)), Image(std::vector<CKLine>{Bar(Day(1), 1.0f)}));
  COfflineDataManager store;
  for (int k = 0; k < 24; ++k) {
    m_clock.Advance(10);
    EXPECT_EQ(FirstClose(store, k), 1.0f);
  }
  m_clock.Advance(10);
  store.WriteOfflineKLines(1, Code(0), KT::EKTBDay, KT::EOKTIndexData, ArrayOf(std::vector<CKLine>{Bar(Day(2), 1.0f)}));
  m_clock.Advance(10);
  FirstClose(store, 1);  // a read does not refresh the stamp
  for (int k : {0, 1, 2}) WriteBytes(DayFile(CodeA(k)), Image(std::vector<CKLine>{Bar(Day(1), 2.0f)}));

  m_clock.Advance(10);
  EXPECT_EQ(FirstClose(store, 24), 1.0f);  // evicts code 1: loaded first after code 0, which was written since
  EXPECT_EQ(FirstClose(store, 0), 1.0f);   // still cached
  EXPECT_EQ(FirstClose(store, 1), 2.0f);   // reloaded (and evicts code 2)
  EXPECT_EQ(FirstClose(store, 2), 2.0f);
}

// A whole-market pass reads through the store without caching: the 24 series the views use stay cached (a
// file changed behind the store's back still reads as it was), the pass sees a cached series as the cache
// holds it and any other as its file holds it now, every time, and a series only in memory as it is there.
TEST_F(OfflineDataManagerTest, APassingReadKeepsNothingAndPushesNothingOut)
{
  for (int k = 0; k < 60; ++k) WriteBytes(DayFile(CodeA(k)), Image(std::vector<CKLine>{Bar(Day(1), 1.0f)}));
  COfflineDataManager store;
  for (int k = 0; k < 24; ++k) {
    m_clock.Advance(10);
    FirstClose(store, k);
  }
  auto passing = [&](long market, const CString& code) {
    CArray<CKLine, CKLine> all;
    store.ReadOfflineKLinesPassingBy(market, code, KT::EKTBDay, KT::EOKTIndexData, all);
    return all;
  };
  for (int k = 24; k < 60; ++k) {
    m_clock.Advance(10);
    EXPECT_EQ(passing(1, Code(k)).GetSize(), 1);
  }
  for (int k = 0; k < 60; ++k) WriteBytes(DayFile(CodeA(k)), Image(std::vector<CKLine>{Bar(Day(1), 2.0f)}));
  for (int k : {0, 12, 23}) {
    EXPECT_EQ(passing(1, Code(k))[0].m_fPriceClose, 1.0f) << k;  // as cached
    EXPECT_EQ(FirstClose(store, k), 1.0f) << k;                   // still cached
  }
  EXPECT_EQ(passing(1, Code(30))[0].m_fPriceClose, 2.0f);
  WriteBytes(DayFile(CodeA(30)), Image(std::vector<CKLine>{Bar(Day(1), 3.0f), Bar(Day(2), 3.0f)}));
  EXPECT_EQ(passing(1, Code(30)).GetSize(), 2);
  EXPECT_EQ(FirstClose(store, 30), 3.0f);
  store.WriteOfflineKLines(-1, L"600000", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(Days(1, 2)));
  EXPECT_EQ(passing(-1, L"600000").GetSize(), 2);
  EXPECT_TRUE(passing(1, L"999999").IsEmpty());      // no file
  EXPECT_TRUE(passing(1, L"../600000").IsEmpty());   // never reaches the file system
}

// Passing reads one file after another on one thread, as a screening worker does: a file of several read
// pieces, then smaller ones, one with a trailing partial record, an empty one: each read gives exactly its
// own file's whole records, nothing left from the file read before it.
TEST_F(OfflineDataManagerTest, PassingReadsOfFilesOfEverySizeGiveEachItsOwnRecords)
{
  auto series = [](int count, float close) {
    std::vector<CKLine> bars;
    for (int i = 0; i < count; ++i) bars.push_back(Bar(Day(1 + i), close + (float)i));
    return bars;
  };
  struct T_Case
  {
    int code;
    int bars;
    const char* tail;  // bytes after the whole records
  } cases[] = {{1, 4000, ""}, {2, 1, ""}, {3, 3, "seventeen bytes.."}, {4, 0, ""}, {5, 1639, ""}, {1, 4000, ""}};
  for (const T_Case& c : cases) WriteBytes(DayFile(CodeA(c.code)), Image(series(c.bars, (float)c.code)) + c.tail);
  COfflineDataManager store;
  for (const T_Case& c : cases) {
    CArray<CKLine, CKLine> read;
    store.ReadOfflineKLinesPassingBy(1, Code(c.code), KT::EKTBDay, KT::EOKTIndexData, read);
    const std::vector<CKLine> want = series(c.bars, (float)c.code);
    ASSERT_EQ(read.GetSize(), (INT_PTR)want.size()) << c.code;
    for (size_t i = 0; i < want.size(); ++i) ASSERT_TRUE(read[(INT_PTR)i].IsEqual(want[i])) << c.code << " " << i;
  }
}

TEST_F(OfflineDataManagerTest, EvictionOrderSurvivesTheMillisecondWrap)
{
  for (int k = 0; k < 25; ++k) WriteBytes(DayFile(CodeA(k)), Image(std::vector<CKLine>{Bar(Day(1), 1.0f)}));
  m_clock.Set(0xFFFFFFFFull - 100);  // timeGetTime wraps while the cache fills
  COfflineDataManager store;
  for (int k = 0; k < 24; ++k) {
    m_clock.Advance(10);
    FirstClose(store, k);
  }
  ASSERT_LT(timeGetTime(), 1000u);
  for (int k = 0; k < 25; ++k) WriteBytes(DayFile(CodeA(k)), Image(std::vector<CKLine>{Bar(Day(1), 2.0f)}));
  m_clock.Advance(10);
  FirstClose(store, 24);                   // evicts code 0, loaded before the wrap
  EXPECT_EQ(FirstClose(store, 23), 1.0f);  // loaded after the wrap: still cached
  EXPECT_EQ(FirstClose(store, 12), 1.0f);
  EXPECT_EQ(FirstClose(store, 0), 2.0f);
}

TEST_F(OfflineDataManagerTest, CodesDifferingInCaseShareOneBufferAndTheFirstSpelling)
{
  COfflineDataManager store;
  store.WriteOfflineKLines(1, L"ab12", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(std::vector<CKLine>{Bar(Day(1))}));
  store.WriteOfflineKLines(1, L"AB12", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(std::vector<CKLine>{Bar(Day(2))}));
  EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"indexdata/1/ab12/1_ab12.day"}));
  EXPECT_EQ(fs::file_size(DayFile("ab12")), 80u);
}

TEST_F(OfflineDataManagerTest, SnapshotOfAMissingFileIsEmpty)
{
  COfflineDataManager store;
  CGmtTime first(1), last(2);
  long count = 3;
  EXPECT_EQ(store.GetOfflineKLinesSnapshot(1, L"600000", KT::EKTBMinute, KT::EOKTVipData, first, last, count), 0u);
  EXPECT_EQ(first.GetTime() + last.GetTime() + count, 0);
  EXPECT_EQ(store.GetOfflineTicksSnapshot(1, L"600000", first, last, count), 0u);
}

TEST_F(OfflineDataManagerTest, RemoveDeletesTheFileCachedOrNot)
{
  WriteBytes(DayFile("600000"), Image(Days(1, 3)));
  WriteBytes(DayFile("600001"), Image(Days(1, 3)));
  COfflineDataManager store;
  CArray<CKLine, CKLine> all;
  store.ReadOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, all);  // cached
  store.RemoveOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData);
  store.RemoveOfflineKLines(1, L"600001", KT::EKTBDay, KT::EOKTIndexData);     // not cached
  EXPECT_FALSE(fs::exists(DayFile("600000")));
  EXPECT_FALSE(fs::exists(DayFile("600001")));
  store.ReadOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, all);
  EXPECT_TRUE(all.IsEmpty());
}

TEST_F(OfflineDataManagerTest, KeysWithoutAPathLiveInMemoryOnly)
{
  COfflineDataManager store;
  store.WriteOfflineKLines(-1, L"600000", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(Days(1, 2)));
  store.WriteOfflineKLines(1, L"", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(Days(1, 2)));
  store.WriteOfflineKLines(1, L"600000", (KT::E_KLineTypeBase)5, KT::EOKTIndexData, ArrayOf(Days(1, 2)));
  EXPECT_TRUE(FilesBelow(m_parent).empty());
  CArray<CKLine, CKLine> all;
  store.ReadOfflineKLines(-1, L"600000", KT::EKTBDay, KT::EOKTIndexData, all);
  EXPECT_EQ(all.GetSize(), 2);
  // Market 0 is a market like any other.
  store.WriteOfflineKLines(0, L"600000", KT::EKTBDay, KT::EOKTVipData, ArrayOf(Days(1, 2)));
  EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"vipdata/0/600000/0_600000.day"}));
}

TEST_F(OfflineDataManagerTest, PublishedFilePaths)
{
  COfflineDataManager store;
  CString path = L"unchanged";
  EXPECT_EQ(store.GetPublishFilePath(KT::EPFTWeight, 1, L"600000", path), 1u);
  EXPECT_EQ(path, CString(L"./public/1/600000/1_600000.wgt"));
  EXPECT_EQ(store.GetPublishFilePath(KT::EPFTFinance, 0, L"00700", path), 1u);
  EXPECT_EQ(path, CString(L"./offlinedata/0/00700/0_00700.fnc"));
  path = L"unchanged";
  EXPECT_EQ(store.GetPublishFilePath(KT::EPFTWeight, -1, L"600000", path), 1u);
  EXPECT_EQ(path, CString(L"unchanged"));
  EXPECT_EQ(store.GetPublishFilePath((KT::E_PublicFileType)2, 1, L"600000", path), 0u);
  EXPECT_EQ(path, CString(L"unchanged"));
  EXPECT_TRUE(FilesBelow(m_parent).empty());
}

// Codes come from servers: none that could name a file outside the store's folders reaches the disk.
TEST_F(OfflineDataManagerTest, HostileCodesNeverReachTheFileSystem)
{
  // A file a hostile removal could aim at: ../../victim/1_x.day seen from a store folder.
  WriteBytes(m_parent / "victim" / "1_x.day", Image(Days(1, 2)));
  const std::vector<CString> codes = {L"..",          L"../../../victim", L"a/b",   L"..\\..\\x", L"a\\b",
                                      L"/etc/passwd", L"x/..",            L"..x",   CString(std::wstring(L"a\0b", 3))};
  COfflineDataManager store;
  ASSERT_EQ(store.Construct(), 1u);
  for (const CString& code : codes) {
    SCOPED_TRACE(platform::WideToUtf8(std::wstring(code.GetString(), code.GetLength())));
    store.WriteOfflineKLines(1, code, KT::EKTBDay, KT::EOKTVipData, ArrayOf(Days(1, 2)));
    store.WriteOfflineTicks(1, code, ArrayOf(std::vector<CTick>{Tick(100)}));
    store.WriteOfflineRealtimePrice(Quote(1, code, kBaseDay, 10.0f));
    store.RemoveOfflineKLines(1, code, KT::EKTBDay, KT::EOKTVipData);

    CArray<CKLine, CKLine> bars;
    store.ReadOfflineKLines(1, code, KT::EKTBDay, KT::EOKTVipData, bars);
    EXPECT_TRUE(bars.IsEmpty());
    CArray<CTick, CTick> ticks;
    store.ReadOfflineTicks(1, code, ticks);
    EXPECT_TRUE(ticks.IsEmpty());
    CGmtTime time;
    EXPECT_EQ(store.GetOffLineRealtimePriceSnapshot(1, code, time), 0u);
    CString path = L"unchanged";
    EXPECT_EQ(store.GetPublishFilePath(KT::EPFTWeight, 1, code, path), 0u);
    EXPECT_EQ(path, CString(L"unchanged"));
  }
  store.FlushRealtimePrices();
  EXPECT_TRUE(FilesBelow(m_work).empty());
  EXPECT_EQ(FilesBelow(m_parent), (std::vector<std::string>{"victim/1_x.day"}));
}

TEST_F(OfflineDataManagerTest, PriceSnapshotIsStoredByTheWriterThread)
{
  COfflineDataManager store;
  store.SetPriceWriterPeriod(3600 * 1000);  // rounds only when asked, so the test sees the queue
  ASSERT_EQ(store.Construct(), 1u);
  CGmtTime time(5);
  EXPECT_EQ(store.GetOffLineRealtimePriceSnapshot(1, L"600000", time), 1u);
  EXPECT_EQ(time.GetTime(), 0);

  store.WriteOfflineRealtimePrice(Quote(1, L"600000", kBaseDay + 60, 10.0f));
  CRealtimePrice read;
  store.ReadOfflineRealtimePrice(1, L"600000", read);
  EXPECT_EQ(read.m_iMarketId, -1);  // still queued: the older (here: no) snapshot
  EXPECT_EQ(read.m_fPriceNew, 0.0f);

  store.FlushRealtimePrices();
  EXPECT_EQ(store.GetOffLineRealtimePriceSnapshot(1, L"600000", time), 1u);
  EXPECT_EQ(time.GetTime(), kBaseDay + 60);
  store.ReadOfflineRealtimePrice(1, L"600000", read);
  EXPECT_EQ(read.m_fPriceNew, 10.0f);
}

TEST_F(OfflineDataManagerTest, SeveralSnapshotsOfOneMerchandiseLeaveTheLast)
{
  CTestFileWriter writer;
  COfflineDataManager store;
  store.SetFileWriter(&writer);
  store.SetPriceWriterPeriod(3600 * 1000);
  ASSERT_EQ(store.Construct(), 1u);
  store.WriteOfflineRealtimePrice(Quote(1, L"ab", kBaseDay + 1, 1.0f));
  store.WriteOfflineRealtimePrice(Quote(2, L"ab", kBaseDay + 1, 5.0f));
  store.WriteOfflineRealtimePrice(Quote(1, L"AB", kBaseDay + 2, 2.0f));
  store.WriteOfflineRealtimePrice(Quote(1, L"ab", kBaseDay + 3, 3.0f));
  store.FlushRealtimePrices();
  EXPECT_EQ(writer.m_saves.load(), 2);
  COfflineDataManager again;
  CRealtimePrice read;
  again.ReadOfflineRealtimePrice(1, L"ab", read);
  EXPECT_EQ(read.m_fPriceNew, 3.0f);
}

TEST_F(OfflineDataManagerTest, QueuedSnapshotsAreSavedWhenTheStoreIsDeleted)
{
  {
    COfflineDataManager store;
    store.SetPriceWriterPeriod(3600 * 1000);
    ASSERT_EQ(store.Construct(), 1u);
    for (int k = 0; k < 30; ++k) store.WriteOfflineRealtimePrice(Quote(1, Code(k), kBaseDay + k, 1.0f + k));
  }
  EXPECT_EQ(FilesBelow("offlinedata").size(), 30u);
}

TEST_F(OfflineDataManagerTest, QueuedSnapshotsAreSavedAtANormalExit)
{
  // The document never deletes its store: the exit of the process must save what is queued.
  EXPECT_EXIT(
      {
        auto* store = new COfflineDataManager;
        store->SetPriceWriterPeriod(3600 * 1000);
        if (store->Construct() != 1) std::_Exit(3);
        store->WriteOfflineRealtimePrice(Quote(1, L"600000", kBaseDay + 9, 9.0f));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  COfflineDataManager store;
  CRealtimePrice read;
  store.ReadOfflineRealtimePrice(1, L"600000", read);
  EXPECT_EQ(read.m_fPriceNew, 9.0f);
}

TEST_F(OfflineDataManagerTest, ThreadsOnEveryCacheAtOnce)
{
  platform::ManualClock::RestoreRealTicks();
  COfflineDataManager store;
  store.SetPriceWriterPeriod(1);
  ASSERT_EQ(store.Construct(), 1u);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&store, t] {
      for (int k = 0; k < 20; ++k) {
        const CString code = Code(t * 100 + k % 10);
        store.WriteOfflineKLines(1, code, KT::EKTBDay, KT::EOKTIndexData, ArrayOf(std::vector<CKLine>{Bar(Day(k))}));
        store.WriteOfflineTicks(1, code, ArrayOf(std::vector<CTick>{Tick(k)}));
        store.WriteOfflineRealtimePrice(Quote(1, code, kBaseDay + k, (float)k));
        CArray<CKLine, CKLine> bars;
        store.ReadOfflineKLines(1, code, KT::EKTBDay, KT::EOKTIndexData, bars);
        CRealtimePrice price;
        store.ReadOfflineRealtimePrice(1, code, price);
      }
    });
  for (auto& th : threads) th.join();
  store.FlushRealtimePrices();
  EXPECT_EQ(FilesBelow("offlinedata").size(), 40u);
  EXPECT_EQ(FilesBelow("indexdata").size(), 40u);
  EXPECT_EQ(FilesBelow("vipdata").size(), 40u);
}

// Readers of K-lines and price snapshots beside a writer of each (the after-hours download, the price writer),
// over more series than the cache holds, so that reads keep loading files outside the lock while writes evict:
// every read (half of the K-line readers passing the cache by) is one whole version of its series (write r
// leaves days 0..r, each with close r; snapshot r has latest r and total volume r), and never older than a write that
// had returned before the read began.
TEST_F(OfflineDataManagerTest, ReadersSeeWholeVersionsNeverOlderThanAFinishedWrite)
{
  platform::ManualClock::RestoreRealTicks();
  COfflineDataManager store;
  store.SetPriceWriterPeriod(1);
  ASSERT_EQ(store.Construct(), 1u);
  constexpr int kCodes = 30;  // more than the cache's 24
  constexpr int kRounds = 10;
  std::vector<std::atomic<int>> written(kCodes), priced(kCodes);
  for (int c = 0; c < kCodes; ++c) {
    store.WriteOfflineKLines(1, Code(c), KT::EKTBDay, KT::EOKTOfflineData, ArrayOf(Days(0, 0, 0.0f)));
    written[c] = 0;
    priced[c] = -1;
  }
  std::atomic<int> writersLeft{2};
  std::atomic<int> torn{0}, stale{0}, reads{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int r = 1; r <= kRounds; ++r)
      for (int c = 0; c < kCodes; ++c) {
        store.WriteOfflineKLines(1, Code(c), KT::EKTBDay, KT::EOKTOfflineData, ArrayOf(Days(0, r, (float)r)));
        written[c] = r;
      }
    --writersLeft;
  });
  threads.emplace_back([&] {
    for (int r = 0; r <= kRounds; ++r) {
      for (int c = 0; c < kCodes; ++c) store.WriteOfflineRealtimePrice(Quote(1, Code(c), r, (float)r));
      store.FlushRealtimePrices();
      for (int c = 0; c < kCodes; ++c) priced[c] = r;
    }
    --writersLeft;
  });
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int n = 0; writersLeft.load() > 0 || n < kCodes; ++n) {
        const int c = (n * 7 + t * 11) % kCodes;
        const int before = written[c].load();
        CArray<CKLine, CKLine> bars;
        if (t % 2)
          store.ReadOfflineKLinesPassingBy(1, Code(c), KT::EKTBDay, KT::EOKTOfflineData, bars);
        else
          store.ReadOfflineKLines(1, Code(c), KT::EKTBDay, KT::EOKTOfflineData, bars);
        const int version = bars.IsEmpty() ? -1 : (int)bars[0].m_fPriceClose;
        bool whole = bars.GetSize() == version + 1;
        for (INT_PTR i = 0; whole && i < bars.GetSize(); ++i)
          whole = bars[i].m_fPriceClose == (float)version && bars[i].m_TimeCurrent == Day((int)i);
        if (!whole) ++torn;
        if (version < before) ++stale;
        const int pricedBefore = priced[c].load();
        CRealtimePrice price;
        store.ReadOfflineRealtimePrice(1, Code(c), price);
        if (pricedBefore >= 0 && (price.m_fPriceNew < (float)pricedBefore ||
                                  (int64_t)price.m_fVolumeTotal != (int64_t)price.m_fPriceNew))
          ++stale;
        ++reads;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(stale.load(), 0);
  EXPECT_GT(reads.load(), kCodes);
  // What the writers left is on the disk: a new store reads the last versions.
  COfflineDataManager fresh;
  CArray<CKLine, CKLine> last;
  fresh.ReadOfflineKLines(1, Code(kCodes - 1), KT::EKTBDay, KT::EOKTOfflineData, last);
  EXPECT_EQ(last.GetSize(), kRounds + 1);
}

// Holds the first write after HoldNext() inside the write, before the temporary file is renamed over the stored
// one, until Release(); every other write passes.
class CHeldFileWriter : public COfflineFileWriter
{
public:
  void HoldNext()
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_armed = true;
  }
  // False when no write arrived in time.
  bool WaitUntilHeld()
  {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::seconds(30), [this] { return m_held; });
  }
  void Release()
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_released = true;
    m_changed.notify_all();
  }

protected:
  bool WriteBytes(CFile& file, const uint8_t* data, size_t size) override
  {
    {
      std::unique_lock<std::mutex> guard(m_lock);
      if (m_armed) {
        m_armed = false;
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_released; });
      }
    }
    return COfflineFileWriter::WriteBytes(file, data, size);
  }

private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_armed = false, m_held = false, m_released = false;
};

// A save that is held inside its write (a slow flush to the disk) holds up nobody but the next change of its own
// file: readers of other files, cached or loaded, and a write of another file complete meanwhile (snapshots have
// one writer, the store's thread, held here), and a reader of the held file gets its old version whole, then the
// new one once the save ends. Case by cache: version v of a series is v + 1 bars or ticks, of a snapshot the
// latest price v.
TEST_F(OfflineDataManagerTest, AHeldSaveHoldsUpNoReaderAndNoOtherFile)
{
  struct Kind
  {
    const char* name;
    std::function<void(COfflineDataManager&, const CString&, int)> write;  // returns once version v is saved
    std::function<int(COfflineDataManager&, const CString&)> read;         // -1: nothing stored
    bool otherWritesPass;
  };
  auto barCount = [](COfflineDataManager& store, const CString& code) {
    CArray<CKLine, CKLine> bars;
    store.ReadOfflineKLines(1, code, KT::EKTBDay, KT::EOKTIndexData, bars);
    CArray<CKLine, CKLine> passing;
    store.ReadOfflineKLinesPassingBy(1, code, KT::EKTBDay, KT::EOKTIndexData, passing);
    return passing.GetSize() == bars.GetSize() ? (int)bars.GetSize() - 1 : -100;
  };
  const std::vector<Kind> kinds = {
      {"K-lines",
       [](COfflineDataManager& store, const CString& code, int v) {
         store.WriteOfflineKLines(1, code, KT::EKTBDay, KT::EOKTIndexData, ArrayOf(std::vector<CKLine>{Bar(Day(v))}));
       },
       barCount, true},
      {"ticks",
       [](COfflineDataManager& store, const CString& code, int v) {
         store.WriteOfflineTicks(1, code, ArrayOf(std::vector<CTick>{Tick(v)}));
       },
       [](COfflineDataManager& store, const CString& code) {
         CArray<CTick, CTick> ticks;
         store.ReadOfflineTicks(1, code, ticks);
         return (int)ticks.GetSize() - 1;
       },
       true},
      {"price snapshots",
       [](COfflineDataManager& store, const CString& code, int v) {
         store.WriteOfflineRealtimePrice(Quote(1, code, kBaseDay + v, (float)v));
         store.FlushRealtimePrices();
       },
       [](COfflineDataManager& store, const CString& code) {
         CRealtimePrice price;
         store.ReadOfflineRealtimePrice(1, code, price);
         return price.m_iMarketId == 1 ? (int)price.m_fPriceNew : -1;
       },
       false},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path folder = m_work / kind.name;
    fs::create_directories(folder);
    fs::current_path(folder);
    CHeldFileWriter writer;
    {
      COfflineDataManager store;
      store.SetFileWriter(&writer);
      store.SetPriceWriterPeriod(3600 * 1000);
      ASSERT_EQ(store.Construct(), 1u);
      kind.write(store, L"000001", 0);  // the held file, cached
      kind.write(store, L"000002", 0);  // another file, cached
      {
        COfflineDataManager other;      // a third one the store has never cached
        kind.write(other, L"000003", 0);
        other.FlushRealtimePrices();
      }
      writer.HoldNext();
      std::thread held([&] { kind.write(store, L"000001", 1); });
      ASSERT_TRUE(writer.WaitUntilHeld());

      std::mutex lock;
      std::condition_variable changed;
      bool done = false;
      int sameFile = -2, cachedOther = -2, loadedOther = -2, writtenOther = -2;
      std::thread readers([&] {
        const int same = kind.read(store, L"000001");
        const int cached = kind.read(store, L"000002");
        const int loaded = kind.read(store, L"000003");
        if (kind.otherWritesPass) kind.write(store, L"000004", 0);
        const int written = kind.otherWritesPass ? kind.read(store, L"000004") : 0;
        std::lock_guard<std::mutex> guard(lock);
        sameFile = same, cachedOther = cached, loadedOther = loaded, writtenOther = written;
        done = true;
        changed.notify_all();
      });
      {
        std::unique_lock<std::mutex> guard(lock);
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(30), [&] { return done; }))
            << "a reader or writer waited for the held save";
      }
      writer.Release();
      held.join();
      readers.join();
      EXPECT_EQ(sameFile, 0);
      EXPECT_EQ(cachedOther, 0);
      EXPECT_EQ(loadedOther, 0);
      EXPECT_EQ(writtenOther, 0);
      EXPECT_EQ(kind.read(store, L"000001"), 1);
    }
    COfflineDataManager fresh;
    EXPECT_EQ(kind.read(fresh, L"000001"), 1);
    fs::current_path(m_work);
  }
}

}  // namespace
