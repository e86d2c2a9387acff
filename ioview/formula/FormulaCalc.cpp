/*
 * Finds the bars of a K-line series that meet one of five trading rules and lists their times.
 * CalcCostLines prepares the input for three of them: it averages each bar's prices, takes the
 * bar's share of recent volume as a weight and smooths the averages at four speeds into the cost
 * lines. The Find functions then walk the bars oldest first, testing each against itself and
 * earlier bars. The cost arrays passed to them must cover the same n bars. No state is kept
 * between calls.
 */
#include "ioview/formula/FormulaCalc.h"

#include <algorithm>
#include <vector>

#include "model/KLine.h"

namespace {

uint32_t TimeOf(const CKLine& k) { return (uint32_t)k.m_TimeCurrent.GetStored32(); }

// The window of w bars ending at i, or i + 1 bars while i is below w - 1.
int WindowEndingAt(int i, int w) { return i < w - 1 ? i + 1 : w; }

// Mean of VOL[j] / Q over the window of w bars ending at i.
float MeanTurnover(const CKLine* bars, int i, int w, float Q)
{
  float sum = 0;
  for (int j = i - w + 1; j <= i; ++j) sum += bars[j].m_fVolume / Q;
  return sum / (float)w;
}

}  // namespace

// A width outside 1 to n means the whole series; CalcCostLines relies on this at bar 0, where it
// passes a width of 0.
bool CFormulaCalc::TailVolumeSum(const CKLine* bars, int n, int w, float& out)
{
  out = 0;
  if (!bars || n < 1) return false;
  if (w < 1 || w > n) w = n;
  float sum = 0;
  for (int j = n - w; j < n; ++j) sum += bars[j].m_fVolume;
  out = sum;
  return true;
}

bool CFormulaCalc::TailAverage(const float* v, int n, int w, float& out)
{
  if (!v || n < 1 || w < 1) return false;
  if (w > n) w = n;
  float sum = 0;
  for (int j = n - w; j < n; ++j) sum += v[j];
  out = sum / (float)w;
  return true;
}

// The early windows are shorter: with w 3 the values 3, 5, 10, 6 give 3, 4, 6, 7. v and out must
// be different arrays, as later windows read v again.
bool CFormulaCalc::RunningAverage(const float* v, int n, int w, float* out)
{
  if (!v || !out || n < 1 || w < 1) return false;
  for (int k = 0; k < n; ++k) {
    const int count = std::min(k + 1, w);
    float sum = 0;
    for (int j = k - count + 1; j <= k; ++j) sum += v[j];
    out[k] = sum / (float)count;
  }
  return true;
}

bool CFormulaCalc::CalcCostLine(const float* src, int n, const float* share, float d, float* out)
{
  if (!src || n < 1 || !share || !out) return false;
  // Each value moves from the previous one towards src by the fraction share / d, so a smaller d
  // follows prices faster: a share of 0.1 closes 0.1 of the gap with d 1 and 0.8 with d 0.125. The
  // cap at 1 keeps the line from overshooting src.
  if (d == 0) d = 1;
  out[0] = src[0];
  for (int i = 1; i < n; ++i) {
    float f = share[i] / d;
    if (f > 1) f = 1;
    out[i] = f * src[i] + (1 - f) * out[i - 1];
  }
  return true;
}

bool CFormulaCalc::CalcCostLines(const CKLine* bars, int n, float* avg, float* share, float* cost1, float* cost8,
                                 float* cost4, float* cost2)
{
  if (!bars || n <= 1 || !avg || !share || !cost1 || !cost8 || !cost4 || !cost2) return false;
  for (int i = 0; i < n; ++i)
    avg[i] = (bars[i].m_fPriceOpen + bars[i].m_fPriceHigh + bars[i].m_fPriceLow + bars[i].m_fPriceClose) / 4;
  for (int i = 0; i < n; ++i) {
    // Bars 0 and 1 sum only their own volume, so their share is 1 if they traded. Later windows
    // hold min(i, 60) bars, bar i included. Without volume the share is 0 and the lines stay flat.
    const int w = std::min(i, 60);
    float s = 0;
    TailVolumeSum(bars, i + 1, w, s);
    share[i] = s != 0 ? bars[i].m_fVolume / s : 0;
  }
  return CalcCostLine(avg, n, share, 1, cost1) && CalcCostLine(avg, n, share, 0.125f, cost8) &&
         CalcCostLine(avg, n, share, 0.25f, cost4) && CalcCostLine(avg, n, share, 0.5f, cost2);
}

bool CFormulaCalc::FindPullUp(const CKLine* bars, int n, float Q, const float* cost1, const float* cost8,
                              const float* cost4, const float* cost2, CArray<uint32_t>& signals)
{
  if (!bars || n <= 1 || Q <= 0 || !cost1 || !cost8 || !cost4 || !cost2) return false;
  signals.RemoveAll();
  for (int i = 1; i < n; ++i) {
    const float c = bars[i].m_fPriceClose;
    bool top = true;
    for (int j = i - WindowEndingAt(i, 60) + 1; j <= i && top; ++j) top = c >= bars[j].m_fPriceClose;
    if (!top) continue;
    const float prev = bars[i - 1].m_fPriceClose;
    if (prev == 0 || !(c / prev > 1.03f)) continue;
    if (!(MeanTurnover(bars, i, WindowEndingAt(i, 20), Q) <= 0.04f)) continue;
    const int w = i < 20 ? i : 20;
    bool above = true;
    // From bar 20 on this covers 21 bars. CalcCostLines makes all lines equal at bars 0 and 1, so
    // the strict comparison fails while either is in reach, and the first possible signal is bar
    // 22.
    for (int j = i - w; j <= i && above; ++j) above = cost2[j] > cost1[j] && cost8[j] > cost1[j];
    if (!above) continue;
    if (cost1[i] == 0 || !(c / cost1[i] <= 1.6f)) continue;
    signals.Add(TimeOf(bars[i]));
    i += 5;  // the five bars after a signal are not examined
  }
  return true;
}

bool CFormulaCalc::FindWashout(const CKLine* bars, int n, float Q, const float* cost1, const float* cost8,
                               const float* cost4, const float* cost2, CArray<uint32_t>& signals)
{
  if (!bars || n <= 1 || Q <= 0 || !cost1 || !cost8 || !cost4 || !cost2) return false;
  signals.RemoveAll();
  std::vector<float> volumes(10), running(10);
  for (int i = 1; i < n; ++i) {
    const float c = bars[i].m_fPriceClose;
    const int w10 = WindowEndingAt(i, 10);
    const int first = i - w10 + 1;
    bool quiet = false;
    for (int j = first; j <= i && !quiet; ++j) quiet = bars[j].m_fVolume / Q < 0.015f;
    if (!quiet) continue;
    bool shrinking = MeanTurnover(bars, i, w10, Q) < 0.025f;
    if (!shrinking) {
      for (int k = 0; k < w10; ++k) volumes[(size_t)k] = bars[first + k].m_fVolume;
      RunningAverage(volumes.data(), w10, w10, running.data());
      int below = 0;
      // Each volume is compared with the average from the window's first bar up to itself: 10, 9,
      // 8 against 10, 9.5, 9 gives 2. The first is never below its own average, so 7 needs a
      // window of at least 8 bars.
      for (int k = 0; k < w10; ++k) below += volumes[(size_t)k] < running[(size_t)k] ? 1 : 0;
      shrinking = below >= 7;
    }
    if (!shrinking) continue;
    float highest = 0;
    for (int j = first; j <= i; ++j) highest = std::max(highest, bars[j].m_fPriceClose);
    if (c < highest) continue;
    const int w20 = WindowEndingAt(i, 20);
    int underCost = 0;
    for (int j = i - w20 + 1; j <= i; ++j) underCost += bars[j].m_fPriceClose < cost1[j] ? 1 : 0;
    if (underCost > 4) continue;
    if (cost8[i] == 0 || !(c / cost8[i] < 1.1f)) continue;
    if (cost1[i] == 0 || !(c / cost1[i] < 1.3f)) continue;
    const int w30 = i < 30 ? i : 30;
    bool above = true;
    for (int j = i - w30; j <= i && above; ++j) above = cost2[j] > cost1[j];
    if (!above) continue;
    signals.Add(TimeOf(bars[i]));
    i += 10;
  }
  return true;
}

bool CFormulaCalc::FindLimitUp(const CKLine* bars, int n, float Q, CArray<uint32_t>& signals)
{
  if (!bars || n <= 1 || Q <= 0) return false;
  signals.RemoveAll();
  for (int i = 1; i < n; ++i) {
    const float c = bars[i].m_fPriceClose;
    const float prev = bars[i - 1].m_fPriceClose;
    if (prev == 0 || !(c / prev >= 1.099f)) continue;
    if (!(bars[i].m_fAmount > 40000000.0f)) continue;
    float s3 = 0;
    TailVolumeSum(bars, i + 1, 3, s3);
    // From bar 2 on this asks for more than 1.5 times the three-bar mean, the bar itself included:
    // volumes 100, 100, 400 give 1200 / 600 = 2.
    if (s3 == 0 || !(bars[i].m_fVolume * 3 / s3 > 1.5f)) continue;
    const float r = i >= 20 ? bars[i - 20].m_fPriceClose : bars[0].m_fPriceClose;
    if (r == 0 || !(c / r < 1.7f)) continue;
    if (!(Q < 500000000.0f)) continue;
    if (!(bars[i].m_fVolume / Q >= 0.04f)) continue;
    signals.Add(TimeOf(bars[i]));
  }
  return true;
}

bool CFormulaCalc::FindResilient(const CKLine* bars, int n, float A, float B, float Q, const float* cost1,
                                 const float* cost8, const float* cost4, const float* cost2, CArray<uint32_t>& signals)
{
  if (!bars || n <= 0 || !cost1 || !cost8 || !cost4 || !cost2) return false;
  signals.RemoveAll();
  for (int i = 1; i < n; ++i) {
    const float c = bars[i].m_fPriceClose;
    if (!(c >= cost8[i] && cost8[i] > cost4[i] && cost4[i] > cost2[i])) continue;
    // A and B are the same for every bar, so a B of 0 leaves the list empty while the call still
    // returns true.
    if (B == 0 || !(A / B < 0.98f)) continue;
    const float prev = bars[i - 1].m_fPriceClose;
    if (prev == 0 || !(c / prev > 1.03f)) continue;
    if (Q == 0 || !(bars[i].m_fVolume / Q > 0.05f)) continue;
    signals.Add(TimeOf(bars[i]));
  }
  return true;
}

bool CFormulaCalc::CrossBelow(float a, float b, float now, float prev, bool& out)
{
  out = a > now && b <= prev;
  return true;
}

bool CFormulaCalc::CalcLowOscillator(const CKLine* bars, int n, float& out)
{
  out = 0;
  if (!bars || n <= 4) return false;
  const int N = n - 1;
  const int w = std::min(45, n);
  float sum = 0;
  for (int t = N; t >= N - 2; --t) {
    float low = bars[t].m_fPriceLow, high = bars[t].m_fPriceHigh;
    for (int j = std::max(0, t - w + 1); j <= t; ++j)
      if (bars[j].m_fPriceLow != 0 && bars[j].m_fPriceHigh != 0) {
        low = std::min(low, bars[j].m_fPriceLow);
        high = std::max(high, bars[j].m_fPriceHigh);
      }
    if (low == 0) return false;
    // The reading is the close's height above the window low as a negative percentage of the
    // range: low 10, high 20 and close 12 give -20.
    sum += (low - bars[t].m_fPriceClose) / (high - low) * 100;
  }
  out = sum / 3;
  return true;
}

bool CFormulaCalc::IsOversoldRebound(const CKLine* bars, int n, bool& hit)
{
  hit = false;
  if (!bars || n <= 4) return false;
  const int N = n - 1;
  float amt5 = 0, vol5 = 0;
  for (int j = N - 4; j <= N; ++j) {
    amt5 += bars[j].m_fAmount;
    vol5 += bars[j].m_fVolume;
  }
  amt5 /= 5;
  vol5 /= 5;
  const int wl = std::min(125, n);
  float amtL = 0, volL = 0;
  for (int j = n - wl; j < n; ++j) {
    amtL += bars[j].m_fAmount;
    volL += bars[j].m_fVolume;
  }
  amtL /= (float)wl;
  volL /= (float)wl;
  if (vol5 == 0 || volL == 0) return false;
  const float h = amt5 / vol5 / 100;
  if (h == 0) return false;
  const float m = amtL / volL / 100;
  const float dev = (h - m) / h;
  float now = 0, prev = 0;
  // The second call drops the newest bar to get the previous reading, so a result needs at least 6
  // bars.
  if (!CalcLowOscillator(bars, n, now) || !CalcLowOscillator(bars, n - 1, prev)) return false;
  bool cross = false;
  // The cross is a fall from -5 or higher to below -5: -4 then -7 counts, -6 then -7 does not.
  CrossBelow(-5, -5, now, prev, cross);
  // A short mean h of 10 against a long mean m of 15 gives a dev of -0.5 and passes.
  hit = cross && dev < -0.4f;
  return true;
}

bool CFormulaCalc::FindOversoldRebound(const CKLine* bars, int n, CArray<uint32_t>& signals)
{
  signals.RemoveAll();
  for (int p = 0; bars && p < n; ++p) {
    bool hit = false;
    // Each bar is judged on the series cut after it, so later bars can't change a signal; prefixes
    // too short to judge are passed over.
    if (CFormulaCalc::IsOversoldRebound(bars, p + 1, hit) && hit) signals.Add(TimeOf(bars[p]));
  }
  return true;
}
