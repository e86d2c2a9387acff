/*
 * Drives a real CSyncExcelThread against a workbook in a temporary folder and checks what it
 * queues, writes, saves and reports. Cells go from SetCell through a queue to a pass of the
 * worker, which changes the workbook in memory; a later rewrite brings them to the file. Time
 * comes from a manual clock, so saves fall due only when a test advances it. A synchronous
 * HasSheet call serves as the barrier that makes the counters comparable, and the worker's notices
 * are collected under a mutex. StartAndInit has to succeed before a test adds sheets or cells.
 */
#include "ioview/excel/SyncExcelThread.h"
#include "tests/common/TempFolder.h"
#include "tests/excel/XlsxTestReader.h"

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <mutex>
#include <thread>

namespace {

// Waits for a condition the worker makes true, with a deadline only against a hang.
template <class Pred>
bool SyncTestWaitUntil(Pred pred)
{
  // Real time, not the fixture's manual clock, which stands still while a test waits here.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is tried before the deadline, so one that already holds succeeds at once.
  while (!pred())
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::yield();
  }
  return true;
}

// A running worker on a workbook in a fresh folder, with a hand-driven clock.
struct SyncWorkerFixture
{
  platform::ManualClock clock{10000};
  CTempFolder folder{"sync_excel"};
  std::filesystem::path path = folder / "excel" / "同步到Excel数据.xlsx";
  std::mutex mutex;
  std::vector<std::pair<UINT, WPARAM>> notices;
  std::vector<CString> payloads;  // texts of the notices that carry one, in order
  // Declared last and so destroyed first: the notice callback uses the mutex and the two lists
  // above, which must outlive the worker.
  CSyncExcelThread worker;

  SyncWorkerFixture()
  {
    // Installed before the worker starts, so that all its times are taken from this clock and a
    // test decides when a second has passed.
    clock.InstallAsTickSource();
    std::filesystem::create_directories(path.parent_path());
    worker.SetNotify([this](UINT msg, WPARAM w, LPARAM) {
      std::lock_guard<std::mutex> lock(mutex);
      // These three messages carry a heap-allocated string that the receiver owns. The text is
      // copied and the string deleted here, so the pointer kept in notices must not be followed
      // later; for these, only the message number is of use.
      if (msg == KSyncMsgSheetLost || msg == KSyncMsgShowExcel || msg == KSyncMsgWriteFailed) {
        payloads.push_back(*(CString*)w);
        delete (CString*)w;
      }
      notices.push_back({msg, w});
    });
  }
  ~SyncWorkerFixture()
  {
    // The worker is stopped while the manual clock is still in place, so it never sees the time
    // jump to the real ticks.
    worker.StopThread();
    platform::ManualClock::RestoreRealTicks();
  }
  bool StartAndInit()
  {
    if (!worker.Start())
      return false;
    worker.RequestInit(CString(platform::Utf8ToWide(path.string())));
    // The first notice has to be the init result with value 1. If none arrives in time the &&
    // stops before front(), which needs a list that is not empty.
    return SyncTestWaitUntil([this] {
      std::lock_guard<std::mutex> lock(mutex);
      return !notices.empty();
    }) && notices.front() == std::make_pair(KSyncMsgInitResult, (WPARAM)1);
  }
  // Every message posted before this has been handled when it returns (the worker handles in order).
  void Barrier() { worker.HasSheet(L"-"); }
  CString Text(const CString& sheet, int row, int col)
  {
    CXlsxWorkbook copy;
    if (!worker.CopyWorkbook(copy))
      return L"<none>";
    const auto* cell = copy.GetCell(copy.FindSheet(sheet), row, col);
    return cell ? cell->m_StrText : CString(L"<empty>");
  }
};

}  // namespace

TEST(SyncExcelThread, CellNames)
{
  // Rows and columns count from 1, and column letters have no zero digit: 52 = 1 * 26 + 26 is AZ,
  // 53 = 2 * 26 + 1 is BA, 702 = 26 * 26 + 26 is ZZ, and 703 needs a third letter. A row or column
  // of 0 gives an empty name.
  struct Case { int row, col; const wchar_t* name; };
  const Case cases[] = {{1, 1, L"A1"}, {7, 26, L"Z7"}, {1, 27, L"AA1"}, {12, 52, L"AZ12"},
                        {3, 53, L"BA3"}, {1, 702, L"ZZ1"}, {1, 703, L"AAA1"}, {0, 5, L""}, {5, 0, L""}};
  for (const Case& c : cases)
    EXPECT_EQ(CSyncExcelThread::MakeCellName(c.row, c.col).Str(), std::wstring(c.name)) << c.row << "," << c.col;
}

TEST(SyncExcelThread, QueuesOnlyValidCellsOfAddedSheetsAndWritesChangesOnce)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"银行板块"), 1);
  EXPECT_EQ(f.worker.HasSheet(L"银行板块"), 1);
  EXPECT_EQ(f.worker.HasSheet(L"银行板块 "), 0);
  ASSERT_EQ(f.worker.AddSheet(L"abc"), 1);
  EXPECT_EQ(f.worker.HasSheet(L"ABC"), 0);  // case-sensitive

  // Dropped without a pass: a sheet never added, row 0, column 0.
  f.worker.SetCell(L"never", 1, 1, L"x", 0, 0, 0);
  f.worker.SetCell(L"银行板块", 0, 1, L"x", 0, 0, 0);
  f.worker.SetCell(L"银行板块", 1, 0, L"x", 0, 0, 0);
  f.Barrier();
  EXPECT_EQ(f.worker.GetPassCount(), 0);

  // writesAfter is the running total since the worker started, not the writes of the one step.
  struct Step { const wchar_t* text; COLORREF clr; int force; int writesAfter; };
  const Step steps[] = {
      {L"10.25", RGB(255, 0, 0), 0, 1},
      {L"10.25", RGB(255, 0, 0), 0, 1},  // same text and colour: not again
      {L"10.25", RGB(255, 0, 0), 1, 2},  // forced
      {L"10.25", RGB(0, 255, 0), 0, 3},  // colour changed
      {L"10.30", RGB(0, 255, 0), 0, 4},
  };
  for (const Step& s : steps)
  {
    f.worker.SetCell(L"银行板块", 2, 3, s.text, 1, s.clr, s.force);
    // Without a barrier after each step one pass could take several values of the same cell, and
    // the totals would depend on timing.
    f.Barrier();
    EXPECT_EQ(f.worker.GetCellWriteCount(), s.writesAfter) << platform::WideToUtf8(s.text);
  }
  EXPECT_EQ(f.Text(L"银行板块", 2, 3).Str(), L"10.30");
}

TEST(SyncExcelThread, ClearedAreasAreWrittenAgainForEveryRequest)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"a"), 1);
  ASSERT_EQ(f.worker.AddSheet(L"b"), 1);
  // Two sheets with two columns each: 4 writes when nothing is there yet, none when the same
  // values are already in place.
  auto writeBoth = [&f] {
    for (const wchar_t* sheet : {L"a", L"b"})
      for (int col = 1; col <= 2; ++col)
        f.worker.SetCell(sheet, 1, col, L"v", 0, 0, 0);
    f.Barrier();
  };
  writeBoth();
  ASSERT_EQ(f.worker.GetCellWriteCount(), 4);
  writeBoth();
  ASSERT_EQ(f.worker.GetCellWriteCount(), 4);

  // Two requests from one name buffer: both honoured.
  CString name = L"a";
  // The name is changed right after this call, while the request may still be queued. A request
  // that only pointed at the buffer would clear b twice and leave a untouched.
  f.worker.RequestClearArea(name, 5, 5);
  name = L"b";
  f.worker.RequestClearArea(name, 5, 5);
  f.Barrier();
  EXPECT_EQ(f.Text(L"a", 1, 1).Str(), L"<empty>");
  EXPECT_EQ(f.Text(L"b", 1, 2).Str(), L"<empty>");
  // The same values as before count again, 4 + 4 = 8: clearing an area must also forget what was
  // last written there, or the cells would stay empty.
  writeBoth();
  EXPECT_EQ(f.worker.GetCellWriteCount(), 8);
}

TEST(SyncExcelThread, ABurstOfCellsTakesOnePass)
{
  SyncWorkerFixture f;
  std::mutex gate;
  // Taken before the worker starts, so its first pass is sure to find the gate closed.
  std::unique_lock<std::mutex> hold(gate);
  std::atomic<int> entered{0};
  // Only the first pass waits. The guard lives just for the if statement, so the gate is free
  // again as soon as the test has opened it.
  f.worker.SetBeforePassHook([&] {
    if (entered.fetch_add(1) == 0)
      std::lock_guard<std::mutex> wait(gate);  // the first pass waits for the test
  });
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  f.worker.SetCell(L"s", 1, 1, L"first", 0, 0, 0);
  ASSERT_TRUE(SyncTestWaitUntil([&] { return entered.load() == 1; }));
  // i % 100 and i / 100 give 10000 different cells, rows 2 to 101 in columns 1 to 100. None is A1,
  // so with the first cell 10001 writes are expected.
  for (int i = 0; i < 10000; ++i)
    f.worker.SetCell(L"s", 2 + i % 100, 1 + i / 100, L"x" + std::to_wstring(i), 0, 0, 0);
  // The gate opens before the barrier; the other way round, the barrier would wait for a worker
  // that waits for the gate.
  hold.unlock();
  f.Barrier();
  EXPECT_EQ(f.worker.GetPassCount(), 2);  // the held one (which takes the burst too) and one woken by it
  EXPECT_EQ(f.worker.GetCellWriteCount(), 10001);
}

TEST(SyncExcelThread, RewritesTheFileAtMostOncePerSecondAndOnceAfterTheLastChange)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.GetSaveCount(), 1);  // the empty workbook at the start
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  // The clock stands still during these five changes, so they fall within one second of the
  // starting save and only mark the workbook dirty.
  for (int i = 0; i < 5; ++i)
  {
    f.worker.SetCell(L"s", 1, 1, L"v" + std::to_wstring(i), 0, 0, 0);
    f.Barrier();
  }
  EXPECT_EQ(f.worker.GetSaveCount(), 1);
  EXPECT_TRUE(f.worker.IsDirty());
  f.clock.Advance(999);
  f.Barrier();
  EXPECT_EQ(f.worker.GetSaveCount(), 1);
  f.clock.Advance(1);
  // No message is sent after the clock moves, so the worker has to notice by itself that the save
  // is due.
  ASSERT_TRUE(SyncTestWaitUntil([&] { return f.worker.GetSaveCount() == 2; }));
  EXPECT_FALSE(f.worker.IsDirty());

  CXlsxTestReader reader;
  ASSERT_TRUE(reader.Load(f.path.string())) << reader.Error();
  ASSERT_EQ(reader.SheetNames(), std::vector<std::string>{"s"});
  // Only the last of the five values reaches the file; v0 to v3 were replaced in memory before the
  // save.
  EXPECT_EQ(reader.Cell(0, "A1")->m_text, "v4");

  // A second later a change is written at once.
  f.clock.Advance(1500);
  f.worker.SetCell(L"s", 1, 1, L"late", 0, 0, 0);
  f.Barrier();
  EXPECT_EQ(f.worker.GetSaveCount(), 3);
  ASSERT_TRUE(reader.Load(f.path.string()));
  EXPECT_EQ(reader.Cell(0, "A1")->m_text, "late");
}

TEST(SyncExcelThread, AFailedRewriteKeepsTheWorkbookDirtyUntilItSucceeds)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  f.clock.Advance(1000);  // the new sheet reaches the file a second after the first write
  ASSERT_TRUE(SyncTestWaitUntil([&] { return f.worker.GetSaveCount() == 2; }));
  const int saved = f.worker.GetSaveCount();

  // The folder replaced by a file of the same name (the tests run as root, so permissions would not stop it).
  const auto dir = f.path.parent_path();
  // The workbook moves away with its folder, and a plain file takes the folder's name, so nothing
  // can be created under that path.
  std::filesystem::rename(dir, f.folder / "moved");
  std::ofstream(dir) << "not a folder";
  // A full second since the last save makes the rewrite due at once, so the barrier below is
  // enough to see it fail.
  f.clock.Advance(1000);
  f.worker.SetCell(L"s", 1, 1, L"v", 0, 0, 0);
  f.Barrier();
  EXPECT_EQ(f.worker.GetSaveCount(), saved);
  EXPECT_TRUE(f.worker.IsDirty());
  f.clock.Advance(200);
  f.Barrier();
  EXPECT_TRUE(f.worker.IsDirty());

  // The plain file has to go first, since the folder cannot be renamed onto it.
  std::filesystem::remove(dir);
  std::filesystem::rename(f.folder / "moved", dir);
  // A retry that failed while the folder came back waits another back-off: time moves on until one succeeds.
  ASSERT_TRUE(SyncTestWaitUntil([&] {
    if (!f.worker.IsDirty())
      return true;
    f.clock.Advance(200);
    f.Barrier();
    return false;
  }));
  CXlsxTestReader reader;
  ASSERT_TRUE(reader.Load(f.path.string())) << reader.Error();
  EXPECT_EQ(reader.Cell(0, "A1")->m_text, "v");
  // The view was told once, with the path and the reason, however often the write failed.
  std::lock_guard<std::mutex> lock(f.mutex);
  int failures = 0;
  for (const auto& n : f.notices) failures += n.first == KSyncMsgWriteFailed;
  EXPECT_EQ(failures, 1);
  ASSERT_EQ(f.payloads.size(), 1u);
  // The payload is the path, a line break and then the reason, which must not be empty.
  const CString prefix = CString(platform::Utf8ToWide(f.path.string())) + L"\n";
  EXPECT_EQ(f.payloads[0].Left(prefix.GetLength()), prefix);
  EXPECT_GT(f.payloads[0].GetLength(), prefix.GetLength());
}

TEST(SyncExcelThread, ShowsTheWorkbookOncePerRunWithWhatWasQueued)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  f.worker.SetCell(L"s", 2, 1, L"queued", 0, 0, 0);
  f.worker.RequestShowExcel();
  f.worker.RequestShowExcel();
  // The clock is never advanced here, so finding "queued" in the file shows that the request saves
  // first, without waiting for the one-second limit.
  f.Barrier();
  // Locked only after the barrier: the callback needs this mutex, and a worker stuck in it could
  // not answer HasSheet.
  std::lock_guard<std::mutex> lock(f.mutex);
  ASSERT_EQ(f.payloads.size(), 1u);
  EXPECT_EQ(f.payloads[0], CString(platform::Utf8ToWide(f.path.string())));
  EXPECT_EQ(f.notices.back().first, KSyncMsgShowExcel);
  CXlsxTestReader reader;
  ASSERT_TRUE(reader.Load(f.path.string())) << reader.Error();
  ASSERT_NE(reader.Cell(0, "A2"), nullptr);
  EXPECT_EQ(reader.Cell(0, "A2")->m_text, "queued");
}

TEST(SyncExcelThread, TwoSynchronousCallsWaitForABusyWorkerAndBothReturn)
{
  SyncWorkerFixture f;
  std::mutex gate;
  std::unique_lock<std::mutex> held(gate);
  std::atomic<bool> inPass{false};
  f.worker.SetBeforePassHook([&] {
    inPass = true;
    std::lock_guard<std::mutex> wait(gate);  // the worker is busy until the test lets go
  });
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  f.worker.SetCell(L"s", 1, 1, L"x", 0, 0, 0);
  ASSERT_TRUE(SyncTestWaitUntil([&] { return inPass.load(); }));
  // -1 is neither of the answers 0 and 1 seen from HasSheet, so it marks a call that has not
  // returned.
  std::atomic<int> added{-1}, found{-1};
  std::thread first([&] { added = f.worker.AddSheet(L"new"); });
  std::thread second([&] { found = f.worker.HasSheet(L"new"); });
  EXPECT_EQ(added.load(), -1);
  EXPECT_EQ(found.load(), -1);
  held.unlock();
  first.join();
  second.join();
  EXPECT_EQ(added.load(), 1);
  EXPECT_NE(found.load(), -1);  // its own answer, not one the other call's handler stored
  EXPECT_EQ(f.worker.HasSheet(L"new"), 1);
}

TEST(SyncExcelThread, AFileChangedOrRemovedByAnotherProgramEndsTheSynchronisation)
{
  struct Case { const char* name; std::function<void(const std::filesystem::path&)> change; };
  const std::vector<Case> cases = {
      {"rewritten", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "someone else's"; }},
      {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
  };
  for (const Case& c : cases)
  {
    SyncWorkerFixture f;
    ASSERT_TRUE(f.StartAndInit()) << c.name;
    ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
    f.worker.SetCell(L"s", 1, 1, L"v", 0, 0, 0);
    // The cell is now in memory but not in the file, which leaves a rewrite pending when the other
    // program steps in.
    f.Barrier();
    c.change(f.path);
    f.worker.RequestCheck();
    ASSERT_TRUE(SyncTestWaitUntil([&] {
      std::lock_guard<std::mutex> lock(f.mutex);
      return f.notices.back().first == KSyncMsgExcelGone;
    })) << c.name;
    // Once the file is gone or changed the worker no longer knows its sheets.
    EXPECT_EQ(f.worker.HasSheet(L"s"), 0) << c.name;
    // Later cells and the pending rewrite leave the other program's file alone.
    f.worker.SetCell(L"s", 1, 1, L"w", 0, 0, 0);
    // More than the one-second limit, so a rewrite that was still pending would happen now and
    // show in the file.
    f.clock.Advance(2000);
    f.Barrier();
    if (std::string(c.name) == "rewritten")
    {
      std::ifstream in(f.path, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      EXPECT_EQ(ss.str(), "someone else's");
    }
    else
      EXPECT_FALSE(std::filesystem::exists(f.path));
  }
}

// No check is requested here: the rewrite itself has to compare the file with what the worker last
// saved before replacing it.
TEST(SyncExcelThread, AChangeBeforeTheCheckIsNotOverwrittenByTheNextRewrite)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  // Saves the new sheet first, so that the count is 2 and the worker has nothing pending when the
  // file is edited.
  f.clock.Advance(1000);
  ASSERT_TRUE(SyncTestWaitUntil([&] { return f.worker.GetSaveCount() == 2; }));
  std::ofstream(f.path, std::ios::binary) << "edited";
  f.clock.Advance(1000);
  f.worker.SetCell(L"s", 1, 1, L"v", 0, 0, 0);
  f.Barrier();
  {
    std::lock_guard<std::mutex> lock(f.mutex);
    EXPECT_EQ(f.notices.back().first, KSyncMsgExcelGone);
  }
  EXPECT_EQ(f.worker.GetSaveCount(), 2);
  std::ifstream in(f.path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "edited");
}

TEST(SyncExcelThread, SynchronousCallsReturnWhileTheWorkerTellsTheViewExcelIsGone)
{
  SyncWorkerFixture f;
  ASSERT_TRUE(f.StartAndInit());
  ASSERT_EQ(f.worker.AddSheet(L"s"), 1);
  std::filesystem::remove(f.path);
  f.worker.RequestCheck();  // the worker posts 1323 while the calls below wait for it
  std::atomic<int> done{0};
  std::vector<std::thread> callers;
  // Three callers wait at the same time while the worker sends its notice. Each must get an
  // answer, so sending may not depend on a thread that is itself waiting for the worker.
  for (int i = 0; i < 3; ++i)
    callers.emplace_back([&f, &done] {
      f.worker.HasSheet(L"s");
      ++done;
    });
  EXPECT_TRUE(SyncTestWaitUntil([&] { return done.load() == 3; }));
  for (auto& t : callers)
    t.join();
  EXPECT_EQ(f.worker.HasSheet(L"s"), 0);
  std::lock_guard<std::mutex> lock(f.mutex);
  EXPECT_EQ(f.notices.back().first, KSyncMsgExcelGone);
}
