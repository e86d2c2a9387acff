#pragma once
// CGrowBuffer: the growable byte buffer in which the trading API assembles packets and tables. Storage grows
// in whole blocks (the block forced into 1..4096) and is zero-filled when made. A grow that cannot be
// satisfied fails and leaves the content as it was; Append reports it, so a request is never sent short.
// Owned by one caller at a time; no lock.

namespace ordrix {

class CGrowBuffer
{
public:
  explicit CGrowBuffer(int block = 1024) : m_nBlock(block) {}
  CGrowBuffer(const CGrowBuffer&) = delete;
  CGrowBuffer& operator=(const CGrowBuffer&) = delete;
  ~CGrowBuffer() { Free(); }

  // The most content this buffer may hold (bytes); going beyond it fails like a failed allocation.
  void SetLimit(int bytes) { m_nLimit = bytes; }

  // Room for at least needed bytes; false for 0 or less, or when the storage cannot be made.
  bool Grow(int needed);
  // false (and nothing added) when the buffer cannot hold the bytes.
  bool Append(const void* bytes, int count);
  void Free();

  const char* Data() const { return m_pData; }
  char* Data() { return m_pData; }
  int Length() const { return m_nLength; }
  int Capacity() const { return m_nCapacity; }

private:
  char* m_pData = nullptr;
  int m_nCapacity = 0;
  int m_nBlock;
  int m_nLength = 0;
  int m_nLimit = 0x7FFFFFFF;
};

}  // namespace ordrix
