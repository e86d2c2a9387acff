// The recorder's writers against a real server: 1-minute bars of 10 instruments written (1) with the
// duplicate check off (50-row inserts into a table emptied at start), (2) with it on (update-or-insert), and
// a year of one instrument's minute bars so, (3) quote and tick rows through the job queue; beside each the
// floor, the same rows loaded with COPY … FROM STDIN through libpq into identical tables.
//
//   build/bin/recorder_bench --benchmark_counters_tabular=true
//
// Each writer case reports its rows per second, the floor's rows per second on the very rows it wrote (made
// by the writer's own row functions, loaded by COPY in the same run) and "x_copy", how many times longer the
// writer took than COPY; the bulk case also the time per 50-row statement.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "features/recorder/RecordLog.h"
#include "features/recorder/RecordWriter.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempPgCluster.h"

namespace {

constexpr int kMerchs = 10;
const CGmtTime kStart(2026, 3, 2, 9, 30, 0);

struct T_BenchDb
{
  CTempPgCluster m_Cluster;
  std::string m_Error;
  std::string m_Password = "bench;{pw}" + CTempPgCluster::DrawSecret().substr(0, 8);

  T_BenchDb()
  {
    m_Error = m_Cluster.Start("recorder-bench");
    if (m_Error.empty()) m_Error = m_Cluster.CreateDatabase("bench", "bench_user", m_Password);
    std::string output;
    if (m_Error.empty() &&
        !m_Cluster.Psql("bench",
                        "CREATE TABLE copy_kline (LIKE \"KLine1\" INCLUDING ALL); "
                        "CREATE TABLE copy_ticks (LIKE \"Ticks\" INCLUDING ALL); "
                        "CREATE TABLE copy_report (LIKE \"Report\" INCLUDING ALL); "
                        "GRANT ALL ON copy_kline, copy_ticks, copy_report TO bench_user",
                        output))
      m_Error = output;
  }
};

T_BenchDb& Db()
{
  static T_BenchDb db;
  return db;
}

T_RecordMerch Merch(int i)
{
  T_RecordMerch m;
  m.m_iMarketId = 2001;
  m.m_StrCode.Format(L"RB%02d", i);
  m.m_StrName.Format(L"螺纹%02d", i);
  m.m_iDecimals = 2;
  return m;
}

CKLineArray Bars(int count)
{
  CKLineArray bars;
  bars.SetSize(count);
  for (int i = 0; i < count; ++i) {
    CKLine& b = bars[i];
    b.m_TimeCurrent = CGmtTime(kStart.GetTime() + (int64_t)i * 60);
    b.m_fPriceClose = 3500.0f + (float)(i % 97);
    b.m_fPriceOpen = b.m_fPriceClose - 1;
    b.m_fPriceHigh = b.m_fPriceClose + 2;
    b.m_fPriceLow = b.m_fPriceClose - 2;
    b.m_fPriceAvg = b.m_fPriceClose;
    b.m_fVolume = (float)(100 + i % 50);
    b.m_fHold = (float)(5000 + i % 300);
  }
  return bars;
}

T_RecordWriterSetup Setup(int64_t request)
{
  T_BenchDb& db = Db();
  T_RecordWriterSetup s;
  s.m_StrServer = L"127.0.0.1";
  s.m_usPort = db.m_Cluster.Port();
  s.m_StrDatabase = L"bench";
  s.m_StrUser = L"bench_user";
  s.m_StrPassword = platform::Utf8ToWide(db.m_Password).c_str();
  T_RecordPeriod p;
  p.m_iValue = 1;
  p.m_TimeRequest = CGmtTime(request);
  p.m_StrTableName = L"KLine1";
  E_KLineTypeBase base = EKTBCount;
  GetRecordPeriodInfo(1, p.m_iIntervalKind, base, p.m_iMultiple);
  p.m_iBaseType = (int)base;
  s.m_aPeriods.push_back(p);
  s.m_aiMaParams[0] = 5;
  s.m_aiMaParams[1] = 10;
  s.m_aiMaParams[2] = 20;
  return s;
}

void WaitDrained(CRecordWriter& writer)
{
  while (writer.GetPendingCount() > 0 && writer.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void Psql(const std::string& sql)
{
  std::string output;
  Db().m_Cluster.Psql("bench", sql, output);
}

// Every case, the floor and the writer, starts from the same server: what earlier work left dirty (pages of
// the 16 MB shared buffers, the kernel's page cache of the cluster's files) is written out first, outside the
// clock. Without it a case paid for the writes of the cases before it (the full run was slower than a case
// alone) and the writer for the rows COPY had loaded just before it.
void SettleServer()
{
  Psql("CHECKPOINT");
  const int folder = ::open(Db().m_Cluster.Folder().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder < 0) return;
  ::syncfs(folder);
  ::close(folder);
}

// A libpq connection to the bench database; nullptr (with the reason) when it cannot be had.
PGconn* CopyConnection(std::string& error)
{
  T_BenchDb& db = Db();
  const std::string conninfo =
      "host=127.0.0.1 port=" + std::to_string(db.m_Cluster.Port()) + " dbname=bench user=bench_user";
  setenv("PGPASSWORD", db.m_Password.c_str(), 1);
  PGconn* conn = PQconnectdb(conninfo.c_str());
  unsetenv("PGPASSWORD");
  if (PQstatus(conn) == CONNECTION_OK) return conn;
  error = PQerrorMessage(conn);
  PQfinish(conn);
  return nullptr;
}

// A value in COPY's text form: NULL as \N, backslash, tab and line breaks escaped.
void AppendCopyValue(std::string& line, const T_DbValue& value)
{
  if (value.isNull) {
    line += "\\N";
    return;
  }
  for (char c : platform::WideToUtf8(value.text)) {
    if (c == '\\' || c == '\t' || c == '\n' || c == '\r') {
      line += '\\';
      c = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
    }
    line += c;
  }
}

// The seconds COPY takes to load the rows into the emptied table, making them (with the writer's own row
// functions, as the writer does) and turning their texts into COPY's form included; the column list in the
// rows' order. Negative when it failed.
double CopySeconds(PGconn* conn, const std::string& table, const std::string& columns,
                   const std::function<std::vector<T_DbRow>()>& makeRows)
{
  PQclear(PQexec(conn, ("TRUNCATE " + table).c_str()));
  const auto start = std::chrono::steady_clock::now();
  const std::vector<T_DbRow> rows = makeRows();
  PGresult* begin = PQexec(conn, ("COPY " + table + " (" + columns + ") FROM STDIN").c_str());
  const bool started = PQresultStatus(begin) == PGRES_COPY_IN;
  if (!started) std::fprintf(stderr, "COPY into %s: %s\n", table.c_str(), PQresultErrorMessage(begin));
  PQclear(begin);
  if (!started) return -1;
  std::string buffer;
  for (const T_DbRow& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) buffer += '\t';
      AppendCopyValue(buffer, row[c]);
    }
    buffer += '\n';
    if (buffer.size() > 60000) {
      PQputCopyData(conn, buffer.data(), (int)buffer.size());
      buffer.clear();
    }
  }
  if (!buffer.empty()) PQputCopyData(conn, buffer.data(), (int)buffer.size());
  PQputCopyEnd(conn, nullptr);
  PGresult* end = PQgetResult(conn);
  const bool ok = PQresultStatus(end) == PGRES_COMMAND_OK;
  if (!ok) std::fprintf(stderr, "COPY into %s: %s\n", table.c_str(), PQresultErrorMessage(end));
  PQclear(end);
  if (!ok) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ColumnList(const wchar_t* const* columns, int count)
{
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i) list += ", ";
    list += platform::WideToUtf8(columns[i]);
  }
  return list;
}

// The writer's seconds over all iterations beside COPY's on the same rows, as counters.
void ReportBesideCopy(benchmark::State& state, double rows, double writerSeconds, double copySeconds)
{
  state.counters["rows/s"] = benchmark::Counter(rows * (double)state.iterations(), benchmark::Counter::kIsRate);
  if (copySeconds <= 0) return;
  state.counters["copy_rows/s"] = rows * (double)state.iterations() / copySeconds;
  state.counters["x_copy"] = writerSeconds / copySeconds;
}

// (1) and (2): the bars of every instrument, one K-line answer each.
void RunBars(benchmark::State& state, int64_t request, int merchs = kMerchs)
{
  if (!Db().m_Error.empty()) {
    state.SkipWithError(Db().m_Error.c_str());
    return;
  }
  const int perMerch = (int)state.range(0) / merchs;
  const CKLineArray bars = Bars(perMerch);
  const T_RecordWriterSetup setup = Setup(request);
  auto makeRows = [&] {
    std::vector<T_DbRow> rows;
    for (int m = 0; m < merchs; ++m) {
      const T_RecordMerch merch = Merch(m);
      std::vector<float> ma[3];
      MakeMovingAverages(bars, setup.m_aiMaParams, ma);
      for (int i = 0; i < perMerch; ++i)
        rows.push_back(MakeKLineRow(merch, bars[i], ma[0][(size_t)i], ma[1][(size_t)i], ma[2][(size_t)i]));
    }
    return rows;
  };
  std::string error;
  PGconn* conn = CopyConnection(error);
  if (!conn) {
    state.SkipWithError(error.c_str());
    return;
  }
  CRecordLog log;
  double writerSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SettleServer();
    copySeconds += CopySeconds(conn, "copy_kline", ColumnList(kKLineColumns, 13), makeRows);
    Psql("TRUNCATE \"KLine1\"");
    SettleServer();
    CRecordWriter writer(log);
    writer.Start(setup, nullptr);
    while (!writer.IsConnected() && writer.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int m = 0; m < merchs; ++m) {
      auto job = std::make_unique<T_RecordJob>();
      job->m_eKind = T_RecordJob::EKKLines;
      job->m_Merch = Merch(m);
      job->m_eBase = EKTBMinute;
      job->m_aBars.Copy(bars);
      job->m_bLoading = true;
      writer.Queue(std::move(job));
    }
    WaitDrained(writer);
    writerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    writer.Stop();
    state.ResumeTiming();
  }
  PQfinish(conn);
  const double count = (double)perMerch * merchs;
  ReportBesideCopy(state, count, writerSeconds, copySeconds);
  if (request == -1)
    state.counters["s/stmt"] = benchmark::Counter(count / (double)CRecordWriter::kChunkRows * (double)state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WriterBarsBulk(benchmark::State& state) { RunBars(state, -1); }
void BM_WriterBarsChecked(benchmark::State& state) { RunBars(state, 0); }
// A year of minute bars of one instrument in one answer, checked.
void BM_WriterYearOfBarsChecked(benchmark::State& state) { RunBars(state, 0, 1); }

// (3): a quote and ten ticks per job pair, per instrument in turn.
void BM_WriterQuotesAndTicks(benchmark::State& state)
{
  if (!Db().m_Error.empty()) {
    state.SkipWithError(Db().m_Error.c_str());
    return;
  }
  const int rounds = (int)state.range(0);
  // The jobs of every round, made before the clock runs; and the same rows for the floor.
  std::vector<T_RecordMerch> merchs;
  std::vector<CRealtimePrice> prices;
  std::vector<std::vector<T_TimeSaleTick>> ticks;
  for (int r = 0; r < rounds; ++r) {
    merchs.push_back(Merch(r % kMerchs));
    CRealtimePrice price;
    price.m_StrCode = merchs.back().m_StrCode;
    price.m_fPriceNew = 3500.0f + (float)(r % 50);
    price.m_TimeCurrent = CMsTime(CGmtTime(kStart.GetTime() + r));
    prices.push_back(price);
    std::vector<T_TimeSaleTick> round(10);
    for (int t = 0; t < 10; ++t) {
      CTick tick;
      tick.m_TimeCurrent = CMsTime(CGmtTime(kStart.GetTime() + r), (uint32_t)t);
      tick.m_fPrice = price.m_fPriceNew;
      tick.m_fVolume = 1;
      tick.m_fHold = 5000;
      round[(size_t)t].SetTick(tick);
      round[(size_t)t].m_fHoldPrev = 5000;
    }
    ticks.push_back(std::move(round));
  }
  std::string error;
  PGconn* conn = CopyConnection(error);
  if (!conn) {
    state.SkipWithError(error.c_str());
    return;
  }
  CRecordLog log;
  double writerSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SettleServer();
    copySeconds += CopySeconds(conn, "copy_report", ColumnList(kReportColumns, 18),
                               [&] {
                                 std::vector<T_DbRow> rows;
                                 for (int r = 0; r < rounds; ++r)
                                   rows.push_back(MakeQuoteRow(merchs[(size_t)r], prices[(size_t)r]));
                                 return rows;
                               }) +
                   CopySeconds(conn, "copy_ticks", ColumnList(kTickColumns, 8), [&] {
                     std::vector<T_DbRow> rows;
                     for (int r = 0; r < rounds; ++r)
                       for (const T_TimeSaleTick& tick : ticks[(size_t)r])
                         rows.push_back(MakeTickRow(merchs[(size_t)r], tick, &prices[(size_t)r]));
                     return rows;
                   });
    Psql("TRUNCATE \"Report\"; TRUNCATE \"Ticks\"");
    SettleServer();
    CRecordWriter writer(log);
    T_RecordWriterSetup setup = Setup(0);
    setup.m_aPeriods.clear();
    writer.Start(setup, nullptr);
    while (!writer.IsConnected() && writer.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
      writer.Queue(MakeQuoteJob(merchs[(size_t)r], prices[(size_t)r]));
      writer.Queue(MakeTickJob(merchs[(size_t)r], ticks[(size_t)r], &prices[(size_t)r]));
    }
    WaitDrained(writer);
    writerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    writer.Stop();
    state.ResumeTiming();
  }
  PQfinish(conn);
  ReportBesideCopy(state, (double)rounds * 11, writerSeconds, copySeconds);
}

}  // namespace

BENCHMARK(BM_WriterBarsBulk)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_WriterBarsChecked)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Three rounds: a single COPY of these rows was seen anywhere from 0.5 to 1.1 s on the shared machine, and the
// ratio is taken over the sums.
BENCHMARK(BM_WriterYearOfBarsChecked)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WriterQuotesAndTicks)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
