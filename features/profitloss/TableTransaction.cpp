/*
 * Groups the trades by upper-case product text and rebuilds the whole grouping when the list
 * version differs from the one it was made of.
 */
#include "features/profitloss/TableTransaction.h"

std::wstring CTableTransaction::ProductKey(const CString& product)
{
  CString key = product;
  key.MakeUpper();
  return key.GetString();
}

// The result refers into the index, so it is good only until a later call rebuilds it.
const std::vector<const CModleTransaction*>& CTableTransaction::TradesOf(const CString& product)
{
  if (m_nIndexVersion != GetVersion()) {
    m_mapTrades.clear();
    for (int i = 0; i < GetCount(); ++i) {
      const CModleTransaction* trade = GetAt(i);
      m_mapTrades[ProductKey(trade->GetProductCode())].push_back(trade);
    }
    m_nIndexVersion = GetVersion();
  }
  // A shared empty list lets the function return a reference even for a product without trades.
  static const std::vector<const CModleTransaction*> kNoTrades;
  const auto it = m_mapTrades.find(ProductKey(product));
  return it == m_mapTrades.end() ? kNoTrades : it->second;
}
