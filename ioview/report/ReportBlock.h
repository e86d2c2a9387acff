#pragma once
// T_BlockDesc: the block a quote report shows, as the main frame hands it over: what it names (a market, a
// user group, a system block, a screening result, a configured block or nothing) and its merchandise in
// order. The report's rows are the list, in its order.
//
// Value type; UI thread.

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMarket;
class CMerch;

enum E_BlockType : int
{
  EBTMarket = 0,
  EBTUserBlock = 1,
  EBTSysBlock = 2,
  EBTSelectStock = 3,
  EBTLogicBlock = 4,
  EBTNone = 5,
};

struct T_BlockDesc
{
  E_BlockType m_eType = EBTNone;
  int m_iMarketId = -1;        // the market id of a market, the block id of a configured block
  CString m_StrBlockName;
  CMarket* m_pMarket = nullptr;  // a market's record, not owned
  CArray<CMerch*, CMerch*> m_aMerchs;  // not owned
  int m_iServerSortField = -1;   // a configured block's own server sort field, -1 none
  int m_iChosenColumnId = -1;    // the column appended for that field, -1 none

  // The same block: type, id and name (markets of different ids may share a name).
  bool IsSameBlock(const T_BlockDesc& o) const
  {
    return m_eType == o.m_eType && m_iMarketId == o.m_iMarketId && m_StrBlockName == o.m_StrBlockName;
  }
};

// The user groups as the report needs them; the user-block store answers through it.
class IReportUserBlocks
{
public:
  virtual ~IReportUserBlocks() = default;
  // The default group's display name and members; false when there is none.
  virtual bool GetDefaultBlock(CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) = 0;
  // A group's members by name (display names included); false when there is no such group.
  virtual bool GetBlockMerchs(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) = 0;
};
