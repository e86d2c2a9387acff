#include "libs/passgate/public/buf.h"

#include <algorithm>
#include <cstring>

buf::buf(int granularity)
{
  init(granularity);
}

buf::buf(const buf& other) : m_granularity(other.m_granularity)
{
  if (other.m_used > 0)
  {
    grow(other.m_used);
    std::memcpy(m_data.get(), other.m_data.get(), other.m_used);
    m_used = other.m_used;
  }
}

buf& buf::operator=(const buf& other)
{
  if (this != &other)
  {
    clear(true);
    m_granularity = other.m_granularity;
    if (other.m_used > 0)
    {
      grow(other.m_used);
      std::memcpy(m_data.get(), other.m_data.get(), other.m_used);
      m_used = other.m_used;
    }
  }
  return *this;
}

bool buf::operator==(const buf& other) const
{
  return m_used == other.m_used && (m_used == 0 || std::memcmp(m_data.get(), other.m_data.get(), m_used) == 0);
}

void buf::init(int granularity)
{
  m_granularity = std::clamp(granularity, 1, 4096);
}

bool buf::reserve(size_t size)
{
  size = std::max<size_t>(size, 1024);
  if (m_capacity >= size)
    return true;
  m_data.reset(new uint8_t[size]);
  m_capacity = size;
  m_used = 0;
  return true;
}

bool buf::grow(size_t size)
{
  const size_t g = (size_t)std::clamp(m_granularity, 1, 4096);
  const size_t want = (size + g - 1) / g * g;
  if (want <= m_capacity)
    return true;
  std::unique_ptr<uint8_t[]> bigger(new uint8_t[want]);
  if (m_used > 0)
    std::memcpy(bigger.get(), m_data.get(), m_used);
  m_data = std::move(bigger);
  m_capacity = want;
  return true;
}

bool buf::append(const void* data, int length)
{
  if (!data || length < 1)
    return false;
  if (!grow(m_used + (size_t)length))
    return false;
  std::memcpy(m_data.get() + m_used, data, (size_t)length);
  m_used += (size_t)length;
  return true;
}

void buf::clear(bool release)
{
  m_used = 0;
  if (release)
  {
    m_data.reset();
    m_capacity = 0;
  }
}
