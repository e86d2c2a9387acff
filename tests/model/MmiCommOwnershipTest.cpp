// Ownership of what messages carry: owned buffers and records are freed with their message and copied
// deeply; the broker and spread-table records copy whole. The test program counts the blocks it holds, so
// what an answer owns is checked to be freed in every build; the sanitizer build adds double frees.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/BrokerInfo.h"
#include "model/MarketInfo.h"
#include "model/MerchInfo.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"
#include "tests/model/AllocationCount.h"

namespace {

// Builds messages and records with known contents, copies, assigns or destroys them, then compares
// pointers, lengths and bytes to tell a deep copy from a shared one. Payloads come from this
// helper, which returns a filled buffer for a message to take over. The length member and the
// buffer are set separately, so a test can make them disagree. The leak test works on counts
// instead, running one round of messages twice and comparing the blocks held after each. The last
// tests pin constructor defaults, the error-code rules and the text of a pushed series.
CMmiBytes Bytes(size_t n, BYTE fill)
{
  CMmiBytes b;
  std::memset(b.Allocate(n), fill, n);
  return b;
}

TEST(MmiCommOwnership, AssigningAnUploadReplacesTheBuffer)
{
  CMmiReqUploadData a;
  a.m_uiDataType = 5;
  a.m_uiDataLen = 4;
  a.m_pData = Bytes(4, 0xAA);
  CMmiReqUploadData b;
  b.m_uiDataLen = 8;
  b.m_pData = Bytes(8, 0xBB);

  b = a;
  ASSERT_NE(b.m_pData, nullptr);
  // Equal bytes alone would also pass if both messages shared one buffer, which both would then
  // free; the pointers must differ.
  EXPECT_NE(b.m_pData.get(), a.m_pData.get());
  EXPECT_EQ(b.m_uiDataLen, 4u);
  EXPECT_EQ(std::memcmp(b.m_pData.get(), a.m_pData.get(), 4), 0);

  b = b;  // assigning to itself changes nothing
  // An assignment that released its own buffer before reading the source would have lost this
  // byte.
  EXPECT_EQ(b.m_pData[0], 0xAA);
}

TEST(MmiCommOwnership, CopyingAnEmptyPayloadCopiesNothing)
{
  CMmiReqUploadOrgExData src;
  src.m_uiOrgId = 3;
  CMmiReqUploadOrgExData copy(src);
  EXPECT_EQ(copy.m_uiDataLen, 0u);
  EXPECT_EQ(copy.m_pData, nullptr);
  EXPECT_EQ(copy.m_uiOrgId, 3u);
}

TEST(MmiCommOwnership, AnswersWithPayloadCopyItDeeply)
{
  CMmiRespOrgExData src;
  src.m_uiDataLen = 3;
  src.m_pData = Bytes(4, 'x');
  // The length says 3 while the buffer has 4 bytes, the last one zero. The string comparison below
  // reads up to that zero, so the copy must have one after the third byte.
  src.m_pData[3] = 0;
  CMmiRespOrgExData copy(src);
  ASSERT_NE(copy.m_pData, nullptr);
  EXPECT_NE(copy.m_pData.get(), src.m_pData.get());
  EXPECT_STREQ(reinterpret_cast<const char*>(copy.m_pData.get()), "xxx");  // the copy stays terminated

  CMmiRespUserData user;
  user.m_uiDataLen = 2;
  user.m_pData = Bytes(2, 'y');
  CMmiRespUserData other;
  other = user;
  EXPECT_EQ(other.m_pData[1], 'y');
}

TEST(MmiCommOwnership, BuffersAreNeverReadPastWhatTheyHold)
{
  // A length member larger than the buffer it describes: copies and comparisons stay inside the buffer.
  CMmiReqUploadData shortBuffer;
  shortBuffer.m_uiDataType = 5;
  shortBuffer.m_uiDataLen = 8;
  shortBuffer.m_pData = Bytes(4, 1);
  CMmiReqUploadData fullBuffer;
  fullBuffer.m_uiDataType = 5;
  fullBuffer.m_uiDataLen = 8;
  fullBuffer.m_pData = Bytes(8, 1);
  // Type, announced length and the first 4 bytes agree, so the real buffer sizes, 4 and 8, are
  // what tells the two apart. A comparison relying on the announced 8 would read 4 bytes past the
  // short buffer.
  EXPECT_FALSE(IsSameCommBase(&shortBuffer, &fullBuffer));
  std::unique_ptr<CMmiCommBase> copy(CopyCommBase(&shortBuffer));
  EXPECT_EQ(static_cast<CMmiReqUploadData&>(*copy).m_pData.size(), 4u);

  CMmiBytes bytes = Bytes(3, 9);
  EXPECT_EQ(bytes[3], 0);  // terminated
  // Bytes 1 and 2 of the three become the new content. The source lies inside the buffer being
  // replaced, so it must be read before that buffer is released.
  bytes.Assign(bytes.get() + 1, 2);  // from its own content
  EXPECT_EQ(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 9);
  bytes.Assign(nullptr, 5);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(bytes.size(), 0u);
}

TEST(MmiCommOwnership, MonitorRequestTakesItsOwnCopy)
{
  CMmiReqMonitor monitor;
  EXPECT_EQ(monitor.m_uiDataType, 0u);
  EXPECT_EQ(monitor.m_uiDataLen, 0u);
  EXPECT_EQ(monitor.m_pData, nullptr);

  // On the heap so that it can be destroyed before the copy is read; a shared buffer would then
  // dangle in the checks below.
  auto src = std::make_unique<CMmiReqMonitor>();
  src->m_uiDataType = 2;
  src->m_uiDataLen = 10;
  src->m_pData = Bytes(10, 7);
  monitor = *src;
  src.reset();
  ASSERT_NE(monitor.m_pData, nullptr);
  EXPECT_EQ(monitor.m_uiDataLen, 10u);
  EXPECT_EQ(monitor.m_pData[9], 7);

  CMmiReqMonitor empty;
  monitor = empty;  // a source without data leaves the copy without a buffer
  EXPECT_EQ(monitor.m_pData, nullptr);
}

TEST(MmiCommOwnership, BrokerAnswerAssignmentCopiesTheText)
{
  CMmiRespBroker src;
  src.m_iBreedId = 2;
  src.m_iMarketId = 2002;
  src.m_pszData.reset(new char[6]);
  // The literal has 4 characters, the written zero and the implied one, 6 bytes in all, which
  // matches both the array and the count.
  std::memcpy(src.m_pszData.get(), "<b/>\0", 6);

  CMmiRespBroker dst;
  dst.m_pszData.reset(new char[3]{'o', 'l', 0});
  dst = src;
  EXPECT_EQ(dst.m_iMarketId, 2002);
  ASSERT_NE(dst.m_pszData, nullptr);
  EXPECT_NE(dst.m_pszData.get(), src.m_pszData.get());
  EXPECT_STREQ(dst.m_pszData.get(), "<b/>");

  dst = dst;
  EXPECT_STREQ(dst.m_pszData.get(), "<b/>");

  CMmiRespBroker emptyText;
  // A text holding just its terminator is copied as a null pointer, not as an empty string, so
  // code that reads a copied answer has to allow for null.
  emptyText.m_pszData.reset(new char[1]{0});
  dst = emptyText;
  EXPECT_EQ(dst.m_pszData, nullptr);
}

// Every way an answer is held ends with everything it owns freed: deleted through the base class, copied
// by type (CopyCommBase) and the copy deleted, assigned over. Counted by the test's instance counter and by
// the blocks the program holds; a first round runs before the count, so that caches made once do not count.
TEST(MmiCommOwnership, AnswersFreeTheirRecordsWhenDeletedThroughTheBase)
{
  // The messages belong to locals of the lambda, so they are gone when it returns and the counts
  // can be read straight after the call.
  auto round = [] {
    std::vector<std::unique_ptr<CMmiCommBase>> answers;
    // The typed pointer is for filling the members; from emplace_back on the vector owns the
    // answer and deletes it as CMmiCommBase, which needs a virtual destructor there.
    auto* markets = new CCounted<CMmiRespMarketInfo>;
    markets->m_aMarketInfos.Add(new CMarketInfo);
    answers.emplace_back(markets);
    auto* merchs = new CCounted<CMmiRespMerchInfo>;
    merchs->m_aMerchInfos.Add(new CMerchInfo);
    merchs->m_aMerchInfos.Add(new CMerchInfo);
    answers.emplace_back(merchs);
    auto* prices = new CCounted<CMmiRespRealtimePrice>;
    prices->m_aRealtimePrices.Add(new CRealtimePrice);
    answers.emplace_back(prices);
    auto* pushed = new CCounted<CMmiPushPrice>;
    pushed->m_aRealtimePrices.Add(new CRealtimePrice);
    answers.emplace_back(pushed);
    auto* snapshot = new CCounted<CMmiRespMarketSnapshot>;
    snapshot->m_aMarketSnapshotInfos.Add(new CMarketSnapshotInfo);
    answers.emplace_back(snapshot);
    auto* file = new CCounted<CMmiRespPublicFile>;
    file->m_pData = Bytes(16, 1);
    answers.emplace_back(file);
    auto* netTest = new CCounted<CMmiRespNetTest>;
    netTest->m_pData = Bytes(20, 1);
    answers.emplace_back(netTest);
    // Answers without data.
    answers.emplace_back(new CCounted<CMmiRespPublicFile>);
    answers.emplace_back(new CCounted<CMmiRespLogicBlockFile>);

    for (const auto& answer : answers) EXPECT_EQ(CopyCommBase(answer.get()), nullptr);  // answers are not copied

    // Requests with a payload: copies by type are deep and belong to whoever asked for them; assignment
    // replaces the buffer held before.
    auto* upload = new CCounted<CMmiReqUploadData>;
    upload->m_uiDataType = 5;
    upload->m_uiDataLen = 32;
    upload->m_pData = Bytes(32, 3);
    std::unique_ptr<CMmiCommBase> request(upload);
    std::unique_ptr<CMmiCommBase> copy(CopyCommBase(request.get()));
    // EXPECT, since the fatal ASSERT macros return without a value and the lambda returns an int.
    EXPECT_NE(copy, nullptr);
    CMmiReqUploadData assigned;
    assigned.m_pData = Bytes(8, 4);
    // The 8-byte buffer held so far gives way to a copy of the 32 bytes that request still owns.
    assigned = *upload;
    EXPECT_EQ(assigned.m_pData.size(), 32u);
    // Seven answers with data and two without make the 9 expected below; the upload request is not
    // in the vector.
    return (int)answers.size();
  };
  round();
  ASSERT_EQ(CCounted<CMmiRespPublicFile>::Live(), 0);
  const long blocks = LiveAllocationCount();
  EXPECT_EQ(round(), 9);
  EXPECT_EQ(CCounted<CMmiRespMarketInfo>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiRespMerchInfo>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiRespRealtimePrice>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiPushPrice>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiRespMarketSnapshot>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiRespPublicFile>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiRespNetTest>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiRespLogicBlockFile>::Live(), 0);
  EXPECT_EQ(CCounted<CMmiReqUploadData>::Live(), 0);
  // The instance counters see message objects; records and payload buffers that were left behind
  // show up here, as a count above the baseline.
  EXPECT_EQ(LiveAllocationCount(), blocks);
}

TEST(MmiCommOwnership, CopiedBrokerRecordKeepsItsNumber)
{
  T_BrokerInfo broker;
  broker.m_iBrokerId = 1234;
  broker.m_StrName = L"某证券";
  broker.m_aSeats.Add(1230);
  broker.m_aSeats.Add(1231);
  broker.m_aBuyItems.Add(T_BrokerBSItem{0, 3, 2002, L"00700"});

  T_BrokerInfo copy(broker);
  EXPECT_EQ(copy.m_iBrokerId, 1234);
  T_BrokerInfo assigned;
  assigned = broker;
  EXPECT_EQ(assigned.m_iBrokerId, 1234);
  EXPECT_EQ(assigned.m_StrName, broker.m_StrName);
  EXPECT_EQ(assigned.m_aSeats.GetSize(), 2);
  ASSERT_EQ(assigned.m_aBuyItems.GetSize(), 1);
  EXPECT_EQ(assigned.m_aBuyItems[0].m_StrCode, CString(L"00700"));
}

TEST(MmiCommOwnership, SpreadTablesCopyWhole)
{
  auto src = std::make_unique<T_MarketSpreatTable>();
  src->m_iMarketId = 2002;
  T_SpreatTable table;
  table.m_StrName = L"1";
  table.m_iTableParam = 10;
  table.m_aSpItems.Add(T_SpItem{250, 1});
  table.m_aSpItems.Add(T_SpItem{500, 5});
  src->m_aSpreatTables.Add(table);

  T_MarketSpreatTable copy;
  copy = *src;
  // Two levels of lists are involved, tables and the items inside them. With the source destroyed,
  // a copy that shared either level would read freed memory.
  src.reset();
  ASSERT_EQ(copy.m_aSpreatTables.GetSize(), 1);
  ASSERT_EQ(copy.m_aSpreatTables[0].m_aSpItems.GetSize(), 2);
  EXPECT_EQ(copy.m_aSpreatTables[0].m_aSpItems[1].m_iStep, 5);
}

TEST(MmiCommOwnership, CancelCopyCarriesItsOwnKinds)
{
  CMmiCancelAttendMerch cancel;
  cancel.m_iMarketId = 1000;
  cancel.m_StrCode = L"600000";
  cancel.m_uiDataKinds = 6;
  // The listed key has its own kinds, 1, next to the 6 of the message. The copy must keep both
  // apart and not spread the 6 over the list.
  cancel.m_aPushMerchKeys.Add(CPushMerchKey{1001, L"000001", 1});
  std::unique_ptr<CMmiCommBase> copy(CopyCommBase(&cancel));
  auto& typed = dynamic_cast<CMmiCancelAttendMerch&>(*copy);
  EXPECT_EQ(typed.m_uiDataKinds, 6u);
  ASSERT_EQ(typed.m_aPushMerchKeys.GetSize(), 1);
  EXPECT_EQ(typed.m_aPushMerchKeys[0].m_uiDataKinds, 1u);
}

TEST(MmiCommOwnership, ConstructorDefaults)
{
  CMmiRespError error;
  EXPECT_EQ(error.m_eReqType, ECTCount);
  EXPECT_EQ(error.m_iCommunicationId, -1);
  EXPECT_EQ(error.m_iErrorCode, 0);
  CMmiReqMarketInfo marketInfo;
  EXPECT_EQ(marketInfo.m_iBreedId, -1);
  EXPECT_EQ(marketInfo.m_iMarketId, -1);
  CMmiReqMerchInfo merchInfo;
  EXPECT_EQ(merchInfo.m_iMarketId, -1);
  CMmiRespNetTest netTest;
  EXPECT_EQ(netTest.m_uiRecvTime, 0xFFFFFFFFu);
  CMmiReqNetTest netReq;
  EXPECT_EQ(netReq.m_iDataLen, 0);
  EXPECT_EQ(netReq.m_pData, nullptr);
}

TEST(MmiCommOwnership, ErrorCodesAndTheAuthenticationMessage)
{
  struct Row
  {
    int reqType;
    int code;
    bool authRejected;
    bool sessionInvalid;
  };
  // Code 2 counts as a rejection for the authentication request but not for the K-line request.
  // Codes 30 and 31 reject an authentication and also mark the session invalid, and 30 does the
  // latter for a K-line request too. Code 1 does neither.
  const Row rows[] = {
    {ECTReqAuth, 2, true, false},       {ECTReqAuth, 30, true, true},       {ECTReqAuth, 31, true, true},
    {ECTReqAuth, 1, false, false},      {ECTReqMerchKLine, 2, false, false}, {ECTReqMerchKLine, 30, false, true},
  };
  for (const Row& row : rows) {
    CMmiRespError error;
    error.m_eReqType = row.reqType;
    error.m_iErrorCode = row.code;
    EXPECT_EQ(error.IsAuthRejected(), row.authRejected) << row.reqType << "/" << row.code;
    EXPECT_EQ(error.IsSessionInvalid(), row.sessionInvalid) << row.reqType << "/" << row.code;
  }
  for (int kept : {0, 1, 2, 3, 4, 20, 21, 22, 30, 31, 200}) EXPECT_EQ(CMmiRespError::NormalizeErrorCode(kept), kept);
  // These sit just outside the kept codes, such as 5 after 4, 19 before 20 and 23 after 22; each
  // becomes 0, the same value a new error starts with.
  for (int dropped : {-1, 5, 19, 23, 29, 32, 199, 201}) EXPECT_EQ(CMmiRespError::NormalizeErrorCode(dropped), 0);
}

TEST(MmiCommOwnership, PushedSeriesCarryThePushIds)
{
  CMmiRespMinuteBS pushed(ECTPushMinuteBS);
  EXPECT_EQ(pushed.m_eCommType, 2025);
  pushed.m_iMarketId = 1000;
  pushed.m_aMinuteBS.Add(T_MinuteBS{});
  EXPECT_EQ(pushed.GetSummary(), CString(L"应答1000  分钟内外盘数据, 共1 条"));
}

}  // namespace
