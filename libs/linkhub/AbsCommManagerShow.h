#pragma once
// CAbsCommManagerShow: the read-only face of the quote link manager for the program's server lists.

#include "libs/linkhub/AbsCommunicationShow.h"
#include "platform/core/Array.h"

class CAbsCommManagerShow
{
public:
  CAbsCommManagerShow() = default;
  CAbsCommManagerShow(const CAbsCommManagerShow&) {}
  CAbsCommManagerShow& operator=(const CAbsCommManagerShow&) { return *this; }
  virtual ~CAbsCommManagerShow() = default;

  // Every connection in creation order; the pointers stay the manager's, valid until the next
  // InitAllService or the manager's destruction.
  virtual void GetCommnunicaionList(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) = 0;
};
