/*
 * Loads the simulator's settings from JSON and builds from them the market that the servers share.
 * The constructor sets the clock first, then makes the catalogue, market, files and answers, each
 * from what was made before it. The trading queries all turn an exchange type and code into a
 * merchandise through FindForTrade, so price, lot size and name agree on what a code means.
 */
#include "tools/marketsim/SimMarketData.h"

#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

bool T_SimMarketSettings::Load(const std::string& path, std::string& error)
{
  // Without a file, the values this object holds now are written and stay in force.
  if (!std::filesystem::exists(path))
  {
    if (!Save(path))
    {
      error = "cannot write " + path;
      return false;
    }
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string errs;
  // The root must be an object before values are fetched by key. When the file does not open, the
  // parser is not run and errs stays empty.
  if (!in || !Json::parseFromStream(builder, in, &root, &errs) || !root.isObject())
  {
    error = "cannot read " + path + ": " + errs;
    return false;
  }
  // A missing key leaves the member as it is, here and below, except demo_start, which goes back
  // to 10:00.
  Seed = root.get("seed", (Json::UInt64)Seed).asUInt64();
  Clock = root.get("clock", Clock).asString();
  const std::string start = root.get("demo_start", "10:00").asString();
  int h = 10, m = 0;
  // Both numbers must parse: "09:30" gives 9 * 60 + 30 = 570, while "930" leaves the minute
  // unchanged.
  if (std::sscanf(start.c_str(), "%d:%d", &h, &m) == 2)
    DemoStartMinute = h * 60 + m;
  DemoSpeed = root.get("demo_speed", DemoSpeed).asDouble();
  QuoteServers = root.get("quote_servers", QuoteServers).asInt();
  Quote.PushIntervalMs = root.get("push_interval_ms", Quote.PushIntervalMs).asInt();
  Quote.CompressFrom = root.get("compress_from", (Json::UInt64)Quote.CompressFrom).asUInt64();
  Quote.RequireAuth = root.get("require_auth", Quote.RequireAuth).asBool();
  Quote.LoadRate = root.get("load_rate", Quote.LoadRate).asDouble();
  if (root.isMember("news_scramble_key") && !marketsim::ParseNewsKey(root["news_scramble_key"].asString(), News.Key))
  {
    error = path + ": news_scramble_key must be 16 hex digits";
    return false;
  }
  News.Scramble = root.get("news_scramble", News.Scramble).asBool();
  News.TitleIntervalMs = root.get("news_title_interval_ms", News.TitleIntervalMs).asInt();
  return true;
}

bool T_SimMarketSettings::Save(const std::string& path) const
{
  Json::Value root;
  root["seed"] = (Json::UInt64)Seed;
  root["clock"] = Clock;
  char start[16];
  std::snprintf(start, sizeof(start), "%02d:%02d", DemoStartMinute / 60, DemoStartMinute % 60);
  root["demo_start"] = start;
  root["demo_speed"] = DemoSpeed;
  root["quote_servers"] = QuoteServers;
  root["push_interval_ms"] = Quote.PushIntervalMs;
  root["compress_from"] = (Json::UInt64)Quote.CompressFrom;
  root["require_auth"] = Quote.RequireAuth;
  root["load_rate"] = Quote.LoadRate;
  root["news_scramble_key"] = marketsim::NewsKeyText(News.Key);
  root["news_scramble"] = News.Scramble;
  root["news_title_interval_ms"] = News.TitleIntervalMs;
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  // Written beside the target and renamed over it, so a failed write leaves the former settings
  // file whole. The inner scope closes the stream before the rename.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      return false;
    out << Json::writeString(builder, root) << "\n";
    if (!out)
      return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

CSimMarketData::CSimMarketData(const T_SimMarketSettings& settings) : m_settings(settings)
{
  // Any text other than "wall" and "closed" selects the demo clock.
  if (m_settings.Clock == "wall")
    m_clock.SetWall();
  else if (m_settings.Clock == "closed")
  {
    // After the close of the latest trading day, standing still: the whole day traded, nothing moves.
    const int64_t marketNow = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count() + 8LL * 3600;
    const int64_t day = CMarketClock::TradingDayAtOrBefore(CMarketClock::DayOf(marketNow));
    // 16:30 is 59400 seconds into the market's day, which is counted at UTC+8.
    m_clock.SetFixed(day * 86400 + 16 * 3600 + 30 * 60);
  }
  else
    m_clock.SetDemo(m_settings.DemoStartMinute, m_settings.DemoSpeed);
  // The catalogue is dated by the market clock, so the clock must be set before this.
  const int64_t day = CMarketClock::DayOf(m_clock.Now());
  m_catalog = std::make_unique<CMarketCatalog>(m_settings.Seed, CMarketClock::DateOf(day));
  m_market = std::make_unique<CSyntheticMarket>(*m_catalog, m_clock);
  m_files = std::make_unique<CQuoteFiles>(*m_market);
  m_answers = std::make_unique<CQuoteAnswers>(*m_market, *m_files);
  m_answers->SetRequireAuth(m_settings.Quote.RequireAuth);
}

void CSimMarketData::KeepDayBarsIn(const std::string& folder)
{
  // Detached first, because the next assignment destroys the old store while the market would
  // still point to it.
  m_market->SetDayBarStore(nullptr);
  m_dayBars = folder.empty() ? nullptr : std::make_unique<marketsim::CDayBarStore>(folder);
  m_market->SetDayBarStore(m_dayBars.get());
}

// Tries the markets of the exchange type in the listed order and returns the first hit, so the
// order decides when several hold the same code: type "2" looks in 1001 first and 1000 last.
const T_SimMerch* CSimMarketData::FindForTrade(const std::string& exchangeType, const std::string& code) const
{
  static const std::map<std::string, std::vector<int>> kMarkets = {
    {"1", {1, 3, 2, 0}}, {"2", {1001, 1004, 1008, 1003, 1002, 1000}}, {"K", {2002, 2006, 2003, 2004, 2005}}};
  const auto it = kMarkets.find(exchangeType);
  // For an unknown exchange type. Markets 0, 1000 and 2005 are not in this list, so a code found
  // just there needs its type.
  const std::vector<int> all = {1, 1001, 1004, 1008, 2002, 2006, 2003, 2004, 3, 1003, 2, 1002};
  for (int market : it == kMarkets.end() ? all : it->second)
  {
    if (const T_SimMerch* m = m_catalog->Find(market, code))
      return m;
  }
  return nullptr;
}

bool CSimMarketData::GetLastPrice(const std::string& exchangeType, const std::string& code, double& price)
{
  const T_SimMerch* merch = FindForTrade(exchangeType, code);
  if (!merch)
    return false;
  const T_SimQuote q = m_market->Quote(*merch);
  // Before the day's first trade, or when suspended, New is 0 and the previous close stands in.
  price = q.Traded ? q.New : q.PrevClose;
  // The quote keeps its prices in floats; the book and the gateway's figures take the exact tick price
  // (20.96f times 1000 shares would otherwise be worth 20959.999).
  if (const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch->MarketId); market && price > 0)
    price = CSyntheticMarket::RoundPrice(*market, *merch, price);
  // False also for a merchandise without a positive price; the output has been overwritten by
  // then, unlike for an unknown code.
  return price > 0;
}

bool CSimMarketData::GetMarketTime(int64_t& seconds)
{
  seconds = m_clock.Now();
  return true;
}

int CSimMarketData::GetLotSize(const std::string& exchangeType, const std::string& code)
{
  const T_SimMerch* merch = FindForTrade(exchangeType, code);
  // 0 means that the code was not found.
  return merch ? merch->LotSize : 0;
}

std::string CSimMarketData::GetName(const std::string& exchangeType, const std::string& code)
{
  const T_SimMerch* merch = FindForTrade(exchangeType, code);
  return merch ? merch->Name : std::string();
}
