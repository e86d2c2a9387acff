#include "libs/ordrixapi/detail/GrowBuffer.h"

#include <climits>
#include <cstring>
#include <new>

namespace ordrix {

bool CGrowBuffer::Grow(int needed)
{
  if (needed <= 0)
    return false;
  if (m_nBlock < 1)
    m_nBlock = 1;
  if (m_nBlock > 4096)
    m_nBlock = 4096;
  const long long rounded = ((long long)needed + m_nBlock - 1) / m_nBlock * m_nBlock;
  if (rounded > INT_MAX || needed > m_nLimit)
    return false;
  char* storage = new (std::nothrow) char[(size_t)rounded];
  if (!storage)
    return false;
  std::memset(storage, 0, (size_t)rounded);
  if (m_nLength > 0)
    std::memcpy(storage, m_pData, (size_t)m_nLength);
  delete[] m_pData;
  m_pData = storage;
  m_nCapacity = (int)rounded;
  return true;
}

bool CGrowBuffer::Append(const void* bytes, int count)
{
  if (count < 0 || (count > 0 && !bytes))
    return false;
  if (count == 0)
    return true;
  const long long needed = (long long)m_nLength + count;
  if (needed > INT_MAX || needed > m_nLimit)
    return false;
  if (needed > m_nCapacity && !Grow((int)needed))
    return false;
  std::memcpy(m_pData + m_nLength, bytes, (size_t)count);
  m_nLength += count;
  return true;
}

void CGrowBuffer::Free()
{
  delete[] m_pData;
  m_pData = nullptr;
  m_nCapacity = 0;
  m_nLength = 0;
}

}  // namespace ordrix
