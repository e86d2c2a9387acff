#pragma once
// CFile: a binary file with the MFC interface over a POSIX descriptor. Paths as in FileSystem.h
// ('\\' separators, names found regardless of ASCII case). Failures do not throw: Open returns FALSE
// (with the cause in the optional CFileException and in GetLastError), Write returns FALSE, Read
// returns the bytes actually read. Share flags are accepted and have no effect (no mandatory locks).
// One CFile is used by one thread at a time.

#include <cstdint>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// The reason an Open failed (a plain record here: nothing is thrown).
class CFileException
{
public:
  enum
  {
    none = 0,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  int m_cause = none;
  LONG m_lOsError = 0;  // the Windows error code (GetLastError)
  CString m_strFileName;
};

class CFile
{
public:
  enum OpenFlags : UINT
  {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens at once; check IsOpen() (the MFC constructor would throw on failure).
  CFile(LPCTSTR fileName, UINT openFlags) { Open(fileName, openFlags); }
  ~CFile() { Close(); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeCreate creates the file (emptying an existing one unless modeNoTruncate); without it the file
  // must exist. Opening an open CFile closes the earlier file first.
  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  void Close();
  void Abort() { Close(); }
  bool IsOpen() const { return m_fd >= 0; }

  // Bytes read; fewer than count only at the end of the file or on an error.
  UINT Read(void* buffer, UINT count);
  // All count bytes or FALSE.
  BOOL Write(const void* buffer, UINT count);
  // The new position from the start, or (ULONGLONG)-1 on failure (before the start, closed file).
  ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  BOOL SetLength(ULONGLONG newLength);
  BOOL Flush();

  // The path as given to Open, its last component, and that without its extension.
  CString GetFilePath() const { return m_path; }
  CString GetFileName() const;
  CString GetFileTitle() const;
  int GetHandle() const { return m_fd; }

  static BOOL Rename(LPCTSTR oldName, LPCTSTR newName);
  static BOOL Remove(LPCTSTR fileName);

private:
  int m_fd = -1;
  CString m_path;
};
