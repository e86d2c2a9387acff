#pragma once
// CClosedLoopbackPort: a loopback port on which nobody listens, for the whole life of the object. A socket
// of the test stays bound to it without listening, so no other process can take the port meanwhile, and a
// connection to it is refused at once (the system answers with a reset).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

class CClosedLoopbackPort
{
public:
  CClosedLoopbackPort()
  {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (m_fd < 0 || ::bind(m_fd, (sockaddr*)&address, sizeof(address)) != 0 ||
        ::getsockname(m_fd, (sockaddr*)&address, &length) != 0)
      throw std::runtime_error("no loopback port to hold");
    m_port = ntohs(address.sin_port);
  }
  ~CClosedLoopbackPort()
  {
    if (m_fd >= 0) ::close(m_fd);
  }
  CClosedLoopbackPort(const CClosedLoopbackPort&) = delete;
  CClosedLoopbackPort& operator=(const CClosedLoopbackPort&) = delete;

  uint16_t Port() const { return m_port; }

private:
  int m_fd = -1;
  uint16_t m_port = 0;
};
