#include "controls/TextProgressCtrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/QtBridge.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

class CountingProgress : public CTextProgressCtrl
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_PAINT && wParam) ++paints;
    return CTextProgressCtrl::WindowProc(message, wParam, lParam);
  }
  int paints = 0;
};

class TextProgressCtrlTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 400, 200)));
    ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &m_host, 1157));
    guitest::Drain();
  }
  void TearDown() override
  {
    m_bar.DestroyWindow();
    guitest::Drain();
  }
  controlstest::Recorder m_host{{WM_NULL}};
  CountingProgress m_bar;
};

TEST_F(TextProgressCtrlTest, FilledWidthAndText)
{
  EXPECT_EQ(m_bar.GetText(), CString(L"0/0"));  // a new bar
  struct Case
  {
    int lower, upper, pos, width;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, 10, 5, 100, L"5/10"},  {0, 0, 7, 0, L"7/0"},       // equal bounds: empty whatever the position
      {0, 10, -5, -100, L"-5/10"}, {0, 10, 15, 300, L"15/10"},  // not clamped
      {10, 20, 15, 100, L"15/20"}, {0, 3, 1, 66, L"1/3"},
  };
  for (const Case& c : cases) {
    m_bar.SetRange(c.lower, c.upper);
    m_bar.SetPos(c.pos);
    EXPECT_EQ(m_bar.FilledWidth(), c.width) << c.lower << ".." << c.upper << " at " << c.pos;
    EXPECT_EQ(m_bar.GetText(), CString(c.text));
  }
  CTextProgressCtrl unborn;
  EXPECT_EQ(unborn.SetPos(3), -1);
}

TEST_F(TextProgressCtrlTest, StepOffsetAndRange)
{
  m_bar.SetRange(0, 100);
  m_bar.SetPos(10);
  EXPECT_EQ(m_bar.SetStep(5), 1);
  EXPECT_EQ(m_bar.StepIt(), 10);
  EXPECT_EQ(m_bar.OffsetPos(-3), 15);
  EXPECT_EQ(m_bar.GetPos(), 12);
  int lo = -1, hi = -1;
  m_bar.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  // The same through the progress bar messages.
  m_bar.SendMessage(PBM_SETRANGE32, 5, 50);
  EXPECT_EQ(m_bar.SendMessage(PBM_SETPOS, 20, 0), 12);
  PBRANGE range;
  EXPECT_EQ(m_bar.SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 5);
  EXPECT_EQ(range.iHigh, 50);
  EXPECT_EQ(m_bar.SendMessage(PBM_GETPOS), 20);
  EXPECT_EQ(m_bar.GetText(), CString(L"20/50"));
}

TEST_F(TextProgressCtrlTest, GetTextCopiesAtMostNMinusOneAndTerminates)
{
  m_bar.SetWindowText(L"abcdef");
  struct Case
  {
    int n;
    int result;
    const wchar_t* copied;
  };
  const Case cases[] = {{4, 3, L"abc"}, {1, 0, L""}, {7, 6, L"abcdef"}, {20, 6, L"abcdef"}};
  for (const Case& c : cases) {
    wchar_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(m_bar.SendMessage(WM_GETTEXT, c.n, reinterpret_cast<LPARAM>(buffer)), c.result) << c.n;
    EXPECT_EQ(std::wstring(buffer), std::wstring(c.copied));
    EXPECT_EQ(buffer[c.n], L'#');  // nothing written past the buffer
  }
}

// A step repaints at once only when the fill edge moves a pixel: the "%d/%d" text keeps its last painted
// numbers until then. A window text set as the screening and download dialogs set theirs shows at the next
// repaint, and the same text set again asks for none.
TEST_F(TextProgressCtrlTest, RepaintsAtOnceOnlyWhenTheFillEdgeMoves)
{
  m_bar.SetRange(0, 1000);
  m_bar.SetPos(5);  // one pixel filled
  guitest::Drain();
  const int before = m_bar.paints;
  m_bar.SetPos(6);  // still one pixel: "6/1000" is not painted
  EXPECT_EQ(m_bar.paints, before);
  m_bar.SetPos(500);
  EXPECT_EQ(m_bar.paints, before + 1);

  m_bar.SetWindowText(L"下载中 [500/1000]");
  EXPECT_EQ(m_bar.paints, before + 1);
  guitest::Drain();
  const int withText = m_bar.paints;
  EXPECT_GT(withText, before + 1);
  m_bar.SetWindowText(L"下载中 [500/1000]");
  guitest::Drain();
  EXPECT_EQ(m_bar.paints, withText);
  // A resize forgets the painted width: the next step repaints even at the same width.
  m_bar.MoveWindow(CRect(10, 10, 212, 30));
  guitest::Drain();
  const int resized = m_bar.paints;
  m_bar.SetPos(500);
  EXPECT_EQ(m_bar.paints, resized + 1);
}

TEST_F(TextProgressCtrlTest, TwoColoursEachSideOfTheFillEdge)
{
  const COLORREF bar = RGB(0, 0, 200), bk = RGB(255, 255, 255), text = RGB(200, 0, 0), onBar = RGB(0, 200, 0);
  m_bar.SetBarColor(bar);
  m_bar.SetBkColor(bk);
  m_bar.SetTextColor(text);
  m_bar.SetTextOnBarColor(onBar);
  m_bar.SetRange(0, 10);
  m_bar.SetPos(5);
  m_bar.Invalidate();
  const QImage image = m_bar.GetWidget()->grab().toImage();
  image.scaled(image.size() * 3).save(controlstest::RenderPath("textprogress_half.png"));
  EXPECT_EQ(image.pixelColor(3, 3), platform::ToQColor(bar));
  EXPECT_EQ(image.pixelColor(196, 3), platform::ToQColor(bk));
  // Glyph pixels of "5/10", centred on the fill edge at x 100: green over the bar, red beside it (the
  // glyphs' edges are smoothed into the ground, so pixels are told by their leading channel).
  auto count = [&](int x0, int x1, auto test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = x0; x < x1; ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
  };
  auto green = [](const QColor& c) { return c.green() > 100 && c.red() < 50; };
  auto red = [](const QColor& c) { return c.red() > 100 && c.green() < 60; };
  EXPECT_GT(count(70, 100, green), 0);
  EXPECT_EQ(count(70, 100, red), 0);
  EXPECT_GT(count(100, 130, red), 0);
  EXPECT_EQ(count(100, 130, green), 0);
}

TEST_F(TextProgressCtrlTest, NothingDrawnWhenTheBoundsAreReversed)
{
  m_bar.SetBarColor(RGB(0, 0, 200));
  m_bar.SetRange(10, 0);
  m_bar.SetPos(5);
  m_bar.Invalidate();
  const QImage image = m_bar.GetWidget()->grab().toImage();
  EXPECT_NE(image.pixelColor(3, 3), QColor(0, 0, 200));
}

}  // namespace
