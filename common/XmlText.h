#pragma once
// Parsing XML text with TinyXML. In UTF-8 mode TinyXML steps over a name's character by the length its lead
// byte announces, so a damaged file that stops inside a character made it read past the end of the text; the
// text is parsed from a copy with a few zero bytes behind it, which every such step lands on.

#include <tinyxml.h>

#include <cstddef>
#include <string>

#include "platform/core/CodePage.h"

inline void ParseXmlText(TiXmlDocument& doc, const char* text, std::size_t length,
                         TiXmlEncoding encoding = TIXML_ENCODING_UTF8)
{
  std::string padded(text ? text : "", text ? length : 0);
  padded.append(4, '\0');
  doc.Parse(padded.c_str(), nullptr, encoding);
}

// The text with every byte that starts no well-formed UTF-8 character replaced by U+FFFD. TinyXML would step
// over such a byte by the length it announces and take the quote or the markup behind it into a name or a
// value, which a save then writes back escaped, so a damaged file changed again at every save.
inline std::string ValidUtf8(const std::string& text) { return platform::WideToUtf8(platform::Utf8ToWide(text)); }

inline void ParseXmlText(TiXmlDocument& doc, const std::string& text, TiXmlEncoding encoding = TIXML_ENCODING_UTF8)
{
  ParseXmlText(doc, text.data(), text.size(), encoding);
}
