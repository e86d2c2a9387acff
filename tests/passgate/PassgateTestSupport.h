#pragma once
// Shared pieces of the Passgate tests: a temporary working folder, a recording notify sink and the
// simulator's authentication server running in-process on a free loopback port.

#include "libs/passgate/Passgate.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSim.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Creates a fresh folder and makes it the working directory; the destructor goes back and removes it.
class CTempWorkFolder
{
public:
  CTempWorkFolder();
  ~CTempWorkFolder();
  const std::filesystem::path& Path() const { return m_path; }
  // Writes config/passgate.xml in the folder with the given attributes text.
  void WritePassgateSettings(const std::string& attributes);

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_path;
};

// Records every callback of the library, in order; Wait blocks until a count is reached (with a safety
// limit far above any real run, so a broken build fails instead of hanging).
class CRecordingSink : public iAuthNotify, public iAuthUserDataNotify
{
public:
  enum E_Kind
  {
    Success,
    Error,
    UserData,
    PasswordChanged,
  };
  struct Event
  {
    E_Kind Kind;
    int Code;
    std::wstring Text;
  };

  void OnAuthSuccess() override;
  void OnAuthError(int32_t code, const wchar_t* text) override;
  void OnUserData() override;
  void OnPasswordChanged() override;

  bool WaitFor(size_t count);
  std::vector<Event> Events();
  Event Last();
  // Runs inside OnAuthSuccess, on the worker, before the event is recorded.
  std::function<void()> DuringSuccess;

private:
  void Add(Event e);
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<Event> m_events;
};

// The simulator with its authentication server (plus two stand-in servers named "quote" and "news" that
// only accept) on free loopback ports, running on its own thread. Its reply lists three breeds (0, 1, 2)
// with one market each (0, 1000, 2002, every data-service bit) and the configured servers.
class CSimulator
{
public:
  // configure may change the authentication server's configuration before it starts.
  explicit CSimulator(const std::filesystem::path& dataFolder,
                      const std::function<void(CAuthConfig&)>& configure = nullptr);
  ~CSimulator();
  uint16_t AuthPort() const { return m_sim->PortOf("auth"); }
  uint16_t PortOf(const char* name) const { return m_sim->PortOf(name); }
  std::filesystem::path DataFolder() const { return m_sim->DataFolder(); }

private:
  std::unique_ptr<CMarketSim> m_sim;
};

// The default settings of the client for a login against the simulator.
void PrepareLogin(auth::iPassgate* client, uint16_t port, const wchar_t* user, const wchar_t* password);
