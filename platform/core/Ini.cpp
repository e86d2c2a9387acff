#include "platform/core/Ini.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"

namespace {

std::mutex& IniMutex()
{
  static std::mutex* m = new std::mutex;
  return *m;
}

enum class Encoding { Utf8, Utf8Bom, Utf16Le };

// A settings file as lines of text, with what is needed to write it back the same way.
struct IniText
{
  std::vector<std::wstring> lines;
  Encoding encoding = Encoding::Utf8;
  bool crlf = false;
  bool exists = false;
};

bool IsValidUtf8(std::string_view s)
{
  for (size_t i = 0; i < s.size();) {
    unsigned char c = (unsigned char)s[i];
    size_t more;
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    if (s.size() - i - 1 < more) return false;
    for (size_t k = 1; k <= more; ++k)
      if (((unsigned char)s[i + k] & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

bool ReadAll(const std::string& path, std::string& bytes)
{
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[16384];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, (size_t)n);
  }
  close(fd);
  return true;
}

IniText Load(const std::string& path)
{
  IniText ini;
  std::string bytes;
  if (!ReadAll(path, bytes)) return ini;
  ini.exists = true;
  std::wstring text;
  if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
    ini.encoding = Encoding::Utf16Le;
    text = platform::Utf16LeToWide(std::string_view(bytes).substr(2));
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    ini.encoding = Encoding::Utf8Bom;
    text = platform::Utf8ToWide(std::string_view(bytes).substr(3));
  } else if (IsValidUtf8(bytes)) {
    text = platform::Utf8ToWide(bytes);
  } else {
    text = platform::GbkToWide(bytes);  // an older file in the ANSI code page
  }
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') {
      line.pop_back();
      if (first) ini.crlf = true;
    }
    if (first && end < text.size()) first = false;
    ini.lines.push_back(std::move(line));
    start = end + 1;
  }
  return ini;
}

bool Store(const std::string& path, const IniText& ini)
{
  std::wstring text;
  for (const auto& line : ini.lines) {
    text += line;
    text += ini.crlf ? L"\r\n" : L"\n";
  }
  std::string bytes;
  switch (ini.encoding) {
    case Encoding::Utf16Le: bytes = "\xFF\xFE" + platform::WideToUtf16Le(text); break;
    case Encoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + platform::WideToUtf8(text); break;
    case Encoding::Utf8: bytes = platform::WideToUtf8(text); break;
  }
  std::string temp = path + ".tmpXXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    platform::SetLastErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
    return false;
  }
  struct stat st;
  fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += (size_t)n;
  }
  if (close(fd) != 0 && !err) err = errno;
  if (!err && rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    unlink(temp.c_str());
    platform::SetLastErrorFromErrno(err);
    return false;
  }
  return true;
}

std::wstring Trim(std::wstring_view s)
{
  size_t a = 0, b = s.size();
  while (a < b && std::iswspace((wint_t)s[a])) ++a;
  while (b > a && std::iswspace((wint_t)s[b - 1])) --b;
  return std::wstring(s.substr(a, b - a));
}

bool SameName(const std::wstring& a, const wchar_t* b)
{
  return CString(a).CompareNoCase(b) == 0;
}

// The section name of a "[name]" line.
bool SectionOf(const std::wstring& line, std::wstring& name)
{
  std::wstring t = Trim(line);
  if (t.empty() || t[0] != L'[') return false;
  size_t close = t.find(L']');
  if (close == std::wstring::npos) return false;
  name = Trim(std::wstring_view(t).substr(1, close - 1));
  return true;
}

// Key and raw value of a "key=value" line.
bool EntryOf(const std::wstring& line, std::wstring& key, std::wstring* value)
{
  size_t eq = line.find(L'=');
  if (eq == std::wstring::npos) return false;
  std::wstring section;
  if (SectionOf(line, section)) return false;
  key = Trim(std::wstring_view(line).substr(0, eq));
  if (value) *value = Trim(std::wstring_view(line).substr(eq + 1));
  return true;
}

// Lines [begin, end) of the first section named section: begin is the header line.
bool FindSection(const IniText& ini, const wchar_t* section, size_t& begin, size_t& end)
{
  std::wstring name;
  for (size_t i = 0; i < ini.lines.size(); ++i) {
    if (!SectionOf(ini.lines[i], name) || !SameName(name, section)) continue;
    begin = i;
    end = i + 1;
    while (end < ini.lines.size() && !SectionOf(ini.lines[end], name)) ++end;
    return true;
  }
  return false;
}

bool FindKey(const IniText& ini, size_t begin, size_t end, const wchar_t* key, size_t& line, std::wstring* value)
{
  std::wstring k;
  for (size_t i = begin + 1; i < end; ++i) {
    if (EntryOf(ini.lines[i], k, value) && SameName(k, key)) {
      line = i;
      return true;
    }
  }
  return false;
}

std::wstring Unquote(const std::wstring& v)
{
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::vector<CString> SectionNames(const IniText& ini)
{
  std::vector<CString> names;
  std::wstring name;
  for (const auto& line : ini.lines)
    if (SectionOf(line, name)) names.emplace_back(name);
  return names;
}

std::vector<CString> KeyNames(const IniText& ini, const wchar_t* section)
{
  std::vector<CString> names;
  size_t begin, end;
  if (!FindSection(ini, section, begin, end)) return names;
  std::wstring key;
  for (size_t i = begin + 1; i < end; ++i)
    if (EntryOf(ini.lines[i], key, nullptr)) names.emplace_back(key);
  return names;
}

IniText LoadLocked(LPCTSTR fileName) { return Load(platform::NativePath(fileName)); }

// The result of a GetPrivateProfileString: a value, or a list of names.
struct Lookup
{
  std::wstring text;
  bool isList = false;
};

Lookup Read(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR fileName)
{
  IniText ini;
  {
    std::lock_guard<std::mutex> lock(IniMutex());
    ini = LoadLocked(fileName);
  }
  Lookup r;
  if (!section || !key) {
    r.isList = true;
    for (const auto& name : section ? KeyNames(ini, section) : SectionNames(ini)) {
      r.text += name.Str();
      r.text += L'\0';
    }
    return r;
  }
  size_t begin, end, line;
  std::wstring value;
  if (FindSection(ini, section, begin, end) && FindKey(ini, begin, end, key, line, &value)) {
    r.text = Unquote(value);
    return r;
  }
  r.text = defaultValue ? defaultValue : L"";
  while (!r.text.empty() && std::iswspace((wint_t)r.text.back())) r.text.pop_back();
  return r;
}

}  // namespace

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName)
{
  if (!buffer || size == 0) return 0;
  Lookup r = Read(section, key, defaultValue, fileName);
  if (!r.isList) {
    size_t n = r.text.size() < size - 1 ? r.text.size() : size - 1;
    std::wmemcpy(buffer, r.text.data(), n);
    buffer[n] = 0;
    return (DWORD)n;
  }
  // r.text holds each name with its NUL; the list ends with one more NUL.
  if (r.text.size() + 1 <= size) {
    std::wmemcpy(buffer, r.text.data(), r.text.size());
    buffer[r.text.size()] = 0;
    if (r.text.empty() && size > 1) buffer[1] = 0;
    return (DWORD)r.text.size();
  }
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  std::wmemcpy(buffer, r.text.data(), size - 2);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, CString& out, LPCTSTR fileName)
{
  Lookup r = Read(section, key, defaultValue, fileName);
  out = CString(std::move(r.text));
  return (DWORD)out.GetLength();
}

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName)
{
  if (!section || !key) return (UINT)defaultValue;
  Lookup r = Read(section, key, L"", fileName);
  if (r.text.empty()) return (UINT)defaultValue;
  const wchar_t* p = r.text.c_str();
  bool negative = false;
  if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
  long long v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    v = v * 10 + (*p - L'0');
    if (v > 0xFFFFFFFFll) v = 0xFFFFFFFFll;  // saturate instead of overflowing
  }
  return (UINT)(negative ? -v : v);
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName)
{
  if (!section && !key && !value) return TRUE;  // a flush request: files are always written through
  if (!section || !fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A name with a line break (or a key with '=') could never be found again and would inject lines
  // into the file; such calls are refused. Line breaks inside a value become spaces for the same reason.
  auto breaksLine = [](LPCTSTR t) { return t && (wcschr(t, L'\n') || wcschr(t, L'\r')); };
  if (breaksLine(section) || wcschr(section, L']') || breaksLine(key) || (key && wcschr(key, L'='))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::wstring safeValue = value ? value : L"";
  for (wchar_t& c : safeValue)
    if (c == L'\n' || c == L'\r') c = L' ';

  std::lock_guard<std::mutex> lock(IniMutex());
  std::string path = platform::NativePath(fileName);
  IniText ini = Load(path);
  size_t begin = 0, end = 0, line = 0;
  bool haveSection = FindSection(ini, section, begin, end);
  if (!key) {
    if (!haveSection) return TRUE;
    ini.lines.erase(ini.lines.begin() + (long)begin, ini.lines.begin() + (long)end);
    return Store(path, ini);
  }
  bool haveKey = haveSection && FindKey(ini, begin, end, key, line, nullptr);
  if (!value) {
    if (!haveKey) return TRUE;
    ini.lines.erase(ini.lines.begin() + (long)line);
    return Store(path, ini);
  }
  std::wstring entry = std::wstring(key) + L"=" + safeValue;
  if (haveKey) {
    if (ini.lines[line] == entry) return TRUE;
    ini.lines[line] = entry;
  } else if (haveSection) {
    // After the section's last entry, before the blank lines that separate it from the next one.
    size_t at = end;
    while (at > begin + 1 && Trim(ini.lines[at - 1]).empty()) --at;
    ini.lines.insert(ini.lines.begin() + (long)at, entry);
  } else {
    if (!ini.lines.empty() && !Trim(ini.lines.back()).empty()) ini.lines.emplace_back();
    ini.lines.push_back(L"[" + std::wstring(section) + L"]");
    ini.lines.push_back(entry);
  }
  return Store(path, ini);
}

namespace platform {

std::vector<CString> GetProfileSectionNames(LPCTSTR fileName)
{
  std::lock_guard<std::mutex> lock(IniMutex());
  return SectionNames(LoadLocked(fileName));
}

std::vector<CString> GetProfileKeyNames(LPCTSTR section, LPCTSTR fileName)
{
  if (!section) return {};
  std::lock_guard<std::mutex> lock(IniMutex());
  return KeyNames(LoadLocked(fileName), section);
}

}  // namespace platform
