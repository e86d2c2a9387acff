#pragma once
// ProxyHttp: HTTP CONNECT, with Basic authorisation when a user name is set. The request and the
// credentials are built in growable texts, so long names still give one unbroken header line.
// State: 0 running, 1 done.

#include "libs/passgate/ProxyBase.h"

#include <string_view>

class ProxyHttp : public ProxyBase
{
public:
  using ProxyBase::ProxyBase;
  int StartHandshake() override;
  int OnHandshakeData(const uint8_t* data, int length) override;
  std::unique_ptr<ProxyBase> Clone() const override { return std::unique_ptr<ProxyBase>(new ProxyHttp(*this)); }

  static std::string BuildRequest(const std::string& host, uint16_t port, const std::string& user,
                                  const std::string& password);
  // Standard Base64 (RFC 4648) without line breaks.
  static std::string EncodeBase64(std::string_view bytes);
  // The reply text kept from the last complete header block (at most 1023 bytes).
  const std::string& GetReplyText() const { return m_reply; }
  // The proxy answered 502, 503 or 504: it could not reach the target (407 and the rest are its own).
  bool TargetRefused() const override;

private:
  ProxyHttp(const ProxyHttp&) = default;
  std::string m_reply;
};
