#pragma once
// CSimHarness: the local servers of the link library tests, run in-process on free loopback ports: a
// number of quote servers ("quote", "quote2", ...) over one synthetic market, and optionally the news
// server. Pushes come every 50 ms. The data folder is a fresh temporary one, removed at the end, unless the
// options name one (a restart over the same folder); long series of day bars are kept there.
//
// Threads: the servers run on the simulator's io thread; the accessors may be called from the test thread.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/QuoteServer.h"
#include "tools/marketsim/SimMarketData.h"

class CSimHarness
{
public:
  struct Options
  {
    int quoteServers = 1;
    bool news = false;
    int newsServers = 1;
    int pushIntervalMs = 50;
    double loadRate = 0;
    std::string folder;  // the data folder to use and leave; empty: a fresh temporary one
  };

  explicit CSimHarness(const Options& options);
  ~CSimHarness();
  CSimHarness(const CSimHarness&) = delete;
  CSimHarness& operator=(const CSimHarness&) = delete;

  CQuoteServer& Quote(size_t index) { return *m_quotes.at(index); }
  uint16_t QuotePort(size_t index) { return m_quotes.at(index)->Port(); }
  CNewsServer& News(size_t index = 0) { return *m_news.at(index); }
  uint16_t NewsPort(size_t index = 0) { return m_news.at(index)->Port(); }
  // Stops a server for good: its connections close and new ones are reset at once (the port stays held, so
  // that nothing else answers there).
  void StopQuote(size_t index);
  void StopNews(size_t index);
  // While set, the quote servers refuse every authentication (error 2), as they refuse a session the
  // authentication service does not know.
  void RefuseSessions(bool refuse) { m_refuseSessions = refuse; }

private:
  std::string m_folder;
  bool m_ownFolder = true;  // made here, removed at the end
  std::atomic<bool> m_refuseSessions{false};
  std::unique_ptr<CSimMarketData> m_data;
  std::vector<std::unique_ptr<CMarketSim>> m_sims;  // one per news server (a simulator names one "news")
  std::vector<CQuoteServer*> m_quotes;
  std::vector<CNewsServer*> m_news;
};
