#pragma once
// CTempFolder: a fresh folder of its own under the system's temporary folder for one test, made with
// mkdtemp (so two runs at once, or two tests of one run, never share it) and removed with everything in it
// when the object goes. The current directory is left alone (TempWorkDir.h moves into its folder).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class CTempFolder
{
public:
  explicit CTempFolder(const std::string& prefix = "qlnx_test")
  {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
  }
  ~CTempFolder()
  {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
  std::filesystem::path m_path;
};
