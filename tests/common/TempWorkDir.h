/*
 * The constructor moves the whole process into the new folder, so relative paths given to
 * WriteFile and ReadFile land there until the destructor moves back.
 */
#pragma once
// Test helper: runs a test inside a fresh temporary working folder (the program works inside its own data folder)
// and restores the previous one afterwards.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

class TempWorkDir
{
public:
  TempWorkDir()
  {
    m_previous = std::filesystem::current_path();
    static std::atomic<unsigned> serial{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // create_directory returns false for a folder that already exists; the next serial number then
    // gives another name.
    do {
      m_path = std::filesystem::temp_directory_path() /
               ("qlnx_common_" + std::to_string(stamp) + "_" + std::to_string(serial++));
    } while (!std::filesystem::create_directory(m_path));
    std::filesystem::current_path(m_path);
  }
  ~TempWorkDir()
  {
    // Leaves the folder before deleting it, so the process never stands in a removed directory.
    std::filesystem::current_path(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }

  const std::filesystem::path& Path() const { return m_path; }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
  {
    if (path.has_parent_path())
      std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::filesystem::path& path)
  {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_path;
};
