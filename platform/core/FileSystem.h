#pragma once
// File-system functions with the Windows names, over POSIX.
//
// Paths in: CString / wide C strings; '\\' and '/' both separate (the program writes its paths with
// backslashes). They reach the OS as UTF-8 with '/' separators. As on Windows, names are found without
// regard to ASCII case: when a path does not exist as written, each missing component is looked up
// case-insensitively in its folder ("Config\\User.ini" finds "config/user.ini"); a new file gets the
// name as written inside the folder that was found.
//
// Paths out (GetCurrentDirectory, GetModuleFileName, GetTempPath, the platform:: helpers returning
// CString): written with '\\' separators, so code that parses them the Windows way keeps working.
// Use platform::NativePath to hand a path to anything outside the layer.
//
// Failures return FALSE / 0 and set the thread's last error (LastError.h). Thread-safe, except that
// the current directory is process-wide.

#include <string>
#include <string_view>

#include "platform/core/LastError.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

namespace platform {

// The OS form of a path: UTF-8, '/' separators, existing components matched case-insensitively.
std::string NativePath(const wchar_t* path);
// The same without the case-insensitive lookup.
std::string NativePathAsWritten(const wchar_t* path);
// An OS path (UTF-8) back to the program's form: wide, '\\' separators.
CString WindowsPath(std::string_view nativePath);

// The running program's full path and folder (folder without a trailing separator).
CString GetExecutablePath();
CString GetExecutableFolder();
// The folder of the loaded executable or library that contains the given address (a function or
// variable of that module); empty when unknown.
CString GetModuleFolder(const void* addressInModule);
// Creates every missing folder along path up to its last separator when it ends with one, else the
// whole path. TRUE when all of them exist afterwards.
BOOL CreateDirectoryTree(const wchar_t* path);
// The temporary folder with a trailing '\\'.
CString GetTempFolder();
CString GetCurrentFolder();
// Size of a file in bytes, or -1 when it does not exist or is not a regular file.
long long GetFileSizeOf(const wchar_t* path);

}  // namespace platform

BOOL CreateDirectory(LPCTSTR path, void* securityAttributes = nullptr);
BOOL RemoveDirectory(LPCTSTR path);  // empty folders only
BOOL DeleteFile(LPCTSTR path);
// Fails with ERROR_ALREADY_EXISTS when newPath exists.
BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath);
// flags: MOVEFILE_REPLACE_EXISTING (replace a file atomically), MOVEFILE_COPY_ALLOWED (across file
// systems by copy and delete), MOVEFILE_WRITE_THROUGH (accepted).
BOOL MoveFileEx(LPCTSTR existingPath, LPCTSTR newPath, DWORD flags);
BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists);
BOOL PathFileExists(LPCTSTR path);
BOOL PathIsDirectory(LPCTSTR path);
BOOL IsDirectoryPath(LPCTSTR path);
// FILE_ATTRIBUTE_* bits or INVALID_FILE_ATTRIBUTES. Names starting with '.' count as hidden.
DWORD GetFileAttributes(LPCTSTR path);
// Windows buffer convention: the length copied (without the NUL) when it fits, else the size needed
// (with the NUL) and nothing copied.
DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR path);
// module nullptr: the running program; otherwise a handle from LoadLibrary. Returns the characters
// copied; a path that does not fit is cut to size - 1 characters and size is returned
// (ERROR_INSUFFICIENT_BUFFER), as Windows does.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer);
