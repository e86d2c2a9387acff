// CMainFrame: the window timers (quote and news watchdogs, adaptive periods, updater start, initial-password
// warning, and the timers of the server ranking and the data recorder that pass through the frame). The
// watchdogs count ticks, so tests drive them by calling OnTimer; the adaptive periods read the platform's
// replaceable clocks.

#include "app/MainFrame.h"

#include <algorithm>

#include "app/CpuLoadPeriod.h"
#include "features/recorder/RecordDataCenter.h"
#include "hub/ViewDataMessages.h"
#include "common/Language.h"
#include "libs/feedhub/AbsNewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "platform/gui/MessageBox.h"
#include "trade/TradeContainerWnd.h"
#include "ui/OptimizeServer.h"

namespace {

// 180 s of 500 ms ticks.
constexpr DWORD kWatchdogTicks = 360;

}  // namespace

void CMainFrame::SetFrameTimer(UINT_PTR id, UINT ms)
{
  m_mapTimers[id] = ms;
  if (GetSafeHwnd()) SetTimer(id, ms);
}

void CMainFrame::SetDrainPeriod(UINT_PTR id, UINT ms) { SetFrameTimer(id, ms); }

void CMainFrame::DrainDeferredHubMessages(bool bSlow)
{
  std::vector<T_DeferredHubMessage> entries = m_aDeferredHubMessages;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const T_DeferredHubMessage& a, const T_DeferredHubMessage& b) { return a.m_iOrder < b.m_iOrder; });
  for (const T_DeferredHubMessage& entry : entries)
  {
    if ((entry.m_uMsg == UM_ViewData_KLineBarUpdate) != bSlow) continue;
    auto same = [&](const T_DeferredHubMessage& e) {
      return e.m_uMsg == entry.m_uMsg && e.m_wParam == entry.m_wParam && e.m_lParam == entry.m_lParam &&
             e.m_iOrder == entry.m_iOrder;
    };
    if (auto it = std::find_if(m_aDeferredHubMessages.begin(), m_aDeferredHubMessages.end(), same);
        it != m_aDeferredHubMessages.end())
      m_aDeferredHubMessages.erase(it);
    // The frame's own handler of the message runs the hub routine; 0x515 and 0x518 are not dispatched.
    if (entry.m_uMsg != UM_ViewData_PublicFileUpdate && entry.m_uMsg != UM_ViewData_Level2Update)
      SendMessage(entry.m_uMsg, entry.m_wParam, entry.m_lParam);
  }
}

void CMainFrame::KillFrameTimer(UINT_PTR id)
{
  m_mapTimers.erase(id);
  if (GetSafeHwnd()) KillTimer(id);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case KTimerIdDataRecorder:
      if (m_pRecorder) m_pRecorder->CheckRequestTimeout();
      break;
    case KTimerIdQuoteWatchdog: OnQuoteWatchdog(); break;
    case KTimerIdNewsWatchdog: OnNewsWatchdog(); break;
    case KTimerIdFastDrain: DrainDeferredHubMessages(false); break;
    case KTimerIdSlowDrain: DrainDeferredHubMessages(true); break;
    case KTimerIdRetune: OnRetuneTimers(); break;
    case KTimerIdUpdater: OnUpdaterTimer(); break;
    case KTimerIdInitialPassword: OnInitialPasswordTimer(); break;
    case KTimerIdRankingWait: OnRankingWaitEnded(); break;
    case KTimerIdServerRanking:
      if (m_Env.GetRanking)
        if (COptimizeServer* ranking = m_Env.GetRanking()) ranking->OnPingTimeout(nIDEvent);
      break;
    default:
      break;  // other ids are ignored
  }
}

void CMainFrame::OnQuoteWatchdog()
{
  if (++m_dwQuoteWatchdog >= kWatchdogTicks) {
    KillFrameTimer(KTimerIdQuoteWatchdog);
    m_dwQuoteWatchdog = 0;
    MessageBox(GetLanguageText(L"MainFrm_4705_0", L"服务器不能正常提供服务, 请检查网络, 稍后重连..."), GetAppName(), MB_OK);
    return;
  }
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return;
  // The first connection that is connected and authenticated ends the watchdog.
  if (!AnyQuoteServer([](const CServerState& state) {
        return state.m_iConnected != 0 && state.m_eAuthState == EASAuthSuccessed;
      }))
    return;
  KillFrameTimer(KTimerIdQuoteWatchdog);
  m_dwQuoteWatchdog = 0;
  if (m_bConnectRequested) {
    m_bConnectRequested = 0;
    MessageBox(GetLanguageText(L"MainFrm_4739_0", L"连接成功!"), GetAppName(), MB_OK);
  }
}

void CMainFrame::OnNewsWatchdog()
{
  ++m_dwNewsWatchdog;
  // The news link reports as soon as it is up, whatever the quote servers' choice and watchdog are doing.
  const BOOL connected = m_Env.HasDocument && m_Env.HasDocument() && AnyNewsServerConnected();
  if (connected) {
    m_dwNewsWatchdog = 0;
    KillFrameTimer(KTimerIdNewsWatchdog);
    AfxMessageBox(GetLanguageText(L"MainFrm_4804_0", L"连接资讯服务器成功!"), MB_OK);
    return;
  }
  // The count advances by two on a tick without a connected server: the time-out comes after about 90 s.
  const DWORD compared = m_dwNewsWatchdog++;
  if (compared >= kWatchdogTicks) {
    m_dwNewsWatchdog = 0;
    KillFrameTimer(KTimerIdNewsWatchdog);
    AfxMessageBox(GetLanguageText(L"MainFrm_4811_0", L"连接资讯服务器超时！"), MB_OK);
  }
}

void CMainFrame::OnRetuneTimers()
{
  SetDrainPeriod(KTimerIdFastDrain, (UINT)m_pFastPeriod->Update());
  SetDrainPeriod(KTimerIdSlowDrain, (UINT)m_pSlowPeriod->Update());
}

void CMainFrame::OnUpdaterTimer()
{
  KillFrameTimer(KTimerIdUpdater);
  const std::vector<CString> args = m_Env.GetArguments ? m_Env.GetArguments() : std::vector<CString>();
  for (CString arg : args) {
    arg.Trim();
    if (arg.GetLength() > 255) arg = arg.Left(255);
    if (arg.IsEmpty() || arg.GetLength() < 7 || arg.Left(7).CompareNoCase(L"Update=") != 0) continue;
    // Started only when the updater is in the program's folder; a failure is not reported.
    StartUpdater(L"BackMode");
    return;
  }
}

void CMainFrame::OnInitialPasswordTimer()
{
  KillFrameTimer(KTimerIdInitialPassword);
  if (CTradeContainerWnd* trade = m_Env.GetTradeContainer ? m_Env.GetTradeContainer() : nullptr)
    if (trade->MustChangePassword() == 1) trade->WarnInitialPassword();
}
