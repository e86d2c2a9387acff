#pragma once
// The formula files on disk. One format for all five: an XMLDATA root ("version", "app", "data",
// "codetype") holding "group1" elements ("name", "type" 0..3); a group1 of type 0 or 2 holds "group2"
// elements which hold the "index" elements, a group1 of type 1 or 3 holds "index" elements directly.
//
// Stored form (what the library writes), UTF-8:
//   <?xml version="1.0" encoding="utf-8" ?>LF
//   <XMLDATA version="…" app="…" data="…" codetype="0">LF
//   Base64 of each first-level child printed on its own (so "=" padding may stand between two), no breaks
//   </XMLDATA>                                      (no line feed after it)
// Read as well: plain XML without codetype (converted to the stored form on its first load) and plain XML
// with a codetype other than "0" (used as it is).
//
// Cloud text: the Base64 (one piece) of the plain document printed with CR LF and without "codetype".
//
// Stateless functions; any thread, one document per caller.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/String.h"

class TiXmlDocument;
class TiXmlElement;

// How a formula document was found in its bytes.
enum class EFormularDocForm
{
  Stored,        // codetype "0", Base64 body
  PlainNoCode,   // plain, no codetype: to be rewritten in the stored form
  PlainOther,    // plain, another codetype
};

// Decodes Base64 with "=" padding, skipping blanks, CR and LF; a padded group ends a segment and decoding
// goes on with the next character. False for any other character or a truncated group.
bool DecodeFormularBase64(std::string_view text, std::string& bytes);
std::string EncodeFormularBase64(std::string_view bytes);

// Parses the bytes of a formula file in any of the three forms into a plain document (the stored body
// decoded). False, with why set, when the bytes (or the decoded body) are not a well-formed document with
// a root element.
bool ParseFormularDocBytes(const std::string& bytes, std::unique_ptr<TiXmlDocument>& doc,
                           EFormularDocForm& form, std::string* why = nullptr);

// The checks a downloaded file must pass before it replaces a cloud file: an XMLDATA root holding only
// the group1/group2/index tree, at most 16 "param", 16 "line" and 4 "extraY" per formula, and every
// attribute text other than "content" within 2047 bytes of UTF-8. False with why set otherwise.
bool CheckFormularDoc(const TiXmlDocument& doc, std::string* why = nullptr);

// A checked document (CheckFormularDoc) in the stored form, read back and compared (the same formulas in
// the same order): what a download must give before it replaces a cloud file. The XML reader accepts some
// texts its printer cannot give back; such a document is refused here rather than lost at the next load.
bool PrepareStoredFormularText(const TiXmlDocument& doc, std::string& stored, std::string* why = nullptr);

// The stored form of a root element (see above); codetype "0".
std::string BuildStoredFormularText(const TiXmlElement& root);

// Reads the file at path (bound to the new document) and unpacks it; a plain file without codetype is
// rewritten in the stored form. False when there is no path, the file cannot be read or does not parse.
bool UnpackFormularDoc(const char* path, std::unique_ptr<TiXmlDocument>& doc);

// Writes the document to its own file name in the stored form, through a temporary file renamed over the
// old one (the file's mode is kept): a failed write leaves the old file whole. False when either argument
// is missing or the file could not be written.
bool WriteFormularDoc(TiXmlDocument* doc, TiXmlElement* root);

// Write the plain template to path and load it into slot (bound to path). False when it cannot be written.
bool WriteSysIndexTemplate(const char* path, std::unique_ptr<TiXmlDocument>& slot);
bool WriteUserIndexTemplate(const char* path, std::unique_ptr<TiXmlDocument>& slot);
bool WriteOrgIndexTemplate(const char* path, std::unique_ptr<TiXmlDocument>& slot);
using FormularTemplateWriter = bool (*)(const char* path, std::unique_ptr<TiXmlDocument>& slot);

// The plain document printed with CR LF and without codetype (clear passwords of older files replaced by
// their hashes in the printed text), the text of the cloud exchange before its Base64.
std::string PrintFormularCloudXml(const TiXmlDocument& doc);
