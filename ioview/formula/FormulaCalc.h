#pragma once
// CFormulaCalc: the computations behind the K-line chart's expert-trade signals: four moving-cost lines from
// prices and relative volume, and five rules that mark the bars where a pattern occurs. Works on the caller's
// bars and buffers; keeps nothing between calls; any thread.
//
// Sums and means are single precision, accumulated in the order stated at each operation, so results are
// the same on every machine. A rule empties `signals`, appends the time of every marked bar and returns true;
// with unusable input it returns false and leaves `signals` as it was.
//
// Every operation reads the first n bars of the array it is given, so rule 5 examines each prefix in place
// (no copy per bar): its time grows linearly with the number of bars.

#include <cstdint>

#include "platform/core/Array.h"

class CKLine;

class CFormulaCalc
{
public:
  virtual ~CFormulaCalc() = default;

  // avg (O+H+L+C)/4; share = volume / volume of the window of up to 60 bars ending at the bar; cost1, cost8,
  // cost4, cost2 with the divisors 1, 0.125, 0.25 and 0.5. False for no bars, n <= 1 or a missing buffer.
  static bool CalcCostLines(const CKLine* bars, int n, float* avg, float* share, float* cost1, float* cost8,
                            float* cost4, float* cost2);

  // Rule 1 "主力拉升" (five bars skipped after a signal).
  static bool FindPullUp(const CKLine* bars, int n, float Q, const float* cost1, const float* cost8, const float* cost4,
                         const float* cost2, CArray<uint32_t>& signals);
  // Rule 2 "主力洗盘" (ten bars skipped after a signal).
  static bool FindWashout(const CKLine* bars, int n, float Q, const float* cost1, const float* cost8,
                          const float* cost4, const float* cost2, CArray<uint32_t>& signals);
  // Rule 3 "游击涨停".
  static bool FindLimitUp(const CKLine* bars, int n, float Q, CArray<uint32_t>& signals);
  // Rule 4 "抗跌强庄" with the reference values A and B.
  static bool FindResilient(const CKLine* bars, int n, float A, float B, float Q, const float* cost1,
                            const float* cost8, const float* cost4, const float* cost2, CArray<uint32_t>& signals);
  // Rule 5 "超跌反弹": every bar p judged on the first p + 1 bars. Always true.
  static bool FindOversoldRebound(const CKLine* bars, int n, CArray<uint32_t>& signals);

  // Sum of the volumes of the last w of the first n bars (w < 1 or w > n: all n).
  static bool TailVolumeSum(const CKLine* bars, int n, int w, float& out);
  // Mean of the last w of the first n values (w > n: n). False for no values, n < 1 or w < 1.
  static bool TailAverage(const float* v, int n, int w, float& out);
  // out[k] = mean of the min(k + 1, w) values ending at k.
  static bool RunningAverage(const float* v, int n, int w, float* out);
  // out[0] = src[0]; out[i] = f·src[i] + (1 − f)·out[i − 1] with f = share[i] / d lowered to 1 (d 0 counts 1).
  static bool CalcCostLine(const float* src, int n, const float* share, float d, float* out);
  // Mean of the low oscillator at the last three of the first n bars (0 on the lowest low, −100 on the highest
  // high of a 45-bar window). False for n <= 4 or a zero low.
  static bool CalcLowOscillator(const CKLine* bars, int n, float& out);
  // The rebound pattern at the newest of the first n bars.
  static bool IsOversoldRebound(const CKLine* bars, int n, bool& hit);
  // out = a > now and b <= prev.
  static bool CrossBelow(float a, float b, float now, float prev, bool& out);
};
