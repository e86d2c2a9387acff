// Order round trips through the real stack: OrdrixApi and Weftio loaded from the program's folder, the
// trading gateway of marketsim on a loopback port, one entrust request and its reply per round trip.
//
//   BM_OrderRoundTrip  one order at a time: the time per iteration is the round-trip latency; the
//                      counters give round trips per second and the 50th / 99th latency percentiles.
//   BM_OrderPipelined  a window of orders in flight (the argument): order replies per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/TempldateHelperCheck.h"
#include "libs/ordrixapi/OrdrixApi.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"

namespace {

// Both ends share this text: Open parses it into the gateway's config and hands the same text to
// the API with SetTradeKey.
const char kKeyText[] = "0f1e2d3c4b5a6978";

// Zeroes the whole field first and copies at most N - 1 characters, so the last byte stays zero
// and longer text is cut. N comes from the array type, so a plain pointer does not compile here.
template <size_t N>
void Put(char (&field)[N], const char* text)
{
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

// Counts replies; the benchmark thread waits on it.
class CountingSpi : public iOrdrixSpi
{
public:
  void OnConnected(bool ok) override { Note(ok ? 1 : 0, &m_connected); }
  void OnDisconnected() override {}
  void OnRspHeartbeat(const T_OrdrixRspStatus*) override {}
  void OnRspLogin(const T_OrdrixRspStatus* s, const T_OrdrixLoginInfo*) override { Note(s->status == 0, &m_loggedIn); }
  void OnRspChangePassword(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnRspQueryFund(const T_OrdrixRspStatus*, const T_OrdrixFundRow*) override {}
  void OnRspQueryFundInfo(const T_OrdrixRspStatus*, const T_OrdrixFundInfoRow*) override {}
  // Refused orders count as replies too, so a waiter wakes for them instead of running into its
  // timeout; m_failed keeps their number apart.
  void OnRspEntrust(const T_OrdrixRspStatus* s, const T_OrdrixEntrustNo*) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_replies;
    m_failed += s->status != 0;
    m_changed.notify_all();
  }
  void OnRspCancelEntrust(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnRspQueryEntrusts(const T_OrdrixRspStatus*, const T_OrdrixEntrustRow*) override {}
  void OnRspQueryDeals(const T_OrdrixRspStatus*, const T_OrdrixDealRow*) override {}
  void OnRspQueryHistoryDeals(const T_OrdrixRspStatus*, const T_OrdrixHistoryDealRow*) override {}
  void OnRspQueryPositions(const T_OrdrixRspStatus*, const T_OrdrixPositionRow*) override {}
  void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus*, const T_OrdrixOrderPasswordFlag*) override {}
  void OnRspLogout(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}

  // Returns true only when the flag became 1; a refusal (0) and ten seconds without an answer
  // (still -1) both give false. The predicate is tested before sleeping, so a callback that came
  // before this call is not missed.
  bool WaitFlag(int* flag)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [flag] { return *flag >= 0; }) && *flag == 1;
  }
  // Waits until at least count replies came in all.
  bool WaitReplies(long count)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is a total since the session began, not a number of further replies.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_replies >= count; });
  }
  long Replies()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replies;
  }
  long Failed()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
  }

  // -1 means no answer yet, 0 refused, 1 accepted. Nothing sets a flag back to -1, so one object
  // serves one connect and one login.
  int m_connected = -1;
  int m_loggedIn = -1;

private:
  void Note(int value, int* flag)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    *flag = value;
    m_changed.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  long m_replies = 0;
  long m_failed = 0;
};

// The gateway and a logged-in trading API, for one benchmark run.
class Session
{
public:
  bool Open()
  {
    // The process id keeps parallel runs apart. Sessions within one process get the same path, so
    // each must remove it before the next opens.
    m_folder = std::filesystem::temp_directory_path() / ("qlnx_trade_bench_" + std::to_string(::getpid()));
    m_sim = std::make_unique<CMarketSim>(m_folder.string());
    CTradeConfig config;
    config.SetDefaults();
    config.SetOrdersAtOnce();
    config.KeyText = kKeyText;
    ordrix::ParseTradeKey(config.KeyText, &config.Key);
    config.Accounts[0].Cash = 1e12;
    config.Accounts[0].Positions[0].Amount = 1e9;
    m_sim->Add(std::make_unique<CTradeServer>(*m_sim, config));
    std::string error;
    if (!m_sim->Start({{"trade", 0}}, error))
      return false;
    m_sim->StartThread();
    if (!m_loader.Load())
      return false;
    m_api = m_loader.GetObject();
    m_api->SetTradeKey(kKeyText);
    m_api->RegisterSpi(&m_spi);
    T_OrdrixServer server;
    Put(server.host, "127.0.0.1");
    // The gateway was started with port 0 in its list, so the real port has to be asked for after
    // Start.
    server.port = m_sim->PortOf("trade");
    // A zero return is not yet a connection; the outcome arrives through OnConnected, hence the
    // wait. Login below works the same way with a positive return and OnRspLogin.
    if (m_api->Connect(&server) != 0 || !m_spi.WaitFlag(&m_spi.m_connected))
      return false;
    T_OrdrixLoginReq login{};
    Put(login.account, "demo");
    Put(login.password, "demo123");
    return m_api->ReqLogin(&login) > 0 && m_spi.WaitFlag(&m_spi.m_loggedIn);
  }

  // Also cleans up after an Open that stopped halfway, hence the null checks. The API object comes
  // from the loaded library, so it is disconnected before Unload, and the gateway stops only after
  // its client is gone.
  ~Session()
  {
    if (m_api)
      m_api->Disconnect();
    m_loader.Unload();
    if (m_sim)
      m_sim->Stop();
    m_sim.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }

  // Alternating buys and sells that both fill at once, so cash and shares stay level.
  int SendOrder(long n)
  {
    T_OrdrixEntrustReq req{};
    Put(req.fund_account, "880001");
    Put(req.exchange_type, "K");
    Put(req.stock_code, "00700");
    Put(req.entrust_bs, (n & 1) ? "S" : "B");
    Put(req.entrust_prop, "e");
    req.entrust_amount = 100;
    // Order 0 buys 100 at 30, order 1 sells 100 at 20, and so on by the lowest bit of n.
    req.entrust_price = (n & 1) ? 20.0 : 30.0;
    return m_api->ReqEntrust(&req);
  }

  CountingSpi& Spi() { return m_spi; }

private:
  std::filesystem::path m_folder;
  std::unique_ptr<CMarketSim> m_sim;
  // Declared before the loader and so destroyed after it, because the API holds a pointer to this
  // object.
  CountingSpi m_spi;
  CTempldateHelperCheck<iOrdrixApi> m_loader{"OrdrixApi.dll", "GetOrdrixApiObj", 2};
  iOrdrixApi* m_api = nullptr;
};

void BM_OrderRoundTrip(benchmark::State& state)
{
  Session session;
  if (!session.Open())
  {
    state.SkipWithError("gateway session could not be opened");
    return;
  }
  std::vector<double> micros;
  long sent = 0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    // The left side of || finishes first, so sent is already raised for the wait: the first pass
    // sends order 0 and waits for 1 reply.
    if (session.SendOrder(sent++) <= 0 || !session.Spi().WaitReplies(sent))
    {
      state.SkipWithError("order not answered");
      return;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty())
  {
    state.counters["p50_us"] = micros[micros.size() / 2];
    // With 200 samples p50 is index 100 and p99 index 198; with one sample both are index 0.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
  state.counters["round_trips_per_s"] = benchmark::Counter((double)sent, benchmark::Counter::kIsRate);
  state.counters["failed"] = (double)session.Spi().Failed();
}
// The benchmark thread mostly sleeps while waiting, so wall time, not its processor time, must
// govern the iterations and the rate.
BENCHMARK(BM_OrderRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_OrderPipelined(benchmark::State& state)
{
  Session session;
  if (!session.Open())
  {
    state.SkipWithError("gateway session could not be opened");
    return;
  }
  const long window = state.range(0);
  long sent = 0;
  // With a window of 16 the first 16 orders go out without waiting. Before the 17th, if no reply
  // is in, the loop waits for 16 - 16 + 1 = 1 reply.
  for (auto _ : state)
  {
    // Keeps the window full: a new order as soon as one is answered.
    if (sent - session.Spi().Replies() >= window && !session.Spi().WaitReplies(sent - window + 1))
    {
      state.SkipWithError("orders not answered");
      return;
    }
    if (session.SendOrder(sent++) <= 0)
    {
      state.SkipWithError("order not sent");
      return;
    }
  }
  // Collects the orders still in flight, outside the timed loop, so that the failed counter covers
  // every order sent.
  if (!session.Spi().WaitReplies(sent))
    state.SkipWithError("orders not answered");
  state.counters["orders_per_s"] = benchmark::Counter((double)sent, benchmark::Counter::kIsRate);
  state.counters["failed"] = (double)session.Spi().Failed();
}
BENCHMARK(BM_OrderPipelined)->Arg(16)->Arg(64)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
