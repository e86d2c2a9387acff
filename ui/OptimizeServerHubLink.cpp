/*
 * Connects the hub's ranking hooks to the COptimizeServer singleton and carries its notices back
 * to the hub. InstallHooks fills the hooks with lambdas that share one helper, which fetches the
 * instance and registers the link and its owner window before a hook uses it. The helper holds a
 * shared_ptr to the link, so the hooks keep the listener alive.
 */
#include "ui/OptimizeServerHubLink.h"

#include <vector>

#include "hub/ViewData.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "model/MmiCommSession.h"
#include "ui/OptimizeServer.h"

COptimizeServerHubLink::COptimizeServerHubLink(std::function<CViewData*()> hub) : m_Hub(std::move(hub)) {}

COptimizeServerHubLink::~COptimizeServerHubLink()
{
  // The ranking was given a raw pointer to this link, so it has to be withdrawn before the link is
  // gone. Null means there is no ranking to leave.
  if (COptimizeServer* ranking = COptimizeServer::GetExistingInstance())
    ranking->RemoveNotify(this);
}

void COptimizeServerHubLink::OnOptimizeServerDone()
{
  // m_Hub is tested first because calling an empty std::function throws; while the hub is null the
  // notice is dropped.
  if (CViewData* hub = m_Hub ? m_Hub() : nullptr)
    hub->OnOptimizeServerDone();
}

void COptimizeServerHubLink::OnOptimizeServerStop()
{
  if (CViewData* hub = m_Hub ? m_Hub() : nullptr)
    hub->OnOptimizeServerStop();
}

std::shared_ptr<COptimizeServerHubLink> COptimizeServerHubLink::InstallHooks(T_ViewDataHooks& hooks,
                                                                             CCommManager* commManager,
                                                                             CAbsDataManager* dataManager,
                                                                             std::function<CViewData*()> hub)
{
  COptimizeServer::SetLinks(commManager, dataManager);
  auto link = std::make_shared<COptimizeServerHubLink>(std::move(hub));
  // The hub is the ranking's first listener; the hub's owner window (the login dialog during the login,
  // then the main frame) gets the ranking's time-out timer.
  auto ranking = [link] {
    COptimizeServer* instance = COptimizeServer::GetInstance();
    // Repeated at every hook call, because RankingRecreate replaces the instance and the new one
    // needs this listener and the current owner window again.
    instance->AddNotify(link.get());
    if (CViewData* viewData = link->m_Hub ? link->m_Hub() : nullptr)
      instance->SetOwnerWnd(viewData->GetOwnerWindow());
    return instance;
  };
  ranking();

  hooks.RankingSetServers = [ranking](const std::vector<auth::_ServerInfo>& servers) {
    ranking()->SetServers(servers.data(), (int)servers.size());
  };
  hooks.RankingRemoveServers = [ranking](const std::vector<auth::_ServerInfo>& servers) {
    ranking()->RemoveServers(servers.data(), (int)servers.size());
  };
  hooks.RankingStart = [ranking] { ranking()->OptimizeServers(); };
  hooks.RankingIsBusy = [ranking] { return ranking()->IsRetesting() != 0; };
  hooks.RankingIsAutoMode = [ranking] { return ranking()->IsAutoMode() != 0; };
  // Servers whose id is -1 are left out, so commIds keeps the ranked order but can be shorter: 7,
  // -1, 3 gives 7, 3. Without a commManager it ends empty. The raw pointer captured here must
  // outlive the hooks.
  hooks.RankingGetResult = [ranking, commManager](std::vector<long>& commIds) {
    commIds.clear();
    CommunicationArray result;
    ranking()->GetSortedServers(result);
    for (CCommunication* server : result) {
      const long id = commManager ? commManager->GetCommunicationID(server->GetAddress(), (unsigned long)server->GetPort())
                                  : -1;
      if (id != -1)
        commIds.push_back(id);
    }
  };
  hooks.RankingOnServerDisconnected = [ranking](long commId) { ranking()->OnServerDisconnected(commId); };
  hooks.RankingOnServerConnected = [ranking](long commId) { ranking()->OnServerConnected(commId); };
  hooks.RankingRecreate = [ranking] {
    COptimizeServer::DestroyInstance();
    ranking();
  };
  // Copied before the hook is overwritten, so that the earlier handler can still be called.
  auto previous = hooks.HandOnAnswer;
  hooks.HandOnAnswer = [ranking, previous](const CMmiCommBase* answer, long commId, long serial) {
    // Network-test answers stop here and never reach previous. The downcast relies on m_eCommType
    // alone.
    if (answer && answer->m_eCommType == ECTRespNetTest) {
      ranking()->OnPingAnswerFromConnection(commId, *static_cast<const CMmiRespNetTest*>(answer));
      return;
    }
    if (previous)
      previous(answer, commId, serial);
  };
  return link;
}
