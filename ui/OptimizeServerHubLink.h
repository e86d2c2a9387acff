#pragma once
// COptimizeServerHubLink: joins the server ranking (OptimizeServer.h) to the data hub. InstallHooks fills the
// hub's ranking hooks (servers, start, busy, mode, result as communication ids, disconnections, re-creation
// after a failed login) and hands the network-test answers of its answer pump to the ranking; the link is
// the ranking's listener and passes OnOptimizeServerDone/Stop on to the hub. The document calls
// InstallHooks while it builds the hub's hooks, with its link manager and market-data manager.
//
// Runs on the UI thread (the hub calls its hooks there).

#include <functional>
#include <memory>

#include "ui/OptimizeServerNotify.h"

class CAbsDataManager;
class CCommManager;
class CViewData;
struct T_ViewDataHooks;

class COptimizeServerHubLink : public COptimizeServerNotify
{
public:
  // hub: the hub of the notices (may be null while it is being built; looked up at each notice).
  explicit COptimizeServerHubLink(std::function<CViewData*()> hub);
  ~COptimizeServerHubLink() override;

  // Fills the ranking hooks of hooks (keeping an earlier HandOnAnswer for the other answers) and gives the
  // ranking the links. The returned link lives as long as the hooks hold it.
  static std::shared_ptr<COptimizeServerHubLink> InstallHooks(T_ViewDataHooks& hooks, CCommManager* commManager,
                                                              CAbsDataManager* dataManager,
                                                              std::function<CViewData*()> hub);

  void OnOptimizeServerDone() override;
  void OnOptimizeServerStop() override;

private:
  std::function<CViewData*()> m_Hub;
};
