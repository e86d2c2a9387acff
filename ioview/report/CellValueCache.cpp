/*
 * Keeps, for each merchandise and registered column, the last text and a tick count that says
 * whether the cell is still in its flash. Update compares texts and starts a flash by setting the
 * count to 0; Tick moves the count up to the limit and then drops the cell. m_setFlashing lists
 * the cells Tick has to visit, so unchanged cells cost nothing.
 */
#include "ioview/report/CellValueCache.h"

#include <vector>

void CFlashCache::SetFlashColumn(int iColumnId, int iTicks)
{
  if (iTicks <= 0) {
    if (!m_mapColumns.erase(iColumnId)) return;
    for (auto& [merch, cells] : m_mapCells) cells.erase(iColumnId);
    for (auto it = m_setFlashing.begin(); it != m_setFlashing.end();)
      it = it->second == iColumnId ? m_setFlashing.erase(it) : std::next(it);
    return;
  }
  m_mapColumns[iColumnId] = iTicks;
  for (auto& [merch, cells] : m_mapCells) {
    auto it = cells.find(iColumnId);
    // Count equal to limit means "not flashing", so a running flash ends here.
    if (it != cells.end()) it->second.iLimit = it->second.iCount = iTicks;
  }
}

bool CFlashCache::Update(CMerch* pMerch, int iColumnId, const CString& strText, int iRow, T_FlashCell* pOut)
{
  auto column = m_mapColumns.find(iColumnId);
  if (column == m_mapColumns.end()) return false;
  auto& cells = m_mapCells[pMerch];
  auto it = cells.find(iColumnId);
  bool changed;
  if (it == cells.end()) {
    T_FlashCell cell;
    cell.iColumnId = iColumnId;
    // A new cell starts as already finished, which keeps a board's first fill from flashing.
    cell.iLimit = cell.iCount = column->second;
    it = cells.emplace(iColumnId, cell).first;
    changed = m_bFlashOnFirst != 0;
  } else {
    changed = it->second.strText != strText;
  }
  T_FlashCell& cell = it->second;
  cell.strText = strText;
  cell.iRow = iRow;
  if (changed) cell.iCount = 0;
  if (pOut) *pOut = cell;
  const bool flashing = cell.iCount < cell.iLimit;
  if (flashing) m_setFlashing.emplace(pMerch, iColumnId);
  return flashing;
}

void CFlashCache::Tick(TickCallback callback, void* pUser)
{
  // Finished keys are collected first, because erasing inside the range loop would invalidate its
  // iterator.
  std::vector<std::pair<CMerch*, int>> done;
  for (const auto& key : m_setFlashing) {
    T_FlashCell* cell = nullptr;
    auto cells = m_mapCells.find(key.first);
    if (cells != m_mapCells.end()) {
      auto it = cells->second.find(key.second);
      if (it != cells->second.end()) cell = &it->second;
    }
    if (cell && cell->iCount < cell->iLimit) {
      // With a limit of 3 the callback sees counts 1, 2 and 3; at 3 the cell no longer flashes, so
      // it can be repainted plainly. The fourth tick removes the key.
      ++cell->iCount;
      if (callback) callback(key.first, *cell, pUser);
    } else {
      done.push_back(key);
    }
  }
  for (const auto& key : done) m_setFlashing.erase(key);
}

void CFlashCache::Clear()
{
  m_mapCells.clear();
  m_setFlashing.clear();
}
