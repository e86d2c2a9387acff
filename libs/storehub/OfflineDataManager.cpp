#include "libs/storehub/OfflineDataManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <shared_mutex>
#include <system_error>
#include <unordered_map>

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
  std::mutex lock;
  std::vector<COfflineDataManager*> stores;
};

template <class Buffer>
using BufferCache = std::vector<std::unique_ptr<Buffer>>;

// Appends a buffer; when the cache is full, the buffer with the oldest last-use stamp goes first (the first of
// equal ones), into evicted when given (so that the caller frees its records after leaving the lock). Nothing is
// written on eviction: every buffer's file is current.
template <class Buffer>
Buffer* AddToCache(BufferCache<Buffer>& cache, std::unique_ptr<Buffer> buffer,
                   std::unique_ptr<Buffer>* evicted = nullptr)
{
  if (cache.size() >= COfflineDataManager::kMaxCachedFiles) {
    auto oldest = std::min_element(cache.begin(), cache.end(),
                                   [](const auto& a, const auto& b) { return a->m_uStamp < b->m_uStamp; });
    if (evicted) *evicted = std::move(*oldest);
    cache.erase(oldest);
  }
  cache.push_back(std::move(buffer));
  return cache.back().get();
}

template <class Buffer, class Match>
Buffer* FindCached(const BufferCache<Buffer>& cache, Match match)
{
  for (const auto& buffer : cache)
    if (match(*buffer)) return buffer.get();
  return nullptr;
}

// Finds the first cached buffer that matches, or makes one, loads its file and adds it. Called with the
// cache's lock held alone.
template <class Buffer, class Match, class Make>
Buffer* FindOrLoad(BufferCache<Buffer>& cache, Match match, Make make)
{
  if (Buffer* found = FindCached(cache, match)) return found;
  std::unique_ptr<Buffer> buffer = make();
  buffer->Load();
  return AddToCache(cache, std::move(buffer));
}

// A read through a cache: read runs on the cached buffer of the key under the shared lock; a buffer that is
// not cached is made and loaded outside the lock and read there, so that loads of different files run side by
// side. The loaded buffer then joins the cache when the lock is free at once and nothing changed the cache since
// the look-up: a change since then may have made the load older than the cache must be, and a reader that would
// have to wait keeps its copy to itself (the next read of the key loads the file again; every buffer's file is
// current, so the series is the same either way). A read is never older than a change that ended before it
// began: that change's buffer was cached at the look-up, or its file saved before it ended.
template <class Buffer, class Match, class Make, class Read>
void ReadThroughCache(std::shared_mutex& lock, BufferCache<Buffer>& cache, const uint64_t& changes, Match match,
                      Make make, const Read& read)
{
  uint64_t seen;
  {
    std::shared_lock<std::shared_mutex> shared(lock);
    if (const Buffer* found = FindCached(cache, match)) {
      read(*found);
      return;
    }
    seen = changes;
  }
  std::unique_ptr<Buffer> loaded = make();
  loaded->Load();
  read(*loaded);
  std::unique_ptr<Buffer> evicted;  // freed after the lock is left
  std::unique_lock<std::shared_mutex> alone(lock, std::try_to_lock);
  if (!alone.owns_lock() || changes != seen || FindCached(cache, match)) return;
  AddToCache(cache, std::move(loaded), &evicted);
}

// Key of one merchandise for coalescing a batch of snapshots: market id and code folded to lower case,
// as the price cache matches them.
std::wstring PriceKey(const CRealtimePrice& price)
{
  std::wstring key = std::to_wstring(price.m_iMarketId) + L'|';
  for (const wchar_t* p = price.m_StrCode.GetString(); *p; ++p) key += (wchar_t)std::towlower((wint_t)*p);
  return key;
}

}  // namespace

static T_StoreRegistry& StoreRegistry()
{
  static T_StoreRegistry* registry = [] {
    auto* r = new T_StoreRegistry;
    std::atexit(&COfflineDataManager::StopAllPriceWritersAtExit);
    return r;
  }();
  return *registry;
}

COfflineDataManager::COfflineDataManager() : m_pContext(std::make_unique<storehub::T_OfflineStoreContext>()) {}

COfflineDataManager::~COfflineDataManager()
{
  StopPriceWriter();
  T_StoreRegistry& registry = StoreRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto& stores = registry.stores;
  stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

unsigned long COfflineDataManager::Construct()
{
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    if (m_Writer.joinable()) return 1;
    if (m_bStop) return 0;
  }
  {
    T_StoreRegistry& registry = StoreRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (std::find(registry.stores.begin(), registry.stores.end(), this) == registry.stores.end())
      registry.stores.push_back(this);
  }
  try {
    m_Writer = std::thread(&COfflineDataManager::PriceWriterThreadEntry, this);
  } catch (const std::system_error&) {
    return 0;
  }
  return 1;
}

void COfflineDataManager::SetFileWriter(COfflineFileWriter* pWriter)
{
  m_pContext->m_pWriter = pWriter ? pWriter : &m_pContext->m_plainWriter;
}

void COfflineDataManager::SetPriceWriterPeriod(unsigned periodMs) { m_uWriterPeriodMs = periodMs; }

// ---- K-lines (K-line lock) ----

COfflineKLineFileBuffer* COfflineDataManager::GetOfflineKLineFileBuffer(long iMarketId, const CString& StrCode,
                                                                        int eType, int eOffType)
{
  if (!storehub::IsStorableCode(StrCode)) return nullptr;
  return FindOrLoad(
      m_aKLineBuffers, [&](const COfflineKLineFileBuffer& b) { return b.Matches(iMarketId, StrCode, eType, eOffType); },
      [&] { return std::make_unique<COfflineKLineFileBuffer>(iMarketId, StrCode, eType, eOffType, *m_pContext); });
}

bool COfflineDataManager::ReadKLineBuffer(long iMarketId, const CString& StrCode, int eType, int eOffType,
                                          const std::function<void(const COfflineKLineFileBuffer&)>& read)
{
  if (!storehub::IsStorableCode(StrCode)) return false;
  ReadThroughCache(
      m_KLineLock, m_aKLineBuffers, m_uKLineChanges,
      [&](const COfflineKLineFileBuffer& b) { return b.Matches(iMarketId, StrCode, eType, eOffType); },
      [&] { return std::make_unique<COfflineKLineFileBuffer>(iMarketId, StrCode, eType, eOffType, *m_pContext); },
      read);
  return true;
}

unsigned long COfflineDataManager::GetOfflineKLinesSnapshot(long iMarketId, const CString& StrCode,
                                                            E_KLineTypeBase eType, E_OffKLineType eOffType,
                                                            CGmtTime& TimeFirst, CGmtTime& TimeLast, long& lCount)
{
  TimeFirst = TimeLast = CGmtTime();
  lCount = 0;
  ReadKLineBuffer(iMarketId, StrCode, eType, eOffType, [&](const COfflineKLineFileBuffer& buffer) {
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
  std::lock_guard<std::shared_mutex> lock(m_KLineLock);
  ++m_uKLineChanges;
  if (COfflineKLineFileBuffer* buffer = GetOfflineKLineFileBuffer(iMarketId, StrCode, eType, eOffType))
    buffer->Merge(aKLines);
}

void COfflineDataManager::ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                            E_OffKLineType eOffType, const CGmtTime& TimeFrom, long lCount,
                                            CArray<CKLine, CKLine>& aKLines)
{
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
  aKLines.RemoveAll();
  if (!storehub::IsStorableCode(StrCode)) return;
  {
    std::shared_lock<std::shared_mutex> shared(m_KLineLock);
    if (const COfflineKLineFileBuffer* found = FindCached(m_aKLineBuffers, [&](const COfflineKLineFileBuffer& b) {
          return b.Matches(iMarketId, StrCode, eType, eOffType);
        })) {
      storehub::ReadAll(found->m_aRecords, aKLines);
      return;
    }
  }
  // Not cached: its file is current (every change saves it before it ends), so the records loaded from it are
  // the series; they are loaded straight into the caller's array (an unreadable file leaves it empty).
  storehub::LoadRecordFile(storehub::MakeKLineFilePath(iMarketId, StrCode, eType, eOffType), aKLines);
}

void COfflineDataManager::RemoveOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                              E_OffKLineType eOffType)
{
  if (!storehub::IsStorableCode(StrCode)) return;
  std::lock_guard<std::shared_mutex> lock(m_KLineLock);
  ++m_uKLineChanges;
  auto found = std::find_if(m_aKLineBuffers.begin(), m_aKLineBuffers.end(),
                            [&](const auto& b) { return b->Matches(iMarketId, StrCode, eType, eOffType); });
  CString path;
  if (found != m_aKLineBuffers.end()) {
    path = (*found)->m_StrPath;
    m_aKLineBuffers.erase(found);
  } else {
    path = storehub::MakeKLineFilePath(iMarketId, StrCode, eType, eOffType);
  }
  if (!path.IsEmpty() && storehub::PathExists(path)) storehub::DeleteStoredFile(path);
}

// ---- Ticks (tick lock) ----

COfflineTickFileBuffer* COfflineDataManager::GetOfflineTickFileBuffer(long iMarketId, const CString& StrCode)
{
  if (!storehub::IsStorableCode(StrCode)) return nullptr;
  return FindOrLoad(
      m_aTickBuffers, [&](const COfflineTickFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_unique<COfflineTickFileBuffer>(iMarketId, StrCode, *m_pContext); });
}

bool COfflineDataManager::ReadTickBuffer(long iMarketId, const CString& StrCode,
                                         const std::function<void(const COfflineTickFileBuffer&)>& read)
{
  if (!storehub::IsStorableCode(StrCode)) return false;
  ReadThroughCache(
      m_TickLock, m_aTickBuffers, m_uTickChanges,
      [&](const COfflineTickFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_unique<COfflineTickFileBuffer>(iMarketId, StrCode, *m_pContext); }, read);
  return true;
}

unsigned long COfflineDataManager::GetOfflineTicksSnapshot(long iMarketId, const CString& StrCode,
                                                           CGmtTime& TimeFirst, CGmtTime& TimeLast, long& lCount)
{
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
  std::lock_guard<std::shared_mutex> lock(m_TickLock);
  ++m_uTickChanges;
  if (COfflineTickFileBuffer* buffer = GetOfflineTickFileBuffer(iMarketId, StrCode)) buffer->Merge(aTicks);
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom,
                                           long lCount, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  ReadTickBuffer(iMarketId, StrCode, [&](const COfflineTickFileBuffer& buffer) {
    aTicks.RemoveAll();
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

// ---- Price snapshots (price lock, queue lock) ----

COfflineRealtimePriceFileBuffer* COfflineDataManager::GetOfflineRealtimePriceBuffer(long iMarketId,
                                                                                    const CString& StrCode)
{
  if (!storehub::IsStorableCode(StrCode)) return nullptr;
  return FindOrLoad(
      m_aPriceBuffers, [&](const COfflineRealtimePriceFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_unique<COfflineRealtimePriceFileBuffer>(iMarketId, StrCode, *m_pContext); });
}

bool COfflineDataManager::ReadPriceBuffer(long iMarketId, const CString& StrCode,
                                          const std::function<void(const COfflineRealtimePriceFileBuffer&)>& read)
{
  if (!storehub::IsStorableCode(StrCode)) return false;
  ReadThroughCache(
      m_PriceLock, m_aPriceBuffers, m_uPriceChanges,
      [&](const COfflineRealtimePriceFileBuffer& b) { return b.Matches(iMarketId, StrCode); },
      [&] { return std::make_unique<COfflineRealtimePriceFileBuffer>(iMarketId, StrCode, *m_pContext); }, read);
  return true;
}

unsigned long COfflineDataManager::GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrCode,
                                                                   CGmtTime& Time)
{
  Time = CGmtTime();
  return ReadPriceBuffer(iMarketId, StrCode, [&](const COfflineRealtimePriceFileBuffer& buffer) {
           Time = buffer.m_RealtimePrice.m_TimeCurrent.m_Time;
         })
             ? 1
             : 0;
}

void COfflineDataManager::WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice)
{
  if (!storehub::IsStorableCode(RealtimePrice.m_StrCode)) return;
  std::wstring key = PriceKey(RealtimePrice);
  std::lock_guard<std::mutex> queue(m_QueueLock);
  const auto [place, added] = m_QueuedIndex.try_emplace(std::move(key), m_aRealtimePriceQueue.size());
  if (added)
    m_aRealtimePriceQueue.push_back(RealtimePrice);
  else
    m_aRealtimePriceQueue[place->second] = RealtimePrice;
  ++m_uQueued;
}

void COfflineDataManager::ReadOfflineRealtimePrice(long iMarketId, const CString& StrCode,
                                                   CRealtimePrice& RealtimePrice)
{
  if (!ReadPriceBuffer(iMarketId, StrCode, [&](const COfflineRealtimePriceFileBuffer& buffer) {
        RealtimePrice = buffer.m_RealtimePrice;
      }))
    RealtimePrice = CRealtimePrice();
}

void COfflineDataManager::PriceWriterThreadEntry(COfflineDataManager* pThis)
{
  std::unique_lock<std::mutex> queue(pThis->m_QueueLock);
  while (!pThis->m_bStop) {
    pThis->m_WakeWriter.wait_for(queue, std::chrono::milliseconds(pThis->m_uWriterPeriodMs),
                                 [pThis] { return pThis->m_bStop || pThis->m_bRoundAsked; });
    if (pThis->m_bStop) break;
    pThis->m_bRoundAsked = false;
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
  std::lock_guard<std::mutex> round(m_RoundLock);
  std::vector<CRealtimePrice> batch;
  uint64_t taken;
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    if (m_aRealtimePriceQueue.empty()) return;
    std::swap(batch, m_aRealtimePriceQueue);
    m_QueuedIndex.clear();
    taken = m_uQueued;
  }
  for (const CRealtimePrice& price : batch) {
    std::lock_guard<std::shared_mutex> lock(m_PriceLock);
    ++m_uPriceChanges;
    if (COfflineRealtimePriceFileBuffer* buffer = GetOfflineRealtimePriceBuffer(price.m_iMarketId, price.m_StrCode)) {
      buffer->m_RealtimePrice = price;
      buffer->Save();
    }
  }
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    m_uStored = std::max(m_uStored, taken);
  }
  m_PricesStored.notify_all();
}

void COfflineDataManager::FlushRealtimePrices()
{
  std::unique_lock<std::mutex> queue(m_QueueLock);
  const uint64_t target = m_uQueued;
  if (m_uStored >= target) return;
  if (!m_Writer.joinable() || m_bStop) {
    queue.unlock();
    ThreadProcessArrRealtimePrice();
    return;
  }
  m_bRoundAsked = true;
  m_WakeWriter.notify_all();
  m_PricesStored.wait(queue, [&] { return m_uStored >= target; });
}

void COfflineDataManager::StopPriceWriter()
{
  {
    std::lock_guard<std::mutex> queue(m_QueueLock);
    m_bStop = true;
  }
  m_WakeWriter.notify_all();
  if (m_Writer.joinable() && m_Writer.get_id() != std::this_thread::get_id()) m_Writer.join();
  // Without a writer thread (never started), what is queued is saved here rather than lost.
  ThreadProcessArrRealtimePrice();
}

void COfflineDataManager::StopAllPriceWritersAtExit()
{
  T_StoreRegistry& registry = StoreRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (COfflineDataManager* store : registry.stores) store->StopPriceWriter();
}

// ---- Published files (no lock) ----

unsigned long COfflineDataManager::GetPublishFilePath(E_PublicFileType eType, long iMarketId, const CString& StrCode,
                                                      CString& StrPath)
{
  return storehub::MakePublishFilePath(eType, iMarketId, StrCode, StrPath);
}
