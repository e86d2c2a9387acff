#include "ui/DlgRemoveFromBlock.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/blocks/BlockConfig.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"

namespace {

CString RemoveFromBlockText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgRemoveFromBlock::CDlgRemoveFromBlock(CWnd* pParent, CBlockConfig* config)
    : CDialogEx(IDD, pParent), m_pConfig(config)
{
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 236, 176);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgRemoveFromBlock::~CDlgRemoveFromBlock()
{
  if (m_hWnd) DestroyWindow();
}

int CDlgRemoveFromBlock::ChooseBlocks(CMerch* pMerch, CStringArray& names)
{
  if (!pMerch) return 0;
  CDlgRemoveFromBlock dialog(AfxGetMainWnd());
  dialog.SetMerch(pMerch);
  if (dialog.DoModal() != IDOK) return 0;
  names.Copy(dialog.GetChosenNames());
  return 1;
}

CRect CDlgRemoveFromBlock::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CDlgRemoveFromBlock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(RemoveFromBlockText(L"DlgRemoveFromBlock_1_0", L"从自选股/板块中删除"));
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                DialogRect(7, 7, 222, 118), this, IDC_BLOCK_LIST);
  m_Hint.Create(RemoveFromBlockText(L"DlgRemoveFromBlock_2_0", L"选中要从哪些板块中删除该商品，点击[从板块中删除]"),
                WS_CHILD | WS_VISIBLE, DialogRect(7, 130, 222, 10), this);
  m_TickAll.Create(RemoveFromBlockText(L"DlgRemoveFromBlock_3_0", L"全选中"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                   DialogRect(7, 152, 44, 15), this, IDC_TICK_ALL);
  m_TickNone.Create(RemoveFromBlockText(L"DlgRemoveFromBlock_4_0", L"全不选"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    DialogRect(56, 152, 44, 15), this, IDC_TICK_NONE);
  m_Ok.Create(RemoveFromBlockText(L"DlgRemoveFromBlock_5_0", L"从板块中删除"),
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, DialogRect(127, 152, 56, 15), this, IDOK);
  m_Close.Create(RemoveFromBlockText(L"DlgRemoveFromBlock_6_0", L"关闭"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                 DialogRect(187, 152, 42, 15), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (!m_pMerch) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, RemoveFromBlockText(L"DlgRemoveFromBlock_7_0", L"板块简称"));
  m_List.InsertColumn(1, RemoveFromBlockText(L"DlgRemoveFromBlock_8_0", L"板块名称"));
  m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  m_List.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);

  CBlockConfig* config = m_pConfig ? m_pConfig : CBlockConfig::Peek();
  CBlockCollection* groups = config ? config->FindUserCollection() : nullptr;
  if (groups) {
    CArray<CBlockLikeMarket*> blocks;
    groups->FindBlocksOfMerch(m_pMerch->m_iMarketId, m_pMerch->m_StrCode, blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      const int row = m_List.InsertItem(m_List.GetItemCount(), blocks[i]->m_blockInfo.m_StrInitials);
      m_List.SetItemText(row, 1, blocks[i]->m_blockInfo.m_StrBlockName);
    }
  }
  if (m_List.GetItemCount() == 0) {
    ::MessageBox(m_hWnd, RemoveFromBlockText(L"DlgRemoveFromBlock_9_0", L"该商品不属于任何自选板块！"), nullptr,
                 MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  CString caption;
  GetWindowText(caption);
  SetWindowText(caption + L" [" + CUtilTool::GetMerchName(m_pMerch, 0) + L"]");
  m_List.SetFocus();
  return FALSE;
}

void CDlgRemoveFromBlock::TickAll(BOOL tick)
{
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetCheck(i, tick);
}

void CDlgRemoveFromBlock::OnOK()
{
  m_aNames.RemoveAll();
  for (int i = 0; i < m_List.GetItemCount(); ++i)
    if (m_List.GetCheck(i)) m_aNames.Add(m_List.GetItemText(i, 1));
  if (m_aNames.GetSize() == 0) {
    ::MessageBox(m_hWnd, RemoveFromBlockText(L"DlgRemoveFromBlock_10_0", L"您需要先选择要从哪些板块中移出！"), nullptr,
                 MB_OK);
    return;
  }
  CDialogEx::OnOK();
}

BOOL CDlgRemoveFromBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD((DWORD)wParam)) {
    case IDC_TICK_ALL: TickAll(TRUE); return TRUE;
    case IDC_TICK_NONE: TickAll(FALSE); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}
