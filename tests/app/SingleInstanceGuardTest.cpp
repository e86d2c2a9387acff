// The single-instance guard: its name from the program folder, one holder per folder, the release before a
// restart; and the crash handler's report files.
#include <gtest/gtest.h>

#include <cstdio>

#include <csignal>
#include <ctime>
#include <filesystem>

#include "app/SingleInstanceGuard.h"
#include "app/TavrinApp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ProcessStart.h"
#include "platform/core/CodePage.h"
#include "platform/core/CrashHandler.h"
#include "tests/app/AppTestFolder.h"

namespace {

TEST(SingleInstanceGuardTest, NameComesFromTheProgramFolder)
{
  struct Case
  {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  const Case cases[] = {
      {L"/opt/qlnx/bin/qlnx", L"/opt/qlnx/bin/other", true},
      {L"/opt/qlnx/bin/qlnx", L"/opt/qlnx2/bin/qlnx", false},
      {L"\\opt\\qlnx\\bin\\qlnx", L"\\opt\\qlnx\\bin/qlnx", true},
      {L"/opt/qlnx/bin/qlnx", L"/opt/qlnx/BIN/qlnx", false},  // the exact text counts
  };
  for (const Case& k : cases)
    EXPECT_EQ(CSingleInstanceGuard::MakeName(k.a) == CSingleInstanceGuard::MakeName(k.b), k.same)
        << platform::WideToUtf8(k.a) << " " << platform::WideToUtf8(k.b);

  // No separator: the CRC of zero bytes.
  EXPECT_EQ(CSingleInstanceGuard::MakeName(L"qlnx"), L"m4r7vzq5,00000000");
  const CString name = CSingleInstanceGuard::MakeName(L"/x/qlnx");
  EXPECT_EQ(name.Left(9), L"m4r7vzq5,");
  EXPECT_EQ(name.GetLength(), 17);
  // More than 1023 characters: the path is cut first, so the last separator may be lost with the tail.
  CString longPath = L"/" + CString(std::wstring(1100, L'a').c_str());
  EXPECT_EQ(CSingleInstanceGuard::MakeName(longPath), L"m4r7vzq5,00000000");
}

TEST(SingleInstanceGuardTest, OneInstancePerFolderAndReleaseLetsTheNextStart)
{
  CAppTestFolder folder("guard");
  const CString locks = L"./locks/";
  std::filesystem::create_directories("locks");
  CSingleInstanceGuard first(L"/opt/a/qlnx", locks);
  CSingleInstanceGuard second(L"/opt/a/qlnx", locks);
  CSingleInstanceGuard elsewhere(L"/opt/b/qlnx", locks);
  ASSERT_TRUE(first.Check());
  EXPECT_FALSE(second.Check());
  EXPECT_TRUE(elsewhere.Check());
  EXPECT_TRUE(std::filesystem::exists("locks/" + std::string(platform::WideToUtf8(first.GetName().GetString()))));
  first.Release();
  EXPECT_TRUE(second.Check());
  EXPECT_FALSE(first.Check());
}

TEST(SingleInstanceGuardTest, LockFolderThatCannotBeUsedRefusesTheStart)
{
  CAppTestFolder folder("guard_nofolder");
  CSingleInstanceGuard guard(L"/opt/a/qlnx", L"./no/such/folder/");
  EXPECT_FALSE(guard.Check());
}

// The restart at exit starts the program again in the data folder, and the new instance finds the guard free.
TEST(SingleInstanceGuardTest, RestartAtExitReleasesTheGuardBeforeTheNewProcessStarts)
{
  CAppTestFolder folder("guard_restart");
  const CString program = platform::WindowsPath((folder.Path() / "bin" / "qlnx").string());
  CTavrinApp app;
  app.m_StrProgramPath = program;
  ASSERT_TRUE(app.CheckSingleInstance());
  bool guardFree = false;
  CString started;
  std::vector<CString> arguments;
  platform::SetProcessStarter([&](const CString& path, const std::vector<CString>& args, const CString&) {
    CSingleInstanceGuard next(program);
    guardFree = next.Check() != FALSE;
    started = path;
    arguments = args;
    return TRUE;
  });
  app.m_bRestartAtExit = TRUE;
  EXPECT_EQ(app.ExitInstance(), 0);
  platform::SetProcessStarter(nullptr);
  EXPECT_EQ(started, CString(platform::Utf8ToWide((folder.Path() / "bin" / "qlnx").string()).c_str()));
  EXPECT_TRUE(guardFree);
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[0], L"--data");
  EXPECT_EQ(arguments[1], CString(platform::Utf8ToWide(std::filesystem::current_path().string()).c_str()));
}

TEST(CrashHandlerTest, FileNames)
{
  // 09:05:07.042 on 3 March 2015 with the random number 7.
  EXPECT_EQ(platform::CrashFileName(2015, 3, 3, 9, 5, 7, 42, 7), "2015-03-03-09-05-07-42-07.dmp");
  EXPECT_EQ(platform::CrashFileName(2015, 12, 31, 23, 59, 59, 123, 99), "2015-12-31-23-59-59-123-99.dmp");
  EXPECT_EQ(platform::CrashFileName(2015, 1, 1, 0, 0, 0, 5, 0), "2015-01-01-00-00-00-05-00.dmp");
}

TEST(CrashHandlerDeathTest, ACrashLeavesABacktraceUnderDump)
{
  // The child is forked here, so it writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  CAppTestFolder folder("crash");
  std::filesystem::create_directories("dump");
  // The handler names the file by CLOCK_REALTIME; std::time reads a coarser clock that may lag it by a tick,
  // so the readings around the crash come from the handler's clock.
  const auto realtime = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (std::time_t)now.tv_sec;
  };
  const std::time_t before = realtime();
  EXPECT_EXIT(
      {
        platform::InstallCrashHandler(L"./dump");
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  const std::time_t after = realtime();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("dump"))
  {
    ++files;
    EXPECT_EQ(entry.path().extension(), ".dmp");
    // Named by the local time of the crash, which lies between the readings taken before and after it (also
    // across midnight); 29 characters, 30 with three-digit milliseconds.
    std::tm named{};
    ASSERT_EQ(std::sscanf(entry.path().filename().string().c_str(), "%4d-%2d-%2d-%2d-%2d-%2d", &named.tm_year,
                          &named.tm_mon, &named.tm_mday, &named.tm_hour, &named.tm_min, &named.tm_sec),
              6)
        << entry.path().filename();
    named.tm_year -= 1900;
    named.tm_mon -= 1;
    named.tm_isdst = -1;
    const std::time_t crash = std::mktime(&named);
    EXPECT_GE(crash, before) << entry.path().filename();
    EXPECT_LE(crash, after) << entry.path().filename();
    const size_t length = entry.path().filename().string().size();
    EXPECT_TRUE(length == 29 || length == 30) << entry.path().filename();
    const std::string text = CAppTestFolder::Read(entry.path().string());
    EXPECT_NE(text.find("signal 11"), std::string::npos) << text;
    EXPECT_NE(text.find("backtrace"), std::string::npos) << text;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
