/*
 * Turns cell writes from other threads into rewrites of one xlsx file on a worker thread. Callers
 * leave cells, clear requests and the path in members under their own locks and post a message,
 * and OnMessage runs the matching handler on the worker. RequestInit must come first, as it makes
 * the workbook, and AddSheet next, as SetCell ignores cells of unknown sheets. A write pass
 * compares the queued cells with the cache of written ones, changes the workbook and leaves the
 * timing of the file write to SaveNowOrLater. A file replaced by someone else ends the run through
 * DropExcel.
 */
#include "ioview/excel/SyncExcelThread.h"

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"

#include <thread>

namespace {

// Internal: the delayed rewrite of the file fell due.
constexpr UINT KSyncMsgSaveDue = 1399;
// The file is rewritten at most once per this many milliseconds while cells change.
constexpr uint64_t KSyncSaveInterval = 1000;
// A failed rewrite is tried again no sooner than this.
constexpr uint64_t KSyncBusyBackOff = 200;

}  // namespace

CSyncExcelThread::CSyncExcelThread() = default;

CSyncExcelThread::~CSyncExcelThread()
{
  // The thread must end here, in the body: m_thread is declared first and so destroyed last, after
  // the maps and locks its handlers use.
  StopThread();
}

bool CSyncExcelThread::Start()
{
  platform::MessageThread::Handlers h;
  h.handle = [this](const platform::ThreadMessage& msg) { OnMessage(msg); };
  h.afterEach = [this](const platform::ThreadMessage& msg) { AfterMessage(msg); };
  // Runs when the loop ends, before Join returns, so changes still waiting for a delayed save are
  // not lost.
  h.exit = [this]() -> unsigned {
    // The last state of a dirty workbook reaches the file.
    if (m_bDirty.load() && m_pWorkbook)
      SaveWorkbook();
    return 0;
  };
  if (!m_thread.CreateSuspended(std::move(h)))
    return false;
  m_thread.Resume();
  return true;
}

void CSyncExcelThread::StopThread()
{
  // Joining from the worker itself would wait for ever.
  if (m_thread.IsCurrentThread())
    return;
  m_thread.Quit();
  m_thread.Join();
}

// Columns are base 26 without a zero digit, hence the n - 1 in both places. Column 28 gives B (27
// % 26 = 1), then n = 27 / 26 = 1 gives A, so row 3 reads "AB3"; column 26 gives just "Z".
CString CSyncExcelThread::MakeCellName(int iRow, int iCol)
{
  if (iRow <= 0 || iCol <= 0)
    return CString();
  std::wstring letters;
  for (int n = iCol; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), (wchar_t)(L'A' + (n - 1) % 26));
  return CString(letters + std::to_wstring(iRow));
}

namespace {
std::mutex g_syncWorkerLock;
std::unique_ptr<CSyncExcelThread> g_syncWorker;
}  // namespace

CSyncExcelThread* CSyncExcelThread::Instance()
{
  // Held over the start as well, so two first callers cannot make two workers. A failed start
  // stores nothing and the next call tries again. The returned pointer stays owned here and is
  // good only until Delete.
  std::lock_guard<std::mutex> lock(g_syncWorkerLock);
  if (!g_syncWorker) {
    auto worker = std::make_unique<CSyncExcelThread>();
    if (!worker->Start()) return nullptr;
    g_syncWorker = std::move(worker);
  }
  return g_syncWorker.get();
}

CSyncExcelThread* CSyncExcelThread::Peek()
{
  std::lock_guard<std::mutex> lock(g_syncWorkerLock);
  return g_syncWorker.get();
}

void CSyncExcelThread::Delete()
{
  std::unique_ptr<CSyncExcelThread> worker;
  {
    std::lock_guard<std::mutex> lock(g_syncWorkerLock);
    // The global is empty from here on, so an Instance call during the join makes a new worker
    // instead of waiting for the old one's last save.
    worker = std::move(g_syncWorker);
  }
  worker.reset();  // joins the thread outside the lock
}

namespace {
ISyncExcelWorker* g_testSyncWorker = nullptr;
std::function<void()> g_testSyncWorkerStop;
}  // namespace

// Null when the process's worker cannot start.
ISyncExcelWorker* GetSyncWorker()
{
  if (g_testSyncWorker) return g_testSyncWorker;
  return CSyncExcelThread::Instance();
}

void StopSyncWorker()
{
  if (g_testSyncWorker) {
    if (g_testSyncWorkerStop) g_testSyncWorkerStop();
    return;
  }
  CSyncExcelThread::Delete();
}

void SetSyncWorkerForTests(ISyncExcelWorker* pWorker, std::function<void()> onStop)
{
  g_testSyncWorker = pWorker;
  g_testSyncWorkerStop = std::move(onStop);
}

void CSyncExcelThread::RequestShowExcel() { m_thread.PostThreadMessage(KSyncMsgShowExcel, 0, 0); }

void CSyncExcelThread::ShowExcel()
{
  if (!m_pWorkbook || m_bShown) return;
  // The file a program opens must hold what was queued so far.
  WriteDirtyCells();
  // The pass above may only have scheduled the save, so the file is written now. On failure
  // m_bShown stays false and a later request can try again.
  if (m_bDirty.load() && !SaveWorkbook()) return;
  // SaveWorkbook also returns true after dropping a replaced file, which leaves no workbook and
  // nothing to open.
  if (!m_pWorkbook || !m_bEverSaved) return;
  m_bShown = true;
  std::lock_guard<std::mutex> lock(m_notifyLock);
  if (m_notify) m_notify(KSyncMsgShowExcel, (WPARAM) new CString(m_StrPath), 0);
}

void CSyncExcelThread::SetNotify(NotifyFunc notify)
{
  // The notify function is called with this lock held. Once SetNotify returns, the old function is
  // not running and is not called again; a notify function that called SetNotify itself would
  // deadlock.
  std::lock_guard<std::mutex> lock(m_notifyLock);
  m_notify = std::move(notify);
}

void CSyncExcelThread::RequestInit(const CString& StrPath)
{
  {
    // The path waits in a member because the message carries none. With two requests in quick
    // succession, both handlers may see the later path.
    std::lock_guard<std::mutex> lock(m_pathLock);
    m_StrRequestedPath = StrPath;
  }
  m_thread.PostThreadMessage(KSyncMsgInit, 0, 0);
}

int CSyncExcelThread::AddSheet(const CString& StrName)
{
  // On the worker a synchronous send would wait for a message that only this thread can take, so
  // the handler is called directly.
  if (m_thread.IsCurrentThread())
    return OnAddSheet(StrName);
  CString copy = StrName;  // lives until the handler is done
  return SendSyncThreadMessage(KSyncMsgAddSheet, (WPARAM)&copy);
}

int CSyncExcelThread::HasSheet(const CString& StrName)
{
  if (m_thread.IsCurrentThread())
    return FindSheet(StrName, false) >= 0 ? 1 : 0;
  CString copy = StrName;
  return SendSyncThreadMessage(KSyncMsgHasSheet, (WPARAM)&copy);
}

// Returns 0 when the message cannot be posted or the thread ends before handling it, the same
// value as a handler's "no".
int CSyncExcelThread::SendSyncThreadMessage(UINT message, WPARAM wParam)
{
  std::lock_guard<std::mutex> sendLock(m_sendLock);  // one synchronous call at a time
  int iResult = 0;
  platform::ThreadMessage msg{message, wParam, (LPARAM)&iResult};
  {
    // Stored before the post, because the worker may finish the message before PostThreadMessage
    // even returns, and AfterMessage must recognise it.
    std::lock_guard<std::mutex> lock(m_pendingLock);
    m_pendingSync = msg;
  }
  // Clears any signal left by an earlier call. It has to come before the post, or it could wipe
  // out the answer to this one.
  m_evtDone.ResetEvent();
  bool bPosted = m_thread.PostThreadMessage(msg.message, msg.wParam, msg.lParam);
  if (!bPosted)
  {
    ::Sleep(10);
    bPosted = m_thread.PostThreadMessage(msg.message, msg.wParam, msg.lParam);
  }
  if (bPosted)
  {
    // The loop may end before it takes the message (a stop raced the call): then nobody signals, so the wait
    // also ends with the thread.
    while (m_evtDone.Wait(50) != WAIT_OBJECT_0)
      if (!m_thread.IsRunning())
        break;
  }
  {
    std::lock_guard<std::mutex> lock(m_pendingLock);
    m_pendingSync = {};
  }
  return iResult;
}

void CSyncExcelThread::SetCell(const CString& StrSheet, int iRow, int iCol, const CString& StrText, int bHasColor,
                               COLORREF clr, int bForce)
{
  // Row and column are kept in 16 bits each; a larger number would wrap round to another cell.
  if (iRow <= 0 || iCol <= 0 || iRow > 0xFFFF || iCol > 0xFFFF)
    return;
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    if (m_mapWritten.find(StrSheet) == m_mapWritten.end())
      return;  // a sheet never added
  }
  T_SyncCell cell;
  cell.m_StrSheet = StrSheet;
  cell.m_uRow = (uint16_t)iRow;
  cell.m_uCol = (uint16_t)iCol;
  cell.m_StrText = StrText;
  cell.m_bHasColor = bHasColor ? 1 : 0;
  cell.m_clr = clr;
  cell.m_bForce = bForce ? 1 : 0;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    // The newest write of a cell replaces one still waiting, so ten updates between two passes
    // cost one write. Row 2, column 3 has key 0x00020003.
    m_mapPending[StrSheet][cell.Key()] = cell;
  }
  // One wake-up for any number of cells: the pass takes the whole queue.
  if (!m_bPassWaiting.exchange(true))
    if (!m_thread.PostThreadMessage(KSyncMsgWriteCells, 0, 0))
      m_bPassWaiting.store(false);
}

void CSyncExcelThread::RequestClearArea(const CString& StrSheet, int iRows, int iCols)
{
  uintptr_t id;
  {
    std::lock_guard<std::mutex> lock(m_clearLock);
    // The message has no room for a string beside the two counts, so the name waits in the map
    // under a number that ClearSheetArea takes out again.
    id = m_uNextClearId++;
    m_mapClearNames[id] = StrSheet;
  }
  // Rows go in the high 16 bits and columns in the low: 100 rows by 20 columns is 0x00640014.
  m_thread.PostThreadMessage(KSyncMsgClearArea, (WPARAM)id, (LPARAM)(((iRows & 0xFFFF) << 16) | (iCols & 0xFFFF)));
}

void CSyncExcelThread::RequestCheck()
{
  // With lParam 0 the result is not stored anywhere; the view hears of a lost file through
  // KSyncMsgExcelGone.
  m_thread.PostThreadMessage(KSyncMsgCheck, 0, 0);
}

bool CSyncExcelThread::CopyWorkbook(CXlsxWorkbook& out) const
{
  // The worker changes and saves the workbook under this lock, so the copy never shows a half-made
  // change, but it can wait for a file write. Without a workbook, out is left as it was.
  std::lock_guard<std::mutex> lock(m_workbookLock);
  if (!m_pWorkbook)
    return false;
  out = *m_pWorkbook;
  return true;
}

void CSyncExcelThread::OnMessage(const platform::ThreadMessage& msg)
{
  switch (msg.message)
  {
    case KSyncMsgAddSheet:
    case KSyncMsgHasSheet:
    {
      // Points to the caller's local copy, which stays alive because the caller is blocked until
      // AfterMessage signals.
      const CString& StrName = *(const CString*)msg.wParam;
      int iResult = msg.message == KSyncMsgAddSheet ? OnAddSheet(StrName) : (FindSheet(StrName, false) >= 0 ? 1 : 0);
      if (msg.lParam)
        *(int*)msg.lParam = iResult;
      break;
    }
    case KSyncMsgCheck:
    {
      int iResult = CheckSheets();
      if (msg.lParam)
        *(int*)msg.lParam = iResult;
      break;
    }
    case KSyncMsgInit:
      InitExcel(msg.lParam);
      break;
    case KSyncMsgWriteCells:
      WriteDirtyCells();
      break;
    case KSyncMsgClearArea:
      ClearSheetArea(msg.wParam, msg.lParam);
      break;
    case KSyncMsgShowExcel:
      ShowExcel();
      break;
    case KSyncMsgSaveDue:
      // Reset first, so that SaveNowOrLater can schedule another try if this save fails.
      m_bSaveScheduled = false;
      if (m_bDirty.load())
        SaveNowOrLater();
      break;
    default:
      break;
  }
}

void CSyncExcelThread::AfterMessage(const platform::ThreadMessage& msg)
{
  // Runs after each handler, when the result is already stored. Other messages handled in the
  // meantime do not match and leave the caller waiting; message 0 means nobody waits.
  std::lock_guard<std::mutex> lock(m_pendingLock);
  if (m_pendingSync.message != 0 && msg == m_pendingSync)
    m_evtDone.SetEvent();
}

int CSyncExcelThread::FindSheet(const CString& StrName, bool bCreate)
{
  if (StrName.IsEmpty() || !m_pWorkbook)
    return -1;
  int iSheet = m_pWorkbook->FindSheet(StrName);  // case-sensitive
  if (iSheet < 0 && bCreate)
  {
    // Only the change needs the lock. The worker reads without it, since no other thread changes
    // the workbook.
    std::lock_guard<std::mutex> lock(m_workbookLock);
    iSheet = m_pWorkbook->AddSheet(StrName);
    m_bDirty.store(true);
  }
  return iSheet;
}

int CSyncExcelThread::OnAddSheet(const CString& StrName)
{
  if (StrName.IsEmpty())
    return 0;
  // Asked before FindSheet creates the sheet, as afterwards the answer would be yes in both cases.
  bool bExisted = m_pWorkbook && m_pWorkbook->HasSheet(StrName);
  if (FindSheet(StrName, true) < 0)
    return 0;
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    // This entry is what makes SetCell accept the sheet. For a newly made sheet, old entries of
    // the same name are cleared, or unchanged texts would be skipped and the cells left blank.
    CellMap& cache = m_mapWritten[StrName];
    if (!bExisted)
      cache.clear();
  }
  if (!bExisted)
    SaveNowOrLater();
  return 1;
}

// A cell never written before is also cleared first. A known one is written only if forced or
// different in text or colour.
bool CSyncExcelThread::NeedsWrite(const T_SyncCell& cell, bool& bClearFirst) const
{
  bClearFirst = false;
  if (!cell.IsValid())
    return false;
  std::lock_guard<std::mutex> lock(m_cacheLock);
  auto sheet = m_mapWritten.find(cell.m_StrSheet);
  if (sheet == m_mapWritten.end())
    return false;
  auto it = sheet->second.find(cell.Key());
  if (it == sheet->second.end())
  {
    bClearFirst = true;
    return true;
  }
  return cell.m_bForce || !cell.SameAs(it->second);
}

void CSyncExcelThread::MarkWritten(const T_SyncCell& cell)
{
  std::lock_guard<std::mutex> lock(m_cacheLock);
  auto sheet = m_mapWritten.find(cell.m_StrSheet);
  if (sheet != m_mapWritten.end())
    sheet->second[cell.Key()] = cell;
}

void CSyncExcelThread::WriteDirtyCells()
{
  // Must come before the swap. A cell queued in between then causes at worst an empty extra pass;
  // in the other order it could sit in the queue with no wake-up.
  m_bPassWaiting.store(false);  // cells queued from now on need a new pass
  ++m_iPassCount;
  if (m_beforePass)
    m_beforePass();
  std::map<CString, CellMap> batch;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    // Taking the whole map keeps the lock short, and DropSheet below can erase from m_mapPending
    // without disturbing this loop.
    batch.swap(m_mapPending);
  }
  if (batch.empty())
    return;
  bool bChanged = false;
  for (auto& [StrSheet, cells] : batch)
  {
    int iSheet = FindSheet(StrSheet, false);
    if (iSheet < 0)
    {
      DropSheet(StrSheet);
      continue;
    }
    for (const auto& [key, cell] : cells)
    {
      bool bClearFirst = false;
      if (!NeedsWrite(cell, bClearFirst))
        continue;
      // Taken for each cell, after NeedsWrite, so CopyWorkbook can get in between two cells of a
      // long batch.
      std::lock_guard<std::mutex> lock(m_workbookLock);
      if (bClearFirst)
        m_pWorkbook->ClearCell(iSheet, cell.m_uRow, cell.m_uCol);
      CXlsxWorkbook::T_Cell out;
      out.m_StrText = cell.m_StrText;
      out.m_bHasFontColor = cell.m_bHasColor != 0;
      out.m_clrFont = cell.m_clr;
      m_pWorkbook->SetCell(iSheet, cell.m_uRow, cell.m_uCol, out);
      MarkWritten(cell);
      ++m_iCellWrites;
      bChanged = true;
    }
  }
  if (bChanged)
  {
    m_bDirty.store(true);
    SaveNowOrLater();
  }
}

void CSyncExcelThread::ClearSheetArea(WPARAM id, LPARAM lParam)
{
  CString StrName;
  {
    std::lock_guard<std::mutex> lock(m_clearLock);
    auto it = m_mapClearNames.find((uintptr_t)id);
    if (it == m_mapClearNames.end())
      return;
    StrName = it->second;
    m_mapClearNames.erase(it);
  }
  // The DWORD cast removes the sign that a row count of 0x8000 or more gives the packed value, so
  // the shift returns the count unchanged.
  int iRows = (int)(((DWORD)lParam >> 16) & 0xFFFF), iCols = (int)((DWORD)lParam & 0xFFFF);
  if (iRows == 0 || iCols == 0)
    return;
  int iSheet = FindSheet(StrName, false);
  if (iSheet < 0)
    return;
  {
    std::lock_guard<std::mutex> lock(m_workbookLock);
    m_pWorkbook->ClearArea(iSheet, 1, 1, iRows, iCols);
  }
  {
    // Every later write of a cleared cell differs from the cache.
    std::lock_guard<std::mutex> lock(m_cacheLock);
    // Texts are emptied for the whole sheet, not just the area, while the entry itself stays so
    // that SetCell still accepts the sheet.
    auto it = m_mapWritten.find(StrName);
    if (it != m_mapWritten.end())
      for (auto& [key, cell] : it->second)
        cell.m_StrText.Empty();
  }
  m_bDirty.store(true);
  SaveNowOrLater();
}

void CSyncExcelThread::InitExcel(LPARAM lParam)
{
  CString StrPath;
  {
    std::lock_guard<std::mutex> lock(m_pathLock);
    StrPath = m_StrRequestedPath;
  }
  int iResult = 0;
  if (!StrPath.IsEmpty())
  {
    {
      std::lock_guard<std::mutex> lock(m_workbookLock);
      m_pWorkbook = std::make_unique<CXlsxWorkbook>();
    }
    m_StrPath = StrPath;
    {
      std::lock_guard<std::mutex> lock(m_cacheLock);
      // Sheets of the previous workbook are forgotten, so each must be added again before its
      // cells are accepted.
      m_mapWritten.clear();
    }
    // Without this, SaveWorkbook would compare the new path's file with the identity of the
    // previous one.
    m_bEverSaved = false;
    iResult = SaveWorkbook() ? 1 : 0;
    if (!iResult)
    {
      // The first write of the run failed: the view shows the path and why.
      m_bFailureReported = true;
      {
        std::lock_guard<std::mutex> lock(m_notifyLock);
        if (m_notify) m_notify(KSyncMsgWriteFailed, (WPARAM) new CString(m_StrPath + L"\n" + m_StrLastError), 0);
      }
      std::lock_guard<std::mutex> lock(m_workbookLock);
      m_pWorkbook.reset();
    }
  }
  if (lParam)
    *(int*)lParam = iResult;
  // Taken only after the failure notice has released it, as the mutex cannot be locked twice by
  // one thread. The view gets the result after that notice.
  std::lock_guard<std::mutex> lock(m_notifyLock);
  if (m_notify)
    m_notify(KSyncMsgInitResult, (WPARAM)iResult, 0);
}

bool CSyncExcelThread::FileIsOurs() const
{
  if (!m_bEverSaved)
    return true;
  platform::FileIdentity now;
  // A file that cannot be found counts as not ours here, whereas SaveWorkbook treats it as a write
  // to attempt.
  return platform::GetFileIdentity(platform::WideToUtf8(m_StrPath.Str()), now) && now == m_fileId;
}

int CSyncExcelThread::CheckSheets()
{
  if (!m_pWorkbook)
    return 0;
  // A file removed, replaced or changed by another program ends the synchronisation: it is never overwritten.
  if (!FileIsOurs())
  {
    DropExcel();
    return 0;
  }
  bool bQueued;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    bQueued = !m_mapPending.empty();
  }
  // Picks up cells left in the queue when an earlier wake-up could not be posted.
  if (bQueued && !m_bPassWaiting.exchange(true))
    if (!m_thread.PostThreadMessage(KSyncMsgWriteCells, 0, 0))
      m_bPassWaiting.store(false);
  return 1;
}

void CSyncExcelThread::DropSheet(const CString& StrSheet)
{
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_mapPending.erase(StrSheet);
  }
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_mapWritten.erase(StrSheet);
  }
  std::lock_guard<std::mutex> lock(m_notifyLock);
  if (m_notify)
    m_notify(KSyncMsgSheetLost, (WPARAM) new CString(StrSheet), 0);
}

void CSyncExcelThread::DropExcel()
{
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_mapPending.clear();
  }
  {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_mapWritten.clear();
  }
  {
    std::lock_guard<std::mutex> lock(m_workbookLock);
    m_pWorkbook.reset();
  }
  // A save still due belongs to the dropped workbook. With the dirty flag cleared too, the exit
  // handler writes nothing over the foreign file.
  m_thread.CancelDelayedMessages(KSyncMsgSaveDue);
  m_bSaveScheduled = false;
  m_bDirty.store(false);
  m_bEverSaved = false;
  std::lock_guard<std::mutex> lock(m_notifyLock);
  if (m_notify)
    m_notify(KSyncMsgExcelGone, 0, 0);
}

void CSyncExcelThread::SaveNowOrLater()
{
  if (!m_pWorkbook || !m_bDirty.load())
    return;
  const uint64_t now = platform::TickMilliseconds();
  // Counted from the last successful write. If that was at 5000 and a cell changes at 5300, since
  // is 300 and the save falls due 700 ms later, at 6000.
  const uint64_t since = now - m_uLastSaveTick;
  bool bFailed = false;
  if (!m_bEverSaved || since >= KSyncSaveInterval)
  {
    if (SaveWorkbook())
      return;
    bFailed = true;
  }
  // One due message covers all changes made until it arrives.
  if (m_bSaveScheduled)
    return;
  // Written one second after the last write; a failed write (disk full, folder gone) is tried again after the
  // back-off, the workbook staying dirty meanwhile.
  uint64_t wait = bFailed ? KSyncBusyBackOff : KSyncSaveInterval - since;
  // Without a failure, since is below the interval here, so the subtraction cannot wrap. If the
  // post fails, the flag stays false and the next change schedules again.
  m_bSaveScheduled = m_thread.PostDelayedMessage(KSyncMsgSaveDue, 0, 0, (DWORD)wait);
}

bool CSyncExcelThread::SaveWorkbook()
{
  // A file someone else wrote in place of ours is never overwritten. A file that cannot be found (its folder
  // gone) is tried as a failing write, and the 20-second check ends the synchronisation if it stays gone.
  platform::FileIdentity now;
  if (m_bEverSaved && platform::GetFileIdentity(platform::WideToUtf8(m_StrPath.Str()), now) && now != m_fileId)
  {
    DropExcel();
    return true;  // nothing left to write
  }
  CString StrError;
  bool bOk;
  {
    std::lock_guard<std::mutex> lock(m_workbookLock);
    bOk = m_pWorkbook && m_pWorkbook->Save(m_StrPath, StrError);
  }
  m_StrLastError = StrError;
  if (bOk)
  {
    m_uLastSaveTick = platform::TickMilliseconds();
    // Our own write changes what is on disk, so the identity is read anew after each save. If it
    // cannot be read, the next save skips the comparison.
    m_bEverSaved = platform::GetFileIdentity(platform::WideToUtf8(m_StrPath.Str()), m_fileId);
    m_bDirty.store(false);
    ++m_iSaveCount;
  }
  else if (!m_bFailureReported && m_bEverSaved)
  {
    // Shown once per run; the workbook stays dirty and the write is tried again.
    m_bFailureReported = true;
    std::lock_guard<std::mutex> lock(m_notifyLock);
    if (m_notify) m_notify(KSyncMsgWriteFailed, (WPARAM) new CString(m_StrPath + L"\n" + StrError), 0);
  }
  return bOk;
}
