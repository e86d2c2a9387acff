#include "ioview/analysis/ChouMaCalc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

bool T_ChouMaCalcParam::IsValid() const
{
  if (m_iAlgorithm != 0 && m_iAlgorithm != 1) return false;
  if (!(m_fTradeRateRatio >= KMinRatio && m_fTradeRateRatio <= KMaxRatio)) return false;
  return m_iDivide >= KMinDivide && m_iDivide <= KMaxDivide;
}

namespace {

// v[0..n) *= keep, eight at a time so the compiler can keep the block in vector registers.
void DecayChouMaLevels(float* __restrict v, int n, float keep)
{
  int i = 0;
  for (; i + 8 <= n; i += 8)
  {
    float block[8];
    for (int j = 0; j < 8; ++j) block[j] = v[i + j] * keep;
    for (int j = 0; j < 8; ++j) v[i + j] = block[j];
  }
  for (; i < n; ++i) v[i] *= keep;
}

// One bar's walk step over plain float arrays: decay of the held chips, the bar's volume spread over its
// levels, decay of the snapshots already taken.
struct T_ChouMaWalk
{
  int iAlgorithm = 0;
  float fRatio = 1.0f;
  float fDefaultRate = 0.0f;
  float fShareBase = 0.0f;
  float fLowest = 0.0f;
  float fWidth = 0.0f;
  int iLevels = 0;
  std::vector<float> main;
  // Snapshots already passed in the walk and the decay each has had since: a snapshot only decays, so its
  // levels are scaled once at the end instead of at every bar.
  std::vector<std::pair<std::vector<float>*, double>> taken;

  // The level of a price; false when it cannot be formed (no width, a value that is not a number).
  bool LevelOf(float fPrice, int& iLevel) const
  {
    const float f = (fPrice - fLowest) / fWidth;
    if (!std::isfinite(f) || f < 0.0f) return false;
    iLevel = f >= (float)INT32_MAX ? INT32_MAX : (int)f;
    return true;
  }

  void Apply(const CKLine& bar)
  {
    // A flat price range has no levels to place anything on: nothing at all happens.
    if (!(fWidth > 0.0f) || !std::isfinite(fWidth)) return;
    const float fVolume = bar.m_fVolume;
    int hi = 0, lo = 0;
    if (!LevelOf(bar.m_fPriceHigh, hi) || !LevelOf(bar.m_fPriceLow, lo)) return;
    if (hi < lo) std::swap(hi, lo);
    const int last = iLevels - 1;
    if (iAlgorithm == 0 && hi > last) hi = last;
    if (lo > last) lo = last;
    if (hi < lo) hi = lo;
    const float fPerLevel = fVolume / (float)(hi - lo + 1);
    if (!(fPerLevel > 0.0f)) return;

    float t = fShareBase > 1.0f ? fVolume / fShareBase : fDefaultRate;
    t *= fRatio;
    if (!(t > 0.0f)) t = 0.0001f;
    if (t >= 1.0f) t = 0.999f;
    const float keep = 1.0f - t;

    float* v = main.data();
    DecayChouMaLevels(v, iLevels, keep);

    if (iAlgorithm == 1)
    {
      const int m = (hi + lo) / 2;
      const int nLow = m - lo + 1;
      const int nHigh = hi - m + 1;
      const float uLow = (fVolume / 2.0f) / (float)(nLow * (nLow + 1) / 2);
      const float uHigh = (fVolume / 2.0f) / (float)(nHigh * (nHigh + 1) / 2);
      // Levels beyond the last (a bar whose high lies on the highest high) hand their share to the last
      // level, so the whole bar is placed.
      const int lowEnd = std::min(m, last);
      for (int l = lo; l <= lowEnd; ++l) v[l] += (float)(l - lo + 1) * uLow;
      for (int l = lowEnd + 1; l <= m; ++l) v[last] += (float)(l - lo + 1) * uLow;
      const int highEnd = std::min(hi, last);
      for (int l = m; l <= highEnd; ++l) v[l] += (float)(hi - l + 1) * uHigh;
      for (int l = std::max(m, highEnd + 1); l <= hi; ++l) v[last] += (float)(hi - l + 1) * uHigh;
    }
    else
    {
      for (int l = lo; l <= hi; ++l) v[l] += fPerLevel;
    }

    for (auto& snapshot : taken) snapshot.second *= keep;
  }

  // Scales every snapshot by the decay it had after it was taken.
  void FinishSnapshots()
  {
    for (auto& [snapshot, factor] : taken)
    {
      const float f = (float)factor;
      for (float& v : *snapshot) v *= f;
    }
  }
};

CChouMaLevels ToLevels(const std::vector<float>& volumes, float fLowest, float fWidth)
{
  CChouMaLevels levels(volumes.size());
  for (size_t i = 0; i < volumes.size(); ++i)
  {
    levels[i].m_iIndex = (int32_t)i;
    levels[i].m_fPrice = fLowest + (float)i * fWidth;
    levels[i].m_fVolume = volumes[i];
  }
  return levels;
}

}  // namespace

bool CalcChouMa(const CKLine* pKLines, int iCount, float fShareBase, const std::vector<int32_t>& aPeriods,
                const T_ChouMaCalcParam* pParam, CChouMaMap& out)
{
  out.clear();
  if (!pKLines || iCount < 0) return false;
  T_ChouMaCalcParam param;
  if (pParam) param = *pParam;
  if (!param.IsValid()) return false;

  float fHighest = -FLT_MAX, fLowest = FLT_MAX;
  double dVolumeSum = 0.0;
  for (int i = 0; i < iCount; ++i)
  {
    fHighest = std::max(fHighest, pKLines[i].m_fPriceHigh);
    fLowest = std::min(fLowest, pKLines[i].m_fPriceLow);
    dVolumeSum += pKLines[i].m_fVolume;
  }
  if (iCount == 0) fHighest = fLowest = 0.0f;

  const bool bDefaultRate = param.m_fDefaultTradeRate > 0.0f && param.m_fDefaultTradeRate < 1.0f;
  float S = 0.0f;
  if (fShareBase > 1.0f) S = fShareBase;
  else if (!bDefaultRate) S = (float)dVolumeSum;
  if (!(S > 1.0f)) S = 0.0f;
  if (S == 0.0f && !bDefaultRate) return false;

  std::vector<int32_t> periods(aPeriods);
  periods.push_back(0);
  std::sort(periods.begin(), periods.end());
  periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
  for (int32_t N : periods) out[N];

  T_ChouMaWalk walk;
  walk.iAlgorithm = param.m_iAlgorithm;
  walk.fRatio = param.m_fTradeRateRatio;
  walk.fDefaultRate = param.m_fDefaultTradeRate;
  walk.fShareBase = S;
  walk.fLowest = fLowest;
  walk.iLevels = param.m_iDivide;
  walk.fWidth = (fHighest - fLowest) / (float)param.m_iDivide;
  walk.main.assign((size_t)param.m_iDivide, 0.0f);

  // Snapshots of every period the walk reaches, allocated before the walk.
  std::map<int32_t, std::vector<float>> snapshots;
  for (int32_t N : periods)
    if (N > 0 && N <= iCount) snapshots[N].assign((size_t)param.m_iDivide, 0.0f);
  walk.taken.reserve(snapshots.size());

  int g = 0;
  for (auto it = periods.rbegin(); it != periods.rend(); ++it)
  {
    const int32_t N = *it;
    if (N < 0) continue;  // a period after the last bar holds nothing
    const int E = iCount - N;
    if (E < g) continue;
    for (; g < E; ++g) walk.Apply(pKLines[g]);
    if (N != 0)
    {
      std::vector<float>& snapshot = snapshots[N];
      std::copy(walk.main.begin(), walk.main.end(), snapshot.begin());
      walk.taken.emplace_back(&snapshot, 1.0);
    }
  }
  walk.FinishSnapshots();

  out[0] = ToLevels(walk.main, fLowest, walk.fWidth);
  for (auto& [N, volumes] : snapshots) out[N] = ToLevels(volumes, fLowest, walk.fWidth);
  return true;
}

bool CalcChouMaRecent(const CKLine* pKLines, int iCount, float fShareBase, const std::vector<int32_t>& aPeriods,
                      const T_ChouMaCalcParam* pParam, CChouMaMap& out)
{
  if (!CalcChouMa(pKLines, iCount, fShareBase, aPeriods, pParam, out)) return false;
  auto mainIt = out.find(0);
  if (mainIt == out.end()) return false;
  const CChouMaLevels& main = mainIt->second;
  for (auto& [N, levels] : out)
  {
    if (N == 0) continue;
    for (size_t i = 0; i < levels.size() && i < main.size(); ++i)
      levels[i].m_fVolume = main[i].m_fVolume - levels[i].m_fVolume;
  }
  return true;
}
