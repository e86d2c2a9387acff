/*
 * Accepts trading terminals over TCP, cuts their bytes into packets, and answers logins, orders
 * and queries from per-account books. A connection's read handler feeds ProcessInput, which asks
 * the server's Answer for a finished reply packet and queues it for writing. Answer checks session
 * and account first, so the handlers behind it use the book without checking again. List queries
 * build rows by field name, Page cuts them, and WriteRows lays them out. Books, connections and
 * fault settings belong to the io thread, which RunOnIo switches to. A one-second timer closes
 * idle sessions and, when configured, matches pending orders.
 */
#include "tools/marketsim/TradeServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <future>

#include "libs/ordrixapi/detail/GrowBuffer.h"
#include "libs/ordrixapi/detail/ReplyLayouts.h"
#include "libs/ordrixapi/detail/TradeNumbers.h"
#include "libs/ordrixapi/detail/TradeReplyTable.h"
#include "libs/ordrixapi/detail/TradeRequestTable.h"
#include "platform/core/Time.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/MarketSim.h"

using ordrix::CTradeReplyTable;
using ordrix::CTradeRequestTable;
using ordrix::FormatTradeFixed4;
using ordrix::FormatTradeInt;
using ordrix::ParseTradeDouble;
using ordrix::ParseTradeInt;
using ordrix::T_TradePacketHeader;

namespace {

// Zero-pads to eight digits so that keys compared as strings sort like the numbers: 9 and 10
// become 00000009 and 00000010, while a plain "10" would sort before "9". This holds up to
// 99999999.
std::string Padded(int number)
{
  char text[16];
  std::snprintf(text, sizeof(text), "%08d", number);
  return text;
}

std::string MoneyTypeText(const std::string& moneyType)
{
  if (moneyType == "0")
    return "人民币";
  if (moneyType == "1")
    return "美元";
  if (moneyType == "2")
    return "港币";
  return moneyType;
}

std::string ExchangeName(const std::string& exchangeType)
{
  if (exchangeType == "1")
    return "上海";
  if (exchangeType == "2")
    return "深圳";
  if (exchangeType == "K")
    return "香港";
  return exchangeType;
}

std::string BsText(const std::string& bs)
{
  return bs == "B" ? "买入" : "卖出";
}

// The status digit is the index into the table, so the order of the texts matters: "2" gives 已报
// and "8" gives 已成. Longer or non-digit statuses are returned as they are.
std::string StatusText(const std::string& status)
{
  static const char* const kTexts[] = {"未报", "待报", "已报", "已报待撤", "部成待撤", "部撤", "已撤", "部成", "已成", "废单"};
  if (status.size() == 1 && status[0] >= '0' && status[0] <= '9')
    return kTexts[status[0] - '0'];
  return status;
}

// An unknown property falls back to the plain limit text, where the exchange and money names would
// show the raw code.
std::string PropText(const std::string& prop)
{
  if (prop == "g")
    return "竞价限价盘";
  if (prop == "h")
    return "限价盘";
  if (prop == "e")
    return "增强限价盘";
  if (prop == "j")
    return "特别限价盘";
  return "限价";
}

std::string Text(const CTradeReplyTable& request, const char* name)
{
  return std::string(request.GetValueView(0, name));
}

}  // namespace

// One connection and its session. Lives in the server's set and in the handlers it has outstanding.
class CTradeServer::Connection : public std::enable_shared_from_this<Connection>
{
public:
  // Starts no reading: shared_from_this needs a shared_ptr that already owns the object, so
  // OnAccept creates the connection first and then calls Start.
  Connection(CTradeServer& server, asio::ip::tcp::socket socket, int threadId)
    : ThreadId(threadId), m_server(server), m_socket(std::move(socket))
  {
  }

  void Start()
  {
    asio::error_code ec;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
    ReadMore();
  }

  // Queues the bytes and starts sending if no write is under way; otherwise WriteNext reaches them
  // later. Empty bytes are dropped, so a reply that Reply could not build is not sent.
  void Write(std::string bytes)
  {
    if (m_closed || bytes.empty())
      return;
    m_output.push_back(std::move(bytes));
    if (!m_writing)
      WriteNext();
  }

  // May be called again after a failed read or write, a fault or a server call; the flag lets the
  // first call through. Remove drops the server's reference, so the caller must hold its own
  // shared_ptr until Close returns.
  void Close()
  {
    if (m_closed)
      return;
    m_closed = true;
    asio::error_code ec;
    m_socket.close(ec);
    m_server.Remove(this);
  }

  bool Closed() const { return m_closed; }

  int64_t LastRequestMs = 0;
  bool LoggedIn = false;
  std::string Account;
  int SessionNo = 0;
  const int ThreadId;

private:
  // Keeps a single read outstanding: the next starts after the bytes have been used, so m_buffer
  // is not overwritten too early. The captured self keeps the connection alive until the handler
  // has run, even if the server has already removed it.
  void ReadMore()
  {
    auto self = shared_from_this();
    m_socket.async_read_some(asio::buffer(m_buffer), [self](const asio::error_code& ec, std::size_t n) {
      if (ec)
      {
        self->Close();
        return;
      }
      self->m_input.append(self->m_buffer, n);
      self->ProcessInput();
      if (!self->m_closed)
        self->ReadMore();
    });
  }

  // Takes the whole packets out of m_input. TCP keeps no packet boundaries, so one read may bring
  // half a packet or several; an incomplete rest stays for the next read.
  void ProcessInput()
  {
    size_t position = 0;
    while (!m_closed && m_input.size() - position >= (size_t)ordrix::kTradeHeaderSize)
    {
      T_TradePacketHeader header;
      ordrix::DecodeTradeHeader(reinterpret_cast<const unsigned char*>(m_input.data() + position),
                                (int)(m_input.size() - position), &header);
      // After a bad header the start of the next packet cannot be found, so the connection ends
      // here. The size limit also keeps m_input from growing while a huge announced body is
      // awaited.
      if (!ordrix::TradeHeaderUsable(header) || header.bodyLength > kMaxRequestBody)
      {
        Close();
        return;
      }
      // An incomplete body leaves its header in m_input too, and both are looked at again after
      // the next read. The loop condition has shown that the header is there, so the unsigned
      // subtraction cannot wrap.
      if (m_input.size() - position - ordrix::kTradeHeaderSize < header.bodyLength)
        break;
      std::string body = m_input.substr(position + ordrix::kTradeHeaderSize, header.bodyLength);
      position += ordrix::kTradeHeaderSize + header.bodyLength;
      if (header.flags & 1)
        ordrix::UnscrambleBody(body.data(), (int)body.size(), m_server.m_config.Key);
      // Stamped for whole requests, so a peer that sends just part of a packet still goes idle. It
      // comes before the faults, so a silenced gateway does not close terminals that keep sending.
      LastRequestMs = m_server.IdleMs();
      const E_SimFault fault = m_server.FaultFor((int)header.function);
      // Silent and Drop act before Answer, so the request changes nothing in the books. NoReply
      // and DropAfter act behind it: an order is entered, but the terminal does not learn its
      // number.
      if (fault == ESF_Silent)
        continue;
      if (fault == ESF_Drop)
      {
        Close();
        return;
      }
      std::string reply = m_server.Answer(*this, header, body.data(), (int)body.size());
      if (fault == ESF_NoReply)
        continue;
      if (fault == ESF_DropAfter)
      {
        Close();
        return;
      }
      if (fault == ESF_Slow && m_server.m_faultArg > 0)
        WriteLater(std::move(reply), m_server.m_faultArg);
      else
        Write(std::move(reply));
    }
    m_input.erase(0, position);
  }

  // A reply held back for a while; replies keep their order (each waits for the one before).
  void WriteLater(std::string bytes, int delayMs)
  {
    auto self = shared_from_this();
    // The handler holds the timer as well as the connection, because destroying a steady_timer
    // cancels its wait.
    auto timer = std::make_shared<asio::steady_timer>(m_socket.get_executor());
    timer->expires_after(std::chrono::milliseconds(delayMs));
    m_delayed.push_back(std::move(bytes));
    timer->async_wait([self, timer](const asio::error_code&) {
      if (self->m_delayed.empty())
        return;
      // Sends the front of the queue, not the bytes this timer was started for, so delayed replies
      // leave in queue order even if two timers end out of turn.
      std::string next = std::move(self->m_delayed.front());
      self->m_delayed.pop_front();
      self->Write(std::move(next));
    });
  }

  // Sends the front of the queue and is called again on completion until the queue is empty.
  // async_write may need several socket writes, so a second one started meanwhile could mix its
  // bytes into the first; m_writing prevents that.
  void WriteNext()
  {
    if (m_output.empty() || m_closed)
    {
      m_writing = false;
      return;
    }
    m_writing = true;
    auto self = shared_from_this();
    // The buffer points into the front string, which is therefore removed after the write has
    // ended. Adding to the back of a deque does not move it.
    asio::async_write(m_socket, asio::buffer(m_output.front()), [self](const asio::error_code& ec, std::size_t) {
      if (ec)
      {
        self->Close();
        return;
      }
      self->m_output.pop_front();
      self->WriteNext();
    });
  }

  CTradeServer& m_server;
  asio::ip::tcp::socket m_socket;
  char m_buffer[16384];
  std::string m_input;
  std::deque<std::string> m_output;
  std::deque<std::string> m_delayed;
  bool m_writing = false;
  bool m_closed = false;
};

// If the settings cannot be loaded, no books are made, so FindBook finds nothing and logins are
// refused. The timer starts either way.
CTradeServer::CTradeServer(CMarketSim& sim) : CSimServer(sim, "trade")
{
  m_ready = m_config.Load(sim.DataPath("trade.json"), m_error);
  if (m_ready)
    CreateBooks();
  StartTimer();
}

CTradeServer::CTradeServer(CMarketSim& sim, const CTradeConfig& config) : CSimServer(sim, "trade"), m_config(config)
{
  m_ready = true;
  CreateBooks();
  StartTimer();
}

// Needs m_config complete, as the books get their account and order rules here. Of two accounts
// with the same name, the later one's book replaces the earlier.
void CTradeServer::CreateBooks()
{
  // The configured positions were bought a month ago, as far as the history query tells.
  const CTime historyDay(CTime::GetCurrentTime().GetTime() - 30 * 86400);
  const int historyDate = historyDay.GetYear() * 10000 + historyDay.GetMonth() * 100 + historyDay.GetDay();
  for (const CTradeConfig::Account& account : m_config.Accounts)
    m_books[account.Name] = std::make_unique<CTradeAccountBook>(account, historyDate, Rules());
}

T_OrderRules CTradeServer::Rules() const
{
  T_OrderRules rules;
  rules.FillAmount = m_config.FillRoundAmount;
  rules.DeferCancels = m_config.DeferCancels;
  rules.CheckTickGrid = m_config.CheckTickGrid;
  return rules;
}

// Reads the clock once, so the books of different accounts are matched with the same date and
// time.
void CTradeServer::MatchAll()
{
  int date = 0;
  int time = 0;
  LocalDateTime(date, time);
  for (auto& entry : m_books)
    entry.second->MatchPending(Prices(), date, time);
}

void CTradeServer::RunMatchingRound()
{
  RunOnIo([this] { MatchAll(); });
}

// Hands back a copy taken on the io thread, which the caller can read while matching goes on. An
// unknown account gives an empty list, the same as one without orders.
std::vector<T_SimOrder> CTradeServer::OrdersOf(const std::string& account)
{
  std::vector<T_SimOrder> orders;
  RunOnIo([&] {
    if (CTradeAccountBook* book = FindBook(account))
      orders = book->Orders();
  });
  return orders;
}

double CTradeServer::EnableBalanceOf(const std::string& account)
{
  double enable = 0;
  RunOnIo([&] {
    if (CTradeAccountBook* book = FindBook(account))
      enable = book->EnableCash();
  });
  return enable;
}

// Replaces the current fault; function 0 applies it to all functions. Drop with function 0
// differs: it closes the connections now and leaves the fault in force as it was, while Drop with
// a function waits for such a request.
void CTradeServer::InjectFault(E_SimFault fault, int arg, int function)
{
  RunOnIo([this, fault, arg, function] {
    if (fault == ESF_Drop && function == 0)
    {
      // Works on a copy because Close erases from m_connections, which would break a loop over the
      // set itself. The copied pointers also keep the connections alive through Close.
      const std::vector<std::shared_ptr<Connection>> all(m_connections.begin(), m_connections.end());
      for (const auto& connection : all)
        connection->Close();
      return;
    }
    m_fault = fault;
    m_faultArg = arg;
    m_faultFunction = function;
  });
}

E_SimFault CTradeServer::FaultFor(int function) const
{
  if (m_faultFunction != 0 && m_faultFunction != function)
    return ESF_None;
  return m_fault;
}

// Updates the book that logins are checked against, then the settings. There is no RunOnIo here,
// so the caller must already be on the io thread.
void CTradeServer::SetAccountPassword(const std::string& account, const std::string& password)
{
  if (CTradeAccountBook* book = FindBook(account))
    book->SetPassword(password);
  StorePassword(account, password);
}

// The new password in trade.json (when the gateway has its file), the initial one no longer asked to change.
void CTradeServer::StorePassword(const std::string& account, const std::string& password)
{
  if (CTradeConfig::Account* stored = m_config.FindAccount(account))
  {
    stored->Password = password;
    stored->InitialPassword = false;
    if (m_config.HasPath())
      m_config.Save();
  }
}

CTradeServer::~CTradeServer() = default;

// Keeps the bare pointer, so the caller must keep the source alive as long as the gateway may ask
// it for prices.
void CTradeServer::SetPriceSource(CTradePriceSource* prices)
{
  m_prices = prices;
}

// Runs the work on the io thread and waits for it. On that thread already, waiting would block the
// very thread that has to do the work; on a stopped io_context nothing would run it. In both cases
// the work runs directly.
void CTradeServer::RunOnIo(const std::function<void()>& work)
{
  asio::io_context& io = Sim().Io();
  if (io.get_executor().running_in_this_thread() || io.stopped())
  {
    work();
    return;
  }
  std::promise<void> done;
  asio::post(io, [&work, &done] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

// Supplies the date and time when the price source has no market clock. m_clock wins over
// m_dateClock; IdleMs does not ask m_dateClock, so the date can be shifted without closing
// sessions.
int64_t CTradeServer::NowMs()
{
  if (m_clock)
    return m_clock();
  if (m_dateClock)
    return m_dateClock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
    .count();
}

// Idle time is measured on a steady clock: the machine's clock may be set forward (a time sync after a
// pause), which must not read as a minute of silence from every terminal.
int64_t CTradeServer::IdleMs()
{
  if (m_clock)
    return m_clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

void CTradeServer::LocalDateTime(int& date, int& time)
{
  // The market's own clock when the prices come from the synthetic market: an order entered at 10:06 of
  // its session reads 10:06, whatever the machine's zone or the demo clock's distance from the wall clock.
  int64_t market = 0;
  if (Prices().GetMarketTime(market))
  {
    const int64_t day = CMarketClock::DayOf(market);
    const int64_t second = market - day * 86400;
    date = CMarketClock::DateOf(day);
    // Packs the time as hhmmss: 36365 seconds into the day give 10 * 10000 + 6 * 100 + 5 = 100605,
    // which is 10:06:05.
    time = (int)(second / 3600 * 10000 + second % 3600 / 60 * 100 + second % 60);
    return;
  }
  const CTime now((time_t)(NowMs() / 1000));
  date = now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay();
  time = now.GetHour() * 10000 + now.GetMinute() * 100 + now.GetSecond();
}

// Set it before terminals connect: it also drives idle time, and LastRequestMs stamps taken from
// the former clock would be compared with the new one.
void CTradeServer::SetClock(std::function<int64_t()> nowMs)
{
  RunOnIo([this, &nowMs] { m_clock = std::move(nowMs); });
}

void CTradeServer::SetDateClock(std::function<int64_t()> nowMs)
{
  RunOnIo([this, &nowMs] { m_dateClock = std::move(nowMs); });
}

// Posts without waiting, so a price source can call it from its own thread, or while the gateway
// is asking it for a price, without a round starting inside that call. The round runs whatever
// MatchEverySecond says.
void CTradeServer::OnPricesChanged()
{
  asio::post(Sim().Io(), [this] { MatchAll(); });
}

void CTradeServer::CheckSessions()
{
  RunOnIo([this] { CheckSessionsOnIo(); });
}

void CTradeServer::CheckSessionsOnIo()
{
  const int64_t now = IdleMs();
  const int64_t limit = (int64_t)m_config.SessionIdleSeconds * 1000;
  // Collected first and closed afterwards, since Close erases from the set being walked. With a
  // limit of 60 s, a silence of 60000 ms is still allowed and 60001 ms is not.
  std::vector<std::shared_ptr<Connection>> idle;
  for (const auto& connection : m_connections)
    if (now - connection->LastRequestMs > limit)
      idle.push_back(connection);
  for (const auto& connection : idle)
    connection->Close();
}

void CTradeServer::DropConnections()
{
  RunOnIo([this] {
    const std::vector<std::shared_ptr<Connection>> all(m_connections.begin(), m_connections.end());
    for (const auto& connection : all)
      connection->Close();
  });
}

// Sends the bytes as they are, with no header or scrambling added, behind whatever is already
// queued.
void CTradeServer::SendRaw(const std::string& bytes)
{
  RunOnIo([this, &bytes] {
    for (const auto& connection : m_connections)
      connection->Write(bytes);
  });
}

void CTradeServer::SetSilent(bool silent)
{
  InjectFault(silent ? ESF_Silent : ESF_None);
}

int CTradeServer::ConnectionCount()
{
  int count = 0;
  RunOnIo([this, &count] { count = (int)m_connections.size(); });
  return count;
}

// Arms a one-shot timer that its handler arms again after the work, so a slow round delays the
// next one instead of letting rounds pile up.
void CTradeServer::StartTimer()
{
  m_timer = std::make_unique<asio::steady_timer>(Sim().Io());
  m_timer->expires_after(std::chrono::seconds(1));
  m_timer->async_wait([this](const asio::error_code& ec) {
    // A handler already queued when Stop cancels the timer can still arrive without an error;
    // m_stopped catches it and ends the chain.
    if (ec || m_stopped)
      return;
    CheckSessionsOnIo();
    if (m_config.MatchEverySecond)
      MatchAll();
    StartTimer();
  });
}

void CTradeServer::Stop()
{
  m_stopped = true;
  if (m_timer)
    m_timer->cancel();
  const std::vector<std::shared_ptr<Connection>> all(m_connections.begin(), m_connections.end());
  for (const auto& connection : all)
    connection->Close();
  CSimServer::Stop();
}

void CTradeServer::OnAccept(asio::ip::tcp::socket socket)
{
  auto connection = std::make_shared<Connection>(*this, std::move(socket), m_nextThread++);
  // Without this stamp the initial 0 could read as a long silence, and the next timer check would
  // close the new connection.
  connection->LastRequestMs = IdleMs();
  // Goes into the set before Start, so that a later Close finds it there to remove.
  m_connections.insert(connection);
  connection->Start();
}

void CTradeServer::Remove(Connection* connection)
{
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
  {
    if (it->get() == connection)
    {
      m_connections.erase(it);
      return;
    }
  }
}

// Looks for the login name first and then for the fund account, so a terminal may log in with
// either. If one account's name equals another's fund account, the name wins. Null when neither
// matches.
CTradeAccountBook* CTradeServer::FindBook(const std::string& account)
{
  auto it = m_books.find(account);
  if (it != m_books.end())
    return it->second.get();
  for (auto& entry : m_books)
    if (entry.second->Account().FundAccount == account)
      return entry.second.get();
  return nullptr;
}

// Wraps the finished table into a packet. Function and sequence are copied from the request, so
// the terminal can match the reply to it; thread and session come from the connection, so a login
// reply already carries the new number. A failure gives an empty string.
std::string CTradeServer::Reply(const Connection& connection, const T_TradePacketHeader& request,
                                CTradeRequestTable& table)
{
  const char* body = nullptr;
  int length = 0;
  if (!table.Finish(&body, &length))
    return std::string();
  T_TradePacketHeader header;
  header.function = request.function;
  header.sequence = request.sequence;
  header.threadId = (uint32_t)connection.ThreadId;
  header.sessionNo = (uint32_t)connection.SessionNo;
  ordrix::CGrowBuffer packet(4096);
  if (!ordrix::BuildTradePacket(header, body, length, m_config.Key, true, packet))
    return std::string();
  return std::string(packet.Data(), (size_t)packet.Length());
}

// Writes the two-column reply used for errors and for plain success, where 0 goes with an empty
// text. The values must follow in the order of the field names.
void CTradeServer::WriteError(CTradeRequestTable& table, int error)
{
  table.AddField("error_no");
  table.AddField("error_info");
  table.AddValue(FormatTradeInt(error));
  table.AddValue(error == 0 ? "" : TradeErrorText(error));
}

// The reply layout fixes the columns and their order. A name missing from the row becomes an empty
// cell, which keeps later values under their own columns, and a name not in the layout is not
// sent. Without rows the column names still go out.
void CTradeServer::WriteRows(CTradeRequestTable& table, int function, const std::vector<Row>& rows)
{
  const ordrix::T_ReplyLayout* layout = ordrix::FindReplyLayout(function);
  table.AddField("error_no");
  table.AddField("error_info");
  for (int i = 0; layout && i < layout->count; ++i)
    table.AddField(layout->fields[i].name);
  for (const Row& row : rows)
  {
    table.AddValue("0");
    table.AddValue("");
    for (int i = 0; layout && i < layout->count; ++i)
    {
      const auto it = row.find(layout->fields[i].name);
      table.AddValue(it == row.end() ? std::string_view() : std::string_view(it->second));
    }
  }
}

// Cuts one reply out of the rows, which must arrive in ascending position_str order. The request's
// position_str names the last row the terminal has: with rows 1 to 5 and request_num 2, after 2
// come 3 and 4; newest first, after 4 come 3 and 2. Without a positive request_num it is ignored
// and the first rows up to the cap are returned.
std::vector<CTradeServer::Row> CTradeServer::Page(std::vector<Row> rows, const CTradeReplyTable& request)
{
  const bool newestFirst = request.GetValueView(0, "query_direction") == "1";
  if (newestFirst)
    std::reverse(rows.begin(), rows.end());
  const int requested = ParseTradeInt(request.GetValueView(0, "request_num"));
  const size_t cap = (size_t)m_config.MaxRowsPerReply;
  size_t start = 0;
  size_t count = std::min(rows.size(), cap);
  if (requested > 0)
  {
    const std::string after(request.GetValueView(0, "position_str"));
    if (!after.empty())
    {
      // Starting from the end makes the page empty when no row lies beyond the key. The key itself
      // need not be among the rows.
      start = rows.size();
      for (size_t i = 0; i < rows.size(); ++i)
      {
        const std::string& key = rows[i]["position_str"];
        if (newestFirst ? key < after : key > after)
        {
          start = i;
          break;
        }
      }
    }
    // The smallest of the three: with 500 rows left, 300 asked for and a cap of 200, the reply
    // holds 200.
    count = std::min({rows.size() - start, (size_t)requested, cap});
  }
  return std::vector<Row>(rows.begin() + (long)start, rows.begin() + (long)(start + count));
}

// Turns one request into one reply packet. The body must parse before fields are read, and the
// session must hold before a handler runs; a request that fails these checks is answered with an
// error, not dropped.
std::string CTradeServer::Answer(Connection& connection, const T_TradePacketHeader& header, const char* body, int length)
{
  CTradeRequestTable out;
  CTradeReplyTable request;
  if (length <= 0 || !request.Parse(body, length))
  {
    WriteError(out, ETE_BadRequest);
    return Reply(connection, header, out);
  }
  const int function = header.function;
  // Heartbeat and login must work before a session exists, so they pass without these checks.
  if (function != ordrix::kFunctionHeartbeat && function != ordrix::kFunctionLogin)
  {
    CTradeAccountBook* book = connection.LoggedIn ? FindBook(connection.Account) : nullptr;
    // The header must carry the connection's current number, so requests from before a new login
    // are refused. The handlers below use FindBook's result unchecked and rely on this null test.
    if (!book || (int)header.sessionNo != connection.SessionNo)
    {
      WriteError(out, ETE_NotLoggedIn);
      return Reply(connection, header, out);
    }
    const std::string_view fundAccount = request.GetValueView(0, "fund_account");
    if (!fundAccount.empty() && fundAccount != book->Account().FundAccount)
    {
      WriteError(out, ETE_WrongAccount);
      return Reply(connection, header, out);
    }
    // An at-once gateway matches at every request; with order rules only the rounds do.
    if (!Rules().Active())
    {
      int date = 0;
      int time = 0;
      LocalDateTime(date, time);
      book->MatchPending(Prices(), date, time);
    }
  }
  switch (function)
  {
  case ordrix::kFunctionHeartbeat:
    // A connection that is not logged in gets success, so heartbeats work before login and after
    // logout. Once logged in, the number in the body must match the session.
    WriteError(out, connection.LoggedIn && ParseTradeInt(request.GetValueView(0, "session_no")) != connection.SessionNo
                      ? ETE_NotLoggedIn
                      : 0);
    break;
  case ordrix::kFunctionLogin:
    Login(connection, request, out);
    break;
  case ordrix::kFunctionChangePassword:
    ChangePassword(connection, request, out);
    break;
  case ordrix::kFunctionLogout:
    Logout(connection, out);
    break;
  case ordrix::kFunctionEntrust:
    Entrust(connection, request, out);
    break;
  case ordrix::kFunctionCancelEntrust:
    CancelOrModify(connection, request, out);
    break;
  case ordrix::kFunctionQueryFund:
    QueryFund(connection, request, out);
    break;
  case ordrix::kFunctionQueryFundInfo:
    QueryFundInfo(connection, request, out);
    break;
  case ordrix::kFunctionOrderPasswordFlag:
    WriteRows(out, function, {Row{{"order_password_used", "0"}}});
    break;
  case ordrix::kFunctionQueryEntrusts:
    QueryEntrusts(connection, request, out);
    break;
  case ordrix::kFunctionQueryDeals:
    QueryDeals(connection, request, out);
    break;
  case ordrix::kFunctionQueryPositions:
    QueryPositions(connection, request, out);
    break;
  case ordrix::kFunctionQueryHistoryDeals:
    QueryHistoryDeals(connection, request, out);
    break;
  default:
    WriteError(out, ETE_Unsupported);
    break;
  }
  const std::string reply = Reply(connection, header, out);
  if (function == ordrix::kFunctionLogout)
    connection.SessionNo = 0;  // the reply still carried the session it ended
  return reply;
}

// An unknown account and a wrong password get the same error. A failed attempt leaves an existing
// session as it was; a successful one draws a new number, and requests with the former number are
// then refused.
void CTradeServer::Login(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  CTradeAccountBook* book = FindBook(Text(request, "account"));
  if (!book || !book->CheckPassword(Text(request, "password")))
  {
    WriteError(out, ETE_WrongPassword);
    return;
  }
  const CTradeConfig::Account& account = book->Account();
  connection.LoggedIn = true;
  connection.Account = account.Name;
  connection.SessionNo = m_nextSession++;
  const Row row = {
    {"session_no", FormatTradeInt(connection.SessionNo)},
    {"branch_no", account.BranchNo},
    {"fund_account", account.FundAccount},
    {"client_id", account.ClientId},
    {"client_name", account.ClientName},
    {"bank_code", ""},
    {"exchange_type", "K"},
    {"exchange_name", ExchangeName("K")},
    {"stock_account", account.StockAccount},
    {"company_name", "本地模拟证券"},
    {"sys_status", "0"},
    {"sys_status_description", "正常"},
    {"thread_id", FormatTradeInt(connection.ThreadId)},
    {"modify_password", account.InitialPassword ? "1" : "0"},
  };
  WriteRows(out, ordrix::kFunctionLogin, {row});
}

// The old password is checked first, then the new one's length: 1 to 31 bytes pass, 32 are
// refused. Book, settings and authentication server change after both checks, so a refusal changes
// none of them.
void CTradeServer::ChangePassword(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  CTradeAccountBook* book = FindBook(connection.Account);
  const std::string newPassword = Text(request, "new_password");
  if (!book->CheckPassword(Text(request, "password")))
  {
    WriteError(out, ETE_WrongPassword);
    return;
  }
  if (newPassword.empty() || newPassword.size() > 31)
  {
    WriteError(out, ETE_BadNewPassword);
    return;
  }
  book->SetPassword(newPassword);
  StorePassword(connection.Account, newPassword);
  // The authentication account of the same name follows, so the next start logs in with it.
  if (auto* auth = dynamic_cast<CAuthServer*>(Sim().Find("auth")))
    auth->SetAccountPassword(connection.Account, newPassword);
  WriteError(out, 0);
}

// The TCP connection stays open and can log in again.
void CTradeServer::Logout(Connection& connection, CTradeRequestTable& out)
{
  connection.LoggedIn = false;
  connection.Account.clear();
  WriteError(out, 0);
}

void CTradeServer::Entrust(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  CTradeAccountBook* book = FindBook(connection.Account);
  T_EntrustArgs args;
  args.ExchangeType = Text(request, "exchange_type");
  args.StockCode = Text(request, "stock_code");
  args.Bs = Text(request, "entrust_bs");
  args.Prop = Text(request, "entrust_prop");
  args.Amount = ParseTradeDouble(request.GetValueView(0, "entrust_amount"));
  args.Price = ParseTradeDouble(request.GetValueView(0, "entrust_price"));
  int date = 0;
  int time = 0;
  LocalDateTime(date, time);
  const int result = book->Entrust(args, Prices(), date, time);
  // One number carries both outcomes: below zero it is an error, otherwise the number of the new
  // order.
  if (result < 0)
  {
    WriteError(out, result);
    return;
  }
  WriteRows(out, ordrix::kFunctionEntrust, {Row{{"entrust_no", FormatTradeInt(result)}}});
}

void CTradeServer::CancelOrModify(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  CTradeAccountBook* book = FindBook(connection.Account);
  std::string_view number = request.GetValueView(0, "entrust_no");
  if (number.empty())
    number = request.GetValueView(0, "entrust_no_first");
  const int entrustNo = ParseTradeInt(number);
  int result = 0;
  // A cancel_type of 1 changes amount and price; anything else, an empty value included, cancels
  // the order.
  if (request.GetValueView(0, "cancel_type") == "1")
  {
    int date = 0;
    int time = 0;
    LocalDateTime(date, time);
    result = book->Modify(entrustNo, ParseTradeDouble(request.GetValueView(0, "entrust_amount")),
                          ParseTradeDouble(request.GetValueView(0, "entrust_price")), Prices(), date, time);
  }
  else
  {
    result = book->Cancel(entrustNo);
  }
  WriteError(out, result);
}

// An empty money_type means the account's own. Another currency gives a reply without rows rather
// than an error.
void CTradeServer::QueryFund(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  CTradeAccountBook* book = FindBook(connection.Account);
  const CTradeConfig::Account& account = book->Account();
  const std::string_view moneyType = request.GetValueView(0, "money_type");
  if (!moneyType.empty() && moneyType != account.MoneyType)
  {
    WriteRows(out, ordrix::kFunctionQueryFund, {});
    return;
  }
  const double enable = book->EnableCash();
  const double marketValue = book->MarketValue(Prices());
  // total_asset is Cash() plus the market value: 10000 and 2500 give 12500. Frozen money is
  // reported beside it and not subtracted here.
  const Row row = {
    {"enable_balance", FormatTradeFixed4(enable)},
    {"market_value", FormatTradeFixed4(marketValue)},
    {"frozen_balance", FormatTradeFixed4(book->FrozenCash())},
    {"transfer_balance", FormatTradeFixed4(enable)},
    {"cash_on_hold", FormatTradeFixed4(book->FrozenCash())},
    {"fetch_balance", FormatTradeFixed4(enable)},
    {"tradeday_balance", FormatTradeFixed4(book->Cash())},
    {"total_asset", FormatTradeFixed4(book->Cash() + marketValue)},
    {"fund_account", account.FundAccount},
  };
  WriteRows(out, ordrix::kFunctionQueryFund, {row});
}

// Draws on the same book values as QueryFund, so a change to one reply belongs in the other too,
// or the terminal sees two different balances.
void CTradeServer::QueryFundInfo(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  CTradeAccountBook* book = FindBook(connection.Account);
  const CTradeConfig::Account& account = book->Account();
  const std::string_view moneyType = request.GetValueView(0, "money_type");
  if (!moneyType.empty() && moneyType != account.MoneyType)
  {
    WriteRows(out, ordrix::kFunctionQueryFundInfo, {});
    return;
  }
  const double enable = book->EnableCash();
  const double marketValue = book->MarketValue(Prices());
  const Row row = {
    {"money_type", account.MoneyType},
    {"money_type_description", MoneyTypeText(account.MoneyType)},
    {"enable_balance", FormatTradeFixed4(enable)},
    {"frozen_balance", FormatTradeFixed4(book->FrozenCash())},
    {"market_value", FormatTradeFixed4(marketValue)},
    {"transfer_balance", FormatTradeFixed4(enable)},
    {"cash_on_hold", FormatTradeFixed4(book->FrozenCash())},
    {"asset", FormatTradeFixed4(book->Cash() + marketValue)},
    {"fetch_balance", FormatTradeFixed4(enable)},
    {"max_fund_transfer_balance", FormatTradeFixed4(enable)},
    {"tradeday_balance", FormatTradeFixed4(book->Cash())},
    {"fund_account", account.FundAccount},
  };
  WriteRows(out, ordrix::kFunctionQueryFundInfo, {row});
}

// position_str is the paging key, the padded order number: 00000042 for order 42. The three name
// fields carry the same string, with no conversion between them.
CTradeServer::Row CTradeServer::OrderRow(const CTradeAccountBook& book, const T_SimOrder& order)
{
  const CTradeConfig::Account& account = book.Account();
  const std::string name = Prices().GetName(order.ExchangeType, order.StockCode);
  return Row{
    {"position_str", Padded(order.EntrustNo)},
    {"entrust_no", FormatTradeInt(order.EntrustNo)},
    {"stock_account", account.StockAccount},
    {"exchange_type", order.ExchangeType},
    {"exchange_name", ExchangeName(order.ExchangeType)},
    {"stock_code", order.StockCode},
    {"stock_name", name},
    {"stock_namegb", name},
    {"stock_namebig5", name},
    {"entrust_bs", order.Bs},
    {"entrust_bs_description", BsText(order.Bs)},
    {"money_type", account.MoneyType},
    {"money_type_description", MoneyTypeText(account.MoneyType)},
    {"entrust_status", order.Status},
    {"entrust_status_description", StatusText(order.Status)},
    {"entrust_prop", order.Prop},
    {"entrust_prop_description", PropText(order.Prop)},
    {"stock_type", "0"},
    {"stock_type_description", "股票"},
    {"entrust_amount", FormatTradeFixed4(order.Amount)},
    {"entrust_price", FormatTradeFixed4(order.Price)},
    {"init_date", FormatTradeInt(order.Date)},
    {"entrust_time", FormatTradeInt(order.Time)},
    {"business_amount", FormatTradeFixed4(order.DealAmount)},
    {"business_price", FormatTradeFixed4(order.DealPrice)},
    {"business_balance", FormatTradeFixed4(order.DealAmount * order.DealPrice)},
    {"business_time", FormatTradeInt(order.DealTime)},
    {"entrust_way_str", "网上委托"},
    {"remark", order.Remark},
    {"fund_account", account.FundAccount},
  };
}

// Paging goes by the deal number, as one order can have several deals. The amounts are those of
// the single deal: 300 shares at 25.00 give a business_balance of 7500, and entrust_amount repeats
// the 300.
CTradeServer::Row CTradeServer::DealRow(const CTradeAccountBook& book, const T_SimDeal& deal)
{
  const CTradeConfig::Account& account = book.Account();
  const std::string name = Prices().GetName(deal.ExchangeType, deal.StockCode);
  return Row{
    {"position_str", Padded(deal.BusinessNo)},
    {"stock_account", account.StockAccount},
    {"exchange_type", deal.ExchangeType},
    {"exchange_name", ExchangeName(deal.ExchangeType)},
    {"stock_code", deal.StockCode},
    {"stock_name", name},
    {"stock_namegb", name},
    {"stock_namebig5", name},
    {"entrust_bs", deal.Bs},
    {"entrust_bs_description", BsText(deal.Bs)},
    {"money_type", account.MoneyType},
    {"money_type_description", MoneyTypeText(account.MoneyType)},
    {"entrust_prop", deal.Prop},
    {"entrust_prop_description", PropText(deal.Prop)},
    {"stock_type", "0"},
    {"stock_type_description", "股票"},
    {"init_date", FormatTradeInt(deal.Date)},
    {"business_amount", FormatTradeFixed4(deal.Amount)},
    {"business_price", FormatTradeFixed4(deal.Price)},
    {"business_balance", FormatTradeFixed4(deal.Amount * deal.Price)},
    {"business_time", FormatTradeInt(deal.Time)},
    {"business_no", FormatTradeInt(deal.BusinessNo)},
    {"entrust_no", FormatTradeInt(deal.EntrustNo)},
    {"real_type", "0"},
    {"real_type_des", "买卖"},
    {"real_status", "0"},
    {"real_status_description", "成交"},
    {"entrust_way_str", "网上委托"},
    {"fund_account", account.FundAccount},
    {"entrust_amount", FormatTradeFixed4(deal.Amount)},
    {"entrust_status", "8"},
    {"entrust_status_des", StatusText("8")},
    {"business_name", deal.Bs == "B" ? "证券买入" : "证券卖出"},
    {"business_name_en", deal.Bs == "B" ? "Buy" : "Sell"},
    {"business_times", "1"},
  };
}

// Values the holding at the last price: 1000 shares bought at 20.00 with a last price of 25.00 are
// worth 25000 and show an income of 5000. With 400 of them frozen for sale, enable_amount is 600.
CTradeServer::Row CTradeServer::PositionRow(const CTradeAccountBook& book, const T_SimPosition& position)
{
  const CTradeConfig::Account& account = book.Account();
  const std::string name = Prices().GetName(position.ExchangeType, position.StockCode);
  double last = 0;
  Prices().GetLastPrice(position.ExchangeType, position.StockCode, last);
  return Row{
    {"position_str", position.ExchangeType + "." + position.StockCode},
    {"stock_account", account.StockAccount},
    {"exchange_type", position.ExchangeType},
    {"exchange_name", ExchangeName(position.ExchangeType)},
    {"stock_code", position.StockCode},
    {"stock_name", name},
    {"stock_namegb", name},
    {"stock_namebig5", name},
    {"current_amount", FormatTradeFixed4(position.Amount)},
    {"cost_price", FormatTradeFixed4(position.CostPrice)},
    {"enable_amount", FormatTradeFixed4(position.Amount - position.FrozenSell)},
    {"market_value", FormatTradeFixed4(position.Amount * last)},
    {"av_buy_price", FormatTradeFixed4(position.CostPrice)},
    {"keep_cost_price", FormatTradeFixed4(position.CostPrice)},
    {"close_price", FormatTradeFixed4(last)},
    {"income_balance", FormatTradeFixed4((last - position.CostPrice) * position.Amount)},
    {"hand_flag", "0"},
    {"hand_flag_des", "股"},
    {"money_type", account.MoneyType},
    {"money_type_description", MoneyTypeText(account.MoneyType)},
    {"last_price", FormatTradeFixed4(last)},
    {"fund_account", account.FundAccount},
  };
}

// Filters before paging, so request_num counts matching orders. The book has to list its orders by
// ascending number, as Page needs.
void CTradeServer::QueryEntrusts(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  const CTradeAccountBook* book = FindBook(connection.Account);
  const std::string_view code = request.GetValueView(0, "stock_code");
  std::vector<Row> rows;
  for (const T_SimOrder& order : book->Orders())
    if (code.empty() || code == order.StockCode)
      rows.push_back(OrderRow(*book, order));
  WriteRows(out, ordrix::kFunctionQueryEntrusts, Page(std::move(rows), request));
}

void CTradeServer::QueryDeals(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  const CTradeAccountBook* book = FindBook(connection.Account);
  const std::string_view code = request.GetValueView(0, "stock_code");
  const std::string_view entrustNo = request.GetValueView(0, "entrust_no");
  std::vector<Row> rows;
  for (const T_SimDeal& deal : book->Deals())
  {
    // The two filters combine: when both are given, a deal must match the code and the order
    // number.
    if (!code.empty() && code != deal.StockCode)
      continue;
    if (!entrustNo.empty() && ParseTradeInt(entrustNo) != deal.EntrustNo)
      continue;
    rows.push_back(DealRow(*book, deal));
  }
  WriteRows(out, ordrix::kFunctionQueryDeals, Page(std::move(rows), request));
}

void CTradeServer::QueryPositions(Connection& connection, const CTradeReplyTable& request, CTradeRequestTable& out)
{
  const CTradeAccountBook* book = FindBook(connection.Account);
  const std::string_view code = request.GetValueView(0, "stock_code");
  std::vector<Row> rows;
  for (const auto& entry : book->Positions())
  {
    // An entry with no shares left is not a holding and is left out before paging.
    if (entry.second.Amount <= 0)
      continue;
    if (!code.empty() && code != entry.second.StockCode)
      continue;
    rows.push_back(PositionRow(*book, entry.second));
  }
  WriteRows(out, ordrix::kFunctionQueryPositions, Page(std::move(rows), request));
}

// Joins past and current deals in one list. A date of 0 or less leaves that end open, and both
// limits belong to the range.
void CTradeServer::QueryHistoryDeals(Connection& connection, const CTradeReplyTable& request,
                                     CTradeRequestTable& out)
{
  const CTradeAccountBook* book = FindBook(connection.Account);
  const int startDate = ParseTradeInt(request.GetValueView(0, "start_date"));
  const int endDate = ParseTradeInt(request.GetValueView(0, "end_date"));
  const std::string_view code = request.GetValueView(0, "stock_code");
  std::vector<Row> rows;
  auto add = [&](const T_SimDeal& deal, char kind) {
    if ((startDate > 0 && deal.Date < startDate) || (endDate > 0 && deal.Date > endDate))
      return;
    if (!code.empty() && code != deal.StockCode)
      return;
    Row row = DealRow(*book, deal);
    // Dated keys: history before today whatever the numbers, both kinds apart.
    row["position_str"] = FormatTradeInt(deal.Date) + kind + Padded(deal.BusinessNo);
    rows.push_back(std::move(row));
  };
  for (const T_SimDeal& deal : book->HistoryDeals())
    add(deal, 'H');
  for (const T_SimDeal& deal : book->Deals())
    add(deal, 'T');
  // The two lists were added one after the other, but Page needs ascending keys. The date leads
  // the key, then H comes before T on the same day, then the padded number decides.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.at("position_str") < b.at("position_str");
  });
  WriteRows(out, ordrix::kFunctionQueryHistoryDeals, Page(std::move(rows), request));
}
