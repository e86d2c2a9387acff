#include "libs/linkhub/TinyServiceInfo.h"

T_TinyServiceInfo::T_TinyServiceInfo() : iServiceId(-1) {}

T_TinyServiceInfo::T_TinyServiceInfo(const T_TinyServiceInfo& other)
    : iServiceId(other.iServiceId), aCommunicationIds(other.aCommunicationIds)
{
}

T_TinyServiceInfo& T_TinyServiceInfo::operator=(const T_TinyServiceInfo& other)
{
  iServiceId = other.iServiceId;
  aCommunicationIds.Copy(other.aCommunicationIds);
  return *this;
}

T_TinyServiceInfo::~T_TinyServiceInfo() = default;
