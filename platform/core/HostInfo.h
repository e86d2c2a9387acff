#pragma once
// What the network adapters of this machine tell about it, in place of the Windows host and adapter
// queries: the host's IPv4 address by its name and the hardware address of its first Ethernet adapter.
// Thread-safe; both may take a moment (the name is resolved).

#include <string>

namespace platform {

// The first IPv4 address the host's own name resolves to, dotted; empty when the name does not resolve
// to one.
std::string GetHostIpv4Text();
// The six address bytes of the first Ethernet adapter (in the system's adapter order) that has a
// six-byte hardware address; false when there is none.
bool GetFirstEthernetAddress(unsigned char address[6]);

}  // namespace platform
