/*
 * Drives the recorder's database writer against a real PostgreSQL server and compares what the
 * tables, the log and the posted window messages hold afterwards. Plain tests check row values,
 * SQL texts and the connection classes on their own. The fixture gives each writer test its own
 * database, a window that receives the writer's posts, and the writer itself. A test starts the
 * writer, queues jobs, pumps messages until no job is pending, then reads the tables over separate
 * connections. Fault tests stop the server, cut the line through a proxy or make inserts fail, on
 * a clock they move by hand.
 */
#include "features/recorder/RecordWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "features/recorder/RecordLog.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "model/RealtimePrice.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Wnd.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/recorder/PgCutProxy.h"
#include "tests/recorder/RecorderDb.h"

using namespace recordertest;

namespace {

std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

}  // namespace

// The recorder's window stand-in: what the writer posts.
class CWriterReceiver : public CWnd
{
public:
  // Stays at -1 until the writer reports its open; then 1 for an open database and 0 for a refused
  // one. The waits test for >= 0, so a failed open ends them as well and the caller can show the
  // error.
  int m_iOpened = -1;
  CString m_StrOpenError;
  std::vector<int> m_aWritten;
  std::vector<CString> m_aWarnings;
  std::vector<int> m_aConnection;  // 0 the connection was lost, 1 rows were written after it

  // The posted texts are heap CStrings that pass into this window's ownership, so the branches
  // that take one delete it. The pointer is formed for every message but used only in the recorder
  // branches, since lParam of any other message is something else.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    CString* text = (CString*)lParam;
    switch (message) {
      case UM_Recorder_Opened:
        m_iOpened = (int)wParam;
        // An open report may come without a text. The check guards the copy; the delete below
        // needs none, as deleting null does nothing.
        if (text) m_StrOpenError = *text;
        delete text;
        return 0;
      // wParam is the serial of the job whose bars were written. Tests give each answer its own
      // number and look for it here.
      case UM_Recorder_KLinesWritten: m_aWritten.push_back((int)wParam); return 0;
      case UM_Recorder_Warning:
        m_aWarnings.push_back(*text);
        delete text;
        return 0;
      case UM_Recorder_Connection:
        m_aConnection.push_back((int)wParam);
        delete text;
        return 0;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

namespace {

// The merchandise the rows are written for. The code and name become identity columns, and
// decimals sets the digits of the stored prices, so 100 is kept as 100.00 with two decimals and as
// 100.0 with one. The sessions, read as minutes of the day, are 09:30 to 11:29 and 13:00 to 14:59.
T_RecordMerch TestMerch(const CString& code = L"RB01", const CString& name = L"螺纹钢", int decimals = 2)
{
  T_RecordMerch m;
  m.m_iMarketId = 2001;
  m.m_StrCode = code;
  m.m_StrName = name;
  m.m_iDecimals = decimals;
  m.m_iTimeInit = 480;
  m.m_aSessions.Add(T_OpenCloseTime{570, 689});
  m.m_aSessions.Add(T_OpenCloseTime{780, 899});
  return m;
}

// count bars of the step in seconds from the time, closes from close rising by 0.01.
CKLineArray Bars(CGmtTime first, int count, int step, float close = 10.0f)
{
  // Values rise with the index so a misplaced bar shows. With a step of 300 from 09:30, bar 14 is
  // 10:40 with close 10.14, volume 114 and hold 5014.
  CKLineArray bars;
  for (int i = 0; i < count; ++i) {
    CKLine b;
    // Widened before the multiplication, so the offset in seconds is worked out in 64 bits and not
    // in int.
    b.m_TimeCurrent = CGmtTime(first.GetTime() + (int64_t)i * step);
    b.m_fPriceClose = close + 0.01f * (float)i;
    b.m_fPriceOpen = b.m_fPriceClose - 0.05f;
    b.m_fPriceHigh = b.m_fPriceClose + 0.1f;
    b.m_fPriceLow = b.m_fPriceClose - 0.1f;
    b.m_fPriceAvg = b.m_fPriceClose;
    b.m_fVolume = (float)(100 + i);
    b.m_fHold = (float)(5000 + i);
    bars.Add(b);
  }
  return bars;
}

// request decides how the writer treats the table: with -1 it is emptied at the start and rows are
// inserted in bulk, with 0 its rows stay and incoming bars are checked against them. The table
// name follows from the value, so 15 gives KLine15.
T_RecordPeriod Period(int value, int64_t request)
{
  T_RecordPeriod p;
  p.m_iValue = value;
  p.m_TimeRequest = CGmtTime(request);
  p.m_StrTableName.Format(L"KLine%d", value);
  E_KLineTypeBase base = EKTBCount;
  // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
  // in a function that returns one. On failure the period still goes back, with whatever the
  // lookup left in it.
  EXPECT_TRUE(GetRecordPeriodInfo(value, p.m_iIntervalKind, base, p.m_iMultiple));
  p.m_iBaseType = (int)base;
  return p;
}

// Builds an answer of bars as the writer takes it from the queue. Loading and initially loaded are
// set as opposites, so a job is either part of the first load (the default) or an update after it.
// The serial comes back in the written message.
std::unique_ptr<T_RecordJob> KLineJob(const T_RecordMerch& merch, E_KLineTypeBase base, const CKLineArray& bars,
                                      int serial, bool initialLoaded = false, bool realTime = false)
{
  auto job = std::make_unique<T_RecordJob>();
  job->m_eKind = T_RecordJob::EKKLines;
  job->m_Merch = merch;
  job->m_eBase = base;
  job->m_aBars.Copy(bars);
  job->m_iSerial = serial;
  job->m_bLoading = !initialLoaded;
  job->m_bInitialLoaded = initialLoaded;
  job->m_bRealTime = realTime;
  return job;
}

// Prices are set around the new price and the hold figures are fixed, so expected rows can be
// worked out by hand: hold 700 against 650 gives a change of 50, and a price of 3500 gives an
// average of 3499.5.
CRealtimePrice Quote(const CString& code, float price, CGmtTime time)
{
  CRealtimePrice p;
  p.m_iMarketId = 2001;
  p.m_StrCode = code;
  p.m_TimeCurrent = CMsTime(time);
  p.m_fPriceNew = price;
  p.m_fPriceOpen = price - 1;
  p.m_fPriceHigh = price + 1;
  p.m_fPriceLow = price - 2;
  p.m_fPriceAvg = price - 0.5f;
  p.m_fVolumeTotal = 1000;
  p.m_fHold = 700;
  p.m_fHoldPrev = 650;
  return p;
}

T_TimeSaleTick Tick(CGmtTime time, float price, float volume, float hold, float holdPrev, int side)
{
  CTick t;
  t.m_TimeCurrent = CMsTime(time);
  t.m_fPrice = price;
  t.m_fVolume = volume;
  t.m_fHold = hold;
  t.m_iTradeKind = side;
  T_TimeSaleTick row;
  row.SetTick(t);
  row.m_fHoldPrev = holdPrev;
  // Comes last because the nature depends on the hold change: the previous hold is not part of the
  // tick handed to SetTick and has to be in place first.
  row.CalcNature();
  return row;
}

const CGmtTime kDay0930(2026, 3, 2, 9, 30, 0);

}  // namespace

// A fatal failure in SetUp keeps the test body from running, so bodies can rely on the window and
// the database. The writer is not started here: tests first adjust the setup, the tables or the
// clock, and those steps must come before the start.
class RecordWriterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    // A popup without the visible style: it exists so that there is a handle to post to. Without
    // it there would be nothing to tell that the database is open or that rows were written.
    ASSERT_TRUE(m_Wnd.CreateEx(0, nullptr, L"recorder", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    m_Db = MakeDatabase();
    m_Setup.m_StrServer = L"127.0.0.1";
    m_Setup.m_usPort = Cluster().Port();
    m_Setup.m_StrDatabase = platform::Utf8ToWide(m_Db.m_Name).c_str();
    m_Setup.m_StrUser = platform::Utf8ToWide(m_Db.m_Role).c_str();
    m_Setup.m_StrPassword = platform::Utf8ToWide(m_Db.m_Password).c_str();
    // In seconds. The test that stops the writer while the server is gone takes its limit from
    // this value, so raising it lengthens that test.
    m_Setup.m_iLoginTimeout = 3;
  }
  void TearDown() override
  {
    // Stopped before the last pump, so no further post can follow it and texts still in the
    // message queue reach the window, which deletes them. Tests that stop the writer themselves
    // come here with it already stopped.
    m_Writer.Stop();
    guitest::Drain();
  }

  // The three averages default to 0, which means unset and leaves their columns at zero. The
  // assertions return from this helper alone, so after a failed start the calling test goes on and
  // fails at its later checks.
  void StartWriter(std::vector<T_RecordPeriod> periods, int ma1 = 0, int ma2 = 0, int ma3 = 0)
  {
    m_Setup.m_aPeriods = std::move(periods);
    m_Setup.m_aiMaParams[0] = ma1;
    m_Setup.m_aiMaParams[1] = ma2;
    m_Setup.m_aiMaParams[2] = ma3;
    ASSERT_TRUE(m_Writer.Start(m_Setup, m_Wnd.m_hWnd));
    // Start returning true does not yet mean a connection: the outcome arrives as a message, so
    // messages have to be pumped here before it can be judged.
    ASSERT_TRUE(guitest::ProcessUntil([&] { return m_Wnd.m_iOpened >= 0; }));
    ASSERT_EQ(m_Wnd.m_iOpened, 1) << Utf8(m_Wnd.m_StrOpenError);
  }
  // Until every queued job is written; each turn may move an injected clock on.
  void Drain(platform::ManualClock* clock = nullptr)
  {
    // Waits between attempts are measured on the tick source. Under an injected clock nothing
    // would come due unless this loop moved it, so each poll adds 500 ms; the 60000 limit ends a
    // wait that makes no progress.
    ASSERT_TRUE(guitest::ProcessUntil(
        [&] {
          if (clock) clock->Advance(500);
          return m_Writer.GetPendingCount() == 0;
        },
        60000));
    // A pending count of zero speaks of the jobs, not of the messages about them, so the remaining
    // posts are delivered before a test looks at the window's lists.
    guitest::Drain();
  }
  std::vector<std::string> Rows(const CString& sql) { return ReadRows(m_Db, sql); }
  std::string Count(const std::string& table)
  {
    // The name is quoted because PostgreSQL folds unquoted names to lower case, and KLine1 would
    // be looked up as kline1.
    return AdminQuery(m_Db, "SELECT count(*) FROM \"" + table + "\"");
  }
  // Rows that occur more than once by the identity columns.
  std::string Doubles(const std::string& table, const std::string& identity)
  {
    // Counts the identities that occur more than once, not the surplus rows: three equal rows give
    // 1. Tests expect "0".
    return AdminQuery(m_Db, "SELECT count(*) FROM (SELECT " + identity + " FROM \"" + table + "\" GROUP BY " +
                                identity + " HAVING count(*) > 1) d");
  }

  CWriterReceiver m_Wnd;
  T_TestDb m_Db;
  T_RecordWriterSetup m_Setup;
  // Declared ahead of the writer, which takes it in its constructor. Members are destroyed in
  // reverse, so the log also outlives the writer.
  CRecordLog m_Log;
  CRecordWriter m_Writer{m_Log};
};

// ---- statements and values ----

TEST(RecordRowsTest, ValuesAreTextInTheDecimalsAndNonFiniteNumbersAreNull)
{
  // 1234.5678 at three decimals shows the rounding (1234.568), and 3 at none shows that no decimal
  // point is left. The non-finite values have no digits to write and are expected as NULL.
  const struct
  {
    float value;
    int decimals;
    const wchar_t* text;  // nullptr: NULL
  } cases[] = {
      {10.5f, 2, L"10.50"}, {3.0f, 0, L"3"}, {1234.5678f, 3, L"1234.568"}, {-0.25f, 2, L"-0.25"},
      {NAN, 2, nullptr},    {INFINITY, 2, nullptr}, {-INFINITY, 0, nullptr},
  };
  for (const auto& c : cases) {
    const T_DbValue v = NumericValue(c.value, c.decimals);
    // Checked for the NULL cases too: a NULL still carries its parameter type, which is needed
    // when it is bound to a marker.
    EXPECT_EQ(v.type, platform::db::ParamType::Numeric);
    if (!c.text) {
      EXPECT_TRUE(v.isNull) << c.value;
    } else {
      EXPECT_FALSE(v.isNull);
      EXPECT_EQ(v.text, c.text);
    }
  }
  // Times as they are: market time, no shift.
  EXPECT_EQ(FormatMarketTime(CGmtTime(2026, 3, 2, 9, 30, 0)), L"2026-03-02 09:30:00");
  EXPECT_EQ(FormatMarketTime(CGmtTime(2026, 12, 31, 23, 59, 59)), L"2026-12-31 23:59:59");
}

TEST(RecordRowsTest, MovingAveragesKeepTheShortStartAndZerosForAnUnsetParameter)
{
  CKLineArray bars;
  for (float c : {10.0f, 11.0f, 12.0f}) {
    CKLine b;
    b.m_fPriceClose = c;
    bars.Add(b);
  }
  // One unset, one shorter and one longer than the three bars. With 2 the values are 10, (10+11)/2
  // = 10.5 and (11+12)/2 = 11.5. With 5 each bar averages what there is so far, ending at
  // (10+11+12)/3 = 11. These floats are exact, so plain equality works.
  const int params[3] = {0, 2, 5};
  std::vector<float> ma[3];
  MakeMovingAverages(bars, params, ma);
  EXPECT_EQ(ma[0], (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(ma[1], (std::vector<float>{10, 10.5f, 11.5f}));
  EXPECT_EQ(ma[2], (std::vector<float>{10, 10.5f, 11}));
  // Filled with -1 so that a refused call is seen to leave the output alone. The three refusals
  // are a period of 0, a length of 0 and no bars.
  float out[3] = {-1, -1, -1};
  EXPECT_FALSE(ComputeMovingAverage(&bars[0], 3, 0, out));
  EXPECT_FALSE(ComputeMovingAverage(&bars[0], 0, 3, out));
  EXPECT_FALSE(ComputeMovingAverage(nullptr, 3, 3, out));
  EXPECT_EQ(out[0], -1);
}

TEST(RecordRowsTest, StatementsCarryMarkersOnlyAndTheRowsIdentity)
{
  T_TableWrite w;
  w.m_StrTable = L"KLine5";
  w.m_pColumns = kKLineColumns;
  w.m_iColumns = 13;
  // Indexes into the column list: code, name and time are the first three columns. The query and
  // the update name exactly these in their WHERE clause, and the update leaves them out of its SET
  // list.
  w.m_aIdentity = {0, 1, 2};
  const CString insert = CRecordWriter::InsertSql(w, 2);
  EXPECT_EQ(insert.Find(L"INSERT INTO \"KLine5\" (code, name, \"time\", priceopen"), 0) << Utf8(insert);
  int markers = 0;
  for (int i = 0; i < insert.GetLength(); ++i) markers += insert[i] == L'?';
  // Two rows of 13 columns. No value appears in the text itself, which is what lets quotes in
  // names go through unchanged.
  EXPECT_EQ(markers, 26);
  EXPECT_EQ(CRecordWriter::QuerySql(w),
            L"SELECT code, name, \"time\", priceopen, pricehigh, pricelow, priceclose, priceavg, volume, hold, ma1, "
            L"ma2, ma3 FROM \"KLine5\" WHERE code = ? AND name = ? AND \"time\" = ?");
  // The markers fix the order of binding: the ten value columns first, then the three identity
  // columns. Whoever runs this statement has to pass the values in that order, not in the order of
  // the row.
  EXPECT_EQ(CRecordWriter::UpdateSql(w),
            L"UPDATE \"KLine5\" SET priceopen = ?, pricehigh = ?, pricelow = ?, priceclose = ?, priceavg = ?, "
            L"volume = ?, hold = ?, ma1 = ?, ma2 = ?, ma3 = ? WHERE code = ? AND name = ? AND \"time\" = ?");
}

TEST(RecordRowsTest, PeriodTableGivesKindsBaseTypesAndMultiples)
{
  // A period is a multiple of a base bar: 15 is three 5-minute bars and 120 is two hours. 500 is
  // built from 100 bars of 5 minutes, as it is no whole number of hours. 501, 600 and 999 lie
  // between accepted values and are refused.
  const struct
  {
    int value;
    bool ok;
    int kind;
    E_KLineTypeBase base;
    int multiple;
  } cases[] = {
      {1, true, 0, EKTBMinute, 1},   {3, true, 7, EKTBMinute, 3},    {5, true, 7, EKTBMinute5, 1},
      {15, true, 7, EKTBMinute5, 3},    {60, true, 7, EKTBHour, 1},     {120, true, 7, EKTBHour, 2},
      {500, true, 7, EKTBMinute5, 100}, {1000, true, 1, EKTBDay, 1},    {2000, true, 9, EKTBDay, 6},
      {3000, true, 10, EKTBMonth, 1}, {4000, true, 12, EKTBMonth, 12}, {0, false, 0, EKTBCount, 0},
      {501, false, 0, EKTBCount, 0}, {600, false, 0, EKTBCount, 0},  {999, false, 0, EKTBCount, 0},
  };
  for (const auto& c : cases) {
    int kind = -1, multiple = -1;
    E_KLineTypeBase base = EKTBCount;
    ASSERT_EQ(GetRecordPeriodInfo(c.value, kind, base, multiple), c.ok) << c.value;
    // For a refused value the return alone counts; its outputs are left unchecked.
    if (!c.ok) continue;
    EXPECT_EQ(kind, c.kind) << c.value;
    EXPECT_EQ(base, c.base) << c.value;
    EXPECT_EQ(multiple, c.multiple) << c.value;
  }
}

// ---- the connection ----

TEST(RecorderConnectionTest, ConnectionValuesCannotAddKeywordsAndAnEmptyInstanceIsNone)
{
  const struct
  {
    const wchar_t* value;
    const wchar_t* braced;
  } cases[] = {{L"abc", L"{abc}"}, {L"a;Driver=x", L"{a;Driver=x}"}, {L"}{", L"{}}{}"}, {L"", L"{}"}};
  // Inside braces a semicolon is plain text, so "a;Driver=x" cannot start a keyword of its own.
  // The one character that needs care is the closing brace, which is doubled: "}{" becomes
  // "{}}{}".
  for (const auto& c : cases) EXPECT_EQ(platform::db::BraceConnectionValue(c.value), c.braced);
  CDataBase a, b, c;
  a.SetConnectionInfo(L"h", CString(), 5432, L"d", L"u", L"p}w;x");
  b.SetConnectionInfo(L"h", L"", 5432, L"d", L"u", L"p}w;x");
  c.SetConnectionInfo(L"h", L"INST", 5432, L"d", L"u", L"p}w;x");
  EXPECT_EQ(a.GetConnectionString(), b.GetConnectionString());
  // The instance does not enter the connection string at all: even a name that is set gives the
  // same text as none.
  EXPECT_EQ(a.GetConnectionString(), c.GetConnectionString());
  // Password is the one caller-given value that is braced here. Server, database and user stand
  // bare, which is why such characters in them are refused below instead of being escaped.
  EXPECT_EQ(a.GetConnectionString(), L"Driver={PostgreSQL Unicode};Server=h;Port=5432;Database=d;Uid=u;Pwd={p}}w;x};");
  // A value the driver would read past its end is refused at the open, naming the setting only.
  const struct
  {
    const wchar_t* server;
    const wchar_t* database;
    const wchar_t* user;
    const wchar_t* named;
  } refused[] = {{L"h;Pwd=x", L"d", L"u", L"address"},
                 {L"h", L"d}", L"u", L"dbname"},
                 {L"h", L"d", L" u", L"username"},
                 {L"h", L"d", L"{u", L"username"}};
  for (const auto& r : refused) {
    CDataBase db;
    db.SetConnectionInfo(r.server, CString(), 5432, r.database, r.user, L"secret;1");
    // The refusal is reported like a failed connection, with state 08001. The password holds a
    // semicolon and is acceptable; it is present to show that the message names the setting at
    // fault and quotes no secret.
    EXPECT_FALSE(db.Open(-1));
    EXPECT_EQ(db.GetLastSqlState(), "08001");
    EXPECT_NE(db.GetLastErrorText().Find(r.named), -1) << Utf8(db.GetLastErrorText());
    EXPECT_EQ(db.GetLastErrorText().Find(L"secret"), -1);
  }
}

TEST(RecorderConnectionTest, BracedPasswordConnectsAndAWrongOneNeverShowsIt)
{
  const T_TestDb db = MakeDatabase();
  const CString password = platform::Utf8ToWide(db.m_Password).c_str();
  // The generated password has to contain all three characters, or the connection below would
  // succeed without putting the bracing to the test.
  ASSERT_NE(password.Find(L';'), -1);
  ASSERT_NE(password.Find(L'{'), -1);
  ASSERT_NE(password.Find(L'}'), -1);
  {
    CDataBase good;
    OpenRecorderDb(good, db, password);
    ASSERT_TRUE(good.IsOpen()) << Utf8(good.GetLastErrorText());
    EXPECT_FALSE(good.IsConnectionLost());
    CRecordSet rows;
    // A statement with no rows: true, and no rows.
    ASSERT_TRUE(good.Execute(L"SELECT code FROM \"Report\" WHERE code = ?", {T_DbValue::Text(L"x")}, &rows));
    EXPECT_EQ(rows.GetRecordCount(), 0);
    EXPECT_TRUE(rows.IsEOF());
  }
  // The real password with a letter added, so searching the messages for the real one finds the
  // wrong one as well.
  const CString wrong = password + L"x";
  CDataBase bad;
  OpenRecorderDb(bad, db, wrong);
  EXPECT_FALSE(bad.IsOpen());
  EXPECT_TRUE(bad.IsConnectionLost());
  const CString text = bad.GetLastErrorText();
  EXPECT_EQ(text.Find(L"ADO 错误：0x"), 0) << Utf8(text);
  EXPECT_NE(text.Find(L"password authentication failed"), -1) << Utf8(text);
  EXPECT_EQ(text.Find(password), -1);
  EXPECT_EQ(bad.GetLastServerText().Find(password), -1);
  // Reopening reports what the open reports.
  EXPECT_FALSE(bad.ReconnectOnError(true));
}

// A bare connection of the ODBC layer to a database of its own.
void OpenOwnDatabase(platform::db::OdbcConnection& c)
{
  const T_TestDb db = MakeDatabase();
  // Never opened; it is used for building the connection string, so the bare layer connects with
  // the same text the recorder would use.
  CDataBase builder;
  builder.SetConnectionInfo(L"127.0.0.1", CString(), Cluster().Port(), platform::Utf8ToWide(db.m_Name).c_str(),
                            platform::Utf8ToWide(db.m_Role).c_str(), platform::Utf8ToWide(db.m_Password).c_str());
  ASSERT_TRUE(c.Open(builder.GetConnectionString(), 5)) << platform::WideToUtf8(c.LastError().message);
}

TEST(RecorderConnectionTest, StatementsArePreparedOnceAndBindNullsAndCountRows)
{
  platform::db::OdbcConnection c;
  OpenOwnDatabase(c);
  // The assertion inside the helper ends the helper and not this test, so the test has to ask
  // whether it may go on with the connection.
  if (::testing::Test::HasFatalFailure()) return;
  // The same text runs three times with different values, and a single prepared statement must
  // serve them all. The second run binds NULL to a marker that held a number in the first.
  const std::wstring insert = L"INSERT INTO \"Ticks\" (code, name, priceavg, \"time\") VALUES (?, ?, ?, ?)";
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(c.Execute(insert, {T_DbValue::Text(L"c" + std::to_wstring(i)), T_DbValue::Text(L"名'\\;"),
                                   i == 1 ? T_DbValue::Null(platform::db::ParamType::Numeric)
                                          : T_DbValue::Numeric(L"1.25"),
                                   T_DbValue::Timestamp(L"2026-03-02 09:30:0" + std::to_wstring(i))}))
        << platform::WideToUtf8(c.LastError().message);
  EXPECT_EQ(c.PreparedCount(), 1u);
  int64_t changed = 0;
  ASSERT_TRUE(c.Execute(L"UPDATE \"Ticks\" SET property = ? WHERE priceavg IS NOT NULL", {T_DbValue::Text(L"x")},
                        nullptr, &changed));
  // The middle row has no average, so the update reaches two of the three.
  EXPECT_EQ(changed, 2);
  platform::db::OdbcRows rows;
  ASSERT_TRUE(c.Execute(L"SELECT code, name, priceavg, \"time\" FROM \"Ticks\" ORDER BY code", {}, &rows));
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(*rows.rows[0][1], L"名'\\;");
  EXPECT_EQ(*rows.rows[0][2], L"1.25");
  EXPECT_FALSE(rows.rows[1][2].has_value());
  EXPECT_EQ(*rows.rows[2][3], L"2026-03-02 09:30:02");
  // A refused statement carries its state and leaves the connection usable.
  EXPECT_FALSE(c.Execute(L"INSERT INTO \"Ticks\" (\"time\") VALUES (?)", {T_DbValue::Timestamp(L"2026-02-30 00:00:00")}));
  // 30 February does not exist, so the server refuses the value with a state of class 22, data
  // exception. The class is compared and not the exact state.
  EXPECT_EQ(c.LastError().sqlState.substr(0, 2), "22") << c.LastError().sqlState;
  EXPECT_FALSE(c.IsDead());
  EXPECT_TRUE(c.Execute(L"SELECT 1", {}));
}

// Thousands of values of every length in one statement (empty, NULL, a character beyond the 16-bit plane):
// each reaches its own place.
TEST(RecorderConnectionTest, ManyValuesOfOneStatementArriveInTheirPlaces)
{
  platform::db::OdbcConnection c;
  OpenOwnDatabase(c);
  if (::testing::Test::HasFatalFailure()) return;
  const int count = 3000;
  std::vector<T_DbValue> values;
  // The server joins all values into one text, with | between them and * for NULL, so a NULL
  // differs from an empty value. The cast on the first marker settles the type of the array's
  // elements.
  std::wstring sql = L"SELECT array_to_string(ARRAY[CAST(? AS text)";
  std::wstring expected;
  for (int i = 0; i < count; ++i) {
    if (i) sql += L", ?";
    if (i) expected += L'|';
    // The remainders mix the cases: i = 3 is NULL, i = 5 is empty, i = 4 is "eeee4". The index at
    // the end makes neighbours differ, so two values that changed places show up in the result.
    if (i % 7 == 3) {
      values.push_back(T_DbValue::Null(platform::db::ParamType::Text));
      expected += L'*';
      continue;
    }
    std::wstring text = i % 11 == 5 ? std::wstring() : std::wstring((size_t)(i % 13), L'a' + (wchar_t)(i % 26));
    // U+1D11E takes two units in a 16-bit wchar_t, so lengths counted in characters and in units
    // disagree for these values. It is added even where the base text is empty.
    if (i % 17 == 1) text += L"\U0001D11E名";
    if (i % 11 != 5) text += std::to_wstring(i);
    values.push_back(T_DbValue::Text(text));
    expected += text;
  }
  sql += L"], '|', '*')";
  platform::db::OdbcRows rows;
  ASSERT_TRUE(c.Execute(sql, values, &rows)) << platform::WideToUtf8(c.LastError().message);
  ASSERT_EQ(rows.rows.size(), 1u);
  ASSERT_TRUE(rows.rows[0][0].has_value());
  EXPECT_EQ(*rows.rows[0][0], expected);
}

// The update-or-insert statement takes each column as one array: every text the server reads back from it is
// the one written, in its row's place, whatever quotes, backslashes, braces, commas, blanks or words it holds.
TEST(RecorderConnectionTest, ColumnArraysOfTheUpdateOrInsertKeepEveryTextAsWritten)
{
  platform::db::OdbcConnection c;
  OpenOwnDatabase(c);
  if (::testing::Test::HasFatalFailure()) return;
  // "NULL" and "null" as words stand beside a real NULL, since an array text tells them apart by
  // quoting alone. The others hold the characters that delimit, quote or escape array elements, or
  // blanks a parser would strip.
  const std::vector<std::optional<std::wstring>> texts = {
      L"",          L"NULL",         L"null",        L" blanks at both ends ", L"a,b",     L"{x}",
      L"say \"hi\"", L"back\\slash", L"\\\"",        L"\"",                   L"\\",      std::nullopt,
      L"螺纹钢",    L"\U0001D11E名", L"tab\there",   L"3500.25",              L"A'B;C\\D\""};
  T_TableWrite w;
  w.m_pColumns = kKLineColumns;
  w.m_iColumns = 1;
  // Stands before the range asked for below, which starts at row 1. If it turned up in the array,
  // the row count would be one too high.
  w.m_aRows.push_back({T_DbValue::Text(L"not in the range")});
  for (const auto& text : texts)
    w.m_aRows.push_back({text ? T_DbValue::Text(*text) : T_DbValue::Null(platform::db::ParamType::Text)});
  // Called with the first row and the number of rows. Each column yields one array parameter, so a
  // single column gives a single value however many rows there are.
  const std::vector<T_DbValue> arrays = CRecordWriter::UpsertValues(w, 1, texts.size());
  ASSERT_EQ(arrays.size(), 1u);
  platform::db::OdbcRows rows;
  ASSERT_TRUE(c.Execute(L"SELECT value FROM unnest(CAST(? AS text[])) WITH ORDINALITY AS a (value, n) ORDER BY n",
                        arrays, &rows))
      << platform::WideToUtf8(c.LastError().message);
  ASSERT_EQ(rows.rows.size(), texts.size());
  // Both sides are optionals, so a NULL that came back as an empty text or as the word NULL would
  // be seen.
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rows.rows[i][0], texts[i]) << i;
}

TEST(RecorderConnectionTest, CancelFromAnotherThreadEndsARunningStatement)
{
  const T_TestDb db = MakeDatabase();
  CDataBase conn;
  OpenRecorderDb(conn, db, platform::Utf8ToWide(db.m_Password).c_str());
  ASSERT_TRUE(conn.IsOpen());
  std::atomic<int> result{-1};
  std::thread runner([&] { result = conn.Execute(L"SELECT pg_sleep(60)") ? 1 : 0; });
  const std::string running = "SELECT count(*) FROM pg_stat_activity WHERE usename = '" + db.m_Role +
                              "' AND state = 'active' AND query LIKE '%pg_sleep%'";
  bool seen = false;
  // Cancel can end only a statement that is already running, so the server's activity view is
  // polled until the sleep appears. Each turn costs a query, which paces the loop.
  for (int i = 0; i < 400 && !seen; ++i) seen = AdminQuery(db, running) == "1";
  // Not a fatal check: returning here would destroy a thread that is still joinable and end the
  // whole process. The cancel and the join have to run either way.
  EXPECT_TRUE(seen);
  conn.Cancel();
  // Joined before the result and the state are read, so the runner has finished with the
  // connection. 57014 is PostgreSQL's state for a cancelled query.
  runner.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(conn.GetLastSqlState(), "57014") << Utf8(conn.GetLastErrorText());
}

// ---- the writers ----

TEST_F(RecordWriterTest, HistoryIntoAnEmptiedTableGoesInChunksOfFiftyWithTheDecimalsAndAverages)
{
  // Each insert statement leaves its row count in a side table.
  Admin(m_Db, "CREATE TABLE stmt_rows (n int); "
              "CREATE FUNCTION count_rows() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
              "INSERT INTO stmt_rows SELECT count(*) FROM new_rows; RETURN NULL; END $$; "
              "CREATE TRIGGER kline1_rows AFTER INSERT ON \"KLine1\" REFERENCING NEW TABLE AS new_rows "
              "FOR EACH STATEMENT EXECUTE FUNCTION count_rows(); GRANT ALL ON stmt_rows TO " + m_Db.m_Role);
  // A row left from before: the table is emptied at start.
  Admin(m_Db, "INSERT INTO \"KLine1\" (code, name) VALUES ('old', 'old')");
  // The trigger also noted the insert of the old row just above, so the side table is cleared to
  // leave the writer's own statements.
  Admin(m_Db, "DELETE FROM stmt_rows");
  // With 120 bars and a chunk size of fifty, the side table should show statements of 50, 50 and
  // 20 rows. Just the third average is set, so ma1 and ma2 are expected as 0.00.
  StartWriter({Period(1, -1)}, 0, 0, 5);
  const T_RecordMerch merch = TestMerch();
  m_Writer.Queue(KLineJob(merch, EKTBMinute, Bars(kDay0930, 120, 60), 7));
  Drain();
  EXPECT_EQ(m_Wnd.m_aWritten, std::vector<int>{7});
  EXPECT_EQ(AdminQuery(m_Db, "SELECT string_agg(n::text, ',') FROM stmt_rows"), "50,50,20");
  const auto rows = Rows(L"SELECT code, name, \"time\", priceopen, priceclose, volume, hold, ma1, ma2, ma3 "
                         L"FROM \"KLine1\" ORDER BY \"time\"");
  ASSERT_EQ(rows.size(), 120u);
  EXPECT_EQ(rows[0], "RB01|螺纹钢|2026-03-02 09:30:00|9.95|10.00|100.00|5000.00|0.00|0.00|10.00");
  EXPECT_EQ(rows[1], "RB01|螺纹钢|2026-03-02 09:31:00|9.96|10.01|101.00|5001.00|0.00|0.00|10.01");  // (10+10.01)/2
  EXPECT_EQ(rows[119].find("RB01|螺纹钢|2026-03-02 11:29:00|"), 0u) << rows[119];
}

TEST_F(RecordWriterTest, AfterTheLoadATickBatchRewritesTheCurrentMinuteRow)
{
  StartWriter({Period(1, 0)}, 3, 0, 0);
  const T_RecordMerch merch = TestMerch();
  CKLineArray bars = Bars(kDay0930, 3, 60);
  m_Writer.Queue(KLineJob(merch, EKTBMinute, bars, 1));
  Drain();
  ASSERT_EQ(Count("KLine1"), "3");
  // The last bar keeps its time and changes close and volume, as trades within the running minute
  // do. Its identity is unchanged, so the row is rewritten and the count stays at three.
  bars[2].m_fPriceClose = 12.5f;
  bars[2].m_fVolume = 900;
  m_Writer.Queue(KLineJob(merch, EKTBMinute, bars, -1, true, true));
  Drain();
  EXPECT_EQ(Count("KLine1"), "3");
  const auto last = Rows(L"SELECT priceclose, volume, ma1 FROM \"KLine1\" WHERE \"time\" = '2026-03-02 09:32:00'");
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0], "12.50|900.00|10.84");  // (10 + 10.01 + 12.5) / 3
}

TEST_F(RecordWriterTest, QuoteRowsAreInsertedThenUpdatedInMarketTimeWithNamesVerbatim)
{
  StartWriter({});
  // Holds a quote, a semicolon, a backslash and a double quote. The row is updated further down by
  // this very name, so it must match as well as be stored.
  const CString oddName = L"A'B;C\\D\"";
  const T_RecordMerch merch = TestMerch(L"X'1", oddName, 1);
  m_Writer.Queue(MakeQuoteJob(merch, Quote(L"X'1", 100.0f, kDay0930)));
  Drain();
  EXPECT_EQ(Rows(L"SELECT name, code, priceclose, holddif, \"time\" FROM \"Report\""),
            std::vector<std::string>{"A'B;C\\D\"|X'1|100.0|50.0|2026-03-02 09:30:00"});
  // Same code and name with a time five seconds later. Time is not part of a quote row's identity,
  // so the one row moves forward and no second one appears.
  m_Writer.Queue(MakeQuoteJob(merch, Quote(L"X'1", 101.5f, kDay0930 + CGmtTimeSpan(0, 0, 0, 5))));
  Drain();
  EXPECT_EQ(Rows(L"SELECT name, code, priceclose, \"time\" FROM \"Report\""),
            std::vector<std::string>{"A'B;C\\D\"|X'1|101.5|2026-03-02 09:30:05"});
  // A row of the same code under another name is another row.
  m_Writer.Queue(MakeQuoteJob(TestMerch(L"X'1", L"other", 1), Quote(L"X'1", 90.0f, kDay0930)));
  Drain();
  EXPECT_EQ(Count("Report"), "2");
}

TEST_F(RecordWriterTest, TickRowsCarryHoldChangeNatureAndAverageOrNull)
{
  StartWriter({});
  const T_RecordMerch merch = TestMerch(L"IF01", L"沪深", 1);
  const std::vector<T_TimeSaleTick> ticks = {
      Tick(kDay0930, 3500.0f, 10, 700, 650, 0),                           // first of the list: +50 of 10 → "-"
      Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, 1), 3501.0f, 4, 700, 700, 2),  // unchanged, active buy: 多换
      Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, 2), 3502.0f, 4, 704, 700, 1),  // d = v: 双开
      Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, 3), 3499.0f, 6, 702, 704, 1),  // d < 0, sell side: 多平
  };
  m_Writer.Queue(MakeTickJob(merch, ticks, nullptr));
  // A tick job made with a quote carries that quote's average, 3500 - 0.5 = 3499.5, while jobs
  // made without one leave the average NULL.
  const CRealtimePrice quote = Quote(L"IF01", 3500.0f, kDay0930);
  m_Writer.Queue(MakeTickJob(merch, {Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, 4), 3500.0f, 1, 702, 702, 2)}, &quote));
  Drain();
  EXPECT_EQ(Rows(L"SELECT name, code, priceclose, priceavg, volumecur, holddif, property, \"time\" FROM \"Ticks\" "
                 L"ORDER BY \"time\""),
            (std::vector<std::string>{
                "沪深|IF01|3500.0|<null>|10.0|50|-|2026-03-02 09:30:00",
                "沪深|IF01|3501.0|<null>|4.0|-|多换|2026-03-02 09:30:01",
                "沪深|IF01|3502.0|<null>|4.0|4|双开|2026-03-02 09:30:02",
                "沪深|IF01|3499.0|<null>|6.0|-2|多平|2026-03-02 09:30:03",
                "沪深|IF01|3500.0|3499.5|1.0|-|多换|2026-03-02 09:30:04",
            }));
  // A stock has no open interest: its trades are told by their side, never in the futures' terms.
  const T_RecordMerch stock = TestMerch(L"600000", L"浦发银行", 2);
  m_Writer.Queue(MakeTickJob(stock,
                             {Tick(kDay0930, 10.0f, 5, 0, 0, 2), Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, 1), 9.99f, 3, 0, 0, 1),
                              Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, 2), 10.0f, 1, 0, 0, 0)},
                             nullptr));
  Drain();
  // With both hold figures at 0 the change is written as "-", and the side decides the property: 2
  // gives 外盘, 1 gives 内盘 and 0 gives "-".
  EXPECT_EQ(Rows(L"SELECT holddif, property FROM \"Ticks\" WHERE code = '600000' ORDER BY \"time\""),
            (std::vector<std::string>{"-|外盘", "-|内盘", "-|-"}));
}

TEST_F(RecordWriterTest, TimedRecordCombinesBaseBarsIntoTheLatestFifteenMinuteBar)
{
  // Both periods are built from 5-minute bars, so one cached set feeds both tables: KLine5 takes
  // its last bar as it stands, KLine15 combines three at a time.
  StartWriter({Period(5, 0), Period(15, 0)}, 3, 0, 0);
  auto job = std::make_unique<T_RecordJob>();
  job->m_eKind = T_RecordJob::EKTimedRecord;
  T_RecordJob::T_Cached cached;
  cached.m_Merch = TestMerch();
  cached.m_eBase = EKTBMinute5;
  // 09:30 … 10:40, each bar named by its start: the 15-minute bars start 09:30, 09:45, … 10:30.
  cached.m_aBars = Bars(CGmtTime(2026, 3, 2, 9, 30, 0), 15, 300);
  job->m_aCached.push_back(std::move(cached));
  m_Writer.Queue(std::move(job));
  Drain();
  EXPECT_EQ(Rows(L"SELECT \"time\", priceclose FROM \"KLine5\""), std::vector<std::string>{"2026-03-02 10:40:00|10.14"});
  // The last combined bar: the last base bar's close, the sum of its three volumes, the MA over combined
  // closes 10.08, 10.11, 10.14.
  EXPECT_EQ(Rows(L"SELECT \"time\", priceclose, volume, ma1 FROM \"KLine15\""),
            std::vector<std::string>{"2026-03-02 10:30:00|10.14|339.00|10.11"});
}

// Every instrument's latest bar of every period, once, and the next timed record rewrites them in place.
TEST_F(RecordWriterTest, TimedRecordWritesTheLatestBarOfEveryInstrumentOnce)
{
  StartWriter({Period(5, 0), Period(15, 0)}, 3, 0, 0);
  auto timedRecord = [&](float close) {
    auto job = std::make_unique<T_RecordJob>();
    job->m_eKind = T_RecordJob::EKTimedRecord;
    for (const wchar_t* code : {L"RB01", L"RB02", L"RB03"}) {
      T_RecordJob::T_Cached cached;
      cached.m_Merch = TestMerch(code);
      cached.m_eBase = EKTBMinute5;
      cached.m_aBars = Bars(CGmtTime(2026, 3, 2, 9, 30, 0), 15, 300, close);
      job->m_aCached.push_back(std::move(cached));
    }
    m_Writer.Queue(std::move(job));
    Drain();
  };
  timedRecord(10.0f);
  // The second record has the same times and closes 10 higher. Each table must still hold one row
  // per code, now with 20.14; leftover rows at 10.14 would mean it was inserted again.
  timedRecord(20.0f);
  for (const CString table : {L"KLine5", L"KLine15"})
    EXPECT_EQ(Rows(L"SELECT code, priceclose FROM \"" + table + L"\" ORDER BY code"),
              (std::vector<std::string>{"RB01|20.14", "RB02|20.14", "RB03|20.14"}))
        << Utf8(table);
}

// ---- the connection going and coming ----

namespace {

// Feeds bars, quotes and ticks in rounds; between rounds the caller's fault runs.
struct T_Feed
{
  T_RecordMerch merch = TestMerch();
  int round = 0;
  // Round r covers the ten minutes from 09:30 + 10r: ten bars, one quote at 100 + r and five ticks
  // a second apart. Rounds do not overlap, so after n rounds the tables should hold 10n bars, 5n
  // ticks and a single quote at 100 + n - 1.
  void Round(CRecordWriter& writer)
  {
    const CGmtTime at = kDay0930 + CGmtTimeSpan(0, 0, round * 10, 0);
    writer.Queue(KLineJob(merch, EKTBMinute, Bars(at, 10, 60), round));
    writer.Queue(MakeQuoteJob(merch, Quote(merch.m_StrCode, 100.0f + (float)round, at)));
    std::vector<T_TimeSaleTick> ticks;
    for (int i = 0; i < 5; ++i)
      ticks.push_back(Tick(at + CGmtTimeSpan(0, 0, 0, i), 100.0f, 1, 700, 700, 0));
    writer.Queue(MakeTickJob(merch, ticks, nullptr));
    ++round;
  }
};

}  // namespace

TEST_F(RecordWriterTest, EveryRowSurvivesAnEndedSessionAndAServerRestart)
{
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  StartWriter({Period(1, -1)});
  T_Feed feed;
  feed.Round(m_Writer);
  Drain(&clock);
  // The recorder's session ended by the server between writes.
  EXPECT_EQ(AdminQuery(m_Db, "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE usename = '" +
                                 m_Db.m_Role + "'"),
            "1");
  feed.Round(m_Writer);
  feed.Round(m_Writer);
  Drain(&clock);
  EXPECT_GE(m_Writer.GetReconnectCount(), 1);
  // The server stopped and started again on the same folder and port while rows keep coming.
  ASSERT_TRUE(Cluster().StopServer());
  // These two rounds are queued with no server to take them, so they have to wait in the writer
  // until it is back.
  feed.Round(m_Writer);
  feed.Round(m_Writer);
  std::string output;
  ASSERT_TRUE(Cluster().StartServer(output)) << output;
  feed.Round(m_Writer);
  Drain(&clock);
  // Six rounds in all, which gives 60 bars, 30 ticks and a quote of 105. A lost batch lowers the
  // counts, and one written again raises them.
  EXPECT_EQ(Count("KLine1"), "60");
  EXPECT_EQ(Doubles("KLine1", "code, name, \"time\""), "0");
  EXPECT_EQ(Count("Ticks"), "30");
  EXPECT_EQ(Doubles("Ticks", "code, \"time\""), "0");
  EXPECT_EQ(Rows(L"SELECT priceclose FROM \"Report\""), std::vector<std::string>{"105.00"});
  EXPECT_TRUE(m_Wnd.m_aWarnings.empty());
  // Each outage is told once when it begins and once when rows are written again.
  guitest::Drain();
  EXPECT_EQ(m_Wnd.m_aConnection, (std::vector<int>{0, 1, 0, 1}));
  // The writer has to be stopped here and not left to TearDown: the clock it reads is a local of
  // this body and is gone by then. The real ticks come back after the stop, for the tests that
  // follow.
  m_Writer.Stop();
  platform::ManualClock::RestoreRealTicks();
}

// Trades of one second with equal price and volume are distinct rows: a commit the server made but whose
// answer was lost must not write them again, nor may one it never made lose them.
TEST_F(RecordWriterTest, TicksWhoseCommitAnswerIsLostAreWrittenOnce)
{
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  CPgCutProxy proxy(Cluster().Port());
  ASSERT_NE(proxy.Port(), 0);
  // The writer connects to the proxy and the proxy to the server, so the line can be cut at a
  // chosen moment while the server runs on. It has to be set before the start.
  m_Setup.m_usPort = proxy.Port();
  StartWriter({});
  const T_RecordMerch merch = TestMerch();
  // The three ticks are alike in every column, so no query on the rows can tell a repeated write
  // from a genuine trade. What shows it is the count per second: 6 for a write done twice, 0 for
  // one that was lost.
  auto sameSecond = [&](int second) {
    std::vector<T_TimeSaleTick> ticks;
    for (int i = 0; i < 3; ++i) ticks.push_back(Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, second), 100.0f, 1, 700, 700, 0));
    return ticks;
  };
  m_Writer.Queue(MakeTickJob(merch, sameSecond(0), nullptr));
  Drain(&clock);
  // Two jobs follow one armed cut. Whether they share a transaction or not, each second must end
  // with its three rows.
  proxy.Arm();
  m_Writer.Queue(MakeTickJob(merch, sameSecond(1), nullptr));
  m_Writer.Queue(MakeTickJob(merch, sameSecond(2), nullptr));
  Drain(&clock);
  EXPECT_EQ(proxy.CutCount(), 1);
  EXPECT_GE(m_Writer.GetReconnectCount(), 1);
  // A commit that never reached the server, whose session the server still holds open in its transaction.
  proxy.ArmRequest();
  m_Writer.Queue(MakeTickJob(merch, sameSecond(3), nullptr));
  Drain(&clock);
  EXPECT_EQ(proxy.CutCount(), 2);
  EXPECT_EQ(Rows(L"SELECT \"time\", count(*) FROM \"Ticks\" GROUP BY \"time\" ORDER BY \"time\""),
            (std::vector<std::string>{"2026-03-02 09:30:00|3", "2026-03-02 09:30:01|3", "2026-03-02 09:30:02|3",
                                      "2026-03-02 09:30:03|3"}));
  // Stopped while the proxy and the clock it depends on still exist, since both are locals of this
  // test.
  m_Writer.Stop();
  platform::ManualClock::RestoreRealTicks();
}

// A restarted recording is sent the day's ticks again: what the table holds is not written a second time,
// equal trades of one second counted as the table counts them, and what the first run never saw (the trades
// while the terminal was away, a third equal trade) is written, whichever jobs the replay comes in.
TEST_F(RecordWriterTest, ARestartedRecordingOverTheSameDayWritesNoTickTheTableHolds)
{
  const T_RecordMerch merch = TestMerch(L"000045", L"深纺织Ａ", 2);
  const T_RecordMerch other = TestMerch(L"IF01", L"沪深", 1);
  const auto at = [](int second) { return kDay0930 + CGmtTimeSpan(0, 0, 0, second); };
  // The first run: six trades, two of them equal in second 2, and one of the other instrument.
  StartWriter({});
  m_Writer.Queue(MakeTickJob(merch,
                             {Tick(at(0), 10.5f, 3, 0, 0, 2), Tick(at(1), 10.51f, 1, 0, 0, 1),
                              Tick(at(2), 10.5f, 2, 0, 0, 2), Tick(at(2), 10.5f, 2, 0, 0, 2)},
                             nullptr));
  m_Writer.Queue(MakeTickJob(merch, {Tick(at(3), 10.49f, 7, 0, 0, 1), Tick(at(4), 10.5f, 1, 0, 0, 0)}, nullptr));
  m_Writer.Queue(MakeTickJob(other, {Tick(at(2), 3500.0f, 1, 700, 700, 2)}, nullptr));
  Drain();
  m_Writer.Stop();
  EXPECT_EQ(Count("Ticks"), "7");

  // The restart: the day again from the open, in other jobs, a third equal trade in second 2, then the
  // trades of the seconds the first run did not see.
  StartWriter({});
  // Sends one of the equal trades of second 2, and a later job sends two more. The table holds
  // two, so two of the three are already covered and one is new. The tally of held rows therefore
  // has to last across jobs; starting it afresh for each job would drop the third trade.
  m_Writer.Queue(MakeTickJob(merch,
                             {Tick(at(0), 10.5f, 3, 0, 0, 2), Tick(at(1), 10.51f, 1, 0, 0, 1),
                              Tick(at(2), 10.5f, 2, 0, 0, 2)},
                             nullptr));
  // The other instrument also has a trade in second 2. Held rows are matched per instrument, so it
  // is recognised as its own, and its trade of second 5 goes in as new.
  m_Writer.Queue(MakeTickJob(other, {Tick(at(2), 3500.0f, 1, 700, 700, 2), Tick(at(5), 3501.0f, 1, 701, 700, 2)},
                             nullptr));
  m_Writer.Queue(MakeTickJob(merch,
                             {Tick(at(2), 10.5f, 2, 0, 0, 2), Tick(at(2), 10.5f, 2, 0, 0, 2),
                              Tick(at(3), 10.49f, 7, 0, 0, 1), Tick(at(4), 10.5f, 1, 0, 0, 0),
                              Tick(at(5), 10.52f, 4, 0, 0, 2)},
                             nullptr));
  Drain();
  // Live trades after the replay, equal to a held one of another second, go in as they come.
  m_Writer.Queue(MakeTickJob(merch, {Tick(at(6), 10.5f, 2, 0, 0, 2), Tick(at(6), 10.5f, 2, 0, 0, 2)}, nullptr));
  Drain();
  EXPECT_EQ(Rows(L"SELECT code, \"time\", priceclose, volumecur, count(*) FROM \"Ticks\" "
                 L"GROUP BY code, \"time\", priceclose, volumecur ORDER BY code, \"time\""),
            (std::vector<std::string>{
                "000045|2026-03-02 09:30:00|10.50|3.00|1",
                "000045|2026-03-02 09:30:01|10.51|1.00|1",
                "000045|2026-03-02 09:30:02|10.50|2.00|3",
                "000045|2026-03-02 09:30:03|10.49|7.00|1",
                "000045|2026-03-02 09:30:04|10.50|1.00|1",
                "000045|2026-03-02 09:30:05|10.52|4.00|1",
                "000045|2026-03-02 09:30:06|10.50|2.00|2",
                "IF01|2026-03-02 09:30:02|3500.0|1.0|1",
                "IF01|2026-03-02 09:30:05|3501.0|1.0|1",
            }));
  EXPECT_TRUE(m_Wnd.m_aWarnings.empty());
}

TEST_F(RecordWriterTest, StopWithTheServerGoneReturnsWithinTheLoginTimeOut)
{
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  StartWriter({Period(1, 0)});
  ASSERT_TRUE(Cluster().StopServer());
  T_Feed feed;
  feed.Round(m_Writer);
  // The server is down, so the count rises with attempts and not with successful reconnects.
  // Waiting for the first one puts the stop in the middle of an outage.
  ASSERT_TRUE(guitest::ProcessUntil([&] {
    clock.Advance(500);
    return m_Writer.GetReconnectCount() >= 1;
  }));
  // Real time, as the manual clock stands still here. The limit is the login timeout of 3 seconds
  // plus 2 for the rest of the work.
  const auto started = std::chrono::steady_clock::now();
  m_Writer.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(m_Setup.m_iLoginTimeout + 2));
  std::string output;
  // The server is shared with the other tests, so it has to be running again before this one ends.
  ASSERT_TRUE(Cluster().StartServer(output)) << output;
  platform::ManualClock::RestoreRealTicks();
}

TEST_F(RecordWriterTest, AServerWithoutRoomPausesRecordingWithOneBoxAndLosesNothing)
{
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  Admin(m_Db, "CREATE FUNCTION no_room() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
              "RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; END $$; "
              "CREATE TRIGGER kline1_full BEFORE INSERT ON \"KLine1\" FOR EACH ROW EXECUTE FUNCTION no_room()");
  StartWriter({Period(1, -1)});
  T_Feed feed;
  feed.Round(m_Writer);
  // The clock is not moved yet: the warning must come with the first refusal and not after a
  // retry.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !m_Wnd.m_aWarnings.empty(); }));
  for (int i = 0; i < 3; ++i) {
    feed.Round(m_Writer);
    // Several retries pass while it holds.
    for (int k = 0; k < 3; ++k) {
      clock.Advance(CRecordWriter::kNoRoomRetryMs);
      // The condition is never true, so this just pumps messages for 50 ms and gives the writer
      // real time to make the retry that the clock step brought due.
      guitest::ProcessUntil([] { return false; }, 50);
    }
  }
  EXPECT_EQ(Count("KLine1"), "0");
  // The trigger sits on KLine1 alone, yet quotes and ticks are missing too: the jobs behind the
  // refused one wait for it and do not overtake it.
  EXPECT_EQ(Count("Report"), "0");
  EXPECT_EQ(Count("Ticks"), "0");
  ASSERT_EQ(m_Wnd.m_aWarnings.size(), 1u);
  EXPECT_EQ(m_Wnd.m_aWarnings[0].Find(L"数据库空间不足，记录暂停："), 0) << Utf8(m_Wnd.m_aWarnings[0]);
  EXPECT_NE(m_Wnd.m_aWarnings[0].Find(L"No space left on device"), -1);
  Admin(m_Db, "DROP TRIGGER kline1_full ON \"KLine1\"");
  Drain(&clock);
  // One round before the warning and three after it make 40 bars, 20 ticks and a last quote of
  // 103, all kept through the refusals.
  EXPECT_EQ(Count("KLine1"), "40");
  EXPECT_EQ(Doubles("KLine1", "code, name, \"time\""), "0");
  EXPECT_EQ(Count("Ticks"), "20");
  EXPECT_EQ(Rows(L"SELECT priceclose FROM \"Report\""), std::vector<std::string>{"103.00"});
  EXPECT_EQ(m_Wnd.m_aWarnings.size(), 1u);
  m_Writer.Stop();
  platform::ManualClock::RestoreRealTicks();
}

TEST_F(RecordWriterTest, MalformedRowsCostOnlyThemselves)
{
  // Comes before the log is created, so the log file is made in the temporary folder.
  TempWorkDir folder;
  ASSERT_TRUE(m_Log.Create());
  // A CHECK passes when its expression is NULL, so this constraint refuses just the negative
  // volume.
  Admin(m_Db, "ALTER TABLE \"KLine1\" ADD CONSTRAINT positive_volume CHECK (volume >= 0)");
  StartWriter({Period(1, -1)});
  // Exactly one chunk, so the bad bar shares its insert statement with 49 good ones. Bar 10 is
  // 09:40 and bar 20 is 09:50, the two times looked up below.
  CKLineArray bars = Bars(kDay0930, 50, 60);
  bars[10].m_fPriceClose = NAN;  // written as NULL
  bars[20].m_fVolume = -5;       // refused by the table: only this row is dropped
  m_Writer.Queue(KLineJob(TestMerch(), EKTBMinute, bars, 3));
  Drain();
  EXPECT_EQ(Count("KLine1"), "49");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT count(*) FROM \"KLine1\" WHERE priceclose IS NULL"), "1");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT \"time\" FROM \"KLine1\" WHERE priceclose IS NULL"), "2026-03-02 09:40:00");
  EXPECT_EQ(AdminQuery(m_Db, "SELECT count(*) FROM \"KLine1\" WHERE \"time\" = '2026-03-02 09:50:00'"), "0");
  std::ifstream in(m_Log.GetPath());
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("KLine1 RB01 2026-03-02 09:50:00"), std::string::npos) << log;
  EXPECT_EQ(log.find(m_Db.m_Password), std::string::npos);
  // The answer is still reported as written although one of its rows was dropped.
  EXPECT_EQ(m_Wnd.m_aWritten, std::vector<int>{3});
}

// ---- batches ----

namespace {

// The rows of a 1-minute answer as the writer makes them.
std::vector<T_DbRow> KLineRows(const T_RecordMerch& merch, const CKLineArray& bars, const int ma[3])
{
  std::vector<float> averages[3];
  // Averages run over the bars in the order of the answer, repeated times included, before any row
  // is matched with the table.
  MakeMovingAverages(bars, ma, averages);
  std::vector<T_DbRow> rows;
  for (int i = 0; i < (int)bars.GetSize(); ++i)
    rows.push_back(MakeKLineRow(merch, bars[i], averages[0][(size_t)i], averages[1][(size_t)i], averages[2][(size_t)i]));
  return rows;
}

// 1300 bars (more than one batch, chunks and their rests) of which some repeat an earlier bar's time with
// other prices, and a table that holds some of the times already, one of them twice.
struct T_CheckedInput
{
  T_RecordMerch merch = TestMerch();
  CKLineArray bars;
  std::string seed;

  T_CheckedInput()
  {
    bars = Bars(kDay0930, 1300, 60);
    // The order matters: bar 300 takes the time of 299, then 301 takes the one 300 has just been
    // given. 1299 goes back by 1000 to 299 too, so four bars share that time, the last one far
    // beyond the first batch. 700 repeats 699. That leaves 1300 - 4 = 1296 different times.
    for (int repeat : {300, 301, 700, 1299}) {
      bars[repeat].m_TimeCurrent = bars[repeat - (repeat == 1299 ? 1000 : 1)].m_TimeCurrent;
      bars[repeat].m_fPriceClose += 7;
    }
    // 09:30 and 17:00 are times of bars 0 and 450 and get updated. 09:35 is there twice, so both
    // rows take the same values. The other name does not match, and a NULL time equals nothing, so
    // those two rows stay as they are.
    seed = "INSERT INTO \"KLine1\" (code, name, \"time\", priceclose) VALUES "
           "('RB01', '螺纹钢', '2026-03-02 09:30:00', 1), ('RB01', '螺纹钢', '2026-03-02 09:35:00', 2), "
           "('RB01', '螺纹钢', '2026-03-02 09:35:00', 3), ('RB01', 'other', '2026-03-02 09:36:00', 4), "
           "('RB01', '螺纹钢', '2026-03-02 17:00:00', 5), ('RB01', '螺纹钢', NULL, 6)";
  }
};

}  // namespace

// The checked writer's batches leave the table exactly as the query, then update or insert, row by row does:
// a bar whose time came earlier in the same answer updates the row written for it, a time the table holds
// twice updates both, another name is another row.
TEST_F(RecordWriterTest, CheckedBatchesLeaveTheTableAsRowByRowChecksDo)
{
  const T_CheckedInput input;
  const int ma[3] = {5, 10, 0};
  // Row by row into a database of its own, with the statements of a single row.
  const T_TestDb reference = MakeDatabase();
  Admin(reference, input.seed);
  {
    CDataBase db;
    OpenRecorderDb(db, reference, platform::Utf8ToWide(reference.m_Password).c_str());
    ASSERT_TRUE(db.IsOpen());
    T_TableWrite w;
    w.m_StrTable = L"KLine1";
    w.m_pColumns = kKLineColumns;
    w.m_iColumns = 13;
    w.m_aIdentity = {0, 1, 2};
    for (const T_DbRow& row : KLineRows(input.merch, input.bars, ma)) {
      const std::vector<T_DbValue> identity = {row[0], row[1], row[2]};
      CRecordSet found;
      ASSERT_TRUE(db.Execute(CRecordWriter::QuerySql(w), identity, &found));
      if (found.GetRecordCount() > 0) {
        // The update wants the ten plain columns first and the identity after them, so the row is
        // split after its third value and joined the other way round.
        std::vector<T_DbValue> values(row.begin() + 3, row.end());
        values.insert(values.end(), identity.begin(), identity.end());
        ASSERT_TRUE(db.Execute(CRecordWriter::UpdateSql(w), values));
      } else {
        ASSERT_TRUE(db.Execute(CRecordWriter::InsertSql(w, 1), row));
      }
    }
  }
  Admin(m_Db, input.seed);
  StartWriter({Period(1, 0)}, ma[0], ma[1], ma[2]);
  m_Writer.Queue(KLineJob(input.merch, EKTBMinute, input.bars, 4));
  Drain();
  // priceclose is the last sort key so rows of equal code, name and time come in a fixed order in
  // both databases. Rows that are equal throughout may swap without being noticed.
  const CString all = L"SELECT * FROM \"KLine1\" ORDER BY code, name, \"time\", priceclose";
  const std::vector<std::string> expected = ReadRows(reference, all);
  // 1296 times of the answer (four repeat one), the second seeded 09:35 row, the other name and the NULL time.
  ASSERT_EQ(expected.size(), 1299u);
  EXPECT_EQ(Rows(all), expected);
}

struct T_RefusedRowCase
{
  const char* name;
  int64_t request;  // of the 1-minute period: -1 emptied (bulk), 0 checked; 1 tick rows instead of bars
  int rows;
  const char* constraint;
  const char* table;
};

const T_RefusedRowCase kRefusedRowCases[] = {
    {"BulkBars", -1, 1200, "ALTER TABLE \"KLine1\" ADD CONSTRAINT positive CHECK (volume >= 0)", "KLine1"},
    {"CheckedBars", 0, 1200, "ALTER TABLE \"KLine1\" ADD CONSTRAINT positive CHECK (volume >= 0)", "KLine1"},
    {"Ticks", 1, 1200, "ALTER TABLE \"Ticks\" ADD CONSTRAINT positive CHECK (volumecur >= 0)", "Ticks"},
};

// GoogleTest finds this by its name and prints the case's name with a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const T_RefusedRowCase& c, std::ostream* out) { *out << c.name; }

class RecordWriterBatchTest : public RecordWriterTest, public ::testing::WithParamInterface<T_RefusedRowCase>
{
protected:
  // The case's rows, the one at `bad` with a negative volume; bars in one answer, ticks in jobs of 100.
  void QueueRows(const T_RefusedRowCase& c, int bad)
  {
    if (c.request != 1) {
      CKLineArray bars = Bars(kDay0930, c.rows, 60);
      // A bad of -1 means that no row is spoiled, which is how the lost-commit test calls this.
      if (bad >= 0) bars[bad].m_fVolume = -5;
      m_Writer.Queue(KLineJob(TestMerch(), EKTBMinute, bars, 9));
      return;
    }
    // Full jobs of 100 are queued, so the number of rows has to be a multiple of 100; 1200 gives
    // twelve jobs. The index runs on across jobs, one second per tick, so every tick has its own
    // time.
    for (int job = 0; job < c.rows / 100; ++job) {
      std::vector<T_TimeSaleTick> ticks;
      for (int i = job * 100; i < job * 100 + 100; ++i)
        ticks.push_back(Tick(kDay0930 + CGmtTimeSpan(0, 0, 0, i), 100.0f, i == bad ? -5.0f : 1.0f, 700, 700, 0));
      m_Writer.Queue(MakeTickJob(TestMerch(), ticks, nullptr));
    }
  }
  std::vector<T_RecordPeriod> Periods(const T_RefusedRowCase& c)
  {
    // The request value 1 marks the tick case within these tests and is not handed on as a
    // period's request: the writer then starts with no period at all.
    return c.request == 1 ? std::vector<T_RecordPeriod>{} : std::vector<T_RecordPeriod>{Period(1, c.request)};
  }
};

// One row the table refuses in a batch of many: only that row is missing, and the log names it.
TEST_P(RecordWriterBatchTest, ARefusedRowCostsOnlyItself)
{
  const T_RefusedRowCase& c = GetParam();
  TempWorkDir folder;
  ASSERT_TRUE(m_Log.Create());
  Admin(m_Db, c.constraint);
  StartWriter(Periods(c));
  QueueRows(c, 777);
  Drain();
  EXPECT_EQ(Count(c.table), std::to_string(c.rows - 1));
  // Row 777 is 777 seconds after 09:30:00 for ticks, which is 12:57 later, and 777 minutes for
  // bars, which is 12 hours 57 minutes later.
  const std::string missing = c.request == 1 ? "2026-03-02 09:42:57" : "2026-03-02 22:27:00";
  EXPECT_EQ(AdminQuery(m_Db, "SELECT count(*) FROM \"" + std::string(c.table) + "\" WHERE \"time\" = '" + missing + "'"),
            "0");
  std::ifstream in(m_Log.GetPath());
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find(std::string(c.table) + " RB01 " + missing), std::string::npos) << log;
  EXPECT_TRUE(m_Wnd.m_aWarnings.empty());
}

// The answer of a batch's commit lost on the way (the server committed it): after the reconnect every row is
// there once.
TEST_P(RecordWriterBatchTest, ABatchWhoseCommitAnswerIsLostIsWrittenOnce)
{
  const T_RefusedRowCase& c = GetParam();
  platform::ManualClock clock(1000);
  clock.InstallAsTickSource();
  CPgCutProxy proxy(Cluster().Port());
  ASSERT_NE(proxy.Port(), 0);
  m_Setup.m_usPort = proxy.Port();
  StartWriter(Periods(c));
  // Armed after the writer has opened, so the cut falls while the rows are being written and not
  // during the start.
  proxy.Arm();
  QueueRows(c, -1);
  Drain(&clock);
  EXPECT_EQ(proxy.CutCount(), 1);
  EXPECT_GE(m_Writer.GetReconnectCount(), 1);
  EXPECT_EQ(Count(c.table), std::to_string(c.rows));
  // Together with the exact count this settles both sides: no row is missing and none is there
  // twice. It works for ticks as well, since theirs are a second apart.
  EXPECT_EQ(Doubles(c.table, "code, name, \"time\""), "0");
  m_Writer.Stop();
  platform::ManualClock::RestoreRealTicks();
}

INSTANTIATE_TEST_SUITE_P(Batches, RecordWriterBatchTest, ::testing::ValuesIn(kRefusedRowCases),
                         [](const ::testing::TestParamInfo<T_RefusedRowCase>& info) {
                           // The name becomes part of the test's name, so the cases need distinct
                           // names made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST_F(RecordWriterTest, AWrongPasswordIsReportedWithoutIt)
{
  TempWorkDir folder;
  ASSERT_TRUE(m_Log.Create());
  // Given to the log before the start, so the password is already known when the first line about
  // the failed login is written.
  m_Log.SetSecret(m_Setup.m_StrPassword + L"wrong");
  m_Setup.m_StrPassword += L"wrong";
  m_Setup.m_aPeriods = {};
  // Start is called directly because StartWriter insists on a successful open. It returns true
  // even here: the refused login is reported later, by the message with 0.
  ASSERT_TRUE(m_Writer.Start(m_Setup, m_Wnd.m_hWnd));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return m_Wnd.m_iOpened >= 0; }));
  EXPECT_EQ(m_Wnd.m_iOpened, 0);
  EXPECT_NE(m_Wnd.m_StrOpenError.Find(L"password authentication failed"), -1) << Utf8(m_Wnd.m_StrOpenError);
  EXPECT_EQ(m_Wnd.m_StrOpenError.Find(m_Setup.m_StrPassword), -1);
  m_Writer.Stop();
  std::ifstream in(m_Log.GetPath());
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("password authentication failed"), std::string::npos) << log;
  EXPECT_EQ(log.find(Utf8(m_Setup.m_StrPassword)), std::string::npos);
  // The keyword is looked for as well as the password, as it would show that a connection string
  // had reached the log.
  EXPECT_EQ(log.find("Pwd="), std::string::npos);
}

TEST(RecordLogTest, AnUnwritableLogIsReportedOnceAndWritingGoesOn)
{
  TempWorkDir folder;
  CRecordLog log;
  ASSERT_TRUE(log.Create());
  log.SetSecret(L"s3cret");
  std::vector<CString> reported;
  log.SetFailureHandler([&](const CString& name) { reported.push_back(name); });
  log.Write(L"开始 s3cret");
  std::ifstream in(log.GetPath());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("开始 ***"), std::string::npos) << text;
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  // A folder in the file's place.
  std::filesystem::remove(log.GetPath());
  // With a folder under the file's name the log cannot be opened for writing, whatever rights the
  // user has.
  std::filesystem::create_directory(log.GetPath());
  log.Write(L"one");
  log.Write(L"two");
  // Both lines count as failed, but the handler hears of the first alone, so a log that stays
  // unwritable does not bring a report for each line.
  EXPECT_EQ(log.GetFailedLines(), 2);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].Find(L"DbLog_"), 0);
}
