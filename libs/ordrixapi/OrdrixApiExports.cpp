// The one export of the trading API library: the request interface for version 2.

#include <new>

#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/detail/OrdrixReqManager.h"

extern "C" __attribute__((visibility("default"))) iOrdrixApi* GetOrdrixApiObj(int version)
{
  if (version != 2)
    return nullptr;
  return new (std::nothrow) ordrix::COrdrixReqManager();
}
