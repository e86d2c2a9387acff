// The trading login page: server list, validation, the login and cancel buttons, the embedded routing of
// its texts, and its looks (rendered offscreen).

#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

#include "controls/DlgCheckBtn.h"
#include "controls/DlgStatic.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "trade/DlgTradeLogin.h"
#include "trade/TradeHostHooks.h"
#include "tests/common/TestImages.h"

namespace {

std::string LoginNarrow(const CString& text)
{
  return platform::WideToUtf8(text.GetString());
}

struct FakeTradeLogin : iTradeLogin
{
  std::vector<std::string> calls;
  T_TradeLoginRecord last;
  bool result = true;
  bool Login(const T_TradeLoginRecord* record, iTradeLoginNotify*) override
  {
    calls.push_back("login");
    last = *record;
    return result;
  }
  void Logout() override { calls.push_back("logout"); }
  void CloseSession() override { calls.push_back("close"); }
};

class DlgTradeLoginTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    T_TradeHostHooks hooks;
    hooks.GetTradeServers = [this](std::vector<T_TradeServer>& out) { out = servers; };
    hooks.ShowLoginProgress = [this](const CString& t) { progress.push_back(LoginNarrow(t)); };
    hooks.OnEmbeddedLoginFailed = [this] { ++failedStates; };
    SetTradeHostHooks(hooks);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(LoginNarrow(r.text));
      return answer;
    });
    servers = {{L"港股交易一", L"10.0.0.1", 9001, 1}, {L"", L"10.0.0.2", 9002, 2}};
  }

  void TearDown() override
  {
    platform::SetMessageBoxHook({});
    SetTradeHostHooks(MakeAppTradeHostHooks());
  }

  QComboBox* Combo() { return page.GetWidget()->findChild<QComboBox*>(); }
  std::vector<QLineEdit*> Edits()
  {
    const QList<QLineEdit*> edits = page.GetWidget()->findChildren<QLineEdit*>();
    return {edits.begin(), edits.end()};
  }

  std::vector<T_TradeServer> servers;
  std::vector<std::string> progress;
  std::vector<std::string> boxes;
  int failedStates = 0;
  int answer = IDYES;
  FakeTradeLogin login;
  CDlgTradeLogin page;
};

TEST_F(DlgTradeLoginTest, ServerListAndValidation)
{
  ASSERT_TRUE(page.Create(CDlgTradeLogin::IDD, nullptr));
  page.AttachTradeLogin(&login);
  QComboBox* combo = Combo();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0).toStdString(), "港股交易一");
  EXPECT_EQ(combo->itemText(1).toStdString(), "10.0.0.2");  // no name: listed by its address
  EXPECT_EQ(LoginNarrow(page.GetStatusText()), "交易登录");

  // Empty account or password.
  page.OnOK();
  EXPECT_EQ(boxes, std::vector<std::string>{"用户名和密码不能为空！"});
  EXPECT_TRUE(login.calls.empty());

  std::vector<QLineEdit*> edits = Edits();
  ASSERT_EQ(edits.size(), 2u);
  // The edits take what is typed, however long: the container cuts what reaches the gateway.
  const QString account = QStringLiteral("demo") + QString(36, QLatin1Char('0'));
  QTest::keyClicks(edits[0], account);
  edits[1]->setText("demo123");
  combo->setCurrentIndex(1);
  page.OnOK();
  ASSERT_EQ(login.calls, std::vector<std::string>{"login"});
  EXPECT_EQ(login.last.m_strAccount.GetLength(), 40);
  EXPECT_EQ(login.last.m_strHost, CString(L"10.0.0.2"));
  EXPECT_EQ(login.last.m_iPort, 9002);
  EXPECT_EQ(login.last.m_iTradeType, 2);
  EXPECT_EQ(login.last.m_strAccountType, CString(L"0"));
  EXPECT_EQ(page.GetLoginState(), CDlgTradeLogin::KStateLoggingIn);
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(page.GetDlgItem(CDlgTradeLogin::IDC_CHECK_SAVE)->IsWindowEnabled());
  EXPECT_EQ(LoginNarrow(page.GetStatusText()), "开始登录...");

  // While logging in, the button and StartLogin do nothing; cancel asks, then logs out.
  page.OnOK();
  page.StartLogin(L"x", L"y", L"10.0.0.9", 1);
  EXPECT_EQ(login.calls.size(), 1u);
  page.OnCancel();
  EXPECT_EQ(boxes.back(), "确定取消登录？");
  EXPECT_EQ(login.calls.back(), "logout");
  page.OnLoginReset();
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(page.GetDlgItem(CDlgTradeLogin::IDC_CHECK_SAVE)->IsWindowEnabled());

  // Not embedded: a failure ends in the page's own status line and the page is idle again.
  CString why = L"服务器连接失败.";
  page.OnLoginFailed(why);
  EXPECT_EQ(LoginNarrow(page.GetStatusText()), "服务器连接失败.");
  EXPECT_EQ(failedStates, 0);

  // A second attach keeps the chosen server when it is still offered.
  servers.insert(servers.begin(), T_TradeServer{L"新", L"10.0.0.3", 9003, 0});
  page.AttachTradeLogin(&login);
  EXPECT_EQ(combo->currentIndex(), 2);

  // Idle cancel closes the session without a question.
  const size_t before = boxes.size();
  page.OnCancel();
  EXPECT_EQ(login.calls.back(), "close");
  EXPECT_EQ(boxes.size(), before);
}

TEST_F(DlgTradeLoginTest, NoServerOffered)
{
  servers.clear();
  ASSERT_TRUE(page.Create(CDlgTradeLogin::IDD, nullptr));
  page.AttachTradeLogin(&login);
  std::vector<QLineEdit*> edits = Edits();
  edits[0]->setText("demo");
  edits[1]->setText("demo123");
  page.OnOK();
  EXPECT_EQ(boxes, std::vector<std::string>{"请选择有效的交易服务器！"});
  EXPECT_TRUE(login.calls.empty());
}

TEST_F(DlgTradeLoginTest, EmbeddedTextsGoToTheLoginDialog)
{
  ASSERT_TRUE(page.Create(CDlgTradeLogin::IDD, nullptr));
  page.SetEmbedded(1);
  page.AttachTradeLogin(&login);
  page.StartLogin(L"demo", L"demo123", L"127.0.0.1", 7000);
  EXPECT_EQ(login.last.m_strAccount, CString(L"demo"));
  EXPECT_EQ(login.last.m_iPort, 7000);
  EXPECT_EQ(page.GetLoginState(), CDlgTradeLogin::KStateIdle);  // StartLogin leaves the state
  CString text = L"服务器已连接.";
  page.OnStatusText(text);
  text = L"登录超时，请重新尝试.";
  page.OnLoginFailed(text);
  EXPECT_EQ(progress, (std::vector<std::string>{"交易登录", "服务器已连接.", "登录超时，请重新尝试."}));
  EXPECT_EQ(failedStates, 1);
  // The page's own line keeps what it showed before the login was embedded.
  EXPECT_EQ(LoginNarrow(page.GetStatusText()), "交易登录");
}

TEST_F(DlgTradeLoginTest, TheSaveCheckBoxIsSkinnedAndKeptAcrossAnAttach)
{
  ASSERT_TRUE(page.Create(CDlgTradeLogin::IDD, nullptr));
  page.AttachTradeLogin(&login);
  auto* save = dynamic_cast<CDlgCheckBtn*>(page.GetDlgItem(CDlgTradeLogin::IDC_CHECK_SAVE));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->GetCheck(), 0);
  save->SendMessage(BM_CLICK);  // as a click: checked
  EXPECT_EQ(save->GetCheck(), 1);
  Edits()[0]->setText("demo");
  Edits()[1]->setText("demo123");
  page.OnOK();
  ASSERT_EQ(login.calls.size(), 1u);
  page.OnLoginReset();
  // The page's own copy of the choice fills the box again.
  save->SetCheck(0);
  page.AttachTradeLogin(&login);
  EXPECT_EQ(save->GetCheck(), 1);
  EXPECT_NE(dynamic_cast<CDlgStatic*>(page.GetDlgItem(CDlgTradeLogin::IDC_STATIC_STATUS)), nullptr);
}

// Widening the page moves every control by the same distance, the status line too: the gap between the two
// buttons stays at the page's horizontal centre.
TEST_F(DlgTradeLoginTest, WideningKeepsEveryControlCentredAroundTheButtons)
{
  ASSERT_TRUE(page.Create(CDlgTradeLogin::IDD, nullptr));
  page.MoveWindow(0, 0, 380, 236);
  const auto left = [&](UINT id) {
    CRect r;
    page.GetDlgItem(id)->GetWindowRect(&r);
    page.ScreenToClient(&r);
    return r.left;
  };
  const int status = left(CDlgTradeLogin::IDC_STATIC_STATUS);
  const int save = left(CDlgTradeLogin::IDC_CHECK_SAVE);
  page.MoveWindow(0, 0, 520, 236);
  EXPECT_EQ(left(CDlgTradeLogin::IDC_STATIC_STATUS), status + 70);
  EXPECT_EQ(left(CDlgTradeLogin::IDC_CHECK_SAVE), save + 70);
  page.MoveWindow(0, 0, 380, 236);
  EXPECT_EQ(left(CDlgTradeLogin::IDC_STATIC_STATUS), status);
}

TEST_F(DlgTradeLoginTest, RendersOffscreen)
{
  ASSERT_TRUE(page.Create(CDlgTradeLogin::IDD, nullptr));
  page.AttachTradeLogin(&login);
  Edits()[0]->setText("demo");
  Edits()[1]->setText("demo123");
  page.GetDlgItem(CDlgTradeLogin::IDC_CHECK_SAVE)->SendMessage(BM_SETCHECK, 1);
  page.MoveWindow(0, 0, 520, 260);
  page.ShowWindow(SW_SHOW);
  const QImage image = page.GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("DlgTradeLogin.png"));
  // The page is filled with the button-face colour, not left black or transparent.
  const QColor corner = image.pixelColor(2, 2);
  EXPECT_GT(corner.lightness(), 150);

  // The page's pixels inside one of its controls.
  const auto pixels = [&](int id, const CRect& part) {
    CRect r = part;
    CWnd* control = page.GetDlgItem(id);
    control->ClientToScreen(&r);
    page.ScreenToClient(&r);
    std::vector<QColor> out;
    const double ratio = image.devicePixelRatio();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(image.pixelColor((int)(x * ratio), (int)(y * ratio)));
    return out;
  };
  // The checked box: its green mark, drawn over the page's face.
  auto* save = dynamic_cast<CDlgCheckBtn*>(page.GetDlgItem(CDlgTradeLogin::IDC_CHECK_SAVE));
  ASSERT_NE(save, nullptr);
  int green = 0;
  for (const QColor& c : pixels(CDlgTradeLogin::IDC_CHECK_SAVE, save->GetBoxRect()))
    green += c == QColor(0x21, 0xA1, 0x21) ? 1 : 0;
  EXPECT_GE(green, 10);
  // The status line: dark text on the page's face, the face left around it.
  CRect line;
  page.GetDlgItem(CDlgTradeLogin::IDC_STATIC_STATUS)->GetClientRect(&line);
  int dark = 0;
  for (const QColor& c : pixels(CDlgTradeLogin::IDC_STATIC_STATUS, line)) dark += c.lightness() < 100 ? 1 : 0;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(pixels(CDlgTradeLogin::IDC_STATIC_STATUS, CRect(1, 1, 2, 2))[0], corner);
}

}  // namespace
