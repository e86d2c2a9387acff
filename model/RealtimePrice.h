#pragma once
// CRealtimePrice: the live quote of one merchandise with a 12-level order book (also the record of the
// offline price-snapshot files and of quote answers and pushes). Value type, usable from any thread.
//
// In a quote of update mode 1 a value the server did not send is 0, except: -1 for m_fServerValue2,
// m_fServerValue3 and the level prices and volumes, 0xFFFF for the level counts and 4 for m_iStateCode.

#include <cstddef>
#include <cstdint>

#include "model/MsTime.h"
#include "platform/core/ByteIO.h"
#include "platform/core/String.h"

// One level of the order book.
struct T_PriceLevel
{
  float m_fPrice = 0;
  float m_fVolume = 0;
  int m_iCount = 0;  // number of orders
};

class CRealtimePrice
{
public:
  static constexpr int kLevels = 12;
  static constexpr int kPreDone = 5;
  static constexpr int kExtraWords = 6;

  CRealtimePrice() = default;

  // Starts a new trading day: clears the status and every value of the day (prices, volumes, amount,
  // ratios, the five trade prices, the values from the P/E ratio to the ask price, both level tables and
  // m_aiExtra); keeps market, code, stamp, update mode, previous close and settlement, previous open
  // interest, the last open-interest change and the open interest.
  void InitMerchPrice();
  // Divides the total, current, 内盘 and 外盘 volumes and the volume of each level by unit when unit is
  // above 1. Amount and order counts stay.
  void DivideVolumes(int unit);
  // Bid level 1 when it is not 0, else the bid quoted apart from the table.
  float GetBuyPrice1() const;
  float GetSellPrice1() const;
  // The opening auction's equilibrium price and volume: the two server values that default to -1 (bits 30
  // and 31 of the price record); -1 or 0 when there is none.
  float GetAuctionPrice() const { return m_fServerValue2; }
  float GetAuctionVolume() const { return m_fServerValue3; }
  // Market, code (ignoring case), stamp and every value except status, update mode, average price and
  // m_aiExtra.
  bool IsEqual(const CRealtimePrice& other) const;

  // Stored image (480 bytes, little-endian; floats unless marked):
  //   0 status (int32)  4 update mode (int32)  8 market id (int32)  12 code slot (written 0, not read)
  //   16 stamp (12)  28 latest  32 open  36 high  40 low  44 average  48 settlement  52 previous close
  //   56 previous settlement  60 current volume  64 total volume  68 amount  72 previous open interest
  //   76 open-interest change  80 open interest  84 volume ratio  88 内盘 volume  92 外盘 volume
  //   96 five trade prices (20)  116 P/E  120 turnover rate  124 rise speed  128 capital flow
  //   132 外盘 amount  136 state code (int32)  140..152 server values 1..4  156 gross open interest
  //   160 bid apart  164 ask apart  168 12 bid levels  312 12 ask levels (each: price, volume, count int32)
  //   456 six 32-bit extra words
  // The code is not part of a stored image: readers take market and code from where the file is kept,
  // and Decode leaves m_StrCode as it was.
  static constexpr int kStoredSize = 480;
  void Encode(platform::ByteWriter& w) const;
  // False, and the quote unchanged, when fewer than kStoredSize bytes remain (the reader then fails).
  bool Decode(platform::ByteReader& r);

  int m_iStatus = 0;       // status byte of the received quote; 255 when the received record has none
  int m_iUpdateMode = 0;   // 0 complete quote, 1 only the values given
  int m_iMarketId = -1;
  CString m_StrCode;
  CMsTime m_TimeCurrent;
  float m_fPriceNew = 0;          // 最新
  float m_fPriceOpen = 0;         // 开盘
  float m_fPriceHigh = 0;         // 最高
  float m_fPriceLow = 0;          // 最低
  float m_fPriceAvg = 0;          // 均价
  float m_fPriceSettle = 0;       // 结算价
  float m_fPricePrevClose = 0;    // 昨收
  float m_fPricePrevBalance = 0;  // 昨结
  float m_fVolumeCur = 0;         // 现手
  float m_fVolumeTotal = 0;       // 成交量
  float m_fAmount = 0;            // 金额
  float m_fHoldPrev = 0;          // previous day's open interest
  float m_fHoldCur = 0;           // 单增
  float m_fHold = 0;              // 持仓量
  float m_fVolumeRate = 0;        // 量比
  float m_fBuyVolumn = 0;         // 内盘
  float m_fSellVolumn = 0;        // 外盘
  float m_afPreDone[kPreDone] = {};  // five latest trade prices, newest first
  float m_fMarketWinRate = 0;     // 市盈率
  float m_fChangeRate = 0;        // 换手率
  float m_fSpeedRiseFall = 0;     // 涨速
  float m_fCapitalFlow = 0;       // 资金流向
  float m_fSellAmount = 0;        // amount traded on the 外盘 side
  int m_iStateCode = 0;           // 0..3, carried
  float m_fServerValue1 = 0;      // server values, carried unchanged
  float m_fServerValue2 = 0;
  float m_fServerValue3 = 0;
  float m_fServerValue4 = 0;
  float m_fGrossOI = 0;           // 未平仓
  float m_fBuyPrice = 0;          // bid quoted apart from the table
  float m_fSellPrice = 0;         // ask quoted apart from the table
  T_PriceLevel m_astBuyPrices[kLevels] = {};   // best first
  T_PriceLevel m_astSellPrices[kLevels] = {};  // best first
  int32_t m_aiExtra[kExtraWords] = {};  // the four presence words of the received record, two reserved
};
