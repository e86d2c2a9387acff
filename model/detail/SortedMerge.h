#pragma once
// The merge of a sorted answer into a sorted cache, shared by the K-line and the tick caches. The answer
// is authoritative for the time range it covers. Whole records move with block copies.

#include <algorithm>

#include "platform/core/Array.h"

namespace model::detail {

// Replaces removeCount elements at pos by the n elements at src, moving the tail once.
template <class T>
void Splice(CArray<T, const T&>& a, int pos, int removeCount, const T* src, int n)
{
  const int size = (int)a.GetSize();
  const int newSize = size - removeCount + n;
  if (n > removeCount) {
    a.SetSize(newSize);
    T* p = a.GetData();
    std::move_backward(p + pos + removeCount, p + size, p + newSize);
  } else if (n < removeCount) {
    T* p = a.GetData();
    std::move(p + pos + removeCount, p + size, p + pos + n);
    a.SetSize(newSize);
  }
  if (n > 0) std::copy(src, src + n, a.GetData() + pos);
}

// Keeps the newest max elements.
template <class T>
void KeepNewest(CArray<T, const T&>& a, int max)
{
  if (a.GetSize() > max) Splice(a, 0, (int)a.GetSize() - max, (const T*)nullptr, 0);
}

// Ops supplies: Key(element), CoveredRange(cache, count, first key, last key, c, d) and Same(a, b).
template <class T, class Ops>
bool MergeSorted(CArray<T, const T&>& cache, const T* answer, int n, const Ops& ops)
{
  if (!answer || n <= 0) return false;
  const int count = (int)cache.GetSize();
  if (count == 0) {
    Splice(cache, 0, 0, answer, n);
    return true;
  }
  const auto& first = ops.Key(answer[0]);
  const auto& last = ops.Key(answer[n - 1]);
  if (first > ops.Key(cache[count - 1])) {
    Splice(cache, count, 0, answer, n);
    return true;
  }
  if (last < ops.Key(cache[0])) {
    Splice(cache, 0, 0, answer, n);
    return true;
  }
  int c = -1, d = -1;
  ops.CoveredRange(cache.GetData(), count, first, last, c, d);
  if (c < 0 || d < 0) return false;
  if (d < c) {  // the answer falls into a gap of the cache
    Splice(cache, c, 0, answer, n);
    return true;
  }
  if (n == d - c + 1 && std::equal(answer, answer + n, cache.GetData() + c, [&](const T& x, const T& y) { return ops.Same(x, y); }))
    return true;
  Splice(cache, c, d - c + 1, answer, n);
  return true;
}

}  // namespace model::detail
