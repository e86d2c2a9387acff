#pragma once
// CTradeServer: the simulator's trading gateway ("trade"). It speaks the trade packet protocol of the
// trading API (32-byte big-endian header, scrambled SOH tables) on any number of connections, one session
// per connection:
//
//   200 heartbeat, 201 login, 202 password change, 203 logout, 301 entrust, 302 cancel (cancel_type other
//   than "1") or modify (cancel_type "1", new entrust_amount and entrust_price), 401 fund, 402 fund
//   information, 409 order password flag (always 0), 501 orders, 502 deals, 504 positions, 602 history
//   deals (start_date..end_date, 0 = open end).
//
// Accounts, cash and positions (CTradeAccountBook) live in memory for the run; orders are matched against
// the price source. Replies carry the request's function and sequence number and the session's thread_id
// and session_no, scrambled with the trade key. Every reply row starts with error_no and error_info: 0 and
// empty on success, an E_TradeError and its text otherwise.
//
// Sessions: every request but 200 and 201 needs a login on the connection, and its header must carry the
// session_no of that login; a heartbeat after the login must carry it in its body as well. A connection without a whole request for session_idle_seconds is closed, so
// a peer that stops halfway through a packet does not hold its connection for ever.
//
// Paging of the query replies (501, 502, 504, 602): each row's position_str is its key (the entrust
// number, business number or position code). request_num of 0 or less asks for the whole list, cut to
// max_rows_per_reply rows; a positive request_num asks for a page of at most that many rows (and at most
// max_rows_per_reply) following the row whose position_str is given (from the first row when it is
// empty). query_direction "1" lists newest first, anything else oldest first.
//
// Order rules (TradeAccountBook.h) come from trade.json; every second a matching round runs unless
// match_every_second is off, and RunMatchingRound runs one at once. A password change is written to
// trade.json and given to the authentication account of the same name (the authentication server gives
// its changes here in turn); an account with initial_password is told at login that it must change it.
//
// Faults (SimFault.h; --fault trade=<mode>[:<arg>[:<function>]], control "fault trade <mode> [arg]
// [function]"), each limited to requests of one function number when one is given (0: all):
//   silent     read and drop requests          drop       close the connection instead of acting
//   slow N     delay every reply by N ms       noreply    act on the request and send no reply
//   dropafter  act, then close the connection before replying
//   none       clear the fault
// drop without a function closes every connection at once, as a dropped network.
//
// Threads: everything on the simulator's io thread. The operations marked "any thread" post there and
// wait, so they must not be called before the io_context runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libs/ordrixapi/detail/TradePacket.h"
#include "tools/marketsim/SimFault.h"
#include "tools/marketsim/SimServer.h"
#include "tools/marketsim/TradeAccountBook.h"
#include "tools/marketsim/TradeConfig.h"
#include "tools/marketsim/TradePriceSource.h"

namespace ordrix {
class CTradeReplyTable;
class CTradeRequestTable;
}

class CTradeServer : public CSimServer
{
public:
  // Reads (or creates) "trade.json" in the simulator's data folder.
  explicit CTradeServer(CMarketSim& sim);
  // With a configuration of the caller's (in-process tests); nothing is read or written.
  CTradeServer(CMarketSim& sim, const CTradeConfig& config);
  ~CTradeServer() override;

  bool IsReady() const { return m_ready; }
  const std::string& Error() const { return m_error; }
  const CTradeConfig& Config() const { return m_config; }

  // The prices orders are matched against (not owned; null: the fixed prices). Before the io_context runs.
  void SetPriceSource(CTradePriceSource* prices);
  // Any thread: matches the waiting orders against the new prices.
  void OnPricesChanged();

  // Any thread. The clock of dates, times and idle sessions (ms since the epoch; null: the system clock for
  // dates and times, a steady clock for idle sessions, so that a step of the machine's clock closes nothing).
  void SetClock(std::function<int64_t()> nowMs);
  // Any thread. The clock of dates and times alone (null: the system clock); idle sessions keep theirs.
  void SetDateClock(std::function<int64_t()> nowMs);
  // Any thread: closes the sessions idle beyond the limit now (the gateway also does it every second).
  void CheckSessions();
  // Any thread: closes every connection (a dropped network, as the terminal sees it).
  void DropConnections();
  // Any thread: writes bytes as they stand to every connection (malformed replies, for the tests).
  void SendRaw(const std::string& bytes);
  // Any thread: while set, requests are read and dropped without a reply (fault silent).
  void SetSilent(bool silent);
  // Any thread.
  int ConnectionCount();
  // Any thread: a fault as described above (arg: the delay of slow).
  void InjectFault(E_SimFault fault, int arg = 0, int function = 0);
  // Any thread: one matching round of every account now; returns when it ran.
  void RunMatchingRound();
  // Any thread: the orders of an account's book as they stand (for the tests).
  std::vector<T_SimOrder> OrdersOf(const std::string& account);
  // Any thread: the cash an account can use now (its cash less what orders hold), as the fund queries
  // report it as enable_balance; 0 for an account the gateway does not know (for the tests).
  double EnableBalanceOf(const std::string& account);
  // io thread: a password changed elsewhere (the authentication server); written to trade.json.
  void SetAccountPassword(const std::string& account, const std::string& password);

  void Stop() override;

  // Requests larger than this close the connection.
  static constexpr uint32_t kMaxRequestBody = 1024 * 1024;

protected:
  void OnAccept(asio::ip::tcp::socket socket) override;

private:
  class Connection;
  typedef std::map<std::string, std::string> Row;

  void CreateBooks();
  T_OrderRules Rules() const;
  void MatchAll();
  // What the fault does to a request of the function.
  E_SimFault FaultFor(int function) const;
  void StorePassword(const std::string& account, const std::string& password);
  void RunOnIo(const std::function<void()>& work);
  void StartTimer();
  void CheckSessionsOnIo();
  void Remove(Connection* connection);
  int64_t NowMs();   // dates and times
  int64_t IdleMs();  // idle sessions
  void LocalDateTime(int& date, int& time);
  CTradePriceSource& Prices() { return m_prices ? *m_prices : m_fixedPrices; }
  CTradeAccountBook* FindBook(const std::string& account);

  // One whole request (the body already unscrambled): the reply packet.
  std::string Answer(Connection& connection, const ordrix::T_TradePacketHeader& header, const char* body, int length);
  std::string Reply(const Connection& connection, const ordrix::T_TradePacketHeader& request,
                    ordrix::CTradeRequestTable& table);
  static void WriteError(ordrix::CTradeRequestTable& table, int error);
  static void WriteRows(ordrix::CTradeRequestTable& table, int function, const std::vector<Row>& rows);
  // The page of rows a query asks for (rows in key order, oldest first).
  std::vector<Row> Page(std::vector<Row> rows, const ordrix::CTradeReplyTable& request);

  void Login(Connection& connection, const ordrix::CTradeReplyTable& request, ordrix::CTradeRequestTable& out);
  void ChangePassword(Connection& connection, const ordrix::CTradeReplyTable& request, ordrix::CTradeRequestTable& out);
  void Logout(Connection& connection, ordrix::CTradeRequestTable& out);
  void Entrust(Connection& connection, const ordrix::CTradeReplyTable& request, ordrix::CTradeRequestTable& out);
  void CancelOrModify(Connection& connection, const ordrix::CTradeReplyTable& request,
                      ordrix::CTradeRequestTable& out);
  void QueryFund(Connection& connection, const ordrix::CTradeReplyTable& request, ordrix::CTradeRequestTable& out);
  void QueryFundInfo(Connection& connection, const ordrix::CTradeReplyTable& request,
                     ordrix::CTradeRequestTable& out);
  void QueryEntrusts(Connection& connection, const ordrix::CTradeReplyTable& request,
                     ordrix::CTradeRequestTable& out);
  void QueryDeals(Connection& connection, const ordrix::CTradeReplyTable& request, ordrix::CTradeRequestTable& out);
  void QueryPositions(Connection& connection, const ordrix::CTradeReplyTable& request,
                      ordrix::CTradeRequestTable& out);
  void QueryHistoryDeals(Connection& connection, const ordrix::CTradeReplyTable& request,
                         ordrix::CTradeRequestTable& out);

  Row OrderRow(const CTradeAccountBook& book, const T_SimOrder& order);
  Row DealRow(const CTradeAccountBook& book, const T_SimDeal& deal);
  Row PositionRow(const CTradeAccountBook& book, const T_SimPosition& position);

  CTradeConfig m_config;
  bool m_ready = false;
  std::string m_error;
  CFixedTradePrices m_fixedPrices;
  CTradePriceSource* m_prices = nullptr;
  std::map<std::string, std::unique_ptr<CTradeAccountBook>> m_books;  // by login account
  std::set<std::shared_ptr<Connection>> m_connections;
  std::function<int64_t()> m_clock;
  std::function<int64_t()> m_dateClock;
  int m_nextSession = 1000;
  int m_nextThread = 1;
  std::unique_ptr<asio::steady_timer> m_timer;
  bool m_stopped = false;
  E_SimFault m_fault = ESF_None;
  int m_faultArg = 0;
  int m_faultFunction = 0;
};
