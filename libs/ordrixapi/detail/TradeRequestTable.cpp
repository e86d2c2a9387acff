#include "libs/ordrixapi/detail/TradeRequestTable.h"

#include <string>

#include "libs/ordrixapi/detail/TradeNumbers.h"

namespace ordrix {

CTradeRequestTable::CTradeRequestTable() : m_names(1024), m_values(1024), m_output(1024) {}

void CTradeRequestTable::SetLimit(int bytes)
{
  m_names.SetLimit(bytes);
  m_values.SetLimit(bytes);
  m_output.SetLimit(bytes);
}

// A text holding the separator (or a NUL) would shift every later value into the next column at the gateway
// (input handled unsafely), and a text cut by a failed grow would go out as another value (corrupted data):
// either fails the whole request, which is then not sent.
bool CTradeRequestTable::AddItem(CGrowBuffer& buffer, std::string_view text)
{
  if (text.find(kSeparator) != std::string_view::npos || text.find('\0') != std::string_view::npos)
  {
    m_bFailed = true;
    return false;
  }
  if (!buffer.Append(text.data(), (int)text.size()) || !buffer.Append(&kSeparator, 1))
  {
    m_bFailed = true;
    return false;
  }
  return true;
}

bool CTradeRequestTable::AddField(std::string_view name)
{
  ++m_nNames;
  return AddItem(m_names, name);
}

bool CTradeRequestTable::AddValue(std::string_view text)
{
  ++m_nValues;
  return AddItem(m_values, text);
}

bool CTradeRequestTable::Finish(const char** bytes, int* length)
{
  *bytes = nullptr;
  *length = 0;
  if (m_bFailed || m_nNames <= 0 || m_nValues % m_nNames != 0)
    return false;
  m_output.Free();
  const std::string counts =
    FormatTradeInt(m_nNames) + kSeparator + FormatTradeInt(m_nValues / m_nNames) + kSeparator;
  static const char kEnd[2] = {0, 0};
  if (!m_output.Append(counts.data(), (int)counts.size()) || !m_output.Append(m_names.Data(), m_names.Length()) ||
      !m_output.Append(m_values.Data(), m_values.Length()) || !m_output.Append(kEnd, 2))
  {
    m_output.Free();
    return false;
  }
  *bytes = m_output.Data();
  *length = m_output.Length();
  return true;
}

}  // namespace ordrix
