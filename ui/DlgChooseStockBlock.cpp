/*
 * Shows the names of the user blocks and turns the selected row into a descriptor. OnInitDialog
 * fills the list from the store once, and OnOK, reached by button or double click, reads the name
 * back from the row's text.
 */
#include "ui/DlgChooseStockBlock.h"

#include "common/Language.h"
#include "features/userdata/UserBlockManager.h"

CDlgChooseStockBlock::CDlgChooseStockBlock(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(240, 300); }

CDlgChooseStockBlock::~CDlgChooseStockBlock()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgChooseStockBlock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(CLanguage::Instance()->GetText(L"DlgChooseStockBlock_1_0", L"选择板块"));
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(12, 12, 228, 240), this,
                IDC_BLOCK_LIST);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(30, 256, 110, 282), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(130, 256, 210, 282), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CBlockManager* store = m_pStore ? m_pStore : CUserBlockManager::Instance();
  CArray<T_Block> blocks;
  // Without a store the list stays empty, and OnOK then finds no selection and returns.
  if (store) store->GetAllBlocks(blocks);
  for (int i = 0; i < blocks.GetSize(); ++i) m_List.AddString(blocks[i].m_StrName);
  // The first row is preselected, so OK works at once when there is any block.
  if (m_List.GetCount() > 0) m_List.SetCurSel(0);
  m_List.SetFocus();
  return FALSE;
}

void CDlgChooseStockBlock::OnOK()
{
  const int row = m_List.GetCurSel();
  if (row < 0) return;
  // Starts from a fresh descriptor, so nothing of an earlier choice remains; only type and name
  // are set.
  m_Chosen = T_BlockDesc();
  m_Chosen.m_eType = EBTUserBlock;
  m_List.GetText(row, m_Chosen.m_StrBlockName);
  CDialogEx::OnOK();
}

BOOL CDlgChooseStockBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_BLOCK_LIST && HIWORD(wParam) == LBN_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}
