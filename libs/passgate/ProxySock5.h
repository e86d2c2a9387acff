#pragma once
// ProxySock5: SOCKS version 5 CONNECT to an IPv4 address, with the user name and password method when
// a user name is set. The method the proxy selects is followed, whichever was offered.
// State: 0 greeting sent, 1 credentials sent, 2 connect request sent, 3 done.
// A user name or password longer than 255 bytes cannot be sent and refuses the handshake.

#include "libs/passgate/ProxyBase.h"

class ProxySock5 : public ProxyBase
{
public:
  using ProxyBase::ProxyBase;
  int StartHandshake() override;
  int OnHandshakeData(const uint8_t* data, int length) override;
  std::unique_ptr<ProxyBase> Clone() const override { return std::unique_ptr<ProxyBase>(new ProxySock5(*this)); }
  // The connect reply said the network, the host or the connection failed (01, 03 to 06); 02 (not allowed by
  // the proxy's rules) and refused credentials are the proxy's own refusals.
  bool TargetRefused() const override { return m_bTargetRefused; }

  static std::string BuildGreeting(bool withCredentials);
  // 01, user length, user, password length, password; false when either is longer than 255 bytes.
  static bool BuildCredentials(const std::string& user, const std::string& password, std::string& out);
  // 05 01 00 01, IPv4 address, port (big-endian).
  static std::string BuildConnect(uint32_t address, uint16_t port);

private:
  ProxySock5(const ProxySock5&) = default;
  int SendCredentials();
  int SendConnect();

  bool m_bTargetRefused = false;
};
