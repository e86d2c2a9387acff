#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/String.h"

class TestFolder
{
public:
  TestFolder()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "plattest-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TestFolder()
  {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The OS path of a name inside the folder.
  std::string Native(const std::string& relative = "") const
  {
    return relative.empty() ? m_path : m_path + "/" + relative;
  }
  // The same written the program's way, with backslashes.
  CString Windows(const std::string& relative = "") const
  {
    CString p(platform::Utf8ToWide(Native(relative)));
    p.Replace(L'/', L'\\');
    return p;
  }
  void WriteFile(const std::string& relative, const std::string& bytes) const
  {
    std::ofstream(Native(relative), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& relative) const
  {
    std::ifstream in(Native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::string m_path;
};
