#pragma once
// Movable memory blocks with handles (GlobalAlloc and its relatives), as the clipboard and drag and drop
// exchange them. A block is addressed through GlobalLock; GlobalFree frees it. Handles are checked: an
// unknown or freed handle gives nullptr / 0 rather than touching memory.
//
// Threads: any; the block table is guarded.

#include <cstddef>

#include "platform/core/WinTypes.h"

typedef HANDLE HGLOBAL;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE GMEM_SHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// A block of dwBytes (its contents zero with GMEM_ZEROINIT); nullptr when it cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
// Resizes the block, keeping its contents (new bytes zero with GMEM_ZEROINIT); nullptr on failure, when
// the old block stays valid.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT uFlags);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
size_t GlobalSize(HGLOBAL hMem);
// nullptr when freed, else the handle.
HGLOBAL GlobalFree(HGLOBAL hMem);
