/*
 * Exercises a store of marks per merchandise, from its text keys to the XML file behind it. The
 * store answers by market and code, and also offers a map by merchandise pointer that depends on a
 * model knowing the merchandise. An accepted change updates the marks in memory, edits the loaded
 * document in place, writes the file and tells the listeners, while an equal or refused mark does
 * none of this. Most tests build the store through one fixture helper, which writes a body, sets
 * the model and loads, in that order. The result is then checked through the store, through the
 * listeners' records and by parsing the file again.
 */
#include "features/userdata/MerchMarkManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <sstream>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TempFolder.h"
#include "tests/userdata/BlockTestModel.h"

namespace {

CString MarkPathW(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

std::string MarkReadAll(const std::filesystem::path& p)
{
  // Read as raw bytes, so that before and after comparisons show any change at all, line ends
  // included.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void MarkWriteAll(const std::filesystem::path& p, const std::string& bytes)
{
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps its own copy of every argument, because the references passed in need not stay valid after
// the call.
struct RecordingMarkListener : CMerchMarkChangeListener
{
  struct Call
  {
    int market;
    CString code;
    T_MarkData old;
  };
  void OnMerchMarkChanged(int iMarketId, const CString& StrCode, const T_MarkData& oldMark) override
  {
    calls.push_back({iMarketId, StrCode, oldMark});
  }
  std::vector<Call> calls;
};

// The mark elements of the file, as "key/type/tip" ("-" for a missing tip).
std::vector<std::string> MarkElements(const std::filesystem::path& p)
{
  TiXmlDocument doc;
  std::vector<std::string> out;
  const std::string text = MarkReadAll(p);
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = doc.RootElement();
  // A file without a root gives an empty result and no crash. Elements are returned in file order,
  // which lets a test tell which of two elements with the same key was edited.
  for (const TiXmlElement* e = root ? root->FirstChildElement("mark") : nullptr; e; e = e->NextSiblingElement("mark")) {
    // Attribute returns null for a missing attribute, so a missing tip shows as "-" and an empty
    // one as nothing after the slash.
    const char* tip = e->Attribute("markTip");
    out.push_back(std::string(e->Attribute("merchId") ? e->Attribute("merchId") : "?") + "/" +
                  (e->Attribute("markType") ? e->Attribute("markType") : "?") + "/" + (tip ? tip : "-"));
  }
  return out;
}

const char kMarksHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"markData\">\n";

class MerchMarkManagerTest : public ::testing::Test, public CBlockTestModel
{
protected:
  void SetUp() override
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      told.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  // A store on this test's file holding the body under the envelope root (no file for a null body).
  std::unique_ptr<CMerchMarkManager> Store(const char* body, bool withModel = true)
  {
    // A null body leaves the disk alone, which serves two purposes: with no file the store starts
    // empty, and after earlier changes it reads back what they wrote.
    if (body) MarkWriteAll(file, std::string(kMarksHead) + body + "</XMLDATA>\n");
    auto store = std::make_unique<CMerchMarkManager>();
    // The model is set before loading. Leaving it out lets a test look at the merchandise map
    // while no model is there.
    if (withModel) store->SetMerchModel(&model);
    store->LoadFile(MarkPathW(file));
    return store;
  }

  CTempFolder folder{"qlnx_marks"};
  std::filesystem::path file = folder / "marks.xml";
  std::vector<CString> told;
};

TEST(MerchMarkKeyTest, KeysRoundTripAndBadKeysAreRefused)
{
  // The key is the market id padded with zeros to eight digits, followed by the code: 2002 and
  // 00005 give 00002002 and 00005 joined together.
  EXPECT_EQ(FormatMarkKey(1, L"600000"), CString(L"00000001600000"));
  EXPECT_EQ(FormatMarkKey(2002, L"00005"), CString(L"0000200200005"));
  // Eight digits of market id: a code beginning with digits stays the code.
  int market = -1;
  CString code;
  ASSERT_EQ(ParseMarkKey(L"0000200200005", market, code), 1);
  EXPECT_EQ(market, 2002);
  EXPECT_EQ(code, CString(L"00005"));
  // The first eight digits, 00001000, give market 1000, and the rest is the code 399001. Reading
  // digits for as long as they last would swallow the code as well.
  ASSERT_EQ(ParseMarkKey(L"00001000399001", market, code), 1);
  EXPECT_EQ(market, 1000);
  EXPECT_EQ(code, CString(L"399001"));
  ASSERT_EQ(ParseMarkKey(L"00000005HSIF", market, code), 1);
  EXPECT_EQ(code, CString(L"HSIF"));
  // The code ends at the first white space.
  ASSERT_EQ(ParseMarkKey(L"00000001600000 x", market, code), 1);
  EXPECT_EQ(code, CString(L"600000"));
  // The refused keys are an empty one, one with a market but no code, one without digits, and one
  // whose code would start with white space and so be empty.
  for (const wchar_t* bad : {L"", L"00000001", L"abc", L"00000001 "}) {
    SCOPED_TRACE(CString(bad).GetString());
    EXPECT_EQ(ParseMarkKey(bad, market, code), 0);
  }
}

TEST(MerchMarkKeyTest, MarksFromTypes)
{
  // A mark made from a type from 1 to 6 gets the matching circled number as its tip. Type 0 gets
  // an empty tip, which the store refuses until a text is supplied.
  EXPECT_EQ(T_MarkData(3), T_MarkData(3, L"③"));
  EXPECT_EQ(T_MarkData(1).m_StrTip, CString(L"①"));
  EXPECT_EQ(T_MarkData(6).m_StrTip, CString(L"⑥"));
  EXPECT_EQ(T_MarkData(0), T_MarkData(0, L""));
  // Types outside 0 to 6 all become the default mark, whose type is 7 and which means that there
  // is none.
  for (int type : {7, 8, -1, 100}) EXPECT_EQ(T_MarkData(type), T_MarkData()) << type;
  EXPECT_EQ(T_MarkData().m_iMarkType, 7);
}

TEST_F(MerchMarkManagerTest, LoadingFollowsTheFileRules)
{
  auto store = Store(
    "<mark merchId=\"00000001600000\" markType=\"2\" markTip=\"old\" />\n"   // numbered with a tip
    "<mark merchId=\"00000001600001\" markType=\"0\" />\n"                   // text without tip
    "<mark merchId=\"00000001600002\" markType=\"0\" markTip=\"\" />\n"      // text with empty tip
    "<mark merchId=\"00000001600003\" />\n"                                  // no type
    "<mark merchId=\"00000001600004\" markType=\"7\" />\n"                   // out of range
    "<mark merchId=\"00000001600004\" markType=\"0\" markTip=\"看好\" />\n"  // first valid one of the key
    "<mark merchId=\"00000001600004\" markType=\"5\" />\n"                   // the key is taken
    "<mark markType=\"1\" />\n"
    "<mark merchId=\"x\" markType=\"1\" />\n"
    "<other merchId=\"00002002000005\" markType=\"1\" />\n"
    "<mark merchId=\"0000200200005\" markType=\"4\" />\n"
    "<mark merchId=\"00000009123456\" markType=\"6\" />\n");  // not in the model
  // Skipped elements are not damage, so this file loads without a report.
  EXPECT_TRUE(told.empty());
  const struct
  {
    int market;
    const wchar_t* code;
    int type;  // 7: none
    const wchar_t* tip;
  } cases[] = {{1, L"600000", 2, L"②"},  {1, L"600001", 7, L""}, {1, L"600002", 7, L""},
               {1, L"600003", 7, L""},   {1, L"600004", 0, L"看好"}, {2002, L"00005", 4, L"④"},
               {9, L"123456", 6, L"⑥"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.code).GetString());
    T_MarkData mark;
    // Type 7 in a row means that no mark is expected, so GetMark returns 0 and the mark equals the
    // default. For 600000 the tip "old" from the file gives way to the sign of type 2.
    EXPECT_EQ(store->GetMark(c.market, c.code, mark), c.type == 7 ? 0 : 1);
    EXPECT_EQ(mark, c.type == 7 ? T_MarkData() : T_MarkData(c.type, c.tip));
  }
  // Four keys have a valid mark: 600000, 600004, 00005 and 123456. The last is unknown to the
  // model, which leaves three entries in the map by merchandise.
  EXPECT_EQ(store->GetKeyMarkMap().size(), 4u);
  // The merchandise map holds only what the model knows.
  const auto& byMerch = store->GetMerchMarkMap();
  EXPECT_EQ(byMerch.size(), 3u);
  EXPECT_EQ(byMerch.count(a[0]), 1u);
  EXPECT_EQ(byMerch.count(hk), 1u);
  T_MarkData mark;
  EXPECT_EQ(store->GetMark(a[4], mark), 1);
  // A null merchandise is answered with 0, so a caller may ask without checking first.
  EXPECT_EQ(store->GetMark(nullptr, mark), 0);
}

TEST_F(MerchMarkManagerTest, ChangesEditTheDocumentInPlaceAndTellTheListeners)
{
  auto store = Store(
    "<note keep=\"1\" />\n"
    "<mark merchId=\"00000001600000\" markType=\"2\" markTip=\"old\" />\n"
    "<mark merchId=\"00000001600001\" markType=\"1\" />\n"
    "<mark merchId=\"00000001600001\" markType=\"3\" />\n");
  // The map is asked for once before the changes begin, so the later checks show that an existing
  // map is updated and not merely built late.
  RecordingMarkListener first, second;
  store->AddListener(&first);
  store->AddListener(&second);
  store->AddListener(&first);  // once only
  store->AddListener(nullptr);
  (void)store->GetMerchMarkMap();

  // An equal mark: neither written nor told.
  const std::string before = MarkReadAll(file);
  // Setting an equal mark still returns 1, so the result tells that the mark is in force, not that
  // something was written.
  EXPECT_EQ(store->SetMark(a[1], 1), 1);
  EXPECT_EQ(MarkReadAll(file), before);
  EXPECT_TRUE(first.calls.empty());
  // Refused marks change nothing.
  for (const T_MarkData& bad : {T_MarkData(7, L""), T_MarkData(8, L"x"), T_MarkData(-1, L"x"), T_MarkData(0, L"")})
    EXPECT_EQ(store->SetMark(a[1], bad), 0) << bad.m_iMarkType;
  EXPECT_EQ(MarkReadAll(file), before);

  // A numbered mark loses its tip at its change; the first of two elements of one key is edited.
  EXPECT_EQ(store->SetMark(a[0], 5), 1);
  EXPECT_EQ(store->SetMark(a[1], T_MarkData(0, L"<看&涨>")), 1);
  EXPECT_EQ(store->SetMark(a[2], 3), 1);  // new: appended
  // The second element of 600001 keeps its type 3, since only the first one with a key is edited.
  // The new mark of 600002 is placed at the end.
  EXPECT_EQ(MarkElements(file), (std::vector<std::string>{"00000001600000/5/-", "00000001600001/0/<看&涨>",
                                                           "00000001600001/3/-", "00000001600002/3/-"}));
  // The element the store does not know survives, because the loaded document is edited and not
  // built anew from the marks.
  EXPECT_NE(MarkReadAll(file).find("<note keep=\"1\" />"), std::string::npos);
  // The attributes of a new element in the order key, type, tip.
  EXPECT_EQ(store->SetMark(a[3], T_MarkData(0, L"t")), 1);
  EXPECT_NE(MarkReadAll(file).find("<mark merchId=\"00000001600003\" markType=\"0\" markTip=\"t\" />"),
            std::string::npos);

  // One call for each of the four accepted changes. The equal and the refused marks added none,
  // and the listener registered twice heard each change once.
  ASSERT_EQ(first.calls.size(), 4u);
  EXPECT_EQ(second.calls.size(), 4u);
  EXPECT_EQ(first.calls[0].old, T_MarkData(2));
  EXPECT_EQ(first.calls[1].old, T_MarkData(1));
  // A merchandise that had no mark reports the default mark as its old one, so a listener can
  // recognise a first mark.
  EXPECT_EQ(first.calls[2].old, T_MarkData());
  EXPECT_EQ(first.calls[2].market, 1);
  EXPECT_EQ(first.calls[2].code, CString(L"600002"));
  // The merchandise map follows every change.
  EXPECT_EQ(store->GetMerchMarkMap().at(a[2]), T_MarkData(3));
  EXPECT_EQ(store->GetMerchMarkMap().at(a[1]), T_MarkData(0, L"<看&涨>"));

  // A removal unlinks only the first element of the key and tells once with the old mark...
  first.calls.clear();
  store->RemoveMark(a[1]);
  ASSERT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(first.calls[0].old, T_MarkData(0, L"<看&涨>"));
  // The merchandise leaves the map although a second element with its key is still in the file;
  // that one is not picked up before a reload.
  EXPECT_EQ(store->GetMerchMarkMap().count(a[1]), 0u);
  // ...so the second element counts at the next load.
  auto reread = Store(nullptr);
  T_MarkData mark;
  EXPECT_EQ(reread->GetMark(a[1], mark), 1);
  EXPECT_EQ(mark, T_MarkData(3));

  // A removal without a mark tells nobody but still writes.
  std::filesystem::remove(file);
  // The file was deleted just before, so its return shows that the removal wrote the document even
  // with no mark to take out.
  store->RemoveMark(a[4]);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(MerchMarkManagerTest, ListenersLeaveWhenDestroyed)
{
  auto store = Store(nullptr);
  RecordingMarkListener stays;
  store->AddListener(&stays);
  {
    RecordingMarkListener gone;
    store->AddListener(&gone);
    // The listener has to leave before its scope ends, since the store is given only a pointer to
    // it and the SetMark below would call a destroyed object. Removing null is accepted.
    store->RemoveListener(&gone);
    store->RemoveListener(nullptr);
  }
  EXPECT_EQ(store->SetMark(a[0], 1), 1);
  EXPECT_EQ(stays.calls.size(), 1u);
}

TEST_F(MerchMarkManagerTest, MarksOfUnknownMerchandiseAreKeptAndAnsweredByKey)
{
  auto store = Store(nullptr);
  EXPECT_EQ(store->SetMark(9, L"123456", 2), 1);
  EXPECT_EQ(store->SetMark(2002, L"00005", 1), 1);
  EXPECT_EQ(store->SetMark(1234, L"ABC", 6), 1);  // a four-digit market id
  T_MarkData mark;
  EXPECT_EQ(store->GetMarkByKey(9, L"123456", mark), 1);
  // Of the three marks only 00005 belongs to a merchandise of the model; the other two stay
  // reachable by market and code.
  EXPECT_EQ(store->GetMerchMarkMap().size(), 1u);
  EXPECT_EQ(MarkElements(file), (std::vector<std::string>{"00000009123456/2/-", "0000200200005/1/-",
                                                           "00001234ABC/6/-"}));
  auto reread = Store(nullptr);
  EXPECT_EQ(reread->GetMark(1234, L"ABC", mark), 1);
  EXPECT_EQ(mark, T_MarkData(6));
  // The mark was set by market and code and is found by pointer, so both ways lead to the same
  // key.
  EXPECT_EQ(reread->GetMark(hk, mark), 1);
}

TEST_F(MerchMarkManagerTest, TheFirstChangeWithoutAFileWritesTheEnvelopeAndOneMark)
{
  auto store = Store(nullptr);
  // Loading without a file creates nothing; the file appears with the first change.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(store->SetMark(a[0], 3), 1);
  TiXmlDocument doc;
  const std::string text = MarkReadAll(file);
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Value(), "XMLDATA");
  EXPECT_STREQ(doc.RootElement()->Attribute("data"), "markData");
  EXPECT_STREQ(doc.RootElement()->Attribute("app"), "tavrin");
  EXPECT_EQ(MarkElements(file), std::vector<std::string>{"00000001600000/3/-"});
  EXPECT_TRUE(told.empty());
}

TEST_F(MerchMarkManagerTest, DamagedFilesAreKeptAsideAndReported)
{
  // Both texts count as damaged: the first breaks off inside an attribute, the second is readable
  // XML but has no root element.
  const struct
  {
    const char* name;
    std::string bytes;
  } cases[] = {{"not XML", "<XMLDATA><mark merchId="},
               {"no element", "<?xml version=\"1.0\" ?>\n<!-- nothing -->\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    // Emptying the folder removes the copy kept by the previous round, so the number in the name
    // is 1 again each time.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    MarkWriteAll(file, c.bytes);
    auto store = Store(nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].Find(L"marks.xml.broken-1"), -1);
    EXPECT_EQ(MarkReadAll(folder / "marks.xml.broken-1"), c.bytes);
    // Changes are written into a new file with the envelope.
    EXPECT_EQ(store->SetMark(a[0], 2), 1);
    EXPECT_EQ(MarkElements(file), std::vector<std::string>{"00000001600000/2/-"});
  }
}

TEST_F(MerchMarkManagerTest, AFailedWriteLeavesTheOldFileWhole)
{
  auto store = Store("<mark merchId=\"00000001600000\" markType=\"2\" />\n");
  const std::string before = MarkReadAll(file);
  // New content goes to a file with ".tmp" added to the name first. A directory of that name makes
  // opening it fail, before the real file is touched.
  std::filesystem::create_directory(file.string() + ".tmp");  // the temporary's name is taken
  // The result is 1 even though nothing reached the disk: it speaks for the mark in memory, not
  // for the write.
  EXPECT_EQ(store->SetMark(a[1], 4), 1);
  EXPECT_EQ(MarkReadAll(file), before);
  T_MarkData mark;
  EXPECT_EQ(store->GetMark(a[1], mark), 1);  // kept in memory
}

TEST_F(MerchMarkManagerTest, TheMerchandiseMapWaitsForTheModel)
{
  auto store = Store("<mark merchId=\"00000001600000\" markType=\"2\" />\n", false);
  EXPECT_TRUE(store->GetMerchMarkMap().empty());
  EXPECT_EQ(store->SetMark(a[1], 1), 1);  // not mirrored while the map is not valid
  // With the model present the map is built from all keys held by then: 600000 from the file and
  // 600001 set while there was no model, which makes two.
  store->SetMerchModel(&model);
  EXPECT_EQ(store->GetMerchMarkMap().size(), 2u);
}

}  // namespace
