#include "libs/passgate/ProxyBase.h"

#include "libs/passgate/public/base_socket.h"

ProxyBase::ProxyBase(const std::string& proxyHost, uint16_t proxyPort, const std::string& user,
                     const std::string& password)
  : m_user(user), m_password(password), m_proxyHost(proxyHost), m_proxyPort(proxyPort)
{
}

bool ProxyBase::Send(const void* data, size_t length)
{
  return m_socket && m_socket->SendAll(data, length);
}

bool ProxyBase::TargetAddress(uint32_t& address) const
{
  return base_socket::ResolveIPv4(m_targetHost, address);
}
