#pragma once
// Starts marketsim in the test's process the way its program does: the market's flags, the market's servers
// next to the ones the test added, every server listening, the wiring, and the simulator's own io thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"
#include "tools/marketsim/WebServer.h"

// The servers a terminal's login meets beside the market's: authentication, trading and, when asked, the web
// service that confirms the account. Added before StartMarketsim.
inline void AddLoginServers(CMarketSim& sim, bool withWebService)
{
  sim.Add(std::make_unique<CAuthServer>(sim));
  sim.Add(std::make_unique<CTradeServer>(sim));
  if (withWebService) sim.Add(std::make_unique<CWebServer>(sim));
}

// flags are the market's command-line flags (e.g. "--free-ports"); false with the reason in error.
inline bool StartMarketsim(CMarketSim& sim, CMarketSetup& setup, const std::vector<std::string>& flags,
                           std::string& error)
{
  std::vector<std::string> words{"marketsim"};
  words.insert(words.end(), flags.begin(), flags.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  const int argc = (int)argv.size();
  for (int i = 1; i < argc; ++i)
  {
    const std::string flag = words[i];
    if (!setup.ParseFlag(argc, argv.data(), i))
    {
      error = "unknown flag " + flag;
      return false;
    }
  }
  std::map<std::string, uint16_t> ports;
  std::map<std::string, std::string> addresses;
  if (!setup.AddServers(sim, ports, addresses, error)) return false;
  if (!sim.Start(ports, addresses, error)) return false;
  setup.Wire(sim);
  sim.StartThread();
  return true;
}
