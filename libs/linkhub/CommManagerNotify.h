#pragma once
// CCommManagerNotify: what the quote link manager (CommManager.h) reports to its one notify object, the
// program's market-data manager. Every slot may be called on a socket thread, an unpack thread or the
// timer thread and must return without waiting for the manager's callers: a slot hands its work on (posts
// it) or makes non-waiting calls back (RequestCommData, GetActiveServiceList); it never starts, stops or
// re-creates connections itself (StartService, StopService, StartAllService, InitAllService), which wait
// for the connections' threads.

#include "model/MmiCommBase.h"

// The reason given with OnServerLongTimeNoRecvData.
enum E_ReConnectType
{
  ERCTPackNotComplete = 0,  // one packet has stayed incomplete for 60000 ms or more
  ERCTNoDataAtAll = 1       // no byte has arrived for 60000 ms or more
};

class CCommManagerNotify
{
public:
  CCommManagerNotify() = default;
  CCommManagerNotify(const CCommManagerNotify&) {}
  CCommManagerNotify& operator=(const CCommManagerNotify&) { return *this; }
  virtual ~CCommManagerNotify() = default;

  // The service gained its first authenticated server (or, after a failure, still has one).
  virtual void OnDataServiceConnected(long serviceId) = 0;
  // The service lost its last authenticated server.
  virtual void OnDataServiceDisconnected(long serviceId) = 0;
  // Every decoded answer and push but heartbeat answers. Takes ownership of msg. serial: the request's,
  // or -1 for pushes.
  virtual void OnServerResponse(long serial, long commId, CMmiCommBase* msg) = 0;
  // The socket is connected, not yet authenticated: the receiver sends the authentication request
  // (class type 0) with this connection id.
  virtual void OnServerConnected(long commId) = 0;
  // The connection failed or broke; failover has not happened yet.
  virtual void OnServerDisconnected(long commId) = 0;
  // A stalled connection; the receiver restarts it with StartService(commId) (from its own thread).
  virtual void OnServerLongTimeNoRecvData(long commId, E_ReConnectType type) = 0;
};
