// Merging batches of bars into stored K-line series, per file class and period, and the range reads.

#include <climits>

#include "tests/storehub/StoreTestSupport.h"

using namespace storetest;

namespace {

using Bars = std::vector<CKLine>;

// count bars every step minutes from hour:minute of day 0.
Bars Minutes(int hour, int minute, int count, int step = 1, float close = 10.0f)
{
  Bars bars;
  for (int k = 0; k < count; ++k) bars.push_back(Bar(CGmtTime(At(hour, minute).GetTime() + (int64_t)k * step * 60), close));
  return bars;
}

Bars Join(std::initializer_list<Bars> parts)
{
  Bars all;
  for (const Bars& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bars Months(std::initializer_list<std::pair<int, int>> yearMonths, float close = 10.0f)
{
  Bars bars;
  for (auto [y, m] : yearMonths) bars.push_back(Bar(CGmtTime(y, m, 1, 0, 0, 0), close));
  return bars;
}

const char* const kSuffix[] = {"min", "day", "5min", "Hour", "mon"};
const char* const kFolder[] = {"vipdata", "indexdata", "offlinedata"};

fs::path KLineFile(int fileClass, int period)
{
  return fs::path(kFolder[fileClass]) / "1" / "600000" / (std::string("1_600000.") + kSuffix[period]);
}

struct MergeCase
{
  const char* name;
  int fileClass;
  int period;
  Bars stored;    // the file before the store starts
  Bars batch;
  Bars expected;  // the file (and the cached series) afterwards
  bool saved;     // whether the merge wrote the file
};

const int kMin = 0, kDayP = 1, k5Min = 2, kHour = 3, kMonth = 4;

std::vector<MergeCase> MergeCases()
{
  const float N = 20.0f;  // close of new bars
  return {
      // Class 0 never keeps the newest bar of a changed series, whichever side the batch lands on.
      {"class0 ten bars into empty", 0, kDayP, {}, Days(1, 10, N), Days(1, 9, N), true},
      {"class0 single bar into empty", 0, kDayP, {}, Days(1, 1, N), {}, true},
      {"class0 batch lands before", 0, kDayP, Days(3, 5), Days(1, 2, N), Join({Days(1, 2, N), Days(3, 4)}), true},
      {"class0 extends after", 0, kDayP, Days(1, 5), Days(6, 7, N), Join({Days(1, 5), Days(6, 6, N)}), true},
      {"class0 identical last three", 0, kDayP, Days(1, 5), Days(3, 5), Days(1, 5), false},
      {"class0 last three, one changed", 0, kDayP, Days(1, 5), Join({Days(3, 4), Days(5, 5, N)}), Days(1, 4), true},
      // Class 1: one unbroken run; the gap limit is one minute for every intraday period, one day for day
      // and month bars.
      {"class1 days continue", 1, kDayP, Days(1, 5), Days(6, 7, N), Join({Days(1, 5), Days(6, 7, N)}), true},
      {"class1 days after a gap replace", 1, kDayP, Days(1, 5), Days(9, 10, N), Days(9, 10, N), true},
      {"class1 days far before dropped", 1, kDayP, Days(5, 7), Days(1, 3, N), Days(5, 7), false},
      {"class1 minutes after 120s gap replace", 1, kMin, Minutes(10, 26, 5), Minutes(10, 32, 3, 1, N),
       Minutes(10, 32, 3, 1, N), true},
      {"class1 minutes ending 09:28 before 09:30 dropped", 1, kMin, Minutes(9, 30, 3), Minutes(9, 26, 3, 1, N),
       Minutes(9, 30, 3), false},
      {"class1 minutes ending 09:29 prepended", 1, kMin, Minutes(9, 30, 3), Minutes(9, 27, 3, 1, N),
       Join({Minutes(9, 27, 3, 1, N), Minutes(9, 30, 3)}), true},
      {"class1 five-minute bar five minutes on replaces", 1, k5Min, Minutes(9, 30, 4, 5), Minutes(9, 50, 1, 5, N),
       Minutes(9, 50, 1, 5, N), true},
      {"class1 five-minute bar ten minutes on replaces", 1, k5Min, Minutes(9, 30, 4, 5), Minutes(9, 55, 1, 5, N),
       Minutes(9, 55, 1, 5, N), true},
      {"class1 five-minute overlap", 1, k5Min, Minutes(9, 30, 4, 5), Minutes(9, 40, 3, 5, N),
       Join({Minutes(9, 30, 2, 5), Minutes(9, 40, 3, 5, N)}), true},
      {"class1 hourly bar an hour on replaces", 1, kHour, Minutes(10, 0, 2, 60), Minutes(12, 0, 1, 60, N),
       Minutes(12, 0, 1, 60, N), true},
      {"class1 hourly bar a minute on continues", 1, kHour, Minutes(10, 0, 2, 60), Minutes(11, 1, 1, 60, N),
       Join({Minutes(10, 0, 2, 60), Minutes(11, 1, 1, 60, N)}), true},
      {"class1 monthly bar a month on replaces", 1, kMonth, Months({{2015, 1}, {2015, 2}}), Months({{2015, 3}}, N),
       Months({{2015, 3}}, N), true},
      {"class1 overlap replaces the covered span", 1, kMin, Minutes(10, 0, 5),
       Join({Minutes(10, 1, 1, 1, N), Minutes(10, 3, 1, 1, N)}),
       Bars{Bar(At(10, 0)), Bar(At(10, 1), N), Bar(At(10, 3), N), Bar(At(10, 4))}, true},
      {"class1 batch between two neighbours inserted", 1, kMin, Join({Minutes(10, 0, 1), Minutes(10, 5, 1)}),
       Minutes(10, 2, 2, 1, N), Join({Minutes(10, 0, 1), Minutes(10, 2, 2, 1, N), Minutes(10, 5, 1)}), true},
      {"class1 batch out of order dropped", 1, kDayP, Days(1, 3), Join({Days(5, 5, N), Days(4, 4, N)}), Days(1, 3), false},
      {"class1 newest replaced by its update", 1, kMin, Minutes(10, 0, 3), Minutes(10, 2, 2, 1, N),
       Join({Minutes(10, 0, 2), Minutes(10, 2, 2, 1, N)}), true},
      // Class 2: the batch replaces exactly the stored bars within its span, no gap limit.
      {"class2 span inside", 2, kDayP, Days(1, 10),
       Bars{Bar(Day(4), N), Bar(CGmtTime(Day(4).GetTime() + 43200), N), Bar(Day(5), N), Bar(Day(6), N)},
       Join({Days(1, 3), Bars{Bar(Day(4), N), Bar(CGmtTime(Day(4).GetTime() + 43200), N), Bar(Day(5), N), Bar(Day(6), N)},
             Days(7, 10)}),
       true},
      {"class2 far before", 2, kDayP, Days(20, 22), Days(1, 2, N), Join({Days(1, 2, N), Days(20, 22)}), true},
      {"class2 far after", 2, kDayP, Days(1, 2), Days(20, 22, N), Join({Days(1, 2), Days(20, 22, N)}), true},
      {"class2 start before, end inside", 2, kDayP, Days(3, 8), Days(1, 5, N), Join({Days(1, 5, N), Days(6, 8)}), true},
      {"class2 covers all", 2, kDayP, Days(3, 8), Days(1, 9, N), Days(1, 9, N), true},
      {"class2 start inside, end after", 2, kDayP, Days(3, 8), Days(6, 9, N), Join({Days(3, 5), Days(6, 9, N)}), true},
      {"class2 identical", 2, kDayP, Days(1, 5), Days(2, 4), Days(1, 5), false},
      {"class2 empty batch", 2, kDayP, Days(1, 5), {}, Days(1, 5), false},
  };
}

class KLineMergeTest : public StoreFolderTest, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(KLineMergeTest, FileAndSeriesAfterMerge)
{
  const MergeCase& c = GetParam();
  const fs::path file = KLineFile(c.fileClass, c.period);
  if (!c.stored.empty()) WriteBytes(file, Image(c.stored));

  CTestFileWriter writer;
  COfflineDataManager store;
  store.SetFileWriter(&writer);
  const auto period = (CAbsOfflineDataManager::E_KLineTypeBase)c.period;
  const auto fileClass = (CAbsOfflineDataManager::E_OffKLineType)c.fileClass;
  store.WriteOfflineKLines(1, L"600000", period, fileClass, ArrayOf(c.batch));

  EXPECT_EQ(writer.m_saves.load(), c.saved ? 1 : 0);
  EXPECT_EQ(ReadBytes(file), Image(c.expected));
  CArray<CKLine, CKLine> all;
  store.ReadOfflineKLines(1, L"600000", period, fileClass, all);
  EXPECT_EQ(Image(std::vector<CKLine>(all.begin(), all.end())), Image(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, KLineMergeTest, ::testing::ValuesIn(MergeCases()),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return name;
                         });

// ---- Reads ----

struct ReadCase
{
  const char* name;
  int fileClass;
  CGmtTime from;
  long count;          // used when to is 0
  CGmtTime to;
  std::vector<int> expectedDays;
};

std::vector<ReadCase> ReadCases()
{
  const CGmtTime between(Day(5).GetTime() + 3600);  // between day 5 and day 6
  const CGmtTime none;
  return {
      {"forward three from between", 1, between, 3, none, {6, 7, 8}},
      {"forward past the end", 1, Day(8), 100, none, {8, 9, 10}},
      {"forward largest count", 1, Day(9), LONG_MAX, none, {9, 10}},
      {"forward after the last", 1, Day(11), 3, none, {}},
      {"backward three from between", 1, between, -3, none, {3, 4, 5}},
      {"backward before the start", 1, Day(3), -5, none, {1, 2, 3}},
      {"backward smallest count", 1, Day(2), LONG_MIN, none, {1, 2}},
      {"backward before the first", 1, Day(0), -2, none, {}},
      {"count zero", 1, Day(3), 0, none, {}},
      {"range inclusive", 1, Day(3), 0, Day(5), {3, 4, 5}},
      {"range between bars", 1, between, 0, CGmtTime(Day(7).GetTime() + 60), {6, 7}},
      {"range reversed", 1, Day(6), 0, Day(4), {}},
      {"range outside", 1, Day(20), 0, Day(30), {}},
      {"class2 count reads all", 2, Day(5), 2, none, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"class2 count zero reads all", 2, Day(5), 0, none, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"class2 range reads all", 2, Day(4), 0, Day(4), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
}

class KLineReadTest : public StoreFolderTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(KLineReadTest, ReadsCutTheSeries)
{
  const ReadCase& c = GetParam();
  WriteBytes(KLineFile(c.fileClass, kDayP), Image(Days(1, 10)));
  COfflineDataManager store;
  const auto fileClass = (CAbsOfflineDataManager::E_OffKLineType)c.fileClass;
  CArray<CKLine, CKLine> out;
  out.Add(Bar(Day(99)));  // every read empties its output first
  if (c.to.GetTime() == 0)
    store.ReadOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, fileClass, c.from, c.count, out);
  else
    store.ReadOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, fileClass, c.from, c.to, out);
  std::vector<int> days;
  for (const CKLine& k : out) days.push_back((int)((k.m_TimeCurrent.GetTime() - kBaseDay) / kDay));
  EXPECT_EQ(days, c.expectedDays);
}

INSTANTIATE_TEST_SUITE_P(Cases, KLineReadTest, ::testing::ValuesIn(ReadCases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return name;
                         });

// ---- Odd files ----

class KLineFileTest : public StoreFolderTest
{
};

TEST_F(KLineFileTest, PartialTrailingRecordIsIgnoredAndNotWrittenBack)
{
  const fs::path file = KLineFile(1, kDayP);
  WriteBytes(file, Image(Days(1, 2)) + std::string(5, '\x7f'));  // 85 bytes
  COfflineDataManager store;
  CGmtTime first, last;
  long count = 0;
  EXPECT_EQ(store.GetOfflineKLinesSnapshot(1, L"600000", CAbsOfflineDataManager::EKTBDay,
                                           CAbsOfflineDataManager::EOKTIndexData, first, last, count),
            1u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, Day(1));
  EXPECT_EQ(last, Day(2));
  store.WriteOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData,
                           ArrayOf(Days(3, 3)));
  EXPECT_EQ(ReadBytes(file), Image(Days(1, 3)));
}

TEST_F(KLineFileTest, ShorterSeriesLeavesAFileOfExactlyItsRecords)
{
  const fs::path file = KLineFile(1, kDayP);
  WriteBytes(file, Image(Days(1, 10)));
  COfflineDataManager store;
  store.WriteOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData,
                           ArrayOf(Days(20, 21)));
  EXPECT_EQ(fs::file_size(file), 2u * 40u);
}

TEST_F(KLineFileTest, FileShorterThanARecordReadsEmpty)
{
  WriteBytes(KLineFile(1, kDayP), std::string(39, '\1'));
  COfflineDataManager store;
  CGmtTime first(5), last(6);
  long count = 9;
  EXPECT_EQ(store.GetOfflineKLinesSnapshot(1, L"600000", CAbsOfflineDataManager::EKTBDay,
                                           CAbsOfflineDataManager::EOKTIndexData, first, last, count),
            0u);
  EXPECT_EQ(first.GetTime(), 0);
  EXPECT_EQ(last.GetTime(), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(KLineFileTest, UnreadablePathIsNeitherReadNorReplaced)
{
  // A folder where the file should be: opening it for reading fails.
  const fs::path file = KLineFile(1, kDayP);
  fs::create_directories(file / "keep");
  COfflineDataManager store;
  store.WriteOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData,
                           ArrayOf(Days(1, 2)));
  EXPECT_TRUE(fs::is_directory(file / "keep"));
  CArray<CKLine, CKLine> all;
  store.ReadOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTIndexData, all);
  EXPECT_EQ(all.GetSize(), 2);  // the memory image keeps what was written
}

}  // namespace
