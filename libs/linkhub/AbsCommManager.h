#pragma once
// CAbsCommManager: the face of the quote link manager (CommManager.h) that the market-data manager and
// the data hub call. T_RequestRet: what a written request was given.

#include "libs/linkhub/TinyServiceInfo.h"
#include "libs/porthub/ProxyInfo.h"
#include "model/MmiCommBase.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

// Written only when the request was written.
struct T_RequestRet
{
  long iSerialNo = -1;
  long iCommunicationId = -1;
};

class CAbsCommManager
{
public:
  CAbsCommManager() = default;
  CAbsCommManager(const CAbsCommManager&) {}
  CAbsCommManager& operator=(const CAbsCommManager&) { return *this; }
  virtual ~CAbsCommManager() = default;

  virtual void InitAllService(const CProxyInfo& proxy, const CString& user, const CString& second) = 0;
  virtual void StartAllService(unsigned long firstOnly) = 0;
  virtual void StopAllService() = 0;
  virtual void StartService(long commId) = 0;
  virtual void StopService(long commId) = 0;
  virtual void GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out) = 0;
  virtual unsigned long RequestCommData(CMmiCommBase* msg, T_RequestRet& ret, long commId) = 0;
};
