/*
 * Feeds byte strings straight into the client's packet reader, with no socket and with a clock the
 * tests set by hand. Whole packets become events in the recording sink before OnData returns, so
 * the tests read the results at once. OnData returns the number of bytes used up, or -1 when the
 * stream cannot go on; unused bytes must be passed again from their start together with what
 * follows. Requests announced with NoteSent end in one event each, by reply, time-out or
 * disconnect.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/ordrixapi/detail/ClientRequestProcess.h"
#include "tests/trade_libs/RecordingSpi.h"
#include "tests/trade_libs/ReplyBuilder.h"

using ordrix::CClientRequestProcess;

namespace {

// The context is the fixture's nowMs, so a test moves time by changing that field.
int64_t ManualClock(void* context)
{
  return *static_cast<int64_t*>(context);
}

class ClientRequestProcessTest : public ::testing::Test
{
protected:
  // The key, sink and clock are in place before the connection opens. Clearing the sink last makes
  // the event counts cover only what the test itself causes.
  void SetUp() override
  {
    process.SetKey(TestTradeKey());
    process.SetSink(&spi);
    process.SetClock(ManualClock, &nowMs);
    process.OnConnect(7, "127.0.0.1:1", true);
    spi.Clear();
  }

  int Feed(const std::string& bytes) { return process.OnData(7, bytes.data(), (int)bytes.size(), "127.0.0.1:1"); }

  // The process holds pointers to the clock value and the sink. Both are declared before it, so
  // they are destroyed after it.
  int64_t nowMs = 1000;
  RecordingSpi spi;
  CClientRequestProcess process;
};

const std::vector<std::string> kStatus = {"error_no", "error_info"};

std::string OkBody()
{
  return TableBody(kStatus, {"0", ""});
}

TEST_F(ClientRequestProcessTest, CutsWholePacketsAndKeepsThePart)
{
  // The ten bytes of the third packet are not counted in the result, which tells the caller to
  // keep them.
  const std::string first = Packet(200, 1, OkBody());
  const std::string second = Packet(200, 2, OkBody());
  const std::string third = Packet(200, 3, OkBody());
  EXPECT_EQ(Feed(first + second + third.substr(0, 10)), (int)(first.size() + second.size()));
  const auto events = spi.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].status.sequence, 1);
  EXPECT_EQ(events[1].status.sequence, 2);
  EXPECT_EQ(events[1].Text(), "心跳检测正常");
  EXPECT_EQ(events[1].status.rowCount, 1);

  // One byte short of the 32-byte header: nothing can be decoded yet, so nothing is used up.
  EXPECT_EQ(Feed(third.substr(0, 31)), 0);
}

TEST_F(ClientRequestProcessTest, UnusableHeaderClosesTheStream)
{
  const std::string good = Packet(200, 1, OkBody());
  std::string bad = Packet(200, 2, OkBody());
  bad[0] = 0x24;
  bad[1] = 0x23;
  // The result is -1 for the whole call, even though a good packet came first in the same bytes.
  EXPECT_EQ(Feed(good + bad), -1);
  EXPECT_EQ(spi.Count(), 1u);  // the good one before it was delivered

  ordrix::T_TradePacketHeader huge;
  // One byte over the limit is refused from the header alone. A 0 here would mean waiting for a
  // body of that size.
  huge.bodyLength = ordrix::kMaxTradeBody + 1;
  unsigned char head[32];
  ordrix::EncodeTradeHeader(huge, head);
  EXPECT_EQ(Feed(std::string((const char*)head, 32)), -1);  // announced, never held
}

TEST_F(ClientRequestProcessTest, MarkerNineteenSelectsTheChecks)
{
  // With marker 19 set to 1 the flags value 4 fails the header checks and closes the stream; the
  // second half of the test changes only the marker.
  ordrix::T_TradePacketHeader header;
  header.marker19 = 1;
  header.flags = 4;
  EXPECT_EQ(Feed(Packet(200, 1, OkBody(), false, header)), -1);

  // The same header with marker 19 = 0 passes, and bit 0 clear means a plain body.
  header.marker19 = 0;
  const std::string plain = Packet(200, 2, OkBody(), false, header);
  EXPECT_EQ(Feed(plain), (int)plain.size());
  RecordingSpi::Event e;
  ASSERT_TRUE(spi.WaitReply(2, &e, 0));
  EXPECT_EQ(e.status.status, 0);
}

TEST_F(ClientRequestProcessTest, LoginReplyKeepsTheSessionValues)
{
  Feed(Packet(201, 4,
              TableBody({"error_no", "error_info", "session_no", "thread_id", "client_name", "fund_account"},
                        {"0", "", "123", "9", "Chan", "880001"})));
  RecordingSpi::Event e;
  ASSERT_TRUE(spi.WaitReply(4, &e, 0));
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(e.Text(), "登陆成功");
  const T_OrdrixLoginInfo& info = e.RowAt<T_OrdrixLoginInfo>(0);
  // The unary plus passes a temporary value to EXPECT_EQ instead of a reference into the record.
  EXPECT_EQ(+info.session_no, 123);
  EXPECT_EQ(+info.thread_id, 9);
  EXPECT_STREQ(info.client_name, "Chan");
  EXPECT_EQ(process.GetSessionNo(), 123);
  EXPECT_EQ(process.GetThreadId(), 9);

  // A failed login leaves them; its record is all zero.
  Feed(Packet(201, 5, TableBody(kStatus, {"-7", ""})));
  ASSERT_TRUE(spi.WaitReply(5, &e, 0));
  EXPECT_EQ(e.status.status, -1);
  // The server's own number is kept in errorNo while status becomes -1. The empty error_info is
  // replaced by the default failure text.
  EXPECT_EQ(e.status.errorNo, -7);
  EXPECT_EQ(e.Text(), "登陆失败");
  EXPECT_EQ(e.rows, std::string(sizeof(T_OrdrixLoginInfo), '\0'));
  EXPECT_EQ(process.GetSessionNo(), 123);

  // A new connection starts without a session.
  process.OnConnect(8, "127.0.0.1:1", true);
  EXPECT_EQ(process.GetSessionNo(), 0);
  EXPECT_EQ(process.GetConnectionId(), 8);
}

TEST_F(ClientRequestProcessTest, QueryRows)
{
  const std::vector<std::string> names = {"error_no", "error_info", "stock_code", "current_amount"};
  // A table without rows is a success with count 0 and no data, not an error.
  Feed(Packet(504, 1, TableBody(names, {})));
  RecordingSpi::Event e;
  ASSERT_TRUE(spi.WaitReply(1, &e, 0));
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(e.status.rowCount, 0);
  EXPECT_FALSE(e.hasData);
  EXPECT_EQ(e.Text(), "持仓记录为 0 条");

  // Announces 3 rows, holds values for 2: the third comes empty.
  std::string body = TableBody(names, {"0", "", "00700", "1000.0000", "0", "", "00005", "20"});
  // Raises the row count from 2 to 3 without changing the body's length; the eight values still
  // fill only two rows of four columns. The literals are split because "\x012" would be read as
  // one longer hex escape.
  body.replace(body.find("\x01" "2\x01"), 3, "\x01" "3\x01");
  Feed(Packet(504, 2, body));
  ASSERT_TRUE(spi.WaitReply(2, &e, 0));
  ASSERT_EQ(e.status.rowCount, 3);
  EXPECT_EQ(e.status.rowSize, (int)sizeof(T_OrdrixPositionRow));
  EXPECT_EQ(e.Text(), "持仓记录为 3 条");
  EXPECT_STREQ(e.RowAt<T_OrdrixPositionRow>(0).stock_code, "00700");
  EXPECT_EQ(+e.RowAt<T_OrdrixPositionRow>(0).current_amount, 1000.0);
  EXPECT_EQ(+e.RowAt<T_OrdrixPositionRow>(1).current_amount, 20.0);
  EXPECT_STREQ(e.RowAt<T_OrdrixPositionRow>(2).stock_code, "");

  // A failed query has no rows at all.
  Feed(Packet(501, 3, TableBody(kStatus, {"-2", "未登录"})));
  ASSERT_TRUE(spi.WaitReply(3, &e, 0));
  // The server's text wins over a default one when it is present.
  EXPECT_EQ(e.Text(), "未登录");
  EXPECT_FALSE(e.hasData);
}

TEST_F(ClientRequestProcessTest, ResultTextRows)
{
  Feed(Packet(202, 1, TableBody(kStatus, {"0", std::string(200, 'i')})));
  RecordingSpi::Event e;
  ASSERT_TRUE(spi.WaitReply(1, &e, 0));
  EXPECT_EQ(e.Text(), "修改密码成功");
  // The server's text goes into the row, cut to 127 characters, while the event text is the fixed
  // success message.
  EXPECT_EQ(std::string(e.RowAt<T_OrdrixResultText>(0).text), std::string(127, 'i'));

  Feed(Packet(203, 2, OkBody()));
  ASSERT_TRUE(spi.WaitReply(2, &e, 0));
  // With an empty error_info the row takes the default text instead.
  EXPECT_STREQ(e.RowAt<T_OrdrixResultText>(0).text, "用户登出成功");

  Feed(Packet(301, 3, TableBody({"error_no", "error_info", "entrust_no"}, {"0", "", "12345678901234567890"})));
  ASSERT_TRUE(spi.WaitReply(3, &e, 0));
  // The 20-digit number is cut to the 15 characters the field can hold.
  EXPECT_STREQ(e.RowAt<T_OrdrixEntrustNo>(0).entrust_no, "123456789012345");
}

TEST_F(ClientRequestProcessTest, DropsWhatItCannotRead)
{
  const std::string unknown = Packet(999, 1, OkBody());
  // An unknown function number or an unreadable body costs only that packet: it is used up whole,
  // nothing is reported and the stream goes on. An unusable header, by contrast, ends the stream.
  EXPECT_EQ(Feed(unknown), (int)unknown.size());
  const std::string broken = Packet(200, 2, std::string("garbage"));
  EXPECT_EQ(Feed(broken), (int)broken.size());
  EXPECT_EQ(spi.Count(), 0u);
}

TEST_F(ClientRequestProcessTest, LostReplyEndsInATimeOutAndTheLateReplyIsDropped)
{
  // The limits are in seconds and the clock in milliseconds. The requests are noted at 1000, so
  // they are still pending at 30999 and expire at 31000, when exactly 30 seconds have passed.
  process.SetTimeouts(30, 30);
  process.NoteSent(5, 401);
  process.NoteSent(6, 201);
  nowMs += 29999;
  EXPECT_EQ(process.CheckTimeouts(nullptr), 0);
  nowMs += 1;
  EXPECT_EQ(process.CheckTimeouts(nullptr), 2);
  RecordingSpi::Event e;
  ASSERT_TRUE(spi.WaitReply(5, &e, 0));
  EXPECT_EQ(e.status.status, -1);
  EXPECT_EQ(e.status.errorNo, kOrdrixErrorTimeout);
  EXPECT_EQ(e.Text(), "请求超时");
  EXPECT_FALSE(e.hasData);
  ASSERT_TRUE(spi.WaitReply(6, &e, 0));
  EXPECT_EQ(e.rows, std::string(sizeof(T_OrdrixLoginInfo), '\0'));  // records as for a failed reply

  spi.Clear();
  // The time-out remembers number 5 for one late reply. The first one uses that up, so the second
  // is delivered as usual.
  Feed(Packet(401, 5, TableBody(kStatus, {"0", ""})));
  EXPECT_EQ(spi.Count(), 0u);  // answered once already
  Feed(Packet(401, 5, TableBody(kStatus, {"0", ""})));
  EXPECT_EQ(spi.Count(), 1u);  // a later reply with the number is not that request's
}

TEST_F(ClientRequestProcessTest, StalledPacketClosesTheConnection)
{
  process.SetTimeouts(30, 30);
  const std::string packet = Packet(200, 1, OkBody());
  const std::string part = packet.substr(0, 40);
  EXPECT_EQ(Feed(part), 0);
  // Starts as true to prove that CheckTimeouts writes false when nothing is stalled.
  bool stalled = true;
  process.CheckTimeouts(&stalled);
  EXPECT_FALSE(stalled);
  nowMs += 30000;
  process.CheckTimeouts(&stalled);
  EXPECT_TRUE(stalled);
  // After the stall has been found, further bytes are refused.
  EXPECT_EQ(Feed(part), -1);

  // Progress in between starts the count again for the next packet.
  process.OnConnect(9, "127.0.0.1:1", true);
  EXPECT_EQ(Feed(part), 0);
  // The first part came at 31000 and its packet is completed at 51000, which restarts the count.
  // At 71000 the new part is 20 seconds old, within the limit, although 40 seconds have passed
  // since the first bytes.
  nowMs += 20000;
  const std::string both = packet + part;
  EXPECT_EQ(Feed(both), (int)packet.size());
  nowMs += 20000;
  EXPECT_EQ(Feed(part), 0);
}

TEST_F(ClientRequestProcessTest, CloseAnswersEveryPendingRequest)
{
  process.NoteSent(3, 504);
  process.OnClose(7, "127.0.0.1:1");
  const auto events = spi.Events();
  // The pending request is answered before the close itself is reported, so the caller learns the
  // fate of number 3 first.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].status.sequence, 3);
  EXPECT_EQ(events[0].status.errorNo, kOrdrixErrorDisconnected);
  EXPECT_EQ(events[0].Text(), "连接已断开");
  EXPECT_EQ(events[1].function, -1);
}

}  // namespace
