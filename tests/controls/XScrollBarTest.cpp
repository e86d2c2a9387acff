#include "controls/XScrollBar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controls/ProgramPictures.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/NonClient.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "tests/controls/ControlsTestSupport.h"

using controlstest::Received;
using controlstest::Recorder;

namespace {

const UINT kScrollMessages[] = {WM_HSCROLL, WM_VSCROLL, WM_XSCROLLBAR_CHANGED};

// A bar of 200 pixels along its axis in a top-level window that owns it; two further windows in its
// notify list. A horizontal bar is 200 x 15, a vertical one 16 x 200: arrows 19 pixels long, the thumb
// 45, the track 162.
class XScrollBarTest : public ::testing::TestWithParam<bool>
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 500, 400)));
    ASSERT_TRUE(m_notifyA.CreateTop(CRect(600, 100, 650, 150)));
    ASSERT_TRUE(m_notifyB.CreateTop(CRect(700, 100, 750, 150)));
    const DWORD style = WS_CHILD | WS_VISIBLE | (Vertical() ? XSB_VERT : 0);
    ASSERT_TRUE(m_bar.Create(style, &m_host, CRect(0, 0, 0, 0), 10204));
    // As the owners do it: the range, then the bar's place on every layout.
    m_bar.SetScrollRange(0, 100);
    m_bar.MoveBar(Vertical() ? CRect(10, 10, 26, 210) : CRect(10, 10, 210, 25));
    m_bar.AddNotifyWnd(m_notifyA.m_hWnd);
    m_bar.AddNotifyWnd(m_notifyB.m_hWnd);
    guitest::Drain();
    m_host.log.clear();
    m_notifyA.log.clear();
    m_notifyB.log.clear();
  }
  void TearDown() override
  {
    m_bar.DestroyWindow();
    guitest::Drain();
  }

  bool Vertical() const { return GetParam(); }
  UINT ScrollMessage() const { return Vertical() ? WM_VSCROLL : WM_HSCROLL; }
  // A point at offset `along` on the bar's axis, in the middle across it.
  CPoint At(int along) const { return Vertical() ? CPoint(8, along) : CPoint(along, 7); }
  int ThumbStart() const { return Vertical() ? m_bar.GetThumbRect().top : m_bar.GetThumbRect().left; }
  // Fires a timer of the bar by hand; the layer's own timers are stopped so only injected ones count.
  void Fire(UINT_PTR id)
  {
    m_bar.SendMessage(WM_TIMER, id, 0);
    for (UINT_PTR t : {1, 2, 3}) m_bar.KillTimer(t);
  }
  void Press(int along)
  {
    controlstest::Press(&m_bar, At(along));
    for (UINT_PTR t : {1, 2, 3}) m_bar.KillTimer(t);
  }
  void Release(int along) { controlstest::Release(&m_bar, At(along)); }
  void MoveTo(int along)
  {
    controlstest::Move(&m_bar, At(along));
    for (UINT_PTR t : {1, 2, 3}) m_bar.KillTimer(t);
  }
  std::vector<Received> Scrolls(const Recorder& r) const { return r.Of(ScrollMessage()); }

  Recorder m_host{{WM_HSCROLL, WM_VSCROLL, WM_XSCROLLBAR_CHANGED}};
  Recorder m_notifyA{{WM_HSCROLL, WM_VSCROLL, WM_XSCROLLBAR_CHANGED}};
  Recorder m_notifyB{{WM_HSCROLL, WM_VSCROLL, WM_XSCROLLBAR_CHANGED}};
  CXScrollBar m_bar;
};

TEST_P(XScrollBarTest, PartsFollowThePictures)
{
  const CRect lead = Vertical() ? CRect(0, 0, 16, 19) : CRect(0, 0, 19, 15);
  const CRect trail = Vertical() ? CRect(0, 181, 16, 200) : CRect(181, 0, 200, 15);
  EXPECT_EQ(m_bar.GetLeadingArrowRect(), lead);
  EXPECT_EQ(m_bar.GetTrailingArrowRect(), trail);
  EXPECT_EQ(m_bar.GetThumbSize(), Vertical() ? 16 : 15);
  EXPECT_EQ(m_bar.IsHorizontal(), Vertical() ? FALSE : TRUE);
  const CRect thumb = Vertical() ? CRect(0, 19, 16, 64) : CRect(19, 0, 64, 15);
  EXPECT_EQ(m_bar.GetThumbRect(), thumb);
}

TEST_P(XScrollBarTest, ThumbFromPosition)
{
  struct Case
  {
    int min, max, pos, thumbStart;
  };
  const Case cases[] = {
      {0, 100, 0, 19},     // at the minimum: right after the leading arrow
      {0, 100, 100, 136},  // at the maximum: right before the trailing arrow
      {0, 100, 150, 136},  // beyond the maximum: stored as given, thumb at the end
      {0, 100, -5, 19},
      {0, 100, 50, 59},    // centre at 81 of the track's 162 pixels
      {0, 100, 10, 19},    // a centre left of the track is clamped
      {0, 100, 90, 123},
      {10, 20, 15, 59},
  };
  for (const Case& c : cases) {
    m_bar.SetScrollRange(c.min, c.max);
    m_bar.SetScrollPos(c.pos);
    EXPECT_EQ(ThumbStart(), c.thumbStart) << c.min << ".." << c.max << " at " << c.pos;
    EXPECT_EQ(m_bar.GetScrollPos(), c.pos);
  }
}

TEST_P(XScrollBarTest, TrackClickSendsThumbTrackToOwnerThenNotifyList)
{
  struct Case
  {
    int from, click, pos;  // the thumb stands elsewhere than the click
  };
  const Case cases[] = {{0, 100, 61}, {100, 30, 0}, {0, 170, 100}};
  for (const Case& c : cases) {
    m_bar.SetScrollPos(c.from);
    m_host.log.clear();
    m_notifyA.log.clear();
    Press(c.click);
    Release(c.click);
    ASSERT_EQ(Scrolls(m_host).size(), 1u) << c.click;
    const Received r = Scrolls(m_host)[0];
    EXPECT_EQ(LOWORD(r.wParam), SB_THUMBTRACK);
    EXPECT_EQ((int)HIWORD(r.wParam), c.pos) << c.click;
    EXPECT_EQ(reinterpret_cast<HWND>(r.lParam), m_bar.m_hWnd);
    EXPECT_EQ(m_bar.GetScrollPos(), c.pos);
    ASSERT_EQ(Scrolls(m_notifyA).size(), 1u);
    EXPECT_EQ(Scrolls(m_notifyA)[0].wParam, r.wParam);
  }
}

TEST_P(XScrollBarTest, DragSendsThumbTrackAndSnapsOnRelease)
{
  Press(40);  // on the thumb (19..64)
  MoveTo(100);
  ASSERT_FALSE(Scrolls(m_host).empty());
  const Received last = Scrolls(m_host).back();
  EXPECT_EQ(LOWORD(last.wParam), SB_THUMBTRACK);
  EXPECT_EQ((int)HIWORD(last.wParam), 61);
  EXPECT_EQ(ThumbStart(), 78);  // under the pointer while dragged
  Release(100);
  EXPECT_EQ(ThumbStart(), 76);  // placed from position 61
  EXPECT_EQ(m_bar.GetScrollPos(), 61);
}

TEST_P(XScrollBarTest, ReleasingADragOverAnArrowStepsOnce)
{
  Press(40);
  MoveTo(100);
  m_host.log.clear();
  MoveTo(190);  // the thumb follows to the end: position 100
  Release(190);
  const auto scrolls = Scrolls(m_host);
  ASSERT_FALSE(scrolls.empty());
  EXPECT_EQ(LOWORD(scrolls.back().wParam), SB_LINEDOWN);
  EXPECT_EQ(m_bar.GetScrollPos(), 100);  // already at the maximum: the step keeps it there
}

TEST_P(XScrollBarTest, EmptyRangeHasNoThumbAndTrackClickSendsItsValue)
{
  m_bar.SetScrollRange(5, 5);
  m_bar.MoveBar(Vertical() ? CRect(10, 10, 26, 210) : CRect(10, 10, 210, 25));
  EXPECT_EQ(m_bar.GetThumbRect(), CRect(-1, -1, -1, -1));
  m_host.log.clear();
  Press(100);
  Release(100);
  ASSERT_EQ(Scrolls(m_host).size(), 1u);
  EXPECT_EQ((int)HIWORD(Scrolls(m_host)[0].wParam), 5);
}

TEST_P(XScrollBarTest, LargePositionsArriveTruncatedInTheHighWord)
{
  m_bar.SetScrollRange(0, 200000);
  Press(100);
  Release(100);
  ASSERT_EQ(Scrolls(m_host).size(), 1u);
  EXPECT_EQ(m_bar.GetScrollPos(), 123456);
  EXPECT_EQ((int)HIWORD(Scrolls(m_host)[0].wParam), 123456 & 0xFFFF);
}

TEST_P(XScrollBarTest, HeldArrowRepeatsOnInjectedTimers)
{
  Press(190);  // trailing arrow
  EXPECT_TRUE(Scrolls(m_host).empty());  // no step before the delay
  Fire(2);                               // the delay ends: the repeat timer starts
  EXPECT_TRUE(Scrolls(m_host).empty());
  for (int i = 0; i < 3; ++i) Fire(1);
  MoveTo(100);  // the pointer leaves the arrow: the repeat goes on
  Fire(1);
  EXPECT_EQ(m_bar.GetScrollPos(), 4);
  Release(190);  // over the arrow: one more step
  const auto scrolls = Scrolls(m_host);
  ASSERT_EQ(scrolls.size(), 5u);
  for (const Received& r : scrolls) EXPECT_EQ(r.wParam, (WPARAM)SB_LINEDOWN);
  EXPECT_EQ(m_bar.GetScrollPos(), 5);
  Fire(1);  // released: a late repeat does nothing
  EXPECT_EQ(m_bar.GetScrollPos(), 5);

  Press(5);  // leading arrow, released over the track: no step at the release
  Fire(2);
  Fire(1);
  Release(100);
  EXPECT_EQ(m_bar.GetScrollPos(), 4);
  EXPECT_EQ(Scrolls(m_host).back().wParam, (WPARAM)SB_LINEUP);
}

TEST_P(XScrollBarTest, StepsStayWithinTheRange)
{
  struct Case
  {
    int min, max, pos, at, expected;
  };
  const Case cases[] = {
      {10, 20, 10, 5, 10},    // back at the minimum (not 0)
      {10, 20, 11, 5, 10},
      {10, 20, 20, 190, 20},  // forward at the maximum (not the span)
      {10, 20, 19, 190, 20},
      {0, 100, 0, 5, 0},
  };
  for (const Case& c : cases) {
    m_bar.SetScrollRange(c.min, c.max);
    m_bar.SetScrollPos(c.pos);
    Press(c.at);
    Release(c.at);
    EXPECT_EQ(m_bar.GetScrollPos(), c.expected) << c.min << ".." << c.max << " from " << c.pos;
  }
}

TEST_P(XScrollBarTest, RangeAndPositionArePostedToTheNotifyListOnly)
{
  m_bar.SetScrollRange(0, 50);
  m_bar.SetScrollPos(7);
  ASSERT_TRUE(guitest::ProcessUntil([&] { return m_notifyB.Of(WM_XSCROLLBAR_CHANGED).size() == 2; }));
  for (const Recorder* r : {&m_notifyA, &m_notifyB}) {
    const auto changes = r->Of(WM_XSCROLLBAR_CHANGED);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(reinterpret_cast<HWND>(changes[0].wParam), m_bar.m_hWnd);
    EXPECT_EQ(changes[0].lParam, 1);  // range
    EXPECT_EQ(changes[1].lParam, 0);  // position
  }
  EXPECT_TRUE(m_host.Of(WM_XSCROLLBAR_CHANGED).empty());
}

TEST_P(XScrollBarTest, NotifyListDropsDestroyedWindowsAndTheOwner)
{
  m_bar.AddNotifyWnd(m_host.m_hWnd);  // the owner: dropped at the next notification
  m_bar.AddNotifyWnd(m_notifyA.m_hWnd);  // already there: ignored
  ASSERT_EQ(m_bar.GetNotifyWnds().size(), 3u);
  m_notifyA.DestroyWindow();
  m_bar.SetScrollPos(3);
  EXPECT_EQ(m_bar.GetNotifyWnds(), std::vector<HWND>{m_notifyB.m_hWnd});
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !m_notifyB.Of(WM_XSCROLLBAR_CHANGED).empty(); }));
  EXPECT_TRUE(m_host.Of(WM_XSCROLLBAR_CHANGED).empty());
  EXPECT_EQ(m_bar.RemoveNotifyWnd(m_host.m_hWnd), 1);  // not there: the list's size
  EXPECT_EQ(m_bar.RemoveNotifyWnd(m_notifyB.m_hWnd), 0);
}

TEST_P(XScrollBarTest, NothingIsSentWithoutAWindow)
{
  CXScrollBar unborn;
  unborn.SetScrollRange(0, 10);
  unborn.SetScrollPos(4);
  int lo = -1, hi = -1;
  unborn.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(unborn.GetScrollPos(), 4);
}

TEST_P(XScrollBarTest, HandCursorOverTheThumb)
{
  MoveTo(40);
  EXPECT_TRUE(m_bar.IsHover());
  m_bar.SendMessage(WM_SETCURSOR, (WPARAM)m_bar.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));
  MoveTo(120);
  EXPECT_FALSE(m_bar.IsHover());
  m_bar.SendMessage(WM_SETCURSOR, (WPARAM)m_bar.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

INSTANTIATE_TEST_SUITE_P(Orientations, XScrollBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Vertical" : "Horizontal"; });

QImage OnePixel(QRgb rgb)
{
  QImage image(1, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, rgb);
  return image;
}

TEST(XScrollBarRecolour, OnePixelTable)
{
  struct Case
  {
    QRgb pixel;
    COLORREF bk;
    bool keepOwn;
    QRgb expected;
  };
  const Case cases[] = {
      // white picture: all background
      {qRgb(255, 255, 255), RGB(10, 20, 30), false, qRgb(10, 20, 30)},
      // black picture on a dark background: the contrast colour white
      {qRgb(0, 0, 0), RGB(10, 20, 30), false, qRgb(255, 255, 255)},
      // black picture on a light background (a channel above 190): black
      {qRgb(0, 0, 0), RGB(200, 20, 30), false, qRgb(0, 0, 0)},
      // grey m = (30*100 + 59*150 + 11*200) / 100 = 140: B = (bk*140 + 255*115) / 255
      {qRgb(100, 150, 200), RGB(0, 0, 0), false, qRgb(115, 115, 115)},
      // the leading arrow keeps its own pixels as contrast on black: (p * 115) / 255
      {qRgb(100, 150, 200), RGB(0, 0, 0), true, qRgb(45, 67, 90)},
      // keeping its own pixels applies to black only
      {qRgb(100, 150, 200), RGB(1, 0, 0), true, qRgb(115, 115, 115)},
  };
  for (const Case& c : cases) {
    QImage out;
    CXScrollBar::Recolour(OnePixel(c.pixel), c.bk, c.keepOwn, &out);
    ASSERT_EQ(out.size(), QSize(1, 1));
    EXPECT_EQ(out.pixel(0, 0), c.expected) << std::hex << c.pixel << " on " << c.bk;
  }
}

TEST(XScrollBarPictures, LoadedByResourceNumber)
{
  struct Case
  {
    UINT id;
    int w, h;
  };
  const Case cases[] = {{IDB_XSCROLL_LEFT, 19, 15},      {IDB_XSCROLL_RIGHT, 19, 15}, {IDB_XSCROLL_TRACK, 1, 15},
                        {IDB_XSCROLL_THUMB_ALT, 45, 15}, {IDB_XSCROLL_THUMB, 45, 15}, {IDB_XSCROLL_VTHICKNESS, 7, 19}};
  for (const Case& c : cases) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
    BITMAP info;
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, c.w);
    EXPECT_EQ(info.bmHeight, c.h);
  }
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(4242));
}

// Paints a bar into a picture of its own size.
QImage Paint(CXScrollBar& bar)
{
  CRect rc;
  bar.GetClientRect(&rc);
  QImage image(rc.Width(), rc.Height(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  CDC dc;
  dc.AttachImage(&image);
  bar.DrawBar(&dc);
  dc.DeleteDC();
  return image;
}

TEST(XScrollBarPaint, RecolouredTrackPixelAndRenders)
{
  Recorder host;
  ASSERT_TRUE(host.CreateTop(CRect(100, 100, 400, 300)));
  const QImage trackPicture = controls::LoadProgramBitmap(IDB_XSCROLL_TRACK);
  ASSERT_FALSE(trackPicture.isNull());

  for (bool vertical : {false, true}) {
    for (COLORREF bk : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(20, 30, 60)}) {
      CXScrollBar bar;
      ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | (vertical ? XSB_VERT : 0), &host, CRect(0, 0, 0, 0), 1));
      bar.SetBkColor(bk);
      bar.SetScrollRange(0, 100);
      bar.MoveBar(vertical ? CRect(0, 0, 15, 200) : CRect(0, 0, 200, 15));
      bar.SetScrollPos(30);
      const QImage image = Paint(bar);
      // A pixel of the track (row 7 of its picture), away from the thumb.
      const QPoint at = vertical ? QPoint(7, 170) : QPoint(170, 7);
      QImage expected;
      CXScrollBar::Recolour(trackPicture, bk, false, &expected);
      const QRgb want = bk == RGB(255, 255, 255) ? trackPicture.pixel(0, 7) : expected.pixel(0, 7);
      EXPECT_EQ(image.pixel(at) & 0xFFFFFF, want & 0xFFFFFF) << vertical << " " << bk;
      // The outer frame in the frame colour.
      EXPECT_EQ(image.pixelColor(0, 0), QColor(76, 85, 118));

      char name[64];
      std::snprintf(name, sizeof name, "xscrollbar_%s_%06x.png", vertical ? "v" : "h", (unsigned)bk);
      const QImage big = image.scaled(image.width() * 4, image.height() * 4);
      ASSERT_TRUE(big.save(controlstest::RenderPath(name)));
    }
  }
}

}  // namespace
