#pragma once
// CFileFind: lists the entries of one folder that match a wildcard pattern, with the MFC protocol:
//
//   CFileFind ff;
//   BOOL more = ff.FindFile(L"data\\*.dat");
//   while (more) { more = ff.FindNextFile(); ... ff.GetFileName() ... }
//
// The pattern's last component may hold '*' (any run of characters) and '?' (one character); "*.*"
// matches every name, with or without a dot. Names match without regard to ASCII case. As on
// Windows, "." and ".." are listed when the pattern matches them (skip them with IsDots). Entries come
// in name order (case-insensitive), so the listing does not depend on the directory order. The
// listing is taken when FindFile is called. GetFilePath and GetRoot are written with '\\'.
// One CFileFind is used by one thread at a time.

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

class CFileFind
{
public:
  CFileFind() = default;
  ~CFileFind() = default;

  // pattern nullptr means "*.*" in the current folder. TRUE when at least one entry matches.
  BOOL FindFile(LPCTSTR pattern = nullptr, DWORD unused = 0);
  // Moves to the next entry; FALSE when the entry moved to is the last one (it is still valid).
  BOOL FindNextFile();
  void Close();

  CString GetFileName() const;
  CString GetFilePath() const;
  CString GetFileTitle() const;  // the name without its extension
  CString GetRoot() const { return m_root; }
  ULONGLONG GetLength() const;
  BOOL GetLastWriteTime(CTime& time) const;
  BOOL IsDirectory() const { return MatchesMask(0x10); }
  BOOL IsDots() const;
  BOOL IsReadOnly() const { return MatchesMask(0x01); }
  BOOL IsHidden() const { return MatchesMask(0x02); }
  BOOL IsNormal() const { return MatchesMask(0x80); }
  // TRUE when the entry has any of the FILE_ATTRIBUTE_* bits of mask.
  BOOL MatchesMask(DWORD mask) const;

  // Wildcard matching as used here ('*', '?', "*.*", ASCII case ignored).
  static bool MatchPattern(const wchar_t* pattern, const wchar_t* name);

private:
  struct Entry
  {
    CString name;
    ULONGLONG length = 0;
    time_t modified = 0;
    DWORD attributes = 0;
  };
  const Entry* CurrentEntry() const;

  std::vector<Entry> m_entries;
  CString m_root;  // the folder, with '\\' separators and no trailing separator
  INT_PTR m_index = -1;
};
