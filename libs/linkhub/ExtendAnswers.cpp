#include "libs/linkhub/ExtendAnswers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "libs/linkhub/detail/BodyFrame.h"
#include "model/MmiCommExtend.h"

using linkhub::detail::BodyFrame;
using linkhub::detail::Deliver;
using linkhub::detail::kMerchKeySize;
using linkhub::detail::OpenBody;
using linkhub::detail::ReadMerchKey;
using linkhub::detail::ReadText;
using linkhub::detail::ReadTextOk;
using linkhub::detail::TextRead;
using platform::ByteReader;
using namespace linkwire;

namespace {

// A wire double truncated toward zero; values outside the int range saturate and NaN gives 0, so that
// no bytes a server sends can make the conversion undefined (a plain cast would handle that input unsafely).
int TruncToInt(double v)
{
  if (std::isnan(v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// The stamp that odd-lot and free-text answers carry: f64 seconds and i16 milliseconds.
CMsTime ReadValueStamp(double seconds, int16_t ms)
{
  return CMsTime(CGmtTime(TruncToInt(seconds)), (uint32_t)(int32_t)ms, 0);
}

// count entries of size bytes read as one block; false (nothing read) when the block is short.
bool HaveBlock(const ByteReader& r, size_t count, size_t size) { return r.Remaining() >= count * size; }

// An n-byte text that follows a head; n = 0 leaves the text empty.
bool ReadTrailingText(ByteReader& r, int codePage, uint32_t n, CString& text)
{
  if (n == 0) return true;
  if (r.Remaining() < n) return false;
  return ReadTextOk(r, codePage, (int)n, text);
}

// Odd-lot entry (8 bytes): u16, u16, u32.
void ReadOddLots(ByteReader& r, int count, CArray<T_OddLot>& list)
{
  if (count == 0) return;
  list.SetSize(count);
  for (T_OddLot& lot : list) {
    lot.m_iValue1 = r.ReadU16();
    lot.m_iValue2 = r.ReadU16();
    lot.m_iValue3 = (int)r.ReadU32();
  }
}

// Broker buy/sell entry (20 bytes): 0 u8 separator   1 u8 count   2 u16 market id   4 text 16 code (a
// code that cannot be converted stays empty).
void ReadBrokerBSItems(ByteReader& r, int codePage, int count, CArray<T_BrokerBSItem>& list)
{
  list.SetSize(count);
  for (T_BrokerBSItem& item : list) {
    item.m_iSeparator = r.ReadU8();
    item.m_iCount = r.ReadU8();
    item.m_iMarketId = r.ReadU16();
    ReadText(r, codePage, kCodeWidth, item.m_StrCode);
  }
}

// General index record: six 32-bit values, four u16 values, four 32-bit values (48 bytes), kept as the
// fourteen fields of T_GeneralNormal. Fields a shorter record lacks stay 0.
void DecodeGeneralNormal(ByteReader r, T_GeneralNormal& g)
{
  g.m_iTime = r.ReadI32();
  g.m_fIndexLine = r.ReadF32();
  g.m_fLongShortA = r.ReadF32();
  g.m_fValue4 = r.ReadF32();
  g.m_fLongShortB = r.ReadF32();
  g.m_uiValue6 = r.ReadU32();
  g.m_uiValue7 = r.ReadU16();
  g.m_uiValue8 = r.ReadU16();
  g.m_uiRiseCount = r.ReadU16();
  g.m_uiFallCount = r.ReadU16();
  g.m_fBuy1Amount = r.ReadF32();
  g.m_fBuy5Amount = r.ReadF32();
  g.m_fSell1Amount = r.ReadF32();
  g.m_fSell5Amount = r.ReadF32();
}

constexpr size_t kGeneralNormalSize = 48;

// The head shared by the trend-index, call-auction and minute buy/sell answers (22 bytes):
// 0 u16 market id   2 text 16 code   18 u16 record count n   20 u16 not used.
// Then at most n records of size bytes, until the bytes end or a record is short.
template <class Msg, class Record, class Decode>
bool DecodeMerchSeries(BodyFrame& f, Msg& msg, CArray<Record>& list, size_t size, Decode decode)
{
  if (f.body.Remaining() < 22) return false;
  msg.m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg.m_StrCode)) return false;
  const uint16_t n = f.body.ReadU16();
  f.body.Skip(2);
  // Sized once, never beyond the records the body can hold: the loop below reads no more than that.
  list.SetSize(std::min<INT_PTR>(n, (INT_PTR)(f.body.Remaining() / size)));
  INT_PTR count = 0;
  while (count < n && f.body.Remaining() >= size) decode(f.body, list[count++]);
  list.SetSize(count);
  return true;
}

}  // namespace

// Head (50 bytes): 0 u16 not used   2 u32 market id   6 text 16 code   22 f64 seconds   30 i16 milliseconds
// 32..47 not used   48 u8 buy count   49 u8 sell count; then the buy entries and the sell entries.
int UnPackOddLot(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kOddLot}) || f.body.Remaining() < 50) return 0;
  auto msg = std::make_unique<CMmiRespOddLot>();
  f.body.Skip(2);
  msg->m_iMarketId = (int)f.body.ReadU32();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg->m_StrCode)) return 0;
  const double seconds = f.body.ReadF64();
  msg->m_Time = ReadValueStamp(seconds, f.body.ReadI16());
  f.body.Skip(16);
  const uint8_t buys = f.body.ReadU8();
  const uint8_t sells = f.body.ReadU8();
  if (!HaveBlock(f.body, buys, 8)) return 0;
  ReadOddLots(f.body, buys, msg->m_aBuyOddLots);
  if (!HaveBlock(f.body, sells, 8)) return 0;
  ReadOddLots(f.body, sells, msg->m_aSellOddLots);
  return Deliver(std::move(msg), ppMsg);
}

// Head (36 bytes): 0 u16 market id   2 text 16 code   18..33 not used   34 u16 n; then n merchandise key
// entries as one block (an entry's code that cannot be converted stays empty).
int UnPackLinkMerch(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kLinkMerch}) || f.body.Remaining() < 36) return 0;
  auto msg = std::make_unique<CMmiRespLinkMerch>();
  msg->m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg->m_StrCode)) return 0;
  f.body.Skip(16);
  const uint16_t n = f.body.ReadU16();
  if (!HaveBlock(f.body, n, kMerchKeySize)) return 0;
  msg->m_aMerchs.SetSize(n);
  for (CMerchKey& key : msg->m_aMerchs) ReadMerchKey(f.body, f.CodePage(), key);
  return Deliver(std::move(msg), ppMsg);
}

// Head (32 bytes): 0 u16 market id   2 text 16 code   18 f64 seconds   26 i16 milliseconds   28 u32 n;
// then n bytes of text.
int UnPackFreeText(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kFreeText}) || f.body.Remaining() < 32) return 0;
  auto msg = std::make_unique<CMmiRespFreeText>();
  msg->m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg->m_StrCode)) return 0;
  const double seconds = f.body.ReadF64();
  msg->m_Time = ReadValueStamp(seconds, f.body.ReadI16());
  if (!ReadTrailingText(f.body, f.CodePage(), f.body.ReadU32(), msg->m_StrText)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Head (38 bytes): 0 u16 market id   2 text 16 code   18..33 not used   34 u32 n; then n bytes of text.
int UnPackMerchSummary(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchSummary}) || f.body.Remaining() < 38) return 0;
  auto msg = std::make_unique<CMmiRespMerchSummary>();
  msg->m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg->m_StrCode)) return 0;
  f.body.Skip(16);
  if (!ReadTrailingText(f.body, f.CodePage(), f.body.ReadU32(), msg->m_StrSummary)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Head (20 bytes): 0 u16 market id   2..17 not used   18 u16 table count n. Each table: head (24 bytes)
// 0 u16 not used   2 text 16 name   18 u32 start value   22 u16 step count m; then m x (u32, u32).
int UnPackSpreatTable(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kSpreatTable}) || f.body.Remaining() < 20) return 0;
  auto msg = std::make_unique<CMmiRespSpreatTable>();
  msg->m_iMarketId = f.body.ReadU16();
  f.body.Skip(16);
  const uint16_t n = f.body.ReadU16();
  if (!HaveBlock(f.body, n, 24)) return 0;  // each table has a 24-byte head: fail before sizing the list
  msg->m_aSpreatTables.SetSize(n);
  for (T_SpreatTable& table : msg->m_aSpreatTables) {
    if (f.body.Remaining() < 24) return 0;
    f.body.Skip(2);
    if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, table.m_StrName)) return 0;
    table.m_iTableParam = (int)f.body.ReadU32();
    const uint16_t steps = f.body.ReadU16();
    if (!HaveBlock(f.body, steps, 8)) return 0;
    table.m_aSpItems.SetSize(steps);
    for (T_SpItem& item : table.m_aSpItems) {
      item.m_iUpper = (int)f.body.ReadU32();
      item.m_iStep = (int)f.body.ReadU32();
    }
  }
  return Deliver(std::move(msg), ppMsg);
}

// The whole body, up to its first zero byte, kept as 8-bit text without conversion.
int UnPackAHsym(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kAHsym})) return 0;
  auto msg = std::make_unique<CMmiRespAHsym>();
  const std::string_view body = f.body.View(f.body.Remaining());
  msg->m_strAHData.assign(body.data(), std::min(body.size(), body.find('\0')));
  return Deliver(std::move(msg), ppMsg);
}

// Head (35 bytes): 0 u16 market id   2 text 16 code   18..33 not used   34 u8 group count n. Each group:
// head (21 bytes) 0..1 not used   2 u8 period kind   3 u16 item count m   5..20 not used; then m items of
// 10 bytes: u16 broker id, u32 buy count, u32 sell count.
int UnPackBrokerInOut(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kBrokerInOut}) || f.body.Remaining() < 35) return 0;
  auto msg = std::make_unique<CMmiRespBrokerInOut>();
  msg->m_iMarketId = f.body.ReadU16();
  if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, msg->m_StrCode)) return 0;
  f.body.Skip(16);
  msg->m_aBrokerIO.SetSize(f.body.ReadU8());
  for (T_BrokerIOItem& group : msg->m_aBrokerIO) {
    if (f.body.Remaining() < 21) return 0;
    f.body.Skip(2);
    group.m_iKind = f.body.ReadU8();
    const uint16_t items = f.body.ReadU16();
    f.body.Skip(16);
    if (!HaveBlock(f.body, items, 10)) return 0;
    group.m_aBrokerIO.SetSize(items);
    for (T_BrokerIO& io : group.m_aBrokerIO) {
      io.m_iBrokerId = f.body.ReadU16();
      io.m_iBuyCount = (int)f.body.ReadU32();
      io.m_iSellCount = (int)f.body.ReadU32();
    }
  }
  return Deliver(std::move(msg), ppMsg);
}

// Head (24 bytes): 0 u16 market id   2 u16 broker id   4..19 not used   20 u16 buy count   22 u16 sell
// count; then the buy entries and the sell entries, 20 bytes each. A block that is not all there leaves
// its list empty and takes the rest of the body with it, so that no entry of one side is read as the
// other's; the answer still succeeds.
int UnPackBrokerBuySell(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kBrokerBuySell}) || f.body.Remaining() < 24) return 0;
  auto msg = std::make_unique<CMmiRespBrokerBuySell>();
  msg->m_iMarketId = f.body.ReadU16();
  msg->m_iBrokerId = f.body.ReadU16();
  f.body.Skip(16);
  const uint16_t buys = f.body.ReadU16();
  const uint16_t sells = f.body.ReadU16();
  for (auto [count, list] : {std::pair{buys, &msg->m_aBuyItems}, std::pair{sells, &msg->m_aSellItems}}) {
    if (HaveBlock(f.body, count, 20))
      ReadBrokerBSItems(f.body, f.CodePage(), count, *list);
    else
      f.body.Skip(f.body.Remaining());
  }
  return Deliver(std::move(msg), ppMsg);
}

// Head (6 bytes): 0 u16 market id   2 u16 record count n   4 u16 record size s; then at most n records of
// s bytes, whose first 48 bytes are a general index record (bytes beyond 48 are skipped).
int UnPackGeneralNormal(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kGeneralNormal, kAddPushGeneralNormal}) || f.body.Remaining() < 6) return 0;
  auto msg = std::make_unique<CMmiRespGeneralNormal>(f.WireType() == kGeneralNormal ? ECTRespGeneralNormal
                                                                                      : ECTPushGeneralNormal);
  msg->m_iMarketId = f.body.ReadU16();
  const uint16_t n = f.body.ReadU16();
  const uint16_t size = f.body.ReadU16();
  // Sized once, never beyond the records the body can hold (records of 0 bytes hold nothing but count).
  msg->m_aGeneralNormal.SetSize(size ? std::min<INT_PTR>(n, (INT_PTR)(f.body.Remaining() / size)) : n);
  INT_PTR count = 0;
  while (count < n && f.body.Remaining() > 0 && f.body.Remaining() >= size) {
    DecodeGeneralNormal(ByteReader(f.body.Current(), std::min<size_t>(size, kGeneralNormalSize)),
                        msg->m_aGeneralNormal[count++]);
    f.body.Skip(size);
  }
  msg->m_aGeneralNormal.SetSize(count);
  return Deliver(std::move(msg), ppMsg);
}

// Body (32 bytes): 0 u16 not used   2 u16 market id   4 seven f32 values.
int UnPackGeneralFinance(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kGeneralFinance}) || f.body.Remaining() < 32) return 0;
  auto msg = std::make_unique<CMmiRespGeneralFinance>();
  f.body.Skip(2);
  msg->m_iMarketId = f.body.ReadU16();
  T_GeneralFinance& g = msg->m_Finance;
  for (float* v : {&g.m_fTotalShare, &g.m_fCircShare, &g.m_fAvgPB, &g.m_fAvgROE, &g.m_fTotalValue,
                   &g.m_fCircValue, &g.m_fAvgPE})
    *v = f.body.ReadF32();
  return Deliver(std::move(msg), ppMsg);
}

// Series head, then records of 16 bytes: i32 time, f32 volume ratio, f32 buy volume sum, f32 sell sum.
int UnPackMerchTrendIndex(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchTrendIndex, kAddPushMerchTrendIndex})) return 0;
  auto msg = std::make_unique<CMmiRespMerchTrendIndex>(f.WireType() == kMerchTrendIndex ? ECTRespMerchTrendIndex
                                                                                          : ECTPushMerchTrendIndex);
  auto decode = [](ByteReader& r, T_MerchTrendIndex& t) {
    t.m_Time = r.ReadI32();
    t.m_fVolumeRate = r.ReadF32();
    t.m_fBuyVolumeSum = r.ReadF32();
    t.m_fSellVolumeSum = r.ReadF32();
  };
  if (!DecodeMerchSeries(f, *msg, msg->m_aTrendIndex, 16, decode)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Series head, then records of 13 bytes: i32 time, f32 price, f32 volume, u8 kind.
int UnPackMerchAuction(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchAuction})) return 0;
  auto msg = std::make_unique<CMmiRespMerchAuction>();
  auto decode = [](ByteReader& r, T_MerchAuction& a) {
    a.m_Time = r.ReadI32();
    a.m_fPrice = r.ReadF32();
    a.m_fVolume = r.ReadF32();
    a.m_cKind = (char)r.ReadU8();
  };
  if (!DecodeMerchSeries(f, *msg, msg->m_aAuction, 13, decode)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Series head, then records of 12 bytes: i32 time, f32 buy, f32 sell.
int UnPackMinuteBS(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMinuteBS, kAddPushMinuteBS})) return 0;
  auto msg = std::make_unique<CMmiRespMinuteBS>(f.WireType() == kMinuteBS ? ECTRespMinuteBS : ECTPushMinuteBS);
  auto decode = [](ByteReader& r, T_MinuteBS& m) {
    m.m_Time = r.ReadI32();
    m.m_fSellInitiated = r.ReadF32();
    m.m_fBuyInitiated = r.ReadF32();
  };
  if (!DecodeMerchSeries(f, *msg, msg->m_aMinuteBS, 12, decode)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Head (10 bytes): 0 u16 not used   2 u32 reserved value   6 u32 n; then n bytes of holdings data.
int UnPackFundHold(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kFundHold}) || f.body.Remaining() < 10) return 0;
  auto msg = std::make_unique<CMmiRespFundHold>();
  f.body.Skip(2);
  msg->m_uiReserved = f.body.ReadU32();
  msg->m_uiDataLen = f.body.ReadU32();
  if (f.body.Remaining() < msg->m_uiDataLen) return 0;
  if (msg->m_uiDataLen > 0)
    msg->m_pData.Assign(reinterpret_cast<const BYTE*>(f.body.View(msg->m_uiDataLen).data()), msg->m_uiDataLen);
  return Deliver(std::move(msg), ppMsg);
}
