// The status bar's alarm pane as the alarm centre's listener: the on/off icon, the repaint when the switch
// changes, and the balloons of hits prompted in the status bar.

#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/statusbar/StatusBarEx.h"
#include "features/alarms/AlarmCenter.h"
#include "features/alarms/Arbitrage.h"
#include "hub/ViewData.h"
#include "model/Merch.h"

CAlarmCenter* CStatusBarEx::AlarmCenter() const
{
  CViewData* hub = Hub();
  return hub ? hub->GetAlarmCenter() : nullptr;
}

void CStatusBarEx::JoinAlarmCenter()
{
  if (m_pAlarmCenter) return;
  m_pAlarmCenter = AlarmCenter();
  if (m_pAlarmCenter) m_pAlarmCenter->AddAlarmNotify(this);
}

void CStatusBarEx::LeaveAlarmCenter()
{
  // Only a centre still the hub's: one that went before the bar has let go of its listeners.
  if (m_pAlarmCenter && AlarmCenter() == m_pAlarmCenter) m_pAlarmCenter->RemoveAlarmNotify(this);
  m_pAlarmCenter = nullptr;
}

int CStatusBarEx::GetAlarmIcon() const
{
  const CAlarmCenter* center = AlarmCenter();
  if (!center) return -1;
  return center->IsAlarmOn() ? 1 : 2;
}

void CStatusBarEx::OnAlarmChanged(void*, int type)
{
  if ((type == EACAlarmOn || type == EACAlarmOff) && GetSafeHwnd())
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CStatusBarEx::ShowAlarmBalloon(const CString& name, const CString& text)
{
  const CAlarmCenter* center = AlarmCenter();
  if (!center || !center->IsAlarmOn() || center->IsNoPrompt() || center->GetPromptType() != CAlarmCenter::KPromptStatusBar)
    return;
  CPoint corner = m_paneAlarm.m_rect.TopLeft();
  if (GetSafeHwnd()) ClientToScreen(&corner);
  CloseBalloonsNow();
  ShowBalloonAt(GetLanguageText(L"StatusBarEx_2801_0", L"预警"), CString::Formatted(L"%s [%s]", name.GetString(), text.GetString()), 1,
                corner);
}

void CStatusBarEx::OnMerchAlarm(CMerch* merch, const CString& text)
{
  if (merch) ShowAlarmBalloon(CUtilTool::GetMerchName(merch, 0), text);
}

void CStatusBarEx::OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text)
{
  if (arbitrage) ShowAlarmBalloon(arbitrage->GetName(), text);
}
