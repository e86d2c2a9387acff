/*
 * Opens, reads, writes and seeks files through CFile and compares the result with the bytes on
 * disk. Failures come back as return values, with the cause in a CFileException if one is passed.
 * The tests cover the file position, the effect of the open flags on existing content, and finding
 * names whose case differs from the disk.
 */
#include <gtest/gtest.h>

#include "platform/core/File.h"
#include "platform/core/LastError.h"
#include "tests/platform/core/TestFolder.h"

namespace {

TEST(FileTest, CreateWriteSeekRead)
{
  TestFolder dir;
  CString path = dir.Windows("数据.dat");
  CFile f;
  ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone));
  EXPECT_TRUE(f.Write("0123456789", 10));
  EXPECT_EQ(10u, f.GetLength());
  EXPECT_EQ(10u, f.GetPosition());
  EXPECT_EQ(3u, f.Seek(3, CFile::begin));
  // The zeros stand in for a terminator: after four bytes are read, the fifth is still 0 and the
  // buffer compares as a string.
  char buf[16] = {};
  EXPECT_EQ(4u, f.Read(buf, 4));
  EXPECT_STREQ("3456", buf);
  // Reading four bytes from position 3 ended at 7, and two further is 9. One of the ten bytes is
  // left there, so a request for 16 gives 1 and the next gives 0.
  EXPECT_EQ(9u, f.Seek(2, CFile::current));
  EXPECT_EQ(1u, f.Read(buf, 16));  // short read at the end
  EXPECT_EQ(0u, f.Read(buf, 16));
  EXPECT_EQ(8u, f.Seek(-2, CFile::end));
  // A target before the start of the file is refused with all bits set, the largest ULONGLONG.
  EXPECT_EQ((ULONGLONG)-1, f.Seek(-20, CFile::begin));
  EXPECT_TRUE(f.SetLength(4));
  EXPECT_EQ(4u, f.GetLength());
  EXPECT_TRUE(f.Flush());
  EXPECT_EQ(path, f.GetFilePath());
  EXPECT_EQ(CString(L"数据.dat"), f.GetFileName());
  EXPECT_EQ(CString(L"数据"), f.GetFileTitle());
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ("0123", dir.ReadFile("数据.dat"));
}

TEST(FileTest, OpenModes)
{
  TestFolder dir;
  dir.WriteFile("a.txt", "abcdef");
  struct Case
  {
    UINT flags;
    bool opens;
    const char* contentAfterWritingXY;  // nullptr: writing must fail
  };
  // Two bytes written at the start turn abcdef into XYcdef. With modeCreate the file is emptied
  // first and only XY remains, unless modeNoTruncate keeps the old content.
  const Case cases[] = {
      {CFile::modeRead, true, nullptr},
      {CFile::modeWrite, true, "XYcdef"},
      {CFile::modeReadWrite | CFile::shareExclusive, true, "XYcdef"},
      {CFile::modeCreate | CFile::modeWrite, true, "XY"},
      {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, true, "XYcdef"},
  };
  for (const auto& c : cases) {
    // The previous case may have changed the file, so each one starts from the same six letters.
    dir.WriteFile("a.txt", "abcdef");
    CFile f;
    ASSERT_EQ(c.opens, (bool)f.Open(dir.Windows("a.txt"), c.flags)) << c.flags;
    EXPECT_EQ(c.contentAfterWritingXY != nullptr, (bool)f.Write("XY", 2)) << c.flags;
    f.Close();
    EXPECT_EQ(c.contentAfterWritingXY ? c.contentAfterWritingXY : "abcdef", dir.ReadFile("a.txt")) << c.flags;
  }

  CFile f;
  // Open fills this object through the pointer and returns FALSE, so a failure needs no catch.
  CFileException e;
  EXPECT_FALSE(f.Open(dir.Windows("missing.txt"), CFile::modeRead, &e));
  EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
  EXPECT_EQ((LONG)ERROR_FILE_NOT_FOUND, e.m_lOsError);
  EXPECT_FALSE(f.Open(dir.Windows("no\\such\\x.txt"), CFile::modeCreate | CFile::modeWrite, &e));
  EXPECT_FALSE(f.Open(dir.Windows(), CFile::modeRead, &e));  // a folder is not a file
  EXPECT_EQ(CFileException::accessDenied, e.m_cause);
  // Each Open on f has failed, so it holds no file here.
  EXPECT_EQ(0u, f.Read(&e, 1));  // reading a closed file is harmless
  EXPECT_FALSE(f.Write("x", 1));
}

TEST(FileTest, NamesAreFoundRegardlessOfCase)
{
  TestFolder dir;
  std::filesystem::create_directory(dir.Native("Config"));
  dir.WriteFile("Config/User.ini", "x");
  CFile f;
  ASSERT_TRUE(f.Open(dir.Windows("config\\USER.INI"), CFile::modeRead));
  EXPECT_EQ(1u, f.GetLength());
  f.Close();
  // A new file lands in the existing folder under the name as written.
  ASSERT_TRUE(f.Open(dir.Windows("CONFIG\\New.ini"), CFile::modeCreate | CFile::modeWrite));
  f.Close();
  EXPECT_TRUE(std::filesystem::exists(dir.Native("Config/New.ini")));
  // Two names differing in case: each opens as written.
  dir.WriteFile("Config/user.ini", "lower");
  // An exact match goes before one that differs in case. The lengths 1 and 5 show which file was
  // opened, which needs a disk that keeps both names apart.
  for (const auto& [name, length] : {std::pair{"Config\\User.ini", 1u}, std::pair{"Config\\user.ini", 5u}}) {
    ASSERT_TRUE(f.Open(dir.Windows(name), CFile::modeRead)) << name;
    EXPECT_EQ(length, f.GetLength()) << name;
    f.Close();
  }
  // Writing under another case of an existing name writes that file, no second one beside it.
  ASSERT_TRUE(f.Open(dir.Windows("config\\NEW.INI"), CFile::modeCreate | CFile::modeWrite));
  EXPECT_TRUE(f.Write("abc", 3));
  f.Close();
  // New.ini was created empty above, so a size of 3 proves that the write reached it.
  EXPECT_EQ(3u, std::filesystem::file_size(dir.Native("Config/New.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("Config/NEW.INI")));
  // A name found in no case is reported missing.
  CFileException e;
  EXPECT_FALSE(f.Open(dir.Windows("config\\Missing.ini"), CFile::modeRead, &e));
  EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
}

}  // namespace
