/*
 * Shows the wait notice over a frame window and checks that Escape, Return or WM_CLOSE closes it
 * and sets the frame's pointer back to null, and that it paints on black. Once Create has
 * succeeded the tests do not delete the notice themselves.
 */
#include "controls/DlgWait.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "tests/controls/ControlsTestSupport.h"

namespace {

// A notice shown over a frame window, as the main frame shows it; the frame keeps its pointer in slot.
CDlgWait* ShowNotice(CWnd* frame, CDlgWait** slot)
{
  auto* notice = new CDlgWait(frame, slot);
  if (!notice->Create(IDD_DLG_WAIT, frame)) {
    // Without a window nothing else would free the object. The slot is not filled until later, so
    // it stays null.
    delete notice;
    return nullptr;
  }
  *slot = notice;
  notice->ShowWindow(SW_SHOW);
  return notice;
}

TEST(DlgWait, EscapeOrEnterClosesAndClearsTheFramesPointer)
{
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    controlstest::Recorder frame{{WM_NULL}};
    ASSERT_TRUE(frame.CreateTop(CRect(50, 50, 650, 450)));
    CDlgWait* slot = nullptr;
    CDlgWait* notice = ShowNotice(&frame, &slot);
    ASSERT_NE(notice, nullptr);
    // Taken before the key press, because afterwards the notice may be gone and only its handle
    // can still be asked about.
    const HWND handle = notice->m_hWnd;
    QTest::keyClick(notice->GetWidget(), key);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return !::IsWindow(handle); }));
    EXPECT_EQ(slot, nullptr);
    guitest::Drain();
  }
}

TEST(DlgWait, PaintsItsNoticeOnBlack)
{
  controlstest::Recorder frame{{WM_NULL}};
  ASSERT_TRUE(frame.CreateTop(CRect(50, 50, 650, 450)));
  CDlgWait* slot = nullptr;
  CDlgWait* notice = ShowNotice(&frame, &slot);
  ASSERT_NE(notice, nullptr);
  const QImage image = notice->GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("dlgwait.png"));
  EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 0, 0));
  bool red = false;
  // One pixel with red above 200 in the right half of the 14 rows below the middle is enough.
  for (int y = image.height() / 2; y < image.height() / 2 + 14 && !red; ++y)
    for (int x = image.width() / 2; x < image.width() && !red; ++x) red = image.pixelColor(x, y).red() > 200;
  EXPECT_TRUE(red);
  notice->SendMessage(WM_CLOSE);
  // SendMessage returns after the message was handled, so the pointer is already null here without
  // running the event loop.
  EXPECT_EQ(slot, nullptr);
  guitest::Drain();
}

}  // namespace
