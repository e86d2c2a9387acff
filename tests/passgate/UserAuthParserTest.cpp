#include "libs/passgate/UserAuthParser.h"

#include "libs/passgate/public/base64.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <string>

namespace {

std::string Reply(const std::string& inner)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA>" + inner + "</XMLDATA>";
}

const char kRights[] =
  "<UserR><MR><R BM=\"1\" M=\"7\" N=\"seven\" SID=\"0\" RT=\"5\"/><R BM=\"2\" M=\"3\" N=\"three\" RT=\"2\"/></MR>"
  "<MR><R M=\"99\" RT=\"63\"/></MR></UserR>";

struct DirectoryFixture : ::testing::Test
{
  CUserAuthParser parser;
};

// Text capacities in characters of the directory's records; every text keeps a terminating zero.
static_assert(std::extent_v<decltype(auth::_UserInfo::LoginName)> == 64 &&
              std::extent_v<decltype(auth::_UserInfo::upAd)> == 512 &&
              std::extent_v<decltype(auth::_ServerInfo::Na)> == 64 &&
              std::extent_v<decltype(auth::_ServerInfo::IP)> == 32 &&
              std::extent_v<decltype(auth::_ServerInfo::Remark)> == 128 &&
              std::extent_v<decltype(auth::_MarketInfo::N)> == 64 && std::extent_v<decltype(auth::_BigMarketInfo::EN)> == 64);

TEST_F(DirectoryFixture, MarketRightsBecomeServicesInReplyOrder)
{
  ASSERT_TRUE(parser.ParseLoginReply(Reply(kRights)));
  // Market 7, RT 5: bits 1 and 4 -> services 0 and 1; market 3, RT 2 -> service 2. Only the first MR counts.
  int count = 0;
  const int* ids = parser.GetServiceIdList(&count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[2], 2);
  const struct
  {
    int market, bit, service;
  } lookups[] = {{7, 1, 0}, {7, 4, 1}, {7, 2, -1}, {3, 2, 2}, {99, 1, -1}, {7, 5, -1}};
  for (const auto& l : lookups)
    EXPECT_EQ(parser.GetServiceId(l.market, l.bit), l.service) << l.market << "/" << l.bit;
  EXPECT_TRUE(parser.HasRight(7, 4 | 8, 1));
  EXPECT_FALSE(parser.HasRight(7, 1, 1));
  EXPECT_FALSE(parser.HasRight(3, 2, 1));
  EXPECT_FALSE(parser.HasRight(7, 63, -1));
  EXPECT_FALSE(parser.HasRight(3, 63, 3));

  auth::_MarketInfo* markets = nullptr;
  parser.GetMarketList(&markets, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(markets[0].M, 3); // ascending M
  EXPECT_EQ(markets[1].M, 7);
  EXPECT_EQ(markets[1].RT, 5);
  EXPECT_STREQ(markets[1].N, L"seven");
  parser.FreeBuffer(markets);
}

TEST_F(DirectoryFixture, ServerRightsJoinAndSelectServersOfAService)
{
  const std::string body = std::string(kRights) +
                           "<Ser><S ID=\"3\" TY=\"qt\" Na=\"q3\" IP=\"10.0.0.3\" Port=\"9000\" GP=\"1\"/>"
                           "<S ID=\"5\" TY=\"NS\" Na=\"n5\"/><S ID=\"1\" TY=\"XX\"/></Ser>"
                           "<SerRT><S BM=\"1\" M=\"7\" RT=\"1\" SID=\"3\"/><S BM=\"1\" M=\"7\" RT=\"4\" SID=\"3,,9\"/>"
                           "<S M=\"3\" RT=\"2\" SID=\"5\"/></SerRT>";
  ASSERT_TRUE(parser.ParseLoginReply(Reply(body)));
  auth::_ServerInfo* servers = nullptr;
  int count = 0;
  // {7, 4}: server 3 (RT 1|4 after joining); 9 has no record; 0 (the empty piece) neither.
  parser.GetServiceServerList(1, &servers, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(servers[0].ID, 3);
  EXPECT_EQ(servers[0].TY, 2);
  EXPECT_EQ(servers[0].Port, 9000);
  EXPECT_STREQ(servers[0].IP, L"10.0.0.3");
  EXPECT_EQ(servers[0].Remark[0], L'\0');
  parser.FreeBuffer(servers);
  parser.GetServiceServerList(2, &servers, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(servers[0].ID, 5);
  parser.FreeBuffer(servers);
  for (int outside : {-1, 3})
  {
    parser.GetServiceServerList(outside, &servers, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(servers, nullptr);
  }
  parser.GetServerList(&servers, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(servers[0].ID, 1);
  EXPECT_EQ(servers[0].TY, 0); // "XX"
  EXPECT_EQ(servers[2].TY, 4);
  parser.FreeBuffer(servers);
}

TEST_F(DirectoryFixture, UserRecordFieldsAndCutTexts)
{
  parser.SetLoginName(platform::WideToGbk(L"用户一"));
  const std::string longName(100, 'n');
  ASSERT_TRUE(parser.ParseLoginReply(Reply("<User Gp=\"4\" GpN=\"组\" ID=\"1001\" Org=\"7\" PS=\"12\" Se=\"x9\" De=\"" +
                                           longName + "\"/><BigM><M ID=\"2\" CN=\"港\" EN=\"HK\"/><M ID=\"2\" "
                                           "CN=\"later\"/></BigM>")));
  auth::_UserInfo user;
  std::memset(&user, 0x7F, sizeof(user));
  parser.GetUserInfo(&user);
  EXPECT_STREQ(user.LoginName, L"用户一");
  EXPECT_EQ(user.Gp, 4);
  EXPECT_STREQ(user.GpN, L"组");
  EXPECT_EQ(user.ID, 1001);
  EXPECT_EQ(user.Org, 7);
  EXPECT_EQ(user.PS, 12);
  EXPECT_EQ(user.Se, 0); // not numeric
  EXPECT_EQ(std::wstring(user.De), std::wstring(63, L'n'));
  EXPECT_EQ(user.upAd[0], L'\0');
  auth::_BigMarketInfo* big = nullptr;
  int count = 0;
  parser.GetBigMarketList(&big, &count);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(big[0].CN, L"later"); // a later duplicate replaces
  EXPECT_STREQ(big[0].EN, L"");
  parser.FreeBuffer(big);
}

TEST_F(DirectoryFixture, MessageKeepsItsLineBreaks)
{
  ASSERT_TRUE(parser.ParseLoginReply(Reply("<Msg tt=\"通知\">first line\r\n  second line</Msg>")));
  const wchar_t* text = nullptr;
  const wchar_t* title = nullptr;
  parser.GetMessage(&text, &title);
  EXPECT_STREQ(title, L"通知");
  EXPECT_STREQ(text, L"first line\r\n  second line");
}

TEST_F(DirectoryFixture, DataItemsOfOneTyAreJoined)
{
  const std::string a = passgate::Base64EncodeText("abc");
  const std::string b = passgate::Base64EncodeText(std::string("de\0junk", 7));
  ASSERT_TRUE(parser.ParseLoginReply(Reply("<UserD><Dt Ty=\"5\" PS=\"1\">" + a + "</Dt><Dt Ty=\"2\">single</Dt>"
                                           "<Dt Ty=\"5\" PS=\"2\">" + b + "</Dt></UserD>")));
  std::string joined;
  ASSERT_TRUE(passgate::Base64DecodeStrict(parser.GetUserDataText(5), joined));
  EXPECT_EQ(joined, std::string("abcde\0", 6));
  EXPECT_STREQ(parser.GetUserDataText(2), "single");
  EXPECT_EQ(parser.GetUserDataText(3), nullptr);

  auth::_PrivateDataEntry* entries = nullptr;
  ASSERT_EQ(parser.GetUserDataList(5, &entries), 2);
  EXPECT_EQ(entries[0].PS, 1); // arrival order
  EXPECT_EQ(entries[1].PS, 2);
  EXPECT_EQ(entries[0].Text, a);
  parser.FreeBuffer(entries);
  EXPECT_EQ(parser.GetUserDataList(3, &entries), 0);
  EXPECT_EQ(parser.GetUserDataList(5, nullptr), 0);

  int* ids = nullptr;
  ASSERT_EQ(parser.GetUserDataIdList(&ids), 2);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 5);
  parser.FreeBuffer(ids);
  ASSERT_EQ(parser.GetOrgDataIdList(&ids), 0);
  EXPECT_NE(ids, nullptr); // an empty array
  parser.FreeBuffer(ids);
}

TEST_F(DirectoryFixture, JoinedTextIsMimeWrappedAndSkipsUndecodableParts)
{
  const std::string joined = CUserAuthParser::JoinDataText(passgate::Base64EncodeText(std::string(100, 'x')), "%%%");
  // 101 bytes -> 136 characters -> two lines.
  ASSERT_EQ(joined.size(), 136u + 2u);
  EXPECT_EQ(joined.substr(76, 2), "\r\n");
  std::string bytes;
  ASSERT_TRUE(passgate::Base64DecodeStrict(joined, bytes));
  EXPECT_EQ(bytes, std::string(100, 'x') + '\0');
}

TEST_F(DirectoryFixture, UserDataReplyReplacesOnlyTheOrganisationData)
{
  ASSERT_TRUE(parser.ParseLoginReply(Reply(std::string(kRights) + "<User ID=\"9\"/><UserD><Dt Ty=\"1\">u</Dt></UserD>"
                                           "<OrgD><Dt Ty=\"1\">old</Dt><Dt Ty=\"4\">gone</Dt></OrgD>")));
  ASSERT_TRUE(parser.ParseUserDataReply(Reply("<OrgD><Dt Ty=\"1\">new</Dt></OrgD>")));
  EXPECT_STREQ(parser.GetOrgDataText(1), "new");
  EXPECT_EQ(parser.GetOrgDataText(4), nullptr);
  EXPECT_STREQ(parser.GetUserDataText(1), "u");
  EXPECT_TRUE(parser.IsAccepted());
  EXPECT_EQ(parser.GetServiceId(7, 4), 1);

  EXPECT_FALSE(parser.ParseUserDataReply("not xml"));
  EXPECT_EQ(parser.GetOrgDataText(1), nullptr); // emptied
  EXPECT_STREQ(parser.GetUserDataText(1), "u");
}

TEST_F(DirectoryFixture, ErrorReplies)
{
  ASSERT_TRUE(parser.ParseLoginReply(Reply(kRights)));
  const std::string error = Reply("<Error Type=\"12\" Msg=\"密码错误\"/>");

  // Answering a password or user-data request: the directory stays.
  parser.ParseErrorReply(error, true);
  EXPECT_EQ(parser.GetErrorCode(), 12);
  EXPECT_EQ(parser.GetErrorText(), platform::WideToGbk(L"密码错误"));
  EXPECT_TRUE(parser.IsAccepted());
  EXPECT_EQ(parser.GetServiceId(7, 1), 0);

  // Answering the login: everything goes.
  parser.ParseErrorReply(error, false);
  EXPECT_EQ(parser.GetErrorCode(), 12);
  EXPECT_FALSE(parser.IsAccepted());
  auth::_ServerInfo* servers = nullptr;
  int count = -1;
  parser.GetServerList(&servers, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(parser.GetServiceId(7, 1), -1);

  const struct
  {
    const char* body;
    int code;
    std::wstring text;
  } cases[] = {
    {"not xml", 0, L"解析XML失败"},
    {"<XMLDATA><Other/></XMLDATA>", 0, L""},
  };
  for (const auto& c : cases)
  {
    parser.ParseErrorReply(c.body, false);
    EXPECT_EQ(parser.GetErrorCode(), c.code) << c.body;
    EXPECT_EQ(platform::GbkToWide(parser.GetErrorText()), c.text) << c.body;
  }
}

TEST_F(DirectoryFixture, UnparsableLoginReplyEmptiesEverything)
{
  ASSERT_TRUE(parser.ParseLoginReply(Reply(kRights)));
  for (const char* body : {"", "<XMLDATA><User ID=\"1\"", "plain text"})
  {
    EXPECT_FALSE(parser.ParseLoginReply(body)) << body;
    EXPECT_FALSE(parser.IsAccepted());
    EXPECT_EQ(parser.GetErrorCode(), 0);
    EXPECT_EQ(parser.GetErrorText(), platform::WideToGbk(L"解析XML失败"));
    int count = -1;
    EXPECT_EQ(parser.GetServiceIdList(&count), nullptr);
    EXPECT_EQ(count, 0);
  }
}

TEST_F(DirectoryFixture, PointersHandedOutSurviveLaterReplies)
{
  ASSERT_TRUE(parser.ParseLoginReply(Reply(std::string(kRights) + "<Msg tt=\"t\">keep me</Msg>")));
  int count = 0;
  const int* ids = parser.GetServiceIdList(&count);
  const wchar_t* text = nullptr;
  parser.GetMessage(&text, nullptr);
  ASSERT_TRUE(parser.ParseLoginReply(Reply("<Msg>other</Msg>")));
  EXPECT_EQ(ids[2], 2);
  EXPECT_STREQ(text, L"keep me");
}

}  // namespace
