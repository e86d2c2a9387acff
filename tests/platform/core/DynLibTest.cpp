/*
 * Loads a shared library through the Win32-style calls of the platform layer, uses a function and
 * a variable from it, and unloads it. The first test goes from handle to symbol to folder and
 * frees the library last, since the symbols point into it. The second goes through path spellings
 * and failed calls, which must give null and in part an error code or a text naming what was not
 * found.
 */
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileSystem.h"

namespace {

TEST(DynLibTest, LoadCallAndFree)
{
  // A bare name is found in the program's folder.
  HMODULE lib = LoadLibrary(L"libplatform_testlib.so");
  ASSERT_NE(nullptr, lib) << platform::WideToUtf8(platform::GetLastLoadErrorText().Str());
  auto add = reinterpret_cast<int (*)(int, int)>(GetProcAddress(lib, "PlatformTestAdd"));
  ASSERT_NE(nullptr, add);
  EXPECT_EQ(5, add(2, 3));
  auto value = reinterpret_cast<int*>(GetProcAddress(lib, "g_platformTestValue"));
  ASSERT_NE(nullptr, value);
  EXPECT_EQ(4711, *value);

  // Clearing the code first proves that the failed lookup itself sets it, not an earlier call.
  SetLastError(0);
  EXPECT_EQ(nullptr, GetProcAddress(lib, "NoSuchFunction"));
  EXPECT_EQ(ERROR_PROC_NOT_FOUND, GetLastError());
  EXPECT_NE(-1, platform::GetLastLoadErrorText().Find(L"NoSuchFunction"));

  wchar_t path[1024];
  ASSERT_GT(GetModuleFileName(lib, path, 1024), 0u);
  EXPECT_EQ(platform::GetExecutableFolder() + L"\\libplatform_testlib.so", CString(path));
  // An address inside the library leads back to the library's own folder.
  EXPECT_EQ(platform::GetExecutableFolder(), platform::GetModuleFolder((const void*)add));
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(DynLibTest, FailuresAreReported)
{
  const CString folderPath = platform::GetExecutableFolder() + L"\\libplatform_testlib.so";
  HMODULE byPath = LoadLibrary(folderPath);  // a full path written with backslashes
  EXPECT_NE(nullptr, byPath);
  if (byPath) FreeLibrary(byPath);

  SetLastError(0);
  EXPECT_EQ(nullptr, LoadLibrary(L"libdoes_not_exist.so"));
  EXPECT_EQ(ERROR_MOD_NOT_FOUND, GetLastError());
  EXPECT_NE(-1, platform::GetLastLoadErrorText().Find(L"libdoes_not_exist.so"));
  EXPECT_EQ(nullptr, LoadLibrary(L""));
  // A null module is refused here, whereas GetModuleHandle(nullptr) below must give a real handle.
  EXPECT_EQ(nullptr, GetProcAddress(nullptr, "x"));
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
  EXPECT_NE(nullptr, GetModuleHandle(nullptr));
}

}  // namespace
