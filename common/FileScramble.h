#pragma once
// Scrambling of a whole file, used for the saved accounts file "user_info.xml". A scrambled file is the plain
// bytes followed by a seven-byte marker, every byte transformed (x -> swap(x XOR key), swap exchanging the two
// halves of the byte); the marker at the end of the unscrambled tail tells a scrambled file from a plain one.
// Stored files and other programs rely on this format.
//
// Readers keep the file scrambled on disk: ReadScrambledFile / LoadScrambledXml unscramble in memory, and
// WriteScrambledFile / SaveScrambledXml write the scrambled bytes to a temporary file that then replaces the
// file, so the file is never plain on disk and never half written. ScrambleFile and UnscrambleFile convert a
// file in place (the same way) for tools that need it.
//
// Stateless; any thread; concurrent writers of one file must be serialised by their caller.

#include <string>

#include <tinyxml.h>

#include "platform/core/String.h"

// Mode 1 is the only mode. ScrambleFile: 1 when the file is scrambled afterwards (already scrambled files are
// left alone), 0 for another mode, an empty path, or a file that cannot be read or replaced.
int ScrambleFile(const CString& path, int mode);
// 1 when a scrambled file was made plain; 0 for a plain file (left unchanged) or any failure.
int UnscrambleFile(const CString& path, int mode);

// The plain content of a scrambled or plain file; false when it cannot be read.
bool ReadScrambledFile(const CString& path, std::string& plain);
// Writes plain scrambled, replacing the file; false when that fails (the old file then stays as it was).
bool WriteScrambledFile(const CString& path, const std::string& plain);

// The same for an XML document (UTF-8 contents).
bool LoadScrambledXml(TiXmlDocument& doc, const CString& path);
bool SaveScrambledXml(const TiXmlDocument& doc, const CString& path);

namespace scramble_detail {
std::string Scramble(const std::string& plain);  // plain + marker, transformed
// True with the plain bytes when data is a scrambled file's content.
bool Unscramble(const std::string& data, std::string& plain);
constexpr size_t kMarkerSize = 7;
}  // namespace scramble_detail
