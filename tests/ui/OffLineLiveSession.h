#pragma once
// COffLineLiveSession: the terminal's data side as the after-hours download meets it, against marketsim's quote
// server over loopback: the link manager, the market-data manager, an offline store in a folder of its own and
// the data hub, logged in with the Shanghai and Shenzhen A shares (markets 1 and 1001) synchronised. The
// download's live test and its benchmark run the driver on it, or fetch the same K-lines one request at a time.
//
// The store's files are relative to the working folder: a session works in its folder from Start to its end.
// Runs on the UI thread; marketsim runs on its own io thread.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "hub/ViewDataListner.h"
#include "libs/linkhub/CommManager.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/quotehub/DataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestDirectory.h"
#include "ui/OffLineData.h"

class COffLineLiveSession
{
public:
  static constexpr int kMarketService = 301;  // data bit 1
  static constexpr int kKLineService = 302;   // data bit 2
  static constexpr int kPriceService = 304;   // data bit 8

  COffLineLiveSession(CSimHarness& sim, std::filesystem::path folder) : m_sim(sim), m_folder(std::move(folder)) {}
  COffLineLiveSession(const COffLineLiveSession&) = delete;
  COffLineLiveSession& operator=(const COffLineLiveSession&) = delete;

  ~COffLineLiveSession()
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

  // Logs in and synchronises the two markets; false with the reason.
  bool Start(std::string& error)
  {
    m_previous = std::filesystem::current_path();
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
    for (int market : kMarkets) {
      const auto server = CTestDirectory::Server(m_sim.QuotePort(0));
      m_directory.AddService(kMarketService, market, 1, {server});
      m_directory.AddService(kKLineService, market, 2, {server});
      m_directory.AddService(kPriceService, market, 8, {server});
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
    hubtest::BuildModel(m_hub->m_MerchManager, {{kMarkets[0], {}}, {kMarkets[1], {}}});
    T_ViewDataHooks hooks;
    hooks.SendBlockListRequest = [this] { m_bBlockListAsked = true; };
    hooks.GetActiveServiceList = [this](std::vector<T_ActiveService>& out) {
      CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
      m_commManager->GetActiveServiceList(active);
      out.clear();
      for (int i = 0; i < active.GetSize(); ++i) {
        T_ActiveService s;
        s.m_iServiceId = active[i].iServiceId;
        for (int j = 0; j < active[i].aCommunicationIds.GetSize(); ++j) s.m_aCommIds.push_back(active[i].aCommunicationIds[j]);
        out.push_back(s);
      }
    };
    m_hub->SetHooks(hooks);
    m_hub->m_eLoginState = CViewData::ELSLogining;
    m_commManager->InitAllService(CProxyInfo(), L"demo", L"demo123");
    m_commManager->StartAllService(0);
    if (!hubtest::ProcessUntil([&] { return m_owner.Count(UM_ViewData_ServiceConnected) >= 3; }, 30000))
      return Fail(error, "the services did not connect");
    for (int market : kMarkets) {
      CMarket* m = nullptr;
      m_hub->m_MerchManager.FindMarket(market, m);
      m_hub->QueueMarketRequest(m);
    }
    m_hub->SendQueuedMarketRequests();
    if (!hubtest::ProcessUntil([&] { return m_bBlockListAsked; }, 60000)) return Fail(error, "the markets did not synchronise");
    m_hub->OnBlockListTimeout();
    if (m_hub->m_eLoginState.load() != CViewData::ELSLoginSuccess) return Fail(error, "the login did not end");
    return true;
  }

  CViewData& Hub() { return *m_hub; }
  COfflineDataManager& Store() { return *m_offline; }
  const std::filesystem::path& Folder() const { return m_folder; }

  // The first count stocks of the two markets, taken from each in turn, in the model's order.
  std::vector<CMerch*> Stocks(size_t count)
  {
    std::vector<CMerch*> stocks;
    CMarket* markets[2] = {nullptr, nullptr};
    m_hub->m_MerchManager.FindMarket(kMarkets[0], markets[0]);
    m_hub->m_MerchManager.FindMarket(kMarkets[1], markets[1]);
    for (size_t i = 0; stocks.size() < count; ++i) {
      bool any = false;
      for (CMarket* market : markets)
        if (market && i < market->m_aMerchs.size() && stocks.size() < count) {
          stocks.push_back(market->m_aMerchs[i].get());
          any = true;
        }
      if (!any) break;
    }
    return stocks;
  }

  // The K-line phase of the after-hours download through its driver, to its end; the merchandise reported
  // done, or -1 on an error or when it did not end within the limit.
  int DownLoad(const std::vector<CMerch*>& merchs, int period, CGmtTime begin, CGmtTime end, int limitMs)
  {
    struct CNotify : COffLineDataNotify
    {
      void OnRequestsSent(int) override {}
      void OnMerchDone(CMerch*, int) override { ++m_iDone; }
      void OnDownLoadDone(int) override { m_bDone = true; }
      void OnDownLoadError(CString&) override { m_bFailed = true; }
      int m_iDone = 0;
      bool m_bDone = false, m_bFailed = false;
    } notify;
    COffLineData driver(m_hub.get());
    driver.SetNotify(&notify);
    T_OffLineReqParam param;
    param.m_iDataType = COffLineData::KTypeKLine;
    param.m_aMerchs = merchs;
    param.m_iPeriod = period;
    param.m_TimeBegin = begin;
    param.m_TimeEnd = end;
    driver.StartDownLoad(param);
    const bool ended = hubtest::ProcessUntil([&] { return notify.m_bDone || notify.m_bFailed; }, limitMs);
    driver.Reset();
    return ended && notify.m_bDone ? notify.m_iDone : -1;
  }

  // The same K-lines fetched one request at a time, each answer written to the store before the next request
  // leaves; false when a request was refused or an answer did not come within the limit.
  bool FetchOneAtATime(const std::vector<CMerch*>& merchs, int period, CGmtTime begin, CGmtTime end, int limitMs)
  {
    struct CListener : CViewDataListner
    {
      void OnMerchKLineAnswer(int serial, int, const CMmiRespMerchKLine* answer) override
      {
        if (serial != m_iSerial || !answer) return;
        const CKLineArray& bars = answer->m_MerchKLineNode.m_aKLines;
        m_aKLines.RemoveAll();
        for (INT_PTR i = 0; i < bars.GetSize(); ++i) m_aKLines.Add(bars[i]);
        m_bAnswered = true;
      }
      int m_iSerial = -1;
      bool m_bAnswered = false;
      CArray<CKLine, CKLine> m_aKLines;
    } listener;
    listener.m_iAttendType = COffLineData::KTypeKLine;
    m_hub->AddViewDataListner(&listener);
    bool ok = true;
    for (CMerch* merch : merchs) {
      CMmiReqMerchKLine request;
      request.m_iMarketId = merch->m_iMarketId;
      request.m_StrCode = merch->m_StrCode;
      request.m_eKLineTypeBase = (E_KLineTypeBase)period;
      request.m_eReqType = ERTTimeRange;
      request.m_TimeStart = begin;
      request.m_TimeEnd = end;
      CArray<CMmiReqNode*> nodes;
      if (m_dataManager->RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1) < 0 || nodes.GetSize() != 1) {
        ok = false;
        break;
      }
      listener.m_iSerial = (int)nodes[0]->m_lSerial;
      listener.m_bAnswered = false;
      if (!hubtest::ProcessUntil([&] { return listener.m_bAnswered; }, limitMs)) {
        ok = false;
        break;
      }
      m_offline->WriteOfflineKLines(merch->m_iMarketId, merch->m_StrCode, (CAbsOfflineDataManager::E_KLineTypeBase)period,
                                    CAbsOfflineDataManager::EOKTOfflineData, listener.m_aKLines);
    }
    m_hub->RemoveViewDataListner(&listener);
    return ok;
  }

private:
  static constexpr int kMarkets[2] = {1, 1001};

  static bool Fail(std::string& error, const char* text)
  {
    error = text;
    return false;
  }

  CSimHarness& m_sim;
  std::filesystem::path m_folder, m_previous;
  CTestDirectory m_directory;
  std::unique_ptr<COfflineDataManager> m_offline;
  std::unique_ptr<CDataManager> m_dataManager;
  std::unique_ptr<CCommManager> m_commManager;
  hubtest::AuthOwnerWnd m_owner;
  std::unique_ptr<CViewData> m_hub;
  bool m_bBlockListAsked = false;
};
