// Trace summaries of representative message classes: prefixes, list parts (first, "..." and last), time
// parts, names of sort columns and periods, and that no password or session ever shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/MarketInfo.h"
#include "model/MerchInfo.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"

namespace {

// Compares the complete text of GetSummary, spaces included, with a literal for each row of a
// large table. A row does not hold a message but a function made by Of, which builds one, fills
// it, takes its text and lets it go. Small helpers make the records that go into lists; those made
// with new pass to the message they are added to. Two further tests look at parts of a text: that
// passwords and sessions are absent, and that the prefix fits. The two times are shared between
// rows, so changing them changes several expected texts.
const CGmtTime kT1(2015, 6, 18, 9, 30, 5);
// The morning time has a one-digit month, hour and second, which shows the zero padding; this
// later one ends the K-line range and gives 15:00:00.
const CGmtTime kT2(2015, 6, 18, 15, 0, 0);

// The function hides the message class, so one table can hold rows for different classes; the name
// is printed when a row fails.
struct SummaryCase
{
  const char* what;
  std::function<CString()> summary;
  const wchar_t* expected;
};

// T must be named by the caller because it cannot be deduced from a lambda. The returned function
// keeps its own copy of fill, since it runs after this call has ended. Each run uses a new
// message, and its records go with it once the text has been made and returned by value.
template <class T>
std::function<CString()> Of(std::function<void(T&)> fill)
{
  return [fill] {
    T msg;
    fill(msg);
    return msg.GetSummary();
  };
}

// Made with new and not freed here: the answer whose list receives the record deletes it.
CMarketInfo* Market(int id, const wchar_t* shortName)
{
  auto* m = new CMarketInfo;
  m->m_iMarketId = id;
  m->m_StrShortName = shortName;
  return m;
}

CMerchInfo* Merch(int market, const wchar_t* code, const wchar_t* name)
{
  auto* m = new CMerchInfo;
  m->m_iMarketId = market;
  m->m_StrCode = code;
  m->m_StrName = name;
  return m;
}

CRealtimePrice* Quote(int market, const wchar_t* code, CGmtTime t, uint32_t ms)
{
  auto* q = new CRealtimePrice;
  q->m_iMarketId = market;
  q->m_StrCode = code;
  q->m_TimeCurrent = CMsTime(t, ms);
  return q;
}

// By value, because tick lists hold the objects themselves and not pointers.
CTick Tick(CGmtTime t, uint32_t ms, uint32_t seq, float price, float volume)
{
  CTick tick;
  tick.m_TimeCurrent = CMsTime(t, ms, seq);
  tick.m_fPrice = price;
  tick.m_fVolume = volume;
  return tick;
}

CKLine Bar(CGmtTime t)
{
  CKLine bar;
  bar.m_TimeCurrent = t;
  return bar;
}

// These messages keep the first merchandise in their own members and further ones in m_aMerchMore.
// The count in a text is therefore one more than the list: an empty list gives 1, two extra keys
// give 3.
template <class T>
void OneMerchList(T& m, std::initializer_list<CMerchKey> more)
{
  m.m_iMarketId = 1000;
  m.m_StrCode = L"600000";
  for (const CMerchKey& k : more) m.m_aMerchMore.Add(k);
}

const std::vector<SummaryCase>& Cases()
{
  static const std::vector<SummaryCase> cases = {
    // Session, directories, files.
    {"auth request", Of<CMmiReqAuth>([](auto& m) {
       // The user name and the ids appear in the text, the session as *** and the password not at
       // all.
       m.m_uiUserId = 7; m.m_uiSession = 123456; m.m_StrUserName = L"trader"; m.m_StrUserPwd = L"pw!";
       m.m_uiAuthSvrId = 3; m.m_uiProductId = 4; m.m_uiSubProductId = 5;
     }),
     L"ASK 认证请求 UserID = 7 Session = *** UserName = trader AuthSvrID = 3 ProductID = 4 SubProductID = 5"},
    {"auth answer", Of<CMmiRespAuth>([](auto& m) { m.m_uiSession = 123456; }), L"ANS 认证返回 Session = ***"},
    {"market info request", Of<CMmiReqMarketInfo>([](auto& m) { m.m_iMarketId = 2002; }), L"ASK 市场信息 2002"},
    {"market info answer, empty", Of<CMmiRespMarketInfo>([](auto&) {}), L"ANS 市场信息 0   "},
    {"market info answer, one", Of<CMmiRespMarketInfo>([](auto& m) { m.m_aMarketInfos.Add(Market(1000, L"上证")); }),
     L"ANS 市场信息 1   [1000, \"上证\"]"},
    {"market info answer, three", Of<CMmiRespMarketInfo>([](auto& m) {
       // With three records the text has the count, the first and the last; 1001 in the middle is
       // covered by the dots.
       m.m_aMarketInfos.Add(Market(1000, L"上证"));
       m.m_aMarketInfos.Add(Market(1001, L"深证"));
       m.m_aMarketInfos.Add(Market(2002, L"港股"));
     }),
     L"ANS 市场信息 3   [1000, \"上证\"]...[2002, \"港股\"]"},
    {"broker request", Of<CMmiReqBroker>([](auto& m) { m.m_iBreedId = 2; m.m_iMarketId = 2002; m.m_uiReserved = 0; }),
     L"ASK 经济席位 2 2002 0"},
    {"broker answer", Of<CMmiRespBroker>([](auto&) {}), L"ANS 经济席位 "},
    {"merchandise list request", Of<CMmiReqMerchInfo>([](auto& m) { m.m_iMarketId = 1000; }), L"ASK 商品列表 1000 "},
    {"merchandise list answer, one", Of<CMmiRespMerchInfo>([](auto& m) {
       m.m_aMerchInfos.Add(Merch(1000, L"600000", L"浦发银行"));
     }),
     L"ANS 商品列表[1000, \"600000\", \"浦发银行\"]"},
    {"merchandise list answer, two", Of<CMmiRespMerchInfo>([](auto& m) {
       m.m_aMerchInfos.Add(Merch(1000, L"600000", L"浦发银行"));
       // Two records are still joined by dots although none lies between them; with one record the
       // dots are left out. No count is shown here, unlike for markets.
       m.m_aMerchInfos.Add(Merch(1000, L"600004", L"白云机场"));
     }),
     L"ANS 商品列表[1000, \"600000\", \"浦发银行\"]...[1000, \"600004\", \"白云机场\"]"},
    {"public file request", Of<CMmiReqPublicFile>([](auto& m) { m.m_iMarketId = 1000; m.m_StrCode = L"600000"; }),
     L"ASK 服务器文件 1000 600000 "},
    {"public file answer", Of<CMmiRespPublicFile>([](auto&) {}), L"ANS 服务器文件信息"},
    {"logic block file request", Of<CMmiReqLogicBlockFile>([](auto&) {}), L""},
    {"F10 answer", Of<CMmiRespMerchF10>([](auto&) {}), L""},
    {"heartbeat", Of<CMmiHeartPing>([](auto& m) { m.m_StrUserName = L"trader"; m.m_StrUserPwd = L"pw!"; }),
     L"ASK 心跳包 trader"},
    {"heartbeat answer", Of<CMmiRespHeart>([](auto&) {}), L"ANS 心跳包"},
    {"error", Of<CMmiRespError>([](auto& m) {
       // The type of the failed request appears as its number in brackets: ECTReqMerchKLine gives
       // [22].
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_eReqType = ECTReqMerchKLine; m.m_iErrorCode = 3;
       m.m_StrErrorText = L"无数据";
     }),
     L"ANS ****报错**** 1000 & \"600000\" & [22] & 3 & \"无数据\""},
    {"merchandise notice", Of<CMmiPushMerchInfoUpdate>([](auto&) {}), L"服务器商品信息更新通知!"},
    {"block file notice", Of<CMmiPushBlockFileUpdate>([](auto&) {}), L"服务器板块文件更新通知!"},
    {"kick", Of<CMmiRespKick>([](auto& m) {
       m.m_iUserId = 7; m.m_iSession = 123456; m.m_iProductId = 4; m.m_StrReason = L"重复登录";
     }),
     L"被踢 UserID = 7 Session = *** Product = 4 Reason = 重复登录"},
    {"speed test", Of<CMmiReqNetTest>([](auto&) {}), L"ASK 测速包"},
    {"speed test answer", Of<CMmiRespNetTest>([](auto&) {}), L"ANS 测速包"},

    // Quotes.
    {"price request, one merchandise", Of<CMmiReqRealtimePrice>([](auto& m) { OneMerchList(m, {}); }),
     L"ASK 实时Price 1 [1000 & \"600000\"]"},
    {"price request, three", Of<CMmiReqRealtimePrice>([](auto& m) {
       OneMerchList(m, {{1001, L"000001"}, {2002, L"00700"}});
     }),
     L"ASK 实时Price 3 [1000 & \"600000\"]...[2002 & \"00700\"]"},
    {"price answer, two", Of<CMmiRespRealtimePrice>([](auto& m) {
       m.m_aRealtimePrices.Add(Quote(1000, L"600000", kT1, 5));
       // Milliseconds follow the dot without padding: 5 gives .5 and 250 gives .250. Tick times
       // below use three digits instead.
       m.m_aRealtimePrices.Add(Quote(2002, L"00700", kT2, 250));
     }),
     L"ANS 实时Price 2   [1000, \"600000\", 2015/06/18 09:30:05.5]...[2002, \"00700\", 2015/06/18 15:00:00.250]"},
    {"price push, one", Of<CMmiPushPrice>([](auto& m) { m.m_aRealtimePrices.Add(Quote(1000, L"600000", kT1, 0)); }),
     L"推送 实时Price 1   [1000, \"600000\", 2015/06/18 09:30:05.0]"},
    {"tick request", Of<CMmiReqRealtimeTick>([](auto& m) { OneMerchList(m, {}); }), L"Ask Tick推送"},
    {"tick answer", Of<CMmiRespRealtimeTick>([](auto&) {}), L"ANS 实时推送Tick"},
    {"level-2 request", Of<CMmiReqRealtimeLevel2>([](auto& m) { m.m_iMarketId = 2002; m.m_StrCode = L"00700"; }),
     L"ASK 实时Level2 2002 & \"00700\""},
    {"level-2 push", Of<CMmiPushLevel2>([](auto&) {}), L""},
    {"K-line request, time range", Of<CMmiReqMerchKLine>([](auto& m) {
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_eKLineTypeBase = EKTBMinute; m.m_eReqType = ERTTimeRange;
       // A time range shows both times; the requests by count below use the start and the count
       // and show no end.
       m.m_TimeStart = kT1; m.m_TimeEnd = kT2;
     }),
     L"ASK 历史K线 1000 & \"600000\" & 分钟 & 2015/06/18 09:30:05 -> 2015/06/18 15:00:00"},
    {"K-line request, forwards", Of<CMmiReqMerchKLine>([](auto& m) {
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_eKLineTypeBase = EKTBMinute5; m.m_eReqType = ERTCountAfter;
       // The arrow gives the direction: -> 100 for ERTCountAfter here, <- 12 for ERTCountBefore in
       // the next row, each followed by the start time.
       m.m_TimeStart = kT1; m.m_iCount = 100;
     }),
     L"ASK 历史K线 1000 & \"600000\" & 5分钟 & -> 100   2015/06/18 09:30:05"},
    {"K-line request, backwards", Of<CMmiReqMerchKLine>([](auto& m) {
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_eKLineTypeBase = EKTBMonth; m.m_eReqType = ERTCountBefore;
       m.m_TimeStart = kT1; m.m_iCount = 12;
     }),
     L"ASK 历史K线 1000 & \"600000\" & 月线 & <- 12   2015/06/18 09:30:05"},
    {"K-line request, wrong period and kind", Of<CMmiReqMerchKLine>([](auto& m) {
       // Values without a name in the text are forced in by casts. Each is replaced by its own
       // error text, and with the kind unknown neither times nor a count follow.
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_eKLineTypeBase = (E_KLineTypeBase)7;
       m.m_eReqType = (E_ReqType)3;
     }),
     L"ASK 历史K线 1000 & \"600000\" & ！错误的K线类型！ & ！错误的请求类型！"},
    {"K-line answer, two bars", Of<CMmiRespMerchKLine>([](auto& m) {
       m.m_MerchKLineNode.m_iMarketId = 1000; m.m_MerchKLineNode.m_StrCode = L"600000";
       m.m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
       m.m_MerchKLineNode.m_aKLines.Add(Bar(CGmtTime(2015, 6, 17, 0, 0, 0)));
       m.m_MerchKLineNode.m_aKLines.Add(Bar(CGmtTime(2015, 6, 18, 0, 0, 0)));
     }),
     L"ANS 历史K线 日线 2   {1000 & \"600000\"}[2015/06/17 00:00:00]...[2015/06/18 00:00:00]"},
    {"K-line answer, last bar without time", Of<CMmiRespMerchKLine>([](auto& m) {
       m.m_MerchKLineNode.m_iMarketId = 1000; m.m_MerchKLineNode.m_StrCode = L"600000";
       m.m_MerchKLineNode.m_eKLineTypeBase = EKTBHour;
       m.m_MerchKLineNode.m_aKLines.Add(Bar(kT1));
       // A last bar with time 0 turns the end of the text into the words for wrong data, without
       // the dots; the count still says 2.
       m.m_MerchKLineNode.m_aKLines.Add(Bar(CGmtTime(0)));
     }),
     L"ANS 历史K线 60分钟 2   {1000 & \"600000\"}[2015/06/18 09:30:05]错误数据"},
    {"time and sales request", Of<CMmiReqMerchTimeSales>([](auto& m) {
       m.m_iMarketId = 2002; m.m_StrCode = L"00700"; m.m_eReqType = ERTCountBefore; m.m_TimeStart = kT2;
       m.m_iCount = 500;
     }),
     L"ASK 历史分笔 2002 & \"00700\" & <- 500   2015/06/18 15:00:00"},
    {"time and sales answer", Of<CMmiRespMerchTimeSales>([](auto& m) {
       m.m_MerchTimeSales.m_iMarketId = 2002; m.m_MerchTimeSales.m_StrCode = L"00700";
       m.m_MerchTimeSales.m_aTicks.Add(Tick(kT1, 7, 2, 1, 1));
       m.m_MerchTimeSales.m_aTicks.Add(Tick(kT1, 8, 0, 1, 1));
       // Tick times show date, time, three-digit milliseconds and the sequence number joined by
       // colons: 999 and 63 give :999:63, while 7 and 2 in the first tick give :007:2.
       m.m_MerchTimeSales.m_aTicks.Add(Tick(kT2, 999, 63, 1, 1));
     }),
     L"ANS 历史分笔 3   {2002 & \"00700\"}[2015/06/18 09:30:05:007:2]...[2015/06/18 15:00:00:999:63]"},
    {"tick push", Of<CMmiPushTick>([](auto& m) {
       // A pushed tick also shows its price with two decimals and its volume with none, so 345.6f
       // and 2000 give 345.60 and 2000.
       m.m_iMarketId = 2002; m.m_StrCode = L"00700"; m.m_aTicks.Add(Tick(kT1, 12, 1, 345.6f, 2000));
     }),
     L"推送 实时Tick 1   {2002 & \"00700\"}[2015/06/18 09:30:05:012:1 ** 345.60 ** 2000]"},
    {"report request", Of<CMmiReqReport>([](auto& m) {
       // The flag is not limited to 0 and 1: 3 reads as descending just like 1, and 0 as
       // ascending. Start 20 and count 30 appear as 20[30].
       m.m_iMarketId = 1000; m.m_eSortType = ERSRiseSpeed; m.m_bDescSort = 3; m.m_iStart = 20; m.m_iCount = 30;
     }),
     L"ASK 报价表 1000 & 涨速（5分钟） & 降序 & 20[30]"},
    {"report request, no such column", Of<CMmiReqReport>([](auto& m) {
       // Sort value 5 belongs to no column, so the error text takes the place of a name; the rest
       // of the line is unaffected.
       m.m_iMarketId = 1000; m.m_eSortType = (E_ReportSort)5; m.m_bDescSort = 0; m.m_iStart = 0; m.m_iCount = 10;
     }),
     L"ASK 报价表 1000 & ！错误的排序类型！ & 升序 & 0[10]"},
    {"report answer", Of<CMmiRespReport>([](auto& m) {
       m.m_iMarketId = 1000; m.m_eSortType = ERSInnerOuterRatio; m.m_bDescSort = 1; m.m_iStart = 0;
       m.m_aMerchs.Add(CMerchKey(1000, L"600000"));
       // The number in brackets comes from the list: two keys give 0[2], and no count member is
       // set.
       m.m_aMerchs.Add(CMerchKey(1000, L"600004"));
     }),
     L"ANS 报价表 1000 & 内外盘比 & 降序 & 0[2]   [1000, \"600000\"]...[1000, \"600004\"]"},
    {"block report request", Of<CMmiReqBlockReport>([](auto&) {}), L"123"},
    {"snapshot request", Of<CMmiReqMarketSnapshot>([](auto& m) { m.m_iMarketId = 1000; }), L"ASK 市场快照 1000"},
    {"snapshot answer", Of<CMmiRespMarketSnapshot>([](auto& m) {
       auto* info = new CMarketSnapshotInfo;
       // The brackets hold market, rises and falls in this order; three different numbers make a
       // swap visible.
       info->m_iMarketId = 1000; info->m_iRiseCount = 800; info->m_iFallCount = 200;
       m.m_aMarketSnapshotInfos.Add(info);
     }),
     L"ANS 市场快照 1   [1000, 800, 200]"},
    {"tick registration", Of<CMmiRegisterPushTick>([](auto& m) { OneMerchList(m, {}); }), L"注册Tick推送"},
    {"price registration", Of<CMmiRegisterPushPrice>([](auto& m) { OneMerchList(m, {{1001, L"000001"}}); }),
     L"!!!!!!注册Price推送 2 [1000 & \"600000\"]...[1001 & \"000001\"]"},
    {"level-2 registration", Of<CMmiRegisterPushLevel2>([](auto&) {}), L"注册Level2推送"},
    {"price registration answer", Of<CMmiAnsRegisterPushPrice>([](auto&) {}), L"ANS 注册实时推送Price"},
    {"cancel", Of<CMmiCancelAttendMerch>([](auto& m) {
       // The kinds, 7 for the message and 1 for the listed key, stay out of the text; the count
       // covers the main merchandise and the list, 1 + 1 = 2.
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_uiDataKinds = 7;
       m.m_aPushMerchKeys.Add(CPushMerchKey{2002, L"00700", 1});
     }),
     L"ASK 取消实时 2 [1000 & \"600000\"]...[2002 & \"00700\"]"},
    {"cancel answer", Of<CMmiRespCancelAttendMerch>([](auto&) {}), L"ANS 取消实时"},

    // User and organisation data.
    {"upload", Of<CMmiReqUploadData>([](auto& m) { m.m_uiDataType = 5; m.m_uiDataLen = 12; }),
     L"ASK 上传数据 Type = 5 Len = 12"},
    {"upload answer", Of<CMmiRespUploadData>([](auto& m) { m.m_uiReserve = 1; }), L"ANS 上传数据 Reserve = 1"},
    {"organisation upload", Of<CMmiReqUploadOrgExData>([](auto& m) {
       // No buffer is set, so the 9 shown is the length member and not the size of the data.
       m.m_uiDataType = 5; m.m_uiDataLen = 9; m.m_uiOrgId = 33;
     }),
     L"ASK 上传机构额外数据 Type=5 Len=9 OrgID=33"},
    {"organisation upload answer", Of<CMmiRespUploadOrgExData>([](auto&) {}), L"ANS 上传机构额外数据"},
    {"user data", Of<CMmiReqUserData>([](auto& m) { m.m_uiDataType = 5; }), L"ASK 获取用户私有数据 Type=5"},
    {"user data answer", Of<CMmiRespUserData>([](auto& m) { m.m_uiDataType = 5; m.m_uiDataLen = 3; }),
     L"ANS 获取用户私有数据 Type=5 Len=3"},
    {"organisation data", Of<CMmiReqOrgExData>([](auto& m) { m.m_uiDataType = 5; m.m_uiOrgId = 33; }),
     L"ASK 获取机构额外数据 Type = 5 OrgID = 33"},
    {"organisation data answer", Of<CMmiRespOrgExData>([](auto& m) {
       m.m_uiDataType = 5; m.m_uiOrgId = 33; m.m_uiDataLen = 3;
     }),
     L"ANS 获取机构额外数据 Type=5 OrgID=33 Len=3 "},

    // Extension quotes.
    {"odd lots", Of<CMmiReqOddLot>([](auto& m) { m.m_iMarketId = 2002; m.m_StrCode = L"00700"; }),
     L"ASK 请求碎股数据, 2002 00700"},
    {"odd lots answer", Of<CMmiRespOddLot>([](auto& m) {
       m.m_iMarketId = 2002; m.m_StrCode = L"00700"; m.m_aBuyOddLots.Add(T_OddLot{}); m.m_aBuyOddLots.Add(T_OddLot{});
     }),
     L"ANS 碎股数据回包,  2002 00700 买盘2 卖盘 0"},
    {"spread table", Of<CMmiReqSpreatTable>([](auto& m) { m.m_iMarketId = 2002; }), L"ASK 请求SpreatTable数据, 2002"},
    {"A/H answer", Of<CMmiRespAHsym>([](auto& m) { m.m_strAHData = "x"; }), L"ANS AH数据回包"},
    {"broker buy/sell", Of<CMmiReqBrokerBuySell>([](auto& m) { m.m_aBrokerIds.Add(1); }),
     L"ASK 请求BrokerBuySell数据"},
    {"general index data", Of<CMmiReqGeneralNormal>([](auto& m) { m.m_iMarketId = 0; }),
     L"ASK 指数普通数据, 市场号: 0"},
    {"trend index registration", Of<CMmiReqAddPushMerchTrendIndex>([](auto& m) {
       // The code is set but this text has just the market; the text for removing a minute
       // buy/sell registration further down prints both.
       m.m_iMarketId = 1000; m.m_StrCode = L"600000";
     }),
     L"ASK 请求增加推送商品分时指标数据, 市场号1000"},
    {"fund holdings, whatever its member", Of<CMmiReqFundHold>([](auto& m) { m.m_uiReserved = 99; }),
     L"请求基金持仓数据"},
    {"fund holdings answer", Of<CMmiRespFundHold>([](auto&) {}), L"应答基金持仓数据"},
    {"minute buy/sell", Of<CMmiReqMinuteBS>([](auto& m) { m.m_iMarketId = 1000; m.m_StrCode = L"600000"; }),
     L"请求1000 600000 分钟内外盘数据"},
    {"minute buy/sell registration", Of<CMmiReqDelPushMinuteBS>([](auto& m) {
       m.m_iMarketId = 1000; m.m_StrCode = L"600000";
     }),
     L"ASK 请求删除推送商品分钟内外盘数据, 市场号1000 代码 600000"},
    {"minute buy/sell answer", Of<CMmiRespMinuteBS>([](auto& m) {
       // An empty record is enough, since the text gives the number of records and not their
       // contents.
       m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_aMinuteBS.Add(T_MinuteBS{});
     }),
     L"应答1000 600000 分钟内外盘数据, 共1 条"},
    {"trend index answer", Of<CMmiRespMerchTrendIndex>([](auto& m) { m.m_iMarketId = 1000; m.m_StrCode = L"600000"; }),
     L"ANS 商品分时指标数据, 市场号: 1000 代码: 600000 数据个数:0"},
    {"monitor", Of<CMmiReqMonitor>([](auto& m) { m.m_uiDataType = 2; m.m_uiDataLen = 10; }),
     L"ASK Monitor请求 Type=2 Len=10"},
    {"monitor answer", Of<CMmiRespMonitor>([](auto& m) { m.m_uiDataType = 2; m.m_uiDataLen = 10; }),
     L"ANS Monitor应答 Type=2 Len=10"},

    // Plug-ins: only the indicator request has a text.
    {"plug-in indicators", Of<CMmiReqMerchIndex>([](auto& m) { OneMerchList(m, {{1001, L"000001"}}); }),
     L"Type = 1000, MarketID = 1000, Code = 600000, MerchCounts = 1"},
    {"plug-in ranking", Of<CMmiReqMerchSort>([](auto& m) { m.m_iCount = 5; }), L""},
    {"plug-in index values", Of<CMmiReqMerchBss>([](auto& m) { m.m_uiBssFlags = 1; }), L""},
    {"plug-in acknowledgement", Of<CMmiRespPlugInAck>([](auto& m) { m.m_iResult = 1; }), L""},
    {"plug-in indicator answer", Of<CMmiRespMerchIndex>([](auto& m) { m.m_aMerchIndex.Add(T_MerchIndexItem{}); }), L""},
  };
  return cases;
}

TEST(MmiCommSummary, RepresentativeClasses)
{
  // EXPECT lets the remaining rows run after a failure, and c.what says which one failed.
  for (const SummaryCase& c : Cases()) EXPECT_EQ(c.summary(), CString(c.expected)) << c.what;
}

TEST(MmiCommSummary, NeverShowsPasswordsOrSessions)
{
  // The digits differ from the session number, so each search can fail on its own. The last secret
  // looks like format directives, which would matter if a password were ever used as a format
  // string.
  for (const wchar_t* secret : {L"Zq7#secret", L"123456789", L"%s%d"}) {
    CMmiReqAuth auth;
    auth.m_StrUserName = L"trader";
    auth.m_StrUserPwd = secret;
    auth.m_uiSession = 987654321;
    CMmiHeartPing ping;
    ping.m_StrUserName = L"trader";
    ping.m_StrUserPwd = secret;
    CMmiRespAuth answer;
    answer.m_uiSession = 987654321;
    CMmiRespKick kick;
    kick.m_iSession = 987654321;
    // The element type is written out because pointers to four different classes would not deduce
    // a common one.
    for (const CMmiCommBase* msg : std::initializer_list<const CMmiCommBase*>{&auth, &ping, &answer, &kick}) {
      const CString text = msg->GetSummary();
      EXPECT_EQ(text.Find(secret), -1) << text.GetString();
      EXPECT_EQ(text.Find(L"987654321"), -1) << text.GetString();
    }
  }
}

TEST(MmiCommSummary, PrefixesFollowTheDirection)
{
  // Requests "ASK ", answers "ANS ", pushes "推送 " (the exceptions are pinned in the table above).
  CMmiReqMarketSnapshot ask;
  CMmiRespMarketSnapshot ans;
  CMmiPushPrice push;
  // The messages are left at their defaults, so the prefix does not hang on contents being set.
  // The space belongs to the prefix, which makes 4 characters for ASK and ANS.
  EXPECT_EQ(ask.GetSummary().Left(4), CString(L"ASK "));
  EXPECT_EQ(ans.GetSummary().Left(4), CString(L"ANS "));
  // Two Chinese characters and a space, counted as wide characters and not as bytes, make 3.
  EXPECT_EQ(push.GetSummary().Left(3), CString(L"推送 "));
}

}  // namespace
