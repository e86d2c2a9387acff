/*
 * Sets up a formula library in a test folder with one user formula added, and answers cloud-file
 * queries on the raw pointer that Lib takes out of the shared holder.
 */
#include "tests/formula_ui/CloudTestLibrary.h"

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "tests/formula/FormulaLibTestSupport.h"

namespace cloudtest {

struct T_Library
{
  formula_lib_test::LibFolder folder;
};

std::shared_ptr<T_Library> MakeLibrary()
{
  auto library = std::make_shared<T_Library>();
  CFormularLib& lib = library->folder.Load();
  CFormularContent mine;
  mine.InitNew();
  // Assigned after InitNew, so these values stand whatever it puts in the fields.
  mine.m_bNew = 0;
  mine.m_strName = L"MINE";
  mine.m_strContent = L"close;";
  lib.AddUserFormular(L"自编", &mine);
  return library;
}

// The pointer is borrowed and does not extend any lifetime: keep the shared_ptr for as long as it
// is used.
CFormularLib* Lib(const std::shared_ptr<T_Library>& library) { return library->folder.m_pLib.get(); }

bool IsInOrgCloud(CFormularLib* lib, const wchar_t* name) { return lib->IsInOrgCloud(name); }
bool IsOrgCloudFileMissing(CFormularLib* lib) { return lib->IsOrgCloudFileMissing(); }
bool IsUserCloudFileMissing(CFormularLib* lib) { return lib->IsUserCloudFileMissing(); }

}  // namespace cloudtest
