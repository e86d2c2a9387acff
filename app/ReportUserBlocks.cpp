#include "app/ReportUserBlocks.h"

#include "features/userdata/UserBlockManager.h"
#include "ioview/report/IoViewReport.h"

namespace {

class CStoreUserBlocks : public IReportUserBlocks
{
public:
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
    T_Block* block = store->FindBlockByName(CBlockManager::GetStoredName(StrName));
    if (!block) return false;
    aMerchs.RemoveAll();
    for (INT_PTR i = 0; i < block->m_aMerchs.GetSize(); ++i) aMerchs.Add(block->m_aMerchs[i]);
    return true;
  }
};

CStoreUserBlocks g_storeBlocks;

}  // namespace

namespace reportblocks {

void Install(bool on) { CIoViewReport::SetUserBlocks(on ? &g_storeBlocks : nullptr); }

}  // namespace reportblocks
