#include "ioview/formula/FormulaRunState.h"

#include <algorithm>
#include <atomic>
#include <cstring>

float* CFormulaRunState::T_Column::Reserve(int count)
{
  count = std::max(count, 1);
  if (count <= capacity) return values.get();
  // Room for half as many more and at least 256 bars: the next bars of a live chart fit without a copy
  // (a copy of every kept column stalls the push that makes it; with an eighth more, copies and first
  // touches of the new pages cost a push on 100,000 bars about 1 us on average). The kept values are
  // copied and only the new room is zeroed.
  const int grown = count + std::max(count / 2, 256);
  std::unique_ptr<float[]> larger(new float[(size_t)grown]);
  const int kept = values ? capacity : 0;
  if (kept > 0) std::memcpy(larger.get(), values.get(), sizeof(float) * (size_t)kept);
  std::fill(larger.get() + kept, larger.get() + grown, 0.0f);
  values = std::move(larger);
  capacity = grown;
  return values.get();
}

void CFormulaRunState::Reset()
{
  steps.clear();
  dataColumns.clear();
  constColumns.clear();
  lines.clear();
  bars.clear();
  barsFilled = 0;
  ready = false;
  text.clear();
  paramNames.clear();
  paramValues.clear();
  merch = nullptr;
  barCount = 0;
  samples.clear();
  m_result.reset();
  m_compute.reset();
  m_lastWentOn = false;
  m_lastFirstBar = 0;
  m_lastBarsComputed = 0;
  m_lastRunSerial = 0;
}

uint64_t CFormulaRunState::NextRunSerial()
{
  static std::atomic<uint64_t> serial{0};
  return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}
