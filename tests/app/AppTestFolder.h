#pragma once
// A fresh temporary folder that is the current directory for the life of the object, as the program's data
// folder is; removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class CAppTestFolder
{
public:
  explicit CAppTestFolder(const std::string& name)
  {
    m_previous = std::filesystem::current_path();
    m_folder = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
  }
  ~CAppTestFolder()
  {
    std::filesystem::current_path(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }
  const std::filesystem::path& Path() const { return m_folder; }

  // Writes a file (folders created) relative to the folder.
  static void Write(const std::string& path, const std::string& bytes)
  {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::filesystem::path m_previous, m_folder;
};
