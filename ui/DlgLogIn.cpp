/*
 * Runs the login in two stages: an authentication, which brings the list of trading servers, and
 * then a trade login on the server chosen from it. OnInitDialog draws the skin, builds the form,
 * loads the saved files and starts the first stage. Results then come back as window messages,
 * whose handlers update the status lines, the server list and the enabled controls. m_bAuthPending
 * and m_bAuthValid record how the authentication stands, and OnLogin decides by them whether to
 * authenticate again first. OnLoginDone ends the dialog with IDOK, OnCancel with IDCANCEL.
 */
#include "ui/DlgLogIn.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>
#include <cwchar>

#include "common/DebugLog.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/TraceText.h"
#include "controls/DibRadioButton.h"
#include "controls/DlgCheckBtn.h"
#include "controls/DlgStatic.h"
#include "controls/ProgramPictures.h"
#include "hub/ViewData.h"
#include "libs/passgate/Passgate.h"
#include "platform/core/Ini.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DC.h"
#include "platform/gui/Edit.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Pen.h"
#include "controls/custom/FontClrLable.h"
#include "controls/custom/ImageButton.h"
#include "controls/custom/ProgressCtrlEx.h"
#include "platform/gui/ProgressCtrl.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/Static.h"
#include "ui/AbsLoginDlgObserver.h"

namespace {

// Size of the built-in skin (client area) when there is no "logo.png".
constexpr int kSkinWidth = 480;
constexpr int kSkinHeight = 372;
constexpr int kHeaderHeight = 118;
const CRect kCloseBoxRect(444, 8, 470, 34);
// The built-in default authentication server (used when server_info.xml names none).
const wchar_t* const kDefaultHostAddress = L"127.0.0.1";

// Texts of the dialog itself, from the language table with their Chinese defaults.
CString Text(int line, int index, const wchar_t* defaultText)
{
  // The key is made of the two numbers: Text(1265, 1, ...) looks up "dlglogin_1265_1".
  return CLanguage::Instance()->GetText(CString::Formatted(L"dlglogin_%d_%d", line, index), defaultText);
}

CString TextStatusAuthenticating() { return Text(612, 0, L"提示：认证中..."); }
CString TextStatusAuthTimedOut() { return L"认证超时, 请检查网络设置!"; }
CString TextNotLoggedIn() { return Text(1203, 0, L"未登录"); }
CString TextEmptyAccount() { return Text(1265, 0, L"用户名/密码不能为空"); }
CString TextPrompt() { return Text(1265, 1, L"提示"); }
CString TextChooseServer() { return Text(1272, 0, L"请选择服务器"); }
CString TextServerInfoError() { return Text(1391, 0, L"服务器信息错误!"); }

// The interface font: the skin's face, with the faces this system has for Chinese behind it.
QFont SkinFont(int pixelSize, bool bold = false, const char* face = "微软雅黑")
{
  QFont font;
  font.setFamilies({QString::fromUtf8(face), QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// Reads at most capacity characters, since a fixed array that is full may have no terminator: four
// letters in an array of four give those four and nothing read behind them.
CString FixedWide(const wchar_t* field, size_t capacity)
{
  return CString(std::wstring(field, wcsnlen(field, capacity)));
}

}  // namespace

// The dialog's controls. Their user actions come to the dialog as WM_COMMAND with the usual notification
// codes; the Qt side keeps only the skin (fonts and style sheets) and two key watches of the account box.
// The three check boxes and the two status lines are skinned controls made with new that delete themselves
// with their windows: the dialog reaches them by id only.
struct CDlgLogIn::T_Controls : public QObject
{
  explicit T_Controls(CDlgLogIn* owner) : m_pOwner(owner) {}

  CDlgLogIn* m_pOwner;
  CFontClrLable labels[3];
  CComboBox server;
  CComboBox account;
  CEdit password;
  CDibRadioButton language0;
  CDibRadioButton language1;
  CComboBox languageList;
  CImageButton login;
  CImageButton cancel;
  CButton network;
  CProgressCtrlEx progress;

  QComboBox* AccountBox() const { return qobject_cast<QComboBox*>(account.GetWidget()); }

  // Key presses of the account box: its edit field remembers selection and prefix before each key; the
  // Delete key in its dropped-down list removes the highlighted account.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // False lets the event go on to the watched widget, so the account field still handles the key
    // after its selection was noted. True swallows it, which happens only for a Delete that
    // removed an account.
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QComboBox* box = AccountBox();
    if (box && watched == box->lineEdit()) {
      m_pOwner->RememberEditSelection();
      return false;
    }
    if (box && watched == box->view() && key->key() == Qt::Key_Delete) {
      const int row = box->view()->currentIndex().row();
      if (row >= 0) {
        box->hidePopup();
        m_pOwner->RemoveAccountAt(row);
        return true;
      }
    }
    return false;
  }
};

CDlgLogIn::CDlgLogIn(CAbsLoginDlgObserver* observer, CWnd* parent, CLoginDlgServices* services)
  : CDialog(IDD, parent), m_pObserver(observer), m_pServices(services)
{
  // Without services from the caller the dialog makes its own and owns them; services passed in
  // stay the caller's and must outlive the dialog.
  if (!m_pServices) {
    m_pOwnServices = std::make_unique<CLoginDlgServices>();
    m_pServices = m_pOwnServices.get();
  }
  const T_LoginConfig config = m_pServices->GetLoginConfig();
  m_StrDefUser = config.m_StrDefUser;
  m_StrDefPwd = config.m_StrDefPwd;
  m_StrAppName = config.m_StrAppName;
  m_StrLoginError = config.m_StrLoginError;

  AddMessageHandler(UM_ViewData_Authenticated, &CDlgLogIn::OnAuthenticated);
  AddMessageHandler(UM_ViewData_AuthMarketsTaken, &CDlgLogIn::OnAuthResult);
  AddMessageHandler(UM_ViewData_LoginFailure, &CDlgLogIn::OnAuthFailed);
  AddMessageHandler(WM_LOGIN_STATUS_TEXT, &CDlgLogIn::OnStatusTextMessage);
  AddMessageHandler(UM_ViewData_AllMarketsReady, &CDlgLogIn::OnLoginDone);
  AddMessageHandler(WM_TRACE_TEXT, &CDlgLogIn::OnTraceMessage);
  // The hub's other private messages go back to the hub while this dialog is its owner window.
  for (UINT msg = UM_ViewData_First; msg <= UM_ViewData_Last; ++msg) {
    if (msg >= UM_ViewData_AuthMarketsTaken && msg <= UM_ViewData_Authenticated) continue;
    if (msg == UM_ViewData_PasswordResult) continue;
    // The handler receives only the two parameters, so the message number is captured, and by
    // value: a reference to the loop variable would be dead by the time a message comes.
    AddMessageHandler(msg, [this, msg](WPARAM w, LPARAM l) { return ForwardHubMessage(msg, w, l); });
  }
}

CDlgLogIn::~CDlgLogIn()
{
  if (m_hWnd) DestroyWindow();
  // Takes back the handle OnInitDialog wrote, so the file does not go on naming a window that is
  // gone.
  WritePrivateProfileString(L"TRACE2", L"HWND", L"0", L"./trace.ini");
  CDebugLog::Instance()->Write(L"=============== 登录追踪结束！==================!");
}

// ---------------------------------------------------------------------------------------------------------
// Opening

BOOL CDlgLogIn::OnInitDialog()
{
  // The order of the steps matters. The skin's size comes first because the controls are placed by
  // it; the controls come before the files that fill them; the server list and the account come
  // before StartAuthentication, which needs the list.
  CDialog::OnInitDialog();
  QWidget* dialog = GetWidget();
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setAttribute(Qt::WA_TranslucentBackground, false);

  // The picture of the skin: "logo.png" when it is there, else the program's own drawing.
  QImage logo;
  if (logo.load(platform::ToQString(GetLogoImagePath())) && !logo.isNull()) {
    m_bLogoPicture = true;
    m_sizeSkin = CSize(logo.width(), logo.height());
  } else {
    m_bLogoPicture = false;
    m_sizeSkin = CSize(kSkinWidth, kSkinHeight);
  }
  dialog->resize(m_sizeSkin.cx, m_sizeSkin.cy);
  dialog->setFixedSize(m_sizeSkin.cx, m_sizeSkin.cy);
  BuildBackground(m_bLogoPicture ? &logo : nullptr);

  CreateControls();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CString caption;
  GetWindowText(caption);
  // The translation may have set a caption already; only an empty one is filled, from the
  // configured name or else "qlnx".
  if (caption.IsEmpty()) SetWindowText(m_StrAppName.IsEmpty() ? CString(L"qlnx") : m_StrAppName);
  // The window icon: "Main.ico" of the image folder when it is there.
  QIcon icon(platform::ToQString(GetMainIconPath()));
  if (!icon.isNull() && !icon.availableSizes().isEmpty()) dialog->setWindowIcon(icon);
  CenterWindow();

  LoadLanguageChoice();
  ModifyStyleEx(0, WS_EX_APPWINDOW);

  m_DefaultHost.StrName = L"DefaultHost";
  m_DefaultHost.StrAddress = kDefaultHostAddress;
  m_DefaultHost.iPort = KDefaultHostPort;
  m_DefaultHost.iNetType = 1;
  // Whatever a failed read left in the array is dropped, and the built-in server becomes the only
  // entry. Without it StartAuthentication would find an empty list and return at once.
  if (!LoadServerList()) {
    m_aAuthServers.RemoveAll();
    m_aAuthServers.Add(m_DefaultHost);
  }

  // A failed read leaves no account filled in; UpdateData(FALSE) below brings these values to the
  // controls.
  if (!LoadUserInfo()) {
    m_bSavePassword = FALSE;
    m_bAutoLogin = FALSE;
    m_StrAccount.Empty();
    m_StrPassword.Empty();
  }
  m_iDefaultWorkspace = m_pServices->LoadUserWorkspaceList(m_StrDefUser);
  UpdateData(FALSE);

  // An observer, when there is one, decides whether the engines run; otherwise the existence of
  // the hub does. OnLogin checks the flag again, since the dialog stays open without engines.
  m_bEngines = m_pObserver ? (m_pObserver->OnLogin() != FALSE) : m_pServices->HasHub();
  // The dialog receives the program's trace lines while it is open.
  CDebugLog::Instance()->Write(L"DlgLogin::m_hWnd: %d", (int)(intptr_t)m_hWnd);
  WritePrivateProfileString(L"TRACE2", L"HWND", CString::Formatted(L"%d", (int)(intptr_t)m_hWnd), L"./trace.ini");
  SetTraceWindow(m_hWnd);
  if (!m_bEngines) {
    // No engines: the dialog stays as it opened, usable for the network settings and Cancel; no authentication.
    return FALSE;
  }

  UpdateControlsForState(m_pServices->GetLoginState());
  // The blank record goes into m_aUsers only, not into the account box, so PickInitialAccount
  // finds nothing to select there.
  if (m_aUsers.IsEmpty()) {
    T_UsersInfo empty;
    m_aUsers.Add(empty);
  }
  PickInitialAccount();
  // Starts with the first server. The account change posted by PickInitialAccount is handled only
  // after this method has returned, so the authentication is already on its way by then.
  StartAuthentication(0);
  return TRUE;
}

// Draws the whole skin once into an image of the window's size, which OnEraseBkgnd then copies at
// each erase. A null logo means the built-in drawing.
void CDlgLogIn::BuildBackground(const QImage* logo)
{
  QImage image(m_sizeSkin.cx, m_sizeSkin.cy, QImage::Format_RGB32);
  QPainter painter(&image);
  if (logo) {
    painter.drawImage(QRect(0, 0, m_sizeSkin.cx, m_sizeSkin.cy), *logo);
  } else {
    // Header band: deep blue gradient with the product name; body: a light, slightly cool white.
    QLinearGradient header(0, 0, 0, kHeaderHeight);
    header.setColorAt(0.0, QColor(16, 46, 102));
    header.setColorAt(1.0, QColor(34, 96, 172));
    painter.fillRect(QRect(0, 0, m_sizeSkin.cx, kHeaderHeight), header);
    QLinearGradient body(0, kHeaderHeight, 0, m_sizeSkin.cy);
    body.setColorAt(0.0, QColor(250, 251, 253));
    body.setColorAt(1.0, QColor(226, 233, 243));
    painter.fillRect(QRect(0, kHeaderHeight, m_sizeSkin.cx, m_sizeSkin.cy - kHeaderHeight), body);
    painter.fillRect(QRect(0, kHeaderHeight, m_sizeSkin.cx, 2), QColor(240, 160, 40));

    const QString name = platform::ToQString(m_StrAppName.IsEmpty() ? CString(L"qlnx") : m_StrAppName);
    painter.setPen(QColor(255, 255, 255));
    painter.setFont(SkinFont(30, true));
    // The name's box ends at 28 + 390 = 418 on the built-in skin, clear of the close box that
    // begins at 444.
    painter.drawText(QRect(28, 24, m_sizeSkin.cx - 90, 48), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setPen(QColor(190, 210, 240));
    painter.setFont(SkinFont(13));
    painter.drawText(QRect(30, 74, m_sizeSkin.cx - 60, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("HK · SH · SZ"));
    painter.setPen(QColor(120, 140, 170));
    painter.drawRect(QRect(0, 0, m_sizeSkin.cx - 1, m_sizeSkin.cy - 1));
  }
  painter.end();
  m_pBackground = std::make_unique<QImage>(image);
}

void CDlgLogIn::CreateControls()
{
  m_pControls = std::make_unique<T_Controls>(this);
  T_Controls& c = *m_pControls;

  // Layout of the form below the header: labels at the left, fields in one column.
  const int labelX = 78, fieldX = 150, fieldW = 250, rowH = 28;
  // The three field rows lie at y = 136, 174 and 212. The check boxes follow at 136 + 114 - 4 =
  // 246 and the buttons at 282 to 314, which on the built-in height of 372 ends just above the
  // first status line at 320. A change to either number moves everything below it.
  const int row0 = 136, rowStep = 38;
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
  const UINT labelIds[] = {IDC_LABEL_SERVER, IDC_LABEL_ACCOUNT, IDC_LABEL_PASSWORD};
  const wchar_t* labelTexts[] = {L"主  站:", L"帐  号:", L"密  码:"};
  for (int i = 0; i < 3; ++i) {
    const int y = row0 + i * rowStep;
    c.labels[i].Create(labelTexts[i], label, CRect(labelX, y, labelX + 70, y + rowH), this, labelIds[i]);
    c.labels[i].SetFontName(L"微软雅黑");
    c.labels[i].SetFontSize(15);
    c.labels[i].SetTextColor(RGB(52, 62, 80));
  }

  const QString fieldStyle = QStringLiteral(
      "QComboBox, QLineEdit { color: rgb(30, 30, 30); background: white; border: 1px solid rgb(150, 170, 200);"
      " border-radius: 3px; padding: 1px 6px; }"
      "QComboBox:disabled, QLineEdit:disabled { color: rgb(120, 120, 120); background: rgb(238, 240, 244); }"
      "QComboBox QAbstractItemView { color: rgb(30, 30, 30); background: white;"
      " selection-background-color: rgb(34, 96, 172); selection-color: white; }");

  // The boxes keep the form's row height (a combo box's given height is that of its open list).
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  c.server.Create(field | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(fieldX, row0, fieldX + fieldW, row0 + 200), this, IDC_SERVER);
  c.server.MoveWindow(fieldX, row0, fieldW, rowH);
  c.account.Create(field | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                   CRect(fieldX, row0 + rowStep, fieldX + fieldW, row0 + rowStep + 200), this, IDC_ACCOUNT);
  c.account.MoveWindow(fieldX, row0 + rowStep, fieldW, rowH);
  // Switches off Qt's own completion; OnAccountEditChange completes the name itself, and two
  // completions would work on the same text.
  c.AccountBox()->setCompleter(nullptr);
  c.password.Create(field | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL,
                    CRect(fieldX, row0 + 2 * rowStep, fieldX + fieldW, row0 + 2 * rowStep + rowH), this, IDC_PASSWORD);
  for (CWnd* w : std::initializer_list<CWnd*>{&c.server, &c.account, &c.password}) {
    w->GetWidget()->setFont(SkinFont(14, false, "新宋体"));
    w->GetWidget()->setStyleSheet(fieldStyle);
  }

  // The check boxes: the program's check pictures over the form's background, captions in the labels' ink.
  const int checkY = row0 + 3 * rowStep - 4;
  // The third box below is created without WS_VISIBLE, so its state exists and is read by
  // UpdateData though the user does not see it.
  const DWORD check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  const struct
  {
    const wchar_t* text;
    DWORD style;
    int left;
    UINT id;
  } checks[] = {{L"保存密码", check, 0, IDC_SAVE_PASSWORD},
                {L"自动登录", check, 104, IDC_AUTO_LOGIN},
                {L"手动优选", check & ~WS_VISIBLE, 208, IDC_MANUAL_CHOICE}};
  for (const auto& k : checks) {
    auto* box = new CDlgCheckBtn;  // deletes itself with its window
    box->Create(k.text, k.style, CRect(fieldX + k.left, checkY, fieldX + k.left + 96, checkY + 24), this, k.id);
    box->SetImages(IDP_CHECKBTN_CHECK, IDP_CHECKBTN_BOX);
    box->SetFont(13, L"微软雅黑", FALSE);
    box->SetTextColor(RGB(52, 62, 80));
    box->SetTransparent(TRUE);
  }
  // The language choice sits on the header band: light captions there.
  const DWORD radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  // WS_GROUP on the first button only: it opens the group, so the two radio buttons exclude each
  // other. LoadLanguageChoice fills in their captions.
  c.language0.Create(L"", radio | WS_GROUP, CRect(m_sizeSkin.cx - 128, 86, m_sizeSkin.cx - 68, 108), this, IDC_LANGUAGE_0);
  c.language1.Create(L"", radio, CRect(m_sizeSkin.cx - 66, 86, m_sizeSkin.cx - 6, 108), this, IDC_LANGUAGE_1);
  for (CDibRadioButton* b : {&c.language0, &c.language1}) {
    b->SetFont(15, L"微软雅黑", FALSE);
    b->SetNormalTextColor(RGB(230, 238, 250));
    b->SetFocusTextColor(RGB(255, 255, 255));
    b->SetTransparent(TRUE);
  }
  // Created hidden, in the place of the check box row. It is still filled and kept on the current
  // language.
  c.languageList.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(fieldX, checkY, fieldX + 120, checkY + 160),
                        this, IDC_LANGUAGE_LIST);

  const int buttonY = checkY + 36;
  const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  c.login.Create(L"登录", push | BS_DEFPUSHBUTTON, CRect(fieldX, buttonY, fieldX + 120, buttonY + 32), this, IDC_LOGIN);
  c.cancel.Create(L"取消", push | BS_PUSHBUTTON, CRect(fieldX + 130, buttonY, fieldX + 250, buttonY + 32), this,
                  IDC_CANCEL_QUIT);
  c.network.Create(L"网络配置", push | BS_PUSHBUTTON,
                   CRect(m_sizeSkin.cx - 96, m_sizeSkin.cy - 52, m_sizeSkin.cx - 12, m_sizeSkin.cy - 26), this, IDC_NETWORK);
  // The two main buttons are picture buttons: a light face, and the blue face with white text while they
  // have the focus or the pointer rests on them.
  // Their captions are dark while they take a click: the pictures' grey would read as a button that is off,
  // whose caption is drawn lighter.
  T_ImageButtonText caption = c.login.GetTextInfo();
  caption.clrNormal = RGB(40, 60, 90);
  for (CImageButton* b : {&c.login, &c.cancel}) {
    CString text;
    b->GetWindowText(text);
    b->SetTextInfo(caption);
    b->SetButtonInfo(m_hWnd, b->GetDlgCtrlID(), text, IDP_LOGIN_BUTTON, IDP_LOGIN_BUTTON_ACTIVE, IDP_LOGIN_BUTTON_ACTIVE);
  }
  const QString secondary = QStringLiteral(
      "QPushButton { color: rgb(40, 60, 90); background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white,"
      " stop:1 rgb(222, 230, 242)); border: 1px solid rgb(150, 170, 200); border-radius: 4px; }"
      "QPushButton:hover { background: rgb(236, 242, 250); }"
      "QPushButton:disabled { color: rgb(160, 165, 175); background: rgb(236, 238, 242); }");
  c.network.GetWidget()->setStyleSheet(secondary);
  c.network.GetWidget()->setFont(SkinFont(13));

  // The two status lines: text only, over the dialog's background.
  const DWORD line = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE;
  const struct
  {
    LONG top, bottom;
    int height;
    COLORREF ink;
    UINT id;
  } lines[] = {{m_sizeSkin.cy - 52, m_sizeSkin.cy - 30, 13, RGB(24, 70, 140), IDC_STATUS},
               {m_sizeSkin.cy - 28, m_sizeSkin.cy - 10, 12, RGB(190, 40, 40), IDC_STATUS2}};
  for (const auto& l : lines) {
    auto* status = new CDlgStatic;  // deletes itself with its window
    // The lines stop 106 pixels short of the right edge because the network button begins 96
    // pixels from it.
    status->Create(L"", line, CRect(14, l.top, m_sizeSkin.cx - 106, l.bottom), this, l.id);
    status->SetFont(l.height, L"新宋体", FALSE);
    status->SetTextColor(l.ink);
    status->SetTransparent(TRUE);
  }
  c.progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, m_sizeSkin.cy - 6, m_sizeSkin.cx, m_sizeSkin.cy), this, IDC_PROGRESS);
  c.progress.SetImages(IDP_LOGIN_PROGRESS_BACK, IDP_LOGIN_PROGRESS_BAR);
  c.progress.SetRange(0, m_iBarUpper);
  c.progress.SetPos(0);

  // Without these two filters T_Controls sees no keys: the completion would work from an old
  // selection and prefix, and Delete in the open list would not remove an account. They can be set
  // only now that the box and its parts exist.
  c.AccountBox()->lineEdit()->installEventFilter(&c);
  c.AccountBox()->view()->installEventFilter(&c);
  c.account.SetFocus();
}

// Fills the hidden list with all languages and the two radio buttons with the first two, then
// marks the one in use. The current language is found by its description, ignoring case; one
// beyond the second entry is marked in the list alone.
void CDlgLogIn::LoadLanguageChoice()
{
  T_Controls& c = *m_pControls;
  CLanguage* language = CLanguage::Instance();
  language->LoadLanguageList();
  c.languageList.ResetContent();
  for (int i = 0; i < language->GetLanguageCount(); ++i) c.languageList.AddString(language->GetLanguageDescription(i));
  const CString entry0 = language->GetLanguageDescription(0), entry1 = language->GetLanguageDescription(1);
  c.language0.SetWindowText(entry0);
  c.language1.SetWindowText(entry1);
  const CString current = language->GetCurrentDescription();
  for (int i = 0; i < language->GetLanguageCount(); ++i) {
    if (current.CompareNoCase(language->GetLanguageDescription(i)) != 0) continue;
    c.languageList.SetCurSel(i);
    if (i == 0) c.language0.SetCheck(BST_CHECKED);
    if (i == 1) c.language1.SetCheck(BST_CHECKED);
    break;
  }
}

// Chooses the account flagged as the last user. If its name is not in the box nothing is selected,
// and the search still ends there; the first account is taken only when no record has the flag.
void CDlgLogIn::PickInitialAccount()
{
  T_Controls& c = *m_pControls;
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i) {
    const T_UsersInfo& user = m_aUsers[i];
    if (!user.bLastUser) continue;
    const int found = user.StrUserName.IsEmpty() ? CB_ERR : c.account.FindStringExact(-1, user.StrUserName);
    if (found >= 0) {
      // The server box is still empty now, so the index is kept for OnAuthResult, which applies it
      // once the list has come.
      m_iLastServerIndex = user.iServerIndex;
      c.account.SetCurSel(found);
      // Selecting by code sends no notification, so the change is posted by hand;
      // OnAccountSelChange then fills in the password, the check boxes and the automatic login.
      PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT, CBN_SELCHANGE), 0);
    } else {
      c.account.SetCurSel(-1);
    }
    return;
  }
  if (!m_aUsers.IsEmpty()) {
    c.account.SetCurSel(c.account.GetCount() > 0 ? 0 : -1);
    c.server.SetCurSel(c.server.GetCount() > 0 ? 0 : -1);
    if (c.account.GetCount() > 0) PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT, CBN_SELCHANGE), 0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Authentication

int CDlgLogIn::StartAuthentication(int n)
{
  // -1 asks for the next server in turn, another value is the index itself. With two servers and
  // the counter at 0, calls with -1 try server 0, then 1, and the third returns 0, which ends the
  // chain of retries in OnAuthenticationFailed.
  const int index = n == -1 ? m_iNextAuthServer : n;
  if (index < 0 || m_aAuthServers.IsEmpty() || index >= (int)m_aAuthServers.GetSize()) return 0;

  // The flag counts for one start only: it is read and cleared here. ResetBeforeLogin sets it to
  // keep the client, and OnLogin clears it again when it wants a fresh one.
  const bool recreate = m_iKeepClient == 0;
  m_iKeepClient = 0;
  if (recreate && !RecreateAuthClient()) return 0;
  auth::iPassgate* client = m_pServices->GetAuthClient();
  if (!client) return 0;

  m_pServices->SetLoginFlags(m_bAutoLogin, m_bManualChoice);
  const bool useProxy = TakeSavedProxy();
  // Every authentication of the dialog comes before the login: its result lists the trading servers.
  m_pServices->RearmFirstAuthPass();
  // From here until OnAuthResult no authentication holds, also when an earlier one had succeeded.
  m_bAuthValid = false;
  SetStatusText(TextStatusAuthenticating());
  SetSecondStatus(CString());

  const T_HostInfo server = m_aAuthServers[index];
  m_pServices->SetAuthNetType(server.iNetType);
  m_pServices->SetUserNetType(server.iNetType);

  client->SetServer(server.StrAddress.GetString(), (unsigned short)server.iPort);
  // The proxy is set in both cases: a client that was kept could otherwise go on with the proxy of
  // an earlier start.
  if (useProxy)
    client->SetProxy(CLoginFiles::MapProxyType(m_Proxy.iProxyType), m_Proxy.StrAddress.GetString(), m_Proxy.iPort,
                     m_Proxy.StrUser.GetString(), m_Proxy.StrPassword.GetString());
  else
    client->SetProxy(0, L"", 0, L"", L"");

  CDebugLog* log = CDebugLog::Instance();
  log->Write(L"----------------登录状态跟踪-------------------");
  log->Write(L"开始认证 - 设置认证参数");
  client->SetOptions(1, 1, 0, 29, "", 7, "2002");
  const CString version = m_pServices->GetProgramVersion();
  client->SetLogin(m_StrDefUser.GetString(), m_StrDefPwd.GetString(), L"qlnx_fu", version.GetString());
  m_pServices->SetProductInfo(L"qlnx_fu", version);
  log->Write(L"开始认证 - 准备认证");
  // The password never goes to the log: "****" stands in its place.
  if (useProxy)
    log->Write(L"认证参数 - %s:%d[代理类型:%d,%s,%d],%s,****", server.StrAddress, server.iPort, m_Proxy.iProxyType,
               m_Proxy.StrAddress, m_Proxy.iPort, m_StrDefUser);
  else
    log->Write(L"认证参数 - %s:%d,%s,****", server.StrAddress, server.iPort, m_StrDefUser);

  m_pServices->SetAuthServer(server.StrAddress, server.iPort);
  m_iLastAuthServer = index;
  // The hub takes the client's report only in state 1: set before the login starts, or a reply that comes
  // back at once (the worker does not wait for this thread) would find the old state and be lost.
  m_pServices->SetLoginState(CViewData::ELSAuthing);
  m_bAuthPending = true;
  client->StartLogin();
  log->Write(L"开始认证 - 已调用认证");
  // If no timer could be made the flag stays false and this attempt has no time limit.
  // OnAuthenticated, OnAuthFailed and OnDestroy stop the timer.
  m_bAuthLimitTimer = SetTimer(KTimerIdAuthLimit, KTimerPeriodAuthLimit) != 0;
  UpdateControlsForState(CViewData::ELSAuthing);
  // Only a call in turn moves the counter; a start with a given index leaves it alone.
  if (n == -1) ++m_iNextAuthServer;
  return 1;
}

bool CDlgLogIn::RecreateAuthClient()
{
  // The state leaves ELSAuthing before the client is replaced, so that a late report of the old
  // one is not taken for the new attempt.
  m_pServices->SetLoginState(CViewData::ELSNotLogin);
  return m_pServices->RecreateAuthClient();
}

// Clears what an earlier try left behind. The range is reset before the text because SetStatusText
// also redraws the bar; the -1 keeps the upper bound and only moves the position to 0.
void CDlgLogIn::ResetBeforeLogin()
{
  m_iNextAuthServer = 0;
  m_iKeepClient = 1;
  SetProgressRange(0, -1);
  SetStatusText(CString());
  m_pServices->ResetLogin();
}

LRESULT CDlgLogIn::OnAuthenticated(WPARAM, LPARAM)
{
  // The reply has come, so the limit must not strike while the result is being worked on.
  KillAuthLimitTimer();
  m_pServices->ProcessAuthResult();
  return 0;
}

// Serves two cases. On the first pass, before the login, it unlocks the form and fills the server
// list; on a later pass, as part of a login, it saves the account and brings the user's workspace
// files up to date.
LRESULT CDlgLogIn::OnAuthResult(WPARAM, LPARAM)
{
  m_pServices->SetDefaultWorkspaceIndex(m_iDefaultWorkspace);
  SetStatusText(CString());
  if (m_pServices->IsFirstAuthPass()) {
    m_bAuthPending = false;
    m_bAuthValid = true;
    T_Controls& c = *m_pControls;
    c.cancel.SetWindowText(L"退出");
    EnableLoginControls(TRUE);
    m_aTradeServers.clear();
    c.server.ResetContent();
    if (auth::iServiceDispose* services = m_pServices->GetServiceDispose()) {
      auth::_ServerInfo* servers = nullptr;
      int count = 0;
      services->GetServerList(&servers, &count);
      // A null list counts as empty. Entries whose TY is not 1 are skipped, so positions here and
      // in the box can differ: if the second of three entries is skipped, the third becomes index
      // 1.
      for (int i = 0; servers && i < count; ++i) {
        const auth::_ServerInfo& s = servers[i];
        if (s.TY != 1) continue;
        T_TradeServerEntry entry;
        entry.m_StrName = FixedWide(s.Na, sizeof(s.Na) / sizeof(s.Na[0]));
        entry.m_StrAddress = FixedWide(s.IP, sizeof(s.IP) / sizeof(s.IP[0]));
        entry.m_iPort = s.Port;
        // The values 1 and 2 are kept and any other becomes 0.
        entry.m_iTradeKind = (s.TDTY == 1 || s.TDTY == 2) ? s.TDTY : 0;
        // The name and the entry are added together, and the box is made without sorting, so an
        // index in the box is also the index in m_aTradeServers. OnLogin depends on that.
        c.server.AddString(entry.m_StrName);
        m_aTradeServers.push_back(entry);
      }
      // Freed only after the loop; the entries hold their own copies of the texts.
      if (servers) services->FreeBuffer(servers);
    }
    // The saved index may come from a longer list: index 3 with two servers falls back to 0, and
    // an empty list selects nothing.
    if (m_iLastServerIndex >= 0 && m_iLastServerIndex < c.server.GetCount())
      c.server.SetCurSel(m_iLastServerIndex);
    else
      c.server.SetCurSel(c.server.GetCount() > 0 ? 0 : -1);
    // Finishes a login that OnLogin had put off to authenticate first. The click is posted, so
    // OnLogin runs after this handler is done; with no trading server listed it is dropped.
    if (m_bLoginAfterAuth && !m_aTradeServers.empty()) PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    m_bLoginAfterAuth = false;
  } else {
    SaveUserInfo();
    m_pServices->CopyUserWorkspaceFiles(m_StrDefUser);
    m_iDefaultWorkspace = m_pServices->LoadUserWorkspaceList(m_StrDefUser);
  }
  return 0;
}

LRESULT CDlgLogIn::OnAuthFailed(WPARAM wParam, LPARAM lParam)
{
  // The message carries a CString made with new. This handler owns it from here and frees it on
  // return, so the sender must not touch it after posting.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  KillAuthLimitTimer();
  OnAuthenticationFailed(text ? *text : CString(), (int)lParam);
  return 0;
}

// Shows the failure and, for code 1 during an authentication, tries the next server. A retry that
// starts writes both status lines anew, so the error texts stay visible only when no retry
// follows.
void CDlgLogIn::OnAuthenticationFailed(const CString& message, int code)
{
  m_bLoginAfterAuth = false;
  // A failure of the login after its authentication (the hub's quote links, always code 0) leaves the
  // authentication holding for the next 登录.
  const bool authentication = m_bAuthPending;
  m_bAuthPending = false;
  CDebugLog::Instance()->Write(L"认证失败 - %d:%s", code, message);
  if (authentication) m_bAuthValid = false;
  if (!m_StrLoginError.IsEmpty()) SetSecondStatus(m_StrLoginError);
  SetStatusText(message);
  bool failed = true;
  // StartAuthentication has already set the state and locked the form when it succeeds, so the
  // failed state below must be skipped then.
  if (code == 1 && authentication) failed = StartAuthentication(-1) == 0;
  if (failed) {
    m_pServices->SetLoginState(CViewData::ELSAuthFail);
    UpdateControlsForState(CViewData::ELSAuthFail);
  }
}

// May be called at any time, also twice: the flag tells whether there is a timer to stop. OnTimer
// checks the same flag, so a tick still waiting in the queue after this call does nothing.
void CDlgLogIn::KillAuthLimitTimer()
{
  if (m_bAuthLimitTimer) KillTimer(KTimerIdAuthLimit);
  m_bAuthLimitTimer = false;
}

void CDlgLogIn::OnAuthLimitReached()
{
  KillAuthLimitTimer();
  // The state changes first: the hub then drops whatever the stopped login still reports.
  m_pServices->SetLoginState(CViewData::ELSAuthFail);
  if (auth::iPassgate* client = m_pServices->GetAuthClient()) client->StopLogin();
  // Code 0 means that a timeout ends the attempt; it does not move on to the next server as code 1
  // does.
  OnAuthenticationFailed(TextStatusAuthTimedOut(), 0);
}

LRESULT CDlgLogIn::OnStatusTextMessage(WPARAM wParam, LPARAM)
{
  // Owned and freed here as in OnAuthFailed; a null text leaves the line unchanged.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  if (text) SetStatusText(*text);
  return 0;
}

LRESULT CDlgLogIn::OnLoginDone(WPARAM, LPARAM)
{
  m_pServices->DetachTradeContainer();
  EndDialog(IDOK);
  return 0;
}

LRESULT CDlgLogIn::OnTraceMessage(WPARAM wParam, LPARAM lParam) { return OnTraceTextMessage(wParam, lParam); }

LRESULT CDlgLogIn::ForwardHubMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == UM_ViewData_ServerConnected)
    CDebugLog::Instance()->Write(L"登陆窗口收到ViewData 发送的服务器 %d 连接成功消息, 转回ViewData处理:", (int)wParam);
  m_pServices->OnHubMessage(message, wParam, lParam);
  return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Status line and progress

void CDlgLogIn::SetStatusText(const CString& text) { SetStatusLine(text, true); }

void CDlgLogIn::SetStatusTextProgress(const CString& text) { SetStatusLine(text, false); }

// Writes the status line and moves the bar to the current step. With a bound of 20 and step 14 the
// bar stands at 14 of 23 and the text gets " (4/15)"; up to step 10 there is no suffix. As the
// step never passes the bound, the bar stops at least 3 short of its end. With a bound of 0 the
// bar keeps its earlier values.
void CDlgLogIn::SetStatusLine(const CString& text, bool withSuffix)
{
  CString suffix;
  if (m_iStepUpper > 0) {
    m_iBarUpper = m_iStepUpper + 3;
    if (withSuffix && m_iStepPos > 10) suffix = CString::Formatted(L" (%d/%d)", m_iStepPos - 10, m_iStepUpper - 5);
    m_iBarPos = m_iStepPos;
  }
  m_StrStatus = text + suffix;
  // The text is kept even before the controls exist, so GetStatusText can still answer.
  if (!m_pControls) return;
  m_pControls->progress.SetRange(0, m_iBarUpper);
  m_pControls->progress.SetPos(std::min(m_iBarPos, m_iBarUpper));
  SetDlgItemText(IDC_STATUS, m_StrStatus);
}

// Only counts; the bar moves with the next status text. The count stops at the upper bound.
void CDlgLogIn::StepProgress()
{
  if (m_iStepPos < m_iStepUpper) ++m_iStepPos;
}

// A negative upper bound leaves the old one in place. The position is forced into 0 to the bound,
// so a bound of 0 also sets the position to 0.
void CDlgLogIn::SetProgressRange(int position, int upper)
{
  if (upper >= 0) m_iStepUpper = upper;
  m_iStepPos = std::max(0, std::min(position, m_iStepUpper));
}

void CDlgLogIn::SetSecondStatus(const CString& text)
{
  m_StrStatus2 = text;
  if (CWnd* line = GetDlgItem(IDC_STATUS2)) {
    line->SetWindowText(text);
    // Paints the line at once instead of waiting for the message loop to become idle.
    line->UpdateWindow();
  }
}

CString CDlgLogIn::GetStatusText() const { return m_StrStatus; }
CString CDlgLogIn::GetSecondStatusText() const { return m_StrStatus2; }
int CDlgLogIn::GetAuthServerCount() const { return (int)m_aAuthServers.GetSize(); }
const T_HostInfo* CDlgLogIn::GetAuthServer(int index) const
{
  return index >= 0 && index < (int)m_aAuthServers.GetSize() ? &m_aAuthServers[index] : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Controls per login state

void CDlgLogIn::EnableLoginControls(BOOL enable)
{
  if (!m_pControls) return;
  T_Controls& c = *m_pControls;
  for (CWnd* w : std::initializer_list<CWnd*>{&c.cancel, &c.login, &c.network, &c.account, &c.password, &c.server,
                                              &c.language0, &c.language1, &c.languageList})
    w->EnableWindow(enable);
  for (int id : {IDC_AUTO_LOGIN, IDC_SAVE_PASSWORD, IDC_MANUAL_CHOICE})
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(enable);
}

// Locks the form while an authentication or a login runs and opens it again when it failed or none
// was begun. The locked controls include the cancel button. A state not listed leaves the form as
// it is.
void CDlgLogIn::UpdateControlsForState(int state)
{
  if (!m_pControls) return;
  T_Controls& c = *m_pControls;
  switch (state) {
    case CViewData::ELSNotLogin:
      EnableLoginControls(TRUE);
      c.cancel.SetWindowText(L"退出");
      // Done before the text: the zero bound also zeroes the step and keeps the count suffix away.
      SetProgressRange(m_iStepPos, 0);
      SetStatusText(TextNotLoggedIn());
      break;
    case CViewData::ELSAuthing:
    case CViewData::ELSAuthSuccess:
      EnableLoginControls(FALSE);
      break;
    case CViewData::ELSAuthFail:
    case CViewData::ELSLoginFail:
      EnableLoginControls(TRUE);
      c.cancel.SetWindowText(L"退出");
      break;
    case CViewData::ELSLogining:
      c.cancel.SetWindowText(L"取消");
      EnableLoginControls(FALSE);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Commands

BOOL CDlgLogIn::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // Commands that this class posts to itself, such as the login after an authentication or the
  // first account choice, arrive here as well and take the same path as a user's click.
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case IDC_LOGIN: OnLogin(); return TRUE;
    case IDC_CANCEL_QUIT: OnCancel(); return TRUE;
    case IDC_NETWORK: OnNetworkSettings(); return TRUE;
    case IDC_SAVE_PASSWORD: OnSavePasswordClicked(); return TRUE;
    case IDC_AUTO_LOGIN: OnAutoLoginClicked(); return TRUE;
    case IDC_MANUAL_CHOICE: UpdateData(TRUE); return TRUE;
    case IDC_LANGUAGE_0: OnLanguageEntry(0); return TRUE;
    case IDC_LANGUAGE_1: OnLanguageEntry(1); return TRUE;
    case IDC_LANGUAGE_LIST:
      if (code == CBN_SELCHANGE) OnLanguageListChange();
      return TRUE;
    case IDC_ACCOUNT:
      if (code == CBN_SELCHANGE) OnAccountSelChange();
      if (code == CBN_EDITCHANGE) OnAccountEditChange();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgLogIn::OnOK()
{
  // Enter presses the login button (its default); the dialog itself ends only through the hub's 0x529.
}

void CDlgLogIn::OnCancel()
{
  // Stopped first, so that no automatic login is posted while the dialog is closing.
  KillAutoLoginTimer();
  EndDialog(IDCANCEL);
}

// Checks the input step by step and starts the trade login only when an account, a password and a
// listed server are there. If no authentication holds and none is running it starts that instead,
// and OnAuthResult comes back here later.
void CDlgLogIn::OnLogin()
{
  if (!m_bEngines || !m_pServices->HasHub()) return;
  ResetBeforeLogin();
  // The checks below use the members, so what the user typed must be read from the controls first.
  UpdateData(TRUE);
  if (m_StrAccount.IsEmpty() || m_StrPassword.IsEmpty()) {
    ::MessageBox(m_hWnd, TextEmptyAccount(), TextPrompt(), MB_OK);
    return;
  }
  if (!m_bAuthValid && !m_bAuthPending) {
    // No authentication holds (it failed): the start after this reset authenticates again, with the settings
    // saved now, and then logs in. Without it a failed authentication could never list the trading servers
    // again in this run: 登录 would say "请选择服务器" for good though the corrected settings were saved.
    m_iKeepClient = 0;
    m_bLoginAfterAuth = StartAuthentication(0) != 0;
    if (m_bLoginAfterAuth) return;
  }
  const int server = m_pControls->server.GetCurSel();
  // Catches both no selection and an empty list; the index is used on m_aTradeServers further down
  // without another check.
  if (server < 0 || server >= (int)m_aTradeServers.size()) {
    ::MessageBox(m_hWnd, TextChooseServer(), TextPrompt(), MB_OK);
    return;
  }
  LoadProxyInfo();  // read again; the links go through the proxy the authentication took
  m_pServices->SetLoginFlags(m_bAutoLogin, m_bManualChoice);
  // The bound is set before the first status text of the login, as the bar and its count are
  // worked out from it.
  SetProgressRange(0, m_pServices->GetLoginProgressBound());
  // State and controls change before the login starts, so that its reports meet a form that is
  // already locked.
  m_pServices->SetLoginState(CViewData::ELSLogining);
  UpdateControlsForState(CViewData::ELSLogining);
  SetSecondStatus(CString());
  m_pServices->SetTradeAccount(m_StrAccount, m_StrPassword);

  const T_TradeServerEntry& entry = m_aTradeServers[(size_t)server];
  m_pServices->StartTradeLogin(this, m_StrAccount, m_StrPassword, entry.m_StrAddress, entry.m_iPort);
}

void CDlgLogIn::OnNetworkSettings()
{
  UpdateData(TRUE);
  // The settings edit the authentication servers and the proxy, so they stay reachable before any reply
  // arrived (no trading server yet, as without engines) and after authentication failed: a wrong proxy could
  // else never be corrected.
  if (m_aAuthServers.IsEmpty()) {
    ::MessageBox(m_hWnd, TextServerInfoError(), m_StrAppName, MB_ICONEXCLAMATION);
    return;
  }
  // When no proxy settings could be read the settings dialog gets null instead of blank values.
  const BOOL proxyRead = LoadProxyInfo();
  // The ranking's automatic mode is off while the settings are open and set again from the manual
  // choice afterwards, whatever the result was.
  m_pServices->SetRankingAutoMode(0);
  const INT_PTR result =
      m_pServices->RunNetworkSettings(this, proxyRead ? &m_Proxy : nullptr, m_StrDefUser, m_iUseProxy);
  // After OK the file is read again, since the servers may have been edited; as at the start, a
  // failed read leaves the built-in server alone in the list. After Cancel the list stays.
  if (result == IDOK && !LoadServerList()) {
    m_aAuthServers.RemoveAll();
    m_aAuthServers.Add(m_DefaultHost);
  }
  m_pServices->SetRankingAutoMode(m_bManualChoice);
}

// Together with OnAutoLoginClicked this keeps one rule: automatic login needs a saved password.
// Clearing the save box clears the automatic one, and ticking the automatic box ticks the other.
// Both read the controls before writing back, or the write would put old member values over what
// was typed.
void CDlgLogIn::OnSavePasswordClicked()
{
  UpdateData(TRUE);
  if (!m_bSavePassword) {
    m_bAutoLogin = FALSE;
    UpdateData(FALSE);
  }
}

void CDlgLogIn::OnAutoLoginClicked()
{
  UpdateData(TRUE);
  if (m_bAutoLogin) {
    m_bSavePassword = TRUE;
    UpdateData(FALSE);
  }
}

void CDlgLogIn::OnLanguageEntry(int entry) { ApplyLanguageEntry(entry); }

void CDlgLogIn::OnLanguageListChange()
{
  const int entry = m_pControls->languageList.GetCurSel();
  // No selection gives a negative index, which must not reach GetLBText.
  if (entry < 0) return;
  CString text;
  m_pControls->languageList.GetLBText(entry, text);
  if (text.IsEmpty()) return;
  ApplyLanguageEntry(entry);
}

void CDlgLogIn::ApplyLanguageEntry(int entry)
{
  CLanguage* language = CLanguage::Instance();
  // The id is a decimal text, turned into a number below. An entry without one changes nothing, so
  // the interface keeps its language.
  const CString id = language->GetLanguageIdText(entry);
  if (id.IsEmpty()) return;
  language->SwitchLanguage((int)wcstol(id.GetString(), nullptr, 10));
  language->TranslateWindow(m_hWnd, IDD);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Account box

void CDlgLogIn::OnAccountSelChange()
{
  // The chosen item: the edit field may not show it yet.
  CComboBox& account = m_pControls->account;
  const int chosen = account.GetCurSel();
  if (chosen >= 0)
    account.GetLBText(chosen, m_StrAccount);
  else
    account.GetWindowText(m_StrAccount);
  FillFromSavedUser(m_StrAccount);
  UpdateData(FALSE);
  // Does not log in itself: OnTimer waits until the trading servers are listed. A timer already
  // running is kept, so choosing several accounts one after another starts just one.
  if (CanLogInByItself() && !m_uAutoLoginTimer) m_uAutoLoginTimer = SetTimer(KTimerIdAutoLogin, KTimerPeriodAutoLogin);
}

bool CDlgLogIn::CanLogInByItself() const { return GetButtonCheck(IDC_AUTO_LOGIN) == BST_CHECKED; }

// Fills the password, the check boxes and the server from the record of that name; of several
// records with the same name the last one counts. A name without a record gets an empty password,
// both boxes ticked and the first server.
void CDlgLogIn::FillFromSavedUser(const CString& name)
{
  const T_UsersInfo* match = nullptr;
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
    if (m_aUsers[i].StrUserName == name) match = &m_aUsers[i];
  T_Controls& c = *m_pControls;
  c.password.SetWindowText(match && match->bSavePassword ? match->StrPassword.GetString() : L"");
  SetButtonCheck(IDC_SAVE_PASSWORD, !match || match->bSavePassword ? BST_CHECKED : BST_UNCHECKED);
  SetButtonCheck(IDC_AUTO_LOGIN, !match || match->bAutoLogin ? BST_CHECKED : BST_UNCHECKED);
  const int server = match ? match->iServerIndex : 0;
  if (server >= 0 && server < c.server.GetCount())
    c.server.SetCurSel(server);
  else
    c.server.SetCurSel(c.server.GetCount() > 0 ? 0 : -1);
  // Brings the members in line with the controls just set, as later code reads the members.
  UpdateData(TRUE);
}

// Runs before the edit field handles a key, so it sees the state the key will change. With
// "abc123" shown and "c123" selected, the selection is 2 to 6 and the prefix "ab".
void CDlgLogIn::RememberEditSelection()
{
  CComboBox& account = m_pControls->account;
  m_dwEditSel = account.GetEditSel();
  CString text;
  account.GetWindowText(text);
  m_StrCompletionPrefix = text.Left((int)LOWORD(m_dwEditSel));
}

void CDlgLogIn::OnAccountEditChange()
{
  const CString oldAccount = m_StrAccount;
  UpdateData(TRUE);
  const CString typed = m_StrAccount;
  // Tells typing from deleting. After the prefix "ab", a new text "abc" has grown and is
  // completed; Backspace over the selected rest leaves "ab", which has not.
  const bool grown = typed.Find(m_StrCompletionPrefix) >= 0 && typed.GetLength() > m_StrCompletionPrefix.GetLength();
  const int selLength = (int)HIWORD(m_dwEditSel) - (int)LOWORD(m_dwEditSel);
  // A text that did not grow is left as typed, or Backspace would at once bring back the
  // completion it removed. In the example 4 selected characters of 6 lead here; when the whole old
  // text was selected the search below is still tried.
  if (!grown && selLength != oldAccount.GetLength()) {
    m_StrCompletionPrefix = typed;
    FillFromSavedUser(typed);
    return;
  }
  // The first saved account from entry 1 on (wrapping round) that begins with the typed text.
  CComboBox& account = m_pControls->account;
  const int found = typed.IsEmpty() || account.GetCount() == 0 ? CB_ERR : account.FindString(0, typed);
  if (found < 0) {
    m_StrCompletionPrefix = typed;
    FillFromSavedUser(typed);
    return;
  }
  CString entry;
  account.GetLBText(found, entry);
  account.SetWindowText(entry);
  // Selects just the part that was added: "ab" completed to "abc123" selects 2 to 6, so the next
  // key replaces it and typing goes on as if it were not there.
  account.SetEditSel(typed.GetLength(), entry.GetLength());
  m_StrCompletionPrefix = typed;
  m_StrAccount = entry;
  UpdateData(FALSE);
  FillFromSavedUser(m_StrAccount);
}

// Removes the account from the records in memory, from the saved file and from the box. The name
// is read first, because the box no longer has it after the deletion; the record is found by name
// and not by row.
void CDlgLogIn::RemoveAccountAt(int row)
{
  CComboBox& account = m_pControls->account;
  if (row < 0 || row >= account.GetCount()) return;
  CString name;
  account.GetLBText(row, name);
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i) {
    if (m_aUsers[i].StrUserName == name) {
      m_aUsers.RemoveAt(i);
      break;
    }
  }
  CLoginFiles::RemoveSavedUser(CLoginFiles::GetUserInfoPath(), name);
  account.DeleteString((UINT)row);
  // Run for an empty name, so the removed account's password does not stay in the field.
  FillFromSavedUser(CString());
}

void CDlgLogIn::KillAutoLoginTimer()
{
  if (m_uAutoLoginTimer) KillTimer(m_uAutoLoginTimer);
  m_uAutoLoginTimer = 0;
}

// Tells three timers apart by id; other ids go to the base class.
void CDlgLogIn::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == (UINT_PTR)KTimerIdPing) {
    m_pServices->OnPingTimeout();
    return;
  }
  if (nIDEvent == (UINT_PTR)KTimerIdAuthLimit) {
    // Held while the user reads a box: the limit comes round again.
    if (m_bAuthLimitTimer && !CViewData::IsLoginClockHeld()) OnAuthLimitReached();
    return;
  }
  if (m_uAutoLoginTimer && nIDEvent == m_uAutoLoginTimer) {
    // Each tick looks again: an unticked box ends the waiting, an empty server list lets the timer
    // run on until the authentication has brought one. The timer is stopped before the click is
    // posted, so that only one login follows.
    if (!CanLogInByItself()) {
      KillAutoLoginTimer();
    } else if (!m_aTradeServers.empty()) {
      KillAutoLoginTimer();
      PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    }
    return;
  }
  CDialog::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------------------------------------
// Dialog data

int CDlgLogIn::GetButtonCheck(int id) const
{
  CWnd* button = GetDlgItem(id);
  // A control that does not exist counts as not ticked, and SetButtonCheck does nothing for it.
  return button ? (int)button->SendMessage(BM_GETCHECK) : BST_UNCHECKED;
}

void CDlgLogIn::SetButtonCheck(int id, int check)
{
  if (CWnd* button = GetDlgItem(id)) button->SendMessage(BM_SETCHECK, (WPARAM)check);
}

BOOL CDlgLogIn::UpdateData(BOOL bSaveAndValidate)
{
  // Without controls there is nothing to exchange, and the members keep their values.
  if (!m_pControls) return TRUE;
  T_Controls& c = *m_pControls;
  if (bSaveAndValidate) {
    c.account.GetWindowText(m_StrAccount);
    c.password.GetWindowText(m_StrPassword);
    m_bSavePassword = GetButtonCheck(IDC_SAVE_PASSWORD) == BST_CHECKED;
    m_bAutoLogin = GetButtonCheck(IDC_AUTO_LOGIN) == BST_CHECKED;
    m_bManualChoice = GetButtonCheck(IDC_MANUAL_CHOICE) == BST_CHECKED;
  } else {
    // The edit keeps its selection when its text does not change (the completion selects the added part).
    CString shown;
    c.account.GetWindowText(shown);
    if (shown != m_StrAccount) c.account.SetWindowText(m_StrAccount);
    c.password.GetWindowText(shown);
    if (shown != m_StrPassword) c.password.SetWindowText(m_StrPassword);
    SetButtonCheck(IDC_SAVE_PASSWORD, m_bSavePassword ? BST_CHECKED : BST_UNCHECKED);
    SetButtonCheck(IDC_AUTO_LOGIN, m_bAutoLogin ? BST_CHECKED : BST_UNCHECKED);
    SetButtonCheck(IDC_MANUAL_CHOICE, m_bManualChoice ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Files

bool CDlgLogIn::LoadServerList()
{
  CString newsUrl;
  const T_ServerInfoRead read = CLoginFiles::ReadServerInfo(CLoginFiles::GetServerInfoPath(), m_aAuthServers, newsUrl);
  // The news address and the servers are reported separately: the address is passed on even when
  // no server could be read, and only the servers decide the result.
  if (read.bNewsRead) m_pServices->SetNewsPageBaseUrl(newsUrl);
  return read.bServerRead;
}

bool CDlgLogIn::LoadUserInfo()
{
  const int read = CLoginFiles::ReadUserInfo(CLoginFiles::GetUserInfoPath(), m_aUsers);
  if (m_pControls) {
    CComboBox& account = m_pControls->account;
    // The box is rebuilt from the records, with nothing selected; PickInitialAccount makes the
    // choice later.
    account.ResetContent();
    for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i) account.AddString(m_aUsers[i].StrUserName);
    account.SetCurSel(-1);
  }
  return read != 0;
}

BOOL CDlgLogIn::LoadProxyInfo()
{
  // Reset first, so that a missing file does not leave the settings of an earlier read in force.
  // The file's path is made from the configured user, so without that name there is nothing to
  // read.
  m_Proxy = T_ProxySettings();
  m_iUseProxy = 0;
  if (m_StrDefUser.IsEmpty()) return FALSE;
  return CLoginFiles::ReadProxyInfo(CLoginFiles::GetProxyInfoPath(m_StrDefUser), m_Proxy, m_iUseProxy) != 0;
}

// The proxy counts only when its file was read, its use is switched on and its type is 1 to 3; a
// type of 0 means a direct connection even with the switch on. The services get null in that case,
// so they do not keep an earlier proxy.
bool CDlgLogIn::TakeSavedProxy()
{
  const BOOL read = LoadProxyInfo();
  const bool useProxy = read && m_iUseProxy != 0 && m_Proxy.iProxyType >= 1 && m_Proxy.iProxyType <= 3;
  m_pServices->SetProxyInUse(useProxy ? &m_Proxy : nullptr);
  return useProxy;
}

void CDlgLogIn::SaveUserInfo()
{
  UpdateData(TRUE);
  T_UsersInfo typed;
  typed.StrUserName = m_StrAccount;
  // The password is left out of the record unless the user asked to keep it.
  typed.StrPassword = m_bSavePassword ? m_StrPassword : CString();
  typed.bSavePassword = m_bSavePassword ? 1 : 0;
  typed.bLastUser = 1;
  const int server = m_pControls ? m_pControls->server.GetCurSel() : -1;
  // Without a valid choice the first server is recorded. The index is the position in the list of
  // this login, which PickInitialAccount reads at the next start.
  typed.iServerIndex = server >= 0 && server < (int)m_aTradeServers.size() ? server : 0;
  typed.bAutoLogin = m_bAutoLogin ? 1 : 0;
  CLoginFiles::SaveUserInfo(CLoginFiles::GetUserInfoPath(), typed);
}

BOOL CDlgLogIn::SetUserAutoLogin(const CString& account, BOOL flag)
{
  return CLoginFiles::SetUserAutoLogin(CLoginFiles::GetUserInfoPath(), account, flag ? 1 : 0) != 0;
}

// ---------------------------------------------------------------------------------------------------------
// Look, close box and dragging

BOOL CDlgLogIn::OnEraseBkgnd(CDC* pDC)
{
  if (!m_pBackground || m_pBackground->isNull()) return CDialog::OnEraseBkgnd(pDC);
  CRect client;
  GetClientRect(&client);
  CBitmap bitmap;
  bitmap.CreateFromImage(*m_pBackground);
  CDC memory;
  memory.CreateCompatibleDC(pDC);
  // The bitmap that was selected before is put back further down, because a bitmap must not be
  // destroyed while a device context still holds it.
  CBitmap* old = memory.SelectObject(&bitmap);
  pDC->StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, m_pBackground->width(),
                  m_pBackground->height(), SRCCOPY);
  memory.SelectObject(old);
  // Drawn over the picture each time, since its colour follows the mouse and is not part of the
  // stored image.
  DrawCloseBox(pDC);
  return TRUE;
}

void CDlgLogIn::DrawCloseBox(CDC* pDC)
{
  const CRect box = CloseBoxRect();
  // State 2 is pressed and 1 is under the pointer, each with its own red; at 0 only the cross is
  // drawn on the picture.
  if (m_iCloseBoxState == 2)
    pDC->FillSolidRect(&box, RGB(170, 30, 30));
  else if (m_iCloseBoxState == 1)
    pDC->FillSolidRect(&box, RGB(210, 60, 60));
  CPen pen(PS_SOLID, 2, RGB(240, 244, 250));
  CPen* old = pDC->SelectObject(&pen);
  const int inset = 8;
  pDC->MoveTo(box.left + inset, box.top + inset);
  pDC->LineTo(box.right - inset, box.bottom - inset);
  pDC->MoveTo(box.right - inset, box.top + inset);
  pDC->LineTo(box.left + inset, box.bottom - inset);
  pDC->SelectObject(old);
}

// The box is given for the built-in width of 480 and moved by the difference: a picture 600 wide
// shifts it by 120 to 564..590, again 10 pixels from the right edge.
CRect CDlgLogIn::CloseBoxRect() const
{
  CRect box = kCloseBoxRect;
  box.OffsetRect(m_sizeSkin.cx - kSkinWidth, 0);
  return box;
}

bool CDlgLogIn::IsInCloseBox(CPoint point) const { return CloseBoxRect().PtInRect(point) != FALSE; }

void CDlgLogIn::SetCloseBoxState(int state)
{
  // Mouse moves call this constantly; only a real change repaints, and only the box.
  if (state == m_iCloseBoxState) return;
  m_iCloseBoxState = state;
  const CRect box = CloseBoxRect();
  InvalidateRect(&box, TRUE);
}

void CDlgLogIn::OnPaint(CDC* pDC)
{
  // Everything is drawn with the background.
}

void CDlgLogIn::OnLButtonDown(UINT nFlags, CPoint point)
{
  if (IsInCloseBox(point)) {
    m_bCloseBoxPressed = true;
    SetCloseBoxState(2);
    return;
  }
  // The window has no caption: it is dragged from anywhere else.
  m_bDragging = true;
  CPoint screen = point;
  ClientToScreen(&screen);
  CRect window;
  GetWindowRect(&window);
  // Kept in screen coordinates, because client coordinates shift along with the window while it is
  // dragged.
  m_ptDragStart = screen;
  m_ptWindowStart = window.TopLeft();
}

void CDlgLogIn::OnLButtonUp(UINT nFlags, CPoint point)
{
  const bool pressed = m_bCloseBoxPressed;
  m_bCloseBoxPressed = false;
  m_bDragging = false;
  // Closes only when the button went down and came up inside the box, so the user can still slide
  // off it to change their mind.
  if (pressed && IsInCloseBox(point)) {
    SetCloseBoxState(0);
    PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  SetCloseBoxState(IsInCloseBox(point) ? 1 : 0);
}

void CDlgLogIn::OnMouseMove(UINT nFlags, CPoint point)
{
  // The button state is checked as well as the flag: if the release was missed, the window does
  // not stick to the pointer.
  if (m_bDragging && (nFlags & MK_LBUTTON)) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // The window moves by the way the pointer has gone since the press: pressed at (500, 300) with
    // the window at (200, 100), a pointer at (520, 310) puts it at (220, 110).
    SetWindowPos(nullptr, m_ptWindowStart.x + screen.x - m_ptDragStart.x, m_ptWindowStart.y + screen.y - m_ptDragStart.y,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return;
  }
  if (IsInCloseBox(point))
    SetCloseBoxState(m_bCloseBoxPressed ? 2 : 1);
  else
    SetCloseBoxState(0);
}

void CDlgLogIn::OnMouseLeave()
{
  SetCloseBoxState(0);
  CDialog::OnMouseLeave();
}

BOOL CDlgLogIn::PreTranslateMessage(MSG* pMsg) { return CDialog::PreTranslateMessage(pMsg); }

void CDlgLogIn::OnDestroy()
{
  // Timers and trace output are tied to this window, so both are ended while its handle is still
  // valid.
  KillAutoLoginTimer();
  KillAuthLimitTimer();
  SetTraceWindow(nullptr);
  CDialog::OnDestroy();
}
