/*
 * Reads and writes the trading key as an attribute of a single XML root element. Load yields an
 * empty key when the file is unreadable or the key malformed. Save writes the key as given, so a
 * caller that needs it to load again must check it with IsValidKey first.
 */
#include "trade/TradeSettings.h"

#include <filesystem>

#include <tinyxml.h>

#include "platform/core/ReplaceFile.h"

// The length alone is not enough: 0x followed by 14 digits has 16 characters but fails at the x.
bool T_TradeSettings::IsValidKey(std::string_view hex)
{
  if (hex.size() != 16)
    return false;
  for (char c : hex)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
  return true;
}

T_TradeSettings T_TradeSettings::Load(const std::string& path)
{
  T_TradeSettings settings;
  TiXmlDocument xml;
  if (!xml.LoadFile(path.c_str()))
    return settings;
  const TiXmlElement* root = xml.RootElement();
  const char* key = root ? root->Attribute("TradeKey") : nullptr;
  if (key && IsValidKey(key))
    settings.TradeKey = key;
  return settings;
}

bool T_TradeSettings::Save(const T_TradeSettings& settings, const std::string& path)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path())
    fs::create_directories(file.parent_path(), ec);
  TiXmlDocument xml;
  // The document takes ownership of the nodes linked into it, so nothing is deleted here.
  xml.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  TiXmlElement* root = new TiXmlElement("Trade");
  root->SetAttribute("TradeKey", settings.TradeKey.c_str());
  xml.LinkEndChild(root);
  TiXmlPrinter printer;
  xml.Accept(&printer);
  // The key is a secret: the file is the owner's alone from the moment it exists, never narrowed afterwards.
  return platform::ReplaceFileContents(file, printer.Str(), true);
}
