// The K-line view's trend signals: the "SYSTEM" formula's states kept up to date with the bars, the next-bar check
// that lets a completed bar be evaluated at its end (timer 489667), the signal line and tips of the main chart,
// and the chip-distribution notice the view posts itself (message 1466).

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/DrawSupport.h"
#include "chart/NodeSequence.h"
#include "controls/ProgramPictures.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/TavrinView.h"
#include "platform/gui/Cursor.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineBarEnd.h"
#include "ioview/KLinePictures.h"
#include "model/MarketTime.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Messages.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Frees the record of a notice dropped with its window.
void DropKLineChouMaNotify(UINT, WPARAM, LPARAM lParam) { delete reinterpret_cast<CIoViewKLine::T_ChouMaNotify*>(lParam); }

// A line value that was set: not the never-set marker, not a missing line's FLT_MAX, finite.
bool KLineSaneValueOk(float v)
{
  return std::isfinite(v) && std::fabs(v) < 1.0e37f && v != SaneInvalidFloat();
}

bool KLineSameBar(const CKLine& a, const CKLine& b)
{
  return a.m_TimeCurrent == b.m_TimeCurrent && a.m_fPriceOpen == b.m_fPriceOpen && a.m_fPriceClose == b.m_fPriceClose &&
         a.m_fPriceAvg == b.m_fPriceAvg && a.m_fPriceHigh == b.m_fPriceHigh && a.m_fPriceLow == b.m_fPriceLow &&
         a.m_fVolume == b.m_fVolume && a.m_fAmount == b.m_fAmount && a.m_fHold == b.m_fHold;
}

}  // namespace

// ---- images ----------------------------------------------------------------------------------------------------

void CIoViewKLine::LoadImages()
{
  static const UINT tipIds[6] = {IDP_KLINE_TIP_LONG_OPEN,  IDP_KLINE_TIP_LONG_CLOSE,
                                 IDP_KLINE_TIP_SHORT_OPEN, IDP_KLINE_TIP_SHORT_CLOSE,
                                 IDP_KLINE_TIP_SHORT_CLOSE_LONG_OPEN, IDP_KLINE_TIP_LONG_CLOSE_SHORT_OPEN};
  for (int i = 0; i < 6; i++) m_apTipImages[i] = ioview::LoadKLinePicture(tipIds[i]);
  m_pExpertImage = ioview::LoadKLinePicture(IDP_KLINE_EXPERT_MARK);
}

// ---- message 1466 ----------------------------------------------------------------------------------------------

bool CIoViewKLine::PostChouMaNotify(int iKind, float fPrice, int32_t iTime)
{
  if (!GetSafeHwnd()) return false;
  static const bool registered = (platform::SetPostedPayloadDeleter(KMsgChouMaNotify, &DropKLineChouMaNotify), true);
  (void)registered;
  auto* pNotify = new T_ChouMaNotify;
  pNotify->iKind = iKind;
  pNotify->pView = this;
  pNotify->fPrice = fPrice;
  pNotify->iTime = iTime;
  if (!PostMessage(KMsgChouMaNotify, 0, reinterpret_cast<LPARAM>(pNotify))) {
    delete pNotify;
    return false;
  }
  T_ChouMaTold& told = m_ChouMaTold;
  // An activation (a chip view may attach) or a cursor told from elsewhere (the cross) ends what the pointer told.
  if (iKind == 0 || iKind == 2) told.bPointer = false;
  told.bCursor = iKind == 2 || (told.bCursor && iKind != 0);
  if (iKind == 2) {
    told.fCursorPrice = fPrice;
    told.iCursorTime = iTime;
  }
  if (iKind == 0 || iKind == 3 || iKind == 4) {
    told.bData = false;
    if (T_MerchNodeUserData* pData = MainData(); pData && pData->m_aKLinesFull.GetSize() > 0) {
      const CArray<CKLine>& bars = pData->m_aKLinesFull;
      told.bData = true;
      told.iBars = bars.GetSize();
      told.first = bars[0];
      told.last = bars[bars.GetSize() - 1];
    }
  }
  return true;
}

void CIoViewKLine::NotifyChouMaAtCursor()
{
  if (!GetSafeHwnd() || !m_pRegionMain || !m_pCurveKLine) return;
  if (m_pRegionMain->IsActiveCross()) return;
  POINT screen = {0, 0};
  if (!GetCursorPos(&screen)) return;
  CPoint pt(screen.x, screen.y);
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  int kind = 4;
  float price = 0.0f;
  int32_t time = 0;
  int64_t barUnder = 0;
  // A price is told only with the pointer over the main region's plot: below it (over the sub-charts or the time
  // axis) the price scale runs on into values that are no prices at all, negative ones among them.
  const CRect plot = m_pRegionMain->GetPlotRect();
  if (client.PtInRect(pt) && pt.y >= plot.top && pt.y < plot.bottom) {
    // The bar under the pointer first: which window is on top there is asked only when there is one.
    const CArray<CAxisNode, CAxisNode&>& nodes = m_pRegionMain->GetXAxisNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); i++) {
      if (pt.x < nodes[i].m_iStartPixel || pt.x > nodes[i].m_iEndPixel) continue;
      barUnder = nodes[i].m_iTime;
      if (m_pCurveKLine->YToValue(pt.y - m_pRegionMain->GetRect().top, price, FALSE) &&
          PointerOverThisView(screen, pt, barUnder)) {
        kind = 2;
        time = (int32_t)nodes[i].m_iTime;
      }
      break;
    }
  }
  if (kind != 2) price = 0.0f;
  // Told already: the same notice for the same bar under the pointer, and off the bars (where the chip views show
  // the bars as they are) for the bars the last data notice stood for.
  const T_ChouMaTold& told = m_ChouMaTold;
  bool same = told.bPointer && told.iBarUnder == barUnder && told.iKind == kind && told.fPrice == price &&
              told.iTime == time;
  if (same && kind != 2) {
    T_MerchNodeUserData* pData = MainData();
    const CArray<CKLine>* bars = pData ? &pData->m_aKLinesFull : nullptr;
    same = told.bData && bars && bars->GetSize() == told.iBars && told.iBars > 0 &&
           KLineSameBar((*bars)[0], told.first) && KLineSameBar((*bars)[told.iBars - 1], told.last);
  }
  if (same || !PostChouMaNotify(kind, price, time)) return;
  T_ChouMaTold& now = m_ChouMaTold;
  now.bPointer = true;
  now.iBarUnder = barUnder;
  now.iKind = kind;
  now.fPrice = price;
  now.iTime = time;
}

bool CIoViewKLine::PointerOverThisView(POINT screen, CPoint client, int64_t iBar)
{
  // A repaint of pushed changes alone (its axes as they were) keeps the answer while what it was asked for stays.
  const CRegion* root = m_pRegionMain->GetRoot() ? m_pRegionMain->GetRoot() : m_pRegionMain;
  const DWORD flags = root->GetDrawFlag();
  const bool live = (flags & CRegion::KDrawLive) && !(flags & CRegion::KDrawAll);
  const CPoint origin(screen.x - client.x, screen.y - client.y);
  T_PointerWindow& was = m_PointerWindow;
  if (live && was.bAsked && was.screen.x == screen.x && was.screen.y == screen.y && was.origin == origin &&
      was.iBar == iBar)
    return was.bOurs;
  was.bAsked = true;
  was.screen = screen;
  was.origin = origin;
  was.iBar = iBar;
  was.bOurs = WindowFromPoint(screen) == this;
  return was.bOurs;
}

void CIoViewKLine::OnChouMaNotify(T_ChouMaNotify* pNotify)
{
  // The chip-distribution views of the page and group take the notice.
  if (pNotify && pNotify->pView == this)
  {
    m_iChouMaNotices++;
    T_KLineChouMaNotify notice;
    notice.m_pKLineView = this;
    notice.m_iKind = pNotify->iKind;
    notice.m_fPrice = pNotify->fPrice;
    notice.m_iTime = pNotify->iTime;
    NotifyChouMaViews(notice);
  }
  delete pNotify;
}

LRESULT CIoViewKLine::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == KMsgChouMaNotify) {
    OnChouMaNotify(reinterpret_cast<T_ChouMaNotify*>(lParam));
    return 0;
  }
  if (message == WM_SETCURSOR && m_uPointerCursor != 0) {
    // A pointer mode keeps its cursor over the chart.
    if (HCURSOR cursor = CTavrinView::LoadSplitCursor(m_uPointerCursor)) {
      ::SetCursor(cursor);
      return TRUE;
    }
  }
  if (message == KMsgRebuildMain) {
    // Whoever asked for a full recomputation set the flag when asking.
    m_bRebuildPosted = 0;
    if (T_MerchNodeUserData* pData = MainData()) UpdateMainMerchKLine(pData, true);
    return 0;
  }
  return CIoViewChart::WindowProc(message, wParam, lParam);
}

// ---- states ----------------------------------------------------------------------------------------------------

void CIoViewKLine::SetDrawSaneIndex(bool bOn)
{
  if ((m_bDrawSaneIndex != 0) == bOn) return;
  m_bDrawSaneIndex = bOn ? 1 : 0;
  m_aSaneNodes.RemoveAll();
  m_SaneStatistics = T_SaneStatistics();
  m_iSaneRebuildBars = -1;
  m_pSaneResult.reset();
  ResetNextBarCheck();
  if (T_MerchNodeUserData* pData = MainData()) {
    m_bFullRecompute = 1;
    UpdateMainMerchKLine(pData, true);
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

bool CIoViewKLine::UpdateSaneSignals(T_MerchNodeUserData* pData, int c)
{
  if (!m_bDrawSaneIndex || !pData) {
    m_bFullRecompute = 0;
    return false;
  }
  if (m_aSaneNodes.IsEmpty() || m_bFullRecompute) c = 3;
  if (c == 0) return false;
  const CArray<CKLine>& bars = pData->m_aKLinesFull;
  CMerch* pMerch = pData->m_pMerchNode;
  const int allowShort = IsFuturesLike(pMerch) ? 1 : 0;
  if (!m_pSaneRun) m_pSaneRun = std::make_shared<CFormulaRunState>();
  if (!CalcSaneIndexFormula(bars, *m_pSaneRun, m_pSaneResult)) {
    // Without the formula there is nothing to bring up to date.
    m_aSaneNodes.RemoveAll();
    m_SaneStatistics = T_SaneStatistics();
    m_bFullRecompute = 0;
    return false;
  }
  bool redraw = false;
  if (c == 1) {
    redraw = UpdateSaneIndexLastQsma(m_pSaneResult.get(), m_aSaneNodes);
  } else if (c == 2) {
    const CGmtTime now = MarketTimeOr(GetViewData() ? GetViewData()->GetServerTime() : CGmtTime());
    int changed = 0;
    CompleteSaneIndexLastNode(allowShort, m_pSaneResult.get(), bars, m_aSaneNodes, &now, changed);
    if (UpdateSaneIndexStates(1, allowShort, m_pSaneResult.get(), bars, m_aSaneNodes, &now, changed)) {
      m_aNotifiedMerchs.RemoveAll();
      redraw = true;
    } else {
      // The states lost step with the bars: build them again.
      c = 3;
    }
    ArmNextBarCheck();
  }
  if (c == 3) {
    bool checkToday = true;
    bool passed = false;
    CGmtTime end;
    const int last = (int)bars.GetSize() - 1;
    const bool complete = last >= 0 &&
                          GetBarEndTime(pMerch, GetViewData(), bars[last].m_TimeCurrent, pData->m_eTimeIntervalFull,
                                        pData->m_iTimeUserMultipleMinutes, checkToday, end, passed, false) &&
                          passed;
    if (CalcSaneIndexStates(allowShort, complete ? 1 : 0, m_pSaneResult.get(), bars, m_aSaneNodes)) {
      redraw = redraw || m_bFullRecompute;
      m_bFullRecompute = 0;
    } else {
      m_aSaneNodes.RemoveAll();
      m_bFullRecompute = 0;
    }
  }
  RecalcSaneStatistics(bars);
  return redraw;
}

void CIoViewKLine::RecalcSaneStatistics(const CArray<CKLine>& bars)
{
  m_SaneStatistics = T_SaneStatistics();
  if (m_aSaneNodes.IsEmpty() || bars.IsEmpty()) return;
  T_SaneStatistics& s = m_SaneStatistics;
  CalcSaneIndexStatistics(KSaneTestedBars, bars[bars.GetSize() - 1].m_fPriceClose, s.m_iTestedBars, m_aSaneNodes,
                          s.m_iTrades, s.m_iWins, s.m_iLosses, s.m_fWinRate, s.m_fSumReturn, s.m_fSumProfit);
}

bool CIoViewKLine::GetSaneNode(int iIndex, T_SaneIndexNode& out) const
{
  if (iIndex < 0 || iIndex >= m_aSaneNodes.GetSize()) return false;
  out = m_aSaneNodes[iIndex];
  return true;
}

bool CIoViewKLine::GetSaneText(CString& out, int iIndex) const
{
  T_SaneIndexNode node;
  if (!GetSaneNode(iIndex, node)) return false;
  T_MerchNodeUserData* pData = MainData();
  const CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
  out = GetSaneTipText(IsFuturesLike(pMerch) ? 1 : 0, pMerch ? std::max(0, pMerch->m_iSaveDec) : 2, node);
  return !out.IsEmpty();
}

// ---- next-bar check --------------------------------------------------------------------------------------------

void CIoViewKLine::ResetNextBarCheck()
{
  if (GetSafeHwnd()) KillTimer(KTimerIdKLineStep);
  m_bNextBarArmed = 0;
  m_TimeNextBarEnd = CGmtTime(0);
}

void CIoViewKLine::ArmNextBarCheck()
{
  if (!m_bDrawSaneIndex) return;
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pMerchNode || pData->m_aKLinesFull.IsEmpty()) return;
  const CGmtTime t = pData->m_aKLinesFull[pData->m_aKLinesFull.GetSize() - 1].m_TimeCurrent;
  if (t.GetTime() <= 0) return;
  if (GetSafeHwnd()) KillTimer(KTimerIdKLineStep);
  CMerch* pMerch = pData->m_pMerchNode;
  CViewData* pHub = GetViewData();
  if (pHub && pMerch->m_pMarket && IsTradeDayOver(*pMerch->m_pMarket, pHub->GetServerTime())) {
    m_bNextBarArmed = 0;
    m_TimeNextBarEnd = CGmtTime(0);
    return;
  }
  bool checkToday = true;
  bool passed = false;
  CGmtTime end;
  if (!GetBarEndTime(pMerch, pHub, t, pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes, checkToday, end,
                     passed, false))
    return;
  m_TimeNextBarEnd = end;
  if (checkToday) {
    m_bNextBarArmed = 1;
    if (GetSafeHwnd()) SetTimer(KTimerIdKLineStep, KNextBarCheckMs, nullptr);
  } else {
    m_bNextBarArmed = 0;
  }
}

void CIoViewKLine::RestartNextBarCheckFor(T_MerchNodeUserData* pData, bool bWasEmpty, CGmtTime oldLastTime)
{
  // The check waits for the end of the newest bar: the first bars (after a change of merchandise too), a newest
  // bar of another time, or one of another day than the server's give it another end to wait for.
  const CArray<CKLine>& bars = pData->m_aKLinesFull;
  if (bars.IsEmpty()) return;
  const CGmtTime newLast = bars[bars.GetSize() - 1].m_TimeCurrent;
  const CGmtTime now = MarketTimeOr(GetViewData() ? GetViewData()->GetServerTime() : CGmtTime());
  if (bWasEmpty || newLast != oldLastTime || newLast.GetDay() != now.GetDay()) ArmNextBarCheck();
}

void CIoViewKLine::OnKLineTimer() { OnNextBarTimer(KTimerIdKLineStep); }

void CIoViewKLine::OnNextBarTimer(UINT_PTR id)
{
  if (id != KTimerIdKLineStep) return;
  T_MerchNodeUserData* pData = MainData();
  CViewData* pHub = GetViewData();
  if (!pData || !pData->m_pMerchNode || !pHub) return;
  CMerch* pMerch = pData->m_pMerchNode;
  const CGmtTime now = pHub->GetServerTime();
  const CGmtTime end = m_TimeNextBarEnd;
  const int allowShort = IsFuturesLike(pMerch) ? 1 : 0;
  auto evaluate = [&]() {
    int changed = 0;
    return UpdateSaneIndexStates(0, allowShort, m_pSaneResult.get(), pData->m_aKLinesFull, m_aSaneNodes, &now,
                                 changed) &&
           changed;
  };
  if (pMerch->m_pMarket && IsTradeDayOver(*pMerch->m_pMarket, now)) {
    // The day is over: the last bar is evaluated at every tick until an evaluation brings an opening.
    const bool opened = evaluate();
    SetRedrawFlags(KRedrawAll);
    ScheduleRedraw();
    if (opened) {
      m_bNextBarArmed = 0;
      KillTimer(KTimerIdKLineStep);
    }
    return;
  }
  if (now == end) return;
  if (now > end && now < end + CGmtTimeSpan(10)) {
    bool notified = false;
    for (INT_PTR i = 0; i < m_aNotifiedMerchs.GetSize() && !notified; i++) notified = m_aNotifiedMerchs[i] == pMerch;
    if (!notified && evaluate()) {
      KillTimer(KTimerIdKLineStep);
      m_aNotifiedMerchs.Add(pMerch);
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
  } else if (now >= end + CGmtTimeSpan(10)) {
    KillTimer(KTimerIdKLineStep);
    ArmNextBarCheck();
  }
}

// ---- drawing ---------------------------------------------------------------------------------------------------

COLORREF CIoViewKLine::SaneLineColor(int iKind)
{
  switch (iKind) {
    case 0: return RGB(255, 0, 0);
    case 1: return RGB(0, 0, 255);
    case 2: return RGB(0, 255, 0);
    default: return RGB(255, 255, 0);
  }
}

void CIoViewKLine::DrawTrendSignals(CDC* pDC)
{
  m_aSaneTips.RemoveAll();
  if (!m_bDrawSaneIndex || !m_pRegionMain || !m_pCurveKLine || !m_pCurveKLine->GetNodes()) return;
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return;
  CNodeSequence* pNodes = m_pCurveKLine->GetNodes();
  const int n = pNodes->GetSize();
  if (n <= 0) return;
  const int first = pData->m_iShowPosInFullList;
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  // The shown nodes that have a state; the states of a window are those of bars first.. on.
  const int covered = (int)m_aSaneNodes.GetSize() - first;
  const bool statesLag = m_aSaneNodes.IsEmpty() || m_aSaneNodes.GetSize() < n || covered <= 0;
  if (statesLag || axis.GetSize() < n) {
    // Nothing this time, a rebuild after the paint (it must not change the nodes being painted), once for these
    // bars; states that lag behind are worked out again from the first bar.
    const int bars = (int)pData->m_aKLinesFull.GetSize();
    if (bars != m_iSaneRebuildBars && !m_bRebuildPosted && GetSafeHwnd() && PostMessage(KMsgRebuildMain)) {
      m_bRebuildPosted = 1;
      m_iSaneRebuildBars = bars;
      if (statesLag) m_bFullRecompute = 1;
    }
    return;
  }
  // States that end within the window: the line is drawn up to the last change of line kind before them, what
  // follows (the run the missing states would go on) and the tips are left out until the states catch up.
  const bool runsOut = covered < n;
  int lineLast = n - 1;
  if (runsOut) {
    lineLast = -1;
    for (int i = covered - 2; i >= 0 && lineLast < 0; i--)
      if (m_aSaneNodes[first + i + 1].m_iMarketPhase != m_aSaneNodes[first + i].m_iMarketPhase) lineLast = i;
  }

  // The line, one polyline per run of one line kind. In a repaint of parts of the picture a run none of whose
  // segments (with the pen's width and reach) meets a part is left out: all it would draw is clipped away.
  CMemDCEx* surface = chartdraw::AsSurface(pDC);
  constexpr int kSaneReach = 2 + chartdraw::kStrokeReach;
  auto runMayShow = [&](const std::vector<POINT>& run) {
    if (!surface || !surface->HasDrawLimit()) return true;
    for (size_t k = 1; k < run.size(); k++)
      if (surface->MayTouch(chartdraw::StrokeBox(run[k - 1], run[k], kSaneReach))) return true;
    return false;
  };
  std::vector<POINT> points;
  int kind = -1;
  auto flush = [&](bool keepLast) {
    if (points.size() >= 2 && kind >= 0 && runMayShow(points)) {
      CPen pen(PS_SOLID, 2, SaneLineColor(kind));
      CPen* old = pDC->SelectObject(&pen);
      chartdraw::Polyline(pDC, points.data(), (int)points.size());
      pDC->SelectObject(old);
    }
    if (keepLast && !points.empty()) {
      const POINT last = points.back();
      points.clear();
      points.push_back(last);
    } else {
      points.clear();
    }
  };
  const CRect plot = m_pRegionMain->GetPlotRect();
  const auto pointAt = [&](int i, POINT& pt) {
    const T_SaneIndexNode& state = m_aSaneNodes[first + i];
    int y = 0;
    if (!KLineSaneValueOk(state.m_fQsma) || !m_pCurveKLine->ValueToYNoClip(state.m_fQsma, y) || y < plot.top ||
        y > plot.bottom)
      return false;
    pt = POINT{axis[i].m_iCenterPixel, y};
    return true;
  };
  // The bars whose points are worked out: all of them, or in a repaint of parts of the picture, those from the one
  // before to the one after whom a segment may come within the pen's reach of a part across, each stretch of them
  // with the nearest point either side of it (a segment to it may cross the part). Every segment that can reach a
  // part has its ends and neighbours within one stretch; the runs left out or cut short at the other points draw
  // nothing that shows.
  // A window that starts within the first 13 bars draws its line from its 14th bar on.
  const int start = first < 13 ? 13 : 0;
  std::vector<std::pair<int, int>> stretches;
  if (lineLast < start) {
    // No run of the line ends before the states do.
  } else if (!surface || !surface->HasDrawLimit()) {
    stretches.emplace_back(start, lineLast);
  } else {
    const CArray<CRect, CRect&>& parts = surface->GetDrawLimit();
    const auto near = [&](int i) {
      const int before = axis[std::max(i - 1, 0)].m_iCenterPixel;
      const int after = axis[std::min(i + 1, n - 1)].m_iCenterPixel;
      for (INT_PTR k = 0; k < parts.GetSize(); k++)
        if (after > parts[k].left - kSaneReach - 2 && before < parts[k].right + kSaneReach + 1) return true;
      return false;
    };
    POINT unused;
    const int lineEnd = lineLast + 1;
    for (int i = start; i < lineEnd; i++) {
      if (!near(i)) continue;
      int from = i;
      int to = i;
      while (to + 1 < lineEnd && near(to + 1)) to++;
      i = to;
      while (from > start && !pointAt(from - 1, unused)) from--;
      from = std::max(start, from - 1);
      while (to + 1 < lineEnd && !pointAt(to + 1, unused)) to++;
      to = std::min(lineLast, to + 1);
      if (!stretches.empty() && from <= stretches.back().second)
        stretches.back().second = std::max(stretches.back().second, to);
      else
        stretches.emplace_back(from, to);
      i = std::max(i, to - 1);
    }
  }
  for (const auto& [from, to] : stretches) {
    kind = -1;
    for (int i = from; i <= to; i++) {
      if (kind < 0) kind = m_aSaneNodes[first + i].m_iMarketPhase;
      POINT pt;
      if (pointAt(i, pt)) points.push_back(pt);
      const int nextKind = first + i + 1 < m_aSaneNodes.GetSize() ? m_aSaneNodes[first + i + 1].m_iMarketPhase : kind;
      if (i + 1 < n && nextKind != kind) {
        flush(true);
        kind = nextKind;
      }
    }
    flush(false);
  }
  if (runsOut) return;

  // The tips: composed once into a strip of six and copied per bar. Every tip is placed (the pointer finds them
  // by their places); a repaint of parts of the picture composes and copies only those that show through them.
  int stripHeight = 0;
  int offsets[7] = {0};
  for (int k = 0; k < 6; k++) {
    const int w = m_apTipImages[k] ? (int)m_apTipImages[k]->GetWidth() : 0;
    offsets[k + 1] = offsets[k] + w;
    if (m_apTipImages[k]) stripHeight = std::max(stripHeight, (int)m_apTipImages[k]->GetHeight());
  }
  if (offsets[6] <= 0 || stripHeight <= 0) return;
  // Gathered in room kept from paint to paint, then given their array in one piece.
  std::vector<T_SaneNodeTip>& placed = m_aSaneTipRoom;
  std::vector<int>& images = m_aSaneTipImages;  // the image of each placed tip
  placed.clear();
  images.clear();
  bool anyShown = false;
  for (int i = 0; i < n && first + i < m_aSaneNodes.GetSize(); i++) {
    const int state = m_aSaneNodes[first + i].m_iState;
    int image = -1;
    bool below = true;
    switch (state) {
      case ESS_LongOpen: image = 0; break;
      case ESS_ShortClose: image = 3; break;
      case ESS_ShortCloseLongOpen: image = 4; break;
      case ESS_LongClose: image = 1; below = false; break;
      case ESS_ShortOpen: image = 2; below = false; break;
      case ESS_LongCloseShortOpen: image = 5; below = false; break;
      default: break;
    }
    if (image < 0 || !m_apTipImages[image]) continue;
    CNodeData node;
    if (!pNodes->GetAt(i, node)) continue;
    int yLow = 0, yHigh = 0;
    if (!m_pCurveKLine->ValueToYNoClip(node.m_fLow, yLow) || !m_pCurveKLine->ValueToYNoClip(node.m_fHigh, yHigh)) continue;
    const int w = offsets[image + 1] - offsets[image];
    const int h = (int)m_apTipImages[image]->GetHeight();
    const int x = axis[i].m_iCenterPixel - w / 2;
    const int top = below ? yLow + 3 : yHigh - 3 - h;
    T_SaneNodeTip tip;
    tip.rc = CRect(x, top, x + w, top + h);
    tip.iBar = first + i;
    placed.push_back(tip);
    images.push_back(image);
    anyShown = anyShown || !surface || surface->MayTouch(tip.rc);
  }
  if (!placed.empty()) {
    m_aSaneTips.SetSize((INT_PTR)placed.size());
    std::copy(placed.begin(), placed.end(), m_aSaneTips.GetData());
  }
  if (!anyShown) return;
  CDC memDC;
  CBitmap strip;
  if (!memDC.CreateCompatibleDC(pDC) || !strip.CreateCompatibleBitmap(pDC, offsets[6], stripHeight)) return;
  CBitmap* oldBitmap = memDC.SelectObject(&strip);
  const CRect stripRect(0, 0, offsets[6], stripHeight);
  memDC.FillSolidRect(&stripRect, GetIoViewColor(ESCBackground));
  {
    Gdiplus::Graphics graphics(&memDC);
    for (int k = 0; k < 6; k++)
      if (m_apTipImages[k])
        graphics.DrawImage(m_apTipImages[k].get(), offsets[k], 0, (int)m_apTipImages[k]->GetWidth(),
                           (int)m_apTipImages[k]->GetHeight());
  }
  for (INT_PTR t = 0; t < m_aSaneTips.GetSize(); t++) {
    const CRect& rc = m_aSaneTips[t].rc;
    if (surface && !surface->MayTouch(rc)) continue;
    pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &memDC, offsets[images[(size_t)t]], 0, SRCCOPY);
  }
  memDC.SelectObject(oldBitmap);
}
