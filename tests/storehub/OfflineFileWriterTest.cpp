// Saves replace a stored file whole or not at all: a write that fails part-way (a full disk, a crash)
// leaves the old file as it was and no temporary file behind.

#include "tests/storehub/StoreTestSupport.h"

using namespace storetest;

namespace {

using KT = CAbsOfflineDataManager;

// A series of the class that keeps every record, so the files hold exactly what was written.
const fs::path kDayFile = fs::path("indexdata") / "1" / "600000" / "1_600000.day";

class OfflineFileWriterTest : public StoreFolderTest
{
};

TEST_F(OfflineFileWriterTest, FailedSaveLeavesTheOldFileWhole)
{
  // Fails at the first byte, inside the first record, at a record boundary, and one byte short.
  for (int64_t failAfter : {0, 1, 39, 40, 80, 159}) {
    SCOPED_TRACE(failAfter);
    WriteBytes(kDayFile, Image(Days(1, 3)));
    CTestFileWriter writer;
    writer.m_failAfter = failAfter;
    COfflineDataManager store;
    store.SetFileWriter(&writer);
    store.WriteOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(Days(4, 4)));

    EXPECT_EQ(writer.m_saves.load(), 1);
    EXPECT_EQ(ReadBytes(kDayFile), Image(Days(1, 3)));
    EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"indexdata/1/600000/1_600000.day"}));
    CArray<CKLine, CKLine> all;  // memory keeps the merged series
    store.ReadOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, all);
    EXPECT_EQ(all.GetSize(), 4);

    // The next save that succeeds writes the whole current series.
    writer.m_failAfter = -1;
    store.WriteOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(Days(5, 5)));
    EXPECT_EQ(ReadBytes(kDayFile), Image(Days(1, 5)));
  }
}

TEST_F(OfflineFileWriterTest, FailedSnapshotSaveKeepsTheOldSnapshot)
{
  const fs::path file = fs::path("offlinedata") / "1" / "600000" / "1_600000.rtp";
  CRealtimePrice price;
  price.m_iMarketId = 1;
  price.m_StrCode = L"600000";
  price.m_fPriceNew = 1.0f;
  {
    COfflineDataManager store;
    store.WriteOfflineRealtimePrice(price);
    store.FlushRealtimePrices();
  }
  const std::string before = ReadBytes(file);
  ASSERT_EQ(before.size(), 384u);

  CTestFileWriter writer;
  writer.m_failAfter = 200;
  COfflineDataManager store;
  store.SetFileWriter(&writer);
  ASSERT_EQ(store.Construct(), 1u);
  price.m_fPriceNew = 2.0f;
  store.WriteOfflineRealtimePrice(price);
  store.FlushRealtimePrices();
  EXPECT_EQ(writer.m_saves.load(), 1);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(FilesBelow("offlinedata").size(), 1u);
}

TEST_F(OfflineFileWriterTest, LeftoverTemporaryFileOfACrashIsHarmless)
{
  WriteBytes(kDayFile, Image(Days(1, 3)));
  WriteBytes(COfflineFileWriter::TemporaryPath(CString(kDayFile.wstring())).GetString(), std::string(17, 'x'));
  COfflineDataManager store;
  CArray<CKLine, CKLine> all;
  store.ReadOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, all);
  EXPECT_EQ(all.GetSize(), 3);
  store.WriteOfflineKLines(1, L"600000", KT::EKTBDay, KT::EOKTIndexData, ArrayOf(Days(4, 4)));
  EXPECT_EQ(ReadBytes(kDayFile), Image(Days(1, 4)));
  EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"indexdata/1/600000/1_600000.day"}));
}

TEST_F(OfflineFileWriterTest, MissingFoldersAreCreated)
{
  COfflineDataManager store;
  store.WriteOfflineTicks(7, L"IF1506", ArrayOf(std::vector<CTick>{Tick(1), Tick(2)}));
  EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"vipdata/7/IF1506/7_IF1506.tik"}));
  EXPECT_EQ(fs::file_size("vipdata/7/IF1506/7_IF1506.tik"), 72u);
}

}  // namespace
