#pragma once
// CDlgAddToBlock "加入组合": the user picks the group a caller adds merchandise to, creating ("新建组合") or
// deleting ("删除组合", never the server group nor the last one) groups on the way; those edits are stored at
// once. ChooseBlock runs it and hands the chosen group back; the caller adds the merchandise itself.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListCtrl.h"

class CDlgAddToBlock : public CDialogEx
{
public:
  enum
  {
    IDD = 510,
    IDC_BLOCK_LIST = 1048,
    IDC_NEW_GROUP = 1129,
    IDC_DELETE_GROUP = 1130,
  };

  // store null: the process's user store.
  explicit CDlgAddToBlock(CWnd* pParent = nullptr, CBlockManager* store = nullptr);
  ~CDlgAddToBlock() override;

  // Runs the dialog; on OK the chosen group is copied into out and the result is 1, else 0 (out untouched).
  static int ChooseBlock(T_Block& out);

  // The first selected row's group copied into out; the row, or -1 without a selection.
  int GetSelectedBlock(T_Block& out);
  const T_Block& GetChosenBlock() const { return m_Chosen; }
  CListCtrl& GetList() { return m_List; }
  CButton& GetNewButton() { return m_BtnNew; }
  CButton& GetDeleteButton() { return m_BtnDelete; }
  CButton& GetOkButton() { return m_Ok; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void OnNewGroup();
  void OnDeleteGroup();

private:
  CBlockManager* Store() const;
  void FillBlockList();
  void UpdateButtons();
  void SelectBlockRow(const CString& StrText);
  CRect DialogRect(int x, int y, int cx, int cy) const;

  CBlockManager* m_pStore = nullptr;
  CListCtrl m_List;
  CImageList m_Images;
  CButton m_BtnNew;
  CButton m_BtnDelete;
  CButton m_Ok;
  CButton m_Cancel;
  T_Block m_Chosen;
};
