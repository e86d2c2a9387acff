#pragma once
// Where the offline store keeps its files. Every path is relative to the working directory:
//
//   "./" folder "/" market "/" code "/" market "_" code "." suffix
//
// K-line files lie in "vipdata", "indexdata" or "offlinedata" (file class 0, 1, 2) with the suffixes
// "min", "day", "5min", "Hour", "mon" (period 0 to 4); tick files "tik" in "vipdata"; price snapshots "rtp"
// in "offlinedata"; published weight files "wgt" in "public" and finance files "fnc" in "offlinedata".
// Other components read these files by the same rules, so the names must not change.
//
// Plain functions without state, usable from any thread.

#include "platform/core/String.h"

namespace storehub {

// False for a code that must never reach the file system: one that holds a separator ("/" or "\"), "..",
// or a NUL, any of which could name a file outside the store's folders. Server data decides the codes.
bool IsStorableCode(const CString& code);

// The builders give an empty path for a market id below 0, an empty or unstorable code, and (K-lines) a
// period outside 0 to 4. A file class outside 0 to 2 adds no folder: the path starts ".//".
CString MakeKLineFilePath(long marketId, const CString& code, int period, int fileClass);
CString MakeTickFilePath(long marketId, const CString& code);
CString MakePriceFilePath(long marketId, const CString& code);
// 1 for kinds 0 and 1, with path set only when market id >= 0 and the code is not empty; 0 for other
// kinds and for an unstorable code (path unchanged).
unsigned long MakePublishFilePath(int kind, long marketId, const CString& code, CString& path);

// Creates every missing folder along the path; the part after the last "/" or "\" is the file name and
// is not created. 1 when every creation that was tried succeeded, else 0.
unsigned long CreatePathDirectories(const CString& path);

}  // namespace storehub
