#include "ui/OptimizeServer.h"

#include <tinyxml.h>

#include "libs/linkhub/Communication.h"

namespace {
COptimizeServer* g_instance = nullptr;
}

COptimizeServer* COptimizeServer::GetInstance()
{
  if (!g_instance) {
    g_instance = new COptimizeServer();
    g_instance->Initialize();
  }
  return g_instance;
}

void COptimizeServer::DestroyInstance()
{
  delete g_instance;
  g_instance = nullptr;
}

void COptimizeServer::SetLinks(CCommManager*, CAbsDataManager*) {}
void COptimizeServer::SetTickSource(std::function<DWORD()>) {}
void COptimizeServer::SetTimerHooks(std::function<void(HWND, UINT_PTR, UINT)>, std::function<void(HWND, UINT_PTR)>) {}
void COptimizeServer::SetManualDialogRunner(std::function<void(COptimizeServer&, const CommunicationArray&)>) {}
void COptimizeServer::SetOwnerLookup(std::function<HWND()>) {}
COptimizeServer::COptimizeServer() = default;
COptimizeServer::~COptimizeServer() = default;
void COptimizeServer::Initialize() {}
void COptimizeServer::SetOwnerWnd(HWND owner) { if (owner) m_hOwner = owner; }
void COptimizeServer::AddNotify(COptimizeServerNotify*) {}
void COptimizeServer::RemoveNotify(COptimizeServerNotify*) {}
void COptimizeServer::SetServers(const auth::_ServerInfo*, int) {}
void COptimizeServer::RemoveServers(const auth::_ServerInfo*, int) {}
int COptimizeServer::OptimizeServers() { return 1; }
int COptimizeServer::Start() { return 1; }
void COptimizeServer::Retest() {}
void COptimizeServer::GetSortedServers(CommunicationArray& out) const { out.RemoveAll(); }
void COptimizeServer::GetSortedManualServers(CommunicationArray& out) { out.RemoveAll(); }
int COptimizeServer::SetSortedServers(const CommunicationArray&) { return 0; }
int COptimizeServer::ScoreServer(CCommunication*) const { return -1; }
int COptimizeServer::SortServers(const CommunicationArray&, CommunicationArray&) const { return 0; }
int COptimizeServer::IsSameServer(CCommunication*, CCommunication*) { return 0; }
CString COptimizeServer::GetNetTypeName(int, BOOL) { return CString(); }
void COptimizeServer::OnPingAnswer(int, const CMmiRespNetTest&) {}
void COptimizeServer::OnPingAnswer(int, DWORD) {}
void COptimizeServer::OnPingTimeout(UINT_PTR) {}
void COptimizeServer::OnServerDisconnected(long) {}
void COptimizeServer::SaveSortServer() {}
void COptimizeServer::LoadSortServer() {}
void COptimizeServer::SetSortServerPath(const CString&) {}
CString COptimizeServer::GetSortServerPath() { return CString(); }
