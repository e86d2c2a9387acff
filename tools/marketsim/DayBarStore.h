#pragma once
// CDayBarStore: the finished day bars of merchandise kept in the data folder between runs, one file per
// merchandise ("<folder>/<market>-<code>.bin"), so that a long range, the costliest answer to build (every day
// from its whole minute path), is built once per data folder rather than once per run. The synthetic market
// decides what is stored and checks what it loads (CSyntheticMarket::DayBars): a file carries the key of
// everything its series depends on (the model's version, the seed, the merchandise's parameters, the history
// start), and one that does not read, belongs to another key or fails its CRC-32 is not used (and is
// overwritten by the next save). Without a folder nothing is kept.
//
// Threads: the simulator's io thread (the synthetic market's own thread); no state besides the folder.

#include "tools/marketsim/SyntheticMarket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marketsim {

class CDayBarStore
{
public:
  // An empty folder keeps nothing.
  explicit CDayBarStore(std::string folder);

  bool Enabled() const { return !m_folder.empty(); }
  // The stored series of a merchandise under its key: the first day it was asked from and its bars, oldest first.
  // False when there is none, or it does not read or has another key.
  bool Load(const T_SimMerch& merch, uint64_t key, int64_t& fromDay, std::vector<T_SimBar>& bars) const;
  // Replaces the merchandise's file (written beside it and renamed over it, so a reader never meets half a file).
  void Save(const T_SimMerch& merch, uint64_t key, int64_t fromDay, const std::vector<T_SimBar>& bars) const;
  std::string PathOf(const T_SimMerch& merch) const;

  // The file, little-endian:
  //   | offset | size   | field                                                           |
  //   | 0      | 8      | "SIMDAYBR"                                                      |
  //   | 8      | 8      | key                                                             |
  //   | 16     | 8      | first day asked (days since 1970-01-01, signed)                 |
  //   | 24     | 4      | number of bars N                                                |
  //   | 28     | 4      | CRC-32 of the bars' bytes                                       |
  //   | 32     | 40 N   | bars: time (int64, market seconds), then open, high, low, close, |
  //   |        |        | volume, amount, hold and average (float32 each)                 |
  static std::string Encode(uint64_t key, int64_t fromDay, const std::vector<T_SimBar>& bars);
  static bool Decode(const std::string& bytes, uint64_t key, int64_t& fromDay, std::vector<T_SimBar>& bars);

private:
  std::string m_folder;
};

}  // namespace marketsim
