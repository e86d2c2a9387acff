#pragma once
// T_SyncExcelBlock: one block kept in step with an Excel worksheet: the block (its name and members) and the
// column set of its worksheet. Blocks of a synchronised set are told apart by their names, compared exactly.

#include "features/userdata/UserBlockManager.h"
#include "ioview/report/ReportScheme.h"

struct T_SyncExcelBlock
{
  T_Block m_Block;
  // The column set: its own columns, or (m_iSystem set) the current columns of report type m_iType; the scheme
  // name tells which scheme changes rebuild the block.
  CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
  int m_iSystem = 0;
  int m_iType = 0;
  CString m_StrSchemeName;
};
