#pragma once
// The chip (cost) distribution: over which price levels the tradable shares of a merchandise were last
// acquired, computed from day bars. Every bar spreads its volume over the levels between its low and its
// high and decays the chips already held by its turnover rate. Besides the whole distribution (period 0)
// the map holds, per period N, the chips already held N bars before the last bar (CalcChouMa) or the chips
// acquired within the last N bars (CalcChouMaRecent).
//
// Pure computation over the caller's bars: no Qt, no state; the chip view calls it on the UI thread.
// The volumes are kept in plain float arrays during the walk and turned into level lists once at the end.

#include <cstdint>
#include <map>
#include <vector>

#include "model/KLine.h"

struct T_ChouMaItem
{
  int32_t m_iIndex = 0;   // level number, 0 for the lowest level
  float m_fPrice = 0.0f;  // lowest low + index x level width
  float m_fVolume = 0.0f; // chips held at the level, in the bars' volume unit
};

using CChouMaLevels = std::vector<T_ChouMaItem>;
// Period (bars back from the last bar) -> level list; period 0 is the whole distribution.
using CChouMaMap = std::map<int32_t, CChouMaLevels>;

struct T_ChouMaCalcParam
{
  int32_t m_iAlgorithm = 0;           // 0 uniform ("平均分布"), 1 triangular ("三角形分布")
  float m_fTradeRateRatio = 1.0f;     // decay factor, 0.1..10
  float m_fDefaultTradeRate = 0.0f;   // used when above 0 and below 1
  int32_t m_iDivide = 600;            // level count, 400..800

  static constexpr float KMinRatio = 0.1f, KMaxRatio = 10.0f;
  static constexpr int32_t KMinDivide = 400, KMaxDivide = 800;
  bool IsValid() const;
};

// The map is emptied first; false (map empty) for null bars or parameters out of range, or when there is
// no share base and no usable default turnover. A share base not above 1 means none.
bool CalcChouMa(const CKLine* pKLines, int iCount, float fShareBase, const std::vector<int32_t>& aPeriods,
                const T_ChouMaCalcParam* pParam, CChouMaMap& out);
// CalcChouMa, then every snapshot of older chips turned into the chips of the last N bars.
bool CalcChouMaRecent(const CKLine* pKLines, int iCount, float fShareBase, const std::vector<int32_t>& aPeriods,
                      const T_ChouMaCalcParam* pParam, CChouMaMap& out);
