/*
 * Parses the text as UTF-8 XML only as a gate: the parsed document is thrown away, and the text as
 * received is what goes to the file.
 */
#include "app/AHConfigFile.h"
#include "common/XmlText.h"

#include <tinyxml.h>

#include "platform/core/ReplaceFile.h"

bool WriteAHConfigText(const std::string& text, const std::string& path)
{
  // The limit counts bytes, and a text of exactly KAHConfigMaxBytes still passes.
  if (path.empty() || text.empty() || text.size() > KAHConfigMaxBytes) return false;
  if (text.find('\0') != std::string::npos) return false;  // the parser would stop there, the file would not
  TiXmlDocument doc;
  ParseXmlText(doc, text, TIXML_ENCODING_UTF8);
  if (doc.Error() || !doc.RootElement()) return false;
  return platform::ReplaceFileContents(std::filesystem::u8path(path), text);
}

bool HandleAHConfigAnswer(const std::string& text, const std::string& path, const std::function<void()>& notify)
{
  if (text.empty()) return false;
  WriteAHConfigText(text, path);
  if (notify) notify();
  return true;
}
