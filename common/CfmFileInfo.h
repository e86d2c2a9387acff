#pragma once
// T_CfmFileInfo: one page file (".cfm" of the system, ".cfu" of the user) as the page manager (CCfmManager)
// keeps it and the page dialogs and the main tool bar list it.

#include "platform/core/String.h"

// The record of one page. Members are copied together.
struct T_CfmFileInfo
{
  CString m_strPath;      // absolute path of the page file, "/" separators
  CString m_strFileName;  // file name with extension
  CString m_strName;      // page name (the trimmed file title, or the free name RenameOnConflict gave it)
  CString m_strVersion;   // root "version"
  int m_iUpdateMode = 0;  // root "updateMode": carried from file to record and back
  bool m_bLockSplit = false;
  bool m_bSecret = false;  // left out of the page dialogs' lists
  bool m_bReadOnly = false;  // never saved, never entered into the user map
  bool m_bUserFile = true;   // lies (or will lie) in the user's workspace folder
  bool m_bSystemPage = false;  // a system page of this file or page name exists (not stored)
  long m_iSystem = 0;          // > 0: the page tool bar shows a button, higher values first
  bool m_bFromSystem = false;
  bool m_bShortcutKey = true;  // offered in the F-key settings
};
