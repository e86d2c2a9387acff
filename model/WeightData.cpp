#include "model/WeightData.h"

#include <cmath>


static_assert(CWeightData::kStoredSize == 4 + 5 * 4 + 2 * 4 + 4, "weight record: date, five figures, two words, one unread");

namespace {

uint32_t ToUnsigned(float v)
{
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return 0xFFFFFFFFu;
  return (uint32_t)std::lround((double)v);
}

}  // namespace

bool CWeightData::FromStored(platform::ByteReader& r)
{
  if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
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
  for (int i = 0; i < count; ++i) out[i].FromStored(r);
  return true;
}

// Prices are worked in thousandths, as the figures are: P × 1000, one event, / 1000, each step stored as
// a float. g, r, s are the share figures per 10 shares, K the rights price and B the dividend.
void CWeightData::AdjustPrice(float& price, bool forward) const
{
  const double g = m_fGiveShares * 0.0001;
  const double r = m_fRightsShares * 0.0001;
  const double s = m_fTransferShares * 0.0001;
  const double k = m_fRightsPrice;
  const double b = m_fCashBonus;
  if (forward) {
    if ((double)m_fGiveShares + 10.0 + (double)m_fRightsShares == 0) return;
    float p = price * 1000.0f;
    p = (float)((10.0 * p + r * k - b) / (g + 10.0 + r + s));
    price = p / 1000.0f;
  } else {
    float p = price * 1000.0f;
    p = (float)(((g + 10.0 + r + s) * p - r * k + b) * 0.1);
    price = p / 1000.0f;
  }
}

void CWeightData::AdjustVolume(float& volume, float amount, bool forward) const
{
  if (volume == 0) return;
  if (!forward && (double)m_fGiveShares + 10.0 + (double)m_fRightsShares == 0) return;
  float avg = amount / volume;
  AdjustPrice(avg, forward);
  // A bar without turnover has no average to follow: its volume stays rather than becoming 0/0.
  if (avg == 0) return;
  volume = amount / avg;
}
