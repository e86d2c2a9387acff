// The quote report's tab classes: the class table with its file, and the report's LoadTabClass and
// SelectTabClass.

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/ReportTabClass.h"
#include "platform/core/CodePage.h"

namespace {

// The name is appended to GetSysConfigPath() without a separator, so that path has to end with
// one.
const wchar_t kTabInfoFile[] = L"ReportSimpleTabInfo.xml";

// The process's class table and the default tabs, built on first use.
struct T_TabClassTable
{
  // Set by the first GetSimpleTabClasses call and cleared by ResetSimpleTabClasses; in between the
  // tab file is not read again.
  bool bBuilt = false;
  SimpleTabClassMap classes;
  std::vector<T_SimpleTabInfo> defaults;
};
T_TabClassTable g_tabClassTable;

std::vector<T_SimpleTabInfo> MakeDefaultTabs()
{
  struct T_Row
  {
    int id, idDefault, tabIndex, tabType, blockType;
    const wchar_t* key;
    const wchar_t* text;
  };
  static constexpr T_Row kRows[] = {
      {2, 2003, 0, 0, 4, L"IoViewReport_111_0", L"所有分类▲"},
      {-1, 4075, 1, 0, 4, L"IoViewReport_112_0", L"板块集合▲"},
      {2000, 2000, 3, 1, 4, nullptr, nullptr},
      {2005, 2005, 4, 1, 4, nullptr, nullptr},
      {2006, 2006, 5, 1, 4, nullptr, nullptr},
      {2007, 2007, 6, 1, 4, nullptr, nullptr},
      {2008, 2008, 7, 1, 4, nullptr, nullptr},
      {2010, 2010, 8, 1, 4, nullptr, nullptr},
      {1, 1, 9, 1, 0, nullptr, nullptr},
      {1001, 1001, 10, 1, 0, nullptr, nullptr},
  };
  std::vector<T_SimpleTabInfo> tabs;
  for (const T_Row& row : kRows) {
    T_SimpleTabInfo tab;
    tab.m_iId = row.id;
    tab.m_iIdDefault = row.idDefault;
    tab.m_iTabIndex = row.tabIndex;
    tab.m_iTabType = row.tabType;
    tab.m_iBlockType = row.blockType;
    // Rows without a key keep the empty show name of a new T_SimpleTabInfo; the two rows with a
    // key get a caption in the language current when the defaults are built.
    if (row.key) tab.m_StrShowName = GetLanguageText(row.key, row.text);
    tabs.push_back(tab);
  }
  return tabs;
}

// A whole decimal integer attribute (C strtol, the entire text consumed, within int).
bool ReadIntAttr(const TiXmlElement* e, const char* name, int& value)
{
  const char* text = e->Attribute(name);
  if (!text || !*text) return false;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // "12" is taken, "12x" is refused because end stops at the x. The int limits matter where long
  // is wider than int.
  if (errno != 0 || !end || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  value = (int)v;
  return true;
}

// UTF-8 text into a CString; false when the bytes are not valid UTF-8.
bool ReadUtf8Attr(const TiXmlElement* e, const char* name, CString& value)
{
  const char* text = e->Attribute(name);
  if (!text) return false;
  const std::wstring wide = platform::Utf8ToWide(text);
  // Invalid bytes do not survive the conversion to wide text and back, so a difference from the
  // source text reveals them.
  if (platform::WideToUtf8(wide) != text) return false;
  value = CString(wide.c_str());
  return true;
}

// Stores a tab in ascending TabIndex order, replacing one with the same TabIndex.
void PutTab(std::vector<T_SimpleTabInfo>& tabs, const T_SimpleTabInfo& tab)
{
  // The list stays sorted with one tab per position: with positions 0, 3 and 4 stored, a tab at 1
  // goes in before 3, and another at 3 overwrites the stored one.
  auto it = tabs.begin();
  while (it != tabs.end() && it->m_iTabIndex < tab.m_iTabIndex) ++it;
  if (it != tabs.end() && it->m_iTabIndex == tab.m_iTabIndex)
    *it = tab;
  else
    tabs.insert(it, tab);
}

}  // namespace

const std::vector<T_SimpleTabInfo>& GetDefaultSimpleTabs()
{
  // Built once and kept until ResetSimpleTabClasses, so show names stay in the language of the
  // first call until then.
  if (g_tabClassTable.defaults.empty()) g_tabClassTable.defaults = MakeDefaultTabs();
  return g_tabClassTable.defaults;
}

bool ReadTabInfo(T_SimpleTabInfo& info, const TiXmlElement* pElement)
{
  if (!pElement) return false;
  // All attributes go into a copy, so a missing or bad one leaves the caller's info as it was.
  T_SimpleTabInfo read = info;
  if (!ReadUtf8Attr(pElement, "ShowName", read.m_StrShowName)) return false;
  if (!ReadIntAttr(pElement, "id", read.m_iId) || !ReadIntAttr(pElement, "IdDefault", read.m_iIdDefault) ||
      !ReadIntAttr(pElement, "TabIndex", read.m_iTabIndex) || !ReadIntAttr(pElement, "TabType", read.m_iTabType) ||
      !ReadIntAttr(pElement, "BlockType", read.m_iBlockType))
    return false;
  if (read.m_iTabType < 0 || read.m_iTabType > 1 || read.m_iBlockType < 0 || read.m_iBlockType > 4) return false;
  info = read;
  return true;
}

bool LoadSimpleTabInfoFile(SimpleTabClassMap& classes, const CString& StrPath)
{
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, StrPath.GetString())) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return false;
  for (const TiXmlElement* c = root->FirstChildElement("class"); c; c = c->NextSiblingElement("class")) {
    T_SimpleTabClass tabClass;
    int id = 0;
    // A class without a readable id counts as class 0 and so takes the place of the built-in
    // default class.
    tabClass.m_iId = ReadIntAttr(c, "id", id) ? id : 0;
    if (const char* name = c->Attribute("name")) tabClass.m_StrName = CString(platform::Utf8ToWide(name).c_str());
    for (const TiXmlElement* t = c->FirstChildElement("tabinfo"); t; t = t->NextSiblingElement("tabinfo")) {
      T_SimpleTabInfo tab;
      if (ReadTabInfo(tab, t)) PutTab(tabClass.m_aTabs, tab);
    }
    // The whole class is replaced, not merged with an earlier one, so of two classes with the same
    // id the later one in the file counts.
    classes[tabClass.m_iId] = tabClass;
  }
  return true;
}

bool LoadSimpleTabInfo(SimpleTabClassMap& classes)
{
  return LoadSimpleTabInfoFile(classes, GetSysConfigPath() + kTabInfoFile);
}

SimpleTabClassMap& GetSimpleTabClasses()
{
  if (!g_tabClassTable.bBuilt) {
    // Set before the file is read, so a missing or broken file is not tried again on each call.
    g_tabClassTable.bBuilt = true;
    T_SimpleTabClass defaults;
    defaults.m_iId = 0;
    defaults.m_StrName = GetLanguageText(L"IoViewReport_9523_0", L"默认");
    defaults.m_aTabs = GetDefaultSimpleTabs();
    // Class 0 goes in before the file is loaded: it exists even when loading fails, and a class 0
    // in the file can still replace it.
    g_tabClassTable.classes[0] = defaults;
    LoadSimpleTabInfo(g_tabClassTable.classes);
  }
  return g_tabClassTable.classes;
}

void ResetSimpleTabClasses() { g_tabClassTable = T_TabClassTable(); }

// ---------------------------------------------------------------- the report

void CIoViewReport::LoadTabClass()
{
  SimpleTabClassMap& classes = GetSimpleTabClasses();
  auto it = classes.find(m_iTabClassId);
  // An unknown class id shows class 0, while m_iTabClassId keeps the id that was asked for.
  if (it == classes.end()) it = classes.find(0);
  // Starting from the defaults keeps a tab at each position the class does not define.
  m_arrTabs = GetDefaultSimpleTabs();
  if (it == classes.end()) {
    m_strTabClassName.Empty();
    return;
  }
  m_strTabClassName = it->second.m_StrName;
  // Only the positions of the default tabs exist; a class tab at any other position never shows.
  for (const T_SimpleTabInfo& tab : it->second.m_aTabs)
    for (T_SimpleTabInfo& shown : m_arrTabs)
      if (shown.m_iTabIndex == tab.m_iTabIndex) shown = tab;
}

bool CIoViewReport::SelectTabClass(int iClassId)
{
  if (iClassId == m_iTabClassId) return false;
  SimpleTabClassMap& classes = GetSimpleTabClasses();
  if (classes.find(iClassId) == classes.end()) return false;
  // The id must be set before LoadTabClass, which looks the class up by it.
  m_iTabClassId = iClassId;
  LoadTabClass();
  RebuildTabs();
  if (GetSafeHwnd()) Invalidate(TRUE);
  return true;
}
