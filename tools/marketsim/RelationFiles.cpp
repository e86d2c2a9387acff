/*
 * Builds two XML lists of related merchandise from the catalogue and stores them in a folder. Each
 * text function picks pairs by its own rule and has AppendRelation add one element per pair
 * between a shared head and tail. WriteRelationFiles makes both texts and passes each to
 * WriteRelationFile, which swaps the finished file in.
 */
#include "tools/marketsim/RelationFiles.h"

#include <filesystem>
#include <fstream>

#include "tools/marketsim/MarketCatalog.h"

namespace {

const char kRelationHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                             "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"relative list\">\n";
const char kRelationTail[] = "</XMLDATA>\n";

int BreedOfRelationMarket(int marketId)
{
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(marketId);
  // An unknown market is written to the list as -1; the pair is not dropped.
  return market ? market->Breed : -1;
}

void AppendRelation(std::string& text, const char* type, const T_SimMerch& src, const T_SimMerch& dst)
{
  text += "<Relative type=\"";
  text += type;
  text += "\" src_code=\"" + src.Code + "\" src_market=\"" + std::to_string(BreedOfRelationMarket(src.MarketId)) +
          "\" dst_code=\"" + dst.Code + "\" dst_market=\"" + std::to_string(BreedOfRelationMarket(dst.MarketId)) + "\"/>\n";
}

bool WriteRelationFile(const std::filesystem::path& path, const std::string& text)
{
  // The text goes to a temporary file first, so a failed write leaves the earlier list as it was.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, since Windows may refuse to rename an
    // open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

std::string RelativeMerchsText(const CMarketCatalog& catalog)
{
  std::string text = kRelationHead;
  const std::vector<T_SimMerch>& merchs = catalog.Merchs();
  for (const auto& [a, h] : catalog.AhPairs()) AppendRelation(text, "A/H", merchs[(size_t)a], merchs[(size_t)h]);
  // The B shares are named after every seventh A share of their exchange, in order (MarketCatalog.cpp).
  for (const auto& [aMarket, bMarket] : {std::pair{1, 2}, std::pair{1001, 1002}}) {
    const std::vector<int>& aShares = catalog.MarketMerchs(aMarket);
    const std::vector<int>& bShares = catalog.MarketMerchs(bMarket);
    // B share 2 is paired with A share 14. The second test ends the list when the A shares run
    // out.
    for (size_t i = 0; i < bShares.size() && i * 7 < aShares.size(); ++i)
      AppendRelation(text, "A/B", merchs[(size_t)aShares[i * 7]], merchs[(size_t)bShares[i]]);
  }
  return text + kRelationTail;
}

std::string HkWarrantsText(const CMarketCatalog& catalog)
{
  std::string text = kRelationHead;
  for (int index : catalog.MarketMerchs(2003)) {
    const T_SimMerch& warrant = catalog.Merchs()[(size_t)index];
    if (warrant.UnderlyingMarket != 2002) continue;  // warrants on the index have no stock
    const T_SimMerch* stock = catalog.Find(warrant.UnderlyingMarket, warrant.Underlying);
    // A warrant whose stock is not in the catalogue is left out.
    if (stock) AppendRelation(text, "warrant", *stock, warrant);
  }
  return text + kRelationTail;
}

bool WriteRelationFiles(const CMarketCatalog& catalog, const std::string& folder)
{
  std::error_code ec;
  // The error is not looked at here: without a folder the writes below fail and give false.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path dir(folder);
  // Both results are taken before they are combined, so a failure of the first file does not keep
  // the second from being written.
  const bool relatives = WriteRelationFile(dir / "relative_merchs.xml", RelativeMerchsText(catalog));
  const bool warrants = WriteRelationFile(dir / "hk_warrants.xml", HkWarrantsText(catalog));
  return relatives && warrants;
}
