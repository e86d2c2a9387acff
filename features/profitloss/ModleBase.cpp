/*
 * Builds and copies the column sets behind the grids' header rows; a caption is fixed as text when
 * its column is added, so a set already built keeps its wording.
 */
#include "features/profitloss/ModleBase.h"

#include "common/Language.h"

int CModleBase::AddColumn(const T_TableHeadInfo& column)
{
  return (int)m_aColumns.Add(column);
}

void CModleBase::AddColumn(const wchar_t* name, const wchar_t* key, const wchar_t* caption, int width)
{
  T_TableHeadInfo column;
  column.m_StrCaption = CLanguage::Instance()->GetText(key, caption);
  column.m_StrName = name;
  column.m_iWidth = width;
  column.m_bFlag = false;
  AddColumn(column);
}

void CModleBase::AssignHead(const CModleBase& other)
{
  // Without this check RemoveAll would empty the very array the loop copies from.
  if (&other == this) return;
  m_StrTableName = other.m_StrTableName;
  m_aColumns.RemoveAll();
  for (INT_PTR i = 0; i < other.m_aColumns.GetSize(); ++i) m_aColumns.Add(other.m_aColumns[i]);
}

T_TableHeadInfo CModleBase::GetColumn(int index) const
{
  if (index < 0 || index >= m_aColumns.GetSize()) return T_TableHeadInfo();
  return m_aColumns[index];
}
