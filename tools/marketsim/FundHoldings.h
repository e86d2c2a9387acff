#pragma once
// The fund holdings the quote server answers to the fund-holdings request (wire 3000): for a few Shanghai A
// shares the funds of the Shanghai fund market that hold them among their ten largest positions.
//
// Block layout, little-endian, one record per stock and then an end record:
//   stock header (48): 0 u32 0 | 4 u32 market id | 8 code, 36 bytes GBK zero-filled | 44 u32 byte length of
//                      the stock's entries
//   entry size (4): u32 56; 0 in the end record (whose header is all zeros)
//   entries (56 each): 0 u32 key (the fund's catalogue index) | 4 fund name, 32 bytes GBK zero-filled |
//       36 f32 shares held this period | 40 f32 share of the company (fraction of 1) | 44 f32 share of the
//       fund's net value (fraction of 1) | 48 f32 shares held the period before | 52 f32 pie share (this
//       period's holding over the sum of the stock's listed holdings; they add up to 1)
//
// Holders: the first A share of the catalogue has eleven, the second exactly ten, the next six one to six;
// every other stock none. Deterministic: the same catalogue gives the same bytes.
//
// Threads: any; reads the catalogue only.

#include <string>
#include <vector>

class CMarketCatalog;

namespace marketsim {

// Number of holders of the i-th A share of the catalogue (market 1).
int FundHolderCount(size_t stockIndex);
std::string FundHoldingsBlock(const CMarketCatalog& catalog);

}  // namespace marketsim
