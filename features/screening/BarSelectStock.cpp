/*
 * Runs a stock screening as a state machine that moves on by one state per timer tick. Step sends
 * a batch's requests, waits until the hub's answer notices have cleared the awaited serials,
 * evaluates the batch, then takes the next one or reports the end. The serial fields link the two
 * sides: RequestBatch fills them, the answer handlers clear them and IsAllAnswered reads them.
 * Callers set the parameters, call Start, and read the results before Stop, which clears both.
 * After a finish or a time-out the engine still counts as running, so Stop must come before the
 * next Start.
 */
#include "features/screening/BarSelectStock.h"

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "libs/quotehub/AbsDataManager.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/Clock.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Wnd.h"

namespace {

// These two ids have names because they are handled apart from the other indicator fields:
// ReadsIndicatorMap excludes them, GetDataNeeds turns them into a month bar request and
// GetFieldValue reads them from the cached bars.
constexpr int kMonthHighId = 45;
constexpr int kMonthLowId = 46;
// Posted to the step window by Start: the first step comes at once, not a second later.
constexpr UINT kMsgFirstStep = WM_USER + 1;

// The order of the add calls is the order of the list, while the ids are free of it: 45 and 46
// stand before 28. Conditions refer to a field by id, so a row may move but its id must stay.
std::vector<T_BssItem> BuildFieldTable()
{
  std::vector<T_BssItem> t;
  auto add = [&t](int id, const wchar_t* name, int source, int pos, int cross, uint32_t bit, const wchar_t* unit) {
    T_BssItem item;
    item.m_iId = id;
    item.m_StrName = name;
    item.m_iSource = source;
    item.m_iValuePos = pos;
    item.m_iCross = cross;
    item.m_uiBit = bit;
    item.m_StrUnit = unit;
    t.push_back(item);
  };
  static const wchar_t* const kIndicators[] = {L"MA5",    L"MA10",  L"MA20",   L"MA60",   L"SMA5",   L"SMA10", L"SMA20",
                                               L"SMA60",  L"EMA50", L"EMA100", L"EMA250", L"WMA50",  L"WMA100",
                                               L"WMA250", L"MACD",  L"K9",     L"D3",     L"RSI6",   L"RSI9",  L"RSI12",
                                               L"RSI14",  L"MTM6",  L"MTM12",  L"BIAS6",  L"BIAS12", L"BIAS24"};
  // The place of a name in kIndicators fixes both its id and its bit: MA5 at 0 gets id 2 and bit
  // 0x1, MACD at 14 gets id 16 and bit 0x4000, BIAS24 at 25 gets id 27. Inserting or swapping a
  // name would shift the meaning of ids that conditions already hold.
  for (int i = 0; i < 26; ++i) add(2 + i, kIndicators[i], EBSIndicator, 0, 1, 1u << i, L"");
  // Position -1 keeps these two away from the generic lookup at the end of GetFieldValue, which
  // handles them by id. Their bits do not reach the indicator request either, since GetDataNeeds
  // adds a bit to the mask only when ReadsIndicatorMap accepts the field.
  add(kMonthHighId, L"月高", EBSIndicator, -1, 1, 1u << 30, L"");
  add(kMonthLowId, L"月低", EBSIndicator, -1, 1, 1u << 27, L"");
  // The quote record's plain values have no previous value, so no crossing is offered for them.
  add(28, L"最新", EBSQuote, EBQVLatest, 0, 0, L"元");
  add(29, L"开盘", EBSQuote, EBQVOpen, 0, 0, L"元");
  add(30, L"最高", EBSQuote, EBQVHigh, 0, 0, L"元");
  add(31, L"最低", EBSQuote, EBQVLow, 0, 0, L"元");
  add(32, L"昨收", EBSQuote, EBQVPrevClose, 0, 0, L"元");
  add(33, L"成交量", EBSQuote, EBQVVolume, 0, 0, L"手");
  add(34, L"金额", EBSQuote, EBQVAmount, 0, 0, L"元");
  // Unlike the plain quote values, these two can be worked out for an earlier day from the cached
  // day bars, so they may cross.
  add(35, L"幅度%", EBSQuote, -1, 1, 0, L"%");
  add(36, L"振幅%", EBSQuote, -1, 1, 0, L"%");
  add(37, L"量比", EBSQuote, EBQVVolumeRate, 0, 0, L"%");
  add(38, L"委比", EBSQuote, -1, 0, 0, L"%");
  add(39, L"委差", EBSQuote, -1, 0, 0, L"手");
  add(40, L"买价", EBSQuote, EBQVBid1, 0, 0, L"元");
  add(41, L"卖价", EBSQuote, EBQVAsk1, 0, 0, L"元");
  add(42, L"涨跌", EBSQuote, -1, 0, 0, L"元");
  add(50, L"结算价", EBSQuote, EBQVSettle, 0, 0, L"元");
  add(51, L"未平仓", EBSQuote, EBQVOpenInterest, 0, 0, L"手");
  add(47, L"52周高", EBSFinance, EFFHigh52Week, 0, 0, L"元");
  add(48, L"52周低", EBSFinance, EFFLow52Week, 0, 0, L"元");
  add(49, L"货币", EBSFinance, -1, 0, 0, L"");
  add(52, L"换股价", EBSQuote, -1, 0, 0, L"元");
  add(53, L"兑换率", EBSFinance, EFFConversionRatio, 0, 0, L"%");
  add(54, L"杠杆", EBSFinance, EFFLeverage, 0, 0, L"");
  add(55, L"实际杠杆", EBSFinance, -1, 0, 0, L"");
  add(56, L"到期日", EBSFinance, -1, 0, 0, L"");
  add(57, L"收回价", EBSFinance, -1, 0, 0, L"元");
  add(58, L"街货量", EBSFinance, EFFStreetVolume, 0, 0, L"%");
  add(59, L"街货%", EBSFinance, EFFStreetRatio, 0, 0, L"%");
  add(60, L"对冲值", EBSFinance, -1, 0, 0, L"%");
  add(61, L"对冲速率", EBSFinance, -1, 0, 0, L"%");
  add(62, L"时值损耗", EBSFinance, -1, 0, 0, L"");
  add(63, L"波幅敏感", EBSFinance, -1, 0, 0, L"");
  add(64, L"引申波幅", EBSFinance, -1, 0, 0, L"%");
  add(65, L"市盈率", EBSFinance, EFFPriceEarnings, 0, 0, L"%");
  add(66, L"市值", EBSFinance, EFFMarketValue, 0, 0, L"元");
  add(67, L"周息", EBSFinance, EFFYield, 0, 0, L"");
  add(68, L"总股本", EBSFinance, EFFAllCapital, 0, 0, L"");
  add(69, L"总资产", EBSFinance, EFFAllAsset, 0, 0, L"元");
  add(70, L"总资产回报率", EBSFinance, EFFReturnOnAssets, 0, 0, L"%");
  add(71, L"派息比率", EBSFinance, EFFPayoutRatio, 0, 0, L"%");
  add(72, L"成本/收入", EBSFinance, EFFCostIncome, 0, 0, L"%");
  add(73, L"每股净资产", EBSFinance, EFFPerPureAsset, 0, 0, L"%");
  add(74, L"股价/每股资产", EBSFinance, EFFPricePerAsset, 0, 0, L"%");
  add(75, L"股价/每股现金", EBSFinance, EFFPricePerCash, 0, 0, L"%");
  add(76, L"股价/每股负债", EBSFinance, EFFPricePerDebt, 0, 0, L"%");
  add(77, L"流动比率", EBSFinance, EFFCurrentRatio, 0, 0, L"%");
  return t;
}

// Fields whose value is in the merchandise's indicator map (月高 and 月低 come from month bars).
bool ReadsIndicatorMap(const T_BssItem& item)
{
  return item.m_iSource == EBSIndicator && item.m_iId != kMonthHighId && item.m_iId != kMonthLowId;
}

// Maps a table position to the member of the price record. Computed fields have position -1 and
// are dealt with in GetFieldValue before this is called.
float QuoteValue(const CRealtimePrice& p, int pos)
{
  switch (pos) {
    case EBQVLatest: return p.m_fPriceNew;
    case EBQVOpen: return p.m_fPriceOpen;
    case EBQVHigh: return p.m_fPriceHigh;
    case EBQVLow: return p.m_fPriceLow;
    case EBQVPrevClose: return p.m_fPricePrevClose;
    case EBQVVolume: return p.m_fVolumeTotal;
    case EBQVAmount: return p.m_fAmount;
    case EBQVVolumeRate: return p.m_fVolumeRate;
    case EBQVBid1: return p.m_astBuyPrices[0].m_fPrice;
    case EBQVAsk1: return p.m_astSellPrices[0].m_fPrice;
    case EBQVSettle: return p.m_fPriceSettle;
    case EBQVOpenInterest: return p.m_fGrossOI;
    default: return kBssUnavailable;
  }
}

// The cached bars of the kind, or null.
const CKLineArray* CachedBars(const CMerch* merch, E_KLineTypeBase kind)
{
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!merch->FindMerchKLineNode(kind, index, node) || !node) return nullptr;
  return &node->m_aKLines;
}

// Gives a percentage: a price of 10.5 against a previous close of 10 is 0.5 * 100 / 10 = 5. A zero
// divisor, such as a previous close not yet filled in, makes the field unavailable instead of
// infinite, so the condition fails.
float Ratio(float numerator, float divisor)
{
  return divisor == 0 ? kBssUnavailable : numerator * 100 / divisor;
}

}  // namespace

const std::vector<T_BssItem>& GetBssFieldTable()
{
  // Built on the first call and kept until the program ends, so references to it and its rows stay
  // valid.
  static const std::vector<T_BssItem> table = BuildFieldTable();
  return table;
}

// The engine's clock: its timer steps the run.
class CBarSelectStock::CStepWnd : public CWnd
{
public:
  explicit CStepWnd(CBarSelectStock* engine) : m_pEngine(engine) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    // The posted first step and the periodic timer take the same path. Other timers and messages
    // go on to the base class.
    if ((message == WM_TIMER && wParam == kStepTimer) || message == kMsgFirstStep) {
      m_pEngine->Step();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  // Not owned. The engine owns this window and destroys it in its own destructor, so the pointer
  // stays valid while messages can arrive.
  CBarSelectStock* m_pEngine;
};

CBarSelectStock::CBarSelectStock() : m_pWnd(std::make_unique<CStepWnd>(this))
{
  for (const T_BssItem& item : GetBssFieldTable()) m_mapItems[item.m_iId] = item;
  m_pWnd->CreateMessageOnly(L"select stock");
  Reset();
}

// Leaves the hub before anything is torn down, so that no answer notice reaches a half-destroyed
// engine. The receiver is told nothing. The hub is looked up again and not remembered from Start,
// so SetViewData must not switch hubs during a run.
CBarSelectStock::~CBarSelectStock()
{
  if (m_bListening)
    if (CViewData* hub = Hub()) hub->RemoveViewDataListner(this);
  m_pWnd->DestroyWindow();
}

HWND CBarSelectStock::GetStepWindow() const { return m_pWnd->m_hWnd; }

CViewData* CBarSelectStock::Hub() const { return m_pViewData ? m_pViewData : CIoViewBase::GetDocumentViewData(); }

// Conditions are copied by value, merchandise only as pointers, so the objects must outlive the
// run. The steps read m_Param directly and keep a cursor into it, so this belongs between runs,
// before Start. Stop empties it, and each run needs its parameters set again.
void CBarSelectStock::SetParam(const T_BssParam& param)
{
  m_Param.m_aConditions.Copy(param.m_aConditions);
  m_Param.m_aMerchs.Copy(param.m_aMerchs);
}

int CBarSelectStock::Start()
{
  if (m_bRunning) return 0;
  m_bRunning = true;
  if (!m_Param.IsValid()) return 0;
  m_iAttendType = kAttendAll;
  if (CViewData* hub = Hub()) {
    // Listening starts before the first request goes out, so no answer can be missed.
    hub->AddViewDataListner(this);
    m_bListening = true;
  }
  if (m_pNotify) m_pNotify->OnSelectStockStarted();
  m_bStepping = true;
  m_pWnd->SetTimer(kStepTimer, kStepInterval);
  // Posted and not called directly: Start returns to its caller before the first request is sent.
  m_pWnd->PostMessage(kMsgFirstStep);
  return 1;
}

// The running flag falls first, so a first-step message still in the queue finds the run over. The
// text goes out after Reset, so a receiver that asks for the results on this message gets an empty
// list; they have to be fetched earlier, for instance on the finished notice.
void CBarSelectStock::Stop(int report)
{
  m_bRunning = false;
  if (m_bListening)
    if (CViewData* hub = Hub()) hub->RemoveViewDataListner(this);
  m_bListening = false;
  StopStepping();
  Reset();
  if (report && m_pNotify) m_pNotify->OnSelectStockMessage(L"选股完成!");
}

// Used by the constructor and by Stop. It clears the input, the results and the progress of a run,
// but keeps the hub, the receiver and the field map, which hold for the engine's whole life.
void CBarSelectStock::Reset()
{
  m_Param.m_aConditions.RemoveAll();
  m_Param.m_aMerchs.RemoveAll();
  m_aResults.RemoveAll();
  m_aBatch.clear();
  m_lPriceSerial = -1;
  m_lIndicatorSerial = -1;
  m_FinanceSerials.clear();
  m_DaySerials.clear();
  m_MonthSerials.clear();
  m_iCursor = 0;
  m_iProcessed = 0;
  m_iState = ESReady;
  m_iBatchTimeMs = -1;
}

// Setting the present state again does nothing, so the time-out text is sent once per time-out.
void CBarSelectStock::SetState(int state)
{
  if (state == m_iState) return;
  m_iState = state;
  if (state == ESTimedOut && m_pNotify) m_pNotify->OnSelectStockMessage(L"接收数据超时!");
}

void CBarSelectStock::StopStepping()
{
  m_bStepping = false;
  m_pWnd->KillTimer(kStepTimer);
}

// A request that could not be sent leaves -1 or no set entry and so counts as answered. The batch
// is then judged on whatever data the merchandise already has.
bool CBarSelectStock::IsAllAnswered() const
{
  return m_lPriceSerial == -1 && m_lIndicatorSerial == -1 && m_FinanceSerials.empty() && m_DaySerials.empty() &&
         m_MonthSerials.empty();
}

// With prompt answers a batch takes three steps: request, notice that all is answered, evaluate.
// The end takes one more, so 250 merchandise in batches of 100, 100 and 50 need at least 10 steps.
int CBarSelectStock::Step()
{
  // The run's steps end with its end or time-out; a posted first step that comes later does nothing.
  if (!m_bRunning || !m_bStepping) return 0;
  switch (m_iState) {
    case ESReady:
    case ESNextBatch: RequestBatch(); break;
    case ESRequested:
      // Answers are checked before the clock, so a batch completed just before a late step still
      // counts. The limit runs per batch: with requests sent at tick 5000, a step at 64999 still
      // waits and one at 65000 ends the run, even if a single answer is outstanding.
      if (IsAllAnswered())
        SetState(ESAnswered);
      else if (m_iBatchTimeMs >= 0 && platform::TickMilliseconds() - (uint64_t)m_iBatchTimeMs >= kAnswerTimeoutMs) {
        StopStepping();
        SetState(ESTimedOut);
      }
      break;
    case ESAnswered: Evaluate(); break;
    case ESExhausted:
      StopStepping();
      if (m_pNotify) m_pNotify->OnSelectStockFinished();
      return 1;
    default: break;
  }
  return 0;
}

// Merges the needs of all conditions, since one set of requests serves the whole batch. For MA5 上穿
// MA10 the mask is 0x1 | 0x2 = 0x3 and previous is set. Price is not listed here because
// RequestBatch asks for it in every case.
CBarSelectStock::T_DataNeeds CBarSelectStock::GetDataNeeds() const
{
  T_DataNeeds needs;
  for (int i = 0; i < m_Param.m_aConditions.GetSize(); ++i) {
    const T_BSSCell& cell = m_Param.m_aConditions[i];
    // A right id of -1 means a constant; it finds no field and adds no need.
    for (int id : {cell.m_iLeftId, cell.m_iRightId}) {
      const T_BssItem* item = FindItem(id);
      if (!item) continue;
      if (ReadsIndicatorMap(*item)) {
        needs.indicator = true;
        needs.mask |= item->m_uiBit;
      }
      if (item->m_iSource == EBSFinance) needs.finance = true;
      if (id == kMonthHighId || id == kMonthLowId) needs.monthBars = true;
    }
    if (cell.m_iCompare == EBCCrossAbove || cell.m_iCompare == EBCCrossBelow) needs.previous = true;
  }
  return needs;
}

long CBarSelectStock::Send(CAbsDataManager* manager, CMmiCommBase* request) const
{
  CArray<CMmiReqNode*> nodes;
  // Routed (mode 0): the manager's mode 2 writes only on a given connection, so with -1 every request of the
  // run would be refused and nothing screened.
  const int result = manager->RequestData(request, nodes, CAbsDataManager::ERMRoute, -1);
  if (result < 0 || nodes.GetSize() < 1 || !nodes[0]) return -1;
  return nodes[0]->m_lSerial;
}

void CBarSelectStock::RequestBatch()
{
  CViewData* hub = Hub();
  CAbsDataManager* manager = hub ? hub->GetDataManager() : nullptr;
  // The state is left as it is, so with no manager at hand the next step tries again.
  if (!manager || m_iCursor >= m_Param.m_aMerchs.GetSize()) return;

  m_aBatch.clear();
  std::set<CMerch*> inBatch;
  while (m_iCursor < m_Param.m_aMerchs.GetSize() && (int)m_aBatch.size() < kBatchSize) {
    CMerch* merch = m_Param.m_aMerchs[m_iCursor++];
    // A null entry or a repeat within the batch moves the cursor on without taking a place, so one
    // batch may use up more than 100 entries of the scope.
    if (merch && inBatch.insert(merch).second) m_aBatch.push_back(merch);
  }
  if (m_aBatch.empty()) return;

  m_lPriceSerial = -1;
  m_lIndicatorSerial = -1;
  m_FinanceSerials.clear();
  m_DaySerials.clear();
  m_MonthSerials.clear();

  const T_DataNeeds needs = GetDataNeeds();
  const CGmtTime now = hub->GetServerTime();
  CMmiReqRealtimePrice price;
  CMmiReqMerchBss indicator;
  auto askBars = [&](CMerch* merch, E_KLineTypeBase kind, int count, std::set<long>& serials) {
    CMmiReqMerchKLine bars;
    bars.m_iMarketId = merch->m_iMarketId;
    bars.m_StrCode = merch->m_StrCode;
    bars.m_eKLineTypeBase = kind;
    bars.m_eReqType = ERTCountBefore;
    bars.m_TimeStart = now;
    bars.m_iCount = count;
    // A failed send is not recorded: no answer would ever erase it, and the batch would wait until
    // the time-out.
    if (const long serial = Send(manager, &bars); serial != -1) serials.insert(serial);
  };
  for (size_t i = 0; i < m_aBatch.size(); ++i) {
    CMerch* merch = m_aBatch[i];
    if (needs.finance) {
      CMmiReqPublicFile file;
      file.m_iMarketId = merch->m_iMarketId;
      file.m_StrCode = merch->m_StrCode;
      file.m_eFileType = EPFTFinance;
      if (const long serial = Send(manager, &file); serial != -1) m_FinanceSerials.insert(serial);
    }
    // Price is one request for the whole batch, with the first merchandise in its head and the
    // others in the list behind it. Bars and financial files go out per merchandise, so a full
    // batch needing everything sends 1 price, 1 indicator and 3 * 100 other requests, 302 in all.
    if (i == 0) {
      price.m_iMarketId = merch->m_iMarketId;
      price.m_StrCode = merch->m_StrCode;
    } else
      price.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    // The previous values of 幅度%, 振幅% and 涨跌 compare the last two complete bars before today's, so
    // three day bars are asked for.
    if (needs.previous) askBars(merch, EKTBDay, 3, m_DaySerials);
    if (needs.monthBars) askBars(merch, EKTBMonth, 1, m_MonthSerials);
    if (needs.indicator) indicator.m_aMerchList.Add(merch);
  }
  m_lPriceSerial = Send(manager, &price);
  if (needs.indicator) {
    indicator.m_uiBssFlags = needs.mask;
    indicator.m_iBssKind = needs.previous ? 2 : 1;
    m_lIndicatorSerial = Send(manager, &indicator);
  }
  // The clock starts after the last request, so time spent on sending does not count against the
  // answers.
  m_iBatchTimeMs = (int64_t)platform::TickMilliseconds();
  SetState(ESRequested);
}

// The map is filled in the constructor and not changed afterwards, so the pointer is good for the
// engine's life. Null stands for an unknown id, including the -1 of a constant.
const T_BssItem* CBarSelectStock::FindItem(int id) const
{
  const auto it = m_mapItems.find(id);
  return it == m_mapItems.end() ? nullptr : &it->second;
}

float CBarSelectStock::GetFieldValue(int id, const CMerch* merch, bool previous) const
{
  // Without a price record no field has a value, not even one read from bars, indicators or the
  // financial record.
  if (!merch || !merch->m_pRealtimePrice) return kBssUnavailable;
  const CRealtimePrice& p = *merch->m_pRealtimePrice;

  // A and B: the last-but-one and last-but-two cached day bars.
  const CKLineArray* days = CachedBars(merch, EKTBDay);
  // With closes of 10, 11 and 12, the last being today's, A is 11 and B is 10: the previous 幅度% is
  // 10 and the previous 涨跌 is 1. Fewer than three bars make all three day-based previous values
  // unavailable.
  const bool haveDays = days && days->GetSize() >= 3;
  const CKLine* a = haveDays ? &(*days)[days->GetSize() - 2] : nullptr;
  const CKLine* b = haveDays ? &(*days)[days->GetSize() - 3] : nullptr;
  auto bidAsk = [&p](float& bid, float& ask) {
    bid = ask = 0;
    for (int i = 0; i < CRealtimePrice::kLevels; ++i) {
      bid += p.m_astBuyPrices[i].m_fVolume;
      ask += p.m_astSellPrices[i].m_fVolume;
    }
  };
  // Fields computed by id come first; most have no value position and would be turned away by the
  // table lookup below.
  switch (id) {
    case 35:
      if (!previous) return Ratio(p.m_fPriceNew - p.m_fPricePrevClose, p.m_fPricePrevClose);
      return haveDays ? Ratio(a->m_fPriceClose - b->m_fPriceClose, b->m_fPriceClose) : kBssUnavailable;
    case 36:
      if (!previous) return Ratio(p.m_fPriceHigh - p.m_fPriceLow, p.m_fPriceLow);
      return haveDays ? Ratio(a->m_fPriceHigh - a->m_fPriceLow, a->m_fPriceLow) : kBssUnavailable;
    // Sums the volumes of all levels on both sides: 600 bid against 400 asked gives 200 * 100 /
    // 1000 = 20. The range runs from -100, asks alone, to 100.
    case 38: {
      if (previous) return kBssUnavailable;
      float bid = 0, ask = 0;
      bidAsk(bid, ask);
      // Only no orders at all leaves the ratio open: bids alone (an upper limit) give 100.
      return Ratio(bid - ask, bid + ask);
    }
    case 39: {
      if (previous) return kBssUnavailable;
      float bid = 0, ask = 0;
      bidAsk(bid, ask);
      return bid - ask;
    }
    case 42:
      if (!previous) return p.m_fPriceNew - p.m_fPricePrevClose;
      return haveDays ? a->m_fPriceClose - b->m_fPriceClose : kBssUnavailable;
    case kMonthHighId:
    case kMonthLowId: {
      const CKLineArray* months = CachedBars(merch, EKTBMonth);
      // Counted from the end: of five month bars the current value reads index 4 and the previous
      // one index 3.
      const int need = previous ? 2 : 1;
      if (!months || months->GetSize() < need) return kBssUnavailable;
      const CKLine& bar = (*months)[months->GetSize() - need];
      return id == kMonthHighId ? bar.m_fPriceHigh : bar.m_fPriceLow;
    }
    case 52: return previous ? kBssUnavailable : merch->GetStrikePrice();
    case 56: return previous ? kBssUnavailable : (float)merch->GetMaturityDate();
    default: break;
  }
  const T_BssItem* item = FindItem(id);
  if (!item || item->m_iValuePos == -1) return kBssUnavailable;
  switch (item->m_iSource) {
    case EBSQuote: return previous ? kBssUnavailable : QuoteValue(p, item->m_iValuePos);
    case EBSIndicator: {
      // The map's key is the field's bit, not its id: MA10 has id 3 but key 2. Each entry is a
      // pair with the previous value first and the current one second.
      const auto it = merch->m_mapIndexValues.find(item->m_uiBit);
      if (it == merch->m_mapIndexValues.end()) return kBssUnavailable;
      return previous ? it->second.first : it->second.second;
    }
    case EBSFinance:
      // The position is checked against the figure count before it is cast and used as a figure.
      if (previous || !merch->m_pFinanceData || item->m_iValuePos < 0 || item->m_iValuePos >= EFFCount)
        return kBssUnavailable;
      return merch->m_pFinanceData->Figure((EFinanceFigure)item->m_iValuePos);
    default: return kBssUnavailable;
  }
}

// A condition with an unavailable side fails whatever its comparison, so missing data never
// selects a merchandise. The marker is a tiny positive number and not zero, so a true value of 0
// still compares normally.
bool CBarSelectStock::Holds(const T_BSSCell& cell, const CMerch* merch) const
{
  const float l = GetFieldValue(cell.m_iLeftId, merch, false);
  const float r = cell.m_iRightId == -1 ? cell.m_fValue : GetFieldValue(cell.m_iRightId, merch, false);
  if (l == kBssUnavailable || r == kBssUnavailable) return false;
  auto previousPair = [&](float& lp, float& rp) {
    lp = GetFieldValue(cell.m_iLeftId, merch, true);
    // A constant is its own previous value, so crossing it means crossing a flat line.
    rp = cell.m_iRightId == -1 ? cell.m_fValue : GetFieldValue(cell.m_iRightId, merch, true);
    return lp != kBssUnavailable && rp != kBssUnavailable;
  };
  float lp = 0, rp = 0;
  switch (cell.m_iCompare) {
    case EBCGreater: return l > r;
    case EBCGreaterEqual: return l >= r;
    case EBCEqual: return l == r;
    case EBCLess: return l < r;
    case EBCLessEqual: return l <= r;
    // Touching counts as the start of a crossing: against 10, both 9.8 then 10.2 and 10 then 10.2
    // cross above, while 10.1 then 10.2 does not. A field without a previous value on either side
    // cannot cross.
    case EBCCrossAbove: return previousPair(lp, rp) && lp <= rp && l > r;
    case EBCCrossBelow: return previousPair(lp, rp) && lp >= rp && l < r;
    default: return false;
  }
}

// For A OR B AND C this gives (A OR B) AND C: with A true and B and C false the result is false,
// where usual precedence would give true. The first condition's link is ignored, and an empty list
// selects nothing.
bool CBarSelectStock::EvaluateMerch(const CMerch* merch) const
{
  bool result = false;
  for (int i = 0; i < m_Param.m_aConditions.GetSize(); ++i) {
    const T_BSSCell& cell = m_Param.m_aConditions[i];
    const bool outcome = Holds(cell, merch);
    if (i == 0)
      result = outcome;
    else
      result = cell.m_iLink == 1 ? (result || outcome) : (result && outcome);
  }
  return result;
}

void CBarSelectStock::Evaluate()
{
  for (CMerch* merch : m_aBatch) {
    ++m_iProcessed;
    if (EvaluateMerch(merch)) m_aResults.Add(merch);
    if (m_pNotify)
      m_pNotify->OnSelectStockProgress(m_iProcessed, (int)m_Param.m_aMerchs.GetSize(), (int)m_aResults.GetSize());
  }
  // The cursor already stands behind this batch, so it alone tells whether anything is left.
  SetState(m_iCursor < m_Param.m_aMerchs.GetSize() ? ESNextBatch : ESExhausted);
}

// The hub's notices also carry answers to other requests, so only the awaited serial counts. The
// values are not taken from the notice; evaluation reads them from the merchandise later.
void CBarSelectStock::OnRealtimePriceAnswer(int serial, int, const CArray<CMerch*, CMerch*>&)
{
  if (serial != -1 && serial == m_lPriceSerial) m_lPriceSerial = -1;
}

// The bar kind picks the set to clear. Erasing a serial that is not in the set does nothing, so
// foreign answers need no check.
void CBarSelectStock::OnMerchKLineAnswer(int serial, int, const CMmiRespMerchKLine* answer)
{
  if (!answer) return;
  if (answer->m_MerchKLineNode.m_eKLineTypeBase == EKTBDay) m_DaySerials.erase(serial);
  if (answer->m_MerchKLineNode.m_eKLineTypeBase == EKTBMonth) m_MonthSerials.erase(serial);
}

void CBarSelectStock::OnPublicFileAnswer(int serial, int, CMerch*, int) { m_FinanceSerials.erase(serial); }

void CBarSelectStock::OnPluginMerchUpdate(int serial, int, CMerch*)
{
  if (serial != -1 && serial == m_lIndicatorSerial) m_lIndicatorSerial = -1;
}
