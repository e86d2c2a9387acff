#include "libs/passgate/ProxySock4.h"

#include <cstring>

std::string ProxySock4::BuildRequest(uint32_t address, uint16_t port)
{
  const char request[9] = {0x04,
                           0x01,
                           (char)(port >> 8),
                           (char)port,
                           (char)(address >> 24),
                           (char)(address >> 16),
                           (char)(address >> 8),
                           (char)address,
                           0x00};
  return std::string(request, sizeof(request));
}

int ProxySock4::StartHandshake()
{
  uint32_t address = 0;
  if (!TargetAddress(address))
    return -1;
  std::memset(m_reply, 0, sizeof(m_reply));
  const std::string request = BuildRequest(address, m_targetPort);
  return Send(request.data(), request.size()) ? 0 : -1;
}

int ProxySock4::OnHandshakeData(const uint8_t* data, int length)
{
  if (m_state == 1)
    return 0;
  if (length < 8)
    return 1;
  if (length > 8)
    return -1;
  std::memcpy(m_reply, data, 8);
  if (m_reply[0] != 0x00 || m_reply[1] != 0x5A)
  {
    m_bTargetRefused = m_reply[0] == 0x00 && m_reply[1] == 0x5B;
    return -1;
  }
  m_state = 1;
  return 2;
}
