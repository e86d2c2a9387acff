#pragma once
// CKLine: one bar of a K-line series (one record of the offline K-line files and of K-line answers).
// Value type, usable from any thread.

#include <cstddef>
#include <cstdint>

#include "model/GmtTime.h"
#include "platform/core/ByteIO.h"

class CKLine
{
public:
  CKLine() = default;

  // Folds a later bar of the same combined period into this one: close and average from the later bar,
  // high and low widened, volume and amount summed, open interest and the two extra values from the
  // later bar; time and open stay.
  void Merge(const CKLine& later);
  // Time, the eight floats (exact equality) and both extra values.
  bool IsEqual(const CKLine& other) const;
  // Divides the volume by unit when unit is above 1 (SharesToUnits).
  void DivideVolume(int unit);

  // Stored image (40 bytes, little-endian):
  //   0 time (int32 seconds)  4 open  8 close  12 average  16 high  20 low  24 volume  28 amount
  //   32 open interest  36 extra 1 (int16)  38 extra 2 (int16); every price, volume and amount a float
  static constexpr int kStoredSize = 40;
  void Encode(platform::ByteWriter& w) const;
  // False, and the bar unchanged, when fewer than kStoredSize bytes remain (the reader then fails).
  bool Decode(platform::ByteReader& r);
  // Decodes count stored images that lie one after the other at data (count * kStoredSize bytes) into out[0]
  // .. out[count - 1]: the offline store's loads decode a whole piece of a file in one call.
  static void DecodeStored(const uint8_t* data, size_t count, CKLine* out);

  CGmtTime m_TimeCurrent;  // start of the bar: a minute for intraday bars, 00:00:00 of the date otherwise
  float m_fPriceOpen = 0;
  float m_fPriceClose = 0;
  float m_fPriceAvg = 0;   // average or settlement price of the bar
  float m_fPriceHigh = 0;
  float m_fPriceLow = 0;
  float m_fVolume = 0;
  float m_fAmount = 0;
  float m_fHold = 0;       // open interest at the end of the bar
  int16_t m_sExtra1 = 0;   // received with the bar; carried, merged and compared, never interpreted
  int16_t m_sExtra2 = 0;
};

// A volume in shares as a volume in trading units (lots of unit shares, unit above 1). From 2^24 shares on a float
// holds no odd share (it is rounded to two, four, eight... shares), so the fraction of the quotient (746472.94 lots
// for 74,647,300 shares) is that rounding's: such a volume becomes whole units (else it shows one lot short when
// printed as a whole number: a plainly wrong figure).
float SharesToUnits(float shares, int unit);
