// The login notice: the link rule (only http and https addresses with a host open, whatever the server sent),
// the server's text shown as plain text with its web addresses as links, and "今日不再提示" kept per UTC day in
// "user_notifications.xml". The notice is rendered offscreen to a PNG under the build folder (TestImages.h).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/QtBridge.h"
#include "platform/gui/WindowFrame.h"
#include "tests/app/AppTestFolder.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "ui/DlgLoginNotify.h"
#include "tests/common/TestImages.h"

namespace {

const time_t kDay = 86400;
// 2026-12-16 10:00 UTC.
const time_t kMorning = 20438 * kDay + 10 * 3600;

class DlgLoginNotifyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    m_folder = std::make_unique<CAppTestFolder>("dlgloginnotify_test");
    CDlgLoginNotify::SetLinkOpener([this](const CString& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override
  {
    CDlgLoginNotify::SetLinkOpener(nullptr);
    m_folder.reset();
  }

  std::unique_ptr<CDlgLoginNotify> MakeNotice()
  {
    auto notice = std::make_unique<CDlgLoginNotify>(FilePath());
    notice->SetClock([this] { return now; });
    return notice;
  }
  CString FilePath() const { return CString(L"./private/demo/config/user_notifications.xml"); }
  std::string FileText() const { return CAppTestFolder::Read("private/demo/config/user_notifications.xml"); }
  bool FileExists() const { return std::filesystem::exists("private/demo/config/user_notifications.xml"); }

  static QCheckBox* Box(CDlgLoginNotify& n)
  {
    return qobject_cast<QCheckBox*>(n.GetDlgItem(CDlgLoginNotify::IDC_NOT_TODAY)->GetWidget());
  }
  static QTextBrowser* View(CDlgLoginNotify& n)
  {
    return qobject_cast<QTextBrowser*>(n.GetDlgItem(CDlgLoginNotify::IDC_RICHTEXT)->GetWidget());
  }
  static void Close(CDlgLoginNotify& n)
  {
    qobject_cast<QPushButton*>(n.GetDlgItem(CDlgLoginNotify::IDC_CLOSE)->GetWidget())->click();
  }
  // Shows the notice and reports whether it came up; it is left open.
  static bool Shows(CDlgLoginNotify& n, const CString& title, const CString& text)
  {
    n.ShowNotice(title, text, 0);
    return n.m_hWnd && n.IsWindowVisible();
  }

  std::unique_ptr<CAppTestFolder> m_folder;
  std::vector<CString> opened;
  time_t now = kMorning;
};

TEST_F(DlgLoginNotifyTest, OnlyHttpAndHttpsAddressesOpen)
{
  struct Case
  {
    const wchar_t* url;
    bool opens;
  };
  const Case cases[] = {
      {L"http://example.com/", true},
      {L"https://example.com/help?id=1#top", true},
      {L"HTTPS://Example.COM", true},
      {L"  https://example.com/a  ", true},
      {L"file:///etc/passwd", false},
      {L"file://C:/Windows/System32/cmd.exe", false},
      {L"javascript:alert(1)", false},
      {L"ftp://example.com/file.zip", false},
      {L"mailto:help@example.com", false},
      {L"help/index.html", false},
      {L"/usr/bin/xterm", false},
      {L"C:\\Windows\\notepad.exe", false},
      {L"www.example.com", false},
      {L"", false},
      {L"http://", false},
      {L"https:///etc/passwd", false},
      {L"https://example.com/a b", false},
      {L"https://example.com/\tcalc", false},
  };
  auto notice = MakeNotice();
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToQString(c.url).toStdString());
    opened.clear();
    EXPECT_EQ(notice->OnLinkClicked(c.url), c.opens);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
  }
}

TEST_F(DlgLoginNotifyTest, ClicksInTheViewGoThroughTheLinkRule)
{
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"欢迎", L"说明 https://example.com/help"));
  QTextBrowser* view = View(*notice);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->openLinks());
  EXPECT_FALSE(view->openExternalLinks());
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/help", "ftp://example.com/"})
    Q_EMIT view->anchorClicked(QUrl(QString::fromLatin1(url)));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], CString(L"https://example.com/help"));
  // The view still shows the notice: no click navigated it.
  EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("说明")));
  Close(*notice);
}

TEST_F(DlgLoginNotifyTest, TheServersTextIsPlainTextWithWebAddressesAsLinks)
{
  const QString html = platform::ToQString(CDlgLoginNotify::BuildNoticeHtml(
      L"<b>通知</b>", L"见 https://example.com/help. 或 www.example.com\n<img src=\"file:///etc/x.png\"> file:///etc/passwd"));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;通知&lt;/b&gt;")));
  EXPECT_FALSE(html.contains(QStringLiteral("<img")));
  EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"https://example.com/help\">https://example.com/help</a>.")));
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"http://www.example.com\">www.example.com</a><br>")));
  EXPECT_FALSE(html.contains(QStringLiteral("href=\"file:")));
}

TEST_F(DlgLoginNotifyTest, BothTextsEmptyShowNothing)
{
  auto notice = MakeNotice();
  EXPECT_FALSE(Shows(*notice, L"", L""));
  EXPECT_EQ(notice->m_hWnd, nullptr);
  notice->ShowNotice(L"", L"", 1);  // forced: an empty notice still comes up
  EXPECT_TRUE(notice->IsWindowVisible());
  Close(*notice);
}

TEST_F(DlgLoginNotifyTest, ATickedCloseHidesTheNoticeForTheRestOfTheUtcDay)
{
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"维护通知", L"今晚维护\n请提前退出"));
  EXPECT_TRUE(Box(*notice)->isChecked());
  EXPECT_EQ(notice->GetDoNotRemindToday(), 1);
  Close(*notice);
  EXPECT_EQ(notice->m_hWnd, nullptr);
  EXPECT_TRUE(notice->GetTitle().IsEmpty());
  const std::string file = FileText();
  EXPECT_NE(file.find("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>"), std::string::npos);
  EXPECT_NE(file.find("<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"notification\">"), std::string::npos);
  EXPECT_NE(file.find("<time time=\"" + std::to_string(kMorning) + "\">"), std::string::npos);
  EXPECT_NE(file.find("isShow=\"0\" title=\"维护通知\""), std::string::npos);

  // Later the same UTC day: not shown; the same title with another text is another notice.
  now = kMorning + 13 * 3600 + 59 * 60;
  EXPECT_FALSE(Shows(*notice, L"维护通知", L"今晚维护\n请提前退出"));
  EXPECT_TRUE(Shows(*notice, L"维护通知", L"明晚维护"));
  Box(*notice)->click();
  EXPECT_EQ(notice->GetDoNotRemindToday(), 0);
  Close(*notice);
  EXPECT_EQ(FileText(), file);  // a close with the box cleared leaves the file as it was

  // The next UTC day it is shown again, and the next save drops the old day.
  now = kMorning + kDay;
  EXPECT_TRUE(Shows(*notice, L"维护通知", L"今晚维护\n请提前退出"));
  Close(*notice);
  const std::string next = FileText();
  EXPECT_EQ(next.find("<time time=\"" + std::to_string(kMorning) + "\">"), std::string::npos);
  EXPECT_NE(next.find("<time time=\"" + std::to_string(kMorning + kDay) + "\">"), std::string::npos);
  EXPECT_FALSE(Shows(*notice, L"维护通知", L"今晚维护\n请提前退出"));
}

TEST_F(DlgLoginNotifyTest, ANoticeWithATitleOnlyIsRecognisedAndRecordedOnce)
{
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"欢迎", L""));
  Close(*notice);
  EXPECT_FALSE(Shows(*notice, L"欢迎", L""));
  notice->ShowNotice(L"欢迎", L"", 1);
  Close(*notice);
  const std::string file = FileText();
  const size_t first = file.find("title=\"欢迎\"");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(file.find("title=\"欢迎\"", first + 1), std::string::npos);
}

TEST_F(DlgLoginNotifyTest, ABrokenFileCountsAsEmptyAndIsRewritten)
{
  CAppTestFolder::Write("private/demo/config/user_notifications.xml", "<XMLDATA><time time=");
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"通知", L"内容"));
  Close(*notice);
  EXPECT_NE(FileText().find("data=\"notification\""), std::string::npos);
  EXPECT_FALSE(Shows(*notice, L"通知", L"内容"));
}

TEST_F(DlgLoginNotifyTest, ShowLoginNotifyKeepsOneInstanceInTheUsersFolder)
{
  ShowLoginNotify(L"", L"", 0);
  CDlgLoginNotify* notice = GetLoginNotify();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetFilePath().Right(22), CString(L"user_notifications.xml"));
  ShowLoginNotify(L"标题", L"正文", 1);
  EXPECT_EQ(GetLoginNotify(), notice);
  EXPECT_TRUE(notice->IsWindowVisible());
  DestroyLoginNotify();
  EXPECT_EQ(GetLoginNotify(), nullptr);
}

TEST_F(DlgLoginNotifyTest, RendersTheNotice)
{
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"欢迎使用模拟行情服务",
                    L"本地模拟服务器已为您准备好沪深和香港市场的行情、资讯与模拟交易。\n使用说明: "
                    L"https://example.com/marketsim/help"));
  CString caption;
  notice->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"系统消息:"));
  const QImage image = platform::FrameWidget(notice.get())->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("DlgLoginNotify.png"));
  Close(*notice);
}

}  // namespace
