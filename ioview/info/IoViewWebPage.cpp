/*
 * Fills a view with a browser child window and leaves the choice of address to the derived class.
 * OnCreate makes the browser and then calls OnBrowserCreated, the first point where a derived view
 * can navigate; message code 3 comes back to it through OnNavigateStart. The static helpers
 * encode, check and read address parts and touch no view state.
 */
#include "ioview/info/IoViewWebPage.h"

#include "common/CommonUtil.h"
#include "common/UtilTool.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/core/Ini.h"

CIoViewWebPage::CIoViewWebPage() { AddMessageHandler(KMsgNavigate, &CIoViewWebPage::OnNavigateMessage); }

CIoViewWebPage::~CIoViewWebPage()
{
  // Destroyed here while m_Browser still exists, since members go only after this body has run.
  if (m_hWnd) DestroyWindow();
}

CString CIoViewWebPage::PercentEncode(const CString& StrText)
{
  static const char kHex[] = "0123456789ABCDEF";
  CString out;
  // The bytes must be unsigned: a negative char would index outside kHex. A character of three
  // UTF-8 bytes E4 B8 AD becomes "%E4%B8%AD".
  for (unsigned char c : platform::WideToUtf8(StrText.GetString())) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += (wchar_t)c;
    } else {
      out += L'%';
      out += (wchar_t)kHex[c >> 4];
      out += (wchar_t)kHex[c & 15];
    }
  }
  return out;
}

bool CIoViewWebPage::IsRelativeLocation(const CString& StrLocation)
{
  if (StrLocation.IsEmpty()) return false;
  if (StrLocation.Find(L"//") >= 0 || StrLocation.Find(L'@') >= 0 || StrLocation.Find(L'\\') >= 0) return false;
  // A scheme: letters, digits, "+", "-" or "." before the first ":" that comes before any "/", "?" or "#".
  for (int i = 0; i < StrLocation.GetLength(); ++i) {
    const wchar_t c = StrLocation[i];
    // A colon after one of these is no scheme: "a/b:c" passes, "x:y" does not.
    if (c == L'/' || c == L'?' || c == L'#') break;
    if (c == L':') return false;
  }
  // No ".." segment (the path ends at "?" or "#").
  const int end = [&] {
    const int q = StrLocation.Find(L'?');
    const int h = StrLocation.Find(L'#');
    if (q < 0) return h < 0 ? StrLocation.GetLength() : h;
    return h < 0 || q < h ? q : h;
  }();
  int start = 0;
  while (start <= end) {
    int slash = StrLocation.Find(L'/', start);
    // Clamping to the path's end checks the last segment too and ends the loop: "a/.." gives "a",
    // then "..", and is refused, while "a?x=/.." stops at the "?".
    if (slash < 0 || slash > end) slash = end;
    const CString segment = StrLocation.Mid(start, slash - start);
    if (segment == L".." || segment.CompareNoCase(L"%2e%2e") == 0 || segment.CompareNoCase(L".%2e") == 0 ||
        segment.CompareNoCase(L"%2e.") == 0)
      return false;
    start = slash + 1;
  }
  return true;
}

CString CIoViewWebPage::ReadInfoAddress(const wchar_t* pszKey)
{
  CString value;
  ReadIniString(L"info_address", pszKey, L"", value, GetInfoAddressIniPath());
  return value.Trim();
}

int CIoViewWebPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  // Set before OnBrowserCreated, because a derived view may need the view data to build its first
  // address.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  // Created with no size; OnSize stretches it over the client area.
  if (!m_Browser.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KBrowserId)) return -1;
  OnBrowserCreated();
  return 0;
}

void CIoViewWebPage::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  if (m_Browser.GetSafeHwnd()) m_Browser.MoveWindow(0, 0, cx, cy);
}

void CIoViewWebPage::SetChildFrameTitle()
{
  const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoView(this);
  CString title = row ? CString(row->m_pszLongName) : CString();
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  // Only the nearest enclosing page frame gets the title; without one nothing is set.
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(title, FALSE);
      break;
    }
}

void CIoViewWebPage::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  // The focus goes to the browser rather than to this view, so typing reaches the page.
  if (m_Browser.GetSafeHwnd()) m_Browser.SetFocus();
}

LRESULT CIoViewWebPage::OnNavigateMessage(WPARAM wParam, LPARAM)
{
  switch ((int)wParam) {
    case 0: m_Browser.GoForward(); break;
    case 1: m_Browser.GoBack(); break;
    case 2: m_Browser.Refresh(); break;
    case 3: OnNavigateStart(); break;
    default: break;
  }
  return 0;
}
