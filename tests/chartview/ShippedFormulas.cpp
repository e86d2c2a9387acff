// The process's formula library over the shipped system formulas, in a folder of this run.
#include <filesystem>

#include "ioview/formula/library/FormularLib.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestPaths.h"

namespace charttest {

// Copies the system formula file into a temporary folder, loads a library from it and publishes
// that library as the process-wide instance until the owner is destroyed.
struct CShippedFormulas::T_Impl
{
  CTempFolder folder{"qlnx_chartview"};
  // Declared after the folder, so it is destroyed first, while its files still exist.
  std::unique_ptr<CFormularLib> lib;
};

CShippedFormulas::CShippedFormulas() : m_pImpl(std::make_unique<T_Impl>())
{
  T_FormularPaths paths;
  const auto& root = m_pImpl->folder;
  paths.m_strSys = (root / "config/sys_index.xml").string();
  // Nothing is copied to this path or the two cloud and user paths below; only the system file is
  // supplied.
  paths.m_strModify = (root / "private/u/config/modify_index.xml").string();
  paths.m_strUser = (root / "private/u/config/user_index.xml").string();
  paths.m_strUserCloud = (root / "private/u/config/user_index_online.xml").string();
  paths.m_strOrgCloud = (root / "private/u/config/org_index_online.xml").string();
  // The system file as the program ships it.
  std::filesystem::create_directories(root / "config");
  // Throws if the source is missing, so no instance gets published.
  std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/sys_index.xml", paths.m_strSys,
                             std::filesystem::copy_options::overwrite_existing);
  m_pImpl->lib = std::make_unique<CFormularLib>(paths);
  m_pImpl->lib->LoadAll();
  CFormularLib::SetInstance(m_pImpl->lib.get());
}

// The body runs before m_pImpl is released, so the global pointer never outlives the library; it
// resets to null, not to an earlier instance.
CShippedFormulas::~CShippedFormulas() { CFormularLib::SetInstance(nullptr); }

int CShippedFormulas::CloneCount() const { return m_pImpl->lib->GetCloneCount(); }

}  // namespace charttest
