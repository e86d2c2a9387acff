#pragma once
// CMarketsimLogin: marketsim in this process with every server a login meets (authentication, trading, the
// web service when asked, and the market's quote and news servers) on a loopback address of this test run,
// and the system configuration that points the terminal at it.
//
// Threads: made, started and destroyed on the test thread; the servers run on the simulator's io thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"

class CMarketsimLogin
{
public:
  // The address is 127.x.y.(z + lastOctetBase): tests of one run that start the quote servers on the ports
  // 8008 and 8018 the terminal gives their roles pass different bases and so never meet each other.
  CMarketsimLogin(unsigned lastOctetBase, bool withWebService);
  ~CMarketsimLogin();
  CMarketsimLogin(const CMarketsimLogin&) = delete;
  CMarketsimLogin& operator=(const CMarketsimLogin&) = delete;

  // The market's command-line flags for Start (e.g. "--push-ms", "10"); none by default.
  void SetMarketFlags(std::vector<std::string> flags) { m_aMarketFlags = std::move(flags); }
  // Every server listens and the simulator's thread runs; false with the reason otherwise.
  bool Start(std::string& error);

  CMarketSim& Sim() { return *m_pSim; }
  // The market's data and control lines (CMarketSetup::Control).
  CMarketSetup& Market() { return m_Market; }
  const std::string& Host() const { return m_strHost; }

  // config/sys_config.xml (relative to the current folder): default account demo / demo123 and the web
  // service at webPort of the host.
  void WriteSysConfig(uint16_t webPort) const;

private:
  std::string m_strHost;
  std::vector<std::string> m_aMarketFlags;
  std::unique_ptr<CMarketSim> m_pSim;
  CMarketSetup m_Market;  // after the simulator: its timers go before the simulator's io_context
};
