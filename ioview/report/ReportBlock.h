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
  // The groups' display names in store order.
  virtual void GetBlockNames(CArray<CString>& aNames) { aNames.RemoveAll(); }
  // Makes a group hold exactly these members; the store saves its file and tells its observers (the
  // reports among them). False when there is no such group or the file cannot be written.
  virtual bool SetBlockMerchs(const CString& StrName, const CArray<CMerch*>& aMerchs) { return false; }
  // During a rename notice: the group whose previous name is StrOldName, by its new display name and
  // members; false when no group is being renamed from that name.
  virtual bool FindRenamedBlock(const CString& StrOldName, CString& StrNewName, CArray<CMerch*>& aMerchs)
  {
    return false;
  }
};
