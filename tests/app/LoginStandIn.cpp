#include "tests/app/LoginStandIn.h"

#include <algorithm>

#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/PassgateHelper.h"
#include "hub/ViewDataMessages.h"
#include "platform/core/CodePage.h"
#include "tests/app/AppTestGui.h"

bool CLoginStandIn::Make()
{
  return CreateEx(0, nullptr, L"login", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE;
}

int CLoginStandIn::Count(UINT message) const
{
  return (int)std::count(m_aReceived.begin(), m_aReceived.end(), message);
}

bool CLoginStandIn::Begin(CTavrinDoc& doc, const std::string& host, uint16_t authPort)
{
  if (!GetSafeHwnd() && !Make()) return false;
  CViewData* hub = doc.m_pViewData;
  auth::iPassgate* client = doc.m_pPassgateHelper->GetObject();
  m_pHub = hub;
  hub->SetOwnerWindow(GetSafeHwnd());
  m_Hooks = doc.MakeHubHooks();
  m_Hooks.LoginDialogExists = [] { return true; };
  hub->SetHooks(m_Hooks);

  CTavrinApp& app = theApp;
  const CString authHost = platform::Utf8ToWide(host).c_str();
  client->SetServer(authHost, authPort);
  client->SetProxy(0, L"", 0, L"", L"");
  client->SetOptions(1, 1, 0, 29, "", 7, "");
  client->SetLogin(app.GetDefUser(), app.GetDefPwd(), L"qlnx_fu", L"1.0.0.1");
  hub->SetAuthServer(authHost, authPort);
  hub->SetProductInfo(L"qlnx_fu", L"1.0.0.1");
  hub->m_eLoginState = CViewData::ELSAuthing;
  return client->StartLogin();
}

std::string CLoginStandIn::LoginDemo(CTavrinDoc& doc, const std::string& host, uint16_t authPort)
{
  CViewData* hub = doc.m_pViewData;
  if (!hub) return "the document has no hub (OnLogin not called)";
  if (!Begin(doc, host, authPort)) return "the authentication did not start";
  if (!ProcessUntil([&] { return hub->m_eLoginState.load() == CViewData::ELSLogining || Count(UM_ViewData_LoginFailure) > 0; }, 30000))
    return "no answer from the authentication server";
  if (hub->m_eLoginState.load() != CViewData::ELSLogining)
    return "authentication failed: " + platform::WideToUtf8(m_StrFailure.GetString());
  doc.m_StrLoginAccount = L"demo";
  doc.m_StrLoginPwd = L"demo123";
  hub->ProcessAuthResult();
  if (!ProcessUntil([&] { return Count(UM_ViewData_AllMarketsReady) > 0 || hub->m_eLoginState.load() == CViewData::ELSLoginFail; }, 120000))
    return "the markets did not arrive";
  if (hub->m_eLoginState.load() != CViewData::ELSLoginSuccess)
    return "login failed: " + platform::WideToUtf8(m_StrFailure.GetString());
  m_pHub = nullptr;
  m_Hooks.LoginDialogExists = [] { return false; };
  hub->SetHooks(m_Hooks);
  return {};
}

LRESULT CLoginStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message < UM_ViewData_First || message > UM_ViewData_Last) return CWnd::WindowProc(message, wParam, lParam);
  m_aReceived.push_back(message);
  switch (message)
  {
  case UM_ViewData_LoginFailure:
  {
    CString* text = reinterpret_cast<CString*>(wParam);
    if (text) m_StrFailure = *text;
    delete text;
    return 0;
  }
  case UM_ViewData_StatusText:
    delete reinterpret_cast<CString*>(wParam);
    return 0;
  case UM_ViewData_AuthMarketsTaken:
  case UM_ViewData_AllMarketsReady:
    return 0;
  default:
    if (m_pHub) m_pHub->OnHubMessage(message, wParam, lParam);
    return 0;
  }
}
