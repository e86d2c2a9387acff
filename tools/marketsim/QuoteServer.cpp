/*
 * Serves quote clients over TCP: it cuts each connection's byte stream into requests, has the
 * shared answers object build the replies, and sends them in request order, while timers push
 * subscribed data in between. Connection state, the outbox and the fault flags belong to the io
 * thread. Large compressed bodies are packed on a worker, whose result is posted back to the io
 * thread before it is used. Calls from other threads go through RunOnIo(), which blocks until the
 * work has run. Injected faults either set flags that the send paths check or act once on each
 * open connection.
 */
#include "tools/marketsim/QuoteServer.h"

#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/SimConnection.h"

#include "libs/linkhub/WireTypes.h"
#include "platform/core/ByteIO.h"

#include <deque>
#include <future>

// One client. The server's connection set holds it by shared pointer; work that may outlive it
// holds a weak pointer or posts a shared one.
class CQuoteServer::Connection : public CSimConnection<Connection, CQuoteServer, 16384>
{
public:
  using CSimConnection::CSimConnection;

  void Start() { Read(); }
  void OnClosed() { m_server.Remove(this); }

  T_QuoteSessionState State;
  // Follows the latest parsed request, so pushes sent between requests are compressed or not by
  // the same choice.
  bool Compress = false;

  // Answers of this size or more are deflated on the packing thread.
  static constexpr size_t kPackAsideFrom = 64 * 1024;

  // A packet made aside is ready: the answers up to the first one still being made leave.
  void PacketReady(const std::shared_ptr<std::string>& packet)
  {
    // The entry is found by pointer, since several packets can be in the making at once.
    for (auto& [queued, ready] : m_outbox)
      if (queued == packet)
        ready = true;
    FlushOutbox();
  }
  std::map<T_SimKey, uint32_t> LoadSequence;
  double LoadCarry = 0;

private:
  friend CSimConnection;  // its reading loop hands the bytes to Consume()

  void FlushOutbox()
  {
    // Stops at the first unfinished packet. If a 100 KB answer is still being packed and a small
    // one behind it is ready, the small one waits until PacketReady() marks the first.
    while (!m_outbox.empty() && m_outbox.front().second)
    {
      std::string packet = std::move(*m_outbox.front().first);
      m_outbox.pop_front();
      m_server.SendAnswer(shared_from_this(), std::move(packet));
    }
  }

  // The answers in the order of their requests, each with whether its packet is made.
  std::deque<std::pair<std::shared_ptr<std::string>, bool>> m_outbox;

  // Takes the whole requests off the bytes received and answers them.
  void Consume()
  {
    for (;;)
    {
      // Negative means the bytes are no packet, 0 that the packet is still incomplete; the bytes
      // then stay in m_received until more arrive.
      const long length = marketsim::QuoteRequestLength(m_received);
      if (length < 0)
      {
        // Not a packet: the stream cannot be resynchronised.
        Close();
        return;
      }
      if (length == 0)
        return;
      const std::string packet = m_received.substr(0, (size_t)length);
      // Taken off before answering, so each way of leaving this pass, including the posted
      // continuation below, resumes at the next request.
      m_received.erase(0, (size_t)length);
      m_server.m_requests++;
      // Requests arriving now are counted but dropped, so ending the silence does not bring their
      // answers.
      if (m_server.m_silent || m_stalled)
        continue;
      marketsim::T_QuoteRequest request;
      if (!marketsim::ParseQuoteRequest(packet, request))
        continue;
      // Must be set before the answers are packed, because PacketOptions() reads it.
      Compress = request.Compression == linkwire::kCompressRequested;
      std::vector<T_QuoteOut> outs;
      m_server.m_answers.Answer(State, request, outs);
      if (m_server.m_noUpload && (request.WireType == linkwire::kUploadData || request.WireType == linkwire::kUploadOrgExData))
        continue;  // kept, not answered
      bool packedAside = false;
      for (T_QuoteOut& o : outs)
      {
        // Answers echo the request's serial; pushes produced along with them carry all ones, as
        // the timer pushes do.
        const uint32_t serial = o.Direction == linkwire::kDirPush ? 0xFFFFFFFFu : request.Serial;
        auto packet = std::make_shared<std::string>();
        // Queued before it is packed, which reserves its place in the order.
        m_outbox.emplace_back(packet, false);
        if (Compress && o.Body.size() >= kPackAsideFrom)
        {
          m_server.PackAside(shared_from_this(), o.WireType, serial, std::move(o.Body), o.Direction, packet);
          packedAside = true;
        }
        else
        {
          *packet = m_server.Packet(*this, o.WireType, serial, o.Body, o.Direction);
          // Nothing is flushed inside this loop, so the last entry is still this packet.
          m_outbox.back().second = true;
        }
      }
      FlushOutbox();
      if (packedAside && !m_received.empty())
      {
        // The io thread sends what is ready and reads on before it answers the next request here, so that a long
        // answer leaves while the next one is being built.
        auto self = shared_from_this();
        // The captured pointer keeps the connection alive until the handler runs, but it may have
        // been closed by then.
        asio::post(m_socket.get_executor(), [self] {
          if (!self->m_closed)
            self->Consume();
        });
        return;
      }
    }
  }
};

CQuoteServer::CQuoteServer(CMarketSim& sim, std::string name, CQuoteAnswers& answers, T_QuoteServerConfig config)
  : CSimServer(sim, std::move(name)), m_answers(answers), m_config(config)
{
  m_answers.SetRequireAuth(m_config.RequireAuth);
}

CQuoteServer::~CQuoteServer() = default;

void CQuoteServer::OnAccept(asio::ip::tcp::socket socket)
{
  asio::error_code ignored;
  socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  auto connection = std::make_shared<Connection>(*this, std::move(socket));
  // A negative setting leaves the session's own default code page.
  if (m_config.CodePage >= 0)
    connection->State.CodePage = m_config.CodePage;
  m_connections.insert(connection);
  connection->Start();
  // Both timers start with the first connection that needs them and then keep running, even with
  // no clients, until Stop().
  if (!m_pushTimer && m_config.PushIntervalMs > 0)
    StartPushTimer();
  if (!m_loadTimer && m_config.LoadRate > 0)
    StartLoadTimer();
}

void CQuoteServer::Remove(Connection* connection)
{
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
  {
    if (it->get() == connection)
    {
      // Keep the object alive until its handlers have returned.
      auto keep = *it;
      m_connections.erase(it);
      asio::post(Sim().Io(), [keep] {});
      return;
    }
  }
}

marketsim::T_QuotePacketOptions CQuoteServer::PacketOptions(const Connection& c, uint8_t direction) const
{
  marketsim::T_QuotePacketOptions options;
  options.Direction = direction;
  options.CodePage = (uint8_t)c.State.CodePage;
  // The body size from which to compress, or 0 when the client's last request did not ask for
  // compression.
  options.CompressFrom = c.Compress ? m_config.CompressFrom : 0;
  return options;
}

std::string CQuoteServer::Packet(const Connection& c, uint16_t wire, uint32_t serial, const std::string& body,
                                 uint8_t direction)
{
  return marketsim::MakeQuotePacket(wire, serial, body, PacketOptions(c, direction));
}

// Arms a single shot; the handler arms the next one after pushing, so a slow round delays the
// following one instead of overlapping it.
void CQuoteServer::StartPushTimer()
{
  if (m_stopped)
    return;
  if (!m_pushTimer)
    m_pushTimer = std::make_unique<asio::steady_timer>(Sim().Io());
  m_pushTimer->expires_after(std::chrono::milliseconds(m_config.PushIntervalMs));
  m_pushTimer->async_wait([this](const asio::error_code& ec) {
    if (ec || m_stopped)
      return;
    OnPushTimer();
    StartPushTimer();
  });
}

void CQuoteServer::OnPushTimer()
{
  // The timer itself goes on, so pushes resume once the fault is cleared.
  if (m_silent)
    return;
  // A copy: a failed write removes its connection from the set.
  const auto connections = m_connections;
  for (const auto& c : connections)
  {
    if (!c->State.Authenticated && m_config.RequireAuth)
      continue;
    std::vector<T_QuoteOut> outs;
    m_answers.PushPrices(c->State, outs);
    m_answers.PushTicks(c->State, outs);
    m_answers.PushLevel2(c->State, outs);
    m_answers.PushExtensions(c->State, outs);
    // Pushes bypass the outbox and the hold list: they can overtake an answer still being packed
    // and keep flowing while answers are held.
    for (const T_QuoteOut& o : outs)
      c->Send(Packet(*c, o.WireType, 0xFFFFFFFFu, o.Body, linkwire::kDirPush), m_slowMs);
  }
}

void CQuoteServer::StartLoadTimer()
{
  if (m_stopped)
    return;
  if (!m_loadTimer)
    m_loadTimer = std::make_unique<asio::steady_timer>(Sim().Io());
  m_loadTimer->expires_after(std::chrono::milliseconds(10));
  m_loadTimer->async_wait([this](const asio::error_code& ec) {
    if (ec || m_stopped)
      return;
    OnLoadTimer();
    StartLoadTimer();
  });
}

void CQuoteServer::OnLoadTimer()
{
  if (m_silent || m_config.LoadRate <= 0)
    return;
  const auto connections = m_connections;
  for (const auto& c : connections)
  {
    // The timer fires about 100 times a second, and the fraction is carried over. A rate of 250
    // adds 2.5 per tick, giving counts of 2, 3, 2, 3 for each subscribed key.
    c->LoadCarry += m_config.LoadRate / 100.0;
    const int count = (int)c->LoadCarry;
    if (count <= 0)
      continue;
    c->LoadCarry -= count;
    std::string body;
    for (const T_SimKey& key : c->State.Prices)
    {
      m_answers.LoadQuotes(key, count, c->LoadSequence[key], c->State.CodePage, body);
      // Checked after a key's quotes are appended, so a body may pass the limit by up to one key's
      // share.
      if (body.size() > CQuoteAnswers::kMaxPushBody)
      {
        c->Send(Packet(*c, linkwire::kPushPrice, 0xFFFFFFFFu, body, linkwire::kDirPush));
        body.clear();
      }
    }
    if (!body.empty())
      c->Send(Packet(*c, linkwire::kPushPrice, 0xFFFFFFFFu, body, linkwire::kDirPush));
  }
}

void CQuoteServer::RunOnIo(const std::function<void()>& work)
{
  asio::io_context& io = Sim().Io();
  // Waiting on the io thread for a handler of that same thread would never end, and a stopped
  // context would not run the handler, so the work runs directly.
  if (io.get_executor().running_in_this_thread() || io.stopped())
  {
    work();
    return;
  }
  std::promise<void> done;
  // Capturing by reference is valid because this function does not return before the promise is
  // set.
  asio::post(io, [&work, &done] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

void CQuoteServer::SendAnswer(const std::shared_ptr<Connection>& c, std::string packet)
{
  if (m_hold)
    m_held.emplace_back(c, std::move(packet));
  else
    c->Send(std::move(packet), m_slowMs);
}

void CQuoteServer::PackAside(const std::shared_ptr<Connection>& c, uint16_t wire, uint32_t serial, std::string body,
                             uint8_t direction, const std::shared_ptr<std::string>& packet)
{
  // Computed here, on the io thread, so the worker does not read the connection's state.
  const marketsim::T_QuotePacketOptions options = PacketOptions(*c, direction);
  if (!m_packer)
    m_packer = std::make_unique<CSimWorker>();
  asio::io_context& io = Sim().Io();
  // A pending packing job does not keep a closed connection alive; its result is then dropped.
  std::weak_ptr<Connection> weak = c;
  m_packer->Add([&io, weak, wire, serial, body = std::move(body), options, packet] {
    std::string made = marketsim::MakeQuotePacket(wire, serial, body, options);
    // The packet is filled and marked ready on the io thread, the only one that touches the
    // outbox.
    asio::post(io, [weak, packet, made = std::move(made)]() mutable {
      *packet = std::move(made);
      if (auto connection = weak.lock())
        connection->PacketReady(packet);
    });
  });
}

void CQuoteServer::InjectFault(E_SimFault fault, int arg)
{
  RunOnIo([this, fault, arg] { ApplyFault(fault, arg); });
}

// The first switch handles the lasting modes, which stay on until ESF_None; the second acts once
// on each current connection.
void CQuoteServer::ApplyFault(E_SimFault fault, int arg)
{
  using namespace linkwire;
  // A copy, because closing a connection takes it out of the set.
  const auto connections = m_connections;
  switch (fault)
  {
  case ESF_None:
  {
    m_silent = false;
    m_slowMs = 0;
    m_hold = false;
    m_noUpload = false;
    auto held = std::move(m_held);
    m_held.clear();
    // Held answers leave in the order they were held; those of connections gone meanwhile are
    // discarded.
    for (auto& [weak, packet] : held)
      if (auto c = weak.lock())
        c->Send(std::move(packet));
    return;
  }
  case ESF_Hold: m_hold = true; return;
  case ESF_NoUpload: m_noUpload = true; return;
  case ESF_Silent: m_silent = true; return;
  case ESF_Slow: m_slowMs = arg > 0 ? arg : 500; return;
  default: break;
  }
  for (const auto& c : connections)
  {
    marketsim::T_QuotePacketOptions plain;
    plain.CodePage = (uint8_t)c->State.CodePage;
    switch (fault)
    {
    case ESF_Half:
    {
      std::string body;
      platform::ByteWriter(body).U32(1);
      c->SendHalfAndStall(marketsim::MakeQuotePacket(kHeart, 0, body, plain));
      break;
    }
    case ESF_BadMark:
    {
      std::string packet = Packet(*c, kHeart, 0, std::string(4, '\1'), kDirAnswer);
      // Overwritten after packing, so only the first byte of the packet is wrong.
      packet[0] = 0x41;
      c->Send(packet);
      break;
    }
    case ESF_UnknownType: c->Send(marketsim::MakeQuotePacket(kUnknown10000, 0, std::string(8, '\0'), plain)); break;
    case ESF_Malformed:
      // An authentication answer whose 12-byte body is missing.
      c->Send(marketsim::MakeQuotePacket(kAuth, 0, std::string(), plain));
      break;
    case ESF_Corrupt:
    {
      // Marked compressed, but the body is no zlib stream.
      std::string packet = marketsim::MakeQuotePacket(kHeart, 0, std::string(16, '\x5A'), plain);
      packet[kOffCompression] = (char)kCompressZlib;
      c->Send(packet);
      break;
    }
    case ESF_AuthError:
      // With authentication required, the push timer also skips this connection until it
      // authenticates again.
      c->State.Authenticated = false;
      c->Send(Packet(*c, kError, 0, CQuoteAnswers::ErrorBody(31, "会话已失效, 请重新认证", c->State.CodePage), kDirAnswer));
      break;
    case ESF_Kick:
    {
      c->Send(Packet(*c, kKick, 0, CQuoteAnswers::KickBody(c->State.UserId, c->State.Session, "您的账号在别处登录", c->State.CodePage), kDirAnswer));
      // Closes only after the kick packet has gone out, unlike ESF_Drop, which closes at once.
      c->CloseAfterSend();
      break;
    }
    case ESF_Drop: c->Close(); break;
    default: break;
    }
  }
}

int CQuoteServer::ConnectionCount()
{
  int count = 0;
  RunOnIo([this, &count] { count = (int)m_connections.size(); });
  return count;
}

void CQuoteServer::NotifyBlockFileChanged()
{
  RunOnIo([this] {
    for (const auto& c : m_connections)
      c->Send(Packet(*c, linkwire::kPushBlockFileUpdate, 0, std::string(), linkwire::kDirPush));
  });
}

void CQuoteServer::ChangeBlockFile()
{
  // The file is rebuilt before the notice goes out, so a client that fetches it immediately gets
  // the new content.
  RunOnIo([this] { m_answers.ChangeBlockFile(); });
  NotifyBlockFileChanged();
}

void CQuoteServer::Stop()
{
  // Set first, so a timer handler that still runs neither pushes nor arms its timer again.
  m_stopped = true;
  CSimServer::Stop();
  if (m_pushTimer)
    m_pushTimer->cancel();
  if (m_loadTimer)
    m_loadTimer->cancel();
  const auto connections = m_connections;
  for (const auto& c : connections)
    c->Close();
}
