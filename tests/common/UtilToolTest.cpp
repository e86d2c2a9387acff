/*
 * Checks date and time texts, news times, text file encodings and scrambled text, in memory and as
 * records in a file. Most values go out and come back: formatted then parsed, written then read,
 * scrambled then unscrambled. Where a call is expected to fail, its output argument is often given
 * a known value first, to show that the failure leaves it alone. The fixture gives each test its
 * own working folder, so the plain file names can't collide.
 */
#include "common/UtilTool.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "PrintCString.h"
#include "TempWorkDir.h"
#include "model/GmtTime.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/Time.h"

namespace {

class UtilToolTest : public ::testing::Test
{
protected:
  CUtilTool* m_tool = CUtilTool::Instance();
  TempWorkDir m_dir;
};

TEST_F(UtilToolTest, DateTimeTextsRoundTrip)
{
  CString text;
  EXPECT_EQ(m_tool->FormatDateTime(CTime(2015, 1, 5, 7, 8, 9), text), CString(L"2015-01-05 07:08:09"));
  EXPECT_EQ(m_tool->FormatDateTime(CTime(2015, 10, 19, 18, 30, 0), text), CString(L"2015-10-19 18:30:00"));

  // What FormatDateTime wrote reads back as the same local time, evening hours included.
  const CTime times[] = {CTime(2015, 10, 19, 18, 30, 0), CTime(2015, 12, 31, 23, 59, 59), CTime(2016, 2, 29, 0, 0, 1)};
  for (const CTime& t : times) {
    CTime back;
    m_tool->ParseDateTime(m_tool->FormatDateTime(t, text), back);
    EXPECT_EQ(back.GetTime(), t.GetTime()) << platform::WideToUtf8(text.Str());
  }
  CTime unchanged(12345);
  // Empty text is not an error here; the time keeps the value it had.
  m_tool->ParseDateTime(L"", unchanged);
  EXPECT_EQ(unchanged.GetTime(), 12345);

  wchar_t buffer[4];
  m_tool->FormatTwoDigits(7, buffer);
  EXPECT_STREQ(buffer, L"07");
  // Only the last two digits are kept: 123 becomes "23". With the terminator that takes three of
  // the four characters.
  m_tool->FormatTwoDigits(123, buffer);
  EXPECT_STREQ(buffer, L"23");
  // Leading blanks are skipped and reading stops at the first character that isn't a digit, so "
  // -42x" gives -42.
  EXPECT_EQ(m_tool->ToInt(L"  -42x", 0), -42);
  EXPECT_EQ(m_tool->ToInt(L"abc", 0), 0);
}

// News times are exchange-clock readings shown by their own fields: the same texts under any time zone.
TEST_F(UtilToolTest, NewsTimeTextsKeepTheirFieldsInEveryTimeZone)
{
  const char* saved = std::getenv("TZ");
  // Copied because the setenv calls below may invalidate the pointer getenv returned; afterwards
  // saved is only tested for null.
  const std::string before = saved ? saved : "";
  for (const char* zone : {"Asia/Shanghai", "UTC", "America/New_York"}) {
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ value.
    tzset();
    SCOPED_TRACE(zone);
    // Where reads is false, both display texts are expected to be the input itself. The
    // 16-character "2010-5-6 9:30:00" does parse, so the article pads it, while the list shortens
    // only the full 19-character form.
    const struct
    {
      const wchar_t* text;
      const wchar_t* list;     // the list's time cell
      const wchar_t* article;  // the pop-up's time
      bool reads;
    } kCases[] = {
        {L"2010-05-06 09:30:00", L"05/06 09:30", L"05/06/2010 09:30", true},
        {L"2010-05-06 21:45:59", L"05/06 21:45", L"05/06/2010 21:45", true},  // evening: same day
        {L"2010-12-31 23:59:59", L"12/31 23:59", L"12/31/2010 23:59", true},
        {L"2010-5-6 9:30:00", L"2010-5-6 9:30:00", L"05/06/2010 09:30", true},  // another length: list unchanged
        {L"", L"", L"", false},
        {L"2010-05-06", L"2010-05-06", L"2010-05-06", false},
        {L"2010-05-06 09:3x:00", L"2010-05-06 09:3x:00", L"2010-05-06 09:3x:00", false},
        {L"abcd-ef-gh ij:kl:mn", L"abcd-ef-gh ij:kl:mn", L"abcd-ef-gh ij:kl:mn", false},
    };
    for (const auto& c : kCases) {
      CGmtTime t(12345);
      EXPECT_EQ(CUtilTool::ParseTimeText(c.text, t), c.reads) << platform::WideToUtf8(c.text);
      if (!c.reads) {
        EXPECT_EQ(t.GetTime(), 12345);  // left untouched
      }
      EXPECT_EQ(CUtilTool::NewsListTimeText(c.text), CString(c.list));
      EXPECT_EQ(CUtilTool::NewsArticleTimeText(c.text), CString(c.article));
    }
    CGmtTime t;
    ASSERT_TRUE(CUtilTool::ParseTimeText(L"2010-05-06 09:30:07", t));
    EXPECT_EQ(t.GetTime(), CGmtTime(2010, 5, 6, 9, 30, 7).GetTime());
    // The day range of a morning and of an evening time: that day, whatever the machine's zone.
    for (const int hour : {0, 7, 21, 23}) {
      // Half past 23 and half past 0 are the sensitive hours. Taken as UTC and shown in Shanghai,
      // 23:30 would fall on 7 May; shown in New York, 00:30 would fall on 5 May.
      CString start, end;
      CUtilTool::NewsDayRange(CGmtTime(2010, 5, 6, hour, 30, 0), start, end);
      EXPECT_EQ(start, CString(L"2010-05-06 00:00:00")) << hour;
      EXPECT_EQ(end, CString(L"2010-05-06 23:59:59")) << hour;
    }
  }
  // A variable that was not set is removed again, since an empty TZ does not mean the same as
  // none.
  if (saved)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(UtilToolTest, TextFilesByTheirByteOrderMarks)
{
  // The explicit length 6 is needed because the bytes contain a zero, where a plain literal would
  // end.
  TempWorkDir::WriteFile("u16.txt", std::string("\xFF\xFE\x41\x00\x2D\x4E", 6));
  // The literal is split so that the "a" is not read as another digit of the hex escape before it;
  // the "b" and "c" below are split off for the same reason.
  TempWorkDir::WriteFile("u8.txt", "\xEF\xBB\xBF\xE4\xB8\xAD" "a");
  TempWorkDir::WriteFile("gbk.txt", "\xD6\xD0" "b");
  TempWorkDir::WriteFile("empty.txt", "");
  // 1 stands for the UTF-16 little-endian mark and 2 for the UTF-8 mark. 0 means no mark, which
  // covers empty and missing files too; unmarked text is read as GBK.
  EXPECT_EQ(m_tool->DetectTextEncoding("u16.txt"), 1);
  EXPECT_EQ(m_tool->DetectTextEncoding("u8.txt"), 2);
  EXPECT_EQ(m_tool->DetectTextEncoding("gbk.txt"), 0);
  EXPECT_EQ(m_tool->DetectTextEncoding("empty.txt"), 0);
  EXPECT_EQ(m_tool->DetectTextEncoding("missing.txt"), 0);
  EXPECT_EQ(m_tool->ReadTextFile("u16.txt"), CString(L"A中"));
  EXPECT_EQ(m_tool->ReadTextFile("u8.txt"), CString(L"中a"));
  EXPECT_EQ(m_tool->ReadTextFile("gbk.txt"), CString(L"中b"));
  EXPECT_EQ(m_tool->ReadTextFile("missing.txt"), CString());

  ASSERT_TRUE(m_tool->WriteTextFile("out.txt", L"中c"));
  // Written as GBK without a mark: two bytes for the Chinese character, one for "c".
  EXPECT_EQ(TempWorkDir::ReadFile("out.txt"), "\xD6\xD0" "c");
  EXPECT_FALSE(m_tool->WriteTextFile("no/such/folder.txt", L"x"));
}

TEST_F(UtilToolTest, ScrambledTextRoundTrips)
{
  // The last input holds a zero byte and bytes above 127, so the length must come from the string
  // and not from a terminator.
  const std::string inputs[] = {"", "a", "Hello, 盈亏", std::string("\0\xff\x80", 3)};
  for (WORD key : {(WORD)0, CUtilTool::kScrambleKey, (WORD)0xFFFF}) {
    for (const std::string& plain : inputs) {
      std::string letters = m_tool->ScrambleText(plain, key);
      ASSERT_EQ(letters.size(), plain.size() * 2);
      for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_GE(letters[i], 'A');
        // Each byte becomes two letters, the first from A to J and the second from A to Z. That
        // makes 10 * 26 = 260 pairs, enough for the 256 byte values.
        EXPECT_LE(letters[i], i % 2 == 0 ? 'J' : 'Z');
      }
      EXPECT_EQ(m_tool->UnscrambleText(letters, key), plain);
    }
  }
}

TEST_F(UtilToolTest, ScrambledRecordsInAFile)
{
  {
    // The inner scope ends the writing object before the same file is opened for reading.
    CFile file(L"table.plf", CFile::modeCreate | CFile::modeWrite);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(m_tool->WriteScrambledText(&file, L"盈亏表"));
    EXPECT_TRUE(m_tool->WriteScrambledText(&file, L""));
  }
  CFile file(L"table.plf", CFile::modeRead);
  // b starts as "x", so finding it empty proves that the empty record was really read.
  CString a = L"x", b = L"x", c = L"unchanged";
  EXPECT_TRUE(m_tool->ReadScrambledText(&file, a));
  EXPECT_EQ(a, CString(L"盈亏表"));
  EXPECT_TRUE(m_tool->ReadScrambledText(&file, b));
  EXPECT_EQ(b, CString());
  EXPECT_FALSE(m_tool->ReadScrambledText(&file, c));  // end of file
  EXPECT_EQ(c, CString(L"unchanged"));

  // A record starts with a four-byte letter count, lowest byte first.
  TempWorkDir::WriteFile("bad.plf", std::string("\x10\x00\x00\x00" "AB", 6));  // claims 16 letters, holds 2
  CFile bad(L"bad.plf", CFile::modeRead);
  EXPECT_FALSE(m_tool->ReadScrambledText(&bad, c));
  // As a signed 32-bit count these bytes are -1, which must be refused.
  TempWorkDir::WriteFile("neg.plf", std::string("\xFF\xFF\xFF\xFF", 4));
  CFile negative(L"neg.plf", CFile::modeRead);
  EXPECT_FALSE(m_tool->ReadScrambledText(&negative, c));
  EXPECT_EQ(c, CString(L"unchanged"));
}

}  // namespace
