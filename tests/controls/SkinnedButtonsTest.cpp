// Skinned radio and check buttons, the check-button group, and the owner-drawn labels and colour cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "controls/CheckBtnGroup.h"
#include "controls/CheckStatic.h"
#include "controls/DibRadioButton.h"
#include "controls/DlgCheckBtn.h"
#include "controls/DlgStatic.h"
#include "controls/FaceInterface.h"
#include "controls/ProgramPictures.h"
#include "controls/StaticSD.h"
#include "controls/StaticSetColor.h"
#include "platform/gui/Edit.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

QImage Grab(CWnd* wnd, const char* name)
{
  const QImage image = wnd->GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath(name));
  return image;
}

class SkinnedButtonsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    controls::RegisterProgramPictures();
    ASSERT_TRUE(m_dialog.CreateTop(CRect(100, 100, 500, 300)));
  }
  void TearDown() override
  {
    m_dialog.DestroyWindow();
    guitest::Drain();
  }

  controlstest::Recorder m_dialog{{WM_COMMAND}};
};

TEST_F(SkinnedButtonsTest, RadioGroupUnchecksThroughItsMessage)
{
  // Two groups: {a, b} and {c}, each starting at a WS_GROUP control.
  CDibRadioButton a, b, c;
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
  ASSERT_TRUE(a.Create(L"繁体", style | WS_GROUP, CRect(10, 10, 80, 32), &m_dialog, 101));
  ASSERT_TRUE(b.Create(L"简体", style, CRect(90, 10, 160, 32), &m_dialog, 102));
  ASSERT_TRUE(c.Create(L"其它", style | WS_GROUP, CRect(170, 10, 240, 32), &m_dialog, 103));
  c.SetCheck(BST_CHECKED);
  a.SetCheck(BST_CHECKED);
  guitest::Drain();
  EXPECT_TRUE(a.IsChecked());
  EXPECT_EQ(a.GetStateIndex(), CDibRadioButton::STATE_CHECKED);
  EXPECT_TRUE(c.IsChecked()) << "another group";

  // A click on b checks it, shows its hover look while the pointer stays, and unchecks a.
  controlstest::Press(&b, CPoint(5, 10));
  EXPECT_EQ(b.GetStateIndex(), CDibRadioButton::STATE_PRESSED);
  controlstest::Release(&b, CPoint(5, 10));
  guitest::Drain();
  EXPECT_TRUE(b.IsChecked());
  EXPECT_EQ(b.GetStateIndex(), CDibRadioButton::STATE_CHECKED_HOVER);
  EXPECT_FALSE(a.IsChecked());
  EXPECT_EQ(a.GetStateIndex(), CDibRadioButton::STATE_UNCHECKED);
  EXPECT_TRUE(c.IsChecked());
  Grab(&m_dialog, "dib-radio-group.png");

  // Pressed on a and released outside it: nothing changes.
  controlstest::Press(&a, CPoint(5, 10));
  controlstest::Release(&a, CPoint(200, 100));
  guitest::Drain();
  EXPECT_FALSE(a.IsChecked());
  EXPECT_TRUE(b.IsChecked());
  // The pressed picture stays until the pointer's leave brings back the resting one.
  EXPECT_EQ(a.GetStateIndex(), CDibRadioButton::STATE_PRESSED);
  a.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(a.GetStateIndex(), CDibRadioButton::STATE_UNCHECKED);

  // A checked radio's message carries no payload.
  b.SendMessage(UM_DIBRADIO_UNCHECK, 0, 0);
  EXPECT_FALSE(b.IsChecked());
}

TEST_F(SkinnedButtonsTest, RadioPictureSitsCentredAndAboveALowControl)
{
  // The 18-pixel picture is centred: 2 pixels below the top of a 22-pixel control, 2 pixels above the top
  // of a 14-pixel one. The low control's rows are the tall one's rows 4 further down.
  CDibRadioButton low, tall;
  ASSERT_TRUE(low.Create(L"", WS_CHILD | WS_VISIBLE | WS_GROUP, CRect(10, 60, 80, 74), &m_dialog, 104));
  ASSERT_TRUE(tall.Create(L"", WS_CHILD | WS_VISIBLE | WS_GROUP, CRect(100, 60, 170, 82), &m_dialog, 105));
  low.SetCheck(BST_CHECKED);
  tall.SetCheck(BST_CHECKED);
  guitest::Drain();
  const QImage a = Grab(&low, "dib-radio-14px.png"), b = Grab(&tall, "dib-radio-22px.png");
  ASSERT_EQ(a.height(), 14);
  ASSERT_EQ(b.height(), 22);
  int differ = 0, drawn = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 18; ++x) {
      differ += a.pixelColor(x, y) != b.pixelColor(x, y + 4) ? 1 : 0;
      drawn += b.pixelColor(x, y + 4) != b.pixelColor(30, 1) ? 1 : 0;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(drawn, 40) << "the picture is drawn";
}

TEST_F(SkinnedButtonsTest, RadioShownDisabledAndEnabledAgain)
{
  CDibRadioButton radio;
  ASSERT_TRUE(radio.Create(L"简体", WS_CHILD | WS_VISIBLE | WS_GROUP, CRect(10, 60, 90, 82), &m_dialog, 106));
  radio.SetNormalTextColor(RGB(0, 0, 0));
  radio.SetCheck(BST_CHECKED);
  // The dot of the checked pictures, and the grey one drawn over the disabled picture.
  const auto dot = [&](const char* name) { return Grab(&radio, name).pixelColor(9, 11); };
  EXPECT_EQ(dot("dib-radio-checked.png"), QColor(0x1C, 0x6C, 0xC8));
  radio.EnableWindow(FALSE);
  EXPECT_EQ(dot("dib-radio-disabled.png"), QColor(0x90, 0x94, 0x9C));
  EXPECT_EQ(radio.GetStateIndex(), CDibRadioButton::STATE_DISABLED);
  radio.EnableWindow(TRUE);
  EXPECT_EQ(dot("dib-radio-enabled-again.png"), QColor(0x1C, 0x6C, 0xC8));
  EXPECT_EQ(radio.GetStateIndex(), CDibRadioButton::STATE_CHECKED);
}

TEST_F(SkinnedButtonsTest, CheckButtonStatesAndBoxes)
{
  auto* plain = new CDlgCheckBtn;
  auto* pictured = new CDlgCheckBtn;
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
  ASSERT_TRUE(plain->Create(L"保存密码", style, CRect(10, 100, 110, 122), &m_dialog, 201));
  ASSERT_TRUE(pictured->Create(L"自动登录", style, CRect(120, 100, 220, 122), &m_dialog, 202));
  pictured->SetImages(IDP_CHECKBTN_CHECK, IDP_CHECKBTN_BOX);
  plain->SetTextColor(RGB(0, 0, 0));
  guitest::Drain();
  EXPECT_EQ(plain->GetBoxRect().Size(), CSize(13, 13));
  EXPECT_EQ(pictured->GetBoxRect().Size(), CSize(19, 19));
  EXPECT_EQ(plain->GetBoxRect().top, (22 - 13) / 2);

  // A click on the box toggles 0 and 1 and tells the parent.
  controlstest::Press(plain, CPoint(6, 11));
  controlstest::Release(plain, CPoint(6, 11));
  guitest::Drain();
  EXPECT_EQ(plain->GetCheck(), 1);
  ASSERT_EQ(m_dialog.Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(m_dialog.Of(WM_COMMAND)[0].wParam, MAKEWPARAM(201, BN_CLICKED));

  // The green check mark inside the drawn box.
  const QImage image = Grab(plain, "dlg-check-plain.png");
  const CRect box = plain->GetBoxRect();
  int green = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) green += image.pixelColor(x, y) == QColor(0x21, 0xA1, 0x21) ? 1 : 0;
  EXPECT_GE(green, 10);

  // State 2 is kept and drawn unchecked; a click keeps it and still tells the parent.
  plain->SendMessage(BM_SETCHECK, 2);
  EXPECT_EQ(plain->SendMessage(BM_GETCHECK), 2);
  controlstest::Press(plain, CPoint(6, 11));
  controlstest::Release(plain, CPoint(6, 11));
  guitest::Drain();
  EXPECT_EQ(plain->GetCheck(), 2);
  EXPECT_EQ(m_dialog.Of(WM_COMMAND).size(), 2u);
  const QImage unchecked = Grab(plain, "dlg-check-state2.png");
  green = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) green += unchecked.pixelColor(x, y) == QColor(0x21, 0xA1, 0x21) ? 1 : 0;
  EXPECT_EQ(green, 0);

  // Released outside: nothing changes.
  controlstest::Press(pictured, CPoint(6, 11));
  controlstest::Release(pictured, CPoint(300, 11));
  guitest::Drain();
  EXPECT_EQ(pictured->GetCheck(), 0);
  pictured->SetCheck(1);
  Grab(pictured, "dlg-check-pictures.png");

  // The space bar: the owner-drawn button's own click notice, the state as it was.
  pictured->SetFocus();
  const size_t clicks = m_dialog.Of(WM_COMMAND).size();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(pictured->GetWidget(), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(pictured->GetWidget(), &release);
  guitest::Drain();
  EXPECT_EQ(pictured->GetCheck(), 1);
  ASSERT_EQ(m_dialog.Of(WM_COMMAND).size(), clicks + 1);
  EXPECT_EQ(m_dialog.Of(WM_COMMAND).back().wParam, MAKEWPARAM(202, BN_CLICKED));
  // Both delete themselves with their windows.
  plain->DestroyWindow();
  pictured->DestroyWindow();
}

// A check button that keeps the selected and focus looks of each of its paints.
class LookRecordingCheckBtn : public CDlgCheckBtn
{
public:
  explicit LookRecordingCheckBtn(std::vector<UINT>* looks) : m_looks(looks) {}
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
  {
    m_looks->push_back(lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_FOCUS));
    CDlgCheckBtn::DrawItem(lpDrawItemStruct);
  }

private:
  std::vector<UINT>* m_looks;
};

// A changed check state, a press and a click each paint the control at once in their own looks; the paints
// that follow show the control as it is.
TEST_F(SkinnedButtonsTest, CheckButtonPaintsItsChangesAtOnceInTheirLooks)
{
  std::vector<UINT> looks;
  auto* check = new LookRecordingCheckBtn(&looks);
  ASSERT_TRUE(check->Create(L"保存密码", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 100, 110, 122), &m_dialog, 203));
  guitest::Drain();
  const UINT both = ODS_SELECTED | ODS_FOCUS;

  struct Case
  {
    int check;
    UINT look;
  };
  for (const Case& c : {Case{1, both}, Case{0, ODS_FOCUS}, Case{2, ODS_FOCUS}, Case{1, both}}) {
    looks.clear();
    check->SetCheck(c.check);
    ASSERT_EQ(looks.size(), 1u) << c.check;
    EXPECT_EQ(looks[0], c.look) << c.check;
  }
  // The same state again paints nothing.
  looks.clear();
  check->SetCheck(1);
  EXPECT_TRUE(looks.empty());
  // The next paint of the checked box is not the pressed one.
  looks.clear();
  const QImage image = Grab(check, "dlg-check-after-set.png");
  ASSERT_FALSE(looks.empty());
  EXPECT_FALSE(looks.back() & ODS_SELECTED);
  const CRect box = check->GetBoxRect();
  // The inside's far corner from the gradient's centre is the unselected grey, not the pressed one.
  EXPECT_GT(image.pixelColor(box.left + 1, box.top + 1).red(), 0xC8);

  // A press paints selected with the focus; the click's release unchecks and paints the focus alone last.
  looks.clear();
  controlstest::Press(check, CPoint(6, 11));
  ASSERT_FALSE(looks.empty());
  EXPECT_EQ(looks[0], both);
  looks.clear();
  controlstest::Release(check, CPoint(6, 11));
  EXPECT_EQ(check->GetCheck(), 0);
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0], ODS_FOCUS);  // the change to unchecked
  EXPECT_EQ(looks[1], ODS_FOCUS);  // the click
  guitest::Drain();

  // Hidden, a change paints nothing, and the control shows its own look when it is shown.
  check->ShowWindow(SW_HIDE);
  looks.clear();
  check->SetCheck(1);
  EXPECT_TRUE(looks.empty());
  check->ShowWindow(SW_SHOW);
  Grab(check, "dlg-check-shown.png");
  ASSERT_FALSE(looks.empty());
  EXPECT_FALSE(looks.back() & ODS_SELECTED);
  check->DestroyWindow();
}

TEST_F(SkinnedButtonsTest, CheckButtonGroupUnchecksTheOthers)
{
  CButton x, y, z;
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
  ASSERT_TRUE(x.Create(L"x", style, CRect(0, 0, 40, 20), &m_dialog, 301));
  ASSERT_TRUE(y.Create(L"y", style, CRect(0, 20, 40, 40), &m_dialog, 302));
  ASSERT_TRUE(z.Create(L"z", style, CRect(0, 40, 40, 60), &m_dialog, 303));
  CCheckBtnGroup group;
  group.Add(&x);
  group.Add(&y);
  group.Add(&y);
  x.SetCheck(BST_CHECKED);
  y.SetCheck(BST_CHECKED);
  z.SetCheck(BST_CHECKED);
  EXPECT_EQ(group.UncheckOthers(&y), 2);
  EXPECT_EQ(x.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(y.GetCheck(), BST_CHECKED);
  x.SetCheck(BST_CHECKED);
  EXPECT_EQ(group.UncheckOthers(&z), 2) << "a button outside the list unchecks every member";
  EXPECT_EQ(x.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(y.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(z.GetCheck(), BST_CHECKED);
  group.Remove(&x);
  y.SetCheck(BST_CHECKED);
  EXPECT_EQ(group.UncheckAll(), 1);
  EXPECT_EQ(y.GetCheck(), BST_UNCHECKED);
}

TEST_F(SkinnedButtonsTest, ColourCellDrawsItsMarkInTheInvertedColour)
{
  CStaticSetColor cell;
  ASSERT_TRUE(cell.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 140, 50, 170), &m_dialog, 401));
  guitest::Drain();
  QImage image = Grab(&cell, "colour-cell-none.png");
  EXPECT_EQ(image.pixelColor(2, 2), platform::ToQColor(GetSysColor(COLOR_BTNFACE)));
  cell.SetColorAndText(0xFF000000);
  CString text;
  cell.GetWindowText(text);
  EXPECT_EQ(text, CString());

  cell.SetColorAndText(RGB(255, 0, 0));
  cell.GetWindowText(text);
  EXPECT_EQ(text, CString(L"√"));
  EXPECT_EQ(CStaticSetColor::InvertColor(RGB(255, 0, 0)), RGB(0, 255, 255));
  image = Grab(&cell, "colour-cell-red.png");
  EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 0, 0));
  // The thin mark is smoothed into the red: count pixels leaning to cyan.
  int cyan = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      cyan += c.green() == c.blue() && c.green() > c.red() + 64 ? 1 : 0;
    }
  EXPECT_GT(cyan, 5) << "the mark in the inverted colour";
}

TEST_F(SkinnedButtonsTest, CaptionBarMarkFont)
{
  struct Case
  {
    int height;
    int mark;
  };
  const Case cases[] = {{18, -12}, {24, -16}, {16, -12}, {-18, -12}, {30, -20}, {0, -12}};
  for (const Case& c : cases) EXPECT_EQ(CStaticSD::MarkFontHeight(c.height), c.mark) << c.height;
}

TEST_F(SkinnedButtonsTest, CheckFrameSwitchesOnlyControlsWhollyInsideIt)
{
  // A frame at (10, 10)-(210, 110) of the dialog; its own client area runs (0, 0)-(200, 100).
  CCheckStatic frame;
  ASSERT_TRUE(frame.Create(L"条件", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 210, 110), &m_dialog, 500));
  struct Case
  {
    const char* what;
    CRect rect;  // dialog coordinates
    bool switched;
  };
  const Case cases[] = {
      {"inside", CRect(20, 40, 100, 60), true},
      {"one pixel short of the bottom-right corner", CRect(150, 80, 209, 109), true},
      {"exactly at the bottom-right corner", CRect(150, 80, 210, 110), false},
      {"top-left corner on the frame's own", CRect(10, 10, 60, 30), true},
      {"reaching past the right side", CRect(180, 40, 240, 60), false},
      {"outside", CRect(260, 40, 300, 60), false},
  };
  std::vector<std::unique_ptr<CEdit>> edits;
  for (size_t i = 0; i < std::size(cases); ++i) {
    edits.push_back(std::make_unique<CEdit>());
    ASSERT_TRUE(edits.back()->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, cases[i].rect, &m_dialog, 510 + (UINT)i));
  }
  frame.Init();
  ASSERT_NE(frame.GetCheckBox().m_hWnd, nullptr);
  EXPECT_EQ(frame.GetCheck(), BST_CHECKED);
  frame.SetCheck(BST_UNCHECKED);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(edits[i]->IsWindowEnabled() == FALSE, cases[i].switched) << cases[i].what;
  // The box in the caption switches them back.
  frame.GetCheckBox().SendMessage(BM_CLICK);
  guitest::Drain();
  EXPECT_EQ(frame.GetCheck(), BST_CHECKED);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(edits[i]->IsWindowEnabled()) << cases[i].what;
}

// A window that offers its face: black ground, yellow text, a red axis line and blue for amounts.
class FacedHost : public controlstest::Recorder, public IControlFace
{
public:
  COLORREF GetFaceColor(int key) const override
  {
    switch (key) {
      case ESCBackground: return RGB(0, 0, 0);
      case ESCVolume: return RGB(255, 255, 0);
      case ESCChartAxisLine: return RGB(200, 0, 0);
      case ESCAmount: return RGB(0, 0, 255);
      default: return RGB(128, 128, 128);
    }
  }
  LOGFONT GetFaceFont(int) const override
  {
    LOGFONT lf = platform::DefaultGuiLogFont();
    lf.lfHeight = -14;
    return lf;
  }
};

TEST_F(SkinnedButtonsTest, CaptionBarDrawsItsMarkRightOfTheTitleInTheMarksColour)
{
  FacedHost host;
  ASSERT_TRUE(host.CreateTop(CRect(100, 400, 400, 440)));
  // Smoothed text: a pixel leans to the ink when it holds much of it and nothing of the other colours.
  const auto magenta = [](const QColor& p) { return p.red() > 100 && p.blue() > 100 && p.green() < 60; };
  const auto blue = [](const QColor& p) { return p.blue() > 100 && p.red() < 60 && p.green() < 60; };
  struct Case
  {
    const char* what;
    T_CellMark mark;
    std::function<bool(const QColor&)> ink;
  };
  const Case cases[] = {
      {"own colour, at the top", {1, RGB(255, 0, 255), L"融"}, magenta},
      {"own colour, at the bottom", {2, RGB(255, 0, 255), L"融"}, magenta},
      {"the face's amount colour", {1, 0xFF000000, L"融"}, blue},
  };
  std::vector<double> middles;
  for (const Case& c : cases) {
    CStaticSD bar;
    ASSERT_TRUE(bar.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), &host, 600));
    bar.SetText(L"长江实业");
    bar.SetMark(c.mark);
    const QImage image = bar.GetWidget()->grab().toImage();
    image.save(controlstest::RenderPath("caption-bar-mark.png"));
    const CRect mark = bar.GetMarkRect();
    ASSERT_FALSE(mark.IsRectEmpty()) << c.what;
    EXPECT_GT(mark.left, 150) << "right of the centred title: " << c.what;
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 0, 0)) << c.what;
    EXPECT_EQ(image.pixelColor(2, 39), QColor(200, 0, 0)) << "the axis line: " << c.what;
    // Mark pixels only inside the mark's rectangle; the title's yellow only left of it.
    int inside = 0, outside = 0, yellowRight = 0;
    double rows = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor p = image.pixelColor(x, y);
        if (c.ink(p)) {
          const bool in = mark.PtInRect(CPoint(x, y));
          inside += in ? 1 : 0;
          outside += in ? 0 : 1;
          rows += y;
        }
        if (p.red() > 100 && p.green() > 100 && p.blue() < 60 && x >= mark.left) ++yellowRight;
      }
    EXPECT_GT(inside, 5) << c.what;
    EXPECT_EQ(outside, 0) << c.what;
    EXPECT_EQ(yellowRight, 0) << c.what;
    middles.push_back(inside ? rows / inside : 0);
  }
  EXPECT_GT(middles[1], middles[0]) << "kind 2 sits lower than kind 1";
}

}  // namespace
