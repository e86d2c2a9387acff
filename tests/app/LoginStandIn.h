#pragma once
// CLoginStandIn: the test in the login dialog's part. Its window is the hub's owner during the login (every
// private message it does not keep goes back to the hub, the failure and status texts are freed as the dialog
// frees them) and Begin makes the dialog's first calls in the dialog's order.
//
// Threads: the GUI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "platform/gui/Wnd.h"

class CTavrinDoc;

class CLoginStandIn : public CWnd
{
public:
  CViewData* m_pHub = nullptr;
  std::vector<UINT> m_aReceived;  // the hub's messages that reached the window, in order
  CString m_StrFailure;           // the last login failure's text
  T_ViewDataHooks m_Hooks;        // the document's hooks as the login dialog sets them

  bool Make();
  int Count(UINT message) const;

  // After the document's OnLogin: makes the window the hub's owner, sets the document's hooks with the login
  // dialog present, and starts the authentication of the system configuration's default account at the
  // authentication server host:authPort.
  bool Begin(CTavrinDoc& doc, const std::string& host, uint16_t authPort);

  // The whole login of the demo account, after the document's OnLogin: Begin, the account entered once the
  // authentication server has answered (no web service in these set-ups), every market awaited; then the dialog
  // goes, as the real one does once the frame takes over. Empty on success, else what went wrong.
  std::string LoginDemo(CTavrinDoc& doc, const std::string& host, uint16_t authPort);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
