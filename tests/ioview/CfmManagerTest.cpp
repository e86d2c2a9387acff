// The page manager over page files in a temporary data folder: names (case, conflicts, reserved names),
// records without "version", the start page and its records, saving and deleting system pages and own pages,
// and writes that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/PathTable.h"
#include "common/ShippedFiles.h"
#include "ioview/CfmManager.h"
#include "ioview/MPIChildFrame.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"

namespace {

namespace fs = std::filesystem;

const char* const KUser = "trader";

std::string PageText(const std::string& attributes = "version=\"1.0.0.1\"")
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA " + attributes +
         " app=\"tavrin\" data=\"ChildFrame\"><ChildFrame name=\"p\" GroupId=\"1\"/></XMLDATA>";
}

fs::path SystemFile(const std::string& name) { return fs::path("workspace") / name; }
fs::path UserFile(const std::string& name) { return fs::path("private") / KUser / "workspace" / name; }

CString W(const std::string& utf8) { return CString(platform::Utf8ToWide(utf8).c_str()); }

std::string U(const CString& s) { return platform::WideToUtf8(s.Str()); }

class CfmManagerTest : public ::testing::Test
{
protected:
  void Write(const fs::path& path, const std::string& text = PageText()) { TempWorkDir::WriteFile(path, text); }
  // A manager made after the files are in place, as at login.
  CCfmManager& Login()
  {
    manager = std::make_unique<CCfmManager>();
    manager->SetAppName(L"qlnx");
    manager->Initialize(W(KUser));
    return *manager;
  }
  void SetUp() override
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override
  {
    if (manager) manager->Reset();
    manager.reset();
    platform::SetMessageBoxHook(nullptr);
  }

  TempWorkDir folder;  // first: the manager writes into it until it is gone
  std::unique_ptr<CCfmManager> manager;
  std::vector<CString> boxes;  // the messages shown
};

TEST_F(CfmManagerTest, PagesDifferingOnlyInCaseAreOnePageAndTheUsersWins)
{
  Write(SystemFile("Quotes.cfm"));
  Write(UserFile("quotes.cfm"));
  CCfmManager& m = Login();
  T_CfmFileInfo info;
  ASSERT_TRUE(m.FindCfm(L"QUOTES", &info));
  EXPECT_TRUE(info.m_bUserFile);
  EXPECT_TRUE(info.m_bSystemPage);
  EXPECT_NE(info.m_strPath.Find(L"/private/"), -1) << U(info.m_strPath);
  CCfmInfoMap system;
  m.GetSystemCfms(system);
  ASSERT_EQ(system.size(), 1u);
  EXPECT_TRUE(system.begin()->second.m_bUserFile);
  EXPECT_EQ(m.GetCfmStatus(L"quotes") & CCfmManager::KCfmUserCopy, CCfmManager::KCfmUserCopy);
  CCfmInfoMap own;
  m.GetUserOwnCfms(own);
  EXPECT_FALSE(own.count(L"quotes"));
}

TEST_F(CfmManagerTest, ConflictingNamesAreRenamedAndFilesKeepTheirNames)
{
  // Listed in name order: " N" before "N " before "N".
  Write(UserFile(" N.cfu"));
  Write(UserFile("N .cfu"));
  Write(UserFile("N.cfu"));
  // An own page named like a system page comes from it; a user file with the system file's name is the copy.
  Write(SystemFile("X.cfm"));
  Write(UserFile("X.cfu"));
  Write(SystemFile("Y.cfm"));
  Write(UserFile("Y.cfm"));
  CCfmManager& m = Login();

  struct Case
  {
    const wchar_t* name;
    const char* file;
  };
  for (const Case& c : {Case{L"N", " N.cfu"}, Case{L"N[用户]", "N .cfu"}, Case{L"N[用户]1", "N.cfu"},
                        Case{L"X_X", "X.cfu"}, Case{L"Y", "Y.cfm"}})
  {
    T_CfmFileInfo info;
    ASSERT_TRUE(m.FindCfm(c.name, &info)) << U(c.name);
    EXPECT_EQ(info.m_strFileName, W(c.file)) << U(c.name);
    EXPECT_TRUE(info.m_bUserFile) << U(c.name);
  }
  T_CfmFileInfo x;
  ASSERT_TRUE(m.FindCfm(L"X_X", &x));
  EXPECT_TRUE(x.m_bFromSystem);
  EXPECT_FALSE(x.m_bSystemPage);
  ASSERT_TRUE(m.FindCfm(L"X", &x));
  EXPECT_FALSE(x.m_bUserFile);  // the system page itself
  T_CfmFileInfo y;
  ASSERT_TRUE(m.FindCfm(L"Y", &y));
  EXPECT_TRUE(y.m_bSystemPage);

  CCfmInfoMap own;
  m.GetUserOwnCfms(own);
  EXPECT_EQ(own.size(), 5u);  // N, N[用户], N[用户]1, X_X and the start page entered for 报价列表
}

TEST_F(CfmManagerTest, FilesWithoutVersionOrElementAreNoPages)
{
  Write(SystemFile("NoVersion.cfm"), PageText("readonly=\"0\""));
  Write(UserFile("Broken.cfu"), "<XMLDATA version=");
  Write(UserFile("Good.cfu"));
  CCfmManager& m = Login();
  CCfmInfoMap all;
  m.GetAllCfms(all);
  EXPECT_FALSE(m.FindCfm(L"NoVersion"));
  EXPECT_FALSE(m.FindCfm(L"Broken"));
  EXPECT_TRUE(m.FindCfm(L"Good"));
  // The user's file that is no XML is kept aside, the system file without version is left where it is.
  EXPECT_TRUE(fs::exists(SystemFile("NoVersion.cfm")));
  EXPECT_EQ(TempWorkDir::ReadFile(UserFile("Broken.cfu.broken-1")), "<XMLDATA version=");
}

TEST_F(CfmManagerTest, DamagedOwnPagesAndStartPageRecordsAreKeptAsideAndTold)
{
  // A page the trader saved, cut in half: the system page of its name opens, and its save does not replace
  // the trader's bytes. The same for the file of every account's start page.
  const std::string own = PageText() + "<!-- the trader's layout -->";
  const std::string halfPage = own.substr(0, own.size() / 2);
  const std::string halfRecords = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><record user=\"trader\" cf";
  Write(SystemFile("报价列表.cfm"));
  Write(UserFile("报价列表.cfm"), halfPage);
  Write(fs::path("config") / "UserDefautCfm.xml", halfRecords);
  CCfmManager& m = Login();
  EXPECT_EQ(TempWorkDir::ReadFile(UserFile("报价列表.cfm.broken-1")), halfPage);
  EXPECT_EQ(TempWorkDir::ReadFile("config/UserDefautCfm.xml.broken-1"), halfRecords);
  ASSERT_EQ(boxes.size(), 2u);
  const CString told = boxes[0] + boxes[1];
  EXPECT_NE(told.Find(L"报价列表.cfm.broken-1"), -1) << told.Str();
  EXPECT_NE(told.Find(L"UserDefautCfm.xml.broken-1"), -1) << told.Str();
  T_CfmFileInfo page;
  ASSERT_TRUE(m.FindCfm(L"报价列表", &page));
  EXPECT_FALSE(page.m_bUserFile);
  EXPECT_EQ(m.GetUserLastCfm().m_strName, L"报价列表");
  // The next login finds nothing more to keep.
  boxes.clear();
  Login();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(fs::exists(UserFile("报价列表.cfm.broken-2")));
}

TEST_F(CfmManagerTest, DamagedSystemPageComesBackFromTheInstallation)
{
  // The system pages are the installation's: one that does not read is kept aside and the shipped page takes
  // its place, so the page stays in the lists at this login and the next.
  CTempFolder installation("qlnx_cfm_shipped");
  TempWorkDir::WriteFile(installation.Path() / "workspace/报价列表.cfm", PageText());
  SetShippedFolder(installation.Path());
  const std::string half = PageText().substr(0, PageText().size() / 2);
  Write(SystemFile("报价列表.cfm"), half);
  CCfmManager& m = Login();
  EXPECT_TRUE(m.FindCfm(L"报价列表"));
  EXPECT_EQ(TempWorkDir::ReadFile(SystemFile("报价列表.cfm")), PageText());
  EXPECT_EQ(TempWorkDir::ReadFile(SystemFile("报价列表.cfm.broken-1")), half);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Find(L"报价列表.cfm.broken-1"), -1) << boxes[0].Str();
  boxes.clear();
  Login();
  EXPECT_TRUE(boxes.empty());
  SetShippedFolder({});
}

TEST_F(CfmManagerTest, AttributesAreReadWithTheirDefaults)
{
  Write(SystemFile("Attr.cfm"), PageText("version=\"2.5\" readonly=\"1\" updateMode=\"3\" lockSplit=\"7\" secret=\"1\" "
                                         "system=\"12\" fromSystem=\"0\" shortcutkey=\"0\""));
  Write(SystemFile("Plain.cfm"));
  CCfmManager& m = Login();
  T_CfmFileInfo a, p;
  ASSERT_TRUE(m.FindCfm(L"Attr", &a));
  EXPECT_EQ(a.m_strVersion, L"2.5");
  EXPECT_TRUE(a.m_bReadOnly);
  EXPECT_EQ(a.m_iUpdateMode, 3);
  EXPECT_TRUE(a.m_bLockSplit);
  EXPECT_TRUE(a.m_bSecret);
  EXPECT_EQ(a.m_iSystem, 12);
  EXPECT_TRUE(a.m_bFromSystem);  // a system scan sets it whatever the file says
  EXPECT_FALSE(a.m_bShortcutKey);
  EXPECT_EQ(m.GetCfmFlags(a), CCfmManager::KCfmHasPath);
  ASSERT_TRUE(m.FindCfm(L"Plain", &p));
  EXPECT_FALSE(p.m_bReadOnly || p.m_bSecret || p.m_bLockSplit);
  EXPECT_TRUE(p.m_bShortcutKey);
}

TEST_F(CfmManagerTest, ReservedNames)
{
  Write(SystemFile("Quotes.cfm"));
  CCfmManager& m = Login();
  struct Case
  {
    const wchar_t* name;
    int result;
  };
  for (const Case& c : {Case{L"", 2}, Case{L"a.cfm.b", 2}, Case{L"my默认page", 2}, Case{L"x.wsp", 2},
                        Case{L"a.vmg", 2}, Case{L"systemx", 2}, Case{L"my qlnx page", 2}, Case{L"QUOTES", 2},
                        Case{L"a/b", 2}, Case{L"a\\b", 2}, Case{L"..", 2}, Case{L".hidden", 2}, Case{L"a\tb", 2},
                        Case{L"报价列表", 2} /* the start page entered at login */, Case{L"System", 0},
                        Case{L"a..b", 0}, Case{L"My page", 0}})
    EXPECT_EQ(m.IsReservedFileName(c.name), c.result) << U(c.name);
}

TEST_F(CfmManagerTest, StartPageChoices)
{
  // No records, default page 0 shipped: it is the start page, and the choice is recorded.
  Write(SystemFile("报价列表.cfm"));
  Write(SystemFile("K线分析.cfm"));
  {
    CCfmManager& m = Login();
    EXPECT_EQ(m.GetUserLastCfm().m_strName, L"报价列表");
    EXPECT_FALSE(m.GetUserLastCfm().m_bUserFile);
    EXPECT_EQ(m.GetUserLastCfmMap().at(W(KUser)), L"报价列表");
    EXPECT_TRUE(fs::exists("config/UserDefautCfm.xml"));
    m.SetUserLastCfm(L"K线分析", W(KUser));
  }
  // The recorded page wins at the next login; once it is gone, the built-in entry's page.
  EXPECT_EQ(Login().GetUserLastCfm().m_strName, L"K线分析");
  fs::remove(SystemFile("K线分析.cfm"));
  EXPECT_EQ(Login().GetUserLastCfm().m_strName, L"报价列表");
}

TEST_F(CfmManagerTest, StartPageThatExistsNowhereIsEnteredAsOwnPage)
{
  CCfmManager& m = Login();
  const T_CfmFileInfo& last = m.GetUserLastCfm();
  EXPECT_EQ(last.m_strName, L"报价列表");
  EXPECT_EQ(last.m_strFileName, L"报价列表.cfu");
  EXPECT_TRUE(m.GetUserCfmMap().count(L"报价列表"));
  EXPECT_FALSE(fs::exists(UserFile("报价列表.cfu")));  // written at its first save
  EXPECT_EQ(m.GetUserLastCfmMap().at(W(KUser)), L"报价列表");
  // The start page is no "own page" for the delete button.
  EXPECT_EQ(m.GetCfmStatus(L"报价列表") & CCfmManager::KCfmOwnPage, 0);
}

TEST_F(CfmManagerTest, SavingASystemPageWritesTheUsersCopyAndDeletingItRestores)
{
  Write(SystemFile("报价列表.cfm"));
  Write(SystemFile("Board.cfm"));
  const std::string systemText = TempWorkDir::ReadFile(SystemFile("Board.cfm"));
  CCfmManager& m = Login();
  CMPIChildFrame frame;
  frame.SetAutoDelete(FALSE);
  frame.SetChildFrameTitle(L"Board", TRUE);

  ASSERT_TRUE(m.SaveChildFrame(L"board", &frame));
  EXPECT_EQ(TempWorkDir::ReadFile(SystemFile("Board.cfm")), systemText);
  ASSERT_TRUE(fs::exists(UserFile("Board.cfm")));
  const std::string copy = TempWorkDir::ReadFile(UserFile("Board.cfm"));
  EXPECT_NE(copy.find("data=\"ChildFrame\""), std::string::npos);
  EXPECT_NE(copy.find("<ChildFrame name=\"Board\""), std::string::npos);
  EXPECT_NE(copy.find("shortcutkey=\"1\""), std::string::npos);
  T_CfmFileInfo info;
  ASSERT_TRUE(m.FindCfm(L"Board", &info));
  EXPECT_TRUE(info.m_bUserFile);
  EXPECT_EQ(m.GetCfmStatus(L"Board") & CCfmManager::KCfmUserCopy, CCfmManager::KCfmUserCopy);

  ASSERT_TRUE(m.DeleteUserCfm(L"Board", false));
  EXPECT_FALSE(fs::exists(UserFile("Board.cfm")));
  EXPECT_TRUE(fs::exists(SystemFile("Board.cfm")));
  ASSERT_TRUE(m.FindCfm(L"Board", &info));
  EXPECT_FALSE(info.m_bUserFile);
  // A system page without a copy is neither deleted nor restored without force.
  EXPECT_FALSE(m.DeleteUserCfm(L"Board", false));
  EXPECT_FALSE(m.DeleteUserCfm(L"Board", true));
}

TEST_F(CfmManagerTest, OwnPagesAreEnteredAtTheirFirstSaveAndDeleted)
{
  Write(SystemFile("报价列表.cfm"));
  CCfmManager& m = Login();
  CMPIChildFrame frame;
  frame.SetAutoDelete(FALSE);
  ASSERT_TRUE(m.SaveChildFrame(L"Mine", &frame));
  ASSERT_TRUE(fs::exists(UserFile("Mine.cfu")));
  EXPECT_EQ(m.GetCfmStatus(L"mine") & CCfmManager::KCfmOwnPage, CCfmManager::KCfmOwnPage);
  EXPECT_EQ(m.IsReservedFileName(L"MINE"), 2);
  // A new manager lists it.
  EXPECT_TRUE(Login().FindCfm(L"Mine"));
  ASSERT_TRUE(manager->DeleteUserCfm(L"Mine", false));
  EXPECT_FALSE(fs::exists(UserFile("Mine.cfu")));
  EXPECT_FALSE(manager->FindCfm(L"Mine"));
}

TEST_F(CfmManagerTest, AWriteThatFailsIsReportedAndLeavesTheOldFile)
{
  Write(SystemFile("报价列表.cfm"));
  Write(UserFile("Kept.cfu"));
  CCfmManager& m = Login();
  CMPIChildFrame frame;
  frame.SetAutoDelete(FALSE);
  // A folder where the temporary file would go.
  fs::create_directories(UserFile("Kept.cfu.tmp"));
  fs::create_directories(UserFile("New.cfu.tmp"));
  EXPECT_FALSE(m.SaveChildFrame(L"Kept", &frame));
  EXPECT_NE(m.GetLastWriteFailure().Find(L"Kept.cfu"), -1);
  EXPECT_EQ(TempWorkDir::ReadFile(UserFile("Kept.cfu")), PageText());
  EXPECT_TRUE(m.FindCfm(L"Kept"));
  // A new own page whose first save fails is not entered.
  EXPECT_FALSE(m.SaveChildFrame(L"New", &frame));
  EXPECT_NE(m.GetLastWriteFailure().Find(L"New.cfu"), -1);
  EXPECT_FALSE(m.FindCfm(L"New"));
  EXPECT_FALSE(fs::exists(UserFile("New.cfu")));
}

TEST_F(CfmManagerTest, DefaultAndFixedPages)
{
  CString name;
  EXPECT_TRUE(CCfmManager::GetDefaultCfmName(7, name));
  EXPECT_EQ(name, L"套利报价表");
  EXPECT_FALSE(CCfmManager::GetDefaultCfmName(8, name));
  EXPECT_FALSE(CCfmManager::GetDefaultCfmName(-1, name));
  EXPECT_EQ(CCfmManager::GetDefaultCfmIndex(L"k线分析"), 1);
  EXPECT_EQ(CCfmManager::GetDefaultCfmIndex(L"闪电图"), 8);
  CCfmManager& m = Login();
  EXPECT_TRUE(m.IsFixedCfm(L"K线分析"));
  EXPECT_TRUE(m.IsFixedCfm(L"闪电图"));
  EXPECT_TRUE(m.IsFixedCfm(L"阶段排行"));
  EXPECT_TRUE(m.IsFixedCfm(L"报价列表"));  // the start page
  EXPECT_FALSE(m.IsFixedCfm(L"k线分析"));  // exact
  EXPECT_FALSE(m.IsFixedCfm(L"汇澜资讯"));
}

TEST_F(CfmManagerTest, AbsolutePaths)
{
  const CString cwd = CCfmManager::MakeAbsolutePath(L".");
  EXPECT_EQ(cwd.Right(1), L"/");
  const CString base = cwd.Left(cwd.GetLength() - 1);
  EXPECT_EQ(CCfmManager::MakeAbsolutePath(L""), L"");
  EXPECT_EQ(CCfmManager::MakeAbsolutePath(L"./a\\b.cfm"), base + L"/a/b.cfm");
  EXPECT_EQ(CCfmManager::MakeAbsolutePath(L"a/b"), base + L"/a/b");
  EXPECT_EQ(CCfmManager::MakeAbsolutePath(L"C:\\x"), L"C:/x");
  EXPECT_EQ(CCfmManager::MakeAbsolutePath(L"/abs/x"), L"/abs/x");
}

}  // namespace
