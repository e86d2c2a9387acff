/*
 * Checks the debug log file and the posted trace texts, which are both switched on by a file named
 * qlnxdebug in the working folder. Tests create that marker when they need it, set the clock to a
 * fixed local time so that file names and line stamps are predictable, and collect posted texts
 * through a sink. The order matters: marker and clock come before the CDebugLog, which opens its
 * file on construction.
 */
#include "common/DebugLog.h"

#include <gtest/gtest.h>

#include "PrintCString.h"

#include <vector>

#include "TempWorkDir.h"
#include "common/TraceText.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"

namespace {

class TraceTest : public ::testing::Test
{
protected:
  // Reset before and after each test, so that a marker found in one temporary folder does not
  // count in the next.
  void SetUp() override { trace_detail::ResetTraceFlagForTest(); }
  void TearDown() override
  {
    // Sinks in these tests refer to local variables that no longer exist here, so none may stay
    // registered.
    SetTraceSink(nullptr);
    platform::SetWallClockSource(nullptr);
    trace_detail::ResetTraceFlagForTest();
  }

  static void SetLocalTime(int y, int mo, int d, int h, int mi, int s)
  {
    // CTime takes local time and counts seconds, while the clock source supplies milliseconds. The
    // lambda copies ms because it runs after this function has returned.
    int64_t ms = (int64_t)CTime(y, mo, d, h, mi, s).GetTime() * 1000;
    platform::SetWallClockSource([ms] { return ms; });
  }

  TempWorkDir m_dir;
};

TEST_F(TraceTest, WithoutMarkerNothingIsCreatedOrPosted)
{
  CDebugLog log;
  EXPECT_FALSE(log.IsOpen());
  // Writing to a log that is not open must do nothing, so callers need not ask IsOpen first.
  log.Write(L"%d servers", 3);
  int posted = 0;
  SetTraceSink([&](const CString&) { ++posted; });
  PostTraceText(L"###C connect %s", L"1.2.3.4");
  EXPECT_EQ(posted, 0);
  EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "LogTest"));
}

TEST_F(TraceTest, LogFileIsNamedAfterItsCreation)
{
  // Month and day come first, then the time, each padded to two digits: 7 March, 9:05:03 becomes
  // 0307_09_05_03. The year is left out.
  struct Case { int mo, d, h, mi, s; const wchar_t* name; };
  const Case cases[] = {
      {3, 7, 9, 5, 3, L"LogTest//Login_0307_09_05_03.txt"},
      {12, 31, 23, 59, 59, L"LogTest//Login_1231_23_59_59.txt"},
      {1, 1, 0, 0, 0, L"LogTest//Login_0101_00_00_00.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDebugLog::MakeFileName(CTime(2015, c.mo, c.d, c.h, c.mi, c.s)), CString(c.name));
}

TEST_F(TraceTest, WriteAppendsOneTimeStampedGbkLine)
{
  TempWorkDir::WriteFile("qlnxdebug", "");
  SetLocalTime(2015, 3, 7, 9, 5, 3);
  CDebugLog log;
  ASSERT_TRUE(log.IsOpen());
  std::filesystem::path file = m_dir.Path() / "LogTest" / "Login_0307_09_05_03.txt";
  ASSERT_TRUE(std::filesystem::exists(file));

  // Moving the clock after construction shows that the file keeps the name of its creation time
  // while each line carries the time of its writing.
  SetLocalTime(2015, 3, 7, 14, 2, 9);
  log.Write(L"%d servers", 3);
  EXPECT_EQ(TempWorkDir::ReadFile(file), "14:02:09: 3 servers\r\n");

  log.Write(L"%s", CString(L"登录 50%d 完成"));  // a received trace text: the percent sign stays as it is
  EXPECT_EQ(TempWorkDir::ReadFile(file),
            "14:02:09: 3 servers\r\n" + platform::WideToGbk(L"14:02:09: 登录 50%d 完成\r\n"));
}

TEST_F(TraceTest, OverlongTextIsCut)
{
  TempWorkDir::WriteFile("qlnxdebug", "");
  SetLocalTime(2015, 3, 7, 9, 5, 3);
  CDebugLog log;
  log.Write(L"%s", CString(L'x', 5000));
  std::string content = TempWorkDir::ReadFile(m_dir.Path() / "LogTest" / "Login_0307_09_05_03.txt");
  // The limit applies to the text alone: 10 bytes are the stamp "09:05:03: " and 2 the line end.
  EXPECT_EQ(content.size(), 10u + TRACE_TEXT_MAX + 2u);

  std::vector<CString> posted;
  SetTraceSink([&](const CString& text) { posted.push_back(text); });
  PostTraceText(L"%s", CString(L'y', 5000));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].GetLength(), TRACE_TEXT_MAX);
}

TEST_F(TraceTest, PosterReachesTheSinkInCallOrderOnceTheMarkerAppears)
{
  std::vector<CString> posted;
  SetTraceSink([&](const CString& text) { posted.push_back(text); });
  PostTraceText(L"###C before %d", 1);
  EXPECT_TRUE(posted.empty());

  TempWorkDir::WriteFile("qlnxdebug", "");  // created while the program runs: the next call traces
  PostTraceText(L"###C after %d", 2);
  PostTraceText(L"@@@N %s", L"50%s");
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0], CString(L"###C after 2"));
  EXPECT_EQ(posted[1], CString(L"@@@N 50%s"));

  // No sink registered (the login dialog has gone, the main frame is not there yet): texts are dropped.
  SetTraceSink(nullptr);
  PostTraceText(L"###C dropped");
  EXPECT_EQ(posted.size(), 2u);
}

}  // namespace
