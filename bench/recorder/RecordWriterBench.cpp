// The recorder's writers against a real server: 1-minute bars of 10 instruments written (1) with the
// duplicate check off (prepared 50-row inserts into a table emptied at start), (2) with it on (query, then
// insert, one transaction per row), (3) quote and tick rows through the job queue; beside them the floor,
// the same rows loaded with COPY … FROM STDIN through libpq into identical tables.
//
//   build/bin/recorder_bench --benchmark_counters_tabular=true
//
// Each case reports rows per second; the bulk case also the time per 50-row statement.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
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
                        "CREATE TABLE copy_ticks (LIKE \"Ticks\" INCLUDING ALL)",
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

// (1) and (2): the bars of every instrument, one K-line answer each.
void RunBars(benchmark::State& state, int64_t request)
{
  if (!Db().m_Error.empty()) {
    state.SkipWithError(Db().m_Error.c_str());
    return;
  }
  const int perMerch = (int)state.range(0) / kMerchs;
  const CKLineArray bars = Bars(perMerch);
  CRecordLog log;
  for (auto _ : state) {
    state.PauseTiming();
    Psql("TRUNCATE \"KLine1\"");
    CRecordWriter writer(log);
    writer.Start(Setup(request), nullptr);
    while (!writer.IsConnected() && writer.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    for (int m = 0; m < kMerchs; ++m) {
      auto job = std::make_unique<T_RecordJob>();
      job->m_eKind = T_RecordJob::EKKLines;
      job->m_Merch = Merch(m);
      job->m_eBase = EKTBMinute;
      job->m_aBars.Copy(bars);
      job->m_bLoading = true;
      writer.Queue(std::move(job));
    }
    WaitDrained(writer);
    state.PauseTiming();
    writer.Stop();
    state.ResumeTiming();
  }
  const double rows = (double)perMerch * kMerchs;
  state.counters["rows/s"] = benchmark::Counter(rows * (double)state.iterations(), benchmark::Counter::kIsRate);
  if (request == -1)
    state.counters["s/stmt"] = benchmark::Counter(rows / (double)CRecordWriter::kChunkRows * (double)state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WriterBarsBulk(benchmark::State& state) { RunBars(state, -1); }
void BM_WriterBarsChecked(benchmark::State& state) { RunBars(state, 0); }

// (3): a quote and ten ticks per job pair, per instrument in turn.
void BM_WriterQuotesAndTicks(benchmark::State& state)
{
  if (!Db().m_Error.empty()) {
    state.SkipWithError(Db().m_Error.c_str());
    return;
  }
  const int rounds = (int)state.range(0);
  CRecordLog log;
  for (auto _ : state) {
    state.PauseTiming();
    Psql("TRUNCATE \"Report\"; TRUNCATE \"Ticks\"");
    CRecordWriter writer(log);
    T_RecordWriterSetup setup = Setup(0);
    setup.m_aPeriods.clear();
    writer.Start(setup, nullptr);
    while (!writer.IsConnected() && writer.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    for (int r = 0; r < rounds; ++r) {
      const T_RecordMerch merch = Merch(r % kMerchs);
      CRealtimePrice price;
      price.m_StrCode = merch.m_StrCode;
      price.m_fPriceNew = 3500.0f + (float)(r % 50);
      price.m_TimeCurrent = CMsTime(CGmtTime(kStart.GetTime() + r));
      writer.Queue(MakeQuoteJob(merch, price));
      std::vector<T_TimeSaleTick> ticks(10);
      for (int t = 0; t < 10; ++t) {
        CTick tick;
        tick.m_TimeCurrent = CMsTime(CGmtTime(kStart.GetTime() + r), (uint32_t)t);
        tick.m_fPrice = price.m_fPriceNew;
        tick.m_fVolume = 1;
        tick.m_fHold = 5000;
        ticks[(size_t)t].SetTick(tick);
        ticks[(size_t)t].m_fHoldPrev = 5000;
      }
      writer.Queue(MakeTickJob(merch, ticks, &price));
    }
    WaitDrained(writer);
    state.PauseTiming();
    writer.Stop();
    state.ResumeTiming();
  }
  state.counters["rows/s"] =
      benchmark::Counter((double)rounds * 11 * (double)state.iterations(), benchmark::Counter::kIsRate);
}

// The floor: COPY of the same bars (or ticks) through libpq.
void CopyRows(benchmark::State& state, bool ticks)
{
  T_BenchDb& db = Db();
  if (!db.m_Error.empty()) {
    state.SkipWithError(db.m_Error.c_str());
    return;
  }
  const std::string conninfo = "host=127.0.0.1 port=" + std::to_string(db.m_Cluster.Port()) +
                               " dbname=bench user=bench_user";
  setenv("PGPASSWORD", db.m_Password.c_str(), 1);
  PGconn* conn = PQconnectdb(conninfo.c_str());
  unsetenv("PGPASSWORD");
  if (PQstatus(conn) != CONNECTION_OK) {
    state.SkipWithError(PQerrorMessage(conn));
    PQfinish(conn);
    return;
  }
  const int rows = (int)state.range(0);
  const CKLineArray bars = Bars(rows / kMerchs);
  for (auto _ : state) {
    state.PauseTiming();
    PQclear(PQexec(conn, ticks ? "TRUNCATE copy_ticks" : "TRUNCATE copy_kline"));
    state.ResumeTiming();
    PQclear(PQexec(conn, ticks ? "COPY copy_ticks (name, code, priceclose, priceavg, volumecur, holddif, property, "
                                 "\"time\") FROM STDIN"
                               : "COPY copy_kline (code, name, \"time\", priceopen, pricehigh, pricelow, priceclose, "
                                 "priceavg, volume, hold, ma1, ma2, ma3) FROM STDIN"));
    std::string buffer;
    for (int m = 0; m < kMerchs; ++m) {
      const T_RecordMerch merch = Merch(m);
      const std::string code = platform::WideToUtf8(merch.m_StrCode.GetString());
      const std::string name = platform::WideToUtf8(merch.m_StrName.GetString());
      for (int i = 0; i < bars.GetSize(); ++i) {
        const CKLine& b = bars[i];
        const std::string time = platform::WideToUtf8(FormatMarketTime(b.m_TimeCurrent).GetString());
        char line[512];
        if (ticks)
          std::snprintf(line, sizeof(line), "%s\t%s\t%.2f\t%.2f\t%.2f\t-\t-\t%s\n", name.c_str(), code.c_str(),
                        b.m_fPriceClose, b.m_fPriceAvg, b.m_fVolume, time.c_str());
        else
          std::snprintf(line, sizeof(line), "%s\t%s\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\n",
                        code.c_str(), name.c_str(), time.c_str(), b.m_fPriceOpen, b.m_fPriceHigh, b.m_fPriceLow,
                        b.m_fPriceClose, b.m_fPriceAvg, b.m_fVolume, b.m_fHold, b.m_fPriceClose, b.m_fPriceClose,
                        b.m_fPriceClose);
        buffer += line;
        if (buffer.size() > 60000) {
          PQputCopyData(conn, buffer.data(), (int)buffer.size());
          buffer.clear();
        }
      }
    }
    if (!buffer.empty()) PQputCopyData(conn, buffer.data(), (int)buffer.size());
    PQputCopyEnd(conn, nullptr);
    PQclear(PQgetResult(conn));
  }
  PQfinish(conn);
  state.counters["rows/s"] = benchmark::Counter((double)rows * (double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_CopyBars(benchmark::State& state) { CopyRows(state, false); }
void BM_CopyTicks(benchmark::State& state) { CopyRows(state, true); }

}  // namespace

BENCHMARK(BM_WriterBarsBulk)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_WriterBarsChecked)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WriterQuotesAndTicks)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CopyBars)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CopyTicks)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
