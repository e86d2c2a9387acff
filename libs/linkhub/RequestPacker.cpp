#include "libs/linkhub/RequestPacker.h"

#include <string>

#include "libs/linkhub/ClientHeader.h"
#include "libs/linkhub/NetTestTable.h"
#include "libs/linkhub/PackText.h"
#include "libs/linkhub/WireTypes.h"
#include "libs/porthub/DataStream.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"

using namespace linkwire;

namespace {

// The body of one request as it is built; ok turns false at the first value that has no wire form.
class RequestBody
{
public:
  explicit RequestBody(uint16_t wireType) : m_wireType(wireType) {}

  uint16_t WireType() const { return m_wireType; }
  void SetWireType(uint16_t wireType) { m_wireType = wireType; }
  const std::string& Bytes() const { return m_bytes; }
  bool Ok() const { return m_ok; }
  void Fail() { m_ok = false; }

  RequestBody& U8(uint32_t v) { m_w.U8((uint8_t)v); return *this; }
  RequestBody& U16(uint32_t v) { m_w.U16((uint16_t)v); return *this; }
  RequestBody& U32(uint32_t v) { m_w.U32(v); return *this; }
  RequestBody& Zeros(size_t n) { m_w.Zeros(n); return *this; }
  RequestBody& Bytes(const void* data, size_t n) { m_w.Bytes(data, n); return *this; }
  // A GBK text field of width bytes.
  RequestBody& Text(const CString& text, int width)
  {
    char field[64];
    if (width > (int)sizeof(field) || !StringToPackText(kCodePageGbk, text, width, field)) {
      m_ok = false;
      return *this;
    }
    m_w.Bytes(field, (size_t)width);
    return *this;
  }

  // The merchandise records most requests are made of.
  RequestBody& Merch18(int marketId, const CString& code) { return U16(marketId).Text(code, kCodeWidth); }
  RequestBody& Merch34(int marketId, const CString& code) { return Merch18(marketId, code).Zeros(16); }
  RequestBody& Merch12(int marketId, const CString& code) { return U16(marketId).Text(code, kShortCodeWidth); }

private:
  uint16_t m_wireType;
  std::string m_bytes;
  platform::ByteWriter m_w{m_bytes};
  bool m_ok = true;
};

// What a body builder decided.
enum class Built
{
  Packet,    // send the header and the body
  Nothing,   // a request without wire form: write nothing (the packing then fails for want of bytes)
  Refused    // the message cannot be packed
};

Built Result(const RequestBody& body) { return body.Ok() ? Built::Packet : Built::Refused; }

// Writes header and body of a finished request into packet; lengths stay 0 for PackRequest to patch.
BOOL WritePacket(long serial, const RequestBody& body, CDataStream& packet)
{
  T_ClientHeader header;
  FillClientHeader(body.WireType(), (uint32_t)serial, header);
  std::string bytes;
  platform::ByteWriter w(bytes);
  header.Encode(w);
  w.Bytes(body.Bytes());
  return packet.Write(reinterpret_cast<const signed char*>(bytes.data()), (long)bytes.size()) == (long)bytes.size();
}

// ---- Record helpers shared by several request kinds ----

template <class Msg>
Built MerchList18(const Msg& m, RequestBody& b)
{
  b.Merch18(m.m_iMarketId, m.m_StrCode);
  for (const CMerchKey& k : m.m_aMerchMore) b.Merch18(k.m_iMarketId, k.m_StrCode);
  return Result(b);
}

// Own record and list elements of 19 bytes: market, code and the byte 7 (every kind of tick).
template <class Msg>
Built MerchList19(const Msg& m, RequestBody& b)
{
  b.Merch18(m.m_iMarketId, m.m_StrCode).U8(7);
  for (const CMerchKey& k : m.m_aMerchMore) b.Merch18(k.m_iMarketId, k.m_StrCode).U8(7);
  return Result(b);
}

template <class Msg>
Built Merch18Only(const Msg& m, RequestBody& b)
{
  b.Merch18(m.m_iMarketId, m.m_StrCode);
  return Result(b);
}

template <class Msg>
Built Merch34Only(const Msg& m, RequestBody& b)
{
  b.Merch34(m.m_iMarketId, m.m_StrCode);
  return Result(b);
}

template <class Msg>
Built MarketOnly(const Msg& m, RequestBody& b)
{
  b.U16(m.m_iMarketId);
  return Result(b);
}

template <class Msg>
Built ChooseTypeOnly(const Msg& m, RequestBody& b)
{
  b.U16(m.m_iChooseType);
  return Result(b);
}

template <class List>
void U16List(const List& ids, RequestBody& b)
{
  for (int id : ids) b.U16(id);
}

// K-line period codes; -1 for a kind without one.
int KLinePeriodCode(int kind)
{
  switch (kind) {
    case EKTBMinute: return 1;
    case EKTBMinute5: return 2;
    case EKTBHour: return 3;
    case EKTBDay: return 10;
    case EKTBMonth: return 20;
    default: return -1;
  }
}

// Range codes: the wire swaps the numbers of the two count kinds.
int RangeCode(int reqType)
{
  switch (reqType) {
    case ERTTimeRange: return 0;
    case ERTCountBefore: return 2;
    case ERTCountAfter: return 1;
    default: return -1;
  }
}

// The word after the start time: the end of the range, or the bar count of the count kinds.
uint32_t RangeEndWord(int reqType, const CGmtTime& end, int count)
{
  return reqType == ERTTimeRange ? (uint32_t)end.GetStored32() : (uint32_t)count;
}

// The kinds byte of a cancel record: bit 1 -> 2, bit 2 -> 1, bit 4 -> 4.
uint8_t CancelKinds(uint32_t kinds)
{
  return (uint8_t)(((kinds & 1) ? 2 : 0) | ((kinds & 2) ? 1 : 0) | ((kinds & 4) ? 4 : 0));
}

// A payload of declared length len taken from bytes: false when the buffer is missing or holds fewer
// bytes than declared (the packer never reads past a buffer).
bool HasPayload(const CMmiBytes& bytes, uint64_t len) { return bytes && bytes.size() >= len; }

// ---- Body builders, one per request type ----

Built Build(const CMmiReqAuth& m, RequestBody& b)
{
  b.U32(m.m_uiUserId).U32(m.m_uiSession).Text(m.m_StrUserName, 20).Text(m.m_StrUserPwd, 20);
  b.U32(m.m_uiAuthSvrId).U32(m.m_uiProductId).U32(m.m_uiSubProductId).Zeros(8);
  return Result(b);
}

Built Build(const CMmiReqMarketInfo& m, RequestBody& b)
{
  b.U16(m.m_iMarketId).U8(m.m_iBreedId);
  for (const CMarketKey& k : m.m_aMarketKeys) b.U16(k.m_iMarketId).U8(k.m_iBreedId);
  return Result(b);
}

Built Build(const CMmiReqBroker& m, RequestBody& b)
{
  b.U16(m.m_iBreedId & 0xFF).U16(m.m_iMarketId).U32(m.m_uiReserved).Zeros(16);
  return Result(b);
}

Built Build(const CMmiReqMerchInfo& m, RequestBody& b)
{
  // The code "-1" asks for every merchandise of the market.
  b.Merch18(m.m_iMarketId, L"-1");
  for (long id : m.m_aMarketIds) b.Merch18((int)id, L"-1");
  return Result(b);
}

Built Build(const CMmiReqPublicFile& m, RequestBody& b)
{
  if (m.m_eFileType != EPFTWeight && m.m_eFileType != EPFTFinance) return Built::Refused;
  b.Merch18(m.m_iMarketId, m.m_StrCode).U8(m.m_eFileType).U32(m.m_uiCrc32);
  return Result(b);
}

Built Build(const CMmiReqLogicBlockFile& m, RequestBody& b)
{
  b.U32(m.m_uiCrc32);
  return Result(b);
}

Built Build(const CMmiReqMerchExtendData&, RequestBody&) { return Built::Nothing; }
Built Build(const CMmiReqMerchF10&, RequestBody&) { return Built::Nothing; }
Built Build(const CMmiReqRealtimePrice& m, RequestBody& b) { return MerchList18(m, b); }
Built Build(const CMmiReqRealtimeTick& m, RequestBody& b) { return MerchList19(m, b); }
Built Build(const CMmiReqRealtimeLevel2& m, RequestBody& b) { return Merch18Only(m, b); }

Built Build(const CMmiReqMerchKLine& m, RequestBody& b)
{
  const int period = KLinePeriodCode(m.m_eKLineTypeBase);
  const int range = RangeCode(m.m_eReqType);
  if (period < 0 || range < 0) return Built::Refused;
  b.U16(period).Merch18(m.m_iMarketId, m.m_StrCode).U8(range).U32((uint32_t)m.m_TimeStart.GetStored32());
  b.U32(RangeEndWord(m.m_eReqType, m.m_TimeEnd, m.m_iCount));
  return Result(b);
}

Built Build(const CMmiReqMerchTimeSales& m, RequestBody& b)
{
  const int range = RangeCode(m.m_eReqType);
  if (range < 0) return Built::Refused;
  b.U8(7).Merch18(m.m_iMarketId, m.m_StrCode).U8(range).U32((uint32_t)m.m_TimeStart.GetStored32());
  b.U32(RangeEndWord(m.m_eReqType, m.m_TimeEnd, m.m_iCount));
  return Result(b);
}

// Report pages: 0 u16 market or block   2 u8 sort column   3 u8 descending   4 u32 first row   8 u32 rows.
Built ReportPage(int id, int sortType, int desc, int start, int count, RequestBody& b)
{
  b.U16(id).U8(sortType).U8(desc ? 1 : 0).U32((uint32_t)start).U32((uint32_t)count);
  return Result(b);
}

Built Build(const CMmiReqReport& m, RequestBody& b)
{
  return ReportPage(m.m_iMarketId, m.m_eSortType, m.m_bDescSort, m.m_iStart, m.m_iCount, b);
}

Built Build(const CMmiReqBlockReport& m, RequestBody& b)
{
  return ReportPage(m.m_iBlockId, m.m_eSortType, m.m_bDescSort, m.m_iStart, m.m_iCount, b);
}

Built Build(const CMmiReqMarketSnapshot& m, RequestBody& b) { return MarketOnly(m, b); }
Built Build(const CMmiRegisterPushTick& m, RequestBody& b) { return MerchList19(m, b); }

Built Build(const CMmiRegisterPushPrice& m, RequestBody& b)
{
  // Market -1 with no code and no list registers nothing: the header alone.
  if (m.m_iMarketId == -1 && m.m_StrCode.IsEmpty() && m.m_aMerchMore.IsEmpty()) return Built::Packet;
  return MerchList18(m, b);
}

Built Build(const CMmiRegisterPushLevel2& m, RequestBody& b) { return MerchList18(m, b); }

Built Build(const CMmiCancelAttendMerch& m, RequestBody& b)
{
  auto record = [&b](int marketId, const CString& code, uint32_t kinds) {
    const uint8_t mapped = CancelKinds(kinds);
    if (mapped == 0) b.Fail();
    b.Merch18(marketId, code).U8(mapped);
  };
  record(m.m_iMarketId, m.m_StrCode, m.m_uiDataKinds);
  for (const CPushMerchKey& k : m.m_aPushMerchKeys) record(k.m_iMarketId, k.m_StrCode, k.m_uiDataKinds);
  return Result(b);
}

Built Build(const CMmiHeartPing&, RequestBody& b)
{
  b.U32(1);  // the user name and password are not sent
  return Result(b);
}

Built Build(const CMmiReqUploadData& m, RequestBody& b)
{
  if (m.m_uiDataLen == 0 || !HasPayload(m.m_pData, m.m_uiDataLen)) return Built::Refused;
  b.U16(m.m_uiDataType).U32(m.m_uiDataLen).Bytes(m.m_pData.get(), m.m_uiDataLen);
  return Result(b);
}

// The payload stays here under a token; the wire carries the length and the token.
Built Build(const CMmiReqNetTest& m, RequestBody& b)
{
  if (m.m_iDataLen < 0 || !HasPayload(m.m_pData, (uint64_t)m.m_iDataLen)) return Built::Refused;
  const uint32_t token = CNetTestTable::Instance().Issue(m.m_pData.get(), (size_t)m.m_iDataLen);
  b.U32((uint32_t)m.m_iDataLen).U32(token);
  return Result(b);
}

Built Build(const CMmiReqOddLot& m, RequestBody& b) { return Merch34Only(m, b); }
Built Build(const CMmiReqLinkMerch& m, RequestBody& b) { return Merch34Only(m, b); }
Built Build(const CMmiReqFreeText& m, RequestBody& b) { return Merch34Only(m, b); }
Built Build(const CMmiReqMerchSummary& m, RequestBody& b) { return Merch34Only(m, b); }

Built Build(const CMmiReqSpreatTable& m, RequestBody& b)
{
  b.U16(m.m_iMarketId).Zeros(16);
  return Result(b);
}

Built Build(const CMmiReqAHsym&, RequestBody& b)
{
  b.U32(0);
  return Result(b);
}

Built Build(const CMmiReqBrokerInOut& m, RequestBody& b) { return Merch34Only(m, b); }

Built Build(const CMmiReqBrokerBuySell& m, RequestBody& b)
{
  // Each count is one byte: a longer list cannot be announced.
  if (m.m_aBrokerIds.GetSize() > 255 || m.m_aMarketIds.GetSize() > 255) return Built::Refused;
  b.Zeros(16).U8((uint32_t)m.m_aBrokerIds.GetSize()).U8((uint32_t)m.m_aMarketIds.GetSize());
  U16List(m.m_aBrokerIds, b);
  U16List(m.m_aMarketIds, b);
  return Result(b);
}

Built Build(const CMmiReqUploadOrgExData& m, RequestBody& b)
{
  if (m.m_uiDataLen > 0 && !HasPayload(m.m_pData, m.m_uiDataLen)) return Built::Refused;
  b.U32(m.m_uiOrgId).U32(m.m_uiDataType).Zeros(16).U32(m.m_uiDataLen);
  if (m.m_uiDataLen > 0) b.Bytes(m.m_pData.get(), m.m_uiDataLen);
  return Result(b);
}

Built Build(const CMmiReqUserData& m, RequestBody& b)
{
  b.U32(m.m_uiDataType).Zeros(16);
  return Result(b);
}

Built Build(const CMmiReqOrgExData& m, RequestBody& b)
{
  b.U32(m.m_uiOrgId).U32(m.m_uiDataType).Zeros(16);
  return Result(b);
}

Built Build(const CMmiReqGeneralNormal& m, RequestBody& b) { return MarketOnly(m, b); }
Built Build(const CMmiReqGeneralFinance& m, RequestBody& b) { return MarketOnly(m, b); }
Built Build(const CMmiReqMerchTrendIndex& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqMerchAution& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqAddPushGeneralNormal& m, RequestBody& b) { return MarketOnly(m, b); }
Built Build(const CMmiReqUpdatePushGeneralNormal& m, RequestBody& b) { return MarketOnly(m, b); }
Built Build(const CMmiReqDelPushGeneralNormal& m, RequestBody& b) { return MarketOnly(m, b); }
Built Build(const CMmiReqAddPushMerchTrendIndex& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqUpdatePushMerchTrendIndex& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqDelPushMerchTrendIndex& m, RequestBody& b) { return Merch18Only(m, b); }

Built Build(const CMmiReqFundHold& m, RequestBody& b)
{
  b.U16(1).U32(m.m_uiReserved);
  return Result(b);
}

Built Build(const CMmiReqMinuteBS& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqAddPushMinuteBS& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqUpdatePushMinuteBS& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqDelPushMinuteBS& m, RequestBody& b) { return Merch18Only(m, b); }

// Monitor blocks travel as they are, on wire type 5000 + kind.
Built Build(const CMmiReqMonitor& m, RequestBody& b)
{
  if (m.m_uiDataType > 4 || m.m_uiDataLen == 0 || !HasPayload(m.m_pData, m.m_uiDataLen)) return Built::Refused;
  b.SetWireType((uint16_t)(kMonitorFirst + m.m_uiDataType));
  b.Bytes(m.m_pData.get(), m.m_uiDataLen);
  return Result(b);
}

// ---- Plug-in body builders ----

Built Build(const CMmiReqMerchIndex& m, RequestBody& b) { return MerchList18(m, b); }

Built Build(const CMmiReqLogicBlock& m, RequestBody& b)
{
  b.U16(m.m_iBlockParam);
  U16List(m.m_aBlockIds, b);
  return Result(b);
}

Built Build(const CMmiReqMerchSort& m, RequestBody& b)
{
  return ReportPage(m.m_iMarketId, m.m_eSortType, m.m_bDescSort, m.m_iStart, m.m_iCount, b);
}

Built Build(const CMmiReqBlockSort& m, RequestBody& b)
{
  const int sortType = (m.m_eSortType >= 201 && m.m_eSortType <= 204) ? m.m_eSortType : 0;
  return ReportPage(0, sortType, m.m_bDescSort, m.m_iStart, m.m_iCount, b);
}

Built Build(const CMmiReqMainMonitor& m, RequestBody& b)
{
  b.U16(m.m_iCount).Merch12(m.m_iMarketId, m.m_StrCode);
  for (const T_ReqMainMonitor& e : m.m_aMonitorMerchs) b.U16(e.m_iCount).Merch12(e.m_iMarketId, e.m_StrCode);
  return Result(b);
}

Built Build(const CMmiReqTickEx& m, RequestBody& b) { return MerchList18(m, b); }
Built Build(const CMmiReqHistoryTickEx& m, RequestBody& b) { return Merch18Only(m, b); }
Built Build(const CMmiReqChooseStock& m, RequestBody& b) { return ChooseTypeOnly(m, b); }
Built Build(const CMmiReqDapanState&, RequestBody&) { return Built::Packet; }

Built Build(const CMmiReqPushPlugInMerchData& m, RequestBody& b)
{
  b.Merch12(m.m_iMarketId, m.m_StrCode).U16((uint16_t)m.m_sPushKind);
  for (const T_ReqPushMerchData& e : m.m_aPushMerchs) b.Merch12(e.m_iMarketId, e.m_StrCode).U16(e.m_sPushKind);
  return Result(b);
}

Built Build(const CMmiReqUpdatePushPlugInMerchData& m, RequestBody& b)
{
  for (const CMerchKey& k : m.m_aMerchs) b.Merch12(k.m_iMarketId, k.m_StrCode);
  return Result(b);
}

Built Build(const CMmiReqPushPlugInBlockData& m, RequestBody& b)
{
  b.U16(m.m_iBlockParam).U16(m.m_iDataKind);
  for (const T_ReqPushBlockData& e : m.m_aPushBlocks) b.U16(e.m_iBlockParam).U16(e.m_iDataKind);
  return Result(b);
}

Built Build(const CMmiReqUpdatePushPlugInBlockData& m, RequestBody& b)
{
  U16List(m.m_aBlockIds, b);
  return Result(b);
}

Built Build(const CMmiReqPushPlugInChooseStock& m, RequestBody& b) { return ChooseTypeOnly(m, b); }

Built Build(const CMmiReqRemovePushPlugInMerchData& m, RequestBody& b)
{
  switch (m.m_iPushKind) {
    case 1: b.SetWireType(kRemovePushMerchIndex); break;
    case 2: b.SetWireType(kRemovePushMainMonitor); break;
    case 4: b.SetWireType(kRemovePushTickEx); break;
    default: return Built::Refused;
  }
  for (const CMerchKey& k : m.m_aMerchs) b.Merch12(k.m_iMarketId, k.m_StrCode);
  return Result(b);
}

Built Build(const CMmiReqRemovePushPlugInBlockData& m, RequestBody& b)
{
  U16List(m.m_aBlockIds, b);  // the data kind is not sent
  return Result(b);
}

Built Build(const CMmiReqRemovePushPlugInChooseStock& m, RequestBody& b) { return ChooseTypeOnly(m, b); }

Built Build(const CMmiReqMerchBss& m, RequestBody& b)
{
  // The count announces the records that follow: one per merchandise the list really holds (counting the empty
  // entries too, the server would read records that were never written: a wrong result).
  b.U32(m.m_uiBssFlags).U8(m.m_iBssKind).U32((uint32_t)m.GetValidMerchCount());
  for (const CMerch* merch : m.m_aMerchList)
    if (merch) b.Merch18(merch->m_iMarketId, merch->m_StrCode);
  return Result(b);
}

Built Build(const CMmiReqBlockOverView& m, RequestBody& b) { return MarketOnly(m, b); }

Built Build(const CMmiReqBlockHLMerchs& m, RequestBody& b)
{
  b.U16(m.m_iBlockId).U8(m.m_iHLKind);
  return Result(b);
}

// Checks the class, builds the body and writes the packet.
template <class T>
BOOL Pack(long serial, const CMmiCommBase* msg, uint16_t wireType, CDataStream& packet)
{
  const T* typed = dynamic_cast<const T*>(msg);
  if (!typed) return FALSE;
  RequestBody body(wireType);
  switch (Build(*typed, body)) {
    case Built::Packet: return WritePacket(serial, body, packet);
    case Built::Nothing: return TRUE;
    default: return FALSE;
  }
}

// A plug-in packer accepts its own sub-type only.
template <class T>
BOOL PackPlugIn(long serial, const CMmiCommBase* msg, int subType, uint16_t wireType, CDataStream& packet)
{
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(msg);
  if (!plugIn || plugIn->m_ePlugInType != subType) return FALSE;
  return Pack<T>(serial, msg, wireType, packet);
}

BOOL PackByType(long serial, const CMmiCommBase* msg, CDataStream& packet)
{
  switch (msg->m_eCommType) {
    case ECTReqAuth: return Pack<CMmiReqAuth>(serial, msg, kAuth, packet);
    case ECTReqMarketInfo: return Pack<CMmiReqMarketInfo>(serial, msg, kMarketInfo, packet);
    case ECTReqBroker: return Pack<CMmiReqBroker>(serial, msg, kBroker, packet);
    case ECTReqMerchInfo: return Pack<CMmiReqMerchInfo>(serial, msg, kMerchInfo, packet);
    case ECTReqPublicFile: return Pack<CMmiReqPublicFile>(serial, msg, kPublicFile, packet);
    case ECTReqLogicBlockFile: return Pack<CMmiReqLogicBlockFile>(serial, msg, kLogicBlockFile, packet);
    case ECTReqMerchExtendData: return Pack<CMmiReqMerchExtendData>(serial, msg, 0, packet);
    case ECTReqMerchF10: return Pack<CMmiReqMerchF10>(serial, msg, 0, packet);
    case ECTReqRealtimePrice: return Pack<CMmiReqRealtimePrice>(serial, msg, kRealtimePrice, packet);
    case ECTReqRealtimeTick: return Pack<CMmiReqRealtimeTick>(serial, msg, kRealtimeTick, packet);
    case ECTReqRealtimeLevel2: return Pack<CMmiReqRealtimeLevel2>(serial, msg, kRealtimeLevel2, packet);
    case ECTReqMerchKLine: return Pack<CMmiReqMerchKLine>(serial, msg, kMerchKLine, packet);
    case ECTReqMerchTimeSales: return Pack<CMmiReqMerchTimeSales>(serial, msg, kMerchTimeSales, packet);
    case ECTReqReport: return Pack<CMmiReqReport>(serial, msg, kReport, packet);
    case ECTReqBlockReport: return Pack<CMmiReqBlockReport>(serial, msg, kBlockReport, packet);
    case ECTReqMarketSnapshot: return Pack<CMmiReqMarketSnapshot>(serial, msg, kMarketSnapshot, packet);
    case ECTRegisterPushTick: return Pack<CMmiRegisterPushTick>(serial, msg, kRegisterPushTick, packet);
    case ECTRegisterPushPrice: return Pack<CMmiRegisterPushPrice>(serial, msg, kRegisterPushPrice, packet);
    case ECTRegisterPushLevel2: return Pack<CMmiRegisterPushLevel2>(serial, msg, kRegisterPushLevel2, packet);
    case ECTCancelAttendMerch: return Pack<CMmiCancelAttendMerch>(serial, msg, kCancelAttendMerch, packet);
    case ECTHeartPing: return Pack<CMmiHeartPing>(serial, msg, kHeart, packet);
    case ECTReqUploadData: return Pack<CMmiReqUploadData>(serial, msg, kUploadData, packet);
    case ECTReqNetTest: return Pack<CMmiReqNetTest>(serial, msg, kNetTest, packet);
    case ECTReqOddLot: return Pack<CMmiReqOddLot>(serial, msg, kOddLot, packet);
    case ECTReqLinkMerch: return Pack<CMmiReqLinkMerch>(serial, msg, kLinkMerch, packet);
    case ECTReqFreeText: return Pack<CMmiReqFreeText>(serial, msg, kFreeText, packet);
    case ECTReqMerchSummary: return Pack<CMmiReqMerchSummary>(serial, msg, kMerchSummary, packet);
    case ECTReqSpreatTable: return Pack<CMmiReqSpreatTable>(serial, msg, kSpreatTable, packet);
    case ECTReqAHsym: return Pack<CMmiReqAHsym>(serial, msg, kAHsym, packet);
    case ECTReqBrokerInOut: return Pack<CMmiReqBrokerInOut>(serial, msg, kBrokerInOut, packet);
    case ECTReqBrokerBuySell: return Pack<CMmiReqBrokerBuySell>(serial, msg, kBrokerBuySell, packet);
    case ECTReqPlugIn: return PackPlugInRequest(serial, msg, packet);
    case ECTReqUploadOrgExData: return Pack<CMmiReqUploadOrgExData>(serial, msg, kUploadOrgExData, packet);
    case ECTReqUserData: return Pack<CMmiReqUserData>(serial, msg, kUserData, packet);
    case ECTReqOrgExData: return Pack<CMmiReqOrgExData>(serial, msg, kOrgExData, packet);
    case ECTReqGeneralNormal: return Pack<CMmiReqGeneralNormal>(serial, msg, kGeneralNormal, packet);
    case ECTReqGeneralFinance: return Pack<CMmiReqGeneralFinance>(serial, msg, kGeneralFinance, packet);
    case ECTReqMerchTrendIndex: return Pack<CMmiReqMerchTrendIndex>(serial, msg, kMerchTrendIndex, packet);
    case ECTReqMerchAution: return Pack<CMmiReqMerchAution>(serial, msg, kMerchAuction, packet);
    case ECTReqAddPushGeneralNormal:
      return Pack<CMmiReqAddPushGeneralNormal>(serial, msg, kAddPushGeneralNormal, packet);
    case ECTReqUpdatePushGeneralNormal:
      return Pack<CMmiReqUpdatePushGeneralNormal>(serial, msg, kUpdatePushGeneralNormal, packet);
    case ECTReqDelPushGeneralNormal:
      return Pack<CMmiReqDelPushGeneralNormal>(serial, msg, kDelPushGeneralNormal, packet);
    case ECTReqAddPushMerchTrendIndex:
      return Pack<CMmiReqAddPushMerchTrendIndex>(serial, msg, kAddPushMerchTrendIndex, packet);
    case ECTReqUpdatePushMerchTrendIndex:
      return Pack<CMmiReqUpdatePushMerchTrendIndex>(serial, msg, kUpdatePushMerchTrendIndex, packet);
    case ECTReqDelPushMerchTrendIndex:
      return Pack<CMmiReqDelPushMerchTrendIndex>(serial, msg, kDelPushMerchTrendIndex, packet);
    case ECTReqFundHold: return Pack<CMmiReqFundHold>(serial, msg, kFundHold, packet);
    case ECTReqMinuteBS: return Pack<CMmiReqMinuteBS>(serial, msg, kMinuteBS, packet);
    case ECTReqAddPushMinuteBS: return Pack<CMmiReqAddPushMinuteBS>(serial, msg, kAddPushMinuteBS, packet);
    case ECTReqUpdatePushMinuteBS:
      return Pack<CMmiReqUpdatePushMinuteBS>(serial, msg, kUpdatePushMinuteBS, packet);
    case ECTReqDelPushMinuteBS: return Pack<CMmiReqDelPushMinuteBS>(serial, msg, kDelPushMinuteBS, packet);
    case ECTReqMonitor: return Pack<CMmiReqMonitor>(serial, msg, kMonitorFirst, packet);
    default: return FALSE;
  }
}

}  // namespace

BOOL PackPlugInRequest(long serial, const CMmiCommBase* msg, CDataStream& packet)
{
  const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(msg);
  if (!plugIn) return FALSE;
  switch (plugIn->m_ePlugInType) {
    case EPTReqMerchIndex: return PackPlugIn<CMmiReqMerchIndex>(serial, msg, EPTReqMerchIndex, kMerchIndex, packet);
    case EPTReqLogicBlock: return PackPlugIn<CMmiReqLogicBlock>(serial, msg, EPTReqLogicBlock, kLogicBlock, packet);
    case EPTReqMerchSort: return PackPlugIn<CMmiReqMerchSort>(serial, msg, EPTReqMerchSort, kMerchSort, packet);
    case EPTReqBlockSort: return PackPlugIn<CMmiReqBlockSort>(serial, msg, EPTReqBlockSort, kBlockSort, packet);
    case EPTReqMainMonitor:
      return PackPlugIn<CMmiReqMainMonitor>(serial, msg, EPTReqMainMonitor, kMainMonitor, packet);
    case EPTReqTickEx: return PackPlugIn<CMmiReqTickEx>(serial, msg, EPTReqTickEx, kTickEx, packet);
    case EPTReqHistoryTickEx:
      return PackPlugIn<CMmiReqHistoryTickEx>(serial, msg, EPTReqHistoryTickEx, kHistoryTickEx, packet);
    case EPTReqChooseStock:
      return PackPlugIn<CMmiReqChooseStock>(serial, msg, EPTReqChooseStock, kChooseStock, packet);
    case EPTReqDapanState:
      return PackPlugIn<CMmiReqDapanState>(serial, msg, EPTReqDapanState, kDapanState, packet);
    // 1026 and 1030 reach the registration packer, 1028 the update packer and 1036 the screening
    // packer, which each accept only their own sub-type: such requests are not sent.
    case EPTReqPushPlugInMerchData:
    case EPTReqPushPlugInMerchData1026:
    case EPTReqPushPlugInMerchData1030:
      return PackPlugIn<CMmiReqPushPlugInMerchData>(serial, msg, EPTReqPushPlugInMerchData, kPushPlugInMerchData,
                                                    packet);
    case EPTReqUpdatePushPlugInMerchData:
    case EPTReqUpdatePushPlugInMerchData1028:
      return PackPlugIn<CMmiReqUpdatePushPlugInMerchData>(serial, msg, EPTReqUpdatePushPlugInMerchData,
                                                          kUpdatePushPlugInMerchData, packet);
    case EPTReqUpdatePushPlugInMerchData1032:
      return PackPlugIn<CMmiReqUpdatePushPlugInMerchData>(serial, msg, EPTReqUpdatePushPlugInMerchData1032,
                                                          kUpdatePushPlugInMerchData1032, packet);
    case EPTReqPushPlugInBlockData:
      return PackPlugIn<CMmiReqPushPlugInBlockData>(serial, msg, EPTReqPushPlugInBlockData, kPushPlugInBlockData,
                                                    packet);
    case EPTReqUpdatePushPlugInBlockData:
      return PackPlugIn<CMmiReqUpdatePushPlugInBlockData>(serial, msg, EPTReqUpdatePushPlugInBlockData,
                                                          kUpdatePushPlugInBlockData, packet);
    case EPTReqPushPlugInChooseStock:
    case EPTReqPushPlugInChooseStock1036:
      return PackPlugIn<CMmiReqPushPlugInChooseStock>(serial, msg, EPTReqPushPlugInChooseStock,
                                                      kPushPlugInChooseStock, packet);
    case EPTReqRemovePushPlugInMerchData:
      return PackPlugIn<CMmiReqRemovePushPlugInMerchData>(serial, msg, EPTReqRemovePushPlugInMerchData, 0, packet);
    case EPTReqRemovePushPlugInBlockData:
      return PackPlugIn<CMmiReqRemovePushPlugInBlockData>(serial, msg, EPTReqRemovePushPlugInBlockData,
                                                          kRemovePushPlugInBlockData, packet);
    case EPTReqRemovePushPlugInChooseStock:
      return PackPlugIn<CMmiReqRemovePushPlugInChooseStock>(serial, msg, EPTReqRemovePushPlugInChooseStock,
                                                            kRemovePushPlugInChooseStock, packet);
    case EPTReqMerchBss: return PackPlugIn<CMmiReqMerchBss>(serial, msg, EPTReqMerchBss, kMerchBss, packet);
    case EPTReqBlockOverView:
      return PackPlugIn<CMmiReqBlockOverView>(serial, msg, EPTReqBlockOverView, kBlockOverView, packet);
    case EPTReqBlockHLMerchs:
      return PackPlugIn<CMmiReqBlockHLMerchs>(serial, msg, EPTReqBlockHLMerchs, kBlockHLMerchs, packet);
    default: return FALSE;
  }
}

BOOL PackRequest(long serial, CMmiCommBase* msg, BYTE compressByte, CDataStream& out)
{
  out.Clear();
  if (!msg) return FALSE;
  CDataStream packet;
  if (!packet.Construct()) return FALSE;
  if (!PackByType(serial, msg, packet)) return FALSE;
  const long total = packet.GetValidDataLength();
  if (total < kHeaderSize) return FALSE;  // requests without wire form end here

  // The lengths are known only now: patch them into the header in place.
  uint8_t* header = reinterpret_cast<uint8_t*>(packet.Ptr());
  header[kOffCompression] = compressByte;
  const uint32_t len = (uint32_t)(total - kTlvHeaderSize);
  for (int i = 0; i < 4; ++i) header[kOffLen + i] = (uint8_t)(len >> (8 * i));
  if (out.Write(packet.Ptr(), total) != total) {
    out.Clear();
    return FALSE;
  }
  return TRUE;
}
