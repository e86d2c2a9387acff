#pragma once
// The station text the trading API sends as op_station of every request: the host's dotted IPv4 address
// followed by "_" and the first Ethernet adapter's hardware address as six two-digit hexadecimal bytes
// joined by hyphens ("192.168.1.7_00-1A-2B-3C-4D-5E"). Empty when the address cannot be found, and the
// address alone when there is no Ethernet adapter. At most 63 bytes.

#include <string>

namespace ordrix {

std::string BuildStationText();

}  // namespace ordrix
