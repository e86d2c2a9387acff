// The simulator's account web service: its form decoding, its answers for known and unknown accounts and
// one exchange over loopback as the terminal makes it.

#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/WebServer.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Gives each test its own simulator on a fresh folder, with the account and web servers added but
// not started. The random folder name keeps accounts from one run out of another. folder must stay
// declared before sim, because members are initialised in declaration order and sim is built from
// its path.
struct WebServerFixture : ::testing::Test
{
  WebServerFixture()
    : folder(std::filesystem::temp_directory_path() / ("marketsim_web_" + std::to_string(std::random_device()()))),
      sim(folder.string())
  {
    sim.Add(std::make_unique<CAuthServer>(sim));
    // The simulator takes ownership; web is only a borrowed pointer, valid while sim lives.
    web = static_cast<CWebServer*>(sim.Add(std::make_unique<CWebServer>(sim)));
  }
  ~WebServerFixture() override
  {
    // Members outlive the destructor's body, so the simulator has to be stopped explicitly before
    // its folder is deleted.
    sim.Stop();
    std::error_code ec;
    // The error_code overload reports failure without throwing, which inside a destructor would
    // end the process.
    std::filesystem::remove_all(folder, ec);
  }
  // Calls the handler directly, so tests using it need neither a socket nor a started simulator.
  std::string Post(const std::string& body) { return web->Answer("POST", "/AccHandle.aspx", body); }

  std::filesystem::path folder;
  CMarketSim sim;
  CWebServer* web = nullptr;
};

TEST(WebServerFormTest, DecodesFormValues)
{
  // Pairs are split before escapes are decoded: %26 becomes an ampersand inside hqId instead of
  // ending it. Malformed %zz stays as written, and keys are decoded like values.
  auto form = CWebServer::ParseForm("mth=hqyz&hqId=a%20b%26c&x=1+2&empty=&bad=%zz&%E5%BC%A0=%E4%B8%89");
  EXPECT_EQ(form["mth"], "hqyz");
  EXPECT_EQ(form["hqId"], "a b&c");
  EXPECT_EQ(form["x"], "1 2");
  EXPECT_EQ(form["empty"], "");
  EXPECT_EQ(form["bad"], "%zz");
  EXPECT_EQ(form["\xE5\xBC\xA0"], "\xE4\xB8\x89");
  // Eight characters are cut to the last six: 12345678 gives 345678.
  EXPECT_EQ(CWebServer::QuotePassword("12345678"), "345678");
  EXPECT_EQ(CWebServer::QuotePassword("123456"), "123456");
  EXPECT_EQ(CWebServer::QuotePassword("\xE5\xBC\xA0" "123456"), "123456");  // characters, not bytes
}

TEST_F(WebServerFixture, AnswersTable)
{
  // The order of the rows matters, since they share one server: the first login fails, the fourth
  // row creates the account, and the same login succeeds in the sixth.
  const struct
  {
    const char* body;
    bool succ;
  } kCases[] = {
      {"mth=hqyz&hqId=demo&hqPwd=demo&OrgId=003", false},  // not created yet
      {"mth=createHqAcc&clientId=nobody&OrgId=003", false},
      {"mth=createHqAcc&clientId=demo&OrgId=004", false},
      {"mth=createHqAcc&clientId=demo&OrgId=003", true},
      {"mth=hqyz&hqId=demo&hqPwd=wrong&OrgId=003", false},
      {"mth=hqyz&hqId=demo&hqPwd=demo&OrgId=003", true},
      {"mth=other&OrgId=003", false},
  };
  for (const auto& c : kCases)
  {
    const std::string reply = Post(c.body);
    EXPECT_EQ(reply.find("\"result\":\"succ\"") != std::string::npos, c.succ) << c.body << " -> " << reply;
  }
  EXPECT_NE(web->Answer("GET", "/AccHandle.aspx", "").find("fail"), std::string::npos);
  // The body would succeed on the right path, so the path alone causes this refusal.
  EXPECT_NE(web->Answer("POST", "/Other.aspx", "mth=createHqAcc&clientId=demo&OrgId=003").find("fail"),
            std::string::npos);
  // The request line may carry the whole URL.
  EXPECT_NE(web->Answer("POST", "http://127.0.0.1:8081/AccHandle.aspx", "mth=createHqAcc&clientId=demo&OrgId=003")
                .find("succ"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder / "web.json"));
}

TEST_F(WebServerFixture, OneExchangeOverLoopback)
{
  std::string error;
  ASSERT_TRUE(sim.Start({}, error)) << error;
  // The simulator runs on its own thread because the client calls below block this one.
  sim.StartThread();
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), sim.PortOf("web")});
  const std::string body = "mth=createHqAcc&clientId=demo&OrgId=003";
  // Sent in two pieces: the server waits for the whole body.
  const std::string head = "POST /AccHandle.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                           "application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n";
  // The first piece ends after "mth=create", in the middle of a value.
  asio::write(socket, asio::buffer(head + body.substr(0, 10)));
  asio::write(socket, asio::buffer(body.substr(10)));
  std::string reply;
  asio::error_code ec;
  char chunk[1024];
  // Reads until an error, normally end of stream, so the loop relies on the server closing the
  // connection after its reply.
  for (;;)
  {
    const size_t n = socket.read_some(asio::buffer(chunk), ec);
    reply.append(chunk, n);
    if (ec)
      break;
  }
  // rfind from position 0 can match only at the start, making this a prefix test.
  EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
  EXPECT_NE(reply.find("Content-Type: application/json"), std::string::npos);
  EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "{\"result\":\"succ\"}");
}

}  // namespace
