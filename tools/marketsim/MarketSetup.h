#pragma once
// CMarketSetup: the synthetic market's part of the simulator program: its flags, its servers (the quote
// servers, the news server, the control server) and their wiring to the others (the trading gateway's
// price source, the authentication server's session check).
//
//   --quote-servers N     quote servers "quote", "quote2", ... (default from market.json, 2)
//   --address NAME=ADDR   listen address of one server (default: the host; quote3 and later default to
//                         127.0.0.3, 127.0.0.4, ... on port 8008)
//   --free-ports          every server without --port listens on a free port (tests)
//   --clock demo|wall|closed  the market clock (closed: standing at 16:30 of the latest trading day)
//   --seed N              the market's seed
//   --push-ms N           push period in milliseconds
//   --load N              load mode: N price updates per second per registered merchandise
//   --fault NAME=MODE[:ARG]  a fault from the start (SimFault.h), e.g. quote=silent, news=slow:200
//
// Default ports: "quote" 8008, "quote2" 8018 (the terminal gives these ports their roles); every other
// server a free port unless --port names one.
//
// The control server ("control", a free port unless given) takes text lines and answers "ok" or
// "error <reason>":
//   fault <server> <mode> [arg]    inject a fault into a quote or news server
//   notify <server> blockfile      push the block-file-changed notice
//   publish news                   push a new news title
//   connections <server>           answers "ok <count>"
//
// Threads: Parse and AddServers before the io_context runs; the rest on the io thread.

#include "tools/marketsim/CloudAlarmStore.h"
#include "tools/marketsim/UserDataStore.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/SimMarketData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMarketSetup
{
public:
  // Takes the flag at argv[i] (and its value) when it is one of this class's; false otherwise.
  bool ParseFlag(int argc, char** argv, int& i);
  // --free-ports was given.
  bool FreePorts() const { return m_freePorts; }
  // Reads market.json, adds the quote, news and control servers, and fills in default ports and
  // addresses (names already in ports or addresses keep theirs).
  bool AddServers(CMarketSim& sim, std::map<std::string, uint16_t>& ports, std::map<std::string, std::string>& addresses,
                  std::string& error);
  // After every server listens: the trading gateway's prices, the authentication check, the faults.
  void Wire(CMarketSim& sim);
  // Lets go of what Wire bound to the simulator's io_context; call before the simulator is destroyed.
  void Unwire();
  // Runs one control command; the answer line (without the line end).
  std::string Control(CMarketSim& sim, const std::string& line);

  CSimMarketData* Data() { return m_data.get(); }
  // The cloud alarms the quote servers were given (null before AddServers).
  marketsim::CCloudAlarmStore* CloudAlarms() { return m_cloudAlarms.get(); }

private:
  std::vector<std::string> m_faults;
  std::string m_clock;
  long long m_seed = -1;
  int m_pushMs = -1;
  double m_load = -1;
  int m_quoteServers = -1;
  bool m_freePorts = false;
  std::map<std::string, std::string> m_addresses;
  std::unique_ptr<marketsim::CUserDataStore> m_userData;  // every quote server's user and organisation data
  std::unique_ptr<marketsim::CCloudAlarmStore> m_cloudAlarms;  // every quote server's cloud alarms
  std::unique_ptr<CSimMarketData> m_data;
  std::unique_ptr<asio::steady_timer> m_tradeTimer;
  std::function<void()> m_tradeTick;  // re-arms m_tradeTimer
};
