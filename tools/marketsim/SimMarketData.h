#pragma once
// CSimMarketData: the synthetic market and everything the quote and news servers share: the settings
// ("market.json" in the data folder, written with the defaults when missing), the clock, the catalogue,
// the price model, the files and the answer builder. It also serves as the trading gateway's price
// source (CTradePriceSource): exchange type "1" Shanghai, "2" Shenzhen, "K" Hong Kong.
//
//   seed                 the market's seed (codes, names, prices)
//   clock                "demo" (always in session) or "wall" (the wall clock at UTC+8)
//   demo_start           the demo clock's first minute, "HH:MM" (10:00)
//   demo_speed           market seconds per wall second in demo mode (1)
//   quote_servers        number of quote servers (2: "quote" on port 8008, "quote2" on 8018)
//   push_interval_ms     push period of prices, ticks and level 2 (1000)
//   compress_from        answers of this many bytes or more are deflated when asked (1024)
//   require_auth         quote requests need an authenticated connection (true)
//   load_rate            load mode: price updates per second per registered merchandise (0: off)
//   news_scramble_key    16 hex digits, the news answers' key, shared with the client's setting
//   news_scramble        scramble news answers (true)
//   news_title_interval_ms  a new pushed news title this often (60000)
// Long series of day bars are kept in "daybars/" of the data folder (KeepDayBarsIn).
//
// Threads: built before the io_context runs; used on the io thread afterwards.

#include "tools/marketsim/DayBarStore.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/QuoteAnswers.h"
#include "tools/marketsim/QuoteFiles.h"
#include "tools/marketsim/QuoteServer.h"
#include "tools/marketsim/TradePriceSource.h"

#include <memory>
#include <string>

struct T_SimMarketSettings
{
  uint64_t Seed = 20240601;
  std::string Clock = "demo";
  int DemoStartMinute = 600;
  double DemoSpeed = 1;
  int QuoteServers = 2;
  T_QuoteServerConfig Quote;
  T_NewsServerConfig News;

  // Reads the file, writing it with the defaults when it does not exist. False with a reason when it
  // exists but cannot be read.
  bool Load(const std::string& path, std::string& error);
  bool Save(const std::string& path) const;
};

class CSimMarketData : public CTradePriceSource
{
public:
  explicit CSimMarketData(const T_SimMarketSettings& settings);

  const T_SimMarketSettings& Settings() const { return m_settings; }
  CMarketClock& Clock() { return m_clock; }
  const CMarketCatalog& Catalog() const { return *m_catalog; }
  CSyntheticMarket& Market() { return *m_market; }
  CQuoteFiles& Files() { return *m_files; }
  CQuoteAnswers& Answers() { return *m_answers; }
  // Keeps long series of day bars in that folder across runs (CDayBarStore); an empty folder keeps none.
  void KeepDayBarsIn(const std::string& folder);

  bool GetLastPrice(const std::string& exchangeType, const std::string& code, double& price) override;
  std::string GetName(const std::string& exchangeType, const std::string& code) override;
  int GetLotSize(const std::string& exchangeType, const std::string& code) override;
  bool GetMarketTime(int64_t& seconds) override;

private:
  const T_SimMerch* FindForTrade(const std::string& exchangeType, const std::string& code) const;

  T_SimMarketSettings m_settings;
  CMarketClock m_clock;
  std::unique_ptr<CMarketCatalog> m_catalog;
  std::unique_ptr<CSyntheticMarket> m_market;
  std::unique_ptr<CQuoteFiles> m_files;
  std::unique_ptr<CQuoteAnswers> m_answers;
  std::unique_ptr<marketsim::CDayBarStore> m_dayBars;
};
