// Damaged settings files: which XML files are kept aside before a store saves over them, what the trader is
// told, and the stores that save their file whole after reading it (the start-up settings and the tool bars).
#include "common/DamagedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PrintCString.h"
#include "TempWorkDir.h"
#include "common/EtcConfig.h"
#include "platform/gui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Answers every message box and keeps its text.
class DamagedFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_aBoxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  TempWorkDir m_dir;
  std::vector<CString> m_aBoxes;
};

const char kWhole[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
    "<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" data=\"EtcConfig\" readonly=\"0\">\n"
    "  <MainWndSize><left v=\"25\"/><IsMaxWinodw v=\"0\"/></MainWndSize>\n"
    "</XMLDATA>\n";

TEST_F(DamagedFileTest, OnlyAFileThatDoesNotParseIsMovedAside)
{
  const std::string whole = kWhole;
  struct Case
  {
    const char* name;
    const char* bytes;  // null: no file
    bool moved;
  };
  const std::string half = whole.substr(0, whole.size() / 2);
  const std::string cutInCharacter = "<?xml version=\"1.0\"?><XMLDATA><a n=\"\xE4\xB8";
  const Case cases[] = {
      {"whole", kWhole, false},
      {"empty root", "<XMLDATA/>", false},
      {"missing", nullptr, false},
      {"cut in half", half.c_str(), true},
      {"cut inside a character", cutInCharacter.c_str(), true},
      {"empty file", "", true},
      {"no XML", "\x01\x02\x03", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_aBoxes.clear();
    fs::remove_all("config");
    if (c.bytes) TempWorkDir::WriteFile("config/设置.xml", c.bytes);
    EXPECT_EQ(KeepUnparsableXmlFileAside(L"./config/设置.xml"), c.moved);
    EXPECT_EQ(fs::exists("config/设置.xml.broken-1"), c.moved);
    EXPECT_EQ(fs::exists("config/设置.xml"), c.bytes && !c.moved);
    if (c.moved) {
      EXPECT_EQ(TempWorkDir::ReadFile("config/设置.xml.broken-1"), c.bytes);
      ASSERT_EQ(m_aBoxes.size(), 1u);
      EXPECT_EQ(m_aBoxes[0], CString(L"“设置.xml”无法读取，原文件已保留为“设置.xml.broken-1”。"));
    } else {
      EXPECT_TRUE(m_aBoxes.empty());
    }
  }
  fs::create_directories("config/folder.xml");
  EXPECT_FALSE(KeepUnparsableXmlFileAside(L"./config/folder.xml"));  // not a file
  EXPECT_FALSE(KeepUnparsableXmlFileAside(L""));
}

TEST_F(DamagedFileTest, StartUpSettingsKeepADamagedFileAndTheFirstChangeStartsAnew)
{
  TempWorkDir::WriteFile("private/li/config/etcConfig.xml", std::string(kWhole).substr(0, 150));
  CEtcConfig config;
  config.Load(L"./private/li/config/etcConfig.xml", L"./config/etcConfig.xml");
  EXPECT_EQ(m_aBoxes.size(), 1u);
  EXPECT_EQ(TempWorkDir::ReadFile("private/li/config/etcConfig.xml.broken-1"), std::string(kWhole).substr(0, 150));
  ASSERT_TRUE(config.SetValue(L"MainWndSize", L"top", L"5"));
  const std::string saved = TempWorkDir::ReadFile("private/li/config/etcConfig.xml");
  EXPECT_NE(saved.find("<top v=\"5\""), std::string::npos);
  // The kept copy is left alone by the save and by the next start.
  CEtcConfig again;
  again.Load(L"./private/li/config/etcConfig.xml", L"./config/etcConfig.xml");
  CString value;
  EXPECT_TRUE(again.GetValue(L"MainWndSize", L"top", L"0", value));
  EXPECT_EQ(value, CString(L"5"));
  EXPECT_EQ(m_aBoxes.size(), 1u);
  EXPECT_FALSE(fs::exists("private/li/config/etcConfig.xml.broken-2"));
}

}  // namespace
