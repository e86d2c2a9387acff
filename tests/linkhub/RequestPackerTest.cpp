// Byte-exact request packets for every request kind, built from the wire layouts, and the requests
// that must not be packed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "libs/linkhub/NetTestTable.h"
#include "libs/linkhub/RequestPacker.h"
#include "libs/porthub/DataStream.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"
#include "tests/linkhub/PacketBuilder.h"

using linktest::Bytes;

namespace {

constexpr long kSerial = 0x01020304;

std::vector<uint8_t> Packed(CMmiCommBase* msg, BYTE compress, BOOL& rc)
{
  CDataStream out;
  out.Construct();
  rc = PackRequest(kSerial, msg, compress, out);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(out.Ptr());
  return std::vector<uint8_t>(p, p + out.GetValidDataLength());
}

// The request header as the layout gives it, then the body.
std::vector<uint8_t> Expected(uint16_t wire, const Bytes& body, uint8_t compress = 0)
{
  Bytes p;
  p.u16(0x40).u8(compress).u8(1).u32((uint32_t)(28 + body.size() - 12)).u32(0).u16(wire).u32(kSerial);
  p.u32(0).u8(0).u8(1).u32(0).raw(body);
  return p.b;
}

template <class T>
std::function<std::unique_ptr<CMmiCommBase>()> Make(std::function<void(T&)> fill)
{
  return [fill] {
    auto m = std::make_unique<T>();
    fill(*m);
    return std::unique_ptr<CMmiCommBase>(std::move(m));
  };
}

struct PackCase
{
  const char* name;
  std::function<std::unique_ptr<CMmiCommBase>()> make;
  uint16_t wire;
  Bytes body;
};

Bytes Merch18(int market, const char* code) { return Bytes().key(market, code); }
Bytes Merch19(int market, const char* code) { return Bytes().key(market, code).u8(7); }
Bytes Merch34(int market, const char* code) { return Bytes().key(market, code).zeros(16); }
Bytes Merch12(int market, const char* code) { return Bytes().u16(market).text(code, 10); }
Bytes U16(uint32_t v) { return Bytes().u16(v); }

template <class T>
void SetMerch(T& m)
{
  m.m_iMarketId = 1;
  m.m_StrCode = L"600000";
}

template <class T>
void SetMerchList(T& m)
{
  SetMerch(m);
  m.m_aMerchMore.Add(CMerchKey(2, L"000001"));
  m.m_aMerchMore.Add(CMerchKey(3, L"00700"));
}

const CGmtTime kStart(1700000000);
const CGmtTime kEnd(1700086400);

std::vector<PackCase> Cases()
{
  std::vector<PackCase> c;
  c.push_back({"auth", Make<CMmiReqAuth>([](CMmiReqAuth& m) {
                 m.m_uiUserId = 1;
                 m.m_uiSession = 2;
                 m.m_StrUserName = L"张三";
                 m.m_StrUserPwd = L"pw";
                 m.m_uiAuthSvrId = 3;
                 m.m_uiProductId = 4;
                 m.m_uiSubProductId = 5;
               }),
               2,
               Bytes().u32(1).u32(2).text("\xD5\xC5\xC8\xFD", 20).text("pw", 20).u32(3).u32(4).u32(5).zeros(8)});
  c.push_back({"market info", Make<CMmiReqMarketInfo>([](CMmiReqMarketInfo& m) {
                 m.m_iBreedId = 1;
                 m.m_iMarketId = 1000;
                 m.m_aMarketKeys.Add(CMarketKey{2, 2000});
                 m.m_aMarketKeys.Add(CMarketKey{3, 3000});
               }),
               50, Bytes().u16(1000).u8(1).u16(2000).u8(2).u16(3000).u8(3)});
  c.push_back({"broker", Make<CMmiReqBroker>([](CMmiReqBroker& m) {
                 m.m_iBreedId = 0x1FF;
                 m.m_iMarketId = 7;
                 m.m_uiReserved = 9;
               }),
               52, Bytes().u16(0xFF).u16(7).u32(9).zeros(16)});
  c.push_back({"merchandise list", Make<CMmiReqMerchInfo>([](CMmiReqMerchInfo& m) {
                 m.m_iMarketId = 1;
                 m.m_aMarketIds.Add(2);
                 m.m_aMarketIds.Add(3);
               }),
               51, Bytes().raw(Merch18(1, "-1")).raw(Merch18(2, "-1")).raw(Merch18(3, "-1"))});
  c.push_back({"public file", Make<CMmiReqPublicFile>([](CMmiReqPublicFile& m) {
                 SetMerch(m);
                 m.m_eFileType = EPFTFinance;
                 m.m_uiCrc32 = 0xDEADBEEF;
               }),
               53, Bytes().raw(Merch18(1, "600000")).u8(1).u32(0xDEADBEEF)});
  c.push_back({"logic block file", Make<CMmiReqLogicBlockFile>([](CMmiReqLogicBlockFile& m) { m.m_uiCrc32 = 0x12345678; }),
               54, Bytes().u32(0x12345678)});
  c.push_back({"realtime price", Make<CMmiReqRealtimePrice>(SetMerchList<CMmiReqRealtimePrice>), 207,
               Bytes().raw(Merch18(1, "600000")).raw(Merch18(2, "000001")).raw(Merch18(3, "00700"))});
  c.push_back({"realtime tick", Make<CMmiReqRealtimeTick>(SetMerchList<CMmiReqRealtimeTick>), 206,
               Bytes().raw(Merch19(1, "600000")).raw(Merch19(2, "000001")).raw(Merch19(3, "00700"))});
  c.push_back({"level 2", Make<CMmiReqRealtimeLevel2>(SetMerch<CMmiReqRealtimeLevel2>), 201, Merch18(1, "600000")});
  c.push_back({"K-line, day bars counting backwards", Make<CMmiReqMerchKLine>([](CMmiReqMerchKLine& m) {
                 SetMerch(m);
                 m.m_eKLineTypeBase = EKTBDay;
                 m.m_eReqType = ERTCountBefore;
                 m.m_TimeStart = kStart;
                 m.m_TimeEnd = kEnd;
                 m.m_iCount = 300;
               }),
               152, Bytes().u16(10).raw(Merch18(1, "600000")).u8(2).u32(1700000000).u32(300)});
  c.push_back({"K-line, 5-minute bars of a time range", Make<CMmiReqMerchKLine>([](CMmiReqMerchKLine& m) {
                 SetMerch(m);
                 m.m_eKLineTypeBase = EKTBMinute5;
                 m.m_eReqType = ERTTimeRange;
                 m.m_TimeStart = kStart;
                 m.m_TimeEnd = kEnd;
                 m.m_iCount = 300;
               }),
               152, Bytes().u16(2).raw(Merch18(1, "600000")).u8(0).u32(1700000000).u32(1700086400)});
  c.push_back({"K-line, month bars counting forwards", Make<CMmiReqMerchKLine>([](CMmiReqMerchKLine& m) {
                 SetMerch(m);
                 m.m_eKLineTypeBase = EKTBMonth;
                 m.m_eReqType = ERTCountAfter;
                 m.m_TimeStart = kStart;
                 m.m_iCount = 12;
               }),
               152, Bytes().u16(20).raw(Merch18(1, "600000")).u8(1).u32(1700000000).u32(12)});
  c.push_back({"time and sales", Make<CMmiReqMerchTimeSales>([](CMmiReqMerchTimeSales& m) {
                 SetMerch(m);
                 m.m_eReqType = ERTCountAfter;
                 m.m_TimeStart = kStart;
                 m.m_iCount = 50;
               }),
               151, Bytes().u8(7).raw(Merch18(1, "600000")).u8(1).u32(1700000000).u32(50)});
  c.push_back({"report page", Make<CMmiReqReport>([](CMmiReqReport& m) {
                 m.m_iMarketId = 1;
                 m.m_eSortType = ERSPriceNew;
                 m.m_bDescSort = 5;
                 m.m_iStart = 10;
                 m.m_iCount = 20;
               }),
               150, Bytes().u16(1).u8(3).u8(1).u32(10).u32(20)});
  c.push_back({"block report page", Make<CMmiReqBlockReport>([](CMmiReqBlockReport& m) {
                 m.m_iBlockId = 900;
                 m.m_eSortType = ERSAmount;
                 m.m_iStart = 0;
                 m.m_iCount = 30;
               }),
               154, Bytes().u16(900).u8(14).u8(0).u32(0).u32(30)});
  c.push_back({"market snapshot", Make<CMmiReqMarketSnapshot>([](CMmiReqMarketSnapshot& m) { m.m_iMarketId = 1001; }),
               153, U16(1001)});
  c.push_back({"register tick pushes", Make<CMmiRegisterPushTick>(SetMerchList<CMmiRegisterPushTick>), 204,
               Bytes().raw(Merch19(1, "600000")).raw(Merch19(2, "000001")).raw(Merch19(3, "00700"))});
  c.push_back({"register price pushes", Make<CMmiRegisterPushPrice>(SetMerchList<CMmiRegisterPushPrice>), 202,
               Bytes().raw(Merch18(1, "600000")).raw(Merch18(2, "000001")).raw(Merch18(3, "00700"))});
  c.push_back({"register price pushes for nothing", Make<CMmiRegisterPushPrice>([](CMmiRegisterPushPrice& m) {
                 m.m_iMarketId = -1;
               }),
               202, Bytes()});
  c.push_back({"register level-2 pushes", Make<CMmiRegisterPushLevel2>(SetMerch<CMmiRegisterPushLevel2>), 203,
               Merch18(1, "600000")});
  c.push_back({"cancel pushes", Make<CMmiCancelAttendMerch>([](CMmiCancelAttendMerch& m) {
                 SetMerch(m);
                 m.m_uiDataKinds = 1;
                 m.m_aPushMerchKeys.Add(CPushMerchKey{2, L"000001", 2});
                 m.m_aPushMerchKeys.Add(CPushMerchKey{3, L"00700", 6});
               }),
               205, Bytes().raw(Merch18(1, "600000")).u8(2).raw(Merch18(2, "000001")).u8(1).raw(Merch18(3, "00700")).u8(5)});
  c.push_back({"heartbeat", Make<CMmiHeartPing>([](CMmiHeartPing& m) {
                 m.m_StrUserName = L"user";
                 m.m_StrUserPwd = L"secret";
               }),
               1, Bytes().u32(1)});
  c.push_back({"upload data", Make<CMmiReqUploadData>([](CMmiReqUploadData& m) {
                 m.m_uiDataType = 3;
                 m.m_uiDataLen = 4;
                 m.m_pData.Assign((const BYTE*)"abcd", 4);
               }),
               350, Bytes().u16(3).u32(4).raw(std::string("abcd"))});
  c.push_back({"odd lots", Make<CMmiReqOddLot>(SetMerch<CMmiReqOddLot>), 208, Merch34(1, "600000")});
  c.push_back({"linked merchandise", Make<CMmiReqLinkMerch>(SetMerch<CMmiReqLinkMerch>), 155, Merch34(1, "600000")});
  c.push_back({"free text", Make<CMmiReqFreeText>(SetMerch<CMmiReqFreeText>), 156, Merch34(1, "600000")});
  c.push_back({"merchandise summary", Make<CMmiReqMerchSummary>(SetMerch<CMmiReqMerchSummary>), 157,
               Merch34(1, "600000")});
  c.push_back({"spread table", Make<CMmiReqSpreatTable>([](CMmiReqSpreatTable& m) { m.m_iMarketId = 2; }), 55,
               Bytes().u16(2).zeros(16)});
  c.push_back({"A/H symbols", Make<CMmiReqAHsym>([](CMmiReqAHsym&) {}), 56, Bytes().u32(0)});
  c.push_back({"broker in/out", Make<CMmiReqBrokerInOut>(SetMerch<CMmiReqBrokerInOut>), 209, Merch34(1, "600000")});
  c.push_back({"broker buy/sell", Make<CMmiReqBrokerBuySell>([](CMmiReqBrokerBuySell& m) {
                 m.m_aBrokerIds.Add(1);
                 m.m_aBrokerIds.Add(2);
                 m.m_aBrokerIds.Add(3);
                 m.m_aMarketIds.Add(0x10005);
               }),
               210, Bytes().zeros(16).u8(3).u8(1).u16(1).u16(2).u16(3).u16(5)});
  c.push_back({"upload organisation data", Make<CMmiReqUploadOrgExData>([](CMmiReqUploadOrgExData& m) {
                 m.m_uiOrgId = 1;
                 m.m_uiDataType = 2;
                 m.m_uiDataLen = 3;
                 m.m_pData.Assign((const BYTE*)"xyz", 3);
               }),
               351, Bytes().u32(1).u32(2).zeros(16).u32(3).raw(std::string("xyz"))});
  c.push_back({"upload organisation data without data", Make<CMmiReqUploadOrgExData>([](CMmiReqUploadOrgExData& m) {
                 m.m_uiOrgId = 1;
                 m.m_uiDataType = 2;
               }),
               351, Bytes().u32(1).u32(2).zeros(16).u32(0)});
  c.push_back({"user data", Make<CMmiReqUserData>([](CMmiReqUserData& m) { m.m_uiDataType = 6; }), 352,
               Bytes().u32(6).zeros(16)});
  c.push_back({"organisation data", Make<CMmiReqOrgExData>([](CMmiReqOrgExData& m) {
                 m.m_uiOrgId = 8;
                 m.m_uiDataType = 9;
               }),
               353, Bytes().u32(8).u32(9).zeros(16)});
  c.push_back({"general index", Make<CMmiReqGeneralNormal>([](CMmiReqGeneralNormal& m) { m.m_iMarketId = 1000; }),
               2000, U16(1000)});
  c.push_back({"general finance", Make<CMmiReqGeneralFinance>([](CMmiReqGeneralFinance& m) { m.m_iMarketId = 1000; }),
               2001, U16(1000)});
  c.push_back({"trend index", Make<CMmiReqMerchTrendIndex>(SetMerch<CMmiReqMerchTrendIndex>), 2002, Merch18(1, "600000")});
  c.push_back({"call auction", Make<CMmiReqMerchAution>(SetMerch<CMmiReqMerchAution>), 2003, Merch18(1, "600000")});
  c.push_back({"add general index push",
               Make<CMmiReqAddPushGeneralNormal>([](CMmiReqAddPushGeneralNormal& m) { m.m_iMarketId = 1000; }), 2004,
               U16(1000)});
  c.push_back({"update general index push",
               Make<CMmiReqUpdatePushGeneralNormal>([](CMmiReqUpdatePushGeneralNormal& m) { m.m_iMarketId = 1000; }),
               2005, U16(1000)});
  c.push_back({"remove general index push",
               Make<CMmiReqDelPushGeneralNormal>([](CMmiReqDelPushGeneralNormal& m) { m.m_iMarketId = 1000; }), 2006,
               U16(1000)});
  c.push_back({"add trend index push", Make<CMmiReqAddPushMerchTrendIndex>(SetMerch<CMmiReqAddPushMerchTrendIndex>),
               2007, Merch18(1, "600000")});
  c.push_back({"update trend index push",
               Make<CMmiReqUpdatePushMerchTrendIndex>(SetMerch<CMmiReqUpdatePushMerchTrendIndex>), 2008,
               Merch18(1, "600000")});
  c.push_back({"remove trend index push", Make<CMmiReqDelPushMerchTrendIndex>(SetMerch<CMmiReqDelPushMerchTrendIndex>),
               2009, Merch18(1, "600000")});
  c.push_back({"fund holdings", Make<CMmiReqFundHold>([](CMmiReqFundHold& m) { m.m_uiReserved = 0xAABBCCDD; }), 3000,
               Bytes().u16(1).u32(0xAABBCCDD)});
  c.push_back({"minute buy/sell", Make<CMmiReqMinuteBS>(SetMerch<CMmiReqMinuteBS>), 2010, Merch18(1, "600000")});
  c.push_back({"add minute buy/sell push", Make<CMmiReqAddPushMinuteBS>(SetMerch<CMmiReqAddPushMinuteBS>), 2011,
               Merch18(1, "600000")});
  c.push_back({"update minute buy/sell push", Make<CMmiReqUpdatePushMinuteBS>(SetMerch<CMmiReqUpdatePushMinuteBS>), 2012,
               Merch18(1, "600000")});
  c.push_back({"remove minute buy/sell push", Make<CMmiReqDelPushMinuteBS>(SetMerch<CMmiReqDelPushMinuteBS>), 2013,
               Merch18(1, "600000")});
  c.push_back({"monitor block", Make<CMmiReqMonitor>([](CMmiReqMonitor& m) {
                 m.m_uiDataType = 2;
                 m.m_uiDataLen = 3;
                 m.m_pData.Assign((const BYTE*)"\x01\x02\x03", 3);
               }),
               5002, Bytes().u8(1).u8(2).u8(3)});

  // Plug-in requests.
  c.push_back({"indicator values", Make<CMmiReqMerchIndex>(SetMerchList<CMmiReqMerchIndex>), 1000,
               Bytes().raw(Merch18(1, "600000")).raw(Merch18(2, "000001")).raw(Merch18(3, "00700"))});
  c.push_back({"block statistics", Make<CMmiReqLogicBlock>([](CMmiReqLogicBlock& m) {
                 m.m_iBlockParam = -1;
                 m.m_aBlockIds.Add(100);
                 m.m_aBlockIds.Add(200);
               }),
               1001, Bytes().u16(0xFFFF).u16(100).u16(200)});
  c.push_back({"merchandise ranking", Make<CMmiReqMerchSort>([](CMmiReqMerchSort& m) {
                 m.m_iMarketId = 1;
                 m.m_eSortType = 33;
                 m.m_bDescSort = 1;
                 m.m_iStart = 0;
                 m.m_iCount = 50;
               }),
               1002, Bytes().u16(1).u8(33).u8(1).u32(0).u32(50)});
  c.push_back({"block ranking", Make<CMmiReqBlockSort>([](CMmiReqBlockSort& m) {
                 m.m_iMarketId = 5;
                 m.m_eSortType = 203;
                 m.m_iStart = 2;
                 m.m_iCount = 8;
               }),
               1003, Bytes().u16(0).u8(203).u8(0).u32(2).u32(8)});
  c.push_back({"block ranking with a foreign sort field", Make<CMmiReqBlockSort>([](CMmiReqBlockSort& m) {
                 m.m_eSortType = 7;
                 m.m_bDescSort = 1;
                 m.m_iCount = 8;
               }),
               1003, Bytes().u16(0).u8(0).u8(1).u32(0).u32(8)});
  c.push_back({"main-force monitoring", Make<CMmiReqMainMonitor>([](CMmiReqMainMonitor& m) {
                 m.m_iCount = 10;
                 SetMerch(m);
                 m.m_aMonitorMerchs.Add(T_ReqMainMonitor{5, 2, L"000001"});
               }),
               1004, Bytes().u16(10).raw(Merch12(1, "600000")).u16(5).raw(Merch12(2, "000001"))});
  c.push_back({"extended ticks", Make<CMmiReqTickEx>(SetMerchList<CMmiReqTickEx>), 1005,
               Bytes().raw(Merch18(1, "600000")).raw(Merch18(2, "000001")).raw(Merch18(3, "00700"))});
  c.push_back({"extended ticks of past days", Make<CMmiReqHistoryTickEx>(SetMerch<CMmiReqHistoryTickEx>), 1006,
               Merch18(1, "600000")});
  c.push_back({"screening", Make<CMmiReqChooseStock>([](CMmiReqChooseStock& m) { m.m_iChooseType = 0x12345; }), 1007,
               U16(0x2345)});
  c.push_back({"market state", Make<CMmiReqDapanState>([](CMmiReqDapanState&) {}), 1008, Bytes()});
  c.push_back({"register plug-in merchandise pushes", Make<CMmiReqPushPlugInMerchData>([](CMmiReqPushPlugInMerchData& m) {
                 SetMerch(m);
                 m.m_sPushKind = 1;
                 m.m_aPushMerchs.Add(T_ReqPushMerchData{2, L"000001", 4});
               }),
               1009, Bytes().raw(Merch12(1, "600000")).u16(1).raw(Merch12(2, "000001")).u16(4)});
  c.push_back({"update plug-in merchandise pushes",
               Make<CMmiReqUpdatePushPlugInMerchData>([](CMmiReqUpdatePushPlugInMerchData& m) {
                 m.m_aMerchs.Add(CMerchKey(1, L"600000"));
                 m.m_aMerchs.Add(CMerchKey(2, L"000001"));
               }),
               1010, Bytes().raw(Merch12(1, "600000")).raw(Merch12(2, "000001"))});
  c.push_back({"update plug-in merchandise pushes (second form)", [] {
                 auto m = std::make_unique<CMmiReqUpdatePushPlugInMerchData>(EPTReqUpdatePushPlugInMerchData1032);
                 m->m_aMerchs.Add(CMerchKey(3, L"00700"));
                 return std::unique_ptr<CMmiCommBase>(std::move(m));
               },
               1016, Merch12(3, "00700")});
  c.push_back({"register block pushes", Make<CMmiReqPushPlugInBlockData>([](CMmiReqPushPlugInBlockData& m) {
                 m.m_iBlockParam = 7;
                 m.m_iDataKind = 4096;
                 m.m_aPushBlocks.Add(T_ReqPushBlockData{8, 2});
               }),
               1011, Bytes().u16(7).u16(4096).u16(8).u16(2)});
  c.push_back({"update block pushes", Make<CMmiReqUpdatePushPlugInBlockData>([](CMmiReqUpdatePushPlugInBlockData& m) {
                 m.m_aBlockIds.Add(11);
                 m.m_aBlockIds.Add(12);
               }),
               1012, Bytes().u16(11).u16(12)});
  c.push_back({"register screening pushes",
               Make<CMmiReqPushPlugInChooseStock>([](CMmiReqPushPlugInChooseStock& m) { m.m_iChooseType = 9; }), 1017,
               U16(9)});
  for (auto [kind, wire] : {std::pair{1, 1019}, {2, 1020}, {4, 1021}})
    c.push_back({"remove plug-in merchandise pushes",
                 Make<CMmiReqRemovePushPlugInMerchData>([kind = kind](CMmiReqRemovePushPlugInMerchData& m) {
                   m.m_iPushKind = kind;
                   m.m_aMerchs.Add(CMerchKey(1, L"600000"));
                 }),
                 (uint16_t)wire, Merch12(1, "600000")});
  c.push_back({"remove block pushes", Make<CMmiReqRemovePushPlugInBlockData>([](CMmiReqRemovePushPlugInBlockData& m) {
                 m.m_aBlockIds.Add(11);
               }),
               1022, U16(11)});
  c.push_back({"remove screening pushes",
               Make<CMmiReqRemovePushPlugInChooseStock>([](CMmiReqRemovePushPlugInChooseStock& m) { m.m_iChooseType = 3; }),
               1023, U16(3)});
  c.push_back({"market overview", Make<CMmiReqBlockOverView>([](CMmiReqBlockOverView& m) { m.m_iMarketId = 1000; }),
               4001, U16(1000)});
  c.push_back({"new highs and lows", Make<CMmiReqBlockHLMerchs>([](CMmiReqBlockHLMerchs& m) {
                 m.m_iBlockId = 0x1234;
                 m.m_iHLKind = 2;
               }),
               4002, Bytes().u16(0x1234).u8(2)});
  return c;
}

}  // namespace

TEST(RequestPacker, EveryRequestKindPacksByteExact)
{
  for (PackCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto msg = c.make();
    BOOL rc = FALSE;
    const std::vector<uint8_t> packet = Packed(msg.get(), 0, rc);
    EXPECT_TRUE(rc);
    EXPECT_EQ(packet, Expected(c.wire, c.body));
  }
}

TEST(RequestPacker, CompressSwitchGoesToByteTwoAndLengthCountsAllButTwelveBytes)
{
  CMmiReqRealtimePrice m;
  SetMerchList(m);
  for (BYTE compress : {(BYTE)15, (BYTE)0}) {
    BOOL rc = FALSE;
    const std::vector<uint8_t> packet = Packed(&m, compress, rc);
    ASSERT_TRUE(rc);
    ASSERT_EQ(packet.size(), 28u + 54u);
    EXPECT_EQ(packet[2], compress);
    EXPECT_EQ(packet[4] | packet[5] << 8 | packet[6] << 16 | packet[7] << 24, (int)packet.size() - 12);
  }
}

TEST(RequestPacker, RequestsWithoutWireFormOrWithUnmappableMembersAreNotPacked)
{
  struct Refused
  {
    const char* name;
    std::function<std::unique_ptr<CMmiCommBase>()> make;
  };
  const std::vector<Refused> refused = {
      {"extend data (no wire form)", Make<CMmiReqMerchExtendData>([](CMmiReqMerchExtendData&) {})},
      {"F10 (no wire form)", Make<CMmiReqMerchF10>([](CMmiReqMerchF10&) {})},
      {"public file of kind 2", Make<CMmiReqPublicFile>([](CMmiReqPublicFile& m) { m.m_eFileType = (E_PublicFileType)2; })},
      {"K-line of an unknown period", Make<CMmiReqMerchKLine>([](CMmiReqMerchKLine& m) {
         m.m_eKLineTypeBase = EKTBCount;
       })},
      {"K-line of an unknown range kind", Make<CMmiReqMerchKLine>([](CMmiReqMerchKLine& m) { m.m_eReqType = (E_ReqType)3; })},
      {"time and sales of an unknown range kind",
       Make<CMmiReqMerchTimeSales>([](CMmiReqMerchTimeSales& m) { m.m_eReqType = (E_ReqType)-1; })},
      {"cancel with a record without kinds", Make<CMmiCancelAttendMerch>([](CMmiCancelAttendMerch& m) {
         m.m_uiDataKinds = 1;
         m.m_aPushMerchKeys.Add(CPushMerchKey{2, L"000001", 8});
       })},
      {"upload without data", Make<CMmiReqUploadData>([](CMmiReqUploadData& m) { m.m_uiDataLen = 4; })},
      {"upload announcing more bytes than it holds", Make<CMmiReqUploadData>([](CMmiReqUploadData& m) {
         m.m_uiDataLen = 5;
         m.m_pData.Assign((const BYTE*)"abcd", 4);
       })},
      {"speed test without data", Make<CMmiReqNetTest>([](CMmiReqNetTest& m) { m.m_iDataLen = 4; })},
      {"speed test announcing more bytes than it holds", Make<CMmiReqNetTest>([](CMmiReqNetTest& m) {
         m.m_iDataLen = 9;
         m.m_pData.Assign((const BYTE*)"abcd", 4);
       })},
      {"broker buy/sell with 256 brokers", Make<CMmiReqBrokerBuySell>([](CMmiReqBrokerBuySell& m) {
         for (int i = 0; i < 256; ++i) m.m_aBrokerIds.Add(i);
       })},
      {"organisation upload without its data", Make<CMmiReqUploadOrgExData>([](CMmiReqUploadOrgExData& m) {
         m.m_uiDataLen = 3;
       })},
      {"monitor of kind 5", Make<CMmiReqMonitor>([](CMmiReqMonitor& m) {
         m.m_uiDataType = 5;
         m.m_uiDataLen = 1;
         m.m_pData.Assign((const BYTE*)"x", 1);
       })},
      {"monitor without data", Make<CMmiReqMonitor>([](CMmiReqMonitor& m) { m.m_uiDataType = 1; })},
      {"remove pushes of kind 3", Make<CMmiReqRemovePushPlugInMerchData>([](CMmiReqRemovePushPlugInMerchData& m) {
         m.m_iPushKind = 3;
         m.m_aMerchs.Add(CMerchKey(1, L"600000"));
       })},
      {"push registration 1026",
       [] { return std::unique_ptr<CMmiCommBase>(new CMmiReqPushPlugInMerchData(EPTReqPushPlugInMerchData1026)); }},
      {"push registration 1030",
       [] { return std::unique_ptr<CMmiCommBase>(new CMmiReqPushPlugInMerchData(EPTReqPushPlugInMerchData1030)); }},
      {"push update 1028", [] {
         return std::unique_ptr<CMmiCommBase>(new CMmiReqUpdatePushPlugInMerchData(EPTReqUpdatePushPlugInMerchData1028));
       }},
      {"screening push 1036", [] {
         auto m = std::make_unique<CMmiReqPushPlugInChooseStock>();
         m->m_ePlugInType = EPTReqPushPlugInChooseStock1036;
         return std::unique_ptr<CMmiCommBase>(std::move(m));
       }},
      {"plug-in sub-type without packer", [] {
         auto m = std::make_unique<CMmiReqDapanState>();
         m->m_ePlugInType = 999;
         return std::unique_ptr<CMmiCommBase>(std::move(m));
       }},
      {"an answer", Make<CMmiRespAuth>([](CMmiRespAuth&) {})},
      {"a type with another class", [] {
         auto m = std::make_unique<CMmiReqOddLot>();
         m->m_eCommType = ECTReqAuth;
         return std::unique_ptr<CMmiCommBase>(std::move(m));
       }},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    auto msg = r.make();
    CDataStream out;
    out.Construct();
    out.Write((const signed char*)"old", 3);
    EXPECT_FALSE(PackRequest(kSerial, msg.get(), 15, out));
    EXPECT_EQ(out.GetValidDataLength(), 0);
  }
  CDataStream out;
  out.Construct();
  EXPECT_FALSE(PackRequest(kSerial, nullptr, 0, out));
}

TEST(RequestPacker, SpeedTestSendsATokenAndKeepsThePayloadForTheAnswer)
{
  CNetTestTable::Instance().Clear();
  CMmiReqNetTest m;
  m.m_iDataLen = 10;
  m.m_pData.Assign((const BYTE*)"0123456789", 10);
  BOOL rc = FALSE;
  const std::vector<uint8_t> packet = Packed(&m, 0, rc);
  ASSERT_TRUE(rc);
  ASSERT_EQ(packet.size(), 28u + 8u);
  EXPECT_EQ(packet[12] | packet[13] << 8, 400);
  const uint32_t length = packet[28] | packet[29] << 8 | packet[30] << 16 | (uint32_t)packet[31] << 24;
  const uint32_t token = packet[32] | packet[33] << 8 | packet[34] << 16 | (uint32_t)packet[35] << 24;
  EXPECT_EQ(length, 10u);
  EXPECT_NE(token, 0u);
  CMmiBytes back;
  EXPECT_FALSE(CNetTestTable::Instance().Take(token, 9, back));
  ASSERT_TRUE(CNetTestTable::Instance().Take(token, 10, back));
  EXPECT_EQ(std::string((const char*)back.get(), back.size()), "0123456789");
  EXPECT_FALSE(CNetTestTable::Instance().Take(token, 10, back));
}

TEST(RequestPacker, IndexValuesAnnounceOnlyTheMerchandiseTheyCarry)
{
  CMerch a(nullptr), b(nullptr);
  a.m_iMarketId = 1;
  a.m_StrCode = L"600000";
  b.m_iMarketId = 2;
  b.m_StrCode = L"000001";
  CMmiReqMerchBss m;
  m.m_uiBssFlags = 0x0F;
  m.m_iBssKind = 1;
  m.m_aMerchList.Add(&a);
  m.m_aMerchList.Add(nullptr);
  m.m_aMerchList.Add(&b);
  BOOL rc = FALSE;
  const std::vector<uint8_t> packet = Packed(&m, 0, rc);
  ASSERT_TRUE(rc);
  EXPECT_EQ(packet, Expected(4000, Bytes().u32(0x0F).u8(1).u32(2).raw(Merch18(1, "600000")).raw(Merch18(2, "000001"))));
}

TEST(RequestPacker, LongCodesAreCutAtAWholeCharacter)
{
  CMmiReqRealtimeLevel2 m;
  m.m_iMarketId = 1;
  m.m_StrCode = L"ABCDEFGHIJKLMNO浦";  // 15 bytes and a two-byte character: only the 15 fit
  BOOL rc = FALSE;
  const std::vector<uint8_t> packet = Packed(&m, 0, rc);
  ASSERT_TRUE(rc);
  EXPECT_EQ(packet, Expected(201, Merch18(1, "ABCDEFGHIJKLMNO")));
}
