/*
 * Builds one shared set of market data and the simulators that serve it: one per news server, or a
 * single one without news, with all quote servers in the first. The simulators own the servers,
 * while m_quotes and m_news only point to them. Stopping a server is posted to its simulator's io
 * thread and waited for.
 */
#include "tests/linkhub_runtime/SimHarness.h"

#include <atomic>
#include <filesystem>
#include <future>

#include <asio/post.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The process id separates test processes running at the same time, the counter the harnesses
// within one process.
std::string NewFolder()
{
  static std::atomic<int> counter{0};
  const auto path = std::filesystem::temp_directory_path() /
                    ("linkhub-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
  return path.string();
}

// Runs work on the simulator's io thread and waits for it.
void OnIo(CMarketSim& sim, const std::function<void()>& work)
{
  // The lambda may capture locals by reference because the wait outlasts it. Called on the io
  // thread itself, this would wait forever.
  std::promise<void> done;
  asio::post(sim.Io(), [&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace

CSimHarness::CSimHarness(const Options& options)
  : m_folder(options.folder.empty() ? NewFolder() : options.folder), m_ownFolder(options.folder.empty())
{
  T_SimMarketSettings settings;
  settings.Quote.PushIntervalMs = options.pushIntervalMs;
  settings.Quote.LoadRate = options.loadRate;
  settings.News.TitleIntervalMs = 0;
  m_data = std::make_unique<CSimMarketData>(settings);
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  m_data->KeepDayBarsIn((std::filesystem::path(m_folder) / "daybars").string());
  // The flag is read at each check, so RefuseSessions takes effect on running servers.
  m_data->Answers().SetSessionCheck([this](uint32_t, uint32_t) { return !m_refuseSessions.load(); });

  const int sims = options.news ? std::max(1, options.newsServers) : 1;
  for (int s = 0; s < sims; ++s) {
    auto sim = std::make_unique<CMarketSim>(m_folder, "127.0.0.1");
    if (s == 0) {
      for (int i = 0; i < options.quoteServers; ++i) {
        // Index 0 gives "quote", index 1 "quote2".
        const std::string name = i == 0 ? "quote" : "quote" + std::to_string(i + 1);
        auto server = std::make_unique<CQuoteServer>(*sim, name, m_data->Answers(), settings.Quote);
        server->SetHoldPortWhenStopped(true);
        // The pointer is taken before the move below empties the unique_ptr.
        m_quotes.push_back(server.get());
        sim->Add(std::move(server));
      }
    }
    if (options.news) {
      auto server = std::make_unique<CNewsServer>(*sim, m_data->Market(), settings.News);
      m_news.push_back(server.get());
      sim->Add(std::move(server));
    }
    std::string error;
    EXPECT_TRUE(sim->Start({}, error)) << error;
    sim->StartThread();
    m_sims.push_back(std::move(sim));
  }
}

CSimHarness::~CSimHarness()
{
  for (auto& sim : m_sims) sim->Stop();
  m_sims.clear();
  std::error_code ignored;
  if (m_ownFolder) std::filesystem::remove_all(m_folder, ignored);
}

void CSimHarness::StopQuote(size_t index)
{
  CQuoteServer* server = m_quotes.at(index);
  OnIo(*m_sims.front(), [server] { server->Stop(); });
}

void CSimHarness::StopNews(size_t index)
{
  CNewsServer* server = m_news.at(index);
  // Simulator and news server share an index, since each simulator gets one news server.
  OnIo(*m_sims.at(index), [server] { server->Stop(); });
}
