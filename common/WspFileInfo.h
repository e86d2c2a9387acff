#pragma once
// T_WspFileInfo: one workspace file (".wsp") of the user's list, as the application keeps it and the workspace
// dialogs show it.

#include "platform/core/String.h"

struct T_WspFileInfo
{
  CString m_StrFilePath;   // full path of the file
  CString m_StrFileTitle;  // file name without extension
  CString m_StrVersion;    // the file's version attribute
  CString m_StrShowName;   // FileShowName trimmed, or the title when that is empty
  int m_iReadOnly = 0;     // 1 when the readonly attribute is a number above 0

  // The version text begins with "100.".
  bool IsSystemVersion() const { return m_StrVersion.Left(4) == L"100."; }
  // "100.3" shows as "1.3"; any other version unchanged.
  CString GetDisplayVersion() const { return IsSystemVersion() ? L"1." + m_StrVersion.Mid(4) : m_StrVersion; }
  CString GetShowVersion() const { return GetDisplayVersion(); }
};
