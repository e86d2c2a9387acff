#include "ui/BlockSelect.h"

#include "common/Language.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"

namespace {

CString MarketName(const CMarket& market)
{
  return market.m_StrShortName.IsEmpty() ? market.m_StrName : market.m_StrShortName;
}

}  // namespace

CBlockSelect::CBlockSelect(const T_BlockDesc& desc, const CMerchManager* model, CWnd* pParent, CBlockManager* store)
    : CDialogEx(IDD, pParent), m_pModel(model), m_pStore(store)
{
  m_BlockDesc.m_eType = desc.m_eType;
  m_BlockDesc.m_iId = desc.m_iId;
  m_BlockDesc.m_StrBlockName = desc.m_StrBlockName;
  SetInitialSize(300, 420);
}

CBlockSelect::~CBlockSelect()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CBlockSelect::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"选择板块");
  m_Tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                  TVS_SHOWSELALWAYS,
                CRect(12, 12, 288, 360), this, IDC_BLOCK_TREE);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(60, 372, 140, 398), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(160, 372, 240, 398), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  FillTree();
  HTREEITEM start = nullptr;
  if (m_BlockDesc.m_eType == EBTMarket) start = FindMarketItem(m_BlockDesc.m_iId);
  else if (m_BlockDesc.m_eType == EBTLogicBlock) start = FindLogicBlockItem(m_BlockDesc.m_iId);
  else if (m_BlockDesc.m_eType == EBTUserBlock) start = FindUserBlockItem(m_BlockDesc.m_StrBlockName);
  if (start) {
    m_Tree.SelectItem(start);
    m_Tree.EnsureVisible(start);
  }
  UpdateOk();
  m_Tree.SetFocus();
  return FALSE;
}

void CBlockSelect::FillTree()
{
  m_Tree.DeleteAllItems();
  m_aEntries.clear();
  auto add = [this](T_Entry entry, HTREEITEM parent) {
    entry.m_hItem = m_Tree.InsertItem(entry.m_StrName, parent);
    m_aEntries.push_back(entry);
    m_Tree.SetItemData(entry.m_hItem, (DWORD_PTR)m_aEntries.size());
  };
  if (m_pModel) {
    for (const auto& breed : m_pModel->m_aBreeds) {
      if (breed->m_aMarkets.empty()) continue;
      HTREEITEM group = m_Tree.InsertItem(breed->m_StrName);
      for (const auto& market : breed->m_aMarkets) {
        T_Entry entry;
        entry.m_iKind = EBTMarket;
        entry.m_iMarketId = market->m_iMarketId;
        entry.m_StrName = MarketName(*market);
        add(entry, group);
      }
    }
  }
  // The delivered blocks, collection by collection (the user collection is listed below as the groups).
  if (CBlockConfig* config = CBlockConfig::Peek()) {
    for (CBlockCollection* collection : config->GetCollections()) {
      if (!collection->IsValid() || collection->IsUserCollection()) continue;
      CArray<CBlockLikeMarket*> members;
      collection->GetBlocks(members);
      if (members.GetSize() == 0) continue;
      HTREEITEM group = m_Tree.InsertItem(collection->m_StrName);
      for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        T_Entry entry;
        entry.m_iKind = EBTLogicBlock;
        entry.m_iMarketId = members[i]->m_blockInfo.m_iBlockId;
        entry.m_StrName = members[i]->m_blockInfo.m_StrBlockName;
        add(entry, group);
      }
    }
  }
  CBlockManager* store = m_pStore ? m_pStore : CUserBlockManager::Instance();
  CArray<T_Block> blocks;
  if (store) store->GetAllBlocks(blocks);
  if (blocks.GetSize() > 0) {
    HTREEITEM group = m_Tree.InsertItem(L"用户板块");
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      T_Entry entry;
      entry.m_iKind = EBTUserBlock;
      entry.m_StrName = blocks[i].m_StrName;
      add(entry, group);
      m_Tree.SetItemText(m_aEntries.back().m_hItem, CBlockManager::GetDisplayName(blocks[i].m_StrName));
    }
  }
}

const CBlockSelect::T_Entry* CBlockSelect::EntryOf(HTREEITEM item) const
{
  if (!item) return nullptr;
  const DWORD_PTR data = m_Tree.GetItemData(item);
  return data >= 1 && data <= m_aEntries.size() && m_aEntries[data - 1].m_hItem == item ? &m_aEntries[data - 1]
                                                                                          : nullptr;
}

HTREEITEM CBlockSelect::FindMarketItem(int iMarketId) const
{
  for (const T_Entry& e : m_aEntries)
    if (e.m_iKind == EBTMarket && e.m_iMarketId == iMarketId) return e.m_hItem;
  return nullptr;
}

HTREEITEM CBlockSelect::FindLogicBlockItem(int iBlockId) const
{
  for (const T_Entry& e : m_aEntries)
    if (e.m_iKind == EBTLogicBlock && e.m_iMarketId == iBlockId) return e.m_hItem;
  return nullptr;
}

HTREEITEM CBlockSelect::FindUserBlockItem(const CString& StrName) const
{
  const CString stored = CBlockManager::GetStoredName(StrName);
  for (const T_Entry& e : m_aEntries)
    if (e.m_iKind == EBTUserBlock && e.m_StrName == stored) return e.m_hItem;
  return nullptr;
}

void CBlockSelect::UpdateOk()
{
  if (m_Ok.m_hWnd) m_Ok.EnableWindow(EntryOf(m_Tree.GetSelectedItem()) != nullptr);
}

BOOL CBlockSelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_BLOCK_TREE) {
    if (header->code == TVN_SELCHANGED) UpdateOk();
    if (header->code == NM_DBLCLK && EntryOf(m_Tree.GetSelectedItem())) OnOK();
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CBlockSelect::OnOK()
{
  HTREEITEM item = m_Tree.GetSelectedItem();
  if (!item) {
    AfxMessageBox(L"请您先选中板块", MB_OK);
    return;
  }
  const T_Entry* entry = EntryOf(item);
  if (!entry) {
    AfxMessageBox(L"请您选择正确板块", MB_OK);
    return;
  }
  T_BlockDesc desc;
  desc.m_StrBlockName = entry->m_StrName;
  if (entry->m_iKind == EBTMarket) {
    CMarket* market = nullptr;
    if (!m_pModel || !m_pModel->FindMarket(entry->m_iMarketId, market) || !market) {
      AfxMessageBox(L"请您选择正确板块", MB_OK);
      return;
    }
    desc.m_eType = EBTMarket;
    desc.m_iId = market->m_iMarketId;
    desc.m_pMarket = market;
    for (const auto& merch : market->m_aMerchs) desc.m_aMerchs.Add(merch.get());
  } else if (entry->m_iKind == EBTLogicBlock) {
    // The block may have gone with a reload since the tree was filled.
    CBlockConfig* config = CBlockConfig::Peek();
    CBlockLikeMarket* block = config ? config->FindBlock(entry->m_iMarketId) : nullptr;
    if (!block) {
      AfxMessageBox(L"请您选择正确板块", MB_OK);
      return;
    }
    desc.m_eType = EBTLogicBlock;
    desc.m_iId = block->m_blockInfo.m_iBlockId;
    desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  } else {
    desc.m_eType = EBTUserBlock;
    desc.m_iId = -1;
    CBlockManager* store = m_pStore ? m_pStore : CUserBlockManager::Instance();
    if (store) store->GetBlockMerchs(entry->m_StrName, desc.m_aMerchs);
  }
  m_BlockDesc = desc;
  CDialogEx::OnOK();
}
