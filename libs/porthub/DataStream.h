#pragma once
// CDataStream: the growable byte buffer of the socket library. Received bytes are appended to a
// connection's receive stream and cut off its front; request packets are built in one and appended to
// the send stream; a packet decoder builds its work stream in one.
//
// Bytes are taken from the front (Read, Skip) and appended at the back (Write, Copy, or an in-place
// write through GetWritePtr and CommitWrite). The stream grows as needed; Construct(size) allocates a
// stream at its final size so that a writer who knows it never makes the buffer move.
//
// Threads: every operation takes the stream's own recursive lock, so any thread may append to a send
// stream while the library drains it. A consumer that must see several operations as one (look at the
// front bytes, then drop what it took) holds Lock() / UnLock() around them. Pointers from Ptr and
// GetWritePtr stay valid only while the holder keeps the lock and does not write.

#include <cstdint>
#include <memory>

#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

class CDataStream
{
public:
  CDataStream() = default;
  ~CDataStream() = default;
  CDataStream(const CDataStream&) = delete;
  CDataStream& operator=(const CDataStream&) = delete;

  // Makes the stream usable, empty, with a small initial capacity (or exactly size bytes). Nonzero when
  // usable; a negative size or an allocation failure gives 0.
  BOOL Construct();
  BOOL Construct(long size);

  // Appends n bytes; returns the number appended (n on success, 0 on failure or when n <= 0). The flag
  // is reserved; callers pass 0 or 1.
  long Write(const signed char* data, long n, unsigned long flag = 0);
  // Takes up to n bytes from the front into out; returns the number taken, which is less than n only
  // when fewer bytes are held (nothing is taken then).
  long Read(long n, signed char* out, unsigned long flag = 0);
  // Drops n bytes from the front; 0 (nothing dropped) when fewer are held or n is negative.
  BOOL Skip(long n);
  // Drops every held byte; the capacity stays.
  void Clear();
  // Appends the valid bytes of source; 0 on failure. Copying a stream into itself doubles its bytes.
  BOOL Copy(CDataStream& source);

  void Lock() { m_lock.Lock(); }
  void UnLock() { m_lock.Unlock(); }

  // The first valid byte (nullptr while nothing was ever allocated).
  signed char* Ptr();
  long GetValidDataLength() const;
  // Capacity: the bytes the stream holds before it has to grow.
  long GetStreamBufSize() const;
  // Every byte ever appended since construction; never falls.
  unsigned long long GetStreamWriteLength() const;

  // In-place writing: the byte after the last valid one and the room left before the stream must grow.
  // Write at most GetFreeLength() bytes there, then CommitWrite(count) makes them valid (0 when count
  // exceeds the room).
  signed char* GetWritePtr();
  long GetFreeLength() const;
  BOOL CommitWrite(long count);

private:
  // Makes room for n more bytes at the back (moving the valid bytes to the front or growing).
  bool Reserve(long n);

  mutable CCriticalSection m_lock;
  std::unique_ptr<signed char[]> m_buf;
  long m_capacity = 0;
  long m_begin = 0;  // first valid byte
  long m_end = 0;    // one past the last valid byte
  unsigned long long m_written = 0;
};
