#include "libs/linkhub/SessionAnswers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/TraceText.h"
#include "libs/linkhub/NetTestTable.h"
#include "libs/linkhub/detail/BodyFrame.h"
#include "model/MarketInfo.h"
#include "model/MerchInfo.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"
#include "platform/core/Clock.h"

using linkhub::detail::BodyFrame;
using linkhub::detail::Deliver;
using linkhub::detail::OpenBody;
using linkhub::detail::ReadTextOk;
using platform::ByteReader;
using namespace linkwire;

namespace {

// Reads a length-prefixed data block of n bytes into bytes; false when fewer remain.
bool ReadBlock(ByteReader& r, uint32_t n, CMmiBytes& bytes)
{
  bytes.reset();
  if (r.Remaining() < n) return false;
  if (n > 0) bytes.Assign(reinterpret_cast<const BYTE*>(r.View(n).data()), n);
  return true;
}

// ---- Market information (wire 50) ----

enum class RecordResult
{
  Ok,
  Stop,  // the record cannot be used: end the list, keep what was read
  Fail   // the whole answer fails
};

constexpr int kMarketRecordFixed = 119;
constexpr int kMaxSessions = 20;
constexpr int kTradingDates = 12;
constexpr uint32_t kSecondsPerDay = 86400;
constexpr int kMinutesPerDay = 1440;

// Market record (119 + 8 n bytes):
//   0 u16 market id   2 u8 kind (0..12 kept, any other value 1)   3 i8 time zone
//   4 i32 initialisation time, seconds   8 i32 second initialisation time, seconds
//   12 12 x u32 trading dates (seconds)   60 text 16 name   76 text 20 English name   96 text 20 short name
//   116 u16 volume unit (0 means 1)   118 u8 n sessions (1..20)   119 n x (i32 open, i32 close) seconds
RecordResult DecodeMarketRecord(ByteReader& r, int codePage, CMarketInfo& info)
{
  if (r.Remaining() < (size_t)kMarketRecordFixed) return RecordResult::Stop;
  info.m_iMarketId = r.ReadU16();
  const uint8_t kind = r.ReadU8();
  info.m_iMarketKind = kind <= 12 ? kind : 1;
  info.m_iTimeZone = r.ReadI8();
  info.m_iTimeInit = r.ReadI32() / 60;
  info.m_iTimeInitExtra = r.ReadI32() / 60;

  uint32_t dates[kTradingDates];
  for (uint32_t& d : dates) d = r.ReadU32();
  std::sort(std::begin(dates), std::end(dates));
  info.m_aRecentTradingDays.SetSize(0, 20);
  for (uint32_t d : dates) {
    if (d > 0) d -= d % kSecondsPerDay;  // 00:00:00 UTC of its day
    info.m_aRecentTradingDays.Add(CGmtTime::FromStoredU32(d));
  }

  if (!ReadTextOk(r, codePage, 16, info.m_StrName) || !ReadTextOk(r, codePage, 20, info.m_StrEnName) ||
      !ReadTextOk(r, codePage, 20, info.m_StrShortName))
    return RecordResult::Fail;
  const uint16_t volScale = r.ReadU16();
  info.m_iVolScale = volScale == 0 ? 1 : volScale;

  const int sessions = r.ReadU8();
  if (sessions == 0 || sessions > kMaxSessions) return RecordResult::Stop;
  if (r.Remaining() < (size_t)sessions * 8) return RecordResult::Stop;
  // Minutes in wire order; a value below the one before it has passed midnight, and so has every
  // value after it.
  int minutes[2 * kMaxSessions];
  int offset = 0;
  for (int i = 0; i < 2 * sessions; ++i) {
    minutes[i] = r.ReadI32() / 60 + offset;
    if (i > 0 && minutes[i] < minutes[i - 1]) {
      offset += kMinutesPerDay;
      minutes[i] += kMinutesPerDay;
    }
  }
  info.m_aOpenCloseTimes.SetSize(0, 5);
  for (int i = 0; i < sessions; ++i) {
    T_OpenCloseTime session;
    session.m_iOpen = minutes[2 * i];
    session.m_iClose = minutes[2 * i + 1] - 1;
    info.m_aOpenCloseTimes.Add(session);
  }
  return r.Ok() ? RecordResult::Ok : RecordResult::Stop;
}

// ---- Merchandise list (wire 51) ----

constexpr int kMerchRecordFixed = 30;

enum class PartKind
{
  Text,
  U8,
  U16,
  U32,
  Ten000th  // u32 x 0.0001
};

struct MerchPart
{
  PartKind kind;
  int width;
};

// Optional parts of a merchandise record by presence bit (bit 0 first).
constexpr MerchPart kMerchParts[] = {
    {PartKind::Text, 16}, {PartKind::Text, 20}, {PartKind::Text, 20}, {PartKind::Text, 20},  // bits 0-3
    {PartKind::Text, 20}, {PartKind::Text, 20}, {PartKind::Text, 20}, {PartKind::U8, 1},     // bits 4-7
    {PartKind::U32, 4},   {PartKind::Ten000th, 4}, {PartKind::U32, 4}, {PartKind::U32, 4},   // bits 8-11
    {PartKind::Text, 8},  {PartKind::Text, 8},  {PartKind::Text, 8},  {PartKind::Text, 8},   // bits 12-15
    {PartKind::U32, 4},   {PartKind::U32, 4},   {PartKind::Text, 16}, {PartKind::U8, 1},     // bits 16-19
    {PartKind::U32, 4},   {PartKind::U16, 2},                                                // bits 20-21
};

// The member of CMerchInfo a text part fills, by presence bit.
CString* TextTarget(CMerchInfo& info, int bit)
{
  switch (bit) {
    case 0: return &info.m_StrText1;
    case 1: return &info.m_StrName;
    case 2: return &info.m_StrText5;
    case 3: return &info.m_StrText6;
    case 4: return &info.m_StrText7;
    case 5: return &info.m_StrEnName;
    case 6: return &info.m_StrText3;
    case 12: return &info.m_StrText8;
    case 13: return &info.m_StrText9;
    case 14: return &info.m_StrText10;
    case 15: return &info.m_StrText11;
    case 18: return &info.m_StrText12;
    default: return nullptr;
  }
}

int* IntTarget(CMerchInfo& info, int bit)
{
  switch (bit) {
    case 7: return &info.m_iSaveDec;
    case 8: return &info.m_iInt2;
    case 10: return &info.m_iInt3;
    case 11: return &info.m_iInt4;
    case 16: return &info.m_iInt5;
    case 17: return &info.m_iInt6;
    case 19: return &info.m_iInt7;
    case 20: return &info.m_iInt8;
    case 21: return &info.m_iInt9;
    default: return nullptr;
  }
}

// Merchandise record (L bytes):
//   0 u16 L   2 u16 H, offset of the optional parts   4 u16 market id   6 text 16 code   22 u32 presence
//   bits   26 u32 not used   H.. the optional parts of the set bits 0 to 21 in bit order (kMerchParts).
// H beyond L: every field stays zero or empty. Parts are read only while they lie wholly inside the
// record; the first that does not ends the record's parts. False when a text cannot be converted.
bool DecodeMerchRecord(ByteReader& rec, int codePage, CMerchInfo& info)
{
  rec.Skip(2);
  const uint16_t optionalAt = rec.ReadU16();
  if (optionalAt > rec.Size()) return true;
  info.m_iMarketId = rec.ReadU16();
  if (!ReadTextOk(rec, codePage, kCodeWidth, info.m_StrCode)) return false;
  const uint32_t presence = rec.ReadU32();
  rec.Seek(optionalAt);
  for (int bit = 0; bit < (int)std::size(kMerchParts); ++bit) {
    if (!(presence & (1u << bit))) continue;
    const MerchPart part = kMerchParts[bit];
    if (rec.Remaining() < (size_t)part.width) break;
    switch (part.kind) {
      case PartKind::Text:
        if (!ReadTextOk(rec, codePage, part.width, *TextTarget(info, bit))) return false;
        break;
      case PartKind::U8: *IntTarget(info, bit) = rec.ReadU8(); break;
      case PartKind::U16: *IntTarget(info, bit) = rec.ReadU16(); break;
      case PartKind::U32: *IntTarget(info, bit) = (int)rec.ReadU32(); break;
      case PartKind::Ten000th: info.m_fFloat1 = (float)(rec.ReadU32() * 0.0001); break;
    }
  }
  info.m_iInfoState = 0;
  return true;
}

}  // namespace

int UnPackAnswerWithoutMembers(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f,
                {kHeart, kRegisterPushPrice, kRegisterPushLevel2, kRegisterPushTick, kCancelAttendMerch,
                 kRealtimeTick}))
    return 0;
  if (f.body.Remaining() < 4) return 0;
  switch (f.WireType()) {
    case kHeart: return Deliver(std::make_unique<CMmiRespHeart>(), ppMsg);
    case kRegisterPushPrice: return Deliver(std::make_unique<CMmiAnsRegisterPushPrice>(), ppMsg);
    case kRegisterPushLevel2: return Deliver(std::make_unique<CMmiAnsRegisterPushLevel2>(), ppMsg);
    case kRegisterPushTick: return Deliver(std::make_unique<CMmiAnsRegisterPushTick>(), ppMsg);
    case kCancelAttendMerch: return Deliver(std::make_unique<CMmiRespCancelAttendMerch>(), ppMsg);
    default: return Deliver(std::make_unique<CMmiRespRealtimeTick>(), ppMsg);
  }
}

// Body: 0 u32 session id   4..11 not read.
int UnPackAuth(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kAuth}) || f.body.Remaining() < 12) return 0;
  auto msg = std::make_unique<CMmiRespAuth>();
  msg->m_uiSession = f.body.ReadU32();
  return Deliver(std::move(msg), ppMsg);
}

// Body: records of {u16 record length L (the prefix included), u8 skip flag, ...}. A record with a skip
// flag other than 0 is L - 3 bytes to pass over; one with skip flag 0 holds a market record, whose own
// session count gives its size: the servers' L is not read for it, and the next record follows it.
int UnPackMarketInfo(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMarketInfo})) return 0;
  auto msg = std::make_unique<CMmiRespMarketInfo>();
  msg->m_aMarketInfos.SetSize(0, 32);
  ByteReader& body = f.body;
  while (body.Remaining() >= 3) {
    const uint16_t recordLen = body.ReadU16();
    const uint8_t skip = body.ReadU8();
    if (skip != 0) {
      if (recordLen < 3 || !body.Skip(recordLen - 3u)) return 0;
      continue;
    }
    auto info = std::make_unique<CMarketInfo>();
    const RecordResult result = DecodeMarketRecord(body, f.CodePage(), *info);
    if (result == RecordResult::Fail) return 0;
    if (result == RecordResult::Stop) break;
    msg->m_aMarketInfos.Add(info.release());  // owned by the message from here
  }
  for (CMarketInfo* info : msg->m_aMarketInfos) PostTraceText(L"###C 解包市场 %d 成功", info->m_iMarketId);
  return Deliver(std::move(msg), ppMsg);
}

// Body: merchandise records back to back (DecodeMerchRecord).
int UnPackMerchInfo(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchInfo})) return 0;
  auto msg = std::make_unique<CMmiRespMerchInfo>();
  ByteReader& body = f.body;
  if (body.Size() + kHeaderSize > 4096) msg->m_aMerchInfos.SetSize(0, 1000);
  while (true) {
    const size_t left = body.Remaining();
    if (left == 0) break;
    if (left < (size_t)kMerchRecordFixed) return 0;
    const uint16_t recordLen = (uint16_t)(body.Current()[0] | (body.Current()[1] << 8));
    if (recordLen == 0) return 0;
    if (left < recordLen) break;
    // A record shorter than its fixed part would overlap the next one: its code and presence bits would be read
    // out of the next record (corrupted data), so the answer fails.
    if (recordLen < kMerchRecordFixed) return 0;
    ByteReader record(body.Current(), recordLen);
    body.Skip(recordLen);
    auto info = std::make_unique<CMerchInfo>();
    if (!DecodeMerchRecord(record, f.CodePage(), *info)) return 0;
    msg->m_aMerchInfos.Add(info.release());  // owned by the message from here
  }
  if (msg->m_aMerchInfos.GetSize() > 0)
    PostTraceText(L"###C %d 字节, 解包 %d 市场的商品列表成功, 共 %d 个商品", (long)body.Size(),
                  msg->m_aMerchInfos[0]->m_iMarketId, (long)msg->m_aMerchInfos.GetSize());
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u16 breed id   2 u16 market id   4 u32 reserved   8..23 not read   24 u32 n   28 n bytes (the
// broker list, kept with a terminating zero).
int UnPackBroker(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kBroker}) || f.body.Remaining() < 28) return 0;
  auto msg = std::make_unique<CMmiRespBroker>();
  msg->m_iBreedId = f.body.ReadU16();
  msg->m_iMarketId = f.body.ReadU16();
  msg->m_uiReserved = f.body.ReadU32();
  f.body.Skip(16);
  const uint32_t n = f.body.ReadU32();
  if (f.body.Remaining() < n) return 0;
  msg->m_pszData.reset(new char[(size_t)n + 1]);
  if (n > 0) std::memcpy(msg->m_pszData.get(), f.body.View(n).data(), n);
  msg->m_pszData[n] = 0;
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u16 market id   2 text 16 code   18 u8 file kind (0 or 1)   19 u32 CRC-32   23 u32 n   27 n bytes.
int UnPackPublicFile(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kPublicFile}) || f.body.Remaining() < 27) return 0;
  auto msg = std::make_unique<CMmiRespPublicFile>();
  msg->m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg->m_StrCode)) return 0;
  const uint8_t kind = f.body.ReadU8();
  if (kind != EPFTWeight && kind != EPFTFinance) return 0;
  msg->m_eFileType = (E_PublicFileType)kind;
  msg->m_uiCrc32 = f.body.ReadU32();
  const uint32_t n = f.body.ReadU32();
  if (!ReadBlock(f.body, n, msg->m_pData)) return 0;
  msg->m_iDataLen = (int)n;
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 not used   4 u32 n   8 n bytes (a length of 2 or less means no file).
int UnPackLogicBlockFile(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kLogicBlockFile}) || f.body.Remaining() < 8) return 0;
  auto msg = std::make_unique<CMmiRespLogicBlockFile>();
  f.body.Skip(4);
  const uint32_t n = f.body.ReadU32();
  if (n > 2) {
    if (!ReadBlock(f.body, n, msg->m_pData)) return 0;
    msg->m_iDataLen = (int)n;
  }
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 user id   4 u32 session   8 u32 product id   12 u32 n (> 0)   16 n bytes of text.
int UnPackKick(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kKick}) || f.body.Remaining() < 16) return 0;
  auto msg = std::make_unique<CMmiRespKick>();
  msg->m_iUserId = (int)f.body.ReadU32();
  msg->m_iSession = (int)f.body.ReadU32();
  msg->m_iProductId = (int)f.body.ReadU32();
  const uint32_t n = f.body.ReadU32();
  if (n == 0 || f.body.Remaining() < n) return 0;
  if (!ReadTextOk(f.body, f.CodePage(), (int)n, msg->m_StrReason)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 error code   4 u32 not used   8 u32 n (< 260)   12 n bytes of text.
int UnPackError(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kError}) || f.body.Remaining() < 12) return 0;
  auto msg = std::make_unique<CMmiRespError>();
  msg->m_eReqType = ECTCount;
  msg->m_iCommunicationId = -1;
  const uint32_t code = f.body.ReadU32();
  f.body.Skip(4);
  const uint32_t n = f.body.ReadU32();
  if (n >= 260 || f.body.Remaining() < n) return 0;
  if (!ReadTextOk(f.body, f.CodePage(), (int)n, msg->m_StrErrorText)) return 0;
  msg->m_iErrorCode = CMmiRespError::NormalizeErrorCode((int)code);
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 the server's reserved value.
int UnPackUploadAnswer(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kUploadData, kUploadOrgExData}) || f.body.Remaining() < 4) return 0;
  if (f.WireType() == kUploadData) {
    auto msg = std::make_unique<CMmiRespUploadData>();
    msg->m_uiReserve = f.body.ReadU32();
    return Deliver(std::move(msg), ppMsg);
  }
  auto msg = std::make_unique<CMmiRespUploadOrgExData>();
  msg->m_uiReserve = f.body.ReadU32();
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 data type   4..19 not read   20 u32 n   24 n bytes.
int UnPackUserData(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kUserData}) || f.body.Remaining() < 24) return 0;
  auto msg = std::make_unique<CMmiRespUserData>();
  msg->m_uiDataType = f.body.ReadU32();
  f.body.Skip(16);
  msg->m_uiDataLen = f.body.ReadU32();
  if (!ReadBlock(f.body, msg->m_uiDataLen, msg->m_pData)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 data type   4 u32 organisation id   8..23 not read   24 u32 n   28 n bytes.
int UnPackOrgExData(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kOrgExData}) || f.body.Remaining() < 28) return 0;
  auto msg = std::make_unique<CMmiRespOrgExData>();
  msg->m_uiDataType = f.body.ReadU32();
  msg->m_uiOrgId = f.body.ReadU32();
  f.body.Skip(16);
  msg->m_uiDataLen = f.body.ReadU32();
  if (!ReadBlock(f.body, msg->m_uiDataLen, msg->m_pData)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Body: 0 u32 length n   4 u32 token: the two values the request sent. The payload comes back from the
// table of outstanding tests, only for a token this library issued with that length.
int UnPackNetTest(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kNetTest}) || f.body.Remaining() < 8) return 0;
  auto msg = std::make_unique<CMmiRespNetTest>();
  msg->m_uiRecvTime = timeGetTime();
  const uint32_t n = f.body.ReadU32();
  const uint32_t token = f.body.ReadU32();
  if (CNetTestTable::Instance().Take(token, n, msg->m_pData)) msg->m_iDataLen = (int)n;
  return Deliver(std::move(msg), ppMsg);
}

// Body: 4 bytes, ignored.
int UnPackMerchInfoUpdate(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kPushMerchInfoUpdate}) || f.body.Remaining() < 4) return 0;
  return Deliver(std::make_unique<CMmiPushMerchInfoUpdate>(), ppMsg);
}

// No body is read.
int UnPackBlockFileUpdate(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kPushBlockFileUpdate})) return 0;
  return Deliver(std::make_unique<CMmiPushBlockFileUpdate>(), ppMsg);
}

// The whole body (at least one byte) is the monitor data; the wire type minus 5000 is its kind.
int UnPackMonitor(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  auto isMonitor = [](uint16_t t) { return t >= kMonitorFirst && t <= kMonitorLast; };
  if (!OpenBody(work, pSerial, f, isMonitor) || f.body.Remaining() < 1) return 0;
  auto msg = std::make_unique<CMmiRespMonitor>();
  msg->m_uiDataType = f.WireType() - kMonitorFirst;
  msg->m_uiDataLen = (uint32_t)f.body.Remaining();
  ReadBlock(f.body, msg->m_uiDataLen, msg->m_pData);
  return Deliver(std::move(msg), ppMsg);
}
