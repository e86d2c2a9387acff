#pragma once
// CControlServer: the simulator's control port ("control"). Each connection sends text lines; each line
// is handed to the command function and its answer is written back followed by "\n". Used by tests that
// run the simulator as a child process to inject faults (see CMarketSetup for the commands).
//
// Threads: the simulator's io thread.

#include "tools/marketsim/SimServer.h"

#include <functional>
#include <string>

class CControlServer : public CSimServer
{
public:
  CControlServer(CMarketSim& sim, std::function<std::string(const std::string&)> command);

protected:
  void OnAccept(asio::ip::tcp::socket socket) override;

private:
  class Connection;
  std::function<std::string(const std::string&)> m_command;
};
