#pragma once
// CProxyHandshake: the client side of the three proxy protocols a socket client can tunnel through
// (CProxyInfo types): kHttp HTTP CONNECT with Basic authorisation, kSocks4 SOCKS version 4 (4a when the
// target is a host name), kSocks5 SOCKS version 5 with the user name and password method. The socket client sends what
// Start() returns once it is connected to the proxy, then feeds every received byte to OnData until the
// handshake is done or has failed. Nothing here touches a socket, so the protocols are tested alone.
//
// Credentials travel as GBK bytes, the code page of the rest of the client. The password is a secret:
// nothing here logs it, and the bytes that carry it are wiped when the object goes.
//
// Threads: one object belongs to one connection attempt and is used on that attempt's thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/porthub/ProxyInfo.h"

class CProxyHandshake
{
public:
  enum Result
  {
    kFailed = -1,   // refused, malformed or unsupported: give up the connection
    kNeedMore = 0,  // keep the bytes and call again when more arrived
    kSend = 1,      // send reply, then call again with what follows the consumed bytes
    kDone = 2       // the tunnel is open; bytes after the consumed ones belong to the server
  };

  // proxyType: CProxyInfo's type (kHttp, kSocks4 or kSocks5). targetHost is an IPv4 text or a host name.
  CProxyHandshake(long proxyType, const std::string& targetHost, uint16_t targetPort, const CString& user,
                  const CString& password);
  ~CProxyHandshake();
  CProxyHandshake(const CProxyHandshake&) = delete;
  CProxyHandshake& operator=(const CProxyHandshake&) = delete;

  // The first request; empty when the type is not a proxy type or the target cannot be expressed (a
  // field longer than its protocol allows).
  std::string Start();
  // Judges the bytes received since the last consumed ones. consumed gets the bytes that were used (for
  // kSend and kDone); reply gets what to send for kSend.
  Result OnData(const uint8_t* data, size_t length, size_t& consumed, std::string& reply);

private:
  Result OnSocks4(const uint8_t* data, size_t length, size_t& consumed);
  Result OnSocks5(const uint8_t* data, size_t length, size_t& consumed, std::string& reply);
  Result OnHttp(const uint8_t* data, size_t length, size_t& consumed);
  std::string Socks5Connect() const;

  enum Stage
  {
    kIdle,
    kSocks4Reply,
    kSocks5Method,
    kSocks5Auth,
    kSocks5Connect,
    kHttpReply,
    kFinished
  };

  long m_type;
  std::string m_host;
  uint16_t m_port;
  std::string m_user;      // GBK
  std::string m_password;  // GBK; wiped by the destructor
  Stage m_stage = kIdle;
};

// Base64 of bytes (the standard alphabet with padding), for the Basic authorisation of HTTP proxies.
std::string EncodeProxyBase64(const std::string& bytes);
