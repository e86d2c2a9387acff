#pragma once
// The base of every market-data message that passes between the views, the data hub, quotehub and
// linkhub, the table of message type ids and the two functions that copy and compare any request by its
// type id.
//
// Where to find a class: session, directory and file messages are in MmiCommSession.h, quote data
// messages in MmiCommQuote.h, user and organisation data in MmiCommUserData.h, plug-in messages in
// MmiCommPlugIn.h (their base in MmiCommBasePlugIn.h), extension quote messages in MmiCommExtend.h.
// The news messages are a family of their own (MmiNewsBase.h, MmiNews.h).
//
// Ownership: a request belongs to its sender and is handed over by pointer for the length of one call;
// whoever keeps it longer keeps a copy made by CopyCommBase. An answer, push or notice is created on the
// heap by linkhub's decoder and passes, with its ownership, to whoever receives it; the receiver deletes
// it through the virtual destructor once handled.
//
// Threads: the classes hold no locks. A message belongs to one thread at a time: requests are built on
// the UI thread (heartbeats on the link manager's timer thread), answers on the link library's threads,
// and they are handed over whole.

#include <cstdint>

#include "platform/core/String.h"

// Message type ids. A request has an even id and its answer the next odd one; answers are matched to
// their requests by the serial number of their packet, not by the id.
enum E_CommType : int
{
  ECTReqAuth = 0,
  ECTRespAuth = 1,
  ECTReqMarketInfo = 2,
  ECTRespMarketInfo = 3,
  ECTReqBroker = 4,
  ECTRespBroker = 5,
  ECTReqMerchInfo = 6,
  ECTRespMerchInfo = 7,
  ECTReqPublicFile = 8,
  ECTRespPublicFile = 9,
  ECTReqLogicBlockFile = 10,
  ECTRespLogicBlockFile = 11,
  ECTReqMerchExtendData = 12,
  ECTRespMerchExtendData = 13,
  ECTReqMerchF10 = 14,
  ECTRespMerchF10 = 15,
  ECTReqRealtimePrice = 16,
  ECTRespRealtimePrice = 17,
  ECTReqRealtimeTick = 18,
  ECTRespRealtimeTick = 19,
  ECTReqRealtimeLevel2 = 20,
  ECTRespRealtimeLevel2 = 21,
  ECTReqMerchKLine = 22,
  ECTRespMerchKLine = 23,
  ECTReqMerchTimeSales = 24,
  ECTRespMerchTimeSales = 25,
  ECTReqReport = 26,
  ECTRespReport = 27,
  ECTReqBlockReport = 28,
  ECTRespBlockReport = 29,
  ECTReqMarketSnapshot = 30,
  ECTRespMarketSnapshot = 31,
  ECTRegisterPushTick = 32,
  ECTAnsRegisterPushTick = 33,
  ECTRegisterPushPrice = 34,
  ECTAnsRegisterPushPrice = 35,
  ECTRegisterPushLevel2 = 36,
  ECTAnsRegisterPushLevel2 = 37,
  ECTCancelAttendMerch = 38,
  ECTRespCancelAttendMerch = 39,
  ECTHeartPing = 40,
  ECTRespHeart = 41,
  ECTRespError = 42,         // answers a failed request, or comes unasked
  ECTPushPrice = 43,         // the content of 17, sent unasked
  ECTPushTick = 44,
  ECTPushLevel2 = 45,        // the content of 21, sent unasked
  ECTPushMerchInfoUpdate = 46,
  ECTRespKick = 47,
  ECTReqUploadData = 48,
  ECTRespUploadData = 49,
  ECTReqNetTest = 50,
  ECTRespNetTest = 51,
  ECTReqOddLot = 52,
  ECTRespOddLot = 53,
  ECTReqLinkMerch = 54,
  ECTRespLinkMerch = 55,
  ECTReqFreeText = 56,
  ECTRespFreeText = 57,
  ECTReqMerchSummary = 58,
  ECTRespMerchSummary = 59,
  ECTReqSpreatTable = 60,
  ECTRespSpreatTable = 61,
  ECTReqAHsym = 62,
  ECTRespAHsym = 63,
  ECTReqBrokerInOut = 64,
  ECTRespBrokerInOut = 65,
  ECTReqBrokerBuySell = 66,
  ECTRespBrokerBuySell = 67,
  ECTReqPlugIn = 68,         // every plug-in request; m_ePlugInType tells them apart
  ECTRespPlugIn = 69,        // every plug-in answer or push
  ECTReqUploadOrgExData = 70,
  ECTRespUploadOrgExData = 71,
  ECTReqUserData = 72,
  ECTRespUserData = 73,
  ECTReqOrgExData = 74,
  ECTRespOrgExData = 75,
  ECTPushBlockFileUpdate = 76,

  ECTReqGeneralNormal = 2000,
  ECTRespGeneralNormal = 2001,
  ECTReqGeneralFinance = 2002,
  ECTRespGeneralFinance = 2003,
  ECTReqMerchTrendIndex = 2004,
  ECTRespMerchTrendIndex = 2005,
  ECTReqMerchAution = 2006,
  ECTRespMerchAuction = 2007,
  ECTReqAddPushGeneralNormal = 2008,
  ECTPushGeneralNormal = 2009,      // carried by CMmiRespGeneralNormal
  ECTReqUpdatePushGeneralNormal = 2010,
  ECTReqDelPushGeneralNormal = 2012,
  ECTReqAddPushMerchTrendIndex = 2014,
  ECTPushMerchTrendIndex = 2015,    // carried by CMmiRespMerchTrendIndex
  ECTReqUpdatePushMerchTrendIndex = 2016,
  ECTReqDelPushMerchTrendIndex = 2018,
  ECTReqFundHold = 2020,
  ECTRespFundHold = 2021,
  ECTReqMinuteBS = 2022,
  ECTRespMinuteBS = 2023,
  ECTReqAddPushMinuteBS = 2024,
  ECTPushMinuteBS = 2025,           // carried by CMmiRespMinuteBS
  ECTReqUpdatePushMinuteBS = 2026,
  ECTReqDelPushMinuteBS = 2028,
  ECTReqMonitor = 2030,
  ECTRespMonitor = 2031,

  ECTCount = 2032                   // the end value; a destroyed message reads it, no live one has it
};

// Relations that Compare reports when two requests ask for the same data.
enum E_CommRelation : int
{
  ECRInside = 0,   // this message's range lies inside the other's
  ECRSame = 1,     // exactly the same data; also the value of every type without a range
  ECRCover = 2,    // this message's range covers the other's
  ECROverlap = 3   // the ranges overlap without one containing the other
};

class CMmiCommBase
{
public:
  // The concrete class's constructor sets m_eCommType.
  CMmiCommBase() = default;
  CMmiCommBase(const CMmiCommBase&) = default;
  CMmiCommBase& operator=(const CMmiCommBase&) = default;
  // Leaves ECTCount in m_eCommType, so that a pointer to a destroyed message never reads as a live type.
  virtual ~CMmiCommBase();

  // The one-line trace text: "ASK " for requests, "ANS " for answers, "推送 " for pushes, with the
  // exceptions each class tells. Never shows a password or another secret.
  virtual CString GetSummary() const = 0;

  // Whether pOther asks for the same data as this message; iRelation (E_CommRelation) then tells how
  // their ranges relate. The base sets iRelation to 1 and answers IsSameCommBase(this, pOther).
  virtual bool Compare(const CMmiCommBase* pOther, int& iRelation) const;

  E_CommType m_eCommType = ECTCount;
  // Reply tag of the answer packet the message was decoded from; requests leave it 0, it is never sent.
  uint32_t m_uiReplyTag = 0;
};

// A new heap copy of a request of a known type (the caller owns it and deletes it through the virtual
// destructor), or nullptr for answers, pushes, notices, unknown ids and nullptr.
CMmiCommBase* CopyCommBase(const CMmiCommBase* pSrc);

// Whether two messages of the same type ask for the same data, by the key members of their type. False
// for different types, for types without a rule and when either is nullptr.
bool IsSameCommBase(const CMmiCommBase* pA, const CMmiCommBase* pB);
