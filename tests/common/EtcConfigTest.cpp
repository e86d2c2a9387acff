/*
 * Checks the settings store CEtcConfig and the XML helpers around it. A read looks in the user
 * file, then in the defaults file, then takes the caller's default. A change goes to the user file
 * at once, which is why the tests can look for it on disk after each SetValue. The fixture starts
 * with a defaults file and no user file; the XmlEnvelopeTest cases work in memory and need
 * neither.
 */
#include "common/EtcConfig.h"

#include <gtest/gtest.h>

#include "PrintCString.h"
#include "TempWorkDir.h"
#include "common/XmlEnvelope.h"

namespace {

class EtcConfigTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Only the folder is made, not the user file. SetValue does not create a missing folder, so
    // without this line every save would fail.
    std::filesystem::create_directories("private/li/config");
    TempWorkDir::WriteFile("config/etcConfig.xml",
                           "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
                           "<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" data=\"EtcConfig\" readonly=\"0\">\n"
                           "  <MainWndSize><left v=\"10\"/><IsMaxWinodw v=\"1\"/></MainWndSize>\n"
                           "  <TBWnd><WebSite v=\"http://example.invalid/\"/></TBWnd>\n"
                           "</XMLDATA>\n");
    m_config.Load(kUserFile, L"./config/etcConfig.xml");
  }

  // Reads from disk on each call, so the tests see what was saved and not what the store holds in
  // memory.
  std::string UserFile() const { return TempWorkDir::ReadFile("private/li/config/etcConfig.xml"); }

  static constexpr const wchar_t* kUserFile = L"./private/li/config/etcConfig.xml";
  // Declared before m_config, so the temporary folder exists before the store is constructed and
  // outlives it.
  TempWorkDir m_dir;
  CEtcConfig m_config;
};

TEST_F(EtcConfigTest, ReadsUserFileThenDefaultsThenCallerDefault)
{
  CString value;
  EXPECT_TRUE(m_config.GetValue(L"MainWndSize", L"left", L"0", value));
  EXPECT_EQ(value, CString(L"10"));  // from the defaults file

  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"left", L"25"));
  EXPECT_TRUE(m_config.GetValue(L"MainWndSize", L"left", L"0", value));
  EXPECT_EQ(value, CString(L"25"));  // the user file wins

  EXPECT_TRUE(m_config.GetValue(L"MarketRadar", L"Start", L"x", value));
  EXPECT_EQ(value, CString(L"x"));
  value = L"unchanged";
  // A null default means there is no fallback: the call fails and leaves value as it was. With a
  // default, as above, a key found in neither file still counts as success.
  EXPECT_FALSE(m_config.GetValue(L"MarketRadar", L"Start", nullptr, value));
  EXPECT_EQ(value, CString(L"unchanged"));
  // An empty key is refused even though a default is given.
  EXPECT_FALSE(m_config.GetValue(L"MarketRadar", L"", L"x", value));

  std::string narrow;
  EXPECT_TRUE(m_config.GetValue("TBWnd", "WebSite", nullptr, narrow));
  EXPECT_EQ(narrow, "http://example.invalid/");
}

TEST_F(EtcConfigTest, ValueEqualToDefaultOrEmptyIsRemoved)
{
  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"left", L"25"));
  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"top", L"5"));
  EXPECT_NE(UserFile().find("<left v=\"25\""), std::string::npos);

  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"left", L"10"));  // equal to the default: not stored
  EXPECT_EQ(UserFile().find("left"), std::string::npos);
  // The section stays because top is still in it; it goes only with its last key.
  EXPECT_NE(UserFile().find("MainWndSize"), std::string::npos);

  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"top", L""));  // empty: removed, and the empty section too
  EXPECT_EQ(UserFile().find("MainWndSize"), std::string::npos);

  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"top", L"7"));  // recreated at the end
  ASSERT_TRUE(m_config.SetValue(L"TradeLogin", L"User", L"李"));
  // The section exists again by now, so width joins top there and does not open a second section
  // after TradeLogin. The position checks below rely on this.
  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", L"width", L"800"));
  std::string file = UserFile();
  EXPECT_LT(file.find("<top"), file.find("<width"));
  EXPECT_LT(file.find("<MainWndSize"), file.find("<TradeLogin"));
  EXPECT_NE(file.find("v=\"李\""), std::string::npos);  // UTF-8 in the file

  ASSERT_TRUE(m_config.SetValue(L"MainWndSize", nullptr, nullptr));  // no key: the section goes
  EXPECT_EQ(UserFile().find("MainWndSize"), std::string::npos);

  // A null section name stores the key under EtcConfigDefault.
  ASSERT_TRUE(m_config.SetValue(nullptr, L"Key", L"v"));
  EXPECT_NE(UserFile().find("<EtcConfigDefault>"), std::string::npos);

  // A second store that loads the same files proves that the values come from disk.
  CEtcConfig reread;
  reread.Load(kUserFile, L"./config/etcConfig.xml");
  CString value;
  EXPECT_TRUE(reread.GetValue(L"TradeLogin", L"User", nullptr, value));
  EXPECT_EQ(value, CString(L"李"));
}

TEST_F(EtcConfigTest, UnwritableChangeAndBadNamesAreFailures)
{
  // Section and key become XML element names, which allow no space and cannot start with a digit.
  // A refused name must not even create the file.
  EXPECT_FALSE(m_config.SetValue(L"Bad Section", L"k", L"v"));
  EXPECT_FALSE(m_config.SetValue(L"Sec", L"1key", L"v"));
  EXPECT_FALSE(std::filesystem::exists("private/li/config/etcConfig.xml"));

  std::filesystem::remove_all("private/li/config");
  EXPECT_FALSE(m_config.SetValue(L"MainWndSize", L"left", L"25"));  // the folder is gone: not written
}

TEST_F(EtcConfigTest, MissingFilesGiveEmptyDocuments)
{
  CEtcConfig config;
  config.Load(L"./nowhere/etcConfig.xml", L"./nowhere/defaults.xml");
  CString value;
  EXPECT_TRUE(config.GetValue(L"MainWndSize", L"left", L"0", value));
  EXPECT_EQ(value, CString(L"0"));
}

TEST(XmlEnvelopeTest, CreateXmlRootWritesTheEnvelope)
{
  TiXmlDocument doc;
  // An existing root is there to show that CreateXmlRoot replaces the old content: the printed
  // text below has no trace of it.
  doc.Parse("<old/>");
  TiXmlElement* root = CreateXmlRoot(doc, "EtcConfig");
  ASSERT_EQ(root, doc.RootElement());
  TiXmlPrinter printer;
  doc.Accept(&printer);
  EXPECT_EQ(printer.Str(),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
            "<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" data=\"EtcConfig\" readonly=\"0\" />\n");

  // Without a data name the attribute takes the application name, tavrin. The other arguments are
  // the version, the code type and the read-only mark.
  root = CreateXmlRoot(doc, nullptr, "2.0", "0", "1");
  EXPECT_STREQ(root->Attribute(GetXmlAttrVersion()), "2.0");
  EXPECT_STREQ(root->Attribute(GetXmlAttrData()), "tavrin");
  EXPECT_STREQ(root->Attribute(GetXmlAttrCodeType()), "0");
  EXPECT_STREQ(root->Attribute(GetXmlAttrReadOnly()), "1");
}

TEST(XmlEnvelopeTest, ConversionsRefuseWhatTheCodePageLacks)
{
  // The caller owns the returned array, and the smart pointer's array form frees it with delete[].
  std::unique_ptr<char[]> gbk(WideToNewMultiByte(L"中文", CP_GBK));
  ASSERT_TRUE(gbk);
  EXPECT_EQ(std::string(gbk.get()), "\xD6\xD0\xCE\xC4");
  // The Thai letter U+0E01 has no GBK code. The whole conversion then gives null instead of a text
  // with a substitute character.
  EXPECT_EQ(WideToNewMultiByte(L"\u20AC\u0E01", CP_GBK), nullptr);
  EXPECT_EQ(WideToNewMultiByte(nullptr, CP_UTF8), nullptr);
  std::unique_ptr<wchar_t[]> wide(MultiByteToNewWide("\xE4\xB8\xAD", CP_UTF8));
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::wstring(wide.get()), L"中");
  // The byte FF never occurs in valid UTF-8, so this direction gives null as well.
  EXPECT_EQ(MultiByteToNewWide("\xFF\xFE", CP_UTF8), nullptr);
}

TEST(XmlEnvelopeTest, DayRangeIsTheLocalDayAtAnyHour)
{
  // TZ is Asia/Shanghai: local midnight of 2015-10-19 is 2015-10-18 16:00:00 UTC.
  const CGmtTime midnight(2015, 10, 18, 16, 0, 0);
  // In local time these are 00:00:00, 11:00:00, 18:00:00 and 23:59:59 of 19 October. The first is
  // still 18 October in UTC, so a range built from the UTC date would start on the wrong day.
  const CGmtTime times[] = {CGmtTime(2015, 10, 18, 16, 0, 0), CGmtTime(2015, 10, 19, 3, 0, 0),
                            CGmtTime(2015, 10, 19, 10, 0, 0), CGmtTime(2015, 10, 19, 15, 59, 59)};
  for (const CGmtTime& t : times) {
    CGmtTime start, end;
    EXPECT_TRUE(GetDayRange(t, start, end));
    EXPECT_EQ(start.GetTime(), midnight.GetTime()) << t.GetTime();
    // The end is the last second that belongs to the day, not the next midnight: 24 * 3600 - 1 =
    // 86399.
    EXPECT_EQ((end - start).GetTotalSeconds(), 86399);
  }
}

}  // namespace
