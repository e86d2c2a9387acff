/*
 * Moves a quote to and from its fixed 480-byte image, and resets, scales and compares quotes.
 * Tables of member pointers name the single floats in stored order; Encode, Decode and IsEqual
 * walk the same tables, so a changed entry reaches all three at once. A separate table drives the
 * daily reset and has to be kept in step by hand. The order book goes through small helpers that
 * take one side at a time.
 */
#include "model/RealtimePrice.h"

#include "model/KLine.h"

#include <cstring>
#include <iterator>


// The sum is 16 + 12 + 68 + 20 + 20 + 4 + 28 + 288 + 24 = 480, with 12 bytes per level for two
// floats and a count. It guards the total only: two fields of equal size swapped in Encode or
// Decode alone still pass, yet stored images would then be misread.
static_assert(CRealtimePrice::kStoredSize ==
                  16 + CMsTime::kStoredSize + 17 * 4 + CRealtimePrice::kPreDone * 4 + 5 * 4 + 4 + 7 * 4 +
                      2 * CRealtimePrice::kLevels * 12 + CRealtimePrice::kExtraWords * 4,
              "price-snapshot image layout");

namespace {

using FloatMember = float CRealtimePrice::*;

// The single floats of the image in stored order, in three runs: offsets 28..92, 116..132 and 140..164
// (the five trade prices sit at 96 and the state code at 136).
constexpr FloatMember kFloatsAt28[] = {
    &CRealtimePrice::m_fPriceNew,       &CRealtimePrice::m_fPriceOpen,      &CRealtimePrice::m_fPriceHigh,
    &CRealtimePrice::m_fPriceLow,       &CRealtimePrice::m_fPriceAvg,       &CRealtimePrice::m_fPriceSettle,
    &CRealtimePrice::m_fPricePrevClose, &CRealtimePrice::m_fPricePrevBalance, &CRealtimePrice::m_fVolumeCur,
    &CRealtimePrice::m_fVolumeTotal,    &CRealtimePrice::m_fAmount,         &CRealtimePrice::m_fHoldPrev,
    &CRealtimePrice::m_fHoldCur,        &CRealtimePrice::m_fHold,           &CRealtimePrice::m_fVolumeRate,
    &CRealtimePrice::m_fBuyVolumn,      &CRealtimePrice::m_fSellVolumn,
};
constexpr FloatMember kFloatsAt116[] = {
    &CRealtimePrice::m_fMarketWinRate, &CRealtimePrice::m_fChangeRate, &CRealtimePrice::m_fSpeedRiseFall,
    &CRealtimePrice::m_fCapitalFlow,   &CRealtimePrice::m_fSellAmount,
};
constexpr FloatMember kFloatsAt140[] = {
    &CRealtimePrice::m_fServerValue1, &CRealtimePrice::m_fServerValue2, &CRealtimePrice::m_fServerValue3,
    &CRealtimePrice::m_fServerValue4, &CRealtimePrice::m_fGrossOI,      &CRealtimePrice::m_fBuyPrice,
    &CRealtimePrice::m_fSellPrice,
};
// Ties the tables to the literal 17, 5 and 7 in the size sum; a pointer dropped or added would
// shift every later field of the image.
static_assert(std::size(kFloatsAt28) == 17 && std::size(kFloatsAt116) == 5 && std::size(kFloatsAt140) == 7);

// Values of the day that InitMerchPrice clears; the rest of the single floats carry over.
constexpr float CRealtimePrice::*kDayValues[] = {
    &CRealtimePrice::m_fPriceNew,      &CRealtimePrice::m_fPriceOpen,    &CRealtimePrice::m_fPriceHigh,
    &CRealtimePrice::m_fPriceLow,      &CRealtimePrice::m_fPriceAvg,     &CRealtimePrice::m_fPriceSettle,
    &CRealtimePrice::m_fVolumeCur,     &CRealtimePrice::m_fVolumeTotal,  &CRealtimePrice::m_fAmount,
    &CRealtimePrice::m_fVolumeRate,    &CRealtimePrice::m_fBuyVolumn,    &CRealtimePrice::m_fSellVolumn,
    &CRealtimePrice::m_fMarketWinRate, &CRealtimePrice::m_fChangeRate,   &CRealtimePrice::m_fSpeedRiseFall,
    &CRealtimePrice::m_fCapitalFlow,   &CRealtimePrice::m_fSellAmount,   &CRealtimePrice::m_fServerValue1,
    &CRealtimePrice::m_fServerValue2,  &CRealtimePrice::m_fServerValue3, &CRealtimePrice::m_fServerValue4,
    &CRealtimePrice::m_fGrossOI,       &CRealtimePrice::m_fBuyPrice,     &CRealtimePrice::m_fSellPrice,
};

void EncodeLevels(platform::ByteWriter& w, const T_PriceLevel* levels)
{
  for (int i = 0; i < CRealtimePrice::kLevels; ++i) w.F32(levels[i].m_fPrice).F32(levels[i].m_fVolume).I32(levels[i].m_iCount);
}

void DecodeLevels(platform::ByteReader& r, T_PriceLevel* levels)
{
  for (int i = 0; i < CRealtimePrice::kLevels; ++i) {
    levels[i].m_fPrice = r.ReadF32();
    levels[i].m_fVolume = r.ReadF32();
    levels[i].m_iCount = r.ReadI32();
  }
}

// Compares by float value: 0 equals -0, and a NaN differs even from itself, so a quote with a NaN
// in a compared single float does not equal its own copy.
bool SameFloats(const CRealtimePrice& a, const CRealtimePrice& b, const FloatMember* members, size_t count)
{
  for (size_t i = 0; i < count; ++i) {
    if (members[i] == &CRealtimePrice::m_fPriceAvg) continue;  // the average takes no part
    if (a.*members[i] != b.*members[i]) return false;
  }
  return true;
}

// The tables compare as their stored bytes do: bit patterns, not float values.
bool SameLevels(const T_PriceLevel* a, const T_PriceLevel* b)
{
  // Comparing bits reverses those two cases: 0 and -0 differ, while identical NaN patterns match.
  for (int i = 0; i < CRealtimePrice::kLevels; ++i) {
    if (std::memcmp(&a[i].m_fPrice, &b[i].m_fPrice, 4) != 0 || std::memcmp(&a[i].m_fVolume, &b[i].m_fVolume, 4) != 0 ||
        a[i].m_iCount != b[i].m_iCount)
      return false;
  }
  return true;
}

}  // namespace

void CRealtimePrice::InitMerchPrice()
{
  m_iStatus = 0;
  // Clears 24 of the 29 single floats. A float added to the image later carries over into the next
  // day unless it is entered in kDayValues too, and no assertion checks that.
  for (auto member : kDayValues) this->*member = 0;
  m_iStateCode = 0;
  for (auto& p : m_afPreDone) p = 0;
  // Empty levels become 0 here, not the -1 that stands for an unsent value.
  for (auto& l : m_astBuyPrices) l = T_PriceLevel();
  for (auto& l : m_astSellPrices) l = T_PriceLevel();
  for (auto& w : m_aiExtra) w = 0;
}

// Nothing in the quote records that the division was done, so a second call applies it again; call
// it once per received quote.
void CRealtimePrice::DivideVolumes(int unit)
{
  if (unit <= 1) return;
  for (float* v : {&m_fVolumeTotal, &m_fVolumeCur, &m_fBuyVolumn, &m_fSellVolumn}) *v = SharesToUnits(*v, unit);
  for (auto& l : m_astBuyPrices) l.m_fVolume = SharesToUnits(l.m_fVolume, unit);
  for (auto& l : m_astSellPrices) l.m_fVolume = SharesToUnits(l.m_fVolume, unit);
}

float CRealtimePrice::GetBuyPrice1() const
{
  // Falls back only when the best level's price is exactly 0: with 0 in the table and 10.5 quoted
  // apart the result is 10.5, and with both 0 it is 0.
  return m_astBuyPrices[0].m_fPrice != 0 ? m_astBuyPrices[0].m_fPrice : m_fBuyPrice;
}

float CRealtimePrice::GetSellPrice1() const
{
  return m_astSellPrices[0].m_fPrice != 0 ? m_astSellPrices[0].m_fPrice : m_fSellPrice;
}

bool CRealtimePrice::IsEqual(const CRealtimePrice& o) const
{
  // Market, code and stamp come first, so quotes of different merchandise or moments are told
  // apart before the float tables are walked.
  if (m_iMarketId != o.m_iMarketId || m_StrCode.CompareNoCase(o.m_StrCode) != 0 || !(m_TimeCurrent == o.m_TimeCurrent))
    return false;
  if (!SameFloats(*this, o, kFloatsAt28, std::size(kFloatsAt28)) ||
      !SameFloats(*this, o, kFloatsAt116, std::size(kFloatsAt116)) ||
      !SameFloats(*this, o, kFloatsAt140, std::size(kFloatsAt140)) || m_iStateCode != o.m_iStateCode)
    return false;
  for (int i = 0; i < kPreDone; ++i)
    if (m_afPreDone[i] != o.m_afPreDone[i]) return false;
  return SameLevels(m_astBuyPrices, o.m_astBuyPrices) && SameLevels(m_astSellPrices, o.m_astSellPrices);
}

void CRealtimePrice::Encode(platform::ByteWriter& w) const
{
  w.I32(m_iStatus).I32(m_iUpdateMode).I32(m_iMarketId).U32(0);
  m_TimeCurrent.Encode(w);
  for (auto m : kFloatsAt28) w.F32(this->*m);
  for (float p : m_afPreDone) w.F32(p);
  for (auto m : kFloatsAt116) w.F32(this->*m);
  w.I32(m_iStateCode);
  for (auto m : kFloatsAt140) w.F32(this->*m);
  EncodeLevels(w, m_astBuyPrices);
  EncodeLevels(w, m_astSellPrices);
  for (int32_t x : m_aiExtra) w.I32(x);
}

bool CRealtimePrice::Decode(platform::ByteReader& r)
{
  // One check for the whole image makes the call all or nothing: no later read can run short,
  // which is why the result of the stamp's own Decode is not looked at.
  if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
  m_iStatus = r.ReadI32();
  m_iUpdateMode = r.ReadI32();
  m_iMarketId = r.ReadI32();
  r.Skip(4);  // the code slot: the code comes from where the image is kept
  m_TimeCurrent.Decode(r);
  for (auto m : kFloatsAt28) this->*m = r.ReadF32();
  for (float& p : m_afPreDone) p = r.ReadF32();
  for (auto m : kFloatsAt116) this->*m = r.ReadF32();
  m_iStateCode = r.ReadI32();
  for (auto m : kFloatsAt140) this->*m = r.ReadF32();
  DecodeLevels(r, m_astBuyPrices);
  DecodeLevels(r, m_astSellPrices);
  for (int32_t& x : m_aiExtra) x = r.ReadI32();
  return true;
}
