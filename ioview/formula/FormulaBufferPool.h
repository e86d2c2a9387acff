#pragma once
// CFormulaBufferPool: the value buffers of one run, one float per bar, handed out and taken back as the
// handlers and statements need them, so a run allocates a buffer only when all earlier ones are in use.
//
// A buffer that is let go (a run ends, a caller deletes a result) goes to a small cache of the thread
// that lets it go, and the next run of that thread takes it instead of asking the system for fresh pages:
// a chart recomputing after a new bar, a screening worker going through a market. A buffer from the
// cache is zeroed before it is handed out, as a new one is, unless its owner writes every bar it lets be
// read (AcquireToOverwrite: a handler's result, read only within its valid range, and handed to a caller
// only with the bars outside that range overwritten), so no run ever sees another run's values.
// A buffer taken again within its run holds values of that run outside the range its new owner writes;
// no reader looks at them (validity is the range).
//
// One pool per compute object, one thread; the cache belongs to the thread.

#include <cstddef>
#include <memory>
#include <vector>

// Deletes a value buffer into the current thread's cache (or frees it when the cache is full).
struct CFormulaBufferDeleter
{
  int count = 0;  // floats in the buffer (its capacity)
  void operator()(float* values) const;
};

class CFormulaBufferPool
{
public:
  using Buffer = std::unique_ptr<float[], CFormulaBufferDeleter>;

  CFormulaBufferPool() = default;
  CFormulaBufferPool(const CFormulaBufferPool&) = delete;
  CFormulaBufferPool& operator=(const CFormulaBufferPool&) = delete;

  // The bar count every buffer holds at least; buffers with less room are let go.
  void SetSize(int count);
  int GetSize() const { return m_count; }

  // Zeroed unless it was used before in this run.
  Buffer Acquire();
  // Zeroed.
  Buffer AcquireZeroed();
  // Not zeroed: for an owner that writes every entry before anyone reads one.
  Buffer AcquireToOverwrite();
  void Release(Buffer b)
  {
    if (b) m_free.push_back(std::move(b));
  }

  // A buffer of at least `count` floats, the first `count` zeroed, owned by the caller (result records).
  // Its capacity (the deleter's count) leaves room for a few more bars, so the next run over one bar more
  // takes it from the thread's cache.
  static Buffer NewBuffer(int count);
  static int CapacityFor(int count);

  // Limits of the per-thread cache.
  static constexpr size_t kCacheBuffers = 64;
  static constexpr size_t kCacheBytes = 16u << 20;

private:
  Buffer Take(bool zero);

  int m_count = 0;
  std::vector<Buffer> m_free;
};
