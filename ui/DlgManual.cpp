/*
 * Shows a list of servers in a grid, has the ranking measure them again on a timer or at a button
 * press, and turns the chosen row into a new rank order. SetServerList belongs before the dialog
 * opens, because OnInitDialog fills the grid from m_aServers. The ranking reports through
 * callbacks that are turned into window messages, and OnOptimizeNotify answers them by updating
 * one row or reloading the whole list. Button, double-click and closing keys all end in Choose,
 * which publishes the order and ends the dialog.
 */
#include "ui/DlgManual.h"

#include "common/Language.h"
#include "libs/linkhub/Communication.h"
#include "ui/ServerGrid.h"

namespace {

// Filters the grid only: servers on other ports get no row but stay in m_aServers and in the order
// that Choose builds.
constexpr int kShownPort = 8008;
constexpr int kMargin = 5;
constexpr int kColumns = 6;
constexpr int kButtonW = 96, kArrowW = 40, kButtonH = 28;

COptimizeServer* Ranking()
{
  return COptimizeServer::GetInstance();
}

}  // namespace

CDlgManual::CDlgManual(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(640, 300);
  AddMessageHandler(WM_OPTIMIZE_NOTIFY, &CDlgManual::OnOptimizeNotify);
}

CDlgManual::~CDlgManual()
{
  // The ranking holds a pointer to this dialog from OnInitDialog on, so it has to be removed
  // before the object goes. The null test covers a ranking that does not exist.
  if (COptimizeServer* ranking = COptimizeServer::GetExistingInstance())
    ranking->RemoveNotify(this);
  if (m_hWnd)
    DestroyWindow();
}

void CDlgManual::SetServerList(const CommunicationArray& servers)
{
  m_aServers.Copy(servers);
}

BOOL CDlgManual::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"手动优选主站");
  const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  m_BtnConnect.Create(L"连接主站", push, CRect(0, 0, kButtonW, kButtonH), this, IDC_CONNECT);
  m_BtnRetest.Create(L"重新检测", push, CRect(0, 0, kButtonW, kButtonH), this, IDC_RETEST);
  m_BtnUp.Create(L"↑", push, CRect(0, 0, kArrowW, kButtonH), this, IDC_UP);
  m_BtnDown.Create(L"↓", push, CRect(0, 0, kArrowW, kButtonH), this, IDC_DOWN);
  if (CLanguage* language = CLanguage::Instance())
    language->TranslateWindow(m_hWnd, IDD);
  // Registered once the buttons exist and before the grid is filled; the destructor undoes it.
  Ranking()->AddNotify(this);

  SetUpGrid();
  FillRows();
  CRect client;
  GetClientRect(&client);
  LayoutControls(client.Width(), client.Height());
  // Starts the first automatic measurement. OnTimer kills the timer on its first tick, so each
  // SetTimer call leads to one measurement at most.
  SetTimer(kRetestTimerId, kRetestTimerMs);
  return TRUE;
}

BOOL CDlgManual::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_CONNECT: OnBtnConnect(); return TRUE;
      case IDC_RETEST: OnBtnRetest(); return TRUE;
      case IDC_UP: OnBtnUp(); return TRUE;
      case IDC_DOWN: OnBtnDown(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgManual::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_GRID && header->code == (UINT)NM_DBLCLK) {
    const auto* cell = reinterpret_cast<const T_GridNotify*>(lParam);
    // Only the column is checked here; OnGridDblClk checks the row.
    if (cell->iColumn >= 0 && cell->iColumn < kColumns) OnGridDblClk(cell->iRow);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// ---- rows ----

void CDlgManual::SetUpGrid()
{
  if (!m_Grid.Create(CRect(2, 2, 100, 100), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
    return;
  const CString titles[kColumns] = {GetLanguageText(L"dlgmanual_212_0", L"名称"),     GetLanguageText(L"dlgmanual_217_0", L"地址"),
                                    GetLanguageText(L"dlgmanual_222_0", L"类型"),     GetLanguageText(L"dlgmanual_227_0", L"最大在线"),
                                    CString(L"ping"),                       GetLanguageText(L"dlgmanual_237_0", L"综合得分")};
  SetUpServerGrid(m_Grid, titles, kColumns);
}

CString CDlgManual::PingText(CCommunication* server)
{
  CServerState state;
  server->GetServerState(state);
  // The timeout is a reserved ping value, so it has to be caught before formatting or it would be
  // shown as an ordinary number.
  if ((int)state.m_uiPingTime == COptimizeServer::GetTimeoutPing())
    return GetLanguageText(L"dlgmanual_260_0", L"超时");
  CString ping;
  ping.Format(L"%u", (unsigned)state.m_uiPingTime);
  return ping;
}

void CDlgManual::FillRow(int row, CCommunication* server)
{
  CServerState state;
  server->GetServerState(state);
  CString max, score;
  max.Format(L"%d", (int)state.m_iMax);
  score.Format(L"%d", (int)state.m_iScore);
  // The order must match the titles in SetUpGrid. OnOptimizeNotify also relies on it when it
  // rewrites columns 4 (ping) and 5 (score) by number.
  const CString texts[kColumns] = {state.m_StrName, state.m_StrAddress,
                                   COptimizeServer::GetNetTypeName(state.m_iNT, FALSE), max, PingText(server), score};
  for (int column = 0; column < kColumns; ++column)
    m_Grid.SetItemText(row, column, texts[column]);
  // Ties the row to its server, so GetRowServer still finds the right one after rows have moved
  // and no longer follow m_aServers.
  m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(server));
}

void CDlgManual::FillRows()
{
  // With an empty list the function returns before deleting anything, so rows already shown stay.
  if (!m_Grid.GetSafeHwnd() || m_aServers.IsEmpty())
    return;
  m_Grid.DeleteNonFixedRows();
  for (CCommunication* server : m_aServers) {
    if (server->GetPort() != kShownPort)
      continue;
    const int row = m_Grid.InsertRow(nullptr);
    if (row >= 0)
      FillRow(row, server);
  }
  m_Grid.Refresh();
}

int CDlgManual::GetRowCount() const
{
  // Without a grid window the count is 1, as if only the header existed: loops starting at row 1
  // do not run and range checks turn down data rows.
  return m_Grid.GetSafeHwnd() ? m_Grid.GetRowCount() : 1;
}

CCommunication* CDlgManual::GetRowServer(int row) const
{
  // Row 0 is refused too, so the header yields null, which Choose reads as "no server chosen".
  if (!m_Grid.GetSafeHwnd() || row < 1 || row >= m_Grid.GetRowCount())
    return nullptr;
  return reinterpret_cast<CCommunication*>(m_Grid.GetItemData(row, 0));
}

CString CDlgManual::GetCellText(int row, int column) const
{
  if (!m_Grid.GetSafeHwnd() || row < 0 || row >= m_Grid.GetRowCount())
    return CString();
  return m_Grid.GetItemText(row, column);
}

void CDlgManual::SelectRow(int row)
{
  if (!m_Grid.GetSafeHwnd())
    return;
  if (row < 0 || row >= m_Grid.GetRowCount()) {
    m_Grid.SetSelectedRange(-1, -1, -1, -1);
    return;
  }
  m_Grid.SetFocusCell(row, 0);
  m_Grid.SetSelectedRange(row, 0, row, kColumns - 1, TRUE);
}

// The top row of the grid's selected range, -1 when the range is not valid.
int CDlgManual::GetSelectedRow() const
{
  if (!m_Grid.GetSafeHwnd())
    return -1;
  const CCellRange range = m_Grid.GetSelectedCellRange();
  return range.IsValid() ? range.GetMinRow() : -1;
}

// ---- measuring again ----

void CDlgManual::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != kRetestTimerId) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kRetestTimerId);
  StartRetest();
}

void CDlgManual::OnBtnRetest()
{
  // Restarts the 5 second countdown as well as measuring at once; a tick that was nearly due
  // cannot follow right behind the click.
  KillTimer(kRetestTimerId);
  SetTimer(kRetestTimerId, kRetestTimerMs);
  StartRetest();
}

void CDlgManual::StartRetest()
{
  // Flag and controls are set before Retest(), so a notification sent during that call finds the
  // dialog already locked. Set afterwards, they could lock it again after the measurement had
  // ended.
  m_bRetesting = 1;
  EnableControls(FALSE);
  Ranking()->SetRetesting(1);
  Ranking()->Retest();
}

void CDlgManual::EnableControls(BOOL enable)
{
  for (CWnd* control : std::initializer_list<CWnd*>{&m_BtnConnect, &m_BtnRetest, &m_BtnUp, &m_BtnDown, &m_Grid})
    if (control->m_hWnd)
      control->EnableWindow(enable);
}

void CDlgManual::OnOptimizeServerDone()
{
  // The first message parameter tells OnOptimizeNotify what happened: 0 is done, 1 is stopped, 2
  // is a new ping with the server as second parameter.
  SendMessage(WM_OPTIMIZE_NOTIFY, 0, 0);
}

void CDlgManual::OnOptimizeServerStop()
{
  SendMessage(WM_OPTIMIZE_NOTIFY, 1, 0);
  // Code 1 changes nothing in OnOptimizeNotify, so the flag still tells whether a measurement was
  // pending. If "done" came first, it is 0 and no new timer starts.
  if (m_bRetesting)
    SetTimer(kRetestTimerId, kRetestTimerMs);
}

void CDlgManual::OnOptimizeServerPing(CCommunication* server)
{
  SendMessage(WM_OPTIMIZE_NOTIFY, 2, (LPARAM)server);
}

LRESULT CDlgManual::OnOptimizeNotify(WPARAM wParam, LPARAM lParam)
{
  COptimizeServer* ranking = Ranking();
  if (wParam == 0) {
    ranking->SetRetesting(0);
    // Replaces the list with the ranking's current order. FillRows then rebuilds the grid from it,
    // so rows the user had moved return to their ranked places.
    ranking->GetSortedServers(m_aServers);
    m_bRetesting = 0;
    EnableControls(TRUE);
    FillRows();
  } else if (wParam == 2 && lParam) {
    CCommunication* server = reinterpret_cast<CCommunication*>(lParam);
    // The score is stored in the server even when its port keeps it out of the grid; the loop
    // below then finds no row to update.
    server->m_iScore = ranking->ScoreServer(server);
    for (int row = 1; row < GetRowCount(); ++row) {
      if (COptimizeServer::IsSameServer(GetRowServer(row), server)) {
        CString score;
        score.Format(L"%d", (int)server->m_iScore);
        m_Grid.SetItemText(row, 4, PingText(server));
        m_Grid.SetItemText(row, 5, score);
        break;
      }
    }
    m_Grid.Refresh();
  }
  return 0;
}

// ---- moving rows ----

void CDlgManual::OnBtnUp()
{
  const CCellRange range = m_Grid.GetSelectedCellRange();
  const int row = GetSelectedRow();
  // Row 0 is the header and row 1 is already on top, so row 2 is the first that can move up.
  if (row < 2 || row >= GetRowCount())
    return;
  CCommunication* moved = GetRowServer(row);
  // Inserts the copy before deleting the original, so a failed insert loses nothing. For row 3, a
  // blank row goes in at 2, the original slides to 4, and row + 1 = 4 is deleted.
  if (m_Grid.InsertRow(nullptr, row - 1) < 0)
    return;
  FillRow(row - 1, moved);
  m_Grid.DeleteRow(row + 1);
  MoveSelection(row - 1, range);
}

void CDlgManual::OnBtnDown()
{
  const CCellRange range = m_Grid.GetSelectedCellRange();
  const int row = GetSelectedRow();
  if (row < 1 || row >= GetRowCount() - 1)
    return;
  // The server must be fetched before DeleteRow, which takes the row's item data with it.
  CCommunication* moved = GetRowServer(row);
  m_Grid.DeleteRow(row);
  // Below the last row the grid appends.
  const int at = m_Grid.InsertRow(nullptr, row + 1 < m_Grid.GetRowCount() ? row + 1 : -1);
  if (at < 0)
    return;
  // With 5 rows including the header, moving row 2 leaves 4 rows and inserts at 3. Moving row 3
  // also leaves 4, but 4 is no longer a valid index, so -1 appends and the row lands at 4.
  FillRow(at, moved);
  MoveSelection(at, range);
}

void CDlgManual::MoveSelection(int row, const CCellRange& columns)
{
  // Keeps the column span that was selected before the move, so repeated clicks carry the same
  // selection along with the row.
  m_Grid.SetFocusCell(row, columns.GetMinCol());
  m_Grid.SetSelectedRange(row, columns.GetMinCol(), row, columns.GetMaxCol(), TRUE);
  m_Grid.RedrawWindow();
}

// ---- choosing ----

void CDlgManual::Choose(int row)
{
  // Without a row chosen the ranked order is handed back as it stands (rows moved in the grid do not count).
  CCommunication* chosen = GetRowServer(row);
  // Puts the chosen server first and keeps the others in their list order: with A, B, C and C
  // chosen, the result is C, A, B with ranks 0, 1, 2.
  CommunicationArray order;
  if (chosen)
    order.Add(chosen);
  for (CCommunication* server : m_aServers)
    if (server != chosen)
      order.Add(server);
  for (INT_PTR i = 0; i < order.GetSize(); ++i)
    order[i]->m_iRank = (long)i;
  // Keeps GetServerList() in step with the published order, so a caller reads the same result
  // after the dialog has closed.
  m_aServers.Copy(order);
  Ranking()->SetSortedServers(order);
  EndDialog(IDOK);
}

void CDlgManual::OnBtnConnect()
{
  if (m_bRetesting)
    return;
  // Stops a pending tick from starting a measurement while the dialog is closing.
  KillTimer(kRetestTimerId);
  Choose(GetSelectedRow());
}

void CDlgManual::OnGridDblClk(int row)
{
  // The header row passes this check. GetRowServer(0) is null, so a double-click there accepts the
  // ranked order.
  if (row < 0 || row >= GetRowCount())
    return;
  KillTimer(kRetestTimerId);
  Choose(row);
}

// Enter, Esc and the close box choose like "连接主站"; while a measurement runs they do nothing.
void CDlgManual::OnOK()
{
  OnBtnConnect();
}

void CDlgManual::OnCancel()
{
  OnBtnConnect();
}

void CDlgManual::OnClose()
{
  OnBtnConnect();
}

// ---- layout ----

void CDlgManual::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  // Sizing can happen before OnInitDialog has built the controls. The grid is created last, after
  // the four buttons, so its window is the one to test.
  if (m_Grid.m_hWnd)
    LayoutControls(cx, cy);
}

void CDlgManual::LayoutControls(int cx, int cy)
{
  // For a client area of 640 x 300, the arrows stand at x = 595, with "up" at y = 117 and "down"
  // at 155, 10 pixels apart around the middle. The bottom buttons start at y = 267, and the grid
  // gets 591 x 263 from (2, 2).
  const int middle = cy / 2;
  const int arrowX = cx - kMargin - kArrowW;
  m_BtnUp.MoveWindow(arrowX, middle - kMargin - kButtonH, kArrowW, kButtonH);
  m_BtnDown.MoveWindow(arrowX, middle + kMargin, kArrowW, kButtonH);
  const int buttonY = cy - kMargin - kButtonH;
  m_BtnRetest.MoveWindow(kMargin, buttonY, kButtonW, kButtonH);
  m_BtnConnect.MoveWindow(kMargin + kButtonW + kMargin, buttonY, kButtonW, kButtonH);
  const int right = arrowX - 2, bottom = buttonY - 2;
  m_Grid.MoveWindow(2, 2, right - 2, bottom - 2);
  m_Grid.ExpandColumnsToFit(TRUE);
}
