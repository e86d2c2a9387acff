#include "libs/passgate/PassgateSettings.h"

#include "libs/passgate/public/xml/xmlparser.h"

#include <tinyxml.h>

bool T_PassgateSettings::ParseKey(std::string_view hex, passgate::ScrambleKey& key)
{
  if (hex.size() != key.size() * 2)
    return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  };
  passgate::ScrambleKey parsed{};
  for (size_t i = 0; i < parsed.size(); ++i)
  {
    const int hi = digit(hex[2 * i]);
    const int lo = digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0)
      return false;
    parsed[i] = (uint8_t)(hi * 16 + lo);
  }
  key = parsed;
  return true;
}

T_PassgateSettings T_PassgateSettings::Load(const std::string& path)
{
  T_PassgateSettings settings;
  xmlparser xml;
  if (!xml.ParseFile(path))
    return settings;
  const TiXmlElement* root = xml.Root();
  ParseKey(xmlparser::Attribute(root, "ScrambleKey"), settings.Key);
  const std::string host = xmlparser::Attribute(root, "DisguiseHost");
  if (!host.empty())
    settings.DisguiseHost = host;
  settings.OfflineResultFile = xmlparser::Attribute(root, "OfflineResultFile") == "1";
  return settings;
}
