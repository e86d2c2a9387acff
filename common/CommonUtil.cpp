#include "common/CommonUtil.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>
#include <mutex>
#include <string>

#include "common/detail/FsPath.h"
#include "model/GmtTime.h"
#include "platform/core/CodePage.h"
#include "platform/core/Ini.h"
#include "platform/core/Time.h"
#include "platform/gui/Menu.h"

int WideToMultiByte(UINT codePage, LPCWSTR src, int srcChars, LPSTR dst, int dstBytes)
{
  if (!src)
    return 0;
  std::wstring_view text = srcChars < 0 ? std::wstring_view(src, std::wcslen(src) + 1)
                                        : std::wstring_view(src, (size_t)srcChars);
  std::string bytes = platform::WideToBytes(text, codePage);
  if (!dst || dstBytes == 0)
    return (int)bytes.size();
  if ((int)bytes.size() > dstBytes)
    return 0;
  std::memcpy(dst, bytes.data(), bytes.size());
  return (int)bytes.size();
}

int MultiByteToWide(UINT codePage, LPCSTR src, int srcBytes, LPWSTR dst, int dstChars)
{
  if (!src)
    return 0;
  std::string_view bytes = srcBytes < 0 ? std::string_view(src, std::strlen(src) + 1)
                                        : std::string_view(src, (size_t)srcBytes);
  std::wstring text = platform::BytesToWide(bytes, codePage);
  if (!dst || dstChars == 0)
    return (int)text.size();
  if ((int)text.size() > dstChars)
    return 0;
  std::wmemcpy(dst, text.data(), text.size());
  return (int)text.size();
}

char* CStringToMultiByteStatic(CString text, UINT codePage)
{
  static char buffer[CSTRING_TO_MULTIBYTE_BUFFER];
  std::memset(buffer, 0, sizeof buffer);
  std::string bytes = platform::WideToBytes(text.Str(), codePage);
  std::memcpy(buffer, bytes.data(), std::min(bytes.size(), sizeof buffer));
  return buffer;
}

CString Utf8ToCString(const char* utf8)
{
  static CString shared;
  if (!utf8)
    return CString();
  shared = CString(platform::Utf8ToWide(utf8));
  return shared;
}

void* MemMove(void* dst, const void* src, unsigned count)
{
  if (count == 0)
    return dst;
  BYTE* d = (BYTE*)dst;
  const BYTE* s = (const BYTE*)src;
  if (d > s && d < s + count) {
    for (unsigned i = count; i > 0; --i)
      d[i - 1] = s[i - 1];
  } else {
    for (unsigned i = 0; i < count; ++i)
      d[i] = s[i];
  }
  return dst;
}

int GetTimeZoneHours()
{
  CTime zero((time_t)0);
  struct tm local;
  struct tm utc;
  if (!zero.GetLocalTm(&local) || !zero.GetGmtTm(&utc))
    return 0;
  return local.tm_hour - utc.tm_hour;
}

time_t MakeGmtTime(struct tm* fields)
{
  if (!fields)
    return (time_t)-1;
  CGmtTime t(fields->tm_year + 1900, fields->tm_mon + 1, fields->tm_mday, fields->tm_hour, fields->tm_min,
             fields->tm_sec);
  return (time_t)t.GetTime();
}

namespace {

std::mutex g_soundLock;
std::function<void(const CString&)> g_soundPlayer;

}  // namespace

void SetSoundPlayer(std::function<void(const CString& file)> player)
{
  std::lock_guard<std::mutex> lock(g_soundLock);
  g_soundPlayer = std::move(player);
}

void PlaySoundFile(const CString& file)
{
  std::function<void(const CString&)> player;
  {
    std::lock_guard<std::mutex> lock(g_soundLock);
    player = g_soundPlayer;
  }
  if (player) player(file);
}

void PlayOpenSound(CString folder) { PlaySoundFile(folder + L"open.wav"); }

int ReadIniString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultText, CString& out, LPCWSTR file)
{
  const DWORD kBufferChars = 260;
  wchar_t buffer[kBufferChars] = {};
  DWORD n = GetPrivateProfileString(section, key, defaultText, buffer, kBufferChars, file);
  out = buffer;
  return (int)n;
}

void SetMenuColumnBreaks(CMenu* menu, int perColumn)
{
  if (!menu)
    return;
  if (perColumn <= 0)
    perColumn = 15;
  int count = menu->GetMenuItemCount();
  int columns = count / perColumn;
  for (int i = 0; i <= columns; ++i) {
    int pos = perColumn * (i + 1);
    if (pos >= count)
      break;
    UINT state = menu->GetMenuState((UINT)pos, MF_BYPOSITION);
    if (state == (UINT)-1 || (state & MF_SEPARATOR))
      continue;
    CString text;
    menu->GetMenuString((UINT)pos, text, MF_BYPOSITION);
    UINT keep = state & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (state & MF_POPUP) {
      if (CMenu* sub = menu->GetSubMenu(pos))
        menu->ModifyMenu((UINT)pos, MF_BYPOSITION | MF_POPUP | MF_MENUBARBREAK | keep, (UINT_PTR)sub->m_hMenu, text);
    } else {
      menu->ModifyMenu((UINT)pos, MF_BYPOSITION | MF_STRING | MF_MENUBARBREAK | keep, menu->GetMenuItemID(pos), text);
    }
  }
}

CString GetInfoAddressIniPath()
{
  return CString(L"./config/info_address.ini");
}

BOOL CreateDirectoryPath(LPCWSTR path)
{
  if (!path)
    return FALSE;
  std::wstring copy(path, std::min(std::wcslen(path), (size_t)1023));
  BOOL ok = TRUE;
  for (size_t i = 1; i < copy.size(); ++i) {
    if (copy[i] != L'/' && copy[i] != L'\\')
      continue;
    std::wstring folder = copy.substr(0, i);
    if (!PathIsDirectory(folder.c_str()) && !CreateDirectory(folder.c_str()))
      ok = FALSE;  // the walk goes on; the levels below fail too
    copy[i] = L'\\';
  }
  return ok;
}

BOOL DeleteDirectoryTree(LPCWSTR folder)
{
  if (!folder || std::wcslen(folder) > 255)
    return FALSE;
  std::error_code ec;
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::directory_iterator it(common_detail::ToFsPath(folder), ec), end; !ec && it != end;
       it.increment(ec))
    entries.push_back(it->path().filename());
  for (const std::filesystem::path& entry : entries) {
    std::string name = entry.string();
    if (name.empty() || name[0] == '.')
      continue;  // hidden entries stay, and with them the folder
    CString child = CString(folder) + L"\\" + platform::WindowsPath(name);
    std::error_code e;
    bool link = std::filesystem::is_symlink(common_detail::ToFsPath(child), e);
    // A link to a folder is removed, never followed: following it would delete files outside the tree (lost data).
    if (PathIsDirectory(child) && !link)
      DeleteDirectoryTree(child);
    else
      DeleteFile(child);
  }
  return RemoveDirectory(folder);
}
