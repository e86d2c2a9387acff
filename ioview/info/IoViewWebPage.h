#pragma once
// CIoViewWebPage: what the two web views (CIoViewF10, CIoViewNews) share: a business view filled by a web browser
// (CWebBrowser, control id 1234), the navigation message 1339 (code 0 forward, 1 back, 2 refresh, 3 the view's
// own start page), the page title of the view's name and merchandise, and the rules for the addresses that come
// from outside (settings files, the login, page files).
//
// UI thread.

#include "controls/WebBrowser.h"
#include "ioview/IoViewBase.h"

class CIoViewWebPage : public CIoViewBase
{
public:
  enum
  {
    KBrowserId = 1234,
    KMsgNavigate = 1339,
  };

  CIoViewWebPage();
  ~CIoViewWebPage() override;

  CWebBrowser& GetBrowser() { return m_Browser; }

  // "a b&c" -> "a%20b%26c": every byte of the UTF-8 text but the unreserved A-Z a-z 0-9 - . _ ~ as %XX.
  static CString PercentEncode(const CString& StrText);
  // A page location kept in a page file may only name a page below the base address: a relative path without
  // a scheme, "//", "@", "\" or a ".." segment (and not empty).
  static bool IsRelativeLocation(const CString& StrLocation);
  // A value of "./config/info_address.ini", section "info_address" (empty without one).
  static CString ReadInfoAddress(const wchar_t* pszKey);

  // ---- CIoViewBase ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override {}
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;

  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }

protected:
  // After the browser exists (creation).
  virtual void OnBrowserCreated() {}
  // Code 3 of message 1339.
  virtual void OnNavigateStart() {}

private:
  LRESULT OnNavigateMessage(WPARAM wParam, LPARAM lParam);

  CWebBrowser m_Browser;
};
