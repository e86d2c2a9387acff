#pragma once
// CWeightData: one ex-rights event of a share (bonus, rights issue, dividend, capitalisation), as the
// server sends it in the public weight file (kind 0, cached as "wgt"). The adjustment of prices and
// volumes by one event lives here too; whole bar series are adjusted by WeightKLines (KLineWeight.h).
// Value type, usable from any thread.

#include <cstddef>
#include <cstdint>

#include "model/GmtTime.h"
#include "platform/core/Array.h"
#include "platform/core/ByteIO.h"

class CWeightData
{
public:
  CWeightData() = default;

  // Stored record (36 bytes, little-endian; the element of the weight file):
  //   0 packed date: year bits 20..31, month 16..19, day 11..15, hour 6..10, minute 0..5
  //   4 bonus shares per 10 × 10000   8 rights shares per 10 × 10000   12 rights price × 1000
  //   16 cash dividend per 10 × 1000  20 capitalisation shares per 10 × 10000 (all unsigned 32-bit)
  //   24 first carried word  28 second carried word  32 not read (written 0)
  static constexpr int kStoredSize = 36;
  // Fills the event from one stored record; false, and the event unchanged, when fewer than
  // kStoredSize bytes remain (the reader then fails).
  bool FromStored(platform::ByteReader& r);
  // Writes the stored record. Figures are rounded to the nearest unsigned integer; the date is packed
  // to the minute.
  void ToStored(platform::ByteWriter& w) const;

  // The event's terms, worked out once for adjusting many prices. Prices are worked in thousandths, as
  // the figures are: P × 1000, one event, / 1000, each step stored as a float.
  //   forward:  P' = (10 P + r K − B) / (g + 10 + r + s)
  //   backward: P' = ((g + 10 + r + s) P − r K + B) × 0.1
  // with g, r, s the bonus, rights and capitalisation shares per 10 shares, K the rights price and B the
  // cash dividend per 10 shares (both in thousandths).
  struct Factors
  {
    double m_dShares = 10;     // g + 10 + r + s
    double m_dRightsCost = 0;  // r × K
    double m_dCash = 0;        // B
    bool m_bNoBase = false;    // 10 + G + R is 0: nothing to adjust by

    void AdjustPrice(float& price, bool forward) const
    {
      float p = price * 1000.0f;
      if (forward) {
        if (m_bNoBase) return;
        p = (float)((10.0 * p + m_dRightsCost - m_dCash) / m_dShares);
      } else {
        p = (float)((m_dShares * p - m_dRightsCost + m_dCash) * 0.1);
      }
      price = p / 1000.0f;
    }
    void AdjustVolume(float& volume, float amount, bool forward) const
    {
      if (volume == 0 || m_bNoBase) return;
      float avg = amount / volume;
      AdjustPrice(avg, forward);
      // A bar without turnover has no average to follow: its volume stays rather than becoming 0/0 (NaN, a
      // plainly wrong figure).
      if (avg == 0) return;
      volume = amount / avg;
    }
  };
  Factors GetFactors() const;

  // Applies this event to one price in place (forward = 前复权, else 后复权).
  void AdjustPrice(float& price, bool forward) const;
  // Applies this event to a bar's volume so that amount / volume follows the adjusted average price;
  // the amount stays.
  void AdjustVolume(float& volume, float amount, bool forward) const;

  CGmtTime m_Time;               // date and time of the event
  float m_fGiveShares = 0;       // 送股 per 10 shares × 10000
  float m_fRightsShares = 0;     // 配股 per 10 shares × 10000
  float m_fRightsPrice = 0;      // 配股价 in thousandths
  float m_fCashBonus = 0;        // 派现 per 10 shares, in thousandths
  float m_fTransferShares = 0;   // 转增 per 10 shares × 10000
  uint32_t m_uiExtra1 = 0;       // carried unchanged from the stored record
  uint32_t m_uiExtra2 = 0;
};

typedef CArray<CWeightData, const CWeightData&> CWeightDataArray;

// Converts a weight file into events, in the stored order (ascending by date). Empties the array first;
// false when the bytes are null or shorter than one record. Bytes after the last whole record are ignored.
bool ParseWeightData(const uint8_t* bytes, int length, CWeightDataArray& out);
