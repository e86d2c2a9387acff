#pragma once
// CSyntheticMarket: the prices, bars, ticks and order books of the synthetic market. Nothing is stored
// ahead: every value is a function of (catalogue seed, merchandise, day, minute), computed when asked
// and cached where it is asked often (the minute path of the current day of a merchandise, the finished
// day bars of recently asked merchandise). The same request gives the same answer within a run and
// across runs.
//
// The model. Each merchandise has a log price level x(d) for every day d: its base price, an
// autoregressive daily walk (a fixed-length weighted sum of daily shocks, so any day can be computed
// alone) and two slow waves of random phase (trends of months and years). Dividends and bonus shares
// (the ex-rights events of the weight file) lower the raw price at their ex-dates, so that the terminal's
// ex-rights adjustment of the bars has something to adjust. A day's minute path is a random walk tied to
// the day's open and close (a bridge); minute bars come from it, ticks from the minute bars (first tick
// the minute's open, last its close, one at its high and one at its low), the real-time quote from the
// minute bars before the current minute and the ticks of the current minute so far. Futures and options
// follow their underlying index minute by minute.
//
// Threads: the simulator's io thread only (the caches are not locked). A long range of day bars is built on a
// few short-lived helper threads that only read (LevelsOf, FactorOf, BuildPath with its levels given), joined
// before DayBars returns.

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/PathMaths.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

struct T_SimBar
{
  int64_t Time = 0;  // market seconds: the bar's first minute, or 00:00 of the (first) day
  float Open = 0, High = 0, Low = 0, Close = 0, Volume = 0, Amount = 0, Hold = 0;
  // The average price: of the day up to the bar's end for minute bars, of the bar's days otherwise (a price,
  // the futures' contract size taken out of the amount); 0 leaves it to amount / volume.
  float Avg = 0;
};

struct T_SimTick
{
  int64_t TimeMs = 0;  // market milliseconds
  float Price = 0, Volume = 0, Amount = 0, Hold = 0;
  int Kind = 0;        // 0 unknown, 2 buyer-initiated, 1 seller-initiated
  int Type = 0;        // Hong Kong trade type: 5 automatched, 1/2/3/4/7 special trades; 0 elsewhere
};

struct T_SimLevel
{
  float Price = 0;
  float Volume = 0;
  int Count = 0;
};

struct T_SimQuote
{
  int64_t TimeMs = 0;
  bool Traded = false;  // false before the first trade of the day
  float New = 0, Open = 0, High = 0, Low = 0, Avg = 0, Settle = 0, PrevClose = 0, PrevSettle = 0;
  float VolCur = 0, VolTotal = 0, Amount = 0, HoldPrev = 0, HoldCur = 0, Hold = 0, VolRate = 0;
  float BuyVol = 0, SellVol = 0;  // the sell-initiated (内盘) and buy-initiated (外盘) volumes
  std::array<float, 5> PreDone{};
  float PE = 0, Turnover = 0, Speed = 0, CapitalFlow = 0, SellAmount = 0;
  float BuyPrice = 0, SellPrice = 0;
  // The opening auction's equilibrium price and volume (Hong Kong stocks and warrants; 0 otherwise).
  float AuctionPrice = 0, AuctionVolume = 0;
  // The quarter of the latest earnings report, 0..3 (mainland stocks; -1: not sent).
  int Quarter = -1;
  int Levels = 0;  // order-book levels carried (0 for indices)
  std::array<T_SimLevel, 10> Bid{}, Ask{};
};

// One ex-rights event: per 10 shares, in shares and in currency units.
struct T_SimWeight
{
  int64_t Day = 0;
  float Give = 0;      // bonus shares
  float Transfer = 0;  // capitalisation shares
  float Cash = 0;      // cash dividend
  float Rights = 0;       // rights shares offered
  float RightsPrice = 0;  // price of one rights share
};

struct T_SimBrokerNode
{
  int Value = 0;
  int Type = 0;  // 0 a broker seat, 1 the marker of the level in Value
};

namespace marketsim {
class CDayBarStore;
enum class EPathMaths;
}

class CSyntheticMarket
{
public:
  CSyntheticMarket(const CMarketCatalog& catalog, const CMarketClock& clock);

  const CMarketCatalog& Catalog() const { return m_catalog; }
  const CMarketClock& Clock() const { return m_clock; }
  int64_t HistoryStartDay() const { return m_historyStart; }
  // Day bars go back to this day (default 2015-01-05).
  void SetHistoryStart(int64_t day) { m_historyStart = day; m_dayBarCache.clear(); m_dayBarFrom.clear(); }
  // Long series of finished day bars are kept there across runs and read back from it (not owned; null: none).
  void SetDayBarStore(const marketsim::CDayBarStore* store) { m_dayBarStore = store; }
  // Minute paths are first worked out with the quick maths of PathMaths.h (on by default; the same bits either way).
  void SetQuickPathMaths(bool on) { m_quickPathMaths = on; }

  // The trading day a market time belongs to: the latest trading day whose initialisation minute has
  // passed.
  int64_t TradingDayOf(const T_SimMarket& market, int64_t seconds) const;
  int64_t CurrentTradingDay(const T_SimMarket& market) const { return TradingDayOf(market, m_clock.Now()); }
  // The trading minutes of a market (minutes from 00:00), in time order.
  static std::vector<int> TradingMinutes(const T_SimMarket& market);

  // A few mainland stocks do not trade at all on the current trading day (no trade, no latest price, no bars):
  // every 211th of the catalogue from the 138th on.
  bool IsSuspended(const T_SimMerch& merch, int64_t day) const;
  // The movers: a handful of A shares (600150, 600250, 600350, 600450 and 000150) whose day path swings up
  // and down by about 4 % in ten minutes, back and forth all day, so that alarms near their price trip.
  static bool IsMover(const T_SimMerch& merch);
  // The block traders: every eighth mainland A share of some liquidity (Liquidity 1 or more), about one in sixteen. One to three
  // minutes of each of their trading hours carry one block trade besides the minute's usual ones, worth 1.8 to
  // 4 million yuan and, one block in four, also 0.12 to 0.2 % of the free float (70 % of the shares).
  static bool TradesBlocks(const T_SimMerch& merch);

  // Builds the current day of every index whose turnover is its members' (and so of all their members), which
  // the first quotes a login asks for would otherwise wait for: a server calls it before it listens.
  void PrepareToday();

  // The quote of a merchandise at a market time (milliseconds).
  T_SimQuote Quote(const T_SimMerch& merch, int64_t nowMs);
  T_SimQuote Quote(const T_SimMerch& merch) { return Quote(merch, m_clock.NowMs()); }

  // Bars of N trading minutes (N = 1, 5, 60) of one trading day, the current one cut at nowMs.
  std::vector<T_SimBar> MinuteBars(const T_SimMerch& merch, int64_t day, int minutes, int64_t nowMs);
  // Day bars of the trading days in [fromDay, toDay]; the current day's bar holds what traded by nowMs.
  std::vector<T_SimBar> DayBars(const T_SimMerch& merch, int64_t fromDay, int64_t toDay, int64_t nowMs);
  // The closes of the trading days in [fromDay, toDay], the same as those of their day bars, without building
  // the days' minutes (fast over a year).
  std::vector<double> DayCloses(const T_SimMerch& merch, int64_t fromDay, int64_t toDay);
  // Month bars from the day bars (timed at the month's first trading day).
  std::vector<T_SimBar> MonthBars(const T_SimMerch& merch, int64_t fromDay, int64_t toDay, int64_t nowMs);
  // The ticks of one trading day with times in [fromMs, toMs] (and not after nowMs).
  std::vector<T_SimTick> Ticks(const T_SimMerch& merch, int64_t day, int64_t fromMs, int64_t toMs, int64_t nowMs);
  // The number of trades of a whole trading day (its ticks, without building them twice for a day asked again).
  size_t DayTradeCount(const T_SimMerch& merch, int64_t day);
  // Ex-rights events up to a day, oldest first.
  std::vector<T_SimWeight> Weights(const T_SimMerch& merch, int64_t uptoDay);
  // The broker queue of one side (0 buy, 1 sell) of a Hong Kong merchandise at a time: per level the
  // broker seats followed by the level's marker.
  std::vector<T_SimBrokerNode> BrokerQueue(const T_SimMerch& merch, int side, int64_t nowMs);
  // Broker companies: id and seats (the broker list and the queues use the same seats).
  static int BrokerCount() { return 120; }
  static int BrokerSeat(int broker, int k) { return broker * 10 + 1 + k; }  // k = 0..3

  // Price step at a price.
  static double PriceStep(const T_SimMarket& market, const T_SimMerch& merch, double price);
  static double RoundPrice(const T_SimMarket& market, const T_SimMerch& merch, double price);
  // The price of a whole number of steps (price / step rounded) as RoundPrice gives it.
  static double PriceOfSteps(double steps, double step) { return marketsim::GridPriceOfSteps(steps, step); }
  // Typical daily volume (shares or contracts); an index with members (CMarketCatalog::VolumeMembers) theirs.
  double DailyVolume(const T_SimMarket& market, const T_SimMerch& merch) const;
  // Earnings per share used for ratios.
  double Eps(const T_SimMerch& merch) const;

private:
  struct T_Minute
  {
    float O, H, L, C, V, A, Hold;
    float CumV, CumA, CumH, CumL;
    float Block;  // the volume of the minute's block trade, part of V; 0 for none
    // The minute's volume times its mean price, in the merchandise's own price unit, and its running sum: an
    // index's average level is CumP / CumV, whatever money its amount stands for (its members' turnover).
    float P, CumP;
  };
  struct T_DayPath
  {
    int64_t Day = 0;
    float PrevClose = 0;
    float PrevHold = 0;
    std::vector<int> Minutes;  // minute of day of each entry
    std::vector<T_Minute> Bars;
  };
  struct T_Event
  {
    int64_t Day;
    double Yield;
    double Give;
    double Transfer;
    double Rights;          // rights shares per 10
    double RightsFraction;  // rights price as a share of the price before the event
    double Ratio;
  };

  const T_SimMarket& MarketOf(const T_SimMerch& merch) const;
  // Money per unit of volume and price (a contract's multiplier; an index's members' average price per point).
  double Multiplier(const T_SimMarket& market, const T_SimMerch& merch) const;
  // Whether a quote carries an order book (everything but the indices outside the quotes market).
  static bool CarriesBook(const T_SimMerch& merch);
  // A merchandise that carries a figure of another (CMarketCatalog::FigureOf): its quote, bars of N minutes and
  // day bars, the figure in place of the price (volumes and amounts 0: a figure does not trade).
  T_SimQuote FigureQuote(const CMarketCatalog::T_Figure& figure, int64_t nowMs);
  std::vector<T_SimBar> FigureMinuteBars(const CMarketCatalog::T_Figure& figure, int64_t day, int minutes,
                                         int64_t nowMs);
  std::vector<T_SimBar> FigureDayBars(const CMarketCatalog::T_Figure& figure, int64_t fromDay, int64_t toDay,
                                      int64_t nowMs);
  // The merchandise whose prices this one carries (CMarketCatalog::PriceTwin).
  const T_SimMerch& Twin(const T_SimMerch& merch) const;
  const T_SimMerch& PriceSource(const T_SimMerch& merch) const;
  // An index's volumes and amounts of today as the sums of its members' (CMarketCatalog::VolumeMembers).
  void AddMemberVolumes(const T_SimMerch& merch, int64_t day, T_DayPath& path);
  double Shock(const T_SimMerch& merch, int64_t day) const;
  double LogLevel(const T_SimMerch& merch, int64_t day) const;
  // LogLevel of each of the days (ascending), drawing each shock of their span once.
  std::vector<double> LogLevels(const T_SimMerch& merch, const std::vector<int64_t>& days) const;
  // The shocks of the calendar days base to lastDay.
  std::vector<double> ShocksFrom(const T_SimMerch& merch, int64_t base, int64_t lastDay) const;
  // LogLevel of count days (ascending) from the shocks of the calendar days from base on (ShocksFrom), base as
  // far back as LogLevels takes it for the first of them; reads only (any thread).
  void LevelsOf(const T_SimMerch& merch, const double* shocks, int64_t base, const int64_t* days, size_t count,
                double* levels) const;
  // The finished day bars of the trading days in [fromDay, toDay] of a merchandise that carries its own prices.
  void AppendOwnDayBars(const T_SimMerch& merch, int64_t fromDay, int64_t toDay, std::vector<T_SimBar>& into);
  // The level of a day from the sum of its weighted shocks.
  double LevelOf(const T_SimMerch& merch, int64_t day, double shockSum) const;
  const std::vector<T_Event>& Events(const T_SimMerch& merch);
  double Factor(const T_SimMerch& merch, int64_t day);
  // The same from the merchandise's events (Events), which it only reads.
  static double FactorOf(const std::vector<T_Event>& events, int64_t day);
  double RawClose(const T_SimMerch& merch, int64_t day);
  std::shared_ptr<const T_DayPath> DayPath(const T_SimMerch& merch, int64_t day);
  void BuildPath(const T_SimMerch& merch, int64_t day, T_DayPath& path);
  // The same path from the day's and the previous trading day's log levels and the day's ex-rights factor, which
  // a range works out once for all its days; reads only (several threads may build days of one merchandise).
  void BuildPath(const T_SimMerch& merch, int64_t day, double prevLevel, double level, double factor,
                 T_DayPath& path) const;
  // A day's random draws in the order the path makes them: the uniforms of the normals (the open's, one a minute of
  // the walk, the day's volume's, one a minute of the volume weights, then per minute the high's and the low's
  // spreads) and, for futures, one uniform a minute for the change of open interest, drawn after the spreads.
  struct T_PathDraws
  {
    std::vector<double> U1, U2;
    std::vector<double> HoldUniforms;
  };
  void DrawPath(const T_SimMerch& merch, int64_t day, size_t count, T_PathDraws& draws) const;
  // The minutes of the path from its draws; false when quick maths left a rounding in doubt (the path unfinished).
  bool FillPath(const T_SimMerch& merch, int64_t day, double prevRef, double close, const T_PathDraws& draws,
                marketsim::EPathMaths maths, T_DayPath& path) const;
  void BuildDerivedPath(const T_SimMerch& merch, int64_t day, T_DayPath& path);
  // The open interest a futures contract starts a trading day with: the one its previous trading day ended at.
  double HoldLevel(const T_SimMerch& merch, int64_t day) const;
  // A day's open interest at the end of each minute: a walk of the steps tied to the start and the end level.
  static std::vector<double> HoldBridge(double start, double end, const std::vector<double>& steps);
  // A derived contract's volume and open interest at the end of each of a day's count minutes, from its draws.
  void DerivedVolumes(const T_SimMerch& merch, int64_t day, size_t count, std::vector<double>& volumes,
                      std::vector<double>& holds) const;
  // The underlying's value at the start (or the end) of a minute of a derived contract's market: its bar of that
  // minute, or its last bar before it (its close) when it does not trade then.
  static double UnderlyingAt(const T_DayPath& underPath, int minute, bool close);
  // A derived contract's close of one minute of a day over its underlying's path of that day.
  double DerivedClose(const T_SimMerch& merch, const T_DayPath& underPath, int64_t day, int minute);
  // minute: of the day, for the index futures' basis; -1 for the day's end.
  double DerivedPrice(const T_SimMerch& merch, double underlying, int64_t day, int minute = -1) const;
  // An index future's premium over its index in index points at a minute of a day (see the README).
  double FuturesBasis(const T_SimMerch& merch, int64_t day, int minute) const;
  // The block trade's volume in minute k (the k-th trading minute) of a day at a price; 0 for none.
  double BlockVolume(const T_SimMerch& merch, int64_t day, size_t k, double price) const;
  std::vector<T_SimTick> MinuteTicks(const T_SimMerch& merch, const T_DayPath& path, size_t k, int64_t dayStartMs);
  // A derived contract's trades in a minute of its underlying: the underlying's trade times and prices put
  // through the contract (at most lots of them); false when the underlying has no such minute.
  bool UnderlyingTicks(const T_SimMerch& merch, const T_DayPath& underPath, int minute, int lots,
                       std::vector<int64_t>& times, std::vector<double>& prices);
  static T_SimBar DayBarOf(const T_DayPath& path, size_t minutes, int64_t day);
  // The key of everything a merchandise's finished day bars depend on, for the store.
  uint64_t DayBarKey(const T_SimMerch& merch) const;
  // The merchandise's stored finished days before today into an empty cache, once they pass the check; false
  // (the cache left empty) otherwise.
  bool LoadStoredDayBars(const T_SimMerch& merch, int64_t today, std::vector<T_SimBar>& cache, int64_t& fromDay);
  int64_t ListingDay(const T_SimMerch& merch) const;

  const CMarketCatalog& m_catalog;
  const CMarketClock& m_clock;
  int64_t m_historyStart;
  size_t m_dayBarThreads;  // threads that build the days of a long range of day bars side by side
  std::vector<double> m_powers;  // AR weights
  // By a market's number of trading minutes: the day's volume profile before its random part (heavy at the
  // open, again before the close). Made once for every market, read from any thread.
  std::map<size_t, std::vector<double>> m_volumeShapes;
  // By merchandise: an index's members' typical volume a day and their average price (0: no members).
  std::vector<double> m_memberVolume, m_memberPrice;
  std::map<std::pair<int, int64_t>, std::shared_ptr<const T_DayPath>> m_paths;
  std::list<std::pair<int, int64_t>> m_pathOrder;
  std::map<int, std::vector<T_Event>> m_events;
  std::map<int, std::vector<T_SimBar>> m_dayBarCache;  // finished days from the earliest day asked so far
  std::map<int, int64_t> m_dayBarFrom;                 // that earliest day, per merchandise
  std::list<int> m_dayBarOrder;
  const marketsim::CDayBarStore* m_dayBarStore = nullptr;
  bool m_quickPathMaths = true;
};
