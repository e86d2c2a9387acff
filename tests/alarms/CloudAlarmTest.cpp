// Cloud alarms: the text sent to the server against golden texts (only an upper price, all four values,
// every attribute escaped), the request carrying it, and the answers shown only for the centre's own
// requests, matched by serial.
#include <gtest/gtest.h>

#include <cstring>

#include "features/alarms/AlarmCenter.h"
#include "features/alarms/CloudAlarm.h"
#include "libs/passgate/ServiceDispose.h"
#include "model/Market.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommSession.h"
#include "platform/gui/MessageBox.h"
#include "tests/boards/BoardsTestSupport.h"

namespace {

// The user record the hub hands out; nothing else is asked for.
struct CCloudUserDirectory : auth::iServiceDispose
{
  void FreeBuffer(void*) override {}
  // Clears the whole record before filling it, so a field not set here reads as zero. The name is
  // read on each call, so a test that changes it sees the change in the next text it builds.
  void GetUserInfo(auth::_UserInfo* out) override
  {
    *out = auth::_UserInfo{};
    // wcsncpy adds no terminating zero when the source has 63 or more characters; the zero then
    // comes from the record cleared above.
    std::wcsncpy(out->LoginName, name.c_str(), 63);
    out->ID = 1001;
  }
  void GetMessage(const wchar_t** text, const wchar_t** title) override { *text = *title = L""; }
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetMarketList(auth::_MarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetServerList(auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  const char* GetUserDataText(int) override { return ""; }
  const char* GetOrgDataText(int) override { return ""; }
  // The comma operator sets the count to 0 first and then returns the null list. The list getters
  // below use the same form.
  const int* GetServiceIdList(int* count) override { return *count = 0, nullptr; }
  void GetServiceServerList(int, auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  bool HasRight(int, int, int) override { return true; }
  int GetServiceId(int, int) override { return 1; }
  int GetUserDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetOrgDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
  std::wstring name = L"demo";
};

// A hub with a user, a fixed clock, an arbitrage manager and an alarm centre. Message boxes are
// recorded instead of shown, so the tests can count them and read their texts.
struct CCloudFixture : boardstest::CBoardsHub
{
  CCloudFixture()
  {
    hub.SetServiceDispose(&directory);
    // The golden text contains this time as BeginTime, and two texts built in one test can be
    // compared only because the clock stands still.
    hub.SetServerTimeForTest(CGmtTime(2026, 3, 9, 1, 2, 3));
    // Serials count from here, which keeps the made-up serials 7 and 55 used below apart from
    // those given to real requests.
    manager.nextSerial = 100;
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return IDOK;
    });
    manage = std::make_unique<CArbitrageManage>(&hub);
    CArbitrageManage::SetInstanceForTests(manage.get());
    center = std::make_unique<CAlarmCenter>(&hub);
    center->SetFilePath(CString());
    merch = Merch(boardstest::kAMarket, L"600000");
    // These values come back in the golden text: the two names as SName and MName, m_StrText1 as
    // STCode and the decimals as Dec.
    merch->m_StrName = L"浦发";
    merch->m_StrText1 = L"PF";
    merch->m_iSaveDec = 2;
    merch->m_pMarket->m_StrName = L"上证A股";
  }
  ~CCloudFixture()
  {
    // The reverse of the constructor: the centre goes first, while the arbitrage manager is still
    // registered as the instance. The hook goes too, since it captures this fixture.
    center.reset();
    CArbitrageManage::SetInstanceForTests(nullptr);
    platform::SetMessageBoxHook(nullptr);
  }
  // Expects the build to succeed. A failure is recorded without ending the test, and the caller
  // still gets whatever text there is.
  std::string Text(const T_AlarmCondition& alarm)
  {
    std::string text;
    EXPECT_EQ(BuildCloudAlarmText(&hub, merch, alarm, text), 1);
    return text;
  }

  CCloudUserDirectory directory;
  std::unique_ptr<CArbitrageManage> manage;
  std::unique_ptr<CAlarmCenter> center;
  CMerch* merch = nullptr;
  std::vector<platform::MessageBoxRequest> boxes;
};

// The arguments end up as MaxP, MinP, MaxRR and MinRR, in this order; a 0 leaves its attribute
// out. m_iOnline is what makes the centre send a request: the plain alarm in the last test leaves
// it unset and sends none.
T_AlarmCondition CloudCondition(float up, float down, float change, float etf)
{
  T_AlarmCondition a;
  a.m_fUp = up;
  a.m_fDown = down;
  a.m_fChange = change;
  a.m_fEtf = etf;
  a.m_iOnline = 1;
  return a;
}

const char kCloudHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
    "<XMLDATA version=\"1.0\" data=\"MoniterCenter\">\r\n";

TEST(CloudAlarm, TheTextAgainstGoldenTexts)
{
  CCloudFixture f;
  EXPECT_EQ(f.Text(CloudCondition(10.5f, 0, 0, 0)),
            std::string(kCloudHead) +
                "<AddMonitor UserID='1001' UserName='demo'>\r\n"
                "<M Market='1' Code='600000' State='1' ValidFlag='1' MaxP='10.5' MName='上证A股' SName='浦发' "
                "STCode='PF' Dec='2' BeginTime='2026-03-09 01:02:03' Day='15' Phone='' />\r\n"
                "</AddMonitor>\r\n"
                "</XMLDATA>");
  // ValidFlag has one bit for each value set: 195 is 128 + 64 + 2 + 1, four bits for four values,
  // whereas the upper price alone gave 1 above.
  EXPECT_NE(f.Text(CloudCondition(12, 9.25f, 3, 4)).find("ValidFlag='195' MaxP='12' MinP='9.25' MaxRR='3' MinRR='4' "),
            std::string::npos);

  // Every value escaped: the code, the names, STCode and the user's name.
  f.merch->m_StrName = L"A&B";
  f.merch->m_StrText1 = L"X'Y";
  f.merch->m_pMarket->m_StrName = L"<M>";
  f.directory.name = L"d\"&";
  const std::string escaped = f.Text(CloudCondition(0, 9, 0, 0));
  EXPECT_NE(escaped.find("UserName='d&quot;&amp;'"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find("MName='&lt;M&gt;' SName='A&amp;B' STCode='X&apos;Y'"), std::string::npos) << escaped;
}

TEST(CloudAlarm, NumbersShortenedAndTimesBrokenDown)
{
  // Trailing zeros go only after the decimal point, and the point goes with them when nothing
  // follows: 12 has no point left, but 100 keeps both its zeros.
  const struct
  {
    double value;
    const char* text;
  } numbers[] = {{10.5, "P='10.5' "}, {12, "P='12' "}, {0.125, "P='0.125' "}, {-3.25, "P='-3.25' "}, {100, "P='100' "}};
  for (const auto& n : numbers) {
    std::string out;
    // The two numbers are a bit and the mask it is tested against: 2 is contained in 3, so the
    // attribute is written. Below, 4 shares no bit with 3, so the call returns false and writes
    // nothing.
    EXPECT_TRUE(FormatAttributeNumber("P", 2, 3, n.value, out));
    EXPECT_EQ(out, n.text);
  }
  std::string out;
  EXPECT_FALSE(FormatAttributeNumber("P", 4, 3, 1, out));
  EXPECT_EQ(out, "");
  // Time 0 counts as no time and gives an empty text, not a date in 1970.
  FormatUtcTime(CGmtTime(0), out);
  EXPECT_EQ(out, "");
  FormatUtcTime(CGmtTime(2025, 12, 31, 23, 59, 58), out);
  EXPECT_EQ(out, "2025-12-31 23:59:58");
}

TEST(CloudAlarm, NoUserNoTextNoRequest)
{
  CCloudFixture f;
  f.hub.SetServiceDispose(nullptr);
  // Starts non-empty to show that a failed build clears the text instead of leaving the old one.
  std::string text = "old";
  EXPECT_EQ(BuildCloudAlarmText(&f.hub, f.merch, CloudCondition(1, 0, 0, 0), text), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(BuildCloudAlarmText(&f.hub, nullptr, CloudCondition(1, 0, 0, 0), text), 0);
  f.center->AddMerchAlarm(f.merch, CloudCondition(1, 0, 0, 0));
  EXPECT_TRUE(f.manager.SentOfType(ECTReqMonitor).empty());
  T_AlarmCondition kept;
  EXPECT_TRUE(f.center->GetMerchAlarm(f.merch, kept)) << "the local alarm stays";
}

TEST(CloudAlarm, TheRequestAndItsAnswersMatchedBySerial)
{
  CCloudFixture f;
  f.center->AddMerchAlarm(f.merch, CloudCondition(10.5f, 0, 0, 0));
  const auto sent = f.manager.SentOfType(ECTReqMonitor);
  ASSERT_EQ(sent.size(), 1u);
  const auto* req = static_cast<const CMmiReqMonitor*>(sent[0].req.get());
  // Built again after the request was sent; it equals the sent text because the alarm, the user
  // and the clock are unchanged.
  const std::string text = f.Text(CloudCondition(10.5f, 0, 0, 0));
  EXPECT_EQ(req->m_uiDataType, 1u);
  ASSERT_EQ(req->m_uiDataLen, text.size() + 1) << "the text and its terminating zero";
  // The length is passed explicitly so that the terminating zero takes part in the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(req->m_pData.get()), req->m_uiDataLen), text + '\0');
  // The serial the data manager gave the monitor request (the price request took one before it).
  ASSERT_EQ(f.center->GetPendingCloudSerials().size(), 1u);
  const long serial = *f.center->GetPendingCloudSerials().begin();
  // A plain alarm sends nothing.
  T_AlarmCondition local;
  local.m_fUp = 3;
  f.center->AddMerchAlarm(f.Merch(boardstest::kAMarket, L"600001"), local);
  EXPECT_EQ(f.manager.SentOfType(ECTReqMonitor).size(), 1u);

  CMmiRespMonitor answer;
  answer.m_uiDataType = 1;
  f.center->OnMonitorAnswer(&answer, 7);  // not the centre's: nothing
  EXPECT_TRUE(f.boxes.empty());
  f.center->OnMonitorAnswer(&answer, serial);
  ASSERT_EQ(f.boxes.size(), 1u);
  EXPECT_EQ(f.boxes[0].text, CString(L"云预警添加成功."));
  f.center->OnMonitorAnswer(&answer, serial);  // answered already
  EXPECT_EQ(f.boxes.size(), 1u);

  // Errors: only for a pending cloud request, and not for another request's error.
  f.center->AddMerchAlarm(f.merch, CloudCondition(11, 0, 0, 0));
  // Exactly one pending serial again: the answer above removed the first one.
  ASSERT_EQ(f.center->GetPendingCloudSerials().size(), 1u);
  const long second = *f.center->GetPendingCloudSerials().begin();
  CMmiRespError error;
  // The right serial with another request type must show nothing and must also leave the serial
  // pending, or the matching error further down would find nothing to report.
  error.m_eReqType = ECTReqRealtimePrice;
  f.center->OnMonitorError(&error, second);
  EXPECT_EQ(f.boxes.size(), 1u);
  error.m_eReqType = ECTReqMonitor;
  f.center->OnMonitorError(&error, 55);
  EXPECT_EQ(f.boxes.size(), 1u);
  f.center->OnMonitorError(&error, second);
  ASSERT_EQ(f.boxes.size(), 2u);
  EXPECT_EQ(f.boxes[1].text, CString(L"云预警添加失败！"));
  EXPECT_EQ(f.boxes[1].caption, CString(L"错误"));
  // Compared under the mask because the type may carry other flags, such as the buttons.
  EXPECT_EQ(f.boxes[1].type & MB_ICONERROR, (UINT)MB_ICONERROR);
  // An answer of another result shows nothing.
  f.center->AddMerchAlarm(f.merch, CloudCondition(12, 0, 0, 0));
  // Only the result value differs from the answer that was confirmed above; the serial is a
  // pending one, so the missing box is due to the result alone.
  answer.m_uiDataType = 0;
  f.center->OnMonitorAnswer(&answer, *f.center->GetPendingCloudSerials().begin());
  EXPECT_EQ(f.boxes.size(), 2u);
}

}  // namespace
