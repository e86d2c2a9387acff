// marketsim as run.sh runs it: the built program as a child process on free ports with a port file, a login
// through its authentication and quote servers, and a clean stop on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ByteIO.h"
#include "tests/common/TempFolder.h"
#include "tests/marketsim/SimTestClient.h"
#include "tests/porthub/WaitFor.h"
#include "tools/marketsim/AuthCodec.h"
#include "tools/marketsim/AuthConfig.h"
#include "tests/common/TestPaths.h"

extern char** environ;

namespace {

// The child process; killed at the end of the test when it is still running (a failed test).
class CChild
{
public:
  bool Start(const std::vector<std::string>& arguments)
  {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return ::posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
  }
  // The exit status once the child has ended; -1 while it runs.
  int Poll()
  {
    if (m_pid <= 0) return m_status;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = 0;
      m_status = status;
    }
    return m_pid > 0 ? -1 : m_status;
  }
  void Signal(int signal) const
  {
    if (m_pid > 0) ::kill(m_pid, signal);
  }
  ~CChild()
  {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }

private:
  pid_t m_pid = 0;
  int m_status = -1;
};

std::map<std::string, uint16_t> ReadPortFile(const std::string& path)
{
  std::map<std::string, uint16_t> ports;
  std::ifstream in(path);
  std::string name;
  int port = 0;
  while (in >> name >> port) ports[name] = (uint16_t)port;
  return ports;
}

}  // namespace

TEST(MarketsimProgramTest, RunsOnFreePortsWithAPortFileServesALoginAndStopsCleanly)
{
  const CTempFolder folder("marketsim_program");
  const std::string data = (folder / "data").string();
  const std::string portFile = (folder / "ports").string();
  CChild child;
  ASSERT_TRUE(child.Start({testpaths::MarketsimBinary(), "--data", data, "--free-ports", "--port-file", portFile}));
  // The port file appears once every server listens (or the program has ended, which fails below).
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(portFile) || child.Poll() != -1; }, 60000));
  ASSERT_EQ(child.Poll(), -1) << "marketsim ended at its start";
  const std::map<std::string, uint16_t> ports = ReadPortFile(portFile);
  for (const char* server : {"auth", "quote", "quote2", "news", "trade", "web", "control"}) {
    ASSERT_TRUE(ports.count(server)) << server;
    EXPECT_NE(ports.at(server), 0) << server;
  }
  EXPECT_NE(ports.at("quote"), 8008);  // free ports, not the terminal's fixed ones

  // The login: the authentication server hands out the user id and session number...
  CAuthConfig config;
  std::string error;
  ASSERT_TRUE(config.Load(data + "/auth.json", error)) << error;
  CSimTestClient auth("127.0.0.1", ports.at("auth"));
  auth.SendRaw(marketsim::MakeAuthReply(
      1, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?><XMLDATA><Auth Na=\"demo\" Pa=\"demo123\"/></XMLDATA>",
      config.Key, false));
  marketsim::AuthHeader header;
  ASSERT_TRUE(marketsim::ReadAuthHeader(auth.ReadBytes(marketsim::AUTH_HEADER_BYTES), header));
  ASSERT_EQ(header.Type, 1);
  std::string reply;
  ASSERT_TRUE(marketsim::OpenAuthBody(header, auth.ReadBytes(header.BodyLength), config.Key, reply));
  TiXmlDocument xml;
  xml.Parse(reply.c_str());
  const TiXmlElement* user = xml.RootElement() ? xml.RootElement()->FirstChildElement("User") : nullptr;
  ASSERT_NE(user, nullptr) << reply;
  int id = 0, session = 0;
  user->QueryIntAttribute("ID", &id);
  user->QueryIntAttribute("Se", &session);

  // ... by which the quote server accepts the user.
  CSimTestClient quote("127.0.0.1", ports.at("quote"));
  std::string body;
  platform::ByteWriter(body).U32((uint32_t)id).U32((uint32_t)session).FixedText("demo", 20).FixedText("", 20)
      .U32(1).U32(1).U32(0).Zeros(8);
  quote.Send(2, body);
  const T_TestPacket answer = quote.Read();
  EXPECT_EQ(answer.Wire, 2);
  ASSERT_EQ(answer.Body.size(), 12u);
  platform::ByteReader r(answer.Body);
  EXPECT_EQ(r.ReadU32(), (uint32_t)session);

  // SIGTERM stops every server and ends the program with status 0.
  child.Signal(SIGTERM);
  ASSERT_TRUE(WaitFor([&] { return child.Poll() != -1; }, 30000));
  const int status = child.Poll();
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
