#pragma once
// CDlgGroupManager "组合管理": fills the user's groups from markets and configured blocks. The members are
// edited on a copy of the groups and stored on OK, where only the groups whose members changed are replaced,
// with one save and one notice; creating and deleting a group goes to the store at once. The first group and
// the server group cannot be deleted here. A group holds at most KReportMaxUserMerchs merchandise (the quote
// report's limit too). Codes typed into the edit go to the keyboard wizard, opened above the edit with this
// dialog as its owner.
//
// Runs on the UI thread.

#include <memory>

#include "controls/DialogEx.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"

class CHotKey;
class CMarket;
class CMerch;
class CMerchManager;
class CBlockConfig;

class CDlgGroupManager : public CDialogEx
{
public:
  enum
  {
    IDD = 665,
    IDC_SOURCE_COMBO = 1695,
    IDC_SOURCE_LIST = 1697,
    IDC_GROUP_COMBO = 1155,
    IDC_GROUP_LIST = 1371,
    IDC_CODE_EDIT = 1703,
    IDC_NEW_GROUP = 1104,
    IDC_DELETE_GROUP = 1029,
    IDC_ADD_MERCHS = 1692,
    IDC_REMOVE_MERCHS = 1142,
    IDC_MOVE_UP = 1143,
    IDC_MOVE_DOWN = 1144,
    UM_KeyboardResult = 0x500,
  };

  // Null store, model or configuration: the process's own.
  explicit CDlgGroupManager(CWnd* pParent = nullptr, CBlockManager* store = nullptr,
                            const CMerchManager* model = nullptr, CBlockConfig* config = nullptr);
  ~CDlgGroupManager() override;

  // The group combo's text at OK (the group's display name).
  CString GetSelectedGroupName() const { return m_StrSelectedGroup; }

  CComboBox& GetSourceCombo() { return m_SourceCombo; }
  CComboBox& GetGroupCombo() { return m_GroupCombo; }
  CListCtrl& GetSourceList() { return m_SourceList; }
  CListCtrl& GetGroupList() { return m_GroupList; }
  CEdit& GetCodeEdit() { return m_CodeEdit; }
  CButton& GetDeleteButton() { return m_BtnDelete; }
  // The dialog's copy of a group's members.
  const CArray<CMerch*>* GetLocalMembers(int iGroup) const;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnNewGroup();
  void OnDeleteGroup();
  void OnAddMerchs();
  void OnRemoveMerchs();
  void OnMoveUp();
  void OnMoveDown();
  void OnGroupSelChange();
  void OnSourceSelChange();
  void OnCodeEditChange();
  void OnCodeEditKillFocus();
  LRESULT OnKeyboardWizardResult(CHotKey* pHotKey);

private:
  struct T_Source
  {
    int m_iKind = 0;  // 1 market, 0 block
    CMarket* m_pMarket = nullptr;
    int m_iBlockId = -2;
  };

  CBlockManager* Store() const;
  const CMerchManager* Model() const;
  CBlockConfig* Config() const;
  CRect DialogRect(int x, int y, int cx, int cy) const;
  void FillSourceCombo();
  void FillGroupCombo();
  void FillMerchList(CListCtrl& list, const CArray<CMerch*>& merchs);
  void RefreshGroupList();
  void UpdateDeleteButton();
  // Selects and focuses a row of the group list and scrolls it into view (a partly visible one may do).
  void SelectGroupRow(int iRow, bool bPartlyVisible);
  void MoveRow(bool bUp);
  bool IsWizardOpen() const;
  void ReleaseWizard();
  void TooMany();
  int SelectedGroup() const;

  CBlockManager* m_pStore = nullptr;
  const CMerchManager* m_pModel = nullptr;
  CBlockConfig* m_pConfig = nullptr;
  CArray<T_Block> m_aGroups;               // the dialog's copy, entry i of the group combo
  std::vector<std::vector<CMerch*>> m_aStoredMembers;  // the members as the store held them, per entry
  std::vector<T_Source> m_aSources;        // per source combo entry
  CString m_StrSelectedGroup;
  bool m_bWizardHeld = false;

  CStatic m_SourceLabel, m_GroupLabel, m_CodeLabel;
  CComboBox m_SourceCombo;
  CComboBox m_GroupCombo;
  CListCtrl m_SourceList;
  CListCtrl m_GroupList;
  CEdit m_CodeEdit;
  CButton m_BtnNew, m_BtnDelete, m_BtnAdd, m_BtnRemove, m_BtnUp, m_BtnDown, m_Ok, m_Cancel;
};
