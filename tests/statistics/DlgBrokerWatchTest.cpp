// The broker watch window over the frame: one window for any number of 33532s, Escape and Enter closing it
// and the next 33532 making a fresh one, the two grids left and right of x = 100 inside the group box, black
// cells and the yellow titles.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/statistics/DlgBrokerWatch.h"
#include "platform/gui/Keys.h"
#include "platform/gui/WindowFrame.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

constexpr UINT KCmdBrokerWatch = 33532;

class DlgBrokerWatchTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { frametest::StopFrame(frame); }
  CDlgBrokerWatch* Window() const { return frame->GetBrokerWatchWindow(); }
  void Command() { frame->SendMessage(WM_COMMAND, MAKEWPARAM(KCmdBrokerWatch, 0), 0); }
};

bool SameColour(const QColor& c, COLORREF want)
{
  return c.red() == GetRValue(want) && c.green() == GetGValue(want) && c.blue() == GetBValue(want);
}

// Pixels of a colour inside a rectangle of a grab (device pixels from logical ones).
int CountColour(const QImage& image, const CRect& rc, COLORREF want)
{
  const double ratio = image.devicePixelRatio();
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) n += SameColour(image.pixelColor(int(x * ratio), int(y * ratio)), want);
  return n;
}

TEST_F(DlgBrokerWatchTest, OneWindowPerCommandUntilEscapeOrEnterClosesIt)
{
  for (UINT key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    Command();
    CDlgBrokerWatch* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    // A second command makes no window and leaves the first where it is, not brought forward.
    CWnd* activeBefore = CWnd::GetActiveWindow();
    Command();
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(CWnd::GetActiveWindow(), activeBefore);

    MSG msg{window->m_hWnd, WM_KEYDOWN, key, 0};
    window->PreTranslateMessage(&msg);
    ASSERT_TRUE(hubtest::ProcessUntil([&] { return Window() == nullptr; }));
  }
  // After the close the command makes a fresh window.
  Command();
  EXPECT_NE(Window(), nullptr);
}

TEST_F(DlgBrokerWatchTest, GridsSplitTheGroupBoxAndCarryTheTitles)
{
  Command();
  CDlgBrokerWatch* window = Window();
  ASSERT_NE(window, nullptr);
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"经济席位监察"));

  const CRect frameRect = window->GetGridFrameRect();
  ASSERT_FALSE(frameRect.IsRectEmpty());
  struct T_GridCase
  {
    CGridCtrlSys* grid;
    CRect want;
    int cols;
  };
  const T_GridCase grids[] = {
      {&window->GetBrokerGrid(), CRect(frameRect.left, frameRect.top, 100, frameRect.bottom), 1},
      {&window->GetQueueGrid(), CRect(101, frameRect.top, frameRect.right, frameRect.bottom), 2},
  };
  for (const T_GridCase& c : grids) {
    CRect rc;
    c.grid->GetWindowRect(&rc);
    window->ScreenToClient(&rc);
    EXPECT_EQ(rc, c.want);
    EXPECT_EQ(c.grid->GetColumnCount(), c.cols);
    EXPECT_EQ(c.grid->GetRowCount(), 100);
    EXPECT_EQ(c.grid->GetRowHeight(0), 40);
    EXPECT_EQ(c.grid->GetDefaultCell(FALSE, FALSE)->GetFormat(), 0x825u);
    // The columns fill the grid's width.
    int width = 0;
    for (int col = 0; col < c.cols; ++col) width += c.grid->GetColumnWidth(col);
    CRect client;
    c.grid->GetClientRect(&client);
    EXPECT_GE(width, client.Width() - 1);
  }
  EXPECT_EQ(window->GetBrokerGrid().GetItemText(0, 0), CString(L"经纪"));
  EXPECT_EQ(window->GetBrokerGrid().GetItemText(1, 0), CString(L"01"));
  EXPECT_EQ(window->GetQueueGrid().GetItemText(0, 0), CString(L"买盘信息(10)"));
  EXPECT_EQ(window->GetQueueGrid().GetItemText(0, 1), CString(L"卖盘信息(20)"));

  platform::FrameWidget(window)->grab().toImage().save(TestImagePath("broker_watch.png"));
  for (CGridCtrlSys* grid : {&window->GetBrokerGrid(), &window->GetQueueGrid()}) {
    grid->RedrawWindow();
    const QImage image = grid->GetWidget()->grab().toImage();
    CRect title, body;
    ASSERT_TRUE(grid->GetCellRect(0, 0, &title));
    ASSERT_TRUE(grid->GetCellRect(5, 0, &body));
    EXPECT_GT(CountColour(image, title, CDlgBrokerWatch::KTitleText), 5);
    EXPECT_GT(CountColour(image, body, CDlgBrokerWatch::KCellBack), body.Width() * body.Height() / 2);
  }
}

}  // namespace
