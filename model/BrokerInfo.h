#pragma once
// T_BrokerInfo: the data hub's record of one broker, filled from the broker list answer (CMmiRespBroker,
// an XML document) and from the broker buy/sell answers, keyed by broker number in the hub's table.
// Value type; used on the UI thread.

#include "model/MmiCommExtend.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

struct T_BrokerInfo
{
  T_BrokerInfo() = default;
  // Copies are whole records, the broker number included: a copy handed out of the hub's table must
  // still say which broker it describes.
  T_BrokerInfo(const T_BrokerInfo&) = default;
  T_BrokerInfo& operator=(const T_BrokerInfo&) = default;

  int m_iBrokerId = 0;
  CString m_StrFullName;     // simplified Chinese full name ("nf")
  CString m_StrName;         // simplified Chinese name ("n")
  CString m_StrTwFullName;   // traditional Chinese full name ("twf")
  CString m_StrTwName;       // traditional Chinese name ("tw")
  CString m_StrEnFullName;   // English full name ("enf")
  CString m_StrEnName;       // English name ("en")
  CArray<long, long> m_aSeats;          // the trading-seat numbers of the broker
  CArray<T_BrokerBSItem> m_aBuyItems;   // the broker's buy list
  CArray<T_BrokerBSItem> m_aSellItems;  // the broker's sell list
};
