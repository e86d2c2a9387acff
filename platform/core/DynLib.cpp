/*
 * Wraps dlopen, dlsym and dlclose in the Windows calls and translates wide paths on the way. A
 * failing call leaves two traces on its thread: a last-error code, and the text in t_loadError
 * that GetLastLoadErrorText hands out. A successful call does not clear that text, so it has
 * meaning only straight after a failure.
 */
#include "platform/core/DynLib.h"

#include <dlfcn.h>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

namespace {

thread_local std::string t_loadError;

void Fail(DWORD code)
{
  // dlerror hands over the pending message and clears it, or returns null when none is pending, so
  // it is called once and the text is copied.
  const char* text = dlerror();
  t_loadError = text ? text : "";
  SetLastError(code);
}

bool HasSeparator(LPCTSTR name) { return wcschr(name, L'/') || wcschr(name, L'\\'); }

}  // namespace

HMODULE LoadLibrary(LPCTSTR fileName)
{
  if (!fileName || !*fileName) {
    t_loadError = "no library name";
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Drops a message left by an earlier dl call, so that Fail reports this attempt.
  dlerror();
  void* handle = nullptr;
  if (!HasSeparator(fileName)) {
    CString local = platform::GetExecutableFolder() + L"\\" + fileName;
    std::string path = platform::NativePath(local);
    if (PathFileExists(local)) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Without a slash in the name dlopen searches the loader's path. When both attempts fail, the
    // message kept is the one from this second attempt.
    if (!handle) handle = dlopen(platform::NativePathAsWritten(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
  } else {
    handle = dlopen(platform::NativePath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) {
    Fail(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return handle;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
  if (!module || !name) {
    t_loadError = "no module or no symbol name";
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(module, name);
  if (!symbol) {
    Fail(ERROR_PROC_NOT_FOUND);
    // A symbol may exist with a null address; dlerror then has no message, and this text explains
    // the failure.
    if (t_loadError.empty()) t_loadError = std::string("symbol is null: ") + name;
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
  if (!module || dlclose(module) != 0) {
    Fail(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HMODULE GetModuleHandle(LPCTSTR moduleName)
{
  if (!moduleName) {
    // The program's global handle lives as long as the process; one reference is enough.
    static void* self = dlopen(nullptr, RTLD_NOW);
    return self;
  }
  void* handle = dlopen(platform::NativePath(moduleName).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) {
    Fail(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(handle);  // RTLD_NOLOAD still counts a reference; the library stays loaded by its owner
  return handle;
}

namespace platform {

CString GetLastLoadErrorText() { return CString(Utf8ToWide(t_loadError)); }

}  // namespace platform
