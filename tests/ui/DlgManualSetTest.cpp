// The network configuration dialog: server list editing, proxy controls, saving, the proxy test and its look.

#include "ui/DlgManualSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "ui/DlgAddServerIP.h"
#include "ui/PasswordProtect.h"
#include "tests/common/TestImages.h"
#include "tests/ui/RenderChecks.h"
#include "tests/common/ClosedPort.h"

namespace fs = std::filesystem;

namespace {

// Reads the path's narrow string as UTF-8 and widens it, since the dialog, the key file setting
// and CLoginFiles are all given their paths as CString.
CString W(const fs::path& path)
{
  return CString(platform::Utf8ToWide(path.string()));
}

// Each test gets its own temporary directory with a three-server list in it, and a dialog that has
// its paths but no window yet. The test calls Open to create the window, then drives the handlers
// directly or through the mouse.
class DlgManualSetTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    CPasswordProtect::SetKeyFilePath(W(m_dir.Path() / "login.key"));
    // Only the second server carries a ServerNetType, and the news section has one address. The
    // dialog's entry editing touches neither, so the editing test can check that both survive a
    // save.
    TempWorkDir::WriteFile(m_dir.Path() / "config" / "server_info.xml",
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"1.0\">"
                           "<ServerInfoQuote><Server ServerName=\"电信一\" ServerIp=\"10.0.0.1\" ServerPort=\"8005\"/>"
                           "<Server ServerName=\"网通二\" ServerIp=\"10.0.0.2\" ServerPort=\"8005\" ServerNetType=\"2\"/>"
                           "<Server ServerName=\"三\" ServerIp=\"10.0.0.3\" ServerPort=\"8006\"/></ServerInfoQuote>"
                           "<ServerInfoNews><Server ServerIp=\"http://news/\"/></ServerInfoNews></XMLDATA>");
    m_dialog.SetServerInfoPath(W(m_dir.Path() / "config" / "server_info.xml"));
    // The fixture does not write this file, so finding it later in a test shows that the dialog
    // saved its proxy settings.
    m_dialog.SetProxyInfoPath(W(m_dir.Path() / "private" / "u" / "config" / "proxy_info.xml"));
    // Message boxes are answered here instead of blocking the test. m_answer is read when a box is
    // raised, so a test can change it between two calls of the same handler.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      m_messages.push_back(request.text);
      return m_answer;
    });
  }
  void TearDown() override
  {
    // The hook captures this fixture, so it has to be cleared before the fixture is destroyed.
    platform::SetMessageBoxHook(nullptr);
    CPasswordProtect::SetKeyFilePath(CString());
  }

  // The settings go in before Create, so the controls are filled from them by the time a test
  // looks. The ASSERT ends only this helper, not the test that called it.
  void Open(const T_ProxySettings& proxy, int useProxy)
  {
    m_dialog.SetProxyInfo(proxy);
    m_dialog.SetLoginInfo(L"u", useProxy, 0);
    ASSERT_TRUE(m_dialog.Create(CDlgManualSet::IDD, nullptr));
  }
  // Gives null both when there is no control of that id and when its widget is of another class,
  // so callers must name the right Qt type. Inside the template W is that widget type and hides
  // the path function W.
  template <class W>
  W* Item(UINT id)
  {
    CWnd* wnd = m_dialog.GetDlgItem((int)id);
    return wnd ? dynamic_cast<W*>(wnd->GetWidget()) : nullptr;
  }
  // Names come out as UTF-8 so that a whole list order can be compared with plain literals in one
  // check.
  std::vector<std::string> Names()
  {
    std::vector<std::string> names;
    for (const T_HostInfo_Status& entry : m_dialog.GetServers())
      names.push_back(platform::WideToUtf8(entry.StrName.Str()));
    return names;
  }
  // Asks through QWidget, so one helper serves buttons and edits alike. Qt also reports a widget
  // as disabled when one of its parents is.
  bool Enabled(UINT id) { return Item<QWidget>(id)->isEnabled(); }

  TempWorkDir m_dir;
  CDlgManualSet m_dialog;
  std::vector<CString> m_messages;
  int m_answer = IDYES;
};

// Grid rows count from 1 for servers because row 0 is the header. The row n server is therefore
// entry n - 1 of GetServers.
TEST_F(DlgManualSetTest, ButtonsFollowTheFocusRow)
{
  Open(T_ProxySettings(), 0);
  ASSERT_EQ(m_dialog.GetGrid()->GetRowCount(), 4);  // the header and three servers
  EXPECT_EQ(m_dialog.GetGrid()->GetItemText(2, 2), CString(L"8005"));
  // Without a focus row (-1) every button is off. The first server cannot go up, the last of the
  // three cannot go down, and Delete is expected to match Modify in each case.
  const struct
  {
    int row;
    bool modify, up, down;
  } cases[] = {{-1, false, false, false}, {1, true, false, true}, {2, true, true, true}, {3, true, true, false}};
  for (const auto& c : cases) {
    m_dialog.SetFocusRow(c.row);
    EXPECT_EQ(Enabled(CDlgManualSet::IDC_MODIFY), c.modify) << c.row;
    EXPECT_EQ(Enabled(CDlgManualSet::IDC_DELETE), c.modify) << c.row;
    EXPECT_EQ(Enabled(CDlgManualSet::IDC_UP), c.up) << c.row;
    EXPECT_EQ(Enabled(CDlgManualSet::IDC_DOWN), c.down) << c.row;
  }
}

// Through the mouse on the grid: a click makes its row the focus row and the buttons follow it; a double click
// opens the entry dialog on that row.
TEST_F(DlgManualSetTest, ClicksOnTheGridChooseAndModifyARow)
{
  Open(T_ProxySettings(), 0);
  // The window is shown first because the clicks below go to the real grid widget.
  m_dialog.ShowWindow(SW_SHOW);
  CGridCtrl& grid = *m_dialog.GetGrid();
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  for (int column = 0; column < 3; ++column) EXPECT_EQ(grid.GetItemFormat(1, column), 2085u) << column;
  // Middle of the row's cell in column 1, in the grid widget's own coordinates, which is what
  // QTest expects for a click position.
  auto centre = [&](int row) {
    CRect cell;
    grid.GetCellRect(row, 1, &cell);
    return QPoint(cell.CenterPoint().x, cell.CenterPoint().y);
  };
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, centre(3));
  EXPECT_EQ(m_dialog.GetFocusRow(), 3);
  EXPECT_TRUE(Enabled(CDlgManualSet::IDC_UP));
  EXPECT_FALSE(Enabled(CDlgManualSet::IDC_DOWN));
  CString shown;
  // The runner takes the place of the entry dialog's modal loop, which would block the test. It
  // notes the name the dialog was prefilled with and answers Cancel.
  m_dialog.SetEntryDialogRunner([&](CDlgAddServerIP& entry) {
    shown = entry.m_StrName;
    return (INT_PTR)IDCANCEL;
  });
  // A double click: its first press moves the focus row, its second opens the entry.
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, centre(1));
  QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, centre(1));
  EXPECT_EQ(m_dialog.GetFocusRow(), 1);
  EXPECT_EQ(shown, m_dialog.GetServers()[0].StrName);
}

// Works through add, move, delete and modify on one list, then reads the saved file back, so later
// steps depend on the order left by earlier ones.
TEST_F(DlgManualSetTest, EditsTheListAndSavesItInOrder)
{
  Open(T_ProxySettings(), 0);
  m_dialog.SetEntryDialogRunner([](CDlgAddServerIP& entry) {
    // The ampersand is special in XML, so the name comes back whole only if it is escaped on
    // writing and unescaped on reading.
    entry.m_StrName = L"新&增";
    entry.m_StrAddress = L"10.0.0.9";
    entry.m_iPort = 8015;
    return (INT_PTR)IDOK;
  });
  m_dialog.OnBtnAdd();
  EXPECT_TRUE(m_dialog.IsModified());
  ASSERT_EQ(m_dialog.GetGrid()->GetRowCount(), 5);
  // The new server goes to the end, index 3, and is marked with status 1.
  EXPECT_EQ(m_dialog.GetServers()[3].uStatus, 1);

  // Moving row 4 up gives 电信一, 网通二, 新&增, 三, and the focus follows the server to row 3. Moving row
  // 1 down then swaps the first two, which gives the order checked below.
  m_dialog.SetFocusRow(4);
  m_dialog.OnBtnUp();
  EXPECT_EQ(m_dialog.GetFocusRow(), 3);
  m_dialog.SetFocusRow(1);
  m_dialog.OnBtnDown();
  EXPECT_EQ(Names(), (std::vector<std::string>{"网通二", "电信一", "新&增", "三"}));

  m_dialog.SetFocusRow(4);
  // Answering No must leave all four servers in place. The focus row is unchanged, so the second
  // call with Yes removes 三, still in row 4.
  m_answer = IDNO;
  m_dialog.OnBtnDelete();
  EXPECT_EQ(m_dialog.GetServers().GetSize(), 4);
  m_answer = IDYES;
  m_dialog.OnBtnDelete();
  // Two boxes in all, one for each delete: adding and moving servers asked nothing.
  ASSERT_EQ(m_messages.size(), 2u);
  EXPECT_EQ(m_messages[0], CString(L"确定要删除这条服务器配置吗？"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"网通二", "电信一", "新&增"}));

  // Modify keeps the net type.
  m_dialog.SetEntryDialogRunner([](CDlgAddServerIP& entry) {
    EXPECT_EQ(entry.m_StrName, CString(L"网通二"));
    entry.m_StrName = L"网通改";
    return (INT_PTR)IDOK;
  });
  m_dialog.SetFocusRow(1);
  m_dialog.OnBtnModify();

  m_dialog.OnClose();  // the close box saves like "保存"
  CArray<T_HostInfo, T_HostInfo&> servers;
  CString news;
  // The result is checked through the file rather than the dialog's list, so order, escaping and
  // untouched fields are all covered by the round trip.
  CLoginFiles::ReadServerInfo(W(m_dir.Path() / "config" / "server_info.xml"), servers, news);
  ASSERT_EQ(servers.GetSize(), 3);
  EXPECT_EQ(servers[0].StrName, CString(L"网通改"));
  // The entry dialog runner never set a net type, so this 2 is the one read from the original
  // file.
  EXPECT_EQ(servers[0].iNetType, 2);
  EXPECT_EQ(servers[2].StrName, CString(L"新&增"));
  EXPECT_EQ(servers[2].iNetType, 1);  // a new server gets net type 1
  EXPECT_EQ(servers[2].iPort, 8015);
  EXPECT_EQ(news, CString(L"http://news/"));
  // Saving writes the proxy file as well, although this test changed no proxy setting.
  EXPECT_TRUE(fs::exists(m_dir.Path() / "private" / "u" / "config" / "proxy_info.xml"));
}

TEST_F(DlgManualSetTest, CancelWritesNothing)
{
  Open(T_ProxySettings(), 0);
  const std::string before = TempWorkDir::ReadFile(m_dir.Path() / "config" / "server_info.xml");
  // The move makes the list in memory differ from the file, so a save by mistake would show up as
  // changed text.
  m_dialog.SetFocusRow(2);
  m_dialog.OnBtnUp();
  m_dialog.OnBtnCancel();
  EXPECT_EQ(TempWorkDir::ReadFile(m_dir.Path() / "config" / "server_info.xml"), before);
  EXPECT_FALSE(fs::exists(m_dir.Path() / "private" / "u" / "config" / "proxy_info.xml"));
}

TEST_F(DlgManualSetTest, ProxyTypesAndTheirControls)
{
  // Type 2 is SOCKS4. The user name and the port 0 given with it let the test see the name being
  // cleared and the port being filled in later.
  Open(T_ProxySettings{2, L"proxy.local", 0, L"user", L"pw"}, 1);
  // SOCKS4 from the caller: no user or password, their edits disabled.
  EXPECT_TRUE(Item<QRadioButton>(CDlgManualSet::IDC_SOCKS4)->isChecked());
  EXPECT_TRUE(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_USER)->text().isEmpty());
  EXPECT_FALSE(Enabled(CDlgManualSet::IDC_PROXY_USER));
  EXPECT_FALSE(Enabled(CDlgManualSet::IDC_PROXY_PASSWORD));
  EXPECT_TRUE(Enabled(CDlgManualSet::IDC_PROXY_ADDRESS));

  m_dialog.OnRadioHttp();  // port 0 becomes 80
  EXPECT_EQ(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_PORT)->text(), QStringLiteral("80"));
  EXPECT_TRUE(Enabled(CDlgManualSet::IDC_PROXY_USER));
  EXPECT_FALSE(Item<QRadioButton>(CDlgManualSet::IDC_SOCKS4)->isChecked());
  Item<QLineEdit>(CDlgManualSet::IDC_PROXY_USER)->setText("typed");
  Item<QLineEdit>(CDlgManualSet::IDC_PROXY_PORT)->setText("3128");
  // The text was set straight on the widgets, so UpdateData(TRUE) brings it into the dialog's
  // members before the next handler is called.
  m_dialog.UpdateData(TRUE);
  m_dialog.OnRadioSocks5();  // another port stays
  EXPECT_EQ(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_PORT)->text(), QStringLiteral("3128"));
  EXPECT_EQ(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_USER)->text(), QStringLiteral("typed"));
  m_dialog.OnRadioSocks4();
  EXPECT_TRUE(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_USER)->text().isEmpty());

  // The check group switches the flag and the controls.
  m_dialog.OnUseProxy();
  // OnUseProxy toggles the flag: it was opened as 1, becomes 0 here, and the second call below
  // turns it back to 1.
  EXPECT_EQ(m_dialog.GetUseProxy(), 0);
  EXPECT_FALSE(Enabled(CDlgManualSet::IDC_PROXY_ADDRESS));
  EXPECT_FALSE(Enabled(CDlgManualSet::IDC_TEST_PROXY));
  m_dialog.OnUseProxy();
  EXPECT_TRUE(Enabled(CDlgManualSet::IDC_PROXY_ADDRESS));

  m_dialog.OnOK();
  T_ProxySettings saved;
  // Starts at the opposite of the expected value, so the 1 checked below must have come from the
  // file.
  int use = 0;
  ASSERT_EQ(CLoginFiles::ReadProxyInfo(W(m_dir.Path() / "private" / "u" / "config" / "proxy_info.xml"), saved, use), 1);
  EXPECT_EQ(use, 1);
  // The last radio handler called was SOCKS4, hence type 2. The port is the typed 3128, and the
  // address is still the one passed to Open.
  EXPECT_EQ(saved.iProxyType, 2);
  EXPECT_EQ(saved.iPort, 3128);
  EXPECT_EQ(saved.StrAddress, CString(L"proxy.local"));
}

TEST_F(DlgManualSetTest, WithoutAChosenTypeHttpIsSaved)
{
  // Type 0 matches no radio button, so none is checked; the save turns it into type 1, HTTP.
  Open(T_ProxySettings{0, L"p", 8080, L"u1", L"secret"}, 0);
  EXPECT_FALSE(Item<QRadioButton>(CDlgManualSet::IDC_HTTP)->isChecked());
  EXPECT_FALSE(Item<QRadioButton>(CDlgManualSet::IDC_SOCKS4)->isChecked());
  m_dialog.OnOK();
  T_ProxySettings saved;
  // Starts at 1 so that the 0 expected below can only come from reading the file.
  int use = 1;
  ASSERT_EQ(CLoginFiles::ReadProxyInfo(W(m_dir.Path() / "private" / "u" / "config" / "proxy_info.xml"), saved, use), 1);
  EXPECT_EQ(use, 0);
  EXPECT_EQ(saved.iProxyType, 1);
}

// A proxy port beyond 16 bits is not saved: the dialog says so and stays open. Any other values are saved as they
// stand, an empty address and an empty port (saved as 0) too.
TEST_F(DlgManualSetTest, AProxyPortBeyondSixteenBitsIsNotSaved)
{
  const fs::path file = m_dir.Path() / "private" / "u" / "config" / "proxy_info.xml";
  Open(T_ProxySettings{3, L"p", 1080, L"", L""}, 1);
  // Cut to 16 bits these would pass as valid ports: 70000 as 4464, 65536 as 0 and -1 as 65535. The
  // check therefore has to see the full number.
  for (const wchar_t* port : {L"70000", L"65536", L"-1"}) {
    // Cleared on each round so that the count of one below belongs to this attempt alone.
    m_messages.clear();
    m_dialog.SetDlgItemText(CDlgManualSet::IDC_PROXY_ADDRESS, L"p");
    m_dialog.SetDlgItemText(CDlgManualSet::IDC_PROXY_PORT, port);
    m_dialog.OnOK();
    ASSERT_EQ(m_messages.size(), 1u) << platform::WideToUtf8(port);
    EXPECT_EQ(m_messages[0], CString(L"请输入代理服务器的端口(0-65535)!"));
    // The port is refused before anything is written, so no file exists after any of the three
    // attempts.
    EXPECT_FALSE(fs::exists(file));
  }
  m_messages.clear();
  m_dialog.SetDlgItemText(CDlgManualSet::IDC_PROXY_ADDRESS, L"");
  m_dialog.SetDlgItemText(CDlgManualSet::IDC_PROXY_PORT, L"");
  m_dialog.OnOK();
  EXPECT_TRUE(m_messages.empty());
  T_ProxySettings saved;
  int use = 0;
  ASSERT_EQ(CLoginFiles::ReadProxyInfo(W(file), saved, use), 1);
  EXPECT_EQ(use, 1);
  EXPECT_EQ(saved.StrAddress, CString());
  EXPECT_EQ(saved.iPort, 0);
}

TEST_F(DlgManualSetTest, ProxyTestReportsTheOutcome)
{
  // A local HTTP "proxy" that accepts the connection but never answers the tunnel request would hang; a
  // closed port fails at once.
  const CClosedLoopbackPort closed;
  const quint16 port = closed.Port();
  Open(T_ProxySettings{1, L"127.0.0.1", port, L"", L""}, 1);
  m_dialog.SetTestHost(L"127.0.0.1", 80);
  // Only starts the test; the outcome arrives later through the event loop as a message box.
  m_dialog.OnTestProxy();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // a guard against a hang
  // Leaves as soon as a box has been recorded. If the time runs out first, m_messages is still
  // empty and the ASSERT below fails instead of reading element 0.
  while (m_messages.empty() && std::chrono::steady_clock::now() < limit)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], CString(L"SocketError!"));
  EXPECT_EQ(m_dialog.GetLastTestResult(), 0);
}

// An HTTP proxy that opens every tunnel: the test goes through it as an HTTP proxy (file type 1, which the
// socket library takes as it stands).
TEST_F(DlgManualSetTest, ProxyTestConnectsThroughAnHttpProxy)
{
  QTcpServer proxy;
  // Port 0 lets the system pick a free port, which serverPort reports once the server is
  // listening.
  ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost, 0));
  QByteArray request;
  QObject::connect(&proxy, &QTcpServer::newConnection, [&] {
    QTcpSocket* client = proxy.nextPendingConnection();
    QObject::connect(client, &QTcpSocket::readyRead, [&request, client] {
      // The request may arrive in pieces, so it is collected until the blank line that ends an
      // HTTP header, and only then answered.
      request += client->readAll();
      if (request.contains("\r\n\r\n"))
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
    });
  });
  Open(T_ProxySettings{1, L"127.0.0.1", proxy.serverPort(), L"", L""}, 1);
  // The proxy must receive this host by name, as the CONNECT line checked at the end shows.
  m_dialog.SetTestHost(L"host.test", 80);
  m_dialog.OnTestProxy();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // a guard against a hang
  // The proxy runs on this same thread, so processing events drives both ends of the connection. A
  // blocking wait here would keep the proxy from answering.
  while (m_messages.empty() && std::chrono::steady_clock::now() < limit)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], CString(L"Connected!"));
  EXPECT_TRUE(request.startsWith("CONNECT host.test:80")) << request.toStdString();
}

TEST_F(DlgManualSetTest, Renders)
{
  Open(T_ProxySettings{3, L"proxy.example", 1080, L"用户", L"pw"}, 1);
  // The middle server has a neighbour on each side to compare its colour with.
  m_dialog.SetFocusRow(2);
  m_dialog.ShowWindow(SW_SHOW);
  QWidget* top = platform::FrameWidget(&m_dialog);
  const QImage image = top->grab().toImage();
  image.save(TestImagePath("DlgManualSet.png"));
  std::vector<const QWidget*> controls;
  const UINT ids[] = {CDlgManualSet::IDC_GRID, CDlgManualSet::IDC_UP, CDlgManualSet::IDC_DOWN, CDlgManualSet::IDC_ADD,
                       CDlgManualSet::IDC_MODIFY, CDlgManualSet::IDC_DELETE, CDlgManualSet::IDC_USE_PROXY,
                       CDlgManualSet::IDC_HTTP, CDlgManualSet::IDC_SOCKS4, CDlgManualSet::IDC_SOCKS5,
                       CDlgManualSet::IDC_PROXY_ADDRESS, CDlgManualSet::IDC_PROXY_PORT, CDlgManualSet::IDC_PROXY_USER,
                       CDlgManualSet::IDC_PROXY_PASSWORD, CDlgManualSet::IDC_TEST_PROXY, (UINT)IDOK, (UINT)IDCANCEL};
  for (UINT id : ids)
    controls.push_back(Item<QWidget>(id));
  renderchecks::ExpectLaidOut(top, image, controls);
  // The values are in their controls, and the focus row is drawn apart from the others.
  EXPECT_EQ(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_ADDRESS)->text(), QStringLiteral("proxy.example"));
  EXPECT_EQ(Item<QLineEdit>(CDlgManualSet::IDC_PROXY_PORT)->text(), QStringLiteral("1080"));
  EXPECT_TRUE(Item<QRadioButton>(CDlgManualSet::IDC_SOCKS5)->isChecked());
  CGridCtrl& grid = *m_dialog.GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 4);
  auto colourOf = [&](int row) {
    CRect cell;
    grid.GetCellRect(row, 0, &cell);
    // Samples a point 3 pixels inside the cell's top left corner. The image shows the whole frame,
    // so the grid's coordinates are mapped to the frame first.
    return image.pixel(grid.GetWidget()->mapTo(top, QPoint(cell.left + 3, cell.top + 3)));
  };
  EXPECT_NE(colourOf(2), colourOf(1));
  EXPECT_NE(colourOf(2), colourOf(3));
}

}  // namespace
