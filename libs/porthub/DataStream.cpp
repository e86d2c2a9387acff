#include "libs/porthub/DataStream.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr long kInitialCapacity = 1024;

}  // namespace

BOOL CDataStream::Construct()
{
  return Construct(kInitialCapacity);
}

BOOL CDataStream::Construct(long size)
{
  platform::ScopedLock guard(m_lock);
  if (size < 0) return FALSE;
  std::unique_ptr<signed char[]> buf(new (std::nothrow) signed char[size > 0 ? (size_t)size : 1]);
  if (!buf) return FALSE;
  m_buf = std::move(buf);
  m_capacity = size;
  m_begin = m_end = 0;
  return TRUE;
}

bool CDataStream::Reserve(long n)
{
  if (n <= m_capacity - m_end) return true;
  const long valid = m_end - m_begin;
  if (n > std::numeric_limits<long>::max() - valid) return false;
  const long needed = valid + n;
  if (needed <= m_capacity) {
    // Enough room once the consumed front is given back.
    std::memmove(m_buf.get(), m_buf.get() + m_begin, (size_t)valid);
  } else {
    long capacity = m_capacity > 0 ? m_capacity : kInitialCapacity;
    while (capacity < needed) capacity = capacity > std::numeric_limits<long>::max() / 2 ? needed : capacity * 2;
    std::unique_ptr<signed char[]> buf(new (std::nothrow) signed char[(size_t)capacity]);
    if (!buf) return false;
    if (valid > 0) std::memcpy(buf.get(), m_buf.get() + m_begin, (size_t)valid);
    m_buf = std::move(buf);
    m_capacity = capacity;
  }
  m_begin = 0;
  m_end = valid;
  return true;
}

long CDataStream::Write(const signed char* data, long n, unsigned long)
{
  if (!data || n <= 0) return 0;
  platform::ScopedLock guard(m_lock);
  if (!Reserve(n)) return 0;
  std::memmove(m_buf.get() + m_end, data, (size_t)n);  // data may lie in this stream's own buffer
  m_end += n;
  m_written += (unsigned long long)n;
  return n;
}

long CDataStream::Read(long n, signed char* out, unsigned long)
{
  if (!out || n <= 0) return 0;
  platform::ScopedLock guard(m_lock);
  if (m_end - m_begin < n) return 0;
  std::memcpy(out, m_buf.get() + m_begin, (size_t)n);
  m_begin += n;
  if (m_begin == m_end) m_begin = m_end = 0;
  return n;
}

BOOL CDataStream::Skip(long n)
{
  platform::ScopedLock guard(m_lock);
  if (n < 0 || m_end - m_begin < n) return FALSE;
  m_begin += n;
  if (m_begin == m_end) m_begin = m_end = 0;
  return TRUE;
}

void CDataStream::Clear()
{
  platform::ScopedLock guard(m_lock);
  m_begin = m_end = 0;
}

BOOL CDataStream::Copy(CDataStream& source)
{
  if (&source == this) {
    platform::ScopedLock guard(m_lock);
    const long valid = m_end - m_begin;
    if (valid == 0) return TRUE;
    if (!Reserve(valid)) return FALSE;  // may move the bytes: take the front after it
    std::memcpy(m_buf.get() + m_end, m_buf.get() + m_begin, (size_t)valid);
    m_end += valid;
    m_written += (unsigned long long)valid;
    return TRUE;
  }
  // Lock order: the source before this stream, the order every copying caller uses (receive or work
  // stream into a queue or send stream); no caller copies the other way round while holding both.
  platform::ScopedLock sourceGuard(source.m_lock);
  const long valid = source.GetValidDataLength();
  if (valid == 0) return TRUE;
  return Write(source.Ptr(), valid) == valid;
}

signed char* CDataStream::Ptr()
{
  platform::ScopedLock guard(m_lock);
  return m_buf ? m_buf.get() + m_begin : nullptr;
}

long CDataStream::GetValidDataLength() const
{
  platform::ScopedLock guard(m_lock);
  return m_end - m_begin;
}

long CDataStream::GetStreamBufSize() const
{
  platform::ScopedLock guard(m_lock);
  return m_capacity;
}

unsigned long long CDataStream::GetStreamWriteLength() const
{
  platform::ScopedLock guard(m_lock);
  return m_written;
}

signed char* CDataStream::GetWritePtr()
{
  platform::ScopedLock guard(m_lock);
  return m_buf ? m_buf.get() + m_end : nullptr;
}

long CDataStream::GetFreeLength() const
{
  platform::ScopedLock guard(m_lock);
  return m_capacity - m_end;
}

BOOL CDataStream::CommitWrite(long count)
{
  platform::ScopedLock guard(m_lock);
  if (count < 0 || count > m_capacity - m_end) return FALSE;
  m_end += count;
  m_written += (unsigned long long)count;
  return TRUE;
}
