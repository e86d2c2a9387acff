#pragma once
// The trade rows the time-and-sales list, the price/volume distribution, the painted quote page and the data
// recorder share: one tick with what its row needs of the tick before it, the trade nature of a mainland futures
// trade, and the test of a Hong Kong special trade. Free of Qt.
//
// Value types and pure functions; any thread.

#include "model/MsTime.h"
#include "model/Tick.h"
#include "platform/core/String.h"

// A tick of a market 2001..2020 whose trade type is none of 5, 6, 8, 21, 40 and 200: a special trade (odd lot,
// off-exchange, late or pre-opening trade), shown with the mark "T" and left out of the price levels.
bool IsSpecialTradeTick(int iTradeType, int iMarketId);

// One row as the list shows it and the recorder stores it. A caller fills the previous time and open interest
// between SetTick and CalcNature.
struct T_TimeSaleTick
{
  T_TimeSaleTick();
  // Copies the tick; previous time and open interest 0, nature "-".
  void SetTick(const CTick& tick);
  // The nature of a futures trade by the change of open interest d (open interest − previous) against the
  // volume v and the trade direction, the first rule that holds, exact float comparisons:
  //   d = 0: 多换 (active buy) / 空换 (active sell); d = v: 双开; d = −v: 双平; d > v: "-";
  //   0 < d < v: 多开 / 空开; d < 0: 空平 / 多平.
  // Another direction leaves "-" where the text depends on it. Texts from the language table.
  void CalcNature();

  CTick m_Tick;
  CMsTime m_TimePrev;     // the stamp of the tick before; all zero for the first
  float m_fHoldPrev = 0;  // the open interest before this tick
  CString m_StrNature;
};

// The order of a day's ticks: by stamp, and for equal stamps by their 36-byte stored images compared as bytes
// (in memory a CTick is not its stored image: its seconds are 64 bits wide).
bool TickOrderLess(const CTick& a, const CTick& b);
