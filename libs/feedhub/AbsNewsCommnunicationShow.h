#pragma once
// CAbsNewsCommnunicationShow: the read-only face of one news connection (NewsCommnunication.h).

#include "libs/feedhub/NewsServerState.h"
#include "platform/core/String.h"

class CAbsNewsCommnunicationShow
{
public:
  CAbsNewsCommnunicationShow() = default;
  CAbsNewsCommnunicationShow(const CAbsNewsCommnunicationShow&) {}
  CAbsNewsCommnunicationShow& operator=(const CAbsNewsCommnunicationShow&) { return *this; }

  virtual void GetNewsServerState(CNewsServerState& out) = 0;
  virtual void GetNewsServerSummary(unsigned long& connected, CString& address, unsigned long& port,
                                    unsigned long& seconds) = 0;
  virtual ~CAbsNewsCommnunicationShow() = default;
};
