#pragma once
// Plug-in messages: requests and answers of the quote server's plug-in services (indicator values,
// block statistics, rankings, main-force monitoring, extended ticks, screening, market state, index
// values of listed merchandise, market overview, new highs and lows of a block) and the push
// registrations that make the server send such data unasked. Requests carry type 68, answers and pushes
// type 69; m_ePlugInType (MmiCommBasePlugIn.h) tells the class.
//
// Copying: a request's assignment copies the members that its class adds and leaves the type id and the
// sub-type as they are (the plug-in base's assignment copies nothing); ClonePlugIn gives the copy the
// source's sub-type. Answers (type 69, set by their constructors) are built by linkhub's decoder and
// never copied by the program.
//
// Threads: one owner thread at a time (MmiCommBase.h).

#include <cstdint>
#include <vector>

#include "model/MerchKey.h"
#include "model/MmiCommBasePlugIn.h"
#include "platform/core/Array.h"

class CMerch;

// ---- Request element records ----

struct T_ReqMainMonitor
{
  int m_iCount = 0;  // records wanted for this merchandise
  int m_iMarketId = 0;
  CString m_StrCode;
};

struct T_ReqPushMerchData
{
  int m_iMarketId = 0;
  CString m_StrCode;
  int m_sPushKind = 0;  // 1 indicator values, 2 main-force monitoring, 4 extended ticks
};

struct T_ReqPushBlockData
{
  int m_iBlockParam = 0;
  int m_iDataKind = 0;
};

// ---- Requests (type 68) ----

// 1000: indicator values of one or more merchandise; the first in the own members, further ones listed.
class CMmiReqMerchIndex : public CMmiCommBasePlugIn
{
public:
  CMmiReqMerchIndex() : CMmiCommBasePlugIn(EPTReqMerchIndex) {}
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// 1002: statistics of the listed blocks.
class CMmiReqLogicBlock : public CMmiCommBasePlugIn
{
public:
  CMmiReqLogicBlock() : CMmiCommBasePlugIn(EPTReqLogicBlock) {}

  int m_iBlockParam = -1;  // callers set -1
  CArray<int> m_aBlockIds;
};

// 1004: one ranking page of merchandise.
class CMmiReqMerchSort : public CMmiCommBasePlugIn
{
public:
  CMmiReqMerchSort() : CMmiCommBasePlugIn(EPTReqMerchSort) {}

  int m_iMarketId = 0;
  int m_bDescSort = 0;  // non-zero: descending
  int m_iStart = 0;     // first rank wanted, from 0
  int m_iCount = 0;     // ranks wanted
  int m_eSortType = 0;  // a plug-in sort field (E_ReportSortPlugIn)
};

// 1006: one ranking page of blocks; m_eSortType is one of the block sort fields 201 to 204.
class CMmiReqBlockSort : public CMmiCommBasePlugIn
{
public:
  CMmiReqBlockSort() : CMmiCommBasePlugIn(EPTReqBlockSort) {}

  int m_iMarketId = 0;
  int m_bDescSort = 0;
  int m_iStart = 0;
  int m_iCount = 0;
  int m_eSortType = 0;
};

// 1008: main-force monitoring records of the first merchandise and of each further one; an empty code
// asks for the whole market.
class CMmiReqMainMonitor : public CMmiCommBasePlugIn
{
public:
  CMmiReqMainMonitor() : CMmiCommBasePlugIn(EPTReqMainMonitor) {}

  int m_iCount = 0;  // records wanted per merchandise
  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<T_ReqMainMonitor> m_aMonitorMerchs;
};

// 1010: extended ticks of the day.
class CMmiReqTickEx : public CMmiCommBasePlugIn
{
public:
  CMmiReqTickEx() : CMmiCommBasePlugIn(EPTReqTickEx) {}

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchKey> m_aMerchMore;
};

// 1012: extended ticks of past days of one merchandise.
class CMmiReqHistoryTickEx : public CMmiCommBasePlugIn
{
public:
  CMmiReqHistoryTickEx() : CMmiCommBasePlugIn(EPTReqHistoryTickEx) {}

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 1014: the result of one screening scheme.
class CMmiReqChooseStock : public CMmiCommBasePlugIn
{
public:
  CMmiReqChooseStock() : CMmiCommBasePlugIn(EPTReqChooseStock) {}

  int m_iChooseType = 0;  // only the low 16 bits travel
};

// 1016: the market state. Its assignment copies the sub-type too.
class CMmiReqDapanState : public CMmiCommBasePlugIn
{
public:
  CMmiReqDapanState() : CMmiCommBasePlugIn(EPTReqDapanState) {}
  CMmiReqDapanState(const CMmiReqDapanState&) = default;
  CMmiReqDapanState& operator=(const CMmiReqDapanState& src)
  {
    m_ePlugInType = src.m_ePlugInType;
    return *this;
  }
};

// 1018 (and 1026, 1030, which have no wire form): register pushes of per-merchandise plug-in data.
class CMmiReqPushPlugInMerchData : public CMmiCommBasePlugIn
{
public:
  explicit CMmiReqPushPlugInMerchData(int subType = EPTReqPushPlugInMerchData) : CMmiCommBasePlugIn(subType) {}

  int m_iMarketId = 0;
  CString m_StrCode;
  int16_t m_sPushKind = 0;  // 1 indicator values (1000), 2 main-force monitoring (1008), 4 extended ticks (1010)
  CArray<T_ReqPushMerchData> m_aPushMerchs;
};

// 1020, 1028 or 1032, given to the constructor: replace the merchandise of a push registration.
class CMmiReqUpdatePushPlugInMerchData : public CMmiCommBasePlugIn
{
public:
  explicit CMmiReqUpdatePushPlugInMerchData(int subType = EPTReqUpdatePushPlugInMerchData)
    : CMmiCommBasePlugIn(subType)
  {
  }

  CArray<CMerchKey> m_aMerchs;
};

// 1022: register pushes of block data.
class CMmiReqPushPlugInBlockData : public CMmiCommBasePlugIn
{
public:
  CMmiReqPushPlugInBlockData() : CMmiCommBasePlugIn(EPTReqPushPlugInBlockData) {}

  int m_iBlockParam = 0;
  int m_iDataKind = 4096;
  CArray<T_ReqPushBlockData> m_aPushBlocks;
};

// 1024: replace the blocks of a block-data push.
class CMmiReqUpdatePushPlugInBlockData : public CMmiCommBasePlugIn
{
public:
  CMmiReqUpdatePushPlugInBlockData() : CMmiCommBasePlugIn(EPTReqUpdatePushPlugInBlockData) {}

  CArray<int> m_aBlockIds;
};

// 1034 (and 1036, which has no wire form): register pushes of a screening scheme's result.
class CMmiReqPushPlugInChooseStock : public CMmiCommBasePlugIn
{
public:
  CMmiReqPushPlugInChooseStock() : CMmiCommBasePlugIn(EPTReqPushPlugInChooseStock) {}

  int m_iChooseType = 0;
};

// 1038: cancel pushes of one kind for the listed merchandise.
class CMmiReqRemovePushPlugInMerchData : public CMmiCommBasePlugIn
{
public:
  CMmiReqRemovePushPlugInMerchData() : CMmiCommBasePlugIn(EPTReqRemovePushPlugInMerchData) {}

  int m_iPushKind = 0;  // 1, 2 or 4 as m_sPushKind
  CArray<CMerchKey> m_aMerchs;
};

// 1040: cancel block-data pushes.
class CMmiReqRemovePushPlugInBlockData : public CMmiCommBasePlugIn
{
public:
  CMmiReqRemovePushPlugInBlockData() : CMmiCommBasePlugIn(EPTReqRemovePushPlugInBlockData) {}

  int m_iDataKind = 4096;
  CArray<int> m_aBlockIds;
};

// 1042: cancel the pushes of a screening scheme.
class CMmiReqRemovePushPlugInChooseStock : public CMmiCommBasePlugIn
{
public:
  CMmiReqRemovePushPlugInChooseStock() : CMmiCommBasePlugIn(EPTReqRemovePushPlugInChooseStock) {}

  int m_iChooseType = 0;
};

// 1045: index values of the listed merchandise. The list only points at merchandise of the model; the
// message never deletes them.
class CMmiReqMerchBss : public CMmiCommBasePlugIn
{
public:
  CMmiReqMerchBss() : CMmiCommBasePlugIn(EPTReqMerchBss) {}

  // The number of merchandise the request really carries: the entries of m_aMerchList that are not null.
  // The wire record announces this count, followed by one record per such merchandise, so that a list
  // holding null entries never announces more records than are sent.
  int GetValidMerchCount() const;

  uint32_t m_uiBssFlags = 0;  // bits 0 to 27: the index items wanted
  int m_iBssKind = 0;         // 1 one value per item, 2 a pair of values per item
  CArray<CMerch*> m_aMerchList;
};

// 1047: the market overview figures.
class CMmiReqBlockOverView : public CMmiCommBasePlugIn
{
public:
  CMmiReqBlockOverView() : CMmiCommBasePlugIn(EPTReqBlockOverView) {}

  int m_iMarketId = 0;
};

// 1049: the merchandise of a block at new highs or lows.
class CMmiReqBlockHLMerchs : public CMmiCommBasePlugIn
{
public:
  CMmiReqBlockHLMerchs() : CMmiCommBasePlugIn(EPTReqBlockHLMerchs) {}

  int m_iBlockId = 0;
  int m_iHLKind = 0;  // new-high or new-low selector
};

// ---- Answer element records ----

struct T_MerchIndexItem
{
  int m_iMarketId = 0;
  CString m_StrCode;
  int m_iShortTerm = 5;  // short-term signal 0..255
  int m_iMidTerm = 5;    // mid-term signal 0..255
  float m_fCapitalFlow = 0;
};

struct T_BlockStatItem
{
  int m_iBlockId = 0;
  float m_fAvgRise = 0;
  float m_fWeightedRise = 0;
  float m_fTotalVolume = 0;
  float m_fTurnoverRate = 0;
  float m_fPE = 0;           // price-earnings ratio
  CString m_StrLeadMerch;    // the leading merchandise
  int m_iRiseCount = 0;
  int m_iFallCount = 0;
  float m_fMarketRatio = 0;
  float m_fCapitalFlow = 0;
};

struct T_MainMonitorItem
{
  int m_iTime = 0;
  float m_fPrice = 0;
  float m_fVolume = 0;
  BYTE m_bBuy = 0;  // 1 for a buy
};

struct T_MainMonitorMerch
{
  int m_iMarketId = 0;
  CString m_StrCode;
  std::vector<T_MainMonitorItem> m_aItems;
};

// The order-size statistics of one merchandise and day, 28 32-bit figures in wire order. Every figure is
// a float except kTradeCount, an integer; the words are kept as received, read them through GetValue
// and GetTradeCount. Volumes in shares, amounts in yuan, rates and ratios as fractions (0.01 is 1 %).
struct T_TickEx
{
  enum : int
  {
    kSuperBuyVolume = 0, kSuperSellVolume, kLargeBuyVolume, kLargeSellVolume, kMediumBuyVolume,
    kMediumSellVolume, kSmallBuyVolume, kSmallSellVolume, kMidSmallBuyVolume, kMidSmallSellVolume,
    kSuperBuyAmount, kSuperSellAmount, kLargeBuyAmount, kLargeSellAmount, kMediumBuyAmount, kMediumSellAmount,
    kSmallBuyAmount, kSmallSellAmount, kTotalBuyAmount, kTotalSellAmount,  // bought minus sold: capital flow
    kAmountPerTrade, kSharesPerTrade,
    kUnread22,                 // carried, read by no part of the program
    kSuperTurnoverRate, kLargeTurnoverRate, kLargeBuyTurnoverRate,
    kTradeCount,               // an integer
    kBuyRatio,                 // not carried by the past-days answer: stays 0 there
    kValueCount
  };

  float GetValue(int index) const;
  void SetValue(int index, float value);
  int32_t GetTradeCount() const { return (int32_t)m_aValues[kTradeCount]; }

  int m_iMarketId = (int)0x80000000;  // no merchandise
  CString m_StrCode;
  uint32_t m_aValues[kValueCount] = {};
};

struct T_RespBssDataNode
{
  int m_iMarketId = 0;
  CString m_StrCode;
  // The values follow the set bits 0 to 27 of the answer's m_uiBssFlags in ascending order: one per bit
  // for kind 1, a pair per bit for kind 2.
  CArray<float> m_aValues;
};

// One block's overview figures, eight 32-bit fields in wire order; the first is the block id.
struct T_BlockOverViewData
{
  int m_iBlockId = 0;
  int m_iMerchCount = 0;
  int m_iRiseCount = 0;
  int m_iFallCount = 0;
  float m_fVolume = 0;
  float m_fAmount = 0;
  float m_fBuyAmount = 0;
  float m_fSellAmount = 0;
};

// ---- Answers and pushes (type 69) ----

// 1001; pushed as 1019.
class CMmiRespMerchIndex : public CMmiCommBasePlugIn
{
public:
  CMmiRespMerchIndex() : CMmiCommBasePlugIn(EPTRespMerchIndex) { m_eCommType = ECTRespPlugIn; }
  CArray<T_MerchIndexItem> m_aMerchIndex;
};

// 1003; pushed as 1023.
class CMmiRespLogicBlock : public CMmiCommBasePlugIn
{
public:
  CMmiRespLogicBlock() : CMmiCommBasePlugIn(EPTRespLogicBlock) { m_eCommType = ECTRespPlugIn; }
  CArray<T_BlockStatItem> m_aBlockStats;
};

// 1005: the merchandise of a ranking page in rank order.
class CMmiRespMerchSort : public CMmiCommBasePlugIn
{
public:
  CMmiRespMerchSort() : CMmiCommBasePlugIn(EPTRespMerchSort) { m_eCommType = ECTRespPlugIn; }
  int m_iMarketId = 0;
  int m_eSortType = 0;
  int m_bDescSort = 0;
  int m_iStart = 0;
  CArray<CMerchKey> m_aMerchs;
};

// 1007: the blocks of a ranking page in rank order.
class CMmiRespBlockSort : public CMmiCommBasePlugIn
{
public:
  CMmiRespBlockSort() : CMmiCommBasePlugIn(EPTRespBlockSort) { m_eCommType = ECTRespPlugIn; }
  int m_iMarketId = 0;
  int m_bDescSort = 0;
  int m_iStart = 0;
  int m_iCount = 0;
  int m_eSortType = 0;  // 201 to 204
  CArray<int> m_aBlockIds;
};

// 1009; pushed as 1027.
class CMmiRespMainMonitor : public CMmiCommBasePlugIn
{
public:
  CMmiRespMainMonitor() : CMmiCommBasePlugIn(EPTRespMainMonitor) { m_eCommType = ECTRespPlugIn; }
  std::vector<T_MainMonitorMerch> m_aMonitorData;
};

// 1011; pushed as 1031.
class CMmiRespTickEx : public CMmiCommBasePlugIn
{
public:
  CMmiRespTickEx() : CMmiCommBasePlugIn(EPTRespTickEx) { m_eCommType = ECTRespPlugIn; }
  CArray<T_TickEx, const T_TickEx&> m_aTickEx;
};

// 1013: the same layout as 1011 without the buy ratio.
class CMmiRespHistoryTickEx : public CMmiCommBasePlugIn
{
public:
  CMmiRespHistoryTickEx() : CMmiCommBasePlugIn(EPTRespHistoryTickEx) { m_eCommType = ECTRespPlugIn; }
  CArray<T_TickEx, const T_TickEx&> m_aTickEx;
};

// 1015; pushed as 1035: the merchandise that a screening scheme selects.
class CMmiRespChooseStock : public CMmiCommBasePlugIn
{
public:
  CMmiRespChooseStock() : CMmiCommBasePlugIn(EPTRespChooseStock) { m_eCommType = ECTRespPlugIn; }
  uint16_t m_iChooseType = 0;  // the scheme id
  CArray<CMerchKey> m_aMerchs;
};

// 1017: the market state.
class CMmiRespDapanState : public CMmiCommBasePlugIn
{
public:
  CMmiRespDapanState() : CMmiCommBasePlugIn(EPTRespDapanState) { m_eCommType = ECTRespPlugIn; }
  int m_iState = 0;  // 0..255
};

// 1044: acknowledges any push registration, update or removal.
class CMmiRespPlugInAck : public CMmiCommBasePlugIn
{
public:
  CMmiRespPlugInAck() : CMmiCommBasePlugIn(EPTRespPlugInAck) { m_eCommType = ECTRespPlugIn; }
  int m_iResult = 0;  // 0..255
};

// 1046: index values of the listed merchandise.
class CMmiRespMerchBss : public CMmiCommBasePlugIn
{
public:
  CMmiRespMerchBss() : CMmiCommBasePlugIn(EPTRespMerchBss) { m_eCommType = ECTRespPlugIn; }
  uint32_t m_uiBssFlags = 0;
  int m_iBssKind = 0;
  CArray<T_RespBssDataNode> m_aBssData;
};

// 1048: the market overview.
class CMmiRespBlockOverView : public CMmiCommBasePlugIn
{
public:
  CMmiRespBlockOverView() : CMmiCommBasePlugIn(EPTRespBlockOverView) { m_eCommType = ECTRespPlugIn; }
  CArray<T_BlockOverViewData> m_aOverView;
};

// 1050: the merchandise of a block at new highs or lows.
class CMmiRespBlockHLMerchs : public CMmiCommBasePlugIn
{
public:
  CMmiRespBlockHLMerchs() : CMmiCommBasePlugIn(EPTRespBlockHLMerchs) { m_eCommType = ECTRespPlugIn; }
  int m_iBlockId = 0;
  int m_iHLKind = 0;
  CArray<CMerchKey> m_aMerchs;
};
