#include "libs/passgate/ProxyHttp.h"

#include "libs/passgate/public/base64.h"

std::string ProxyHttp::EncodeBase64(std::string_view bytes)
{
  return passgate::Base64EncodeText(bytes);
}

std::string ProxyHttp::BuildRequest(const std::string& host, uint16_t port, const std::string& user,
                                    const std::string& password)
{
  std::string s = "CONNECT " + host + ":" + std::to_string(port) +
                  " HTTP/1.1\r\nAccept: */*\r\nUser-Agent: Mozilla/4.0\r\nContent-Type: text/html\r\n"
                  "Proxy-Connection: Keep-Alive\r\nContent-length: 0\r\n";
  if (!user.empty())
    s += "Proxy-Authorization:Basic " + EncodeBase64(user + ":" + password) + "\r\n";
  s += "\r\n";
  return s;
}

int ProxyHttp::StartHandshake()
{
  const std::string request = BuildRequest(m_targetHost, m_targetPort, m_user, m_password);
  m_reply.clear();
  return Send(request.data(), request.size()) ? 0 : -1;
}

int ProxyHttp::OnHandshakeData(const uint8_t* data, int length)
{
  if (m_state == 1)
    return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), length > 0 ? (size_t)length : 0);
  if (bytes.find("\r\n\r\n") == std::string_view::npos && bytes.find("\n\n") == std::string_view::npos)
    return 1;
  m_reply.assign(bytes.substr(0, 1023));
  const size_t lineEnd = m_reply.find("\r\n");
  const std::string status = m_reply.substr(0, lineEnd == std::string::npos ? m_reply.find('\n') : lineEnd);
  if (status.find("200") == std::string::npos)
    return -1;
  m_state = 1;
  return 2;
}

bool ProxyHttp::TargetRefused() const
{
  const size_t lineEnd = m_reply.find('\n');
  const std::string status = m_reply.substr(0, lineEnd);
  // "HTTP/1.x 502 ...": the code is the second word of the status line.
  const size_t space = status.find(' ');
  if (space == std::string::npos)
    return false;
  const std::string code = status.substr(space + 1, 3);
  return code == "502" || code == "503" || code == "504";
}
