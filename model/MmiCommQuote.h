#pragma once
// Quote data messages: real-time prices, ticks and level-2 records of merchandise, historical K-lines and
// time and sales, the sorted report pages of a market or a block, the snapshot of a market, the push
// registrations and their cancellation, and the pushed data itself.
//
// Where a request asks for several merchandise, the first one is held in its own m_iMarketId and
// m_StrCode and every further one in its list. Requests are copied whole; answers and pushes are built
// by linkhub's decoder and owned by their receiver, and those owning records through raw pointers cannot
// be copied. The report, K-line and time-and-sales requests relate their ranges in Compare.
// Threads: one owner thread at a time (MmiCommBase.h).

#include <cstdint>

#include "model/GmtTime.h"
#include "model/MarketSnapshotInfo.h"
#include "model/MerchKLineNode.h"
#include "model/MerchKey.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommBase.h"
#include "model/RealtimeLevel2.h"
#include "model/RealtimePrice.h"
#include "model/Tick.h"
#include "platform/core/Array.h"

// What a K-line or time-and-sales request asks for.
enum E_ReqType : int
{
  ERTTimeRange = 0,    // from m_TimeStart to m_TimeEnd
  ERTCountBefore = 1,  // m_iCount bars ending at m_TimeStart
  ERTCountAfter = 2    // m_iCount bars starting at m_TimeStart
};

// Sort columns of the report pages (5 is not a column).
enum E_ReportSort : int
{
  ERSRisePercent = 0,      // 涨跌幅
  ERSRise = 1,             // 涨跌
  ERSRiseSpeed = 2,        // 涨速（5分钟）
  ERSPriceNew = 3,         // 最新价
  ERSPriceAvg = 4,         // 均价
  ERSVolumeCur = 6,        // 现手
  ERSBuyPrice = 7,         // 买价
  ERSSellPrice = 8,        // 卖价
  ERSVolumeTotal = 9,      // 总手
  ERSPriceOpen = 10,       // 今开
  ERSPricePrevClose = 11,  // 昨收价
  ERSPriceHigh = 12,       // 最高价
  ERSPriceLow = 13,        // 最低价
  ERSAmount = 14,          // 总金额
  ERSAmplitude = 15,       // 振幅
  ERSVolumeRate = 16,      // 量比
  ERSBidRatio = 17,        // 委比
  ERSBidDiff = 18,         // 委差
  ERSInnerVolume = 19,     // 内盘
  ERSOuterVolume = 20,     // 外盘
  ERSInnerOuterRatio = 21  // 内外盘比
};

// The name a summary prints for a sort column, "！错误的排序类型！" for any other value.
CString GetReportSortName(int sortType);
// The name a summary prints for a K-line period, "！错误的K线类型！" for any other value.
CString GetKLineTypeName(int kLineType);

// A further merchandise of a cancel request, with its own kinds of push to cancel.
struct CPushMerchKey
{
  int m_iMarketId = 0;
  CString m_StrCode;
  uint32_t m_uiDataKinds = 0;  // bits 1, 2 and 4
};

// ---- Requests for a list of merchandise (16, 18, 32, 34, 36) ----
// Two are the same when the first merchandise and every listed one match, codes ignoring case.

// 16: the current quotes.
class CMmiReqRealtimePrice : public CMmiCommBase
{
public:
  CMmiReqRealtimePrice() { m_eCommType = ECTReqRealtimePrice; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqRealtimePrice& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// 18: the current ticks.
class CMmiReqRealtimeTick : public CMmiCommBase
{
public:
  CMmiReqRealtimeTick() { m_eCommType = ECTReqRealtimeTick; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqRealtimeTick& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// 32: register the merchandise for tick pushes.
class CMmiRegisterPushTick : public CMmiCommBase
{
public:
  CMmiRegisterPushTick() { m_eCommType = ECTRegisterPushTick; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiRegisterPushTick& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// 34: register the merchandise for price pushes.
class CMmiRegisterPushPrice : public CMmiCommBase
{
public:
  CMmiRegisterPushPrice() { m_eCommType = ECTRegisterPushPrice; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiRegisterPushPrice& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// 36: register the merchandise for level-2 pushes.
class CMmiRegisterPushLevel2 : public CMmiCommBase
{
public:
  CMmiRegisterPushLevel2() { m_eCommType = ECTRegisterPushLevel2; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiRegisterPushLevel2& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// ---- Real-time prices and ticks ----

// 17, answer to 16, and 43, the same content pushed: one owned quote per merchandise in the order
// received; the destructor deletes them.
class CMmiRespRealtimePrice : public CMmiCommBase
{
public:
  CMmiRespRealtimePrice() { m_eCommType = ECTRespRealtimePrice; }
  CMmiRespRealtimePrice(const CMmiRespRealtimePrice&) = delete;
  CMmiRespRealtimePrice& operator=(const CMmiRespRealtimePrice&) = delete;
  ~CMmiRespRealtimePrice() override;
  CString GetSummary() const override;

  CArray<CRealtimePrice*> m_aRealtimePrices;
};

class CMmiPushPrice : public CMmiCommBase
{
public:
  CMmiPushPrice() { m_eCommType = ECTPushPrice; }
  CMmiPushPrice(const CMmiPushPrice&) = delete;
  CMmiPushPrice& operator=(const CMmiPushPrice&) = delete;
  ~CMmiPushPrice() override;
  CString GetSummary() const override;

  CArray<CRealtimePrice*> m_aRealtimePrices;
};

// 19, answer to 18; ticks reach the data hub as pushes (44), this answer is not handled.
class CMmiRespRealtimeTick : public CMmiCommBase
{
public:
  CMmiRespRealtimeTick() { m_eCommType = ECTRespRealtimeTick; }
  CString GetSummary() const override;
};

// 44, push: the newest ticks of one merchandise.
class CMmiPushTick : public CMmiCommBase
{
public:
  CMmiPushTick() { m_eCommType = ECTPushTick; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CTick> m_aTicks;
};

// ---- Level 2 ----

// 20: the level-2 record of one merchandise.
class CMmiReqRealtimeLevel2 : public CMmiCommBase
{
public:
  CMmiReqRealtimeLevel2() { m_eCommType = ECTReqRealtimeLevel2; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqRealtimeLevel2& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 21, answer to 20, and 45, the same content pushed.
class CMmiRespRealtimeLevel2 : public CMmiCommBase
{
public:
  CMmiRespRealtimeLevel2() { m_eCommType = ECTRespRealtimeLevel2; }
  CString GetSummary() const override { return CString(); }

  CRealtimeLevel2 m_RealtimeLevel2;
};

class CMmiPushLevel2 : public CMmiCommBase
{
public:
  CMmiPushLevel2() { m_eCommType = ECTPushLevel2; }
  CString GetSummary() const override { return CString(); }

  CRealtimeLevel2 m_RealtimeLevel2;
};

// ---- History ----

// 22: historical bars of one merchandise. For kind 0 the range ends at m_TimeEnd; for kinds 1 and 2
// m_iCount bars are asked for. The wire carries one 32-bit word for both: the packer sends the member
// that the kind reads.
class CMmiReqMerchKLine : public CMmiCommBase
{
public:
  CMmiReqMerchKLine() { m_eCommType = ECTReqMerchKLine; }
  CString GetSummary() const override;
  bool Compare(const CMmiCommBase* pOther, int& iRelation) const override;
  // Same market, code ignoring case and period.
  bool IsSameAs(const CMmiReqMerchKLine& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  E_KLineTypeBase m_eKLineTypeBase = EKTBMinute;
  E_ReqType m_eReqType = ERTTimeRange;
  CGmtTime m_TimeStart;  // kind 0: start of the range; kinds 1 and 2: the anchor time
  CGmtTime m_TimeEnd;    // kind 0: end of the range
  int m_iCount = 0;      // kinds 1 and 2: number of bars
};

// 23, answer to 22: market, code, period and the bars.
class CMmiRespMerchKLine : public CMmiCommBase
{
public:
  CMmiRespMerchKLine() { m_eCommType = ECTRespMerchKLine; }
  CString GetSummary() const override;

  CMerchKLineNode m_MerchKLineNode;
};

// 24: historical ticks of one merchandise; kinds as for the K-line request.
class CMmiReqMerchTimeSales : public CMmiCommBase
{
public:
  CMmiReqMerchTimeSales() { m_eCommType = ECTReqMerchTimeSales; }
  CString GetSummary() const override;
  bool Compare(const CMmiCommBase* pOther, int& iRelation) const override;
  // Same market and code ignoring case.
  bool IsSameAs(const CMmiReqMerchTimeSales& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  E_ReqType m_eReqType = ERTTimeRange;
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  int m_iCount = 0;
};

// 25, answer to 24.
class CMmiRespMerchTimeSales : public CMmiCommBase
{
public:
  CMmiRespMerchTimeSales() { m_eCommType = ECTRespMerchTimeSales; }
  CString GetSummary() const override;

  CMerchTimeSales m_MerchTimeSales;
};

// ---- Report pages ----

// 26: one page of a market's merchandise sorted by a column.
class CMmiReqReport : public CMmiCommBase
{
public:
  CMmiReqReport() { m_eCommType = ECTReqReport; }
  CString GetSummary() const override;
  bool Compare(const CMmiCommBase* pOther, int& iRelation) const override;
  // Same market, sort column and order; the page is left to Compare.
  bool IsSameAs(const CMmiReqReport& o) const;

  int m_iMarketId = 0;
  E_ReportSort m_eSortType = ERSRisePercent;
  int m_bDescSort = 0;  // 0 ascending, any other value descending
  int m_iStart = 0;     // index of the first row of the page
  int m_iCount = 0;     // number of rows asked
};

// 27, answer to 26: the merchandise of the page in row order.
class CMmiRespReport : public CMmiCommBase
{
public:
  CMmiRespReport() { m_eCommType = ECTRespReport; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  E_ReportSort m_eSortType = ERSRisePercent;
  int m_bDescSort = 0;
  int m_iStart = 0;
  CArray<CMerchKey> m_aMerchs;
};

// 28: one page of a block's merchandise; no range rule, any two pages of the same block, column and
// order are the same.
class CMmiReqBlockReport : public CMmiCommBase
{
public:
  CMmiReqBlockReport() { m_eCommType = ECTReqBlockReport; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqBlockReport& o) const;

  int m_iBlockId = 0;
  E_ReportSort m_eSortType = ERSRisePercent;
  int m_bDescSort = 0;
  int m_iStart = 0;
  int m_iCount = 0;
};

// 29, answer to 28.
class CMmiRespBlockReport : public CMmiCommBase
{
public:
  CMmiRespBlockReport() { m_eCommType = ECTRespBlockReport; }
  CString GetSummary() const override { return CString(); }

  int m_iBlockId = 0;
  E_ReportSort m_eSortType = ERSRisePercent;
  int m_bDescSort = 0;
  int m_iStart = 0;
  CArray<CMerchKey> m_aMerchs;
};

// ---- Market snapshot ----

// 30: the snapshot of a market.
class CMmiReqMarketSnapshot : public CMmiCommBase
{
public:
  CMmiReqMarketSnapshot() { m_eCommType = ECTReqMarketSnapshot; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqMarketSnapshot& o) const { return m_iMarketId == o.m_iMarketId; }

  int m_iMarketId = 0;
};

// 31, answer to 30: one owned record per market; the destructor deletes them.
class CMmiRespMarketSnapshot : public CMmiCommBase
{
public:
  CMmiRespMarketSnapshot() { m_eCommType = ECTRespMarketSnapshot; }
  CMmiRespMarketSnapshot(const CMmiRespMarketSnapshot&) = delete;
  CMmiRespMarketSnapshot& operator=(const CMmiRespMarketSnapshot&) = delete;
  ~CMmiRespMarketSnapshot() override;
  CString GetSummary() const override;

  CArray<CMarketSnapshotInfo*> m_aMarketSnapshotInfos;
};

// ---- Answers to the push registrations and their cancellation (no members, no action) ----

class CMmiAnsRegisterPushTick : public CMmiCommBase
{
public:
  CMmiAnsRegisterPushTick() { m_eCommType = ECTAnsRegisterPushTick; }
  CString GetSummary() const override;
};

class CMmiAnsRegisterPushPrice : public CMmiCommBase
{
public:
  CMmiAnsRegisterPushPrice() { m_eCommType = ECTAnsRegisterPushPrice; }
  CString GetSummary() const override;
};

class CMmiAnsRegisterPushLevel2 : public CMmiCommBase
{
public:
  CMmiAnsRegisterPushLevel2() { m_eCommType = ECTAnsRegisterPushLevel2; }
  CString GetSummary() const override;
};

// 38: cancel push registrations.
class CMmiCancelAttendMerch : public CMmiCommBase
{
public:
  CMmiCancelAttendMerch() { m_eCommType = ECTCancelAttendMerch; }
  CString GetSummary() const override;
  // First merchandise and the list match (codes ignoring case, the listed kinds too); the message's own
  // kinds are not compared.
  bool IsSameAs(const CMmiCancelAttendMerch& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  uint32_t m_uiDataKinds = 0;  // bits 1, 2 and 4: the kinds of push to cancel for the first merchandise
  CArray<CPushMerchKey> m_aPushMerchKeys;
};

class CMmiRespCancelAttendMerch : public CMmiCommBase
{
public:
  CMmiRespCancelAttendMerch() { m_eCommType = ECTRespCancelAttendMerch; }
  CString GetSummary() const override;
};
