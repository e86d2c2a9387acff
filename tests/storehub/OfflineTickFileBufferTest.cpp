// Merging batches of ticks into the stored run and the tick reads.

#include "tests/storehub/StoreTestSupport.h"

using namespace storetest;

namespace {

using Ticks = std::vector<CTick>;

// The path is relative, so it points into the fresh folder that StoreFolderTest makes current, and
// it matches market 1 and code 600000 in the calls below.
const fs::path kTickFile = fs::path("vipdata") / "1" / "600000" / "1_600000.tik";

// One tick per second from first to last (seconds after the base day's midnight).
Ticks Seconds(int64_t first, int64_t last, float price = 10.0f)
{
  Ticks ticks;
  // Both ends are included: Seconds(100, 102) gives three ticks, and a first after last gives
  // none.
  for (int64_t s = first; s <= last; ++s) ticks.push_back(Tick(s, 0, 0, price));
  return ticks;
}

Ticks Join(std::initializer_list<Ticks> parts)
{
  Ticks all;
  for (const Ticks& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One merge: stored goes to disk first (no file at all when it is empty), batch is handed to the
// store, and expected must then be both the file's bytes and what a read returns. The flag tells
// whether the merge may touch the disk.
struct TickMergeCase
{
  const char* name;
  Ticks stored;
  Ticks batch;
  Ticks expected;
  bool saved;
};

std::vector<TickMergeCase> TickMergeCases()
{
  // Ticks of the batch carry this price and stored ones the default 10, so the expected run shows
  // which side each tick came from.
  const float N = 20.0f;
  // What decides is how the batch meets the stored run 100..102. A batch starting at 103 or ending
  // at 99 touches it and is joined on. One starting at 105 leaves a gap, so the stored ticks are
  // given up for it, while one ending at 98 is dropped without a save. Inside the run, ticks are
  // matched by full stamp: 101.000 is replaced, 101.500 is added and 102 stays.
  return {
      {"into empty", {}, Seconds(100, 102, N), Seconds(100, 102, N), true},
      {"next second appended", Seconds(100, 102), Seconds(103, 104, N), Join({Seconds(100, 102), Seconds(103, 104, N)}), true},
      {"two seconds on replaces", Seconds(100, 102), Seconds(105, 106, N), Seconds(105, 106, N), true},
      {"one second before prepended", Seconds(100, 102), Seconds(98, 99, N), Join({Seconds(98, 99, N), Seconds(100, 102)}), true},
      {"two seconds before dropped", Seconds(100, 102), Seconds(97, 98, N), Seconds(100, 102), false},
      {"identical run unchanged", Seconds(100, 104), Seconds(101, 103), Seconds(100, 104), false},
      {"same second, later milliseconds replace by stamp", Seconds(100, 102),
       Ticks{Tick(101, 0, 0, N), Tick(101, 500, 0, N)},
       Ticks{Tick(100), Tick(101, 0, 0, N), Tick(101, 500, 0, N), Tick(102)}, true},
      {"between neighbours inserted", Ticks{Tick(100, 0), Tick(100, 900)}, Ticks{Tick(100, 300, 0, N), Tick(100, 400, 0, N)},
       Ticks{Tick(100, 0), Tick(100, 300, 0, N), Tick(100, 400, 0, N), Tick(100, 900)}, true},
      {"out of order dropped", Seconds(100, 102), Ticks{Tick(104, 0, 0, N), Tick(103, 0, 0, N)}, Seconds(100, 102), false},
      {"equal stamps in a batch kept", {}, Ticks{Tick(100, 5, 1, N), Tick(100, 5, 1, N)},
       Ticks{Tick(100, 5, 1, N), Tick(100, 5, 1, N)}, true},
  };
}

class TickMergeTest : public StoreFolderTest, public ::testing::WithParamInterface<TickMergeCase>
{
};

TEST_P(TickMergeTest, FileAndSeriesAfterMerge)
{
  const TickMergeCase& c = GetParam();
  if (!c.stored.empty()) WriteBytes(kTickFile, Image(c.stored));
  CTestFileWriter writer;
  COfflineDataManager store;
  // The writer has to be in place before the merge, or its save would go uncounted. It is declared
  // before the store so that it outlives it.
  store.SetFileWriter(&writer);
  store.WriteOfflineTicks(1, L"600000", ArrayOf(c.batch));
  // Checked straight after the call with no flush between, so the save has to be done when
  // WriteOfflineTicks returns.
  EXPECT_EQ(writer.m_saves.load(), c.saved ? 1 : 0);
  EXPECT_EQ(ReadBytes(kTickFile), Image(c.expected));
  CArray<CTick, CTick> all;
  store.ReadOfflineTicks(1, L"600000", all);
  // Comparing encoded images checks every stored field of each tick, not just the stamps.
  EXPECT_EQ(Image(Ticks(all.begin(), all.end())), Image(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TickMergeTest, ::testing::ValuesIn(TickMergeCases()),
                         [](const ::testing::TestParamInfo<TickMergeCase>& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "into empty" becomes "into_empty". The names must
                           // stay distinct after this.
                           for (char& ch : name)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return name;
                         });

class TickReadTest : public StoreFolderTest
{
protected:
  void SetUp() override
  {
    // The base class changes the current folder, so it has to run before the relative path is
    // written to. m_store is constructed earlier still, so these tests need it to open the file at
    // the first read and not in its constructor.
    StoreFolderTest::SetUp();
    // 100.000, 101.000, 101.250, 102.000, 103.000
    WriteBytes(kTickFile, Image(Ticks{Tick(100), Tick(101), Tick(101, 250), Tick(102), Tick(103)}));
  }

  // The stamps read, as seconds * 1000 + milliseconds after the base.
  static std::vector<int64_t> Stamps(const CArray<CTick, CTick>& ticks)
  {
    std::vector<int64_t> v;
    for (const CTick& t : ticks) v.push_back((t.m_TimeCurrent.m_Time.GetTime() - kBaseDay) * 1000 + t.m_TimeCurrent.m_uiMs);
    return v;
  }

  COfflineDataManager m_store;
};

TEST_F(TickReadTest, RangeEndsAtTheWholeSecond)
{
  CArray<CTick, CTick> out;
  m_store.ReadOfflineTicks(1, L"600000", CGmtTime(kBaseDay + 101), CGmtTime(kBaseDay + 101), out);
  EXPECT_EQ(Stamps(out), (std::vector<int64_t>{101000}));  // 101.250 is after (101, 0, 0)
  m_store.ReadOfflineTicks(1, L"600000", CGmtTime(kBaseDay + 101), CGmtTime(kBaseDay + 102), out);
  // The array still held a tick from the read before; exactly three entries show that a read
  // replaces its contents.
  EXPECT_EQ(Stamps(out), (std::vector<int64_t>{101000, 101250, 102000}));
}

TEST_F(TickReadTest, CountsForwardAndBackward)
{
  CArray<CTick, CTick> out;
  m_store.ReadOfflineTicks(1, L"600000", CGmtTime(kBaseDay + 101), 2, out);
  EXPECT_EQ(Stamps(out), (std::vector<int64_t>{101000, 101250}));
  // A negative count goes back from the given second, yet the ticks still come out oldest first.
  m_store.ReadOfflineTicks(1, L"600000", CGmtTime(kBaseDay + 102), -3, out);
  EXPECT_EQ(Stamps(out), (std::vector<int64_t>{101000, 101250, 102000}));
  // Second 99 lies before the first tick, so going back finds nothing, and the three ticks left in
  // the array must be cleared.
  m_store.ReadOfflineTicks(1, L"600000", CGmtTime(kBaseDay + 99), -3, out);
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(TickReadTest, SnapshotGivesTheSecondsOfFirstAndLast)
{
  CGmtTime first, last;
  long count = 0;
  EXPECT_EQ(m_store.GetOfflineTicksSnapshot(1, L"600000", first, last, count), 1u);
  EXPECT_EQ(first.GetTime(), kBaseDay + 100);
  EXPECT_EQ(last.GetTime(), kBaseDay + 103);
  EXPECT_EQ(count, 5);
}

TEST_F(TickReadTest, OddSizedFileKeepsItsWholeTicks)
{
  COfflineDataManager store;  // loads the file below before m_store's copy matters
  // Two ticks of 36 bytes and a tail of 35, one byte short of a third: 107 bytes in all.
  WriteBytes(kTickFile, Image(Ticks{Tick(100), Tick(101)}) + std::string(35, '\0'));
  CArray<CTick, CTick> out;
  store.ReadOfflineTicks(1, L"600000", out);
  EXPECT_EQ(Stamps(out), (std::vector<int64_t>{100000, 101000}));
  // Second 102 follows 101, so the batch is appended; the save drops the tail and leaves 108
  // bytes.
  store.WriteOfflineTicks(1, L"600000", ArrayOf(Ticks{Tick(102)}));
  EXPECT_EQ(fs::file_size(kTickFile), 3u * 36u);
}

}  // namespace
