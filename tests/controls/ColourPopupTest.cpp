// The colour picker: what it tells its parent for each way of closing, and how it looks.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "controls/ColourPopup.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Keys.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

using controlstest::Recorder;

class ColourPopupTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 300, 300))); }
  // A popup at (10, 10) of the screen; it deletes itself when it closes.
  CColourPopup* Open() { return new CColourPopup(CPoint(10, 10), RGB(255, 0, 0), &parent, L"自动", L"更多颜色"); }
  // The colours carried in wParam by the recorded messages of one kind, in the order they arrived.
  std::vector<COLORREF> Colours(UINT message) const
  {
    std::vector<COLORREF> out;
    for (const auto& r : parent.Of(message)) out.push_back((COLORREF)r.wParam);
    return out;
  }
  // Only the three picker notices are listed for recording, so the size of the log counts notices.
  Recorder parent{{UM_ColourPopup_SelChange, UM_ColourPopup_SelEndOk, UM_ColourPopup_SelEndCancel}};
};

TEST_F(ColourPopupTest, EachWayOfClosingTellsTheParentOnce)
{
  struct Case
  {
    const char* name;
    std::function<void(CColourPopup*)> act;
    UINT message;
    COLORREF colour;
  };
  // Accepting reports the chosen colour, or the default marker for the default button. Cancelling
  // reports the colour the popup was opened with, red.
  const Case cases[] = {
      {"a cell", [](CColourPopup* p) { controlstest::Release(p, p->GetCellRect(3).CenterPoint()); },
       UM_ColourPopup_SelEndOk, CColourPopup::GetColour(3)},
      {"the default button", [](CColourPopup* p) { controlstest::Release(p, p->GetDefaultButtonRect().CenterPoint()); },
       UM_ColourPopup_SelEndOk, KColourPopupDefault},
      {"Esc", [](CColourPopup* p) { p->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1); }, UM_ColourPopup_SelEndCancel,
       RGB(255, 0, 0)},
      {"a click outside", [](CColourPopup* p) { p->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(500, 500)); },
       UM_ColourPopup_SelEndCancel, RGB(255, 0, 0)},
      {"the application deactivated", [](CColourPopup* p) { p->SendMessage(WM_ACTIVATEAPP, FALSE, 0); },
       UM_ColourPopup_SelEndCancel, RGB(255, 0, 0)},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    parent.log.clear();
    CColourPopup* popup = Open();
    // The handle is taken before the action because the popup object is deleted when it closes;
    // afterwards only the handle may be tested.
    const HWND h = popup->m_hWnd;
    c.act(popup);
    EXPECT_FALSE(::IsWindow(h));  // closed (and deleted)
    // Together with the next check this proves that exactly one notice came and that it was the
    // right kind: a second notice of another kind would pass the colour check but not this count.
    EXPECT_EQ(parent.log.size(), 1u);
    EXPECT_EQ(Colours(c.message), (std::vector<COLORREF>{c.colour}));
  }
}

TEST_F(ColourPopupTest, HoverReportsTheCellAndCustomUsesTheColourDialog)
{
  CColourPopup* popup = Open();
  controlstest::Move(popup, popup->GetCellRect(9).CenterPoint());
  EXPECT_EQ(Colours(UM_ColourPopup_SelChange), (std::vector<COLORREF>{CColourPopup::GetColour(9)}));
  EXPECT_TRUE(parent.Of(UM_ColourPopup_SelEndOk).empty());

  // Rendered for a look: the hovered cell framed.
  const QImage image = popup->GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("colour_popup.png"));
  const CPoint inside = popup->GetCellRect(19).CenterPoint();
  // The mask drops the alpha byte. QRgb and COLORREF order red and blue differently, but pure
  // green has the same value in both.
  EXPECT_EQ(image.pixelColor(inside.x, inside.y).rgb() & 0xFFFFFF, 0x00FF00u);  // RGB(0, 255, 0)

  // The hook answers in place of the colour dialog, so the test needs no user. It must be set
  // before the button is released, since the choice is made during that call.
  platform::SetColorDialogHook([](CHOOSECOLOR& cc) {
    cc.rgbResult = RGB(1, 2, 3);
    return (INT_PTR)IDOK;
  });
  controlstest::Release(popup, popup->GetCustomButtonRect().CenterPoint());
  // The hook is not tied to this popup, so it is removed before the test ends and cannot answer
  // for later tests. The popup has closed by now and its pointer must not be used again.
  platform::SetColorDialogHook(nullptr);
  EXPECT_EQ(Colours(UM_ColourPopup_SelEndOk), (std::vector<COLORREF>{RGB(1, 2, 3)}));
}

}  // namespace
