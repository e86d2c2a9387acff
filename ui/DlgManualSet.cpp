/*
 * Edits two things in one dialog: the list of login servers and the proxy settings, both written
 * to files when the dialog is accepted. The callers' setters run before opening; OnInitDialog then
 * loads the server list, builds the controls and copies the proxy record into the members. Server
 * edits change m_aServers and the matching grid row together and set m_bModified, while proxy
 * values travel between members and controls through DoDataExchange. A proxy test runs through
 * CSocketClient, whose callbacks post their outcome back to the dialog as a message. OnOK does the
 * saving.
 */
#include "ui/DlgManualSet.h"

#include <QWidget>

#include <cwchar>

#include "common/AppCaption.h"
#include "common/Language.h"
#include "libs/porthub/SocketClient.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgAddServerIP.h"
#include "ui/ServerGrid.h"

CDlgManualSet::CDlgManualSet(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(520, 430);
  m_StrTestHost = L"example.com";
  // The client reports to this dialog through OnSocketConnected and OnSocketError, so it must not
  // outlive it; the destructor drops it first.
  m_pSocketClient = std::make_unique<CSocketClient>(*this);
  m_pSocketClient->Construct();
  AddMessageHandler(WM_PROXY_TEST_RESULT, &CDlgManualSet::OnProxyTestResult);
}

CDlgManualSet::~CDlgManualSet()
{
  m_pSocketClient.reset();  // waits for a running socket slot of the test
  if (m_hWnd)
    DestroyWindow();
}

void CDlgManualSet::SetProxyInfo(const T_ProxySettings& proxy)
{
  // Only stored here. OnInitDialog decides by the proxy type which of the values it takes over, so
  // a call after opening does not change what is shown.
  m_CallerProxy = proxy;
}

void CDlgManualSet::SetLoginInfo(const CString& userName, int bUseProxy, int /*selectedServer*/)
{
  // The name must be set before the dialog opens, because OnInitDialog derives the proxy file path
  // from it.
  m_StrUserName = userName;
  m_bUseProxy = bUseProxy;
}

// ---- opening ----

BOOL CDlgManualSet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"登录服务器配置");
  // Paths that are already set are kept; the defaults fill only empty ones.
  if (m_StrServerInfoPath.IsEmpty())
    m_StrServerInfoPath = CLoginFiles::GetServerInfoPath();
  if (m_StrProxyInfoPath.IsEmpty())
    m_StrProxyInfoPath = CLoginFiles::GetProxyInfoPath(m_StrUserName);
  CLoginFiles::LoadAuthServers(m_StrServerInfoPath, m_aServers);

  // Servers: the grid and its buttons.
  m_Grid.Create(CRect(10, 10, 410, 200), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
  const CString titles[] = {GetLanguageText(L"dlgmanual_212_0", L"名称"), GetLanguageText(L"dlgmanual_217_0", L"地址"), CString(L"端口")};
  SetUpServerGrid(m_Grid, titles, 3);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetRowNumbering(FALSE);
  m_Grid.SetGridBkColor(RGB(255, 255, 255));
  const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  m_BtnUp.Create(L"↑", push, CRect(420, 10, 510, 38), this, IDC_UP);
  m_BtnDown.Create(L"↓", push, CRect(420, 44, 510, 72), this, IDC_DOWN);
  m_BtnAdd.Create(L"新增", push, CRect(420, 100, 510, 128), this, IDC_ADD);
  m_BtnModify.Create(L"修改", push, CRect(420, 134, 510, 162), this, IDC_MODIFY);
  m_BtnDelete.Create(L"删除", push, CRect(420, 168, 510, 196), this, IDC_DELETE);

  // Proxy: a frame whose check box on its top edge is the use-proxy flag. The group's controls are the
  // dialog's own children, placed inside the frame.
  const int gx = 10, gy = 212;
  m_ProxyGroup.Create(L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(gx, gy + 6, gx + 500, gy + 162), this,
                      (UINT)0xFFFF);
  m_UseProxy.Create(L"使用代理", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(gx + 8, gy - 2, gx + 96, gy + 16),
                    this, IDC_USE_PROXY);
  m_UseProxy.GetWidget()->setAutoFillBackground(true);  // covers the frame's top line
  const DWORD radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  m_RadioHttp.Create(L"HTTP代理", radio | WS_GROUP, CRect(gx + 16, gy + 26, gx + 136, gy + 50), this, IDC_HTTP);
  m_RadioSocks4.Create(L"SOCK4协议", radio, CRect(gx + 150, gy + 26, gx + 270, gy + 50), this, IDC_SOCKS4);
  m_RadioSocks5.Create(L"SOCK5协议", radio, CRect(gx + 284, gy + 26, gx + 404, gy + 50), this, IDC_SOCKS5);
  const wchar_t* labels[] = {L"代理地址:", L"端口:", L"用 户 名:", L"密码:"};
  const CRect labelRects[] = {CRect(16, 60, 92, 84), CRect(300, 60, 350, 84), CRect(16, 94, 92, 118),
                              CRect(300, 94, 350, 118)};
  // The index order matters later: labels 2 and 3 belong to user name and password, and
  // SelectProxyType enables or disables them by number.
  for (int i = 0; i < 4; ++i) {
    CRect r = labelRects[i];
    r.OffsetRect(gx, gy);
    m_aLabels[i].Create(labels[i], WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, r, this);
  }
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  m_EditAddress.Create(edit, CRect(gx + 96, gy + 60, gx + 292, gy + 84), this, IDC_PROXY_ADDRESS);
  m_EditPort.Create(edit | ES_NUMBER, CRect(gx + 354, gy + 60, gx + 484, gy + 84), this, IDC_PROXY_PORT);
  // Five digits still allow values up to 99999, so OnOK checks the range again.
  m_EditPort.LimitText(5);
  m_EditUser.Create(edit, CRect(gx + 96, gy + 94, gx + 292, gy + 118), this, IDC_PROXY_USER);
  m_EditPassword.Create(edit | ES_PASSWORD, CRect(gx + 354, gy + 94, gx + 484, gy + 118), this, IDC_PROXY_PASSWORD);
  m_BtnTest.Create(L"测试代理", push, CRect(gx + 394, gy + 126, gx + 484, gy + 154), this, IDC_TEST_PROXY);

  m_BtnSave.Create(L"保存", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(320, 390, 410, 420), this, IDOK);
  m_BtnCancel.Create(L"取消", push, CRect(420, 390, 510, 420), this, IDCANCEL);

  // Comes after the last Create call, so that the whole set of controls exists when the window is
  // translated.
  if (CLanguage* language = CLanguage::Instance())
    language->TranslateWindow(m_hWnd, IDD);

  UpdateButtons();
  FillGrid();

  // The caller's proxy record decides the type and which of its values are shown.
  m_bTypeChosen = true;
  switch (m_CallerProxy.iProxyType) {
    case 1:
    case 3:
      m_StrProxyAddress = m_CallerProxy.StrAddress;
      m_iProxyPort = m_CallerProxy.iPort;
      m_StrProxyUser = m_CallerProxy.StrUser;
      m_StrProxyPassword = m_CallerProxy.StrPassword;
      m_iProxyType = m_CallerProxy.iProxyType;
      break;
    // Type 2 works without user name and password, so values left in the caller's record are
    // dropped rather than shown or saved.
    case 2:
      m_StrProxyAddress = m_CallerProxy.StrAddress;
      m_iProxyPort = m_CallerProxy.iPort;
      m_StrProxyUser.Empty();
      m_StrProxyPassword.Empty();
      m_iProxyType = 2;
      break;
    // Any other type leaves the address, port and type members as they were, and m_bTypeChosen =
    // false makes DoDataExchange show no radio button as checked.
    default:
      m_bTypeChosen = false;
      break;
  }
  // Has to follow the switch, because it reads the type to decide whether the user and password
  // boxes stay closed.
  EnableProxyControls(m_bUseProxy ? TRUE : FALSE);
  ShowProxyValues();
  return TRUE;
}

BOOL CDlgManualSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_UP: OnBtnUp(); return TRUE;
      case IDC_DOWN: OnBtnDown(); return TRUE;
      case IDC_ADD: OnBtnAdd(); return TRUE;
      case IDC_MODIFY: OnBtnModify(); return TRUE;
      case IDC_DELETE: OnBtnDelete(); return TRUE;
      case IDC_USE_PROXY: OnUseProxy(); return TRUE;
      case IDC_HTTP: OnRadioHttp(); return TRUE;
      case IDC_SOCKS4: OnRadioSocks4(); return TRUE;
      case IDC_SOCKS5: OnRadioSocks5(); return TRUE;
      case IDC_TEST_PROXY: OnTestProxy(); return TRUE;
      case IDCANCEL:
        // The "取消" button leaves without saving; Esc (no button) saves like the close box.
        if (reinterpret_cast<HWND>(lParam) == m_BtnCancel.m_hWnd && lParam) {
          OnBtnCancel();
          return TRUE;
        }
        break;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgManualSet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_GRID) {
    // Selection changes and clicks can move the focus row, on which the state of the buttons
    // depends. A double-click acts like the modify button.
    switch ((int)header->code) {
      case GVN_SELCHANGED:
      case GVN_CLICK: UpdateButtons(); break;
      case GVN_DBLCLICK: OnBtnModify(); break;
      default: break;
    }
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgManualSet::FillGrid()
{
  m_Grid.DeleteNonFixedRows();
  // Grid row r shows m_aServers[r - 1], since row 0 is the header. The other methods here convert
  // between the two in the same way.
  for (int r = 1; r <= (int)m_aServers.GetSize(); ++r)
    FillRow(r);
  m_Grid.ExpandColumnsToFit(TRUE);
  m_Grid.Refresh();
}

void CDlgManualSet::FillRow(int row)
{
  const T_HostInfo_Status& entry = m_aServers[row - 1];
  CString port;
  port.Format(L"%d", entry.iPort);
  // Adds rows until the wanted one exists, which lets OnBtnAdd use this method for a new entry.
  // With 3 rows including the header, row 3 needs one insert. A failed insert ends the method
  // instead of looping forever.
  while (row >= m_Grid.GetRowCount())
    if (m_Grid.InsertRow(nullptr) < 0)
      return;
  m_Grid.SetItemText(row, 0, entry.StrName);
  m_Grid.SetItemText(row, 1, entry.StrAddress);
  m_Grid.SetItemText(row, 2, port);
  m_Grid.Refresh();
}

int CDlgManualSet::GetFocusRow() const
{
  if (!m_Grid.m_hWnd)
    return -1;
  return m_Grid.GetFocusCell().row;
}

void CDlgManualSet::SetFocusRow(int row)
{
  if (!m_Grid.m_hWnd)
    return;
  // A row outside the data rows, the header included, clears both focus and selection.
  // UpdateButtons then disables the buttons that need an entry.
  if (row >= 1 && row < m_Grid.GetRowCount()) {
    m_Grid.SetFocusCell(row, 0);
    m_Grid.SetSelectedRange(row, 0, row, m_Grid.GetColumnCount() - 1, TRUE);
    m_Grid.EnsureVisible(row, 0);
  } else {
    m_Grid.SetFocusCell(-1, -1);
    m_Grid.SetSelectedRange(-1, -1, -1, -1);
  }
  m_Grid.RedrawWindow();
  UpdateButtons();
}

void CDlgManualSet::UpdateButtons()
{
  // The grid is created before the buttons, so a notification from it may arrive while they have
  // no window yet.
  if (!m_BtnModify.m_hWnd)
    return;
  const int row = GetFocusRow();
  const int count = (int)m_aServers.GetSize();
  // Covers both the header (0) and no focus (-1).
  if (row <= 0) {
    for (CButton* button : {&m_BtnModify, &m_BtnDelete, &m_BtnUp, &m_BtnDown})
      button->EnableWindow(FALSE);
    return;
  }
  m_BtnModify.EnableWindow(TRUE);
  m_BtnDelete.EnableWindow(TRUE);
  // With 3 entries, row 1 can only go down, row 2 both ways and row 3 only up, because 3 < 3
  // fails.
  m_BtnUp.EnableWindow(row >= 2 && row - 1 <= count);
  m_BtnDown.EnableWindow(row < count);
}

// ---- the server list ----

void CDlgManualSet::OnBtnAdd()
{
  CDlgAddServerIP dialog(this);
  // The entry dialog gets a pointer to the live list, not a copy, while the new entry is added
  // here only after IDOK.
  dialog.SetHostList(&m_aServers);
  dialog.SetModifyMode(0);
  if (RunEntryDialog(dialog) != IDOK)
    return;
  T_HostInfo_Status entry;
  entry.StrName = dialog.m_StrName;
  entry.StrAddress = dialog.m_StrAddress;
  entry.iPort = dialog.m_iPort;
  entry.iNetType = 1;
  entry.uStatus = 1;
  m_aServers.Add(entry);
  // The new size is also the new entry's grid row: the third entry sits at index 2 and in row 3.
  FillRow((int)m_aServers.GetSize());
  m_bModified = TRUE;
}

void CDlgManualSet::OnBtnModify()
{
  const int row = GetFocusRow();
  // The focus may be on the header or nowhere, and a double-click gets here without passing the
  // button state, so the row is checked again.
  if (row < 1 || row > (int)m_aServers.GetSize())
    return;
  // This reference is held while the entry dialog runs. The list must not grow or shrink in that
  // time, or the writes below could hit memory that has moved.
  T_HostInfo_Status& entry = m_aServers[row - 1];
  CDlgAddServerIP dialog(this);
  dialog.SetHostList(&m_aServers);
  dialog.SetModifyMode(1);
  dialog.m_StrName = entry.StrName;
  dialog.m_StrAddress = entry.StrAddress;
  dialog.m_iPort = entry.iPort;
  if (RunEntryDialog(dialog) != IDOK)
    return;
  entry.StrName = dialog.m_StrName;
  entry.StrAddress = dialog.m_StrAddress;
  entry.iPort = dialog.m_iPort;
  FillRow(row);
  m_bModified = TRUE;
}

INT_PTR CDlgManualSet::RunEntryDialog(CDlgAddServerIP& dialog)
{
  // A runner that has been set replaces the modal loop and supplies the result, so both callers
  // must go through here rather than call DoModal themselves.
  return m_EntryDialogRunner ? m_EntryDialogRunner(dialog) : dialog.DoModal();
}

void CDlgManualSet::OnBtnDelete()
{
  const int row = GetFocusRow();
  if (row < 1 || row > (int)m_aServers.GetSize())
    return;
  const CString question = GetLanguageText(L"dlgmanualset_300_0", L"确定要删除这条服务器配置吗？");
  if (MessageBox(question, AppMessageCaption(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // The entry leaves the list only if the grid row was really deleted; otherwise rows and indexes
  // would drift apart.
  if (m_Grid.DeleteRow(row)) {
    m_aServers.RemoveAt(row - 1);
    m_bModified = TRUE;
  }
  m_Grid.Refresh();
  UpdateButtons();
}

void CDlgManualSet::MoveEntry(int from, int to)
{
  // Swaps two entries and redraws just their rows. Moving index 2 to 1 rewrites rows 3 and 2 and
  // puts the focus on row 2, so a repeated click keeps moving the same entry.
  const T_HostInfo_Status moved = m_aServers[from];
  m_aServers[from] = m_aServers[to];
  m_aServers[to] = moved;
  FillRow(from + 1);
  FillRow(to + 1);
  m_bModified = TRUE;
  SetFocusRow(to + 1);
}

void CDlgManualSet::OnBtnUp()
{
  // Turns the row into a list index. Header and no focus become -1 and -2, which the bounds below
  // reject, as they do index 0, which has nothing above it.
  const int index = GetFocusRow() - 1;
  if (index >= 1 && index < (int)m_aServers.GetSize())
    MoveEntry(index, index - 1);
}

void CDlgManualSet::OnBtnDown()
{
  const int index = GetFocusRow() - 1;
  if (index >= 0 && index < (int)m_aServers.GetSize() - 1)
    MoveEntry(index, index + 1);
}

// ---- the proxy ----

void CDlgManualSet::SelectProxyType(int type)
{
  m_bTypeChosen = true;
  m_iProxyType = type;
  // Clears the members as well as disabling the boxes, so that old credentials are not saved or
  // sent with type 2.
  if (type == 2) {
    m_StrProxyUser.Empty();
    m_StrProxyPassword.Empty();
  }
  // The default fills only a port of 0: 80 for type 1, 1080 for the other two. A port already held
  // in the member stays, so 80 survives a change from type 1 to type 3.
  if (m_iProxyPort == 0)
    m_iProxyPort = type == 1 ? 80 : 1080;
  const BOOL credentials = type != 2 && m_bUseProxy;
  for (CWnd* control : std::initializer_list<CWnd*>{&m_EditUser, &m_EditPassword, &m_aLabels[2], &m_aLabels[3]})
    control->EnableWindow(credentials);
  ShowProxyValues();
}

void CDlgManualSet::OnRadioHttp()
{
  SelectProxyType(1);
}

void CDlgManualSet::OnRadioSocks4()
{
  SelectProxyType(2);
}

void CDlgManualSet::OnRadioSocks5()
{
  SelectProxyType(3);
}

void CDlgManualSet::OnUseProxy()
{
  // The flag is flipped in the member and not read from the check box; EnableProxyControls then
  // sets the box to match, so the two cannot drift apart.
  m_bUseProxy = m_bUseProxy ? 0 : 1;
  EnableProxyControls(m_bUseProxy ? TRUE : FALSE);
}

void CDlgManualSet::EnableProxyControls(BOOL enable)
{
  // The check box stays enabled; the group's controls follow the flag.
  m_UseProxy.SetCheck(enable ? BST_CHECKED : BST_UNCHECKED);
  for (CWnd* control : std::initializer_list<CWnd*>{&m_RadioHttp, &m_RadioSocks4, &m_RadioSocks5, &m_EditAddress, &m_EditPort,
                                                    &m_EditUser, &m_EditPassword, &m_BtnTest, &m_aLabels[0], &m_aLabels[1],
                                                    &m_aLabels[2], &m_aLabels[3]})
    control->EnableWindow(enable);
  // The loop above also opened the user name and password boxes, so they are closed again for the
  // type that does not use them.
  if (enable && m_bTypeChosen && m_iProxyType == 2) {
    m_EditUser.EnableWindow(FALSE);
    m_EditPassword.EnableWindow(FALSE);
  }
}

void CDlgManualSet::ShowProxyValues()
{
  // The exchange needs existing controls; before they are created the members are left alone.
  if (m_EditAddress.m_hWnd)
    UpdateData(FALSE);
}

void CDlgManualSet::ReadProxyControls()
{
  if (m_EditAddress.m_hWnd)
    UpdateData(TRUE);
}

void CDlgManualSet::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PROXY_ADDRESS, m_StrProxyAddress);
  // The port passes through a string because the member is a number. On reading, wcstol turns an
  // empty box into 0, which SelectProxyType treats as "no port yet".
  CString port;
  if (!pDX->m_bSaveAndValidate)
    port.Format(L"%d", m_iProxyPort);
  DDX_Text(pDX, IDC_PROXY_PORT, port);
  if (pDX->m_bSaveAndValidate)
    m_iProxyPort = (int)std::wcstol(port.GetString(), nullptr, 10);
  DDX_Text(pDX, IDC_PROXY_USER, m_StrProxyUser);
  DDX_Text(pDX, IDC_PROXY_PASSWORD, m_StrProxyPassword);
  // The radio buttons are only written, never read back: m_iProxyType changes in SelectProxyType,
  // so a read must not touch it.
  if (!pDX->m_bSaveAndValidate) {
    m_RadioHttp.SetCheck(m_bTypeChosen && m_iProxyType == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_RadioSocks4.SetCheck(m_bTypeChosen && m_iProxyType == 2 ? BST_CHECKED : BST_UNCHECKED);
    m_RadioSocks5.SetCheck(m_bTypeChosen && m_iProxyType == 3 ? BST_CHECKED : BST_UNCHECKED);
  }
}

T_ProxySettings CDlgManualSet::GetProxySettings() const
{
  // Reads the members, not the controls. Callers that want what is typed have to call
  // ReadProxyControls first, as OnTestProxy and OnOK do.
  T_ProxySettings proxy;
  proxy.iProxyType = m_iProxyType;  // 1 (HTTP) when no type was chosen
  proxy.StrAddress = m_StrProxyAddress;
  proxy.iPort = m_iProxyPort;
  proxy.StrUser = m_StrProxyUser;
  proxy.StrPassword = m_StrProxyPassword;
  return proxy;
}

void CDlgManualSet::OnTestProxy()
{
  // The old client is destroyed before its successor is built, which also ends a test still in
  // progress. Assigning alone would create the new one while the old one was still alive.
  m_pSocketClient.reset();
  m_pSocketClient = std::make_unique<CSocketClient>(*this);
  m_pSocketClient->Construct();
  ReadProxyControls();
  const T_ProxySettings settings = GetProxySettings();
  // The socket library numbers the proxy kinds as the files do.
  CProxyInfo proxy;
  proxy.m_lType = settings.iProxyType;
  proxy.m_StrAddress = settings.StrAddress;
  proxy.m_ulPort = (unsigned long)settings.iPort;
  proxy.m_StrUser = settings.StrUser;
  proxy.m_StrPassword = settings.StrPassword;
  m_pSocketClient->SetProxy(proxy);
  // A connection that cannot even be started is reported by the same message as a later failure,
  // so OnProxyTestResult handles every outcome. On success the result comes through the socket
  // callbacks.
  if (!m_pSocketClient->ConnectServer(m_StrTestHost, m_iTestPort))
    ::PostMessage(m_hWnd, WM_PROXY_TEST_RESULT, 0, 0);
}

// Posting only queues the result, so this callback returns to the client before OnProxyTestResult
// disconnects it and opens a message box.
void CDlgManualSet::OnSocketConnected()
{
  ::PostMessage(m_hWnd, WM_PROXY_TEST_RESULT, 1, 0);
}

void CDlgManualSet::OnSocketError()
{
  ::PostMessage(m_hWnd, WM_PROXY_TEST_RESULT, 0, 0);
}

LRESULT CDlgManualSet::OnProxyTestResult(WPARAM wParam, LPARAM /*lParam*/)
{
  // The test needs only the outcome of the connection, so it is closed before the message box
  // waits for the user.
  if (m_pSocketClient)
    m_pSocketClient->DisConnect();
  m_iLastTestResult = (int)wParam;
  MessageBox(wParam ? L"Connected!" : L"SocketError!", AppMessageCaption(), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

// ---- closing ----

void CDlgManualSet::OnOK()
{
  // The server list is written before the port is checked. Clearing the flag keeps a second
  // attempt, after a refused port, from writing the same list again.
  if (m_bModified) {
    CLoginFiles::SaveAuthServers(m_StrServerInfoPath, m_aServers);
    m_bModified = FALSE;
  }
  ReadProxyControls();
  // A port beyond 16 bits would be cut to another port by the sockets (a connection to a port nobody typed): it
  // is not saved, the dialog stays open and says so.
  if (m_bUseProxy && (m_iProxyPort < 0 || m_iProxyPort > 65535)) {
    MessageBox(L"请输入代理服务器的端口(0-65535)!", AppMessageCaption(), MB_OK | MB_ICONEXCLAMATION);
    m_EditPort.SetFocus();
    return;
  }
  // The settings are written even with the proxy switched off, together with the flag, so the
  // values are kept for later use. An empty path skips the write.
  if (!m_StrProxyInfoPath.IsEmpty())
    CLoginFiles::WriteProxyInfo(m_StrProxyInfoPath, GetProxySettings(), m_bUseProxy);
  EndDialog(IDOK);
}

// The close box and Esc save like "保存"; only the "取消" button leaves without writing.
void CDlgManualSet::OnCancel()
{
  OnOK();
}

void CDlgManualSet::OnClose()
{
  OnOK();
}

void CDlgManualSet::OnBtnCancel()
{
  // Skips OnOK, so edits made to m_aServers do not reach the file.
  EndDialog(IDCANCEL);
}

void CDlgManualSet::OnSize(UINT nType, int cx, int cy)
{
  // The controls keep the fixed rectangles given in OnInitDialog; resizing does not move them.
  CDialogEx::OnSize(nType, cx, cy);
}
