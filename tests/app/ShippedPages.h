#pragma once
// The shipped pages in a live session's folder: a page file of app/data/workspace/ copied into workspace/ of the
// current folder, and the page manager set up for the demo user while the object lives (reset afterwards).
//
// Threads: the GUI thread only.

#include <filesystem>
#include <string>

#include "ioview/CfmManager.h"
#include "tests/common/TestPaths.h"

// Empty on success, else what went wrong.
inline std::string CopyShippedPage(const std::string& fileName)
{
  std::error_code ec;
  std::filesystem::create_directories("workspace", ec);
  std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace" / fileName,
                             std::filesystem::path("workspace") / fileName, ec);
  return ec ? fileName + ": " + ec.message() : std::string();
}

class CDemoPages
{
public:
  CDemoPages() : m_Pages(CCfmManager::Instance())
  {
    m_Pages.SetAppName(L"qlnx");
    m_Pages.Initialize(L"demo");
  }
  ~CDemoPages() { m_Pages.Reset(); }
  CDemoPages(const CDemoPages&) = delete;
  CDemoPages& operator=(const CDemoPages&) = delete;

  CCfmManager& Pages() { return m_Pages; }

private:
  CCfmManager& m_Pages;
};
