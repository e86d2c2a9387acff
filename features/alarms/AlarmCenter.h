#pragma once
// CAlarmCenter: watches the live prices of the instruments and arbitrage models the user set alarms on
// and tells its CAlarmNotify listeners. One per data hub. Runs on the UI thread.
//
// So far the centre keeps its listeners and answers for arbitrage alarms, of which it holds none yet.

#include <map>

#include "features/alarms/AlarmNotify.h"
#include "platform/core/Array.h"

class CViewData;

class CAlarmCenter
{
public:
  explicit CAlarmCenter(CViewData* viewData);
  virtual ~CAlarmCenter();

  // False when arbitrage is null or no arbitrage alarm is held for it; else true and a copy in out.
  bool GetArbitrageAlarm(const T_Arbitrage* arbitrage, T_AlarmCondition& out) const;

  // Appends unless null or already present; removes the first occurrence.
  void AddAlarmNotify(CAlarmNotify* notify);
  void RemoveAlarmNotify(CAlarmNotify* notify);

protected:
  CViewData* m_pViewData = nullptr;  // not owned
  CArray<CAlarmNotify*, CAlarmNotify*> m_aNotifies;  // registration order; not owned
  // Keys point into the arbitrage manager's model list.
  std::map<const T_Arbitrage*, T_AlarmCondition> m_mapArbitrageAlarms;
};
