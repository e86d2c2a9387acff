#pragma once
// A view as the hub's tests need it: an attend list and the plain attend test over it.

#include "hub/HubView.h"

class CHubTestView : public IHubView
{
public:
  const CSmartAttendMerchArray& GetSmartAttendMerchs() const override { return m_aSmartAttendMerchs; }
  bool IsAttendData(CMerch* merch, int kinds) override
  {
    for (int i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
      if (m_aSmartAttendMerchs[i].m_pMerch == merch && (m_aSmartAttendMerchs[i].m_iDataServiceTypes & kinds) != 0)
        return true;
    return false;
  }

  CSmartAttendMerchArray m_aSmartAttendMerchs;
};
