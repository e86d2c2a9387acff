#pragma once
// The formula library of the live cloud test, behind functions of its own: the library's headers and the
// model's cannot share one source file (both name a record CFormulaFinanceData).

#include <memory>

class CFormularLib;

namespace cloudtest {

// A library in a fresh folder holding the local user formula "MINE"; it lives until the handle goes.
struct T_Library;
std::shared_ptr<T_Library> MakeLibrary();
CFormularLib* Lib(const std::shared_ptr<T_Library>& library);
bool IsInOrgCloud(CFormularLib* lib, const wchar_t* name);
// Which cloud files are missing (the centres ask for those when they start).
bool IsOrgCloudFileMissing(CFormularLib* lib);
bool IsUserCloudFileMissing(CFormularLib* lib);

}  // namespace cloudtest
