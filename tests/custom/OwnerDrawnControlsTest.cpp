// The owner-drawn buttons, the coloured label and the picture progress bar: their looks by pixel, their
// states and their messages.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <vector>

#include "controls/ProgramPictures.h"
#include "controls/custom/CheckBtn.h"
#include "controls/custom/DrawButton.h"
#include "controls/custom/FontClrLable.h"
#include "controls/custom/ImageButton.h"
#include "controls/custom/ProgressCtrlEx.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/TrackMouseEvent.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// The widget's picture as the user sees it, written under the render folder.
QImage GrabControl(CWnd* wnd, const char* name)
{
  // Pending events are worked off before the grab, so a state change made just before the call is
  // already in the picture.
  guitest::Drain();
  const QImage image = wnd->GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath(name));
  return image;
}

// The colour at a point in logical pixels (the picture may be at a device ratio above 1).
COLORREF At(const QImage& image, int x, int y)
{
  // With a ratio of 1 the sum is x + 0.01 and gives x itself; with 2 it is 2x + 0.51, which gives
  // the first of the two device pixels. The extra 0.01 keeps a product that lands a hair under a
  // whole number from being cut down to the pixel before.
  const double r = image.devicePixelRatio();
  const QRgb c = image.pixel((int)(x * r + r / 2 - 0.5 + 0.01), (int)(y * r + r / 2 - 0.5 + 0.01));
  // QRgb and COLORREF hold red and blue in opposite places, so the value is rebuilt by channel and
  // can be compared directly with RGB(...).
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

// A parent window that paints itself in one colour and records WM_COMMAND.
class ColourParent : public controlstest::Recorder
{
public:
  // The same colour goes to the painter and into m_clr, so a test can compare a pixel with what
  // the parent was told to paint.
  explicit ColourParent(COLORREF clr) : controlstest::Recorder({WM_COMMAND}), m_clr(clr) { SetBackgroundColor(clr); }
  COLORREF m_clr;
};

// Fixture for the tests that need real windows. Controls are locals of the test body, so they are
// destroyed before TearDown destroys the parent they were created in.
class OwnerDrawnControlsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The pictures are registered before a test hands IDP_ ids to a button or progress bar, which
    // look them up by id.
    controls::RegisterProgramPictures();
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use m_parent without
    // checking it again. The client positions used below have to fit a window 400 wide and 200
    // high.
    ASSERT_TRUE(m_parent.CreateTop(CRect(100, 100, 500, 300)));
  }
  void TearDown() override
  {
    // The opener is static, so it outlasts the label and the test that set it. The link test
    // installs a lambda holding a reference to a local vector; left in place, it would refer to a
    // vector that is gone.
    CFontClrLable::SetLinkOpener(nullptr);
    m_parent.DestroyWindow();
    guitest::Drain();
  }

  // gtest builds a new fixture for each test, so the message log starts empty every time.
  ColourParent m_parent{RGB(40, 120, 60)};
};

// ---------------------------------------------------------------------------------------------------------
// CCheckBtn

TEST(CheckBtnGradient, StepsAndColoursFollowTheTable)
{
  EXPECT_EQ(CCheckBtn::GradientStep(0, 14), 0);
  EXPECT_EQ(CCheckBtn::GradientStep(14, 14), 63);
  // The step is the row's share of 63, rounded down: 63 * 7 / 14 = 31.5 gives 31. The divisor is
  // the height, which is why a height of 0 needs the answer of its own checked next.
  EXPECT_EQ(CCheckBtn::GradientStep(7, 14), 31);
  EXPECT_EQ(CCheckBtn::GradientStep(0, 0), 0) << "a box without height has one row in the first step";
  // Red and green at the last step depend on hover alone: 240 with it, 234 without. Blue is 243
  // whenever the box is not highlighted; highlighted, it is 234 with hover and 240 without.
  const struct
  {
    BOOL hover, highlighted;
    COLORREF step63;
  } cases[] = {{TRUE, TRUE, RGB(240, 240, 234)},
               {TRUE, FALSE, RGB(240, 240, 243)},
               {FALSE, TRUE, RGB(234, 234, 240)},
               {FALSE, FALSE, RGB(234, 234, 243)}};
  for (const auto& c : cases) {
    // The first step is white in all four tables, so the states differ more the further down the
    // box one looks.
    EXPECT_EQ(CCheckBtn::GradientColor(0, c.hover, c.highlighted), RGB(255, 255, 255));
    EXPECT_EQ(CCheckBtn::GradientColor(63, c.hover, c.highlighted), c.step63) << c.hover << c.highlighted;
  }
}

TEST_F(OwnerDrawnControlsTest, CheckBtnDrawsItsGradientHoverFrameAndMark)
{
  CCheckBtn box;
  // The box is asked for as BS_CHECKBOX, but the control turns itself into an owner-drawn button.
  // The check state therefore has to come from the class, not from the button type in the style
  // bits.
  ASSERT_TRUE(box.Create(L"主力", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 110, 30), &m_parent, 301));
  ASSERT_EQ(box.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
  // The focus on another control first, so the box is drawn without it.
  CButton other;
  ASSERT_TRUE(other.Create(L"x", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(200, 10, 260, 30), &m_parent, 399));
  m_parent.GetWidget()->activateWindow();
  other.SetFocus();
  guitest::Drain();
  // The box is 13 wide and 18 high; inside the edges x = 2 .. 10 and rows y = 2 .. 16 (h = 14).
  QImage plain = GrabControl(&box, "checkbtn-plain.png");
  // The highlight is read from the box, not taken as off, because moving the focus depends on the
  // desktop activating the window. The expected colours then match whichever state really holds.
  const BOOL hl = box.IsHighlighted();
  EXPECT_EQ(At(plain, 5, 2), CCheckBtn::GradientColor(0, FALSE, hl));
  EXPECT_EQ(At(plain, 5, 16), CCheckBtn::GradientColor(63, FALSE, hl));
  // Row 9 lies 7 rows below the first inner row, so it takes step 63 * 7 / 14 = 31.
  EXPECT_EQ(At(plain, 5, 9), CCheckBtn::GradientColor(CCheckBtn::GradientStep(7, 14), FALSE, hl));

  // Hover: a frame in the hover pen around the box, the gradient of the hover table inside it.
  box.SendMessage(WM_MOUSEHOVER, 0, 0);
  ASSERT_TRUE(box.IsHover());
  QImage hover = GrabControl(&box, "checkbtn-hover.png");
  EXPECT_EQ(At(hover, 5, 2), RGB(251, 202, 106)) << "top of the hover frame";
  EXPECT_EQ(At(hover, 2, 8), RGB(251, 202, 106)) << "left of the hover frame";
  EXPECT_EQ(At(hover, 10, 8), RGB(251, 202, 106)) << "right of the hover frame";
  EXPECT_EQ(At(hover, 5, 16), CCheckBtn::GradientColor(63, TRUE, hl));
  // The hover frame covers row 2, so the first gradient row that can be seen is y = 3. That is
  // offset 1, and 63 * 1 / 14 = 4.5 gives step 4.
  EXPECT_EQ(At(hover, 5, 3), CCheckBtn::GradientColor(CCheckBtn::GradientStep(1, 14), TRUE, hl));

  // Highlighted (it has the focus) and hovering.
  box.SetFocus();
  guitest::Drain();
  // A desktop may refuse the activation, and then the box never gets the focus. The focused looks
  // are checked only when it did, so a refusal does not fail the test.
  if (box.GetWidget()->hasFocus()) {
    QImage both = GrabControl(&box, "checkbtn-hover-focus.png");
    EXPECT_TRUE(box.IsHighlighted());
    EXPECT_EQ(At(both, 5, 16), CCheckBtn::GradientColor(63, TRUE, TRUE));
    // Ending the hover while the focus stays separates the two states: the frame is gone from row
    // 2 and the highlighted table shows there.
    box.SendMessage(WM_MOUSELEAVE, 0, 0);
    QImage focus = GrabControl(&box, "checkbtn-focus.png");
    EXPECT_EQ(At(focus, 5, 2), CCheckBtn::GradientColor(0, FALSE, TRUE));
    EXPECT_EQ(At(focus, 5, 16), CCheckBtn::GradientColor(63, FALSE, TRUE));
    other.SetFocus();
    guitest::Drain();
  }
  // Sent again because the block above may have been skipped, which would leave the box hovering
  // from the earlier message.
  box.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(box.IsHover());

  // The mark: seven vertical strokes in the mark pen.
  box.SetCheck(TRUE);
  QImage checked = GrabControl(&box, "checkbtn-checked.png");
  // Stroke i stands in column i - 1 and runs from row 2 + a to just before row 2 + e, three pixels
  // in all. For i = 3, a = 2 and e = 5: rows 4 to 6 in column 2. For i = 5 it is rows 6 to 8, the
  // lowest point, and for i = 9 rows 2 to 4, so the mark falls to the left of its low point and
  // climbs to the right of it.
  for (int i = 3; i <= 9; ++i) {
    const int a = i < 6 ? i - 1 : 9 - i;
    const int e = i < 6 ? i + 2 : 12 - i;
    EXPECT_EQ(At(checked, 2 + i - 3, 2 + a), RGB(250, 196, 88)) << "stroke " << i;
    EXPECT_EQ(At(checked, 2 + i - 3, 2 + e - 1), RGB(250, 196, 88)) << "stroke " << i;
    EXPECT_NE(At(checked, 2 + i - 3, 2 + e), RGB(250, 196, 88)) << "the end point is left out, stroke " << i;
  }
}

TEST_F(OwnerDrawnControlsTest, CheckBtnClickTogglesAndTheParentHearsIt)
{
  CCheckBtn box;
  ASSERT_TRUE(box.Create(L"主力", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 110, 30), &m_parent, 302));
  guitest::Drain();
  // The same box is clicked twice, first on and then off, so the second round depends on the state
  // the first one left.
  for (BOOL expected : {TRUE, FALSE}) {
    // Clearing the log first makes the count below the commands of this one click.
    m_parent.log.clear();
    controlstest::Press(&box, CPoint(5, 8));
    controlstest::Release(&box, CPoint(5, 8));
    guitest::Drain();
    EXPECT_EQ(box.GetCheck(), expected);
    const auto commands = m_parent.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // WM_COMMAND carries the notification code in the high word of wParam and the control id in
    // the low word.
    EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
    EXPECT_EQ(LOWORD(commands[0].wParam), 302);
  }
}

// ---------------------------------------------------------------------------------------------------------
// CDrawButton

TEST(DrawButtonStates, MovesPressesAndVisibility)
{
  // Each row is a move followed by a press on the same button. Visibility counts for the move but
  // not for the press: the hidden button at (15, 15) ignores the pointer and still goes to
  // STATE_PRESSED. The right edge is exclusive, so x = 50 misses the rectangle 10 to 50 and x = 49
  // hits it.
  const struct
  {
    BOOL visible;
    CPoint move;
    BOOL moveResult;
    int afterMove;
    CPoint press;
    int afterPress;
  } cases[] = {
      {TRUE, {15, 15}, TRUE, CDrawButton::STATE_HOVER, {15, 15}, CDrawButton::STATE_PRESSED},
      {TRUE, {60, 15}, FALSE, CDrawButton::STATE_NORMAL, {60, 15}, CDrawButton::STATE_NORMAL},
      {TRUE, {50, 15}, FALSE, CDrawButton::STATE_NORMAL, {49, 29}, CDrawButton::STATE_PRESSED},  // right edge out
      {FALSE, {15, 15}, FALSE, CDrawButton::STATE_NORMAL, {15, 15}, CDrawButton::STATE_PRESSED},
      {FALSE, {15, 15}, FALSE, CDrawButton::STATE_NORMAL, {90, 15}, CDrawButton::STATE_NORMAL},
  };
  for (const auto& c : cases) {
    // A new button for each row, so no state is carried over from the row before.
    CDrawButton b;
    b.SetRect(CRect(10, 10, 50, 30));
    b.SetVisible(c.visible);
    EXPECT_EQ(b.OnMouseMove(0, c.move.x, c.move.y), c.moveResult);
    EXPECT_EQ(b.GetState(), c.afterMove);
    b.OnLButtonDown(0, c.press.x, c.press.y);
    EXPECT_EQ(b.GetState(), c.afterPress);
    // The reset is called with the point (0, 0), outside the rectangle, and has to bring back the
    // normal state from a pressed one too.
    b.ResetState(0, 0, 0);
    EXPECT_EQ(b.GetState(), CDrawButton::STATE_NORMAL);
  }
}

TEST(DrawButtonLook, FramesAndFacesByState)
{
  const COLORREF light = RGB(250, 250, 250), dark = RGB(60, 60, 60), face = RGB(200, 200, 200), pressed = RGB(150, 150, 190);
  // Pressing changes the face and leaves the frame as it is; hovering swaps the two frame colours
  // and leaves the face. A test of the frame alone could therefore not tell pressed from normal.
  const struct
  {
    int state;
    COLORREF topLeft, bottomRight, inside;
  } cases[] = {{CDrawButton::STATE_NORMAL, light, dark, face},
               {CDrawButton::STATE_PRESSED, light, dark, pressed},
               {CDrawButton::STATE_HOVER, dark, light, face}};
  for (const auto& c : cases) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    // The DC draws into the image in memory, so no window is needed. It is declared after the
    // image and is therefore destroyed before it.
    dc.AttachImage(&image);
    CDrawButton b;
    b.SetRect(CRect(10, 10, 50, 30));
    b.SetHighlightColor(light);
    b.SetShadowColor(dark);
    b.SetFaceColor(face);
    b.SetPressedFaceColor(pressed);
    b.SetState(c.state);
    b.Draw(&dc);
    EXPECT_EQ(dc.GetPixel(20, 10), c.topLeft) << "top, state " << c.state;
    EXPECT_EQ(dc.GetPixel(10, 20), c.topLeft) << "left, state " << c.state;
    // The frame is drawn on x = 50 and y = 30 themselves, while hit testing leaves the right edge
    // out. The drawn button is thus one pixel wider than the area that takes the mouse.
    EXPECT_EQ(dc.GetPixel(50, 20), c.bottomRight) << "right, state " << c.state;
    EXPECT_EQ(dc.GetPixel(20, 30), c.bottomRight) << "bottom, state " << c.state;
    EXPECT_EQ(dc.GetPixel(20, 20), c.inside) << "face, state " << c.state;
  }
  // Hidden, or without a rectangle: nothing drawn.
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  CDrawButton hidden;
  hidden.SetRect(CRect(10, 10, 50, 30));
  hidden.SetVisible(FALSE);
  hidden.Draw(&dc);
  // This button is never given a rectangle, which has to end the drawing just as being hidden
  // does.
  CDrawButton empty;
  empty.Draw(&dc);
  EXPECT_EQ(dc.GetPixel(20, 20), RGB(255, 255, 255));
}

TEST(DrawButtonBitmaps, KeyedCopyLeavesTheKeyColourOut)
{
  QImage source(4, 2, QImage::Format_RGB32);
  // The source is filled with the key colour except for two pixels, at (1, 0) and (3, 1). Whatever
  // arrives on the white target can be traced back to one of them.
  source.fill(QColor(255, 0, 255));
  source.setPixel(1, 0, qRgb(10, 20, 30));
  source.setPixel(3, 1, qRgb(40, 50, 60));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateFromImage(source));
  QImage target(10, 10, QImage::Format_RGB32);
  target.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&target);
  // Copied to (2, 2), the source pixel (1, 0) lands at (3, 2) and (3, 1) lands at (5, 3). Source
  // (0, 0) has the key colour, so the target stays white at (2, 2).
  EXPECT_TRUE(CDrawButton::DrawTransparentBitmap(&dc, &bitmap, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(dc.GetPixel(3, 2), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(5, 3), RGB(40, 50, 60));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255)) << "key colour not copied";
  // Stretched twice as large.
  EXPECT_TRUE(CDrawButton::DrawTransparentBitmap(&dc, &bitmap, CRect(0, 6, 8, 10), RGB(255, 0, 255)));
  EXPECT_EQ(dc.GetPixel(2, 6), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(3, 7), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(0, 6), RGB(255, 255, 255));
  // The opaque copy takes every pixel.
  EXPECT_TRUE(CDrawButton::DrawBitmap(&dc, &bitmap, 6, 0));
  EXPECT_EQ(dc.GetPixel(6, 0), RGB(255, 0, 255));
  // A null bitmap or a null DC is answered with FALSE and not used.
  EXPECT_FALSE(CDrawButton::DrawBitmap(&dc, nullptr, 0, 0));
  EXPECT_FALSE(CDrawButton::DrawTransparentBitmap(nullptr, &bitmap, 0, 0, 0));
}

// ---------------------------------------------------------------------------------------------------------
// CImageButton

TEST_F(OwnerDrawnControlsTest, ImageButtonPicturesCaptionAndDefaultFlag)
{
  CImageButton button;
  ASSERT_TRUE(button.Create(L"登录", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(20, 20, 140, 52),
                            &m_parent, 1109));
  // The control becomes owner-drawn, and that type takes the place of BS_DEFPUSHBUTTON in the
  // style. Whether it is the default button is therefore remembered separately and asked for
  // through IsDefault.
  EXPECT_TRUE(button.IsDefault()) << "created as the default button";
  button.SetButtonInfo(m_parent.m_hWnd, 1109, L"登录", IDP_LOGIN_BUTTON, IDP_LOGIN_BUTTON_ACTIVE, IDP_LOGIN_BUTTON_ACTIVE);
  // The pointer is kept so that the caption-only call below can be shown to leave this very
  // picture in place.
  Gdiplus::Image* normal = button.GetNormalImage();
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(button.GetFocusImage(), nullptr);
  CRect screen;
  button.GetWindowRect(&screen);
  // The button's rectangle is in screen coordinates, as GetWindowRect gives it, not relative to
  // the parent.
  EXPECT_EQ(button.GetButtonRect(), screen);

  // Ids (0, 0, 0) keep the pictures and change only the caption.
  button.SetButtonInfo(m_parent.m_hWnd, 1109, L"连接", 0, 0, 0);
  EXPECT_EQ(button.GetNormalImage(), normal);
  CString text;
  button.GetWindowText(text);
  EXPECT_EQ(text, CString(L"连接"));

  // Normal: the light face, away from the pointer and without the focus.
  CButton other;
  ASSERT_TRUE(other.Create(L"x", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(200, 10, 260, 30), &m_parent, 399));
  m_parent.GetWidget()->activateWindow();
  // The focus alone is enough to show the focused picture, so another control must hold it before
  // the normal look is grabbed.
  other.SetFocus();
  guitest::Drain();
  QImage plain = GrabControl(&button, "imagebutton-normal.png");
  // The point is halfway across the button and near its top, above the rows where the caption is
  // looked for later, so it meets the face and not a character.
  EXPECT_GT(GetRValue(At(plain, 60, 4)), 200) << "light face";
  // Disabled, the button draws as it does enabled: pictures and caption colour come from its state alone.
  button.EnableWindow(FALSE);
  const QImage disabled = GrabControl(&button, "imagebutton-disabled.png");
  // Both grabs are converted to one format without alpha, so that the comparison turns on the
  // visible colours alone.
  EXPECT_EQ(disabled.convertToFormat(QImage::Format_RGB32), plain.convertToFormat(QImage::Format_RGB32));
  // Enabled again before the next steps, since a disabled widget takes neither the focus nor
  // clicks.
  button.EnableWindow(TRUE);

  // Hover: the blue face.
  button.SendMessage(WM_MOUSEHOVER, 0, 0);
  EXPECT_TRUE(button.IsHover());
  QImage hover = GrabControl(&button, "imagebutton-hover.png");
  // The face comes from a picture, so the test asks for little red and much blue instead of one
  // exact colour.
  EXPECT_LT(GetRValue(At(hover, 60, 4)), 120) << "blue face";
  EXPECT_GT(GetBValue(At(hover, 60, 4)), 180);
  button.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(button.IsHover());

  // The focus shows the focused picture with white text although the pointer is elsewhere.
  button.SetFocus();
  guitest::Drain();
  // As with the check box, the desktop may refuse the activation, and the focused look is then not
  // examined.
  if (button.GetWidget()->hasFocus()) {
    QImage focus = GrabControl(&button, "imagebutton-focus.png");
    EXPECT_LT(GetRValue(At(focus, 60, 4)), 120);
    // Pure white pixels are counted in an area around the middle of the button. Smoothed character
    // edges are blends and do not count, so a low threshold is used and no exact number.
    int white = 0;
    for (int y = 8; y < 26; ++y)
      for (int x = 40; x < 80; ++x)
        if (At(focus, x, y) == RGB(255, 255, 255)) ++white;
    EXPECT_GT(white, 10) << "white caption";
  }

  // BM_SETSTYLE records the default flag; the button stays owner-drawn.
  button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_FALSE(button.IsDefault());
  EXPECT_EQ(button.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
  button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_TRUE(button.IsDefault());
  EXPECT_EQ(button.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
  EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);

  // A click reaches the parent.
  m_parent.log.clear();
  controlstest::Press(&button, CPoint(10, 10));
  controlstest::Release(&button, CPoint(10, 10));
  guitest::Drain();
  ASSERT_EQ(m_parent.Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(HIWORD(m_parent.Of(WM_COMMAND)[0].wParam), BN_CLICKED);

  // Show command 0 stops the drawing and hides the item.
  button.ShowButton(SW_HIDE);
  EXPECT_FALSE(button.IsWindowVisible());
}

TEST_F(OwnerDrawnControlsTest, ImageButtonHoverComesFromTracking)
{
  CImageButton button;
  ASSERT_TRUE(button.Create(L"取消", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 140, 52), &m_parent, 1112));
  button.SetButtonInfo(m_parent.m_hWnd, 1112, L"取消", IDP_LOGIN_BUTTON, IDP_LOGIN_BUTTON_ACTIVE, IDP_LOGIN_BUTTON_ACTIVE);
  guitest::Drain();
  // A plain move has to start the tracking by itself. The sign of it is a window timer with the
  // hover id, which is looked for among all timers of the button.
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
  const auto timers = platform::GetWindowTimers(button.m_hWnd);
  bool hoverTimer = false;
  for (const auto& t : timers) hoverTimer |= t.id == platform::HOVER_TIMER_ID;
  ASSERT_TRUE(hoverTimer);
  // Firing the timer by hand avoids waiting for the hover time. The hover state may be set a
  // little later through the event loop, so the check below waits for it.
  platform::FireWindowTimer(button.m_hWnd, platform::HOVER_TIMER_ID);
  EXPECT_TRUE(guitest::ProcessUntil([&] { return button.IsHover() != FALSE; }));
}

TEST_F(OwnerDrawnControlsTest, PointerMovingOverTheButtonsWithoutPressingStartsTheirHover)
{
  // The desktop's own mouse moves (no button down), not messages sent by hand.
  CImageButton button;
  ASSERT_TRUE(button.Create(L"登录", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 140, 52), &m_parent, 1109));
  button.SetButtonInfo(m_parent.m_hWnd, 1109, L"登录", IDP_LOGIN_BUTTON, IDP_LOGIN_BUTTON_ACTIVE, IDP_LOGIN_BUTTON_ACTIVE);
  CCheckBtn check;
  ASSERT_TRUE(check.Create(L"主力", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(20, 60, 120, 80), &m_parent, 1200));
  guitest::Drain();
  QTest::mouseMove(button.GetWidget(), QPoint(30, 10));
  EXPECT_TRUE(guitest::ProcessUntil([&] { return button.IsHover() != FALSE; }));
  // Moving on to the second control shows that the check box starts its own tracking while another
  // control was being tracked just before.
  QTest::mouseMove(check.GetWidget(), QPoint(5, 8));
  EXPECT_TRUE(guitest::ProcessUntil([&] { return check.IsHover() != FALSE; }));
}

// ---------------------------------------------------------------------------------------------------------
// CFontClrLable

TEST_F(OwnerDrawnControlsTest, LabelFlashesItsTextByTimerTicks)
{
  CFontClrLable label;
  ASSERT_TRUE(label.Create(L"行情", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 150, 40), &m_parent, 1321));
  auto text = [&] {
    CString s;
    label.GetWindowText(s);
    return s;
  };
  label.FlashText(TRUE);
  // The text is changed while the flash is running, so the text to bring back must now be this one
  // and not the caption from the creation.
  label.SetText(L"交易");
  label.FlashText(TRUE);  // again: one timer, the second text saved
  const auto timers = platform::GetWindowTimers(label.m_hWnd);
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].id, CFontClrLable::FLASH_TIMER_ID);
  EXPECT_EQ(timers[0].elapse, 500u);
  // Each tick switches between an empty caption and the saved text: the first blanks it, the
  // second restores it, the third blanks it again. The third leaves the caption blank, so that
  // stopping has something to put back.
  ASSERT_TRUE(platform::FireWindowTimer(label.m_hWnd, 1));
  EXPECT_EQ(text(), CString());
  ASSERT_TRUE(platform::FireWindowTimer(label.m_hWnd, 1));
  EXPECT_EQ(text(), CString(L"交易"));
  ASSERT_TRUE(platform::FireWindowTimer(label.m_hWnd, 1));
  EXPECT_EQ(text(), CString());

  // Stopping puts the text back and ends the timer.
  label.FlashText(FALSE);
  EXPECT_EQ(text(), CString(L"交易"));
  EXPECT_TRUE(platform::GetWindowTimers(label.m_hWnd).empty());
  // The flash stays started: a later stop puts the saved text back again. A text given through SetText is
  // the saved one; one written into the window directly is not.
  label.SetText(L"新闻");
  label.FlashText(FALSE);
  EXPECT_EQ(text(), CString(L"新闻"));
  // SetWindowText goes past the saved copy, so the next stop overwrites this caption with the text
  // last given to SetText. Code that wants its text to last has to use SetText.
  label.SetWindowText(L"资讯");
  label.FlashText(FALSE);
  EXPECT_EQ(text(), CString(L"新闻"));
  EXPECT_TRUE(platform::GetWindowTimers(label.m_hWnd).empty());
}

TEST_F(OwnerDrawnControlsTest, LabelBackgroundShowsTheParentUnlessItFlashes)
{
  CFontClrLable label;
  // The caption is empty so that no character can cover the pixel sampled in the middle of the
  // label.
  ASSERT_TRUE(label.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 150, 40), &m_parent, 1322));
  label.SetBkColor(RGB(200, 0, 0));
  // The parent is grabbed here, not the label, because the parent's colour is expected to show
  // through. The label starts at (10, 10), so its point (70, 15) is (80, 25) in the parent.
  QImage still = GrabControl(&m_parent, "label-still.png");
  EXPECT_EQ(At(still, 10 + 70, 10 + 15), m_parent.m_clr) << "the parent shows behind a label that does not flash";

  label.FlashBackground(TRUE);
  // Phase FALSE is the alternate colour and phase TRUE the one given to SetBkColor. A started
  // flash thus begins with the alternate colour, and each tick changes over.
  ASSERT_FALSE(label.GetPhase());
  QImage phase0 = GrabControl(&label, "label-flash-0.png");
  EXPECT_EQ(At(phase0, 70, 15), label.GetAlternateColor());
  ASSERT_TRUE(platform::FireWindowTimer(label.m_hWnd, 1));
  QImage phase1 = GrabControl(&label, "label-flash-1.png");
  EXPECT_EQ(At(phase1, 70, 15), RGB(200, 0, 0));
  ASSERT_TRUE(platform::FireWindowTimer(label.m_hWnd, 1));
  EXPECT_EQ(At(GrabControl(&label, "label-flash-2.png"), 70, 15), label.GetAlternateColor());
  label.FlashBackground(FALSE);
  EXPECT_TRUE(platform::GetWindowTimers(label.m_hWnd).empty());
}

TEST_F(OwnerDrawnControlsTest, LabelFontSettersAndColouredText)
{
  CFontClrLable label;
  ASSERT_TRUE(label.Create(L"服务器", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 150, 40), &m_parent, 1323));
  label.SetFontName(L"微软雅黑");
  label.SetFontSize(15);
  label.SetFontBold(TRUE);
  label.SetFontItalic(TRUE);
  label.SetFontUnderline(TRUE);
  label.SetTextColor(RGB(255, 255, 0));
  // A negative lfHeight asks for the character height without internal leading, so size 15 is
  // stored as -15.
  EXPECT_EQ(label.GetLogFont().lfHeight, -15);
  EXPECT_EQ(label.GetLogFont().lfWeight, FW_BOLD);
  EXPECT_EQ(label.GetLogFont().lfItalic, 1);
  EXPECT_EQ(label.GetLogFont().lfUnderline, 1);
  EXPECT_EQ(CString(label.GetLogFont().lfFaceName), CString(L"微软雅黑"));
  // lfFaceName has room for 32 characters including the terminator, so a name of 40 is cut to 31.
  label.SetFontName(CString(L'x', 40));
  EXPECT_EQ(CString(label.GetLogFont().lfFaceName).GetLength(), 31);
  // A real face name is set again before drawing, and the underline is taken off so that the
  // yellow pixels counted come from the characters.
  label.SetFontName(L"微软雅黑");
  label.SetFontItalic(FALSE);
  label.SetFontUnderline(FALSE);
  QImage image = GrabControl(&label, "label-text.png");
  int yellow = 0;
  // Three characters of about 15 pixels each take some 45 pixels from the left edge, so an area 60
  // wide holds the text.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (At(image, x, y) == RGB(255, 255, 0)) ++yellow;
  EXPECT_GT(yellow, 10) << "text in its colour";
}

TEST_F(OwnerDrawnControlsTest, LabelOpensOnlyWebLinksAndOnlyWhileItTakesClicks)
{
  std::vector<CString> opened;
  // The test's opener collects the addresses, so a click launches nothing. It is shared by both
  // labels below, as it belongs to the class.
  CFontClrLable::SetLinkOpener([&](const CString& address) { opened.push_back(address); });
  CFontClrLable label;
  ASSERT_TRUE(label.Create(L"https://example.org/news", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 250, 40),
                           &m_parent, 1324));
  controlstest::Press(&label, CPoint(5, 5));
  controlstest::Release(&label, CPoint(5, 5));
  EXPECT_TRUE(opened.empty()) << "without SS_NOTIFY the label takes no click";
  // The link flag is on from construction: a label made with SS_NOTIFY opens its text.
  CFontClrLable notifying;
  ASSERT_TRUE(notifying.Create(L"https://example.org/a", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY,
                               CRect(10, 50, 250, 80), &m_parent, 1325));
  controlstest::Press(&notifying, CPoint(5, 5));
  controlstest::Release(&notifying, CPoint(5, 5));
  EXPECT_EQ(opened, (std::vector<CString>{L"https://example.org/a"}));
  opened.clear();

  // Turning the link on also adds SS_NOTIFY, which is what lets the same label that ignored the
  // click above take one now.
  label.SetLink(TRUE);
  EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
  const struct
  {
    const wchar_t* text;
    bool opens;
  } cases[] = {{L"https://example.org/news", true},
               {L"http://example.org", true},
               {L"/bin/sh", false},
               {L"file:///etc/passwd", false},
               {L"https://", false},
               {L"qlnx.exe", false}};
  for (const auto& c : cases) {
    opened.clear();
    label.SetText(c.text);
    controlstest::Press(&label, CPoint(5, 5));
    controlstest::Release(&label, CPoint(5, 5));
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << platform::WideToUtf8(c.text);
  }
  label.SetLink(FALSE);
  EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
  opened.clear();
  // The text would qualify as a link, so an empty list shows that the removed flag is what stops
  // it.
  label.SetText(L"https://example.org");
  controlstest::Press(&label, CPoint(5, 5));
  EXPECT_TRUE(opened.empty());
}

// ---------------------------------------------------------------------------------------------------------
// CProgressCtrlEx

TEST(ProgressCtrlExWidth, PositionsOutsideAndEqualBounds)
{
  // The width is 400 * (pos - lower) / (upper - lower), held between 0 and 400. For -10 to 10 at 0
  // that is 400 * 10 / 20 = 200; 150 of 100 is held at 400 and -5 at 0. Equal bounds would divide
  // by zero and give 0 whatever the position is.
  const struct
  {
    int lower, upper, pos, width;
  } cases[] = {{0, 100, 10, 40}, {0, 100, 30, 120}, {0, 100, 150, 400}, {0, 100, -5, 0},
               {5, 5, 5, 0},     {5, 5, 9, 0},      {0, 12, 6, 200},    {-10, 10, 0, 200}};
  for (const auto& c : cases) {
    CProgressCtrlEx bar;
    bar.SetRange(c.lower, c.upper);
    bar.SetPosDirect(c.pos);
    EXPECT_EQ(bar.BarWidth(400), c.width) << c.lower << ".." << c.upper << " at " << c.pos;
  }
}

TEST_F(OwnerDrawnControlsTest, ProgressCtrlExDrawsItsPicturesToThePosition)
{
  CProgressCtrlEx bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 400, 110), &m_parent, 1684));
  bar.SetImages(IDP_LOGIN_PROGRESS_BACK, IDP_LOGIN_PROGRESS_BAR);
  bar.SetRange(0, 100);
  bar.SetPos(10);
  QImage ten = GrabControl(&bar, "progress-10.png");
  // Both colours are taken from the picture itself: at position 10 the bar is 40 pixels wide, so x
  // = 20 lies in the fill and x = 200 on the track.
  const COLORREF track = At(ten, 200, 5);
  const COLORREF fill = At(ten, 20, 5);
  EXPECT_NE(track, fill);
  // A width of 40 covers x = 0 to 39, so the change of colour falls exactly between 39 and 40.
  EXPECT_EQ(At(ten, 39, 5), fill);
  EXPECT_EQ(At(ten, 40, 5), track);

  bar.SetPos(30);
  EXPECT_EQ(bar.GetDrawnPos(), 30);
  QImage thirty = GrabControl(&bar, "progress-30.png");
  EXPECT_EQ(At(thirty, 119, 5), fill);
  EXPECT_EQ(At(thirty, 120, 5), track);
  bar.SetPos(30);
  EXPECT_EQ(bar.GetDrawnPos(), 30) << "the same value again changes nothing";

  // SetPos moves by the difference to the last value it was given.
  bar.SetPosDirect(50);
  bar.SetPos(40);
  EXPECT_EQ(bar.GetDrawnPos(), 60);

  bar.SetPosDirect(250);
  QImage full = GrabControl(&bar, "progress-full.png");
  EXPECT_EQ(At(full, 399, 5), fill) << "a position past the upper bound draws a full bar";
  bar.SetRange(7, 7);
  QImage none = GrabControl(&bar, "progress-equal.png");
  EXPECT_EQ(At(none, 0, 5), track) << "equal bounds draw no bar";
}

}  // namespace
