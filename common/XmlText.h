#pragma once
// Parsing XML text with TinyXML. In UTF-8 mode TinyXML steps over a name's character by the length its lead
// byte announces, so a damaged file that stops inside a character made it read past the end of the text; the
// text is parsed from a copy with a few zero bytes behind it, which every such step lands on.

#include <tinyxml.h>

#include <cstddef>
#include <string>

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
inline std::string ValidUtf8(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    std::size_t len = 0;
    unsigned min = 0;
    if (c < 0x80) len = 1;
    else if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000;
    bool good = len != 0 && i + len <= n;
    unsigned code = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; good && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) good = false;
      code = (code << 6) | (p[i + k] & 0x3Fu);
    }
    if (good && len > 1 && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) good = false;
    if (good) {
      out.append(text, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

inline void ParseXmlText(TiXmlDocument& doc, const std::string& text, TiXmlEncoding encoding = TIXML_ENCODING_UTF8)
{
  ParseXmlText(doc, text.data(), text.size(), encoding);
}
