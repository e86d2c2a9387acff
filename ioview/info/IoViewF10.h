#pragma once
// CIoViewF10: the web F10 page of the view's merchandise ("F10资料", type name "IoViewF10", a view without a
// record, opened by the shipped page "F10资料"). The address is "f10_url" of "./config/info_address.ini"
// (section "info_address") followed by "?bigmarketid=<id>&symbolname=<code>", both values percent-encoded as
// UTF-8; a configured address that is not http or https is not used. It navigates when its merchandise changes.
// The page element keeps "MerchCode" and "MakretId".
//
// UI thread.

#include "ioview/info/IoViewWebPage.h"

class CIoViewF10 : public CIoViewWebPage
{
  DECLARE_DYNCREATE(CIoViewF10)

public:
  CIoViewF10();

  // The page address of a merchandise under a configured base ("" when the base is empty or not a web address).
  static CString BuildF10Url(const CString& StrBase, int iBigMarketId, const CString& StrCode);
  // The big-market id of a merchandise's market (-1 without one).
  static int BigMarketIdOf(const CMerch* pMerch);
  // The address last navigated to.
  const CString& GetPageUrl() const { return m_StrPageUrl; }

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void ForceRequestViewData() override {}
  void OnIoViewDeactive() override {}
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;

protected:
  // A merchandise the page element gave before the browser existed is shown now.
  void OnBrowserCreated() override;

private:
  void NavigateMerch();

  CString m_StrPageUrl;
};
