#include "libs/passgate/AuthReplyReader.h"

#include <algorithm>

CAuthReplyReader::CAuthReplyReader(bool disguise) : m_stream(1024, 1024), m_disguise(disguise) {}

bool CAuthReplyReader::Append(const void* data, int length)
{
  if (m_complete)
    return true;
  if (m_stream.Append(data, length) < 0)
    return false;
  const size_t header = passgate::AUTH_HEADER_SIZE;
  if ((size_t)m_stream.GetLength() < header)
    return false;
  if (m_disguise && !m_headerSkipped)
  {
    const std::string_view held(reinterpret_cast<const char*>(m_stream.GetData()), (size_t)m_stream.GetLength());
    const std::string_view window = held.substr(0, std::min<size_t>(held.size(), DISGUISE_SEARCH_LIMIT));
    const size_t end = window.find("\r\n\r\n");
    if (end == std::string_view::npos)
      return false;
    m_stream.Skip((int)(end + 4));
    m_headerSkipped = true;
    if ((size_t)m_stream.GetLength() < header)
      return false;
  }
  const std::string_view held(reinterpret_cast<const char*>(m_stream.GetData()), (size_t)m_stream.GetLength());
  passgate::DecodeAuthHeader(held, m_header);
  if (held.size() < header + (size_t)m_header.BodyLength)
    return false;
  m_complete = true;
  return true;
}

std::string_view CAuthReplyReader::GetBody() const
{
  if (!m_complete)
    return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(m_stream.GetData()) + passgate::AUTH_HEADER_SIZE,
                          m_header.BodyLength);
}
