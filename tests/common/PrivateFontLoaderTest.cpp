#include "common/PrivateFontLoader.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include "QtApp.h"
#include "TempWorkDir.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/TopLevelWindows.h"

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
  // Two top-level windows of the program count the font-change messages they are sent.
  void SetUp() override
  {
    QtApp();
    for (CDialog& window : m_windows) {
      ASSERT_TRUE(window.Create(0u));
      window.AddMessageHandler(WM_FONTCHANGE, [this](WPARAM, LPARAM) {
        ++m_notified;
        return (LRESULT)0;
      });
    }
  }

  TempWorkDir m_dir;
  CDialog m_windows[2];
  int m_notified = 0;  // over both windows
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
    EXPECT_EQ(m_notified, 2) << "each window is told once";
    EXPECT_TRUE(QFontDatabase::families().contains("WenQuanYi Micro Hei"));
  }
  EXPECT_EQ(m_notified, 4);  // withdrawn at the end, each window told again
}

// The application's start and exit: one loader however often start-up asks, withdrawn when the program ends.
TEST_F(PrivateFontLoaderTest, TheProgramsFontsGoAtExit)
{
  if (!std::filesystem::exists(kFontFile))
    GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  std::filesystem::create_directories("font");
  std::filesystem::copy_file(kFontFile, "font/micro.ttc");
  TempWorkDir::WriteFile("config/font.xml", "<XMLDATA><font file=\"micro.ttc\"/></XMLDATA>");
  InstallPrivateFonts();
  InstallPrivateFonts();
  EXPECT_EQ(m_notified, 2);
  UninstallPrivateFonts();
  EXPECT_EQ(m_notified, 4);
  UninstallPrivateFonts();  // nothing left to withdraw
  EXPECT_EQ(m_notified, 4);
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
