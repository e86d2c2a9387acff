#pragma once
// Closing a native socket descriptor that no socket object owns (an accepted socket that its owner
// refuses).

#include "libs/weftio/WeftioComponents.h"

namespace weftio {

void CloseNativeSocket(SOCKET socket);

}  // namespace weftio
