#pragma once
// Report descriptors of blocks: a configured block by id, a user group by name, and what the keyboard wizard's
// block entries name (kind 2 a group by name, kind 4 a configured block by id). UI thread.

#include "model/BlockDesc.h"

class CHotKey;

// A configured block of the process's configuration with its members; false when there is no such block.
bool MakeLogicBlockDesc(int iBlockId, T_BlockDesc& out);
// A user group of the process's store with its members (display names accepted); false when there is none.
bool MakeUserBlockDesc(const CString& StrName, T_BlockDesc& out);
// The block a wizard entry names; false for another kind of entry or a block that is gone.
bool MakeWizardBlockDesc(const CHotKey& hotKey, T_BlockDesc& out);
