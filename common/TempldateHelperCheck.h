#pragma once
// CTempldateHelperCheck<T>: the whole life of one run-time loaded library for one interface type T.
//
// The run-time libraries (Passgate, OrdrixApi, Weftio) each export one factory by name, of the form
// T* factory(int version) with C linkage. The loader loads the library, looks the factory up, calls it
// with the interface version its caller was built for, keeps the interface and, at the end, releases the
// interface (T::Release) and unloads the library.
//
// The library is always loaded by absolute path from the folder of the running program (or from the folder
// its owner sets with SetLibraryFolder: a library loading a sibling passes its own folder), never through
// the system's library search order, so a library planted elsewhere on the search path cannot stand in
// for ours. A name given in its Windows form ("Passgate.dll") is mapped to the file name of this platform
// ("libPassgate.so"); an absolute path is used as it stands.
//
// Runs on the thread of its owner; not shared between threads. Load never throws.

#include "platform/core/CodePage.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileSystem.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <algorithm>
#include <cwchar>
#include <exception>
#include <string>

template <class T>
class CTempldateHelperCheck
{
public:
  typedef T* (*FactoryProc)(int version);

  // Both names are constants of the caller and are only referred to, not copied. The 8-bit form of the
  // library name is the one the trading libraries use.
  CTempldateHelperCheck(const wchar_t* libraryName, const char* factoryName, int version)
    : m_pszFactoryName(factoryName), m_strLibraryName(libraryName ? libraryName : L""), m_hModule(nullptr),
      m_pObject(nullptr), m_nVersion(version)
  {
    m_szError[0] = 0;
  }
  CTempldateHelperCheck(const char* libraryName, const char* factoryName, int version)
    : m_pszFactoryName(factoryName), m_strLibraryName(platform::BytesToWide(libraryName ? libraryName : "", 936)),
      m_hModule(nullptr), m_pObject(nullptr), m_nVersion(version)
  {
    m_szError[0] = 0;
  }
  CTempldateHelperCheck(const CTempldateHelperCheck&) = delete;
  CTempldateHelperCheck& operator=(const CTempldateHelperCheck&) = delete;

  virtual ~CTempldateHelperCheck() { Unload(); }

  // Loads the library and creates the interface. On failure the failure text names the step; the
  // library stays loaded when it was found but gave no object, until the next Unload.
  bool Load()
  {
    Unload();
    const CString factory = platform::BytesToWide(m_pszFactoryName ? m_pszFactoryName : "", 936);
    try
    {
      const CString path = ResolvePath(m_strLibraryName, m_strFolder);
      m_hModule = ::LoadLibrary(path);
      if (!m_hModule)
      {
        SetError(CString::Formatted(L"%s 加载失败, 错误代码:%ld!", m_strLibraryName, (long)::GetLastError()));
        return false;
      }
      FactoryProc proc = reinterpret_cast<FactoryProc>(::GetProcAddress(m_hModule, m_pszFactoryName));
      if (!proc)
      {
        SetError(CString::Formatted(L"%s 组件创建函数 %s 不存在, 错误代码:%ld!", m_strLibraryName, factory,
                                    (long)::GetLastError()));
        return false;
      }
      m_pObject = proc(m_nVersion);
      if (!m_pObject)
      {
        SetError(CString::Formatted(L"%s 组件创建函数 %s 创建组件失败!", m_strLibraryName, factory));
        return false;
      }
      return true;
    }
    catch (...)
    {
      m_pObject = nullptr;
      SetError(CString::Formatted(L"%s 组件创建函数 %s 发生了异常错误!", m_strLibraryName, factory));
      return false;
    }
  }

  // Releases the interface and unloads the library; the owner stops the object's work first.
  bool Unload()
  {
    if (m_pObject)
    {
      m_pObject->Release();
      m_pObject = nullptr;
    }
    if (m_hModule)
    {
      ::FreeLibrary(m_hModule);
      m_hModule = nullptr;
    }
    return true;
  }

  // The folder libraries are loaded from; empty (the default) means the folder of the running program.
  // Trading libraries pass their own folder (platform::GetModuleFolder of one of their functions).
  void SetLibraryFolder(const CString& folder) { m_strFolder = folder; }

  T* GetObject() const { return m_pObject; }
  CString GetErrorText() const { return CString(m_szError); }
  int GetVersion() const { return m_nVersion; }

  // The file the loader opens for a library name: absolute paths as they stand; any other name, cut to
  // its file name, in the folder (empty: the folder of the running program), with "X.dll" mapped to
  // "libX.so".
  static CString ResolvePath(const CString& libraryName, const CString& folder = CString())
  {
    if (!libraryName.IsEmpty() && (libraryName[0] == L'/' || libraryName[0] == L'\\'))
      return libraryName;
    CString file = libraryName;
    const int slash = std::max(file.ReverseFind(L'/'), file.ReverseFind(L'\\'));
    if (slash >= 0)
      file = file.Mid(slash + 1);
    if (file.GetLength() > 4 && file.Right(4).CompareNoCase(L".dll") == 0)
      file = L"lib" + file.Left(file.GetLength() - 4) + L".so";
    CString base = folder.IsEmpty() ? platform::GetExecutableFolder() : folder;
    if (!base.IsEmpty() && base[base.GetLength() - 1] != L'/' && base[base.GetLength() - 1] != L'\\')
      base += L'\\';
    return base + file;
  }

private:
  // Keeps the text within the 256-character area, always NUL-terminated.
  void SetError(const CString& text)
  {
    const size_t cap = sizeof(m_szError) / sizeof(m_szError[0]) - 1;
    const size_t n = (size_t)text.GetLength() < cap ? (size_t)text.GetLength() : cap;
    std::wmemcpy(m_szError, text.GetString(), n);
    m_szError[n] = 0;
  }

  const char* m_pszFactoryName;
  CString m_strLibraryName;
  HMODULE m_hModule;
  T* m_pObject;
  wchar_t m_szError[256];
  int m_nVersion;
  CString m_strFolder;
};
