#include "libs/porthub/ProxyHandshake.h"

#include <algorithm>
#include <cstring>

#include "platform/core/CodePage.h"

namespace {

constexpr size_t kMaxHttpReply = 8192;

// Parses a dotted IPv4 text into its four bytes; false for anything else (a host name).
bool ParseIpv4(const std::string& text, uint8_t out[4])
{
  int part = 0;
  int value = -1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 255) return false;
    } else if (c == '.') {
      if (value < 0 || part >= 3) return false;
      out[part++] = (uint8_t)value;
      value = -1;
    } else {
      return false;
    }
  }
  if (value < 0 || part != 3) return false;
  out[3] = (uint8_t)value;
  return true;
}

void AppendPort(std::string& s, uint16_t port)
{
  s.push_back((char)(port >> 8));
  s.push_back((char)(port & 0xFF));
}

void Wipe(std::string& s)
{
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

}  // namespace

std::string EncodeProxyBase64(const std::string& bytes)
{
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = ((uint8_t)bytes[i] << 16) | ((uint8_t)bytes[i + 1] << 8) | (uint8_t)bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  if (i < bytes.size()) {
    uint32_t v = (uint8_t)bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= (uint8_t)bytes[i + 1] << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

CProxyHandshake::CProxyHandshake(long proxyType, const std::string& targetHost, uint16_t targetPort,
                                 const CString& user, const CString& password)
    : m_type(proxyType),
      m_host(targetHost),
      m_port(targetPort),
      m_user(platform::WideToGbk(user.GetString())),
      m_password(platform::WideToGbk(password.GetString()))
{
}

CProxyHandshake::~CProxyHandshake()
{
  Wipe(m_password);
}

std::string CProxyHandshake::Start()
{
  std::string out;
  switch (m_type) {
    case CProxyInfo::kSocks4: {
      // VN 4, CD 1 (connect), port, address, user id, NUL. A host name goes as SOCKS4a: the address
      // 0.0.0.1 and the name after the user id.
      uint8_t ip[4];
      const bool numeric = ParseIpv4(m_host, ip);
      if (!numeric) {
        if (m_host.empty() || m_host.size() > 255) return {};
        ip[0] = ip[1] = ip[2] = 0;
        ip[3] = 1;
      }
      out.push_back(4);
      out.push_back(1);
      AppendPort(out, m_port);
      out.append((const char*)ip, 4);
      out.append(m_user);
      out.push_back(0);
      if (!numeric) {
        out.append(m_host);
        out.push_back(0);
      }
      m_stage = kSocks4Reply;
      return out;
    }
    case CProxyInfo::kSocks5:
      // Version 5 and the methods offered: no authentication, and user/password when a user is set.
      if (m_user.size() > 255 || m_password.size() > 255) return {};
      out.push_back(5);
      if (m_user.empty()) {
        out.push_back(1);
        out.push_back(0);
      } else {
        out.push_back(2);
        out.push_back(0);
        out.push_back(2);
      }
      m_stage = kSocks5Method;
      return out;
    case CProxyInfo::kHttp: {
      const std::string target = m_host + ":" + std::to_string(m_port);
      out = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
      if (!m_user.empty()) {
        std::string credentials = m_user + ":" + m_password;
        out += "Proxy-Authorization: Basic " + EncodeProxyBase64(credentials) + "\r\n";
        Wipe(credentials);
      }
      out += "Proxy-Connection: Keep-Alive\r\n\r\n";
      m_stage = kHttpReply;
      return out;
    }
    default:
      return {};
  }
}

CProxyHandshake::Result CProxyHandshake::OnData(const uint8_t* data, size_t length, size_t& consumed,
                                                std::string& reply)
{
  consumed = 0;
  reply.clear();
  switch (m_stage) {
    case kSocks4Reply:
      return OnSocks4(data, length, consumed);
    case kSocks5Method:
    case kSocks5Auth:
    case kSocks5Connect:
      return OnSocks5(data, length, consumed, reply);
    case kHttpReply:
      return OnHttp(data, length, consumed);
    default:
      return kFailed;
  }
}

CProxyHandshake::Result CProxyHandshake::OnSocks4(const uint8_t* data, size_t length, size_t& consumed)
{
  // VN 0, CD 90 granted (91 to 93 refused), then six bytes the client ignores.
  if (length < 8) return kNeedMore;
  if (data[0] != 0 || data[1] != 90) return kFailed;
  consumed = 8;
  m_stage = kFinished;
  return kDone;
}

std::string CProxyHandshake::Socks5Connect() const
{
  std::string out;
  out.push_back(5);
  out.push_back(1);  // connect
  out.push_back(0);
  uint8_t ip[4];
  if (ParseIpv4(m_host, ip)) {
    out.push_back(1);
    out.append((const char*)ip, 4);
  } else {
    out.push_back(3);
    out.push_back((char)m_host.size());
    out.append(m_host);
  }
  AppendPort(out, m_port);
  return out;
}

CProxyHandshake::Result CProxyHandshake::OnSocks5(const uint8_t* data, size_t length, size_t& consumed,
                                                  std::string& reply)
{
  switch (m_stage) {
    case kSocks5Method:
      if (length < 2) return kNeedMore;
      if (data[0] != 5) return kFailed;
      consumed = 2;
      if (data[1] == 0) {
        if (m_host.empty() || m_host.size() > 255) return kFailed;
        reply = Socks5Connect();
        m_stage = kSocks5Connect;
        return kSend;
      }
      if (data[1] == 2 && !m_user.empty()) {
        // RFC 1929: version 1, user, password.
        reply.push_back(1);
        reply.push_back((char)m_user.size());
        reply.append(m_user);
        reply.push_back((char)m_password.size());
        reply.append(m_password);
        m_stage = kSocks5Auth;
        return kSend;
      }
      return kFailed;  // 0xFF (nothing acceptable) or a method that was not offered
    case kSocks5Auth:
      if (length < 2) return kNeedMore;
      if (data[0] != 1 || data[1] != 0) return kFailed;
      consumed = 2;
      if (m_host.empty() || m_host.size() > 255) return kFailed;
      reply = Socks5Connect();
      m_stage = kSocks5Connect;
      return kSend;
    case kSocks5Connect: {
      // VER, REP, RSV, ATYP, bound address, bound port.
      if (length < 5) return kNeedMore;
      if (data[0] != 5 || data[1] != 0) return kFailed;
      size_t addressLength = 0;
      switch (data[3]) {
        case 1: addressLength = 4; break;
        case 3: addressLength = 1 + (size_t)data[4]; break;
        case 4: addressLength = 16; break;
        default: return kFailed;
      }
      const size_t total = 4 + addressLength + 2;
      if (length < total) return kNeedMore;
      consumed = total;
      m_stage = kFinished;
      return kDone;
    }
    default:
      return kFailed;
  }
}

CProxyHandshake::Result CProxyHandshake::OnHttp(const uint8_t* data, size_t length, size_t& consumed)
{
  static const char kEnd[] = "\r\n\r\n";
  const uint8_t* end = std::search(data, data + length, kEnd, kEnd + 4);
  if (end == data + length) return length > kMaxHttpReply ? kFailed : kNeedMore;
  // "HTTP/1.x 2xx ..." on the status line.
  const std::string head((const char*)data, (size_t)(end - data));
  if (head.compare(0, 5, "HTTP/") != 0) return kFailed;
  const size_t space = head.find(' ');
  if (space == std::string::npos || head.size() < space + 4 || head[space + 1] != '2') return kFailed;
  consumed = (size_t)(end - data) + 4;
  m_stage = kFinished;
  return kDone;
}
