// The chip settings file: defaults without a file, the accepted ranges, the period lists, a save and load
// round trip and a failed save that keeps the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ioview/analysis/ChouMaSetting.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

CString W(const fs::path& p) { return CString(platform::Utf8ToWide(p.string()).c_str()); }

void WriteFile(const fs::path& p, const std::string& text)
{
  // Opening truncates the file, so each call replaces the whole content and a test can reuse one
  // path. Binary mode keeps every "\n" a single byte on all platforms.
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The text goes in between the tags as it stands, without escaping, so callers pass complete
// well-formed elements, the "param" element included.
std::string Envelope(const std::string& param)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" "
         "data=\"ChouMaFenBu\">" + param + "</XMLDATA>\n";
}

const std::vector<int32_t> KDefaultCycles{0, 5, 10, 20, 30, 60, 100};

TEST(ChouMaSetting, NoFileLeavesTheDefaults)
{
  CTempFolder folder("chouma");
  T_ChouMaSetting s;
  // The return value tells whether a "param" element was taken over: 0 here and for a file without
  // one, 1 in the tests that read one.
  EXPECT_EQ(LoadChouMaSetting(s, W(folder / "chouMaParam.xml")), 0);
  EXPECT_EQ(s.m_fTradeRateRatio, 1.0f);
  EXPECT_EQ(s.m_iAlgorithm, 0);
  EXPECT_FLOAT_EQ(s.m_fDefaultTradeRate, 0.003f);
  EXPECT_EQ(s.m_iDivide, 600);
  EXPECT_EQ(s.m_aFarCycles, KDefaultCycles);
  EXPECT_EQ(s.m_aNearCycles, KDefaultCycles);
}

// A refused value does not make the load fail: it still returns 1 and replaces just that value.
// The replacement need not be the default: a rate of 1.5 becomes 0.001, while a rate missing from
// the file leaves 0.003.
TEST(ChouMaSetting, ValuesOutsideTheirRangesTakeTheTablesValues)
{
  CTempFolder folder("chouma");
  const fs::path file = folder / "chouMaParam.xml";
  struct Case { const char* attributes; float ratio; int algorithm; float rate; int divide; };
  const Case cases[] = {
      {"tradeRateRatio=\"0.05\"", 1.0f, 0, 0.003f, 600},
      {"tradeRateRatio=\"2.5\"", 2.5f, 0, 0.003f, 600},
      {"divide=\"900\"", 1.0f, 0, 0.003f, 600},
      {"divide=\"-5\"", 1.0f, 0, 0.003f, 600},
      {"divide=\"400\"", 1.0f, 0, 0.003f, 400},
      {"defaultTradeRate=\"1.5\"", 1.0f, 0, 0.001f, 600},
      {"defaultTradeRate=\"0.02\" chengBenFenBuSuanFa=\"1\"", 1.0f, 1, 0.02f, 600},
      {"chengBenFenBuSuanFa=\"3\"", 1.0f, 0, 0.003f, 600},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.attributes);
    WriteFile(file, Envelope(std::string("<param ") + c.attributes + " />"));
    // A fresh setting for each case, so that no value of the case before can pass for a default.
    T_ChouMaSetting s;
    ASSERT_EQ(LoadChouMaSetting(s, W(file)), 1);
    EXPECT_FLOAT_EQ(s.m_fTradeRateRatio, c.ratio);
    EXPECT_EQ(s.m_iAlgorithm, c.algorithm);
    EXPECT_FLOAT_EQ(s.m_fDefaultTradeRate, c.rate);
    EXPECT_EQ(s.m_iDivide, c.divide);
  }
}

// The id 0 entries 30, 5, 0, 30, -2, 10 and one without a value come out as 0, 5, 10, 30: sorted,
// the second 30 merged, the negative dropped. The 7 under id 2 reaches neither list.
TEST(ChouMaSetting, PeriodListsAreSortedAndUniqueWithOnlyIdsZeroAndOne)
{
  CTempFolder folder("chouma");
  const fs::path file = folder / "chouMaParam.xml";
  WriteFile(file, Envelope("<param><cycleArray id=\"0\"><cycle cycle=\"30\"/><cycle cycle=\"5\"/><cycle cycle=\"0\"/>"
                           "<cycle cycle=\"30\"/><cycle cycle=\"-2\"/><cycle cycle=\"10\"/><cycle/></cycleArray>"
                           "<cycleArray id=\"2\"><cycle cycle=\"7\"/></cycleArray></param>"));
  T_ChouMaSetting s;
  ASSERT_EQ(LoadChouMaSetting(s, W(file)), 1);
  EXPECT_EQ(s.m_aFarCycles, (std::vector<int32_t>{0, 5, 10, 30}));
  EXPECT_EQ(s.m_aNearCycles, KDefaultCycles);

  // Only id 1: the far list keeps what it held.
  WriteFile(file, Envelope("<param><cycleArray id=\"1\"><cycle cycle=\"3\"/></cycleArray></param>"));
  // The same object is loaded again on purpose: its far list can only come from the first load.
  // The near list gets a 0 in front although the file names just the 3.
  ASSERT_EQ(LoadChouMaSetting(s, W(file)), 1);
  EXPECT_EQ(s.m_aFarCycles, (std::vector<int32_t>{0, 5, 10, 30}));
  EXPECT_EQ(s.m_aNearCycles, (std::vector<int32_t>{0, 3}));

  // A file without "param" changes nothing.
  WriteFile(file, Envelope("<other/>"));
  T_ChouMaSetting untouched;
  // 777 is neither the default nor in any file here, so finding it afterwards proves that the load
  // wrote nothing.
  untouched.m_iDivide = 777;
  EXPECT_EQ(LoadChouMaSetting(untouched, W(file)), 0);
  EXPECT_EQ(untouched.m_iDivide, 777);
}

TEST(ChouMaSetting, SaveAndLoadRoundTrip)
{
  CTempFolder folder("chouma");
  const fs::path file = folder / "chouMaParam.xml";
  T_ChouMaSetting s;
  ASSERT_TRUE(SaveChouMaSetting(s, W(file)));
  T_ChouMaSetting back;
  // Two fields start out different from the saved ones, so the comparison below fails if the load
  // leaves them alone.
  back.m_iDivide = 500;
  back.m_aFarCycles = {0, 1};
  ASSERT_EQ(LoadChouMaSetting(back, W(file)), 1);
  EXPECT_EQ(back, s);
  std::ifstream in(file);
  // The extra parentheses round the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("data=\"ChouMaFenBu\""), std::string::npos);
  EXPECT_NE(text.find("tradeRateRatio=\"1.000000\" chengBenFenBuSuanFa=\"0\" divide=\"600\" defaultTradeRate=\"0.003000\""),
            std::string::npos);
  // Each list starts with the cycle 0.
  EXPECT_NE(text.find("<cycleArray id=\"0\">\n            <cycle cycle=\"0\" />"), std::string::npos) << text;

  // The second save goes over the first file and changes all the fields but the far list, so a
  // field that is not written or not read shows up as a default.
  T_ChouMaSetting other;
  other.m_iAlgorithm = 1;
  other.m_fTradeRateRatio = 2.5f;
  other.m_fDefaultTradeRate = 0.01f;
  other.m_iDivide = 800;
  other.m_aNearCycles = {0, 3, 9};
  ASSERT_TRUE(SaveChouMaSetting(other, W(file)));
  T_ChouMaSetting read;
  ASSERT_EQ(LoadChouMaSetting(read, W(file)), 1);
  EXPECT_EQ(read, other);
}

TEST(ChouMaSetting, AFailedSaveKeepsTheOldFile)
{
  CTempFolder folder("chouma");
  const fs::path file = folder / "chouMaParam.xml";
  T_ChouMaSetting s;
  s.m_iDivide = 444;
  ASSERT_TRUE(SaveChouMaSetting(s, W(file)));
  // The temporary file cannot be made: a folder (not empty) stands where it would go.
  fs::create_directories(folder / "chouMaParam.xml.tmp");
  // The file inside keeps the folder from being removed like an empty one, so the blocked path
  // stays blocked during the save.
  WriteFile(folder / "chouMaParam.xml.tmp" / "keep", "x");
  T_ChouMaSetting other;
  other.m_iDivide = 555;
  EXPECT_FALSE(SaveChouMaSetting(other, W(file)));
  T_ChouMaSetting read;
  ASSERT_EQ(LoadChouMaSetting(read, W(file)), 1);
  EXPECT_EQ(read.m_iDivide, 444);
}

// What must agree is the order and type of the arguments taken, since the same values are passed
// to either text. Precision may differ (%0.2f and %.3f both take a double), and a doubled percent
// sign takes none, so "%%0.%df" counts as one %d.
TEST(ChouMaSetting, TranslatedFormatsWithOtherConversionsAreNotUsed)
{
  EXPECT_TRUE(SameFormatConversions(L"%0.0f%%成本%0.2f-%0.2f", L"%.0f%% cost %.3f-%.3f"));
  EXPECT_FALSE(SameFormatConversions(L"%0.2f", L"%s"));
  EXPECT_FALSE(SameFormatConversions(L"%d日前成本: %0.2f%%", L"%d %d %0.2f"));
  EXPECT_TRUE(SameFormatConversions(L"%%0.%df", L"abc %%0.%df"));
}

}  // namespace
