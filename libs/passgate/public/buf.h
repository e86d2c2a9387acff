#pragma once
// buf: a growable byte buffer with a growth granularity (default 1024, kept within 1 to 4096).
// Not thread-safe; one owner.

#include <cstddef>
#include <cstdint>
#include <memory>

class buf
{
public:
  explicit buf(int granularity = 1024);
  buf(const buf& other);
  buf& operator=(const buf& other);
  bool operator==(const buf& other) const;
  bool operator!=(const buf& other) const { return !(*this == other); }

  void init(int granularity);
  // Makes room for at least max(size, 1024) bytes; a buffer that has to grow for it is emptied.
  bool reserve(size_t size);
  // Grows to size rounded up to the granularity, keeping the used bytes.
  bool grow(size_t size);
  // False for a null pointer or a length below 1.
  bool append(const void* data, int length);
  // Used length 0; with release the memory is freed too.
  void clear(bool release = false);

  const uint8_t* data() const { return m_data.get(); }
  uint8_t* data() { return m_data.get(); }
  size_t size() const { return m_used; }
  size_t capacity() const { return m_capacity; }
  int granularity() const { return m_granularity; }

private:
  std::unique_ptr<uint8_t[]> m_data;
  size_t m_capacity = 0;
  int m_granularity = 1024;
  size_t m_used = 0;
};
