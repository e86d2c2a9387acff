#include "ui/DlgManualSet.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app/TavrinApp.h"
#include "common/Language.h"
#include "libs/porthub/SocketClient.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"
#include "ui/DlgAddServerIP.h"

namespace {

CString Text(const wchar_t* key, const wchar_t* chinese)
{
  CLanguage* language = CLanguage::Instance();
  return language ? language->GetText(key, chinese) : CString(chinese);
}

QTableWidgetItem* CenteredItem(const CString& text)
{
  auto* item = new QTableWidgetItem(platform::ToQString(text));
  item->setTextAlignment(Qt::AlignCenter);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// Message boxes are captioned with the application's name (the default caption without an application).
const wchar_t* AppCaption()
{
  CTavrinApp* app = AfxGetTavrinApp();
  return app && !app->GetAppName().IsEmpty() ? app->GetAppName().GetString() : nullptr;
}

}  // namespace

CDlgManualSet::CDlgManualSet(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(520, 430);
  m_StrTestHost = L"example.com";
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
  m_CallerProxy = proxy;
}

void CDlgManualSet::SetLoginInfo(const CString& userName, int bUseProxy, int /*selectedServer*/)
{
  m_StrUserName = userName;
  m_bUseProxy = bUseProxy;
}

// ---- opening ----

template <class W>
W* CDlgManualSet::Attach(W* widget, UINT id, const QRect& rect)
{
  widget->setGeometry(rect);
  auto wnd = std::make_unique<CWnd>();
  wnd->AttachWidget(widget, id);
  m_aControls.push_back(std::move(wnd));
  return widget;
}

QPushButton* CDlgManualSet::AddButton(QWidget* parent, const wchar_t* text, UINT id, const QRect& rect,
                                      void (CDlgManualSet::*handler)())
{
  auto* button = Attach(new QPushButton(platform::ToQString(text), parent), id, rect);
  QObject::connect(button, &QPushButton::clicked, [this, handler] { (this->*handler)(); });
  return button;
}

BOOL CDlgManualSet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"登录服务器配置");
  if (m_StrServerInfoPath.IsEmpty())
    m_StrServerInfoPath = CLoginFiles::GetServerInfoPath();
  if (m_StrProxyInfoPath.IsEmpty())
    m_StrProxyInfoPath = CLoginFiles::GetProxyInfoPath(m_StrUserName);
  CLoginFiles::LoadAuthServers(m_StrServerInfoPath, m_aServers);

  QWidget* parent = GetWidget();
  // Servers: the grid and its buttons.
  m_pGrid = Attach(new QTableWidget(0, 3, parent), IDC_GRID, QRect(10, 10, 400, 190));
  m_pGrid->setHorizontalHeaderLabels({platform::ToQString(Text(L"dlgmanual_212_0", L"名称")),
                                      platform::ToQString(Text(L"dlgmanual_217_0", L"地址")),
                                      QStringLiteral("端口")});
  m_pGrid->verticalHeader()->setVisible(false);
  m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pGrid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
  QObject::connect(m_pGrid, &QTableWidget::currentCellChanged, [this](int, int, int, int) { UpdateButtons(); });
  QObject::connect(m_pGrid, &QTableWidget::cellClicked, [this](int, int) { UpdateButtons(); });
  QObject::connect(m_pGrid, &QTableWidget::cellDoubleClicked, [this](int, int) { OnBtnModify(); });
  m_pBtnUp = AddButton(parent, L"↑", IDC_UP, QRect(420, 10, 90, 28), &CDlgManualSet::OnBtnUp);
  m_pBtnDown = AddButton(parent, L"↓", IDC_DOWN, QRect(420, 44, 90, 28), &CDlgManualSet::OnBtnDown);
  m_pBtnAdd = AddButton(parent, L"新增", IDC_ADD, QRect(420, 100, 90, 28), &CDlgManualSet::OnBtnAdd);
  m_pBtnModify = AddButton(parent, L"修改", IDC_MODIFY, QRect(420, 134, 90, 28), &CDlgManualSet::OnBtnModify);
  m_pBtnDelete = AddButton(parent, L"删除", IDC_DELETE, QRect(420, 168, 90, 28), &CDlgManualSet::OnBtnDelete);

  // Proxy: a check group whose box is the use-proxy flag.
  m_pProxyGroup = Attach(new QGroupBox(QStringLiteral("使用代理"), parent), IDC_USE_PROXY, QRect(10, 212, 500, 162));
  m_pProxyGroup->setCheckable(true);
  QObject::connect(m_pProxyGroup, &QGroupBox::clicked, [this](bool) { OnUseProxy(); });
  QWidget* group = m_pProxyGroup;
  m_pRadioHttp = Attach(new QRadioButton(QStringLiteral("HTTP代理"), group), IDC_HTTP, QRect(16, 26, 120, 24));
  m_pRadioSocks4 = Attach(new QRadioButton(QStringLiteral("SOCK4协议"), group), IDC_SOCKS4, QRect(150, 26, 120, 24));
  m_pRadioSocks5 = Attach(new QRadioButton(QStringLiteral("SOCK5协议"), group), IDC_SOCKS5, QRect(284, 26, 120, 24));
  for (QRadioButton* radio : {m_pRadioHttp, m_pRadioSocks4, m_pRadioSocks5})
    radio->setAutoExclusive(false);  // the handlers check and uncheck them
  QObject::connect(m_pRadioHttp, &QRadioButton::clicked, [this] { OnRadioHttp(); });
  QObject::connect(m_pRadioSocks4, &QRadioButton::clicked, [this] { OnRadioSocks4(); });
  QObject::connect(m_pRadioSocks5, &QRadioButton::clicked, [this] { OnRadioSocks5(); });
  const wchar_t* labels[] = {L"代理地址:", L"端口:", L"用 户 名:", L"密码:"};
  const QRect labelRects[] = {QRect(16, 60, 76, 24), QRect(300, 60, 50, 24), QRect(16, 94, 76, 24),
                              QRect(300, 94, 50, 24)};
  for (int i = 0; i < 4; ++i) {
    m_pLabels[i] = new QLabel(platform::ToQString(labels[i]), group);
    m_pLabels[i]->setGeometry(labelRects[i]);
  }
  m_pEditAddress = Attach(new QLineEdit(group), IDC_PROXY_ADDRESS, QRect(96, 60, 196, 24));
  m_pEditPort = Attach(new QLineEdit(group), IDC_PROXY_PORT, QRect(354, 60, 130, 24));
  m_pEditPort->setValidator(new QIntValidator(0, 65535, m_pEditPort));
  m_pEditUser = Attach(new QLineEdit(group), IDC_PROXY_USER, QRect(96, 94, 196, 24));
  m_pEditPassword = Attach(new QLineEdit(group), IDC_PROXY_PASSWORD, QRect(354, 94, 130, 24));
  m_pEditPassword->setEchoMode(QLineEdit::Password);
  m_pBtnTest = AddButton(group, L"测试代理", IDC_TEST_PROXY, QRect(394, 126, 90, 28), &CDlgManualSet::OnTestProxy);

  m_pBtnSave = AddButton(parent, L"保存", IDOK, QRect(320, 390, 90, 30), &CDlgManualSet::OnOK);
  m_pBtnCancel = AddButton(parent, L"取消", IDCANCEL, QRect(420, 390, 90, 30), &CDlgManualSet::OnBtnCancel);
  m_pBtnSave->setDefault(true);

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
    case 2:
      m_StrProxyAddress = m_CallerProxy.StrAddress;
      m_iProxyPort = m_CallerProxy.iPort;
      m_StrProxyUser.Empty();
      m_StrProxyPassword.Empty();
      m_iProxyType = 2;
      break;
    default:
      m_bTypeChosen = false;
      break;
  }
  EnableProxyControls(m_bUseProxy ? TRUE : FALSE);
  ShowProxyValues();
  return TRUE;
}

void CDlgManualSet::FillGrid()
{
  m_pGrid->setRowCount((int)m_aServers.GetSize());
  for (int r = 1; r <= (int)m_aServers.GetSize(); ++r)
    FillRow(r);
}

void CDlgManualSet::FillRow(int row)
{
  const T_HostInfo_Status& entry = m_aServers[row - 1];
  CString port;
  port.Format(L"%d", entry.iPort);
  m_pGrid->setItem(row - 1, 0, CenteredItem(entry.StrName));
  m_pGrid->setItem(row - 1, 1, CenteredItem(entry.StrAddress));
  m_pGrid->setItem(row - 1, 2, CenteredItem(port));
}

int CDlgManualSet::GetFocusRow() const
{
  if (!m_pGrid || m_pGrid->currentRow() < 0)
    return -1;
  return m_pGrid->currentRow() + 1;
}

void CDlgManualSet::SetFocusRow(int row)
{
  if (!m_pGrid)
    return;
  if (row >= 1 && row <= m_pGrid->rowCount())
    m_pGrid->setCurrentCell(row - 1, 0);
  else
    m_pGrid->setCurrentCell(-1, -1);
  UpdateButtons();
}

void CDlgManualSet::UpdateButtons()
{
  if (!m_pBtnModify)
    return;
  const int row = GetFocusRow();
  const int count = (int)m_aServers.GetSize();
  if (row <= 0) {
    for (QPushButton* button : {m_pBtnModify, m_pBtnDelete, m_pBtnUp, m_pBtnDown})
      button->setEnabled(false);
    return;
  }
  m_pBtnModify->setEnabled(true);
  m_pBtnDelete->setEnabled(true);
  m_pBtnUp->setEnabled(row >= 2 && row - 1 <= count);
  m_pBtnDown->setEnabled(row < count);
}

// ---- the server list ----

void CDlgManualSet::OnBtnAdd()
{
  CDlgAddServerIP dialog(this);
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
  m_pGrid->setRowCount((int)m_aServers.GetSize());
  FillRow((int)m_aServers.GetSize());
  m_bModified = TRUE;
}

void CDlgManualSet::OnBtnModify()
{
  const int row = GetFocusRow();
  if (row < 1 || row > (int)m_aServers.GetSize())
    return;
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
  return m_EntryDialogRunner ? m_EntryDialogRunner(dialog) : dialog.DoModal();
}

void CDlgManualSet::OnBtnDelete()
{
  const int row = GetFocusRow();
  if (row < 1 || row > (int)m_aServers.GetSize())
    return;
  const CString question = Text(L"dlgmanualset_300_0", L"确定要删除这条服务器配置吗？");
  if (MessageBox(question, AppCaption(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  m_pGrid->removeRow(row - 1);
  m_aServers.RemoveAt(row - 1);
  m_bModified = TRUE;
  UpdateButtons();
}

void CDlgManualSet::MoveEntry(int from, int to)
{
  const T_HostInfo_Status moved = m_aServers[from];
  m_aServers[from] = m_aServers[to];
  m_aServers[to] = moved;
  FillRow(from + 1);
  FillRow(to + 1);
  m_pGrid->setCurrentCell(to, 0);
  m_pGrid->selectRow(to);
  m_pGrid->viewport()->repaint();
  m_bModified = TRUE;
  UpdateButtons();
}

void CDlgManualSet::OnBtnUp()
{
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
  m_pRadioHttp->setChecked(type == 1);
  m_pRadioSocks4->setChecked(type == 2);
  m_pRadioSocks5->setChecked(type == 3);
  if (type == 2) {
    m_StrProxyUser.Empty();
    m_StrProxyPassword.Empty();
  }
  if (m_iProxyPort == 0)
    m_iProxyPort = type == 1 ? 80 : 1080;
  const bool credentials = type != 2;
  m_pEditUser->setEnabled(credentials && m_bUseProxy);
  m_pEditPassword->setEnabled(credentials && m_bUseProxy);
  m_pLabels[2]->setEnabled(credentials && m_bUseProxy);
  m_pLabels[3]->setEnabled(credentials && m_bUseProxy);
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
  m_bUseProxy = m_bUseProxy ? 0 : 1;
  EnableProxyControls(m_bUseProxy ? TRUE : FALSE);
  m_pProxyGroup->setChecked(m_bUseProxy != 0);
}

void CDlgManualSet::EnableProxyControls(BOOL enable)
{
  // The group box stays enabled (its check box must remain clickable); its children follow the flag.
  m_pProxyGroup->setChecked(enable != FALSE);
  for (QWidget* widget : std::initializer_list<QWidget*>{m_pRadioHttp, m_pRadioSocks4, m_pRadioSocks5, m_pEditAddress,
                                                         m_pEditPort, m_pEditUser, m_pEditPassword, m_pBtnTest,
                                                         m_pLabels[0], m_pLabels[1], m_pLabels[2], m_pLabels[3]})
    widget->setEnabled(enable != FALSE);
  if (enable && m_bTypeChosen && m_iProxyType == 2) {
    m_pEditUser->setEnabled(false);
    m_pEditPassword->setEnabled(false);
  }
}

void CDlgManualSet::ShowProxyValues()
{
  m_pEditAddress->setText(platform::ToQString(m_StrProxyAddress));
  m_pEditPort->setText(QString::number(m_iProxyPort));
  m_pEditUser->setText(platform::ToQString(m_StrProxyUser));
  m_pEditPassword->setText(platform::ToQString(m_StrProxyPassword));
  m_pRadioHttp->setChecked(m_bTypeChosen && m_iProxyType == 1);
  m_pRadioSocks4->setChecked(m_bTypeChosen && m_iProxyType == 2);
  m_pRadioSocks5->setChecked(m_bTypeChosen && m_iProxyType == 3);
}

void CDlgManualSet::ReadProxyControls()
{
  m_StrProxyAddress = platform::FromQString(m_pEditAddress->text());
  m_iProxyPort = m_pEditPort->text().toInt();
  m_StrProxyUser = platform::FromQString(m_pEditUser->text());
  m_StrProxyPassword = platform::FromQString(m_pEditPassword->text());
}

BOOL CDlgManualSet::UpdateData(BOOL bSaveAndValidate)
{
  if (!m_pEditAddress)
    return TRUE;
  if (bSaveAndValidate)
    ReadProxyControls();
  else
    ShowProxyValues();
  return TRUE;
}

T_ProxySettings CDlgManualSet::GetProxySettings() const
{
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
  if (!m_pSocketClient->ConnectServer(m_StrTestHost, m_iTestPort))
    ::PostMessage(m_hWnd, WM_PROXY_TEST_RESULT, 0, 0);
}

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
  if (m_pSocketClient)
    m_pSocketClient->DisConnect();
  m_iLastTestResult = (int)wParam;
  MessageBox(wParam ? L"Connected!" : L"SocketError!", AppCaption(), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

// ---- closing ----

void CDlgManualSet::OnOK()
{
  if (m_bModified) {
    CLoginFiles::SaveAuthServers(m_StrServerInfoPath, m_aServers);
    m_bModified = FALSE;
  }
  if (m_pEditAddress)
    ReadProxyControls();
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
  EndDialog(IDCANCEL);
}

void CDlgManualSet::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  if (m_pGrid)
    m_pGrid->show();
}
