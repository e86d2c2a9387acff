// marketsim: the local servers the terminal and the integration tests talk to.
//
//   marketsim [--data <folder>] [--host <address>] [--port <server>=<port>]... [--port-file <file>]
//             [--demo-blocks <file>]
//
// Every server of the table below listens on the host (default 127.0.0.1), on the port given for it or on
// a free port. The program prints one line "<server> listening on <host>:<port>" per server and, with
// --port-file, writes the same pairs as "<server> <port>" lines to that file once all listen. It runs
// until interrupted. With --demo-blocks it first writes the terminal's demo watch list there, when that file
// does not exist yet (DemoUserBlocks.h). It writes the relation lists "relative_merchs.xml" and "hk_warrants.xml"
// into its data folder at every start (RelationFiles.h).
//
// The synthetic market's servers (quote servers, news, control) and their flags: CMarketSetup.

#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/DemoUserBlocks.h"
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/RelationFiles.h"
#include "tools/marketsim/TradeServer.h"
#include "tools/marketsim/WebServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

// One line per server; a new server adds its line here.
const struct
{
  const char* name;
  std::function<std::unique_ptr<CSimServer>(CMarketSim&)> make;
} kServers[] = {
  {"auth",
   [](CMarketSim& sim) -> std::unique_ptr<CSimServer> {
     auto server = std::make_unique<CAuthServer>(sim);
     if (!server->IsReady())
       std::cerr << "marketsim: " << server->Error() << "\n";
     return server->IsReady() ? std::move(server) : nullptr;
   }},
  {"trade",
   [](CMarketSim& sim) -> std::unique_ptr<CSimServer> {
     auto server = std::make_unique<CTradeServer>(sim);
     if (!server->IsReady())
       std::cerr << "marketsim: " << server->Error() << "\n";
     return server->IsReady() ? std::move(server) : nullptr;
   }},
  {"web",
   [](CMarketSim& sim) -> std::unique_ptr<CSimServer> {
     auto server = std::make_unique<CWebServer>(sim);
     if (!server->IsReady())
       std::cerr << "marketsim: " << server->Error() << "\n";
     return server->IsReady() ? std::move(server) : nullptr;
   }},
};

int Usage()
{
  std::cerr << "usage: marketsim [--data <folder>] [--host <address>] [--port <server>=<port>]... "
               "[--port-file <file>] [--demo-blocks <file>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv)
{
  std::string data = "marketsim-data";
  std::string host = "127.0.0.1";
  std::string portFile;
  std::string demoBlocks;
  std::map<std::string, uint16_t> ports;
  std::map<std::string, std::string> addresses;
  CMarketSetup market;
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (market.ParseFlag(argc, argv, i))
      continue;
    if (arg == "--data" && hasValue)
      data = argv[++i];
    else if (arg == "--host" && hasValue)
      host = argv[++i];
    else if (arg == "--port-file" && hasValue)
      portFile = argv[++i];
    else if (arg == "--demo-blocks" && hasValue)
      demoBlocks = argv[++i];
    else if (arg == "--port" && hasValue)
    {
      const std::string portArg = argv[++i];
      const size_t eq = portArg.find('=');
      if (eq == std::string::npos)
        return Usage();
      ports[portArg.substr(0, eq)] = (uint16_t)std::atoi(portArg.c_str() + eq + 1);
    }
    else
      return Usage();
  }

  // The web service keeps the port the terminal's configuration names by default.
  if (!ports.count("web") && !market.FreePorts())
    ports["web"] = CWebServer::kDefaultPort;
  CMarketSim sim(data, host);
  // The market's timers live on the simulator's io_context: they go first, whichever way main returns.
  struct UnwireAtExit
  {
    CMarketSetup& market;
    ~UnwireAtExit() { market.Unwire(); }
  } unwireAtExit{market};
  for (const auto& entry : kServers)
  {
    std::unique_ptr<CSimServer> server = entry.make(sim);
    if (!server)
      return 1;
    sim.Add(std::move(server));
  }
  std::string error;
  if (!market.AddServers(sim, ports, addresses, error) || !sim.Start(ports, addresses, error))
  {
    std::cerr << "marketsim: " << error << "\n";
    return 1;
  }
  market.Wire(sim);
  // Before the port file, so whoever waits for that file finds the demo group too.
  if (!demoBlocks.empty() && !WriteDemoUserBlocks(market.Data()->Catalog(), demoBlocks))
    std::cerr << "marketsim: cannot write " << demoBlocks << "\n";
  // The relation lists of the catalogue (RelationFiles.h), rewritten at every start.
  if (!WriteRelationFiles(market.Data()->Catalog(), data))
    std::cerr << "marketsim: cannot write the relation files into " << data << "\n";
  std::string lines;
  for (const auto& server : sim.Servers())
  {
    std::cout << server->Name() << " listening on " << server->Address() << ":" << server->Port() << std::endl;
    lines += server->Name() + " " + std::to_string(server->Port()) + "\n";
  }
  if (!portFile.empty())
  {
    // Written whole and renamed into place, so a reader never sees half of it.
    const std::string temp = portFile + ".tmp";
    std::ofstream(temp, std::ios::trunc) << lines;
    std::error_code ec;
    std::filesystem::rename(temp, portFile, ec);
    if (ec)
    {
      std::cerr << "marketsim: cannot write " << portFile << "\n";
      return 1;
    }
  }

  asio::signal_set signals(sim.Io(), SIGINT, SIGTERM);
  signals.async_wait([&sim](const asio::error_code&, int) {
    for (const auto& server : sim.Servers())
      server->Stop();
    sim.Io().stop();
  });
  sim.Run();
  return 0;
}
