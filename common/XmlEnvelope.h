#pragma once
// The envelope of the program's XML files: a root element "XMLDATA" whose attributes name the format version,
// the application, the kind of data and, where needed, a coding ("codetype", 0 = Base64 contents) and a
// read-only mark. Readers and writers take the names from the getters below so that they agree. Also the
// helpers that load and save TinyXML documents under wide path names, the wide/multibyte helpers returning new
// texts, and the one-day range of a time. No state, no lock: the UI thread uses them.
//
//   <?xml version="1.0" encoding="utf-8" standalone="yes" ?>
//   <XMLDATA version="1.0.0.1" app="tavrin" data="<kind>" [codetype="n"] readonly="0"> ... </XMLDATA>

#include <tinyxml.h>

#include "model/GmtTime.h"
#include "platform/core/String.h"

const char* GetXmlRootName();       // "XMLDATA"
const char* GetXmlAttrApp();        // "app"
const char* GetXmlAppName();        // "tavrin"
const char* GetXmlAttrVersion();    // "version"
const char* GetXmlAttrData();       // "data"
const char* GetXmlAttrCodeType();   // "codetype"
const char* GetXmlAttrReadOnly();   // "readonly"

// Empties the document and writes the declaration and the root; null or empty arguments take the defaults
// (version "1.0.0.1", data "tavrin", no codetype, readonly "0"). Returns the root element (owned by the document).
TiXmlElement* CreateXmlRoot(TiXmlDocument& doc, const char* data, const char* version = nullptr,
                            const char* codeType = nullptr, const char* readOnly = nullptr);

// Loads a file (read in binary) with the given TinyXML encoding; false when it cannot be opened or parsed.
bool LoadXmlFileW(TiXmlDocument& doc, const wchar_t* path, TiXmlEncoding encoding = TIXML_ENCODING_UTF8);
// Prints the document into a sibling file and renames it over the target, so the old or the new file stays
// whole; false when the text cannot be written completely or the rename fails.
bool SaveXmlFileW(const TiXmlDocument& doc, const wchar_t* path);

// '&', '<', '>' and '"' as XML entities, and with apostrophe also '\''; other characters unchanged. For
// texts written into XML by hand.
CString EscapeXmlText(const CString& text, bool apostrophe = false);

// New[] texts the caller deletes with delete[]; null for a null input or a text the code page cannot convert.
char* WideToNewMultiByte(const wchar_t* text, UINT codePage);
wchar_t* MultiByteToNewWide(const char* text, UINT codePage);

// The local day of a time: start is 00:00:00 local of the day the time falls on (as an instant), end the start
// plus 23:59:59; true. When the time has no local reading, start is the time cut to 00:00:00 of its GMT day
// (positive times only), end again start plus 23:59:59, and the result is false.
bool GetDayRange(CGmtTime time, CGmtTime& start, CGmtTime& end);
