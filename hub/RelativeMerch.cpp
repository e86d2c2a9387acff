#include "hub/RelativeMerch.h"

#include <tinyxml.h>

#include <cstring>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/XmlEnvelope.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/CodePage.h"

namespace {

// Report types of the markets a relation joins.
const int kRelReportChinaStock = 1;
const int kRelReportHongKongStock = 4;
const int kRelReportWarrantCn = 6;
const int kRelReportWarrantHk = 7;

CString RelativeCodeOf(const TiXmlElement* element, const char* name, int breedId)
{
  const char* text = element->Attribute(name);
  CString code = text ? CString(platform::Utf8ToWide(text)) : CString();
  if (code.GetLength() == 4 && breedId == 2) code = L"0" + code;
  return code;
}

int RelativeBreedOf(const TiXmlElement* element, const char* name)
{
  int value = 0;
  element->QueryIntAttribute(name, &value);
  return value;
}

// The first merchandise of the code in the breed's markets, in order.
CMerch* FindInBreed(const CMerchManager& model, int breedId, const CString& code)
{
  int index = 0;
  CBreed* breed = nullptr;
  if (!model.FindBreed(breedId, index, breed) || !breed) return nullptr;
  CMerch* merch = nullptr;
  return breed->FindMerchByCode(code, merch) ? merch : nullptr;
}

}  // namespace

int CRelativeMerch::FromXml(const TiXmlElement* pElement)
{
  if (!pElement || std::strcmp(pElement->Value(), "Relative") != 0) return 0;
  const char* type = pElement->Attribute("type");
  if (!type) return 0;
  if (std::strcmp(type, "warrant") == 0)
    m_iRelation = KRelationWarrant;
  else if (std::strcmp(type, "A/B") == 0)
    m_iRelation = KRelationAB;
  else if (std::strcmp(type, "A/H") == 0)
    m_iRelation = KRelationAH;
  else
    return 0;
  m_iSrcBreedId = RelativeBreedOf(pElement, "src_market");
  m_iDstBreedId = RelativeBreedOf(pElement, "dst_market");
  m_StrSrcCode = RelativeCodeOf(pElement, "src_code", m_iSrcBreedId);
  m_StrDstCode = RelativeCodeOf(pElement, "dst_code", m_iDstBreedId);
  return 1;
}

void CRelativeMerch::Resolve(const CMerchManager& model)
{
  m_iState = KStateUnresolved;
  m_pSrcMerch = FindInBreed(model, m_iSrcBreedId, m_StrSrcCode);
  m_pDstMerch = m_pSrcMerch ? FindInBreed(model, m_iDstBreedId, m_StrDstCode) : nullptr;
  const CMarket* src = m_pSrcMerch ? m_pSrcMerch->m_pMarket : nullptr;
  const CMarket* dst = m_pDstMerch ? m_pDstMerch->m_pMarket : nullptr;
  if (!src || !dst) {
    m_iState = KStateInvalid;
    return;
  }
  const int s = src->m_iMarketKind;
  const int d = dst->m_iMarketKind;
  m_iState = KStateInvalid;
  switch (m_iRelation) {
    case KRelationWarrant:
      if ((s == kRelReportChinaStock && d == kRelReportWarrantCn) || (s == kRelReportHongKongStock && d == kRelReportWarrantHk))
        m_iState = KStateSourceFirst;
      else if ((s == kRelReportWarrantCn && d == kRelReportChinaStock) || (s == kRelReportWarrantHk && d == kRelReportHongKongStock))
        m_iState = KStateDestinationFirst;
      break;
    case KRelationAB:
      if (s == kRelReportChinaStock && d == kRelReportChinaStock && src->m_pBreed == dst->m_pBreed &&
          src->m_iMarketId != dst->m_iMarketId)
        m_iState = src->m_iMarketId > dst->m_iMarketId ? KStateDestinationFirst : KStateSourceFirst;
      break;
    case KRelationAH:
      if (s == kRelReportChinaStock && d == kRelReportHongKongStock)
        m_iState = KStateSourceFirst;
      else if (s == kRelReportHongKongStock && d == kRelReportChinaStock)
        m_iState = KStateDestinationFirst;
      break;
    default: break;
  }
}

int CRelativeMerch::IsRelatedTo(const CMerch* pMerch, const CMerchManager& model, int relationMask)
{
  if (!pMerch || !(m_iRelation & relationMask) || m_iState == KStateInvalid) return 0;
  if (m_iState == KStateUnresolved &&
      (pMerch->m_StrCode.CompareNoCase(m_StrSrcCode.GetString()) == 0 || pMerch->m_StrCode.CompareNoCase(m_StrDstCode.GetString()) == 0))
    Resolve(model);
  if ((m_iState == KStateSourceFirst || m_iState == KStateDestinationFirst) && m_pSrcMerch && m_pDstMerch &&
      (pMerch == m_pSrcMerch || pMerch == m_pDstMerch))
    return 1;
  return 0;
}

CMerch* CRelativeMerch::GetFirst() const
{
  if (m_iState == KStateSourceFirst) return m_pSrcMerch;
  if (m_iState == KStateDestinationFirst) return m_pDstMerch;
  return nullptr;
}

CMerch* CRelativeMerch::GetSecond() const
{
  if (m_iState == KStateSourceFirst) return m_pDstMerch;
  if (m_iState == KStateDestinationFirst) return m_pSrcMerch;
  return nullptr;
}

int LoadRelativeMerchFile(const CString& path, std::vector<CRelativeMerch>& list)
{
  list.clear();
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, path.GetString())) return 0;
  const TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), GetXmlRootName()) != 0) return 0;
  const char* app = root->Attribute(GetXmlAttrApp());
  const char* data = root->Attribute(GetXmlAttrData());
  if (!app || std::strcmp(app, GetXmlAppName()) != 0 || !data || std::strcmp(data, "relative list") != 0) return 0;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    CRelativeMerch entry;
    if (entry.FromXml(e)) list.push_back(entry);
  }
  return 1;
}

void CRelativeMerchLists::FindRelativeMerchs(const CMerch* pMerch, const CMerchManager& model, int relationMask,
                                             std::vector<CRelativeMerch>& out)
{
  out.clear();
  for (CRelativeMerch& entry : m_aRelatives)
    if (entry.IsRelatedTo(pMerch, model, relationMask)) out.push_back(entry);
  for (CRelativeMerch& entry : m_aHkWarrants)
    if (entry.IsRelatedTo(pMerch, model, relationMask)) out.push_back(entry);
}

void CRelativeMerchLists::GetRelativeMerchs(const CMerch* pMerch, const CMerchManager& model,
                                            std::vector<CRelativeMerchNode>& out)
{
  out.clear();
  std::vector<CRelativeMerch> related;
  FindRelativeMerchs(pMerch, model, CRelativeMerch::KRelationAll, related);
  if (related.empty()) return;

  CRelativeMerchNode node;
  node.m_StrTitle = GetLanguageText(L"viewdata_7112_0", L"相关商品");
  for (const CRelativeMerch& entry : related) {
    if (entry.m_iState != CRelativeMerch::KStateSourceFirst && entry.m_iState != CRelativeMerch::KStateDestinationFirst)
      continue;
    if (!entry.m_pSrcMerch || !entry.m_pDstMerch) continue;
    // Side 1: the other merchandise holds the first role (the underlying stock, the A share).
    CMerch* other = nullptr;
    int side = 0;
    if (entry.m_pSrcMerch == pMerch) {
      other = entry.m_pDstMerch;
      side = 0;
    } else if (entry.m_pDstMerch == pMerch) {
      other = entry.m_pSrcMerch;
      side = 1;
    } else {
      continue;
    }
    if (entry.m_iState == CRelativeMerch::KStateDestinationFirst) side = 1 - side;

    CString label;
    switch (entry.m_iRelation) {
      case CRelativeMerch::KRelationWarrant:
        label = side ? GetLanguageText(L"viewdata_7159_0", L"标的股") : GetLanguageText(L"viewdata_7161_0", L"权证");
        break;
      case CRelativeMerch::KRelationAB:
        label = side ? GetLanguageText(L"viewdata_7166_0", L"A股") : GetLanguageText(L"viewdata_7168_0", L"B股");
        break;
      case CRelativeMerch::KRelationAH:
        label = side ? GetLanguageText(L"viewdata_7173_0", L"A股") : GetLanguageText(L"viewdata_7175_0", L"H股");
        break;
      default:
        continue;
    }
    node.m_aSiblings.push_back(CSiblingMerch{other, label});
  }
  if (!node.m_aSiblings.empty()) out.push_back(std::move(node));
}

int CRelativeMerchLists::Load(const CString& folder)
{
  int loaded = LoadRelativeMerchFile(folder + GetRelativeMerchsFileName(), m_aRelatives);
  loaded += LoadRelativeMerchFile(folder + GetHkWarrantsFileName(), m_aHkWarrants);
  return loaded;
}

void CRelativeMerchLists::Clear()
{
  m_aHkWarrants.clear();
  m_aRelatives.clear();
}
