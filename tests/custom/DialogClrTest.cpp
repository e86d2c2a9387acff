// The older skinned dialog: its caption band, frame and client colours active and inactive, the close
// cross under the pointer and its click, the hit-test mapping, a maximised dialog not dragged, Enter and
// Escape kept from the dialog and its edit, the static texts' colours, and the image helpers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "controls/ColorGradient.h"
#include "controls/custom/DialogClr.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Edit.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/Static.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/TestImages.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Records which closing handlers run, and in what order. OnOK stops at the log, while OnClose and
// OnCancel go on to the base class, so closing really takes the dialog down.
class ClrSampleDialog : public CDialogClr
{
public:
  ClrSampleDialog() : CDialogClr(0, nullptr) { SetInitialSize(300, 200); }

  std::vector<std::string> log;
  CStatic unnamed;
  CStatic calligraphy;
  CEdit notes;

  BOOL OnInitDialog() override
  {
    CDialogClr::OnInitDialog();
    SetWindowText(L"盈亏计算器");
    // The id -1 marks a static without an id of its own; it gets the dialog's general text colour,
    // while the next one is picked out by its id for another colour and font.
    unnamed.Create(L"买入价格", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), this, (UINT)-1);
    calligraphy.Create(L"盈亏", WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 80), this, IDC_DIALOGCLR_CALLIGRAPHY);
    // ES_WANTRETURN makes a multiline edit take Enter as a line break, so an Enter that slipped
    // through would show in its text.
    notes.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(120, 10, 290, 120), this, 1400);
    return TRUE;
  }
  void OnClose() override
  {
    // Logged before the base call, because that call leads on to OnCancel; the other way round the
    // log would read cancel, close.
    log.push_back("close");
    CDialogClr::OnClose();
  }
  void OnOK() override { log.push_back("ok"); }
  void OnCancel() override
  {
    log.push_back("cancel");
    CDialogClr::OnCancel();
  }
};

LPARAM ClrScreen(const CRect& window, CPoint inWindow)
{
  // Hit-test messages carry screen coordinates: with the window at (200, 150), the point (100, 10)
  // is packed as (300, 160). Going through short and WORD keeps the low 16 bits, so negative
  // coordinates survive as well.
  return MAKELPARAM((WORD)(short)(window.left + inWindow.x), (WORD)(short)(window.top + inWindow.y));
}

// A pixel of a grabbed picture at a GDI point (the picture may have a device ratio above 1).
QColor ClrPixel(const QImage& image, int x, int y)
{
  // At a ratio of 2 the GDI point (100, 12) is read at pixel (200, 24).
  const qreal r = image.devicePixelRatio();
  return image.pixelColor((int)(x * r), (int)(y * r));
}

// One pixel of exactly this colour is enough, so blended edges of text don't matter. The right and
// bottom sides are exclusive, and parts of the rectangle outside the picture are skipped.
bool ClrHasColour(const QImage& image, const CRect& r, const QColor& c)
{
  const qreal ratio = image.devicePixelRatio();
  for (int y = (int)(r.top * ratio); y < (int)(r.bottom * ratio); ++y)
    for (int x = (int)(r.left * ratio); x < (int)(r.right * ratio); ++x)
      if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixelColor(x, y) == c) return true;
  return false;
}

class DialogClrTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dlg.Create(0, nullptr));
    m_dlg.MoveWindow(200, 150, 300, 200);
    m_dlg.ShowWindow(SW_SHOW);
    // Lets the queued show, resize and paint events run, so that each test starts from a settled
    // window.
    guitest::Drain();
  }
  void TearDown() override
  {
    m_dlg.DestroyWindow();
    guitest::Drain();
  }
  CRect Outer()
  {
    CRect rc;
    m_dlg.GetWindowRect(&rc);
    return rc;
  }
  // The event goes straight to the frame widget and is handled before sendEvent returns; the real
  // pointer stays where it is. The buttons argument is what is held after the event, so a release
  // or a plain hover has to pass NoButton, while a drag keeps the default.
  void Mouse(QEvent::Type type, CPoint inWindow, Qt::MouseButtons buttons = Qt::LeftButton)
  {
    QWidget* frame = platform::FrameWidget(&m_dlg);
    const QPoint local(inWindow.x, inWindow.y);
    const QPoint global = frame->mapToGlobal(local);
    // Qt expects a move to name no button as its cause, even while one is held down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(frame, &e);
  }
  QImage Grab() { return platform::FrameWidget(&m_dlg)->grab().toImage(); }
  CRect CloseInWindow()
  {
    // GetCloseRect answers in screen coordinates; taking off the window's corner gives the
    // coordinates that Mouse and the grabbed picture use.
    CRect rc = m_dlg.GetCloseRect();
    rc.OffsetRect(-Outer().left, -Outer().top);
    return rc;
  }

  ClrSampleDialog m_dlg;
};

TEST_F(DialogClrTest, FrameAndCaptionGeometry)
{
  const int Hc = GetSystemMetrics(SM_CYSIZE) + 4;
  EXPECT_EQ(CDialogClr::CaptionHeight(), Hc);
  CRect client;
  m_dlg.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 300, 200));
  // The 300 x 200 client is enclosed by 3 pixels at the left, right and bottom and by the caption
  // on top: 300 + 6 = 306 wide, so the right side is 200 + 306 = 506, and Hc + 203 high.
  EXPECT_EQ(Outer(), CRect(200, 150, 506, 150 + Hc + 203));
  m_dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  const CRect w = Outer();
  // The cross takes 16 x 15 pixels and ends 3 pixels before the window's right edge, where the
  // side frame begins.
  EXPECT_EQ(m_dlg.GetCloseRect(), CRect(w.left + 306 - 19, w.top + 2, w.left + 303, w.top + 17));
  EXPECT_EQ(m_dlg.GetIconRect(), CRect(w.left + 3, w.top + 3, w.left + 19, w.top + 18));

  struct Case
  {
    CPoint at;
    LRESULT hit;
  };
  // The point (5, 5) lies inside the icon's rectangle and still counts as caption, so the icon has
  // no hit code of its own. The last point, at x = 1, falls on the 3-pixel side frame.
  const std::vector<Case> cases = {
      {CloseInWindow().CenterPoint(), HTCLOSE}, {CPoint(100, 10), HTCAPTION}, {CPoint(5, 5), HTCAPTION},
      {CPoint(100, Hc + 50), HTCLIENT},         {CPoint(1, Hc + 50), HTBORDER},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_dlg.SendMessage(WM_NCHITTEST, 0, ClrScreen(w, c.at)), c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(DialogClrTest, RendersBandFrameAndClientActiveAndInactive)
{
  const int Hc = CDialogClr::CaptionHeight();
  struct Look
  {
    BOOL active;
    COLORREF from, to, text;
    const char* file;
  };
  const Look looks[] = {
      {TRUE, RGB(230, 230, 230), RGB(170, 170, 170), RGB(90, 63, 153), "DialogClrActive.png"},
      {FALSE, RGB(240, 240, 240), RGB(200, 200, 200), RGB(127, 127, 127), "DialogClrInactive.png"},
  };
  for (const Look& look : looks) {
    // Sending the message directly switches the look without depending on whether the desktop
    // really activates the window.
    m_dlg.SendMessage(WM_NCACTIVATE, look.active, 0);
    EXPECT_EQ(m_dlg.IsActive(), look.active);
    const QImage image = Grab();
    image.save(TestImagePath(look.file));
    const int W = Outer().Width();
    const int H = Outer().Height();
    // The gradient has one step for each caption row plus one more: row y has step y, and the
    // sides have step Hc, the last.
    const CColorGradient g(look.from, look.to, Hc + 1, TRUE);
    auto colour = [&](int step) { return platform::ToQColor(g.GetColor(step)); };
    EXPECT_EQ(ClrPixel(image, 100, 0), colour(0)) << look.file;
    EXPECT_EQ(ClrPixel(image, 100, Hc - 1), colour(Hc - 1)) << look.file;
    EXPECT_EQ(ClrPixel(image, 0, Hc + 40), colour(Hc)) << look.file;
    EXPECT_EQ(ClrPixel(image, W - 1, Hc + 40), colour(Hc)) << look.file;
    EXPECT_EQ(ClrPixel(image, 100, H - 3), colour(Hc)) << look.file;
    // The bottom edge keeps counting past the last step; the check on colour(Hc + 1) below shows
    // that such steps give the end colour.
    EXPECT_EQ(ClrPixel(image, 100, H - 2), colour(Hc + 1)) << look.file;
    EXPECT_EQ(ClrPixel(image, 100, H - 1), colour(Hc + 2)) << look.file;
    EXPECT_EQ(colour(Hc + 1), platform::ToQColor(look.to));
    // The caption text in its colour, between the icon and the close cross.
    EXPECT_TRUE(ClrHasColour(image, CRect(22, 3, W - 25, Hc), platform::ToQColor(look.text))) << look.file;
    // The close cross in black; the icon drawn.
    EXPECT_TRUE(ClrHasColour(image, CloseInWindow(), QColor(0, 0, 0))) << look.file;
    // The point (10, 10) is inside the icon, so a pixel that differs from its row's gradient
    // colour shows that something was drawn over the band.
    EXPECT_NE(ClrPixel(image, 10, 10), colour(10)) << look.file;
    // The beige client.
    EXPECT_EQ(ClrPixel(image, 3 + 150, Hc + 180), QColor(236, 233, 216)) << look.file;
  }
}

TEST_F(DialogClrTest, CloseCrossFollowsThePointerAndClosesTheDialog)
{
  m_dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  const CRect close = CloseInWindow();
  Mouse(QEvent::MouseMove, close.CenterPoint(), Qt::NoButton);
  EXPECT_EQ(m_dlg.GetCloseState(), 1);
  QImage image = Grab();
  // Saves the right 40 x 26 points of the window, scaled to the picture's real pixels.
  image.copy(image.width() - (int)(40 * image.devicePixelRatio()), 0, (int)(40 * image.devicePixelRatio()),
             (int)(26 * image.devicePixelRatio()))
      .save(TestImagePath("DialogClrCloseHot.png"));
  // The hot cross must replace the black one, so both the new colour's presence and the old one's
  // absence are checked, here and again in reverse once the pointer has left.
  EXPECT_TRUE(ClrHasColour(image, close, QColor(127, 0, 0)));
  EXPECT_FALSE(ClrHasColour(image, close, QColor(0, 0, 0)));
  Mouse(QEvent::MouseMove, CPoint(100, 10), Qt::NoButton);
  EXPECT_EQ(m_dlg.GetCloseState(), 0);
  image = Grab();
  EXPECT_TRUE(ClrHasColour(image, close, QColor(0, 0, 0)));
  EXPECT_FALSE(ClrHasColour(image, close, QColor(127, 0, 0)));

  Mouse(QEvent::MouseButtonPress, close.CenterPoint());
  Mouse(QEvent::MouseButtonRelease, close.CenterPoint(), Qt::NoButton);
  guitest::Drain();
  // One click gives one close, which passes to cancel; a second entry of either, or an ok, would
  // fail the comparison.
  EXPECT_EQ(m_dlg.log, (std::vector<std::string>{"close", "cancel"}));
  EXPECT_FALSE(m_dlg.IsWindowVisible());
}

TEST_F(DialogClrTest, CaptionDragsOnlyWhileNotMaximised)
{
  const CRect before = Outer();
  Mouse(QEvent::MouseButtonPress, CPoint(100, 12));
  Mouse(QEvent::MouseMove, CPoint(130, 32));
  Mouse(QEvent::MouseButtonRelease, CPoint(130, 32), Qt::NoButton);
  // The window follows the pointer's path from (100, 12) to (130, 32). Once it has moved, the
  // release is mapped from its new place and so lies further along on the screen; the exact offset
  // holds only if the release itself moves nothing.
  EXPECT_EQ(Outer().TopLeft(), before.TopLeft() + CPoint(30, 20));

  m_dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  guitest::Drain();
  // Some platforms ignore the request to maximise; without this the drag below would move a normal
  // window and the last check would fail.
  if (!m_dlg.IsZoomed()) GTEST_SKIP() << "the platform does not maximise windows";
  const CRect maximised = Outer();
  Mouse(QEvent::MouseButtonPress, CPoint(100, 12));
  Mouse(QEvent::MouseMove, CPoint(160, 52));
  Mouse(QEvent::MouseButtonRelease, CPoint(160, 52), Qt::NoButton);
  // Compares the whole rectangle, so a drag that restored the window's size would be noticed too.
  EXPECT_EQ(Outer(), maximised);
}

TEST_F(DialogClrTest, EnterAndEscapeNeitherEndTheDialogNorReachTheEdit)
{
  m_dlg.notes.SetFocus();
  m_dlg.notes.SetWindowText(L"a");
  QWidget* edit = m_dlg.notes.GetWidget();
  // Setting the text leaves the cursor at the start, where the later b would give "ba" instead of
  // "ab".
  if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->moveCursor(QTextCursor::End);
  // Qt has separate codes for the main Enter key (Key_Return) and the one on the keypad
  // (Key_Enter).
  for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Escape ? QString() : QStringLiteral("\r"));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(edit, &release);
  }
  // Other keys still reach the edit.
  QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  QApplication::sendEvent(edit, &b);
  guitest::Drain();
  CString text;
  m_dlg.notes.GetWindowText(text);
  // A line break from either Enter key would stand between the two letters, so this one comparison
  // covers both keys.
  EXPECT_EQ(text, CString(L"ab"));
  EXPECT_TRUE(m_dlg.log.empty());
  EXPECT_TRUE(m_dlg.IsWindowVisible());

  // Calls the filter directly: TRUE means that the key is used up, FALSE that it goes on to normal
  // handling.
  MSG msg{};
  msg.hwnd = m_dlg.m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  EXPECT_TRUE(m_dlg.PreTranslateMessage(&msg));
  msg.wParam = 'A';
  EXPECT_FALSE(m_dlg.PreTranslateMessage(&msg));
}

TEST_F(DialogClrTest, StaticTextColours)
{
  m_dlg.unnamed.Invalidate();
  m_dlg.calligraphy.Invalidate();
  guitest::Drain();
  // Grabs the client widget and not the frame, so the controls' own rectangles serve as they are,
  // with no caption or border to add.
  const QImage client = m_dlg.GetWidget()->grab().toImage();
  client.save(TestImagePath("DialogClrClient.png"));
  EXPECT_TRUE(ClrHasColour(client, CRect(10, 10, 110, 30), QColor(0, 100, 0)));
  EXPECT_TRUE(ClrHasColour(client, CRect(10, 40, 110, 80), QColor(0, 0, 255)));
  // Black would mean that the text was painted in the default colour instead of the dialog's.
  EXPECT_FALSE(ClrHasColour(client, CRect(10, 10, 110, 30), QColor(0, 0, 0)));
  // The statics stand on the dialog's beige.
  EXPECT_EQ(ClrPixel(client, 108, 12), QColor(236, 233, 216));
  // 20 points of "隶书" through the font fallback: taller than the dialog font.
  ASSERT_NE(m_dlg.calligraphy.GetFont(), nullptr);
  LOGFONT lf{};
  m_dlg.calligraphy.GetFont()->GetLogFont(&lf);
  EXPECT_EQ(std::wstring(lf.lfFaceName), L"隶书");

  // One brush for every static, however often they are painted.
  CClientDC dc(nullptr);
  // The answer to this message is the background brush's handle. The handler also sets the text
  // colour and background mode on the DC passed in wParam, which is why the DC is examined
  // afterwards.
  const LRESULT first = m_dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc),
                                          reinterpret_cast<LPARAM>(m_dlg.unnamed.m_hWnd));
  // A brush made anew for each paint would pile up GDI objects, so the same handle must come back
  // throughout.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(m_dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc),
                                reinterpret_cast<LPARAM>(m_dlg.unnamed.m_hWnd)),
              first);
  // Needed beside the loop, since fifty equal null answers would satisfy it.
  ASSERT_NE(first, 0);
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 100, 0));
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST_F(DialogClrTest, ImageHelpers)
{
  EXPECT_EQ(m_dlg.GetImageBitmap(0), nullptr) << "an empty list";
  CImageList& list = m_dlg.GetImageList();
  ASSERT_TRUE(list.Create(8, 8, ILC_COLOR32, 2, 0));
  // The strip holds two 8 x 8 images side by side: the first solid red, the second a blue 4 x 4
  // square in a transparent surround. The fill matters because QImage does not clear its memory.
  QImage strip(16, 8, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) strip.setPixelColor(x, y, QColor(200, 20, 20));
  for (int y = 2; y < 6; ++y)
    for (int x = 10; x < 14; ++x) strip.setPixelColor(x, y, QColor(20, 20, 200));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateFromImage(strip));
  // Add returns the index of the first image it added, and 0 shows that the list was empty until
  // now.
  ASSERT_EQ(list.Add(&bitmap, (CBitmap*)nullptr), 0);
  m_dlg.SetImageSize(CSize(8, 8));
  EXPECT_EQ(m_dlg.GetImageBitmap(2), nullptr) << "an index past the list";
  CBitmap* second = m_dlg.GetImageBitmap(1);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->GetImage(), nullptr);
  EXPECT_EQ(second->GetImage()->size(), QSize(8, 8));
  // Columns 10 to 13 of the strip become 2 to 5 in the second image, so (3, 3) is inside the blue
  // square.
  EXPECT_EQ(second->GetImage()->pixelColor(3, 3), QColor(20, 20, 200));

  QImage canvas(40, 20, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&canvas);
  EXPECT_FALSE(m_dlg.DrawBitmap(nullptr, 0, 0, 10, 10, FALSE, second));
  EXPECT_FALSE(m_dlg.DrawBitmap(&dc, 0, 0, 10, 10, FALSE, nullptr));
  // The 8 x 8 image is stretched to 16 x 16: pixel (15, 15) is its last red one, and (17, 17)
  // stays white.
  EXPECT_TRUE(m_dlg.DrawBitmap(&dc, 0, 0, 16, 16, TRUE, m_dlg.GetImageBitmap(0)));
  // Centring 8 pixels in 20 leaves (20 - 8) / 2 = 6 on each side, so the image starts at (26, 6)
  // and its square covers 28 to 31 across and 8 to 11 down. That puts (30, 10) on blue and (26, 6)
  // on a transparent corner.
  m_dlg.DrawImage(&dc, CRect(20, 0, 40, 20), 1);
  // Ends the DC's work on the canvas before its pixels are read.
  dc.DeleteDC();
  EXPECT_EQ(canvas.pixelColor(15, 15), QColor(200, 20, 20)) << "stretched to 16 x 16";
  EXPECT_EQ(canvas.pixelColor(17, 17), QColor(255, 255, 255));
  EXPECT_EQ(canvas.pixelColor(30, 10), QColor(20, 20, 200)) << "centred";
  EXPECT_EQ(canvas.pixelColor(26, 6), QColor(255, 255, 255)) << "transparent parts let the canvas show";
}

}  // namespace
