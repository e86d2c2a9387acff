/*
 * Loads the whole file into one string and parses it with TinyXML, so file input and in-memory
 * text share one walk over the document. Each failure ends in an empty list, so a caller cannot
 * tell an unreadable file from one without pairs.
 */
#include "ioview/boards/AHPairFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

#include "platform/core/CodePage.h"

namespace {

std::vector<T_AHPair> PairsOfDocument(const TiXmlDocument& doc)
{
  std::vector<T_AHPair> pairs;
  // TinyXML can keep the elements it read before an error; testing Error() first prevents a
  // partial list.
  const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
  if (!root) return pairs;
  auto text = [](const TiXmlElement* e, const char* name) {
    // Attribute returns null for an absent name, which std::string must not be built from.
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
  };
  for (const TiXmlElement* s = root->FirstChildElement("s"); s; s = s->NextSiblingElement("s")) {
    T_AHPair pair;
    pair.iAMarketId = std::atoi(text(s, "am").c_str());
    pair.StrACode = CString(platform::Utf8ToWide(text(s, "a")));
    pair.iHMarketId = std::atoi(text(s, "hm").c_str());
    pair.StrHCode = CString(platform::Utf8ToWide(text(s, "h")));
    pairs.push_back(pair);
  }
  return pairs;
}

}  // namespace

std::vector<T_AHPair> ParseAHPairText(const std::string& text)
{
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return PairsOfDocument(doc);
}

std::vector<T_AHPair> ReadAHPairFile(const std::string& path)
{
  if (path.empty()) return {};
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseAHPairText(text);
}
