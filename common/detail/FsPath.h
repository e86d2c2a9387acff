#pragma once
// File-system paths of the core services: wide texts become UTF-8 file names (the file system's encoding), and a
// backslash separates folders like a slash, since the program's paths mix both.

#include <filesystem>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/String.h"

namespace common_detail {

inline std::filesystem::path ToFsPath(const std::wstring& path)
{
  std::wstring p = path;
  for (wchar_t& c : p) {
    if (c == L'\\')
      c = L'/';
  }
  return std::filesystem::path(platform::WideToUtf8(p));
}

inline std::filesystem::path ToFsPath(const CString& path)
{
  return ToFsPath(path.Str());
}

inline CString FromFsPath(const std::filesystem::path& path)
{
  return CString(platform::Utf8ToWide(path.string()));
}

inline bool FileExists(const CString& path)
{
  std::error_code ec;
  return !path.IsEmpty() && std::filesystem::is_regular_file(ToFsPath(path), ec);
}

}  // namespace common_detail
