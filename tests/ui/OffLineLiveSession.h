#pragma once
// COffLineLiveSession: the terminal's data side as the after-hours download meets it: a quote link session
// (QuoteLinkSession.h) in a folder of its own, logged in with the Shanghai and Shenzhen A shares (markets 1 and
// 1001) synchronised. The download's live test and its benchmark run the driver on it, or fetch the same K-lines
// one request at a time. The store's files are relative to the working folder, which the session holds.
//
// Runs on the UI thread; marketsim runs on its own io thread.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "hub/ViewDataListner.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/hub_integration/QuoteLinkSession.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "ui/OffLineData.h"

class COffLineLiveSession
{
public:
  COffLineLiveSession(CSimHarness& sim, std::filesystem::path folder)
      : m_session(sim, std::move(folder), {kMarkets[0], kMarkets[1]}, {{301, 1}, {302, 2}, {304, 8}})
  {
  }

  // Logs in and synchronises the two markets; false with the reason.
  bool Start(std::string& error) { return m_session.Start(error); }

  CViewData& Hub() { return m_session.Hub(); }
  COfflineDataManager& Store() { return m_session.Store(); }
  const std::filesystem::path& Folder() const { return m_session.Folder(); }

  // The first count stocks of the two markets, taken from each in turn, in the model's order.
  std::vector<CMerch*> Stocks(size_t count)
  {
    std::vector<CMerch*> stocks;
    CMarket* markets[2] = {m_session.Market(kMarkets[0]), m_session.Market(kMarkets[1])};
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
    COffLineData driver(&Hub());
    driver.SetNotify(&notify);
    T_OffLineReqParam param;
    param.m_iDataType = COffLineData::KTypeKLine;
    param.m_aMerchs = merchs;
    param.m_iPeriod = period;
    param.m_TimeBegin = begin;
    param.m_TimeEnd = end;
    driver.StartDownLoad(param);
    const bool ended = WaitUntil([&] { return notify.m_bDone || notify.m_bFailed; }, limitMs);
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
    Hub().AddViewDataListner(&listener);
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
      if (m_session.DataManager().RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1) < 0 || nodes.GetSize() != 1) {
        ok = false;
        break;
      }
      listener.m_iSerial = (int)nodes[0]->m_lSerial;
      listener.m_bAnswered = false;
      if (!WaitUntil([&] { return listener.m_bAnswered; }, limitMs)) {
        ok = false;
        break;
      }
      Store().WriteOfflineKLines(merch->m_iMarketId, merch->m_StrCode, (CAbsOfflineDataManager::E_KLineTypeBase)period,
                                    CAbsOfflineDataManager::EOKTOfflineData, listener.m_aKLines);
    }
    Hub().RemoveViewDataListner(&listener);
    return ok;
  }

private:
  static constexpr int kMarkets[2] = {1, 1001};

  // Handles events until the condition holds, asleep in the event loop between them as the terminal's own loop is
  // (processEvents with a time limit never sleeps: a download waited for that way holds a core of its own the whole
  // time, which the answers' builders on the other side of the link then lack). The guard timer wakes the loop to
  // look at the condition and the limit when no event comes; the limit is a safety net, not a timing assumption.
  static bool WaitUntil(const std::function<bool()>& condition, int limitMs)
  {
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer guard;
    guard.start(20);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (!condition()) {
      if (elapsed.elapsed() > limitMs) return false;
      if (dispatcher)
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      else
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  CQuoteLinkSession m_session;
};
