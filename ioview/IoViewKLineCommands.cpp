// The K-line view's commands beyond the periods: interval statistics (46051, 9999 and Space over a marked
// stretch) with the range marks the statistics dialog asks for, and the process-wide ex-rights modes.

#include <algorithm>
#include <cwchar>

#include "chart/IndexDrawer.h"
#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "chart/SelfDrawTool.h"
#include "hub/ViewData.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/FinanceData.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/KLineSearch.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgKLineInteval.h"
#include "ui/DlgSetDateTime.h"

BOOL CIoViewKLine::OnKLineCommandId(UINT nID)
{
  switch (nID) {
    case KCmdIntervalStatistics:
      OnIntervalStatistics();
      return TRUE;
    case KCmdStatisticsAgain:
      OnIntervalStatisticsAgain();
      return TRUE;
    case KCmdWeightForward:
    case KCmdWeightBackward:
    case KCmdWeightNone:
      OnWeightCommand(nID);
      return TRUE;
    default:
      break;
  }
  if ((nID >= KCmdDrawTypeFirst && nID <= KCmdDrawTypeLast) || nID == KCmdExport || nID == KCmdZoomOut ||
      nID == KCmdZoomIn || nID == KCmdEditFormula || nID == KCmdIndexHelp || nID == KCmdIndexParams ||
      nID == KCmdAddOverlay || nID == KCmdRemoveOverlays || nID == KCmdHistoryRecall ||
      (nID >= KCmdAxisTypeFirst && nID <= KCmdAxisTypeLast) || (nID >= KCmdSelfDrawFirst && nID <= KCmdSelfDrawAll)) {
    OnKLineMenuCommand(nID);
    return TRUE;
  }
  return FALSE;
}

void CIoViewKLine::OnKLineMenuCommand(UINT nID)
{
  if (nID >= KCmdDrawTypeFirst && nID <= KCmdDrawTypeLast) {
    SetDrawTypeCommand((int)(nID - KCmdDrawTypeFirst));
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
    return;
  }
  if (nID >= KCmdAxisTypeFirst && nID <= KCmdAxisTypeLast) {
    const int type = (int)(nID - KCmdAxisTypeFirst);
    if (type != GetAxisYType()) {
      SetAxisYType(type);
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
    }
    return;
  }
  if (nID >= KCmdSelfDrawFirst && nID < KCmdSelfDrawAll) {
    SelectSelfDrawTool((int)(nID - KCmdSelfDrawFirst), this);
    return;
  }
  switch (nID) {
    case KCmdSelfDrawAll: RemoveSelfDrawCurves(); return;
    case KCmdExport: ExportNodesToExcel(); return;
    case KCmdZoomOut: ShowMoreBars(); return;
    case KCmdZoomIn: ShowFewerBars(); return;
    case KCmdEditFormula: EditIndexFormula(); return;
    case KCmdIndexHelp: ShowIndexHelp(); return;
    case KCmdIndexParams: ModifyIndexParams(); return;
    case KCmdAddOverlay: {
      // The automatic index overlay goes first (the user may keep it, and then nothing is added).
      if (IsAutoCmpExp() && !SetAutoCmpExp(FALSE, TRUE)) return;
      T_MerchNodeUserData* pMain = MainData();
      CArray<CMerch*, CMerch*> chosen;
      if (!CDlgChooseStockVar::ChooseMerchs(chosen, 0, pMain ? pMain->m_pMerchNode : nullptr, this) ||
          chosen.IsEmpty() || !chosen[0])
        return;
      if (!AddOverlayMerch(chosen[0], TRUE, FALSE)) return;
      // At least 500 bars of both, so the two line up over the whole window.
      RequestOverlayKLine(chosen[0], TRUE);
      if (pMain && pMain->m_pMerchNode) RequestOverlayKLine(pMain->m_pMerchNode, TRUE);
      ScheduleRedraw();
      return;
    }
    case KCmdRemoveOverlays:
      SetAutoCmpExp(FALSE, FALSE);
      RemoveAllOverlayMerchs();
      return;
    case KCmdHistoryRecall: {
      // Day bars only: the bar picked with the menu (else the one under the cross cursor) to the frame.
      T_MerchNodeUserData* pMain = MainData();
      if (!pMain || GetMainInterval() != ENTIDay) return;
      CKLine bar;
      if (m_iMenuBarIndex >= 0 && m_iMenuBarIndex < pMain->m_aKLinesFull.GetSize())
        bar = pMain->m_aKLinesFull[m_iMenuBarIndex];
      else if (!GetCrossKLine(bar))
        return;
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ShowHistoryTrend(this, bar.m_TimeCurrent);
      return;
    }
    default: return;
  }
}

void CIoViewKLine::SetDrawTypeCommand(int iType)
{
  if (iType < 0 || iType > 4) iType = 0;
  SetDefaultDrawType(iType);
}

void CIoViewKLine::SetDefaultDrawType(int iType)
{
  // The indicator drawer reads the last draw type chosen in any K-line chart.
  CIndexDrawer::SetKLineDrawType(iType);
  if (GetViewData()) SetDrawType(iType);
}

void CIoViewKLine::OnIntervalStatistics()
{
  T_MerchNodeUserData* pMain = MainData();
  if (!pMain || !pMain->m_pMerchNode) return;
  const CArray<CKLine>& full = pMain->m_aKLinesFull;
  const int size = (int)full.GetSize();
  const int first = std::clamp(pMain->m_iShowPosInFullList, 0, size);
  const int end = std::clamp(first + pMain->m_iShowCountInFullList, first, size);
  m_aStatisticsKLines.RemoveAll();
  for (int i = first; i < end; i++) m_aStatisticsKLines.Add(full[i]);
  m_fStatisticsPrevClose = first > 0 ? full[first - 1].m_fPriceClose : (size > 0 ? full[0].m_fPriceClose : 0.0f);
  ShowIntervalDialog();
}

void CIoViewKLine::OnIntervalStatisticsAgain()
{
  T_MerchNodeUserData* pMain = MainData();
  if (!pMain || !pMain->m_pMerchNode || m_aStatisticsKLines.IsEmpty()) return;
  m_TimeMarkBegin = m_aStatisticsKLines[0].m_TimeCurrent;
  m_TimeMarkEnd = m_aStatisticsKLines[m_aStatisticsKLines.GetSize() - 1].m_TimeCurrent;
  ScheduleRedraw();
  ShowIntervalDialog();
}

void CIoViewKLine::OnKeySpace()
{
  // The bar under the cross becomes the stretch's next end.
  CIoViewChart::OnKeySpace();
  T_MerchNodeUserData* pMain = MainData();
  if (!pMain || !pMain->m_pMerchNode) return;
  if (m_TimeMarkBegin.GetTime() == -1 || m_TimeMarkEnd.GetTime() == -1) {
    // One mark alone is the first Space of a stretch and stays (clearing it would leave every stretch without
    // its start, so that Space could never show one: a plainly wrong result).
    ScheduleRedraw();
    return;
  }
  const CArray<CKLine>& full = pMain->m_aKLinesFull;
  int start = ::FindKLineIndex(full.GetData(), (int)full.GetSize(), m_TimeMarkBegin, false);
  int end = ::FindKLineIndex(full.GetData(), (int)full.GetSize(), m_TimeMarkEnd, false);
  // A stretch is at least two bars of the window.
  if (start < 0 || end < 0 || start >= end || !CutStretch(start, end) || end - start < 1) {
    ClearIntervalMarks();
    return;
  }
  TakeStatisticsBars(start, end);
  ScheduleRedraw();
  ShowIntervalDialog();
  if (m_TimeMarkBegin.GetTime() != -1 || m_TimeMarkEnd.GetTime() != -1) ScheduleRedraw();
}

bool CIoViewKLine::CutStretch(int& iFrom, int& iTo) const
{
  const T_MerchNodeUserData* pMain = MainData();
  if (!pMain) return false;
  const int size = (int)pMain->m_aKLinesFull.GetSize();
  iFrom = std::max(iFrom, pMain->m_iShowPosInFullList);
  iTo = std::min(iTo, pMain->m_iShowPosInFullList + pMain->m_iShowCountInFullList - 1);
  if (iFrom < 0 || iFrom >= size) return false;
  if (iTo >= size) iTo = size - 1;
  return iFrom <= iTo;
}

void CIoViewKLine::TakeStatisticsBars(int iFrom, int iTo)
{
  const CArray<CKLine>& full = MainData()->m_aKLinesFull;
  m_aStatisticsKLines.RemoveAll();
  for (int i = iFrom; i <= iTo; i++) m_aStatisticsKLines.Add(full[i]);
  m_fStatisticsPrevClose = iFrom > 0 ? full[iFrom - 1].m_fPriceClose : full[0].m_fPriceClose;
}

bool CIoViewKLine::ShowBarRange(int iFrom, int iTo)
{
  if (!MainData() || iFrom >= iTo || !CutStretch(iFrom, iTo)) return false;
  // A stretch of a few bars is too short to be worth a window of its own.
  const int length = iTo - iFrom + 1;
  if (length <= KMinNodeNumber) return false;
  const int keep = m_iNodeNumber;
  m_iNodeNumber = length;
  if (!SetShowRange(iFrom, length)) {
    m_iNodeNumber = keep;
    return false;
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return true;
}

void CIoViewKLine::OfferIntervalStatistics(int iFrom, int iTo)
{
  m_aStatisticsKLines.RemoveAll();
  if (!MainData() || iFrom >= iTo || !CutStretch(iFrom, iTo) || iTo - iFrom < 1) return;
  TakeStatisticsBars(iFrom, iTo);
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(GetLanguageText(L"IoViewKLine_9331_0", L"区间统计"), MF_STRING, KCmdStatisticsAgain);
  CPoint pt;
  GetCursorPos(&pt);
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, pt.x, pt.y, this);
  menu.DestroyMenu();
  if (chosen == KCmdStatisticsAgain) OnIntervalStatisticsAgain();
  ScheduleRedraw();
}

void CIoViewKLine::ShowIntervalDialog()
{
  T_MerchNodeUserData* pMain = MainData();
  if (!pMain || !pMain->m_pMerchNode) return;
  CMerch* pMerch = pMain->m_pMerchNode;
  const float shares = pMerch->m_pFinanceData ? pMerch->m_pFinanceData->m_afFigures[EFFCircAsset] : 0.0f;
  const int interval = pMain->m_eTimeIntervalFull;
  const int userPeriod =
      interval == ENTIMinuteUser ? pMain->m_iTimeUserMultipleMinutes : pMain->m_iTimeUserMultipleDays;
  CDlgKLineInteval dialog;
  dialog.SetData(this, pMerch, interval, userPeriod, shares, m_fStatisticsPrevClose, m_aStatisticsKLines);
  dialog.DoModal();
}

void CIoViewKLine::ShowTimeRange(CGmtTime first, CGmtTime last)
{
  T_MerchNodeUserData* pMain = MainData();
  if (!pMain) return;
  auto indexOf = [&](CGmtTime t) {
    return ::FindKLineIndex(pMain->m_aKLinesFull.GetData(), (int)pMain->m_aKLinesFull.GetSize(), t, false);
  };
  if (indexOf(first) < 0 || indexOf(last) < 0) return;
  // The window widens (asking for the history a wider window wants) until both bars show or it can grow no more;
  // an end bar at first + count is the bar after the window and widens it too (else its mark stood out of sight:
  // a wrong result).
  for (;;) {
    const int a = indexOf(first);
    const int b = indexOf(last);
    if (a < 0 || b < 0) break;
    if (a >= pMain->m_iShowPosInFullList && b < pMain->m_iShowPosInFullList + pMain->m_iShowCountInFullList) break;
    if (!ShowMoreBars()) break;
  }
  // An earlier start or a later end marked already stays.
  if (m_TimeMarkBegin.GetTime() == -1 || first < m_TimeMarkBegin) m_TimeMarkBegin = first;
  if (m_TimeMarkEnd.GetTime() == -1 || last > m_TimeMarkEnd) m_TimeMarkEnd = last;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::ClearIntervalMarks()
{
  ClearTimeMarks();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::OnWeightCommand(UINT nID)
{
  const int mode = (int)(nID - KCmdWeightForward);
  if (mode < 0 || mode > 2 || mode == GetWeightType()) return;
  SetWeightType(mode);
  // Every K-line view rebuilds with the new mode.
  if (CViewData* hub = GetViewData()) hub->BroadcastPublicFileDataUpdate();
}

// ---- the start date (34219) ---------------------------------------------------------------------------------------
// The parameters keep the start day (its date counts) and the start time (its time of day counts) as local times.

void CIoViewKLine::OnStartDateCommand()
{
  T_KLineBParam& p = m_KLineBParam;
  CDlgSetDateTime dialog(AfxGetMainWnd());
  dialog.m_bUseDate = p.m_bUseDay;
  dialog.m_bUseTime = p.m_bUseTime;
  // The pickers offer the market's date and time (the times typed are on the market's clock).
  CGmtTime server;
  GetViewDataServerTime(server);
  const CTime now = PickerTimeOf(MarketTimeOr(server));
  dialog.m_Date = p.m_bUseDay ? p.m_UseDayStr : now;
  dialog.m_Time = p.m_bUseTime ? p.m_UseTimeStr : now;
  if (dialog.DoModal() != IDOK) return;
  p.m_bUseDay = dialog.m_bUseDate ? 1 : 0;
  p.m_bUseTime = dialog.m_bUseTime ? 1 : 0;
  // Each value only while its box is on.
  if (p.m_bUseDay) p.m_UseDayStr = dialog.m_Date;
  if (p.m_bUseTime) p.m_UseTimeStr = dialog.m_Time;
  // The start belongs to the merchandise shown now, and is stored for it.
  StoreKLineBParam();
  if (p.m_bUseDay || p.m_bUseTime) {
    if (FindStartIndex() < 0) {
      StartLocateTimer();
      RequestFromStart(0);
    }
    LocateStart();
  } else {
    p.m_iLocateState = 0;
    StopLocateTimer();
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}
