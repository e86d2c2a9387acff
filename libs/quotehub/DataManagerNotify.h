#pragma once
// CDataManagerNotify: what the market-data manager tells its owner (the data hub). Every operation may be
// called on any library thread (socket, unpack or timer thread) and must return without waiting for the
// UI thread: implementations post to their window. The one exception is OnServerTime, which the hub
// handles by storing the time directly.
//
// After CAbsDataManager::RemoveDataManagerNotify returns, no operation of the removed object is called.

#include "model/GmtTime.h"

class CDataManagerNotify
{
public:
  CDataManagerNotify() = default;
  CDataManagerNotify(const CDataManagerNotify&) = default;
  CDataManagerNotify& operator=(const CDataManagerNotify&) { return *this; }

  // A data service gained its first authenticated server (again).
  virtual void OnDataServerReconnected(long lServiceId) = 0;
  // A data service lost its last authenticated server.
  virtual void OnDataServiceDisconnected(long lServiceId) = 0;
  // A third service notice; the manager does not raise it today.
  virtual void OnDataServiceNotice(long lId) = 0;
  // One or more answers are queued: PeekAndRemoveResp them on the UI thread. Follows every queued answer.
  virtual void OnDataResponse() = 0;
  // The socket of that connection is connected; it is not authenticated yet.
  virtual void OnDataServerConnected(long lCommId) = 0;
  // The connection failed or broke.
  virtual void OnDataServerDisconnected(long lCommId) = 0;
  // The server's clock, taken from an answer that carries it.
  virtual void OnServerTime(const CGmtTime& TimeServer) = 0;
  // A stalled connection. iKind: 0 one packet stayed incomplete, 1 nothing arrived (a lost link);
  // 2 and 3 a slow link (requests left unanswered too long).
  virtual void OnCommTimeout(long lCommId, int iKind) = 0;

protected:
  ~CDataManagerNotify() = default;
};
