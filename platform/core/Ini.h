#pragma once
// Settings files with the Windows "private profile" functions.
//
// Format: "[section]" lines and "key=value" lines; section and key names match without regard to case;
// names and values are trimmed, and a value wrapped in matching quotes loses them when read. The first
// of duplicate sections or keys wins. Lines that are neither (comments, blanks) are kept as they are.
//
// Encoding: files are UTF-8 (a byte-order mark is kept when present). A file starting with the UTF-16LE
// mark is read and written as UTF-16LE; a file that is not valid UTF-8 is read as GBK and written back
// as UTF-8. Line ends follow the file (CRLF when its first line has one, else LF).
//
// Every write replaces the whole file atomically (a temporary file in the same folder, then a rename),
// so a crash never leaves a half-written file. All functions are thread-safe within the process (one
// lock for all files); other processes writing the same file at the same moment are not coordinated.

#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// The value of key in section, or the default (trailing blanks removed) when missing. Returns the
// characters copied without the NUL; a value that does not fit is cut to size - 1 characters.
// section nullptr: every section name; key nullptr: every key of the section. Names are listed each
// followed by a NUL, with one more NUL at the end; the result is size - 2 when the list does not fit.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName);
// The same into a CString (lists come NUL-separated, as above, without the final extra NUL).
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, CString& out, LPCTSTR fileName);
// The value read as a signed decimal number (leading sign and digits; "12abc" is 12, "abc" is 0); the
// default when the key is missing or its value empty. Negative numbers come back as their UINT bits.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);
// Sets key=value in section, adding the section and the file when missing. key nullptr removes the
// whole section; value nullptr removes the key. All three nullptr: nothing to flush, TRUE.
// Refused (FALSE, ERROR_INVALID_PARAMETER): a section or key with a line break, a section with ']', a
// key with '='. Line breaks in a value are written as spaces (a value is one line).
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);

namespace platform {

std::vector<CString> GetProfileSectionNames(LPCTSTR fileName);
std::vector<CString> GetProfileKeyNames(LPCTSTR section, LPCTSTR fileName);

}  // namespace platform
