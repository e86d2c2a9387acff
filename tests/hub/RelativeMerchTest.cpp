// The related-merchandise lists: entries read from XML (codes, types, the envelope), resolution by breed and
// report type, the relation mask and the order of the answers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <tinyxml.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hub/RelativeMerch.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "tests/common/PrintCString.h"

namespace {

// One market of the test model: its id, its m_iMarketKind and the codes to add to it.
struct RelMarket
{
  int id;
  int kind;
  std::vector<const wchar_t*> codes;
};

// Breed 1: Shanghai A (1000, ChinaStock), Shenzhen A (1001, ChinaStock), Shanghai warrants (1002, WarrantCn);
// breed 2: Hong Kong stocks (2002, HongKongStock), Hong Kong warrants (2003, WarrantHk); breed 3: another China
// stock market (3000).
void BuildRelModel(CMerchManager& model)
{
  // The outer number is the breed id, which is what src_market and dst_market in the XML entries
  // refer to; the market ids such as 1000 appear only in the model. 600000 and 900901 share market
  // 1000, while 200002 sits in 1001, which the A/B cases depend on.
  const std::vector<std::pair<int, std::vector<RelMarket>>> breeds = {
      {1, {{1000, 1, {L"600000", L"900901"}}, {1001, 1, {L"000002", L"200002", L"600001"}}, {1002, 6, {L"580001"}}}},
      {2, {{2002, 4, {L"00700", L"00939"}}, {2003, 7, {L"12345", L"12346", L"12347"}}}},
      {3, {{3000, 1, {L"700001"}}}},
  };
  int breedShow = 0;
  for (const auto& [breedId, markets] : breeds) {
    auto breed = std::make_unique<CBreed>();
    breed->m_iBreedId = breedId;
    breed->m_iShowId = breedShow++;
    // The raw pointer is taken before the unique_ptr is moved into the model, because the markets
    // are added to the breed afterwards.
    CBreed* b = breed.get();
    model.AddBreed(std::move(breed));
    int show = 0;
    for (const RelMarket& m : markets) {
      auto market = std::make_unique<CMarket>(b);
      market->m_iMarketId = m.id;
      // Show ids restart at 0 within each breed and follow the order of the table.
      market->m_iShowId = show++;
      market->m_iMarketKind = m.kind;
      // The merchandise goes in while market still owns the object; after the move into the breed
      // below, the pointer is empty.
      for (const wchar_t* code : m.codes) {
        CMerchInfo info;
        info.m_iMarketId = m.id;
        info.m_StrCode = code;
        market->AddMerch(info);
      }
      b->AddMarket(std::move(market));
    }
  }
}

// Looks a code up by its real market id, not by the breed number used in the XML.
CMerch* Merch(const CMerchManager& model, const wchar_t* code, int market)
{
  // Starts as null because the result of FindMerch is not looked at here.
  CMerch* merch = nullptr;
  model.FindMerch(code, market, merch);
  return merch;
}

// Parses one element that is meant to be accepted. The check is a non-fatal EXPECT, since gtest's
// ASSERT macros cannot be used in a function that returns a value; a rejected element fails the
// test, but the entry is still returned.
CRelativeMerch Entry(const char* xml)
{
  // The document is gone once this function returns, while the entry goes on being used by the
  // callers.
  TiXmlDocument doc;
  doc.Parse(xml);
  CRelativeMerch entry;
  EXPECT_TRUE(entry.FromXml(doc.RootElement())) << xml;
  return entry;
}

// Checks reading alone, without a model, so an entry can be accepted here although its codes match
// nothing.
TEST(RelativeMerch, FromXml)
{
  // The relation numbers are separate bits (warrant 1, A/B 2, A/H 4), which lets them be combined
  // into a mask. A four-digit code is padded only on a side whose market is 2: "0700" becomes
  // "00700" there but stays "0700" with market 1. A missing src_code still gives an accepted entry
  // with an empty code, whereas a missing type, a type in other letter case or another element
  // name is refused.
  const struct
  {
    const char* xml;
    int accepted;
    int relation;
    const wchar_t* src;
    const wchar_t* dst;
  } cases[] = {
      {"<Relative type=\"A/H\" src_code=\"600000\" src_market=\"1\" dst_code=\"0700\" dst_market=\"2\"/>", 1, 4, L"600000", L"00700"},
      {"<Relative type=\"A/H\" src_code=\"0700\" src_market=\"1\" dst_code=\"00700\" dst_market=\"2\"/>", 1, 4, L"0700", L"00700"},
      {"<Relative type=\"warrant\" src_code=\"0939\" src_market=\"2\" dst_code=\"12345\" dst_market=\"2\"/>", 1, 1, L"00939", L"12345"},
      {"<Relative type=\"A/B\" src_market=\"1\" dst_code=\"900901\" dst_market=\"1\"/>", 1, 2, L"", L"900901"},
      {"<Relative type=\"Warrant\" src_code=\"600000\" src_market=\"1\" dst_code=\"580001\" dst_market=\"1\"/>", 0, 0, L"", L""},
      {"<Relative src_code=\"600000\" src_market=\"1\" dst_code=\"580001\" dst_market=\"1\"/>", 0, 0, L"", L""},
      {"<Pair type=\"A/H\" src_code=\"600000\" src_market=\"1\" dst_code=\"00700\" dst_market=\"2\"/>", 0, 0, L"", L""},
  };
  for (const auto& c : cases) {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    CRelativeMerch entry;
    EXPECT_EQ(entry.FromXml(doc.RootElement()), c.accepted) << c.xml;
    // A refused row has only placeholder values in its other columns.
    if (!c.accepted) continue;
    EXPECT_EQ(entry.m_iRelation, c.relation) << c.xml;
    EXPECT_EQ(entry.m_StrSrcCode, CString(c.src)) << c.xml;
    EXPECT_EQ(entry.m_StrDstCode, CString(c.dst)) << c.xml;
  }
}

// Runs entries through Resolve against the model. States 2 and 3 both mean a usable pair and
// differ in which side takes the first role; 1 means that the pair does not hold.
TEST(RelativeMerch, ResolveByBreedAndReportType)
{
  CMerchManager model;
  BuildRelModel(model);
  // For a warrant the stock is first: 600000 with 580001 gives 2, the reverse 3. For A/B the share
  // in the market with the lower id is first, so 600000 (1000) with 200002 (1001) gives 2. Two
  // codes in the same market, or in different breeds, give 1 for A/B. For A/H the share from breed
  // 1 is first.
  const struct
  {
    const char* name;
    const char* xml;
    int state;
  } cases[] = {
      {"warrant, stock first", "<Relative type=\"warrant\" src_code=\"600000\" src_market=\"1\" dst_code=\"580001\" dst_market=\"1\"/>", 2},
      {"warrant, warrant first", "<Relative type=\"warrant\" src_code=\"580001\" src_market=\"1\" dst_code=\"600000\" dst_market=\"1\"/>", 3},
      {"Hong Kong warrant", "<Relative type=\"warrant\" src_code=\"0939\" src_market=\"2\" dst_code=\"12345\" dst_market=\"2\"/>", 2},
      {"warrant on a warrant", "<Relative type=\"warrant\" src_code=\"580001\" src_market=\"1\" dst_code=\"580001\" dst_market=\"1\"/>", 1},
      {"A/B across markets, lower id first", "<Relative type=\"A/B\" src_code=\"600000\" src_market=\"1\" dst_code=\"200002\" dst_market=\"1\"/>", 2},
      {"A/B, higher id first", "<Relative type=\"A/B\" src_code=\"200002\" src_market=\"1\" dst_code=\"600000\" dst_market=\"1\"/>", 3},
      {"A/B in one market", "<Relative type=\"A/B\" src_code=\"600000\" src_market=\"1\" dst_code=\"900901\" dst_market=\"1\"/>", 1},
      {"A/B across breeds", "<Relative type=\"A/B\" src_code=\"600000\" src_market=\"1\" dst_code=\"700001\" dst_market=\"3\"/>", 1},
      {"A/H", "<Relative type=\"A/H\" src_code=\"600000\" src_market=\"1\" dst_code=\"0700\" dst_market=\"2\"/>", 2},
      {"H/A", "<Relative type=\"A/H\" src_code=\"0700\" src_market=\"2\" dst_code=\"600000\" dst_market=\"1\"/>", 3},
      {"code not in the breed", "<Relative type=\"A/H\" src_code=\"600000\" src_market=\"2\" dst_code=\"0700\" dst_market=\"2\"/>", 1},
      {"no such breed", "<Relative type=\"A/H\" src_code=\"600000\" src_market=\"9\" dst_code=\"0700\" dst_market=\"2\"/>", 1},
  };
  for (const auto& c : cases) {
    // Each row gets a fresh entry, because the state is stored in the entry itself.
    CRelativeMerch entry = Entry(c.xml);
    entry.Resolve(model);
    EXPECT_EQ(entry.m_iState, c.state) << c.name;
  }
  // The roles: the underlying stock and the warrant, whichever way the entry names them.
  CRelativeMerch reversed = Entry("<Relative type=\"warrant\" src_code=\"580001\" src_market=\"1\" dst_code=\"600000\" dst_market=\"1\"/>");
  reversed.Resolve(model);
  // The source was the warrant, yet GetFirst gives the stock: callers can rely on the role without
  // looking at the state.
  EXPECT_EQ(reversed.GetFirst(), Merch(model, L"600000", 1000));
  EXPECT_EQ(reversed.GetSecond(), Merch(model, L"580001", 1002));
}

// Queries one set of lists several times, so each step also depends on what the earlier queries
// resolved.
TEST(RelativeMerch, ListsAnswerInOrderAndByMask)
{
  CMerchManager model;
  BuildRelModel(model);
  CRelativeMerchLists lists;
  // Entries are pushed unresolved; the queries resolve them when they need them.
  lists.m_aHkWarrants.push_back(Entry("<Relative type=\"warrant\" src_code=\"0700\" src_market=\"2\" dst_code=\"12345\" dst_market=\"2\"/>"));
  lists.m_aRelatives.push_back(Entry("<Relative type=\"warrant\" src_code=\"600000\" src_market=\"1\" dst_code=\"580001\" dst_market=\"1\"/>"));
  lists.m_aRelatives.push_back(Entry("<Relative type=\"A/H\" src_code=\"600000\" src_market=\"1\" dst_code=\"0700\" dst_market=\"2\"/>"));

  // A mask without A/H leaves that entry unresolved.
  std::vector<CRelativeMerch> found;
  lists.FindRelativeMerchs(Merch(model, L"00700", 2002), model, CRelativeMerch::KRelationWarrant, found);
  // The mask is applied before resolving, so a narrow query does not pay for, or change, entries
  // of other relations.
  EXPECT_EQ(lists.m_aRelatives[1].m_iState, CRelativeMerch::KStateUnresolved);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].GetSecond(), Merch(model, L"12345", 2003));

  // The same vector is passed again with its one earlier result still inside; a size of 2 and not
  // 3 shows that each query replaces the contents.
  lists.FindRelativeMerchs(Merch(model, L"600000", 1000), model, CRelativeMerch::KRelationAll, found);
  ASSERT_EQ(found.size(), 2u);
  // Both matches come from the general list and keep its order, warrant before A/H.
  EXPECT_EQ(found[0].m_iRelation, CRelativeMerch::KRelationWarrant);
  EXPECT_EQ(found[1].m_iRelation, CRelativeMerch::KRelationAH);

  // The general list's entries come before the warrant list's.
  lists.m_aHkWarrants.push_back(Entry("<Relative type=\"A/H\" src_code=\"0700\" src_market=\"2\" dst_code=\"600000\" dst_market=\"1\"/>"));
  lists.FindRelativeMerchs(Merch(model, L"00700", 2002), model, CRelativeMerch::KRelationAll, found);
  // The pair listed twice is reported twice: duplicates across the two lists are not merged, and
  // the warrant list is not limited to warrants.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].m_iRelation, CRelativeMerch::KRelationAH);
  EXPECT_EQ(found[0].m_StrSrcCode, CString(L"600000"));
  EXPECT_EQ(found[1].m_iRelation, CRelativeMerch::KRelationWarrant);
  EXPECT_EQ(found[2].m_iRelation, CRelativeMerch::KRelationAH);
  EXPECT_EQ(found[2].m_iState, CRelativeMerch::KStateDestinationFirst);
  // The entry names 0700 as its source, but the A share still takes the first role.
  EXPECT_EQ(found[2].GetFirst(), Merch(model, L"600000", 1000));
}

// Checks what a file needs around its entries: the root name, the app and the data attribute must
// all match, or nothing is loaded.
TEST(RelativeMerch, FileEnvelope)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The second element has an unknown type. It is skipped without failing the file, so the valid
  // case ends with one entry out of two.
  const std::string entry = "<Relative type=\"A/H\" src_code=\"600000\" src_market=\"1\" dst_code=\"0700\" dst_market=\"2\"/>"
                            "<Relative type=\"bogus\"/>";
  const struct
  {
    const char* name;
    std::string text;
    int loaded;
    size_t entries;
  } cases[] = {
      {"valid", "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"relative list\">" + entry + "</XMLDATA>", 1, 1},
      {"other root", "<DATA app=\"tavrin\" data=\"relative list\">" + entry + "</DATA>", 0, 0},
      {"other app", "<XMLDATA app=\"other\" data=\"relative list\">" + entry + "</XMLDATA>", 0, 0},
      {"no data", "<XMLDATA app=\"tavrin\">" + entry + "</XMLDATA>", 0, 0},
      {"not XML", "relative", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string path = dir.filePath(QStringLiteral("relative_merchs.xml")).toStdString();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. Truncating lets all cases share one path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    // Starts with three entries, so the expected sizes of 1 and 0 also prove that old contents are
    // dropped, even when loading fails.
    std::vector<CRelativeMerch> list(3);
    EXPECT_EQ(LoadRelativeMerchFile(CString(dir.filePath(QStringLiteral("relative_merchs.xml")).toStdWString()), list), c.loaded)
        << c.name;
    EXPECT_EQ(list.size(), c.entries) << c.name;
  }
  // A file that does not exist behaves like a bad envelope: result 0 and an emptied list.
  std::vector<CRelativeMerch> list(2);
  EXPECT_EQ(LoadRelativeMerchFile(CString(dir.filePath(QStringLiteral("missing.xml")).toStdWString()), list), 0);
  EXPECT_TRUE(list.empty());
}

TEST(RelativeMerch, ListsLoadBothFilesOfAFolder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // There is no version attribute here, and the files still load.
  const std::string envelope = "<XMLDATA app=\"tavrin\" data=\"relative list\">";
  std::ofstream(dir.filePath(QStringLiteral("relative_merchs.xml")).toStdString(), std::ios::binary)
      << envelope << "<Relative type=\"A/H\" src_code=\"600000\" src_market=\"1\" dst_code=\"0700\" dst_market=\"2\"/></XMLDATA>";
  std::ofstream(dir.filePath(QStringLiteral("hk_warrants.xml")).toStdString(), std::ios::binary)
      << envelope << "<Relative type=\"warrant\" src_code=\"0700\" src_market=\"2\" dst_code=\"12345\" dst_market=\"2\"/></XMLDATA>";
  CMerchManager model;
  BuildRelModel(model);
  CRelativeMerchLists lists;
  // The folder is passed with its trailing separator. With one entry in each file, the expected
  // result is 2.
  EXPECT_EQ(lists.Load(CString(dir.path().toStdWString()) + L"/"), 2);
  std::vector<CRelativeMerch> found;
  lists.FindRelativeMerchs(Merch(model, L"00700", 2002), model, CRelativeMerch::KRelationAll, found);
  // The A/H entry comes first because relative_merchs.xml fills the general list and
  // hk_warrants.xml the warrant list, the same order as when the lists are filled by hand.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].m_iRelation, CRelativeMerch::KRelationAH);
  EXPECT_EQ(found[1].m_iRelation, CRelativeMerch::KRelationWarrant);
  // Loading again replaces the lists (a folder without the files empties them).
  EXPECT_EQ(lists.Load(CString(dir.path().toStdWString()) + L"/none/"), 0);
  EXPECT_TRUE(lists.m_aRelatives.empty());
  EXPECT_TRUE(lists.m_aHkWarrants.empty());
}

// Tests the form meant for display: for one merchandise, a titled group of related merchandise in
// which each has a label for its own role, not for the role of the one asked about.
TEST(RelativeMerch, GroupsWithTheirLabels)
{
  CMerchManager model;
  BuildRelModel(model);
  CRelativeMerchLists lists;
  // The second entry names the warrant first, and the last two put warrant 12347 on two different
  // stocks.
  const char* kHkWarrants[] = {
      "<Relative type=\"warrant\" src_code=\"0700\" src_market=\"2\" dst_code=\"12345\" dst_market=\"2\"/>",
      "<Relative type=\"warrant\" src_code=\"12346\" src_market=\"2\" dst_code=\"00700\" dst_market=\"2\"/>",
      "<Relative type=\"warrant\" src_code=\"00700\" src_market=\"2\" dst_code=\"12347\" dst_market=\"2\"/>",
      "<Relative type=\"warrant\" src_code=\"00939\" src_market=\"2\" dst_code=\"12347\" dst_market=\"2\"/>",
  };
  for (const char* xml : kHkWarrants) lists.m_aHkWarrants.push_back(Entry(xml));
  // The first three are usable pairs. The last two must resolve as invalid, one because breed 9
  // does not exist and one because 580001 is paired with itself.
  const char* kRelatives[] = {
      "<Relative type=\"A/H\" src_code=\"0700\" src_market=\"2\" dst_code=\"600000\" dst_market=\"1\"/>",
      "<Relative type=\"A/B\" src_code=\"200002\" src_market=\"1\" dst_code=\"600000\" dst_market=\"1\"/>",
      "<Relative type=\"A/B\" src_code=\"900901\" src_market=\"1\" dst_code=\"200002\" dst_market=\"1\"/>",
      "<Relative type=\"A/H\" src_code=\"580001\" src_market=\"1\" dst_code=\"0939\" dst_market=\"9\"/>",
      "<Relative type=\"warrant\" src_code=\"580001\" src_market=\"1\" dst_code=\"580001\" dst_market=\"1\"/>",
  };
  for (const char* xml : kRelatives) lists.m_aRelatives.push_back(Entry(xml));

  using Sibling = std::pair<const wchar_t*, const wchar_t*>;  // code, label
  // The A/B roles follow the market ids and not the codes: 900901 is in market 1000 and 200002 in
  // 1001, so 900901 is labelled as the A share in the row for 200002.
  const struct
  {
    const wchar_t* code;
    int market;
    std::vector<Sibling> siblings;
  } cases[] = {
      // The general list's A/H pair first, then the three warrants named either way round.
      {L"00700", 2002, {{L"600000", L"A股"}, {L"12345", L"权证"}, {L"12346", L"权证"}, {L"12347", L"权证"}}},
      {L"12346", 2003, {{L"00700", L"标的股"}}},
      // One warrant on two stocks names both.
      {L"12347", 2003, {{L"00700", L"标的股"}, {L"00939", L"标的股"}}},
      {L"600000", 1000, {{L"00700", L"H股"}, {L"200002", L"B股"}}},
      // The same B share listed for two A shares gives two entries.
      {L"200002", 1001, {{L"600000", L"A股"}, {L"900901", L"A股"}}},
      // Every relation of it invalid (a warrant on itself, A/H towards a breed that does not exist).
      {L"580001", 1002, {}},
      {L"000002", 1001, {}},
  };
  for (const auto& c : cases) {
    // Two leftover nodes show that the output is cleared, also when there is nothing to report.
    std::vector<CRelativeMerchNode> out(2);
    lists.GetRelativeMerchs(Merch(model, c.code, c.market), model, out);
    // Without any usable relation no node is made at all, rather than a titled node with no
    // siblings.
    if (c.siblings.empty()) {
      EXPECT_TRUE(out.empty()) << c.code;
      continue;
    }
    // All relations share a single node. These are ASSERTs because the lines below index into the
    // vectors.
    ASSERT_EQ(out.size(), 1u) << c.code;
    EXPECT_EQ(out[0].m_StrTitle, CString(L"相关商品"));
    ASSERT_EQ(out[0].m_aSiblings.size(), c.siblings.size()) << c.code;
    for (size_t i = 0; i < c.siblings.size(); ++i) {
      // Stops before the pointer is dereferenced on the next line.
      ASSERT_NE(out[0].m_aSiblings[i].m_pMerch, nullptr) << c.code << " " << i;
      EXPECT_EQ(out[0].m_aSiblings[i].m_pMerch->m_StrCode, CString(c.siblings[i].first)) << c.code << " " << i;
      EXPECT_EQ(out[0].m_aSiblings[i].m_StrLabel, CString(c.siblings[i].second)) << c.code << " " << i;
    }
  }
}

}  // namespace
