#include "libs/linkhub/PriceAnswers.h"

#include <bit>
#include <cstring>
#include <memory>

#include "libs/linkhub/detail/BodyFrame.h"
#include "model/MmiCommQuote.h"

using linkhub::detail::BodyFrame;
using linkhub::detail::Deliver;
using linkhub::detail::OpenBody;
using platform::ByteReader;
using namespace linkwire;
using linkhub::price::kFixedSize;

namespace {

// Optional values, numbered word * 32 + bit (W1 bit 0 is 0, W4 bit 11 is 107). Widths: 1 byte for the
// status (0) and the state byte (28); 2 bytes for the order counts (W2 bits 28-31, W3 bits 0-7, W4 bits
// 0-11); nothing for W4 bits 12-31; 4 bytes (a float) for every other value.
constexpr uint32_t kW1Bytes = 0x10000001u;
constexpr uint32_t kW2Shorts = 0xF0000000u;
constexpr uint32_t kW3Shorts = 0x000000FFu;
constexpr uint32_t kW4Shorts = 0x00000FFFu;

// Bytes the present values of the four words take.
uint32_t ValuesLength(const uint32_t w[4])
{
  return std::popcount(w[0] & kW1Bytes) + 4 * std::popcount(w[0] & ~kW1Bytes) +
         2 * std::popcount(w[1] & kW2Shorts) + 4 * std::popcount(w[1] & ~kW2Shorts) +
         2 * std::popcount(w[2] & kW3Shorts) + 4 * std::popcount(w[2] & ~kW3Shorts) +
         2 * std::popcount(w[3] & kW4Shorts);
}

// The float members of W1 by bit; null where the value is not a plain float member.
using FloatMember = float CRealtimePrice::*;
constexpr FloatMember kW1Floats[32] = {
    nullptr,                             // 0 status (u8)
    &CRealtimePrice::m_fPriceNew,        // 1
    &CRealtimePrice::m_fPriceOpen,       // 2
    &CRealtimePrice::m_fPriceHigh,       // 3
    &CRealtimePrice::m_fPriceLow,        // 4
    &CRealtimePrice::m_fPriceAvg,        // 5
    &CRealtimePrice::m_fPriceSettle,     // 6
    &CRealtimePrice::m_fPricePrevClose,  // 7
    &CRealtimePrice::m_fPricePrevBalance,  // 8
    &CRealtimePrice::m_fVolumeCur,       // 9
    &CRealtimePrice::m_fVolumeTotal,     // 10
    &CRealtimePrice::m_fAmount,          // 11
    &CRealtimePrice::m_fHoldPrev,        // 12
    &CRealtimePrice::m_fHoldCur,         // 13
    &CRealtimePrice::m_fHold,            // 14
    &CRealtimePrice::m_fVolumeRate,      // 15
    &CRealtimePrice::m_fBuyVolumn,       // 16
    &CRealtimePrice::m_fSellVolumn,      // 17
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 18-22 the five latest trade prices
    &CRealtimePrice::m_fMarketWinRate,   // 23
    &CRealtimePrice::m_fChangeRate,      // 24
    &CRealtimePrice::m_fCapitalFlow,     // 25: capital flow before rise speed on the wire
    &CRealtimePrice::m_fSpeedRiseFall,   // 26
    &CRealtimePrice::m_fSellAmount,      // 27
    nullptr,                             // 28 state byte (u8)
    &CRealtimePrice::m_fServerValue1,    // 29
    &CRealtimePrice::m_fServerValue2,    // 30
    &CRealtimePrice::m_fServerValue3,    // 31
};

constexpr FloatMember kW2Floats[4] = {&CRealtimePrice::m_fServerValue4, &CRealtimePrice::m_fGrossOI,
                                      &CRealtimePrice::m_fBuyPrice, &CRealtimePrice::m_fSellPrice};

// The optional values of one record, read in one pass. Every read is checked against the record's end
// inline: this is the hottest loop of the link library, and the checked reader of the platform layer
// costs a call per value.
class ValueReader
{
public:
  ValueReader(const uint8_t* at, const uint8_t* end) : m_at(at), m_end(end) {}

  uint8_t ReadU8() { return Fits(1) ? *m_at++ : 0; }
  uint16_t ReadU16()
  {
    if (!Fits(2)) return 0;
    const uint16_t v = (uint16_t)(m_at[0] | (m_at[1] << 8));
    m_at += 2;
    return v;
  }
  float ReadF32()
  {
    if (!Fits(4)) return 0;
    const uint32_t u = (uint32_t)m_at[0] | ((uint32_t)m_at[1] << 8) | ((uint32_t)m_at[2] << 16) | ((uint32_t)m_at[3] << 24);
    m_at += 4;
    float v;
    std::memcpy(&v, &u, 4);
    return v;
  }

private:
  bool Fits(size_t n) const { return (size_t)(m_end - m_at) >= n; }

  const uint8_t* m_at;
  const uint8_t* m_end;
};

// Reads the value numbered index into the quote.
void ApplyValue(CRealtimePrice& p, int index, ValueReader& r)
{
  constexpr int L = CRealtimePrice::kLevels;
  if (index < 32) {
    if (index == 0) {
      p.m_iStatus = r.ReadU8();
    } else if (index == 28) {
      const uint8_t state = r.ReadU8();
      p.m_iStateCode = state == 9 ? 4 : (state & 3);
    } else if (index >= 18 && index <= 22) {
      p.m_afPreDone[index - 18] = r.ReadF32();
    } else {
      p.*kW1Floats[index] = r.ReadF32();
    }
  } else if (index < 36) {
    p.*kW2Floats[index - 32] = r.ReadF32();
  } else if (index < 36 + L) {
    p.m_astBuyPrices[index - 36].m_fPrice = r.ReadF32();
  } else if (index < 36 + 2 * L) {
    p.m_astBuyPrices[index - 36 - L].m_fVolume = r.ReadF32();
  } else if (index < 36 + 3 * L) {  // W2 bits 28-31 and W3 bits 0-7
    p.m_astBuyPrices[index - 36 - 2 * L].m_iCount = r.ReadU16();
  } else if (index < 72 + L) {
    p.m_astSellPrices[index - 72].m_fPrice = r.ReadF32();
  } else if (index < 72 + 2 * L) {
    p.m_astSellPrices[index - 72 - L].m_fVolume = r.ReadF32();
  } else if (index < 96 + L) {
    p.m_astSellPrices[index - 96].m_iCount = r.ReadU16();
  }
}

// The values a record does not carry.
void SetAbsentDefaults(CRealtimePrice& p)
{
  p.m_iStatus = 255;
  p.m_iStateCode = 4;
  p.m_fServerValue2 = -1.0f;
  p.m_fServerValue3 = -1.0f;
  for (int i = 0; i < CRealtimePrice::kLevels; ++i) {
    p.m_astBuyPrices[i] = T_PriceLevel{-1.0f, -1.0f, 65535};
    p.m_astSellPrices[i] = T_PriceLevel{-1.0f, -1.0f, 65535};
  }
}

enum class RecordResult
{
  Ok,
  Dropped,  // its values would run past its length (or it has no room for a fixed part): skipped
  Fail      // the code cannot be converted: the whole answer fails
};

// One price record of L bytes (layout in PriceAnswers.h).
RecordResult DecodePriceRecord(ByteReader& rec, int codePage, bool isPush, CRealtimePrice& p)
{
  const uint16_t recordLen = rec.ReadU16();
  const uint16_t valuesAt = rec.ReadU16();
  if (recordLen < kFixedSize) return RecordResult::Dropped;
  SetAbsentDefaults(p);
  if (valuesAt > recordLen) {
    // Values said to start after the record: the fixed part counts as zero (market 0, no code, time 0)
    // and every value keeps its default.
    p.m_iMarketId = 0;
    p.m_iUpdateMode = isPush ? 1 : 0;
    return RecordResult::Ok;
  }
  const int32_t seconds = rec.ReadI32();
  const uint16_t ms = rec.ReadU16();
  const uint16_t marketId = rec.ReadU16();
  const std::string_view code = rec.View(kCodeWidth);
  const uint16_t updateFlag = rec.ReadU16();
  uint32_t words[4];
  for (uint32_t& w : words) w = rec.ReadU32();
  // Values that end before the record's length leave the bytes between unread; values that would end
  // after it are not read from the next record.
  if ((uint32_t)valuesAt + ValuesLength(words) > recordLen) return RecordResult::Dropped;

  rec.Seek(valuesAt);
  ValueReader values(rec.Current(), rec.Current() + rec.Remaining());
  for (int w = 0; w < 4; ++w) {
    uint32_t bits = w == 3 ? (words[3] & kW4Shorts) : words[w];
    while (bits) {
      const int bit = std::countr_zero(bits);
      bits &= bits - 1;
      ApplyValue(p, w * 32 + bit, values);
    }
  }
  if (!PackTextToString(codePage, code.data(), kCodeWidth, p.m_StrCode)) return RecordResult::Fail;
  p.m_iMarketId = marketId;
  p.m_TimeCurrent = CMsTime(CGmtTime::FromStored32(seconds), ms, 0);
  for (int i = 0; i < 4; ++i) p.m_aiExtra[i] = (int32_t)words[i];
  p.m_iUpdateMode = (isPush && updateFlag == 0) ? 1 : 0;
  return RecordResult::Ok;
}

template <class Msg>
int DecodePrices(BodyFrame& f, bool isPush, CMmiCommBase** ppMsg)
{
  auto msg = std::make_unique<Msg>();
  ByteReader& body = f.body;
  while (body.Remaining() >= (size_t)kFixedSize) {
    const uint16_t recordLen = (uint16_t)(body.Current()[0] | (body.Current()[1] << 8));
    if (recordLen == 0) return 0;
    if (body.Remaining() < recordLen) break;
    ByteReader record(body.Current(), recordLen);
    body.Skip(recordLen);
    auto price = std::make_unique<CRealtimePrice>();
    const RecordResult result = DecodePriceRecord(record, f.CodePage(), isPush, *price);
    if (result == RecordResult::Fail) return 0;
    if (result == RecordResult::Ok) msg->m_aRealtimePrices.Add(price.release());  // owned by the message
  }
  return Deliver(std::move(msg), ppMsg);
}

}  // namespace

int UnPackRealtimePrice(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial)
{
  BodyFrame f;
  if (!OpenBody(work, pSerial, f, {kRealtimePriceAnswer, kRealtimePrice, kPushPrice})) return 0;
  if (f.WireType() == kPushPrice) return DecodePrices<CMmiPushPrice>(f, true, ppMsg);
  return DecodePrices<CMmiRespRealtimePrice>(f, false, ppMsg);
}
