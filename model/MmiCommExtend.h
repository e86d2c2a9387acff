#pragma once
// Extension quote messages: per-merchandise extras for Hong Kong quote pages (odd lots, linked
// merchandise, free text, summary figures, broker in/out statistics, broker buy/sell queues), the spread
// table of a market, the A/H pair list, index breadth and finance figures of a market, a merchandise's
// trend-index, call-auction and minute buy/sell series with their push registrations, fund holdings and
// the monitor channel. Requests have the even ids 52 to 66 and 2000 to 2030, answers the id plus one;
// the push registrations are acknowledged by the plug-in acknowledgement (sub-type 1044) and the pushed
// data arrive as the answer classes carrying the ids 2009, 2015 and 2025.
//
// Requests are copied whole (the monitor request takes a fresh copy of its buffer); answers are built by
// linkhub's decoder and never copied by the program. Threads: one owner thread at a time (MmiCommBase.h).

#include <cstdint>
#include <string>

#include "model/MerchKey.h"
#include "model/MerchSeries.h"
#include "model/MmiBytes.h"
#include "model/MmiCommBase.h"
#include "model/MsTime.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"

// ---- Element records (fields in the order of the answers' wire records) ----

// One odd-lot order entry.
struct T_OddLot
{
  int m_iValue1 = 0;
  int m_iValue2 = 0;
  int m_iValue3 = 0;
};

// One step of a spread table: up to the upper bound, prices move by the step (both prices times 1000).
struct T_SpItem
{
  int m_iUpper = 0;
  int m_iStep = 0;
};

struct T_SpreatTable
{
  CString m_StrName;       // the table id text
  int m_iTableParam = 0;   // start price times 1000
  CArray<T_SpItem> m_aSpItems;
};

// The spread tables of one market, as the data hub keeps them; copies whole, every table with its steps.
struct T_MarketSpreatTable
{
  int m_iMarketId = 0;
  CArray<T_SpreatTable> m_aSpreatTables;
};

// One broker's counts in one period.
struct T_BrokerIO
{
  int m_iBrokerId = 0;
  int m_iBuyCount = 0;   // times the broker bought
  int m_iSellCount = 0;  // times the broker sold
};

// The broker statistics of one period.
struct T_BrokerIOItem
{
  int m_iKind = 0;  // 1 the day, 2 five days, 3 twenty days; 0 none
  CArray<T_BrokerIO> m_aBrokerIO;
};

// One entry of a broker's buy or sell list. A separator entry carries its text in the code field.
struct T_BrokerBSItem
{
  int m_iSeparator = 0;  // not 0 for a separator entry
  int m_iCount = 0;
  int m_iMarketId = 0;
  CString m_StrCode;
};

// One record of a market's general index series (one per minute), fourteen 32-bit fields.
struct T_GeneralNormal
{
  int m_iTime = 0;                 // CGmtTime seconds of the minute
  float m_fIndexLine = 0;          // the second index line as a fraction of the previous reference price
  float m_fLongShortA = 0;         // first term of the long/short ratio
  float m_fValue4 = 0;
  float m_fLongShortB = 0;         // second term of the long/short ratio
  uint32_t m_uiValue6 = 0;
  uint32_t m_uiValue7 = 0;
  uint32_t m_uiValue8 = 0;
  uint32_t m_uiRiseCount = 0;      // rising stocks
  uint32_t m_uiFallCount = 0;      // falling stocks
  float m_fBuy1Amount = 0;         // market-wide amount at bid level 1
  float m_fBuy5Amount = 0;         // at the five bid levels
  float m_fSell1Amount = 0;        // at ask level 1
  float m_fSell5Amount = 0;        // at the five ask levels
};

// Finance figures of a market; all 0 until decoded.
struct T_GeneralFinance
{
  float m_fTotalShare = 0;  // total share capital
  float m_fCircShare = 0;   // circulating shares
  float m_fAvgPB = 0;       // average price-to-book ratio of the A shares
  float m_fAvgROE = 0;      // average return on net assets of the A shares
  float m_fTotalValue = 0;  // total market value of the A and B shares
  float m_fCircValue = 0;   // circulating market value
  float m_fAvgPE = 0;       // average price-earnings ratio of the A shares
};

// ---- Requests ----

// 52: odd-lot orders of one merchandise.
class CMmiReqOddLot : public CMmiCommBase
{
public:
  CMmiReqOddLot() { m_eCommType = ECTReqOddLot; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqOddLot& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 54: linked merchandise of one merchandise.
class CMmiReqLinkMerch : public CMmiCommBase
{
public:
  CMmiReqLinkMerch() { m_eCommType = ECTReqLinkMerch; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqLinkMerch& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 56: the free text of one merchandise.
class CMmiReqFreeText : public CMmiCommBase
{
public:
  CMmiReqFreeText() { m_eCommType = ECTReqFreeText; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqFreeText& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 58: the summary figures of one merchandise; never the same as another.
class CMmiReqMerchSummary : public CMmiCommBase
{
public:
  CMmiReqMerchSummary() { m_eCommType = ECTReqMerchSummary; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 60: the spread table of a market.
class CMmiReqSpreatTable : public CMmiCommBase
{
public:
  CMmiReqSpreatTable() { m_eCommType = ECTReqSpreatTable; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqSpreatTable& o) const { return m_iMarketId == o.m_iMarketId; }

  int m_iMarketId = 0;
};

// 62: the A/H symbol pairs; never the same as another.
class CMmiReqAHsym : public CMmiCommBase
{
public:
  CMmiReqAHsym() { m_eCommType = ECTReqAHsym; }
  CString GetSummary() const override;
};

// 64: broker in/out statistics of one merchandise.
class CMmiReqBrokerInOut : public CMmiCommBase
{
public:
  CMmiReqBrokerInOut() { m_eCommType = ECTReqBrokerInOut; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqBrokerInOut& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 66: the buy and sell entries of the listed brokers in the listed markets (at most 255 ids per list
// can be sent).
class CMmiReqBrokerBuySell : public CMmiCommBase
{
public:
  CMmiReqBrokerBuySell() { m_eCommType = ECTReqBrokerBuySell; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqBrokerBuySell& o) const;

  CArray<int> m_aBrokerIds;
  CArray<int> m_aMarketIds;
};

// 2000: general index data of a market; never the same as another.
class CMmiReqGeneralNormal : public CMmiCommBase
{
public:
  CMmiReqGeneralNormal() { m_eCommType = ECTReqGeneralNormal; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
};

// 2002: general finance data of a market; never the same as another.
class CMmiReqGeneralFinance : public CMmiCommBase
{
public:
  CMmiReqGeneralFinance() { m_eCommType = ECTReqGeneralFinance; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
};

// 2004: the trend index of a merchandise; never the same as another.
class CMmiReqMerchTrendIndex : public CMmiCommBase
{
public:
  CMmiReqMerchTrendIndex() { m_eCommType = ECTReqMerchTrendIndex; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 2006: call-auction data of a merchandise; never the same as another.
class CMmiReqMerchAution : public CMmiCommBase
{
public:
  CMmiReqMerchAution() { m_eCommType = ECTReqMerchAution; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 2008, 2010, 2012: add, change or remove the push registration of a market's general index data.
class CMmiReqAddPushGeneralNormal : public CMmiCommBase
{
public:
  CMmiReqAddPushGeneralNormal() { m_eCommType = ECTReqAddPushGeneralNormal; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
};

class CMmiReqUpdatePushGeneralNormal : public CMmiCommBase
{
public:
  CMmiReqUpdatePushGeneralNormal() { m_eCommType = ECTReqUpdatePushGeneralNormal; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
};

class CMmiReqDelPushGeneralNormal : public CMmiCommBase
{
public:
  CMmiReqDelPushGeneralNormal() { m_eCommType = ECTReqDelPushGeneralNormal; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
};

// 2014, 2016, 2018: add, change or remove the push registration of a merchandise's trend index.
class CMmiReqAddPushMerchTrendIndex : public CMmiCommBase
{
public:
  CMmiReqAddPushMerchTrendIndex() { m_eCommType = ECTReqAddPushMerchTrendIndex; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

class CMmiReqUpdatePushMerchTrendIndex : public CMmiCommBase
{
public:
  CMmiReqUpdatePushMerchTrendIndex() { m_eCommType = ECTReqUpdatePushMerchTrendIndex; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

class CMmiReqDelPushMerchTrendIndex : public CMmiCommBase
{
public:
  CMmiReqDelPushMerchTrendIndex() { m_eCommType = ECTReqDelPushMerchTrendIndex; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 2020: fund holdings.
class CMmiReqFundHold : public CMmiCommBase
{
public:
  CMmiReqFundHold() { m_eCommType = ECTReqFundHold; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqFundHold& o) const { return m_uiReserved == o.m_uiReserved; }

  uint32_t m_uiReserved = 0;
};

// 2022: minute buy/sell data of a merchandise.
class CMmiReqMinuteBS : public CMmiCommBase
{
public:
  CMmiReqMinuteBS() { m_eCommType = ECTReqMinuteBS; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqMinuteBS& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 2024, 2026, 2028: add, change or remove the push registration of a merchandise's minute buy/sell data.
class CMmiReqAddPushMinuteBS : public CMmiCommBase
{
public:
  CMmiReqAddPushMinuteBS() { m_eCommType = ECTReqAddPushMinuteBS; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

class CMmiReqUpdatePushMinuteBS : public CMmiCommBase
{
public:
  CMmiReqUpdatePushMinuteBS() { m_eCommType = ECTReqUpdatePushMinuteBS; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

class CMmiReqDelPushMinuteBS : public CMmiCommBase
{
public:
  CMmiReqDelPushMinuteBS() { m_eCommType = ECTReqDelPushMinuteBS; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 2030: an opaque block on the monitor channel. Owns its buffer from assignment until destruction; a
// source without data leaves a copy without a buffer.
class CMmiReqMonitor : public CMmiCommBase
{
public:
  CMmiReqMonitor() { m_eCommType = ECTReqMonitor; }
  CString GetSummary() const override;
  // Same kind and length and, when the length is not 0 and both hold a buffer, the same bytes.
  bool IsSameAs(const CMmiReqMonitor& o) const;

  uint32_t m_uiDataType = 0;  // kind 0 to 4
  uint32_t m_uiDataLen = 0;
  CMmiBytes m_pData;
};

// ---- Answers ----

// 53: odd-lot orders of one merchandise.
class CMmiRespOddLot : public CMmiCommBase
{
public:
  CMmiRespOddLot() { m_eCommType = ECTRespOddLot; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CMsTime m_Time;
  CArray<T_OddLot> m_aBuyOddLots;
  CArray<T_OddLot> m_aSellOddLots;
};

// 55: the merchandise linked to one merchandise.
class CMmiRespLinkMerch : public CMmiCommBase
{
public:
  CMmiRespLinkMerch() { m_eCommType = ECTRespLinkMerch; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchs;
};

// 57: the free text of one merchandise.
class CMmiRespFreeText : public CMmiCommBase
{
public:
  CMmiRespFreeText() { m_eCommType = ECTRespFreeText; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CMsTime m_Time;
  CString m_StrText;
};

// 59: the summary text of one merchandise.
class CMmiRespMerchSummary : public CMmiCommBase
{
public:
  CMmiRespMerchSummary() { m_eCommType = ECTRespMerchSummary; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CString m_StrSummary;
};

// 61: the spread tables of a market.
class CMmiRespSpreatTable : public CMmiCommBase
{
public:
  CMmiRespSpreatTable() { m_eCommType = ECTRespSpreatTable; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CArray<T_SpreatTable> m_aSpreatTables;
};

// 63: the A/H pair list, the body as received up to its first zero byte, not converted.
class CMmiRespAHsym : public CMmiCommBase
{
public:
  CMmiRespAHsym() { m_eCommType = ECTRespAHsym; }
  CString GetSummary() const override;

  std::string m_strAHData;
};

// 65: broker in/out statistics of one merchandise, one group per period.
class CMmiRespBrokerInOut : public CMmiCommBase
{
public:
  CMmiRespBrokerInOut() { m_eCommType = ECTRespBrokerInOut; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<T_BrokerIOItem> m_aBrokerIO;
};

// 67: the buy and sell entries of one broker.
class CMmiRespBrokerBuySell : public CMmiCommBase
{
public:
  CMmiRespBrokerBuySell() { m_eCommType = ECTRespBrokerBuySell; }
  CString GetSummary() const override;

  int m_iBrokerId = 0;
  int m_iMarketId = 0;
  CArray<T_BrokerBSItem> m_aBuyItems;
  CArray<T_BrokerBSItem> m_aSellItems;
};

// 2001; as a push 2009.
class CMmiRespGeneralNormal : public CMmiCommBase
{
public:
  explicit CMmiRespGeneralNormal(E_CommType type = ECTRespGeneralNormal) { m_eCommType = type; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CArray<T_GeneralNormal> m_aGeneralNormal;
};

// 2003.
class CMmiRespGeneralFinance : public CMmiCommBase
{
public:
  CMmiRespGeneralFinance() { m_eCommType = ECTRespGeneralFinance; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  T_GeneralFinance m_Finance;
};

// 2005; as a push 2015.
class CMmiRespMerchTrendIndex : public CMmiCommBase
{
public:
  explicit CMmiRespMerchTrendIndex(E_CommType type = ECTRespMerchTrendIndex) { m_eCommType = type; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<T_MerchTrendIndex> m_aTrendIndex;
};

// 2007.
class CMmiRespMerchAuction : public CMmiCommBase
{
public:
  CMmiRespMerchAuction() { m_eCommType = ECTRespMerchAuction; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<T_MerchAuction> m_aAuction;
};

// 2021: the holdings data, laid out for its readers to parse.
class CMmiRespFundHold : public CMmiCommBase
{
public:
  CMmiRespFundHold() { m_eCommType = ECTRespFundHold; }
  CString GetSummary() const override;

  uint32_t m_uiReserved = 0;  // the value the server returns
  uint32_t m_uiDataLen = 0;
  CMmiBytes m_pData;  // null when empty
};

// 2023; as a push 2025.
class CMmiRespMinuteBS : public CMmiCommBase
{
public:
  explicit CMmiRespMinuteBS(E_CommType type = ECTRespMinuteBS) { m_eCommType = type; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<T_MinuteBS> m_aMinuteBS;
};

// 2031.
class CMmiRespMonitor : public CMmiCommBase
{
public:
  CMmiRespMonitor() { m_eCommType = ECTRespMonitor; }
  CString GetSummary() const override;

  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  CMmiBytes m_pData;
};
