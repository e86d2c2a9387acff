// CIoViewTimeSale: what the view holds, its requests and the merge of the tick cache.
#include "ioview/tradeflow/IoViewTimeSale.h"

#include "hub/ViewData.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"

// Keeps one merchandise's ticks for a trade day in m_Day, requests them and brings the grid up to
// date. A change of merchandise resets the ticks, paging and columns, then loads the trade day.
// Requests go out from RequestViewData, and OnVDataMerchTimeSalesUpdate merges the merchandise's
// ticks into m_Day. The merge result decides between no work, a full refresh and appending just
// the new rows.
IMPLEMENT_DYNCREATE(CIoViewTimeSale, CIoViewTradeFlow)

namespace {

// The attended data kinds: K-lines, time-and-sales, real-time price and ticks.
constexpr int kTimeSaleAttendKinds = 2 | 4 | 8 | 32;

}  // namespace

CIoViewTimeSale::CIoViewTimeSale() { m_Day.m_aTicks.SetSize(0, 10000); }

CIoViewTimeSale::~CIoViewTimeSale() = default;

bool CIoViewTimeSale::IsRedrawSuspended() const { return IsHideInCollapsedPane() || IsParentInSplitDrag(); }

// ---- services of the history-trend dialog ----

void CIoViewTimeSale::SetHistoryDate(CGmtTime date)
{
  // Flag and date are set before the checks, so they hold even when there is no merchandise or the
  // market has no trade day for the date. The flag also keeps RequestViewData from moving on to
  // another day.
  m_Day.m_bHistory = 1;
  m_Day.m_TimeHistory = date;
  if (!m_pMerchXml || !m_pMerchXml->m_pMarket) return;
  CMarketIOCTimeInfo day;
  if (!m_pMerchXml->m_pMarket->GetTradeDayTimes(date, day)) return;
  m_Day.SetTradeDay(m_pMerchXml, day);
  if (m_GridSingle.GetSafeHwnd()) {
    m_GridSingle.EnsureCellVisible(0, 0);
    ClearTable();
  }
}

bool CIoViewTimeSale::GetColumnGroupWidth(int& width) const
{
  if (m_iGroupWidth == 0) return false;
  width = m_iGroupWidth;
  return true;
}

// ---- merchandise and requests ----

void CIoViewTimeSale::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // An equal pointer is not enough when both are null: the code must match too, so a change from
  // one unresolved code to another still goes through.
  if (pMerch == m_pMerchXml && (pMerch || m_MerchXml.m_StrCode == StrMerchCode)) return;
  SetMerchXml(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrCode : StrMerchCode, pMerch);
  CalcMultiColumnLayout();
  if (!pMerch) return;
  ClearAttendMerchs();
  AddAttendMerch(CSmartAttendMerch(pMerch, kTimeSaleAttendKinds));
  ClearTable();
  m_Day.m_aTicks.RemoveAll();
  m_iPageFirst = m_iPageLast = -1;
  m_bFollowLatest = 1;
  m_iSaveDec = pMerch->m_iSaveDec;
  SetColumnLayout(GetMerchKind(pMerch) == 0 ? 1 : 0);
  CGmtTime now;
  GetViewDataServerTime(now);
  m_Day.LoadTradeDay(pMerch, now);
  // Merges ticks the merchandise may already hold, without waiting for an answer. Before creation
  // is finished this is left out.
  if (IsCreateFinished()) OnVDataMerchTimeSalesUpdate(pMerch);
}

// m_pMerchXml must not be null here; RequestViewData checks it before calling.
void CIoViewTimeSale::SendTickRequest(E_ReqType eType, CGmtTime tStart, CGmtTime tEnd, int iCount)
{
  CMmiReqMerchTimeSales req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrCode = m_pMerchXml->m_StrCode;
  req.m_eReqType = eType;
  req.m_TimeStart = tStart;
  req.m_TimeEnd = tEnd;
  req.m_iCount = iCount;
  DoRequestViewData(req);
}

void CIoViewTimeSale::RequestViewData()
{
  if (!m_pMerchXml) return;
  CMerch* merch = m_pMerchXml;
  const CGmtTime end = m_Day.WindowEnd();
  CGmtTime now;
  GetViewDataServerTime(now);
  // The day change is looked at only when the server's time lies outside the day's window, and not
  // for a history day. The rows and ticks are dropped only if CheckDayChange reports a new day.
  if (!m_Day.m_bHistory && (now < m_Day.WindowStart() || now > end)) {
    m_iSaveDec = merch->m_iSaveDec;
    if (m_Day.CheckDayChange(merch, now)) {
      ClearTable();
      m_Day.m_aTicks.RemoveAll();
    }
  }
  tradeflow::SendReferenceRequests(this, merch, m_Day.m_Day.m_MarketIOCTime.m_TimeClose.m_Time);
  if (m_bMultiColumn)
    PageTimeSales(KPageFill);
  else
    SendTickRequest(ERTCountBefore, end, CGmtTime(), KSingleRows);
  // Sent for both layouts, after the request for the stored ticks.
  tradeflow::SendRealtimeTickRequest(this, merch);
}

// ---- updates ----

void CIoViewTimeSale::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || !m_GridSingle.GetSafeHwnd()) return;
  if (IsCreatedFromXml() && !IsCreateFinished()) return;
  switch (m_Day.Merge(pMerch)) {
    case T_TradeDayTicks::EMNone: return;
    case T_TradeDayTicks::EMReplace: RefreshAll(); return;
    case T_TradeDayTicks::EMAppend: {
      // Only the tail is handed on: with m_iFirstNew 100 and 103 ticks held, three ticks from
      // index 100 are appended. The hold before them goes along, since the first new tick has no
      // predecessor in that range.
      const int first = m_Day.m_iFirstNew;
      AppendTicks(m_Day.m_fHoldBeforeNew, m_Day.m_aTicks.GetData() + first, (int)m_Day.m_aTicks.GetSize() - first);
      return;
    }
  }
}

void CIoViewTimeSale::ReloadReference(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  bool price = false, hold = false;
  // A changed reference price or hold calls for a full refresh, as rows already shown may depend
  // on it; MakeRow takes the first row's previous hold from the day.
  if (m_Day.ReloadReference(pMerch, price, hold) && (price || hold)) RefreshAll();
}

void CIoViewTimeSale::OnVDataForceUpdate()
{
  CIoViewBase::OnVDataForceUpdate();
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
}

// The index must be valid in m_aTicks. CalcNature comes last, once the previous hold is filled in:
// with holds of 500 and 520, row 1 gets 500 as its previous hold.
T_TimeSaleTick CIoViewTimeSale::MakeRow(int i) const
{
  T_TimeSaleTick row;
  row.SetTick(m_Day.m_aTicks[i]);
  if (i > 0) {
    row.m_TimePrev = m_Day.m_aTicks[i - 1].m_TimeCurrent;
    row.m_fHoldPrev = m_Day.m_aTicks[i - 1].m_fHold;
  } else {
    row.m_fHoldPrev = m_Day.m_Day.GetPrevHold();
  }
  row.CalcNature();
  return row;
}
