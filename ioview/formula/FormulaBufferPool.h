#pragma once
// CFormulaBufferPool: the value buffers of one run, one float per bar, handed out and taken back as the
// handlers and statements need them, so a run allocates a buffer only when all earlier ones are in use.
//
// A new buffer is zeroed. A buffer taken again holds values of the same run outside the range its new
// owner writes; no reader looks at them (validity is the range), and AcquireZeroed is there for the
// owners that must start from zeros.
//
// One pool per compute object, one thread.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

class CFormulaBufferPool
{
public:
  using Buffer = std::unique_ptr<float[]>;

  // The size of every buffer; buffers of another size are dropped.
  void SetSize(int count)
  {
    if (count == m_count) return;
    m_count = std::max(count, 0);
    m_free.clear();
  }
  int GetSize() const { return m_count; }

  Buffer Acquire()
  {
    if (m_free.empty()) return Buffer(new float[(size_t)std::max(m_count, 1)]());
    Buffer b = std::move(m_free.back());
    m_free.pop_back();
    return b;
  }
  Buffer AcquireZeroed()
  {
    if (m_free.empty()) return Acquire();
    Buffer b = Acquire();
    std::memset(b.get(), 0, sizeof(float) * (size_t)m_count);
    return b;
  }
  void Release(Buffer b)
  {
    if (b) m_free.push_back(std::move(b));
  }

private:
  int m_count = 0;
  std::vector<Buffer> m_free;
};
