#include "features/screening/SelectStockCenter.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <future>
#include <iterator>
#include <map>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/screening/ScreeningWorkerPool.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/FinanceData.h"
#include "model/KLineCombine.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/FileSystem.h"
#include "platform/core/WorkerThread.h"
#include "platform/gui/Messages.h"

// ---- orderings ----

bool T_MerchOrder::operator()(const CMerch* a, const CMerch* b) const
{
  if (!a || !b) return !a && b;
  if (a->m_iMarketId != b->m_iMarketId) return a->m_iMarketId < b->m_iMarketId;
  return a->m_StrCode.CompareNoCase(b->m_StrCode) < 0;
}

bool T_FormulaOrder::operator()(const std::shared_ptr<CFormularContent>& a,
                                const std::shared_ptr<CFormularContent>& b) const
{
  if (!a || !b) return !a && b;
  return a->m_strName.CompareNoCase(b->m_strName) < 0;
}

bool T_FormulaCdtParam::IsValid() const
{
  return !m_aMerchs.empty() && !m_aFormulars.empty() && m_TimeBegin.GetTime() > 0 && m_TimeEnd.GetTime() > 0 &&
         m_TimeEnd >= m_TimeBegin && m_iInterval >= 0 && m_iInterval <= 12;
}

// ---- what a run takes at its start ----

// A run holds the rule of its interval kind (CSelectStockCenter::T_Run), so the rule shares the run's linkage.
namespace select_stock_center_detail {

using E_CentreBase = CAbsOfflineDataManager::E_KLineTypeBase;

// How the bars of an interval kind come from an offline file.
enum E_CentreCombine { ECCNone, ECCMinutes, ECCWeek, ECCMonths };

struct T_CentreIntervalRule
{
  int kind;
  E_CentreBase base;
  E_CentreCombine combine;
  int n;  // minutes or months per bar
};

}  // namespace select_stock_center_detail

using select_stock_center_detail::T_CentreIntervalRule;
using enum select_stock_center_detail::E_CentreCombine;

namespace {

// Kinds 3, 7 and 8 (10 minutes, user minutes, user days) have no caller; they are refused like an
// unknown kind.
constexpr T_CentreIntervalRule kCentreIntervalRules[] = {
    {0, CAbsOfflineDataManager::EKTBMinute, ECCNone, 0},    {1, CAbsOfflineDataManager::EKTBDay, ECCNone, 0},
    {2, CAbsOfflineDataManager::EKTB5Min, ECCNone, 0},      {4, CAbsOfflineDataManager::EKTB5Min, ECCMinutes, 15},
    {5, CAbsOfflineDataManager::EKTB5Min, ECCMinutes, 30},  {6, CAbsOfflineDataManager::EKTBHour, ECCNone, 0},
    {9, CAbsOfflineDataManager::EKTBDay, ECCWeek, 0},       {10, CAbsOfflineDataManager::EKTBMonth, ECCNone, 0},
    {11, CAbsOfflineDataManager::EKTBMonth, ECCMonths, 3},  {12, CAbsOfflineDataManager::EKTBMonth, ECCMonths, 12},
};

const T_CentreIntervalRule* FindCentreIntervalRule(int kind)
{
  for (const T_CentreIntervalRule& rule : kCentreIntervalRules)
    if (rule.kind == kind) return &rule;
  return nullptr;
}

// The field run's three indicators and their lines (upper case first, then as the formula wrote it).
struct T_CentreIndicatorField
{
  int id;
  const wchar_t* formula;
  const wchar_t* line;
  const wchar_t* lineLower;
};
constexpr T_CentreIndicatorField kCentreIndicatorFields[] = {
    {1000, L"KDJ", L"J", L"j"}, {1001, L"RSI", L"RSI2", L"rsi2"}, {1002, L"DMI", L"ADX", L"adx"}};

// Finance words 0..10 in stored order with the divisor of their field (77..87).
struct T_CentreFinanceField
{
  int figure;
  float divisor;
};
constexpr T_CentreFinanceField kCentreFinanceFields[] = {
    {EFFAllCapital, 10000.0f},     {EFFCircAsset, 10000.0f},     {EFFAllAsset, 10000.0f},
    {EFFFlowDebt, 10000.0f},       {EFFPerFund, 1.0f},           {EFFBusinessProfit, 10000.0f},
    {EFFPerNoDistribute, 1.0f},    {EFFPerIncomeYear, 1.0f},     {EFFPerPureAsset, 1.0f},
    {EFFChPerPureAsset, 1.0f},     {EFFDorRightRate, 1.0f},
};
constexpr int kCentreFirstFinanceField = 77;

// A finance file larger than this is not a finance record.
constexpr std::streamsize kCentreMaxFinanceBytes = 64 * 1024;

// The last value of a named line of a run, when the run has the line with at least one value.
bool LastCentreLineValue(const T_IndexOutArray* result, const wchar_t* name, const wchar_t* lowerName, float& out)
{
  if (!result) return false;
  int index = -1;
  if (!result->m_aMapNameToIndex.Lookup(name, index) && !result->m_aMapNameToIndex.Lookup(lowerName, index))
    return false;
  if (index < 0 || index >= result->lineCount || index >= (int)result->lines.size()) return false;
  const T_IndexOut& line = result->lines[(size_t)index];
  if (line.count < 1 || !line.values) return false;
  out = line.values[line.count - 1];
  return true;
}

bool ReadCentreFinanceRecord(const CString& path, CFinanceData& out)
{
  if (path.IsEmpty()) return false;
  std::ifstream in(platform::NativePath(path.GetString()), std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || (std::streamsize)bytes.size() > kCentreMaxFinanceBytes) return false;
  return out.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), (int)bytes.size()) > 0;
}

bool CompareFieldValue(float value, int cmp, float threshold)
{
  switch (cmp) {
    case -1: return value < threshold;
    case 0: return value == threshold;
    case 1: return value > threshold;
    default: return false;
  }
}

}  // namespace

// The part of a market the run reads: copied on the UI thread once per market of the scope.
struct CSelectStockCenter::T_RunMarket
{
  int iTimeInit = 0;
  COpenCloseTimeArray aSessions;
};

// One merchandise as the run sees it: copies taken on the UI thread.
struct CSelectStockCenter::T_RunMerch
{
  CMerch* pMerch = nullptr;  // only handed back in the results; never read by the run
  long iMarketId = 0;
  CString StrCode;
  CString StrName;
  const T_RunMarket* pMarket = nullptr;  // the run's copy of the merchandise's market (an empty one without)
};

struct CSelectStockCenter::T_Run
{
  int iMode = KModeNone;
  CAbsOfflineDataManager* pOffline = nullptr;
  std::vector<T_RunMerch> aMerchs;  // in set order
  std::map<const CMarket*, T_RunMarket> aMarkets;  // the markets of aMerchs (null: merchandise without one)
  // Formula run.
  const T_CentreIntervalRule* pInterval = nullptr;
  std::vector<std::unique_ptr<CFormularContent>> aFormulas;  // private copies, in set order
  CGmtTime TimeBegin, TimeEnd;
  int bAnd = 0;
  int bHistory = 0;
  // Field run: one copy of each indicator (null when the library has none), computed once per merchandise.
  std::vector<T_CustomCdtCell> aConditions;
  std::unique_ptr<CFormularContent> apIndicators[3];
  CString StrEndText;
  int iWorkers = 1;
  // Set once the coordinator holds the run lock: Start returns only then, so a GetResults that follows a
  // Start always waits for the run's end.
  std::promise<void> lockTaken;
};

namespace {

// The formula run's verdict over one merchandise. An unusable condition (no result, or not exactly one
// line of one value per bar) fails the merchandise under AND and adds nothing under OR, whatever its place
// in name order.
bool JudgeCentreFormulas(const CSelectStockCenter::T_Run& run, const CKLineArray& bars)
{
  const int count = (int)bars.GetSize();
  if (count <= 0) return false;
  std::vector<float> accumulator;
  bool first = true;
  bool verdict = false;
  for (const auto& formula : run.aFormulas) {
    const auto result = ComputeFormula(formula.get(), &bars, nullptr);
    const bool usable = result && result->lineCount == 1 && result->lines.size() == 1 &&
                        result->lines[0].count == count && result->lines[0].values;
    if (!usable) {
      if (run.bAnd) return false;
      continue;
    }
    const float* values = result->lines[0].values.get();
    if (!run.bHistory) {
      const bool holds = values[count - 1] == 1.0f;
      verdict = first ? holds : (run.bAnd ? verdict && holds : verdict || holds);
      if (run.bAnd && !verdict) return false;
    } else if (first) {
      accumulator.assign(values, values + count);
    } else {
      for (int i = 0; i < count; ++i) accumulator[(size_t)i] = run.bAnd ? accumulator[(size_t)i] * values[i]
                                                                         : accumulator[(size_t)i] + values[i];
    }
    first = false;
  }
  if (first) return false;  // nothing usable
  if (!run.bHistory) return verdict;
  const int from = FindKLineAtOrAfter(bars, run.TimeBegin);
  const int to = FindKLineAtOrBefore(bars, run.TimeEnd);
  if (from < 0 || to < from || to >= count) return false;
  for (int i = from; i <= to; ++i)
    if (accumulator[(size_t)i] >= 1.0f) return true;
  return false;
}

bool EvaluateCentreFormulaRun(const CSelectStockCenter::T_Run& run, const CSelectStockCenter::T_RunMerch& merch)
{
  CArray<CKLine, CKLine> stored;
  run.pOffline->ReadOfflineKLinesPassingBy(merch.iMarketId, merch.StrCode, run.pInterval->base,
                                           CAbsOfflineDataManager::EOKTOfflineData, stored);
  if (stored.GetSize() == 0) return false;
  CKLineArray base, bars;
  base.TakeElements(stored);  // the store's array type differs from the engine's only in its argument type
  switch (run.pInterval->combine) {
    case ECCNone: bars = std::move(base); break;
    case ECCMinutes:
      CombineMinuteKLines(merch.pMarket->iTimeInit, merch.pMarket->aSessions, run.pInterval->n, base, bars);
      break;
    case ECCWeek: CombineWeekKLines(base, bars); break;
    case ECCMonths: CombineMonthKLines(base, run.pInterval->n, bars); break;
  }
  return JudgeCentreFormulas(run, bars);
}

// The value of one field and whether it is available.
struct T_CentreFieldValues
{
  CRealtimePrice price;
  bool bFinance = false;
  CFinanceData finance;
  bool abIndicator[3] = {};
  float afIndicator[3] = {};
};

bool CentreFieldValue(const T_CentreFieldValues& v, int id, float& out)
{
  const CRealtimePrice& p = v.price;
  const auto nonZero = [&out](float value) {
    out = value;
    return value != 0.0f;
  };
  switch (id) {
    case 3: return nonZero(p.m_fPricePrevClose);
    case 5: return nonZero(p.m_fPriceOpen);
    case 6: return nonZero(p.m_fPriceNew);
    case 8: return nonZero(p.m_fPriceHigh);
    case 9: return nonZero(p.m_fPriceLow);
    case 11: return nonZero(p.m_fVolumeTotal);
    case 12: return nonZero(p.m_fAmount);
    case 15:
      if (p.m_fPricePrevClose == 0.0f || p.m_fPriceNew == 0.0f) return false;
      out = (p.m_fPriceNew - p.m_fPricePrevClose) * 100.0f / p.m_fPricePrevClose;
      return true;
    case 16:
      if (p.m_fPricePrevClose == 0.0f || p.m_fPriceHigh == 0.0f) return false;
      out = (p.m_fPriceHigh - p.m_fPriceLow) * 100.0f / p.m_fPricePrevClose;
      return true;
    case 17: return nonZero(p.m_fVolumeRate);
    case 26: return nonZero(p.m_fChangeRate);
    case 27: return nonZero(p.m_fMarketWinRate);
    default: break;
  }
  if (id >= kCentreFirstFinanceField && id < kCentreFirstFinanceField + (int)std::size(kCentreFinanceFields)) {
    if (!v.bFinance) return false;
    const T_CentreFinanceField& f = kCentreFinanceFields[id - kCentreFirstFinanceField];
    out = v.finance.m_afFigures[f.figure] / f.divisor;
    return true;
  }
  for (size_t i = 0; i < std::size(kCentreIndicatorFields); ++i)
    if (kCentreIndicatorFields[i].id == id) {
      out = v.afIndicator[i];
      return v.abIndicator[i];
    }
  return false;
}

bool EvaluateCentreFieldRun(const CSelectStockCenter::T_Run& run, const CSelectStockCenter::T_RunMerch& merch)
{
  if (run.aConditions.empty()) return false;
  T_CentreFieldValues v;
  run.pOffline->ReadOfflineRealtimePrice(merch.iMarketId, merch.StrCode, v.price);
  CString path;
  if (run.pOffline->GetPublishFilePath(CAbsOfflineDataManager::EPFTFinance, merch.iMarketId, merch.StrCode, path))
    v.bFinance = ReadCentreFinanceRecord(path, v.finance);
  // The indicators each condition names are computed once over the day bars and shared by the conditions.
  bool wanted[3] = {};
  for (const T_CustomCdtCell& cell : run.aConditions)
    for (size_t i = 0; i < std::size(kCentreIndicatorFields); ++i)
      if (cell.m_iId == kCentreIndicatorFields[i].id) wanted[i] = true;
  if (wanted[0] || wanted[1] || wanted[2]) {
    CArray<CKLine, CKLine> stored;
    run.pOffline->ReadOfflineKLinesPassingBy(merch.iMarketId, merch.StrCode, CAbsOfflineDataManager::EKTBDay,
                                             CAbsOfflineDataManager::EOKTOfflineData, stored);
    CKLineArray bars;
    bars.TakeElements(stored);
    for (size_t i = 0; i < std::size(kCentreIndicatorFields); ++i) {
      if (!wanted[i] || !run.apIndicators[i] || bars.GetSize() == 0) continue;
      const auto result = ComputeFormula(run.apIndicators[i].get(), &bars, nullptr);
      v.abIndicator[i] = LastCentreLineValue(result.get(), kCentreIndicatorFields[i].line, kCentreIndicatorFields[i].lineLower,
                                       v.afIndicator[i]);
    }
  }
  bool verdict = false;
  for (size_t i = 0; i < run.aConditions.size(); ++i) {
    const T_CustomCdtCell& cell = run.aConditions[i];
    float value = 0.0f;
    const bool met = CentreFieldValue(v, cell.m_iId, value) && CompareFieldValue(value, cell.m_iCmp, cell.m_fValue);
    if (i == 0)
      verdict = met;
    else
      verdict = run.bAnd ? verdict && met : verdict || met;
    if (run.bAnd && !verdict) return false;
  }
  return verdict;
}

}  // namespace

// ---- the centre ----

CSelectStockCenter::CSelectStockCenter(HWND hOwner) : m_hOwner(hOwner)
{
  platform::SetPostedPayloadDeleter(KMsgSelectStock, &CSelectStockCenter::DeleteDroppedMessage);
}

CSelectStockCenter::~CSelectStockCenter() { Stop(); }

void CSelectStockCenter::DeleteDroppedMessage(UINT, WPARAM wParam, LPARAM)
{
  delete reinterpret_cast<CString*>(wParam);
}

void CSelectStockCenter::SetFormulaCondition(const T_FormulaCdtParam& param)
{
  if (!param.IsValid()) return;
  m_FormulaParam = param;
  m_iMode = KModeFormula;
}

void CSelectStockCenter::SetCustomCondition(const T_CustomCdtParam& param)
{
  m_CustomParam = param;
  m_iMode = KModeCustom;
}

int CSelectStockCenter::GetWorkerCount() const
{
  return m_iWorkerCount > 0 ? m_iWorkerCount : CScreeningWorkerPool::DefaultWorkerCount();
}

bool CSelectStockCenter::IsRunning() const { return m_pWorker && m_pWorker->IsRunning(); }

bool CSelectStockCenter::Start()
{
  Stop();
  if (m_iMode != KModeFormula && m_iMode != KModeCustom) return false;
  CViewData* hub = m_pViewData ? m_pViewData : CIoViewBase::GetDocumentViewData();
  CAbsOfflineDataManager* offline = hub ? hub->GetOfflineDataManager() : nullptr;
  if (!offline) return false;
  auto run = std::make_unique<T_Run>();
  run->iMode = m_iMode;
  run->pOffline = offline;
  run->iWorkers = GetWorkerCount();
  run->StrEndText = CLanguage::Instance()->GetText(L"SelectStockCenter_355_0", L"选股完成");
  const CMerchSet& merchs = m_iMode == KModeFormula ? m_FormulaParam.m_aMerchs : m_CustomParam.m_aMerchs;
  if (m_iMode == KModeFormula) {
    int builtFrom = 0, multiple = 0;
    ::E_KLineTypeBase base = ::EKTBDay;
    run->pInterval = FindCentreIntervalRule(m_FormulaParam.m_iInterval);
    if (!run->pInterval || !GetTimeIntervalInfo(0, 0, m_FormulaParam.m_iInterval, builtFrom, base, multiple))
      return false;
    // Private copies: a parameter edited while the run goes on changes only the next run.
    for (const auto& formula : m_FormulaParam.m_aFormulars)
      if (formula) run->aFormulas.push_back(formula->Clone());
    run->TimeBegin = m_FormulaParam.m_TimeBegin;
    run->TimeEnd = m_FormulaParam.m_TimeEnd;
    run->bAnd = m_FormulaParam.m_bAnd;
    run->bHistory = m_FormulaParam.m_bHistory;
  } else {
    run->aConditions = m_CustomParam.m_aConditions;
    run->bAnd = m_CustomParam.m_bAnd;
    CFormularLib* lib = m_pLib ? m_pLib : CFormularLib::Instance();
    for (size_t i = 0; i < std::size(kCentreIndicatorFields); ++i)
      if (const auto def = lib ? lib->FindFormular(kCentreIndicatorFields[i].formula) : nullptr)
        run->apIndicators[i] = def->Clone();
  }
  run->aMerchs.reserve(merchs.size());
  for (CMerch* merch : merchs) {
    if (!merch) continue;
    T_RunMerch m;
    m.pMerch = merch;
    m.iMarketId = merch->m_iMarketId;
    m.StrCode = merch->m_StrCode;
    m.StrName = CUtilTool::GetMerchName(merch, 0);
    const CMarket* market = merch->m_pMarket;
    const auto [place, added] = run->aMarkets.try_emplace(market);
    if (added && market) {
      place->second.iTimeInit = market->m_iTimeInit;
      place->second.aSessions.Copy(market->m_aOpenCloseTimes);
    }
    m.pMarket = &place->second;
    run->aMerchs.push_back(std::move(m));
  }
  m_pRun = std::move(run);
  m_bHeld.store(false);
  m_bStop.store(0);
  m_pWorker = std::make_unique<platform::WorkerThread>();
  T_Run* pRun = m_pRun.get();
  std::future<void> locked = pRun->lockTaken.get_future();
  if (!m_pWorker->Start([this, pRun] { return RunCoordinator(pRun); })) {
    m_pWorker.reset();
    m_bStop.store(1);
    return false;
  }
  locked.wait();
  return true;
}

void CSelectStockCenter::Stop()
{
  {
    std::lock_guard<std::mutex> lock(m_HoldLock);
    m_bStop.store(1);
    m_bHeld.store(false);
  }
  m_HoldWake.notify_all();
  if (m_pWorker) {
    m_pWorker->Join();
    m_pWorker.reset();
  }
}

void CSelectStockCenter::Hold()
{
  std::lock_guard<std::mutex> lock(m_HoldLock);
  if (m_bStop.load() == 0) m_bHeld.store(true);
}

void CSelectStockCenter::Release()
{
  {
    std::lock_guard<std::mutex> lock(m_HoldLock);
    m_bHeld.store(false);
  }
  m_HoldWake.notify_all();
}

bool CSelectStockCenter::StopRequested()
{
  if (m_bHeld.load()) {
    std::unique_lock<std::mutex> lock(m_HoldLock);
    ++m_iHeldWorkers;
    m_HoldWake.wait(lock, [this] { return !m_bHeld.load() || m_bStop.load() != 0; });
    --m_iHeldWorkers;
  }
  return m_bStop.load() != 0;
}

void CSelectStockCenter::GetResults(CMerchSet& out)
{
  std::lock_guard<std::mutex> lock(m_Lock);
  out = m_aResults;
}

void CSelectStockCenter::Post(const CString& StrText, LPARAM lParam) const
{
  if (!m_hOwner) return;
  // The receiver deletes the string; a message that could not be queued is still the sender's.
  auto* text = new CString(StrText);
  if (!::PostMessage(m_hOwner, KMsgSelectStock, (WPARAM)text, lParam)) delete text;
}

unsigned CSelectStockCenter::RunCoordinator(T_Run* pRun)
{
  std::lock_guard<std::mutex> lock(m_Lock);
  pRun->lockTaken.set_value();
  m_aResults.clear();
  // Per worker the places of its hits in the run's list; each worker's come in ascending order.
  std::vector<std::vector<size_t>> hits((size_t)pRun->iWorkers);
  CScreeningWorkerPool pool;
  pool.Start(
      pRun->iWorkers, pRun->aMerchs.size(), [this] { return StopRequested(); },
      [this, pRun, &hits](int worker, size_t i) {
        const T_RunMerch& merch = pRun->aMerchs[i];
        Post(merch.StrName, 0);
        const bool selected = pRun->iMode == KModeFormula ? EvaluateCentreFormulaRun(*pRun, merch)
                                                           : EvaluateCentreFieldRun(*pRun, merch);
        if (selected) hits[(size_t)worker].push_back(i);
      });
  pool.Join();
  // The list is in set order, so the hits sorted by place go into the set each at its end.
  std::vector<size_t> places;
  for (const auto& mine : hits) places.insert(places.end(), mine.begin(), mine.end());
  std::sort(places.begin(), places.end());
  for (const size_t i : places) m_aResults.insert(m_aResults.end(), pRun->aMerchs[i].pMerch);
  Post(pRun->StrEndText, 1);
  return 0;
}
