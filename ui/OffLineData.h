#pragma once
// COffLineData: downloads, for a list of merchandise, today's real-time prices (with the finance file of
// every merchandise that is not of a futures-like market) or the K-lines of one period and time range, so
// that the K-line views and the screener find them in the offline store later. The after-hours download
// dialog owns one and is its listener.
//
// A download is one phase (prices or K-lines). Prices go out in batches of 50 merchandise to a request, one
// batch in flight; the next leaves when the hub has handled the answer of the running one. K-lines go out in
// batches of 3 requests, one batch at a time: the next batch leaves once every request of the running one has
// been answered, so a download never asks the server for more than three merchandise at once. Answers are recognised by the serials of the driver's own requests; everything
// else is ignored.
//
// Threads: requests leave on the UI thread (the market-data manager takes them there only), where the hub's
// listener calls arrive too. A short timer of the driver's window sends the first batch, so StartDownLoad
// returns at once. One writer thread merges each K-line answer into the offline store in arrival order
// (a whole-file rewrite per answer) and posts back to the driver's window; the progress and the end of the
// phase reach the listener from there, on the UI thread, the end only after the last write. No model
// look-up and no manager call happen off the UI thread.
//
// All public operations run on the UI thread.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "hub/ViewDataListner.h"
#include "model/GmtTime.h"
#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WorkerThread.h"

class CAbsDataManager;
class CMerch;
class CViewData;
class COffLineDataWnd;

// The parameters of one download.
struct T_OffLineReqParam
{
  int m_iDataType = 2032;           // 16 prices, 22 K-lines, 14 F10 (nothing is done), 2032 none
  std::vector<CMerch*> m_aMerchs;   // in request order
  CGmtTime m_TimeBegin;             // K-line range, both included
  CGmtTime m_TimeEnd;
  int m_iPeriod = 5;                // 0 minute, 1 day, 2 five minutes, 3 hour, 4 month; 5 none
};

// One K-line answer on its way to the store.
struct T_OffLineRespKLineData
{
  int m_iSerial = -1;
  int m_iMarketId = -1;
  CString m_StrCode;
  int m_iPeriod = 1;
  CArray<CKLine, CKLine> m_aKLines;
};

class COffLineDataNotify
{
public:
  virtual ~COffLineDataNotify() = default;
  // The last batch of the phase (16 or 22) went out.
  virtual void OnRequestsSent(int iType) = 0;
  // The answer of one merchandise of the phase was handled (for K-lines: written).
  virtual void OnMerchDone(CMerch* pMerch, int iType) = 0;
  // Every merchandise of the phase was answered (and written).
  virtual void OnDownLoadDone(int iType) = 0;
  // The phase ended on an error.
  virtual void OnDownLoadError(CString& StrError) = 0;
};

class COffLineData : public CViewDataListner
{
public:
  enum
  {
    KTypeNone = 2032,
    KTypeF10 = 14,
    KTypePrice = 16,
    KTypeKLine = 22,
    KPriceBatch = 50,
    KKLineBatch = 3,
    KStartTimer = 1,
    KStartDelayMs = 100,
  };
  // Market and code of the merchandise whose stored K-lines tell how far the offline data reach.
  static constexpr int kReferenceMarketId = 2002;
  static const wchar_t* const kReferenceCode;

  explicit COffLineData(CViewData* pHub);
  ~COffLineData() override;
  COffLineData(const COffLineData&) = delete;
  COffLineData& operator=(const COffLineData&) = delete;

  // Null keeps the listener already set.
  void SetNotify(COffLineDataNotify* pNotify);
  // Where requests go; the hub's market-data manager when none is set.
  void SetDataManager(CAbsDataManager* pManager) { m_pDataManager = pManager; }

  // Stops a running phase and begins this one; its first batch leaves at the driver's timer.
  void StartDownLoad(const T_OffLineReqParam& param);
  // Ends the running phase: nothing more is sent or reported; the writer finishes the answer it holds and
  // ends. Answers already queued for the store are dropped.
  void StopThreads();
  // StopThreads, off the hub's listener list, no listener, everything cleared.
  void Reset();
  // The newest stored K-line's time of the reference merchandise for the period; 0 without one.
  CGmtTime GetLastOffLineKLineTime(int iPeriod) const;

  void OnRealtimePriceAnswer(int serial, int commId, const CArray<CMerch*, CMerch*>& merchs) override;
  void OnMerchKLineAnswer(int serial, int commId, const CMmiRespMerchKLine* answer) override;

  // State, for the owner and tests.
  BOOL IsRunning() const { return !m_bStopped; }
  HWND GetTimerWnd() const;
  int GetOutstandingCount() const { return (int)m_Outstanding.size(); }
  int GetMerchsLeft() const { return (int)m_Param.m_aMerchs.size(); }
  const T_OffLineReqParam& GetParam() const { return m_Param; }
  CViewData* GetHub() const { return m_pHub; }

  // The text of a refused request.
  static const wchar_t* const kRequestFailedText;

private:
  friend class COffLineDataWnd;
  struct T_WriteItem
  {
    bool m_bEnd = false;
    unsigned m_uGeneration = 0;
    CMerch* m_pMerch = nullptr;  // looked up on the UI thread; only carried back
    T_OffLineRespKLineData m_Data;
  };

  CAbsDataManager* Manager() const;
  // Sends the next batch; false when a request was refused (the phase has then ended with the error).
  bool SendNextBatch();
  bool SendPriceBatch(std::vector<CMerch*>& batch, bool last);
  bool SendKLineBatch(std::vector<CMerch*>& batch, bool last);
  void FailPhase();
  void FinishPhaseAfterWrites();
  // Driver window events.
  void OnStartTimer();
  void OnMerchWritten(unsigned generation, CMerch* merch);
  void OnWritesEnded(unsigned generation);
  // Writer thread.
  unsigned RunWriter();
  void StartWriter();
  void StopWriter();

  CViewData* m_pHub;
  CAbsDataManager* m_pDataManager = nullptr;
  COffLineDataNotify* m_pNotify = nullptr;
  std::unique_ptr<COffLineDataWnd> m_pWnd;

  BOOL m_bStopped = TRUE;
  bool m_bRegistered = false;
  unsigned m_uGeneration = 0;  // grows at every start and stop; posts of an older one are dropped
  T_OffLineReqParam m_Param;   // its list shrinks as batches leave
  std::set<int> m_Outstanding;

  platform::WorkerThread m_Writer;
  std::mutex m_WriterLock;
  std::condition_variable m_WriterWake;
  std::deque<std::unique_ptr<T_WriteItem>> m_WriterQueue;  // guarded by m_WriterLock
  bool m_bWriterStop = false;                               // guarded by m_WriterLock
  HWND m_hWriterTarget = nullptr;                           // set before the writer starts
};
