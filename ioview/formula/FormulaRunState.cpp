#include "ioview/formula/FormulaRunState.h"

#include <algorithm>
#include <cstring>

float* CFormulaRunState::T_Column::Reserve(int count)
{
  count = std::max(count, 1);
  if (count <= capacity) return values.get();
  // Room for a sixteenth more and at least 256 bars: the next bars of a live chart fit without a copy.
  const int grown = count + std::max(count / 16, 256);
  std::unique_ptr<float[]> larger(new float[(size_t)grown]());
  if (values) std::memcpy(larger.get(), values.get(), sizeof(float) * (size_t)capacity);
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
}
