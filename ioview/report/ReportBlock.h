#pragma once
// The block a quote report shows (T_BlockDesc, model/BlockDesc.h) and the user groups as the report reads them.
//
// UI thread.

#include "model/BlockDesc.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

// The user groups as the report needs them; the user-block store answers through it.
class IReportUserBlocks
{
public:
  virtual ~IReportUserBlocks() = default;
  // The default group's display name and members; false when there is none.
  virtual bool GetDefaultBlock(CString& StrName, CArray<CMerch*>& aMerchs) = 0;
  // A group's members by name (display names included); false when there is no such group.
  virtual bool GetBlockMerchs(const CString& StrName, CArray<CMerch*>& aMerchs) = 0;
  // Every group's name in the store's order (the report's menu lists them).
  virtual void GetBlockNames(CStringArray& aNames) { aNames.RemoveAll(); }
};
