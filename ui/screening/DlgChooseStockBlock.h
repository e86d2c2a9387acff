#pragma once
// CDlgChooseStockBlock "选择加入板块": picks the user block that receives screening hits, with "新建板块" (the
// block settings dialog, the key routing released around it) and "删除板块" (never a server-synchronised
// block, never the last one). On OK the descriptor names the chosen block (kind 1); without a choice it keeps
// its defaults (kind 5, no name).
//
// Runs on the UI thread.

#include "controls/KeyRoutingScope.h"
#include "controls/DialogEx.h"
#include "model/BlockDesc.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListBox.h"

class CBlockManager;

class CDlgChooseStockBlock : public CDialogEx
{
public:
  enum
  {
    IDD = 333,
    IDC_BLOCKS = 1091,
    IDC_NEW = 1104,
    IDC_DELETE = 1029,
  };

  // store null: the process's user blocks.
  explicit CDlgChooseStockBlock(CWnd* pParent = nullptr, CBlockManager* store = nullptr);
  ~CDlgChooseStockBlock() override;

  const T_BlockDesc& GetResult() const { return m_Result; }
  // The chosen block's name; empty without a choice.
  CString GetChosenName() const { return m_Result.m_StrBlockName; }
  CListBox& GetList() { return m_List; }
  CButton& GetDeleteButton() { return m_BtnDelete; }
  const CKeyRoutingScope& GetKeyRouting() const { return m_KeyRouting; }

  void UpdateDeleteButton();
  void OnNewBlock();
  void OnDeleteBlock();

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CBlockManager* Store() const;

  CBlockManager* m_pStore = nullptr;
  T_BlockDesc m_Result;
  CKeyRoutingScope m_KeyRouting;
  CListBox m_List;
  CButton m_BtnNew, m_BtnDelete, m_BtnOk, m_BtnCancel;
};
