#pragma once
// CDlgChooseStockBlock "选择板块" (dialog 333): lists the user blocks of the user-block store; OK takes the chosen
// one (a double click on a row too) and gives it as a user-block descriptor with its name. OK without a chosen
// block keeps the dialog open.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "model/BlockDesc.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListBox.h"

class CBlockManager;

class CDlgChooseStockBlock : public CDialogEx
{
public:
  enum
  {
    IDD = 333,
    IDC_BLOCK_LIST = 1150,
  };

  explicit CDlgChooseStockBlock(CWnd* pParent = nullptr);
  ~CDlgChooseStockBlock() override;

  // The store listed (the process's user-block store when none is set).
  void SetBlockManager(CBlockManager* pStore) { m_pStore = pStore; }
  // After OK: kind 1 (a user block) with the chosen name.
  const T_BlockDesc& GetChosenBlock() const { return m_Chosen; }
  CString GetChosenName() const { return m_Chosen.m_StrBlockName; }
  CListBox& GetList() { return m_List; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CBlockManager* m_pStore = nullptr;
  T_BlockDesc m_Chosen;
  CListBox m_List;
  CButton m_Ok;
  CButton m_Cancel;
};
