// The days a time-sharing chart shows: a past day (history trend), the last 1 to 10 trading days chained back
// through the merchandise's day K-lines, or the session running now (half-session mode); the titles naming the
// choice, the page title and the view's keys.

#include <algorithm>

#include "chart/ChartRegion.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MPIChildFrame.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Keys.h"

namespace {

// Maintains the list of trading-day layouts, newest first, that sets how many days the chart
// spans, and turns it into a minute K-line request. SetTrendDays takes the wanted count;
// RequestTrendKLines rebuilds the list from the day on screen and walks back through the day
// K-lines with AppendOlderDay; ExtendTrendDays resumes a chain that came out short. Half-session
// mode is a flag on top of a one-day list. UpdateTrendTitle reads both the flag and the list, so
// it has to run after either changes.
bool TrendKeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// The flag and the date are stored before the checks, so they hold even when no merchandise is set
// or the market has no layout for the day. In those cases the trading-day info keeps its previous
// content.
void CIoViewTrend::SetHistoryDay(CGmtTime day)
{
  m_bHistoryTrend = 1;
  m_TimeHistory = day;
  if (!m_pMerchXml || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pMerchXml->m_pMarket) return;
  CMarketIOCTimeInfo layout;
  if (!m_pMerchXml->m_pMarket->GetTradeDayTimes(day, layout)) return;
  m_aMerchDatas[0]->m_TrendTradingDayInfo.Set(m_pMerchXml, layout);
  m_aMerchDatas[0]->m_TrendTradingDayInfo.RecalcPrice(m_pMerchXml);
}

CString CIoViewTrend::GetHistoryTrendTitle(CGmtTime day) const
{
  static const wchar_t* const kKeys[7] = {L"IoViewTrend_3661_0", L"IoViewTrend_3663_0", L"IoViewTrend_3665_0",
                                          L"IoViewTrend_3667_0", L"IoViewTrend_3669_0", L"IoViewTrend_3671_0",
                                          L"IoViewTrend_3673_0"};
  static const wchar_t* const kDays[7] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};
  CMerch* merch = !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] ? m_aMerchDatas[0]->m_pMerchNode : nullptr;
  const CString name = merch ? GetMerchDisplayName(merch) : CString();
  // The weekday counts from 1 for Sunday, so a Wednesday gives 4 and index 3, which is 三. The
  // clamp keeps an out-of-range weekday inside the two seven-entry tables.
  const int w = std::clamp(day.GetDayOfWeek() - 1, 0, 6);
  const CString code = m_pMerchXml ? m_pMerchXml->m_StrCode : CString();
  // The translated format is used only when its conversions match the built-in one.
  const CString format = LanguageFormat(L"IoViewTrend_3678_0", L"历史分时: %s(%s) %d年%d月%d日 星期%s  PageUp/Down键查看前后一天分时");
  const CString weekday = GetLanguageText(kKeys[w], kDays[w]);
  return CString::Formatted(format.GetString(), name.GetString(), code.GetString(), day.GetYear(), day.GetMonth(),
                            day.GetDay(), weekday.GetString());
}

// A count outside 1 to 20 changes nothing. An accepted count also ends half-session mode, so a
// caller that wants that mode must set its flag after this call, as SetHalfSession does.
void CIoViewTrend::SetTrendDays(int iDays, bool bReset, bool bRequest)
{
  if (iDays < 1 || iDays > 20) return;
  m_iTrendDayCount = iDays;
  m_bHalfSession = 0;
  T_MerchNodeUserData* main = m_aMerchDatas.IsEmpty() ? nullptr : m_aMerchDatas[0];
  const bool hasDay = main && main->m_TrendTradingDayInfo.m_bInit;
  if (bReset) {
    m_aTrendDayTimes.RemoveAll();
    if (hasDay) m_aTrendDayTimes.Add(main->m_TrendTradingDayInfo.m_MarketIOCTime);
  } else {
    // The list is newest first, so cutting its tail drops the oldest days: going from 5 days to 3
    // keeps the day on screen and the two before it.
    if (m_aTrendDayTimes.GetSize() > iDays) m_aTrendDayTimes.SetSize(iDays);
    if (m_aTrendDayTimes.IsEmpty() && hasDay) m_aTrendDayTimes.Add(main->m_TrendTradingDayInfo.m_MarketIOCTime);
  }
  // The auction strip is a one-day picture: more days go back to the first button.
  if (iDays != 1 && GetCurTrendBtnType() == ETBAuction) {
    m_iTrendBtnCur = 0;
    // Painting is held back while the button change is worked out, so no half-changed chart
    // appears. The two messages must stay paired, or the window would stop repainting.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    OnTrendBtnChanged(true);
    SendMessage(WM_SETREDRAW, TRUE, 0);
  }
  if (bRequest) RequestViewData();
  UpdateTrendTitle();
  // The series follows the new day list at once with what the model holds: waiting for the answer, a chart
  // without one (offline) would keep drawing the old count of days under a title naming the new one.
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
}

// Gives the index of the newest day K-line before the day on screen, and its series in pDays. The
// result can be -1 with pDays set, when the series starts on the day shown, so callers have to
// check the index as well as the pointer.
int CIoViewTrend::NewestEarlierDayKLine(const CMerchKLineNode*& pDays) const
{
  pDays = nullptr;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return -1;
  T_MerchNodeUserData* main = m_aMerchDatas[0];
  int index = -1;
  CMerchKLineNode* node = nullptr;
  main->m_pMerchNode->FindMerchKLineNode(EKTBDay, index, node);
  if (!node || node->m_aKLines.IsEmpty()) return -1;
  const CGmtTime close = main->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose.m_Time;
  int e = FindKLineAtOrBefore(node->m_aKLines.GetData(), (int)node->m_aKLines.GetSize(), close);
  if (e < 0) return -1;
  // The day shown itself may already have its day K-line: the chain starts at the day before it.
  CGmtTime closeDay = close;
  TruncateToDay(closeDay);
  // If Wednesday is on screen and its own day K-line exists, that K-line is not before Wednesday's
  // midnight and the index steps back to Tuesday. If the series still ends on Tuesday, there is no
  // step.
  if (!(node->m_aKLines[e].m_TimeCurrent < closeDay)) e--;
  pDays = node;
  return e;
}

// Needs a main merchandise with a node; both callers reach it after NewestEarlierDayKLine or their
// own checks have established that. The start time in begin is written before the order check, so
// it is set even for a day that is then refused.
bool CIoViewTrend::AppendOlderDay(const CKLine& dayKLine, CGmtTime& begin)
{
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  CMarketIOCTimeInfo layout;
  if (!merch->m_pMarket || !merch->m_pMarket->GetTradeDayTimes(dayKLine.m_TimeCurrent, layout)) return false;
  begin = layout.m_TimeInit.m_Time;
  // A day has to start strictly before the last one in the list. This keeps the list newest first
  // and stops two K-lines of one trading day from entering it twice.
  if (!m_aTrendDayTimes.IsEmpty() &&
      !(layout.m_TimeInit.m_Time < m_aTrendDayTimes[m_aTrendDayTimes.GetSize() - 1].m_TimeInit.m_Time))
    return false;
  m_aTrendDayTimes.Add(layout);
  return true;
}

// The main merchandise rebuilds the day list and takes its time range from it. The others leave
// the list alone and ask for the range GetTrendTimeRange gives, or for nothing when there is none.
void CIoViewTrend::RequestTrendKLines(T_MerchNodeUserData* pData)
{
  if (!pData || !pData->m_pMerchNode || m_aMerchDatas.IsEmpty()) return;
  CGmtTime begin;
  CGmtTime end;
  if (pData->bMainMerch) {
    T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
    m_aTrendDayTimes.RemoveAll();
    if (info.m_bInit) m_aTrendDayTimes.Add(info.m_MarketIOCTime);
    begin = info.m_MarketIOCTime.m_TimeInit.m_Time;
    end = info.m_MarketIOCTime.m_TimeEnd.m_Time;
    if (!info.m_bInit) return;
    if (m_iTrendDayCount >= 2) {
      const CMerchKLineNode* days = nullptr;
      const int e = NewestEarlierDayKLine(days);
      // The day on screen is already in the list, so count - 1 older ones are tried: for 5 days
      // and e = 99 the loop visits 99, 98, 97 and 96. It stops at index 0 when the history is
      // shorter, and the list then stays short.
      for (int i = e; days && i >= 0 && i >= e + 2 - m_iTrendDayCount; i--) AppendOlderDay(days->m_aKLines[i], begin);
    }
    UpdateTrendTitle();
  } else if (!GetTrendTimeRange(begin, end)) {
    return;
  }
  CMmiReqMerchKLine req;
  req.m_iMarketId = pData->m_pMerchNode->m_iMarketId;
  req.m_StrCode = pData->m_pMerchNode->m_StrCode;
  req.m_eKLineTypeBase = EKTBMinute;
  req.m_eReqType = ERTTimeRange;
  req.m_TimeStart = begin;
  req.m_TimeEnd = end;
  DoRequestViewData(req);
}

void CIoViewTrend::ExtendTrendDays()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return;
  const int have = (int)m_aTrendDayTimes.GetSize();
  if (have >= m_iTrendDayCount || m_iTrendDayCount < 2) return;
  const CMerchKLineNode* days = nullptr;
  const int e = NewestEarlierDayKLine(days);
  if (!days || e < 0) return;
  const int lower = std::max(0, e + 2 - m_iTrendDayCount);
  // The first next - 1 candidate is the K-line after those already chained. For 5 days, e = 99 and
  // 3 days held, next is 98 and lower is 96, so 97 and 96 are added.
  const int next = e + 2 - have;
  if (lower >= next) return;
  CGmtTime begin;
  bool any = false;
  // With an empty list next - 1 would be e + 1, hence the minimum with e. The append stands left
  // of the || so that it still runs once any is true.
  for (int i = std::min(next - 1, e); i >= lower; i--) any = AppendOlderDay(days->m_aKLines[i], begin) || any;
  if (!any) return;
  T_MerchNodeUserData* main = m_aMerchDatas[0];
  CMmiReqMerchKLine req;
  req.m_iMarketId = main->m_pMerchNode->m_iMarketId;
  req.m_StrCode = main->m_pMerchNode->m_StrCode;
  req.m_eKLineTypeBase = EKTBMinute;
  req.m_eReqType = ERTTimeRange;
  // The request covers the whole span from the oldest day found to the end of the day on screen,
  // not just the days added now.
  req.m_TimeStart = begin;
  req.m_TimeEnd = main->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_Time;
  DoRequestViewData(req);
  UpdateTrendTitle();
  // The overlaid merchandises start at index 1 and are asked again because the time range has
  // grown.
  for (INT_PTR i = 1; i < m_aMerchDatas.GetSize(); i++) RequestTrendKLines(m_aMerchDatas[i]);
}

bool CIoViewTrend::CanHalfSession() const
{
  return !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_aMerchDatas[0]->m_pMerchNode;
}

void CIoViewTrend::SetHalfSession(bool bOn)
{
  // The old state is taken first because SetTrendDays clears the flag. Without it, switching on a
  // mode that is already on would look like a change and redraw the chart.
  const int before = m_bHalfSession;
  if (bOn && CanHalfSession()) {
    SetTrendDays(1, true, false);
    m_bHalfSession = 1;
  } else {
    m_bHalfSession = 0;
  }
  if (before == m_bHalfSession) return;
  UpdateTrendTitle();
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
  if (m_pRegionMain) {
    // The auction strip follows the session shown as well.
    if (GetCurTrendBtnType() == ETBAuction && !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0])
      OnVDataMerchAuctionUpdate(m_aMerchDatas[0]->m_pMerchNode);
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

void CIoViewTrend::UpdateTrendTitle()
{
  if (!m_pRegionMain || !m_pMerchXml) return;
  const CString name = GetMerchDisplayName(m_pMerchXml);
  if (m_bHalfSession) {
    CGmtTime open;
    CGmtTime close;
    if (!GetCurSessionRange(open, close)) return;
    // The session's close is its last trading minute; the title names the close as received.
    const CGmtTime shownClose(close.GetTime() + 60);
    const CString format = LanguageFormat(L"IoViewTrend_6628_0", L"%s 【时间段 %02d:%02d--%02d:%02d】");
    // A session from 09:30 whose last trading minute is 11:29 is titled 09:30--11:30.
    m_pRegionMain->SetTitle(CString::Formatted(format.GetString(), name.GetString(), open.GetHour(), open.GetMinute(),
                                               shownClose.GetHour(), shownClose.GetMinute()));
  } else if (m_aTrendDayTimes.GetSize() > 1) {
    const CString format = LanguageFormat(L"IoViewTrend_6643_0", L"%s【最近%d日分时】");
    // The number is the count of days really chained: with 5 days chosen and 3 found, the title
    // says 3.
    m_pRegionMain->SetTitle(CString::Formatted(format.GetString(), name.GetString(), (int)m_aTrendDayTimes.GetSize()));
  } else {
    m_pRegionMain->SetTitle(name);
  }
}

CString CIoViewTrend::GetMainRegionTitleForTest() const
{
  return m_pRegionMain ? m_pRegionMain->GetTitle() : CString();
}

void CIoViewTrend::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + GetMerchDisplayName(m_pMerchXml);
  // The view can sit several windows below its page, so the parents are climbed up to the nearest
  // page frame. Without one, no title is set.
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(title, FALSE);
      return;
    }
}

BOOL CIoViewTrend::PreTranslateMessage(MSG* pMsg)
{
  const UINT key = (UINT)pMsg->wParam;
  // Alt+digit and Alt+- act on their key press, before the frame's accelerators and the menu mnemonics see them;
  // the character that follows is swallowed.
  const bool altDigit = key >= '0' && key <= '9';
  const bool altMinus = (key == VK_OEM_MINUS || key == VK_SUBTRACT) && !m_bHistoryTrend;
  if (pMsg->message == WM_SYSKEYDOWN && (altDigit || altMinus)) {
    if (altDigit) {
      SetHalfSession(false);
      // Alt+0 stands for 10 days, the other digits for themselves. Days already chained are kept,
      // unlike the menu commands, which reset the list.
      SetTrendDays(key == '0' ? 10 : (int)(key - '0'), false, true);
    } else {
      SetHalfSession(!m_bHalfSession);
    }
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR) {
    if (key >= '0' && key <= '9') return TRUE;
    if (key == '-' && !m_bHistoryTrend) return TRUE;
  } else if (pMsg->message == WM_KEYDOWN) {
    // Ctrl+Up and Ctrl+Down are consumed even at the limits of 1 and 10 days, where the count
    // stays as it is.
    if ((key == VK_UP || key == VK_DOWN) && TrendKeyDown(VK_CONTROL)) {
      const int days = m_iTrendDayCount + (key == VK_UP ? 1 : -1);
      if (days >= 1 && days <= 10) {
        SetHalfSession(false);
        SetTrendDays(days, false, true);
      }
      return TRUE;
    }
    if (key == VK_F8 && !platform::IsAnyModifierDown()) {
      PostMessage(WM_COMMAND, KCmdTickChart, 0);
      return TRUE;
    }
    float up = 0.0f;
    float down = 0.0f;
    if (key == VK_OEM_1 && GetLimitPrices(up, down)) {
      PostMessage(WM_COMMAND, KCmdLimitAxis, 0);
      return TRUE;
    }
  }
  // A history trend bypasses the key handling of CIoViewChart and goes straight to the control
  // base.
  if (m_bHistoryTrend) return CControlBase::PreTranslateMessage(pMsg);
  return CIoViewChart::PreTranslateMessage(pMsg);
}
