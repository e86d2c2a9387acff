#include "libs/linkhub/SeriesAnswers.h"

#include <memory>
#include <vector>

#include "libs/linkhub/detail/BodyFrame.h"
#include "model/MmiCommQuote.h"

using linkhub::detail::BodyFrame;
using linkhub::detail::Deliver;
using linkhub::detail::OpenBody;
using linkhub::detail::ReadMerchKey;
using linkhub::detail::ReadMerchKeyList;
using linkhub::detail::ReadTextOk;
using linkhub::detail::TextRead;
using platform::ByteReader;
using namespace linkwire;
using namespace linkhub::series;

namespace {

// Wire tick record (24 bytes):
//   0 u32 seconds   4 u16 bits 6-15 milliseconds (0..1023 as received), bits 0-5 sequence   6 u8 flag
//   7 f32 price   11 f32 volume   15 f32 amount   19 f32 open interest   23 u8 trade side
void DecodeWireTick(ByteReader& r, CTick& tick)
{
  const int32_t seconds = r.ReadI32();
  const uint16_t msAndSeq = r.ReadU16();
  tick.m_TimeCurrent = CMsTime(CGmtTime::FromStored32(seconds), msAndSeq >> 6, msAndSeq & 0x3F);
  tick.m_iFlag = r.ReadU8();
  tick.m_fPrice = r.ReadF32();
  tick.m_fVolume = r.ReadF32();
  tick.m_fAmount = r.ReadF32();
  tick.m_fHold = r.ReadF32();
  tick.m_iTradeKind = r.ReadU8();
}

// Wire K-line record (40 bytes; the order differs from CKLine's members):
//   0 u32 time   4 open   8 high   12 low   16 close   20 volume   24 amount   28 open interest
//   32 average   36 i16 extra 1   38 i16 extra 2   (prices, volume, amount, open interest: f32)
void DecodeWireKLine(ByteReader& r, CKLine& bar)
{
  bar.m_TimeCurrent = CGmtTime::FromStored32(r.ReadI32());
  bar.m_fPriceOpen = r.ReadF32();
  bar.m_fPriceHigh = r.ReadF32();
  bar.m_fPriceLow = r.ReadF32();
  bar.m_fPriceClose = r.ReadF32();
  bar.m_fVolume = r.ReadF32();
  bar.m_fAmount = r.ReadF32();
  bar.m_fHold = r.ReadF32();
  bar.m_fPriceAvg = r.ReadF32();
  bar.m_sExtra1 = r.ReadI16();
  bar.m_sExtra2 = r.ReadI16();
}

// Period codes of the K-line answer; false for an unknown code.
bool KLineTypeFromCode(uint32_t code, E_KLineTypeBase& type)
{
  switch (code) {
    case 1: type = EKTBMinute; return true;
    case 2: type = EKTBMinute5; return true;
    case 3: type = EKTBHour; return true;
    case 10: type = EKTBDay; return true;
    case 20: type = EKTBMonth; return true;
    default: return false;
  }
}

// Level-2 record head (45 bytes):
//   0 u16 record length (pushes)   2 u16 market id   4 text 16 code   20 u32 seconds   24 u16 milliseconds
//   26..41 not used   42 u8 side flags (bit 0 buy side present, bit 1 sell side; pushes)
//   43 u8 buy count   44 u8 sell count (pushes)
struct Level2Head
{
  uint16_t recordLen = 0;
  uint8_t sideFlags = 0;
  uint8_t buyCount = 0;
  uint8_t sellCount = 0;
};

// Fills market, code and time stamp of level2 from the head; false when the code cannot be converted.
bool DecodeLevel2Head(ByteReader& r, int codePage, CRealtimeLevel2& level2, Level2Head& head)
{
  head.recordLen = r.ReadU16();
  level2.m_iMarketId = r.ReadU16();
  if (!ReadTextOk(r, codePage, kCodeWidth, level2.m_StrCode)) return false;
  const int32_t seconds = r.ReadI32();
  const uint16_t ms = r.ReadU16();
  level2.m_TimeCurrent = CMsTime(CGmtTime::FromStored32(seconds), ms, 0);
  r.Skip(16);
  head.sideFlags = r.ReadU8();
  head.buyCount = r.ReadU8();
  head.sellCount = r.ReadU8();
  level2.m_aBrokerQueue1.RemoveAll();
  level2.m_aBrokerQueue2.RemoveAll();
  return true;
}

// Level-2 entry (3 bytes): u16 value, u8 type.
T_BrokerNode ReadBrokerNode(ByteReader& r)
{
  T_BrokerNode node;
  node.m_iValue = r.ReadU16();
  node.m_iType = r.ReadU8();
  return node;
}

template <class Msg>
bool DecodeReportPage(ByteReader& body, int codePage, Msg& msg, int& id)
{
  id = body.ReadU16();
  msg.m_eSortType = (E_ReportSort)body.ReadU8();
  msg.m_bDescSort = body.ReadU8();
  msg.m_iStart = (int)body.ReadU32();
  body.Skip(4);
  return ReadMerchKeyList(body, codePage, msg.m_aMerchs, false);
}

}  // namespace

// Head (12 bytes): 0 u16 market id (report) or block id (block report)   2 u8 sort column   3 u8 descending
// 4 u32 first row   8..11 not read; then merchandise key entries.
int UnPackReport(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kReport, kBlockReport}) || f.body.Remaining() < 12) return 0;
  if (f.WireType() == kReport) {
    auto msg = std::make_unique<CMmiRespReport>();
    if (!DecodeReportPage(f.body, f.CodePage(), *msg, msg->m_iMarketId)) return 0;
    return Deliver(std::move(msg), ppMsg);
  }
  auto msg = std::make_unique<CMmiRespBlockReport>();
  if (!DecodeReportPage(f.body, f.CodePage(), *msg, msg->m_iBlockId)) return 0;
  // Block ids are signed on the wire: the default block -1 comes back as 0xFFFF, and read as 65535 its page would
  // name a block nobody asked for and reach no view (a wrong result).
  msg->m_iBlockId = (int16_t)msg->m_iBlockId;
  return Deliver(std::move(msg), ppMsg);
}

// Head (30 bytes): 0 u16 market id   2 text 16 code   18..25 not read   26 u32 answer flag; then wire tick
// records while 24 bytes remain (a shorter tail is ignored).
int UnPackMerchTimeSales(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchTimeSales}) || f.body.Remaining() < 30) return 0;
  auto msg = std::make_unique<CMmiRespMerchTimeSales>();
  CMerchTimeSales& sales = msg->m_MerchTimeSales;
  sales.m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, sales.m_StrCode)) return 0;
  f.body.Skip(8);
  sales.m_iRespFlag = (int)f.body.ReadU32();
  const size_t count = f.body.Remaining() / kTickSize;
  sales.m_aTicks.SetSize((INT_PTR)count + 1, 2);
  for (size_t i = 0; i < count; ++i) DecodeWireTick(f.body, sales.m_aTicks[(INT_PTR)i]);
  sales.m_aTicks.SetSize((INT_PTR)count);
  return Deliver(std::move(msg), ppMsg);
}

// Head (34 bytes): 0 u16 market id   2 text 16 code   18 u32 period code (1, 2, 3, 10, 20)   22..29 not
// read   30 u32 answer flag; then wire K-line records while 40 bytes remain.
int UnPackMerchKLine(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchKLine}) || f.body.Remaining() < 34) return 0;
  auto msg = std::make_unique<CMmiRespMerchKLine>();
  CMerchKLineNode& node = msg->m_MerchKLineNode;
  node.m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, node.m_StrCode)) return 0;
  if (!KLineTypeFromCode(f.body.ReadU32(), node.m_eKLineTypeBase)) return 0;
  f.body.Skip(8);
  node.m_iRespFlag = (int)f.body.ReadU32();
  const size_t count = f.body.Remaining() / kKLineSize;
  node.m_aKLines.SetSize((INT_PTR)count + 1, 2);
  for (size_t i = 0; i < count; ++i) DecodeWireKLine(f.body, node.m_aKLines[(INT_PTR)i]);
  node.m_aKLines.SetSize((INT_PTR)count);
  return Deliver(std::move(msg), ppMsg);
}

// Records of 6 bytes: u16 market id, u16 rising count, u16 falling count; a shorter tail ends the list.
int UnPackMarketSnapshot(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMarketSnapshot})) return 0;
  auto msg = std::make_unique<CMmiRespMarketSnapshot>();
  msg->m_aMarketSnapshotInfos.SetSize(0, 32);
  while (f.body.Remaining() >= 6) {
    auto info = std::make_unique<CMarketSnapshotInfo>();
    info->m_iMarketId = f.body.ReadU16();
    info->m_iRiseCount = f.body.ReadU16();
    info->m_iFallCount = f.body.ReadU16();
    msg->m_aMarketSnapshotInfos.Add(info.release());  // owned by the message from here
  }
  return Deliver(std::move(msg), ppMsg);
}

// A level-2 record head, then 3-byte entries while bytes remain: the first buy-count entries are the
// buy side, the rest the sell side (the head's sell count and side flags are not used here).
int UnPackRealtimeLevel2(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kRealtimeLevel2}) || f.body.Remaining() < (size_t)kLevel2HeadSize) return 0;
  auto msg = std::make_unique<CMmiRespRealtimeLevel2>();
  CRealtimeLevel2& level2 = msg->m_RealtimeLevel2;
  Level2Head head;
  if (!DecodeLevel2Head(f.body, f.CodePage(), level2, head)) return 0;
  level2.m_iState = 0;
  while (f.body.Remaining() >= (size_t)kLevel2EntrySize) {
    const T_BrokerNode node = ReadBrokerNode(f.body);
    if (level2.m_aBrokerQueue1.GetSize() < head.buyCount)
      level2.m_aBrokerQueue1.Add(node);
    else
      level2.m_aBrokerQueue2.Add(node);
  }
  return Deliver(std::move(msg), ppMsg);
}

// Records of {merchandise key entry, wire tick record}, one message each. A short key entry or an
// unconvertible code fails the push; a short tick ends it (its key's message is dropped).
int UnPackPushTick(CDataStream& work, CUnPackItemArray& out)
{
  BodyFrame f;
  if (!OpenBody(work, nullptr, f, {kPushTick})) return 0;
  std::vector<std::unique_ptr<CMmiPushTick>> messages;
  messages.reserve(f.body.Remaining() / kPushTickSize);
  while (f.body.Remaining() > 0) {
    CMerchKey key;
    if (ReadMerchKey(f.body, f.CodePage(), key) != TextRead::Ok) return 0;
    if (f.body.Remaining() < (size_t)kTickSize) break;
    auto msg = std::make_unique<CMmiPushTick>();
    msg->m_iMarketId = key.m_iMarketId;
    msg->m_StrCode = key.m_StrCode;
    CTick tick;
    DecodeWireTick(f.body, tick);
    msg->m_aTicks.Add(tick);
    messages.push_back(std::move(msg));
  }
  if (messages.empty()) return 0;
  out.SetSize((INT_PTR)messages.size());
  for (size_t i = 0; i < messages.size(); ++i) out[(INT_PTR)i] = T_UnPackItem{messages[i].release(), -1};
  return 1;
}

// Level-2 records, one message each; a record must be exactly 45 + 3 x (buy count + sell count) bytes
// long and lie within the body, else the list ends there. Always succeeds.
int UnPackPushLevel2(CDataStream& work, CUnPackItemArray& out)
{
  BodyFrame f;
  if (!OpenBody(work, nullptr, f, {kPushLevel2})) return 0;
  ByteReader& body = f.body;
  while (body.Remaining() >= (size_t)kLevel2HeadSize) {
    const uint8_t* at = body.Current();
    const size_t recordLen = at[0] | (at[1] << 8);
    const size_t expected = kLevel2HeadSize + (size_t)kLevel2EntrySize * (at[43] + at[44]);
    if (recordLen != expected || recordLen > body.Remaining()) break;
    ByteReader record(at, recordLen);
    body.Skip(recordLen);
    auto msg = std::make_unique<CMmiPushLevel2>();
    CRealtimeLevel2& level2 = msg->m_RealtimeLevel2;
    Level2Head head;
    if (!DecodeLevel2Head(record, f.CodePage(), level2, head)) break;
    if (!(head.sideFlags & 1) && head.buyCount == 0)
      level2.m_iState = 2;
    else if (!(head.sideFlags & 2) && head.sellCount == 0)
      level2.m_iState = 1;
    else
      level2.m_iState = 0;
    for (int i = 0; i < head.buyCount + head.sellCount; ++i) {
      const T_BrokerNode node = ReadBrokerNode(record);
      (i < head.buyCount ? level2.m_aBrokerQueue1 : level2.m_aBrokerQueue2).Add(node);
    }
    T_UnPackItem item{msg.release(), -1};  // owned by the result array from here
    out.Add(item);
  }
  return 1;
}
