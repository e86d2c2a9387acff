/*
 * Turns function keys into actions through a fixed table and keeps the user's page assignments as
 * a list mirrored in an XML file. A key press or code finds a table row; the row's action then
 * looks up the assignment itself and calls the registered frame. The list is read on the first key
 * lookup while it is empty, and changes made with SetAt or SetByKey reach the file only through
 * Save.
 */
#include "common/ShortCutMgr.h"

#include <tinyxml.h>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"

namespace {

// Not owned; null while no frame is registered, so each action tests it first.
IShortCutFrame* g_frame = nullptr;

const int kVkF7 = 118;
const int kVkF8 = 119;

std::string Utf8(const CString& text)
{
  return platform::WideToUtf8(text.Str());
}

CString Attr(const TiXmlElement* e, const char* name)
{
  const char* v = e->Attribute(name);
  return v ? CString(platform::Utf8ToWide(v)) : CString();
}

// The table holds plain function pointers without arguments, so the key is a template argument and
// each page key gets its own function.
template <int VirtualKey>
void OpenAssignedPage()
{
  CMultiString def = CShortCutMgr::Instance()->GetByVirtualKey(VirtualKey);
  // An empty third text means that no definition was found, an empty first text that it names no
  // page. The second text is not consulted.
  if (g_frame && !def.m_Str3.IsEmpty() && !def.m_aStr[0].IsEmpty())
    g_frame->OpenPage(def.m_aStr[0], FALSE);
}

void ToggleMaximizeView()
{
  if (g_frame)
    g_frame->ToggleMaximizeView();
}

void SwitchKLinePeriod()
{
  if (g_frame)
    g_frame->SwitchKLinePeriod(-1);
}

// Built when the program starts, before any language file is loaded: the two names stay the defaults.
const T_ShortCutEntry g_table[] = {
    {L"02", &OpenAssignedPage<113>, L"F2", 113},
    {L"03", &OpenAssignedPage<114>, L"F3", 114},
    {L"04", &OpenAssignedPage<115>, L"F4", 115},
    {L"05", &OpenAssignedPage<116>, L"F5", 116},
    {L"06", &OpenAssignedPage<117>, L"F6", 117},
    {L"07", &ToggleMaximizeView, GetLanguageText(L"ShortCut_19_1", L"子视图最大化"), kVkF7},
    {L"08", &SwitchKLinePeriod, GetLanguageText(L"ShortCut_20_1", L"切换周期"), kVkF8},
    {L"09", &OpenAssignedPage<120>, L"F9", 120},
    {L"10", &OpenAssignedPage<121>, L"F10", 121},
    {L"11", &OpenAssignedPage<122>, L"F11", 122},
};

}  // namespace

void SetShortCutFrame(IShortCutFrame* frame)
{
  g_frame = frame;
}

const T_ShortCutEntry* FindShortCutByCode(const CString& code)
{
  for (const T_ShortCutEntry& entry : g_table) {
    if (entry.m_StrCode == code)
      return &entry;
  }
  return nullptr;
}

// 113 without a page gives null, 118 gives its row regardless, and 65 gives null even when
// assigned, because no row has that key.
const T_ShortCutEntry* FindShortCutByVirtualKey(int virtualKey)
{
  CMultiString def = CShortCutMgr::Instance()->GetByVirtualKey(virtualKey);
  bool fixed = virtualKey == kVkF7 || virtualKey == kVkF8;
  if ((def.m_Str3.IsEmpty() || def.m_aStr[0].IsEmpty()) && !fixed)
    return nullptr;
  for (const T_ShortCutEntry& entry : g_table) {
    if (entry.m_nVirtualKey == virtualKey)
      return &entry;
  }
  return nullptr;
}

const T_ShortCutEntry* GetShortCutEntry(int index)
{
  // The ten rows have indexes 0 to 9; -1 and 10 give null.
  return index >= 0 && index < GetShortCutEntryCount() ? &g_table[index] : nullptr;
}

int GetShortCutEntryCount()
{
  return (int)(sizeof g_table / sizeof g_table[0]);
}

CShortCutMgr* CShortCutMgr::Instance()
{
  static CShortCutMgr manager;
  return &manager;
}

// The old list goes first, so each failure leaves it empty, and the next GetByKey tries the file
// again.
BOOL CShortCutMgr::Load()
{
  m_aShortCuts.clear();
  CString path = GetShortcutInfoXmlPath();
  if (path.IsEmpty())
    return FALSE;
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, path, TIXML_ENCODING_UTF8))
    return FALSE;
  const TiXmlElement* root = doc.FirstChildElement("ShortCurRoot");
  if (!root)
    return FALSE;
  // The argument order is page, flag, key, matching m_aStr[0], m_aStr[1] and m_Str3 in Save. A
  // missing attribute becomes an empty text.
  for (const TiXmlElement* item = root->FirstChildElement("ShortCutItem"); item;
       item = item->NextSiblingElement("ShortCutItem"))
    m_aShortCuts.emplace_back(Attr(item, "ShortCutWsp"), Attr(item, "ShortCutVa"), Attr(item, "ShortCutKey"));
  return TRUE;
}

BOOL CShortCutMgr::Save()
{
  CString path = GetShortcutInfoXmlPath();
  if (path.IsEmpty() || m_aShortCuts.empty())
    return FALSE;
  TiXmlDocument doc;
  // LinkEndChild hands the element to its parent, which deletes it; hence no delete here.
  TiXmlElement* root = new TiXmlElement("ShortCurRoot");
  root->SetAttribute("Description", Utf8(L"用户快捷键的定义文件"));
  root->SetAttribute("CopyRight", Utf8(L"本文件由程序生成，请勿手工修改"));
  doc.LinkEndChild(root);
  for (const CMultiString& def : m_aShortCuts) {
    TiXmlElement* item = new TiXmlElement("ShortCutItem");
    item->SetAttribute("ShortCutKey", Utf8(def.m_Str3));
    item->SetAttribute("ShortCutWsp", Utf8(def.m_aStr[0]));
    item->SetAttribute("ShortCutVa", Utf8(def.m_aStr[1]));
    root->LinkEndChild(item);
  }
  return SaveXmlFileW(doc, path) ? TRUE : FALSE;
}

CMultiString CShortCutMgr::GetAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_aShortCuts[(size_t)index] : CMultiString();
}

void CShortCutMgr::SetAt(int index, const CMultiString& def)
{
  if (index >= 0 && index < GetCount())
    m_aShortCuts[(size_t)index] = def;
}

// Call Load beforehand: this does not read the file, and once the list has an entry GetByKey does
// not either.
int CShortCutMgr::SetByKey(const CMultiString& def)
{
  for (size_t i = 0; i < m_aShortCuts.size(); ++i) {
    if (m_aShortCuts[i].m_Str3.CompareNoCase(def.m_Str3) == 0) {
      m_aShortCuts[i] = def;
      return (int)i;
    }
  }
  m_aShortCuts.push_back(def);
  return GetCount() - 1;
}

CMultiString CShortCutMgr::GetByKey(const CString& key)
{
  if (m_aShortCuts.empty())
    Load();
  for (const CMultiString& def : m_aShortCuts) {
    if (def.m_Str3.CompareNoCase(key) == 0)
      return def;
  }
  return CMultiString();
}

CMultiString CShortCutMgr::GetByVirtualKey(int virtualKey)
{
  // Keys are compared as text: 113 becomes "113" and would not match a stored "0113".
  return GetByKey(CString::Formatted(L"%d", virtualKey));
}
