/*
 * Derives a file name from the program's folder and locks that file, so starts from one folder
 * compete for the same lock. The constructors only settle the name and the lock folder; nothing is
 * locked until Check.
 */
#include "app/SingleInstanceGuard.h"

#include <string>

#include "app/TavrinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

CSingleInstanceGuard::CSingleInstanceGuard() : CSingleInstanceGuard(platform::GetExecutablePath()) {}

CSingleInstanceGuard::CSingleInstanceGuard(const CString& modulePath, const CString& lockFolder)
  : m_StrName(MakeName(modulePath)), m_StrLockFolder(lockFolder.IsEmpty() ? platform::CInstanceLock::DefaultFolder()
                                                                          : lockFolder)
{
  // GetLockPath simply joins folder and name, so the folder must end in a separator.
  const wchar_t last = m_StrLockFolder.IsEmpty() ? 0 : m_StrLockFolder[m_StrLockFolder.GetLength() - 1];
  if (last != L'\\' && last != L'/') m_StrLockFolder += L'\\';
}

CString CSingleInstanceGuard::MakeName(const CString& modulePath)
{
  // The module path as a 1024-character buffer would hold it.
  CString folder = modulePath.GetLength() > 1023 ? modulePath.Left(1023) : modulePath;
  // For C:\Apps\One\a.exe the cut stops at the last backslash and leaves C:\Apps\One; without a
  // separator it ends at -1.
  int cut = folder.GetLength() - 1;
  while (cut >= 0 && folder[cut] != L'\\' && folder[cut] != L'/') --cut;
  folder = cut >= 0 ? folder.Left(cut) : CString();
  const std::string bytes = platform::WideToUtf16Le(std::wstring(folder.GetString()));
  const unsigned crc = bytes.empty() ? 0u : crc32(bytes.data(), bytes.size());
  return CString::Formatted(L"m4r7vzq5,%08X", crc);
}

BOOL CSingleInstanceGuard::Check() { return m_Lock.Acquire(GetLockPath()) ? TRUE : FALSE; }
