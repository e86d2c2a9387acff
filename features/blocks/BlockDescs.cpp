/*
 * Fills a T_BlockDesc from the live block data: a configured block is looked up by id, a user
 * group by name, and a wizard entry is passed to one of these two according to its kind.
 */
#include "features/blocks/BlockDescs.h"

#include "common/HotKey.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"

bool MakeLogicBlockDesc(int iBlockId, T_BlockDesc& out)
{
  CBlockConfig* config = CBlockConfig::Peek();
  CBlockLikeMarket* block = config ? config->FindBlock(iBlockId) : nullptr;
  // An unknown id returns before out is reset, so the caller's old content stays; a mirror whose
  // group is not in the store also returns false, but leaves out freshly reset.
  if (!block) return false;
  out = T_BlockDesc();
  // A user group's mirror is shown as the group itself, so its edits reach the report.
  if (block->IsUserBlock()) return MakeUserBlockDesc(block->m_blockInfo.m_StrBlockName, out);
  out.m_eType = EBTLogicBlock;
  out.m_iId = block->m_blockInfo.m_iBlockId;
  out.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  out.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  return true;
}

bool MakeUserBlockDesc(const CString& StrName, T_BlockDesc& out)
{
  CUserBlockManager* store = CUserBlockManager::Instance();
  T_Block* block = store ? store->FindBlockByName(StrName) : nullptr;
  if (!block) return false;
  out = T_BlockDesc();
  out.m_eType = EBTUserBlock;
  out.m_StrBlockName = CBlockManager::GetDisplayName(block->m_StrName);
  out.m_aMerchs.Copy(block->m_aMerchs);
  return true;
}

bool MakeWizardBlockDesc(const CHotKey& hotKey, T_BlockDesc& out)
{
  if (hotKey.m_eHotKeyType == CHotKey::EHKTBlock) return MakeUserBlockDesc(hotKey.m_StrParam1, out);
  if (hotKey.m_eHotKeyType == CHotKey::EHKTLogicBlock) return MakeLogicBlockDesc(hotKey.m_iParam2, out);
  return false;
}
