#pragma once
// A user file that exists but does not parse is never overwritten: it is renamed beside itself to
// "<name>.broken-<n>" (the first n from 1 that no earlier copy took), nothing is deleted, and the user is told
// once in a message box naming both files (the box takes the program's default caption, the application's
// name). The store that read it then starts as for a missing file. UI thread.

#include <filesystem>

#include "platform/core/String.h"

// True when the file was moved aside (keptAs, when given, receives the new path); false when it did not
// exist or could not be moved. bTell: show the message box.
bool KeepDamagedFileAside(const std::filesystem::path& path, std::filesystem::path* keptAs = nullptr,
                          bool bTell = true);
// The same copy for a reader that goes on with what it can read of the file: copied, not moved, and nothing
// is shown. True when copied.
bool CopyDamagedFileAside(const std::filesystem::path& path, std::filesystem::path* keptAs = nullptr);
// The message text for a file kept aside: "“a.xml”无法读取，原文件已保留为“a.xml.broken-1”。".
CString DamagedFileMessage(const std::filesystem::path& path, const std::filesystem::path& keptAs);
// For a store that reads an XML file and saves it whole later: when the file exists but does not parse as XML
// with a root element, it is kept aside as above (the message shown) so that the next save does not replace
// the trader's settings with the defaults. True when it was moved aside.
bool KeepUnparsableXmlFileAside(const CString& path);
