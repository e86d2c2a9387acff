/*
 * Checks buttons in a parent that records their notifications: check states by type, radio groups,
 * owner drawing and control colours. Mouse events go to the button's Qt widget and messages to its
 * window; the tests then compare the state, the recorded codes and grabbed pixels. For drawing and
 * colours the parent is asked first and the button's own handler serves when it gives no answer. A
 * click takes the other way: the button's OnChildNotify sees it first and can keep it from the
 * parent.
 */
#include "platform/gui/Button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPalette>

#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::Click;
using guitest::ControlParent;

namespace {

constexpr UINT kId = 1201;

// Cells are 24 high and start 30 apart, so they do not overlap: Cell(1) runs from y 40 to 64.
CRect Cell(int i) { return CRect(10, 10 + i * 30, 150, 34 + i * 30); }

}  // namespace

TEST(ButtonTest, ClicksNotifyAndChangeTheCheckStateAsTheTypeSays)
{
  struct Case
  {
    DWORD type;
    std::vector<int> checks;  // the check state after each of three clicks
  };
  // The AUTO types change their own state on a click; the plain ones just notify. The three-state
  // type goes 1, 2 and back to 0, and an automatic radio button stays checked however often it is
  // clicked.
  const std::vector<Case> cases = {
      {BS_PUSHBUTTON, {0, 0, 0}},
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_CHECKBOX, {0, 0, 0}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_3STATE, {0, 0, 0}},
      {BS_RADIOBUTTON, {0, 0, 0}},
      {BS_AUTORADIOBUTTON, {1, 1, 1}},
      {BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ControlParent parent;
    CButton button;
    ASSERT_TRUE(button.Create(L"&Go", WS_CHILD | WS_VISIBLE | c.type, Cell(0), &parent, kId));
    for (int i = 0; i < 3; ++i) {
      Click(button.GetWidget());
      EXPECT_EQ(button.GetCheck(), c.checks[i]) << "click " << i;
    }
    // One notification per click, also for the types whose check state stays the same.
    EXPECT_EQ(parent.Codes(kId), std::vector<UINT>(3, BN_CLICKED));
    ASSERT_FALSE(parent.notices.empty());
    EXPECT_EQ(parent.notices[0].from, button.m_hWnd);
  }
}

TEST(ButtonTest, SetCheckAndBmClickAreMessages)
{
  ControlParent parent;
  CButton box;
  ASSERT_TRUE(box.Create(L"box", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, Cell(0), &parent, kId));
  box.SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);
  box.SetCheck(BST_CHECKED);
  EXPECT_EQ(box.SendMessage(BM_GETCHECK), BST_CHECKED);
  EXPECT_TRUE(parent.notices.empty()) << "BM_SETCHECK does not notify";

  box.SendMessage(BM_CLICK);
  // The box was checked, so the simulated click moves it on to the third state.
  EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);
  EXPECT_EQ(parent.Codes(kId), std::vector<UINT>{BN_CLICKED});

  box.EnableWindow(FALSE);
  box.SendMessage(BM_CLICK);
  EXPECT_EQ(parent.Codes(kId).size(), 1u) << "a disabled button does not click";

  box.SetState(TRUE);
  // GetState packs the pushed bit together with other state bits, hence the mask instead of a
  // comparison.
  EXPECT_TRUE(box.GetState() & BST_PUSHED);
}

TEST(ButtonTest, AutomaticRadioButtonsUncheckTheirDialogGroupOnly)
{
  ControlParent parent(320, 240);
  CButton radios[5];
  // A group runs from one WS_GROUP button up to the next: buttons 0 to 2, then 3 and 4.
  const DWORD group[5] = {WS_GROUP, 0, 0, WS_GROUP, 0};
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(radios[i].Create(L"r", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | group[i], Cell(i), &parent, kId + i));
  radios[0].SetCheck(BST_CHECKED);
  radios[2].SetCheck(BST_CHECKED);  // BM_SETCHECK leaves the others alone
  radios[3].SetCheck(BST_CHECKED);
  EXPECT_EQ(radios[0].GetCheck(), BST_CHECKED);

  // Buttons 0 and 2 are both checked at this point, and the one click must clear both.
  Click(radios[1].GetWidget());
  EXPECT_EQ(radios[0].GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(radios[1].GetCheck(), BST_CHECKED);
  EXPECT_EQ(radios[2].GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(radios[3].GetCheck(), BST_CHECKED) << "the next group is not touched";

  Click(radios[4].GetWidget());
  EXPECT_EQ(radios[3].GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(radios[1].GetCheck(), BST_CHECKED);
}

namespace {

// An owner-drawn button that paints red while pressed and green otherwise, and can keep clicks from its
// parent through reflection.
class PaintedButton : public CButton
{
public:
  // One entry per DrawItem call, so an empty list shows that the button did not paint itself.
  std::vector<UINT> states;
  bool eatClicks = false;

  void DrawItem(LPDRAWITEMSTRUCT dis) override
  {
    states.push_back(dis->itemState);
    CDC* dc = CDC::FromHandle(dis->hDC);
    dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 160, 0));
  }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    // TRUE marks the notification as handled, which keeps it from the parent. Everything else
    // takes the base class's way.
    if (eatClicks && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) return TRUE;
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
  }
};

}  // namespace

TEST(ButtonTest, OwnerDrawnButtonsPaintThroughDrawItemUnlessTheParentDrawsThem)
{
  ControlParent parent;
  PaintedButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, Cell(0), &parent, kId));
  QWidget* widget = button.GetWidget();
  // grab paints the widget before it returns, so DrawItem has run when the pixel is read.
  EXPECT_EQ(widget->grab().toImage().pixelColor(5, 5), QColor(0, 160, 0));

  // The press is sent without its release, so that the button is grabbed while held down. The
  // release then completes the click.
  guitest::SendMouse(widget, QEvent::MouseButtonPress, QPoint(5, 5));
  const QImage pressed = widget->grab().toImage();
  EXPECT_EQ(pressed.pixelColor(5, 5), QColor(255, 0, 0));
  ASSERT_FALSE(button.states.empty());
  EXPECT_TRUE(button.states.back() & ODS_SELECTED);
  guitest::SendMouse(widget, QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_EQ(parent.Codes(kId), std::vector<UINT>{BN_CLICKED});

  button.eatClicks = true;
  Click(widget);
  // The one code is from the earlier click; this one added none.
  EXPECT_EQ(parent.Codes(kId).size(), 1u) << "the reflected handler kept the click";

  // A parent that answers WM_DRAWITEM draws the button itself.
  int parentDraws = 0;
  parent.AddMessageHandler(WM_DRAWITEM, [&](WPARAM id, LPARAM l) {
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(l);
    EXPECT_EQ(id, kId);
    EXPECT_EQ(dis->CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(dis->hwndItem, button.m_hWnd);
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(0, 0, 255));
    ++parentDraws;
    // A nonzero answer says that the parent has drawn the button, so its own DrawItem is left out.
    return (LRESULT)TRUE;
  });
  button.states.clear();
  EXPECT_EQ(widget->grab().toImage().pixelColor(5, 5), QColor(0, 0, 255));
  // Only a lower bound, as the number of paints per grab is not part of the check.
  EXPECT_GT(parentDraws, 0);
  EXPECT_TRUE(button.states.empty());
}

namespace {

class ColoredBox : public CButton
{
public:
  // A member because the handle is used after CtlColor has returned; a local brush would be gone
  // by then.
  CBrush brush{RGB(200, 220, 255)};
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override
  {
    // A check box asks for its colours as a static control does, which is why the parent below
    // answers WM_CTLCOLORSTATIC.
    EXPECT_EQ(nCtlColor, (UINT)CTLCOLOR_STATIC);
    pDC->SetTextColor(RGB(0, 0, 200));
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
};

}  // namespace

TEST(ButtonTest, CtlColorComesFromTheParentElseFromTheControlItself)
{
  ControlParent parent;
  ColoredBox box;
  ASSERT_TRUE(box.Create(L"colour", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, Cell(0), &parent, kId));
  QWidget* widget = box.GetWidget();

  // Unanswered by the parent: the reflected CtlColor.
  QImage shot = widget->grab().toImage();
  EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(0, 0, 200));
  // Two pixels from the right edge at half height lies past the short label, so the background
  // brush shows there.
  EXPECT_EQ(shot.pixelColor(widget->width() - 2, widget->height() / 2), QColor(200, 220, 255));

  // The parent's answer wins.
  CBrush parentBrush(RGB(255, 240, 200));
  UINT asked = 0;
  parent.AddMessageHandler(WM_CTLCOLORSTATIC, [&](WPARAM w, LPARAM l) {
    // Counts only the requests that come from this box.
    asked = reinterpret_cast<HWND>(l) == box.m_hWnd ? asked + 1 : asked;
    reinterpret_cast<CDC*>(w)->SetTextColor(RGB(120, 0, 0));
    return reinterpret_cast<LRESULT>(parentBrush.GetSafeHandle());
  });
  shot = widget->grab().toImage();
  EXPECT_GT(asked, 0u);
  EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(120, 0, 0));
  EXPECT_EQ(shot.pixelColor(widget->width() - 2, widget->height() / 2), QColor(255, 240, 200));
  guitest::SaveSnapshot(parent.GetWidget()->grab().toImage(), "ButtonCtlColor");
}
