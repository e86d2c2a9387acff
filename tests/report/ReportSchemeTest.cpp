/*
 * Exercises the report column schemes from the static column table up to the XML file on disk. The
 * catalogue and type tests call static lookups only, while the later ones build schemes in memory,
 * replace or edit them, and compare what listeners, getters or a reload give back. Column id 125
 * runs through all of this as the answer for a caption that matches no column, since real ids are
 * 0 to 124. Tests that touch files work in temporary folders, and those that expect a message box
 * install a hook first and clear it before checking the texts.
 */
#include "ioview/report/ReportScheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"

namespace {

CString W(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

// Binary mode keeps line ends as they are on disk, which byte comparisons need. A missing file
// reads as an empty string, so a test that cares about existence has to ask for it separately.
std::string ReadAll(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the text is on disk before the
// next call reads it.
void WriteAll(const std::filesystem::path& p, const std::string& text)
{
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::string Wrap(const std::string& body)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n" + body + "</XMLDATA>";
}

TEST(ReportSchemeCatalogue, NamesAndWidthsByIdOutsideTheTableAreEmptyOr70)
{
  struct Case
  {
    int id;
    const wchar_t* name;
    const wchar_t* fullName;
    int width;
  };
  // 125 and -1 sit just outside the table on either side. Their width of 70 is also a common real
  // width, so only the empty name tells a bad id apart.
  const std::vector<Case> cases = {
      {0, L"序", L"序", 30},           {13, L"持仓量", L"持仓量", 80},      {14, L"涨跌", L"涨跌", 70},
      {32, L"仓差", L"持仓差", 70},    {37, L"前成1", L"前成一", 70},       {123, L"买卖气", L"买卖气", 70},
      {124, L"现货报价", L"现货报价", 160}, {125, L"", L"", 70},            {-1, L"", L"", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CReportScheme::GetHeaderName(c.id), CString(c.name));
    EXPECT_EQ(CReportScheme::GetHeaderFullName(c.id), CString(c.fullName));
    EXPECT_EQ(CReportScheme::GetDefaultColumnWidth(c.id), c.width);
  }
}

TEST(ReportSchemeCatalogue, NameLookupsGoByColumnListNameAndResolveFileItemsFurther)
{
  struct Case
  {
    const wchar_t* text;
    int fileId;
    int byListName;  // GetReportHeaderByName
    int resolved;    // ResolveHeadItem
  };
  // 仓差 is the short name of column 32: the list name lookup misses it and gives 125, while
  // resolving still finds 32. 代码 stored with id 9 resolves to 1, so a known caption beats the id
  // in the file. 实际杠杆 is no list name either, yet with file id 62 it resolves to 62. Foo with the
  // out of range id 200 stays 125.
  const std::vector<Case> cases = {
      {L"持仓差", 125, 32, 32},     {L"仓差", 125, 125, 32},   {L"前成一", 125, 37, 37},
      {L"前成1", 125, 125, 37},     {L"实际杠杆", 62, 125, 62}, {L"街货比例", 65, 125, 65},
      {L"结算", 125, 125, 125},     {L"Foo", 200, 125, 125},   {L"代码", 9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    EXPECT_EQ(CReportScheme::GetReportHeaderByName(c.text), c.byListName);
    EXPECT_EQ(CReportScheme::ResolveHeadItem(c.text, c.fileId), c.resolved);
  }
  // Each lookup works in one direction only. Passing a name that is already in the target form
  // gives the literal text "ERROR", not an empty string and not the name itself.
  EXPECT_EQ(CReportScheme::GetFullNameByName(L"仓差"), CString(L"持仓差"));
  EXPECT_EQ(CReportScheme::GetFullNameByName(L"持仓差"), CString(L"ERROR"));
  EXPECT_EQ(CReportScheme::GetNameByFullName(L"前成五"), CString(L"前成5"));
  EXPECT_EQ(CReportScheme::GetNameByFullName(L"前成5"), CString(L"ERROR"));
}

TEST(ReportSchemeCatalogue, ParseHeadItemText)
{
  struct Case
  {
    const wchar_t* text;
    const wchar_t* name;
    int width;
  };
  // A width that is missing, zero or negative becomes 500. A name that is unknown, or text with no
  // bracketed width, becomes 序, the name of column 0; so Foo<50> keeps its 50 but loses its name,
  // and plain 代码 loses both.
  const std::vector<Case> cases = {
      {L"代码<62>", L"代码", 62}, {L"  代码<62>  ", L"代码", 62}, {L"代码<0>", L"代码", 500},
      {L"代码<500>", L"代码", 500}, {L"代码<-3>", L"代码", 500},  {L"代码", L"序", 500},
      {L"Foo<50>", L"序", 50},     {L"仓差<71>", L"仓差", 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    CString name;
    // Starts at a value no case expects, so a parse that leaves the width unset is noticed.
    int width = -1;
    CReportScheme::ParseHeadItemText(c.text, name, width);
    EXPECT_EQ(name, CString(c.name));
    EXPECT_EQ(width, c.width);
  }
}

TEST(ReportSchemeCatalogue, HiddenColumnNamesLeaveOutTheShownOnes)
{
  CStringArray shown, hidden;
  shown.Add(L"持仓差");
  shown.Add(L"代码");
  CReportScheme::GetHiddenColumnNames(shown, hidden);
  // 125 columns less the two shown leave 123. The rest keep id order: 序 is 0, 代码 (1) is left out,
  // so 名称 (2) comes second.
  ASSERT_EQ(hidden.GetSize(), 123);
  EXPECT_EQ(hidden[0], CString(L"序"));
  EXPECT_EQ(hidden[1], CString(L"名称"));
}

TEST(ReportSchemeTypes, BuiltInSetOfEachTypeResolvesEveryColumn)
{
  struct Case
  {
    int type;
    int count;
    int fixCol;
    int firstId;
    int firstWidth;
  };
  // Type 12 is a valid type with no columns. Column 2 opens types 0 and 8 with width 81 but others
  // with 70, so a built-in set can give the same column its own width.
  const std::vector<Case> cases = {
      {0, 22, 3, 2, 81},  {1, 22, 3, 1, 70},  {2, 14, 2, 2, 70},  {3, 14, 3, 1, 70}, {4, 18, 2, 1, 70},
      {5, 17, 2, 2, 70},  {6, 18, 2, 1, 70},  {7, 27, 2, 1, 70},  {8, 22, 2, 2, 81}, {9, 34, 2, 2, 70},
      {10, 12, 2, 2, 70}, {11, 17, 3, 2, 70}, {12, 0, 0, -1, 0},  {13, 22, 3, 1, 70}, {14, 22, 3, 1, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CArray<T_HeadInfo, const T_HeadInfo&> columns;
    int fixCol = -1;
    CReportScheme::GetDefaultHeadInfo(c.type, columns, fixCol);
    // Must stop the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(columns.GetSize(), c.count);
    EXPECT_EQ(fixCol, c.fixCol);
    if (c.count == 0) continue;
    EXPECT_EQ(columns[0].m_eReportHeader, c.firstId);
    EXPECT_EQ(columns[0].m_iHeadWidth, c.firstWidth);
    for (int i = 0; i < columns.GetSize(); ++i) {
      // Every caption comes back to its column when the file is read again.
      EXPECT_EQ(CReportScheme::ResolveHeadItem(columns[i].m_StrHeadName, columns[i].m_eReportHeader),
                columns[i].m_eReportHeader);
      // Needed beside the check above: an unknown caption resolves to 125, so a column that itself
      // held 125 would pass that one.
      EXPECT_LT(columns[i].m_eReportHeader, 125);
    }
  }
  // In the set of type 7, column 20 carries 实际杠杆, a caption that comes back through its stored id
  // and not through the list name. Column 26 is id 0 at width 35, where the table's default for
  // that id is 30.
  CArray<T_HeadInfo, const T_HeadInfo&> warrants;
  int fixCol = 0;
  CReportScheme::GetDefaultHeadInfo(7, warrants, fixCol);
  EXPECT_EQ(warrants[20].m_StrHeadName, CString(L"实际杠杆"));
  EXPECT_EQ(warrants[26].m_eReportHeader, 0);
  EXPECT_EQ(warrants[26].m_iHeadWidth, 35);
  // A type outside 0..14 leaves the caller's list alone.
  CReportScheme::GetDefaultHeadInfo(15, warrants, fixCol);
  EXPECT_EQ(warrants.GetSize(), 27);
  EXPECT_EQ(CReportScheme::GetReportTypeName(7), CString(L"认股证"));
  EXPECT_EQ(CReportScheme::GetReportTypeName(15), CString());
}

// Builds a scheme with one fixed column and one entry per id, in the order given. Each entry is
// filled from the column table; the system and show marks stay at their defaults, so tests that
// need others set them afterwards.
T_HeadInfoGroup Scheme(int type, const wchar_t* name, std::initializer_list<int> ids)
{
  T_HeadInfoGroup g;
  g.m_iType = type;
  g.m_StrName = name;
  g.m_iFixCol = 1;
  for (int id : ids) {
    T_HeadInfo c;
    c.InitFromHeader(id);
    g.m_aHeadInfos.Add(c);
  }
  return g;
}

// One listener call as it was received. A removal carries no type, so -1 is stored there.
struct Notice
{
  std::string what;
  int type;
  CString name;
  bool fileThere;
};

// Looks for the saved file at the moment of each call, not afterwards, which is what lets a test
// prove that saving comes before notifying. Tests unregister it before they end, because it is
// declared after the scheme and so is destroyed while the scheme still exists.
class CRecordingListener : public CReportSchemeNotify
{
public:
  explicit CRecordingListener(std::filesystem::path file) : m_file(std::move(file)) {}
  void OnSchemeRemoved(const CString& name) override
  {
    m_notices.push_back({"removed", -1, name, std::filesystem::exists(m_file)});
  }
  void OnSchemeChanged(int type, const CString& name) override
  {
    m_notices.push_back({"changed", type, name, std::filesystem::exists(m_file)});
  }
  std::vector<Notice> m_notices;

private:
  std::filesystem::path m_file;
};

// SetSchemes saves to the path table's user copy, under the working folder: each test gets its own.
class ReportSchemeSaving : public ::testing::Test
{
protected:
  // Asks for the path on each call, so it must run after m_workDir is set up; the fixture's
  // members are built before any test body.
  std::filesystem::path SavedFile() const
  {
    return std::filesystem::path(platform::WideToUtf8(CReportScheme::GetGridHeadPath().Str()));
  }
  TempWorkDir m_workDir;
};

TEST_F(ReportSchemeSaving, SetSchemesWritesTheFileFirstThenTellsRemovedAndChangedSchemes)
{
  CReportScheme scheme;
  T_ReportSchemeMap first;
  first[L"认股证"] = Scheme(7, L"认股证", {1, 2, 46});
  first[L"默认栏目"] = Scheme(4, L"默认栏目", {1, 2, 6});
  first[L"mine"] = Scheme(14, L"mine", {1});
  scheme.SetSchemes(first);
  ASSERT_TRUE(std::filesystem::exists(SavedFile()));
  // Without this removal the file from the first save would satisfy the listener's check, and the
  // order of writing and notifying would go untested.
  std::filesystem::remove(SavedFile());

  CRecordingListener listener(SavedFile());
  scheme.RegisterNotify(&listener);
  scheme.RegisterNotify(&listener);
  // A null listener has to be ignored: the four notices expected below all come from the two real
  // registrations.
  scheme.RegisterNotify(nullptr);

  // Starts from a copy, so the edits below are the only differences that the comparison can find.
  T_ReportSchemeMap second = first;
  second.erase(L"mine");
  second[L"认股证"].m_aHeadInfos[2].m_iHeadWidth = 120;  // a width: changed
  second[L"默认栏目"].m_iShow = 0;                      // Show alone: no notice
  second[L"默认栏目"].m_aHeadInfos[0].m_iFlag = 3;      // a flag alone: no notice
  second[L"new"] = Scheme(14, L"new", {2});             // added: silent
  scheme.SetSchemes(second);

  // Map order by character code: "mine" before "认股证"; a listener registered twice hears twice.
  struct Expect
  {
    const char* what;
    int type;
    const wchar_t* name;
  };
  const std::vector<Expect> expected = {
      {"removed", -1, L"mine"}, {"removed", -1, L"mine"}, {"changed", 7, L"认股证"}, {"changed", 7, L"认股证"}};
  ASSERT_EQ(listener.m_notices.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(listener.m_notices[i].what, expected[i].what);
    EXPECT_EQ(listener.m_notices[i].type, expected[i].type);
    EXPECT_EQ(listener.m_notices[i].name, CString(expected[i].name));
    EXPECT_TRUE(listener.m_notices[i].fileThere);
  }

  // Takes away one registration, not both.
  scheme.UnregisterNotify(&listener);
  T_ReportSchemeMap third = second;
  // Going from 1 to 3 fixed columns counts as a change, just as a column width does.
  third[L"认股证"].m_iFixCol = 3;
  listener.m_notices.clear();
  scheme.SetSchemes(third);
  EXPECT_EQ(listener.m_notices.size(), 1u);  // one registration left
  // Clears the second registration, so the scheme holds no pointer to the listener once it is
  // gone.
  scheme.UnregisterNotify(&listener);
}

TEST_F(ReportSchemeSaving, ChangedSchemeIsReportedWithItsOldTypeAndName)
{
  CReportScheme scheme;
  T_ReportSchemeMap first;
  first[L"s"] = Scheme(3, L"old name", {1});
  scheme.SetSchemes(first);
  CRecordingListener listener(SavedFile());
  scheme.RegisterNotify(&listener);
  T_ReportSchemeMap second;
  // The key "s" stays while type and name differ. Schemes are matched by map key, so this is one
  // change and not a removal plus a silent addition, and the notice carries the old values 3 and
  // "old name".
  second[L"s"] = Scheme(5, L"new name", {1});
  scheme.SetSchemes(second);
  ASSERT_EQ(listener.m_notices.size(), 1u);
  EXPECT_EQ(listener.m_notices[0].type, 3);
  EXPECT_EQ(listener.m_notices[0].name, CString(L"old name"));
  scheme.UnregisterNotify(&listener);
}

TEST(ReportSchemeSchemes, LookupsCopiesAndWidths)
{
  CReportScheme scheme;
  T_HeadInfoGroup warrants = Scheme(7, L"认股证", {1, 2, 46});
  warrants.m_iSystem = 1;
  // Adding refuses a key that is taken and an empty key; replacing refuses a key that is absent. A
  // caller therefore has to pick the right one and look at the result.
  EXPECT_TRUE(scheme.AddScheme(L"认股证", warrants));
  EXPECT_FALSE(scheme.AddScheme(L"认股证", warrants));
  EXPECT_FALSE(scheme.AddScheme(L"", warrants));
  T_HeadInfoGroup hidden = Scheme(14, L"a-hidden", {1});
  hidden.m_iShow = 0;
  EXPECT_TRUE(scheme.AddScheme(L"a-hidden", hidden));
  EXPECT_FALSE(scheme.ReplaceScheme(L"absent", hidden));

  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  int fixCol = -1;
  // Looks up by report type, not by scheme name.
  scheme.GetHeadInfo(7, columns, fixCol);
  EXPECT_EQ(columns.GetSize(), 3);
  EXPECT_EQ(fixCol, 1);
  // Here a miss empties the caller's list and sets the fixed count to 0, unlike
  // GetDefaultHeadInfo, which leaves the list alone for an unknown type.
  scheme.GetHeadInfo(4, columns, fixCol);  // no scheme of that type
  EXPECT_EQ(columns.GetSize(), 0);
  EXPECT_EQ(fixCol, 0);

  // Valid indexes for three columns are 0 to 2. Index 3 is ignored without an error, and the next
  // call changes the last column.
  scheme.SetColumnWidth(7, 3, 99);  // index == count: nothing
  scheme.SetColumnWidth(7, 2, 99);
  scheme.GetHeadInfo(7, columns, fixCol);
  EXPECT_EQ(columns[2].m_iHeadWidth, 99);

  CStringArray names;
  scheme.GetSchemeNames(names);
  // A hidden scheme is still listed by name. By character code "a-hidden" would come first, so the
  // order seen here comes from the system mark.
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], CString(L"认股证"));  // system schemes first
  T_ReportSchemeMap shown;
  // The flag decides whether schemes with Show 0 are copied too: one scheme without it, two with
  // it.
  scheme.CopyTo(shown, false);
  EXPECT_EQ(shown.size(), 1u);
  scheme.CopyTo(shown, true);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(scheme.IsSystemScheme(L"认股证"), 1);
  EXPECT_TRUE(scheme.RemoveScheme(L"a-hidden"));
  EXPECT_FALSE(scheme.RemoveScheme(L"a-hidden"));

  CStringArray on, off;
  scheme.GetSchemeColumnNames(L"认股证", on, off);
  ASSERT_EQ(on.GetSize(), 3);
  EXPECT_EQ(on[2], CString(L"行权价"));
  // 125 columns less the 3 in the scheme.
  EXPECT_EQ(off.GetSize(), 122);
}

TEST(ReportSchemeFile, WriterTextByteForByte)
{
  T_ReportSchemeMap schemes;
  T_HeadInfoGroup g;
  g.m_iType = 7;
  g.m_iFixCol = 2;
  g.m_iSystem = 1;
  g.m_StrName = L"";  // written as the type's name
  T_HeadInfo code;
  code.InitFromHeader(1);
  g.m_aHeadInfos.Add(code);
  // This caption matches no column, so it is written with HCType 125, and its markup characters
  // have to come out escaped.
  T_HeadInfo odd(L"a&\"<b>", 12);
  odd.m_iFlag = 4;
  g.m_aHeadInfos.Add(odd);
  schemes[L"x"] = g;
  // The map key "x" appears nowhere in the output; the name comes from the scheme or, when that is
  // empty, from its type. The spaces in the header lines and the missing line end after the last
  // tag are part of the expected text.
  const std::string expected =
      "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
      "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"GridHead\">\n"
      "<HeadInfo Type=\"7\" FixCol=\"2\" Name=\"认股证\" System=\"1\" Show=\"1\">\n"
      "<HeadItem Name=\"代码\" Width=\"62\" Flag=\"0\" HCType=\"1\"/>\n"
      "<HeadItem Name=\"a&amp;&quot;&lt;b&gt;\" Width=\"12\" Flag=\"4\" HCType=\"125\"/>\n"
      "</HeadInfo>\n"
      "</XMLDATA>";
  EXPECT_EQ(platform::WideToUtf8(CReportScheme::MakeGridHeadText(schemes).Str()), expected);
}

TEST(ReportSchemeFile, ReaderRules)
{
  CTempFolder folder;
  const std::filesystem::path file = folder / "grid_head.xml";
  // The first two schemes must be dropped: type 15 is above the last valid type 14, and the second
  // has no FixCol. The others cover a repeated name, an empty column list and a run of odd items.
  WriteAll(file, Wrap(
      "<HeadInfo Type=\"15\" FixCol=\"1\" Name=\"bad type\"><HeadItem Name=\"代码\"/></HeadInfo>\n"
      "<HeadInfo Type=\"3\" Name=\"no fixcol\"><HeadItem Name=\"代码\"/></HeadInfo>\n"
      "<HeadInfo Type=\"4\" FixCol=\"1\" Name=\"dup\"><HeadItem Name=\"代码\"/></HeadInfo>\n"
      "<HeadInfo Type=\"4\" FixCol=\"2\" Name=\"dup\" System=\"1\"><HeadItem Name=\"名称\"/></HeadInfo>\n"
      "<HeadInfo Type=\"7\" FixCol=\"5\" Name=\"认股证\"></HeadInfo>\n"
      "<HeadInfo Type=\"1\" FixCol=\"1\" Name=\"items\">"
      "<HeadItem Name=\"持仓差\" Width=\"90\" HCType=\"3\"/>"
      "<HeadItem Name=\"仓差\" Width=\"91\" HCType=\"32\"/>"
      "<HeadItem Name=\"结算\" Width=\"70\" HCType=\"125\"/>"
      "<HeadItem Width=\"70\" HCType=\"1\"/>"
      "<HeadItem Name=\"代码\" Width=\"99999\" Flag=\"7\"/>"
      "<HeadItem Name=\"名称\" Width=\"-4\"/>"
      "<HeadItem Name=\"最新\"/>"
      "<Other/>"
      "<HeadItem Name=\"最高\"/>"
      "</HeadInfo>\n"));
  CReportScheme scheme;
  // The empty second path means there is no shared file to fall back on, so all that is checked
  // below comes from this text.
  ASSERT_TRUE(scheme.LoadGridHeadFrom(W(file), CString()));
  EXPECT_FALSE(scheme.HasScheme(L"bad type"));
  EXPECT_FALSE(scheme.HasScheme(L"no fixcol"));

  T_HeadInfoGroup dup;
  scheme.GetScheme(L"dup", dup);
  EXPECT_EQ(dup.m_iFixCol, 2);  // the later one
  EXPECT_EQ(dup.m_iShow, 1);    // missing Show reads as 1
  EXPECT_EQ(dup.m_iSystem, 1);

  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  int fixCol = 0;
  // The file says FixCol 5, but with the built-in columns comes the built-in count of 2.
  scheme.GetHeadInfo(7, columns, fixCol);  // no items: the built-in set with its own fixed count
  EXPECT_EQ(columns.GetSize(), 27);
  EXPECT_EQ(fixCol, 2);

  T_HeadInfoGroup items;
  scheme.GetScheme(L"items", items);
  struct Expect
  {
    const wchar_t* name;
    int id;
    int width;
    int flag;
  };
  // Five columns survive. 持仓差 gets 32 from its caption although the file says 3. 结算 resolves to
  // nothing and the item without a name is dropped. Width 99999 is cut to 2000, -4 is raised to 0,
  // and the missing width of 最新 becomes 80. Neither the foreign element nor the 最高 item behind it
  // adds a column.
  const std::vector<Expect> expected = {
      {L"持仓差", 32, 90, 0}, {L"仓差", 32, 91, 0}, {L"代码", 1, 2000, 7}, {L"名称", 2, 0, 0}, {L"最新", 6, 80, 0},
  };
  ASSERT_EQ(items.m_aHeadInfos.GetSize(), (int)expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items.m_aHeadInfos[(int)i].m_StrHeadName, CString(expected[i].name));
    EXPECT_EQ(items.m_aHeadInfos[(int)i].m_eReportHeader, expected[i].id);
    EXPECT_EQ(items.m_aHeadInfos[(int)i].m_iHeadWidth, expected[i].width);
    EXPECT_EQ(items.m_aHeadInfos[(int)i].m_iFlag, expected[i].flag);
  }
}

TEST(ReportSchemeFile, SaveAndReloadKeepEveryBuiltInColumn)
{
  CTempFolder folder;
  const std::filesystem::path shared = folder / "shared.xml";
  // None of these nested folders is made here, so the save has to create them.
  const std::filesystem::path user = folder / "private" / "u" / "config" / "grid_head.xml";
  WriteAll(shared, platform::WideToUtf8(CReportScheme::MakeShippedGridHeadText().Str()));

  CReportScheme first;
  // The user file does not exist yet, so this load takes the shared one. The save then creates the
  // user file, which the second load can read.
  ASSERT_TRUE(first.LoadGridHeadFrom(W(user), W(shared)));
  ASSERT_TRUE(first.SaveGridHeadTo(W(user)));
  CReportScheme second;
  ASSERT_TRUE(second.LoadGridHeadFrom(W(user), W(shared)));
  for (int type = 0; type < CReportScheme::kReportTypeCount; ++type) {
    SCOPED_TRACE(type);
    T_HeadInfoGroup a, b;
    first.GetScheme(CReportScheme::GetReportTypeName(type), a);
    second.GetScheme(CReportScheme::GetReportTypeName(type), b);
    CArray<T_HeadInfo, const T_HeadInfo&> builtIn;
    int fixCol = 0;
    CReportScheme::GetDefaultHeadInfo(type, builtIn, fixCol);
    // Comparing with the built-in set as well catches columns lost in the first load, which would
    // make both copies equally short.
    EXPECT_EQ(b.m_aHeadInfos.GetSize(), builtIn.GetSize());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.m_iSystem, 1);
  }
}

TEST(ReportSchemeFile, BrokenUserCopyIsKeptAsideAndNeverOverwrittenByANothingLoaded)
{
  CTempFolder folder;
  const std::filesystem::path user = folder / "grid_head.xml";
  const std::filesystem::path shared = folder / "shared.xml";
  // Cut off inside a tag, so it cannot be parsed.
  WriteAll(user, "<XMLDATA><HeadInfo Type=\"1\"");
  std::vector<CString> told;
  // Answers each box at once and keeps its text. The hook refers to the local list, so it has to
  // be cleared before that list goes out of scope.
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    told.push_back(box.text);
    return IDOK;
  });
  CReportScheme scheme;
  // Nothing to fall back to: the load fails and a save writes nothing.
  EXPECT_FALSE(scheme.LoadGridHeadFrom(W(user), W(shared)));
  // The broken file is moved away, not copied, and its bytes stay unchanged under the new name.
  EXPECT_FALSE(std::filesystem::exists(user));
  EXPECT_EQ(ReadAll(folder / "grid_head.xml.broken-1"), "<XMLDATA><HeadInfo Type=\"1\"");
  // With nothing loaded a save must refuse; otherwise it would put an empty scheme file where the
  // user's copy belongs.
  EXPECT_FALSE(scheme.SaveGridHeadTo(W(user)));
  EXPECT_FALSE(std::filesystem::exists(user));

  // A second broken copy takes the next name; the shared file is read.
  WriteAll(user, "not xml <");
  WriteAll(shared, platform::WideToUtf8(CReportScheme::MakeShippedGridHeadText().Str()));
  EXPECT_TRUE(scheme.LoadGridHeadFrom(W(user), W(shared)));
  // The name ending in 1 is still taken from the first round, so the number goes up and the
  // earlier copy is not overwritten.
  EXPECT_EQ(ReadAll(folder / "grid_head.xml.broken-2"), "not xml <");
  platform::SetMessageBoxHook(nullptr);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], CString(L"“grid_head.xml”无法读取，原文件已保留为“grid_head.xml.broken-1”。"));
  EXPECT_TRUE(scheme.HasScheme(L"认股证"));
  // Once the shared file has been read there is something to save, so the same call that failed
  // above now writes the user copy.
  EXPECT_TRUE(scheme.SaveGridHeadTo(W(user)));
  EXPECT_TRUE(std::filesystem::exists(user));
}

}  // namespace

namespace {

// The data folder's shared column schemes ("config/grid_head.xml") that do not read (cut short, bytes of
// nothing, empty) are kept aside at the start with the box that names both files, and the shipped schemes
// take their place, so the reports keep their columns.
TEST(ReportSchemeFile, ADamagedSharedCopyIsKeptAsideAndTheShippedSchemesTakeItsPlace)
{
  const std::string shippedText = platform::WideToUtf8(CReportScheme::MakeShippedGridHeadText().Str());
  // Three kinds of damage: half the text, six raw bytes and an empty file. The raw bytes are given
  // with their length because they contain a zero, where a plain string literal would end.
  for (const std::string& damaged :
       {shippedText.substr(0, shippedText.size() / 2), std::string("\x8f\x01\xfe<\x00&", 6), std::string()})
  {
    SCOPED_TRACE(damaged.size());
    // A new folder for each pass, so every damaged file is set aside as number 1.
    TempWorkDir dir;
    TempWorkDir::WriteFile("config/grid_head.xml", damaged);
    std::vector<CString> told;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
      told.push_back(box.text);
      return IDOK;
    });
    CReportScheme scheme;
    scheme.Initialize();
    // Cleared before the checks, since a failing ASSERT leaves the test at once and the hook would
    // go on pointing at a list that no longer exists.
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(TempWorkDir::ReadFile("config/grid_head.xml.broken-1"), damaged);
    // The shipped text has to be on disk at the original path, not just loaded into memory.
    EXPECT_EQ(TempWorkDir::ReadFile("config/grid_head.xml"), shippedText);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], CString(L"“grid_head.xml”无法读取，原文件已保留为“grid_head.xml.broken-1”，已换回安装时的文件。"));
    EXPECT_TRUE(scheme.HasScheme(L"认股证"));
  }
}

}  // namespace
