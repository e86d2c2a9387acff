// Login and connection flow of CViewData: the authentication result, connecting the quote and news
// servers, the ranking's result, authentication on the chosen communications, reconnects, losses, time-outs,
// kick-off and the login reset. UI thread unless a function says otherwise.

#include "common/TraceText.h"
#include "hub/ViewData.h"

void CViewData::OnAuthSuccess() {}
void CViewData::OnAuthError(int32_t, const wchar_t*) {}
void CViewData::OnPasswordChanged() {}
void CViewData::ProcessAuthResult() {}
void CViewData::OnQuoteServerConnected(long) {}
int CViewData::OnQuoteServerConnectDone(long) { return 0; }
void CViewData::OnConnectWatchdog() {}
void CViewData::EndQuoteServerConnect(int) {}
void CViewData::OnOptimizeServerDone() {}
void CViewData::OnOptimizeServerStop() {}
void CViewData::OnServiceReconnected(long) {}
void CViewData::OnQuoteServerDisconnected(long) {}
void CViewData::OnLoginServerLost(long) {}
void CViewData::HandleCommTimeout(long, int) {}
void CViewData::OnRespKickOut(const CMmiCommBase*) {}
void CViewData::OnRespError(const CMmiCommBase*, long) {}
void CViewData::ResetLogin() {}
void CViewData::SetWebService(const CString&, int, const CString&) {}
CString CViewData::GetWebServiceUrl() const { return {}; }
int CViewData::CallWebService(int) { return 0; }
std::string CViewData::BuildWebServiceBody(int, const CString&) { return {}; }
CString CViewData::WebServiceQuotePassword(const CString&) { return {}; }
bool CViewData::ParseWebServiceResult(const std::string&, std::string&) { return false; }
void CViewData::OnWebServiceReply(int, const std::string&) {}
void CViewData::OnWebServiceConnectFailed(int, const CString&) {}
void CViewData::SetAuthServer(const CString&, int) {}
void CViewData::SetProductInfo(const CString&, const CString&) {}
int CViewData::StartPasswordChange(const CString&, HWND) { return 0; }
bool CViewData::EndPasswordChange() { return true; }
int CViewData::Reauthenticate() { return 0; }
bool CViewData::IsOpenableLink(const CString&) { return false; }
void CViewData::RequestNews(CMmiNewsBase*, long) {}
void CViewData::PumpNewsResponses() {}
void CViewData::OnNewsConnectedNotice(long) {}
void CViewData::OnNewsDisconnectedNotice(long) {}
CString CViewData::GetCodeIndexText(const CString&) const { return {}; }
const CViewData::CLandMineMap* CViewData::GetLandMines(CMerch*) const { return nullptr; }
void CViewData::OnNewsResponse() {}
void CViewData::OnNewsServerConnected(long) {}
void CViewData::OnNewsServerDisconnected(long) {}
