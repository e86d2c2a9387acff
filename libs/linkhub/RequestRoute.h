#pragma once
// The routing table of requests: which data service (a market and a data-service bit of the service
// directory) supplies the answer to a request of a given class type.
//
//   class types                                                 market                       bit
//   2, 4, 6, 8, 12, 14                                          the request's m_iMarketId    1
//   22                                                          the request's m_iMarketId    2
//   24                                                          the request's m_iMarketId    4
//   16, 26, 30, 34, 38, 52, 54, 56, 58, 60, 64, 2008, 2010,     the request's m_iMarketId    8
//   2012, 2014, 2016, 2018, 2022, 2024, 2026, 2028
//   20, 36                                                      the request's m_iMarketId    16
//   18, 32                                                      the request's m_iMarketId    32
//   66                                                          first of m_aMarketIds (1)    8
//   10, 28, 48, 62, 68, 70, 72, 74, 2000, 2002, 2004, 2006,     the user's first market      8
//   2020, 2030                                                  right (1 when none)
//
// Every other class type (0 authentication, 40 heartbeat, 50 speed test among them) is not routed: those
// requests go to a connection named by its id. The cancellation of pushes (38) and the renewal and removal
// of extension pushes (2010, 2012, 2016, 2018) go to the real-time service like their registrations.
//
// Threads: any; reads the message only.

#include "model/MmiCommBase.h"

struct T_RequestRoute
{
  enum MarketSource
  {
    kOwnMarket,       // market: the request's own market id
    kUserFirstMarket  // the user's first market right, looked up by the caller
  };
  MarketSource source = kOwnMarket;
  int market = 0;
  int dataServiceBit = 0;
};

// false for a null message and for class types that are not routed.
bool GetRequestRoute(const CMmiCommBase* msg, T_RequestRoute& route);
