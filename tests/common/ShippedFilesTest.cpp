// The files the installation ships: the build lays app/data/ out beside the programs in the data folder's
// layout, a new data folder gets what it lacks without a file already there being replaced, and a damaged
// shipped file is kept aside and taken back from the shipped copy.
#include "common/ShippedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PrintCString.h"
#include "TempFolder.h"
#include "TempWorkDir.h"
#include "TestPaths.h"
#include "platform/gui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Works with two folders: the data folder, which tests reach by relative path, and a separate
// shipped folder filled by Ship. Message boxes are recorded and answered with IDOK, so no test
// waits for a user and each can check what was shown.
class ShippedFilesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetShippedFolder(m_shipped.Path());
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_aBoxes.push_back(box.text);
      return IDOK;
    });
    Ship("config/sys_index.xml", "<XMLDATA>shipped formulas</XMLDATA>");
    Ship("workspace/K线分析.cfm", "<XMLDATA>shipped page</XMLDATA>");
    Ship("image/资金流向.png", "shipped picture");
  }
  // Both settings outlive the test. The hook also captures this fixture, so it has to go before
  // the fixture is destroyed.
  void TearDown() override
  {
    SetShippedFolder({});
    platform::SetMessageBoxHook(nullptr);
  }
  void Ship(const std::string& relative, const std::string& bytes)
  {
    // The names are given as UTF-8, and u8path keeps the Chinese ones intact whatever the narrow
    // encoding is.
    TempWorkDir::WriteFile(m_shipped.Path() / fs::u8path(relative), bytes);
  }
  static std::string Read(const std::string& relative) { return TempWorkDir::ReadFile(fs::u8path(relative)); }

  TempWorkDir m_data;
  CTempFolder m_shipped{"qlnx_shipped"};
  std::vector<CString> m_aBoxes;
};

TEST_F(ShippedFilesTest, ANewFolderGetsWhatItLacksAndKeepsWhatItHas)
{
  TempWorkDir::WriteFile(fs::u8path("workspace/K线分析.cfm"), "<XMLDATA>the user's own</XMLDATA>");
  // Three files are shipped and one of them is already present, so two are copied. The second call
  // finds nothing lacking and returns 0.
  EXPECT_EQ(CopyMissingShippedFiles(), 2);
  EXPECT_EQ(Read("config/sys_index.xml"), "<XMLDATA>shipped formulas</XMLDATA>");
  EXPECT_EQ(Read("image/资金流向.png"), "shipped picture");
  EXPECT_EQ(Read("workspace/K线分析.cfm"), "<XMLDATA>the user's own</XMLDATA>");
  EXPECT_EQ(CopyMissingShippedFiles(), 0);
  EXPECT_TRUE(m_aBoxes.empty());
}

TEST_F(ShippedFilesTest, ADamagedFileIsKeptAsideAndTakenBack)
{
  struct Case
  {
    const char* what;
    CString path;         // as a reader names it
    const char* present;  // null: no file there
    bool restored;
    const char* keptAs;  // empty: nothing kept aside
  };
  // Built at run time, because the data folder of the test is not known beforehand.
  const std::string absolute = (fs::current_path() / "config/sys_index.xml").string();
  const Case cases[] = {
      {"damaged, path of the path table", L"./config/sys_index.xml", "<XMLDATA>shipped for", true,
       "config/sys_index.xml.broken-1"},
      {"damaged, absolute path", CString(platform::Utf8ToWide(absolute).c_str()), "", true,
       "config/sys_index.xml.broken-1"},
      {"missing", L"workspace/K线分析.cfm", nullptr, true, ""},
      {"not shipped", L"./config/sys_config.xml", "<damaged", false, ""},
      {"outside the data folder", L"../config/sys_index.xml", nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts without the files of the row before. Two rows expect a kept file numbered 1,
    // which a leftover from the first could upset.
    fs::remove_all("config");
    fs::remove_all("workspace");
    // Normalising turns ./config/x into config/x, so the different spellings of a path can be used
    // and compared alike.
    const fs::path target = fs::path(platform::NativePath(c.path.GetString())).lexically_normal();
    // An empty string still writes an empty file; only null leaves the file absent.
    if (c.present) TempWorkDir::WriteFile(target, c.present);
    fs::path kept;
    EXPECT_EQ(RestoreShippedFile(c.path, &kept), c.restored);
    // When nothing is kept aside, kept stays an empty path, which equals the empty name in the
    // row.
    EXPECT_EQ(kept.lexically_normal(), fs::u8path(c.keptAs)) << kept;
    if (c.restored) {
      EXPECT_NE(Read(target.string()).find("shipped"), std::string::npos);
      if (*c.keptAs) {
        EXPECT_EQ(TempWorkDir::ReadFile(fs::u8path(c.keptAs)), c.present);
      }
    } else if (c.present) {
      EXPECT_EQ(TempWorkDir::ReadFile(target), c.present) << "a file not taken back stays as it was";
    }
  }
  EXPECT_TRUE(m_aBoxes.empty()) << "RestoreShippedFile shows nothing";
}

TEST_F(ShippedFilesTest, TheUserIsToldOfADamagedFileOnly)
{
  TempWorkDir::WriteFile("workspace/x.wsp", "<XMLDATA>the user's own</XMLDATA>");
  Ship("workspace/x.wsp", "<XMLDATA>shipped workspace</XMLDATA>");
  // TRUE means that a readable file is in place, whether it was left alone or replaced. A file
  // found neither here nor in the shipped folder gives FALSE, without a message.
  EXPECT_TRUE(RestoreUnreadableShippedXml(L"./workspace/x.wsp"));
  EXPECT_EQ(Read("workspace/x.wsp"), "<XMLDATA>the user's own</XMLDATA>") << "a workspace that reads stays";
  EXPECT_FALSE(RestoreUnreadableShippedXml(L"./workspace/missing.wsp"));
  EXPECT_TRUE(m_aBoxes.empty());

  // The markup breaks off inside a tag, so the file no longer parses. It is then replaced, and
  // exactly one message names both the file and the copy kept aside.
  TempWorkDir::WriteFile("workspace/x.wsp", "<XMLDATA><Main");
  EXPECT_TRUE(RestoreUnreadableShippedXml(L"./workspace/x.wsp"));
  EXPECT_EQ(Read("workspace/x.wsp"), "<XMLDATA>shipped workspace</XMLDATA>");
  ASSERT_EQ(m_aBoxes.size(), 1u);
  EXPECT_EQ(m_aBoxes[0], CString(L"“x.wsp”无法读取，原文件已保留为“x.wsp.broken-1”，已换回安装时的文件。"));
}

TEST_F(ShippedFilesTest, WithoutAShippedFolderNothingIsCopied)
{
  // Takes back the folder that SetUp installed. Without a shipped copy the damaged file must stay
  // as it is, rather than be moved aside with nothing to replace it.
  SetShippedFolder({});
  EXPECT_EQ(CopyMissingShippedFiles(), 0);
  TempWorkDir::WriteFile("config/sys_index.xml", "<damaged");
  EXPECT_FALSE(RestoreShippedFile(L"./config/sys_index.xml"));
  EXPECT_EQ(Read("config/sys_index.xml"), "<damaged");
}

// The build's copy beside the test programs holds every file of app/data/, byte for byte, where the data
// folder has it: what sits at the top of app/data/ goes to config/.
TEST(ShippedFolder, TheBuildShipsAppDataInTheDataFolderLayout)
{
  const fs::path shipped = ProgramShippedFolder();
  const fs::path source = fs::path(testpaths::SourceDir()) / "app/data";
  int files = 0;
  // The walk follows the source folder, so a missing or altered copy is noticed, but an extra file
  // in the shipped folder is not.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(source)) {
    if (!e.is_regular_file()) continue;
    fs::path relative = e.path().lexically_relative(source);
    // An empty parent path marks a file at the top: sys_index.xml is looked for as
    // config/sys_index.xml, while workspace/标准.wsp keeps its place.
    if (relative.parent_path().empty()) relative = "config" / relative;
    EXPECT_EQ(TempWorkDir::ReadFile(shipped / relative), TempWorkDir::ReadFile(e.path())) << relative;
    ++files;
  }
  // Guards against a nearly empty source folder, for which the loop would compare next to nothing
  // and still pass.
  EXPECT_GT(files, 30);
  EXPECT_TRUE(fs::is_regular_file(shipped / "config/sys_index.xml"));
  EXPECT_TRUE(fs::is_regular_file(shipped / fs::u8path("workspace/标准.wsp")));
}

}  // namespace
