// The library's one export.

#include "libs/passgate/AuthManager.h"

#include "common/TraceText.h"

extern "C" __attribute__((visibility("default"))) auth::iPassgate* GetPassgateObj(int version)
{
  if (version != auth::PASSGATE_INTERFACE_VERSION)
  {
    PostTraceText(L"GetPassgateObj: request version not match: %d!=%d\r\n", version,
                  auth::PASSGATE_INTERFACE_VERSION);
    return nullptr;
  }
  try
  {
    return new CAuthManager();
  }
  catch (...)
  {
    return nullptr;
  }
}
