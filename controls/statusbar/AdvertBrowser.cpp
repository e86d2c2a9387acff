/*
 * Opens one announcement: an address takes precedence over the text, and the text appears when
 * there is no address at all, not when an address is refused or fails to open.
 */
#include "controls/statusbar/AdvertBrowser.h"

#include "platform/gui/Desktop.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Wnd.h"

BOOL IsWebAddress(const CString& url)
{
  CString lower = url;
  lower.Trim();
  lower.MakeLower();
  return lower.Find(L"http://") == 0 || lower.Find(L"https://") == 0 ? TRUE : FALSE;
}

int ShowAdvertisement(CWnd* parent, const CString& title, const CString& url, const CString& text,
                      const T_AdvertOpeners& openers)
{
  if (!url.IsEmpty()) {
    // Addresses come from the server: only web addresses go to the browser, never files or other schemes.
    if (!IsWebAddress(url)) return 0;
    // IsWebAddress trims its own copy, so an address with leading blanks passes the test and must
    // be trimmed again before it is opened.
    CString trimmed = url;
    trimmed.Trim();
    const BOOL opened = openers.OpenWebAddress ? openers.OpenWebAddress(trimmed) : OpenWebAddressInBrowser(trimmed);
    return opened ? 1 : 0;
  }
  if (text.IsEmpty()) return 0;
  if (openers.ShowText)
    openers.ShowText(parent, title, text);
  else
    ::MessageBox(parent ? parent->GetSafeHwnd() : nullptr, text, title, MB_OK);
  return 2;
}
