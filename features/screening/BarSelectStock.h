#pragma once
// CBarSelectStock: the engine of 定制选股器. It screens a scope of merchandise against a list of conditions on
// quote fields, server-computed indicator values and financial figures: per batch of at most 100 merchandise
// it asks the market-data manager for what the conditions need, learns of the answers as a listener of the
// data hub, evaluates the batch and goes on until the scope is exhausted.
//
// Runs on the UI thread. The hub's model and the manager belong to that thread, so the engine's steps are a
// one-second timer of its own message-only window: the requests, the hub's answer notices and the
// evaluation share one thread and need no lock. The 60-second answer time-out is read on the layer's tick
// clock (platform::TickMilliseconds), so tests advance it by hand.
//
// Also here: the field table (the fields conditions compare, in the order the dialog lists them), the
// condition record T_BSSCell and the receiver interface ISelectStockNotify.

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "hub/ViewDataListner.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMerch;
class CViewData;
class CAbsDataManager;
class CMmiCommBase;

// The value of a field that is not available.
constexpr float kBssUnavailable = FLT_MIN;

// Where a field's value comes from.
enum E_BssSource
{
  EBSQuote = 0,      // the merchandise's real-time price record
  EBSIndicator = 1,  // its indicator values (month bars for 月高 and 月低)
  EBSFinance = 2,    // its financial record
};

// The named floats of the real-time price record that quote fields read (value positions of source 0).
enum E_BssQuoteValue
{
  EBQVLatest = 0,
  EBQVOpen,
  EBQVHigh,
  EBQVLow,
  EBQVPrevClose,
  EBQVVolume,
  EBQVAmount,
  EBQVVolumeRate,
  EBQVBid1,
  EBQVAsk1,
  EBQVSettle,
  EBQVOpenInterest,
};

// One field of the field table (also used for the dialog's operator list).
struct T_BssItem
{
  int m_iId = -1;           // the key conditions and scheme files refer to the field by
  CString m_StrName;        // display text
  int m_iValuePos = -1;     // E_BssQuoteValue, an EFinanceFigure, 0 for indicator values; -1 none or computed
  int m_iSource = EBSQuote; // E_BssSource
  int m_iCross = 0;         // 1: the field has a previous value, so 上穿 and 下穿 may be offered
  uint32_t m_uiBit = 0;     // indicator fields: the bit of the indicator request and of the value map
  CString m_StrUnit;        // "元", "手", "%" or empty
};

// The 74 fields, in the order the dialog lists them. Ids 0, 1, 43 and 44 are not used.
const std::vector<T_BssItem>& GetBssFieldTable();

// Comparisons of a condition.
enum E_BssCompare
{
  EBCGreater = 0,
  EBCGreaterEqual = 1,
  EBCEqual = 2,
  EBCLess = 3,
  EBCLessEqual = 4,
  EBCCrossAbove = 5,  // 上穿
  EBCCrossBelow = 6,  // 下穿
  EBCNone = 7,        // a fresh record: matches no comparison
};

// One condition. The link joins its outcome to the result of the conditions before it: 0 AND, 1 OR.
struct T_BSSCell
{
  int m_iLeftId = -1;
  int m_iCompare = EBCNone;
  int m_iRightId = -1;     // -1: compared with the constant
  float m_fValue = -1.0f;  // the constant
  int m_iLink = 0;

  friend bool operator==(const T_BSSCell& a, const T_BSSCell& b)
  {
    return a.m_iLeftId == b.m_iLeftId && a.m_iCompare == b.m_iCompare && a.m_iRightId == b.m_iRightId &&
           a.m_fValue == b.m_fValue && a.m_iLink == b.m_iLink;
  }
};

// The input of one run: the conditions in evaluation order and the scope (not owned, null entries allowed).
struct T_BssParam
{
  CArray<T_BSSCell, const T_BSSCell&> m_aConditions;
  CArray<CMerch*, CMerch*> m_aMerchs;

  bool IsValid() const { return m_aConditions.GetSize() > 0 && m_aMerchs.GetSize() > 0; }
};

// The receiver of a run's notices, all on the UI thread, in this order: started, a progress notice per
// merchandise evaluated, then finished (or the time-out message).
class ISelectStockNotify
{
public:
  virtual ~ISelectStockNotify() = default;
  virtual int OnSelectStockReserved(int, int) { return 0; }
  virtual void OnSelectStockFinished() = 0;
  virtual void OnSelectStockStarted() = 0;
  // "接收数据超时!" or "选股完成!".
  virtual void OnSelectStockMessage(CString text) = 0;
  virtual void OnSelectStockProgress(int processed, int total, int selected) = 0;
};

class CBarSelectStock : public CViewDataListner
{
public:
  // Run states. 3 is not used.
  enum E_State
  {
    ESReady = 0,      // the next step requests the first batch
    ESRequested = 1,  // waiting for the batch's answers
    ESAnswered = 2,   // the next step evaluates the batch
    ESNextBatch = 4,  // the next step requests the next batch
    ESExhausted = 5,  // the next step reports the end
    ESTimedOut = 6,   // the run is over without an end
  };
  static constexpr int kBatchSize = 100;
  static constexpr uint64_t kAnswerTimeoutMs = 60000;
  static constexpr UINT_PTR kStepTimer = 1;
  static constexpr UINT kStepInterval = 1000;

  CBarSelectStock();
  ~CBarSelectStock() override;
  CBarSelectStock(const CBarSelectStock&) = delete;
  CBarSelectStock& operator=(const CBarSelectStock&) = delete;

  // The hub the engine listens to and requests through; null: the document's.
  void SetViewData(CViewData* pViewData) { m_pViewData = pViewData; }
  // The hub the run uses: the one given, else the document's.
  CViewData* GetViewData() const { return Hub(); }
  void SetNotify(ISelectStockNotify* pNotify) { m_pNotify = pNotify; }
  void SetParam(const T_BssParam& param);
  // Starts a run when none is marked: 1 when it started, 0 when the parameters are not valid (the engine
  // then stays marked running until Stop, and a later Start does nothing).
  int Start();
  // Ends the run, leaves the hub, resets; with report set tells the receiver "选股完成!".
  void Stop(int report);
  void GetResults(CArray<CMerch*, CMerch*>& out) const { out.Copy(m_aResults); }

  bool IsRunning() const { return m_bRunning; }
  const T_BssParam& GetParam() const { return m_Param; }
  int GetState() const { return m_iState; }
  // The message window whose timer steps the run (tests fire it).
  HWND GetStepWindow() const;

  // One step of the run; 1 once the end was reported.
  int Step();
  // The field's current or previous value, or kBssUnavailable.
  float GetFieldValue(int id, const CMerch* merch, bool previous) const;
  // Whether the conditions hold for the merchandise (the links taken left to right, no precedence).
  bool EvaluateMerch(const CMerch* merch) const;

  // Hub notices.
  void OnRealtimePriceAnswer(int serial, int commId, const CArray<CMerch*, CMerch*>& merchs) override;
  void OnMerchKLineAnswer(int serial, int commId, const CMmiRespMerchKLine* answer) override;
  void OnPublicFileAnswer(int serial, int commId, CMerch* merch, int kind) override;
  void OnPluginMerchUpdate(int serial, int commId, CMerch* merch) override;

private:
  class CStepWnd;
  struct T_DataNeeds
  {
    bool indicator = false;
    bool finance = false;
    bool monthBars = false;
    bool previous = false;
    uint32_t mask = 0;
  };

  CViewData* Hub() const;
  void Reset();
  void SetState(int state);
  void StopStepping();
  bool IsAllAnswered() const;
  void RequestBatch();
  void Evaluate();
  T_DataNeeds GetDataNeeds() const;
  // Sends one request to the manager (mode 0, any connection); the first node's serial, or -1 when not sent.
  long Send(CAbsDataManager* manager, CMmiCommBase* request) const;
  const T_BssItem* FindItem(int id) const;
  bool Holds(const T_BSSCell& cell, const CMerch* merch) const;

  std::unique_ptr<CStepWnd> m_pWnd;
  CViewData* m_pViewData = nullptr;  // not owned
  ISelectStockNotify* m_pNotify = nullptr;  // not owned
  bool m_bRunning = false;
  bool m_bListening = false;
  bool m_bStepping = false;  // the step timer runs: from Start to the end, the time-out or Stop
  std::map<int, T_BssItem> m_mapItems;
  T_BssParam m_Param;
  CArray<CMerch*, CMerch*> m_aResults;
  int m_iCursor = 0;
  std::vector<CMerch*> m_aBatch;
  int m_iProcessed = 0;
  long m_lPriceSerial = -1;
  std::set<long> m_FinanceSerials;
  long m_lIndicatorSerial = -1;
  std::set<long> m_DaySerials;
  std::set<long> m_MonthSerials;
  int64_t m_iBatchTimeMs = -1;  // tick clock
  int m_iState = ESReady;
};
