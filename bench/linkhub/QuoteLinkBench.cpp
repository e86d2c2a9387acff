// Through the real sockets on loopback, with the local quote server running in-process:
//   BM_LoadQuotesToNotify   quotes per second from the server's load mode (price pushes) to the link
//                           manager's notify object: socket, cutting, the unpack thread's decoding and
//                           the delivery; args: load rate per merchandise per second, merchandise.
//   BM_RequestToNotify      the time from writing a price request (RequestCommData) to its decoded
//                           answer at the notify object, one request at a time.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "libs/linkhub/CommManager.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/QuoteServer.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

constexpr int kMarket = 1;  // 1,250 stocks
constexpr int kServiceId = 1;

// One service (market 1, real-time prices) on one server.
class BenchDirectory : public auth::iServiceDispose
{
public:
  explicit BenchDirectory(int port) : m_port(port) {}
  void FreeBuffer(void* buffer) override { std::free(buffer); }
  void GetUserInfo(auth::_UserInfo* out) override
  {
    std::memset(out, 0, sizeof *out);
    out->Gp = 1;
  }
  void GetMessage(const wchar_t** text, const wchar_t** title) override { *text = *title = L""; }
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetMarketList(auth::_MarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetServerList(auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  const char* GetUserDataText(int) override { return ""; }
  const char* GetOrgDataText(int) override { return ""; }
  const int* GetServiceIdList(int* count) override
  {
    *count = 1;
    return &m_id;
  }
  void GetServiceServerList(int, auth::_ServerInfo** out, int* count) override
  {
    auto* s = static_cast<auth::_ServerInfo*>(std::calloc(1, sizeof(auth::_ServerInfo)));
    std::wcscpy(s->IP, L"127.0.0.1");
    s->Port = m_port;
    s->GP = 1;
    *out = s;
    *count = 1;
  }
  bool HasRight(int, int, int) override { return true; }
  int GetServiceId(int market, int bit) override { return market == kMarket && bit == 8 ? kServiceId : -1; }
  int GetUserDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetOrgDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }

private:
  int m_port;
  int m_id = kServiceId;
};

// Counts the quotes of every price push and times the answers the bench waits for.
class BenchNotify : public CCommManagerNotify
{
public:
  std::atomic<CCommManager*> manager{nullptr};
  std::atomic<long long> quotes{0};
  std::atomic<bool> provided{false};
  std::mutex mutex;
  std::condition_variable answered;
  long lastAnswer = -1;  // serial of the last answer to a price request

  void OnDataServiceConnected(long) override { provided = true; }
  void OnDataServiceDisconnected(long) override { provided = false; }
  void OnServerResponse(long serial, long, CMmiCommBase* msg) override
  {
    if (msg->m_eCommType == ECTPushPrice) quotes += static_cast<CMmiPushPrice*>(msg)->m_aRealtimePrices.GetSize();
    if (msg->m_eCommType == ECTRespRealtimePrice) {
      std::lock_guard<std::mutex> guard(mutex);
      lastAnswer = serial;
      answered.notify_one();
    }
    delete msg;
  }
  void OnServerConnected(long commId) override
  {
    CMmiReqAuth auth;
    auth.m_StrUserName = L"demo";
    T_RequestRet ret;
    manager.load()->RequestCommData(&auth, ret, commId);
  }
  void OnServerDisconnected(long) override {}
  void OnServerLongTimeNoRecvData(long, E_ReConnectType) override {}
};

// The server and an authenticated manager.
class BenchLink
{
public:
  explicit BenchLink(double loadRate)
  {
    m_folder = (std::filesystem::temp_directory_path() / "linkhub-bench").string();
    std::filesystem::create_directories(m_folder);
    T_SimMarketSettings settings;
    settings.Quote.PushIntervalMs = 0;  // only the load mode's pushes
    settings.Quote.LoadRate = loadRate;
    m_data = std::make_unique<CSimMarketData>(settings);
    m_sim = std::make_unique<CMarketSim>(m_folder);
    m_sim->Add(std::make_unique<CQuoteServer>(*m_sim, "quote", m_data->Answers(), settings.Quote));
    std::string error;
    m_sim->Start({}, error);
    m_sim->StartThread();
    m_directory = std::make_unique<BenchDirectory>(m_sim->PortOf("quote"));
    manager = std::make_unique<CCommManager>(notify, m_directory.get());
    notify.manager = manager.get();
    manager->InitAllService(CProxyInfo(), L"demo", L"");
    manager->StartAllService(0);
    while (!notify.provided) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BenchLink()
  {
    manager.reset();
    m_sim->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  // Registers the first count merchandise of the market for price pushes (one request names them all:
  // a registration replaces the connection's earlier one).
  void Register(int count)
  {
    CMmiRegisterPushPrice push;
    push.m_iMarketId = kMarket;
    push.m_StrCode = Code(0);
    for (int i = 1; i < count; ++i) push.m_aMerchMore.Add(CMerchKey(kMarket, Code(i)));
    T_RequestRet ret;
    manager->RequestCommData(&push, ret, -1);
  }
  CString Code(int index)
  {
    const std::vector<int>& merchs = m_data->Catalog().MarketMerchs(kMarket);
    return platform::Utf8ToWide(m_data->Catalog().Merchs()[merchs[index]].Code).c_str();
  }

  BenchNotify notify;
  std::unique_ptr<CCommManager> manager;

private:
  std::string m_folder;
  std::unique_ptr<CSimMarketData> m_data;
  std::unique_ptr<CMarketSim> m_sim;
  std::unique_ptr<BenchDirectory> m_directory;
};

void BM_LoadQuotesToNotify(benchmark::State& state)
{
  BenchLink link((double)state.range(0));
  link.Register((int)state.range(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pushes are flowing
  const long long start = link.notify.quotes.load();
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  state.counters["quotes"] = benchmark::Counter((double)(link.notify.quotes.load() - start), benchmark::Counter::kIsRate);
  state.counters["offered"] = benchmark::Counter((double)state.range(0) * (double)state.range(1));
}
BENCHMARK(BM_LoadQuotesToNotify)
    ->Args({1000, 50})
    ->Args({10000, 50})
    ->Args({40000, 50})
    ->Args({100000, 50})
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RequestToNotify(benchmark::State& state)
{
  BenchLink link(0);
  CMmiReqRealtimePrice req;
  req.m_iMarketId = kMarket;
  req.m_StrCode = link.Code(0);
  for (auto _ : state) {
    T_RequestRet ret;
    if (!link.manager->RequestCommData(&req, ret, -1)) {
      state.SkipWithError("request not written");
      break;
    }
    std::unique_lock<std::mutex> lock(link.notify.mutex);
    link.notify.answered.wait(lock, [&] { return link.notify.lastAnswer == ret.iSerialNo; });
  }
}
BENCHMARK(BM_RequestToNotify)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
