/*
 * Shows a web page about the current merchandise, building its address from a configured base and
 * handing it to the browser. OnVDataMerchChanged stores the merchandise and navigates; if the
 * browser does not exist yet, OnBrowserCreated navigates later from what was stored. FromXml goes
 * through the same path, so a restored view behaves like one whose merchandise was just changed.
 */
#include "ioview/info/IoViewF10.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

#include "controls/WebBrowser.h"
#include "ioview/IoViewManager.h"
#include "ioview/info/InfoViewXml.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"

IMPLEMENT_DYNCREATE(CIoViewF10, CIoViewBase)

CIoViewF10::CIoViewF10() = default;

CString CIoViewF10::BuildF10Url(const CString& StrBase, int iBigMarketId, const CString& StrCode)
{
  // An empty result makes NavigateMerch leave the page as it is. Encoding keeps a code from
  // breaking the query: id 3 and code "A&B" give "?bigmarketid=3&symbolname=A%26B".
  if (StrBase.IsEmpty() || !CWebBrowser::IsAllowedAddress(StrBase)) return CString();
  return StrBase + L"?bigmarketid=" + PercentEncode(CString::Formatted(L"%d", iBigMarketId)) + L"&symbolname=" +
         PercentEncode(StrCode);
}

int CIoViewF10::BigMarketIdOf(const CMerch* pMerch)
{
  return pMerch && pMerch->m_pMarket && pMerch->m_pMarket->m_pBreed ? pMerch->m_pMarket->m_pBreed->m_iBreedId : -1;
}

void CIoViewF10::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A null merchandise never counts as unchanged: its market id and code are still stored, so
  // ToXml can save them, but nothing is navigated.
  if (pMerch && pMerch == m_pMerchXml) return;
  SetMerchXml(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrCode : StrMerchCode, pMerch);
  if (pMerch) NavigateMerch();
}

void CIoViewF10::OnBrowserCreated()
{
  // The page draws nothing of its own, but the frame and the style settings read the view's colours and fonts.
  InitialIoViewFace(this);
  if (m_pMerchXml) NavigateMerch();
}

void CIoViewF10::NavigateMerch()
{
  // The page is all the view shows: it asks the market for nothing.
  ClearAttendMerchs();
  const CString url = BuildF10Url(ReadInfoAddress(L"f10_url"), BigMarketIdOf(m_pMerchXml), m_MerchXml.m_StrCode);
  // Without an address or a browser window the last address stays recorded, since m_StrPageUrl
  // changes only when a navigation follows.
  if (url.IsEmpty() || !GetBrowser().GetSafeHwnd()) return;
  m_StrPageUrl = url;
  GetBrowser().Navigate(url);
}

CString CIoViewF10::ToXml()
{
  return PrintIoViewElement(CIoViewManager::GetIoViewString(this), CString(),
                            {{GetXmlAttrMerchCode(), m_MerchXml.m_StrCode},
                             {GetXmlAttrMarketId(), CString::Formatted(L"%d", m_MerchXml.m_iMarketId)}});
}

CString CIoViewF10::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

BOOL CIoViewF10::FromXml(TiXmlElement* pElement)
{
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  if (!type || CString(platform::Utf8ToWide(type)) != CIoViewManager::GetIoViewString(this)) return FALSE;
  const char* market = pElement->Attribute(GetXmlAttrMarketId());
  const char* code = pElement->Attribute(GetXmlAttrMerchCode());
  const int marketId = market ? std::atoi(market) : -1;
  const CString merchCode = code ? CString(platform::Utf8ToWide(code)) : CString();
  // When the lookup finds nothing, the saved id and code are still passed on and kept.
  CMerch* merch = FindMerch(marketId, merchCode);
  OnVDataMerchChanged(marketId, merchCode, merch);
  return TRUE;
}
