#pragma once
// CMmiBytes: the owned byte buffer of a message (payloads, files, opaque blocks). It knows its own size and
// copies deeply, so a message that holds one copies with the defaulted operations and never shares or
// over-reads a buffer; the message's own length member tells how many of the bytes are payload.
// Every buffer carries one zero byte after its last byte, so text payloads stay terminated.
// Value type; one owner thread at a time.

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/core/WinTypes.h"

class CMmiBytes
{
public:
  CMmiBytes() = default;
  CMmiBytes(const CMmiBytes& other) { Assign(other.get(), other.m_size); }
  CMmiBytes(CMmiBytes&& other) noexcept : m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)) {}
  CMmiBytes& operator=(const CMmiBytes& other)
  {
    if (this != &other) Assign(other.get(), other.m_size);
    return *this;
  }
  CMmiBytes& operator=(CMmiBytes&& other) noexcept
  {
    m_data = std::move(other.m_data);
    m_size = std::exchange(other.m_size, 0);
    return *this;
  }

  // Replaces the content with a copy of len bytes; nothing is held afterwards when src is null or len 0.
  // The buffer held before is freed.
  void Assign(const BYTE* src, size_t len)
  {
    if (!src || len == 0) {
      reset();
      return;
    }
    std::unique_ptr<BYTE[]> copy(new BYTE[len + 1]);  // src may lie in the buffer being replaced
    std::memcpy(copy.get(), src, len);
    copy[len] = 0;
    m_data = std::move(copy);
    m_size = len;
  }

  // Replaces the content with len bytes for the caller to fill (all zero at first) and returns them.
  BYTE* Allocate(size_t len)
  {
    reset();
    if (len == 0) return nullptr;
    m_data.reset(new BYTE[len + 1]());
    m_size = len;
    return m_data.get();
  }

  void reset()
  {
    m_data.reset();
    m_size = 0;
  }

  BYTE* get() const { return m_data.get(); }
  size_t size() const { return m_size; }
  BYTE& operator[](size_t index) const { return m_data[index]; }
  explicit operator bool() const { return m_data != nullptr; }
  friend bool operator==(const CMmiBytes& bytes, std::nullptr_t) { return !bytes.m_data; }

private:
  std::unique_ptr<BYTE[]> m_data;
  size_t m_size = 0;  // bytes held, the zero byte after them not counted
};
