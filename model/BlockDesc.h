#pragma once
// T_BlockDesc: the block a quote report shows, as the main frame, the block chooser and the dialogs hand it
// over: a market, a user group, a system block, a screening result or a configured block, with its
// merchandise in row order. A value: whoever builds it owns it, a report that receives it keeps a copy.
// The merchandise pointers belong to the hub's model.

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMarket;
class CMerch;

enum E_BlockType
{
  EBTMarket = 0,       // a market: m_iId the market id, m_pMarket the market
  EBTUserBlock = 1,    // a user group by name
  EBTSysBlock = 2,     // a system block by name
  EBTSelectStock = 3,  // a screening result
  EBTLogicBlock = 4,   // a configured block by id
  EBTNone = 5,         // nothing (a new descriptor)
};

struct T_BlockDesc
{
  E_BlockType m_eType = EBTNone;
  int m_iId = -1;                 // market id or block id, -1 for none
  CString m_StrBlockName;
  CMarket* m_pMarket = nullptr;   // the market of a market block; not set by the frame
  CArray<CMerch*> m_aMerchs;      // the rows, in order
  int m_iServerSortField = -1;    // server sort field to show, -1 for none
  int m_iChosenColumn = -1;       // report column id appended for that field, -1 for none

  // Same kind and id, and for named kinds the same name: two markets may share a name, two groups may not.
  bool IsSameBlock(const T_BlockDesc& other) const
  {
    if (m_eType != other.m_eType || m_iId != other.m_iId) return false;
    return m_eType == EBTMarket || m_eType == EBTLogicBlock || m_StrBlockName == other.m_StrBlockName;
  }
};
