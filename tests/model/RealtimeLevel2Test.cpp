/*
 * Checks how broker queues are merged level by level and how a held level 2 record takes in a
 * received one. Queues are written as short strings, turned into nodes by one helper and back into
 * text by the other, so expected results can be compared as strings. A marker closes the brokers
 * before it, so "AB1C2" puts A and B on level 1 and C on level 2.
 */
#include "model/RealtimeLevel2.h"

#include <gtest/gtest.h>

namespace {

// Brokers are letters (type 0); a number n stands for the marker of level n.
CBrokerNodeArray Side(const char* nodes)
{
  CBrokerNodeArray a;
  // One character makes one node, so only levels 0 to 9 can be written.
  for (const char* p = nodes; *p; ++p) {
    T_BrokerNode n;
    if (*p >= '0' && *p <= '9') {
      n.m_iValue = *p - '0';
      n.m_iType = 1;
    } else {
      n.m_iValue = *p;
      n.m_iType = 0;
    }
    a.Add(n);
  }
  return a;
}

std::string Text(const CBrokerNodeArray& a)
{
  std::string s;
  for (const T_BrokerNode& n : a) s += n.IsLevelMarker() ? (char)('0' + n.m_iValue) : (char)n.m_iValue;
  return s;
}

}  // namespace

TEST(RealtimeLevel2Test, SideMerge)
{
  struct Case { const char* held; const char* incoming; const char* expected; };
  // An incoming level replaces the held one of the same number and leaves the others: D2 turns
  // AB1C2 into AB1D2. Brokers without a marker replace those of the first level, and an unknown
  // level is appended.
  const Case cases[] = {
      {"AB1C2", "D2", "AB1D2"},
      {"A1", "EF", "EF1"},
      {"A1B2", "C3", "A1B2C3"},
      {"", "AB1", "AB1"},
      {"A1", "", "A1"},
      {"A2B1", "C2", "B1C2"},
  };
  for (const auto& c : cases) {
    CBrokerNodeArray held = Side(c.held);
    CRealtimeLevel2::MergeSide(held, Side(c.incoming));
    EXPECT_EQ(Text(held), c.expected) << c.held << " + " << c.incoming;
  }
}

TEST(RealtimeLevel2Test, UpdateClearAndAssign)
{
  CRealtimeLevel2 held;
  held.m_aBrokerQueue1 = Side("A1");
  held.m_aBrokerQueue2 = Side("B1");
  CRealtimeLevel2 received;
  received.m_iMarketId = 2000;
  received.m_StrCode = L"00700";
  received.m_TimeCurrent = CMsTime(CGmtTime(5000));
  received.m_iState = 2;
  received.m_aBrokerQueue1 = Side("X1");
  received.m_aBrokerQueue2 = Side("Y1");
  // The second argument picks the queue to merge: 2 changes the second one only, and 7 leaves the
  // first untouched.
  held.Update(received, 2);
  EXPECT_EQ(held.m_iMarketId, 2000);
  EXPECT_EQ(held.m_iState, 2);
  EXPECT_EQ(Text(held.m_aBrokerQueue1), "A1");
  EXPECT_EQ(Text(held.m_aBrokerQueue2), "Y1");
  held.Update(received, 7);
  EXPECT_EQ(Text(held.m_aBrokerQueue1), "A1");

  // Assignment must stay a separate statement, because initialising from held would run the copy
  // constructor instead. It carries the code and queues over but keeps the target's own state and
  // time.
  CRealtimeLevel2 copy;
  copy.m_iState = 1;
  copy = held;
  EXPECT_EQ(copy.m_iState, 1);
  EXPECT_EQ(copy.m_TimeCurrent, CMsTime());
  EXPECT_EQ(copy.m_StrCode, L"00700");
  EXPECT_EQ(Text(copy.m_aBrokerQueue2), "Y1");

  held.Clear();
  EXPECT_EQ(held.m_iMarketId, -1);
  // A cleared record has state 3, not 0.
  EXPECT_EQ(held.m_iState, 3);
  EXPECT_TRUE(held.m_StrCode.IsEmpty());
  EXPECT_EQ(held.m_aBrokerQueue1.GetSize(), 0);
}
