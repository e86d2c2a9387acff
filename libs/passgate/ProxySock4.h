#pragma once
// ProxySock4: SOCKS version 4 CONNECT. The request carries an empty user id (the proxy user name is not
// sent); the 8-byte reply must begin 00 5A. State: 0 running, 1 done.

#include "libs/passgate/ProxyBase.h"

class ProxySock4 : public ProxyBase
{
public:
  using ProxyBase::ProxyBase;
  int StartHandshake() override;
  int OnHandshakeData(const uint8_t* data, int length) override;
  std::unique_ptr<ProxyBase> Clone() const override { return std::unique_ptr<ProxyBase>(new ProxySock4(*this)); }

  // Reply 00 5B: the proxy could not connect to the target (5C and 5D are its own identd checks).
  bool TargetRefused() const override { return m_bTargetRefused; }

  // The 9-byte request: 04 01, port (big-endian), IPv4 address, 00.
  static std::string BuildRequest(uint32_t address, uint16_t port);

private:
  ProxySock4(const ProxySock4&) = default;
  uint8_t m_reply[8] = {0};
  bool m_bTargetRefused = false;
};
