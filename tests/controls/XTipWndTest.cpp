#include "controls/XTipWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/gui/Desktop.h"
#include "platform/gui/QtBridge.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

std::vector<std::wstring> Split(const wchar_t* text)
{
  std::vector<CString> lines;
  CXTipWnd::SplitLines(text, &lines);
  std::vector<std::wstring> out;
  for (const CString& l : lines) out.emplace_back(l.GetString());
  return out;
}

std::wstring Numbered(int count, const wchar_t* tail = L"")
{
  std::wstring text;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += L"\n";
    text += L"line" + std::to_wstring(i);
  }
  return text + tail;
}

std::vector<std::wstring> Lines(int from, int to)
{
  std::vector<std::wstring> out;
  for (int i = from; i <= to; ++i) out.push_back(L"line" + std::to_wstring(i));
  return out;
}

TEST(XTipWndLines, SplitTable)
{
  struct Case
  {
    std::wstring text;
    std::vector<std::wstring> lines;
  };
  std::vector<std::wstring> elevenAndMore = Lines(1, 11);
  elevenAndMore.push_back(L"... ...");
  const Case cases[] = {
      {Numbered(15), elevenAndMore},          // 15 lines: the first eleven and the ellipsis
      {Numbered(12), Lines(1, 12)},           // exactly 12 (11 breaks and a last line): whole
      {Numbered(13), elevenAndMore},
      {L"a\n\nb", {L"a", L"", L"b"}},         // empty pieces between breaks are kept
      {L"a\n", {L"a"}},                       // an empty remainder is dropped
      {L"a\n\r\n\rb", {L"a", L"\r", L"b"}},   // the remainder loses its leading "\r" and "\n"
      {L"one line", {L"one line"}},
      {L"\r", {L"\r"}},                       // no line at all: the whole text
      {L"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text.c_str()), c.lines) << std::string(c.text.begin(), c.text.end());
}

class XTipWndTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SystemParametersInfo(SPI_GETWORKAREA, 0, &m_work, 0);
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 210, 110), nullptr, 0));
    m_parent.GetWidget()->activateWindow();
    m_parent.SetFocus();
    ASSERT_TRUE(guitest::ProcessUntil([] { return ::GetFocus() != nullptr; }));
    ASSERT_TRUE(m_tip.Create(&m_parent));
    m_tip.SetPointInScreen(true);
  }
  void TearDown() override
  {
    m_tip.DestroyWindow();
    m_parent.DestroyWindow();
    guitest::Drain();
  }
  void Show(CPoint pt, const wchar_t* text, const wchar_t* title, int mode)
  {
    T_TipInfo info;
    info.pt = pt;
    info.pszText = text;
    info.pszTitle = title;
    info.iMode = mode;
    m_tip.ShowTip(info);
    m_tip.KillTimer(11);  // the test decides when the tip's time is up
  }

  CRect m_work;
  controlstest::Recorder m_parent{{WM_LBUTTONDOWN, WM_KEYDOWN}};
  CXTipWnd m_tip;
};

TEST_F(XTipWndTest, SizeAndTitleBand)
{
  Show(CPoint(50, 50), L"first\nsecond", L"", 0);  // mode 0, empty title: no band
  ASSERT_TRUE(m_tip.IsWindowVisible());
  const int lh = m_tip.GetLineHeight();
  EXPECT_GT(lh, 2);
  EXPECT_FALSE(m_tip.IsTitleShown());
  EXPECT_EQ(m_tip.GetTipSize().cy, 2 * lh + 2);
  Show(CPoint(50, 50), L"first\nsecond", L"", 1);  // mode 1: an empty band all the same
  EXPECT_TRUE(m_tip.IsTitleShown());
  EXPECT_EQ(m_tip.GetTipSize().cy, 3 * lh + 2);
  Show(CPoint(50, 50), L"first", L"MA(X,N)", 2);  // mode 2: never a band
  EXPECT_FALSE(m_tip.IsTitleShown());
  // A line wider than a third of the work area is cut there.
  const std::wstring wide(400, L'W');
  Show(CPoint(50, 50), wide.c_str(), L"", 0);
  EXPECT_EQ(m_tip.GetTipSize().cx, m_work.Width() / 3);
}

TEST_F(XTipWndTest, PlacedAgainstTheWorkArea)
{
  Show(CPoint(100, 100), L"tip text", L"title", 0);
  EXPECT_EQ(m_tip.GetTipPosition(), CPoint(115, 115));
  CRect placed;
  m_tip.GetWindowRect(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(115, 115));

  // Near the bottom-right corner: left of and above the pointer.
  const CPoint corner(m_work.Width() - 5, m_work.Height() - 5);
  Show(corner, L"tip text", L"title", 0);
  const CSize size = m_tip.GetTipSize();
  EXPECT_EQ(m_tip.GetTipPosition(), CPoint(corner.x + 15 - size.cx - 10, corner.y + 15 - 2 * size.cy - 10));
}

TEST_F(XTipWndTest, HiddenByTimerElevenKeysAndLeaving)
{
  Show(CPoint(50, 50), L"text", L"", 0);
  m_tip.SendMessage(WM_TIMER, 11, 0);
  EXPECT_FALSE(m_tip.IsWindowVisible());

  Show(CPoint(50, 50), L"text", L"", 0);
  MSG key;
  key.hwnd = m_tip.m_hWnd;
  key.message = WM_KEYDOWN;
  key.wParam = 'A';
  EXPECT_TRUE(m_tip.PreTranslateMessage(&key));
  EXPECT_FALSE(m_tip.IsWindowVisible());
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !m_parent.Of(WM_KEYDOWN).empty(); }));  // the key goes on to the parent
  EXPECT_EQ(m_parent.Of(WM_KEYDOWN)[0].wParam, (WPARAM)'A');

  Show(CPoint(50, 50), L"text", L"", 0);
  MSG leave;
  leave.hwnd = m_parent.m_hWnd;
  leave.message = WM_MOUSELEAVE;
  EXPECT_TRUE(m_tip.PreTranslateMessage(&leave));
  EXPECT_FALSE(m_tip.IsWindowVisible());
  EXPECT_FALSE(m_tip.HideTip() == FALSE);
  CXTipWnd unborn;
  EXPECT_FALSE(unborn.HideTip());
}

TEST_F(XTipWndTest, ClickOnTheTipReachesTheWindowUnderIt)
{
  controlstest::Recorder under{{WM_LBUTTONDOWN}};
  ASSERT_TRUE(under.CreateTop(CRect(300, 300, 600, 500)));
  Show(CPoint(385, 385), L"line one\nline two", L"", 0);  // the tip's corner at (400, 400)
  ASSERT_TRUE(m_tip.IsWindowVisible());
  m_tip.GetWidget()->raise();
  controlstest::Press(&m_tip, CPoint(10, 5));  // screen (410, 405)
  EXPECT_FALSE(m_tip.IsWindowVisible());
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !under.Of(WM_LBUTTONDOWN).empty(); }));
  const LPARAM at = under.Of(WM_LBUTTONDOWN)[0].lParam;
  EXPECT_EQ(CPoint(GET_X_LPARAM(at), GET_Y_LPARAM(at)), CPoint(110, 105));  // in its own client coordinates
  EXPECT_TRUE(m_parent.Of(WM_LBUTTONDOWN).empty());
  controlstest::Release(&m_tip, CPoint(10, 5));
}

TEST_F(XTipWndTest, RendersWithItsTitleBand)
{
  Show(CPoint(40, 40), L"MA(X,N)\n求X的N日移动平均值\n算法：(X1+X2+...+Xn)/N", L"函数说明", 1);
  const QImage image = m_tip.GetWidget()->grab().toImage();
  image.scaled(image.size() * 2).save(controlstest::RenderPath("xtipwnd_title.png"));
  const int lh = m_tip.GetLineHeight();
  // The band runs from the title colour times ten (capped: near white) at the top to the title colour.
  const QColor top = image.pixelColor(image.width() - 3, 1);
  const QColor bottom = image.pixelColor(image.width() - 3, lh - 1);
  EXPECT_GT(top.blue(), 200);
  EXPECT_LT(bottom.red(), 40);
  // Below the band: the tip's background.
  EXPECT_EQ(image.pixelColor(image.width() - 3, lh + 2), platform::ToQColor(CXTipWnd::kBackColor));
}

}  // namespace
