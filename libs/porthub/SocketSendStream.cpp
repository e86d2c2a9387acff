/*
 * Each append runs the base stream's operation first and wakes the sender only if that reports
 * success, because the sender takes whatever the stream already holds.
 */
#include "libs/porthub/SocketSendStream.h"

long CSocketSendStream::Write(const signed char* data, long n, unsigned long flag)
{
  const long written = CDataStream::Write(data, n, flag);
  if (written > 0) WakeUp();
  return written;
}

BOOL CSocketSendStream::Copy(CDataStream& source)
{
  const BOOL copied = CDataStream::Copy(source);
  if (copied) WakeUp();
  return copied;
}

BOOL CSocketSendStream::CommitWrite(long count)
{
  const BOOL committed = CDataStream::CommitWrite(count);
  if (committed && count > 0) WakeUp();
  return committed;
}
