#pragma once
// CDataStream: the byte stream the sessions collect received bytes in. Bytes are appended at the end and
// consumed from the front (Skip); the buffer grows in steps and is released once it ran empty after
// growing beyond its initial size.
//
// One thread at a time; Lock/Unlock serve users that share a stream between threads.

#include "common/CriticalLock.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CDataStream
{
public:
  explicit CDataStream(int initialSize = 1024, int growStep = 5120);
  virtual ~CDataStream() = default;
  CDataStream(const CDataStream&) = delete;
  CDataStream& operator=(const CDataStream&) = delete;

  // 0 or less selects 1024, respectively 5120.
  void SetSize(int initialSize, int growStep);
  // A new empty buffer of that capacity; false below 1.
  bool Allocate(int size);
  // Returns the length appended, the length itself when it is 0 or less, -1 when growing failed.
  int Append(const void* data, int length);
  // False when n exceeds the held length.
  bool Skip(int n);
  const uint8_t* GetData() const;
  int GetLength() const { return (int)m_held; }
  int GetCapacity() const { return (int)m_capacity; }
  void Lock() { m_lock.Lock(); }
  void Unlock() { m_lock.Unlock(); }
  // Empties, keeping the memory.
  void Empty();
  // Releases the memory and empties.
  void Free();
  // False when the new capacity is below the held length; moves the held bytes to the front.
  bool Grow(int capacity);

private:
  std::unique_ptr<uint8_t[]> m_data;
  size_t m_capacity = 0;
  size_t m_held = 0;
  size_t m_offset = 0;
  CCriticalLock m_lock;
  int m_initialSize = 1024;
  int m_growStep = 5120;
};
