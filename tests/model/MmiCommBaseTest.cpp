// The message type registry: every request type copies to an equal, independent object; answers, pushes,
// notices and unknown ids copy to nothing; constructors set the registry's ids; destruction leaves 2032.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/MarketInfo.h"
#include "model/MerchInfo.h"
#include "model/MmiCommBase.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"

namespace {

// ---- A text dump of every member, so that a copy can be checked member by member ----

struct Bytes
{
  // The pointer is borrowed and may be null. Put then writes the declared length with no byte
  // values after it.
  const BYTE* data;
  // Callers pass the length that the message declares, so it must not exceed what the buffer
  // holds.
  size_t len;
};

// The closing bar keeps neighbouring members apart: 1 and 23 give 1|23| while 12 and 3 give 12|3|.
// Without it both would read 123.
void Put(std::wstring& s, const CString& v) { s += v.Str(); s += L'|'; }
void Put(std::wstring& s, const CGmtTime& v) { s += std::to_wstring(v.GetTime()) + L'|'; }
// Merchandise is dumped as the numeric value of the pointer and is not followed, so the made-up
// addresses further down work here.
void Put(std::wstring& s, const CMerch* v) { s += std::to_wstring((uintptr_t)v) + L'|'; }
// The constraint keeps this template to numbers and enums. A structure used as a member or list
// element needs an overload of its own.
template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void Put(std::wstring& s, T v)
{
  // Widening to long long lets one line serve enums and integers of different widths. The unsigned
  // 32-bit 0xDEADBEEF stays 3735928559 instead of turning negative. A floating value would lose
  // its fraction, so two values that differ just after the point would look equal.
  s += std::to_wstring((long long)v) + L'|';
}
void Put(std::wstring& s, Bytes b)
{
  // The length is written ahead of the data, so a copy with the right bytes but a wrong length
  // still differs. The bytes {9, 8} give bytes2:9,8,| as text.
  s += L"bytes" + std::to_wstring(b.len) + L':';
  for (size_t i = 0; b.data && i < b.len; ++i) s += std::to_wstring(b.data[i]) + L',';
  s += L'|';
}
void Put(std::wstring& s, const CMerchKey& k) { Put(s, k.m_iMarketId); Put(s, k.m_StrCode); }
void Put(std::wstring& s, const CMarketKey& k) { Put(s, k.m_iBreedId); Put(s, k.m_iMarketId); }
void Put(std::wstring& s, const CPushMerchKey& k)
{
  Put(s, k.m_iMarketId);
  Put(s, k.m_StrCode);
  Put(s, k.m_uiDataKinds);
}
void Put(std::wstring& s, const T_ReqMainMonitor& k)
{
  Put(s, k.m_iCount);
  Put(s, k.m_iMarketId);
  Put(s, k.m_StrCode);
}
void Put(std::wstring& s, const T_ReqPushMerchData& k)
{
  Put(s, k.m_iMarketId);
  Put(s, k.m_StrCode);
  Put(s, k.m_sPushKind);
}
void Put(std::wstring& s, const T_ReqPushBlockData& k)
{
  Put(s, k.m_iBlockParam);
  Put(s, k.m_iDataKind);
}
// Overloads for element types must stand above this template. The elements are built-in types or
// model types from outside this unnamed namespace, so argument-dependent lookup would not find an
// overload declared further down.
template <class T, class A>
void Put(std::wstring& s, const CArray<T, A>& list)
{
  // The braces mark where a list starts and ends, so an empty list shows as {} and is not lost
  // between its neighbours.
  s += L'{';
  for (const T& e : list) Put(s, e);
  s += L'}';
}

// The fold runs from left to right, so the text follows the order of the arguments. Market 1000,
// code 600000 and one listed key give 1000|600000|{1001|000001|} as the dump. A member left out of
// the call is not checked by the copy test at all.
template <class... A>
std::wstring Dump(const A&... members)
{
  std::wstring s;
  (Put(s, members), ...);
  return s;
}

// The byte count does not reach the message by itself. Each fill function also sets the length
// member, and the two must agree because the dump reads that many bytes from the buffer.
CMmiBytes MakeBytes(std::initializer_list<BYTE> bytes)
{
  const std::vector<BYTE> v(bytes);
  CMmiBytes b;
  b.Assign(v.data(), v.size());
  return b;
}

// Entries are added in the order given, and the dump shows that order, so a copy that reorders a
// list is caught.
CArray<CMerchKey> Keys(std::initializer_list<CMerchKey> keys)
{
  CArray<CMerchKey> a;
  for (const CMerchKey& k : keys) a.Add(k);
  return a;
}

// ---- The request cases: one per request type and plug-in sub-type ----

struct RequestCase
{
  // This becomes part of the test's name, so it must be unique among the rows and may hold just
  // letters, digits and underscores, as GoogleTest demands.
  std::string name;
  // The value that the constructor must leave in m_eCommType. Outside the plug-in rows it is a
  // plain number, so a shifted enumerator makes the test fail instead of moving along with it.
  int id;
  // Zero also decides how a row is handled: the copy test skips its sub-type check, and the
  // coverage test counts the row by id instead of by sub-type.
  int subType;  // plug-in sub-type, 0 for the others
  // Builds a new, filled message on each call and hands it to the caller, so a test may destroy
  // its message without harm to the row.
  std::function<std::unique_ptr<CMmiCommBase>()> make;
  // Expects a message of the row's own class; the reference cast inside throws std::bad_cast for
  // another one.
  std::function<std::wstring(const CMmiCommBase&)> dump;
  // False does not mean that the copy is bad. Some types, such as CMmiReqNetTest, are not even the
  // same as themselves, yet the dump of their copy must still match.
  bool sameAsCopy;  // whether a copy compares as the same as its source
};

// T has to be written out at the call, because it cannot be deduced from a lambda. Once T is
// known, the std::function parameters fix the type behind auto in the generic lambdas of the
// table.
template <class T>
RequestCase Case(std::string name, int id, std::function<void(T&)> fill, std::function<std::wstring(const T&)> dump,
                 bool sameAsCopy = true)
{
  RequestCase c;
  c.name = std::move(name);
  c.id = id;
  c.subType = 0;
  // fill is captured by value, since the factory runs long after this function has returned.
  c.make = [fill] {
    auto msg = std::make_unique<T>();
    fill(*msg);
    return std::unique_ptr<CMmiCommBase>(std::move(msg));
  };
  c.dump = [dump](const CMmiCommBase& m) {
    const T& t = dynamic_cast<const T&>(m);
    std::wstring s = dump(t);
    // The sub-type is added behind the members, for example sub1026 at the end. It matters most
    // for a class that serves several sub-types, where a copy with the default sub-type could
    // otherwise have equal members.
    if (const auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(&m)) s += L"sub" + std::to_wstring(p->m_ePlugInType);
    return s;
  };
  c.sameAsCopy = sameAsCopy;
  return c;
}

// The sub-type is just recorded in the row and is not passed to the message. The default
// constructor of T must set it; where it does not, the row needs a factory of its own, as in the
// loops below.
template <class T>
RequestCase PlugInCase(std::string name, int subType, std::function<void(T&)> fill,
                       std::function<std::wstring(const T&)> dump, bool sameAsCopy)
{
  RequestCase c = Case<T>(std::move(name), ECTReqPlugIn, fill, dump, sameAsCopy);
  c.subType = subType;
  return c;
}

// Fills a request that holds a merchandise and a list of further ones.
template <class T>
void FillMerchList(T& m)
{
  m.m_iMarketId = 1000;
  m.m_StrCode = L"600000";
  // The two entries differ from each other and from the request's own merchandise, so a dropped,
  // repeated or swapped entry changes the dump.
  m.m_aMerchMore = Keys({{1001, L"000001"}, {2002, L"00700"}});
}
template <class T>
std::wstring DumpMerchList(const T& m)
{
  return Dump(m.m_iMarketId, m.m_StrCode, m.m_aMerchMore);
}
template <class T>
void FillMerch(T& m)
{
  m.m_iMarketId = 2002;
  m.m_StrCode = L"00700";
}
template <class T>
std::wstring DumpMerch(const T& m)
{
  return Dump(m.m_iMarketId, m.m_StrCode);
}
template <class T>
void FillMarket(T& m)
{
  m.m_iMarketId = 1001;
}
template <class T>
std::wstring DumpMarket(const T& m)
{
  return Dump(m.m_iMarketId);
}
template <class T>
std::wstring DumpSortPage(const T& m)
{
  // The order of members has no meaning of its own. It just has to be the same for source and
  // copy, which holds because both go through the same function.
  return Dump(m.m_iMarketId, m.m_bDescSort, m.m_iStart, m.m_iCount, m.m_eSortType);
}

// These addresses point to no object. They are stored in the list of the PlugIn1045 row and
// compared as numbers, so nothing that runs on that row, such as GetSummary or Compare, may follow
// them.
CMerch* const kMerchA = reinterpret_cast<CMerch*>(0x1000);
CMerch* const kMerchB = reinterpret_cast<CMerch*>(0x2000);

std::vector<RequestCase> RequestCases()
{
  // A new request type needs a row here and its id in CasesCoverEveryRequestIdAndPlugInSubType,
  // which compares whole sets. Give the members values that differ from the defaults and from each
  // other, because the dump can show a lost or swapped member just where the values differ.
  std::vector<RequestCase> cases = {
    Case<CMmiReqAuth>("Auth", 0,
      [](auto& m) {
        // The numbers 7 to 11 are all different, so two swapped members show in the dump. That
        // matters here because the comparison of this type ignores the user id: a copy that lost
        // it would still count as the same.
        m.m_uiUserId = 7; m.m_uiSession = 8; m.m_StrUserName = L"user"; m.m_StrUserPwd = L"Secret";
        m.m_uiAuthSvrId = 9; m.m_uiProductId = 10; m.m_uiSubProductId = 11;
      },
      [](const auto& m) {
        return Dump(m.m_uiUserId, m.m_uiSession, m.m_StrUserName, m.m_StrUserPwd, m.m_uiAuthSvrId, m.m_uiProductId,
                    m.m_uiSubProductId);
      }),
    Case<CMmiReqMarketInfo>("MarketInfo", 2,
      [](auto& m) {
        m.m_iBreedId = 2; m.m_iMarketId = 2002;
        // The listed keys use other values than the request's own breed 2 and market 2002, so
        // mixing up the own key and the list cannot go unnoticed.
        m.m_aMarketKeys.Add(CMarketKey{1, 1000});
        m.m_aMarketKeys.Add(CMarketKey{1, 1001});
      },
      [](const auto& m) { return Dump(m.m_iBreedId, m.m_iMarketId, m.m_aMarketKeys); }),
    Case<CMmiReqBroker>("Broker", 4,
      [](auto& m) { m.m_iBreedId = 2; m.m_iMarketId = 2002; m.m_uiReserved = 0; },
      [](const auto& m) { return Dump(m.m_iBreedId, m.m_iMarketId, m.m_uiReserved); }),
    Case<CMmiReqMerchInfo>("MerchInfo", 6,
      [](auto& m) { m.m_iMarketId = 1000; m.m_aMarketIds.Add(1001); m.m_aMarketIds.Add(1002); },
      [](const auto& m) { return Dump(m.m_iMarketId, m.m_aMarketIds); }),
    Case<CMmiReqPublicFile>("PublicFile", 8,
      [](auto& m) { FillMerch(m); m.m_eFileType = EPFTFinance; m.m_uiCrc32 = 0xDEADBEEF; },
      [](const auto& m) { return Dump(m.m_iMarketId, m.m_StrCode, m.m_eFileType, m.m_uiCrc32); }),
    Case<CMmiReqLogicBlockFile>("LogicBlockFile", 10, [](auto& m) { m.m_uiCrc32 = 0x12345678; },
      [](const auto& m) { return Dump(m.m_uiCrc32); }),
    Case<CMmiReqMerchExtendData>("MerchExtendData", 12, FillMerch<CMmiReqMerchExtendData>,
      DumpMerch<CMmiReqMerchExtendData>),
    Case<CMmiReqMerchF10>("MerchF10", 14, FillMerch<CMmiReqMerchF10>, DumpMerch<CMmiReqMerchF10>),
    Case<CMmiReqRealtimePrice>("RealtimePrice", 16, FillMerchList<CMmiReqRealtimePrice>,
      DumpMerchList<CMmiReqRealtimePrice>),
    Case<CMmiReqRealtimeTick>("RealtimeTick", 18, FillMerchList<CMmiReqRealtimeTick>,
      DumpMerchList<CMmiReqRealtimeTick>),
    Case<CMmiReqRealtimeLevel2>("RealtimeLevel2", 20, FillMerch<CMmiReqRealtimeLevel2>,
      DumpMerch<CMmiReqRealtimeLevel2>),
    Case<CMmiReqMerchKLine>("MerchKLine", 22,
      [](auto& m) {
        // Start, end and count are all set although the kind asks for a number of bars. A copy
        // must carry each member, whether or not the request kind makes use of it.
        FillMerch(m); m.m_eKLineTypeBase = EKTBDay; m.m_eReqType = ERTCountBefore;
        m.m_TimeStart = CGmtTime(2015, 6, 18, 0, 0, 0); m.m_TimeEnd = CGmtTime(2015, 7, 1, 0, 0, 0); m.m_iCount = 300;
      },
      [](const auto& m) {
        return Dump(m.m_iMarketId, m.m_StrCode, m.m_eKLineTypeBase, m.m_eReqType, m.m_TimeStart, m.m_TimeEnd,
                    m.m_iCount);
      }),
    Case<CMmiReqMerchTimeSales>("MerchTimeSales", 24,
      [](auto& m) {
        // The reverse of the K-line row: a time range that also has a count of 5, which the copy
        // has to keep.
        FillMerch(m); m.m_eReqType = ERTTimeRange;
        m.m_TimeStart = CGmtTime(2015, 6, 18, 9, 30, 0); m.m_TimeEnd = CGmtTime(2015, 6, 18, 15, 0, 0); m.m_iCount = 5;
      },
      [](const auto& m) {
        return Dump(m.m_iMarketId, m.m_StrCode, m.m_eReqType, m.m_TimeStart, m.m_TimeEnd, m.m_iCount);
      }),
    Case<CMmiReqReport>("Report", 26,
      [](auto& m) { m.m_iMarketId = 1000; m.m_eSortType = ERSAmount; m.m_bDescSort = 1; m.m_iStart = 40; m.m_iCount = 20; },
      [](const auto& m) { return Dump(m.m_iMarketId, m.m_eSortType, m.m_bDescSort, m.m_iStart, m.m_iCount); }),
    Case<CMmiReqBlockReport>("BlockReport", 28,
      [](auto& m) { m.m_iBlockId = 77; m.m_eSortType = ERSRise; m.m_bDescSort = 0; m.m_iStart = 5; m.m_iCount = 10; },
      [](const auto& m) { return Dump(m.m_iBlockId, m.m_eSortType, m.m_bDescSort, m.m_iStart, m.m_iCount); }),
    Case<CMmiReqMarketSnapshot>("MarketSnapshot", 30, FillMarket<CMmiReqMarketSnapshot>,
      DumpMarket<CMmiReqMarketSnapshot>),
    Case<CMmiRegisterPushTick>("RegisterPushTick", 32, FillMerchList<CMmiRegisterPushTick>,
      DumpMerchList<CMmiRegisterPushTick>),
    Case<CMmiRegisterPushPrice>("RegisterPushPrice", 34, FillMerchList<CMmiRegisterPushPrice>,
      DumpMerchList<CMmiRegisterPushPrice>),
    Case<CMmiRegisterPushLevel2>("RegisterPushLevel2", 36, FillMerchList<CMmiRegisterPushLevel2>,
      DumpMerchList<CMmiRegisterPushLevel2>),
    Case<CMmiCancelAttendMerch>("CancelAttendMerch", 38,
      [](auto& m) {
        // The own kinds, 6, differ from the listed 1 and 4. Comparison ignores the own kinds, so a
        // copy that lost the 6 would pass as the same and just the dump would reveal it.
        FillMerch(m); m.m_uiDataKinds = 6;
        m.m_aPushMerchKeys.Add(CPushMerchKey{1000, L"600000", 1});
        m.m_aPushMerchKeys.Add(CPushMerchKey{1001, L"000001", 4});
      },
      [](const auto& m) { return Dump(m.m_iMarketId, m.m_StrCode, m.m_uiDataKinds, m.m_aPushMerchKeys); }),
    Case<CMmiHeartPing>("HeartPing", 40, [](auto& m) { m.m_StrUserName = L"user"; m.m_StrUserPwd = L"pw"; },
      [](const auto& m) { return Dump(m.m_StrUserName, m.m_StrUserPwd); }),
    Case<CMmiReqUploadData>("UploadData", 48,
      [](auto& m) { m.m_uiDataType = 5; m.m_uiDataLen = 4; m.m_pData = MakeBytes({'a', 'b', 'c', 0}); },
      [](const auto& m) { return Dump(m.m_uiDataType, m.m_uiDataLen, Bytes{m.m_pData.get(), m.m_uiDataLen}); }),
    Case<CMmiReqNetTest>("NetTest", 50,
      [](auto& m) { m.m_iDataLen = 5; m.m_pData = MakeBytes({1, 2, 3, 4, 5}); },
      [](const auto& m) { return Dump(m.m_iDataLen, Bytes{m.m_pData.get(), (size_t)m.m_iDataLen}); }, false),
    Case<CMmiReqOddLot>("OddLot", 52, FillMerch<CMmiReqOddLot>, DumpMerch<CMmiReqOddLot>),
    Case<CMmiReqLinkMerch>("LinkMerch", 54, FillMerch<CMmiReqLinkMerch>, DumpMerch<CMmiReqLinkMerch>),
    Case<CMmiReqFreeText>("FreeText", 56, FillMerch<CMmiReqFreeText>, DumpMerch<CMmiReqFreeText>),
    Case<CMmiReqMerchSummary>("MerchSummary", 58, FillMerch<CMmiReqMerchSummary>, DumpMerch<CMmiReqMerchSummary>,
      false),
    Case<CMmiReqSpreatTable>("SpreatTable", 60, FillMarket<CMmiReqSpreatTable>, DumpMarket<CMmiReqSpreatTable>),
    Case<CMmiReqAHsym>("AHsym", 62, [](auto&) {}, [](const auto&) { return std::wstring(); }, false),
    Case<CMmiReqBrokerInOut>("BrokerInOut", 64, FillMerch<CMmiReqBrokerInOut>, DumpMerch<CMmiReqBrokerInOut>),
    Case<CMmiReqBrokerBuySell>("BrokerBuySell", 66,
      [](auto& m) { m.m_aBrokerIds.Add(1234); m.m_aBrokerIds.Add(5678); m.m_aMarketIds.Add(2002); },
      [](const auto& m) { return Dump(m.m_aBrokerIds, m.m_aMarketIds); }),
    Case<CMmiReqUploadOrgExData>("UploadOrgExData", 70,
      [](auto& m) { m.m_uiOrgId = 3; m.m_uiDataType = 5; m.m_uiDataLen = 2; m.m_pData = MakeBytes({9, 8}); },
      [](const auto& m) {
        // The organisation is dumped ahead of the data type, and the values 3 and 5 differ, so an
        // exchange of the two is visible.
        return Dump(m.m_uiOrgId, m.m_uiDataType, m.m_uiDataLen, Bytes{m.m_pData.get(), m.m_uiDataLen});
      }),
    Case<CMmiReqUserData>("UserData", 72, [](auto& m) { m.m_uiDataType = 5; },
      [](const auto& m) { return Dump(m.m_uiDataType); }),
    Case<CMmiReqOrgExData>("OrgExData", 74, [](auto& m) { m.m_uiOrgId = 3; m.m_uiDataType = 5; },
      [](const auto& m) { return Dump(m.m_uiOrgId, m.m_uiDataType); }),
    Case<CMmiReqGeneralNormal>("GeneralNormal", 2000, FillMarket<CMmiReqGeneralNormal>,
      DumpMarket<CMmiReqGeneralNormal>, false),
    Case<CMmiReqGeneralFinance>("GeneralFinance", 2002, FillMarket<CMmiReqGeneralFinance>,
      DumpMarket<CMmiReqGeneralFinance>, false),
    Case<CMmiReqMerchTrendIndex>("MerchTrendIndex", 2004, FillMerch<CMmiReqMerchTrendIndex>,
      DumpMerch<CMmiReqMerchTrendIndex>, false),
    Case<CMmiReqMerchAution>("MerchAution", 2006, FillMerch<CMmiReqMerchAution>, DumpMerch<CMmiReqMerchAution>, false),
    Case<CMmiReqAddPushGeneralNormal>("AddPushGeneralNormal", 2008, FillMarket<CMmiReqAddPushGeneralNormal>,
      DumpMarket<CMmiReqAddPushGeneralNormal>, false),
    Case<CMmiReqUpdatePushGeneralNormal>("UpdatePushGeneralNormal", 2010, FillMarket<CMmiReqUpdatePushGeneralNormal>,
      DumpMarket<CMmiReqUpdatePushGeneralNormal>, false),
    Case<CMmiReqDelPushGeneralNormal>("DelPushGeneralNormal", 2012, FillMarket<CMmiReqDelPushGeneralNormal>,
      DumpMarket<CMmiReqDelPushGeneralNormal>, false),
    Case<CMmiReqAddPushMerchTrendIndex>("AddPushMerchTrendIndex", 2014, FillMerch<CMmiReqAddPushMerchTrendIndex>,
      DumpMerch<CMmiReqAddPushMerchTrendIndex>, false),
    Case<CMmiReqUpdatePushMerchTrendIndex>("UpdatePushMerchTrendIndex", 2016,
      FillMerch<CMmiReqUpdatePushMerchTrendIndex>, DumpMerch<CMmiReqUpdatePushMerchTrendIndex>, false),
    Case<CMmiReqDelPushMerchTrendIndex>("DelPushMerchTrendIndex", 2018, FillMerch<CMmiReqDelPushMerchTrendIndex>,
      DumpMerch<CMmiReqDelPushMerchTrendIndex>, false),
    Case<CMmiReqFundHold>("FundHold", 2020, [](auto& m) { m.m_uiReserved = 42; },
      [](const auto& m) { return Dump(m.m_uiReserved); }),
    Case<CMmiReqMinuteBS>("MinuteBS", 2022, FillMerch<CMmiReqMinuteBS>, DumpMerch<CMmiReqMinuteBS>),
    Case<CMmiReqAddPushMinuteBS>("AddPushMinuteBS", 2024, FillMerch<CMmiReqAddPushMinuteBS>,
      DumpMerch<CMmiReqAddPushMinuteBS>, false),
    Case<CMmiReqUpdatePushMinuteBS>("UpdatePushMinuteBS", 2026, FillMerch<CMmiReqUpdatePushMinuteBS>,
      DumpMerch<CMmiReqUpdatePushMinuteBS>, false),
    Case<CMmiReqDelPushMinuteBS>("DelPushMinuteBS", 2028, FillMerch<CMmiReqDelPushMinuteBS>,
      DumpMerch<CMmiReqDelPushMinuteBS>, false),
    Case<CMmiReqMonitor>("Monitor", 2030,
      [](auto& m) { m.m_uiDataType = 3; m.m_uiDataLen = 3; m.m_pData = MakeBytes({7, 7, 7}); },
      [](const auto& m) { return Dump(m.m_uiDataType, m.m_uiDataLen, Bytes{m.m_pData.get(), m.m_uiDataLen}); }),

    // Plug-in requests (type 68), by sub-type.
    PlugInCase<CMmiReqMerchIndex>("PlugIn1000", 1000, FillMerchList<CMmiReqMerchIndex>,
      DumpMerchList<CMmiReqMerchIndex>, true),
    PlugInCase<CMmiReqLogicBlock>("PlugIn1002", 1002,
      [](auto& m) { m.m_iBlockParam = -1; m.m_aBlockIds.Add(3); m.m_aBlockIds.Add(4); },
      [](const auto& m) { return Dump(m.m_iBlockParam, m.m_aBlockIds); }, true),
    PlugInCase<CMmiReqMerchSort>("PlugIn1004", 1004,
      [](auto& m) { m.m_iMarketId = 1000; m.m_bDescSort = 1; m.m_iStart = 0; m.m_iCount = 30; m.m_eSortType = 17; },
      DumpSortPage<CMmiReqMerchSort>, true),
    PlugInCase<CMmiReqBlockSort>("PlugIn1006", 1006,
      [](auto& m) { m.m_iMarketId = 1000; m.m_bDescSort = 0; m.m_iStart = 10; m.m_iCount = 30; m.m_eSortType = 203; },
      DumpSortPage<CMmiReqBlockSort>, true),
    PlugInCase<CMmiReqMainMonitor>("PlugIn1008", 1008,
      [](auto& m) {
        m.m_iCount = 50; m.m_iMarketId = 1000; m.m_StrCode = L"600000";
        // Count, market and code all differ from the request's own 50, 1000 and 600000, which
        // keeps the entry distinguishable from the outer members.
        m.m_aMonitorMerchs.Add(T_ReqMainMonitor{20, 1001, L"000002"});
      },
      [](const auto& m) { return Dump(m.m_iCount, m.m_iMarketId, m.m_StrCode, m.m_aMonitorMerchs); }, true),
    PlugInCase<CMmiReqTickEx>("PlugIn1010", 1010, FillMerchList<CMmiReqTickEx>, DumpMerchList<CMmiReqTickEx>, true),
    PlugInCase<CMmiReqHistoryTickEx>("PlugIn1012", 1012, FillMerch<CMmiReqHistoryTickEx>,
      DumpMerch<CMmiReqHistoryTickEx>, true),
    PlugInCase<CMmiReqChooseStock>("PlugIn1014", 1014, [](auto& m) { m.m_iChooseType = 12; },
      [](const auto& m) { return Dump(m.m_iChooseType); }, true),
    PlugInCase<CMmiReqDapanState>("PlugIn1016", 1016, [](auto&) {}, [](const auto&) { return std::wstring(); }, true),
  };

  // The registrations that serve several sub-types: each sub-type is copied under its own number.
  for (int subType : {1018, 1026, 1030}) {
    // This call supplies the name, id, sub-type and dump. The factory it makes builds the object
    // by its default constructor, which cannot tell 1018, 1026 and 1030 apart, so it is replaced
    // below.
    RequestCase c = PlugInCase<CMmiReqPushPlugInMerchData>("PlugIn" + std::to_string(subType), subType,
      [](auto& m) {
        m.m_iMarketId = 1000; m.m_StrCode = L"600000"; m.m_sPushKind = 2;
        m.m_aPushMerchs.Add(T_ReqPushMerchData{1001, L"000001", 4});
      },
      [](const auto& m) { return Dump(m.m_iMarketId, m.m_StrCode, m.m_sPushKind, m.m_aPushMerchs); }, false);
    // Here the sub-type is a constructor argument, so one class stands for three numbers in turn.
    // subType is captured by value because the factory runs after the loop has ended. The
    // replacement has to come before push_back, which stores a copy of the row as it is at that
    // moment.
    c.make = [subType] {
      auto m = std::make_unique<CMmiReqPushPlugInMerchData>(subType);
      m->m_iMarketId = 1000; m->m_StrCode = L"600000"; m->m_sPushKind = 2;
      m->m_aPushMerchs.Add(T_ReqPushMerchData{1001, L"000001", 4});
      return std::unique_ptr<CMmiCommBase>(std::move(m));
    };
    cases.push_back(c);
  }
  for (int subType : {1020, 1028, 1032}) {
    RequestCase c = PlugInCase<CMmiReqUpdatePushPlugInMerchData>("PlugIn" + std::to_string(subType), subType,
      [](auto&) {}, [](const auto& m) { return Dump(m.m_aMerchs); }, false);
    // Same pattern as in the loop above, for 1020, 1028 and 1032. The list is filled inside the
    // factory, since the fill function of Case is not run once make is replaced.
    c.make = [subType] {
      auto m = std::make_unique<CMmiReqUpdatePushPlugInMerchData>(subType);
      m->m_aMerchs = Keys({{1000, L"600000"}, {1001, L"000001"}});
      return std::unique_ptr<CMmiCommBase>(std::move(m));
    };
    cases.push_back(c);
  }

  // The remaining sub-types, each with a class of its own. The last argument is false for the push
  // registrations and removals and true for 1045, 1047 and 1049. On a false row the test demands
  // that the copy compares as different, so the flag has to follow the type's comparison rule.
  std::vector<RequestCase> more = {
    PlugInCase<CMmiReqPushPlugInBlockData>("PlugIn1022", 1022,
      [](auto& m) { m.m_iBlockParam = 1; m.m_aPushBlocks.Add(T_ReqPushBlockData{2, 4096}); },
      [](const auto& m) { return Dump(m.m_iBlockParam, m.m_iDataKind, m.m_aPushBlocks); }, false),
    PlugInCase<CMmiReqUpdatePushPlugInBlockData>("PlugIn1024", 1024, [](auto& m) { m.m_aBlockIds.Add(9); },
      [](const auto& m) { return Dump(m.m_aBlockIds); }, false),
    PlugInCase<CMmiReqPushPlugInChooseStock>("PlugIn1034", 1034, [](auto& m) { m.m_iChooseType = 3; },
      [](const auto& m) { return Dump(m.m_iChooseType); }, false),
    PlugInCase<CMmiReqRemovePushPlugInMerchData>("PlugIn1038", 1038,
      [](auto& m) { m.m_iPushKind = 4; m.m_aMerchs = Keys({{1000, L"600000"}}); },
      [](const auto& m) { return Dump(m.m_iPushKind, m.m_aMerchs); }, false),
    PlugInCase<CMmiReqRemovePushPlugInBlockData>("PlugIn1040", 1040,
      [](auto& m) { m.m_iDataKind = 4097; m.m_aBlockIds.Add(5); },
      [](const auto& m) { return Dump(m.m_iDataKind, m.m_aBlockIds); }, false),
    PlugInCase<CMmiReqRemovePushPlugInChooseStock>("PlugIn1042", 1042, [](auto& m) { m.m_iChooseType = 3; },
      [](const auto& m) { return Dump(m.m_iChooseType); }, false),
    PlugInCase<CMmiReqMerchBss>("PlugIn1045", 1045,
      [](auto& m) { m.m_uiBssFlags = 0x5; m.m_iBssKind = 2; m.m_aMerchList.Add(kMerchA); m.m_aMerchList.Add(kMerchB); },
      [](const auto& m) { return Dump(m.m_uiBssFlags, m.m_iBssKind, m.m_aMerchList); }, true),
    PlugInCase<CMmiReqBlockOverView>("PlugIn1047", 1047, [](auto& m) { m.m_iMarketId = 1000; },
      [](const auto& m) { return Dump(m.m_iMarketId); }, true),
    PlugInCase<CMmiReqBlockHLMerchs>("PlugIn1049", 1049, [](auto& m) { m.m_iBlockId = 8; m.m_iHLKind = 1; },
      [](const auto& m) { return Dump(m.m_iBlockId, m.m_iHLKind); }, true),
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

class RequestRegistry : public ::testing::TestWithParam<RequestCase>
{
};

// The steps depend on their order: the source is checked first, then copied and compared, and
// destroyed last. Text, type and comparison need both objects alive; the final dump needs the
// source gone.
TEST_P(RequestRegistry, CopiesToAnEqualIndependentObject)
{
  const RequestCase& c = GetParam();
  std::unique_ptr<CMmiCommBase> src = c.make();
  // A wrong id ends the test here, because the copy is looked up by this id and all later failures
  // would just repeat this one.
  ASSERT_EQ(src->m_eCommType, c.id);
  if (c.subType) {
    // The cast to a reference throws if the message is no plug-in request, and GoogleTest reports
    // the exception as a failure of this row.
    ASSERT_EQ(dynamic_cast<CMmiCommBasePlugIn&>(*src).m_ePlugInType, c.subType);
  }

  // CopyCommBase returns a plain pointer that the caller owns, so it goes straight into a
  // unique_ptr and is freed even when an assertion leaves the test early.
  std::unique_ptr<CMmiCommBase> copy(CopyCommBase(src.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), src.get());
  // On a dereferenced pointer to a polymorphic class, typeid gives the real class of the object. A
  // copy cut down to a base class fails here.
  EXPECT_EQ(typeid(*copy), typeid(*src));
  EXPECT_EQ(copy->m_eCommType, c.id);
  EXPECT_EQ(copy->GetSummary(), src->GetSummary());

  // Starting from -1 proves that Compare writes the relation itself. It must be ECRSame even on
  // rows where Compare returns false.
  int relation = -1;
  // Both ways of comparing must give the flag of the row. They agree here because source and copy
  // have equal ranges; for report pages with different rows they can part.
  EXPECT_EQ(IsSameCommBase(copy.get(), src.get()), c.sameAsCopy);
  EXPECT_EQ(copy->Compare(src.get(), relation), c.sameAsCopy);
  EXPECT_EQ(relation, ECRSame);

  // The copy keeps its content after the source is gone: nothing is shared.
  const std::wstring expected = c.dump(*src);
  // The expected text has to be taken before this point. If the copy still pointed into the
  // source, the dump below would read freed memory, which a memory checker reports even when the
  // text happens to match.
  src.reset();
  EXPECT_EQ(c.dump(*copy), expected);
}

// The last argument names each test after its row, so a single one can be picked with a filter
// that ends in /MerchKLine, for example.
INSTANTIATE_TEST_SUITE_P(EveryRequest, RequestRegistry, ::testing::ValuesIn(RequestCases()),
                         [](const auto& info) { return info.param.name; });

TEST(MmiCommRegistry, CasesCoverEveryRequestIdAndPlugInSubType)
{
  std::set<int> ids;
  std::set<int> subTypes;
  // A row with a sub-type counts by the sub-type alone. The shared id 68 therefore never enters
  // ids and has to be missing from the expected set too. Sets also swallow duplicates, so two rows
  // with the same number are not noticed here.
  for (const RequestCase& c : RequestCases()) (c.subType ? subTypes.insert(c.subType) : ids.insert(c.id));

  std::set<int> expectedIds;
  // Even numbers from 0 to 40 give 21 ids. The numbers 42 to 47 belong to answers and pushes, so
  // the next run starts at 48.
  for (int id = 0; id <= 40; id += 2) expectedIds.insert(id);
  // The run stops at 66, because 68 is the plug-in id and is covered by the sub-types below.
  for (int id = 48; id <= 66; id += 2) expectedIds.insert(id);
  for (int id : {70, 72, 74}) expectedIds.insert(id);
  for (int id = 2000; id <= 2030; id += 2) expectedIds.insert(id);
  EXPECT_EQ(ids, expectedIds);

  // These three are odd, so the loop in steps of two from 1000 cannot produce them. With the 21
  // that it adds, 24 sub-types are expected.
  std::set<int> expectedSubTypes = {1045, 1047, 1049};
  for (int s = 1000; s <= 1042; s += 2)
    if (s != 1036) expectedSubTypes.insert(s);  // 1036 has no class of its own
  EXPECT_EQ(subTypes, expectedSubTypes);
}

// The rows filled by FillMerchList hold two further entries. This covers the list that nothing was
// added to, where copying and comparing must both cope with zero elements.
TEST(MmiCommRegistry, EmptyMerchandiseListCopiesEmptyAndComparesSame)
{
  CMmiReqRealtimePrice req;
  req.m_iMarketId = 1000;
  req.m_StrCode = L"600000";
  std::unique_ptr<CMmiCommBase> copy(CopyCommBase(&req));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(dynamic_cast<CMmiReqRealtimePrice&>(*copy).m_aMerchMore.GetSize(), 0);
  int relation = -1;
  EXPECT_TRUE(copy->Compare(&req, relation));
  EXPECT_EQ(relation, ECRSame);
}

// ---- Answers, pushes and notices copy to nothing ----

struct AnswerCase
{
  std::string name;
  // Not unique: the three plug-in answers at the end of the table share 69 and differ in class.
  int id;
  std::function<std::unique_ptr<CMmiCommBase>()> make;
};

// Further arguments go to the constructor of T. They serve classes used for both an answer and a
// push: CMmiRespGeneralNormal has id 2001 by default and 2009 when built with
// ECTPushGeneralNormal. The arguments are captured by value, because the factory runs later.
template <class T, class... A>
AnswerCase Answer(std::string name, int id, A... args)
{
  return {std::move(name), id, [=] { return std::unique_ptr<CMmiCommBase>(new T(args...)); }};
}

std::vector<AnswerCase> AnswerCases()
{
  // No test compares these ids with an expected set, so a new answer or push type has to be added
  // by hand to be covered.
  return {
    Answer<CMmiRespAuth>("RespAuth", 1),
    Answer<CMmiRespMarketInfo>("RespMarketInfo", 3),
    Answer<CMmiRespBroker>("RespBroker", 5),
    Answer<CMmiRespMerchInfo>("RespMerchInfo", 7),
    Answer<CMmiRespPublicFile>("RespPublicFile", 9),
    Answer<CMmiRespLogicBlockFile>("RespLogicBlockFile", 11),
    Answer<CMmiRespMerchExtendData>("RespMerchExtendData", 13),
    Answer<CMmiRespMerchF10>("RespMerchF10", 15),
    Answer<CMmiRespRealtimePrice>("RespRealtimePrice", 17),
    Answer<CMmiRespRealtimeTick>("RespRealtimeTick", 19),
    Answer<CMmiRespRealtimeLevel2>("RespRealtimeLevel2", 21),
    Answer<CMmiRespMerchKLine>("RespMerchKLine", 23),
    Answer<CMmiRespMerchTimeSales>("RespMerchTimeSales", 25),
    Answer<CMmiRespReport>("RespReport", 27),
    Answer<CMmiRespBlockReport>("RespBlockReport", 29),
    Answer<CMmiRespMarketSnapshot>("RespMarketSnapshot", 31),
    Answer<CMmiAnsRegisterPushTick>("AnsRegisterPushTick", 33),
    Answer<CMmiAnsRegisterPushPrice>("AnsRegisterPushPrice", 35),
    Answer<CMmiAnsRegisterPushLevel2>("AnsRegisterPushLevel2", 37),
    Answer<CMmiRespCancelAttendMerch>("RespCancelAttendMerch", 39),
    Answer<CMmiRespHeart>("RespHeart", 41),
    Answer<CMmiRespError>("RespError", 42),
    Answer<CMmiPushPrice>("PushPrice", 43),
    Answer<CMmiPushTick>("PushTick", 44),
    Answer<CMmiPushLevel2>("PushLevel2", 45),
    Answer<CMmiPushMerchInfoUpdate>("PushMerchInfoUpdate", 46),
    Answer<CMmiRespKick>("RespKick", 47),
    Answer<CMmiRespUploadData>("RespUploadData", 49),
    Answer<CMmiRespNetTest>("RespNetTest", 51),
    Answer<CMmiRespOddLot>("RespOddLot", 53),
    Answer<CMmiRespLinkMerch>("RespLinkMerch", 55),
    Answer<CMmiRespFreeText>("RespFreeText", 57),
    Answer<CMmiRespMerchSummary>("RespMerchSummary", 59),
    Answer<CMmiRespSpreatTable>("RespSpreatTable", 61),
    Answer<CMmiRespAHsym>("RespAHsym", 63),
    Answer<CMmiRespBrokerInOut>("RespBrokerInOut", 65),
    Answer<CMmiRespBrokerBuySell>("RespBrokerBuySell", 67),
    Answer<CMmiRespUploadOrgExData>("RespUploadOrgExData", 71),
    Answer<CMmiRespUserData>("RespUserData", 73),
    Answer<CMmiRespOrgExData>("RespOrgExData", 75),
    Answer<CMmiPushBlockFileUpdate>("PushBlockFileUpdate", 76),
    Answer<CMmiRespGeneralNormal>("RespGeneralNormal", 2001),
    Answer<CMmiRespGeneralNormal>("PushGeneralNormal", 2009, ECTPushGeneralNormal),
    Answer<CMmiRespGeneralFinance>("RespGeneralFinance", 2003),
    Answer<CMmiRespMerchTrendIndex>("RespMerchTrendIndex", 2005),
    Answer<CMmiRespMerchTrendIndex>("PushMerchTrendIndex", 2015, ECTPushMerchTrendIndex),
    Answer<CMmiRespMerchAuction>("RespMerchAuction", 2007),
    Answer<CMmiRespFundHold>("RespFundHold", 2021),
    Answer<CMmiRespMinuteBS>("RespMinuteBS", 2023),
    Answer<CMmiRespMinuteBS>("PushMinuteBS", 2025, ECTPushMinuteBS),
    Answer<CMmiRespMonitor>("RespMonitor", 2031),
    Answer<CMmiRespMerchIndex>("PlugInRespMerchIndex", 69),
    Answer<CMmiRespPlugInAck>("PlugInRespAck", 69),
    Answer<CMmiRespBlockHLMerchs>("PlugInRespBlockHLMerchs", 69),
  };
}

class AnswerRegistry : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(AnswerRegistry, HasItsIdAndCopiesToNothing)
{
  const AnswerCase& c = GetParam();
  std::unique_ptr<CMmiCommBase> msg = c.make();
  EXPECT_EQ(msg->m_eCommType, c.id);
  // Null is the regular result for a message that is not a request, so a caller of CopyCommBase
  // has to be ready for it.
  EXPECT_EQ(CopyCommBase(msg.get()), nullptr);
  // The same pointer goes in on both sides, so a shortcut that calls equal addresses the same
  // would break this rule.
  EXPECT_FALSE(IsSameCommBase(msg.get(), msg.get()));
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, AnswerRegistry, ::testing::ValuesIn(AnswerCases()),
                         [](const auto& info) { return info.param.name; });

TEST(MmiCommRegistry, UnknownIdsAndNullCopyToNothing)
{
  EXPECT_EQ(CopyCommBase(nullptr), nullptr);
  // The values probe the edges of the registry: -1 lies below the first id, 77 just past 76, 1999
  // just before 2000, 2011 and 2013 in gaps between requests, and 2032 is the value that a
  // destroyed message carries.
  for (int id : {-1, 77, 1999, 2011, 2013, 2032, 5000}) {
    CMmiReqAuth msg;
    // The object stays a valid CMmiReqAuth and just its id is overwritten, so the null result
    // comes from the id and not from a damaged object.
    msg.m_eCommType = (E_CommType)id;
    EXPECT_EQ(CopyCommBase(&msg), nullptr) << id;
    EXPECT_FALSE(IsSameCommBase(&msg, &msg)) << id;
  }
  // An id that names another class than the object's is not trusted.
  CMmiReqAuth mislabelled;
  // Going by the id alone would treat the object as a class it is not, which is undefined
  // behaviour. The real type has to be checked before any member is read.
  mislabelled.m_eCommType = ECTReqRealtimePrice;
  EXPECT_EQ(CopyCommBase(&mislabelled), nullptr);
  EXPECT_FALSE(IsSameCommBase(&mislabelled, &mislabelled));
}

TEST(MmiCommRegistry, DifferentTypesAndNullAreNeverTheSame)
{
  CMmiReqOddLot oddLot;
  CMmiReqLinkMerch linkMerch;
  // Both get the same market and code, so the class is the one thing left that can tell them
  // apart.
  FillMerch(oddLot);
  FillMerch(linkMerch);
  int relation = -1;
  EXPECT_FALSE(oddLot.Compare(&linkMerch, relation));
  // The relation is set even though the types differ; a caller must look at the returned bool
  // first, as ECRSame alone does not mean a match.
  EXPECT_EQ(relation, ECRSame);
  EXPECT_FALSE(oddLot.Compare(nullptr, relation));
  EXPECT_FALSE(IsSameCommBase(nullptr, &oddLot));
}

TEST(MmiCommRegistry, DestroyedMessageReadsTheEndValue)
{
  // Read the id's bytes from the storage once the object is gone, as a stale pointer would.
  alignas(CMmiReqReport) unsigned char storage[sizeof(CMmiReqReport)];
  // Placement in a local buffer keeps the bytes readable after the destructor has run; with heap
  // memory the later read would touch freed storage.
  CMmiCommBase* msg = new (storage) CMmiReqReport;
  EXPECT_EQ(msg->m_eCommType, ECTReqReport);
  // Taken while the object is still alive. The member need not lie at the start of the storage, so
  // its distance is measured instead of assumed.
  const size_t offset = (size_t)((unsigned char*)&msg->m_eCommType - storage);
  // The destructor is called by hand because the memory did not come from new and must not be
  // deleted.
  msg->~CMmiCommBase();
  int id = 0;
  // Copies as many bytes as an int has, so m_eCommType has to be of that size for the check below
  // to hold.
  std::memcpy(&id, storage + offset, sizeof id);
  EXPECT_EQ(id, ECTCount);
}

TEST(MmiCommRegistry, CopyKeepsTheReplyTag)
{
  CMmiReqMarketSnapshot req;
  // None of the dumps above includes the reply tag, so the copy test for the request types would
  // not notice its loss.
  req.m_uiReplyTag = 77;
  std::unique_ptr<CMmiCommBase> copy(CopyCommBase(&req));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_uiReplyTag, 77u);
}

}  // namespace

// The expected texts are compared character by character, and the formats differ: the plain
// requests write a colon and a space after the market label, while the push registrations put the
// number right behind it. A shared format string would break one group or the other.
TEST(MmiCommRegistry, TrendSideDataSummaries)
{
  CMmiReqMerchTrendIndex index;
  index.m_iMarketId = 1;
  index.m_StrCode = L"600000";
  EXPECT_EQ(index.GetSummary(), CString(L"ASK 商品分时指标数据, 市场号: 1 代码: 600000"));
  CMmiReqMerchAution auction;
  auction.m_iMarketId = 1;
  auction.m_StrCode = L"600000";
  EXPECT_EQ(auction.GetSummary(), CString(L"ASK 商品集合竟价数据, 市场号: 1 代码: 600000"));
  // The trend-index push registration names only the market.
  CMmiReqAddPushMerchTrendIndex push;
  push.m_iMarketId = 1;
  // The code is set although it must not appear in the text. Left empty, the test could not tell
  // an omitted code from a missing one.
  push.m_StrCode = L"600000";
  EXPECT_EQ(push.GetSummary(), CString(L"ASK 请求增加推送商品分时指标数据, 市场号1"));
  CMmiReqMinuteBS bs;
  // The market is left alone, so the 0 in the expected text is the default from the constructor.
  // This summary also lacks the ASK prefix that the other ones here have.
  bs.m_StrCode = L"600000";
  EXPECT_EQ(bs.GetSummary(), CString(L"请求0 600000 分钟内外盘数据"));
  CMmiReqAddPushMinuteBS pushBS;
  pushBS.m_iMarketId = 1;
  pushBS.m_StrCode = L"600000";
  EXPECT_EQ(pushBS.GetSummary(), CString(L"ASK 请求增加推送商品分钟内外盘数据, 市场号1 代码 600000"));
  // A fresh message: empty code, its own type id.
  CMmiReqMinuteBS fresh;
  // Nothing has been assigned to this message, so both checks look at the work of the constructor
  // alone.
  EXPECT_TRUE(fresh.m_StrCode.IsEmpty());
  EXPECT_EQ((int)fresh.m_eCommType, 2022);
}
