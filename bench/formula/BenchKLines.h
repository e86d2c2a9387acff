#pragma once
// Synthetic day bars of the benchmarks: a random walk from a seeded generator, one bar a calendar day from
// the first time on.
#include <algorithm>
#include <cstdint>

#include "model/KLine.h"
#include "platform/core/Array.h"

inline CArray<CKLine> MakeBenchKLines(int n, unsigned seed, CGmtTime first)
{
  CArray<CKLine> bars;
  bars.SetSize(n);
  unsigned r = seed * 2654435761u + 1;
  float price = 20.0f + (float)(seed % 50);
  for (int i = 0; i < n; ++i) {
    r = r * 1664525u + 1013904223u;
    price = std::max(1.0f, price + ((float)(r >> 8 & 0xFFFF) / 65535.0f - 0.5f) * 0.4f);
    CKLine& k = bars[i];
    k.m_TimeCurrent = first + CGmtTimeSpan((int64_t)i * 86400);
    k.m_fPriceOpen = price - 0.05f;
    k.m_fPriceClose = price;
    k.m_fPriceHigh = price + 0.2f;
    k.m_fPriceLow = price - 0.25f;
    k.m_fVolume = (float)(1000 + (r >> 20));
  }
  return bars;
}
