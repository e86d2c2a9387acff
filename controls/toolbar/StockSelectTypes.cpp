#include "controls/toolbar/StockSelectTypes.h"

BOOL CStockSelectTypes::SetSelectType(int iBits, BOOL, BOOL bForce)
{
  if (iBits >= 512) iBits = (iBits & 0xFF) | 0x100;
  return StoreBits(0, iBits, bForce);
}

BOOL CStockSelectTypes::SetSelectType2(int iBits, BOOL, BOOL bForce) { return StoreBits(1, iBits, bForce); }

void CStockSelectTypes::SetCurrentKind(int iKind, BOOL, BOOL bForce)
{
  if (iKind != 0 && iKind != 1) iKind = 0;
  const bool changed = iKind != m_iKind;
  m_iKind = iKind;
  if (changed || bForce) Notify(-1);
}

BOOL CStockSelectTypes::StoreBits(int iKind, int iBits, BOOL bForce)
{
  const bool changed = m_iBits[iKind] != iBits;
  m_iBits[iKind] = iBits;
  if (changed || bForce) Notify(iKind);
  return TRUE;
}

void CStockSelectTypes::Notify(int iWhat)
{
  // A listener may add another; the ones present at the change are told.
  const std::vector<Listener> listeners = m_aListeners;
  for (const Listener& listener : listeners)
    if (listener) listener(iWhat);
}
