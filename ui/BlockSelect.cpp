#include "ui/BlockSelect.h"

#include "common/Language.h"
#include "controls/ProgramPictures.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"

namespace {

// Picture indexes of the block tree strip.
const int kChooserGroupImage = 2;
const int kChooserLeafImage = 3;
// Pixels the OK and Cancel buttons move right into the room of the hidden Apply button.
const int kChooserButtonShift = 50;

CString ChooserMarketName(const CMarket& market)
{
  return market.m_StrShortName.IsEmpty() ? market.m_StrName : market.m_StrShortName;
}

CString ChooserText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

// ---------------------------------------------------------------- CDlgBlockSelect

CDlgBlockSelect::CDlgBlockSelect(int iKind, CBlockSelect* pSheet)
    : CPropertyPage(IDD), m_iKind(iKind), m_pSheet(pSheet)
{
  SetInitialSize(300, 372);
}

CDlgBlockSelect::~CDlgBlockSelect()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgBlockSelect::OnInitDialog()
{
  CPropertyPage::OnInitDialog();
  m_Tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                  TVS_SHOWSELALWAYS,
                CRect(6, 6, 294, 366), this, IDC_BLOCK_TREE);
  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
  FillTree();
  return TRUE;
}

void CDlgBlockSelect::AddEntry(T_Entry entry, HTREEITEM parent, int iImage)
{
  entry.m_hItem = m_Tree.InsertItem(entry.m_StrName, iImage, iImage, parent, TVI_LAST);
  m_aEntries.push_back(entry);
  m_Tree.SetItemData(entry.m_hItem, (DWORD_PTR)m_aEntries.size());
}

void CDlgBlockSelect::FillTree()
{
  m_Tree.DeleteAllItems();
  m_aEntries.clear();
  if (m_iKind == EBTMarket) {
    const CMerchManager* model = m_pSheet ? m_pSheet->GetModel() : nullptr;
    if (!model) return;
    for (const auto& breed : model->m_aBreeds) {
      HTREEITEM group = m_Tree.InsertItem(breed->m_StrName, kChooserGroupImage, kChooserGroupImage);
      for (const auto& market : breed->m_aMarkets) {
        T_Entry entry;
        entry.m_iKind = EBTMarket;
        entry.m_iId = market->m_iMarketId;
        entry.m_StrName = ChooserMarketName(*market);
        AddEntry(entry, group, kChooserLeafImage);
      }
    }
  } else if (m_iKind == EBTLogicBlock) {
    // The delivered blocks, collection by collection (the user collection is the groups' page).
    CBlockConfig* config = CBlockConfig::Peek();
    if (!config) return;
    CArray<long> ids;
    config->GetCollectionIds(ids);
    for (INT_PTR c = 0; c < ids.GetSize(); ++c) {
      CBlockCollection* collection = config->FindCollection((int)ids[c]);
      if (!collection || collection->IsUserCollection()) continue;
      CArray<CBlockLikeMarket*> blocks;
      collection->GetBlocks(blocks);
      HTREEITEM group = m_Tree.InsertItem(collection->m_StrName, kChooserGroupImage, kChooserGroupImage);
      for (INT_PTR i = 0; i < blocks.GetSize() && blocks[i]; ++i) {
        T_Entry entry;
        entry.m_iKind = EBTLogicBlock;
        entry.m_iId = blocks[i]->m_blockInfo.m_iBlockId;
        entry.m_StrName = blocks[i]->m_blockInfo.m_StrBlockName;
        AddEntry(entry, group, kChooserLeafImage);
      }
    }
  } else {
    CBlockManager* store = m_pSheet ? m_pSheet->GetStore() : nullptr;
    CArray<T_Block> blocks;
    if (store) store->GetAllBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      T_Entry entry;
      entry.m_iKind = EBTUserBlock;
      entry.m_StrName = blocks[i].m_StrName;
      AddEntry(entry, TVI_ROOT, kChooserGroupImage);
      m_Tree.SetItemText(m_aEntries.back().m_hItem, CBlockManager::GetDisplayName(blocks[i].m_StrName));
    }
  }
}

const CDlgBlockSelect::T_Entry* CDlgBlockSelect::EntryOf(HTREEITEM item) const
{
  if (!item || !m_Tree.GetSafeHwnd()) return nullptr;
  const DWORD_PTR data = m_Tree.GetItemData(item);
  return data >= 1 && data <= m_aEntries.size() && m_aEntries[data - 1].m_hItem == item ? &m_aEntries[data - 1]
                                                                                          : nullptr;
}

BOOL CDlgBlockSelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_BLOCK_TREE && m_pSheet) {
    if (header->code == TVN_SELCHANGED) m_pSheet->UpdateOk();
    if (header->code == NM_DBLCLK && EntryOf(m_Tree.GetSelectedItem())) m_pSheet->OnOK();
  }
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- CBlockSelect

CBlockSelect::CBlockSelect(const T_BlockDesc& desc, const CMerchManager* model, CWnd* pParent, CBlockManager* store)
    : CPropertySheetEX(L"选择板块", pParent),
      m_pModel(model),
      m_pStore(store),
      m_PageMarkets(EBTMarket, this),
      m_PageLogicBlocks(EBTLogicBlock, this),
      m_PageUserBlocks(EBTUserBlock, this)
{
  m_BlockDesc.m_eType = desc.m_eType;
  m_BlockDesc.m_iId = desc.m_iId;
  m_BlockDesc.m_StrBlockName = desc.m_StrBlockName;
  m_PageMarkets.SetTitle(ChooserText(L"dlgblockselect_1_0", L"物理板块"));
  m_PageLogicBlocks.SetTitle(ChooserText(L"dlgblockselect_2_0", L"股票板块"));
  m_PageUserBlocks.SetTitle(ChooserText(L"dlgblockselect_3_0", L"用户板块"));
  AddPage(&m_PageMarkets);
  AddPage(&m_PageLogicBlocks);
  AddPage(&m_PageUserBlocks);
  if (m_BlockDesc.m_eType == EBTLogicBlock) m_psh.nStartPage = 1;
  else if (m_BlockDesc.m_eType == EBTUserBlock) m_psh.nStartPage = 2;
}

CBlockSelect::~CBlockSelect()
{
  if (m_hWnd) DestroyWindow();
}

CBlockManager* CBlockSelect::GetStore() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

CDlgBlockSelect* CBlockSelect::GetKindPage(int iKind)
{
  if (iKind == EBTMarket) return &m_PageMarkets;
  if (iKind == EBTLogicBlock) return &m_PageLogicBlocks;
  if (iKind == EBTUserBlock) return &m_PageUserBlocks;
  return nullptr;
}

CTreeCtrl& CBlockSelect::GetTree()
{
  auto* page = dynamic_cast<CDlgBlockSelect*>(GetActivePage());
  return page ? page->GetTree() : m_PageMarkets.GetTree();
}

BOOL CBlockSelect::OnInitDialog()
{
  const BOOL result = CPropertySheetEX::OnInitDialog();
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) {
    apply->ShowWindow(SW_HIDE);
    apply->EnableWindow(FALSE);
  }
  for (const int id : {IDCANCEL, IDOK}) {
    if (CWnd* button = GetDlgItem(id)) {
      CRect rc;
      button->GetWindowRect(&rc);
      ScreenToClient(&rc);
      rc.OffsetRect(kChooserButtonShift, 0);
      button->MoveWindow(&rc);
    }
  }
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // The page of the shown kind is the active one (the start page); nothing on it is chosen yet.
  UpdateOk();
  GetTree().SetFocus();
  return result;
}

HTREEITEM CBlockSelect::FindItem(int iKind, int iId, const CString& StrName)
{
  CDlgBlockSelect* page = GetKindPage(iKind);
  if (!page || !m_hWnd) return nullptr;
  if (GetActivePage() != page && !SetActivePage(page)) return nullptr;
  for (const CDlgBlockSelect::T_Entry& e : page->GetEntries()) {
    if (iKind == EBTUserBlock ? e.m_StrName == StrName : e.m_iId == iId) return e.m_hItem;
  }
  return nullptr;
}

HTREEITEM CBlockSelect::FindMarketItem(int iMarketId) { return FindItem(EBTMarket, iMarketId, CString()); }

HTREEITEM CBlockSelect::FindLogicBlockItem(int iBlockId) { return FindItem(EBTLogicBlock, iBlockId, CString()); }

HTREEITEM CBlockSelect::FindUserBlockItem(const CString& StrName)
{
  return FindItem(EBTUserBlock, -1, CBlockManager::GetStoredName(StrName));
}

void CBlockSelect::UpdateOk()
{
  CWnd* ok = m_hWnd ? GetDlgItem(IDOK) : nullptr;
  auto* page = dynamic_cast<CDlgBlockSelect*>(GetActivePage());
  if (!ok || !page || !page->GetTree().GetSafeHwnd()) return;
  // A breed or a collection is no block; with nothing selected OK says what to do.
  HTREEITEM item = page->GetTree().GetSelectedItem();
  ok->EnableWindow(!item || !page->GetTree().ItemHasChildren(item));
}

void CBlockSelect::OnSheetOK() { OnOK(); }

void CBlockSelect::OnOK()
{
  auto* page = dynamic_cast<CDlgBlockSelect*>(GetActivePage());
  HTREEITEM item = page ? page->GetTree().GetSelectedItem() : nullptr;
  if (!item) {
    AfxMessageBox(ChooserText(L"dlgblockselect_4_0", L"请您先选中板块"), MB_OK);
    return;
  }
  const CDlgBlockSelect::T_Entry* entry = page->EntryOf(item);
  const CString wrong = ChooserText(L"dlgblockselect_5_0", L"请您选择正确板块");
  if (!entry) {
    AfxMessageBox(wrong, MB_OK);
    return;
  }
  T_BlockDesc desc;
  desc.m_StrBlockName = entry->m_StrName;
  if (entry->m_iKind == EBTMarket) {
    // The market of the row, found by its id: two markets may share a name, and looked up by the row's text
    // the second one would answer with the first one's merchandise (a plainly wrong result).
    CMarket* market = nullptr;
    if (!m_pModel || !m_pModel->FindMarket(entry->m_iId, market) || !market) {
      AfxMessageBox(wrong, MB_OK);
      return;
    }
    desc.m_eType = EBTMarket;
    desc.m_iId = market->m_iMarketId;
    desc.m_pMarket = market;
  } else if (entry->m_iKind == EBTLogicBlock) {
    // The block may have gone with a reload since the tree was filled.
    CBlockConfig* config = CBlockConfig::Peek();
    CBlockLikeMarket* block = config ? config->FindBlock(entry->m_iId) : nullptr;
    if (!block) {
      AfxMessageBox(wrong, MB_OK);
      return;
    }
    desc.m_eType = EBTLogicBlock;
    desc.m_iId = block->m_blockInfo.m_iBlockId;
    desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  } else {
    desc.m_eType = EBTUserBlock;
    desc.m_iId = -1;
  }
  m_BlockDesc = desc;
  CPropertySheetEX::OnSheetOK();
}
