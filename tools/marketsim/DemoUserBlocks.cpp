/*
 * Builds demonstration stock lists from the catalogue in two forms: an XML text for a local group
 * and fixed-size binary records for a server-side list. Both pick some indices by code and then
 * the most liquid merchandise from Busiest, the server list starting where the local one stops.
 * Codes absent from the catalogue are left out, so a small catalogue gives shorter lists.
 * WriteDemoUserBlocks puts the XML on disk only where no file exists yet.
 */
#include "tools/marketsim/DemoUserBlocks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/CodePage.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

// The n most liquid merchandise of a market, most liquid first (catalogue order breaks ties).
std::vector<const T_SimMerch*> Busiest(const CMarketCatalog& catalog, int marketId, size_t n)
{
  // The pointers lead into the catalogue's own list, so they hold only while that list is
  // unchanged.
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
  // The counts for markets 1, 1001 and 2002 are also the "from" values in DemoServerStockMembers;
  // changing one side alone makes the lists overlap or leaves a gap.
  const std::pair<int, size_t> busy[] = {{1, 8}, {1001, 4}, {1008, 2}, {2002, 10}};
  for (const auto& [market, count] : busy)
    for (const T_SimMerch* m : Busiest(catalog, market, count)) members.emplace_back(m->MarketId, m->Code);
  return members;
}

std::vector<std::pair<int, std::string>> DemoServerStockMembers(const CMarketCatalog& catalog)
{
  std::vector<std::pair<int, std::string>> members;
  for (const auto& [market, code] : {std::pair<int, const char*>{0, "000001"}, {2005, "HSI"}})
    if (catalog.Find(market, code)) members.emplace_back(market, code);
  // The next busiest after those of the local group: ranks 9-16 in Shanghai, 5-8 in Shenzhen, 11-16 in Hong Kong.
  const struct
  {
    int market;
    size_t from, to;
  } ranks[] = {{1, 8, 16}, {1001, 4, 8}, {2002, 10, 16}};
  for (const auto& r : ranks) {
    // Asking for the first r.to and skipping r.from keeps the ranking equal to the local group's.
    // With 10 merchandise in market 1, only ranks 9 and 10 are added.
    const std::vector<const T_SimMerch*> busiest = Busiest(catalog, r.market, r.to);
    for (size_t i = r.from; i < busiest.size(); ++i) members.emplace_back(busiest[i]->MarketId, busiest[i]->Code);
  }
  return members;
}

std::string DemoServerStockRecords(const CMarketCatalog& catalog)
{
  std::string bytes;
  for (const auto& [market, code] : DemoServerStockMembers(catalog)) {
    const T_SimMerch* merch = catalog.Find(market, code);
    if (!merch || market < 0 || market > 0xFFFF) continue;
    // Each record is 55 bytes: market at 0, code at 2 (16 bytes), name at 18 (20 bytes), decimals
    // at 54; whatever is not filled stays zero. The replace calls below put in as many bytes as
    // they take out, so the later offsets hold.
    std::string record(55, '\0');
    // The market goes high byte first: 2002 is 0x07D2 and gives 07 D2.
    record[0] = (char)((market >> 8) & 0xFF);
    record[1] = (char)(market & 0xFF);
    const std::string gbk = platform::WideToGbk(platform::Utf8ToWide(code));
    record.replace(2, std::min<size_t>(gbk.size(), 16), gbk.substr(0, 16));
    std::string name = platform::WideToUtf16Le(platform::Utf8ToWide(merch->Name));
    // 20 bytes are ten UTF-16 units.
    if (name.size() > 20) {
      name.resize(20);
      // A high surrogate left at the cut would name half a character: it goes too.
      const unsigned last = (uint8_t)name[18] | (uint8_t)name[19] << 8;
      if (last >= 0xD800 && last <= 0xDBFF) name.resize(18);
    }
    record.replace(18, name.size(), name);
    record[54] = (char)(merch->Decimals & 0xFF);
    bytes += record;
  }
  return bytes;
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
  // An existing file counts as success and is left alone, so changes made to it survive the next
  // start.
  if (std::filesystem::exists(path, ec)) return true;
  const std::filesystem::path target(path);
  // An error here is not tested by itself: without the folder the stream below does not open and
  // its flush fails.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << DemoUserBlocksText(catalog);
    if (!out.flush()) return false;
  }
  // The stream is closed by now, which Windows needs for the rename. The call sets ec anew, so the
  // result tells of the rename alone.
  std::filesystem::rename(temp, target, ec);
  return !ec;
}
