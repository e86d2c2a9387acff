// The login notice: the link rule (only http and https addresses with a host open, whatever the server sent),
// the server's text shown as plain text with its web addresses as links, and "今日不再提示" kept per UTC day in
// "user_notifications.xml". The notice is rendered offscreen to a PNG under the build folder (TestImages.h).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ShippedFiles.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WindowFrame.h"
#include "tests/app/AppTestFolder.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "ui/DlgLoginNotify.h"
#include "ui/NoticeTemplate.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPaths.h"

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
  static CString Shown(CDlgLoginNotify& n)
  {
    CString text;
    n.GetRichEdit().GetWindowText(text);
    return text;
  }
  // The rich edit's range of the first occurrence of a text (-1, -1 without).
  static CHARRANGE RangeOf(CDlgLoginNotify& n, const CString& part)
  {
    const CString text = Shown(n);
    const int at = text.Find(part.GetString());
    if (at < 0) return {-1, -1};
    const long start = NoticeRichLength(text.Left(at));
    return {start, start + NoticeRichLength(part)};
  }
  // The format over a range (the mask keeps what is the same all over it).
  static CHARFORMAT FormatOf(CDlgLoginNotify& n, CHARRANGE range)
  {
    CHARFORMAT cf;
    n.GetRichEdit().SetSel(range.cpMin, range.cpMax);
    n.GetRichEdit().GetSelectionCharFormat(cf);
    n.GetRichEdit().SetSel(0, 0);
    return cf;
  }
  // A left click on a link range, as the rich edit reports it.
  static void ClickLink(CDlgLoginNotify& n, CHARRANGE range)
  {
    ENLINK link;
    link.nmhdr.hwndFrom = n.GetRichEdit().m_hWnd;
    link.nmhdr.idFrom = CDlgLoginNotify::IDC_RICHTEXT;
    link.nmhdr.code = EN_LINK;
    link.msg = WM_LBUTTONDOWN;
    link.chrg = range;
    n.SendMessage(WM_NOTIFY, CDlgLoginNotify::IDC_RICHTEXT, reinterpret_cast<LPARAM>(&link));
  }
  static void WriteTemplate(const char* name, const std::string& rtf) { CAppTestFolder::Write(std::string("config/") + name, rtf); }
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

TEST_F(DlgLoginNotifyTest, WebAddressesBecomeLinksThatOpenOnlyAsHttpOrHttps)
{
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"欢迎", L"说明 https://example.com/help. 或 www.example.com 与 file:///etc/passwd"));
  const CHARRANGE https = RangeOf(*notice, L"https://example.com/help");
  const CHARRANGE www = RangeOf(*notice, L"www.example.com");
  const CHARRANGE file = RangeOf(*notice, L"file:///etc/passwd");
  ASSERT_GE(https.cpMin, 0);
  for (CHARRANGE link : {https, www}) {
    const CHARFORMAT cf = FormatOf(*notice, link);
    EXPECT_TRUE((cf.dwMask & CFM_LINK) && (cf.dwEffects & CFE_LINK)) << link.cpMin;
  }
  // The full stop after the address is not part of it, nor is another scheme a link.
  EXPECT_FALSE(FormatOf(*notice, {https.cpMax, https.cpMax + 1}).dwEffects & CFE_LINK);
  EXPECT_FALSE(FormatOf(*notice, file).dwEffects & CFE_LINK);
  for (CHARRANGE link : {https, www, file}) ClickLink(*notice, link);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], CString(L"https://example.com/help"));
  EXPECT_EQ(opened[1], CString(L"http://www.example.com"));
  Close(*notice);
}

TEST_F(DlgLoginNotifyTest, TheServersTextIsShownAsPlainText)
{
  auto notice = MakeNotice();
  ASSERT_TRUE(Shows(*notice, L"<b>通知</b>", L"{\\rtf1 x}\n<img src=\"file:///etc/x.png\">"));
  EXPECT_EQ(Shown(*notice), CString(L"<b>通知</b>\r\n{\\rtf1 x}\r\n<img src=\"file:///etc/x.png\">"));
  Close(*notice);
}

// A template in the project's way: the title line over the text line, with a line of its own between.
std::string NoticeRtf(const char* body)
{
  return std::string("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 Sans;}}\\f0\\fs20 ") + body + "\\par}";
}

TEST_F(DlgLoginNotifyTest, TheNoticeIsLaidOutFromItsTemplate)
{
  const struct
  {
    const char* name;
    const char* body;  // RTF of the template's paragraphs
    const wchar_t* title;
    const wchar_t* text;
    const wchar_t* shown;
    const wchar_t* bold;  // the title's text as formatted (empty: no title range)
  } cases[] = {
      {"title first", "== title ==\\par context\\par end", L"维护通知", L"今晚维护", L"== 维护通知 ==\r\n今晚维护\r\nend\r\n", L"维护通知"},
      {"context first", "context\\par -- title", L"Notice", L"第一行\n第二行", L"第一行\r\n第二行\r\n-- Notice\r\n", L"Notice"},
      {"a text holding the word", "title\\par context", L"标题", L"see the title of this", L"标题\r\nsee the title of this\r\n", L"标题"},
      // The title goes to the first "title" after the text is in: here the text's own word.
      {"the text first holding the word", "context\\par title", L"标题", L"a title here", L"a 标题 here\r\ntitle\r\n", L"标题"},
      {"each replaced once", "title title\\par context context", L"T", L"X", L"T title\r\nX context\r\n", L"T"},
      {"no title in it", "Hello\\par context", L"标题", L"正文", L"Hello\r\n正文\r\n", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTemplate("notifyfiletemp_ch.rtf", NoticeRtf(c.body));
    auto notice = MakeNotice();
    notice->SetTemplateLanguage(2052);
    ASSERT_TRUE(Shows(*notice, c.title, c.text));
    EXPECT_EQ(Shown(*notice), CString(c.shown));
    const CHARRANGE range = notice->GetTitleRange();
    if (!*c.bold) {
      EXPECT_EQ(range.cpMin, -1);
    } else {
      EXPECT_EQ(notice->GetRichEdit().GetTextRange(range.cpMin, range.cpMax), CString(c.bold));
      const CHARFORMAT cf = FormatOf(*notice, range);
      EXPECT_TRUE((cf.dwMask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD));
      EXPECT_TRUE((cf.dwMask & CFM_SIZE) && cf.yHeight == 320);
      EXPECT_TRUE((cf.dwMask & CFM_COLOR) && cf.crTextColor == RGB(0, 0, 0));
      // Exactly the title: the characters on either side (other than line breaks) keep the template's format.
      const CString all = Shown(*notice);
      const int at = all.Find(c.bold);
      const int after = at + (int)wcslen(c.bold);
      if (at > 0 && all[at - 1] != L'\n') {
        EXPECT_FALSE(FormatOf(*notice, {range.cpMin - 1, range.cpMin}).dwEffects & CFE_BOLD);
      }
      if (after < all.GetLength() && all[after] != L'\r') {
        EXPECT_FALSE(FormatOf(*notice, {range.cpMax, range.cpMax + 1}).dwEffects & CFE_BOLD);
      }
    }
    long start = -1, end = -1;
    notice->GetRichEdit().GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    Close(*notice);
  }
}

TEST_F(DlgLoginNotifyTest, TheTraditionalTemplateUnder3076AndTheBuiltInLayoutWithoutOne)
{
  WriteTemplate("notifyfiletemp_ch.rtf", NoticeRtf("CH title\\par context"));
  WriteTemplate("notifyfiletemp_zh.rtf", NoticeRtf("ZH title\\par context"));
  auto notice = MakeNotice();
  notice->SetTemplateLanguage(3076);
  notice->ShowNotice(L"公告", L"內容", 1);
    ASSERT_TRUE(notice->IsWindowVisible());
  EXPECT_EQ(Shown(*notice), CString(L"ZH 公告\r\n內容\r\n"));
  Close(*notice);
  notice->SetTemplateLanguage(1033);
  notice->ShowNotice(L"公告", L"內容", 1);
    ASSERT_TRUE(notice->IsWindowVisible());
  EXPECT_EQ(Shown(*notice), CString(L"CH 公告\r\n內容\r\n"));
  Close(*notice);

  // A template without "context", and no template at all: the title over the text, the title bold.
  for (bool present : {true, false}) {
    if (present) WriteTemplate("notifyfiletemp_ch.rtf", NoticeRtf("only title"));
    else std::filesystem::remove("config/notifyfiletemp_ch.rtf");
    notice->ShowNotice(L"公告", L"內容", 1);
    ASSERT_TRUE(notice->IsWindowVisible());
    EXPECT_EQ(Shown(*notice), CString(L"公告\r\n內容")) << present;
    const CHARRANGE range = notice->GetTitleRange();
    EXPECT_EQ(range.cpMin, 0);
    EXPECT_EQ(range.cpMax, 4);
    EXPECT_TRUE(FormatOf(*notice, range).dwEffects & CFE_BOLD);
    Close(*notice);
  }
}

// The templates are the installation's: one that does not read, or has lost its "context", is kept aside and
// the notice is laid out from the shipped copy, which takes its place.
TEST_F(DlgLoginNotifyTest, ADamagedTemplateComesBackFromTheInstallation)
{
  CTempFolder installation("qlnx_notice_shipped");
  const std::string shipped = NoticeRtf("SHIPPED title\\par context");
  CAppTestFolder::Write((installation.Path() / "config/notifyfiletemp_ch.rtf").string(), shipped);
  SetShippedFolder(installation.Path());
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  const std::string cut = shipped.substr(0, shipped.find("context"));
  auto notice = MakeNotice();
  notice->SetTemplateLanguage(2052);
  for (const std::string& damaged : {cut, std::string("\x01\xFF\xFE garbage"), std::string()}) {
    boxes.clear();
    std::filesystem::remove("config/notifyfiletemp_ch.rtf.broken-1");
    WriteTemplate("notifyfiletemp_ch.rtf", damaged);
    notice->ShowNotice(L"公告", L"內容", 1);
    ASSERT_TRUE(notice->IsWindowVisible());
    EXPECT_EQ(Shown(*notice), CString(L"SHIPPED 公告\r\n內容\r\n"));
    EXPECT_EQ(CAppTestFolder::Read("config/notifyfiletemp_ch.rtf"), shipped);
    EXPECT_EQ(CAppTestFolder::Read("config/notifyfiletemp_ch.rtf.broken-1"), damaged);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find(L"notifyfiletemp_ch.rtf.broken-1"), -1) << boxes[0].Str();
    Close(*notice);
  }
  platform::SetMessageBoxHook(nullptr);
  SetShippedFolder({});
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

// A file that does not read (cut short, bytes of nothing, empty) is kept aside with the box that names both
// files, once; the notice then shows as on a first day and a new file records it.
TEST_F(DlgLoginNotifyTest, ABrokenFileIsKeptAsideAndANewOneRecordsTheNotice)
{
  for (const std::string& damaged : {std::string("<XMLDATA><time time="), std::string("\x8f\x01\xfe<\x00&", 6),
                                    std::string()})
  {
    SCOPED_TRACE(damaged.size());
    std::filesystem::remove("private/demo/config/user_notifications.xml.broken-1");
    CAppTestFolder::Write("private/demo/config/user_notifications.xml", damaged);
    std::vector<CString> boxes;
    platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDOK;
    });
    auto notice = MakeNotice();
    const bool shown = Shows(*notice, L"通知", L"内容");
    Close(*notice);
    const bool again = Shows(*notice, L"通知", L"内容");
    platform::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(again);
    EXPECT_NE(FileText().find("data=\"notification\""), std::string::npos);
    EXPECT_EQ(CAppTestFolder::Read("private/demo/config/user_notifications.xml.broken-1"), damaged);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find(L"user_notifications.xml.broken-1"), -1) << boxes[0].Str();
  }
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

TEST_F(DlgLoginNotifyTest, RendersTheNoticeFromTheShippedTemplate)
{
  std::filesystem::create_directories("config");
  std::filesystem::copy_file(std::string(testpaths::SourceDir()) + "/app/data/notifyfiletemp_ch.rtf",
                             "config/notifyfiletemp_ch.rtf", std::filesystem::copy_options::overwrite_existing);
  auto notice = MakeNotice();
  notice->SetTemplateLanguage(2052);
  ASSERT_TRUE(Shows(*notice, L"欢迎使用模拟行情服务",
                    L"本地模拟服务器已为您准备好沪深和香港市场的行情、资讯与模拟交易。\n使用说明: "
                    L"https://example.com/marketsim/help"));
  CString caption;
  notice->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"系统消息:"));
  const QImage image = platform::FrameWidget(notice.get())->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("DlgLoginNotify.png"));
  const CHARRANGE range = notice->GetTitleRange();
  EXPECT_EQ(range.cpMin, 0);
  EXPECT_TRUE(FormatOf(*notice, range).dwEffects & CFE_BOLD);
  Close(*notice);
}

}  // namespace
