#pragma once
// CBlockSelect "选择板块": the block chooser a quote report opens. One tree lists the model's breeds with their
// markets under them, the delivered blocks by collection (kind 4, the block id, its members), then "用户板块"
// with the user's groups. OK on a leaf answers a T_BlockDesc: a market
// (kind 0, the market id, its name and CMarket, its merchandise in model order) or a group (kind 1, id -1, its
// stored name and its members); OK without a leaf says so and keeps the dialog open. The dialog opens on the
// item the given descriptor names.
//
// Runs on the UI thread. The model and the store must outlive the dialog.

#include <vector>

#include "controls/DialogEx.h"
#include "model/BlockDesc.h"
#include "platform/gui/Button.h"
#include "platform/gui/TreeCtrl.h"

class CBlockManager;
class CMerchManager;

class CBlockSelect : public CDialogEx
{
public:
  enum
  {
    IDD = 178,
    IDC_BLOCK_TREE = 1133,
  };

  // store null: the process's user store.
  CBlockSelect(const T_BlockDesc& desc, const CMerchManager* model, CWnd* pParent = nullptr,
               CBlockManager* store = nullptr);
  ~CBlockSelect() override;

  // The choice after IDOK.
  const T_BlockDesc& GetBlockDesc() const { return m_BlockDesc; }
  CTreeCtrl& GetTree() { return m_Tree; }
  // The leaf of a market or of a group (by its stored name), or null.
  HTREEITEM FindMarketItem(int iMarketId) const;
  HTREEITEM FindUserBlockItem(const CString& StrName) const;
  // The leaf of a delivered block by id, or null.
  HTREEITEM FindLogicBlockItem(int iBlockId) const;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  struct T_Entry
  {
    int m_iKind = EBTNone;  // EBTMarket, EBTLogicBlock or EBTUserBlock
    int m_iMarketId = -1;   // the market id, or the block id of a delivered block
    CString m_StrName;
    HTREEITEM m_hItem = nullptr;
  };
  void FillTree();
  const T_Entry* EntryOf(HTREEITEM item) const;
  void UpdateOk();

  T_BlockDesc m_BlockDesc;
  const CMerchManager* m_pModel;
  CBlockManager* m_pStore;
  std::vector<T_Entry> m_aEntries;  // tree item data: index + 1
  CTreeCtrl m_Tree;
  CButton m_Ok;
  CButton m_Cancel;
};
