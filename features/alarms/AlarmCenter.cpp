#include "features/alarms/AlarmCenter.h"

CAlarmCenter::CAlarmCenter(CViewData* viewData) : m_pViewData(viewData) {}

CAlarmCenter::~CAlarmCenter() = default;

bool CAlarmCenter::GetArbitrageAlarm(const T_Arbitrage* arbitrage, T_AlarmCondition& out) const
{
  if (arbitrage == nullptr)
    return false;
  auto it = m_mapArbitrageAlarms.find(arbitrage);
  if (it == m_mapArbitrageAlarms.end())
    return false;
  out = it->second;
  return true;
}

void CAlarmCenter::AddAlarmNotify(CAlarmNotify* notify)
{
  if (notify == nullptr)
    return;
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == notify)
      return;
  m_aNotifies.Add(notify);
}

void CAlarmCenter::RemoveAlarmNotify(CAlarmNotify* notify)
{
  if (notify == nullptr)
    return;
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
  {
    if (m_aNotifies[i] == notify)
    {
      m_aNotifies.RemoveAt(i);
      return;
    }
  }
}
