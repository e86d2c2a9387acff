#pragma once
// T_TinyServiceInfo: one data service and the connections that serve it, as GetActiveServiceList
// reports them. Value type; the program keeps lists of it.

#include "platform/core/Array.h"

struct T_TinyServiceInfo
{
  T_TinyServiceInfo();
  T_TinyServiceInfo(const T_TinyServiceInfo& other);
  T_TinyServiceInfo& operator=(const T_TinyServiceInfo& other);
  ~T_TinyServiceInfo();

  long iServiceId;
  CArray<long, long> aCommunicationIds;
};
