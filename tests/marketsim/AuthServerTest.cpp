// The authentication server's answers to requests the terminal never sends; the terminal's own requests
// are exercised end to end by the Passgate tests.

#include "tools/marketsim/AuthConfig.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSim.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <random>

namespace {

// Every test gets its own simulator on a randomly named temporary folder, with one authentication
// server in it. Request builds a packet, the test hands it to Answer, and Open or ErrorCode takes
// the reply apart. Both directions use the key from the same server's Config, so a test never
// needs to know its value.
struct AuthServerFixture : ::testing::Test
{
  AuthServerFixture()
    : folder(std::filesystem::temp_directory_path() / ("marketsim_auth_" + std::to_string(std::random_device()()))),
      sim(folder.string())
  {
    // The simulator takes ownership, so server is a borrowed pointer that must not be deleted
    // here. The static_cast relies on Add returning the object it was given.
    server = static_cast<CAuthServer*>(sim.Add(std::make_unique<CAuthServer>(sim)));
  }
  ~AuthServerFixture() override
  {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The high four bits of flags choose the body's encoding: the default 0x11 gives 1, which
  // scrambles it, and another value sends the XML as it is.
  std::string Request(uint16_t type, const std::string& xml, uint8_t flags = 0x11)
  {
    std::string body = xml;
    const marketsim::AuthKey& key = server->Config().Key;
    if ((flags >> 4) == 1)
    {
      for (size_t i = 0; i < body.size(); ++i)
      {
        // XOR with the key, repeated every 8 bytes, then swap the nibbles: an XOR result of 0x3C
        // goes out as 0xC3. Undoing it takes the reverse order, swap first.
        const uint8_t b = (uint8_t)((uint8_t)body[i] ^ key[i % 8]);
        body[i] = (char)(uint8_t)((b << 4) | (b >> 4));
      }
    }
    std::string packet("\x23\x03", 2);
    // Body length, high byte first: 300 bytes give 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
      packet += (char)(body.size() >> shift);
    packet += std::string(4, '\0');
    packet += (char)(type >> 8);
    packet += (char)type;
    // The explicit length keeps the leading zero bytes; without it the string would end at the
    // first one. With the flags and five zeros after it the header comes to 22 bytes, the offset
    // where Open starts the body.
    packet += std::string("\x00\x00\x00\x01", 4);
    packet += (char)flags;
    packet += std::string(5, '\0');
    return packet + body;
  }

  // Type and text of a reply packet.
  std::pair<uint16_t, std::string> Open(const std::string& packet)
  {
    marketsim::AuthHeader h;
    EXPECT_TRUE(marketsim::ReadAuthHeader(packet, h));
    std::string text;
    EXPECT_TRUE(marketsim::OpenAuthBody(h, std::string_view(packet).substr(22), server->Config().Key, text));
    return {h.Type, text};
  }

  // Gives -1 both when the reply is not of type 50 and when it has no Error element or no Type in
  // it, since a failed query leaves code untouched.
  int ErrorCode(const std::string& packet)
  {
    const auto [type, text] = Open(packet);
    if (type != 50)
      return -1;
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    const TiXmlElement* e = doc.RootElement() ? doc.RootElement()->FirstChildElement("Error") : nullptr;
    int code = -1;
    if (e)
      e->QueryIntAttribute("Type", &code);
    return code;
  }

  // Must stay declared before sim: members are initialised in declaration order, and sim is built
  // from this path.
  std::filesystem::path folder;
  CMarketSim sim;
  CAuthServer* server = nullptr;
};

// XMLDATA is left open, so each request adds its own content and the closing tag.
const char kPrefix[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?><XMLDATA>";

TEST_F(AuthServerFixture, WritesItsDefaultsWithTheDemoAccount)
{
  ASSERT_TRUE(server->IsReady());
  EXPECT_TRUE(std::filesystem::exists(folder / "auth.json"));
  ASSERT_NE(server->Config().FindAccount("demo"), nullptr);
  EXPECT_EQ(server->Config().FindAccount("demo")->Password, "demo123");
}

TEST_F(AuthServerFixture, ErrorReplies)
{
  const struct
  {
    const char* name;
    std::string packet;
    int code;
  } cases[] = {
    {"unknown type", Request(99, std::string(kPrefix) + "</XMLDATA>"), CAuthServer::EAE_UnknownType},
    {"not xml", Request(1, "garbage"), CAuthServer::EAE_BadRequest},
    {"login without Auth", Request(1, std::string(kPrefix) + "</XMLDATA>"), CAuthServer::EAE_BadRequest},
    {"wrong password", Request(1, std::string(kPrefix) + "<Auth Na=\"demo\" Pa=\"x\"/></XMLDATA>"),
     CAuthServer::EAE_WrongPassword},
    {"unknown user id", Request(3, std::string(kPrefix) + "<GetData UID='5'/></XMLDATA>"), CAuthServer::EAE_UnknownUser},
    {"empty new password", Request(4, std::string(kPrefix) + "<ChPass Na='demo' Pa='demo123' NPa=''/></XMLDATA>"),
     CAuthServer::EAE_BadRequest},
    {"short packet", std::string(10, '\x23'), CAuthServer::EAE_BadRequest},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorCode(server->Answer(c.packet)), c.code) << c.name;
  // The empty new password came with the right old one, so this shows that the refused change left
  // the account alone.
  EXPECT_EQ(server->Config().FindAccount("demo")->Password, "demo123");
}

TEST_F(AuthServerFixture, LoginHandsOutASessionNumber)
{
  const auto [type, text] =
    Open(server->Answer(Request(1, std::string(kPrefix) + "<Auth Na=\"demo\" Pa=\"demo123\"/></XMLDATA>")));
  ASSERT_EQ(type, 1);
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  const TiXmlElement* user = doc.RootElement()->FirstChildElement("User");
  ASSERT_NE(user, nullptr);
  int id = 0, session = 0;
  user->QueryIntAttribute("ID", &id);
  user->QueryIntAttribute("Se", &session);
  EXPECT_TRUE(server->CheckSession(id, session));
  EXPECT_FALSE(server->CheckSession(id, session + 1));
}

}  // namespace

namespace {

TEST(AuthLoginNotice, LinksToTheWebServerOfTheRunOrLeavesTheLinkOut)
{
  // An empty web address drops the whole line holding {web} along with its line break, whether
  // that line comes first or last.
  const struct
  {
    const char* text;
    const char* web;
    const char* shown;
  } cases[] = {
      {"欢迎\n使用说明: http://{web}/help", "127.0.0.5:8081", "欢迎\n使用说明: http://127.0.0.5:8081/help"},
      {"欢迎\n使用说明: http://{web}/help", "", "欢迎"},  // no web server: no line that links to none
      {"使用说明: http://{web}/help\n欢迎", "", "欢迎"},
      {"{web} {web}\n", "h:1", "h:1 h:1\n"},
      {"欢迎", "", "欢迎"},
  };
  for (const auto& c : cases) EXPECT_EQ(CAuthConfig::ExpandMessageText(c.text, c.web), c.shown) << c.text;
}

TEST(AuthLoginNotice, AnEarlierNoticeThatLinkedElsewhereIsReplaced)
{
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("marketsim_notice_" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder);
  // A folder written by an earlier version: its notice linked outside the local servers.
  const std::string path = (folder / "auth.json").string();
  std::string error;
  CAuthConfig written;
  // Nothing exists at path yet, so MessageText holds the default notice afterwards. Save takes no
  // path and writes back to this one.
  ASSERT_TRUE(written.Load(path, error)) << error;
  const std::string today = written.MessageText;
  EXPECT_NE(today.find("使用说明: http://{web}/help"), std::string::npos);
  written.MessageText = "本地模拟服务器已为您准备好沪深和香港市场的行情、资讯与模拟交易。\n使用说明: https://example.com/marketsim/help";
  ASSERT_TRUE(written.Save());
  CAuthConfig read;
  ASSERT_TRUE(read.Load(path, error)) << error;
  EXPECT_EQ(read.MessageText, today);
  // A notice of the operator's own stays as written.
  written.MessageText = "自定义通知";
  ASSERT_TRUE(written.Save());
  ASSERT_TRUE(read.Load(path, error)) << error;
  EXPECT_EQ(read.MessageText, "自定义通知");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
