#pragma once
// CSocketSendStream: the send stream of a socket client. It is a CDataStream whose appending operations
// also wake the client's sender, so bytes appended through the reference that GetSendStream() returns go
// out without waiting for anything else. Append through that reference (its static type): the wake-up
// is not virtual.
//
// Threads: any thread may append while the library drains the stream from the front on its own threads.

#include <functional>

#include "libs/porthub/DataStream.h"

class CSocketSendStream : public CDataStream
{
public:
  CSocketSendStream() = default;

  long Write(const signed char* data, long n, unsigned long flag = 0);
  BOOL Copy(CDataStream& source);
  BOOL CommitWrite(long count);

  // Set once by the owning client before the stream is handed out; called after every append.
  void SetWakeUp(std::function<void()> wakeUp) { m_wakeUp = std::move(wakeUp); }

private:
  void WakeUp()
  {
    if (m_wakeUp) m_wakeUp();
  }

  std::function<void()> m_wakeUp;
};
