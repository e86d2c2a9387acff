#include "platform/core/HostInfo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::string ReadFirstLine(const std::filesystem::path& path)
{
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::string GetHostIpv4Text()
{
  char name[256] = {0};
  if (::gethostname(name, sizeof(name) - 1) != 0)
    return std::string();
  addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
    return std::string();
  std::string text;
  for (addrinfo* p = found; p; p = p->ai_next)
  {
    if (p->ai_family != AF_INET || !p->ai_addr)
      continue;
    char dotted[INET_ADDRSTRLEN] = {0};
    const sockaddr_in* v4 = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
    if (::inet_ntop(AF_INET, &v4->sin_addr, dotted, sizeof(dotted)))
    {
      text = dotted;
      break;
    }
  }
  ::freeaddrinfo(found);
  return text;
}

bool GetFirstEthernetAddress(unsigned char address[6])
{
  const std::filesystem::path root("/sys/class/net");
  std::error_code ec;
  std::vector<std::pair<long, std::filesystem::path>> adapters;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec))
  {
    const std::string index = ReadFirstLine(entry.path() / "ifindex");
    adapters.emplace_back(std::strtol(index.c_str(), nullptr, 10), entry.path());
  }
  std::sort(adapters.begin(), adapters.end());
  for (const auto& adapter : adapters)
  {
    if (ReadFirstLine(adapter.second / "type") != "1")  // ARPHRD_ETHER
      continue;
    unsigned int b[6];
    char tail = 0;
    const std::string text = ReadFirstLine(adapter.second / "address");
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &tail) != 6)
      continue;
    for (int i = 0; i < 6; ++i)
      address[i] = (unsigned char)b[i];
    return true;
  }
  return false;
}

}  // namespace platform
