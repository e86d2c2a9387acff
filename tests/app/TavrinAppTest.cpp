// The application object's workspace list, the seeding of the user's workspace folder, the view-group
// numbers and the UTF-8 text writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "controls/KeyRoutingScope.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "common/ShippedFiles.h"
#include "tests/hub/HubTestView.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/TempFolder.h"

namespace {

// Drives the application object and its free helper functions with real files and reads back
// lists, flags and file bytes. The file tests first make a CAppTestFolder and then work with
// relative paths, so the folder object has to stay alive for the whole test. Damage is made by
// writing half a file or an empty one, and the repair shows in the bytes left under the old name
// and under the ".broken-N" name. The message box hook and the shipped folder are set through free
// functions and outlive the objects of a test, so a test that sets them also resets them.
const char* kUser = "alice";

// Builds a one-element workspace file. The attributes go in unescaped, so the caller brings valid
// XML. Since the same text comes back for the same attributes, tests can compare whole files with
// it.
std::string Wsp(const std::string& attributes)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA " + attributes + "/>\n";
}

// Lays out the system folder: two files that belong in the list and two that do not. home.cfm and
// notes.txt are there for the copy, which takes the text file along and leaves the cfm behind.
void WriteSystemWorkspaces()
{
  // The blanks around the name must be trimmed in the list. The readonly flag reads as 0 from here
  // but as 1 from the user's copy.
  CAppTestFolder::Write("workspace/std.wsp", Wsp("version=\"100.3\" FileShowName=\" 标准 \" readonly=\"1\""));
  CAppTestFolder::Write("workspace/blank.wsp", Wsp("version=\"2.0\" FileShowName=\"   \""));
  CAppTestFolder::Write("workspace/home.cfm", "<XMLDATA/>");
  CAppTestFolder::Write("workspace/notes.txt", "x");
}

// Goes through the life of a new user in three steps: list without a user folder, copy, list
// again.
TEST(TavrinAppWorkspaceTest, ANewUserSeesTheSystemWorkspacesAtTheirFuturePaths)
{
  CAppTestFolder folder("app_wsp_new");
  WriteSystemWorkspaces();
  CTavrinApp app;
  // Starts with the opposite of the expected answer, so the check fails if the call leaves the
  // flag alone.
  bool fromSystem = false;
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  EXPECT_TRUE(fromSystem);
  ASSERT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  // Name order: blank, std.
  const T_WspFileInfo& blank = app.m_aWspFileInfo[0];
  const T_WspFileInfo& standard = app.m_aWspFileInfo[1];
  EXPECT_EQ(blank.m_StrFileTitle, L"blank");
  EXPECT_EQ(blank.m_StrShowName, L"blank");  // blanks only: the title
  EXPECT_EQ(standard.m_StrShowName, L"标准");
  EXPECT_EQ(standard.m_StrVersion, L"100.3");
  EXPECT_EQ(standard.m_iReadOnly, 0);  // the system's copy is never read-only for the user
  // The entries already carry paths in the user's folder although nothing has been written there.
  // The same entries, not reloaded, must find their files after the copy.
  for (int i = 0; i < app.m_aWspFileInfo.GetSize(); ++i)
    EXPECT_FALSE(PathFileExists(app.m_aWspFileInfo[i].m_StrFilePath));

  CopyUserWorkspaceFiles(L"alice");
  for (int i = 0; i < app.m_aWspFileInfo.GetSize(); ++i)
    EXPECT_TRUE(PathFileExists(app.m_aWspFileInfo[i].m_StrFilePath));
  EXPECT_TRUE(std::filesystem::exists("private/alice/workspace/notes.txt"));
  EXPECT_FALSE(std::filesystem::exists("private/alice/workspace/home.cfm"));

  app.LoadUserWorkspaceList(L"alice", fromSystem);
  EXPECT_FALSE(fromSystem);
  ASSERT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  // The second list comes from the user's own folder, where the copied readonly="1" counts.
  EXPECT_EQ(app.m_aWspFileInfo[1].m_iReadOnly, 1);
  (void)kUser;
}

// The copy decides file by file: the existing std.wsp keeps its version 7, while the absent
// blank.wsp is still added beside it.
TEST(TavrinAppWorkspaceTest, CopyNeverOverwritesTheUsersWorkspace)
{
  CAppTestFolder folder("app_wsp_keep");
  WriteSystemWorkspaces();
  CAppTestFolder::Write("private/alice/workspace/std.wsp", Wsp("version=\"7\""));
  CopyUserWorkspaceFiles(L"alice");
  EXPECT_EQ(CAppTestFolder::Read("private/alice/workspace/std.wsp"), Wsp("version=\"7\""));
  EXPECT_TRUE(std::filesystem::exists("private/alice/workspace/blank.wsp"));
  // Without a name and without a document nothing is copied anywhere.
  CopyUserWorkspaceFiles(L"");
  // With an empty name, private/(user)/workspace would shrink to this path, so this is where a
  // stray copy would land.
  EXPECT_FALSE(std::filesystem::exists("private/workspace"));
}

// The shipped workspaces are the installation's: a damaged one is taken back before the list reads it and
// before the user gets a copy of it.
TEST(TavrinAppWorkspaceTest, ADamagedSystemWorkspaceComesBackFromTheInstallation)
{
  CAppTestFolder folder("app_wsp_shipped");
  WriteSystemWorkspaces();
  CTempFolder installation("qlnx_wsp_shipped");
  // Differs from the text of WriteSystemWorkspaces by the missing blanks in the name, so an exact
  // match later proves that the bytes came from the installation.
  const std::string shipped = Wsp("version=\"100.3\" FileShowName=\"标准\"");
  CAppTestFolder::Write((installation.Path() / "workspace/std.wsp").string(), shipped);
  SetShippedFolder(installation.Path());
  std::vector<CString> boxes;
  // The hook answers each box at once and holds a reference to boxes, so it must be removed before
  // boxes goes out of scope.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  // The text has 88 bytes; the first 44 end inside the root element's name, so the XML cannot be
  // read.
  const std::string half = shipped.substr(0, shipped.size() / 2);
  CAppTestFolder::Write("workspace/std.wsp", half);
  CTavrinApp app;
  bool fromSystem = false;
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  ASSERT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  EXPECT_EQ(app.m_aWspFileInfo[1].m_StrShowName, L"标准");
  EXPECT_EQ(CAppTestFolder::Read("workspace/std.wsp.broken-1"), half);
  // Damages the file a second time to show that the copy makes the check by itself, without a list
  // reading before it. As broken-1 is taken, this damage is kept as broken-2, which makes two
  // boxes in all.
  CAppTestFolder::Write("workspace/std.wsp", half);
  CopyUserWorkspaceFiles(L"alice");
  EXPECT_EQ(CAppTestFolder::Read("private/alice/workspace/std.wsp"), shipped);
  EXPECT_EQ(CAppTestFolder::Read("workspace/std.wsp.broken-2"), half);
  EXPECT_EQ(boxes.size(), 2u);
  platform::SetMessageBoxHook(nullptr);
  SetShippedFolder({});
}

// A workspace of the user's that does not read is kept aside at the list's reading, with the box that names both
// files; the list goes on without it (with the system's workspaces when it was the user's only one), and the
// next copy of the system workspaces gives the user the installation's again.
TEST(TavrinAppWorkspaceTest, ADamagedUserWorkspaceIsKeptAsideAndTheSystemsTakesItsPlace)
{
  CAppTestFolder folder("app_wsp_user_damaged");
  WriteSystemWorkspaces();
  const std::string good = Wsp("version=\"100.3\" FileShowName=\"我的\"");
  const std::string half = good.substr(0, good.size() / 2);
  CAppTestFolder::Write("private/alice/workspace/std.wsp", half);
  // One readable workspace is enough to keep the list on the user's folder, so fromSystem turns
  // false with a single entry.
  CAppTestFolder::Write("private/alice/workspace/mine.wsp", good);
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  CTavrinApp app;
  bool fromSystem = true;
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  EXPECT_FALSE(fromSystem);
  ASSERT_EQ(app.m_aWspFileInfo.GetSize(), 1);
  EXPECT_EQ(app.m_aWspFileInfo[0].m_StrShowName, L"我的");
  EXPECT_EQ(CAppTestFolder::Read("private/alice/workspace/std.wsp.broken-1"), half);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Find(L"std.wsp.broken-1"), -1) << platform::WideToUtf8(boxes[0].GetString());
  CopyUserWorkspaceFiles(L"alice");
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  // Setting the damaged file aside freed the name std.wsp, so the copy adds std and blank beside
  // mine: three. The broken-1 file is not listed.
  EXPECT_EQ(app.m_aWspFileInfo.GetSize(), 3);

  // The only workspace of the user damaged: the list shows the system's.
  std::filesystem::remove_all("private/alice/workspace");
  // An empty file counts as damaged too. The folder was removed before, so numbering starts again
  // at broken-1.
  CAppTestFolder::Write("private/alice/workspace/std.wsp", "");
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  platform::SetMessageBoxHook(nullptr);
  EXPECT_TRUE(fromSystem);
  EXPECT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  // One box for each damaged file; the reading of the three good files in between raised none.
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists("private/alice/workspace/std.wsp.broken-1"));
}

// A system configuration that does not read (cut short, bytes of nothing, empty) is kept aside with a box
// naming it; the installation's copy is read in its place, or, where none ships, the built-in defaults hold.
TEST(TavrinAppSysConfigTest, ADamagedFileIsKeptAsideAndTheInstallationsSettingsHold)
{
  // The user name "demo" differs from the built-in "qlnx", so GetDefUser tells which source was
  // read.
  const std::string shipped =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<APP appname=\"qlnx\"/>\n<ABOUTBOX/>\n"
      "<CustomCfg defuser=\"demo\" defpwd=\"demo123\"/>\n</XMLDATA>\n";
  const struct
  {
    const char* name;
    // A std::string with an explicit length, because the random bytes contain a zero at which a C
    // string would end.
    std::string bytes;
  } damages[] = {
      {"cut to half", shipped.substr(0, shipped.size() / 2)},
      {"random bytes", std::string("\x8f\x01\xfe<\x00\x7f&\xc3(", 10)},
      {"empty", ""},
  };
  for (const bool installed : {true, false})
    for (const auto& damage : damages)
    {
      SCOPED_TRACE(std::string(damage.name) + (installed ? ", shipped" : ", nothing shipped"));
      // Made anew in each of the six rounds, so the kept file is called broken-1 every time.
      CAppTestFolder folder("app_sysconfig_damaged");
      CTempFolder installation("qlnx_sysconfig_shipped");
      // Written in both cases; only the SetShippedFolder call below decides whether the program
      // can find it.
      CAppTestFolder::Write((installation.Path() / "config/sys_config.xml").string(), shipped);
      if (installed) SetShippedFolder(installation.Path());
      CAppTestFolder::Write("config/sys_config.xml", damage.bytes);
      std::vector<CString> boxes;
      platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
      });
      CTavrinApp app;
      // The result is stored so that the hook and the shipped folder are reset before the checks,
      // as a failing ASSERT leaves the test at once.
      const BOOL read = app.LoadSystemConfig();
      platform::SetMessageBoxHook(nullptr);
      SetShippedFolder({});
      EXPECT_EQ(read, installed ? TRUE : FALSE);
      EXPECT_EQ(CAppTestFolder::Read("config/sys_config.xml.broken-1"), damage.bytes);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].Find(L"sys_config.xml.broken-1"), -1) << platform::WideToUtf8(boxes[0].GetString());
      if (installed) {
        EXPECT_EQ(CAppTestFolder::Read("config/sys_config.xml"), shipped);
        EXPECT_EQ(app.GetDefUser(), L"demo");
      } else {
        EXPECT_FALSE(std::filesystem::exists("config/sys_config.xml"));
        EXPECT_EQ(app.GetDefUser(), L"qlnx");
      }
    }
}

TEST(TavrinAppWorkspaceTest, EmptyUserLeavesTheListAsItWas)
{
  CAppTestFolder folder("app_wsp_empty");
  WriteSystemWorkspaces();
  CTavrinApp app;
  bool fromSystem = true;
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  ASSERT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  // Alice's two entries stay, but the flag is still written: it was true from the system list and
  // turns false.
  app.LoadUserWorkspaceList(L"", fromSystem);
  EXPECT_FALSE(fromSystem);
  EXPECT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  // The overload with an int sets the index back to 0, whatever it held before.
  int index = 5;
  app.LoadUserWorkspaceList(L"bob", index);
  EXPECT_EQ(index, 0);
}

TEST(TavrinAppWorkspaceTest, FindsWorkspacesByPath)
{
  CAppTestFolder folder("app_wsp_find");
  WriteSystemWorkspaces();
  CopyUserWorkspaceFiles(L"alice");
  CTavrinApp app;
  bool fromSystem = false;
  app.LoadUserWorkspaceList(L"alice", fromSystem);
  ASSERT_EQ(app.m_aWspFileInfo.GetSize(), 2);
  // Points into the list itself. The lookups are compared by address, so the list must not be
  // reloaded while this pointer is in use.
  T_WspFileInfo* standard = &app.m_aWspFileInfo[1];

  EXPECT_EQ(app.FindWorkspaceByPath(L"./private/alice/workspace/std.wsp"), standard);
  // Leading blanks are dropped and backslashes match forward slashes.
  EXPECT_EQ(app.FindWorkspaceByPath(L"  .\\private\\alice\\workspace\\std.wsp"), standard);
  EXPECT_EQ(app.FindWorkspaceByPath("./private/alice/workspace/std.wsp"), standard);
  EXPECT_EQ(app.FindWorkspaceByPath(standard->m_StrFilePath), standard);
  EXPECT_EQ(app.FindWorkspaceByPath(L"./private/alice/workspace/STD.wsp"), nullptr);  // case counts
  EXPECT_EQ(app.FindWorkspaceByPath(L""), nullptr);
  EXPECT_EQ(app.FindWorkspaceByPath(L"   "), nullptr);
  // The cast gives the null a narrow text type; a null path finds nothing, just like an empty or
  // blank one.
  EXPECT_EQ(app.FindWorkspaceByPath((const char*)nullptr), nullptr);

  CStringArray names, paths;
  EXPECT_EQ(app.GetWorkspaceShowNames(names), 2);
  EXPECT_EQ(names[1], L"标准");
  EXPECT_EQ(app.GetWorkspacePaths(paths), 2);
  EXPECT_EQ(paths[1], standard->m_StrFilePath);
}

TEST(TavrinAppWorkspaceTest, VersionTexts)
{
  struct Case
  {
    const wchar_t* version;
    bool system;
    const wchar_t* shown;
  };
  // Only a leading "100." marks a system version, and it is shown as "1.", so "100.3" becomes
  // "1.3". "1003" lacks the dot and "2.100.1" has the mark in the middle, so both are shown
  // unchanged.
  const Case cases[] = {{L"100.3", true, L"1.3"}, {L"100.", true, L"1."}, {L"1003", false, L"1003"},
                        {L"2.100.1", false, L"2.100.1"}, {L"", false, L""}};
  for (const Case& k : cases)
  {
    T_WspFileInfo info;
    info.m_StrVersion = k.version;
    SCOPED_TRACE(platform::WideToUtf8(k.version));
    EXPECT_EQ(info.IsSystemVersion(), k.system);
    EXPECT_EQ(info.GetDisplayVersion(), k.shown);
  }
}

// A view whose group number is chosen by the test.
class GroupView : public CHubTestView
{
public:
  explicit GroupView(int group) : m_iGroup(group) {}
  int GetGroupId() override { return m_iGroup; }
  int m_iGroup;
};

TEST(TavrinAppTest, NextFreeViewGroup)
{
  CTavrinDoc doc;
  CViewData hub(nullptr, nullptr, nullptr, nullptr);
  // The application reaches the views through its document's hub, so both links must be set before
  // a group is asked for.
  doc.m_pViewData = &hub;
  CTavrinApp app;
  app.m_pDocument = &doc;
  int warnings = 0;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    ++warnings;
    return IDOK;
  });

  // Owns the views while the hub gets plain pointers. The vector may grow, as only the unique_ptrs
  // move and not the views.
  std::vector<std::unique_ptr<GroupView>> views;
  auto add = [&](int group) {
    views.push_back(std::make_unique<GroupView>(group));
    hub.AddIoView(views.back().get());
  };
  EXPECT_EQ(app.GetNextFreeViewGroup(), 1);
  add(1);
  add(3);
  add(-1);
  // 1 and 3 are taken and -1 occupies no number, so the lowest gap is 2.
  EXPECT_EQ(app.GetNextFreeViewGroup(), 2);
  // Fills 2 to 16, with 3 now used twice, which does no harm. With 1 to 16 all taken the answer is
  // 0, and the user is warned once.
  for (int g = 2; g <= 16; ++g) add(g);
  EXPECT_EQ(app.GetNextFreeViewGroup(), 0);
  EXPECT_EQ(warnings, 1);

  // The views are destroyed before the hub, so they are taken out of it first.
  for (auto& v : views) hub.RemoveIoView(v.get());
  platform::SetMessageBoxHook(nullptr);
  // The hub is a local made after doc and is destroyed before it, so the document must let go of
  // it here.
  doc.m_pViewData = nullptr;
}

TEST(TavrinAppTest, WriteUtf8TextFile)
{
  CAppTestFolder folder("app_utf8");
  WriteUtf8TextFile("out.xml", L"<a>中文</a>");
  EXPECT_EQ(CAppTestFolder::Read("out.xml"), "<a>\xE4\xB8\xAD\xE6\x96\x87</a>");  // no byte-order mark
  WriteUtf8TextFile("out.xml", L"b");
  EXPECT_EQ(CAppTestFolder::Read("out.xml"), "b");  // truncated
  // The file is left untouched, not truncated, so this function cannot be used to empty a file.
  WriteUtf8TextFile("out.xml", L"");
  EXPECT_EQ(CAppTestFolder::Read("out.xml"), "b");  // an empty text writes nothing
  WriteUtf8TextFile(nullptr, L"x");
  WriteUtf8TextFile("missing/folder/out.xml", L"x");  // skipped silently
  EXPECT_FALSE(std::filesystem::exists("missing"));
}

}  // namespace

namespace {

// Routing is active while at least one scope is held and the switch m_bKeyRouting is on. The
// scopes get no application passed in yet count in this one, so it has to exist before them.
TEST(KeyRoutingScopeTest, CountsWhileHeldAndNeverBelowTheOtherScopes)
{
  CTavrinApp app;
  EXPECT_FALSE(app.IsKeyRoutingActive());
  {
    CKeyRoutingScope blocks;
    EXPECT_TRUE(app.IsKeyRoutingActive());
    {
      CKeyRoutingHolder userBlocks;
      EXPECT_EQ(app.m_iKeyRoutingScopes, 2);
      // Around a nested modal dialog.
      userBlocks.Release();
      // A second release must count nothing; otherwise the count would fall from 1 to 0 and end
      // the outer scope's hold.
      userBlocks.Release();
      EXPECT_EQ(app.m_iKeyRoutingScopes, 1);
      // Taken again, so the end of the block has one hold to give back and the count returns to 1.
      userBlocks.Acquire();
      EXPECT_EQ(app.m_iKeyRoutingScopes, 2);
      // The switch is off while a cell is edited in place.
      app.m_bKeyRouting = FALSE;
      // The switch overrides the count without changing it, so routing resumes as soon as it is on
      // again.
      EXPECT_FALSE(app.IsKeyRoutingActive());
      app.m_bKeyRouting = TRUE;
    }
    EXPECT_EQ(app.m_iKeyRoutingScopes, 1);
  }
  EXPECT_EQ(app.m_iKeyRoutingScopes, 0);
  EXPECT_FALSE(app.IsKeyRoutingActive());
}

}  // namespace
