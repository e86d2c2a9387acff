// The title tip: when it shows and when it hides, its size for one and several lines, and what it hands
// on to the grid under it.
#include "controls/grid/TitleTip.h"

#include <gtest/gtest.h>

#include "tests/common/TestImages.h"
#include "tests/grid/GridTestSupport.h"

using gridtest::Fixture;

namespace {

class TitleTipTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    f.Make(300, 200, 5, 3, 1, 1, 80, 20);
    CTitleTip::SetActiveQuery([this] { return m_active; });
    tip().SetParentWnd(&f.grid);
  }
  void TearDown() override
  {
    tip().Hide();
    CTitleTip::SetActiveQuery(nullptr);
  }
  CTitleTip& tip() { return f.grid.GetTitleTip(); }
  CRect WindowRect()
  {
    CRect rc;
    tip().GetWindowRect(&rc);
    return rc;
  }

  Fixture f;
  bool m_active = true;
};

TEST_F(TitleTipTest, ShowsOnlyWhileTheApplicationIsActive)
{
  m_active = false;
  tip().Show(CRect(80, 20, 159, 39), L"腾讯控股");
  EXPECT_FALSE(tip().IsWindowVisible());
  m_active = true;
  tip().Show(CRect(80, 20, 159, 39), L"腾讯控股");
  EXPECT_TRUE(tip().IsWindowVisible());
  EXPECT_EQ(tip().GetShownText(), CString(L" 腾讯控股 "));
  EXPECT_EQ(CWnd::GetCapture(), &tip());
  tip().Hide();
  EXPECT_FALSE(tip().IsWindowVisible());
  EXPECT_NE(CWnd::GetCapture(), &tip());
}

TEST_F(TitleTipTest, EmptyRectangleOrVisibleTipShowNothingNew)
{
  tip().Show(CRect(0, 0, 0, 0), L"nothing");
  EXPECT_FALSE(tip().IsWindowVisible());
  tip().Show(CRect(80, 20, 159, 39), L"first");
  tip().Show(CRect(80, 40, 159, 59), L"second");
  EXPECT_EQ(tip().GetShownText(), CString(L" first "));
}

TEST_F(TitleTipTest, PlacementAndLines)
{
  tip().Show(CRect(80, 20, 159, 39), L"one", 6);
  const CRect single = WindowRect();
  CPoint origin(80, 20);
  f.grid.ClientToScreen(&origin);
  EXPECT_EQ(single.left, origin.x + 6);
  EXPECT_EQ(single.top, origin.y);
  EXPECT_EQ(single.Height(), 19);
  tip().Hide();
  // A "\r" after the first character adds one line's height.
  tip().Show(CRect(80, 20, 159, 39), L"one\rtwo", 6);
  EXPECT_EQ(WindowRect().Height(), 2 * 19);
  // The hover rectangle is the cell's, one pixel larger to the right and bottom, in the tip's coordinates.
  CRect hover(80, 20, 160, 40);
  f.grid.ClientToScreen(&hover);
  tip().ScreenToClient(&hover);
  EXPECT_EQ(tip().GetHoverRect(), hover);
}

// The text is written from the tip's top (DT_BOTTOM without a single line puts nothing at the bottom), each
// "\r" starting the next line under it.
TEST_F(TitleTipTest, TheTextIsWrittenFromTheTop)
{
  const auto inkRows = [this](const CString& text) {
    tip().Show(CRect(80, 20, 200, 79), text);
    const QImage image = tip().GetWidget()->grab().toImage();
    image.save(TestImagePath(text.Find(L'\r') >= 0 ? "title_tip_two_lines.png" : "title_tip_one_line.png"));
    tip().Hide();
    const QRgb back = image.pixel(image.width() - 2, image.height() - 2);
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != back) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    return std::make_pair(top, bottom);
  };
  const auto one = inkRows(L"MMMM");
  ASSERT_GE(one.first, 0);
  EXPECT_LT(one.second, 59 / 2);
  const auto two = inkRows(L"MMMM\rMMMM");
  EXPECT_EQ(two.first, one.first);
  EXPECT_GT(two.second, one.second + (one.second - one.first) / 2);
}

TEST_F(TitleTipTest, KeysAndClicksGoToTheGridUnderneath)
{
  controlstest::Recorder recorder({WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  recorder.CreateChild(&f.owner, CRect(0, 0, 300, 200), 55);
  recorder.SetWindowPos(&CWnd::wndTop, 0, 0, 300, 200, SWP_SHOWWINDOW);
  tip().SetParentWnd(&recorder);

  tip().Show(CRect(80, 20, 159, 39), L"key");
  MSG key{tip().m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
  EXPECT_TRUE(tip().PreTranslateMessage(&key));
  EXPECT_FALSE(tip().IsWindowVisible());

  // Two presses on the tip within the double-click time reach the window under it as a double click.
  for (int i = 0; i < 2; ++i) {
    tip().Show(CRect(80, 20, 159, 39), L"click");
    MSG press{tip().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3)};
    EXPECT_TRUE(tip().PreTranslateMessage(&press));
    EXPECT_FALSE(tip().IsWindowVisible());
  }
  guitest::Drain();
  ASSERT_EQ(recorder.Of(WM_KEYDOWN).size(), 1u);
  ASSERT_EQ(recorder.Of(WM_LBUTTONDOWN).size(), 1u);
  ASSERT_EQ(recorder.Of(WM_LBUTTONDBLCLK).size(), 1u);
  const controlstest::Received down = recorder.Of(WM_LBUTTONDOWN)[0];
  EXPECT_EQ(GET_X_LPARAM(down.lParam), 80 + 3);
  EXPECT_EQ(GET_Y_LPARAM(down.lParam), 20 + 3);
}

TEST_F(TitleTipTest, OtherMessagesHideTheTipWhileTheApplicationIsInactive)
{
  tip().Show(CRect(80, 20, 159, 39), L"tip");
  MSG other{tip().m_hWnd, WM_MOUSEWHEEL, 0, 0};
  EXPECT_FALSE(tip().PreTranslateMessage(&other));
  EXPECT_TRUE(tip().IsWindowVisible());
  m_active = false;
  EXPECT_TRUE(tip().PreTranslateMessage(&other));
  EXPECT_FALSE(tip().IsWindowVisible());
}

}  // namespace
