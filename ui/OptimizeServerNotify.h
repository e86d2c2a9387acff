#pragma once
// COptimizeServerNotify: listener of the server ranking (OptimizeServer.h). Empty default bodies; called on
// the UI thread in registration order.

class CCommunication;

class COptimizeServerNotify
{
public:
  virtual ~COptimizeServerNotify() = default;
  // The ranked result is available (COptimizeServer::GetSortedServers).
  virtual void OnOptimizeServerDone() {}
  // A measurement, or the user's choice, has ended.
  virtual void OnOptimizeServerStop() {}
  // One server of the running measurement has its ping (measured or time-out).
  virtual void OnOptimizeServerPing(CCommunication* server) {}
};
