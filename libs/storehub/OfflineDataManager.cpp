/*
 * Serves K-lines, ticks and price snapshots through three file caches, handing them small
 * callbacks: one recognises a cached buffer, one makes a missing one, one reads or changes it.
 * K-line and tick writes go straight to their cache on the caller's thread. Price writes only
 * enter a queue, which a round later swaps out and saves through the price cache. Two counters,
 * m_uQueued and m_uStored, let a flush know when its snapshots have been through a round.
 * Construct starts the thread that runs the rounds; once the store has stopped, rounds run on
 * whichever thread flushes or deletes it.
 */
#include "libs/storehub/OfflineDataManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <system_error>
#include <unordered_map>

#include "libs/storehub/detail/OfflineBufferCache.h"
#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineFilePaths.h"
#include "libs/storehub/detail/OfflineKLineFileBuffer.h"
#include "libs/storehub/detail/OfflineRealtimePriceFileBuffer.h"
#include "libs/storehub/detail/OfflineRecordFile.h"
#include "libs/storehub/detail/OfflineStoreContext.h"
#include "libs/storehub/detail/OfflineTickFileBuffer.h"

using storehub::COfflineKLineFileBuffer;
using storehub::COfflineRealtimePriceFileBuffer;
using storehub::COfflineTickFileBuffer;

namespace {

// The stores alive in the process, so that a normal exit saves their queued snapshots. Created on first
// use and never destroyed: a store may be deleted after the exit handlers ran.
struct T_StoreRegistry
{
  // Held for the whole exit pass as well as for each insertion and removal, so a listed store
  // cannot finish its destructor while the pass is working on it.
  std::mutex lock;
  // Plain pointers that own nothing: Construct adds a store and its destructor takes it out.
  std::vector<COfflineDataManager*> stores;
};

// The key of one merchandise: market id and code folded to lower case, as the caches match them. It names the
// merchandise's tick and price files (their locks, and a snapshot's place in the queue).
std::wstring MerchKey(long iMarketId, const CString& StrCode)
{
  // The separator keeps number and code apart: market 1 with code "23" gives "1|23" and market 12
  // with code "3" gives "12|3", where plain joining would give "123" for both and make two files
  // share one lock.
  std::wstring key = std::to_wstring(iMarketId) + L'|';
  for (const wchar_t* p = StrCode.GetString(); *p; ++p) key += (wchar_t)std::towlower((wint_t)*p);
  return key;
}

// The key of a K-line file's lock: the merchandise's, its period and its file class.
std::wstring KLineKey(long iMarketId, const CString& StrCode, int eType, int eOffType)
{
  // Market 1, code "AB", period 2 and class 0 give "1|ab|2|0". Each period and class has its own
  // file, so merges into two periods of one merchandise do not wait for each other.
  return MerchKey(iMarketId, StrCode) + L'|' + std::to_wstring(eType) + L'|' + std::to_wstring(eOffType);
}


}  // namespace

static T_StoreRegistry& StoreRegistry()
{
  // The language runs this initialiser once even when several threads arrive together, so there is
  // one registry and the exit handler is registered once.
  static T_StoreRegistry* registry = [] {
    auto* r = new T_StoreRegistry;
    std::atexit(&COfflineDataManager::StopAllPriceWritersAtExit);
    return r;
  }();
  return *registry;
}

// Nothing is loaded and no thread starts here. m_pContext is declared before the caches and so is
// destroyed after them, which matters because their buffers are made with a reference to it.
COfflineDataManager::COfflineDataManager()
    : m_pContext(std::make_unique<storehub::T_OfflineStoreContext>()),
      m_pKLines(std::make_unique<storehub::COfflineBufferCache<COfflineKLineFileBuffer>>(kMaxCachedFiles)),
      m_pTicks(std::make_unique<storehub::COfflineBufferCache<COfflineTickFileBuffer>>(kMaxCachedFiles)),
      m_pPrices(std::make_unique<storehub::COfflineBufferCache<COfflineRealtimePriceFileBuffer>>(kMaxCachedFiles))
{
}

COfflineDataManager::~COfflineDataManager()
{
  // Must come first: the writer thread uses the queue, the caches and the locks, and destroying a
  // std::thread that is still joinable ends the process.
  StopPriceWriter();
  T_StoreRegistry& registry = StoreRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto& stores = registry.stores;
  // Does nothing for a store that was never registered, because Construct was not called or
  // returned early.
  stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

unsigned long COfflineDataManager::Construct()
{
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    // A second call finds the thread running and reports success without starting another.
    if (m_Writer.joinable()) return 1;
    // m_bStop is never cleared, so a stopped store cannot get a new writer thread.
    if (m_bStop) return 0;
  }
  {
    T_StoreRegistry& registry = StoreRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Registered before the thread starts, so the exit handler knows the store even if the start
    // fails. The search prevents a second entry when Construct is called again after such a
    // failure.
    if (std::find(registry.stores.begin(), registry.stores.end(), this) == registry.stores.end())
      registry.stores.push_back(this);
  }
  try {
    m_Writer = std::thread(&COfflineDataManager::PriceWriterThreadEntry, this);
  } catch (const std::system_error&) {
    // The store stays usable without the thread: snapshots still queue up and are saved by a
    // flush, at exit or on deletion.
    return 0;
  }
  return 1;
}

void COfflineDataManager::SetFileWriter(COfflineFileWriter* pWriter)
{
  m_pContext->m_pWriter = pWriter ? pWriter : &m_pContext->m_plainWriter;
}

// Written without the queue lock. Starting the thread in Construct is what makes the value visible
// to the writer, hence the rule to set it earlier.
void COfflineDataManager::SetPriceWriterPeriod(unsigned periodMs) { m_uWriterPeriodMs = periodMs; }

// ---- K-lines ----

bool COfflineDataManager::ReadKLineBuffer(long iMarketId, const CString& StrCode, int eType, int eOffType,
                                          const std::function<void(const COfflineKLineFileBuffer&)>& read)
{
  if (!storehub::IsStorableCode(StrCode)) return false;
  // The factory only builds the buffer; the cache calls Load on it. A true result therefore means
  // that read ran, not that the series has records.
  m_pKLines->Read(
      [&](const COfflineKLineFileBuffer& b) { return b.Matches(iMarketId, StrCode, eType, eOffType); },
      [&] { return std::make_shared<COfflineKLineFileBuffer>(iMarketId, StrCode, eType, eOffType, *m_pContext); },
      read);
  return true;
}

unsigned long COfflineDataManager::GetOfflineKLinesSnapshot(long iMarketId, const CString& StrCode,
                                                            E_KLineTypeBase eType, E_OffKLineType eOffType,
                                                            CGmtTime& TimeFirst, CGmtTime& TimeLast, long& lCount)
{
  // Cleared up front because the callback does not run for a refused code.
  TimeFirst = TimeLast = CGmtTime();
  lCount = 0;
  ReadKLineBuffer(iMarketId, StrCode, eType, eOffType, [&](const COfflineKLineFileBuffer& buffer) {
    // All three results come from one unchanging version, so they agree even while a merge
    // publishes a newer one. With three bars they are the times of bars[0] and bars[2] and the
    // count 3.
    const CArray<CKLine, CKLine>& bars = buffer.m_aRecords;
    TimeFirst = bars.IsEmpty() ? CGmtTime() : bars[0].m_TimeCurrent;
    TimeLast = bars.IsEmpty() ? CGmtTime() : bars[bars.GetSize() - 1].m_TimeCurrent;
    lCount = (long)bars.GetSize();
  });
  return lCount > 0 ? 1 : 0;
}

void COfflineDataManager::WriteOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                             E_OffKLineType eOffType, const CArray<CKLine, CKLine>& aKLines)
{
  if (!storehub::IsStorableCode(StrCode)) return;
  // Key and predicate must identify the same file: the key picks the lock and the predicate picks
  // the cached buffer. If they disagreed on two spellings of a code, two merges could start from
  // the same version and one would be lost.
  m_pKLines->Change(
      KLineKey(iMarketId, StrCode, eType, eOffType),
      [&](const COfflineKLineFileBuffer& b) { return b.Matches(iMarketId, StrCode, eType, eOffType); },
      [&] { return std::make_shared<COfflineKLineFileBuffer>(iMarketId, StrCode, eType, eOffType, *m_pContext); },
      [&](COfflineKLineFileBuffer& buffer) { buffer.Merge(aKLines); });
}

void COfflineDataManager::ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                            E_OffKLineType eOffType, const CGmtTime& TimeFrom, long lCount,
                                            CArray<CKLine, CKLine>& aKLines)
{
  // The lambda fills the same array that ReadKLinePiece empties. It is not called for the class
  // EOKTOfflineData, where TimeFrom and lCount have no effect.
  ReadKLinePiece(iMarketId, StrCode, eType, eOffType, aKLines, [&](const CArray<CKLine, CKLine>& s) {
    storehub::ReadCount<storehub::KLineSeriesTraits>(s, TimeFrom, lCount, aKLines);
  });
}

void COfflineDataManager::ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                            E_OffKLineType eOffType, const CGmtTime& TimeFrom,
                                            const CGmtTime& TimeTo, CArray<CKLine, CKLine>& aKLines)
{
  ReadKLinePiece(iMarketId, StrCode, eType, eOffType, aKLines, [&](const CArray<CKLine, CKLine>& s) {
    storehub::ReadRange<storehub::KLineSeriesTraits>(s, TimeFrom, TimeTo, aKLines);
  });
}

void COfflineDataManager::ReadKLinePiece(long iMarketId, const CString& StrCode, int eType, int eOffType,
                                         CArray<CKLine, CKLine>& aKLines,
                                         const std::function<void(const CArray<CKLine, CKLine>&)>& cut)
{
  // Leaves the result empty for a refused code, for which the callback below never runs.
  aKLines.RemoveAll();
  ReadKLineBuffer(iMarketId, StrCode, eType, eOffType, [&](const COfflineKLineFileBuffer& buffer) {
    aKLines.RemoveAll();
    // "offlinedata" series are always read whole.
    if (eOffType == EOKTOfflineData)
      storehub::ReadAll(buffer.m_aRecords, aKLines);
    else
      cut(buffer.m_aRecords);
  });
}

void COfflineDataManager::ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                            E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines)
{
  aKLines.RemoveAll();
  ReadKLineBuffer(iMarketId, StrCode, eType, eOffType,
                  [&](const COfflineKLineFileBuffer& buffer) { storehub::ReadAll(buffer.m_aRecords, aKLines); });
}

void COfflineDataManager::ReadOfflineKLinesPassingBy(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                                     E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines)
{
  // Unlike the other reads, this one never adds a buffer to the cache, so a pass over thousands of
  // series does not push out the few that are in regular use.
  aKLines.RemoveAll();
  if (!storehub::IsStorableCode(StrCode)) return;
  // The returned pointer shares ownership, so the version stays alive while it is copied below,
  // even if another thread replaces or evicts it meanwhile. No lock is held during the copy.
  if (const auto found = m_pKLines->Find([&](const COfflineKLineFileBuffer& b) {
        return b.Matches(iMarketId, StrCode, eType, eOffType);
      })) {
    storehub::ReadAll(found->m_aRecords, aKLines);
    return;
  }
  // Not cached: its file is current (every change saves it before it ends), so the records loaded from it are
  // the series; they are loaded straight into the caller's array (an unreadable file leaves it empty).
  storehub::LoadRecordFile(storehub::MakeKLineFilePath(iMarketId, StrCode, eType, eOffType), aKLines);
}

void COfflineDataManager::RemoveOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                              E_OffKLineType eOffType)
{
  if (!storehub::IsStorableCode(StrCode)) return;
  // Drop counts as a change even when nothing was cached, so a reader that loaded the records just
  // before the deletion does not put them into the cache afterwards.
  m_pKLines->Drop(
      KLineKey(iMarketId, StrCode, eType, eOffType),
      [&](const COfflineKLineFileBuffer& b) { return b.Matches(iMarketId, StrCode, eType, eOffType); },
      [&](const COfflineKLineFileBuffer* cached) {
        // A cached buffer's path is that of the first spelling of the code.
        const CString path =
            cached ? cached->m_StrPath : storehub::MakeKLineFilePath(iMarketId, StrCode, eType, eOffType);
        // Runs under the file's lock, so no merge through the cache can save this series between
        // the check and the deletion. The buffer leaves the cache after this, whether or not a
        // file existed.
        if (!path.IsEmpty() && storehub::PathExists(path)) storehub::DeleteStoredFile(path);
      });
}

// ---- Ticks ----

bool COfflineDataManager::ReadTickBuffer(long iMarketId, const CString& StrCode,
                                         const std::function<void(const COfflineTickFileBuffer&)>& read)
{
  if (!storehub::IsStorableCode(StrCode)) return false;
  m_pTicks->Read(
      [&](const COfflineTickFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_shared<COfflineTickFileBuffer>(iMarketId, StrCode, *m_pContext); }, read);
  return true;
}

unsigned long COfflineDataManager::GetOfflineTicksSnapshot(long iMarketId, const CString& StrCode,
                                                           CGmtTime& TimeFirst, CGmtTime& TimeLast, long& lCount)
{
  // Defaults for a refused code, which returns 0 just as an empty series does.
  TimeFirst = TimeLast = CGmtTime();
  lCount = 0;
  ReadTickBuffer(iMarketId, StrCode, [&](const COfflineTickFileBuffer& buffer) {
    const CArray<CTick, CTick>& ticks = buffer.m_aRecords;
    TimeFirst = ticks.IsEmpty() ? CGmtTime() : ticks[0].m_TimeCurrent.m_Time;
    TimeLast = ticks.IsEmpty() ? CGmtTime() : ticks[ticks.GetSize() - 1].m_TimeCurrent.m_Time;
    lCount = (long)ticks.GetSize();
  });
  return lCount > 0 ? 1 : 0;
}

void COfflineDataManager::WriteOfflineTicks(long iMarketId, const CString& StrCode, const CArray<CTick, CTick>& aTicks)
{
  if (!storehub::IsStorableCode(StrCode)) return;
  // The merchandise key is enough because there is one tick file for each. The price cache uses
  // the same key but has its own lock table, so saving a price does not hold up a tick merge.
  m_pTicks->Change(
      MerchKey(iMarketId, StrCode), [&](const COfflineTickFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_shared<COfflineTickFileBuffer>(iMarketId, StrCode, *m_pContext); },
      [&](COfflineTickFileBuffer& buffer) { buffer.Merge(aTicks); });
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom,
                                           long lCount, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  ReadTickBuffer(iMarketId, StrCode, [&](const COfflineTickFileBuffer& buffer) {
    aTicks.RemoveAll();
    // Ticks are compared by CMsTime, so the caller's CGmtTime bound is converted first.
    storehub::ReadCount<storehub::TickSeriesTraits>(buffer.m_aRecords, CMsTime(TimeFrom), lCount, aTicks);
  });
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom,
                                           const CGmtTime& TimeTo, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  ReadTickBuffer(iMarketId, StrCode, [&](const COfflineTickFileBuffer& buffer) {
    aTicks.RemoveAll();
    storehub::ReadRange<storehub::TickSeriesTraits>(buffer.m_aRecords, CMsTime(TimeFrom), CMsTime(TimeTo), aTicks);
  });
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  ReadTickBuffer(iMarketId, StrCode,
                 [&](const COfflineTickFileBuffer& buffer) { storehub::ReadAll(buffer.m_aRecords, aTicks); });
}

// ---- Price snapshots (queue lock, round lock) ----

bool COfflineDataManager::ReadPriceBuffer(long iMarketId, const CString& StrCode,
                                          const std::function<void(const COfflineRealtimePriceFileBuffer&)>& read)
{
  if (!storehub::IsStorableCode(StrCode)) return false;
  m_pPrices->Read(
      [&](const COfflineRealtimePriceFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_shared<COfflineRealtimePriceFileBuffer>(iMarketId, StrCode, *m_pContext); }, read);
  return true;
}

unsigned long COfflineDataManager::GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrCode,
                                                                   CGmtTime& Time)
{
  Time = CGmtTime();
  // Unlike the K-line and tick versions, 1 only says that the code was accepted and the buffer
  // read; Time is whatever that buffer holds.
  return ReadPriceBuffer(iMarketId, StrCode, [&](const COfflineRealtimePriceFileBuffer& buffer) {
           Time = buffer.m_RealtimePrice.m_TimeCurrent.m_Time;
         })
             ? 1
             : 0;
}

// Returns without touching the disk. The snapshot becomes visible to reads once a round has saved
// and published it.
void COfflineDataManager::WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice)
{
  if (!storehub::IsStorableCode(RealtimePrice.m_StrCode)) return;
  // Built before the lock is taken, to keep the time under it short.
  std::wstring key = MerchKey(RealtimePrice.m_iMarketId, RealtimePrice.m_StrCode);
  std::lock_guard<std::mutex> queue(m_QueueLock);
  // The current size is the place a new entry will get. With A at 0 and B at 1, a new price for C
  // is added at 2, while another one for A finds place 0 and overwrites it there, leaving the size
  // at 2.
  const auto [place, added] = m_QueuedIndex.try_emplace(std::move(key), m_aRealtimePriceQueue.size());
  if (added)
    m_aRealtimePriceQueue.push_back(RealtimePrice);
  else
    m_aRealtimePriceQueue[place->second] = RealtimePrice;
  // Counts calls, not places: three prices for one merchandise add 3 here but occupy one slot.
  ++m_uQueued;
}

void COfflineDataManager::ReadOfflineRealtimePrice(long iMarketId, const CString& StrCode,
                                                   CRealtimePrice& RealtimePrice)
{
  // Reads the last published snapshot; one still in the queue is not seen until a round has run,
  // which FlushRealtimePrices can bring about.
  if (!ReadPriceBuffer(iMarketId, StrCode, [&](const COfflineRealtimePriceFileBuffer& buffer) {
        RealtimePrice = buffer.m_RealtimePrice;
      }))
    RealtimePrice = CRealtimePrice();
}

void COfflineDataManager::PriceWriterThreadEntry(COfflineDataManager* pThis)
{
  std::unique_lock<std::mutex> queue(pThis->m_QueueLock);
  while (!pThis->m_bStop) {
    // Ends after the period or as soon as a flag is set. The predicate is tested before sleeping
    // too, so a request made during the previous round is not missed.
    pThis->m_WakeWriter.wait_for(queue, std::chrono::milliseconds(pThis->m_uWriterPeriodMs),
                                 [pThis] { return pThis->m_bStop || pThis->m_bRoundAsked; });
    if (pThis->m_bStop) break;
    // Cleared before the round, still under the lock, so a flush that asks while the round is
    // saving sets it again and gets another round at once.
    pThis->m_bRoundAsked = false;
    // The round takes the queue lock itself and a std::mutex cannot be locked twice by one thread.
    // Releasing it also lets prices queue up during the saves.
    queue.unlock();
    pThis->ThreadProcessArrRealtimePrice();
    queue.lock();
  }
  // The last round saves what is still queued. It runs here rather than on the thread that stops the
  // store: at the exit of the process that thread's thread-local state is already gone.
  queue.unlock();
  pThis->ThreadProcessArrRealtimePrice();
}

void COfflineDataManager::ThreadProcessArrRealtimePrice()
{
  // Taken before the queue lock, never after it; code that holds the queue lock must release it
  // before starting a round, or two threads could wait for each other.
  std::lock_guard<std::mutex> round(m_RoundLock);
  std::vector<CRealtimePrice> batch;
  uint64_t taken;
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    // An empty queue means that an earlier round took everything, and holding the round lock means
    // that round has ended, so there is no count to update and nobody to wake.
    if (m_aRealtimePriceQueue.empty()) return;
    std::swap(batch, m_aRealtimePriceQueue);
    // The places refer to the vector just swapped out. Left in the index, they would send the next
    // price for the same merchandise to a slot that no longer exists.
    m_QueuedIndex.clear();
    // Five calls for two merchandises give a batch of 2 and taken = 5. A sixth call during the
    // saves raises m_uQueued only and belongs to the next round.
    taken = m_uQueued;
  }
  for (const CRealtimePrice& price : batch) {
    const long market = price.m_iMarketId;
    const CString& code = price.m_StrCode;
    m_pPrices->Change(
        MerchKey(market, code), [&](const COfflineRealtimePriceFileBuffer& b) { return b.Matches(market, code); },
        [&] { return std::make_shared<COfflineRealtimePriceFileBuffer>(market, code, *m_pContext); },
        [&](COfflineRealtimePriceFileBuffer& buffer) {
          // The snapshot replaces the old one whole, in a private copy; readers keep the previous
          // version until the cache publishes this one after Save.
          buffer.m_RealtimePrice = price;
          buffer.Save();
        });
  }
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    // Updated only after the whole batch has been through its saves, so a waiting flush cannot
    // return in the middle of a round.
    m_uStored = std::max(m_uStored, taken);
  }
  m_PricesStored.notify_all();
}

void COfflineDataManager::FlushRealtimePrices()
{
  std::unique_lock<std::mutex> queue(m_QueueLock);
  // Fixed at the start, so prices that keep arriving cannot prolong the wait.
  const uint64_t target = m_uQueued;
  if (m_uStored >= target) return;
  // With no writer to serve the request, the caller runs the round itself. If another round is
  // under way, the round lock makes the caller wait for it to end first.
  if (!m_Writer.joinable() || m_bStop) {
    queue.unlock();
    ThreadProcessArrRealtimePrice();
    return;
  }
  m_bRoundAsked = true;
  m_WakeWriter.notify_all();
  // Tests the count, not the mere wake-up: with target 7, a round that had already taken 5 also
  // notifies, and the wait goes on until the next round brings m_uStored to 7.
  m_PricesStored.wait(queue, [&] { return m_uStored >= target; });
}

void COfflineDataManager::StopPriceWriter()
{
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    // Set under the lock so that the writer cannot test its predicate, miss the change and then
    // sleep through the notification.
    m_bStop = true;
  }
  m_WakeWriter.notify_all();
  // After a first stop the thread is no longer joinable, so a repeated call skips this. The id
  // check keeps the writer thread from waiting for itself.
  if (m_Writer.joinable() && m_Writer.get_id() != std::this_thread::get_id()) m_Writer.join();
  // What is still queued is saved here (without a writer thread, never started, too): discarded, the newest
  // quotes of the run would be lost.
  ThreadProcessArrRealtimePrice();
}

void COfflineDataManager::StopAllPriceWritersAtExit()
{
  T_StoreRegistry& registry = StoreRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // StopPriceWriter does not take the registry lock, so calling it with that lock held cannot
  // block on it. Stores stay listed and remove themselves when deleted.
  for (COfflineDataManager* store : registry.stores) store->StopPriceWriter();
}

// ---- Published files (no lock) ----

unsigned long COfflineDataManager::GetPublishFilePath(E_PublicFileType eType, long iMarketId, const CString& StrCode,
                                                      CString& StrPath)
{
  // Passes the arguments on and uses no member of the store, so it works the same before Construct
  // and after a stop.
  return storehub::MakePublishFilePath(eType, iMarketId, StrCode, StrPath);
}
