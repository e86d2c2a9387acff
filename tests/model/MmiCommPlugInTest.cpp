// Plug-in messages: the copy by sub-type, the comparison rules, the assignment that keeps the sub-type,
// and the record count of the index-values request.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/MmiCommPlugIn.h"

namespace {

// Exercises the plug-in messages through ClonePlugIn and IsSamePlugIn, whose results depend on
// message type and sub-type, and through the general CopyCommBase and IsSameCommBase, which must
// agree with them. CloneOf checks the class of a copy before a test looks into it, and Make builds
// the filled messages that the comparison table pairs up. The other tests look at assignment,
// counting and the values constructors leave. Merchandise pointers are compared and counted here,
// not followed.
CMerch* const kPlugInMerchA = reinterpret_cast<CMerch*>(0x1000);
CMerch* const kPlugInMerchB = reinterpret_cast<CMerch*>(0x2000);

// The copy belongs to the caller. If it has another class the cast gives null and the copy is
// deleted here, so a wrong class and no copy both reach the test as null.
template <class T>
std::unique_ptr<T> CloneOf(const T& src)
{
  CMmiCommBase* copy = ClonePlugIn(&src);
  T* typed = dynamic_cast<T*>(copy);
  if (!typed) delete copy;
  return std::unique_ptr<T>(typed);
}

TEST(MmiCommPlugIn, CloneKeepsClassSubTypeAndMembers)
{
  CMmiReqBlockOverView overview;
  overview.m_iMarketId = 1000;
  auto copy = CloneOf(overview);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_eCommType, ECTReqPlugIn);
  EXPECT_EQ(copy->m_ePlugInType, 1047);
  EXPECT_EQ(copy->m_iMarketId, 1000);

  // The sub-type is chosen at construction here, not fixed by the class, so the copy must take
  // over 1026.
  CMmiReqPushPlugInMerchData push(1026);
  push.m_iMarketId = 1000;
  push.m_StrCode = L"600000";
  push.m_sPushKind = 2;
  push.m_aPushMerchs.Add(T_ReqPushMerchData{1001, L"000001", 2});
  auto pushCopy = CloneOf(push);
  ASSERT_NE(pushCopy, nullptr);
  EXPECT_EQ(pushCopy->m_ePlugInType, 1026);
  EXPECT_EQ(pushCopy->m_StrCode, CString(L"600000"));
  EXPECT_EQ(pushCopy->m_sPushKind, 2);
  ASSERT_EQ(pushCopy->m_aPushMerchs.GetSize(), 1);
  EXPECT_EQ(pushCopy->m_aPushMerchs[0].m_StrCode, CString(L"000001"));
}

TEST(MmiCommPlugIn, NoCopyOfAnswersUnknownSubTypesOrOtherTypes)
{
  EXPECT_EQ(ClonePlugIn(nullptr), nullptr);

  CMmiRespPlugInAck ack;
  EXPECT_EQ(ack.m_eCommType, ECTRespPlugIn);
  EXPECT_EQ(ClonePlugIn(&ack), nullptr);

  CMmiReqPushPlugInChooseStock noWireForm;
  noWireForm.m_ePlugInType = EPTReqPushPlugInChooseStock1036;
  EXPECT_EQ(ClonePlugIn(&noWireForm), nullptr);
  EXPECT_EQ(CopyCommBase(&noWireForm), nullptr);

  CMmiReqDapanState answerTyped;
  answerTyped.m_eCommType = ECTRespPlugIn;  // an answer id on a request class
  // The message type counts and not just the class; a request object labelled as an answer is not
  // copied.
  EXPECT_EQ(ClonePlugIn(&answerTyped), nullptr);
}

TEST(MmiCommPlugIn, AssignmentKeepsTheTargetsSubTypeExceptForMarketState)
{
  CMmiReqUpdatePushPlugInMerchData src(1032);
  src.m_aMerchs.Add(CMerchKey(1000, L"600000"));
  CMmiReqUpdatePushPlugInMerchData dst(1020);
  // The list arrives but 1020 stays, so assignment cannot turn one kind of update into another.
  dst = src;
  EXPECT_EQ(dst.m_ePlugInType, 1020);
  EXPECT_EQ(dst.m_aMerchs.GetSize(), 1);

  CMmiReqDapanState state;
  CMmiReqDapanState other;
  other.m_ePlugInType = 4242;
  state = other;
  EXPECT_EQ(state.m_ePlugInType, 4242);
}

// Holds two messages by unique_ptr, so a case can be moved but not copied; the table is filled
// with push_back because an initializer list would need copies.
struct PlugInSameCase
{
  const char* what;
  std::unique_ptr<CMmiCommBase> a;
  std::unique_ptr<CMmiCommBase> b;
  bool same;
};

// T is named by the caller and Fill is deduced, which lets a generic lambda set the members of the
// concrete class before the result is returned as a base pointer.
template <class T, class Fill>
std::unique_ptr<CMmiCommBase> Make(Fill fill)
{
  auto m = std::make_unique<T>();
  fill(*m);
  return m;
}

TEST(MmiCommPlugIn, ComparisonRules)
{
  // The builders below take as arguments the members that a case varies and fix the rest, so a
  // difference in the result points at the varied member.
  auto index = [](const wchar_t* code, const wchar_t* more) {
    return Make<CMmiReqMerchIndex>([=](auto& m) {
      m.m_iMarketId = 1000;
      m.m_StrCode = code;
      m.m_aMerchMore.Add(CMerchKey(1001, more));
    });
  };
  auto logicBlock = [](int param, std::vector<int> ids) {
    return Make<CMmiReqLogicBlock>([=](auto& m) {
      m.m_iBlockParam = param;
      for (int id : ids) m.m_aBlockIds.Add(id);
    });
  };
  auto sort = [](int start) {
    return Make<CMmiReqMerchSort>([=](auto& m) {
      m.m_iMarketId = 1000;
      m.m_bDescSort = 1;
      m.m_iStart = start;
      m.m_iCount = 20;
      m.m_eSortType = 7;
    });
  };
  auto monitor = [](int listedCount) {
    return Make<CMmiReqMainMonitor>([=](auto& m) {
      m.m_iCount = 10;
      m.m_iMarketId = 1000;
      m.m_StrCode = L"600000";
      m.m_aMonitorMerchs.Add(T_ReqMainMonitor{listedCount, 1001, L"000001"});
    });
  };
  auto choose = [](int type) { return Make<CMmiReqChooseStock>([=](auto& m) { m.m_iChooseType = type; }); };
  auto blockData = [] {
    return Make<CMmiReqPushPlugInBlockData>([](auto& m) {
      m.m_iBlockParam = 1;
      m.m_aPushBlocks.Add(T_ReqPushBlockData{2, 4096});
    });
  };
  auto bss = [](std::vector<CMerch*> list) {
    return Make<CMmiReqMerchBss>([=](auto& m) {
      m.m_uiBssFlags = 0x5;
      m.m_iBssKind = 2;
      for (CMerch* merch : list) m.m_aMerchList.Add(merch);
    });
  };
  auto hl = [](int kind) {
    return Make<CMmiReqBlockHLMerchs>([=](auto& m) {
      m.m_iBlockId = 9;
      m.m_iHLKind = kind;
    });
  };

  std::vector<PlugInSameCase> cases;
  cases.push_back({"1000: same keys", index(L"600000", L"000001"), index(L"600000", L"000001"), true});
  cases.push_back({"1000: code case counts", index(L"ab", L"cd"), index(L"AB", L"cd"), false});
  cases.push_back({"1000: listed code case counts", index(L"ab", L"cd"), index(L"ab", L"CD"), false});
  // Block parameters -1 and 5 differ, yet the requests count as the same because the block lists
  // match.
  cases.push_back({"1002: block param not compared", logicBlock(-1, {1, 2}), logicBlock(5, {1, 2}), true});
  cases.push_back({"1002: other blocks", logicBlock(-1, {1, 2}), logicBlock(-1, {1}), false});
  cases.push_back({"1004: same page", sort(0), sort(0), true});
  cases.push_back({"1004: other page", sort(0), sort(20), false});
  cases.push_back({"1008: same", monitor(5), monitor(5), true});
  cases.push_back({"1008: listed count differs", monitor(5), monitor(6), false});
  // Both values have 3 in their low 16 bits, and the difference at bits 16 and 17 is ignored:
  // 0x10003 & 0xFFFF and 0x20003 & 0xFFFF are both 3.
  cases.push_back({"1014: differing above bit 15", choose(0x10003), choose(0x20003), true});
  cases.push_back({"1014: differing below", choose(3), choose(4), false});
  cases.push_back({"1016: always", Make<CMmiReqDapanState>([](auto&) {}), Make<CMmiReqDapanState>([](auto&) {}), true});
  // Both sides come from the same builder with the same values and still do not compare as the
  // same, so a repeated registration is not taken for a duplicate.
  cases.push_back({"1022: identical registrations", blockData(), blockData(), false});
  cases.push_back({"1045: same pointers", bss({kPlugInMerchA, kPlugInMerchB}), bss({kPlugInMerchA, kPlugInMerchB}), true});
  // The order of the list matters; the same two pointers swapped make another request.
  cases.push_back({"1045: other order", bss({kPlugInMerchA, kPlugInMerchB}), bss({kPlugInMerchB, kPlugInMerchA}), false});
  cases.push_back({"1045: empty lists", bss({}), bss({}), true});
  cases.push_back({"1049: same", hl(1), hl(1), true});
  cases.push_back({"1049: other kind", hl(1), hl(2), false});
  cases.push_back({"other sub-types", Make<CMmiReqMerchIndex>([](auto&) {}), Make<CMmiReqTickEx>([](auto&) {}), false});

  for (const PlugInSameCase& c : cases) {
    EXPECT_EQ(IsSamePlugIn(c.a.get(), c.b.get()), c.same) << c.what;
    // Both functions must give the table's answer, so a rule changed in one has to hold in the
    // other.
    EXPECT_EQ(IsSameCommBase(c.a.get(), c.b.get()), c.same) << c.what;
  }
  EXPECT_FALSE(IsSamePlugIn(cases[0].a.get(), nullptr));
}

TEST(MmiCommPlugIn, IndexValuesRequestCountsOnlyTheMerchandiseItCarries)
{
  // The wire record announces this count before one record per listed merchandise; null entries are
  // not sent, so they must not be counted either.
  CMmiReqMerchBss req;
  EXPECT_EQ(req.GetValidMerchCount(), 0);
  req.m_aMerchList.Add(kPlugInMerchA);
  req.m_aMerchList.Add(nullptr);
  req.m_aMerchList.Add(kPlugInMerchB);
  req.m_aMerchList.Add(nullptr);
  EXPECT_EQ(req.GetValidMerchCount(), 2);
  EXPECT_EQ(req.m_aMerchList.GetSize(), 4);
}

TEST(MmiCommPlugIn, AnswersCarryTypeSixtyNineAndTheirSubTypes)
{
  struct Row
  {
    std::unique_ptr<CMmiCommBasePlugIn> msg;
    int subType;
  };
  std::vector<Row> rows;
  // The rows set nothing after construction, so the constructors alone supply type and sub-type.
  rows.push_back({std::make_unique<CMmiRespMerchIndex>(), 1001});
  rows.push_back({std::make_unique<CMmiRespLogicBlock>(), 1003});
  rows.push_back({std::make_unique<CMmiRespMerchSort>(), 1005});
  rows.push_back({std::make_unique<CMmiRespBlockSort>(), 1007});
  rows.push_back({std::make_unique<CMmiRespMainMonitor>(), 1009});
  rows.push_back({std::make_unique<CMmiRespTickEx>(), 1011});
  rows.push_back({std::make_unique<CMmiRespHistoryTickEx>(), 1013});
  rows.push_back({std::make_unique<CMmiRespChooseStock>(), 1015});
  rows.push_back({std::make_unique<CMmiRespDapanState>(), 1017});
  rows.push_back({std::make_unique<CMmiRespPlugInAck>(), 1044});
  rows.push_back({std::make_unique<CMmiRespMerchBss>(), 1046});
  rows.push_back({std::make_unique<CMmiRespBlockOverView>(), 1048});
  rows.push_back({std::make_unique<CMmiRespBlockHLMerchs>(), 1050});
  for (const Row& row : rows) {
    EXPECT_EQ(row.msg->m_eCommType, ECTRespPlugIn) << row.subType;
    EXPECT_EQ(row.msg->m_ePlugInType, row.subType);
    EXPECT_EQ(row.msg->GetSummary(), CString());
  }
}

TEST(MmiCommPlugIn, RecordDefaults)
{
  T_TickEx tick;
  // The smallest int, so an unset market cannot be confused with 0 or -1.
  EXPECT_EQ(tick.m_iMarketId, (int)0x80000000);
  EXPECT_TRUE(tick.m_StrCode.IsEmpty());
  for (int i = 0; i < T_TickEx::kValueCount; ++i) EXPECT_EQ(tick.m_aValues[i], 0u);
  // Floats go in and out through SetValue and GetValue, whereas the trade count is written to its
  // slot as a whole number and read back by GetTradeCount.
  tick.SetValue(T_TickEx::kTotalBuyAmount, 1.5f);
  tick.m_aValues[T_TickEx::kTradeCount] = 321;
  EXPECT_FLOAT_EQ(tick.GetValue(T_TickEx::kTotalBuyAmount), 1.5f);
  EXPECT_EQ(tick.GetTradeCount(), 321);
  // kValueCount is one past the last slot, and asking for it gives 0 instead of a read beyond the
  // array.
  EXPECT_EQ(tick.GetValue(T_TickEx::kValueCount), 0.0f);

  T_MerchIndexItem item;
  EXPECT_EQ(item.m_iShortTerm, 5);
  EXPECT_EQ(item.m_iMidTerm, 5);

  CMmiReqPushPlugInBlockData blocks;
  EXPECT_EQ(blocks.m_iDataKind, 4096);
  CMmiReqRemovePushPlugInBlockData remove;
  // Registration and removal start with the same data kind, so a removal left at its default names
  // the same kind as a registration left at its default.
  EXPECT_EQ(remove.m_iDataKind, 4096);
  CMmiReqMerchBss bss;
  EXPECT_EQ(bss.m_uiBssFlags, 0u);
  EXPECT_EQ(bss.m_iBssKind, 0);
  CMmiReqUpdatePushPlugInMerchData update(1028);
  EXPECT_EQ(update.m_ePlugInType, 1028);
}

}  // namespace
