#include "libs/ordrixapi/detail/StationText.h"

#include <cstdio>

#include "platform/core/HostInfo.h"

namespace ordrix {

std::string BuildStationText()
{
  std::string text = platform::GetHostIpv4Text();
  if (text.empty())
    return text;
  unsigned char mac[6];
  if (platform::GetFirstEthernetAddress(mac))
  {
    char part[32];
    std::snprintf(part, sizeof(part), "_%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    text += part;
  }
  if (text.size() > 63)
    text.resize(63);
  return text;
}

}  // namespace ordrix
