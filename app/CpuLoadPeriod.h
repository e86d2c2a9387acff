#pragma once
// CCpuLoadPeriod: one adaptive timer period of the main frame. Update measures the share of CPU time the
// process used since the last sample and maps it linearly onto [minimum, maximum]: the busier the process,
// the longer the period. A share above 1 (several processors) gives a period above the maximum; there is no
// clamping. Without a valid measurement (first sample, no elapsed time, unreadable process times, empty
// range) the default (initial) period is used.
//
// Clocks: timeGetTime and the process times of the platform layer (both replaceable by tests).
// UI thread.

#include "platform/core/WinTypes.h"

class CCpuLoadPeriod
{
public:
  CCpuLoadPeriod(int initial, int minimum, int maximum);

  // The first sample.
  void Start();
  // The new period (ms); cpuMs and elapsedMs are set to 0 first and filled as far as the computation gets.
  int Update(int& cpuMs, int& elapsedMs);
  int Update()
  {
    int cpu = 0, elapsed = 0;
    return Update(cpu, elapsed);
  }

  int GetPeriod() const { return m_iPeriod; }
  int GetDefaultPeriod() const { return m_iDefault; }
  int GetMinimum() const { return m_iMinimum; }
  int GetMaximum() const { return m_iMaximum; }

private:
  int m_iPeriod;
  int m_iDefault;
  int m_iMinimum;
  int m_iMaximum;
  int64_t m_llKernel = 0;  // 100 ns units
  int64_t m_llUser = 0;
  DWORD m_dwClock = 0;     // timeGetTime of the last sample; 0: none yet
};
