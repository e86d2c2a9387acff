#pragma once
// CDataStream: the client socket's store of received bytes that the consumer has not taken yet. Bytes are
// appended at the back and consumed from the front; the buffer grows in steps and is given back as soon as
// it empties after having grown.
// Used by the receive path of one client only (one receive outstanding at a time): no lock.

#include "libs/weftio/zeplib/LockWin.h"

namespace weftio {

class CDataStream
{
public:
  CDataStream() = default;
  CDataStream(const CDataStream&) = delete;
  CDataStream& operator=(const CDataStream&) = delete;
  virtual ~CDataStream();

  // A value of 0 or less becomes 1024 (initial) and 5120 (step).
  void SetSizes(int initial, int step);
  // Copies the bytes behind the held ones; the count appended, -1 when growing failed, -2 when no room.
  int Append(const char* data, int length);
  // Drops n bytes from the front; false without a buffer or when fewer are held.
  bool Consume(int n);
  const char* GetData() const { return m_pBuffer ? m_pBuffer + m_nStart : nullptr; }
  int GetLength() const { return m_nLength; }
  int GetCapacity() const { return m_nCapacity; }
  void Clear();
  bool Grow(int capacity);
  bool Allocate(int size);

private:
  char* m_pBuffer = nullptr;
  int m_nCapacity = 0;
  int m_nLength = 0;
  int m_nStart = 0;
  Zeplib::LockWin m_lock;
  int m_nInitialSize = 1024;
  int m_nGrowStep = 5120;
};

}  // namespace weftio
