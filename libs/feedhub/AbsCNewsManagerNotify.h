#pragma once
// CAbsCNewsManagerNotify: what the news link manager (NewsManager.h) reports to the program's data hub.
// Every slot is called on a socket thread and must return without waiting for the manager's callers (the
// hub posts a message to its window).

class CAbsCNewsManagerNotify
{
public:
  CAbsCNewsManagerNotify() = default;
  CAbsCNewsManagerNotify(const CAbsCNewsManagerNotify&) {}
  CAbsCNewsManagerNotify& operator=(const CAbsCNewsManagerNotify&) { return *this; }
  virtual ~CAbsCNewsManagerNotify() = default;

  // An answer waits in the queue (PeekAndRemoveResp).
  virtual void OnNewsResponse() = 0;
  virtual void OnNewsServerConnected(long commId) = 0;
  virtual void OnNewsServerDisconnected(long commId) = 0;
  // The link had nothing from its server for the manager's stall limit while it was asking: it is being
  // connected again. Called on the manager's timer thread.
  virtual void OnNewsServerStalled(long commId) {}
};
