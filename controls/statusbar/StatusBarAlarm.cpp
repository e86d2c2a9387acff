// The status bar's alarm pane as a sink of the alarm centre: the on/off icon, the repaint when the switch
// changes, and the balloons of hits prompted in the status bar.

#include "common/Language.h"
#include "controls/statusbar/StatusBarEx.h"

IStatusBarAlarms* CStatusBarEx::AlarmCenter() const { return m_Env.GetAlarms ? m_Env.GetAlarms() : nullptr; }

void CStatusBarEx::JoinAlarmCenter()
{
  if (m_pAlarmCenter) return;
  m_pAlarmCenter = AlarmCenter();
  if (m_pAlarmCenter) m_pAlarmCenter->AddStatusBarSink(this);
}

void CStatusBarEx::LeaveAlarmCenter()
{
  // Only a centre still the hub's: one that went before the bar has let go of its sinks.
  if (m_pAlarmCenter && AlarmCenter() == m_pAlarmCenter) m_pAlarmCenter->RemoveStatusBarSink(this);
  m_pAlarmCenter = nullptr;
}

int CStatusBarEx::GetAlarmIcon() const
{
  const IStatusBarAlarms* center = AlarmCenter();
  if (!center) return -1;
  return center->IsAlarmSwitchedOn() ? 1 : 2;
}

void CStatusBarEx::OnAlarmSwitched()
{
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CStatusBarEx::OnAlarmHit(const CString& name, const CString& text)
{
  const IStatusBarAlarms* center = AlarmCenter();
  if (!center || !center->PromptsInStatusBar()) return;
  CPoint corner = m_paneAlarm.m_rect.TopLeft();
  if (GetSafeHwnd()) ClientToScreen(&corner);
  CloseBalloonsNow();
  ShowBalloonAt(GetLanguageText(L"StatusBarEx_2801_0", L"预警"), CString::Formatted(L"%s [%s]", name.GetString(), text.GetString()), 1,
                corner);
}
