/*
 * Tests a window that keeps several page contents behind one tab strip: loading them from XML,
 * writing them back, switching, deleting and drawing them. FakePage plays the hosting page, which
 * the splitter calls to build and serialise contents, to ask for names and to track the active
 * view. The current tab's content has the id TABSPLIT_PANE_ID and a hidden tab i has id i + 1, so
 * switching and deleting renumber child windows. TagOf and Layout turn those ids back into a list
 * by tab, which the switching and deleting tests compare.
 */
#include "controls/tabs/TabSplitWnd.h"
#include "platform/gui/QtBridge.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/tabs/TabSplitPage.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "tests/common/PrintCString.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// A tab's content as the page builds it: a window (deleting itself with its window) holding one main view.
class Content : public CWnd
{
public:
  explicit Content(std::string tag) : tag(std::move(tag)) {}
  // The object is made with new and belongs to its window: it is freed when the window is
  // destroyed, so nothing else may delete it, and pointers to it end with the window.
  void PostNcDestroy() override { delete this; }
  std::string tag;
  // Set by MakeContent. The view is a child window of this one and goes with it.
  CWnd* view = nullptr;
};

// Not derived from Content, so the dynamic_cast in FindMainView and TagOf fails on a view and
// tells the two kinds of window apart.
class View : public CWnd
{
public:
  void PostNcDestroy() override { delete this; }
};

// A page window standing in for the view framework's page.
class FakePage : public CWnd, public ITabSplitPage
{
public:
  ~FakePage() override
  {
    if (m_hWnd) DestroyWindow();
  }
  BOOL LoadTavrinView(TiXmlElement* element, CWnd* parent, UINT id) override
  {
    const char* tag = element->Attribute("tag");
    // A missing tag or the tag "broken" makes the load fail, which lets a test provoke a content
    // that cannot be built.
    if (!tag || std::string(tag) == "broken") return FALSE;
    return MakeContent(tag, parent, id) != nullptr;
  }
  BOOL LoadDualSplitWnd(TiXmlElement* element, CWnd* parent, UINT id) override
  {
    // The prefix shows which of the two loaders built the content. The element must have a tag
    // attribute, because a null pointer cannot be appended to a string.
    return MakeContent(std::string("split-") + element->Attribute("tag"), parent, id) != nullptr;
  }
  CString ContentToXml(CWnd* content, CWnd* active) override
  {
    auto* c = static_cast<Content*>(content);
    CString out;
    // The element is a TavrinView whichever loader built the content, so one loaded from a
    // DualSplitWnd comes out with the tag "split-c". bActive is written only if the active view is
    // this content's own.
    out.Format(L"<TavrinView tag=\"%s\"%s/>\n", CString(platform::Utf8ToWide(c->tag).c_str()),
               active == c->view ? L" bActive=\"1\"" : L"");
    return out;
  }
  CWnd* FindMainView(CWnd* wnd) override
  {
    // Unlike ContentToXml, this may be asked about a window of another kind or null, so the cast
    // is checked and the answer is then null.
    auto* c = dynamic_cast<Content*>(wnd);
    return c ? c->view : nullptr;
  }
  void SetGroupId(int group) override { groupIds.push_back(group); }
  CWnd* GetActiveView() override { return activeView; }
  void SetActiveView(CWnd* view) override { activeView = view; }
  void RecalcLayout() override { ++layouts; }
  void AddTabSplit() override { ++addRequests; }
  BOOL AskTabName(CString& name) override
  {
    // A null answerName plays a cancelled dialog: name stays as it was and the answer is FALSE.
    if (!answerName) return FALSE;
    name = answerName;
    return TRUE;
  }
  CString DefaultTabName() override { return L"qlnx"; }

  Content* MakeContent(const std::string& tag, CWnd* parent, UINT id)
  {
    auto* content = new Content(tag);
    content->CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
    auto* view = new View;
    view->CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), content, 1);
    content->view = view;
    return content;
  }

  std::vector<int> groupIds;
  CWnd* activeView = nullptr;
  int layouts = 0;
  int addRequests = 0;
  const wchar_t* answerName = nullptr;
};

// Three tabs with the group ids 3, 17 and 5, mixed with nodes to skip. The first name is written
// as character references for 分时, the second has escaped quotes and an ampersand, and the third
// item has no name, so it takes DefaultTabName. Its content goes through the DualSplitWnd loader
// and becomes "split-c".
const char* const kPageXml =
  "<TabSplitWnd Align=\"\" Style=\"32770\" Current=\"0\">"
  "<TabItem Name=\"&#x5206;&#x65F6;\" GroupId=\"3\"><TavrinView tag=\"a\"/></TabItem>"
  "<!-- a comment among the items -->"
  "<Unknown/>"
  "<TabItem Name=\"say &quot;hi&quot; &amp; go\" GroupId=\"17\"><TavrinView tag=\"b\"/></TabItem>"
  "<TabItem GroupId=\"5\"><DualSplitWnd tag=\"c\"/></TabItem>"
  "</TabSplitWnd>";

class TabSplitWndTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_page.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 450), nullptr, 0));
    m_split = new CTabSplitWnd;
    // Ties the object's life to its window: when TearDown destroys the page, the splitter goes
    // with it, so the fixture never deletes it.
    m_split->SetAutoDelete(TRUE);
    ASSERT_TRUE(m_split->Create(&m_page, 0xE900));
    ASSERT_TRUE(m_split->CreateTabWnd());
    // Covers the page's whole 600 x 400 area; the rendering test further down counts on this
    // height.
    m_split->MoveWindow(0, 0, 600, 400);
  }
  void TearDown() override
  {
    // The hook set by the menu test captures that test's locals, so it is removed before anything
    // else happens.
    platform::SetPopupMenuHook(nullptr);
    m_page.DestroyWindow();
    guitest::Drain();
  }
  bool Load(const char* xml, int current = -1)
  {
    std::string text = xml;
    // Replaces the 11 characters of Current="0" with the wanted index, so the XML must contain
    // exactly that text. With the default of -1 it is loaded as given.
    if (current >= 0) text.replace(text.find("Current=\"0\""), 11, "Current=\"" + std::to_string(current) + "\"");
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // The document is destroyed on return, so the splitter must take what it needs from the
    // elements during this call.
    return m_split->FromXml(doc.RootElement());
  }
  std::string TagOf(UINT id)
  {
    auto* c = dynamic_cast<Content*>(m_split->GetContent(id));
    // A dash stands for an id without a Content, so a gap shows up as a difference in a Layout
    // comparison.
    return c ? c->tag : std::string("-");
  }
  // The contents by tab: the current tab's has the pane id, every other tab i has id i + 1.
  std::vector<std::string> Layout()
  {
    std::vector<std::string> out;
    for (int i = 0; i < m_split->m_wndTab.GetTabCount(); ++i)
      out.push_back(TagOf(i == m_split->m_wndTab.GetCurtab() ? TABSPLIT_PANE_ID : i + 1));
    return out;
  }
  // Goes through the strip's own mouse handling, so the splitter switches because the strip
  // reports the click and not by a direct call.
  void ClickTab(int tab)
  {
    CRect rc;
    m_split->m_wndTab.GetTabRect(&rc, tab);
    controlstest::Press(&m_split->m_wndTab, rc.CenterPoint());
    controlstest::Release(&m_split->m_wndTab, rc.CenterPoint());
  }

  FakePage m_page;
  CTabSplitWnd* m_split = nullptr;  // deletes itself
};

// Five child nodes give three tabs: the XML comment and the unknown element are passed over
// without failing the load. The Style attribute becomes the strip's colour scheme.
TEST_F(TabSplitWndTest, LoadsTheKnownItemsAndSkipsTheRest)
{
  ASSERT_TRUE(Load(kPageXml));
  EXPECT_EQ(m_split->m_wndTab.GetTabCount(), 3);
  EXPECT_EQ(m_split->m_wndTab.GetTabText(0), CString(L"分时"));
  EXPECT_EQ(m_split->m_wndTab.GetTabText(1), CString(L"say \"hi\" & go"));
  EXPECT_EQ(m_split->m_wndTab.GetTabText(2), CString(L"qlnx"));
  EXPECT_EQ(m_split->m_wndTab.GetColorScheme(), 32770);
  // Every tab keeps its own entry as stored, 17 included.
  EXPECT_EQ(m_split->GetGroupIds(), (std::vector<long>{3, 17, 5}));
  EXPECT_EQ(Layout(), (std::vector<std::string>{"a", "b", "split-c"}));
  EXPECT_EQ(m_split->GetCurTab(), 0);
  EXPECT_TRUE(m_split->GetContent(TABSPLIT_PANE_ID)->IsWindowVisible());
}

// Tolerance ends inside an item: an unknown element beside the items is skipped, but an item whose
// content is of an unknown kind or fails to load makes the whole call answer false.
TEST_F(TabSplitWndTest, RejectsAnotherElementOrAnItemWithoutKnownContent)
{
  struct Case
  {
    const char* name;
    const char* xml;
  };
  const Case cases[] = {
    {"another element", "<DualSplitWnd Current=\"0\"/>"},
    {"item without content", "<TabSplitWnd Current=\"0\"><TabItem Name=\"x\"><Other/></TabItem></TabSplitWnd>"},
    {"content that fails", "<TabSplitWnd Current=\"0\"><TabItem Name=\"x\"><TavrinView tag=\"broken\"/></TabItem></TabSplitWnd>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(c.xml));
  }
}

// The blanks and line breaks are part of the expectation, for example the two blanks after
// TabSplitWnd and the one before the equals sign of GroupId.
TEST_F(TabSplitWndTest, WritesThePageElementByteForByte)
{
  ASSERT_TRUE(Load(kPageXml));
  ClickTab(1);
  const CString expected =
    L"<TabSplitWnd  Align=\"\" Style=\"32770\"  Current=\"1\" > \n "
    L"<TabItem  Name=\"分时\"  GroupId =\"3\" > \n<TavrinView tag=\"a\" bActive=\"1\"/>\n</TabItem> \n"
    L"<TabItem  Name=\"say &quot;hi&quot; &amp; go\"  GroupId =\"17\" > \n<TavrinView tag=\"b\"/>\n</TabItem> \n"
    L"<TabItem  Name=\"qlnx\"  GroupId =\"5\" > \n<TavrinView tag=\"split-c\"/>\n</TabItem> \n"
    L"</TabSplitWnd> \n";
  // Tab 1 is current, but with no active view in the page it gets no bActive; the mark can then
  // only come from a saved view.
  m_page.activeView = nullptr;
  // The first tab's saved view is the one that was active when it was left.
  m_split->SaveActiveView(0, static_cast<Content*>(m_split->GetContent(1))->view);
  EXPECT_EQ(m_split->ToXml(), expected);

  // What was written reads back to the same captions, the double quote included.
  const std::string written = platform::WideToUtf8(m_split->ToXml().Str());
  TiXmlDocument doc;
  doc.Parse(written.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr);
  const TiXmlElement* second = doc.RootElement()->FirstChildElement("TabItem")->NextSiblingElement("TabItem");
  EXPECT_STREQ(second->Attribute("Name"), "say \"hi\" & go");
}

// Each click parks the content being left at its index plus one and gives the pane id to the new
// one. After clicks on tabs 1 and 2, a has id 1, b has id 2 and split-c is in the pane.
TEST_F(TabSplitWndTest, SwitchingKeepsHiddenContentsAtIndexPlusOne)
{
  ASSERT_TRUE(Load(kPageXml));
  m_page.activeView = static_cast<Content*>(m_split->GetContent(TABSPLIT_PANE_ID))->view;
  ClickTab(1);
  EXPECT_EQ(m_split->GetCurrentGroupId(), 17);
  ClickTab(2);
  EXPECT_EQ(m_split->GetCurrentGroupId(), 5);
  EXPECT_EQ(m_split->GetCurTab(), 2);
  EXPECT_EQ(TagOf(TABSPLIT_PANE_ID), "split-c");
  EXPECT_EQ(Layout(), (std::vector<std::string>{"a", "b", "split-c"}));
  EXPECT_FALSE(m_split->GetContent(1)->IsWindowVisible());
  EXPECT_EQ(m_page.activeView, static_cast<Content*>(m_split->GetContent(TABSPLIT_PANE_ID))->view);
  // Back to tab 0: its saved view is activated again.
  CWnd* firstView = static_cast<Content*>(m_split->GetContent(1))->view;
  m_split->SaveActiveView(0, firstView);
  ClickTab(0);
  EXPECT_EQ(Layout(), (std::vector<std::string>{"a", "b", "split-c"}));
  EXPECT_EQ(m_page.activeView, firstView);
}

// The third content, not the first, must hold the pane id after loading, and the two hidden ones
// the ids 1 and 2.
TEST_F(TabSplitWndTest, LoadingWithAnotherCurrentTabShowsIt)
{
  ASSERT_TRUE(Load(kPageXml, 2));
  EXPECT_EQ(m_split->m_wndTab.GetCurtab(), 2);
  EXPECT_EQ(TagOf(TABSPLIT_PANE_ID), "split-c");
  EXPECT_EQ(Layout(), (std::vector<std::string>{"a", "b", "split-c"}));
}

// The former tabs 1 and 2 become tabs 0 and 1: b takes the pane id and split-c moves from id 3 to
// id 2. Id 1 must stay unused, because tab 0 is current and its content sits in the pane. The
// page's active view moves to b's view as well.
TEST_F(TabSplitWndTest, DeletingTabZeroOfThreeShowsTheFormerTabOne)
{
  ASSERT_TRUE(Load(kPageXml));
  m_split->DeleteTab(0);
  EXPECT_EQ(m_split->m_wndTab.GetTabCount(), 2);
  EXPECT_EQ(m_split->m_wndTab.GetCurtab(), 0);
  EXPECT_EQ(Layout(), (std::vector<std::string>{"b", "split-c"}));
  EXPECT_TRUE(m_split->GetContent(TABSPLIT_PANE_ID)->IsWindowVisible());
  ASSERT_NE(m_split->GetContent(2), nullptr);
  EXPECT_FALSE(m_split->GetContent(2)->IsWindowVisible());
  EXPECT_EQ(m_split->GetContent(1), nullptr);
  EXPECT_EQ(m_split->GetGroupIds(), (std::vector<long>{17, 5}));
  EXPECT_EQ(m_page.activeView, static_cast<Content*>(m_split->GetContent(TABSPLIT_PANE_ID))->view);
}

// Tab 0 is shown after the deletion, not the neighbour that closes up into index 1. So a returns
// to the pane id and split-c, now tab 1, has id 2.
TEST_F(TabSplitWndTest, DeletingTheCurrentMiddleTabShowsTabZero)
{
  ASSERT_TRUE(Load(kPageXml));
  ClickTab(1);
  m_split->DeleteTab(1);
  EXPECT_EQ(m_split->m_wndTab.GetCurtab(), 0);
  EXPECT_EQ(Layout(), (std::vector<std::string>{"a", "split-c"}));
}

// With its only tab deleted the splitter gives up its place: the content becomes a child of the
// page under the splitter's own id 0xE900, the tab's group id 4 is passed to the page, and the
// page lays itself out once.
TEST_F(TabSplitWndTest, DeletingTheOnlyTabLeavesItsContentInThePage)
{
  ASSERT_TRUE(Load("<TabSplitWnd Current=\"0\"><TabItem Name=\"x\" GroupId=\"4\"><TavrinView tag=\"only\"/></TabItem>"
                   "</TabSplitWnd>"));
  // The handle is read beforehand, because it cannot be asked of the object afterwards.
  HWND splitter = m_split->GetSafeHwnd();
  m_split->DeleteTab(0);  // the splitter is gone after this
  m_split = nullptr;
  EXPECT_FALSE(::IsWindow(splitter));
  auto* content = dynamic_cast<Content*>(m_page.GetDlgItem(0xE900));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->tag, "only");
  EXPECT_EQ(content->GetParent(), &m_page);
  EXPECT_EQ(m_page.groupIds, std::vector<int>{4});
  EXPECT_EQ(m_page.layouts, 1);
  guitest::Drain();
}

// Positions count from 1, so the view in tab 0 gives 1 and the one in tab 2 gives 3; null and a
// window outside the contents give -1. The answer follows the tab and not the child id: it is the
// same after the switch, although the contents have changed their ids.
TEST_F(TabSplitWndTest, FindsTheTabOfAWindow)
{
  ASSERT_TRUE(Load(kPageXml));
  CWnd* inThird = static_cast<Content*>(m_split->GetContent(3))->view;
  CWnd* inFirst = static_cast<Content*>(m_split->GetContent(TABSPLIT_PANE_ID))->view;
  EXPECT_EQ(m_split->GetTabPositionOfWindow(inFirst), 1);
  EXPECT_EQ(m_split->GetTabPositionOfWindow(inThird), 3);
  EXPECT_EQ(m_split->GetTabPositionOfWindow(nullptr), -1);
  EXPECT_EQ(m_split->GetTabPositionOfWindow(&m_page), -1);
  m_split->ActivateTabOfWindow(inThird);
  EXPECT_EQ(m_split->m_wndTab.GetCurtab(), 2);
  EXPECT_EQ(TagOf(TABSPLIT_PANE_ID), "split-c");
  EXPECT_EQ(m_split->GetTabPositionOfWindow(inThird), 3);
  EXPECT_EQ(m_split->GetTabPositionOfWindow(inFirst), 1);
}

TEST_F(TabSplitWndTest, TheTabMenuOffersTheStylesOnlyOnTheFirstTab)
{
  ASSERT_TRUE(Load(kPageXml));
  struct Case
  {
    int tab;
    int items;
  };
  for (const Case& c : {Case{0, 5}, Case{1, 3}}) {
    SCOPED_TRACE(c.tab);
    // No menu has -1 items, so a menu that never opens fails the check.
    int seen = -1;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
      seen = menu.GetMenuItemCount();
      return 0u;
    });
    CRect rc;
    m_split->m_wndTab.GetTabRect(&rc, c.tab);
    QTest::mouseClick(m_split->m_wndTab.GetWidget(), Qt::RightButton, {}, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    EXPECT_EQ(seen, c.items);
  }
}

// The commands act on the current tab, which is tab 0 here, and the steps build on one another:
// the scheme and the tab count carry over from one command to the next.
TEST_F(TabSplitWndTest, MenuCommandsRenameAddDeleteAndRestyle)
{
  ASSERT_TRUE(Load(kPageXml));
  // Cancel still rewrites the texts: the short caption becomes the first four characters.
  m_split->m_wndTab.SetTabText(0, L"一二三四五六");
  // answerName is still null, so AskTabName refuses.
  m_split->OnTabMenuCommand(ID_TABSPLIT_RENAME);
  EXPECT_EQ(m_split->m_wndTab.GetTabItem(0)->m_strShortCaption, CString(L"一二三四"));
  m_page.answerName = L"新名字";
  m_split->OnTabMenuCommand(ID_TABSPLIT_RENAME);
  EXPECT_EQ(m_split->m_wndTab.GetTabText(0), CString(L"新名字"));
  m_split->OnTabMenuCommand(ID_TABSPLIT_ADD);
  EXPECT_EQ(m_page.addRequests, 1);
  m_split->OnTabMenuCommand(ID_TABSPLIT_STYLE3);
  // Style 3 gives 32771 and style 1 below gives 32769: in both cases 32768 plus the number in the
  // command's name.
  EXPECT_EQ(m_split->m_wndTab.GetColorScheme(), 32771);
  m_split->OnTabMenuCommand(ID_TABSPLIT_DELETE);
  EXPECT_EQ(m_split->m_wndTab.GetTabCount(), 2);
  // The command reaches the window through its command table (as the menu posts it).
  m_split->SendMessage(WM_COMMAND, ID_TABSPLIT_STYLE1, 0);
  EXPECT_EQ(m_split->m_wndTab.GetColorScheme(), 32769);
}

TEST_F(TabSplitWndTest, RendersTheStripBelowTheContent)
{
  ASSERT_TRUE(Load(kPageXml));
  ClickTab(1);
  m_split->m_wndTab.UpdateWindow();
  m_page.UpdateWindow();
  const QImage image = m_page.GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("tabsplit.png"));
  CRect strip;
  m_split->m_wndTab.GetWindowRect(&strip);
  // GetWindowRect answers in screen coordinates, so both rectangles are converted to the page's
  // before they are compared.
  m_page.ScreenToClient(&strip);
  // The splitter is 400 high, so one row stays free below the strip. The content starts at 0 and
  // must meet the strip without a gap.
  EXPECT_EQ(strip.bottom, 399);
  EXPECT_GT(strip.Height(), 10);
  CRect pane;
  m_split->GetContent(TABSPLIT_PANE_ID)->GetWindowRect(&pane);
  m_page.ScreenToClient(&pane);
  EXPECT_EQ(pane.top, 0);
  EXPECT_EQ(pane.bottom, strip.top);
}

TEST_F(TabSplitWndTest, ChineseCaptionsKeepTheirWholeInkInTheStrip)
{
  ASSERT_TRUE(Load(kPageXml));
  ClickTab(1);  // tab 0 "分时" is drawn as a normal tab: dark text on a light fill
  m_split->m_wndTab.UpdateWindow();
  const QImage image = m_split->m_wndTab.GetWidget()->grab().toImage();
  LOGFONT lf{};
  ASSERT_TRUE(m_split->m_wndTab.GetTabFont()->GetLogFont(&lf));
  const QFontMetrics& fm = platform::ResolveFont(lf).metrics;
  const QString caption = QString::fromUtf8("分时");
  // The caption's ink lies inside the strip with a clear row below it.
  CRect tab;
  m_split->m_wndTab.GetTabRect(&tab, 0);
  const int inkWidth = fm.horizontalAdvance(caption);
  // The caption is centred in its tab, so the scan covers its width less a pixel on each side.
  // With a centre of 100 and an advance of 26 it runs from x = 88 up to, but not including, 112,
  // which keeps the tab's borders out of it.
  const int left = tab.CenterPoint().x - inkWidth / 2 + 1;
  const int right = tab.CenterPoint().x + inkWidth / 2 - 1;
  int firstInk = -1, lastInk = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = left; x < right; ++x)
      if (QColor(image.pixel(x, y)).value() < 110) {
        // firstInk is set once, at the topmost dark row, while lastInk moves down with each later
        // one. One dark pixel settles a row, hence the break.
        if (firstInk < 0) firstInk = y;
        lastInk = y;
        break;
      }
  // With nothing drawn both rows are still -1, and the check on lastInk would pass for the wrong
  // reason, so the test stops here.
  ASSERT_GE(firstInk, 0) << "the caption is drawn";
  // A caption cut by the window's edge would reach its first or last row.
  EXPECT_GT(firstInk, 0);
  EXPECT_LT(lastInk, image.height() - 1) << "the bottom of the caption is cut off";
}

}  // namespace
