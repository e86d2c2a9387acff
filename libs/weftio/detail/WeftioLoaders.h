#pragma once
// The engine's self-loaders: the connection manager creates its loop, its listener and every socket client
// through the library's own exports, loading the library once more by its file name for each component it
// holds, so the library stays loaded as long as any of its components exists.

#include "common/TempldateHelperCheck.h"
#include "libs/weftio/WeftioComponents.h"

namespace weftio {

// The library's own file name, as every loader of the system names it.
inline constexpr const char* kWeftioFileName = "Weftio.dll";

class CCommxIocpHelper : public CTempldateHelperCheck<iCommxIocp>
{
public:
  CCommxIocpHelper() : CTempldateHelperCheck<iCommxIocp>(kWeftioFileName, "GetIocpLoop", 1) {}
};

class CSocketServerHelper : public CTempldateHelperCheck<iSocketServer>
{
public:
  CSocketServerHelper() : CTempldateHelperCheck<iSocketServer>(kWeftioFileName, "GetSocketServer", 1) {}
};

class CSocketClientHelper : public CTempldateHelperCheck<iSocketClient>
{
public:
  CSocketClientHelper() : CTempldateHelperCheck<iSocketClient>(kWeftioFileName, "GetSocketClient", 1) {}
};

}  // namespace weftio
