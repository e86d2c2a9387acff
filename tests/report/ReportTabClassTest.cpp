// The report's tab classes: the ten default tabs, "ReportSimpleTabInfo.xml" with its validation, and a
// report loading and switching classes.

#include "ioview/report/ReportTabClass.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ioview/report/IoViewReport.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"

namespace {

// Wraps ready-made class elements in the XMLDATA root. The argument goes in as raw XML, so a
// caller passes whole class elements with their attributes already quoted.
std::string Envelope(const std::string& classes)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"simpleTabInfo\">\n" +
         classes + "</XMLDATA>\n";
}

// Binary mode keeps the line ends and UTF-8 bytes exactly as given. The stream is a temporary, so
// the file is flushed and closed when the statement ends, before the returned path can be loaded.
// The folder must already exist, since opening a stream creates none.
CString WriteFile(const std::filesystem::path& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
  return CString(platform::Utf8ToWide(path.string()).c_str());
}

// The tab indexes of a tab list, in order.
std::vector<int> Indexes(const std::vector<T_SimpleTabInfo>& tabs)
{
  std::vector<int> out;
  for (const T_SimpleTabInfo& tab : tabs) out.push_back(tab.m_iTabIndex);
  return out;
}

TEST(ReportTabClass, DefaultTabsInTheirOrder)
{
  const std::vector<T_SimpleTabInfo>& tabs = GetDefaultSimpleTabs();
  // Fatal, because the checks below index up to tabs[9].
  ASSERT_EQ(tabs.size(), 10u);
  // Index 2 is absent, so from the third tab on a tab's position is one less than its index:
  // tabs[2] has index 3 and tabs[9] has index 10. Later tests depend on this shift when they look
  // up an overlaid tab.
  EXPECT_EQ(Indexes(tabs), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(tabs[0].m_iId, 2);
  EXPECT_EQ(tabs[0].m_iIdDefault, 2003);
  EXPECT_EQ(tabs[0].m_iTabType, 0);
  EXPECT_EQ(tabs[0].m_StrShowName, CString(L"所有分类▲"));
  EXPECT_EQ(tabs[1].m_iId, -1);
  EXPECT_EQ(tabs[1].m_iIdDefault, 4075);
  EXPECT_EQ(tabs[1].m_StrShowName, CString(L"板块集合▲"));
  EXPECT_EQ(tabs[2].m_iId, 2000);
  EXPECT_EQ(tabs[2].m_iBlockType, 4);
  EXPECT_TRUE(tabs[2].m_StrShowName.IsEmpty());
  EXPECT_EQ(tabs[8].m_iId, 1);
  EXPECT_EQ(tabs[8].m_iBlockType, 0);
  EXPECT_EQ(tabs[9].m_iId, 1001);
  EXPECT_EQ(tabs[9].m_iTabType, 1);
}

TEST(ReportTabClass, TabInfoValidation)
{
  // After the two accepted elements each case breaks one thing only, so a failure points at the
  // single rule named in its text. An empty caption is valid while a missing ShowName attribute is
  // not.
  struct Case
  {
    const char* what;
    const char* element;
    bool valid;
  };
  const Case cases[] = {
      {"complete", "<tabinfo ShowName='主板' id='1001' IdDefault='1002' TabIndex='3' TabType='1' BlockType='0'/>", true},
      {"empty caption", "<tabinfo ShowName='' id='7' IdDefault='7' TabIndex='4' TabType='0' BlockType='4'/>", true},
      {"no ShowName", "<tabinfo id='1001' IdDefault='1001' TabIndex='3' TabType='1' BlockType='0'/>", false},
      {"no id", "<tabinfo ShowName='a' IdDefault='1001' TabIndex='3' TabType='1' BlockType='0'/>", false},
      {"no IdDefault", "<tabinfo ShowName='a' id='1001' TabIndex='3' TabType='1' BlockType='0'/>", false},
      {"no TabIndex", "<tabinfo ShowName='a' id='1001' IdDefault='1001' TabType='1' BlockType='0'/>", false},
      {"no TabType", "<tabinfo ShowName='a' id='1001' IdDefault='1001' TabIndex='3' BlockType='0'/>", false},
      {"no BlockType", "<tabinfo ShowName='a' id='1001' IdDefault='1001' TabIndex='3' TabType='1'/>", false},
      {"TabType 2", "<tabinfo ShowName='a' id='1' IdDefault='1' TabIndex='3' TabType='2' BlockType='0'/>", false},
      {"BlockType 5", "<tabinfo ShowName='a' id='1' IdDefault='1' TabIndex='3' TabType='1' BlockType='5'/>", false},
      {"BlockType -1", "<tabinfo ShowName='a' id='1' IdDefault='1' TabIndex='3' TabType='1' BlockType='-1'/>", false},
      {"id not a number", "<tabinfo ShowName='a' id='x1' IdDefault='1' TabIndex='3' TabType='1' BlockType='0'/>", false},
      {"caption not UTF-8", "<tabinfo ShowName='\xB0\xE5' id='1' IdDefault='1' TabIndex='3' TabType='1' BlockType='0'/>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiXmlDocument doc;
    // The fragments carry no XML declaration, so the encoding is passed explicitly; without it
    // TinyXML would not know to treat the caption bytes as UTF-8.
    doc.Parse(c.element, nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(doc.RootElement(), nullptr);
    // A new record for each case, so no field read from an earlier element can stand in for a
    // missing one.
    T_SimpleTabInfo info;
    EXPECT_EQ(ReadTabInfo(info, doc.RootElement()), c.valid);
  }
  // The first case is read again for its values. Its id 1001 and IdDefault 1002 differ on purpose:
  // exchanging the two attributes would show here.
  TiXmlDocument doc;
  doc.Parse(cases[0].element, nullptr, TIXML_ENCODING_UTF8);
  T_SimpleTabInfo info;
  ASSERT_TRUE(ReadTabInfo(info, doc.RootElement()));
  EXPECT_EQ(info.m_StrShowName, CString(L"主板"));
  EXPECT_EQ(info.m_iId, 1001);
  EXPECT_EQ(info.m_iIdDefault, 1002);
  EXPECT_EQ(info.m_iTabIndex, 3);
}

// Class 2 lists its tabs out of order, with indexes 8, 5, 6 and 5. The one at 6 has TabType 3 and
// drops out, the second 5 takes the place of the first, and sorting leaves 5 and 8, with 再 at
// position 0.
TEST(ReportTabClass, FileClassesReplaceByIdAndKeepTabsByIndex)
{
  CTempFolder folder("qlnx_tabclass");
  const CString path = WriteFile(
      folder / "ReportSimpleTabInfo.xml",
      Envelope("<class id='0' name='我的默认'>"
               "<tabinfo ShowName='深圳' id='1001' IdDefault='1001' TabIndex='3' TabType='1' BlockType='0'/>"
               "</class>"
               "<class id='2' name='港股'>"
               "<tabinfo ShowName='后' id='2' IdDefault='2' TabIndex='8' TabType='1' BlockType='4'/>"
               "<tabinfo ShowName='前' id='1' IdDefault='1' TabIndex='5' TabType='1' BlockType='4'/>"
               "<tabinfo ShowName='坏' id='1' IdDefault='1' TabIndex='6' TabType='3' BlockType='4'/>"
               "<tabinfo ShowName='再' id='9' IdDefault='9' TabIndex='5' TabType='0' BlockType='2'/>"
               "</class>"
               "<class name='无号'><tabinfo ShowName='x' id='5' IdDefault='5' TabIndex='2' TabType='1' "
               "BlockType='1'/></class>"));
  SimpleTabClassMap classes;
  ASSERT_TRUE(LoadSimpleTabInfoFile(classes, path));
  // Counted before classes[2] is read, because the map's operator[] would insert an empty class
  // for a missing id and hide the failure.
  ASSERT_EQ(classes.count(2), 1u);
  // Ascending TabIndex, the invalid tab skipped, the later of two equal indexes kept.
  const T_SimpleTabClass& hk = classes[2];
  EXPECT_EQ(hk.m_StrName, CString(L"港股"));
  ASSERT_EQ(Indexes(hk.m_aTabs), (std::vector<int>{5, 8}));
  EXPECT_EQ(hk.m_aTabs[0].m_StrShowName, CString(L"再"));
  EXPECT_EQ(hk.m_aTabs[0].m_iBlockType, 2);
  // A class without an id is class 0 and, coming last, replaces the file's earlier class 0.
  ASSERT_EQ(classes.count(0), 1u);
  EXPECT_EQ(classes[0].m_StrName, CString(L"无号"));

  // A missing file and one that breaks off inside an element both return false, and neither may
  // leave a partly read class in the map.
  SimpleTabClassMap untouched;
  EXPECT_FALSE(LoadSimpleTabInfoFile(untouched, CString(L"/nonexistent/ReportSimpleTabInfo.xml")));
  EXPECT_FALSE(LoadSimpleTabInfoFile(untouched, WriteFile(folder / "broken.xml", "<XMLDATA><class")));
  EXPECT_TRUE(untouched.empty());
}

// The table from the working folder's "config/ReportSimpleTabInfo.xml", as the program reads it.
class ReportTabClassView : public ::testing::Test
{
protected:
  // The file must be in place before the reset, so that the table the test then asks for is read
  // from it. The relative path resolves against the current folder, and the work member is
  // constructed before SetUp runs.
  void SetUp() override
  {
    std::filesystem::create_directories("config");
    WriteFile(std::filesystem::path("config") / "ReportSimpleTabInfo.xml",
              Envelope("<class id='0' name='文件默认'>"
                       "<tabinfo ShowName='深圳' id='1001' IdDefault='1001' TabIndex='3' TabType='1' BlockType='0'/>"
                       "<tabinfo ShowName='无位' id='5' IdDefault='5' TabIndex='2' TabType='1' BlockType='0'/>"
                       "</class>"
                       "<class id='3' name='期货'>"
                       "<tabinfo ShowName='恒指' id='2006' IdDefault='2006' TabIndex='10' TabType='1' BlockType='0'/>"
                       "</class>"));
    ResetSimpleTabClasses();
  }
  // Drops this file's classes so that a later test does not see them. TearDown runs while the work
  // member still exists.
  void TearDown() override { ResetSimpleTabClasses(); }

  TempWorkDir work;
};

TEST_F(ReportTabClassView, LoadTabClassOverlaysTheDefaultTabs)
{
  SimpleTabClassMap& classes = GetSimpleTabClasses();
  // The file's class 0 takes the place of the built-in one instead of joining it, so classes 0 and
  // 3 make two, not three.
  ASSERT_EQ(classes.size(), 2u);
  CIoViewReport view;
  view.LoadTabClass();
  EXPECT_EQ(view.GetTabClassName(), CString(L"文件默认"));
  const std::vector<T_SimpleTabInfo>& tabs = view.GetTabs();
  // Ten tabs still: the third position replaced, the class's tab at index 2 nowhere.
  ASSERT_EQ(Indexes(tabs), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(tabs[2].m_StrShowName, CString(L"深圳"));
  EXPECT_EQ(tabs[2].m_iId, 1001);
  EXPECT_EQ(tabs[2].m_iBlockType, 0);
  // The neighbour of the replaced tab keeps its default, so the overlay touches just the position
  // whose index matches: index 3 at position 2, not index 4 at position 3.
  EXPECT_EQ(tabs[3].m_iId, 2005);
  for (const T_SimpleTabInfo& tab : tabs) EXPECT_NE(tab.m_StrShowName, CString(L"无位"));
}

TEST_F(ReportTabClassView, SelectTabClassSwitchesOnlyToAnotherExistingClass)
{
  CIoViewReport view;
  view.LoadTabClass();
  // The steps run in order on one view, so each result depends on the class left by the step
  // before: 3 switches once and is then refused as already shown. The name is the class expected
  // after the call, whether or not it switched.
  struct Case
  {
    int classId;
    bool switched;
    const wchar_t* name;
  };
  const Case cases[] = {
      {0, false, L"文件默认"},  // the class shown
      {6, false, L"文件默认"},  // no such class
      {3, true, L"期货"},
      {3, false, L"期货"},
      {0, true, L"文件默认"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classId);
    EXPECT_EQ(view.SelectTabClass(c.classId), c.switched);
    EXPECT_EQ(view.GetTabClassName(), CString(c.name));
  }
  // The loop ends on class 0, so this is a real switch. The class's one tab has index 10, which is
  // position 9.
  view.SelectTabClass(3);
  EXPECT_EQ(view.GetTabClassId(), 3);
  ASSERT_EQ(view.GetTabs().size(), 10u);
  EXPECT_EQ(view.GetTabs()[9].m_StrShowName, CString(L"恒指"));
  EXPECT_EQ(view.GetTabs()[9].m_iId, 2006);
  EXPECT_EQ(view.GetTabs()[2].m_iId, 2000);  // class 3 leaves the other positions at their defaults
}

TEST(ReportTabClass, WithoutAFileOnlyTheBuiltInClass)
{
  TempWorkDir work;
  // Resetting after the working folder is set up makes the next call build the table anew; with no
  // file there it holds class 0 alone, with the ten default tabs. The reset at the end keeps that
  // table from later tests.
  ResetSimpleTabClasses();
  SimpleTabClassMap& classes = GetSimpleTabClasses();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].m_StrName, CString(L"默认"));
  EXPECT_EQ(classes[0].m_aTabs.size(), 10u);
  ResetSimpleTabClasses();
}

}  // namespace
