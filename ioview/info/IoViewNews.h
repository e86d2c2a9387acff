#pragma once
// CIoViewNews: the futures-news web page ("期货资讯", type name "IoViewNews", a view without a record, opened by
// the shipped page "期货资讯"). Its address is the login's news address (CIoViewBase::GetNewsUrl) followed by the
// view's client height; without a login address (or a hub) the built-in page KDefaultPageUrl. It navigates when
// it is made, when its height changes by more than 20 pixels and on code 3 of message 1339. While it is the
// active view the frame's keyboard handling is off (the key-routing switch): typed characters and the shortcut
// keys go to the page, not to the keyboard wizard; it is back on when the view is deactivated or destroyed. Left
// and right arrows go back and forward, F7 zooms the view in its page. The page element keeps the part of the
// location below the base address ("LocationUrl"), taken back only as a relative path.
//
// UI thread.

#include "ioview/info/IoViewWebPage.h"

class CIoViewNews : public CIoViewWebPage
{
  DECLARE_DYNCREATE(CIoViewNews)

public:
  enum
  {
    KHeightStep = 20,
    KLocationLimit = 100,
  };

  CIoViewNews();
  ~CIoViewNews() override;

  // The built-in page, on the news server of the terminal's own machine.
  static constexpr const wchar_t* KDefaultPageUrl = L"http://127.0.0.1/FuturesNews/";

  // The page address for the view's height now ("" for a height below 1 with a login address).
  CString BuildPageUrl() const;
  const CString& GetBaseUrl() const { return m_StrBaseUrl; }
  int GetLastHeight() const { return m_iLastHeight; }
  // The part of a location kept in the page element.
  static CString SavedLocation(const CString& StrBase, const CString& StrLocation);

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void ForceRequestViewData() override;
  // The frame's keyboard handling off while active, back on afterwards (not the base behaviour).
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  // While its pane is collapsed or its page split-dragged the page is not redrawn; afterwards it is at once.
  void OnPaint(CDC* pDC) override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;

protected:
  void OnBrowserCreated() override;
  void OnNavigateStart() override;

private:
  // Builds the address again and, when there is one, navigates to it (followed by a saved location).
  void NavigateBase(const CString& StrBelow = CString());

  CString m_StrBaseUrl;
  int m_iLastHeight = 0;
  CString m_StrPendingLocation;  // a saved location waiting for the first address
};
