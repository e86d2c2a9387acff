#pragma once
// CRecordWriter: the recorder's one writer thread. It owns the database connection and runs the recorder's
// jobs in the order they were queued: quote rows, tick rows, K-line answers (made into the bars of every period
// of their base type with three moving averages), the real-time 1-minute bar and the timed record. A job holds
// copies of whatever it needs of the model, made on the UI thread; the writer touches no model object.
//
// Rows go in batches of up to kBatchRows (kUpsertBatchRows), each batch one transaction of statements of many
// rows (inserts of kChunkRows rows; updates-or-inserts of up to kUpsertChunkRows rows, one statement updating
// the rows that exist and inserting the others, which leaves the table as the query, then update or insert,
// row by row would). Quote and tick jobs queued one after another are written as one job.
//
// Ticks have no identity of their own (two trades of one second may be equal), yet a restarted recording is
// sent the day's ticks again: the first tick write of an instrument in a run asks the table for its rows from
// that write's earliest tick on, and every tick of this run equal to one of them (time, price, volume, hold
// change and nature) takes one of them up instead of being written, until the ticks pass the latest held.
//
// Nothing recorded is lost to a bad moment of the server:
// - a lost connection keeps the job; the writer reopens (at once, then after 1, 2, 4 … s, at most 10 s apart)
//   and runs the job on from where it stopped; a bulk batch that was in flight is written again with the
//   duplicate check, since the server may have committed it before the link died (an update-or-insert batch
//   is written again as it is); tick rows, which have no
//   identity of their own, are asked by their transaction's id whether the server committed them (the session
//   still open on the server is ended first, so the answer is final);
// - a server short of room (SQLSTATE class "53") keeps the job and tries again every 10 s, with one warning;
// - a batch the server refuses runs again statement by statement, and a row the server refuses as bad data
//   (class "22" or "23") makes its chunk run row by row, so only that row is dropped (logged with its table,
//   code and time);
// - other refusals are logged and that statement dropped; a failed bulk chunk also warns the user, and so
//   does the first refused update-or-insert of each table (a missing table or right needs the user);
// - a K-line answer some of whose rows were refused is reported as incomplete.
// A bulk chunk run alone and each single update-or-insert runs in one transaction. While the connection is down, a queued
// quote row of an instrument is replaced by the newer one (the table keeps only the latest).
//
// Threads: Start, Stop and Queue on the UI thread; the body on its own thread, which reports to the recorder's
// window by posted messages only.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "features/recorder/DataBase.h"
#include "features/recorder/RecordRows.h"
#include "platform/core/WorkerThread.h"
#include "platform/gui/Messages.h"

class CRecordLog;

// Posted by the writer to the recorder's window.
enum E_RecordWriterMessage : UINT
{
  UM_Recorder_Opened = WM_APP + 0x3B1,         // wParam 1 open, 0 failed; lParam heap CString error (receiver frees)
  // wParam the answer's serial; lParam kWrittenLoading for an answer of the loading, with kWrittenIncomplete
  // when the server refused some of its rows.
  UM_Recorder_KLinesWritten = WM_APP + 0x3B2,
  UM_Recorder_Warning = WM_APP + 0x3B3,        // lParam heap CString, the box's text (receiver frees)
  // Once per outage: wParam 0 when the connection is lost (lParam heap CString, the error; receiver frees), 1
  // when the first job after it has been written (lParam 0).
  UM_Recorder_Connection = WM_APP + 0x3B5,
};

constexpr LPARAM kWrittenLoading = 1;
constexpr LPARAM kWrittenIncomplete = 2;

// The connection and what the K-line jobs are made with; fixed while the writer runs.
struct T_RecordWriterSetup
{
  CString m_StrServer;
  unsigned short m_usPort = 1433;
  CString m_StrDatabase;
  CString m_StrUser;
  CString m_StrPassword;
  CString m_StrDriver;  // empty: the default driver
  int m_iLoginTimeout = CDataBase::kDefaultLoginTimeout;
  std::vector<T_RecordPeriod> m_aPeriods;  // with kinds, base types and multiples set
  int m_aiMaParams[3] = {0, 0, 0};
};

// Rows for one table.
struct T_TableWrite
{
  enum E_Mode
  {
    EMInsert,  // chunks of 50 rows, each one statement in a transaction of its own (ticks)
    EMBulk,    // the same for a table emptied at start; a chunk interrupted by a lost link is re-checked
    EMUpsert,  // per row: the query by identity, then update or insert
  };
  E_Mode m_eMode = EMInsert;
  CString m_StrTable;
  const wchar_t* const* m_pColumns = nullptr;
  int m_iColumns = 0;
  std::vector<int> m_aIdentity;      // columns of the row's identity (code, name and, for bars, time)
  std::vector<T_DbRow> m_aRows;
  size_t m_iNext = 0;                // rows before it are written
  size_t m_iRecheckEnd = 0;          // rows below it (from m_iNext) are written with the duplicate check
  // A chunk whose commit was sent but not answered (EMInsert): its transaction's id and the row after it.
  // The server may have committed it, so after the reconnect its outcome is asked before it is written again.
  std::wstring m_StrUnansweredXid;
  std::wstring m_StrUnansweredPid;  // the server process of that session
  size_t m_iUnansweredEnd = 0;
  int m_iRefused = 0;  // rows or chunks the server refused (each logged)
  // Ticks: a row the table held before this run is not written again (a restarted recording is sent the
  // day's ticks once more); checked once, before the first row of the write goes.
  bool m_bLeaveOutHeld = false;
  bool m_bHeldLeftOut = false;
};

struct T_RecordJob
{
  enum E_Kind
  {
    EKRows,         // quote or tick rows, made on the UI thread
    EKKLines,       // a K-line answer or the real-time 1-minute bars
    EKTimedRecord,  // the cached bars of every instrument and base type
  };
  E_Kind m_eKind = EKRows;
  bool m_bQuote = false;  // a quote row: a newer one of the same instrument replaces it while queued
  T_RecordMerch m_Merch;
  std::vector<T_TableWrite> m_aWrites;
  size_t m_iWrite = 0;
  bool m_bPrepared = false;

  // EKKLines
  int m_iSerial = -1;
  bool m_bLoading = false;        // an answer of the history loading (its end is reported)
  bool m_bRealTime = false;
  bool m_bInitialLoaded = false;  // the history was written before this job was queued
  E_KLineTypeBase m_eBase = EKTBCount;
  CKLineArray m_aBars;

  // EKTimedRecord
  struct T_Cached
  {
    T_RecordMerch m_Merch;
    E_KLineTypeBase m_eBase = EKTBCount;
    CKLineArray m_aBars;
  };
  std::vector<T_Cached> m_aCached;
};

// The jobs of the UI thread's quote and tick rows: the quote row by its identity (name, code), the ticks
// (their previous hold and nature set) inserted.
std::unique_ptr<T_RecordJob> MakeQuoteJob(const T_RecordMerch& merch, const CRealtimePrice& price);
std::unique_ptr<T_RecordJob> MakeTickJob(const T_RecordMerch& merch, const std::vector<T_TimeSaleTick>& ticks,
                                         const CRealtimePrice* price);

class CRecordWriter
{
public:
  static constexpr size_t kChunkRows = 50;   // rows per statement
  static constexpr size_t kUpsertChunkRows = 1024;  // rows per update-or-insert statement
  static constexpr size_t kBatchRows = 1000;  // rows per transaction of inserts (whole chunks)
  static constexpr size_t kUpsertBatchRows = 4 * kUpsertChunkRows;  // the same of updates-or-inserts
  static constexpr size_t kMergeRows = 5000;  // quote and tick rows of queued jobs written together
  static constexpr uint64_t kNoRoomRetryMs = 10000;
  static constexpr uint64_t kMaxReconnectDelayMs = 10000;

  explicit CRecordWriter(CRecordLog& log);
  ~CRecordWriter();
  CRecordWriter(const CRecordWriter&) = delete;
  CRecordWriter& operator=(const CRecordWriter&) = delete;

  // Starts the thread, which opens the connection first (posting UM_Recorder_Opened) and empties the tables
  // of the periods whose request time is -1. False when the thread cannot start.
  bool Start(const T_RecordWriterSetup& setup, HWND target);
  // Cancels the running statement, drops the queued jobs and joins the thread. Returns within the login
  // time-out when the server is gone.
  void Stop();
  bool IsRunning() const { return m_Thread.IsRunning(); }

  void Queue(std::unique_ptr<T_RecordJob> job);
  // Jobs waiting or running.
  size_t GetPendingCount() const;
  bool IsConnected() const { return m_bConnected.load(); }
  // The connection was lost or the server had no room since the start (for the log and the tests).
  int GetReconnectCount() const { return m_iReconnects.load(); }

  // Builds the statements of a table write (the tests check them).
  static CString InsertSql(const T_TableWrite& w, size_t rows);
  static CString QuerySql(const T_TableWrite& w);
  static CString UpdateSql(const T_TableWrite& w);
  // Updates the rows of the table that have the identity of each row given, and inserts those rows that found
  // none, in one statement for any number of rows; its parameters are UpsertValues, one array per column,
  // each read as an array of the type that column binds with in `types` (a row of the write).
  static CString UpsertSql(const T_TableWrite& w, const T_DbRow& types);
  // The parameters of UpsertSql for rows [first, first + count) of the write.
  static std::vector<T_DbValue> UpsertValues(const T_TableWrite& w, size_t first, size_t count);

private:
  enum E_Result
  {
    ERDone,
    ERLost,
    ERNoRoom,
  };
  enum E_Failure
  {
    EFLost,
    EFNoRoom,
    EFData,
    EFOther,
  };

  unsigned Run();
  std::unique_ptr<T_RecordJob> WaitForJob();
  // Waits until the tick clock reaches the time; false when a stop came first.
  bool WaitUntil(uint64_t tickMs);
  bool StopRequested();
  void Post(UINT message, WPARAM wParam, const CString* text);
  void Warn(const CString& text);

  void Prepare(T_RecordJob& job);
  void AddBarWrite(T_RecordJob& job, const T_RecordMerch& merch, const T_RecordPeriod& period, const CKLineArray& base,
                   bool lastOnly, T_TableWrite::E_Mode mode);
  E_Result RunJob(T_RecordJob& job);
  E_Result RunWrite(T_TableWrite& w);
  // The held-ticks check of a write (above); ERDone also when the question was refused (the rows then go in).
  E_Result LeaveOutHeldRows(T_TableWrite& w);
  // The end of the batch that starts at the write's next row: at most kBatchRows (kUpsertBatchRows) rows of
  // one set of value types, within the rows to re-check when it re-checks, and no identity twice when it
  // updates or inserts.
  size_t BatchEnd(const T_TableWrite& w, bool upsert);
  // After a batch that failed as a whole: its chunks one statement at a time (rows of update-or-insert one
  // at a time), so that only what the server refuses is dropped.
  E_Result RunRangeSlowly(T_TableWrite& w, size_t end, bool upsert);
  E_Result RunRowsOneByOne(T_TableWrite& w, size_t end);
  // Writes rows [first, first + count) (inserted, or updated-or-inserted when upsert) in chunks of kChunkRows
  // (kUpsertChunkRows) per statement; more than one statement, every update-or-insert and every EMInsert in
  // one transaction, that of EMInsert with its id kept while its commit is unanswered. False with the
  // failure's class on failure (the transaction rolled back).
  bool WriteRows(T_TableWrite& w, size_t first, size_t count, bool upsert, E_Failure& failure);
  // After a commit that was not answered: moves past the chunk when the server committed it.
  E_Result ResolveUnansweredCommit(T_TableWrite& w);
  // ERDone also when the row was dropped.
  E_Result UpsertRow(T_TableWrite& w, size_t index);
  E_Failure Classify();
  // Logs a refused row with its table, code and time and counts it.
  void LogDropped(T_TableWrite& w, size_t index, const wchar_t* what = L"待记录的数据非法, 记录失败... ");
  // The box for a refusal the user must see, once per table.
  void WarnOncePerTable(const T_TableWrite& w, const CString& error);

  CRecordLog& m_Log;
  T_RecordWriterSetup m_Setup;
  HWND m_hTarget = nullptr;
  std::unique_ptr<CDataBase> m_pDataBase;  // made and used by the thread

  platform::WorkerThread m_Thread;
  mutable std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::deque<std::unique_ptr<T_RecordJob>> m_Queue;  // guarded by m_Lock
  bool m_bStop = false;                              // guarded by m_Lock
  bool m_bRunningJob = false;                        // guarded by m_Lock
  std::set<std::wstring> m_aWarnedTables;           // the thread's
  // The thread's, from Start on: the instruments (code and name) whose held ticks were asked, and of those
  // whose held rows this run has not passed yet, the rows' keys (each taken up once) and the latest time.
  struct T_HeldTicks
  {
    std::unordered_multiset<std::wstring> m_aKeys;
    std::wstring m_StrLatest;
  };
  std::set<std::wstring> m_aHeldAsked;
  std::map<std::wstring, T_HeldTicks> m_mapHeldTicks;
  std::atomic<bool> m_bConnected{false};
  std::atomic<int> m_iReconnects{0};
};
