/*
 * Checks, compares and scales one trade and moves it to and from its 36-byte image; Decode does
 * not judge the values it reads, so a caller that needs a plausible tick runs IsValid afterwards.
 */
#include "model/Tick.h"

#include "model/KLine.h"


static_assert(CTick::kStoredSize == 4 + CMsTime::kStoredSize + 4 * 4 + 4, "tick image: flag, stamp, four floats, side");

bool CTick::IsValid() const
{
  // A NaN volume or amount fails its >= 0 test. The flag and the open interest are not examined.
  return m_TimeCurrent.IsValid() && IsValidPrice(m_fPrice) && m_fVolume >= 0 && m_fAmount >= 0 &&
         m_iTradeKind >= 0 && m_iTradeKind <= 2;
}

bool CTick::IsEqual(const CTick& o) const
{
  return m_iFlag == o.m_iFlag && m_TimeCurrent == o.m_TimeCurrent && m_fPrice == o.m_fPrice &&
         m_fVolume == o.m_fVolume && m_fAmount == o.m_fAmount && m_fHold == o.m_fHold &&
         m_iTradeKind == o.m_iTradeKind;
}

void CTick::DivideVolume(int unit)
{
  if (unit > 1) m_fVolume = SharesToUnits(m_fVolume, unit);
}

void CTick::Encode(platform::ByteWriter& w) const
{
  w.I32(m_iFlag);
  m_TimeCurrent.Encode(w);
  w.F32(m_fPrice).F32(m_fVolume).F32(m_fAmount).F32(m_fHold);
  w.I32(m_iTradeKind);
}

bool CTick::Decode(platform::ByteReader& r)
{
  if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
  m_iFlag = r.ReadI32();
  // Cannot run short, since all 36 bytes were checked above.
  m_TimeCurrent.Decode(r);
  m_fPrice = r.ReadF32();
  m_fVolume = r.ReadF32();
  m_fAmount = r.ReadF32();
  m_fHold = r.ReadF32();
  m_iTradeKind = r.ReadI32();
  return true;
}
