#include "tools/marketsim/SyntheticMarket.h"

#include "tools/marketsim/DayBarStore.h"
#include "tools/marketsim/PathMaths.h"
#include "tools/marketsim/SimRandom.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <system_error>
#include <thread>

namespace {

constexpr int kArLength = 250;     // days of shocks in a day's level
constexpr double kArWeight = 0.985;
constexpr size_t kMaxPaths = 6000;
constexpr size_t kMaxDayBarMerchs = 200;
// Series of at least this many finished days (four years) are kept in the day-bar store.
constexpr size_t kStoredDayBars = 1000;
// Fewer days than this a thread are built on the calling thread alone: a thread costs more than it saves.
constexpr size_t kDaysPerThread = 120;
// Days a thread takes at a time from a long range (a tenth of a second's work or less).
constexpr size_t kDaysPerRun = 16;

// The average price of a day so far: its money over its volume, or for an index its level weighted by volume
// (points: the sum of volume times level), since an index's amount is its members' money, unrelated to points.
double AverageOf(const T_SimMerch& merch, double amount, double points, double volume, double mult)
{
  return merch.IsIndex ? points / volume : amount / volume / mult;
}

// The number of trades a minute of so many lots is done in: one a lot up to two lots, then one for about every two
// lots, at least three (the minute's high and low take a trade each) and at most 30. A thin minute is not all
// single-lot trades.
int TradesOfLots(double lots)
{
  // Truncation is the floor from 0 on (a minute has a lot or more), and quicker than the library's floor.
  const int whole = lots >= 0 && lots < 2147483648.0 ? (int)lots : (int)std::floor(lots);
  return whole < 3 ? std::max(1, whole) : std::min(30, std::max(3, whole / 2));
}

}  // namespace

CSyntheticMarket::CSyntheticMarket(const CMarketCatalog& catalog, const CMarketClock& clock)
  : m_catalog(catalog), m_clock(clock), m_historyStart(CMarketClock::DayFromDate(2015, 1, 5)),
    m_dayBarThreads(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8))
{
  m_powers.resize(kArLength);
  double p = 1;
  for (int k = 0; k < kArLength; ++k)
  {
    m_powers[k] = p;
    p *= kArWeight;
  }
  // An index whose turnover is its members' trades, on every day of its history, about what they trade: its own
  // volume a day is theirs, and its money per unit of volume their average price, so that its past bars and
  // today's (the members' own sums) are of one size.
  m_memberVolume.assign(catalog.Merchs().size(), 0.0);
  m_memberPrice.assign(catalog.Merchs().size(), 0.0);
  for (const T_SimMerch& index : catalog.Merchs())
  {
    double volume = 0, money = 0;
    for (int m : catalog.VolumeMembers(index.Index))
    {
      const T_SimMerch& member = catalog.Merchs()[(size_t)m];
      const double v = DailyVolume(MarketOf(member), member);
      volume += v;
      money += v * member.BasePrice * Multiplier(MarketOf(member), member);
    }
    if (volume > 0)
    {
      m_memberVolume[(size_t)index.Index] = volume;
      m_memberPrice[(size_t)index.Index] = money / volume;
    }
  }
  for (const T_SimMarket& market : CMarketCatalog::Markets())
  {
    const size_t count = TradingMinutes(market).size();
    std::vector<double>& shape = m_volumeShapes[count];
    shape.resize(count);
    for (size_t k = 0; k < count; ++k)
      shape[k] = 1 + 1.8 * std::exp(-(double)k / 12) + 0.9 * std::exp(-(double)(count - 1 - k) / 15);
  }
}

const T_SimMarket& CSyntheticMarket::MarketOf(const T_SimMerch& merch) const
{
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
  return market ? *market : CMarketCatalog::Markets().front();
}

const T_SimMerch& CSyntheticMarket::Twin(const T_SimMerch& merch) const
{
  const int twin = m_catalog.PriceTwin(merch.Index);
  return twin == merch.Index ? merch : m_catalog.Merchs()[(size_t)twin];
}

const T_SimMerch& CSyntheticMarket::PriceSource(const T_SimMerch& merch) const
{
  if ((merch.MarketId == 2007 || merch.MarketId == 2008) && merch.UnderlyingMarket >= 0)
  {
    const T_SimMerch* under = m_catalog.Find(merch.UnderlyingMarket, merch.Underlying);
    if (under)
      return *under;
  }
  return merch;
}

int64_t CSyntheticMarket::TradingDayOf(const T_SimMarket& market, int64_t seconds) const
{
  int64_t day = CMarketClock::DayOf(seconds);
  const int64_t minute = (seconds - day * 86400) / 60;
  if (!CMarketClock::IsTradingDay(day) || minute < market.InitMinute)
    day = CMarketClock::PrevTradingDay(day);
  return day;
}

std::vector<int> CSyntheticMarket::TradingMinutes(const T_SimMarket& market)
{
  std::vector<int> minutes;
  for (const auto& s : market.Sessions)
  {
    for (int m = s.Open; m < s.Close; ++m)
      minutes.push_back(m);
  }
  return minutes;
}

double CSyntheticMarket::PriceStep(const T_SimMarket& market, const T_SimMerch& merch, double price)
{
  switch (market.Rule)
  {
  case ESPR_Index: return 0.01;
  case ESPR_Futures: return 1;
  case ESPR_Mainland: return merch.Decimals >= 3 ? 0.001 : 0.01;
  case ESPR_HongKong: break;
  }
  static const double kBands[][2] = {{0.25, 0.001}, {0.5, 0.005}, {10, 0.01},   {20, 0.02},
                                     {100, 0.05},   {200, 0.1},   {500, 0.2},   {1000, 0.5},
                                     {2000, 1},     {5000, 2},    {1e300, 5}};
  for (const auto& band : kBands)
  {
    if (price < band[0])
      return band[1];
  }
  return 5;
}

double CSyntheticMarket::RoundPrice(const T_SimMarket& market, const T_SimMerch& merch, double price)
{
  const double step = PriceStep(market, merch, price);
  return PriceOfSteps(marketsim::RoundHalfAway(price / step), step);
}


double CSyntheticMarket::Multiplier(const T_SimMarket& market, const T_SimMerch& merch) const
{
  // Money per unit of volume and price: a futures contract's multiplier; for an index, whose price is a level in
  // points, the money an average share of its members trades at (of its market when it has none listed: 50 in
  // Hong Kong and abroad, 12 on the mainland), so that an index's amount stands for its market's turnover rather
  // than shares times points.
  if (market.IsFutures())
    return 50.0;
  if (merch.IsIndex && merch.BasePrice > 0)
  {
    const double price = m_memberPrice.empty() ? 0 : m_memberPrice[(size_t)merch.Index];
    if (price > 0)
      return price / merch.BasePrice;
    return (market.IsHongKong() || market.Breed == 3 ? 50.0 : 12.0) / merch.BasePrice;
  }
  return 1.0;
}

bool CSyntheticMarket::CarriesBook(const T_SimMerch& merch)
{
  // The quotes market 24000 quotes everything with a bid and an ask, its world indices too.
  return !merch.IsIndex || merch.MarketId == 24000;
}

double CSyntheticMarket::DailyVolume(const T_SimMarket& market, const T_SimMerch& merch) const
{
  const double members = m_memberVolume.empty() ? 0 : m_memberVolume[(size_t)merch.Index];
  if (members > 0)
    return members;
  if (merch.IsIndex && market.Breed == 3)
    return 3e8;  // a world index: the shares of its market's large companies
  if (merch.IsIndex)
    return (market.IsHongKong() ? 2e9 : 2.5e10) * (merch.BasePrice > 5000 ? 1.5 : 1);
  if (market.Id == 2007)
    return 60000 * merch.Liquidity / 8;
  if (market.Id == 2008)
    return 800 * merch.Liquidity;
  if (market.Id == 5000)
    return 50000 * merch.Liquidity;  // lots: a few times the open interest a day
  if (market.IsHongKong())
    return kHongKongStockDayVolume * merch.Liquidity * (merch.MarketId == 2003 || merch.MarketId == 2004 ? 10 : 1);
  return kMainlandStockDayVolume * merch.Liquidity;
}

double CSyntheticMarket::Eps(const T_SimMerch& merch) const
{
  const double u = (double)(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, 0x455053) % 1000) / 1000.0;
  return merch.BasePrice * (0.02 + 0.08 * u);
}

double CSyntheticMarket::Shock(const T_SimMerch& merch, int64_t day) const
{
  const double own = merch.Volatility * GaussOf(HashOf(m_catalog.Seed(), (uint64_t)merch.Index + 1, (uint64_t)day, 0x4C4556));
  // An H share moves with its A share (the same company): most of its shock is the A share's, so the two stay
  // near their premium rather than drifting apart; its own part is the rest of a shock of the same size.
  const int aShare = m_catalog.AShareOf(merch.Index);
  if (aShare < 0)
    return own;
  constexpr double kWithA = 0.95;
  const T_SimMerch& a = m_catalog.Merchs()[(size_t)aShare];
  return kWithA * merch.Volatility / a.Volatility * Shock(a, day) + std::sqrt(1 - kWithA * kWithA) * own;
}

double CSyntheticMarket::LogLevel(const T_SimMerch& merch, int64_t day) const
{
  // The shocks are summed oldest first, always in the same order, so a day's level is the same whether
  // it is asked alone or within a range.
  double sum = 0;
  for (int k = kArLength - 1; k >= 0; --k)
    sum += m_powers[k] * Shock(merch, day - k);
  return LevelOf(merch, day, sum);
}

double CSyntheticMarket::LevelOf(const T_SimMerch& merch, int64_t day, double sum) const
{
  // An H share's slow waves are its A share's.
  const int aShare = m_catalog.AShareOf(merch.Index);
  const uint64_t h = HashOf(m_catalog.Seed(), (uint64_t)(aShare < 0 ? merch.Index : aShare), 0x57415645);
  const double phase1 = (double)(h % 6283) / 1000.0;
  const double phase2 = (double)((h >> 16) % 6283) / 1000.0;
  const double period1 = 700 + (double)((h >> 32) % 500);
  const double period2 = 150 + (double)((h >> 44) % 150);
  const double wave = 8 * merch.Volatility * std::sin(6.283185307 * (double)day / period1 + phase1) +
                      4 * merch.Volatility * std::sin(6.283185307 * (double)day / period2 + phase2);
  return std::log(merch.BasePrice) + sum + wave;
}

const std::vector<CSyntheticMarket::T_Event>& CSyntheticMarket::Events(const T_SimMerch& merch)
{
  auto it = m_events.find(merch.Index);
  if (it != m_events.end())
    return it->second;
  std::vector<T_Event> events;
  if (merch.HasWeights)
  {
    const int firstYear = CMarketClock::DateOf(m_historyStart) / 10000;
    // An H share's company pays what its A share's does, on the same days.
    const int aShare = m_catalog.AShareOf(merch.Index);
    const uint64_t company = (uint64_t)(aShare < 0 ? merch.Index : aShare);
    for (int year = firstYear; year <= 2040; ++year)
    {
      const uint64_t h = HashOf(m_catalog.Seed(), company, (uint64_t)year, 0x574754);
      if (h % 10 == 0)
        continue;  // no dividend that year
      const int month = 5 + (int)(h % 3);
      const int dom = 1 + (int)((h >> 8) % 25);
      int64_t day = CMarketClock::DayFromDate(year, month, dom);
      if (!CMarketClock::IsTradingDay(day))
        day = CMarketClock::NextTradingDay(day);
      if (day <= m_historyStart)
        continue;
      T_Event e;
      e.Day = day;
      e.Yield = 0.01 + 0.03 * (double)((h >> 16) % 1000) / 1000.0;
      e.Give = ((h >> 28) % 4 == 0) ? (double)(2 + (h >> 32) % 4) : 0;
      e.Transfer = ((h >> 36) % 6 == 0) ? (double)(1 + (h >> 40) % 5) : 0;
      // Some years bring a rights issue at a discount to the price before the event.
      e.Rights = ((h >> 44) % 5 == 0) ? (double)(1 + (h >> 48) % 3) : 0;
      e.RightsFraction = e.Rights > 0 ? 0.6 + 0.05 * (double)((h >> 52) % 5) : 0;
      // The price after the event: (10 p + R P - 10 y p) / (10 + G + T + R), with P = fraction x p.
      e.Ratio = (10 + e.Rights * e.RightsFraction - 10 * e.Yield) / (10 + e.Give + e.Transfer + e.Rights);
      events.push_back(e);
    }
  }
  return m_events.emplace(merch.Index, std::move(events)).first->second;
}

double CSyntheticMarket::Factor(const T_SimMerch& merch, int64_t day)
{
  return FactorOf(Events(merch), day);
}

double CSyntheticMarket::FactorOf(const std::vector<T_Event>& events, int64_t day)
{
  // The raw price of a day is its level times the product of the ratios of the events up to that day,
  // scaled so that prices stay near the base price around 2025.
  const int64_t reference = CMarketClock::DayFromDate(2025, 1, 2);
  double factor = 1;
  for (const T_Event& e : events)
  {
    if (e.Day <= day)
      factor *= e.Ratio;
    if (e.Day <= reference)
      factor /= e.Ratio;
  }
  return factor;
}

std::vector<double> CSyntheticMarket::LogLevels(const T_SimMerch& merch, const std::vector<int64_t>& days) const
{
  std::vector<double> levels;
  if (days.empty())
    return levels;
  const int64_t base = days.front() - (kArLength - 1);
  const std::vector<double> shocks = ShocksFrom(merch, base, days.back());
  levels.resize(days.size());
  LevelsOf(merch, shocks.data(), base, days.data(), days.size(), levels.data());
  return levels;
}

std::vector<double> CSyntheticMarket::ShocksFrom(const T_SimMerch& merch, int64_t base, int64_t lastDay) const
{
  std::vector<double> shocks((size_t)(lastDay - base + 1));
  for (size_t i = 0; i < shocks.size(); ++i)
    shocks[i] = Shock(merch, base + (int64_t)i);
  return shocks;
}

void CSyntheticMarket::LevelsOf(const T_SimMerch& merch, const double* shocks, int64_t base, const int64_t* days,
                                size_t count, double* levels) const
{
  // Consecutive days share their shocks: each is drawn once (the shock of calendar day d at d - base), and each
  // day's sum is made in LogLevel's order, so a level is the same bits as LogLevel's.
  // Four days at a time, each with a sum of its own: the additions of one day depend on each other, those of four
  // days do not, so they overlap.
  constexpr size_t kTogether = 4;
  for (size_t i = 0; i < count; i += kTogether)
  {
    const size_t n = std::min(kTogether, count - i);
    double sums[kTogether] = {};
    const double* ends[kTogether];  // the shock of each day itself; k days before it at ends[j] - k
    for (size_t j = 0; j < kTogether; ++j)
      ends[j] = &shocks[(size_t)(days[i + std::min(j, n - 1)] - base)];
    for (int k = kArLength - 1; k >= 0; --k)
    {
      const double power = m_powers[k];
      for (size_t j = 0; j < kTogether; ++j)
        sums[j] += power * ends[j][-k];
    }
    for (size_t j = 0; j < n; ++j)
      levels[i + j] = LevelOf(merch, days[i + j], sums[j]);
  }
}

std::vector<double> CSyntheticMarket::DayCloses(const T_SimMerch& asked, int64_t fromDay, int64_t toDay)
{
  const T_SimMerch& merch = Twin(asked);
  std::vector<double> closes;
  if (&PriceSource(merch) != &merch || m_catalog.FigureOf(merch.Index))
  {
    for (const T_SimBar& bar : DayBars(merch, fromDay, toDay, m_clock.NowMs()))
      closes.push_back(bar.Close);
    return closes;
  }
  std::vector<int64_t> days;
  for (int64_t d = std::max(fromDay, ListingDay(merch)); d <= toDay; ++d)
  {
    if (CMarketClock::IsTradingDay(d))
      days.push_back(d);
  }
  const std::vector<double> levels = LogLevels(merch, days);
  const T_SimMarket& market = MarketOf(merch);
  for (size_t i = 0; i < days.size(); ++i)
    closes.push_back(RoundPrice(market, merch, std::exp(levels[i]) * Factor(merch, days[i])));
  return closes;
}

double CSyntheticMarket::RawClose(const T_SimMerch& merch, int64_t day)
{
  return RoundPrice(MarketOf(merch), merch, std::exp(LogLevel(merch, day)) * Factor(merch, day));
}

int64_t CSyntheticMarket::ListingDay(const T_SimMerch& merch) const
{
  if (merch.Expiry > 0)
  {
    // Listed ten months before its expiry: the farthest month of the window (the second quarter month ahead, at
    // most eight months off) has traded for a while by today, so every listed contract has its history.
    const int64_t expiry = CMarketClock::DayFromDate(merch.Expiry / 10000, merch.Expiry / 100 % 100, merch.Expiry % 100);
    return std::max(m_historyStart, expiry - 300);
  }
  return m_historyStart;
}

double CSyntheticMarket::FuturesBasis(const T_SimMerch& merch, int64_t day, int minute) const
{
  const double daysLeft =
      merch.Expiry <= 0 ? 30.0
                        : std::max(0.0, (double)(CMarketClock::DayFromDate(merch.Expiry / 10000, merch.Expiry / 100 % 100,
                                                                           merch.Expiry % 100) - day));
  // Seeded by class and expiry, so the continuous contract carries its front month's basis.
  uint64_t cls = 1469598103934665603ULL;
  for (char ch : merch.ClassCode)
    cls = (cls ^ (uint8_t)ch) * 1099511628211ULL;
  const uint64_t h = HashOf(m_catalog.Seed(), cls, (uint64_t)merch.Expiry, 0x42415349);
  const double perMonth = 4 + (double)(h % 800) / 100.0;         // 4 to 12 points a month to expiry
  const double swing = 2 + (double)((h >> 12) % 400) / 100.0;    // 2 to 6 points around that level
  const double p1 = 40 + (double)((h >> 24) % 40);               // minutes
  const double p2 = 150 + (double)((h >> 32) % 120);
  const double phase = (double)((h >> 40) % 628) / 100.0;
  const double t = (double)day * 1440 + (minute < 0 ? 1440 : minute);
  constexpr double kTwoPi = 6.283185307179586;
  const double drift = 0.6 * std::sin(kTwoPi * t / p1 + phase) + 0.4 * std::sin(kTwoPi * t / p2 + 2 * phase);
  return perMonth * daysLeft / 30 + swing * drift;
}

double CSyntheticMarket::DerivedPrice(const T_SimMerch& merch, double s, int64_t day, int minute) const
{
  double daysLeft = 30;
  if (merch.Expiry > 0)
    daysLeft = std::max(0.0, (double)(CMarketClock::DayFromDate(merch.Expiry / 10000, merch.Expiry / 100 % 100,
                                                                merch.Expiry % 100) -
                                      day));
  if (merch.MarketId == 2007)
    return s + FuturesBasis(merch, day, minute);
  const double k = merch.Strike;
  const double intrinsic = merch.TypeCode == "7" ? std::max(0.0, k - s) : std::max(0.0, s - k);
  const double moneyness = (s - k) / (0.04 * s);
  const double timeValue = 0.015 * s * std::sqrt(daysLeft / 30 + 0.05) * std::exp(-moneyness * moneyness / 2);
  return std::max(1.0, intrinsic + timeValue);
}

std::shared_ptr<const CSyntheticMarket::T_DayPath> CSyntheticMarket::DayPath(const T_SimMerch& merch, int64_t day)
{
  const auto key = std::make_pair(merch.Index, day);
  const auto it = m_paths.find(key);
  if (it != m_paths.end())
    return it->second;
  auto path = std::make_shared<T_DayPath>();
  if (&PriceSource(merch) != &merch)
    BuildDerivedPath(merch, day, *path);
  else
  {
    BuildPath(merch, day, *path);
    AddMemberVolumes(merch, day, *path);
  }
  m_paths[key] = path;
  m_pathOrder.push_back(key);
  while (m_pathOrder.size() > kMaxPaths)
  {
    m_paths.erase(m_pathOrder.front());
    m_pathOrder.pop_front();
  }
  return path;
}

void CSyntheticMarket::PrepareToday()
{
  for (const T_SimMerch& index : m_catalog.Merchs())
    if (!m_catalog.VolumeMembers(index.Index).empty())
      DayPath(index, CurrentTradingDay(MarketOf(index)));
}

void CSyntheticMarket::AddMemberVolumes(const T_SimMerch& merch, int64_t day, T_DayPath& path)
{
  const std::vector<int>& members = m_catalog.VolumeMembers(merch.Index);
  // Today's only: a past day of the index takes its own volumes (its history is asked day by day, far too often
  // to build every member's day for it).
  if (members.empty() || day != CurrentTradingDay(MarketOf(merch)))
    return;
  std::vector<double> volume(path.Bars.size(), 0.0), amount(path.Bars.size(), 0.0);
  for (int index : members)
  {
    // A member that does not trade today adds nothing.
    const T_SimMerch& stock = m_catalog.Merchs()[(size_t)index];
    if (IsSuspended(stock, day))
      continue;
    const auto member = DayPath(stock, day);
    if (member->Minutes != path.Minutes)
      continue;
    for (size_t k = 0; k < path.Bars.size(); ++k)
    {
      volume[k] += member->Bars[k].V;
      amount[k] += member->Bars[k].A;
    }
  }
  double cumV = 0, cumA = 0, cumP = 0;
  for (size_t k = 0; k < path.Bars.size(); ++k)
  {
    T_Minute& m = path.Bars[k];
    m.Block = 0;
    // The minute's mean level stays the index's own; only its weight is the members' volume.
    const double level = m.V > 0 ? (double)m.P / m.V : (double)m.C;
    m.P = (float)(volume[k] * level);
    cumP += m.P;
    m.CumP = (float)cumP;
    m.V = (float)volume[k];
    m.A = (float)amount[k];
    cumV += volume[k];
    cumA += amount[k];
    m.CumV = (float)cumV;
    m.CumA = (float)cumA;
  }
}

namespace {

// The movers' swing: a sine on the log price of this amplitude and period (minutes), which is 0 at the open and
// at the close of a day whose trading minutes are a whole number of periods (240 for the A shares).
constexpr double kMoverSwing = 0.02;
constexpr double kMoverPeriod = 20;

}  // namespace

bool CSyntheticMarket::IsMover(const T_SimMerch& merch)
{
  if (merch.IsIndex)
    return false;
  if (merch.MarketId == 1)
    return merch.Code == "600150" || merch.Code == "600250" || merch.Code == "600350" || merch.Code == "600450";
  return merch.MarketId == 1001 && merch.Code == "000150";
}

bool CSyntheticMarket::TradesBlocks(const T_SimMerch& merch)
{
  const bool aShare = merch.MarketId == 1 || merch.MarketId == 1001 || merch.MarketId == 1004 || merch.MarketId == 1008;
  return aShare && !merch.IsIndex && !IsMover(merch) && merch.Index % 8 == 3 && merch.Liquidity >= 1 && merch.Shares > 0;
}

double CSyntheticMarket::BlockVolume(const T_SimMerch& merch, int64_t day, size_t k, double price) const
{
  if (price <= 0 || !TradesBlocks(merch))
    return 0;
  // The hour's block minutes; two draws may pick the same minute, which then carries one block.
  const uint64_t hour = (uint64_t)(k / 60);
  CSimRandom minutes(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)day * 100 + hour, 0x424C4F43));
  const int count = 1 + minutes.Below(3);
  bool here = false;
  for (int i = 0; i < count; ++i)
    here = (size_t)minutes.Below(60) == k % 60 || here;
  if (!here)
    return 0;
  CSimRandom size(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(day * 2000 + (int64_t)k), 0x53495A45));
  double shares = (1.8e6 + 2.2e6 * size.Uniform()) / price;
  if (size.Below(4) == 0)
    shares = std::max(shares, merch.Shares * 0.7 * (0.0012 + 0.0008 * size.Uniform()));
  const double lot = std::max(1, merch.LotSize);
  return std::ceil(shares / lot) * lot;
}

void CSyntheticMarket::BuildPath(const T_SimMerch& merch, int64_t day, T_DayPath& path)
{
  BuildPath(merch, day, LogLevel(merch, CMarketClock::PrevTradingDay(day)), LogLevel(merch, day), Factor(merch, day),
            path);
}

void CSyntheticMarket::BuildPath(const T_SimMerch& merch, int64_t day, double prevLevel, double level, double factor,
                                 T_DayPath& path) const
{
  const T_SimMarket& market = MarketOf(merch);
  path.Day = day;
  path.Minutes = TradingMinutes(market);
  path.Bars.resize(path.Minutes.size());
  const double prevRef = RoundPrice(market, merch, std::exp(prevLevel) * factor);
  const double close = RoundPrice(market, merch, std::exp(level) * factor);
  path.PrevClose = (float)prevRef;
  T_PathDraws draws;
  DrawPath(merch, day, path.Minutes.size(), draws);
  // The quick maths first; a day one of whose roundings it cannot call is built again exactly.
  if (!m_quickPathMaths || !marketsim::QuickPathMathsAvailable() ||
      !FillPath(merch, day, prevRef, close, draws, marketsim::EPathMaths::Quick, path))
    FillPath(merch, day, prevRef, close, draws, marketsim::EPathMaths::Exact, path);
}

void CSyntheticMarket::DrawPath(const T_SimMerch& merch, int64_t day, size_t count, T_PathDraws& draws) const
{
  CSimRandom rng(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)day, 0x50415448));
  const bool futures = MarketOf(merch).IsFutures();
  draws.U1.resize(4 * count + 2);
  draws.U2.resize(4 * count + 2);
  draws.HoldUniforms.resize(futures ? count : 0);
  size_t i = 0;
  for (; i < 2 * count + 2; ++i)
    rng.NextNormalInputs(draws.U1[i], draws.U2[i]);
  for (size_t k = 0; k < count; ++k)
  {
    for (int spread = 0; spread < 2; ++spread, ++i)
      rng.NextNormalInputs(draws.U1[i], draws.U2[i]);
    if (futures)
      draws.HoldUniforms[k] = rng.Uniform();
  }
}

namespace {

// Rounds the prices and lots of a path, exactly; when its figures are quick ones (PathMaths.h), it also notes a
// rounding whose argument lies too near a boundary (of the tick grid, of a Hong Kong spread band, half a lot) for
// the exact figure to be sure to round the same way.
class CPathRounding
{
public:
  CPathRounding(const T_SimMarket& market, const T_SimMerch& merch, bool quick)
    : m_market(market), m_merch(merch), m_quick(quick),
      m_fixedStep(market.Rule == ESPR_HongKong ? 0 : CSyntheticMarket::PriceStep(market, merch, 1))
  {
  }

  // CSyntheticMarket::RoundPrice. Inline, so that the divisions of one minute overlap those of the next.
  [[gnu::always_inline]] double Price(double price)
  {
    const double step = m_fixedStep > 0 ? m_fixedStep : CSyntheticMarket::PriceStep(m_market, m_merch, price);
    const double steps = price / step;
    const double whole = marketsim::RoundHalfAway(steps);
    if (m_quick)
    {
      constexpr double kMargin = marketsim::kQuickPathMargin;
      if (m_fixedStep == 0 && (CSyntheticMarket::PriceStep(m_market, m_merch, price * (1 - kMargin)) != step ||
                               CSyntheticMarket::PriceStep(m_market, m_merch, price * (1 + kMargin)) != step))
        m_doubt = true;
      m_doubt |= marketsim::NearHalf(steps, whole, kMargin);
    }
    return CSyntheticMarket::PriceOfSteps(whole, step);
  }

  // Price of each of the prices where use[k] is non-zero (each of them when use is null), in place: on a grid of
  // one step four at a time (PathMaths.h), in Hong Kong's bands one by one.
  void Prices(double* prices, const uint8_t* use, size_t n)
  {
    if (m_fixedStep > 0)
    {
      m_doubt |= marketsim::GridPrices(prices, use, n, m_fixedStep, m_quick);
      return;
    }
    for (size_t k = 0; k < n; ++k)
      if (!use || use[k])
        prices[k] = Price(prices[k]);
  }

  // The minutes' volumes in whole lots, at least one, from their weights (marketsim::WholeLots).
  void Lots(const double* weights, double* volumes, size_t n, double dayVolume, double weightSum, double lot)
  {
    m_doubt |= marketsim::WholeLots(weights, volumes, n, dayVolume, weightSum, lot, m_quick);
  }

  bool Sound() const { return !m_doubt; }

private:
  const T_SimMarket& m_market;
  const T_SimMerch& m_merch;
  const bool m_quick;
  const double m_fixedStep;  // the step of every price outside Hong Kong; 0 where it goes by the price's band
  bool m_doubt = false;
};

}  // namespace

bool CSyntheticMarket::FillPath(const T_SimMerch& merch, int64_t day, double prevRef, double close,
                                const T_PathDraws& draws, marketsim::EPathMaths maths, T_DayPath& path) const
{
  const T_SimMarket& market = MarketOf(merch);
  const size_t count = path.Minutes.size();
  CPathRounding rounding(market, merch, maths == marketsim::EPathMaths::Quick);
  std::vector<double> normals(draws.U1.size());
  marketsim::NormalsOf(maths, draws.U1.data(), draws.U2.data(), normals.data(), normals.size());
  size_t drawn = 0;
  auto normal = [&] { return normals[drawn++]; };
  const double logR = std::log(prevRef);
  const double logC = std::log(close);
  const double logO = logR + 0.35 * (logC - logR) + 0.2 * merch.Volatility * normal();
  const double sigma = merch.Volatility / std::sqrt((double)count) * 1.2;
  std::vector<double> walk(count + 1, 0.0);
  for (size_t k = 0; k < count; ++k)
    walk[k + 1] = walk[k] + sigma * normal();
  const double mult = Multiplier(market, merch);
  const double dayVolume = DailyVolume(market, merch) * std::exp(0.35 * normal());
  const bool mover = IsMover(merch) && count % (size_t)kMoverPeriod == 0;
  // The exponents of the day, raised together: the volume weights' random parts, the log prices of the minutes'
  // opens (the last minute's close is the day's close), the high's and the low's spreads.
  std::vector<double> exps(4 * count);
  double* weights = exps.data();
  double* levels = weights + count;
  double* highs = levels + count;
  double* lows = highs + count;
  for (size_t k = 0; k < count; ++k)
    weights[k] = 0.45 * normal();
  levels[0] = logO;
  for (size_t k = 1; k < count; ++k)
  {
    double x = logO + walk[k] - ((double)k / (double)count) * (walk[count] - (logC - logO));
    if (mover)
      x += kMoverSwing * std::sin(2 * std::numbers::pi * (double)k / kMoverPeriod);
    levels[k] = x;
  }
  for (size_t k = 0; k < count; ++k)
  {
    const double spread1 = std::fabs(normal());
    const double spread2 = std::fabs(normal());
    highs[k] = spread1 * sigma * 0.5;
    lows[k] = -spread2 * sigma * 0.5;
  }
  marketsim::ExpInPlace(maths, exps.data(), exps.size());
  const std::vector<double>& shape = m_volumeShapes.at(count);
  double weightSum = 0;
  for (size_t k = 0; k < count; ++k)
  {
    weights[k] = shape[k] * weights[k];
    weightSum += weights[k];
  }
  const double lot = merch.IsIndex ? 100 : std::max(1, merch.LotSize);
  const bool blocks = TradesBlocks(merch);
  // The minutes' prices, volumes, highs and lows first, each a loop without a dependence from one minute to the
  // next (so that the divisions of their roundings overlap), then the running figures.
  std::vector<double> prices(count + 1);  // the open of each minute, then the day's close
  std::copy(levels, levels + count, prices.begin());
  rounding.Prices(prices.data(), nullptr, count);
  prices[count] = close;
  std::vector<double> volumes(count);
  rounding.Lots(weights, volumes.data(), count, dayVolume, weightSum, lot);
  // A minute of three trades or more reaches out to its spreads beyond its open and close, rounded to the grid.
  std::vector<uint8_t> spreads(count);
  for (size_t k = 0; k < count; ++k)
  {
    const double o = prices[k], c = prices[k + 1];
    const double h = std::max(o, c), l = std::min(o, c);
    spreads[k] = TradesOfLots(volumes[k] / lot) >= 3;
    highs[k] = spreads[k] ? h * highs[k] : h;
    lows[k] = spreads[k] ? l * lows[k] : l;
  }
  rounding.Prices(highs, spreads.data(), count);
  rounding.Prices(lows, spreads.data(), count);
  if (!rounding.Sound())
    return false;
  double cumV = 0, cumA = 0, cumP = 0, cumH = 0, cumL = 1e30;
  std::vector<double> holds(count, 0.0);
  if (market.IsFutures())
  {
    std::vector<double> steps(count);
    for (size_t k = 0; k < count; ++k)
      steps[k] = std::round((draws.HoldUniforms[k] - 0.5) * volumes[k] * 0.2);
    path.PrevHold = (float)HoldLevel(merch, day);
    holds = HoldBridge(path.PrevHold, HoldLevel(merch, CMarketClock::NextTradingDay(day)), steps);
  }
  for (size_t k = 0; k < count; ++k)
  {
    const double o = prices[k], c = prices[k + 1], h = highs[k], l = lows[k];
    double v = volumes[k];
    T_Minute& m = path.Bars[k];
    m.O = (float)o;
    m.C = (float)c;
    m.H = (float)h;
    m.L = (float)l;
    m.Hold = (float)holds[k];
    // A block trade adds to the minute's volume after the usual trades have been drawn.
    m.Block = blocks ? (float)BlockVolume(merch, day, k, c) : 0.0f;
    v += m.Block;
    m.V = (float)v;
    m.A = (float)(v * (o + h + l + c) / 4 * mult);
    m.P = (float)(v * (o + h + l + c) / 4);
    cumV += v;
    cumA += m.A;
    cumP += m.P;
    m.CumP = (float)cumP;
    cumH = std::max(cumH, h);
    cumL = std::min(cumL, l);
    m.CumV = (float)cumV;
    m.CumA = (float)cumA;
    m.CumH = (float)cumH;
    m.CumL = (float)cumL;
  }
  return true;
}

double CSyntheticMarket::UnderlyingAt(const T_DayPath& underPath, int minute, bool close)
{
  const auto& minutes = underPath.Minutes;
  const size_t i = (size_t)(std::upper_bound(minutes.begin(), minutes.end(), minute) - minutes.begin());
  if (i == 0)
    return underPath.Bars.front().O;
  const T_Minute& b = underPath.Bars[i - 1];
  return close || minutes[i - 1] != minute ? b.C : b.O;
}

double CSyntheticMarket::HoldLevel(const T_SimMerch& merch, int64_t day) const
{
  const T_SimMarket& market = MarketOf(merch);
  if (&PriceSource(merch) == &merch)
    return std::round(80000 * merch.Liquidity / 8 * (1 + 0.2 * std::sin((double)day / 9.0)));
  // The second draw of the day's stream of the derived path (DerivedVolumes), after its volume's.
  CSimRandom rng(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)day, 0x44455256));
  rng.Gauss();
  return std::round((market.Id == 2007 ? 90000 * merch.Liquidity / 8 : 6000) * (1 + 0.01 * rng.Gauss()));
}

std::vector<double> CSyntheticMarket::HoldBridge(double start, double end, const std::vector<double>& steps)
{
  // The walk of the steps, less its own end spread over the day, from start to end: whole contracts, never below 0.
  const size_t n = steps.size();
  std::vector<double> holds(n);
  double walk = 0, total = 0;
  for (double step : steps)
    total += step;
  for (size_t k = 0; k < n; ++k)
  {
    walk += steps[k];
    const double part = (double)(k + 1) / (double)n;
    holds[k] = std::max(0.0, std::round(start + (end - start) * part + walk - total * part));
  }
  return holds;
}

void CSyntheticMarket::DerivedVolumes(const T_SimMerch& merch, int64_t day, size_t count, std::vector<double>& volumes,
                                      std::vector<double>& holds) const
{
  const T_SimMarket& market = MarketOf(merch);
  CSimRandom rng(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)day, 0x44455256));
  const double dayVolume = DailyVolume(market, merch) * std::exp(0.35 * rng.Gauss());
  rng.Gauss();  // the open interest's level (HoldLevel)
  volumes.resize(count);
  std::vector<double> steps(count);
  for (size_t k = 0; k < count; ++k)
  {
    volumes[k] = std::max(1.0, std::round(dayVolume / (double)count * std::exp(0.5 * rng.Gauss())));
    steps[k] = std::round((rng.Uniform() - 0.5) * volumes[k] * 0.2);
  }
  holds = HoldBridge(HoldLevel(merch, day), HoldLevel(merch, CMarketClock::NextTradingDay(day)), steps);
}

double CSyntheticMarket::DerivedClose(const T_SimMerch& merch, const T_DayPath& underPath, int64_t day, int minute)
{
  const T_SimMarket& market = MarketOf(merch);
  std::vector<int64_t> times;
  std::vector<double> prices;
  // While the underlying trades, the minute ends at its last trade put through the contract.
  if (UnderlyingTicks(merch, underPath, minute, 1, times, prices))
    return prices.back();
  return RoundPrice(market, merch, DerivedPrice(merch, UnderlyingAt(underPath, minute, true), day, minute + 1));
}

void CSyntheticMarket::BuildDerivedPath(const T_SimMerch& merch, int64_t day, T_DayPath& path)
{
  const T_SimMarket& market = MarketOf(merch);
  const T_SimMerch& under = PriceSource(merch);
  const auto underPath = DayPath(under, day);
  path.Day = day;
  path.Minutes = TradingMinutes(market);
  const size_t count = path.Minutes.size();
  path.Bars.resize(count);
  // Yesterday's close is the one its day ended at (its last minute's, over its underlying's last minute), and its
  // open interest the level this day starts at, which yesterday's walk ended at.
  const int64_t prevDay = CMarketClock::PrevTradingDay(day);
  path.PrevClose = (float)DerivedClose(merch, *DayPath(under, prevDay), prevDay, path.Minutes.back());
  path.PrevHold = (float)HoldLevel(merch, day);
  std::vector<double> volumes, holds;
  DerivedVolumes(merch, day, count, volumes, holds);
  auto underAt = [&](int minute, bool close) { return UnderlyingAt(*underPath, minute, close); };
  double cumV = 0, cumA = 0, cumP = 0, cumH = 0, cumL = 1e30;
  for (size_t k = 0; k < count; ++k)
  {
    const int minute = path.Minutes[k];
    double o = RoundPrice(market, merch, DerivedPrice(merch, underAt(minute, false), day, minute));
    double c = RoundPrice(market, merch, DerivedPrice(merch, underAt(minute, true), day, minute + 1));
    const double v = volumes[k];
    double h = std::max(o, c), l = std::min(o, c);
    // While the underlying trades, the minute's trades are its trades' prices put through the contract.
    std::vector<int64_t> times;
    std::vector<double> prices;
    if (UnderlyingTicks(merch, *underPath, minute, (int)std::max(1.0, std::round(v / std::max(1, merch.LotSize))), times,
                        prices))
    {
      o = prices.front();
      c = prices.back();
      h = *std::max_element(prices.begin(), prices.end());
      l = *std::min_element(prices.begin(), prices.end());
    }
    T_Minute& m = path.Bars[k];
    m.O = (float)o;
    m.C = (float)c;
    m.H = (float)h;
    m.L = (float)l;
    m.V = (float)v;
    m.A = (float)(v * (o + c) / 2 * Multiplier(market, merch));
    m.P = (float)(v * (o + c) / 2);
    cumP += m.P;
    m.CumP = (float)cumP;
    m.Hold = (float)holds[k];
    cumV += v;
    cumA += m.A;
    cumH = std::max(cumH, (double)m.H);
    cumL = std::min(cumL, (double)m.L);
    m.CumV = (float)cumV;
    m.CumA = (float)cumA;
    m.CumH = (float)cumH;
    m.CumL = (float)cumL;
  }
}

bool CSyntheticMarket::UnderlyingTicks(const T_SimMerch& merch, const T_DayPath& underPath, int minute, int lots,
                                       std::vector<int64_t>& times, std::vector<double>& prices)
{
  times.clear();
  prices.clear();
  const auto at = std::find(underPath.Minutes.begin(), underPath.Minutes.end(), minute);
  if (at == underPath.Minutes.end() || lots < 1)
    return false;
  const T_SimMerch& under = PriceSource(merch);
  const std::vector<T_SimTick> ticks =
      MinuteTicks(under, underPath, (size_t)(at - underPath.Minutes.begin()), underPath.Day * 86400000);
  if (ticks.empty())
    return false;
  // As many trades as the contract's lots allow, spread over the underlying's from its first to its last.
  const size_t n = std::min(ticks.size(), (size_t)lots);
  const T_SimMarket& market = MarketOf(merch);
  for (size_t j = 0; j < n; ++j)
  {
    const size_t i = n == 1 ? ticks.size() - 1 : j * (ticks.size() - 1) / (n - 1);
    const bool last = i == ticks.size() - 1;
    times.push_back(ticks[i].TimeMs);
    prices.push_back(RoundPrice(market, merch, DerivedPrice(merch, ticks[i].Price, underPath.Day, minute + (last ? 1 : 0))));
  }
  return true;
}

std::vector<T_SimTick> CSyntheticMarket::MinuteTicks(const T_SimMerch& merch, const T_DayPath& path, size_t k,
                                                     int64_t dayStartMs)
{
  const T_SimMarket& market = MarketOf(merch);
  const T_Minute& m = path.Bars[k];
  const double lot = merch.IsIndex ? 100 : std::max(1, merch.LotSize);
  // The usual trades share the minute's volume without its block trade, which one of them then carries.
  const double usual = m.V - m.Block;
  const int lots = (int)std::max(1.0, std::round(usual / lot));
  CSimRandom rng(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(path.Day * 2000 + (int64_t)k), 0x5449434B));
  const int64_t minuteMs = dayStartMs + (int64_t)path.Minutes[k] * 60000;
  std::vector<int64_t> times;
  std::vector<double> prices;
  const T_SimMerch& under = PriceSource(merch);
  if (&under == &merch || !UnderlyingTicks(merch, *DayPath(under, path.Day), path.Minutes[k], lots, times, prices))
  {
    const int n = std::min(lots, TradesOfLots(usual / lot));
    times.resize((size_t)n);
    for (auto& t : times)
      t = minuteMs + rng.Below(59000);
    std::sort(times.begin(), times.end());
    prices.resize((size_t)n);
    const int high = n >= 3 ? 1 + rng.Below(n - 2) : -1;
    int low = n >= 3 ? 1 + rng.Below(n - 2) : -1;
    if (low == high)
      low = n >= 4 ? (high == 1 ? 2 : 1) : -1;
    for (int i = 0; i < n; ++i)
    {
      if (i == 0)
        prices[i] = m.O;
      else if (i == n - 1)
        prices[i] = m.C;
      else if (i == high)
        prices[i] = m.H;
      else if (i == low)
        prices[i] = m.L;
      else
        prices[i] = RoundPrice(market, merch, m.L + (m.H - m.L) * rng.Uniform());
    }
  }
  const int n = (int)prices.size();
  // Volumes: whole lots that add up to the minute's volume.
  std::vector<double> shares((size_t)n);
  double sum = 0;
  for (auto& s : shares)
  {
    s = 0.2 + rng.Uniform();
    sum += s;
  }
  int left = lots;
  std::vector<T_SimTick> ticks((size_t)n);
  const double mult = Multiplier(market, merch);
  for (int i = 0; i < n; ++i)
  {
    int take = i == n - 1 ? left : std::max(1, (int)std::floor(lots * shares[i] / sum));
    take = std::min(take, left - (n - 1 - i));
    take = std::max(take, 1);
    left -= take;
    T_SimTick& t = ticks[i];
    t.TimeMs = times[(size_t)i];
    t.Price = (float)prices[i];
    t.Volume = (float)(take * lot);
    // An index's amount is its members' money, not points: the trades share the minute's by their volumes.
    t.Amount = merch.IsIndex && m.V > 0 ? (float)(m.A * t.Volume / m.V) : (float)(t.Volume * t.Price * mult);
    t.Hold = m.Hold;
    // The trade side as the terminal reads it: 2 buyer-initiated (an uptick), 1 seller-initiated.
    t.Kind = i == 0 ? (k == 0 ? 0 : (prices[i] >= path.Bars[k - 1].C ? 2 : 1)) : (prices[i] >= prices[i - 1] ? 2 : 1);
  }
  if (m.Block > 0)
  {
    CSimRandom block(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(path.Day * 2000 + (int64_t)k), 0x424C4B54));
    T_SimTick& t = ticks[(size_t)block.Below(n)];
    t.Volume += m.Block;
    t.Amount = (float)(t.Volume * t.Price * mult);
  }
  if (merch.MarketId >= 2000 && merch.MarketId <= 2006)
  {
    // Hong Kong trades are automatched (5); now and then one is a special trade (1 off-exchange, 2 odd lot
    // or special lot, 3 late, 4 manual, 7 previous day).
    static const int kSpecialTypes[] = {1, 2, 3, 4, 7};
    CSimRandom types(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(path.Day * 2000 + (int64_t)k), 0x54595045));
    for (T_SimTick& t : ticks)
    {
      t.Type = types.Uniform() < 0.04 ? kSpecialTypes[types.Below(5)] : 5;
      // A special trade is done at a price of its own, but one the market could trade at: on the tick grid and
      // within the minute's range, so within the day's high and low.
      if (t.Type != 5)
      {
        t.Price = (float)RoundPrice(market, merch, m.L + (m.H - m.L) * types.Uniform());
        t.Price = std::min(std::max(t.Price, m.L), m.H);
        t.Amount = (float)(t.Volume * t.Price * mult);
      }
    }
  }
  if (market.Kind == 0)
  {
    // Mainland futures: the open interest moves with each trade (opened on both sides, closed on both
    // sides, changing hands or one side each), ending at the minute's figure.
    CSimRandom holds(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(path.Day * 2000 + (int64_t)k), 0x484F4C44));
    float hold = k == 0 ? path.PrevHold : path.Bars[k - 1].Hold;
    for (int i = 0; i + 1 < n; ++i)
    {
      const float v = ticks[i].Volume;
      const double r = holds.Uniform();
      const float d = r < 0.15 ? v : r < 0.3 ? -v : r < 0.45 ? 0.0f : (float)std::round((holds.Uniform() * 1.6 - 0.8) * v);
      hold = std::max(0.0f, hold + d);
      ticks[i].Hold = hold;
    }
  }
  return ticks;
}

bool CSyntheticMarket::IsSuspended(const T_SimMerch& merch, int64_t day) const
{
  const T_SimMarket& market = MarketOf(merch);
  return market.Kind == 1 && !merch.IsIndex && merch.Index % 211 == 137 && day == CurrentTradingDay(market);
}

T_SimQuote CSyntheticMarket::Quote(const T_SimMerch& asked, int64_t nowMs)
{
  if (const CMarketCatalog::T_Figure* figure = m_catalog.FigureOf(asked.Index))
    return FigureQuote(*figure, nowMs);
  const T_SimMerch& merch = Twin(asked);
  const T_SimMarket& market = MarketOf(merch);
  const int64_t now = CMarketClock::FloorDiv(nowMs, 1000);
  const int64_t day = TradingDayOf(market, now);
  const auto path = DayPath(merch, day);
  const int64_t dayStartMs = day * 86400000;
  T_SimQuote q;
  q.TimeMs = nowMs;
  q.PrevClose = path->PrevClose;
  if (market.IsFutures())
  {
    q.PrevSettle = path->PrevClose;
    q.HoldPrev = path->PrevHold;
  }
  // Minutes finished (wholly before now) and the minute under way.
  size_t done = 0;
  while (done < path->Minutes.size() && dayStartMs + ((int64_t)path->Minutes[done] + 1) * 60000 <= nowMs)
    ++done;
  std::vector<T_SimTick> partial;
  if (done < path->Minutes.size() && dayStartMs + (int64_t)path->Minutes[done] * 60000 <= nowMs)
  {
    for (const T_SimTick& t : MinuteTicks(merch, *path, done, dayStartMs))
    {
      if (t.TimeMs <= nowMs)
        partial.push_back(t);
    }
  }
  // The last five trades, newest first.
  std::vector<T_SimTick> recent = partial;
  if (recent.size() < 6 && done > 0)
  {
    std::vector<T_SimTick> before = MinuteTicks(merch, *path, done - 1, dayStartMs);
    recent.insert(recent.begin(), before.begin(), before.end());
  }
  if ((done == 0 && partial.empty()) || IsSuspended(merch, day))
  {
    q.Traded = false;
    q.New = 0;
    q.Levels = 0;
    q.Hold = q.HoldPrev;
    return q;
  }
  q.Traded = true;
  const T_Minute* last = done > 0 ? &path->Bars[done - 1] : nullptr;
  double volume = last ? last->CumV : 0, amount = last ? last->CumA : 0, points = last ? last->CumP : 0;
  double high = last ? last->CumH : 0, low = last ? last->CumL : 1e30;
  double price = last ? last->C : path->Bars[0].O;
  double hold = last ? last->Hold : path->PrevHold;
  for (const T_SimTick& t : partial)
  {
    volume += t.Volume;
    amount += t.Amount;
    points += (double)t.Volume * t.Price;
    hold = t.Hold;
    // A Hong Kong special trade (odd lot, off-exchange, late ...) counts in the volume but sets neither the
    // nominal price nor the day's high and low.
    if (t.Type != 0 && t.Type != 5)
      continue;
    high = std::max(high, (double)t.Price);
    low = std::min(low, (double)t.Price);
    price = t.Price;
  }
  if (low > high)
    high = low = price;  // only special trades so far
  q.New = (float)price;
  q.Open = path->Bars[0].O;
  if (market.IsHongKong() && !market.IsFutures() && !merch.IsIndex)
  {
    // The opening auction matched at the open; its volume is the first minute's first whole lots.
    const double lot = std::max(1, merch.LotSize);
    q.AuctionPrice = q.Open;
    q.AuctionVolume = (float)(lot * std::max(1.0, std::round(path->Bars[0].V / lot * 0.2)));
  }
  q.High = (float)high;
  q.Low = (float)low;
  q.VolTotal = (float)volume;
  q.Amount = (float)amount;
  q.VolCur = recent.empty() ? 0 : recent.back().Volume;
  const double mult = Multiplier(market, merch);
  q.Avg = volume > 0 ? (float)RoundPrice(market, merch, AverageOf(merch, amount, points, volume, mult)) : q.New;
  for (size_t i = 0; i < 5; ++i)
    q.PreDone[i] = i < recent.size() ? recent[recent.size() - 1 - i].Price : 0;
  const uint64_t h = HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)day, 0x51554F54);
  const double sellShare = 0.4 + 0.2 * (double)(h % 1000) / 1000.0;
  q.BuyVol = (float)std::round(volume * sellShare);
  q.SellVol = (float)(volume - q.BuyVol);
  q.SellAmount = (float)(amount * (1 - sellShare));
  const double elapsed = (double)(done + (partial.empty() ? 0 : 1)) / (double)path->Minutes.size();
  const double expected = DailyVolume(market, merch) * std::max(elapsed, 0.01);
  q.VolRate = (float)(std::round(volume / expected * 100) / 100);
  if (!merch.IsIndex && !market.IsFutures() && !market.IsHongKong())
  {
    // The latest report is that of the quarter before the present one (January to March: the fourth).
    const int month = CMarketClock::DateOf(day) / 100 % 100;
    q.Quarter = ((month - 1) / 3 + 3) % 4;
  }
  if (!merch.IsIndex && !market.IsFutures())
  {
    q.PE = (float)(std::round(price / Eps(merch) * 100) / 100);
    if (merch.Shares > 0)
      q.Turnover = (float)(std::round(volume / (merch.Shares * 0.7) * 10000) / 100);
  }
  const size_t back = done >= 5 ? done - 5 : 0;
  const double then = done > 0 ? path->Bars[back].O : path->Bars[0].O;
  q.Speed = then > 0 ? (float)(std::round((price - then) / then * 10000) / 100) : 0;
  q.CapitalFlow = (float)(amount * (0.5 - sellShare) * 0.8);
  if (market.IsFutures())
  {
    q.Hold = (float)hold;
    q.HoldCur = recent.empty() ? 0 : (float)std::round((recent.back().Hold - (recent.size() > 1 ? recent[recent.size() - 2].Hold : recent.back().Hold)));
    q.Settle = q.Avg;
  }
  // Order book around the last price; it changes every three seconds.
  if (CarriesBook(merch))
  {
    q.Levels = market.IsHongKong() && !market.IsFutures() ? 10 : 5;
    CSimRandom book(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(now / 3), 0x424F4F4B));
    const double step = PriceStep(market, merch, price);
    const double bid1 = book.Below(2) == 0 ? price : price - step;
    const double lot = std::max(1, merch.LotSize);
    for (int i = 0; i < q.Levels; ++i)
    {
      q.Bid[i].Price = (float)RoundPrice(market, merch, bid1 - step * i);
      q.Ask[i].Price = (float)RoundPrice(market, merch, bid1 + step * (i + 1));
      q.Bid[i].Volume = (float)(lot * std::round(1 + 20 * merch.Liquidity * book.Uniform() * (1 + i * 0.3)));
      q.Ask[i].Volume = (float)(lot * std::round(1 + 20 * merch.Liquidity * book.Uniform() * (1 + i * 0.3)));
      q.Bid[i].Count = market.IsHongKong() ? 1 + book.Below(25) : 0;
      q.Ask[i].Count = market.IsHongKong() ? 1 + book.Below(25) : 0;
    }
    q.BuyPrice = q.Bid[0].Price;
    q.SellPrice = q.Ask[0].Price;
  }
  return q;
}

T_SimBar CSyntheticMarket::DayBarOf(const T_DayPath& path, size_t minutes, int64_t day)
{
  T_SimBar bar;
  bar.Time = day * 86400;
  if (minutes == 0 || path.Bars.empty())
    return bar;
  const T_Minute& last = path.Bars[minutes - 1];
  bar.Open = path.Bars[0].O;
  bar.Close = last.C;
  bar.High = last.CumH;
  bar.Low = last.CumL;
  bar.Volume = last.CumV;
  bar.Amount = last.CumA;
  bar.Hold = last.Hold;
  bar.Avg = last.CumV > 0 ? (float)(last.CumP / last.CumV) : last.C;
  return bar;
}

std::vector<T_SimBar> CSyntheticMarket::MinuteBars(const T_SimMerch& asked, int64_t day, int minutes, int64_t nowMs)
{
  if (const CMarketCatalog::T_Figure* figure = m_catalog.FigureOf(asked.Index))
    return FigureMinuteBars(*figure, day, minutes, nowMs);
  const T_SimMerch& merch = Twin(asked);
  std::vector<T_SimBar> bars;
  if (minutes < 1 || !CMarketClock::IsTradingDay(day) || day < ListingDay(merch))
    return bars;
  const T_SimMarket& market = MarketOf(merch);
  const int64_t now = CMarketClock::FloorDiv(nowMs, 1000);
  const int64_t today = TradingDayOf(market, now);
  if (day > today || IsSuspended(merch, day))
    return bars;
  const auto path = DayPath(merch, day);
  const int64_t dayStart = day * 86400;
  const double mult = Multiplier(market, merch);
  double dayVolume = 0, dayAmount = 0, dayPoints = 0;
  // A bar of N trading minutes spans N consecutive trading minutes, across a session break when a
  // session does not fill it; it is timed at its first minute.
  for (size_t k = 0; k < path->Minutes.size(); ++k)
  {
    const int64_t start = dayStart + (int64_t)path->Minutes[k] * 60;
    if (day == today && start > now)
      break;
    const T_Minute& m = path->Bars[k];
    float o = m.O, h = m.H, l = m.L, c = m.C, v = m.V, a = m.A;
    double p = m.P;
    if (day == today && start + 60 > now)
    {
      // The minute under way: what traded so far.
      const auto ticks = MinuteTicks(merch, *path, k, day * 86400000);
      bool any = false;
      for (const T_SimTick& t : ticks)
      {
        if (t.TimeMs > nowMs)
          break;
        if (!any)
        {
          o = h = l = t.Price;
          v = a = 0;
          p = 0;
          any = true;
        }
        h = std::max(h, t.Price);
        l = std::min(l, t.Price);
        c = t.Price;
        v += t.Volume;
        a += t.Amount;
        p += (double)t.Volume * t.Price;
      }
      if (!any)
        break;
    }
    dayVolume += v;
    dayAmount += a;
    dayPoints += p;
    const float avg = dayVolume > 0 ? (float)AverageOf(merch, dayAmount, dayPoints, dayVolume, mult) : c;
    if (k % (size_t)minutes == 0)
    {
      T_SimBar bar;
      bar.Time = start;
      bar.Open = o;
      bar.High = h;
      bar.Low = l;
      bar.Close = c;
      bar.Volume = v;
      bar.Amount = a;
      bar.Hold = m.Hold;
      bar.Avg = avg;
      bars.push_back(bar);
    }
    else
    {
      T_SimBar& bar = bars.back();
      bar.High = std::max(bar.High, h);
      bar.Low = std::min(bar.Low, l);
      bar.Close = c;
      bar.Volume += v;
      bar.Amount += a;
      bar.Hold = m.Hold;
      bar.Avg = avg;
    }
  }
  return bars;
}

std::vector<T_SimBar> CSyntheticMarket::DayBars(const T_SimMerch& asked, int64_t fromDay, int64_t toDay, int64_t nowMs)
{
  if (const CMarketCatalog::T_Figure* figure = m_catalog.FigureOf(asked.Index))
    return FigureDayBars(*figure, fromDay, toDay, nowMs);
  const T_SimMerch& merch = Twin(asked);
  std::vector<T_SimBar> bars;
  const T_SimMarket& market = MarketOf(merch);
  const int64_t today = TradingDayOf(market, CMarketClock::FloorDiv(nowMs, 1000));
  const int64_t first = std::max(fromDay, ListingDay(merch));
  const int64_t last = std::min(toDay, today);
  if (first > last)
    return bars;
  // Finished days come from the merchandise's cache: the days from the earliest day asked so far up to
  // yesterday. A day's bar does not depend on the days before it, so a cache may start late and grow at
  // either end: a request for the last year builds one year, not the whole history.
  std::vector<T_SimBar>& cache = m_dayBarCache[merch.Index];
  m_dayBarOrder.remove(merch.Index);
  m_dayBarOrder.push_back(merch.Index);
  const int64_t wanted = std::min(last, CMarketClock::PrevTradingDay(today));
  auto buildDays = [&](int64_t from, int64_t to, std::vector<T_SimBar>& into) {
    if (&PriceSource(merch) == &merch)
    {
      AppendOwnDayBars(merch, from, to, into);
      return;
    }
    for (int64_t d = from; d <= to; ++d)
    {
      if (!CMarketClock::IsTradingDay(d))
        continue;
      const auto p = DayPath(merch, d);
      into.push_back(DayBarOf(*p, p->Bars.size(), d));
    }
  };
  auto fromIt = m_dayBarFrom.find(merch.Index);
  if (cache.empty() || fromIt == m_dayBarFrom.end())
  {
    // A new cache starts from the store's series when there is one, else at the first day asked.
    cache.clear();
    int64_t from = first;
    if (!LoadStoredDayBars(merch, today, cache, from))
      from = first;
    fromIt = m_dayBarFrom.insert_or_assign(merch.Index, from).first;
  }
  const size_t cachedBefore = cache.size();
  if (first < fromIt->second)
  {
    std::vector<T_SimBar> earlier;
    buildDays(first, std::min(wanted, fromIt->second - 1), earlier);
    cache.insert(cache.begin(), earlier.begin(), earlier.end());
    fromIt->second = first;
  }
  const int64_t next = cache.empty() ? fromIt->second : CMarketClock::DayOf(cache.back().Time) + 1;
  buildDays(next, wanted, cache);
  // Only long series go to the store: they are the answers that take long to build; a year is built at once.
  if (m_dayBarStore && cache.size() != cachedBefore && cache.size() >= kStoredDayBars && &PriceSource(merch) == &merch)
    m_dayBarStore->Save(merch, DayBarKey(merch), fromIt->second, cache);
  for (const T_SimBar& bar : cache)
  {
    const int64_t d = CMarketClock::DayOf(bar.Time);
    if (d >= first && d <= last)
      bars.push_back(bar);
  }
  if (last == today)
  {
    const T_SimQuote q = Quote(merch, nowMs);
    if (q.Traded)
    {
      T_SimBar bar;
      bar.Time = today * 86400;
      bar.Open = q.Open;
      bar.High = q.High;
      bar.Low = q.Low;
      bar.Close = q.New;
      bar.Volume = q.VolTotal;
      bar.Amount = q.Amount;
      bar.Hold = q.Hold;
      bar.Avg = q.Avg;
      bars.push_back(bar);
    }
  }
  while (m_dayBarOrder.size() > kMaxDayBarMerchs)
  {
    m_dayBarCache.erase(m_dayBarOrder.front());
    m_dayBarFrom.erase(m_dayBarOrder.front());
    m_dayBarOrder.pop_front();
  }
  return bars;
}

// ---- figures ----
//
// A figure merchandise shows one number of another merchandise as its price: the day's volume so far (a running
// sum, in the source's units) or the open interest, at the end of each bar. Its quote has no previous close (a
// day's volume has no reference to change from), no volume and no book.

namespace {

float FigureOfBar(const CMarketCatalog::T_Figure& figure, const T_SimBar& bar, double& cumulated)
{
  if (figure.Kind == CMarketCatalog::EFigureOpenInterest)
    return bar.Hold;
  cumulated += bar.Volume;
  return (float)cumulated;
}

T_SimBar FigureBar(const T_SimBar& source, float value)
{
  T_SimBar bar;
  bar.Time = source.Time;
  bar.Open = bar.High = bar.Low = bar.Close = bar.Avg = value;
  bar.Hold = source.Hold;
  return bar;
}

}  // namespace

std::vector<T_SimBar> CSyntheticMarket::FigureMinuteBars(const CMarketCatalog::T_Figure& figure, int64_t day,
                                                         int minutes, int64_t nowMs)
{
  std::vector<T_SimBar> bars;
  double cumulated = 0;
  for (const T_SimBar& b : MinuteBars(m_catalog.Merchs()[(size_t)figure.Source], day, minutes, nowMs))
    bars.push_back(FigureBar(b, FigureOfBar(figure, b, cumulated)));
  return bars;
}

std::vector<T_SimBar> CSyntheticMarket::FigureDayBars(const CMarketCatalog::T_Figure& figure, int64_t fromDay,
                                                      int64_t toDay, int64_t nowMs)
{
  std::vector<T_SimBar> bars;
  for (const T_SimBar& b : DayBars(m_catalog.Merchs()[(size_t)figure.Source], fromDay, toDay, nowMs))
  {
    double cumulated = 0;
    bars.push_back(FigureBar(b, FigureOfBar(figure, b, cumulated)));
  }
  return bars;
}

T_SimQuote CSyntheticMarket::FigureQuote(const CMarketCatalog::T_Figure& figure, int64_t nowMs)
{
  const T_SimMerch& source = m_catalog.Merchs()[(size_t)figure.Source];
  const T_SimQuote s = Quote(source, nowMs);
  T_SimQuote q;
  q.TimeMs = nowMs;
  q.Traded = s.Traded;
  if (!s.Traded)
    return q;
  const int64_t day = TradingDayOf(MarketOf(source), CMarketClock::FloorDiv(nowMs, 1000));
  const std::vector<T_SimBar> bars = FigureMinuteBars(figure, day, 1, nowMs);
  // The source's own figure now, which its last bar ends at.
  q.New = figure.Kind == CMarketCatalog::EFigureOpenInterest ? s.Hold : s.VolTotal;
  q.Open = bars.empty() ? q.New : bars.front().Close;
  q.High = q.Low = q.New;
  for (const T_SimBar& b : bars)
  {
    q.High = std::max(q.High, b.Close);
    q.Low = std::min(q.Low, b.Close);
  }
  q.Avg = q.New;
  return q;
}

uint64_t CSyntheticMarket::DayBarKey(const T_SimMerch& merch) const
{
  // Bumped whenever the synthesis of a day changes its bars; the load's check below catches a change forgotten
  // here on the days it rebuilds.
  constexpr uint64_t kModelVersion = 3;
  auto bits = [](double value) {
    uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
  };
  uint64_t code = 0;
  for (char c : merch.Code)
    code = code * 131 + (uint8_t)c;
  uint64_t key = HashOf(kModelVersion, m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)merch.MarketId);
  key = HashOf(key, code, bits(merch.BasePrice), bits(merch.Volatility));
  key = HashOf(key, bits(merch.Liquidity), bits(merch.Shares), (uint64_t)merch.LotSize);
  key = HashOf(key, (uint64_t)merch.Decimals, (uint64_t)merch.IsIndex * 2 + (uint64_t)merch.HasWeights,
               (uint64_t)m_historyStart);
  // An H share's bars follow its A share's shocks.
  if (const int aShare = m_catalog.AShareOf(merch.Index); aShare >= 0)
  {
    const T_SimMerch& a = m_catalog.Merchs()[(size_t)aShare];
    key = HashOf(key, (uint64_t)aShare + 1, bits(a.Volatility), 0x41482D31);
  }
  return HashOf(key, TradingMinutes(MarketOf(merch)).size(), (uint64_t)ListingDay(merch));
}

bool CSyntheticMarket::LoadStoredDayBars(const T_SimMerch& merch, int64_t today, std::vector<T_SimBar>& cache,
                                         int64_t& fromDay)
{
  if (!m_dayBarStore || &PriceSource(merch) != &merch)
    return false;
  std::vector<T_SimBar> stored;
  int64_t storedFrom = 0;
  if (!m_dayBarStore->Load(merch, DayBarKey(merch), storedFrom, stored))
    return false;
  // Finished days only (a clock set back leaves later days out), in order, each a trading day from the first
  // day asked on.
  while (!stored.empty() && CMarketClock::DayOf(stored.back().Time) >= today)
    stored.pop_back();
  int64_t previous = storedFrom - 1;
  for (const T_SimBar& bar : stored)
  {
    const int64_t day = CMarketClock::DayOf(bar.Time);
    if (bar.Time != day * 86400 || day <= previous || !CMarketClock::IsTradingDay(day))
      return false;
    previous = day;
  }
  // The first and the last day built afresh must be the stored bits: a series of another model is not served.
  for (const T_SimBar* bar : {stored.empty() ? nullptr : &stored.front(), stored.empty() ? nullptr : &stored.back()})
  {
    if (!bar)
      continue;
    std::vector<T_SimBar> fresh;
    const int64_t day = CMarketClock::DayOf(bar->Time);
    AppendOwnDayBars(merch, day, day, fresh);
    static_assert(sizeof(T_SimBar) == 40, "a bar's bytes are its fields alone");
    if (fresh.size() != 1 || std::memcmp(&fresh.front(), bar, sizeof *bar) != 0)
      return false;
  }
  cache = std::move(stored);
  fromDay = storedFrom;
  return true;
}

void CSyntheticMarket::AppendOwnDayBars(const T_SimMerch& merch, int64_t fromDay, int64_t toDay,
                                        std::vector<T_SimBar>& into)
{
  // levelDays: the previous trading day of the first day, then the days; a day's previous level is the one
  // before it.
  std::vector<int64_t> levelDays;
  for (int64_t d = fromDay; d <= toDay; ++d)
  {
    if (CMarketClock::IsTradingDay(d))
    {
      if (levelDays.empty())
        levelDays.push_back(CMarketClock::PrevTradingDay(d));
      levelDays.push_back(d);
    }
  }
  if (levelDays.size() < 2)
    return;
  // The shocks are drawn here, once for the range; the levels (their weighted sums) and the ex-rights factors of
  // a run's days are worked out by the thread that builds the run, so that little of a long range is done on one
  // thread alone.
  const int64_t base = levelDays.front() - (kArLength - 1);
  const std::vector<double> shocks = ShocksFrom(merch, base, levelDays.back());
  const std::vector<T_Event>& events = Events(merch);
  const size_t count = levelDays.size() - 1;
  const size_t at = into.size();
  into.resize(at + count);
  // Each day's bar is a function of its inputs alone, so a long range is built side by side: the calling thread and
  // its helpers take short runs of days in turn until none is left, so that a thread the machine holds back leaves
  // its share to the others rather than keeping them waiting at the end; every thread writes the bars of its own
  // runs, and the bars are the same bits whichever thread built them.
  std::atomic<size_t> nextRun{0};
  auto build = [&] {
    T_DayPath path;
    double levels[kDaysPerRun + 1];  // of levelDays[begin] to levelDays[end]: each day's and the one before it
    for (size_t begin = nextRun.fetch_add(kDaysPerRun); begin < count; begin = nextRun.fetch_add(kDaysPerRun))
    {
      const size_t end = std::min(count, begin + kDaysPerRun);
      LevelsOf(merch, shocks.data(), base, &levelDays[begin], end - begin + 1, levels);
      for (size_t i = begin; i < end; ++i)
      {
        const int64_t day = levelDays[i + 1];
        BuildPath(merch, day, levels[i - begin], levels[i - begin + 1], FactorOf(events, day), path);
        into[at + i] = DayBarOf(path, path.Bars.size(), day);
      }
    }
  };
  const size_t threads = std::clamp<size_t>(count / kDaysPerThread, 1, m_dayBarThreads);
  std::vector<std::thread> helpers;
  try
  {
    while (helpers.size() + 1 < threads)
      helpers.emplace_back(build);
  }
  catch (const std::system_error&)
  {
    // No more threads to be had: the runs are shared among those there are, the calling thread's at least.
  }
  build();
  for (std::thread& helper : helpers)
    helper.join();
}

std::vector<T_SimBar> CSyntheticMarket::MonthBars(const T_SimMerch& asked, int64_t fromDay, int64_t toDay, int64_t nowMs)
{
  const T_SimMerch& merch = Twin(asked);
  std::vector<T_SimBar> months;
  const double mult = Multiplier(MarketOf(merch), merch);
  int current = -1;
  double points = 0;  // the month's days' volumes times their average levels
  for (const T_SimBar& d : DayBars(merch, fromDay, toDay, nowMs))
  {
    const int month = CMarketClock::DateOf(CMarketClock::DayOf(d.Time)) / 100;
    if (month != current)
    {
      months.push_back(d);
      current = month;
      points = (double)d.Volume * d.Avg;
      continue;
    }
    T_SimBar& m = months.back();
    m.High = std::max(m.High, d.High);
    m.Low = std::min(m.Low, d.Low);
    m.Close = d.Close;
    m.Volume += d.Volume;
    m.Amount += d.Amount;
    m.Hold = d.Hold;
    points += (double)d.Volume * d.Avg;
    m.Avg = m.Volume > 0 ? (float)AverageOf(merch, m.Amount, points, m.Volume, mult) : m.Close;
  }
  return months;
}

std::vector<T_SimTick> CSyntheticMarket::Ticks(const T_SimMerch& asked, int64_t day, int64_t fromMs, int64_t toMs,
                                               int64_t nowMs)
{
  const T_SimMerch& merch = Twin(asked);
  std::vector<T_SimTick> ticks;
  // A figure does not trade.
  if (!CMarketClock::IsTradingDay(day) || day < ListingDay(merch) || m_catalog.FigureOf(merch.Index))
    return ticks;
  const T_SimMarket& market = MarketOf(merch);
  if (day > TradingDayOf(market, CMarketClock::FloorDiv(nowMs, 1000)) || IsSuspended(merch, day))
    return ticks;
  const auto path = DayPath(merch, day);
  const int64_t dayStartMs = day * 86400000;
  const int64_t end = std::min(toMs, nowMs);
  for (size_t k = 0; k < path->Minutes.size(); ++k)
  {
    const int64_t minuteMs = dayStartMs + (int64_t)path->Minutes[k] * 60000;
    if (minuteMs > end)
      break;
    if (minuteMs + 60000 <= fromMs)
      continue;
    for (const T_SimTick& t : MinuteTicks(merch, *path, k, dayStartMs))
    {
      if (t.TimeMs >= fromMs && t.TimeMs <= end)
        ticks.push_back(t);
    }
  }
  return ticks;
}

size_t CSyntheticMarket::DayTradeCount(const T_SimMerch& asked, int64_t day)
{
  const T_SimMerch& merch = Twin(asked);
  if (!CMarketClock::IsTradingDay(day) || day < ListingDay(merch) || IsSuspended(merch, day))
    return 0;
  const auto path = DayPath(merch, day);
  size_t count = 0;
  for (size_t k = 0; k < path->Minutes.size(); ++k)
    count += MinuteTicks(merch, *path, k, day * 86400000).size();
  return count;
}

std::vector<T_SimWeight> CSyntheticMarket::Weights(const T_SimMerch& merch, int64_t uptoDay)
{
  std::vector<T_SimWeight> weights;
  for (const T_Event& e : Events(merch))
  {
    if (e.Day > uptoDay)
      break;
    T_SimWeight w;
    w.Day = e.Day;
    w.Give = (float)e.Give;
    w.Transfer = (float)e.Transfer;
    // The dividend is a share of the price before the event.
    const double before = RawClose(merch, CMarketClock::PrevTradingDay(e.Day));
    w.Cash = (float)(std::round(10 * e.Yield * before * 1000) / 1000);
    w.Rights = (float)e.Rights;
    w.RightsPrice = (float)(std::round(e.RightsFraction * before * 1000) / 1000);
    weights.push_back(w);
  }
  return weights;
}

std::vector<T_SimBrokerNode> CSyntheticMarket::BrokerQueue(const T_SimMerch& merch, int side, int64_t nowMs)
{
  // The brokers at the best price, then for each further spread level a separator (its value the number of
  // spreads from the best price) before the brokers of that level. Busy merchandise queue more brokers: up to
  // about forty entries, so that all four queue columns of the quote pages fill.
  std::vector<T_SimBrokerNode> nodes;
  CSimRandom rng(HashOf(m_catalog.Seed(), (uint64_t)merch.Index, (uint64_t)(nowMs / 5000), 0x42524B00 + (uint64_t)side));
  const int perLevel = merch.Liquidity >= 2 ? 8 : merch.Liquidity >= 1 ? 5 : 3;
  for (int level = 0; level <= 4; ++level)
  {
    if (level > 0)
      nodes.push_back({level, 1});
    const int brokers = 1 + rng.Below(perLevel);
    for (int b = 0; b < brokers; ++b)
      nodes.push_back({BrokerSeat(1 + rng.Below(BrokerCount()), rng.Below(4)), 0});
  }
  return nodes;
}
