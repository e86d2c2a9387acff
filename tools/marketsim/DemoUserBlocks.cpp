#include "tools/marketsim/DemoUserBlocks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tools/marketsim/MarketCatalog.h"

namespace {

// The n most liquid merchandise of a market, most liquid first (catalogue order breaks ties).
std::vector<const T_SimMerch*> Busiest(const CMarketCatalog& catalog, int marketId, size_t n)
{
  std::vector<const T_SimMerch*> merchs;
  for (int index : catalog.MarketMerchs(marketId)) merchs.push_back(&catalog.Merchs()[(size_t)index]);
  std::stable_sort(merchs.begin(), merchs.end(),
                   [](const T_SimMerch* a, const T_SimMerch* b) { return a->Liquidity > b->Liquidity; });
  if (merchs.size() > n) merchs.resize(n);
  return merchs;
}

}  // namespace

std::vector<std::pair<int, std::string>> DemoGroupMembers(const CMarketCatalog& catalog)
{
  std::vector<std::pair<int, std::string>> members;
  const std::pair<int, const char*> indices[] = {
    {0, "000001"}, {0, "000300"}, {1000, "399001"}, {1000, "399106"}, {2005, "HSI"}, {2005, "HSCEI"},
  };
  for (const auto& [market, code] : indices)
    if (catalog.Find(market, code)) members.emplace_back(market, code);
  const std::pair<int, size_t> busy[] = {{1, 8}, {1001, 4}, {1008, 2}, {2002, 10}};
  for (const auto& [market, count] : busy)
    for (const T_SimMerch* m : Busiest(catalog, market, count)) members.emplace_back(m->MarketId, m->Code);
  return members;
}

std::string DemoUserBlocksText(const CMarketCatalog& catalog)
{
  std::string text = "<?xml version='1.0' encoding='utf-8' ?>\n"
                     "<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
                     "<block name='默认组合' hotkey='wdzx' color='16776960' head='12' server='1'>\n";
  // Codes of the catalogue are letters and digits: nothing to escape.
  for (const auto& [market, code] : DemoGroupMembers(catalog))
    text += "<merch code='" + code + "' market='" + std::to_string(market) + "'/>\n";
  text += "</block>\n</XMLDATA>\n";
  return text;
}

bool WriteDemoUserBlocks(const CMarketCatalog& catalog, const std::string& path)
{
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << DemoUserBlocksText(catalog);
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, target, ec);
  return !ec;
}
