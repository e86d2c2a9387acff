// The main frame's pages: views made by command (a page first when there is none, reuse of a class, the
// container's merchandise and the colours of the view active before), new and closed pages, splits, panes
// and zoom through the frame's commands; the frame with two pages rendered offscreen.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "app/MainFrame.h"
#include "controls/BiSplitterWnd.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/MDIClientEx.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

class MainFramePagesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    store.Init(nullptr);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    frame = frametest::StartFrame(&hub.hub);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); }
  CIoViewManager& ActiveContainer() { return frame->GetActiveMainView()->GetIoViewManager(); }

  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  std::vector<CString> boxes;
};

TEST_F(MainFramePagesTest, ViewsMadeByCommandGoIntoTheActivePage)
{
  EXPECT_EQ(frame->GetActivePage(), nullptr);
  CIoViewBase* kline = frame->CreateIoView(33351, TRUE, nullptr);  // a page is made first
  ASSERT_NE(kline, nullptr);
  ASSERT_NE(frame->GetActivePage(), nullptr);
  EXPECT_EQ(frame->GetActiveIoView(), kline);
  EXPECT_EQ(frame->CreateIoView(33351, TRUE, nullptr), kline);  // the class is reused
  EXPECT_EQ(frame->CreateIoView(1, TRUE, nullptr), nullptr);    // no view type

  // The next view shows the container's merchandise and takes the colours of the view active before.
  CMerch* merch = hub.Merch(0, L"600001");
  kline->OnVDataMerchChanged(0, L"600001", merch);
  kline->SetIoViewColor(ESCBackground, RGB(1, 2, 3));
  Command(33352);
  CIoViewManager& container = ActiveContainer();
  ASSERT_EQ(container.GetIoViewCount(), 2);
  CIoViewBase* news = container.GetActiveIoView();
  EXPECT_NE(news, kline);
  EXPECT_EQ(news->GetMerch(), merch);
  EXPECT_EQ(news->GetIoViewColor(ESCBackground), RGB(1, 2, 3));
  EXPECT_EQ(frame->GetActiveIoView(), news);

  // Back and forward through what was shown (46985, 46986).
  Command(46985);
  EXPECT_EQ(frame->GetActiveIoView(), kline);
  Command(46986);
  EXPECT_EQ(frame->GetActiveIoView(), news);
  // 34013 deletes the current view; 33001 does only while more than one is left.
  Command(34013);
  EXPECT_EQ(container.GetIoViewCount(), 1);
  EXPECT_EQ(frame->GetActiveIoView(), kline);
  Command(33001);
  EXPECT_EQ(container.GetIoViewCount(), 1);
}

// A view shown again on its command (Alt+6 with the tick chart already a tab of the container) takes the colours
// and the colour-scheme number of the view the user worked in, as a new one does, and the face store keeps them
// for the tick chart's kind.
TEST_F(MainFramePagesTest, AViewShownAgainTakesTheLookOfTheViewActiveBefore)
{
  CIoViewBase* kline = frame->CreateIoView(33351, TRUE, nullptr);
  ASSERT_NE(kline, nullptr);
  CIoViewBase* tick = frame->CreateIoView(33352, TRUE, nullptr);
  ASSERT_NE(tick, nullptr);
  ASSERT_NE(tick, kline);
  CIoViewManager& container = ActiveContainer();
  for (int i = 0; i < container.GetIoViewCount(); ++i)
    if (container.GetIoView(i) == kline) container.SelectIoView(i);
  ASSERT_EQ(frame->GetActiveIoView(), kline);
  kline->SetIoViewColor(ESCBackground, RGB(7, 8, 9));
  kline->SetUseFaceCheme(5);
  Command(33352);
  EXPECT_EQ(frame->GetActiveIoView(), tick);
  EXPECT_EQ(container.GetIoViewCount(), 2);
  EXPECT_EQ(tick->GetIoViewColor(ESCBackground), RGB(7, 8, 9));
  EXPECT_EQ(tick->GetUseFaceCheme(), 5);
  CFaceScheme::T_IoViewTypeFaceObject face;
  ASSERT_TRUE(store.GetIoViewTypeFace(tick, face));
  EXPECT_EQ(face.Colors[ESCBackground], RGB(7, 8, 9));
}

// A pasted view (贴上 after 复制) takes the look of the view the user worked in as well: the copied tick chart,
// pasted while the K-line chart is active, comes back with the K-line chart's colours and scheme number.
TEST_F(MainFramePagesTest, APastedViewTakesTheLookOfTheViewActiveBefore)
{
  CIoViewBase* kline = frame->CreateIoView(33351, TRUE, nullptr);
  ASSERT_NE(kline, nullptr);
  CIoViewBase* tick = frame->CreateIoView(33352, TRUE, nullptr);
  ASSERT_NE(tick, nullptr);
  ASSERT_EQ(frame->GetActiveIoView(), tick);
  Command(46969);
  CIoViewManager& container = ActiveContainer();
  for (int i = 0; i < container.GetIoViewCount(); ++i)
    if (container.GetIoView(i) == kline) container.SelectIoView(i);
  ASSERT_EQ(frame->GetActiveIoView(), kline);
  kline->SetIoViewColor(ESCBackground, RGB(1, 2, 3));
  kline->SetUseFaceCheme(4);
  Command(46988);
  CIoViewBase* pasted = frame->GetActiveIoView();
  ASSERT_NE(pasted, nullptr);
  ASSERT_NE(pasted, kline);
  EXPECT_EQ(container.GetIoViewCount(), 2);
  EXPECT_EQ(pasted->GetIoViewColor(ESCBackground), RGB(1, 2, 3));
  EXPECT_EQ(pasted->GetUseFaceCheme(), 4);
}

// A view made on a command goes into the page the user works in: an empty main view remembered on another page
// (clicked there, then left) neither takes the view nor comes up.
TEST_F(MainFramePagesTest, AViewMadeByCommandStaysOnTheActivePage)
{
  CMPIChildFrame* left = frame->OpenNewPage(TRUE);
  ASSERT_NE(left, nullptr);
  CTavrinView* remembered = frame->GetActiveMainView();
  ASSERT_NE(remembered, nullptr);
  frame->SetTargetMainView(remembered);
  CMPIChildFrame* working = frame->OpenNewPage(TRUE);
  ASSERT_NE(working, nullptr);
  ASSERT_EQ(frame->GetActivePage(), working);
  CIoViewBase* kline = frame->CreateIoView(33351, TRUE, nullptr);
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(CMPIChildFrame::FindPageOf(kline), working);
  EXPECT_EQ(frame->GetActivePage(), working);
  EXPECT_EQ(remembered->GetIoViewManager().GetIoViewCount(), 0);
  // Remembered on the active page, it takes the view.
  frame->MDIActivate(left);
  frame->SetTargetMainView(remembered);
  CIoViewBase* trend = frame->CreateIoView(33350, TRUE, nullptr);
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(trend->GetIoViewManager(), &remembered->GetIoViewManager());
}

TEST_F(MainFramePagesTest, PagesOpenMaximisedAfterAMaximisedPageAndClose)
{
  Command(34501);  // no page: says so
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"当前无可关闭窗口"));
  Command(57648);
  CMPIChildFrame* first = frame->GetActivePage();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsMaximizedPage());
  ASSERT_NE(frame->GetActiveMainView(), nullptr);
  EXPECT_EQ(ActiveContainer().GetIoViewCount(), 1);  // the default page holds a view
  Command(57648);
  CMPIChildFrame* second = frame->GetActivePage();
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->IsMaximizedPage());
  EXPECT_EQ(frame->GetPageCount(), 2);
  Command(34501);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetPageCount(), 1);
}

TEST_F(MainFramePagesTest, SplitCloseAndZoomThroughTheCommands)
{
  Command(57648);
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  CTavrinView* root = frame->GetActiveMainView();
  Command(34011);  // add a view on the right
  auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  CTavrinView* right = frame->GetActiveMainView();
  EXPECT_EQ(split->GetPane(0), root);
  EXPECT_EQ(split->GetPane(1), right);
  Command(33357);  // the new view goes into the new (active) pane
  EXPECT_EQ(right->GetIoViewManager().GetIoViewCount(), 1);

  Command(34005);  // zoom
  EXPECT_TRUE(page->IsViewMaximized());
  EXPECT_EQ(page->GetMaximizedView(), right);
  Command(34005);  // and back
  EXPECT_FALSE(page->IsViewMaximized());
  EXPECT_EQ(page->GetMaximizedView(), nullptr);

  // The minimum-size lock records the pane's size, reaches the page file and clears again.
  Command(46001);
  CRect size;
  right->GetWindowRect(&size);
  EXPECT_TRUE(right->m_bMinMax);
  EXPECT_EQ(right->m_ptMinTrackSize, CPoint(size.Width(), size.Height()));
  MINMAXINFO info = {};
  right->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
  EXPECT_EQ(info.ptMinTrackSize.x, size.Width());
  CString minX;
  minX.Format(L"bMinMax=\"1\"  MinX=\"%d\"", size.Width());
  EXPECT_GE(page->ToXml(0).Find(minX), 0);
  Command(46001);
  EXPECT_FALSE(right->m_bMinMax);
  EXPECT_EQ(right->m_ptMinTrackSize, CPoint(0, 0));

  Command(34012);  // close the active pane
  EXPECT_EQ(page->GetLayoutRoot(), root);
  EXPECT_EQ(frame->GetActiveMainView(), root);
}

// 锁定子窗口大小 (46001) is offered while the active pane's lock is on, or while another pane of the page fills
// it; a pane of a page shown whole, or the pane that fills the page, does not offer it; it is checked while on.
TEST_F(MainFramePagesTest, TheMinimumSizeLockIsOfferedWhileOnOrWhileAnotherPaneFillsThePage)
{
  Command(57648);
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  CTavrinView* left = frame->GetActiveMainView();
  Command(34011);
  CTavrinView* right = frame->GetActiveMainView();
  ASSERT_NE(right, left);
  auto update = [&] {
    CCmdUI ui(46001, FALSE, FALSE, CString());
    frame->OnUpdateCmdUI(&ui);
    return std::make_pair(ui.m_bEnabled != FALSE, ui.m_nCheck);
  };
  struct Case
  {
    const char* state;
    std::function<void()> enter, leave;
    bool enabled;
    int check;
  };
  const Case cases[] = {
      {"the page shown whole", [] {}, [] {}, false, 0},
      {"the lock on", [&] { Command(46001); }, [&] { Command(46001); }, true, 1},
      {"the other pane fills the page", [&] { frame->ToggleMaximizeView(left); }, [&] { frame->ToggleMaximizeView(left); },
       true, 0},
      {"this pane fills the page", [&] { frame->ToggleMaximizeView(right); },
       [&] { frame->ToggleMaximizeView(right); }, false, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.state);
    c.enter();
    ASSERT_EQ(frame->GetActiveMainView(), right);
    EXPECT_EQ(update(), std::make_pair(c.enabled, c.check));
    c.leave();
  }
}

TEST_F(MainFramePagesTest, KeysZoomWithF7AndCloseThePageWithCtrlF4)
{
  Command(57648);
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  Command(34010);
  CIoViewBase* view = frame->GetActiveIoView();
  if (!view)
  {
    Command(33352);
    view = frame->GetActiveIoView();
  }
  ASSERT_NE(view, nullptr);
  view->SetFocus();
  QTest::keyClick(view->GetWidget(), Qt::Key_F7);
  EXPECT_TRUE(page->IsViewMaximized());
  QTest::keyClick(view->GetWidget(), Qt::Key_F7);
  EXPECT_FALSE(page->IsViewMaximized());
  QTest::keyClick(view->GetWidget(), Qt::Key_F4, Qt::ControlModifier);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetPageCount(), 0);
}

TEST_F(MainFramePagesTest, PageRangeSpreadsToOnePageAndNewViewsTakeThePageFace)
{
  Command(57648);
  CMPIChildFrame* first = frame->GetActivePage();
  CIoViewBase* inFirst = frame->GetActiveIoView();
  Command(57648);
  CIoViewBase* inSecond = frame->GetActiveIoView();
  ASSERT_NE(inFirst, nullptr);
  ASSERT_NE(inSecond, nullptr);
  store.FaceEffectRange = EFERSameChildFrame;
  std::vector<COLORREF> colours(ESCCount, RGB(9, 8, 7));
  store.SetCurColors(colours.data());
  const COLORREF secondBefore = inSecond->GetIoViewColor(ESCBackground);
  frame->SpreadFaceChange(UM_MainFrame_ColorChanged, inFirst);
  CFaceScheme::T_ChildFrameFaceObject face;
  ASSERT_TRUE(store.GetChildFrameFace(first, face));
  EXPECT_EQ(face.Colors[ESCBackground], RGB(9, 8, 7));
  EXPECT_EQ(inSecond->GetIoViewColor(ESCBackground), secondBefore);  // another page: untouched
  // A new view in the first page starts with the page's face.
  frame->MDIActivate(first);
  iotest::DrainPosted();
  ASSERT_EQ(frame->GetActivePage(), first);
  CIoViewBase* added = frame->CreateIoView(33352, TRUE, nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(CMPIChildFrame::FindPageOf(added), first);
  EXPECT_EQ(added->GetIoViewColor(ESCBackground), RGB(9, 8, 7));
  // A font change then stores the fonts as the page's face and leaves its colours as they were.
  std::vector<COLORREF> others(ESCCount, RGB(1, 2, 3));
  store.SetCurColors(others.data());
  T_SysFont fonts[ESFCount];
  for (T_SysFont& f : fonts) f.lfHeight = -31;
  store.SetCurFonts(fonts);
  frame->SpreadFaceChange(UM_MainFrame_FontChanged, inFirst);
  ASSERT_TRUE(store.GetChildFrameFace(first, face));
  EXPECT_EQ(face.Colors[ESCBackground], RGB(9, 8, 7));
  EXPECT_EQ(face.Fonts[ESFText].lfHeight, -31);
  store.FaceEffectRange = EFERSingleIoView;
}

TEST_F(MainFramePagesTest, RecentListKeepsTenLatestFirst)
{
  // The list keeps addresses only: twelve distinct ones stand for twelve merchandise.
  std::vector<char> storage(12);
  std::vector<CMerch*> merchs;
  for (char& c : storage) merchs.push_back(reinterpret_cast<CMerch*>(&c));
  for (CMerch* m : merchs) frame->AddRecentMerch(m);
  ASSERT_EQ((int)frame->GetRecentMerchs().size(), CMainFrame::KRecentMerchCount);
  EXPECT_EQ(frame->GetRecentMerchs().front(), merchs[11]);
  EXPECT_EQ(frame->GetRecentMerchs().back(), merchs[2]);  // the oldest two dropped
  frame->AddRecentMerch(merchs[5]);                      // a listed one moves to the front
  EXPECT_EQ(frame->GetRecentMerchs().front(), merchs[5]);
  EXPECT_EQ((int)frame->GetRecentMerchs().size(), CMainFrame::KRecentMerchCount);
  EXPECT_EQ(std::count(frame->GetRecentMerchs().begin(), frame->GetRecentMerchs().end(), merchs[5]), 1);
}

TEST_F(MainFramePagesTest, EmptyMainViewMenuSplitsThroughTheFrame)
{
  Command(57648);
  CIoViewManager& container = ActiveContainer();
  CTavrinView* main = frame->GetActiveMainView();
  container.SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);  // now empty
  ASSERT_EQ(container.GetIoViewCount(), 0);
  std::vector<UINT> ids;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    {
      ids.push_back(menu.GetMenuItemID(i));
      if (CMenu* sub = menu.GetSubMenu(i))
        for (int j = 0; j < sub->GetMenuItemCount(); ++j) ids.push_back(sub->GetMenuItemID(j));
    }
    return 34011;
  });
  QTest::mouseClick(main->GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
  iotest::DrainPosted();
  platform::SetPopupMenuHook(nullptr);
  for (UINT id : {46988u, 34008u, 34009u, 34010u, 34011u, 34012u, 32779u})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  // The chosen split reached the frame: the empty view now shares its page.
  EXPECT_NE(dynamic_cast<CBiSplitterWnd*>(frame->GetActivePage()->GetLayoutRoot()), nullptr);
}

TEST_F(MainFramePagesTest, PageAreaShowsTheBuiltInBackgroundWithoutAPicture)
{
  iotest::DrainPosted();
  ASSERT_NE(frame->m_wndMDIClient, nullptr);
  ASSERT_EQ(frame->m_wndMDIClient->GetBackgroundImage(), nullptr);  // no image folder here
  CRect area;
  frame->m_wndMDIClient->GetWindowRect(&area);
  frame->ScreenToClient(&area);
  ASSERT_FALSE(area.IsRectEmpty());
  const QImage picture = frame->GetWidget()->grab().toImage();
  const COLORREF top = CMDIClientEx::KTopColor;
  EXPECT_EQ(picture.pixelColor(area.left + 5, area.top + 1), QColor(GetRValue(top), GetGValue(top), GetBValue(top)));
}

TEST_F(MainFramePagesTest, RenderedFrameWithASplitPageAndATabbedPage)
{
  Command(57648);
  CMPIChildFrame* tabbed = frame->GetActivePage();
  tabbed->InsertViewToLayout(frame->GetActiveMainView(), ELITab, 0.5);
  Command(57648);
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, tabbed);
  Command(34010);  // a pane on the left
  Command(33352);
  iotest::DrainPosted();
  // The active main view is framed in the face scheme's colour.
  store.SetActiveFrameColor(RGB(0x12, 0x9A, 0xE0));
  frame->GetActiveMainView()->Invalidate(FALSE);
  const QImage picture = frame->GetWidget()->grab().toImage();
  picture.save(QString::fromStdString(iotest::PngPath("ioview_frame_pages.png")));
  // The active main view's frame colour along its top edge.
  CTavrinView* active = frame->GetActiveMainView();
  CRect rc;
  active->GetWindowRect(&rc);
  frame->ScreenToClient(&rc);
  const QColor expected(0x12, 0x9A, 0xE0);
  EXPECT_EQ(picture.pixelColor(rc.left + rc.Width() / 2, rc.top), expected);
  EXPECT_EQ(picture.pixelColor(rc.left, rc.top + rc.Height() / 2), expected);
  // The splitter bar between the two panes is not the view's frame.
  auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  CRect bar = split->GetBarRect();
  split->ClientToScreen(&bar);
  frame->ScreenToClient(&bar);
  if (bar.Width() > 0)
  {
    EXPECT_NE(picture.pixelColor(bar.CenterPoint().x, bar.CenterPoint().y), expected);
  }
}

// A K-line chart made by command shows one bar per 15 pixels of its main view at its first merchandise, even
// past the 450 a later merchandise change caps it at; a chart read from a page file keeps its saved count.
TEST_F(MainFramePagesTest, AKLineMadeByCommandShowsABarPerFifteenPixelsOfItsMainView)
{
  struct T_Case
  {
    int frameWidth;
  };
  for (const T_Case& c : {T_Case{1000}, T_Case{8000}}) {
    frame->MoveWindow(0, 0, c.frameWidth, 760);
    Command(57648);  // a new page, maximised
    CTavrinView* main = frame->GetActiveMainView();
    ASSERT_NE(main, nullptr);
    CRect rc;
    main->GetClientRect(&rc);
    if (c.frameWidth > 7000) {
      EXPECT_GT(rc.Width() / 15, 450);
    }
    auto* kline = dynamic_cast<CIoViewKLine*>(frame->CreateIoView(33351, TRUE, nullptr));
    ASSERT_NE(kline, nullptr);
    if (!kline->GetMerch()) kline->OnVDataMerchChanged(0, L"600001", hub.Merch(0, L"600001"));
    EXPECT_EQ(kline->GetNodeNumber(), std::clamp((int)rc.Width() / 15, 10, 10000)) << c.frameWidth << " " << rc.Width();
    // The next merchandise caps the count at 450.
    kline->OnVDataMerchChanged(0, L"600002", hub.Merch(0, L"600002"));
    EXPECT_EQ(kline->GetNodeNumber(), std::min(450, std::clamp((int)rc.Width() / 15, 10, 10000)));
    Command(34501);
    iotest::DrainPosted();
  }
}

}  // namespace
