// CIoViewPhaseSort's ranking run: the parameters taken, the prices of the block brought up to date in batches,
// the reference indexes' day bars asked for, the thread's inputs prepared, the calculation run behind the wait
// dialog and its results ranked.

#include <algorithm>
#include <vector>

#include <cstring>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "model/MarketTime.h"
#include "model/FinanceData.h"
#include "model/KLineSearch.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/IoViewPhaseSort.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/File.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgKLineInteval.h"

namespace {

constexpr int KPhaseBatch = 20;
constexpr int64_t KPhaseFreshPrice = 30 * 60;
constexpr int KPhaseFinanceRecord = 48;

CString RunText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

int64_t RunDayStart(int64_t t) { return t - (((t % 86400) + 86400) % 86400); }

// The circulating shares at offset 4 of the finance file's first 48-byte record; 0 without a whole record.
float SharesFromFinanceFile(CAbsOfflineDataManager* store, const CMerch* merch)
{
  CString path;
  if (!store || !store->GetPublishFilePath(CAbsOfflineDataManager::EPFTFinance, merch->m_iMarketId, merch->m_StrCode, path))
    return 0.0f;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return 0.0f;
  uint8_t record[KPhaseFinanceRecord] = {};
  if (file.Read(record, KPhaseFinanceRecord) != (UINT)KPhaseFinanceRecord) return 0.0f;
  const uint32_t bits = (uint32_t)record[4] | (uint32_t)record[5] << 8 | (uint32_t)record[6] << 16 | (uint32_t)record[7] << 24;
  float value = 0.0f;
  static_assert(sizeof(value) == sizeof(bits));
  std::memcpy(&value, &bits, sizeof(value));
  return value == value ? value : 0.0f;
}

}  // namespace

BOOL CIoViewPhaseSort::StartPhaseSort(const T_PhaseSortParam& param, BOOL bForce, BOOL bAskOnInvalid)
{
  if (!bForce && IsSamePhaseSortParam(param, m_Param)) return TRUE;
  CBlockLikeMarket* block = FindPhaseBlock(param.m_iBlockId);
  if (!block || !HasValidRange(param) || param.m_iSortType < 0 || param.m_iSortType > 3) {
    if (!bAskOnInvalid) return FALSE;
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    T_PhaseSortParam edited = param;
    if (!frame || !frame->RunPhaseSortDialog(edited, &param)) return FALSE;
    return StartPhaseSort(edited, bForce, FALSE);
  }
  StopPhaseSortCalc(&m_CalcWork);
  m_Param = param;
  m_Param.m_iBlockId = block->m_blockInfo.m_iBlockId;
  m_ParamPending = m_Param;

  m_CalcWork.m_TimeBegin = m_Param.m_TimeStart;
  m_CalcWork.m_TimeEnd = m_Param.m_TimeEnd;
  m_CalcWork.m_iWeight = m_Param.m_iPreWeight;
  m_CalcWork.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  m_CalcWork.m_aRequestData.RemoveAll();
  m_CalcWork.m_aResults.RemoveAll();
  m_CalcWork.m_hWnd = GetSafeHwnd();
  m_CalcWork.m_uMsgBase = UM_PhaseSortCalcBase;
  m_CalcWork.m_pOfflineData = m_pViewData ? m_pViewData->GetOfflineDataManager() : nullptr;
  m_CalcShown.CopyResults(m_CalcWork);
  m_CalcShown.m_aResults.RemoveAll();
  m_CalcShown.m_aResults.SetSize(m_CalcShown.m_aMerchs.GetSize());

  BuildTitle();
  SetupGridColumns();
  UpdateRowCount();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetSortColumn(3);
  m_mapIndexAmount.clear();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_CalcWork.m_aMerchs.IsEmpty()) return TRUE;

  m_bUserCancelled = false;
  m_iShownProgress = -1;
  RequestIndexKLines();
  if (CollectPriceRequests() > 0) {
    m_iRunState = 0;
  } else {
    m_iRunState = 1;
    PostMessage(UM_PhaseSortStartCalc, 0, 0);
  }
  INT_PTR result = m_DlgWait.Start(FALSE, 0, TRUE, RunText(L"IoViewPhaseSort_1986_0", L"刷新行情数据..."),
                                   RunText(L"IoViewPhaseSort_1986_1", L"刷新行情数据"));
  m_aPriceQueue.RemoveAll();
  ClearAttendMerchs();
  if (result == IDCANCEL && m_iRunState == 0) {
    // Cancelled while prices were still out: the calculation runs on the prices at hand.
    m_iRunState = 1;
    PostMessage(UM_PhaseSortStartCalc, 0, 0);
    result = m_DlgWait.Start(FALSE, 0, TRUE, RunText(L"IoViewPhaseSort_1995_0", L"开始计算..."), L"");
  }
  const int kept = m_iRunState;
  m_iRunState = 2;
  m_bUserCancelled = result == IDCANCEL;
  if (m_bUserCancelled) StopPhaseSortCalc(&m_CalcWork);
  ClosePhaseSortCalcHandle(&m_CalcWork);
  if (kept == 0) return TRUE;

  if (m_pViewData) m_TimeLastRun = m_pViewData->GetServerTime();
  const CString caption = RunText(L"IoViewPhaseSort_2014_1", L"提示");
  if (m_CalcWork.m_iState == 2) {
    // A thread that gave up on an unanswered inputs request stops like a cancelled one, and says so alike.
    MessageBox(RunText(L"IoViewPhaseSort_2014_0", L"用户取消计算，部分数据没有计算！"), caption,
               MB_OK | MB_ICONINFORMATION);
  } else if (m_CalcWork.m_iState == 3) {
    MessageBox(RunText(L"IoViewPhaseSort_2018_0", L"计算出错！！"), caption, MB_OK | MB_ICONINFORMATION);
  }
  m_CalcShown.CopyResults(m_CalcWork);
  UpdateRowCount();
  if (m_GridCtrl.GetSafeHwnd()) {
    // Column 3 is the sort column already: from ascending its click turns the ranking highest first.
    m_GridCtrl.SetSortColumn(3);
    m_GridCtrl.SetSortAscending(TRUE);
    HeaderClick(3);
  }
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

// ---- prices ----

int CIoViewPhaseSort::CollectPriceRequests()
{
  const CGmtTime now = MarketTimeOr(m_pViewData ? m_pViewData->GetServerTime() : CGmtTime());
  ClearAttendMerchs();
  m_aPriceQueue.RemoveAll();
  std::map<CMerch*, CGmtTime>& times = SharedPriceTimes();
  for (INT_PTR i = 0; i < m_CalcShown.m_aMerchs.GetSize(); i++) {
    CMerch* merch = m_CalcShown.m_aMerchs[i];
    if (!merch) continue;
    const auto it = times.find(merch);
    if (it != times.end()) {
      if (now.GetTime() - it->second.GetTime() < KPhaseFreshPrice) continue;
    } else if (m_mapShares.count(merch) && !IsInTradeTime(merch, TRUE)) {
      continue;
    }
    m_aPriceQueue.Add(merch);
  }
  const int queued = (int)m_aPriceQueue.GetSize();
  SendNextPriceBatch();
  return queued;
}

void CIoViewPhaseSort::SendNextPriceBatch()
{
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  if (attends.GetSize() >= KPhaseBatch || m_aPriceQueue.IsEmpty()) return;
  const int take = std::min<int>(KPhaseBatch - (int)attends.GetSize(), (int)m_aPriceQueue.GetSize());
  CMmiReqRealtimePrice req;
  for (int k = 0; k < take; k++) {
    CMerch* merch = m_aPriceQueue[m_aPriceQueue.GetSize() - 1];
    m_aPriceQueue.RemoveAt(m_aPriceQueue.GetSize() - 1);
    if (k == 0) {
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrCode = merch->m_StrCode;
    } else {
      req.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
    AddAttendMerch(CSmartAttendMerch(merch, EDSTPrice));
  }
  DoRequestViewData(req);
}

void CIoViewPhaseSort::RequestIndexKLines()
{
  if (!m_pViewData) return;
  const CGmtTime now = m_pViewData->GetServerTime();
  struct T_Index
  {
    const wchar_t* code;
    int market;
  };
  for (const T_Index& index : {T_Index{L"000001", 0}, T_Index{L"399001", 1000}, T_Index{L"399102", 1000},
                               T_Index{L"399101", 1000}}) {
    CMerch* merch = nullptr;
    if (!m_pViewData->m_MerchManager.FindMerch(index.code, index.market, merch) || !merch) continue;
    CMmiReqMerchKLine req;
    req.m_iMarketId = index.market;
    req.m_StrCode = index.code;
    req.m_eKLineTypeBase = EKTBDay;
    req.m_eReqType = ERTTimeRange;
    req.m_TimeStart = CGmtTime(RunDayStart(m_CalcWork.m_TimeBegin.GetTime()));
    req.m_TimeEnd = now;
    DoRequestViewData(req);
  }
}

void CIoViewPhaseSort::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  // The merchandise leaves the attend list: an unknown one changes nothing.
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  CSmartAttendMerchArray rest;
  bool found = false;
  for (INT_PTR i = 0; i < attends.GetSize(); i++) {
    if (!found && attends[i].m_pMerch == pMerch)
      found = true;
    else
      rest.Add(attends[i]);
  }
  if (!found) return;
  SetAttendMerchs(rest);
  SharedPriceTimes()[pMerch] = MarketTimeOr(m_pViewData ? m_pViewData->GetServerTime() : CGmtTime());
  if (GetSmartAttendMerchs().IsEmpty()) SendNextPriceBatch();
  if (m_iRunState != 0) return;
  const int total = (int)m_CalcShown.m_aMerchs.GetSize();
  const int left = (int)(GetSmartAttendMerchs().GetSize() + m_aPriceQueue.GetSize());
  m_DlgWait.SetProgress(total - left, total);
  if (left == 0) {
    m_iRunState = 1;
    PostMessage(UM_PhaseSortStartCalc, 0, 0);
  }
}

void CIoViewPhaseSort::ForceRequestViewData()
{
  if (m_iRunState != 0) return;
  // The prices still out are asked again, then the queue goes on.
  CArray<CMerch*> out;
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  for (INT_PTR i = 0; i < attends.GetSize(); i++) out.Add(attends[i].m_pMerch);
  ClearAttendMerchs();
  for (INT_PTR i = 0; i < out.GetSize(); i++) m_aPriceQueue.Add(out[i]);
  SendNextPriceBatch();
}

// ---- the calculation ----

int CIoViewPhaseSort::FillRequestData(T_PhaseSortCalcRequestData& entry)
{
  CMerch* merch = entry.m_pMerch;
  entry.m_fCircShares = 0.0f;
  entry.m_fIndexAmount = 0.0f;
  if (!merch) return 0;
  if (merch->m_pRealtimePrice) entry.m_RealtimePrice = *merch->m_pRealtimePrice;
  // Circulating shares: the finance record, the price's turnover rate, what this view found before, the file.
  const int scale = KLineVolumeScale(merch);
  const float finance = merch->m_pFinanceData ? merch->m_pFinanceData->m_afFigures[EFFCircAsset] : 0.0f;
  const CRealtimePrice* price = merch->m_pRealtimePrice.get();
  if (finance != 0.0f) {
    entry.m_fCircShares = finance;
    m_mapShares[merch] = finance;
  } else if (price && price->m_fChangeRate != 0.0f) {
    // The turnover rate is in percent of the shares; volumes count units of the market's volume scale (a fixed
    // ×10000 gives shares 100 times too many where volume counts single shares: a wrong turnover).
    entry.m_fCircShares = price->m_fVolumeTotal * scale / price->m_fChangeRate * 100.0f;
    m_mapShares[merch] = entry.m_fCircShares;
  } else if (const auto it = m_mapShares.find(merch); it != m_mapShares.end()) {
    entry.m_fCircShares = it->second;
  } else {
    entry.m_fCircShares = SharesFromFinanceFile(m_pViewData ? m_pViewData->GetOfflineDataManager() : nullptr, merch);
  }
  // The reference index's amount over the range, kept for the run.
  if (CMerch* index = GetIndexMerchOf(m_pViewData, merch)) {
    if (const auto it = m_mapIndexAmount.find(index); it != m_mapIndexAmount.end()) {
      entry.m_fIndexAmount = it->second;
    } else {
      int pos = -1;
      CMerchKLineNode* node = nullptr;
      if (index->FindMerchKLineNode(EKTBDay, pos, node) && node) {
        const CKLineArray& bars = node->m_aKLines;
        const int first = FindKLineAtOrAfter(bars, CGmtTime(RunDayStart(m_CalcWork.m_TimeBegin.GetTime())));
        const int last = FindKLineAtOrBefore(bars, m_CalcWork.m_TimeEnd);
        if (first >= 0 && last >= first && last < bars.GetSize()) {
          float sum = 0.0f;
          for (int i = first; i <= last; i++) sum += bars[i].m_fAmount;
          if (sum > 0.0f) {
            m_mapIndexAmount[index] = sum;
            entry.m_fIndexAmount = sum;
          }
        }
      }
    }
  }
  return entry.m_fCircShares != 0.0f && entry.m_fIndexAmount != 0.0f ? 1 : 0;
}

void CIoViewPhaseSort::OnStartCalc()
{
  if (m_iRunState != 1) return;
  m_CalcWork.m_aRequestData.SetSize(m_CalcWork.m_aMerchs.GetSize());
  for (INT_PTR i = 0; i < m_CalcWork.m_aMerchs.GetSize(); i++) {
    m_CalcWork.m_aRequestData[i] = T_PhaseSortCalcRequestData();
    m_CalcWork.m_aRequestData[i].m_pMerch = m_CalcWork.m_aMerchs[i];
    FillRequestData(m_CalcWork.m_aRequestData[i]);
  }
  if (StartPhaseSortCalc(&m_CalcWork)) {
    m_DlgWait.SetTitle(RunText(L"IoViewPhaseSort_2269_0", L"开始计算..."));
    m_DlgWait.SetProgress(0, (int)m_CalcShown.m_aMerchs.GetSize() + 1);
  } else {
    // Not started: the wait ends as a cancel, and the run with the thread's error state.
    m_DlgWait.Close(IDCANCEL);
  }
}

LRESULT CIoViewPhaseSort::OnCalcMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
  // Only the working record's messages of a calculating run are read.
  if (m_iRunState != 1 || wParam != (WPARAM)&m_CalcWork) return 0;
  switch (nMsg - UM_PhaseSortCalcBase) {
    case 0: m_DlgWait.SetTitle(RunText(L"IoViewPhaseSort_2280_0", L"正在计算...")); return 0;
    case 1: OnCalcProgress(lParam); return 0;
    case 2: m_DlgWait.Close(IDOK); return 0;
    case 3: {
      // Sent by the thread, which waits: the entry is its own, completed in place.
      auto* entry = reinterpret_cast<T_PhaseSortCalcRequestData*>(lParam);
      if (!entry || !entry->m_pMerch) return 0;
      FillRequestData(*entry);
      // Kept with the run's inputs, so the report knows which figures had their divisor.
      for (INT_PTR i = 0; i < m_CalcWork.m_aRequestData.GetSize(); i++)
        if (m_CalcWork.m_aRequestData[i].m_pMerch == entry->m_pMerch) m_CalcWork.m_aRequestData[i] = *entry;
      return 1;
    }
    default: return 0;
  }
}

void CIoViewPhaseSort::OnCalcProgress(LPARAM iIndex)
{
  // Progress notices come one per merchandise: only the newest is shown, the ones behind it are dropped.
  const LPARAM newest = std::max<LPARAM>(iIndex, m_CalcWork.m_iLastIndex.load());
  if (newest <= m_iShownProgress) return;
  m_iShownProgress = newest;
  const INT_PTR count = m_CalcShown.m_aMerchs.GetSize();
  if (newest >= 0 && newest < count && m_CalcShown.m_aMerchs[newest])
    m_DlgWait.SetPrompt(CUtilTool::GetMerchName(m_CalcShown.m_aMerchs[newest], 0));
  if (count <= 0) return;
  const int percent = (int)(newest * 100 / count);
  m_DlgWait.SetCaptionText(CString::Formatted(L"%d%%", percent));
  m_DlgWait.SetProgress(percent, 100);
}
