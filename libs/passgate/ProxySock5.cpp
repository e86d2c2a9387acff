#include "libs/passgate/ProxySock5.h"

std::string ProxySock5::BuildGreeting(bool withCredentials)
{
  const char greeting[3] = {0x05, 0x01, (char)(withCredentials ? 0x02 : 0x00)};
  return std::string(greeting, sizeof(greeting));
}

bool ProxySock5::BuildCredentials(const std::string& user, const std::string& password, std::string& out)
{
  if (user.size() > 255 || password.size() > 255)
    return false;
  out.clear();
  out += (char)0x01;
  out += (char)user.size();
  out += user;
  out += (char)password.size();
  out += password;
  return true;
}

std::string ProxySock5::BuildConnect(uint32_t address, uint16_t port)
{
  const char request[10] = {0x05,
                            0x01,
                            0x00,
                            0x01,
                            (char)(address >> 24),
                            (char)(address >> 16),
                            (char)(address >> 8),
                            (char)address,
                            (char)(port >> 8),
                            (char)port};
  return std::string(request, sizeof(request));
}

int ProxySock5::StartHandshake()
{
  const std::string greeting = BuildGreeting(!m_user.empty());
  return Send(greeting.data(), greeting.size()) ? 0 : -1;
}

int ProxySock5::SendCredentials()
{
  std::string request;
  if (!BuildCredentials(m_user, m_password, request))
    return -1;
  m_state = 1;
  return Send(request.data(), request.size()) ? 3 : -1;
}

int ProxySock5::SendConnect()
{
  uint32_t address = 0;
  if (!TargetAddress(address))
    return -1;
  m_state = 2;
  const std::string request = BuildConnect(address, m_targetPort);
  return Send(request.data(), request.size()) ? 3 : -1;
}

int ProxySock5::OnHandshakeData(const uint8_t* data, int length)
{
  switch (m_state)
  {
  case 0:
    if (length < 2)
      return 1;
    if (length > 2 || data[0] != 0x05)
      return -1;
    if (data[1] == 0x02)
      return SendCredentials();
    if (data[1] == 0x00)
      return SendConnect();
    return -1;
  case 1:
    if (length < 2)
      return 1;
    if (length > 2 || data[0] != 0x01)
      return -1;
    if (data[1] != 0x00)
      return -1;
    return SendConnect();
  case 2:
    // A failure is judged as soon as its code is in: a proxy may close right after it, before the bound
    // address it would send.
    if (length >= 2 && data[0] == 0x05 && data[1] != 0x00)
    {
      const uint8_t code = data[1];
      m_bTargetRefused = code == 0x01 || (code >= 0x03 && code <= 0x06);
      return -1;
    }
    // A bound address of another type than IPv4 makes the reply longer than 10 bytes: refused.
    if (length < 10)
      return 1;
    if (length > 10 || data[0] != 0x05 || data[1] != 0x00)
      return -1;
    m_state = 3;
    return 2;
  case 3:
    return 0;
  default:
    return -1;
  }
}
