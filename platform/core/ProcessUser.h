#pragma once
// Who the program runs as, for the parts that cannot run as the system's super user (the web engine's
// sandbox refuses to start there and ends the process).
//
// Thread-safe.

namespace platform {

// True when the process runs with the super user's rights (effective user id 0).
bool IsSuperUser();

}  // namespace platform
