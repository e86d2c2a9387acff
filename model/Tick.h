#pragma once
// CTick: one trade (one record of the offline tick files and of tick answers and pushes).
// Value type, usable from any thread.

#include <cstddef>
#include <cstdint>

#include "model/MsTime.h"

class CTick
{
public:
  CTick() = default;

  // Stamp valid, price in 0..9999999, volume and amount not negative, trade side 0, 1 or 2.
  bool IsValid() const;
  // Flag, stamp, price, volume, amount, open interest and trade side all equal.
  bool IsEqual(const CTick& other) const;
  // Divides the volume by unit when unit is above 1.
  void DivideVolume(int unit);

  // Stored image (36 bytes, little-endian):
  //   0 flag (int32)  4 stamp (12, see CMsTime)  16 price  20 volume  24 amount  28 open interest
  //   32 trade side (int32); price, volume, amount and open interest are floats
  static constexpr int kStoredSize = 36;
  void Encode(platform::ByteWriter& w) const;
  // False, and the tick unchanged, when fewer than kStoredSize bytes remain (the reader then fails).
  bool Decode(platform::ByteReader& r);

  int m_iFlag = 0;         // flag byte received with the tick; compared, never interpreted
  CMsTime m_TimeCurrent;   // stamp of the trade
  float m_fPrice = 0;
  float m_fVolume = 0;
  float m_fAmount = 0;
  float m_fHold = 0;       // open interest after the trade
  int m_iTradeKind = 0;    // trade side 0, 1 or 2
};
