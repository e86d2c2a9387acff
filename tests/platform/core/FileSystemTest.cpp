/*
 * Runs the Win32-style file and path calls against a real test folder. Results are checked three
 * ways: by return value, by GetLastError and by reading the files back. The steps within a test
 * build on each other, so a step moved or removed changes what later ones find.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/core/FileSystem.h"
#include "tests/platform/core/TestFolder.h"

namespace {

TEST(FileSystemTest, FoldersAndFiles)
{
  TestFolder dir;
  CString a = dir.Windows("a");
  EXPECT_TRUE(CreateDirectory(a));
  // The repeated call must fail although the folder is there as wanted; the error code tells this
  // apart from a missing parent.
  EXPECT_FALSE(CreateDirectory(a));
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  // Only one level is created at a time, and x does not exist. CreateDirectoryTree below makes p,
  // q and r in one call and takes mixed slashes and a trailing one.
  EXPECT_FALSE(CreateDirectory(dir.Windows("x\\y")));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
  EXPECT_TRUE(platform::CreateDirectoryTree(dir.Windows("p\\q/r\\")));
  EXPECT_TRUE(IsDirectoryPath(dir.Windows("p\\q\\r")));
  EXPECT_TRUE(PathIsDirectory(a));
  EXPECT_FALSE(IsDirectoryPath(dir.Windows("missing")));

  dir.WriteFile("a/f.txt", "hello");
  CString f = dir.Windows("a\\f.txt");
  EXPECT_TRUE(PathFileExists(f));
  EXPECT_TRUE(PathFileExists(dir.Windows("A\\F.TXT")));
  EXPECT_FALSE(PathFileExists(L""));
  EXPECT_EQ(5, platform::GetFileSizeOf(f));
  // A folder has no file size, so it gives -1 like a failure.
  EXPECT_EQ(-1, platform::GetFileSizeOf(a));
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes(a));
  EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(f));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(dir.Windows("none")));

  // The file f.txt is still inside. It has to be deleted before the same call on the folder can
  // succeed below.
  EXPECT_FALSE(RemoveDirectory(a));  // not empty
  EXPECT_EQ(ERROR_DIR_NOT_EMPTY, GetLastError());
  EXPECT_FALSE(DeleteFile(a));        // a folder
  EXPECT_TRUE(DeleteFile(f));
  EXPECT_FALSE(DeleteFile(f));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
  EXPECT_TRUE(RemoveDirectory(a));
}

TEST(FileSystemTest, MoveAndCopy)
{
  TestFolder dir;
  dir.WriteFile("src.txt", "source");
  dir.WriteFile("dst.txt", "target");
  CString src = dir.Windows("src.txt"), dst = dir.Windows("dst.txt"), other = dir.Windows("other.txt");

  EXPECT_FALSE(MoveFile(src, dst));  // no replacing without the flag
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_EQ("target", dir.ReadFile("dst.txt"));
  EXPECT_TRUE(MoveFileEx(src, dst, MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ("source", dir.ReadFile("dst.txt"));
  EXPECT_FALSE(PathFileExists(src));
  // Moving back leaves no dst.txt, so the next move has no source and must fail.
  EXPECT_TRUE(MoveFile(dst, src));
  EXPECT_FALSE(MoveFile(dst, other));

  // TRUE forbids overwriting. It succeeds here because other.txt does not exist yet, and the same
  // call fails once it does.
  EXPECT_TRUE(CopyFile(src, other, TRUE));
  EXPECT_EQ("source", dir.ReadFile("other.txt"));
  dir.WriteFile("src.txt", "changed");
  EXPECT_FALSE(CopyFile(src, other, TRUE));
  EXPECT_EQ(ERROR_FILE_EXISTS, GetLastError());
  EXPECT_TRUE(CopyFile(src, other, FALSE));
  EXPECT_EQ("changed", dir.ReadFile("other.txt"));
  // Lookup disregards case, so SRC.TXT is the same file as src.txt; emptying the target first
  // would destroy the source.
  EXPECT_FALSE(CopyFile(src, dir.Windows("SRC.TXT"), FALSE));  // itself: must not be emptied
  EXPECT_EQ("changed", dir.ReadFile("src.txt"));
  EXPECT_FALSE(CopyFile(dir.Windows("none"), other, FALSE));
}

TEST(FileSystemTest, ProcessPathsAreWrittenWithBackslashes)
{
  wchar_t buf[1024];
  DWORD n = GetModuleFileName(nullptr, buf, 1024);
  ASSERT_GT(n, 0u);
  CString exe(buf);
  EXPECT_EQ(platform::GetExecutablePath(), exe);
  EXPECT_EQ(CString(L"platform_tests"), exe.Mid(exe.ReverseFind(L'\\') + 1));
  EXPECT_EQ(exe.Left(exe.ReverseFind(L'\\')), platform::GetExecutableFolder());
  // The test code lives in the executable itself; the platform library is next to it.
  EXPECT_EQ(platform::GetExecutableFolder(), platform::GetModuleFolder((const void*)&GetModuleFileName));

  wchar_t small[5];
  // Four characters of the path and the closing zero fill the five places, so the call returns 5
  // while wcslen gives 4.
  EXPECT_EQ(5u, GetModuleFileName(nullptr, small, 5));  // truncated: the whole buffer
  EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
  EXPECT_EQ(4u, wcslen(small));

  TestFolder dir;
  wchar_t saved[1024];
  // The current folder belongs to the whole process. It is saved here and put back below, or later
  // tests would start out from this test's folder.
  ASSERT_GT(GetCurrentDirectory(1024, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectory(dir.Windows()));
  wchar_t cwd[1024];
  DWORD len = GetCurrentDirectory(1024, cwd);
  EXPECT_EQ(dir.Windows(), CString(cwd));
  // When the buffer is too small the result counts the closing zero, hence len + 1; on success it
  // does not.
  EXPECT_EQ(len + 1, GetCurrentDirectory(2, cwd));  // the size needed
  dir.WriteFile("rel.txt", "x");
  EXPECT_TRUE(PathFileExists(L".\\rel.txt"));
  EXPECT_TRUE(SetCurrentDirectory(saved));
  EXPECT_FALSE(SetCurrentDirectory(dir.Windows("missing")));

  DWORD tn = GetTempPath(1024, cwd);
  ASSERT_GT(tn, 0u);
  EXPECT_EQ(L'\\', cwd[tn - 1]);
  EXPECT_EQ(std::string("/tmp/x"), platform::NativePathAsWritten(L"\\tmp\\x"));
}

}  // namespace
