#pragma once
// IStatusBarAlarms: what the status bar's alarm pane reads of the alarm centre, and IStatusBarAlarmSink, the way
// the centre's news reach the bar. The alarm centre implements the first; the main frame hands it to the bar
// (T_StatusBarEnv::GetAlarms), and the bar joins it as a sink while it exists.
//
// UI thread only.

#include "platform/core/String.h"

class IStatusBarAlarmSink
{
public:
  // The alarms were switched on or off.
  virtual void OnAlarmSwitched() = 0;
  // A hit of an instrument or an arbitrage model: its name as the bar shows it and the alarm's text. The texts
  // live only for the call.
  virtual void OnAlarmHit(const CString& name, const CString& text) = 0;

protected:
  ~IStatusBarAlarmSink() = default;
};

class IStatusBarAlarms
{
public:
  virtual bool IsAlarmSwitchedOn() const = 0;
  // Hits are prompted in the status bar: alarms on, prompts not suppressed and the status bar the prompt kind.
  virtual bool PromptsInStatusBar() const = 0;
  // A sink is told until it is removed or the centre goes (which lets go of its sinks); adding one twice or
  // removing one not added does nothing.
  virtual void AddStatusBarSink(IStatusBarAlarmSink* pSink) = 0;
  virtual void RemoveStatusBarSink(IStatusBarAlarmSink* pSink) = 0;

protected:
  ~IStatusBarAlarms() = default;
};
