/*
 * Drives CStatusBarEx and its settings dialog CDlgStatusSetting over small in-memory hubs, from
 * pane layout and the ticker file up to real paints, mouse hovers and modal dialogs. The bar
 * reaches the rest of the program through the callbacks of T_StatusBarEnv, so the tests feed it
 * connection lists and collect its balloons in local variables. The twelve ticker records form
 * four groups of three: record 3 * g + i is entry i of group g, and one group shows at a time.
 * Tests that need a window create the bar inside a host CWnd and destroy the bar before the host.
 * The message box hook, the modal hook and the document's view data are program-wide, so a test
 * that sets one puts it back to null.
 */
#include <gtest/gtest.h>

#include "controls/BalloonMsg.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "common/Base64.h"
#include "common/PathTable.h"
#include "ioview/IoViewBase.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "controls/statusbar/DlgStatusSetting.h"
#include "controls/statusbar/StatusBarEx.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/common/WallClockScope.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

using Records = std::array<CStatusBarEx::T_StatusMerch, CStatusBarEx::kTickerCount>;

// Binary mode keeps the bytes as they are on disk, which the exact comparison of two saved ticker
// files relies on. A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Opening the stream empties an older file, so the load cases can write the same path again and
// again. The stream's destructor flushes and closes it before the bar reads the file.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

CString PathOf(const std::filesystem::path& p) { return CString(p.wstring().c_str()); }

std::string Base64Of(const std::string& text)
{
  // Base64 turns every 3 bytes into 4 characters and pads the last group, so twice the input plus
  // 8 always has room: 1 byte needs 4 characters and gets 10, an empty text still gets a buffer of
  // 8.
  std::vector<char> out(text.size() * 2 + 8);
  // Holds the buffer's capacity going into the call and gives the length of the returned string
  // after it.
  int length = (int)out.size();
  Base64Encode(out.data(), length, reinterpret_cast<const BYTE*>(text.data()), (int)text.size());
  return std::string(out.data(), (size_t)length);
}

// A hub with a small model: the index market 2005 (HSI, HSIC0) and market 0 (600000).
struct TickerHub
{
  TickerHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{2005, {L"HSI", L"HSIC0"}}, {0, {L"600000", L"600001"}}});
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    // Starts as null so that a code the lookup does not fill in comes back as null; ValueTexts
    // asserts its three pointers before it uses them.
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  void Price(CMerch* merch, float latest, float prevClose, float amount, int decimals = 2)
  {
    merch->m_iSaveDec = decimals;
    // The price object is made on the first call only. A merchandise that was never passed here
    // has none, and that is the "no price yet" state ValueTexts looks at before its first price.
    if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPriceNew = latest;
    merch->m_pRealtimePrice->m_fPricePrevClose = prevClose;
    merch->m_pRealtimePrice->m_fAmount = amount;
  }
  // Declared before the hub because the hub holds its address: members are destroyed in reverse
  // order, so the manager outlives the hub.
  hubtest::FakeDataManager manager;
  CViewData hub;
};

}  // namespace

// Worked for a width of 600: w = (600 - 75 - 160) / 3 = 121, the first ticker ends 3 pixels early
// at 118, and the clock starts at 3 * 121 - 3 = 360. The 60 pixel clock puts the advertisement
// pane at 420, and that pane ends 3 pixels before the icons, at 525 - 3 = 522. At 1015 w reaches
// its limit of 260, so at 1400 the clock still starts at 777.
TEST(StatusBarExTest, LayoutSharesTheWidthAsTheRowsOfThisTableSay)
{
  struct Case
  {
    int width;
    int slot0Right, slotWidth, clockLeft, adLeft, adRight;
  };
  // Icons: 25 pixels each at the right edge; w = (width - 75 - 160) / 3, at most 260.
  const Case cases[] = {
      {237, -3, 0, -3, 57, 159},    // no ticker width at all
      {238, -2, 1, 0, 60, 160},     // the advertisement pane is 100 wide from here on
      {246, 0, 3, 6, 66, 168},      // the first ticker pane begins to get width
      {600, 118, 121, 360, 420, 522},
      {1015, 257, 260, 777, 837, 937},  // tickers at full width, the first one 257
      {1400, 257, 260, 777, 837, 1322},  // all extra width goes to the advertisements
  };
  for (const Case& c : cases) {
    CStatusBarEx bar;
    // The bar has no window here: the layout works from the rectangle alone. The rectangle is 30
    // high while the panes expected below end at 20.
    bar.LayoutPanes(CRect(0, 0, c.width, 30));
    SCOPED_TRACE(c.width);
    EXPECT_EQ(bar.GetNetworkPane().m_rect, CRect(c.width - 25, 0, c.width, 20));
    EXPECT_EQ(bar.GetAlarmPane().m_rect, CRect(c.width - 50, 0, c.width - 25, 20));
    EXPECT_EQ(bar.GetRecentPane().m_rect, CRect(c.width - 75, 0, c.width - 50, 20));
    EXPECT_EQ(bar.GetAdPane().m_rect, CRect(c.adLeft, 0, c.adRight, 20));
    EXPECT_EQ(bar.GetClockPane().m_rect, CRect(c.clockLeft, 0, c.clockLeft + 60, 20));
    EXPECT_EQ(bar.GetTickerPane(0).m_rect, CRect(0, 0, c.slot0Right, 20));
    EXPECT_EQ(bar.GetTickerPane(1).m_rect.Width(), c.slotWidth);
    EXPECT_EQ(bar.GetTickerPane(2).m_rect.right, c.clockLeft);
    // The four groups take turns in the same three places, so records 3 to 11 must get the
    // rectangles of records 0 to 2. A group with its own rectangles would jump when the rotation
    // reaches it.
    for (int g = 1; g < 4; ++g)
      for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.GetTickerPane(3 * g + i).m_rect, bar.GetTickerPane(i).m_rect);
    // The strip starts 10 pixels inside the advertisement pane's right edge.
    EXPECT_EQ(bar.GetAdScrollRect().left, c.adRight - 10);
  }
}

TEST(StatusBarExTest, DefaultRecordsKeepTheirOwnNamesForTheLastTwoRows)
{
  // Rows 10 and 11 are the second and third entry of the last group. SettingsDialogRules restores
  // row 10 and expects this same name and code.
  const Records& d = CStatusBarEx::GetDefaultRecords();
  EXPECT_EQ(d[0].m_StrCode, CString(L"SHZS"));
  EXPECT_EQ(d[0].m_iMarketId, 30002);
  EXPECT_EQ(d[4].m_StrCode, CString(L"HSI"));
  EXPECT_EQ(d[10].m_StrName, CString(L"十月原油"));
  EXPECT_EQ(d[10].m_StrCode, CString(L"CLV2"));
  EXPECT_EQ(d[11].m_StrName, CString(L"伦敦铜3"));
  EXPECT_EQ(d[11].m_iMarketId, 9000);
}

// Each case writes a whole file and loads it into a new bar, so a record that the file does not
// set still shows its default. A rotation of 5 is what a bar has when no timer was read, and a
// merch element without a hide attribute counts as shown.
TEST(StatusBarExTest, TickerFileLoadRules)
{
  CTempFolder folder("statusbar");
  struct Case
  {
    const char* name;
    std::string body;
    int rotation;
    int order;  // the record to look at
    // For a skipped element this is the default code at that position, which proves the record was
    // left alone: order 12 must not spill into record 11, still CAD3.
    const wchar_t* code;
    int hide;
  };
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" data=\"StatusBarMerch\">";
  const Case cases[] = {
      {"only merch elements keep the rotation", "<merch order=\"1\" name=\"A\" market=\"7\" code=\"AAA\" hide=\"1\"/>", 5,
       1, L"AAA", 1},
      {"timer first is read", "<timer timer=\"9\"/><merch order=\"2\" name=\"B\" market=\"7\" code=\"BBB\"/>", 9, 2,
       L"BBB", 0},
      {"timer not first is not read", "<merch order=\"2\" name=\"B\" market=\"7\" code=\"BBB\"/><timer timer=\"9\"/>", 5, 2,
       L"BBB", 0},
      {"timer taken as stored", "<timer timer=\"40\"/>", 40, 0, L"SHZS", 0},
      {"timer of 0 taken too", "<timer timer=\"0\"/>", 0, 0, L"SHZS", 0},
      {"order outside 0..11 skipped", "<merch order=\"12\" name=\"C\" market=\"7\" code=\"CCC\"/>", 5, 11, L"CAD3", 0},
      {"missing code skipped, next read",
       "<merch order=\"3\" name=\"C\" market=\"7\"/><merch order=\"3\" name=\"D\" market=\"8\" code=\"DDD\" hide=\"0\"/>", 5,
       3, L"DDD", 0},
      {"missing market skipped", "<merch order=\"3\" name=\"C\" code=\"CCC\"/>", 5, 3, L"HSIV2", 0},
      {"missing order skipped", "<merch name=\"C\" market=\"7\" code=\"CCC\"/>", 5, 0, L"SHZS", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / "StatusBarMerch.xml";
    WriteFile(path, head + c.body + "</XMLDATA>");
    CStatusBarEx bar;
    ASSERT_TRUE(bar.LoadTickerFileFrom(PathOf(path)));
    EXPECT_EQ(bar.GetRotationSeconds(), c.rotation);
    EXPECT_EQ(bar.GetRecords()[c.order].m_StrCode, CString(c.code));
    EXPECT_EQ(bar.GetRecords()[c.order].m_iHide, c.hide);
  }
  // A file that is not there makes the load fail and leaves the default records in place, so the
  // bar always has something to show.
  CStatusBarEx missing;
  EXPECT_FALSE(missing.LoadTickerFileFrom(PathOf(folder / "none.xml")));
  EXPECT_EQ(missing.GetRecords()[0].m_StrCode, CString(L"SHZS"));
}

// Saves, loads into a second bar, saves again and compares the two files byte by byte. Anything
// lost or changed on the way, such as an escaped character in a name, would show as a difference.
TEST(StatusBarExTest, TickerFileIsWrittenExactlyAndReadBackUnchanged)
{
  CTempFolder folder("statusbar");
  CStatusBarEx bar;
  bar.SetRotationSeconds(7);
  // The name holds an ampersand and angle brackets so that the writer has to escape them and the
  // reader has to turn them back.
  bar.Records()[3] = CStatusBarEx::T_StatusMerch(L"名字 & <x>", 2006, L"HSIV2", 1);
  ASSERT_TRUE(bar.SaveTickerFileTo(PathOf(folder / "a.xml")));
  const std::string text = ReadFile(folder / "a.xml");
  // rfind with a start position of 0 can only match at the very beginning, so this requires the
  // declaration as a prefix of the file.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>", 0), 0u) << text;
  EXPECT_NE(text.find("data=\"StatusBarMerch\""), std::string::npos);
  EXPECT_NE(text.find("<timer timer=\"7\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<merch order=\"3\" name=\"名字 &amp; &lt;x&gt;\" market=\"2006\" code=\"HSIV2\" hide=\"1\" />"),
            std::string::npos)
      << text;
  // The order matters to the loader: it reads the timer only when that is the first element, so a
  // timer written after the records would be lost on the next start.
  EXPECT_LT(text.find("<timer"), text.find("<merch order=\"0\""));

  CStatusBarEx again;
  ASSERT_TRUE(again.LoadTickerFileFrom(PathOf(folder / "a.xml")));
  EXPECT_EQ(again.GetRecords()[3].m_StrName, CString(L"名字 & <x>"));
  ASSERT_TRUE(again.SaveTickerFileTo(PathOf(folder / "b.xml")));
  EXPECT_EQ(ReadFile(folder / "b.xml"), text);
}

// The three texts of a ticker are the price, the change and the amount. Starting from known
// contents shows which of them a call writes and which it leaves as they were.
TEST(StatusBarExTest, ValueTexts)
{
  TickerHub t;
  CMerch* stock = t.Merch(0, L"600000");
  CMerch* hsi = t.Merch(2005, L"HSI");
  CMerch* basis = t.Merch(2005, L"HSIC0");
  ASSERT_TRUE(stock && hsi && basis);
  std::array<CString, 3> texts{L"old", L"old", L"old"};
  CStatusBarEx::ComputeTickerTexts(nullptr, &t.hub.m_MerchManager, texts);
  EXPECT_EQ(texts, (std::array<CString, 3>{L"-", L"-", L"-"})) << "no merchandise";
  CStatusBarEx::ComputeTickerTexts(stock, &t.hub.m_MerchManager, texts);
  EXPECT_EQ(texts, (std::array<CString, 3>{L"-", L"-", L"-"})) << "no price yet";

  struct Case
  {
    // In the first case 101.5 against a previous close of 100 gives "101.50" and "+1.50". With a
    // latest price of 0 the previous close takes its place and the other two texts become dashes.
    // A decimals value of 0 is shown with two digits.
    const char* name;
    float latest, prevClose, amount;
    int decimals;
    std::array<CString, 3> expected;
  };
  const Case cases[] = {
      {"a rise", 101.5f, 100.0f, 123456.0f, 2, {L"101.50", L"+1.50", L"123456"}},
      {"a fall", 98.25f, 100.0f, 5000.0f, 2, {L"98.25", L"-1.75", L"5000"}},
      {"unchanged", 100.0f, 100.0f, 10.0f, 2, {L"100.00", L" -", L"10"}},
      {"no latest: the previous close", 0.0f, 100.0f, 10.0f, 2, {L"100.00", L"-", L"-"}},
      {"no decimals: two", 12.5f, 12.0f, 10.0f, 0, {L"12.50", L"+0.50", L"10"}},
      {"no previous close keeps the amount", 12.5f, 0.0f, 10.0f, 2, {L"12.50", L" ", L"keep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.Price(stock, c.latest, c.prevClose, c.amount, c.decimals);
    // The marker "keep" survives only where nothing was written. Without a previous close the
    // change becomes a single space and the amount text is not touched, so a caller sees the
    // amount of an earlier call there.
    texts = {L"keep", L"keep", L"keep"};
    CStatusBarEx::ComputeTickerTexts(stock, &t.hub.m_MerchManager, texts);
    EXPECT_EQ(texts, c.expected);
  }

  // The HSIC0 record shows its basis against HSI, and none without an HSI price.
  t.Price(basis, 20050.0f, 20000.0f, 1000.0f, 0);
  // HSI has no price object yet, so only the amount appears; the basis is added once the HSI price
  // is set below.
  CStatusBarEx::ComputeTickerTexts(basis, &t.hub.m_MerchManager, texts);
  EXPECT_EQ(texts[2], CString(L"1000"));
  t.Price(hsi, 20080.0f, 20000.0f, 1000.0f, 0);
  CStatusBarEx::ComputeTickerTexts(basis, &t.hub.m_MerchManager, texts);
  // The basis is the record's latest price minus that of HSI: 20050 - 20080 = -30, in parentheses
  // after the amount.
  EXPECT_EQ(texts[2], CString(L"1000 (-30)"));
}

// The direction is read from the change text itself, not from the prices. The leading space
// matters: " -" stands for an unchanged price and counts as a fall, while a bare "-" or a single
// space means there is no change to show and gives 0.
TEST(StatusBarExTest, ChangeDirectionDrawsAnUnchangedPriceLikeAFall)
{
  const std::pair<const wchar_t*, int> cases[] = {
      {L"+1.50", 1}, {L"-1.75", -1}, {L" -", -1}, {L"-", 0}, {L" ", 0}, {L"0.00", 0}};
  for (const auto& [text, direction] : cases) EXPECT_EQ(CStatusBarEx::ChangeDirection(text), direction) << text;
}

// The search starts at the group after the current one, wraps after group 3 and may come back to
// where it began: from 0 with groups 1 to 3 hidden the answer is 0 again. With every group hidden
// it is 4, one past the last group, so a caller must not take the result as a valid group
// unchecked.
TEST(StatusBarExTest, RotationSkipsHiddenGroupsAndAllHiddenLeavesGroupFour)
{
  struct Case
  {
    std::array<int, 4> hidden;
    int from, to;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 1}, {{0, 0, 0, 0}, 3, 0}, {{0, 1, 0, 0}, 0, 2}, {{0, 1, 1, 1}, 0, 0},
      {{1, 1, 1, 0}, 3, 3}, {{1, 1, 1, 1}, 0, 4}, {{1, 1, 1, 1}, 2, 4}, {{1, 0, 1, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    Records records = CStatusBarEx::GetDefaultRecords();
    // Only the first record of a group is marked here, and that is enough for the whole group to
    // be skipped.
    for (int g = 0; g < 4; ++g) records[3 * g].m_iHide = c.hidden[g];
    EXPECT_EQ(CStatusBarEx::NextShownGroup(c.from, records), c.to) << c.from;
  }
}

// The refresh fills the value texts of every record's pane, but asks for a repaint only when a
// record of the group on display changed. No window is made, so the flag alone tells.
TEST(StatusBarExTest, RefreshMarksTheTickersDirtyOnlyForTheShownGroup)
{
  TickerHub t;
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &t.hub; };
  CStatusBarEx bar(env);
  bar.Records()[0] = CStatusBarEx::T_StatusMerch(L"A", 0, L"600000");
  bar.Records()[4] = CStatusBarEx::T_StatusMerch(L"B", 0, L"600001");
  // Set after the two assignments above, since each of those replaces the whole record, its
  // merchandise pointer included.
  bar.Records()[0].m_pMerch = t.Merch(0, L"600000");
  bar.Records()[4].m_pMerch = t.Merch(0, L"600001");
  t.Price(t.Merch(0, L"600001"), 10.0f, 9.0f, 1.0f);
  bar.RefreshTickers();
  EXPECT_FALSE(bar.AreTickersDirty()) << "record 4 is in group 1, not shown";
  EXPECT_EQ(bar.GetTickerPane(4).m_aValues[0], CString(L"10.00"));
  t.Price(t.Merch(0, L"600000"), 10.0f, 9.0f, 1.0f);
  bar.RefreshTickers();
  EXPECT_TRUE(bar.AreTickersDirty());
  EXPECT_EQ(bar.GetTickerPane(0).m_aValues[1], CString(L"+1.00"));
}

// Splits the seconds into days, hours, minutes and seconds: 59 + 120 + 18000 + 259200 = 277379
// becomes 3 days, 5 hours, 2 minutes and 59 seconds. Zero gives an empty text, while one second
// already names all four units.
TEST(StatusBarExTest, FormatDuration)
{
  const std::pair<unsigned long, const wchar_t*> cases[] = {
      {0, L""},
      {1, L"0 天 0 小时 0 分 1 秒"},
      {59 + 60 * 2 + 3600 * 5 + 86400 * 3, L"3 天 5 小时 2 分 59 秒"},
      {86400, L"1 天 0 小时 0 分 0 秒"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(CStatusBarEx::FormatDuration(seconds), CString(text));
}

namespace {

// A bar whose network tip reads fake connection lists and records its balloons.
struct TipFixture
{
  TipFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_StatusBarEnv env;
    // The callbacks capture this fixture, so it has to stay where it was built: a copy or a move
    // would leave them pointing at the old object.
    env.GetViewData = [this] { return &hub; };
    env.IsMainFrame = [] { return TRUE; };
    // The lists are copied on each request, so a test can change quotes or news between two calls
    // and the next tip is built from the new state.
    env.GetQuoteConnections = [this](std::vector<T_StatusConnection>& out) { out = quotes; };
    env.GetNewsConnections = [this](std::vector<T_StatusConnection>& out) { out = news; };
    env.GetConnectSwitches = [this] { return switches; };
    env.ShowBalloon = [this](const CString& title, const CString& text, int kind, CPoint) {
      balloons.push_back(title);
      kinds.push_back(kind);
    };
    env.CloseBalloons = [this] { ++closes; };
    bar = std::make_unique<CStatusBarEx>(env);
  }
  static T_StatusConnection Conn(BOOL up, int port, int auth = 0, unsigned long seconds = 0)
  {
    T_StatusConnection c;
    c.m_bConnected = up;
    c.m_iPort = port;
    c.m_iAuthState = auth;
    c.m_ulSeconds = seconds;
    c.m_StrAddress = L"127.0.0.1";
    return c;
  }
  hubtest::FakeDataManager manager;
  CViewData hub;
  std::vector<T_StatusConnection> quotes, news;
  // 6 means that both kinds of connection are wanted. The cases use 0 after disconnecting
  // everything and 4 after disconnecting the quote servers alone.
  int switches = 6;
  std::vector<CString> balloons;
  std::vector<int> kinds;
  int closes = 0;
  // Declared last so that it is destroyed first, while the hub, the lists and the balloon vectors
  // its callbacks use are still there.
  std::unique_ptr<CStatusBarEx> bar;
};

}  // namespace

// Each tip built during an outage counts it. While the connection is wanted the first four calls
// bring a balloon and the later ones are silent; after the user disconnected on purpose there is
// just one. If both kinds are down, one common title replaces the two separate ones.
TEST(StatusBarExTest, OutageBalloonsFourTimesThenSilenceAndOnceAfterTheUserDisconnected)
{
  struct Case
  {
    const char* name;
    bool quoteDown, newsDown;
    int switches;
    size_t balloons;
    const wchar_t* title;
  };
  const Case cases[] = {
      {"all down, wanted", true, true, 6, 4, L"连接中断"},
      {"all down after disconnecting", true, true, 0, 1, L"连接中断"},
      {"quote down", true, false, 6, 4, L"行情连接中断"},
      {"quote down after disconnecting", true, false, 4, 1, L"行情连接中断"},
      {"news down", false, true, 6, 4, L"资讯连接中断"},
      {"all up", false, false, 6, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TipFixture f;
    f.switches = c.switches;
    f.quotes = {TipFixture::Conn(!c.quoteDown, 8018)};
    f.news = {TipFixture::Conn(!c.newsDown, 8300)};
    // Eight calls are twice the number of balloons allowed, so a counter that started over after
    // the fourth would be noticed.
    for (int i = 0; i < 8; ++i) f.bar->BuildConnectionTip();
    ASSERT_EQ(f.balloons.size(), c.balloons);
    for (size_t i = 0; i < f.balloons.size(); ++i) {
      EXPECT_EQ(f.balloons[i], CString(c.title));
      EXPECT_EQ(f.kinds[i], 3);
    }
    EXPECT_EQ(f.bar->IsQuoteConnected(), c.quoteDown ? FALSE : TRUE);
  }

  // The news counter is reset while news is up and the quote servers are down; a news outage then starts
  // counting afresh.
  TipFixture f;
  f.quotes = {TipFixture::Conn(TRUE, 8018)};
  f.news = {TipFixture::Conn(FALSE, 8300)};
  for (int i = 0; i < 2; ++i) f.bar->BuildConnectionTip();
  // Counter 2 belongs to the news connection and counter 1 to the quote connection. Two tips with
  // news down bring counter 2 to 2; the next tip finds news up and the quote link down, which
  // clears counter 2 and starts counter 1 at 1.
  EXPECT_EQ(f.bar->GetOutageCounter(2), 2);
  f.quotes = {TipFixture::Conn(FALSE, 8018)};
  f.news = {TipFixture::Conn(TRUE, 8300)};
  f.bar->BuildConnectionTip();
  EXPECT_EQ(f.bar->GetOutageCounter(2), 0);
  EXPECT_EQ(f.bar->GetOutageCounter(1), 1);
}

// The port mode picks the quote server that is listed: 8008 in mode 1, 8018 in mode 0. With all
// quote servers on, each connected one gets its line, and a seen authentication error cuts the
// quote part down to a single line. The news line stays in every case.
TEST(StatusBarExTest, TipListsTheQuoteServersOfThePortModeAndOneLineOnAnAuthenticationError)
{
  struct Case
  {
    int mode;
    int all;
    int authError;
    const wchar_t* tip;
  };
  const Case cases[] = {
      {1, 0, 0, L"连接行情: 127.0.0.1:8008 认证成功!\n连接时长:  \n连接资讯: 127.0.0.1:8300 \n连接时长: 0 天 0 小时 1 分 5 秒 \n"},
      {0, 0, 0, L"连接行情: 127.0.0.1:8018 认证中...\n连接资讯: 127.0.0.1:8300 \n连接时长: 0 天 0 小时 1 分 5 秒 \n"},
      {0, 1, 0,
       L"连接行情: 127.0.0.1:8008 认证成功!\n连接时长:  \n连接行情: 127.0.0.1:8018 认证中...\n连接行情: 127.0.0.1:9000 "
       L"未认证!\n连接资讯: 127.0.0.1:8300 \n连接时长: 0 天 0 小时 1 分 5 秒 \n"},
      {0, 1, 1, L"连接行情: 127.0.0.1:8008 认证错误, 请重新登录!\n连接资讯: 127.0.0.1:8300 \n连接时长: 0 天 0 小时 1 分 5 秒 \n"},
  };
  for (const Case& c : cases) {
    TipFixture f;
    f.hub.m_iQuotePortMode = c.mode;
    f.hub.m_bAllQuoteServers = c.all;
    f.hub.m_bAuthErrorSeen = c.authError;
    // The three connected entries carry the authentication states 0, 1 and 2, worded as succeeded,
    // in progress and not authenticated; only state 0 adds a duration line. Its 0 seconds give an
    // empty duration, hence the two blanks in the expected text. The fourth entry is not connected
    // and must not appear.
    f.quotes = {TipFixture::Conn(TRUE, 8008, 0, 0), TipFixture::Conn(TRUE, 8018, 1), TipFixture::Conn(TRUE, 9000, 2),
                TipFixture::Conn(FALSE, 8018)};
    // 65 seconds read as 1 minute and 5 seconds in the tip.
    f.news = {TipFixture::Conn(TRUE, 8300, 0, 65)};
    f.bar->BuildConnectionTip();
    EXPECT_EQ(f.bar->GetNetworkTip(), CString(c.tip)) << c.mode << c.all << c.authError;
    EXPECT_TRUE(f.balloons.empty());
  }
  TipFixture none;
  none.bar->BuildConnectionTip();
  // With both lists empty the two messages follow each other without a line break between them;
  // just the second ends in one.
  EXPECT_EQ(none.bar->GetNetworkTip(), CString(L"未连接行情服务器未连接资讯服务器\n"));
}

// The same notice reported twice gives one balloon, so a poor connection does not cover the screen
// with repeats.
TEST(StatusBarExTest, NotSmoothNoticeShowsOneBalloonUntilTheTipChanges)
{
  TipFixture f;
  f.bar->OnConnectionNotSmooth(TRUE);
  f.bar->OnConnectionNotSmooth(TRUE);
  ASSERT_EQ(f.balloons.size(), 1u);
  EXPECT_EQ(f.kinds[0], 2);
  // The end of the notice closes the balloons and shows none of its own: the count is still 1
  // until the long silence below adds the second.
  f.bar->OnConnectionNotSmooth(FALSE);
  EXPECT_EQ(f.closes, 1);
  f.bar->OnLongTimeNoData(TRUE);
  ASSERT_EQ(f.balloons.size(), 2u);
  EXPECT_EQ(f.balloons[1], CString(L"网络状况不稳定"));
  EXPECT_EQ(f.kinds[1], 3);
}

// Another connection of the program (the recorder's database) is told at the network pane: a warning while it is
// lost, information when it is back, and the tip holds the text.
TEST(StatusBarExTest, ConnectionNoticesOfTheRecorderShowAtTheNetworkPane)
{
  TipFixture f;
  f.bar->ShowConnectionNotice(L"数据记录", L"数据记录暂停", TRUE);
  f.bar->ShowConnectionNotice(L"数据记录", L"数据记录恢复", FALSE);
  ASSERT_EQ(f.balloons, (std::vector<CString>{L"数据记录", L"数据记录"}));
  EXPECT_EQ(f.kinds, (std::vector<int>{BALLOON_ICON_WARNING, BALLOON_ICON_INFO}));
  EXPECT_EQ(f.bar->GetNetworkTip(), CString(L"数据记录恢复"));
}

// The text is Base64 around a run of XML elements without a common root. Only N elements with an
// address are taken, so four elements give two advertisements, and a missing AdIndex reads as 0.
TEST(StatusBarExTest, AdvertisementsParseAndMeasure)
{
  const std::string xml =
      "<N Title=\"第一条\" Url=\"https://example.org/a\" Content=\"正文\" AdIndex=\"4\"/>"
      "<N Title=\"no address\"/>"
      "<X Title=\"other\" Url=\"https://example.org/x\"/>"
      "<N Title=\"second\" Url=\"http://example.org/b\"/>";
  std::vector<CStatusBarEx::T_OrgAdvertisement> ads;
  ASSERT_TRUE(CStatusBarEx::ParseAdvertisements(Base64Of(xml).c_str(), ads));
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].m_StrTitle, CString(L"第一条"));
  EXPECT_EQ(ads[0].m_StrText, CString(L"正文"));
  EXPECT_EQ(ads[0].m_iIndex, 4);
  EXPECT_EQ(ads[1].m_StrUrl, CString(L"http://example.org/b"));
  EXPECT_EQ(ads[1].m_iIndex, 0);
  // Broken XML makes the parse fail and also empties the list, so the two advertisements of the
  // call before do not linger.
  EXPECT_FALSE(CStatusBarEx::ParseAdvertisements(Base64Of("<N Title=").c_str(), ads));
  EXPECT_TRUE(ads.empty());
  // Only top-level elements are advertisements: those inside another element are not.
  ASSERT_TRUE(CStatusBarEx::ParseAdvertisements(Base64Of("<R>" + xml + "</R>").c_str(), ads));
  EXPECT_TRUE(ads.empty());

  // The strip is 50 pixels longer than the two titles together: 100 + 60 + 50 = 210. Without
  // titles it takes the second argument as its length.
  EXPECT_EQ(CStatusBarEx::MeasureAdStrip({100, 60}, 300), 210);
  EXPECT_EQ(CStatusBarEx::MeasureAdStrip({}, 300), 300);

  T_StatusBarEnv env;
  env.GetAppName = [] { return CString(L"qlnx"); };
  CStatusBarEx bar(env);
  EXPECT_EQ(bar.GetWelcomeText(), CString(L"欢迎使用qlnx."));
  // The environment is changed after the bar was built: the welcome text is put together on each
  // call, and a welcome word replaces the whole default sentence.
  bar.GetEnv().GetWelcomeWord = [] { return CString(L"你好"); };
  EXPECT_EQ(bar.GetWelcomeText(), CString(L"你好"));
}

TEST(StatusBarExTest, SettingsDialogRules)
{
  Records records = CStatusBarEx::GetDefaultRecords();
  // Record 3 * 1 onwards: the second group, index 1 in the dialog's calls, where groups count from
  // 0.
  records[3].m_iHide = records[4].m_iHide = records[5].m_iHide = 1;  // group 2 off
  records[10] = CStatusBarEx::T_StatusMerch(L"X", 1, L"XXX");

  // All groups off: the message, and the dialog stays open.
  {
    CDlgStatusSetting dlg;
    dlg.SetData(records, CStatusBarEx::GetDefaultRecords(), 99);
    EXPECT_EQ(dlg.GetInterval(), 1) << "an interval outside 1..15 shows as 1";
    std::vector<CString> messages;
    // The hook answers in place of a real message box, which would otherwise wait for a click. It
    // captures a local vector by reference and is therefore taken off again before this block
    // ends.
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
      messages.push_back(r.text);
      return IDOK;
    });
    bool stillOpen = false;
    // DoModal does not return until the dialog ends, so the steps are queued beforehand and run
    // inside its event loop, when the window exists.
    QTimer::singleShot(0, [&] {
      EXPECT_FALSE(dlg.GetGroupSwitch(1)) << "a group with hidden records opens switched off";
      EXPECT_FALSE(dlg.GetModifyButton(1).IsWindowEnabled());
      // Group 1 is off already, so switching the other three leaves none on and OnOK has to
      // refuse.
      for (int g : {0, 2, 3}) dlg.OnGroupSwitch(g);
      dlg.OnOK();
      stillOpen = dlg.GetSafeHwnd() && dlg.IsWindowVisible();
      // Needed because the refused OnOK leaves the dialog running: without it DoModal would never
      // come back. The open state is noted before this line for the same reason.
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    platform::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages, (std::vector<CString>{L"必须选择一组商品！"}));
  }

  // "恢复默认" on the second entry of group 4 brings back default row 10; OK hides group 2 and takes the interval.
  CDlgStatusSetting dlg;
  dlg.SetData(records, CStatusBarEx::GetDefaultRecords(), 5);
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(dlg.GetWidget()->grab().toImage().save(TestImagePath("status_setting.png")));
    dlg.GetGroupCombo(3).SetCurSel(1);
    // Called by hand after the selection was set in code, as the handler that a user's pick in the
    // list would run; it brings the default name for entry 1 of group 3, record 3 * 3 + 1 = 10.
    dlg.OnGroupSelChange(3);
    EXPECT_EQ(dlg.GetDefaultName(3), CString(L"十月原油"));
    dlg.OnRestoreDefault(3);
    // The list starts at one second, so index 11 stands for 12.
    dlg.GetIntervalCombo().SetCurSel(11);
    dlg.OnOK();
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  Records out;
  int interval = 0;
  dlg.GetData(out, interval);
  EXPECT_EQ(interval, 12);
  EXPECT_EQ(out[10].m_StrCode, CString(L"CLV2"));
  EXPECT_EQ(out[10].m_StrName, CString(L"十月原油"));
  // Group index 1 covers records 3 to 5. The whole group must come back hidden and the other nine
  // records shown.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i].m_iHide, i >= 3 && i < 6 ? 1 : 0) << i;
}

// Goes the whole way from the bar through the dialog and back: ShowSettingDialog hands a filled
// dialog to the callback, and once that returns IDOK the bar takes over records and interval and
// writes the file.
TEST(StatusBarExTest, ApplyingTheSettingsSavesTheFileAndRestartsTheRotation)
{
  TempWorkDir work;  // "./config/" of this run
  // The bar saves below this folder, which a new working directory does not have yet.
  std::filesystem::create_directories(work.Path() / "config");
  TickerHub t;
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &t.hub; };
  env.RunSettingDialog = [](CDlgStatusSetting& dlg) {
    QTimer::singleShot(0, [&dlg] {
      // The default records are all shown, so one switch turns the group off. The index 2 chosen
      // next means 3 seconds.
      dlg.OnGroupSwitch(1);
      dlg.GetIntervalCombo().SetCurSel(2);
      dlg.OnOK();
    });
    return dlg.DoModal();
  };
  CStatusBarEx bar(env);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 900, 40), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  const CString saved = GetConfigFilePath(L"StatusBarMerch.xml");
  bar.ShowSettingDialog();
  EXPECT_EQ(bar.GetRotationSeconds(), 3);
  EXPECT_EQ(bar.GetRecords()[3].m_iHide, 1);
  EXPECT_EQ(CStatusBarEx::NextShownGroup(0, bar.GetRecords()), 2) << "the rotation skips group 2 from then on";
  EXPECT_TRUE(std::filesystem::exists(work.Path() / "config" / "StatusBarMerch.xml")) << saved.GetString();
  // Locals are destroyed in reverse order, so the host, declared after the bar, would go first.
  // Taking the windows down by hand keeps the child window ahead of its parent.
  bar.DestroyWindow();
  host.DestroyWindow();
}

// A file that does not parse must not be lost when the bar later saves its own. It is moved to a
// numbered name with its bytes unchanged, the user is told that name once, and the bar goes on
// with its defaults.
TEST(StatusBarExTest, ADamagedTickerFileIsKeptAsideAndTheDefaultsShown)
{
  TempWorkDir work;
  // Cut off in the middle of an attribute name. The timer and the start of a record are readable,
  // yet nothing of such a file may be used.
  const std::string half = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA><timer timer=\"5\"/><merch order=\"0\" na";
  TempWorkDir::WriteFile(work.Path() / "config" / "StatusBarMerch.xml", half);
  std::vector<CString> boxes;
  // Set before the bar is made, since the message comes while the bar starts up and a real box
  // would block there.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  TickerHub t;
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &t.hub; };
  CStatusBarEx bar(env);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 900, 40), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Find(L"StatusBarMerch.xml.broken-1"), -1) << boxes[0].Str();
  EXPECT_EQ(TempWorkDir::ReadFile(work.Path() / "config" / "StatusBarMerch.xml.broken-1"), half);
  // The reference is a second bar that never got a window.
  EXPECT_EQ(bar.GetRecords()[0].m_StrName, CStatusBarEx().GetRecords()[0].m_StrName) << "the defaults";
  bar.DestroyWindow();
  host.DestroyWindow();
  platform::SetMessageBoxHook(nullptr);
}

namespace {

// How many pixels of the rectangle have exactly this colour.
int CountColour(const QImage& img, const CRect& r, COLORREF c, int tolerance = 0)
{
  int n = 0;
  // The rectangle is cut to the picture, so one that is empty or reaches outside counts as 0
  // instead of reading pixels that do not exist. The casts give std::max and std::min two
  // arguments of one type.
  for (int y = std::max(0L, (long)r.top); y < std::min((long)img.height(), (long)r.bottom); ++y)
    for (int x = std::max(0L, (long)r.left); x < std::min((long)img.width(), (long)r.right); ++x) {
      const QRgb p = img.pixel(x, y);
      // The tolerance applies to each channel on its own. With the default of 0 only the exact
      // colour counts; text with smoothed edges is counted with a wider one.
      if (std::abs(qRed(p) - GetRValue(c)) <= tolerance && std::abs(qGreen(p) - GetGValue(c)) <= tolerance &&
          std::abs(qBlue(p) - GetBValue(c)) <= tolerance)
        ++n;
    }
  return n;
}

// The bar with its paint open to the test, which paints into a picture of its own with the clip a repaint has.
class PaintableBar : public CStatusBarEx
{
public:
  using CStatusBarEx::CStatusBarEx;
  void PaintInto(CDC* dc) { OnPaint(dc); }
};

}  // namespace

// Gives the three shown tickers a rise, a fall and an unchanged price, grabs the bar as a picture
// and counts colours inside each pane. It then paints parts of the bar under a clip to see that a
// partial repaint fills exactly what it should.
TEST(StatusBarExTest, RendersRisingFallingAndFlatTickersWithTheirSeparators)
{
  TickerHub t;
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &t.hub; };
  env.GetAppName = [] { return CString(L"qlnx"); };
  const COLORREF kFlat = RGB(200, 0, 200);
  // Index 6 gets a colour used for nothing else here, so a pixel of it can only come from a flat
  // price; the other indices share one dark colour.
  env.GetFaceSysColor = [&](int index) { return index == 6 ? kFlat : RGB(1, 2, 3); };
  PaintableBar bar(env);
  bar.Records()[0] = CStatusBarEx::T_StatusMerch(L"恒指", 2005, L"HSI");
  bar.Records()[1] = CStatusBarEx::T_StatusMerch(L"浦发", 0, L"600000");
  bar.Records()[2] = CStatusBarEx::T_StatusMerch(L"平", 0, L"600001");
  bar.Records()[0].m_pMerch = t.Merch(2005, L"HSI");
  bar.Records()[1].m_pMerch = t.Merch(0, L"600000");
  bar.Records()[2].m_pMerch = t.Merch(0, L"600001");
  t.Price(t.Merch(2005, L"HSI"), 20120.5f, 20000.0f, 35600000000.0f);
  t.Price(t.Merch(0, L"600000"), 9.87f, 10.12f, 123456789.0f);
  t.Price(t.Merch(0, L"600001"), 5.00f, 5.00f, 1234567.0f);
  // The prices were written straight into the model, so the pane texts must be refreshed before
  // the bar is painted.
  bar.RefreshTickers();

  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 1100, 20), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  bar.MoveWindow(CRect(0, 0, 1100, 20));
  host.ShowWindow(SW_SHOWNA);
  std::vector<CStatusBarEx::T_OrgAdvertisement> ads(2);
  ads[0].m_StrTitle = L"欢迎体验模拟行情";
  ads[1].m_StrTitle = L"新功能上线";
  bar.SetAdvertisements(ads);
  for (int i = 0; i < 150; ++i) bar.ScrollAdStrip();  // the strip enters from the right edge
  bar.Invalidate(FALSE);
  const QImage img = bar.GetWidget()->grab().toImage();
  ASSERT_TRUE(img.save(TestImagePath("statusbar.png")));
  ASSERT_EQ(img.width(), 1100);

  EXPECT_GT(CountColour(img, bar.GetTickerPane(0).m_rect, CStatusBarEx::kRiseColor), 10) << "HSI rose";
  EXPECT_GT(CountColour(img, bar.GetTickerPane(1).m_rect, CStatusBarEx::kFallColor), 10) << "600000 fell";
  // An unchanged price reads " -": drawn like a fall, green and in parentheses.
  EXPECT_EQ(bar.GetTickerPane(2).m_aValues[1], CString(L" -"));
  EXPECT_GT(CountColour(img, bar.GetTickerPane(2).m_rect, CStatusBarEx::kFallColor), 10) << "unchanged: green";
  EXPECT_EQ(CountColour(img, bar.GetTickerPane(2).m_rect, CStatusBarEx::kRiseColor), 0);
  EXPECT_EQ(CountColour(img, bar.GetTickerPane(2).m_rect, kFlat), 0);
  // The grey separator two pixels left of the second and third ticker panes.
  for (int i : {1, 2}) {
    const int x = bar.GetTickerPane(i).m_rect.left - 2;
    // The column is one pixel wide and runs from row 1 up to but not including row 20, so an
    // unbroken separator has exactly 19 pixels.
    EXPECT_EQ(CountColour(img, CRect(x, 1, x + 1, 20), CStatusBarEx::kSeparatorColor), 19) << i;
  }
  EXPECT_GT(CountColour(img, bar.GetAdPane().m_rect, CStatusBarEx::kAdTextColor, 40), 5) << "announcement titles";

  // A repaint of a separator's column alone (a pane beside it changed) draws the bar's face there and the pane
  // with its separator again over it; a repaint of the announcement strip (the tick) leaves the tickers as
  // they were.
  auto paint = [&](const QRegion& region) {
    QImage part(1100, 20, QImage::Format_RGB32);
    // The bar does not draw in magenta, so every pixel still magenta afterwards is one the paint
    // did not reach.
    part.fill(Qt::magenta);
    CDC dc;
    dc.AttachImage(&part);
    // Stands for the update region of a real repaint: the bar decides from the clip which panes it
    // has to draw.
    dc.SetBaseClip(&region);
    bar.PaintInto(&dc);
    return part;
  };
  for (int i : {1, 2}) {
    const int x = bar.GetTickerPane(i).m_rect.left - 2;
    EXPECT_EQ(CountColour(paint(QRegion(x, 0, 1, 20)), CRect(x, 1, x + 1, 20), CStatusBarEx::kSeparatorColor), 19) << i;
  }
  const CRect& ad = bar.GetAdPane().m_rect;
  const QImage tick = paint(QRegion(ad.left, ad.top, ad.Width(), ad.Height()));
  EXPECT_GT(CountColour(tick, ad, CStatusBarEx::kAdTextColor, 40), 5);
  // Nor does it draw the panes beside the strip: the clock left of it, the recent pane right of it.
  for (const CRect* pane : {&bar.GetTickerPane(0).m_rect, &bar.GetClockPane().m_rect, &bar.GetRecentPane().m_rect})
    EXPECT_EQ(CountColour(tick, *pane, RGB(255, 0, 255)), pane->Width() * pane->Height())
        << pane->left << ".." << pane->right;

  // Without a previous close there is no change: the price is drawn flat, in the face scheme's colour 6.
  t.Price(t.Merch(0, L"600001"), 5.00f, 0.0f, 1234567.0f);
  // Both steps are needed: the refresh turns the missing previous close into a change text of one
  // space, direction 0, and the invalidation makes the next grab draw it.
  bar.RefreshTickers();
  bar.Invalidate(FALSE);
  const QImage flat = bar.GetWidget()->grab().toImage();
  EXPECT_GT(CountColour(flat, bar.GetTickerPane(2).m_rect, kFlat), 10) << "flat: face colour 6";
  EXPECT_EQ(CountColour(flat, bar.GetTickerPane(2).m_rect, CStatusBarEx::kFallColor), 0);
  bar.DestroyWindow();
  host.DestroyWindow();
}

namespace {

// A bar that notes which panes each of its paints reaches.
class PaneWatchBar : public CStatusBarEx
{
public:
  using CStatusBarEx::CStatusBarEx;
  struct T_Reach
  {
    bool ad, clock, network, recent;
  };
  std::vector<T_Reach> paints;

protected:
  void OnPaint(CDC* pDC) override
  {
    // RectVisible tests a rectangle against the clip of the paint, so it tells whether this
    // repaint touches the pane, even in part.
    auto in = [pDC](const CRect& r) { return pDC->RectVisible(&r) != FALSE; };
    // The values go into T_Reach by position and must keep the order of its members. They are
    // taken before the base class paints, so its drawing cannot affect them.
    paints.push_back({in(GetAdPane().m_rect), in(GetClockPane().m_rect), in(GetNetworkPane().m_rect),
                      in(GetRecentPane().m_rect)});
    CStatusBarEx::OnPaint(pDC);
  }
};

}  // namespace

// The 75 ms tick repaints the scrolling strip every time, and the network pane only when the quote links' state
// gives it another icon than the one it shows (drawing the same icon thirteen times a second was idle work).
TEST(StatusBarExTest, TheTickRepaintsTheNetworkPaneOnlyWhenItsIconChanges)
{
  hubtest::FakeDataManager manager;
  CViewData hub(&manager, nullptr, nullptr, nullptr);
  std::vector<T_StatusConnection> quotes;
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &hub; };
  env.IsMainFrame = [] { return TRUE; };
  env.GetQuoteConnections = [&](std::vector<T_StatusConnection>& out) { out = quotes; };
  env.ShowBalloon = [](const CString&, const CString&, int, CPoint) {};
  PaneWatchBar bar(env);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 1100, 20), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  bar.MoveWindow(CRect(0, 0, 1100, 20));
  host.ShowWindow(SW_SHOWNA);
  // Waits out the first full paint. It happens with an empty connection list, so the bar starts
  // with the icon for no link.
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return !bar.paints.empty(); }));  // the first paint: no link up
  bar.GetWidget()->repaint();
  T_StatusConnection up;
  up.m_bConnected = TRUE;
  up.m_iPort = 8018;  // the link the bar lists in the default port mode
  up.m_StrAddress = L"127.0.0.1";
  T_StatusConnection down = up;
  down.m_bConnected = FALSE;

  // The links are read again on the first tick and on every 31st after it.
  struct Step
  {
    const char* what;
    int ticks;
    bool linkUp;
    bool shownUp;  // what the bar knows afterwards
    bool network;  // the last tick's paint reaches the network pane
  };
  // Counted in ticks: the links are read at tick 1, at 1 + 31 = 32 and at 32 + 31 = 63. The third
  // step covers ticks 3 to 32 and ends on a reading that finds nothing new. The fourth covers 33
  // to 62, where the lost link is not known yet; tick 63 finds it and tick 64 has nothing left to
  // change.
  const std::vector<Step> steps = {
      {"the first tick finds a link up", 1, true, true, true},
      {"the next tick: the same icon", 1, true, true, false},
      {"ticks until the links are read again, all up", 30, true, true, false},
      {"the link went down: read at the next reading", 30, false, true, false},
      {"the reading", 1, false, false, true},
      {"down again", 1, false, false, false},
  };
  for (const Step& step : steps)
  {
    quotes = {step.linkUp ? up : down};
    for (int i = 0; i < step.ticks; ++i)
    {
      // Cleared before each tick so that the last entry belongs to this tick. The tick only
      // requests the repaint, and the paint itself arrives with the events processed next.
      bar.paints.clear();
      bar.OnTick();
      ASSERT_TRUE(hubtest::ProcessUntil([&] { return !bar.paints.empty(); })) << step.what;
      EXPECT_TRUE(bar.paints.back().ad) << step.what;
      EXPECT_FALSE(bar.paints.back().recent) << step.what;
      if (i + 1 < step.ticks)
      {
        EXPECT_FALSE(bar.paints.back().network) << step.what << " tick " << i;
      }
    }
    EXPECT_EQ(bar.paints.back().network, step.network) << step.what;
    EXPECT_EQ(bar.IsQuoteConnected(), step.shownUp ? TRUE : FALSE) << step.what;
  }
  bar.DestroyWindow();
  host.DestroyWindow();
}

// The pointer resting on the network icon shows the connections' balloon, resting on the clock the time's, even
// while the hand on the mouse moves it by a pixel now and then (every 40 ms here, ten times within the hover time):
// such a tremor stays inside the hover rectangle and does not start the count again.
TEST(StatusBarExTest, RestingThePointerOnTheNetworkIconOrTheClockShowsItsBalloon)
{
  hubtest::FakeDataManager manager;
  CViewData hub(&manager, nullptr, nullptr, nullptr);
  // The bar gets a server time up front, so the clock pane has a time to tell in its balloon.
  hub.SetServerTimeForTest(CGmtTime(2026, 12, 31, 10, 1, 46, 0));
  std::vector<CString> balloons;
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &hub; };
  env.IsMainFrame = [] { return TRUE; };
  env.ShowBalloon = [&](const CString& title, const CString&, int, CPoint) { balloons.push_back(title); };
  env.CloseBalloons = [] {};
  CStatusBarEx bar(env);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 1100, 20), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  bar.MoveWindow(CRect(0, 0, 1100, 20));
  host.ShowWindow(SW_SHOWNA);
  hubtest::Drain();
  struct Case
  {
    const char* pane;
    CRect rect;
    const wchar_t* title;
  };
  for (const Case& c : {Case{"network", bar.GetNetworkPane().m_rect, L"网络连接"},
                        Case{"clock", bar.GetClockPane().m_rect, L"时间"}}) {
    SCOPED_TRACE(c.pane);
    ASSERT_FALSE(c.rect.IsRectEmpty());
    balloons.clear();
    QWidget* widget = bar.GetWidget();
    // Two moves into the pane, first near its corner and then to the centre, as a pointer that
    // arrives and comes to rest.
    QTest::mouseMove(widget, QPoint(c.rect.left + 1, c.rect.top + 1));
    const QPoint rest(c.rect.CenterPoint().x, c.rect.CenterPoint().y);
    QTest::mouseMove(widget, rest);
    int step = 0;
    QTimer tremor;
    // Alternates between the resting point and one pixel to its right. At 40 ms a step, ten of
    // these fit into 400 ms, so a hover count that began anew on every move would never finish.
    QObject::connect(&tremor, &QTimer::timeout, [&] { QTest::mouseMove(widget, rest + QPoint(++step % 2, 0)); });
    tremor.start(40);
    // The limit of 5000 ms ends the wait if no balloon comes; the assertion after it then stops
    // the test before front() is used on an empty vector.
    EXPECT_TRUE(hubtest::ProcessUntil([&] { return !balloons.empty(); }, 5000));
    tremor.stop();
    ASSERT_FALSE(balloons.empty());
    EXPECT_EQ(balloons.front(), CString(c.title));
    // Leaves the pane for the far left of the bar, so the next case begins with a pointer that is
    // not resting on its target.
    QTest::mouseMove(widget, QPoint(1, 1));
  }
  bar.DestroyWindow();
  host.DestroyWindow();
}

TEST(StatusBarExTest, ModifyCurrentTakesTheMerchandiseOfTheChooser)
{
  TickerHub t;
  // The chooser takes its markets from the view data shared by the views, not from the status bar.
  // It is set back to null at the end because the hub is a local of this test.
  CIoViewBase::SetDocumentViewData(&t.hub);
  CDlgStatusSetting dlg;
  dlg.SetData(CStatusBarEx::GetDefaultRecords(), CStatusBarEx::GetDefaultRecords(), 5);
  // The chooser itself, driven where the user would click: the market of 600001, then its row.
  dlg.ChooseMerch = [&](CWnd* parent) -> CMerch* {
    // Set only now, with the settings dialog already running, so it catches the chooser alone. It
    // stands in for the chooser's modal loop, and its return value becomes the result of that
    // loop.
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      auto& chooser = static_cast<CDlgChooseStockVar&>(d);
      for (int row = 0; row < chooser.GetBlockList().GetItemCount(); ++row)
        if (reinterpret_cast<CMarket*>(chooser.GetBlockList().GetItemData(row))->m_iMarketId == 0)
          chooser.GetBlockList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      // Read after the market was selected, since that selection decides which merchandise the
      // second list shows. The rows of the list follow the order of this container.
      const auto& shown = chooser.GetShownMerchs();
      for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == t.Merch(0, L"600001")) chooser.GetMerchList().SetItemState((int)i, LVIS_SELECTED, LVIS_SELECTED);
      chooser.OnOK();
      return chooser.HasEnded() ? IDOK : IDCANCEL;
    });
    CArray<CMerch*, CMerch*> chosen;
    // The first entry may only be read when this is not 0: a cancelled chooser gives null, as no
    // choice.
    const int ok = CDlgChooseStockVar::ChooseMerchs(chosen, 0, nullptr, parent);
    CDialog::SetModalTestHook(nullptr);
    return ok ? chosen[0] : nullptr;
  };
  QTimer::singleShot(0, [&] {
    // Entry 2 of group 2 is record 3 * 2 + 2 = 8, the one looked at after the dialog has closed.
    dlg.GetGroupCombo(2).SetCurSel(2);
    dlg.OnModifyCurrent(2);
    dlg.OnOK();
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  CDlgStatusSetting::Records out;
  int interval = 0;
  dlg.GetData(out, interval);
  EXPECT_EQ(out[8].m_StrCode, CString(L"600001"));
  EXPECT_EQ(out[8].m_iMarketId, 0);
  CIoViewBase::SetDocumentViewData(nullptr);
}

// 修改当前 gives the record the chosen merchandise with its display name in the interface language; no name is
// asked for.
TEST(StatusBarExTest, ATickerGivenAnotherMerchandiseShowsItsDisplayName)
{
  TempWorkDir work;
  // Confirming the dialog makes the bar save its ticker file, and the folder for it has to exist.
  std::filesystem::create_directories(work.Path() / "config");
  TickerHub t;
  CMerch* chosen = t.Merch(0, L"600001");
  ASSERT_NE(chosen, nullptr);
  chosen->m_StrName = L"浦发银行";
  T_StatusBarEnv env;
  env.GetViewData = [&] { return &t.hub; };
  int modals = 0;
  env.RunSettingDialog = [&](CDlgStatusSetting& dlg) {
    dlg.ChooseMerch = [&](CWnd*) { return chosen; };
    QTimer::singleShot(0, [&] {
      // Counts each modal dialog opened while the record is being changed. The chooser is replaced
      // by a function that opens none, so a count above 0 would mean that something else, such as
      // a question for a name, came up.
      CDialog::SetModalTestHook([&](CDialog&) -> INT_PTR {
        ++modals;
        return IDCANCEL;
      });
      dlg.GetGroupCombo(0).SetCurSel(1);
      dlg.OnModifyCurrent(0);
      CDialog::SetModalTestHook(nullptr);
      dlg.OnOK();
    });
    return dlg.DoModal();
  };
  CStatusBarEx bar(env);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 900, 40), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  bar.ShowSettingDialog();
  EXPECT_EQ(modals, 0);
  EXPECT_EQ(bar.GetRecords()[1].m_StrCode, CString(L"600001"));
  EXPECT_EQ(bar.GetRecords()[1].m_StrName, CString(L"浦发银行"));
  // The pane keeps a name of its own, so it has to be brought up to date along with the record.
  EXPECT_EQ(bar.GetTickerPane(1).m_StrName, CString(L"浦发银行"));
  bar.DestroyWindow();
  host.DestroyWindow();
}

// The server time is shown as it stands and Greenwich is always 8 hours less, whatever zone is
// set: 09:30 on a machine in London gives 01:30, though London itself has summer time then. 05:00
// gives 21:00 of the day before, so the date has to follow the hour.
TEST(StatusBarExTest, ClockShowsTheMarketsTimeWhateverTheMachinesZone)
{
  // The server time is the market's clock (UTC+8) on the wire's UTC-like scale: 21:44 there is 13:44 UTC, on
  // a machine in any zone. The clock shows what the charts show.
  struct Case
  {
    const char* zone;
    CGmtTime server;
    const wchar_t* clock;
    const wchar_t* balloon;
  };
  const Case cases[] = {
      {"Asia/Shanghai", CGmtTime(2026, 12, 19, 21, 44, 5), L"21:44:05",
       L"本地时间：2026-12-19 21:44:05\r\n格林威治：2026-12-19 13:44:05"},
      {"UTC", CGmtTime(2026, 12, 19, 21, 44, 5), L"21:44:05",
       L"本地时间：2026-12-19 21:44:05\r\n格林威治：2026-12-19 13:44:05"},
      // Early in the market's morning it is still the day before in Greenwich.
      {"Asia/Shanghai", CGmtTime(2026, 12, 21, 5, 0, 0), L"05:00:00",
       L"本地时间：2026-12-21 05:00:00\r\n格林威治：2026-12-20 21:00:00"},
      {"UTC", CGmtTime(2026, 12, 21, 5, 0, 0), L"05:00:00",
       L"本地时间：2026-12-21 05:00:00\r\n格林威治：2026-12-20 21:00:00"},
      {"Europe/London", CGmtTime(2026, 7, 1, 9, 30, 0), L"09:30:00",
       L"本地时间：2026-07-01 09:30:00\r\n格林威治：2026-07-01 01:30:00"},
      {"America/New_York", CGmtTime(2026, 12, 30, 10, 53, 0), L"10:53:00",
       L"本地时间：2026-12-30 10:53:00\r\n格林威治：2026-12-30 02:53:00"},
  };
  for (const Case& c : cases) {
    // Holds the zone for one pass of the loop, so each case starts from its own zone.
    CTimeZoneScope zone(c.zone);
    TickerHub t;
    T_StatusBarEnv env;
    env.GetViewData = [&t] { return &t.hub; };
    CStatusBarEx bar(env);
    t.hub.SetServerTimeForTest(c.server);
    bar.UpdateClockText();
    EXPECT_EQ(bar.GetClockText(), CString(c.clock)) << c.zone;
    EXPECT_EQ(CStatusBarEx::TimeBalloonText(c.server), CString(c.balloon)) << c.zone;
  }
}

TEST(StatusBarExTest, ClockBeforeTheFirstServerTimeReadsTheMachinesClockOnTheMarketsScale)
{
  // 2026-12-29 19:42 UTC is already 12-30 03:42 on the market's clock.
  CTimeZoneScope zone("UTC");
  // Fixes the machine's clock, so the expected text does not depend on when the test runs. No
  // server time is set on the hub, which makes the bar fall back to this clock: 19:42 plus 8 hours
  // is 27:42, shown as 03:42 of the next day.
  CWallClockScope wall(CGmtTime(2026, 12, 29, 19, 42, 0).GetTime());
  TickerHub t;
  T_StatusBarEnv env;
  env.GetViewData = [&t] { return &t.hub; };
  CStatusBarEx bar(env);
  bar.UpdateClockText();
  EXPECT_EQ(bar.GetClockText(), CString(L"03:42:00"));
  // A default-made time stands for having none yet, and the balloon then works from the machine's
  // clock in the same way.
  EXPECT_EQ(CStatusBarEx::TimeBalloonText(CGmtTime()),
            CString(L"本地时间：2026-12-30 03:42:00\r\n格林威治：2026-12-29 19:42:00"));
}

// The keyboard wizard reports its close to the bar, which hands the wizard back to no owner.
TEST(StatusBarExTest, TheWizardsCloseReleasesTheFramesWizard)
{
  int released = 0;
  T_StatusBarEnv env;
  env.ReleaseKeyboardWizard = [&] { ++released; };
  CStatusBarEx bar(env);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 800, 20), nullptr, 0));
  ASSERT_TRUE(bar.Create(&host));
  // Sent straight to the bar without any wizard existing. The answer of 1 tells the sender that
  // the message was handled, and the release callback must have run exactly once.
  EXPECT_EQ(bar.SendMessage(CStatusBarEx::kMsgWizardClosed), 1);
  EXPECT_EQ(released, 1);
  bar.DestroyWindow();
  host.DestroyWindow();
}
