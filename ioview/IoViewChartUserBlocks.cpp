// CIoViewChart: the user-block commands 32870-32879, which add the view's merchandise to a user block named
// in the view's list.

#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewChart.h"
#include "platform/gui/CmdUI.h"

// Turns a range of menu commands into user blocks: the offset from the first command picks a name
// from the view's list, and the view's merchandise is added to the block of that name.
bool CIoViewChart::AddToUserBlock(const CString& StrBlockName)
{
  return AddMerchToUserBlock(GetMerch(), StrBlockName);
}

void CIoViewChart::OnUserBlockCommand(UINT nID)
{
  if (nID < KCmdUserBlockFirst || nID > KCmdUserBlockLast) return;
  // Loaded only while the list is empty, so a list filled earlier decides which block an offset
  // means.
  if (m_aUserBlockNames.GetSize() == 0)
    if (CUserBlockManager* store = CUserBlockManager::Instance()) {
      CArray<T_Block> blocks;
      store->GetAllBlocks(blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i) m_aUserBlockNames.Add(blocks[i].m_StrName);
    }
  // With 32870 as the first command, 32872 gives index 2.
  const int index = (int)(nID - KCmdUserBlockFirst);
  if (index >= m_aUserBlockNames.GetSize()) return;
  AddToUserBlock(m_aUserBlockNames[index]);
}

void CIoViewChart::OnUpdateMerchCmdUI(CCmdUI* pCmdUI)
{
  if (!pCmdUI) return;
  if (pCmdUI->m_nID >= KCmdUserBlockFirst && pCmdUI->m_nID <= KCmdUserBlockLast) {
    pCmdUI->Enable(GetMerch() != nullptr);
    return;
  }
  CIoViewBase::OnUpdateMerchCmdUI(pCmdUI);
}
