#include "libs/feedhub/FeedhubSettings.h"

#include <tinyxml.h>

bool T_FeedhubSettings::ParseKey(std::string_view hex, NewsScrambleKey& key)
{
  if (hex.size() != key.size() * 2) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  NewsScrambleKey parsed{};
  for (size_t i = 0; i < parsed.size(); ++i) {
    const int hi = digit(hex[2 * i]);
    const int lo = digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    parsed[i] = (uint8_t)(hi * 16 + lo);
  }
  key = parsed;
  return true;
}

T_FeedhubSettings T_FeedhubSettings::Load(const std::string& path)
{
  T_FeedhubSettings settings;
  TiXmlDocument doc;
  if (!doc.LoadFile(path.c_str())) return settings;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return settings;
  if (const char* key = root->Attribute("ScrambleKey")) ParseKey(key, settings.Key);
  return settings;
}
