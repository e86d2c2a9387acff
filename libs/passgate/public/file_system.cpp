#include "libs/passgate/public/file_system.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int64_t ToSeconds(fs::file_time_type t)
{
  const auto system = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

bool file_system::List(const std::string& folder, bool recursive, bool includeFolders, bool clearFirst)
{
  if (clearFirst)
    m_entries.clear();
  m_stop = false;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec)
    return false;
  for (; it != fs::directory_iterator() && !m_stop; it.increment(ec))
  {
    if (ec)
      return false;
    const bool isFolder = it->is_directory(ec);
    std::error_code timeError;
    const auto t = it->last_write_time(timeError);
    if (!isFolder || includeFolders)
      m_entries.push_back({it->path().string(), timeError ? 0 : ToSeconds(t), isFolder});
    if (isFolder && recursive)
      List(it->path().string(), recursive, includeFolders, false);
  }
  return true;
}

int64_t file_system::SizeOf(size_t i) const
{
  return i < m_entries.size() ? FileSize(m_entries[i].Path) : -1;
}

bool file_system::DeleteFolderContents(const std::string& folder)
{
  file_system list;
  if (!list.List(folder, true, true))
    return false;
  std::error_code ec;
  for (const Entry& e : list.m_entries)
  {
    if (!e.IsFolder && !fs::remove(e.Path, ec))
      return false;
  }
  // A folder is listed before its sub-folders, so the reverse order removes the deepest first.
  for (auto it = list.m_entries.rbegin(); it != list.m_entries.rend(); ++it)
  {
    if (it->IsFolder && !fs::remove(it->Path, ec))
      return false;
  }
  return true;
}

bool file_system::DeleteFolder(const std::string& folder)
{
  std::error_code ec;
  return DeleteFolderContents(folder) && fs::remove(folder, ec);
}

bool file_system::FileExists(const std::string& path)
{
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool file_system::PathExists(const std::string& path)
{
  std::error_code ec;
  return fs::exists(path, ec);
}

bool file_system::IsFile(const std::string& path)
{
  std::error_code ec;
  return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool file_system::IsFolder(const std::string& path)
{
  std::error_code ec;
  return fs::is_directory(path, ec);
}

int64_t file_system::ModificationTime(const std::string& path)
{
  std::error_code ec;
  const auto t = fs::last_write_time(path, ec);
  return ec ? 0 : ToSeconds(t);
}

int64_t file_system::FileSize(const std::string& path)
{
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : (int64_t)size;
}

bool file_system::Rename(const std::string& from, const std::string& to)
{
  std::error_code ec;
  fs::remove(to, ec);
  fs::rename(from, to, ec);
  return !ec;
}

bool file_system::Copy(const std::string& from, const std::string& to)
{
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

void file_system::AppendFolderListing(const std::string& folder, std::string& text)
{
  file_system list;
  list.List(folder, true, false);
  for (const Entry& e : list.m_entries)
  {
    std::string name = fs::path(e.Path).filename().string().substr(0, 50);
    name.resize(50, ' ');
    text += name;
  }
}
