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

int CStockSelectTypes::AddListener(Listener fnListener)
{
  const int token = m_iNextToken++;
  m_aListeners.emplace_back(token, std::move(fnListener));
  return token;
}

void CStockSelectTypes::RemoveListener(int iToken)
{
  for (auto it = m_aListeners.begin(); it != m_aListeners.end(); ++it)
    if (it->first == iToken) {
      m_aListeners.erase(it);
      return;
    }
}

void CStockSelectTypes::Notify(int iWhat)
{
  // A listener may add or remove others (a view told of the change may close a page): the ones present at
  // the change are told, unless they were removed before their turn.
  std::vector<int> tokens;
  for (const auto& entry : m_aListeners) tokens.push_back(entry.first);
  for (int token : tokens)
    for (const auto& entry : m_aListeners)
      if (entry.first == token) {
        const Listener listener = entry.second;
        if (listener) listener(iWhat);
        break;
      }
}
