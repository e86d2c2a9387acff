#pragma once
// CFormularFile: one loaded formula file: its document, its first-level groups and the map from formula
// name (case-sensitive) to the definition and the "index" element that stores it. The map keeps the
// document order of the names, so every list built from it is the same on every run.
//
// Threads: loaded and changed on the UI thread under the library's exclusive lock; read under its shared
// lock. Definitions are shared, so one that a reader still holds outlives a reload or a removal.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ioview/formula/library/FormularDoc.h"
#include "ioview/formula/library/IndexGroup.h"
#include "platform/core/String.h"

class TiXmlDocument;
class TiXmlElement;

struct T_FormularEntry
{
  FormularPtr m_pContent;
  TiXmlElement* m_pElement = nullptr;
};
using FormularEntryPtr = std::shared_ptr<T_FormularEntry>;

// Name to entry, in the order the names were filed (a name filed again moves to the end).
class CFormularNameMap
{
public:
  const T_FormularEntry* Lookup(const CString& name) const;
  T_FormularEntry* LookupMutable(const CString& name);
  void Set(const CString& name, FormularEntryPtr entry);
  void Remove(const CString& name);
  void Clear();
  int GetCount() const { return (int)m_aOrder.size(); }
  // Names and entries in order.
  const std::vector<std::pair<CString, FormularEntryPtr>>& Entries() const { return m_aOrder; }

private:
  std::vector<std::pair<CString, FormularEntryPtr>> m_aOrder;
  std::unordered_map<std::wstring, FormularEntryPtr> m_map;
};

class CFormularFile
{
public:
  CFormularFile();
  ~CFormularFile();
  CFormularFile(const CFormularFile&) = delete;
  CFormularFile& operator=(const CFormularFile&) = delete;

  bool Load(const char* path);
  void Clear();
  const T_FormularEntry* Lookup(const CString& name) const;
  bool Save();
  bool GetGroupNames(const CFormularContent* def, CString& group1, CString& group2) const;
  bool GetGroupNamesOf(const CString& name, CString& group1, CString& group2) const;
  CIndexGroup1* EnsureCdtChoseGroup();
  CIndexGroup1* EnsureTradeChoseGroup();
  CIndexGroup1* EnsureClrKLineGroup();
  // Files a copy of def into the group of its kind (the second-level group named group2, ignoring case,
  // made when missing). group1 is not used.
  bool AddFormular(const CString& group1, const CString& group2, const CFormularContent* def);
  bool RemoveFormular(const CString& name, CString& group1, CString& group2);
  bool DeleteFormular(const CString& name);
  // A copy of def takes the place of the entry of its name (in the map and its group), is written into
  // the entry's element, and the file is saved; false when no entry has that name.
  bool UpdateFormular(const CFormularContent* def);
  void GetNamesByKind(std::map<int, std::set<std::wstring>>& out) const;
  bool EnsureLoaded(const char* path, FormularTemplateWriter writer);

  bool HasDocument() const { return m_pDoc != nullptr; }
  TiXmlDocument* GetDocument() const { return m_pDoc.get(); }
  TiXmlElement* GetRoot() const { return m_pRoot; }
  const CFormularNameMap& GetNameMap() const { return m_NameMap; }
  // The group of a type (0 technical, 1 coloured K-line, 2 condition, 3 trading), or null.
  CIndexGroup1* GetGroup(int type) const { return type >= 0 && type < 4 ? m_apGroups[type].get() : nullptr; }

  // Cloud text (see FormularDoc.h).
  bool GetXmlText(std::string& out) const;
  bool ExportBase64(std::string& out) const;
  static bool ImportBase64(const char* text, int length, std::string& out);

  // Set by the library: the definitions added here get the modified flag (the modified-system file).
  bool m_bMarksModified = false;
  // Set by the library: called after every add and remove (the hot keys are rebuilt).
  std::function<void()> m_OnChanged;

private:
  // Calls f(group, sub-group or null, list) for every list of definitions, in search order.
  void ForEachList(const std::function<bool(CIndexGroup1&, CIndexGroup2*, std::vector<FormularPtr>&)>& f) const;
  CIndexGroup1* EnsureGroup(int type, const wchar_t* name, bool withSubGroup);
  void NotifyChanged() const
  {
    if (m_OnChanged) m_OnChanged();
  }

  CFormularNameMap m_NameMap;
  std::unique_ptr<TiXmlDocument> m_pDoc;
  TiXmlElement* m_pRoot = nullptr;
  std::unique_ptr<CIndexGroup1> m_apGroups[4];
  // Earlier group1 elements of a type met again in the file: kept, searched and freed with the file.
  std::vector<std::unique_ptr<CIndexGroup1>> m_aShadowedGroups;
};
