#pragma once
// COfflineDataManager: the offline data store. It keeps, per market and merchandise, K-line series of five
// periods in three file classes, the latest unbroken run of ticks and one real-time price snapshot on the
// disk, with a cache of at most 24 files of each kind in memory.
//
// Threads: every interface operation may be called from any thread (the market-data manager's, the UI
// thread, the screening workers). Each cache (K-lines, ticks, prices) is a storehub::COfflineBufferCache:
// a change of one file (a merge, a save, a removal) holds the lock of that file alone, works on its own
// copy and publishes it when saved, so readers of that file see the old version or the new one and
// readers and writers of every other file never wait for its save; reads, and loads of files that are not
// cached (a whole-market screening reads thousands), run side by side. A save replaces a file whole by a
// rename, so a load outside the locks sees one version of the file or the other, never a mix. The queue lock
// guards the price queue. The store runs one thread of its own, the price writer: every 100 ms it takes
// the queued price snapshots (under the queue lock) and saves them one by one (each under its file's lock);
// a round also holds the round lock, taken before the others, so that two rounds never overlap.
// Every change to a K-line or tick series is saved before the call returns, on the caller's thread.
//
// Lifetime: construct, call Construct() (creates the writer thread; 1 on success), use, delete. Snapshots
// still queued are saved when the store is deleted, and at a normal exit of the program for a store that
// is never deleted.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "libs/storehub/AbsOfflineDataManager.h"
#include "libs/storehub/OfflineFileWriter.h"

namespace storehub {
template <class Buffer>
class COfflineBufferCache;
class COfflineKLineFileBuffer;
class COfflineTickFileBuffer;
class COfflineRealtimePriceFileBuffer;
struct T_OfflineStoreContext;
}  // namespace storehub

class COfflineDataManager : public CAbsOfflineDataManager
{
public:
  // At most this many files of each kind stay cached.
  static constexpr size_t kMaxCachedFiles = 24;
  // Pause of the price writer between two rounds, in milliseconds.
  static constexpr unsigned kPriceWriterPeriodMs = 100;

  COfflineDataManager();
  ~COfflineDataManager();
  COfflineDataManager(const COfflineDataManager&) = delete;
  COfflineDataManager& operator=(const COfflineDataManager&) = delete;

  // Starts the price writer thread: 1 when it runs (also when it already ran), 0 when it could not start.
  unsigned long Construct();

  unsigned long GetOfflineKLinesSnapshot(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                         E_OffKLineType eOffType, CGmtTime& TimeFirst, CGmtTime& TimeLast,
                                         long& lCount) override;
  void WriteOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                          const CArray<CKLine, CKLine>& aKLines) override;
  void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                         const CGmtTime& TimeFrom, long lCount, CArray<CKLine, CKLine>& aKLines) override;
  void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                         const CGmtTime& TimeFrom, const CGmtTime& TimeTo, CArray<CKLine, CKLine>& aKLines) override;
  void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType, E_OffKLineType eOffType,
                         CArray<CKLine, CKLine>& aKLines) override;
  void ReadOfflineKLinesPassingBy(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                  E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines) override;
  void RemoveOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                           E_OffKLineType eOffType) override;

  unsigned long GetOfflineTicksSnapshot(long iMarketId, const CString& StrCode, CGmtTime& TimeFirst,
                                        CGmtTime& TimeLast, long& lCount) override;
  void WriteOfflineTicks(long iMarketId, const CString& StrCode, const CArray<CTick, CTick>& aTicks) override;
  void ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom, long lCount,
                        CArray<CTick, CTick>& aTicks) override;
  void ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom, const CGmtTime& TimeTo,
                        CArray<CTick, CTick>& aTicks) override;
  void ReadOfflineTicks(long iMarketId, const CString& StrCode, CArray<CTick, CTick>& aTicks) override;

  unsigned long GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrCode, CGmtTime& Time) override;
  void WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice) override;
  void ReadOfflineRealtimePrice(long iMarketId, const CString& StrCode, CRealtimePrice& RealtimePrice) override;

  unsigned long GetPublishFilePath(E_PublicFileType eType, long iMarketId, const CString& StrCode,
                                   CString& StrPath) override;

  // Waits until every snapshot queued before the call has been saved (by the writer thread while it
  // runs, else on the calling thread).
  void FlushRealtimePrices();

  // Test seams. The writer puts every file on the disk; null restores the plain one. Set it before the
  // store saves anything, and keep it alive as long as the store. The period must be set before
  // Construct().
  void SetFileWriter(COfflineFileWriter* pWriter);
  void SetPriceWriterPeriod(unsigned periodMs);

  // Stops the price writer of every store still alive and saves what they have queued. Registered with
  // atexit by the first Construct(), so a normal exit loses no snapshot; stores keep working afterwards,
  // saving on the calling thread at FlushRealtimePrices and deletion.
  static void StopAllPriceWritersAtExit();

private:
  // Runs read on the buffer of a key, cached or loaded for it (see Threads); false, without calling read,
  // for a code that must never reach the file system.
  bool ReadKLineBuffer(long iMarketId, const CString& StrCode, int eType, int eOffType,
                       const std::function<void(const storehub::COfflineKLineFileBuffer&)>& read);
  bool ReadTickBuffer(long iMarketId, const CString& StrCode,
                      const std::function<void(const storehub::COfflineTickFileBuffer&)>& read);
  bool ReadPriceBuffer(long iMarketId, const CString& StrCode,
                       const std::function<void(const storehub::COfflineRealtimePriceFileBuffer&)>& read);

  // Entry of the price writer thread: rounds every period until the store stops.
  static void PriceWriterThreadEntry(COfflineDataManager* pThis);
  // One round: takes the queued snapshots and saves each merchandise's last one. Rounds never overlap.
  void ThreadProcessArrRealtimePrice();
  // Empties out and fills it with the whole series of class "offlinedata" or with what cut takes from any
  // other series.
  void ReadKLinePiece(long iMarketId, const CString& StrCode, int eType, int eOffType, CArray<CKLine, CKLine>& aKLines,
                      const std::function<void(const CArray<CKLine, CKLine>&)>& cut);
  // Stops the writer thread and saves what is still queued. Safe to call more than once.
  void StopPriceWriter();

  std::unique_ptr<storehub::T_OfflineStoreContext> m_pContext;

  std::unique_ptr<storehub::COfflineBufferCache<storehub::COfflineKLineFileBuffer>> m_pKLines;
  std::unique_ptr<storehub::COfflineBufferCache<storehub::COfflineTickFileBuffer>> m_pTicks;
  std::unique_ptr<storehub::COfflineBufferCache<storehub::COfflineRealtimePriceFileBuffer>> m_pPrices;

  // Price queue and writer thread state, under m_QueueLock.
  std::mutex m_QueueLock;
  std::condition_variable m_WakeWriter;     // stop, or a flush asks for a round now
  std::condition_variable m_PricesStored;   // a round has saved its batch
  bool m_bStop = false;
  bool m_bRoundAsked = false;
  uint64_t m_uQueued = 0;                   // WriteOfflineRealtimePrice calls since construction
  uint64_t m_uStored = 0;                   // of those, the ones whose snapshot a finished round saved
  // At most one snapshot per merchandise waits: a newer one takes the place of the queued one, which
  // would only have been saved over. So the queue is bounded by the number of merchandise.
  std::vector<CRealtimePrice> m_aRealtimePriceQueue;
  std::unordered_map<std::wstring, size_t> m_QueuedIndex;  // merchandise key -> place in the queue
  unsigned m_uWriterPeriodMs = kPriceWriterPeriodMs;
  std::thread m_Writer;

  // Held by a round from taking its batch to the last save, so two rounds never reorder saves.
  std::mutex m_RoundLock;
};
