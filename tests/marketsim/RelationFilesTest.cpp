/*
 * Checks the relation XML built from the simulated market catalogue by reading it back and looking
 * its codes up in that same catalogue. The first test turns each text into plain lines, verifies
 * both ends of each relation and then compares totals, so wrong and missing lines both show. The
 * second writes the files to a temporary folder and looks only at which names exist.
 */
#include "tools/marketsim/RelationFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

#include "tests/common/TempFolder.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

struct RelLine
{
  std::string type, srcCode, dstCode;
  // QueryIntAttribute leaves its target alone when the attribute is missing, so -1 survives and
  // fails the comparisons; 0 could not serve, being a real value here.
  int srcBreed = -1, dstBreed = -1;
};

std::vector<RelLine> ParseRelationText(const std::string& text)
{
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  std::vector<RelLine> lines;
  const TiXmlElement* root = doc.RootElement();
  EXPECT_NE(root, nullptr);
  // EXPECT_NE lets the function run on, so a text without a root must leave here before root is
  // dereferenced.
  if (!root) return lines;
  EXPECT_STREQ(root->Value(), "XMLDATA");
  EXPECT_STREQ(root->Attribute("app"), "tavrin");
  EXPECT_STREQ(root->Attribute("data"), "relative list");
  for (const TiXmlElement* e = root->FirstChildElement("Relative"); e; e = e->NextSiblingElement("Relative")) {
    RelLine line;
    line.type = e->Attribute("type");
    line.srcCode = e->Attribute("src_code");
    line.dstCode = e->Attribute("dst_code");
    e->QueryIntAttribute("src_market", &line.srcBreed);
    e->QueryIntAttribute("dst_market", &line.dstBreed);
    lines.push_back(line);
  }
  return lines;
}

TEST(RelationFilesTest, PairsAndWarrantsOfTheCatalogue)
{
  const CMarketCatalog catalog;
  const std::vector<RelLine> relatives = ParseRelationText(RelativeMerchsText(catalog));
  size_t ah = 0, ab = 0;
  for (const RelLine& line : relatives) {
    if (line.type == "A/H") {
      ++ah;
      EXPECT_EQ(line.srcBreed, 0) << line.srcCode;  // Shanghai A
      EXPECT_NE(catalog.Find(1, line.srcCode), nullptr) << line.srcCode;
      EXPECT_EQ(line.dstBreed, 2) << line.dstCode;
      EXPECT_NE(catalog.Find(2002, line.dstCode), nullptr) << line.dstCode;
    } else {
      ASSERT_EQ(line.type, "A/B");
      ++ab;
      // Value 0 selects catalogue markets 1 and 2, any other value 1001 and 1002.
      const bool shanghai = line.srcBreed == 0;
      EXPECT_EQ(line.dstBreed, line.srcBreed);
      const T_SimMerch* a = catalog.Find(shanghai ? 1 : 1001, line.srcCode);
      const T_SimMerch* b = catalog.Find(shanghai ? 2 : 1002, line.dstCode);
      ASSERT_NE(a, nullptr) << line.srcCode;
      ASSERT_NE(b, nullptr) << line.dstCode;
      // substr counts bytes: six are two Chinese characters in UTF-8.
      EXPECT_EQ(b->Name, a->Name.substr(0, 6) + "B股");
    }
  }
  // The loop sees only lines that are present; the totals reveal dropped ones.
  EXPECT_EQ(ah, catalog.AhPairs().size());
  EXPECT_EQ(ab, catalog.MarketMerchs(2).size() + catalog.MarketMerchs(1002).size());

  const std::vector<RelLine> warrants = ParseRelationText(HkWarrantsText(catalog));
  // An empty list would pass the loop below unchecked.
  ASSERT_FALSE(warrants.empty());
  for (const RelLine& line : warrants) {
    EXPECT_EQ(line.type, "warrant");
    EXPECT_EQ(line.srcBreed, 2);
    EXPECT_EQ(line.dstBreed, 2);
    const T_SimMerch* warrant = catalog.Find(2003, line.dstCode);
    ASSERT_NE(warrant, nullptr) << line.dstCode;
    EXPECT_EQ(warrant->Underlying, line.srcCode);
    EXPECT_NE(catalog.Find(2002, line.srcCode), nullptr) << line.srcCode;
  }
  // Warrants on the index are left out.
  EXPECT_LT(warrants.size(), catalog.MarketMerchs(2003).size());
}

TEST(RelationFilesTest, WritesBothFilesIntoTheFolder)
{
  CTempFolder folder("qlnx_relation_files");
  const CMarketCatalog catalog;
  // The test doesn't create "sim" itself.
  const std::string target = (folder / "sim").string();
  ASSERT_TRUE(WriteRelationFiles(catalog, target));
  EXPECT_TRUE(std::filesystem::exists(folder / "sim" / "relative_merchs.xml"));
  EXPECT_TRUE(std::filesystem::exists(folder / "sim" / "hk_warrants.xml"));
  EXPECT_FALSE(std::filesystem::exists(folder / "sim" / "hk_warrants.xml.tmp"));
}

}  // namespace
