#pragma once
// The records of the smaller per-merchandise series that extension answers deliver: call-auction data,
// the intraday trend-index series and the minute buy/sell series. Value types.

#include <cstdint>

// One call-auction record.
struct T_MerchAuction
{
  int64_t m_Time = 0;    // CGmtTime seconds
  float m_fPrice = 0;
  float m_fVolume = 0;   // shares
  char m_cKind = '0';    // a digit; users take m_cKind - '0'
};

// One point of the trend-index series.
struct T_MerchTrendIndex
{
  int64_t m_Time = 0;          // CGmtTime seconds
  float m_fVolumeRate = 0;     // 量比
  float m_fBuyVolumeSum = 0;   // 买量和
  float m_fSellVolumeSum = 0;  // 卖量和

  // A point counts when its time and all three values are above 0.
  bool IsValid() const { return m_Time > 0 && m_fVolumeRate > 0 && m_fBuyVolumeSum > 0 && m_fSellVolumeSum > 0; }
};

// One point of the minute buy/sell series.
struct T_MinuteBS
{
  int64_t m_Time = 0; // CGmtTime seconds
  float m_fSellInitiated = 0;  // 内盘: the volume of the minute's seller-initiated trades (first on the wire)
  float m_fBuyInitiated = 0;   // 外盘: the volume of the buyer-initiated trades (second)

  // A point counts when its time is above 0 and both values are 0 or more.
  bool IsValid() const { return m_Time > 0 && m_fSellInitiated >= 0 && m_fBuyInitiated >= 0; }
};
