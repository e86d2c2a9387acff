#pragma once
// CAbsOfflineDataManager: the offline data store's whole public face. The market-data manager reads and
// writes K-lines, ticks and price snapshots through it; the screening core and the weight loader reach the
// same object through the document. COfflineDataManager is the one implementation.
//
// Every operation may be called from any thread; see COfflineDataManager for the locks. The store reports
// no file errors: a missing or unreadable file reads as empty, a failed write keeps the data in memory and
// leaves the file as it was.
//
// The owner deletes the store through COfflineDataManager: the interface has no virtual destructor, and
// its protected destructor keeps anyone from deleting through this type.

#include "model/GmtTime.h"
#include "model/KLine.h"
#include "model/RealtimePrice.h"
#include "model/Tick.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CAbsOfflineDataManager
{
public:
  // Period of a K-line series; selects the file suffix. The values are fixed: stored files rely on them.
  enum E_KLineTypeBase
  {
    EKTBMinute = 0,  // 1-minute bars, "min"
    EKTBDay = 1,     // daily bars, "day"
    EKTB5Min = 2,    // 5-minute bars, "5min"
    EKTBHour = 3,    // 60-minute bars, "Hour"
    EKTBMonth = 4,   // monthly bars, "mon"
    EKTBCount
  };

  // File class of a K-line series; selects the top folder and the merge rules.
  enum E_OffKLineType
  {
    EOKTVipData = 0,      // "vipdata": cleared at every start of the program
    EOKTIndexData = 1,    // "indexdata": the screening core's cache
    EOKTOfflineData = 2,  // "offlinedata": series downloaded for off-line use
    EOKTCount
  };

  // Published per-merchandise files whose paths the store gives out.
  enum E_PublicFileType
  {
    EPFTWeight = 0,   // ex-rights weights, "public/.../*.wgt"
    EPFTFinance = 1,  // finance data, "offlinedata/.../*.fnc"
  };

  CAbsOfflineDataManager() = default;
  CAbsOfflineDataManager(const CAbsOfflineDataManager&) = default;
  CAbsOfflineDataManager& operator=(const CAbsOfflineDataManager&) { return *this; }

  // first, last and count of a stored series; 1 when it holds at least one bar, else 0 (all three 0).
  virtual unsigned long GetOfflineKLinesSnapshot(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                                 E_OffKLineType eOffType, CGmtTime& TimeFirst, CGmtTime& TimeLast,
                                                 long& lCount) = 0;
  // Merges the bars into the stored series and saves its file.
  virtual void WriteOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                  E_OffKLineType eOffType, const CArray<CKLine, CKLine>& aKLines) = 0;
  // count bars from a time: forward from the first bar at or after it (count > 0), or the -count bars
  // ending with the last bar at or before it (count < 0). Class "offlinedata" gives the whole series.
  virtual void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                 E_OffKLineType eOffType, const CGmtTime& TimeFrom, long lCount,
                                 CArray<CKLine, CKLine>& aKLines) = 0;
  // The bars from TimeFrom to TimeTo, both included. Class "offlinedata" gives the whole series.
  virtual void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                 E_OffKLineType eOffType, const CGmtTime& TimeFrom, const CGmtTime& TimeTo,
                                 CArray<CKLine, CKLine>& aKLines) = 0;
  virtual void ReadOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                 E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines) = 0;
  // The whole stored series as the read above gives it, for a pass over many series (a whole-market run): a
  // series the store holds cached is copied, any other is read from its file and not kept, so that the pass
  // neither pushes out the series the views use nor pays for caching what it reads once.
  virtual void ReadOfflineKLinesPassingBy(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                          E_OffKLineType eOffType, CArray<CKLine, CKLine>& aKLines)
  {
    ReadOfflineKLines(iMarketId, StrCode, eType, eOffType, aKLines);
  }
  // Deletes the series' file, cached or not.
  virtual void RemoveOfflineKLines(long iMarketId, const CString& StrCode, E_KLineTypeBase eType,
                                   E_OffKLineType eOffType) = 0;

  // As GetOfflineKLinesSnapshot; first and last are the seconds of the first and last tick's stamp.
  virtual unsigned long GetOfflineTicksSnapshot(long iMarketId, const CString& StrCode, CGmtTime& TimeFirst,
                                                CGmtTime& TimeLast, long& lCount) = 0;
  virtual void WriteOfflineTicks(long iMarketId, const CString& StrCode, const CArray<CTick, CTick>& aTicks) = 0;
  virtual void ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom, long lCount,
                                CArray<CTick, CTick>& aTicks) = 0;
  // A bound is the stamp (seconds, 0, 0): ticks later within the second TimeTo are not included.
  virtual void ReadOfflineTicks(long iMarketId, const CString& StrCode, const CGmtTime& TimeFrom,
                                const CGmtTime& TimeTo, CArray<CTick, CTick>& aTicks) = 0;
  virtual void ReadOfflineTicks(long iMarketId, const CString& StrCode, CArray<CTick, CTick>& aTicks) = 0;

  // The seconds of the stored snapshot's stamp (0 without one); 1 whenever the store could look.
  virtual unsigned long GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrCode,
                                                        CGmtTime& Time) = 0;
  // Queues a copy and returns at once; the store's price writer thread saves it.
  virtual void WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice) = 0;
  // The stored snapshot, or a default CRealtimePrice when there is none.
  virtual void ReadOfflineRealtimePrice(long iMarketId, const CString& StrCode, CRealtimePrice& RealtimePrice) = 0;

  // The path of a published file (kind 0 weights, 1 finance). 1 for those kinds, also when the path was
  // left as it was (negative market id or empty code); 0 for any other kind and for a code that could
  // reach outside the data folders. No file is touched.
  virtual unsigned long GetPublishFilePath(E_PublicFileType eType, long iMarketId, const CString& StrCode,
                                           CString& StrPath) = 0;

protected:
  ~CAbsOfflineDataManager() = default;
};
