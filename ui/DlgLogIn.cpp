#include "ui/DlgLogIn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <cwchar>

#include "common/DebugLog.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "common/TraceText.h"
#include "hub/ViewData.h"
#include "libs/passgate/Passgate.h"
#include "platform/core/Ini.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Pen.h"
#include "platform/gui/QtBridge.h"
#include "ui/AbsLoginDlgObserver.h"
#include "ui/AttachControl.h"
#include "ui/LoginDlgAppServices.h"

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

CString FixedWide(const wchar_t* field, size_t capacity)
{
  return CString(std::wstring(field, wcsnlen(field, capacity)));
}

}  // namespace

// The dialog's controls: Qt widgets made windows of the dialog (GetDlgItem finds them by id). Their user
// actions come to the dialog as WM_COMMAND with the usual notification codes.
struct CDlgLogIn::T_Controls : public QObject
{
  explicit T_Controls(CDlgLogIn* owner) : m_pOwner(owner) {}

  CDlgLogIn* m_pOwner;
  std::vector<std::unique_ptr<CWnd>> m_aWnds;
  QComboBox* pAccount = nullptr;
  QLineEdit* pPassword = nullptr;
  QComboBox* pServer = nullptr;
  QPushButton* pLogin = nullptr;
  QPushButton* pCancel = nullptr;
  QPushButton* pNetwork = nullptr;
  QCheckBox* pSavePassword = nullptr;
  QCheckBox* pAutoLogin = nullptr;
  QCheckBox* pManualChoice = nullptr;
  QRadioButton* pLanguage0 = nullptr;
  QRadioButton* pLanguage1 = nullptr;
  QComboBox* pLanguageList = nullptr;
  QLabel* pStatus = nullptr;
  QLabel* pStatus2 = nullptr;
  QProgressBar* pProgress = nullptr;
  std::vector<QLabel*> aLabels;

  template <class W>
  W* Attach(W* widget, UINT id, const QRect& rect)
  {
    return AttachControl(m_aWnds, widget, id, rect);
  }

  void Notify(UINT id, UINT code)
  {
    if (m_pOwner->m_hWnd) m_pOwner->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, (WORD)code), 0);
  }

  // Key presses of the account box: its edit field remembers selection and prefix before each key; the
  // Delete key in its dropped-down list removes the highlighted account.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (pAccount && watched == pAccount->lineEdit()) {
      m_pOwner->RememberEditSelection();
      return false;
    }
    if (pAccount && watched == pAccount->view() && key->key() == Qt::Key_Delete) {
      const int row = pAccount->view()->currentIndex().row();
      if (row >= 0) {
        pAccount->hidePopup();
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
  if (!m_pServices) {
    m_pOwnServices = std::make_unique<CLoginDlgAppServices>(observer);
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
    AddMessageHandler(msg, [this, msg](WPARAM w, LPARAM l) { return ForwardHubMessage(msg, w, l); });
  }
}

CDlgLogIn::~CDlgLogIn()
{
  if (m_hWnd) DestroyWindow();
  WritePrivateProfileString(L"TRACE2", L"HWND", L"0", L"./trace.ini");
  CDebugLog::Instance()->Write(L"=============== 登录追踪结束！==================!");
}

// ---------------------------------------------------------------------------------------------------------
// Opening

BOOL CDlgLogIn::OnInitDialog()
{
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
  if (!LoadServerList()) {
    m_aAuthServers.RemoveAll();
    m_aAuthServers.Add(m_DefaultHost);
  }

  if (!LoadUserInfo()) {
    m_bSavePassword = FALSE;
    m_bAutoLogin = FALSE;
    m_StrAccount.Empty();
    m_StrPassword.Empty();
  }
  m_iDefaultWorkspace = m_pServices->LoadUserWorkspaceList(m_StrDefUser);
  UpdateData(FALSE);

  m_bEngines = m_pObserver ? (m_pObserver->OnLogin() != FALSE) : m_pServices->HasHub();
  // The dialog receives the program's trace lines while it is open.
  CDebugLog::Instance()->Write(L"DlgLogin::m_hWnd: %d", (int)(intptr_t)m_hWnd);
  WritePrivateProfileString(L"TRACE2", L"HWND", CString::Formatted(L"%d", (int)(intptr_t)m_hWnd), L"./trace.ini");
  SetTraceWindow(m_hWnd);
  if (!m_bEngines) {
    // No engines: the dialog stays usable for the network settings and Cancel; no authentication.
    UpdateControlsForState(CViewData::ELSNotLogin);
    return FALSE;
  }

  UpdateControlsForState(m_pServices->GetLoginState());
  if (m_aUsers.IsEmpty()) {
    T_UsersInfo empty;
    m_aUsers.Add(empty);
  }
  PickInitialAccount();
  StartAuthentication(0);
  return TRUE;
}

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
  QWidget* parent = GetWidget();

  // Layout of the form below the header: labels at the left, fields in one column.
  const int labelX = 78, fieldX = 150, fieldW = 250, rowH = 28;
  const int row0 = 136, rowStep = 38;
  auto label = [&](UINT id, const wchar_t* text, int row) {
    auto* l = c.Attach(new QLabel(platform::ToQString(text), parent), id, QRect(labelX, row, 70, rowH));
    l->setFont(SkinFont(15));
    l->setStyleSheet(QStringLiteral("color: rgb(52, 62, 80); background: transparent;"));
    c.aLabels.push_back(l);
  };
  label(IDC_LABEL_SERVER, L"主  站:", row0);
  label(IDC_LABEL_ACCOUNT, L"帐  号:", row0 + rowStep);
  label(IDC_LABEL_PASSWORD, L"密  码:", row0 + 2 * rowStep);

  const QString fieldStyle = QStringLiteral(
      "QComboBox, QLineEdit { color: rgb(30, 30, 30); background: white; border: 1px solid rgb(150, 170, 200);"
      " border-radius: 3px; padding: 1px 6px; }"
      "QComboBox:disabled, QLineEdit:disabled { color: rgb(120, 120, 120); background: rgb(238, 240, 244); }"
      "QComboBox QAbstractItemView { color: rgb(30, 30, 30); background: white;"
      " selection-background-color: rgb(34, 96, 172); selection-color: white; }");

  c.pServer = c.Attach(new QComboBox(parent), IDC_SERVER, QRect(fieldX, row0, fieldW, rowH));
  c.pAccount = c.Attach(new QComboBox(parent), IDC_ACCOUNT, QRect(fieldX, row0 + rowStep, fieldW, rowH));
  c.pAccount->setEditable(true);
  c.pAccount->setInsertPolicy(QComboBox::NoInsert);
  c.pAccount->setCompleter(nullptr);
  c.pPassword = c.Attach(new QLineEdit(parent), IDC_PASSWORD, QRect(fieldX, row0 + 2 * rowStep, fieldW, rowH));
  c.pPassword->setEchoMode(QLineEdit::Password);
  for (QWidget* w : std::initializer_list<QWidget*>{c.pServer, c.pAccount, c.pPassword}) {
    w->setFont(SkinFont(14, false, "新宋体"));
    w->setStyleSheet(fieldStyle);
  }

  // The check boxes draw their own square: white, blue when checked, grey when disabled.
  const QString checkStyle = QStringLiteral(
      "QCheckBox, QRadioButton { color: rgb(52, 62, 80); background: transparent; spacing: 5px; }"
      "QCheckBox:disabled, QRadioButton:disabled { color: rgb(150, 150, 150); }"
      "QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid rgb(110, 135, 170); border-radius: 2px;"
      " background: white; }"
      "QCheckBox::indicator:checked { background: rgb(34, 96, 172); border-color: rgb(24, 72, 140); }"
      "QCheckBox::indicator:disabled { background: rgb(232, 235, 240); border-color: rgb(175, 180, 190); }"
      "QCheckBox::indicator:checked:disabled { background: rgb(150, 165, 190); }");
  const int checkY = row0 + 3 * rowStep - 4;
  c.pSavePassword = c.Attach(new QCheckBox(QStringLiteral("保存密码"), parent), IDC_SAVE_PASSWORD,
                             QRect(fieldX, checkY, 96, 24));
  c.pAutoLogin = c.Attach(new QCheckBox(QStringLiteral("自动登录"), parent), IDC_AUTO_LOGIN,
                          QRect(fieldX + 104, checkY, 96, 24));
  c.pManualChoice = c.Attach(new QCheckBox(QStringLiteral("手动优选"), parent), IDC_MANUAL_CHOICE,
                             QRect(fieldX + 208, checkY, 96, 24));
  c.pManualChoice->hide();
  c.pLanguage0 = c.Attach(new QRadioButton(parent), IDC_LANGUAGE_0, QRect(m_sizeSkin.cx - 128, 86, 60, 22));
  c.pLanguage1 = c.Attach(new QRadioButton(parent), IDC_LANGUAGE_1, QRect(m_sizeSkin.cx - 66, 86, 60, 22));
  c.pLanguageList = c.Attach(new QComboBox(parent), IDC_LANGUAGE_LIST, QRect(fieldX, checkY, 120, 24));
  c.pLanguageList->hide();
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{c.pSavePassword, c.pAutoLogin, c.pManualChoice, c.pLanguage0, c.pLanguage1}) {
    b->setFont(SkinFont(15));
    b->setStyleSheet(checkStyle);
  }
  c.pSavePassword->setFont(SkinFont(13));
  c.pManualChoice->setFont(SkinFont(13));
  c.pAutoLogin->setFont(SkinFont(13));
  // The language choice sits on the header band: light text there.
  const QString headerRadio = QStringLiteral("QRadioButton { color: rgb(230, 238, 250); background: transparent; }"
                                             "QRadioButton:disabled { color: rgb(150, 170, 200); }");
  c.pLanguage0->setStyleSheet(headerRadio);
  c.pLanguage1->setStyleSheet(headerRadio);

  const int buttonY = checkY + 36;
  c.pLogin = c.Attach(new QPushButton(QStringLiteral("登录"), parent), IDC_LOGIN, QRect(fieldX, buttonY, 120, 32));
  c.pCancel = c.Attach(new QPushButton(QStringLiteral("取消"), parent), IDC_CANCEL_QUIT,
                       QRect(fieldX + 130, buttonY, 120, 32));
  c.pNetwork = c.Attach(new QPushButton(QStringLiteral("网络配置"), parent), IDC_NETWORK,
                        QRect(m_sizeSkin.cx - 96, m_sizeSkin.cy - 52, 84, 26));
  const QString primary = QStringLiteral(
      "QPushButton { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, 128, 214),"
      " stop:1 rgb(30, 90, 170)); border: 1px solid rgb(24, 72, 140); border-radius: 4px; }"
      "QPushButton:hover { background: rgb(64, 140, 226); }"
      "QPushButton:disabled { color: rgb(225, 230, 238); background: rgb(160, 176, 200); border-color: rgb(150, 165, 190); }");
  const QString secondary = QStringLiteral(
      "QPushButton { color: rgb(40, 60, 90); background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white,"
      " stop:1 rgb(222, 230, 242)); border: 1px solid rgb(150, 170, 200); border-radius: 4px; }"
      "QPushButton:hover { background: rgb(236, 242, 250); }"
      "QPushButton:disabled { color: rgb(160, 165, 175); background: rgb(236, 238, 242); }");
  c.pLogin->setStyleSheet(primary);
  c.pCancel->setStyleSheet(secondary);
  c.pNetwork->setStyleSheet(secondary);
  c.pLogin->setFont(SkinFont(15, true));
  c.pCancel->setFont(SkinFont(15));
  c.pNetwork->setFont(SkinFont(13));
  c.pLogin->setDefault(true);
  c.pLogin->setAutoDefault(true);
  c.pCancel->setAutoDefault(false);
  c.pNetwork->setAutoDefault(false);

  c.pStatus = c.Attach(new QLabel(parent), IDC_STATUS, QRect(14, m_sizeSkin.cy - 52, m_sizeSkin.cx - 120, 22));
  c.pStatus2 = c.Attach(new QLabel(parent), IDC_STATUS2, QRect(14, m_sizeSkin.cy - 28, m_sizeSkin.cx - 120, 18));
  c.pStatus->setFont(SkinFont(13, false, "新宋体"));
  c.pStatus2->setFont(SkinFont(12, false, "新宋体"));
  c.pStatus->setStyleSheet(QStringLiteral("color: rgb(24, 70, 140); background: transparent;"));
  c.pStatus2->setStyleSheet(QStringLiteral("color: rgb(190, 40, 40); background: transparent;"));
  c.pProgress = c.Attach(new QProgressBar(parent), IDC_PROGRESS, QRect(0, m_sizeSkin.cy - 6, m_sizeSkin.cx, 6));
  c.pProgress->setTextVisible(false);
  c.pProgress->setRange(0, m_iBarUpper);
  c.pProgress->setValue(0);
  c.pProgress->setStyleSheet(QStringLiteral(
      "QProgressBar { border: none; background: rgb(210, 220, 234); }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(240, 160, 40),"
      " stop:1 rgb(250, 200, 80)); }"));

  // User actions as the dialog's commands.
  auto clicked = [&c](QAbstractButton* b, UINT id) {
    QObject::connect(b, &QAbstractButton::clicked, [&c, id] { c.Notify(id, BN_CLICKED); });
  };
  clicked(c.pLogin, IDC_LOGIN);
  clicked(c.pCancel, IDC_CANCEL_QUIT);
  clicked(c.pNetwork, IDC_NETWORK);
  clicked(c.pSavePassword, IDC_SAVE_PASSWORD);
  clicked(c.pAutoLogin, IDC_AUTO_LOGIN);
  clicked(c.pManualChoice, IDC_MANUAL_CHOICE);
  clicked(c.pLanguage0, IDC_LANGUAGE_0);
  clicked(c.pLanguage1, IDC_LANGUAGE_1);
  QObject::connect(c.pAccount, QOverload<int>::of(&QComboBox::activated),
                   [&c](int) { c.Notify(IDC_ACCOUNT, CBN_SELCHANGE); });
  QObject::connect(c.pAccount->lineEdit(), &QLineEdit::textEdited,
                   [&c](const QString&) { c.Notify(IDC_ACCOUNT, CBN_EDITCHANGE); });
  QObject::connect(c.pLanguageList, QOverload<int>::of(&QComboBox::activated),
                   [&c](int) { c.Notify(IDC_LANGUAGE_LIST, CBN_SELCHANGE); });
  c.pAccount->lineEdit()->installEventFilter(&c);
  c.pAccount->view()->installEventFilter(&c);
  c.pAccount->setFocus();
}

void CDlgLogIn::LoadLanguageChoice()
{
  T_Controls& c = *m_pControls;
  CLanguage* language = CLanguage::Instance();
  language->LoadLanguageList();
  c.pLanguageList->clear();
  for (int i = 0; i < language->GetLanguageCount(); ++i)
    c.pLanguageList->addItem(platform::ToQString(language->GetLanguageDescription(i)));
  c.pLanguage0->setText(platform::ToQString(language->GetLanguageDescription(0)));
  c.pLanguage1->setText(platform::ToQString(language->GetLanguageDescription(1)));
  const CString current = language->GetCurrentDescription();
  for (int i = 0; i < language->GetLanguageCount(); ++i) {
    if (current.CompareNoCase(language->GetLanguageDescription(i)) != 0) continue;
    c.pLanguageList->setCurrentIndex(i);
    if (i == 0) c.pLanguage0->setChecked(true);
    if (i == 1) c.pLanguage1->setChecked(true);
    break;
  }
  // A language entry that does not exist leaves no empty radio button on the window.
  c.pLanguage0->setVisible(!c.pLanguage0->text().isEmpty());
  c.pLanguage1->setVisible(!c.pLanguage1->text().isEmpty());
}

void CDlgLogIn::PickInitialAccount()
{
  T_Controls& c = *m_pControls;
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i) {
    const T_UsersInfo& user = m_aUsers[i];
    if (!user.bLastUser) continue;
    const int found = c.pAccount->findText(platform::ToQString(user.StrUserName), Qt::MatchFixedString);
    if (found >= 0) {
      m_iLastServerIndex = user.iServerIndex;
      c.pAccount->setCurrentIndex(found);
      PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT, CBN_SELCHANGE), 0);
    } else {
      c.pAccount->setCurrentIndex(-1);
    }
    return;
  }
  if (!m_aUsers.IsEmpty()) {
    c.pAccount->setCurrentIndex(c.pAccount->count() > 0 ? 0 : -1);
    c.pServer->setCurrentIndex(c.pServer->count() > 0 ? 0 : -1);
    if (c.pAccount->count() > 0) PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT, CBN_SELCHANGE), 0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Authentication

int CDlgLogIn::StartAuthentication(int n)
{
  const int index = n == -1 ? m_iNextAuthServer : n;
  if (index < 0 || m_aAuthServers.IsEmpty() || index >= (int)m_aAuthServers.GetSize()) return 0;

  const bool recreate = m_iKeepClient == 0;
  m_iKeepClient = 0;
  if (recreate && !RecreateAuthClient()) return 0;
  auth::iPassgate* client = m_pServices->GetAuthClient();
  if (!client) return 0;

  m_pServices->SetLoginFlags(m_bAutoLogin, m_bManualChoice);
  const BOOL proxyRead = LoadProxyInfo();
  SetStatusText(TextStatusAuthenticating());
  SetSecondStatus(CString());

  const T_HostInfo server = m_aAuthServers[index];
  m_pServices->SetAuthNetType(server.iNetType);
  m_pServices->SetUserNetType(server.iNetType);

  client->SetServer(server.StrAddress.GetString(), (unsigned short)server.iPort);
  const bool useProxy = proxyRead && m_iUseProxy != 0 && m_Proxy.iProxyType >= 1 && m_Proxy.iProxyType <= 3;
  if (useProxy) {
    client->SetProxy(CLoginFiles::MapProxyType(m_Proxy.iProxyType), m_Proxy.StrAddress.GetString(), m_Proxy.iPort,
                     m_Proxy.StrUser.GetString(), m_Proxy.StrPassword.GetString());
    m_pServices->SetProxyInUse(&m_Proxy);
  } else {
    client->SetProxy(0, L"", 0, L"", L"");
    m_pServices->SetProxyInUse(nullptr);
  }

  CDebugLog* log = CDebugLog::Instance();
  log->Write(L"----------------登录状态跟踪-------------------");
  log->Write(L"开始认证 - 设置认证参数");
  client->SetOptions(1, 1, 0, 29, "", 7, "2002");
  const CString version = m_pServices->GetProgramVersion();
  client->SetLogin(m_StrDefUser.GetString(), m_StrDefPwd.GetString(), L"qlnx_fu", version.GetString());
  m_pServices->SetProductInfo(L"qlnx_fu", version);
  log->Write(L"开始认证 - 准备认证");
  // Neither the default account nor its password goes to the log.
  if (useProxy)
    log->Write(L"认证参数 - %s:%d[代理类型:%d,%s,%d],****,****", server.StrAddress, server.iPort, m_Proxy.iProxyType,
               m_Proxy.StrAddress, m_Proxy.iPort);
  else
    log->Write(L"认证参数 - %s:%d,****,****", server.StrAddress, server.iPort);

  m_pServices->SetAuthServer(server.StrAddress, server.iPort);
  m_iLastAuthServer = index;
  // The hub takes the client's report only in state 1: set before the login starts, or a reply that comes
  // back at once (the worker does not wait for this thread) would find the old state and be lost.
  m_pServices->SetLoginState(CViewData::ELSAuthing);
  client->StartLogin();
  log->Write(L"开始认证 - 已调用认证");
  m_bAuthLimitTimer = SetTimer(KTimerIdAuthLimit, KTimerPeriodAuthLimit) != 0;
  UpdateControlsForState(CViewData::ELSAuthing);
  if (n == -1) ++m_iNextAuthServer;
  return 1;
}

bool CDlgLogIn::RecreateAuthClient()
{
  m_pServices->SetLoginState(CViewData::ELSNotLogin);
  return m_pServices->RecreateAuthClient();
}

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
  KillAuthLimitTimer();
  m_pServices->ProcessAuthResult();
  return 0;
}

LRESULT CDlgLogIn::OnAuthResult(WPARAM, LPARAM)
{
  m_pServices->SetDefaultWorkspaceIndex(m_iDefaultWorkspace);
  SetStatusText(CString());
  if (m_pServices->IsFirstAuthPass()) {
    T_Controls& c = *m_pControls;
    c.pCancel->setText(QStringLiteral("退出"));
    EnableLoginControls(TRUE);
    m_aTradeServers.clear();
    c.pServer->clear();
    if (auth::iServiceDispose* services = m_pServices->GetServiceDispose()) {
      auth::_ServerInfo* servers = nullptr;
      int count = 0;
      services->GetServerList(&servers, &count);
      for (int i = 0; servers && i < count; ++i) {
        const auth::_ServerInfo& s = servers[i];
        if (s.TY != 1) continue;
        T_TradeServerEntry entry;
        entry.m_StrName = FixedWide(s.Na, sizeof(s.Na) / sizeof(s.Na[0]));
        entry.m_StrAddress = FixedWide(s.IP, sizeof(s.IP) / sizeof(s.IP[0]));
        entry.m_iPort = s.Port;
        entry.m_iTradeKind = (s.TDTY == 1 || s.TDTY == 2) ? s.TDTY : 0;
        c.pServer->addItem(platform::ToQString(entry.m_StrName));
        m_aTradeServers.push_back(entry);
      }
      if (servers) services->FreeBuffer(servers);
    }
    if (m_iLastServerIndex >= 0 && m_iLastServerIndex < c.pServer->count())
      c.pServer->setCurrentIndex(m_iLastServerIndex);
    else
      c.pServer->setCurrentIndex(c.pServer->count() > 0 ? 0 : -1);
  } else {
    SaveUserInfo();
    m_pServices->CopyUserWorkspaceFiles(m_StrDefUser);
    m_iDefaultWorkspace = m_pServices->LoadUserWorkspaceList(m_StrDefUser);
  }
  return 0;
}

LRESULT CDlgLogIn::OnAuthFailed(WPARAM wParam, LPARAM lParam)
{
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  KillAuthLimitTimer();
  OnAuthenticationFailed(text ? *text : CString(), (int)lParam);
  return 0;
}

void CDlgLogIn::OnAuthenticationFailed(const CString& message, int code)
{
  CDebugLog::Instance()->Write(L"认证失败 - %d:%s", code, message);
  if (!m_StrLoginError.IsEmpty()) SetSecondStatus(m_StrLoginError);
  SetStatusText(message);
  bool failed = true;
  if (code == 1) failed = StartAuthentication(-1) == 0;
  if (failed) {
    m_pServices->SetLoginState(CViewData::ELSAuthFail);
    UpdateControlsForState(CViewData::ELSAuthFail);
  }
}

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
  OnAuthenticationFailed(TextStatusAuthTimedOut(), 0);
}

LRESULT CDlgLogIn::OnStatusTextMessage(WPARAM wParam, LPARAM)
{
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

void CDlgLogIn::SetStatusLine(const CString& text, bool withSuffix)
{
  CString suffix;
  if (m_iStepUpper > 0) {
    m_iBarUpper = m_iStepUpper + 3;
    if (withSuffix && m_iStepPos > 10) suffix = CString::Formatted(L" (%d/%d)", m_iStepPos - 10, m_iStepUpper - 5);
    m_iBarPos = m_iStepPos;
  }
  m_StrStatus = text + suffix;
  if (!m_pControls) return;
  m_pControls->pProgress->setRange(0, m_iBarUpper);
  m_pControls->pProgress->setValue(std::min(m_iBarPos, m_iBarUpper));
  m_pControls->pStatus->setText(platform::ToQString(m_StrStatus));
}

void CDlgLogIn::StepProgress()
{
  if (m_iStepPos < m_iStepUpper) ++m_iStepPos;
}

void CDlgLogIn::SetProgressRange(int position, int upper)
{
  if (upper >= 0) m_iStepUpper = upper;
  m_iStepPos = std::max(0, std::min(position, m_iStepUpper));
}

void CDlgLogIn::SetSecondStatus(const CString& text)
{
  m_StrStatus2 = text;
  if (m_pControls) {
    m_pControls->pStatus2->setText(platform::ToQString(text));
    m_pControls->pStatus2->repaint();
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
  for (QWidget* w : std::initializer_list<QWidget*>{c.pCancel, c.pLogin, c.pNetwork, c.pAccount, c.pPassword, c.pServer,
                                                   c.pLanguage0, c.pLanguage1, c.pLanguageList, c.pAutoLogin,
                                                   c.pSavePassword, c.pManualChoice})
    w->setEnabled(enable != FALSE);
}

void CDlgLogIn::UpdateControlsForState(int state)
{
  if (!m_pControls) return;
  T_Controls& c = *m_pControls;
  switch (state) {
    case CViewData::ELSNotLogin:
      EnableLoginControls(TRUE);
      c.pCancel->setText(QStringLiteral("退出"));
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
      c.pCancel->setText(QStringLiteral("退出"));
      break;
    case CViewData::ELSLogining:
      c.pCancel->setText(QStringLiteral("取消"));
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
  KillAutoLoginTimer();
  EndDialog(IDCANCEL);
}

void CDlgLogIn::OnLogin()
{
  if (!m_bEngines || !m_pServices->HasHub()) return;
  ResetBeforeLogin();
  UpdateData(TRUE);
  if (m_StrAccount.IsEmpty() || m_StrPassword.IsEmpty()) {
    ::MessageBox(m_hWnd, TextEmptyAccount(), TextPrompt(), MB_OK);
    return;
  }
  const int server = m_pControls->pServer->currentIndex();
  if (server < 0 || server >= (int)m_aTradeServers.size()) {
    ::MessageBox(m_hWnd, TextChooseServer(), TextPrompt(), MB_OK);
    return;
  }
  LoadProxyInfo();
  m_pServices->SetLoginFlags(m_bAutoLogin, m_bManualChoice);
  SetProgressRange(0, m_pServices->GetLoginProgressBound());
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
  // arrived (no trading server yet) and after authentication failed.
  if (m_aAuthServers.IsEmpty()) {
    ::MessageBox(m_hWnd, TextServerInfoError(), m_StrAppName, MB_ICONEXCLAMATION);
    return;
  }
  const BOOL proxyRead = LoadProxyInfo();
  m_pServices->SetRankingAutoMode(0);
  const INT_PTR result =
      m_pServices->RunNetworkSettings(this, proxyRead ? &m_Proxy : nullptr, m_StrDefUser, m_iUseProxy);
  if (result == IDOK && !LoadServerList()) {
    m_aAuthServers.RemoveAll();
    m_aAuthServers.Add(m_DefaultHost);
  }
  m_pServices->SetRankingAutoMode(m_bManualChoice);
}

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
  const int entry = m_pControls->pLanguageList->currentIndex();
  if (entry < 0 || m_pControls->pLanguageList->currentText().isEmpty()) return;
  ApplyLanguageEntry(entry);
}

void CDlgLogIn::ApplyLanguageEntry(int entry)
{
  CLanguage* language = CLanguage::Instance();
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
  QComboBox* account = m_pControls->pAccount;
  m_StrAccount = platform::FromQString(account->currentText());
  FillFromSavedUser(m_StrAccount);
  UpdateData(FALSE);
  if (m_bAutoLogin && !m_uAutoLoginTimer) m_uAutoLoginTimer = SetTimer(KTimerIdAutoLogin, KTimerPeriodAutoLogin);
}

void CDlgLogIn::FillFromSavedUser(const CString& name)
{
  const T_UsersInfo* match = nullptr;
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
    if (!name.IsEmpty() && m_aUsers[i].StrUserName == name) match = &m_aUsers[i];
  T_Controls& c = *m_pControls;
  c.pPassword->setText(match && match->bSavePassword ? platform::ToQString(match->StrPassword) : QString());
  c.pSavePassword->setChecked(!match || match->bSavePassword);
  c.pAutoLogin->setChecked(!match || match->bAutoLogin);
  const int server = match ? match->iServerIndex : 0;
  if (server >= 0 && server < c.pServer->count())
    c.pServer->setCurrentIndex(server);
  else
    c.pServer->setCurrentIndex(c.pServer->count() > 0 ? 0 : -1);
  UpdateData(TRUE);
}

void CDlgLogIn::RememberEditSelection()
{
  QLineEdit* edit = m_pControls->pAccount->lineEdit();
  const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const int end = edit->hasSelectedText() ? start + (int)edit->selectedText().size() : start;
  m_dwEditSel = MAKELONG((WORD)start, (WORD)end);
  m_StrCompletionPrefix = platform::FromQString(edit->text().left(start));
}

void CDlgLogIn::OnAccountEditChange()
{
  const CString oldAccount = m_StrAccount;
  UpdateData(TRUE);
  const CString typed = m_StrAccount;
  const bool grown = typed.Find(m_StrCompletionPrefix) >= 0 && typed.GetLength() > m_StrCompletionPrefix.GetLength();
  const int selLength = (int)HIWORD(m_dwEditSel) - (int)LOWORD(m_dwEditSel);
  if (!grown && selLength != oldAccount.GetLength()) {
    m_StrCompletionPrefix = typed;
    FillFromSavedUser(typed);
    return;
  }
  QComboBox* account = m_pControls->pAccount;
  const QString typedQ = platform::ToQString(typed);
  int found = -1;
  const int count = account->count();
  for (int k = 0; k < count && !typedQ.isEmpty(); ++k) {
    const int i = (1 + k) % count;  // from entry 1 on, wrapping
    if (account->itemText(i).startsWith(typedQ, Qt::CaseInsensitive)) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    m_StrCompletionPrefix = typed;
    FillFromSavedUser(typed);
    return;
  }
  const QString entry = account->itemText(found);
  QLineEdit* edit = account->lineEdit();
  edit->setText(entry);
  edit->setSelection((int)typedQ.size(), (int)(entry.size() - typedQ.size()));
  m_StrCompletionPrefix = typed;
  m_StrAccount = platform::FromQString(entry);
  UpdateData(FALSE);
  FillFromSavedUser(m_StrAccount);
}

void CDlgLogIn::RemoveAccountAt(int row)
{
  QComboBox* account = m_pControls->pAccount;
  if (row < 0 || row >= account->count()) return;
  const CString name = platform::FromQString(account->itemText(row));
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i) {
    if (m_aUsers[i].StrUserName == name) {
      m_aUsers.RemoveAt(i);
      break;
    }
  }
  CLoginFiles::RemoveSavedUser(CLoginFiles::GetUserInfoPath(), name);
  account->removeItem(row);
  account->setEditText(QString());
  FillFromSavedUser(CString());
}

void CDlgLogIn::KillAutoLoginTimer()
{
  if (m_uAutoLoginTimer) KillTimer(m_uAutoLoginTimer);
  m_uAutoLoginTimer = 0;
}

void CDlgLogIn::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == (UINT_PTR)KTimerIdPing) {
    m_pServices->OnPingTimeout();
    return;
  }
  if (nIDEvent == (UINT_PTR)KTimerIdAuthLimit) {
    if (m_bAuthLimitTimer) OnAuthLimitReached();
    return;
  }
  if (m_uAutoLoginTimer && nIDEvent == m_uAutoLoginTimer) {
    if (m_bAutoLogin && !m_aTradeServers.empty()) {
      KillAutoLoginTimer();
      PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    }
    return;
  }
  CDialog::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------------------------------------
// Dialog data

BOOL CDlgLogIn::UpdateData(BOOL bSaveAndValidate)
{
  if (!m_pControls) return TRUE;
  T_Controls& c = *m_pControls;
  if (bSaveAndValidate) {
    m_StrAccount = platform::FromQString(c.pAccount->currentText());
    m_StrPassword = platform::FromQString(c.pPassword->text());
    m_bSavePassword = c.pSavePassword->isChecked();
    m_bAutoLogin = c.pAutoLogin->isChecked();
    m_bManualChoice = c.pManualChoice->isChecked();
  } else {
    // The edit keeps its selection when its text does not change (the completion selects the added part).
    const QString account = platform::ToQString(m_StrAccount);
    if (c.pAccount->currentText() != account) c.pAccount->setEditText(account);
    const QString password = platform::ToQString(m_StrPassword);
    if (c.pPassword->text() != password) c.pPassword->setText(password);
    c.pSavePassword->setChecked(m_bSavePassword != FALSE);
    c.pAutoLogin->setChecked(m_bAutoLogin != FALSE);
    c.pManualChoice->setChecked(m_bManualChoice != FALSE);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Files

bool CDlgLogIn::LoadServerList()
{
  CString newsUrl;
  const T_ServerInfoRead read = CLoginFiles::ReadServerInfo(CLoginFiles::GetServerInfoPath(), m_aAuthServers, newsUrl);
  if (read.bNewsRead) m_pServices->SetNewsPageBaseUrl(newsUrl);
  return read.bServerRead;
}

bool CDlgLogIn::LoadUserInfo()
{
  const int read = CLoginFiles::ReadUserInfo(CLoginFiles::GetUserInfoPath(), m_aUsers);
  if (m_pControls) {
    m_pControls->pAccount->clear();
    for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
      m_pControls->pAccount->addItem(platform::ToQString(m_aUsers[i].StrUserName));
    m_pControls->pAccount->setCurrentIndex(-1);
  }
  return read != 0;
}

BOOL CDlgLogIn::LoadProxyInfo()
{
  m_Proxy = T_ProxySettings();
  m_iUseProxy = 0;
  if (m_StrDefUser.IsEmpty()) return FALSE;
  return CLoginFiles::ReadProxyInfo(CLoginFiles::GetProxyInfoPath(m_StrDefUser), m_Proxy, m_iUseProxy) != 0;
}

void CDlgLogIn::SaveUserInfo()
{
  UpdateData(TRUE);
  T_UsersInfo typed;
  typed.StrUserName = m_StrAccount;
  typed.StrPassword = m_bSavePassword ? m_StrPassword : CString();
  typed.bSavePassword = m_bSavePassword ? 1 : 0;
  typed.bLastUser = 1;
  const int server = m_pControls ? m_pControls->pServer->currentIndex() : -1;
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
  CBitmap* old = memory.SelectObject(&bitmap);
  pDC->StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, m_pBackground->width(),
                  m_pBackground->height(), SRCCOPY);
  memory.SelectObject(old);
  DrawCloseBox(pDC);
  return TRUE;
}

void CDlgLogIn::DrawCloseBox(CDC* pDC)
{
  const CRect box = CloseBoxRect();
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

CRect CDlgLogIn::CloseBoxRect() const
{
  CRect box = kCloseBoxRect;
  box.OffsetRect(m_sizeSkin.cx - kSkinWidth, 0);
  return box;
}

bool CDlgLogIn::IsInCloseBox(CPoint point) const { return CloseBoxRect().PtInRect(point) != FALSE; }

void CDlgLogIn::SetCloseBoxState(int state)
{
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
  m_ptDragStart = screen;
  m_ptWindowStart = window.TopLeft();
}

void CDlgLogIn::OnLButtonUp(UINT nFlags, CPoint point)
{
  const bool pressed = m_bCloseBoxPressed;
  m_bCloseBoxPressed = false;
  m_bDragging = false;
  if (pressed && IsInCloseBox(point)) {
    SetCloseBoxState(0);
    PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  SetCloseBoxState(IsInCloseBox(point) ? 1 : 0);
}

void CDlgLogIn::OnMouseMove(UINT nFlags, CPoint point)
{
  if (m_bDragging && (nFlags & MK_LBUTTON)) {
    CPoint screen = point;
    ClientToScreen(&screen);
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
  KillAutoLoginTimer();
  KillAuthLimitTimer();
  SetTraceWindow(nullptr);
  CDialog::OnDestroy();
}
