#include "features/recorder/RecordWriter.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <unordered_set>

#include "features/recorder/RecordLog.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "platform/core/Clock.h"

namespace {

// How long one wait slice lasts, so that the tick clock (which tests drive) is read often enough.
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

CString RecordColumnList(const T_TableWrite& w)
{
  CString list;
  for (int i = 0; i < w.m_iColumns; ++i) {
    if (i) list += L", ";
    list += w.m_pColumns[i];
  }
  return list;
}

CString RecordIdentityCondition(const T_TableWrite& w)
{
  CString condition;
  for (size_t i = 0; i < w.m_aIdentity.size(); ++i) {
    if (i) condition += L" AND ";
    condition += w.m_pColumns[w.m_aIdentity[i]];
    condition += L" = ?";
  }
  return condition;
}

int RecordColumnIndex(const T_TableWrite& w, const wchar_t* column)
{
  for (int i = 0; i < w.m_iColumns; ++i)
    if (std::wcscmp(w.m_pColumns[i], column) == 0) return i;
  return -1;
}

// A number as the server gives it back: without the zeros ending its decimals (its scale is the text's).
std::wstring NormalNumberText(const wchar_t* text)
{
  std::wstring number(text);
  if (number.find(L'.') == std::wstring::npos) return number;
  while (!number.empty() && number.back() == L'0') number.pop_back();
  if (!number.empty() && number.back() == L'.') number.pop_back();
  return number;
}

// The key of a tick row: its time, price, volume, hold change and nature (null numbers marked apart).
std::wstring HeldTickKey(const std::wstring& time, const wchar_t* price, const wchar_t* volume, const wchar_t* holdDif,
                         const wchar_t* nature)
{
  std::wstring key = time;
  for (const wchar_t* number : {price, volume}) {
    key += L'\x1F';
    key += number ? NormalNumberText(number) : std::wstring(1, L'\x1E');
  }
  for (const wchar_t* text : {holdDif, nature}) {
    key += L'\x1F';
    if (text) key += text;
  }
  return key;
}

bool IsRecordIdentity(const T_TableWrite& w, int column)
{
  return std::find(w.m_aIdentity.begin(), w.m_aIdentity.end(), column) != w.m_aIdentity.end();
}

CString RecordRowText(const T_DbRow& row, int column)
{
  if (column < 0 || column >= (int)row.size() || row[(size_t)column].isNull) return CString();
  return CString(row[(size_t)column].text.c_str());
}

// One value as an element of an array's text, every element quoted:
//   {"v1","v2",NULL,...}   a NULL unquoted; inside the quotes '"' and '\' follow a '\'
// (a quoted element keeps blanks, commas, braces and the word NULL as they stand).
void AppendUpsertElement(std::wstring& out, const T_DbValue& value)
{
  if (value.isNull) {
    out += L"NULL";
    return;
  }
  out += L'"';
  const std::wstring& text = value.text;
  // Numbers and times hold no quote or backslash: they go in whole.
  if (std::none_of(text.begin(), text.end(), [](wchar_t c) { return c == L'"' || c == L'\\'; })) {
    out += text;
  } else {
    for (wchar_t c : text) {
      if (c == L'"' || c == L'\\') out += L'\\';
      out += c;
    }
  }
  out += L'"';
}

}  // namespace

namespace {

// A job of rows made on the UI thread, for one table.
std::unique_ptr<T_RecordJob> RecordRowsJob(const T_RecordMerch& merch, T_TableWrite::E_Mode mode, const wchar_t* table,
                                     const wchar_t* const* columns, int columnCount)
{
  auto job = std::make_unique<T_RecordJob>();
  job->m_eKind = T_RecordJob::EKRows;
  job->m_Merch = merch;
  T_TableWrite w;
  w.m_eMode = mode;
  w.m_StrTable = table;
  w.m_pColumns = columns;
  w.m_iColumns = columnCount;
  job->m_aWrites.push_back(std::move(w));
  return job;
}

}  // namespace

std::unique_ptr<T_RecordJob> MakeQuoteJob(const T_RecordMerch& merch, const CRealtimePrice& price)
{
  auto job = RecordRowsJob(merch, T_TableWrite::EMUpsert, L"Report", kReportColumns, 18);
  job->m_bQuote = true;
  job->m_aWrites[0].m_aIdentity = {0, 1};
  job->m_aWrites[0].m_aRows.push_back(MakeQuoteRow(merch, price));
  return job;
}

std::unique_ptr<T_RecordJob> MakeTickJob(const T_RecordMerch& merch, const std::vector<T_TimeSaleTick>& ticks,
                                         const CRealtimePrice* price)
{
  auto job = RecordRowsJob(merch, T_TableWrite::EMInsert, L"Ticks", kTickColumns, 8);
  job->m_aWrites[0].m_bLeaveOutHeld = true;
  for (const T_TimeSaleTick& tick : ticks) job->m_aWrites[0].m_aRows.push_back(MakeTickRow(merch, tick, price));
  return job;
}

CRecordWriter::CRecordWriter(CRecordLog& log) : m_Log(log) {}

CRecordWriter::~CRecordWriter() { Stop(); }

// ---- statements (table and column names come from the system only) ----

CString CRecordWriter::InsertSql(const T_TableWrite& w, size_t rows)
{
  CString one = L"(";
  for (int i = 0; i < w.m_iColumns; ++i) one += i ? L", ?" : L"?";
  one += L")";
  CString sql = L"INSERT INTO \"" + w.m_StrTable + L"\" (" + RecordColumnList(w) + L") VALUES ";
  for (size_t r = 0; r < rows; ++r) {
    if (r) sql += L", ";
    sql += one;
  }
  return sql;
}

CString CRecordWriter::UpsertSql(const T_TableWrite& w, const T_DbRow& types)
{
  // Each column's values arrive as one array, cast to the array type of the value type the first row binds
  // with (every row of a batch has the same types), and unnested side by side: the driver and the server
  // handle one parameter per column whatever the row count, and the statement's text is the same for any
  // count, so one prepared statement serves a table. The ordinal of each row tells the insert which rows the
  // update found.
  CString arrays, set, matched, picked;
  for (int i = 0; i < w.m_iColumns; ++i) {
    const CString column = w.m_pColumns[i];
    const platform::db::ParamType type =
        i < (int)types.size() ? types[(size_t)i].type : platform::db::ParamType::Text;
    if (i) {
      arrays += L", ";
      picked += L", ";
    }
    arrays += type == platform::db::ParamType::Numeric     ? L"CAST(? AS numeric[])"
              : type == platform::db::ParamType::Timestamp ? L"CAST(? AS timestamp[])"
                                                           : L"CAST(? AS text[])";
    picked += L"v." + column;
    if (IsRecordIdentity(w, i)) continue;
    if (!set.IsEmpty()) set += L", ";
    set += column + L" = v." + column;
  }
  for (size_t k = 0; k < w.m_aIdentity.size(); ++k) {
    const CString column = w.m_pColumns[w.m_aIdentity[k]];
    if (k) matched += L" AND ";
    matched += L"t." + column + L" = v." + column;
  }
  const CString columns = RecordColumnList(w);
  return L"WITH v (" + columns + L", row_ordinal) AS (SELECT * FROM unnest(" + arrays +
         L") WITH ORDINALITY), u AS (UPDATE \"" + w.m_StrTable + L"\" AS t SET " + set + L" FROM v WHERE " +
         matched + L" RETURNING v.row_ordinal) INSERT INTO \"" + w.m_StrTable + L"\" (" + columns + L") SELECT " +
         picked + L" FROM v WHERE v.row_ordinal NOT IN (SELECT row_ordinal FROM u)";
}

std::vector<T_DbValue> CRecordWriter::UpsertValues(const T_TableWrite& w, size_t first, size_t count)
{
  const size_t columns = (size_t)w.m_iColumns;
  std::vector<T_DbValue> values(columns);
  for (size_t i = 0; i < columns; ++i) {
    values[i].text.reserve(2 + count * (w.m_aRows[first][i].text.size() + 4));
    values[i].text += L'{';
  }
  // Row by row, each row's values side by side in memory.
  for (size_t r = first; r < first + count; ++r) {
    const T_DbRow& row = w.m_aRows[r];
    for (size_t i = 0; i < columns; ++i) {
      if (r > first) values[i].text += L',';
      AppendUpsertElement(values[i].text, row[i]);
    }
  }
  for (T_DbValue& value : values) value.text += L'}';
  return values;
}

CString CRecordWriter::QuerySql(const T_TableWrite& w)
{
  return L"SELECT " + RecordColumnList(w) + L" FROM \"" + w.m_StrTable + L"\" WHERE " + RecordIdentityCondition(w);
}

CString CRecordWriter::UpdateSql(const T_TableWrite& w)
{
  CString set;
  for (int i = 0; i < w.m_iColumns; ++i) {
    if (IsRecordIdentity(w, i)) continue;
    if (!set.IsEmpty()) set += L", ";
    set += w.m_pColumns[i];
    set += L" = ?";
  }
  return L"UPDATE \"" + w.m_StrTable + L"\" SET " + set + L" WHERE " + RecordIdentityCondition(w);
}

// ---- life (UI thread) ----

bool CRecordWriter::Start(const T_RecordWriterSetup& setup, HWND target)
{
  Stop();
  m_Setup = setup;
  m_hTarget = target;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStop = false;
    m_Queue.clear();
  }
  m_iReconnects = 0;
  m_aWarnedTables.clear();
  m_aHeldAsked.clear();
  m_mapHeldTicks.clear();
  m_pDataBase = std::make_unique<CDataBase>();
  m_pDataBase->SetDriver(setup.m_StrDriver);
  m_pDataBase->SetLoginTimeout(setup.m_iLoginTimeout);
  m_pDataBase->SetConnectionInfo(setup.m_StrServer, CString(), setup.m_usPort, setup.m_StrDatabase, setup.m_StrUser,
                                 setup.m_StrPassword);
  if (!m_Thread.Start([this] { return Run(); })) {
    m_pDataBase.reset();
    return false;
  }
  return true;
}

void CRecordWriter::Stop()
{
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStop = true;
    m_Queue.clear();
  }
  m_Wake.notify_all();
  if (m_pDataBase) m_pDataBase->Cancel();
  m_Thread.Join();
  m_pDataBase.reset();
  m_bConnected = false;
}

void CRecordWriter::Queue(std::unique_ptr<T_RecordJob> job)
{
  if (!job) return;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_bStop) return;
    if (job->m_bQuote)
      for (auto& queued : m_Queue)
        if (queued->m_bQuote && queued->m_Merch.m_StrCode == job->m_Merch.m_StrCode &&
            queued->m_Merch.m_iMarketId == job->m_Merch.m_iMarketId) {
          queued = std::move(job);
          return;
        }
    m_Queue.push_back(std::move(job));
  }
  m_Wake.notify_one();
}

size_t CRecordWriter::GetPendingCount() const
{
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Queue.size() + (m_bRunningJob ? 1 : 0);
}

// ---- the thread ----

bool CRecordWriter::StopRequested()
{
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_bStop;
}

std::unique_ptr<T_RecordJob> CRecordWriter::WaitForJob()
{
  std::unique_lock<std::mutex> lock(m_Lock);
  m_Wake.wait(lock, [this] { return m_bStop || !m_Queue.empty(); });
  if (m_bStop) return nullptr;
  std::unique_ptr<T_RecordJob> job = std::move(m_Queue.front());
  m_Queue.pop_front();
  // Quote and tick rows queued one after another are written as one job: their rows share the statements.
  // K-line jobs keep their place between them.
  if (job->m_eKind == T_RecordJob::EKRows) {
    size_t rows = 0;
    for (const T_TableWrite& w : job->m_aWrites) rows += w.m_aRows.size();
    while (!m_Queue.empty() && m_Queue.front()->m_eKind == T_RecordJob::EKRows && rows < kMergeRows) {
      for (T_TableWrite& from : m_Queue.front()->m_aWrites) {
        rows += from.m_aRows.size();
        auto into = std::find_if(job->m_aWrites.begin(), job->m_aWrites.end(), [&](const T_TableWrite& w) {
          return w.m_eMode == from.m_eMode && w.m_StrTable == from.m_StrTable;
        });
        if (into == job->m_aWrites.end())
          job->m_aWrites.push_back(std::move(from));
        else
          into->m_aRows.insert(into->m_aRows.end(), std::make_move_iterator(from.m_aRows.begin()),
                               std::make_move_iterator(from.m_aRows.end()));
      }
      m_Queue.pop_front();
    }
  }
  m_bRunningJob = true;
  return job;
}

bool CRecordWriter::WaitUntil(uint64_t tickMs)
{
  std::unique_lock<std::mutex> lock(m_Lock);
  while (!m_bStop && platform::TickMilliseconds() < tickMs) m_Wake.wait_for(lock, kWaitSlice);
  return !m_bStop;
}

void CRecordWriter::Post(UINT message, WPARAM wParam, const CString* text)
{
  if (!m_hTarget || !::PostMessage(m_hTarget, message, wParam, (LPARAM)text)) delete text;
}

void CRecordWriter::Warn(const CString& text) { Post(UM_Recorder_Warning, 0, new CString(text)); }

unsigned CRecordWriter::Run()
{
  CDataBase& db = *m_pDataBase;
  if (!db.Open(-1)) {
    m_Log.Write(L"数据库初始化失败: " + db.GetLastErrorText());
    Post(UM_Recorder_Opened, 0, new CString(db.GetLastErrorText()));
    return 1;
  }
  m_bConnected = true;
  Post(UM_Recorder_Opened, 1, nullptr);
  for (const T_RecordPeriod& period : m_Setup.m_aPeriods) {
    if (period.m_TimeRequest.GetTime() != -1) continue;
    m_Log.Write(L"请求时间为 -1, 先删除表中所有内容. 全部重写. " + period.m_StrTableName);
    if (!db.Execute(L"TRUNCATE TABLE \"" + period.m_StrTableName + L"\"")) m_Log.Write(db.GetLastErrorText());
  }

  uint64_t reconnectDelay = 0;
  uint64_t reconnectAt = 0;
  bool noRoomShown = false;
  // From a lost connection until a job is written again (a reopened link that fails at once is the same
  // outage).
  bool outage = false;
  std::unique_ptr<T_RecordJob> job;
  for (;;) {
    if (!job) {
      job = WaitForJob();
      if (!job) break;
    }
    if (!m_bConnected) {
      if (!WaitUntil(reconnectAt)) break;
      if (db.ReconnectOnError(true)) {
        m_bConnected = true;
        reconnectDelay = 0;
        m_Log.Write(L"数据库重新连接成功");
      } else {
        reconnectDelay = reconnectDelay == 0 ? 1000 : std::min(reconnectDelay * 2, kMaxReconnectDelayMs);
        reconnectAt = platform::TickMilliseconds() + reconnectDelay;
        continue;
      }
    }
    if (!job->m_bPrepared) Prepare(*job);
    const E_Result result = RunJob(*job);
    if (StopRequested()) break;
    if (result == ERDone) {
      noRoomShown = false;
      if (outage) {
        outage = false;
        Post(UM_Recorder_Connection, 1, nullptr);
      }
      if (job->m_eKind == T_RecordJob::EKKLines && m_hTarget) {
        bool refused = false;
        for (const T_TableWrite& w : job->m_aWrites) refused = refused || w.m_iRefused > 0;
        ::PostMessage(m_hTarget, UM_Recorder_KLinesWritten, (WPARAM)job->m_iSerial,
                      (job->m_bLoading ? kWrittenLoading : 0) | (refused ? kWrittenIncomplete : 0));
      }
      job.reset();
      std::lock_guard<std::mutex> lock(m_Lock);
      m_bRunningJob = false;
      continue;
    }
    ++m_iReconnects;
    if (result == ERLost) {
      m_Log.Write(L"数据库连接断开, 重新连接: " + db.GetLastErrorText());
      if (!outage) {
        outage = true;
        Post(UM_Recorder_Connection, 0, new CString(db.GetLastErrorText()));
      }
      db.Close();
      m_bConnected = false;
      reconnectAt = platform::TickMilliseconds();
      continue;
    }
    // No room on the server: the job waits at the head of the queue.
    const CString text = db.GetLastServerText();
    m_Log.Write(L"数据库空间不足, 记录暂停: " + db.GetLastErrorText());
    if (!noRoomShown) {
      CString box;
      box.Format(L"数据库空间不足，记录暂停：%s", text);
      Warn(box);
      noRoomShown = true;
    }
    if (!WaitUntil(platform::TickMilliseconds() + kNoRoomRetryMs)) break;
  }
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bRunningJob = false;
  }
  db.Close();
  m_bConnected = false;
  return 0;
}

// ---- making the rows of K-line jobs ----

void CRecordWriter::AddBarWrite(T_RecordJob& job, const T_RecordMerch& merch, const T_RecordPeriod& period,
                                const CKLineArray& base, bool lastOnly, T_TableWrite::E_Mode mode)
{
  CKLineArray bars;
  if (!MakePeriodBars(period, merch, base, bars) || bars.GetSize() == 0) {
    m_Log.Write(L"没有找到源K 线数据, 这种情况不应该发生! " + period.m_StrTableName + L" " + merch.m_StrCode);
    return;
  }
  std::vector<float> ma[3];
  MakeMovingAverages(bars, m_Setup.m_aiMaParams, ma);
  T_TableWrite w;
  w.m_eMode = mode;
  w.m_StrTable = period.m_StrTableName;
  w.m_pColumns = kKLineColumns;
  w.m_iColumns = 13;
  w.m_aIdentity = {0, 1, 2};
  const int count = (int)bars.GetSize();
  for (int i = lastOnly ? count - 1 : 0; i < count; ++i)
    w.m_aRows.push_back(MakeKLineRow(merch, bars[i], ma[0][(size_t)i], ma[1][(size_t)i], ma[2][(size_t)i]));
  // The timed record's bars of every instrument for one table share that table's batches.
  for (T_TableWrite& into : job.m_aWrites)
    if (into.m_eMode == mode && into.m_StrTable == w.m_StrTable) {
      into.m_aRows.insert(into.m_aRows.end(), std::make_move_iterator(w.m_aRows.begin()),
                          std::make_move_iterator(w.m_aRows.end()));
      return;
    }
  job.m_aWrites.push_back(std::move(w));
}

void CRecordWriter::Prepare(T_RecordJob& job)
{
  job.m_bPrepared = true;
  if (job.m_eKind == T_RecordJob::EKKLines) {
    if (job.m_aBars.GetSize() == 0) {
      m_Log.Write(job.m_Merch.m_StrCode + L" 商品K 线数据为空, 跳过");
      return;
    }
    for (const T_RecordPeriod& period : m_Setup.m_aPeriods) {
      if (period.m_iBaseType != (int)job.m_eBase) continue;
      // The real-time bars feed only the periods that take their base bars as they are.
      if (job.m_bRealTime && period.m_iMultiple != 1) continue;
      const bool check = job.m_bInitialLoaded || period.m_TimeRequest.GetTime() != -1;
      AddBarWrite(job, job.m_Merch, period, job.m_aBars, job.m_bInitialLoaded,
                  check ? T_TableWrite::EMUpsert : T_TableWrite::EMBulk);
    }
    return;
  }
  if (job.m_eKind == T_RecordJob::EKTimedRecord) {
    for (const T_RecordJob::T_Cached& cached : job.m_aCached)
      for (const T_RecordPeriod& period : m_Setup.m_aPeriods)
        if (period.m_iBaseType == (int)cached.m_eBase && cached.m_aBars.GetSize() > 0)
          AddBarWrite(job, cached.m_Merch, period, cached.m_aBars, true, T_TableWrite::EMUpsert);
  }
}

// ---- running ----

CRecordWriter::E_Failure CRecordWriter::Classify()
{
  CDataBase& db = *m_pDataBase;
  const std::string& state = db.GetLastSqlState();
  if (platform::db::IsConnectionState(state) || db.IsConnectionLost()) return EFLost;
  if (state.compare(0, 2, "53") == 0) return EFNoRoom;
  if (state.compare(0, 2, "22") == 0 || state.compare(0, 2, "23") == 0) return EFData;
  return EFOther;
}

void CRecordWriter::WarnOncePerTable(const T_TableWrite& w, const CString& error)
{
  if (m_aWarnedTables.insert(w.m_StrTable.GetString()).second) Warn(error);
}

void CRecordWriter::LogDropped(T_TableWrite& w, size_t index, const wchar_t* what)
{
  ++w.m_iRefused;
  const T_DbRow& row = w.m_aRows[index];
  int codeColumn = -1, timeColumn = -1;
  for (int i = 0; i < w.m_iColumns; ++i) {
    if (CString(w.m_pColumns[i]) == L"code") codeColumn = i;
    if (CString(w.m_pColumns[i]) == L"\"time\"") timeColumn = i;
  }
  m_Log.Write(what + w.m_StrTable + L" " + RecordRowText(row, codeColumn) + L" " +
              RecordRowText(row, timeColumn) + L": " + m_pDataBase->GetLastErrorText());
}

CRecordWriter::E_Result CRecordWriter::RunJob(T_RecordJob& job)
{
  for (; job.m_iWrite < job.m_aWrites.size(); ++job.m_iWrite) {
    const E_Result result = RunWrite(job.m_aWrites[job.m_iWrite]);
    if (result != ERDone) return result;
    if (StopRequested()) return ERDone;
  }
  return ERDone;
}

size_t CRecordWriter::BatchEnd(const T_TableWrite& w, bool upsert)
{
  // Whole statements: a batch of updates-or-inserts cut at 1000 rows ended in four shorter statements.
  size_t end = std::min(w.m_aRows.size(), w.m_iNext + (upsert ? kUpsertBatchRows : kBatchRows));
  if (upsert && w.m_eMode != T_TableWrite::EMUpsert) end = std::min(end, w.m_iRecheckEnd);
  // The rows of a batch share their statements, which bind every row's values with the first row's types.
  const T_DbRow& first = w.m_aRows[w.m_iNext];
  auto sameTypes = [&](const T_DbRow& row) {
    if (row.size() != first.size()) return false;
    for (size_t c = 0; c < row.size(); ++c)
      if (row[c].type != first[c].type) return false;
    return true;
  };
  // An update-or-insert statement does not see the rows it inserts itself: a row whose identity came
  // earlier in the batch begins the next one, so that it updates the row written before it.
  std::unordered_set<std::wstring> identities;
  for (size_t r = w.m_iNext; r < end; ++r) {
    const T_DbRow& row = w.m_aRows[r];
    if (!sameTypes(row)) return std::max(r, w.m_iNext + 1);
    if (!upsert) continue;
    std::wstring key;
    bool hasNull = false;
    for (int column : w.m_aIdentity) {
      const T_DbValue& value = row[(size_t)column];
      hasNull = hasNull || value.isNull;
      key += value.text;
      key += L'\x1F';
    }
    // A NULL in the identity matches no row, not even another such one.
    if (!hasNull && !identities.insert(key).second) return r;
  }
  return end;
}

CRecordWriter::E_Result CRecordWriter::LeaveOutHeldRows(T_TableWrite& w)
{
  if (!w.m_bLeaveOutHeld || w.m_bHeldLeftOut) return ERDone;
  const int code = RecordColumnIndex(w, L"code"), name = RecordColumnIndex(w, L"name");
  const int time = RecordColumnIndex(w, L"\"time\"");
  if (code < 0 || name < 0 || time < 0) return ERDone;
  auto instrumentOf = [&](const T_DbRow& row) {
    return row[(size_t)code].text + L'\x1F' + row[(size_t)name].text;
  };
  // The instruments of the write not asked yet this run, with the write's earliest time of each. The rows of
  // one instrument come one after another: the key is made when the instrument changes.
  std::map<std::wstring, std::pair<const T_DbRow*, std::wstring>> toAsk;
  const T_DbRow* previous = nullptr;
  std::pair<const T_DbRow*, std::wstring>* asking = nullptr;
  for (size_t r = w.m_iNext; r < w.m_aRows.size(); ++r) {
    const T_DbRow& row = w.m_aRows[r];
    if (row[(size_t)time].isNull) continue;
    if (!previous || row[(size_t)code].text != (*previous)[(size_t)code].text ||
        row[(size_t)name].text != (*previous)[(size_t)name].text) {
      previous = &row;
      const std::wstring instrument = instrumentOf(row);
      asking = nullptr;
      if (m_aHeldAsked.count(instrument)) continue;
      asking = &toAsk.try_emplace(instrument, &row, row[(size_t)time].text).first->second;
    }
    if (asking && row[(size_t)time].text < asking->second) asking->second = row[(size_t)time].text;
  }
  CDataBase& db = *m_pDataBase;
  for (const auto& [instrument, ask] : toAsk) {
    const T_DbRow& row = *ask.first;
    CRecordSet held;
    // Every value as text: the key of a held row is made as that of a row to write.
    const CString sql = L"SELECT \"time\"::text, priceclose::text, volumecur::text, holddif, property FROM \"" +
                        w.m_StrTable + L"\" WHERE code = ? AND name = ? AND \"time\" >= CAST(? AS timestamp)";
    if (!db.Execute(sql, {row[(size_t)code], row[(size_t)name], T_DbValue::Text(ask.second)}, &held)) {
      const E_Failure failure = Classify();
      if (failure == EFLost) return ERLost;
      if (failure == EFNoRoom) return ERNoRoom;
      // A table that cannot be asked cannot be written either: the rows go on to the insert, which tells.
      m_Log.Write(L"查询已记录的分笔数据失败: " + w.m_StrTable + L" " + CString(row[(size_t)code].text.c_str()) +
                  L": " + db.GetLastErrorText());
    } else if (!held.IsEOF()) {
      T_HeldTicks& ticks = m_mapHeldTicks[instrument];
      for (; !held.IsEOF(); held.MoveNext()) {
        const std::wstring at = held.GetCollect(0).GetString();
        ticks.m_aKeys.insert(HeldTickKey(at, held.IsNull(1) ? nullptr : held.GetCollect(1).GetString(),
                                         held.IsNull(2) ? nullptr : held.GetCollect(2).GetString(),
                                         held.GetCollect(3).GetString(), held.GetCollect(4).GetString()));
        if (at > ticks.m_StrLatest) ticks.m_StrLatest = at;
      }
    }
    m_aHeldAsked.insert(instrument);
  }
  w.m_bHeldLeftOut = true;
  if (m_mapHeldTicks.empty()) return ERDone;
  const int price = RecordColumnIndex(w, L"priceclose"), volume = RecordColumnIndex(w, L"volumecur");
  const int holdDif = RecordColumnIndex(w, L"holddif"), nature = RecordColumnIndex(w, L"property");
  auto valueOf = [](const T_DbRow& row, int column) -> const wchar_t* {
    return column < 0 || row[(size_t)column].isNull ? nullptr : row[(size_t)column].text.c_str();
  };
  std::set<std::wstring> passed;  // instruments whose ticks went beyond the latest held
  size_t kept = w.m_iNext;
  for (size_t r = w.m_iNext; r < w.m_aRows.size(); ++r) {
    T_DbRow& row = w.m_aRows[r];
    auto held = m_mapHeldTicks.find(instrumentOf(row));
    if (held != m_mapHeldTicks.end() && !row[(size_t)time].isNull) {
      const std::wstring& at = row[(size_t)time].text;
      auto found = held->second.m_aKeys.find(HeldTickKey(at, valueOf(row, price), valueOf(row, volume),
                                                         valueOf(row, holdDif), valueOf(row, nature)));
      if (found != held->second.m_aKeys.end()) {
        held->second.m_aKeys.erase(found);
        continue;
      }
      if (at > held->second.m_StrLatest) passed.insert(held->first);
    }
    if (kept != r) w.m_aRows[kept] = std::move(row);
    ++kept;
  }
  if (kept < w.m_aRows.size()) {
    m_Log.Write(CString::Formatted(L"分笔数据已在表中, 不再重复记录: %d 条", (int)(w.m_aRows.size() - kept)));
    w.m_aRows.resize(kept);
  }
  for (const std::wstring& instrument : passed) m_mapHeldTicks.erase(instrument);
  for (auto it = m_mapHeldTicks.begin(); it != m_mapHeldTicks.end();)
    it = it->second.m_aKeys.empty() ? m_mapHeldTicks.erase(it) : std::next(it);
  return ERDone;
}

CRecordWriter::E_Result CRecordWriter::RunWrite(T_TableWrite& w)
{
  if (!w.m_StrUnansweredXid.empty()) {
    const E_Result result = ResolveUnansweredCommit(w);
    if (result != ERDone) return result;
  }
  if (const E_Result result = LeaveOutHeldRows(w); result != ERDone) return result;
  while (w.m_iNext < w.m_aRows.size()) {
    if (StopRequested()) return ERDone;
    const bool upsert = w.m_eMode == T_TableWrite::EMUpsert || w.m_iNext < w.m_iRecheckEnd;
    const size_t end = BatchEnd(w, upsert);
    E_Failure failure = EFOther;
    if (WriteRows(w, w.m_iNext, end - w.m_iNext, upsert, failure)) {
      w.m_iNext = end;
      continue;
    }
    switch (failure) {
      case EFLost:
        // The server may have taken the batch before the link went: it is written again with the check (an
        // update-or-insert batch is written again as it is, which changes nothing it already wrote).
        if (!upsert && w.m_eMode == T_TableWrite::EMBulk) w.m_iRecheckEnd = end;
        return ERLost;
      case EFNoRoom: return ERNoRoom;
      case EFData:
      case EFOther: {
        // The batch wrote nothing: its statements one at a time find the rows or chunks the server refuses.
        const E_Result result = RunRangeSlowly(w, end, upsert);
        if (result != ERDone) return result;
        break;
      }
    }
  }
  return ERDone;
}

CRecordWriter::E_Result CRecordWriter::RunRangeSlowly(T_TableWrite& w, size_t end, bool upsert)
{
  CDataBase& db = *m_pDataBase;
  if (upsert) {
    for (; w.m_iNext < end; ++w.m_iNext) {
      if (StopRequested()) return ERDone;
      const E_Result result = UpsertRow(w, w.m_iNext);
      if (result != ERDone) return result;
    }
    return ERDone;
  }
  while (w.m_iNext < end) {
    if (StopRequested()) return ERDone;
    const size_t count = std::min(kChunkRows, end - w.m_iNext);
    E_Failure failure = EFOther;
    if (WriteRows(w, w.m_iNext, count, false, failure)) {
      w.m_iNext += count;
      continue;
    }
    switch (failure) {
      case EFLost:
        if (w.m_eMode == T_TableWrite::EMBulk) w.m_iRecheckEnd = w.m_iNext + count;
        return ERLost;
      case EFNoRoom: return ERNoRoom;
      case EFData: {
        const E_Result result = RunRowsOneByOne(w, w.m_iNext + count);
        if (result != ERDone) return result;
        break;
      }
      case EFOther:
        m_Log.Write(db.GetLastErrorText() + L"\n 记录数据库失败!!! " + w.m_StrTable);
        Warn(db.GetLastErrorText());
        ++w.m_iRefused;
        w.m_iNext += count;
        break;
    }
  }
  return ERDone;
}

CRecordWriter::E_Result CRecordWriter::RunRowsOneByOne(T_TableWrite& w, size_t end)
{
  for (; w.m_iNext < end; ++w.m_iNext) {
    E_Failure failure = EFOther;
    if (WriteRows(w, w.m_iNext, 1, false, failure)) continue;
    switch (failure) {
      case EFLost:
        if (w.m_eMode == T_TableWrite::EMBulk) w.m_iRecheckEnd = w.m_iNext + 1;
        return ERLost;
      case EFNoRoom: return ERNoRoom;
      case EFData:
      case EFOther: LogDropped(w, w.m_iNext); break;
    }
  }
  return ERDone;
}

bool CRecordWriter::WriteRows(T_TableWrite& w, size_t first, size_t count, bool upsert, E_Failure& failure)
{
  CDataBase& db = *m_pDataBase;
  auto values = [&](size_t from, size_t rows) {
    if (upsert) return UpsertValues(w, from, rows);
    std::vector<T_DbValue> out;
    out.reserve(rows * (size_t)w.m_iColumns);
    for (size_t r = from; r < from + rows; ++r) out.insert(out.end(), w.m_aRows[r].begin(), w.m_aRows[r].end());
    return out;
  };
  // Whole chunks, then the rest as one shorter statement (an update-or-insert statement reads for any count,
  // so a table keeps one). Each statement is prepared once per connection: the server does not parse it again.
  const size_t chunk = upsert ? kUpsertChunkRows : kChunkRows;
  const size_t statements = (count + chunk - 1) / chunk;
  const CString upsertSql = upsert ? UpsertSql(w, w.m_aRows[first]) : CString();
  auto run = [&] {
    for (size_t from = first, rest = count; rest > 0;) {
      const size_t rows = std::min(rest, chunk);
      if (!db.Execute(upsert ? upsertSql : InsertSql(w, rows), values(from, rows))) return false;
      from += rows;
      rest -= rows;
    }
    return true;
  };
  // Rows without an identity of their own (two trades of one second may be equal): the transaction's id tells
  // afterwards whether a commit whose answer was lost went through.
  const bool tracked = w.m_eMode == T_TableWrite::EMInsert;
  if (!tracked && !upsert && statements == 1) {
    // One statement is a transaction of its own.
    if (run()) return true;
    failure = Classify();
    return false;
  }
  CRecordSet xid, joins;
  // The rows of an update-or-insert find theirs by the table's index whatever the planner thinks of the
  // table's size (for this transaction only): a hash join would read the whole table for every statement.
  if (!db.Begin() || (tracked && (!db.Execute(L"SELECT txid_current(), pg_backend_pid()", &xid) || xid.IsEOF())) ||
      (upsert && !db.Execute(L"SELECT set_config('enable_hashjoin', 'off', true), "
                             L"set_config('enable_mergejoin', 'off', true)", &joins)) ||
      !run()) {
    failure = Classify();
    db.Rollback();
    return false;
  }
  if (tracked) {
    w.m_StrUnansweredXid = xid.GetCollect(0).GetString();
    w.m_StrUnansweredPid = xid.GetCollect(1).GetString();
    w.m_iUnansweredEnd = first + count;
  }
  if (db.Commit()) {
    w.m_StrUnansweredXid.clear();
    return true;
  }
  failure = Classify();
  // Only a lost link leaves the outcome open; a refused commit wrote nothing.
  if (failure != EFLost) w.m_StrUnansweredXid.clear();
  return false;
}

CRecordWriter::E_Result CRecordWriter::ResolveUnansweredCommit(T_TableWrite& w)
{
  CDataBase& db = *m_pDataBase;
  const CString statusSql = L"SELECT txid_status(CAST(? AS bigint))";
  const std::vector<T_DbValue> xid = {T_DbValue::Text(w.m_StrUnansweredXid)};
  CRecordSet status;
  bool ok = db.Execute(statusSql, xid, &status);
  if (ok && status.GetCollect(0) == L"in progress") {
    // The old session has not ended on the server (its link may still look alive there): it is ended, which
    // settles its transaction one way or the other, and the outcome asked again.
    CRecordSet ended;
    ok = db.Execute(L"SELECT pg_terminate_backend(CAST(? AS integer), 5000)", {T_DbValue::Text(w.m_StrUnansweredPid)},
                    &ended) &&
         db.Execute(statusSql, xid, &status);
  }
  if (!ok) {
    const E_Failure failure = Classify();
    if (failure == EFLost) return ERLost;
    if (failure == EFNoRoom) return ERNoRoom;
    // The outcome cannot be learnt: the rows are written again rather than lost.
    m_Log.Write(L"无法确认上次提交的结果, 重新写入 " + w.m_StrTable + L": " + db.GetLastErrorText());
    w.m_StrUnansweredXid.clear();
    return ERDone;
  }
  const CString state = status.GetCollect(0);
  if (state == L"in progress") return ERLost;  // asked again after the next reconnect
  if (state == L"committed") w.m_iNext = std::max(w.m_iNext, w.m_iUnansweredEnd);
  w.m_StrUnansweredXid.clear();
  return ERDone;
}

CRecordWriter::E_Result CRecordWriter::UpsertRow(T_TableWrite& w, size_t index)
{
  CDataBase& db = *m_pDataBase;
  const T_DbRow& row = w.m_aRows[index];
  std::vector<T_DbValue> identity;
  for (int column : w.m_aIdentity) identity.push_back(row[(size_t)column]);
  auto failed = [&](bool query) -> E_Result {
    const E_Failure failure = Classify();
    const CString error = db.GetLastErrorText();
    db.Rollback();
    if (failure == EFLost) return ERLost;
    if (failure == EFNoRoom) return ERNoRoom;
    if (query) {
      ++w.m_iRefused;
      m_Log.Write(L"查询 " + RecordRowText(row, w.m_aIdentity[0]) + L" 的 K 线数据 " + w.m_StrTable + L" 失败! " + error);
    } else if (failure == EFData) {
      LogDropped(w, index);
    } else {
      LogDropped(w, index, L"记录数据库失败!!! ");
    }
    // Not bad data but a refusal of the table (a missing table or right): the user must act.
    if (failure == EFOther) WarnOncePerTable(w, error);
    return ERDone;
  };
  if (!db.Begin()) return failed(true);
  CRecordSet found;
  if (!db.Execute(QuerySql(w), identity, &found)) return failed(true);
  bool ok;
  if (found.GetRecordCount() > 0) {
    std::vector<T_DbValue> values;
    for (int i = 0; i < w.m_iColumns; ++i)
      if (!IsRecordIdentity(w, i)) values.push_back(row[(size_t)i]);
    values.insert(values.end(), identity.begin(), identity.end());
    ok = db.Execute(UpdateSql(w), values);
  } else {
    ok = db.Execute(InsertSql(w, 1), row);
  }
  if (!ok) return failed(false);
  if (!db.Commit()) {
    const E_Failure failure = Classify();
    if (failure == EFLost) return ERLost;
    if (failure == EFNoRoom) return ERNoRoom;
    LogDropped(w, index);
  }
  return ERDone;
}
