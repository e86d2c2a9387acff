#pragma once
// File-system paths of the core services: a program path (wide, "/" or "\" separators) becomes the OS path
// of the platform layer (UTF-8, found without regard to ASCII case as the program expects).

#include <filesystem>
#include <string>

#include "platform/core/FileSystem.h"
#include "platform/core/String.h"

namespace common_detail {

inline std::filesystem::path ToFsPath(const wchar_t* path)
{
  return std::filesystem::path(platform::NativePath(path ? path : L""));
}

inline std::filesystem::path ToFsPath(const CString& path)
{
  return ToFsPath(path.GetString());
}

inline bool FileExists(const CString& path)
{
  std::error_code ec;
  return !path.IsEmpty() && std::filesystem::is_regular_file(ToFsPath(path), ec);
}

}  // namespace common_detail
