/*
 * Tests the effective user id, so set-user-ID root programs count too.
 */
#include "platform/core/ProcessUser.h"

#include <unistd.h>

namespace platform {

bool IsSuperUser() { return ::geteuid() == 0; }

}  // namespace platform
