// The alarm centre: the tests a to e and the formulas, which prices are evaluated and what they announce,
// "alarms.xml" as written and as read, a damaged or missing file, the switches and the change types.
#include "features/alarms/AlarmCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/AppAccount.h"
#include "common/CommonUtil.h"
#include "common/PathTable.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/MerchKLineNode.h"
#include "model/MerchKey.h"
#include "model/MmiCommBase.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Beep.h"
#include "platform/gui/MessageBox.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"

namespace {

using boardstest::CBoardsHub;

// Keeps the callbacks in the order they came, so a test can compare whole sequences, including
// that nothing extra was announced.
struct CRecordingNotify : CAlarmNotify
{
  void OnAlarmChanged(void* object, int type) override { changes.push_back({object, type}); }
  void OnMerchAlarm(CMerch* merch, const CString& text) override { hits.push_back({merch, text}); }
  void OnArbitrageAlarm(const T_Arbitrage*, const CString& text) override { arbitrageHits.push_back(text); }
  std::vector<std::pair<void*, int>> changes;
  std::vector<std::pair<CMerch*, CString>> hits;
  std::vector<CString> arbitrageHits;
};

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an error of its own.
std::string ReadAll(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream closes on return, so the centre can read the whole text
// straight afterwards.
void WriteAll(const std::filesystem::path& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// One alarm centre with its own arbitrage manager, files in a temporary folder, and recorders in
// place of the beep and the message box. Tests make it as a local object and not through TEST_F,
// so each row of a case table starts with a fresh centre.
struct CCenterFixture : CBoardsHub
{
  CCenterFixture()
  {
    // This hook and the next one capture the fixture, so the destructor has to take them out again
    // before the fixture is gone.
    platform::SetBeepHook([this](UINT kind) { beeps.push_back(kind); });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest&) {
      ++boxes;
      return IDOK;
    });
    // The centre follows the arbitrage manager from its making: one of the test's own.
    manage = std::make_unique<CArbitrageManage>(&hub);
    manage->SetFilePath(CString(platform::Utf8ToWide((folder / "Arbitrage.xml").string()).c_str()));
    manage->SetTellDamagedFile(false);
    CArbitrageManage::SetInstanceForTests(manage.get());
    center = std::make_unique<CAlarmCenter>(&hub);
    center->SetFilePath(CString(platform::Utf8ToWide(File().string()).c_str()));
    center->AddAlarmNotify(&notify);
  }
  ~CCenterFixture()
  {
    // The centre goes first because its destruction can save the file and it still holds a pointer
    // to notify. The manager is withdrawn as the instance before it is deleted, so nothing can
    // fetch a dead one.
    center.reset();
    CArbitrageManage::SetInstanceForTests(nullptr);
    manage.reset();
    platform::SetBeepHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
  }
  std::filesystem::path File() const { return folder / "alarms.xml"; }
  // Stock(1) is "600001". Tests call this repeatedly for the same n and rely on getting the same
  // pointer, because hits and alarms are compared by it.
  CMerch* Stock(int n = 0) { return Merch(boardstest::kAMarket, CString::Formatted(L"%06d", 600000 + n)); }
  // A price of the merchandise as the hub hands it on: the record updated, then the centre told.
  void Price(CMerch* merch, float latest, int serial, float avg = 0, float prevClose = 10, float prevSettle = 0)
  {
    // Qualified because this method hides the base's Price. The reference is to the hub's own
    // record, so the fields below are changed in place.
    CRealtimePrice& p = CBoardsHub::Price(merch, latest, prevClose);
    p.m_fPriceAvg = avg;
    p.m_fPricePrevBalance = prevSettle;
    // The centre is handed the record without a CMerch pointer, so market id and code have to say
    // whose price it is.
    p.m_iMarketId = merch->m_iMarketId;
    p.m_StrCode = merch->m_StrCode;
    center->OnRealtimePriceUpdate(&p, serial, 0);
  }
  std::vector<CString> HitTexts() const
  {
    std::vector<CString> out;
    for (const auto& h : notify.hits) out.push_back(h.second);
    return out;
  }

  // Declared before the manager and the centre, so it is destroyed after them and a late save
  // still finds its folder.
  CTempFolder folder{"qlnx_alarms"};
  std::unique_ptr<CArbitrageManage> manage;
  std::unique_ptr<CAlarmCenter> center;
  // Declared after the centre, so it would be destroyed before it if the destructor did not reset
  // the centre explicitly.
  CRecordingNotify notify;
  std::vector<UINT> beeps;
  int boxes = 0;
};

// The arguments follow the order in which the tests are tried: upper bound, lower bound, trend,
// rise in percent, fall in percent. The fall is kept in m_fEtf. A value of 0 turns its test off:
// Alarm(0, 9) at a price of 9 reports the lower bound, not an upper bound of 0.
T_AlarmCondition Alarm(float up, float down = 0, float trend = 0, float change = 0, float etf = 0)
{
  T_AlarmCondition a;
  a.m_fUp = up;
  a.m_fDown = down;
  a.m_fTrend = trend;
  a.m_fChange = change;
  a.m_fEtf = etf;
  return a;
}

// The price bounds include the bound itself, while the percentages must be exceeded: 12.5 against
// 10 is a rise of exactly 25 and gives no hit, 12.51 does. 12.5, 7.5, 10 and 25 are exact as
// floats, so those rows test the comparison and not rounding. The trend test allows a distance of
// 0.003 from the average: 10.002 against 10 hits, 10.01 does not.
TEST(AlarmCenter, TestsAToEGiveTheFirstThatHolds)
{
  const struct
  {
    const char* what;
    bool futures;
    T_AlarmCondition alarm;
    float latest, avg, prevClose, prevSettle;
    const wchar_t* text;  // empty: no hit
  } cases[] = {
      {"at the upper bound", false, Alarm(11), 11, 0, 10, 0, L"价位上破"},
      {"beyond the upper bound", false, Alarm(11), 11.5f, 0, 10, 0, L"价位上破"},
      {"below the upper bound", false, Alarm(11), 10.99f, 0, 10, 0, L""},
      {"at the lower bound", false, Alarm(0, 9), 9, 0, 10, 0, L"价位下破"},
      {"beyond the lower bound", false, Alarm(0, 9), 8, 0, 10, 0, L"价位下破"},
      {"both set, above both", false, Alarm(9.5f, 9.8f), 10, 0, 10, 0, L"价位上破"},
      {"latest 0 leaves only the formulas", false, Alarm(0, 9), 0, 0, 10, 0, L""},
      {"trend 1 within 0.003", false, Alarm(0, 0, 1), 10.002f, 10, 10, 0, L"分时交叉"},
      {"trend 1 beyond 0.003", false, Alarm(0, 0, 1), 10.01f, 10, 10, 0, L""},
      {"trend 2 never", false, Alarm(0, 0, 2), 10, 10, 10, 0, L""},
      {"a rise exactly at the percentage", false, Alarm(0, 0, 0, 25), 12.5f, 0, 10, 0, L""},
      {"a rise above the percentage", false, Alarm(0, 0, 0, 25), 12.51f, 0, 10, 0, L"涨幅"},
      {"a fall above the percentage", false, Alarm(0, 0, 0, 0, 25), 7.49f, 0, 10, 0, L"跌幅"},
      {"a fall exactly at the percentage", false, Alarm(0, 0, 0, 0, 25), 7.5f, 0, 10, 0, L""},
      {"no reference: no rise", false, Alarm(0, 0, 0, 1), 12, 0, 0, 0, L""},
      {"futures: the rise against the settlement", true, Alarm(0, 0, 0, 5), 10.6f, 0, 11, 10, L"涨幅"},
      {"futures: not against the close", true, Alarm(0, 0, 0, 5), 11.2f, 0, 10, 11, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCenterFixture f;
    f.center->SetAlarmOn(1);
    // Futures are measured against the previous settlement. 10.6 against 10 is a rise of 6 percent
    // and hits, although it lies below the close of 11. 11.2 against 11 is under 2 percent and
    // does not, although it is 12 percent above the close of 10.
    CMerch* merch = c.futures ? f.Merch(boardstest::kFuturesMarket, L"HSIF") : f.Stock();
    f.center->AddMerchAlarm(merch, c.alarm);
    f.Price(merch, c.latest, -1, c.avg, c.prevClose, c.prevSettle);
    // The whole list is compared, so a second text for the same price would fail the row too.
    EXPECT_EQ(f.HitTexts(), CString(c.text).IsEmpty() ? std::vector<CString>{} : std::vector<CString>{c.text});
  }
}

TEST(AlarmCenter, AFormulaHitsWhenItsLastValueIsOne)
{
  CCenterFixture f;
  f.center->SetAlarmOn(1);
  CMerch* merch = f.Stock();
  // Leaves the five daily bars made below as the only history the formulas can read.
  merch->m_aKLineNodes.clear();
  CMerchKLineNode node;
  node.m_eKLineTypeBase = EKTBDay;
  for (int d = 0; d < 5; ++d) {
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(1766016000 + d * 86400);
    bar.m_fPriceOpen = bar.m_fPriceHigh = bar.m_fPriceLow = 10;
    // The closes run 10, 11, 12, 13, 14. On the last bar CLOSE>REF(CLOSE,1) compares 14 with 13
    // and holds, while CLOSE>100 holds on no bar.
    bar.m_fPriceClose = 10.0f + (float)d;
    node.m_aKLines.Add(bar);
  }
  merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>(node));
  auto never = std::make_shared<CFormularContent>();
  never->m_strName = L"从不";
  never->m_strContent = L"CLOSE>100;";
  never->m_iKind = CFormularContent::KindCondition;
  // A copy, so it is a condition formula as well; only the name and the text differ.
  auto rising = std::make_shared<CFormularContent>(*never);
  rising->m_strName = L"收盘上涨";
  rising->m_strContent = L"CLOSE>REF(CLOSE,1);";
  // The formula that does not hold is listed first, so the hit expected below also shows that the
  // search goes on to the next one.
  f.center->AddAlarmFormular(never);
  f.center->AddAlarmFormular(rising);
  f.center->AddAlarmFormular(rising);  // listed already: nothing
  // All five price tests are off, so any text must come from a formula.
  f.center->AddMerchAlarm(merch, Alarm(0, 0));
  f.Price(merch, 14, -1);
  EXPECT_EQ(f.HitTexts(), (std::vector<CString>{L"收盘上涨"}));
  int adds = 0;
  // Three calls were made, but the repeated one must not be announced.
  for (const auto& c : f.notify.changes) adds += c.second == EACFormularAdd;
  EXPECT_EQ(adds, 2);
  // The price condition goes first and is the only text.
  f.notify.hits.clear();
  // The upper bound of 13 now holds at 14 and the rising formula still holds, yet one text is
  // expected.
  f.center->ModifyMerchAlarm(merch, Alarm(13));
  f.Price(merch, 14, -1);
  EXPECT_EQ(f.HitTexts(), (std::vector<CString>{L"价位上破"}));
}

// A price with a serial above 0 answers a request and counts only as the first price an alarm
// gets; a serial of 0 or below is a push and is evaluated each time. In the last row the push at
// 10 trips nothing but prices the alarm, so the answer at 11 is ignored and only the final push
// hits.
TEST(AlarmCenter, WhichPricesAreEvaluatedAndAnnounced)
{
  const struct
  {
    const char* what;
    std::vector<std::pair<int, float>> prices;  // serial (above 0: an answer), latest
    size_t hits;
  } cases[] = {
      {"a pushed price at every push while it holds", {{-1, 11}, {-1, 11.2f}, {0, 11.1f}}, 3},
      {"the second answer of a priced alarm ignored", {{3, 11}, {4, 11}}, 1},
      {"pushes after an answer still count", {{3, 11}, {4, 11}, {-1, 11}}, 2},
      {"the first price is evaluated whatever its source", {{7, 11}}, 1},
      {"a price that trips nothing, then one that does", {{-1, 10}, {5, 11}, {-1, 11}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCenterFixture f;
    f.center->SetAlarmOn(1);
    f.center->SetPromptType(CAlarmCenter::KPromptBeep);
    // At 11 the rise over the close of 10 is 10 percent, so the rise test holds along with the
    // upper bound. That makes the check for one text per evaluation meaningful.
    f.center->AddMerchAlarm(f.Stock(), Alarm(11, 0, 0, 5));
    for (const auto& [serial, latest] : c.prices) f.Price(f.Stock(), latest, serial);
    EXPECT_EQ(f.notify.hits.size(), c.hits);
    EXPECT_EQ(f.beeps.size(), c.hits) << "a warning beep per announcement";
    for (const auto& h : f.notify.hits) EXPECT_EQ(h.second, CString(L"价位上破")) << "one text per evaluation";
  }
  // Off: nothing; no prompt: the listeners only; an unknown merchandise: nothing.
  CCenterFixture f;
  // From here one fixture serves all the steps, so the hit count adds up: 0 while alarms are off,
  // 1 with prompting off, 2 after the custom sound.
  f.center->SetPromptType(CAlarmCenter::KPromptBeep);
  f.center->AddMerchAlarm(f.Stock(), Alarm(11));
  f.Price(f.Stock(), 12, -1);
  EXPECT_TRUE(f.notify.hits.empty());
  f.center->SetAlarmOn(1);
  f.center->SetNoPrompt(1);
  f.Price(f.Stock(), 12, -1);
  // The no-prompt flag silences the sound only; the listener is still told.
  EXPECT_EQ(f.notify.hits.size(), 1u);
  EXPECT_TRUE(f.beeps.empty());
  // The custom sound: the user's "CustomAlm.wav" through the program's player.
  std::vector<CString> played;
  SetSoundPlayer([&](const CString& file) { played.push_back(file); });
  f.center->SetNoPrompt(0);
  f.center->SetPromptType(CAlarmCenter::KPromptCustomSound);
  f.Price(f.Stock(), 12, -1);
  // The player captures the local list, so it is removed before that list goes out of scope.
  SetSoundPlayer(nullptr);
  EXPECT_EQ(played, (std::vector<CString>{GetCustomAlarmSoundPath()}));
  EXPECT_TRUE(f.beeps.empty());
  // Nothing in this test gave this code an alarm, so the count must stay at 2.
  CRealtimePrice unknown;
  unknown.m_iMarketId = 1;
  unknown.m_StrCode = L"999999";
  f.center->OnRealtimePriceUpdate(&unknown, -1, 0);
  EXPECT_EQ(f.notify.hits.size(), 2u);
}

// The first half compares the written file byte for byte, including the spaces around "=" and the
// two decimals (10.5 becomes "10.50"), so any change of layout fails here. The second half reads a
// file written by hand, with other spacing and missing attributes.
TEST(AlarmCenter, FileIsWrittenEscapedAndReadByItsRules)
{
  CCenterFixture f;
  CMerch* odd = f.Stock(1);
  f.center->AddMerchAlarm(f.Stock(0), Alarm(10.5f, 9.25f, 1, 3, 4));
  auto formula = std::make_shared<CFormularContent>();
  formula->m_strName = L"A&<B>\"C";
  f.center->AddAlarmFormular(formula);
  f.center->SetPromptType(CAlarmCenter::KPromptStatusBar);  // saves
  const std::string expected =
      "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n"
      "<XMLDATA version=\"1.0.1.0\" app = \"tavrin\" data = \"alarm\" >\n"
      "<flags alarm = \"0\" prompt = \"0\" promptype = \"4\"/>\n"
      "<fixconditions>\n"
      "<merch code = \"600000\" id = \"1\" up = \"10.50\" down = \"9.25\" trend = \"1.00\" change = \"3.00\" etf = \"4.00\" online = \"0\"/>\n"
      "</fixconditions>\n"
      "<changeconditions>\n"
      "<formulars name = \"A&amp;&lt;B&gt;&quot;C\"/>\n"
      "</changeconditions>\n"
      "</XMLDATA>";
  EXPECT_EQ(ReadAll(f.File()), expected);
  // A code with "&" and "<" is escaped too.
  const CString code = odd->m_StrCode;
  // The record belongs to the hub, so its real code is put back once the text has been checked;
  // later lookups by code would otherwise miss it.
  odd->m_StrCode = L"6&<1";
  f.center->AddMerchAlarm(odd, Alarm(1));
  EXPECT_NE(f.center->BuildAlarmsText().Find(L"code = \"6&amp;&lt;1\""), -1);
  odd->m_StrCode = code;

  // The reader: two merch of one merchandise keep the later, an unknown one is dropped, any child name of
  // fixconditions counts, numbers missing count as 0.
  WriteAll(f.File(),
           "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.1.0\" app=\"tavrin\" data=\"alarm\">\n"
           "<flags alarm=\"1\" prompt=\"1\" promptype=\"2\"/>\n<fixconditions>\n"
           "<merch code=\"600000\" id=\"1\" up=\"10\"/>\n<merch code=\"600000\" id=\"1\" up=\"12\" online=\"7\"/>\n"
           "<other code=\"600002\" id=\"1\" down=\"8.5\"/>\n<merch code=\"999999\" id=\"1\" up=\"3\"/>\n"
           "</fixconditions>\n<changeconditions>\n<formulars name=\"没有这个\"/>\n</changeconditions>\n</XMLDATA>");
  // LoadAlarms returns 1 only when a file was read; a missing or damaged one gives 0, as the tests
  // below show.
  ASSERT_EQ(f.center->LoadAlarms(), 1);
  std::map<CMerch*, T_AlarmCondition> alarms;
  f.center->GetAlarmMerchs(1, *std::make_unique<CArray<CMerch*, CMerch*>>());
  f.center->GetMerchAlarms(alarms);
  // Loading replaces what was there: the alarm set on the odd merchandise above is gone, and the
  // two left are 600000 and 600002.
  ASSERT_EQ(alarms.size(), 2u);
  EXPECT_EQ(alarms[f.Stock(0)].m_fUp, 12.0f);
  // The file says 7; a number other than 0 or 1 comes back as 1.
  EXPECT_EQ(alarms[f.Stock(0)].m_iOnline, 1);
  EXPECT_EQ(alarms[f.Stock(2)].m_fDown, 8.5f);
  EXPECT_EQ(alarms[f.Stock(2)].m_fUp, 0.0f);
  EXPECT_EQ(f.center->IsAlarmOn(), 1);
  EXPECT_EQ(f.center->IsNoPrompt(), 1);
  EXPECT_EQ(f.center->GetPromptType(), 2);
  std::vector<std::shared_ptr<CFormularContent>> formulas;
  f.center->GetAlarmFormulars(formulas);
  EXPECT_TRUE(formulas.empty()) << "an unknown formula name is dropped";
  // Loading asked for the prices of the alarm merchandise at once.
  EXPECT_FALSE(f.Sent(ECTReqRealtimePrice).empty());
}

// The user's file is the one the centre read: the exit's save, which comes as the document goes and its
// account with it, writes there and not into a folder of no user; before the login there is no file at all.
TEST(AlarmCenter, TheUsersFileIsTheOneReadWhoeverIsLoggedInAtTheSave)
{
  // The user's paths are relative ("./private/..."), so the test needs a current directory of its
  // own.
  TempWorkDir work;
  CString account;
  // Captures the local account by reference, so a login or logout is just a change of that string.
  // The source is taken out again at the end of the test, before the string dies.
  SetAccountNameSource([&account](CString& out) {
    out = account;
    return true;
  });
  {
    CCenterFixture f;
    // A second centre, because the fixture's has a path set by hand and would not take one from
    // the account.
    auto center = std::make_unique<CAlarmCenter>(&f.hub);
    center->SetTellDamaged(false);
    EXPECT_EQ(center->GetFilePath(), CString()) << "before the login";
    EXPECT_EQ(center->SaveAlarms(), 0);
    account = L"li";
    // There is no file yet, so the result is 0, but the call still settles the path for user "li",
    // and later saves depend on that.
    EXPECT_EQ(center->LoadAlarms(), 0);
    EXPECT_EQ(center->GetFilePath(), CString(L"./private/li/config/alarms.xml"));
    center->AddMerchAlarm(f.Stock(1), Alarm(11));
    account.Empty();  // the document's account goes first
    // Destroying the centre saves. The account is already empty, so finding 600001 under "li"
    // shows that the remembered path was used and not a newly built one.
    center.reset();
    EXPECT_NE(ReadAll("private/li/config/alarms.xml").find("600001"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("private/config")) << "a folder of no user";

    // The arbitrage models likewise.
    CArbitrageManage models(&f.hub);
    EXPECT_EQ(models.GetFilePath(), CString());
    EXPECT_EQ(models.SaveArbitrages(), 0);
    account = L"li";
    models.LoadArbitrages();
    account.Empty();
    EXPECT_EQ(models.GetFilePath(), CString(L"./private/li/config/Arbitrage.xml"));
    // Saves with the account empty, into the path fixed by the load above. Before the login the
    // same call returned 0.
    EXPECT_EQ(models.SaveArbitrages(), 1);
    EXPECT_TRUE(std::filesystem::exists("private/li/config/Arbitrage.xml"));
    EXPECT_FALSE(std::filesystem::exists("private/config"));
  }
  SetAccountNameSource(AccountNameSource());
}

TEST(AlarmCenter, ADamagedFileIsKeptAsideAndAMissingOneLoadsEmpty)
{
  std::string kept;
  {
    CCenterFixture f;
    f.center->SetTellDamaged(false);
    EXPECT_EQ(f.center->LoadAlarms(), 0) << "missing";
    EXPECT_FALSE(std::filesystem::exists(f.File())) << "loading writes nothing";
    // Cut off in the middle of an element, as a write that was interrupted would leave it.
    const std::string damaged = "<XMLDATA><fixconditions><merch code=\"600000\" id=\"1\" up=\"10\"";
    WriteAll(f.File(), damaged);
    EXPECT_EQ(f.center->LoadAlarms(), 0);
    // The damaged file is moved and not copied, which leaves the name free for the save at exit.
    EXPECT_FALSE(std::filesystem::exists(f.File()));
    const auto aside = f.File().string() + ".broken-1";
    EXPECT_EQ(ReadAll(aside), damaged);
    f.center.reset();  // the exit's save
    EXPECT_EQ(ReadAll(aside), damaged) << "the kept copy is never written over";
    EXPECT_TRUE(std::filesystem::exists(f.File()));
  }
  {
    // A centre that never loaded does not write over the file at exit.
    CCenterFixture f;
    // Written after the centre was made, and nothing loads or changes an alarm afterwards. The
    // destructor must therefore leave the text alone, or a user's alarms would be lost by a
    // program that ended before reading them.
    WriteAll(f.File(), "keep me");
    f.center.reset();
    EXPECT_EQ(ReadAll(f.File()), "keep me");
  }
}

TEST(AlarmCenter, SwitchesSaveAndListenersSeeTheChangeTypes)
{
  CCenterFixture f;
  // Alarms start switched off, so this changes nothing: no file is written, and the list of
  // changes compared below has no entry for it.
  f.center->SetAlarmOn(0);
  EXPECT_FALSE(std::filesystem::exists(f.File())) << "unchanged: no save";
  f.center->SetAlarmOn(1);
  EXPECT_NE(ReadAll(f.File()).find("alarm = \"1\""), std::string::npos);
  // Removed so that the file's existence afterwards shows whether the next call saved.
  std::filesystem::remove(f.File());
  f.center->SetAlarmOn(1);
  EXPECT_FALSE(std::filesystem::exists(f.File())) << "on again: nothing";
  f.center->SetNoPrompt(0);
  EXPECT_TRUE(std::filesystem::exists(f.File())) << "the no-prompt flag always saves";

  CMerch* a = f.Stock(0);
  f.center->AddMerchAlarm(a, Alarm(1));
  f.center->ModifyMerchAlarm(a, Alarm(2));
  f.center->RemoveMerchAlarm(a);
  // The list is already empty after the removal, yet clearing is still announced. The formula list
  // behaves the same way below.
  f.center->ClearMerchAlarms();
  auto formula = std::make_shared<CFormularContent>();
  f.center->AddAlarmFormular(formula);
  f.center->ModifyAlarmFormular(formula);
  f.center->RemoveAlarmFormular(formula.get());
  f.center->ClearAlarmFormulars();
  f.center->SetAlarmOn(0);
  f.center->SetNoPrompt(1);
  // The second SetAlarmOn(1) has no entry here, while SetNoPrompt(0) has one although the flag was
  // already clear. The order is that of the calls.
  const std::vector<std::pair<void*, int>> expected = {
      {nullptr, EACAlarmOn},          {nullptr, EACNoPromptClear}, {a, EACMerchAdd},
      {a, EACMerchModify},            {a, EACMerchDel},            {nullptr, EACMerchClear},
      {formula.get(), EACFormularAdd}, {formula.get(), EACFormularModify}, {formula.get(), EACFormularDel},
      {nullptr, EACFormularClear},     {nullptr, EACAlarmOff},       {nullptr, EACNoPromptSet}};
  EXPECT_EQ(f.notify.changes, expected);
  // While on, the hub asks for the alarm merchandise's pushes.
  f.center->AddMerchAlarm(a, Alarm(1));
  CArray<CMerch*, CMerch*> merchs;
  // Alarms were switched off above and the merchandise is still listed. GetAlarmMerchs does not
  // look at the switch, so whoever fills the hub's list must ask IsAlarmOn first, as the hook in
  // the next test does.
  f.center->GetAlarmMerchs(0, merchs);
  ASSERT_EQ(merchs.GetSize(), 1);
  EXPECT_EQ(merchs[0], a);
}

// No price is sent in this test, so a registration can only come from the switch or from adding an
// alarm.
TEST(AlarmCenter, PushesFollowANewAlarmAndTheSwitchAtOnce)
{
  CCenterFixture f;
  // The hub's hook as the document fills it: the kind-0 list while alarms are on.
  T_ViewDataHooks hooks = f.hub.GetHooks();
  hooks.GetAlarmMerchs = [&f](CArray<CMerch*, CMerch*>& out) {
    if (f.center->IsAlarmOn()) f.center->GetAlarmMerchs(0, out);
  };
  // The hooks were copied, changed in one place and set back, so the others stay as the fixture
  // made them.
  f.hub.SetHooks(hooks);
  // The merchandise of the push registrations sent so far.
  auto registered = [&f] {
    std::vector<CMerchKey> keys;
    // Gathers the keys of all requests since the fixture was made, so a key once registered stays
    // in the list. That is why its absence is checked before the switch and its presence after.
    for (const auto& sent : f.Sent(ECTRegisterPushPrice)) keys.insert(keys.end(), sent.keys.begin(), sent.keys.end());
    return keys;
  };
  auto has = [](const std::vector<CMerchKey>& keys, const CMerch* merch) {
    return std::any_of(keys.begin(), keys.end(), [merch](const CMerchKey& k) {
      // A code alone does not identify merchandise, so the market is compared as well.
      return k.m_iMarketId == merch->m_iMarketId && k.m_StrCode == merch->m_StrCode;
    });
  };
  CMerch* a = f.Stock(0);
  CMerch* b = f.Stock(1);
  f.center->AddMerchAlarm(a, Alarm(11));
  EXPECT_FALSE(has(registered(), a)) << "alarms are off";
  f.center->SetAlarmOn(1);
  EXPECT_TRUE(has(registered(), a)) << "switched on";
  // Alarms are on already, so adding must register the new merchandise without another turn of the
  // switch.
  f.center->AddMerchAlarm(b, Alarm(12));
  EXPECT_TRUE(has(registered(), b)) << "added while on";
}

}  // namespace
