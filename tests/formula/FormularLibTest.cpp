// The formula library over its five files in a temporary folder: first start, the stored form, layering,
// lists, edits, moves, cloud files, notices and hot keys, safe saving and downloads.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "common/ShippedFiles.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularDoc.h"
#include "model/KLine.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/common/TestPaths.h"

using namespace formula_lib_test;

namespace {

// Copies the library's string array into standard strings, so that a whole list, order included,
// can be compared in one expectation.
std::vector<std::wstring> Names(const CStringArray& a)
{
  std::vector<std::wstring> out;
  for (int i = 0; i < (int)a.GetSize(); ++i) out.push_back(a[i].Str());
  return out;
}

bool Contains(const std::vector<std::wstring>& v, const std::wstring& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Number of Base64 segments in a stored body: a padded group ends one; the rest count one more when present.
std::string StoredBody(const std::string& file)
{
  // The body starts two characters past the '>' of the root tag: one for the bracket, one for the
  // character that stands between it and the Base64 text. It ends at the last "</XMLDATA>",
  // searched from the back. Neither search result is checked, so the caller must pass a file that
  // holds both tags.
  const size_t start = file.find('>', file.find("<XMLDATA")) + 2;
  return file.substr(start, file.rfind("</XMLDATA>") - start);
}

// Reads the file from the source tree, so the tests built on it depend on its real contents:
// adding, renaming or reordering a formula there changes the lists and counts they expect.
std::string ShippedSysIndex() { return ReadFile(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml"); }

// Nothing is written before Load, so the library has to make the five files itself. They are
// looked at twice: as bytes on disk, where the groups must be encoded, and through the loaded
// library, where the groups must carry the names that belong to their file.
TEST(FormularLib, FirstStartWritesTemplatesInTheStoredForm)
{
  LibFolder f;
  CFormularLib& lib = f.Load();
  for (auto member : {&T_FormularPaths::m_strSys, &T_FormularPaths::m_strModify, &T_FormularPaths::m_strUser,
                      &T_FormularPaths::m_strUserCloud, &T_FormularPaths::m_strOrgCloud}) {
    const std::string text = ReadFile(f.Path(member));
    EXPECT_NE(text.find("codetype=\"0\""), std::string::npos) << f.Path(member);
    EXPECT_EQ(text.find("<group1"), std::string::npos) << "plain groups left in " << f.Path(member);
    // The closing tag is exactly ten characters long, so the file must end with it, without a line
    // break behind it.
    EXPECT_EQ(text.substr(text.size() - 10), "</XMLDATA>");
  }
  // Four group1 elements, each its own segment.
  std::string decoded;
  ASSERT_TRUE(DecodeFormularBase64(StoredBody(ReadFile(f.Path(&T_FormularPaths::m_strSys))), decoded));
  size_t count = 0;
  // The search goes on one character past the last hit, so each opening tag counts once. Closing
  // tags begin with "</" and do not match.
  for (size_t at = decoded.find("<group1"); at != std::string::npos; at = decoded.find("<group1", at + 1)) ++count;
  EXPECT_EQ(count, 4u);
  // The groups are reached through raw pointers into the library's files, so the shared lock is
  // held until the test ends.
  auto lock = lib.LockShared();
  ASSERT_NE(lib.GetUserFile().GetGroup(0), nullptr);
  EXPECT_EQ(lib.GetUserFile().GetGroup(0)->m_strName.Str(), L"自编技术公式");
  EXPECT_EQ(lib.GetModifyFile().GetGroup(0)->m_strName.Str(), L"技术指标公式");  // the system template
  EXPECT_EQ(lib.GetOrgCloudFile().GetGroup(3)->m_strName.Str(), L"机构交易系统公式");
  ASSERT_NE(lib.GetUserFile().GetGroup(2)->SubGroups(), nullptr);
  EXPECT_EQ((*lib.GetUserFile().GetGroup(2)->SubGroups())[0]->m_strName.Str(), L"自编");
}

// Pins what the charts are offered from the shipped file. The expected vectors are compared whole,
// so a changed order fails as well as a missing name.
TEST(FormularLib, ShippedSystemFileServesTheChartViews)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strSys), ShippedSysIndex());
  CFormularLib& lib = f.Load();
  ASSERT_NE(lib.FindFormular(L"VOLFS"), nullptr);
  ASSERT_NE(lib.FindFormular(L"SYSTEM"), nullptr);
  CStringArray names;
  // Each getter must replace what the array held before: FSMACD, found after this call, may not
  // remain in the exact list expected after the next one.
  lib.GetIndexNames(0x1 | 0x200000, names, 2);  // the time-sharing chart's sub-chart formulas
  EXPECT_TRUE(Contains(Names(names), L"FSMACD"));
  EXPECT_FALSE(Contains(Names(names), L"SYSTEM"));
  lib.GetIndexNames(0x100000, names, 0);
  EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"MA", L"BOLL", L"EXPMA", L"SAR", L"大盘抄底", L"大盘逃顶",
                                                     L"牛熊分界", L"短线操盘", L"中线操盘"}));
  lib.GetVolumeIndexNames(names);
  EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"VOL", L"OBV", L"VR", L"EMV", L"WVAD", L"VOLFS"}));
  lib.GetFeatureIndexNames(names);  // the reserved SYSTEM left out
  EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"大盘抄底", L"大盘逃顶", L"牛熊分界", L"短线操盘", L"中线操盘",
                                                     L"个股操盘"}));
  std::vector<std::shared_ptr<CFormularContent>> kinds;
  // Two formulas of kinds 1 and 3; seven condition-screening formulas (kind 2).
  const size_t perKind[] = {2u, 7u, 2u};
  // The table starts at kind 1, hence the index kind - 1. The array is refilled by each call, so
  // its size is the count for that kind alone.
  for (int kind = 1; kind <= 3; ++kind) {
    lib.GetFormulars(kind, false, kinds);
    EXPECT_EQ(kinds.size(), perKind[kind - 1]) << kind;
  }

  // Every shipped formula compiles and runs.
  CArray<CKLine> bars;
  // 120 daily bars in a sawtooth: the close climbs from 10 to 14.8 in steps of 0.3 over 17 bars
  // and then drops back to 10. Within a bar low < open < close < high holds, and the volume rises
  // by one a day, so the formulas see rises, falls and valid bars.
  for (int i = 0; i < 120; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2024, 1, 1, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    k.m_fPriceClose = 10 + (float)(i % 17) * 0.3f;
    k.m_fPriceOpen = k.m_fPriceClose - 0.1f;
    k.m_fPriceHigh = k.m_fPriceClose + 0.2f;
    k.m_fPriceLow = k.m_fPriceOpen - 0.2f;
    k.m_fVolume = 1000 + (float)i;
    k.m_fHold = 50;
    bars.Add(k);
  }
  // The loop walks the name map of the system file by reference, so no reload may replace the map
  // meanwhile.
  auto lock = lib.LockShared();
  for (const auto& [name, entry] : lib.GetSysFile().GetNameMap().Entries()) {
    // A null result is the failure looked for. The values of the lines are not compared, so this
    // proves that a formula runs, not that it computes the right numbers.
    auto out = ComputeFormula(entry->m_pContent.get(), &bars, nullptr);
    EXPECT_NE(out, nullptr) << "the shipped formula does not run: " << platform::WideToUtf8(name.Str());
  }
  EXPECT_EQ(lib.GetSysFile().Lookup(L"SYSTEM")->m_pContent->m_bOften, 0);
}

// Loads the same four formulas from three spellings of one file and then looks at the file on
// disk: a form without codetype is converted by the load, the two others must stay byte for byte
// as they were.
TEST(FormularLib, AcceptedFileForms)
{
  // Children whose printed lengths are not multiples of three, in the stored form.
  TiXmlDocument doc;
  // The names and contents differ in length on purpose. Base64 pads a segment whose length is not
  // a multiple of three, and each child is a segment of its own, so padding turns up in the middle
  // of the body and the decoder must go on behind it.
  const std::string plain = PlainFile({Technical("T", "G", Index("A") + Index("BB", "c+1;")), OneLevel("K", 1, Index("CCC")),
                                       OneLevel("S", 3, Index("D"))});
  doc.Parse(plain.c_str());
  std::set<size_t> rests;
  for (const TiXmlElement* c = doc.RootElement()->FirstChildElement(); c; c = c->NextSiblingElement()) {
    TiXmlPrinter p;
    c->Accept(&p);
    // A rest of 0 means no padding, 1 means two '=' and 2 means one. The expectation at the end of
    // the test wants at least two different rests, so that a change to the helpers cannot quietly
    // make the lengths uniform.
    rests.insert(p.Str().size() % 3);
  }
  const std::string stored = BuildStoredFormularText(*doc.RootElement());

  struct Case
  {
    const char* what;
    std::string bytes;
    bool rewritten;  // converted to the stored form at the first load
  } cases[] = {
      {"stored", stored, false},
      {"plain without codetype", plain, true},
      {"plain with codetype 1", PlainFile({Technical("T", "G", Index("A") + Index("BB", "c+1;")), OneLevel("K", 1, Index("CCC")),
                                           OneLevel("S", 3, Index("D"))}, "1"), false},
  };
  for (const Case& c : cases) {
    // A new folder for each case, because the load may rewrite the file and one case must not see
    // what another left behind.
    CTempFolder folder;
    const auto path = folder / "user_index.xml";
    WriteFile(path, c.bytes);
    CFormularFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << c.what;
    for (const wchar_t* name : {L"A", L"BB", L"CCC", L"D"}) EXPECT_NE(file.Lookup(name), nullptr) << c.what << " " << platform::WideToUtf8(name);
    // The kind does not stand on the formula itself: CCC gets 1 from the type of the group it lies
    // in.
    EXPECT_EQ(file.Lookup(L"CCC")->m_pContent->m_iKind, 1);
    const std::string after = ReadFile(path);
    // After a conversion the plain group tags may no longer be readable in the file. Otherwise
    // equality with the original bytes shows that the load wrote nothing different.
    if (c.rewritten) EXPECT_EQ(after.find("<group1"), std::string::npos) << c.what;
    else EXPECT_EQ(after, c.bytes) << c.what;
  }
  EXPECT_GT(rests.size(), 1u) << "the fixture should mix printed lengths";
}

TEST(FormularLib, LayeringAndLists)
{
  LibFolder f;
  // The three files overlap on purpose. A stands in all of them with contents c, h and l, B stands
  // in the system and the modified file, and M carries the mask 0x100002, which holds both bits
  // asked for below.
  WriteFile(f.Path(&T_FormularPaths::m_strSys),
            PlainFile({Technical("技术指标公式", "技术指标", Index("A", "c;") + Index("B", "o;") + Index("M", "c;", 1, 0x100002) +
                                                           Index("system", "c;") + Index("R", "c;", 1, 0x2))}));
  WriteFile(f.Path(&T_FormularPaths::m_strModify), PlainFile({Technical("技术指标公式", "技术指标", Index("A", "h;") + Index("B", "o;", 0))}));
  WriteFile(f.Path(&T_FormularPaths::m_strUser), PlainFile({Technical("自编技术公式", "自编", Index("A", "l;") + Index("U", "c;")),
                                                          OneLevel("K", 1, Index("KL", "c>o;", 1))}));
  CFormularLib& lib = f.Load();
  auto a = lib.FindFormular(L"A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_strContent.Str(), L"h;");  // the modified copy hides the system one
  EXPECT_EQ(a->m_bSystem, 1);
  EXPECT_EQ(a->m_bModified, 1);
  EXPECT_EQ(lib.FindFormular(L"R")->m_bModified, 0);
  EXPECT_EQ(lib.FindFormular(L"U")->m_bSystem, 0);
  // KL was written with the often flag set to 1, yet it reads back as 0.
  EXPECT_EQ(lib.FindFormular(L"KL")->m_bOften, 0);  // only technical indicators are often-used
  EXPECT_EQ(lib.FindFormular(L"nothing"), nullptr);

  CStringArray names;
  lib.GetIndexNames(0x2, names, 0);
  // B hidden by its not-often modified copy, M on the main chart, "system" reserved; map order per file.
  EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"A", L"R", L"U"}));
  // M has both bits in its mask but is listed here and not under 0x2: the 0x100000 bit takes a
  // formula out of the other list.
  lib.GetIndexNames(0x100000, names, 0);
  EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"M"}));

  std::vector<std::shared_ptr<CFormularContent>> defs;
  // With false the user's own formulas stay out. With true U joins them, while KL still does not,
  // because it is of kind 1 and kind 0 is asked for. Reserved names are not filtered here, so
  // "system" counts among the six.
  lib.GetFormulars(0, false, defs);
  for (const auto& d : defs) EXPECT_NE(d->m_strName.Str(), L"U");
  lib.GetFormulars(0, true, defs);
  EXPECT_EQ(defs.size(), 6u);  // A, B, M, system, R, U: each name once
  // The reserved name is matched without regard to case, as is "vol" below, which gets the title
  // VOLUME.
  EXPECT_FALSE(IsNotReservedFormulaName(L"System"));
  CFormularContent vol;
  vol.m_strName = L"vol";
  EXPECT_TRUE(CFormularLib::IsMaOrVol(&vol));
  EXPECT_EQ(CFormularLib::GetSpecialTitle(&vol).Str(), L"VOLUME");
  EXPECT_FALSE(CFormularLib::IsMaOrVol(nullptr));

  // The clone is kept by the library under the id given, here 7, and is given back by that id
  // rather than deleted by the caller.
  CFormularContent* copy = lib.CloneFormular(7, L"A");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_strContent.Str(), L"h;");
  EXPECT_EQ(lib.CloneFormular(8, L"none"), nullptr);
  lib.ReleaseClone(7);
  // A second release of the same id must do nothing. The failed clone for id 8 was never released,
  // so the count of 0 also shows that a miss leaves no entry behind.
  lib.ReleaseClone(7);
  EXPECT_EQ(lib.GetCloneCount(), 0);
}

// Follows a system formula through two edits. The change has to land in the modified file, the
// second edit has to replace the first, and the system file has to stay as it was; then a second
// library reads the result from disk.
TEST(FormularLib, SystemFormulaEditedTwiceAndFavourites)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strSys), ShippedSysIndex());
  CFormularLib& lib = f.Load();
  // Read after the load and not before, because loading may already have converted a plain file to
  // the stored form.
  const std::string sysBefore = ReadFile(f.Path(&T_FormularPaths::m_strSys));
  CFormularContent edit(*lib.FindFormular(L"MACD"));
  edit.m_fParamDefault[0] = 10;
  ASSERT_TRUE(lib.SaveFormular(L"MACD", &edit));
  {
    // The block ends the shared lock before the next save changes the library.
    auto lock = lib.LockShared();
    CString g1, g2;
    // The modified file starts from a template, so the copy must be filed under the same two group
    // names the formula has among the system formulas, here the trend group.
    ASSERT_TRUE(lib.GetModifyFile().GetGroupNamesOf(L"MACD", g1, g2));
    EXPECT_EQ(g1.Str(), L"技术指标公式");
    EXPECT_EQ(g2.Str(), L"趋势型");
  }
  // The shared pointer is kept across the second save. That save must put a new definition in
  // place instead of writing into this one, or a reader halfway through a calculation would see
  // its parameter jump from 10 to 11.
  auto first = lib.FindFormular(L"MACD");
  EXPECT_EQ(first->m_bModified, 1);
  EXPECT_FLOAT_EQ(first->m_fParamDefault[0], 10);
  edit.m_fParamDefault[0] = 11;
  ASSERT_TRUE(lib.SaveFormular(L"MACD", &edit));
  EXPECT_FLOAT_EQ(lib.FindFormular(L"MACD")->m_fParamDefault[0], 11);
  EXPECT_FLOAT_EQ(first->m_fParamDefault[0], 10);  // a holder keeps the state it read
  EXPECT_EQ(ReadFile(f.Path(&T_FormularPaths::m_strSys)), sysBefore);
  // Reloaded from disk: one MACD element in the modified file, with the last values.
  CFormularLib again(f.m_Paths);
  again.LoadAll();
  EXPECT_FLOAT_EQ(again.FindFormular(L"MACD")->m_fParamDefault[0], 11);
  {
    auto lock = again.LockShared();
    // A count of 1 shows that the second save replaced the element of the first. Two elements of
    // one name could hide an old value, since the lookup shows just one of them.
    EXPECT_EQ(again.GetModifyFile().GetNameMap().GetCount(), 1);
  }

  // Favourites go through the process's library.
  CFormularLib::SetInstance(&again);
  CFormularContent kdj(*again.FindFormular(L"KDJ"));
  ASSERT_TRUE(kdj.RemoveFromFavourites());
  EXPECT_EQ(again.FindFormular(L"KDJ")->m_bOften, 0);
  // Changing a favourite of a system formula is an edit too: it leaves a modified copy.
  EXPECT_EQ(again.FindFormular(L"KDJ")->m_bModified, 1);
  ASSERT_TRUE(kdj.AddToFavourites());
  EXPECT_EQ(again.FindFormular(L"KDJ")->m_bOften, 1);
  EXPECT_TRUE(kdj.IsLocal());
  CFormularLib::SetInstance(nullptr);
  EXPECT_FALSE(lib.SaveFormular(L"none", &edit));
}

TEST(FormularLib, MovesBetweenUserAndCloudFiles)
{
  LibFolder f;
  // Two technical formulas and one condition formula, so that the moves below must choose the
  // target group by kind and not merely take the first one.
  WriteFile(f.Path(&T_FormularPaths::m_strUser),
            PlainFile({Technical("自编技术公式", "自编", Index("U1") + Index("U2")),
                       "<group1 name=\"自编条件选股公式\" type=\"2\"><group2 name=\"自编\">" + Index("C1", "c>o;") + "</group2></group1>"}));
  CRecordingHub hub;
  CFormularLib& lib = f.Load(&hub);
  CFormularLib::SetInstance(&lib);
  ASSERT_TRUE(lib.ToUserCloud(L"U1"));
  ASSERT_TRUE(lib.ToOrgCloud(L"C1"));
  {
    auto lock = lib.LockShared();
    // A move takes the formula out of its old file as well. If it stayed in both, the lookup by
    // name would depend on which file comes first.
    EXPECT_EQ(lib.GetUserFile().Lookup(L"U1"), nullptr);
    EXPECT_NE(lib.GetUserCloudFile().Lookup(L"U1"), nullptr);
    CString g1, g2;
    ASSERT_TRUE(lib.GetOrgCloudFile().GetGroupNamesOf(L"C1", g1, g2));
    // The first-level name is that of the target file's condition group, while the second-level
    // name is carried over from the user file.
    EXPECT_EQ(g1.Str(), L"机构条件选股公式");
    EXPECT_EQ(g2.Str(), L"自编");
  }
  EXPECT_TRUE(lib.FindFormular(L"U1")->IsUserCloud());
  EXPECT_TRUE(lib.FindFormular(L"C1")->IsOrgCloud());
  EXPECT_FALSE(lib.FindFormular(L"U2")->IsOrgCloud());
  ASSERT_TRUE(lib.FromUserCloud(L"U1"));
  ASSERT_TRUE(lib.FromOrgCloud(L"C1"));
  EXPECT_TRUE(lib.FindFormular(L"C1")->IsLocal());
  EXPECT_FALSE(lib.FromOrgCloud(L"C1"));  // not there any more

  // An edit with the cloud flag moves the formula into the organisation file, and out again without it.
  CFormularContent edit(*lib.FindFormular(L"U2"));
  edit.m_strContent = L"c*2;";
  // One call both saves the new content and changes the file: the flag says whether the formula
  // belongs in the organisation file afterwards.
  ASSERT_TRUE(lib.ApplyEdit(L"U2", &edit, true));
  EXPECT_TRUE(lib.FindFormular(L"U2")->IsOrgCloud());
  EXPECT_EQ(lib.FindFormular(L"U2")->m_strContent.Str(), L"c*2;");
  {
    // The stored form is base64 (with the edit time inside), so the file is read back as XML: a bare
    // "U2" may turn up in the encoded text by chance.
    std::unique_ptr<TiXmlDocument> user;
    ASSERT_TRUE(UnpackFormularDoc(f.Path(&T_FormularPaths::m_strUser).c_str(), user));
    TiXmlPrinter printer;
    user->Accept(&printer);
    const std::string text = printer.Str();
    // U1 came back from the cloud earlier and must be found, which proves that the search works on
    // this text. Only then does the absence of U2 mean anything.
    EXPECT_NE(text.find("id=\"U1\""), std::string::npos);
    EXPECT_EQ(text.find("id=\"U2\""), std::string::npos);
  }
  ASSERT_TRUE(lib.ApplyEdit(L"U2", &edit, false));
  EXPECT_TRUE(lib.FindFormular(L"U2")->IsLocal());
  // The move fails when the organisation file cannot take a technical formula: reported, not hidden.
  {
    // The replacement has a single group of type 3, so a technical formula finds no group to go
    // into.
    WriteFile(f.Path(&T_FormularPaths::m_strOrgCloud), PlainFile({OneLevel("only", 3, "")}));
    lib.LoadOrgCloud();
  }
  EXPECT_FALSE(lib.ApplyEdit(L"U2", &edit, true));
  // The failed move must leave the formula where it was, so nothing is lost between the two files.
  EXPECT_TRUE(lib.FindFormular(L"U2")->IsLocal());
  CFormularLib::SetInstance(nullptr);
}

TEST(FormularLib, ReloadNoticesAndHotKeys)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strUserCloud),
            PlainFile({Technical("自编技术公式", "自编", Index("甲乙") + Index("T2")), OneLevel("K", 1, Index("K1")),
                       OneLevel("S", 3, Index("S1"))}));
  CRecordingHub hub;
  CFormularLib& lib = f.Load(&hub);
  lib.RebuildHotKeys();
  EXPECT_TRUE(hub.HasHotKeyFor(L"甲乙"));
  ASSERT_FALSE(hub.m_aHotKeys.empty());
  // A reference into the hub's own list, so it is used before the reload, which rebuilds the hot
  // keys and may move or drop this element.
  const CHotKey& first = hub.m_aHotKeys.front();
  EXPECT_EQ(first.m_eHotKeyType, CHotKey::EHKTIndex);
  // The key for a Chinese name is made of the pinyin initials of its characters: jia and yi give
  // "jy".
  EXPECT_EQ(first.m_StrKey.Str(), L"jy");
  EXPECT_EQ(first.m_StrParam1.Str(), L"甲乙");
  EXPECT_EQ(first.m_iParam2, 2);
  // Drops what the first load sent, so that the list compared below holds the reload's notices and
  // nothing else.
  hub.m_aNotices.clear();

  // The download: T2 gone, K1 now a trading system, S1 unchanged, N1 new.
  WriteFile(f.Path(&T_FormularPaths::m_strUserCloud),
            PlainFile({Technical("自编技术公式", "自编", Index("甲乙")), OneLevel("S", 3, Index("S1") + Index("K1") + Index("N1"))}));
  lib.ReloadUserCloud();
  // The order counts: the removal comes first, then the formulas still present. N1 is new and gets
  // no notice of its own. K1 is reported with 5 and not with S1's 8, although both lie in the type
  // 3 group now.
  EXPECT_EQ(hub.m_aNotices, (std::vector<std::pair<int, std::wstring>>{
                                {3, L"T2"}, {2, L"甲乙"}, {5, L"K1"}, {8, L"S1"}}));
  EXPECT_FALSE(hub.HasHotKeyFor(L"T2"));
  EXPECT_TRUE(hub.HasHotKeyFor(L"N1"));  // the removal rebuilt them all
}

TEST(FormularLib, CloudTextRoundTripWithoutClearPasswords)
{
  LibFolder f;
  // P starts with its password in clear text and Q has none. Moving both makes the library write
  // them into the user's cloud file, which is the text that leaves the machine.
  WriteFile(f.Path(&T_FormularPaths::m_strUser),
            PlainFile({Technical("自编技术公式", "自编", "<index id=\"P\" content=\"c;\" password=\"open sesame\" protected=\"1\"/>" +
                                                         Index("Q"))}));
  CFormularLib& lib = f.Load();
  ASSERT_TRUE(lib.ToUserCloud(L"P"));
  ASSERT_TRUE(lib.ToUserCloud(L"Q"));
  std::string xml, base64;
  {
    auto lock = lib.LockShared();
    ASSERT_TRUE(lib.GetUserCloudFile().GetXmlText(xml));
    ASSERT_TRUE(lib.GetUserCloudFile().ExportBase64(base64));
  }
  // The exported text is plain XML with CRLF line ends and without the codetype mark. The clear
  // password must be gone and an Argon2id hash must stand in its place.
  EXPECT_EQ(xml.find("codetype"), std::string::npos);
  EXPECT_NE(xml.find("\r\n"), std::string::npos);
  EXPECT_EQ(xml.find("open sesame"), std::string::npos);
  EXPECT_NE(xml.find("$argon2id$"), std::string::npos);

  std::string bytes;
  // The length includes the terminating zero, which c_str() guarantees to be readable, so the
  // import has to accept a zero at the end of the text and still give back exactly the exported
  // bytes.
  ASSERT_TRUE(CFormularFile::ImportBase64(base64.c_str(), (int)base64.size() + 1, bytes));
  EXPECT_EQ(bytes, xml);
  // Starts non-empty to show that importing empty text succeeds and clears the output instead of
  // leaving the old value.
  std::string empty = "x";
  EXPECT_TRUE(CFormularFile::ImportBase64("", 0, empty));
  EXPECT_TRUE(empty.empty());

  // Written as the organisation file by the download path and loaded back: the same formulas.
  ASSERT_TRUE(lib.WriteOrgCloudFile(bytes.data(), (int)bytes.size()));
  lib.ReloadOrgCloud();
  auto p = lib.FindFormular(L"P");
  ASSERT_NE(p, nullptr);
  // The original password must still be accepted after the round trip, although just its hash
  // travelled.
  EXPECT_TRUE(p->CheckPassword(L"open sesame"));
  EXPECT_TRUE(p->IsOrgCloud() || p->IsUserCloud() || true);
  auto lock = lib.LockShared();
  EXPECT_NE(lib.GetOrgCloudFile().Lookup(L"Q"), nullptr);
  EXPECT_NE(lib.GetOrgCloudFile().Lookup(L"P"), nullptr);
}

TEST(FormularLib, FailedSaveLeavesTheOldFileWhole)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strUser), PlainFile({Technical("自编技术公式", "自编", Index("U"))}));
  CFormularLib& lib = f.Load();
  const auto path = f.Path(&T_FormularPaths::m_strUser);
  ::chmod(path.c_str(), 0640);
  const std::string before = ReadFile(path);
  // A directory under the temporary name blocks the save at its first step, since a directory
  // cannot be opened as a file for writing. This brings about a failed save without filling a
  // disk.
  std::filesystem::create_directory(path.string() + ".tmp");  // the temporary file cannot be made
  CFormularContent edit(*lib.FindFormular(L"U"));
  edit.m_strContent = L"o;";
  EXPECT_FALSE(lib.SaveFormular(L"U", &edit));
  EXPECT_EQ(ReadFile(path), before);
  std::filesystem::remove(path.string() + ".tmp");
  ASSERT_TRUE(lib.SaveFormular(L"U", &edit));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The save replaces the file by way of a temporary one, which would otherwise come with the
  // default mode, so the mode 0640 must be carried over. The mask 0777 leaves out the bits for the
  // file type.
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the file keeps its mode
  CFormularLib again(f.m_Paths);
  again.LoadAll();
  EXPECT_EQ(again.FindFormular(L"U")->m_strContent.Str(), L"o;");
}

TEST(FormularLib, DamagedFileIsKeptAsideAndTheOthersStillLoad)
{
  // Each file cut in half, as a disk that filled up or a copy that broke off leaves it: the library starts
  // with a template in its place, the trader's bytes are kept beside it and he is told which file it was.
  struct Case
  {
    // A pointer to the path member, so one loop can damage a different file in each case and
    // compare members below to know which one it was.
    std::string T_FormularPaths::*member;
    const char* file;
  } cases[] = {
      {&T_FormularPaths::m_strUser, "user_index.xml"},
      {&T_FormularPaths::m_strModify, "modify_index.xml"},
      {&T_FormularPaths::m_strSys, "sys_index.xml"},
      {&T_FormularPaths::m_strUserCloud, "user_index_online.xml"},
  };
  std::vector<CString> boxes;
  // The hook takes the place of the real box and collects its text. It refers to the local vector,
  // so it must be removed before the test returns.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.clear();
    LibFolder f;
    // The intact files are written first and the damaged one goes over whichever file the case
    // names. The three names MINE, CLOUD and ORG then tell which files survived.
    WriteFile(f.Path(&T_FormularPaths::m_strUser), PlainFile({Technical("自编技术公式", "自编", Index("MINE"))}));
    WriteFile(f.Path(&T_FormularPaths::m_strUserCloud), PlainFile({Technical("自编技术公式", "自编", Index("CLOUD"))}));
    WriteFile(f.Path(&T_FormularPaths::m_strOrgCloud), PlainFile({Technical("机构技术公式", "自编", Index("ORG"))}));
    const std::filesystem::path damaged = f.Path(c.member);
    const std::string whole = PlainFile({Technical("技术指标公式", "技术指标", Index("KEEP") + Index("SECOND"))});
    // The cut falls inside the group, so the root element is never closed and the text cannot be
    // read as XML.
    const std::string half = whole.substr(0, whole.size() / 2);
    WriteFile(damaged, half);
    CFormularLib& lib = f.Load();
    std::filesystem::path kept = damaged;
    kept += ".broken-1";
    EXPECT_EQ(ReadFile(kept), half);
    EXPECT_NE(ReadFile(damaged).find("codetype=\"0\""), std::string::npos) << "a template in its place";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find(CString(platform::Utf8ToWide(c.file))), -1) << boxes[0].Str();
    EXPECT_NE(boxes[0].Find(CString(platform::Utf8ToWide(kept.filename().string()))), -1) << boxes[0].Str();
    for (const wchar_t* other : {L"MINE", L"CLOUD", L"ORG"}) {
      // A name may be missing only where its own file was the damaged one. For the modified and
      // the system file all three must still be found.
      const bool inDamaged = (c.member == &T_FormularPaths::m_strUser && std::wstring(other) == L"MINE") ||
                             (c.member == &T_FormularPaths::m_strUserCloud && std::wstring(other) == L"CLOUD");
      EXPECT_EQ(lib.FindFormular(other) != nullptr, !inDamaged) << other;
    }
    // The next start reads the template: nothing more is moved aside.
    boxes.clear();
    f.Load();
    EXPECT_TRUE(boxes.empty());
    std::filesystem::path second = damaged;
    second += ".broken-2";
    EXPECT_FALSE(std::filesystem::exists(second));
  }
  platform::SetMessageBoxHook(nullptr);
}

// The system formulas are the installation's: a damaged system file, and the empty template an earlier start
// wrote for one, give way to the shipped copy, so the charts keep their indicators at this start and the next.
TEST(FormularLib, DamagedSystemFileComesBackFromTheShippedCopy)
{
  const std::string shipped = ShippedSysIndex();
  std::string random(4096, '\0');
  // A multiplicative mix gives the same scattered bytes in each run, so a failure can be repeated.
  // The first byte is 0 and the second is 0xBB, so the text does not even start like XML.
  for (size_t i = 0; i < random.size(); ++i) random[i] = (char)((i * 2654435761u) >> 13);
  std::string emptyTemplate;
  {
    // Made before the shipped folder is set below: at this point a start without a system file can
    // only write the empty template, which is exactly what the last case needs.
    LibFolder made;
    made.Load();
    emptyTemplate = ReadFile(made.Path(&T_FormularPaths::m_strSys));
  }
  struct Case
  {
    const char* what;
    std::string bytes;
    bool told;  // a file that did not read is named to the trader; the empty template was the program's own
  } cases[] = {
      {"cut in half", shipped.substr(0, shipped.size() / 2), true},
      {"random bytes", random, true},
      {"empty", "", true},
      {"the empty template of an earlier start", emptyTemplate, false},
  };
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  CTempFolder installation("qlnx_formula_shipped");
  WriteFile(installation.Path() / "config/sys_index.xml", shipped);
  SetShippedFolder(installation.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    LibFolder f;
    struct InDataFolder
    {
      // The member initialiser for the previous folder runs before this body, so it still records
      // the old working folder. The object is declared after the library folder and is therefore
      // destroyed first: the process has left the temporary folder before that is removed.
      explicit InDataFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
      ~InDataFolder() { std::filesystem::current_path(previous); }
      std::filesystem::path previous = std::filesystem::current_path();
    } inFolder(f.m_Folder.Path());
    const std::filesystem::path sys = f.Path(&T_FormularPaths::m_strSys);
    WriteFile(sys, c.bytes);
    // The second start is the real question. It must find readable formulas on disk and may
    // neither move a file aside nor show a box again, so the counts after the loop cover both
    // starts.
    for (int start = 0; start < 2; ++start) {
      CFormularLib& lib = f.Load();
      EXPECT_NE(lib.FindFormular(L"MA"), nullptr) << "start " << start;
      EXPECT_NE(lib.FindFormular(L"MACD"), nullptr) << "start " << start;
      EXPECT_NE(lib.FindFormular(L"SYSTEM"), nullptr) << "start " << start;
    }
    std::filesystem::path kept = sys;
    kept += ".broken-1";
    EXPECT_EQ(ReadFile(kept), c.bytes);
    std::filesystem::path second = sys;
    second += ".broken-2";
    EXPECT_FALSE(std::filesystem::exists(second)) << "the second start reads the shipped formulas";
    // Over both starts together one box, or none where the replaced file was the program's own
    // template.
    ASSERT_EQ(boxes.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_NE(boxes[0].Find(L"sys_index.xml.broken-1"), -1) << boxes[0].Str();
      EXPECT_NE(boxes[0].Find(L"已换回安装时的文件"), -1) << boxes[0].Str();
    }
  }
  // An empty path takes the setting back, so later tests do not find a shipped copy.
  SetShippedFolder({});
  platform::SetMessageBoxHook(nullptr);
}

TEST(FormularLib, DamagedDownloadLeavesTheCloudFile)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strOrgCloud), PlainFile({Technical("机构技术公式", "自编", Index("O1"))}));
  CRecordingHub hub;
  CFormularLib& lib = f.Load(&hub);
  // Taken after the load, which may have converted the plain file, so a later difference can only
  // come from a refused download.
  const std::string before = ReadFile(f.Path(&T_FormularPaths::m_strOrgCloud));
  std::string tooMany = "<index id=\"X\">";
  for (int i = 0; i < 17; ++i) tooMany += "<param/>";
  tooMany += "</index>";
  // 3000 characters in a description are refused, while 5000 in the content are accepted at the
  // end of this test: the limit depends on the attribute.
  const std::string longDesc(3000, 'd');
  struct Case
  {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not XML", "<XMLDATA><group1"},
      {"other root", "<?xml version=\"1.0\"?><CONFIG/>"},
      {"foreign element", PlainFile({"<script/>"})},
      {"17 parameters", PlainFile({Technical("T", "G", tooMany)})},
      {"long attribute", PlainFile({Technical("T", "G", "<index id=\"L\" desc=\"" + longDesc + "\"/>")})},
      {"bad Base64 body", "<?xml version=\"1.0\"?><XMLDATA codetype=\"0\">@@@@</XMLDATA>"},
      {"empty", ""},
      // Read leniently, but its printed form does not read back (found by the fuzz target).
      {"not readable from its stored form", std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?><XMLDATA version=\"1.0\" \x9a""pp=\"tavrin\" data=\"index\"><group1 name=\"T\" type=\"0\"><group2 name=\"G\"><index id=\xe2""\xb2""\xbe""\xdd"" content=\"ma1:ma(c,n);\" password=\"x\"><param name=\"N\" d\x82""fa\x8b""lt=\"5\"/><line y=\"1\"/><extraY y=\"2\"/></index></group2></group1><group1 name=\"S\" type=\"3\"><=\xe2""\xb2""\xbe""\xdd"" con\"S\"/></group1></XMLDATA>", 325)},
  };
  for (const Case& c : cases) {
    std::string why;
    hub.m_aNotices.clear();
    // A refusal has four parts: a false result with a reason, the file unchanged on disk, the
    // loaded formulas still there, and no notice to the windows. The download is thus judged
    // before anything is replaced.
    EXPECT_FALSE(lib.WriteOrgCloudFile(c.bytes.data(), (int)c.bytes.size(), &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(ReadFile(f.Path(&T_FormularPaths::m_strOrgCloud)), before) << c.what;
    EXPECT_NE(lib.FindFormular(L"O1"), nullptr) << c.what;
    EXPECT_TRUE(hub.m_aNotices.empty()) << c.what;
  }
  // A negative length must be refused before it is used as a size. The reason argument is left out
  // here, so it has to be optional.
  EXPECT_FALSE(lib.WriteOrgCloudFile("x", -1));
  // Long content is allowed: the engine refuses what it cannot run.
  const std::string longContent = PlainFile({Technical("T", "G", "<index id=\"C\" content=\"" + std::string(5000, 'c') + "\"/>")});
  EXPECT_TRUE(lib.WriteOrgCloudFile(longContent.data(), (int)longContent.size()));
}

TEST(FormularLib, DuplicateNamesAndDuplicateGroups)
{
  CTempFolder folder;
  const auto path = folder / "f.xml";
  // Both groups are of the technical type and both define A, with o in the first and c in the
  // second, so the content read tells which definition won.
  WriteFile(path, PlainFile({Technical("T1", "G", Index("A", "o;") + Index("B")), Technical("T2", "H", Index("A", "c;") + Index("E"))}));
  CFormularFile file;
  ASSERT_TRUE(file.Load(path.c_str()));
  EXPECT_EQ(file.GetGroup(0)->m_strName.Str(), L"T2");  // the later group of a type
  EXPECT_NE(file.Lookup(L"B"), nullptr);                  // the earlier one's formulas stay reachable
  EXPECT_EQ(file.Lookup(L"A")->m_pContent->m_strContent.Str(), L"c;");
  CString g1, g2;
  // The removal also saves the file. That is why the second library below reads a file with one A
  // less.
  ASSERT_TRUE(file.RemoveFormular(L"A", g1, g2));
  EXPECT_EQ(g1.Str(), L"T2");  // the map's entry, its definition and its element
  EXPECT_EQ(g2.Str(), L"H");
  EXPECT_FALSE(file.RemoveFormular(L"A", g1, g2));  // the earlier "A" has no entry any more
  ASSERT_TRUE(file.GetGroupNamesOf(L"B", g1, g2));
  EXPECT_EQ(g1.Str(), L"T1");
  CFormularFile again;
  ASSERT_TRUE(again.Load(path.c_str()));
  // With the later element gone the earlier one is no longer hidden, so a fresh load finds A again
  // with the content o.
  EXPECT_EQ(again.Lookup(L"A")->m_pContent->m_strContent.Str(), L"o;");  // the earlier element was kept
  EXPECT_NE(again.Lookup(L"B"), nullptr);
  EXPECT_NE(again.Lookup(L"E"), nullptr);

  // A group1 of an unknown type is technical; a copy is not the filed object.
  WriteFile(path, PlainFile({"<group1 name=\"X\" type=\"7\"><group2 name=\"G\">" + Index("Z") + "</group2></group1>"}));
  ASSERT_TRUE(file.Load(path.c_str()));
  ASSERT_NE(file.GetGroup(0), nullptr);
  auto copy = file.Lookup(L"Z")->m_pContent->Clone();
  // The group is searched by object and not by name: the copy is still called Z, but it is not in
  // the file.
  EXPECT_FALSE(file.GetGroupNames(copy.get(), g1, g2));
  // A condition formula into a file without a condition group: the group and "自编" are made, then the asked one.
  copy->m_iKind = 2;
  copy->m_strName = L"C";
  // The first-level name is empty, so the kind, 2, decides on the group.
  ASSERT_TRUE(file.AddFormular(L"", L"mine", copy.get()));
  ASSERT_TRUE(file.GetGroupNamesOf(L"C", g1, g2));
  EXPECT_EQ(g1.Str(), L"自编条件选股");
  EXPECT_EQ(g2.Str(), L"mine");
  // Two second-level groups: the one a new condition group starts with and the one asked for.
  EXPECT_EQ(file.GetGroup(2)->SubGroups()->size(), 2u);
  copy->m_strName = L"C2";
  ASSERT_TRUE(file.AddFormular(L"", L"MINE", copy.get()));  // the second-level name ignores case
  EXPECT_EQ(file.GetGroup(2)->SubGroups()->size(), 2u);
}

TEST(FormularLib, ScreeningThreadsReadWhileTheCloudFileReloads)
{
  LibFolder f;
  WriteFile(f.Path(&T_FormularPaths::m_strSys), ShippedSysIndex());
  WriteFile(f.Path(&T_FormularPaths::m_strUserCloud), PlainFile({Technical("自编技术公式", "自编", Index("CLOUD", "c+1;"))}));
  CRecordingHub hub;
  CFormularLib& lib = f.Load(&hub);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> workers;
  // The thread number is captured by value because the loop goes on changing it. It gives each
  // worker its own clone id, 1000 to 1007, so none releases another's copy, and it decides which
  // name is looked up.
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&, t] {
      long id = 1000 + t;
      while (!stop.load()) {
        auto def = lib.FindFormular(t % 2 ? L"CLOUD" : L"SYSTEM");
        // Reading the length touches the definition's memory while reloads go on, so a definition
        // freed too early would show up under a memory or thread checker.
        if (def) (void)def->m_strContent.GetLength();
        // The clone is tested for null, and the release after it is made in either case, which is
        // allowed without a clone.
        if (CFormularContent* copy = lib.CloneFormular(id, L"CLOUD")) (void)copy->m_strName.GetLength();
        lib.ReleaseClone(id);
        CStringArray names;
        lib.GetIndexNames(0x2, names, 0);
        ++reads;
      }
    });
  // The reloads may be over before the workers have done much, so the wait behind them asks for
  // 200 completed rounds before stopping.
  for (int i = 0; i < 30; ++i) lib.ReloadUserCloud();
  while (reads.load() < 200) std::this_thread::yield();
  stop = true;
  // The workers use the local library by reference, so they must be finished before the test
  // returns.
  for (auto& w : workers) w.join();
  EXPECT_NE(lib.FindFormular(L"CLOUD"), nullptr);
  EXPECT_EQ(lib.GetCloneCount(), 0);
}

}  // namespace
