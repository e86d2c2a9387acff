#pragma once
// Small helpers the program calls from everywhere: text conversion between wide text and narrow code pages, an
// overlap-safe byte copy, time-zone helpers, folder creation and deletion, profile strings, the signal sound and
// the menu column helper. The time tests on CGmtTime (IsSameDay, TruncateToDay, IsTimeOutOfRange, ...) live with
// the time type in model/GmtTime.h.
//
// Threads: CStringToMultiByteStatic and Utf8ToCString share process-wide buffers and are for the UI thread; all
// others are reentrant.

#include <ctime>
#include <functional>

#include "platform/core/String.h"

class CMenu;

#define CSTRING_TO_MULTIBYTE_BUFFER 2048

// The system conversions with no default character. A source length of -1 means up to and including the
// terminator. With dst null or a size of 0 they return the size needed; otherwise the count written, or 0 when
// dst is too small.
int WideToMultiByte(UINT codePage, LPCWSTR src, int srcChars, LPSTR dst, int dstBytes);
int MultiByteToWide(UINT codePage, LPCSTR src, int srcBytes, LPWSTR dst, int dstChars);

// Converts into one shared 2048-byte buffer (cleared first) and returns it; a result that fills all 2048 bytes
// has no terminator (it may end inside a character). Each call overwrites the previous result.
char* CStringToMultiByteStatic(CString text, UINT codePage);
// Null gives the empty text.
CString Utf8ToCString(const char* utf8);

// Overlap-safe byte copy: backwards when dst lies inside (src, src + count). Returns dst.
void* MemMove(void* dst, const void* src, unsigned count);

// Hour of the local time of the instant 0 minus its UTC hour (8 for UTC+8); 0 when a conversion fails.
int GetTimeZoneHours();
// The UTC reading of the broken-down fields (year, month, day, hour, minute, second).
time_t MakeGmtTime(struct tm* fields);

// Creates every missing folder of a path, "/" or "\" separating them; the part after the last separator is not
// created (a folder path needs a closing separator). TRUE when every needed folder exists afterwards.
BOOL CreateDirectoryPath(LPCWSTR path);
// Deletes a folder with its files and subfolders; entries whose names begin with "." are kept, so the folder
// then stays too and the result is FALSE.
BOOL DeleteDirectoryTree(LPCWSTR folder);
// At most 259 characters of the profile string; returns the character count read.
int ReadIniString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultText, CString& out, LPCWSTR file);
// "./config/info_address.ini": the addresses of the information servers.
CString GetInfoAddressIniPath();

// Plays folder + "open.wav" without waiting (an empty folder: "open.wav" of the working folder), through the
// player the application registers; without a player nothing sounds.
void PlayOpenSound(CString folder);
void SetSoundPlayer(std::function<void(const CString& file)> player);
// Plays a sound file without waiting through the registered player; without a player nothing sounds.
void PlaySoundFile(const CString& file);

// Breaks a long popup menu into columns: every perColumn-th item (0 or less: 15) starts a new column with a
// dividing bar.
void SetMenuColumnBreaks(CMenu* menu, int perColumn);

// Is 0 <= value <= 9999999 (IsValidPrice) lives in model/GmtTime.h with the other validity checks.
