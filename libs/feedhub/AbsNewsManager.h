#pragma once
// CAbsNewsManager: the face of the news link manager (NewsManager.h) that the program's data hub calls.

#include "libs/feedhub/AbsNewsCommnunicationShow.h"
#include "libs/feedhub/MmiNewsRespNode.h"
#include "libs/passgate/ServiceDispose.h"
#include "libs/porthub/ProxyInfo.h"
#include "model/MmiNewsBase.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CAbsNewsManager
{
public:
  CAbsNewsManager() = default;
  CAbsNewsManager(const CAbsNewsManager&) {}
  CAbsNewsManager& operator=(const CAbsNewsManager&) { return *this; }

  virtual void InitAllNewsCommunication(const CProxyInfo& proxy,
                                        const CArray<auth::_ServerInfo, auth::_ServerInfo&>& servers,
                                        const CString& user, const CString& second) = 0;
  virtual unsigned long StartAllNewsCommunication(unsigned long firstOnly) = 0;
  virtual unsigned long StopAllNewsCommunication() = 0;
  virtual unsigned long RequestNews(CMmiNewsBase* msg, long commId) = 0;
  virtual CMmiNewsRespNode* PeekAndRemoveResp() = 0;
  virtual void GetCommnunicaionList(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) = 0;

protected:
  ~CAbsNewsManager() = default;
};
