/*
 * Lists the blocks that hold one merchandise and keeps that list in step with the active view.
 * OnInitDialog builds the controls, starts the timer and does the first fill. A tick then runs
 * through OnFollowTick to FollowMerch or ClearForNoMerch, and m_Shown, the market and code last
 * listed, decides whether a refill is needed. A double click reaches OpenRow, which looks the
 * block up again by the id kept in the row. Closing ends in PostNcDestroy, where the object
 * deletes itself.
 */
#include "ui/DlgBelongBlock.h"
#include <algorithm>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/ProgramPictures.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Icon.h"
#include "platform/gui/Keys.h"

namespace {

CString BelongBlockText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgBelongBlock::CDlgBelongBlock(CMerch* pMerch, CWnd* pParent, T_BelongBlockHost host, CBlockConfig* config)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_Shown(-1, CString()), m_Host(std::move(host)), m_pConfig(config)
{
  // The font is set before the size is mapped, because dialog units scale with the dialog's font.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 234, 210);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgBelongBlock::~CDlgBelongBlock()
{
  if (m_hWnd) {
    KillTimer(KFollowTimer);
    DestroyWindow();
  }
}

// May return null when no configuration was passed in and Peek has none, so FillBlocks and OpenRow
// both test the result.
CBlockConfig* CDlgBelongBlock::Config() const { return m_pConfig ? m_pConfig : CBlockConfig::Peek(); }

CRect CDlgBelongBlock::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CDlgBelongBlock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(BelongBlockText(L"DlgBelongBlock_1_0", L"所属板块"));
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                DialogRect(5, 5, 224, 172), this, IDC_BLOCK_LIST);
  m_Hint.Create(BelongBlockText(L"DlgBelongBlock_2_0", L"请双击查看并定位个股。"), WS_CHILD | WS_VISIBLE,
                DialogRect(5, 185, 90, 10), this, IDC_HINT);
  m_Follow.Create(BelongBlockText(L"DlgBelongBlock_3_0", L"随个股联动。"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                  DialogRect(100, 184, 70, 12), this, IDC_FOLLOW);
  m_Close.Create(BelongBlockText(L"DlgBelongBlock_4_0", L"关闭"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                 DialogRect(184, 182, 45, 15), this, IDCANCEL);
  m_Follow.SetCheck(m_bFollow ? BST_CHECKED : BST_UNCHECKED);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, BelongBlockText(L"DlgBelongBlock_5_0", L"板块名称"), LVCFMT_CENTER, 110);
  m_List.InsertColumn(1, BelongBlockText(L"DlgBelongBlock_6_0", L"板块类别"), LVCFMT_CENTER, 125);
  m_List.InsertColumn(2, BelongBlockText(L"DlgBelongBlock_7_0", L"股票数"), LVCFMT_CENTER, 55);
  FitLastColumn();
  m_Images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 7, 7);
  // The list keeps a picture of its own: the icon loaded for it is the dialog's to free.
  const HICON icon = platform::LoadIconResource(IDI_BELONG_BLOCK);
  // Becomes image 0, the index AddBlockRow gives its rows.
  m_Images.Add(icon);
  if (icon) DestroyIcon(icon);
  m_List.SetImageList(&m_Images, LVSIL_SMALL);

  // The follow tick runs on this thread, as a timer of the window.
  SetTimer(KFollowTimer, KFollowPeriod, nullptr);
  // m_bFollow starts TRUE, so ClearForNoMerch does its work here and does not return early.
  if (!m_pMerch) {
    ClearForNoMerch();
  } else {
    // Recording the key now lets the first tick with the same merchandise leave the list alone.
    m_Shown = CMerchKey(m_pMerch->m_iMarketId, m_pMerch->m_StrCode);
    UpdateTitle();
    FillBlocks();
  }
  return TRUE;
}

// The third column takes the width the first two leave, but at least 55. With columns of 110 and
// 125, a client width of 360 gives 360 - 235 = 125, while 280 would give 45 and is raised to 55.
// Runs after each fill too, since a vertical scroll bar narrows the client area.
void CDlgBelongBlock::FitLastColumn()
{
  if (!m_List.GetSafeHwnd()) return;
  CRect client;
  m_List.GetClientRect(&client);
  const int used = m_List.GetColumnWidth(0) + m_List.GetColumnWidth(1);
  m_List.SetColumnWidth(2, std::max(55, (int)client.Width() - used));
}

void CDlgBelongBlock::UpdateTitle()
{
  if (!m_pMerch) return;
  SetTitle(CUtilTool::GetMerchName(m_pMerch, 0) + L"(" + m_pMerch->m_StrCode + L")" +
           BelongBlockText(L"DlgBelongBlock_8_0", L"所属板块"));
}

// Empties the rows and m_aNames together: names left behind would make AddBlockRow drop the new
// rows as duplicates. Without a merchandise or a configuration the list stays empty.
void CDlgBelongBlock::FillBlocks()
{
  m_List.DeleteAllItems();
  m_aNames.RemoveAll();
  CBlockConfig* config = Config();
  if (m_pMerch && config) {
    CArray<CBlockLikeMarket*> blocks;
    config->FindBlocksOfMerch(m_pMerch->m_iMarketId, m_pMerch->m_StrCode, blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      // A null entry gets type -1, which the test below rejects, so AddBlockRow can take a
      // reference.
      const int type = blocks[i] ? blocks[i]->GetType() : -1;
      if (type == 0 || type == 10000) AddBlockRow(*blocks[i]);
    }
  }
  FitLastColumn();
}

// Adds one row per block name. The first block with a name wins; a later one with exactly the same
// name gets no row, even if its id or collection differs.
void CDlgBelongBlock::AddBlockRow(const CBlockLikeMarket& block)
{
  const CString& name = block.m_blockInfo.m_StrBlockName;
  for (INT_PTR i = 0; i < m_aNames.GetSize(); ++i)
    if (m_aNames[i] == name) return;
  m_aNames.Add(name);
  const int row = m_List.InsertItem(m_List.GetItemCount(), name, 0);
  m_List.SetItemText(row, 1, block.m_pCollection ? block.m_pCollection->m_StrName : CString());
  CString count;
  count.Format(L"%d", block.m_blockInfo.GetMerchCount());
  m_List.SetItemText(row, 2, count);
  // The row keeps the id and not a pointer, so OpenRow finds null if the block has gone since.
  // Going through INT_PTR keeps the sign: -5 comes back as -5.
  m_List.SetItemData(row, (DWORD_PTR)(INT_PTR)block.m_blockInfo.m_iBlockId);
}

void CDlgBelongBlock::FollowMerch(CMerch* pMerch)
{
  if (!m_bFollow || !pMerch) return;
  // The pointer is renewed even when the key is unchanged, because OpenRow passes it to the
  // report. Only a new key refills the list, so the selection survives ordinary ticks.
  m_pMerch = pMerch;
  const CMerchKey key(pMerch->m_iMarketId, pMerch->m_StrCode);
  if (key == m_Shown) return;
  m_Shown = key;
  UpdateTitle();
  FillBlocks();
}

void CDlgBelongBlock::ClearForNoMerch()
{
  if (!m_bFollow) return;
  m_List.DeleteAllItems();
  SetTitle(BelongBlockText(L"DlgBelongBlock_9_0", L"该视图还没有关注商品"));
  m_aNames.RemoveAll();
  // Resets the key so that the next merchandise differs from it and is listed again, even if it is
  // the one shown before.
  m_Shown = CMerchKey(-1, CString());
}

// A host without IsHeld counts as holding the window; one that answers false makes the tick change
// nothing.
void CDlgBelongBlock::OnFollowTick()
{
  if (m_Host.IsHeld && !m_Host.IsHeld(this)) return;
  CMerch* merch = m_Host.GetActiveMerch ? m_Host.GetActiveMerch() : nullptr;
  if (merch)
    FollowMerch(merch);
  else
    ClearForNoMerch();
}

void CDlgBelongBlock::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KFollowTimer) {
    OnFollowTick();
    return;
  }
  CDialogEx::OnTimer(nIDEvent);
}

void CDlgBelongBlock::OpenRow(int iRow)
{
  // A double click on the empty part of the list arrives with row -1 and ends here.
  if (iRow < 0 || iRow >= m_List.GetItemCount()) return;
  CBlockConfig* config = Config();
  const int id = (int)(INT_PTR)m_List.GetItemData(iRow);
  CBlockLikeMarket* block = config ? config->FindBlock(id) : nullptr;
  if (!block || !m_Host.ShowBlockInReport) return;
  T_BlockDesc desc;
  desc.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  // A user block is described by type and name alone; the id is filled in just for the other kind.
  if (config->IsUserBlock(id)) {
    desc.m_eType = EBTUserBlock;
  } else {
    desc.m_eType = EBTLogicBlock;
    desc.m_iId = id;
  }
  if (CIoViewReport* report = m_Host.ShowBlockInReport(desc)) report->SelectMerchRow(m_pMerch);
}

void CDlgBelongBlock::OnOK() { PostMessage(WM_CLOSE, 0, 0); }

void CDlgBelongBlock::OnCancel() { OnClose(); }

// Release is called here and again from PostNcDestroy, so the host must accept a second call for
// the same window. DestroyWindow comes last because the object is deleted during it; no member may
// be used afterwards.
void CDlgBelongBlock::OnClose()
{
  if (m_hWnd) KillTimer(KFollowTimer);
  if (m_Host.Release) m_Host.Release(this);
  if (m_hWnd) DestroyWindow();
}

void CDlgBelongBlock::PostNcDestroy()
{
  // Every way the window goes (its own close, the frame's end taking its owned windows) lets go of the holder's
  // pointer before the object goes.
  if (m_Host.Release) m_Host.Release(this);
  // The base class goes first, as nothing may touch the object after the delete. The dialog must
  // therefore be created with new.
  CDialogEx::PostNcDestroy();
  delete this;
}

BOOL CDlgBelongBlock::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN) {
      PostMessage(WM_CLOSE, 0, 0);
      return TRUE;
    }
    return TRUE;  // no other key does anything here
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CDlgBelongBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD((DWORD)wParam) == IDC_FOLLOW) {
    // Reads the box's state and does not toggle a flag, so the two can't drift apart. Clearing it
    // freezes the current list; ticking it takes effect at the next timer tick.
    m_bFollow = m_Follow.GetCheck() == BST_CHECKED;
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgBelongBlock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_BLOCK_LIST && header->code == NM_DBLCLK) {
    OpenRow(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}
