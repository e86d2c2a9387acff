/*
 * Searches folders with wildcard patterns and checks which names match, in which order they come
 * and what details each entry gives. FindFile starts a search, and FindNextFile must run before
 * the getters describe an entry. Its result tells whether a further entry follows, not whether the
 * current one is valid.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FileFind.h"
#include "tests/platform/core/TestFolder.h"

namespace {

// Lists matches in the order found. The name is taken even when FindNextFile has just returned
// FALSE, because that call still moved to the last entry; leaving the loop earlier would lose it.
std::vector<CString> Names(const CString& pattern)
{
  std::vector<CString> names;
  CFileFind ff;
  BOOL more = ff.FindFile(pattern);
  while (more) {
    more = ff.FindNextFile();
    names.push_back(ff.GetFileName());
  }
  return names;
}

TEST(FileFindTest, Patterns)
{
  TestFolder dir;
  for (const char* name : {"a.dat", "B.DAT", "ab.dat", "abc.txt", "noext", "行情.dat", "x.dat.bak"})
    dir.WriteFile(name, "1234");
  std::filesystem::create_directory(dir.Native("sub"));
  struct Case
  {
    const char* pattern;
    std::vector<CString> expected;
  };
  // Order counts too: names sort without regard to case, so ab.dat comes before B.DAT. A pattern
  // must cover the whole name, which keeps x.dat.bak out of *.dat, yet *.* also takes names with
  // no dot.
  const Case cases[] = {
      {"*.dat", {L"a.dat", L"ab.dat", L"B.DAT", L"行情.dat"}},
      {"?.dat", {L"a.dat", L"B.DAT"}},
      {"a*", {L"a.dat", L"ab.dat", L"abc.txt"}},
      {"*.*", {L".", L"..", L"a.dat", L"ab.dat", L"abc.txt", L"B.DAT", L"noext", L"sub", L"x.dat.bak", L"行情.dat"}},
      {"*", {L".", L"..", L"a.dat", L"ab.dat", L"abc.txt", L"B.DAT", L"noext", L"sub", L"x.dat.bak", L"行情.dat"}},
      {"*.d?t", {L"a.dat", L"ab.dat", L"B.DAT", L"行情.dat"}},
      {"*t*.bak", {L"x.dat.bak"}},
      {"sub", {L"sub"}},
      {"*.zip", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Names(dir.Windows(c.pattern))) << c.pattern;
  EXPECT_TRUE(Names(dir.Windows("missing\\*.*")).empty());
}

TEST(FileFindTest, EntryDetails)
{
  TestFolder dir;
  std::filesystem::create_directory(dir.Native("Data"));
  dir.WriteFile("Data/600000.day", std::string(300, 'x'));
  std::filesystem::create_directory(dir.Native("Data/sh"));
  CFileFind ff;
  ASSERT_TRUE(ff.FindFile(dir.Windows("data\\*.*")));  // folder found regardless of case
  int files = 0, folders = 0, dots = 0;
  for (BOOL more = TRUE; more;) {
    more = ff.FindNextFile();
    if (ff.IsDots()) {
      ++dots;
      continue;
    }
    if (ff.IsDirectory()) {
      ++folders;
      EXPECT_EQ(CString(L"sh"), ff.GetFileName());
      continue;
    }
    ++files;
    EXPECT_EQ(300u, ff.GetLength());
    EXPECT_EQ(CString(L"600000"), ff.GetFileTitle());
    // The path shows the folder as it is spelled on disk, Data, although the search asked for
    // data.
    EXPECT_EQ(dir.Windows("Data\\600000.day"), ff.GetFilePath());
    CTime modified;
    EXPECT_TRUE(ff.GetLastWriteTime(modified));
    EXPECT_GT(modified.GetYear(), 2000);
  }
  EXPECT_EQ(1, files);
  EXPECT_EQ(1, folders);
  EXPECT_EQ(2, dots);
  // A finished search stays finished, and after Close no entry is left to name.
  EXPECT_FALSE(ff.FindNextFile());
  ff.Close();
  EXPECT_EQ(CString(), ff.GetFileName());
}

}  // namespace
