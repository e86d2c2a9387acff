#include "libs/weftio/detail/DataStream.h"

#include <climits>
#include <cstring>
#include <new>

namespace weftio {

CDataStream::~CDataStream()
{
  Clear();
}

void CDataStream::SetSizes(int initial, int step)
{
  m_nInitialSize = initial > 0 ? initial : 1024;
  m_nGrowStep = step > 0 ? step : 5120;
}

bool CDataStream::Allocate(int size)
{
  if (size <= 0)
    return false;
  Clear();
  m_pBuffer = new (std::nothrow) char[(size_t)size];
  if (!m_pBuffer)
    return false;
  m_nCapacity = size;
  return true;
}

bool CDataStream::Grow(int capacity)
{
  if (capacity < m_nLength || capacity <= 0)
    return false;
  char* grown = new (std::nothrow) char[(size_t)capacity];
  if (!grown)
    return false;
  if (m_nLength > 0)
    std::memcpy(grown, m_pBuffer + m_nStart, (size_t)m_nLength);
  delete[] m_pBuffer;
  m_pBuffer = grown;
  m_nCapacity = capacity;
  m_nStart = 0;
  return true;
}

int CDataStream::Append(const char* data, int length)
{
  if (length <= 0)
    return length;
  if (!m_pBuffer && !Allocate(m_nInitialSize))
    return -2;
  const long long needed = (long long)m_nLength + length;
  if (needed > INT_MAX)
    return -1;
  if (m_nCapacity < needed)
  {
    const long long rounded = (needed + m_nGrowStep - 1) / m_nGrowStep * m_nGrowStep;
    if (rounded > INT_MAX || !Grow((int)rounded))
      return -1;
  }
  if ((long long)m_nStart + needed > m_nCapacity)
  {
    std::memmove(m_pBuffer, m_pBuffer + m_nStart, (size_t)m_nLength);
    m_nStart = 0;
  }
  if ((long long)m_nStart + needed > m_nCapacity)
    return -2;
  std::memcpy(m_pBuffer + m_nStart + m_nLength, data, (size_t)length);
  m_nLength += length;
  return length;
}

bool CDataStream::Consume(int n)
{
  if (!m_pBuffer || n < 0 || n > m_nLength)
    return false;
  m_nStart += n;
  m_nLength -= n;
  if (m_nLength == 0)
  {
    m_nStart = 0;
    if (m_nCapacity > m_nInitialSize)
      Clear();
  }
  return true;
}

void CDataStream::Clear()
{
  delete[] m_pBuffer;
  m_pBuffer = nullptr;
  m_nCapacity = 0;
  m_nLength = 0;
  m_nStart = 0;
}

}  // namespace weftio
