// The quote server over loopback: session, directories, series, prices, pushes, faults, and linkhub's
// own decoder reading its answers.

#include "tests/marketsim/SimTestClient.h"
#include "tests/porthub/WaitFor.h"

#include "libs/linkhub/PackFrame.h"
#include "model/MmiCommBase.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommPlugIn.h"
#include "model/FinanceData.h"
#include "model/MerchInfo.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"
#include "tools/marketsim/MarketSim.h"
#include "libs/linkhub/WireTypes.h"
#include "tools/marketsim/QuoteServer.h"
#include "tools/marketsim/QuoteWire.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/TradeAccountBook.h"
#include "tools/marketsim/UserDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include <filesystem>
#include <functional>
#include <future>
#include <vector>

namespace {

class QuoteServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_dir = std::filesystem::temp_directory_path() / ("marketsim_quote_" + std::to_string(::getpid()));
    T_SimMarketSettings settings;
    settings.DemoSpeed = 60;  // a market minute per second, so pushes have something to carry
    settings.Quote.PushIntervalMs = 50;
    m_data = std::make_unique<CSimMarketData>(settings);
    m_data->Answers().SetSessionCheck([](uint32_t user, uint32_t session) { return user == 7 && session == 42; });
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
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  // Runs work on the simulator's io thread, whose market caches are not locked, and waits for it.
  void OnIo(const std::function<void()>& work)
  {
    std::promise<void> done;
    asio::post(m_sim->Io(), [&work, &done] {
      work();
      done.set_value();
    });
    done.get_future().wait();
  }

  std::unique_ptr<CSimTestClient> Login()
  {
    auto client = std::make_unique<CSimTestClient>("127.0.0.1", m_server->Port());
    std::string body;
    platform::ByteWriter(body).U32(7).U32(42).FixedText("demo", 20).FixedText("", 20).U32(1).U32(1).U32(0).Zeros(8);
    client->Send(2, body);
    const T_TestPacket answer = client->Read();
    EXPECT_EQ(answer.Wire, 2);
    EXPECT_EQ(answer.Body.size(), 12u);
    // The market state follows every login unasked: one byte, 1 trading or 0 closed.
    const T_TestPacket state = client->Read();
    EXPECT_EQ(state.Wire, 1008);
    EXPECT_EQ(state.Body.size(), 1u);
    EXPECT_LE(state.Body.empty() ? 0 : (unsigned char)state.Body[0], 1);
    return client;
  }

  std::filesystem::path m_dir;
  std::unique_ptr<CSimMarketData> m_data;
  std::unique_ptr<CMarketSim> m_sim;
  CQuoteServer* m_server = nullptr;
};

uint32_t ErrorCode(const T_TestPacket& p)
{
  platform::ByteReader r(p.Body);
  return r.ReadU32();
}

TEST_F(QuoteServerTest, SessionNeedsAuthentication)
{
  CSimTestClient client("127.0.0.1", m_server->Port());
  client.Send(1, std::string(4, '\1'));
  EXPECT_EQ(client.Read().Wire, 1);  // the heartbeat needs no login
  client.Send(207, CSimTestClient::Key(1, "600000"));
  T_TestPacket p = client.Read();
  EXPECT_EQ(p.Wire, 300);
  EXPECT_EQ(ErrorCode(p), 31u);
  std::string bad;
  platform::ByteWriter(bad).U32(7).U32(41).Zeros(60);
  client.Send(2, bad);
  p = client.Read();
  EXPECT_EQ(p.Wire, 300);
  EXPECT_EQ(ErrorCode(p), 2u);
  // The speed test comes back unchanged.
  std::string test;
  platform::ByteWriter(test).U32(20).U32(0xABCD);
  client.Send(400, test);
  EXPECT_EQ(client.Read().Body, test);
}

TEST_F(QuoteServerTest, MarketInfoDescribesEveryMarket)
{
  auto client = Login();
  std::string body;
  for (const auto& m : CMarketCatalog::Markets())
    platform::ByteWriter(body).U16((uint16_t)m.Id).U8((uint8_t)m.Breed);
  client->Send(50, body);
  const T_TestPacket p = client->Read();
  ASSERT_EQ(p.Wire, 50);
  platform::ByteReader r(p.Body);
  size_t count = 0;
  while (r.Remaining() >= 3)
  {
    const size_t start = r.Position();
    const uint16_t length = r.ReadU16();
    EXPECT_EQ(r.ReadU8(), 0);
    const uint16_t id = r.ReadU16();
    const T_SimMarket* m = CMarketCatalog::FindMarketInfo(id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(length, 3 + 119 + 8 * m->Sessions.size());
    r.Seek(start + 3 + 12);
    uint32_t previous = 0;
    for (int i = 0; i < 12; ++i)
    {
      const uint32_t day = r.ReadU32();
      EXPECT_GT(day, previous);
      EXPECT_EQ(day % 86400, 0u);
      previous = day;
    }
    r.Seek(start + 3 + 118);
    EXPECT_EQ(r.ReadU8(), m->Sessions.size());
    r.Seek(start + length);
    ++count;
  }
  EXPECT_EQ(count, CMarketCatalog::Markets().size());
}

TEST_F(QuoteServerTest, MerchandiseListsCarryNames)
{
  auto client = Login();
  client->Send(51, CSimTestClient::Key(0, "-1"));
  const T_TestPacket p = client->Read();
  ASSERT_EQ(p.Wire, 51);
  platform::ByteReader r(p.Body);
  bool foundIndex = false;
  size_t count = 0;
  while (r.Remaining() > 0)
  {
    const size_t start = r.Position();
    const uint16_t length = r.ReadU16();
    const uint16_t offset = r.ReadU16();
    EXPECT_EQ(r.ReadU16(), 0);
    const std::string code = r.ReadFixedText(16);
    const uint32_t bits = r.ReadU32();
    EXPECT_TRUE(bits & 2);
    r.Seek(start + offset);
    const std::string name = r.ReadFixedText(20);
    if (code == "000001")
    {
      foundIndex = true;
      EXPECT_EQ(platform::GbkToWide(name), L"上证指数");
    }
    r.Seek(start + length);
    ++count;
  }
  EXPECT_TRUE(foundIndex);
  EXPECT_EQ(count, m_data->Catalog().MarketMerchs(0).size());
}

TEST_F(QuoteServerTest, KLinesOfEveryPeriod)
{
  auto client = Login();
  const struct
  {
    uint16_t Period;
    uint8_t Range;
    uint32_t Count;
    size_t AtLeast;
  } cases[] = {
    {1, 2, 300, 240}, {2, 2, 100, 48}, {3, 2, 20, 8}, {10, 2, 2000, 2000}, {20, 2, 60, 60}, {10, 1, 5, 5},
  };
  const uint32_t now = (uint32_t)(m_data->Clock().Now());
  for (const auto& c : cases)
  {
    std::string body;
    platform::ByteWriter w(body);
    w.U16(c.Period).U16(1).FixedText("600000", 16).U8(c.Range);
    w.U32(c.Range == 1 ? now - 86400 * 365 : now).U32(c.Count);
    client->Send(152, body);
    const T_TestPacket p = client->Read();
    ASSERT_EQ(p.Wire, 152) << c.Period;
    platform::ByteReader r(p.Body);
    r.Skip(18);
    EXPECT_EQ(r.ReadU32(), c.Period);
    r.Seek(34);
    const size_t bars = r.Remaining() / 40;
    EXPECT_GE(bars, c.AtLeast) << c.Period;
    EXPECT_LE(bars, c.Count) << c.Period;
    uint32_t previous = 0;
    for (size_t i = 0; i < bars; ++i)
    {
      const uint32_t time = r.ReadU32();
      const float open = r.ReadF32(), high = r.ReadF32(), low = r.ReadF32(), close = r.ReadF32();
      r.Skip(20);
      EXPECT_GT(time, previous);
      EXPECT_LE(low, std::min(open, close));
      EXPECT_GE(high, std::max(open, close));
      previous = time;
    }
  }
}

// A time range from 1970 (what a download shows without local data): minute bars are walked back from the range's
// end, so they arrive, the newest of the range and no more than an answer carries; day bars begin at the history.
TEST_F(QuoteServerTest, KLineTimeRangeFrom1970BringsTheNewestBars)
{
  auto client = Login();
  const uint32_t now = (uint32_t)(m_data->Clock().Now());
  auto ask = [&](uint16_t period, uint32_t from, uint32_t to) {
    std::string body;
    platform::ByteWriter w(body);
    w.U16(period).U16(1).FixedText("600000", 16).U8(0).U32(from).U32(to);
    client->Send(152, body);
    const T_TestPacket p = client->Read();
    EXPECT_EQ(p.Wire, 152) << period;
    std::vector<uint32_t> times;
    platform::ByteReader r(p.Body);
    r.Seek(34);
    while (r.Remaining() >= 40) {
      times.push_back(r.ReadU32());
      r.Skip(36);
    }
    return times;
  };
  const std::vector<uint32_t> minutes = ask(1, 0, now);
  ASSERT_FALSE(minutes.empty());
  EXPECT_LE(minutes.size(), 20000u);
  EXPECT_GT(minutes.back(), now - 10 * 86400);  // the newest days
  for (size_t i = 1; i < minutes.size(); ++i) EXPECT_GT(minutes[i], minutes[i - 1]);
  // Within a short range, every bar of it.
  const std::vector<uint32_t> week = ask(1, now - 7 * 86400, now);
  ASSERT_FALSE(week.empty());
  EXPECT_GE(week.front(), now - 7 * 86400);

  const std::vector<uint32_t> days = ask(10, 0, now);
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days, ask(10, (uint32_t)(days.front() - 86400 * 30), now));  // nothing before the history start
  EXPECT_GT(days.back(), now - 10 * 86400);
}

// Long answers are deflated aside while later requests are answered; the answers still leave in the order of the
// requests, and each packet holds the bytes the io thread would have made. Asked in one write, compressed: two whole
// histories of day bars, each followed by a heartbeat.
TEST_F(QuoteServerTest, LongAnswersLeaveInTheOrderOfTheirRequests)
{
  auto client = Login();
  const uint32_t now = (uint32_t)(m_data->Clock().Now());
  auto packetOf = [](uint16_t wire, uint32_t serial, const std::string& body, uint8_t compression) {
    return CSimTestClient::Packet(wire, body, serial, compression);
  };
  auto history = [&](const char* code) {
    std::string body;
    platform::ByteWriter(body).U16(10).U16(1).FixedText(code, 16).U8(0).U32(0).U32(now);
    return body;
  };
  const std::string heartbeat(4, '\1');
  client->SendRaw(packetOf(152, 11, history("600000"), linkwire::kCompressRequested) +
                  packetOf(1, 12, heartbeat, linkwire::kCompressRequested) +
                  packetOf(152, 13, history("600004"), linkwire::kCompressRequested) +
                  packetOf(1, 14, heartbeat, linkwire::kCompressRequested));
  struct T_Expected
  {
    uint32_t serial;
    uint16_t wire;
    bool deflated;
  };
  for (const T_Expected& expected : {T_Expected{11, 152, true}, T_Expected{12, 1, false}, T_Expected{13, 152, true},
                                     T_Expected{14, 1, false}}) {
    SCOPED_TRACE(expected.serial);
    T_TestPacket p = client->Read();
    while (p.Serial == 0xFFFFFFFFu && p.Mark != 0) p = client->Read();  // pushes in between
    EXPECT_EQ(p.Serial, expected.serial);
    EXPECT_EQ(p.Wire, expected.wire);
    EXPECT_EQ(p.Compression == linkwire::kCompressZlib, expected.deflated);
    if (!expected.deflated) continue;
    EXPECT_GT(p.Body.size(), 3000u * 40);  // the whole history
    marketsim::T_QuotePacketOptions options;
    options.Direction = linkwire::kDirAnswer;
    options.CodePage = p.CodePage;
    options.CompressFrom = m_server->Config().CompressFrom;
    EXPECT_EQ(p.Raw, marketsim::MakeQuotePacket(p.Wire, p.Serial, p.Body, options));
  }
}

// A count back from a time, for each base kind: oldest first and nothing after that time. A 60-minute request for
// 9,999 bars gives what the server's scan of 400 trading days holds (four bars a day), and the client pages on from
// its oldest bar.
TEST_F(QuoteServerTest, KLineCountBackEndsAtItsTime)
{
  auto client = Login();
  const uint32_t at = (uint32_t)(m_data->Clock().Now()) - 10 * 86400;
  auto ask = [&](uint16_t period, uint32_t time, uint32_t count) {
    std::string body;
    platform::ByteWriter w(body);
    w.U16(period).U16(1).FixedText("600000", 16).U8(2).U32(time).U32(count);
    client->Send(152, body);
    const T_TestPacket p = client->Read();
    EXPECT_EQ(p.Wire, 152) << period;
    std::vector<uint32_t> times;
    platform::ByteReader r(p.Body);
    r.Seek(34);
    while (r.Remaining() >= 40) {
      times.push_back(r.ReadU32());
      r.Skip(36);
    }
    return times;
  };
  for (uint16_t period : {1, 2, 3, 10, 20}) {
    const std::vector<uint32_t> times = ask(period, at, 200);
    ASSERT_FALSE(times.empty()) << period;
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_LE(times[i], at) << period;
      if (i > 0) {
        EXPECT_GT(times[i], times[i - 1]) << period;
      }
    }
  }
  // Day and month counts back are the newest bars of the whole history up to that time, bar for bar, whatever span
  // the server builds to find them.
  const struct
  {
    uint16_t period;
    uint32_t count;
  } spans[] = {{10, 5}, {10, 300}, {10, 700}, {20, 30}};
  for (const auto& c : spans) {
    std::vector<uint32_t> expected;
    OnIo([&] {
      CSyntheticMarket& market = m_data->Market();
      const T_SimMerch& m = *m_data->Catalog().Find(1, "600000");
      const int64_t nowMs = market.Clock().NowMs();
      const int64_t day = CMarketClock::DayOf((int64_t)at);
      const auto all = c.period == 10 ? market.DayBars(m, market.HistoryStartDay(), day, nowMs)
                                      : market.MonthBars(m, market.HistoryStartDay(), day, nowMs);
      for (size_t i = all.size() > c.count ? all.size() - c.count : 0; i < all.size(); ++i)
        expected.push_back((uint32_t)all[i].Time);
    });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ask(c.period, at, c.count), expected) << c.period << " " << c.count;
  }
  const std::vector<uint32_t> hours = ask(3, at, 9999);
  EXPECT_GT(hours.size(), 1000u);
  EXPECT_LE(hours.size(), 400u * 4u);
  // The next page, counted back from the oldest bar held, goes further back in time.
  const std::vector<uint32_t> older = ask(3, hours.front() - 1, 9999);
  if (!older.empty())
  {
    EXPECT_LT(older.back(), hours.front());
  }
}

TEST_F(QuoteServerTest, PricesTicksLevel2AndReports)
{
  auto client = Login();
  client->Send(207, CSimTestClient::Key(1, "600000") + CSimTestClient::Key(2005, "HSI") + CSimTestClient::Key(2002, "00001"));
  T_TestPacket p = client->Read();
  ASSERT_EQ(p.Wire, 207);
  platform::ByteReader r(p.Body);
  int records = 0;
  while (r.Remaining() >= 46)
  {
    const size_t start = r.Position();
    const uint16_t length = r.ReadU16();
    EXPECT_EQ(r.ReadU16(), 46);
    r.Seek(start + 30);
    const uint32_t w1 = r.ReadU32();
    EXPECT_TRUE(w1 & 2);  // the latest price is there
    r.Seek(start + 46 + 1);
    EXPECT_GT(r.ReadF32(), 0.0f);
    r.Seek(start + length);
    ++records;
  }
  EXPECT_EQ(records, 3);

  std::string ticks;
  platform::ByteWriter(ticks).U8(7).U16(1).FixedText("600000", 16).U8(2).U32((uint32_t)m_data->Clock().Now()).U32(50);
  client->Send(151, ticks);
  p = client->Read();
  ASSERT_EQ(p.Wire, 151);
  EXPECT_EQ((p.Body.size() - 30) % 24, 0u);
  EXPECT_GT(p.Body.size(), 30u);

  client->Send(201, CSimTestClient::Key(2002, "00001"));
  p = client->Read();
  ASSERT_EQ(p.Wire, 201);
  EXPECT_GE(p.Body.size(), 45u + 3 * 8);

  std::string report;
  platform::ByteWriter(report).U16(1).U8(0).U8(1).U32(0).U32(20);
  client->Send(150, report);
  p = client->Read();
  ASSERT_EQ(p.Wire, 150);
  EXPECT_EQ(p.Body.size(), 12u + 20 * 18);

  std::string snapshot;
  platform::ByteWriter(snapshot).U16(0);
  client->Send(153, snapshot);
  p = client->Read();
  ASSERT_EQ(p.Wire, 153);
  ASSERT_EQ(p.Body.size(), 6u);
}

TEST_F(QuoteServerTest, FilesAreSentUnlessCurrent)
{
  auto client = Login();
  std::string request;
  platform::ByteWriter(request).U32(0);
  client->Send(54, request);
  T_TestPacket p = client->Read();
  ASSERT_EQ(p.Wire, 54);
  platform::ByteReader r(p.Body);
  r.Skip(4);
  const uint32_t length = r.ReadU32();
  ASSERT_GT(length, 2u);
  const std::string file = p.Body.substr(8, length - 2);
  EXPECT_NE(file.find("XMLDATA"), std::string::npos);
  std::string again;
  platform::ByteWriter(again).U32(platform::Crc32(file));
  client->Send(54, again);
  p = client->Read();
  EXPECT_EQ(p.Body.size(), 8u);

  for (uint8_t kind : {0, 1})
  {
    std::string body;
    platform::ByteWriter(body).U16(1).FixedText("600000", 16).U8(kind).U32(0);
    client->Send(53, body);
    p = client->Read();
    ASSERT_EQ(p.Wire, 53);
    platform::ByteReader f(p.Body);
    f.Skip(19);
    const uint32_t crc = f.ReadU32();
    const uint32_t size = f.ReadU32();
    ASSERT_GT(size, 0u);
    if (kind == 0)
    {
      EXPECT_EQ(size % 36, 0u);
    }
    EXPECT_EQ(crc, platform::Crc32(p.Body.substr(27)));
  }
}

TEST_F(QuoteServerTest, BlockFileChangesWithANewCrcAndAPush)
{
  auto client = Login();
  auto fetch = [&](uint32_t crc) {
    std::string request;
    platform::ByteWriter(request).U32(crc);
    client->Send(54, request);
    const T_TestPacket p = client->ReadUntil(54);
    EXPECT_EQ(p.Wire, 54);
    platform::ByteReader r(p.Body);
    r.Skip(4);
    const uint32_t length = r.ReadU32();
    return length >= 2 ? p.Body.substr(8, length - 2) : std::string();
  };
  const std::string first = fetch(0);
  // The prefix block is written as its pattern, the whole markets as "*".
  EXPECT_NE(first.find("<m c=\"6000*\" m=\"1\"/>"), std::string::npos);
  EXPECT_NE(first.find("<m c=\"*\" m=\"1\"/>"), std::string::npos);
  const T_SimBlock* prefix = m_data->Files().FindBlock(7008);
  ASSERT_NE(prefix, nullptr);
  EXPECT_EQ(prefix->Members.size(), 100u);
  const size_t redChips = m_data->Files().FindBlock(7900)->Members.size();

  m_server->ChangeBlockFile();
  EXPECT_EQ(client->ReadUntil(255).Wire, 255);
  EXPECT_EQ(m_data->Files().FindBlock(7900)->Members.size(), redChips + 1);
  const std::string second = fetch(platform::Crc32(first));
  ASSERT_FALSE(second.empty());
  EXPECT_NE(platform::Crc32(second), platform::Crc32(first));
  EXPECT_EQ(m_data->Answers().LastBlockFileCrc(), platform::Crc32(first));
  EXPECT_TRUE(fetch(platform::Crc32(second)).empty());
  EXPECT_EQ(m_data->Answers().BlockFileRequests(), 3);
  EXPECT_EQ(m_data->Answers().BlockFileCurrentAnswers(), 1);
}

TEST_F(QuoteServerTest, RegisteredMerchandiseIsPushed)
{
  auto client = Login();
  client->Send(202, CSimTestClient::Key(1, "600000"));
  EXPECT_EQ(client->Read().Wire, 202);
  client->Send(204, CSimTestClient::Key(1, "600000", 1, 7));
  EXPECT_EQ(client->ReadUntil(204).Wire, 204);
  EXPECT_EQ(client->ReadUntil(251).Direction, 2);
  const T_TestPacket tick = client->ReadUntil(250);
  EXPECT_EQ(tick.Direction, 2);
  EXPECT_EQ(tick.Body.size() % 42, 0u);
}

TEST_F(QuoteServerTest, EveryAnswerDecodesWithTheClientCodec)
{
  auto client = Login();
  const uint32_t now = (uint32_t)m_data->Clock().Now();
  std::string kline, ticks, report, broker, bs;
  platform::ByteWriter(kline).U16(10).U16(1).FixedText("600000", 16).U8(2).U32(now).U32(100);
  platform::ByteWriter(ticks).U8(7).U16(1).FixedText("600000", 16).U8(2).U32(now).U32(10);
  platform::ByteWriter(report).U16(1).U8(3).U8(1).U32(0).U32(10);
  platform::ByteWriter(broker).U16(2).U16(2002).U32(0).Zeros(16);
  platform::ByteWriter(bs).Zeros(16).U8(1).U8(1).U16(5).U16(2002);
  const std::string key = CSimTestClient::Key(2002, "00001");
  const std::string extras = key + std::string(16, '\0');
  const struct
  {
    uint16_t Wire;
    std::string Body;
  } requests[] = {
    {1, std::string(4, '\1')}, {50, std::string("\x01\x00\x00", 3)}, {51, CSimTestClient::Key(2005, "-1")},
    {52, broker}, {55, std::string(18, '\0')}, {56, std::string(4, '\0')}, {150, report}, {151, ticks},
    {152, kline}, {155, extras}, {156, extras}, {157, extras}, {201, key}, {207, key}, {208, extras},
    {209, extras}, {210, bs}, {1000, key}, {1005, key}, {1007, std::string(2, '\0')}, {2000, std::string(2, '\0')},
    {2002, CSimTestClient::Key(1, "600000")}, {2010, CSimTestClient::Key(1, "600000")}, {3000, std::string(6, '\0')},
  };
  for (const auto& rq : requests)
  {
    client->Send(rq.Wire, rq.Body, 99, 15);
    const T_TestPacket p = client->ReadUntil(rq.Wire);
    ASSERT_EQ(p.Wire, rq.Wire);
    CUnPackItemArray items;
    const long used = UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), items);
    EXPECT_EQ(used, (long)p.Raw.size()) << "wire " << rq.Wire;
    for (int i = 0; i < items.GetSize(); ++i)
    {
      if (i == 0 && rq.Wire != 1)
      {
        EXPECT_NE(items[i].pMsg, nullptr) << "wire " << rq.Wire;
      }
      delete items[i].pMsg;
    }
  }
}

TEST_F(QuoteServerTest, FaultsReachTheClient)
{
  const struct
  {
    E_SimFault Fault;
    long Expected;  // UnPackOnePack's result on what arrives
  } cases[] = {{ESF_UnknownType, -2}, {ESF_Malformed, -2}, {ESF_Corrupt, -1}};
  for (const auto& c : cases)
  {
    auto client = Login();
    m_server->InjectFault(c.Fault);
    const T_TestPacket p = client->Read();
    CUnPackItemArray items;
    EXPECT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), items), c.Expected) << (int)c.Fault;
  }
  {
    auto client = Login();
    m_server->InjectFault(ESF_BadMark);
    const std::string head = client->ReadBytes(28);
    EXPECT_EQ(GetOnePackLen((const BYTE*)head.data(), 28), -1);
  }
  {
    auto client = Login();
    m_server->InjectFault(ESF_Half);
    const std::string half = client->ReadBytes(16);
    EXPECT_EQ(GetOnePackLen((const BYTE*)half.data(), (long)half.size()), 0);
  }
  {
    auto client = Login();
    m_server->InjectFault(ESF_AuthError);
    const T_TestPacket p = client->Read();
    EXPECT_EQ(p.Wire, 300);
    EXPECT_EQ(ErrorCode(p), 31u);
  }
  {
    auto client = Login();
    m_server->InjectFault(ESF_Kick);
    EXPECT_EQ(client->ReadUntil(254).Wire, 254);
    EXPECT_TRUE(client->Closed());
  }
  {
    auto client = Login();
    m_server->InjectFault(ESF_Drop);
    EXPECT_TRUE(client->Closed());
  }
  {
    // Silent: the request of serial 5 is dropped; after the fault is cleared serial 6 is answered first.
    auto client = Login();
    m_server->InjectFault(ESF_Silent);
    const long before = m_server->RequestCount();
    client->Send(1, std::string(4, '\1'), 5);
    while (m_server->RequestCount() <= before)
      m_server->ConnectionCount();  // lets the io thread turn round
    m_server->InjectFault(ESF_None);
    client->Send(1, std::string(4, '\1'), 6);
    EXPECT_EQ(client->ReadUntil(1).Serial, 6u);
  }
}

// Organisation data over the wire (351 upload, 353 request): the store's package, an upload read back also
// by a store made again over the same folder, and the noupload fault, which keeps an upload unanswered.
TEST_F(QuoteServerTest, OrganisationDataIsStoredAndTheUploadAnswerCanBeLeftOut)
{
  const std::string folder = (m_dir / "userdata").string();
  marketsim::CUserDataStore store(folder);
  m_data->Answers().SetUserDataStore(&store);
  auto client = Login();
  auto request = [&](uint32_t serial) {
    std::string body;
    platform::ByteWriter(body).U32(1).U32(5);
    client->Send(353, body, serial);
    const T_TestPacket p = client->ReadUntil(353);
    EXPECT_EQ(p.Serial, serial);
    platform::ByteReader r(p.Body);
    EXPECT_EQ(r.ReadU32(), 5u);
    EXPECT_EQ(r.ReadU32(), 1u);
    r.Skip(16);
    std::string data;
    EXPECT_TRUE(r.Bytes(data, r.ReadU32()));
    return data;
  };
  auto upload = [&](const std::string& data, uint32_t serial) {
    std::string body;
    platform::ByteWriter(body).U32(1).U32(5).Zeros(16).U32((uint32_t)data.size()).Bytes(data);
    client->Send(351, body, serial);
  };
  EXPECT_EQ(request(1), marketsim::CUserDataStore::SeedOrgFormulaPackage());
  upload("package-2", 2);
  EXPECT_EQ(client->ReadUntil(351).Serial, 2u);
  EXPECT_EQ(request(3), "package-2");
  EXPECT_EQ(marketsim::CUserDataStore(folder).Get(marketsim::CUserDataStore::Org, 1, 5), "package-2");

  m_server->InjectFault(ESF_NoUpload);
  upload("package-4", 4);
  std::string body;
  platform::ByteWriter(body).U32(1).U32(5);
  client->Send(353, body, 5);
  // The first user-data packet is the answer to the request after it: the upload was kept, not answered.
  T_TestPacket next = client->Read();
  while (next.Wire != 351 && next.Wire != 353) next = client->Read();
  EXPECT_EQ(next.Wire, 353);
  EXPECT_EQ(next.Serial, 5u);
  EXPECT_EQ(request(7), "package-4");
  m_server->InjectFault(ESF_None);
  upload("package-6", 6);
  EXPECT_EQ(client->ReadUntil(351).Serial, 6u);
  m_data->Answers().SetUserDataStore(nullptr);
}

}  // namespace

namespace {

TEST_F(QuoteServerTest, ReportPagesSortTheWholeMarketByEveryReportField)
{
  auto client = Login();
  const std::vector<int> members = m_data->Catalog().MarketMerchs(1);
  ASSERT_GT(members.size(), 20u);
  for (int field : {0, 3, 11, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44})
  {
    SCOPED_TRACE(field);
    std::string report;
    platform::ByteWriter(report).U16(1).U8((uint8_t)field).U8(1).U32(0).U32((uint32_t)members.size());
    client->Send(150, report);
    const T_TestPacket p = client->ReadUntil(150);
    ASSERT_EQ(p.Body.size(), 12u + members.size() * 18);
    platform::ByteReader r(p.Body);
    EXPECT_EQ(r.ReadU16(), 1);
    EXPECT_EQ(r.ReadU8(), field);
    r.Seek(12);
    std::vector<const T_SimMerch*> rows;
    for (size_t i = 0; i < members.size(); ++i)
    {
      const uint16_t market = r.ReadU16();
      const std::string_view code = r.View(16);
      rows.push_back(m_data->Catalog().Find(market, std::string(code.data(), strnlen(code.data(), 16))));
      ASSERT_NE(rows.back(), nullptr);
    }
    // The finance values do not move with the prices: their order is checked value by value.
    if (field >= 32 && field <= 42)
      for (size_t i = 1; i < rows.size(); ++i)
      {
        const double a = m_data->Answers().SortValue(*rows[i - 1], m_data->Market().Quote(*rows[i - 1]), field);
        const double b = m_data->Answers().SortValue(*rows[i], m_data->Market().Quote(*rows[i]), field);
        EXPECT_GE(a, b) << "row " << i;
      }
  }
}

TEST_F(QuoteServerTest, DayBarsAreTheSameWhicheverRangeWasAskedFirst)
{
  // The day-bar cache starts at the first range asked and grows at either end; the bars must not depend on
  // the order of the requests. A stock and a warrant (whose bars follow its underlying).
  CSyntheticMarket& market = m_data->Market();
  const int64_t nowMs = market.Clock().NowMs();
  for (int marketId : {2002, 2003})
  {
    SCOPED_TRACE(marketId);
    const T_SimMerch& m = m_data->Catalog().Merchs()[m_data->Catalog().MarketMerchs(marketId).front()];
    const int64_t today = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(marketId));
    market.SetHistoryStart(market.HistoryStartDay());  // empties the caches
    const auto recent = market.DayBars(m, today - 40, today, nowMs);
    const auto longer = market.DayBars(m, today - 400, today - 20, nowMs);  // grows at the front
    const auto all = market.DayBars(m, today - 400, today, nowMs);
    market.SetHistoryStart(market.HistoryStartDay());
    const auto once = market.DayBars(m, today - 400, today, nowMs);
    ASSERT_GT(recent.size(), 20u);
    ASSERT_EQ(all.size(), once.size());
    for (size_t i = 0; i < once.size(); ++i)
    {
      EXPECT_EQ(all[i].Time, once[i].Time) << i;
      EXPECT_EQ(all[i].Close, once[i].Close) << i;
    }
    ASSERT_LE(recent.size(), once.size());
    const size_t offset = once.size() - recent.size();
    for (size_t i = 0; i < recent.size(); ++i)
      EXPECT_EQ(recent[i].Close, once[offset + i].Close) << i;
    ASSERT_FALSE(longer.empty());
    EXPECT_EQ(longer.front().Time, once.front().Time);
  }
}

TEST_F(QuoteServerTest, DayClosesAreTheClosesOfTheDayBars)
{
  OnIo([&] {
    CSyntheticMarket& market = m_data->Market();
    for (int marketId : {2002, 2003, 1})
    {
      const T_SimMerch& m = m_data->Catalog().Merchs()[m_data->Catalog().MarketMerchs(marketId)[3]];
      const int64_t today = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(marketId));
      const auto bars = market.DayBars(m, today - 60, today - 1, market.Clock().NowMs());
      const auto closes = market.DayCloses(m, today - 60, today - 1);
      ASSERT_EQ(closes.size(), bars.size()) << m.Code;
      for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_FLOAT_EQ((float)closes[i], bars[i].Close) << m.Code << " " << i;
    }
  });
}

// An index's amount is its market's turnover: its volume times the money of an average share, not times its level
// in points (which made a stock's share of the market's amount vanish); its average price stays a level.
TEST_F(QuoteServerTest, IndexAmountsAreMoneyPerShareAndTheirAveragesLevels)
{
  OnIo([&] {
    CSyntheticMarket& market = m_data->Market();
    for (const auto& [marketId, code] : {std::pair<int, const char*>{0, "000001"}, {1000, "399001"}})
    {
      const T_SimMerch* m = m_data->Catalog().Find(marketId, code);
      ASSERT_NE(m, nullptr) << code;
      ASSERT_TRUE(m->IsIndex) << code;
      const int64_t today = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(marketId));
      const auto bars = market.DayBars(*m, today - 20, today - 1, market.Clock().NowMs());
      ASSERT_FALSE(bars.empty()) << code;
      for (const auto& bar : bars)
      {
        ASSERT_GT(bar.Volume, 0.0f) << code;
        const double perShare = bar.Amount / bar.Volume;
        EXPECT_GT(perShare, 5.0) << code;
        EXPECT_LT(perShare, 30.0) << code;
        EXPECT_GE(bar.Avg, bar.Low * 0.999f) << code;
        EXPECT_LE(bar.Avg, bar.High * 1.001f) << code;
      }
    }
  });
}

// The price of a merchandise against the highest high and lowest low of its last 250 day bars.
struct T_YearPlace
{
  double price = 0, high = 0, low = 0;
};

T_YearPlace YearPlaceOf(CSyntheticMarket& market, const T_SimMerch& m)
{
  T_YearPlace place;
  const int64_t today = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(m.MarketId));
  const auto bars = market.DayBars(m, today - 400, today, market.Clock().NowMs());
  const size_t first = bars.size() > 250 ? bars.size() - 250 : 0;
  for (size_t i = first; i < bars.size(); ++i) {
    place.high = i == first ? bars[i].High : std::max(place.high, (double)bars[i].High);
    place.low = i == first ? bars[i].Low : std::min(place.low, (double)bars[i].Low);
  }
  place.price = market.Quote(m).New;
  return place;
}

TEST_F(QuoteServerTest, FiftyTwoWeekListsEchoTheFlagAndNameTheBlocksMerchandise)
{
  auto client = Login();
  for (int newHigh : {1, 0})
  {
    SCOPED_TRACE(newHigh ? "highs" : "lows");
    std::string body;
    platform::ByteWriter(body).U16(2002).U8((uint8_t)newHigh);
    client->Send(4002, body);
    const T_TestPacket p = client->ReadUntil(4002);
    platform::ByteReader r(p.Body);
    EXPECT_EQ(r.ReadU16(), 2002);
    EXPECT_EQ(r.ReadU8(), newHigh);  // the flag asked for is echoed
    const int32_t count = r.ReadI32();
    EXPECT_GT(count, 0);
    ASSERT_EQ(p.Body.size(), 7u + (size_t)count * 18);
    for (int i = 0; i < count; ++i)
    {
      const uint16_t market = r.ReadU16();
      const std::string_view code = r.View(16);
      const T_SimMerch* m = m_data->Catalog().Find(market, std::string(code.data(), strnlen(code.data(), 16)));
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->MarketId, 2002);
    }
  }
}

TEST_F(QuoteServerTest, FiftyTwoWeekListsHoldTheMembersWithinTwoPercentOfTheYearsHighOrLow)
{
  // A market of its own with its clock stopped, so the lists and the check see the same prices. Listed: within
  // 2 % of the year's high (low); every 25th of the others farther away (a year of day bars each is slow to
  // build).
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  data.Clock().SetFixed(data.Clock().Now());
  for (bool newHigh : {true, false})
  {
    SCOPED_TRACE(newHigh ? "highs" : "lows");
    const std::vector<int> hits = data.Answers().WeekExtremes(2002, newHigh);
    EXPECT_FALSE(hits.empty());
    const std::set<int> seen(hits.begin(), hits.end());
    const auto& members = data.Catalog().MarketMerchs(2002);
    int listed = 0, unlisted = 0;
    for (size_t i = 0; i < members.size(); ++i)
    {
      const T_SimMerch& m = data.Catalog().Merchs()[members[i]];
      const bool hit = seen.count(members[i]) != 0;
      if ((!hit && i % 25 != 0) || !data.Market().Quote(m).Traded)
        continue;
      const T_YearPlace place = YearPlaceOf(data.Market(), m);
      const double distance = newHigh ? 1 - place.price / place.high : place.price / place.low - 1;
      if (hit)
      {
        EXPECT_LE(distance, 0.02 + 1e-6) << m.Code;
        ++listed;
      }
      else
      {
        EXPECT_GT(distance, 0.02 - 1e-6) << m.Code;
        ++unlisted;
      }
    }
    EXPECT_EQ(listed, (int)hits.size());
    EXPECT_GT(unlisted, 20);
  }
}

TEST_F(QuoteServerTest, MerchandiseRankingOfAllMerchandiseByTheBigOrderTurnover)
{
  auto client = Login();
  for (int kind : {125, 126, 127})
  {
    SCOPED_TRACE(kind);
    // Request: 0 u16 market (-1 all)  2 u8 sort  3 u8 descending  4 u32 first  8 u32 count.
    std::string body;
    platform::ByteWriter(body).U16(0xFFFF).U8((uint8_t)kind).U8(1).U32(0).U32(15);
    client->Send(1002, body);
    const T_TestPacket p = client->ReadUntil(1002);
    platform::ByteReader r(p.Body);
    EXPECT_EQ((int16_t)r.ReadU16(), -1);
    EXPECT_EQ(r.ReadU8(), kind);
    EXPECT_EQ(r.ReadU8(), 1);
    EXPECT_EQ(r.ReadU32(), 0u);
    EXPECT_GT(r.ReadU32(), 1000u) << "every merchandise is ranked";
    ASSERT_EQ(p.Body.size(), 12u + 15 * 18);
    std::vector<const T_SimMerch*> ranked;
    for (int i = 0; i < 15; ++i)
    {
      const uint16_t market = r.ReadU16();
      const std::string_view code = r.View(16);
      const T_SimMerch* m = m_data->Catalog().Find(market, std::string(code.data(), strnlen(code.data(), 16)));
      ASSERT_NE(m, nullptr);
      ranked.push_back(m);
    }
    // Largest first, read at once after the answer. The figures grow while the market trades, and on a busy
    // machine seconds may pass before they are read again: neighbours may have moved apart by several percent.
    std::vector<double> values;
    OnIo([&] {
      for (const T_SimMerch* m : ranked) values.push_back(CQuoteAnswers::TickExTurnover(m_data->Market().Quote(*m), kind));
    });
    for (size_t i = 0; i < values.size(); ++i)
    {
      EXPECT_GT(values[i], 0) << ranked[i]->Code;
      if (i > 0)
      {
        EXPECT_LE(values[i], values[i - 1] * 1.10) << ranked[i]->Code;
      }
    }
  }
}

// The short- and mid-line signals ranked over market -1 cover every merchandise but the indices, of every
// market, not only the A shares the big-order figures rank; the two directions are each other's reverse.
TEST_F(QuoteServerTest, SignalRankingOfMarketMinusOneCoversEveryMarket)
{
  auto client = Login();
  size_t shares = 0;
  std::set<int> markets;
  for (const T_SimMerch& m : m_data->Catalog().Merchs())
    if (!m.IsIndex)
    {
      ++shares;
      markets.insert(m.MarketId);
    }
  ASSERT_GT(markets.size(), 4u);
  for (int kind : {132, 133})
  {
    SCOPED_TRACE(kind);
    std::map<int, std::vector<std::string>> byDirection;
    for (int desc : {1, 0})
    {
      std::string body;
      platform::ByteWriter(body).U16(0xFFFF).U8((uint8_t)kind).U8((uint8_t)desc).U32(0).U32(0xFFFFFFFFu);
      client->Send(1002, body);
      const T_TestPacket p = client->ReadUntil(1002);
      platform::ByteReader r(p.Body);
      EXPECT_EQ((int16_t)r.ReadU16(), -1);
      EXPECT_EQ(r.ReadU8(), kind);
      EXPECT_EQ(r.ReadU8(), desc);
      EXPECT_EQ(r.ReadU32(), 0u);
      ASSERT_EQ(r.ReadU32(), shares);
      ASSERT_EQ(p.Body.size(), 12u + shares * 18);
      std::set<int> seen;
      for (size_t i = 0; i < shares; ++i)
      {
        const uint16_t market = r.ReadU16();
        const std::string_view code = r.View(16);
        seen.insert(market);
        byDirection[desc].push_back(std::to_string(market) + ":" + std::string(code.data(), strnlen(code.data(), 16)));
      }
      EXPECT_EQ(seen, markets);
    }
    // The strongest merchandise of one direction is not the first of the other.
    EXPECT_NE(byDirection[1].front(), byDirection[0].front());
  }
}

TEST_F(QuoteServerTest, ScreeningAnswersEchoTheFlagsAndChangeWithinAMinute)
{
  auto client = Login();
  auto ask = [&](uint16_t flags) {
    std::string body;
    platform::ByteWriter(body).U16(flags);
    client->Send(1007, body);
    const T_TestPacket p = client->ReadUntil(1007);
    platform::ByteReader r(p.Body);
    EXPECT_EQ(r.ReadU16(), flags);  // the flag value asked for comes back
    std::vector<std::string> codes;
    while (r.Remaining() >= 18)
    {
      r.ReadU16();
      const std::string_view code = r.View(16);
      codes.emplace_back(code.data(), strnlen(code.data(), 16));
    }
    return codes;
  };
  EXPECT_TRUE(ask(0).empty()) << "no condition selects nothing";
  const int64_t window = m_data->Market().Clock().Now() / 30;
  const auto first = ask(8 | 64);
  EXPECT_EQ(first.size(), 20u);
  EXPECT_NE(ask(16), first);
  // Half a minute of market time later the same conditions select others.
  ASSERT_TRUE(WaitFor([&] { return m_data->Market().Clock().Now() / 30 > window + 1; }, 20000));
  EXPECT_NE(ask(8 | 64), first);
}

TEST_F(QuoteServerTest, WarrantFinanceFilesCarryTheFiguresTheServerRanksBy)
{
  // The premium and leverage a client reads from a warrant's finance file are the ones the report pages sort
  // by (fields 71 and 70).
  int checked = 0;
  for (int index : m_data->Catalog().MarketMerchs(2003))
  {
    const T_SimMerch& m = m_data->Catalog().Merchs()[index];
    const T_SimQuote q = m_data->Market().Quote(m);
    if (!q.Traded)
      continue;
    const std::string file = m_data->Files().FinanceFile(m);
    CFinanceData finance;
    ASSERT_GT(finance.Parse((const uint8_t*)file.data(), (int)file.size()), 0) << m.Code;
    EXPECT_NEAR(finance.m_afFigures[EFFPremium], m_data->Answers().SortValue(m, q, 71), 0.001) << m.Code;
    EXPECT_NEAR(finance.m_afFigures[EFFLeverage], m_data->Answers().SortValue(m, q, 70), 0.001) << m.Code;
    if (++checked == 20)
      break;
  }
  EXPECT_EQ(checked, 20);

  // Over the wire: the answer decodes into the file of the merchandise asked for.
  auto client = Login();
  const T_SimMerch& warrant = m_data->Catalog().Merchs()[m_data->Catalog().MarketMerchs(2003).front()];
  std::string body = CSimTestClient::Key(2003, warrant.Code);
  platform::ByteWriter(body).U8(1).U32(0);
  client->Send(53, body);
  const T_TestPacket p = client->ReadUntil(53);
  CUnPackItemArray answers;
  ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), answers), (long)p.Raw.size());
  ASSERT_EQ(answers.GetSize(), 1);
  auto* file = dynamic_cast<CMmiRespPublicFile*>(answers[0].pMsg);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->m_iMarketId, 2003);
  EXPECT_EQ(file->m_StrCode, CString(std::wstring(warrant.Code.begin(), warrant.Code.end()).c_str()));
  EXPECT_EQ(file->m_iDataLen, (int)m_data->Files().FinanceFile(warrant).size());
  delete answers[0].pMsg;
}

TEST_F(QuoteServerTest, BlockPagesOfTheDefaultBlockAreTheAShares)
{
  auto client = Login();
  const T_SimBlock* ashares = m_data->Files().FindBlock(7000);
  ASSERT_NE(ashares, nullptr);
  std::string report;
  platform::ByteWriter(report).U16(0xFFFF).U8(0).U8(1).U32(0).U32(10);
  client->Send(154, report);
  const T_TestPacket p = client->ReadUntil(154);
  ASSERT_EQ(p.Body.size(), 12u + 10 * 18);
  platform::ByteReader r(p.Body);
  EXPECT_EQ(r.ReadU16(), 0xFFFF);  // the block asked for is echoed
  r.Seek(12);
  for (int i = 0; i < 10; ++i)
  {
    const uint16_t market = r.ReadU16();
    const std::string_view code = r.View(16);
    const T_SimMerch* m = m_data->Catalog().Find(market, std::string(code.data(), strnlen(code.data(), 16)));
    ASSERT_NE(m, nullptr);
    EXPECT_NE(std::find(ashares->Members.begin(), ashares->Members.end(), m->Index), ashares->Members.end());
  }
}

TEST_F(QuoteServerTest, WarrantPagesSortByLeverageAndPremiumOfTheFinanceFiles)
{
  auto client = Login();
  const std::vector<int> members = m_data->Catalog().MarketMerchs(2003);
  ASSERT_GT(members.size(), 50u);
  for (int field : {70, 71})
    for (int desc : {0, 1})
    {
      SCOPED_TRACE(std::to_string(field) + (desc ? " descending" : " ascending"));
      std::string report;
      platform::ByteWriter(report).U16(2003).U8((uint8_t)field).U8((uint8_t)desc).U32(0).U32(50);
      client->Send(150, report);
      const T_TestPacket p = client->ReadUntil(150);
      ASSERT_EQ(p.Body.size(), 12u + 50 * 18);
      platform::ByteReader r(p.Body);
      r.Seek(12);
      double previous = desc ? 1e30 : -1e30;
      std::set<double> values;
      for (int i = 0; i < 50; ++i)
      {
        const uint16_t market = r.ReadU16();
        const std::string_view code = r.View(16);
        const T_SimMerch* m = m_data->Catalog().Find(market, std::string(code.data(), strnlen(code.data(), 16)));
        ASSERT_NE(m, nullptr);
        const double v = m_data->Answers().SortValue(*m, m_data->Market().Quote(*m), field);
        if (v <= -1e30)
          break;  // the untraded rows close the page in both directions
        values.insert(v);
        if (desc)
          EXPECT_LE(v, previous) << "row " << i;
        else
          EXPECT_GE(v, previous) << "row " << i;
        previous = v;
      }
      EXPECT_GT(values.size(), 1u);  // the figures of the finance files, not one constant
    }
}

}  // namespace

namespace {

TEST_F(QuoteServerTest, HongKongListsCarrySpreadTableAndQuoteFlagAndBrokerListsTheirLevels)
{
  auto client = Login();
  // The Hong Kong stocks carry the spread table "1" (bit 15) and the information flag 0x100 (bit 20).
  client->Send(51, CSimTestClient::Key(2002, "-1"));
  T_TestPacket p = client->Read();
  ASSERT_EQ(p.Wire, 51);
  CUnPackItemArray lists;
  ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), lists), (long)p.Raw.size());
  ASSERT_EQ(lists.GetSize(), 1);
  auto* merchs = dynamic_cast<CMmiRespMerchInfo*>(lists[0].pMsg);
  ASSERT_NE(merchs, nullptr);
  ASSERT_GT(merchs->m_aMerchInfos.GetSize(), 0);
  for (int i = 0; i < merchs->m_aMerchInfos.GetSize(); ++i) {
    EXPECT_EQ(merchs->m_aMerchInfos[i]->GetSpreadTableCode(), CString(L"1"));
    EXPECT_EQ(merchs->m_aMerchInfos[i]->GetInfoFlags(), 0x100);
    // The second code, by which the trading gateway knows the stock, is the same five digits.
    EXPECT_EQ(merchs->m_aMerchInfos[i]->GetSecondCode(), merchs->m_aMerchInfos[i]->m_StrCode) << i;
    // The display-name group the boards read first (texts 5, 7, 3) holds the short names, not the company's
    // full name.
    const CMerchInfo& info = *merchs->m_aMerchInfos[i];
    EXPECT_FALSE(info.m_StrName.IsEmpty());
    EXPECT_EQ(info.m_StrText5, info.m_StrName) << i;
    EXPECT_EQ(info.m_StrText7, info.m_StrText6) << i;
    EXPECT_EQ(info.m_StrText3, info.m_StrEnName) << i;
  }
  delete lists[0].pMsg;
  // A mainland market has neither.
  client->Send(51, CSimTestClient::Key(1, "-1"));
  p = client->Read();
  CUnPackItemArray mainland;
  ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), mainland), (long)p.Raw.size());
  auto* shenzhen = dynamic_cast<CMmiRespMerchInfo*>(mainland[0].pMsg);
  ASSERT_NE(shenzhen, nullptr);
  ASSERT_GT(shenzhen->m_aMerchInfos.GetSize(), 0);
  EXPECT_EQ(shenzhen->m_aMerchInfos[0]->GetInfoFlags(), 0);
  EXPECT_TRUE(shenzhen->m_aMerchInfos[0]->GetSpreadTableCode().IsEmpty());
  EXPECT_TRUE(shenzhen->m_aMerchInfos[0]->GetSecondCode().IsEmpty());
  delete mainland[0].pMsg;
  // Warrants carry a second code, the Hong Kong indices none.
  for (const auto& [marketId, second] : {std::pair{2003, true}, std::pair{2005, false}}) {
    client->Send(51, CSimTestClient::Key(marketId, "-1"));
    p = client->Read();
    CUnPackItemArray answer;
    ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), answer), (long)p.Raw.size());
    auto* list = dynamic_cast<CMmiRespMerchInfo*>(answer[0].pMsg);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->m_aMerchInfos.GetSize(), 0);
    for (int i = 0; i < list->m_aMerchInfos.GetSize(); ++i)
      EXPECT_EQ(list->m_aMerchInfos[i]->GetSecondCode().IsEmpty(), !second) << marketId << " " << i;
    delete answer[0].pMsg;
  }

  // A broker's buy and sell lists decode into merchandise entries and separators between spread levels, whose
  // code carries the level; some entries count more than one order.
  bool separator = false, countAboveOne = false;
  for (int broker = 1; broker <= 12; ++broker) {
    std::string bs;
    platform::ByteWriter(bs).Zeros(16).U8(1).U8(1).U16((uint16_t)broker).U16(2002);
    client->Send(210, bs);
    p = client->ReadUntil(210);
    CUnPackItemArray items;
    ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), items), (long)p.Raw.size());
    auto* answer = dynamic_cast<CMmiRespBrokerBuySell*>(items[0].pMsg);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->m_iBrokerId, broker);
    for (const auto* list : {&answer->m_aBuyItems, &answer->m_aSellItems}) {
      ASSERT_GT(list->GetSize(), 0);
      EXPECT_EQ((*list)[0].m_iSeparator, 0);  // the best level first, without a separator before it
      int level = 0;
      for (int i = 0; i < list->GetSize(); ++i) {
        const T_BrokerBSItem& e = (*list)[i];
        if (e.m_iSeparator) {
          separator = true;
          EXPECT_EQ(e.m_StrCode, CString::Formatted(L"%d", ++level));
        } else {
          EXPECT_EQ(e.m_iMarketId, 2002);
          EXPECT_FALSE(e.m_StrCode.IsEmpty());
          EXPECT_GE(e.m_iCount, 1);
          countAboveOne = countAboveOne || e.m_iCount > 1;
        }
      }
      EXPECT_EQ((*list)[list->GetSize() - 1].m_iSeparator, 0);
    }
    delete items[0].pMsg;
  }
  EXPECT_TRUE(separator);
  EXPECT_TRUE(countAboveOne);
}

TEST_F(QuoteServerTest, HongKongTicksCarryTradeTypesAndWarrantsListTheirUnderlyingFirst)
{
  // The whole trading day before the current one of a Hong Kong stock: automatched trades (5) and now and then a special one; a
  // mainland stock's trades carry no type.
  CSyntheticMarket& market = m_data->Market();
  const T_SimMerch* hk = market.Catalog().Find(2002, "00005");
  const T_SimMerch* mainland = market.Catalog().Find(1, "600000");
  ASSERT_NE(hk, nullptr);
  ASSERT_NE(mainland, nullptr);
  const int64_t day = CMarketClock::PrevTradingDay(market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(2002)));
  const std::vector<T_SimTick> ticks = market.Ticks(*hk, day, day * 86400000, (day + 1) * 86400000, INT64_MAX);
  ASSERT_GT(ticks.size(), 100u);
  const std::vector<T_SimBar> dayBar = market.DayBars(*hk, day, day, INT64_MAX);
  ASSERT_EQ(dayBar.size(), 1u);
  int automatched = 0, special = 0;
  for (const T_SimTick& t : ticks) {
    // Every trade, special or not, is at a price the market can trade at: on the tick grid, within the day's
    // high and low.
    EXPECT_TRUE(CTradeAccountBook::IsOnHongKongTickGrid(t.Price)) << t.Price << " type " << t.Type;
    EXPECT_GE(t.Price, dayBar[0].Low) << t.Type;
    EXPECT_LE(t.Price, dayBar[0].High) << t.Type;
    if (t.Type == 5) {
      ++automatched;
    } else if (t.Type == 1 || t.Type == 2 || t.Type == 3 || t.Type == 4 || t.Type == 7) {
      ++special;
    } else {
      ADD_FAILURE() << t.Type;
    }
  }
  EXPECT_GT(special, 0);
  EXPECT_GT(automatched, 10 * special);
  const int64_t mainlandDay = CMarketClock::PrevTradingDay(market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(1)));
  for (const T_SimTick& t : market.Ticks(*mainland, mainlandDay, mainlandDay * 86400000, (mainlandDay + 1) * 86400000, INT64_MAX))
    ASSERT_EQ(t.Type, 0);

  // The type travels in the tick's flag byte, which the client reads as the trade type.
  auto client = Login();
  std::string request;
  platform::ByteWriter(request).U8(7).U16(2002).FixedText("00005", 16).U8(2).U32((uint32_t)m_data->Clock().Now()).U32(400);
  client->Send(151, request);
  T_TestPacket p = client->ReadUntil(151);
  CUnPackItemArray items;
  ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), items), (long)p.Raw.size());
  auto* sales = dynamic_cast<CMmiRespMerchTimeSales*>(items[0].pMsg);
  ASSERT_NE(sales, nullptr);
  ASSERT_GT(sales->m_MerchTimeSales.m_aTicks.GetSize(), 0);
  for (int i = 0; i < sales->m_MerchTimeSales.m_aTicks.GetSize(); ++i) {
    const int type = sales->m_MerchTimeSales.m_aTicks[i].m_iFlag;
    EXPECT_TRUE(type == 5 || type == 1 || type == 2 || type == 3 || type == 4 || type == 7) << type;
  }
  delete items[0].pMsg;

  // A warrant's linked list starts with its underlying, then the underlying's other derivatives, uncapped.
  const T_SimMerch* warrant = nullptr;
  int derivatives = 0;
  for (const T_SimMerch& m : market.Catalog().Merchs())
    if (m.MarketId == 2003 && !m.Underlying.empty()) {
      int n = 0;
      for (const T_SimMerch& o : market.Catalog().Merchs())
        n += o.Underlying == m.Underlying && o.UnderlyingMarket == m.UnderlyingMarket;
      if (n > derivatives) {
        derivatives = n;
        warrant = &m;
      }
    }
  ASSERT_NE(warrant, nullptr);
  client->Send(155, CSimTestClient::Key(2003, warrant->Code));
  p = client->ReadUntil(155);
  CUnPackItemArray links;
  ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), links), (long)p.Raw.size());
  auto* answer = dynamic_cast<CMmiRespLinkMerch*>(links[0].pMsg);
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(answer->m_aMerchs.GetSize(), derivatives);
  EXPECT_EQ(answer->m_aMerchs[0].m_iMarketId, warrant->UnderlyingMarket);
  EXPECT_EQ(answer->m_aMerchs[0].m_StrCode, CString(warrant->Underlying.c_str()));
  for (int i = 1; i < answer->m_aMerchs.GetSize(); ++i)
    EXPECT_NE(answer->m_aMerchs[i].m_StrCode, CString(warrant->Code.c_str()));
  delete links[0].pMsg;
}

TEST_F(QuoteServerTest, BlockStatisticsOfEveryBlockAndBlockRankings)
{
  auto client = Login();
  // Statistics without ids: every block, with its leading stock by code among its members.
  std::string ask;
  platform::ByteWriter(ask).U16(0xFFFF);
  client->Send(1001, ask);
  const T_TestPacket stats = client->ReadUntil(1001);
  CUnPackItemArray answers;
  ASSERT_EQ(UnPackOnePack((const BYTE*)stats.Raw.data(), (long)stats.Raw.size(), answers), (long)stats.Raw.size());
  ASSERT_EQ(answers.GetSize(), 1);
  std::unique_ptr<CMmiCommBase> owned(answers[0].pMsg);
  auto* logic = dynamic_cast<CMmiRespLogicBlock*>(owned.get());
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->m_aBlockStats.GetSize(), (int)m_data->Files().Blocks().size());
  std::map<int, T_BlockStatItem> byId;
  int withLead = 0;
  for (int i = 0; i < logic->m_aBlockStats.GetSize(); ++i)
  {
    const T_BlockStatItem& item = logic->m_aBlockStats[i];
    byId[item.m_iBlockId] = item;
    const T_SimBlock* block = m_data->Files().FindBlock(item.m_iBlockId);
    ASSERT_NE(block, nullptr) << item.m_iBlockId;
    EXPECT_LT(std::abs(item.m_fAvgRise), 0.25f) << "a fraction, not percent";
    EXPECT_GE(item.m_fMarketRatio, 0.0f);
    EXPECT_LE(item.m_fMarketRatio, 1.0f);
    if (item.m_StrLeadMerch.IsEmpty())
      continue;
    ++withLead;
    const std::string code = platform::WideToUtf8(item.m_StrLeadMerch.GetString());
    bool member = false;
    for (int m : block->Members)
      member = member || m_data->Catalog().Merchs()[m].Code == code;
    EXPECT_TRUE(member) << code << " in block " << item.m_iBlockId;
  }
  EXPECT_GT(withLead, 10);

  // Rankings of the type-0 blocks by turnover (descending) and by P/E (ascending), all of them (count -1).
  for (const auto& [kind, desc] : std::vector<std::pair<int, int>>{{203, 1}, {204, 0}, {201, 1}})
  {
    SCOPED_TRACE(kind);
    std::string body;
    platform::ByteWriter(body).U16(0xFFFF).U8((uint8_t)kind).U8((uint8_t)desc).U32(0).U32(0xFFFFFFFFu);
    client->Send(1003, body);
    const T_TestPacket p = client->ReadUntil(1003);
    CUnPackItemArray sorted;
    ASSERT_EQ(UnPackOnePack((const BYTE*)p.Raw.data(), (long)p.Raw.size(), sorted), (long)p.Raw.size());
    ASSERT_EQ(sorted.GetSize(), 1);
    std::unique_ptr<CMmiCommBase> keep(sorted[0].pMsg);
    auto* answer = dynamic_cast<CMmiRespBlockSort*>(keep.get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->m_eSortType, kind);
    EXPECT_EQ(answer->m_bDescSort, desc);
    EXPECT_EQ(answer->m_iStart, 0);
    int typeZero = 0;
    for (const T_SimBlock& b : m_data->Files().Blocks())
      typeZero += b.Type == 0;
    ASSERT_EQ(answer->m_aBlockIds.GetSize(), typeZero);
    std::vector<float> values;
    for (int i = 0; i < answer->m_aBlockIds.GetSize(); ++i)
    {
      const T_BlockStatItem& item = byId[answer->m_aBlockIds[i]];
      values.push_back(kind == 203 ? item.m_fTurnoverRate : kind == 204 ? item.m_fPE : item.m_fAvgRise);
    }
    // The market moves between the two answers: compare loosely, on the whole order.
    int outOfOrder = 0;
    for (size_t i = 1; i < values.size(); ++i)
      outOfOrder += desc ? values[i] > values[i - 1] + 0.01f : values[i] < values[i - 1] - 0.01f;
    EXPECT_LE(outOfOrder, (int)values.size() / 10);
    EXPECT_NE(values.front(), values.back());  // the figures differ between blocks
  }
}

TEST_F(QuoteServerTest, BlockOverviewCountsTheHongKongBlocksFromTheirQuotes)
{
  auto client = Login();
  std::string body;
  platform::ByteWriter(body).U32(0);
  client->Send(4001, body);
  const T_TestPacket p = client->ReadUntil(4001);
  ASSERT_GE(p.Body.size(), 1u);
  ASSERT_EQ((p.Body.size() - 1) % 30, 0u);
  platform::ByteReader r(p.Body);
  r.ReadU8();
  struct Record
  {
    int id, count, rising, falling;
    float volume, amount, buy, sell;
  };
  std::vector<Record> records;
  while (r.Remaining() >= 30)
  {
    Record x;
    x.id = r.ReadU16();
    x.count = r.ReadI32();
    x.rising = r.ReadI32();
    x.falling = r.ReadI32();
    x.volume = r.ReadF32();
    x.amount = r.ReadF32();
    x.buy = r.ReadF32();
    x.sell = r.ReadF32();
    records.push_back(x);
  }
  std::vector<int> ids;
  for (const Record& x : records) ids.push_back(x.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2002, 7777, 2003, 2004, 7900, 7700, 7702, 7618, 7619, 2, 3, 4, 5, 6, 7}));
  auto of = [&](int id) {
    for (const Record& x : records)
      if (x.id == id) return x;
    return Record{};
  };
  std::set<int> hShares;
  for (const auto& pair : m_data->Catalog().AhPairs()) hShares.insert(pair.second);
  EXPECT_EQ(of(7900).count, (int)hShares.size());
  EXPECT_EQ(of(2002).count, (int)m_data->Catalog().MarketMerchs(2002).size());
  EXPECT_EQ(of(1).count, of(2002).count + of(7777).count + of(2003).count + of(2004).count);
  int bands = 0;
  for (int id = 2; id <= 7; ++id) bands += of(id).count;
  EXPECT_EQ(bands, of(2002).count);  // every main-board stock falls in one price band
  for (const Record& x : records)
  {
    SCOPED_TRACE(x.id);
    if (x.id >= 2 && x.id <= 7) continue;  // a band may be empty
    EXPECT_GT(x.count, 0);
    EXPECT_LE(x.rising + x.falling, x.count);
    EXPECT_GE(x.buy, 0);
    EXPECT_GE(x.sell, 0);
    EXPECT_NEAR(x.buy + x.sell, x.amount, x.amount * 1e-4 + 1);
  }
  EXPECT_GT(of(1).amount, 0);
}

// The trade gateway values holdings at the last price: it must be the exact tick price, not the float the quote
// keeps (20.96f times 1000 shares would be worth 20959.999).
TEST_F(QuoteServerTest, TradePricesAreExactTickPrices)
{
  OnIo([&] {
    for (const char* code : {"600000", "600493", "000001", "00005", "00700"}) {
      for (const char* exchange : {"1", "2", "K"}) {
        double price = 0;
        if (!m_data->GetLastPrice(exchange, code, price)) continue;
        const double thousandths = price * 1000.0;
        EXPECT_NEAR(thousandths, std::round(thousandths), 1e-6) << exchange << "." << code << " " << price;
      }
    }
  });
}


// Special trades (odd lots, off-exchange ...) are done at prices of their own; the quote's nominal price, high
// and low come from the automatched trades only, and stay on the tick grid.
TEST_F(QuoteServerTest, HongKongSpecialTradesSetNoNominalPriceHighOrLow)
{
  OnIo([&] {
    CSyntheticMarket& market = m_data->Market();
    const int64_t nowMs = market.Clock().NowMs();
    const int64_t today = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(2002));
    int specials = 0;
    const auto& ids = m_data->Catalog().MarketMerchs(2002);
    for (size_t i = 0; i < ids.size() && i < 40; ++i) {
      const T_SimMerch& m = m_data->Catalog().Merchs()[ids[i]];
      float automatched = 0;
      int64_t automatchedMs = 0;
      for (const T_SimTick& t : market.Ticks(m, today, 0, nowMs, nowMs)) {
        if (t.Type == 5) {
          automatched = t.Price;
          automatchedMs = t.TimeMs;
          continue;
        }
        ++specials;
        const T_SimQuote q = market.Quote(m, t.TimeMs);
        for (double price : {(double)q.New, (double)q.High, (double)q.Low})
          EXPECT_TRUE(CTradeAccountBook::IsOnHongKongTickGrid(price)) << m.Code << " " << price;
        // The latest price is that of the automatched trade before it in its minute, whatever the special's.
        if (automatched > 0 && automatchedMs / 60000 == t.TimeMs / 60000 && automatchedMs < t.TimeMs) {
          EXPECT_EQ(q.New, automatched) << m.Code;
        }
      }
    }
    EXPECT_GT(specials, 0);
  });
}

TEST_F(QuoteServerTest, IndicatorAnswersComeFromTheDayBars)
{
  // A Shanghai A share: MA5, MTM6, BIAS6 and the stray bit 27, yesterday's and today's values of each.
  const T_SimMerch* stock = m_data->Catalog().Find(1, "600000");
  ASSERT_NE(stock, nullptr);
  ASSERT_FALSE(stock->IsIndex);
  const T_SimMerch& m = *stock;
  const uint32_t flags = (1u << 0) | (1u << 21) | (1u << 23) | (1u << 27);
  auto client = Login();
  std::string body;
  platform::ByteWriter request(body);
  request.U32(flags).U8(2).U32(1).U16((uint16_t)m.MarketId).FixedText(m.Code, 16);
  client->Send(4000, body);
  const T_TestPacket p = client->ReadUntil(4000);
  platform::ByteReader r(p.Body);
  EXPECT_EQ(r.ReadU32(), 1u);
  EXPECT_EQ(r.ReadU32(), flags);
  EXPECT_EQ(r.ReadU8(), 1);
  EXPECT_EQ(r.ReadU8(), 2);
  r.ReadU32();
  EXPECT_EQ(r.ReadU16(), m.MarketId);
  r.View(16);
  ASSERT_EQ(r.ReadU8(), 8);
  float v[8];
  for (float& f : v) f = r.ReadF32();

  // The closes the values must come from, read after the answer: the finished days, then today's quote.
  std::vector<double> closes;
  T_SimQuote q;
  OnIo([&] {
    CSyntheticMarket& market = m_data->Market();
    const int64_t today = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(m.MarketId));
    for (double c : market.DayCloses(m, today - 400, CMarketClock::PrevTradingDay(today)))
      if (c > 0) closes.push_back(c);
    q = market.Quote(m);
  });
  ASSERT_GT(closes.size(), 30u);
  auto mean = [&](size_t last, size_t n) {
    double sum = 0;
    for (size_t i = last + 1 - n; i <= last; ++i) sum += closes[i];
    return sum / (double)n;
  };
  auto near = [](double expected) { return std::max(1e-3, std::fabs(expected) * 1e-4); };
  // Yesterday's values: all of finished days when today has traded; otherwise the bar before the last.
  const size_t yesterday = q.Traded ? closes.size() - 1 : closes.size() - 2;
  EXPECT_NEAR(v[0], mean(yesterday, 5), near(mean(yesterday, 5)));
  EXPECT_NEAR(v[2], closes[yesterday] - closes[yesterday - 6], near(closes[yesterday]));
  const double ma6 = mean(yesterday, 6);
  EXPECT_NEAR(v[4], (closes[yesterday] - ma6) / ma6 * 100, 1e-3);
  EXPECT_EQ(v[6], 0.0f) << "bit 27 has no item";
  EXPECT_EQ(v[7], 0.0f);
  if (q.Traded) {
    // Today's MA5 holds the latest price of the moment of the answer, inside the day's range.
    const double latest = v[1] * 5 - (mean(yesterday, 4) * 4);
    EXPECT_GE(latest, q.Low - 0.01);
    EXPECT_LE(latest, q.High + 0.01);
  } else {
    EXPECT_NEAR(v[1], mean(closes.size() - 1, 5), near(v[1]));
  }
}

}  // namespace
