// The news server: answers to each request kind as the terminal's parsers read them, scrambled and
// unscrambled with the shared key, checked against feedhub's news unpacker.

#include "libs/feedhub/NewsAnswerUnpacker.h"
#include "model/MmiNewsBase.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/NewsWire.h"
#include "tools/marketsim/SimMarketData.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

namespace {

marketsim::T_NewsRequest Request(uint16_t wire, const marketsim::T_NewsTable& table, std::string& body)
{
  body = table.Encode();
  marketsim::T_NewsRequest r;
  r.WireType = wire;
  r.Serial = 3;
  r.Body = body;
  return r;
}

TEST(NewsServerTest, AnswersEveryKindAsTheClientClassifiesIt)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CTempFolder folder("marketsim_news");
  CMarketSim sim((folder / "sim").string());
  CNewsServer server(sim, data.Market(), settings.News);
  const struct
  {
    std::vector<std::pair<std::string, std::string>> Head;
    int ClassType;  // the news message the client makes of the answer
  } cases[] = {
    {{{"InfoIndex", "2"}, {"BeginPos", "0"}, {"Count", "20"}}, 14},
    {{{"InfoIndex", "10005"}, {"BeginPos", "0"}, {"Count", "10000"}}, 16},
    {{{"InfoIndex", "2"}, {"BeginPos", "0"}, {"Count", "100"}, {"Market", "1"}, {"Code", "600000"}}, 8},
    {{{"InfoIndex", "11"}, {"BeginPos", "0"}, {"Count", "10000"}, {"Market", "2000"}, {"Code", "FX01"}}, 12},
    {{{"InfoIndex", "5"}, {"Count", "200"}, {"Market", "1"}, {"Code", "600000"}, {"TimeType", "2"}, {"Time0", ""}, {"Time1", ""}}, 10},
  };
  for (const auto& c : cases)
  {
    marketsim::T_NewsTable in;
    in.Head = c.Head;
    std::string body;
    uint16_t wire = 0;
    marketsim::T_NewsTable answer;
    ASSERT_TRUE(server.AnswerTable(Request(51, in, body), wire, answer));
    ASSERT_FALSE(answer.Rows.empty());
    marketsim::T_NewsPacketOptions options;
    options.Key = settings.News.Key;
    options.CompressFrom = 64;
    std::string packet = marketsim::MakeNewsPacket(wire, 3, answer.Encode(), options);
    CMmiNewsBase* msg = nullptr;
    long serial = 0;
    const long used = UnPackNewsPack((signed char*)packet.data(), (long)packet.size(), msg, serial);
    EXPECT_EQ(used, (long)packet.size());
    ASSERT_NE(msg, nullptr) << c.ClassType;
    EXPECT_EQ(msg->m_eNewsType, c.ClassType);
    EXPECT_EQ(serial, 3);
    delete msg;
  }
}

}  // namespace
