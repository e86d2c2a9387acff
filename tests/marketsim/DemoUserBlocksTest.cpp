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
  ASSERT_TRUE(WriteDemoUserBlocks(catalog, path));
  std::ifstream again(path);
  std::string kept;
  std::getline(again, kept);
  EXPECT_EQ(kept, "mine");
}

}  // namespace
