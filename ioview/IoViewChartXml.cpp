// The chart view's element of page and view-group files: the merchandise, the period settings, the axis
// options, the sub-charts with their indicators and heights, the user's lines and the overlays. Every value
// taken from outside (codes, names, the views' extra texts) is escaped, so no text can end an attribute early
// or add one.

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

#include "chart/ChartRegion.h"
#include "chart/SelfDrawData.h"
#include "common/XmlEnvelope.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewManager.h"
#include "ioview/formula/library/IndexParamData.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"

namespace {

// Writes a chart view as the text of one XML element and reads such an element back. Reading first
// checks the type and finds the merchandise, then keeps the indicators and lines in saved lists;
// the merchandise change follows once these are filled, and the overlays are added last. Regions
// are stored by number, 0 for the main chart and i + 1 for sub-chart i, so the writing and reading
// sides must keep the same numbering.
CString FromUtf8(const char* text) { return text ? CString(platform::Utf8ToWide(text).c_str()) : CString(); }

// C atoi semantics: a malformed number reads 0.
int ReadInt(const char* text) { return text ? std::atoi(text) : 0; }

}  // namespace

// FromXml compares the stored type with this same result, so a changed name makes earlier pages
// unreadable for the view.
CString CIoViewChart::GetXmlTypeName() const
{
  const CString name = CIoViewManager::GetIoViewString(this);
  return name.IsEmpty() ? m_StrViewName : name;
}

// The empty code makes FromXml stop after the fonts and colours and still report success.
CString CIoViewChart::GetDefaultXML()
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType",
              EscapeXmlText(GetXmlTypeName()).GetString(), L"MerchCode", L"", L"MakretId", L"-1", L"IoView");
  return text;
}

// Gives -1 for null or a region that is neither the main chart nor a sub-chart; ToXml leaves out
// the indicators of such a region.
int CIoViewChart::GetRegionNumber(const CChartRegion* pRegion) const
{
  if (!pRegion) return -1;
  if (pRegion == m_pRegionMain) return 0;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) return (int)i + 1;
  return -1;
}

// The reverse of GetRegionNumber: number 3 gives m_aSubRegions[2], and a number beyond the
// sub-charts gives null.
CChartRegion* CIoViewChart::GetRegionByNumber(long nNumber) const
{
  if (nNumber == 0) return m_pRegionMain;
  if (nNumber >= 1 && nNumber <= m_aSubRegions.GetSize()) return m_aSubRegions[nNumber - 1].m_pSubRegionMain;
  return nullptr;
}

CString CIoViewChart::ToXml()
{
  const int userMinutes = m_aMerchDatas.IsEmpty() ? 10 : m_aMerchDatas[0]->m_iTimeUserMultipleMinutes;
  const int userDays = m_aMerchDatas.IsEmpty() ? 10 : m_aMerchDatas[0]->m_iTimeUserMultipleDays;
  // Runs before the members are put into the text, so a derived view can still bring them up to
  // date here.
  OnBeforeToXml();
  // Writing the page is a save point of the K-line axis parameters.
  CKLineBParamMgr* params = CKLineBParamMgr::Instance();
  if (params->IsModified()) params->Save();

  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(GetXmlTypeName()).GetString(), L"MerchCode",
              EscapeXmlText(m_MerchXml.m_StrCode).GetString(), L"MakretId", m_MerchXml.m_iMarketId);
  const struct {
    const wchar_t* name;
    int value;
  } attributes[] = {
      {L"UserMinutes", userMinutes},       {L"UserDays", userDays},
      {L"SubRegionNumber", (int)m_aSubRegions.GetSize()},
      {L"VolRegion", 0},                   {L"KLineInterval", m_iKLineInterval},
      {L"KLineDrawType", m_iKLineDrawType}, {L"NodeNumber", m_iNodeNumber},
      {L"DrawTrendIndex", m_bDrawTrendIndex}, {L"DrawSaneIndex", m_bDrawSaneIndex},
      {L"AxisYType", m_iAxisYType},        {L"EnableRightY", m_bEnableRightY},
      {L"EnableLeftY", m_bEnableLeftY},    {L"AutoCmpExp", m_bAutoCmpExp},
      {L"GridLine", m_bGridLine},
  };
  for (const auto& a : attributes) {
    CString pair;
    pair.Format(L"%s=\"%d\" ", a.name, a.value);
    text += pair;
  }
  if (m_iChartType == KKLine) {
    CString pair;
    pair.Format(L"%s = \"%d\" ", L"WeightType", GetWeightType());
    text += pair;
  }
  // The extra attributes, colours and fonts must come before the bracket that ends the start tag.
  text += GetXmlExtraAttributes();
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n";

  CRect client;
  GetClientRect(&client);
  text += L"<Indexs>\n";
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++) {
    const T_MerchNodeUserData* pData = m_aMerchDatas[d];
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
      const T_IndexParam* pIndex = pData->aIndexs[i];
      const int number = GetRegionNumber(pIndex->pRegion);
      if (number < 0) continue;
      const int height = pIndex->pRegion->GetRect().Height();
      // A region without height drops out together with its indicators.
      if (height <= 0) continue;
      // The share of the window height is stored beside the pixels: 150 of 600 gives 0.25. A
      // client area without height gives 0 instead of a division by zero.
      const double ratio = client.Height() > 0 ? (double)height / client.Height() : 0.0;
      CString element;
      element.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%0.15f\">\n", L"Index", L"name",
                     EscapeXmlText(pIndex->m_strIndexName).GetString(), L"region", number, L"regionheight", height,
                     L"regionHeightRadio", ratio);
      text += element;
      // Several indicators can sit in one region while one formula is fetched for it, so the
      // parameters are written only under the indicator whose name matches, ignoring case.
      if (CFormularContent* copy = GetRegionFormula(pIndex->pRegion))
        if (copy->m_strName.CompareNoCase(pIndex->m_strIndexName) == 0) {
          CIndexParamData params;
          params.m_iCount = copy->m_iParamCount;
          params.TakeFrom(*copy);
          params.m_strId = copy->m_strName;
          text += params.ToXmlText();
        }
      text += L"</Index>";
    }
  }
  text += L"</Indexs>\n";

  text += L"<SelfDraws>\n";
  if (m_pRegionMain) text += m_pRegionMain->SelfDrawToXml(0);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) text += m_aSubRegions[i].m_pSubRegionMain->SelfDrawToXml((int)i + 1);
  text += L"</SelfDraws>\n";

  if (m_aMerchDatas.GetSize() >= 2) {
    text += L"<CmpMerchs>\n";
    // Starts at 1 because record 0 is the main merchandise, which the element's own attributes
    // describe.
    for (INT_PTR d = 1; d < m_aMerchDatas.GetSize(); d++) {
      CMerch* merch = m_aMerchDatas[d]->m_pMerchNode;
      if (!merch) continue;
      CString line;
      line.Format(L"\t<%s  %s=\"%d\" %s=\"%s\" />\n", L"CmpMerch", L"MakretId", merch->m_iMarketId, L"MerchCode",
                  EscapeXmlText(merch->m_StrCode).GetString());
      text += line;
    }
    text += L"</CmpMerchs>\n";
  }
  text += GetXmlExtraElements();
  text += L"</IoView>\n";
  return text;
}

// FALSE means a wrong element, a wrong type or a refusal by FromXmlExtra. An unknown merchandise
// gives TRUE, with only the fonts and colours taken over.
BOOL CIoViewChart::FromXml(TiXmlElement* pElement)
{
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  const CString own = GetXmlTypeName();
  if (!type || own.IsEmpty() || FromUtf8(type) != own) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);

  const int iMarketId = ReadInt(pElement->Attribute(GetXmlAttrMarketId()));
  const CString StrCode = FromUtf8(pElement->Attribute(GetXmlAttrMerchCode()));
  CMerch* pMerch = StrCode.IsEmpty() ? nullptr : FindMerch(iMarketId, StrCode);
  if (!pMerch) return TRUE;

  // A missing or empty attribute keeps the field as it is, while a malformed one sets it to 0.
  auto readInt = [pElement](const char* name, int& field) {
    const char* value = pElement->Attribute(name);
    if (value && *value) field = ReadInt(value);
  };
  // Any number other than 0 becomes 1. Unlike readInt, an empty attribute counts as 0 and switches
  // the flag off.
  auto readFlag = [pElement](const char* name, int& field) {
    if (const char* value = pElement->Attribute(name)) field = ReadInt(value) != 0;
  };
  readInt("UserMinutes", m_iUserMinutes);
  readInt("UserDays", m_iUserDays);
  readInt("SubRegionNumber", m_iSavedSubRegionCount);
  // Set beforehand because readInt leaves the field alone when the attribute is missing; an
  // earlier value would otherwise survive. The fields below are treated the same way.
  m_iKLineInterval = -1;
  readInt("KLineInterval", m_iKLineInterval);
  m_iKLineDrawType = -1;
  readInt("KLineDrawType", m_iKLineDrawType);
  m_iNodeNumber = 0;
  readInt("NodeNumber", m_iNodeNumber);
  m_bDrawTrendIndex = 0;
  readInt("DrawTrendIndex", m_bDrawTrendIndex);
  m_bDrawSaneIndex = 0;
  readInt("DrawSaneIndex", m_bDrawSaneIndex);
  if (const char* value = pElement->Attribute("AxisYType")) {
    const int axis = ReadInt(value);
    // A value outside 0 to 2 is ignored and the present axis type stays.
    if (axis >= 0 && axis <= 2) m_iAxisYType = axis;
  }
  readFlag("EnableRightY", m_bEnableRightY);
  readFlag("EnableLeftY", m_bEnableLeftY);
  readFlag("AutoCmpExp", m_bAutoCmpExp);
  readFlag("GridLine", m_bGridLine);
  if (const char* value = pElement->Attribute("WeightType"))
    if (*value) SetWeightType(ReadInt(value));

  CArray<CMerch*, CMerch*> overlays;
  for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* name = child->Value();
    if (std::strcmp(name, "Indexs") == 0) {
      for (TiXmlElement* index = child->FirstChildElement(); index; index = index->NextSiblingElement()) {
        const char* indexName = index->Attribute("name");
        const char* region = index->Attribute("region");
        const char* height = index->Attribute("regionheight");
        // Checked before anything is added: the saved names, regions, heights, ratios and
        // parameters belong together by position, so an entry must go into all five lists or none.
        if (!indexName || !region || !height) continue;
        m_aSavedIndexNames.Add(FromUtf8(indexName));
        m_aSavedIndexRegions.Add(std::atol(region));
        m_aSavedRegionHeights.Add(std::atol(height));
        const char* ratio = index->Attribute("regionHeightRadio");
        m_aSavedRegionRatios.Add(ratio ? std::atof(ratio) : 0.0);
        std::unique_ptr<CIndexParamData> params;
        if (index->FirstChildElement()) {
          params = std::make_unique<CIndexParamData>();
          params->FromXml(index);
          // Set after FromXml so that the indicator's name decides the id, whatever was read.
          params->m_strId = FromUtf8(indexName);
        }
        // A null is stored for an indicator without parameters, to keep the positions in step.
        m_aSavedIndexParams.push_back(std::move(params));
      }
    } else if (std::strcmp(name, "CmpMerchs") == 0) {
      for (TiXmlElement* cmp = child->FirstChildElement(); cmp; cmp = cmp->NextSiblingElement()) {
        const char* market = cmp->Attribute("MakretId");
        const char* code = cmp->Attribute("MerchCode");
        if (!market || !code) continue;
        // Overlays are only collected here, as the main merchandise is not in place yet. Unknown
        // ones are dropped.
        if (CMerch* overlay = FindMerch(ReadInt(market), FromUtf8(code))) overlays.Add(overlay);
      }
    } else if (std::strcmp(name, "SelfDraws") == 0) {
      for (TiXmlElement* region = child->FirstChildElement(); region; region = region->NextSiblingElement()) {
        const char* id = region->Attribute("id");
        const char* count = region->Attribute("selfdrawcount");
        // The count must be present and not negative, but the lines read are the child elements
        // actually found.
        if (!id || !count || ReadInt(id) < 0 || ReadInt(count) < 0) continue;
        // Two elements with the same id add to one list. The lines wait there until
        // RestoreSelfDrawCurves gives them to their regions.
        auto& list = m_mapSavedSelfDraws[ReadInt(id)];
        for (TiXmlElement* line = region->FirstChildElement(); line; line = line->NextSiblingElement()) {
          auto data = std::make_unique<T_SelfDrawData>();
          data->FromXml(line);
          list.push_back(std::move(data));
        }
      }
    }
  }
  if (!FromXmlExtra(pElement)) return FALSE;
  OnFromXmlDone();
  // Comes after the lists are filled and before the overlays, which are added to the merchandise
  // set here.
  OnVDataMerchChanged(iMarketId, StrCode, pMerch);
  for (INT_PTR i = 0; i < overlays.GetSize(); i++) AddCmpMerch(overlays[i], false, false);
  m_GridNodeInfo.SetGridBkColor(GetIoViewColor(ESCBackground));
  return TRUE;
}
