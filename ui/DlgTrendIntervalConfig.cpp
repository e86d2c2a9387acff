/*
 * Keeps one integer in a small XML file. Loading and saving both find it by position, through the
 * root's first child element, so a file built by MakeFileText and one changed later are read the
 * same way. Nothing is cached: each Load or Save parses the file again.
 */
#include "ui/DlgTrendIntervalConfig.h"

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"

CString CDlgTrendIntervalConfig::GetDefaultPath() { return GetUserConfigPath() + L"interval_trend.xml"; }

std::string CDlgTrendIntervalConfig::MakeFileText(int iLimit)
{
  std::string text = "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n";
  text += "<XMLDATA version=\"1.0.1.0\" app = \"tavrin\" data = \"trend_interval\">\n";
  text += "<limit value = \"" + std::to_string(iLimit) + "\"/>\n";
  text += "</XMLDATA>";
  return text;
}

bool CDlgTrendIntervalConfig::Load(const CString& StrPath, int iMin, int& iLimit)
{
  TiXmlDocument doc;
  if (StrPath.IsEmpty() || !LoadXmlFileW(doc, StrPath.GetString(), TIXML_ENCODING_UTF8)) return false;
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* child = root ? root->FirstChildElement() : nullptr;
  const char* value = child ? child->Attribute("value") : nullptr;
  if (!value || !*value) return false;
  // atoi gives 0 for text that does not start with a number, and the lower bound then lifts it:
  // with iMin 5, "abc" and "3" both load as 5, while "800" stays 800.
  const int limit = std::atoi(value);
  iLimit = limit < iMin ? iMin : limit;
  return true;
}

bool CDlgTrendIntervalConfig::Save(const CString& StrPath, int iLimit)
{
  if (StrPath.IsEmpty()) return false;
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, StrPath.GetString(), TIXML_ENCODING_UTF8)) {
    const std::filesystem::path path(platform::NativePath(StrPath.GetString()));
    // This overload reports a failure in ec without throwing for it; the write below decides the
    // result.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return platform::ReplaceFileContents(path, MakeFileText(iLimit));
  }
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* child = root ? root->FirstChildElement() : nullptr;
  if (!child) return false;
  child->SetAttribute("value", iLimit);
  return SaveXmlFileW(doc, StrPath.GetString());
}
