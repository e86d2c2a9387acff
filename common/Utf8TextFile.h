#pragma once
// Whole-file writes of the program's text and XML documents (pages, workspaces, records). The bytes go to a
// temporary file beside the target, which is then renamed over it: a write that fails leaves the old file
// whole and nothing half-written behind. Nothing is deleted before a write. Any thread, distinct targets.

#include "platform/core/String.h"

class TiXmlDocument;

// Writes the text as UTF-8 without byte-order mark; true when the whole file was written, false (the old
// file untouched) for an empty path or when the temporary file could not be made, written or renamed.
bool WriteUtf8TextFile(const CString& StrPath, const CString& StrText);

// The document as TinyXML prints it, written the same way; true when the whole file was written.
bool WriteXmlDocumentFile(const TiXmlDocument& doc, const CString& StrPath);
