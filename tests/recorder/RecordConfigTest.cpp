/*
 * Pins down how the recorder's XML settings become a T_RecordConfig and what reading does to the
 * file itself. The first test feeds ParseRequestTime directly; the others write a sqlconfig.xml
 * into a working folder, call ReadRecordConfig, then look at the returned struct, the file left on
 * disk and, in one case, the log. A successful read is expected to change the file, while a failed
 * one must leave its bytes alone. The tests share only constants and text helpers, so they can run
 * in any order.
 */
#include "features/recorder/RecordConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "features/recorder/RecordLog.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempWorkDir.h"

namespace {

// Upper limit for request times: this very second is still accepted, one second later is refused.
const CGmtTime kServerTime(2026, 3, 2, 10, 0, 0);

// Binary mode keeps the bytes as they are, so comparisons are exact. A file that can't be opened
// gives an empty string, not an error.
std::string ReadText(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is closed when the function returns, so the whole text is on disk before
// ReadRecordConfig opens it.
void WriteText(const char* path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The Merchs and Circles elements are written even when their content is empty; passing an empty
// ma leaves the MA element out altogether.
std::string Config(const std::string& db, const std::string& merchs, const std::string& circles,
                   const std::string& ma = "<MA><M value=\"5\"/><M value=\"10\"/><M value=\"20\"/></MA>")
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>" + db + "<Merchs>" + merchs + "</Merchs><Circles>" +
         circles + "</Circles>" + ma + "</Config>\n";
}

// A complete DataBase element, for the failing cases whose gap lies elsewhere in the file.
const std::string kDb =
    "<DataBase address=\"127.0.0.1\" dbname=\"rec\" dbport=\"5433\" username=\"u\" password=\"p;{}w\"/>";

}  // namespace

TEST(RecordConfigTest, RequestTimesAreZeroMinusOneOrAPastTime)
{
  const struct
  {
    const wchar_t* text;
    bool ok;
    int64_t expected;  // seconds, for the accepted ones
  } cases[] = {
      {L"0", true, 0},
      {L"-1", true, -1},
      {L"20260302093000", true, CGmtTime(2026, 3, 2, 9, 30, 0).GetTime()},  // as written: market time
      {L"20240229120000", true, CGmtTime(2024, 2, 29, 12, 0, 0).GetTime()},
      {L"20260302100000", true, CGmtTime(2026, 3, 2, 10, 0, 0).GetTime()},
      {L"20260302100001", false, 0},  // after the server time
      {L"20110230120000", false, 0},  // 30 February
      // Days 1 to 31 in every month but February, 1 to 29 there: a day past the month's end runs into the next.
      {L"20110431120000", true, CGmtTime(2011, 5, 1, 12, 0, 0).GetTime()},  // 31 April
      {L"20110229120000", true, CGmtTime(2011, 3, 1, 12, 0, 0).GetTime()},  // not a leap year
      {L"20110132120000", false, 0},
      {L"20110318246000", false, 0},
      {L"2011031811263", false, 0},   // 13 digits
      {L"201103181126300", false, 0},
      {L" 0", false, 0},
      {L"+1", false, 0},  // below "0", yet only "-1" empties a table
      {L"-5", false, 0},
      {L"", false, 0},
      {L"2011-3-18 1126", false, 0},
  };
  for (const auto& c : cases) {
    // Starts from a value that no case expects, so accepting a text without setting the time would
    // fail the check below. For refused texts the time is not looked at.
    CGmtTime t(12345);
    ASSERT_EQ(ParseRequestTime(c.text, kServerTime, t), c.ok) << platform::WideToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(t.GetTime(), c.expected) << platform::WideToUtf8(c.text);
    }
  }
}

TEST(RecordConfigTest, ReadingTakesElementsByPositionAndRewritesAcceptedTimesOwnerOnly)
{
  // Declared before the log, so it is destroyed after it. The file name is relative, which is why
  // the folder comes before any write.
  TempWorkDir folder;
  CRecordLog log;
  ASSERT_TRUE(log.Create());
  const std::string text = Config(
      "<DataBase address=\"db.local\" dbname=\"rec\" username=\"u\" password=\"p;{}w\" other=\"x\"/>",
      "<M code=\"RB01\" id=\"2001\"/><M code=\"\" id=\"2001\"/><M code=\"IF01\"/><M code=\"600000\" id=\"1000\"/>",
      "<C value=\"1\" reqtime=\"-1\"/><C value=\"5\" reqtime=\"0\"/><C value=\"15\" reqtime=\"20260301093000\"/>"
      "<C value=\"600\" reqtime=\"0\"/><C value=\"999\" reqtime=\"0\"/><C value=\"500\" reqtime=\"0\"/>"
      "<C value=\"1000\" reqtime=\"0\"/><C value=\"60\" reqtime=\"20110230120000\"/><C value=\"2000\" reqtime=\" 0\"/>"
      "<C value=\"3000\" reqtime=\"+1\"/><C value=\"4000\" reqtime=\"20990101000000\"/>"
      "<C value=\"30\" reqtime=\"2011031811263\"/><C value=\"5\" reqtime=\"0\"/>",
      "<MA><M value=\"250\"/><M value=\"-3\"/><M value=\"7\"/><M value=\"9\"/></MA>");
  WriteText("sqlconfig.xml", text);
  T_RecordConfig config;
  ASSERT_TRUE(ReadRecordConfig("sqlconfig.xml", kServerTime, log, config));
  EXPECT_EQ(config.m_StrAddress, L"db.local");
  EXPECT_EQ(config.m_StrDatabase, L"rec");
  EXPECT_EQ(config.m_usPort, 1433);  // no "dbport"
  EXPECT_EQ(config.m_StrPassword, L"p;{}w");
  ASSERT_EQ(config.m_aMerchs.size(), 2u);  // the ones without code or id are skipped
  EXPECT_EQ(config.m_aMerchs[1].m_StrCode, L"600000");
  EXPECT_EQ(config.m_aMerchs[1].m_iMarketId, 1000);
  std::vector<int> values;
  for (const T_RecordPeriod& p : config.m_aPeriods) values.push_back(p.m_iValue);
  // Of thirteen C elements five remain: 600 and 999 go for their value, 60, 2000, 3000, 4000 and
  // 30 for their reqtime, and the second 5 as a duplicate.
  EXPECT_EQ(values, (std::vector<int>{1, 5, 15, 500, 1000}));
  // The struct keeps the -1 as requested, although the file no longer holds it after the read.
  EXPECT_EQ(config.m_aPeriods[0].m_TimeRequest.GetTime(), -1);
  EXPECT_EQ(config.m_aPeriods[2].m_TimeRequest, CGmtTime(2026, 3, 1, 9, 30, 0));
  EXPECT_EQ(config.m_aPeriods[2].m_StrTableName, L"KLine15");
  EXPECT_TRUE(config.m_bMinutePeriod);
  // Averages are limited to 0 to 200: 250 becomes 200, -3 becomes 0, 7 stays. The fourth M, 9, has
  // no slot and does not disturb the first three.
  EXPECT_EQ(config.m_aiMaParams[0], 200);
  EXPECT_EQ(config.m_aiMaParams[1], 0);
  EXPECT_EQ(config.m_aiMaParams[2], 7);

  const std::string saved = ReadText("sqlconfig.xml");
  // Refused times stay exactly as typed, and an attribute the reader has no use for survives the
  // rewrite.
  for (const char* kept : {"reqtime=\"20110230120000\"", "reqtime=\" 0\"", "reqtime=\"+1\"",
                           "reqtime=\"20990101000000\"", "reqtime=\"2011031811263\"", "other=\"x\""})
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
  // Each of these texts occurs once in the input, on an accepted period, so finding either means
  // that period's time was not replaced.
  for (const char* gone : {"reqtime=\"-1\"", "reqtime=\"20260301093000\""})
    EXPECT_EQ(saved.find(gone), std::string::npos) << gone;
  struct stat st {};
  ASSERT_EQ(::stat("sqlconfig.xml", &st), 0);
  // The mask drops the file type bits. The file holds the database password, so only the owner may
  // read or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string logged = ReadText(log.GetPath().c_str());
  EXPECT_NE(logged.find("周期非法: 600"), std::string::npos) << logged;
  EXPECT_NE(logged.find("时间 20110230120000 格式非法"), std::string::npos);
  // The password must not reach the log, even when other entries of the same file are reported
  // there.
  EXPECT_EQ(logged.find("p;{}w"), std::string::npos);
}

// "dbport" is read by its leading digits (0 without any, so the connection fails and tells); empty keeps 1433.
TEST(RecordConfigTest, APortIsReadByItsLeadingDigits)
{
  const struct
  {
    const char* port;
    unsigned short expected;
  } cases[] = {{"5433", 5433}, {"54x", 54}, {"abc", 0}, {"", 1433}, {"65535", 65535}};
  for (const auto& c : cases) {
    TempWorkDir folder;
    // Create() is not called here, unlike in the test above: reading has to work with a log that
    // was never created.
    CRecordLog log;
    WriteText("sqlconfig.xml", Config(std::string("<DataBase address=\"a\" dbname=\"d\" dbport=\"") + c.port +
                                          "\" username=\"u\" password=\"p\"/>",
                                      "", "<C value=\"1\" reqtime=\"0\"/>"));
    T_RecordConfig config;
    // 65535 is the largest port that fits; 70000 makes the whole read fail, as the next test
    // shows.
    ASSERT_TRUE(ReadRecordConfig("sqlconfig.xml", kServerTime, log, config)) << c.port;
    EXPECT_EQ(config.m_usPort, c.expected) << c.port;
  }
}

TEST(RecordConfigTest, IncompleteFilesFailAndStayAsTheyWere)
{
  const struct
  {
    const char* what;
    std::string text;
  } cases[] = {
      {"no MA element", Config(kDb, "<M code=\"RB01\" id=\"2001\"/>", "<C value=\"1\" reqtime=\"-1\"/>", "")},
      {"no password", Config("<DataBase address=\"a\" dbname=\"d\" username=\"u\"/>", "",
                             "<C value=\"1\" reqtime=\"-1\"/>")},
      {"empty address", Config("<DataBase address=\"\" dbname=\"d\" username=\"u\" password=\"p\"/>", "",
                               "<C value=\"1\" reqtime=\"-1\"/>")},
      {"port beyond 16 bits", Config("<DataBase address=\"a\" dbname=\"d\" dbport=\"70000\" username=\"u\" password=\"p\"/>",
                                     "", "<C value=\"1\" reqtime=\"-1\"/>")},
      {"no periods", "<Config>" + kDb + "<Merchs/></Config>"},
      {"no children", "<Config/>"},
      {"not XML", "<Config><DataBase"},
  };
  for (const auto& c : cases) {
    TempWorkDir folder;
    CRecordLog log;
    WriteText("sqlconfig.xml", c.text);
    T_RecordConfig config;
    EXPECT_FALSE(ReadRecordConfig("sqlconfig.xml", kServerTime, log, config)) << c.what;
    // The first four texts carry a reqtime of -1, which a successful read replaces. Finding them
    // unchanged shows that nothing is written back before the whole configuration has been
    // accepted.
    EXPECT_EQ(ReadText("sqlconfig.xml"), c.text) << c.what;
  }
  // A fresh folder in which nothing is written, so the file is really absent.
  TempWorkDir folder;
  CRecordLog log;
  T_RecordConfig config;
  EXPECT_FALSE(ReadRecordConfig("sqlconfig.xml", kServerTime, log, config));  // no file
}
