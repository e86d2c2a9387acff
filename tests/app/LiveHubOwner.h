#pragma once
// For the live tests over a login: the main frame's part after the login (the hub's messages go back to the
// hub) and the first merchandise of a market with enough of them.

#include <vector>

#include "hub/ViewData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/Wnd.h"

class CLiveHubOwner : public CWnd
{
public:
  CViewData* m_pHub = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (m_pHub && message >= UM_ViewData_First && message <= UM_ViewData_Last) {
      m_pHub->OnHubMessage(message, wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The first count stocks of market 0 or 1000, whichever has as many first; empty when neither has.
inline std::vector<CMerch*> FirstStocksOfOneMarket(CViewData& hub, size_t count)
{
  for (const auto& breed : hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_aMerchs.size() >= count && (market->m_iMarketId == 0 || market->m_iMarketId == 1000)) {
        std::vector<CMerch*> out;
        for (size_t i = 0; i < count; ++i) out.push_back(market->m_aMerchs[i].get());
        return out;
      }
  return {};
}
