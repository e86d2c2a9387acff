/*
 * Builds one loopback host from the process id, then uses it both for the simulator's servers and
 * in the configuration file.
 */
#include "tests/app/MarketsimLogin.h"

#include <unistd.h>

#include "tests/app/AppTestFolder.h"
#include "tests/common/MarketsimStart.h"

namespace {

std::string TestHost(unsigned lastOctetBase)
{
  // Pid 51234 with base 151 gives 100+34, 12+1 and 2+151, so 127.134.13.153.
  const unsigned pid = (unsigned)::getpid();
  return "127." + std::to_string(100 + pid % 100) + "." + std::to_string((pid / 100) % 250 + 1) + "." +
         std::to_string((pid / 25000) % 250 + lastOctetBase);
}

}  // namespace

// The simulator's initializer reads m_strHost, so that member must stay declared before m_pSim.
CMarketsimLogin::CMarketsimLogin(unsigned lastOctetBase, bool withWebService)
    : m_strHost(TestHost(lastOctetBase)), m_pSim(std::make_unique<CMarketSim>("sim", m_strHost))
{
  AddLoginServers(*m_pSim, withWebService);
}

CMarketsimLogin::~CMarketsimLogin()
{
  // Runs while m_Market still exists; member destruction then takes the market first and the
  // simulator after it.
  m_pSim->Stop();
}

bool CMarketsimLogin::Start(std::string& error)
{
  return StartMarketsim(*m_pSim, m_Market, m_aMarketFlags, error);
}

void CMarketsimLogin::WriteSysConfig(uint16_t webPort) const
{
  const std::string& host = m_strHost;
  CAppTestFolder::Write("config/sys_config.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<APP appname=\"qlnx\"/>\n"
                        "<ABOUTBOX/>\n<CustomCfg defuser=\"demo\" defpwd=\"demo123\"/>\n<WebService Ip=\"" +
                            host + "\" Port=\"" + std::to_string(webPort) + "\" Url=\"http://" + host + ":" +
                            std::to_string(webPort) + "/AccHandle.aspx\"/>\n</XMLDATA>\n");
}
