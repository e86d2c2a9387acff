#pragma once
// Day-bar fixtures of the analysis tests: a deterministic walk of n bars from 2025-01-02 on, one bar per
// calendar day, prices around 10 with a volume per bar.

#include <cmath>

#include "model/GmtTime.h"
#include "model/KLine.h"
#include "platform/core/Array.h"

namespace analysistest {

inline void MakeDayBars(int n, CArray<CKLine>& out, float base = 10.0f)
{
  out.RemoveAll();
  const CGmtTime first(2025, 1, 2, 0, 0, 0);
  for (int i = 0; i < n; ++i)
  {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(first.GetTime() + (int64_t)i * 86400);
    const float mid = base + 2.0f * std::sin(i * 0.05f) + 0.5f * std::sin(i * 0.31f);
    k.m_fPriceOpen = mid - 0.05f;
    k.m_fPriceClose = mid + 0.05f;
    k.m_fPriceHigh = mid + 0.2f + 0.1f * (float)(i % 3);
    k.m_fPriceLow = mid - 0.2f - 0.1f * (float)(i % 2);
    k.m_fPriceAvg = mid;
    k.m_fVolume = 1000.0f + 37.0f * (float)(i % 11);
    k.m_fAmount = k.m_fVolume * mid;
    out.Add(k);
  }
}

}  // namespace analysistest
