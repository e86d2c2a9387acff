/*
 * Checks the demo user-block group, the XML file written from it and the server's stock list, all
 * derived from a default-built catalogue. The generators are compared with each other: the file
 * must equal the generated text, and the packed records must decode back to the member list in
 * order. The two lists may share exactly two members.
 */
#include "tools/marketsim/DemoUserBlocks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/common/TempFolder.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

TEST(DemoUserBlocksTest, TheDemoGroupHoldsThirtyMerchandiseOfTheCatalogue)
{
  const CMarketCatalog catalog;
  const auto members = DemoGroupMembers(catalog);
  EXPECT_EQ(members.size(), 30u);
  // A set drops repeats, so equal sizes prove that no market and code pair occurs twice.
  std::set<std::pair<int, std::string>> distinct(members.begin(), members.end());
  EXPECT_EQ(distinct.size(), members.size());
  std::set<int> markets;
  for (const auto& [market, code] : members) {
    EXPECT_NE(catalog.Find(market, code), nullptr) << market << " " << code;
    markets.insert(market);
  }
  // Indices, both mainland exchanges and Hong Kong.
  for (int market : {0, 1000, 2005, 1, 1001, 2002}) EXPECT_TRUE(markets.count(market)) << market;
  EXPECT_EQ(members.front(), (std::pair<int, std::string>{0, "000001"}));
  // The same seed gives the same group.
  EXPECT_EQ(DemoGroupMembers(CMarketCatalog()), members);
}

TEST(DemoUserBlocksTest, WritesTheFileOnceAndNeverOverTheUsersOwn)
{
  CTempFolder folder("qlnx_demoblocks");
  const CMarketCatalog catalog;
  const std::string path = (folder / "config" / "user_blocks.xml").string();
  ASSERT_TRUE(WriteDemoUserBlocks(catalog, path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), DemoUserBlocksText(catalog));
  EXPECT_NE(text.str().find("<block name='默认组合' hotkey='wdzx' color='16776960' head='12' server='1'>"),
            std::string::npos);
  EXPECT_NE(text.str().find("<merch code='HSI' market='2005'/>"), std::string::npos);

  std::ofstream(path, std::ios::trunc) << "mine";
  // The second call must also return true: an existing file counts as success, and its content
  // stays untouched.
  ASSERT_TRUE(WriteDemoUserBlocks(catalog, path));
  std::ifstream again(path);
  std::string kept;
  std::getline(again, kept);
  EXPECT_EQ(kept, "mine");
}

TEST(DemoUserBlocksTest, TheServerListIsTwentyOtherMerchandiseInTheStockRecordLayout)
{
  const CMarketCatalog catalog;
  const auto members = DemoServerStockMembers(catalog);
  ASSERT_EQ(members.size(), 20u);
  const auto local = DemoGroupMembers(catalog);
  const std::set<std::pair<int, std::string>> localSet(local.begin(), local.end());
  int shared = 0;
  for (const auto& m : members) shared += localSet.count(m) ? 1 : 0;
  EXPECT_EQ(shared, 2);  // only the two indices

  const std::string bytes = DemoServerStockRecords(catalog);
  // Stops the test here on a wrong size, since the substr calls below throw once their start
  // passes the end.
  ASSERT_EQ(bytes.size(), 20u * 55u);
  // Record 0: 上证指数 of market 0; record 1: 恒生指数 of market 2005 (07 D5).
  const std::string first = bytes.substr(0, 55);
  EXPECT_EQ(first.substr(0, 2), std::string("\x00\x00", 2));
  EXPECT_EQ(first.substr(2, 16), std::string("000001") + std::string(10, '\0'));
  // The name is UTF-16 with the low byte first, unlike the market number, whose high byte leads.
  // The explicit lengths keep embedded zero bytes.
  EXPECT_EQ(first.substr(18, 20), std::string("\x0a\x4e\xc1\x8b\x07\x63\x70\x65", 8) + std::string(12, '\0'));
  EXPECT_EQ(first.substr(38, 16), std::string(16, '\0'));
  EXPECT_EQ((int)(uint8_t)first[54], catalog.Find(0, "000001")->Decimals);
  EXPECT_EQ(bytes.substr(55, 2), std::string("\x07\xd5", 2));
  EXPECT_EQ(bytes.substr(57, 4), "HSI" + std::string(1, '\0'));
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string record = bytes.substr(i * 55, 55);
    // The casts stop sign extension of bytes from 0x80 up: 07 D5 gives 1792 + 213 = 2005.
    EXPECT_EQ(((uint8_t)record[0] << 8) | (uint8_t)record[1], members[i].first) << i;
    // find returns a position within the record, so the code's offset is subtracted: HSI ends at
    // 5, giving length 3.
    EXPECT_EQ(record.substr(2, record.find('\0', 2) - 2), members[i].second) << i;
  }
}

}  // namespace
