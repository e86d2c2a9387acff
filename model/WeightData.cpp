/*
 * Reads and writes 36-byte weight records and turns their figures into the factors that adjust
 * prices and volumes. The figures are held as floats in the record's raw scale; GetFactors scales
 * the share counts at the moment of use, and both Adjust methods go through it.
 */
#include "model/WeightData.h"

#include <cmath>


static_assert(CWeightData::kStoredSize == 4 + 5 * 4 + 2 * 4 + 4, "weight record: date, five figures, two words, one unread");

namespace {

uint32_t ToUnsigned(float v)
{
  // Written as a negated test so that NaN, like zero and negatives, gives 0.
  if (!(v > 0)) return 0;
  // As a float the literal rounds to 2^32, so values too large for 32 bits are capped here before
  // the conversion.
  if (v >= 4294967295.0f) return 0xFFFFFFFFu;
  return (uint32_t)std::lround((double)v);
}

}  // namespace

bool CWeightData::FromStored(platform::ByteReader& r)
{
  if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
  // Year from bit 20, month 4 bits, day 5, hour 5, minute 6: 2024-06-03 09:30 is 2122717790.
  // Seconds have no place, so ToStored drops them.
  const uint32_t packed = r.ReadU32();
  const int year = (int)(packed >> 20);
  const int month = (int)((packed >> 16) & 0xF);
  const int day = (int)((packed >> 11) & 0x1F);
  const int hour = (int)((packed >> 6) & 0x1F);
  const int minute = (int)(packed & 0x3F);
  m_Time = CGmtTime(year, month, day, hour, minute, 0);
  m_fGiveShares = (float)r.ReadU32();
  m_fRightsShares = (float)r.ReadU32();
  m_fRightsPrice = (float)r.ReadU32();
  m_fCashBonus = (float)r.ReadU32();
  m_fTransferShares = (float)r.ReadU32();
  m_uiExtra1 = r.ReadU32();
  m_uiExtra2 = r.ReadU32();
  r.Skip(4);
  return true;
}

void CWeightData::ToStored(platform::ByteWriter& w) const
{
  const uint32_t packed = ((uint32_t)m_Time.GetYear() << 20) | ((uint32_t)m_Time.GetMonth() << 16) |
                          ((uint32_t)m_Time.GetDay() << 11) | ((uint32_t)m_Time.GetHour() << 6) |
                          (uint32_t)m_Time.GetMinute();
  w.U32(packed);
  w.U32(ToUnsigned(m_fGiveShares)).U32(ToUnsigned(m_fRightsShares)).U32(ToUnsigned(m_fRightsPrice));
  w.U32(ToUnsigned(m_fCashBonus)).U32(ToUnsigned(m_fTransferShares));
  w.U32(m_uiExtra1).U32(m_uiExtra2).U32(0);
}

bool ParseWeightData(const uint8_t* bytes, int length, CWeightDataArray& out)
{
  out.RemoveAll();
  if (!bytes || length < CWeightData::kStoredSize) return false;
  const int count = length / CWeightData::kStoredSize;
  out.SetSize(count);
  platform::ByteReader r(bytes, (size_t)count * CWeightData::kStoredSize);
  // The reader spans whole records only, so no call can fail: 100 bytes give 2 records and the
  // last 28 are ignored.
  for (int i = 0; i < count; ++i) out[i].FromStored(r);
  return true;
}

CWeightData::Factors CWeightData::GetFactors() const
{
  Factors f;
  // Share figures count ten-thousandths per 10 shares held: 30000 given and 20000 rights make 3 +
  // 10 + 2 = 15 shares. Rights price and cash stay in their raw scale.
  const double g = m_fGiveShares * 0.0001;
  const double r = m_fRightsShares * 0.0001;
  const double s = m_fTransferShares * 0.0001;
  f.m_dShares = g + 10.0 + r + s;
  f.m_dRightsCost = r * (double)m_fRightsPrice;
  f.m_dCash = m_fCashBonus;
  f.m_bNoBase = (double)m_fGiveShares + 10.0 + (double)m_fRightsShares == 0;
  return f;
}

void CWeightData::AdjustPrice(float& price, bool forward) const { GetFactors().AdjustPrice(price, forward); }

void CWeightData::AdjustVolume(float& volume, float amount, bool forward) const
{
  GetFactors().AdjustVolume(volume, amount, forward);
}
