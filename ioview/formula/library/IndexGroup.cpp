/*
 * Turns the elements of a parsed formula document into lists of definitions. Load walks the child
 * elements, and each formula goes both into its group's list and, paired with its element, into
 * the name map passed in. Two-level groups do this through one CIndexGroup2 per child, one-level
 * groups directly.
 */
#include "ioview/formula/library/IndexGroup.h"

#include <tinyxml.h>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularFile.h"
#include "ioview/formula/library/XmlText.h"

namespace {

void LoadFormularList(TiXmlElement* parent, int type, CFormularNameMap& map, std::vector<FormularPtr>& list)
{
  for (TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
    auto def = std::make_shared<CFormularContent>();
    def->m_strName = formulaxml::FromUtf8(e->Attribute("id"));
    def->m_iKind = type;
    auto entry = std::make_shared<T_FormularEntry>();
    entry->m_pContent = def;
    entry->m_pElement = e;
    // Filed before its content is read; map and list share the one definition, so what FromXml
    // fills in shows through both.
    map.Set(def->m_strName, entry);
    def->FromXml(e);
    list.push_back(def);
  }
}

}  // namespace

std::unique_ptr<CIndexGroup1> CIndexGroup1::Create(int type)
{
  // The class chosen sets its own m_iType, which Load stamps on every formula: type 7 gives a
  // technical group whose m_iType is 0.
  switch (type) {
    case 1: return std::make_unique<CIndexGroupClrKLine>();
    case 2: return std::make_unique<CIndexGroupCdtChose>();
    case 3: return std::make_unique<CIndexGroupTradeChose>();
    default: return std::make_unique<CIndexGroupNormal>();
  }
}

void CIndexGroup2::LoadFormulars(TiXmlElement* element, CFormularNameMap& map)
{
  if (element) LoadFormularList(element, m_iType, map, m_aFormulars);
}

void CIndexGroupTwoLevel::Load(TiXmlElement* element, CFormularNameMap& map)
{
  if (!element) return;
  for (TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
    auto sub = std::make_unique<CIndexGroup2>(formulaxml::FromUtf8(e->Attribute("name")), m_iType, e);
    sub->LoadFormulars(e, map);
    m_aGroups.push_back(std::move(sub));
  }
}

void CIndexGroupOneLevel::Load(TiXmlElement* element, CFormularNameMap& map)
{
  if (element) LoadFormularList(element, m_iType, map, m_aFormulars);
}
