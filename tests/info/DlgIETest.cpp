// The browser and notice dialog against marketsim's web server over loopback: which mode the texts choose and
// what each mode shows, the notice's title in bold over exactly its characters, a text holding the word "title",
// links clicked in a notice (web addresses only), and Cancel ending the window.

#include <gtest/gtest.h>

#include <QImage>
#include <QWebEngineView>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/gui/DesktopOpener.h"
#include "tests/common/MarketsimStart.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/info/InfoTestSupport.h"
#include "tests/info/WebSim.h"
#include "tools/marketsim/WebServer.h"
#include "ui/DlgIE.h"

namespace {

class DlgIETest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    std::string error;
    ASSERT_TRUE(s_web.Start(error)) << error;
  }
  static void TearDownTestSuite() { s_web.Stop(); }
  void SetUp() override
  {
    platform::SetWebAddressOpener([this](const CString& address) {
      opened.push_back(address);
      return true;
    });
  }
  void TearDown() override
  {
    DestroyIEDialog();
    platform::SetWebAddressOpener(nullptr);
  }
  static CString Address(const std::string& path) { return s_web.Address(path); }
  // Waits (a safety limit) until the dialog's browser shows the address with its page loaded.
  static bool Shows(CDlgIE& dialog, const CString& url)
  {
    return hubtest::ProcessUntil(
        [&] { return dialog.GetBrowser() && dialog.GetBrowser()->GetLocationURL() == url && !dialog.GetBrowser()->IsLoading(); },
        30000);
  }
  static CString NoticeText(CDlgIE& dialog)
  {
    CString text;
    dialog.GetRichEdit().GetWindowText(text);
    return text;
  }
  static bool IsBold(CDlgIE& dialog, long from, long to)
  {
    dialog.GetRichEdit().SetSel(from, to);
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    const DWORD mask = dialog.GetRichEdit().GetSelectionCharFormat(cf);
    return (mask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD);
  }

  static infotest::CWebSim s_web;
  std::vector<CString> opened;
};

infotest::CWebSim DlgIETest::s_web;

// One dialog through every mode: an address wins over a text, a text alone is a notice, nothing is a blank page.
TEST_F(DlgIETest, TheTextsChooseTheModeOfTheOneDialog)
{
  struct T_Case
  {
    const char* name;
    CString title;
    CString address;
    CString body;
    bool web;
    CString shown;  // the browser's address in web mode
  };
  const std::vector<T_Case> cases = {
      {"an address", L"公告一", Address("/announce/1"), CString(), true, Address("/announce/1")},
      {"a text alone", L"公告二", CString(), L"今日休市。", false, CString()},
      {"an address and a text", L"公告三", Address("/announce/2"), L"不显示的文字", true, Address("/announce/2")},
      {"a text again", L"公告四", CString(), L"第二条。", false, CString()},
      {"nothing", L"公告五", CString(), CString(), true, CString()},
  };
  CDlgIE* first = nullptr;
  for (const T_Case& c : cases) {
    ShowIEDialog(c.title, c.address, c.body);
    CDlgIE* dialog = GetIEDialog();
    ASSERT_TRUE(dialog && dialog->GetSafeHwnd()) << c.name;
    if (!first) first = dialog;
    EXPECT_EQ(dialog, first) << "one dialog: " << c.name;
    EXPECT_TRUE(dialog->IsWindowVisible()) << c.name;
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, c.title) << c.name;
    EXPECT_EQ(dialog->IsWebMode(), c.web) << c.name;
    EXPECT_EQ(dialog->IsNoticeMode(), !c.web) << c.name;
    if (c.web && !c.shown.IsEmpty()) {
      ASSERT_TRUE(Shows(*dialog, c.shown)) << c.name;
      EXPECT_TRUE(dialog->GetBrowser()->GetLastError().IsEmpty()) << c.name;
    } else if (c.web) {
      EXPECT_TRUE(hubtest::ProcessUntil([&] { return !dialog->GetBrowser()->IsLoading(); }, 30000)) << c.name;
      EXPECT_TRUE(dialog->GetBrowser()->GetLocationURL().IsEmpty()) << c.name << ": the blank page";
    } else {
      EXPECT_EQ(NoticeText(*dialog), c.title + L"\r\n" + c.body) << c.name;
    }
    // Either control fills the dialog.
    CRect client;
    dialog->GetClientRect(&client);
    CWnd& shown = c.web ? static_cast<CWnd&>(*dialog->GetBrowser()) : static_cast<CWnd&>(dialog->GetRichEdit());
    CRect area;
    shown.GetWindowRect(&area);
    dialog->ScreenToClient(&area);
    EXPECT_EQ(area, client) << c.name;
  }
}

TEST_F(DlgIETest, AnAddressOtherThanAWebOneIsNotShown)
{
  for (const CString& address : {CString(L"file:///etc/passwd"), CString(L"javascript:alert(1)"), CString(L"/usr/bin/xterm")}) {
    ShowIEDialog(L"公告", address, L"文字");
    CDlgIE* dialog = GetIEDialog();
    ASSERT_TRUE(dialog && dialog->GetBrowser());
    EXPECT_TRUE(dialog->IsWebMode()) << address;
    EXPECT_TRUE(dialog->GetBrowser()->GetLocationURL().IsEmpty()) << address;
    EXPECT_FALSE(dialog->GetBrowser()->GetLastError().IsEmpty()) << address;
  }
}

// The title is bold over exactly its characters (Chinese ones count two positions), the text is not, and a
// text that holds the placeholders' words keeps them.
TEST_F(DlgIETest, TheNoticeSetsItsTitleBoldAndLeavesTheWordsOfItsText)
{
  struct T_Case
  {
    const char* name;
    CString title;
    CString body;
  };
  const std::vector<T_Case> cases = {
      {"Chinese", L"系统维护通知", L"今晚 22:00 系统维护。"},
      {"the word title in the text", L"Notice", L"see the title and the context below"},
      {"two lines", L"公告", L"第一行\n第二行"},
  };
  for (const T_Case& c : cases) {
    ShowIEDialog(c.title, CString(), c.body);
    CDlgIE& dialog = *GetIEDialog();
    ASSERT_TRUE(dialog.IsNoticeMode()) << c.name;
    CString body = c.body;
    body.Replace(L"\n", L"\r\n");
    EXPECT_EQ(NoticeText(dialog), c.title + L"\r\n" + body) << c.name;
    const T_NoticeFill& fill = dialog.GetLastFill();
    EXPECT_TRUE(fill.m_bTitleReplaced && fill.m_bContextReplaced) << c.name;
    EXPECT_EQ(fill.m_TitleRange.cpMin, 0) << c.name;
    EXPECT_EQ(fill.m_TitleRange.cpMax, NoticeRichLength(c.title)) << c.name;
    EXPECT_TRUE(IsBold(dialog, fill.m_TitleRange.cpMin, fill.m_TitleRange.cpMax)) << c.name;
    const long textStart = fill.m_TitleRange.cpMax + 2;
    EXPECT_FALSE(IsBold(dialog, textStart, textStart + 1)) << c.name << ": the text after the title";
  }
  ShowIEDialog(L"系统维护通知", CString(), L"今晚 22:00 起系统维护, 详见 http://127.0.0.1/announce/1 。");
  QImage image = GetIEDialog()->GetWidget()->grab().toImage();
  image.save(TestImagePath("DlgIENotice.png"));
}

// The notice's text keeps 20 pixels from either side of its pane, a long line wrapping before the right edge.
TEST_F(DlgIETest, TheNoticeTextKeepsItsDistanceFromBothSides)
{
  CString body;
  for (int i = 0; i < 12; ++i) body += L"今晚系统维护, 请提前安排交易。";
  ShowIEDialog(L"系统维护通知", CString(), body);
  CDlgIE& dialog = *GetIEDialog();
  ASSERT_TRUE(dialog.IsNoticeMode());
  const QImage pane = dialog.GetRichEdit().GetWidget()->grab().toImage();
  pane.save(TestImagePath("DlgIENoticeSides.png"));
  int left = pane.width(), right = -1;
  for (int y = 0; y < pane.height(); ++y)
    for (int x = 0; x < pane.width(); ++x)
      if (qGray(pane.pixel(x, y)) < 96) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_GE(left, 20);
  EXPECT_LT(right, pane.width() - 20);  // a few lines: no vertical bar
}

// A link in a notice opens in the desktop's browser only when it is a web address.
TEST_F(DlgIETest, OnlyWebLinksOfANoticeOpen)
{
  ShowIEDialog(L"公告", CString(), L"文字");
  CDlgIE& dialog = *GetIEDialog();
  struct T_Case
  {
    CString link;
    BOOL opens;
  };
  const std::vector<T_Case> cases = {
      {L"http://127.0.0.1/announce/1", TRUE}, {L"https://example.test/a?b=1", TRUE}, {L"file:///etc/passwd", FALSE},
      {L"javascript:alert(1)", FALSE},        {L"/usr/bin/xterm", FALSE},            {L"mailto:a@b.c", FALSE},
      {CString(), FALSE},
  };
  for (const T_Case& c : cases) {
    opened.clear();
    EXPECT_EQ(dialog.OnLinkClick(c.link), c.opens) << c.link;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.link;
  }

  // The rich edit's link notice on a left press: the link's text, a "www." name as a web address.
  ShowIEDialog(L"公告", CString(), L"详见 www.example.test 与 file:///etc/passwd");
  const CString text = NoticeText(dialog);
  struct T_Click
  {
    const wchar_t* word;
    UINT message;
    const wchar_t* opened;
  };
  for (const T_Click& k : {T_Click{L"www.example.test", WM_LBUTTONDOWN, L"http://www.example.test"},
                           T_Click{L"www.example.test", WM_MOUSEMOVE, nullptr},
                           T_Click{L"file:///etc/passwd", WM_LBUTTONDOWN, nullptr}}) {
    opened.clear();
    const int at = text.Find(k.word);
    ASSERT_GE(at, 0) << k.word;
    ENLINK link{};
    link.nmhdr.hwndFrom = dialog.GetRichEdit().GetSafeHwnd();
    link.nmhdr.idFrom = CDlgIE::IDC_RICHTEXT;
    link.nmhdr.code = EN_LINK;
    link.msg = k.message;
    link.chrg.cpMin = NoticeRichLength(text.Left(at));
    link.chrg.cpMax = link.chrg.cpMin + NoticeRichLength(k.word);
    dialog.SendMessage(WM_NOTIFY, CDlgIE::IDC_RICHTEXT, reinterpret_cast<LPARAM>(&link));
    if (k.opened) {
      ASSERT_EQ(opened.size(), 1u) << k.word;
      EXPECT_EQ(opened[0], CString(k.opened));
    } else {
      EXPECT_TRUE(opened.empty()) << k.word;
    }
  }
}

TEST_F(DlgIETest, CancelEndsTheWindowAndTheNextAnnouncementMakesItAgain)
{
  ShowIEDialog(L"公告", Address("/announce/1"), CString());
  CDlgIE* dialog = GetIEDialog();
  ASSERT_TRUE(dialog && dialog->GetSafeHwnd());
  ASSERT_TRUE(Shows(*dialog, Address("/announce/1")));
  dialog->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(dialog->GetSafeHwnd());
  EXPECT_FALSE(dialog->GetBrowser()) << "the browser goes with the window";
  ShowIEDialog(L"公告二", Address("/announce/3"), CString());
  ASSERT_TRUE(GetIEDialog()->GetSafeHwnd());
  ASSERT_TRUE(Shows(*GetIEDialog(), Address("/announce/3")));
  EXPECT_EQ(GetIEDialog()->GetBrowser()->GetView()->title(), QStringLiteral("模拟交易: 下单、撤单与查询"));
}

}  // namespace
