// Memory of the terminal on a live market: the program's main frame logged in to marketsim (its own process, so
// that only the terminal's heap is measured) on loopback, with
// the quote report and the K-line page open, the main-force monitor on the Shanghai A shares, the market radar
// the frame starts, and price alarms on two hundred shares near their prices; the market pushes at its highest
// rate (a push every millisecond and 1,000 quotes a second to every merchandise a link registered). After a
// warm-up the live
// heap (bytes malloc has handed out and not had back) is sampled every five seconds for the soak's length.
// The floor is the same terminal over a market that pushes nothing. Each reports the heap after the
// warm-up, its growth to the end and per minute, the largest sample, the growth of the resident set, and the
// ratio of the heap at the end to the heap after the warm-up (1.00: flat).
//
// QLNX_SOAK_SECONDS (default 180) sets the soak's length, QLNX_SOAK_WARMUP_SECONDS (default 60) the warm-up,
// QLNX_SOAK_PUSH_MS (default 1) the push interval and QLNX_SOAK_LOAD (default 1000) the extra quotes.
// QLNX_SOAK_HOST (default 127.0.0.11) is the loopback address marketsim listens on (its quote servers take
// the ports 8008 and 8018 there). Run it alone on a quiet machine: ./build/bin/app_soak_bench
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "bench/common/GuiBenchMain.h"
#include "features/alarms/AlarmCenter.h"
#include "hub/ViewData.h"
#include "libs/quotehub/DataManager.h"
#include "hub/SmartAttendMerch.h"
#include "hub/ViewDataMessages.h"
#include "ioview/CfmManager.h"
#include "ioview/boards/IoViewMainMonitoring.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/Beep.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/LoginStandIn.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TestPaths.h"
#include "ui/alarms/DlgMainMontiorInfo.h"

namespace {

using Clock = std::chrono::steady_clock;

int Seconds(const char* name, int fallback)
{
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// Bytes in use: the arenas' allocated chunks and the chunks of their own mapping.
double LiveHeapBytes()
{
  const struct mallinfo2 info = mallinfo2();
  return (double)info.uordblks + (double)info.hblkhd;
}

double ResidentBytes()
{
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return (double)resident * (double)::sysconf(_SC_PAGESIZE);
}

// Runs the event loop (waiting for events, not spinning) for up to the time given.
void RunFor(Clock::duration span)
{
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
  if (ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot((int)ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void RunUntil(Clock::time_point until) { RunFor(until - Clock::now()); }

template <class F>
bool RunUntilTrue(F condition, int seconds)
{
  const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
  while (!condition())
  {
    if (Clock::now() > until) return false;
    RunFor(std::chrono::milliseconds(200));
  }
  return true;
}

std::vector<CMerch*> MarketMerchs(CViewData* hub, int marketId)
{
  std::vector<CMerch*> merchs;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId == marketId)
        for (const auto& merch : market->m_aMerchs) merchs.push_back(merch.get());
  return merchs;
}

void EnsureApplication()
{
  if (QCoreApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Asia/Shanghai", 0);
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  EnsureGuiApplication();
}

// A positive number of the environment, as text; the fallback otherwise.
std::string PositiveSetting(const char* name, const char* fallback)
{
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? text : fallback;
}

// The quotes a second marketsim sends to every registered merchandise besides its pushes, and the
// milliseconds between its pushes.
std::string LoadRate() { return PositiveSetting("QLNX_SOAK_LOAD", "1000"); }
std::string PushInterval() { return PositiveSetting("QLNX_SOAK_PUSH_MS", "1"); }

// marketsim as its own program, on the soak's loopback address, with the data folder under the run's folder.
class CSoakMarket
{
public:
  CSoakMarket(const std::filesystem::path& folder, bool pushing) : m_folder(folder), m_bPushing(pushing) {}
  ~CSoakMarket()
  {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
  }
  CSoakMarket(const CSoakMarket&) = delete;
  CSoakMarket& operator=(const CSoakMarket&) = delete;

  // Empty once every server listens, else what went wrong.
  std::string Start()
  {
    const char* host = std::getenv("QLNX_SOAK_HOST");
    m_host = host && *host ? host : "127.0.0.11";
    const std::string program = testpaths::MarketsimBinary();
    const std::string ports = (m_folder / "marketsim.ports").string();
    std::vector<std::string> words = {program,      "--data",     (m_folder / "marketsim").string(),
                                      "--host",     m_host,       "--port-file",
                                      ports,        "--port",     "web=0",
                                      "--push-ms",  m_bPushing ? PushInterval() : "0",
                                      "--load",     m_bPushing ? LoadRate() : "0"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0) return "marketsim did not start";
    if (m_pid == 0)
    {
      // The servers end with the benchmark, however it ends.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(1);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until)
    {
      std::ifstream in(ports);
      std::string name;
      int port = 0;
      while (in >> name >> port) m_ports[name] = port;
      if (m_ports.count("auth")) return {};
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
      {
        m_pid = -1;
        return "marketsim ended (is another one running on " + m_host + " port 8008?)";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "marketsim wrote no port file";
  }
  const std::string& Host() const { return m_host; }
  int PortOf(const std::string& name) const { return m_ports.count(name) ? m_ports.at(name) : 0; }

private:
  std::filesystem::path m_folder;
  bool m_bPushing;
  pid_t m_pid = -1;
  std::string m_host;
  std::map<std::string, int> m_ports;
};

// The document's engines and the demo login at marketsim, as the program has them after its login dialog.
std::string Login(CTavrinDoc& doc, CLoginStandIn& login, const CSoakMarket& market)
{
  namespace fs = std::filesystem;
  const fs::path data = fs::path(testpaths::SourceDir()) / "app/data";
  fs::create_directories("workspace");
  for (const fs::directory_entry& e : fs::directory_iterator(data / "workspace"))
    fs::copy_file(e.path(), fs::path("workspace") / e.path().filename(), fs::copy_options::overwrite_existing);
  fs::create_directories("config");
  fs::copy_file(data / "sys_index.xml", "config/sys_index.xml", fs::copy_options::overwrite_existing);
  const std::string web = std::to_string(market.PortOf("web"));
  CAppTestFolder::Write("config/sys_config.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<APP appname=\"qlnx\"/>\n<ABOUTBOX/>\n"
                        "<CustomCfg defuser=\"demo\" defpwd=\"demo123\"/>\n<WebService Ip=\"" + market.Host() +
                            "\" Port=\"" + web + "\" Url=\"http://" + market.Host() + ":" + web +
                            "/AccHandle.aspx\"/>\n</XMLDATA>\n");
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDNO; });
  CTavrinApp& app = theApp;
  if (!app.LoadSystemConfig()) return "the system configuration did not load";
  app.m_pDocument = &doc;
  if (!doc.OnLogin()) return "the document did not start its engines";
  const std::string error = login.LoginDemo(doc, market.Host(), (uint16_t)market.PortOf("auth"));
  if (!error.empty()) return error;
  doc.InitUserSchemes();
  return {};
}

// state.range(0): 1 the market at its highest rate, 0 the floor (no pushes).
void BM_LiveHeapSoak(benchmark::State& state)
{
  EnsureApplication();
  const bool pushing = state.range(0) != 0;
  const int warmup = Seconds("QLNX_SOAK_WARMUP_SECONDS", 60);
  const int soak = Seconds("QLNX_SOAK_SECONDS", 180);
  platform::SetBeepHook([](UINT) {});
  for (auto _ : state)
  {
    CAppTestFolder folder(pushing ? "qlnx_soak_live" : "qlnx_soak_floor");
    CSoakMarket market(folder.Path(), pushing);
    std::string error = market.Start();
    CTavrinDoc doc;
    CLoginStandIn login;
    if (error.empty()) error = Login(doc, login, market);
    if (!error.empty())
    {
      state.SkipWithError(error.c_str());
      return;
    }
    CViewData* hub = doc.m_pViewData;
    CCfmManager::Instance().SetAppName(L"qlnx");
    CCfmManager::Instance().Initialize(L"demo");
    auto frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
    if (!frame->LoadFrame())
    {
      state.SkipWithError("the main frame did not load");
      return;
    }
    hub->SetOwnerWindow(frame->GetSafeHwnd());
    frame->SendMessage(UM_MainFrame_StartUp, 0, 0);
    frame->MoveWindow(0, 0, 1400, 900);
    frame->ShowWindow(SW_SHOW);
    for (const wchar_t* page : {L"报价列表", L"K线分析"})
      if (!CCfmManager::Instance().OpenCfm(page, true, 0))
      {
        state.SkipWithError("a page did not open");
        return;
      }

    // The main-force monitor on the Shanghai A shares, in a window of its own.
    CWnd host;
    host.CreateEx(0, nullptr, L"monitor", WS_POPUP, CRect(0, 0, 800, 400), nullptr, 0);
    host.ShowWindow(SW_SHOWNA);
    auto monitor = std::make_unique<CIoViewMainMonitoring>();
    monitor->SetViewData(hub);
    monitor->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &host, CRect(0, 0, 780, 380), 10204);
    if (auto* dialog = dynamic_cast<CDlgMainMontiorInfo*>(monitor->GetDialog()))
    {
      dialog->SetPlate(1, 1, L"上证A股");
      dialog->StartStopMonitor();
    }
    monitor->RequestViewData();

    // Price alarms one percent around the price of two hundred Shanghai shares, once their prices came.
    std::vector<CMerch*> shares = MarketMerchs(hub, 1);
    shares.resize(std::min<size_t>(shares.size(), 200));
    for (CMerch* merch : shares) hub->AddExtraAttend(CSmartAttendMerch(merch, EDSTPrice));
    hub->RebuildPushRegistrations();
    RunUntilTrue([&] {
      return std::all_of(shares.begin(), shares.end(), [](CMerch* m) { return m->m_pRealtimePrice != nullptr; });
    }, 60);
    if (CAlarmCenter* alarms = hub->GetAlarmCenter())
    {
      alarms->SetPromptType(CAlarmCenter::KPromptBeep);
      alarms->SetAlarmOn(1);
      for (CMerch* merch : shares)
      {
        if (!merch->m_pRealtimePrice || merch->m_pRealtimePrice->m_fPriceNew <= 0) continue;
        T_AlarmCondition alarm;
        alarm.m_fUp = merch->m_pRealtimePrice->m_fPriceNew * 1.01f;
        alarm.m_fDown = merch->m_pRealtimePrice->m_fPriceNew * 0.99f;
        alarms->AddMerchAlarm(merch, alarm);
      }
    }

    RunUntil(Clock::now() + std::chrono::seconds(warmup));
    const double heapStart = LiveHeapBytes();
    const double residentStart = ResidentBytes();
    double heapMax = heapStart;
    std::vector<std::pair<double, double>> samples;  // seconds after the warm-up, bytes
    const Clock::time_point begin = Clock::now();
    for (int at = 5; at <= soak; at += 5)
    {
      RunUntil(begin + std::chrono::seconds(at));
      const double heap = LiveHeapBytes();
      heapMax = std::max(heapMax, heap);
      if (std::getenv("QLNX_SOAK_TRACE"))
        std::fprintf(stderr, "soak %3d s heap %.1f MiB resident %.1f MiB queue %d\n", at, heap / (1 << 20),
                     ResidentBytes() / (1 << 20), doc.m_pDataManager ? doc.m_pDataManager->GetRespCount() : -1);
      samples.emplace_back((double)at, heap);
    }
    const double heapEnd = LiveHeapBytes();
    // The slope of a least-squares line through the samples, bytes per minute.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : samples)
    {
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double n = (double)samples.size();
    const double slope = n > 1 && n * sxx - sx * sx != 0 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) * 60.0 : 0;
    state.counters["heap_after_warmup_MiB"] = heapStart / (1 << 20);
    state.counters["heap_growth_KiB"] = (heapEnd - heapStart) / 1024;
    state.counters["heap_slope_KiB_per_min"] = slope / 1024;
    state.counters["heap_max_MiB"] = heapMax / (1 << 20);
    state.counters["rss_growth_KiB"] = (ResidentBytes() - residentStart) / 1024;
    state.counters["end_over_warmup"] = heapStart > 0 ? heapEnd / heapStart : 0;
    state.SetLabel(pushing ? "live market, push " + PushInterval() + " ms, load " + LoadRate() + "/s"
                           : "floor: no pushes");

    if (auto* dialog = dynamic_cast<CDlgMainMontiorInfo*>(monitor->GetDialog()))
      if (dialog->IsMonitoring()) dialog->StartStopMonitor();
    // As the program ends: the frame and the views go, objects included, before the document deletes the hub
    // and the alarm centre they hold.
    monitor->DestroyWindow();
    monitor.reset();
    host.DestroyWindow();
    frame->DestroyWindow();
    frame.reset();
    CCfmManager::Instance().Reset();
    doc.ReleaseEngines();
    theApp.m_pDocument = nullptr;
    // The windows the login left outside the frame go while the application is still there.
    CTavrinApp::DestroyLooseWindows();
  }
  platform::SetBeepHook(nullptr);
}

}  // namespace

BENCHMARK(BM_LiveHeapSoak)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return benchgui::Main(argc, argv); }
