#pragma once
// CQuoteAnswers: what the quote server answers to each request, and the data of its pushes. It decodes
// the request bodies (the client's request layouts) and encodes the answer bodies (the answer layouts);
// the server (CQuoteServer) frames them into packets and owns the connections.
//
// Every request the client can send has an answer with well-formed data: the session (authentication,
// heartbeat, speed test), the directories (markets, merchandise, brokers, blocks, public files), the
// quote data (prices, ticks, level 2, K-lines of every period, time and sales, report and block report
// pages, snapshots), the push registrations, the user and organisation data, the extension and the
// plug-in requests. A request that cannot be read gets the error answer (wire 300).
//
// Threads: the simulator's io thread.

#include "tools/marketsim/CloudAlarmStore.h"
#include "tools/marketsim/SimIndicators.h"
#include "tools/marketsim/UserDataStore.h"
#include "tools/marketsim/QuoteFiles.h"
#include "tools/marketsim/QuoteWire.h"
#include "tools/marketsim/SyntheticMarket.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef std::pair<int, std::string> T_SimKey;  // market id, code

// The state of one connection that answers depend on.
struct T_QuoteSessionState
{
  bool Authenticated = false;
  uint32_t UserId = 0;
  uint32_t Session = 0;
  int CodePage = 1;
  // Push registrations.
  std::set<T_SimKey> Prices, Ticks, Level2;
  std::set<T_SimKey> MerchIndex, TickEx;  // plug-in merchandise pushes (kinds 1 and 4)
  // Main-force pushes of single merchandise (kind 2 with a code): key -> market time its trades were sent up to.
  std::map<T_SimKey, int64_t> MainMonitor;
  // Main-force pushes of the whole market (a kind-2 registration of market -1 with an empty code), and the
  // market time up to which its trades were sent.
  bool MainMonitorMarket = false;
  int64_t MainMonitorMarketMs = 0;
  // The same for a block or a market named by its id (an empty code): id -> market time sent up to.
  std::map<int, int64_t> MainMonitorBlocks;
  std::set<int> Blocks, ChooseTypes, GeneralNormal;
  std::set<T_SimKey> TrendIndex, MinuteBS;
  // What was pushed last, to send only changes.
  std::map<T_SimKey, T_SimQuote> LastQuote;
  std::map<T_SimKey, int64_t> LastTickMs;
  std::map<T_SimKey, size_t> LastLevel2;
};

struct T_QuoteOut
{
  uint16_t WireType = 0;
  uint8_t Direction = 1;
  std::string Body;
};

class CQuoteAnswers
{
public:
  CQuoteAnswers(CSyntheticMarket& market, CQuoteFiles& files);

  // Checks an authentication request's user and session (null: every session is accepted).
  void SetSessionCheck(std::function<bool(uint32_t user, uint32_t session)> check) { m_sessionCheck = std::move(check); }
  // Requests other than authentication, heartbeat and speed test need an authenticated connection.
  void SetRequireAuth(bool require) { m_requireAuth = require; }
  // Where uploaded user and organisation data are kept (null: in this object's own memory store).
  void SetUserDataStore(marketsim::CUserDataStore* store) { m_pUserData = store ? store : &m_ownUserData; }
  // Where the cloud alarms of the monitor channel are kept (null: in this object's own memory store).
  void SetCloudAlarmStore(marketsim::CCloudAlarmStore* store) { m_pCloudAlarms = store ? store : &m_ownCloudAlarms; }

  // The answers (and immediate pushes) to one request, appended to out.
  void Answer(T_QuoteSessionState& state, const marketsim::T_QuoteRequest& request, std::vector<T_QuoteOut>& out);

  // Push bodies for a connection's registrations at the market's current time; empty when nothing
  // changed. Each call remembers what it sent.
  void PushPrices(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out);
  void PushTicks(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out);
  void PushLevel2(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out);
  void PushExtensions(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out);
  // Load mode: count synthetic quote updates of one merchandise (prices moving by one step).
  void LoadQuotes(const T_SimKey& key, int count, uint32_t& sequence, int codePage, std::string& body);

  // The block file: rebuilt with one block's members changed (io thread). What the block-file requests
  // carried, readable from any thread: how many came, the CRC-32 of the last one, how many were answered
  // "current".
  void ChangeBlockFile() { m_files.ChangeBlockFile(); }
  int BlockFileRequests() const { return m_blockFileRequests.load(); }
  uint32_t LastBlockFileCrc() const { return m_lastBlockFileCrc.load(); }
  int BlockFileCurrentAnswers() const { return m_blockFileCurrent.load(); }

  // Bodies used by the fault injection and the notices.
  static std::string ErrorBody(uint32_t code, const std::string& text, int codePage);
  static std::string KickBody(uint32_t user, uint32_t session, const std::string& reason, int codePage);

  // The value a report page sorts by: fields 0-21 and 24-31 from the quote, 32-44 the finance values behind
  // the report's finance columns, 125-127 the extended-tick turnover rates; -1e30 for a quote without a trade today (except the previous close and
  // the finance values), which sorts last in both directions.
  double SortValue(const T_SimMerch& merch, const T_SimQuote& q, int sort);
  // The 52-week list of a block (catalogue indices, in block order) for new highs or new lows: the members whose
  // latest price stands within 2 % of the highest high (lowest low) of their last 250 day bars.
  std::vector<int> WeekExtremes(int blockId, bool newHigh);
  // The extended-tick turnover rates (fractions of the float) of kinds 125 (extra-large orders), 126 (large
  // orders) and 127 (large buy orders); the big-order answers carry the same figures.
  static double TickExTurnover(const T_SimQuote& q, int kind);
  // The big-order record of a merchandise in record order (28 values; value 26 is the number of trades), from
  // a day's volume v and amount a: each merchandise has its own order-size shares, and the buy side of each
  // size moves through the day with the market clock and the price change.
  std::array<double, 28> TickExFigures(const T_SimMerch& merch, const T_SimQuote& q, double v, double a,
                                       bool history) const;
  // The Hong Kong overview's blocks with their members (indices into the catalogue), in row order.
  std::vector<std::pair<int, std::vector<int>>> OverviewBlocks() const;

  // Limits of one answer.
  static constexpr size_t kMaxKLines = 20000;
  static constexpr size_t kMaxTicks = 20000;
  static constexpr size_t kMaxPushBody = 60000;

private:
  typedef void (CQuoteAnswers::*Handler)(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);

  const T_SimMerch* Find(int market, const std::string& code) const;
  // The plug-in market-state answer (wire 1008): u8 1 trading, 0 closed.
  std::string MarketStateBody() const;
  void Add(std::vector<T_QuoteOut>& out, uint16_t wire, std::string body, uint8_t direction = 1);
  void Error(std::vector<T_QuoteOut>& out, uint32_t code, const std::string& text, int codePage);
  std::vector<T_SimKey> ReadKeys(const marketsim::T_QuoteRequest& request, size_t recordSize, size_t codeWidth = 16);
  void AddQuote(platform::ByteWriter& out, const T_SimMerch& merch, const T_SimQuote& quote, int codePage);
  std::vector<int> SortedPage(const std::vector<int>& members, int sort, bool desc);
  double RelativeStrength(const T_SimMerch& merch, const T_SimQuote& q);
  double FinanceSortValue(const T_SimMerch& merch, const T_SimQuote& q, int sort);

  void Heart(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Auth(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void MarketInfo(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void MerchInfo(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Broker(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void PublicFile(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void BlockFile(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void SpreadTable(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void AhList(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Report(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void TimeSales(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void KLine(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Snapshot(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void SingleExtras(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  // One broker's counts of a period of the broker in/out answer, and one period (1 the day, 2 five days, 3 twenty
  // days) with its brokers in ranking order.
  struct T_SimBrokerCount
  {
    int Seat = 0;
    uint32_t Buys = 0;
    uint32_t Sells = 0;
  };
  struct T_SimBrokerPeriod
  {
    int Kind = 0;
    std::vector<T_SimBrokerCount> Brokers;
  };
  std::vector<T_SimBrokerPeriod> BrokerInOutPeriods(const T_SimMerch& merch);
  void Level2(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Register(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Cancel(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void RealtimeTick(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void RealtimePrice(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void BrokerBuySell(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void UserData(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void NetTest(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void PlugIn(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Extension(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);
  void Monitor(T_QuoteSessionState&, const marketsim::T_QuoteRequest&, std::vector<T_QuoteOut>&);

  std::string MerchIndexBody(const std::vector<T_SimKey>& keys, int codePage);
  std::string BlockStatsBody(const std::vector<int>& blocks, int codePage);
  // The day's large trades of each merchandise, the newest `count` of them (0: twenty).
  std::string MainMonitorBody(const std::vector<std::pair<T_SimKey, int>>& merchs, int codePage);
  // The large trades of each registered merchandise with times in (sent, now], each sent time moved to now;
  // merchandise without such a trade are left out.
  std::string MainMonitorPushBody(std::map<T_SimKey, int64_t>& sentMs, int codePage);
  // The newest `count` main-force trades of a block's members (-1: the A-share market) with times in
  // (fromMs, toMs]; with a back-off, the window grows back from toMs in steps until it holds `count` trades
  // or reaches fromMs. Grouped by merchandise in the order of their newest trade.
  std::string BlockMainMonitorBody(int blockId, size_t count, int64_t fromMs, int64_t toMs, bool backOff,
                                   int codePage);
  std::string TickExBody(const std::vector<T_SimKey>& keys, bool history, int codePage);
  // One 132-byte extended-tick record from a day's volume and amount, the turnover figures from the quote.
  void WriteTickEx(platform::ByteWriter& w, const T_SimMerch& merch, const T_SimQuote& quote, double volume,
                   double amount, bool history, int codePage);
  std::string ChooseStockBody(int type, int codePage);
  std::string GeneralNormalBody(int market, bool latestOnly);
  std::string SeriesBody(int kind, const T_SimMerch& merch, bool latestOnly, int codePage);

  // The highest high and lowest low of a merchandise's finished day bars among its last 250, kept for the
  // trading day they were built on (a year of day paths per member is the slow part of a 52-week list).
  struct T_YearRange
  {
    int64_t Day = -1;
    double CloseHigh = 0, CloseLow = 0;  // of the finished days' closes, found first (fast)
    bool Closes = false;
    double High = 0, Low = 0;            // of the finished days' bars, built only when needed
    bool Bars = false, Any = false;
  };
  T_YearRange& YearRange(const T_SimMerch& merch, int64_t today, bool withBars);
  // The day bars the indicator answer computes from: closes (and highs and lows when asked) of the finished
  // days of the last 400, then today's from the live quote once it has traded.
  marketsim::T_IndicatorBars IndicatorBars(const T_SimMerch& merch, bool highsAndLows);

  CSyntheticMarket& m_market;
  CQuoteFiles& m_files;
  std::map<int, T_YearRange> m_yearRanges;  // by catalogue index
  std::atomic<int> m_blockFileRequests{0};
  std::atomic<uint32_t> m_lastBlockFileCrc{0};
  std::atomic<int> m_blockFileCurrent{0};
  std::map<uint16_t, Handler> m_handlers;
  std::function<bool(uint32_t, uint32_t)> m_sessionCheck;
  bool m_requireAuth = true;
  marketsim::CUserDataStore m_ownUserData;
  marketsim::CUserDataStore* m_pUserData = &m_ownUserData;
  marketsim::CCloudAlarmStore m_ownCloudAlarms;
  marketsim::CCloudAlarmStore* m_pCloudAlarms = &m_ownCloudAlarms;
};
