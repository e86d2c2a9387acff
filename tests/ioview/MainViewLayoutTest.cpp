// The main view's splits (by command, with the size and zoom refusals, and by dragging from an edge of the
// page with QTest mouse events) and the layout dialog on a real frame: its rows, adding and removing views
// by check mark, the group drop-down under lock mode, following the active main view and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "controls/BiSplitterWnd.h"
#include "controls/menu/NewMenu.h"
#include "controls/tabs/TabSplitWnd.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewSort20.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/MessageBox.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/AdjustViewLayoutDlg.h"

namespace {

class MainViewLayoutTest : public ::testing::Test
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
    Command(57648);
    page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    main = frame->GetActiveMainView();
    ASSERT_NE(main, nullptr);
    iotest::DrainPosted();
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); }
  CAdjustViewLayoutDlg* Dialog() { return dynamic_cast<CAdjustViewLayoutDlg*>(frame->GetLayoutDialog()); }
  int RowOf(CAdjustViewLayoutDlg* dialog, int cmd)
  {
    for (int i = 0; i < dialog->GetViewList().GetItemCount(); ++i)
      if (dialog->GetRowCmdId(i) == cmd) return i;
    return -1;
  }
  // A mouse move straight to the widget (QTest's moves go through the screen, where another window of an
  // earlier test may lie on top).
  static void Move(QWidget* widget, QPoint at)
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }
  CSize ClientSize(CWnd* wnd)
  {
    CRect rc;
    wnd->GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
  }

  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  std::vector<CString> boxes;
  CMPIChildFrame* page = nullptr;
  CTavrinView* main = nullptr;
};

// ---- splits by command ----

TEST_F(MainViewLayoutTest, SplitCommandsRefuseViewsOf100PixelsAndAcceptTabsAtAnySize)
{
  const CString small = L"视图尺寸过小,不能切分!";
  for (UINT id : {32773u, 32774u})
  {
    main->MoveWindow(0, 0, 100, 300);
    main->SendMessage(WM_COMMAND, id, 0);
    ASSERT_EQ(boxes.size(), 1u) << id;
    EXPECT_EQ(boxes.back(), small);
    EXPECT_EQ(page->GetLayoutRoot(), main);
    boxes.clear();
    main->MoveWindow(0, 0, 101, 300);
    main->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(boxes.empty()) << id;
    auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
    ASSERT_NE(split, nullptr) << id;
    // 32773 puts the new view on the right, 32774 on the left.
    EXPECT_EQ(split->GetPane(id == 32773 ? 0 : 1), main) << id;
    page->DelIoViewFromLayout(frame->GetActiveMainView());
    iotest::DrainPosted();
    ASSERT_EQ(page->GetLayoutRoot(), main);
  }
  // Above and below look at the height.
  main->MoveWindow(0, 0, 400, 100);
  main->SendMessage(WM_COMMAND, 32775, 0);
  EXPECT_EQ(boxes.size(), 1u);
  // A new tab has no size rule.
  main->MoveWindow(0, 0, 40, 40);
  boxes.clear();
  main->SendMessage(WM_COMMAND, 32777, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(dynamic_cast<CTabSplitWnd*>(page->GetLayoutRoot()), nullptr);
}

TEST_F(MainViewLayoutTest, NoSplitWhileThePageIsZoomed)
{
  Command(34011);
  CTavrinView* right = frame->GetActiveMainView();
  ASSERT_NE(right, main);
  Command(34005);
  ASSERT_TRUE(page->IsViewMaximized());
  boxes.clear();
  EXPECT_EQ(right->SplitView(ELIBottom, 0.5), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"最大化时, 不允许再切分时图"));
}

// ---- the empty-view hint, the frame and activation ----

// The columns and rows of a main view's picture that hold a pixel of the colour.
struct T_InkBox
{
  int left = -1, top = -1, right = -1, bottom = -1;
};

T_InkBox FindInk(const QImage& shot, QColor colour, int border)
{
  T_InkBox box;
  const qreal ratio = shot.devicePixelRatio();
  const int w = int(shot.width() / ratio), h = int(shot.height() / ratio);
  for (int y = border; y < h - border; ++y)
    for (int x = border; x < w - border; ++x)
      if (QColor(shot.pixel(int(x * ratio), int(y * ratio))) == colour)
      {
        if (box.left < 0 || x < box.left) box.left = x;
        if (box.top < 0) box.top = y;
        box.right = std::max(box.right, x);
        box.bottom = y;
      }
  return box;
}

TEST_F(MainViewLayoutTest, EmptyViewShowsTheHintInTheInverseOfItsBackgroundAndTheFramesInTheFaceColours)
{
  main->m_clrBk = RGB(0x20, 0x40, 0x60);
  Command(34011);  // a main view on the right, split off the first: it takes the first one's background
  CTavrinView* right = frame->GetActiveMainView();
  ASSERT_NE(right, main);
  EXPECT_EQ(right->m_clrBk, main->m_clrBk);
  // The frames in the face scheme's colours (set after the activated views handed in their own).
  CFaceScheme::Instance()->SetActiveFrameColor(RGB(0x12, 0x9A, 0xE0));
  CFaceScheme::Instance()->SetSpliterColor(RGB(0x33, 0x66, 0x99));
  right->RedrawEmptyHint();
  main->RedrawEmptyHint();
  struct Case
  {
    const char* name;
    bool zoomed;
  } cases[] = {{"normal", false}, {"zoomed", true}};
  T_InkBox ink[2];
  for (int i = 0; i < 2; ++i)
  {
    if (cases[i].zoomed) Command(34005);
    ASSERT_EQ(page->IsViewMaximized(), cases[i].zoomed ? TRUE : FALSE);
    iotest::DrainPosted();
    const QImage shot = right->GetWidget()->grab().toImage();
    shot.save(QString::fromStdString(iotest::PngPath(std::string("main_view_empty_hint_") + cases[i].name + ".png")));
    const qreal ratio = shot.devicePixelRatio();
    const CSize size = ClientSize(right);
    // Background in the view's colour, the frame of the page's active main view in the face's colour.
    EXPECT_EQ(QColor(shot.pixel(int((size.cx - 8) * ratio), int((size.cy - 8) * ratio))), QColor(0x20, 0x40, 0x60))
        << cases[i].name;
    EXPECT_EQ(QColor(shot.pixel(int(size.cx / 2 * ratio), 0)), QColor(0x12, 0x9A, 0xE0)) << cases[i].name;
    const COLORREF inverse = CFaceScheme::GetReverseColor(RGB(0x20, 0x40, 0x60));
    ink[i] = FindInk(shot, QColor(GetRValue(inverse), GetGValue(inverse), GetBValue(inverse)), 1);
    ASSERT_GE(ink[i].left, 7) << cases[i].name;  // the text starts 7 pixels in from the left and 5 from the top
    EXPECT_GE(ink[i].top, 5) << cases[i].name;
  }
  // While zoomed the user is first sent to the page settings: a longer line than the plain hint.
  EXPECT_GT(ink[1].right - ink[1].left, 2 * (ink[0].right - ink[0].left));
  Command(34005);
  ASSERT_FALSE(page->IsViewMaximized());
  // The page's other main view is framed in the splitter colour.
  iotest::DrainPosted();
  const QImage other = main->GetWidget()->grab().toImage();
  const CSize size = ClientSize(main);
  EXPECT_EQ(QColor(other.pixel(int(size.cx / 2 * other.devicePixelRatio()), 0)), QColor(0x33, 0x66, 0x99));
}

// The container's tab bar wears the faces of the view last told of its activation or deactivation: the strip in
// the view's background, the captions in its splitter colour, the current caption in its active-frame colour.
// A click on a tab tells the views in their order, the shown one activated and the others deactivated, so the
// last view's faces stay on the bar whichever tab is shown.
TEST_F(MainViewLayoutTest, TabBarTakesTheFacesOfTheViewLastToldOfItsState)
{
  ASSERT_NE(frame->CreateIoView(33357, TRUE, nullptr), nullptr);
  CIoViewManager& container = main->GetIoViewManager();
  ASSERT_GE(container.GetIoViewCount(), 2);
  CIoViewBase* report = container.GetIoView(0);
  CIoViewBase* quote = container.GetIoView(1);
  struct Faces
  {
    CIoViewBase* view;
    COLORREF frame, back, spliter;
  };
  const Faces faces[] = {{report, RGB(0xE0, 0x20, 0x20), RGB(0x10, 0x30, 0x50), RGB(0x90, 0xA0, 0xB0)},
                         {quote, RGB(0xF0, 0xD0, 0x10), RGB(0x08, 0x08, 0x08), RGB(0x60, 0xC0, 0x60)}};
  for (const Faces& f : faces) {
    f.view->SetIoViewColor(ESCAcWinFrame, f.frame);
    f.view->SetIoViewColor(ESCBackground, f.back);
    f.view->SetIoViewColor(ESCSpliter, f.spliter);
  }
  container.SetViewTab(4);
  main->MoveWindow(0, 0, 600, 400);
  iotest::DrainPosted();
  CGuiTabWnd& bar = container.GetTabWnd();
  ASSERT_TRUE(bar.IsWindowVisible());
  const auto count = [](const QImage& shot, const CRect& rc, COLORREF c) {
    const QColor colour(GetRValue(c), GetGValue(c), GetBValue(c));
    const qreal ratio = shot.devicePixelRatio();
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (QColor(shot.pixel(int(x * ratio), int(y * ratio))) == colour) ++n;
    return n;
  };
  for (int shown : {0, 1}) {
    // A click on the tab, as the user switches.
    CRect tab;
    ASSERT_TRUE(bar.GetTabRect(&tab, shown));
    QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(tab.CenterPoint().x, tab.CenterPoint().y));
    iotest::DrainPosted();
    ASSERT_EQ(container.GetCurTab(), shown);
    const Faces& f = faces[1];
    const QImage shot = bar.GetWidget()->grab().toImage();
    shot.save(QString::fromStdString(iotest::PngPath("container_tab_bar_faces_" + std::to_string(shown) + ".png")));
    CRect client;
    bar.GetClientRect(&client);
    // The strip's background shows outside the tabs' bevelled corners.
    EXPECT_GT(count(shot, client, f.back), 0) << shown;
    CRect other;
    ASSERT_TRUE(bar.GetTabRect(&other, 1 - shown));
    EXPECT_GT(count(shot, tab, f.frame), 0) << shown;
    EXPECT_EQ(count(shot, tab, f.spliter), 0) << shown;
    EXPECT_GT(count(shot, other, f.spliter), 0) << shown;
    EXPECT_EQ(count(shot, other, f.frame), 0) << shown;
  }
}

TEST_F(MainViewLayoutTest, ActivatingAMainViewByTheMouseSetsThePageTitle)
{
  Command(33357);
  CIoViewBase* view = main->GetIoViewManager().GetActiveIoView();
  ASSERT_NE(view, nullptr);
  const CString name = CIoViewManager::GetIoViewObject(view)->m_StrLongName;
  Command(34011);  // an empty main view on the right takes the activation
  CTavrinView* right = frame->GetActiveMainView();
  ASSERT_NE(right, main);
  page->SetChildFrameTitle(L"stale", FALSE);
  CRect rc;
  view->GetClientRect(&rc);
  QTest::mouseClick(view->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(rc.Width() / 2, rc.Height() / 2));
  iotest::DrainPosted();
  ASSERT_EQ(frame->GetActiveMainView(), main);
  EXPECT_EQ(page->GetChildFrameTitle().Find(name), 0) << platform::WideToUtf8(page->GetChildFrameTitle().GetString());
}

TEST_F(MainViewLayoutTest, CollapsingAPaneSuspendsItsMainViewAndItsViewsUntilItIsShownAgain)
{
  Command(33357);
  CIoViewBase* view = main->GetIoViewManager().GetActiveIoView();
  ASSERT_NE(view, nullptr);
  Command(34011);
  auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  const int pane = split->GetPaneIndex(main);
  ASSERT_GE(pane, 0);
  split->HidePane(pane);
  EXPECT_TRUE(main->IsSuspended());
  EXPECT_TRUE(view->IsHideInCollapsedPane());
  EXPECT_FALSE(frame->GetActiveMainView()->IsSuspended());  // the pane still shown
  split->ShowPane(pane);
  EXPECT_FALSE(main->IsSuspended());
  EXPECT_FALSE(view->IsHideInCollapsedPane());
}

// The page has no split lock: the lock command changes nothing, and the views' menus keep their layout entries.
TEST_F(MainViewLayoutTest, ViewMenusKeepTheLayoutEntriesWhateverTheLockCommandSays)
{
  Command(33357);
  CIoViewBase* view = main->GetIoViewManager().GetActiveIoView();
  ASSERT_NE(view, nullptr);
  // The ids of a menu and of its popups' items, with -1 for a popup.
  std::function<void(const CMenu&, std::vector<int>&)> collect = [&](const CMenu& menu, std::vector<int>& out) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    {
      out.push_back((int)menu.GetMenuItemID(i));
      if (CMenu* sub = menu.GetSubMenu(i)) collect(*sub, out);
    }
  };
  auto has = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    Command(35166);  // 锁定页面设置
    EXPECT_FALSE(page->IsLockSplit());
    EXPECT_FALSE(view->IsLockSplit());
    std::vector<int> shown;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      collect(menu, shown);
      return 0;
    });
    view->ShowDefaultMenu();
    platform::SetPopupMenuHook(nullptr);
    for (int id : {34013, 34008, 46969}) EXPECT_TRUE(has(shown, id)) << id;
    CNewMenu appended;
    appended.CreatePopupMenu();
    view->AppendIoViewMenu(&appended);
    std::vector<int> standard;
    collect(appended, standard);
    for (int id : {32779, 34012, 34013, 34008, 32780}) EXPECT_TRUE(has(standard, id)) << id;
    appended.DestroyMenu();
  }
}

TEST_F(MainViewLayoutTest, ClosingANestedPaneLeavesItsEmptySurvivorAsTheTargetOfTheNextView)
{
  Command(33357);
  Command(34011);  // main | right
  CTavrinView* right = frame->GetActiveMainView();
  Command(34009);  // main | (right / below)
  CTavrinView* below = frame->GetActiveMainView();
  ASSERT_NE(below, right);
  frame->SetTargetMainView(nullptr);
  Command(34012);  // close the active pane
  EXPECT_EQ(frame->GetActiveMainView(), right);
  EXPECT_EQ(frame->GetTargetMainView(), right);
}

// ---- splits by dragging an edge ----

TEST_F(MainViewLayoutTest, PressAtAnEdgeChoosesTheDragMode)
{
  const CSize size = ClientSize(main);
  struct Case
  {
    CPoint at;
    int mode;
  } cases[] = {
      {{1, size.cy / 2}, 2},                    // left edge
      {{size.cx - 2, size.cy / 2}, 1},          // right edge
      {{size.cx / 2, 1}, 4},                    // top edge
      {{size.cx / 2, size.cy - 2}, 3},          // bottom edge
      {{1, 1}, 4},                              // top-left corner: the top wins
      {{size.cx - 2, size.cy - 2}, 3},          // bottom-right corner: the bottom wins
      {{size.cx / 2, size.cy / 2}, 0},          // the middle: no drag
  };
  for (const Case& c : cases)
  {
    QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, platform::ToQPoint(c.at));
    EXPECT_EQ(main->GetDragMode(), c.mode) << c.at.x << "," << c.at.y;
    QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, platform::ToQPoint(c.at));
    EXPECT_FALSE(main->IsInSplitDrag());
  }
  EXPECT_EQ(page->GetLayoutRoot(), main);  // a release in place splits nothing
}

TEST_F(MainViewLayoutTest, PressInsideAViewOfTheContainerReachesTheMainView)
{
  Command(33357);
  CIoViewBase* view = main->GetIoViewManager().GetActiveIoView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetWindowRect(&rc);
  main->ScreenToClient(&rc);
  // The view starts one pixel in from the main view: its own x 0 is the page's x 1.
  QTest::mousePress(view->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(0, rc.Height() / 2));
  EXPECT_EQ(main->GetDragMode(), 2);
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(1, rc.Height() / 2));
  EXPECT_FALSE(main->IsInSplitDrag());
}

TEST_F(MainViewLayoutTest, ReleaseNeedsFiftyOnePixelsOnEachSide)
{
  const CSize size = ClientSize(main);
  const int y = size.cy / 2;
  // A drag from the right edge released at x 50 is valid to move over but splits nothing.
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  Move(main->GetWidget(), QPoint(40, y));
  EXPECT_FALSE(main->IsDragValid());
  EXPECT_EQ(main->GetLastSplitCursor(), 293u);
  Move(main->GetWidget(), QPoint(50, y));
  EXPECT_TRUE(main->IsDragValid());
  EXPECT_EQ(main->GetLastSplitCursor(), 291u);
  EXPECT_EQ(main->GetDragPoint(), CPoint(50, y));
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, y));
  EXPECT_EQ(page->GetLayoutRoot(), main);
  EXPECT_FALSE(main->IsInSplitDrag());

  // At 51 it splits: a new view on the right, pane 0 keeping 51 / W.
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  Move(main->GetWidget(), QPoint(51, y));
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(51, y));
  auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->GetPane(0), main);
  EXPECT_NEAR(split->GetScale(), 51.0 / size.cx, 1e-9);
  EXPECT_FALSE(main->IsInSplitDrag());
}

TEST_F(MainViewLayoutTest, TopDragSplitsAboveAndHoverShowsTheEdgeCursors)
{
  const CSize size = ClientSize(main);
  Move(main->GetWidget(), QPoint(1, size.cy / 2));
  EXPECT_TRUE(main->IsEdgeHover());
  EXPECT_EQ(main->GetLastSplitCursor(), 292u);
  Move(main->GetWidget(), QPoint(size.cx / 2, size.cy - 1));
  EXPECT_EQ(main->GetLastSplitCursor(), 290u);
  Move(main->GetWidget(), QPoint(size.cx / 2, size.cy / 2));
  EXPECT_FALSE(main->IsEdgeHover());

  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx / 2, 1));
  ASSERT_EQ(main->GetDragMode(), 4);
  Move(main->GetWidget(), QPoint(size.cx / 2, size.cy - 10));
  EXPECT_FALSE(main->IsDragValid());
  EXPECT_EQ(main->GetLastSplitCursor(), 295u);
  Move(main->GetWidget(), QPoint(size.cx / 2, 200));
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx / 2, 200));
  auto* split = dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->GetPane(1), main);  // the new view went above
  EXPECT_NEAR(split->GetScale(), 200.0 / size.cy, 1e-9);
}

TEST_F(MainViewLayoutTest, DragPreviewShowsTheLineOverTheHiddenContainer)
{
  const CSize size = ClientSize(main);
  const int y = size.cy / 2;
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  Move(main->GetWidget(), QPoint(300, y));
  EXPECT_FALSE(main->GetIoViewManager().IsWindowVisible());
  const QImage shot = main->GetWidget()->grab().toImage();
  shot.save(QString::fromStdString(iotest::PngPath("main_view_drag_preview.png")));
  const qreal ratio = shot.devicePixelRatio();
  // The view's background colour (white by default) with the line in its inverse.
  EXPECT_EQ(QColor(shot.pixel(int(300 * ratio), int(y * ratio))), QColor(Qt::black));
  EXPECT_EQ(QColor(shot.pixel(int(100 * ratio), int(y * ratio))), QColor(Qt::white));
  Move(main->GetWidget(), QPoint(size.cx - 2, y));
  EXPECT_FALSE(main->IsDragValid());
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  // Released back at the edge: nothing split, the container back.
  EXPECT_EQ(page->GetLayoutRoot(), main);
  EXPECT_TRUE(main->GetIoViewManager().IsWindowVisible());
}

TEST_F(MainViewLayoutTest, ViewsDrawLockedWhileADragRunsAndAgainOnceItEnds)
{
  Command(33377);
  auto* board = dynamic_cast<CIoViewSort20*>(main->GetIoViewManager().GetActiveIoView());
  ASSERT_NE(board, nullptr);
  iotest::DrainPosted();
  const CSize size = ClientSize(main);
  const int y = size.cy / 2;
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  Move(main->GetWidget(), QPoint(300, y));
  EXPECT_TRUE(board->IsParentInSplitDrag());
  board->UpdateGrid(nullptr);  // a price push while the preview covers the pane
  EXPECT_TRUE(board->IsRedrawLocked());
  Move(main->GetWidget(), QPoint(size.cx - 2, y));  // back at the edge: released there, nothing is split
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  EXPECT_FALSE(board->IsParentInSplitDrag());
  EXPECT_FALSE(board->IsRedrawLocked());

  // The frame losing the activation ends a drag that is under way.
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx - 2, y));
  Move(main->GetWidget(), QPoint(300, y));
  ASSERT_TRUE(main->IsInSplitDrag());
  frame->SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  EXPECT_FALSE(main->IsInSplitDrag());
  EXPECT_TRUE(main->GetIoViewManager().IsWindowVisible());
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(300, y));
  EXPECT_EQ(page->GetLayoutRoot(), main);
}

// The main view taking the focus activates its container: a fourth view given to the pane goes then, the
// first added with it, and the frame is told the view shown.
TEST_F(MainViewLayoutTest, TheMainViewTakingTheFocusActivatesItsContainer)
{
  CIoViewManager& container = main->GetIoViewManager();
  ASSERT_EQ(container.GetMaxIoViews(), 3);
  for (int cmd : {33357, 33377, 33351})
  {
    if (container.GetIoViewCount() >= 4) break;
    ASSERT_NE(frame->CreateIoView(cmd, FALSE, &container), nullptr) << cmd;
  }
  ASSERT_EQ(container.GetIoViewCount(), 4);
  CIoViewBase* first = container.GetIoView(0);
  container.SelectIoView(3);
  frame->SetFocus();
  iotest::DrainPosted();
  ASSERT_EQ(container.GetIoViewCount(), 4);  // nothing activated the container since
  main->SetFocus();
  iotest::DrainPosted();
  EXPECT_EQ(container.GetIoViewCount(), 3);
  EXPECT_EQ(container.GetTabCount(), 3);
  EXPECT_EQ(container.FindIoView(first), -1);
  EXPECT_EQ(frame->GetActiveIoView(), container.GetActiveIoView());
}

TEST_F(MainViewLayoutTest, BottomZoneLiesAboveAShownTabBar)
{
  main->SendMessage(WM_COMMAND, 32777, 0);
  auto* tabs = dynamic_cast<CTabSplitWnd*>(page->GetLayoutRoot());
  ASSERT_NE(tabs, nullptr);
  tabs->SwitchToTab(0);
  iotest::DrainPosted();
  ASSERT_TRUE(main->IsWindowVisible());
  CRect bar;
  tabs->m_wndTab.GetWindowRect(&bar);
  ASSERT_GT(bar.Height(), 3);
  const CSize size = ClientSize(main);
  // The main view ends where the tab bar starts: its last rows are the bottom edge.
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx / 2, size.cy - 2));
  EXPECT_EQ(main->GetDragMode(), 3);
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx / 2, size.cy - 2));
  QTest::mousePress(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx / 2, size.cy - 8));
  EXPECT_EQ(main->GetDragMode(), 0);
  QTest::mouseRelease(main->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(size.cx / 2, size.cy - 8));
}

TEST_F(MainViewLayoutTest, NoHoverNoDragWhileZoomed)
{
  Command(34011);
  Command(34005);
  CTavrinView* zoomed = frame->GetActiveMainView();
  ASSERT_TRUE(page->IsViewMaximized());
  const CSize size = ClientSize(zoomed);
  Move(zoomed->GetWidget(), QPoint(1, size.cy / 2));
  EXPECT_FALSE(zoomed->IsEdgeHover());
  QTest::mousePress(zoomed->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(1, size.cy / 2));
  EXPECT_EQ(zoomed->GetDragMode(), 0);
  QTest::mouseRelease(zoomed->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(1, size.cy / 2));
}

// ---- the layout dialog ----

TEST_F(MainViewLayoutTest, LayoutDialogListsEveryTypeButTheMerchandiseList)
{
  Command(32779);
  CAdjustViewLayoutDlg* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->GetCurrentView(), main);
  Command(32779);  // one at a time
  EXPECT_EQ(Dialog(), dialog);
  CListCtrl& list = dialog->GetViewList();
  // The 21 types of the table but the merchandise list: 20 rows.
  ASSERT_EQ(list.GetItemCount(), 20);
  int row = 0;
  for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
  {
    const T_IoViewObject* object = CIoViewManager::GetIoViewObjectByIndex(i);
    if (object->m_iCmdId == 33385) continue;
    EXPECT_EQ(dialog->GetRowCmdId(row), object->m_iCmdId);
    EXPECT_EQ(list.GetItemText(row, 0), object->m_StrLongName);
    ++row;
  }
  // Neither the merchandise list nor the types found by command only (the time-sharing chart, the period ranking,
  // the arbitrage views) have a row.
  for (int cmd : {33385, 33350, 33369, 33371, 33372, 33373}) EXPECT_EQ(RowOf(dialog, cmd), -1) << cmd;
  dialog->GetWidget()->grab().save(QString::fromStdString(iotest::PngPath("layout_dialog.png")));
  // The default page's time-sharing chart checks no row; a quote report added to the pane checks its own.
  for (int i = 0; i < list.GetItemCount(); ++i) EXPECT_FALSE(list.GetCheck(i)) << i;
  Command(33357);
  dialog->SetCurrentView(main);
  const int marked = RowOf(dialog, 33357);
  ASSERT_GE(marked, 0);
  for (int i = 0; i < list.GetItemCount(); ++i) EXPECT_EQ(list.GetCheck(i) != FALSE, i == marked) << i;
  // Esc closes it; the frame forgets it.
  dialog->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  dialog->SendMessage(WM_CLOSE, 0, 0);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetLayoutDialog(), nullptr);
}

TEST_F(MainViewLayoutTest, CheckingAddsAndClearingRemovesViews)
{
  Command(32779);
  CAdjustViewLayoutDlg* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  CIoViewManager& container = main->GetIoViewManager();
  CListCtrl& list = dialog->GetViewList();
  const int before = container.GetIoViewCount();
  const int rowA = RowOf(dialog, 33357), rowB = RowOf(dialog, 33374), rowC = RowOf(dialog, 33355);
  ASSERT_GE(rowA, 0);
  ASSERT_GE(rowB, 0);
  ASSERT_GE(rowC, 0);
  list.SetCheck(rowA, TRUE);
  list.SetCheck(rowB, TRUE);
  list.SetCheck(rowC, TRUE);
  ASSERT_EQ(container.GetIoViewCount(), before + 3);
  EXPECT_TRUE(list.GetCheck(rowA) && list.GetCheck(rowB) && list.GetCheck(rowC));
  // A type the container holds already adds nothing.
  CIoViewBase* existing = container.GetActiveIoView();
  const int rowExisting = RowOf(dialog, CIoViewManager::GetIoViewObject(existing)->m_iCmdId);
  list.SetCheck(rowExisting, FALSE);
  list.SetCheck(rowExisting, TRUE);
  EXPECT_EQ(container.GetIoViewCount(), before + 3);
  EXPECT_TRUE(list.GetCheck(rowExisting));

  // Clearing the middle type removes it; the last view left becomes current.
  list.SetCheck(rowB, FALSE);
  const CString typeB = CIoViewManager::GetIoViewStringByCmd(33374);
  ASSERT_EQ(container.GetIoViewCount(), before + 2);
  for (int i = 0; i < container.GetIoViewCount(); ++i)
    EXPECT_NE(CIoViewManager::GetIoViewString(container.GetIoView(i)), typeB);
  EXPECT_EQ(container.GetCurTab(), container.GetIoViewCount() - 1);
  EXPECT_FALSE(list.GetCheck(rowB));
  EXPECT_TRUE(list.GetCheck(rowA) && list.GetCheck(rowC));
  // A selection change rebuilds the marks from the container, never adds.
  list.SetItemState(rowB, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_FALSE(list.GetCheck(rowB));
  EXPECT_EQ(container.GetIoViewCount(), before + 2);
}

TEST_F(MainViewLayoutTest, GroupDropDownFollowsLockModeAndSetsTheGroup)
{
  Command(32779);
  CAdjustViewLayoutDlg* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  CComboBox& combo = dialog->GetGroupCombo();
  ASSERT_EQ(combo.GetCount(), 17);
  CString text;
  combo.GetLBText(0, text);
  EXPECT_EQ(text, CString(L"无分组"));
  combo.GetLBText(16, text);
  EXPECT_EQ(text, CString(L"16"));
  EXPECT_FALSE(combo.IsWindowEnabled());
  frame->SetLockMode(TRUE);
  EXPECT_TRUE(combo.IsWindowEnabled());
  combo.SetCurSel(5);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CAdjustViewLayoutDlg::IDC_GROUP, CBN_SELCHANGE), (LPARAM)combo.m_hWnd);
  EXPECT_EQ(main->GetIoViewManager().GetGroupId(), 5);
  frame->SetLockMode(FALSE);
  EXPECT_FALSE(combo.IsWindowEnabled());
}

TEST_F(MainViewLayoutTest, DialogFollowsTheActiveMainViewAndClosesWhenOneGoes)
{
  Command(32779);
  CAdjustViewLayoutDlg* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  // The split button adds a main view on the right, which becomes active and is shown.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CAdjustViewLayoutDlg::IDC_ADD_RIGHT, BN_CLICKED), 0);
  CTavrinView* right = frame->GetActiveMainView();
  ASSERT_NE(right, main);
  ASSERT_NE(dynamic_cast<CBiSplitterWnd*>(page->GetLayoutRoot()), nullptr);
  EXPECT_EQ(dialog->GetCurrentView(), right);
  page->SetActiveMainView(main);
  EXPECT_EQ(dialog->GetCurrentView(), main);
  // Adding goes into the shown main view.
  dialog->GetViewList().SetCheck(RowOf(dialog, 33357), TRUE);
  EXPECT_EQ(main->GetIoViewManager().GetIoViewCount(), 2);
  EXPECT_EQ(right->GetIoViewManager().GetIoViewCount(), 0);
  // Closing the other pane (not the shown one) closes the dialog too.
  page->DelIoViewFromLayout(right);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetLayoutDialog(), nullptr);
  // And the command opens a new one at once.
  Command(32779);
  EXPECT_NE(frame->GetLayoutDialog(), nullptr);
}

TEST_F(MainViewLayoutTest, DeleteButtonRemovesTheCurrentView)
{
  Command(33357);
  Command(32779);
  CAdjustViewLayoutDlg* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  const int count = main->GetIoViewManager().GetIoViewCount();
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CAdjustViewLayoutDlg::IDC_DELETE_VIEW, BN_CLICKED), 0);
  iotest::DrainPosted();
  EXPECT_EQ(main->GetIoViewManager().GetIoViewCount(), count - 1);
}

// ---- keys ----

TEST_F(MainViewLayoutTest, RoutingSwitchOffPassesTheFrameKeysOn)
{
  MSG altF4 = {frame->m_hWnd, WM_SYSKEYDOWN, VK_F4, 0};
  MSG esc = {frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  AfxGetTavrinApp()->m_bKeyRouting = FALSE;
  EXPECT_FALSE(frame->PreTranslateMessage(&altF4));
  EXPECT_FALSE(frame->PreTranslateMessage(&esc));
  EXPECT_TRUE(boxes.empty());
  AfxGetTavrinApp()->m_bKeyRouting = TRUE;
  // On, Alt+F4 asks whether to quit (the hook says no) and Esc is the frame's.
  EXPECT_TRUE(frame->PreTranslateMessage(&altF4));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(frame->PreTranslateMessage(&esc));
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
}

TEST_F(MainViewLayoutTest, KeyboardWizardOwnerFallsBackToTheFrameWithMode6)
{
  frame->SetKeyboardWizardOwner(main, 2);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), main);
  EXPECT_EQ(frame->GetKeyboardWizardMode(), 2);
  frame->SetKeyboardWizardOwner(nullptr, 3);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), frame.get());
  EXPECT_EQ(frame->GetKeyboardWizardMode(), 6);
  frame->LockKeyboardWizardOwner(TRUE);
  frame->SetKeyboardWizardOwner(main, 1);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), frame.get());
  frame->LockKeyboardWizardOwner(FALSE);
}

TEST_F(MainViewLayoutTest, FindMainViewStopsAtOtherMainViews)
{
  Command(34011);
  CTavrinView* right = frame->GetActiveMainView();
  EXPECT_EQ(CMainFrame::FindMainView(page, nullptr), main);
  EXPECT_EQ(CMainFrame::FindMainView(page, right), right);
  EXPECT_EQ(CMainFrame::FindMainView(main, right), nullptr);
  EXPECT_TRUE(frame->ToggleMaximizeActivePage(nullptr));
  EXPECT_EQ(page->GetMaximizedView(), right);
  EXPECT_TRUE(frame->ToggleMaximizeActivePage(page));
  EXPECT_EQ(page->GetMaximizedView(), nullptr);
}

TEST_F(MainViewLayoutTest, AcceleratorsMakeViewsAndViewsKeepTheirOwnKeys)
{
  // Alt+5 is the K-line view's menu key, except in the time-sharing chart, where Alt+digit picks its days:
  // a quote report takes the key here.
  Command(33357);
  CIoViewBase* view = main->GetIoViewManager().GetActiveIoView();
  ASSERT_NE(view, nullptr);
  view->SetFocus();
  QTest::keyClick(view->GetWidget(), Qt::Key_5, Qt::AltModifier);
  iotest::DrainPosted();
  CIoViewManager& container = main->GetIoViewManager();
  bool kline = false;
  for (int i = 0; i < container.GetIoViewCount(); ++i)
    kline = kline || CIoViewManager::GetIoViewObject(container.GetIoView(i))->m_iCmdId == 33351;
  EXPECT_TRUE(kline);
  // Ctrl+Z in a view with a merchandise is the view's own key, not the frame's zoom.
  Command(34011);
  CIoViewBase* current = frame->GetActiveIoView();
  if (!current)
  {
    Command(33357);
    current = frame->GetActiveIoView();
  }
  ASSERT_NE(current, nullptr);
  current->OnVDataMerchChanged(0, L"600001", hub.Merch(0, L"600001"));
  current->SetFocus();
  // The view's Ctrl+Z asks for a group to add to: the dialog is answered with Cancel.
  int dialogs = 0;
  CDialog::SetModalTestHook([&](CDialog&) -> INT_PTR {
    ++dialogs;
    return IDCANCEL;
  });
  QTest::keyClick(current->GetWidget(), Qt::Key_Z, Qt::ControlModifier);
  iotest::DrainPosted();
  CDialog::SetModalTestHook(nullptr);
  EXPECT_FALSE(page->IsViewMaximized());
  EXPECT_EQ(dialogs, 1);
}

TEST_F(MainViewLayoutTest, MerchandiseChangesReachTheActiveView)
{
  CIoViewBase* view = frame->GetActiveIoView();
  ASSERT_NE(view, nullptr);
  frame->ChangeViewMerchByCode(0, L"600002");
  EXPECT_EQ(view->GetMerch(), hub.Merch(0, L"600002"));
  frame->ChangeViewMerchByCode(0, L"999999");  // unknown: nothing changes
  EXPECT_EQ(view->GetMerch(), hub.Merch(0, L"600002"));
  EXPECT_EQ(frame->ChangeViewMerch(nullptr), 0);
  frame->ChangeViewMerch(hub.Merch(1, L"000001"), view);
  EXPECT_EQ(view->GetMerch(), hub.Merch(1, L"000001"));
}

TEST(PageMenuTest, LeadingAndDoubledSeparatorsGo)
{
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu.AppendMenu(MF_STRING, 1, L"a");
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu.AppendMenu(MF_STRING, 2, L"b");
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  EXPECT_EQ(CMPIChildFrame::RemoveLayoutMenuItems(&menu), 2);
  ASSERT_EQ(menu.GetMenuItemCount(), 4);
  EXPECT_EQ(menu.GetMenuItemID(0), 1u);
  EXPECT_EQ(menu.GetMenuItemID(2), 2u);
  EXPECT_EQ(CMPIChildFrame::RemoveLayoutMenuItems(&menu), 0);  // the trailing separator stays
  menu.DestroyMenu();
}

TEST(PageMenuTest, AViewsMenuKeepsItsLayoutEntries)
{
  // A view's menu as the views build it: layout entries among the view's own.
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  CMenu split, insert;
  ASSERT_TRUE(split.CreatePopupMenu());
  ASSERT_TRUE(insert.CreatePopupMenu());
  split.AppendMenu(MF_STRING, 34008, L"添加上视图");
  insert.AppendMenu(MF_STRING, 33351, L"Ｋ线图");
  menu.AppendMenu(MF_STRING, 34014, L"返回");
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu.AppendMenu(MF_POPUP, (UINT_PTR)insert.m_hMenu, L"插入内容");
  menu.AppendMenu(MF_STRING, 34013, L"关闭内容");
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"分割窗口");
  menu.AppendMenu(MF_STRING, 34012, L"关闭窗口");
  menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
  menu.AppendMenu(MF_STRING, 32779, L"版面布局");
  EXPECT_EQ(CMPIChildFrame::RemoveLayoutMenuItems(&menu), 0);
  ASSERT_EQ(menu.GetMenuItemCount(), 10);
  EXPECT_EQ(menu.GetMenuItemID(3), 34013u);
  EXPECT_EQ(menu.GetMenuItemID(6), 34012u);
  EXPECT_EQ(menu.GetMenuItemID(9), 32779u);
  menu.DestroyMenu();
}

// ---- printing ----

TEST(MainViewPrintTest, DrawingRectangleFollowsTheDeviceMetrics)
{
  struct Case
  {
    T_PrintDeviceCaps caps;
    CRect expected;
  } cases[] = {
      // A4 at 600 dpi with small offsets: the margins decide.
      {{600, 600, 4960, 7015, 100, 100, 4760, 6815}, {472, 472, 4252, 6307}},
      // A4 at 96 dpi without offsets.
      {{96, 96, 794, 1123, 0, 0, 794, 1123}, {76, 76, 681, 1010}},
      // A printer whose left offset (25.4 mm) is larger than the left margin: the offset decides.
      {{300, 300, 2480, 3508, 300, 60, 2180, 3388}, {300, 236, 2062, 3154}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTavrinView::CalcPrintDeviceRect(c.caps, 200, 100, 200, 100), c.expected) << c.caps.iLogPixelsX;
}

TEST(MainViewPrintTest, ImageIsCentredOrScaledDownKeepingItsProportions)
{
  const CRect area(0, 0, 800, 600);
  struct Case
  {
    CRect area;
    CSize image;
    CRect expected;
  } cases[] = {
      {area, {400, 300}, {200, 150, 600, 450}},               // fits: centred both ways
      {area, {800, 600}, {0, 0, 800, 600}},                   // exactly fits
      {area, {1600, 600}, {0, 0, 800, 300}},                  // wide: the area's width, at the top
      {area, {600, 1200}, {250, 0, 550, 600}},                // tall: the area's height, centred across
      {{100, 50, 900, 650}, {1000, 750}, {100, 50, 900, 650}}, // same proportions, larger
      {area, {0, 0}, {0, 0, 0, 0}},                           // no image
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTavrinView::CalcPrintImageRect(c.area, c.image), c.expected) << c.image.cx << "x" << c.image.cy;
}

TEST_F(MainViewLayoutTest, OnePagePrintedToPdfWithHeaderImageAndFooter)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + QStringLiteral("/page.pdf");
  platform::SetPrintOutputFile(path.toStdWString().c_str());
  QImage shot(640, 480, QImage::Format_RGB32);
  shot.fill(QColor(0x20, 0x60, 0xC0));
  CBitmap image;
  ASSERT_TRUE(image.CreateFromImage(shot));
  const BOOL printed = main->PrintImage(&image);
  platform::SetPrintOutputFile(nullptr);
  ASSERT_TRUE(printed);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  // One page, the image on it and text (header and footer) in a font.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") +
                pdf.count("/Type /Page/"),
            1);
  EXPECT_GE(pdf.count("/Subtype /Image"), 1);
  EXPECT_GE(pdf.count("/Font"), 1);
  // Kept for a look with a PDF viewer.
  QFile::remove(QString::fromStdString(iotest::PngPath("main_view_print.pdf")));
  QFile::copy(path, QString::fromStdString(iotest::PngPath("main_view_print.pdf")));
}

}  // namespace
