#pragma once
// The market radar's thirteen conditions: the bit table with texts and directions, the evaluation of one
// instrument's fresh price and ticks against the enabled conditions, and the display text of a hit.
//
// The evaluation is a plain function of its inputs, so the radar's calculation thread and the tests call the
// same code. Every ratio is rounded to single precision before it is compared, as the thresholds are stored;
// the large-volume ratio is compared as computed.

#include <cstdint>

#include "model/GmtTime.h"
#include "model/RealtimePrice.h"
#include "model/Tick.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMerch;
struct T_MarketRadarParameter;

// Condition bits.
enum E_RadarCondition
{
  ERCNewHigh = 1,            // 今日新高
  ERCNewLow = 2,             // 今日新低
  ERCBigBuyOrder = 4,        // 大买挂单
  ERCBigSellOrder = 8,       // 大卖挂单
  ERCLowOpenLongRise = 16,   // 低开长阳
  ERCHighOpenLongFall = 32,  // 高开长阴
  ERCRiseOver = 64,          // 价幅突破
  ERCFallBelow = 128,        // 价幅跌破
  ERCSingleTradeStep = 256,  // 单笔异涨 / 单笔异跌
  ERCHugeAmount = 512,       // 巨额成交
  ERCBigVolume = 1024,       // 大量成交
  ERCLimitWarning = 2048,    // 涨停预警 / 跌停预警
  ERCBigVolumeRun = 4096,    // 连续大量
};
constexpr int KRadarConditionCount = 13;

// One instrument's latest data as the radar evaluates it.
struct T_CalcMerchData
{
  CMerch* m_pMerch = nullptr;
  CRealtimePrice m_RealtimePrice;  // the last price answer, volumes in the market's unit
  CArray<CTick> m_aTicks;          // the ticks of the current trading day
  float m_fLimitRatio = 0;         // daily limit as a ratio of the previous close; 0 for none
  CGmtTime m_TradeDay;             // start of the trading day the data belongs to
};

// One hit.
struct T_MarketRadarResult
{
  CMerch* m_pMerch = nullptr;
  CTick m_Tick;          // the last trade with a volume, or the trade that set off 巨额成交 / 大量成交
  CGmtTime m_TimeHit;    // when it was found, on the radar's clock
  CGmtTime m_TradeDay;   // from the calculation record
  int m_iDirection = 0;  // +1 rise, -1 fall, 0 neither
  int m_iCondition = 0;  // exactly one condition bit
};

enum E_RadarEvaluation
{
  EREvalSkipped = 0,  // no volume or no ticks yet: nothing is decided
  EREvalNoHit = 1,    // no enabled condition holds: the instrument's current hit goes
  EREvalHit = 2,
};

// Evaluates record (its ticks after the last one with a volume are dropped) against the enabled conditions,
// in the radar's fixed order; the first that holds fills hit. deliverNow tells whether the batch is to be
// delivered before the next instrument. The hit time is startTime plus elapsedMs / 1000 seconds.
E_RadarEvaluation EvaluateRadarConditions(T_CalcMerchData& record, const T_MarketRadarParameter& param,
                                          CGmtTime startTime, int64_t elapsedMs, T_MarketRadarResult& hit,
                                          bool& deliverNow);

// The daily limit ratio of an instrument: markets of report type 1 or 3 only; none for names beginning with
// 'N'; 0.05 for names holding "ST", else 0.1.
float RadarDailyLimitRatio(const CMerch& merch);

// The text of the lowest bit of the hit's condition ("" for none); falls read "单笔异跌" and "跌停预警".
CString GetRadarConditionText(const T_MarketRadarResult& result);
// The text of one condition bit's table row.
CString GetRadarConditionTextOfBit(int bitIndex);
