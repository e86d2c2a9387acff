/*
 * Builds and orders lists of block ids, and compares block records for sorting; no sort state is
 * kept between calls, so DecideSort gets the current column and direction as arguments. When it
 * asks for a server ranking, OrderRowsByAnswer merges the ids that come back with the tab's own.
 * Blocks without statistics count as FLT_MIN in the numeric comparisons, just above 0 and below
 * ordinary positive values.
 */
#include "ioview/boards/BlockReportRows.h"

#include <QCollator>
#include <QLocale>

#include <cfloat>
#include <unordered_set>

#include "platform/gui/QtBridge.h"

namespace blockreport {

void AppendAllTabIds(const CArray<long>& aCollectionIds, CArray<long>& aRows)
{
  bool bSkipped = false;
  for (int i = 0; i < aCollectionIds.GetSize(); ++i) {
    const long lId = aCollectionIds[i];
    if (!bSkipped && lId == KExcludedAllBlockId) {
      bSkipped = true;
      continue;
    }
    aRows.Add(lId);
  }
}

void OrderRowsByAnswer(const CArray<long>& aTabIds, const CArray<int>& aAnswerIds, CArray<long>& aRows)
{
  // The output is cleared before the tab's ids are read, so aRows must not be the same array as
  // aTabIds.
  aRows.RemoveAll();
  std::unordered_set<long> inTab;
  for (int i = 0; i < aTabIds.GetSize(); ++i) inTab.insert(aTabIds[i]);
  std::unordered_set<long> taken;
  for (int i = 0; i < aAnswerIds.GetSize(); ++i) {
    const long lId = aAnswerIds[i];
    // insert().second is true only for an id's first appearance. Tab 5, 7, 9 with answer 9, 4, 9,
    // 5 gives 9, 5, and the loop below adds 7.
    if (inTab.count(lId) && taken.insert(lId).second) aRows.Add(lId);
  }
  for (int i = 0; i < aTabIds.GetSize(); ++i)
    if (taken.insert(aTabIds[i]).second) aRows.Add(aTabIds[i]);
}

void ApplyBlockStats(const T_BlockStatItem& item, CBlockLikeMarket& block)
{
  block.m_fAvgRise = item.m_fAvgRise;
  block.m_fWeightRise = item.m_fWeightedRise;
  block.m_fTotalAmount = item.m_fTotalVolume;
  block.m_fChangeRate = item.m_fTurnoverRate;
  block.m_fPeDynamic = item.m_fPE;
  block.m_StrLeadMerch = item.m_StrLeadMerch;
  block.m_iRiseCount = item.m_iRiseCount;
  block.m_iFallCount = item.m_iFallCount;
  block.m_fMarketRate = item.m_fMarketRatio;
  block.m_fCapitalFlow = item.m_fCapitalFlow;
  block.m_bHasStats = 1;
}

float RiseFallRatio(const CBlockLikeMarket* pBlock)
{
  if (!pBlock || !pBlock->m_bHasStats) return FLT_MIN;
  if (pBlock->m_iFallCount != 0) return (float)pBlock->m_iRiseCount / (float)pBlock->m_iFallCount;
  // Without falls the factor stands in for the division: 3 rising gives 30000, while 0 rising
  // gives 0 and so ranks below a block without statistics.
  return (float)pBlock->m_iRiseCount * 10000.0f;
}

// Block names and leading-stock codes sort as Chinese text (pinyin order for the names).
static bool BlockTextBefore(const CString& a, const CString& b)
{
  static const QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  return collator.compare(platform::ToQString(a), platform::ToQString(b)) < 0;
}

static float BlockRowValue(const CBlockLikeMarket* pBlock, int iHeader)
{
  float fValue = FLT_MIN;
  if (pBlock->m_bHasStats) pBlock->GetValue((T_BlockDataPseudo::E_Header)iHeader, nullptr, &fValue);
  return fValue;
}

int CompareBlocks(const CBlockLikeMarket* pA, const CBlockLikeMarket* pB, int iHeader)
{
  if (!pA) return 0;
  if (!pB) return 1;
  switch (iHeader) {
    case T_BlockDataPseudo::EHName:
      return BlockTextBefore(pA->m_blockInfo.m_StrBlockName, pB->m_blockInfo.m_StrBlockName) ? 1 : 0;
    case T_BlockDataPseudo::EHLeadMerch: return BlockTextBefore(pA->m_StrLeadMerch, pB->m_StrLeadMerch) ? 1 : 0;
    case T_BlockDataPseudo::EHRiseFallRate: {
      const float fA = RiseFallRatio(pA), fB = RiseFallRatio(pB);
      // Two blocks without a rising member tie at 0; the one with fewer members then goes first in
      // ascending order.
      if (fA == 0 && fB == 0)
        return pA->m_blockInfo.m_aSubMerchs.GetSize() < pB->m_blockInfo.m_aSubMerchs.GetSize() ? 1 : 0;
      return fA < fB ? 1 : 0;
    }
    case T_BlockDataPseudo::EHNo: return 1;
    default:
      // The range test relies on the enumerators between these two being numeric columns in one
      // unbroken run.
      if (iHeader >= T_BlockDataPseudo::EHAvgRise && iHeader <= T_BlockDataPseudo::EHPeDynamic)
        return BlockRowValue(pA, iHeader) < BlockRowValue(pB, iHeader) ? 1 : 0;
      return 0;
  }
}

T_SortDecision DecideSort(int iColumn, int iCurrentClassId, int iPrevHeader, int bPrevDesc, int iDirection)
{
  T_SortDecision d;
  if (iColumn == 0) {
    d.m_bCancel = 1;
    return d;
  }
  int iKind = 0;
  if (iColumn != 1 && iCurrentClassId != -200 &&
      T_BlockDataPseudo::GetSortField((T_BlockDataPseudo::E_Header)iColumn, iKind)) {
    d.m_bServerSort = 1;
    d.m_iSortKind = iKind;
    // An explicit direction wins. Otherwise a click on the current column flips it, and another
    // column starts descending: with column 3 sorted descending, clicking 3 gives 0 and clicking 4
    // gives 1.
    if (iDirection != 0) d.m_bDesc = iDirection > 0 ? 1 : 0;
    else d.m_bDesc = iPrevHeader == iColumn ? (bPrevDesc ? 0 : 1) : 1;
  }
  return d;
}

}  // namespace blockreport
