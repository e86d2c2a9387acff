/*
 * Merges, compares, scales and serialises K-line bars. Encode writes a 40-byte image: time at 0,
 * eight floats from 4, two 16-bit values at 36 and 38. Decode and DecodeStored both read it
 * through DecodeKLineImage, so a layout change must touch writer and reader alike.
 */
#include "model/KLine.h"

#include <cmath>
#include <cstring>


static_assert(CKLine::kStoredSize == 4 + 8 * 4 + 2 * 2, "K-line image: time, eight floats, two 16-bit values");

void CKLine::Merge(const CKLine& later)
{
  // Time and open stay as they are, so bars must be merged oldest first.
  m_fPriceClose = later.m_fPriceClose;
  m_fPriceAvg = later.m_fPriceAvg;
  if (later.m_fPriceHigh > m_fPriceHigh) m_fPriceHigh = later.m_fPriceHigh;
  if (later.m_fPriceLow < m_fPriceLow) m_fPriceLow = later.m_fPriceLow;
  m_fVolume += later.m_fVolume;
  m_fAmount += later.m_fAmount;
  m_fHold = later.m_fHold;
  m_sExtra1 = later.m_sExtra1;
  m_sExtra2 = later.m_sExtra2;
}

bool CKLine::IsEqual(const CKLine& o) const
{
  return m_TimeCurrent == o.m_TimeCurrent && m_fPriceOpen == o.m_fPriceOpen && m_fPriceClose == o.m_fPriceClose &&
         m_fPriceAvg == o.m_fPriceAvg && m_fPriceHigh == o.m_fPriceHigh && m_fPriceLow == o.m_fPriceLow &&
         m_fVolume == o.m_fVolume && m_fAmount == o.m_fAmount && m_fHold == o.m_fHold &&
         m_sExtra1 == o.m_sExtra1 && m_sExtra2 == o.m_sExtra2;
}

void CKLine::DivideVolume(int unit)
{
  // Works in place: a second call divides again.
  if (unit > 1) m_fVolume = SharesToUnits(m_fVolume, unit);
}

float SharesToUnits(float shares, int unit)
{
  if (unit <= 1) return shares;
  // From 2^24 on, a float no longer holds fractions, so the quotient is taken in double and
  // rounded to whole units: 16777216 shares at unit 100 give 167772. Smaller volumes keep their
  // fraction, 250 giving 2.5.
  if (std::fabs(shares) >= 16777216.0f) return (float)std::round((double)shares / unit);
  return shares / (float)unit;
}
void CKLine::Encode(platform::ByteWriter& w) const
{
  w.I32(m_TimeCurrent.GetStored32());
  w.F32(m_fPriceOpen).F32(m_fPriceClose).F32(m_fPriceAvg).F32(m_fPriceHigh).F32(m_fPriceLow);
  w.F32(m_fVolume).F32(m_fAmount).F32(m_fHold);
  w.I16(m_sExtra1).I16(m_sExtra2);
}

namespace {

// The offline store decodes every bar of a file on each load: the fields are taken from the record's bytes
// directly instead of through one checked read each.
uint32_t KLineLoadU32(const uint8_t* p)
{
  // Assembled low byte first, so neither alignment nor host byte order matters.
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

float KLineLoadF32(const uint8_t* p)
{
  const uint32_t bits = KLineLoadU32(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void DecodeKLineImage(const uint8_t* p, CKLine& k)
{
  k.m_TimeCurrent = CGmtTime::FromStored32((int32_t)KLineLoadU32(p));
  k.m_fPriceOpen = KLineLoadF32(p + 4);
  k.m_fPriceClose = KLineLoadF32(p + 8);
  k.m_fPriceAvg = KLineLoadF32(p + 12);
  k.m_fPriceHigh = KLineLoadF32(p + 16);
  k.m_fPriceLow = KLineLoadF32(p + 20);
  k.m_fVolume = KLineLoadF32(p + 24);
  k.m_fAmount = KLineLoadF32(p + 28);
  k.m_fHold = KLineLoadF32(p + 32);
  k.m_sExtra1 = (int16_t)((uint16_t)p[36] | (uint16_t)p[37] << 8);
  k.m_sExtra2 = (int16_t)((uint16_t)p[38] | (uint16_t)p[39] << 8);
}

}  // namespace

bool CKLine::Decode(platform::ByteReader& r)
{
  // Checked before any field is written, so a short record leaves the bar unchanged.
  if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
  DecodeKLineImage(reinterpret_cast<const uint8_t*>(r.View(kStoredSize).data()), *this);
  return true;
}

void CKLine::DecodeStored(const uint8_t* data, size_t count, CKLine* out)
{
  // No bounds check: data must hold count * 40 bytes and out count bars.
  for (size_t i = 0; i < count; ++i) DecodeKLineImage(data + i * kStoredSize, out[i]);
}
