#include "model/KLine.h"


static_assert(CKLine::kStoredSize == 4 + 8 * 4 + 2 * 2, "K-line image: time, eight floats, two 16-bit values");

void CKLine::Merge(const CKLine& later)
{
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
  if (unit > 1) m_fVolume /= (float)unit;
}

void CKLine::Encode(platform::ByteWriter& w) const
{
  w.I32(m_TimeCurrent.GetStored32());
  w.F32(m_fPriceOpen).F32(m_fPriceClose).F32(m_fPriceAvg).F32(m_fPriceHigh).F32(m_fPriceLow);
  w.F32(m_fVolume).F32(m_fAmount).F32(m_fHold);
  w.I16(m_sExtra1).I16(m_sExtra2);
}

bool CKLine::Decode(platform::ByteReader& r)
{
  if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
  m_TimeCurrent = CGmtTime::FromStored32(r.ReadI32());
  m_fPriceOpen = r.ReadF32();
  m_fPriceClose = r.ReadF32();
  m_fPriceAvg = r.ReadF32();
  m_fPriceHigh = r.ReadF32();
  m_fPriceLow = r.ReadF32();
  m_fVolume = r.ReadF32();
  m_fAmount = r.ReadF32();
  m_fHold = r.ReadF32();
  m_sExtra1 = r.ReadI16();
  m_sExtra2 = r.ReadI16();
  return true;
}
