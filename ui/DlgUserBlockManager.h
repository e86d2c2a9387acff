#pragma once
// CDlgUserBlockManager "用户板块设置": the user's groups in a tree and the selected group's merchandise in a
// list. Every action goes to the user-block store at once (saved and told there); closing undoes nothing.
// While open it owns the keyboard wizard (mode 6) under the frame's lock and holds one key-routing count, so
// typing anywhere opens the wizard for it; merchandise chosen there (message 0x500) joins the selected
// group. The server group cannot be deleted, nor the last group.
//
// Runs on the UI thread.

#include "controls/KeyRoutingScope.h"
#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"
#include "platform/gui/TreeCtrl.h"

class CBlockManager;
class CHotKey;
class CMerch;
class CMerchManager;
class CDlgBlockSet;

class CDlgUserBlockManager : public CDialogEx
{
public:
  enum
  {
    IDD = 173,
    IDC_BLOCK_TREE = 1133,
    IDC_MERCH_LIST = 1150,
    IDC_ADD_BLOCK = 1131,
    IDC_EDIT_BLOCK = 1137,
    IDC_DELETE_BLOCK = 1136,
    IDC_ADD_MERCH = 1141,
    IDC_DELETE_MERCH = 1143,
    IDC_MOVE_UP = 1107,
    IDC_MOVE_DOWN = 1108,
    UM_KeyboardResult = 0x500,
  };

  // store and model null: the process's user store and the document's model.
  explicit CDlgUserBlockManager(CWnd* pParent = nullptr, CBlockManager* store = nullptr,
                                const CMerchManager* model = nullptr);
  ~CDlgUserBlockManager() override;

  CTreeCtrl& GetTree() { return m_Tree; }
  CListCtrl& GetList() { return m_List; }
  CButton& GetDeleteBlockButton() { return m_BtnDeleteBlock; }
  const CKeyRoutingHolder& GetRoutingHolder() const { return m_Routing; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnAddBlock();
  void OnEditBlock();
  void OnDeleteBlock();
  void OnBlockSelChanged();
  void OnAddMerch();
  void OnDeleteMerch(bool bAsk = true);
  void OnMoveMerch(bool bUp);
  LRESULT OnKeyboardWizardResult(CHotKey* pHotKey);

private:
  CBlockManager* Store() const;
  const CMerchManager* Model() const;
  CRect DialogRect(int x, int y, int cx, int cy) const;
  CString SelectedBlockName() const;
  int RunBlockSet(CDlgBlockSet& dialog);
  void UpdateDeleteBlock();
  void AppendMerchRow(CMerch* pMerch, const CString& StrText);
  void ReleaseWizard();
  void SaveFailed();

  CBlockManager* m_pStore = nullptr;
  const CMerchManager* m_pModel = nullptr;
  CKeyRoutingHolder m_Routing;
  bool m_bWizardHeld = false;
  CImageList m_Images;
  CButton m_GroupBlocks;
  CButton m_GroupMerchs;
  CTreeCtrl m_Tree;
  CListCtrl m_List;
  CButton m_BtnAddBlock;
  CButton m_BtnEditBlock;
  CButton m_BtnDeleteBlock;
  CButton m_BtnAddMerch;
  CButton m_BtnDeleteMerch;
  CButton m_BtnUp;
  CButton m_BtnDown;
};
