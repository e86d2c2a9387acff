#pragma once
// CSyncExcelThread: the worker that keeps the synchronised workbook (one worksheet per report block) current.
// The UI thread queues cell writes (SetCell) and asks by thread messages; the worker moves the queue into its
// CXlsxWorkbook, writes only cells whose content changed, and rewrites the file at most once per second.
//
// Threads: SetCell, RequestClearArea, the Request* posts and the synchronous AddSheet/HasSheet are called on
// the UI thread (any thread but the worker); every handler of messages 1315 to 1321 and all file work run on
// the worker's own thread (platform::MessageThread). The worker never waits for the UI thread: what it tells
// the view goes through the notify function, which posts.

#include "ioview/excel/XlsxWorkbook.h"
#include "platform/core/FileIdentity.h"
#include "platform/core/MessageThread.h"
#include "platform/core/String.h"
#include "platform/core/Sync.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// Thread messages of the worker.
constexpr UINT KSyncMsgAddSheet = 1315;
constexpr UINT KSyncMsgHasSheet = 1316;
constexpr UINT KSyncMsgCheck = 1317;
constexpr UINT KSyncMsgInit = 1318;
constexpr UINT KSyncMsgWriteCells = 1319;
constexpr UINT KSyncMsgClearArea = 1320;
constexpr UINT KSyncMsgShowExcel = 1321;
// Window messages to the view.
constexpr UINT KSyncMsgSheetLost = 1322;
constexpr UINT KSyncMsgExcelGone = 1323;
constexpr UINT KSyncMsgInitResult = 1324;
// A rewrite of the file failed (first failure of a run): the view shows the path and the reason, which travel
// as a heap CString* "path\nreason" the receiver owns. Its id is one no other window message uses: a dropped
// message's payload is freed by the deleter of its id, and the hub's free-text notice (0x52d = 1325) carries a
// merchandise it does not own.
constexpr UINT KSyncMsgWriteFailed = 0x7E01;

// One cell write. Valid when row and column are both non-zero.
struct T_SyncCell
{
  CString m_StrSheet;
  uint16_t m_uRow = 0;
  uint16_t m_uCol = 0;
  CString m_StrText;
  int m_bHasColor = 0;
  COLORREF m_clr = 0;
  int m_bForce = 0;

  bool IsValid() const { return m_uRow != 0 && m_uCol != 0; }
  // Row in the high 16 bits, column in the low: a sheet's cells in key order go row by row, left to right.
  uint32_t Key() const { return ((uint32_t)m_uRow << 16) | m_uCol; }
  // Equal content; the force flag takes no part.
  bool SameAs(const T_SyncCell& o) const
  {
    return m_uRow == o.m_uRow && m_uCol == o.m_uCol && m_StrSheet == o.m_StrSheet && m_StrText == o.m_StrText &&
           m_bHasColor == o.m_bHasColor && (!m_bHasColor || m_clr == o.m_clr);
  }
};

// What the synchronisation view asks of its worker (the view's tests give it a fake).
class ISyncExcelWorker
{
public:
  // (message, wParam, lParam) to the view; posts, never waits. A name travels as a heap CString* the
  // receiver owns.
  using NotifyFunc = std::function<void(UINT, WPARAM, LPARAM)>;
  virtual ~ISyncExcelWorker() = default;
  virtual void SetNotify(NotifyFunc notify) = 0;
  virtual void RequestInit(const CString& StrPath) = 0;
  virtual int AddSheet(const CString& StrName) = 0;
  virtual int HasSheet(const CString& StrName) = 0;
  virtual void SetCell(const CString& StrSheet, int iRow, int iCol, const CString& StrText, int bHasColor,
                       COLORREF clr, int bForce) = 0;
  virtual void RequestClearArea(const CString& StrSheet, int iRows, int iCols) = 0;
  virtual void RequestCheck() = 0;
  virtual void RequestShowExcel() = 0;
};

// The view's worker: the test's one when set, else the process's CSyncExcelThread (started on first use).
ISyncExcelWorker* GetSyncWorker();
// Ends the synchronisation's worker (the process's is stopped and deleted; a test's is told through its hook).
void StopSyncWorker();
// Tests: the worker the view uses and what StopSyncWorker does with it; null restores the real one.
void SetSyncWorkerForTests(ISyncExcelWorker* pWorker, std::function<void()> onStop = {});

class CSyncExcelThread : public ISyncExcelWorker
{
public:

  CSyncExcelThread();
  ~CSyncExcelThread();  // quits the worker and waits for it; a dirty workbook is written a last time

  // Starts the worker thread (suspended, then resumed). False when it cannot start.
  bool Start();
  void StopThread();
  bool IsOnWorker() const { return m_thread.IsCurrentThread(); }

  // A1 name of a cell: column letters then the row; row or column 0 gives an empty name.
  static CString MakeCellName(int iRow, int iCol);

  void SetNotify(NotifyFunc notify) override;
  // The workbook's path for the next InitExcel (message 1318).
  void RequestInit(const CString& StrPath) override;

  int AddSheet(const CString& StrName) override;
  int HasSheet(const CString& StrName) override;
  void SetCell(const CString& StrSheet, int iRow, int iCol, const CString& StrText, int bHasColor, COLORREF clr,
               int bForce) override;
  void RequestClearArea(const CString& StrSheet, int iRows, int iCols) override;
  // The view's 20-second check (1317): the file must still be the one the worker wrote last.
  void RequestCheck() override;
  // Asks to show the workbook (1321): the first time in a run the worker writes what is pending and hands the
  // file's path to the view (KSyncMsgShowExcel, heap CString* the receiver owns), which opens it.
  void RequestShowExcel() override;

  // The process's worker: made and started on first use (without a workbook until one is asked for).
  static CSyncExcelThread* Instance();
  // The worker if one runs, else null; never starts one.
  static CSyncExcelThread* Peek();
  // Stops and deletes the process's worker (a dirty workbook is written a last time). The next Instance makes a
  // new one.
  static void Delete();

  // For tests: the worker's workbook is read on the worker only; these copy under the worker's lock.
  bool CopyWorkbook(CXlsxWorkbook& out) const;
  // Number of file rewrites so far, and of write passes (1319 handled).
  int GetSaveCount() const { return m_iSaveCount.load(); }
  int GetPassCount() const { return m_iPassCount.load(); }
  // True when the workbook holds changes not yet in the file.
  bool IsDirty() const { return m_bDirty.load(); }
  // Cells moved from the queue into the workbook so far.
  int GetCellWriteCount() const { return m_iCellWrites.load(); }
  // For tests: runs on the worker at the start of each write pass, before it takes the queue. Set before Start.
  void SetBeforePassHook(std::function<void()> hook) { m_beforePass = std::move(hook); }

private:
  using CellMap = std::map<uint32_t, T_SyncCell>;

  // Worker-side handlers.
  void OnMessage(const platform::ThreadMessage& msg);
  void AfterMessage(const platform::ThreadMessage& msg);
  int OnAddSheet(const CString& StrName);
  int FindSheet(const CString& StrName, bool bCreate);
  void WriteDirtyCells();
  bool NeedsWrite(const T_SyncCell& cell, bool& bClearFirst) const;
  void MarkWritten(const T_SyncCell& cell);
  void ClearSheetArea(WPARAM id, LPARAM lParam);
  void InitExcel(LPARAM lParam);
  void ShowExcel();
  int CheckSheets();
  // Forgets a sheet that is gone, its pending cells with it, and tells the view (1322).
  void DropSheet(const CString& StrSheet);
  // Forgets every sheet, the queue and the workbook, and tells the view (1323).
  void DropExcel();
  // True while the file on disk is the one written last (or none was written yet).
  bool FileIsOurs() const;
  void SaveNowOrLater();
  bool SaveWorkbook();
  // Synchronous send: one at a time; the caller wakes after the handler has stored its result.
  int SendSyncThreadMessage(UINT message, WPARAM wParam);

  platform::MessageThread m_thread;

  mutable std::mutex m_cacheLock;
  std::map<CString, CellMap> m_mapWritten;
  std::mutex m_queueLock;
  std::map<CString, CellMap> m_mapPending;
  std::mutex m_clearLock;
  std::map<uintptr_t, CString> m_mapClearNames;  // by request number
  uintptr_t m_uNextClearId = 1;
  std::atomic<bool> m_bPassWaiting{false};  // a 1319 is queued and not yet taken

  std::mutex m_sendLock;
  CEvent m_evtDone{FALSE, FALSE};
  platform::ThreadMessage m_pendingSync;
  std::mutex m_pendingLock;

  NotifyFunc m_notify;
  std::mutex m_notifyLock;

  // Worker-owned.
  mutable std::mutex m_workbookLock;  // only for CopyWorkbook from another thread
  std::unique_ptr<CXlsxWorkbook> m_pWorkbook;
  CString m_StrPath;
  std::mutex m_pathLock;
  CString m_StrRequestedPath;
  uint64_t m_uLastSaveTick = 0;
  bool m_bEverSaved = false;
  platform::FileIdentity m_fileId;  // of the last successful write
  bool m_bSaveScheduled = false;
  CString m_StrLastError;          // reason of the last failed write
  bool m_bShown = false;           // the view was given the file to open in this run
  bool m_bFailureReported = false; // a failing rewrite was reported in this run
  std::atomic<bool> m_bDirty{false};
  std::atomic<int> m_iSaveCount{0};
  std::atomic<int> m_iPassCount{0};
  std::atomic<int> m_iCellWrites{0};
  std::function<void()> m_beforePass;
};
