// The block configuration over the synthetic catalogue (about 5,000 merchandise): a generated GBK block file
// of 600 blocks of 200 members each plus 20 pattern blocks, in three collections. Each case is measured
// beside its floor in the same run and reports "ratio", its mean time over the floor's:
//   - a whole reload from the file's bytes (parse, members looked up, patterns expanded, the id map and
//     the user-group mirrors made); floor: TinyXML's parse of the same bytes alone;
//   - FindBlocksOfMerch for 1,000 merchandise; floor: the same look-ups in a prebuilt
//     std::unordered_map from merchandise to block ids.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/CodePage.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

// kBlocks is split evenly over three collections, and kPatternBlocks is the length of both pattern
// arrays. The catalogue needs at least kLookups entries: with fewer, the look-up step is 0 and one
// merchandise is asked for over and over.
const int kBlocks = 600;
const int kMembers = 200;
const int kPatternBlocks = 20;
const int kLookups = 1000;

// Makes the merchandise model and the block file from the same catalogue, so the file's members
// name merchandise the model has. merchs[i] and keys[i] describe the same entry; the pointers in
// merchs lead into the model's tree and are good only as long as it lives.
struct BenchBlockModel
{
  BenchBlockModel()
  {
    CMarketCatalog catalog;
    std::map<int, CMarket*> markets;
    auto breed = std::make_unique<CBreed>();
    breed->m_iBreedId = 0;
    breed->m_StrName = L"全部";
    for (const T_SimMerch& m : catalog.Merchs()) {
      // A reference into the map: the slot is null when a market id first turns up and is filled
      // through it below, so later merchandise of that id join the same market.
      CMarket*& market = markets[m.MarketId];
      if (!market) {
        auto made = std::make_unique<CMarket>(breed.get());
        made->m_iMarketId = m.MarketId;
        made->m_iShowId = m.MarketId;
        market = made.get();
        breed->AddMarket(std::move(made));
      }
      CMerchInfo info;
      info.m_iMarketId = m.MarketId;
      info.m_StrCode = CString(platform::Utf8ToWide(m.Code).c_str());
      merchs.push_back(market->AddMerch(info));
      keys.emplace_back(m.MarketId, m.Code);
    }
    model.AddBreed(std::move(breed));

    // Members: 200 consecutive merchandise from a start that moves by 7 per block, so blocks overlap.
    std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<XMLDATA version=\"1.0\">\r\n";
    const int perCollection = kBlocks / 3;
    // Ids run on through the collections, 100 to 699 for the plain blocks and 700 to 719 for the
    // pattern blocks, so none occurs twice.
    int id = 100;
    for (int c = 0; c < 3; ++c) {
      xml += " <b0 name=\"分类" + std::to_string(c) + "\" id=\"" + std::to_string(c + 1) + "\" s=\"" +
             std::to_string(c) + "\">\r\n";
      for (int b = 0; b < perCollection; ++b, ++id) {
        xml += "  <b1 n=\"板块" + std::to_string(id) + "\" id=\"" + std::to_string(id) + "\" s=\"" +
               std::to_string(b) + "\" t=\"0\">\r\n";
        // Block 100 starts at 700 and block 101 at 707, so the two share 193 members. The modulo
        // wraps at the end: with 5,000 keys, block 699 starts at 4893 and its member 107 is key 0.
        const size_t start = (size_t)(id * 7) % keys.size();
        for (int k = 0; k < kMembers; ++k) {
          const auto& key = keys[(start + (size_t)k) % keys.size()];
          xml += "   <m c=\"" + key.second + "\" m=\"" + std::to_string(key.first) + "\"/>\r\n";
        }
        xml += "  </b1>\r\n";
      }
      xml += " </b0>\r\n";
    }
    // Pattern blocks: prefixes, a suffix and whole markets.
    static const char* const kPatterns[] = {"60*", "600*", "6000*", "601*", "603*", "000*", "002*", "300*", "00*",
                                            "*1",  "*88",  "6*8",   "*",    "0000*", "3001*", "*0",   "60*9", "1*",
                                            "*5",  "002*7"};
    // Read in parallel with kPatterns: entry 0 is 60* in market 1, entry 12 is * in market 2002. A
    // pattern block holds this one entry in place of a member list.
    static const int kPatternMarkets[] = {1, 1, 1, 1, 1, 1001, 1004, 1008, 2002, 1,
                                          1001, 1, 2002, 1001, 1008, 1, 1, 2003, 2002, 1004};
    xml += " <b0 name=\"模式\" id=\"4\" s=\"3\">\r\n";
    for (int p = 0; p < kPatternBlocks; ++p, ++id) {
      xml += "  <b1 n=\"模式" + std::to_string(p) + "\" id=\"" + std::to_string(id) + "\" s=\"" +
             std::to_string(p) + "\" t=\"1\">\r\n   <m c=\"" + kPatterns[p] + "\" m=\"" +
             std::to_string(kPatternMarkets[p]) + "\"/>\r\n  </b1>\r\n";
    }
    xml += " </b0>\r\n</XMLDATA>\r\n";
    // The text is put together in UTF-8 and converted last, to match the gb2312 its declaration
    // names.
    bytes = platform::WideToGbk(platform::Utf8ToWide(xml));
  }

  CMerchManager model;
  std::vector<CMerch*> merchs;
  std::vector<std::pair<int, std::string>> keys;
  std::string bytes;
};

BenchBlockModel& Model()
{
  // Built on the first call, which each case makes ahead of its timed loop, and never deleted, so
  // no teardown runs at exit.
  static BenchBlockModel* model = new BenchBlockModel;
  return *model;
}

double SinceSeconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mean seconds per pass, left by the floor cases for the cases that divide by them. 0 means the
// floor has not run, for instance under a filter, and the ratio is then left out.
double g_parseFloor = 0;
double g_lookupFloor = 0;

void BM_TinyXmlParseFloor(benchmark::State& state)
{
  const std::string& bytes = Model().bytes;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Destroyed at the end of the loop body, after the clock is read, so total has the parse but
    // not the freeing of the tree. The legacy encoding keeps TinyXML from reading the GBK bytes as
    // UTF-8.
    TiXmlDocument doc;
    doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    benchmark::DoNotOptimize(doc.RootElement());
    total += SinceSeconds(start);
  }
  g_parseFloor = total / (double)state.iterations();
  state.counters["KiB"] = (double)bytes.size() / 1024.0;
}

void BM_BlockConfigReload(benchmark::State& state)
{
  BenchBlockModel& m = Model();
  // Declared before the configuration that is given its address, so it outlives it. One
  // configuration serves every pass: from the second on, a load starts with the blocks of the last
  // one in place.
  CUserBlockManager groups;
  groups.SetTellDamagedFile(false);
  CBlockConfig config(&groups);
  config.SetMerchModel(&m.model);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(config.LoadFromBytes(m.bytes));
    total += SinceSeconds(start);
  }
  const double mean = total / (double)state.iterations();
  if (g_parseFloor > 0) state.counters["ratio"] = mean / g_parseFloor;
  state.counters["blocks"] = (double)config.GetBlockCount();
}

void BM_UnorderedMapLookupFloor(benchmark::State& state)
{
  BenchBlockModel& m = Model();
  CUserBlockManager groups;
  groups.SetTellDamagedFile(false);
  CBlockConfig config(&groups);
  config.SetMerchModel(&m.model);
  config.LoadFromBytes(m.bytes);
  // The floor's map, built once from the configuration's blocks.
  std::unordered_map<const CMerch*, std::vector<long>> index;
  CArray<long> ids;
  config.GetAllBlockIds(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    // The ids were just taken from this same configuration, which is why the result is used
    // directly.
    CBlockLikeMarket* block = config.FindBlock((int)ids[i]);
    const CArray<CMerch*>& members = block->m_blockInfo.m_aSubMerchs;
    for (INT_PTR k = 0; k < members.GetSize(); ++k) index[members[k]].push_back(ids[i]);
  }
  // Spreads the look-ups over the catalogue: with 5,000 merchandise the step is 5 and the indexes
  // run 0, 5, 10 up to 4995.
  const size_t step = m.merchs.size() / kLookups;
  double total = 0;
  size_t found = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Reset in each pass, so the holders counter is the total of one pass, whatever the iteration
    // count.
    found = 0;
    for (int i = 0; i < kLookups; ++i) {
      auto it = index.find(m.merchs[(size_t)i * step]);
      if (it != index.end()) found += it->second.size();
    }
    benchmark::DoNotOptimize(found);
    total += SinceSeconds(start);
  }
  g_lookupFloor = total / (double)state.iterations();
  state.counters["holders"] = (double)found;
}

void BM_FindBlocksOfMerch(benchmark::State& state)
{
  BenchBlockModel& m = Model();
  CUserBlockManager groups;
  groups.SetTellDamagedFile(false);
  CBlockConfig config(&groups);
  config.SetMerchModel(&m.model);
  config.LoadFromBytes(m.bytes);
  const size_t step = m.merchs.size() / kLookups;
  CArray<CBlockLikeMarket*> holders;
  config.FindBlocksOfMerch(m.merchs[0], holders);  // the index is built on first use
  double total = 0;
  size_t found = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    found = 0;
    for (int i = 0; i < kLookups; ++i) {
      // The same merchandise as in the floor, but each call hands back the blocks in an array,
      // where the floor only reads a vector's size.
      config.FindBlocksOfMerch(m.merchs[(size_t)i * step], holders);
      found += (size_t)holders.GetSize();
    }
    benchmark::DoNotOptimize(found);
    total += SinceSeconds(start);
  }
  const double mean = total / (double)state.iterations();
  if (g_lookupFloor > 0) state.counters["ratio"] = mean / g_lookupFloor;
  state.counters["holders"] = (double)found;
}

}  // namespace

// Floors first: each case divides by the floor measured just before it.
BENCHMARK(BM_TinyXmlParseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockConfigReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapLookupFloor)->Unit(benchmark::kMicrosecond);
// The units change only the printed times; the ratios come from the seconds the cases measure
// themselves.
BENCHMARK(BM_FindBlocksOfMerch)->Unit(benchmark::kMicrosecond);
