#pragma once

// Row bookkeeping of the hot-block board: which blocks a tab shows, how a server ranking reorders them, how two
// rows compare for a local sort and what a click on a column header asks for. Kept apart from the window so the
// rules can be checked without a grid.

#include "features/blocks/BlockConfig.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/Array.h"

namespace blockreport {

// The block left out of the all-blocks tab (its first occurrence only).
constexpr long KExcludedAllBlockId = 7614;
// The collections never gathered into the all-blocks tab.
constexpr int KSkippedClassA = 80;
constexpr int KSkippedClassB = 78;

// Appends a collection's block ids to the all-blocks rows, without the first occurrence of the excluded block.
void AppendAllTabIds(const CArray<long>& aCollectionIds, CArray<long>& aRows);

// The rows after a server ranking: the answer's ids that belong to the tab, in the answer's order and each once,
// then the tab's other blocks in tab order.
void OrderRowsByAnswer(const CArray<long>& aTabIds, const CArray<int>& aAnswerIds, CArray<long>& aRows);

// Copies a statistics record into the block and marks it as having statistics.
void ApplyBlockStats(const T_BlockStatItem& item, CBlockLikeMarket& block);

// Rising count over falling count (rising × 10000 without falls); the smallest positive float for no statistics.
float RiseFallRatio(const CBlockLikeMarket* pBlock);

// The local sort's comparison of two rows' blocks under a header: 1 when A goes before B in ascending order.
// A missing A gives 0, a present A with a missing B gives 1.
int CompareBlocks(const CBlockLikeMarket* pA, const CBlockLikeMarket* pB, int iHeader);

// What a click on a column header decides.
struct T_SortDecision
{
  int m_bServerSort = 0;  // 1: ask the servers with m_iSortKind / m_bDesc
  int m_iSortKind = 0;    // 201..204
  int m_bDesc = 1;
  int m_bCancel = 0;      // column 0: back to tab order
};

// iDirection: 0 decide by click, positive descending, negative ascending. iPrevHeader/bPrevDesc: the current sort.
T_SortDecision DecideSort(int iColumn, int iCurrentClassId, int iPrevHeader, int bPrevDesc, int iDirection);

}  // namespace blockreport
