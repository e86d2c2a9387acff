/*
 * Takes a sorted snapshot of one folder and then walks it. FindFile splits the pattern into folder
 * and mask, reads the matching entries into m_entries and sets m_root; FindNextFile moves m_index,
 * and the getters read the entry through CurrentEntry. The index starts at -1, so FindNextFile
 * must run once before the getters have an entry; until then they return empty values, 0 or FALSE.
 */
#include "platform/core/FileFind.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

namespace {

wchar_t Fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? (wchar_t)(c - L'A' + L'a') : c; }

bool Match(const wchar_t* p, const wchar_t* n)
{
  // Iterative glob with backtracking to the last '*'.
  const wchar_t* star = nullptr;
  // The name position from which the last '*' is retried. The star first stands for nothing and
  // takes one more character at each mismatch.
  const wchar_t* resume = nullptr;
  while (*n) {
    if (*p == L'*') {
      star = p++;
      resume = n;
    } else if (*p == L'?' || (*p && Fold(*p) == Fold(*n))) {
      ++p;
      ++n;
    } else if (star) {
      // With pattern "a*b" and name "axbb", 'x' fails against 'b', so the star takes "x". The
      // first 'b' then matches but the pattern ends too early, so the star takes "xb" and the last
      // 'b' completes the match.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == L'*') ++p;
  return *p == 0;
}

int CompareNames(const CString& a, const CString& b)
{
  const wchar_t* x = a.GetString();
  const wchar_t* y = b.GetString();
  for (;; ++x, ++y) {
    wchar_t cx = Fold(*x), cy = Fold(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    // Names equal but for case can share a folder here; the exact comparison gives them a fixed
    // order too.
    if (!cx) return a.Compare(b);
  }
}

}  // namespace

bool CFileFind::MatchPattern(const wchar_t* pattern, const wchar_t* name)
{
  if (!pattern || !name) return false;
  // Taken literally, "*.*" would demand a dot and miss a name such as "README".
  if (wcscmp(pattern, L"*.*") == 0) return true;
  return Match(pattern, name);
}

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD)
{
  Close();
  CString full(pattern && *pattern ? pattern : L"*.*");
  int sep = std::max(full.ReverseFind(L'\\'), full.ReverseFind(L'/'));
  // The separator stays with the folder: "data\\*.dat" gives "data\\" and "*.dat". For "\\*.txt"
  // the folder is thus the root and not empty, which would mean the current folder.
  CString folder = sep >= 0 ? full.Left(sep + 1) : CString();
  CString mask = full.Mid(sep + 1);
  if (mask.IsEmpty()) mask = L"*.*";

  std::string nativeFolder = platform::NativePath(folder.IsEmpty() ? L"." : folder.GetString());
  DIR* dir = opendir(nativeFolder.c_str());
  if (!dir) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  // The root is absolute, as MFC reports it.
  std::string absolute = nativeFolder;
  if (absolute.empty() || absolute[0] != '/') {
    CString cwd = platform::GetCurrentFolder();
    std::string base = platform::NativePathAsWritten(cwd);
    // With the current folder /home/u, the folder "data/" becomes /home/u/data/, and the steps
    // below drop the final slash.
    absolute = (absolute.empty() || absolute == "." || absolute == "./") ? base : base + "/" + absolute;
  }
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  if (absolute.size() >= 2 && absolute.compare(absolute.size() - 2, 2, "/.") == 0) absolute.resize(absolute.size() - 2);
  m_root = platform::WindowsPath(absolute);

  while (dirent* e = readdir(dir)) {
    CString name(platform::Utf8ToWide(e->d_name));
    if (!MatchPattern(mask, name)) continue;
    Entry entry;
    entry.name = name;
    std::string path = nativeFolder + (nativeFolder.empty() || nativeFolder.back() == '/' ? "" : "/") + e->d_name;
    struct stat st;
    // stat follows links, so a link to a folder is listed as a folder. When it fails, as for a
    // link whose target is gone, the entry is still listed, with length and time 0.
    if (stat(path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) entry.attributes |= 0x10;
      else entry.length = (ULONGLONG)st.st_size;
      entry.modified = st.st_mtime;
      if (access(path.c_str(), W_OK) != 0) entry.attributes |= 0x01;
    }
    if (e->d_name[0] == '.' && strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
      entry.attributes |= 0x02;
    if (!(entry.attributes & ~0x01u)) entry.attributes |= 0x80;
    m_entries.push_back(std::move(entry));
  }
  closedir(dir);
  std::sort(m_entries.begin(), m_entries.end(),
            [](const Entry& a, const Entry& b) { return CompareNames(a.name, b.name) < 0; });
  if (m_entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL CFileFind::FindNextFile()
{
  // With two entries the first call moves to index 0 and returns TRUE, the second moves to index 1
  // and returns FALSE. Further calls return FALSE and stay on the last entry.
  if (m_index + 1 >= (INT_PTR)m_entries.size()) return FALSE;
  ++m_index;
  return m_index + 1 < (INT_PTR)m_entries.size();
}

void CFileFind::Close()
{
  m_entries.clear();
  m_root.Empty();
  m_index = -1;
}

const CFileFind::Entry* CFileFind::CurrentEntry() const
{
  // The pointer leads into m_entries, so it holds only until the next FindFile or Close.
  if (m_index < 0 || m_index >= (INT_PTR)m_entries.size()) return nullptr;
  return &m_entries[(size_t)m_index];
}

CString CFileFind::GetFileName() const
{
  const Entry* e = CurrentEntry();
  return e ? e->name : CString();
}

CString CFileFind::GetFilePath() const
{
  const Entry* e = CurrentEntry();
  if (!e) return CString();
  // The root folder already ends in a separator; adding another would give "\\\\name".
  if (m_root == L"\\") return m_root + e->name;
  return m_root + L"\\" + e->name;
}

CString CFileFind::GetFileTitle() const
{
  CString name = GetFileName();
  int dot = name.ReverseFind(L'.');
  return dot > 0 ? name.Left(dot) : name;
}

ULONGLONG CFileFind::GetLength() const
{
  const Entry* e = CurrentEntry();
  return e ? e->length : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
  const Entry* e = CurrentEntry();
  if (!e) return FALSE;
  time = CTime(e->modified);
  return TRUE;
}

BOOL CFileFind::IsDots() const
{
  const Entry* e = CurrentEntry();
  return e && IsDirectory() && (e->name == L"." || e->name == L"..");
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
  const Entry* e = CurrentEntry();
  return e && (e->attributes & mask) != 0;
}
