// The quote server's cloud alarms (monitor kind 1) and main-force pushes of a block or a market, over
// loopback with the wire layouts: alarms bound to the session's user, twenty kept, the next and an unreadable
// text refused with the error answer of the request; pushed main-force trades of a market or a merchandise each
// sent once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "libs/linkhub/WireTypes.h"
#include "platform/core/ByteIO.h"
#include "tests/marketsim/SimTestClient.h"
#include "tests/porthub/WaitFor.h"
#include "tools/marketsim/CloudAlarmStore.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/QuoteServer.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

class MonitorChannelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_dir = std::filesystem::temp_directory_path() / ("marketsim_monitor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    T_SimMarketSettings settings;
    settings.DemoSpeed = 60;
    settings.Quote.PushIntervalMs = 50;
    m_data = std::make_unique<CSimMarketData>(settings);
    m_truth = std::make_unique<CSimMarketData>(settings);
    m_data->Answers().SetSessionCheck([](uint32_t user, uint32_t session) { return user == 7 && session == 42; });
    m_store = std::make_unique<marketsim::CCloudAlarmStore>((m_dir / "cloud_alarms.json").string());
    m_data->Answers().SetCloudAlarmStore(m_store.get());
    m_sim = std::make_unique<CMarketSim>(m_dir.string());
    m_server = static_cast<CQuoteServer*>(
        m_sim->Add(std::make_unique<CQuoteServer>(*m_sim, "quote", m_data->Answers(), settings.Quote)));
    std::string error;
    ASSERT_TRUE(m_sim->Start({}, error)) << error;
    m_sim->StartThread();
  }
  void TearDown() override
  {
    m_sim->Stop();
    m_sim.reset();
    m_data->Answers().SetCloudAlarmStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::unique_ptr<CSimTestClient> SignIn()
  {
    auto client = std::make_unique<CSimTestClient>("127.0.0.1", m_server->Port());
    std::string body;
    platform::ByteWriter(body).U32(7).U32(42).FixedText("demo", 20).FixedText("", 20).U32(1).U32(1).U32(0).Zeros(8);
    client->Send(2, body);
    EXPECT_EQ(client->ReadUntil(2).Wire, 2);
    return client;
  }

  std::filesystem::path m_dir;
  std::unique_ptr<CSimMarketData> m_data;
  std::unique_ptr<CSimMarketData> m_truth;
  std::unique_ptr<marketsim::CCloudAlarmStore> m_store;
  std::unique_ptr<CMarketSim> m_sim;
  CQuoteServer* m_server = nullptr;
};

// The text as the terminal sends it: one M element, the claimed user 999, and the terminating zero.
std::string CloudAlarmBody(const std::string& code, const std::string& maxP = "10.5")
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
         "<XMLDATA version=\"1.0\" data=\"MoniterCenter\">\r\n"
         "<AddMonitor UserID='999' UserName='other'>\r\n"
         "<M Market='1' Code='" + code + "' State='1' ValidFlag='1' MaxP='" + maxP +
         "' MName='' SName='' STCode='' Dec='2' BeginTime='' Day='15' Phone='' />\r\n"
         "</AddMonitor>\r\n</XMLDATA>" + std::string(1, '\0');
}

TEST_F(MonitorChannelTest, CloudAlarmsOfTheSessionsUserTwentyKept)
{
  auto client = SignIn();
  const uint16_t wire = linkwire::kMonitorFirst + 1;
  for (uint32_t i = 0; i < 20; ++i) {
    const std::string body = CloudAlarmBody(std::to_string(600000 + i));
    client->Send(wire, body, 100 + i);
    const T_TestPacket answer = client->ReadUntil(wire);
    ASSERT_EQ(answer.Wire, wire) << i;
    EXPECT_EQ(answer.Serial, 100 + i);
    EXPECT_EQ(answer.Body, body);
  }
  // The 21st and an unreadable text: the error answer, with the serial of the request it refuses.
  for (const std::string& body : {CloudAlarmBody("600020"), CloudAlarmBody("600021", "x"), std::string("<M/>\0", 5)}) {
    client->Send(wire, body, 200);
    const T_TestPacket error = client->ReadUntil(linkwire::kError);
    EXPECT_EQ(error.Wire, linkwire::kError);
    EXPECT_EQ(error.Serial, 200u);
  }
  const auto kept = m_store->OfUser(7);
  ASSERT_EQ(kept.size(), 20u) << "bound to the session's user, not to the text's";
  EXPECT_TRUE(m_store->OfUser(999).empty());
  EXPECT_EQ(kept[3].Code, "600003");
  EXPECT_DOUBLE_EQ(kept[3].MaxP, 10.5);
  // Kept in the data folder: a new store reads them back.
  marketsim::CCloudAlarmStore reread((m_dir / "cloud_alarms.json").string());
  EXPECT_EQ(reread.OfUser(7).size(), 20u);
}

TEST(CloudAlarmStore, AlarmsExpireAfterFifteenDays)
{
  marketsim::CCloudAlarmStore store;
  const std::string text = CloudAlarmBody("600000");
  for (int i = 0; i < 20; ++i) ASSERT_EQ(store.Add(5, text, 1000), marketsim::CCloudAlarmStore::EAdded);
  EXPECT_EQ(store.Add(5, text, 1000 + marketsim::CCloudAlarmStore::kKeepMs - 1), marketsim::CCloudAlarmStore::EFull);
  EXPECT_EQ(store.Add(6, text, 1000), marketsim::CCloudAlarmStore::EAdded) << "another user has room";
  EXPECT_EQ(store.Add(5, text, 1000 + marketsim::CCloudAlarmStore::kKeepMs), marketsim::CCloudAlarmStore::EAdded);
  EXPECT_EQ(store.OfUser(5).size(), 1u);
}

TEST_F(MonitorChannelTest, MainForceTradesArePushedEachOnce)
{
  // Plug-in 1009: records {u16 market, text 10 code, u16 kind}; kind 2 with an empty code names a market or a
  // block, with a code one merchandise.
  const struct
  {
    int market;
    const char* code;
  } kRegistrations[] = {{1, ""}, {1, "600000"}, {1001, "000002"}};
  for (const auto& c : kRegistrations) {
    SCOPED_TRACE(std::to_string(c.market) + "/" + c.code);
    auto client = SignIn();
    std::string body;
    platform::ByteWriter(body).U16((uint16_t)c.market).FixedText(c.code, 10).U16(2);
    client->Send(1009, body);
    ASSERT_EQ(client->ReadUntil(1009).Wire, 1009);
    // The wire gives a trade's time in whole seconds, so two trades of one merchandise may read alike: a trade
    // counts as sent twice when its reading comes more often than the market holds trades that read so.
    std::map<std::tuple<std::string, uint32_t, float, float>, int> seen;
    int pushes = 0, strangers = 0;
    const bool enough = WaitFor([&] {
      const T_TestPacket p = client->ReadUntil(1013);
      if (p.Wire != 1013) return true;
      ++pushes;
      // Records {i16 market, text 10 code, u16 n, n x {u32 time, f32 price, f32 volume, u8 direction}}.
      platform::ByteReader r(p.Body);
      while (r.Remaining() >= 14) {
        EXPECT_EQ((int16_t)r.ReadU16(), c.market);
        std::string code;
        r.FixedText(10, code);
        if (*c.code && code != c.code) ++strangers;
        const int n = r.ReadU16();
        EXPECT_GT(n, 0) << "a record without trades";
        for (int i = 0; i < n && r.Remaining() >= 13; ++i) {
          const uint32_t time = r.ReadU32();
          const float price = r.ReadF32(), volume = r.ReadF32();
          r.ReadU8();
          ++seen[{code, time, price, volume}];
        }
      }
      return seen.size() >= 5 && pushes >= 3;
    }, 60000);
    EXPECT_TRUE(enough) << seen.size() << " trades in " << pushes << " pushes";
    EXPECT_EQ(strangers, 0);
    // The same market built apart from the server's (the market is a function of its settings) tells how many
    // trades of the day read alike.
    std::map<std::tuple<std::string, uint32_t, float, float>, int> held;
    const int64_t far = INT64_C(1) << 50;
    for (const auto& [trade, count] : seen) {
      const std::string& code = std::get<0>(trade);
      if (held.count(trade)) continue;
      const T_SimMerch* merch = m_truth->Catalog().Find(c.market, code);
      ASSERT_NE(merch, nullptr) << code;
      const int64_t day = std::get<1>(trade) / 86400;
      for (const T_SimTick& t : m_truth->Market().Ticks(*merch, day, 0, far, far))
        ++held[{code, (uint32_t)(t.TimeMs / 1000), t.Price, t.Volume}];
      for (const auto& [other, n] : seen)
        if (std::get<0>(other) == code) held.try_emplace(other, 0);
    }
    int duplicates = 0;
    for (const auto& [trade, count] : seen)
      if (count > held[trade]) duplicates += count - held[trade];
    EXPECT_EQ(duplicates, 0);
  }
}

}  // namespace
