/*
 * Recycles float buffers at two levels. A pool hands out buffers from its own free list first;
 * buffers that are dropped rather than released pass through CFormulaBufferDeleter into a cache of
 * the thread that drops them, where a later request on that thread can find them. The capacity
 * travels in the deleter and must stay the buffer's true size, because both levels match requests
 * against it.
 */
#include "ioview/formula/FormulaBufferPool.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The buffers let go on this thread, oldest first, with their sizes.
class ThreadBufferCache
{
public:
  ~ThreadBufferCache()
  {
    s_alive = false;
    for (auto& [count, values] : m_buffers) delete[] values;
  }

  // The cache of this thread, or null while the thread ends.
  static ThreadBufferCache* Get()
  {
    // s_alive is a separate flag because it has no destructor and can still be read after the
    // cache is destroyed; buffers dropped that late are deleted directly.
    thread_local ThreadBufferCache cache;
    return s_alive ? &cache : nullptr;
  }

  // A buffer of at least count floats and not much more (its capacity in `capacity`), newest first.
  float* Take(int count, int& capacity)
  {
    // For 1000 floats CapacityFor gives 1064 and the slack adds 62, so sizes from 1000 to 1126
    // fit; a small request can't tie up a huge buffer.
    const int64_t most = CFormulaBufferPool::CapacityFor(count) + (int64_t)count / 16;
    for (size_t i = m_buffers.size(); i-- > 0;) {
      const int size = m_buffers[i].first;
      if (size < count || size > most) continue;
      float* values = m_buffers[i].second;
      m_bytes -= Bytes(size);
      m_buffers.erase(m_buffers.begin() + (ptrdiff_t)i);
      capacity = size;
      return values;
    }
    return nullptr;
  }

  void Put(int count, float* values)
  {
    if (Bytes(count) > CFormulaBufferPool::kCacheBytes) {
      delete[] values;
      return;
    }
    // The oldest buffers go until both limits hold; the loop ends at the latest with an empty
    // cache, where the size check above guarantees room.
    while (!m_buffers.empty() &&
           (m_buffers.size() >= CFormulaBufferPool::kCacheBuffers || m_bytes + Bytes(count) > CFormulaBufferPool::kCacheBytes)) {
      m_bytes -= Bytes(m_buffers.front().first);
      delete[] m_buffers.front().second;
      m_buffers.erase(m_buffers.begin());
    }
    m_buffers.emplace_back(count, values);
    m_bytes += Bytes(count);
  }

private:
  static size_t Bytes(int count) { return sizeof(float) * (size_t)count; }

  static thread_local bool s_alive;
  std::vector<std::pair<int, float*>> m_buffers;
  size_t m_bytes = 0;
};

thread_local bool ThreadBufferCache::s_alive = true;

}  // namespace

void CFormulaBufferDeleter::operator()(float* values) const
{
  if (!values) return;
  if (ThreadBufferCache* cache = ThreadBufferCache::Get())
    cache->Put(count, values);
  else
    delete[] values;
}

// The spare room is a sixteenth, at least 64 floats: 100 becomes 164 and 3200 becomes 3400.
int CFormulaBufferPool::CapacityFor(int count)
{
  count = std::max(count, 1);
  return count + std::max(count / 16, 64);
}

CFormulaBufferPool::Buffer CFormulaBufferPool::NewBuffer(int count)
{
  count = std::max(count, 1);
  int capacity = 0;
  if (ThreadBufferCache* cache = ThreadBufferCache::Get())
    if (float* values = cache->Take(count, capacity)) {
      std::memset(values, 0, sizeof(float) * (size_t)count);
      return Buffer(values, CFormulaBufferDeleter{capacity});
    }
  capacity = CapacityFor(count);
  return Buffer(new float[(size_t)capacity](), CFormulaBufferDeleter{capacity});
}

void CFormulaBufferPool::SetSize(int count)
{
  count = std::max(count, 1);
  if (count == m_count) return;
  // Buffers with room for the new count stay (a run over one bar more reuses the previous run's).
  std::vector<Buffer> kept;
  for (Buffer& b : m_free)
    if (b.get_deleter().count >= count) kept.push_back(std::move(b));
  m_free = std::move(kept);  // the others to the thread's cache
  m_count = count;
}

CFormulaBufferPool::Buffer CFormulaBufferPool::Take(bool zero)
{
  if (!m_free.empty()) {
    Buffer b = std::move(m_free.back());
    m_free.pop_back();
    if (zero) std::memset(b.get(), 0, sizeof(float) * (size_t)m_count);
    return b;
  }
  int capacity = 0;
  // Only a caller that does without zeros may get a cached buffer uncleared; otherwise NewBuffer
  // searches the cache and clears what it finds.
  if (!zero)
    if (ThreadBufferCache* cache = ThreadBufferCache::Get())
      if (float* values = cache->Take(m_count, capacity)) return Buffer(values, CFormulaBufferDeleter{capacity});
  return NewBuffer(m_count);
}

CFormulaBufferPool::Buffer CFormulaBufferPool::Acquire()
{
  if (!m_free.empty()) return Take(false);
  return NewBuffer(m_count);
}

CFormulaBufferPool::Buffer CFormulaBufferPool::AcquireZeroed() { return Take(true); }

CFormulaBufferPool::Buffer CFormulaBufferPool::AcquireToOverwrite() { return Take(false); }
