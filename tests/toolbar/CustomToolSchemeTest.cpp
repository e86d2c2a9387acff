// The user's custom tool bars: the catalogue look-ups, "custom_toolbar.xml" and the notices to the bars.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "controls/toolbar/CustomToolScheme.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "tests/toolbar/ToolBarFakes.h"

namespace {

// Binary mode keeps the line ends as they are, so the exact comparisons below see the bytes on
// disk. A file that cannot be opened gives an empty string, just like an empty file.
std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary: it closes at the end of the statement, so the text is on disk before
// the next line loads it. An existing file is replaced, but a folder that does not exist is not
// created.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

CString PathOf(const std::filesystem::path& p) { return CString(p.wstring().c_str()); }

T_CustomToolBar SchemeBar(const wchar_t* name, std::vector<const wchar_t*> tools, int show = 1)
{
  return toolbartest::MakeToolBar(name, std::move(tools), show);
}

// Records the notices; may leave the scheme while it is told.
struct Listener : CCustomToolSchemeNotify
{
  // Making a listener does not register it; the test calls AddNotify. The scheme and the log are
  // held by reference and must outlive it. Several listeners share one log, and the tag shows
  // which one was told and in what order.
  Listener(CCustomToolScheme& s, std::vector<CString>& log, const wchar_t* tag) : scheme(s), events(log), name(tag) {}
  void OnToolBarRemoved(const CString& bar) override
  {
    events.push_back(name + L" removed " + bar);
    // Leaving comes after the entry is logged and inside the notice itself, so the list shrinks
    // while the scheme is still going through it.
    if (leaveOnNotice) scheme.RemoveNotify(this);
  }
  void OnToolBarChanged(const CString& bar) override { events.push_back(name + L" changed " + bar); }
  CCustomToolScheme& scheme;
  std::vector<CString>& events;
  CString name;
  bool leaveOnNotice = false;
};

}  // namespace

TEST(CustomToolSchemeTest, CatalogueLookUps)
{
  // Indices run from 0 to 47. 48 is the number of tools and also the answer for a name that is not
  // in the catalogue.
  EXPECT_EQ(CCustomToolScheme::GetToolIndex(L"输入框"), 11);
  EXPECT_EQ(CCustomToolScheme::GetToolIndex(L"月连续线"), 47);
  EXPECT_EQ(CCustomToolScheme::GetToolIndex(L"nothing"), 48);
  EXPECT_EQ(CCustomToolScheme::GetToolIndex(L""), 48) << "an empty name is no tool";
  int image = -1, disabled = -1, command = -1;
  CCustomToolScheme::GetToolImages(L"连线", image, disabled);
  EXPECT_EQ(image, 566);
  EXPECT_EQ(disabled, 606);
  // image still holds 566 from the call above, so the 0 shows that an empty name overwrites the
  // output instead of leaving it alone.
  CCustomToolScheme::GetToolImages(L"", image, disabled);
  EXPECT_EQ(image, 0);
  CCustomToolScheme::GetToolCommand(L"日线", command);
  EXPECT_EQ(command, 32791);
  CCustomToolScheme::GetToolCommand(L"", command);
  EXPECT_EQ(command, 276);
  EXPECT_EQ(CCustomToolScheme::GetToolName(23), CString(L"K线图"));
  // Both ends just outside the range, 48 and -1, give an empty name.
  EXPECT_EQ(CCustomToolScheme::GetToolName(48), CString());
  EXPECT_EQ(CCustomToolScheme::GetToolName(-1), CString());
  CStringArray used, available;
  used.Add(L"连线");
  used.Add(L"月连续线");
  CCustomToolScheme::GetAvailableToolNames(used, available);
  // 48 tools less the two in use leave 46.
  ASSERT_EQ(available.GetSize(), 46);
  EXPECT_EQ(available[0], CString(L"盈亏试算表"));
  EXPECT_EQ(available[1], CString(L"结束连线"));
}

TEST(CustomToolSchemeTest, FileIsWrittenExactlyAndComesBackUnchanged)
{
  TempWorkDir work;  // SetToolBars saves into "./config/" of this run
  CTempFolder folder("customtool");
  CCustomToolScheme scheme;
  CCustomToolBarMap bars;
  // "b" goes in first, yet the expected file lists "a" first: the order in the file follows the
  // names, not the insertion.
  bars[L"b"] = SchemeBar(L"b", {L"更新屏幕", L"日线"}, 0);
  bars[L"a \"<&>"] = SchemeBar(L"a \"<&>", {L"输入框"});
  scheme.SetToolBars(bars);  // saves to the configuration folder of the run as well
  ASSERT_EQ(scheme.SaveXmlTo(PathOf(folder / "one.xml")), 1);
  // The text is compared byte for byte: quote, angle brackets and ampersand in the name become
  // entities, the header keeps its odd spaces, and no line end follows the last tag.
  const std::string expected =
      "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
      "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"CustomToolBar\">\n"
      "<CustomTool Name=\"a &quot;&lt;&amp;&gt;\" Show=\"1\">\n"
      "<ToolButton Name=\"输入框\" />\n"
      "</CustomTool>\n"
      "<CustomTool Name=\"b\" Show=\"0\">\n"
      "<ToolButton Name=\"更新屏幕\" />\n"
      "<ToolButton Name=\"日线\" />\n"
      "</CustomTool>\n"
      "</XMLDATA>";
  EXPECT_EQ(ReadFile(folder / "one.xml"), expected);

  // A fresh scheme, so whatever it returns can have come from the file alone.
  CCustomToolScheme again;
  ASSERT_EQ(again.LoadXmlFrom(PathOf(folder / "one.xml")), 1);
  CCustomToolBarMap loaded;
  // With 1 the hidden bars are returned too; with 0, as further down, "b" with Show 0 is left out
  // and one bar remains.
  again.GetToolBars(loaded, 1);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_TRUE(loaded.at(L"a \"<&>") == bars.at(L"a \"<&>"));
  // Checked by itself, because the equality of two bars does not look at Show.
  EXPECT_EQ(loaded.at(L"b").m_iShow, 0);
  // Saving what was just loaded must give the same bytes, so neither the escaped name nor the
  // hidden state is lost on the way.
  ASSERT_EQ(again.SaveXmlTo(PathOf(folder / "two.xml")), 1);
  EXPECT_EQ(ReadFile(folder / "two.xml"), expected);

  CCustomToolBarMap shown;
  again.GetToolBars(shown, 0);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.count(L"a \"<&>"), 1u);

  CCustomToolScheme empty;
  ASSERT_EQ(empty.SaveXmlTo(PathOf(folder / "empty.xml")), 1);
  EXPECT_EQ(ReadFile(folder / "empty.xml"),
            "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
            "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"CustomToolBar\">\n</XMLDATA>");
  CCustomToolScheme emptyAgain;
  EXPECT_EQ(emptyAgain.LoadXmlFrom(PathOf(folder / "empty.xml")), 1);
  // loaded still holds the two bars from above; it comes back empty because GetToolBars replaces
  // the contents of the map rather than adding to them.
  emptyAgain.GetToolBars(loaded, 1);
  EXPECT_TRUE(loaded.empty());
}

TEST(CustomToolSchemeTest, LoadRules)
{
  CTempFolder folder("customtool");
  // Five CustomTool elements go in and three bars come out: the two named "dup" fall together, and
  // the one without a name is dropped.
  WriteFile(folder / "f.xml",
            "<?xml version=\"1.0\"?><OTHER>"
            "<CustomTool Name=\"dup\"><ToolButton Name=\"连线\"/></CustomTool>"
            "<CustomTool Name=\"dup\" Show=\"abc\"><ToolButton Name=\"删除\"/></CustomTool>"
            "<CustomTool Name=\"cut\"><ToolButton Name=\"锁定\"/><Other/><ToolButton Name=\"寻找\"/></CustomTool>"
            "<CustomTool Name=\"drop\"><ToolButton Name=\"gone\"/><ToolButton Name=\"\"/><ToolButton/>"
            "<ToolButton Name=\"交易\"/></CustomTool>"
            "<CustomTool><ToolButton Name=\"交易\"/></CustomTool>"
            "<Other Name=\"x\"/>"
            "</OTHER>");
  CCustomToolScheme scheme;
  ASSERT_EQ(scheme.LoadXmlFrom(PathOf(folder / "f.xml")), 1) << "a root of another name still loads";
  CCustomToolBarMap bars;
  scheme.GetToolBars(bars, 1);
  ASSERT_EQ(bars.size(), 3u);
  // The loaded bar is hidden while SchemeBar makes a shown one, and they still compare equal: name
  // and tools count here, not Show.
  EXPECT_TRUE(bars.at(L"dup") == SchemeBar(L"dup", {L"删除"})) << "the later one wins";
  EXPECT_EQ(bars.at(L"dup").m_iShow, 0) << "Show \"abc\" is hidden";
  EXPECT_EQ(bars.at(L"cut").m_iShow, 1) << "without Show: shown";
  EXPECT_TRUE(bars.at(L"cut") == SchemeBar(L"cut", {L"锁定"})) << "buttons after a foreign child are not read";
  EXPECT_TRUE(bars.at(L"drop") == SchemeBar(L"drop", {L"交易"})) << "unknown and empty names dropped";
  EXPECT_EQ(CCustomToolScheme().LoadXmlFrom(PathOf(folder / "missing.xml")), 0);
}

TEST(CustomToolSchemeTest, DamagedFileIsKeptAsideBeforeTheNextSave)
{
  TempWorkDir work;
  std::vector<CString> boxes;
  // The hook answers OK at once, so no real box waits for a user. It refers to the local vector
  // and therefore has to be removed before the test returns.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  const std::filesystem::path file(platform::NativePath(CCustomToolScheme::GetFilePath().GetString()));
  std::filesystem::create_directories(file.parent_path());
  // The text stops in the middle of a tag, as after a write that was cut short.
  const std::string half = "<?xml version =\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA><CustomTool Name=\"我的\"><ToolB";
  WriteFile(file, half);
  CCustomToolScheme scheme;
  EXPECT_EQ(scheme.LoadXml(), 0);
  EXPECT_EQ(boxes.size(), 1u);
  std::filesystem::path kept = file;
  // += appends to the file name itself; / would have made a file inside a folder of that name.
  kept += ".broken-1";
  EXPECT_EQ(ReadFile(kept), half);
  // The next save writes a new file beside the kept one; a stopped save's temporary does not disturb it.
  WriteFile(file.string() + ".tmp", "<XMLDATA><Cust");
  CCustomToolBarMap bars;
  bars[L"新"] = SchemeBar(L"新", {L"日线"});
  // Setting the bars also saves them. The stale temporary must be gone afterwards and the kept
  // copy must still hold the damaged text.
  scheme.SetToolBars(bars);
  EXPECT_EQ(ReadFile(kept), half);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  CCustomToolScheme again;
  EXPECT_EQ(again.LoadXml(), 1);
  CCustomToolBarMap loaded;
  again.GetToolBars(loaded, 1);
  EXPECT_EQ(loaded.count(L"新"), 1u);
  // Still the one box from the first load: neither the save nor the second load reports anything.
  EXPECT_EQ(boxes.size(), 1u);
  platform::SetMessageBoxHook(nullptr);
}

TEST(CustomToolSchemeTest, NoticesForRemovedAndChangedBarsOnly)
{
  TempWorkDir work;  // SetToolBars saves into "./config/" of this run
  CCustomToolScheme scheme;
  CCustomToolBarMap bars;
  bars[L"keep"] = SchemeBar(L"keep", {L"连线"});
  bars[L"old"] = SchemeBar(L"old", {L"连线"});
  bars[L"tools"] = SchemeBar(L"tools", {L"连线", L"删除"});
  // The starting bars are set before anyone listens, so they leave nothing in the log.
  scheme.SetToolBars(bars);

  std::vector<CString> events;
  // The one that leaves stands at the front: if the scheme walked the live list by position, the
  // second would slip into its place and be skipped.
  Listener first(scheme, events, L"1"), second(scheme, events, L"2"), third(scheme, events, L"3");
  first.leaveOnNotice = true;  // leaves the list while it is told
  scheme.AddNotify(&first);
  scheme.AddNotify(&second);
  scheme.AddNotify(&third);

  CCustomToolBarMap next;
  next[L"keep"] = SchemeBar(L"keep", {L"连线"}, 0);          // Show only: nobody hears of it
  next[L"new"] = SchemeBar(L"new", {L"连线"});               // the rename: "old" is removed
  next[L"tools"] = SchemeBar(L"tools", {L"删除", L"连线"});  // another order: changed
  scheme.SetToolBars(next);
  // Removals go to all listeners before the first change is told. The first listener hears the
  // removal it leaves on and nothing after it; the added bar "new" causes no notice.
  EXPECT_EQ(events, (std::vector<CString>{L"1 removed old", L"2 removed old", L"3 removed old", L"2 changed tools",
                                          L"3 changed tools"}));
  events.clear();
  scheme.SetToolBars(next);
  EXPECT_TRUE(events.empty());
  // The listeners are destroyed before the scheme, so the two still registered take themselves off
  // while their pointers are valid.
  scheme.RemoveNotify(&second);
  scheme.RemoveNotify(&third);
}
