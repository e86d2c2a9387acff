#pragma once
// CQuoteLinkSession: the terminal's data side logged in to marketsim's quote server over loopback, for the tests
// that need live quotes without the authentication service: a service directory of the test's own (every market
// served by every service, on the harness's first quote server), the offline store, the market-data manager, the
// link manager and the data hub with its owner window. Start connects every service, synchronises the markets and
// ends the login; the session works in its folder from Start to its end and gives the previous working folder
// back when it goes (the folder itself is the caller's: its files may be compared after the session).
//
// Threads: made, started and destroyed on the UI thread; marketsim runs on its own io thread.

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "libs/linkhub/CommManager.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/quotehub/DataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestDirectory.h"

class CQuoteLinkSession
{
public:
  // A service of the directory: its id and the data-service bit it carries (1 markets, 2 K-lines, 4 time and
  // sales, 8 prices).
  struct T_Service
  {
    int id;
    int dataBit;
  };

  CQuoteLinkSession(CSimHarness& sim, std::filesystem::path folder, std::vector<int> markets,
                    std::vector<T_Service> services)
      : m_sim(sim), m_folder(std::move(folder)), m_markets(std::move(markets)), m_services(std::move(services))
  {
  }
  CQuoteLinkSession(const CQuoteLinkSession&) = delete;
  CQuoteLinkSession& operator=(const CQuoteLinkSession&) = delete;

  ~CQuoteLinkSession()
  {
    if (m_hub) m_hub->SetHooks(T_ViewDataHooks());
    m_owner.hub = nullptr;
    if (m_commManager) m_commManager->StopAllService();
    hubtest::Drain();
    m_hub.reset();
    m_commManager.reset();
    m_dataManager.reset();
    m_offline.reset();
    if (m_owner.GetSafeHwnd()) m_owner.DestroyWindow();
    if (!m_previous.empty()) std::filesystem::current_path(m_previous);
  }

  // Connects every service, synchronises every market and ends the login; false with the reason.
  bool Start(std::string& error)
  {
    m_previous = std::filesystem::current_path();
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
    const auto server = CTestDirectory::Server(m_sim.QuotePort(0));
    for (int market : m_markets) {
      for (const T_Service& service : m_services) m_directory.AddService(service.id, market, service.dataBit, {server});
      m_directory.AddMarketRight(market);
    }
    m_offline = std::make_unique<COfflineDataManager>();
    m_dataManager = std::make_unique<CDataManager>(nullptr, *m_offline);
    if (m_dataManager->Construct() == 0) return Fail(error, "the market-data manager did not start");
    m_commManager = std::make_unique<CCommManager>(*m_dataManager, &m_directory);
    m_dataManager->SetCommManager(m_commManager.get());
    if (!m_owner.Make()) return Fail(error, "no owner window");
    m_hub = std::make_unique<CViewData>(m_dataManager.get(), m_offline.get(), &m_directory, m_owner.m_hWnd);
    m_owner.hub = m_hub.get();
    std::map<int, std::vector<CString>> model;
    for (int market : m_markets) model[market] = {};
    hubtest::BuildModel(m_hub->m_MerchManager, model);
    T_ViewDataHooks hooks;
    hooks.SendBlockListRequest = [this] { m_bBlockListAsked = true; };
    hooks.GetActiveServiceList = [this](std::vector<T_ActiveService>& out) { ActiveServices(out); };
    m_hub->SetHooks(hooks);
    m_hub->m_eLoginState = CViewData::ELSLogining;
    m_commManager->InitAllService(CProxyInfo(), L"demo", L"demo123");
    m_commManager->StartAllService(0);
    // Each service keeps one link to the quote server.
    const int links = (int)m_services.size();
    if (!hubtest::ProcessUntil([&] { return m_owner.Count(UM_ViewData_ServiceConnected) >= links; }, 30000))
      return Fail(error, "the services did not connect");
    for (int market : m_markets) m_hub->QueueMarketRequest(Market(market));
    m_hub->SendQueuedMarketRequests();
    if (!hubtest::ProcessUntil([&] { return m_bBlockListAsked; }, 60000))
      return Fail(error, "the markets did not synchronise: " + DescribeMarkets());
    // The block list's time-out ends the login (no block list is asked for here).
    m_hub->OnBlockListTimeout();
    if (m_hub->m_eLoginState.load() != CViewData::ELSLoginSuccess) return Fail(error, "the login did not end");
    return true;
  }

  CViewData& Hub() { return *m_hub; }
  COfflineDataManager& Store() { return *m_offline; }
  CDataManager& DataManager() { return *m_dataManager; }
  hubtest::AuthOwnerWnd& Owner() { return m_owner; }
  const std::filesystem::path& Folder() const { return m_folder; }
  // The market of the model, or nullptr.
  CMarket* Market(int id)
  {
    CMarket* market = nullptr;
    m_hub->m_MerchManager.FindMarket(id, market);
    return market;
  }

private:
  static bool Fail(std::string& error, const std::string& text)
  {
    error = text;
    return false;
  }

  // The link manager's services with their connections, as the hub asks for them.
  void ActiveServices(std::vector<T_ActiveService>& out)
  {
    CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
    m_commManager->GetActiveServiceList(active);
    out.clear();
    for (int i = 0; i < active.GetSize(); ++i) {
      T_ActiveService s;
      s.m_iServiceId = active[i].iServiceId;
      for (int j = 0; j < active[i].aCommunicationIds.GetSize(); ++j) s.m_aCommIds.push_back(active[i].aCommunicationIds[j]);
      out.push_back(s);
    }
  }

  // Where each market's synchronisation stands, for a failure's message.
  std::string DescribeMarkets()
  {
    std::ostringstream s;
    for (int id : m_markets) {
      const CMarket* m = Market(id);
      if (!m) continue;
      s << "market " << id << " ready " << m->m_bInfoReady << " info " << m->m_ReqMarketInfo.m_iPending << "/"
        << m->m_ReqMarketInfo.m_iReqId << " list " << m->m_ReqMerchInfo.m_iPending << "/" << m->m_ReqMerchInfo.m_iReqId
        << " merchs " << m->m_aMerchs.size() << "; ";
    }
    s << "pumped " << m_hub->GetAnswersPumped() << " responses " << m_owner.Count(UM_ViewData_Response);
    return s.str();
  }

  CSimHarness& m_sim;
  std::filesystem::path m_folder, m_previous;
  std::vector<int> m_markets;
  std::vector<T_Service> m_services;
  CTestDirectory m_directory;
  std::unique_ptr<COfflineDataManager> m_offline;  // made in the session's folder, gone before it is left
  std::unique_ptr<CDataManager> m_dataManager;
  std::unique_ptr<CCommManager> m_commManager;
  hubtest::AuthOwnerWnd m_owner;
  std::unique_ptr<CViewData> m_hub;
  bool m_bBlockListAsked = false;
};
