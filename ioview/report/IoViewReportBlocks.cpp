// The quote report's block commands and list editing: choosing a block, the keyboard wizard's result,
// deleting and moving rows, the notices of the user-block store, the messages of the tab window, the grid's
// edit and the vertical bar, and the command table of the block menus.
//
// A user group's list is the user-block store's: every edit is written there (the store saves its file and
// tells its observers), so the next change notice brings back what the user sees (kept in the report alone,
// that notice would put back a row just deleted and drop one just added: lost edits). Other blocks keep their
// edits in the report (written with the view's XML).

#include <algorithm>
#include <memory>
#include <vector>

#include "features/blocks/BlockDescs.h"
#include "features/userdata/UploadUserDataCenter.h"
#include "common/HotKey.h"
#include "common/Language.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/IoViewReport.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "hub/ViewData.h"
#include "ioview/excel/ExcelExport.h"
#include "ioview/excel/IoViewSyncExcel.h"
#include "platform/gui/MessageBox.h"
#include "ui/BlockSelect.h"

namespace {

// Every report there is, for the store's notices.
struct T_LiveReports
{
  std::vector<CIoViewReport*> reports;
};
T_LiveReports g_liveReports;

constexpr UINT kCmdRefreshBlock = 32910;
constexpr UINT kCmdChooseBlock = 32911;
constexpr UINT kCmdBlockSettings = 32912;
constexpr UINT kCmdMainFrameBlockSettings = 32901;
constexpr UINT kCmdExportExcel = 33491;
constexpr UINT kCmdSyncExcel = 33492;
constexpr UINT kCmdToggleGridLines = 33537;
constexpr UINT kCmdDeleteMerch = 33538;
constexpr UINT kCmdMoveUp = 33539;
constexpr UINT kCmdMoveDown = 33540;
constexpr UINT kCmdDownloadGroup = 33541;
constexpr UINT kCmdUploadGroup = 33542;
constexpr UINT kCmdShowGroupFirst = 35168;
constexpr UINT kCmdShowGroupLast = 35268;
constexpr UINT kCmdSchemeFirst = 35269;
constexpr UINT kCmdSchemeLast = 35369;
constexpr UINT kCmdSaveToGroupFirst = 35370;
constexpr UINT kCmdSaveToGroupLast = 35470;
constexpr UINT kCmdAddMerch = 46901;
constexpr UINT kCmdFind = 34015;

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

int IndexOf(const CArray<CMerch*>& list, CMerch* merch)
{
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i] == merch) return i;
  return -1;
}

// A command for the main frame's window.
void PostFrameCommand(UINT nID)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* wnd = frame ? frame->GetMainFrameWnd() : nullptr;
  if (wnd && wnd->GetSafeHwnd()) wnd->PostMessage(WM_COMMAND, nID, 0);
}

void ShowLimitReached()
{
  AfxMessageBox(GetLanguageText(L"IoViewReport_MaxMerchs", L"提示: 已达到最大商品数, 不可再添加."),
                MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void CIoViewReport::RegisterBlockHandlers()
{
  g_liveReports.reports.push_back(this);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, &CIoViewReport::OnKeyboardResultMessage);
  AddMessageHandler(UM_Report_EndGridEdit, &CIoViewReport::OnEndGridEditMessage);
  AddMessageHandler(UM_Report_TabWndRequest, &CIoViewReport::OnTabWndRequest);
  AddMessageHandler(UM_Report_VScrollPos, &CIoViewReport::OnVScrollPosMessage);
}

void CIoViewReport::UnregisterBlockHandlers()
{
  auto& reports = g_liveReports.reports;
  reports.erase(std::remove(reports.begin(), reports.end(), this), reports.end());
}

void CIoViewReport::NotifyUserBlockChanged(int iCode)
{
  // A report may go while another one rebuilds: walk a copy and skip those gone.
  const std::vector<CIoViewReport*> reports = g_liveReports.reports;
  for (CIoViewReport* report : reports)
    if (std::find(g_liveReports.reports.begin(), g_liveReports.reports.end(), report) != g_liveReports.reports.end())
      report->OnUserBlockChanged(iCode);
}

void CIoViewReport::NotifyBlockConfigChanged(int iBlockId, int iKind)
{
  const std::vector<CIoViewReport*> reports = g_liveReports.reports;
  for (CIoViewReport* report : reports)
    if (std::find(g_liveReports.reports.begin(), g_liveReports.reports.end(), report) != g_liveReports.reports.end())
      report->OnBlockConfigChanged(iBlockId, iKind);
}

void CIoViewReport::OnBlockConfigChanged(int iBlockId, int iKind)
{
  if (m_BlockDesc.m_eType != EBTLogicBlock || (iBlockId != -2 && iBlockId != m_BlockDesc.m_iId)) return;
  if (iKind != 1) return;  // a removed block keeps its last rows until another block is chosen
  T_BlockDesc fresh;
  if (!MakeLogicBlockDesc(m_BlockDesc.m_iId, fresh)) return;
  m_BlockDesc.m_StrBlockName = fresh.m_StrBlockName;
  m_BlockDesc.m_aMerchs.RemoveAll();
  for (int i = 0; i < fresh.m_aMerchs.GetSize(); ++i) m_BlockDesc.m_aMerchs.Add(fresh.m_aMerchs[i]);
  const int pos = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetScrollPos32(SB_VERT) : 0;
  RebuildTabs();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetScrollPos32(SB_VERT, pos, TRUE);
    m_GridCtrl.Invalidate(FALSE);
  }
}

// ---------------------------------------------------------------- choosing a block

void CIoViewReport::ChooseBlock()
{
  if (!m_pViewData) return;
  CBlockSelect dialog(m_BlockDesc, &m_pViewData->m_MerchManager, this);
  if (dialog.DoModal() != IDOK) return;
  SetBlock(dialog.GetBlockDesc());
}

// ---------------------------------------------------------------- rows

int CIoViewReport::FindRowOfMerch(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return -1;
  for (int row = 1; row < m_GridCtrl.GetRowCount(); ++row)
    if (GetRowMerch(row) == pMerch) return row;
  return -1;
}

void CIoViewReport::SelectRow(int iRow, int iCol)
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < 2) return;
  iRow = std::max(1, std::min(iRow, m_GridCtrl.GetRowCount() - 1));
  iCol = std::max(0, std::min(iCol, m_GridCtrl.GetColumnCount() - 1));
  m_GridCtrl.EnsureCellVisible(iRow, iCol);
  m_GridCtrl.SetFocusCell(iRow, iCol);
  m_GridCtrl.SetSelectedRange(iRow, 0, iRow, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
  m_GridCtrl.Invalidate(FALSE);
}

bool CIoViewReport::StoreUserBlockList()
{
  if (m_BlockDesc.m_eType != EBTUserBlock) return false;
  IReportUserBlocks* blocks = GetUserBlocks();
  if (!blocks) return false;
  // The store tells every report; this one skips the notice and rebuilds once itself.
  m_bWritingUserBlock = true;
  const bool stored = blocks->SetBlockMerchs(m_BlockDesc.m_StrBlockName, m_BlockDesc.m_aMerchs);
  m_bWritingUserBlock = false;
  return stored;
}

void CIoViewReport::OnKeyboardResult(const CHotKey* pResult, int iMode)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr) wizard->SetClosing(TRUE);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetEndEditOnKillFocus(TRUE);
    m_GridCtrl.EndEditing();
  }
  if (!pResult) return;

  const int rowCount = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetRowCount() : (int)m_aRows.GetSize() + 2;
  const CCellID focus = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetFocusCell() : CCellID();
  int a = focus.IsValid() && focus.row >= 1 && focus.row < rowCount ? focus.row : -1;
  if (a < 0) {
    // Replacing needs a focused row; an insertion goes before the input row.
    if (iMode != KReportInsertMode) return;
    a = rowCount - 1;
  }

  CMerch* merch = FindMerch(pResult->m_iParam1, pResult->m_StrParam1);
  if (!merch) return;
  const int col = focus.IsValid() ? focus.col : m_GridCtrl.GetFixedColumnCount();
  const int shownRow = FindRowOfMerch(merch);
  if (shownRow >= 1) {
    SelectRow(shownRow, col);
    return;
  }

  CArray<CMerch*>& list = m_BlockDesc.m_aMerchs;
  CMerch* s = GetRowMerch(a);
  const int at = s ? IndexOf(list, s) : (int)list.GetSize();
  if (at < 0) return;
  const bool replace = s && iMode != KReportInsertMode;
  if (!replace && list.GetSize() >= KReportMaxUserMerchs) {
    // The list is full: nothing more is added.
    if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetEditable(FALSE);
    ShowLimitReached();
    return;
  }
  int select = 0;
  if (a == rowCount - 1 && !s)
    select = at + 1;  // appended: its own row
  else if (!replace)
    select = a - 1;   // inserted before the focused row: the row above it
  else
    select = at + 1;  // the replacement's row
  if (replace) list.RemoveAt(at);
  list.InsertAt(at, merch);
  StoreUserBlockList();
  RebuildTabs();
  SelectRow(select, col);
  if (list.GetSize() >= KReportMaxUserMerchs) {
    if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetEditable(FALSE);
    ShowLimitReached();
  }
}

void CIoViewReport::InsertMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  CHotKey key;
  key.m_eHotKeyType = CHotKey::EHKTMerch;
  key.m_StrParam1 = pMerch->m_StrCode;
  key.m_StrKey = pMerch->m_StrCode;
  key.m_StrSummary = pMerch->m_StrName;
  key.m_iParam1 = pMerch->m_iMarketId;
  OnKeyboardResult(&key, KReportInsertMode);
}

void CIoViewReport::DeleteRow(int iRow)
{
  if (!m_GridCtrl.GetSafeHwnd() || iRow < 0 || iRow >= m_GridCtrl.GetRowCount()) return;
  CMerch* merch = GetRowMerch(iRow);
  if (!merch) return;
  const int at = IndexOf(m_BlockDesc.m_aMerchs, merch);
  if (at >= 0) m_BlockDesc.m_aMerchs.RemoveAt(at);
  m_mapPrevDayVolume.erase(merch->m_StrCode);
  m_GridCtrl.SetFocus();
  StoreUserBlockList();
  RebuildTabs();
  // The row now shows the next stock; after the last one it is the empty input row, and the stock above is
  // selected instead: on the input row the report has no merchandise, the next Delete removes nothing and what
  // follows the report stays on the stock just removed (a plainly wrong result).
  if (!GetRowMerch(iRow) && iRow - 1 >= m_GridCtrl.GetFixedRowCount() && GetRowMerch(iRow - 1)) --iRow;
  SelectRow(iRow, 0);
}

void CIoViewReport::DeleteSelectedRow()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  if (range.IsValid()) DeleteRow(range.GetMaxRow());
}

void CIoViewReport::MoveSelectedRow(bool bUp)
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  if (!focus.IsValid() || m_GridCtrl.GetSortColumn() >= 0) return;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  const int row = range.IsValid() ? range.GetMaxRow() : focus.row;
  CMerch* merch = GetRowMerch(row);
  if (!merch) return;
  CArray<CMerch*>& list = m_BlockDesc.m_aMerchs;
  const int e = IndexOf(list, merch);
  if (e < 0) return;
  if (bUp) {
    if (e == 0) return;
  } else if (e + 1 >= list.GetSize()) {
    return;
  }
  const int to = bUp ? e - 1 : e + 1;
  list.RemoveAt(e);
  list.InsertAt(to, merch);
  StoreUserBlockList();
  RebuildTabs();
  SelectRow(row + (bUp ? -1 : 1), focus.col);
}

void CIoViewReport::CloseKeyboardWizard()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame) {
    frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetClosing(TRUE);
      if (CWnd* wnd = wizard->GetWizardWnd(); wnd && wnd->GetSafeHwnd()) wnd->PostMessage(WM_CLOSE, 0, 0);
    }
  }
  if (m_GridCtrl.GetSafeHwnd()) {
    // The edit was kept open for the wizard; with the wizard gone it ends as any edit does.
    m_GridCtrl.SetEndEditOnKillFocus(TRUE);
    m_GridCtrl.EndEditing();
  }
}

// ---------------------------------------------------------------- notices

void CIoViewReport::OnUserBlockChanged(int iCode)
{
  if (m_bWritingUserBlock) return;
  if (m_BlockDesc.m_eType != EBTUserBlock) {
    // Names held by a group take its colour: a member or colour change fills the shown cells again.
    if (iCode == 1 || iCode == 2) UpdateCells(TRUE, nullptr, FALSE, nullptr);
    return;
  }
  IReportUserBlocks* blocks = GetUserBlocks();
  if (!blocks) return;
  CArray<CMerch*> members;
  CString name;
  if (iCode == 1) {
    if (!blocks->GetBlockMerchs(m_BlockDesc.m_StrBlockName, members)) return;
  } else if (iCode == 2) {
    if (!blocks->FindRenamedBlock(m_BlockDesc.m_StrBlockName, name, members)) return;
    m_BlockDesc.m_StrBlockName = name;
  } else {
    return;
  }
  m_BlockDesc.m_aMerchs.RemoveAll();
  for (int i = 0; i < members.GetSize(); ++i) m_BlockDesc.m_aMerchs.Add(members[i]);
  const int pos = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetScrollPos32(SB_VERT) : 0;
  RebuildTabs();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetScrollPos32(SB_VERT, pos, TRUE);
    m_GridCtrl.Invalidate(FALSE);
  }
}

void CIoViewReport::OnMerchMarkChanged(int iMarketId, const CString& StrCode, const T_MarkData& oldMark)
{
  CMerch* merch = FindMerch(iMarketId, StrCode);
  if (!merch) return;
  T_MarkData now;
  CMerchMarkManager* marks = CMerchMarkManager::Peek();
  const bool has = marks && marks->GetMark(merch, now);
  if (has && now.m_iMarkType == oldMark.m_iMarkType && now.m_iMarkType != T_MarkData::kText) return;
  UpdateCells(FALSE, merch, FALSE, nullptr);
}

// ---------------------------------------------------------------- messages

LRESULT CIoViewReport::OnKeyboardResultMessage(WPARAM wParam, LPARAM lParam)
{
  // The wizard hands its choice over with the message: it is ours to delete, whatever happens below.
  std::unique_ptr<CHotKey> result(reinterpret_cast<CHotKey*>(wParam));
  OnKeyboardResult(result.get(), (int)lParam);
  return 0;
}

LRESULT CIoViewReport::OnEndGridEditMessage(WPARAM, LPARAM)
{
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.EndEditing();
  return 0;
}

LRESULT CIoViewReport::OnTabWndRequest(WPARAM wParam, LPARAM)
{
  switch ((int)wParam) {
    case 0: ChooseBlock(); break;
    case 2: RefreshBlock(); break;
    case 3: PostFrameCommand(kCmdMainFrameBlockSettings); break;
    case 4:
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ToggleMaximizeView(this);
      break;
    default: break;
  }
  return 0;
}

LRESULT CIoViewReport::OnVScrollPosMessage(WPARAM wParam, LPARAM lParam)
{
  if ((HWND)wParam == m_XSBVert.GetSafeHwnd() && m_GridCtrl.GetSafeHwnd()) {
    int low = 0, high = 0;
    m_XSBVert.GetScrollRange(&low, &high);
    const int pos = m_XSBVert.GetScrollPos();
    // Near the bottom the last instrument row comes into view.
    if (pos > 0 && high > 0 && pos >= high - 30 && m_GridCtrl.GetRowCount() >= 2)
      m_GridCtrl.EnsureCellVisible(m_GridCtrl.GetRowCount() - 2, m_GridCtrl.GetFixedColumnCount());
  }
  // The board's own handler asks for the visible rows' data 50 ms after the last bar notice.
  OnScrollBarChanged(wParam, lParam);
  return 1;
}

// ---------------------------------------------------------------- commands

BOOL CIoViewReport::OnBlockCommand(UINT nID)
{
  IReportUserBlocks* blocks = GetUserBlocks();
  switch (nID) {
    case kCmdRefreshBlock: RefreshBlock(); return TRUE;
    case kCmdChooseBlock: ChooseBlock(); return TRUE;
    case kCmdBlockSettings: PostFrameCommand(kCmdMainFrameBlockSettings); return TRUE;
    case 32913:
    case 32914:
    case 33493:
    case 33494:
    case 33536: return TRUE;
    case kCmdExportExcel: ExportGridToExcel(&m_GridCtrl, m_BlockDesc.m_StrBlockName); return TRUE;
    case kCmdSyncExcel: {
      // The shown block, with the report's columns and the instruments it attends, is kept in step in the
      // synchronised workbook; a report that attends nothing has nothing to keep in step.
      const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
      T_SyncExcelBlock block;
      block.m_Block.m_StrName = m_BlockDesc.m_StrBlockName;
      block.m_Block.m_iHeadType = m_HeadInfo.m_iType;
      for (int i = 0; i < attends.GetSize(); ++i)
        if (attends[i].m_pMerch) block.m_Block.m_aMerchs.Add(attends[i].m_pMerch);
      if (block.m_Block.m_aMerchs.GetSize() == 0) return TRUE;
      block.m_aHeads.Copy(m_HeadInfo.m_aHeadInfos);
      block.m_iSystem = m_HeadInfo.m_iSystem;
      block.m_iType = m_HeadInfo.m_iType;
      block.m_StrSchemeName = m_HeadInfo.m_StrName;
      if (CIoViewSyncExcel* sync = CIoViewSyncExcel::Instance(GetViewData())) sync->AddSyncBlock(block);
      return TRUE;
    }
    case kCmdUploadGroup:
      // The shown group becomes the user's stock list on the quote server.
      CUploadUserDataCenter::Instance().UploadBlock(m_BlockDesc.m_StrBlockName);
      return TRUE;
    case kCmdDownloadGroup:
      CUploadUserDataCenter::Instance().DownloadToBlock(m_BlockDesc.m_StrBlockName);
      return TRUE;
    case kCmdToggleGridLines:
      m_bShowGridLine = m_bShowGridLine ? 0 : 1;
      if (m_GridCtrl.GetSafeHwnd()) {
        m_GridCtrl.EnableGridLines(m_bShowGridLine);
        m_GridCtrl.Invalidate(FALSE);
      }
      return TRUE;
    case kCmdDeleteMerch: DeleteSelectedRow(); return TRUE;
    case kCmdMoveUp: MoveSelectedRow(true); return TRUE;
    case kCmdMoveDown: MoveSelectedRow(false); return TRUE;
    case kCmdAddMerch: PostFrameCommand(kCmdFind); return TRUE;
    default: break;
  }
  if (InRange(nID, kCmdShowGroupFirst, kCmdShowGroupLast) || InRange(nID, kCmdSaveToGroupFirst, kCmdSaveToGroupLast)) {
    const bool save = nID >= kCmdSaveToGroupFirst;
    const int index = (int)(nID - (save ? kCmdSaveToGroupFirst : kCmdShowGroupFirst));
    CArray<CString> names;
    if (blocks) blocks->GetBlockNames(names);
    if (index >= names.GetSize()) return TRUE;
    if (save) blocks->SetBlockMerchs(names[index], m_BlockDesc.m_aMerchs);
    T_BlockDesc desc;
    desc.m_eType = EBTUserBlock;
    desc.m_StrBlockName = names[index];
    CArray<CMerch*> members;
    blocks->GetBlockMerchs(names[index], members);
    for (int i = 0; i < members.GetSize(); ++i) desc.m_aMerchs.Add(members[i]);
    SetBlock(desc);
    return TRUE;
  }
  if (InRange(nID, kCmdSchemeFirst, kCmdSchemeLast)) {
    CReportScheme* scheme = CReportScheme::Instance();
    if (!scheme) return TRUE;
    // Entry i of the menu's scheme popup: the same list, in the same order, as the menu was built from.
    CStringArray names;
    GetSchemeMenuNames(names);
    const int index = (int)(nID - kCmdSchemeFirst);
    if (index >= names.GetSize()) return TRUE;
    T_HeadInfoGroup group;
    scheme->GetScheme(names[index], group);
    if (group.m_aHeadInfos.GetSize() == 0) return TRUE;
    m_HeadInfo = group;
    RebuildTabs();
    return TRUE;
  }
  if (InRange(nID, 35001, 35100) || InRange(nID, 36000, 46000) || InRange(nID, 46900, 46950)) return TRUE;
  return FALSE;
}
