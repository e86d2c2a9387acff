/*
 * Runs a modal trade book: the grid of trades is the input, and the holdings grid and a hidden
 * grid of profit records are kept in step with it. Opening creates the grids, loads them from the
 * state file, registers the held products for price pushes and links the grids to the trade table.
 * Insert, modify and delete carry one change through all three grids while m_bBusy holds back
 * revaluation, then set m_bModified and refresh the totals. Price pushes refresh the same totals.
 * OnDestroy writes the file only when m_bModified is set.
 */
#include "features/profitloss/DlgProfitLoss.h"

#include <algorithm>
#include <cwchar>
#include <set>

#include "ioview/IoViewBase.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "features/profitloss/DlgProfitLossAdd.h"
#include "features/profitloss/ProfitLossMarket.h"
#include "features/profitloss/ProfitLossReplay.h"
#include "features/profitloss/ProfitLossStateFile.h"
#include "features/profitloss/PlfCodec.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/WindowFrame.h"

namespace {

// The dialog's layout in dialog units (the template's).
const RECT kClientDu{0, 0, 481, 293};
// Written as left, top, right, bottom, with the last two as origin plus size: 24 + 127 puts the
// bottom at 151, four units above the holdings grid at 155.
const RECT kTransactionGridDu{7, 24, 7 + 454, 24 + 127};
const RECT kHoldingsGridDu{7, 155, 7 + 454, 155 + 122};
const RECT kProfitLossGridDu{8, 286, 8 + 457, 286 + 6};

// The tips of the buttons when the language table has none: the installation ships no language file, and the
// bare id as the default would name each button "47004" (a plainly wrong result). The texts are the menu's.
CString DefaultToolTip(UINT id)
{
  switch (id) {
    case CDlgProfitLoss::ID_EXIT: return L"退出";
    case CDlgProfitLoss::ID_INSERT: return L"插入记录";
    case CDlgProfitLoss::ID_DELETE: return L"删除记录";
    case CDlgProfitLoss::ID_MODIFY: return L"修改记录";
    case CDlgProfitLoss::ID_TIDY: return L"整理记录";
    default: return CString::Formatted(L"%u", id);
  }
}

template <class TGrid>
void InitGridFromTable(TGrid& grid)
{
  grid.InitGrid();
  grid.InitHeader();
  grid.ReloadAll();
}

CString AppCaption()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? frame->GetAppName() : CString();
}

int AskOrTell(CWnd* owner, const CString& text, UINT type)
{
  const CString caption = AppCaption();
  // An empty name, as when there is no main frame, is passed as null and not as an empty title.
  return owner->MessageBox(text, caption.IsEmpty() ? nullptr : caption.GetString(), type);
}

}  // namespace

CDlgProfitLoss::CDlgProfitLoss(CWnd* pParent) : CDialogClr(IDD, pParent)
{
  CRect client(kClientDu);
  MapDialogRect(&client);
  SetInitialSize(client.Width(), client.Height());
  RegisterCommands();
}

CDlgProfitLoss::~CDlgProfitLoss()
{
  // OnDestroy releases as well; whichever call comes second finds the list empty and returns at
  // once.
  ReleaseAttends();
  // Destroyed here, in the body, because the grids and bars are members and still exist now:
  // OnDestroy has to read them to save the book.
  if (m_hWnd) DestroyWindow();
}

void CDlgProfitLoss::RegisterCommands()
{
  AddCommandHandler(ID_EXIT, &CDlgProfitLoss::OnExit);
  AddCommandHandler(ID_INSERT, &CDlgProfitLoss::OnInsertRecord);
  AddCommandHandler(ID_DELETE, &CDlgProfitLoss::OnDeleteRecords);
  AddCommandHandler(ID_MODIFY, &CDlgProfitLoss::OnModifyRecord);
  AddCommandHandler(ID_TIDY, &CDlgProfitLoss::OnTidyRecords);
  AddCommandHandler(ID_HELP, &CDlgProfitLoss::OnHelp);
  AddUpdateHandler(ID_EXIT, ID_INSERT, [](CCmdUI* ui) { ui->Enable(TRUE); });
  AddUpdateHandler(ID_DELETE, ID_MODIFY, [this](CCmdUI* ui) { ui->Enable(HasSelection()); });
  // Row 0 is the header, so a count above 1 means at least one trade: three trades make four rows.
  AddUpdateHandler(ID_TIDY, ID_TIDY, [this](CCmdUI* ui) { ui->Enable(m_GridTransaction.GetRowCount() > 1); });
}

// ---- opening -------------------------------------------------------------------------------------------------

void CDlgProfitLoss::CreateControls()
{
  // What the template makes before the opening: the three grid windows and the menu.
  const struct
  {
    CGridCtrl* grid;
    RECT du;
    UINT id;
    bool visible;
  } grids[] = {
      {&m_GridTransaction, kTransactionGridDu, IDC_TRANSACTION_GRID, true},
      {&m_GridHoldings, kHoldingsGridDu, IDC_HOLDINGS_GRID, true},
      {&m_GridProfitLoss, kProfitLossGridDu, IDC_PROFITLOSS_GRID, false},
  };
  for (const auto& g : grids) {
    CRect rc(g.du);
    MapDialogRect(&rc);
    // The profit grid is created without WS_VISIBLE. It still needs its window and table, since
    // its records are loaded, updated and saved with the other two.
    g.grid->Create(rc, this, g.id, WS_CHILD | WS_TABSTOP | (g.visible ? WS_VISIBLE : 0));
  }
  BuildMenu();
  SetMenu(&m_Menu);
}

void CDlgProfitLoss::BuildMenu()
{
  // A menu that already has a handle is kept, so a repeated call does not append the pop-ups
  // twice.
  if (m_Menu.m_hMenu) return;
  m_Menu.CreateMenu();
  const struct
  {
    const wchar_t* popup;
    std::vector<std::pair<UINT, const wchar_t*>> items;  // id 0: separator
  } popups[] = {
      {L"档案(&F)", {{ID_EXIT, L"退出(&X)"}}},
      {L"编辑(&E)",
       {{ID_INSERT, L"插入记录\tIns"}, {ID_DELETE, L"删除记录\tDel"}, {ID_MODIFY, L"修改记录\tEnter"}, {0, nullptr},
        {ID_TIDY, L"整理记录"}}},
      {L"说明(&H)", {{ID_HELP, L"使用帮助(&H)"}}},
  };
  for (const auto& p : popups) {
    CMenu popup;
    popup.CreatePopupMenu();
    for (const auto& [id, text] : p.items) popup.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, text);
    // The bar shares the pop-up from here on.
    m_Menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, p.popup);
  }
}

BOOL CDlgProfitLoss::CreateBars()
{
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_TOOLTIPS,
                             CRect(4, 4, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_TOOLBAR))
    return FALSE;
  m_wndToolBar.ShowWindow(SW_SHOW);
  RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
  static const UINT kIndicators[] = {IDS_PANE_MARKET_VALUE, IDS_PANE_REALISED, IDS_PANE_UNREALISED};
  // A status bar that cannot be made does not stop the opening, while a toolbar failure above
  // returns FALSE and ends OnInitDialog before the state is loaded.
  if (m_wndStatusBar.Create(this)) {
    m_wndStatusBar.SetIndicators(kIndicators, 3);
    CRect client;
    GetClientRect(&client);
    // The first pane gets what the two panes of 200 leave over: a client width of 1000 gives 600,
    // and a width below 400 gives 0 instead of a negative size.
    m_wndStatusBar.SetPaneInfo(0, IDS_PANE_MARKET_VALUE, SBPS_NORMAL, std::max(0, (int)client.Width() - 400));
    m_wndStatusBar.SetPaneInfo(1, IDS_PANE_REALISED, SBPS_STRETCH, 200);
    m_wndStatusBar.SetPaneInfo(2, IDS_PANE_UNREALISED, SBPS_STRETCH, 200);
    m_wndStatusBar.SetBkColor(KStatusColor);
    RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
  }
  return TRUE;
}

BOOL CDlgProfitLoss::OnInitDialog()
{
  CDialogClr::OnInitDialog();
  CreateControls();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // The template has no caption of its own and no language file ships to give it one: the window is named as the
  // command that opens it (an empty caption would leave the window unnamed), unless the language table names it.
  CString caption;
  GetWindowText(caption);
  if (caption.IsEmpty()) SetWindowText(CLanguage::Instance()->GetText(L"DlgProfitLoss_caption", L"盈亏计算表"));
  if (!CreateBars()) return FALSE;
  LoadState();
  // Follows LoadState because the products to register are read from the holdings just loaded. A
  // price that arrives this early is ignored, as m_bGridsReady is still false.
  AttendHoldingsMerchs();
  // Set up after LoadState, so that ReloadAll runs with the loaded records already in the tables.
  InitGridFromTable(m_GridTransaction);
  InitGridFromTable(m_GridHoldings);
  InitGridFromTable(m_GridProfitLoss);
  // Both derived grids are pointed at the table of the transaction grid itself, not at a copy.
  // This has to be in place before ApplyOldBookAgain and before any command works on them.
  m_GridHoldings.SetTransactionTable(m_GridTransaction.GetTable());
  m_GridProfitLoss.SetTransactionTable(m_GridTransaction.GetTable());
  SetUpScrollBars(m_GridTransaction, 0, IDC_TRANSACTION_VSCROLL, IDC_TRANSACTION_HSCROLL);
  SetUpScrollBars(m_GridHoldings, 2, IDC_HOLDINGS_VSCROLL, IDC_HOLDINGS_HSCROLL);
  // From here on RefreshTotals does its work; until now it returned at once.
  m_bGridsReady = true;
  if (g_PlfFileState.m_bOldFormat) ApplyOldBookAgain();
  CLanguage::Instance()->TranslateMenu(m_Menu.m_hMenu, IDR_MENU);
  DrawMenuBar();
  // In the middle of the screen, as a modal window of the frame opens.
  const CRect outer = platform::GetOuterWindowRect(this);
  // Half of the free space goes on each side: on a width of 1920 a window of 800 starts at 560. A
  // window larger than the screen starts at 0, so its top left corner stays reachable.
  platform::MoveOuterWindow(this, std::max(0, (int)(GetSystemMetrics(SM_CXFULLSCREEN) - outer.Width()) / 2),
                            std::max(0, (int)(GetSystemMetrics(SM_CYFULLSCREEN) - outer.Height()) / 2));
  return TRUE;
}

void CDlgProfitLoss::SetUpScrollBars(CGridCtrl& grid, int index, UINT verticalId, UINT horizontalId)
{
  // Each grid takes two neighbouring slots, the vertical bar first: index 0 uses slots 0 and 1,
  // index 2 uses 2 and 3. PlaceScrollBars relies on this order.
  CXScrollBar& vertical = m_ScrollBars[index];
  CXScrollBar& horizontal = m_ScrollBars[index + 1];
  vertical.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, CRect(0, 0, 0, 0), verticalId);
  vertical.SetScrollRange(0, 10, TRUE);
  horizontal.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), horizontalId);
  horizontal.SetScrollRange(0, 10, TRUE);
  vertical.SetOwner(&grid);
  horizontal.SetOwner(&grid);
  grid.SetScrollBarCtrls(&horizontal, &vertical);
  PlaceScrollBars();
  vertical.ShowWindow(SW_SHOW);
}

void CDlgProfitLoss::PlaceScrollBars()
{
  // Each grid's vertical bar on the strip of 18 pixels along its right edge, from its top to its bottom.
  const std::pair<CGridCtrl*, CXScrollBar*> pairs[] = {{&m_GridTransaction, &m_ScrollBars[0]},
                                                       {&m_GridHoldings, &m_ScrollBars[2]}};
  for (const auto& [grid, bar] : pairs) {
    // The first call of SetUpScrollBars gets here before the holdings bar has a window, so that
    // pair is skipped; the second call places both bars.
    if (!grid->GetSafeHwnd() || !bar->GetSafeHwnd()) continue;
    CRect rc;
    grid->GetWindowRect(&rc);
    // The grid's rectangle comes in screen coordinates, while the bar is a child of the dialog and
    // is moved in client ones.
    ScreenToClient(&rc);
    bar->MoveBar(CRect(rc.right - KScrollBarWidth, rc.top, rc.right, rc.bottom));
  }
}

void CDlgProfitLoss::OnSize(UINT nType, int cx, int cy)
{
  CDialogClr::OnSize(nType, cx, cy);
  // Sizing can happen before CreateBars has run, hence the check of each bar. The first pane
  // follows the new width by the same rule as at creation.
  if (m_wndToolBar.GetSafeHwnd()) RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST);
  if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.SetPaneInfo(0, IDS_PANE_MARKET_VALUE, SBPS_NORMAL, std::max(0, cx - 400));
}

void CDlgProfitLoss::ApplyOldBookAgain()
{
  // Every trade of an old file applied again, so the file is written in the current layout at close.
  m_bBusy = true;
  m_GridTransaction.RefreshRows(-1, -1);
  ApplyBookAgain(m_GridTransaction, m_GridHoldings, m_GridProfitLoss);
  m_bBusy = false;
  // SaveState skips an unmarked book, so without this the converted trades would not be written
  // unless the user also changed something.
  m_bModified = true;
  g_PlfFileState.m_bOldFormat = false;
}

// ---- the state file ------------------------------------------------------------------------------------------

bool CDlgProfitLoss::LoadState()
{
  CProfitLossStateFile file(GetTradeLocatePlfPath());
  const CProfitLossStateFile::E_LoadResult result = file.Load(m_GridTransaction, m_GridHoldings, m_GridProfitLoss);
  if (result == CProfitLossStateFile::ELRDamaged) {
    // The table's text serves as the format string, so a translation must keep exactly one %s for
    // the path.
    const CString text = CString::Formatted(
        CLanguage::Instance()
            ->GetText(L"DlgProfitLoss_damaged",
                      L"盈亏计算表的记录文件已损坏，只读入了损坏处之前的记录。\r\n原文件已保存为：\r\n%s")
            .GetString(),
        file.GetBackupPath().GetString());
    AskOrTell(this, text, MB_OK | MB_ICONWARNING);
  }
  // A damaged file still counts as loaded, because the records before the damage are in the grids;
  // only a file that does not exist gives false.
  return result != CProfitLossStateFile::ELRNoFile;
}

bool CDlgProfitLoss::SaveState()
{
  // False therefore means that nothing was saved, either because there was no change or because
  // writing failed below.
  if (!m_bModified) return false;
  CProfitLossStateFile file(GetTradeLocatePlfPath());
  // A save that fails is told: closing without a word would lose the trades entered (lost data).
  if (!file.Save(m_GridTransaction, m_GridHoldings, m_GridProfitLoss)) {
    const CString text = CString::Formatted(
        CLanguage::Instance()->GetText(L"DlgProfitLoss_unsaved", L"盈亏计算表的记录无法保存到文件：\r\n%s").GetString(),
        file.GetPath().GetString());
    AskOrTell(this, text, MB_OK | MB_ICONERROR);
    return false;
  }
  // Cleared only after a successful write; a failed save leaves the book marked as changed.
  m_bModified = false;
  return true;
}

// ---- live prices ---------------------------------------------------------------------------------------------

CViewData* CDlgProfitLoss::ViewData() const
{
  // The override wins over the document's hub whenever it is set.
  if (m_pViewDataOverride) return m_pViewDataOverride;
  return CIoViewBase::GetDocumentViewData();
}

void CDlgProfitLoss::AttendHoldingsMerchs()
{
  CViewData* hub = ViewData();
  if (!hub) return;
  CArray<CMerch*, CMerch*> merchs;
  const CTableHoldings* holdings = m_GridHoldings.GetTable();
  // A product code without matching merchandise is left out; its holding stays in the grid but
  // gets no registration.
  for (int i = 0; i < holdings->GetCount(); ++i)
    if (CMerch* merch = CProfitLossMarket::FindProductMerch(holdings->GetAt(i)->GetProductCode())) merchs.Add(merch);
  if (merchs.GetSize() == 0) return;
  SetWatchMerchs(merchs);
  // This set is rebuilt to match the present holdings, whereas m_aHubAttends only grows in this
  // method: a product no longer held keeps its hub entry until ReleaseAttends.
  m_setAttended.clear();
  for (int i = 0; i < merchs.GetSize(); ++i) m_setAttended.insert(merchs[i]);
  // A price request brings one answer; the pushes come only for registered merchandise.
  if (m_pAttendHub && m_pAttendHub != hub) ReleaseAttends();
  // After a change of hub the old entries have been released and the list is empty, so the loop
  // registers each product anew with the new hub.
  m_pAttendHub = hub;
  bool added = false;
  for (int i = 0; i < merchs.GetSize(); ++i) {
    const CSmartAttendMerch entry(merchs[i], EDSTPrice);
    bool known = false;
    // Looks in the list that this loop also extends, so two holdings of the same merchandise make
    // one entry, and a further trade in a registered product adds none.
    for (int j = 0; j < m_aHubAttends.GetSize() && !known; ++j) known = m_aHubAttends[j] == entry;
    if (known) continue;
    hub->AddExtraAttend(entry);
    m_aHubAttends.Add(entry);
    added = true;
  }
  // The registrations are rebuilt once after the loop, and not at all when no entry is new.
  if (added) hub->RebuildPushRegistrations();
  // Asked even when nothing was added, so that prices are also requested for products registered
  // earlier.
  hub->RequestListenerPrices(this);
}

void CDlgProfitLoss::ReleaseAttends()
{
  if (!m_pAttendHub || m_aHubAttends.GetSize() == 0) return;
  for (int i = 0; i < m_aHubAttends.GetSize(); ++i) m_pAttendHub->RemoveExtraAttend(m_aHubAttends[i]);
  m_aHubAttends.RemoveAll();
  // One rebuild after all removals; the hub pointer is dropped last because both steps need it.
  m_pAttendHub->RebuildPushRegistrations();
  m_pAttendHub = nullptr;
}

void CDlgProfitLoss::OnRealtimePrice(CMerch*)
{
  // Every price the hub announces, of any merchandise.
  RefreshTotals();
}

void CDlgProfitLoss::RefreshTotals()
{
  if (!m_bGridsReady) return;
  // A command between its steps leaves the holdings as they are. The rows are revalued before the sums are
  // taken: summed first, the status bar would show other totals than the rows until the next price (a wrong
  // figure, for good once the market has closed).
  if (!m_bBusy) m_GridHoldings.UpdatePrices();
  double marketValue = 0, realised = 0, unrealised = 0;
  m_GridHoldings.GetTotals(marketValue, realised, unrealised);
  CLanguage* language = CLanguage::Instance();
  const struct
  {
    const wchar_t* key;
    const wchar_t* text;
    double value;
  } panes[] = {
      {L"DlgProfitLoss_243_0", L"未平仓总市值：%.2f", marketValue},
      {L"DlgProfitLoss_246_0", L"已实现盈亏总和：%.2f", realised},
      {L"DlgProfitLoss_249_0", L"未实现盈亏总和：%.2f", unrealised},
  };
  // Each text, translated or not, is a format with one %.2f: 1234.5 is shown as 1234.50.
  for (int i = 0; i < 3; ++i)
    m_wndStatusBar.SetPaneText(i, CString::Formatted(language->GetText(panes[i].key, panes[i].text).GetString(), panes[i].value));
  // Commands and prices both end here, so the buttons follow the selection without a handler of
  // their own.
  UpdateToolBarButtons();
}

// ---- enabling and tips ---------------------------------------------------------------------------------------

bool CDlgProfitLoss::HasSelection() const { return m_GridTransaction.GetSafeHwnd() && m_GridTransaction.GetSelectedCount() > 0; }

void CDlgProfitLoss::UpdateToolBarButtons()
{
  if (!m_wndToolBar.GetSafeHwnd()) return;
  const bool selection = HasSelection();
  m_wndToolBar.UpdateButtons(
      [selection](CCmdUI* ui) {
        if (ui->m_nID == 0 || ui->m_nID >= 0xF000) return FALSE;
        ui->Enable(ui->m_nID == ID_DELETE || ui->m_nID == ID_MODIFY || ui->m_nID == ID_TIDY ? selection : TRUE);
        return TRUE;
      },
      FALSE);
}

CString CDlgProfitLoss::GetToolTipText(UINT nID) const
{
  // The decimal command id is the key in the language table; DefaultToolTip gives the text used
  // when the table has none.
  return CLanguage::Instance()->GetText(CString::Formatted(L"%u", nID), DefaultToolTip(nID));
}

BOOL CDlgProfitLoss::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr || (hdr->code != TTN_NEEDTEXTW && hdr->code != TTN_NEEDTEXTA)) return CDialogClr::OnNotify(wParam, lParam, pResult);
  auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
  UINT id = (UINT)hdr->idFrom;
  // With TTF_IDISHWND the field holds a window handle instead of an id, so the control's id is
  // read from that window.
  if (info->uFlags & TTF_IDISHWND) id = (UINT)::GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom));
  if (id == 0) return TRUE;
  const CString text = GetToolTipText(id);
  // The notification's own buffer: 80 characters with the terminator.
  const size_t size = sizeof(info->szText) / sizeof(info->szText[0]);
  // wcsncpy writes no terminator when the text fills the limit. Of the 80 places at most 79 are
  // copied, and the next line ends the text at index 79, which cuts longer tips.
  std::wcsncpy(info->szText, text.GetString(), size - 1);
  info->szText[size - 1] = 0;
  info->lpszText = info->szText;
  if (pResult) *pResult = 0;
  // Raises the tip above other windows without moving it, resizing it or taking the activation
  // from the dialog.
  if (CWnd* tip = CWnd::FromHandle(hdr->hwndFrom))
    tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  return TRUE;
}

// ---- commands ------------------------------------------------------------------------------------------------

std::vector<int> CDlgProfitLoss::SelectedRecords() const
{
  std::set<int> rows;
  const int count = m_GridTransaction.GetRowCount();
  // Skips the header: grid row 3 is record 2. One selected cell is enough to take the row. The
  // indexes come out in ascending order, which OnDeleteRecords needs for its walk from last to
  // first.
  for (int row = 1; row < count; ++row)
    for (int col = 0; col < m_GridTransaction.GetColumnCount(); ++col)
      if (m_GridTransaction.IsCellSelected(row, col)) {
        rows.insert(row - 1);
        break;
      }
  return std::vector<int>(rows.begin(), rows.end());
}

BOOL CDlgProfitLoss::PreTranslateMessage(MSG* pMsg)
{
  // The keys are caught before the base class handles them; Enter would otherwise be treated as
  // the dialog's default button.
  if (pMsg->message == WM_KEYDOWN) {
    UINT command = 0;
    if (pMsg->wParam == VK_INSERT)
      command = ID_INSERT;
    else if (pMsg->wParam == VK_DELETE)
      command = ID_DELETE;
    else if (pMsg->wParam == VK_RETURN)
      command = ID_MODIFY;
    if (command != 0) {
      // Sent directly, without asking the update handlers, so the handlers for modify and delete
      // check for themselves that there is a record to work on.
      SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
      return TRUE;
    }
  }
  return CDialogClr::PreTranslateMessage(pMsg);
}

void CDlgProfitLoss::OnInsertRecord()
{
  CDlgProfitLossAdd dialog(this);
  if (dialog.DoModal() != IDOK) return;
  m_bBusy = true;
  auto* record = new CModleTransaction();
  dialog.WriteToTransaction(record);
  // The book owns the record from here on; the holdings take a copy.
  m_GridTransaction.AddTransaction(record);
  m_GridTransaction.RefreshRows(-1, -1);
  m_GridHoldings.AddTransaction(*record);
  m_GridProfitLoss.AddTransaction(*record);
  m_bModified = true;
  m_bBusy = false;
  // The trade may be the first in its product, which then needs a registration before its prices
  // are pushed.
  AttendHoldingsMerchs();
  RefreshTotals();
}

void CDlgProfitLoss::OnModifyRecord()
{
  // The focused row decides which record is edited, not the selection. Row 0 is the header, and
  // without a focused trade the command ends silently.
  const int row = m_GridTransaction.GetFocusCell().row;
  CModleTransaction* record = row > 0 ? m_GridTransaction.GetTransaction(row - 1) : nullptr;
  if (!record) return;
  // Taken by value before the dialog gets the record: the other two grids need the old trade to
  // undo its effect and the new one to apply.
  const CModleTransaction before = *record;
  CDlgProfitLossAdd dialog(this);
  dialog.SetTransaction(record);
  if (dialog.DoModal() != IDOK) return;
  m_bBusy = true;
  m_GridTransaction.OnTransactionChanged(record);
  m_GridTransaction.RefreshRows(row, row);
  m_GridHoldings.RebuildHolding(before, *record);
  m_GridProfitLoss.UpdateFromTransaction(before, *record);
  m_bBusy = false;
  m_bModified = true;
  RefreshTotals();
}

void CDlgProfitLoss::OnDeleteRecords()
{
  const std::vector<int> records = SelectedRecords();
  if (records.empty()) return;
  CLanguage* language = CLanguage::Instance();
  const CString question = language->GetText(L"DlgProfitLoss_334_0", L"确定要删除这") +
                           CString::Formatted(L"%d", (int)records.size()) +
                           language->GetText(L"DlgProfitLoss_335_0", L"笔交易记录吗？");
  if (AskOrTell(this, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_bBusy = true;
  // From the last to the first, so the indexes still to come keep their records.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const CModleTransaction* record = m_GridTransaction.GetTransaction(*it);
    if (!record) continue;
    // The two derived grids still need the trade's values after the book has removed it, and the
    // pointer must not be used after that.
    const CModleTransaction copy = *record;
    m_GridTransaction.RemoveTransaction(*it);
    // The header shifts rows by one: record 4 is in row 5.
    m_GridTransaction.DeleteRow(*it + 1);
    m_GridTransaction.RefreshRows(-1, -1);
    m_GridProfitLoss.RemoveForTransaction(copy);
    m_GridHoldings.RemoveTransaction(copy);
  }
  Invalidate();
  m_bBusy = false;
  m_bModified = true;
  RefreshTotals();
}

void CDlgProfitLoss::OnTidyRecords()
{
  const CString question = CLanguage::Instance()->GetText(
      L"DlgProfitLoss_419_0", L"确定要重新整理交易记录吗？\r\n系统将删除已平倉的交易记录。");
  if (AskOrTell(this, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_bBusy = true;
  // The trades of every closed position go with their holding rows; the realised records stay. Removed trades
  // mark the book changed: unsaved, they would come back at the next opening (a failure reported as success).
  const int removed = m_GridHoldings.TidyRecords();
  if (removed > 0) {
    // One row for each remaining trade plus the header: ten trades left make eleven rows. Without
    // this the grid would keep rows for trades that are gone.
    m_GridTransaction.SetRowCount(m_GridTransaction.GetTable()->GetCount() + 1);
    m_GridTransaction.RefreshRows(-1, -1);
    m_GridTransaction.Invalidate();
    m_bModified = true;
  }
  m_bBusy = false;
  RefreshTotals();
}

void CDlgProfitLoss::OnExit() { EndDialog(IDOK); }

// Cancelling discards nothing: the commands have already changed the book, and saving hangs on
// OnDestroy, not on the dialog's result.
void CDlgProfitLoss::OnCancel() { EndDialog(IDCANCEL); }

void CDlgProfitLoss::OnHelp()
{
  // Only a web address opens: the setting could name any program or file (input handled unsafely).
  if (!m_StrHelpAddress.IsEmpty()) platform::OpenWebAddress(m_StrHelpAddress);
}

void CDlgProfitLoss::OnDestroy()
{
  // Comes first because WM_DESTROY reaches the dialog before its child windows, so the grids being
  // saved still have their windows.
  SaveState();
  ReleaseAttends();
  CDialogClr::OnDestroy();
}
