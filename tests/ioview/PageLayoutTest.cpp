// Pages: built from "ChildFrame" texts and written back against golden texts, the title, group and
// window-text rules, layout edits (splits, tabs, removal) and the default page text; rendered offscreen.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QImage>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <memory>

#include "controls/BiSplitterWnd.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/ObserverMorvexLock.h"
#include "ioview/TavrinView.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MDIFrameWnd.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/StandInRecordScope.h"

namespace {

// A frame with lock mode and an application name.
class CPageFrameFake : public iotest::CFakeFrame
{
public:
  BOOL IsLockMode() override { return locked; }
  // The flag is stored before the observers are called, so one that asks IsLockMode in its
  // callback already gets the new value.
  void SetLockMode(BOOL b) override
  {
    locked = b;
    // The loop runs over a copy of the list, so an observer may add or remove itself in the
    // callback without invalidating the iteration.
    for (CObserverMorvexLock* o : std::vector<CObserverMorvexLock*>(observers)) o->OnMorvexLockChanged(b);
  }
  void AddMorvexLockObserver(CObserverMorvexLock* p) override
  {
    // Null is dropped, but duplicates are kept: an observer added twice is told twice, until
    // RemoveMorvexLockObserver erases all its entries at once.
    if (p) observers.push_back(p);
  }
  void RemoveMorvexLockObserver(CObserverMorvexLock* p) override { std::erase(observers, p); }
  CString GetAppName() override { return L"qlnx"; }
  BOOL locked = FALSE;
  std::vector<CObserverMorvexLock*> observers;
};

// Stand-in view elements as they are written back (the store's face: no colours, no fonts).
const wchar_t* const kSales = L"<IoView IoViewType=\"IoViewCodeIndex\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n";
// The news list writes no merchandise.
const wchar_t* const kTick = L"<IoView IoViewType=\"IoViewTextNews\"  UseFaceCheme=\"1\" >\n</IoView>\n";

// The spaces and line breaks are part of the golden text, since layouts are compared character by
// character. The view text has to bring its own final newline, because the closing tag follows it
// directly.
CString Container(const wchar_t* view, int group = 1)
{
  CString text;
  text.Format(L"<IoViewManager ViewTab=\"none\" CurView=\"0\" AutoHide=\"0\" GroupId=\"%d\" >\n%s</IoViewManager>\n", group,
              view);
  return text;
}

// One argument sets both bActive and bActiveOnly. The layouts built here mark at most one view of
// a page as active.
CString MainView(const wchar_t* view, bool active = false)
{
  CString text;
  text.Format(L"<TavrinView bActive=\"%d\" bActiveOnly=\"%d\" bF7Max=\"0\" bMinMax=\"0\"  MinX=\"0\"  MinY=\"0\" >\n", active ? 1 : 0,
              active ? 1 : 0);
  return text + Container(view) + L"</TavrinView>\n";
}

// The first text becomes pane 0 and the second pane 1. With isH 0 the panes stand side by side,
// with isH 1 one above the other. The scale is spelled with 15 decimals because that is how it is
// written back.
CString Dual(int isH, const CString& a, const CString& b)
{
  CString text;
  text.Format(L"<DualSplitWnd isH=\"%d\" Scale=\"50.000000000000000\">  \n", isH);
  return text + a + b + L"</DualSplitWnd>\n";
}

// Wraps a layout into a page that Read can load. The default attributes give a normal page; tests
// that need a maximised or locked one pass their own.
CString Page(const CString& layout, const wchar_t* attributes = L"name=\"Pg\" GroupId=\"2\" showCmd=\"1\"")
{
  CString text;
  text.Format(L"<ChildFrame %s >\n", attributes);
  return text + layout + L"</ChildFrame> \n";
}

// The layout part of a written page: everything after the start tag's line.
CString LayoutOf(const CString& written)
{
  // The first ">" followed by a newline ends the start tag, so no attribute value may contain that
  // pair.
  const int start = written.Find(L">\n");
  const int end = written.Find(L"</ChildFrame>");
  // Skips the two characters of ">\n" and stops before the end tag: with start 40 and end 100 it
  // takes 58 characters from 42. If either mark is missing the result is empty, which fails the
  // comparison with a golden layout.
  return start < 0 || end < 0 ? CString() : written.Mid(start + 2, end - start - 2);
}

// Each test gets its own hub, face store and main frame, and builds pages from text through Read.
// The pages belong to the fixture, so tests work with plain pointers that stay valid until
// TearDown.
class PageLayoutTest : public ::testing::Test
{
protected:
  // Declared first, so it is in place before the other members are constructed and goes after
  // them.
  CStandInRecordScope standIns{14};
  void SetUp() override
  {
    store.Init(nullptr);
    // This is static state shared by all views, so it has to be set before the first page is made,
    // and TearDown resets it so that no later test sees a hub that is gone.
    CIoViewBase::SetDocumentViewData(&hub.hub);
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frame.MoveWindow(0, 0, 900, 700);
  }
  void TearDown() override
  {
    // The pages go first, while their parent frame and the hub still exist; then the frame, and
    // the shared hub pointer last.
    pages.clear();
    frame.DestroyWindow();
    CIoViewBase::SetDocumentViewData(nullptr);
  }
  CMPIChildFrame* NewPage()
  {
    auto page = std::make_unique<CMPIChildFrame>();
    // The unique_ptr owns the page. If the page also deleted itself when its window is destroyed,
    // it would be freed twice.
    page->SetAutoDelete(FALSE);
    EXPECT_TRUE(page->Create(nullptr, L"page", WS_VISIBLE, CRect(0, 0, 600, 400), &frame));
    pages.push_back(std::move(page));
    // The local pointer is empty after the move, so the address comes from the vector. It stays
    // good when the vector grows, because only the unique_ptr moves, not the page.
    return pages.back().get();
  }
  // Makes a new page and fills it from the text. The page is returned even when FromXml refuses
  // the text, so a test can look at what a failed read leaves behind; the outcome goes to result
  // if one is given.
  CMPIChildFrame* Read(const CString& xml, BOOL* result = nullptr)
  {
    CMPIChildFrame* page = NewPage();
    TiXmlDocument doc;
    // TinyXML parses bytes, so the wide text is turned into UTF-8 first; the tab names of one test
    // are Chinese.
    doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
    const BOOL ok = page->FromXml(doc.RootElement());
    if (result) *result = ok;
    page->ActivateFirstView(page->GetLoadedActiveView());
    return page;
  }

  CPageFrameFake fake;
  iotest::CTestHub hub;
  CFaceScheme store;
  CMDIFrameWnd frame;
  std::vector<std::unique_ptr<CMPIChildFrame>> pages;
};

TEST_F(PageLayoutTest, LayoutsReadAndWrittenBackUnchanged)
{
  const struct
  {
    const char* name;
    CString layout;
  } cases[] = {
      {"single main view", MainView(kSales, true)},
      {"nested splitters in both panes",
       Dual(0, Dual(1, MainView(kSales, true), MainView(kTick)), Dual(1, MainView(kTick), MainView(kSales)))},
  };
  for (const auto& c : cases)
  {
    BOOL ok = FALSE;
    CMPIChildFrame* page = Read(Page(c.layout), &ok);
    EXPECT_TRUE(ok) << c.name;
    // Only the layout is compared. The start tag is cut off on the written side, so the page's own
    // attributes play no part here.
    EXPECT_EQ(LayoutOf(page->ToXml(0)), c.layout) << c.name;
  }
}

TEST_F(PageLayoutTest, TabbedSplitterShowsItsCurrentTabAndKeepsTheOthers)
{
  CString layout = L"<TabSplitWnd  Align=\"\" Style=\"32769\"  Current=\"2\" > \n ";
  const wchar_t* names[] = {L"一", L"二", L"三"};
  for (int i = 0; i < 3; ++i)
  {
    CString item;
    // The groups become 1, 40 and 3; the middle one lies outside the range 0 to 16 on purpose.
    item.Format(L"<TabItem  Name=\"%s\"  GroupId =\"%d\" > \n", names[i], i == 1 ? 40 : i + 1);
    layout += item + MainView(i == 1 ? kTick : kSales, i == 2) + L"</TabItem> \n";
  }
  // An element that is no tab item must be passed over: the read still succeeds and the count
  // stays at three.
  layout += L"<Other/>\n</TabSplitWnd> \n";
  BOOL ok = FALSE;
  CMPIChildFrame* page = Read(Page(layout), &ok);
  EXPECT_TRUE(ok);
  auto* tabs = dynamic_cast<CTabSplitWnd*>(page->GetLayoutRoot());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->m_wndTab.GetTabCount(), 3);
  EXPECT_EQ(tabs->GetCurTab(), 2);
  EXPECT_EQ(tabs->GetGroupIds(), (std::vector<long>{1, 0, 3}));  // each tab keeps its entry, 40 (no group) read as 0
  CWnd* shown = tabs->GetContent(TABSPLIT_PANE_ID);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsWindowVisible());
  EXPECT_EQ(tabs->GetContent(1) != nullptr, true);
}

TEST_F(PageLayoutTest, DualSplitterNeedsTwoPanesAndIgnoresAThird)
{
  // Starts as TRUE so that the FALSE expected below can only come from the read itself.
  BOOL ok = TRUE;
  CMPIChildFrame* one = Read(Page(L"<DualSplitWnd isH=\"1\" Scale=\"50\">\n" + MainView(kSales) + L"</DualSplitWnd>\n"), &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(one->GetLayoutRoot(), nullptr);
  CMPIChildFrame* three =
      Read(Page(L"<DualSplitWnd isH=\"0\" Scale=\"25.0\">\n" + MainView(kSales) + MainView(kTick) + MainView(kTick) +
                L"</DualSplitWnd>\n"),
           &ok);
  EXPECT_TRUE(ok);
  auto* split = dynamic_cast<CBiSplitterWnd*>(three->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  EXPECT_NE(split->GetPane(0), nullptr);
  EXPECT_NE(split->GetPane(1), nullptr);
  // Scale 25: pane 0 takes a quarter at the next layout.
  three->MoveWindow(0, 0, 600, 400);
  split->RecalcLayout();
  CRect whole, left;
  split->GetClientRect(&whole);
  // One rectangle is in client and the other in screen coordinates, which does no harm as only
  // their widths are compared.
  split->GetPane(0)->GetWindowRect(&left);
  // For a splitter 600 pixels wide this allows a left pane of 138 to 162 pixels around the exact
  // 150.
  EXPECT_NEAR((double)left.Width() / whole.Width(), 0.25, 0.02);
  // Elements after the first layout child are ignored.
  CMPIChildFrame* first = Read(Page(MainView(kSales, true) + MainView(kTick)), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(LayoutOf(first->ToXml(0)), MainView(kSales, true));
}

TEST_F(PageLayoutTest, TitleGroupLockAndWindowText)
{
  BOOL ok = FALSE;
  CMPIChildFrame* page =
      Read(Page(MainView(kSales, true), L"name=\"A &amp; &quot;B&quot;\" GroupId=\"40\" MorvexLock=\"5\" showCmd=\"3\""), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(page->GetChildFrameTitle(), CString(L"A & \"B\""));
  EXPECT_EQ(page->GetGroupId(), 40);  // read as stored; only the setter keeps to 0..16
  // Any such non-zero number counts as locked: 5 is read as true and written back as 1 further
  // down. Reading the page also switches the frame's lock mode.
  EXPECT_TRUE(page->GetMorvexLock());
  EXPECT_TRUE(fake.locked);
  EXPECT_TRUE(page->IsMaximizedPage());
  const CString written = page->ToXml(0);
  EXPECT_GE(written.Find(L"name=\"A &amp; &quot;B&quot;\""), 0);
  EXPECT_GE(written.Find(L"MorvexLock=\"1\""), 0);

  // The order matters, as each row starts from the group the row before left. 17 and -1 are
  // refused and leave the 40 from the file; 5 and then 0 are taken.
  const struct
  {
    int set;
    int kept;
  } groups[] = {{17, 40}, {-1, 40}, {5, 5}, {0, 0}};
  for (const auto& g : groups)
  {
    page->SetGroupId(g.set);
    EXPECT_EQ(page->GetGroupId(), g.kept) << g.set;
  }
  page->SetChildFrameTitle(L"fixed", TRUE);
  // A title set with TRUE holds against a later one set with FALSE, and only another TRUE replaces
  // it.
  page->SetChildFrameTitle(L"loose", FALSE);
  EXPECT_EQ(page->GetChildFrameTitle(), CString(L"fixed"));
  page->SetChildFrameTitle(L"again", TRUE);
  EXPECT_EQ(page->GetChildFrameTitle(), CString(L"again"));
  // Filled with x first, so that a zero in the first place shows the terminator was really
  // written.
  wchar_t buffer[8] = {L'x', L'x'};
  EXPECT_EQ(page->SendMessage(WM_GETTEXT, 1, (LPARAM)buffer), 0);
  EXPECT_EQ(buffer[0], 0);
  // The size counts the terminator: room for 3 gives the two characters "ag" of "again" and
  // returns 2, while room for 1 gives only the terminator and returns 0.
  EXPECT_EQ(page->SendMessage(WM_GETTEXT, 3, (LPARAM)buffer), 2);
  EXPECT_EQ(CString(buffer), CString(L"ag"));
  // A normal page's band is 14 px at most; a maximised one has none.
  EXPECT_TRUE(page->GetCaptionRect().IsRectEmpty());
}

TEST_F(PageLayoutTest, CaptionButtonsActWhereTheButtonIsReleased)
{
  CMPIChildFrame* page = Read(Page(MainView(kSales, true)));
  page->MoveWindow(10, 10, 500, 300);
  iotest::DrainPosted();
  ASSERT_FALSE(page->IsMaximizedPage());
  const CRect band = page->GetCaptionRect();
  EXPECT_EQ(band.Height(), KChildFrameCaptionHeight);
  CRect view;
  page->GetActiveMainViewPtr()->GetWindowRect(&view);
  // The view's rectangle comes in screen coordinates and the band in those of the page, so it is
  // converted before the two are compared.
  page->ScreenToClient(&view);
  EXPECT_EQ(view.top, band.bottom);  // the layout starts below the band
  // Only the top corners are cut.
  const QRegion mask = page->GetWidget()->mask();
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(band.Width() - 1, 0)));
  EXPECT_TRUE(mask.contains(QPoint(band.Width() / 2, 0)));
  EXPECT_TRUE(mask.contains(QPoint(0, 250)));
  const CPoint close = page->GetCaptionButtonRect(2).CenterPoint();
  const CPoint maximise = page->GetCaptionButtonRect(1).CenterPoint();
  // Qt drops a move to where the cursor already is: away first, then over the button.
  QTest::mouseMove(page->GetWidget(), QPoint(band.left + 2, band.top + 2));
  QTest::mouseMove(page->GetWidget(), QPoint(maximise.x, maximise.y));
  EXPECT_EQ(page->GetNcButtonState(), 1);
  // Pressed on the close button but released on the maximise button: the page must be maximised
  // and its window must still exist, so the press alone decides nothing.
  QTest::mousePress(page->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(close.x, close.y));
  EXPECT_EQ(page->GetNcButtonState(), 8);
  QTest::mouseRelease(page->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(maximise.x, maximise.y));
  iotest::DrainPosted();
  EXPECT_TRUE(page->IsMaximizedPage());
  EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
  EXPECT_TRUE(page->GetCaptionRect().IsRectEmpty());
}

// A page is never made smaller than 100 x 200 pixels, however it is sized; a double click on its caption band
// (not on a button) maximises a normal page.
TEST_F(PageLayoutTest, APageKeepsItsLeastSizeAndADoubleClickOnItsCaptionMaximisesIt)
{
  CMPIChildFrame* page = Read(Page(MainView(kSales, true)));
  MINMAXINFO info = {};
  page->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
  EXPECT_EQ(CPoint(info.ptMinTrackSize.x, info.ptMinTrackSize.y), CPoint(100, 200));
  struct Case
  {
    int width, height;
    CSize expected;
  };
  // Width and height are limited separately: 60 x 80 grows in both, while 90 x 400 becomes 100
  // wide and keeps its height.
  for (const Case& c : {Case{500, 300, CSize(500, 300)}, Case{60, 80, CSize(100, 200)}, Case{90, 400, CSize(100, 400)}})
  {
    page->MoveWindow(10, 10, c.width, c.height);
    iotest::DrainPosted();
    CRect rc;
    page->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), c.expected) << c.width << " x " << c.height;
  }
  page->MoveWindow(10, 10, 500, 300);
  iotest::DrainPosted();
  // Without a normal page to start from, the final check would hold even if the double click did
  // nothing.
  ASSERT_FALSE(page->IsMaximizedPage());
  const CRect band = page->GetCaptionRect();
  ASSERT_FALSE(band.IsRectEmpty());
  QTest::mouseDClick(page->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(band.left + 40, band.CenterPoint().y));
  iotest::DrainPosted();
  EXPECT_TRUE(page->IsMaximizedPage());
}

TEST_F(PageLayoutTest, DefaultPageTextWithoutAnActivePage)
{
  const CString text = CMPIChildFrame::GetDefaultXml(TRUE, -24, -40, nullptr);
  // The parts are searched one by one, so the order of the attributes in the text is left open.
  for (const wchar_t* part : {L"showCmd=\"3\"", L"ptMinPosition.x=\"-1\"", L"ptMinPosition.y=\"-1\"", L"ptMaxPosition.x=\"-4\"",
                              L"ptMaxPosition.y=\"-30\"", L"NormalPosition.left=\"0\"", L"NormalPosition.right=\"800\"",
                              L"NormalPosition.top=\"0\"", L"NormalPosition.bottom=\"600\""})
    EXPECT_GE(text.Find(part), 0) << platform::WideToUtf8(part);
  BOOL ok = FALSE;
  CMPIChildFrame* page = Read(text, &ok);
  EXPECT_TRUE(ok);
  // The default text must also be readable, and gives a page with one main view whose container is
  // still empty.
  EXPECT_EQ(page->GetActiveMainViewPtr()->GetIoViewManager().GetIoViewCount(), 0);
}

TEST_F(PageLayoutTest, SplitsTabsAndRemovalEditTheTree)
{
  CMPIChildFrame* page = Read(Page(MainView(kSales, true)));
  CTavrinView* root = page->GetActiveMainViewPtr();
  ASSERT_NE(root, nullptr);
  // 5 is not accepted as a position: no view is made and the root stays as it was.
  EXPECT_EQ(page->InsertViewToLayout(root, 5, 0.5), nullptr);
  EXPECT_EQ(page->DelIoViewFromLayout(root), 0);  // the only view stays
  EXPECT_EQ(page->GetLayoutRoot(), root);

  CTavrinView* right = page->InsertViewToLayout(root, ELIRight, 0.5);
  ASSERT_NE(right, nullptr);
  // The root has to be fetched again, because the split put a splitter in the place of the single
  // view. The old view moves into pane 0, and the new one takes pane 1 and becomes active.
  auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->GetPane(0), root);
  EXPECT_EQ(split->GetPane(1), right);
  EXPECT_EQ(page->GetActiveMainViewPtr(), right);
  // Split again below the new view: a nested splitter in pane 1.
  CTavrinView* below = page->InsertViewToLayout(right, ELIBottom, 0.5);
  ASSERT_NE(below, nullptr);
  EXPECT_NE(dynamic_cast<CBiSplitterWnd*>(split->GetPane(1)), nullptr);
  // Removing it puts the view beside it back into the pane.
  EXPECT_NE(page->DelIoViewFromLayout(below), 0);
  // The nested splitter is gone as well, while the outer one is kept, so the pointer to it still
  // holds.
  EXPECT_EQ(split->GetPane(1), right);
  EXPECT_EQ(page->GetActiveMainViewPtr(), right);
}

TEST_F(PageLayoutTest, NewTabTurnsASingleViewRootIntoATabbedSplitter)
{
  CMPIChildFrame* page = Read(Page(MainView(kSales, true)));
  CTavrinView* root = page->GetActiveMainViewPtr();
  CTavrinView* added = page->InsertViewToLayout(root, ELITab, 0.5);
  ASSERT_NE(added, nullptr);
  auto* tabs = dynamic_cast<CTabSplitWnd*>(page->GetLayoutRoot());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->m_wndTab.GetTabCount(), 2);
  // The tab that held the page's view stays current; the added one does not come to the front.
  EXPECT_EQ(tabs->GetCurTab(), 0);
  EXPECT_EQ(tabs->GetContent(TABSPLIT_PANE_ID), root);
  EXPECT_EQ(page->DelIoViewFromLayout(root), 0);  // a tab's content is not removed
}

TEST_F(PageLayoutTest, AMaximisedPageShowsNoBandHoweverTheAreaResizes)
{
  CMPIChildFrame* page = Read(Page(MainView(kSales, true)));
  frame.MDIMaximize(page);
  iotest::DrainPosted();
  // The area first shrinks, then grows beyond its starting size and returns to it, so both
  // directions are covered.
  for (const CSize size : {CSize(700, 500), CSize(1000, 760), CSize(900, 700)})
  {
    frame.MoveWindow(0, 0, size.cx, size.cy);
    iotest::DrainPosted();
    EXPECT_TRUE(page->IsMaximizedPage()) << size.cx;
    EXPECT_TRUE(page->IsZoomed()) << size.cx;
    EXPECT_TRUE(page->GetCaptionRect().IsRectEmpty()) << size.cx;
    CRect view;
    page->GetActiveMainViewPtr()->GetWindowRect(&view);
    page->ScreenToClient(&view);
    EXPECT_EQ(view.top, 0) << size.cx;  // the layout fills the page from its top
  }
  frame.MDIRestore(page);
  iotest::DrainPosted();
  EXPECT_FALSE(page->IsMaximizedPage());
  // The band returns on restoring, so its absence above belonged to the maximised state.
  EXPECT_EQ(page->GetCaptionRect().Height(), KChildFrameCaptionHeight);
}

TEST_F(PageLayoutTest, RenderedPageWithTwoPanes)
{
  CMPIChildFrame* page = Read(Page(Dual(0, MainView(kSales, true), MainView(kTick))));
  page->MoveWindow(0, 0, 600, 400);
  frame.MDIActivate(page);  // the frame marks the active page's active main view
  // In the face scheme's colour (the activated view has handed its own in by now).
  store.SetActiveFrameColor(RGB(0x12, 0x9A, 0xE0));
  // The view is asked to repaint after the colour change, and the posted work has to run before
  // the picture is taken.
  page->GetActiveMainViewPtr()->RedrawEmptyHint();
  iotest::DrainPosted();
  const QImage picture = page->GetWidget()->grab().toImage();
  // The saved file is for looking at; the checks below read the picture in memory.
  picture.save(QString::fromStdString(iotest::PngPath("ioview_page_two_panes.png")));
  const CRect band = page->GetCaptionRect();
  EXPECT_EQ(band.Height(), KChildFrameCaptionHeight);
  const QColor bandColour = picture.pixelColor(band.Width() - 70, band.top + 2);
  EXPECT_EQ(bandColour, QColor(GetRValue(KChildFrameBandActive), GetGValue(KChildFrameBandActive), GetBValue(KChildFrameBandActive)))
      << bandColour.name().toStdString();
  // The active main view's frame.
  CTavrinView* active = page->GetActiveMainViewPtr();
  ASSERT_NE(active, nullptr);
  CRect rc;
  active->GetWindowRect(&rc);
  page->ScreenToClient(&rc);
  // Samples the middle of the view's topmost pixel row, where its frame is drawn. The rectangle
  // was converted to page coordinates because the picture starts at the page's corner.
  EXPECT_EQ(picture.pixelColor(rc.left + rc.Width() / 2, rc.top),
            QColor(0x12, 0x9A, 0xE0));
}

}  // namespace
