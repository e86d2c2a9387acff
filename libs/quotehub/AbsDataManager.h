#pragma once
// CAbsDataManager: the request interface of the market-data manager, held by the data hub, with the two
// small records it hands out (CMmiReqNode for each server request made, CMmiRespNode for each queued
// answer or push).
//
// Threads: RequestData, SetDataManagerNotify, RemoveDataManagerNotify and OnCommunicationTimeout are called
// on the UI thread; PeekAndRemoveResp runs on the UI thread while answers are queued from library threads.

#include "model/MmiCommBase.h"
#include "platform/core/Array.h"

class CDataManagerNotify;

// One request that the manager sent to a server. The node stays the manager's: the caller reads it right
// after RequestData returns and then only empties its list; the manager frees it later on the caller's
// thread.
class CMmiReqNode
{
public:
  long m_lCommId = -1;          // the connection that took the request
  long m_lSerial = -1;          // the packet serial; the answer comes back with it
  E_CommType m_eReqType = ECTCount;
};

// One queued answer or push. Whoever takes it from PeekAndRemoveResp owns it; deleting the node deletes
// the answer.
class CMmiRespNode
{
public:
  CMmiRespNode() = default;
  // Takes ownership of pResp.
  CMmiRespNode(CMmiCommBase* pResp, long lCommId, long lSerial)
      : m_pMmiCommResp(pResp), m_lCommId(lCommId), m_lSerial(lSerial) {}
  CMmiRespNode(const CMmiRespNode&) = delete;
  CMmiRespNode& operator=(const CMmiRespNode&) = delete;
  ~CMmiRespNode() { delete m_pMmiCommResp; }

  CMmiCommBase* m_pMmiCommResp = nullptr;  // owned
  long m_lCommId = -1;                     // the connection it came on
  long m_lSerial = -1;                     // serial of the request it answers; -1 for pushes
};

class CAbsDataManager
{
public:
  // Request modes.
  enum E_RequestMode
  {
    ERMRoute = 0,     // id -1: routed by the request's data service; an id >= 0: sent on that connection
    ERMDirect = 2,    // sent on the given connection
  };

  CAbsDataManager() = default;
  CAbsDataManager(const CAbsDataManager&) = default;
  CAbsDataManager& operator=(const CAbsDataManager&) { return *this; }

  // Sends one request. The request stays the caller's (the manager copies what it keeps). Returns the
  // number of server requests made (0 or 1) and appends one node per server request to aReqNodes.
  virtual int RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int iMode, long lCommId) = 0;
  // Number of answers waiting in the queue.
  virtual int GetRespCount() = 0;
  // The oldest queued answer or null; the caller owns it.
  virtual CMmiRespNode* PeekAndRemoveResp() = 0;
  // From now on the notify operations go to pNotify (null: to nobody).
  virtual void SetDataManagerNotify(CDataManagerNotify* pNotify) = 0;
  // When pNotify is the current notify object it is removed; no notify operation runs after the return.
  virtual void RemoveDataManagerNotify(CDataManagerNotify* pNotify) = 0;
  // The hub gave up on that connection and restarts it: requests outstanding on it are forgotten.
  virtual void OnCommunicationTimeout(long lCommId) = 0;
  // Drops every queued answer.
  virtual void RemoveAllResp() = 0;

protected:
  ~CAbsDataManager() = default;
};
