/*
 * Cleans a proposed file name in three passes: forbidden characters, double dots, then the ends.
 */
#include "ioview/excel/ExcelFileNames.h"

#include <string>

CString MakeSafeExportFileName(const CString& StrName)
{
  std::wstring name = StrName.Str();
  for (wchar_t& c : name)
    if (c < 0x20 || c == 0x7F || std::wstring(L"/\\<>:\"|?*").find(c) != std::wstring::npos)
      c = L'_';
  // Repeats until no pair is left: "a..." becomes "a_.", and the trim below drops the last dot.
  for (size_t at; (at = name.find(L"..")) != std::wstring::npos;)
    name.replace(at, 2, L"_");
  const size_t first = name.find_first_not_of(L" .");
  const size_t last = name.find_last_not_of(L" .");
  name = first == std::wstring::npos ? std::wstring() : name.substr(first, last - first + 1);
  return CString(name.empty() ? std::wstring(L"_") : name);
}
