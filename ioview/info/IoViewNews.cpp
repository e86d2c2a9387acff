/*
 * Keeps a browser on an address that ends in the view's own height, so the address is rebuilt when
 * the view is resized. NavigateBase is the one place that stores the base address; creation and
 * OnSize go through it, while OnNavigateStart reuses the stored value. A location read by FromXml
 * is appended to that base, or parked until OnSize picks it up, and ToXml cuts the base off again.
 */
#include "ioview/info/IoViewNews.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

#include "controls/KeyRoutingHook.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/info/InfoViewXml.h"
#include "platform/core/CodePage.h"

IMPLEMENT_DYNCREATE(CIoViewNews, CIoViewBase)

namespace {

// The frame's keyboard handling back on (the wizard and the shortcut keys), unless something else has it on.
void RestoreFrameKeys()
{
  // Asking first makes a second call do nothing: a view that is deactivated and then destroyed
  // comes through here twice.
  if (IKeyRoutingSwitch* routing = GetKeyRoutingSwitch(); routing && !routing->IsKeyRoutingOn()) routing->SetKeyRoutingOn(TRUE);
}

}  // namespace

CIoViewNews::CIoViewNews() = default;

// Covers a view destroyed while still active; without this the frame would stay without its keys.
CIoViewNews::~CIoViewNews() { RestoreFrameKeys(); }

void CIoViewNews::OnIoViewActive()
{
  // While the page is the active view it has the keyboard: what is typed, shortcut keys included, reaches it.
  if (IKeyRoutingSwitch* routing = GetKeyRoutingSwitch()) routing->SetKeyRoutingOn(FALSE);
  CIoViewWebPage::OnIoViewActive();
}

void CIoViewNews::OnIoViewDeactive() { RestoreFrameKeys(); }

CString CIoViewNews::BuildPageUrl() const
{
  const CString login = GetNewsUrl();
  if (m_pViewData && !login.IsEmpty()) {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    const int height = client.Height();
    // Without a window the height is 0 and there is no address yet; at a client height of 600 the
    // login address gets "600" appended.
    return height < 1 ? CString() : login + CString::Formatted(L"%d", height);
  }
  return KDefaultPageUrl;
}

void CIoViewNews::NavigateBase(const CString& StrBelow)
{
  const CString url = BuildPageUrl();
  // With no address the stored base and the page on show stay as they are.
  if (url.IsEmpty()) return;
  m_StrBaseUrl = url;
  GetBrowser().Navigate(StrBelow.IsEmpty() ? url : url + StrBelow);
}

void CIoViewNews::OnBrowserCreated()
{
  InitialIoViewFace(this);
  NavigateBase();
}

void CIoViewNews::OnNavigateStart()
{
  if (!m_StrBaseUrl.IsEmpty()) GetBrowser().Navigate(m_StrBaseUrl);
}

void CIoViewNews::OnSize(UINT nType, int cx, int cy)
{
  CIoViewWebPage::OnSize(nType, cx, cy);
  // Measured from the height of the last reload, not of the last size message, so small steps add
  // up: from 400, a drag to 415 does nothing and going on to 421 reloads.
  const int change = cy - m_iLastHeight;
  if (change > KHeightStep || change < -KHeightStep) {
    m_iLastHeight = cy;
    const CString below = m_StrPendingLocation;
    // Emptied before navigating, so a saved location is used once; later resizes go to the base
    // address alone.
    m_StrPendingLocation.Empty();
    NavigateBase(below);
  }
}

void CIoViewNews::ForceRequestViewData()
{
  if (!GetBrowser().GetSafeHwnd()) return;
  // Only makes the browser paint again; the page is not reloaded.
  GetBrowser().ShowWindow(SW_HIDE);
  GetBrowser().ShowWindow(SW_SHOW);
  GetBrowser().Invalidate();
}

void CIoViewNews::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  if (IsHideInCollapsedPane() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (GetBrowser().GetSafeHwnd()) GetBrowser().RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewNews::LockRedraw()
{
  // The flag lets repeated paints during one drag send WM_SETREDRAW once. The browser is a window
  // of its own and needs its own message.
  if (IsRedrawLocked()) return;
  SetRedrawLockedFlag(true);
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 0, 0);
  if (GetBrowser().GetSafeHwnd()) GetBrowser().SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoViewNews::UnLockRedraw()
{
  if (!IsRedrawLocked()) return;
  SetRedrawLockedFlag(false);
  // This only allows drawing again and repaints nothing by itself, hence the hide and show below.
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 1, 0);
  if (GetBrowser().GetSafeHwnd()) GetBrowser().SendMessage(WM_SETREDRAW, 1, 0);
  // The page comes back whole: hidden and shown again.
  if (GetSafeHwnd() && IsWindowVisible()) {
    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
  }
}

BOOL CIoViewNews::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  (void)nRepCnt;
  (void)nFlags;
  switch (nChar) {
    case VK_LEFT: GetBrowser().GoBack(); return TRUE;
    case VK_RIGHT: GetBrowser().GoForward(); return TRUE;
    case VK_F7:
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ToggleMaximizeView(nullptr);
      return TRUE;
    default: return FALSE;
  }
}

void CIoViewNews::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

CString CIoViewNews::SavedLocation(const CString& StrBase, const CString& StrLocation)
{
  if (StrBase.IsEmpty() || StrLocation.GetLength() < StrBase.GetLength() || StrLocation.Left(StrBase.GetLength()) != StrBase)
    return CString();
  // Keeps the first path step only: below the base, "2024/a.html" is saved as "2024/", while
  // "a.html" has no slash and is saved whole.
  const CString rest = StrLocation.Mid(StrBase.GetLength());
  const int slash = rest.Find(L'/');
  return slash < 0 ? rest : rest.Left(slash + 1);
}

CString CIoViewNews::ToXml()
{
  const CString location = GetBrowser().GetSafeHwnd() ? GetBrowser().GetLocationURL() : CString();
  return PrintIoViewElement(CIoViewManager::GetIoViewString(this), CString(),
                            {{"LocationUrl", SavedLocation(m_StrBaseUrl, location)}});
}

CString CIoViewNews::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

BOOL CIoViewNews::FromXml(TiXmlElement* pElement)
{
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  if (!type || CString(platform::Utf8ToWide(type)) != CIoViewManager::GetIoViewString(this)) return FALSE;
  const char* saved = pElement->Attribute("LocationUrl");
  CString location = saved ? CString(platform::Utf8ToWide(saved)) : CString();
  // Cut before the check, so the text that is checked is exactly the text that is navigated to.
  if (location.GetLength() > KLocationLimit) location = location.Left(KLocationLimit);
  // Only a page below the base address comes back; anything else leaves the base address shown.
  if (!IsRelativeLocation(location)) return TRUE;
  // Before the first address there is nothing to append to, so the location waits for OnSize.
  if (m_StrBaseUrl.IsEmpty())
    m_StrPendingLocation = location;
  else
    GetBrowser().Navigate(m_StrBaseUrl + location);
  return TRUE;
}
