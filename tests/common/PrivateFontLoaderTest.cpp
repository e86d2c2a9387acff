#include "common/PrivateFontLoader.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include "QtApp.h"
#include "TempWorkDir.h"

// Fontconfig keeps a few allocations of an application font for the life of the process; they are its own.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\n";
}

namespace {

const char kFontFile[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class PrivateFontLoaderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    QtApp();
    SetFontChangeNotifier([this] { ++m_notified; });
  }
  void TearDown() override { SetFontChangeNotifier(nullptr); }

  TempWorkDir m_dir;
  int m_notified = 0;
};

TEST_F(PrivateFontLoaderTest, AddsTheListedFontsThatExist)
{
  if (!std::filesystem::exists(kFontFile))
    GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  std::filesystem::create_directories("font");
  std::filesystem::copy_file(kFontFile, "font/micro.ttc");
  TempWorkDir::WriteFile("config/font.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\" ?><XMLDATA>"
                         "<font file=\"micro.ttc\" name=\"Micro\"/><font file=\"\"/><font file=\"missing.ttf\"/>"
                         "</XMLDATA>");
  {
    CPrivateFontLoader loader;
    ASSERT_EQ(loader.GetInstalled().size(), 1u);
    EXPECT_EQ(loader.GetInstalled()[0], CString(L"./font/micro.ttc"));
    EXPECT_EQ(m_notified, 1);
    EXPECT_TRUE(QFontDatabase::families().contains("WenQuanYi Micro Hei"));
  }
  EXPECT_EQ(m_notified, 2);  // withdrawn at the end
}

TEST_F(PrivateFontLoaderTest, WithoutListNothingHappens)
{
  {
    CPrivateFontLoader loader;
    EXPECT_TRUE(loader.GetInstalled().empty());
  }
  TempWorkDir::WriteFile("config/font.xml", "<XMLDATA><font file=\"x.ttf\"></XMLDATA");  // malformed
  {
    CPrivateFontLoader loader;
    EXPECT_TRUE(loader.GetInstalled().empty());
  }
  EXPECT_EQ(m_notified, 0);
}

}  // namespace
