/*
 * Connects the reports to the process's user-block store. An adapter answers the reports'
 * questions by fetching the store anew on each call, translating between shown and stored names
 * and copying the member lists out. Two small listeners carry change notices the other way, from
 * the store and from the block configuration to CIoViewReport. Install drops the old listeners,
 * sets or clears the adapter and makes new listeners only when switching on.
 */
#include "app/ReportUserBlocks.h"


#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/report/IoViewReport.h"

namespace {

class CStoreUserBlocks : public IReportUserBlocks
{
public:
  // On false both outputs keep what the caller passed in. On true the array is replaced, not added
  // to; it receives the CMerch pointers, not copies of the objects.
  bool GetDefaultBlock(CString& StrName, CArray<CMerch*>& aMerchs) override
  {
    CUserBlockManager* store = CUserBlockManager::Instance();
    T_Block* block = store ? store->GetServerBlockName() : nullptr;
    if (!block) return false;
    StrName = CBlockManager::GetDisplayName(block->m_StrName);
    aMerchs.RemoveAll();
    for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) aMerchs.Add(block->m_aMerchs[i]);
    return true;
  }

  bool GetBlockMerchs(const CString& StrName, CArray<CMerch*>& aMerchs) override
  {
    CUserBlockManager* store = CUserBlockManager::Instance();
    if (!store) return false;
    // Callers use the name as shown, while the store is searched by the stored form, so the name
    // is converted first.
    T_Block* block = store->FindBlockByName(CBlockManager::GetStoredName(StrName));
    if (!block) return false;
    aMerchs.RemoveAll();
    for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) aMerchs.Add(block->m_aMerchs[i]);
    return true;
  }

  void GetBlockNames(CArray<CString>& aNames) override
  {
    // Emptied before the store is looked for: without a store the caller gets an empty list, not
    // its earlier names.
    aNames.RemoveAll();
    CUserBlockManager* store = CUserBlockManager::Instance();
    if (!store) return;
    CArray<T_Block> blocks;
    store->GetAllBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) aNames.Add(CBlockManager::GetDisplayName(blocks[i].m_StrName));
  }

  bool SetBlockMerchs(const CString& StrName, const CArray<CMerch*>& aMerchs) override
  {
    CUserBlockManager* store = CUserBlockManager::Instance();
    return store && store->ReplaceBlockMerchs(aMerchs, CBlockManager::GetStoredName(StrName), 0) != 0;
  }

  bool FindRenamedBlock(const CString& StrOldName, CString& StrNewName, CArray<CMerch*>& aMerchs) override
  {
    CUserBlockManager* store = CUserBlockManager::Instance();
    if (!store) return false;
    CArray<T_Block> blocks;
    store->GetAllBlocks(blocks);
    // Converted once before the loop, because the blocks hold their old names in stored form.
    const CString oldName = CBlockManager::GetStoredName(StrOldName);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      const T_Block& block = blocks[i];
      // A block matches only with its change flag set and the same old name; the first match in
      // store order wins.
      if (!block.m_iChangeName || block.m_StrOldName != oldName) continue;
      StrNewName = CBlockManager::GetDisplayName(block.m_StrName);
      aMerchs.RemoveAll();
      for (INT_PTR k = 0; k < block.m_aMerchs.GetSize(); ++k) aMerchs.Add(block.m_aMerchs[k]);
      return true;
    }
    return false;
  }
};

// Hands the store's notices to the reports.
class CReportBlockObserver : public CObserverUserBlock
{
public:
  explicit CReportBlockObserver(CSubjectUserBlock* subject) : CObserverUserBlock(subject) {}
  void OnUserBlockUpdate(int iCode) override { CIoViewReport::NotifyUserBlockChanged(iCode); }
};

// Hands the block configuration's notices to the reports showing configured blocks.
class CReportBlockConfigListener : public CBlockConfigListener
{
public:
  void OnBlockChanged(int iBlockId, int iKind) override { CIoViewReport::NotifyBlockConfigChanged(iBlockId, iKind); }
  void OnBlockConfigReload(int iStage) override
  {
    // Of the reload stages only stage 1 is passed on, as block id -2 with kind 1.
    if (iStage == 1) CIoViewReport::NotifyBlockConfigChanged(-2, 1);
  }
};

CStoreUserBlocks g_storeBlocks;
CReportBlockConfigListener* g_pConfigListener = nullptr;
// Made and deleted by Install only: one left installed at exit is not destroyed after the store it watches.
CReportBlockObserver* g_pObserver = nullptr;

}  // namespace

namespace reportblocks {

void Install(bool on)
{
  // Both old listeners go first, so a repeated Install(true) replaces the pair instead of leaking
  // it.
  delete g_pObserver;
  g_pObserver = nullptr;
  delete g_pConfigListener;  // leaves the configuration (when there is one) itself
  g_pConfigListener = nullptr;
  CIoViewReport::SetUserBlocks(on ? &g_storeBlocks : nullptr);
  if (!on) return;
  g_pObserver = new CReportBlockObserver(CUserBlockManager::Instance());
  g_pConfigListener = new CReportBlockConfigListener;
  // The configuration gets a plain pointer; g_pConfigListener stays the owner and the next Install
  // deletes it.
  CBlockConfig::Instance()->AddListener(g_pConfigListener);
}

}  // namespace reportblocks
