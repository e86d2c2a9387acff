/*
 * Shows a login page of Qt inputs and skinned labels and hands what is typed to the attached
 * iTradeLogin, which reports back through the iTradeLoginNotify methods. OnOK runs ValidateInput,
 * which moves the controls into m_LoginRecord, then enters the logging-in state and calls Login;
 * StartLogin fills the same record from its arguments and skips the page's checks. ApplyToControls
 * goes the other way, from record to controls. The controls are made in OnInitDialog, so the
 * methods test for them and a login can run without them.
 */
#include "trade/DlgTradeLogin.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "common/Language.h"
#include "controls/DlgCheckBtn.h"
#include "controls/DlgStatic.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"

namespace {

CString TradeLoginText(const wchar_t* key, const wchar_t* defaultText)
{
  return GetLanguageText(key, defaultText);
}

QString ToQt(const CString& text)
{
  return QString::fromWCharArray(text.GetString(), text.GetLength());
}

CString FromQt(const QString& text)
{
  const std::wstring w = text.toStdWString();
  return CString(w.c_str(), (int)w.size());
}

// The page's layout (client pixels): labels left of the inputs, the check box under them, the two buttons
// side by side and the status line across the bottom.
constexpr int kPageWidth = 380;
constexpr int kPageHeight = 236;
constexpr int kLabelLeft = 44;
constexpr int kLabelWidth = 70;  // ends 10 pixels left of the inputs
constexpr int kInputLeft = 124;
constexpr int kInputWidth = 176;
constexpr int kRowHeight = 26;
// Rows are 26 high and 34 apart, which leaves 8 pixels between them: the inputs start at 26, 60
// and 94. The check box follows at 124, the buttons at 162 and the status line at 200, ending at
// 222 within the page height of 236.
constexpr int kFirstRow = 26;
constexpr int kRowStep = 34;

}  // namespace

CDlgTradeLogin::CDlgTradeLogin(CWnd* pParent) : CDialog(IDD, pParent)
{
  SetInitialSize(kPageWidth, kPageHeight);
}

CDlgTradeLogin::~CDlgTradeLogin()
{
  if (m_hWnd)
    DestroyWindow();
}

// The page lives inside the trade container: a child window, not a window of its own.
BOOL CDlgTradeLogin::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  // A second call finds the window and returns at once, so the controls are not built twice.
  if (m_hWnd)
    return TRUE;
  if (pParentWnd)
    m_pParentWnd = pParentWnd;
  if (!m_pParentWnd || !m_pParentWnd->GetSafeHwnd())
    return CDialog::Create(nIDTemplate, pParentWnd);
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, kPageWidth, kPageHeight), m_pParentWnd,
                nIDTemplate ? nIDTemplate : (UINT)IDD))
    return FALSE;
  // CreateEx makes a plain window and sends no WM_INITDIALOG, so it is sent by hand. Without it
  // OnInitDialog would not run and the control pointers would stay null.
  SendMessage(WM_INITDIALOG, 0, 0);
  return TRUE;
}

QWidget* CDlgTradeLogin::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  QWidget* widget = CDialog::CreateHostWidget(parent, dwStyle, dwExStyle);
  // Qt::Widget carries no window flag, so Qt draws the page inside its parent instead of opening a
  // top-level window for it.
  if (dwStyle & WS_CHILD)
    widget->setWindowFlags(Qt::Widget);
  return widget;
}

BOOL CDlgTradeLogin::OnInitDialog()
{
  CDialog::OnInitDialog();
  QWidget* page = GetWidget();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);

  // Builds the label for one row and passes ownership to the caller, which keeps it in a
  // unique_ptr member. Row 1, for example, gets a top of 26 + 34 = 60, level with the account
  // input.
  auto label = [&](const wchar_t* text, int row, UINT id) {
    auto l = std::make_unique<CFontClrLable>();
    const int top = kFirstRow + row * kRowStep;
    l->Create(text, WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, CRect(kLabelLeft, top, kLabelLeft + kLabelWidth, top + kRowHeight),
              this, id);
    l->SetFontName(L"微软雅黑");
    l->SetFontSize(15);
    l->SetTextColor(ink);
    return l;
  };
  m_pLabelServer = label(L"服务器:", 0, IDC_LABEL_SERVER);
  m_pLabelAccount = label(L"用户名:", 1, IDC_LABEL_ACCOUNT);
  m_pLabelPassword = label(L"密    码:", 2, IDC_LABEL_PASSWORD);

  m_pComboServer = new QComboBox(page);
  m_pComboServer->setGeometry(kInputLeft, kFirstRow, kInputWidth, kRowHeight);
  m_pEditAccount = new QLineEdit(page);
  m_pEditAccount->setGeometry(kInputLeft, kFirstRow + kRowStep, kInputWidth, kRowHeight);
  m_pEditPassword = new QLineEdit(page);
  m_pEditPassword->setGeometry(kInputLeft, kFirstRow + 2 * kRowStep, kInputWidth, kRowHeight);
  m_pEditPassword->setEchoMode(QLineEdit::Password);

  // The check box and the status line are skinned controls over the page's background; both are made with
  // new and delete themselves with their windows, so the page reaches them by id.
  const int checkTop = kFirstRow + 3 * kRowStep - 4;
  auto* save = new CDlgCheckBtn;
  save->Create(L"保存帐号", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
               CRect(kInputLeft, checkTop, kInputLeft + kInputWidth, checkTop + kRowHeight), this, IDC_CHECK_SAVE);
  save->SetFont(15, L"微软雅黑", FALSE);
  save->SetTextColor(ink);
  save->SetTransparent(TRUE);

  const int buttonTop = kFirstRow + 4 * kRowStep;
  m_pBtnLogin = new QPushButton(ToQt(L"登       录"), page);
  m_pBtnLogin->setDefault(true);
  m_pBtnLogin->setGeometry(kPageWidth / 2 - 96, buttonTop, 88, 30);
  m_pBtnCancel = new QPushButton(ToQt(L"取     消"), page);
  m_pBtnCancel->setGeometry(kPageWidth / 2 + 8, buttonTop, 88, 30);
  // A click is turned into the command message a dialog button would send, so it ends in OnOK or
  // OnCancel. The page is the connection's context object: Qt drops the connection with the page,
  // and the captured this is not used after that.
  QObject::connect(m_pBtnLogin, &QPushButton::clicked, page, [this] { SendMessage(WM_COMMAND, IDOK, 0); });
  QObject::connect(m_pBtnCancel, &QPushButton::clicked, page, [this] { SendMessage(WM_COMMAND, IDCANCEL, 0); });

  auto* status = new CDlgStatic;
  status->Create(L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, CRect(0, buttonTop + 38, kPageWidth, buttonTop + 60),
                 this, IDC_STATIC_STATUS);
  status->SetTextColor(ink);
  status->SetTransparent(TRUE);

  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);
  ApplyToControls();
  return TRUE;
}

BOOL CDlgTradeLogin::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// Keeps the controls horizontally centred around the gap between the two buttons as the page is resized.
void CDlgTradeLogin::OnSize(UINT nType, int cx, int cy)
{
  CDialog::OnSize(nType, cx, cy);
  if (!ControlsExist() || cx == 0)
    return;
  // The point (-1, -1) means that no reference has been taken yet; the first resize with controls
  // measures it from the buttons.
  if (m_ptReference.x == -1 && m_ptReference.y == -1)
  {
    // QRect::right() is left + width - 1, hence the + 1. The login button covers 94 to 182 and the
    // cancel button starts at 198, so the centre is (182 + 198) / 2 = 190.
    const int gapCentre = (m_pBtnLogin->geometry().right() + 1 + m_pBtnCancel->geometry().left()) / 2;
    m_ptReference = CPoint(gapCentre, cy / 2);
  }
  const CPoint centre(cx / 2, cy / 2);
  const int dx = centre.x - m_ptReference.x;
  // Direct children move by the change of the centre: a width going from 380 to 500 moves it from
  // 190 to 250, so they shift 60 to the right. Deeper widgets travel with their parents and would
  // shift twice if included.
  if (dx != 0)
    for (QWidget* child : GetWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      child->move(child->x() + dx, child->y());
  m_ptReference = centre;
}

// ---------------------------------------------------------------------------------------------------

void CDlgTradeLogin::AttachTradeLogin(iTradeLogin* login)
{
  m_pTradeLogin = login;
  // The servers come first because ApplyToControls looks up the record's server in
  // m_aTradeServers.
  LoadTradeServers();
  ApplyToControls();
}

void CDlgTradeLogin::StartLogin(const CString& account, const CString& password, const CString& host, int port)
{
  if (!m_pTradeLogin || m_iLoginState == KStateLoggingIn)
    return;
  m_LoginRecord.m_strAccount = account;
  m_LoginRecord.m_strPassword = password;
  m_LoginRecord.m_strHost = host;
  m_LoginRecord.m_iPort = port;
  m_pTradeLogin->Login(&m_LoginRecord, this);
}

void CDlgTradeLogin::LoadTradeServers()
{
  m_aTradeServers.clear();
  if (m_pComboServer)
    m_pComboServer->clear();
  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  if (hooks.GetTradeServers)
    hooks.GetTradeServers(m_aTradeServers);
  if (!m_pComboServer)
    return;
  for (size_t i = 0; i < m_aTradeServers.size(); ++i)
  {
    const T_TradeServer& server = m_aTradeServers[i];
    // The index into m_aTradeServers travels as the item's data, and SelectedServer returns that
    // data rather than the row. A server without a name is listed by its address.
    m_pComboServer->addItem(ToQt(server.m_strName.IsEmpty() ? server.m_strAddress : server.m_strName), (int)i);
  }
  // The first server is the fallback. The one last accepted by ValidateInput replaces it if the
  // new list still holds the same name, address and port; an empty address means none has been
  // accepted yet.
  SelectServer(0);
  if (!m_CurrentServer.m_strAddress.IsEmpty())
    for (size_t i = 0; i < m_aTradeServers.size(); ++i)
    {
      const T_TradeServer& server = m_aTradeServers[i];
      if (server.m_strName == m_CurrentServer.m_strName && server.m_strAddress == m_CurrentServer.m_strAddress &&
          server.m_iPort == m_CurrentServer.m_iPort)
      {
        SelectServer((int)i);
        break;
      }
    }
}

void CDlgTradeLogin::SelectServer(int index)
{
  if (m_pComboServer && index >= 0 && index < m_pComboServer->count())
    m_pComboServer->setCurrentIndex(index);
}

int CDlgTradeLogin::SelectedServer() const
{
  if (!m_pComboServer || m_pComboServer->currentIndex() < 0)
    return -1;
  return m_pComboServer->currentData().toInt();
}

void CDlgTradeLogin::ApplyToControls()
{
  if (!ControlsExist())
    return;
  m_pEditAccount->setText(ToQt(m_LoginRecord.m_strAccount));
  m_pEditPassword->setText(ToQt(m_LoginRecord.m_strPassword));
  // The record's host takes precedence over the selection made while loading. Addresses are
  // compared without regard to case, the first match wins, and without a match the selection
  // stays.
  for (size_t i = 0; i < m_aTradeServers.size(); ++i)
    if (m_aTradeServers[i].m_strAddress.CompareNoCase(m_LoginRecord.m_strHost) == 0 &&
        m_aTradeServers[i].m_iPort == m_LoginRecord.m_iPort)
    {
      SelectServer((int)i);
      break;
    }
  if (CWnd* save = GetDlgItem(IDC_CHECK_SAVE))
    save->SendMessage(BM_SETCHECK, m_bSaveAccount != 0 ? BST_CHECKED : BST_UNCHECKED);
  ShowStatus(TradeLoginText(L"DlgTradeLogin_321_0", L"交易登录"));
}

bool CDlgTradeLogin::ValidateInput()
{
  // With no controls, the record is checked as it stands. With them, the typed values are stored
  // before the check, so they remain in the record even when validation fails.
  if (ControlsExist())
  {
    m_LoginRecord.m_strAccount = FromQt(m_pEditAccount->text());
    m_LoginRecord.m_strPassword = FromQt(m_pEditPassword->text());
    CWnd* save = GetDlgItem(IDC_CHECK_SAVE);
    m_bSaveAccount = save && save->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
  }
  if (m_LoginRecord.m_strAccount.IsEmpty() || m_LoginRecord.m_strPassword.IsEmpty())
  {
    AfxMessageBox(TradeLoginText(L"DlgTradeLogin_441_0", L"用户名和密码不能为空！"));
    return false;
  }
  m_LoginRecord.m_strAccountType = L"0";
  // SelectedServer gives -1 when nothing is selected, and the upper bound guards the vector
  // access. An accepted server is remembered so that LoadTradeServers can select it again.
  const int index = SelectedServer();
  if (index >= 0 && index < (int)m_aTradeServers.size())
  {
    const T_TradeServer& server = m_aTradeServers[(size_t)index];
    m_LoginRecord.m_strHost = server.m_strAddress;
    m_LoginRecord.m_iPort = server.m_iPort;
    m_LoginRecord.m_iTradeType = server.m_iTradeType;
    m_CurrentServer = server;
    return true;
  }
  AfxMessageBox(TradeLoginText(L"DlgTradeLogin_456_0", L"请选择有效的交易服务器！"));
  return false;
}

void CDlgTradeLogin::OnOK()
{
  if (!m_pTradeLogin || m_iLoginState == KStateLoggingIn)
    return;
  if (!ValidateInput())
    return;
  // The state changes before Login is called, so a notification that arrives during the call has
  // the last word. A false return means that no login started and puts the page back to idle.
  SetLoginState(KStateLoggingIn);
  ShowStatus(TradeLoginText(L"DlgTradeLogin_109_0", L"开始登录..."));
  if (!m_pTradeLogin->Login(&m_LoginRecord, this))
    SetLoginState(KStateIdle);
}

void CDlgTradeLogin::OnCancel()
{
  if (!m_pTradeLogin)
    return;
  // Logging in and logged in both lead to the question; an idle page closes the session without
  // asking. The state is left alone here and returns to idle when OnLoginReset is called.
  if (m_iLoginState != KStateIdle)
  {
    if (MessageBox(TradeLoginText(L"DlgTradeLogin_132_0", L"确定取消登录？"), TradeLoginText(L"DlgTradeLogin_132_1", L"确认"), MB_YESNO) ==
        IDYES)
      m_pTradeLogin->Logout();
  }
  else
    m_pTradeLogin->CloseSession();
}

void CDlgTradeLogin::SetLoginState(int state)
{
  if (state != KStateIdle && state != KStateLoggingIn && state != KStateLoggedIn)
    return;
  m_iLoginState = state;
  // The cancel button is missing from the list below on purpose of use: it stays enabled during a
  // login, so the user can break it off.
  const bool enable = state != KStateLoggingIn;
  for (QWidget* w : std::initializer_list<QWidget*>{m_pComboServer, m_pEditAccount, m_pEditPassword, m_pBtnLogin})
    if (w)
      w->setEnabled(enable);
  if (CWnd* save = GetDlgItem(IDC_CHECK_SAVE))
    save->EnableWindow(enable);
}

void CDlgTradeLogin::ShowStatus(const CString& text)
{
  // Embedded text bypasses the page's own status control, so GetStatusText keeps returning the
  // line that was there before.
  if (m_bEmbedded)
  {
    const T_TradeHostHooks& hooks = GetTradeHostHooks();
    if (hooks.ShowLoginProgress)
      hooks.ShowLoginProgress(text);
    return;
  }
  if (CWnd* status = GetDlgItem(IDC_STATIC_STATUS))
    status->SetWindowText(text);
}

void CDlgTradeLogin::FocusInput()
{
  if (!ControlsExist())
    return;
  QLineEdit* edit = m_pEditAccount->text().isEmpty() ? m_pEditAccount : m_pEditPassword;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

CString CDlgTradeLogin::GetStatusText() const
{
  CString text;
  if (CWnd* status = GetDlgItem(IDC_STATIC_STATUS))
    status->GetWindowText(text);
  return text;
}

// ---------------------------------------------------------------------------------------------------
// iTradeLoginNotify

void CDlgTradeLogin::OnLoginDone()
{
  ShowStatus(TradeLoginText(L"DlgTradeLogin_369_0", L"交易登录完成。"));
  SetLoginState(KStateLoggedIn);
}

void CDlgTradeLogin::OnLoginReset()
{
  SetLoginState(KStateIdle);
}

void CDlgTradeLogin::OnLoginFailed(CString& text)
{
  // The text goes out before the hook is called, so it is already displayed when the host reacts
  // to the failure.
  ShowStatus(text);
  if (m_bEmbedded)
  {
    const T_TradeHostHooks& hooks = GetTradeHostHooks();
    if (hooks.OnEmbeddedLoginFailed)
      hooks.OnEmbeddedLoginFailed();
  }
  else
    SetLoginState(KStateIdle);
}

void CDlgTradeLogin::OnStatusText(CString& text)
{
  ShowStatus(text);
}
