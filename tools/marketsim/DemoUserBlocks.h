#pragma once
// The demo watch list that run.sh ships to the terminal's data folder: a "user_blocks.xml" whose default
// group "默认组合" holds about thirty merchandise of the catalogue, so the start page's report shows live
// rows at once: the fixed indices, the busiest A shares of Shanghai and Shenzhen and the busiest Hong Kong
// main-board stocks (by the catalogue's liquidity, the same for the same seed).

#include <string>
#include <utility>
#include <vector>

class CMarketCatalog;

// (market id, code) of the demo group, in list order.
std::vector<std::pair<int, std::string>> DemoGroupMembers(const CMarketCatalog& catalog);
// The whole file text (UTF-8), in the format the terminal reads.
std::string DemoUserBlocksText(const CMarketCatalog& catalog);
// (market id, code) of the demo account's server watch list, the list its mobile client would keep: twenty
// merchandise other than the local group's busiest ones, so that a download visibly changes the group.
std::vector<std::pair<int, std::string>> DemoServerStockMembers(const CMarketCatalog& catalog);
// The records of that list in the terminal's 55-byte stock-list layout, back to back (no Base64, no zero byte):
// market id u16 big-endian, code GBK in 16 bytes, name UTF-16LE of at most 10 units in 20 bytes, alternative
// code in 16 bytes (empty), the low byte of the price decimals.
std::string DemoServerStockRecords(const CMarketCatalog& catalog);
// Writes the file when it does not exist yet (never over the user's own); false when writing failed.
bool WriteDemoUserBlocks(const CMarketCatalog& catalog, const std::string& path);
