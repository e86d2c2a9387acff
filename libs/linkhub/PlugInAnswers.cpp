#include "libs/linkhub/PlugInAnswers.h"

#include <algorithm>
#include <memory>

#include "libs/linkhub/detail/BodyFrame.h"
#include "model/MmiCommPlugIn.h"

using linkhub::detail::BodyFrame;
using linkhub::detail::Deliver;
using linkhub::detail::kMerchKeySize;
using linkhub::detail::OpenBody;
using linkhub::detail::ReadMerchKey;
using linkhub::detail::ReadMerchKeyList;
using linkhub::detail::ReadTextOk;
using linkhub::detail::TextRead;
using platform::ByteReader;
using namespace linkwire;

namespace {

constexpr int kMerchIndexSize = 26;
constexpr int kBlockStatSize = 60;
constexpr int kMonitorHeadSize = 14;
constexpr int kMonitorItemSize = 13;
constexpr int kTickExSize = 132;
constexpr int kBssHeadSize = 10;
constexpr int kBssRecordHeadSize = 23;
constexpr int kOverViewSize = 30;

bool IsBlockSortType(int type) { return type >= 201 && type <= 204; }

}  // namespace

// Records of 26 bytes: 0 u16 not used   2 u16 market id   4 text 16 code   20 u8 short-term signal
// 21 u8 mid-term signal   22 f32 capital flow.
int UnPackMerchIndex(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchIndex, kPushPlugInMerchData})) return 0;
  auto msg = std::make_unique<CMmiRespMerchIndex>();
  if (f.WireType() == kPushPlugInMerchData) msg->m_ePlugInType = EPTPushMerchIndex;
  while (f.body.Remaining() > 0) {
    if (f.body.Remaining() < (size_t)kMerchIndexSize) return 0;
    T_MerchIndexItem item;
    f.body.Skip(2);
    item.m_iMarketId = f.body.ReadU16();
    if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, item.m_StrCode)) return 0;
    item.m_iShortTerm = f.body.ReadU8();
    item.m_iMidTerm = f.body.ReadU8();
    item.m_fCapitalFlow = f.body.ReadF32();
    msg->m_aMerchIndex.Add(item);
  }
  return Deliver(std::move(msg), ppMsg);
}

// Records of 60 bytes: 0 u16 60   2 i16 block id   4 text 20 leading merchandise   24 f32 average rise
// 28 f32 weighted rise   32 f32 total volume   36 f32 turnover rate   40 f32 P/E   44 i32 rising count
// 48 i32 falling count   52 f32 market ratio   56 f32 capital flow.
int UnPackLogicBlock(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kLogicBlock, kPushPlugInBlockData})) return 0;
  auto msg = std::make_unique<CMmiRespLogicBlock>();
  if (f.WireType() == kPushPlugInBlockData) msg->m_ePlugInType = EPTPushLogicBlock;
  while (f.body.Remaining() > 0) {
    if (f.body.Remaining() < (size_t)kBlockStatSize || f.body.ReadU16() != kBlockStatSize) return 0;
    T_BlockStatItem item;
    item.m_iBlockId = f.body.ReadI16();
    if (!ReadTextOk(f.body, f.CodePage(), 20, item.m_StrLeadMerch)) return 0;
    item.m_fAvgRise = f.body.ReadF32();
    item.m_fWeightedRise = f.body.ReadF32();
    item.m_fTotalVolume = f.body.ReadF32();
    item.m_fTurnoverRate = f.body.ReadF32();
    item.m_fPE = f.body.ReadF32();
    item.m_iRiseCount = f.body.ReadI32();
    item.m_iFallCount = f.body.ReadI32();
    item.m_fMarketRatio = f.body.ReadF32();
    item.m_fCapitalFlow = f.body.ReadF32();
    msg->m_aBlockStats.Add(item);
  }
  return Deliver(std::move(msg), ppMsg);
}

// Head (12 bytes): 0 i16 market id   2 u8 sort field   3 u8 descending   4 u32 first rank   8..11 not read;
// then merchandise key entries (a short entry ends the list).
int UnPackMerchSort(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchSort}) || f.body.Remaining() < 12) return 0;
  auto msg = std::make_unique<CMmiRespMerchSort>();
  msg->m_iMarketId = f.body.ReadI16();
  msg->m_eSortType = f.body.ReadU8();
  msg->m_bDescSort = f.body.ReadU8();
  msg->m_iStart = (int)f.body.ReadU32();
  f.body.Skip(4);
  if (!ReadMerchKeyList(f.body, f.CodePage(), msg->m_aMerchs, false)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Head (12 bytes): 0 i16 market id   2 u8 sort field (201..204)   3 u8 descending   4 u32 first rank
// 8 u32 count; then u16 block ids (a single trailing byte is ignored).
int UnPackBlockSort(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kBlockSort}) || f.body.Remaining() < 12) return 0;
  auto msg = std::make_unique<CMmiRespBlockSort>();
  msg->m_iMarketId = f.body.ReadI16();
  msg->m_eSortType = f.body.ReadU8();
  if (!IsBlockSortType(msg->m_eSortType)) return 0;
  msg->m_bDescSort = f.body.ReadU8();
  msg->m_iStart = (int)f.body.ReadU32();
  msg->m_iCount = (int)f.body.ReadU32();
  const size_t count = f.body.Remaining() / 2;
  if (f.body.Remaining() > 1) msg->m_aBlockIds.SetSize((INT_PTR)count + 1, 2);
  for (size_t i = 0; i < count; ++i) msg->m_aBlockIds[(INT_PTR)i] = f.body.ReadU16();
  msg->m_aBlockIds.SetSize((INT_PTR)count);
  return Deliver(std::move(msg), ppMsg);
}

// Records: head (14 bytes) 0 i16 market id   2 text 10 code   12 u16 item count; then items of 13 bytes:
// 0 u32 time   4 f32 price   8 f32 volume   12 u8 buy.
int UnPackMainMonitor(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMainMonitor, kPushMainMonitor})) return 0;
  auto msg = std::make_unique<CMmiRespMainMonitor>();
  if (f.WireType() == kPushMainMonitor) msg->m_ePlugInType = EPTPushMainMonitor;
  while (f.body.Remaining() > 0) {
    if (f.body.Remaining() < (size_t)kMonitorHeadSize) return 0;
    T_MainMonitorMerch merch;
    merch.m_iMarketId = f.body.ReadI16();
    if (!ReadTextOk(f.body, f.CodePage(), kShortCodeWidth, merch.m_StrCode)) return 0;
    const uint16_t items = f.body.ReadU16();
    if (f.body.Remaining() < (size_t)items * kMonitorItemSize) return 0;
    merch.m_aItems.resize(items);
    for (T_MainMonitorItem& item : merch.m_aItems) {
      item.m_iTime = (int)f.body.ReadU32();
      item.m_fPrice = f.body.ReadF32();
      item.m_fVolume = f.body.ReadF32();
      item.m_bBuy = f.body.ReadU8();
    }
    msg->m_aMonitorData.push_back(std::move(merch));
  }
  return Deliver(std::move(msg), ppMsg);
}

// Records of 132 bytes: 0 u16 not used   2 u16 market id   4 text 16 code   20 28 x 32-bit values. The
// past-days answer (1006) takes only the first 27 values; the last word of its records is not used.
int UnPackTickEx(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kTickEx, kPushTickEx, kHistoryTickEx})) return 0;
  const bool history = f.WireType() == kHistoryTickEx;
  CArray<T_TickEx, const T_TickEx&> ticks;
  while (f.body.Remaining() > 0) {
    if (f.body.Remaining() < (size_t)kTickExSize) return 0;
    T_TickEx tick;
    f.body.Skip(2);
    tick.m_iMarketId = f.body.ReadU16();
    if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, tick.m_StrCode)) return 0;
    const int values = history ? T_TickEx::kValueCount - 1 : T_TickEx::kValueCount;
    for (int i = 0; i < values; ++i) tick.m_aValues[i] = f.body.ReadU32();
    if (history) f.body.Skip(4);
    ticks.Add(tick);
  }
  if (history) {
    auto msg = std::make_unique<CMmiRespHistoryTickEx>();
    msg->m_aTickEx = std::move(ticks);
    return Deliver(std::move(msg), ppMsg);
  }
  auto msg = std::make_unique<CMmiRespTickEx>();
  if (f.WireType() == kPushTickEx) msg->m_ePlugInType = EPTPushTickEx;
  msg->m_aTickEx = std::move(ticks);
  return Deliver(std::move(msg), ppMsg);
}

// Head: u16 scheme id; then merchandise key entries (a short entry fails the answer).
int UnPackChooseStock(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kChooseStock, kPushPlugInChooseStock}) || f.body.Remaining() < 2) return 0;
  auto msg = std::make_unique<CMmiRespChooseStock>();
  if (f.WireType() == kPushPlugInChooseStock) msg->m_ePlugInType = EPTPushChooseStock;
  msg->m_iChooseType = f.body.ReadU16();
  if (!ReadMerchKeyList(f.body, f.CodePage(), msg->m_aMerchs, true)) return 0;
  return Deliver(std::move(msg), ppMsg);
}

// Body: u8 market state.
int UnPackDapanState(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kDapanState}) || f.body.Remaining() < 1) return 0;
  auto msg = std::make_unique<CMmiRespDapanState>();
  msg->m_iState = f.body.ReadU8();
  return Deliver(std::move(msg), ppMsg);
}

// Body: u8 result.
int UnPackPlugInAck(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  auto isAck = [](uint16_t t) {
    return (t >= kPlugInAckFirst && t <= kPlugInAckLast) || (t >= kAddPushGeneralNormal && t <= kDelPushMerchTrendIndex) ||
           (t >= kAddPushMinuteBS && t <= kDelPushMinuteBS);
  };
  if (!OpenBody(work, pSerial, f, isAck) || f.body.Remaining() < 1) return 0;
  auto msg = std::make_unique<CMmiRespPlugInAck>();
  msg->m_iResult = f.body.ReadU8();
  return Deliver(std::move(msg), ppMsg);
}

// Head (10 bytes): 0 u32 (not 0)   4 u32 item bits (not 0)   8 u8 (not 0)   9 u8 kind. Records: head
// (23 bytes) 0..3 not used   4 u16 market id   6 text 16 code   22 u8 value count; then that many f32.
int UnPackMerchBss(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kMerchBss}) || f.body.Remaining() < (size_t)kBssHeadSize) return 0;
  auto msg = std::make_unique<CMmiRespMerchBss>();
  const uint32_t first = f.body.ReadU32();
  msg->m_uiBssFlags = f.body.ReadU32();
  const uint8_t third = f.body.ReadU8();
  msg->m_iBssKind = f.body.ReadU8();
  if (first == 0 || msg->m_uiBssFlags == 0 || third == 0) return 0;
  while (f.body.Remaining() > 0) {
    if (f.body.Remaining() < (size_t)kBssRecordHeadSize) return 0;
    T_RespBssDataNode node;
    f.body.Skip(4);
    node.m_iMarketId = f.body.ReadU16();
    if (!ReadTextOk(f.body, f.CodePage(), kCodeWidth, node.m_StrCode)) return 0;
    const uint8_t values = f.body.ReadU8();
    if (f.body.Remaining() < (size_t)values * 4) return 0;
    node.m_aValues.SetSize(values);
    for (int i = 0; i < values; ++i) node.m_aValues[i] = f.body.ReadF32();
    msg->m_aBssData.Add(node);
  }
  return Deliver(std::move(msg), ppMsg);
}

// Head: 1 byte, not used. Records of 30 bytes: 0 u16 block id   2 i32 merchandise count   6 i32 rising
// 10 i32 falling   14 f32 volume   18 f32 amount   22 f32 buy amount   26 f32 sell amount.
int UnPackBlockOverView(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kBlockOverView}) || f.body.Remaining() < 1) return 0;
  auto msg = std::make_unique<CMmiRespBlockOverView>();
  f.body.Skip(1);
  while (f.body.Remaining() > 0) {
    if (f.body.Remaining() < (size_t)kOverViewSize) return 0;
    T_BlockOverViewData data;
    data.m_iBlockId = f.body.ReadU16();
    data.m_iMerchCount = f.body.ReadI32();
    data.m_iRiseCount = f.body.ReadI32();
    data.m_iFallCount = f.body.ReadI32();
    data.m_fVolume = f.body.ReadF32();
    data.m_fAmount = f.body.ReadF32();
    data.m_fBuyAmount = f.body.ReadF32();
    data.m_fSellAmount = f.body.ReadF32();
    msg->m_aOverView.Add(data);
  }
  return Deliver(std::move(msg), ppMsg);
}

// Head (7 bytes): 0 u16 block id   2 u8 high/low kind   3 i32 entry count n; then at most n merchandise key
// entries. A short entry ends the list; an entry whose code cannot be converted is kept with an empty
// code and ends the list. The list is sized from n, but never beyond the entries the body can hold.
int UnPackBlockHLMerchs(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kBlockHLMerchs}) || f.body.Remaining() < 7) return 0;
  auto msg = std::make_unique<CMmiRespBlockHLMerchs>();
  msg->m_iBlockId = f.body.ReadU16();
  msg->m_iHLKind = f.body.ReadU8();
  const int32_t announced = f.body.ReadI32();
  if (announced <= 0) return Deliver(std::move(msg), ppMsg);
  const INT_PTR room = (INT_PTR)(f.body.Remaining() / kMerchKeySize);
  msg->m_aMerchs.SetSize(std::min<INT_PTR>(announced, room));
  INT_PTR count = 0;
  while (f.body.Remaining() > 0 && count < announced) {
    CMerchKey key;
    const TextRead read = ReadMerchKey(f.body, f.CodePage(), key);
    if (read == TextRead::Short) break;
    msg->m_aMerchs.SetAtGrow(count++, key);
    if (read == TextRead::BadText) break;
  }
  if (count != msg->m_aMerchs.GetSize()) msg->m_aMerchs.SetSize(count);
  return Deliver(std::move(msg), ppMsg);
}
