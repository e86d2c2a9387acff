#pragma once
// The groups of a loaded formula file: a first-level group per "group1" element (technical indicators and
// condition screening hold second-level groups, coloured K-line rules and trading systems hold formulas
// directly) and the second-level groups ("group2"). A group owns the definitions of its list; the file's
// name map shares them, so a definition read by another thread outlives its removal from the group.
// Elements belong to the file's document. Changed on the UI thread under the library's lock.

#include <memory>
#include <vector>

#include "platform/core/String.h"

class CFormularContent;
class CFormularNameMap;
class TiXmlElement;

using FormularPtr = std::shared_ptr<CFormularContent>;

class CIndexGroup2
{
public:
  CIndexGroup2(const CString& name, int type, TiXmlElement* element) : m_strName(name), m_pElement(element), m_iType(type) {}
  void LoadFormulars(TiXmlElement* element, CFormularNameMap& map);

  CString m_strName;
  TiXmlElement* m_pElement = nullptr;
  int m_iType = 0;
  std::vector<FormularPtr> m_aFormulars;
};

class CIndexGroup1
{
public:
  virtual ~CIndexGroup1() = default;
  virtual void LoadSubGroups(TiXmlElement* element, CFormularNameMap& map) = 0;
  virtual void Load(TiXmlElement* element, CFormularNameMap& map) = 0;
  // Second-level groups, or null for the groups that hold formulas directly.
  virtual std::vector<std::unique_ptr<CIndexGroup2>>* SubGroups() { return nullptr; }
  // The formulas of a one-level group, or null.
  virtual std::vector<FormularPtr>* Formulars() { return nullptr; }

  CString m_strName;
  TiXmlElement* m_pElement = nullptr;
  int m_iType = 0;

  // A new group of the type (0..3; anything else gives a technical group).
  static std::unique_ptr<CIndexGroup1> Create(int type);
};

// Technical indicators (0) and condition screening (2): second-level groups, freed first to last.
class CIndexGroupTwoLevel : public CIndexGroup1
{
public:
  void LoadSubGroups(TiXmlElement* element, CFormularNameMap& map) override { Load(element, map); }
  void Load(TiXmlElement* element, CFormularNameMap& map) override;
  std::vector<std::unique_ptr<CIndexGroup2>>* SubGroups() override { return &m_aGroups; }

  std::vector<std::unique_ptr<CIndexGroup2>> m_aGroups;
};

// Coloured K-line rules (1) and trading systems (3): formulas directly.
class CIndexGroupOneLevel : public CIndexGroup1
{
public:
  void LoadSubGroups(TiXmlElement*, CFormularNameMap&) override {}
  void Load(TiXmlElement* element, CFormularNameMap& map) override;
  std::vector<FormularPtr>* Formulars() override { return &m_aFormulars; }

  std::vector<FormularPtr> m_aFormulars;
};

class CIndexGroupNormal : public CIndexGroupTwoLevel
{
public:
  CIndexGroupNormal() { m_iType = 0; }
};
class CIndexGroupClrKLine : public CIndexGroupOneLevel
{
public:
  CIndexGroupClrKLine() { m_iType = 1; }
};
class CIndexGroupCdtChose : public CIndexGroupTwoLevel
{
public:
  CIndexGroupCdtChose() { m_iType = 2; }
};
class CIndexGroupTradeChose : public CIndexGroupOneLevel
{
public:
  CIndexGroupTradeChose() { m_iType = 3; }
};
