/*
 * Lays the command-line flags over market.json, builds the synthetic market with its servers, and
 * connects them to the servers added elsewhere. ParseFlag only stores values; AddServers applies
 * them and creates m_data, which Wire needs, so the calls go in that order. Wire finds its
 * partners by name and type and skips those that are absent. Faults given as flags are run as
 * control commands, so Control is the one place that interprets them.
 */
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/DemoUserBlocks.h"

#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/ControlServer.h"
#include "tools/marketsim/TradeServer.h"

#include <sstream>

// On success with a value, i is left on that value, and the caller's own step moves past it. On
// false i is unchanged, whether the flag is unknown, lacks its value or is an address without '='.
bool CMarketSetup::ParseFlag(int argc, char** argv, int& i)
{
  const std::string arg = argv[i];
  const bool hasValue = i + 1 < argc;
  // Tested before the check for a value because this flag takes none and may be the last argument.
  if (arg == "--free-ports")
  {
    m_freePorts = true;
    return true;
  }
  if (!hasValue)
    return false;
  const std::string value = argv[i + 1];
  if (arg == "--quote-servers")
    m_quoteServers = std::atoi(value.c_str());
  else if (arg == "--address")
  {
    const size_t eq = value.find('=');
    if (eq == std::string::npos)
      return false;
    m_addresses[value.substr(0, eq)] = value.substr(eq + 1);
  }
  else if (arg == "--clock")
    m_clock = value;
  else if (arg == "--seed")
    m_seed = std::atoll(value.c_str());
  else if (arg == "--push-ms")
    m_pushMs = std::atoi(value.c_str());
  else if (arg == "--load")
    m_load = std::atof(value.c_str());
  else if (arg == "--fault")
    m_faults.push_back(value);
  else
    return false;
  ++i;
  return true;
}

bool CMarketSetup::AddServers(CMarketSim& sim, std::map<std::string, uint16_t>& ports,
                              std::map<std::string, std::string>& addresses, std::string& error)
{
  T_SimMarketSettings settings;
  if (!settings.Load(sim.DataPath("market.json"), error))
    return false;
  if (!m_clock.empty())
    settings.Clock = m_clock;
  // Negative means not given, so a 0 from the command line still replaces the setting from
  // market.json.
  if (m_seed >= 0)
    settings.Seed = (uint64_t)m_seed;
  if (m_pushMs >= 0)
    settings.Quote.PushIntervalMs = m_pushMs;
  if (m_load >= 0)
    settings.Quote.LoadRate = m_load;
  if (m_quoteServers >= 0)
    settings.QuoteServers = m_quoteServers;
  m_data = std::make_unique<CSimMarketData>(settings);
  if (!sim.DataFolder().empty())
    m_data->KeepDayBarsIn(sim.DataPath("daybars"));
  m_data->Market().PrepareToday();
  // Uploads survive a restart in the data folder (in memory when the simulator runs without one).
  m_userData = std::make_unique<marketsim::CUserDataStore>(sim.DataFolder().empty() ? std::string() : sim.DataPath("userdata"));
  // The answers get a plain pointer while this object keeps the store. m_data is declared after
  // both stores and is therefore destroyed before them.
  m_data->Answers().SetUserDataStore(m_userData.get());
  m_cloudAlarms = std::make_unique<marketsim::CCloudAlarmStore>(sim.DataFolder().empty() ? std::string() : sim.DataPath("cloud_alarms.json"));
  m_data->Answers().SetCloudAlarmStore(m_cloudAlarms.get());
  // The demo account's server watch list, for a 下载组合 on a fresh data folder (never over an upload).
  using marketsim::CUserDataStore;
  // An empty answer means nothing is stored yet for this user and type, so the demo list is
  // written just then.
  if (m_userData->Get(CUserDataStore::User, CUserDataStore::kDemoUserId, CUserDataStore::kStockListType).empty())
    m_userData->Put(CUserDataStore::User, CUserDataStore::kDemoUserId, CUserDataStore::kStockListType,
                    CUserDataStore::Package(DemoServerStockRecords(m_data->Catalog())));
  for (int k = 1; k <= settings.QuoteServers; ++k)
  {
    const std::string name = k == 1 ? "quote" : "quote" + std::to_string(k);
    sim.Add(std::make_unique<CQuoteServer>(sim, name, m_data->Answers(), settings.Quote));
    // A port already named for the server stays. Otherwise quote gets 8008, quote2 8018 and later
    // ones 8008 again, which works on the default host because quote3 listens at 127.0.0.3.
    if (!m_freePorts && !ports.count(name))
      ports[name] = k == 2 ? 8018 : 8008;
    if (k >= 3 && !m_freePorts && sim.Host() == "127.0.0.1")
      addresses[name] = "127.0.0." + std::to_string(k);
  }
  sim.Add(std::make_unique<CNewsServer>(sim, m_data->Market(), settings.News));
  // The handler keeps references to this object and to the simulator, so both must outlive its use
  // by the control server.
  sim.Add(std::make_unique<CControlServer>(sim, [this, &sim](const std::string& line) { return Control(sim, line); }));
  // Done after the loop above so that an address from the command line replaces the default
  // loopback one.
  for (const auto& [name, address] : m_addresses)
    addresses[name] = address;
  return true;
}

void CMarketSetup::Wire(CMarketSim& sim)
{
  // The check keeps a raw pointer to the authentication server, which the simulator owns.
  if (auto* auth = dynamic_cast<CAuthServer*>(sim.Find("auth")))
    m_data->Answers().SetSessionCheck([auth](uint32_t user, uint32_t session) {
      return auth->CheckSession((int)user, (int)session);
    });
  if (auto* trade = dynamic_cast<CTradeServer*>(sim.Find("trade")))
  {
    trade->SetPriceSource(m_data.get());
    // Waiting orders meet the moving prices every two seconds.
    m_tradeTimer = std::make_unique<asio::steady_timer>(sim.Io());
    // Each run arms the timer once, and the handler calls the function again after the prices were
    // passed on, so two waits do not overlap. A cancelled wait arrives with an error and ends the
    // chain.
    m_tradeTick = [this, trade] {
      m_tradeTimer->expires_after(std::chrono::seconds(2));
      m_tradeTimer->async_wait([this, trade](const asio::error_code& ec) {
        if (ec)
          return;
        trade->OnPricesChanged();
        m_tradeTick();
      });
    };
    m_tradeTick();
  }
  for (const std::string& fault : m_faults)
  {
    const size_t eq = fault.find('=');
    if (eq == std::string::npos)
      continue;
    // mode[:arg[:function]]
    std::string mode = fault.substr(eq + 1);
    // Turns the flag's form into the words Control reads: news=slow:200 becomes "fault news slow
    // 200". The answer is not looked at, so a fault that Control refuses leaves no trace here.
    for (char& c : mode)
      if (c == ':')
        c = ' ';
    Control(sim, "fault " + fault.substr(0, eq) + " " + mode);
  }
}

void CMarketSetup::Unwire()
{
  // The timer is bound to the simulator's io_context and has to be destroyed while that still
  // exists. Destroying it cancels the pending wait.
  m_tradeTick = nullptr;
  m_tradeTimer.reset();
}

std::string CMarketSetup::Control(CMarketSim& sim, const std::string& line)
{
  std::istringstream in(line);
  // Words absent from the line stay empty, and the numbers read from them with atoi are then 0.
  std::string verb, name, what, arg, extra;
  in >> verb >> name >> what >> arg >> extra;
  CSimServer* server = sim.Find(name);
  // Handled before the general check for the server, so a simulator without a news server gives
  // this command its own answer.
  if (verb == "publish" && name == "news")
  {
    if (auto* news = dynamic_cast<CNewsServer*>(sim.Find("news")))
    {
      news->PublishTitle();
      return "ok";
    }
    return "error no news server";
  }
  if (!server)
    return "error no server " + name;
  if (verb == "connections")
  {
    // The server's class decides what a command may do to it, not its name, so quote2 and later
    // ones are treated like quote.
    if (auto* quote = dynamic_cast<CQuoteServer*>(server))
      return "ok " + std::to_string(quote->ConnectionCount());
    if (auto* news = dynamic_cast<CNewsServer*>(server))
      return "ok " + std::to_string(news->ConnectionCount());
    return "error not a quote or news server";
  }
  if (verb == "registered")
  {
    if (auto* news = dynamic_cast<CNewsServer*>(server))
      return "ok " + std::to_string(news->RegisteredCount());
    return "error not a news server";
  }
  if (verb == "notify" && what == "blockfile")
  {
    if (auto* quote = dynamic_cast<CQuoteServer*>(server))
    {
      quote->NotifyBlockFileChanged();
      return "ok";
    }
    return "error not a quote server";
  }
  if (verb == "forget")
  {
    auto* auth = dynamic_cast<CAuthServer*>(server);
    if (!auth)
      return "error not an authentication server";
    auth->ForgetSessions();
    return "ok";
  }
  if (verb == "blockfile" && what == "change")
  {
    auto* quote = dynamic_cast<CQuoteServer*>(server);
    if (!quote)
      return "error not a quote server";
    // The file is shared by all quote servers; the push goes out on this one.
    quote->ChangeBlockFile();
    return "ok";
  }
  if (verb == "fault")
  {
    E_SimFault fault;
    if (!ParseSimFault(what, fault))
      return "error unknown fault " + what;
    const int value = std::atoi(arg.c_str());
    // The order of the casts does not matter for the result as long as the classes are unrelated;
    // the argument goes on unchanged to quote and news servers.
    if (auto* quote = dynamic_cast<CQuoteServer*>(server))
      quote->InjectFault(fault, value);
    else if (auto* news = dynamic_cast<CNewsServer*>(server))
      news->InjectFault(fault, value);
    else if (auto* trade = dynamic_cast<CTradeServer*>(server))
    {
      // The trading gateway's argument is the delay of slow, else the function the fault is limited to.
      const int function = fault == ESF_Slow ? std::atoi(extra.c_str()) : value;
      trade->InjectFault(fault, fault == ESF_Slow ? value : 0, function);
    }
    else if (auto* auth = dynamic_cast<CAuthServer*>(server); auth && (fault == ESF_Hold || fault == ESF_None))
      auth->InjectFault(fault);
    else
      return "error not a quote, news or trading server";
    return "ok";
  }
  return "error unknown command";
}
