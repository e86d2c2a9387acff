/*
 * Turns the bytes at the start of a buffer into decoded messages, one packet per call.
 * UnPackOnePack has GetOnePackLen measure the packet, puts the header and the plain or inflated
 * body into a work stream with the help of CopyPackBody, then lets the header's direction choose a
 * table and its wire type a decoder. A positive result is the packet's length in bytes, 0 asks for
 * more bytes, -1 reports framing or a body that could not be unpacked, and -2 a packet without a
 * decoder or one its decoder refused. Nothing is kept between calls.
 */
#include "libs/linkhub/PackFrame.h"

#include <cstring>
#include <zlib.h>

#include "libs/linkhub/ClientHeader.h"
#include "libs/linkhub/ExtendAnswers.h"
#include "libs/linkhub/PlugInAnswers.h"
#include "libs/linkhub/PriceAnswers.h"
#include "libs/linkhub/SeriesAnswers.h"
#include "libs/linkhub/SessionAnswers.h"
#include "libs/linkhub/WireTypes.h"
#include "libs/porthub/DataStream.h"

namespace {

using namespace linkwire;

using OneDecoder = int (*)(CDataStream&, CMmiCommBase**, long*);
using ArrayDecoder = int (*)(CDataStream&, CUnPackItemArray&);

// Where a packet's body goes: a decoder of one message or one that fills the result array, and whether
// the messages are reported with serial -1 (unsolicited pushes).
struct Route
{
  // At most one of the two pointers is set; both null, as in a default Route, means an unknown
  // type.
  OneDecoder one = nullptr;
  ArrayDecoder many = nullptr;
  bool unsolicited = false;
};

Route One(OneDecoder d) { return Route{d, nullptr, false}; }
Route Push(OneDecoder d) { return Route{d, nullptr, true}; }

// The answer table (direction 1).
Route AnswerRoute(uint16_t wireType)
{
  // The two ranges are tested before the switch, so a number inside one of them never reaches a
  // case below.
  if (wireType >= kMonitorFirst && wireType <= kMonitorLast) return One(UnPackMonitor);
  if (wireType >= kPlugInAckFirst && wireType <= kPlugInAckLast) return One(UnPackPlugInAck);
  switch (wireType) {
    case kHeart:
    case kRegisterPushPrice:
    case kRegisterPushLevel2:
    case kRegisterPushTick:
    case kCancelAttendMerch:
    case kRealtimeTick: return One(UnPackAnswerWithoutMembers);
    case kAuth: return One(UnPackAuth);
    case kMarketInfo: return One(UnPackMarketInfo);
    case kMerchInfo: return One(UnPackMerchInfo);
    case kBroker: return One(UnPackBroker);
    case kPublicFile: return One(UnPackPublicFile);
    case kLogicBlockFile: return One(UnPackLogicBlockFile);
    case kSpreatTable: return One(UnPackSpreatTable);
    case kAHsym: return One(UnPackAHsym);
    case kReport:
    case kBlockReport: return One(UnPackReport);
    case kMerchTimeSales: return One(UnPackMerchTimeSales);
    case kMerchKLine: return One(UnPackMerchKLine);
    case kMarketSnapshot: return One(UnPackMarketSnapshot);
    case kLinkMerch: return One(UnPackLinkMerch);
    case kFreeText: return One(UnPackFreeText);
    case kMerchSummary: return One(UnPackMerchSummary);
    case kRealtimePriceAnswer:
    case kRealtimePrice: return One(UnPackRealtimePrice);
    case kRealtimeLevel2: return One(UnPackRealtimeLevel2);
    case kOddLot: return One(UnPackOddLot);
    case kBrokerInOut: return One(UnPackBrokerInOut);
    case kBrokerBuySell: return One(UnPackBrokerBuySell);
    case kKick: return One(UnPackKick);
    case kError: return One(UnPackError);
    case kUploadData:
    case kUploadOrgExData: return One(UnPackUploadAnswer);
    case kUserData: return One(UnPackUserData);
    case kOrgExData: return One(UnPackOrgExData);
    case kNetTest: return One(UnPackNetTest);
    case kMerchIndex: return One(UnPackMerchIndex);
    case kLogicBlock: return One(UnPackLogicBlock);
    case kMerchSort: return One(UnPackMerchSort);
    case kBlockSort: return One(UnPackBlockSort);
    case kMainMonitor: return One(UnPackMainMonitor);
    case kTickEx:
    case kHistoryTickEx: return One(UnPackTickEx);
    case kChooseStock: return One(UnPackChooseStock);
    case kDapanState: return One(UnPackDapanState);
    case kGeneralNormal: return One(UnPackGeneralNormal);
    case kGeneralFinance: return One(UnPackGeneralFinance);
    case kMerchTrendIndex: return One(UnPackMerchTrendIndex);
    case kMerchAuction: return One(UnPackMerchAuction);
    // In direction 1 these numbers go to the acknowledgement decoder. In direction 2 the three
    // kAddPush numbers go to the data decoders instead (see PushRoute), so the two tables cannot
    // be merged.
    case kAddPushGeneralNormal:
    case kUpdatePushGeneralNormal:
    case kDelPushGeneralNormal:
    case kAddPushMerchTrendIndex:
    case kUpdatePushMerchTrendIndex:
    case kDelPushMerchTrendIndex:
    case kAddPushMinuteBS:
    case kUpdatePushMinuteBS:
    case kDelPushMinuteBS: return One(UnPackPlugInAck);
    case kMinuteBS: return One(UnPackMinuteBS);
    case kFundHold: return One(UnPackFundHold);
    case kMerchBss: return One(UnPackMerchBss);
    case kBlockOverView: return One(UnPackBlockOverView);
    case kBlockHLMerchs: return One(UnPackBlockHLMerchs);
    default: return Route();  // 10000, 10001 and every number not listed: unknown
  }
}

// The push table (direction 2).
Route PushRoute(uint16_t wireType)
{
  switch (wireType) {
    // An array decoder gets no serial argument and fills the items itself; the flag here matters
    // only when it succeeds with no items, as UnPackOnePack then adds one with serial -1.
    case kPushTick: return Route{nullptr, UnPackPushTick, true};
    case kPushPrice: return Push(UnPackRealtimePrice);
    case kPushLevel2: return Route{nullptr, UnPackPushLevel2, true};
    case kPushMerchInfoUpdate: return One(UnPackMerchInfoUpdate);   // keeps the header serial
    case kPushBlockFileUpdate: return One(UnPackBlockFileUpdate);   // keeps the header serial
    case kPushPlugInMerchData: return Push(UnPackMerchIndex);
    case kPushPlugInBlockData: return Push(UnPackLogicBlock);
    case kPushMainMonitor: return Push(UnPackMainMonitor);
    case kPushTickEx: return Push(UnPackTickEx);
    case kPushPlugInChooseStock: return Push(UnPackChooseStock);
    case kAddPushGeneralNormal: return Push(UnPackGeneralNormal);
    case kAddPushMerchTrendIndex: return Push(UnPackMerchTrendIndex);
    case kAddPushMinuteBS: return Push(UnPackMinuteBS);
    default: return Route();
  }
}

// The items hold plain pointers, so the messages are deleted before the array is emptied; an item
// with a null message is harmless here.
void ReleaseAll(CUnPackItemArray& out)
{
  for (T_UnPackItem& item : out) delete item.pMsg;
  out.RemoveAll();
}

}  // namespace

// Measures the packet at data without consuming anything. A partial header or a partial packet
// gives 0, so the caller can try again with more bytes; a wrong mark or an impossible length gives
// -1.
long GetOnePackLen(const BYTE* data, long available)
{
  if (!data || available < 0) return -1;
  if (available < kHeaderSize) return 0;
  T_ClientHeader header;
  T_ClientHeader::Peek(data, available, header);
  if (header.usMark != kMark) return -1;
  // Checked before the wait for the rest of the packet; otherwise a corrupt length would keep
  // answering 0 while the caller gathers bytes for a packet that never completes.
  if (header.uiLen > kMaxLen) return -1;
  // uiLen does not count the first kTlvHeaderSize bytes: a uiLen of 100 makes a packet of 100 +
  // kTlvHeaderSize bytes.
  const long total = (long)header.uiLen + kTlvHeaderSize;
  if (available < total) return 0;
  if (header.uiLen < kMinLen) return -1;
  return total;
}

// Writes at most room bytes to dest and sets produced only on success; an unknown compression
// number gives 0.
int CopyPackBody(int compression, const BYTE* source, unsigned long sourceLen, unsigned long room, BYTE* dest,
                 unsigned long* produced)
{
  if (!source || !dest || !produced || sourceLen > kMaxLen) return 0;
  if (compression == kCompressNone) {
    if (room < sourceLen) return 0;
    std::memmove(dest, source, sourceLen);
    *produced = sourceLen;
    return 1;
  }
  if (compression == kCompressZlib) {
    // destLen goes in as the room and comes out as the inflated size; a stream that needs more
    // than the room makes uncompress fail instead of writing past dest.
    uLongf destLen = room;
    if (uncompress(dest, &destLen, source, sourceLen) != Z_OK) return 0;
    *produced = destLen;
    return 1;
  }
  return 0;
}

long UnPackOnePack(const BYTE* packet, long length, CUnPackItemArray& out)
{
  // Drops earlier items without deleting their messages, so the caller must have taken those over
  // before reusing the array.
  out.RemoveAll();
  const long total = GetOnePackLen(packet, length);
  if (total <= 0) return total;
  T_ClientHeader header;
  T_ClientHeader::Peek(packet, length, header);

  // The work stream holds the header and the plain or inflated body, allocated once at its final size.
  const long bodyLen = (long)header.uiLen - (long)kMinLen;
  long workSize = total;
  if (header.ucCompression != kCompressNone && bodyLen > 0) {
    // uiOrgLen counts kMinLen just as uiLen does. The subtraction is done in 64 bits so that a
    // uiOrgLen below kMinLen becomes negative and is refused rather than wrapping to a huge size.
    const long long inflated = (long long)header.uiOrgLen - (long long)kMinLen;
    // Bounds the allocation by what really arrived: a 10-byte body may announce at most 10 *
    // kMaxInflateRatio bytes.
    if (inflated <= 0 || inflated > (long long)kMaxInflateRatio * bodyLen) return -1;
    workSize = (long)inflated + kHeaderSize;
  } else if (header.ucCompression != kCompressNone) {
    workSize = kHeaderSize;
  }
  CDataStream work;
  if (!work.Construct(workSize)) return -1;
  // The header is copied unaltered, so its length and compression fields still describe the packet
  // as received, not the inflated body that follows it in the stream.
  if (work.Write(reinterpret_cast<const signed char*>(packet), kHeaderSize) != kHeaderSize) return -1;
  unsigned long produced = 0;
  if (!CopyPackBody(header.ucCompression, packet + kHeaderSize, (unsigned long)bodyLen,
                    (unsigned long)work.GetFreeLength(), reinterpret_cast<BYTE*>(work.GetWritePtr()), &produced))
    return -1;
  // CopyPackBody wrote straight into the stream's buffer, so the stream has to be told how many
  // bytes were really produced.
  if (!work.CommitWrite((long)produced)) return -1;

  Route route;
  if (header.ucDirection == kDirAnswer)
    route = AnswerRoute(header.usWireType);
  else if (header.ucDirection == kDirPush)
    route = PushRoute(header.usWireType);
  // Reached also for a direction that is neither answer nor push. The body is unpacked before this
  // test, so a broken body of an unknown type gives -1, not -2.
  if (!route.one && !route.many) return -2;

  // Passing through int32_t gives the same signed value whether long has 32 or 64 bits: 0xFFFFFFFF
  // becomes -1.
  long serial = (long)(int32_t)header.uiSerial;
  CMmiCommBase* msg = nullptr;
  if (route.many) {
    if (!route.many(work, out)) {
      // An array decoder may fail after it has added some items; they are freed so that a failed
      // packet leaves the array empty.
      ReleaseAll(out);
      return -2;
    }
  } else if (!route.one(work, &msg, &serial)) {
    return -2;
  }
  // Set after decoding, so it replaces whatever serial a single-message decoder stored.
  if (route.unsolicited) serial = -1;

  // An empty array means a single-message decoder ran, or an array decoder succeeded without
  // items. The latter adds an item with a null message, so a successful packet leaves at least one
  // item and readers must test pMsg.
  if (out.GetSize() == 0) {
    if (msg) msg->m_uiReplyTag = header.uiReplyTag;
    T_UnPackItem item{msg, serial};
    out.Add(item);
  } else {
    for (T_UnPackItem& item : out)
      if (item.pMsg) item.pMsg->m_uiReplyTag = header.uiReplyTag;
  }
  return total;
}
