/*
 * Holds two tables of colour maps under the same keys, the registered defaults and the user's own
 * colours, and moves only the user table to and from an XML file. Load replaces one colour set in
 * memory, while Save writes the whole user table, so a set has to be loaded before a save if its
 * stored colours are to stay in the file. Between the two, lookups and changes work on memory
 * alone.
 */
#include "controls/toolbar/TBWndColorSetting.h"

#include <tinyxml.h>

#include <string>

#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

CTBWndColorSetting g_TBWndColorSetting;

namespace {

const wchar_t kMarker[] = L"TBWnd配色";

bool SetMatches(int nKey, int nSetId)
{
  // The shift is done unsigned because ids from 8 up reach bit 31, the sign bit of an int key. Set
  // id 2 gives 0x20000000, which the key 0x21000005 contains.
  const unsigned bits = static_cast<unsigned>(nSetId) << 28;
  return (static_cast<unsigned>(nKey) & bits) == bits;
}

// A description cut to at most 255 bytes of UTF-8 on a character boundary.
std::string DescToUtf8(const CString& desc)
{
  std::string s = platform::WideToUtf8(std::wstring_view(desc.GetString(), desc.GetLength()));
  if (s.size() > 255) {
    // s[255] is the first byte to be dropped. If it continues a character, the cut moves back to
    // that character's lead byte: with a three-byte character in bytes 254 to 256 the cut ends at
    // 254 and the whole character goes.
    size_t cut = 255;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
  }
  return s;
}

}  // namespace

CTBWndColorSetting::CTBWndColorSetting() : m_strFileName(L"TBWndColor.xml") {}

void CTBWndColorSetting::RegisterDefault(int nKey, const CTBColorMap& map)
{
  auto it = m_mapDefault.find(nKey);
  if (it == m_mapDefault.end()) {
    m_mapDefault[nKey] = map;
    return;
  }
  // emplace leaves an existing item alone, so a later registration can only add keys.
  for (const auto& [key, item] : map) it->second.emplace(key, item);
}

void CTBWndColorSetting::SetUser(int nKey, const CTBColorMap& map) { m_mapUser[nKey] = map; }

// A user map is returned whole and is not filled up from the default, so an item it lacks is
// missing from the result. Even an empty user map hides the default.
BOOL CTBWndColorSetting::Get(int nKey, CTBColorMap& map, BOOL bUseDefault) const
{
  auto user = m_mapUser.find(nKey);
  if (user != m_mapUser.end()) {
    map = user->second;
    return TRUE;
  }
  if (bUseDefault) {
    auto def = m_mapDefault.find(nKey);
    if (def != m_mapDefault.end()) {
      map = def->second;
      return TRUE;
    }
  }
  return FALSE;
}

void CTBWndColorSetting::RemoveUser(int nKey) { m_mapUser.erase(nKey); }

void CTBWndColorSetting::ClearUserSet(int nSetId)
{
  for (auto it = m_mapUser.begin(); it != m_mapUser.end();) {
    // erase returns the next element; the iterator must not be advanced again after it.
    if (SetMatches(it->first, nSetId))
      it = m_mapUser.erase(it);
    else
      ++it;
  }
}

CString CTBWndColorSetting::GetFilePath() const
{
  const CString folder = GetSysConfigPath();
  if (!platform::CreateDirectoryTree(folder.GetString()) && !PathIsDirectory(folder.GetString())) return m_strFileName;
  // No separator is put in between, so the folder path has to end with one.
  return folder + m_strFileName;
}

BOOL CTBWndColorSetting::Load(int nSetId)
{
  BOOL stored = FALSE;
  TiXmlDocument doc;
  if (LoadXmlFileW(doc, GetFilePath().GetString(), TIXML_ENCODING_UTF8)) {
    // Cleared only once the file has parsed, so a failed load leaves the colours in memory as they
    // were.
    ClearUserSet(nSetId);
    if (TiXmlElement* root = doc.FirstChildElement("XMLDATA")) {
      int enable = 0;
      if (root->QueryIntAttribute("EnableUserConfig", &enable) == TIXML_SUCCESS) m_bEnableUserConfig = enable != 0;
      for (TiXmlElement* parent = root->FirstChildElement("ItemParent"); parent;
           parent = parent->NextSiblingElement("ItemParent")) {
        int parentKey = 0;
        // Entries of other sets are passed over, and their maps in memory stay as they are.
        if (parent->QueryIntAttribute("key", &parentKey) != TIXML_SUCCESS || !SetMatches(parentKey, nSetId)) continue;
        for (TiXmlElement* item = parent->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
          int key = 0;
          if (item->QueryIntAttribute("key", &key) != TIXML_SUCCESS) continue;
          const char* desc = item->Attribute("desc");
          int color = 0;
          if (item->QueryIntAttribute("color", &color) != TIXML_SUCCESS) continue;
          const std::wstring wide = desc ? platform::Utf8ToWide(desc) : std::wstring();
          // The parent's map comes into being with its first valid item, so a parent without one
          // leaves no empty map to hide the default. A repeated key takes the last value. Loaded
          // items have no owner button.
          m_mapUser[parentKey][key] = T_TBColorItem{nullptr, CString(wide.c_str()), static_cast<COLORREF>(color)};
          stored = TRUE;
        }
      }
    }
  } else {
    // Kept aside: the next save would otherwise overwrite the user's colours that the damaged file holds.
    KeepUnparsableXmlFileAside(GetFilePath());
  }
  m_bEnableUserConfig = PathFileExists(kMarker) ? TRUE : FALSE;
  return stored;
}

BOOL CTBWndColorSetting::Save()
{
  TiXmlDocument doc;
  // LinkEndChild hands each node to its parent, and the document frees the whole tree when it goes
  // out of scope.
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  auto* root = new TiXmlElement("XMLDATA");
  root->SetAttribute("version", "1.0");
  root->SetAttribute("app", "tavrin");
  root->SetAttribute("data", "TBWndColorSetting");
  root->SetAttribute("EnableUserConfig", m_bEnableUserConfig ? 1 : 0);
  doc.LinkEndChild(root);
  for (const auto& [parentKey, map] : m_mapUser) {
    auto* parent = new TiXmlElement("ItemParent");
    parent->SetAttribute("key", parentKey);
    for (const auto& [key, item] : map) {
      auto* element = new TiXmlElement("Item");
      element->SetAttribute("key", key);
      element->SetAttribute("desc", DescToUtf8(item.strDesc).c_str());
      // Stored as a decimal number with red in the low byte: RGB(255, 128, 0) is 0x0080FF and is
      // written as 33023.
      element->SetAttribute("color", static_cast<int>(item.clrColor));
      parent->LinkEndChild(element);
    }
    root->LinkEndChild(parent);
  }
  return SaveXmlFileW(doc, GetFilePath().GetString()) ? TRUE : FALSE;
}

void CTBWndColorSetting::ResetForTest()
{
  m_bEnableUserConfig = FALSE;
  m_mapUser.clear();
  m_mapDefault.clear();
}
