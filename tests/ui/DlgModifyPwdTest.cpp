// The password-change dialog: the marks, the refusal of a wrong old, an empty or an unconfirmed new password, the
// submission with the typed old password, and the answer boxes.

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "ui/DlgModifyPwd.h"
#include "tests/common/TestImages.h"

namespace {

class DlgModifyPwdTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box);
      return IDOK;
    });
    CDlgModifyPwd::T_Hooks hooks;
    hooks.Submit = [this](const CString& oldPassword, const CString& newPassword, HWND wnd) {
      m_submits.push_back({oldPassword, newPassword});
      m_wnd = wnd;
      return m_accept;
    };
    hooks.Release = [this] { ++m_released; };
    hooks.StrCaption = L"行情交易终端";
    m_dialog.SetHooks(hooks);
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  // Types into a password field as the user does (the change notifications follow).
  void Type(int id, const QString& text)
  {
    auto* edit = dynamic_cast<QLineEdit*>(m_dialog.GetDlgItem(id)->GetWidget());
    edit->clear();
    edit->insert(text);
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
  }

  CDlgModifyPwd m_dialog;
  std::vector<platform::MessageBoxRequest> m_boxes;
  std::vector<std::pair<CString, CString>> m_submits;
  HWND m_wnd = nullptr;
  int m_accept = 1;
  int m_released = 0;
};

TEST_F(DlgModifyPwdTest, MarksAndRefusals)
{
  ASSERT_TRUE(m_dialog.Create(CDlgModifyPwd::IDD, nullptr));
  m_dialog.ShowWindow(SW_SHOW);
  // OK before anything was typed: nothing happens, the marks stay as they were.
  m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(m_submits.empty());
  EXPECT_EQ(m_dialog.GetMatchMark(), L"");
  Type(CDlgModifyPwd::IDC_OLD_PASSWORD, QStringLiteral("old"));
  EXPECT_EQ(m_dialog.GetOldMark(), L" ");
  Type(CDlgModifyPwd::IDC_NEW_PASSWORD, QStringLiteral("abc1"));
  Type(CDlgModifyPwd::IDC_CONFIRM_PASSWORD, QStringLiteral("abc2"));
  EXPECT_EQ(m_dialog.GetMatchMark(), L"Ⅹ");
  m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(m_submits.empty());

  Type(CDlgModifyPwd::IDC_CONFIRM_PASSWORD, QStringLiteral("abc1"));
  EXPECT_EQ(m_dialog.GetMatchMark(), L"√");
  CString shown;
  m_dialog.GetDlgItemText(CDlgModifyPwd::IDC_MATCH_MARK, shown);
  EXPECT_EQ(shown, L"√");

  // An empty new password is never sent, even when the confirmation is empty too.
  Type(CDlgModifyPwd::IDC_NEW_PASSWORD, QString());
  Type(CDlgModifyPwd::IDC_CONFIRM_PASSWORD, QString());
  EXPECT_EQ(m_dialog.GetMatchMark(), L"Ⅹ");
  m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(m_submits.empty());

  // The server judges the old password: whatever was typed goes with the new one; the dialog stays open.
  Type(CDlgModifyPwd::IDC_NEW_PASSWORD, QStringLiteral("n3w"));
  Type(CDlgModifyPwd::IDC_CONFIRM_PASSWORD, QStringLiteral("n3w"));
  m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(m_submits.size(), 1u);
  EXPECT_EQ(m_submits[0].first, L"old");
  EXPECT_EQ(m_submits[0].second, L"n3w");
  EXPECT_EQ(m_wnd, m_dialog.m_hWnd);
  EXPECT_TRUE(m_dialog.IsWaiting());
  EXPECT_TRUE(m_dialog.IsWindowVisible());  // it waits for the server's answer, open
  const QImage image = m_dialog.GetWidget()->grab().toImage();
  image.save(TestImagePath("DlgModifyPwd.png"));
  m_dialog.DestroyWindow();
}

// With the document's password known, leaving the old-password field (Tab, as the user does) marks it, and OK
// sends nothing while it is wrong.
TEST_F(DlgModifyPwdTest, TheOldPasswordIsCheckedAgainstTheDocumentsCopy)
{
  CDlgModifyPwd::T_Hooks hooks = m_dialog.GetHooks();
  hooks.CurrentPassword = [](CString& password) {
    password = L"Old9";
    return true;
  };
  m_dialog.SetHooks(hooks);
  ASSERT_TRUE(m_dialog.Create(CDlgModifyPwd::IDD, nullptr));
  m_dialog.ShowWindow(SW_SHOW);
  m_dialog.GetWidget()->activateWindow();
  auto* old = dynamic_cast<QLineEdit*>(m_dialog.GetDlgItem(CDlgModifyPwd::IDC_OLD_PASSWORD)->GetWidget());
  Type(CDlgModifyPwd::IDC_NEW_PASSWORD, QStringLiteral("n3w"));
  Type(CDlgModifyPwd::IDC_CONFIRM_PASSWORD, QStringLiteral("n3w"));
  struct Case
  {
    QString typed;
    const wchar_t* mark;
    size_t submits;
  };
  // Case counts; a wrong one is refused before the server is asked.
  for (const Case& c : {Case{QStringLiteral("old9"), L"旧密码错误", 0}, Case{QStringLiteral("Old9"), L"√", 1}}) {
    SCOPED_TRACE(c.typed.toStdString());
    m_dialog.GetDlgItem(CDlgModifyPwd::IDC_OLD_PASSWORD)->SetFocus();
    ASSERT_TRUE(guitest::ProcessUntil([&] { return old->hasFocus(); }));
    Type(CDlgModifyPwd::IDC_OLD_PASSWORD, c.typed);
    EXPECT_EQ(m_dialog.GetOldMark(), L" ");
    QTest::keyClick(old, Qt::Key_Tab);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return m_dialog.GetOldMark() != L" "; }));
    EXPECT_EQ(m_dialog.GetOldMark(), c.mark);
    CString shown;
    m_dialog.GetDlgItemText(CDlgModifyPwd::IDC_OLD_MARK, shown);
    EXPECT_EQ(shown, c.mark);
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(m_submits.size(), c.submits);
  }
  EXPECT_EQ(m_submits.back().first, L"Old9");
  m_dialog.DestroyWindow();
}

TEST_F(DlgModifyPwdTest, AnswersShowTheirBoxAndEndTheDialog)
{
  struct Case
  {
    LPARAM result;
    const wchar_t* text;  // null: no text
    UINT icon;
    const wchar_t* expected;
  };
  const Case cases[] = {{1, nullptr, MB_ICONINFORMATION, L"修改密码成功"},
                        {0, nullptr, MB_ICONWARNING, L"修改密码失败\r\n"},
                        {0, L"旧密码错误", MB_ICONWARNING, L"修改密码失败\r\n[旧密码错误]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CDlgModifyPwd dlg;
    CDlgModifyPwd::T_Hooks hooks;
    hooks.Release = [this] { ++m_released; };
    std::vector<CString> changed;
    hooks.Changed = [&changed](const CString& password) { changed.push_back(password); };
    hooks.StrCaption = L"行情交易终端";
    dlg.SetHooks(hooks);
    m_boxes.clear();
    const int released = m_released;
    QTimer::singleShot(0, [&] {
      dlg.PostMessage(CDlgModifyPwd::WM_PASSWORD_RESULT, (WPARAM)(c.text ? new CString(c.text) : nullptr), c.result);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_released, released + 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, c.expected);
    EXPECT_EQ(m_boxes[0].caption, L"行情交易终端");
    EXPECT_EQ(m_boxes[0].type & MB_ICONMASK, c.icon);
    // Only an accepted change replaces the password later re-authentications use.
    EXPECT_EQ(changed.size(), c.result ? 1u : 0u);
  }
}

}  // namespace
