// The server entry dialog: its checks and its look.

#include "ui/DlgAddServerIP.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "tests/common/TestImages.h"

namespace {

// Checks what Validate answers for given fields, what OnOK does with the same rules on a created
// dialog, and how modify mode looks. The tests that need a known server share the entry SetUp puts
// in m_list; the dialog gets that list by pointer, so the list has to outlive it. Message boxes go
// to a hook that answers IDOK and keeps the text in m_messages, so a refusal can be counted
// without a user.
class DlgAddServerIPTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    T_HostInfo_Status entry{L"a", L"Host.Example", 8005, 1, 0};
    m_list.Add(entry);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
  }
  // The hook captures this fixture; left installed, a box raised by a later test would write into
  // a destroyed m_messages.
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  CArray<T_HostInfo_Status, T_HostInfo_Status&> m_list;
  std::vector<CString> m_messages;
};

TEST_F(DlgAddServerIPTest, ChecksNameAddressAndDuplicates)
{
  // Each refused row breaks one rule only, so the expected text shows which check spoke. An empty
  // message means accepted.
  const struct
  {
    int modify;
    const wchar_t* name;
    const wchar_t* address;
    int port;
    const wchar_t* message;
  } cases[] = {
      {0, L"", L"1.2.3.4", 8005, L"服务器名称不能为空！"},
      {0, L"n", L"", 8005, L"服务器地址不能为空！"},
      {0, L"n", L"host.example", 8005, L"服务器地址和端口已经存在！"},  // case does not count
      {0, L"n", L"host.example", 8006, L""},                           // another port is another server
      {1, L"n", L"host.example", 8005, L""},                           // modify mode skips the check
  };
  for (const auto& c : cases) {
    CDlgAddServerIP dialog;
    dialog.SetHostList(&m_list);
    dialog.SetModifyMode(c.modify);
    dialog.m_StrName = c.name;
    dialog.m_StrAddress = c.address;
    dialog.m_iPort = c.port;
    EXPECT_EQ(dialog.Validate(), CString(c.message)) << c.modify << " " << c.port;
  }
  // Without SetHostList there is nothing to compare with, so the address refused above passes.
  CDlgAddServerIP noList;
  noList.m_StrName = L"n";
  noList.m_StrAddress = L"host.example";
  EXPECT_TRUE(noList.Validate().IsEmpty());
}

TEST_F(DlgAddServerIPTest, RefusalKeepsTheDialogOpen)
{
  CDlgAddServerIP dialog;
  dialog.SetHostList(&m_list);
  ASSERT_TRUE(dialog.Create(CDlgAddServerIP::IDD, nullptr));
  dialog.ShowWindow(SW_SHOW);
  auto* port = dynamic_cast<QLineEdit*>(dialog.GetDlgItem(CDlgAddServerIP::IDC_PORT)->GetWidget());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->text(), QStringLiteral("8005"));  // a new entry offers 8005
  dynamic_cast<QLineEdit*>(dialog.GetDlgItem(CDlgAddServerIP::IDC_NAME)->GetWidget())->setText("新服务器");
  dynamic_cast<QLineEdit*>(dialog.GetDlgItem(CDlgAddServerIP::IDC_ADDRESS)->GetWidget())->setText("HOST.example");
  // HOST.example with the offered port 8005 matches the listed Host.Example, so this first OnOK is
  // refused.
  dialog.OnOK();
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], CString(L"服务器地址和端口已经存在！"));
  EXPECT_TRUE(dialog.IsWindowVisible());  // still open for a correction
  port->setText("8009");
  dialog.OnOK();
  // m_messages is not cleared between the two calls, so a count still at 1 means the second OnOK
  // raised no box.
  EXPECT_EQ(m_messages.size(), 1u);
  EXPECT_FALSE(dialog.IsWindowVisible());  // accepted: the dialog ended
  EXPECT_EQ(dialog.m_StrName, CString(L"新服务器"));
  EXPECT_EQ(dialog.m_iPort, 8009);
}

TEST_F(DlgAddServerIPTest, RendersInModifyMode)
{
  CDlgAddServerIP dialog;
  dialog.SetModifyMode(1);
  dialog.m_StrName = L"电信主站一";
  dialog.m_StrAddress = L"192.168.100.200";
  ASSERT_TRUE(dialog.Create(CDlgAddServerIP::IDD, nullptr));
  CString caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"修改服务IP"));
  dialog.ShowWindow(SW_SHOW);
  const QImage image = platform::FrameWidget(&dialog)->grab().toImage();
  EXPECT_FALSE(image.isNull());
  image.save(TestImagePath("DlgAddServerIP.png"));
}

}  // namespace
