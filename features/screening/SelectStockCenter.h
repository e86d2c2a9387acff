#pragma once
// CSelectStockCenter: screens a set of merchandise against the user's conditions, using only what the
// offline store keeps on the disk. Two runs: the formula run (condition formulas over the K-lines of an
// interval, judged on the newest bar or anywhere inside a date range) and the field run (quote fields of
// the stored price snapshot, finance figures and the last values of "KDJ", "RSI" and "DMI" compared with
// numbers). The conditions are joined by AND or OR. Progress and the end go to the owner window as message
// 0x538 with a heap CString in wParam that the receiver deletes (lParam 0 before each merchandise is
// evaluated, lParam 1 once at the end, also after a stop); the hits are read with GetResults.
//
// Threads: Start, Stop, the setters and the destructor run on the UI thread. Start takes there everything
// the run reads of the model (per merchandise its market id, code, display name and its market's
// sessions) and private copies of the formulas with the parameter values of that moment, so the run never
// touches a CMerch, the model or the formula library. A coordinator thread then hands the merchandise out
// in set order to a pool of one worker per core the process may run on (CScreeningWorkerPool); each worker
// reads the offline store (whose readers run side by side), combines, computes, judges and posts. The hits are gathered per worker and merged into the
// results when the pool has finished or stopped; only then is the end message posted, so it always comes
// last. The coordinator holds the run lock for the whole run; GetResults takes it too, so a copy asked for
// during a run waits for its end. Stop sets the flag, every worker finishes the merchandise in hand, and
// Stop joins: the UI thread waits for at most one merchandise per worker. Workers never wait for the UI
// thread (they only post), so the join cannot deadlock. Hold keeps the workers from taking further
// merchandise (each finishes the one in hand) until Release or Stop: a dialog holds the run while it asks
// whether to stop, so the answer decides on the merchandise screened up to the question.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "model/GmtTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CAbsOfflineDataManager;
class CFormularContent;
class CFormularLib;
class CMerch;
class CViewData;
namespace platform {
class WorkerThread;
}

// Merchandise by market id, then code without regard to case (null first): two merchandise of one code in
// two markets are two elements.
struct T_MerchOrder
{
  bool operator()(const CMerch* a, const CMerch* b) const;
};
typedef std::set<CMerch*, T_MerchOrder> CMerchSet;

// Formulas by name without regard to case: two formulas named alike but for case are one condition.
struct T_FormulaOrder
{
  bool operator()(const std::shared_ptr<CFormularContent>& a, const std::shared_ptr<CFormularContent>& b) const;
};
typedef std::set<std::shared_ptr<CFormularContent>, T_FormulaOrder> CFormulaSet;

// The formula run's input.
struct T_FormulaCdtParam
{
  CMerchSet m_aMerchs;
  CFormulaSet m_aFormulars;
  CGmtTime m_TimeBegin = 0;  // first day of the historical phase (bar scale: the exchange's clock as UTC)
  CGmtTime m_TimeEnd = 0;    // last day of the historical phase
  int m_bAnd = 0;            // 1 AND, 0 OR
  int m_bHistory = 0;        // 1 the historical judgement
  int m_iInterval = 13;      // interval kind 0..12; 13 none

  // Both sets non-empty, begin and end above 0, end not before begin, the interval kind in 0..12.
  bool IsValid() const;
};

// One field condition of the field run.
struct T_CustomCdtCell
{
  int m_iId = 0;           // field id: a report column id, or 1000 KDJ.J, 1001 RSI.RSI2, 1002 DMI.ADX
  int m_iCmp = -1;         // -1 less than, 0 equal to, 1 greater than
  float m_fValue = 0.0f;   // the threshold

  // The field's name: the three indicator fields' own names, else the report column's display name through
  // the language table; empty for an id outside the column table.
  CString GetFieldName() const;
  // The unit of the finance or quote table (finance first); empty for ids -1..-3 and unknown ids.
  CString GetUnit() const;
  // "%s%s %.2f %s": name, comparison sign, value and unit ("最新< 10.00 元").
  CString GetDescription() const;
};

// The field run's input.
struct T_CustomCdtParam
{
  CMerchSet m_aMerchs;
  std::vector<T_CustomCdtCell> m_aConditions;  // in the user's order
  int m_bAnd = 0;
};

class CSelectStockCenter
{
public:
  // The message the owner receives.
  static constexpr UINT KMsgSelectStock = 0x538;
  // Run modes.
  enum { KModeFormula = 0, KModeCustom = 1, KModeNone = 2 };

  explicit CSelectStockCenter(HWND hOwner);
  virtual ~CSelectStockCenter();
  CSelectStockCenter(const CSelectStockCenter&) = delete;
  CSelectStockCenter& operator=(const CSelectStockCenter&) = delete;

  // An invalid record changes nothing (the previous mode and parameters stay).
  void SetFormulaCondition(const T_FormulaCdtParam& param);
  void SetCustomCondition(const T_CustomCdtParam& param);
  // Joins an earlier run, takes the run's copies and starts it. False when nothing was started: mode 2, no
  // hub, no offline store, a refused interval kind (the run then posts nothing, as before).
  bool Start();
  void Stop();
  // The workers take no further merchandise until Release or Stop; no effect without a run.
  void Hold();
  void Release();
  // Workers that wait on a hold now.
  int GetHeldWorkerCount() const { return m_iHeldWorkers.load(); }
  // Replaces out by a copy of the results, under the run lock.
  void GetResults(CMerchSet& out);

  int GetMode() const { return m_iMode; }
  bool IsRunning() const;

  // Seams (tests and benchmarks): the hub whose offline store is read (default: the document's), the formula
  // library the field run's indicators come from (default: the process's), and the worker count (default:
  // one per core the process may run on; 0 restores it).
  void SetViewData(CViewData* pViewData) { m_pViewData = pViewData; }
  void SetFormularLib(CFormularLib* pLib) { m_pLib = pLib; }
  void SetWorkerCount(int iCount) { m_iWorkerCount = iCount; }
  int GetWorkerCount() const;

  // Frees a 0x538 string whose window went before it arrived.
  static void DeleteDroppedMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  struct T_RunMarket;
  struct T_RunMerch;
  struct T_Run;

private:
  unsigned RunCoordinator(T_Run* pRun);
  // Before each merchandise: waits while the run is held; true when the run is to stop.
  bool StopRequested();
  void Post(const CString& StrText, LPARAM lParam) const;

  std::atomic<int> m_bStop{1};
  std::atomic<bool> m_bHeld{false};
  std::atomic<int> m_iHeldWorkers{0};
  std::mutex m_HoldLock;  // guards the waits on m_HoldWake
  std::condition_variable m_HoldWake;
  int m_iMode = KModeNone;
  HWND m_hOwner = nullptr;
  T_FormulaCdtParam m_FormulaParam;
  T_CustomCdtParam m_CustomParam;
  CMerchSet m_aResults;  // under m_Lock
  std::mutex m_Lock;
  std::unique_ptr<platform::WorkerThread> m_pWorker;
  std::unique_ptr<T_Run> m_pRun;
  CViewData* m_pViewData = nullptr;
  CFormularLib* m_pLib = nullptr;
  int m_iWorkerCount = 0;
};
