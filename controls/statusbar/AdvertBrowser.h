#pragma once
// Opening one of the status bar's announcements until the program has its own browser dialog: an address
// that is a web address (http or https) goes to the desktop's browser; any other address is not opened.
// Without an address the announcement's text is shown as plain text under its title.
//
// UI thread.

#include <functional>

#include "platform/core/String.h"

class CWnd;

// TRUE for an address starting with "http://" or "https://" (any case).
BOOL IsWebAddress(const CString& url);

struct T_AdvertOpeners
{
  std::function<BOOL(const CString& url)> OpenWebAddress;                          // default: the desktop's browser
  std::function<void(CWnd* parent, const CString& title, const CString& text)> ShowText;  // default: a message box
};

// Opens the announcement; returns what was done: 1 the address opened, 2 the text shown, 0 nothing.
int ShowAdvertisement(CWnd* parent, const CString& title, const CString& url, const CString& text,
                      const T_AdvertOpeners& openers = T_AdvertOpeners());
