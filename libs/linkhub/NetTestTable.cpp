/*
 * Keeps copies of test payloads in a queue under numeric tokens: Issue appends at the back and
 * Take searches from the front, both under the table's lock.
 */
#include "libs/linkhub/NetTestTable.h"

CNetTestTable& CNetTestTable::Instance()
{
  static CNetTestTable* table = new CNetTestTable();  // used by library threads until the process ends
  return *table;
}

uint32_t CNetTestTable::Issue(const uint8_t* data, size_t length)
{
  platform::ScopedLock guard(m_lock);
  // Skips 0 on wrap-around: after 0xFFFFFFFF the first increment gives 0 and the second gives 1.
  if (++m_lastToken == 0) ++m_lastToken;
  if (m_entries.size() >= kMaxOutstanding) m_entries.pop_front();
  Entry entry{m_lastToken, {}};
  // Null data leaves an empty entry, which Take matches only with length 0.
  if (data && length > 0) entry.data.assign(data, data + length);
  m_entries.push_back(std::move(entry));
  return m_lastToken;
}

bool CNetTestTable::Take(uint32_t token, uint32_t length, CMmiBytes& out)
{
  out.reset();
  platform::ScopedLock guard(m_lock);
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->token != token) continue;
    if (it->data.size() != length) return false;
    out.Assign(it->data.data(), it->data.size());
    m_entries.erase(it);
    return true;
  }
  return false;
}

size_t CNetTestTable::Size() const
{
  platform::ScopedLock guard(m_lock);
  return m_entries.size();
}

void CNetTestTable::Clear()
{
  platform::ScopedLock guard(m_lock);
  m_entries.clear();
}
