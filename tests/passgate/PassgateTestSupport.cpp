#include "tests/passgate/PassgateTestSupport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>

namespace {

class CStandInServer : public CSimServer
{
public:
  CStandInServer(CMarketSim& sim, const char* name) : CSimServer(sim, name) {}

protected:
  void OnAccept(asio::ip::tcp::socket socket) override
  {
    asio::error_code ignored;
    socket.close(ignored);
  }
};

}  // namespace

CTempWorkFolder::CTempWorkFolder() : m_previous(std::filesystem::current_path())
{
  static std::atomic<int> counter{0};
  std::random_device seed;
  m_path = std::filesystem::temp_directory_path() /
           ("passgate_test_" + std::to_string(seed()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(m_path);
  std::filesystem::current_path(m_path);
}

CTempWorkFolder::~CTempWorkFolder()
{
  std::error_code ec;
  std::filesystem::current_path(m_previous, ec);
  std::filesystem::remove_all(m_path, ec);
}

void CTempWorkFolder::WritePassgateSettings(const std::string& attributes)
{
  std::filesystem::create_directories(m_path / "config");
  std::ofstream(m_path / "config" / "passgate.xml") << "<?xml version=\"1.0\"?>\n<Passgate " << attributes
                                                    << " />\n";
}

void CRecordingSink::Add(Event e)
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_events.push_back(std::move(e));
  m_changed.notify_all();
}

void CRecordingSink::OnAuthSuccess()
{
  if (DuringSuccess)
    DuringSuccess();
  Add({Success, 0, L""});
}

void CRecordingSink::OnAuthError(int32_t code, const wchar_t* text)
{
  Add({Error, code, text ? text : L""});
}

void CRecordingSink::OnUserData()
{
  Add({UserData, 0, L""});
}

void CRecordingSink::OnPasswordChanged()
{
  Add({PasswordChanged, 0, L""});
}

bool CRecordingSink::WaitFor(size_t count)
{
  std::unique_lock<std::mutex> guard(m_lock);
  return m_changed.wait_for(guard, std::chrono::seconds(30), [&] { return m_events.size() >= count; });
}

std::vector<CRecordingSink::Event> CRecordingSink::Events()
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_events;
}

CRecordingSink::Event CRecordingSink::Last()
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_events.empty() ? Event{Error, -1, L"<none>"} : m_events.back();
}

CSimulator::CSimulator(const std::filesystem::path& dataFolder, const std::function<void(CAuthConfig&)>& configure)
  : m_sim(std::make_unique<CMarketSim>(dataFolder.string()))
{
  auto auth = std::make_unique<CAuthServer>(*m_sim);
  // The tests rely on these three breeds and markets, whatever the simulator's defaults become.
  CAuthConfig& config = auth->Config();
  config.BigMarkets = {{0, 0, "上海证券交易所", "SSE"}, {1, 0, "深圳证券交易所", "SZSE"}, {2, 0, "香港交易所", "HKEX"}};
  config.Markets = {{0, 0, "上证", 0, 63}, {1, 1000, "深证", 0, 63}, {2, 2002, "港股", 0, 63}};
  if (configure)
    configure(config);
  config.Save();
  m_sim->Add(std::move(auth));
  m_sim->Add(std::make_unique<CStandInServer>(*m_sim, "quote"));
  m_sim->Add(std::make_unique<CStandInServer>(*m_sim, "news"));
  std::string error;
  if (!m_sim->Start({}, error))
    throw std::runtime_error(error);
  m_sim->StartThread();
}

CSimulator::~CSimulator()
{
  m_sim->Stop();
}

void PrepareLogin(auth::iPassgate* client, uint16_t port, const wchar_t* user, const wchar_t* password)
{
  client->SetServer(L"127.0.0.1", port);
  client->SetProxy(0, L"", 0, L"", L"");
  client->SetOptions(1, 1, 0, 29, "ud", 7, "od");
  client->SetLogin(user, password, L"qlnx", L"");
}
