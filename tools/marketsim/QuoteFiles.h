#pragma once
// CQuoteFiles: the files and directories the quote server hands out whole: the logic block file
// ("BlockConfig.xml" of the terminal, GBK XML), the broker list (UTF-8 XML), the A/H pair list (UTF-8
// XML), and per merchandise the ex-rights weight file (36-byte records) and the finance record. Blocks
// are also the member lists of the block report and the block plug-ins.
//
// Threads: the simulator's io thread (the weight and finance files depend on the market's time).

#include "tools/marketsim/SyntheticMarket.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The block "沪深300" of the block file.
constexpr int kCsi300BlockId = 7300;

struct T_SimBlock
{
  int Id = 0;
  std::string Name;  // UTF-8
  int Type = 0;
  std::vector<int> Members;  // catalogue indices
  // A block written as a code pattern ("6000*") on one market instead of its members.
  std::string Pattern;
  int PatternMarket = 0;
};

class CQuoteFiles
{
public:
  explicit CQuoteFiles(CSyntheticMarket& market);

  // The block file as the terminal stores it (without the two bytes the answer adds).
  const std::string& BlockFile() const { return m_blockFile; }
  const std::string& BrokerList() const { return m_brokerList; }
  const std::string& AhList() const { return m_ahList; }
  const std::vector<T_SimBlock>& Blocks() const { return m_blocks; }
  const T_SimBlock* FindBlock(int id) const;
  // Changes one block's members (the red-chip list gains the next Hong Kong stock) and rebuilds the block
  // file, so its CRC differs; returns the number of changes made so far.
  int ChangeBlockFile();

  // Weight file (kind 0): 36-byte records, oldest first:
  //   0 u32 packed date (year << 20 | month << 16 | day << 11 | hour << 6 | minute)  4 u32 bonus shares
  //   per 10 x 10000  8 u32 rights shares x 10000  12 u32 rights price x 1000  16 u32 cash dividend per 10
  //   x 1000  20 u32 capitalisation shares per 10 x 10000  24 u32, 28 u32 carried  32 u32 unused
  std::string WeightFile(const T_SimMerch& merch);
  // Finance record (kind 1): 0 u16 total length  2 u16 header length (39)  4 u16 header word
  //   6 17 bytes text  23 4 x u32 presence masks; then the present fields in mask order.
  std::string FinanceFile(const T_SimMerch& merch);

private:
  void BuildBlocks();
  void BuildBlockFile();
  void BuildBrokerList();
  void BuildAhList();
  // The texts and figures of a Hong Kong stock's fundamentals (layout 1 company, 2 bank), handed to set by
  // figure number (figure 0 the unit); high and low are this calendar year's, yearOpen the close a year ago.
  // indexWeight is the stock's share (%) of its index's members' value, 0 outside the indices.
  static void AddHongKongFundamentals(const T_SimMerch& merch, int kind, double price, double shares, double nav,
                                      double eps, double high, double low, double yearOpen, double indexWeight,
                                      uint64_t h, const std::function<void(int, double)>& set);
  static std::string LatestResultsText(int64_t today);
  static std::string FiscalYearText(int64_t today);
  // The index lists (blocks 7700 and 7702) hold the stock: its membership text and its weight in the first.
  bool InIndexBlock(int blockId, const T_SimMerch& merch) const;
  std::string IndexMembershipText(const T_SimMerch& merch) const;
  double IndexWeightPct(const T_SimMerch& merch) const;

  CSyntheticMarket& m_market;
  std::vector<T_SimBlock> m_blocks;
  std::string m_blockFile;
  std::string m_brokerList;
  std::string m_ahList;
  int m_blockChanges = 0;
};
