#pragma once
// marketsim with its web server in the test's process, over loopback on free ports, in a folder of its own
// for a test suite: Start in SetUpTestSuite, Stop in TearDownTestSuite, Address for a page of its server.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/String.h"
#include "tests/common/MarketsimStart.h"
#include "tests/common/TempWorkDir.h"
#include "tools/marketsim/WebServer.h"

namespace infotest {

class CWebSim
{
public:
  // False with the reason in error.
  bool Start(std::string& error)
  {
    m_folder = std::make_unique<TempWorkDir>();
    m_sim = std::make_unique<CMarketSim>((std::filesystem::current_path() / "sim").string());
    m_setup = std::make_unique<CMarketSetup>();
    m_sim->Add(std::make_unique<CWebServer>(*m_sim));
    return StartMarketsim(*m_sim, *m_setup, {"--free-ports", "--quote-servers", "1"}, error);
  }
  void Stop()
  {
    if (m_sim) m_sim->Stop();
    m_sim.reset();
    m_setup.reset();
    m_folder.reset();
  }
  CString Address(const std::string& path) const
  {
    return CString(platform::Utf8ToWide("http://127.0.0.1:" + std::to_string(m_sim->PortOf("web")) + path));
  }

private:
  std::unique_ptr<TempWorkDir> m_folder;
  std::unique_ptr<CMarketSim> m_sim;
  std::unique_ptr<CMarketSetup> m_setup;
};

}  // namespace infotest
