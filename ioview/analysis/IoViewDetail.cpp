/*
 * Drives a page that tracks one instrument over several K-line cycles, showing a header and a
 * signal list. Arriving K-line data is built into bars for each cycle, then turned into a formula,
 * per-bar states and trade statistics, incrementally where the change allows it. A one-second
 * timer per cycle waits for the last bar's end and confirms its state even if no new bar arrives.
 * Data requests, bar ends and timers share the server clock, the cycle array and the current
 * instrument pointer. The instrument must be set before requests, updates or cycle changes have
 * any effect.
 */
#include "ioview/analysis/IoViewDetail.h"
#include "ioview/KLineBarEnd.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/DlgUserCycleSet.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "hub/SmartAttendMerch.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/analysis/AnalysisPageTitle.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/SysFace.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/FrameWnd.h"

IMPLEMENT_DYNCREATE(CIoViewDetail, CIoViewBase)

void T_DetailCycle::ResetStatistics()
{
  m_iTrades = 0;
  m_fAccuracy = 0.0f;
  m_fReturn = 0.0f;
}

// ---- bar end ----------------------------------------------------------------------------------------------

bool GetBarEndTime(const CMerch* pMerch, CGmtTime now, CGmtTime t, int iInterval, int iUserMinutes, bool& bTimer,
                   CGmtTime& end, bool& bOver, bool bExact)
{
  // Both flags are cleared before the first exit, so a false return leaves them false; end is
  // written only on the way to success.
  bTimer = false;
  bOver = false;
  // A user-defined day cycle has no computed end here, so callers get false and arm no timer for
  // it.
  if (!pMerch || !pMerch->m_pMarket || iInterval == ENTIDayUser) return false;
  int minutes = 0;
  switch (iInterval)
  {
    case ENTIMinute: minutes = 1; break;
    case ENTIMinute5: minutes = 5; break;
    case ENTIMinute10: minutes = 10; break;
    case ENTIMinute15: minutes = 15; break;
    case ENTIMinute30: minutes = 30; break;
    case ENTIMinute60: minutes = 60; break;
    case ENTIMinuteUser: minutes = iUserMinutes; break;
    // Day and longer intervals keep minutes at 0, which selects the calendar branch below. A
    // user-minute interval with a count of zero or less lands there too.
    default: break;
  }
  CMarketIOCTimeInfo day;
  if (minutes > 0)
  {
    if (!pMerch->m_pMarket->GetRecentTradeDay(t, day)) return false;
    // The bar starts at t and ends n minutes later, or at the close of the session that holds t.
    int64_t e = t.GetTime() + (int64_t)minutes * 60;
    // Caps the end at the session close. A 5-minute bar stamped 11:28 in a session closing at
    // 11:30 would run to 11:33, so min() makes it 11:30.
    bool found = false;
    // Session times are stored as open, close, open, close; testing i + 1 keeps an unpaired last
    // entry from being read.
    for (INT_PTR i = 0; i + 1 < day.m_aOCTimes.GetSize(); i += 2)
    {
      const int64_t open = day.m_aOCTimes[i].GetTime(), close = day.m_aOCTimes[i + 1].GetTime();
      // Both ends are inclusive, so a bar stamped exactly at the close still belongs to that
      // session and ends at once, with e equal to the close.
      if (t.GetTime() >= open && t.GetTime() <= close)
      {
        e = std::min(e, close);
        found = true;
        break;
      }
    }
    // A time in a gap between sessions has no bar end. With an empty session table there is
    // nothing to cap against, and the plain t plus n minutes stands.
    if (!found && !day.m_aOCTimes.IsEmpty()) return false;
    end = CGmtTime(e);
    bTimer = true;
  }
  else
  {
    // A day bar (stamped 00:00 of its date) ends at that day's close; a week or longer bar at the close of its
    // period's last trading day, and its timer is armed only on that day.
    bool bToday = false, bPassed = false;
    CGmtTime last;
    if (!GetBarEndTimeAt(*pMerch->m_pMarket, now, t, iInterval, iUserMinutes, bToday, last, bPassed, true))
      return false;
    end = last;
    bTimer = iInterval == ENTIDay || bToday;
  }
  // The inexact form adds ten seconds for late quotes. A bar ending at 10:05:00 is not yet over at
  // 10:05:07 and counts as over from 10:05:10.
  if (!bExact) end = CGmtTime(end.GetTime() + 10);
  bOver = now >= end;
  return true;
}

// ---- construction ---------------------------------------------------------------------------------------------

CIoViewDetail::CIoViewDetail()
{
  // Starting cycles for a page without saved settings; FromXml may replace them afterwards.
  m_aCycles[0].m_iInterval = ENTIMinute5;
  m_aCycles[1].m_iInterval = ENTIMinute60;
  m_aCycles[2].m_iInterval = ENTIDay;
  AddMessageHandler(UM_ChooseMenu, &CIoViewDetail::OnChooseMenu);
  // Command ids in these ranges reach the handlers unchanged; the handlers work out the meaning
  // from the id itself.
  AddCommandHandler(KCmdCycleFirst, KCmdCycleLast, [this](UINT id) { OnCycleCommand(id); });
  AddCommandHandler(KCmdTrend, KCmdIndicator, [this](UINT id) { OnIndicatorCommand(id); });
}

CIoViewDetail::~CIoViewDetail()
{
  // The window must go while this object is still whole: once this destructor ends, virtual calls
  // made during window teardown would no longer reach this class.
  if (GetSafeHwnd()) DestroyWindow();
}


CGmtTime CIoViewDetail::ServerTime() const
{
  // The page's own hub wins over the document's. With neither, the time is 0, which callers
  // receive as an ordinary time value.
  CViewData* hub = m_pViewData ? m_pViewData : GetDocumentViewData();
  return hub ? hub->GetServerTime() : CGmtTime(0);
}

bool CIoViewDetail::IsFuturesKind(CMerch* pMerch) { return CIoViewKLine::IsFuturesLike(pMerch); }

void CIoViewDetail::SetCurIndex(int i) { m_iCurIndex = i; }

int CIoViewDetail::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // Returning -1 from OnCreate makes window creation fail, so the base class's failure is passed
  // on before any control is built.
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  if (!m_GridList.GetSafeHwnd()) CreateControls();
  return 0;
}

void CIoViewDetail::CreateControls()
{
  // Created with an empty rectangle because OnSize does the placing. If creation fails, later code
  // finds no window handle and skips the list.
  if (!m_GridList.Create(CRect(0, 0, 0, 0), this, 20205, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
  m_GridList.DeleteAllItems();
  m_GridList.EnableSelection(FALSE);
  // Below the last row the list shows the view's background.
  m_GridList.SetGridBkColor(GetIoViewColor(ESCBackground));
  m_GridList.SetColumnCount(3);
  m_GridList.SetRowCount(100);
  // Formatting the default cell styles cells that have no settings of their own, which avoids
  // setting each of the 300 cells separately.
  if (CGridCellBase* cell = m_GridList.GetDefaultCell(FALSE, FALSE))
  {
    cell->SetBackClr(0);
    cell->SetTextClr(RGB(0xA0, 0xA0, 0xA0));
    cell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Has to come after SetRowCount, since heights are set row by row and an empty grid is skipped.
  SetRowHeights();
}

// Derives the row height from the big view font plus 5 pixels of padding, so it must run again
// whenever fonts change. OnSize also uses the result to size the header.
void CIoViewDetail::SetRowHeights()
{
  if (!m_GridList.GetSafeHwnd() || m_GridList.GetRowCount() <= 0) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFBig));
  m_iRowHeight = dc.GetTextExtent(CLanguage::Instance()->GetText(L"IoViewDetail_1198_0", L"一二三四")).cy + 5;
  // The earlier font goes back before the device context is destroyed, as GDI expects no foreign
  // object to stay selected.
  dc.SelectObject(old);
  for (int r = 0; r < m_GridList.GetRowCount(); ++r) m_GridList.SetRowHeight(r, m_iRowHeight);
}

void CIoViewDetail::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  // Row height comes first because the header rectangle below is computed from it.
  SetRowHeights();
  CRect client;
  GetClientRect(&client);
  m_rectHeader = client;
  // The header takes six lines of row height plus 5 pixels, limited to the client area. With a row
  // height of 20 that is 6 * 25 = 150 pixels, and the list gets the rest.
  m_rectHeader.bottom = std::min(client.bottom, client.top + 6 * (std::max(m_iRowHeight, 0) + 5));
  m_rectList = client;
  m_rectList.top = m_rectHeader.bottom;
  if (m_GridList.GetSafeHwnd())
  {
    m_GridList.MoveWindow(&m_rectList, TRUE);
    m_GridList.ExpandColumnsToFit(TRUE);
  }
  Invalidate(FALSE);
}

// ---- requests ------------------------------------------------------------------------------------------------

void CIoViewDetail::RequestViewData()
{
  if (!m_pMerchXml) return;
  const CGmtTime now = ServerTime();
  for (int k = 0; k < KCycles; ++k)
  {
    const T_DetailCycle& c = m_aCycles[k];
    int built = 0, multiple = 1;
    E_KLineTypeBase base = EKTBDay;
    // Translates the cycle into the base K-line type to ask for and how many base bars make one
    // built bar. A cycle that can't be translated is skipped without affecting the others.
    if (!GetTimeIntervalInfo(c.m_iUserMinutes, c.m_iUserDays, c.m_iInterval, built, base, multiple)) continue;
    CMmiReqMerchKLine req;
    req.m_iMarketId = m_pMerchXml->m_iMarketId;
    req.m_StrCode = m_pMerchXml->m_StrCode;
    req.m_eKLineTypeBase = base;
    req.m_eReqType = ERTCountBefore;
    req.m_TimeStart = now;
    // Scaled so that about 300 finished bars remain after combining: a cycle built from two base
    // bars each asks for 600.
    req.m_iCount = 300 * multiple;
    DoRequestViewData(req);
  }
  if (GetWeightType() != 2) RequestWeightData();
}

// Fetches the data used for ex-rights adjustment. Weight mode 2 and futures-like instruments need
// none, so they return early.
void CIoViewDetail::RequestWeightData()
{
  if (GetWeightType() == 2 || !m_pMerchXml || IsFuturesKind(m_pMerchXml)) return;
  CMerch* merch = m_pMerchXml;
  // The local copy is read only if the instrument has neither file data nor a stamped weight time,
  // so data already held is not overwritten by it.
  if (!merch->m_bWeightFromFile && merch->m_TimeWeightData.GetTime() == 0)
  {
    CArray<CWeightData, const CWeightData&> weights;
    UINT crc = 0;
    if (LoadMerchWeightData(merch, weights, crc))
    {
      merch->m_aWeightDatas.Copy(weights);
      merch->m_bWeightFromFile = 1;
      merch->m_uiWeightCrc = crc;
    }
  }
  CMmiReqPublicFile req;
  req.m_iMarketId = merch->m_iMarketId;
  req.m_StrCode = merch->m_StrCode;
  req.m_eFileType = EPFTWeight;
  // Sends the checksum of the weight data currently held, including one just loaded above, to
  // identify that version in the request.
  req.m_uiCrc32 = merch->m_uiWeightCrc;
  DoRequestViewData(req);
}

// ---- updates --------------------------------------------------------------------------------------------------

void CIoViewDetail::ResetCycle(int k)
{
  T_DetailCycle& c = m_aCycles[k];
  c.m_aStates.RemoveAll();
  c.m_iBarsTested = 0;
  c.m_pFormula.reset();
  c.m_aConfirmed.RemoveAll();
  c.ResetStatistics();
  if (m_GridList.GetSafeHwnd()) m_GridList.DeleteNonFixedRows();
  Invalidate(FALSE);
}

// Rebuilds the trade count, accuracy and return from the states. The figures are cleared first, so
// a cycle without states or bars shows zeros instead of old results.
void CIoViewDetail::RecalcStatistics(int k)
{
  T_DetailCycle& c = m_aCycles[k];
  c.m_iBarsTested = 0;
  c.ResetStatistics();
  if (c.m_aStates.IsEmpty() || c.m_aKLines.IsEmpty()) return;
  int trades = 0, wins = 0, losses = 0;
  float rate = 0, sum = 0, diff = 0;
  // The last close is passed in along with the states. Wins, losses and diff are required outputs
  // that are not kept.
  CalcSaneIndexStatistics(KTestedBars, c.m_aKLines[c.m_aKLines.GetSize() - 1].m_fPriceClose, c.m_iBarsTested,
                          c.m_aStates, trades, wins, losses, rate, sum, diff);
  c.m_iTrades = trades;
  c.m_fAccuracy = rate;
  c.m_fReturn = sum;
}

// Rebuilds each cycle's bars from the base data, compares them with the previous ones and updates
// the states by the cheapest path that fits. It also serves as the general refresh after weight
// data or user cycle lengths change.
void CIoViewDetail::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!m_pMerchXml || pMerch != m_pMerchXml) return;
  const CGmtTime now = ServerTime();
  const int futures = IsFuturesKind(pMerch) ? 1 : 0;
  for (int k = 0; k < KCycles; ++k)
  {
    T_DetailCycle& c = m_aCycles[k];
    int built = 0, multiple = 1;
    E_KLineTypeBase base = EKTBDay;
    if (!GetTimeIntervalInfo(c.m_iUserMinutes, c.m_iUserDays, c.m_iInterval, built, base, multiple)) continue;
    int index = -1;
    CMerchKLineNode* node = nullptr;
    if (!pMerch->FindMerchKLineNode(base, index, node) || !node || node->m_aKLines.IsEmpty()) break;

    CArray<CKLine> old;
    // The previous bars must be copied before being overwritten, because both the timer decision
    // and the comparison below need them.
    old.Copy(c.m_aKLines);
    CArray<CKLine> fresh;
    // The K-line view's own building of a period: ex-rights in the process-wide mode, then the combiners
    // within the market's sessions (10-minute bars from 5-minute bars among them).
    if (!CIoViewKLine::BuildFinalBars(node->m_aKLines, c.m_iInterval, c.m_iUserMinutes, c.m_iUserDays, pMerch,
                                      GetWeightType(), false, fresh))
      fresh.RemoveAll();
    c.m_aKLines.Copy(fresh);

    if (old.IsEmpty() && !c.m_aKLines.IsEmpty())
      StartBarEndTimer(k);
    else if (!old.IsEmpty() && !c.m_aKLines.IsEmpty())
    {
      const CGmtTime lastNew = c.m_aKLines[c.m_aKLines.GetSize() - 1].m_TimeCurrent;
      // Re-arms when the last bar has a new time stamp, since the stored end belongs to the bar
      // before it, and also when the last bar is from another day than the server clock.
      if (old[old.GetSize() - 1].m_TimeCurrent != lastNew || lastNew.GetDay() != now.GetDay()) StartBarEndTimer(k);
    }
    int change = CIoViewKLine::CompareKLines(old, c.m_aKLines);
    // Without states there is nothing to update incrementally, so whatever the comparison found, a
    // full calculation is forced.
    if (c.m_aStates.IsEmpty()) change = 3;
    if (change == 2) StartBarEndTimer(k);

    // The formula covers the whole bar array, so it is replaced on every update, even when the
    // states are then left alone.
    c.m_pFormula = CalcSaneIndexFormula(c.m_aKLines);
    if (c.m_aKLines.IsEmpty() || !c.m_pFormula)
    {
      ResetCycle(k);
      continue;
    }
    switch (change)
    {
      case 0: break;
      // The last bar changed in place: its state alone is refreshed, and statistics and header
      // follow only if that reports a change.
      case 1:
        if (!c.m_aStates.IsEmpty() && UpdateSaneIndexLastQsma(c.m_pFormula.get(), c.m_aStates))
        {
          RecalcStatistics(k);
          RedrawHeader();
        }
        break;
      // A bar was appended. First the states are settled on the bars without the new one, with
      // flag 0, the flag the timer uses to confirm a finished bar; then the full array goes in
      // with flag 1 for the bar still forming. Reversing the two calls would bring in the new bar
      // before its predecessor is settled.
      case 2:
      {
        CArray<CKLine> before;
        before.Copy(c.m_aKLines);
        before.RemoveAt(before.GetSize() - 1);
        int changed = 0;
        UpdateSaneIndexStates(0, futures, c.m_pFormula.get(), before, c.m_aStates, &now, changed);
        if (k == m_iCurIndex) RebuildSignalList(1);
        if (UpdateSaneIndexStates(1, futures, c.m_pFormula.get(), c.m_aKLines, c.m_aStates, &now, changed))
        {
          // The confirmation mark belonged to the bar that has just been succeeded; leaving it
          // would stop the timer from confirming the new one.
          c.m_aConfirmed.RemoveAll();
          RecalcStatistics(k);
        }
        if (k == m_iCurIndex) RebuildSignalList(2);
        break;
      }
      // Full recalculation. The inexact bar end tells whether the last bar already counts as
      // finished, so opening the page after the close treats that bar as final.
      default:
      {
        bool timer = false, over = false;
        CGmtTime end;
        const CGmtTime lastTime = c.m_aKLines[c.m_aKLines.GetSize() - 1].m_TimeCurrent;
        if (!GetBarEndTime(pMerch, now, lastTime, c.m_iInterval, c.m_iUserMinutes, timer, end, over, false)) over = false;
        if (CalcSaneIndexStates(futures, over ? 1 : 0, c.m_pFormula.get(), c.m_aKLines, c.m_aStates))
          RecalcStatistics(k);
        if (k == m_iCurIndex) RebuildSignalList(3);
        break;
      }
    }
  }
  Invalidate(FALSE);
}

void CIoViewDetail::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  // Adjusted prices are computed while bars are built, so new weight data means rebuilding the
  // bars from the unchanged base data.
  if (pMerch && pMerch == m_pMerchXml && iFileKind == EPFTWeight) OnVDataMerchKLineUpdate(pMerch);
}

void CIoViewDetail::OnVDataPublicFileDataUpdate()
{
  RequestWeightData();
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
}

void CIoViewDetail::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch == m_pMerchXml) return;
  if (pMerch)
  {
    // Registers the page's interest in K-line data for the new instrument; with a null instrument
    // the earlier registration is left as it is.
    CSmartAttendMerchArray attend;
    attend.Add(CSmartAttendMerch(pMerch, EDSTKLine));
    SetAttendMerchs(attend);
  }
  SetMerchXml(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrCode : StrMerchCode, pMerch);
  for (T_DetailCycle& c : m_aCycles)
  {
    c.ResetStatistics();
    // Clearing the states matters beyond the display: it forces the next K-line update into a full
    // calculation, so bars of two instruments are never joined incrementally.
    c.m_aStates.RemoveAll();
    c.m_aConfirmed.RemoveAll();
  }
  RedrawHeader();
}

// ---- cycles ------------------------------------------------------------------------------------------------------

void CIoViewDetail::SetUserCycle(int iKind, int iValue)
{
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles || !m_pMerchXml) return;
  T_DetailCycle& c = m_aCycles[m_iCurIndex];
  // Out-of-range values leave the stored length unchanged: 720 minutes is accepted, 721 is
  // ignored. The bars are rebuilt either way.
  if (iKind == ENTIMinuteUser && iValue >= 1 && iValue <= 720) c.m_iUserMinutes = iValue;
  else if (iKind == ENTIDayUser && iValue >= 1 && iValue <= 364) c.m_iUserDays = iValue;
  OnVDataMerchKLineUpdate(m_pMerchXml);
}

// Returns 1 only when the interval really changes, which tells OnCycleCommand to clear the list
// and request data. The bars are not rebuilt here.
int CIoViewDetail::SetCycleInterval(int iInterval)
{
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles || !m_pMerchXml) return 0;
  T_DetailCycle& c = m_aCycles[m_iCurIndex];
  if (c.m_iInterval == iInterval) return 0;
  c.m_iInterval = iInterval;
  c.m_aConfirmed.RemoveAll();
  StartBarEndTimer(m_iCurIndex);
  return 1;
}

// Records the exact end of the cycle's last bar and arms a one-second timer when GetBarEndTime
// asks for one. It may be called repeatedly, as the cycle's earlier timer is removed first.
void CIoViewDetail::StartBarEndTimer(int k)
{
  if (k < 0 || k >= KCycles) return;
  T_DetailCycle& c = m_aCycles[k];
  if (c.m_aKLines.IsEmpty()) return;
  const CGmtTime last = c.m_aKLines[c.m_aKLines.GetSize() - 1].m_TimeCurrent;
  if (last.GetTime() <= 0) return;
  // The old timer is stopped before the remaining checks, so a closed trading day or an unknown
  // bar end leaves no timer running on an outdated end.
  if (GetSafeHwnd()) KillTimer(KTimerFirst + k);
  if (IsTradeDayClosed(m_pMerchXml)) return;
  bool timer = false, over = false;
  CGmtTime end;
  if (!GetBarEndTime(m_pMerchXml, ServerTime(), last, c.m_iInterval, c.m_iUserMinutes, timer, end, over, true)) return;
  c.m_TimeBarEnd = end;
  if (timer && GetSafeHwnd()) SetTimer(KTimerFirst + k, 1000);
}

// Runs once a second per armed cycle. Before the bar end it does nothing, within ten seconds after
// it tries to confirm the bar, and later it starts again from the current last bar. For an end of
// 10:05:00, confirmation is tried from 10:05:00 through 10:05:10.
void CIoViewDetail::OnBarEndTimer(UINT_PTR id)
{
  const int k = (int)(id - KTimerFirst);
  if (k < 0 || k >= KCycles || !m_pMerchXml) return;
  T_DetailCycle& c = m_aCycles[k];
  const CGmtTime now = ServerTime();
  const CGmtTime deadline(c.m_TimeBarEnd.GetTime() + 10);
  const int futures = IsFuturesKind(m_pMerchXml) ? 1 : 0;
  auto confirm = [&]() {
    int changed = 0;
    return UpdateSaneIndexStates(0, futures, c.m_pFormula.get(), c.m_aKLines, c.m_aStates, &now, changed);
  };
  // On a closed day no further bar will come to settle the last one, so confirmation is repeated
  // on each tick until it succeeds, whatever the stored end says.
  if (IsTradeDayClosed(m_pMerchXml))
  {
    const bool done = confirm();
    if (k == m_iCurIndex) RebuildSignalList(1);
    if (done) KillTimer(id);
    return;
  }
  if (now < c.m_TimeBarEnd) return;
  if (now <= deadline)
  {
    for (INT_PTR i = 0; i < c.m_aConfirmed.GetSize(); ++i)
      if (c.m_aConfirmed[i] == m_pMerchXml) return;
    // On failure the timer stays alive, giving another attempt a second later while the ten-second
    // window lasts.
    if (!confirm()) return;
    KillTimer(id);
    if (k == m_iCurIndex)
    {
      // Chooses the list update by whether the last state's bar is the one already noted as the
      // last event: mode 1 if it is, mode 2 if not.
      const bool same = !c.m_aStates.IsEmpty() && c.m_aStates[c.m_aStates.GetSize() - 1].m_TimeBar == m_TimeLastEvent;
      RebuildSignalList(same ? 1 : 2);
    }
    c.m_aConfirmed.Add(m_pMerchXml);
    return;
  }
  KillTimer(id);
  // The window has passed, so the end is worked out again from the last bar now held, which may be
  // a newer one.
  StartBarEndTimer(k);
}

void CIoViewDetail::OnTimer(UINT_PTR nIDEvent)
{
  // The ids are consecutive, one per cycle, so the offset from the first id is the cycle index.
  if (nIDEvent >= KTimerFirst && nIDEvent < KTimerFirst + KCycles) OnBarEndTimer(nIDEvent);
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- commands -------------------------------------------------------------------------------------------------

void CIoViewDetail::OnCycleCommand(UINT nID)
{
  if (nID < KCmdCycleFirst || nID > KCmdCycleLast || !m_pMerchXml) return;
  // The offset within the command range is the interval value itself, so the order of the command
  // ids has to match the interval enumeration.
  const int interval = (int)(nID - KCmdCycleFirst);
  if (m_iCurIndex < 0 || m_iCurIndex >= KCycles) m_iCurIndex = 0;
  if (interval == ENTIDayUser || interval == ENTIMinuteUser)
  {
    const T_DetailCycle& c = m_aCycles[m_iCurIndex];
    const int start = interval == ENTIDayUser ? c.m_iUserDays : c.m_iUserMinutes;
    // Cancelling the dialog leaves before anything is changed, so the cycle keeps its interval and
    // bars.
    if (RunUserCycleDialog(this, interval, start) != IDOK) return;
  }
  if (SetCycleInterval(interval))
  {
    if (m_GridList.GetSafeHwnd()) m_GridList.DeleteNonFixedRows();
    RequestViewData();
    Invalidate(FALSE);
  }
}

void CIoViewDetail::OnIndicatorCommand(UINT nID)
{
  if (nID != KCmdIndicator || m_iCurIndex < 0 || m_iCurIndex >= KCycles) return;
  T_DetailCycle& c = m_aCycles[m_iCurIndex];
  // States run parallel to the bars, one for each, so a differing count marks them as outdated.
  // Matching states are reused and only the list is rebuilt.
  if (c.m_aStates.IsEmpty() || c.m_aStates.GetSize() != c.m_aKLines.GetSize())
  {
    c.m_pFormula = CalcSaneIndexFormula(c.m_aKLines);
    bool timer = false, over = false;
    CGmtTime end;
    if (!c.m_aKLines.IsEmpty())
      GetBarEndTime(m_pMerchXml, ServerTime(), c.m_aKLines[c.m_aKLines.GetSize() - 1].m_TimeCurrent, c.m_iInterval,
                    c.m_iUserMinutes, timer, end, over, false);
    CalcSaneIndexStates(IsFuturesKind(m_pMerchXml) ? 1 : 0, over ? 1 : 0, c.m_pFormula.get(), c.m_aKLines, c.m_aStates);
  }
  RebuildSignalList(3);
}

// ---- activation, title, XML ------------------------------------------------------------------------------------

void CIoViewDetail::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  if (m_GridList.GetSafeHwnd()) m_GridList.SetFocus();
  SetChildFrameTitle();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewDetail::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  m_bActive = FALSE;
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewDetail::SetChildFrameTitle() { SetAnalysisPageTitle(this, m_pMerchXml); }

void CIoViewDetail::LockRedraw()
{
  // The lock is a flag, not a counter: a second lock does nothing, and the first unlock ends it
  // however many locks came before.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_GridList.GetSafeHwnd()) m_GridList.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewDetail::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_GridList.GetSafeHwnd()) m_GridList.SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewDetail::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // Row heights are measured from the view font and would otherwise still fit the old one.
  SetRowHeights();
  if (m_GridList.GetSafeHwnd()) m_GridList.Invalidate(TRUE);
}

void CIoViewDetail::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  RedrawHeader();
  if (m_GridList.GetSafeHwnd())
  {
    m_GridList.SetGridBkColor(GetIoViewColor(ESCBackground));
    m_GridList.Invalidate(TRUE);
  }
}

// Restores a saved page. Fonts and colours are applied before the element is checked, so they take
// effect even when FALSE is returned.
BOOL CIoViewDetail::FromXml(TiXmlElement* pElement)
{
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  SetRowHeights();
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  int marketId = -1;
  if (const char* market = pElement->Attribute(GetXmlAttrMarketId())) marketId = std::atoi(market);
  CString code;
  if (const char* text = pElement->Attribute(GetXmlAttrMerchCode())) code = CString(text);
  // An empty code means a page without an instrument; the lookup is skipped and the null pointer
  // passed on.
  CMerch* merch = code.IsEmpty() ? nullptr : FindMerch(marketId, code);
  // Page files travel between machines: an index outside 0..2 reads as 0, a mode outside 0..2 is ignored.
  if (const char* index = pElement->Attribute("CurIndex"))
  {
    const int i = std::atoi(index);
    m_iCurIndex = i >= 0 && i < KCycles ? i : 0;
  }
  if (const char* weight = pElement->Attribute("WeightType"))
  {
    const int w = std::atoi(weight);
    if (w >= 0 && w <= 2) SetWeightType(w);
  }
  TiXmlElement* outer = pElement->FirstChildElement();
  if (outer && outer->Value() && std::strcmp(outer->Value(), "Kline") == 0)
  {
    int k = 0;
    // Cycles are matched by position, not by name. Surplus elements are ignored, and cycles
    // without an element keep their current settings.
    for (TiXmlElement* e = outer->FirstChildElement(); e && k < KCycles; e = e->NextSiblingElement(), ++k)
    {
      if (const char* a = e->Attribute("Interval"))
      {
        const int i = std::atoi(a);
        // An interval outside 0 to 12 is dropped and the cycle keeps the one it had, so a foreign
        // value can't reach the interval switches.
        if (i >= 0 && i <= 12) m_aCycles[k].m_iInterval = i;
      }
      if (const char* a = e->Attribute("UserMins")) m_aCycles[k].m_iUserMinutes = std::atoi(a);
      if (const char* a = e->Attribute("UserDays")) m_aCycles[k].m_iUserDays = std::atoi(a);
    }
  }
  // Comes last so that the instrument is set once the cycles and weight mode have been read.
  OnVDataMerchChanged(marketId, code, merch);
  return TRUE;
}

CString CIoViewDetail::ToXml()
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" %s = \"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode",
              EscapeXmlText(m_MerchXml.m_StrCode).GetString(), L"MakretId",
              CString::Formatted(L"%d", m_MerchXml.m_iMarketId).GetString(), L"CurIndex", m_iCurIndex,
              L"WeightType", GetWeightType());
  // The opening tag is still unfinished here, so colours and fonts must be added before its
  // closing bracket in order to become attributes.
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n<Kline>\n";
  // Written in array order, because FromXml assigns the inner elements to cycles by position.
  for (const T_DetailCycle& c : m_aCycles)
    text.AppendFormat(L"<%s %s=\"%d\" %s=\"%d\" %s=\"%d\" />\n", L"Kline", L"Interval", c.m_iInterval, L"UserMins",
                      c.m_iUserMinutes, L"UserDays", c.m_iUserDays);
  text += L"</Kline>\n</IoView>\n";
  return text;
}

// Describes a page with no instrument chosen: an empty code and market -1, the same value FromXml
// assumes when the market attribute is absent.
CString CIoViewDetail::GetDefaultXML()
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode", L"", L"MakretId",
              L"-1", L"IoView");
  return text;
}
