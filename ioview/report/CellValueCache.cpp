#include "ioview/report/CellValueCache.h"

bool CCellValueCache::Update(CMerch* pMerch, int iColumnId, const T_CellValue& value)
{
  auto& row = m_mapCells[pMerch];
  auto it = row.find(iColumnId);
  if (it == row.end()) {
    row.emplace(iColumnId, value);
    return true;
  }
  const bool changed = it->second.LooksDifferent(value);
  it->second = value;
  return changed;
}

const T_CellValue* CCellValueCache::Find(CMerch* pMerch, int iColumnId) const
{
  auto row = m_mapCells.find(pMerch);
  if (row == m_mapCells.end()) return nullptr;
  auto it = row->second.find(iColumnId);
  return it == row->second.end() ? nullptr : &it->second;
}

bool CCellValueCache::Erase(CMerch* pMerch, int iColumnId)
{
  auto row = m_mapCells.find(pMerch);
  if (row == m_mapCells.end() || !row->second.erase(iColumnId)) return false;
  if (row->second.empty()) m_mapCells.erase(row);
  return true;
}
