// The Y-axis label values of the chart views: the automatic even-step scale, the user's fixed step and the
// integer roundings of volume-like axes. Pure functions of their arguments apart from the view's merchandise
// decimals and axis parameters.

#include <cmath>

#include "ioview/IoViewChart.h"
#include "model/Merch.h"

namespace {

// The automatic step for a value range, 0 when the range is too wide for the table.
float AutoStep(float diff, float unit)
{
  if (diff >= 1.0f) {
    static const struct {
      float below;
      float step;
    } table[] = {{2, 0.2f},      {5, 0.5f},      {10, 1},        {20, 2},       {50, 5},
                 {100, 10},      {200, 20},      {500, 50},      {1000, 100},   {2000, 200},
                 {4000, 400},    {8000, 800},    {16000, 1600}};
    for (const auto& row : table)
      if (diff < row.below) return row.step;
    return 0.0f;
  }
  static const struct {
    float below;  // in price units
    float step;
  } table[] = {{10, 1}, {20, 2}, {50, 5}, {100, 10}, {200, 20}, {400, 40}, {800, 80}, {1600, 160}};
  for (const auto& row : table)
    if (diff < row.below * unit) return row.step * unit;
  return 0.0f;
}

// Thins a list of more than four labels: odd counts lose every second value, even counts are rebuilt with a
// wider step from the first value.
void ReduceScales(CArray<float>& out, float fMax)
{
  while (out.GetSize() > 4) {
    if (out.GetSize() % 2 == 1) {
      for (INT_PTR i = out.GetSize() - 1; i >= 0; i--)
        if (i % 2 == 1) out.RemoveAt(i);
      continue;
    }
    const float b = out[0];
    const float base = out[1] - out[0];
    CArray<float> rebuilt;
    for (float m = 1.5f;; m += 0.5f) {
      const float s = base * m;
      rebuilt.RemoveAll();
      float v = b;
      while (rebuilt.GetSize() <= 4) {
        if (v > fMax) {
          rebuilt.Add(fMax);
          break;
        }
        rebuilt.Add(v);
        v += s;
      }
      if (s <= 0.0f || rebuilt[rebuilt.GetSize() - 1] + s >= fMax) break;
    }
    out.Copy(rebuilt);
    break;
  }
}

int PowerOfTen(int digits)
{
  int p = 1;
  for (int i = 1; i < digits; i++) p *= 10;
  return p;
}

}  // namespace

BOOL CIoViewChart::CalcAxisScalesFor(float fMin, float fMax, CArray<float>& out, BOOL bReduce, int iDecimals)
{
  out.RemoveAll();
  if (fMin <= 0.0f || fMax <= 0.0f || fMax <= fMin) return FALSE;
  const float unit = (float)std::pow(10.0, -iDecimals);
  float step = AutoStep(fMax - fMin, unit);
  if (step <= 0.0f) return FALSE;
  // Integers from here: the step and the bounds scaled by a power of ten.
  double f = 1.0;
  double scaledStep = step;
  while (scaledStep < 1.0 - 1e-6) {
    scaledStep *= 10.0;
    f *= 10.0;
  }
  const long long istep = (long long)(scaledStep + 1e-6);
  if (istep <= 0) return FALSE;
  const double smin = f * fMin;
  const double smax = f * fMax;
  const double eps = 1e-4;
  long long t = ((long long)smin / istep) * istep;
  while (t < smin - eps) t += istep;
  for (; t <= smax + eps; t += istep) out.Add((float)(t / f));
  if (bReduce && out.GetSize() > 4) ReduceScales(out, fMax);
  if (!out.IsEmpty() && out[out.GetSize() - 1] < fMax) out.Add(fMax);
  return TRUE;
}

BOOL CIoViewChart::CalcAxisScales(float fMin, float fMax, CArray<float>& out, BOOL bReduce)
{
  const int decimals = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  return CalcAxisScalesFor(fMin, fMax, out, bReduce, decimals);
}

BOOL CIoViewChart::CalcUserAxisScales(float fMin, float fMax, CArray<float>& out)
{
  if (!m_KLineBParam.m_bUseYClip || !(m_KLineBParam.m_fUseDefYClip > 0.0f)) return FALSE;
  out.RemoveAll();
  // Summed in double and kept to the step's own precision, so 9.8 + 3 x 0.5 reads 11.3.
  double v = fMin;
  out.Add(fMin);
  while (v < fMax) {
    v += m_KLineBParam.m_fUseDefYClip;
    v = std::round(v * 1e6) / 1e6;
    out.Add((float)v);
  }
  if (out[out.GetSize() - 1] > fMax && m_pRegionMain) m_KLineBParam.m_fTopValue = out[out.GetSize() - 1];
  return TRUE;
}

int CIoViewChart::DigitCount(int n)
{
  if (n < 0) return -1;
  int digits = 0;
  while (n > 0) {
    digits++;
    n /= 10;
  }
  return digits;
}

int CIoViewChart::RoundDownToHalfStep(int n)
{
  if (n < 0) return -1;
  const int digits = DigitCount(n);
  const int p = PowerOfTen(digits);
  const int lead = n / p;
  if (digits < 2 || (n % p) * 10 / p < 5) return lead * p;
  return lead * p + p / 2;
}

int CIoViewChart::RoundUpToStep(int n, int ref)
{
  if (n < 0 || ref < 0) return -1;
  const int p = PowerOfTen(DigitCount(ref));
  return p * ((n + p) / p);
}
