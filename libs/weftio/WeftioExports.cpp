// The exports of the socket engine: one factory per component, each checking its interface version.
// Objects are ended through their interface's Release, never by the caller's allocator.

#include <new>

#include "libs/weftio/Weftio.h"
#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/ClientManager.h"
#include "libs/weftio/detail/CommxIocp.h"
#include "libs/weftio/detail/IocpSocketServer.h"
#include "libs/weftio/detail/SocketClient.h"
#include "libs/weftio/detail/SocketServer.h"

#define WEFTIO_EXPORT extern "C" __attribute__((visibility("default")))

WEFTIO_EXPORT iWeftio* GetWeftioObj(int version)
{
  if (version != 2)
    return nullptr;
  return new (std::nothrow) weftio::CClientManager();
}

WEFTIO_EXPORT iCommxIocp* GetIocpLoop(int version)
{
  if (version != 1)
    return nullptr;
  return new (std::nothrow) weftio::CCommxIocp();
}

WEFTIO_EXPORT iSocketClient* GetSocketClient(int version)
{
  if (version != 1)
    return nullptr;
  return new (std::nothrow) weftio::CSocketClient();
}

WEFTIO_EXPORT iSocketServer* GetSocketServer(int version)
{
  if (version != 1)
    return nullptr;
  return new (std::nothrow) weftio::CSocketServer();
}

WEFTIO_EXPORT iIocpSocketServer* GetIocpServer(int version)
{
  if (version != 1)
    return nullptr;
  return new (std::nothrow) weftio::CIocpSocketServer();
}
