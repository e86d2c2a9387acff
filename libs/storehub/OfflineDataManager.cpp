#include "libs/storehub/OfflineDataManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <system_error>
#include <unordered_map>

#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineFilePaths.h"
#include "libs/storehub/detail/OfflineKLineFileBuffer.h"
#include "libs/storehub/detail/OfflineRealtimePriceFileBuffer.h"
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

// Finds the first cached buffer that matches, or makes one, loads its file and appends it; when the cache
// is full, the buffer with the oldest last-use stamp goes first (the first of equal ones). Nothing is
// written on eviction: every buffer's file is current.
template <class Buffer, class Match, class Make>
Buffer* FindOrLoad(BufferCache<Buffer>& cache, Match match, Make make)
{
  for (auto& buffer : cache)
    if (match(*buffer)) return buffer.get();
  if (cache.size() >= COfflineDataManager::kMaxCachedFiles) {
    auto oldest = std::min_element(cache.begin(), cache.end(),
                                   [](const auto& a, const auto& b) { return a->m_uStamp < b->m_uStamp; });
    cache.erase(oldest);
  }
  std::unique_ptr<Buffer> buffer = make();
  buffer->Load();
  cache.push_back(std::move(buffer));
  return cache.back().get();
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

unsigned long COfflineDataManager::GetOfflineKLinesSnapshot(long iMarketId, const CString& StrCode,
                                                            E_KLineTypeBase eType, E_OffKLineType eOffType,
                                                            CGmtTime& TimeFirst, CGmtTime& TimeLast, long& lCount)
{
  TimeFirst = TimeLast = CGmtTime();
  lCount = 0;
  std::lock_guard<std::mutex> lock(m_KLineLock);
  const COfflineKLineFileBuffer* buffer = GetOfflineKLineFileBuffer(iMarketId, StrCode, eType, eOffType);
  if (!buffer || buffer->m_aRecords.IsEmpty()) return 0;
  TimeFirst = buffer->m_aRecords[0].m_TimeCurrent;
  TimeLast = buffer->m_aRecords[buffer->m_aRecords.GetSize() - 1].m_TimeCurrent;
  lCount = (long)buffer->m_aRecords.GetSize();
  return 1;
}

void COfflineDataManager::WriteOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                             E_OffKLineType eOffType, const CArray<CKLine, CKLine>& aKLines)
{
  std::lock_guard<std::mutex> lock(m_KLineLock);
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
  std::lock_guard<std::mutex> lock(m_KLineLock);
  const COfflineKLineFileBuffer* buffer = GetOfflineKLineFileBuffer(iMarketId, StrCode, eType, eOffType);
  if (!buffer) return;
  // "offlinedata" series are always read whole.
  if (eOffType == EOKTOfflineData)
    storehub::ReadAll(buffer->m_aRecords, aKLines);
  else
    cut(buffer->m_aRecords);
}

void COfflineDataManager::ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                            E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines)
{
  aKLines.RemoveAll();
  std::lock_guard<std::mutex> lock(m_KLineLock);
  if (const COfflineKLineFileBuffer* buffer = GetOfflineKLineFileBuffer(iMarketId, StrCode, eType, eOffType))
    storehub::ReadAll(buffer->m_aRecords, aKLines);
}

void COfflineDataManager::RemoveOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                              E_OffKLineType eOffType)
{
  if (!storehub::IsStorableCode(StrCode)) return;
  std::lock_guard<std::mutex> lock(m_KLineLock);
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

unsigned long COfflineDataManager::GetOfflineTicksSnapshot(long iMarketId, const CString& StrCode,
                                                           CGmtTime& TimeFirst, CGmtTime& TimeLast, long& lCount)
{
  TimeFirst = TimeLast = CGmtTime();
  lCount = 0;
  std::lock_guard<std::mutex> lock(m_TickLock);
  const COfflineTickFileBuffer* buffer = GetOfflineTickFileBuffer(iMarketId, StrCode);
  if (!buffer || buffer->m_aRecords.IsEmpty()) return 0;
  TimeFirst = buffer->m_aRecords[0].m_TimeCurrent.m_Time;
  TimeLast = buffer->m_aRecords[buffer->m_aRecords.GetSize() - 1].m_TimeCurrent.m_Time;
  lCount = (long)buffer->m_aRecords.GetSize();
  return 1;
}

void COfflineDataManager::WriteOfflineTicks(long iMarketId, const CString& StrCode, const CArray<CTick, CTick>& aTicks)
{
  std::lock_guard<std::mutex> lock(m_TickLock);
  if (COfflineTickFileBuffer* buffer = GetOfflineTickFileBuffer(iMarketId, StrCode)) buffer->Merge(aTicks);
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom,
                                           long lCount, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  std::lock_guard<std::mutex> lock(m_TickLock);
  if (const COfflineTickFileBuffer* buffer = GetOfflineTickFileBuffer(iMarketId, StrCode))
    storehub::ReadCount<storehub::TickSeriesTraits>(buffer->m_aRecords, CMsTime(TimeFrom), lCount, aTicks);
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom,
                                           const CGmtTime& TimeTo, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  std::lock_guard<std::mutex> lock(m_TickLock);
  if (const COfflineTickFileBuffer* buffer = GetOfflineTickFileBuffer(iMarketId, StrCode))
    storehub::ReadRange<storehub::TickSeriesTraits>(buffer->m_aRecords, CMsTime(TimeFrom), CMsTime(TimeTo), aTicks);
}

void COfflineDataManager::ReadOfflineTicks(long iMarketId, const CString& StrCode, CArray<CTick, CTick>& aTicks)
{
  aTicks.RemoveAll();
  std::lock_guard<std::mutex> lock(m_TickLock);
  if (const COfflineTickFileBuffer* buffer = GetOfflineTickFileBuffer(iMarketId, StrCode))
    storehub::ReadAll(buffer->m_aRecords, aTicks);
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

unsigned long COfflineDataManager::GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrCode,
                                                                   CGmtTime& Time)
{
  Time = CGmtTime();
  std::lock_guard<std::mutex> lock(m_PriceLock);
  const COfflineRealtimePriceFileBuffer* buffer = GetOfflineRealtimePriceBuffer(iMarketId, StrCode);
  if (!buffer) return 0;
  Time = buffer->m_RealtimePrice.m_TimeCurrent.m_Time;
  return 1;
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
  std::lock_guard<std::mutex> lock(m_PriceLock);
  const COfflineRealtimePriceFileBuffer* buffer = GetOfflineRealtimePriceBuffer(iMarketId, StrCode);
  RealtimePrice = buffer ? buffer->m_RealtimePrice : CRealtimePrice();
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
    std::lock_guard<std::mutex> lock(m_PriceLock);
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
