// The article pop-up: the runs of the laid-out article in order, its scroll sizes, one wheel notch scrolling
// twice the standard amount, the focus timer of the dialog, and pictures of a scrolled long article.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <vector>

#include "common/Language.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GuiTestApp.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/common/TestImages.h"
#include "ui/DlgNews.h"
#include "ui/NewsShowView.h"

namespace {

// One character of the laid-out text: its text, its font entry and whether it is a rule.
struct T_LaidChar
{
  // Copied out of the label piece by piece, so the tests can search and compare without walking
  // its lists again.
  CString text;
  CGraphTextFont font;
  int align = 0;
  bool rule = false;
  // Stays -1 for ordinary characters; only a line flag fills it in.
  int rulePos = -1;
};

// Flattens the label into one list: lines from top to bottom, and within a line its characters
// from first to last. GetNext returns the current element and moves the position on, so each loop
// ends when the position becomes null.
std::vector<T_LaidChar> LaidChars(const CNewTextLable& label)
{
  std::vector<T_LaidChar> out;
  for (POSITION lp = label.GetLines().GetHeadPosition(); lp;) {
    const CGraphTextLine* line = label.GetLines().GetNext(lp);
    for (POSITION cp = line->GetChars().GetHeadPosition(); cp;) {
      const CGraphTextChar* ch = line->GetChars().GetNext(cp);
      T_LaidChar c;
      c.text = ch->GetText();
      // A character only carries an index; the font itself is looked up in the label's table, so
      // the label must be the one the character came from.
      label.GetFont(ch->GetFontIndex(), &c.font);
      c.align = line->GetAlign();
      // The cast gives null for a plain character, which therefore keeps rule false.
      if (const auto* flag = dynamic_cast<const CGraphTextCharLineFlag*>(ch)) {
        c.rule = true;
        c.rulePos = flag->GetRulePos();
      }
      out.push_back(c);
    }
  }
  return out;
}

// The visible characters (no breaks or rules) joined, with "|" for each rule.
CString Flow(const std::vector<T_LaidChar>& chars)
{
  // For example, a title T, a break, a rule and then 一, a break and 二 come out as "T|一二".
  // Paragraph breaks are invisible here, so a test that cares about them has to look at the
  // characters themselves.
  CString s;
  for (const T_LaidChar& c : chars) {
    if (c.rule)
      s += L"|";
    else if (c.text != L"\n" && c.text != L"\r")
      s += c.text;
  }
  return s;
}

// The result points into the caller's vector, so the vector must outlive it and must not be
// changed meanwhile. With repeated characters the earliest in reading order wins.
const T_LaidChar* FirstOf(const std::vector<T_LaidChar>& chars, const CString& text)
{
  for (const T_LaidChar& c : chars)
    if (c.text == text) return &c;
  return nullptr;
}

// A parent window with a news view over 400 x 300 pixels.
struct ViewHost
{
  ViewHost()
  {
    // The application object has to exist before the first window is created.
    EnsureGuiApplication();
    parent.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
    // A raw pointer on purpose of lifetime: the view belongs to its window, so deleting it here as
    // well would free it twice.
    view = new CNewsShowView;
    view->Create(&parent, CRect(0, 0, 400, 300));
    // Called by hand, since the view is created directly on a plain parent window.
    view->OnInitialUpdate();
  }
  ~ViewHost() { parent.DestroyWindow(); }  // the view deletes itself with its window
  CWnd parent;
  CNewsShowView* view = nullptr;
};

// Every paragraph ends in a line break, the last one too, so the dialog's edit text can be
// compared with this string as a whole.
CString LongContent(int paragraphs)
{
  CString s;
  for (int i = 0; i < paragraphs; ++i) s += L"　　市场消息，今日两市成交放大，多个板块轮动上涨，资金流向显示主力继续加仓。\n";
  return s;
}

// Both strings are compared character by character with what the view appends, so a change of the
// wording there must be made here too.
const CString kDisclaimerTitle = L"【免责声明】";
const CString kDisclaimer = L"注：以上相关报道未经核实，无法保证期准确性，岚启科技有限公司对您的交易结果概不负责";

TEST(NewsShowView, TheArticleRunsComeInOrderWithTheDisclaimerLast)
{
  struct Case
  {
    const char* what;
    CString title, time, content;
    CString flow;  // what reads in order ("|" a rule)
  };
  // The two rules are present in every row, even when the content between them is empty, which
  // then reads as "||".
  const Case cases[] = {
      {"whole article", L"标题", L"05/06/2010 09:30", L"正文", L"标题05/06/2010 09:30|正文|" + kDisclaimerTitle + kDisclaimer},
      {"no title", L"", L"05/06/2010 09:30", L"正文", L"05/06/2010 09:30|正文|" + kDisclaimerTitle + kDisclaimer},
      {"no content", L"标题", L"05/06/2010 09:30", L"", L"标题05/06/2010 09:30||" + kDisclaimerTitle + kDisclaimer},
      {"nothing", L"", L"", L"", L"||" + kDisclaimerTitle + kDisclaimer},
      {"content of two paragraphs", L"T", L"t", L"一\n二", L"Tt|一二|" + kDisclaimerTitle + kDisclaimer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new view for each row, so that nothing of the previous article can show up in the next
    // one.
    ViewHost host;
    host.view->ShowNewsArticle(c.title, c.time, c.content);
    const std::vector<T_LaidChar> chars = LaidChars(host.view->GetText());
    EXPECT_EQ(Flow(chars), c.flow);
    // The title's line (the first paragraph) holds the title alone, or nothing when there is none.
    ASSERT_FALSE(chars.empty());
    if (c.title.IsEmpty()) {
      EXPECT_EQ(chars[0].text, CString(L"\n"));
    }
    // Counts the rules and also tells them apart: at 0 it is the one above the content, afterwards
    // the one below it, which has its own colour and a smaller font.
    int rules = 0;
    for (const T_LaidChar& ch : chars) {
      if (!ch.rule) continue;
      if (rules++ == 0) {
        EXPECT_EQ(ch.rulePos, ELFPTop);
        EXPECT_EQ(ch.font.GetColor(), CNewsShowView::kTextColour);
      } else {
        EXPECT_EQ(ch.rulePos, ELFPBottom);
        EXPECT_EQ(ch.font.GetColor(), CNewsShowView::kRuleColour);
        EXPECT_EQ(ch.font.GetLogFont()->lfHeight, -12);
      }
    }
    EXPECT_EQ(rules, 2);
  }
}

// One-character texts make each run easy to find. Title, time and content come before the
// disclaimer, so the first match is the right run; 【 and 注 open the disclaimer's title and its
// text.
TEST(NewsShowView, RunsCarryTheirFontsAndAlignments)
{
  ViewHost host;
  host.view->ShowNewsArticle(L"题", L"时", L"文");
  const std::vector<T_LaidChar> chars = LaidChars(host.view->GetText());
  struct Expect
  {
    const wchar_t* text;
    int height;
    int weight;
    COLORREF colour;
    int align;
  };
  // A negative lfHeight asks for a character height rather than a cell height, so -16 is a larger
  // font than -14. The grey has three equal channels, so the byte order of COLORREF does not
  // matter.
  const Expect expects[] = {
      {L"题", -16, 600, 0x696969, EGTACenter},
      {L"时", -14, FW_NORMAL, 0x696969, EGTACenter},
      {L"文", -14, FW_NORMAL, 0x696969, EGTALeft},
      {L"【", -14, FW_NORMAL, 0x696969, EGTALeft},
      {L"注", -14, FW_NORMAL, 0x696969, EGTALeft},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(CString(e.text).Str().size());
    const T_LaidChar* c = FirstOf(chars, e.text);
    // Ends the test here if the run is missing, before the pointer is used.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->font.GetLogFont()->lfHeight, e.height);
    EXPECT_EQ(c->font.GetLogFont()->lfWeight, e.weight);
    EXPECT_EQ(c->font.GetColor(), e.colour);
    EXPECT_EQ(c->align, e.align);
  }
}

TEST(NewsShowView, TheAboutTextIsARedTitleAndTheText)
{
  ViewHost host;
  host.view->ShowAboutText(L"免责声明", L"本系统提供的资料仅供参考。");
  const std::vector<T_LaidChar> chars = LaidChars(host.view->GetText());
  // The full comparison also shows that this text has no rules and no disclaimer after it.
  EXPECT_EQ(Flow(chars), CString(L"免责声明本系统提供的资料仅供参考。"));
  const T_LaidChar* title = FirstOf(chars, L"免");
  ASSERT_NE(title, nullptr);
  // COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
  EXPECT_EQ(title->font.GetColor(), (COLORREF)0x0000FF);
  EXPECT_EQ(title->align, EGTACenter);
  const T_LaidChar* body = FirstOf(chars, L"本");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->font.GetColor(), CNewsShowView::kTextColour);
}

TEST(NewsShowView, ScrollSizesAreTheExtentPlusOneAndOneNotchScrollsTwiceTheStandardAmount)
{
  ViewHost host;
  host.view->ShowNewsArticle(L"长文", L"05/06/2010 09:30", LongContent(40));
  const CSize extent = host.view->GetText().GetExtent();
  EXPECT_EQ(host.view->GetTotalSize(), CSize(extent.cx + 1, extent.cy + 1));
  EXPECT_EQ(host.view->GetLastTotal(), host.view->GetTotalSize());
  // A precondition of the rest: with an article that fits the view there would be nothing to
  // scroll.
  ASSERT_GT(extent.cy, 300) << "the article is longer than the view";
  EXPECT_TRUE(host.view->IsScrollBarShown(SB_VERT));
  EXPECT_FALSE(host.view->IsScrollBarShown(SB_HORZ)) << "the layout leaves room for the vertical bar";

  CSize page, line;
  host.view->GetScrollBarSizes(page, line);
  // The preset 3 remains if the system call does not fill in a value.
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // The standard amount is the wheel lines times the line height, but at most one page; the view
  // scrolls double that. With 3 lines of 20 and a page of 270 this is 2 * min(60, 270) = 120.
  const int notch = 2 * std::min<int>((int)lines * line.cy, page.cy);
  // One notch down through the window's message road (as the wheel arrives), then one up.
  CPoint pt(100, 100);
  // WM_MOUSEWHEEL carries screen coordinates, unlike most mouse messages, so the point is
  // converted first.
  host.view->ClientToScreen(&pt);
  // The high word is a signed distance; going through short and WORD keeps the minus sign, so that
  // it scrolls down.
  host.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(host.view->GetScrollPosition().y, notch);
  // The view's position and the bar's thumb are separate values and must move together.
  EXPECT_EQ(host.view->GetScrollBarCtrl(SB_VERT)->GetScrollPos(), notch);
  host.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
  EXPECT_EQ(host.view->GetScrollPosition().y, 0);

  // The bar's own actions: a page down, the bottom, the top.
  host.view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(host.view->GetScrollPosition().y, page.cy);
  host.view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  CRect client;
  // With a total height of 1001 and a client height of 300, the lowest position is 1001 - 300 + 1
  // = 702.
  host.view->GetClientRect(&client);
  // The vertical range runs to the total height (not one less): the last position is one further.
  EXPECT_EQ(host.view->GetScrollPosition().y, host.view->GetTotalSize().cy - client.Height() + 1);
  host.view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(host.view->GetScrollPosition().y, 0);
}

TEST(NewsShowView, AShortArticleDoesNotScroll)
{
  ViewHost host;
  host.view->ShowNewsArticle(L"短", L"05/06/2010 09:30", L"一行。");
  EXPECT_FALSE(host.view->IsScrollBarShown(SB_VERT));
  // A full notch, yet the position must stay at the origin because the text fits.
  host.view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), 0);
  EXPECT_EQ(host.view->GetScrollPosition(), CPoint(0, 0));
}

TEST(DlgNews, ShowsTheArticleAndFocusesItsView)
{
  EnsureGuiApplication();
  struct Case
  {
    const char* what;
    CString title;
  };
  for (const Case& c : {Case{"titled", L"央行公开市场操作"}, Case{"untitled", L""}}) {
    SCOPED_TRACE(c.what);
    CDlgNews dlg;
    // Title, time and content are set before Create, and the checks right after it expect to find
    // them in the caption, the view and the edit.
    dlg.SetNewsTitle(c.title);
    dlg.SetNewsTime(L"05/06/2010 09:30");
    dlg.SetNewsContent(LongContent(30));
    ASSERT_TRUE(dlg.Create(CDlgNews::IDD, nullptr));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, c.title);
    CNewsShowView* view = dlg.GetShowView();
    ASSERT_NE(view, nullptr);
    CRect client, area;
    dlg.GetClientRect(&client);
    view->GetClientRect(&area);
    EXPECT_EQ(area.Size(), client.Size()) << "the view covers the client area";
    // For the untitled case this compares two empty strings; the caption check above covers it.
    EXPECT_EQ(Flow(LaidChars(view->GetText())).Left(c.title.GetLength()), c.title);
    // The resource's controls stay hidden; the edit holds the content.
    EXPECT_FALSE(dlg.GetDlgItem(CDlgNews::IDC_NEWS_EDIT)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(CDlgNews::IDC_NEWS_STATIC)->IsWindowVisible());
    CString edit;
    dlg.GetDlgItemText(CDlgNews::IDC_NEWS_EDIT, edit);
    // The edit control may return line breaks as CR LF, while the content has LF alone.
    edit.Remove(L'\r');
    EXPECT_EQ(edit, LongContent(30));
    // The focus timer gives the view the focus and ends.
    EXPECT_EQ(dlg.GetFocusTimer(), (UINT_PTR)CDlgNews::KFocusTimer);
    dlg.ShowWindow(SW_SHOW);
    // The window must be visible and active before the timer fires, since a hidden one cannot take
    // the focus.
    dlg.GetWidget()->activateWindow();
    platform::FireWindowTimer(dlg.m_hWnd, CDlgNews::KFocusTimer);
    EXPECT_EQ(dlg.GetFocusTimer(), 0u);
    // The focus may arrive only through the event loop, so it is waited for instead of read once.
    EXPECT_TRUE(guitest::ProcessUntil([view] { return CWnd::GetFocus() == view; }));
    dlg.DestroyWindow();
    // The dialog object outlives its window, so it has to forget the view; the local pointer must
    // not be used from here on.
    EXPECT_EQ(dlg.GetShowView(), nullptr);
  }
}

TEST(DlgNews, RendersAScrolledLongArticle)
{
  EnsureGuiApplication();
  CDlgNews dlg;
  dlg.SetNewsTitle(L"沪深两市午后震荡走高");
  dlg.SetNewsTime(L"05/06/2010 09:30");
  dlg.SetNewsContent(LongContent(24));
  ASSERT_TRUE(dlg.Create(CDlgNews::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CNewsShowView* view = dlg.GetShowView();
  ASSERT_NE(view, nullptr);
  // Lets pending layout and painting finish before the picture is taken.
  QApplication::processEvents();
  const QImage top = view->GetWidget()->grab().toImage();
  // Saved before the checks, so the picture is there to look at when one of them fails.
  top.save(TestImagePath("DlgNewsTop.png"));
  // The page is white where no text is (left margin), and the title is drawn in grey near the top.
  EXPECT_EQ(QColor(top.pixel(3, top.height() / 2)), QColor(Qt::white));
  bool grey = false;
  // Searches the rows of the title and leaves out the right-hand 20 columns, where the vertical
  // bar stands. The text grey has a red value of 105 and the page 255, so 200 separates them.
  for (int y = 8; y < 30 && !grey; ++y)
    for (int x = 0; x < top.width() - 20 && !grey; ++x) grey = QColor(top.pixel(x, y)).red() < 200;
  EXPECT_TRUE(grey) << "the title shows at the top";
  view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  QApplication::processEvents();
  const QImage bottom = view->GetWidget()->grab().toImage();
  bottom.save(TestImagePath("DlgNewsBottom.png"));
  // Equal pictures would mean that the scroll position changed without the text being drawn anew.
  EXPECT_NE(top, bottom);
  dlg.DestroyWindow();
}

}  // namespace
