/*
 * Keeps one formula file in memory as three linked views: the XML document, the groups with their
 * lists of definitions, and a map from name to definition and element. Load builds all three from
 * the file, and adding, updating or removing a formula changes each of them and saves the
 * document. Definitions are shared between list and map, while elements are plain pointers into
 * the document and are valid only as long as it is. Until a load has succeeded there is no
 * document, and lookups and changes fail. Export and import handle the Base64 text around the XML.
 */
#include "ioview/formula/library/FormularFile.h"

#include <tinyxml.h>

#include <algorithm>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/XmlText.h"

using namespace formulaxml;

// ---- CFormularNameMap

const T_FormularEntry* CFormularNameMap::Lookup(const CString& name) const
{
  // The pointer belongs to the map and ends when the name is set again, removed or cleared.
  auto it = m_map.find(name.Str());
  return it == m_map.end() ? nullptr : it->second.get();
}

T_FormularEntry* CFormularNameMap::LookupMutable(const CString& name)
{
  auto it = m_map.find(name.Str());
  return it == m_map.end() ? nullptr : it->second.get();
}

// Keeps the map and the ordered list in step, with both holding the same entry. Removing first
// prevents a second list row for one name; a name set again therefore moves to the end of the
// order.
void CFormularNameMap::Set(const CString& name, FormularEntryPtr entry)
{
  Remove(name);
  m_map[name.Str()] = entry;
  m_aOrder.emplace_back(name, std::move(entry));
}

void CFormularNameMap::Remove(const CString& name)
{
  // An unknown name leaves before the linear search through the order.
  if (m_map.erase(name.Str()) == 0) return;
  m_aOrder.erase(std::remove_if(m_aOrder.begin(), m_aOrder.end(),
                                [&](const auto& p) { return p.first.Compare(name) == 0; }),
                 m_aOrder.end());
}

void CFormularNameMap::Clear()
{
  m_map.clear();
  m_aOrder.clear();
}

// ---- CFormularFile

CFormularFile::CFormularFile() = default;
CFormularFile::~CFormularFile() { Clear(); }

// Map entries and groups hold plain pointers into the document, so they are dropped before it is
// released. Definitions that others still share live on.
void CFormularFile::Clear()
{
  m_NameMap.Clear();
  for (auto& g : m_apGroups) g.reset();
  m_aShadowedGroups.clear();
  m_pRoot = nullptr;
  m_pDoc.reset();
}

// Discards the present content first, so a failed load leaves the object empty and not with its
// former formulas.
bool CFormularFile::Load(const char* path)
{
  Clear();
  std::unique_ptr<TiXmlDocument> doc;
  if (!UnpackFormularDoc(path, doc) || !doc->RootElement()) {
    Clear();
    return false;
  }
  m_pDoc = std::move(doc);
  m_pRoot = m_pDoc->RootElement();
  for (TiXmlElement* e = m_pRoot->FirstChildElement(); e; e = e->NextSiblingElement()) {
    long long type = 0;
    if (const char* t = e->Attribute("type")) type = ReadInteger(t);
    // The type is also an index into the four group slots. A value such as 7 is therefore filed as
    // type 0.
    if (type < 0 || type > 3) type = 0;
    auto group = CIndexGroup1::Create((int)type);
    group->m_strName = FromUtf8(e->Attribute("name"));
    group->m_pElement = e;
    group->Load(e, m_NameMap);
    // A second group of one type becomes the file's group of that type; the earlier one stays owned here.
    if (m_apGroups[type]) m_aShadowedGroups.push_back(std::move(m_apGroups[type]));
    // By now the slot is empty or moved from, so this assignment does not destroy a group whose
    // formulas the name map still refers to.
    m_apGroups[type] = std::move(group);
  }
  return true;
}

const T_FormularEntry* CFormularFile::Lookup(const CString& name) const
{
  return m_pDoc ? m_NameMap.Lookup(name) : nullptr;
}

bool CFormularFile::Save()
{
  if (!m_pDoc) return false;
  return WriteFormularDoc(m_pDoc.get(), m_pRoot);
}

// Calls f for each list of formulas; f returns true to go on and false to end the whole walk. The
// second argument is null for groups that hold their formulas directly. The group structure must
// not change during the walk, but f may change the list it is given.
void CFormularFile::ForEachList(
    const std::function<bool(CIndexGroup1&, CIndexGroup2*, std::vector<FormularPtr>&)>& f) const
{
  std::vector<CIndexGroup1*> groups;
  // The fixed order 0, 2, 3, 1 decides which list is visited first; displaced groups of a repeated
  // type follow at the end.
  for (int type : {0, 2, 3, 1})
    if (m_apGroups[type]) groups.push_back(m_apGroups[type].get());
  for (const auto& g : m_aShadowedGroups) groups.push_back(g.get());
  for (CIndexGroup1* g : groups) {
    if (auto* subs = g->SubGroups()) {
      for (auto& sub : *subs)
        if (!f(*g, sub.get(), sub->m_aFormulars)) return;
    } else if (auto* list = g->Formulars()) {
      if (!f(*g, nullptr, *list)) return;
    }
  }
}

// Finds the definition by its address, not by its name, so a copy of a filed definition is not
// found. Only groups whose type equals the definition's kind are searched.
bool CFormularFile::GetGroupNames(const CFormularContent* def, CString& group1, CString& group2) const
{
  group1.Empty();
  group2.Empty();
  if (!def) return false;
  bool found = false;
  ForEachList([&](CIndexGroup1& g, CIndexGroup2* sub, std::vector<FormularPtr>& list) {
    if (g.m_iType != def->m_iKind) return true;
    for (const FormularPtr& p : list)
      if (p.get() == def) {
        group1 = g.m_strName;
        if (sub) group2 = sub->m_strName;
        found = true;
        return false;
      }
    return true;
  });
  return found;
}

bool CFormularFile::GetGroupNamesOf(const CString& name, CString& group1, CString& group2) const
{
  const T_FormularEntry* entry = Lookup(name);
  if (!entry || !entry->m_pContent) {
    group1.Empty();
    group2.Empty();
    return false;
  }
  return GetGroupNames(entry->m_pContent.get(), group1, group2);
}

// type must be 0 to 3, and withSubGroup fits only a type whose group has a sub-group list. A new
// group exists in memory only until the next Save.
CIndexGroup1* CFormularFile::EnsureGroup(int type, const wchar_t* name, bool withSubGroup)
{
  if (m_apGroups[type]) return m_apGroups[type].get();
  if (!m_pRoot) return nullptr;
  auto group = CIndexGroup1::Create(type);
  group->m_strName = name;
  TiXmlElement element("group1");
  element.SetAttribute("name", ToUtf8(group->m_strName).c_str());
  element.SetAttribute("type", std::to_string(type).c_str());
  // InsertEndChild stores a copy of the element, so the pointer to keep is the one it returns, not
  // the address of the local.
  group->m_pElement = m_pRoot->InsertEndChild(element)->ToElement();
  if (withSubGroup) {
    TiXmlElement subElement("group2");
    subElement.SetAttribute("name", ToUtf8(L"自编").c_str());
    TiXmlElement* e = group->m_pElement->InsertEndChild(subElement)->ToElement();
    group->SubGroups()->push_back(std::make_unique<CIndexGroup2>(CString(L"自编"), type, e));
  }
  m_apGroups[type] = std::move(group);
  return m_apGroups[type].get();
}

CIndexGroup1* CFormularFile::EnsureCdtChoseGroup() { return EnsureGroup(2, L"自编条件选股", true); }
CIndexGroup1* CFormularFile::EnsureTradeChoseGroup() { return EnsureGroup(3, L"自编交易选股", false); }
CIndexGroup1* CFormularFile::EnsureClrKLineGroup() { return EnsureGroup(1, L"自编五彩K 线", false); }

bool CFormularFile::AddFormular(const CString& /*group1*/, const CString& group2, const CFormularContent* def)
{
  if (!def || !m_pRoot) return false;
  CIndexGroup1* group = nullptr;
  switch (def->m_iKind) {
    // A type 0 group is not created on demand: without one in the file, adding an indicator fails.
    case 0: group = m_apGroups[0].get(); break;
    case 2: group = EnsureCdtChoseGroup(); break;
    case 3: group = EnsureTradeChoseGroup(); break;
    case 1: group = EnsureClrKLineGroup(); break;
    default: return false;
  }
  if (!group) return false;
  TiXmlElement* parent = group->m_pElement;
  std::vector<FormularPtr>* list = group->Formulars();
  if (auto* subs = group->SubGroups()) {
    CIndexGroup2* sub = nullptr;
    // The sub group is matched without regard to case, so "Trend" and "TREND" are one group; the
    // first match wins.
    for (auto& s : *subs)
      if (s->m_strName.CompareNoCase(group2) == 0) {
        sub = s.get();
        break;
      }
    if (!sub) {
      TiXmlElement subElement("group2");
      subElement.SetAttribute("name", ToUtf8(group2).c_str());
      TiXmlElement* e = group->m_pElement->InsertEndChild(subElement)->ToElement();
      subs->push_back(std::make_unique<CIndexGroup2>(group2, group->m_iType, e));
      sub = subs->back().get();
      Save();
    }
    parent = sub->m_pElement;
    list = &sub->m_aFormulars;
  }
  TiXmlElement* element = parent->InsertEndChild(TiXmlElement("index"))->ToElement();
  // The file keeps its own copy, so later edits by the caller reach it only through
  // UpdateFormular.
  FormularPtr copy = def->Clone();
  list->push_back(copy);
  copy->ToXml(element);
  Save();
  auto entry = std::make_shared<T_FormularEntry>();
  entry->m_pContent = copy;
  entry->m_pElement = element;
  // If the name is already filed, lookups give this new definition from now on, while the earlier
  // one stays in its list and in the document.
  m_NameMap.Set(copy->m_strName, entry);
  if (m_bMarksModified) copy->m_bModified = 1;
  NotifyChanged();
  return true;
}

bool CFormularFile::RemoveFormular(const CString& name, CString& group1, CString& group2)
{
  group1.Empty();
  group2.Empty();
  const T_FormularEntry* entry = Lookup(name);
  if (!entry) return false;
  // The definition and the element removed are those of the map's entry, even with two elements of one name:
  // the first by name in group order would take one formula from the file and another from memory.
  const CFormularContent* target = entry->m_pContent.get();
  bool removed = false;
  ForEachList([&](CIndexGroup1& g, CIndexGroup2* sub, std::vector<FormularPtr>& list) {
    // Searching by address finds the very definition of the map entry, in whichever group it lies.
    auto it = std::find_if(list.begin(), list.end(), [&](const FormularPtr& p) { return p.get() == target; });
    if (it == list.end()) return true;
    // RemoveChild also deletes the element, so entry's element pointer must not be used after
    // this.
    if (TiXmlNode* parent = entry->m_pElement->Parent()) parent->RemoveChild(entry->m_pElement);
    Save();
    FormularPtr keep = *it;  // the definition lives on for readers still holding it
    // This frees the entry itself. keep still holds the definition, which matters when name is a
    // reference to that definition's own name.
    m_NameMap.Remove(name);
    list.erase(it);
    group1 = g.m_strName;
    if (sub) group2 = sub->m_strName;
    removed = true;
    return false;
  });
  if (removed) NotifyChanged();
  return removed;
}

bool CFormularFile::DeleteFormular(const CString& name)
{
  CString g1, g2;
  return RemoveFormular(name, g1, g2);
}

// The definition to replace is found by def's name, so a renamed definition does not reach its
// former entry.
bool CFormularFile::UpdateFormular(const CFormularContent* def)
{
  if (!def || !m_pDoc) return false;
  T_FormularEntry* entry = m_NameMap.LookupMutable(def->m_strName);
  if (!entry || !entry->m_pElement) return false;
  // A new object takes the place of the old one in the entry and in its group: a reader on another
  // thread keeps the state it started with.
  FormularPtr updated = def->Clone();
  // The entry goes on owning the old definition until the list has been searched, so the address
  // compared here stays valid.
  const CFormularContent* old = entry->m_pContent.get();
  ForEachList([&](CIndexGroup1&, CIndexGroup2*, std::vector<FormularPtr>& list) {
    for (FormularPtr& p : list)
      if (p.get() == old) {
        p = updated;
        return false;
      }
    return true;
  });
  entry->m_pContent = updated;
  // Rewrites the existing element in place, so the formula keeps its position in the file.
  updated->ToXml(entry->m_pElement);
  return Save();
}

void CFormularFile::GetNamesByKind(std::map<int, std::set<std::wstring>>& out) const
{
  out.clear();
  for (const auto& [name, entry] : m_NameMap.Entries())
    if (entry->m_pContent) out[entry->m_pContent->m_iKind].insert(name.Str());
}

// Succeeds at once when a type 0 group is loaded. A loaded document without one gives false and
// its file is left alone. Otherwise the template is written to path without reading what is there,
// so a caller should try Load first.
bool CFormularFile::EnsureLoaded(const char* path, FormularTemplateWriter writer)
{
  if (m_pDoc && m_pRoot && m_apGroups[0]) return true;
  if (m_pDoc) return false;
  Clear();
  std::unique_ptr<TiXmlDocument> slot;
  if (!writer || !writer(path, slot)) return false;
  // The writer's document is not used further: reading the file again builds the groups and the
  // name map and brings the file into its stored form.
  return Load(path);
}

bool CFormularFile::GetXmlText(std::string& out) const
{
  out.clear();
  if (!m_pDoc) return false;
  out = PrintFormularCloudXml(*m_pDoc);
  return true;
}

bool CFormularFile::ExportBase64(std::string& out) const
{
  std::string xml;
  if (!GetXmlText(xml)) return false;
  out = EncodeFormularBase64(xml);
  return true;
}

// Missing or empty input counts as success with an empty result.
bool CFormularFile::ImportBase64(const char* text, int length, std::string& out)
{
  out.clear();
  if (!text || length < 1) return true;
  // A length that includes the closing NUL is accepted: "QUI=" passed with length 5 is decoded as
  // four characters. Left in, the NUL would open a fifth-character group and fail as truncated.
  if (text[length - 1] == '\0') --length;
  return DecodeFormularBase64(std::string_view(text, (size_t)length), out);
}
