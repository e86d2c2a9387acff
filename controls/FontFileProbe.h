#pragma once
// The font file probe of the font choice: whether a TrueType-outline sfnt file (version 1.0) carries a
// digital-signature table ("DSIG" in its table directory). Only the 12-byte offset table and the 16-byte
// directory records are read, never the tables themselves, so a whole font list can be probed while a
// combo box fills.
//
// Font files are outside input: every read is checked against the file's size; a directory that claims
// more records than the file holds ends the walk at the last whole record.
//
// A free function without state; any thread.

#include "platform/core/WinTypes.h"

// 1 when the file has the table, 0 for everything else (null or empty path, missing or unreadable file,
// another sfnt version such as CFF outlines "OTTO" or a collection "ttcf", a file shorter than 12 bytes,
// an all-zero record before the signature table).
int HasDigitalSignatureTable(const wchar_t* path);

// The name the face settings use for it.
inline BOOL HasFontSignatureTable(const wchar_t* path) { return HasDigitalSignatureTable(path) ? TRUE : FALSE; }
