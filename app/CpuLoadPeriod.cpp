/*
 * Turns two successive samples of process CPU time and the millisecond clock into a timer period:
 * Start stores the first sample, and Update measures against the stored one.
 */
#include "app/CpuLoadPeriod.h"

#include "platform/core/Clock.h"
#include "platform/core/ProcessTimes.h"

CCpuLoadPeriod::CCpuLoadPeriod(int initial, int minimum, int maximum)
    : m_iPeriod(initial), m_iDefault(initial), m_iMinimum(minimum), m_iMaximum(maximum)
{
}

void CCpuLoadPeriod::Start()
{
  m_dwClock = timeGetTime();
  int64_t kernel = 0, user = 0;
  if (platform::GetCurrentProcessTimes(kernel, user)) {
    m_llKernel = kernel;
    m_llUser = user;
  }
}

int CCpuLoadPeriod::Update(int& cpuMs, int& elapsedMs)
{
  cpuMs = 0;
  elapsedMs = 0;
  const int64_t kernelBefore = m_llKernel;
  const int64_t userBefore = m_llUser;
  int64_t kernel = 0, user = 0;
  // The stored sample stays as it was here, so the next successful call measures over the longer
  // span.
  if (!platform::GetCurrentProcessTimes(kernel, user)) {
    m_iPeriod = m_iDefault;
    return m_iPeriod;
  }
  m_llKernel = kernel;
  m_llUser = user;
  // 10000 units of 100 ns make one millisecond.
  cpuMs = (int)(((kernel - kernelBefore) + (user - userBefore)) / 10000);

  const DWORD clockBefore = m_dwClock;
  const DWORD now = timeGetTime();
  m_dwClock = now;
  if (clockBefore == 0) {
    m_iPeriod = m_iDefault;
    return m_iPeriod;
  }
  // Unsigned difference: a wrap of the millisecond clock is handled.
  elapsedMs = (int)(DWORD)(now - clockBefore);
  if (elapsedMs <= 0) {
    m_iPeriod = m_iDefault;
    return m_iPeriod;
  }
  const float share = (float)cpuMs / (float)elapsedMs;
  const int range = m_iMaximum - m_iMinimum;
  if (range == 0) {
    m_iPeriod = m_iDefault;
    return m_iPeriod;
  }
  // With limits of 1000 and 5000, 50 ms of CPU time in 200 ms is a share of 0.25 and gives 2000.
  m_iPeriod = m_iMinimum + (int)((float)range * share);
  return m_iPeriod;
}
