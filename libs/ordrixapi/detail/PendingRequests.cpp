#include "libs/ordrixapi/detail/PendingRequests.h"

namespace ordrix {

void CPendingRequests::Add(int sequence, int function, int64_t sentMs)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  m_pending[sequence] = T_Pending{sequence, function, sentMs};
  // A sequence number comes round again after 9999999 requests: it is a new request now.
  if (m_late.erase(sequence))
  {
    for (auto it = m_lateOrder.begin(); it != m_lateOrder.end(); ++it)
      if (*it == sequence)
      {
        m_lateOrder.erase(it);
        break;
      }
  }
}

void CPendingRequests::Forget(int sequence)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  m_pending.erase(sequence);
}

bool CPendingRequests::Answer(int sequence)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_pending.erase(sequence))
    return true;
  if (m_late.erase(sequence))
  {
    for (auto it = m_lateOrder.begin(); it != m_lateOrder.end(); ++it)
      if (*it == sequence)
      {
        m_lateOrder.erase(it);
        break;
      }
    return false;
  }
  return true;  // not ours to judge: replies are delivered as they come
}

std::vector<CPendingRequests::T_Pending> CPendingRequests::TakeExpired(int64_t nowMs, int64_t timeoutMs)
{
  std::vector<T_Pending> expired;
  std::lock_guard<std::mutex> guard(m_mutex);
  for (auto it = m_pending.begin(); it != m_pending.end();)
  {
    if (nowMs - it->second.sentMs < timeoutMs)
    {
      ++it;
      continue;
    }
    expired.push_back(it->second);
    m_late.insert(it->first);
    m_lateOrder.push_back(it->first);
    it = m_pending.erase(it);
  }
  while (m_lateOrder.size() > kMaxLate)
  {
    m_late.erase(m_lateOrder.front());
    m_lateOrder.pop_front();
  }
  return expired;
}

std::vector<CPendingRequests::T_Pending> CPendingRequests::TakeAll()
{
  std::vector<T_Pending> all;
  std::lock_guard<std::mutex> guard(m_mutex);
  for (auto& entry : m_pending)
    all.push_back(entry.second);
  m_pending.clear();
  return all;
}

void CPendingRequests::Clear()
{
  std::lock_guard<std::mutex> guard(m_mutex);
  m_pending.clear();
  m_late.clear();
  m_lateOrder.clear();
}

size_t CPendingRequests::Count()
{
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_pending.size();
}

}  // namespace ordrix
