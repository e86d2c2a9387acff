#pragma once
// CBlockSelect "选择板块": the block chooser a quote report opens, a sheet of three CDlgBlockSelect pages.
// "物理板块" lists the model's breeds with their markets under them (kind 0), "股票板块" the delivered blocks
// by collection (kind 4, the block id, a copy of its members), "用户板块" the user's groups in file order
// (kind 1, id -1, its stored name). OK on a leaf answers a T_BlockDesc; OK without a selection, or on an item
// that is no block, says so and keeps the sheet open. The sheet opens on the page of the given descriptor's
// kind (the markets for any other kind), nothing chosen on it.
//
// Runs on the UI thread. The model and the store must outlive the sheet.

#include <vector>

#include "controls/PropertySheetEX.h"
#include "model/BlockDesc.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/TreeCtrl.h"

class CBlockManager;
class CBlockSelect;
class CMerchManager;

// One page of the chooser: a tree of one kind of block.
class CDlgBlockSelect : public CPropertyPage
{
public:
  enum
  {
    IDD = 178,
    IDC_BLOCK_TREE = 1133,
  };

  struct T_Entry
  {
    int m_iKind = EBTNone;  // EBTMarket, EBTLogicBlock or EBTUserBlock
    int m_iId = -1;         // the market id, or the block id of a delivered block
    CString m_StrName;      // the market's or block's name; a group's stored name
    HTREEITEM m_hItem = nullptr;
  };

  CDlgBlockSelect(int iKind, CBlockSelect* pSheet);
  ~CDlgBlockSelect() override;

  int GetKind() const { return m_iKind; }
  CTreeCtrl& GetTree() { return m_Tree; }
  const CTreeCtrl& GetTree() const { return m_Tree; }
  // The block entry of a tree item, or null (a breed, a collection, no item).
  const T_Entry* EntryOf(HTREEITEM item) const;
  const std::vector<T_Entry>& GetEntries() const { return m_aEntries; }

  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  void FillTree();
  void AddEntry(T_Entry entry, HTREEITEM parent, int iImage);

  int m_iKind;
  CBlockSelect* m_pSheet;
  std::vector<T_Entry> m_aEntries;  // tree item data: index + 1
  CTreeCtrl m_Tree;
  CImageList m_Images;
};

class CBlockSelect : public CPropertySheetEX
{
public:
  enum
  {
    IDD = CDlgBlockSelect::IDD,
    IDC_BLOCK_TREE = CDlgBlockSelect::IDC_BLOCK_TREE,
  };

  // store null: the process's user store.
  CBlockSelect(const T_BlockDesc& desc, const CMerchManager* model, CWnd* pParent = nullptr,
               CBlockManager* store = nullptr);
  ~CBlockSelect() override;

  // The choice after IDOK.
  const T_BlockDesc& GetBlockDesc() const { return m_BlockDesc; }
  // The tree of the active page.
  CTreeCtrl& GetTree();
  // The page of a kind (EBTMarket, EBTLogicBlock, EBTUserBlock).
  CDlgBlockSelect* GetKindPage(int iKind);
  // The leaf of a market, of a delivered block by id or of a group by its stored name, or null; the page
  // holding it becomes the active one.
  HTREEITEM FindMarketItem(int iMarketId);
  HTREEITEM FindLogicBlockItem(int iBlockId);
  HTREEITEM FindUserBlockItem(const CString& StrName);

  BOOL OnInitDialog() override;
  // OK of the sheet: the active page's selection becomes the result.
  void OnOK() override;

  // The pages' hooks.
  void UpdateOk();
  const CMerchManager* GetModel() const { return m_pModel; }
  CBlockManager* GetStore() const;

protected:
  void OnSheetOK() override;

private:
  HTREEITEM FindItem(int iKind, int iId, const CString& StrName);

  T_BlockDesc m_BlockDesc;
  const CMerchManager* m_pModel;
  CBlockManager* m_pStore;
  CDlgBlockSelect m_PageMarkets;
  CDlgBlockSelect m_PageLogicBlocks;
  CDlgBlockSelect m_PageUserBlocks;
};
