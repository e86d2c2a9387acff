/*
 * Loads small broker lists from XML text into a CBrokerTable and looks brokers up by seat number.
 * The first case covers how a seat list with ranges, gaps and odd items turns into seats, the
 * second what a failed load leaves behind, the third the text-to-number rule for one seat.
 */
#include "hub/BrokerTable.h"

#include <gtest/gtest.h>

namespace {

std::vector<long> Seats(const T_BrokerInfo& b)
{
  return std::vector<long>(b.m_aSeats.GetData(), b.m_aSeats.GetData() + b.m_aSeats.GetSize());
}

TEST(BrokerTableTest, SeatRangesTable)
{
  CBrokerTable Table;
  // Seat 1005 is in both lists and goes to the later broker, 20. The reversed range 2000-1999 and
  // the item 7-8-9 give none of the seats they name, while 3000-3000 gives one.
  const char* xml =
      "<root><list>"
      "<b c=\"10\" s=\"1001,1003-1005,,2000-1999\" n=\"甲证券\" en=\"Alpha\"/>"
      "<b c=\"20\" s=\"3000-3000,1005,7-8-9,abc\" nf=\"乙证券有限公司\"/>"
      "</list></root>";
  ASSERT_EQ(Table.LoadBrokerList(xml), 1);

  const struct
  {
    int iSeat;
    int iFound;
    int iBroker;
  } kCases[] = {{1001, 1, 10}, {1002, 0, 0}, {1003, 1, 10}, {1004, 1, 10}, {1005, 1, 20},
                {1999, 0, 0},  {2000, 0, 0}, {3000, 1, 20}, {7, 0, 0},     {0, 1, 20}};
  for (const auto& Case : kCases)
  {
    T_BrokerInfo Info;
    EXPECT_EQ(Table.GetBrokerBySeat(Case.iSeat, Info), Case.iFound) << Case.iSeat;
    if (Case.iFound)
    {
      EXPECT_EQ(Info.m_iBrokerId, Case.iBroker) << Case.iSeat;
    }
  }
  T_BrokerInfo Alpha;
  ASSERT_EQ(Table.GetBrokerBySeat(1001, Alpha), 1);
  EXPECT_EQ(Seats(Alpha), (std::vector<long>{1001, 1003, 1004, 1005}));  // still lists the seat taken later
  EXPECT_EQ(Alpha.m_StrName, CString(L"甲证券"));
  EXPECT_EQ(Alpha.m_StrEnName, CString(L"Alpha"));
}

TEST(BrokerTableTest, BadTextKeepsPreviousTables)
{
  CBrokerTable Table;
  ASSERT_EQ(Table.LoadBrokerList("<r><l><b c=\"1\" s=\"5\"/></l></r>"), 1);
  for (const char* bad : {static_cast<const char*>(nullptr), "", "<r>", "<r/>", "<r>text</r>"})
    EXPECT_EQ(Table.LoadBrokerList(bad), 0);
  // Five failed loads later, seat 5 is still found.
  T_BrokerInfo Info;
  EXPECT_EQ(Table.GetBrokerBySeat(5, Info), 1);
  // Unlike <r/>, this root has a child element, so the load succeeds and replaces the old table
  // with an empty one.
  EXPECT_EQ(Table.LoadBrokerList("<r><l/></r>"), 1);  // parsed, no brokers
  EXPECT_EQ(Table.GetBrokerBySeat(5, Info), 0);
}

TEST(BrokerTableTest, SeatFromText)
{
  EXPECT_EQ(CBrokerTable::SeatFromText(L"1234"), 1234);
  EXPECT_EQ(CBrokerTable::SeatFromText(L"12ab"), 12);
  EXPECT_EQ(CBrokerTable::SeatFromText(L"x1"), 0);
  EXPECT_EQ(CBrokerTable::SeatFromText(L""), 0);
}

}  // namespace
