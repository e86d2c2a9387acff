#pragma once
// CDebugLog: the program's debug log, one file per run in the folder "LogTest//" named after the moment the log
// was created (LogTest//Login_MMDD_HH_MM_SS.txt), one time-stamped GBK line per Write ("HH:MM:SS: text" and
// CR LF), flushed at once so the file is complete when the program stops unexpectedly.
//
// The log opens only when the marker file "qlnxdebug" exists in the working directory at its creation; without
// it the whole run writes nothing and creates no folder. Write is cheap while the log is closed (no formatting).
//
// Threads: Instance and Write from any thread; the writes are serialised by the log's lock.

#include <cstdio>

#include "common/CriticalLock.h"
#include "common/TraceText.h"
#include "platform/core/String.h"

class CTime;

class CDebugLog
{
public:
  // The process's one log, created on the first call; never null, never destroyed.
  static CDebugLog* Instance();

  // Opens a log in the working directory as Instance does (tests make their own).
  CDebugLog();
  virtual ~CDebugLog();
  CDebugLog(const CDebugLog&) = delete;
  CDebugLog& operator=(const CDebugLog&) = delete;

  bool IsOpen() const { return m_pFile != nullptr; }

  // Formats one line (wide printf conventions, type-safe) and appends it.
  template <class... Args>
  void Write(const wchar_t* format, const Args&... args)
  {
    if (!trace_detail::IsTraceOn(false) || !m_pFile)
      return;
    WriteText(CString::Formatted(format, args...));
  }

  // The current local time as "HH:MM:SS".
  static CString GetTimeText();
  // "LogTest//Login_MMDD_HH_MM_SS.txt" for a log created at that local time.
  static CString MakeFileName(const CTime& created);

private:
  void WriteText(CString text);

  FILE* m_pFile = nullptr;
  CCriticalLock m_lock;
};
