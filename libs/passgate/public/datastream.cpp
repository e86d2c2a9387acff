#include "libs/passgate/public/datastream.h"

#include <cstring>

CDataStream::CDataStream(int initialSize, int growStep)
{
  SetSize(initialSize, growStep);
}

void CDataStream::SetSize(int initialSize, int growStep)
{
  m_initialSize = initialSize > 0 ? initialSize : 1024;
  m_growStep = growStep > 0 ? growStep : 5120;
}

bool CDataStream::Allocate(int size)
{
  if (size < 1)
    return false;
  m_data.reset(new uint8_t[(size_t)size]);
  m_capacity = (size_t)size;
  m_held = 0;
  m_offset = 0;
  return true;
}

int CDataStream::Append(const void* data, int length)
{
  if (length <= 0)
    return length;
  if (!m_data && !Allocate(m_initialSize))
    return -1;
  const size_t need = m_held + (size_t)length;
  if (m_capacity < need)
  {
    const size_t step = (size_t)m_growStep;
    if (!Grow((int)((need + step - 1) / step * step)))
      return -1;
  }
  if (m_capacity - m_offset - m_held < (size_t)length)
  {
    std::memmove(m_data.get(), m_data.get() + m_offset, m_held);
    m_offset = 0;
  }
  if (m_capacity - m_offset - m_held < (size_t)length)
    return -2;
  std::memcpy(m_data.get() + m_offset + m_held, data, (size_t)length);
  m_held += (size_t)length;
  return length;
}

bool CDataStream::Skip(int n)
{
  if (!m_data || n < 0 || (size_t)n > m_held)
    return false;
  m_offset += (size_t)n;
  m_held -= (size_t)n;
  if (m_held == 0)
  {
    m_offset = 0;
    if (m_capacity > (size_t)m_initialSize)
      Free();
  }
  return true;
}

const uint8_t* CDataStream::GetData() const
{
  return m_data ? m_data.get() + m_offset : nullptr;
}

void CDataStream::Empty()
{
  m_held = 0;
  m_offset = 0;
}

void CDataStream::Free()
{
  m_data.reset();
  m_capacity = 0;
  m_held = 0;
  m_offset = 0;
}

bool CDataStream::Grow(int capacity)
{
  if (capacity < 1 || (size_t)capacity < m_held)
    return false;
  std::unique_ptr<uint8_t[]> bigger(new uint8_t[(size_t)capacity]);
  if (m_held > 0)
    std::memcpy(bigger.get(), m_data.get() + m_offset, m_held);
  m_data = std::move(bigger);
  m_capacity = (size_t)capacity;
  m_offset = 0;
  return true;
}
