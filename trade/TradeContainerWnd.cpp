#include "trade/TradeContainerWnd.h"

#include <cstring>

#include "trade/DlgTradeLogin.h"

CTradeContainerWnd::CTradeContainerWnd() : m_pDlgLogin(std::make_unique<CDlgTradeLogin>(this))
{
  m_szLogoutAccount[0] = 0;
  m_szEntrustsPositionStr[0] = m_szDealsPositionStr[0] = m_szHistoryDealsPositionStr[0] = m_szPositionsPositionStr[0] = 0;
}
CTradeContainerWnd::~CTradeContainerWnd() = default;
BOOL CTradeContainerWnd::Create(LPCTSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
  return CWnd::Create(nullptr, name, style, rect, parent, id);
}
void CTradeContainerWnd::ShowTradePage() {}
bool CTradeContainerWnd::IsLoggedIn() const { return Api() && m_bLoggedIn; }
void CTradeContainerWnd::WarnInitialPassword() {}
void CTradeContainerWnd::Maximize() {}
void CTradeContainerWnd::Restore() {}
void CTradeContainerWnd::Minimize() {}
bool CTradeContainerWnd::IsMaximized() const { return false; }
bool CTradeContainerWnd::IsMinimized() const { return false; }
bool CTradeContainerWnd::Login(const T_TradeLoginRecord*, iTradeLoginNotify*) { return false; }
void CTradeContainerWnd::Logout() {}
void CTradeContainerWnd::CloseSession() {}
int CTradeContainerWnd::RegisterSpi(iOrdrixSpi*) { return 0; }
int CTradeContainerWnd::Connect(const T_OrdrixServer*) { return -1; }
int CTradeContainerWnd::Disconnect() { return -1; }
int CTradeContainerWnd::ReqHeartbeat() { return -1; }
int CTradeContainerWnd::ReqLogin(const T_OrdrixLoginReq*) { return -1; }
int CTradeContainerWnd::ReqChangePassword(const T_OrdrixChangePasswordReq*) { return -1; }
int CTradeContainerWnd::ReqQueryFund(const T_OrdrixQueryFundReq*) { return -1; }
int CTradeContainerWnd::ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq*) { return -1; }
int CTradeContainerWnd::ReqEntrust(const T_OrdrixEntrustReq*) { return -1; }
int CTradeContainerWnd::ReqCancelEntrust(const T_OrdrixCancelEntrustReq*) { return -1; }
int CTradeContainerWnd::ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq*) { return -1; }
int CTradeContainerWnd::ReqQueryDeals(const T_OrdrixQueryDealsReq*) { return -1; }
int CTradeContainerWnd::ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq*) { return -1; }
int CTradeContainerWnd::ReqQueryPositions(const T_OrdrixQueryPositionsReq*) { return -1; }
int CTradeContainerWnd::ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq*) { return -1; }
int CTradeContainerWnd::ReqLogout(const T_OrdrixLogoutReq*) { return -1; }
int CTradeContainerWnd::SetTradeKey(const char*) { return -1; }
void CTradeContainerWnd::SetTimeouts(int, int) {}
int CTradeContainerWnd::CheckTimeouts() { return 0; }
void CTradeContainerWnd::SetClock(OrdrixClockProc, void*) {}
void CTradeContainerWnd::RegisterNotify(iTradeBidNotify*) {}
void CTradeContainerWnd::UnregisterNotify(iTradeBidNotify*) {}
CMerch* CTradeContainerWnd::FindMerchByStockCode(const wchar_t*) { return nullptr; }
void CTradeContainerWnd::GetLoginInfo(T_OrdrixLoginInfo* out) { if (out) *out = m_LoginInfo; }
const char* CTradeContainerWnd::GetLanguageType() { return "0"; }
void CTradeContainerWnd::SetEntrustsPositionStr(const char*) {}
void CTradeContainerWnd::SetDealsPositionStr(const char*) {}
void CTradeContainerWnd::SetHistoryDealsPositionStr(const char*) {}
void CTradeContainerWnd::SetPositionsPositionStr(const char*) {}
void CTradeContainerWnd::OnConnected(bool) {}
void CTradeContainerWnd::OnDisconnected() {}
void CTradeContainerWnd::OnRspHeartbeat(const T_OrdrixRspStatus*) {}
void CTradeContainerWnd::OnRspLogin(const T_OrdrixRspStatus*, const T_OrdrixLoginInfo*) {}
void CTradeContainerWnd::OnRspChangePassword(const T_OrdrixRspStatus*, const T_OrdrixResultText*) {}
void CTradeContainerWnd::OnRspQueryFund(const T_OrdrixRspStatus*, const T_OrdrixFundRow*) {}
void CTradeContainerWnd::OnRspQueryFundInfo(const T_OrdrixRspStatus*, const T_OrdrixFundInfoRow*) {}
void CTradeContainerWnd::OnRspEntrust(const T_OrdrixRspStatus*, const T_OrdrixEntrustNo*) {}
void CTradeContainerWnd::OnRspCancelEntrust(const T_OrdrixRspStatus*, const T_OrdrixResultText*) {}
void CTradeContainerWnd::OnRspQueryEntrusts(const T_OrdrixRspStatus*, const T_OrdrixEntrustRow*) {}
void CTradeContainerWnd::OnRspQueryDeals(const T_OrdrixRspStatus*, const T_OrdrixDealRow*) {}
void CTradeContainerWnd::OnRspQueryHistoryDeals(const T_OrdrixRspStatus*, const T_OrdrixHistoryDealRow*) {}
void CTradeContainerWnd::OnRspQueryPositions(const T_OrdrixRspStatus*, const T_OrdrixPositionRow*) {}
void CTradeContainerWnd::OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus*, const T_OrdrixOrderPasswordFlag*) {}
void CTradeContainerWnd::OnRspLogout(const T_OrdrixRspStatus*, const T_OrdrixResultText*) {}
bool CTradeContainerWnd::OnLanguageChanged() { return true; }
LRESULT CTradeContainerWnd::OnSpiEvents(WPARAM, LPARAM) { return 0; }
int CTradeContainerWnd::GetQueuedEventCount() { return 0; }
void CTradeContainerWnd::OnTimer(UINT_PTR id) { CWnd::OnTimer(id); }
int CTradeContainerWnd::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }
void CTradeContainerWnd::OnSize(UINT t, int cx, int cy) { CWnd::OnSize(t, cx, cy); }
void CTradeContainerWnd::OnPaint(CDC* pDC) { CWnd::OnPaint(pDC); }
void CTradeContainerWnd::OnLButtonUp(UINT f, CPoint p) { CWnd::OnLButtonUp(f, p); }
