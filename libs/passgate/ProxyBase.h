#pragma once
// ProxyBase: the handshake that opens a tunnel through a proxy to the authentication server. The base
// class is the direct connection (no handshake); ProxySock4, ProxySock5 and ProxyHttp do the work.
//
// The session sends the first request with StartHandshake, then passes every byte received since the
// last result 3 (or the start) to OnHandshakeData and acts on its result:
//   0 nothing to do (already complete)   1 more bytes needed   2 complete, the tunnel is open
//   3 a further request was sent; the bytes given are consumed   -1 refused, malformed, or a send failed
//
// The client's settings object of a kind is never used by a session itself: each session runs on its
// own copy (Clone), so a session that is being stopped cannot disturb the next one. Runs on the session
// worker's thread.

#include <cstdint>
#include <memory>
#include <string>

class base_socket;

class ProxyBase
{
public:
  ProxyBase(const std::string& proxyHost, uint16_t proxyPort, const std::string& user, const std::string& password);
  virtual ~ProxyBase() = default;

  virtual std::string GetProxyHost() const { return m_proxyHost; }
  virtual uint16_t GetProxyPort() const { return m_proxyPort; }
  virtual int StartHandshake() { return 0; }
  virtual int OnHandshakeData(const uint8_t* data, int length) { return 0; }
  virtual std::unique_ptr<ProxyBase> Clone() const { return std::unique_ptr<ProxyBase>(new ProxyBase(*this)); }
  // After a handshake result of -1: whether the proxy itself was reached and answered as it should, and only
  // could not open the tunnel to the target (SOCKS4 5B, a SOCKS5 network or connection failure, HTTP 502 to
  // 504). Any other -1 (credentials refused, a refusal of the proxy's own rules, a reply of another kind) is
  // the proxy's: the session names the hop that failed.
  virtual bool TargetRefused() const { return false; }

  // Set by the session before each use.
  void SetTarget(const std::string& host, uint16_t port)
  {
    m_targetHost = host;
    m_targetPort = port;
  }
  void SetSocket(base_socket* socket) { m_socket = socket; }
  void ResetState() { m_state = 0; }
  uint8_t GetState() const { return m_state; }

protected:
  ProxyBase(const ProxyBase&) = default;
  bool Send(const void* data, size_t length);
  // The target host as an IPv4 address in host order; a name is resolved.
  bool TargetAddress(uint32_t& address) const;

  std::string m_user;     // GBK; empty: no authentication
  std::string m_password; // GBK
  std::string m_proxyHost;
  std::string m_targetHost;
  uint16_t m_proxyPort = 0;
  uint16_t m_targetPort = 0;
  base_socket* m_socket = nullptr; // the session's, not owned
  uint8_t m_state = 0;
};
